// The command "generate": columns from the percentages of a system file and
// the automatic slips, read back from the column files it writes and checked
// against the system written here; seeds that repeat a run; the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchivioColonne.h"
#include "cli/Comandi.h"
#include "conditions/CondizioniSegni.h"
#include "document/Configurazione.h"
#include "document/GenerazioneColonne.h"
#include "document/Sistema.h"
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

// Loads a column file through the list manager with a fixed environment. A failed load is recorded
// as a test failure, but the columns read so far are still returned.
std::vector<T_Colonna> Leggi(const std::filesystem::path& file) {
  TAmbienteColonneFisso ambiente;
  T_GestoreListaColonne l(ambiente);
  EXPECT_TRUE(l.CaricaDaPercorso(file)) << file;
  return test::Colonne(l);
}

// Reads the whole file as raw bytes, so two runs can be compared exactly.
std::string Byte(const std::filesystem::path& file) {
  std::ifstream f(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// Counts slots 1 to 20 whose sign equals kSegno1 alone. A slot holding a double that includes "1"
// does not count.
int Uno(const T_Colonna& c) {
  int n = 0;
  for (std::size_t slot = 1; slot <= 20; ++slot) n += c.Segni[slot] == kSegno1;
  return n;
}

// A system in a test folder whose user folders are the test's own.
struct Prova {
  // The members are initialised in declaration order: the folder first, then the user folders and
  // the owner inside it, and the system last, because it is built on its owner.
  TCartellaTemporanea dir;
  test::TCartelleUtenteDiProva utente{dir.Percorso()};
  TProprietarioSemplice proprietario{dir.Percorso(), dir.Percorso()};
  T_Sistema sistema{proprietario};

  // Percentages on matches 1-4 and 7-9; outcomes "1-0" and "A" on match 14.
  Prova() {
    sistema.Pronostico = P("1X 1X2 2 1 X2 1X2 1X2 1 X 1X 2 1X2 0-0+1-1 1-0+A 2-2");
    sistema.Elaborazione.LunghezzaColonna = 9;
    // Each row sums to 100. For example, slot 2 gets {42, 30, 28}, the targets printed as "(42 30
    // 28)" for partita 2. Slots 11 to 13 carry the percentages of matches 7 to 9.
    for (int slot : {1, 2, 3, 4, 11, 12, 13}) {
      sistema.Picchetto[static_cast<std::size_t>(slot)] = {40 + slot, 30, 30 - slot};
    }
  }
  // Every call saves to the same prova.Bvs, so changing the system and saving again replaces the
  // file that later commands read.
  std::string Salva() {
    sistema.NomeSistema = (dir / "prova.Bvs").string();
    EXPECT_TRUE(sistema.Salva());
    return sistema.NomeSistema;
  }
  std::string File(const std::string& nome) const { return (dir / nome).string(); }
};

}  // namespace

TEST(CliGenera, ColumnsFromThePercentagesLieInsideTheTickedMatches) {
  Prova p;
  const std::string sistema = p.Salva();
  const Esito e = Esegui({"generate", sistema, "--columns", "60", "-o", p.File("a.Bcl")});
  ASSERT_EQ(e.stato, 0) << e.err;
  const std::vector<T_Colonna> colonne = Leggi(p.File("a.Bcl"));
  ASSERT_EQ(colonne.size(), 60u);
  // One counter for each sign of each slot, indexed by the position of the single set bit in the
  // sign mask.
  std::vector<std::array<int, 3>> conta(21);
  for (const T_Colonna& c : colonne) {
    for (std::size_t slot = 1; slot <= 20; ++slot) {
      const TValoreSegni& t = p.sistema.Picchetto[slot];
      const bool conPercentuali = t.Segno1 + t.SegnoX + t.Segno2 > 0;
      // A slot with percentages must hold exactly one sign; every other slot must stay empty.
      ASSERT_EQ(std::popcount(c.Segni[slot]), conPercentuali ? 1 : 0) << slot;
      if (c.Segni[slot] != 0)
        ++conta[slot][static_cast<std::size_t>(std::countr_zero(c.Segni[slot]))];
    }
    // The system's outcomes on every column.
    EXPECT_EQ(c.Risultati, p.sistema.Pronostico.Risultati);
  }
  // The obtained frequencies it prints are those of the file.
  const std::string riga =
      "  partita  2: " + TGeneraDaPicchetto::TestoPercentuale(conta[2][0] * 100.0 / 60) + " " +
      TGeneraDaPicchetto::TestoPercentuale(conta[2][1] * 100.0 / 60) + " " +
      TGeneraDaPicchetto::TestoPercentuale(conta[2][2] * 100.0 / 60) + " (42 30 28)";
  // The printed line puts the frequencies counted in the file before the target percentages of
  // slot 2.
  EXPECT_NE(e.out.find(riga), std::string::npos) << e.out;
  EXPECT_NE(e.out.find("Deterministica da Picchetto"), std::string::npos);
  EXPECT_NE(e.out.find("Colonne generate: 60\n"), std::string::npos);

  // The deterministic technique gives the same file without a seed.
  ASSERT_EQ(Esegui({"generate", sistema, "--columns", "60", "-o", p.File("b.Bcl")}).stato, 0);
  // Identical bytes show that the deterministic run does not depend on the clock.
  EXPECT_EQ(Byte(p.File("a.Bcl")), Byte(p.File("b.Bcl")));

  // Chosen matches and outcomes.
  const Esito scelte = Esegui({"generate", sistema, "--columns", "20", "--matches", "1-3,8-10",
                               "--results", "A . 0-0+1-1", "-o", p.File("c.Bcl")});
  ASSERT_EQ(scelte.stato, 0) << scelte.err;
  for (const T_Colonna& c : Leggi(p.File("c.Bcl"))) {
    for (std::size_t slot = 1; slot <= 20; ++slot) {
      // Matches 1-3 and 8-10 land on slots 1-3 and 12-14. Every other slot must stay empty,
      // including those with percentages.
      const bool scelta = (slot >= 1 && slot <= 3) || (slot >= 12 && slot <= 14);
      EXPECT_EQ(c.Segni[slot] != 0, scelta) << slot;
    }
    // The outcomes given with --results replace those of the system's forecast.
    EXPECT_EQ(c.Risultati, P(". . . . . . . . . . . . A . 0-0+1-1").Risultati);
  }
}

TEST(CliGenera, TheSeedRepeatsARandomRun) {
  Prova p;
  const std::string sistema = p.Salva();
  auto genera = [&](const std::string& file, std::vector<std::string> altro) {
    std::vector<std::string> arg = {"generate", sistema, "--columns", "200",
                                    "--random", "-o",    p.File(file)};
    arg.insert(arg.end(), altro.begin(), altro.end());
    const Esito e = Esegui(arg);
    EXPECT_EQ(e.stato, 0) << e.err;
    return e;
  };
  // Two runs with the same seed must give identical files, and a different seed a different file.
  genera("a.Bcl", {"--seed", "31"});
  const Esito b = genera("b.Bcl", {"--seed", "31"});
  EXPECT_NE(b.out.find("Seme: 31\n"), std::string::npos);
  genera("c.Bcl", {"--seed", "32"});
  EXPECT_EQ(Byte(p.File("a.Bcl")), Byte(p.File("b.Bcl")));
  EXPECT_NE(Byte(p.File("a.Bcl")), Byte(p.File("c.Bcl")));

  // From the clock: the seed it prints repeats the run.
  const Esito d = genera("d.Bcl", {});
  const auto i = d.out.find("Seme: ");
  ASSERT_NE(i, std::string::npos);
  // Takes the seed digits up to the end of their line, without the newline, so they can be passed
  // back as --seed.
  const std::string seme = d.out.substr(i + 6, d.out.find('\n', i) - i - 6);
  genera("e.Bcl", {"--seed", seme});
  EXPECT_EQ(Byte(p.File("d.Bcl")), Byte(p.File("e.Bcl")));

  // Slips too.
  for (const char* file : {"s1.Bcl", "s2.Bcl"}) {
    // Slips go through the same seed: two runs with seed 8 must write identical bytes.
    ASSERT_EQ(Esegui({"generate", sistema, "--slips", "20", "--seed", "8", "--doubles", "2", "-o",
                      p.File(file)})
                  .stato,
              0);
  }
  EXPECT_EQ(Byte(p.File("s1.Bcl")), Byte(p.File("s2.Bcl")));
}

TEST(CliGenera, TheSystemsConditionsJudgeWhenAsked) {
  Prova p;
  // Conditions take effect only when the system enables them and the command is run with
  // --conditions.
  p.sistema.Elaborazione.UsaCondizionamenti = true;
  // dynamic_cast on a reference throws if the condition at index 1 is not a T_NumeroDiSegni.
  auto& segni =
      dynamic_cast<T_NumeroDiSegni&>(*p.proprietario.Condizionamenti->Gestore.ListaCondizioni[1]);
  // Accepts the values 2 and 3. The checks below then require every column to have two or three
  // "1" signs.
  for (int v : {2, 3}) segni.Quantita(0).ImpostaStato(true, v, kAccettato);
  const std::string sistema = p.Salva();

  // The filter must hold in both the random and the deterministic technique.
  for (bool casuale : {true, false}) {
    std::vector<std::string> arg = {"generate", sistema,          "--columns", "80", "--conditions",
                                    "-o",       p.File("si.Bcl"), "--seed",    "4"};
    if (casuale) arg.push_back("--random");
    const Esito e = Esegui(arg);
    ASSERT_EQ(e.stato, 0) << e.err;
    const std::vector<T_Colonna> colonne = Leggi(p.File("si.Bcl"));
    ASSERT_EQ(colonne.size(), 80u);
    for (const T_Colonna& c : colonne) EXPECT_TRUE(Uno(c) == 2 || Uno(c) == 3) << ColonnaToStr(c);
  }
  // Without --conditions, at least one column falls outside the accepted counts, so the filter is
  // really doing the work above.
  ASSERT_EQ(Esegui({"generate", sistema, "--columns", "80", "-o", p.File("no.Bcl")}).stato, 0);
  int fuori = 0;
  for (const T_Colonna& c : Leggi(p.File("no.Bcl"))) fuori += Uno(c) < 2 || Uno(c) > 3;
  EXPECT_GT(fuori, 0);

  // Conditions nothing passes: the bound on the candidates ends the run and
  // no file is written.
  // (Twelve "1" on the seven matches with percentages.)
  for (int v : {2, 3}) segni.Quantita(0).ImpostaStato(true, v, kRifiutato);
  segni.Quantita(0).ImpostaStato(true, 12, kAccettato);
  const std::string impossibile = p.Salva();
  // --max-candidates 2000 caps the attempts, so a run that nothing can pass stops with status 2
  // instead of running forever.
  const Esito e = Esegui({"generate", impossibile, "--columns", "10", "--conditions",
                          "--max-candidates", "2000", "-o", p.File("mai.Bcl")});
  EXPECT_EQ(e.stato, 2);
  EXPECT_NE(e.err.find("Generazione interrotta"), std::string::npos) << e.err;
  EXPECT_FALSE(std::filesystem::exists(p.File("mai.Bcl")));
}

TEST(CliGenera, AutomaticSlipsHaveTheShapeAndTheCount) {
  Prova p;
  TConfigurazione configurazione;
  // Each column costs 0.5, the same figure the cost check below multiplies by.
  configurazione.CostoColonna = 0.5;
  configurazione.AccorpamentoAut = false;
  T_ArchivioColonne archivio(p.dir.Percorso());
  // Twelve contests a week apart, alternating between two columns, fill the archive that the
  // "archivio" source reads.
  for (int n = 1; n <= 12; ++n) {
    T_Concorso k;
    k.Numero = n;
    k.Data = DataDaGiorno(2023, 1, 1) + n * 7;
    k.Colonna = P(n % 2 ? "1 X 2 1 X 2 1 X 2 1 X 2 0-0 A A" : "2 2 2 1 1 1 X X X 1 1 1 A 1-0 0-0");
    archivio.Inserisci(k);
  }
  ASSERT_TRUE(archivio.Salva());
  // The year and number ranges cover all twelve contests, so the run reports "Concorsi
  // dell'archivio: 12".
  configurazione.InfoStatistiche.ClasseDiConcorsi.Anno = {2000, 2100};
  configurazione.InfoStatistiche.ClasseDiConcorsi.Numero = {0, 100};
  ASSERT_TRUE(configurazione.Salva(p.dir / "prova.Cfg", archivio));
  const std::string sistema = p.Salva();
  const std::string cfg = (p.dir / "prova.Cfg").string();
  const std::string arc = (p.dir.Percorso() / kNomeFileArchivio).string();

  // Options for one run, with the expected column count, the expected shape of every column, and
  // whether the columns must stay inside the forecast.
  struct Caso {
    std::vector<std::string> opzioni;
    std::size_t colonne;
    TFormatoColonne formato;
    bool pronostico;
  };
  // 5 slips of type 1 are expected to give 10 columns, and 4 slips of type 5 give 8. Where a
  // format is given, the expected shape repeats the numbers passed in --format, --doubles,
  // --triples and --outcomes.
  const Caso casi[] = {
      {{"--slips", "5", "--type", "1"}, 10, {}, false},
      // The percentages leave three matches of section 2.
      {{"--slips", "7", "--type", "2", "--format", "4,3,2", "--doubles", "2", "--triples", "1",
        "--outcomes", "3", "--source", "picchetto"},
       7,
       {4, 3, 2, 2, 1, 3},
       false},
      {{"--slips", "4", "--type", "5", "--format", "4,4,2", "--doubles", "1", "--use-forecast",
        "--source", "archivio", "--outcomes", "2"},
       8,
       {4, 4, 2, 1, 0, 2},
       true},
  };
  for (const Caso& c : casi) {
    std::vector<std::string> arg = {"generate", sistema, "-o",        p.File("s.Bcl"),
                                    "--config", cfg,     "--archive", arc};
    arg.insert(arg.end(), c.opzioni.begin(), c.opzioni.end());
    const Esito e = Esegui(arg);
    ASSERT_EQ(e.stato, 0) << e.err;
    const std::vector<T_Colonna> colonne = Leggi(p.File("s.Bcl"));
    ASSERT_EQ(colonne.size(), c.colonne) << e.out;
    double costo = 0;
    for (const T_Colonna& col : colonne) {
      EXPECT_EQ(PartiteSezione(col, 1), c.formato.Partite1);
      EXPECT_EQ(PartiteSezione(col, 2), c.formato.Partite2);
      EXPECT_EQ(PartiteSezione(col, 3), c.formato.Partite3);
      EXPECT_EQ(NumeroDoppie(col), c.formato.Doppie);
      EXPECT_EQ(NumeroTriple(col), c.formato.Triple);
      EXPECT_EQ(NumeroRisultati(col), c.formato.Risultati);
      if (c.pronostico) {
        for (int pos = 1; pos <= 30; ++pos) {
          // No position may hold a sign or outcome that the system's forecast lacks.
          EXPECT_EQ(col.Maschera(pos) & ~p.sistema.Pronostico.Maschera(pos), 0u) << pos;
        }
      }
      // The expected total is the columns each slip expands to at length 7, times 0.5, printed
      // with two decimals.
      costo += static_cast<double>(ContaColonne(col, 7)) * 0.5;
    }
    std::ostringstream atteso;
    atteso << "Costo: " << std::fixed << std::setprecision(2) << costo << " euro\n";
    EXPECT_NE(e.out.find(atteso.str()), std::string::npos) << e.out;
    if (std::find(c.opzioni.begin(), c.opzioni.end(), "archivio") != c.opzioni.end()) {
      EXPECT_NE(e.out.find("Concorsi dell'archivio: 12\n"), std::string::npos) << e.out;
    }
  }

  // The cheapest slip is refused when printed: the command says so.
  const Esito economica = Esegui({"generate", sistema, "--slips", "2", "--type", "0", "-o",
                                  p.File("e.Bcl"), "--config", cfg, "--archive", arc});
  // The cheapest slip type still succeeds with status 0; the warning about the minimum cost goes
  // only to the error stream.
  ASSERT_EQ(economica.stato, 0) << economica.err;
  EXPECT_NE(economica.err.find("Il costo minimo di una schedina è di € 1,00"), std::string::npos)
      << economica.err;
}

TEST(CliGenera, Refusals) {
  Prova p;
  const std::string sistema = p.Salva();
  TProprietarioSemplice altro(p.dir.Percorso(), p.dir.Percorso());
  // This second system has percentages on slots 1, 2, 11, 12 and 13, and a forecast of single
  // signs with one outcome.
  T_Sistema poche(altro);
  poche.Picchetto[1] = {50, 25, 25};
  poche.Picchetto[2] = {50, 25, 25};
  for (int slot : {11, 12, 13}) poche.Picchetto[static_cast<std::size_t>(slot)] = {50, 25, 25};
  poche.Pronostico = P("1 1 1 1 1 1 1 1 1 1 1 1 0-0 . .");
  poche.NomeSistema = p.File("poche.Bvs");
  ASSERT_TRUE(poche.Salva());
  const std::string uscita = p.File("u.Bcl");

  struct Caso {
    std::vector<std::string> arg;
    std::string errore;
  };
  // Each case must fail with status 2, and its error text must contain the given fragment.
  const Caso casi[] = {
      {{"generate", sistema, "--columns", "10"}, "manca -o"},
      {{"generate", sistema, "-o", uscita}, "indicare --columns N oppure --slips N"},
      {{"generate", sistema, "--columns", "10", "--slips", "2", "-o", uscita}, "indicare"},
      {{"generate", sistema, "--slips", "2", "--random", "-o", uscita}, "--random vale solo"},
      {{"generate", sistema, "--columns", "2", "--type", "1", "-o", uscita}, "--type vale solo"},
      {{"generate", sistema, "--columns", "0", "-o", uscita}, "--columns vuole"},
      {{"generate", sistema, "--columns", "5", "--seed", "-3", "-o", uscita}, "--seed vuole"},
      {{"generate", sistema, "--columns", "5", "--matches", "1-13", "-o", uscita}, "--matches"},
      {{"generate", sistema, "--slips", "2", "--type", "6", "-o", uscita}, "--type vuole"},
      {{"generate", sistema, "--slips", "2", "--source", "oroscopo", "-o", uscita}, "--source"},
      {{"generate", sistema, "--slips", "2", "--format", "2,3,1", "-o", uscita},
       "Partite nel 1º Gruppo"},
      {{"generate", sistema, "--slips", "2", "--doubles", "4", "--triples", "3", "-o", uscita},
       "Doppie e triple"},
      {{"generate", poche.NomeSistema, "--columns", "10", "-o", uscita},
       std::string(kMsgPocheSezione1)},
      {{"generate", poche.NomeSistema, "--slips", "3", "--use-forecast", "--doubles", "1", "-o",
        uscita},
       std::string(kMsgPronosticoPiuAmpio)},
      {{"generate", poche.NomeSistema, "--slips", "3", "--use-forecast", "--format", "3,3,2", "-o",
        uscita},
       MessaggioSezioneInsufficiente(3)},
      {{"generate", p.File("manca.Bvs"), "--columns", "10", "-o", uscita}, "File non trovato"},
      {{"generate", p.File("x.Bcl"), "--columns", "10", "-o", uscita}, "serve un file di sistema"},
      {{"generate", sistema, "--columns", "10", "-o", p.File("manca/u.Bcl")},
       std::string(kMsgErroreScritturaColonne)},
  };
  for (const Caso& c : casi) {
    const Esito e = Esegui(c.arg);
    EXPECT_EQ(e.stato, 2) << c.errore;
    EXPECT_NE(e.err.find(c.errore), std::string::npos) << c.errore << "\n" << e.err;
    EXPECT_TRUE(e.out.empty()) << e.out;
  }
  // None of the refused runs may leave u.Bcl behind.
  EXPECT_FALSE(std::filesystem::exists(uscita));
}
