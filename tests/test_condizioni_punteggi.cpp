// Score sets, interval sets and the 6-byte real of their records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "conditions/Real48.h"
#include "tests/Aiuti.h"
#include "tests/ProvaCondizioni.h"

using namespace calvendo;
using namespace calvendo::test;

namespace {

// A score set with values 0..12 and a consecutives part, bound to the links
// and the manager of a system of test conditions.
struct SetDiProva : ::testing::Test {
  // Each test gets a fresh fixture, so the link counters and the manager's lists checked below
  // start from zero.
  TSistemaProva sp;
  // The set under test has values 0..12. The `true` gives it a consecutives part, unlike the
  // `false` of `senzaCons` and `solo`. Recoveries are charged to the records in `sp.S.Link`, and
  // TRA counters go to the context of `sp.S.Gestore`.
  T_Punteggio pt{0, 12, 12, "Prova", true, &sp.S.Link, &sp.S.Gestore};

  // Link record 'A' is where recoveries land when a part's `LinkCode` is left alone; the record
  // test shows an untouched consecutives part saving 'A'.
  T_RecCondizioni_Common& A() { return *sp.S.Link.Rec('A'); }
  // Clears every link record's error counters, which the tests treat as starting a new column.
  void AzzeraLink() {
    for (auto& r : sp.S.Link.RecPtr) r->Azzera();
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// Usage

TEST_F(SetDiProva, UsageFollowsTheStatesOfValuesZeroToNumPoint) {
  // The flags start true so that the first check proves `CalcolaUsato` overwrites them rather than
  // leaving them as they were.
  bool set = true, ptUsato = true, csUsato = true;
  pt.CalcolaUsato(set, ptUsato, csUsato, true);
  EXPECT_FALSE(set || ptUsato || csUsato) << "all states 0: the set constrains nothing";

  // NumPoint is 12, so states set at 13 sit outside the values `CalcolaUsato` scans and leave the
  // set unused.
  pt.ImpostaStato(true, 13, kAccettato);  // above NumPoint: not looked at
  pt.ImpostaStato(false, 13, kAccettato);
  pt.CalcolaUsato(set, ptUsato, csUsato, true);
  EXPECT_FALSE(set);

  // Only the Cs part has a non-zero state, so the set and Cs are in use while Pt stays out.
  pt.ImpostaStato(false, 12, kRecupero, 1);
  pt.CalcolaUsato(set, ptUsato, csUsato, true);
  EXPECT_TRUE(set);
  EXPECT_FALSE(ptUsato);
  EXPECT_TRUE(csUsato);

  pt.ImpostaStato(true, 0, kAccettato);
  pt.CalcolaUsato(set, ptUsato, csUsato, false);
  EXPECT_FALSE(set || ptUsato || csUsato) << "an inactive condition takes its sets out of use";

  // Unlike `CalcolaUsato`, this stores the usage derived from the states into the members. Here Pt
  // value 0 and Cs value 12 both have states, so all three flags become true.
  pt.ImpostaUsato(true);
  EXPECT_TRUE(pt.Usato);
  EXPECT_TRUE(pt.Pt.Usato);
  EXPECT_TRUE(pt.Cs.Usato);

  // Without a consecutives part the Cs states are never consulted.
  T_Punteggio senzaCons(0, 12, 12, "Senza", false, &sp.S.Link, &sp.S.Gestore);
  // The Cs state is ignored, so the set stays unused and accepts even (99, 99).
  senzaCons.ImpostaStato(false, 3, kAccettato);
  senzaCons.ImpostaUsato(true);
  EXPECT_FALSE(senzaCons.Usato);
  EXPECT_TRUE(senzaCons.VerificaPunteggio(99, 99));
}

// ---------------------------------------------------------------------------
// Verdict

TEST_F(SetDiProva, ASetNotInUseAcceptsAnything) {
  // No state has been set, so the set is unused and the range checks of later tests never apply,
  // even for -5 or 2000.
  pt.ImpostaUsato(true);
  for (int v : {-5, 0, 7, 12, 2000}) EXPECT_TRUE(pt.VerificaPunteggio(v, v)) << v;
}

// Only Pt values 4..6 are accepted, and Cs has no state, so the second argument is never looked
// at.
TEST_F(SetDiProva, PointsOnlyIgnoreTheConsecutiveCount) {
  Imposta(pt, true, 4, 6, kAccettato);
  pt.ImpostaUsato(true);
  EXPECT_TRUE(pt.VerificaPunteggio(5, 0));
  EXPECT_TRUE(pt.VerificaPunteggio(5, 12));
  EXPECT_TRUE(pt.VerificaPunteggio(5, -3));
  EXPECT_FALSE(pt.VerificaPunteggio(3, 0));
  EXPECT_FALSE(pt.VerificaPunteggio(7, 0));
}

// With both parts accepting 0..12, any value below 0 or above 12 in either part is refused,
// whatever the other value is.
TEST_F(SetDiProva, ValuesOutsideTheStoredRangeAreRefused) {
  Imposta(pt, true, 0, 12, kAccettato);
  Imposta(pt, false, 0, 12, kAccettato);
  pt.ImpostaUsato(true);
  EXPECT_TRUE(pt.VerificaPunteggio(0, 12));
  EXPECT_FALSE(pt.VerificaPunteggio(-1, 0));
  EXPECT_FALSE(pt.VerificaPunteggio(0, -1));
  EXPECT_FALSE(pt.VerificaPunteggio(1011, 0));
  EXPECT_FALSE(pt.VerificaPunteggio(13, 0)) << "values above NumPoint are rejected (state 0)";
}

// Pt accepts 2..5 and recovers 6; Cs accepts 0..2 and recovers 3, both at level 1 on link A.
// Trace: (9,3) is refused at the points, and Cs is never charged. (4,3) spends A's one level-1
// recovery. (6,0) and the repeated (4,3) are then refused, and each refusal still raises the
// counter, to 3.
TEST_F(SetDiProva, APointsRefusalStopsBeforeTheConsecutivesAndCountsNoRecovery) {
  Imposta(pt, true, 2, 5, kAccettato);
  pt.ImpostaStato(true, 6, kRecupero, 1);
  pt.ImpostaStato(false, 3, kRecupero, 1);  // Cs in recovery on link A, level 1
  Imposta(pt, false, 0, 2, kAccettato);
  pt.ImpostaUsato(true);

  EXPECT_FALSE(pt.VerificaPunteggio(9, 3));
  EXPECT_EQ(A().ErroriLivello[1], 0) << "the consecutives part was examined after a refusal";
  EXPECT_EQ(A().ErrTotCorrenti, 0);

  EXPECT_TRUE(pt.VerificaPunteggio(4, 3));
  EXPECT_EQ(A().ErroriLivello[1], 1);
  // The level-1 allowance of link A is spent: both a points and a
  // consecutives recovery at level 1 now refuse, each counting its attempt.
  EXPECT_FALSE(pt.VerificaPunteggio(6, 0));
  EXPECT_FALSE(pt.VerificaPunteggio(4, 3));
  EXPECT_EQ(A().ErroriLivello[1], 3);
  EXPECT_EQ(A().ErrTotCorrenti, 3);

  // With the counters cleared, the recovery of Pt value 6 is granted again.
  AzzeraLink();
  EXPECT_TRUE(pt.VerificaPunteggio(6, 1)) << "a new column starts from zero";
}

// Each part charges its own link letter and level. Pt recovers on D at level 2, and Cs recovers
// value 1 on E at level 3. Trace: (5,1) and (6,1) each charge D once and E once. (7,1) makes D's
// third attempt and is refused, so the count on E stops at 2. Link A is never touched.
TEST_F(SetDiProva, RecoveriesGoToThePartsOwnLinkAndLevel) {
  Imposta(pt, true, 0, 12, kRecupero, 2);
  pt.Pt.LinkCode = 'D';
  pt.ImpostaStato(false, 1, kRecupero, 3);
  pt.Cs.LinkCode = 'E';
  pt.ImpostaUsato(true);
  EXPECT_TRUE(pt.VerificaPunteggio(5, 1));
  EXPECT_TRUE(pt.VerificaPunteggio(6, 1));
  EXPECT_FALSE(pt.VerificaPunteggio(7, 1)) << "level 2 of link D absorbs two recoveries";
  EXPECT_EQ(sp.S.Link.Rec('D')->ErroriLivello[2], 3);
  EXPECT_EQ(sp.S.Link.Rec('E')->ErroriLivello[3], 2);
  EXPECT_EQ(A().ErrTotCorrenti, 0);

  // A letter that names no link recovers nothing.
  pt.Pt.LinkCode = '?';
  EXPECT_FALSE(pt.VerificaPunteggio(0, 1));
}

// ---------------------------------------------------------------------------
// TRA and twin accumulation

TEST_F(SetDiProva, TraAndTwinCountersGetTheValuesOfTaggedPartsInUse) {
  // The TRA and twin counters live in the manager's context, not in the set.
  auto& ctx = sp.S.Gestore.Contesto();
  // Only Pt is in use. Its tag 4 sums the points, 7 + 2 = 9, while tag 9 of the unused Cs gains
  // nothing.
  Imposta(pt, true, 0, 12, kAccettato);
  pt.Pt.TraCode = 4;
  pt.Cs.TraCode = 9;  // not in use: Cs has no state set
  pt.AggiungePunteggioTra(7, 3);
  pt.AggiungePunteggioTra(2, 3);
  EXPECT_EQ(ctx.ContatoriTra[4], 9);
  EXPECT_EQ(ctx.ContatoriTra[9], 0);

  // With Cs now in use, one call adds 1 to tag 4 (total 10) and 3 to tag 9.
  Imposta(pt, false, 0, 12, kAccettato);
  pt.AggiungePunteggioTra(1, 3);
  EXPECT_EQ(ctx.ContatoriTra[4], 10);
  EXPECT_EQ(ctx.ContatoriTra[9], 3);

  // Twin counters count occurrences per tag and value instead of summing. First call: [4][7] = 1
  // and [9][3] = 1. Second call: only the points count, so [4][7] = 2. Third call: only the
  // consecutives count, so [9][3] = 2. That gives four counts in all.
  pt.AggiungePunteggioGemello(7, 3);
  pt.AggiungePunteggioGemello(7, 100);  // a value above 99 is not counted
  pt.Pt.TraCode = 0;                    // an untagged part counts nowhere
  pt.AggiungePunteggioGemello(7, 3);
  EXPECT_EQ(ctx.GemelliTraCounter[4][7], 2);
  EXPECT_EQ(ctx.GemelliTraCounter[9][3], 2);
  int totale = 0;
  for (const auto& g : ctx.GemelliTraCounter) {
    for (auto c : g) totale += c;
  }
  EXPECT_EQ(totale, 4);

  // Push saves the twin counters so that Reset can clear them and Pop can bring back the saved
  // values.
  sp.S.Gestore.PushGemelliTraCounter();
  sp.S.Gestore.ResetGemelliTraCounter();
  EXPECT_EQ(ctx.GemelliTraCounter[4][7], 0);
  sp.S.Gestore.PopGemelliTraCounter();
  EXPECT_EQ(ctx.GemelliTraCounter[4][7], 2);
}

// ---------------------------------------------------------------------------
// Debug entries

TEST_F(SetDiProva, DebugEntriesListRefusedValuesOrEveryValueInTestMode) {
  // The condition supplies `ObjPtr` and the condition name for entries when no name is passed in.
  TProvaSegni cond(sp.S.Gestore, 1, "Simmetrie", kSegno1);
  cond.ImpostaNomeEsteso("");
  Imposta(pt, true, 3, 5, kAccettato);
  pt.ImpostaStato(true, 6, kRecupero, 1);
  Imposta(pt, false, 0, 2, kAccettato);
  pt.ImpostaUsato(true);
  auto& lista = sp.S.Gestore.ListaCondizioniErrate;

  // Both values are accepted, so outside test mode nothing is listed.
  pt.DebugPunteggio(4, 1, nullptr, nullptr, &cond);
  EXPECT_TRUE(lista.empty());

  // Unlike `VerificaPunteggio`, the debug pass examines the consecutives even after the points
  // refuse. Here 9 and 7 are both outside their accepted ranges.
  pt.DebugPunteggio(9, 7, nullptr, nullptr, &cond);
  ASSERT_EQ(lista.size(), 2u) << "both parts are explained, even after a points refusal";
  EXPECT_EQ(lista[0].ObjPtr, &cond);
  EXPECT_EQ(lista[0].NomeCond, "Simmetrie");
  EXPECT_EQ(lista[0].NomePt, "Prova");
  EXPECT_EQ(lista[0].Punteggio, "9 (Pres.)");
  EXPECT_EQ(lista[1].Punteggio, "7 (Cons.)");

  // A granted recovery is no error; a refused one is.
  lista.clear();
  // The debug pass charges recoveries like the verdict does: the first recovery of 6 is granted
  // silently, and the second finds level 1 of link A spent and is listed.
  pt.DebugPunteggio(6, 0, nullptr, nullptr, &cond);
  EXPECT_TRUE(lista.empty());
  pt.DebugPunteggio(6, 0, nullptr, nullptr, &cond);
  ASSERT_EQ(lista.size(), 1u);
  EXPECT_EQ(lista[0].Punteggio, "6 (Pres.)");

  // Given names replace the condition's and the set's.
  lista.clear();
  const std::string nc = "Cond", nt = "Tipo";
  // Pt value 0 has no state and is listed, while Cs value 0 is accepted. The names passed in are
  // used, and with no condition the entry's `ObjPtr` is null.
  pt.DebugPunteggio(0, 0, &nc, &nt, nullptr);
  ASSERT_EQ(lista.size(), 1u);
  EXPECT_EQ(lista[0].NomeCond, "Cond");
  EXPECT_EQ(lista[0].NomePt, "Tipo");
  EXPECT_EQ(lista[0].ObjPtr, nullptr);

  lista.clear();
  // In test mode accepted values are listed too, one entry per part.
  sp.S.Gestore.ModoTest = true;
  pt.DebugPunteggio(4, 1, nullptr, nullptr, &cond);
  ASSERT_EQ(lista.size(), 2u);
  EXPECT_EQ(lista[0].Punteggio, "4 (Pres.)");
  EXPECT_EQ(lista[1].Punteggio, "1 (Cons.)");

  // Without a consecutives part the value carries no suffix.
  lista.clear();
  // `ModoTest` is still on here, which is why the accepted value 2 is listed at all.
  T_Punteggio solo(0, 12, 12, "Solo", false, &sp.S.Link, &sp.S.Gestore);
  solo.ImpostaStato(true, 2, kAccettato);
  solo.ImpostaUsato(true);
  solo.DebugPunteggio(2, 0, nullptr, nullptr, &cond);
  ASSERT_EQ(lista.size(), 1u);
  EXPECT_EQ(lista[0].Punteggio, "2");

  // A set not in use says nothing, in test mode too.
  lista.clear();
  // A fresh set with no states is unused, so even test mode adds nothing.
  T_Punteggio vuoto(0, 12, 12, "Vuoto", true, &sp.S.Link, &sp.S.Gestore);
  vuoto.ImpostaUsato(true);
  vuoto.DebugPunteggio(2, 0, nullptr, nullptr, &cond);
  EXPECT_TRUE(lista.empty());
}

// ---------------------------------------------------------------------------
// Record

namespace {

// One parameter case: the set's NumPoint and the record size expected for it.
struct CasoRecord {
  int numPoint;
  std::size_t byte;
};

class RecordPunteggio : public ::testing::TestWithParam<CasoRecord> {};

}  // namespace

// Each part saves 4 header bytes plus a state byte and a level byte for values 0..n+3, which is
// 2n+12 bytes. Two parts plus the 4-byte `Campo` give 4n+28; for n = 12 that is 36 + 36 + 4 = 76.
TEST_P(RecordPunteggio, HasFourTimesNumPointPlus28BytesAndCarriesThreeValuesBeyond) {
  const auto [n, byte] = GetParam();
  TSistemaProva sp;
  TCartellaTemporanea dir;
  T_Punteggio scritto(0, n, n, "S", true, &sp.S.Link, &sp.S.Gestore);
  scritto.ImpostaStato(true, 0, kAccettato);
  // A level of 200 shows that the level is saved as a full byte.
  scritto.ImpostaStato(true, n, kRecupero, 200);
  for (int k = 1; k <= 3; ++k)
    scritto.ImpostaStato(true, n + k, kRecupero, static_cast<std::uint8_t>(k));
  scritto.ImpostaStato(false, n + 3, kAccettato);
  // Value n+4 lies past the saved values and must not appear in the file.
  scritto.ImpostaStato(true, n + 4, kAccettato);  // beyond the record
  scritto.Pt.LinkCode = 'Q';
  // 0x0102 is saved low byte first, as 02 01. The -2 below is saved as FE FF, and `Campo` {-3,
  // 300} as FD FF 2C 01.
  scritto.Pt.TraCode = 0x0102;
  scritto.Cs.TraCode = -2;
  scritto.Campo = {-3, 300};
  scritto.ImpostaUsato(true);
  {
    TFileBinario f(dir / "p", TFileBinario::Modo::Scrittura);
    ASSERT_TRUE(scritto.Salva(f));
  }
  const auto b = ByteDelFile(dir / "p");
  ASSERT_EQ(b.size(), byte);
  ASSERT_EQ(b.size(), scritto.DimensioneRecord());

  // Points part: Usato, letter, TraCode little-endian, then two bytes per value.
  const std::size_t parte = 2 * static_cast<std::size_t>(n) + 12;
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[1], 'Q');
  EXPECT_EQ(b[2], 0x02);
  EXPECT_EQ(b[3], 0x01);
  if (n > 0) {
    EXPECT_EQ(b[4], kAccettato);
  }
  EXPECT_EQ(b[4 + 2 * n], kRecupero);
  EXPECT_EQ(b[4 + 2 * n + 1], 200);
  // The level byte of value n+3, the last value kept, is set to 3 by the loop above.
  EXPECT_EQ(b[4 + 2 * (n + 3) + 1], 3);
  // Consecutives part: not in use, letter 'A', TraCode -2.
  EXPECT_EQ(b[parte], 0);
  EXPECT_EQ(b[parte + 1], 'A');
  EXPECT_EQ(b[parte + 2], 0xFE);
  EXPECT_EQ(b[parte + 3], 0xFF);
  EXPECT_EQ(b[parte + 4 + 2 * (n + 3)], kAccettato);
  // Campo.
  EXPECT_EQ(b[2 * parte], 0xFD);
  EXPECT_EQ(b[2 * parte + 1], 0xFF);
  EXPECT_EQ(b[2 * parte + 2], 0x2C);
  EXPECT_EQ(b[2 * parte + 3], 0x01);

  // States set beyond the record before loading must read back as refused, proving that `Carica`
  // clears what the file does not hold.
  T_Punteggio letto(0, n, n, "L", true, &sp.S.Link, &sp.S.Gestore);
  letto.ImpostaStato(true, n + 4, kAccettato);
  letto.ImpostaStato(false, n + 9, kRecupero, 9);
  {
    TFileBinario f(dir / "p", TFileBinario::Modo::Lettura);
    ASSERT_TRUE(letto.Carica(f));
  }
  // Every value the record holds, 0..n+3, must match in both parts.
  for (int v = 0; v <= n + 3; ++v) {
    EXPECT_EQ(letto.Pt.Dati[static_cast<std::size_t>(v)],
              scritto.Pt.Dati[static_cast<std::size_t>(v)])
        << v;
    EXPECT_EQ(letto.Cs.Dati[static_cast<std::size_t>(v)],
              scritto.Cs.Dati[static_cast<std::size_t>(v)])
        << v;
  }
  EXPECT_EQ(letto.Pt.Stato(n + 4), kRifiutato) << "values beyond the record read back as 0";
  EXPECT_EQ(letto.Cs.Stato(n + 9), kRifiutato);
  EXPECT_EQ(letto.Pt.LinkCode, 'Q');
  EXPECT_EQ(letto.Pt.TraCode, 0x0102);
  EXPECT_EQ(letto.Cs.TraCode, -2);
  EXPECT_TRUE(letto.Pt.Usato);
  EXPECT_FALSE(letto.Cs.Usato);
  EXPECT_EQ(letto.Campo, (T_Campo{-3, 300}));
}

// Sizes follow 4n+28, e.g. 4·99+28 = 424.
INSTANTIATE_TEST_SUITE_P(NumPoint, RecordPunteggio,
                         ::testing::Values(CasoRecord{0, 28}, CasoRecord{12, 76},
                                           CasoRecord{99, 424}, CasoRecord{999, 4024}));

// The 76-byte record is cut to 46: the whole 36-byte points part and 10 bytes of the consecutives
// part. Loading fails, but the points part already read is kept, letter and states included.
TEST_F(SetDiProva, AShortRecordAnswersFalseKeepingWhatWasRead) {
  TCartellaTemporanea dir;
  Imposta(pt, true, 1, 4, kAccettato);
  pt.Pt.LinkCode = 'K';
  Imposta(pt, false, 2, 3, kAccettato);
  {
    TFileBinario f(dir / "p", TFileBinario::Modo::Scrittura);
    ASSERT_TRUE(pt.Salva(f));
  }
  auto b = ByteDelFile(dir / "p");
  ASSERT_EQ(b.size(), 76u);
  b.resize(36 + 10);  // the points part and part of the consecutives
  ScriviByte(dir / "p", b);
  T_Punteggio letto(0, 12, 12, "L", true, &sp.S.Link, &sp.S.Gestore);
  TFileBinario f(dir / "p", TFileBinario::Modo::Lettura);
  EXPECT_FALSE(letto.Carica(f));
  EXPECT_EQ(letto.Pt.LinkCode, 'K');
  EXPECT_EQ(letto.Pt.Stato(4), kAccettato);
  EXPECT_EQ(letto.Pt.Stato(5), kRifiutato);
}

// ---------------------------------------------------------------------------
// Interval sets

namespace {

// An interval set: up to 43 entries of Min, Max, state and level, with `NumeroDiIntervalli` saying
// how many are searched.
struct Intervalli : ::testing::Test {
  TSistemaProva sp;
  T_PunteggioInt_Common in{"Quota", &sp.S.Gestore, &sp.S.Link};

  // Appends an entry at the position given by the count, then raises the count.
  void Aggiungi(double mn, double mx, std::int16_t stato, std::int16_t livello = 0) {
    in.Dati[static_cast<std::size_t>(in.NumeroDiIntervalli++)] = {mn, mx, stato, livello};
  }
};

}  // namespace

TEST_F(Intervalli, LookupWidensTheBoundsBy1e9AndTheLowerIndexDecides) {
  Aggiungi(0.25, 0.5, 1);
  Aggiungi(0.4, 0.75, 2, 1);
  Aggiungi(0.9, 0.9, 1);
  struct {
    double v;
    int indice;
  } casi[] = {
      {0.25, 0},         {0.25 - 0.9e-9, 0}, {0.25 - 1.1e-9, -1}, {0.45, 0},
      {0.5 + 0.9e-9, 0}, {0.5 + 1.1e-9, 1},  {0.75 + 0.9e-9, 1},  {0.75 + 1.1e-9, -1},
      {0.9 - 0.5e-9, 2}, {0.9, 2},           {-0.1, -1},          {std::nan(""), -1},
  };
  for (const auto& c : casi) EXPECT_EQ(in.CercaFascia(c.v), c.indice) << c.v;

  // Intervals past the count are never searched.
  in.Dati[3] = {2.0, 3.0, 1, 0};
  EXPECT_EQ(in.CercaFascia(2.5), -1);
  // Nor past the 43 entries, whatever the count says.
  in.NumeroDiIntervalli = 1000;
  EXPECT_EQ(in.CercaFascia(2.5), 3);
  EXPECT_EQ(in.CercaFascia(7.0), -1);
}

// State 1 accepts, and state 2 recovers on the set's `LinkCode` at the entry's level.
TEST_F(Intervalli, VerdictAcceptsRecoversOrRefuses) {
  // With no intervals there is nothing to use, so `Usato` stays false and every value passes.
  in.ImpostaUsato(true);
  EXPECT_FALSE(in.Usato);
  EXPECT_TRUE(in.VerificaPunteggio(-1e9)) << "a set with no intervals accepts every value";

  Aggiungi(0.0, 0.3, 1);
  Aggiungi(0.3, 0.6, 2, 1);  // 0.3 belongs to the first
  in.LinkCode = 'C';
  in.ImpostaUsato(false);
  EXPECT_FALSE(in.Usato);
  in.ImpostaUsato(true);
  ASSERT_TRUE(in.Usato);

  auto& c = *sp.S.Link.Rec('C');
  // 0.3 lies on the shared bound and goes to entry 0, so it is accepted without charging link C.
  EXPECT_TRUE(in.VerificaPunteggio(0.3));
  EXPECT_EQ(c.ErrTotCorrenti, 0);
  EXPECT_TRUE(in.VerificaPunteggio(0.5));
  EXPECT_EQ(c.ErroriLivello[1], 1);
  EXPECT_FALSE(in.VerificaPunteggio(0.5)) << "the level-1 allowance is spent";
  // 0.7 lies outside every widened interval and is refused.
  EXPECT_FALSE(in.VerificaPunteggio(0.7));
  c.Azzera();
  // 0.6 + 1e-10 is inside the 1e-9 widening of entry 1, so after the reset its recovery is granted
  // again.
  EXPECT_TRUE(in.VerificaPunteggio(0.6 + 1e-10));
}

// 43 entries of 16 bytes (two 6-byte reals, then state and level as 2 bytes each) take 688 bytes.
// The 2-byte count and the letter follow, for 691. Entries past the count and Min > Max are saved
// as given.
TEST_F(Intervalli, RecordIs691BytesAndRoundTripsByteForByte) {
  TCartellaTemporanea dir;
  Aggiungi(1.0, -2.5, 1, 0);
  Aggiungi(0.1, 0.2, 2, 255);
  in.Dati[42] = {3.0, 100.0, 2, 7};  // past the count: stored all the same
  in.LinkCode = 'Z';
  in.TraCode = 3;
  {
    TFileBinario f(dir / "a", TFileBinario::Modo::Scrittura);
    ASSERT_TRUE(in.Salva(f));
  }
  const auto a = ByteDelFile(dir / "a");
  ASSERT_EQ(a.size(), 691u);
  const std::vector<std::uint8_t> inizio = {0x81, 0, 0, 0, 0, 0,     // Min 1.0
                                            0x82, 0, 0, 0, 0, 0xA0,  // Max -2.5
                                            1,    0,                 // Stato
                                            0,    0};                // Livello
  EXPECT_EQ(std::vector<std::uint8_t>(a.begin(), a.begin() + 16), inizio);
  // Entry 1's level of 255 fills the low byte of its 2-byte field.
  EXPECT_EQ(a[16 + 14], 255);
  EXPECT_EQ(a[16 + 15], 0);
  EXPECT_EQ(a[42 * 16], 0x82) << "Min 3.0 of the last entry";
  EXPECT_EQ(a[42 * 16 + 5], 0x40);
  EXPECT_EQ(a[42 * 16 + 14], 7);
  // The count 2, low byte first, then the link letter at the last byte.
  EXPECT_EQ(a[688], 2);
  EXPECT_EQ(a[689], 0);
  EXPECT_EQ(a[690], 'Z');

  T_PunteggioInt_Common letto("L", &sp.S.Gestore, &sp.S.Link);
  letto.TraCode = 11;
  {
    TFileBinario f(dir / "a", TFileBinario::Modo::Lettura);
    ASSERT_TRUE(letto.Carica(f));
  }
  // `TraCode` is not in the record, so loading leaves the value set before it.
  EXPECT_EQ(letto.TraCode, 11) << "TraCode is not stored";
  EXPECT_EQ(letto.NumeroDiIntervalli, 2);
  EXPECT_EQ(letto.LinkCode, 'Z');
  EXPECT_EQ(letto.Dati[0].Max, -2.5);
  EXPECT_EQ(letto.Dati[42].Livello, 7);
  {
    TFileBinario f(dir / "b", TFileBinario::Modo::Scrittura);
    ASSERT_TRUE(letto.Salva(f));
  }
  EXPECT_EQ(ByteDelFile(dir / "b"), a);

  // Any record of canonical reals comes back byte for byte.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int prova = 0; prova < 20; ++prova) {
    std::vector<std::uint8_t> r(691);
    for (auto& x : r) x = static_cast<std::uint8_t>(byte(rng));
    for (std::size_t i = 0; i < 43; ++i) {
      if (r[16 * i] == 0) r[16 * i] = 1;
      if (r[16 * i + 6] == 0) r[16 * i + 6] = 1;
    }
    ScriviByte(dir / "c", r);
    {
      TFileBinario f(dir / "c", TFileBinario::Modo::Lettura);
      ASSERT_TRUE(letto.Carica(f));
    }
    {
      TFileBinario f(dir / "d", TFileBinario::Modo::Scrittura);
      ASSERT_TRUE(letto.Salva(f));
    }
    ASSERT_EQ(ByteDelFile(dir / "d"), r) << prova;
  }

  // A record that breaks off answers false.
  ScriviByte(dir / "e", std::vector<std::uint8_t>(a.begin(), a.end() - 1));
  TFileBinario f(dir / "e", TFileBinario::Modo::Lettura);
  EXPECT_FALSE(letto.Carica(f));
}

// ---------------------------------------------------------------------------
// The 6-byte real

namespace {

// An exact power of two, used to build and check values without rounding.
double Due(int e) {
  return std::ldexp(1.0, e);
}

}  // namespace

TEST(Reale48, HandWorkedPatterns) {
  // Exponent biased by 129, 39-bit fraction least significant byte first,
  // sign in the top bit of byte 5.
  struct {
    TReale48 r;
    double v;
  } casi[] = {
      {{0x81, 0, 0, 0, 0, 0}, 1.0},
      {{0x80, 0, 0, 0, 0, 0}, 0.5},
      {{0x82, 0, 0, 0, 0, 0xA0}, -2.5},            // 1.25 x 2^1
      {{0x82, 0, 0, 0, 0, 0x40}, 3.0},             // 1.5 x 2^1
      {{0x87, 0, 0, 0, 0, 0x48}, 100.0},           // 1.5625 x 2^6
      {{0x81, 0x01, 0, 0, 0, 0}, 1.0 + Due(-39)},  // one unit in the last place
      {{0x01, 0, 0, 0, 0, 0}, Due(-128)},          // the smallest
      {{0x01, 0, 0, 0, 0, 0x80}, -Due(-128)},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, (2.0 - Due(-39)) * Due(126)},  // the largest
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, -(2.0 - Due(-39)) * Due(126)},
      {{0, 0, 0, 0, 0, 0}, 0.0},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(Reale48ToDouble(c.r), c.v) << c.v;
    EXPECT_EQ(DoubleToReale48(c.v), c.r) << c.v;
  }
  // 0.1 = 1.6 x 2^-4: exponent 125, fraction 0.6 x 2^39 = 329853488332.8,
  // rounded to 0x4CCCCCCCCD.
  const TReale48 decimo = {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C};
  EXPECT_EQ(DoubleToReale48(0.1), decimo);
  // The stored pattern is checked against its exact value: implicit one plus fraction, scaled by
  // 2^(125-129-39).
  EXPECT_EQ(Reale48ToDouble(decimo), (Due(39) + 0x4CCCCCCCCD) * Due(125 - 129 - 39));
  EXPECT_NEAR(Reale48ToDouble(decimo), 0.1, 1e-12);
}

// A zero exponent byte means zero whatever the fraction and sign bytes hold. Negative zero also
// encodes as all zeros, so its sign is not kept.
TEST(Reale48, ZeroExponentReadsAsZeroWhateverTheOtherBytes) {
  EXPECT_EQ(Reale48ToDouble({0, 0xFF, 0x12, 0, 0, 0x80}), 0.0);
  EXPECT_EQ(Reale48ToDouble({0, 0, 0, 0, 0, 0x80}), 0.0);
  EXPECT_EQ(DoubleToReale48(-0.0), (TReale48{}));
}

// The unit in the last place of the 39-bit fraction is 2^-39 at 1.0, so 2^-40 is an exact
// half-unit tie.
TEST(Reale48, DoublesAreRoundedToNearestEvenAndClamped) {
  const TReale48 zero{};
  const TReale48 massimo = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  const TReale48 minimoNeg = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const double inf = std::numeric_limits<double>::infinity();
  struct {
    double v;
    TReale48 r;
  } casi[] = {
      {1.0 + Due(-40), {0x81, 0, 0, 0, 0, 0}},                // a tie: down to even
      {1.0 + 3 * Due(-40), {0x81, 0x02, 0, 0, 0, 0}},         // a tie: up to even
      {1.0 + Due(-40) + Due(-52), {0x81, 0x01, 0, 0, 0, 0}},  // just above the tie
      {1.0 + Due(-40) - Due(-52), {0x81, 0, 0, 0, 0, 0}},     // just below
      {-(1.0 + 3 * Due(-40)), {0x81, 0x02, 0, 0, 0, 0x80}},   // the same for negatives
      {2.0 - Due(-41), {0x82, 0, 0, 0, 0, 0}},                // carry into the exponent
      {Due(-129), zero},                                      // below the smallest
      {std::numeric_limits<double>::denorm_min(), zero},
      {Due(127), massimo},  // above the largest
      {1e300, massimo},
      {-1e300, minimoNeg},
      {inf, massimo},
      {-inf, minimoNeg},
      {std::nan(""), zero},
  };
  for (const auto& c : casi) EXPECT_EQ(DoubleToReale48(c.v), c.r) << c.v;
}

// Random bytes cover every pattern. Any non-zero exponent must round-trip exactly, since 1 + 39
// fraction bits fit in a double's 53-bit significand.
TEST(Reale48, EveryCanonicalPatternRoundTrips) {
  std::mt19937_64 rng(20240611);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 200000; ++i) {
    TReale48 r;
    for (auto& b : r) b = static_cast<std::uint8_t>(byte(rng));
    if (r[0] == 0) {
      EXPECT_EQ(DoubleToReale48(Reale48ToDouble(r)), (TReale48{}));
      continue;
    }
    const double v = Reale48ToDouble(r);
    ASSERT_EQ(DoubleToReale48(v), r) << v;
    // The value is the formula's, independently of the conversion code.
    std::uint64_t frazione = 0;
    // Bytes 5 down to 1 form a 40-bit number whose top bit is the sign, leaving 39 fraction bits.
    for (int k = 5; k >= 1; --k) frazione = (frazione << 8) | r[static_cast<std::size_t>(k)];
    const bool negativo = (frazione >> 39) != 0;
    frazione &= (std::uint64_t{1} << 39) - 1;
    const double atteso = (1.0 + static_cast<double>(frazione) / Due(39)) * Due(r[0] - 129);
    ASSERT_EQ(v, negativo ? -atteso : atteso);
  }
}

// Exponents in ±120 keep every value inside the range of 2^-128 to about 2^127, so only rounding
// is tested.
TEST(Reale48, RandomDoublesRoundToTheNearestPattern) {
  std::mt19937_64 rng(99);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  std::uniform_int_distribution<int> esponente(-120, 120);
  for (int i = 0; i < 50000; ++i) {
    const double v = mantissa(rng) * Due(esponente(rng)) * (i % 2 ? -1 : 1);
    const TReale48 r = DoubleToReale48(v);
    const double w = Reale48ToDouble(r);
    // Within half a unit in the last of the 39 fraction bits.
    int e = 0;
    std::frexp(v, &e);
    ASSERT_LE(std::fabs(w - v), Due(e - 1 - 40)) << v;
  }
}
