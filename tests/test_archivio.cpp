/*
 * Exercises T_ArchivioColonne, which keeps contests as fixed 2631-byte binary records. The tests
 * cover byte-for-byte save and reload, ordering by year and number on load, and missing, empty,
 * truncated and unwritable files. They also cover export and position lookup by a year/number
 * window, masking, the T_ArchivioGenerico view and the T_InfoSistema statistics window saved
 * alongside. Each test works in its own temporary folder and builds contests with Concorso, and
 * files are read and written whole in binary mode so every byte can be compared.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "archive/ArchivioColonne.h"
#include "archive/InfoSistema.h"
#include "model/Data.h"
#include "tests/Aiuti.h"

using namespace calvendo;
using calvendo::test::P;
using calvendo::test::TCartellaTemporanea;

namespace {

T_Concorso Concorso(int anno, int numero, const char* colonna = nullptr) {
  T_Concorso c;
  // The date is 1 March of the year plus numero days, so within a year a higher number gets a
  // later date; Numero is stored in one byte.
  c.Data = DataDaGiorno(anno, 3, 1) + numero;
  c.Numero = static_cast<std::uint8_t>(numero);
  // Without a column text the contest keeps its default column.
  if (colonna != nullptr) c.Colonna = P(colonna);
  return c;
}

std::string LeggiTutto(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void ScriviTutto(const std::filesystem::path& f, const std::string& s) {
  // The temporary stream is flushed and closed at the end of this statement, before the file is
  // read back.
  std::ofstream(f, std::ios::binary) << s;
}

std::vector<std::pair<int, int>> Chiavi(const T_ArchivioColonne& a) {
  std::vector<std::pair<int, int>> v;
  for (int i = 0; i < a.NumeroDiConcorsi(); ++i)
    v.emplace_back(a.Concorso(i).Anno(), a.Concorso(i).Numero);
  return v;
}

// The window runs from (annoMin, numMin) to (annoMax, numMax).
T_RicercaConcorso Finestra(int annoMin, int numMin, int annoMax, int numMax) {
  T_RicercaConcorso w;
  w.Anno = {annoMin, annoMax};
  w.Numero = {numMin, numMax};
  return w;
}

}  // namespace

TEST(Archivio, WindowTest) {
  struct Caso {
    T_RicercaConcorso w;
    int anno, numero;
    bool accettato;
  };
  // Acceptance orders by year, then number: 2011/1 lies inside 2010/30..2012/2 although 1 is below
  // the minimum number, and a window whose start comes after its end accepts nothing.
  const Caso casi[] = {
      {Finestra(2010, 5, 2010, 9), 2010, 4, false},   {Finestra(2010, 5, 2010, 9), 2010, 5, true},
      {Finestra(2010, 5, 2010, 9), 2010, 9, true},    {Finestra(2010, 5, 2010, 9), 2010, 10, false},
      {Finestra(2010, 5, 2010, 9), 2011, 6, false},   {Finestra(2010, 30, 2012, 2), 2011, 1, true},
      {Finestra(2010, 30, 2012, 2), 2010, 29, false}, {Finestra(2010, 30, 2012, 2), 2012, 3, false},
      {Finestra(2012, 1, 2010, 50), 2011, 5, false},  // first year after the last: nothing
      {Finestra(2012, 1, 2010, 50), 2012, 5, false},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(T_RicercaConcorso::Accetta(c.w, c.anno, c.numero), c.accettato)
        << c.anno << "/" << c.numero;
  }
}

TEST(Archivio, RecordsRoundTripByteForByte) {
  TCartellaTemporanea dir;
  T_ArchivioColonne a(dir.Percorso());
  T_Concorso c = Concorso(2019, 7, "1 X 2 1 X 2 1 X 2 1 X 2 0-0 3-2 A");
  c.Quote.Montepremi = 123456.78;
  c.Quote.Quota = 9876.5;
  c.Quote.Vincitori = 3;
  c.Quote.Riservato1[2] = 0xAB;  // reserved bytes travel unchanged
  c.Schedina[1].SquadraCasa.Imposta("Città");
  c.Schedina[1].SquadraCasa.Caratteri[39] = 'z';  // bytes past the text too
  c.Schedina[21].GolCasa = 3;
  c.Schedina[21].GolFuori = 2;
  c.Schedina[21].GolPresenti = 1;
  a.CancellaLista();
  a.Inserisci(c);
  a.Inserisci(Concorso(2019, 8));
  ASSERT_TRUE(a.Salva());
  const std::string byte = LeggiTutto(dir / kNomeFileArchivio);
  // Two contests, one record each.
  ASSERT_EQ(byte.size(), 2u * 2631);
  std::uint8_t record[2631];
  c.ScriviRecord(record);
  // The first record on disk is exactly what ScriviRecord produces for c, reserved bytes and bytes
  // past the team name included.
  EXPECT_EQ(std::memcmp(byte.data(), record, sizeof record), 0);
  EXPECT_EQ(static_cast<unsigned char>(byte[8]), 7);        // Numero
  EXPECT_EQ(static_cast<unsigned char>(byte[9]), 1);        // sign of match 1
  EXPECT_EQ(static_cast<unsigned char>(byte[49 + 24]), 3);  // Vincitori
  EXPECT_EQ(static_cast<unsigned char>(byte[81]), 5);       // length of the first team name

  T_ArchivioColonne b(dir.Percorso());
  EXPECT_TRUE(b.Carica());
  EXPECT_FALSE(b.Salva(dir / "copia"));  // a missing folder is an error when named
  std::filesystem::create_directories(dir / "copia");
  ASSERT_TRUE(b.Salva(dir / "copia"));
  // The copy saved elsewhere matches the original file byte for byte.
  EXPECT_EQ(LeggiTutto(dir / "copia" / kNomeFileArchivio), byte);
  EXPECT_EQ(b.Concorso(0).Schedina[1].SquadraCasa.Testo(), "Città");
  EXPECT_EQ(b.CodiceRisultatoPosizionale(0, 1), 15);  // 3-2
  EXPECT_EQ(b.CodiceRisultatoPosizionale(1, 1), 0);   // no goals entered
}

TEST(Archivio, LoadingOrdersByYearAndNumber) {
  TCartellaTemporanea dir;
  std::string file;
  std::uint8_t r[2631];
  const std::pair<int, int> ordine[] = {{2012, 3}, {2011, 40}, {2012, 1}, {2011, 40}, {2013, 1}};
  for (std::size_t i = 0; i < std::size(ordine); ++i) {
    T_Concorso c = Concorso(ordine[i].first, ordine[i].second);
    c.Quote.Vincitori = static_cast<std::int32_t>(i);  // tells the two 2011/40 apart
    c.ScriviRecord(r);
    file.append(reinterpret_cast<const char*>(r), sizeof r);
  }
  ScriviTutto(dir / kNomeFileArchivio, file);
  T_ArchivioColonne a(dir.Percorso());
  EXPECT_TRUE(a.Carica());
  EXPECT_EQ(Chiavi(a), (std::vector<std::pair<int, int>>{
                           {2011, 40}, {2011, 40}, {2012, 1}, {2012, 3}, {2013, 1}}));
  EXPECT_EQ(a.Concorso(0).Quote.Vincitori, 3);  // read later, goes first
  EXPECT_EQ(a.Concorso(1).Quote.Vincitori, 1);

  // 2631 x 5 + 100 bytes: five contests and a failure. An archive in use is
  // left as it was; an empty one takes what could be read.
  TCartellaTemporanea altra;
  // The other folder holds only the first two records, 2012/3 and 2011/40, which load sorted.
  ScriviTutto(altra / kNomeFileArchivio, file.substr(0, 2 * sizeof r));
  ASSERT_TRUE(a.Carica(altra.Percorso()));
  // Five whole records followed by 100 bytes that can't make a sixth.
  ScriviTutto(dir / kNomeFileArchivio, file + std::string(100, 'x'));
  std::string motivo;
  EXPECT_FALSE(a.CaricaFile(dir / kNomeFileArchivio, &motivo));
  EXPECT_NE(motivo.find("troncato"), std::string::npos) << motivo;
  EXPECT_EQ(Chiavi(a), (std::vector<std::pair<int, int>>{{2011, 40}, {2012, 3}}));
  T_ArchivioColonne vuoto(dir.Percorso());
  vuoto.CancellaLista();
  EXPECT_FALSE(vuoto.Carica());
  EXPECT_EQ(vuoto.NumeroDiConcorsi(), 5);
}

TEST(Archivio, MissingEmptyAndUnreadableFiles) {
  TCartellaTemporanea dir;
  T_ArchivioColonne a(dir.Percorso());
  EXPECT_FALSE(a.Carica());  // missing: one new contest of today
  ASSERT_EQ(a.NumeroDiConcorsi(), 1);
  EXPECT_EQ(a.Concorso(0).Numero, 1);
  EXPECT_EQ(a.Concorso(0).Data, Oggi());
  EXPECT_TRUE(ColonnaVuota(a.Concorso(0).Colonna));

  ScriviTutto(dir / kNomeFileArchivio, "");
  EXPECT_TRUE(a.Carica());  // an existing empty file: an empty archive
  EXPECT_EQ(a.NumeroDiConcorsi(), 0);
  int primo = -1, ultimo = -1;
  // With no contests there is no first and last year, and any position lookup gives 0.
  EXPECT_FALSE(a.GetPrimoUltimo(primo, ultimo));
  EXPECT_EQ(a.PosizioneConcorso(2000, 1), 0);

  ScriviTutto(dir / kNomeFileArchivio, std::string(50, 'x'));  // only a broken record
  // Fewer bytes than one record: loading fails and the archive again holds a single contest.
  EXPECT_FALSE(a.Carica());
  EXPECT_EQ(a.NumeroDiConcorsi(), 1);
}

TEST(Archivio, AFailedSaveIsReportedAndLeavesNothingBehind) {
  TCartellaTemporanea dir;
  T_ArchivioColonne a(dir.Percorso());
  a.CancellaLista();
  a.Inserisci(Concorso(2020, 1));
  // Something that is not a file stands where the archive goes: the new
  // archive cannot replace it.
  std::filesystem::create_directories(dir / kNomeFileArchivio / "dentro");
  std::string errore;
  EXPECT_FALSE(a.Salva(dir.Percorso(), &errore));
  // The error text names the archive file.
  EXPECT_NE(errore.find(kNomeFileArchivio), std::string::npos) << errore;
  // The directory standing in the way is left in place.
  EXPECT_TRUE(std::filesystem::is_directory(dir / kNomeFileArchivio / "dentro"));
  int voci = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Percorso())) ++voci;
  EXPECT_EQ(voci, 1);  // no temporary file left
}

TEST(Archivio, ExportMaskAndPositions) {
  TCartellaTemporanea dir;
  T_ArchivioColonne a(dir.Percorso());
  a.CancellaLista();
  a.Inserisci(Concorso(2010, 1, "1 1 1 1 1 1 1 1 1 1 1 1 0-0 0-0 0-0"));
  a.Inserisci(Concorso(2010, 2, "X X X X X X X X X X X X A A A"));
  a.Inserisci(Concorso(2011, 1, "2 2 2 2 2 2 2 2 2 2 2 2 1-0 1-0 1-0"));

  ASSERT_TRUE(a.Esporta(dir / "tutto.Bcl", Finestra(2010, 2, 2011, 1)));
  const std::string tutto = LeggiTutto(dir / "tutto.Bcl");
  // The window 2010/2..2011/1 selects the second and third contests, each exported as the 40 raw
  // bytes of its column: 2 x 40 = 80.
  ASSERT_EQ(tutto.size(), 80u);
  EXPECT_EQ(std::memcmp(tutto.data(), &a.Concorso(1).Colonna, 40), 0);
  // An inverted window still succeeds and writes an empty file.
  ASSERT_TRUE(a.Esporta(dir / "niente.Bcl", Finestra(2012, 1, 2011, 1)));
  EXPECT_EQ(LeggiTutto(dir / "niente.Bcl").size(), 0u);

  // PosizioneConcorso gives the index of the first contest at or after the year and number, or the
  // count of contests when none follows: 2012/1 gives 3.
  EXPECT_EQ(a.PosizioneConcorso(2010, 2), 1);
  EXPECT_EQ(a.PosizioneConcorso(2010, 3), 2);  // none left in 2010: the next year
  EXPECT_EQ(a.PosizioneConcorso(2009, 50), 0);
  EXPECT_EQ(a.PosizioneConcorso(2012, 1), 3);
  int primo = 0, ultimo = 0;
  EXPECT_TRUE(a.GetPrimoUltimo(primo, ultimo));
  EXPECT_EQ(primo, 2010);
  EXPECT_EQ(ultimo, 2011);

  // The mask plays six sign positions, with a double mark on the fourth, and one exact score.
  a.ImpostaMaschera(P("1 X 2 1X 1 1 . . . . . . 0-0 . ."));
  EXPECT_TRUE(a.AnalisiPossibile());
  // The masked column clears the sign positions the mask doesn't play.
  const T_Colonna m = a.ColonnaMascherata(0);
  EXPECT_EQ(m.Segni[1], 1);
  EXPECT_EQ(m.Segni[11], 0);     // masked away
  EXPECT_EQ(m.Risultati[1], 1);  // result words untouched
  a.ImpostaMaschera(P("1 X 2 1X 1 1 1 . . . . . 0-0 . ."));
  EXPECT_FALSE(a.AnalisiPossibile());  // seven sign positions
  a.ImpostaMaschera(P("1 X 2 . . . 1 1 1 . . . 0-0 . ."));
  EXPECT_TRUE(a.AnalisiPossibile());  // six, over both groups

  T_Colonna lavoro{};
  const T_RicercaConcorso classe = Finestra(2010, 2, 2011, 1);
  T_ArchivioGenerico g(a, classe, lavoro);
  // The view counts every contest of the archive, not only those inside the window.
  EXPECT_EQ(g.NumeroDiConcorsi(), 3);
  // Contest 0, 2010/1, falls before the window; contest 2, 2011/1, is its last.
  EXPECT_FALSE(g.ConcorsoAccettatoAncheNV(0));
  EXPECT_TRUE(g.ConcorsoAccettatoAncheNV(2));
  // Copies contest 1's column into the working column given to the constructor.
  g.SetGlobalWorkCol(1);
  EXPECT_EQ(lavoro, a.Concorso(1).Colonna);
  int numero = 0, anno = 0;
  std::string testo;
  // Contest 2 yields its number, its year and its twelve signs as text.
  g.GetConcData(2, numero, testo, anno);
  EXPECT_EQ(numero, 1);
  EXPECT_EQ(anno, 2011);
  EXPECT_EQ(testo, "222222222222");
}

TEST(Archivio, OutcomeCodes) {
  // Codes pinned for a few scores (home goals, away goals): 0-0 gives 1, 1-3 gives 8, 3-2 gives
  // 15, and both 4-1 and 3-3 give 16.
  EXPECT_EQ(CodiceRisultato(4, 1), 16);
  EXPECT_EQ(CodiceRisultato(0, 0), 1);
  EXPECT_EQ(CodiceRisultato(3, 2), 15);
  EXPECT_EQ(CodiceRisultato(3, 3), 16);
  EXPECT_EQ(CodiceRisultato(1, 3), 8);
}

TEST(Archivio, StatisticsWindowFollowsTheArchive) {
  TCartellaTemporanea dir;
  T_ArchivioColonne a(dir.Percorso());
  a.CancellaLista();
  a.Inserisci(Concorso(2010, 3));
  a.Inserisci(Concorso(2011, 20));
  T_InfoSistema info;
  // Before any update the window doesn't match the archive's span.
  EXPECT_FALSE(info.ClasseDiConcorsiStandard(a));
  info.AggiornaClasseDiConcorsi(a);
  // The update stretches the window from the first contest, 2010/3, to the last, 2011/20.
  EXPECT_EQ(info.ClasseDiConcorsi, Finestra(2010, 3, 2011, 20));
  EXPECT_TRUE(info.ClasseDiConcorsiStandard(a));
  EXPECT_TRUE(info.AlLimite(a));

  // A window that reached the newest contest keeps reaching it through a save.
  a.Inserisci(Concorso(2011, 21));
  // A newer contest leaves the window short until ImpostaLimiteMassimo moves its end to 2011/21.
  EXPECT_FALSE(info.AlLimite(a));
  info.ImpostaLimiteMassimo(a);
  EXPECT_TRUE(info.AlLimite(a));
  info.IgnoraRipetizioni = false;
  info.Solo12Cat = true;
  {
    TFileBinario f(dir / "info.bin", TFileBinario::Modo::Scrittura);
    ASSERT_TRUE(info.Salva(f, a));
  }
  // The saved block always has this fixed size.
  EXPECT_EQ(std::filesystem::file_size(dir / "info.bin"), T_InfoSistema::kDimensioneBlocco);
  a.Inserisci(Concorso(2012, 1));
  T_InfoSistema letta;
  letta.IgnoraValori = false;
  TFileBinario f(dir / "info.bin", TFileBinario::Modo::Lettura);
  ASSERT_TRUE(letta.Carica(f, a));
  // Saved while at the limit, the window is stretched on load to the contest added since, 2012/1.
  EXPECT_EQ(letta.ClasseDiConcorsi, Finestra(2010, 3, 2012, 1));
  EXPECT_FALSE(letta.IgnoraRipetizioni);
  EXPECT_TRUE(letta.Solo12Cat);
  EXPECT_TRUE(letta.IgnoraColonneFiltro);
  EXPECT_FALSE(letta.IgnoraValori);  // not in the block: left as it was

  // A window that stopped short stays where it was.
  info.ClasseDiConcorsi.Numero.Max = 2;
  {
    TFileBinario g(dir / "info2.bin", TFileBinario::Modo::Scrittura);
    ASSERT_TRUE(info.Salva(g, a));
  }
  TFileBinario g(dir / "info2.bin", TFileBinario::Modo::Lettura);
  ASSERT_TRUE(letta.Carica(g, a));
  EXPECT_EQ(letta.ClasseDiConcorsi.Anno.Max, 2011);
  // Saved short of the newest contest, the window's end 2011/2 is read back unchanged.
  EXPECT_EQ(letta.ClasseDiConcorsi.Numero.Max, 2);
}
