// The match selection: the date list, the first date chosen, the pages of a
// date, the ticket's matches ticked, the counter, the check on "OK", and the
// chosen matches written into the ticket by section.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "championships/GestoreCampionati.h"
#include "championships/SelezioneIncontri.h"
#include "document/Schedina.h"
#include "model/Data.h"
#include "tests/Aiuti.h"
#include "tests/campionati/CampionatiDiProva.h"

namespace calvendo {
namespace {

using test::GiornataDiProva;
using test::NomeSquadraDiProva;

// The four dates offered by the fixture: d1 through d3 come from "A", d4 only from "B". The
// fractional part of a date is the time of day, as d1 + kOre15 and d2 + 0.75 use below.
const double d1 = DataDaGiorno(2020, 9, 20);
const double d2 = DataDaGiorno(2020, 9, 27);
const double d3 = DataDaGiorno(2020, 10, 4);
const double d4 = DataDaGiorno(2020, 10, 11);

// Italy's championships in memory, teams "Squadra01".."Squadra36":
//   "A" (1-20, 10 matches a day): an old season 2019 on 01/09/2019, then 2020
//       with days on 20/09 at 15:00, 27/09 and 04/10;
//   "B" (21-32, 6 matches a day): 20/09 and 11/10;
//   "C1a" (33-36): 27/09.
class SelezioneIncontri : public ::testing::Test {
 protected:
  // NomiSquadre gets 37 slots so team code k from 1 to 36 indexes it directly; slot 0 stays
  // unused.
  SelezioneIncontri() : italia_(cartella_.Percorso(), info_.Nazioni[kNazioneItalia - 1], 8) {
    italia_.NomiSquadre.resize(37);
    for (int k = 1; k <= 36; ++k) {
      italia_.NomiSquadre[static_cast<std::size_t>(k)].Alias = {NomeSquadraDiProva(k)};
      italia_.NomiSquadre[static_cast<std::size_t>(k)].CodiceSquadra = k;
    }
    Stagione(1, 2019, {GiornataDiProva(1, 20, 0, DataDaGiorno(2019, 9, 1), true)});
    Stagione(1, 2020,
             {GiornataDiProva(1, 20, 0, d1 + test::kOre15, true),
              GiornataDiProva(1, 20, 1, d2, true), GiornataDiProva(1, 20, 2, d3, false)});
    Stagione(2, 2020,
             {GiornataDiProva(21, 12, 0, d1, true), GiornataDiProva(21, 12, 1, d4, false)});
    Stagione(3, 2020, {GiornataDiProva(33, 4, 0, d2, false)});
  }

  // The team count comes from the first day's matches: 10 matches give 20 teams for "A", 6 give 12
  // for "B". Code c counts from 1, so it is stored at Stagioni[c - 1]. Seasons are appended in
  // call order, so "A" holds 2019 before 2020.
  void Stagione(int c, unsigned anno, std::vector<TGiornata> giornate) {
    auto s = std::make_unique<TCampionato>(&italia_);
    s->Codice = c;
    s->Stagione = anno;
    s->Nazione = kNazioneItalia;
    s->Giornate = std::move(giornate);
    s->NumeroSquadre = 2 * s->Giornate.front().NumeroDiIncontri();
    s->AggiornaNomiSquadre();
    italia_.Stagioni[static_cast<std::size_t>(c - 1)].push_back(std::move(s));
  }

  // Keeps only the displayed text of each date, so whole lists can be compared at once.
  static std::vector<std::string> Testi(const std::vector<TDataSelezione>& date) {
    std::vector<std::string> t;
    for (const TDataSelezione& d : date) t.push_back(d.Testo);
    return t;
  }

  test::TCartellaTemporanea cartella_;
  TInfoCampionati info_ = test::InfoCampionatiDiProva();
  TGestoreCampionati italia_;
};

TEST_F(SelezioneIncontri, DatesAscendingEachOnceFromTheLatestSeasons) {
  TSelezioneIncontri s(&italia_);
  s.Mostra(d1);
  // 20/09 comes from "A" (at 15:00) and from "B": once. 2019 is not offered.
  EXPECT_EQ(Testi(s.Date()),
            (std::vector<std::string>{"20/09/2020", "27/09/2020", "04/10/2020", "11/10/2020"}));
}

TEST_F(SelezioneIncontri, FirstDateIsTodayOrLaterElseTheLast) {
  struct Caso {
    double oggi;
    int attesa;
  };
  // Dates have indexes 0 to 3: 20/09, 27/09, 04/10, 11/10. Today is compared by day, so d2 + 0.75
  // still picks 27/09, while d2 + 1 moves to 04/10.
  const Caso casi[] = {
      {d1 - 30, 0},    // before every date: the first
      {d2, 1},         // a day with matches
      {d2 + 0.75, 1},  // the same day, in the evening
      {d2 + 1, 2},     // the day after: the next date
      {d4 + 1, 3},     // no date today or later: the last
      {DataDaGiorno(2030, 1, 1), 3},
  };
  for (const Caso& c : casi) {
    TSelezioneIncontri s(&italia_);
    s.Mostra(c.oggi);
    EXPECT_EQ(s.DataScelta(), c.attesa) << TestoData(c.oggi);
  }
}

TEST_F(SelezioneIncontri, ADateShowsThePagesPlayingOnIt) {
  TSelezioneIncontri s(&italia_);
  s.Mostra(d1);
  // 20/09: "A" (its day at 15:00 is that date) and "B".
  EXPECT_TRUE(s.SerieVisibile(1));
  EXPECT_TRUE(s.SerieVisibile(2));
  for (int c = 3; c <= kSerieSelezione; ++c) EXPECT_FALSE(s.SerieVisibile(c)) << c;
  ASSERT_EQ(s.Righe(1).size(), 10u);
  EXPECT_EQ(s.Righe(1)[0].Casa, "Squadra01");
  EXPECT_EQ(s.Righe(1)[0].Fuori, "Squadra11");
  EXPECT_EQ(s.Righe(1)[0].Testo(), "Squadra01-Squadra11");
  EXPECT_EQ(s.Righe(2).size(), 6u);
  // The maximum of 15 is fixed: the two pages together show 16 rows.
  EXPECT_EQ(s.Contatore(), "Selezionati : 0 di 15");

  // 27/09: "A" and "C1a"; 04/10: "A" only, though "B" has a later day.
  s.ApplicaData(1);
  EXPECT_TRUE(s.SerieVisibile(1));
  EXPECT_FALSE(s.SerieVisibile(2));
  EXPECT_TRUE(s.SerieVisibile(3));
  EXPECT_TRUE(s.Righe(2).empty());
  // "C1a" pairs team k with k + 2: 33-35 and 34-36.
  ASSERT_EQ(s.Righe(3).size(), 2u);
  EXPECT_EQ(s.Righe(3)[1].Testo(), "Squadra34-Squadra36");
  s.ApplicaData(2);
  EXPECT_TRUE(s.SerieVisibile(1));
  EXPECT_FALSE(s.SerieVisibile(3));
}

TEST_F(SelezioneIncontri, TicketMatchesAreTickedIgnoringCaseAndDroppedWhenNotOnTheDate) {
  TSelezioneIncontri s(&italia_);
  // These stand for a ticket's matches. They are matched against the rows regardless of case, and
  // a pair not found on any page ("INVENTATA-NESSUNA") is dropped.
  s.Incontri = {"SQUADRA01-SQUADRA11", "squadra21-squadra27",
                "SQUADRA33-SQUADRA35",  // "C1a", played on 27/09
                "INVENTATA-NESSUNA"};
  s.Mostra(d1);
  EXPECT_TRUE(s.Righe(1)[0].Selezionata);
  EXPECT_FALSE(s.Righe(1)[1].Selezionata);
  EXPECT_TRUE(s.Righe(2)[0].Selezionata);
  // Only the matches of the chosen date remain, with the database's names.
  EXPECT_EQ(s.Incontri, (std::vector<std::string>{"Squadra01-Squadra11", "Squadra21-Squadra27"}));
  EXPECT_EQ(s.IncontriSerie[0], (std::vector<std::string>{"Squadra01-Squadra11"}));
  EXPECT_EQ(s.IncontriSerie[1], (std::vector<std::string>{"Squadra21-Squadra27"}));
  EXPECT_EQ(s.Contatore(), "Selezionati : 2 di 15");

  // On 27/09 the "C1a" match of the ticket is ticked, the others are gone.
  s.ApplicaData(1);
  EXPECT_EQ(s.Incontri, (std::vector<std::string>{"Squadra33-Squadra35"}));
  EXPECT_TRUE(s.IncontriSerie[0].empty());
  EXPECT_TRUE(s.IncontriSerie[1].empty());
  ASSERT_TRUE(s.Conferma());
  EXPECT_EQ(s.IncontriSerie[2], (std::vector<std::string>{"Squadra33-Squadra35"}));
}

TEST_F(SelezioneIncontri, RowEditsRefreshTheSelection) {
  TSelezioneIncontri s(&italia_);
  s.Mostra(d1);
  // Pages count from 1 and rows from 0. Row 3 of "B" is Squadra24-Squadra30, row 9 of "A" is
  // Squadra10-Squadra20. Incontri lists page 1 first, even though page 2 was clicked first.
  s.InvertiRiga(2, 3);
  s.InvertiRiga(1, 9);
  EXPECT_EQ(s.Incontri, (std::vector<std::string>{"Squadra10-Squadra20", "Squadra24-Squadra30"}));
  s.InvertiRiga(1, 9);
  EXPECT_EQ(s.Contatore(), "Selezionati : 1 di 15");
  s.Tutte(2);
  EXPECT_EQ(s.IncontriSerie[1].size(), 6u);
  EXPECT_EQ(s.Contatore(), "Selezionati : 6 di 15");
  s.Azzera(2);
  EXPECT_TRUE(s.Incontri.empty());
  // Pages not shown have no rows to tick.
  s.Tutte(5);
  s.InvertiRiga(3, 0);
  s.ImpostaRiga(1, 10, true);
  EXPECT_TRUE(s.Incontri.empty());
}

// 10 rows of "A" plus 6 of "B" give 16, one over the maximum. Conferma refuses and keeps all 16.
// Unticking row 0 of "A" leaves 15, which is accepted.
TEST_F(SelezioneIncontri, MoreThanTheMaximumIsRefusedOneLessIsConfirmed) {
  TSelezioneIncontri s(&italia_);
  s.Mostra(d1);
  s.Tutte(1);
  s.Tutte(2);
  ASSERT_EQ(s.Incontri.size(), 16u);
  EXPECT_EQ(s.Contatore(), "Selezionati : 16 di 15");
  std::string messaggio;
  EXPECT_FALSE(s.Conferma(&messaggio));
  EXPECT_EQ(messaggio, kTroppiIncontriSelezionati);
  EXPECT_EQ(s.Incontri.size(), 16u);

  s.InvertiRiga(1, 0);
  ASSERT_TRUE(s.Conferma(&messaggio));
  EXPECT_EQ(s.Incontri.size(), 15u);
  EXPECT_EQ(s.Incontri.front(), "Squadra02-Squadra12");
  EXPECT_EQ(s.IncontriSerie[0].size(), 9u);
  EXPECT_EQ(s.IncontriSerie[1].size(), 6u);
}

TEST_F(SelezioneIncontri, ConfirmSortsCancelEmpties) {
  TSelezioneIncontri s(&italia_);
  // Given out of order and in capitals, so the test checks that Conferma restores the database
  // names and sorts them.
  s.Incontri = {"SQUADRA07-SQUADRA17", "SQUADRA02-SQUADRA12", "SQUADRA26-SQUADRA32",
                "SQUADRA21-SQUADRA27"};
  s.Mostra(d1);
  ASSERT_TRUE(s.Conferma());
  EXPECT_EQ(s.Incontri, (std::vector<std::string>{"Squadra02-Squadra12", "Squadra07-Squadra17",
                                                  "Squadra21-Squadra27", "Squadra26-Squadra32"}));
  EXPECT_EQ(s.IncontriSerie[1],
            (std::vector<std::string>{"Squadra21-Squadra27", "Squadra26-Squadra32"}));
  s.Annulla();
  EXPECT_TRUE(s.Incontri.empty());
}

TEST(SelezioneIncontriSenzaDati, WithoutItalyNothingCanBeSelected) {
  // With no manager there are no dates, the chosen index is -1, and any ticket match is dropped.
  TSelezioneIncontri s(nullptr);
  s.Incontri = {"MILAN-INTER"};
  s.Mostra(d1);
  EXPECT_TRUE(s.Date().empty());
  EXPECT_EQ(s.DataScelta(), -1);
  for (int c = 1; c <= kSerieSelezione; ++c) EXPECT_FALSE(s.SerieVisibile(c));
  EXPECT_TRUE(s.Incontri.empty());
  EXPECT_EQ(s.Contatore(), "Selezionati : 0 di 15");
}

TEST(TestiDegliIncontri, AlphabeticalOrderIgnoresCase) {
  // Ordering ignores case for ASCII letters: "atalanta" < "Milan" < "ROMA-Atalanta" <
  // "roma-Lazio". "Àncona" sorts last, so the accented letter is not treated as 'A'. Uppercasing
  // covers accented Latin letters and leaves '÷' alone; TestoIncontro trims both names and joins
  // them with '-'.
  std::vector<std::string> t = {"roma-Lazio", "Milan-Inter", "ROMA-Atalanta", "atalanta-Zeta",
                                "Àncona-Bari"};
  OrdinaIncontri(t);
  EXPECT_EQ(t, (std::vector<std::string>{"atalanta-Zeta", "Milan-Inter", "ROMA-Atalanta",
                                         "roma-Lazio", "Àncona-Bari"}));
  EXPECT_EQ(MaiuscoleIncontro("città-Ñandú šœžÿ ÷"), "CITTÀ-ÑANDÚ ŠŒŽŸ ÷");
  EXPECT_EQ(TestoIncontro("  Milan ", " Inter  "), "Milan-Inter");
}

// ---------------------------------------------------------------------------
// Writing the selection into the ticket

std::string Casa(const T_Schedina& s, int m) {
  return PartitaSchedina(s, m).SquadraCasa.Testo();
}
std::string Ospite(const T_Schedina& s, int m) {
  return PartitaSchedina(s, m).SquadraFuoriCasa.Testo();
}

// Sections 1 and 2 fill matches 1 to 3 in order. The pairs of every other section are then pooled
// and sorted ignoring case: "alfa-Beta", the H pair, "Modena-Parma", "Zeta-Alfa".
TEST(IncontriPerSerie, SectionsOneAndTwoThenTheOthersSorted) {
  T_Schedina s{};
  for (int m = 1; m <= kNumeroPartite; ++m) {
    PartitaSchedina(s, m).SquadraCasa.Imposta("Vecchia" + std::to_string(m));
    PartitaSchedina(s, m).SquadraFuoriCasa.Imposta("Ospite");
  }
  std::vector<std::vector<std::string>> serie(kSerieSelezione);
  serie[0] = {"Milan-Inter", "Roma-Lazio"};
  serie[1] = {"Bari-Lecce"};
  serie[2] = {"Zeta-Alfa"};
  serie[3] = {"Modena-Parma"};
  // The 35-letter home name is cut to 30. The pair is split at its first '-', so the away team
  // keeps "Ospite-Due".
  serie[6] = {"alfa-Beta", std::string(35, 'H') + "-" + "Ospite-Due"};
  ImpostaIncontriPerSerie(s, serie);

  const std::vector<std::pair<std::string, std::string>> attese = {
      {"Milan", "Inter"},
      {"Roma", "Lazio"},
      {"Bari", "Lecce"},
      {"alfa", "Beta"},
      {std::string(30, 'H'), "Ospite-Due"},
      {"Modena", "Parma"},
      {"Zeta", "Alfa"}};
  for (std::size_t i = 0; i < attese.size(); ++i) {
    const int m = static_cast<int>(i) + 1;
    EXPECT_EQ(Casa(s, m), attese[i].first) << m;
    EXPECT_EQ(Ospite(s, m), attese[i].second) << m;
  }
  // Match 7 is the first of section 2; the rest up to 15 is emptied.
  EXPECT_EQ(s[11].SquadraCasa.Testo(), "Zeta");
  // Matches 8 to 15 held "Vecchia" names and must now be empty.
  for (int m = 8; m <= kNumeroPartite; ++m) {
    EXPECT_TRUE(Casa(s, m).empty() && Ospite(s, m).empty()) << m;
  }
}

TEST(IncontriPerSerie, TheWindowsTextsGoBackToTheTicket) {
  // What the ticket offers the window, the window gives back unchanged.
  T_Schedina s{};
  PartitaSchedina(s, 1).SquadraCasa.Imposta(" Città ");
  PartitaSchedina(s, 1).SquadraFuoriCasa.Imposta("Roma");
  PartitaSchedina(s, 2).SquadraCasa.Imposta("Solo casa");
  // TestiIncontri trims and uppercases each pair and skips match 2, which has no away team.
  const std::vector<std::string> testi = TestiIncontri(s);
  ASSERT_EQ(testi, (std::vector<std::string>{"CITTÀ-ROMA"}));
  std::vector<std::vector<std::string>> serie(kSerieSelezione);
  serie[1] = testi;
  // The uppercase texts are written back unchanged, and match 2 is cleared.
  ImpostaIncontriPerSerie(s, serie);
  EXPECT_EQ(Casa(s, 1), "CITTÀ");
  EXPECT_EQ(Ospite(s, 1), "ROMA");
  EXPECT_TRUE(Casa(s, 2).empty());
}

}  // namespace
}  // namespace calvendo
