// The analyses of "Analisi Campionati": the check of the two teams of a
// ticket match, their past meetings, a team's season with its streaks and
// next match, the standings by block, the box statistics and the forecast
// percentages of the match.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "championships/AnalisiIncontro.h"
#include "tests/campionati/DatabaseDiProva.h"

using namespace calvendo;
using calvendo::test::DaGiocare;
using calvendo::test::StagioneDiProva;
using calvendo::test::TGiornateDiProva;

namespace {

// Italy with the teams and seasons of the test database, in memory.
class AnalisiIncontro : public ::testing::Test {
 protected:
  AnalisiIncontro() : gestore("/non/esiste", test::ItaliaDiProva(), kNazioneItalia) {
    test::ImpostaSquadre(gestore, test::kSquadreDiProva);
    test::StagioniDiProva(gestore);
  }
  TCampionato& SerieA() { return *gestore.Stagione(1, kUltimaStagione); }
  TGestoreCampionati gestore;
};

// A season of team 1 against teams 2, 3, ... one match a day, at home on the
// even days, with its results from team 1's side ('W', 'D', 'L'; '-' not
// played yet).
TGiornateDiProva SerieDiRisultati(const std::string& risultati) {
  TGiornateDiProva giornate;
  for (std::size_t d = 0; d < risultati.size(); ++d) {
    const int avversario = static_cast<int>(d) + 2;
    const bool inCasa = d % 2 == 0;
    const int casa = inCasa ? 1 : avversario;
    const int fuori = inCasa ? avversario : 1;
    const char r = risultati[d];
    if (r == '-') {
      giornate.push_back({DaGiocare(casa, fuori)});
      continue;
    }
    const int fatti = r == 'W' ? 2 : 1;
    const int subiti = r == 'L' ? 3 : 1;
    giornate.push_back({inCasa ? test::TIncontroDiProva{casa, fuori, fatti, subiti}
                               : test::TIncontroDiProva{casa, fuori, subiti, fatti}});
  }
  return giornate;
}

}  // namespace

// ---------------------------------------------------------------------------
// Streaks and the season's results

TEST_F(AnalisiIncontro, SerieSullePartiteGiocateOvunque) {
  struct Caso {
    const char* risultati;
    int positiva;
    int negativa;
    const char* testoPositiva;
    const char* testoNegativa;
  };
  const Caso casi[] = {
      {"WDLDD", 2, 0, "Serie positiva : 2 incontri", "Serie negativa : nessuna"},
      {"WDLDD--", 2, 0, "Serie positiva : 2 incontri", "Serie negativa : nessuna"},
      {"DWWLL", 0, 2, "Serie positiva : nessuna", "Serie negativa : 2 incontri"},
      {"LLLW", 1, 0, "Serie positiva : 1 incontro", "Serie negativa : nessuna"},
      {"WWL", 0, 1, "Serie positiva : nessuna", "Serie negativa : 1 incontro"},
      {"", 0, 0, "Serie positiva : nessuna", "Serie negativa : nessuna"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.risultati);
    const auto stagione = StagioneDiProva(gestore, 1, 2024, 8, SerieDiRisultati(c.risultati));
    for (int sede : {kSedeTutte, kSedeInCasa, kSedeFuoriCasa}) {
      const TRisultatiSquadra r = RisultatiSquadra(*stagione, 1, sede);
      EXPECT_EQ(r.SeriePositiva, c.positiva);
      EXPECT_EQ(r.SerieNegativa, c.negativa);
      EXPECT_EQ(TestoSeriePositiva(r.SeriePositiva), c.testoPositiva);
      EXPECT_EQ(TestoSerieNegativa(r.SerieNegativa), c.testoNegativa);
    }
  }
  EXPECT_EQ(TestoSerie(12), "12 incontri");
}

TEST_F(AnalisiIncontro, RisultatiDellaSquadraPerSede) {
  // Alfa in 2024: W at home with Beta, W away at Delta, D at home with
  // Gamma, L away at Beta, W at home with Delta; the last day is to play.
  const TCampionato& s = SerieA();
  const TRisultatiSquadra tutte = RisultatiSquadra(s, 1, kSedeTutte);
  const std::vector<TRigaRisultato> attese = {{1, "Alfa-Beta", "2-0"},
                                              {2, "Delta-Alfa", "0-3"},
                                              {3, "Alfa-Gamma", "1-1"},
                                              {4, "Beta-Alfa", "1-0"},
                                              {5, "Alfa-Delta", "2-1"}};
  EXPECT_EQ(tutte.Righe, attese);
  EXPECT_EQ(tutte.UltimaVittoria, 5);
  EXPECT_EQ(tutte.UltimoPareggio, 3);
  EXPECT_EQ(tutte.UltimaSconfitta, 4);

  const TRisultatiSquadra casa = RisultatiSquadra(s, 1, kSedeInCasa);
  const std::vector<TRigaRisultato> inCasa = {attese[0], attese[2], attese[4]};
  EXPECT_EQ(casa.Righe, inCasa);
  const TRisultatiSquadra fuori = RisultatiSquadra(s, 1, kSedeFuoriCasa);
  const std::vector<TRigaRisultato> fuoriCasa = {attese[1], attese[3]};
  EXPECT_EQ(fuori.Righe, fuoriCasa);
  // The streaks count every match, whatever the venue listed.
  for (const TRisultatiSquadra* r : {&tutte, &casa, &fuori}) {
    EXPECT_EQ(r->SeriePositiva, 1);
    EXPECT_EQ(r->SerieNegativa, 0);
  }
  EXPECT_TRUE(RisultatiSquadra(s, 99, kSedeTutte).Righe.empty());
}

TEST_F(AnalisiIncontro, ProssimoIncontroOCampionatoTerminato) {
  const TCampionato& s = SerieA();
  // Alfa-Gamma is on day 3 (index 2): the next day has Beta-Alfa and
  // Delta-Gamma.
  EXPECT_EQ(ProssimoIncontro(s, 1, 2), "Prossimo inc. : Beta-Alfa");
  EXPECT_EQ(ProssimoIncontro(s, 3, 2), "Prossimo inc. : Delta-Gamma");
  // Gamma-Alfa is on the last day, played or not.
  EXPECT_EQ(ProssimoIncontro(s, 1, 5), kCampionatoTerminato);
  EXPECT_EQ(ProssimoIncontro(s, 3, 5), kCampionatoTerminato);
  // A match whose day is unknown, and a team without a match the next day.
  EXPECT_EQ(ProssimoIncontro(s, 1, -1), "");
  EXPECT_EQ(ProssimoIncontro(s, 5, 2), "");
}

// ---------------------------------------------------------------------------
// The check of the two teams

TEST_F(AnalisiIncontro, ControlloDelleSquadre) {
  struct Caso {
    const char* squadra1;
    const char* squadra2;
    EsitoSquadre esito;
    const char* nome1;
    const char* nome2;
    std::string messaggio;
  };
  const Caso casi[] = {
      {"Alfa", "Gamma", EsitoSquadre::Trovate, "Alfa", "Gamma", ""},
      // Names typed in another case, with blanks around them.
      {"  alfa ", "GAMMA", EsitoSquadre::Trovate, "Alfa", "Gamma", ""},
      {"Epsilon", "Zeta", EsitoSquadre::Trovate, "Epsilon", "Zeta", ""},
      {"Alfa", "Epsilon", EsitoSquadre::SerieDiverse, "Alfa", "Epsilon",
       "Le squadre non appartengono alla stessa serie. L'analisi comparata verrà disabilitata."},
      {"Alfa", "pippo franco", EsitoSquadre::UnaNonTrovata, "Alfa", "Pippo Franco",
       "Impossibile trovare la squadra Pippo Franco.  Vuoi definire un alias per questa "
       "squadra ? "},
      {"pluto", "Gamma", EsitoSquadre::UnaNonTrovata, "Pluto", "Gamma",
       "Impossibile trovare la squadra Pluto.  Vuoi definire un alias per questa squadra ? "},
      // Omega played only in a season before the latest one.
      {"Omega", "Epsilon", EsitoSquadre::UnaNonTrovata, "Omega", "Epsilon",
       "Impossibile trovare la squadra Omega.  Vuoi definire un alias per questa squadra ? "},
      {"pippo", "pluto", EsitoSquadre::NessunaTrovata, "Pippo", "Pluto",
       "Impossibile trovare le squadre Pippo e Pluto.  Vuoi definire un alias per queste "
       "squadre ? "},
      {"", "Gamma", EsitoSquadre::NomeMancante, "", "Gamma",
       "E' necessario inserire entrambe le squadre. L'analisi comparata verrà disabilitata."},
      {"Alfa", "   ", EsitoSquadre::NomeMancante, "Alfa", "",
       "E' necessario inserire entrambe le squadre. L'analisi comparata verrà disabilitata."},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.squadra1) + " / " + c.squadra2);
    const TControlloSquadre r = ControllaSquadre(gestore, c.squadra1, c.squadra2);
    EXPECT_EQ(r.Esito, c.esito);
    EXPECT_EQ(r.Messaggio(), c.messaggio);
    EXPECT_EQ(r.ChiedeAlias(),
              c.esito == EsitoSquadre::UnaNonTrovata || c.esito == EsitoSquadre::NessunaTrovata);
    if (c.esito == EsitoSquadre::NomeMancante) continue;
    EXPECT_EQ(r.Squadra1, c.nome1);
    EXPECT_EQ(r.Squadra2, c.nome2);
  }
  const TControlloSquadre trovate = ControllaSquadre(gestore, "Gamma", "Delta");
  EXPECT_EQ(trovate.Codice1, 3);
  EXPECT_EQ(trovate.Codice2, 4);
  EXPECT_EQ(trovate.Campionato(), 1);
  const TControlloSquadre diverse = ControllaSquadre(gestore, "Alfa", "Zeta");
  EXPECT_EQ(diverse.Campionato1, 1);
  EXPECT_EQ(diverse.Campionato2, 2);
  EXPECT_EQ(diverse.Campionato(), 0);
}

TEST_F(AnalisiIncontro, UnAliasFaTrovareLaSquadra) {
  EXPECT_EQ(ControllaSquadre(gestore, "A.C. Alfa", "Gamma").Esito, EsitoSquadre::UnaNonTrovata);
  gestore.NomiSquadre[1].Alias.push_back("ac alfa");
  const TControlloSquadre r = ControllaSquadre(gestore, "A.C. Alfa", "Gamma");
  EXPECT_EQ(r.Esito, EsitoSquadre::Trovate);
  EXPECT_EQ(r.Squadra1, "Alfa");
}

TEST(AnalisiIncontroVuota, NazioneSenzaStagioni) {
  TGestoreCampionati vuoto("/non/esiste", test::ItaliaDiProva(), kNazioneItalia);
  EXPECT_EQ(ControllaSquadre(vuoto, "Alfa", "Gamma").Esito, EsitoSquadre::NessunaTrovata);
  const TScontriDiretti s = ScontriDiretti(vuoto, "Alfa", "Gamma");
  EXPECT_TRUE(s.Righe.empty());
  EXPECT_EQ(s.Riepilogo[2].Incontro, "Totale");
}

// ---------------------------------------------------------------------------
// Past meetings

TEST_F(AnalisiIncontro, ScontriDirettiSuDueStagioni) {
  const TScontriDiretti s = ScontriDiretti(gestore, "Alfa", "Gamma");
  // 2023: Alfa-Gamma 0-2, Gamma-Alfa 1-1; 2024: Alfa-Gamma 1-1, Gamma-Alfa
  // still to play.
  const std::vector<TRigaScontro> attese = {{"Alfa-Gamma", "0-2", "2023/2024", "A"},
                                            {"Gamma-Alfa", "1-1", "2023/2024", "A"},
                                            {"Alfa-Gamma", "1-1", "2024/2025", "A"}};
  EXPECT_EQ(s.Righe, attese);
  EXPECT_EQ(s.Riepilogo[0], (TRiepilogoSegni{"Alfa-Gamma", 0, 1, 1}));
  EXPECT_EQ(s.Riepilogo[1], (TRiepilogoSegni{"Gamma-Alfa", 0, 1, 0}));
  EXPECT_EQ(s.Riepilogo[2], (TRiepilogoSegni{"Totale", 0, 2, 1}));

  // The other way round: the summary follows the order of the names.
  const TScontriDiretti inverso = ScontriDiretti(gestore, "Gamma", "Alfa");
  EXPECT_EQ(inverso.Righe.size(), 3u);
  EXPECT_EQ(inverso.Riepilogo[0], (TRiepilogoSegni{"Gamma-Alfa", 0, 1, 0}));
  EXPECT_EQ(inverso.Riepilogo[1], (TRiepilogoSegni{"Alfa-Gamma", 0, 1, 1}));

  // Home wins and away wins land in their columns.
  const TScontriDiretti ab = ScontriDiretti(gestore, "Alfa", "Beta");
  EXPECT_EQ(ab.Riepilogo[0], (TRiepilogoSegni{"Alfa-Beta", 2, 0, 0}));
  EXPECT_EQ(ab.Riepilogo[1], (TRiepilogoSegni{"Beta-Alfa", 1, 1, 0}));
  EXPECT_EQ(ab.Riepilogo[2], (TRiepilogoSegni{"Totale", 3, 1, 0}));

  // Serie B: in 2023 the championship's season at position 0 counts too.
  const TScontriDiretti b = ScontriDiretti(gestore, "Epsilon", "Zeta");
  ASSERT_EQ(b.Righe.size(), 2u);
  EXPECT_EQ(b.Righe[0], (TRigaScontro{"Epsilon-Zeta", "1-0", "2023/2024", "B"}));
  EXPECT_EQ(b.Righe[1], (TRigaScontro{"Epsilon-Zeta", "1-0", "2024/2025", "B"}));
}

// ---------------------------------------------------------------------------
// Standings

TEST_F(AnalisiIncontro, ClassificaOrdinataPerBlocco) {
  TCampionato& s = SerieA();
  const std::vector<TRigaClassifica> totali = RigheClassifica(s, kTotale);
  const std::vector<TRigaClassifica> attese = {{"Gamma", 5, 3, 2, 0, 8, 3, 11},
                                               {"Alfa", 5, 3, 1, 1, 8, 3, 10},
                                               {"Beta", 5, 1, 1, 3, 4, 8, 4},
                                               {"Delta", 5, 0, 2, 3, 4, 10, 2}};
  EXPECT_EQ(totali, attese);
  // The blocks keep the order of the overall standings.
  const std::vector<TRigaClassifica> casa = RigheClassifica(s, kInCasa);
  const std::vector<TRigaClassifica> inCasa = {{"Gamma", 2, 1, 1, 0, 4, 2, 4},
                                               {"Alfa", 3, 2, 1, 0, 5, 2, 7},
                                               {"Beta", 3, 1, 1, 1, 3, 3, 4},
                                               {"Delta", 2, 0, 0, 2, 0, 5, 0}};
  EXPECT_EQ(casa, inCasa);
  const std::vector<TRigaClassifica> fuori = RigheClassifica(s, kFuoriCasa);
  EXPECT_EQ(fuori[1], (TRigaClassifica{"Alfa", 2, 1, 0, 1, 3, 1, 3}));

  // A penalty of 2 on Gamma (fourth in name order: Alfa, Beta, Delta,
  // Gamma) lowers its overall points only.
  s.Penalizzazioni = {0, 0, 0, 2};
  const std::vector<TRigaClassifica> penalizzata = RigheClassifica(s, kTotale);
  EXPECT_EQ(penalizzata[0].Squadra, "Alfa");
  EXPECT_EQ(penalizzata[1], (TRigaClassifica{"Gamma", 5, 3, 2, 0, 8, 3, 9}));
  EXPECT_EQ(RigheClassifica(s, kInCasa)[1].Punti, 4);
}

// ---------------------------------------------------------------------------
// Box statistics and percentages

TEST(AnalisiCasella, SegniDellaCasellaDellaPartita) {
  T_FreqRitSegniToto toto{};
  toto[7].Valori[1] = {5, 2, 0, 3, 2, 4};
  toto[7].Valori[2] = {3, 1, 2, 6, 0, 1};
  toto[7].Valori[4] = {2, 0, 4, 9, 0, 1};
  toto[8].Valori[1] = {99, 99, 99, 99, 99, 99};
  const auto segni = AnalisiSegniCasella(toto, 7, 10);
  EXPECT_EQ(segni[0].Segno, "1");
  EXPECT_EQ(segni[1].Segno, "X");
  EXPECT_EQ(segni[2].Segno, "2");
  EXPECT_EQ(segni[0].FrequenzaAttuale, 5);
  EXPECT_EQ(segni[0].FrequenzaStagione, 2);
  EXPECT_EQ(segni[0].RitardoMassimo, 3);
  EXPECT_EQ(segni[0].ConsAttuale, 2);
  EXPECT_EQ(segni[0].ConsMassima, 4);
  EXPECT_EQ(segni[1].RitardoAttuale, 2);
  EXPECT_EQ(segni[1].RitardoMassimo, 6);
  EXPECT_EQ(segni[2].FrequenzaAttuale, 2);
  EXPECT_EQ(segni[2].RitardoAttuale, 4);
  EXPECT_EQ(segni[2].RitardoMassimo, 9);
  // IC = frequency / contests counted x current delay.
  EXPECT_DOUBLE_EQ(segni[0].IC, 0.0);
  EXPECT_DOUBLE_EQ(segni[1].IC, 0.6);
  EXPECT_DOUBLE_EQ(segni[2].IC, 0.8);
  EXPECT_DOUBLE_EQ(AnalisiSegniCasella(toto, 7, 0)[2].IC, 0.0);
  // The exact-score matches have no sign box.
  for (const TAnalisiSegno& s : AnalisiSegniCasella(toto, 13, 10)) {
    EXPECT_EQ(s.FrequenzaAttuale, 0);
    EXPECT_EQ(s.RitardoMassimo, 0);
  }
}

TEST_F(AnalisiIncontro, PercentualiTecnicheConIPesiDellUtente) {
  // Team 1 has 9 points and team 2 has 6 after five played days.
  const TGiornateDiProva giornate = {{{1, 3, 1, 0}, {2, 4, 1, 0}}, {{3, 1, 0, 1}, {4, 2, 0, 1}},
                                     {{1, 4, 2, 0}, {2, 3, 0, 1}}, {{4, 1, 1, 0}, {3, 2, 1, 0}},
                                     {{3, 1, 1, 0}, {2, 4, 0, 1}}, {DaGiocare(1, 2)}};
  auto s = StagioneDiProva(gestore, 1, 2024, 4, giornate);
  struct Caso {
    int fattoreCampo;
    TPercentualiSegni attese;
  };
  // Without the form weight: weights 9 + 0.7c, 7.5 + 0.3c, 6 - c with
  // c = 6 x FattoreCampo / 15.
  for (const Caso& c : {Caso{4, {45, 35, 20}}, Caso{0, {40, 33, 27}}}) {
    SCOPED_TRACE(c.fattoreCampo);
    TPesiPicchetto pesi;
    pesi.FattoreCampo = c.fattoreCampo;
    pesi.StatodiForma = 0;
    TPercentualiSegni p{};
    ASSERT_TRUE(PercentualiTecniche(*s, 1, 2, pesi, p));
    EXPECT_EQ(p, c.attese);
  }
  const auto testi = TestiPercentuali({45, 35, 20});
  EXPECT_EQ(testi[0], " 1 : 45%");
  EXPECT_EQ(testi[1], " X : 35%");
  EXPECT_EQ(testi[2], " 2 : 20%");

  // Four played days are enough, three are not.
  s->Giornate[4].Partite[0].Disputata = false;
  s->Giornate[4].Partite[1].Disputata = false;
  TPercentualiSegni p{};
  EXPECT_TRUE(PercentualiTecniche(*s, 1, 2, TPesiPicchetto{}, p));
  s->Giornate[3].Partite[0].Disputata = false;
  s->Giornate[3].Partite[1].Disputata = false;
  p = {7, 7, 7};
  EXPECT_FALSE(PercentualiTecniche(*s, 1, 2, TPesiPicchetto{}, p));
  EXPECT_EQ(p, (TPercentualiSegni{7, 7, 7}));
}

TEST_F(AnalisiIncontro, PercentualiStatisticheDellaCasella) {
  // Box 7: IC 0, 0.6, 0.8 and R = 3 / last year's frequency / 3 (3 / 0.5 / 3
  // for the "2" that never came out in the last year): weights 0.5, 1.6, 2.8.
  T_FreqRitSegniToto toto{};
  toto[7].Valori[1] = {5, 2, 0, 3, 2, 4};
  toto[7].Valori[2] = {3, 1, 2, 6, 0, 1};
  toto[7].Valori[4] = {2, 0, 4, 9, 0, 1};
  EXPECT_EQ(PercentualiStatistiche(SerieA(), toto, 10, 7, TPesiPicchetto{}),
            (TPercentualiSegni{10, 33, 57}));
  EXPECT_EQ(PercentualiStatistiche(SerieA(), toto, 10, 13, TPesiPicchetto{}),
            (TPercentualiSegni{0, 0, 0}));
}
