#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <tuple>
#include <vector>

#include "model/Enumerazione.h"
#include "tests/Aiuti.h"
#include "tests/ContaAllocazioni.h"

using namespace calvendo;
using calvendo::test::Elenco;
using calvendo::test::P;

namespace {

// The columns of a forecast found the slow way: every way of playing or not
// playing each match with one of its marks, kept when the sections fit the
// length, put in the order of splits, position subsets and marks.
std::vector<T_Colonna> ElencoForzaBruta(const T_Colonna& f, int lunghezza) {
  using Chiave = std::tuple<int, int, int, std::vector<int>, std::vector<unsigned>>;
  std::vector<std::pair<Chiave, T_Colonna>> trovate;
  T_Colonna c{};
  auto ricorri = [&](auto&& self, int k) -> void {
    if (k == 15) {
      const int a = PartiteSezione(c, 1), b = PartiteSezione(c, 2), cc = PartiteSezione(c, 3);
      if (a + b + cc != lunghezza || a < 3 || a > 6 || b < 3 || b > 6 || cc < 1 || cc > 3) return;
      std::vector<int> posizioni;
      std::vector<unsigned> segni;
      for (int pos : kPosizioniPartite) {
        if (c.Maschera(pos)) {
          posizioni.push_back(pos);
          segni.push_back(c.Maschera(pos));
        }
      }
      trovate.push_back({{a, b, cc, posizioni, segni}, c});
      return;
    }
    const int pos = kPosizioniPartite[k];
    const unsigned m = f.Maschera(pos);
    c.ImpostaMaschera(pos, 0);
    self(self, k + 1);
    for (int bit = 0; bit < 16; ++bit) {
      if (m & (1u << bit)) {
        c.ImpostaMaschera(pos, 1u << bit);
        self(self, k + 1);
      }
    }
    c.ImpostaMaschera(pos, 0);
  };
  ricorri(ricorri, 0);
  std::sort(trovate.begin(), trovate.end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<T_Colonna> v;
  for (auto& t : trovate) v.push_back(t.second);
  return v;
}

class ProgressoCheFerma : public IProgresso {
 public:
  explicit ProgressoCheFerma(int dopo) : dopo_(dopo) {}
  void ElaboraMessaggi() override { ++chiamate; }
  bool Annullato() const override { return chiamate >= dopo_; }
  int chiamate = 0;

 private:
  int dopo_;
};

}  // namespace

TEST(Enumerazione, ListsExactlyTheColumnsOfTheForecastInTheFixedOrder) {
  const char* pronostici[] = {
      // doubles, triples and unplayed matches in every section
      "1X 2 X2 1 . 1X2 1 X . 2 1X 12 0-0+A 1-2 .",
      "1 X 2 1X2 X . 12 X 2 1 1X2 . 0-0+1-1+2-1 . 3-2+0-3",
      "1X2 1X2 1X2 . . . 1X2 1X2 1X2 . . . 0-0+1-1 A 2-0",
  };
  for (const char* testo : pronostici) {
    const T_Colonna f = P(testo);
    for (int l = 7; l <= 15; ++l) {
      const auto attese = ElencoForzaBruta(f, l);
      const auto ottenute = Elenco(f, l);
      ASSERT_EQ(ottenute.size(), attese.size()) << testo << " L=" << l;
      EXPECT_TRUE(ottenute == attese) << testo << " L=" << l;
      EXPECT_EQ(ContaColonne(f, l), static_cast<std::int64_t>(attese.size())) << testo;
    }
  }
}

TEST(Enumerazione, CountingMatchesListingOnRandomForecasts) {
  std::mt19937 rng(12345);
  for (int i = 0; i < 40; ++i) {
    const T_Colonna f = test::PronosticoCasuale(rng, 0.8, 4);
    for (int l = 7; l <= 15; ++l) {
      std::atomic<bool> annulla{false};
      std::int64_t n = 0, conteggio = -1;
      EXPECT_TRUE(EnumeraColonne(
          f, l, [&](const T_Colonna&) { ++n; }, conteggio, annulla, false));
      EXPECT_EQ(conteggio, 0);  // listing leaves Count alone
      std::int64_t contati = -1;
      EXPECT_TRUE(EnumeraColonne(
          f, l, [](const T_Colonna&) { FAIL() << "counting must not list"; }, contati, annulla,
          true));
      EXPECT_EQ(contati, n);
      EXPECT_EQ(ContaColonne(f, l), n);
    }
  }
}

TEST(Enumerazione, EdgeCasesOfTheGame) {
  // Fewer than 3 matches in a section, or none in section 3: nothing.
  for (const char* testo : {"1 X . . . . 1 2 X . . . 0-0 . .", "1 X 2 . . . 1 2 . . . . 0-0 . .",
                            "1 X 2 1 . . 1 2 X 1 . . . . ."}) {
    for (int l = 7; l <= 15; ++l) {
      EXPECT_EQ(ContaColonne(P(testo), l), 0) << testo;
      EXPECT_TRUE(Elenco(P(testo), l).empty()) << testo;
    }
  }
  // A settina is its own only column of length 7, and has none of length 8.
  const T_Colonna settina = P("1 X 2 . . . 2 X 1 . . . A . .");
  EXPECT_EQ(Elenco(settina, 7), std::vector<T_Colonna>{settina});
  EXPECT_TRUE(Elenco(settina, 8).empty());
  // Single marks on all 15 matches.
  const T_Colonna piena = P("1 X 2 1 X 2 1 X 2 1 X 2 0-0 1-1 A");
  EXPECT_EQ(ContaColonne(piena, 7), 1200);
  EXPECT_EQ(Elenco(piena, 7).size(), 1200u);
  EXPECT_EQ(Elenco(piena, 15), std::vector<T_Colonna>{piena});
  // A double lists its signs in the order 1, X, 2.
  auto due = Elenco(P("1X 2 2 . . . 1 1 1 . . . 0-0 . ."), 7);
  ASSERT_EQ(due.size(), 2u);
  EXPECT_EQ(due[0].Segni[1], kSegno1);
  EXPECT_EQ(due[1].Segni[1], kSegnoX);
  due = Elenco(P("X2 2 2 . . . 1 1 1 . . . 0-0 . ."), 7);
  ASSERT_EQ(due.size(), 2u);
  EXPECT_EQ(due[0].Segni[1], kSegnoX);
  EXPECT_EQ(due[1].Segni[1], kSegno2);
  // 4 + 3 + 1 singles: 4 settine; a triple among the four makes 3 + 3 + 3 + 1.
  EXPECT_EQ(ContaColonne(P("1 X 2 1 . . 1 1 1 . . . 0-0 . ."), 7), 4);
  EXPECT_EQ(ContaColonne(P("1X2 X 2 1 . . 1 1 1 . . . 0-0 . ."), 7), 10);
}

TEST(Enumerazione, TheBigForecastHasThirtyFourMillionColumnsAtLengthFifteen) {
  const T_Colonna f =
      P("1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 0-0+1-1+2-1+A 1-0+0-1+2-2+A "
        "0-0+1-0+0-1+1-1");
  EXPECT_EQ(ContaColonne(f, 15), 531441LL * 64);
  // Length 7: C(6,3) x 3^3 per sign section, 3 exact-score matches of 4 outcomes.
  EXPECT_EQ(ContaColonne(f, 7), 540LL * 540 * 12);
}

TEST(Enumerazione, ListingAllocatesNothingPerColumn) {
  const T_Colonna f = P("1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 . . 0-0+A 1-1+A .");
  std::atomic<bool> annulla{false};
  std::int64_t conteggio = 0, n = 0;
  const long prima = test::Allocazioni();
  EnumeraColonne(
      f, 12, [&](const T_Colonna&) { ++n; }, conteggio, annulla, false);
  EXPECT_EQ(test::Allocazioni() - prima, 0);
  EXPECT_GT(n, 100000);
}

TEST(Enumerazione, CancellationIsCheckedOncePerSectionOneCombination) {
  // One working column at length 15 with 3^6 combinations of section-1 marks.
  const T_Colonna f = P("1X2 1X2 1X2 1X2 1X2 1X2 1X 1X 1 1 1 1 0-0 1-1 A");
  const auto tutte = Elenco(f, 15);
  ASSERT_EQ(tutte.size(), 729u * 4);

  ProgressoCheFerma nonFerma(1 << 30);
  std::atomic<bool> annulla{true};  // cleared at the start
  std::int64_t conteggio = 0;
  std::vector<T_Colonna> v;
  EXPECT_TRUE(EnumeraColonne(
      f, 15, [&](const T_Colonna& c) { v.push_back(c); }, conteggio, annulla, false, &nonFerma));
  EXPECT_EQ(nonFerma.chiamate, 729);
  EXPECT_EQ(v.size(), tutte.size());

  // Stop requested at the 10th combination: 9 combinations of 4 columns came out.
  ProgressoCheFerma ferma(10);
  v.clear();
  EXPECT_FALSE(EnumeraColonne(
      f, 15, [&](const T_Colonna& c) { v.push_back(c); }, conteggio, annulla, false, &ferma));
  EXPECT_TRUE(annulla.load());
  ASSERT_EQ(v.size(), 36u);
  EXPECT_TRUE(std::equal(v.begin(), v.end(), tutte.begin()));

  // A flag set by the callback itself stops at the next section-1 combination.
  v.clear();
  EXPECT_FALSE(EnumeraColonne(
      f, 15,
      [&](const T_Colonna& c) {
        v.push_back(c);
        annulla = true;
      },
      conteggio, annulla, false));
  EXPECT_EQ(v.size(), 4u);
}

TEST(Enumerazione, PositionsWithoutAMatchAreIgnored) {
  T_Colonna f = P("1 X 2 . . . 2 X 1 . . . A . .");
  T_Colonna sporco = f;
  sporco.Segni[8] = 7;      // no match lives at position 8
  sporco.Risultati[9] = 3;  // nor at position 29
  sporco.Segni[2] |= 0x10;  // a bit that is not a sign
  EXPECT_EQ(Elenco(sporco, 7), std::vector<T_Colonna>{f});
  EXPECT_EQ(ContaColonne(sporco, 7), 1);
}
