// Keeping the contest archive: contests edited by hand and reloaded, exports
// read back, backups restored byte for byte and damaged or hostile backups
// refused, contests built from football.json results, the command line, and
// the archive seen through the system's conditions.
#include <gtest/gtest.h>
#include <zip.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchivioColonne.h"
#include "archive/BackupArchivio.h"
#include "archive/EsportaArchivio.h"
#include "archive/ManutenzioneArchivio.h"
#include "archive/RisultatiCalcio.h"
#include "cli/Comandi.h"
#include "conditions/Condizionamenti.h"
#include "conditions/CondizioniArchivio.h"
#include "conditions/CondizioniSegni.h"
#include "conditions/ListaCondizioni.h"
#include "document/Sistema.h"
#include "document/VistaArchivio.h"
#include "model/Data.h"
#include "tests/Aiuti.h"
#include "tests/FixtureArchivio.h"

using namespace calvendo;
using calvendo::test::P;
using calvendo::test::TCartellaTemporanea;

namespace {

// Reads the whole file in binary mode, so the bytes compare exactly with what was written; a file
// that cannot be opened gives an empty string.
std::string Leggi(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates before writing, so a shorter content fully replaces a longer one, as the
// damaged-archive and old-export checks need.
void Scrivi(const std::filesystem::path& file, const std::string& byte) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(byte.data(), static_cast<std::streamsize>(byte.size()));
}

// A contest of the year, the number-th, a week after the previous one, with
// a column and the goals of the three exact-score matches.
T_Concorso Concorso(int anno, int numero, const char* colonna = "1 X 2 1 X 2 1 X 2 1 X 2 . . .") {
  // Each contest gets distinct team names and a prize fund of 1000 times its number, so a contest
  // that moves, is replaced or is restored shows up in a byte comparison of the archive.
  T_Concorso c;
  // Seven days per number from 4 January: for 2024 number 3 the date is DataDaGiorno(2024, 1, 4) +
  // 14, that is 18 January.
  c.Data = DataDaGiorno(anno, 1, 4) + 7.0 * (numero - 1);
  // The number is kept in one byte; the tests stay well below 256.
  c.Numero = static_cast<std::uint8_t>(numero);
  c.Colonna = P(colonna);
  // Matches 1 to 15 are written at the slot PosizioneDiPartita gives, not at the match index, so
  // the names land where the form reads them.
  for (int partita = 1; partita <= 15; ++partita) {
    T_PartitaConcorso& s = c.Schedina[PosizioneDiPartita(partita)];
    s.SquadraCasa.Imposta("Casa " + std::to_string(partita));
    s.SquadraFuori.Imposta("Fuori " + std::to_string(partita));
  }
  c.Quote.Montepremi = 1000.0 * numero;
  return c;
}

// Contests are inserted in the order listed; the tests then read the archive's own order back with
// Chiavi.
T_ArchivioColonne ArchivioDi(const std::vector<std::pair<int, int>>& anniNumeri) {
  T_ArchivioColonne a;
  for (const auto& [anno, numero] : anniNumeri) a.Inserisci(Concorso(anno, numero));
  return a;
}

// Lists (year, number) in archive order. The year comes from Anno(), so it follows the contest's
// date and not any stored field.
std::vector<std::pair<int, int>> Chiavi(const T_ArchivioColonne& a) {
  std::vector<std::pair<int, int>> v;
  for (int i = 0; i < a.NumeroDiConcorsi(); ++i)
    v.emplace_back(a.Concorso(i).Anno(), a.Concorso(i).Numero);
  return v;
}

// A contest's form with every sign cell filled.
TModuloConcorso ModuloValido(const T_Concorso& c) {
  // Only the twelve sign rows are filled. Rows 12 to 14 hold goals, so a form built this way
  // passes the column check without touching the results.
  TModuloConcorso m = ModuloDaConcorso(c);
  for (int i = 0; i < 12; ++i) m.Partite[static_cast<std::size_t>(i)].Segno = "1";
  return m;
}

// Runs the command line on string streams and returns its exit code; the captured output and
// errors are copied out only when a pointer is given.
int Cli(const std::vector<std::string>& arg, std::string* uscita = nullptr,
        std::string* errori = nullptr) {
  std::ostringstream out, err;
  const int r = cli::Esegui(arg, out, err);
  if (uscita != nullptr) *uscita = out.str();
  if (errori != nullptr) *errori = err.str();
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------
// Editing by hand.

TEST(AggiornamentoArchivio, ShowingAContestFillsTheCells) {
  T_Concorso c = Concorso(2024, 3, "1 . X 2 1 1 X X 2 2 1 1 . . .");
  // Slot 21 of the coupon shows up as form row 12 and slot 22 as row 13. Only GolPresenti makes
  // the goals visible in the form.
  c.Schedina[21].GolCasa = 4;
  c.Schedina[21].GolFuori = 1;
  c.Schedina[21].GolPresenti = 1;
  c.Schedina[22].GolCasa = 2;  // goals not known: not shown
  const TModuloConcorso m = ModuloDaConcorso(c);
  EXPECT_EQ(m.Partite[0].Segno, "1");
  EXPECT_EQ(m.Partite[1].Segno, "*");  // no sign where the column has others
  EXPECT_EQ(m.Partite[12].GolCasa, "4");
  EXPECT_EQ(m.Partite[12].GolFuori, "1");
  EXPECT_EQ(m.Partite[13].GolCasa, "");
  EXPECT_EQ(m.Partite[0].Casa, "Casa 1");
  // A contest with no sign at all shows empty sign cells.
  EXPECT_EQ(ModuloDaConcorso(T_Concorso{}).Partite[0].Segno, "");
  // A lower-case x becomes X. Any text that is not exactly one known sign, such as "3" or "1X",
  // normalises to empty, and empty stays empty.
  for (const auto& [scritto, atteso] : std::vector<std::pair<std::string, std::string>>{
           {"x", "X"}, {"1", "1"}, {"*", "*"}, {"2", "2"}, {"3", ""}, {"1X", ""}, {"", ""}}) {
    EXPECT_EQ(NormalizzaSegno(scritto), atteso) << scritto;
  }
}

TEST(AggiornamentoArchivio, RefusedEditsChangeNothing) {
  // Each case breaks one field of an otherwise valid form and names the refusal it must get.
  struct Caso {
    const char* descrizione;
    std::function<void(TModuloConcorso&)> modifica;
    TEsitoAcquisizione esito;
  };
  const Caso casi[] = {
      {"data di un altro concorso",
       [](TModuloConcorso& m) { m.Data = DataDaGiorno(2024, 1, 4) + 7.0 + 0.25; },
       TEsitoAcquisizione::ConcorsoPresente},
      {"segno doppio", [](TModuloConcorso& m) { m.Partite[4].Segno = "1X"; },
       TEsitoAcquisizione::ColonnaNonValida},
      {"segno vuoto fra gli altri", [](TModuloConcorso& m) { m.Partite[11].Segno = ""; },
       TEsitoAcquisizione::ColonnaNonValida},
      {"segno sconosciuto", [](TModuloConcorso& m) { m.Partite[0].Segno = "3"; },
       TEsitoAcquisizione::ColonnaNonValida},
      {"gol non numerici",
       [](TModuloConcorso& m) {
         m.Partite[13].GolCasa = "a";
         m.Partite[13].GolFuori = "1";
       },
       TEsitoAcquisizione::GolNonValidi},
      {"gol oltre un byte",
       [](TModuloConcorso& m) {
         m.Partite[14].GolCasa = "256";
         m.Partite[14].GolFuori = "0";
       },
       TEsitoAcquisizione::GolNonValidi},
      {"un solo gol, non numerico", [](TModuloConcorso& m) { m.Partite[2].GolFuori = "-1"; },
       TEsitoAcquisizione::GolNonValidi},
  };
  // A fresh three-contest archive is built for each case, so a refusal that still wrote part of
  // the form would show in the comparison with the earlier content.
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.descrizione);
    T_ArchivioColonne a = ArchivioDi({{2024, 1}, {2024, 2}, {2024, 3}});
    const std::string prima = ContenutoArchivio(a);
    TModuloConcorso m = ModuloValido(a.Concorso(2));
    m.Partite[0].Casa = "Cambiata";  // an edit that must not land either
    caso.modifica(m);
    // On refusal the index stays where it was and the archive's bytes are unchanged. The edited
    // contest is the third one, so any reordering would also be caught.
    int indice = 2;
    EXPECT_EQ(AcquisisciConcorso(a, indice, m), caso.esito);
    EXPECT_EQ(indice, 2);
    EXPECT_EQ(ContenutoArchivio(a), prima);
  }
  EXPECT_STREQ(MessaggioAcquisizione(TEsitoAcquisizione::ConcorsoPresente),
               "Il concorso è già presente in memoria");
  EXPECT_STREQ(MessaggioAcquisizione(TEsitoAcquisizione::ColonnaNonValida),
               "La colonna vincente non è valida");
  EXPECT_STREQ(MessaggioAcquisizione(TEsitoAcquisizione::GolNonValidi),
               "I gol inseriti non sono validi");
}

TEST(AggiornamentoArchivio, AcceptedEditsStoreEveryField) {
  T_ArchivioColonne a = ArchivioDi({{2024, 1}, {2024, 2}});
  TModuloConcorso m = ModuloValido(a.Concorso(1));
  m.Partite[3].Segno = "x";  // typed in lower case
  m.Partite[5].Segno = "*";
  m.Partite[0].Casa = std::string(45, 'A');  // cut to 40
  m.Partite[12].GolCasa = " 4";
  m.Partite[12].GolFuori = "1 ";
  m.Partite[13].GolCasa = "1";
  m.Partite[13].GolFuori = "";  // one goal missing: no goals, no result
  m.Partite[14].GolCasa = "0";
  m.Partite[14].GolFuori = "0";
  m.Vincitori = 3;
  m.Quota = 12345.5;
  m.Montepremi = 99.25;
  int indice = 1;
  ASSERT_EQ(AcquisisciConcorso(a, indice, m), TEsitoAcquisizione::Ok);
  const T_Concorso& c = a.Concorso(1);
  // Row 3's "x" becomes X in match 4 and row 5's "*" becomes "." in match 6. The padded " 4" and
  // "1 " are trimmed and stored as a result.
  EXPECT_EQ(c.Colonna, P("1 1 1 X 1 . 1 1 1 1 1 1 A . 0-0"));
  EXPECT_EQ(c.Schedina[1].SquadraCasa.Testo(), std::string(40, 'A'));
  EXPECT_EQ(c.Schedina[21].GolPresenti, 1);
  EXPECT_EQ(c.Schedina[21].GolCasa, 4);
  // Match 14 had only its home goals, so none of its goals were stored.
  EXPECT_EQ(c.Schedina[22].GolPresenti, 0);
  EXPECT_EQ(c.Colonna.Risultati[2], 0);
  EXPECT_EQ(c.Quote.Vincitori, 3);
  EXPECT_EQ(c.Quote.Quota, 12345.5);
  EXPECT_EQ(c.Quote.Montepremi, 99.25);

  // Twelve empty sign cells: a contest with no column yet.
  TModuloConcorso vuoto = ModuloDaConcorso(a.Concorso(0));
  // Clearing all twelve sign cells is accepted, unlike a single empty cell among filled ones.
  for (int i = 0; i < 12; ++i) vuoto.Partite[static_cast<std::size_t>(i)].Segno = "";
  indice = 0;
  ASSERT_EQ(AcquisisciConcorso(a, indice, vuoto), TEsitoAcquisizione::Ok);
  // Every one of the twenty sign slots checked stays 0.
  for (int p = 1; p <= 20; ++p) EXPECT_EQ(a.Concorso(0).Colonna.Segni[p], 0);
}

TEST(AggiornamentoArchivio, ANewNumberOrYearMovesTheContestToItsPlace) {
  T_ArchivioColonne a = ArchivioDi({{2023, 50}, {2024, 1}, {2024, 2}, {2024, 3}});
  TModuloConcorso m = ModuloValido(a.Concorso(3));
  // The year is taken from the date. Setting 31 December 2023 with number 1 turns the last contest
  // into 2023/1, which sorts before 2023/50.
  m.Numero = 1;
  m.Data = DataDaGiorno(2023, 12, 31);  // the last contest becomes 2023/1
  int indice = 3;
  ASSERT_EQ(AcquisisciConcorso(a, indice, m), TEsitoAcquisizione::Ok);
  EXPECT_EQ(Chiavi(a),
            (std::vector<std::pair<int, int>>{{2023, 1}, {2023, 50}, {2024, 1}, {2024, 2}}));
  // The index passed in is moved to the contest's new place, so a caller showing that contest
  // keeps following it.
  EXPECT_EQ(indice, 0);
  EXPECT_EQ(a.Concorso(indice).Data, DataDaGiorno(2023, 12, 31));
}

TEST(AggiornamentoArchivio, AddDeleteAndYearSteps) {
  T_ArchivioColonne a = ArchivioDi({{2023, 51}, {2023, 52}});
  // The last contest falls on 28 December 2023. The added one comes a week later, 4 January 2024,
  // and takes the next number, 53, even though the year has changed.
  a.Concorso(1).Data = DataDaGiorno(2023, 12, 28);
  // At a year end the numbers keep counting; the user corrects them.
  const int nuovo = AggiungiConcorso(a);
  ASSERT_EQ(nuovo, 2);
  EXPECT_EQ(a.Concorso(2).Data, DataDaGiorno(2024, 1, 4));
  EXPECT_EQ(a.Concorso(2).Numero, 53);
  EXPECT_EQ(ColonnaToStr(a.Concorso(2).Colonna), "");

  EXPECT_EQ(EliminaConcorso(a, 2), 1);  // the last: the new last one
  EXPECT_EQ(EliminaConcorso(a, 0), 0);  // any other: the same index
  EXPECT_EQ(a.NumeroDiConcorsi(), 1);
  EXPECT_EQ(a.Concorso(0).Numero, 52);
  // Deleting the only contest leaves none, so -1 is returned.
  EXPECT_EQ(EliminaConcorso(a, 0), -1);
  EXPECT_EQ(AggiungiConcorso(a), 0);  // an empty archive gets a contest of today
  EXPECT_EQ(a.Concorso(0).Data, Oggi());

  T_ArchivioColonne b =
      ArchivioDi({{2021, 3}, {2021, 8}, {2022, 2}, {2022, 5}, {2022, 9}, {2024, 1}});
  struct Caso {
    int da, verso, atteso;
  };
  // The search looks only at the adjacent year. There it takes the contest with the nearest number
  // not above the starting one, or the first contest of that year if all are higher. When the
  // adjacent year is absent, the index stays, even though 2024 exists two years on.
  const Caso casi[] = {
      {4, -1, 1},  // 2022/9 -> 2021/8 (the nearest lower number)
      {3, -1, 0},  // 2022/5 -> 2021/3
      {2, -1, 0},  // 2022/2 -> 2021: all higher, the first of the year
      {1, +1, 3},  // 2021/8 -> 2022/5
      {4, +1, 4},  // 2022/9 -> no 2023: stays
      {0, -1, 0},  // no 2020
  };
  for (const Caso& c : casi) {
    EXPECT_EQ(ConcorsoAnnoVicino(b, c.da, c.verso), c.atteso) << c.da << " " << c.verso;
  }
}

TEST(AggiornamentoArchivio, EditsReachTheFileAndComeBack) {
  TCartellaTemporanea dir;
  // This archive is tied to a folder, so Salva and Carica go through the file in it.
  T_ArchivioColonne a(dir.Percorso());
  for (int n = 1; n <= 4; ++n) a.Inserisci(Concorso(2024, n));
  int indice = 1;
  TModuloConcorso m = ModuloValido(a.Concorso(1));
  m.Partite[6].Segno = "2";
  m.Partite[12].GolCasa = "2";
  m.Partite[12].GolFuori = "1";
  ASSERT_EQ(AcquisisciConcorso(a, indice, m), TEsitoAcquisizione::Ok);
  // Deleting 2024/3 and then adding gives number 5, one past the last contest, 2024/4. The
  // expected keys therefore skip 3.
  EliminaConcorso(a, 2);
  AggiungiConcorso(a);
  ASSERT_TRUE(a.Salva());

  T_ArchivioColonne riletto(dir.Percorso());
  ASSERT_TRUE(riletto.Carica());
  // The reloaded archive matches the saved one byte for byte, not only in its keys.
  EXPECT_EQ(ContenutoArchivio(riletto), ContenutoArchivio(a));
  EXPECT_EQ(Chiavi(riletto),
            (std::vector<std::pair<int, int>>{{2024, 1}, {2024, 2}, {2024, 4}, {2024, 5}}));
  // The edited sign on match 7 and the 2-1 typed in row 12 both survive the save and reload.
  EXPECT_EQ(riletto.Concorso(1).Colonna, P("1 1 1 1 1 1 2 1 1 1 1 1 2-1 . ."));
}

// ---------------------------------------------------------------------------
// Exports.

TEST(EsportazioneArchivio, RangesAndTheirLines) {
  T_ArchivioColonne a = ArchivioDi({{2022, 37}, {2022, 38}, {2023, 1}, {2023, 2}, {2023, 4}});
  // From the last contest of one year to the first of the next: two lines.
  const TIntervalloConcorsi due = IntervalloConcorsi(a, 2022, 38, 2023, 1);
  // 2022/38 is at index 1. The range runs across the year end to 2023/1, two contests in all.
  EXPECT_EQ(due.Primo, 1);
  EXPECT_EQ(due.Numero(), 2);
  // A number that does not exist runs to the next contest; capped at the last.
  EXPECT_EQ(IntervalloConcorsi(a, 2023, 3, 2023, 3).Primo, 4);
  // An end past the archive is capped at the last index, 4.
  EXPECT_EQ(IntervalloConcorsi(a, 2022, 1, 2030, 1).Ultimo, 4);
  // A range wholly after the archive holds no contests.
  EXPECT_EQ(IntervalloConcorsi(a, 2031, 1, 2032, 1).Numero(), 0);

  T_Concorso c = Concorso(2023, 5, "1 X 2 1 X 2 1 X 2 1 X 2 0-0 . .");
  // The slot is cleared before GolPresenti is set, so the 0-0 is made of zero goals with the flag
  // on.
  c.Schedina[21] = {};
  c.Schedina[21].GolPresenti = 1;  // 0-0
  c.Schedina[22].GolCasa = 4;
  c.Schedina[22].GolFuori = 1;
  c.Schedina[22].GolPresenti = 1;
  // The export line joins the twelve signs into one run, followed by the goal results, after the
  // season and the contest number.
  EXPECT_EQ(RigaEsportazione(c), "Stagione : 2023  Concorso Nº5 : 1X21X21X21X2 0-0 A ");
}

TEST(EsportazioneArchivio, EveryFormatReadsBack) {
  TCartellaTemporanea dir;
  T_ArchivioColonne a;
  const char* colonne[] = {"1 1 1 1 1 1 X X X X X X . . .", "2 2 2 2 2 2 1 1 1 1 1 1 . . .",
                           "X 1 X 1 X 1 2 2 2 2 2 2 . . .", "1 2 1 2 1 2 1 2 1 2 1 2 . . ."};
  for (int n = 1; n <= 4; ++n) a.Inserisci(Concorso(2024, n, colonne[n - 1]));
  a.Concorso(1).Schedina[23].GolCasa = 3;
  a.Concorso(1).Schedina[23].GolFuori = 2;
  a.Concorso(1).Schedina[23].GolPresenti = 1;
  // The middle two contests, 2024/2 and 2024/3, are exported in every format, so the first and
  // last must never appear.
  const TIntervalloConcorsi mezzo = IntervalloConcorsi(a, 2024, 2, 2024, 3);

  ASSERT_TRUE(EsportaConcorsi(a, mezzo, TFormatoEsportazione::Testo, dir / "a.txt"));
  EXPECT_EQ(Leggi(dir / "a.txt"),
            "Stagione : 2024  Concorso Nº2 : 222222111111 3-2 \n"
            "Stagione : 2024  Concorso Nº3 : X1X1X1222222 \n");

  ASSERT_TRUE(EsportaConcorsi(a, mezzo, TFormatoEsportazione::Colonne, dir / "a.Bcl"));
  // A column file: the bare 40-byte winning columns.
  const std::string bcl = Leggi(dir / "a.Bcl");
  // The .Bcl file holds the two columns back to back with nothing else. Copying its bytes into
  // T_Colonna values must give the archive's columns again.
  ASSERT_EQ(bcl.size(), 2 * sizeof(T_Colonna));
  std::vector<T_Colonna> lette(2);
  std::memcpy(lette.data(), bcl.data(), bcl.size());
  EXPECT_EQ(lette, (std::vector<T_Colonna>{a.Concorso(1).Colonna, a.Concorso(2).Colonna}));
  std::string errore;

  ASSERT_TRUE(EsportaConcorsi(a, mezzo, TFormatoEsportazione::Csv, dir / "a.csv"));
  // The CSV has a header row and semicolon-separated fields. Contest 2 carries the 3-2 set on slot
  // 23 above.
  EXPECT_EQ(Leggi(dir / "a.csv"),
            "Stagione;Concorso;Colonna\n2024;2;222222111111 3-2\n2024;3;X1X1X1222222\n");

  // The workbook: a zip whose sheet holds the two contests' texts.
  ASSERT_TRUE(EsportaConcorsi(a, mezzo, TFormatoEsportazione::Excel, dir / "a.xlsx"));
  int codice = 0;
  // ZIP_CHECKCONS makes libzip check the archive's consistency on open, so a malformed workbook
  // fails here rather than when its entries are read.
  zip_t* z = zip_open((dir / "a.xlsx").c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &codice);
  ASSERT_NE(z, nullptr) << codice;
  std::string testi;
  // The shared strings and the first sheet are read together, because the texts may sit in either
  // one.
  for (const char* nome : {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"}) {
    zip_stat_t st;
    ASSERT_EQ(zip_stat(z, nome, 0, &st), 0) << nome;
    std::string byte(st.size, '\0');
    zip_file_t* f = zip_fopen(z, nome, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(zip_fread(f, byte.data(), st.size), static_cast<zip_int64_t>(st.size));
    zip_fclose(f);
    testi += byte;
  }
  // The workbook was opened read-only; zip_discard frees the handle without writing anything back.
  zip_discard(z);
  for (const char* atteso :
       {"Stagione", "Concorso", "Colonna", "222222111111 3-2", "X1X1X1222222"}) {
    EXPECT_NE(testi.find(atteso), std::string::npos) << atteso;
  }
  // "111111XXXXXX" is contest 1's column, outside the exported range.
  EXPECT_EQ(testi.find("111111XXXXXX"), std::string::npos);  // outside the range

  // A file that cannot be written leaves the old one.
  Scrivi(dir / "vecchio.txt", "vecchio");
  // A directory named like the target makes the write fail. A path whose parent folder does not
  // exist fails too.
  std::filesystem::create_directory(dir / "cartella.txt");
  EXPECT_FALSE(
      EsportaConcorsi(a, mezzo, TFormatoEsportazione::Testo, dir / "cartella.txt", &errore));
  EXPECT_FALSE(EsportaConcorsi(a, mezzo, TFormatoEsportazione::Testo, dir / "manca" / "a.txt"));
  // The failed exports did not touch the file written before them.
  EXPECT_EQ(Leggi(dir / "vecchio.txt"), "vecchio");
  // The extension is matched without regard to case.
  EXPECT_EQ(FormatoDaNome("x.BCL"), TFormatoEsportazione::Colonne);
  EXPECT_EQ(FormatoDaNome("x.doc"), std::nullopt);
}

// ---------------------------------------------------------------------------
// Backup and restore.

namespace {

// A zip with the given entries (name -> content).
void ScriviZip(const std::filesystem::path& file,
               const std::vector<std::pair<std::string, std::string>>& voci) {
  int codice = 0;
  // ZIP_TRUNCATE replaces any zip already at that path, so each case starts from its own entries
  // only.
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &codice);
  ASSERT_NE(z, nullptr);
  std::vector<std::string> dati;
  // zip_source_buffer with no free flag does not copy the bytes, and they must stay valid until
  // zip_close. The reserve keeps the vector from reallocating and moving the strings' buffers
  // meanwhile.
  dati.reserve(voci.size());
  for (const auto& [nome, contenuto] : voci) {
    dati.push_back(contenuto);
    zip_source_t* s = zip_source_buffer(z, dati.back().data(), dati.back().size(), 0);
    // Entry names are stored as given, including "../" and a leading "/", so restore meets the
    // hostile paths unchanged.
    ASSERT_GE(zip_file_add(z, nome.c_str(), s, ZIP_FL_ENC_RAW), 0) << nome;
  }
  ASSERT_EQ(zip_close(z), 0);
}

}  // namespace

TEST(BackupArchivio, RestoreGivesBackTheSameBytes) {
  TCartellaTemporanea dir;
  const std::filesystem::path cartella = dir / "Concorsi";
  T_ArchivioColonne a(cartella);
  // The year is 2020 + n / 10 and the number n % 10 + 1. For example n = 10 gives 2021/1, and n =
  // 30 gives 2023/1. The thirty keys are all distinct.
  for (int n = 1; n <= 30; ++n) a.Inserisci(Concorso(2020 + n / 10, n % 10 + 1));
  ASSERT_TRUE(a.Salva());
  const std::string originale = Leggi(cartella / kNomeFileArchivio);

  std::filesystem::path zip;
  std::filesystem::create_directory(dir / "backup");
  // Given a folder, the backup is written inside it under the name NomeBackup gives for today, and
  // its path is returned.
  ASSERT_TRUE(BackupArchivio(a, dir / "backup", &zip));
  EXPECT_EQ(zip.parent_path(), dir / "backup");
  EXPECT_EQ(zip.filename(), NomeBackup(Oggi()));

  // The archive changes afterwards, in memory and on disk.
  EliminaConcorso(a, 5);
  AggiungiConcorso(a);
  ASSERT_TRUE(a.Salva());
  ASSERT_NE(Leggi(cartella / kNomeFileArchivio), originale);

  std::string errore;
  // Restoring brings back both the file and the archive in memory, so both are compared with the
  // bytes saved before the changes.
  ASSERT_TRUE(RipristinaArchivio(zip, a, {}, &errore)) << errore;
  EXPECT_EQ(Leggi(cartella / kNomeFileArchivio), originale);
  EXPECT_EQ(ContenutoArchivio(a), originale);

  // A folder holding an archive file restores the same way.
  std::filesystem::create_directory(dir / "copia");
  Scrivi(dir / "copia" / kNomeFileArchivio, originale);
  // The target archive's folder "altro" does not exist yet, and the restore still writes the
  // archive file there.
  T_ArchivioColonne b(dir / "altro");
  ASSERT_TRUE(RipristinaArchivio(dir / "copia", b, {}, &errore)) << errore;
  EXPECT_EQ(Leggi(dir / "altro" / kNomeFileArchivio), originale);
}

TEST(BackupArchivio, BadBackupsChangeNothing) {
  TCartellaTemporanea dir;
  const std::filesystem::path cartella = dir / "Concorsi";
  T_ArchivioColonne a(cartella);
  for (int n = 1; n <= 5; ++n) a.Inserisci(Concorso(2024, n));
  ASSERT_TRUE(a.Salva());
  const std::string attuale = Leggi(cartella / kNomeFileArchivio);

  T_ArchivioColonne altro;
  // The backup contents come from a different archive, so a restore that had landed would be plain
  // to see.
  for (int n = 1; n <= 3; ++n) altro.Inserisci(Concorso(2010, n));
  const std::string buono = ContenutoArchivio(altro);
  std::filesystem::path zipBuono;
  // This time the target is a file name; the path actually written is taken from the returned
  // value.
  ASSERT_TRUE(BackupArchivio(altro, dir / "buono.zip", &zipBuono));
  const std::string byteZip = Leggi(zipBuono);

  struct Caso {
    const char* descrizione;
    std::function<std::filesystem::path()> prepara;
    const char* citato;  // the reason says so
  };
  const Caso casi[] = {
      {"voce con ../",
       [&] {
         ScriviZip(dir / "risale.zip", {{"../" + std::string(kNomeFileArchivio), buono}});
         return dir / "risale.zip";
       },
       "percorso non ammesso"},
      {"voce ../ accanto all'archivio",
       [&] {
         ScriviZip(dir / "misto.zip", {{kNomeFileArchivio, buono}, {"a/../../fuori.txt", "x"}});
         return dir / "misto.zip";
       },
       "percorso non ammesso"},
      {"percorso assoluto",
       [&] {
         ScriviZip(dir / "assoluto.zip", {{"/tmp/" + std::string(kNomeFileArchivio), buono}});
         return dir / "assoluto.zip";
       },
       "percorso non ammesso"},
      {"zip troncato",
       [&] {
         Scrivi(dir / "troncato.zip", byteZip.substr(0, byteZip.size() / 2));
         return dir / "troncato.zip";
       },
       "non è un archivio zip valido"},
      {"dati guasti",
       [&] {
         std::string guasto = byteZip;
         // Bits are flipped in bytes 60 to 399 while the zip's overall structure is kept, so the
         // failure is reported as damage and not as a bad zip.
         for (std::size_t i = 60; i < 400 && i < guasto.size(); ++i) guasto[i] ^= 0x5A;
         Scrivi(dir / "guasto.zip", guasto);
         return dir / "guasto.zip";
       },
       "danneggiato"},
      {"zip senza l'archivio",
       [&] {
         ScriviZip(dir / "senza.zip", {{"leggimi.txt", "niente"}});
         return dir / "senza.zip";
       },
       "non contiene l'archivio"},
      {"archivio tagliato in un concorso",
       [&] {
         // Ten bytes are cut off the last contest's record, so the archive inside is incomplete.
         ScriviZip(dir / "corto.zip", {{kNomeFileArchivio, buono.substr(0, buono.size() - 10)}});
         return dir / "corto.zip";
       },
       "troncato"},
      {"non uno zip",
       [&] {
         Scrivi(dir / "testo.zip", "Questo non e' uno zip");
         return dir / "testo.zip";
       },
       "non è un archivio zip valido"},
      {"cartella senza l'archivio",
       [&] {
         std::filesystem::create_directory(dir / "vuota");
         return dir / "vuota";
       },
       "non contiene l'archivio"},
  };
  // All cases run against the same archive. Each one must leave both memory and the file as they
  // were, and its error text must name the case's reason.
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.descrizione);
    const std::filesystem::path origine = caso.prepara();
    std::string errore;
    EXPECT_FALSE(RipristinaArchivio(origine, a, {}, &errore));
    EXPECT_NE(errore.find(caso.citato), std::string::npos) << errore;
    EXPECT_EQ(ContenutoArchivio(a), attuale);
    EXPECT_EQ(Leggi(cartella / kNomeFileArchivio), attuale);
  }
  // Nothing was ever written outside the archive's folder.
  EXPECT_FALSE(std::filesystem::exists(dir.Percorso().parent_path() / kNomeFileArchivio));
  EXPECT_FALSE(std::filesystem::exists(dir.Percorso().parent_path() / "fuori.txt"));
  std::vector<std::string> inConcorsi;
  for (const auto& e : std::filesystem::directory_iterator(cartella))
    inConcorsi.push_back(e.path().filename().string());
  // The archive's folder holds only the archive file, with no temporary copy left behind by the
  // refused restores.
  EXPECT_EQ(inConcorsi, std::vector<std::string>{kNomeFileArchivio});
}

// ---------------------------------------------------------------------------
// Contests from football.json results.

namespace {

// One finished match in JSON form: the away side is "Ospite " plus the home name, and the
// full-time score is home goals, then away goals.
std::string Partita(const std::string& data, const std::string& casa, int gc, int gf) {
  return R"({"date":")" + data + R"(","time":"15:00","team1":")" + casa + R"(","team2":"Ospite )" +
         casa + R"(","score":{"ft":[)" + std::to_string(gc) + "," + std::to_string(gf) + "]}}";
}

// A season folder whose weekend of Sunday `domenica` is full (9 Serie A and
// 6 Serie B matches), or only the files named.
void Stagione(const std::filesystem::path& radice, int anno, const std::string& domenica,
              bool serieA = true, bool serieB = true) {
  // The folder name comes from NomeStagione; for 2021 it is "2021-22", as the warning below shows.
  const std::filesystem::path c = radice / NomeStagione(anno);
  std::filesystem::create_directories(c);
  std::string a = R"({"name":"Serie A","matches":[)";
  // Serie A match i ends i % 3 to 1, so its signs cycle through 2, X, 1. Serie B match i ends 1 to
  // i % 3, so they cycle through 1, X, 2.
  for (int i = 0; i < 9; ++i)
    a += (i ? "," : "") + Partita(domenica, "A" + std::to_string(i), i % 3, 1);
  std::string b = R"({"name":"Serie B","matches":[)";
  for (int i = 0; i < 6; ++i)
    b += (i ? "," : "") + Partita(domenica, "B" + std::to_string(i), 1, i % 3);
  // Leaving out one league's file makes that season incomplete.
  if (serieA) Scrivi(c / "it.1.json", a + "]}");
  if (serieB) Scrivi(c / "it.2.json", b + "]}");
}

}  // namespace

TEST(ImportaRisultati, MissingSeasonsAreSkippedAndOldContestsKept) {
  TCartellaTemporanea dati;
  Stagione(dati.Percorso(), 2020, "2021-01-17");
  Stagione(dati.Percorso(), 2021, "2022-01-16", true, false);  // no Serie B
  Stagione(dati.Percorso(), 2022, "2023-01-15");
  std::filesystem::create_directories(dati / "appunti");  // not a season

  T_ArchivioColonne a;
  // An empty contest stands for the archive of a missing file. The import removes it and counts it
  // in VuotiRimossi.
  a.Inserisci(T_Concorso{});  // what a missing archive file loads as
  T_Concorso manuale = Concorso(2023, 7);
  // The contest built from the 2022-23 season falls on this same Sunday. The hand-made one is
  // counted as already present and kept, not overwritten.
  manuale.Data = DataDaGiorno(2023, 1, 15);  // the same Sunday as a built contest
  a.Inserisci(manuale);
  TEsitoImportazione esito;
  std::string errore;
  ASSERT_TRUE(ImportaRisultati(dati.Percorso(), a, esito, &errore)) << errore;
  // Only 2020-21 and 2022-23 are read; 2021-22 lacks Serie B and is skipped with a warning.
  EXPECT_EQ(esito.StagioniLette, 2);
  ASSERT_EQ(esito.Avvisi.size(), 1u);
  EXPECT_EQ(esito.Avvisi[0], "Stagione 2021-22 saltata: manca it.2.json");
  EXPECT_EQ(esito.Aggiunti, 1);
  EXPECT_EQ(esito.GiaPresenti, 1);
  EXPECT_EQ(esito.VuotiRimossi, 1);
  ASSERT_EQ(a.NumeroDiConcorsi(), 2);
  EXPECT_EQ(a.Concorso(0).Data, DataDaGiorno(2021, 1, 17));
  // Serie A's 0-1, 1-1, 2-1 give the opening 2 X 1, Serie B's 1-0, 1-1, 1-2 give 1 X 2, and the
  // three goal rows hold 0-1, 1-1, 2-1.
  EXPECT_EQ(a.Concorso(0).Colonna, P("2 X 1 2 X 1 1 X 2 1 X 2 0-1 1-1 2-1"));
  EXPECT_EQ(a.Concorso(1).Quote.Montepremi, manuale.Quote.Montepremi);  // kept as it was

  // A damaged file stops the import and changes nothing.
  Scrivi(dati / "2022-23" / "it.2.json", R"({"matches": [)");
  const std::string prima = ContenutoArchivio(a);
  EXPECT_FALSE(ImportaRisultati(dati.Percorso(), a, esito, &errore));
  EXPECT_NE(errore.find("it.2.json"), std::string::npos) << errore;
  EXPECT_EQ(ContenutoArchivio(a), prima);
  // A folder with no season folders in it is refused with "Nessuna stagione".
  EXPECT_FALSE(ImportaRisultati(dati / "appunti", a, esito, &errore));
  EXPECT_NE(errore.find("Nessuna stagione"), std::string::npos) << errore;
}

TEST(ImportaRisultati, RealDataGiveTheFixturesContestsOnceOnly) {
  const std::filesystem::path dati = test::CartellaDatiCalcio();
  // The test is skipped when the league data are not available.
  if (!std::filesystem::is_directory(dati)) GTEST_SKIP() << "dati dei campionati assenti: " << dati;
  T_ArchivioColonne a;
  TEsitoImportazione esito;
  std::string errore;
  ASSERT_TRUE(ImportaRisultati(dati, a, esito, &errore)) << errore;
  EXPECT_GT(esito.Aggiunti, 200);
  EXPECT_EQ(esito.GiaPresenti, 0);

  // The seasons with both leagues, read as the tests' archive reads them: the
  // same contests, record for record. Seasons without one of the files are
  // named in the warnings.
  std::vector<int> complete;
  // Seasons with both league files are collected. Each incomplete season must be named in at least
  // one warning.
  for (int s : StagioniPresenti(dati)) {
    const auto c = dati / NomeStagione(s);
    if (std::filesystem::exists(c / "it.1.json") && std::filesystem::exists(c / "it.2.json")) {
      complete.push_back(s);
    } else {
      bool avvisata = false;
      for (const std::string& av : esito.Avvisi)
        avvisata = avvisata || av.find(NomeStagione(s)) != std::string::npos;
      EXPECT_TRUE(avvisata) << NomeStagione(s);
    }
  }
  ASSERT_FALSE(complete.empty());
  EXPECT_EQ(esito.StagioniLette, static_cast<int>(complete.size()));
  std::string attesi;
  // Consecutive complete seasons are grouped into runs and each run is built on its own. For
  // example {2010, 2011, 2012, 2015} gives 2010-2012 and 2015-2015. The expected bytes are the
  // runs' contents joined in order.
  for (std::size_t i = 0; i < complete.size();) {
    std::size_t j = i;
    while (j + 1 < complete.size() && complete[j + 1] == complete[j] + 1) ++j;
    T_ArchivioColonne pezzo;
    ASSERT_TRUE(test::CostruisciArchivioReale(dati, complete[i], complete[j], pezzo, &errore))
        << errore;
    attesi += ContenutoArchivio(pezzo);
    i = j + 1;
  }
  EXPECT_EQ(ContenutoArchivio(a), attesi);

  // A second import adds nothing.
  ASSERT_TRUE(ImportaRisultati(dati, a, esito, &errore)) << errore;
  EXPECT_EQ(esito.Aggiunti, 0);
  // On a second import every contest built is already present, so the counts match and the
  // archive's bytes stay as after the first import.
  EXPECT_EQ(esito.GiaPresenti, esito.ConcorsiCostruiti);
  EXPECT_EQ(ContenutoArchivio(a), attesi);
}

// ---------------------------------------------------------------------------
// The command line.

TEST(ComandiArchivio, AddExportBackupRestoreImport) {
  TCartellaTemporanea dir;
  const std::string archivio = (dir / "arch.dat").string();
  std::string out, err;
  // Dates are accepted as dd/mm/yyyy here and as yyyy-mm-dd in the next command. The output line
  // echoes the stored contest.
  ASSERT_EQ(Cli({"archive", "add", "--archive", archivio, "--date", "07/01/2024", "--number", "1",
                 "--result", "1 X 2 1 X 2 1 X 2 1 X 2 1-0 4-1 *", "--prize", "1500.5"},
                &out, &err),
            0)
      << err;
  EXPECT_EQ(out, "Concorso aggiunto: 2024/1  07/01/2024  1X21X21X21X2 1-0 A \n");
  ASSERT_EQ(Cli({"archive", "add", "--archive", archivio, "--date", "2024-01-14", "--number", "2",
                 "--result", "2 2 2 2 2 2 2 2 2 2 2 2 * * *"}),
            0);
  // These bytes are the reference that every refused command below must leave untouched.
  const std::string dueConcorsi = Leggi(archivio);

  struct Caso {
    std::vector<std::string> arg;
    const char* messaggio;
  };
  // Each command must end with exit code 2, print its reason to the error stream and leave the
  // archive file as it was. This covers the duplicate date, the double sign, non-numeric goals,
  // the 31st of April, an absent contest, an unknown format, a missing backup and a missing data
  // folder.
  const Caso errati[] = {
      {{"archive", "add", "--archive", archivio, "--date", "14/01/2024", "--number", "3",
        "--result", "1 1 1 1 1 1 1 1 1 1 1 1 * * *"},
       "Il concorso è già presente in memoria"},
      {{"archive", "add", "--archive", archivio, "--date", "21/01/2024", "--number", "3",
        "--result", "1X 1 1 1 1 1 1 1 1 1 1 1 * * *"},
       "La colonna vincente non è valida"},
      {{"archive", "add", "--archive", archivio, "--date", "21/01/2024", "--number", "3",
        "--result", "1 1 1 1 1 1 1 1 1 1 1 1 a-1 * *"},
       "I gol inseriti non sono validi"},
      {{"archive", "add", "--archive", archivio, "--date", "31/04/2024", "--number", "3",
        "--result", "1 1 1 1 1 1 1 1 1 1 1 1 * * *"},
       "data non valida"},
      {{"archive", "delete", "--archive", archivio, "2024/9"}, "non presente"},
      {{"archive", "export", "--archive", archivio, "-o", (dir / "a.doc").string()}, "formato"},
      {{"archive", "restore", "--archive", archivio, (dir / "manca.zip").string()}, "non trovato"},
      {{"archive", "import", "--archive", archivio, (dir / "manca").string()}, "non esiste"},
      {{"archive", "frobnicate"}, "sconosciuto"},
  };
  for (const Caso& c : errati) {
    EXPECT_EQ(Cli(c.arg, &out, &err), 2) << c.arg[1];
    EXPECT_NE(err.find(c.messaggio), std::string::npos) << err;
    EXPECT_EQ(Leggi(archivio), dueConcorsi) << c.arg[1];
  }

  // With --from 2024/2 and no end, only the second contest is exported.
  ASSERT_EQ(Cli({"archive", "export", "--archive", archivio, "-o", (dir / "a.txt").string(),
                 "--from", "2024/2"},
                &out, &err),
            0)
      << err;
  EXPECT_EQ(Leggi(dir / "a.txt"), "Stagione : 2024  Concorso Nº2 : 222222222222 \n");

  ASSERT_EQ(Cli({"archive", "backup", "--archive", archivio, (dir / "b.zip").string()}, &out, &err),
            0)
      << err;
  ASSERT_EQ(Cli({"archive", "delete", "--archive", archivio, "2024/1"}), 0);
  // --replace lets the add overwrite 2024/2 at its date instead of being refused as a duplicate.
  ASSERT_EQ(Cli({"archive", "add", "--archive", archivio, "--date", "14/01/2024", "--number", "2",
                 "--result", "1 1 1 1 1 1 1 1 1 1 1 1 * * *", "--replace"}),
            0);
  ASSERT_NE(Leggi(archivio), dueConcorsi);
  // Restoring the backup made before the delete and replace brings the file back to its two
  // original contests byte for byte.
  ASSERT_EQ(
      Cli({"archive", "restore", "--archive", archivio, (dir / "b.zip").string()}, &out, &err), 0)
      << err;
  EXPECT_EQ(Leggi(archivio), dueConcorsi);
  // A damaged archive is never written over.
  Scrivi(archivio, dueConcorsi + "xyz");
  EXPECT_EQ(Cli({"archive", "add", "--archive", archivio, "--date", "21/01/2024", "--number", "3",
                 "--result", "1 1 1 1 1 1 1 1 1 1 1 1 * * *"},
                &out, &err),
            2);
  EXPECT_EQ(Leggi(archivio), dueConcorsi + "xyz");

  TCartellaTemporanea dati;
  Stagione(dati.Percorso(), 2020, "2021-01-17");
  // The 2021 season lacks Serie A. The import still adds the 2020 contest and reports the skip on
  // the error stream with the "avviso: " prefix.
  Stagione(dati.Percorso(), 2021, "2022-01-16", false, true);
  const std::string nuovo = (dir / "nuovo.dat").string();
  ASSERT_EQ(Cli({"archive", "import", "--archive", nuovo, dati.Percorso().string()}, &out, &err), 0)
      << err;
  EXPECT_NE(out.find("Concorsi aggiunti: 1"), std::string::npos) << out;
  EXPECT_NE(err.find("avviso: Stagione 2021-22 saltata: manca it.1.json"), std::string::npos)
      << err;
  // The same import again finds the contest already present and adds none.
  ASSERT_EQ(Cli({"archive", "import", "--archive", nuovo, dati.Percorso().string()}, &out, &err),
            0);
  EXPECT_NE(out.find("Concorsi aggiunti: 0"), std::string::npos) << out;
}

// ---------------------------------------------------------------------------
// The archive seen through the system's conditions.

namespace {

// Holds an archive, a search window and an owner that points at both, then builds the system from
// that owner. The system is declared last, so it is built after them and destroyed before them.
class Programma {
 public:
  Programma() {
    // The window starts wide enough to take in any contest; a test narrows it afterwards.
    finestra.Anno = {1900, 3000};
    finestra.Numero = {0, 255};
    o.Archivio = &archivio;
    o.Finestra = &finestra;
    o.AmbienteCondizioni.ArchivioConcorsi = &archivio;
    o.AmbienteCondizioni.Classe = &finestra;
    s = std::make_unique<T_Sistema>(o);
  }
  // The conditions' manager, reached through the owner, so that a test can set up the conditions
  // the system will judge by.
  T_GestoreCondizionamenti& G() { return o.Condizionamenti->Gestore; }

  T_ArchivioColonne archivio;
  T_RicercaConcorso finestra;
  TProprietarioSemplice o;
  std::unique_ptr<T_Sistema> s;
};

// Finds a view column by its title. When the title is missing, the test is marked as failed and 0
// is returned, so the cell reads that follow stay in range.
int Colonna(const TVistaArchivio& v, const std::string& titolo) {
  for (std::size_t j = 0; j < v.Colonne.size(); ++j) {
    if (v.Colonne[j].Titolo == titolo) return static_cast<int>(j);
  }
  ADD_FAILURE() << "colonna assente: " << titolo;
  return 0;
}

}  // namespace

TEST(VistaArchivio, ScoresOfTheConditionsOnEachContest) {
  Programma p;
  const char* colonne[] = {"1 1 1 X X 2 1 1 1 1 1 1 0-0 . .", "1 1 1 1 1 1 2 2 2 2 2 2 . . .",
                           "1 X 1 X 1 X 1 X 1 X 1 X . . .", "1 1 X X 2 2 1 1 X X 2 2 . . ."};
  for (int n = 1; n <= 4; ++n) p.archivio.Inserisci(Concorso(2024, n, colonne[n - 1]));
  p.archivio.Concorso(0).Schedina[21].GolPresenti = 1;  // 0-0
  // The window keeps 2024/2 to 2024/4, so the view has three rows, starting from archive index 1.
  p.finestra.Anno = {2024, 2024};
  p.finestra.Numero = {2, 4};  // the first contest stays out of the window

  // "Segni 1" accepts 6 and 7 ones, rejects the rest; its runs are not judged.
  auto& ns = dynamic_cast<T_NumeroDiSegni&>(*p.G().ListaCondizioni[1]);
  ns.Quantita(0).ImpostaStato(true, 6, kAccettato);
  ns.Quantita(0).ImpostaStato(true, 7, kAccettato);
  ns.Attivo = true;
  // Repetitions of the contest before and of the one two before.
  auto& gruppo = dynamic_cast<T_CondizionatoreMultiplo&>(*p.G().ListaCondizioni[5]);
  // The condition allocated here is used as T_Ripetizioni, comparing each contest with the one
  // before and the one two before.
  auto rip = p.G().Codice2PtrAllocato(41);
  dynamic_cast<T_Ripetizioni&>(*rip).ConcorsiPrecedenti = {1, 2};
  gruppo.Lista.AggiungeCondizione(std::move(rip));
  // The view may use the working column while it builds. It must give this value back afterwards,
  // which is checked once the view is done.
  const T_Colonna lavoro = P("2 2 2 2 2 2 2 2 2 2 2 2 A A A");
  p.G().Contesto().ColonnaLavoro = lavoro;

  TOpzioniVista opz;
  for (auto f : {TFamigliaVista::NumeroDiSegni, TFamigliaVista::Ripetizioni,
                 TFamigliaVista::RitardiIC, TFamigliaVista::Accoppiate}) {
    opz.Famiglie[static_cast<std::size_t>(f)] = true;
  }
  const std::string sistemaPrima = ContenutoArchivio(p.archivio);
  const TVistaArchivio v = CostruisciVistaArchivio(*p.s, opz);
  EXPECT_EQ(p.G().Contesto().ColonnaLavoro, lavoro);  // put back
  EXPECT_EQ(ContenutoArchivio(p.archivio), sistemaPrima);
  ASSERT_EQ(v.Righe.size(), 3u);
  EXPECT_EQ(v.Righe[0].Indice, 1);
  // Contest 2 has no goal results, so its column text is the twelve signs followed by thirteen
  // blanks.
  EXPECT_EQ(v.Righe[0].Colonna, "111111222222" + std::string(13, ' '));

  const int uno = Colonna(v, "Segni 1 pt"), unoCs = Colonna(v, "Segni 1 cs");
  const int due = Colonna(v, "Segni 2 pt");
  // Contest 2 has six 1s, an accepted count (judgement 1). Contest 4, 1 1 X X 2 2 1 1 X X 2 2, has
  // four, which is rejected (-1).
  EXPECT_EQ(v.Righe[0].Celle[uno].Valore, 6);
  EXPECT_EQ(v.Righe[0].Celle[uno].Giudizio, 1);
  EXPECT_EQ(v.Righe[0].Celle[unoCs].Valore, 6);
  EXPECT_EQ(v.Righe[0].Celle[unoCs].Giudizio, 0);  // the runs are not in use
  EXPECT_EQ(v.Righe[0].Celle[due].Giudizio, 0);    // "Segni 2" is not in use
  EXPECT_EQ(v.Righe[1].Celle[uno].Valore, 6);
  EXPECT_EQ(v.Righe[2].Celle[uno].Valore, 4);
  EXPECT_EQ(v.Righe[2].Celle[uno].Giudizio, -1);

  // Repetitions against the archive's contests before each one.
  const int r1 = Colonna(v, "Rip. 1 pt"), r2 = Colonna(v, "Rip. 2 pt"),
            r1cs = Colonna(v, "Rip. 1 cs");
  EXPECT_EQ(v.Righe[0].Celle[r1].Valore, 3);  // contest 2 against contest 1: matches 1-3
  EXPECT_EQ(v.Righe[0].Celle[r1cs].Valore, 3);
  EXPECT_FALSE(v.Righe[0].Celle[r2].Presente);  // only one contest before contest 2
  EXPECT_EQ(v.Righe[1].Celle[r1].Valore, 3);    // 1X1X1X... against 111111 222222
  EXPECT_EQ(v.Righe[1].Celle[r1cs].Valore, 1);
  // Contest 3, 1X1X1X1X1X1X, agrees with contest 1, 111XX2 111111, on matches 1, 3, 4, 7, 9 and
  // 11.
  EXPECT_EQ(v.Righe[1].Celle[r2].Valore, 6);  // against 111XX2 111111
  // Delays: the trackers learn only the window's contests before each row.
  const int rit = Colonna(v, "Somma Ritardi");
  EXPECT_EQ(v.Righe[0].Celle[rit].Valore, 0);  // nothing learnt yet
  // Contest 3 after contest 2: its "1" on matches 1, 3, 5 won there last time
  // (delay 0); its nine other signs did not (delay 1 each).
  EXPECT_EQ(v.Righe[1].Celle[rit].Valore, 9);
  // Accoppiate: 1X repeated six times back to back in 1X1X...
  const int acc = Colonna(v, "Accoppiate pt");
  EXPECT_EQ(v.Righe[1].Celle[acc].Valore, 6);
  EXPECT_EQ(v.Righe[1].Celle[acc + 1].Valore, 6);

  const auto medi = PiedeVista(v, TCalcoloVista::Medi);
  ASSERT_TRUE(medi[static_cast<std::size_t>(uno)].has_value());
  // The mean of the 1s column is (6 + 6 + 4) / 3, its maximum is 6 and its minimum is 4.
  EXPECT_DOUBLE_EQ(*medi[static_cast<std::size_t>(uno)], 16.0 / 3);
  EXPECT_EQ(PiedeVista(v, TCalcoloVista::Massimi)[static_cast<std::size_t>(uno)], 6.0);
  EXPECT_EQ(PiedeVista(v, TCalcoloVista::Minimi)[static_cast<std::size_t>(uno)], 4.0);

  // Only the matches of the forecast.
  p.s->Pronostico = P("1 1 1 . . . 1 . . . . . 0-0 . .");
  opz.SoloPronostico = true;
  const TVistaArchivio m = CostruisciVistaArchivio(*p.s, opz);
  // The forecast has signs only on matches 1, 2, 3 and 7, so contest 2's row shows its signs
  // there, 1 1 1 2, followed by blanks, and counts three 1s.
  EXPECT_EQ(m.Righe[0].Colonna, "1112     ");
  EXPECT_EQ(m.Righe[0].Celle[Colonna(m, "Segni 1 pt")].Valore, 3);
}
