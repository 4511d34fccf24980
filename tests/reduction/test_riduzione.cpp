// The reduction engines: the draws, the ranking, the greedy construction and
// the optimisation of the generic engine on hand-made covering problems, the
// "Sette" coverage test of the game engine, and whole reductions of small
// forecasts checked settina by settina against every column they must cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "model/Colonna.h"
#include "reduction/RidEngine.h"
#include "reduction/RidEngineCalvendo.h"
#include "tests/Aiuti.h"

using namespace calvendo;
using calvendo::test::P;

namespace {

// ---------------------------------------------------------------------------
// A generic engine over a covering problem given as a table: each column has
// its flags and, when it is a candidate, the targets it covers.
struct TColonnaProva {
  std::uint8_t tipo;
  std::vector<std::int32_t> coperte;
};

class TEngineProva : public TRidEngineGenerico {
 public:
  explicit TEngineProva(const std::vector<TColonnaProva>& tabella) : TRidEngineGenerico(1) {
    for (const TColonnaProva& c : tabella) {
      Colonne.push_back({});
      TipoColonne.push_back(c.tipo);
      tabella_.push_back(c.coperte);
      if ((c.tipo & kTipoDaCoprire) != 0) ++ColonneDaCoprire;
    }
    ColonneCoperte.assign(tabella.size(), {});
    CopertureRicevute.assign(tabella.size(), 0);
    ColonneScoperte = ColonneDaCoprire;
  }
  void CercaColonneCoperte(std::int32_t ind) override {
    ++ricerche;
    ColonneCoperte[static_cast<std::size_t>(ind)] = tabella_[static_cast<std::size_t>(ind)];
  }
  std::vector<std::int32_t> Indici(const TRiduttore& r) const {
    std::vector<std::int32_t> v;
    for (const TPosRiduttore& p : r) v.push_back(p.Ind);
    return v;
  }
  // ColonneScoperte matches the counts and flag 4 marks exactly the reducer.
  void VerificaInvarianti() const {
    std::int32_t scoperte = 0;
    std::set<std::int32_t> nelRidotto;
    for (const TPosRiduttore& p : RiduttoreCorrente) nelRidotto.insert(p.Ind);
    EXPECT_EQ(nelRidotto.size(), RiduttoreCorrente.size());
    for (std::size_t i = 0; i < Colonne.size(); ++i) {
      const auto ind = static_cast<std::int32_t>(i);
      if (ContieneTipo(ind, kTipoDaCoprire) && CopertureRicevute[i] == 0) ++scoperte;
      EXPECT_EQ(ContieneTipo(ind, kTipoNelRidotto), nelRidotto.count(ind) == 1) << i;
      std::int32_t attese = 0;
      for (std::int32_t r : nelRidotto) {
        const auto& l = tabella_[static_cast<std::size_t>(r)];
        attese += static_cast<std::int32_t>(std::count(l.begin(), l.end(), ind));
      }
      EXPECT_EQ(CopertureRicevute[i], attese) << i;
    }
    EXPECT_EQ(ColonneScoperte, scoperte);
  }
  int ricerche = 0;

 private:
  std::vector<std::vector<std::int32_t>> tabella_;
};

constexpr std::uint8_t C = kTipoCandidata;
constexpr std::uint8_t T = kTipoDaCoprire;

// Candidates 0-3, targets 4-9:
//   A = {4,5,6,7}, B = {4,5,6}, C = {7,8,9}, D = {8,9}.
std::vector<TColonnaProva> ProblemaABCD() {
  return {{C, {4, 5, 6, 7}}, {C, {4, 5, 6}}, {C, {7, 8, 9}}, {C, {8, 9}}, {T, {}},
          {T, {}},           {T, {}},        {T, {}},        {T, {}},     {T, {}}};
}

// A progress interface that asks to stop after a given number of message
// rounds.
class TProgressoAnnulla : public IProgresso {
 public:
  explicit TProgressoAnnulla(int dopo) : dopo_(dopo) {}
  void ElaboraMessaggi() override { ++giri; }
  bool Annullato() const override { return giri >= dopo_; }
  int giri = 0;

 private:
  int dopo_;
};

// ---------------------------------------------------------------------------
// Draws

TEST(RidCasuale, GeneratoreCongruenzialeDaSemeUno) {
  // Reference: seed' = seed x 134775813 + 1 (mod 2^32), draw = high word of
  // seed' x n, computed here step by step with 64-bit arithmetic.
  ImpostaSemeRiduzione(1);
  std::uint64_t seme = 1;
  const std::int32_t limiti[] = {10, 0, 1, 7, 100, 1000000, 3, 2147483647, 5};
  for (std::int32_t n : limiti) {
    seme = (seme * 134775813ull + 1ull) & 0xFFFFFFFFull;
    const auto atteso = static_cast<std::int32_t>((seme * static_cast<std::uint64_t>(n)) >> 32);
    const std::int32_t d = EstraiRiduzione(n);
    EXPECT_EQ(d, atteso) << n;
    EXPECT_EQ(SemeRiduzione(), static_cast<std::uint32_t>(seme)) << n;
    if (n > 0) {
      EXPECT_GE(d, 0);
      EXPECT_LT(d, n);
    } else {
      EXPECT_EQ(d, 0);
    }
  }
  // The first step from seed 1 by hand.
  ImpostaSemeRiduzione(1);
  EstraiRiduzione(0);
  EXPECT_EQ(SemeRiduzione(), 134775814u);
}

// ---------------------------------------------------------------------------
// Ranking

TEST(RidClassifica, OrdineDecrescenteConPrimoInseritoAParita) {
  // Candidates 0-5 cover 1, 3, 2, 3, 0, 1 of the targets 6-8.
  TEngineProva e({{C, {6}},
                  {C, {6, 7, 8}},
                  {C, {6, 7}},
                  {C, {6, 7, 8}},
                  {C, {}},
                  {C, {8}},
                  {T, {}},
                  {T, {}},
                  {T, {}}});
  for (std::int32_t i = 0; i < 6; ++i) e.CercaColonneCoperte(i);
  struct TCaso {
    std::int32_t capacita;
    std::vector<std::int32_t> indici;
    std::vector<std::int32_t> conteggi;
  };
  const TCaso casi[] = {
      {10, {1, 3, 2, 0, 5, 4}, {3, 3, 2, 1, 1, 0}},
      {3, {1, 3, 2}, {3, 3, 2}},
      {1, {1}, {3}},  // the lower index wins a ranking of one
      {0, {}, {}},
  };
  for (const TCaso& c : casi) {
    e.ClassificaCoperture = std::make_unique<TClassificaCoperture>(c.capacita, e);
    e.CreaClassificaCoperture(3);
    const TClassificaCoperture& cl = *e.ClassificaCoperture;
    ASSERT_EQ(cl.Lunghezza, static_cast<std::int32_t>(c.indici.size())) << c.capacita;
    for (std::size_t k = 0; k < c.indici.size(); ++k) {
      EXPECT_EQ(cl.Classifica[k].Ind, c.indici[k]) << c.capacita << " " << k;
      EXPECT_EQ(cl.Classifica[k].NumColonneCoperte, c.conteggi[k]) << c.capacita << " " << k;
    }
  }
}

TEST(RidClassifica, ContaSoloLeScoperteEEscludeRidottoECoperteOltreIlMassimo) {
  // Column 0 is candidate and target, 1-2 candidates, 3-5 targets.
  TEngineProva e({{C | T, {0, 3}}, {C, {0, 3, 4}}, {C, {4, 5}}, {T, {}}, {T, {}}, {T, {}}});
  for (std::int32_t i = 0; i < 3; ++i) e.CercaColonneCoperte(i);
  e.RiduttoreCorrente.push_back({});
  e.AggiungiAlridotto(2, 0);  // covers 4 and 5
  e.ClassificaCoperture = std::make_unique<TClassificaCoperture>(10, e);
  e.CreaClassificaCoperture(3);
  {
    const TClassificaCoperture& cl = *e.ClassificaCoperture;
    ASSERT_EQ(cl.Lunghezza, 2);
    EXPECT_EQ(cl.Classifica[0].Ind, 0);  // 0 and 3 still uncovered: 2
    EXPECT_EQ(cl.Classifica[0].NumColonneCoperte, 2);
    EXPECT_EQ(cl.Classifica[1].Ind, 1);  // 0 and 3, 4 is covered already: 2
    EXPECT_EQ(cl.Classifica[1].NumColonneCoperte, 2);
  }
  // Column 0 covered once: with MaxCop 0 it no longer enters the ranking.
  e.RiduttoreCorrente.push_back({});
  e.AggiungiAlridotto(1, 1);
  e.CreaClassificaCoperture(0);
  EXPECT_EQ(e.ClassificaCoperture->Lunghezza, 0);
  e.CreaClassificaCoperture(1);
  ASSERT_EQ(e.ClassificaCoperture->Lunghezza, 1);
  EXPECT_EQ(e.ClassificaCoperture->Classifica[0].NumColonneCoperte, 0);
  e.VerificaInvarianti();
}

// ---------------------------------------------------------------------------
// Reducer bookkeeping

TEST(RidRiduttore, AggiungiEliminaTengonoIContatori) {
  TEngineProva e(ProblemaABCD());
  for (std::int32_t i = 0; i < 4; ++i) e.CercaColonneCoperte(i);
  e.RiduttoreCorrente.resize(3);
  e.AggiungiAlridotto(0, 0);
  EXPECT_EQ(e.ColonneScoperte, 2);
  e.AggiungiAlridotto(2, 1);
  EXPECT_EQ(e.ColonneScoperte, 0);
  e.AggiungiAlridotto(3, 2);
  e.VerificaInvarianti();
  e.EliminaDalridotto(2);
  e.RiduttoreCorrente.erase(e.RiduttoreCorrente.begin() + 1);
  EXPECT_EQ(e.ColonneScoperte, 0);  // 7 stays with A, 8 and 9 with D
  e.VerificaInvarianti();
  e.EliminaDalridotto(0);
  e.RiduttoreCorrente.erase(e.RiduttoreCorrente.begin());
  EXPECT_EQ(e.ColonneScoperte, 4);  // 4, 5, 6, 7
  e.VerificaInvarianti();
}

TEST(RidRiduttore, RiordinoPerApportoStabile) {
  // Reducer in order B, D, A, C: contributions B 0 (4,5,6 also in A),
  // D 0 (8,9 also in C), A 0 (7 also in C), C 0. Then E adds target 10 alone.
  std::vector<TColonnaProva> t = ProblemaABCD();
  t.push_back({C, {10}});
  t.push_back({T, {}});
  TEngineProva e(t);
  for (std::int32_t i : {0, 1, 2, 3, 10}) e.CercaColonneCoperte(i);
  const std::int32_t ordine[] = {10, 1, 3, 0, 2};
  for (std::int32_t c : ordine) {
    e.RiduttoreCorrente.push_back({});
    e.AggiungiAlridotto(c, static_cast<std::int32_t>(e.RiduttoreCorrente.size()) - 1);
  }
  e.RiordinaRiduttorePerApporto();
  EXPECT_EQ(e.Indici(e.RiduttoreCorrente), (std::vector<std::int32_t>{1, 3, 0, 2, 10}));
  EXPECT_EQ(e.RiduttoreCorrente.back().Apporto, 1);
  // Without D, C alone covers 8 and 9 (and 7 shared with A): apporto 2.
  e.EliminaDalridotto(3);
  e.RiduttoreCorrente.erase(e.RiduttoreCorrente.begin() + 1);
  e.RiordinaRiduttorePerApporto();
  EXPECT_EQ(e.Indici(e.RiduttoreCorrente), (std::vector<std::int32_t>{1, 0, 10, 2}));
  std::vector<std::int32_t> apporti;
  for (const auto& p : e.RiduttoreCorrente) apporti.push_back(p.Apporto);
  EXPECT_EQ(apporti, (std::vector<std::int32_t>{0, 0, 1, 2}));
}

TEST(RidRiduttore, SalvaSoloSeVuotaOPiuCorta) {
  TEngineProva e(ProblemaABCD());
  TRiduttore dest;
  e.RiduttoreCorrente = {{1, 0}, {2, 0}};
  e.SalvaRiduttore(dest);
  EXPECT_EQ(e.Indici(dest), (std::vector<std::int32_t>{1, 2}));
  e.RiduttoreCorrente = {{0, 0}, {3, 0}};  // same size: kept
  e.SalvaRiduttore(dest);
  EXPECT_EQ(e.Indici(dest), (std::vector<std::int32_t>{1, 2}));
  e.RiduttoreCorrente = {{3, 0}};
  e.SalvaRiduttore(dest);
  EXPECT_EQ(e.Indici(dest), (std::vector<std::int32_t>{3}));
}

// ---------------------------------------------------------------------------
// Construction and optimisation

TEST(RidGenerico, CostruzioneUsaIConteggiDellaClassifica) {
  // Base parameters: ranking of 200, minimum 1. The pass adds A, then B on
  // its ranked count (3) although A already covers its targets, then C.
  TEngineProva e(ProblemaABCD());
  ASSERT_TRUE(e.CercaCoperture());
  ASSERT_TRUE(e.RiduciAMassimaCoperura(0));
  EXPECT_EQ(e.Indici(e.MigliorRiduttore), (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(e.ColonneScoperte, 0);
  EXPECT_EQ(e.FaseCorrente, kFaseFinita);
  e.VerificaInvarianti();
}

TEST(RidGenerico, NessunPassoQuandoBastanoLeScoperte) {
  TEngineProva e(ProblemaABCD());
  e.ColonneDaLasciareScoperte = 6;
  ASSERT_TRUE(e.CercaCoperture());
  ASSERT_TRUE(e.RiduciAMassimaCoperura(5));
  EXPECT_TRUE(e.MigliorRiduttore.empty());
  EXPECT_TRUE(e.RiduttoreCorrente.empty());
}

TEST(RidGenerico, ObiettiviImpossibiliNonBloccano) {
  // Target 3 is covered by nobody: every candidate ends in the reducer and
  // the search stops.
  TEngineProva e({{C, {2}}, {C, {}}, {T, {}}, {T, {}}});
  ASSERT_TRUE(e.CercaCoperture());
  ASSERT_TRUE(e.RiduciAMassimaCoperura(3));
  EXPECT_EQ(e.ColonneScoperte, 1);
  e.VerificaInvarianti();
}

// A random covering problem: targets 0..nt-1 after the candidates, each
// candidate covering a random subset, every target covered by someone.
std::vector<TColonnaProva> ProblemaCasuale(std::uint32_t seme, int nc, int nt) {
  std::mt19937 rng(seme);
  std::vector<TColonnaProva> t(static_cast<std::size_t>(nc + nt));
  for (int i = 0; i < nc; ++i) t[static_cast<std::size_t>(i)].tipo = C;
  for (int j = 0; j < nt; ++j) {
    t[static_cast<std::size_t>(nc + j)].tipo = T;
    int quante = 0;
    for (int i = 0; i < nc; ++i) {
      if (rng() % 5 == 0) {
        t[static_cast<std::size_t>(i)].coperte.push_back(nc + j);
        ++quante;
      }
    }
    if (quante == 0) t[rng() % static_cast<unsigned>(nc)].coperte.push_back(nc + j);
  }
  return t;
}

TEST(RidGenerico, OttimizzazioneNonPeggioraEMantieneLaCopertura) {
  for (std::uint32_t seme = 1; seme <= 6; ++seme) {
    const auto problema = ProblemaCasuale(seme, 40, 120);
    TEngineProva iniziale(problema);
    ASSERT_TRUE(iniziale.CercaCoperture());
    ASSERT_TRUE(iniziale.RiduciAMassimaCoperura(0));
    TEngineProva ottimizzato(problema);
    ASSERT_TRUE(ottimizzato.CercaCoperture());
    ASSERT_TRUE(ottimizzato.RiduciAMassimaCoperura(30));
    EXPECT_LE(ottimizzato.MigliorRiduttore.size(), iniziale.MigliorRiduttore.size()) << seme;
    ottimizzato.VerificaInvarianti();
    // The best reducer covers every target (checked on the table itself).
    std::set<std::int32_t> coperte;
    for (const TPosRiduttore& p : ottimizzato.MigliorRiduttore) {
      for (std::int32_t t : problema[static_cast<std::size_t>(p.Ind)].coperte) coperte.insert(t);
    }
    EXPECT_EQ(coperte.size(), 120u) << seme;
  }
}

TEST(RidGenerico, StessoRisultatoDueVolteEInMemoriaScarsa) {
  const auto problema = ProblemaCasuale(11, 50, 200);
  TEngineProva a(problema);
  ASSERT_TRUE(a.CercaCoperture());
  ASSERT_TRUE(a.RiduciAMassimaCoperura(40));
  // Another reduction in between moves the shared seed.
  TEngineProva altro(ProblemaCasuale(12, 30, 90));
  ASSERT_TRUE(altro.CercaCoperture());
  ASSERT_TRUE(altro.RiduciAMassimaCoperura(7));
  TEngineProva b(problema);
  ASSERT_TRUE(b.CercaCoperture());
  ASSERT_TRUE(b.RiduciAMassimaCoperura(40));
  EXPECT_EQ(a.Indici(a.MigliorRiduttore), b.Indici(b.MigliorRiduttore));
  // On the fly from the start: every list is recomputed at each use.
  TEngineProva c(problema);
  c.OnTheFly = true;
  ASSERT_TRUE(c.CercaCoperture());
  EXPECT_EQ(c.ricerche, 0);
  ASSERT_TRUE(c.RiduciAMassimaCoperura(40));
  EXPECT_GT(c.ricerche, 50);
  EXPECT_EQ(a.Indici(a.MigliorRiduttore), c.Indici(c.MigliorRiduttore));
  for (const auto& l : c.ColonneCoperte) EXPECT_TRUE(l.empty());
}

TEST(RidGenerico, CopiaConClonaRiduceComeLOriginale) {
  const auto problema = ProblemaCasuale(9, 60, 150);
  TEngineProva a(problema);
  ASSERT_TRUE(a.CercaCoperture());
  TEngineProva b({});
  b.Clona(a);
  EXPECT_EQ(b.ricerche, 0);
  ASSERT_TRUE(a.RiduciAMassimaCoperura(20));
  ASSERT_TRUE(b.RiduciAMassimaCoperura(20));
  EXPECT_EQ(b.ricerche, 0);  // the copied lists are used, none recomputed
  EXPECT_EQ(a.Indici(a.MigliorRiduttore), b.Indici(b.MigliorRiduttore));
  EXPECT_EQ(a.Alloca()->PtDaRidurre, 1);
}

// ---------------------------------------------------------------------------
// Cancellation and memory fallback

TEST(RidGenerico, AnnullamentoDellaRicercaEDellaRiduzione) {
  const auto problema = ProblemaCasuale(3, 400, 300);
  {
    TEngineProva e(problema);
    TProgressoAnnulla p(2);
    e.Form = &p;
    EXPECT_FALSE(e.CercaCoperture());
    EXPECT_EQ(p.giri, 2);
  }
  {
    // Coverage search finished, stopped during the first construction pass.
    TEngineProva e(problema);
    ASSERT_TRUE(e.CercaCoperture());
    TProgressoAnnulla p(1);
    e.Form = &p;
    EXPECT_FALSE(e.RiduciAMassimaCoperura(10));
    EXPECT_TRUE(e.Annullata());
    EXPECT_EQ(e.CurrTentativoOttimizzazione, 0);
    // Left in the middle of the first pass: nothing was saved as best.
    EXPECT_TRUE(e.MigliorRiduttore.empty());
    EXPECT_FALSE(e.RiduttoreCorrente.empty());
  }
  {
    // Never stopped: the same interface lets it end.
    TEngineProva e(problema);
    TProgressoAnnulla p(1 << 30);
    e.Form = &p;
    ASSERT_TRUE(e.CercaCoperture());
    EXPECT_TRUE(e.RiduciAMassimaCoperura(3));
    EXPECT_GT(p.giri, 0);
  }
}

class TEngineMemoriaScarsa : public TEngineProva {
 public:
  TEngineMemoriaScarsa(const std::vector<TColonnaProva>& t, bool risposta)
      : TEngineProva(t), risposta_(risposta) {}
  int domande = 0;

 protected:
  int CaricoMemoria() override { return ricerche > 150 ? 95 : 40; }
  bool Conferma(std::string_view domanda) override {
    ++domande;
    EXPECT_EQ(domanda, kDomandaMemoria);
    return risposta_;
  }

 private:
  bool risposta_;
};

TEST(RidGenerico, MemoriaScarsaPassaAlCalcoloAlVolo) {
  const auto problema = ProblemaCasuale(5, 300, 200);
  TEngineProva normale(problema);
  ASSERT_TRUE(normale.CercaCoperture());
  ASSERT_TRUE(normale.RiduciAMassimaCoperura(25));

  TEngineMemoriaScarsa scarsa(problema, true);
  ASSERT_TRUE(scarsa.CercaCoperture());
  EXPECT_EQ(scarsa.domande, 1);
  EXPECT_TRUE(scarsa.OnTheFly);
  for (const auto& l : scarsa.ColonneCoperte) EXPECT_TRUE(l.empty());
  EXPECT_EQ(scarsa.NumColConCoperturaImpostata, 500);
  ASSERT_TRUE(scarsa.RiduciAMassimaCoperura(25));
  EXPECT_EQ(normale.Indici(normale.MigliorRiduttore), scarsa.Indici(scarsa.MigliorRiduttore));

  TEngineMemoriaScarsa rifiutata(problema, false);
  EXPECT_FALSE(rifiutata.CercaCoperture());
  EXPECT_EQ(rifiutata.domande, 1);
}

// The program asks its question through Domanda; without it the answer is Yes.
class TEngineSoloMemoria : public TEngineProva {
 public:
  using TEngineProva::TEngineProva;

 protected:
  int CaricoMemoria() override { return ricerche > 150 ? 95 : 40; }
};

TEST(RidGenerico, LaDomandaSullaMemoriaPassaAlChiamante) {
  const auto problema = ProblemaCasuale(5, 300, 200);
  for (const bool risposta : {true, false}) {
    TEngineSoloMemoria e(problema);
    std::vector<std::string> domande;
    e.Domanda = [&](std::string_view d) {
      domande.emplace_back(d);
      return risposta;
    };
    EXPECT_EQ(e.CercaCoperture(), risposta);
    ASSERT_EQ(domande.size(), 1u);
    EXPECT_EQ(domande.front(), kDomandaMemoria);
  }
  TEngineSoloMemoria senza(problema);
  EXPECT_TRUE(senza.CercaCoperture());
  EXPECT_TRUE(senza.OnTheFly);
}

// ---------------------------------------------------------------------------
// The game engine

TEST(RidCalvendo, CopreSeContieneUnaSettinaDelBersaglio) {
  struct TCaso {
    const char* candidata;
    const char* bersaglio;
    bool copre;
  };
  const TCaso casi[] = {
      {"1 1 1 . . . 1 1 1 . . . 0-0 . .", "1 1 1 1 . . 1 1 1 . . . 0-0 . .", true},
      {"1 1 1 . . . 1 1 1 . . . 0-0 . .", "1 1 1 . . . 1 1 1 . . . 1-1 . .", false},
      {"1 1 1 . . . 1 1 1 . . . 0-0 . .", "1 1 X . . . 1 1 1 . . . 0-0 . .", false},
      {"1 1 1 . . . 1 1 1 . . . 0-0 . .", "1 1 1 . . . 1 1 . 1 . . 0-0 . .", false},
      // 3 right marks in sections 1 and 2, none in section 3.
      {"1 1 1 . . . 1 1 1 . . . . . .", "1 1 1 . . . 1 1 1 . . . 0-0 . .", false},
      {"1 1 1 . . . 1 1 1 . . . 0-0 . .", "1 1 1 . . . 1 1 1 . . . . 0-0 .", false},
      // One wrong mark of four still leaves a settina.
      {"1 1 1 X . . 2 2 2 2 . . A 0-0 .", "1 1 1 1 . . 2 2 2 . . . 1-1 0-0 .", true},
      {"1 1 1 X . . 2 2 2 2 . . A 0-0 .", "1 1 X 1 . . 2 2 2 . . . 1-1 0-0 .", false},
      {"X 2 1 X 2 1 X 2 1 X 2 1 A A A", "X 2 1 1 1 1 X 2 X X 2 X 0-0 1-1 A", true},
      {"X 2 1 X 2 1 X 2 1 X 2 1 A A A", "X 1 2 1 1 1 X 2 X X 2 X 0-0 1-1 A", false},
  };
  for (const TCaso& c : casi) {
    EXPECT_EQ(TRidEngineCalvendo::CopreColonna(P(c.candidata), P(c.bersaglio)), c.copre)
        << c.candidata << " / " << c.bersaglio;
  }
}

TEST(RidCalvendo, ParametriEScoperteAmmesse) {
  EXPECT_EQ(TRidEngineCalvendo::DaLasciareScoperte(100, 1234), 0);
  EXPECT_EQ(TRidEngineCalvendo::DaLasciareScoperte(90, 1234), 123);
  EXPECT_EQ(TRidEngineCalvendo::DaLasciareScoperte(30, 10), 7);
  // The size of the random removal: a draw in [0, b) from the table.
  struct TCaso {
    std::int32_t n;
    std::int32_t b;
  };
  const TCaso casi[] = {{0, 0},      {1, 0},      {199, 99},  {200, 66},  {399, 133},
                        {400, 100},  {599, 149},  {600, 120}, {799, 159}, {800, 114},
                        {1399, 199}, {1400, 140}, {5000, 500}};
  for (const TCaso& c : casi) {
    TRidEngineCalvendo e(1);
    e.RiduttoreCorrente.resize(static_cast<std::size_t>(c.n));
    ImpostaSemeRiduzione(77);
    e.ImpostaParametriMaxCop();
    ImpostaSemeRiduzione(77);
    EXPECT_EQ(e.NumColConBassoApportoDaEliminare, EstraiRiduzione(c.b)) << c.n;
    EXPECT_EQ(e.AmpiezzaClassifica, 1);
    EXPECT_EQ(e.MinColRappInClassifica, 2);
    EXPECT_EQ(e.MaxCopAmmissibileInCreazioneClassifica, 2);
  }
}

void Riempi(T_GestoreListaColonne& l, const std::vector<T_Colonna>& v) {
  l.Clear();
  for (const T_Colonna& c : v) l.AggiungiColonna(c);
}

// Independent check of the guarantee: some reduced column holds a settina
// (3 played matches of section 1, 3 of section 2, 1 of section 3, by
// position) whose seven masks all equal the target's.
bool ContieneSettinaDi(const T_Colonna& c, const T_Colonna& t) {
  std::vector<int> s1;
  std::vector<int> s2;
  std::vector<int> s3;
  for (int pos : kPosizioniPartite) {
    if (c.Maschera(pos) == 0) continue;
    (pos <= 10 ? s1 : pos <= 20 ? s2 : s3).push_back(pos);
  }
  auto terne = [](const std::vector<int>& v, const T_Colonna& a, const T_Colonna& b) {
    for (std::size_t i = 0; i < v.size(); ++i)
      for (std::size_t j = i + 1; j < v.size(); ++j)
        for (std::size_t k = j + 1; k < v.size(); ++k) {
          const int p[] = {v[i], v[j], v[k]};
          if (std::all_of(std::begin(p), std::end(p),
                          [&](int q) { return a.Maschera(q) == b.Maschera(q); })) {
            return true;
          }
        }
    return false;
  };
  const bool uno =
      std::any_of(s3.begin(), s3.end(), [&](int q) { return c.Maschera(q) == t.Maschera(q); });
  return uno && terne(s1, c, t) && terne(s2, c, t);
}

struct TRisultatoRid {
  bool ok;
  std::vector<T_Colonna> ridotte;
};

TRisultatoRid Riduci(const std::vector<T_Colonna>& candidate,
                     const std::vector<T_Colonna>& bersagli, int tentativi, int copertura = 100,
                     bool alVolo = false) {
  T_GestoreListaColonne lc;
  T_GestoreListaColonne lb;
  Riempi(lc, candidate);
  Riempi(lb, bersagli);
  TRidEngineCalvendo e(1);
  e.ImportaColonne(lc, lb, copertura);
  EXPECT_EQ(e.NumeroDiColonneCandidate, static_cast<std::int32_t>(candidate.size()));
  EXPECT_EQ(e.ColonneDaCoprire, static_cast<std::int32_t>(bersagli.size()));
  e.OnTheFly = alVolo;
  TRisultatoRid r{false, {}};
  if (e.CercaCoperture() && e.RiduciAMassimaCoperura(tentativi)) {
    r.ok = true;
    T_GestoreListaColonne uscita;
    uscita.AggiungiColonna(P("1 1 1 . . . 1 1 1 . . . 0-0 . ."));  // replaced by the export
    e.EsportaColonne(uscita);
    r.ridotte = test::Colonne(uscita);
  }
  return r;
}

TEST(RidCalvendo, GaranziaVerificataSettinaPerSettina) {
  struct TCaso {
    const char* pronostico;
    int l;
    int n;
  };
  const TCaso casi[] = {
      {"1X 2 1 X . . 1 X2 1 2 . . 0-0+1-1 A .", 7, 8},
      {"1X2 1 2 . . . X 1X 2 1 . . 1-0 2-2+A .", 7, 8},
      {"1 X 2 1X . . 2 1 X 1 . . 0-0+1-0+A . .", 7, 8},
      {"1 X 2 1 . . 2 1 X 1 . . 0-0 1-1 2-2", 7, 9},
      {"1X 2 1 X 2 . 1 1 2 . . . A 0-1 .", 8, 9},
  };
  for (const TCaso& c : casi) {
    const T_Colonna prono = P(c.pronostico);
    const auto candidate = test::Elenco(prono, c.l);
    const auto bersagli = test::Elenco(prono, c.n);
    ASSERT_FALSE(candidate.empty()) << c.pronostico;
    ASSERT_FALSE(bersagli.empty()) << c.pronostico;
    const TRisultatoRid r = Riduci(candidate, bersagli, 30);
    ASSERT_TRUE(r.ok) << c.pronostico;
    EXPECT_LT(r.ridotte.size(), candidate.size()) << c.pronostico;
    const std::set<std::string> insiemeCand = [&] {
      std::set<std::string> s;
      for (const auto& x : candidate)
        s.insert(ColonnaToStr(x) + "|" + RisultatiToStr(x.Risultati[1], 16) +
                 RisultatiToStr(x.Risultati[2], 16) + RisultatiToStr(x.Risultati[3], 16));
      return s;
    }();
    std::set<std::string> visti;
    for (const auto& x : r.ridotte) {
      const std::string k = ColonnaToStr(x) + "|" + RisultatiToStr(x.Risultati[1], 16) +
                            RisultatiToStr(x.Risultati[2], 16) + RisultatiToStr(x.Risultati[3], 16);
      EXPECT_EQ(insiemeCand.count(k), 1u) << "not a candidate: " << k;
      EXPECT_TRUE(visti.insert(k).second) << "twice: " << k;
    }
    for (const T_Colonna& t : bersagli) {
      EXPECT_TRUE(std::any_of(r.ridotte.begin(), r.ridotte.end(),
                              [&](const T_Colonna& x) { return ContieneSettinaDi(x, t); }))
          << c.pronostico << " uncovered: " << ColonnaToStr(t);
    }
    // Reduced twice, the same list; in on-the-fly mode, the same list too.
    const TRisultatoRid r2 = Riduci(candidate, bersagli, 30);
    EXPECT_EQ(r2.ridotte, r.ridotte) << c.pronostico;
    const TRisultatoRid r3 = Riduci(candidate, bersagli, 30, 100, true);
    EXPECT_EQ(r3.ridotte, r.ridotte) << c.pronostico;
  }
}

TEST(RidCalvendo, CoperturaParzialeLasciaAlPiuLaQuotaAmmessa) {
  const T_Colonna prono = P("1X 2 1 X . . 1 X2 1 2 . . 0-0+1-1 A .");
  const auto candidate = test::Elenco(prono, 7);
  const auto bersagli = test::Elenco(prono, 8);
  const TRisultatoRid piena = Riduci(candidate, bersagli, 10);
  const TRisultatoRid parziale = Riduci(candidate, bersagli, 10, 60);
  ASSERT_TRUE(piena.ok);
  ASSERT_TRUE(parziale.ok);
  EXPECT_LE(parziale.ridotte.size(), piena.ridotte.size());
  std::size_t scoperti = 0;
  for (const T_Colonna& t : bersagli) {
    if (std::none_of(parziale.ridotte.begin(), parziale.ridotte.end(),
                     [&](const T_Colonna& x) { return ContieneSettinaDi(x, t); })) {
      ++scoperti;
    }
  }
  EXPECT_LE(scoperti, 40 * bersagli.size() / 100);
}

TEST(RidCalvendo, ZeroTentativiDannoLaPrimaCostruzioneGreedy) {
  // With a ranking of one, each pass adds the candidate covering most of the
  // uncovered targets, the earliest among equals; recomputed here directly.
  const T_Colonna prono = P("1X 2 1 X . . 1 X2 1 2 . . 0-0+1-1 A .");
  const auto candidate = test::Elenco(prono, 7);
  const auto bersagli = test::Elenco(prono, 8);
  std::vector<bool> coperto(bersagli.size(), false);
  std::vector<bool> usata(candidate.size(), false);
  std::vector<T_Colonna> atteso;
  while (std::find(coperto.begin(), coperto.end(), false) != coperto.end()) {
    std::size_t migliore = candidate.size();
    std::size_t massimo = 0;
    for (std::size_t i = 0; i < candidate.size(); ++i) {
      if (usata[i]) continue;
      std::size_t n = 0;
      for (std::size_t j = 0; j < bersagli.size(); ++j) {
        if (!coperto[j] && ContieneSettinaDi(candidate[i], bersagli[j])) ++n;
      }
      if (migliore == candidate.size() || n > massimo) {
        migliore = i;
        massimo = n;
      }
    }
    ASSERT_LT(migliore, candidate.size());
    usata[migliore] = true;
    atteso.push_back(candidate[migliore]);
    for (std::size_t j = 0; j < bersagli.size(); ++j) {
      if (ContieneSettinaDi(candidate[migliore], bersagli[j])) coperto[j] = true;
    }
  }
  const TRisultatoRid r = Riduci(candidate, bersagli, 0);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.ridotte, atteso);
  const TRisultatoRid ottimizzato = Riduci(candidate, bersagli, 50);
  EXPECT_LE(ottimizzato.ridotte.size(), atteso.size());
}

// ---------------------------------------------------------------------------
// The ranking by bounds against a full recount at every step.
//
// The reduction as it ran before the ranking kept bounds: every column added
// by a pass was chosen after recounting every free candidate's list
// (CreaClassificaCoperture). Rebuilt here from the engine's public steps,
// it is the reference the faster search must match column for column.

void PassoRiferimento(TRidEngineGenerico& e) {
  while (e.ColonneScoperte > e.ColonneDaLasciareScoperte) {
    e.ClassificaCoperture = std::make_unique<TClassificaCoperture>(e.AmpiezzaClassifica, e);
    e.CreaClassificaCoperture(e.MaxCopAmmissibileInCreazioneClassifica);
    const TClassificaCoperture cl = *e.ClassificaCoperture;
    if (cl.Lunghezza == 0) break;
    std::vector<std::int32_t> aggiunte;
    for (std::int32_t k = 0; k < cl.Lunghezza; ++k) {
      const TColInClassifica& v = cl.Classifica[static_cast<std::size_t>(k)];
      if (k > 0) {
        if (e.ColonneScoperte <= e.ColonneDaLasciareScoperte) break;
        if (v.NumColonneCoperte < e.MinColRappInClassifica) continue;
        if (!std::all_of(aggiunte.begin(), aggiunte.end(),
                         [&](std::int32_t a) { return e.DistanzaMinima(v.Ind, a); })) {
          continue;
        }
      }
      e.RiduttoreCorrente.push_back({v.Ind, 0});
      e.AggiungiAlridotto(v.Ind, static_cast<std::int32_t>(e.RiduttoreCorrente.size()) - 1);
      aggiunte.push_back(v.Ind);
    }
  }
  if (e.MigliorRiduttore.empty() ||
      (e.RiduttoreCorrente.size() < e.MigliorRiduttore.size() && e.SoluzioneAccettabile())) {
    e.SalvaRiduttore(e.MigliorRiduttore);
  }
}

void RiduzioneRiferimento(TRidEngineGenerico& e, std::int32_t tentativi) {
  ImpostaSemeRiduzione(1);
  e.ImpostaParametriMaxCop();
  PassoRiferimento(e);
  for (std::int32_t t = 0; t < tentativi; ++t) {
    e.RiordinaRiduttorePerApporto();
    e.ImpostaParametriMaxCop();
    for (std::int32_t k = 0; k < e.NumColConBassoApportoDaEliminare && !e.RiduttoreCorrente.empty();
         ++k) {
      e.EliminaDalridotto(e.RiduttoreCorrente.front().Ind);
      e.RiduttoreCorrente.erase(e.RiduttoreCorrente.begin());
    }
    PassoRiferimento(e);
  }
}

std::vector<std::int32_t> Indici(const TRiduttore& r) {
  std::vector<std::int32_t> v;
  for (const TPosRiduttore& p : r) v.push_back(p.Ind);
  return v;
}

TEST(RidClassificaPerLimiti, ComeIlRicalcoloCompletoSuProblemiGenerici) {
  // Base parameters (ranking of 200, several columns per pass), candidates
  // that are targets too (their own coverage decides whether they rank),
  // targets nobody covers (candidates covering nothing new enter the
  // ranking last) and partial coverage.
  struct TCaso {
    std::uint32_t seme;
    int candidate, bersagli;
    bool ancheBersagli, impossibili;
    std::int32_t daLasciare, tentativi;
  };
  const TCaso casi[] = {
      {21, 40, 120, false, false, 0, 30},  {22, 80, 300, true, false, 0, 40},
      {23, 60, 200, false, true, 0, 25},   {24, 70, 250, true, true, 20, 35},
      {25, 30, 400, false, false, 50, 60},
  };
  for (const TCaso& c : casi) {
    auto problema = ProblemaCasuale(c.seme, c.candidate, c.bersagli);
    std::mt19937 rng(c.seme);
    if (c.ancheBersagli) {
      // Some candidates become targets, covered by some other candidates.
      for (int i = 0; i < c.candidate; i += 3) {
        problema[static_cast<std::size_t>(i)].tipo = C | T;
        for (int k = 0; k < 4; ++k)
          problema[rng() % static_cast<unsigned>(c.candidate)].coperte.push_back(i);
      }
      for (auto& x : problema) {
        std::sort(x.coperte.begin(), x.coperte.end());
        x.coperte.erase(std::unique(x.coperte.begin(), x.coperte.end()), x.coperte.end());
      }
    }
    if (c.impossibili) {
      for (int k = 0; k < 5; ++k) problema.push_back({T, {}});
    }
    TEngineProva riferimento(problema);
    riferimento.ColonneDaLasciareScoperte = c.daLasciare;
    ASSERT_TRUE(riferimento.CercaCoperture());
    RiduzioneRiferimento(riferimento, c.tentativi);

    for (bool alVolo : {false, true}) {
      TEngineProva e(problema);
      e.ColonneDaLasciareScoperte = c.daLasciare;
      e.OnTheFly = alVolo;
      ASSERT_TRUE(e.CercaCoperture());
      ASSERT_TRUE(e.RiduciAMassimaCoperura(c.tentativi));
      EXPECT_EQ(Indici(e.MigliorRiduttore), Indici(riferimento.MigliorRiduttore))
          << c.seme << (alVolo ? " al volo" : "");
      EXPECT_EQ(Indici(e.RiduttoreCorrente), Indici(riferimento.RiduttoreCorrente)) << c.seme;
      e.VerificaInvarianti();
    }
  }
}

// The game engine whose lists are computed one candidate at a time, by
// testing every target, as the coverage search did before it had an index.
class TEngineCalvendoScansione : public TRidEngineCalvendo {
 public:
  TEngineCalvendoScansione() : TRidEngineCalvendo(1) {}

 protected:
  TEsitoBlocco CercaCopertureInBlocco() override { return TEsitoBlocco::NonGestito; }
};

TEST(RidClassificaPerLimiti, ComeIlRicalcoloCompletoSuPronostici) {
  struct TCaso {
    const char* pronostico;
    int l, n, copertura, tentativi;
  };
  const TCaso casi[] = {
      {"1X2 1X 1X 1X . . 1X2 1X 1X 1X . . 0-0+1-1 1-0 .", 7, 9, 100, 40},
      {"1X2 1X 1X 1X . . 1X2 1X 1X 1X . . 0-0+1-1 1-0 .", 7, 8, 90, 30},
      {"1X 2 1 X 2 . 1 1 2 . . . A 0-1 .", 8, 9, 100, 30},
      {"1X2 1 2 1X X . X 1X 2 1 . . 1-0 2-2+A 0-0", 8, 10, 100, 20},
      // Candidates longer than the guessed columns.
      {"1X2 1X 1X 1X . . 1X2 1X 1X . . . 0-0+1-1 1-0 .", 9, 8, 100, 20},
  };
  for (const TCaso& c : casi) {
    T_GestoreListaColonne lc;
    T_GestoreListaColonne lb;
    Riempi(lc, test::Elenco(P(c.pronostico), c.l));
    Riempi(lb, test::Elenco(P(c.pronostico), c.n));
    ASSERT_GT(lc.NumeroDiColonne, 0) << c.pronostico;
    ASSERT_GT(lb.NumeroDiColonne, 0) << c.pronostico;

    TEngineCalvendoScansione riferimento;
    riferimento.ImportaColonne(lc, lb, c.copertura);
    ASSERT_TRUE(riferimento.CercaCoperture());
    RiduzioneRiferimento(riferimento, c.tentativi);

    TRidEngineCalvendo e(1);
    e.ImportaColonne(lc, lb, c.copertura);
    ASSERT_TRUE(e.CercaCoperture());
    // The lists from the index of settine are those of the one-by-one test.
    EXPECT_EQ(e.ColonneCoperte, riferimento.ColonneCoperte) << c.pronostico;
    ASSERT_TRUE(e.RiduciAMassimaCoperura(c.tentativi));
    EXPECT_EQ(Indici(e.MigliorRiduttore), Indici(riferimento.MigliorRiduttore)) << c.pronostico;
    EXPECT_FALSE(e.MigliorRiduttore.empty()) << c.pronostico;
  }
}

// Stops after a given number of message rounds and counts the progress
// reports of the coverage search.
class TProgressoCoperture : public IProgresso {
 public:
  explicit TProgressoCoperture(int dopo) : dopo_(dopo) {}
  void Riporta(int passo, double percentuale) override {
    if (passo == kFaseCoperture) percentuali.push_back(percentuale);
  }
  void ElaboraMessaggi() override { ++giri; }
  bool Annullato() const override { return giri >= dopo_; }
  int giri = 0;
  std::vector<double> percentuali;

 private:
  int dopo_;
};

class TEngineCalvendoMemoria : public TRidEngineCalvendo {
 public:
  explicit TEngineCalvendoMemoria(int dopoControlli)
      : TRidEngineCalvendo(1), dopo_(dopoControlli) {}
  int domande = 0;

 protected:
  int CaricoMemoria() override { return ++controlli_ > dopo_ ? 95 : 40; }
  bool Conferma(std::string_view) override {
    ++domande;
    return true;
  }

 private:
  int dopo_;
  int controlli_ = 0;
};

TEST(RidCalvendo, RicercaDellaCoperturaSiFermaEPassaAlCalcoloAlVolo) {
  // 5952 targets: the search looks at the stop button every 100 of them.
  const T_Colonna prono = P("1X2 1X 1X 1X . . 1X2 1X 1X 1X . . 0-0+1-1 1-0 .");
  T_GestoreListaColonne lc;
  T_GestoreListaColonne lb;
  Riempi(lc, test::Elenco(prono, 7));
  Riempi(lb, test::Elenco(prono, 9));
  {
    TRidEngineCalvendo e(1);
    e.ImportaColonne(lc, lb);
    TProgressoCoperture p(3);
    e.Form = &p;
    EXPECT_FALSE(e.CercaCoperture());
    EXPECT_EQ(p.giri, 3);
  }
  TRidEngineCalvendo normale(1);
  normale.ImportaColonne(lc, lb);
  TProgressoCoperture p(1 << 30);
  normale.Form = &p;
  ASSERT_TRUE(normale.CercaCoperture());
  // The gauge moves forward only and ends at 100.
  ASSERT_FALSE(p.percentuali.empty());
  EXPECT_TRUE(std::is_sorted(p.percentuali.begin(), p.percentuali.end()));
  EXPECT_EQ(p.percentuali.back(), 100.0);
  ASSERT_TRUE(normale.RiduciAMassimaCoperura(20));

  // Memory runs short halfway through the search: the lists are dropped and
  // computed at each use, with the same result.
  TEngineCalvendoMemoria scarsa(40);
  scarsa.ImportaColonne(lc, lb);
  ASSERT_TRUE(scarsa.CercaCoperture());
  EXPECT_EQ(scarsa.domande, 1);
  EXPECT_TRUE(scarsa.OnTheFly);
  for (const auto& l : scarsa.ColonneCoperte) EXPECT_TRUE(l.empty());
  ASSERT_TRUE(scarsa.RiduciAMassimaCoperura(20));
  EXPECT_EQ(Indici(scarsa.MigliorRiduttore), Indici(normale.MigliorRiduttore));
}

}  // namespace
