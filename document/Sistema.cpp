#include "document/Sistema.h"

#include <limits>
#include <system_error>
#include <utility>

#include "model/Codifica.h"

namespace calvendo {

namespace {

// A path or file name in a 255-character text of the file.
bool ScriviTesto255(TFileBinario& f, const std::string& testo) {
  TTestoCorto<255> t{};
  t.Imposta(testo);
  return f.Scrivi(t);
}

bool LeggiTesto255(TFileBinario& f, std::string& testo) {
  TTestoCorto<255> t{};
  if (!f.Leggi(t)) return false;
  testo = t.Testo();
  return true;
}

// Booleans are one byte on disk; any byte but 0 reads as true.
bool LeggiBool(TFileBinario& f, bool& b) {
  std::uint8_t v = 0;
  if (!f.Leggi(v)) return false;
  b = v != 0;
  return true;
}

bool ScriviBool(TFileBinario& f, bool b) {
  const std::uint8_t v = b ? 1 : 0;
  return f.Scrivi(v);
}

// Bytes between the current position and the end of the file.
std::int64_t Rimanenti(const TFileBinario& f) {
  const std::int64_t d = f.Dimensione();
  const std::int64_t p = f.Posizione();
  return d >= 0 && p >= 0 && d > p ? d - p : 0;
}

bool ScriviSorgente(TFileBinario& f, const T_Sorgente& s) {
  return f.Scrivi(s.Provenienza) && ScriviTesto255(f, s.FileSorgente);
}

bool LeggiSorgente(TFileBinario& f, T_Sorgente& s) {
  std::uint8_t provenienza = 0;
  std::string file;
  if (!f.Leggi(provenienza) || !LeggiTesto255(f, file)) return false;
  s.Provenienza = provenienza;
  s.FileSorgente = std::move(file);
  return true;
}

bool ScriviElaborazione(TFileBinario& f, const T_Elaborazione& e) {
  return ScriviBool(f, e.UsaCondizionamenti) && ScriviBool(f, e.SalvaAutomaticamente) &&
         ScriviTesto255(f, e.FileDestinatario) && ScriviBool(f, e.UsaRicalcolo) &&
         f.Scrivi(e.LunghezzaColonna) && f.Scrivi(e.PartiteDaIndovinare) &&
         ScriviBool(f, e.UsaAutoriduzione) && f.Scrivi(e.Avanzate.Copertura) &&
         f.Scrivi(e.Avanzate.TentativiDiOttimizzazione);
}

bool LeggiElaborazione(TFileBinario& f, T_Elaborazione& e) {
  T_Elaborazione l;
  if (!(LeggiBool(f, l.UsaCondizionamenti) && LeggiBool(f, l.SalvaAutomaticamente) &&
        LeggiTesto255(f, l.FileDestinatario) && LeggiBool(f, l.UsaRicalcolo) &&
        f.Leggi(l.LunghezzaColonna) && f.Leggi(l.PartiteDaIndovinare) &&
        LeggiBool(f, l.UsaAutoriduzione) && f.Leggi(l.Avanzate.Copertura) &&
        f.Leggi(l.Avanzate.TentativiDiOttimizzazione))) {
    return false;
  }
  // The column length drives every development and load of columns: a
  // length no column can have means a damaged record.
  if (l.LunghezzaColonna < 7 || l.LunghezzaColonna > 15) return false;
  e = std::move(l);
  return true;
}

bool ScriviCommento(TFileBinario& f, const std::vector<std::string>& righe) {
  for (const auto& r : righe) {
    const std::string cp = Utf8ToCp1252(r);
    if (cp.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
      return false;
    const auto n = static_cast<std::int32_t>(cp.size());
    if (!f.Scrivi(n) || (n > 0 && !f.Scrivi(cp.data(), cp.size()))) return false;
  }
  const std::int32_t fine = -1;
  return f.Scrivi(fine);
}

bool LeggiCommento(TFileBinario& f, std::vector<std::string>& righe) {
  righe.clear();
  while (true) {
    std::int32_t n = 0;
    if (!f.Leggi(n)) return false;
    if (n == -1) return true;
    // A negative count or one beyond the end of the file is damage.
    if (n < 0 || n > Rimanenti(f)) return false;
    std::string cp(static_cast<std::size_t>(n), '\0');
    if (n > 0 && !f.Leggi(cp.data(), cp.size())) return false;
    righe.push_back(Cp1252ToUtf8(cp));
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Participants and logo

bool TCliente::Salva(TFileBinario& f) const {
  return f.Scrivi(Nome) && f.Scrivi(Telefono) && f.Scrivi(Indirizzo) && f.Scrivi(Note);
}

bool TCliente::Carica(TFileBinario& f) {
  return f.Leggi(Nome) && f.Leggi(Telefono) && f.Leggi(Indirizzo) && f.Leggi(Note);
}

bool TListaSoci_Common::Salva(TFileBinario& f) const {
  const auto n = static_cast<std::int32_t>(Lista.size());
  if (!f.Scrivi(n)) return false;
  for (const auto& c : Lista) {
    if (!c.Salva(f)) return false;
  }
  return f.Scrivi(NumeroSoci) && ScriviBool(f, UsaNomi);
}

bool TListaSoci_Common::Carica(TFileBinario& f) {
  Azzera();
  std::int32_t n = 0;
  if (!f.Leggi(n)) return false;
  // A negative count holds no clients; a count beyond the end of the file is
  // damage.
  if (n < 0) n = 0;
  if (static_cast<std::int64_t>(n) * static_cast<std::int64_t>(kDimensioneCliente) > Rimanenti(f)) {
    return false;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    TCliente c;
    if (!c.Carica(f)) return false;
    Lista.push_back(c);
  }
  return f.Leggi(NumeroSoci) && LeggiBool(f, UsaNomi);
}

bool TLogoProspetto::Salva(TFileBinario& f) const {
  return f.Scrivi(Tipo) && f.Scrivi(SegniZodiacali.SetImmagini) && f.Scrivi(SegniZodiacali.Segno) &&
         ScriviBool(f, NessunLogo) && f.Scrivi(NomeFile);
}

bool TLogoProspetto::Carica(TFileBinario& f) {
  return f.Leggi(Tipo) && f.Leggi(SegniZodiacali.SetImmagini) && f.Leggi(SegniZodiacali.Segno) &&
         LeggiBool(f, NessunLogo) && f.Leggi(NomeFile);
}

// ---------------------------------------------------------------------------
// The system

bool DestinazioneSospetta(const std::filesystem::path& file,
                          const std::filesystem::path& cartellaDocumenti) {
  std::error_code ec;
  const auto stato = std::filesystem::status(file, ec);
  if (!ec && std::filesystem::exists(stato)) {
    if (!std::filesystem::is_regular_file(stato)) return true;
    const auto dimensione = std::filesystem::file_size(file, ec);
    if (ec || dimensione % sizeof(T_Colonna) != 0) return true;
  }
  if (cartellaDocumenti.empty()) return false;
  const auto cartella = std::filesystem::weakly_canonical(cartellaDocumenti, ec);
  if (ec) return true;
  const auto percorso = std::filesystem::weakly_canonical(std::filesystem::absolute(file, ec), ec);
  if (ec) return true;
  // Inside the folder: the path from the folder to the file never climbs out.
  const auto relativo = percorso.lexically_relative(cartella);
  return relativo.empty() || *relativo.begin() == "..";
}

int T_Sistema::TAmbienteSistema::LunghezzaColonna() const {
  return s_.Elaborazione.LunghezzaColonna;
}
double T_Sistema::TAmbienteSistema::CostoColonna() const {
  return s_.proprietario_->AmbienteListe().CostoColonna();
}
bool T_Sistema::TAmbienteSistema::AccorpamentoAut() const {
  return s_.proprietario_->AmbienteListe().AccorpamentoAut();
}
IProgresso* T_Sistema::TAmbienteSistema::ProgressoAccorpamento() const {
  return s_.proprietario_->AmbienteListe().ProgressoAccorpamento();
}
IAvvisi* T_Sistema::TAmbienteSistema::Avvisi() const {
  return s_.proprietario_->AmbienteListe().Avvisi();
}
std::int64_t T_Sistema::TAmbienteSistema::ColonneMassime() const {
  return s_.proprietario_->AmbienteListe().ColonneMassime();
}

T_Sistema::T_Sistema(IProprietarioSistema& proprietario, T_Elaborazione* elaborazione)
    : proprietario_(&proprietario),
      Elaborazione(elaborazione != nullptr ? *elaborazione : elaborazionePropria_) {
  ImpostaPredefiniti();
  NomeSistema = (proprietario_->CartellaSistemi() / "SENZANOME.BVS").string();
  Sorgente.FileSorgente = (proprietario_->CartellaColonne() / "Sorgente.Bcl").string();
  CollegaManager();
}

void T_Sistema::ImpostaPredefiniti() {
  Elaborazione = T_Elaborazione{};
  Elaborazione.FileDestinatario = (proprietario_->CartellaColonne() / "Destinazione.Bcl").string();
}

void T_Sistema::CollegaManager() {
  TCondizionamenti& c = proprietario_->CondizionamentiAttuali();
  LocCondizionamenti = &c.Gestore;
  LocLink = &c.Link;
  LocGestoreSuperLink = &c.SuperLink;
}

void T_Sistema::Avviso(TipoAvviso tipo, const std::string& testo) {
  UltimoErrore = testo;
  if (IAvvisi* a = ambiente_.Avvisi()) a->Mostra(tipo, testo);
}

void T_Sistema::Clear() {
  NomeSistema = (proprietario_->CartellaSistemi() / "SenzaNome.Bvs").string();
  PrimaVoltaSN = true;
  Modificato = false;
  Pronostico = T_Colonna{};
  Valori = T_Valori{};
  Picchetto = T_Valori{};
  LogoProspetto.Clear();
  SviluppoEffettuato = false;
  // The figures of the last development belong to the system that ran it.
  ColonneTotali = 0;
  ColonneCondizionato = 0;
  PercRidottoCalcolate = false;
  ListaColonne.Clear();
  proprietario_->RicreaCondizionamenti();
  CollegaManager();
  Commento.clear();
  Soci.Azzera();
  ImpostaPredefiniti();
  DestinazioneDaConfermare = false;
  // Schedina, NumeroConcorso and Sorgente stay: a new system starts on the
  // same contest and ticket.
}

bool T_Sistema::ScriviFile(TFileBinario& f, bool conColonne, std::string& errore) const {
  TCondizionamenti& c = Condizionamenti();
  const std::int32_t versione = kVersioneFileSistema;
  if (!(f.Scrivi(versione) && f.Scrivi(NumeroConcorso) && f.Scrivi(Schedina) &&
        f.Scrivi(Pronostico) && f.Scrivi(Valori) && f.Scrivi(Picchetto))) {
    return false;
  }
  if (!c.Gestore.Salva(f, &errore)) return false;
  if (!(c.Link.Salva(f) && c.SuperLink.Salva(f) && ScriviSorgente(f, Sorgente) &&
        ScriviElaborazione(f, Elaborazione) && ScriviCommento(f, Commento) && Soci.Salva(f) &&
        LogoProspetto.Salva(f))) {
    return false;
  }
  if (!conColonne) return true;
  const std::uint8_t seguono = 1;
  return f.Scrivi(seguono) && ListaColonne.SalvaSuFileSN(f);
}

bool T_Sistema::Salva(std::string* errore) {
  const bool conColonne = proprietario_->SalvaCombNelSistema();
  std::string motivoRecord;
  std::string motivo;
  const bool ok = SalvaInSicurezza(
      NomeSistema, [&](TFileBinario& f) { return ScriviFile(f, conColonne, motivoRecord); },
      &motivo);
  if (ok) {
    Modificato = false;
    UltimoErrore.clear();
    return true;
  }
  // The file is written whole or not at all, so a failed save leaves the
  // previous file as it was; Modificato stays set because the changes exist
  // only in memory.
  UltimoErrore = motivoRecord.empty() ? motivo : motivoRecord + " (" + motivo + ")";
  if (errore != nullptr) *errore = UltimoErrore;
  return false;
}

namespace {

// The column list of a system being loaded develops its stored columns at the
// loaded column length, before the system takes that length over.
class TAmbienteCaricamento final : public IAmbienteColonne {
 public:
  TAmbienteCaricamento(const IAmbienteColonne& base, int lunghezza)
      : base_(base), lunghezza_(lunghezza) {}
  int LunghezzaColonna() const override { return lunghezza_; }
  double CostoColonna() const override { return base_.CostoColonna(); }
  bool AccorpamentoAut() const override { return base_.AccorpamentoAut(); }
  IProgresso* ProgressoAccorpamento() const override { return nullptr; }
  IAvvisi* Avvisi() const override { return base_.Avvisi(); }
  std::int64_t ColonneMassime() const override { return base_.ColonneMassime(); }

 private:
  const IAmbienteColonne& base_;
  int lunghezza_;
};

}  // namespace

bool T_Sistema::Carica(const std::filesystem::path& nome, std::string* errore) {
  auto fallito = [&](const std::string& motivo) {
    UltimoErrore = motivo;
    if (errore != nullptr) *errore = motivo;
    return false;
  };
  TFileBinario f;
  if (!f.Apri(nome, TFileBinario::Modo::Lettura)) {
    return fallito("impossibile aprire " + nome.string());
  }
  const std::string danneggiato = "file di sistema danneggiato o troncato: " + nome.string();

  // Everything is read into new objects; the system and the program's
  // conditions are replaced only once the whole file has been read, so a file
  // that is not a system, or is cut short, changes nothing.
  std::int32_t versione = 0;
  if (!f.Leggi(versione)) return fallito("file di sistema vuoto o troncato: " + nome.string());
  std::int32_t numeroConcorso = 0;
  T_Schedina schedina{};
  T_Colonna pronostico{};
  T_Valori valori{};
  T_Valori picchetto{};
  if (!(f.Leggi(numeroConcorso) && f.Leggi(schedina) && f.Leggi(pronostico) && f.Leggi(valori) &&
        f.Leggi(picchetto))) {
    return fallito(danneggiato + " (schedina e pronostico)");
  }
  std::unique_ptr<TCondizionamenti> condizioni = proprietario_->CreaCondizionamenti();
  if (!condizioni->Gestore.Carica(f)) return fallito(danneggiato + " (condizioni)");
  if (!condizioni->Link.Carica(f) || !condizioni->SuperLink.Carica(f)) {
    return fallito(danneggiato + " (link e super link)");
  }
  T_Sorgente sorgente = Sorgente;
  T_Elaborazione elaborazione;
  std::vector<std::string> commento;
  if (!LeggiSorgente(f, sorgente) || !LeggiElaborazione(f, elaborazione)) {
    return fallito(danneggiato + " (impostazioni di sviluppo)");
  }
  if (!LeggiCommento(f, commento)) return fallito(danneggiato + " (commento)");

  // Participants and logo are read in any case: a file that ends or breaks
  // inside them still loads, with the default participants and logo (and no
  // columns, which could only come after them).
  TListaSoci_Common soci;
  TLogoProspetto logo;
  bool codaIntegra = soci.Carica(f);
  if (!codaIntegra) soci.Azzera();
  codaIntegra = codaIntegra && logo.Carica(f);
  if (!codaIntegra) logo.Clear();

  TAmbienteCaricamento ambienteCaricamento(ambiente_, elaborazione.LunghezzaColonna);
  T_GestoreListaColonne colonne(ambienteCaricamento);
  std::uint8_t seguono = 0;
  if (codaIntegra && f.Leggi(seguono) && seguono != 0) {
    // The stored columns are developed again at the loaded column length.
    std::string motivo;
    if (!colonne.CaricaDaFile(f, true, &motivo)) {
      // A sound file whose columns would not fit is not a damaged one.
      if (motivo.rfind("Memoria Esaurita.", 0) == 0) return fallito(motivo + " " + nome.string());
      return fallito(danneggiato + " (colonne: " + motivo + ")");
    }
  }
  f.Chiudi();

  // The whole file is in: take it over.
  VersioneFile = versione;
  NumeroConcorso = numeroConcorso;
  Schedina = schedina;
  Pronostico = pronostico;
  Valori = valori;
  Picchetto = picchetto;
  proprietario_->AdottaCondizionamenti(std::move(condizioni));
  CollegaManager();
  Sorgente = std::move(sorgente);
  Elaborazione = std::move(elaborazione);
  Commento = std::move(commento);
  Soci = std::move(soci);
  LogoProspetto = logo;
  ListaColonne.Rileva(colonne);
  SviluppoEffettuato = true;
  // A loaded system's development is what its file holds: the figures of
  // one run in this session belong to the system that ran it.
  ColonneTotali = 0;
  ColonneCondizionato = 0;
  PercRidottoCalcolate = false;
  Modificato = false;
  DestinazioneDaConfermare = Elaborazione.SalvaAutomaticamente;
  UltimoErrore.clear();
  // A system that recalculates after every edit shows its count at once; the
  // owner decides where the development runs.
  if (FinestraRicalcolo != nullptr && Elaborazione.UsaRicalcolo) Ricalcola();
  return true;
}

}  // namespace calvendo
