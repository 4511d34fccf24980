// The team and value conditions: team points, sums of values and products of
// percentages on hand-worked columns, their verdicts inside the manager, the
// archive switches, statistics, usage searches and records.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "archive/ArchivioColonne.h"
#include "archive/InfoSistema.h"
#include "cli/Notazione.h"
#include "conditions/Condizionamenti.h"
#include "conditions/CondizioniValori.h"
#include "conditions/Registrazioni.h"
#include "model/AmbienteColonne.h"
#include "model/Enumerazione.h"
#include "model/ListaColonne.h"
#include "tests/Aiuti.h"
#include "tests/AiutiCondizioni.h"

using namespace calvendo;
using calvendo::test::Filtra;
using calvendo::test::P;
using calvendo::test::Segni;
using calvendo::test::Sviluppo;
using calvendo::test::TCartellaTemporanea;

namespace {

// Appends an interval to a set.
void Intervallo(T_PunteggioInt_Common& s, double min, double max, int stato = 1, int livello = 0) {
  auto& t = s.Dati[static_cast<std::size_t>(s.NumeroDiIntervalli++)];
  t.Min = min;
  t.Max = max;
  t.Stato = static_cast<std::int16_t>(stato);
  t.Livello = static_cast<std::int16_t>(livello);
}

struct Ambiente {
  explicit Ambiente(const TFabbricaCondizioni& f = FabbricaStandard()) : cnd(amb, f) {
    amb.ValoriSistema = &valori;
    amb.PicchettoSistema = &picchetto;
  }
  T_Valori valori{};
  T_Valori picchetto{};
  TAmbienteCondizioniFisso amb;
  TCondizionamenti cnd;
  T_GestoreCondizionamenti& g = cnd.Gestore;

  template <class T>
  T& Cond(int indice) {
    return dynamic_cast<T&>(*g.ListaCondizioni[static_cast<std::size_t>(indice)]);
  }
  // Appends a new element to the group at that index of the fixed list.
  template <class T>
  T& Elemento(int gruppo) {
    auto e = std::make_unique<T>(g);
    T& r = *e;
    Cond<T_CondizionatoreMultiplo>(gruppo).Lista.AggiungeCondizione(std::move(e));
    return r;
  }
};

double Misura(const T_CondValori& c, const T_Colonna& col) {
  double v = -1;
  c.AnalizzaColonna(col, v);
  return v;
}

std::string LeggiFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void ScriviFile(const std::filesystem::path& p, const std::string& dati) {
  std::ofstream out(p, std::ios::binary);
  out.write(dati.data(), static_cast<std::streamsize>(dati.size()));
}

bool Salva(const T_Cond_Common& c, const std::filesystem::path& p) {
  TFileBinario f(p, TFileBinario::Modo::Scrittura);
  return c.Salva(f);
}

// Reads a record as the manager does: the code byte, then the condition.
bool Carica(T_Cond_Common& c, const std::filesystem::path& p) {
  TFileBinario f(p, TFileBinario::Modo::Lettura);
  std::uint8_t codice = 0;
  return f.Leggi(codice) && codice == c.Codice && c.Carica(f);
}

}  // namespace

TEST(CondizioniValori, TheGroupsSitInTheFixedListAndMakeTheirElements) {
  Ambiente a;
  const struct {
    int gruppo;
    const char* nomeGruppo;
    int elemento;
    const char* nomeElemento;
  } casi[] = {{8, "Gruppo Valori", 36, "Valori"},
              {9, "Gruppo Percentuali", 37, "Percentuali"},
              {10, "Gruppo Punti SquadraPartita", 42, "Punti Squadra"}};
  for (const auto& c : casi) {
    auto& gruppo = a.Cond<T_CondizionatoreMultiplo>(c.gruppo);
    EXPECT_EQ(gruppo.Codice, c.gruppo);
    EXPECT_EQ(gruppo.Nome, c.nomeGruppo);
    EXPECT_FALSE(gruppo.Singolo());
    const auto e = a.g.AllocaVistaObj(static_cast<std::uint8_t>(c.gruppo));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Codice, c.elemento);
    EXPECT_EQ(e->Nome, c.nomeElemento);
    EXPECT_TRUE(e->Attivo);
  }
  auto p = a.g.Codice2PtrAllocato(37);
  EXPECT_EQ(dynamic_cast<T_Percentuali&>(*p).ValoriAmmessi.Nome, "Percentuali");
  EXPECT_EQ(dynamic_cast<T_CondValori&>(*a.g.Codice2PtrAllocato(36)).ValoriAmmessi.Nome, "Valori");
  auto ps = a.g.Codice2PtrAllocato(42);
  const T_Punteggio& punti = dynamic_cast<T_PuntiSquadra&>(*ps).Punteggi();
  EXPECT_EQ(punti.Nome, "Punti");
  EXPECT_EQ(punti.MinPoint, 0);
  EXPECT_EQ(punti.NumPoint, 36);
  EXPECT_FALSE(punti.UsaConsecutivita);
  EXPECT_EQ(punti.Campo, (T_Campo{1, 12}));

  // Empty groups, and elements with nothing accepted, constrain nothing.
  a.Elemento<T_CondValori>(8);
  a.Elemento<T_PuntiSquadra>(10);
  a.g.Prepara();
  EXPECT_EQ(a.g.NumeroCondizioniAttive(), 0);
}

TEST(PuntiSquadra, PointsOfTheChosenTeams) {
  struct Scelta {
    int slot;
    bool casa, fuori;
  };
  struct Caso {
    std::vector<Scelta> scelte;
    const char* colonna;
    int punti;
  };
  const Caso casi[] = {
      {{{1, true, false}, {2, true, false}}, "1 X", 4},  // a win and a draw at home
      {{{3, true, true}}, ". . 1", 3},                   // both teams of a match
      {{{3, true, true}}, ". . X", 2},
      {{{3, true, true}}, ". . 2", 3},
      {{{1, false, true}}, "1", 0},  // away: nothing for a home win
      {{{1, false, true}}, "X", 1},
      {{{1, false, true}}, "2", 3},
      {{{1, true, false}, {2, false, true}}, ". .", 0},           // matches not played
      {{{1, true, false}, {2, false, true}}, "1X 1X2", 0},        // several signs are no result
      {{{5, true, false}, {11, true, false}, {16, false, true}},  // slots 11-16: second section
       ". . . . 2 . . . . . 1 . . . . 2",
       6},
      {{{21, true, true}}, "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", 0},  // not a sign slot
  };
  Ambiente a;
  // Every sign match chosen at home and won: the top of the range.
  {
    T_PuntiSquadra ps(a.g);
    for (int i : kPosizioniPartite) {
      if (i <= 20) ps.Squadre[static_cast<std::size_t>(i)].Casa = true;
    }
    EXPECT_EQ(ps.AnalizzaColonna(P("1 1 1 1 1 1 1 1 1 1 1 1 . . .")), 36);
  }
  for (const auto& c : casi) {
    T_PuntiSquadra ps(a.g);
    for (const auto& s : c.scelte) {
      ps.Squadre[static_cast<std::size_t>(s.slot)].Casa = s.casa;
      ps.Squadre[static_cast<std::size_t>(s.slot)].FuoriCasa = s.fuori;
    }
    EXPECT_EQ(ps.AnalizzaColonna(Segni(c.colonna)), c.punti) << c.colonna;
  }
}

TEST(PuntiSquadra, VerdictAndDebugInsideTheGroup) {
  Ambiente a;
  auto& ps = a.Elemento<T_PuntiSquadra>(10);
  ps.Squadre[1].Casa = true;
  ps.Squadre[2].Casa = true;
  ps.Squadre[3].FuoriCasa = true;
  for (int v = 4; v <= 6; ++v) ps.Punteggi().ImpostaStato(true, v, kAccettato);
  a.g.Prepara();
  ASSERT_EQ(a.g.NumeroCondizioniAttive(), 1);
  const struct {
    const char* colonna;
    bool ok;
  } casi[] = {{"1 X", true},     // 4
              {"1 1", true},     // 6
              {"1 1 X", false},  // 7
              {"X X", false},    // 2
              {"X 2 2", true}};  // 1 + 0 + 3
  for (const auto& c : casi) EXPECT_EQ(a.g.VerificaCondizioni(Segni(c.colonna)), c.ok) << c.colonna;

  a.g.DebugCondizioni(Segni("X X"), false);
  ASSERT_EQ(a.g.ListaCondizioniErrate.size(), 1u);
  const TErrore& e = a.g.ListaCondizioniErrate[0];
  EXPECT_EQ(e.ObjPtr, &ps);
  EXPECT_EQ(e.NomeCond, "Gruppo Punti SquadraPartita\\Punti Squadra [001]");
  EXPECT_EQ(e.NomePt, "Punti");
  EXPECT_EQ(e.Punteggio, "2");  // no consecutives: no "(Pres.)"
  a.g.DebugCondizioni(Segni("1 X"), false);
  EXPECT_TRUE(a.g.ListaCondizioniErrate.empty());
  a.g.DebugCondizioni(Segni("1 X"), true);  // test mode lists the accepted value too
  EXPECT_EQ(a.g.ListaCondizioniErrate.size(), 1u);
}

namespace {

// Stand-ins for "Gemelli Tra" (16) and "Punti Tra" (17): always in use and
// always accepting, so that the manager keeps the TRA and twin counters.
class TContatori final : public T_Cond_Common {
 public:
  using T_Cond_Common::T_Cond_Common;
  void ImpostaCampiUtilizzati() override { Utilizzato = Attivo; }
};

}  // namespace

TEST(PuntiSquadra, AddsItsPointsToTraGroupsAndTwinsButValuesDoNot) {
  TFabbricaCondizioni f;
  RegistraCondizioniValori(f);
  f.Registra(16, [](T_GestoreCondizionamenti& g) {
    return std::make_unique<TContatori>(g, 16, "Gruppo Gemelli Tra");
  });
  f.Registra(17, [](T_GestoreCondizionamenti& g) {
    return std::make_unique<TContatori>(g, 17, "Punti Tra");
  });
  Ambiente a(f);
  a.valori[1] = {5, 6, 7};
  a.picchetto[1] = {50, 30, 20};
  auto& ps1 = a.Elemento<T_PuntiSquadra>(10);
  ps1.Squadre[1].Casa = true;
  ps1.Squadre[2].Casa = true;
  ps1.Punteggi().ImpostaStato(true, 0, kAccettato);
  ps1.Punteggi().ImpostaStato(true, 4, kAccettato);
  ps1.Punteggi().Pt.TraCode = 3;
  auto& ps2 = a.Elemento<T_PuntiSquadra>(10);
  ps2.Squadre[2].FuoriCasa = true;
  ps2.Punteggi().ImpostaStato(true, 1, kAccettato);
  ps2.Punteggi().Pt.TraCode = 3;
  // Interval sets carry a TRA number that nothing uses.
  for (int gruppo : {8, 9}) {
    auto& v = gruppo == 8 ? a.Elemento<T_CondValori>(8) : a.Elemento<T_Percentuali>(9);
    v.Partite[1] = true;
    Intervallo(v.ValoriAmmessi, 0, 100);
    v.ValoriAmmessi.TraCode = 3;
  }
  a.g.Prepara();
  ASSERT_TRUE(a.g.PuntiTraUsato());
  ASSERT_TRUE(a.g.GemelliTraUsato());
  EXPECT_TRUE(a.g.VerificaCondizioni(Segni("1 X")));  // 4 and 1
  const auto& ctx = a.g.Contesto();
  EXPECT_EQ(ctx.ContatoriTra[3], 5);
  EXPECT_EQ(ctx.GemelliTraCounter[3][4], 1);
  EXPECT_EQ(ctx.GemelliTraCounter[3][1], 1);
  EXPECT_EQ(ctx.GemelliTraCounter[3][5] + ctx.GemelliTraCounter[3][50], 0);
  // Counted before judging: the first element refuses and still counted.
  EXPECT_FALSE(a.g.VerificaCondizioni(Segni("1 1")));  // 6 refused
  EXPECT_EQ(ctx.ContatoriTra[3], 6);
}

TEST(CondValori, SumsOfTheValuesOfTheChosenMatches) {
  Ambiente a;
  a.valori[1] = {10, 20, 30};
  a.valori[2] = {-5, 7, 0};
  a.valori[3] = {100, 200, 300};  // not chosen
  a.valori[11] = {1, 2, 3};
  // The percentages must not be read by "Valori".
  for (auto& p : a.picchetto) p = {90, 90, 90};
  T_CondValori v(a.g);
  for (std::size_t i : {1u, 2u, 11u}) v.Partite[i] = true;
  const struct {
    const char* colonna;
    double attesa;
  } casi[] = {
      {"1 1 1 . . . . . . . 1", 10 - 5 + 1},
      {"X 2 2 . . . . . . . 1X", 20 + 0},  // "1X" on slot 11 adds nothing
      {"X 2 2 . . . . . . . 2", 20 + 0 + 3},
      {"2 X", 30 + 7},
      {". . 1 1 1 1", 0},                  // no chosen match played
      {"1X2 X . . . . . . . . X", 7 + 2},  // several signs add nothing
  };
  for (const auto& c : casi) EXPECT_DOUBLE_EQ(Misura(v, Segni(c.colonna)), c.attesa) << c.colonna;

  // Without a system every value is 0.
  a.amb.ValoriSistema = nullptr;
  EXPECT_EQ(Misura(v, Segni("1 1")), 0);
}

TEST(Percentuali, ProductsOfThePercentagesOfTheChosenMatches) {
  Ambiente a;
  a.picchetto[1] = {50, 30, 20};
  a.picchetto[2] = {60, 40, 0};
  a.picchetto[3] = {10, 10, 80};  // not chosen
  a.picchetto[11] = {33, 33, 34};
  // The values must not be read by "Percentuali".
  for (auto& v : a.valori) v = {7, 7, 7};
  T_Percentuali p(a.g);
  for (std::size_t i : {1u, 2u, 11u}) p.Partite[i] = true;
  const struct {
    const char* colonna;
    double attesa;
  } casi[] = {
      {"1 X", 20},                      // 100 x 50/100 x 40/100
      {"1 X . . . . . . . . X", 6.6},   // ... x 33/100
      {"1 1 1 . . . . . . . 2", 10.2},  // 100 x 0.5 x 0.6 x 0.34; slot 3 not chosen
      {"2 2 . . . . . . . . 1", 0},     // a sign given 0%
      {". . 1", 100},                   // chosen matches not played: no factor
      {"1X 2", 0},                      // slot 1 leaves it, slot 2 gives 0
      {"1X2 X", 40},                    // slot 1 leaves it
  };
  for (const auto& c : casi) EXPECT_NEAR(Misura(p, Segni(c.colonna)), c.attesa, 1e-9) << c.colonna;

  // No chosen match at all measures 0, whatever the column.
  T_Percentuali nessuna(a.g);
  EXPECT_EQ(Misura(nessuna, Segni("1 X")), 0);
  EXPECT_EQ(Misura(nessuna, Segni("")), 0);
}

TEST(CondValori, IntervalVerdictsAtTheBoundsAndWithRecovery) {
  // Slot 1 "X" is worth 20.
  const struct {
    double min, max;
    bool ok;
  } bordi[] = {
      {20 + 0.5e-9, 30, true},  // within 1e-9 of the lower bound
      {20 + 2e-9, 30, false},  {10, 20 - 0.5e-9, true}, {10, 20 - 2e-9, false}, {20, 20, true},
  };
  for (const auto& b : bordi) {
    Ambiente a;
    a.valori[1] = {0, 20, 0};
    auto& v = a.Elemento<T_CondValori>(8);
    v.Partite[1] = true;
    Intervallo(v.ValoriAmmessi, b.min, b.max);
    a.g.Prepara();
    EXPECT_EQ(a.g.VerificaCondizioni(Segni("X")), b.ok) << b.min << " " << b.max;
  }

  // The percentage 100 x 50/100 x 60/100 x 34/100 is 10.2 up to rounding.
  {
    Ambiente a;
    a.picchetto[1] = {50, 0, 0};
    a.picchetto[2] = {60, 0, 0};
    a.picchetto[11] = {0, 0, 34};
    auto& p = a.Elemento<T_Percentuali>(9);
    for (std::size_t i : {1u, 2u, 11u}) p.Partite[i] = true;
    Intervallo(p.ValoriAmmessi, 0, 10.2);
    a.g.Prepara();
    EXPECT_TRUE(a.g.VerificaCondizioni(Segni("1 1 . . . . . . . . 2")));
    EXPECT_FALSE(a.g.VerificaCondizioni(Segni("1 1")));  // 30
  }

  // Overlapping intervals: the first one decides. A value in recovery at
  // level 1 of link "B" passes once per column; the link is found by the
  // usage search, so that its counter starts from zero at every column.
  Ambiente a;
  a.valori[1] = {5, 20, 40};
  a.picchetto[1] = {50, 30, 20};
  auto& v = a.Elemento<T_CondValori>(8);
  v.Partite[1] = true;
  Intervallo(v.ValoriAmmessi, 0, 25, 2, 1);
  Intervallo(v.ValoriAmmessi, 15, 30, 1);
  v.ValoriAmmessi.LinkCode = 'B';
  a.g.Prepara();
  ASSERT_EQ(a.cnd.Link.LinkUtilizzati, "B");
  const T_RecCondizioni_Common& b = *a.cnd.Link.Rec('B');
  EXPECT_TRUE(a.g.VerificaCondizioni(Segni("X")));  // 20: interval 0, in recovery
  EXPECT_EQ(b.ErrTotCorrenti, 1);
  EXPECT_TRUE(a.g.VerificaCondizioni(Segni("X")));  // a new column, a new allowance
  EXPECT_EQ(b.ErrTotCorrenti, 1);
  EXPECT_FALSE(a.g.VerificaCondizioni(Segni("2")));  // 40: in no interval
  // A second level-1 recovery of link "B" in the same column is refused.
  auto& p = a.Elemento<T_Percentuali>(9);
  p.Partite[1] = true;
  Intervallo(p.ValoriAmmessi, 0, 100, 2, 1);
  p.ValoriAmmessi.LinkCode = 'B';
  a.g.Prepara();
  EXPECT_FALSE(a.g.VerificaCondizioni(Segni("X")));
  EXPECT_EQ(b.ErrTotCorrenti, 2);

  a.g.DebugCondizioni(Segni("2"), false);
  ASSERT_EQ(a.g.ListaCondizioniErrate.size(), 1u);  // 40 is out; 20% is recovered
  EXPECT_EQ(a.g.ListaCondizioniErrate[0].ObjPtr, &v);
  EXPECT_EQ(a.g.ListaCondizioniErrate[0].NomeCond, "Gruppo Valori\\Valori [001]");
  EXPECT_EQ(a.g.ListaCondizioniErrate[0].NomePt, "Valori");
  EXPECT_EQ(a.g.ListaCondizioniErrate[0].Punteggio, "40");
  // 20 recovered, 30% refused by the link; then the link reports the two
  // recoveries at level 1.
  a.g.DebugCondizioni(Segni("X"), false);
  ASSERT_EQ(a.g.ListaCondizioniErrate.size(), 2u);
  EXPECT_EQ(a.g.ListaCondizioniErrate[0].NomeCond, "Gruppo Percentuali\\Percentuali [001]");
  EXPECT_EQ(a.g.ListaCondizioniErrate[0].NomePt, "Percentuali");
  EXPECT_EQ(a.g.ListaCondizioniErrate[0].Punteggio, "30");
  EXPECT_EQ(a.g.ListaCondizioniErrate[1].ObjPtr, nullptr);
  EXPECT_EQ(a.g.ListaCondizioniErrate[1].Punteggio, "2");
}

TEST(CondValori, TheArchiveExaminationMayIgnoreValuesAndPercentages) {
  const struct {
    bool archivio, conInfo, ignoraValori, ignoraPercentuali;
    bool valori, percentuali;
  } casi[] = {
      {false, true, true, true, true, true},  // only while judging past contests
      {true, true, true, false, false, true},
      {true, true, false, true, true, false},
      {true, true, false, false, true, true},
      {true, false, true, true, true, true},  // no settings: nothing is ignored
  };
  for (const auto& c : casi) {
    Ambiente a;
    T_InfoSistema info;
    info.IgnoraValori = c.ignoraValori;
    info.IgnoraPercentuali = c.ignoraPercentuali;
    // Every other switch on: none of them concerns these conditions.
    info.IgnoraColonneFiltro = info.IgnoraRipetizioni = info.IgnoraSommaRitardiIC = true;
    if (c.conInfo) a.amb.Info = &info;
    a.valori[1] = {1, 2, 3};
    a.picchetto[1] = {50, 30, 20};
    auto& v = a.Elemento<T_CondValori>(8);
    auto& p = a.Elemento<T_Percentuali>(9);
    auto& ps = a.Elemento<T_PuntiSquadra>(10);
    for (T_CondValori* e : {&v, static_cast<T_CondValori*>(&p)}) {
      e->Partite[1] = true;
      Intervallo(e->ValoriAmmessi, 1000, 2000);  // refuses every column
    }
    ps.Punteggi().ImpostaStato(true, 9, kAccettato);  // refuses every column
    a.g.IsArchivio = c.archivio;
    a.g.Prepara();
    EXPECT_EQ(v.Utilizzato, c.valori);
    EXPECT_EQ(a.g.ListaCondizioni[8]->Utilizzato, c.valori);
    EXPECT_EQ(p.Utilizzato, c.percentuali);
    EXPECT_EQ(a.g.ListaCondizioni[9]->Utilizzato, c.percentuali);
    EXPECT_TRUE(ps.Utilizzato);  // team points have no switch
    EXPECT_EQ(a.g.NumeroCondizioniAttive(), 1 + c.valori + c.percentuali);
    // The switch leaves the sets as they were.
    EXPECT_TRUE(v.ValoriAmmessi.Usato);
    ps.Attivo = false;
    a.g.Prepara();
    EXPECT_EQ(a.g.VerificaCondizioni(Segni("1")), !c.valori && !c.percentuali);
  }
}

TEST(CondValori, AnInactiveElementKeepsItsIntervalsButJudgesNothing) {
  Ambiente a;
  a.valori[1] = {1, 2, 3};
  auto& v = a.Elemento<T_CondValori>(8);
  v.Partite[1] = true;
  Intervallo(v.ValoriAmmessi, 1, 1);
  v.Attivo = false;
  a.g.Prepara();
  EXPECT_FALSE(v.Utilizzato);
  EXPECT_FALSE(a.g.ListaCondizioni[8]->Utilizzato);
  EXPECT_TRUE(a.g.VerificaCondizioni(Segni("2")));
  EXPECT_EQ(v.ValoriAmmessi.NumeroDiIntervalli, 1);
}

TEST(CondizioniValori, DevelopmentKeepsWhatADirectFilterKeeps) {
  const T_Colonna f = P("1X 1X2 X2 1 12 X 1X2 2 1X . X2 1 0-0+A . .");
  const int lunghezza = 9;
  Ambiente a;
  for (std::size_t i = 1; i <= 20; ++i) {
    a.valori[i] = {static_cast<int>(i * 7 % 10), static_cast<int>(i * 3 % 10),
                   static_cast<int>(i * 5 % 10)};
    a.picchetto[i] = {50, 30, 20};
  }
  a.picchetto[5] = {45, 10, 45};

  const std::vector<std::size_t> sceltiValori = {1, 2, 3, 11, 15};
  const std::vector<std::size_t> sceltiPerc = {2, 5, 12};
  auto& v = a.Elemento<T_CondValori>(8);
  for (std::size_t i : sceltiValori) v.Partite[i] = true;
  Intervallo(v.ValoriAmmessi, 5, 12);
  Intervallo(v.ValoriAmmessi, 20, 22);
  auto& p = a.Elemento<T_Percentuali>(9);
  for (std::size_t i : sceltiPerc) p.Partite[i] = true;
  Intervallo(p.ValoriAmmessi, 3, 30);
  auto& ps = a.Elemento<T_PuntiSquadra>(10);
  ps.Squadre[1].Casa = true;
  ps.Squadre[3].FuoriCasa = true;
  ps.Squadre[11].Casa = ps.Squadre[11].FuoriCasa = true;
  ps.Squadre[13].Casa = true;
  for (int punti = 2; punti <= 5; ++punti) ps.Punteggi().ImpostaStato(true, punti, kAccettato);

  // The same rules, match by match.
  auto segno = [](const T_Colonna& c, std::size_t i) -> char {
    switch (c.Segni[i]) {
      case kSegno1:
        return '1';
      case kSegnoX:
        return 'X';
      case kSegno2:
        return '2';
      default:
        return ' ';
    }
  };
  auto accettata = [&](const T_Colonna& c) {
    double somma = 0;
    for (std::size_t i : sceltiValori) {
      const char s = segno(c, i);
      if (s == '1') somma += a.valori[i].Segno1;
      if (s == 'X') somma += a.valori[i].SegnoX;
      if (s == '2') somma += a.valori[i].Segno2;
    }
    double perc = 1;
    for (std::size_t i : sceltiPerc) {
      const char s = segno(c, i);
      const int quota = s == '1'   ? a.picchetto[i].Segno1
                        : s == 'X' ? a.picchetto[i].SegnoX
                        : s == '2' ? a.picchetto[i].Segno2
                                   : 100;
      perc *= quota / 100.0;
    }
    perc *= 100;
    int punti = 0;
    if (segno(c, 1) == '1') punti += 3;
    if (segno(c, 1) == 'X') punti += 1;
    if (segno(c, 3) == '2') punti += 3;
    if (segno(c, 3) == 'X') punti += 1;
    if (segno(c, 11) == 'X') punti += 2;
    if (segno(c, 11) == '1' || segno(c, 11) == '2') punti += 3;
    if (segno(c, 13) == '1') punti += 3;
    if (segno(c, 13) == 'X') punti += 1;
    const bool valoriOk = (somma >= 5 && somma <= 12) || (somma >= 20 && somma <= 22);
    const bool percOk = perc >= 3 - 1e-9 && perc <= 30 + 1e-9;
    return valoriOk && percOk && punti >= 2 && punti <= 5;
  };

  std::vector<T_Colonna> attese;
  const auto tutte = test::Elenco(f, lunghezza);
  for (const auto& c : tutte) {
    if (accettata(c)) attese.push_back(c);
  }
  a.g.Prepara();
  ASSERT_EQ(a.g.NumeroCondizioniAttive(), 3);
  std::vector<T_Colonna> sviluppate;
  std::atomic<bool> annulla{false};
  std::int64_t n = 0;
  EnumeraColonne(
      f, lunghezza,
      [&](const T_Colonna& c) {
        if (a.g.VerificaCondizioni(c)) sviluppate.push_back(c);
      },
      n, annulla, false);
  EXPECT_EQ(sviluppate, attese);
  // The conditions must have had something to do.
  EXPECT_GT(attese.size(), 10u);
  EXPECT_LT(attese.size() * 4, tutte.size());
}

TEST(CondValori, StatisticsCountIntervalIndices) {
  Ambiente a;
  a.valori[1] = {5, 15, 25};
  a.valori[2] = {100, 100, 100};
  auto& v = a.Elemento<T_CondValori>(8);
  v.Partite[1] = v.Partite[2] = true;
  Intervallo(v.ValoriAmmessi, 0, 10);
  Intervallo(v.ValoriAmmessi, 11, 20, 2, 1);
  a.g.Prepara();

  // Single columns: 5 (interval 0), 15 (interval 1, in recovery: accepted,
  // no link charged), 25 (no interval: index 2), nothing played (0).
  for (const char* c : {"1", "X", "2", ""}) {
    a.g.Contesto().ColonnaLavoro = Segni(c);
    v.EsameSingolo();
  }
  EXPECT_EQ(a.cnd.Link.Rec('A')->ErrTotCorrenti, 0);
  const auto& tutti = v.AnalisiStatisticaValori;
  const auto& cond = v.AnalisiStatisticaValoricond;
  EXPECT_EQ(tutti.ColonneEsaminate, 4);
  EXPECT_EQ(tutti.Frequenza(0), 2);
  EXPECT_EQ(tutti.Frequenza(1), 1);
  EXPECT_EQ(tutti.Frequenza(2), 1);
  EXPECT_EQ(cond.ColonneEsaminate, 3);
  EXPECT_EQ(cond.Frequenza(2), 0);

  // The archive, oldest first, through the forecast's mask: only slot 1
  // counts, so slot 2's 100 never comes in.
  T_ArchivioColonne archivio;
  archivio.CancellaLista();
  for (const char* c : {"1 1", "2 2", "X X", "2 1"}) {
    T_Concorso k;
    k.Colonna = Segni(c);
    k.Numero = static_cast<std::uint8_t>(archivio.NumeroDiConcorsi() + 1);
    archivio.Inserisci(k);
  }
  archivio.ImpostaMaschera(P("1X2 . . . . . . . . . . . . . ."));
  T_RicercaConcorso classe;
  const int anno = archivio.Concorso(0).Anno();
  classe.Anno = {anno, anno};
  classe.Numero = {1, 3};  // the fourth contest is outside the window
  TAmbienteColonneFisso ambCol;
  T_GestoreListaColonne lista(ambCol);
  lista.AggiungiColonna(Segni("1"));    // 5
  lista.AggiungiColonna(Segni("2 1"));  // 125
  a.amb.ArchivioConcorsi = &archivio;
  a.amb.Classe = &classe;
  a.amb.Colonne = &lista;

  v.AnalizzaArchivio();
  EXPECT_EQ(tutti.ColonneEsaminate, 3);
  EXPECT_EQ(tutti.Frequenza(0), 1);  // 5
  EXPECT_EQ(tutti.Frequenza(1), 1);  // 15
  EXPECT_EQ(tutti.Frequenza(2), 1);  // 25
  EXPECT_EQ(tutti.RitardoAttuale(0), 2);
  EXPECT_EQ(tutti.RitardoAttuale(1), 0);
  EXPECT_EQ(cond.ColonneEsaminate, 3);  // the archive leaves the accepted columns alone

  v.AnalizzaSistema();
  EXPECT_EQ(cond.ColonneEsaminate, 2);
  EXPECT_EQ(cond.Frequenza(0), 1);
  EXPECT_EQ(cond.Frequenza(2), 1);  // refused columns of the system count too

  // Team points take the points themselves.
  auto& ps = a.Elemento<T_PuntiSquadra>(10);
  ps.Squadre[1].Casa = true;
  ps.Squadre[2].FuoriCasa = true;
  ps.ResetColonneEsaminate();
  ps.AnalizzaArchivio();
  const auto& punti = ps.AnalisiStatisticaPuntiSquadra();
  EXPECT_EQ(punti.ColonneEsaminate, 3);
  EXPECT_EQ(punti.Frequenza(3), 1);  // "1": without the mask "1 1", "2 2" would make 3 twice
  EXPECT_EQ(punti.Frequenza(0), 1);
  EXPECT_EQ(punti.Frequenza(1), 1);
  ps.AnalizzaSistema();
  EXPECT_EQ(ps.AnalisiStatisticaPuntiSquadraCond().ColonneEsaminate, 2);
  EXPECT_EQ(ps.AnalisiStatisticaPuntiSquadraCond().Frequenza(3), 1);  // "1"
  EXPECT_EQ(ps.AnalisiStatisticaPuntiSquadraCond().Frequenza(0), 1);  // "2 1": neither team wins
}

TEST(CondizioniValori, UsageSearchesFindTheSetsWithoutLabels) {
  Ambiente a;
  auto& v = a.Elemento<T_CondValori>(8);
  Intervallo(v.ValoriAmmessi, 0, 10, 2, 2);
  Intervallo(v.ValoriAmmessi, 11, 20, 2, 3);
  Intervallo(v.ValoriAmmessi, 21, 30, 1);
  v.ValoriAmmessi.LinkCode = 'C';
  v.ValoriAmmessi.TraCode = 4;  // not used by interval sets
  auto& p = a.Elemento<T_Percentuali>(9);
  Intervallo(p.ValoriAmmessi, 0, 10, 2, 3);  // level 3 already counted
  Intervallo(p.ValoriAmmessi, 11, 20, 2, 1);
  p.ValoriAmmessi.LinkCode = 'C';
  auto& ps = a.Elemento<T_PuntiSquadra>(10);
  for (int punti = 2; punti <= 7; ++punti) ps.Punteggi().ImpostaStato(true, punti, kAccettato);
  ps.Punteggi().ImpostaStato(true, 9, kRecupero, 4);
  ps.Punteggi().Pt.LinkCode = 'D';
  ps.Punteggi().Pt.TraCode = 4;

  TEsameTraLink e;
  e.Cerca(a.g, true, 'C', 0);
  ASSERT_EQ(e.DestList.size(), 2u);
  EXPECT_EQ(e.DestList[0].ObjPtr, &v);
  EXPECT_EQ(e.DestList[0].Nome, "");
  EXPECT_EQ(e.DestList[1].ObjPtr, &p);
  EXPECT_EQ(e.DestList[1].Nome, "");
  EXPECT_EQ(e.Max, 2 + 3 + 1);

  e.Cerca(a.g, true, 'D', 0);
  ASSERT_EQ(e.DestList.size(), 1u);
  EXPECT_EQ(e.DestList[0].ObjPtr, &ps);
  EXPECT_EQ(e.DestList[0].Nome, "");
  EXPECT_EQ(e.Max, 4);

  // TRA groups: only the score set, from its lowest to its highest value.
  e.Cerca(a.g, false, 'A', 4);
  ASSERT_EQ(e.DestList.size(), 1u);
  EXPECT_EQ(e.DestList[0].ObjPtr, &ps);
  EXPECT_EQ(e.Min, 2);
  EXPECT_EQ(e.Max, 9);
}

TEST(CondizioniValori, RecordsRoundTripByteForByte) {
  TCartellaTemporanea dir;
  Ambiente a;
  auto& ps = a.Elemento<T_PuntiSquadra>(10);
  ps.Squadre[1].Casa = true;
  ps.Squadre[3].FuoriCasa = true;
  ps.Squadre[30].Casa = ps.Squadre[30].FuoriCasa = true;
  ps.Punteggi().ImpostaStato(true, 5, kAccettato);
  ps.Punteggi().ImpostaStato(true, 36, kRecupero, 7);
  ps.Punteggi().Pt.LinkCode = 'K';
  ps.Punteggi().Pt.TraCode = 12;
  ps.Punteggi().Campo = {3, 9};
  a.Elemento<T_PuntiSquadra>(10).Attivo = false;
  auto& v = a.Elemento<T_CondValori>(8);
  Intervallo(v.ValoriAmmessi, 12.5, 14, 1);
  Intervallo(v.ValoriAmmessi, -7.25, 0.001, 2, 200);
  v.ValoriAmmessi.LinkCode = 'Q';
  v.Partite[2] = v.Partite[30] = true;
  auto& p = a.Elemento<T_Percentuali>(9);
  Intervallo(p.ValoriAmmessi, 0.5, 33.3333, 1);
  p.Partite[16] = true;
  p.Attivo = false;

  ASSERT_TRUE(Salva(ps, dir / "ps"));
  ASSERT_TRUE(Salva(v, dir / "va"));
  const std::string rps = LeggiFile(dir / "ps");
  const std::string rva = LeggiFile(dir / "va");
  // Head, "Punti" (4 x 36 + 28 bytes), 60 bytes of teams.
  ASSERT_EQ(rps.size(), 2u + 172 + 60);
  EXPECT_EQ(rps[0], 42);
  EXPECT_EQ(rps[1], 1);
  EXPECT_EQ(rps[3], 'K');                 // the points part's link
  EXPECT_EQ(rps[4], 12);                  // its TRA group, low byte first
  EXPECT_EQ(rps[6 + 2 * 5], kAccettato);  // value 5
  EXPECT_EQ(rps[6 + 2 * 36], kRecupero);  // value 36 and its level
  EXPECT_EQ(rps[7 + 2 * 36], 7);
  EXPECT_EQ(rps[2 + 168], 3);  // Campo, after both parts
  const std::size_t squadre = 2 + 172;
  EXPECT_EQ(rps[squadre + 0], 1);  // slot 1 at home
  EXPECT_EQ(rps[squadre + 1], 0);
  EXPECT_EQ(rps[squadre + 4], 0);  // slot 3 away
  EXPECT_EQ(rps[squadre + 5], 1);
  EXPECT_EQ(rps.substr(squadre + 58), std::string("\1\1", 2));  // slot 30, both
  // Head, 691 bytes of intervals, 30 bytes of matches.
  ASSERT_EQ(rva.size(), 2u + 691 + 30);
  EXPECT_EQ(rva[0], 36);
  EXPECT_EQ(static_cast<std::uint8_t>(rva[2]), 129 + 3);               // 12.5 = 1.5625 x 2^3
  EXPECT_EQ(static_cast<std::uint8_t>(rva[2 + 16]), 129 + 2);          // -7.25 = -1.8125 x 2^2
  EXPECT_EQ(static_cast<std::uint8_t>(rva[2 + 16 + 5]) & 0x80, 0x80);  // its sign
  EXPECT_EQ(rva[2 + 16 + 14], static_cast<char>(200));                 // its level
  EXPECT_EQ(rva[2 + 688], 2);                                          // two intervals
  EXPECT_EQ(rva[2 + 690], 'Q');
  EXPECT_EQ(rva.substr(693), std::string(1, '\0') + std::string(1, '\1') + std::string(27, '\0') +
                                 std::string(1, '\1'));

  // Each group, saved, loaded into a fresh system and saved again.
  Ambiente b;
  for (int gruppo : {8, 9, 10}) {
    const auto nome = dir / std::to_string(gruppo);
    ASSERT_TRUE(Salva(*a.g.ListaCondizioni[static_cast<std::size_t>(gruppo)], nome));
    auto& letto = *b.g.ListaCondizioni[static_cast<std::size_t>(gruppo)];
    ASSERT_TRUE(Carica(letto, nome)) << gruppo;
    ASSERT_TRUE(Salva(letto, dir / (std::to_string(gruppo) + ".bis")));
    EXPECT_EQ(LeggiFile(dir / (std::to_string(gruppo) + ".bis")), LeggiFile(nome)) << gruppo;
  }
  EXPECT_EQ(std::filesystem::file_size(dir / "10"), 2u + 2 * 234 + 1);
  auto& ps2 = dynamic_cast<T_PuntiSquadra&>(*b.Cond<T_GestoreListaPS>(10).Lista.CercaCondizione(1));
  for (std::size_t i = 1; i <= 30; ++i) {
    EXPECT_EQ(ps2.Squadre[i].Casa, ps.Squadre[i].Casa) << i;
    EXPECT_EQ(ps2.Squadre[i].FuoriCasa, ps.Squadre[i].FuoriCasa) << i;
  }
  EXPECT_EQ(ps2.Punteggi().Pt, ps.Punteggi().Pt);
  EXPECT_EQ(ps2.Punteggi().Campo, (T_Campo{3, 9}));
  EXPECT_FALSE(b.Cond<T_GestoreListaPS>(10).Lista.CercaCondizione(2)->Attivo);
  auto& v2 = dynamic_cast<T_CondValori&>(*b.Cond<T_GestoreListaVA>(8).Lista.CercaCondizione(1));
  EXPECT_EQ(v2.Partite, v.Partite);
  EXPECT_EQ(v2.ValoriAmmessi.NumeroDiIntervalli, 2);
  EXPECT_EQ(v2.ValoriAmmessi.Dati[1].Min, -7.25);
  EXPECT_EQ(v2.ValoriAmmessi.Dati[1].Livello, 200);
  EXPECT_NEAR(v2.ValoriAmmessi.Dati[1].Max, 0.001, 1e-12);
  auto& p2 = *b.Cond<T_GestoreListaPE>(9).Lista.CercaCondizione(1);
  EXPECT_EQ(p2.Codice, 37);
  EXPECT_FALSE(p2.Attivo);
  EXPECT_TRUE(dynamic_cast<T_Percentuali&>(p2).Partite[16]);

  // Copia gives the same records.
  Ambiente c;
  for (int gruppo : {8, 9, 10}) {
    auto& copia = *c.g.ListaCondizioni[static_cast<std::size_t>(gruppo)];
    copia.Copia(*a.g.ListaCondizioni[static_cast<std::size_t>(gruppo)]);
    const auto nome = dir / (std::to_string(gruppo) + ".copia");
    ASSERT_TRUE(Salva(copia, nome));
    EXPECT_EQ(LeggiFile(nome), LeggiFile(dir / std::to_string(gruppo))) << gruppo;
  }
  T_Percentuali sola(c.g);
  sola.Copia(p);
  EXPECT_EQ(sola.ValoriAmmessi.Dati[0].Max, 33.3333);
  EXPECT_EQ(sola.Partite, p.Partite);
  EXPECT_FALSE(sola.Attivo);
}

TEST(CondizioniValori, ATruncatedRecordAnswersFalse) {
  TCartellaTemporanea dir;
  Ambiente a;
  auto& ps = a.Elemento<T_PuntiSquadra>(10);
  ps.Squadre[30].FuoriCasa = true;
  auto& v = a.Elemento<T_CondValori>(8);
  Intervallo(v.ValoriAmmessi, 1, 2);
  v.Partite[30] = true;
  ASSERT_TRUE(Salva(ps, dir / "ps"));
  ASSERT_TRUE(Salva(v, dir / "va"));
  ASSERT_TRUE(Salva(*a.g.ListaCondizioni[8], dir / "gruppo"));
  const struct {
    const char* file;
    std::size_t taglio;  // bytes cut from the end
    int codice;
  } casi[] = {
      {"ps", 1, 42},     // inside the teams
      {"ps", 61, 42},    // inside "Punti"
      {"va", 1, 36},     // inside the matches
      {"va", 31, 36},    // inside the intervals
      {"va", 31, 37},    // the same record read as percentages
      {"gruppo", 1, 8},  // the end byte of the group
      {"gruppo", 2, 8},  // inside its element
  };
  for (const auto& c : casi) {
    std::string dati = LeggiFile(dir / c.file);
    dati.resize(dati.size() - c.taglio);
    if (c.codice == 37) dati[0] = 37;
    const auto nome = dir / (std::string(c.file) + ".corto");
    ScriviFile(nome, dati);
    Ambiente b;
    auto letto = b.g.Codice2PtrAllocato(static_cast<std::uint8_t>(c.codice));
    EXPECT_FALSE(Carica(*letto, nome)) << c.file << " " << c.taglio;
  }
  // The whole record reads back.
  Ambiente b;
  T_PuntiSquadra intero(b.g);
  ASSERT_TRUE(Carica(intero, dir / "ps"));
  EXPECT_TRUE(intero.Squadre[30].FuoriCasa);
}
