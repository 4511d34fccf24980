// The commands "championships import" and "championships standings" on a
// small hand-made folder of football.json files: what the import reports, the
// standings table (whole season, first days, penalties), the ways of naming
// nation, championship and season, the program's own database folder, and
// the refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "championships/Campionato.h"
#include "championships/GestoreCampionati.h"
#include "championships/InfoCampionati.h"
#include "cli/Comandi.h"
#include "model/Cartelle.h"
#include "tests/Aiuti.h"

using namespace calvendo;
using calvendo::test::TCartellaTemporanea;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

struct Esito {
  int stato;
  std::string out, err;
};

// Runs the command through cli::Esegui with string streams instead of the console, so each test
// can compare the exact text printed. The tests below expect status 0 on success and 2 on every
// refusal.
Esito Esegui(std::vector<std::string> arg) {
  std::ostringstream out, err;
  const int stato = cli::Esegui(arg, out, err);
  return {stato, out.str(), err.str()};
}

// Adds a "score" object holding the full-time pair only when ft is given. The import counts a
// match without it as still to be played: the two Matchday 3 matches give "Partite da giocare: 2".
json Partita(const std::string& turno, const std::string& data, const std::string& casa,
             const std::string& fuori, std::optional<std::pair<int, int>> ft = std::nullopt) {
  json m = {{"round", turno}, {"date", data}, {"team1", casa}, {"team2", fuori}};
  if (ft) m["score"] = {{"ft", {ft->first, ft->second}}};
  return m;
}

// The season subfolder does not exist yet in a fresh temporary folder, so it is created before the
// file is opened.
void ScriviCampionato(const fs::path& file, const std::vector<json>& partite) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << json{{"name", "Prova"}, {"matches", partite}}.dump(1);
}

// Two days played and one to play in Serie A, one match of the Premier
// League, and a play-off match that is left out.
fs::path CartellaDiProva(const fs::path& radice) {
  // The import takes the country from the file name. The "br.1.json" case below is skipped with
  // the warning 'paese sconosciuto "br"'.
  const fs::path cartella = radice / "json";
  ScriviCampionato(
      cartella / "2023-24/it.1.json",
      {Partita("Matchday 1", "2023-08-19", "AC Milan", "Inter", std::pair{2, 1}),
       Partita("Matchday 1", "2023-08-20", "SSC Napoli", "Juventus FC", std::pair{0, 0}),
       Partita("Matchday 2", "2023-08-26", "Inter", "SSC Napoli", std::pair{3, 0}),
       Partita("Matchday 2", "2023-08-27", "Juventus FC", "AC Milan", std::pair{1, 1}),
       Partita("Matchday 3", "2023-09-02", "Inter", "Juventus FC"),
       Partita("Matchday 3", "2023-09-03", "AC Milan", "SSC Napoli"),
       Partita("Playoff, Final", "2024-06-01", "Inter", "AC Milan", std::pair{5, 0})});
  ScriviCampionato(
      cartella / "2023-24/en.1.json",
      {Partita("Matchday 1", "2023-08-12", "Arsenal FC", "Chelsea FC", std::pair{1, 0})});
  return cartella;
}

// Only the four scored Serie A matches count, with 3 points for a win and 1 for a draw. Milan beat
// Inter 2-1 and drew 1-1 at Juventus, for 4 points and goals 3-2. Inter beat Napoli 3-0, for 3
// points and goals 4-2. The play-off 5-0 appears nowhere.
const char* const kSerieA =
    "Italia - Serie A 2023/2024, giornate disputate 2 di 3\n"
    "Pos  Squadra    G   V   N   P  GF  GS  Pt\n"
    "  1  Milan      2   1   1   0   3   2   4\n"
    "  2  Inter      2   1   0   1   4   2   3\n"
    "  3  Juventus   2   0   2   0   1   1   2\n"
    "  4  Napoli     2   0   1   1   0   3   1\n";

// Each test starts from a temporary folder where the test files have just been imported into a
// database under "db".
class ComandiCampionati : public ::testing::Test {
 protected:
  void SetUp() override {
    json_ = CartellaDiProva(t_.Percorso());
    const Esito e = Esegui({"championships", "import", json_.string(), "--db", Db()});
    ASSERT_EQ(e.stato, 0) << e.err;
    // The counts trace the files: 5 played matches (4 Serie A and 1 Premier), 2 still to play and
    // 1 excluded play-off. The 6 teams are 4 Italian and 2 English. The import prints the database
    // folder it wrote last.
    ASSERT_EQ(e.out,
              "File letti: 2\n"
              "Stagioni scritte: 2\n"
              "Partite disputate: 5\n"
              "Partite da giocare: 2\n"
              "Partite escluse (play-off, spareggi, finali): 1\n"
              "Squadre: 6 (nuove: 6)\n"
              "Nazioni aggiunte: 8\n"
              "File saltati: 0\n"
              "Database: " +
                  Db() + "\n");
  }
  // The folder is not created here; the import makes it. Standings on a folder that does not exist
  // are refused in Rifiuti.
  std::string Db() const { return (t_ / "db").string(); }

  TCartellaTemporanea t_;
  fs::path json_;
};

TEST_F(ComandiCampionati, ClassificaDellaStagioneNominataInOgniModo) {
  // Each row names the same season differently: case and surrounding spaces in the nation, a
  // letter, name or level for the championship, and a start year or either season spelling. Each
  // must give exactly kSerieA. "8" is also accepted for the nation, while "9" is refused in
  // Rifiuti.
  const std::vector<std::vector<std::string>> modi = {{"Italia", "A", "2023"},
                                                      {"italia", "serie a", "2023-24"},
                                                      {" ITALIA ", "1", "2023/2024"},
                                                      {"8", "SerieA", "2023"}};
  for (const auto& m : modi) {
    const Esito e = Esegui({"championships", "standings", m[0], m[1], m[2], "--db", Db()});
    EXPECT_EQ(e.stato, 0) << e.err;
    EXPECT_EQ(e.out, kSerieA) << m[0] << " " << m[1] << " " << m[2];
  }
  // The argument "Premier" is matched although the header prints the championship under a longer
  // name.
  const Esito premier =
      Esegui({"championships", "standings", "Inghilterra", "Premier", "2023", "--db", Db()});
  EXPECT_EQ(premier.stato, 0) << premier.err;
  EXPECT_EQ(premier.out,
            "Inghilterra - 1\xC2\xBA Premier 2023/2024, giornate disputate 1 di 1\n"
            "Pos  Squadra   G   V   N   P  GF  GS  Pt\n"
            "  1  Arsenal   1   1   0   0   1   0   3\n"
            "  2  Chelsea   1   0   0   1   0   1   0\n");
}

// --day limits the table to the first N days, while the header still gives the total of 3. After
// day 1, Milan has 3 points from the 2-1, Juventus and Napoli 1 each from their 0-0, and Inter
// none.
TEST_F(ComandiCampionati, ClassificaDopoLePrimeGiornate) {
  const Esito e =
      Esegui({"championships", "standings", "Italia", "A", "2023", "--day", "1", "--db", Db()});
  EXPECT_EQ(e.stato, 0) << e.err;
  EXPECT_EQ(e.out,
            "Italia - Serie A 2023/2024, giornate disputate 1 di 3\n"
            "Pos  Squadra    G   V   N   P  GF  GS  Pt\n"
            "  1  Milan      1   1   0   0   2   1   3\n"
            "  2  Juventus   1   0   1   0   0   0   1\n"
            "  3  Napoli     1   0   1   0   0   0   1\n"
            "  4  Inter      1   0   0   1   1   2   0\n");
  const Esito zero =
      Esegui({"championships", "standings", "Italia", "A", "2023", "--day", "0", "--db", Db()});
  EXPECT_EQ(zero.stato, 0) << zero.err;
  // With --day 0 no match counts, so every row is all zeros. The test checks only Napoli's row.
  EXPECT_NE(zero.out.find("  4  Napoli     0   0   0   0   0   0   0\n"), std::string::npos)
      << zero.out;
}

// The penalty is written straight into the season file through the championship classes, not
// through the command line. It then has to show in the command's table.
TEST_F(ComandiCampionati, LaPenalizzazioneTogliePuntiEComparesottoLaTabella) {
  // Two points docked from Milan, as the results window would save them.
  TInfoCampionati info;
  ASSERT_TRUE(info.Carica(fs::path(Db()) / kFileInfoCampionati));
  TGestoreCampionati gestore(Db(), *info.Nazione(kNazioneItalia), kNazioneItalia);
  ASSERT_TRUE(gestore.CaricaNomiSquadre());
  TCampionato stagione(&gestore);
  const fs::path file = FileCampionato(Db(), *info.Nazione(kNazioneItalia), 1, 2023);
  ASSERT_TRUE(stagione.Carica(file));
  const auto& nomi = stagione.NomiSquadreCampionato;
  const auto milan = std::find(nomi.begin(), nomi.end(), "Milan");
  ASSERT_NE(milan, nomi.end());
  // Penalizzazioni is indexed by the team's position in NomiSquadreCampionato, so the position is
  // found by name first.
  stagione.Penalizzazioni[static_cast<std::size_t>(milan - nomi.begin())] = 2;
  ASSERT_TRUE(stagione.Salva(file));

  const Esito e = Esegui({"championships", "standings", "Italia", "A", "2023", "--db", Db()});
  EXPECT_EQ(e.stato, 0) << e.err;
  // Milan drops from 4 to 2 points, so Inter's 3 puts it first. Milan still stays above Juventus
  // on 2, and a line under the table names the penalty.
  EXPECT_EQ(e.out,
            "Italia - Serie A 2023/2024, giornate disputate 2 di 3\n"
            "Pos  Squadra    G   V   N   P  GF  GS  Pt\n"
            "  1  Inter      2   1   0   1   4   2   3\n"
            "  2  Milan      2   1   1   0   3   2   2\n"
            "  3  Juventus   2   0   2   0   1   1   2\n"
            "  4  Napoli     2   0   1   1   0   3   1\n"
            "Penalizzazione: Milan -2 punti\n");

  // A second import of the same files keeps it.
  ASSERT_EQ(Esegui({"championships", "import", json_.string(), "--db", Db()}).stato, 0);
  EXPECT_EQ(Esegui({"championships", "standings", "Italia", "A", "2023", "--db", Db()}).out, e.out);
}

TEST_F(ComandiCampionati, Rifiuti) {
  const std::string db = Db();
  // Each case pairs arguments with a piece of the expected message. Every refusal must exit with
  // status 2, print nothing on standard output and put that message on the error stream.
  const struct {
    std::vector<std::string> Argomenti;
    const char* Messaggio;
  } casi[] = {
      {{"championships"}, "uso: championships import"},
      {{"championships", "table"}, "comando championships sconosciuto: table"},
      {{"championships", "import", "--db", db}, "vuole la cartella dei risultati"},
      {{"championships", "import", json_.string(), "--day", "1"}, "opzione sconosciuta: --day"},
      {{"championships", "import", json_.string(), "--db"}, "manca il valore di --db"},
      {{"championships", "standings", "Italia", "A", "--db", db},
       "vuole NAZIONE CAMPIONATO STAGIONE"},
      {{"championships", "standings", "Brasile", "A", "2023", "--db", db},
       "nazione sconosciuta: Brasile"},
      {{"championships", "standings", "9", "A", "2023", "--db", db}, "nazione sconosciuta: 9"},
      {{"championships", "standings", "Italia", "Z", "2023", "--db", db},
       "campionato sconosciuto per Italia: Z"},
      {{"championships", "standings", "Scozia", "3", "2023", "--db", db},
       "campionato sconosciuto per Scozia: 3"},
      {{"championships", "standings", "Italia", "A", "20x3", "--db", db}, "stagione non valida"},
      {{"championships", "standings", "Italia", "B", "2023", "--db", db},
       "Stagione non presente nel database"},
      {{"championships", "standings", "Italia", "A", "2022", "--db", db},
       "Stagione non presente nel database"},
      {{"championships", "standings", "Italia", "A", "2023", "--day", "4", "--db", db},
       "la stagione ha 3 giornate, non 4"},
      {{"championships", "standings", "Italia", "A", "2023", "--day", "-1", "--db", db},
       "--day vuole un numero di giornate"},
      {{"championships", "standings", "Italia", "A", "2023", "--db", db + "/manca"},
       "Database dei campionati non trovato"},
  };
  for (const auto& c : casi) {
    const Esito e = Esegui(c.Argomenti);
    EXPECT_EQ(e.stato, 2) << c.Messaggio;
    EXPECT_EQ(e.out, "") << c.Messaggio;
    EXPECT_NE(e.err.find(c.Messaggio), std::string::npos) << e.err;
  }
}

TEST_F(ComandiCampionati, UnaImportazioneNonRiuscitaNonToccaIlDatabase) {
  // Truncating the Premier file into invalid JSON makes the whole import fail.
  std::ofstream(json_ / "2023-24/en.1.json") << "{\"matches\": [{\"round\": \"Matchday 1\",";
  const fs::path info = fs::path(Db()) / kFileInfoCampionati;
  // The write times of the info file and of an already imported season are taken before the failed
  // import. Equal times afterwards show that neither file was rewritten, although the Serie A file
  // was still readable.
  const auto prima = fs::last_write_time(info);
  // The season file is under the nation's folder, with the championship and the start year in its
  // name.
  const std::string file = (fs::path(Db()) / "Italia" / "SerieA_2023.dat").string();
  const auto primaStagione = fs::last_write_time(file);
  const Esito e = Esegui({"championships", "import", json_.string(), "--db", Db()});
  EXPECT_EQ(e.stato, 2);
  EXPECT_NE(e.err.find("Importazione non riuscita"), std::string::npos) << e.err;
  EXPECT_NE(e.err.find("en.1.json"), std::string::npos) << e.err;
  EXPECT_EQ(fs::last_write_time(info), prima);
  EXPECT_EQ(fs::last_write_time(file), primaStagione);
  // What is left out is said, and does not stop the import.
  ScriviCampionato(json_ / "2023-24/en.1.json", {Partita("Matchday 1", "2023-08-12", "A", "B")});
  ScriviCampionato(json_ / "2023-24/br.1.json", {Partita("Matchday 1", "2023-08-12", "A", "B")});
  const Esito saltato = Esegui({"championships", "import", json_.string(), "--db", Db()});
  EXPECT_EQ(saltato.stato, 0) << saltato.err;
  EXPECT_NE(saltato.out.find("File saltati: 1\n"), std::string::npos) << saltato.out;
  EXPECT_NE(saltato.err.find("calvendo-cli: avviso: File saltato, paese sconosciuto \"br\""),
            std::string::npos)
      << saltato.err;
}

// Without --db both commands use the database folder of the program. TCartelleUtenteDiProva points
// the user folders into the temporary folder, so the real one is never touched.
TEST(ComandiCampionatiPredefiniti, SenzaDbLavoranoSulDatabaseDelProgramma) {
  TCartellaTemporanea t;
  const test::TCartelleUtenteDiProva cartelle(t.Percorso());
  const fs::path json = CartellaDiProva(t.Percorso());
  const Esito e = Esegui({"championships", "import", json.string()});
  ASSERT_EQ(e.stato, 0) << e.err;
  TBasiCartelle basi;
  basi.DatiLocali = t / "dati";
  // The expected folder is rebuilt from a local data base of t / "dati" with CostruisciCartelle
  // and CartellaCampionati. The import must report and fill that same folder.
  const fs::path db = CartellaCampionati(CostruisciCartelle(basi).DatiCondivisi);
  EXPECT_NE(e.out.find("Database: " + db.string() + "\n"), std::string::npos) << e.out;
  EXPECT_TRUE(fs::is_regular_file(db / kFileInfoCampionati));
  const Esito c = Esegui({"championships", "standings", "Italia", "A", "2023"});
  EXPECT_EQ(c.stato, 0) << c.err;
  EXPECT_EQ(c.out, kSerieA);
}

TEST(ComandiCampionatiPredefiniti, LAiutoLiDescrive) {
  // The help text must list both subcommands with their arguments and options.
  const Esito e = Esegui({"help"});
  EXPECT_NE(e.out.find("championships import CARTELLA [--db CARTELLA_DB]"), std::string::npos);
  EXPECT_NE(e.out.find("championships standings NAZIONE CAMPIONATO STAGIONE [--day N]"),
            std::string::npos);
}

}  // namespace
