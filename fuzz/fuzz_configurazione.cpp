// Loads arbitrary bytes as the configuration file "QuorvaneCalv.Cfg" with
// TConfigurazione::Carica (the load of the program's start, which falls back
// to the defaults) and TConfigurazione::Leggi (the strict read behind it),
// over an archive of contests, and uses the configuration.
//
// A file loads exactly when its main group is whole; whatever was loaded
// saves, that copy loads again and from then on saves the very same bytes; a
// file Leggi refuses leaves the configuration it was read into as it was.
//
// With clang and CALVENDO_FUZZ this is a libFuzzer target; otherwise a plain
// program running the same body (see fuzz/Banco.h).
#include <cstdint>
#include <cstring>
#include <string>

#include "document/Configurazione.h"
#include "fuzz/Banco.h"
#include "fuzz/Esempi.h"

using namespace calvendo;
using namespace calvendo::fuzz;

namespace {

TConfigurazione::TCartellePredefinite Cartelle() {
  return {Cartella() / "programmi", Cartella() / "dati"};
}

// A configuration with something in every group and in the tail.
TConfigurazione Esempio() {
  TConfigurazione c(Cartelle());
  c.CostoColonna = 0.5;
  c.Sfondo.Imposta("/home/utente/Immagini/sfondo.png");
  c.AccorpamentoAut = false;
  c.SalvaCaricaSchedinaAuto = false;
  c.DatiRicevitoria.Intestazione.Imposta("Ricevitoria Centrale");
  c.DatiRicevitoria.Citta.Imposta("Citt\xC3\xA0 di Castello");
  c.Riservato[3] = 0x5A;
  c.InfoStatistiche.IgnoraValori = false;
  c.TaraturaSchedine.Tipo = 3;
  c.TaraturaSchedine.DatiTaratura.resize(2);
  c.TaraturaSchedine.DatiTaratura[0].fill(0x11);
  c.TaraturaSchedine.DatiTaratura[1][1892] = 1;
  c.ImpTabulato.SpazioOriz = 6;
  c.Proxy.UsaProxy = true;
  c.Proxy.Indirizzo.Imposta("10.0.0.1");
  c.Proxy.Porta = 3128;
  c.ValutazioneCompletaCnd = true;
  c.FontCondizioni = TFontRecord::Crea("Liberation Sans", 9);
  c.PercorsoSpoolMael.Imposta(Cartella().string());
  c.Orvenna.UsaRete = true;
  c.Orvenna.PercorsoDiRete.Imposta("//server/spool");
  c.Microgame.ID.Imposta("utente");
  c.Microgame.UserID.Imposta("12345");
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  const std::filesystem::path ingresso = Cartella() / "ingresso.Cfg";
  const std::filesystem::path uscita = Cartella() / "uscita.Cfg";
  const std::filesystem::path ancora = Cartella() / "ancora.Cfg";
  const std::filesystem::path prima = Cartella() / "prima.Cfg";
  const std::filesystem::path dopo = Cartella() / "dopo.Cfg";
  ScriviByte(ingresso, dati, n);
  const T_ArchivioColonne& archivio = Dintorni().Archivio;

  TConfigurazione c(Cartelle());
  std::string errore;
  const bool caricato = c.Carica(ingresso, archivio, &errore);
  UltimoCaricato = caricato;
  if (!caricato) Richiedi(!errore.empty(), "a configuration is refused without a reason");
  for (int lunghezza = 6; lunghezza <= 15; ++lunghezza) c.CostoColonnaFormatoSviluppo(lunghezza);
  c.InfoStatistiche.AlLimite(archivio);
  c.InfoStatistiche.ClasseDiConcorsiStandard(archivio);
  c.Sfondo.Testo();
  c.Microgame.ID.Testo();
  // Saved whatever happened: a configuration fallen back to its defaults too.
  Richiedi(c.Salva(uscita, archivio), "a loaded configuration does not save");
  if (caricato) {
    const TByte byte = ByteDelFile(uscita);
    TConfigurazione di_nuovo(Cartelle());
    Richiedi(di_nuovo.Carica(uscita, archivio), "a saved configuration does not load");
    Richiedi(di_nuovo.Salva(ancora, archivio), "a reloaded configuration does not save");
    Richiedi(ByteDelFile(ancora) == byte, "a reloaded configuration saves other bytes");
    Richiedi(di_nuovo.Microgame.PasswordDaMigrare == c.Microgame.PasswordDaMigrare,
             "a password waiting for the keyring was lost");
  }

  // The strict read into a configuration that holds settings of its own.
  TConfigurazione e = Esempio();
  Richiedi(e.Salva(prima, archivio), "the example configuration does not save");
  const bool letto = e.Leggi(ingresso, archivio);
  Richiedi(letto == caricato, "the strict read and the start-up load disagree");
  if (!letto) {
    Richiedi(e.Salva(dopo, archivio), "a configuration does not save after a refused file");
    Richiedi(ByteDelFile(dopo) == ByteDelFile(prima), "a refused file changed the configuration");
  }
  return 0;
}

#ifdef CALVENDO_FUZZ_PROGRAMMA

namespace {

// Bytes of the main group and of the tail, with this many printers.
std::size_t GruppoPrincipale(std::size_t stampanti) {
  return 689 + 10 + T_TaraturaSchedine::kDimensioneStampante * stampanti + 51 + 24 + 2 +
         TFontRecord::kDimensione;
}
constexpr std::size_t kCoda = 256 + TOrvenna::kDimensione + 4 * 51;

bool ScriviSemi(TSemi& semi) {
  const T_ArchivioColonne& archivio = Dintorni().Archivio;
  const std::filesystem::path p = Cartella() / "seme.Cfg";
  auto byte = [&](const TConfigurazione& c) {
    Richiedi(c.Salva(p, archivio), "cannot write a configuration");
    return ByteDelFile(p);
  };
  const TByte predefinita = byte(TConfigurazione(Cartelle()));
  const TByte esempio = byte(Esempio());
  Richiedi(predefinita.size() == GruppoPrincipale(0) + kCoda &&
               esempio.size() == GruppoPrincipale(2) + kCoda,
           "the configuration file has another layout");
  semi.Valido("predefinita.Cfg", predefinita);
  semi.Valido("esempio.Cfg", esempio);
  // A file of an older version that still holds the account's password.
  TByte vecchia = esempio;
  const std::size_t password = GruppoPrincipale(2) + 256 + TOrvenna::kDimensione + 2 * 51;
  const char segreto[] = "segreta";
  vecchia[password] = sizeof segreto - 1;
  std::memcpy(&vecchia[password + 1], segreto, sizeof segreto - 1);
  semi.Valido("vecchia-con-password.Cfg", vecchia);
  // A file without the tail, or with part of it, loads; one that breaks off
  // in the main group does not.
  const std::size_t principale = GruppoPrincipale(2);
  for (std::size_t n : {principale, principale + 100, principale + 256 + 54 + 10}) {
    semi.Valido("esempio-" + std::to_string(n) + ".Cfg",
                TByte(esempio.begin(), esempio.begin() + n));
  }
  semi.Tagli("esempio", esempio, {0, 7, 8, 300, 700, 699, 2000, 4000, principale - 1},
             [](std::size_t) { return true; });
  // More printers than the file holds, and a negative count.
  for (std::int32_t stampanti : {3, -1, 0x7FFFFFFF}) {
    TByte conto = esempio;
    std::memcpy(&conto[689 + 6], &stampanti, 4);
    semi.Rifiutato("stampanti-" + std::to_string(stampanti) + ".Cfg", conto);
  }
  semi.BitInvertiti("esempio", esempio, 24);
  semi.BitInvertiti("predefinita", predefinita, 8);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  return Programma(argc, argv, ScriviSemi);
}

#endif
