// Links and super links: recovering the errors of conditions within the
// allowances of levels, link totals and super links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Aiuti.h"
#include "tests/ProvaCondizioni.h"

using namespace calvendo;
using namespace calvendo::test;

namespace {

// Three conditions counting the signs "1", "X" and "2" of matches 1-12.
struct Collegamenti : ::testing::Test {
  // The references below are bound from sp at construction, so sp must stay declared first.
  TSistemaProva sp;
  T_GestoreCondizionamenti& g = sp.S.Gestore;
  T_Link_Common& link = sp.S.Link;
  TProvaSegni& uno = Cond<TProvaSegni>(g, 1);
  TProvaSegni& ics = Cond<TProvaSegni>(g, 2);
  TProvaSegni& due = Cond<TProvaSegni>(g, 4);

  // Every count accepted but v, which is an error in recovery at level l of
  // link k.
  static void Recupero(TProvaSegni& c, int v, std::uint8_t l, char k) {
    Imposta(c.Punti, true, 0, 12, kAccettato);
    c.Punti.ImpostaStato(true, v, kRecupero, l);
    c.Punti.Pt.LinkCode = k;
  }
  // Judges a column given as a string of sign characters.
  bool Verifica(std::string_view segni) { return g.VerificaCondizioni(ColonnaSegni(segni)); }
  T_RecCondizioni_Common& Rec(char k) { return *link.Rec(k); }
  T_SuperLink_Common& Super(std::size_t i) { return *sp.S.SuperLink.ListaSuperLink.at(i); }

  // A comparable view of one entry of ListaCondizioniErrate.
  struct Voce {
    const T_Cond_Common* obj;
    std::string cond, pt, punteggio;
    bool operator==(const Voce&) const = default;
  };
  std::vector<Voce> Voci() const {
    std::vector<Voce> v;
    for (const auto& e : g.ListaCondizioniErrate)
      v.push_back({e.ObjPtr, e.NomeCond, e.NomePt, e.Punteggio});
    return v;
  }
};

// Lets gtest print a Voce when a comparison fails.
void PrintTo(const Collegamenti::Voce& v, std::ostream* os) {
  *os << "{" << v.cond << " | " << v.pt << " | " << v.punteggio << "}";
}

}  // namespace

TEST_F(Collegamenti, LevelOneAbsorbsOneRecoveryPerColumn) {
  // uno recovers both three and four "1" at level 1 of A.
  Recupero(uno, 3, 1, 'A');
  uno.Punti.ImpostaStato(true, 4, kRecupero, 1);
  Recupero(ics, 3, 1, 'A');
  g.Prepara();
  EXPECT_EQ(link.LinkUtilizzati, "A");

  // Three "1" recover on uno, and five "X" are accepted by ics: one error.
  EXPECT_TRUE(Verifica("111XXXXX2222"));  // three "1": one recovery
  EXPECT_EQ(Rec('A').ErroriLivello[1], 1);
  EXPECT_EQ(Rec('A').ErrTotCorrenti, 1);

  EXPECT_FALSE(Verifica("1111XXX22222"));  // four "1" and three "X": two level-1 errors
  // The second error at level 1 is over the allowance, so the column is refused.
  EXPECT_EQ(Rec('A').ErroriLivello[1], 2) << "refused at the second recovery";

  EXPECT_TRUE(Verifica("111XXXXX2222")) << "every column starts from zero";
  // Five "1" and five "X" recover nothing, and the counter is back at 0.
  EXPECT_TRUE(Verifica("11111XXXXX22"));
  EXPECT_EQ(Rec('A').ErroriLivello[1], 0);
}

TEST_F(Collegamenti, SetsSharingALevelOfALinkShareItsAllowance) {
  Recupero(uno, 4, 2, 'B');
  Recupero(ics, 4, 2, 'B');
  Recupero(due, 4, 2, 'B');
  g.Prepara();
  // Four, four and three: two level-2 errors, accepted; four, four and four make three and are
  // refused.
  EXPECT_TRUE(Verifica("1111XXXX222."));
  EXPECT_EQ(Rec('B').ErroriLivello[2], 2);
  EXPECT_FALSE(Verifica("1111XXXX2222"));
  EXPECT_EQ(Rec('B').ErroriLivello[2], 3);

  // A different level has its own allowance.
  due.Punti.ImpostaStato(true, 4, kRecupero, 1);
  g.Prepara();
  EXPECT_TRUE(Verifica("1111XXXX2222"));
}

TEST_F(Collegamenti, TheTotalsOfALinkAreJudgedAfterEveryCondition) {
  Recupero(uno, 4, 2, 'A');
  Recupero(ics, 4, 2, 'A');
  // Link A's totals accept 0 or 1 errors.
  Imposta(Rec('A').ErroriTotaliAmmessi, true, 0, 1, kAccettato);
  g.Prepara();
  EXPECT_TRUE(link.AlmenoUno);
  EXPECT_FALSE(Verifica("1111XXXX222.")) << "two level-2 errors pass the level, not the total";
  EXPECT_EQ(Rec('A').ErrTotCorrenti, 2);
  // The refused column is counted under its total of 2.
  EXPECT_EQ(Rec('A').ColonneFiltrateT.Frequenza(2), 1);
  // Four "1" and three "X" give one error, inside the totals.
  EXPECT_TRUE(Verifica("1111XXX2222."));

  Rec('A').ErroriTotaliAmmessi.Clear();
  g.Prepara();
  EXPECT_FALSE(link.AlmenoUno);
  EXPECT_TRUE(Verifica("1111XXXX222.")) << "a totals set not in use accepts";
}

TEST_F(Collegamenti, TheTotalOverAllLinksJudgesTheSumOfTheirTotals) {
  Recupero(uno, 4, 1, 'A');
  Recupero(ics, 4, 1, 'B');
  Recupero(due, 4, 1, 'C');
  // Each link has one error at level 1; the total over all links accepts 0..2.
  Imposta(*link.ErroriTotaliAmmessiLinks, true, 0, 2, kAccettato);
  g.Prepara();
  EXPECT_EQ(link.LinkUtilizzati, "ABC");
  // One level on each of three links gives a maximum of 3.
  EXPECT_EQ(link.MaxErroriLinks, 3);
  EXPECT_FALSE(Verifica("1111XXXX2222"));
  EXPECT_EQ(link.ErrTotCorrentiLinks, 3);
  EXPECT_EQ(link.ColonneFiltrateLinks.Frequenza(3), 1);
  EXPECT_TRUE(Verifica("1111XXXX222."));
  EXPECT_EQ(link.ErrTotCorrentiLinks, 2);
}

TEST_F(Collegamenti, ASuperLinkJudgesTheRecoveriesAtChosenLevelsOfChosenLinks) {
  Recupero(uno, 4, 1, 'A');
  Recupero(ics, 4, 2, 'B');
  Recupero(due, 4, 1, 'C');
  T_SuperLink_Common& s = Super(0);
  // The first super link counts level 1 of links A and B and allows no error.
  s.LinkSelezionate[0] = s.LinkSelezionate[1] = true;
  s.Livelli.ImpostaStato(true, 1, kAccettato);
  s.ErroriAmmessi.ImpostaStato(true, 0, kAccettato);
  g.Prepara();
  EXPECT_TRUE(s.Usato);
  EXPECT_TRUE(sp.S.SuperLink.AlmenoUno);

  // Four "1" give one level-1 error on A: the link allows it, the super link does not.
  EXPECT_FALSE(Verifica("1111XXX22222")) << "a level-1 error of A, allowed by the link";
  EXPECT_EQ(s.ColonneFiltrate.Frequenza(1), 1);
  EXPECT_TRUE(Verifica("111XXXX22222")) << "level 2 of B is not counted";
  EXPECT_TRUE(Verifica("11111XXX2222")) << "link C is not chosen";

  // Switching off the whole super link list accepts without a new Prepara.
  sp.S.SuperLink.Attivo = false;
  EXPECT_TRUE(Verifica("1111XXX22222"));
  sp.S.SuperLink.Attivo = true;

  s.Attivo = false;
  g.Prepara();
  EXPECT_TRUE(Verifica("1111XXX22222")) << "a switched-off super link passes";
  s.Attivo = true;

  s.ErroriAmmessi.Clear();
  g.Prepara();
  EXPECT_FALSE(s.Usato);
  EXPECT_FALSE(sp.S.SuperLink.AlmenoUno);
  EXPECT_TRUE(Verifica("1111XXX22222"));

  // Levels run up to 99.
  s.ErroriAmmessi.ImpostaStato(true, 0, kAccettato);
  // due now recovers at level 99 of A; the column passes until level 99 is chosen.
  Recupero(due, 4, 99, 'A');
  g.Prepara();
  EXPECT_TRUE(Verifica("11111XXX2222"));
  s.Livelli.ImpostaStato(true, 99, kAccettato);
  g.Prepara();
  EXPECT_FALSE(Verifica("11111XXX2222"));

  // The sum is judged even when the super link counts nothing.
  s.LinkSelezionate.fill(false);
  s.ErroriAmmessi.Clear();
  s.ErroriAmmessi.ImpostaStato(true, 1, kAccettato);
  g.Prepara();
  EXPECT_FALSE(s.Usato);
  EXPECT_FALSE(Verifica("11111XXXXX22"));
}

TEST_F(Collegamenti, WithNothingInUseEveryColumnPassesAndNothingIsExplained) {
  g.Prepara();
  EXPECT_TRUE(g.CondizioniAttive.empty());
  EXPECT_TRUE(link.LinkUtilizzati.empty());
  EXPECT_FALSE(link.AlmenoUno);
  EXPECT_FALSE(sp.S.SuperLink.AlmenoUno);
  for (const char* c : {"111111111111", "XXXXXXXXXXXX", "2X12X12X12X1", "......111111"}) {
    EXPECT_TRUE(Verifica(c)) << c;
    g.DebugCondizioni(ColonnaSegni(c), true);
    EXPECT_TRUE(g.ListaCondizioniErrate.empty()) << c;
  }

  // A condition without recoveries: the links still add nothing.
  Imposta(uno.Punti, true, 0, 5, kAccettato);
  g.DebugCondizioni(ColonnaSegni("1111XXXX2222"), true);
  EXPECT_EQ(Voci(), (std::vector<Voce>{{&uno, "Numero di Segni", "Segni 1", "4 (Pres.)"}}));
}

TEST_F(Collegamenti, PushAndPopSaveTheCountersOfTheLinksInUse) {
  Recupero(uno, 4, 1, 'A');
  Recupero(ics, 4, 3, 'B');
  g.Prepara();
  // Four "1" give a level-1 error on A, and four "X" one at level 3 on B: total 2.
  ASSERT_TRUE(Verifica("1111XXXX222."));
  ASSERT_EQ(link.ErrTotCorrentiLinks, 2);

  // Push saves the counters; the changes in between are undone by Pop.
  link.PushError();
  Rec('A').RecuperaErrore(1);
  Rec('B').RecuperaErrore(3);
  Rec('B').RecuperaErrore(7);
  Rec('C').RecuperaErrore(5);  // not in use
  link.ErrTotCorrentiLinks = 9;
  link.PopError();

  EXPECT_EQ(Rec('A').ErroriLivello[1], 1);
  EXPECT_EQ(Rec('A').ErrTotCorrenti, 1);
  EXPECT_EQ(Rec('B').ErroriLivello[3], 1);
  EXPECT_EQ(Rec('B').ErroriLivello[7], 0);
  EXPECT_EQ(Rec('B').ErrTotCorrenti, 1);
  EXPECT_EQ(link.ErrTotCorrentiLinks, 2);
  EXPECT_EQ(Rec('C').ErroriLivello[5], 1) << "only the links in use are saved and restored";
}

TEST_F(Collegamenti, DebugExplainsTheRefusedLevelsTotalsAndSuperLinks) {
  // tredici also counts "1", and both recover four of them at level 1 of A.
  auto& tredici = Cond<TProvaSegni>(g, 13);  // also counts "1"
  Recupero(uno, 4, 1, 'A');
  Recupero(tredici, 4, 1, 'A');
  // A's totals allow 0 and the total over links allows 0..1; each is met by 2 errors.
  Imposta(Rec('A').ErroriTotaliAmmessi, true, 0, 0, kAccettato);
  Imposta(*link.ErroriTotaliAmmessiLinks, true, 0, 1, kAccettato);
  Super(0).LinkSelezionate[0] = true;
  Super(0).Livelli.ImpostaStato(true, 1, kAccettato);
  Super(0).ErroriAmmessi.ImpostaStato(true, 0, kAccettato);
  sp.S.SuperLink.AggiungiSuperLink();
  Super(1).LinkSelezionate[1] = true;
  Super(1).Livelli.ImpostaStato(true, 1, kAccettato);
  // The second super link counts link B, which has no recovery here, so it gives no entry.
  Imposta(Super(1).ErroriAmmessi, true, 0, 5, kAccettato);  // accepts this column

  const T_Colonna col = ColonnaSegni("1111XXXX2222");
  g.Prepara();
  EXPECT_FALSE(g.VerificaCondizioni(col));
  g.DebugCondizioni(col, false);
  // Explaining outside test mode leaves Debug off afterwards.
  EXPECT_FALSE(g.Debug);
  const std::vector<Voce> attese = {
      {&tredici, "Somme Ritardi e IC", "Segni 1", "4 (Pres.)"},
      {nullptr, "Errori Amessi nelle Link", "Link A", "2"},
      {nullptr, "Livelli di Recupero Link A", "Livello 1", "2"},
      {nullptr, "Errori ammessi tra tutte le Link", " ", "2"},
      {nullptr, "Super Link", "N. 1", "2"},
  };
  EXPECT_EQ(Voci(), attese);

  // Explaining twice gives the same list: the counters hold this column only.
  g.DebugCondizioni(col, false);
  EXPECT_EQ(Voci(), attese);
}

TEST_F(Collegamenti, TestModeListsEveryLevelTheLinkUses) {
  Recupero(uno, 4, 1, 'A');
  // Test mode lists level 3 with 0 errors because the link uses it.
  uno.Punti.ImpostaStato(true, 9, kRecupero, 3);  // a level this column does not meet
  Imposta(Rec('A').ErroriTotaliAmmessi, true, 0, 3, kAccettato);
  Super(0).LinkSelezionate[0] = true;
  Super(0).Livelli.ImpostaStato(true, 1, kAccettato);
  Imposta(Super(0).ErroriAmmessi, true, 0, 3, kAccettato);
  sp.S.SuperLink.AggiungiSuperLink();  // not in use: no entry

  g.DebugCondizioni(ColonnaSegni("1111XXXX2222"), true);
  const std::vector<Voce> attese = {
      {&uno, "Numero di Segni", "Segni 1", "4 (Pres.)"},
      {nullptr, "Errori Amessi nelle Link", "Link A", "1"},
      {nullptr, "Livelli di Recupero Link A", "Livello 1", "1"},
      {nullptr, "Livelli di Recupero Link A", "Livello 3", "0"},
      {nullptr, "Super Link", "N. 1", "1"},
  };
  EXPECT_EQ(Voci(), attese);
  EXPECT_TRUE(g.ModoTest);

  // Outside test mode an accepted column explains nothing.
  g.DebugCondizioni(ColonnaSegni("1111XXXX2222"), false);
  EXPECT_TRUE(g.ListaCondizioniErrate.empty());
}

TEST_F(Collegamenti, TheUsageSearchFindsTheSetsOfALinkAndSumsTheirDistinctLevels) {
  Recupero(uno, 4, 1, 'A');
  uno.Punti.ImpostaStato(true, 5, kRecupero, 2);
  // The consecutives of "1" also recover at level 2 on A and are listed as a set of their own.
  uno.Punti.ImpostaStato(false, 1, kRecupero, 2);  // consecutives on A too
  uno.Punti.Cs.LinkCode = 'A';
  Recupero(ics, 3, 2, 'A');
  ics.Punti.ImpostaStato(true, 7, kRecupero, 3);
  Recupero(due, 4, 5, 'B');
  auto& quota = Cond<TProvaQuota>(g, 3);
  // The two intervals recover at levels 4 and 1 of link A.
  quota.Quota.Dati[0] = {0.0, 0.5, 2, 4};
  quota.Quota.Dati[1] = {0.5, 1.0, 2, 1};
  quota.Quota.NumeroDiIntervalli = 2;
  auto& sequele = Cond<TProvaGruppo>(g, 7);
  sequele.Lista.AggiungeCondizione(g.Codice2PtrAllocato(35));
  auto& elemento = dynamic_cast<TProvaSegni&>(*sequele.Lista.CercaCondizione(1));
  Recupero(elemento, 6, 6, 'A');
  // The consecutives of another condition recover on link D; a set of link
  // A without recoveries is not listed.
  auto& tredici = Cond<TProvaSegni>(g, 13);
  tredici.Punti.ImpostaStato(false, 2, kRecupero, 9);
  tredici.Punti.Cs.LinkCode = 'D';
  Imposta(Cond<TProvaSegni>(g, 14).Punti, true, 0, 12, kAccettato);

  TEsameTraLink esame;
  esame.Cerca(g, true, 'A', 0);
  std::vector<std::pair<std::string, T_Cond_Common*>> trovati;
  for (const auto& e : esame.DestList) trovati.emplace_back(e.Nome, e.ObjPtr);
  const std::vector<std::pair<std::string, T_Cond_Common*>> attesi = {
      {"Segni 1", &uno},      {"Segni 1 - Consecutività", &uno},
      {"Segni X", &ics},      {"Quota 2", &quota},
      {"Segni 1", &elemento},
  };
  EXPECT_EQ(trovati, attesi);
  // Distinct levels of A: 1 and 2 (uno), 2 and 3 (ics), 4 and 1 (quota), 6 (element): 1 + 2 + 3 +
  // 4 + 6 = 16.
  EXPECT_EQ(esame.Max, 1 + 2 + 3 + 4 + 6);
  EXPECT_EQ(esame.Min, 0);
  for (int l = 1; l <= 9; ++l)
    EXPECT_EQ(esame.LivelliUtilizzati[static_cast<std::size_t>(l)], l <= 4 || l == 6) << l;
  EXPECT_EQ(elemento.NomeEsteso, "Gruppo Sequele\\Sequele [001]");

  esame.Cerca(g, true, 'D', 0);
  ASSERT_EQ(esame.DestList.size(), 1u);
  EXPECT_EQ(esame.DestList[0].ObjPtr, &tredici);
  EXPECT_EQ(esame.Max, 9);

  // An inactive condition is left out.
  ics.Attivo = false;
  esame.Cerca(g, true, 'A', 0);
  EXPECT_EQ(esame.DestList.size(), 4u);
  // With ics off level 3 goes: 1 + 2 + 4 + 6 = 13.
  EXPECT_EQ(esame.Max, 1 + 2 + 4 + 6);
  ics.Attivo = true;

  g.Prepara();
  EXPECT_EQ(link.LinkUtilizzati, "ABD");
  // A's 16, B's one level 5 and D's one level 9 make 30.
  EXPECT_EQ(link.MaxErroriLinks, 16 + 5 + 9);
  EXPECT_EQ(Rec('A').CercaLink.Max, 16);
}

TEST_F(Collegamenti, TheUsageSearchOfATraGroupGivesTheSmallestAndLargestSums) {
  Imposta(uno.Punti, true, 2, 5, kAccettato);
  uno.Punti.Pt.TraCode = 1;
  Imposta(uno.Punti, false, 1, 3, kAccettato);
  uno.Punti.Cs.TraCode = 1;
  ics.Punti.ImpostaStato(true, 0, kAccettato);
  ics.Punti.ImpostaStato(true, 7, kRecupero, 2);
  ics.Punti.Pt.TraCode = 1;
  Imposta(due.Punti, true, 4, 9, kAccettato);
  due.Punti.Pt.TraCode = 2;
  auto& quota = Cond<TProvaQuota>(g, 3);  // interval sets are never in a TRA group
  quota.Quota.Dati[0] = {0.0, 1.0, 1, 0};
  quota.Quota.NumeroDiIntervalli = 1;
  quota.Quota.TraCode = 1;

  TEsameTraLink esame;
  // TRA group 1: uno's presences 2..5, its consecutives 1..3, and ics with 0 accepted and 7
  // recovered; the sums are 2 + 1 + 0 = 3 and 5 + 3 + 7 = 15.
  esame.Cerca(g, false, 'A', 1);
  std::vector<std::string> nomi;
  for (const auto& e : esame.DestList) nomi.push_back(e.Nome);
  EXPECT_EQ(nomi, (std::vector<std::string>{"Segni 1", "Segni 1 - Consecutività", "Segni X"}));
  EXPECT_EQ(esame.Min, 2 + 1 + 0);
  EXPECT_EQ(esame.Max, 5 + 3 + 7);

  esame.Cerca(g, false, 'A', 2);
  EXPECT_EQ(esame.DestList.size(), 1u);
  // Group 2 holds only due, 4..9.
  EXPECT_EQ(esame.Min, 4);
  EXPECT_EQ(esame.Max, 9);
}

// ---------------------------------------------------------------------------
// Records

TEST_F(Collegamenti, TheLinkBlockHoldsTheTwentySevenTotalsSets) {
  TCartellaTemporanea dir;
  Imposta(Rec('A').ErroriTotaliAmmessi, true, 0, 2, kAccettato);
  Rec('Z').ErroriTotaliAmmessi.ImpostaStato(true, 99, kAccettato);
  Imposta(*link.ErroriTotaliAmmessiLinks, true, 1, 4, kAccettato);
  {
    TFileBinario f(dir / "l", TFileBinario::Modo::Scrittura);
    ASSERT_TRUE(link.Salva(f));
  }
  const auto b = ByteDelFile(dir / "l");
  // 26 link sets A to Z and one for the total over all links, 424 bytes each.
  ASSERT_EQ(b.size(), 27u * (4 * 99 + 28));
  EXPECT_EQ(b[4 + 2 * 2], kAccettato) << "value 2 of link A";
  // Z is set 25 and the total over links is set 26.
  EXPECT_EQ(b[25 * 424 + 4 + 2 * 99], kAccettato) << "value 99 of link Z";
  EXPECT_EQ(b[26 * 424 + 4 + 2 * 4], kAccettato) << "value 4 of the total";

  TSistemaProva altro;
  {
    TFileBinario f(dir / "l", TFileBinario::Modo::Lettura);
    ASSERT_TRUE(altro.S.Link.Carica(f));
  }
  for (char k = 'A'; k <= 'Z'; ++k) {
    EXPECT_EQ(altro.S.Link.Rec(k)->ErroriTotaliAmmessi.Pt, Rec(k).ErroriTotaliAmmessi.Pt) << k;
  }
  EXPECT_EQ(altro.S.Link.ErroriTotaliAmmessiLinks->Pt, link.ErroriTotaliAmmessiLinks->Pt);

  // One byte short: loading fails.
  ScriviByte(dir / "c", std::vector<std::uint8_t>(b.begin(), b.end() - 1));
  TFileBinario f(dir / "c", TFileBinario::Modo::Lettura);
  EXPECT_FALSE(altro.S.Link.Carica(f));
}

TEST_F(Collegamenti, TheSuperLinkBlockHoldsTheStateTheCountAndEachSuperLink) {
  TCartellaTemporanea dir;
  Super(0).LinkSelezionate[2] = true;
  Super(0).Livelli.ImpostaStato(true, 3, kAccettato);
  Super(0).ErroriAmmessi.ImpostaStato(true, 999, kAccettato);
  sp.S.SuperLink.AggiungiSuperLink();
  Super(1).Attivo = false;
  sp.S.SuperLink.Attivo = false;
  {
    TFileBinario f(dir / "s", TFileBinario::Modo::Scrittura);
    ASSERT_TRUE(sp.S.SuperLink.Salva(f));
  }
  // One super link: 26 link flags, its state byte, a level set of 424 bytes and an error set of 4
  // × 999 + 28.
  const std::size_t unoSolo = 26 + 1 + (4 * 99 + 28) + (4 * 999 + 28);
  const auto b = ByteDelFile(dir / "s");
  ASSERT_EQ(b.size(), 1 + 4 + 2 * unoSolo);
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin(), b.begin() + 5),
            (std::vector<std::uint8_t>{0, 2, 0, 0, 0}));
  EXPECT_EQ(b[5 + 2], 1) << "link C chosen";
  EXPECT_EQ(b[5 + 26], 1) << "first super link on";
  EXPECT_EQ(b[5 + unoSolo + 26], 0) << "second super link off";

  TSistemaProva altro;
  {
    TFileBinario f(dir / "s", TFileBinario::Modo::Lettura);
    ASSERT_TRUE(altro.S.SuperLink.Carica(f));
  }
  auto& lista = altro.S.SuperLink.ListaSuperLink;
  ASSERT_EQ(lista.size(), 2u);
  EXPECT_FALSE(altro.S.SuperLink.Attivo);
  EXPECT_EQ(lista[0]->LinkSelezionate, Super(0).LinkSelezionate);
  EXPECT_EQ(lista[0]->Livelli.Pt, Super(0).Livelli.Pt);
  EXPECT_EQ(lista[0]->ErroriAmmessi.Pt, Super(0).ErroriAmmessi.Pt);
  EXPECT_FALSE(lista[1]->Attivo);
  EXPECT_EQ(lista[1]->NumeroSuperLink, 2);

  // Count 0: one default super link.
  ScriviByte(dir / "z", {1, 0, 0, 0, 0});
  {
    TFileBinario f(dir / "z", TFileBinario::Modo::Lettura);
    EXPECT_TRUE(altro.S.SuperLink.Carica(f));
  }
  ASSERT_EQ(lista.size(), 1u);
  EXPECT_TRUE(altro.S.SuperLink.Attivo);
  EXPECT_FALSE(lista[0]->LinkSelezionate[2]);
  EXPECT_EQ(lista[0]->NumeroSuperLink, 1);

  // A block that breaks off inside the second super link: the first is
  // read, the second keeps its defaults, the answer is false.
  ScriviByte(dir / "t", std::vector<std::uint8_t>(b.begin(), b.end() - 100));
  {
    TFileBinario f(dir / "t", TFileBinario::Modo::Lettura);
    EXPECT_FALSE(altro.S.SuperLink.Carica(f));
  }
  ASSERT_EQ(lista.size(), 2u);
  EXPECT_TRUE(lista[0]->LinkSelezionate[2]);

  // A negative count reads nothing more.
  ScriviByte(dir / "n", {1, 0xFF, 0xFF, 0xFF, 0xFF});
  {
    TFileBinario f(dir / "n", TFileBinario::Modo::Lettura);
    EXPECT_FALSE(altro.S.SuperLink.Carica(f));
  }
  EXPECT_EQ(lista.size(), 1u);
}
