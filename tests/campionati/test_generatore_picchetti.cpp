// The forecast generator: the percentage normaliser, the technical estimate
// from the standings, the statistical one from the per-box statistics, their
// blend, the goal-class variant, and the rows of the generator window worked
// out on a small database on disk.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "archive/FreqRitSegni.h"
#include "championships/Campionato.h"
#include "championships/GeneratorePicchetti.h"
#include "championships/GestoreCampionati.h"
#include "model/Colonna.h"
#include "tests/Aiuti.h"
#include "tests/campionati/CampionatiDiProva.h"

namespace calvendo {
namespace {

using test::Partita;

// ---------------------------------------------------------------------------
// Normaliser

TEST(GeneratorePicchetti, HalvesRoundToTheEvenNeighbour) {
  const std::pair<double, int> casi[] = {{2.5, 2}, {3.5, 4},    {0.5, 0},     {1.4999, 1},
                                         {2.6, 3}, {44.98, 45}, {100.0, 100}, {0.0, 0}};
  for (const auto& [x, atteso] : casi) EXPECT_EQ(ArrotondaPari(x), atteso) << x;
}

TEST(GeneratorePicchetti, NormaliserFollowsItsThreeSteps) {
  struct Caso {
    std::array<double, 3> pesi;
    TPercentualiSegni attese;
  };
  const Caso casi[] = {
      {{1, 1, 1}, {33, 33, 34}},  // nothing to round: the last one takes the missing 1
      {{33.7333333, 26.6, 14.6666667}, {45, 35, 20}},  // rounding one by one reaches 100
      {{12.5, 12.5, 75}, {12, 12, 76}},                // 12.5 rounds to 12, so the last gets the 1
      {{0, 0, 0}, {0, 0, 1}},                          // a total of 0 counts as 1
      {{7, 0, 0}, {100, 0, 0}},
      {{2, 1, 1}, {50, 25, 25}},
  };
  for (const Caso& c : casi) {
    EXPECT_EQ(NormalizzaPercentuali(c.pesi), c.attese) << c.pesi[0] << " " << c.pesi[1];
  }
  const std::array<double, 4> quattro = {2.5, 2.5, 2.5, 92.5};
  EXPECT_EQ(NormalizzaPercentuali(quattro), (TPercentualiGol{2, 2, 2, 93}));
  EXPECT_EQ(NormalizzaPercentuali(std::array<double, 4>{1, 1, 1, 1}),
            (TPercentualiGol{25, 25, 25, 25}));
  EXPECT_EQ(NormalizzaPercentuali(std::array<double, 4>{}), (TPercentualiGol{0, 0, 0, 1}));
}

// ---------------------------------------------------------------------------
// A season in memory: four teams, "Alfa" (1), "Beta" (2), "Gamma" (3),
// "Delta" (4). Over the season Alfa has 30 points and Beta 20; over the last
// four complete days Alfa has 3 and Beta 2.
//   day 1: Alfa-Gamma 2-0 nine times, Beta-Delta 1-0 six times
//   day 2, 3: Gamma-Delta 0-0
//   day 4: Alfa-Gamma 1-0
//   day 5: Beta-Delta 1-1 twice
// With sesta, a sixth day Gamma-Delta 0-0 is played too.

class StagioneGeneratore : public ::testing::Test {
 protected:
  StagioneGeneratore()
      : gestore_(cartella_.Percorso(), test::InfoCampionatiDiProva().Nazioni[7], 8) {
    gestore_.NomiSquadre.resize(5);
    const char* nomi[] = {"", "Alfa", "Beta", "Gamma", "Delta"};
    for (int k = 1; k <= 4; ++k) {
      gestore_.NomiSquadre[static_cast<std::size_t>(k)].Alias = {nomi[k]};
      gestore_.NomiSquadre[static_cast<std::size_t>(k)].CodiceSquadra = k;
    }
  }

  TCampionato& Stagione(bool sesta) {
    stagione_ = std::make_unique<TCampionato>(&gestore_);
    TCampionato& s = *stagione_;
    s.NumeroSquadre = 4;
    s.Penalizzazioni.assign(4, 0);
    const double d = DataDaGiorno(2020, 9, 20);
    TGiornata g1;
    for (int i = 0; i < 9; ++i) g1.Partite.push_back(Partita(1, 3, 2, 0, d));
    for (int i = 0; i < 6; ++i) g1.Partite.push_back(Partita(2, 4, 1, 0, d));
    s.Giornate.push_back(g1);
    s.Giornate.push_back(TGiornata{{Partita(3, 4, 0, 0, d + 7)}});
    s.Giornate.push_back(TGiornata{{Partita(3, 4, 0, 0, d + 14)}});
    s.Giornate.push_back(TGiornata{{Partita(1, 3, 1, 0, d + 21)}});
    s.Giornate.push_back(TGiornata{{Partita(2, 4, 1, 1, d + 28), Partita(2, 4, 1, 1, d + 28)}});
    if (sesta) s.Giornate.push_back(TGiornata{{Partita(3, 4, 0, 0, d + 35)}});
    // A day still to be played counts nowhere.
    s.Giornate.push_back(TGiornata{{Partita(1, 2, 0, 0, d + 42, false)}});
    s.AggiornaNomiSquadre();
    return s;
  }

  test::TCartellaTemporanea cartella_;
  TGestoreCampionati gestore_;
  std::unique_ptr<TCampionato> stagione_;
};

TEST_F(StagioneGeneratore, TechnicalEstimateFromTheStandings) {
  struct Caso {
    bool sesta;  // 6 played days: the season's weights are squared
    int fattoreCampo;
    int statodiForma;
    TPercentualiSegni attese;
  };
  const Caso casi[] = {
      // 30 and 20 points, factor 4: c = 5.33, weights 33.73, 26.6, 14.67.
      {false, 4, 0, {45, 35, 20}},
      // No home-field factor: 30, 25 (the mean), 20.
      {false, 0, 0, {40, 33, 27}},
      // Squared weights: 55, 34, 11.
      {true, 4, 0, {55, 34, 11}},
      // The recent form (3 and 2 points: 46, 36, 18) weighs StatodiForma / 4.
      {false, 4, 4, {46, 35, 19}},
      {true, 4, 2, {52, 35, 13}},
  };
  for (const Caso& c : casi) {
    TGeneratorePicchetti g(Stagione(c.sesta));
    g.FattoreCampo = c.fattoreCampo;
    g.StatodiForma = c.statodiForma;
    EXPECT_EQ(g.PicchettoTotocalcioT(1, 2), c.attese)
        << c.sesta << " " << c.fattoreCampo << " " << c.statodiForma;
  }
}

TEST_F(StagioneGeneratore, ANewGeneratorHasTheDefaultWeights) {
  TGeneratorePicchetti g(Stagione(false));
  EXPECT_EQ(g.StatodiForma, 2);
  EXPECT_EQ(g.FattoreCampo, 5);
  EXPECT_EQ(g.PesoTecnico, 10);
  EXPECT_EQ(g.PesoStatistico, 3);
  EXPECT_EQ(g.ConcorsiUtili, 0);
  g.ImpostaPesi(TPesiPicchetto{1, 2, 3, 4});
  EXPECT_EQ(g.FattoreCampo, 1);
  EXPECT_EQ(g.StatodiForma, 2);
  EXPECT_EQ(g.PesoTecnico, 3);
  EXPECT_EQ(g.PesoStatistico, 4);
}

// Box 3: "1" came out 10 times (4 this year, due now), "X" 5 times (never this
// year, 6 contests ago), "2" 5 times (2 this year, 1 contest ago).
void BoxDiProva(T_FreqRitCasellaToto& c) {
  c.Valori[1] = TBloccoValore{10, 4, 0, 0, 0, 0};
  c.Valori[2] = TBloccoValore{5, 0, 6, 0, 0, 0};
  c.Valori[4] = TBloccoValore{5, 2, 1, 0, 0, 0};
}

TEST_F(StagioneGeneratore, StatisticalEstimateFavoursTheSignMissingThisYear) {
  TGeneratorePicchetti g(Stagione(false));
  BoxDiProva(g.FreqRitToto[3]);
  // Y = 6; "X" never came out: R = 6 / 0.5 / 3 = 4, the largest share.
  // Without contests counted: weights 0.5, 4, 1.
  EXPECT_EQ(g.PicchettoTotocalcioS(3), (TPercentualiSegni{9, 73, 18}));
  // With 20 contests the IC adds 0, 1.5 and 0.25.
  g.ConcorsiUtili = 20;
  EXPECT_EQ(g.PicchettoTotocalcioS(3), (TPercentualiSegni{7, 76, 17}));
  // The other boxes are untouched: an empty box has no weights at all.
  EXPECT_EQ(g.PicchettoTotocalcioS(4), (TPercentualiSegni{0, 0, 1}));
  EXPECT_EQ(g.PicchettoTotocalcioS(13), (TPercentualiSegni{}));
}

TEST_F(StagioneGeneratore, BlendWeighsTheTwoEstimates) {
  TGeneratorePicchetti g(Stagione(false));
  BoxDiProva(g.FreqRitToto[3]);
  g.ConcorsiUtili = 20;
  g.FattoreCampo = 4;
  g.StatodiForma = 0;
  // 45, 35, 20 x 10 + 7, 76, 17 x 3.
  EXPECT_EQ(g.PicchettoTotocalcio(1, 2, 3), (TPercentualiSegni{36, 44, 20}));
  g.PesoStatistico = 0;
  EXPECT_EQ(g.PicchettoTotocalcio(1, 2, 3), (TPercentualiSegni{45, 35, 20}));
  g.PesoTecnico = 0;
  EXPECT_EQ(g.PicchettoTotocalcio(1, 2, 3), (TPercentualiSegni{0, 0, 0}));
}

TEST_F(StagioneGeneratore, GoalClassesOfTheHomeAndAwayMatches) {
  TGeneratorePicchetti g(Stagione(false));
  // Alfa at home: one match of 1 goal, nine of 2 (0.1, 0.9); Delta away:
  // eight of 0 or 1 goal, two of 2 (0.8, 0.2).
  EXPECT_EQ(g.PicchettoTotoGolT(1, 4), (TPercentualiGol{45, 55, 0, 0}));
  // Alfa never played away: it adds nothing.
  EXPECT_EQ(g.PicchettoTotoGolT(1, 1), (TPercentualiGol{10, 90, 0, 0}));

  // Classes out 2, 0, 1 and 1 times this year: Y = 4, R = Y / f / 4 with the
  // missing class counting half.
  g.FreqRitGol[14].Valori[1].FrequenzaAnnuale = 2;
  g.FreqRitGol[14].Valori[3].FrequenzaAnnuale = 1;
  g.FreqRitGol[14].Valori[4].FrequenzaAnnuale = 1;
  EXPECT_EQ(g.PicchettoTotoGolS(14), (TPercentualiGol{11, 44, 22, 23}));
}

// ---------------------------------------------------------------------------
// The window's rows, on the database of CampionatiDiProva.h: "A" has 4 played
// days, "B" only 3.

class RighePicchetto : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::CreaCampionatiDiProva(cartella_.Percorso()));
    database_ = std::make_unique<TGestoreNazioni>(cartella_.Percorso(), info_);
    database_->Carica();
  }

  void Incontro(int partita, const std::string& casa, const std::string& fuori) {
    TPartitaSchedina& p = schedina_[static_cast<std::size_t>(PosizioneDiPartita(partita))];
    p.SquadraCasa.Imposta(casa);
    p.SquadraFuoriCasa.Imposta(fuori);
  }

  test::TCartellaTemporanea cartella_;
  TInfoCampionati info_ = test::InfoCampionatiDiProva();
  std::unique_ptr<TGestoreNazioni> database_;
  T_Schedina schedina_{};
};

TEST_F(RighePicchetto, EachMatchFindsItsSeasonOrSaysWhyNot) {
  Incontro(1, "Squadra01", "Squadra11");       // "A": 4 played days
  Incontro(2, "Squadra21", "Squadra27");       // "B": 3 played days
  Incontro(3, " squadra01 ", "Squadra25");     // "A" against "B"
  Incontro(4, "squadra02 fc", "Sconosciuta");  // an alias; a team nowhere
  Incontro(7, "Squadra03", "Squadra13");       // position 11
  Incontro(13, "Squadra04", "Squadra14");      // not a sign match

  // Only the statistics count, so that each row shows its own box.
  T_FreqRitSegniToto statistiche{};
  BoxDiProva(statistiche[1]);
  statistiche[7].Valori[1] = TBloccoValore{6, 2, 3, 0, 0, 0};
  statistiche[7].Valori[2] = TBloccoValore{4, 3, 0, 0, 0, 0};
  statistiche[7].Valori[4] = TBloccoValore{2, 1, 5, 0, 0, 0};
  const TPesiPicchetto pesi{4, 2, 0, 10};
  const TRighePicchetto righe = CalcolaRighePicchetto(*database_, schedina_, statistiche, 20, pesi);

  const TRigaPicchetto& r1 = righe[0];
  EXPECT_EQ(r1.Esito, TEsitoRigaPicchetto::Percentuali);
  EXPECT_EQ(r1.Percentuali, (TPercentualiSegni{7, 76, 17}));
  EXPECT_FALSE(r1.CasaMancante || r1.FuoriMancante || r1.PocheGiornate);

  const TRigaPicchetto& r2 = righe[1];
  EXPECT_EQ(r2.Esito, TEsitoRigaPicchetto::Vuota);
  EXPECT_TRUE(r2.PocheGiornate);
  EXPECT_FALSE(r2.CasaMancante || r2.FuoriMancante);

  const TRigaPicchetto& r3 = righe[2];
  EXPECT_EQ(r3.Esito, TEsitoRigaPicchetto::Vuota);
  EXPECT_FALSE(r3.CasaMancante || r3.FuoriMancante || r3.PocheGiornate);
  EXPECT_EQ(r3.Casa, "squadra01");  // the ticket's name, trimmed

  const TRigaPicchetto& r4 = righe[3];
  EXPECT_EQ(r4.Esito, TEsitoRigaPicchetto::Vuota);
  EXPECT_FALSE(r4.CasaMancante);
  EXPECT_TRUE(r4.FuoriMancante);

  // Match 7 uses box 7: Y = 6, weights 1.9, 0.67, 2.5.
  EXPECT_EQ(righe[6].Esito, TEsitoRigaPicchetto::Percentuali);
  EXPECT_EQ(righe[6].Percentuali, (TPercentualiSegni{38, 13, 49}));

  // An empty row finds nothing.
  EXPECT_EQ(righe[4].Esito, TEsitoRigaPicchetto::Vuota);
  EXPECT_FALSE(righe[4].PocheGiornate);
}

TEST_F(RighePicchetto, FourPlayedDaysAreEnoughThreeAreNot) {
  // "A" has four played days, "B" three; a fourth played day of "B" makes it
  // usable.
  Incontro(1, "Squadra21", "Squadra27");
  const TPesiPicchetto pesi;
  EXPECT_TRUE(CalcolaRighePicchetto(*database_, schedina_, {}, 0, pesi)[0].PocheGiornate);

  TCampionato* b = database_->Nazione(kNazioneItalia)->Stagione(2, kUltimaStagione);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->GiornateDisputate(), 3);
  b->Giornate[3].Partite[0].Disputata = true;
  const TRigaPicchetto r = CalcolaRighePicchetto(*database_, schedina_, {}, 0, pesi)[0];
  EXPECT_FALSE(r.PocheGiornate);
  EXPECT_EQ(r.Esito, TEsitoRigaPicchetto::Percentuali);
  EXPECT_EQ(r.Percentuali[0] + r.Percentuali[1] + r.Percentuali[2], 100);
}

TEST_F(RighePicchetto, WithBothWeightsZeroTheShownNumbersStay) {
  Incontro(1, "Squadra01", "Squadra11");
  Incontro(2, "Squadra01", "Ignota");
  TRighePicchetto mostrate{};
  AggiornaRighePicchetto(mostrate,
                         CalcolaRighePicchetto(*database_, schedina_, {}, 0, TPesiPicchetto{}));
  ASSERT_EQ(mostrate[0].Esito, TEsitoRigaPicchetto::Percentuali);
  const TPercentualiSegni prima = mostrate[0].Percentuali;

  const TRighePicchetto nulle =
      CalcolaRighePicchetto(*database_, schedina_, {}, 0, TPesiPicchetto{4, 2, 0, 0});
  EXPECT_EQ(nulle[0].Esito, TEsitoRigaPicchetto::Invariata);
  AggiornaRighePicchetto(mostrate, nulle);
  EXPECT_EQ(mostrate[0].Esito, TEsitoRigaPicchetto::Percentuali);
  EXPECT_EQ(mostrate[0].Percentuali, prima);
  EXPECT_TRUE(mostrate[1].FuoriMancante);
  EXPECT_EQ(mostrate[1].Esito, TEsitoRigaPicchetto::Vuota);

  // Written out, rows without numbers give 0, 0, 0 at their positions; the
  // positions without a sign match are left alone.
  T_Valori valori{};
  for (TValoreSegni& v : valori) v = TValoreSegni{9, 9, 9};
  ScriviRighePicchetto(mostrate, valori);
  EXPECT_EQ(valori[1].Segno1, prima[0]);
  EXPECT_EQ(valori[1].SegnoX, prima[1]);
  EXPECT_EQ(valori[1].Segno2, prima[2]);
  for (int m = 2; m <= 12; ++m) {
    const TValoreSegni& v = valori[static_cast<std::size_t>(PosizioneDiPartita(m))];
    EXPECT_EQ(v.Segno1 + v.SegnoX + v.Segno2, 0) << m;
  }
  for (int pos : {7, 10, 17, 20}) EXPECT_EQ(valori[static_cast<std::size_t>(pos)].Segno1, 9);
}

}  // namespace
}  // namespace calvendo
