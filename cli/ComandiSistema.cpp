// The commands on the program's documents: "develop" runs the development of
// a system file as the program does, "stats" measures the system or one of
// its conditions against the contest archive, and "show" prints a system, a
// ticket, a configuration or a contest archive as JSON.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iomanip>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchivioColonne.h"
#include "cli/Json.h"
#include "cli/Notazione.h"
#include "conditions/CondizioniArchivio.h"
#include "conditions/CondizioniGruppo.h"
#include "conditions/CondizioniPreset.h"
#include "conditions/CondizioniSegni.h"
#include "conditions/CondizioniValori.h"
#include "document/Configurazione.h"
#include "document/GestoreGrDati.h"
#include "document/Schedina.h"
#include "document/Sistema.h"
#include "model/Cartelle.h"
#include "model/Codifica.h"
#include "model/Data.h"

namespace calvendo::cli {

// Used by Comandi.cpp.
int ComandoSviluppa(std::span<const std::string> arg, std::ostream& out, std::ostream& err);
// Runs "stats": reads the arguments, loads the archive, the configuration and the system, and
// prints one of three reports. With no condition it prints the exam of the whole system, with
// condition 15 the preset verdicts, and otherwise the graphs of one condition. It returns 0 when
// it prints a report and kErrore after a one-line message.
int ComandoStatistiche(std::span<const std::string> arg, std::ostream& out, std::ostream& err);
// Loads only the system file, with no archive or configuration, so the owner keeps a default
// configuration. The whole document goes to out only after it is built; it returns 0, or kErrore
// when the file is missing or unreadable.
int MostraSistemaJson(const std::string& nome, std::ostream& out, std::ostream& err);
int MostraSchedinaJson(const std::string& nome, std::ostream& out, std::ostream& err);
// Loads the configuration against an empty archive, so the statistics window stays as stored, and
// writes it as one JSON object.
int MostraConfigurazioneJson(const std::string& nome, std::ostream& out, std::ostream& err);
// Has no failure path and always returns 0; it writes every contest in index order, and an empty
// archive gives an empty list.
int MostraArchivioJson(const T_ArchivioColonne& archivio, const std::string& nome,
                       std::ostream& out);
// Used by ComandiStampa.cpp: the program around one document, loaded as
// "develop" loads it (the archive, the configuration, then the system when
// file is a system file). lavoro gets the system (a new, empty one for any
// other file, whose list uses the configuration's price and merging), the
// configuration and the user's folders; its result is the command's.
int ConDocumentoCaricato(
    const std::string& file, const std::string& configurazione, const std::string& archivio,
    std::ostream& err,
    const std::function<int(T_Sistema&, const TConfigurazione&, const TCartelle&)>& lavoro);

namespace {

// An environment variable, empty when unset.
std::filesystem::path Variabile(const char* nome) {
  // getenv gives null when the variable is unset, and a variable set to an empty string also
  // yields an empty path here, so callers treat both cases alike and fall back to a default.
  const char* v = std::getenv(nome);
  return v != nullptr ? std::filesystem::path(v) : std::filesystem::path();
}

}  // namespace

// The user's places as the desktop finds them: XDG config home, documents
// and data home, with their usual defaults under the home folder. Also used
// by ComandiArchivio.cpp.
TCartelle CartelleUtente() {
  // With HOME unset, casa is empty, and each default below becomes a bare relative path such as
  // ".config".
  const std::filesystem::path casa = Variabile("HOME");
  TBasiCartelle b;
  // Each base takes its variable when set and non-empty, and otherwise the usual place under the
  // home folder. For example, HOME set to H and XDG_DATA_HOME unset give H/.local/share.
  b.Configurazione = Variabile("XDG_CONFIG_HOME");
  if (b.Configurazione.empty()) b.Configurazione = casa / ".config";
  b.Documenti = Variabile("XDG_DOCUMENTS_DIR");
  if (b.Documenti.empty()) b.Documenti = casa / "Documents";
  b.DatiLocali = Variabile("XDG_DATA_HOME");
  if (b.DatiLocali.empty()) b.DatiLocali = casa / ".local" / "share";
  // The other folders the commands use, such as Sistemi, Colonne and DatiCondivisi, are built from
  // these three bases.
  return CostruisciCartelle(b);
}

namespace {

namespace fs = std::filesystem;

// Every failure these commands report exits with this status, and success exits with 0.
constexpr int kErrore = 2;

// Prints one prefixed line and returns the error status, so a caller can report and leave in one
// statement.
int Errore(std::ostream& err, const std::string& testo) {
  err << "calvendo-cli: " << testo << '\n';
  return kErrore;
}

// Messages of the model, kept until the command knows whether it failed.
class TAvvisiRaccolti final : public IAvvisi {
 public:
  // Kept in arrival order. ComandoSviluppa prints them all as warnings after a success, and on a
  // failure with no UltimoErrore it uses the last one as the reason.
  std::vector<std::string> Testi;
  // The kind of message is dropped: only its text is kept.
  void Mostra(TipoAvviso, std::string_view testo) override { Testi.emplace_back(testo); }
};

// A folder of the system's temporary files, removed with its content at the end.
class TCartellaLavoro {
 public:
  // Tries up to 16 random names. create_directory reports false for a name that already exists, so
  // a collision just moves on to the next try; if every try fails, percorso_ stays empty.
  TCartellaLavoro() {
    std::random_device caso;
    std::error_code ec;
    for (int tentativo = 0; tentativo < 16; ++tentativo) {
      // Two random numbers written in decimal, one after the other, make the name unlikely to
      // collide with another run.
      const fs::path p = fs::temp_directory_path(ec) /
                         ("calvendo-cli-" + std::to_string(caso()) + std::to_string(caso()));
      // ec is checked after both temp_directory_path and create_directory, so a missing temp
      // folder or a refused creation never counts as success.
      if (!ec && fs::create_directory(p, ec) && !ec) {
        percorso_ = p;
        return;
      }
    }
  }
  // Removes the folder and everything the development left in it. The error_code overload keeps
  // the destructor from throwing, and an empty path means nothing was created, so nothing is
  // removed.
  ~TCartellaLavoro() {
    std::error_code ec;
    if (!percorso_.empty()) fs::remove_all(percorso_, ec);
  }
  // Not copyable, so the folder is removed exactly once, by its one owner.
  TCartellaLavoro(const TCartellaLavoro&) = delete;
  TCartellaLavoro& operator=(const TCartellaLavoro&) = delete;
  // Empty when creation failed. ComandoSviluppa hands it to CartellaTemporanea as it is, and there
  // an empty path makes CartellaColonne fall back to the user's Colonne folder.
  const fs::path& Percorso() const { return percorso_; }

 private:
  fs::path percorso_;
};

// Declared ahead because the environment below holds a reference to the owner, and its methods,
// defined after the owner, read the owner's fields.
class TProprietarioCli;

// What the conditions read of the command: the configuration, the archive and
// the system being worked on.
class TAmbienteCondizioniCli final : public IAmbienteCondizioni {
 public:
  // Only stores the reference, so it may be built while the owner is still being built; the owner
  // must outlive it, which holds because it is a member of that owner.
  explicit TAmbienteCondizioniCli(const TProprietarioCli& p) : p_(p) {}
  bool ValutazioneCompletaCnd() const override;
  bool UsaCondizionamenti() const override;
  const T_ArchivioColonne* Archivio() const override;
  const T_RicercaConcorso* ClasseDiConcorsi() const override;
  const T_InfoSistema* InfoStatistiche() const override;
  const T_GestoreListaColonne* ListaColonne() const override;
  const T_Valori* Valori() const override;
  const T_Valori* Picchetto() const override;
  fs::path CartellaDocumenti() const override;

 private:
  // Every answer below is read live from the owner, so a change to its configuration, archive or
  // system shows up in the next call.
  const TProprietarioCli& p_;
};

// The program around one system, for one command: the same objects the
// program context holds, filled from the user's files or the given ones.
class TProprietarioCli final : public IProprietarioSistema, public IAmbienteColonne {
 public:
  // Members are ready before this body runs. The first condition set is made from
  // ambienteCondizioni_, and the system is made last, given this object and the Elaborazione it is
  // to fill, so that it finds its conditions already in place.
  explicit TProprietarioCli(const TCartelle& cartelle) : cartelle_(cartelle) {
    condizionamenti_ = std::make_unique<TCondizionamenti>(ambienteCondizioni_);
    Sistema = std::make_unique<T_Sistema>(*this, &Elaborazione);
  }
  // Members are destroyed in reverse order of declaration, so without this reset the system would
  // outlive condizionamenti_, ambienteCondizioni_ and cartelle_, all of which it can reach through
  // this owner. Resetting it first destroys it while they still exist.
  ~TProprietarioCli() override { Sistema.reset(); }
  // Copying is deleted because the system and the environment both point back at this object.
  TProprietarioCli(const TProprietarioCli&) = delete;
  TProprietarioCli& operator=(const TProprietarioCli&) = delete;

  // Default-constructed, then filled by PreparaAmbiente. The commands that skip that step,
  // MostraSistemaJson for one, keep these defaults.
  TConfigurazione Configurazione;
  T_ArchivioColonne Archivio;
  T_Elaborazione Elaborazione;
  mutable TAvvisiRaccolti Raccolti;  // the model's messages
  // Set only by "develop". While it is empty, CartellaColonne gives the user's Colonne folder.
  fs::path CartellaTemporanea;       // where the archive source's column file goes
  // Built in the constructor and reset first in the destructor; ListaColonne, Valori and Picchetto
  // of the environment return null while it is absent.
  std::unique_ptr<T_Sistema> Sistema;

  const TCartelle& Cartelle() const { return cartelle_; }

  // IAmbienteColonne
  int LunghezzaColonna() const override { return Elaborazione.LunghezzaColonna; }
  // Price and merging come from the loaded configuration, so they stay at their defaults until
  // Configurazione.Carica has run.
  double CostoColonna() const override { return Configurazione.CostoColonna; }
  bool AccorpamentoAut() const override { return Configurazione.AccorpamentoAut; }
  // No progress is reported while columns are merged.
  IProgresso* ProgressoAccorpamento() const override { return nullptr; }
  IAvvisi* Avvisi() const override { return &Raccolti; }

  // IProprietarioSistema
  TCondizionamenti& CondizionamentiAttuali() override { return *condizionamenti_; }
  // New condition sets share this owner's environment, so they read the same configuration,
  // archive and system as the current one.
  std::unique_ptr<TCondizionamenti> CreaCondizionamenti() override {
    return std::make_unique<TCondizionamenti>(ambienteCondizioni_);
  }
  // The old set is destroyed here. References to it from an earlier CondizionamentiAttuali stop
  // being valid, and the one returned lasts until the next adoption.
  TCondizionamenti& AdottaCondizionamenti(std::unique_ptr<TCondizionamenti> nuovi) override {
    condizionamenti_ = std::move(nuovi);
    return *condizionamenti_;
  }
  bool SalvaCombNelSistema() const override { return Configurazione.SalvaCombNelSistema; }
  fs::path CartellaSistemi() const override { return cartelle_.Sistemi; }
  fs::path CartellaColonne() const override {
    // The development's column files go to the command's temporary folder when there is one, so a
    // run never writes into the user's folder by way of the archive source.
    return CartellaTemporanea.empty() ? cartelle_.Colonne : CartellaTemporanea;
  }
  const T_ArchivioColonne* ArchivioConcorsi() const override { return &Archivio; }
  const T_RicercaConcorso* FinestraConcorsi() const override {
    // The statistics window is the configuration's, so it reflects whatever Configurazione.Carica
    // set from the archive.
    return &Configurazione.InfoStatistiche.ClasseDiConcorsi;
  }
  IAmbienteColonne& AmbienteListe() override { return *this; }
  // The command writes columns only where -o says: the system's own
  // destination is refused, and kept to tell the user.
  bool ConsentiSalvataggioAutomatico(const fs::path& file) override {
    // Only the last requested path is kept. Refusing every time means no automatic save happens,
    // and ComandoSviluppa later warns with this path.
    SalvataggioRichiesto = file;
    return false;
  }

  // Where the system asked to save its columns automatically, if it did.
  std::optional<fs::path> SalvataggioRichiesto;

 private:
  // A copy, so the reference Cartelle() returns stays valid for as long as the owner does,
  // whatever the caller passed.
  TCartelle cartelle_;
  // Declared before condizionamenti_ and initialized with it, so the constructor body can build
  // the first condition set from it.
  TAmbienteCondizioniCli ambienteCondizioni_{*this};
  std::unique_ptr<TCondizionamenti> condizionamenti_;
};

bool TAmbienteCondizioniCli::ValutazioneCompletaCnd() const {
  // Read on each call, so the conditions follow the configuration loaded after this environment
  // was built.
  return p_.Configurazione.ValutazioneCompletaCnd;
}
bool TAmbienteCondizioniCli::UsaCondizionamenti() const {
  // The flag lives in the Elaborazione the owner gave the system, so it is the value the system
  // loaded from its file.
  return p_.Elaborazione.UsaCondizionamenti;
}
const T_ArchivioColonne* TAmbienteCondizioniCli::Archivio() const {
  return &p_.Archivio;
}
const T_RicercaConcorso* TAmbienteCondizioniCli::ClasseDiConcorsi() const {
  return &p_.Configurazione.InfoStatistiche.ClasseDiConcorsi;
}
const T_InfoSistema* TAmbienteCondizioniCli::InfoStatistiche() const {
  return &p_.Configurazione.InfoStatistiche;
}
const T_GestoreListaColonne* TAmbienteCondizioniCli::ListaColonne() const {
  // Null until the owner's constructor creates the system, which happens after the first condition
  // set is made.
  return p_.Sistema ? &p_.Sistema->ListaColonne : nullptr;
}
const T_Valori* TAmbienteCondizioniCli::Valori() const {
  return p_.Sistema ? &p_.Sistema->Valori : nullptr;
}
const T_Valori* TAmbienteCondizioniCli::Picchetto() const {
  return p_.Sistema ? &p_.Sistema->Picchetto : nullptr;
}
fs::path TAmbienteCondizioniCli::CartellaDocumenti() const {
  // Documents is one of the user's folders, never the command's temporary folder.
  return p_.Cartelle().Documenti;
}

// The development window: the columns the development examines.
class TFinestraSviluppoCli final : public IProgressoSviluppo {
 public:
  // The last total the development reported, and zero when it reported none; ComandoSviluppa
  // prints it as the initial column count.
  std::int64_t Totali = 0;

  // Only the total is kept; the flag and the other two counts are ignored.
  void AggiornaCond(bool, std::int64_t totali, std::int64_t, std::int64_t) override {
    Totali = totali;
  }
};

// The error_code overload turns errors such as missing permissions into false instead of an
// exception, and a directory is not a regular file, so it also counts as missing.
bool FileEsistente(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// Loads the system file into the owner's system.
bool CaricaSistema(TProprietarioCli& p, const std::string& nome, std::string& errore) {
  // Checked first so a missing file gets its own message rather than the loader's reason.
  if (!FileEsistente(nome)) {
    errore = "File non trovato: " + nome;
    return false;
  }
  std::string motivo;
  if (!p.Sistema->Carica(nome, &motivo)) {
    errore = "Impossibile leggere il sistema: " + motivo;
    return false;
  }
  // The path exactly as the user gave it; ScriviEsame writes it as the system's name.
  p.Sistema->NomeSistema = nome;
  return true;
}

// Loads what a command on a system needs, as the program does at start-up:
// the archive first (the configuration's statistics window may follow its
// newest contest), then the configuration, then the system. Named files must
// be whole; the user's own may be missing, as when the program starts.
bool PreparaAmbiente(TProprietarioCli& p, const std::string& archivio,
                     const std::string& configurazione, std::string& errore) {
  const TCartelle& cartelle = p.Cartelle();
  // A named archive must exist and load whole; either failure stops the command with its own
  // message.
  if (!archivio.empty()) {
    if (!FileEsistente(archivio)) {
      errore = "Archivio non trovato: " + archivio;
      return false;
    }
    if (!p.Archivio.CaricaFile(archivio)) {
      errore = "Archivio illeggibile o troncato: " + archivio;
      return false;
    }
  } else {
    // The result is ignored, so a missing or broken default archive never stops the command.
    // "stats" refuses an archive with no contests later.
    p.Archivio.CaricaFile(CartellaConcorsi(cartelle.DatiCondivisi) / kNomeFileArchivio);
  }
  if (!configurazione.empty()) {
    if (!FileEsistente(configurazione)) {
      errore = "Configurazione non trovata: " + configurazione;
      return false;
    }
    std::string motivo;
    // The configuration is loaded against the archive, so the archive has to be loaded first.
    if (!p.Configurazione.Carica(configurazione, p.Archivio, &motivo)) {
      // The loader's reason is added in brackets only when it gave one.
      errore = "Configurazione illeggibile o troncata: " + configurazione +
               (motivo.empty() ? std::string() : " (" + motivo + ")");
      return false;
    }
  } else {
    // Like the default archive, a missing default configuration is not an error.
    p.Configurazione.Carica(TConfigurazione::NomeFile(cartelle.Configurazione), p.Archivio);
  }
  return true;
}

bool Prepara(TProprietarioCli& p, const std::string& sistema, const std::string& archivio,
             const std::string& configurazione, std::string& errore) {
  // Short-circuits, so the system is not loaded when the environment fails, and errore holds the
  // first failure.
  return PreparaAmbiente(p, archivio, configurazione, errore) && CaricaSistema(p, sistema, errore);
}

// The arguments of a command on one system, in any order: the system file,
// options that take one value (given once) and flags. 0, or the error status
// after the one-line message; cosa names what an option's value is.
struct TOpzioneSistema {
  const char* Nome;
  // A value option fails when its string is already non-empty, so each one starts empty and takes
  // one value at most.
  std::string* Valore;  // null for a flag
  // Defaults to null, so a value option lists only its name and its string.
  bool* Flag = nullptr;
};
int LeggiArgomentiSistema(std::span<const std::string> arg,
                          std::initializer_list<TOpzioneSistema> opzioni, std::string& sistema,
                          const char* uso, const char* cosa, std::ostream& err) {
  for (std::size_t i = 0; i < arg.size(); ++i) {
    const std::string& a = arg[i];
    // Matched against the whole argument, so a form such as "--config=FILE" is not recognized and,
    // since it starts with '-', is reported as unknown.
    const auto o = std::find_if(opzioni.begin(), opzioni.end(),
                                [&](const TOpzioneSistema& x) { return a == x.Nome; });
    if (o == opzioni.end()) {
      // Any other argument starting with '-' is refused, so the system file itself cannot be named
      // with a leading dash.
      if (!a.empty() && a[0] == '-') {
        return Errore(err, "opzione sconosciuta: " + a + " (" + uso + ")");
      }
      // Only one argument may be the system file; a second one is an error, not a replacement.
      if (!sistema.empty()) return Errore(err, "argomento di troppo: " + a + " (" + uso + ")");
      sistema = a;
      continue;
    }
    // A flag takes no value, and giving it twice just sets it again.
    if (o->Flag != nullptr) {
      *o->Flag = true;
      continue;
    }
    // Three cases fail: no argument follows, the following argument is empty, or the option
    // already has a value. For example, "-o a.Bcl -o b.Bcl" fails on the second -o. A following
    // argument that looks like an option, as in "--config --json", is still taken as the value.
    if (i + 1 >= arg.size() || arg[i + 1].empty() || !o->Valore->empty()) {
      return Errore(err, "l'opzione " + a + " vuole " + cosa + " (" + uso + ")");
    }
    *o->Valore = arg[++i];
  }
  // Checked only after every argument is read, so options may come before or after the file.
  if (sistema.empty()) return Errore(err, std::string("manca il file del sistema (") + uso + ")");
  return 0;
}

}  // namespace

int ComandoSviluppa(std::span<const std::string> arg, std::ostream& out, std::ostream& err) {
  const char* const uso =
      "uso: develop SISTEMA.Bvs [-o USCITA.Bcl] [--config FILE] [--archive FILE]";
  std::string sistema, uscita, configurazione, archivio;
  // A non-zero status means the message is already printed, and it is returned as it is.
  if (const int e = LeggiArgomentiSistema(
          arg, {{"-o", &uscita}, {"--config", &configurazione}, {"--archive", &archivio}}, sistema,
          uso, "un solo nome di file", err)) {
    return e;
  }

  // The owner gets the folders the desktop would use, and named files replace only the archive and
  // the configuration.
  const TCartelle cartelle = CartelleUtente();
  TProprietarioCli p(cartelle);
  std::string errore;
  if (!Prepara(p, sistema, archivio, configurazione, errore)) return Errore(err, errore);

  // Made before the development and removed, with all it holds, when the command returns, whatever
  // the outcome.
  TCartellaLavoro lavoro;
  // An empty path, when the folder could not be made, makes column files go to the user's Colonne
  // folder instead.
  p.CartellaTemporanea = lavoro.Percorso();
  TFinestraSviluppoCli finestra;
  T_Sistema& s = *p.Sistema;
  // Attached only while Sviluppa runs and detached right after, because finestra is destroyed
  // before p and the system must not keep a pointer to it.
  s.FinestraSviluppo = &finestra;
  // The time is the command's own, over everything it reports: the
  // development, the automatic reduction and the price of what is kept.
  const auto inizio = std::chrono::steady_clock::now();
  const bool ok = s.Sviluppa();
  s.FinestraSviluppo = nullptr;
  // The price is that of the list the development leaves, after any automatic reduction, and 0 on
  // failure.
  const double costo = ok ? s.ListaColonne.CalcolaCosto() : 0.0;
  // Measured after the costing, so the reported time includes the price calculation as well.
  const std::chrono::duration<double> trascorso = std::chrono::steady_clock::now() - inizio;
  if (!ok) {
    // The reason comes from the system's UltimoErrore first, then from the last collected message,
    // and otherwise the fixed "motivo sconosciuto".
    std::string motivo = s.UltimoErrore;
    if (motivo.empty() && !p.Raccolti.Testi.empty()) motivo = p.Raccolti.Testi.back();
    // Line breaks become spaces, so the failure stays a single line of err.
    for (char& c : motivo) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    return Errore(err,
                  "Sviluppo non riuscito: " + (motivo.empty() ? "motivo sconosciuto" : motivo));
  }
  // Saved only where -o says. A failed save returns before any warning is printed, so the
  // collected warnings are lost in that case.
  if (!uscita.empty() && !s.ListaColonne.SalvaSuFile(uscita, &errore)) {
    return Errore(err, "Errore Durante la Scrittura del File Colonnare: " + errore);
  }
  // Warnings go to err and only after a success, so the figures on out stay clean for scripts.
  for (const std::string& avviso : p.Raccolti.Testi)
    err << "calvendo-cli: avviso: " << avviso << '\n';
  if (p.SalvataggioRichiesto) {
    err << "calvendo-cli: avviso: il sistema chiede il salvataggio automatico delle colonne in "
        << p.SalvataggioRichiesto->string() << ": ignorato, usare -o\n";
  }

  // Developed: what the conditions kept; reduced: what the automatic
  // reduction left of them, which is what is saved and priced.
  const std::int64_t iniziali = finestra.Totali;
  // What the conditions kept. Iniziali minus this is the filtered count: 1000 examined and 300
  // kept print 700 filtered.
  const std::int64_t sviluppate = s.ColonneCondizionato;
  out << "Colonne iniziali: " << iniziali << '\n'
      << "Colonne sviluppate: " << sviluppate << '\n'
      << "Colonne filtrate: " << (iniziali - sviluppate) << '\n';
  // The reduced count appears only when the automatic reduction is on and something survived the
  // conditions; otherwise the list holds the developed columns.
  if (s.Elaborazione.UsaAutoriduzione && sviluppate > 0) {
    out << "Colonne ridotte: " << s.ListaColonne.NumeroDiColonne << '\n';
  }
  // std::fixed and the precision of 2 stay set on out, so the price that follows is also printed
  // with two decimals.
  out << "Tempo trascorso: " << std::fixed << std::setprecision(2) << trascorso.count()
      << " secondi\n"
      << "Costo: " << costo << " euro\n";
  // The path is echoed only when -o was given, and by then the save has already succeeded.
  if (!uscita.empty()) out << "Colonne salvate in: " << uscita << '\n';
  return 0;
}

int ConDocumentoCaricato(
    const std::string& file, const std::string& configurazione, const std::string& archivio,
    std::ostream& err,
    const std::function<int(T_Sistema&, const TConfigurazione&, const TCartelle&)>& lavoro) {
  // Loaded the same way as "develop": the user's folders, then the archive and the configuration,
  // with named files required to be whole.
  const TCartelle cartelle = CartelleUtente();
  TProprietarioCli p(cartelle);
  std::string errore;
  if (!PreparaAmbiente(p, archivio, configurazione, errore)) return Errore(err, errore);
  // Empty, a system file, or another existing file. The last kind is not opened here, and lavoro
  // still gets the owner's empty system.
  if (file.empty()) {
    // Nothing to load: the command works on the configuration alone.
  } else if (fs::path(file).extension() == ".Bvs" || fs::path(file).extension() == ".bvs") {
    // Only these two spellings of the extension count as a system; ".BVS", for example, is treated
    // as any other file and is only checked for existence.
    if (!CaricaSistema(p, file, errore)) return Errore(err, errore);
  } else if (!FileEsistente(file)) {
    return Errore(err, "File non trovato: " + file);
  }
  // The folders passed are this function's own copy, and the reference stays valid while lavoro
  // runs.
  return lavoro(*p.Sistema, p.Configurazione, cartelle);
}

// ---------------------------------------------------------------------------
// Statistics: the system against the archive, or one condition.

namespace {

// "12.34", or "" for no value.
std::string Decimali(std::optional<double> v, int cifre = 2) {
  // A missing value prints as an empty string, so text reports show a blank and callers can choose
  // their own word, as ScriviEsame does with "Infinito".
  if (!v) return {};
  std::ostringstream s;
  s << std::fixed << std::setprecision(cifre) << *v;
  return s.str();
}

// The contests that would have won the system, and the columns its
// conditions removed.
void ScriviEsame(const T_Sistema& s, const TEsameSistema& e, const TFiltroSistema& f,
                 const std::vector<TCondizioneAnalizzabile>& condizioni,
                 const std::vector<std::string>& chiavi, bool json, std::ostream& out) {
  // JSON and text share no code; the JSON branch writes one object and returns.
  if (json) {
    TScrittoreJson j(out);
    j.ApriOggetto();
    j.Campo("Sistema", s.NomeSistema);
    j.Campo("ConcorsiEsaminati", e.ConcorsiEsaminati);
    j.Campo("ConcorsiArchivio", e.ConcorsiArchivio);
    j.Campo("Vincite", e.Successi);
    j.Chiave("PosizioniVincite");
    j.ApriLista();
    for (int pos : e.PosizioniSuccessi) j.Valore(pos);
    j.ChiudiLista();
    j.Campo("FrequenzaStorica", e.FrequenzaStorica());
    j.Campo("CicloMedio", e.CicloMedio);
    j.Campo("SettimaneAssenza", e.SettimaneAssenza);
    j.Campo("RitardoAttuale", e.RitardoAttualeCiclo);
    j.Campo("RitardoMinimo", e.RitardoMinimoCiclo);
    j.Campo("RitardoMassimo", e.RitardoMassimoCiclo);
    j.Campo("RitardoMedio", e.RitardoMedioCiclo);
    // The column figures below appear only for a developed system, so their keys are absent rather
    // than null otherwise.
    j.Campo("Sviluppato", f.Sviluppato);
    if (f.Sviluppato) {
      j.Campo("ColonneTotali", f.Totali);
      j.Campo("ColonneAccettate", f.Accettate);
      j.Campo("ColonneFiltrate", f.Filtrate);
      j.Chiave("FattoreConvenienza");
      // A missing factor becomes JSON null, where the text report prints "Infinito".
      if (f.Fattore) {
        j.Valore(*f.Fattore);
      } else {
        j.Nullo();
      }
    }
    j.Chiave("Condizioni");
    j.ApriLista();
    // condizioni and chiavi are the same length by construction, one key per analyzable condition,
    // so index i picks a matching pair.
    for (std::size_t i = 0; i < condizioni.size(); ++i) {
      j.ApriOggetto();
      j.Campo("Condizione", chiavi[i]);
      j.Campo("Descrizione", condizioni[i].Descrizione);
      j.Campo("Attiva", condizioni[i].Attiva);
      j.ChiudiOggetto();
    }
    j.ChiudiLista();
    j.ChiudiOggetto();
    return;
  }
  out << "Concorsi Esaminati : " << e.ConcorsiEsaminati << " Su " << e.ConcorsiArchivio << '\n'
      << "Vincite: " << e.Successi << " (" << Decimali(e.FrequenzaStorica()) << " %)\n"
      << "Ciclo Medio : " << Decimali(e.CicloMedio) << '\n'
      << "Settimane di  assenza : " << e.SettimaneAssenza << '\n'
      << "Ritardi Riferiti al Ciclo Medio\n"
      << "  Ritardo Attuale : " << e.RitardoAttualeCiclo << '\n'
      << "  Ritardo Minimo : " << e.RitardoMinimoCiclo << '\n'
      << "  Ritardo Massimo : " << e.RitardoMassimoCiclo << '\n'
      << "  Ritardo Medio : " << Decimali(e.RitardoMedioCiclo) << '\n';
  if (f.Sviluppato) {
    // Filtrate is a percentage, followed by the counts it comes from: 1000 totals and 250 accepted
    // print "(750 su 1000)".
    out << "Colonne Filtrate : " << Decimali(f.Filtrate) << " % (" << (f.Totali - f.Accettate)
        << " su " << f.Totali << ")\n"
        << "Fattore di Convenienza : " << (f.Fattore ? Decimali(f.Fattore) : "Infinito") << '\n';
  } else {
    // Without a development there is nothing filtered to compare, so only the archive figures are
    // given.
    out << "Sistema non sviluppato: nessuna colonna filtrata da confrontare\n";
  }
  out << "Condizioni (--condition CODICE[:N]):\n";
  for (std::size_t i = 0; i < condizioni.size(); ++i) {
    // Each key is left-aligned in six characters, such as "41:2  ", so the descriptions line up.
    out << "  " << std::left << std::setw(6) << chiavi[i] << std::right << ' '
        << condizioni[i].Descrizione << (condizioni[i].Attiva ? " (attiva)" : "") << '\n';
  }
}

// The figures of every graph record of one condition.
void ScriviGrafici(const TGestoreGrDati& gd, const std::string& descrizione, bool json,
                   std::ostream& out) {
  // TipoArchivio false marks an analysis on the system's columns; only that kind has the three
  // column frequencies, the filtered share and the convenience factor.
  const bool colonne = !gd.TipoArchivio;
  if (json) {
    TScrittoreJson j(out);
    j.ApriOggetto();
    j.Campo("Condizione", descrizione);
    j.Campo("Titolo", colonne ? gd.TitoloAnalisi : gd.TitoloStatistica);
    j.Campo("TitoloStatistica", gd.TitoloStatistica);
    j.Campo("TitoloAnalisi", gd.TitoloAnalisi);
    // True only when TipoIntervallo is 1.
    j.Campo("Intervalli", gd.TipoIntervallo == 1);
    j.Campo("Attiva", gd.FormAttivo);
    if (colonne) j.Campo("ColonneEsaminate", gd.NumeroDiColonneEsaminate);
    j.Chiave("Grafici");
    j.ApriLista();
    // One object per graph record, in the order of GrDati.
    for (int g = 0; g < gd.NumGrDati(); ++g) {
      const TGrDati& d = gd.GrDati[static_cast<std::size_t>(g)];
      j.ApriOggetto();
      j.Campo("Nome", d.Nome);
      j.Campo("ConcorsiEsaminati", static_cast<int>(d.Archivio.ColonneEsaminate));
      j.Chiave("Valori");
      j.ApriLista();
      // The values run from MinPoint to NumPoint inclusive, and Etichette is indexed by the value
      // itself, so it must hold at least NumPoint + 1 labels.
      for (int v = d.MinPoint(); v <= d.NumPoint(); ++v) {
        j.ApriOggetto();
        j.Campo("Valore", d.Etichette[static_cast<std::size_t>(v)]);
        j.Campo("Accettato", d.Accettato(v));
        j.Campo("Frequenza", d.Archivio.Frequenza(v));
        j.Campo("RitardoAttuale", d.Archivio.RitardoAttuale(v));
        j.Campo("RitardoMassimo", d.Archivio.RitardoMassimo(v));
        if (colonne) {
          j.Campo("Integrale", d.Integrale.Frequenza(v));
          j.Campo("CondSingolo", d.CondSingolo.Frequenza(v));
          j.Campo("ColMemoria", d.ColMemoria.Frequenza(v));
        }
        j.ChiudiOggetto();
      }
      j.ChiudiLista();
      // The convenience of each graph is computed on demand from that record.
      const TConvenienza c = gd.Convenienza(g);
      j.Campo("Storico", c.Storico);
      if (colonne) {
        j.Campo("Filtrato", c.Filtrato);
        j.Chiave("FattoreConvenienza");
        if (c.Fattore) {
          j.Valore(*c.Fattore);
        } else {
          j.Nullo();
        }
      }
      j.ChiudiOggetto();
    }
    j.ChiudiLista();
    j.ChiudiOggetto();
    return;
  }
  // The title follows the same choice as the JSON "Titolo": the analysis title for columns, the
  // statistics title otherwise.
  out << (colonne ? gd.TitoloAnalisi : gd.TitoloStatistica) << " (" << descrizione << ")\n";
  if (colonne) out << "Colonne esaminate: " << gd.NumeroDiColonneEsaminate << '\n';
  for (int g = 0; g < gd.NumGrDati(); ++g) {
    const TGrDati& d = gd.GrDati[static_cast<std::size_t>(g)];
    // The "Valore" header is 14 wide, matching the rows below: one mark character plus a label of
    // 13.
    out << '\n'
        << d.Nome << " (" << d.Archivio.ColonneEsaminate << " concorsi)\n"
        << std::left << std::setw(14) << "Valore" << std::right << std::setw(8) << "Freq."
        << std::setw(10) << "Rit. Att." << std::setw(10) << "Rit. Max";
    if (colonne) {
      out << std::setw(12) << "Integrale" << std::setw(12) << "CondSingolo" << std::setw(12)
          << "ColMemoria";
    }
    out << '\n';
    for (int v = d.MinPoint(); v <= d.NumPoint(); ++v) {
      // A leading '*' marks the values the condition accepts, as the legend at the end says.
      out << (d.Accettato(v) ? '*' : ' ') << std::left << std::setw(13)
          << d.Etichette[static_cast<std::size_t>(v)] << std::right << std::setw(8)
          << d.Archivio.Frequenza(v) << std::setw(10) << d.Archivio.RitardoAttuale(v)
          << std::setw(10) << d.Archivio.RitardoMassimo(v);
      if (colonne) {
        out << std::setw(12) << d.Integrale.Frequenza(v) << std::setw(12)
            << d.CondSingolo.Frequenza(v) << std::setw(12) << d.ColMemoria.Frequenza(v);
      }
      out << '\n';
    }
    // A missing factor prints empty here, unlike the "Infinito" of the system exam.
    const TConvenienza c = gd.Convenienza(g);
    out << "Storico: " << Decimali(c.Storico) << " %";
    if (colonne) {
      out << "  Filtrato: " << Decimali(c.Filtrato)
          << " %  Fattore di Convenienza : " << Decimali(c.Fattore);
    }
    out << '\n';
  }
  out << "(* valore accettato dalla condizione)\n";
}

// The verdicts of the preset library on the archive.
void ScriviPreset(const T_CondizioniPreset_Common& preset, const TStatistichePreset& st, bool json,
                  std::ostream& out) {
  if (json) {
    TScrittoreJson j(out);
    j.ApriOggetto();
    j.Campo("ConcorsiEsaminati", st.ConcorsiEsaminati());
    j.Chiave("Voci");
    j.ApriLista();
    // Entries beyond the totals computed by the analysis report 0 accepted contests.
    for (std::size_t i = 0; i < preset.Lista.size(); ++i) {
      j.ApriOggetto();
      // Labels are stored in CP1252 and converted, so the JSON is valid UTF-8.
      j.Campo("Etichetta", Cp1252ToUtf8(preset.Lista[i].Etichetta.Testo()));
      // Only Stato 1 counts as selected.
      j.Campo("Selezionata", preset.Lista[i].Stato == 1);
      j.Campo("ConcorsiAccettati", i < st.TotaliVoce.size() ? st.TotaliVoce[i] : 0);
      j.ChiudiOggetto();
    }
    j.ChiudiLista();
    j.Chiave("Concorsi");
    j.ApriLista();
    // One row per examined contest, with one flag per preset entry telling whether that entry got
    // the contest right.
    for (const TStatistichePreset::TRiga& r : st.Righe) {
      j.ApriOggetto();
      j.Campo("Anno", r.Anno);
      j.Campo("Numero", r.Numero);
      j.Campo("Colonna", r.Colonna);
      j.Campo("Totale", r.Totale);
      j.Chiave("Esatte");
      j.ApriLista();
      for (std::uint8_t e : r.Esatte) j.Valore(e != 0);
      j.ChiudiLista();
      j.ChiudiOggetto();
    }
    j.ChiudiLista();
    j.ChiudiOggetto();
    return;
  }
  out << "Statistiche sulle condizioni preset\n"
      << "Concorsi esaminati : " << st.ConcorsiEsaminati() << '\n';
  for (std::size_t i = 0; i < preset.Lista.size(); ++i) {
    // The text form gives only the totals per entry, without the per-contest rows of the JSON.
    out << std::setw(6) << (i < st.TotaliVoce.size() ? st.TotaliVoce[i] : 0) << "  "
        << Cp1252ToUtf8(preset.Lista[i].Etichetta.Testo())
        << (preset.Lista[i].Stato == 1 ? " (selezionata)" : "") << '\n';
  }
}

}  // namespace

int ComandoStatistiche(std::span<const std::string> arg, std::ostream& out, std::ostream& err) {
  const char* const uso =
      "uso: stats SISTEMA.Bvs [--archive FILE] [--config FILE] [--condition CODICE[:N]] "
      "[--archive-only] [--json]";
  std::string sistema, archivio, configurazione, condizione;
  bool json = false, soloArchivio = false;
  // Flags carry a null value pointer, and the value options reject being given twice.
  if (const int e = LeggiArgomentiSistema(arg,
                                          {{"--json", nullptr, &json},
                                           {"--archive-only", nullptr, &soloArchivio},
                                           {"--archive", &archivio},
                                           {"--config", &configurazione},
                                           {"--condition", &condizione}},
                                          sistema, uso, "un solo valore", err)) {
    return e;
  }
  // Refused before any file is read, so the mistake costs no loading.
  if (soloArchivio && condizione.empty()) {
    return Errore(err, std::string("--archive-only vale solo con --condition (") + uso + ")");
  }

  // The temporary folders are copied into the owner, so passing them directly is fine.
  TProprietarioCli p(CartelleUtente());
  std::string errore;
  if (!Prepara(p, sistema, archivio, configurazione, errore)) return Errore(err, errore);
  T_Sistema& s = *p.Sistema;
  // The program measures the archive on the matches the forecast plays.
  p.Archivio.ImpostaMaschera(s.Pronostico);
  // Checked after the mask, so an archive that loaded nothing, or lacks a default file, is
  // reported with a hint to name one.
  if (p.Archivio.NumeroDiConcorsi() == 0) {
    return Errore(err, "Archivio dei concorsi vuoto o mancante: usare --archive FILE");
  }
  // The conditions as a development prepares them.
  s.Condizionamenti().Gestore.Prepara();

  // Each condition is named by its code and, among those with the same
  // code, its place in the list: 41:2 is the second "Ripetizioni".
  const std::vector<TCondizioneAnalizzabile> condizioni = CondizioniAnalizzabili(s);
  std::vector<std::string> chiavi;
  // Counts how many conditions of each code have been seen so far, giving places that start at 1.
  std::map<int, int> visti;
  for (const TCondizioneAnalizzabile& c : condizioni) {
    const int codice = c.Condizione->Codice;
    // The counter starts at 0 and is bumped before use. Codes 41, 7, 41 give the keys "41:1",
    // "7:1" and "41:2".
    chiavi.push_back(std::to_string(codice) + ":" + std::to_string(++visti[codice]));
  }

  // Without --condition the report is the whole system against the archive, followed by the list
  // of keys the user can pass.
  if (condizione.empty()) {
    const TEsameSistema e = EsaminaArchivio(s);
    ScriviEsame(s, e, FiltroSistema(s, e), condizioni, chiavi, json, out);
    return 0;
  }

  // The presets: every entry of the library judges each contest.
  if (condizione == "15" || condizione == "15:1") {
    // Only "15" and "15:1" reach here, while "15:2" takes the ordinary lookup. The cast gives null
    // when the entry at kIndicePreset is not a preset condition.
    auto* preset = dynamic_cast<T_CondizioniPreset_Common*>(
        s.Condizionamenti().Gestore.ListaCondizioni[kIndicePreset].get());
    if (preset == nullptr) return Errore(err, "Condizioni preset assenti nel sistema");
    // The view judges the archive through the configuration's window of contests and the
    // conditions' working column.
    T_ArchivioGenerico vista(p.Archivio, p.Configurazione.InfoStatistiche.ClasseDiConcorsi,
                             s.Condizionamenti().Gestore.Contesto().ColonnaLavoro);
    ScriviPreset(*preset, preset->AnalizzaArchivioPreset(vista), json, out);
    return 0;
  }
  // A bare code means its first condition: "41" is looked up as "41:1".
  const std::string chiave =
      condizione.find(':') == std::string::npos ? condizione + ":1" : condizione;
  const auto trovata = std::find(chiavi.begin(), chiavi.end(), chiave);
  // An unknown key is refused with a hint that running without --condition lists the valid ones.
  if (trovata == chiavi.end()) {
    return Errore(err, "Condizione non trovata nel sistema: " + condizione +
                           " (senza --condition il comando elenca le condizioni)");
  }
  // Checked only for a single condition, after the key is known to exist.
  if (!p.Archivio.AnalisiPossibile()) {
    return Errore(err,
                  "Analisi non possibile: il pronostico deve giocare esattamente 6 segni "
                  "nelle partite 1-12");
  }
  // Keys and conditions share indexes, so the distance from the start of chiavi picks the
  // condition.
  const TCondizioneAnalizzabile& c = condizioni[static_cast<std::size_t>(trovata - chiavi.begin())];
  TGestoreGrDati gd(s);
  // soloArchivio restricts the analysis to the archive, and Parte picks which part of the
  // condition is measured.
  if (!gd.AnalisiDati(*c.Condizione, soloArchivio, nullptr, c.Parte)) {
    // The analysis's own message is used when it has one.
    return Errore(err, "Analisi non riuscita: " +
                           (gd.Errore.empty() ? std::string("motivo sconosciuto") : gd.Errore));
  }
  ScriviGrafici(gd, c.Descrizione, json, out);
  return 0;
}

// ---------------------------------------------------------------------------
// JSON.

namespace {

// k must be 0, 1 or 2, the only entries of the table.
const char* NomeSegno(int k) {
  static const char* const nomi[] = {"1", "X", "2"};
  return nomi[k];
}

// The signs of a mask ("1X", "" for none).
std::string Segni(unsigned maschera) {
  // Bit 0 gives "1", bit 1 "X" and bit 2 "2", in that order, and higher bits are ignored; mask 5
  // gives "12".
  std::string s;
  for (int k = 0; k < 3; ++k) {
    if ((maschera & (1u << k)) != 0) s += NomeSegno(k);
  }
  return s;
}

// Writes one part of a score: whether it is used, its link letter, its group and the values that
// carry a state or a level.
void ScriviParte(TScrittoreJson& j, const T_Dati& d) {
  j.ApriOggetto();
  j.Campo("Usato", d.Usato);
  // The link code is a single character, written as a one-letter string.
  j.Campo("Link", std::string(1, d.LinkCode));
  j.Campo("Tra", static_cast<int>(d.TraCode));
  j.Chiave("Stati");
  j.ApriLista();
  for (std::size_t v = 0; v < d.Dati.size(); ++v) {
    const TStatoValore& s = d.Dati[v];
    // Values with both state and level at zero are skipped, but each written one keeps its index,
    // so the list is sparse: a part with only value 3 set writes one object with Valore 3.
    if (s.Stato == 0 && s.Livello == 0) continue;
    j.ApriOggetto();
    j.Campo("Valore", static_cast<int>(v));
    j.Campo("Stato", static_cast<int>(s.Stato));
    j.Campo("Livello", static_cast<int>(s.Livello));
    j.ChiudiOggetto();
  }
  j.ChiudiLista();
  j.ChiudiOggetto();
}

// MinPoint and NumPoint bound the points the score can take, and the points and their consecutive
// runs are written as two parts.
void ScriviPunteggio(TScrittoreJson& j, const T_Punteggio_Common& p) {
  j.ApriOggetto();
  j.Campo("Nome", p.Nome);
  j.Campo("MinPoint", static_cast<int>(p.MinPoint));
  j.Campo("NumPoint", static_cast<int>(p.NumPoint));
  j.Campo("UsaConsecutivita", p.UsaConsecutivita);
  j.Chiave("Campo");
  j.ApriOggetto();
  j.Campo("Min", static_cast<int>(p.Campo.Min));
  j.Campo("Max", static_cast<int>(p.Campo.Max));
  j.ChiudiOggetto();
  j.Chiave("Punti");
  ScriviParte(j, p.Pt);
  j.Chiave("Consecutivi");
  ScriviParte(j, p.Cs);
  j.ChiudiOggetto();
}

void ScriviIntervalli(TScrittoreJson& j, const T_PunteggioInt_Common& p) {
  j.ApriOggetto();
  j.Campo("Nome", p.Nome);
  j.Campo("Link", std::string(1, p.LinkCode));
  // The count is written as stored, even when it is out of range and fewer intervals follow.
  j.Campo("NumeroDiIntervalli", static_cast<int>(p.NumeroDiIntervalli));
  j.Chiave("Intervalli");
  j.ApriLista();
  // Clamped, so a stored count that is negative or above kIntervalli never reads past Dati: a
  // count of -1 writes no intervals.
  const int n = std::clamp<int>(p.NumeroDiIntervalli, 0, T_PunteggioInt_Common::kIntervalli);
  for (int i = 0; i < n; ++i) {
    const T_Intervallo& t = p.Dati[static_cast<std::size_t>(i)];
    j.ApriOggetto();
    j.Campo("Min", t.Min);
    j.Campo("Max", t.Max);
    j.Campo("Stato", static_cast<int>(t.Stato));
    j.Campo("Livello", static_cast<int>(t.Livello));
    j.ChiudiOggetto();
  }
  j.ChiudiLista();
  j.ChiudiOggetto();
}

// The matches (1..15) whose position is chosen.
void ScriviPartite(TScrittoreJson& j, const T_ListaPartite& l) {
  // Slots are stored by position, not by match number, so each match from 1 to kNumeroPartite is
  // mapped to its position first; the list holds match numbers.
  j.ApriLista();
  for (int partita = 1; partita <= kNumeroPartite; ++partita) {
    if (l[static_cast<std::size_t>(PosizioneDiPartita(partita))]) j.Valore(partita);
  }
  j.ChiudiLista();
}

// Declared ahead because presets and multiple conditions contain conditions, which are written
// through this function again.
void ScriviCondizione(TScrittoreJson& j, const T_Cond_Common& c);

// What the common classes and the known kinds hold beyond code, name and flag.
void ScriviCampiCondizione(TScrittoreJson& j, const T_Cond_Common& c) {
  // Each test is separate, with no else, so an object that is more than one of these kinds gets
  // every matching block in the same object.
  if (const auto* m = dynamic_cast<const T_CondizioneMisure*>(&c)) {
    j.Chiave("Punteggi");
    j.ApriLista();
    for (int i = 0; i < m->NumeroSet(); ++i) ScriviPunteggio(j, m->Set(i));
    j.ChiudiLista();
  }
  if (const auto* s = dynamic_cast<const T_SegniConsecutivi*>(&c)) {
    // The sign mask becomes its letters, such as "1X".
    j.Campo("Segno", Segni(s->Segno));
  }
  if (const auto* s = dynamic_cast<const T_Sequela*>(&c)) {
    j.Campo("TipoSequela", static_cast<int>(s->Tipo));
    j.Campo("PassoTrovata", static_cast<int>(s->PassoTrovata));
    j.Campo("PassoNonTrovata", static_cast<int>(s->PassoNonTrovata));
    j.Campo("Lunghezza", static_cast<int>(s->Lunghezza));
    j.Chiave("Sequela");
    j.ApriLista();
    for (std::size_t k = 1; k <= s->Sequela.Segni.size(); ++k) j.Valore(Segni(s->Sequela.Segni[k]));
    j.ChiudiLista();
    j.Campo("Etichetta", s->Etichetta());
  }
  if (const auto* r = dynamic_cast<const T_Ritardi_IC*>(&c)) {
    j.Chiave("SommaRitardi");
    ScriviIntervalli(j, r->SommaRitardi);
    j.Chiave("SommaIC");
    ScriviIntervalli(j, r->SommaIC);
  }
  if (const auto* r = dynamic_cast<const T_Ripetizioni*>(&c)) {
    j.Chiave("Ripetizioni");
    ScriviPunteggio(j, r->Punti);
    j.Chiave("Somma");
    ScriviIntervalli(j, r->Somma);
    j.Campo("TipoSomma", r->TipoSomma);
    j.Chiave("ConcorsiPrecedenti");
    j.ApriLista();
    // The previous contests are written as plain numbers, in stored order.
    for (std::int32_t n : r->ConcorsiPrecedenti) j.Valore(static_cast<int>(n));
    j.ChiudiLista();
  }
  if (const auto* f = dynamic_cast<const T_ColonnaFiltro*>(&c)) {
    j.Campo("Colonna", ScriviColonna(f->Colonna));
    j.Campo("Etichetta", f->Etichetta.Testo());
  }
  if (const auto* p = dynamic_cast<const T_PuntiSquadra*>(&c)) {
    j.Chiave("SquadreCasa");
    j.ApriLista();
    for (int partita = 1; partita <= kNumeroPartite; ++partita) {
      // Home and away flags are listed by match number, walking the same positions as
      // ScriviPartite.
      if (p->Squadre[static_cast<std::size_t>(PosizioneDiPartita(partita))].Casa) j.Valore(partita);
    }
    j.ChiudiLista();
    j.Chiave("SquadreFuoriCasa");
    j.ApriLista();
    for (int partita = 1; partita <= kNumeroPartite; ++partita) {
      if (p->Squadre[static_cast<std::size_t>(PosizioneDiPartita(partita))].FuoriCasa) {
        j.Valore(partita);
      }
    }
    j.ChiudiLista();
  }
  if (const auto* v = dynamic_cast<const T_CondValori*>(&c)) {
    j.Chiave("ValoriAmmessi");
    ScriviIntervalli(j, v->ValoriAmmessi);
    j.Chiave("Partite");
    ScriviPartite(j, v->Partite);
  }
  if (const auto* q = dynamic_cast<const T_Quadro*>(&c)) {
    j.Campo("RelazioniPreset", q->RelazioniPreset);
    static const char* const preset[] = {"AND", "OR", "XOR", "NOT"};
    const auto indice = static_cast<std::size_t>(q->Preset);
    // Preset values 0 to 3 are written by name; any other value is written as its number.
    if (indice < 4) {
      j.Campo("Preset", preset[indice]);
    } else {
      j.Campo("Preset", static_cast<int>(indice));
    }
    j.Chiave("Accettate");
    ScriviPunteggio(j, q->Accettate);
    j.Chiave("Commento");
    j.ApriLista();
    for (const std::string& riga : q->Commento) j.Valore(riga);
    j.ChiudiLista();
  }
  if (const auto* t = dynamic_cast<const T_PuntiTra*>(&c)) {
    j.Campo("NumPunteggi", static_cast<int>(t->NumPunteggi));
    j.Chiave("Gruppi");
    j.ApriLista();
    // Groups run from 1 to kGruppiTra, and groups with no intervals are left out, so the numbers
    // that are written may have gaps.
    for (int g = 1; g <= kGruppiTra; ++g) {
      const T_PunteggioInt_Common& p = t->PuntiAmmessi(g);
      if (p.NumeroDiIntervalli == 0) continue;
      j.ApriOggetto();
      j.Campo("Gruppo", g);
      j.Chiave("Intervalli");
      ScriviIntervalli(j, p);
      j.ChiudiOggetto();
    }
    j.ChiudiLista();
  }
  if (const auto* g = dynamic_cast<const T_GemelliTra*>(&c)) {
    j.Campo("GruppoTra", static_cast<int>(g->GruppoTra));
    j.Campo("Punteggio", static_cast<int>(g->Punteggio));
    j.Chiave("Gemelli");
    ScriviPunteggio(j, g->Gemelli);
  }
  // Only selected entries are written. Each one nests its own condition in full, or null when it
  // has none.
  if (const auto* p = dynamic_cast<const T_CondizioniPreset_Common*>(&c)) {
    j.Campo("RelazioneAnd", p->RelazioneAnd);
    j.Campo("MinCondVer", static_cast<int>(p->MinCondVer));
    j.Campo("MaxCondVer", static_cast<int>(p->MaxCondVer));
    j.Chiave("Selezionate");
    j.ApriLista();
    for (const T_Preset_Elem& e : p->Lista) {
      if (!e.Selezionato()) continue;
      j.ApriOggetto();
      j.Campo("Etichetta", e.Etichetta.Testo());
      j.Chiave("Condizione");
      if (e.Cond) {
        ScriviCondizione(j, *e.Cond);
      } else {
        j.Nullo();
      }
      j.ChiudiOggetto();
    }
    j.ChiudiLista();
  }
  // Null elements are skipped, and the others are written in list order, recursively.
  if (const auto* m = dynamic_cast<const T_CondizionatoreMultiplo*>(&c)) {
    j.Chiave("Elementi");
    j.ApriLista();
    for (const auto& e : m->Lista.Elementi()) {
      if (e) ScriviCondizione(j, *e);
    }
    j.ChiudiLista();
  }
}

// Code, name and active flag come first, then the fields of every kind the condition matches, all
// in one object.
void ScriviCondizione(TScrittoreJson& j, const T_Cond_Common& c) {
  j.ApriOggetto();
  j.Campo("Codice", static_cast<int>(c.Codice));
  j.Campo("Nome", c.Nome);
  j.Campo("Attivo", c.Attivo);
  ScriviCampiCondizione(j, c);
  j.ChiudiOggetto();
}

// One object per match, from 1 to kNumeroPartite, with the teams as their text.
void ScriviSchedina(TScrittoreJson& j, const T_Schedina& s) {
  j.ApriLista();
  for (int partita = 1; partita <= kNumeroPartite; ++partita) {
    const TPartitaSchedina& p = PartitaSchedina(s, partita);
    j.ApriOggetto();
    j.Campo("Partita", partita);
    j.Campo("Casa", p.SquadraCasa.Testo());
    j.Campo("FuoriCasa", p.SquadraFuoriCasa.Testo());
    j.ChiudiOggetto();
  }
  j.ChiudiLista();
}

// Percentages or values of the 12 sign matches.
void ScriviValori(TScrittoreJson& j, const T_Valori& v) {
  // Only the first kPartiteSegni matches carry these figures; each sign's figure is written as an
  // int.
  j.ApriLista();
  for (int partita = 1; partita <= kPartiteSegni; ++partita) {
    const TValoreSegni& r = v[static_cast<std::size_t>(PosizioneDiPartita(partita))];
    j.ApriOggetto();
    j.Campo("Partita", partita);
    j.Campo("1", static_cast<int>(r.Segno1));
    j.Campo("X", static_cast<int>(r.SegnoX));
    j.Campo("2", static_cast<int>(r.Segno2));
    j.ChiudiOggetto();
  }
  j.ChiudiLista();
}

void ScriviLink(TScrittoreJson& j, const T_Link_Common& l) {
  j.ApriOggetto();
  j.Campo("LinksModificato", l.LinksModificato);
  j.Chiave("Links");
  j.ApriLista();
  for (const auto& rec : l.RecPtr) {
    // Empty link slots are skipped, so the letters listed are only the records that exist.
    if (!rec) continue;
    j.ApriOggetto();
    j.Campo("Lettera", std::string(1, rec->LinkCode));
    j.Chiave("ErroriTotaliAmmessi");
    ScriviPunteggio(j, rec->ErroriTotaliAmmessi);
    j.ChiudiOggetto();
  }
  j.ChiudiLista();
  j.Chiave("ErroriTotaliAmmessiLinks");
  // A missing total for all the links is written as null rather than left out.
  if (l.ErroriTotaliAmmessiLinks) {
    ScriviPunteggio(j, *l.ErroriTotaliAmmessiLinks);
  } else {
    j.Nullo();
  }
  j.ChiudiOggetto();
}

void ScriviSuperLink(TScrittoreJson& j, const T_GestoreSuperlink_Common& g) {
  j.ApriOggetto();
  j.Campo("Attivo", g.Attivo);
  j.Chiave("Elenco");
  j.ApriLista();
  for (const auto& s : g.ListaSuperLink) {
    if (!s) continue;
    j.ApriOggetto();
    j.Campo("Numero", s->NumeroSuperLink);
    j.Campo("Attivo", s->Attivo);
    std::string lettere;
    for (std::size_t i = 0; i < s->LinkSelezionate.size(); ++i) {
      // Index i stands for the letter 'A' + i: slots 0 and 2 selected give "AC".
      if (s->LinkSelezionate[i]) lettere += static_cast<char>('A' + i);
    }
    j.Campo("LinkSelezionate", lettere);
    j.Chiave("Livelli");
    ScriviPunteggio(j, s->Livelli);
    j.Chiave("ErroriAmmessi");
    ScriviPunteggio(j, s->ErroriAmmessi);
    j.ChiudiOggetto();
  }
  j.ChiudiLista();
  j.ChiudiOggetto();
}

void ScriviSistema(TScrittoreJson& j, T_Sistema& s, const std::string& nome) {
  j.ApriOggetto();
  j.Campo("Tipo", "sistema");
  j.Campo("File", nome);
  j.Campo("Versione", static_cast<int>(s.VersioneFile));
  j.Campo("NumeroConcorso", static_cast<int>(s.NumeroConcorso));
  j.Chiave("Schedina");
  ScriviSchedina(j, s.Schedina);
  j.Campo("Pronostico", ScriviColonna(s.Pronostico));
  j.Chiave("Valori");
  ScriviValori(j, s.Valori);
  j.Chiave("Picchetto");
  ScriviValori(j, s.Picchetto);

  TCondizionamenti& c = s.Condizionamenti();
  j.Chiave("Condizionamenti");
  j.ApriLista();
  // Empty slots of the condition list are skipped.
  for (const auto& cond : c.Gestore.ListaCondizioni) {
    if (cond) ScriviCondizione(j, *cond);
  }
  j.ChiudiLista();
  j.Chiave("Link");
  ScriviLink(j, c.Link);
  j.Chiave("SuperLink");
  ScriviSuperLink(j, c.SuperLink);

  j.Chiave("Sorgente");
  j.ApriOggetto();
  static const char* const provenienze[] = {"file", "pronostico", "archivio"};
  j.Campo("Provenienza", static_cast<int>(s.Sorgente.Provenienza));
  // Origins 0 to 2 are named, and any other value is written as "sconosciuta", next to its number.
  j.Campo("NomeProvenienza",
          s.Sorgente.Provenienza <= 2 ? provenienze[s.Sorgente.Provenienza] : "sconosciuta");
  j.Campo("FileSorgente", s.Sorgente.FileSorgente);
  j.ChiudiOggetto();

  const T_Elaborazione& e = s.Elaborazione;
  j.Chiave("Elaborazione");
  j.ApriOggetto();
  j.Campo("UsaCondizionamenti", e.UsaCondizionamenti);
  j.Campo("SalvaAutomaticamente", e.SalvaAutomaticamente);
  j.Campo("FileDestinatario", e.FileDestinatario);
  j.Campo("UsaRicalcolo", e.UsaRicalcolo);
  j.Campo("LunghezzaColonna", static_cast<int>(e.LunghezzaColonna));
  j.Campo("PartiteDaIndovinare", static_cast<int>(e.PartiteDaIndovinare));
  j.Campo("UsaAutoriduzione", e.UsaAutoriduzione);
  j.Campo("Copertura", static_cast<int>(e.Avanzate.Copertura));
  j.Campo("TentativiDiOttimizzazione", static_cast<int>(e.Avanzate.TentativiDiOttimizzazione));
  j.ChiudiOggetto();

  j.Chiave("Commento");
  j.ApriLista();
  for (const std::string& riga : s.Commento) j.Valore(riga);
  j.ChiudiLista();

  j.Chiave("Soci");
  j.ApriOggetto();
  j.Campo("NumeroSoci", static_cast<int>(s.Soci.NumeroSoci));
  j.Campo("UsaNomi", s.Soci.UsaNomi);
  j.Chiave("Lista");
  j.ApriLista();
  // Every member is written with all four text fields, even when they are empty.
  for (const TCliente& k : s.Soci.Lista) {
    j.ApriOggetto();
    j.Campo("Nome", k.Nome.Testo());
    j.Campo("Indirizzo", k.Indirizzo.Testo());
    j.Campo("Telefono", k.Telefono.Testo());
    j.Campo("Note", k.Note.Testo());
    j.ChiudiOggetto();
  }
  j.ChiudiLista();
  j.ChiudiOggetto();

  const TLogoProspetto& l = s.LogoProspetto;
  j.Chiave("LogoProspetto");
  j.ApriOggetto();
  j.Campo("Tipo", static_cast<int>(l.Tipo));
  j.Campo("SetImmagini", static_cast<int>(l.SegniZodiacali.SetImmagini));
  j.Campo("Segno", static_cast<int>(l.SegniZodiacali.Segno));
  j.Campo("NessunLogo", l.NessunLogo);
  j.Campo("NomeFile", l.NomeFile.Testo());
  j.ChiudiOggetto();

  j.Chiave("Colonne");
  j.ApriOggetto();
  j.Campo("Numero", static_cast<int>(s.ListaColonne.NumeroDiColonne));
  j.Chiave("Elenco");
  j.ApriLista();
  // Columns in list order, one string each; the count written above is the list's own field, not a
  // count of this loop.
  for (T_ListaColonne p = s.ListaColonne.First; p != nullptr; p = p->Next) {
    j.Valore(ScriviColonna(p->Col));
  }
  j.ChiudiLista();
  j.ChiudiOggetto();
  // Closes the object opened at the top of ScriviSistema.
  j.ChiudiOggetto();
}

void ScriviFont(TScrittoreJson& j, const TFontRecord& f) {
  j.ApriOggetto();
  j.Campo("Nome", f.Nome.Testo());
  j.Campo("Punti", static_cast<int>(f.Punti));
  // Style and colour are widened to 64 bits, so large stored values are written exactly.
  j.Campo("Stile", static_cast<std::int64_t>(f.Stile));
  j.Campo("Colore", static_cast<std::int64_t>(f.Colore));
  j.ChiudiOggetto();
}

// Two lowercase hex digits per byte, high half first: byte 0xA5 gives "a5", and n equal to 0 gives
// "".
std::string Esadecimale(const std::uint8_t* dati, std::size_t n) {
  static const char* const cifre = "0123456789abcdef";
  std::string r;
  r.reserve(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    r += cifre[dati[i] >> 4];
    r += cifre[dati[i] & 0xF];
  }
  return r;
}

// One contest of the archive: date, number, winning column, prize figures and
// its ticket with teams and goals.
void ScriviConcorso(TScrittoreJson& j, const T_Concorso& k) {
  j.ApriOggetto();
  j.Campo("Anno", k.Anno());
  j.Campo("Numero", static_cast<int>(k.Numero));
  j.Campo("Data", TestoData(k.Data));
  j.Campo("DataGiorni", k.Data);  // days since 30 December 1899, as stored
  j.Campo("Colonna", ScriviColonna(k.Colonna));
  j.Chiave("Quote");
  j.ApriOggetto();
  j.Campo("Montepremi", k.Quote.Montepremi);
  j.Campo("Quota", k.Quote.Quota);
  j.Campo("Vincitori", static_cast<int>(k.Quote.Vincitori));
  // Reserved bytes are written as hex, so the output keeps them without giving them a meaning.
  j.Campo("Riservato1", Esadecimale(k.Quote.Riservato1, sizeof k.Quote.Riservato1));
  j.Campo("Riservato2", Esadecimale(k.Quote.Riservato2, sizeof k.Quote.Riservato2));
  j.ChiudiOggetto();
  // The ticket's slots lie at the match positions; the others hold nothing.
  j.Chiave("Schedina");
  j.ApriLista();
  for (int partita = 1; partita <= kNumeroPartite; ++partita) {
    // The ticket is indexed by position, so each match number is mapped first, as in
    // ScriviPartite.
    const T_PartitaConcorso& m = k.Schedina[static_cast<std::size_t>(PosizioneDiPartita(partita))];
    j.ApriOggetto();
    j.Campo("Partita", partita);
    j.Campo("Casa", m.SquadraCasa.Testo());
    j.Campo("FuoriCasa", m.SquadraFuori.Testo());
    // The presence flag is a byte, written as a boolean; the goals are written whether it is set
    // or not.
    j.Campo("GolPresenti", m.GolPresenti != 0);
    j.Campo("GolCasa", static_cast<int>(m.GolCasa));
    j.Campo("GolFuori", static_cast<int>(m.GolFuori));
    j.ChiudiOggetto();
  }
  j.ChiudiLista();
  j.ChiudiOggetto();
}

// Writes a named object with the range's two ends as ints.
void ScriviIntervalloInteri(TScrittoreJson& j, const char* nome, const TMinMaxInteger& m) {
  j.Chiave(nome);
  j.ApriOggetto();
  j.Campo("Min", static_cast<int>(m.Min));
  j.Campo("Max", static_cast<int>(m.Max));
  j.ChiudiOggetto();
}

void ScriviConfigurazione(TScrittoreJson& j, const TConfigurazione& c, const std::string& nome) {
  j.ApriOggetto();
  j.Campo("Tipo", "configurazione");
  j.Campo("File", nome);
  j.Campo("CostoColonna", c.CostoColonna);
  j.Campo("Sfondo", c.Sfondo.Testo());
  j.Campo("AccorpamentoAut", c.AccorpamentoAut);
  j.Campo("SalvaCombNelSistema", c.SalvaCombNelSistema);
  j.Campo("SalvaCaricaSchedinaAuto", c.SalvaCaricaSchedinaAuto);
  j.Chiave("DatiRicevitoria");
  j.ApriOggetto();
  j.Campo("Intestazione", c.DatiRicevitoria.Intestazione.Testo());
  j.Campo("Indirizzo", c.DatiRicevitoria.Indirizzo.Testo());
  j.Campo("Citta", c.DatiRicevitoria.Citta.Testo());
  j.Campo("Telefono", c.DatiRicevitoria.Telefono.Testo());
  j.ChiudiOggetto();
  // Written as hex, byte for byte.
  j.Campo("Riservato", Esadecimale(c.Riservato.data(), c.Riservato.size()));

  const T_InfoSistema& info = c.InfoStatistiche;
  j.Chiave("InfoStatistiche");
  j.ApriOggetto();
  j.Chiave("ClasseDiConcorsi");
  j.ApriOggetto();
  j.Campo("Tipo", static_cast<int>(info.ClasseDiConcorsi.Tipo));
  // Year and contest-number ranges bound the window of contests the statistics look at.
  ScriviIntervalloInteri(j, "Anno", info.ClasseDiConcorsi.Anno);
  ScriviIntervalloInteri(j, "Numero", info.ClasseDiConcorsi.Numero);
  j.ChiudiOggetto();
  j.Campo("IgnoraColonneFiltro", info.IgnoraColonneFiltro);
  j.Campo("IgnoraRipetizioni", info.IgnoraRipetizioni);
  j.Campo("IgnoraValori", info.IgnoraValori);
  j.Campo("IgnoraPercentuali", info.IgnoraPercentuali);
  j.Campo("IgnoraSommaRitardiIC", info.IgnoraSommaRitardiIC);
  j.Campo("Solo1Cat", info.Solo1Cat);
  j.Campo("Solo12Cat", info.Solo12Cat);
  j.ChiudiOggetto();

  const T_TaraturaSchedine& t = c.TaraturaSchedine;
  j.Chiave("TaraturaSchedine");
  j.ApriOggetto();
  j.Campo("Orizzontale", t.Orizzontale);
  j.Campo("Tipo", static_cast<int>(t.Tipo));
  j.Campo("RidImm_StampaConc", t.RidImm_StampaConc);
  j.Chiave("Stampanti");
  j.ApriLista();
  for (const T_TaraturaStampante& r : t.DatiTaratura) {
    j.ApriOggetto();
    j.Campo("Nome", r.NomeStampante.Testo());
    j.Campo("Consumo", static_cast<int>(r.Consumo));
    j.Campo("StampaScritta", r.ConScritta());
    // The whole record as the file holds it (the slip measures first).
    j.Campo("Dati", Esadecimale(r.data(), r.size()));
    j.ChiudiOggetto();
  }
  j.ChiudiLista();
  j.ChiudiOggetto();

  j.Chiave("ImpTabulato");
  j.ApriOggetto();
  // The listing's horizontal and vertical spacing, with its font below.
  j.Campo("SpazioOriz", static_cast<int>(c.ImpTabulato.SpazioOriz));
  j.Campo("SpazioVert", static_cast<int>(c.ImpTabulato.SpazioVert));
  j.Chiave("Font");
  ScriviFont(j, c.ImpTabulato.Font);
  j.ChiudiOggetto();

  j.Chiave("Proxy");
  j.ApriOggetto();
  j.Campo("UsaProxy", c.Proxy.UsaProxy);
  j.Campo("Indirizzo", c.Proxy.Indirizzo.Testo());
  j.Campo("Porta", static_cast<int>(c.Proxy.Porta));
  j.ChiudiOggetto();

  j.Campo("CostoGrandeCedolina", c.CostoGrandeCedolina);
  j.Campo("ValutazioneCompletaCnd", c.ValutazioneCompletaCnd);
  j.Chiave("FontCondizioni");
  ScriviFont(j, c.FontCondizioni);
  j.Campo("PercorsoSpoolMael", c.PercorsoSpoolMael.Testo());

  j.Chiave("Orvenna");
  j.ApriOggetto();
  j.Campo("Porta", static_cast<int>(c.Orvenna.Porta));
  j.Campo("UsaRete", c.Orvenna.UsaRete);
  j.Campo("UsaSpooler", c.Orvenna.UsaSpooler);
  j.Campo("PercorsoDiRete", c.Orvenna.PercorsoDiRete.Testo());
  j.ChiudiOggetto();

  // The password is never stored, so never shown.
  j.Chiave("Microgame");
  j.ApriOggetto();
  j.Campo("ID", c.Microgame.ID.Testo());
  j.Campo("CodiceDiritto", c.Microgame.CodiceDiritto.Testo());
  j.Campo("UserID", c.Microgame.UserID.Testo());
  j.ChiudiOggetto();
  j.ChiudiOggetto();
}

}  // namespace

// Loads only the system: no archive or configuration, so what is shown is what the file holds.
int MostraSistemaJson(const std::string& nome, std::ostream& out, std::ostream& err) {
  TProprietarioCli p(CartelleUtente());
  std::string errore;
  if (!CaricaSistema(p, nome, errore)) return Errore(err, errore);
  // The document is built whole before it is written, so that a failure
  // never leaves half a document on the output.
  std::ostringstream testo;
  TScrittoreJson j(testo);
  // Written into the string first; out receives the document only when it is complete.
  ScriviSistema(j, *p.Sistema, nome);
  out << testo.str();
  return 0;
}

int MostraSchedinaJson(const std::string& nome, std::ostream& out, std::ostream& err) {
  if (!FileEsistente(nome)) return Errore(err, "File non trovato: " + nome);
  std::int32_t numero = 0;
  // Value-initialized, so fields the loader does not set are zero.
  T_Schedina schedina{};
  std::string errore;
  // The number of the contest comes from the same file as the ticket.
  if (!CaricaFileSchedina(nome, numero, schedina, &errore)) {
    return Errore(err, "Impossibile leggere la schedina: " + errore);
  }
  std::ostringstream testo;
  TScrittoreJson j(testo);
  j.ApriOggetto();
  j.Campo("Tipo", "schedina");
  j.Campo("File", nome);
  j.Campo("NumeroConcorso", static_cast<int>(numero));
  j.Chiave("Partite");
  ScriviSchedina(j, schedina);
  j.ChiudiOggetto();
  out << testo.str();
  return 0;
}

int MostraConfigurazioneJson(const std::string& nome, std::ostream& out, std::ostream& err) {
  if (!FileEsistente(nome)) return Errore(err, "File non trovato: " + nome);
  // Shown as the file holds it: no archive moves its statistics window.
  const T_ArchivioColonne archivio;
  TConfigurazione c;
  // Only success or failure is known here, so the message names the file without a reason.
  if (!c.Carica(nome, archivio)) {
    return Errore(err, "Configurazione illeggibile o troncata: " + nome);
  }
  std::ostringstream testo;
  TScrittoreJson j(testo);
  ScriviConfigurazione(j, c, nome);
  out << testo.str();
  return 0;
}

int MostraArchivioJson(const T_ArchivioColonne& archivio, const std::string& nome,
                       std::ostream& out) {
  std::ostringstream testo;
  TScrittoreJson j(testo);
  j.ApriOggetto();
  j.Campo("Tipo", "archivio");
  j.Campo("File", nome);
  // The count comes before the list, and the loop below writes exactly that many contests.
  j.Campo("NumeroConcorsi", archivio.NumeroDiConcorsi());
  j.Chiave("Concorsi");
  j.ApriLista();
  // Contests go in index order, from 0 to NumeroDiConcorsi() - 1.
  for (int i = 0; i < archivio.NumeroDiConcorsi(); ++i) ScriviConcorso(j, archivio.Concorso(i));
  j.ChiudiLista();
  j.ChiudiOggetto();
  out << testo.str();
  return 0;
}

}  // namespace calvendo::cli
