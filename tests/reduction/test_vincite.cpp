// Points of a column against an outcome, the winning settine of a list and
// the check of a column set, each compared with a direct count over the
// settine the columns hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <random>
#include <vector>

#include "model/Enumerazione.h"
#include "reduction/Vincite.h"
#include "tests/Aiuti.h"

using namespace calvendo;
using calvendo::test::P;

namespace {

// One settina: seven positions (3 of section 1, 3 of section 2, 1 of section
// 3) and the one mark played on each.
struct TSettina {
  std::array<int, 7> pos{};
  std::array<unsigned, 7> segno{};
};

int Sezione(int pos) {
  return pos <= 10 ? 0 : (pos <= 20 ? 1 : 2);
}

// Every settina of a column, listed by choosing 3 + 3 + 1 played positions and
// one of the marks of each: written here without the program's enumerator.
std::vector<TSettina> SettineBruta(const T_Colonna& c) {
  std::array<std::vector<int>, 3> giocate;
  for (int p = 1; p <= 30; ++p) {
    if (c.Maschera(p) != 0) giocate[static_cast<std::size_t>(Sezione(p))].push_back(p);
  }
  const std::array<int, 3> quanti = {3, 3, 1};
  std::array<std::vector<std::vector<int>>, 3> scelte;
  for (std::size_t s = 0; s < 3; ++s) {
    const auto& g = giocate[s];
    const unsigned n = static_cast<unsigned>(g.size());
    for (unsigned bits = 0; bits < (1u << n); ++bits) {
      if (std::popcount(bits) != quanti[s]) continue;
      std::vector<int> v;
      for (unsigned i = 0; i < n; ++i) {
        if ((bits >> i) & 1u) v.push_back(g[i]);
      }
      scelte[s].push_back(v);
    }
  }
  std::vector<TSettina> out;
  for (const auto& a : scelte[0]) {
    for (const auto& b : scelte[1]) {
      for (const auto& r : scelte[2]) {
        TSettina base;
        for (int i = 0; i < 3; ++i)
          base.pos[static_cast<std::size_t>(i)] = a[static_cast<std::size_t>(i)];
        for (int i = 0; i < 3; ++i)
          base.pos[static_cast<std::size_t>(3 + i)] = b[static_cast<std::size_t>(i)];
        base.pos[6] = r[0];
        // Every combination of one mark per position.
        std::vector<TSettina> parziali = {base};
        for (std::size_t i = 0; i < 7; ++i) {
          std::vector<TSettina> prossimi;
          const unsigned m = c.Maschera(base.pos[i]);
          for (unsigned bit = 0; bit < 16; ++bit) {
            if (((m >> bit) & 1u) == 0) continue;
            for (TSettina s : parziali) {
              s.segno[i] = 1u << bit;
              prossimi.push_back(s);
            }
          }
          parziali = std::move(prossimi);
        }
        out.insert(out.end(), parziali.begin(), parziali.end());
      }
    }
  }
  return out;
}

// Right marks of a settina against an outcome.
int Giuste(const TSettina& s, const T_Colonna& esito) {
  int n = 0;
  for (std::size_t i = 0; i < 7; ++i) {
    if ((s.segno[i] & esito.Maschera(s.pos[i])) != 0) ++n;
  }
  return n;
}

// A result of the 15 matches: one random mark each.
T_Colonna EsitoCasuale(std::mt19937& rng) {
  T_Colonna c{};
  for (int p : kPosizioniPartite) {
    if (p <= 20) {
      c.Segni[p] = static_cast<std::uint8_t>(1u << std::uniform_int_distribution<int>(0, 2)(rng));
    } else {
      c.Risultati[p - 20] =
          static_cast<std::uint16_t>(1u << std::uniform_int_distribution<int>(0, 3)(rng));
    }
  }
  return c;
}

// A random column with at least 3 + 3 + 1 played matches; few outcomes per
// exact-score match so that they meet the random results often.
T_Colonna ColonnaCasuale(std::mt19937& rng) {
  while (true) {
    T_Colonna c = test::PronosticoCasuale(rng, 0.6, 2);
    for (int p = 21; p <= 23; ++p) c.Risultati[p - 20] &= 0xF;
    if (PartiteSezione(c, 1) >= 3 && PartiteSezione(c, 2) >= 3 && PartiteSezione(c, 3) >= 1) {
      return c;
    }
  }
}

void Riempi(T_GestoreListaColonne& l, const std::vector<T_Colonna>& v) {
  l.Clear();
  for (const T_Colonna& c : v) l.AggiungiColonna(c);
}

}  // namespace

TEST(CalcolaPunti, CasiDiRiferimento) {
  const T_Colonna esito = P("1 X 2 1 X 2 1 X 2 1 X 2 0-0 1-1 A");
  struct TCaso {
    const char* colonna;
    int punti;
  };
  const TCaso casi[] = {
      {"1 X 2 . . . 1 X 2 . . . 0-0 . .", 7},         // 3 + 3 + 1 right
      {"1 X 1 . . . 1 X 2 . . . 0-0 . .", 6},         // h1 = 2
      {"2 1 1 . . . 2 1 1 . . . 1-1 . .", 0},         // nothing right
      {"1 X 2 . . . 1 X 2 . . . 1-0 . .", 6},         // h3 = 0
      {"1 2 2 . . . 1 1 1 . . . 1-0 . .", 3},         // 2 + 1 + 0 right
      {"1X X2 2 . . . 1 X X2 . . . 0-0+1-1 . .", 7},  // multiple marks hit
      {"1 X 2 1 . . 1 X 2 . . . 0-0 . 1-0", 8},       // 9 matches, 8 right
      {"1 X 2 1 X 2 1 X 2 1 X 2 0-0 1-1 A", 15},     {". . . . . . . . . . . . . . .", 0},
  };
  for (const TCaso& c : casi) {
    const T_Colonna col = P(c.colonna);
    EXPECT_EQ(CalcolaPunti(col, esito), c.punti) << c.colonna;
    EXPECT_EQ(CalcolaPunti(esito, col), c.punti) << c.colonna;
  }
}

// For a column with 3 + 3 + 1 played matches the best settina it holds gets
// min(h1,3) + min(h2,3) + min(h3,1) right marks; a column that holds a fully
// right settina scores all the matches where it meets the result.
TEST(CalcolaPunti, ComeLaMiglioreSettinaDellaColonna) {
  std::mt19937 rng(20261213);
  for (int prova = 0; prova < 300; ++prova) {
    const T_Colonna col = ColonnaCasuale(rng);
    const T_Colonna esito = EsitoCasuale(rng);
    int migliore = 0;
    int vincenti = 0;
    for (const TSettina& s : SettineBruta(col)) {
      const int g = Giuste(s, esito);
      migliore = std::max(migliore, g);
      if (g == 7) ++vincenti;
    }
    int incontri = 0;
    for (int p = 1; p <= 30; ++p) {
      if ((col.Maschera(p) & esito.Maschera(p)) != 0) ++incontri;
    }
    const int atteso = migliore == 7 ? incontri : migliore;
    ASSERT_EQ(CalcolaPunti(col, esito), atteso) << prova;
    ASSERT_EQ(CalcolaPunti(col, esito) >= 7, vincenti > 0) << prova;
  }
}

TEST(CalcolaPunti, Simmetrico) {
  std::mt19937 rng(7);
  for (int prova = 0; prova < 500; ++prova) {
    const T_Colonna a = test::PronosticoCasuale(rng, 0.7, 4);
    const T_Colonna b = test::PronosticoCasuale(rng, 0.7, 4);
    ASSERT_EQ(CalcolaPunti(a, b), CalcolaPunti(b, a)) << prova;
  }
}

// Winning settine of a list = settine of its columns whose seven marks all
// lie in the outcome, whether the outcome is a full result or a shorter one.
TEST(Vincite, ContaLeSettineDentroEsito) {
  std::mt19937 rng(42);
  TAmbienteColonneFisso amb;
  T_GestoreListaColonne lista(amb);
  for (int prova = 0; prova < 60; ++prova) {
    std::vector<T_Colonna> colonne;
    const int n = std::uniform_int_distribution<int>(1, 5)(rng);
    for (int i = 0; i < n; ++i) colonne.push_back(ColonnaCasuale(rng));
    Riempi(lista, colonne);
    T_Colonna esito = EsitoCasuale(rng);
    if (prova % 2 == 1) {
      // An outcome of fewer matches: match 6, 12 and 15 not played.
      esito.Segni[6] = 0;
      esito.Segni[16] = 0;
      esito.Risultati[3] = 0;
    }
    std::int32_t attese = 0;
    for (const T_Colonna& c : colonne) {
      for (const TSettina& s : SettineBruta(c)) {
        if (Giuste(s, esito) == 7) ++attese;
      }
    }
    ASSERT_EQ(Vincite(lista, esito), attese) << prova;
  }
}

TEST(Vincite, CasiParticolari) {
  TAmbienteColonneFisso amb;
  T_GestoreListaColonne lista(amb);
  const T_Colonna esito = P("1 X 2 1 X 2 1 X 2 1 X 2 0-0 1-1 A");
  EXPECT_EQ(Vincite(lista, esito), 0);  // empty list

  // The whole result as one column: C(6,3) x C(6,3) x 3 settine, all right;
  // the same column twice counts twice.
  Riempi(lista, {esito, esito});
  EXPECT_EQ(Vincite(lista, esito), 2 * 20 * 20 * 3);

  // A triple on a match of section 1 holds three settine per choice of
  // matches, one of them right.
  Riempi(lista, {P("1X2 X 2 1 . . 1 X 2 . . . 0-0 . .")});
  EXPECT_EQ(Vincite(lista, esito), 4);  // 4 choices of 3 among 4 matches

  // At length 8 the outcome develops into 8-match columns: one right settina
  // scores 7 against each of them that adds one more match to its seven,
  // 3 + 3 + 2 such columns.
  amb.Lunghezza = 8;
  Riempi(lista, {P("1 X 2 . . . 1 X 2 . . . 0-0 . .")});
  EXPECT_EQ(Vincite(lista, esito), 8);
  Riempi(lista, {P("1 X 1 . . . 1 X 2 . . . 0-0 . .")});
  EXPECT_EQ(Vincite(lista, esito), 0);
}

TEST(Spoglio, ContaLeSettinePerPunti) {
  std::mt19937 rng(99);
  T_GestoreListaColonne lista;
  for (int prova = 0; prova < 40; ++prova) {
    std::vector<T_Colonna> colonne;
    const int n = std::uniform_int_distribution<int>(0, 4)(rng);
    for (int i = 0; i < n; ++i) colonne.push_back(ColonnaCasuale(rng));
    Riempi(lista, colonne);
    const T_Colonna vincente = EsitoCasuale(rng);
    TVincite attese{};
    for (const T_Colonna& c : colonne) {
      for (const TSettina& s : SettineBruta(c)) ++attese[Giuste(s, vincente)];
    }
    const TVincite ris = Spoglio(lista, vincente);
    for (int i = 0; i <= 7; ++i) ASSERT_EQ(ris[i], attese[i]) << prova << " punti " << i;
  }
}

TEST(Spoglio, ColonnaVincenteValida) {
  struct TCaso {
    const char* colonna;
    bool valida;
  };
  const TCaso casi[] = {
      {"1 X 2 . . . 1 X 2 . . . 0-0 . .", true},  {"1 X 2 1 X 2 1 X 2 1 X 2 0-0 1-1 A", true},
      {"1 X . . . . 1 X 2 . . . 0-0 . .", false}, {"1 X 2 . . . 1 X . . . . 0-0 . .", false},
      {"1 X 2 . . . 1 X 2 . . . . . .", false},   {". . . . . . . . . . . . . . .", false},
  };
  for (const TCaso& c : casi) EXPECT_EQ(ColonnaVincenteValida(P(c.colonna)), c.valida) << c.colonna;

  // An empty set checks to eight zero counters.
  T_GestoreListaColonne vuota;
  const TVincite ris = Spoglio(vuota, P(casi[0].colonna));
  for (int i = 0; i <= 7; ++i) EXPECT_EQ(ris[i], 0);
}

TEST(Vincite, TheCountWithoutDevelopingEqualsScoringEveryDevelopedPart) {
  // Vincite counts without developing the outcome; TabellaVincite scores
  // every developed part: the two must agree at every column length.
  std::mt19937 rng(77);
  for (int caso = 0; caso < 300; ++caso) {
    calvendo::TAmbienteColonneFisso amb;
    amb.Lunghezza = 7 + caso % 6;
    calvendo::T_GestoreListaColonne lista(amb);
    const int quante = 1 + static_cast<int>(rng() % 6);
    for (int i = 0; i < quante; ++i) {
      calvendo::T_Colonna c{};
      for (int pos : calvendo::kPosizioniPartite) {
        if (rng() % 5 == 0) continue;
        if (pos <= 20) {
          c.Segni[static_cast<std::size_t>(pos)] = static_cast<std::uint8_t>(1 + rng() % 7);
        } else {
          c.Risultati[static_cast<std::size_t>(pos - 20)] =
              static_cast<std::uint16_t>((1u << (rng() % 16)) | (1u << (rng() % 16)));
        }
      }
      lista.AggiungiColonna(c);
    }
    calvendo::T_Colonna esito{};
    for (int pos : calvendo::kPosizioniPartite) {
      if (rng() % 6 == 0) continue;
      if (pos <= 20) {
        esito.Segni[static_cast<std::size_t>(pos)] = static_cast<std::uint8_t>(1u << (rng() % 3));
      } else {
        esito.Risultati[static_cast<std::size_t>(pos - 20)] =
            static_cast<std::uint16_t>(1u << (rng() % 16));
      }
    }
    ASSERT_EQ(calvendo::Vincite(lista, esito), calvendo::TabellaVincite(lista, esito)[7])
        << "caso " << caso;
  }
}
