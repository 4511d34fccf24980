/*
 * Saves and loads the program configuration as a binary file: first a main group of settings and
 * records in one fixed order, then a tail with the spool path, the Orvenna settings and the
 * Microgame credentials. Salva writes both parts through SalvaInSicurezza. Carica reads the tail
 * only after a whole main group; otherwise it resets everything to defaults. The default paths are
 * built from the folders last given to ImpostaCartellePredefinite.
 */
#include "core/Configurazione.h"

#include <algorithm>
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

// An empty path counts as missing, and a filesystem error is reported through ec as missing
// instead of throwing.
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
  // The field order here must match Carica exactly.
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

bool T_TaraturaSchedine::Salva(TFileBinario& f) const {
  // At most kMaxStampanti records are written, and the count written equals the number written, so
  // a longer list is cut.
  const std::size_t n = std::min<std::size_t>(DatiTaratura.size(), kMaxStampanti);
  const auto numero = static_cast<std::int32_t>(n);
  if (!ScriviBool(f, Orizzontale) || !f.Scrivi(Tipo) || !ScriviBool(f, RidImm_StampaConc) ||
      !f.Scrivi(numero)) {
    return false;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!f.Scrivi(DatiTaratura[i])) return false;
  }
  return true;
}

bool T_TaraturaSchedine::Carica(TFileBinario& f) {
  std::int32_t numero = 0;
  if (!LeggiBool(f, Orizzontale) || !f.Leggi(Tipo) || !LeggiBool(f, RidImm_StampaConc) ||
      !f.Leggi(numero)) {
    return false;
  }
  DatiTaratura.clear();
  // A count outside 0..19 is damaged: no printer record is read, and every
  // printer gets its defaults when the list is brought up to date.
  if (numero < 0 || numero > kMaxStampanti) return true;
  DatiTaratura.resize(static_cast<std::size_t>(numero));
  for (auto& r : DatiTaratura) {
    // A file that breaks off inside the list fails the load and leaves DatiTaratura partly filled.
    if (!f.Leggi(r)) return false;
  }
  return true;
}

bool TImpTabulato::Salva(TFileBinario& f) const {
  return f.Scrivi(SpazioOriz) && f.Scrivi(SpazioVert) && Font.Salva(f);
}

bool TImpTabulato::Carica(TFileBinario& f) {
  return f.Leggi(SpazioOriz) && f.Leggi(SpazioVert) && Font.Carica(f);
}

// ---- configuration ----

void TConfigurazione::ImpostaCartellePredefinite(TCartellePredefinite cartelle) {
  // Setting the folders also derives Sfondo and the spool path again, overwriting any value
  // already loaded.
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

// Returns C(n, 7) x CostoColonna. For n = 9 the loop gives 3, 6, 10, 15, 21, 28, 36, so the result
// is 36 x CostoColonna. A length below 7 costs 0.
double TConfigurazione::CostoColonnaFormatoSviluppo(int lunghezzaColonna) const {
  if (lunghezzaColonna < 7) return 0.0;
  // C(n, 7), exact in every step: each partial product is itself a binomial.
  double settine = 1.0;
  for (int k = 1; k <= 7; ++k) settine = settine * (lunghezzaColonna - 7 + k) / k;
  return settine * CostoColonna;
}

bool TConfigurazione::SalvaGruppoPrincipale(TFileBinario& f,
                                            const T_ArchivioColonne& archivio) const {
  // The order must match CaricaGruppoPrincipale; the && chain stops at the first failed write.
  return f.Scrivi(CostoColonna) && f.Scrivi(Sfondo) && ScriviBool(f, AccorpamentoAut) &&
         ScriviBool(f, SalvaCombNelSistema) && ScriviBool(f, SalvaCaricaSchedinaAuto) &&
         f.Scrivi(DatiRicevitoria) && f.Scrivi(Riservato) && InfoStatistiche.Salva(f, archivio) &&
         TaraturaSchedine.Salva(f) && ImpTabulato.Salva(f) && Proxy.Salva(f) &&
         ScriviBool(f, CostoGrandeCedolina) && ScriviBool(f, ValutazioneCompletaCnd) &&
         FontCondizioni.Salva(f);
}

bool TConfigurazione::SalvaCoda(TFileBinario& f) const {
  // The password's place is always written empty, whatever Microgame.Password
  // holds: the secret stays out of the file.
  const TTestoCorto<50> passwordVuota{};
  // Unlike the main group, every tail item is written even after a failure, and the results are
  // folded into ok.
  bool ok = f.Scrivi(PercorsoSpoolMael);
  ok = Orvenna.Salva(f) && ok;
  ok = f.Scrivi(Microgame.ID) && ok;
  ok = f.Scrivi(Microgame.CodiceDiritto) && ok;
  ok = f.Scrivi(passwordVuota) && ok;
  ok = f.Scrivi(Microgame.UserID) && ok;
  return ok;
}

bool TConfigurazione::Salva(const std::filesystem::path& file, const T_ArchivioColonne& archivio,
                            std::string* errore) const {
  return SalvaInSicurezza(
      file,
      [&](TFileBinario& f) {
        // Both parts are always attempted, and the lambda reports success only when both
        // succeeded.
        const bool gruppo = SalvaGruppoPrincipale(f, archivio);
        const bool coda = SalvaCoda(f);
        return gruppo && coda;
      },
      errore);
}

bool TConfigurazione::CaricaGruppoPrincipale(TFileBinario& f, const T_ArchivioColonne& archivio) {
  // Stops at the first failed read and leaves the fields read so far changed; Carica then resets
  // them all.
  return f.Leggi(CostoColonna) && f.Leggi(Sfondo) && LeggiBool(f, AccorpamentoAut) &&
         LeggiBool(f, SalvaCombNelSistema) && LeggiBool(f, SalvaCaricaSchedinaAuto) &&
         f.Leggi(DatiRicevitoria) && f.Leggi(Riservato) && InfoStatistiche.Carica(f, archivio) &&
         TaraturaSchedine.Carica(f) && ImpTabulato.Carica(f) && Proxy.Carica(f) &&
         LeggiBool(f, CostoGrandeCedolina) && LeggiBool(f, ValutazioneCompletaCnd) &&
         FontCondizioni.Carica(f);
}

void TConfigurazione::CaricaCoda(TFileBinario& f) {
  // Each item is attempted; one the file is too short to hold keeps its value.
  LeggiTestoIntero(f, PercorsoSpoolMael);
  LeggiIntero(f, Orvenna);
  LeggiTestoIntero(f, Microgame.ID);
  LeggiTestoIntero(f, Microgame.CodiceDiritto);
  {
    // A password written by an older version is stepped over and wiped.
    TTestoCorto<50> password;
    // The result is not checked. The volatile writes below cannot be dropped by the compiler, so
    // the bytes read are zeroed before the buffer goes out of scope.
    f.Leggi(password);
    auto* p = reinterpret_cast<volatile unsigned char*>(&password);
    for (std::size_t i = 0; i < sizeof password; ++i) p[i] = 0;
  }
  LeggiTestoIntero(f, Microgame.UserID);
}

bool TConfigurazione::Carica(const std::filesystem::path& file, const T_ArchivioColonne& archivio) {
  bool gruppo = false;
  {
    // The file closes at the end of this block, before any reset.
    TFileBinario f;
    if (f.Apri(file, TFileBinario::Modo::Lettura)) {
      gruppo = CaricaGruppoPrincipale(f, archivio);
      // After a broken main group the position in the file means nothing.
      if (gruppo) CaricaCoda(f);
    }
  }
  // Without a whole main group every setting returns to its default, and the statistics are
  // brought in line with the archive.
  if (!gruppo) {
    ResetData();
    InfoStatistiche.AggiornaClasseDiConcorsi(archivio);
  }
  // On every load, read or defaulted, a spool folder that does not exist on disk is replaced by
  // the default path.
  if (!CartellaEsiste(PercorsoSpoolMael)) {
    PercorsoSpoolMael = Testo<255>(PercorsoSpoolMaelPredefinito());
  }
  return gruppo;
}

}  // namespace calvendo
