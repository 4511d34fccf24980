/*
 * Checks T_GestoreListaColonne::Accorpa, which fuses two columns that differ in exactly one
 * position by OR-ing their marks there. The reference is AccorpaIngenuo, a pairwise walk that the
 * fast merge must reproduce column for column and in the same order. Each test fills the list
 * through Riempi, runs Accorpa with a ratio out-parameter, then checks the columns, the ratio, the
 * Accorpato flag and the Current node. Singole expands columns into single-mark columns to show
 * that a merge neither adds nor drops any, and ProgressoRegistrato records progress calls and can
 * ask for a stop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <random>
#include <set>
#include <vector>

#include "model/ListaColonne.h"
#include "tests/Aiuti.h"

using namespace calvendo;
using calvendo::test::Colonne;
using calvendo::test::Elenco;
using calvendo::test::P;

namespace {

void Riempi(T_GestoreListaColonne& l, const std::vector<T_Colonna>& v) {
  // Clear first, so each call replaces the whole list; columns are then appended in vector order,
  // which the order-sensitive comparisons rely on.
  l.Clear();
  for (const auto& c : v) l.AggiungiColonna(c);
}

// The merge as the rules state it, walking every pair: the reference the
// fast merge must match node for node.
std::vector<T_Colonna> AccorpaIngenuo(std::vector<T_Colonna> v) {
  // A std::list, so that erasing b leaves the anchor iterator valid.
  std::list<T_Colonna> l(v.begin(), v.end());
  bool cambiato = true;
  // Passes repeat until one changes nothing, because a column widened by a merge can become one
  // position apart from a column already passed over.
  while (l.size() > 1 && cambiato) {
    cambiato = false;
    for (auto ancora = l.begin(); ancora != l.end(); ++ancora) {
      for (auto b = std::next(ancora); b != l.end();) {
        int diverse = 0, pos = 0;
        for (int p = 1; p <= 30 && diverse < 2; ++p) {
          if (ancora->Maschera(p) != b->Maschera(p)) {
            ++diverse;
            pos = p;
          }
        }
        // Exactly one difference: the anchor takes the union of both masks there and b is erased,
        // so 1 X 2 and X X 2 become 1X2 X 2. Identical columns, with zero differences, stay apart.
        if (diverse == 1) {
          ancora->ImpostaMaschera(pos, ancora->Maschera(pos) | b->Maschera(pos));
          b = l.erase(b);
          cambiato = true;
        } else {
          ++b;
        }
      }
    }
  }
  return {l.begin(), l.end()};
}

// Every single-mark column of length L of a list of columns, as a set.
std::multiset<std::vector<unsigned>> Singole(const std::vector<T_Colonna>& v, int l) {
  // A multiset so duplicates count: two copies of one single column differ from one copy.
  std::multiset<std::vector<unsigned>> s;
  for (const auto& c : v) {
    for (const auto& x : Elenco(c, l)) {
      std::vector<unsigned> k;
      for (int p = 1; p <= 30; ++p) k.push_back(x.Maschera(p));
      s.insert(k);
    }
  }
  return s;
}

// Annullato turns true once ElaboraMessaggi has been called fermaDopo times; the default of 2^30
// never stops the runs here.
class ProgressoRegistrato : public IProgresso {
 public:
  int fermaDopo = 1 << 30;
  int ancore = 0;
  bool iniziato = false, terminato = false;
  std::string titolo;
  std::vector<int> passi;
  void Inizia(std::string_view t) override {
    iniziato = true;
    titolo = t;
  }
  void Riporta(int passo, double) override {
    // Only changes of step are kept, so repeated reports of one step appear once.
    if (passi.empty() || passi.back() != passo) passi.push_back(passo);
  }
  void ElaboraMessaggi() override { ++ancore; }
  bool Annullato() const override { return ancore >= fermaDopo; }
  void Termina() override { terminato = true; }
};

}  // namespace

TEST(Accorpa, SingleDifferencesMergeWithinOnePass) {
  TAmbienteColonneFisso amb;
  T_GestoreListaColonne l(amb);
  Riempi(l, {P("1 X 2 . . . 1 1 1 . . . 0-0 . ."), P("X X 2 . . . 1 1 1 . . . 0-0 . ."),
             P("1 1 1 . . . 2 2 2 . . . A . ."),  // differs everywhere: stays
             P("2 X 2 . . . 1 1 1 . . . 0-0 . .")});
  double indice = 0;
  l.Accorpa(indice);
  EXPECT_EQ(Colonne(l), (std::vector<T_Colonna>{P("1X2 X 2 . . . 1 1 1 . . . 0-0 . ."),
                                                P("1 1 1 . . . 2 2 2 . . . A . .")}));
  // Four columns became two: 4 / 2 = 2.0.
  EXPECT_DOUBLE_EQ(indice, 2.0);
  EXPECT_TRUE(l.Accorpato);
  // Current ends on the last node, here the second of two.
  EXPECT_EQ(l.Current, l.First->Next);
}

TEST(Accorpa, WhatNeverMerges) {
  TAmbienteColonneFisso amb;
  T_GestoreListaColonne l(amb);
  const std::vector<T_Colonna> v = {
      P("1 X 2 . . . 1 1 1 . . . 0-0 . ."), P("1 X 2 . . . 1 1 1 . . . 0-0 . ."),  // identical
      P("X 1 2 . . . 1 1 1 . . . 0-0 . ."),  // two positions apart from the first
  };
  Riempi(l, v);
  double indice = 0;
  l.Accorpa(indice);
  EXPECT_EQ(Colonne(l), v);
  EXPECT_DOUBLE_EQ(indice, 1.0);

  // Without automatic merging nothing happens, not even to the ratio.
  amb.Accorpamento = false;
  Riempi(l, {P("1 X 2 . . . 1 1 1 . . . 0-0 . ."), P("X X 2 . . . 1 1 1 . . . 0-0 . .")});
  indice = 7;
  l.Accorpa(indice);
  EXPECT_EQ(l.NumeroDiColonne, 2);
  EXPECT_EQ(indice, 7);
  EXPECT_FALSE(l.Accorpato);
}

TEST(Accorpa, AnUnplayedPositionTakesTheOthersMarks) {
  TAmbienteColonneFisso amb;
  T_GestoreListaColonne l(amb);
  Riempi(l, {P("1 X 2 . . . 1 1 1 . . . 0-0 . ."), P("1 X 2 1 . . 1 1 1 . . . 0-0 . .")});
  double indice = 0;
  l.Accorpa(indice);
  // An unplayed position has mask 0, and 0 | 1 = 1, so the fused column equals the one that plays
  // position 4.
  EXPECT_EQ(Colonne(l), std::vector<T_Colonna>{P("1 X 2 1 . . 1 1 1 . . . 0-0 . .")});
}

TEST(Accorpa, DevelopedListsKeepTheirSingleColumns) {
  TAmbienteColonneFisso amb;
  T_GestoreListaColonne l(amb);
  std::mt19937 rng(7);
  for (int i = 0; i < 12;) {
    const T_Colonna f = test::PronosticoCasuale(rng, 0.85, 3);
    const int lunghezza = 7 + i % 6;
    // Small enough for the pairwise walk of the reference.
    const auto quante = ContaColonne(f, lunghezza);
    // Rejected cases don't advance i, so exactly 12 cases are tested.
    if (quante < 20 || quante > 3000) continue;
    ++i;
    auto v = Elenco(f, lunghezza);
    // Keep a random two thirds of them, as conditions would.
    std::vector<T_Colonna> tenute;
    for (const auto& c : v) {
      if (rng() % 3 != 0) tenute.push_back(c);
    }
    Riempi(l, tenute);
    double indice = 0;
    l.Accorpa(indice);
    const auto fuse = Colonne(l);
    EXPECT_EQ(fuse, AccorpaIngenuo(tenute)) << "caso " << i;
    EXPECT_EQ(Singole(fuse, lunghezza), Singole(tenute, lunghezza)) << "caso " << i;
    if (!fuse.empty()) {
      // The ratio is columns before over columns after.
      EXPECT_DOUBLE_EQ(indice, static_cast<double>(tenute.size()) / fuse.size());
    }
  }
}

TEST(Accorpa, MatchesTheWalkOnArbitraryColumns) {
  // Columns from files may hold anything: unplayed matches, marks at positions
  // without a match, several marks. The merge still follows the walk exactly.
  TAmbienteColonneFisso amb;
  T_GestoreListaColonne l(amb);
  std::mt19937 rng(99);
  for (int caso = 0; caso < 30; ++caso) {
    std::vector<T_Colonna> v;
    T_Colonna base{};
    for (int p = 1; p <= 30; ++p) base.ImpostaMaschera(p, rng() % 3 == 0 ? 0 : 1u << (rng() % 3));
    const int n = 50 + static_cast<int>(rng() % 300);
    for (int i = 0; i < n; ++i) {
      T_Colonna c = base;
      const int cambi = static_cast<int>(rng() % 4);
      for (int k = 0; k < cambi; ++k) {
        const int p = 1 + static_cast<int>(rng() % 30);
        // Each copy changes up to three positions to unplayed or to any mix of the three low bits,
        // so many copies end one or two positions apart.
        c.ImpostaMaschera(p, rng() % 4 == 0 ? 0 : static_cast<unsigned>(1 + rng() % 7));
      }
      v.push_back(c);
    }
    Riempi(l, v);
    double indice = 0;
    l.Accorpa(indice);
    EXPECT_EQ(Colonne(l), AccorpaIngenuo(v)) << "caso " << caso;
    // After the merge Current is the last node of the list, found here by walking Next.
    EXPECT_EQ(l.Current,
              [&] {
                T_ListaColonne u = l.First;
                while (u && u->Next) u = u->Next;
                return u;
              }())
        << "caso " << caso;
  }
}

TEST(Accorpa, ProgressAndStop) {
  ProgressoRegistrato prog;
  TAmbienteColonneFisso amb;
  amb.Progresso = &prog;
  T_GestoreListaColonne l(amb);
  const T_Colonna f = P("1X2 1X2 1X2 1X2 . . 1 X 2 . . . 0-0+1-1 . .");
  const auto tutte = Elenco(f, 8);
  Riempi(l, tutte);
  double indice = 0;
  l.Accorpa(indice);
  EXPECT_TRUE(prog.iniziato);
  EXPECT_TRUE(prog.terminato);
  EXPECT_EQ(prog.titolo, "Accorpamento in corso...");
  ASSERT_FALSE(prog.passi.empty());
  EXPECT_EQ(prog.passi.front(), 1);

  // Stopped after a few anchors: the partial merge stays, with the same single columns.
  ProgressoRegistrato ferma;
  ferma.fermaDopo = 3;
  amb.Progresso = &ferma;
  Riempi(l, tutte);
  // Reset by hand so the check below can't see the flag left by the full run above.
  l.Accorpato = false;
  indice = 0;
  l.Accorpa(indice);
  // A stopped merge reports a ratio of -1.
  EXPECT_EQ(indice, -1);
  EXPECT_FALSE(l.Accorpato);
  EXPECT_TRUE(ferma.terminato);
  EXPECT_LT(l.NumeroDiColonne, static_cast<std::int32_t>(tutte.size()));
  EXPECT_EQ(Singole(Colonne(l), 8), Singole(tutte, 8));
}
