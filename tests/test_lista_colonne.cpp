#include <gtest/gtest.h>

#include <vector>

#include "model/ListaColonne.h"
#include "tests/Aiuti.h"

using namespace calvendo;
using calvendo::test::Colonne;
using calvendo::test::Elenco;
using calvendo::test::P;

namespace {

// Checks the list's own bookkeeping against its chain.
void ControllaInvarianti(const T_GestoreListaColonne& l) {
  std::int32_t n = 0;
  T_ListaColonne ultimo = nullptr;
  for (T_ListaColonne p = l.First; p != nullptr; p = p->Next) {
    ++n;
    ultimo = p;
  }
  EXPECT_EQ(n, l.NumeroDiColonne);
  EXPECT_EQ(ultimo, l.Current);
}

T_Colonna Col(int i) {
  T_Colonna c{};
  c.Segni[1] = static_cast<std::uint8_t>(1 + i % 7);
  c.Risultati[1] = static_cast<std::uint16_t>(i);
  return c;
}

}  // namespace

TEST(ListaColonne, AppendAndHeadInsertKeepTheChainWhole) {
  TAmbienteColonneFisso amb;
  T_GestoreListaColonne l(amb);
  ControllaInvarianti(l);
  l.AggiungiColonnaInizio(Col(2));  // into an empty list
  l.AggiungiColonnaInizio(Col(1));
  l.AggiungiColonna(Col(3));  // after a head insertion: goes to the tail
  l.AggiungiColonnaInizio(Col(0));
  l.AggiungiColonna(Col(4));
  ControllaInvarianti(l);
  EXPECT_EQ(Colonne(l), (std::vector<T_Colonna>{Col(0), Col(1), Col(2), Col(3), Col(4)}));
  l.CostoCalcolato = 5;
  l.Accorpato = true;
  l.Clear();
  ControllaInvarianti(l);
  EXPECT_EQ(l.First, nullptr);
  EXPECT_EQ(l.CostoCalcolato, 0);
  EXPECT_FALSE(l.Accorpato);
}

TEST(ListaColonne, ChangesResetTheCachedCost) {
  TAmbienteColonneFisso amb;
  T_GestoreListaColonne l(amb);
  const T_Colonna c = P("1 X 2 . . . 2 X 1 . . . A . .");
  for (auto aggiungi : {0, 1, 2, 3}) {
    l.CostoCalcolato = 9;
    switch (aggiungi) {
      case 0:
        l.AggiungiColonna(c);
        break;
      case 1:
        l.AggiungiColonnaInizio(c);
        break;
      case 2:
        l.Sviluppa(c, false);
        break;
      case 3:
        l.SviluppaInSettine(c, true);
        break;
    }
    EXPECT_EQ(l.CostoCalcolato, 0) << aggiungi;
  }
}

TEST(ListaColonne, CopyIncludingOntoItself) {
  TAmbienteColonneFisso amb;
  T_GestoreListaColonne a(amb), b(amb);
  for (int i = 0; i < 5; ++i) a.AggiungiColonna(Col(i));
  b.AggiungiColonna(Col(99));
  b.Copia(a.First);
  EXPECT_EQ(Colonne(b), Colonne(a));
  ControllaInvarianti(b);
  // Copying the second half of a list onto the same list keeps that half.
  a.Copia(a.First->Next->Next);
  EXPECT_EQ(Colonne(a), (std::vector<T_Colonna>{Col(2), Col(3), Col(4)}));
  ControllaInvarianti(a);
  a.Copia(nullptr);
  EXPECT_EQ(a.NumeroDiColonne, 0);
}

TEST(ListaColonne, DevelopmentFollowsTheSystemLength) {
  TAmbienteColonneFisso amb;
  amb.Lunghezza = 8;
  T_GestoreListaColonne l(amb);
  const T_Colonna f = P("1X 2 2 1 . . 1 1 1 . . . 0-0 . .");
  l.Sviluppa(f, true);
  EXPECT_EQ(Colonne(l), Elenco(f, 8));
  l.SviluppaInSettine(f, false);  // appended after
  auto attese = Elenco(f, 8);
  for (auto& c : Elenco(f, 7)) attese.push_back(c);
  EXPECT_EQ(Colonne(l), attese);
  // A column below the section minimums adds nothing.
  l.Sviluppa(P("1 X . . . . 1 1 1 . . . 0-0 . ."), true);
  EXPECT_EQ(l.NumeroDiColonne, 0);
}

TEST(ListaColonne, ExpandThenAppendGoesAfterTheLastExpandedColumn) {
  TAmbienteColonneFisso amb;
  amb.Lunghezza = 7;
  T_GestoreListaColonne l(amb);
  const T_Colonna a = P("1X 2 2 1 . . 1 1 1 . . . 0-0 . .");
  const T_Colonna b = P("1 X 2 . . . 2 X 1 . . . A+0-0 . .");
  l.AggiungiColonna(a);
  l.AggiungiColonna(b);
  l.Espande();
  auto attese = Elenco(a, 7);
  for (auto& c : Elenco(b, 7)) attese.push_back(c);
  EXPECT_EQ(Colonne(l), attese);
  ControllaInvarianti(l);
  const T_Colonna extra = Col(42);
  l.AggiungiColonna(extra);
  attese.push_back(extra);
  EXPECT_EQ(Colonne(l), attese);
}

TEST(ListaColonne, CostAndSettine) {
  TAmbienteColonneFisso amb;
  amb.Costo = 0.5;
  T_GestoreListaColonne l(amb);
  l.CostoCalcolato = 123;
  EXPECT_EQ(l.CalcolaCosto(), 0);  // empty whatever the cache says
  l.CostoCalcolato = 0;
  l.AggiungiColonna(P("1 X 2 1 . . 1 1 1 . . . 0-0 . ."));
  EXPECT_EQ(l.ColonneSingole(), 4);
  EXPECT_DOUBLE_EQ(l.CalcolaCosto(), 2.0);
  EXPECT_EQ(l.CostoCalcolato, 0);  // length 7: not cached
  EXPECT_DOUBLE_EQ(CostoDiColonna(P("1X2 X 2 1 . . 1 1 1 . . . 0-0 . ."), amb), 5.0);

  // Longer columns are priced on the merged list, and that cost is cached.
  amb.Lunghezza = 8;
  T_GestoreListaColonne lunghe(amb);
  const T_Colonna f = P("1X 2 2 1 . . 1 1 1 . . . 0-0 . .");
  lunghe.Sviluppa(f, true);  // "1" and "X" on match 1: two columns of 8 that merge into f
  ASSERT_EQ(lunghe.NumeroDiColonne, 2);
  EXPECT_DOUBLE_EQ(lunghe.CalcolaCosto(), ContaColonne(f, 7) * 0.5);
  EXPECT_DOUBLE_EQ(lunghe.CostoCalcolato, ContaColonne(f, 7) * 0.5);
  EXPECT_EQ(lunghe.NumeroDiColonne, 2);  // the list itself is not merged
  amb.Accorpamento = false;
  lunghe.CostoCalcolato = 0;
  EXPECT_DOUBLE_EQ(lunghe.CalcolaCosto(), 2 * 4 * 0.5);

  // Whole settine even where the price has no exact binary value.
  amb.Lunghezza = 7;
  amb.Costo = 0.1;
  T_GestoreListaColonne tante(amb);
  for (int i = 0; i < 3; ++i) tante.AggiungiColonna(P("1 X 2 . . . 1 1 1 . . . 0-0 . ."));
  EXPECT_EQ(tante.ColonneSingole(), 3);
  amb.Costo = 0;
  EXPECT_EQ(tante.ColonneSingole(), 3);
}

TEST(ListaColonne, MinimumDistance) {
  TAmbienteColonneFisso amb;
  T_GestoreListaColonne l(amb);
  const T_Colonna c = P("1 X 2 . . . 1 1 1 . . . 0-0 . .");
  EXPECT_TRUE(l.DistanzaMinima(c, 99));
  l.AggiungiColonna(P("1 X 1 . . . 1 1 2 . . . 0-0 . ."));  // distance 2
  l.AggiungiColonna(P("2 1 1 . . . 1 1 2 . . . 0-0 . ."));  // distance 4
  EXPECT_TRUE(l.DistanzaMinima(c, 2));
  EXPECT_FALSE(l.DistanzaMinima(c, 3));
}

TEST(ListaColonne, AMillionColumnsCostFortyEightBytesEach) {
  TAmbienteColonneFisso amb;
  T_GestoreListaColonne l(amb);
  const int n = 1'000'000;
  for (int i = 0; i < n; ++i) l.AggiungiColonnaInizio(Col(i));
  EXPECT_EQ(l.NumeroDiColonne, n);
  // 48 bytes a node, plus at most one partly used block and the block table.
  EXPECT_LE(l.MemoriaOccupata(), 48.0 * n + 48.0 * 8192 + 64 * 1024);
  ControllaInvarianti(l);
}
