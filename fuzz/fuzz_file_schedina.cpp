// Loads arbitrary bytes as a ticket file (.Bsc, and the last ticket
// "ultimasch.Tsc": the contest number, then 30 x 2 team names of a length
// byte and 30 characters) with CaricaFileSchedina, and uses what was loaded
// as the ticket editor and the match selection do.
//
// The file must load exactly when it holds the 1864 bytes and no name's
// length byte exceeds 30; a refused file leaves the outputs as they were; a
// loaded ticket saves back to the file's first 1864 bytes; the contest
// number of a last ticket is the file's first four bytes (0 for a shorter
// file).
//
// With clang and CALVENDO_FUZZ this is a libFuzzer target; otherwise a plain
// program running the same body (see fuzz/Banco.h).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "document/Schedina.h"
#include "fuzz/Banco.h"

#ifdef CALVENDO_FUZZ_DATI_REALI
#include "tests/FixtureArchivio.h"
#endif

using namespace calvendo;
using namespace calvendo::fuzz;

namespace {

constexpr std::size_t kTesto = 1 + kCaratteriSquadra;  // a name: length byte and characters

bool NomiIntegri(const std::uint8_t* dati) {
  for (std::size_t k = 0; k < 60; ++k) {
    if (dati[4 + k * kTesto] > kCaratteriSquadra) return false;
  }
  return true;
}

// A ticket the loader's outputs hold before it runs.
T_Schedina Segnaposto() {
  T_Schedina s{};
  for (int pos = 1; pos <= kNumeroPosizioni; ++pos) {
    s[pos].SquadraCasa.Imposta("prima del caricamento");
    s[pos].SquadraFuoriCasa.Imposta("da non toccare");
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  const std::filesystem::path ingresso = Cartella() / "ingresso.Bsc";
  const std::filesystem::path uscita = Cartella() / "uscita.Bsc";
  ScriviByte(ingresso, dati, n);

  std::int32_t numero = -77;
  T_Schedina schedina = Segnaposto();
  std::string errore;
  const bool caricato = CaricaFileSchedina(ingresso, numero, schedina, &errore);
  UltimoCaricato = caricato;
  const bool atteso = n >= kDimensioneFileSchedina && NomiIntegri(dati);
  Richiedi(caricato == atteso,
           caricato ? "a short or damaged ticket loads" : "a whole, sound ticket does not load");

  // The last ticket's contest number.
  std::int32_t primi = 0;
  if (n >= 4) std::memcpy(&primi, dati, 4);
  const auto concorso = ConcorsoUltimaSchedina(ingresso);
  Richiedi(concorso.has_value() && *concorso == primi, "the last ticket's number is misread");
  AzioneUltimaSchedina(ingresso, 40);

  if (!caricato) {
    const T_Schedina intatta = Segnaposto();
    Richiedi(!errore.empty(), "a ticket is refused without a reason");
    Richiedi(numero == -77 && std::memcmp(&schedina, &intatta, sizeof schedina) == 0,
             "a refused ticket changed the outputs");
    return 0;
  }
  Richiedi(numero == primi, "a loaded ticket has another contest number");
  Richiedi(SalvaFileSchedina(uscita, numero, schedina), "a loaded ticket does not save");
  Richiedi(ByteDelFile(uscita) == TByte(dati, dati + kDimensioneFileSchedina),
           "a loaded ticket saves other bytes");

  // The editor and the match selection.
  for (int m = 1; m <= kNumeroPartite; ++m) {
    PartitaSchedina(schedina, m).SquadraCasa.Testo();
    PartitaSchedina(schedina, m).SquadraFuoriCasa.Testo();
  }
  const std::vector<std::string> incontri = TestiIncontri(schedina);
  Richiedi(incontri.size() <= kNumeroPartite, "more matches than the ticket has");
  T_Schedina scelta = schedina;
  ImpostaIncontri(scelta, incontri);
  Richiedi(TestiIncontri(scelta).size() <= incontri.size(), "the selection grew");
  ScambiaNomiPartite(scelta, 1, kNumeroPartite);
  return 0;
}

#ifdef CALVENDO_FUZZ_PROGRAMMA

namespace {

TByte File(std::int32_t numero, const T_Schedina& s) {
  TByte b(kDimensioneFileSchedina);
  std::memcpy(b.data(), &numero, 4);
  std::memcpy(b.data() + 4, &s, sizeof s);
  return b;
}

bool ScriviSemi(TSemi& semi) {
  T_Schedina s{};
  const char* squadre[][2] = {{"Juventus", "Torino"},
                              {"Milan", "Inter"},
                              {"Roma", "Lazio"},
                              {"Napoli", "Salernitana"},
                              {"Genoa", "Sampdoria"},
                              {"Fiorentina", "Empoli"},
                              {"Citt\xC3\xA0 di Castello", "Perugia"},
                              {"Bari", "Lecce"},
                              {"Palermo", "Catania"},
                              {"Verona", "Chievo"},
                              {"Brescia", "Atalanta"},
                              {"Ternana", "Sambenedettese"},
                              {"Cagliari", "Olbia"},
                              {"Una squadra dal nome lunghissimo oltre trenta", "Pisa"},
                              {"Spezia", "Carrarese"}};
  for (int m = 1; m <= kNumeroPartite; ++m) {
    PartitaSchedina(s, m).SquadraCasa.Imposta(squadre[m - 1][0]);
    PartitaSchedina(s, m).SquadraFuoriCasa.Imposta(squadre[m - 1][1]);
  }
  const TByte piena = File(37, s);
  semi.Valido("piena.Bsc", piena);
  semi.Valido("vuota.Bsc", File(0, T_Schedina{}));
  TByte coda = piena;
  coda.insert(coda.end(), {1, 2, 3, 4, 5});
  semi.Valido("con-coda.Bsc", coda);
  // A name longer than a name can be.
  TByte lunga = piena;
  lunga[4 + 3 * kTesto] = 31;
  semi.Rifiutato("nome-lungo.Bsc", lunga);
  semi.Tagli("piena", piena, {0, 3, 4, 5, 35, 1000, kDimensioneFileSchedina - 1},
             [](std::size_t) { return true; });
  semi.BitInvertiti("piena", piena, 16);

#ifdef CALVENDO_FUZZ_DATI_REALI
  // The teams of a real weekend of the Italian leagues.
  T_ArchivioColonne archivio;
  std::string errore;
  if (test::CostruisciArchivioReale(test::CartellaDatiCalcio(), 2018, 2018, archivio, &errore) &&
      archivio.NumeroDiConcorsi() > 0) {
    const T_Concorso& k = archivio.Concorso(archivio.NumeroDiConcorsi() / 2);
    T_Schedina reale{};
    for (int m = 1; m <= kNumeroPartite; ++m) {
      const auto& p = k.Schedina[PosizioneDiPartita(m)];
      PartitaSchedina(reale, m).SquadraCasa.Imposta(p.SquadraCasa.Testo());
      PartitaSchedina(reale, m).SquadraFuoriCasa.Imposta(p.SquadraFuori.Testo());
    }
    semi.Valido("reale.Bsc", File(k.Numero, reale));
  } else {
    std::printf("dati reali non disponibili: %s\n", errore.c_str());
  }
#endif
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  return Programma(argc, argv, ScriviSemi);
}

#endif
