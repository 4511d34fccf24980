/*
 * Checks that a list of columns round-trips through a binary file and that failed loads and saves
 * change nothing. The saved file is the columns' memory image, 40 bytes per column, with no
 * header. Loads go through TFileBinario with CaricaDaFile or through a path with CaricaDaPercorso
 * and ImpostaDaPercorso. A load either replaces the list or leaves it as it was and gives a
 * reason. Loading with development expands each record before inserting it, and Imposta also
 * merges the result, which is why limits and damaged records are checked before anything changes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <tuple>
#include <vector>

#include "model/ListaColonne.h"
#include "tests/Aiuti.h"

using namespace calvendo;
using calvendo::test::Colonne;
using calvendo::test::Elenco;
using calvendo::test::P;
using calvendo::test::TCartellaTemporanea;

namespace {

std::string LeggiTutto(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void ScriviByte(const std::filesystem::path& f, const std::string& byte) {
  std::ofstream out(f, std::ios::binary);
  out << byte;
}

// Keeps each warning's text and ignores its kind, so a test can check exactly which messages the
// user saw.
class AvvisiRegistrati : public IAvvisi {
 public:
  std::vector<std::string> testi;
  void Mostra(TipoAvviso, std::string_view t) override { testi.emplace_back(t); }
};

}  // namespace

TEST(FileColonne, SaveAndLoadRoundTripByteForByte) {
  TCartellaTemporanea dir;
  TAmbienteColonneFisso amb;
  T_GestoreListaColonne l(amb);
  const auto v = Elenco(P("1X 2 X2 1 . 1X2 1 X . 2 1X 12 0-0+A 1-2 ."), 9);
  for (const auto& c : v) l.AggiungiColonna(c);
  const auto file = dir / "prova.Bcl";
  ASSERT_TRUE(l.SalvaSuFile(file));
  const std::string byte = LeggiTutto(file);
  // The file has no header: 40 bytes for each column, so its size is the column count times 40.
  ASSERT_EQ(byte.size(), v.size() * 40);
  // The bytes equal the vector's own memory, so the record layout is the in-memory layout of
  // T_Colonna.
  EXPECT_EQ(std::memcmp(byte.data(), v.data(), byte.size()), 0);

  T_GestoreListaColonne letta(amb);
  // This column must disappear after the load, which shows that loading replaces the list rather
  // than appending to it.
  letta.AggiungiColonna(T_Colonna{});  // replaced by the load
  TFileBinario f(file, TFileBinario::Modo::Lettura);
  EXPECT_TRUE(letta.CaricaDaFile(f, false));
  EXPECT_EQ(Colonne(letta), v);
  // After the load, Current is the last node, so its Next must be null.
  EXPECT_EQ(letta.Current->Next, nullptr);
  EXPECT_EQ(std::filesystem::directory_iterator(dir.Percorso())->path(), file);  // no leftovers
}

TEST(FileColonne, EmptyAndTruncatedFiles) {
  TCartellaTemporanea dir;
  TAmbienteColonneFisso amb;
  T_GestoreListaColonne l(amb);
  ScriviByte(dir / "vuoto.Bcl", "");
  TFileBinario vuoto(dir / "vuoto.Bcl", TFileBinario::Modo::Lettura);
  // An empty file is a valid list of zero columns and loads successfully.
  EXPECT_TRUE(l.CaricaDaFile(vuoto, false));
  EXPECT_EQ(l.NumeroDiColonne, 0);

  // 85 bytes: two whole records and five bytes of a third. The file is not
  // a column file: the list keeps what it held.
  const T_Colonna tenuta = P("1 X 2 . . . 1 1 1 . . . 0-0 . .");
  l.AggiungiColonna(tenuta);
  // The file is 85 bytes, 2 × 40 + 5. The values at offsets 0, 40 and 80 mark where each record
  // starts.
  std::string byte(85, '\0');
  byte[0] = 1;
  byte[40] = 2;
  byte[80] = 4;
  ScriviByte(dir / "tronco.Bcl", byte);
  TFileBinario tronco(dir / "tronco.Bcl", TFileBinario::Modo::Lettura);
  std::string motivo;
  EXPECT_FALSE(l.CaricaDaFile(tronco, false, &motivo));
  EXPECT_NE(motivo.find("troncato"), std::string::npos) << motivo;
  EXPECT_EQ(Colonne(l), std::vector<T_Colonna>{tenuta});
  // The path-based loaders refuse the same file, and their reason includes the file's name.
  EXPECT_FALSE(l.CaricaDaPercorso(dir / "tronco.Bcl", &motivo));
  EXPECT_NE(motivo.find("tronco.Bcl"), std::string::npos) << motivo;
  EXPECT_FALSE(l.ImpostaDaPercorso(dir / "tronco.Bcl", &motivo));
  EXPECT_EQ(Colonne(l), std::vector<T_Colonna>{tenuta});
  // The whole records alone load.
  ScriviByte(dir / "intero.Bcl", byte.substr(0, 80));
  ASSERT_TRUE(l.CaricaDaPercorso(dir / "intero.Bcl"));
  ASSERT_EQ(l.NumeroDiColonne, 2);
  // The two records come back in file order, First then Current.
  EXPECT_EQ(l.First->Col.Segni[1], 1);
  EXPECT_EQ(l.Current->Col.Segni[1], 2);
}

TEST(FileColonne, MoreColumnsThanTheMemoryHoldsAreRefusedBeforeLoading) {
  TCartellaTemporanea dir;
  TAmbienteColonneFisso amb;
  amb.Lunghezza = 8;
  T_GestoreListaColonne l(amb);
  const T_Colonna lunga = P("1 X 2 1 X . 1 1 1 . . . 0-0 . .");  // 5 columns of 8
  l.AggiungiColonna(lunga);
  l.AggiungiColonna(lunga);
  ASSERT_TRUE(l.SalvaSuFile(dir / "s.Bcl"));
  // Each tuple is development, column limit, expected result. Without development the file holds 2
  // columns, so a limit of 1 fails and 2 succeeds. With development each record gives 5 columns,
  // 10 in all, so 9 fails and 10 succeeds.
  for (const auto& [sviluppo, massimo, ok] : std::vector<std::tuple<bool, std::int64_t, bool>>{
           {false, 1, false}, {false, 2, true}, {true, 9, false}, {true, 10, true}}) {
    SCOPED_TRACE(std::to_string(sviluppo) + " " + std::to_string(massimo));
    amb.Massimo = massimo;
    T_GestoreListaColonne m(amb);
    m.AggiungiColonna(lunga);
    TFileBinario f(dir / "s.Bcl", TFileBinario::Modo::Lettura);
    std::string motivo;
    EXPECT_EQ(m.CaricaDaFile(f, sviluppo, &motivo), ok);
    if (ok) {
      EXPECT_EQ(m.NumeroDiColonne, sviluppo ? 10 : 2);
    } else {
      EXPECT_EQ(motivo.rfind("Memoria Esaurita.", 0), 0u) << motivo;
      // The refused load leaves m holding only its one earlier column.
      EXPECT_EQ(m.NumeroDiColonne, 1);
    }
  }
}

TEST(FileColonne, LoadingWithDevelopment) {
  TCartellaTemporanea dir;
  TAmbienteColonneFisso amb;
  amb.Lunghezza = 8;
  T_GestoreListaColonne l(amb);
  const T_Colonna lunga = P("1 X 2 1 X . 1 1 1 . . . 0-0 . .");  // 9 matches: 5 columns of 8
  const T_Colonna corta = P("1 X 2 . . . 1 1 1 . . . 0-0 . .");  // 7 matches: nothing at 8
  l.AggiungiColonna(lunga);
  l.AggiungiColonna(corta);
  ASSERT_TRUE(l.SalvaSuFile(dir / "s.Bcl"));
  TFileBinario f(dir / "s.Bcl", TFileBinario::Modo::Lettura);
  EXPECT_TRUE(l.CaricaDaFile(f, true));
  // At length 8, lunga develops into 5 columns and corta into none, so the result is lunga's
  // development alone.
  EXPECT_EQ(Colonne(l), Elenco(lunga, 8));
}

TEST(FileColonne, UnreadableFileKeepsTheListAndTellsTheUser) {
  TCartellaTemporanea dir;
  AvvisiRegistrati avvisi;
  TAmbienteColonneFisso amb;
  amb.Messaggi = &avvisi;
  T_GestoreListaColonne l(amb);
  l.AggiungiColonna(P("1 X 2 . . . 1 1 1 . . . 0-0 . ."));
  // A folder opens but cannot be read: an input/output error, not an end of file.
  TFileBinario f(dir.Percorso(), TFileBinario::Modo::Lettura);
  // Opening the folder succeeds; only the read fails, with an input/output error, which must not
  // be mistaken for an empty file.
  ASSERT_TRUE(f.Aperto());
  EXPECT_FALSE(l.CaricaDaFile(f, false));
  EXPECT_EQ(l.NumeroDiColonne, 1);
  ASSERT_EQ(avvisi.testi.size(), 1u);
  // Exactly one warning is shown, with this exact text.
  EXPECT_EQ(avvisi.testi[0], "Errore di lettura sul file. Impossibile leggere le colonne.");
}

TEST(FileColonne, AFailedSaveKeepsThePreviousFile) {
  TCartellaTemporanea dir;
  TAmbienteColonneFisso amb;
  T_GestoreListaColonne l(amb);
  l.AggiungiColonna(P("1 X 2 . . . 1 1 1 . . . 0-0 . ."));
  const auto file = dir / "buono.Bcl";
  ASSERT_TRUE(l.SalvaSuFile(file));
  const std::string prima = LeggiTutto(file);

  // The writer gives up half way: the good copy must survive, with no leftovers.
  std::string errore;
  EXPECT_FALSE(SalvaInSicurezza(
      file,
      [](TFileBinario& f) {
        // The writer produces 20 zero bytes, half a record, and then reports failure.
        const char mezzo[20] = {};
        f.Scrivi(mezzo, sizeof mezzo);
        return false;
      },
      &errore));
  EXPECT_FALSE(errore.empty());
  EXPECT_EQ(LeggiTutto(file), prima);
  int file_nella_cartella = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Percorso())) {
    ++file_nella_cartella;
  }
  // Exactly one entry in the folder: the good file, with no temporary file left beside it.
  EXPECT_EQ(file_nella_cartella, 1);

  // A folder that does not exist: false and a reason, never a crash.
  EXPECT_FALSE(l.SalvaSuFile(dir / "manca" / "x.Bcl", &errore));
  // The reason names the missing folder.
  EXPECT_NE(errore.find("manca"), std::string::npos);
}

TEST(FileColonne, LoadersThatMergeAfterLoading) {
  TCartellaTemporanea dir;
  TAmbienteColonneFisso amb;
  T_GestoreListaColonne l(amb);
  const T_Colonna f = P("1X2 2 2 . . . 1 1 1 . . . 0-0 . .");
  // "1X2" on the first match develops into three single columns.
  l.Sviluppa(f, true);
  ASSERT_TRUE(l.SalvaSuFile(dir / "tre.Bcl"));
  std::string errore;
  ASSERT_TRUE(l.CaricaDaPercorso(dir / "tre.Bcl", &errore)) << errore;
  // CaricaDaPercorso keeps the records as they are in the file.
  EXPECT_EQ(l.NumeroDiColonne, 3);  // as it is
  ASSERT_TRUE(l.ImpostaDaPercorso(dir / "tre.Bcl", &errore)) << errore;
  EXPECT_EQ(Colonne(l), std::vector<T_Colonna>{f});  // merged
  // ImpostaDaPercorso merges the three back into f and sets Accorpato.
  EXPECT_TRUE(l.Accorpato);

  T_GestoreListaColonne copia(amb);
  T_GestoreListaColonne sorgente(amb);
  sorgente.Sviluppa(f, true);
  // Builds the list from another list's first node; the source keeps its three columns.
  copia.ImpostaDaMemoria(sorgente.First);
  EXPECT_EQ(Colonne(copia), std::vector<T_Colonna>{f});
  EXPECT_EQ(sorgente.NumeroDiColonne, 3);  // the source is untouched

  ScriviByte(dir / "vuoto.Bcl", "");
  // An empty file gives an empty list and still counts as success.
  EXPECT_TRUE(l.ImpostaDaPercorso(dir / "vuoto.Bcl"));
  EXPECT_EQ(l.NumeroDiColonne, 0);
  EXPECT_FALSE(l.CaricaDaPercorso(dir / "manca.Bcl", &errore));
  EXPECT_FALSE(l.ImpostaDaPercorso(dir / "manca.Bcl", &errore));
  EXPECT_NE(errore.find("manca.Bcl"), std::string::npos);
}

TEST(FileColonne, ADamagedRecordIsNotDevelopedIntoBillionsOfColumns) {
  TCartellaTemporanea dir;
  TAmbienteColonneFisso amb;
  amb.Lunghezza = 7;
  T_GestoreListaColonne l(amb);
  const T_Colonna buona = P("1 X 2 . . . 1 1 1 . . . 0-0 . .");
  std::string byte(reinterpret_cast<const char*>(&buona), 40);
  // Every bit of the middle record is set, so it marks signs even on matches that do not exist;
  // developed, it would yield an enormous number of columns.
  byte += std::string(40, '\xFF');  // every bit set: signs where no match is
  byte += std::string(reinterpret_cast<const char*>(&buona), 40);
  ScriviByte(dir / "rotto.Bcl", byte);
  const T_Colonna tenuta = P("2 2 2 . . . 1 1 1 . . . 1-1 . .");
  l.AggiungiColonna(tenuta);
  TFileBinario f(dir / "rotto.Bcl", TFileBinario::Modo::Lettura);
  std::string motivo;
  EXPECT_FALSE(l.CaricaDaFile(f, true, &motivo));
  // The reason names the damaged record, the second one in the file.
  EXPECT_NE(motivo.find("colonna 2"), std::string::npos) << motivo;
  EXPECT_EQ(Colonne(l), std::vector<T_Colonna>{tenuta});  // the list is as it was
  // Loaded as it is (no development), the record is only a record.
  TFileBinario g(dir / "rotto.Bcl", TFileBinario::Modo::Lettura);
  // Without development the damaged record is not expanded, so all three records load.
  EXPECT_TRUE(l.CaricaDaFile(g, false));
  EXPECT_EQ(l.NumeroDiColonne, 3);
}
