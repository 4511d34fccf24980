// The commands on wins and reductions: "check" counts the settine of a column
// set by points against a result, "reduce" runs the automatic reduction of a
// forecast's development and "guarantee" prints the guarantee table of a
// column set.
#include <filesystem>
#include <iomanip>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "cli/Notazione.h"
#include "conditions/Condizionamenti.h"
#include "document/Elaborazione.h"
#include "document/Sistema.h"
#include "model/Enumerazione.h"
#include "model/ListaColonne.h"
#include "reduction/Garanzie.h"
#include "reduction/Vincite.h"

namespace calvendo::cli {

// Used by Comandi.cpp.
int ComandoVerifica(std::span<const std::string> arg, std::ostream& out, std::ostream& err);
int ComandoRiduci(std::span<const std::string> arg, std::ostream& out, std::ostream& err);
int ComandoGaranzie(std::span<const std::string> arg, std::ostream& out, std::ostream& err);

// The reduction of "reduce", for the bench too: the columns of the forecast
// at lunghezza that cover, at the given share, every column of the forecast
// at indovinate matches. False when the reduction could not run.
bool RiduzioneAutomatica(const T_Colonna& pronostico, int lunghezza, int indovinate, int copertura,
                         int tentativi, T_GestoreListaColonne& ridotto);

namespace {

namespace fs = std::filesystem;

constexpr int kErrore = 2;

int Errore(std::ostream& err, const std::string& testo) {
  err << "calvendo-cli: " << testo << '\n';
  return kErrore;
}

// The model's messages are dropped: a failure reaches the user as one line.
class TAvvisiMuti final : public IAvvisi {
 public:
  void Mostra(TipoAvviso, std::string_view) override {}
};

std::string Estensione(const std::string& nome) {
  std::string ext = fs::path(nome).extension().string();
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return ext;
}

bool LeggiIntero(const std::string& testo, int minimo, int massimo, int& valore) {
  std::size_t usati = 0;
  try {
    valore = std::stoi(testo, &usati);
  } catch (...) {
    return false;
  }
  return usati == testo.size() && valore >= minimo && valore <= massimo;
}

// The owner of a system read from its file, for its forecast and columns.
class TProprietarioLettura final : public IProprietarioSistema, public IAmbienteColonne {
 public:
  TProprietarioLettura() {
    condizionamenti_ = std::make_unique<TCondizionamenti>(ambienteCondizioni_);
    Sistema = std::make_unique<T_Sistema>(*this, &elaborazione_);
  }
  ~TProprietarioLettura() override { Sistema.reset(); }
  TProprietarioLettura(const TProprietarioLettura&) = delete;
  TProprietarioLettura& operator=(const TProprietarioLettura&) = delete;

  std::unique_ptr<T_Sistema> Sistema;

  int LunghezzaColonna() const override { return elaborazione_.LunghezzaColonna; }
  double CostoColonna() const override { return 0.0; }
  bool AccorpamentoAut() const override { return false; }
  IProgresso* ProgressoAccorpamento() const override { return nullptr; }
  IAvvisi* Avvisi() const override { return &avvisi_; }

  TCondizionamenti& CondizionamentiAttuali() override { return *condizionamenti_; }
  std::unique_ptr<TCondizionamenti> CreaCondizionamenti() override {
    return std::make_unique<TCondizionamenti>(ambienteCondizioni_);
  }
  TCondizionamenti& AdottaCondizionamenti(std::unique_ptr<TCondizionamenti> nuovi) override {
    condizionamenti_ = std::move(nuovi);
    return *condizionamenti_;
  }
  bool SalvaCombNelSistema() const override { return false; }
  fs::path CartellaSistemi() const override { return fs::temp_directory_path(); }
  fs::path CartellaColonne() const override { return fs::temp_directory_path(); }
  const T_ArchivioColonne* ArchivioConcorsi() const override { return nullptr; }
  const T_RicercaConcorso* FinestraConcorsi() const override { return nullptr; }
  IAmbienteColonne& AmbienteListe() override { return *this; }
  // Read only: the system never writes its columns anywhere.
  bool ConsentiSalvataggioAutomatico(const fs::path&) override { return false; }

 private:
  mutable TAvvisiMuti avvisi_;
  T_Elaborazione elaborazione_;
  TAmbienteCondizioniFisso ambienteCondizioni_;
  std::unique_ptr<TCondizionamenti> condizionamenti_;
};

// The owner of the system the reduction develops: no program around it, and
// no file written but the one the user names.
class TProprietarioRiduzione final : public TProprietarioSemplice {
 public:
  bool ConsentiSalvataggioAutomatico(const fs::path&) override { return false; }
};

// A column set from a column file or a system file; for a system its
// forecast too.
struct TInsiemeColonne {
  TAvvisiMuti avvisi;
  TAmbienteColonneFisso ambiente;
  std::unique_ptr<T_GestoreListaColonne> lista;
  std::unique_ptr<TProprietarioLettura> proprietario;
  std::optional<T_Colonna> pronostico;

  const T_GestoreListaColonne& Lista() const {
    return proprietario ? proprietario->Sistema->ListaColonne : *lista;
  }
};

bool CaricaInsieme(const std::string& nome, TInsiemeColonne& insieme, std::string& errore) {
  const std::string ext = Estensione(nome);
  if (ext != ".bcl" && ext != ".bvs") {
    errore = "tipo di file sconosciuto: " + nome + " (estensioni ammesse: .Bcl, .Bvs)";
    return false;
  }
  std::error_code ec;
  if (!fs::is_regular_file(nome, ec)) {
    errore = "File non trovato: " + nome;
    return false;
  }
  std::string motivo;
  if (ext == ".bcl") {
    insieme.ambiente.Messaggi = &insieme.avvisi;
    insieme.lista = std::make_unique<T_GestoreListaColonne>(insieme.ambiente);
    if (!insieme.lista->CaricaDaPercorso(nome, &motivo)) {
      errore = "Impossibile leggere il file colonnare: " + motivo;
      return false;
    }
    return true;
  }
  insieme.proprietario = std::make_unique<TProprietarioLettura>();
  if (!insieme.proprietario->Sistema->Carica(nome, &motivo)) {
    errore = "Impossibile leggere il sistema: " + motivo;
    return false;
  }
  insieme.pronostico = insieme.proprietario->Sistema->Pronostico;
  return true;
}

// A forecast in one argument or in 15, starting at arg[i]; i moves past it.
std::optional<T_Colonna> LeggiPronosticoDa(std::span<const std::string> arg, std::size_t& i,
                                           std::string& errore) {
  std::optional<T_Colonna> p;
  if (i < arg.size() && DividiCampi(arg[i]).size() == 15) {
    p = LeggiPronostico(arg[i], errore);
    ++i;
  } else if (i + 15 <= arg.size()) {
    p = LeggiPronostico(arg.subspan(i, 15), errore);
    i += 15;
  } else {
    errore = "il pronostico deve avere 15 campi";
  }
  return p;
}

// The marks of every column of the list, joined.
T_Colonna UnioneColonne(const T_GestoreListaColonne& lista) {
  T_Colonna u;
  for (T_ListaColonne p = lista.First; p != nullptr; p = p->Next) {
    for (int pos : kPosizioniPartite)
      u.ImpostaMaschera(pos, u.Maschera(pos) | p->Col.Maschera(pos));
  }
  return u;
}

// One mark at most on every match.
bool SegniSingoli(const T_Colonna& c) {
  for (int pos : kPosizioniPartite) {
    const unsigned m = c.Maschera(pos);
    if ((m & (m - 1)) != 0) return false;
  }
  return true;
}

}  // namespace

int ComandoVerifica(std::span<const std::string> arg, std::ostream& out, std::ostream& err) {
  const std::string uso = "uso: check COLONNE.Bcl|SISTEMA.Bvs RISULTATO";
  if (arg.size() != 2 && arg.size() != 16) return Errore(err, uso);
  std::string errore;
  std::size_t i = 1;
  const std::optional<T_Colonna> risultato = LeggiPronosticoDa(arg, i, errore);
  if (!risultato) return Errore(err, "Risultato non valido: " + errore);
  if (!SegniSingoli(*risultato)) {
    return Errore(err, "Risultato non valido: un solo segno per partita");
  }
  if (!ColonnaVincenteValida(*risultato)) {
    return Errore(err,
                  "Risultato non valido: servono almeno 3 partite giocate nella prima sezione, "
                  "3 nella seconda e 1 nella terza");
  }
  TInsiemeColonne insieme;
  if (!CaricaInsieme(arg[0], insieme, errore)) return Errore(err, errore);
  const TVincite v = Spoglio(insieme.Lista(), *risultato);
  for (int punti = 0; punti <= 7; ++punti) out << punti << ' ' << v[punti] << '\n';
  return 0;
}

bool RiduzioneAutomatica(const T_Colonna& pronostico, int lunghezza, int indovinate, int copertura,
                         int tentativi, T_GestoreListaColonne& ridotto) {
  // The development of a system on the forecast with the automatic reduction
  // on and no conditions, as the desktop program runs it: the developed list
  // holds the last enumerated column first, and the reduction's ties go to
  // the earliest column of that list.
  TProprietarioRiduzione proprietario;
  T_Sistema sistema(proprietario);
  sistema.Pronostico = pronostico;
  sistema.Sorgente.Provenienza = kProvenienzaPronostico;
  T_Elaborazione& e = sistema.Elaborazione;
  e.UsaCondizionamenti = false;
  e.UsaRicalcolo = false;
  e.SalvaAutomaticamente = false;
  e.UsaAutoriduzione = true;
  e.LunghezzaColonna = lunghezza;
  e.PartiteDaIndovinare = indovinate;
  e.Avanzate.Copertura = copertura;
  e.Avanzate.TentativiDiOttimizzazione = tentativi;
  ridotto.Clear();
  if (!sistema.Sviluppa()) return false;
  ridotto.Copia(sistema.ListaColonne.First);
  return true;
}

int ComandoRiduci(std::span<const std::string> arg, std::ostream& out, std::ostream& err) {
  const std::string uso =
      "uso: reduce PRONOSTICO --length L --guess N [--coverage P] [--attempts T] [-o USCITA.Bcl]";
  std::string errore;
  std::size_t i = 0;
  const std::optional<T_Colonna> pronostico = LeggiPronosticoDa(arg, i, errore);
  if (!pronostico) return Errore(err, "Pronostico non valido: " + errore);
  int lunghezza = 0, indovinate = 0, copertura = 100, tentativi = 100;
  std::string uscita;
  for (; i < arg.size(); i += 2) {
    if (i + 1 >= arg.size()) return Errore(err, uso);
    const std::string& opzione = arg[i];
    const std::string& valore = arg[i + 1];
    if (opzione == "--length") {
      if (!LeggiIntero(valore, 7, 15, lunghezza)) {
        return Errore(err, "Lunghezza non valida: \"" + valore + "\" (deve essere fra 7 e 15)");
      }
    } else if (opzione == "--guess") {
      if (!LeggiIntero(valore, 7, 15, indovinate)) {
        return Errore(
            err, "Partite da indovinare non valide: \"" + valore + "\" (devono essere fra 7 e 15)");
      }
    } else if (opzione == "--coverage") {
      if (!LeggiIntero(valore, 30, 100, copertura)) {
        return Errore(err, "Copertura non valida: \"" + valore + "\" (deve essere fra 30 e 100)");
      }
    } else if (opzione == "--attempts") {
      if (!LeggiIntero(valore, 0, 1000000, tentativi)) {
        return Errore(err, "Tentativi non validi: \"" + valore + "\" (da 0 a 1000000)");
      }
    } else if (opzione == "-o") {
      uscita = valore;
    } else {
      return Errore(err, uso);
    }
  }
  if (lunghezza == 0 || indovinate == 0) return Errore(err, uso);
  const int marcate = NumeroPartite(enumerazione::PronosticoPulito(*pronostico));
  if (lunghezza > marcate || indovinate > marcate) {
    return Errore(err, "Il pronostico segna " + std::to_string(marcate) +
                           " partite: troppe per la lunghezza o le partite da indovinare");
  }
  if (ContaColonne(*pronostico, lunghezza) == 0 || ContaColonne(*pronostico, indovinate) == 0) {
    return Errore(err, "Il pronostico non sviluppa colonne della lunghezza richiesta");
  }
  TAvvisiMuti avvisi;
  TAmbienteColonneFisso ambiente;
  ambiente.Messaggi = &avvisi;
  T_GestoreListaColonne ridotto(ambiente);
  try {
    if (!RiduzioneAutomatica(*pronostico, lunghezza, indovinate, copertura, tentativi, ridotto)) {
      return Errore(err, "Riduzione interrotta");
    }
  } catch (const std::bad_alloc&) {
    return Errore(err, "Memoria Esaurita.");
  }
  if (!uscita.empty() && !ridotto.SalvaSuFile(uscita, &errore)) {
    return Errore(err, "Errore Durante la Scrittura del File Colonnare: " + errore);
  }
  for (T_ListaColonne p = ridotto.First; p != nullptr; p = p->Next) {
    out << ScriviColonna(p->Col) << '\n';
  }
  out << "size=" << ridotto.NumeroDiColonne << '\n';
  return 0;
}

int ComandoGaranzie(std::span<const std::string> arg, std::ostream& out, std::ostream& err) {
  const std::string uso = "uso: guarantee SISTEMA.Bvs|COLONNE.Bcl [--forecast PRONOSTICO]";
  if (arg.empty()) return Errore(err, uso);
  std::string errore;
  std::optional<T_Colonna> pronostico;
  if (arg.size() > 1) {
    if (arg[1] != "--forecast") return Errore(err, uso);
    std::size_t i = 2;
    pronostico = LeggiPronosticoDa(arg, i, errore);
    if (!pronostico) return Errore(err, "Pronostico non valido: " + errore);
    if (i != arg.size()) return Errore(err, uso);
  }
  TInsiemeColonne insieme;
  if (!CaricaInsieme(arg[0], insieme, errore)) return Errore(err, errore);
  // No columns guarantee nothing: an empty table would read as a result.
  if (insieme.Lista().NumeroDiColonne == 0)
    return Errore(err, "Nessuna colonna nel file: " + arg[0]);
  if (!pronostico) pronostico = insieme.pronostico;
  // A column file alone: the forecast is every mark its columns hold.
  if (!pronostico) pronostico = UnioneColonne(insieme.Lista());
  TElencoVincite elenco;
  CalcolaGaranzie(*pronostico, insieme.Lista(), elenco);
  const int marcate = NumeroPartite(enumerazione::PronosticoPulito(*pronostico));
  out << std::fixed << std::setprecision(2);
  for (int k = 7; k <= std::min(marcate, 15); ++k) {
    const TListaVincite& l = elenco[static_cast<std::size_t>(k - 7)];
    out << "corrette=" << k << " min=" << l.ScVincentiMin << " max=" << l.ScVincentiMax
        << " vincenti=" << l.Perc << "%\n";
    for (const TVincita& c : l.Casi) {
      out << "  vincite=" << c.ScVincenti << ' ' << c.Perc << "%\n";
    }
  }
  return 0;
}

}  // namespace calvendo::cli
