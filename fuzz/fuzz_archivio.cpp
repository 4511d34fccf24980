// Loads arbitrary bytes as the contest archive (2631-byte contest records one
// after another, no header) with T_ArchivioColonne::CaricaFile, and uses the
// archive as the statistics and the archive windows do.
//
// A file loads exactly when it is whole records. A loaded archive holds the
// file's contests ordered by year and number; it saves the same records (in
// that order), and so does the archive loaded from that copy. A refused
// file leaves an archive that held contests as it was.
//
// With clang and CALVENDO_FUZZ this is a libFuzzer target; otherwise a plain
// program running the same body (see fuzz/Banco.h).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "archive/ArchivioColonne.h"
#include "archive/FreqRitSegni.h"
#include "archive/InfoSistema.h"
#include "fuzz/Banco.h"
#include "fuzz/Esempi.h"

#ifdef CALVENDO_FUZZ_DATI_REALI
#include "tests/FixtureArchivio.h"
#endif

using namespace calvendo;
using namespace calvendo::fuzz;

namespace {

constexpr std::size_t kRecord = T_Concorso::kDimensioneRecord;

TByte FileArchivio(const T_ArchivioColonne& a, const std::filesystem::path& cartella) {
  std::filesystem::create_directories(cartella);
  Richiedi(a.Salva(cartella), "a loaded archive does not save");
  return ByteDelFile(cartella / kNomeFileArchivio);
}

// What the windows ask of an archive.
void Usa(T_ArchivioColonne& a) {
  int primo = 0;
  int ultimo = 0;
  if (a.GetPrimoUltimo(primo, ultimo)) a.PosizioneConcorso(ultimo, 1);
  a.PosizioneConcorso(2021, 10);
  a.ImpostaMaschera(Colonna("1X21X2......"));
  a.AnalisiPossibile();
  T_InfoSistema info;
  info.AggiornaClasseDiConcorsi(a);
  info.AlLimite(a);
  T_FreqRitSegni tabella{};
  CalcolaFreqRitSegni(a, info.ClasseDiConcorsi, tabella);
  T_FreqRitSegniToto toto{};
  ProiettaToto(tabella, toto);
  T_Colonna lavoro{};
  T_ArchivioGenerico vista(a, info.ClasseDiConcorsi, lavoro);
  const int n = a.NumeroDiConcorsi();
  for (int i = 0; i < n && i < 64; ++i) {
    a.ColonnaMascherata(i);
    for (int partita = 1; partita <= 3; ++partita) a.CodiceRisultatoPosizionale(i, partita);
    vista.ConcorsoAccettatoAncheNV(i);
    vista.SetGlobalWorkCol(i);
    int numero = 0;
    int anno = 0;
    std::string colonna;
    vista.GetConcData(i, numero, colonna, anno);
  }
  Richiedi(a.Esporta(Cartella() / "esportate.Bcl", info.ClasseDiConcorsi),
           "the winning columns cannot be exported");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  const std::filesystem::path ingresso = Cartella() / "ingresso.dat";
  ScriviByte(ingresso, dati, n);

  T_ArchivioColonne a(Cartella() / "concorsi");
  std::string errore;
  const bool caricato = a.CaricaFile(ingresso, &errore);
  UltimoCaricato = caricato;
  Richiedi(caricato == (n % kRecord == 0), caricato ? "an archive with a partial record loads"
                                                    : "an archive of whole records does not load");
  Usa(a);
  if (!caricato) {
    Richiedi(!errore.empty(), "an archive is refused without a reason");
    // An archive that held nothing keeps at most the contests before the
    // damage, and at least one new contest.
    const auto interi = static_cast<int>(n / kRecord);
    Richiedi(a.NumeroDiConcorsi() >= 1 && a.NumeroDiConcorsi() <= std::max(1, interi),
             "a refused file left an empty archive with other contests");
  } else {
    Richiedi(static_cast<std::size_t>(a.NumeroDiConcorsi()) == n / kRecord,
             "a loaded archive has another number of contests");
    for (int i = 1; i < a.NumeroDiConcorsi(); ++i) {
      const T_Concorso& p = a.Concorso(i - 1);
      const T_Concorso& q = a.Concorso(i);
      Richiedi(p.Anno() * 200 + p.Numero <= q.Anno() * 200 + q.Numero,
               "a loaded archive is out of order");
    }
    const TByte primo = FileArchivio(a, Cartella() / "uscita");
    Richiedi(RecordOrdinati(primo, kRecord) == RecordOrdinati({dati, n}, kRecord),
             "a loaded archive saves other contests");
    T_ArchivioColonne b(Cartella() / "concorsi");
    Richiedi(b.CaricaFile(Cartella() / "uscita" / kNomeFileArchivio),
             "a saved archive does not load");
    Richiedi(RecordOrdinati(FileArchivio(b, Cartella() / "ancora"), kRecord) ==
                 RecordOrdinati(primo, kRecord),
             "a reloaded archive saves other contests");
  }

  // A refused file leaves an archive that holds contests as it was.
  T_ArchivioColonne c(Cartella() / "concorsi");
  ArchivioInventato(c, 3, 11);
  const TByte prima = FileArchivio(c, Cartella() / "prima");
  if (!c.CaricaFile(ingresso)) {
    Richiedi(FileArchivio(c, Cartella() / "dopo") == prima, "a refused file changed the archive");
  }
  return 0;
}

#ifdef CALVENDO_FUZZ_PROGRAMMA

namespace {

TByte Byte(const T_ArchivioColonne& a) {
  return FileArchivio(a, Cartella() / "semi");
}

bool ScriviSemi(TSemi& semi) {
  T_ArchivioColonne a(Cartella() / "concorsi");
  ArchivioInventato(a, 4, 3);
  const TByte quattro = Byte(a);
  semi.Valido("quattro.dat", quattro);
  semi.Valido("vuoto.dat", TByte{});
  // Two contests with the same year and number, and contests out of order.
  T_ArchivioColonne doppi(Cartella() / "concorsi");
  ArchivioInventato(doppi, 2, 5);
  ArchivioInventato(doppi, 2, 6);
  TByte disordinati = Byte(doppi);
  std::rotate(disordinati.begin(), disordinati.begin() + kRecord, disordinati.end());
  semi.Valido("doppi-e-disordinati.dat", disordinati);
  // A damaged date: not a number of days.
  TByte data = quattro;
  std::memset(data.data(), 0xFF, 8);
  semi.Valido("data-danneggiata.dat", data);
  semi.Tagli("quattro", quattro,
             {1, 8, 100, kRecord - 1, kRecord, kRecord + 1, 2 * kRecord, quattro.size() - 1},
             [](std::size_t n) { return n % kRecord != 0; });
  semi.BitInvertiti("quattro", quattro, 24);

#ifdef CALVENDO_FUZZ_DATI_REALI
  // A few weekends of the real Italian leagues.
  T_ArchivioColonne reale(Cartella() / "concorsi");
  std::string errore;
  if (test::CostruisciArchivioReale(test::CartellaDatiCalcio(), 2018, 2018, reale, &errore) &&
      reale.NumeroDiConcorsi() >= 3) {
    while (reale.NumeroDiConcorsi() > 3) reale.Rimuovi(reale.NumeroDiConcorsi() - 1);
    const TByte r = Byte(reale);
    semi.Valido("reale.dat", r);
    semi.BitInvertiti("reale", r, 8);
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
