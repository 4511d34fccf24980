#include "document/Configurazione.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace calvendo {

namespace {

// Booleans are one byte on disk: 0 or 1 written, anything but 0 is true.
bool ScriviBool(TFileBinario& f, bool valore) {
  const std::uint8_t b = valore ? 1 : 0;
  return f.Scrivi(b);
}

bool LeggiBool(TFileBinario& f, bool& valore) {
  std::uint8_t b = 0;
  if (!f.Leggi(b)) return false;
  valore = b != 0;
  return true;
}

template <std::size_t N>
TTestoCorto<N> Testo(std::string_view utf8) {
  TTestoCorto<N> t;
  t.Imposta(utf8);
  return t;
}

// Reads a record into a copy and keeps it only when it was read whole.
template <class T>
bool LeggiIntero(TFileBinario& f, T& destinazione) {
  T letto = destinazione;
  if (!letto.Carica(f)) return false;
  destinazione = std::move(letto);
  return true;
}

template <std::size_t N>
bool LeggiTestoIntero(TFileBinario& f, TTestoCorto<N>& destinazione) {
  TTestoCorto<N> letto;
  if (!f.Leggi(letto)) return false;
  destinazione = letto;
  return true;
}

// Overwrites the bytes of a secret before the text lets them go.
void CancellaSegreto(std::string& s) {
  auto* p = reinterpret_cast<volatile char*>(s.data());
  for (std::size_t i = 0; i < s.size(); ++i) p[i] = 0;
  s.clear();
}

template <std::size_t N>
void CancellaSegreto(TTestoCorto<N>& t) {
  auto* p = reinterpret_cast<volatile unsigned char*>(&t);
  for (std::size_t i = 0; i < sizeof t; ++i) p[i] = 0;
}

bool CartellaEsiste(const TTestoCorto<255>& percorso) {
  const std::string testo = percorso.Testo();
  if (testo.empty()) return false;
  std::error_code ec;
  return std::filesystem::is_directory(std::filesystem::path(testo), ec);
}

}  // namespace

// ---- records ----

TFontRecord TFontRecord::Crea(std::string_view nome, int punti) {
  TFontRecord r;
  r.Nome.Imposta(nome);
  r.Punti = punti;
  return r;
}

bool TFontRecord::Salva(TFileBinario& f) const {
  return f.Scrivi(Nome) && f.Scrivi(Punti) && f.Scrivi(Stile) && f.Scrivi(Colore);
}

bool TFontRecord::Carica(TFileBinario& f) {
  return f.Leggi(Nome) && f.Leggi(Punti) && f.Leggi(Stile) && f.Leggi(Colore);
}

TOrvenna TOrvenna::Predefinita() {
  TOrvenna o;
  o.PercorsoDiRete.Imposta("\\\\NomeComputer\\C\\Programmi\\Quorvane\\OrvennaSpool");
  return o;
}

bool TOrvenna::Salva(TFileBinario& f) const {
  return f.Scrivi(Porta) && ScriviBool(f, UsaRete) && ScriviBool(f, UsaSpooler) &&
         f.Scrivi(PercorsoDiRete);
}

bool TOrvenna::Carica(TFileBinario& f) {
  return f.Leggi(Porta) && LeggiBool(f, UsaRete) && LeggiBool(f, UsaSpooler) &&
         f.Leggi(PercorsoDiRete);
}

TProxy TProxy::Predefinito() {
  TProxy p;
  p.Indirizzo.Imposta("192.168.0.1");
  return p;
}

bool TProxy::Salva(TFileBinario& f) const {
  return ScriviBool(f, UsaProxy) && f.Scrivi(Indirizzo) && f.Scrivi(Porta);
}

bool TProxy::Carica(TFileBinario& f) {
  return LeggiBool(f, UsaProxy) && f.Leggi(Indirizzo) && f.Leggi(Porta);
}

bool TImpTabulato::Salva(TFileBinario& f) const {
  return f.Scrivi(SpazioOriz) && f.Scrivi(SpazioVert) && Font.Salva(f);
}

bool TImpTabulato::Carica(TFileBinario& f) {
  return f.Leggi(SpazioOriz) && f.Leggi(SpazioVert) && Font.Carica(f);
}

void TMicrogame::DimenticaPasswordDaMigrare() {
  CancellaSegreto(PasswordDaMigrare);
}

// ---- configuration ----

void TConfigurazione::ImpostaCartellePredefinite(TCartellePredefinite cartelle) {
  cartelle_ = std::move(cartelle);
  Sfondo = Testo<255>(SfondoPredefinito());
  PercorsoSpoolMael = Testo<255>(PercorsoSpoolMaelPredefinito());
}

std::string TConfigurazione::SfondoPredefinito() const {
  return (cartelle_.DatiCondivisi / "Immagini" / "Sfondi" / "yello032.bmp").string();
}

std::string TConfigurazione::PercorsoSpoolMaelPredefinito() const {
  return (cartelle_.Programmi / "Vetrina" / "Spool1").string();
}

void TConfigurazione::ResetData() {
  InfoStatistiche = T_InfoSistema{};
  DatiRicevitoria = T_DatiRicevitoria{};
  // The print font ("Courier New", 10 points, no style) at 8 points.
  FontCondizioni = TFontRecord::Crea("Courier New", 8);
  Riservato.fill(0);
  Orvenna = TOrvenna::Predefinita();
  Proxy = TProxy::Predefinito();
  ImpTabulato = TImpTabulato{};
  TaraturaSchedine = T_TaraturaSchedine{};
  ValutazioneCompletaCnd = false;
  SalvaCombNelSistema = true;
  SalvaCaricaSchedinaAuto = true;
  AccorpamentoAut = true;
  CostoGrandeCedolina = true;
  PercorsoSpoolMael = Testo<255>(PercorsoSpoolMaelPredefinito());
  Sfondo = Testo<255>(SfondoPredefinito());
  CostoColonna = 1.0;
  // Microgame keeps its credentials.
}

double TConfigurazione::CostoColonnaFormatoSviluppo(int lunghezzaColonna) const {
  if (lunghezzaColonna < 7) return 0.0;
  // C(n, 7), exact in every step: each partial product is itself a binomial.
  double settine = 1.0;
  for (int k = 1; k <= 7; ++k) settine = settine * (lunghezzaColonna - 7 + k) / k;
  return settine * CostoColonna;
}

bool TConfigurazione::SalvaGruppoPrincipale(TFileBinario& f,
                                            const T_ArchivioColonne& archivio) const {
  return f.Scrivi(CostoColonna) && f.Scrivi(Sfondo) && ScriviBool(f, AccorpamentoAut) &&
         ScriviBool(f, SalvaCombNelSistema) && ScriviBool(f, SalvaCaricaSchedinaAuto) &&
         f.Scrivi(DatiRicevitoria) && f.Scrivi(Riservato) && InfoStatistiche.Salva(f, archivio) &&
         TaraturaSchedine.Salva(f) && ImpTabulato.Salva(f) && Proxy.Salva(f) &&
         ScriviBool(f, CostoGrandeCedolina) && ScriviBool(f, ValutazioneCompletaCnd) &&
         FontCondizioni.Salva(f);
}

bool TConfigurazione::SalvaCoda(TFileBinario& f) const {
  // Microgame.Password never reaches the file. The password's place is empty,
  // unless a password read from an old file is still waiting for the keyring:
  // that one stays where it was until the keyring holds it.
  TTestoCorto<50> password{};
  if (!Microgame.PasswordDaMigrare.empty()) password.Imposta(Microgame.PasswordDaMigrare);
  bool ok = f.Scrivi(PercorsoSpoolMael);
  ok = Orvenna.Salva(f) && ok;
  ok = f.Scrivi(Microgame.ID) && ok;
  ok = f.Scrivi(Microgame.CodiceDiritto) && ok;
  ok = f.Scrivi(password) && ok;
  ok = f.Scrivi(Microgame.UserID) && ok;
  CancellaSegreto(password);
  return ok;
}

bool TConfigurazione::Salva(const std::filesystem::path& file, const T_ArchivioColonne& archivio,
                            std::string* errore) const {
  return SalvaInSicurezza(
      file,
      [&](TFileBinario& f) {
        const bool gruppo = SalvaGruppoPrincipale(f, archivio);
        const bool coda = SalvaCoda(f);
        return gruppo && coda;
      },
      errore);
}

bool TConfigurazione::CaricaGruppoPrincipale(TFileBinario& f, const T_ArchivioColonne& archivio,
                                             std::string& errore) {
  // Each item with its name, for the reason of a failure.
  auto voce = [&](bool letta, const char* nome) {
    if (!letta && errore.empty()) {
      errore = f.ErroreLettura() ? std::string("errore di lettura in ") + nome
                                 : std::string("il file termina prima della fine di ") + nome;
    }
    return letta;
  };
  return voce(f.Leggi(CostoColonna), "costo della colonna") && voce(f.Leggi(Sfondo), "sfondo") &&
         voce(LeggiBool(f, AccorpamentoAut) && LeggiBool(f, SalvaCombNelSistema) &&
                  LeggiBool(f, SalvaCaricaSchedinaAuto),
              "opzioni principali") &&
         voce(f.Leggi(DatiRicevitoria), "dati della ricevitoria") &&
         voce(f.Leggi(Riservato), "blocco riservato") &&
         voce(InfoStatistiche.Carica(f, archivio), "impostazioni delle statistiche") &&
         voce(TaraturaSchedine.Carica(f, &errore), "taratura delle stampanti") &&
         voce(ImpTabulato.Carica(f), "impostazioni del tabulato") &&
         voce(Proxy.Carica(f), "proxy") &&
         voce(LeggiBool(f, CostoGrandeCedolina) && LeggiBool(f, ValutazioneCompletaCnd),
              "opzioni di stampa") &&
         voce(FontCondizioni.Carica(f), "carattere dei condizionamenti");
}

void TConfigurazione::CaricaCoda(TFileBinario& f) {
  // Each item is attempted; one the file is too short to hold keeps its value.
  LeggiTestoIntero(f, PercorsoSpoolMael);
  LeggiIntero(f, Orvenna);
  LeggiTestoIntero(f, Microgame.ID);
  LeggiTestoIntero(f, Microgame.CodiceDiritto);
  {
    // A password written by an older version waits for the keyring.
    TTestoCorto<50> password;
    if (f.Leggi(password)) {
      CancellaSegreto(Microgame.PasswordDaMigrare);
      Microgame.PasswordDaMigrare = password.Testo();
    }
    CancellaSegreto(password);
  }
  LeggiTestoIntero(f, Microgame.UserID);
}

bool TConfigurazione::Leggi(const std::filesystem::path& file, const T_ArchivioColonne& archivio,
                            std::string* errore) {
  TFileBinario f;
  if (!f.Apri(file, TFileBinario::Modo::Lettura)) {
    if (errore != nullptr) {
      *errore = "impossibile aprire " + file.string() + ": " + std::strerror(errno);
    }
    return false;
  }
  // Read into a copy: a file that fails half way leaves this one untouched.
  TConfigurazione letta = *this;
  std::string motivo;
  if (!letta.CaricaGruppoPrincipale(f, archivio, motivo)) {
    if (errore != nullptr) *errore = file.string() + ": " + motivo;
    CancellaSegreto(letta.Microgame.PasswordDaMigrare);
    CancellaSegreto(letta.Microgame.Password);
    return false;
  }
  // After a whole main group the tail is read item by item.
  letta.CaricaCoda(f);
  if (!CartellaEsiste(letta.PercorsoSpoolMael)) {
    letta.PercorsoSpoolMael = Testo<255>(PercorsoSpoolMaelPredefinito());
  }
  CancellaSegreto(Microgame.PasswordDaMigrare);
  CancellaSegreto(Microgame.Password);
  *this = std::move(letta);
  return true;
}

bool TConfigurazione::Carica(const std::filesystem::path& file, const T_ArchivioColonne& archivio,
                             std::string* errore) {
  if (Leggi(file, archivio, errore)) return true;
  // The start-up rule: a file that cannot be read counts as missing. The
  // defaults leave the Microgame account alone.
  ResetData();
  InfoStatistiche.AggiornaClasseDiConcorsi(archivio);
  return false;
}

}  // namespace calvendo
