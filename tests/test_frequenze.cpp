#include <gtest/gtest.h>

#include "archive/FreqRitSegni.h"
#include "archive/FrequenzeRitardi.h"
#include "model/Data.h"
#include "tests/Aiuti.h"

using namespace calvendo;
using calvendo::test::P;

TEST(FrequenzeRitardi, FeedingCountsFrequenciesDelaysAndRuns) {
  T_FrequenzeRitardi f;
  f.Inizializza(4);
  for (int p : {2, 2, 0}) f.AggiungePunteggio(p, 0, true);
  EXPECT_EQ(f.Frequenza(2), 2);
  EXPECT_EQ(f.RitardoAttuale(2), 1);
  EXPECT_EQ(f.UsciteConsecutive(2), 2);
  EXPECT_EQ(f.RitardoAttuale(1), 3);
  EXPECT_EQ(f.RitardoMassimo(1), 0);  // never came out: no completed absence
  EXPECT_EQ(f.RitardoMassimo(0), 2);
  EXPECT_EQ(f.UsciteConsecutive(0), 1);
  EXPECT_EQ(f.ColonneEsaminate, 3);
  EXPECT_DOUBLE_EQ(f.IC(2), 2.0 * 1 / 3);
  EXPECT_EQ(f.IC(1), 0);
  EXPECT_EQ(f.Frequenza(99), 0);  // a value not held reads as zero

  // The consecutives series runs on its own values.
  f.Seleziona_Pt_O_Cs(false);
  EXPECT_EQ(f.Frequenza(0), 3);
  EXPECT_EQ(f.UsciteConsecutive(0), 3);
  EXPECT_EQ(f.RitardoAttuale(0), 0);
}

TEST(FrequenzeRitardi, GrowsForHigherValuesAndDelaysAreOptional) {
  T_FrequenzeRitardi f;
  f.Inizializza(4);
  f.AggiungePunteggio(1, 0, true);
  f.AggiungePunteggio(6, 2, true);
  EXPECT_EQ(f.MassimoPunteggio, 6);
  EXPECT_EQ(f.Pt.size(), 7u);
  EXPECT_EQ(f.Cs.size(), 7u);
  // New values start from zero with the item that created them: 5 was absent
  // from that item, 6 came out.
  EXPECT_EQ(f.RitardoAttuale(5), 1);
  EXPECT_EQ(f.RitardoAttuale(6), 0);
  EXPECT_EQ(f.RitardoMassimo(6), 0);
  EXPECT_EQ(f.RitardoAttuale(1), 1);
  EXPECT_EQ(f.RitardoAttuale(0), 2);
  f.AggiungePunteggio(1, 0, false);  // without delays only counts and runs move
  EXPECT_EQ(f.RitardoAttuale(0), 2);
  EXPECT_EQ(f.RitardoAttuale(1), 1);
  EXPECT_EQ(f.Frequenza(1), 2);
  EXPECT_EQ(f.UsciteConsecutive(1), 1);
  EXPECT_THROW(f.AggiungePunteggio(-1, 0, true), std::out_of_range);
  f.Inizializza(2);
  EXPECT_EQ(f.ColonneEsaminate, 0);
  EXPECT_EQ(f.UltimoPunt, -1);
  EXPECT_EQ(f.Pt.size(), 3u);
}

namespace {

T_ArchivioColonne Archivio(std::initializer_list<std::tuple<int, int, const char*>> concorsi) {
  T_ArchivioColonne a;
  a.CancellaLista();
  for (const auto& [anno, numero, colonna] : concorsi) {
    T_Concorso c;
    c.Data = DataDaGiorno(anno, 1, 1) + numero * 7;
    c.Numero = static_cast<std::uint8_t>(numero);
    c.Colonna = P(colonna);
    // Goals of the exact-score matches from the column's outcomes.
    for (int m = 1; m <= 3; ++m) {
      const int codice = IndicePrimoBit(c.Colonna.Risultati[m]);
      if (codice == 0) continue;
      auto& p = c.Schedina[20 + m];
      const std::string nome(NomiRisultati[codice]);
      p.GolCasa = static_cast<std::uint8_t>(nome == "A" ? 5 : nome[0] - '0');
      p.GolFuori = static_cast<std::uint8_t>(nome == "A" ? 0 : nome[2] - '0');
      p.GolPresenti = 1;
    }
    a.Inserisci(c);
  }
  return a;
}

T_RicercaConcorso Tutto() {
  T_RicercaConcorso w;
  w.Anno = {1900, 3000};
  w.Numero = {0, 255};
  return w;
}

}  // namespace

TEST(FreqRitSegni, PerBoxCounters) {
  const T_ArchivioColonne a = Archivio({
      {2020, 1, "1 1 . . . . . . . . . . 0-0 . ."},
      {2020, 2, "1 2 . . . . . . . . . . 0-0 . ."},
      {2021, 1, "X 2 . . . . . . . . . . A . ."},
      {2021, 2, "X . . . . . . . . . . . 2-1 . ."},  // no sign on match 2, 2-1 on match 13
      {2021, 3, "X 1 . . . . . . . . . . . . ."},    // no goals on match 13
  });
  T_FreqRitSegni t;
  EXPECT_EQ(CalcolaFreqRitSegni(a, Tutto(), t), 5);

  const auto& x1 = t[1].Valori[kSegnoX];
  EXPECT_EQ(x1.Frequenza, 3);
  EXPECT_EQ(x1.ConsAttuale, 3);  // "X" in the three newest
  EXPECT_EQ(x1.ConsMassima, 3);
  EXPECT_EQ(x1.RitardoAttuale, 0);
  EXPECT_EQ(x1.RitardoMassimo, 2);
  EXPECT_EQ(x1.FrequenzaAnnuale, 3);
  const auto& u1 = t[1].Valori[kSegno1];
  EXPECT_EQ(u1.ConsAttuale, 0);
  EXPECT_EQ(u1.RitardoAttuale, 3);
  EXPECT_EQ(u1.RitardoMassimo, 0);
  EXPECT_EQ(u1.FrequenzaAnnuale, 0);  // only the newest year counts
  EXPECT_EQ(t[1].Valori[kSegno2].ConsAttuale, 0);
  EXPECT_EQ(t[1].UltimoValore, kSegnoX);

  // An empty box is an absence for every value and breaks the runs.
  const auto& d2 = t[2].Valori[kSegno2];
  EXPECT_EQ(d2.Frequenza, 2);
  EXPECT_EQ(d2.ConsMassima, 2);
  EXPECT_EQ(d2.ConsAttuale, 0);
  EXPECT_EQ(d2.RitardoAttuale, 2);
  EXPECT_EQ(t[2].Valori[kSegno1].RitardoMassimo, 3);  // absent in contests 2 to 4
  EXPECT_EQ(t[3].UltimoValore, 0);
  EXPECT_EQ(t[3].Valori[1].RitardoAttuale, 5);

  // Exact scores count outcome codes, from the goals.
  EXPECT_EQ(t[21].Valori[1].Frequenza, 2);
  EXPECT_EQ(t[21].Valori[16].Frequenza, 1);
  EXPECT_EQ(t[21].Valori[10].Frequenza, 1);
  EXPECT_EQ(t[21].Valori[10].RitardoAttuale, 1);
  EXPECT_EQ(t[21].UltimoValore, 0);
  EXPECT_DOUBLE_EQ(ICCasella(t[1].Valori[kSegno1], 5), 2.0 / 5 * 3);

  // The window picks the contests and the "last year".
  T_RicercaConcorso w;
  w.Anno = {2020, 2021};
  w.Numero = {2, 2};
  EXPECT_EQ(CalcolaFreqRitSegni(a, w, t), 3);
  EXPECT_EQ(t[1].Valori[kSegnoX].FrequenzaAnnuale, 2);
  EXPECT_EQ(t[1].Valori[kSegno1].Frequenza, 1);
}

TEST(FreqRitSegni, AWindowThatAcceptsNothingGivesAnEmptyTable) {
  const T_ArchivioColonne a = Archivio({{2020, 1, "1 1 . . . . . . . . . . 0-0 . ."}});
  T_RicercaConcorso w;
  w.Anno = {2021, 2020};
  T_FreqRitSegni t;
  t[1].UltimoValore = 9;
  EXPECT_EQ(CalcolaFreqRitSegni(a, w, t), 0);
  EXPECT_EQ(t, T_FreqRitSegni{});
  EXPECT_EQ(ICCasella(t[1].Valori[1], 0), 0);
}

TEST(FreqRitSegni, TwelveMatchViewAndColumnFrequencies) {
  const T_ArchivioColonne a = Archivio({{2020, 1, "1 X 2 1 X 2 2 X 1 2 X 1 0-0 . ."}});
  T_FreqRitSegni t;
  CalcolaFreqRitSegni(a, Tutto(), t);
  T_FreqRitSegniToto toto;
  ProiettaToto(t, toto);
  EXPECT_EQ(toto[7].UltimoValore, kSegno2);  // match 7 is box 11
  EXPECT_EQ(toto[7].Valori[kSegno2].Frequenza, 1);
  EXPECT_EQ(toto[12].Valori[kSegno1].Frequenza, 1);
  EXPECT_EQ(toto[13].UltimoValore, 0);
  EXPECT_EQ(toto[2].Valori[3].Frequenza, 0);

  TAmbienteColonneFisso amb;
  T_GestoreListaColonne l(amb);
  l.AggiungiColonna(P("1 X 2 . . . 1 1 1 . . . 0-0+A . ."));
  l.AggiungiColonna(P("1 2 1X . . . 1 1 1 . . . A . ."));
  const TFrequenzeNelleColonne f = FrequenzeNelleColonne(l);
  EXPECT_EQ(f.NumeroColonne, 2);
  EXPECT_EQ(f.Segni[1][kSegno1], 2);
  EXPECT_EQ(f.Segni[2][kSegnoX], 1);
  EXPECT_EQ(f.Segni[3][kSegno1 | kSegnoX], 1);  // a double is its own value
  EXPECT_EQ(f.Segni[3][kSegno1], 0);
  EXPECT_EQ(f.Risultati[1][16], 2);
  EXPECT_EQ(f.Risultati[1][1], 1);
}
