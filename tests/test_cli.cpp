/*
 * Runs the command-line entry cli::Esegui in process on argument vectors and checks its exit
 * status and the text it writes to the output and error streams. Column and archive files are
 * first written into a temporary folder through the model classes, then read back by the commands.
 * Successful runs return 0. Every refusal returns 2, leaves the output empty and, except for an
 * unknown command, writes exactly one error line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "archive/ArchivioColonne.h"
#include "cli/Comandi.h"
#include "cli/Notazione.h"
#include "model/Data.h"
#include "model/ListaColonne.h"
#include "tests/Aiuti.h"

using namespace calvendo;
using calvendo::test::P;
using calvendo::test::TCartellaTemporanea;

namespace {

// Exit status plus everything written to each stream during one run.
struct Esito {
  int stato;
  std::string out, err;
};

// Fresh string streams on every call keep the output of earlier runs out of later checks.
Esito Esegui(std::vector<std::string> arg) {
  std::ostringstream out, err;
  const int stato = cli::Esegui(arg, out, err);
  return {stato, out.str(), err.str()};
}

}  // namespace

TEST(Cli, NotationRoundTrip) {
  const std::string testo = "1X 2 X2 1 . 1X2 1 X . 2 1X 12 0-0+A 1-2 .";
  // The printed form is canonical: a parsed column gives back exactly this text.
  EXPECT_EQ(cli::ScriviColonna(P(testo)), testo);
  // Lower case and order of signs do not matter on input.
  EXPECT_EQ(cli::ScriviColonna(P("x1 2 2x 1 . 2x1 1 x . 2 1x 21 a+0-0 1-2 .")), testo);
}

TEST(Cli, CountAndList) {
  auto e = Esegui({"count", "1X 2 2 1 . . 1 1 1 . . . 0-0 . .", "7"});
  EXPECT_EQ(e.stato, 0);
  EXPECT_EQ(e.out, "7\n");
  // The column can also be spread over separate arguments. With two outcomes on match 13, the
  // expected count becomes 4.
  e = Esegui({"count", "1X", "2", "2", ".", ".", ".", "1", "1", "1", ".", ".", ".", "0-0+1-1", ".",
              ".", "7"});
  EXPECT_EQ(e.stato, 0);
  EXPECT_EQ(e.out, "4\n");
  // At length 7 all seven filled matches are used. The double "1X" on match 1 splits into two
  // columns, one per sign, and they are printed in that order.
  e = Esegui({"list", "1X 2 2 . . . 1 1 1 . . . 0-0 . .", "7"});
  EXPECT_EQ(e.stato, 0);
  EXPECT_EQ(e.out,
            "1 2 2 . . . 1 1 1 . . . 0-0 . .\n"
            "X 2 2 . . . 1 1 1 . . . 0-0 . .\n");
}

TEST(Cli, BadInputIsOneItalianLineAndStatusTwo) {
  const std::vector<std::vector<std::string>> casi = {
      {"count", "1 X 2", "7"},                                // too few fields
      {"count", "1 X 3 . . . 1 1 1 . . . 0-0 . .", "7"},      // unknown sign
      {"count", "1 X 2 . . . 1 1 1 . . . 4-4 . .", "7"},      // unknown score
      {"count", "1 X 2 . . . 1 1 1 . . . 0-0 . .", "16"},     // length out of range
      {"count", "1 X 2 . . . 1 1 1 . . . 0-0 . .", "sette"},  // not a number
      {"list", "1 1X1 2 . . . 1 1 1 . . . 0-0 . .", "7"},     // a sign twice
      {"show", "/non/esiste.Bcl"},                            // missing file
      {"merge", "/non/esiste.Bcl", "-o", "/tmp/x.Bcl"},
      {"merge", "a.Bcl"},
      {"sconosciuto"},
  };
  for (const auto& arg : casi) {
    const Esito e = Esegui(arg);
    // Naming the command and its first argument shows which case failed.
    EXPECT_EQ(e.stato, 2) << arg[0] << " " << (arg.size() > 1 ? arg[1] : "");
    EXPECT_TRUE(e.out.empty());
    EXPECT_FALSE(e.err.empty());
    // An unknown command is exempt from the one-line rule.
    if (arg[0] != "sconosciuto") {
      EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << e.err;
    }
  }
}

TEST(Cli, MergeAndShow) {
  TCartellaTemporanea dir;
  TAmbienteColonneFisso amb;
  amb.Lunghezza = 8;
  T_GestoreListaColonne l(amb);
  l.Sviluppa(P("1X 2 2 1 . . 1 1 1 . . . 0-0+A . ."), true);  // 4 columns of 8
  ASSERT_EQ(l.NumeroDiColonne, 4);
  ASSERT_TRUE(l.SalvaSuFile(dir / "in.Bcl"));

  // Merging the four expanded columns gives back the single column they were expanded from, which
  // show prints in its original notation.
  auto e = Esegui({"merge", (dir / "in.Bcl").string(), "-o", (dir / "out.Bcl").string()});
  EXPECT_EQ(e.stato, 0) << e.err;
  EXPECT_NE(e.out.find("Colonne prima: 4"), std::string::npos) << e.out;
  EXPECT_NE(e.out.find("Colonne dopo: 1"), std::string::npos) << e.out;
  e = Esegui({"show", (dir / "out.Bcl").string()});
  EXPECT_EQ(e.stato, 0);
  EXPECT_EQ(e.out, "1X 2 2 1 . . 1 1 1 . . . 0-0+A . .\n");

  // A truncated file is refused whole: none of its columns is shown, and
  // neither is --json, which is for archives.
  {
    // Copies the merged file whole, then appends three stray bytes.
    std::ofstream f(dir / "tronco.Bcl", std::ios::binary | std::ios::app);
    std::ifstream in(dir / "out.Bcl", std::ios::binary);
    f << in.rdbuf() << "abc";
  }
  e = Esegui({"show", (dir / "tronco.Bcl").string()});
  EXPECT_EQ(e.stato, 2);
  EXPECT_EQ(e.out, "");
  EXPECT_NE(e.err.find("troncato"), std::string::npos);
  EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << e.err;
  // --json is refused on a column file even when the file is valid.
  e = Esegui({"show", (dir / "out.Bcl").string(), "--json"});
  EXPECT_EQ(e.stato, 2);
  EXPECT_EQ(e.out, "");
}

TEST(Cli, ArchiveShowAndStatistics) {
  TCartellaTemporanea dir;
  T_ArchivioColonne a(dir.Percorso());
  a.CancellaLista();
  const char* colonne[] = {"1 X 2 1 X 2 1 X 2 1 X 2 0-0 3-2 A", "1 1 1 1 1 1 1 1 1 1 1 1 A A A",
                           "X 1 1 1 1 1 1 1 1 1 1 1 A A A"};
  for (int i = 0; i < 3; ++i) {
    T_Concorso c;
    // The three contests get dates 03/03/2019, 04/03/2019 and 05/03/2020 and numbers 1, 2, 1.
    // These appear as "2019/01", "2019/02" and "2020/01" in the output below.
    c.Data = DataDaGiorno(2019 + i / 2, 3, 3 + i);
    c.Numero = static_cast<std::uint8_t>(i % 2 + 1);
    c.Colonna = P(colonne[i]);
    a.Inserisci(c);
  }
  ASSERT_TRUE(a.Salva());
  const std::string file = (dir / kNomeFileArchivio).string();

  auto e = Esegui({"show", file});
  EXPECT_EQ(e.stato, 0) << e.err;
  EXPECT_EQ(e.out,
            "2019/01  03/03/2019  1 X 2 1 X 2 1 X 2 1 X 2 0-0 3-2 A\n"
            "2019/02  04/03/2019  1 1 1 1 1 1 1 1 1 1 1 1 A A A\n"
            "2020/01  05/03/2020  X 1 1 1 1 1 1 1 1 1 1 1 A A A\n");

  // The last two contests: "1" on match 1 once, then "X".
  e = Esegui({"archive-stats", file, "--from", "2019/2", "--to", "2020/1"});
  EXPECT_EQ(e.stato, 0) << e.err;
  EXPECT_NE(e.out.find("Concorsi esaminati: 2"), std::string::npos) << e.out;
  const auto partita1 = e.out.find("Partita 1\n");
  ASSERT_NE(partita1, std::string::npos);
  // Looks for the row of sign "1" only after the "Partita 1" heading, so rows of other matches are
  // never matched.
  const auto riga1 = e.out.find("\n1 ", partita1);
  // Freq 1, delay 1, max 0, IC 1/2 x 1, yearly 0, runs 0 and 1.
  EXPECT_EQ(e.out.substr(riga1 + 1, e.out.find('\n', riga1 + 1) - riga1 - 1),
            "1             1         1         0     0.50        0        0        1");

  // The cases are a year without a contest number, an option name the command does not know, and
  // an archive that does not exist.
  for (const auto& arg :
       std::vector<std::vector<std::string>>{{"archive-stats", file, "--from", "2019"},
                                             {"archive-stats", file, "--da", "2019/1"},
                                             {"archive-stats", (dir / "manca.dat").string()}}) {
    e = Esegui(arg);
    EXPECT_EQ(e.stato, 2);
    EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << e.err;
  }
  // A truncated archive is an error, not a silent default.
  std::filesystem::resize_file(file, 2631 + 10);
  e = Esegui({"show", file});
  EXPECT_EQ(e.stato, 2);
}
