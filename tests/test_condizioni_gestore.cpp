// The condition manager: active list, judging and explaining columns, group
// conditions and their lists, the conditions' section of the system file,
// the edit copies of the dialogs, and a whole development filtered by
// conditions.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "conditions/Viste.h"
#include "model/Enumerazione.h"
#include "tests/Aiuti.h"
#include "tests/ProvaCondizioni.h"

using namespace calvendo;
using namespace calvendo::test;

namespace {

// Allocates a new condition for the code from the manager's factory and sets its sign. It accepts
// the scores da..a only when da <= a, so a call such as (1, 0) leaves the score set unused. The
// dynamic_cast throws std::bad_cast if the code does not make a TProvaSegni.
std::unique_ptr<T_Cond_Common> Elemento(T_GestoreCondizionamenti& g, std::uint8_t codice,
                                        std::uint8_t segno, int da, int a) {
  auto e = g.Codice2PtrAllocato(codice);
  auto& s = dynamic_cast<TProvaSegni&>(*e);
  s.Segno = segno;
  if (da <= a) Imposta(s.Punti, true, da, a, kAccettato);
  return e;
}

// Writes the whole conditions' section to p and returns what SalvaSezione reports.
bool Salva(const TCondizionamenti& s, const std::filesystem::path& p) {
  TFileBinario f(p, TFileBinario::Modo::Scrittura);
  return SalvaSezione(s, f);
}

}  // namespace

// ---------------------------------------------------------------------------
// Active list and judging

TEST(Gestore, OnlyConditionsSwitchedOnWithSetsInUseAreActive) {
  TSistemaProva sp;
  auto& g = sp.S.Gestore;
  auto& uno = Cond<TProvaSegni>(g, 1);  // switched on, nothing set
  auto& ics = Cond<TProvaSegni>(g, 2);
  Imposta(ics.Punti, true, 5, 5, kAccettato);
  ics.Attivo = false;
  auto& quota = Cond<TProvaQuota>(g, 3);
  quota.Quota.Dati[0] = {0.0, 0.5, 1, 0};
  quota.Quota.NumeroDiIntervalli = 1;
  auto& due = Cond<TProvaSegni>(g, 4);
  Imposta(due.Punti, true, 0, 4, kAccettato);
  // Only quota (3) and due (4) are switched on with a set in use, so CondizioniAttive lists just
  // those two, in code order.
  g.Prepara();

  EXPECT_TRUE(uno.Attivo);
  EXPECT_FALSE(uno.Utilizzato);
  EXPECT_FALSE(ics.Utilizzato);
  EXPECT_FALSE(ics.Punti.Usato);
  EXPECT_EQ(g.CondizioniAttive, (std::vector<T_Cond_Common*>{&quota, &due}));
  EXPECT_TRUE(g.VerificaCondizioni(ColonnaSegni("XXXXXXXXXXXX"))) << "the inactive count of X";
  EXPECT_FALSE(g.VerificaCondizioni(ColonnaSegni("22222XXXXXXX"))) << "five 2: the count";
  EXPECT_FALSE(g.VerificaCondizioni(ColonnaSegni("2222.......1"))) << "four 2 of five: the share";

  // The switched-off condition keeps its states in the file.
  TCartellaTemporanea dir;
  // The save and reload that follow check that a switched-off condition keeps its accepted states
  // in the file.
  ASSERT_TRUE(Salva(sp.S, dir / "s"));
  TSistemaProva altro;
  TFileBinario f(dir / "s", TFileBinario::Modo::Lettura);
  ASSERT_TRUE(CaricaSezione(altro.S, f));
  const auto& letto = Cond<TProvaSegni>(altro.S.Gestore, 2);
  EXPECT_FALSE(letto.Attivo);
  EXPECT_EQ(letto.Punti.Pt, ics.Punti.Pt);
}

TEST(Gestore, TraSumsAndTwinsJudgeAfterTheConditionsThatFeedThem) {
  TSistemaProva sp;
  auto& g = sp.S.Gestore;
  auto& uno = Cond<TProvaSegni>(g, 1);
  auto& ics = Cond<TProvaSegni>(g, 2);
  // Both counts belong to TRA group 1 and accept every value, so only the sum and the twins below
  // can refuse.
  for (TProvaSegni* c : {&uno, &ics}) {
    Imposta(c->Punti, true, 0, 12, kAccettato);
    c->Punti.Pt.TraCode = 1;
  }
  // The TRA sum of group 1 accepts 0..8, and the twin element (code 40) inside group 16 accepts
  // 0..1.
  auto& tra = Cond<TProvaPuntiTra>(g, 17);
  Imposta(tra.Somma, true, 0, 8, kAccettato);
  auto gemello = g.Codice2PtrAllocato(40);
  Imposta(dynamic_cast<TProvaGemello&>(*gemello).Gemelli, true, 0, 1, kAccettato);
  Cond<TProvaGruppo>(g, 16).Lista.AggiungeCondizione(std::move(gemello));
  g.Prepara();
  ASSERT_TRUE(g.PuntiTraUsato());
  ASSERT_TRUE(g.GemelliTraUsato());

  EXPECT_FALSE(g.VerificaCondizioni(ColonnaSegni("1111XXXX2222"))) << "4 and 4: twins";
  EXPECT_TRUE(g.VerificaCondizioni(ColonnaSegni("11111XXX2222")));
  // "11111XXX2222": five "1" plus three "X" give 8 in group 1, inside 0..8.
  EXPECT_EQ(g.Contesto().ContatoriTra[1], 8);
  // Five "1" and four "X" make 9, over the 0..8 sum.
  EXPECT_FALSE(g.VerificaCondizioni(ColonnaSegni("11111XXXX222"))) << "sum 9";

  // Without the TRA sums in use the counters are not fed.
  tra.Somma.Clear();
  g.Prepara();
  EXPECT_FALSE(g.PuntiTraUsato());
  // Prepara does not reset the counter: it still holds 9 from the last column judged.
  EXPECT_EQ(g.Contesto().ContatoriTra[1], 9);
  EXPECT_TRUE(g.VerificaCondizioni(ColonnaSegni("1111XXX22222")));
  EXPECT_EQ(g.Contesto().ContatoriTra[1], 9) << "left as the last column that used them";
  // The twin condition still refuses four "1" and four "X" even though the TRA sum is no longer in
  // use.
  EXPECT_FALSE(g.VerificaCondizioni(ColonnaSegni("1111XXXX2222")));
}

// Each case below adds one thing that needs every condition counted; with the Completa option on,
// Prepara then turns ValutazioneCompleta on. The group holds an unused element, an element that
// refuses the column, and a last element that recovers at level 1 of link A. Only a full
// evaluation reaches that last element, so ErroriLivello[1] of A is 1 when full and 0 when short.
TEST(Gestore, FullEvaluationKeepsAGroupEvaluatingAfterItsFirstRefusal) {
  // Why the evaluation is full: each case makes one more reason true.
  const std::vector<std::pair<const char*, std::function<void(TSistemaProva&)>>> motivi = {
      {"link totals",
       [](TSistemaProva& s) {
         // Link B's totals accept 0..5.
         Imposta(s.S.Link.Rec('B')->ErroriTotaliAmmessi, true, 0, 5, kAccettato);
       }},
      {"TRA sums",
       [](TSistemaProva& s) {
         // TRA group 1's sum accepts 0..200.
         Imposta(Cond<TProvaPuntiTra>(s.S.Gestore, 17).Somma, true, 0, 200, kAccettato);
       }},
      {"twins",
       [](TSistemaProva& s) {
         auto e = s.S.Gestore.Codice2PtrAllocato(40);
         Imposta(dynamic_cast<TProvaGemello&>(*e).Gemelli, true, 0, 30, kAccettato);
         Cond<TProvaGruppo>(s.S.Gestore, 16).Lista.AggiungeCondizione(std::move(e));
       }},
      {"super links",
       [](TSistemaProva& s) {
         T_SuperLink_Common& sl = *s.S.SuperLink.ListaSuperLink.front();
         sl.LinkSelezionate[0] = true;
         // The first super link counts level 1 of the first link and allows 0..9 errors.
         sl.Livelli.ImpostaStato(true, 1, kAccettato);
         Imposta(sl.ErroriAmmessi, true, 0, 9, kAccettato);
       }},
  };
  for (const auto& [nome, prepara] : motivi) {
    for (bool completa : {false, true}) {
      SCOPED_TRACE(std::string(nome) + (completa ? ", full" : ", short"));
      TSistemaProva sp;
      auto& g = sp.S.Gestore;
      auto& gruppo = Cond<TProvaGruppo>(g, 7);
      gruppo.Lista.AggiungeCondizione(Elemento(g, 35, kSegno2, 1, 0));    // not in use
      // Accepts only twelve "1", so the four of the column are refused.
      gruppo.Lista.AggiungeCondizione(Elemento(g, 35, kSegno1, 12, 12));  // refuses
      auto ultimo = Elemento(g, 35, kSegnoX, 1, 0);
      Imposta(dynamic_cast<TProvaSegni&>(*ultimo).Punti, true, 0, 12, kRecupero, 1);
      gruppo.Lista.AggiungeCondizione(std::move(ultimo));  // recovers on A
      prepara(sp);
      sp.Ambiente.Completa = completa;
      g.Prepara();

      EXPECT_FALSE(g.VerificaCondizioni(ColonnaSegni("1111XXXX2222")));
      EXPECT_EQ(g.ValutazioneCompleta, completa);
      // The recovery of the last element is counted only when the group keeps going after its
      // refusal.
      EXPECT_EQ(sp.S.Link.Rec('A')->ErroriLivello[1], completa ? 1 : 0);
    }
  }

  // The option alone, with nothing that needs the full count, changes nothing.
  TSistemaProva sp;
  auto& g = sp.S.Gestore;
  auto& gruppo = Cond<TProvaGruppo>(g, 7);
  gruppo.Lista.AggiungeCondizione(Elemento(g, 35, kSegno1, 12, 12));
  auto ultimo = Elemento(g, 35, kSegnoX, 1, 0);
  Imposta(dynamic_cast<TProvaSegni&>(*ultimo).Punti, true, 0, 12, kRecupero, 1);
  gruppo.Lista.AggiungeCondizione(std::move(ultimo));
  sp.Ambiente.Completa = true;
  g.Prepara();
  EXPECT_FALSE(g.VerificaCondizioni(ColonnaSegni("1111XXXX2222")));
  // With nothing among the listed reasons set, the Completa option alone leaves
  // ValutazioneCompleta off.
  EXPECT_FALSE(g.ValutazioneCompleta);
  EXPECT_EQ(sp.S.Link.Rec('A')->ErroriLivello[1], 0);
}

// ---------------------------------------------------------------------------
// Explaining a column

TEST(Gestore, TestModeListsEveryEvaluatedValueOtherwiseOnlyRefusals) {
  TSistemaProva sp;
  auto& g = sp.S.Gestore;
  auto& uno = Cond<TProvaSegni>(g, 1);
  // Both the presences (true) and the consecutives (false) of "1" accept 0..12; their entries show
  // as "Pres." and "Cons.".
  Imposta(uno.Punti, true, 0, 12, kAccettato);
  Imposta(uno.Punti, false, 0, 12, kAccettato);
  uno.Punti.Pt.TraCode = 1;
  auto& quota = Cond<TProvaQuota>(g, 3);
  // One interval 0.0..1.0; the column's share of "2" is 4 of 12 = 0.333333, as listed.
  quota.Quota.Dati[0] = {0.0, 1.0, 1, 0};
  quota.Quota.NumeroDiIntervalli = 1;
  auto& tra = Cond<TProvaPuntiTra>(g, 17);
  Imposta(tra.Somma, true, 0, 200, kAccettato);
  const T_Colonna col = ColonnaSegni("1111XXXX2222");

  // In test mode each evaluated value gets an entry, accepted or not.
  g.DebugCondizioni(col, true);
  std::vector<std::vector<std::string>> voci;
  for (const auto& e : g.ListaCondizioniErrate) voci.push_back({e.NomeCond, e.NomePt, e.Punteggio});
  const std::vector<std::vector<std::string>> attese = {
      {"Numero di Segni", "Segni 1", "4 (Pres.)"},
      {"Numero di Segni", "Segni 1", "4 (Cons.)"},
      {"Simmetrie", "Quota 2", "0.333333"},
      {"Punti Tra", "Somma", "4"},  // the TRA counters hold this column's values
  };
  EXPECT_EQ(voci, attese);

  // Outside test mode an accepted column gives no entry.
  g.DebugCondizioni(col, false);
  EXPECT_TRUE(g.ListaCondizioniErrate.empty());

  // Refusing four consecutive "1" leaves exactly one entry, pointing back at uno.
  uno.Punti.ImpostaStato(false, 4, kRifiutato);
  g.DebugCondizioni(col, false);
  ASSERT_EQ(g.ListaCondizioniErrate.size(), 1u);
  EXPECT_EQ(g.ListaCondizioniErrate[0].Punteggio, "4 (Cons.)");
  EXPECT_EQ(g.ListaCondizioniErrate[0].ObjPtr, &uno);
}

TEST(Gestore, ExplainingWithConditionsSwitchedOffOnlySetsTestMode) {
  TSistemaProva sp;
  auto& g = sp.S.Gestore;
  Imposta(Cond<TProvaSegni>(g, 1).Punti, true, 0, 0, kAccettato);
  // A leftover entry, to show whether the call clears the list.
  g.ListaCondizioniErrate.emplace_back(nullptr);
  g.ListaCondizioniErrate.back().NomeCond = "precedente";
  // With conditions switched off the call keeps the list as it was and only records the test-mode
  // flag.
  sp.Ambiente.Usa = false;
  g.DebugCondizioni(ColonnaSegni("111111111111"), true);
  ASSERT_EQ(g.ListaCondizioniErrate.size(), 1u);
  EXPECT_EQ(g.ListaCondizioniErrate[0].NomeCond, "precedente");
  EXPECT_TRUE(g.ModoTest);
  EXPECT_FALSE(g.Debug);
}

// ---------------------------------------------------------------------------
// Names

TEST(Gestore, ElementsCarryTheGroupNameAndTheirNumber) {
  TSistemaProva sp;
  auto& g = sp.S.Gestore;
  auto& ripetizioni = Cond<TProvaGruppo>(g, 5);
  // Three repetition elements (code 41) in group 5 are numbered [001] to [003] under the group
  // name.
  for (int i = 0; i < 3; ++i) ripetizioni.Lista.AggiungeCondizione(g.Codice2PtrAllocato(41));
  auto& quadro = Cond<TProvaGruppo>(g, 12);
  quadro.Lista.AggiungeCondizione(g.Codice2PtrAllocato(1));
  quadro.Lista.AggiungeCondizione(g.Codice2PtrAllocato(7));
  // The second element of the frame (code 7) is itself a group, so its own elements get two path
  // levels.
  auto& interno = dynamic_cast<TProvaGruppo&>(*quadro.Lista.CercaCondizione(2));
  interno.Lista.AggiungeCondizione(g.Codice2PtrAllocato(35));
  g.ImpostaTuttiNomiEstesi();

  EXPECT_EQ(Cond<TProvaQuota>(g, 3).NomeEsteso, "Simmetrie");
  EXPECT_EQ(ripetizioni.NomeEsteso, "Gruppo Ripetizioni");
  EXPECT_EQ(ripetizioni.Lista.CercaCondizione(1)->NomeEsteso,
            "Gruppo Ripetizioni\\Ripetizioni [001]");
  EXPECT_EQ(ripetizioni.Lista.CercaCondizione(3)->NomeEsteso,
            "Gruppo Ripetizioni\\Ripetizioni [003]");
  EXPECT_EQ(quadro.NomeEsteso, "Quadro");
  EXPECT_EQ(quadro.Lista.CercaCondizione(1)->NomeEsteso, "Quadro\\Numero di Segni [001]");
  EXPECT_EQ(interno.NomeEsteso, "Quadro\\Gruppo Sequele [002]");
  EXPECT_EQ(interno.Lista.CercaCondizione(1)->NomeEsteso, "Quadro\\Gruppo Sequele\\Sequele [001]");

  // Cut to 255 characters (not bytes) before the first one is dropped.
  TProvaSegni c(g, 38, "Consecutività Differenziata", kSegno1);
  c.ImpostaNomeEsteso(std::string(240, 'p'));
  // The full name is 240 + 1 + 27 = 268 characters; cutting to 255 keeps "\\Consecutività " (14
  // characters after the backslash), and dropping the first leaves 239 "p". Since "à" takes two
  // bytes in UTF-8, a cut by bytes would end one character earlier.
  EXPECT_EQ(c.NomeEsteso, std::string(239, 'p') + "\\Consecutività ");
}

// ---------------------------------------------------------------------------
// Group lists

TEST(Gestore, AGroupRecordIsItsHeadItsElementsAndTheEndByte) {
  TSistemaProva sp;
  TCartellaTemporanea dir;
  auto& g = sp.S.Gestore;
  auto& gruppo = Cond<TProvaGruppo>(g, 7);
  gruppo.Lista.AggiungeCondizione(Elemento(g, 35, kSegno1, 2, 4));
  gruppo.Lista.AggiungeCondizione(Elemento(g, 35, kSegnoX, 6, 6));
  gruppo.Lista.CercaCondizione(2)->Attivo = false;
  {
    TFileBinario f(dir / "g", TFileBinario::Modo::Scrittura);
    ASSERT_TRUE(gruppo.Salva(f));
  }
  const auto b = ByteDelFile(dir / "g");
  // One element: code and state bytes, the sign byte and a 76-byte score set.
  const std::size_t elemento = 2 + 1 + 76;
  // The group head (code and state), two elements and the end byte: 2 + 158 + 1 = 161 bytes.
  ASSERT_EQ(b.size(), 2 + 2 * elemento + 1);
  EXPECT_EQ(b[0], 7);
  // The group's own state: switched on.
  EXPECT_EQ(b[1], 1);
  EXPECT_EQ(b[2], 35);
  EXPECT_EQ(b[2 + elemento], 35);
  EXPECT_EQ(b[2 + elemento + 1], 0) << "second element switched off";
  EXPECT_EQ(b.back(), kFineLista);

  // Loading reads after the code byte, as the manager does.
  auto carica = [&](const std::vector<std::uint8_t>& dati, T_Cond_Common& c) {
    ScriviByte(dir / "c", dati);
    TFileBinario f(dir / "c", TFileBinario::Modo::Lettura);
    return c.Carica(f);
  };
  // Carica expects the code byte already consumed, so the body starts from the state.
  const std::vector<std::uint8_t> corpo(b.begin() + 1, b.end());
  TSistemaProva altro;
  auto& letto = Cond<TProvaGruppo>(altro.S.Gestore, 7);
  ASSERT_TRUE(carica(corpo, letto));
  ASSERT_EQ(letto.Lista.NumeroDiCondizioni(), 2);
  const auto& e2 = dynamic_cast<const TProvaSegni&>(*letto.Lista.CercaCondizione(2));
  EXPECT_EQ(e2.Segno, kSegnoX);
  EXPECT_FALSE(e2.Attivo);
  EXPECT_EQ(e2.Punti.Pt.Stato(6), kAccettato);

  // Only the end byte: an empty group.
  ASSERT_TRUE(carica({0, kFineLista}, letto));
  EXPECT_EQ(letto.Lista.NumeroDiCondizioni(), 0);
  EXPECT_FALSE(letto.Attivo);

  // A code no class has stops the load and keeps the elements read.
  std::vector<std::uint8_t> ignoto(b.begin() + 1,
                                   b.begin() + 2 + static_cast<std::ptrdiff_t>(elemento));
  ignoto.push_back(99);
  ignoto.insert(ignoto.end(), b.begin() + 2, b.end());
  EXPECT_FALSE(carica(ignoto, letto));
  EXPECT_EQ(letto.Lista.NumeroDiCondizioni(), 1);

  // An element that breaks off is kept too.
  EXPECT_FALSE(carica(std::vector<std::uint8_t>(corpo.begin(), corpo.begin() + 40), letto));
  ASSERT_EQ(letto.Lista.NumeroDiCondizioni(), 1);
  EXPECT_EQ(dynamic_cast<const TProvaSegni&>(*letto.Lista.CercaCondizione(1)).Punti.Pt.Stato(2),
            kAccettato);

  // No end byte: false.
  EXPECT_FALSE(carica(std::vector<std::uint8_t>(corpo.begin(), corpo.end() - 1), letto));
}

// ---------------------------------------------------------------------------
// The conditions' section

TEST(Gestore, SavingRefusesASectionWithAKindMissing) {
  TCartellaTemporanea dir;
  // A system built without the class for code 9, so its list is incomplete.
  TSistemaProva senza9({9});
  EXPECT_FALSE(senza9.S.Gestore.ListaCompleta());
  std::string errore;
  {
    TFileBinario f(dir / "s", TFileBinario::Modo::Scrittura);
    EXPECT_FALSE(senza9.S.Gestore.Salva(f, &errore));
  }
  EXPECT_NE(errore.find("codice 9"), std::string::npos) << errore;
  // The file is left at 0 bytes: a refused save writes nothing.
  EXPECT_EQ(std::filesystem::file_size(dir / "s"), 0u) << "nothing of an incomplete section";

  // With no condition class at all the first code is named.
  TAmbienteCondizioniFisso amb;
  // An empty factory has no class at all, so the error names the first code, 1.
  const TFabbricaCondizioni nessuna;
  TCondizionamenti vuoto(amb, nessuna);
  TFileBinario f(dir / "v", TFileBinario::Modo::Scrittura);
  EXPECT_FALSE(vuoto.Gestore.Salva(f, &errore));
  EXPECT_NE(errore.find("codice 1"), std::string::npos) << errore;

  TSistemaProva completo;
  EXPECT_TRUE(completo.S.Gestore.ListaCompleta());
}

TEST(Gestore, ASectionRoundTripsByteForByteAndJudgesAlike) {
  TCartellaTemporanea dir;
  TSistemaProva sp;
  RiempiEsempio(sp.S);
  ASSERT_TRUE(Salva(sp.S, dir / "a"));
  const auto a = ByteDelFile(dir / "a");

  // Record sizes: head 2, sign byte, score set of 12 (76); interval set 691;
  // twin set of 30 (148), TRA sum set of 200 (828), link totals of 99 (424),
  // super link "Errori" of 999 (4024).
  const std::size_t segni = 2 + 1 + 76, gruppoVuoto = 3;
  // With segni = 79 this adds up to 930 + 82 + 3 + 240 + 12 + 164 + 237 + 154 + 831 = 2653 bytes.
  const std::size_t condizioni = 3 * segni + (2 + 691)                // codes 1-4
                                 + (2 + segni + 1)                    // 5
                                 + gruppoVuoto                        // 6
                                 + (2 + 3 * segni + 1)                // 7
                                 + 4 * gruppoVuoto                    // 8-11
                                 + (2 + (2 + segni + 1) + segni + 1)  // 12
                                 + 3 * segni                          // 13-15
                                 + (2 + (2 + 1 + 148) + 1)            // 16
                                 + (2 + 1 + 828);                     // 17
  // 27 × 424 = 11448 bytes of link totals; super links: 5 header bytes and two super links of 27 +
  // 424 + 4024 bytes, 8955 in all, for a total of 23056.
  const std::size_t link = 27 * 424, superLink = 5 + 2 * (27 + 424 + 4024);
  EXPECT_EQ(a.size(), condizioni + link + superLink);

  TSistemaProva letto;
  {
    TFileBinario f(dir / "a", TFileBinario::Modo::Lettura);
    ASSERT_TRUE(CaricaSezione(letto.S, f));
    // Loading consumes the whole file, with nothing left over.
    EXPECT_EQ(f.Posizione(), f.Dimensione());
  }
  ASSERT_TRUE(Salva(letto.S, dir / "b"));
  // Saving what was loaded gives the same bytes back.
  EXPECT_EQ(ByteDelFile(dir / "b"), a);

  sp.S.Gestore.Prepara();
  letto.S.Gestore.Prepara();
  EXPECT_EQ(letto.S.Link.LinkUtilizzati, sp.S.Link.LinkUtilizzati);
  int accettate = 0;
  // Every column of the forecast must be judged alike by both systems, and at least one must pass.
  for (const T_Colonna& c : Elenco(P("1X2 1X2 1X 1X2 1 X2 1X2 1X 12 1X2 X 2 0-0 0-0 1-1"), 15)) {
    const bool v = sp.S.Gestore.VerificaCondizioni(c);
    ASSERT_EQ(letto.S.Gestore.VerificaCondizioni(c), v);
    accettate += v;
  }
  EXPECT_GT(accettate, 0);
}

TEST(Gestore, LoadingStopsAtTheFirstConditionThatFails) {
  TCartellaTemporanea dir;
  TSistemaProva sp;
  RiempiEsempio(sp.S);
  ASSERT_TRUE(Salva(sp.S, dir / "a"));
  auto b = ByteDelFile(dir / "a");
  // Codes 1-4 take 3 x 79 + 693 bytes; the group 5 follows: code, state, and
  // the code of its first element, made unknown.
  const std::size_t gruppo5 = 3 * 79 + 693;
  ASSERT_EQ(b[gruppo5], 5);
  ASSERT_EQ(b[gruppo5 + 2], 41);
  // The first element of group 5 gets code 99, which no class has.
  b[gruppo5 + 2] = 99;
  ScriviByte(dir / "a", b);

  TSistemaProva letto;
  auto& tredici = Cond<TProvaSegni>(letto.S.Gestore, 13);
  // A state set before loading on a condition after the break; the load must leave it as it is.
  tredici.Punti.ImpostaStato(true, 11, kRecupero, 4);
  TFileBinario f(dir / "a", TFileBinario::Modo::Lettura);
  EXPECT_FALSE(letto.S.Gestore.Carica(f));
  EXPECT_EQ(Cond<TProvaSegni>(letto.S.Gestore, 1).Punti.Pt,
            Cond<TProvaSegni>(sp.S.Gestore, 1).Punti.Pt);
  // Codes before group 5 are loaded, such as the two intervals of code 3.
  EXPECT_EQ(Cond<TProvaQuota>(letto.S.Gestore, 3).Quota.NumeroDiIntervalli, 2);
  EXPECT_EQ(tredici.Punti.Pt.Stato(11), kRecupero) << "the conditions after keep their contents";
  // Group 7 comes after the break and stays empty.
  EXPECT_EQ(Cond<TProvaGruppo>(letto.S.Gestore, 7).Lista.NumeroDiCondizioni(), 0);
}

// ---------------------------------------------------------------------------
// Edit copies

namespace {

// A view double: it counts the hooks the edit list calls and lets the test decide whether the view
// validates.
class VisteProva : public TListaViste_Common {
 public:
  using TListaViste_Common::TListaViste_Common;
  bool Valida = true;
  int Adattamenti = 0;
  int Aggiornamenti = 0;
  void SingoloMultiplo() override { ++Adattamenti; }
  // AcquisisceVista returning false is what blocks moving and adding below.
  bool AcquisisceVista() override { return Valida; }
  void AggiornaVista() override { ++Aggiornamenti; }
};

}  // namespace

TEST(Viste, ASingleConditionIsEditedOnACopyAndStoredBack) {
  TSistemaProva sp;
  auto& g = sp.S.Gestore;
  auto& uno = Cond<TProvaSegni>(g, 1);
  Imposta(uno.Punti, true, 2, 4, kAccettato);
  uno.Punti.Pt.LinkCode = 'C';
  uno.Attivo = false;

  VisteProva v(g);
  // A single condition sets Singolo and calls SingoloMultiplo once.
  v.ImpostaOggetto(&uno);
  EXPECT_TRUE(v.Singolo);
  EXPECT_EQ(v.Adattamenti, 1);
  v.GestoreToForm();
  ASSERT_EQ(v.Lista.size(), 1u);
  // The edit list works on a copy, not on uno itself.
  auto* copia = dynamic_cast<TProvaSegni*>(v.CopiaCorrente());
  ASSERT_NE(copia, nullptr);
  EXPECT_NE(copia, &uno);
  EXPECT_EQ(copia->Punti.Pt, uno.Punti.Pt);
  EXPECT_FALSE(copia->Attivo);

  copia->Punti.ImpostaStato(true, 9, kAccettato);
  copia->Attivo = true;
  EXPECT_EQ(uno.Punti.Pt.Stato(9), kRifiutato) << "the live condition waits for the store";

  v.Elimina();
  EXPECT_EQ(v.Lista.size(), 1u) << "the only copy cannot be deleted";
  EXPECT_EQ(v.Aggiornamenti, 0);

  // Storing back writes the copy's new value 9 and state into uno and keeps what was already set,
  // such as value 3 and link C.
  v.FormToGestore();
  EXPECT_EQ(uno.Punti.Pt.Stato(9), kAccettato);
  EXPECT_EQ(uno.Punti.Pt.Stato(3), kAccettato);
  EXPECT_EQ(uno.Punti.Pt.LinkCode, 'C');
  EXPECT_TRUE(uno.Attivo);
}

TEST(Viste, AGroupIsEditedAsOneCopyPerElement) {
  TSistemaProva sp;
  auto& g = sp.S.Gestore;
  auto& gruppo = Cond<TProvaGruppo>(g, 7);
  gruppo.Lista.AggiungeCondizione(Elemento(g, 35, kSegno1, 2, 4));
  gruppo.Lista.AggiungeCondizione(Elemento(g, 35, kSegnoX, 6, 6));
  const T_Cond_Common* primoVivo = gruppo.Lista.CercaCondizione(1);

  VisteProva v(g);
  v.ImpostaOggetto(&gruppo);
  EXPECT_FALSE(v.Singolo);
  v.GestoreToForm();
  ASSERT_EQ(v.Lista.size(), 2u);
  // Even the group's elements are edited as separate copies.
  EXPECT_NE(v.Lista[0].ObjPtr.get(), primoVivo);
  EXPECT_EQ(dynamic_cast<TProvaSegni&>(*v.Lista[1].ObjPtr).Segno, kSegnoX);

  // A view that does not validate keeps the user where he is.
  v.Valida = false;
  // With the view not validating, adding and moving are all refused.
  v.Aggiungi();
  v.Avanti();
  v.Ultimo();
  EXPECT_EQ(v.Lista.size(), 2u);
  EXPECT_EQ(v.Current, 0);
  EXPECT_EQ(v.Aggiornamenti, 0);

  v.Valida = true;
  v.Avanti();
  v.Avanti();
  EXPECT_EQ(v.Current, 1) << "no further than the last";
  v.Indietro();
  v.Indietro();
  EXPECT_EQ(v.Current, 0);
  // Aggiungi appends a fresh element of the group's kind (code 35, nothing in use) and makes it
  // current.
  v.Aggiungi();
  ASSERT_EQ(v.Lista.size(), 3u);
  EXPECT_EQ(v.Current, 2);
  auto& nuova = dynamic_cast<TProvaSegni&>(*v.CopiaCorrente());
  EXPECT_EQ(nuova.Codice, 35);
  EXPECT_FALSE(nuova.Punti.Pt.Usato);
  nuova.Segno = kSegno2;
  nuova.Punti.ImpostaStato(true, 1, kAccettato);

  // Four copies and the current one is the last; deleting it leaves three, with Current moved back
  // to 2.
  v.Aggiungi();
  v.Elimina();  // the last copy: the current one stays inside the list
  EXPECT_EQ(v.Lista.size(), 3u);
  EXPECT_EQ(v.Current, 2);
  v.Primo();
  // Deleting the first copy keeps Current at 0, which now shows the former second copy (sign X).
  v.Elimina();
  EXPECT_EQ(v.Current, 0);
  ASSERT_EQ(v.Lista.size(), 2u);
  // The nine calls made since Valida was set back to true give nine refreshes.
  EXPECT_EQ(v.Aggiornamenti, 9);

  // The group is rebuilt from the copies: element 1 is the X one and element 2 the new one with
  // sign 2.
  v.FormToGestore();
  ASSERT_EQ(gruppo.Lista.NumeroDiCondizioni(), 2);
  const auto& e1 = dynamic_cast<const TProvaSegni&>(*gruppo.Lista.CercaCondizione(1));
  const auto& e2 = dynamic_cast<const TProvaSegni&>(*gruppo.Lista.CercaCondizione(2));
  EXPECT_EQ(e1.Segno, kSegnoX);
  EXPECT_EQ(e1.Punti.Pt.Stato(6), kAccettato);
  EXPECT_EQ(e2.Segno, kSegno2);
  EXPECT_EQ(e2.Codice, 35);
  EXPECT_EQ(e2.Punti.Pt.Stato(1), kAccettato);
  EXPECT_NE(&e2, v.Lista[1].ObjPtr.get()) << "the group owns new objects, not the copies";

  // Copying the whole group copies its elements into objects of its own.
  auto copia = g.Codice2PtrAllocato(7);
  copia->Copia(gruppo);
  auto& cg = dynamic_cast<TProvaGruppo&>(*copia);
  ASSERT_EQ(cg.Lista.NumeroDiCondizioni(), 2);
  EXPECT_NE(cg.Lista.CercaCondizione(1), &e1);
  dynamic_cast<TProvaSegni&>(*cg.Lista.CercaCondizione(1)).Punti.ImpostaStato(true, 6, kRifiutato);
  EXPECT_EQ(e1.Punti.Pt.Stato(6), kAccettato);
}

// ---------------------------------------------------------------------------
// A development filtered by conditions

namespace {

// The measures of a column, counted here from the sign masks.
struct Misure {
  // n1, nX, n2: counts of each sign; c1: longest run of "1"; giocate: matches whose mask is not 0.
  int n1 = 0, c1 = 0, nX = 0, n2 = 0, giocate = 0;
};

Misure Misura(const T_Colonna& c) {
  Misure m;
  int serie = 0;
  for (int i = 0; i < 12; ++i) {
    // Matches 1-12 are read through kPosizioniPartite; a mask of 0 is a match not played.
    const unsigned s = c.Maschera(kPosizioniPartite[static_cast<std::size_t>(i)]);
    m.giocate += s != 0;
    m.n1 += s == kSegno1;
    m.nX += s == kSegnoX;
    m.n2 += s == kSegno2;
    // A run of "1" restarts at 0 on any other sign, and c1 keeps the longest.
    serie = s == kSegno1 ? serie + 1 : 0;
    m.c1 = std::max(m.c1, serie);
  }
  return m;
}

// The rules of the conditions below, written out.
bool Ammessa(const T_Colonna& c) {
  const Misure m = Misura(c);
  int recA1 = 0, recA2 = 0, recB2 = 0;
  // Count of "1": 3-6 accepted, 7 recovered at level 1 of A, anything else refused.
  if (m.n1 == 7) {
    ++recA1;
  } else if (m.n1 < 3 || m.n1 > 6) {
    return false;
  }
  // Consecutive "1": 1-3 accepted, 4 recovered at level 2 of A, so a column without any "1" is
  // refused.
  if (m.c1 == 4) {
    ++recA2;
  } else if (m.c1 < 1 || m.c1 > 3) {
    return false;
  }
  // Count of "X": 2-5 accepted, 6 recovered at level 1 of A.
  if (m.nX == 6) {
    ++recA1;
  } else if (m.nX < 2 || m.nX > 5) {
    return false;
  }
  // Share of "2": up to 1/4 accepted, up to 2/5 recovered.
  if (4 * m.n2 > m.giocate) {
    if (5 * m.n2 > 2 * m.giocate) return false;
    ++recA1;
  }
  // The group element counting "2": 0-4 accepted, 5 recovered at level 2 of link B.
  if (m.n2 == 5) {
    ++recB2;
  } else if (m.n2 > 4) {
    return false;
  }
  if (m.n1 == m.nX) return false;               // twins in TRA group 1
  if (m.n1 + m.nX > 9) return false;            // TRA sum
  // Level 1 of link A absorbs one recovery per column.
  if (recA1 > 1) return false;                  // level 1 of link A
  if (recA1 + recA2 > 1) return false;          // totals of link A
  if (recA1 + recA2 + recB2 > 2) return false;  // all links
  return recA2 + recB2 <= 1;                    // super link: level 2 of A and B
}

// Sets up conditions that carry out the rules of Ammessa above.
void Condiziona(TSistemaProva& sp) {
  auto& g = sp.S.Gestore;
  auto& uno = Cond<TProvaSegni>(g, 1);
  Imposta(uno.Punti, true, 3, 6, kAccettato);
  uno.Punti.ImpostaStato(true, 7, kRecupero, 1);
  Imposta(uno.Punti, false, 1, 3, kAccettato);
  uno.Punti.ImpostaStato(false, 4, kRecupero, 2);
  uno.Punti.Pt.TraCode = 1;
  auto& ics = Cond<TProvaSegni>(g, 2);
  Imposta(ics.Punti, true, 2, 5, kAccettato);
  ics.Punti.ImpostaStato(true, 6, kRecupero, 1);
  ics.Punti.Pt.TraCode = 1;
  auto& quota = Cond<TProvaQuota>(g, 3);
  quota.Quota.Dati[0] = {0.0, 0.25, 1, 0};
  quota.Quota.Dati[1] = {0.25, 0.4, 2, 1};
  quota.Quota.NumeroDiIntervalli = 2;
  auto e = Elemento(g, 35, kSegno2, 0, 4);
  auto& due = dynamic_cast<TProvaSegni&>(*e);
  due.Punti.ImpostaStato(true, 5, kRecupero, 2);
  due.Punti.Pt.LinkCode = 'B';
  Cond<TProvaGruppo>(g, 7).Lista.AggiungeCondizione(std::move(e));
  auto gemello = g.Codice2PtrAllocato(40);
  Imposta(dynamic_cast<TProvaGemello&>(*gemello).Gemelli, true, 0, 1, kAccettato);
  Cond<TProvaGruppo>(g, 16).Lista.AggiungeCondizione(std::move(gemello));
  Imposta(Cond<TProvaPuntiTra>(g, 17).Somma, true, 0, 9, kAccettato);
  Imposta(sp.S.Link.Rec('A')->ErroriTotaliAmmessi, true, 0, 1, kAccettato);
  Imposta(*sp.S.Link.ErroriTotaliAmmessiLinks, true, 0, 2, kAccettato);
  T_SuperLink_Common& sl = *sp.S.SuperLink.ListaSuperLink.front();
  sl.LinkSelezionate[0] = sl.LinkSelezionate[1] = true;
  sl.Livelli.ImpostaStato(true, 2, kAccettato);
  Imposta(sl.ErroriAmmessi, true, 0, 1, kAccettato);
}

}  // namespace

TEST(Sviluppo, TheColumnsKeptAreThoseTheRulesAdmit) {
  const T_Colonna pronostico = P("1X2 1X2 1X 1X2 12 X2 1X2 1X 12 1X2 X2 1 0-0 0-0+1-1 1-0");
  for (bool completa : {false, true}) {
    for (int lunghezza : {14, 15}) {
      SCOPED_TRACE(::testing::Message() << "length " << lunghezza << (completa ? ", full" : ""));
      TSistemaProva sp;
      Condiziona(sp);
      sp.Ambiente.Completa = completa;
      auto& g = sp.S.Gestore;
      g.Prepara();
      // Six active conditions: codes 1, 2, 3, 7, 16 and 17.
      ASSERT_EQ(g.NumeroCondizioniAttive(), 6);

      std::vector<T_Colonna> tenute, attese;
      std::size_t tutte = 0;
      std::atomic<bool> annulla{false};
      std::int64_t conteggio = 0;
      // Every column of the forecast is judged both by the manager and by Ammessa, and the two
      // kept lists must match in order.
      EnumeraColonne(
          pronostico, lunghezza,
          [&](const T_Colonna& c) {
            ++tutte;
            if (g.VerificaCondizioni(c)) tenute.push_back(c);
            if (Ammessa(c)) attese.push_back(c);
          },
          conteggio, annulla, false);
      EXPECT_EQ(tenute, attese);
      EXPECT_GT(tenute.size(), 0u);
      // The rules must drop more than half of the columns, so the filter is not trivial.
      EXPECT_LT(tenute.size(), tutte / 2);
    }
  }
}
