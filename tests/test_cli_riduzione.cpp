// The commands on wins, reductions and guarantees, checked against
// brute-force counts written here from the rules of the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <filesystem>
#include <iomanip>
#include <map>
#include <random>
#include <sstream>

#include "cli/Comandi.h"
#include "cli/Notazione.h"
#include "document/Sistema.h"
#include "model/ListaColonne.h"
#include "reduction/Vincite.h"
#include "tests/Aiuti.h"

using namespace calvendo;
using calvendo::test::P;
using calvendo::test::TCartellaTemporanea;

namespace {

struct Esito {
  int stato;
  std::string out, err;
};

Esito Esegui(std::vector<std::string> arg) {
  std::ostringstream out, err;
  const int stato = cli::Esegui(arg, out, err);
  return {stato, out.str(), err.str()};
}

std::vector<std::string> Righe(const std::string& testo) {
  std::vector<std::string> r;
  std::istringstream in(testo);
  for (std::string riga; std::getline(in, riga);) r.push_back(riga);
  return r;
}

// Positions of the played matches of a column in section 0, 1 or 2.
std::vector<int> Giocate(const T_Colonna& c, int sezione) {
  std::vector<int> r;
  // Sections are cut from kPosizioniPartite by index: 0 gives indexes 0 to 5, 1 gives 6 to 11, and
  // 2 gives 12 to 14, because the min with 15 clamps the last section to its three matches.
  for (int i = sezione * 6; i < std::min(15, sezione * 6 + 6); ++i) {
    const int pos = kPosizioniPartite[static_cast<std::size_t>(i)];
    // A match counts as played when its mask has any mark at all.
    if (c.Maschera(pos) != 0) r.push_back(pos);
  }
  return r;
}

// Every settina of a column (3 matches of section 1, 3 of section 2, 1 of
// section 3, one of its marks on each), by plain nested choices.
std::vector<T_Colonna> Settine(const T_Colonna& c) {
  std::vector<T_Colonna> r;
  // The number of matches a settina takes from each section, in section order.
  const std::array<int, 3> quante = {3, 3, 1};
  std::array<std::vector<std::vector<int>>, 3> scelte;
  for (int s = 0; s < 3; ++s) {
    const std::vector<int> g = Giocate(c, s);
    const int n = static_cast<int>(g.size());
    // Every subset of the n played matches of the section is tried, and only subsets of the
    // required size are kept. For example, 5 played matches with 3 required give 10 choices. A
    // section with fewer played matches than required keeps no choice, so the column yields no
    // settina.
    for (unsigned m = 0; m < (1u << n); ++m) {
      if (std::popcount(m) != quante[static_cast<std::size_t>(s)]) continue;
      std::vector<int> sc;
      for (int i = 0; i < n; ++i) {
        if ((m >> i) & 1u) sc.push_back(g[static_cast<std::size_t>(i)]);
      }
      scelte[static_cast<std::size_t>(s)].push_back(sc);
    }
  }
  // The settine are the Cartesian product of the three sections' choices, expanded below over the
  // marks of each chosen match.
  for (const auto& a : scelte[0]) {
    for (const auto& b : scelte[1]) {
      for (const auto& d : scelte[2]) {
        std::vector<int> pos = a;
        pos.insert(pos.end(), b.begin(), b.end());
        pos.insert(pos.end(), d.begin(), d.end());
        // Every way of taking one mark on each of the seven matches.
        std::vector<T_Colonna> parziali(1);
        // The partial list starts as one default column, and each chosen match multiplies it by
        // the number of marks on that match. For example, 1X on one match and single marks
        // elsewhere give two settine.
        for (int p : pos) {
          std::vector<T_Colonna> nuovi;
          for (const T_Colonna& q : parziali) {
            // The loop walks single bits up to the mask's value. The bit != 0 test stops the loop
            // once the shift runs past the top bit.
            for (unsigned bit = 1; bit != 0 && bit <= c.Maschera(p); bit <<= 1) {
              if ((c.Maschera(p) & bit) == 0) continue;
              T_Colonna x = q;
              x.ImpostaMaschera(p, bit);
              nuovi.push_back(x);
            }
          }
          parziali = std::move(nuovi);
        }
        r.insert(r.end(), parziali.begin(), parziali.end());
      }
    }
  }
  return r;
}

// All marks of a inside b.
bool Contenuta(const T_Colonna& a, const T_Colonna& b) {
  // An empty a is contained in any b, since it has no mark to fall outside.
  for (int pos : kPosizioniPartite) {
    if ((a.Maschera(pos) & ~b.Maschera(pos)) != 0) return false;
  }
  return true;
}

// Brute-force table for the check command: index p counts the settine, developed from all the
// columns, that share a mark with the result on exactly p matches.
std::array<std::int64_t, 8> ContaPerPunti(const std::vector<T_Colonna>& colonne,
                                          const T_Colonna& risultato) {
  std::array<std::int64_t, 8> r{};
  for (const T_Colonna& c : colonne) {
    for (const T_Colonna& s : Settine(c)) {
      int giusti = 0;
      for (int pos : kPosizioniPartite) {
        // A match scores when the settina's mark and the result's mark overlap.
        if ((s.Maschera(pos) & risultato.Maschera(pos)) != 0) ++giusti;
      }
      ++r[static_cast<std::size_t>(giusti)];
    }
  }
  return r;
}

// The expected check output is one "points count" line for each score from 0 to 7, with zero
// counts included.
std::string TestoConteggi(const std::array<std::int64_t, 8>& v) {
  std::string t;
  for (int p = 0; p <= 7; ++p)
    t += std::to_string(p) + ' ' + std::to_string(v[static_cast<std::size_t>(p)]) + '\n';
  return t;
}

// The guarantee table of a list of settine, counted outcome by outcome: for
// every k from 7 to the marked matches, every outcome of k right matches the
// forecast develops into, and how many settine of the list lie inside it.
std::string GaranzieAttese(const T_Colonna& pronostico, const std::vector<T_Colonna>& lista,
                           int marcate) {
  std::ostringstream atteso;
  // Percentages are printed with two decimals, for example 3 winning outcomes out of 12 give
  // 25.00.
  atteso << std::fixed << std::setprecision(2);
  for (int k = 7; k <= marcate; ++k) {
    std::map<int, int> casi;  // wins -> outcomes
    int esiti = 0, vincenti = 0, minimo = 0, massimo = 0;
    // Elenco(pronostico, k) serves as every outcome in which exactly k of the forecast's matches
    // come right.
    for (const T_Colonna& esito : test::Elenco(pronostico, k)) {
      ++esiti;
      int vinte = 0;
      for (const T_Colonna& s : lista) vinte += Contenuta(s, esito) ? 1 : 0;
      // Outcomes with no win still count in esiti, so the per-win lines add up to the vincenti
      // percentage.
      if (vinte == 0) continue;
      ++vincenti;
      ++casi[vinte];
      // A minimo of 0 means unset. It is safe to use as a marker because vinte is at least 1 here,
      // and minimo stays 0 only when no outcome wins.
      if (minimo == 0 || vinte < minimo) minimo = vinte;
      massimo = std::max(massimo, vinte);
    }
    // A k with no outcome prints no block at all.
    if (esiti == 0) continue;
    atteso << "corrette=" << k << " min=" << minimo << " max=" << massimo
           << " vincenti=" << 100.0 * vincenti / esiti << "%\n";
    for (const auto& [vinte, n] : casi) {
      atteso << "  vincite=" << vinte << ' ' << 100.0 * n / esiti << "%\n";
    }
  }
  return atteso.str();
}

// A system file with the forecast and the columns, saved as the program does.
void SalvaSistema(const T_Colonna& pronostico, const std::vector<T_Colonna>& colonne,
                  const std::filesystem::path& nome) {
  // The owner is given the file's folder for both of its paths.
  TProprietarioSemplice proprietario(nome.parent_path(), nome.parent_path());
  T_Sistema s(proprietario);
  s.Pronostico = pronostico;
  s.Elaborazione.LunghezzaColonna = 7;
  for (const T_Colonna& c : colonne) s.ListaColonne.AggiungiColonna(c);
  // The check stops the helper if the list rejected or merged any column, so the file would hold
  // fewer columns than the test counts on.
  ASSERT_EQ(s.ListaColonne.NumeroDiColonne, static_cast<std::int32_t>(colonne.size()));
  s.NomeSistema = nome.string();
  ASSERT_TRUE(s.Salva());
}

// Writes a bare column file, which holds the columns without any forecast.
void Salva(const std::vector<T_Colonna>& colonne, const std::filesystem::path& nome) {
  TAmbienteColonneFisso ambiente;
  T_GestoreListaColonne l(ambiente);
  for (const T_Colonna& c : colonne) l.AggiungiColonna(c);
  ASSERT_TRUE(l.SalvaSuFile(nome));
}

}  // namespace

TEST(CliRiduzione, CheckCountsAHandCountedCase) {
  TCartellaTemporanea dir;
  // The first column is two settine (1 and X on match 1), the second one
  // settina with the two wrong marks X on matches 2 and 7.
  Salva({P("1X 1 1 . . . 1 1 1 . . . 0-0 . ."), P(". X 1 1 . . X 1 1 . . . . 1-0 .")},
        dir / "c.Bcl");
  // The result is all 1, with 0-0 on match 13 and 1-0 on match 14. The first column's settine
  // score 7 (1 on match 1) and 6 (X on match 1), and the second's scores 5, giving one settina
  // each at 5, 6 and 7.
  const Esito e =
      Esegui({"check", (dir / "c.Bcl").string(), "1 1 1 1 1 1 1 1 1 1 1 1 0-0 1-0 2-2"});
  ASSERT_EQ(e.stato, 0) << e.err;
  EXPECT_EQ(e.out, "0 0\n1 0\n2 0\n3 0\n4 0\n5 1\n6 1\n7 1\n");
}

TEST(CliRiduzione, CheckAgreesWithBruteForceAndTheWinningCount) {
  std::mt19937 rng(7);
  TCartellaTemporanea dir;
  for (int prova = 0; prova < 6; ++prova) {
    const T_Colonna pronostico = test::PronosticoCasuale(rng, 0.8, 3);
    // Lengths alternate between 7 and 8, so half the rounds use columns that develop into several
    // settine.
    const int lunghezza = 7 + prova % 2;
    std::vector<T_Colonna> tutte = test::Elenco(pronostico, lunghezza);
    // When the forecast yields no column of that length, the round is skipped.
    if (tutte.empty()) continue;
    std::shuffle(tutte.begin(), tutte.end(), rng);
    // At most 25 random columns are kept, so the brute force stays small.
    tutte.resize(std::min<std::size_t>(tutte.size(), 25));
    // A result with one mark on every match, inside or outside the forecast.
    T_Colonna risultato;
    for (int i = 0; i < 15; ++i) {
      const int pos = kPosizioniPartite[static_cast<std::size_t>(i)];
      // Each match gets one of three single-bit marks, picked at random. This applies to the
      // exact-score matches too.
      risultato.ImpostaMaschera(pos, 1u << std::uniform_int_distribution<int>(0, 2)(rng));
    }
    const std::string nome = (dir / ("c" + std::to_string(prova) + ".Bcl")).string();
    Salva(tutte, nome);
    // The result is passed in the program's own column notation.
    const Esito e = Esegui({"check", nome, cli::ScriviColonna(risultato)});
    ASSERT_EQ(e.stato, 0) << e.err;
    const auto attesi = ContaPerPunti(tutte, risultato);
    EXPECT_EQ(e.out, TestoConteggi(attesi));
    if (lunghezza == 7) {
      // Settine of 7 right marks are the list's settine inside the result.
      TAmbienteColonneFisso ambiente;
      T_GestoreListaColonne l(ambiente);
      for (const T_Colonna& c : tutte) l.AggiungiColonna(c);
      // TabellaVincite on the same list must count the same 7-point settine as the check command.
      EXPECT_EQ(TabellaVincite(l, risultato)[7], attesi[7]);
    }
  }
}

TEST(CliRiduzione, ReduceCoversEveryColumnOfTheGuessAndRepeats) {
  const std::string pronostico = "1X 1 1X 1 . . 1 1X 1 X . . 0-0+1-1 . .";
  // The command asks for columns of 7 that must guarantee 8 right matches, using 20 optimisation
  // attempts.
  const std::vector<std::string> arg = {"reduce",  pronostico, "--length",   "7",
                                        "--guess", "8",        "--attempts", "20"};
  const Esito e = Esegui(arg);
  ASSERT_EQ(e.stato, 0) << e.err;
  const std::vector<std::string> righe = Righe(e.out);
  ASSERT_FALSE(righe.empty());
  std::vector<T_Colonna> ridotto;
  // Every line but the last is a column, and the last line reports how many there are.
  for (std::size_t i = 0; i + 1 < righe.size(); ++i) ridotto.push_back(P(righe[i]));
  EXPECT_EQ(righe.back(), "size=" + std::to_string(ridotto.size()));
  const std::vector<T_Colonna> sviluppo = test::Elenco(P(pronostico), 7);
  // The reduction must be strictly smaller than the full development at 7.
  EXPECT_LT(ridotto.size(), sviluppo.size());
  for (const T_Colonna& r : ridotto) {
    // Each reduced column must be one of the development's own columns.
    EXPECT_NE(std::find(sviluppo.begin(), sviluppo.end(), r), sviluppo.end());
  }
  // Every column of 8 right matches holds a settina of the reduced set.
  const std::vector<T_Colonna> obiettivi = test::Elenco(P(pronostico), 8);
  ASSERT_FALSE(obiettivi.empty());
  for (const T_Colonna& o : obiettivi) {
    bool coperta = false;
    for (const T_Colonna& r : ridotto) {
      // A covered target must contain at least one settina of at least one reduced column.
      for (const T_Colonna& s : Settine(r)) coperta = coperta || Contenuta(s, o);
    }
    EXPECT_TRUE(coperta) << cli::ScriviColonna(o);
  }
  // A second run with the same arguments must print the same text, so the reduction output is
  // deterministic.
  EXPECT_EQ(Esegui(arg).out, e.out);
}

namespace {

// The desktop program's automatic reduction: a system on the forecast with
// no conditions, developed with "Autoriduzione" on.
std::vector<T_Colonna> SviluppoConAutoriduzione(const T_Colonna& pronostico, int lunghezza,
                                                int indovinate, int copertura, int tentativi) {
  TProprietarioSemplice proprietario;
  T_Sistema s(proprietario);
  s.Pronostico = pronostico;
  // The columns come from the forecast itself, and with conditions off only the reduction shapes
  // the result.
  s.Sorgente.Provenienza = kProvenienzaPronostico;
  s.Elaborazione.UsaCondizionamenti = false;
  s.Elaborazione.UsaAutoriduzione = true;
  s.Elaborazione.LunghezzaColonna = lunghezza;
  s.Elaborazione.PartiteDaIndovinare = indovinate;
  s.Elaborazione.Avanzate.Copertura = copertura;
  s.Elaborazione.Avanzate.TentativiDiOttimizzazione = tentativi;
  EXPECT_TRUE(s.Sviluppa()) << s.UltimoErrore;
  return test::Colonne(s.ListaColonne);
}

}  // namespace

TEST(CliRiduzione, ReduceGivesTheColumnsOfTheDevelopmentInTheirOrder) {
  struct TCaso {
    const char* pronostico;
    int lunghezza, indovinate, copertura, tentativi;
  };
  // The last case also tests length 8, a guarantee of 9 and 80 coverage.
  const TCaso casi[] = {
      {"1X 1X 1 1 . . 1X 1 1 1 . . 0-0 . .", 7, 8, 100, 20},
      {"1X 1 1X 1 . . 1 1X 1 X . . 0-0+1-1 . .", 7, 8, 100, 20},
      {"1 X 2 1 X 2 1 X 2 1 X 2 0-0 1-0 A", 7, 8, 100, 100},
      {"1X2 1 2 X . . 1 X2 1 2 . . 1-0+2-2 . 0-0", 8, 9, 80, 30},
  };
  for (const TCaso& c : casi) {
    SCOPED_TRACE(c.pronostico);
    const std::vector<T_Colonna> attese = SviluppoConAutoriduzione(
        P(c.pronostico), c.lunghezza, c.indovinate, c.copertura, c.tentativi);
    ASSERT_FALSE(attese.empty());
    std::string atteso;
    // The command must print the development's columns in the development's order, then the size
    // line.
    for (const T_Colonna& col : attese) atteso += cli::ScriviColonna(col) + '\n';
    atteso += "size=" + std::to_string(attese.size()) + '\n';
    const Esito e =
        Esegui({"reduce", c.pronostico, "--length", std::to_string(c.lunghezza), "--guess",
                std::to_string(c.indovinate), "--coverage", std::to_string(c.copertura),
                "--attempts", std::to_string(c.tentativi)});
    ASSERT_EQ(e.stato, 0) << e.err;
    EXPECT_EQ(e.out, atteso);
  }
}

TEST(CliRiduzione, ReduceWritesTheColumnFile) {
  TCartellaTemporanea dir;
  const std::string nome = (dir / "r.Bcl").string();
  const Esito e = Esegui({"reduce", "1 1 1X 1 . . 1 1 1 1 . . 0-0 1-0 .", "--length", "8",
                          "--guess", "9", "-o", nome});
  ASSERT_EQ(e.stato, 0) << e.err;
  const Esito s = Esegui({"show", nome});
  ASSERT_EQ(s.stato, 0) << s.err;
  const std::vector<std::string> righe = Righe(e.out);
  // With -o the file holds exactly the column lines reduce printed. Stdout adds only the trailing
  // size line.
  EXPECT_EQ(s.out + righe.back() + "\n", e.out);
}

TEST(CliRiduzione, GuaranteeMatchesAnExhaustiveCount) {
  TCartellaTemporanea dir;
  const T_Colonna pronostico = P("1X 1 1X 1 . . 1 1X 1 . . . 0-0+1-1 1-0 .");
  // Nine random settine of the forecast, fixed by seed 3, form the list under test.
  std::vector<T_Colonna> lista = test::Elenco(pronostico, 7);
  std::mt19937 rng(3);
  std::shuffle(lista.begin(), lista.end(), rng);
  lista.resize(9);
  Salva(lista, dir / "g.Bcl");
  const Esito e =
      Esegui({"guarantee", (dir / "g.Bcl").string(), "--forecast", cli::ScriviColonna(pronostico)});
  ASSERT_EQ(e.stato, 0) << e.err;

  // The forecast marks 9 matches: outcomes of 7, 8 and 9 right matches.
  for (int k = 7; k <= 9; ++k) ASSERT_GT(test::Elenco(pronostico, k).size(), 0u);
  // The command's table must equal the outcome-by-outcome count for k from 7 to 9.
  EXPECT_EQ(e.out, GaranzieAttese(pronostico, lista, 9));
}

TEST(CliRiduzione, BadInputGivesOneLineAndStatus2) {
  TCartellaTemporanea dir;
  Salva({P("1 1 1 . . . 1 1 1 . . . 0-0 . .")}, dir / "c.Bcl");
  const std::string c = (dir / "c.Bcl").string();
  const std::string f = "1X 1 1X 1 . . 1 1X 1 X . . 0-0+1-1 . .";
  // The cases cover missing arguments, malformed or unreadable results, missing or wrongly named
  // files, out-of-range or non-numeric options, an option without its value, an unknown option,
  // and an unknown mark.
  const std::vector<std::vector<std::string>> casi = {
      {"check"},
      {"check", c},
      {"check", c, "1X 1 1 1 1 1 1 1 1 1 1 1 0-0 0-0 0-0"},  // two marks on match 1
      {"check", c, "1 1 . . . . 1 1 1 1 1 1 0-0 0-0 0-0"},   // two matches in section 1
      {"check", c, "1 1 1"},
      {"check", (dir / "manca.Bcl").string(), "1 1 1 1 1 1 1 1 1 1 1 1 0-0 0-0 0-0"},
      {"check", (dir / "c.txt").string(), "1 1 1 1 1 1 1 1 1 1 1 1 0-0 0-0 0-0"},
      {"reduce", f},
      {"reduce", f, "--length", "7"},
      {"reduce", f, "--length", "6", "--guess", "8"},
      {"reduce", f, "--length", "7", "--guess", "abc"},
      {"reduce", f, "--length", "7", "--guess", "12"},  // more than the marked matches
      {"reduce", f, "--length", "7", "--guess", "8", "--coverage", "20"},
      {"reduce", f, "--length", "7", "--guess", "8", "--attempts"},
      {"reduce", f, "--length", "7", "--guess", "8", "--colore", "2"},
      {"reduce", "1Y 1 1 . . . 1 1 1 . . . 0-0 . .", "--length", "7", "--guess", "7"},
      {"guarantee"},
      {"guarantee", c, "--forecast"},
      {"guarantee", c, "--previsione", f},
      {"guarantee", (dir / "manca.Bvs").string()},
  };
  for (const auto& arg : casi) {
    const Esito e = Esegui(arg);
    std::string riga;
    for (const auto& a : arg) riga += a + ' ';
    EXPECT_EQ(e.stato, 2) << riga;
    EXPECT_TRUE(e.out.empty()) << riga;
    // rfind at position 0 is a starts-with test for the message prefix.
    EXPECT_EQ(e.err.rfind("calvendo-cli: ", 0), 0u) << riga << e.err;
    // Each error must be exactly one newline-terminated line.
    EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << riga << e.err;
  }
}

TEST(CliRiduzione, GuaranteeOfAFileWithoutColumnsIsAnError) {
  TCartellaTemporanea dir;
  const std::string bcl = (dir / "vuoto.Bcl").string();
  // An empty list is written as a zero-byte file, which is asserted next.
  Salva({}, bcl);
  ASSERT_EQ(std::filesystem::file_size(bcl), 0u);
  const std::string bvs = (dir / "vuoto.Bvs").string();
  // A system file with a forecast but no columns.
  SalvaSistema(P("1X 1 1X 1 . . 1 1X 1 . . . 0-0+1-1 1-0 ."), {}, bvs);
  const std::vector<std::vector<std::string>> casi = {
      {"guarantee", bcl},
      {"guarantee", bcl, "--forecast", "1X 1 1X 1 . . 1 1X 1 . . . 0-0+1-1 1-0 ."},
      {"guarantee", bvs},
  };
  for (const auto& arg : casi) {
    const Esito e = Esegui(arg);
    EXPECT_EQ(e.stato, 2) << arg.size();
    EXPECT_EQ(e.out, "");
    // The message must repeat the file argument exactly as given.
    EXPECT_EQ(e.err, "calvendo-cli: Nessuna colonna nel file: " + arg[1] + "\n");
  }
}

TEST(CliRiduzione, CheckAndGuaranteeReadTheColumnsAndForecastOfASystemFile) {
  struct TCaso {
    const char* pronostico;
    int colonne;  // how many of the forecast's settine the system keeps
    unsigned seme;
  };
  const TCaso casi[] = {
      {"1X 1 1X 1 . . 1 1X 1 . . . 0-0+1-1 1-0 .", 9, 3},
      {"1 X 2 1 X . 2 1 X 1 . . 0-0 A .", 40, 5},
      {"1X2 1 2 X . . 1 X2 1 2 . . 1-0+2-2 . 0-0", 25, 8},
  };
  TCartellaTemporanea dir;
  for (const TCaso& c : casi) {
    const T_Colonna pronostico = P(c.pronostico);
    std::vector<T_Colonna> lista = test::Elenco(pronostico, 7);
    std::mt19937 rng(c.seme);
    std::shuffle(lista.begin(), lista.end(), rng);
    // The min keeps the list whole when a forecast has fewer settine than the case asks for.
    lista.resize(std::min<std::size_t>(lista.size(), static_cast<std::size_t>(c.colonne)));
    const std::string nome = (dir / ("s" + std::to_string(c.seme) + ".Bvs")).string();
    SalvaSistema(pronostico, lista, nome);

    // Every settina by points against results inside and outside the
    // forecast.
    for (int prova = 0; prova < 3; ++prova) {
      T_Colonna risultato;
      for (int i = 0; i < 15; ++i) {
        const int pos = kPosizioniPartite[static_cast<std::size_t>(i)];
        const unsigned m = pronostico.Maschera(pos);
        // Rounds 0 and 1 give played matches one of the forecast's marks. Round 2, and every
        // unplayed match, takes a random mark instead.
        if (prova < 2 && m != 0) {
          // One of the forecast's marks, the first or the last.
          risultato.ImpostaMaschera(pos, prova == 0 ? (m & -m) : std::bit_floor(m));
        } else {
          risultato.ImpostaMaschera(pos, 1u << std::uniform_int_distribution<int>(0, 2)(rng));
        }
      }
      const Esito e = Esegui({"check", nome, cli::ScriviColonna(risultato)});
      ASSERT_EQ(e.stato, 0) << e.err;
      EXPECT_EQ(e.out, TestoConteggi(ContaPerPunti(lista, risultato)))
          << c.pronostico << " / " << cli::ScriviColonna(risultato);
    }

    // The forecast comes from the system itself.
    const Esito g = Esegui({"guarantee", nome});
    ASSERT_EQ(g.stato, 0) << g.err;
    int marcate = 0;
    // The number of marked matches sets the largest k of the guarantee table.
    for (int pos : kPosizioniPartite) marcate += pronostico.Maschera(pos) != 0 ? 1 : 0;
    EXPECT_EQ(g.out, GaranzieAttese(pronostico, lista, marcate)) << c.pronostico;
    // The same columns in a column file, with the forecast given, agree.
    const std::string bcl = (dir / ("s" + std::to_string(c.seme) + ".Bcl")).string();
    Salva(lista, bcl);
    // The same columns read from a column file, with the forecast supplied, must give the
    // identical table.
    EXPECT_EQ(Esegui({"guarantee", bcl, "--forecast", c.pronostico}).out, g.out);
  }
}
