// The sign-pattern conditions: their measures on hand-worked columns, their
// verdicts inside the manager, statistics, records.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "archive/ArchivioColonne.h"
#include "conditions/Condizionamenti.h"
#include "conditions/CondizioniSegni.h"
#include "model/Enumerazione.h"
#include "tests/Aiuti.h"
#include "tests/AiutiCondizioni.h"
#include "tests/RiferimentoSegni.h"

using namespace calvendo;
using calvendo::test::Filtra;
using calvendo::test::P;
using calvendo::test::Segni;
using calvendo::test::Sviluppo;
using calvendo::test::TCartellaTemporanea;

namespace {

// Every measure below takes the sequence built by SequenzaGiocata, not the column. The expected
// values show that empty slots are left out of it: "1 X 1 1 . . 2 X" becomes six elements.
TSequenzaSegni Seq(const std::string& testo) {
  return SequenzaGiocata(Segni(testo));
}

}  // namespace

// pt holds how many times each sign appears, and cs holds its longest run in the walk. In "1 1 X 1
// . . . . . . 1 1 1" the "1" sits at slots 1, 2, 4, 11, 12 and 13, so pt is 6. Slots 4, 11, 12 and
// 13 follow one another once the empties are skipped, so cs is 4.
TEST(MisureSegni, CountsAndRunsOverTheTwentySlots) {
  struct Caso {
    const char* colonna;
    T_QSegni pt, cs;
  };
  const Caso casi[] = {
      // slots 5, 6 and 11: 6 and 11 are consecutive in the walk
      {". . . . 1 1 . . . . X", {2, 1, 0}, {2, 1, 0}},
      // empty slots are skipped, other signs break the run
      {"1 1 X 1 . . . . . . 1 1 1", {6, 1, 0}, {4, 1, 0}},
      // bytes with two signs are skipped and break nothing
      {"1 1X 1 2 2", {2, 0, 2}, {2, 0, 2}},
      {"", {0, 0, 0}, {0, 0, 0}},
      {"2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2", {0, 0, 20}, {0, 0, 20}},
  };
  for (const auto& c : casi) {
    T_QSegni pt, cs;
    // This is the column form, which fills both counts by reference. The random test further down
    // calls a form that takes the sequence and the column together.
    ContaSegni(Segni(c.colonna), pt, cs);
    EXPECT_EQ(pt.Segni1, c.pt.Segni1) << c.colonna;
    EXPECT_EQ(pt.SegniX, c.pt.SegniX) << c.colonna;
    EXPECT_EQ(pt.Segni2, c.pt.Segni2) << c.colonna;
    EXPECT_EQ(cs.Segni1, c.cs.Segni1) << c.colonna;
    EXPECT_EQ(cs.SegniX, c.cs.SegniX) << c.colonna;
    EXPECT_EQ(cs.Segni2, c.cs.Segni2) << c.colonna;
  }
}

// Tot is the sum of the gaps between neighbouring occurrences, not the total span. The sequence is
// 1 X 1 1 2 X, so "X" sits at indices 2 and 6, which gives a single gap of 4. A sign that appears
// only once has no gap, so all three values stay 0.
TEST(MisureSegni, Distances) {
  // "1" at 1, 3, 4: distances 2 and 1; "X" at 2 and 6 (empty slots do not count); "2" once.
  const T_RisDistanze d = DistanzeSegni(Seq("1 X 1 1 . . 2 X"));
  EXPECT_EQ(d[0].Min, 1);
  EXPECT_EQ(d[0].Max, 2);
  EXPECT_EQ(d[0].Tot, 3);
  EXPECT_EQ(d[1].Min, 4);
  EXPECT_EQ(d[1].Max, 4);
  EXPECT_EQ(d[1].Tot, 4);
  EXPECT_EQ(d[2].Min, 0);
  EXPECT_EQ(d[2].Max, 0);
  EXPECT_EQ(d[2].Tot, 0);
}

// P counts runs of even length and D runs of odd length. Pt is how many such runs there are, and
// Cs is the longest stretch of them side by side. In the second case the runs are 1, 2, 2 and 4:
// three even runs, all adjacent, so PPt is 3 and PCs is 3.
TEST(MisureSegni, RunParity) {
  struct Caso {
    const char* seq;
    int PPt, PCs, DPt, DCs;
  };
  const Caso casi[] = {
      {"1 1 X 2 2 2", 1, 1, 2, 2},        // runs 2, 1, 3
      {"1 X X 2 2 1 1 1 1", 3, 3, 1, 1},  // runs 1, 2, 2, 4
      {"1 1 X X 2 1 1", 3, 2, 1, 1},      // runs 2, 2, 1, 2
      {"", 0, 0, 0, 0},
      {"X", 0, 0, 1, 1},
  };
  for (const auto& c : casi) {
    const TPariDispari r = PariDispari(Seq(c.seq));
    EXPECT_EQ(r.PPt, c.PPt) << c.seq;
    EXPECT_EQ(r.PCs, c.PCs) << c.seq;
    EXPECT_EQ(r.DPt, c.DPt) << c.seq;
    EXPECT_EQ(r.DCs, c.DCs) << c.seq;
  }
}

// Dirette compares each element with its mirror from the other end. Inverse compares the first
// half with the second half in the same order. In "1 X 1 X" the halves "1 X" and "1 X" match
// twice, while the mirror pairs (1,X) and (X,1) match none.
TEST(MisureSegni, Symmetries) {
  struct Caso {
    const char* seq;
    int dir, consDir, inv, consInv;
  };
  const Caso casi[] = {
      {"1 X 2 X 1", 2, 2, 0, 0},  // odd: the middle element is left out of both
      {"1 X 1 X", 0, 0, 2, 2},
      {"1 1 2 X 1 1", 2, 2, 1, 1},  // mirror pairs (1,1),(1,1),(2,X); shifted (1,X),(1,1),(2,1)
      {"1", 0, 0, 0, 0},
  };
  for (const auto& c : casi) {
    // Both flags ask for both measures. The check after the loop shows that passing false for the
    // second flag leaves Inverse at 0.
    const TSimmetrie r = Simmetrie(Seq(c.seq), true, true);
    EXPECT_EQ(r.Dirette, c.dir) << c.seq;
    EXPECT_EQ(r.ConsDirette, c.consDir) << c.seq;
    EXPECT_EQ(r.Inverse, c.inv) << c.seq;
    EXPECT_EQ(r.ConsInverse, c.consInv) << c.seq;
  }
  // Only what is asked is measured.
  EXPECT_EQ(Simmetrie(Seq("1 X 1 X"), true, false).Inverse, 0);
}

// PtGlobali counts the changes between neighbours, and CsGlobali is the longest run of changes in
// a row. PtSegni1, PtSegniX and PtSegni2 count the changes that land on each sign. In "1 1 X X 2"
// the changes are 1 to X and X to 2, and they are not adjacent, so the values are 2, 1, 0, 1, 1.
TEST(MisureSegni, Interruptions) {
  struct Caso {
    const char* seq;
    int glob, consGlob, s1, sx, s2;
  };
  const Caso casi[] = {
      {"1 1 X X 2", 2, 1, 0, 1, 1},
      {"1 X 2 1", 3, 3, 1, 1, 1},
      {". 1 . X . X . 1", 2, 1, 1, 1, 0},  // empty slots are not part of the sequence
      {"2", 0, 0, 0, 0, 0},
  };
  for (const auto& c : casi) {
    const T_EsameInt r = Interruzioni(Seq(c.seq), true, true);
    EXPECT_EQ(r.PtGlobali, c.glob) << c.seq;
    EXPECT_EQ(r.CsGlobali, c.consGlob) << c.seq;
    EXPECT_EQ(r.PtSegni1, c.s1) << c.seq;
    EXPECT_EQ(r.PtSegniX, c.sx) << c.seq;
    EXPECT_EQ(r.PtSegni2, c.s2) << c.seq;
  }
}

// For type 1, sequela supplies the signs looked for. passoT is the step after a window is found,
// and passoNT the step after it is not. In "1 X 1 X 1 X" with "1 X", a step of 2 after a find
// chains all three finds back to back. A step of 1 first tries "X 1" at index 2, so the three
// finds never chain and cons stays 1.
TEST(MisureSegni, Sequences) {
  T_Colonna unoX{};
  unoX.Segni[1] = kSegno1;
  unoX.Segni[2] = kSegnoX;
  T_Colonna unoUno{};
  unoUno.Segni[1] = unoUno.Segni[2] = kSegno1;
  struct Caso {
    const char* seq;
    int tipo, l, passoT, passoNT;
    const T_Colonna* sequela;
    int pres, cons;
  };
  const Caso casi[] = {
      // given signs, back to back and overlapping
      {"1 X 1 X 1 X", 1, 2, 2, 1, &unoX, 3, 3},
      {"1 X 1 X 1 X", 1, 2, 1, 1, &unoX, 3, 1},
      {"1 1 1 1", 1, 2, 1, 1, &unoUno, 3, 3},
      {"1 1 1 1", 1, 2, 2, 1, &unoUno, 2, 2},
      // one, two, three distinct signs
      {"1 1 1 X X X", 2, 3, 1, 1, nullptr, 2, 1},
      {"1 1 X 2 2 2", 3, 3, 1, 1, nullptr, 2, 1},  // 11X and X22
      {"1 X 2 1 X 2", 4, 3, 1, 1, nullptr, 4, 4},
      {"1 X 2 1 X 2", 5, 4, 1, 1, nullptr, 0, 0},  // four distinct signs never occur
      // generic: the most frequent content
      {"1 X 1 X 1 X", 6, 2, 2, 1, nullptr, 3, 3},
      {"1 1 1", 6, 2, 2, 1, nullptr, 1, 0},        // the second "11" overlaps the first
      {"1 1 1", 6, 2, 1, 1, nullptr, 2, 1},        // step 1: overlaps count; 1 apart, no chain
      {"1 X 2 2 X 1", 6, 2, 1, 1, nullptr, 1, 0},  // all different: the first one
      // no window fits
      {"1 X", 1, 3, 1, 1, &unoX, 0, 0},
  };
  // Types 2 to 6 do not take a given pattern here, so they are passed an empty column.
  const T_Colonna vuota{};
  for (const auto& c : casi) {
    // Both outputs start at -1, so a call that leaves them unwritten fails the check.
    int pres = -1, cons = -1;
    MisuraSequela(Seq(c.seq), c.tipo, c.l, c.passoT, c.passoNT,
                  c.sequela != nullptr ? *c.sequela : vuota, pres, cons);
    EXPECT_EQ(pres, c.pres) << c.seq << " tipo " << c.tipo;
    EXPECT_EQ(cons, c.cons) << c.seq << " tipo " << c.tipo;
  }
  // Damaged settings measure nothing instead of looping or reading past the column.
  int pres = -1, cons = -1;
  // A window length of 0 with zero steps must end with no presences instead of looping.
  MisuraSequela(Seq("1 1 1"), 1, 0, 0, 0, unoUno, pres, cons);
  EXPECT_EQ(pres, 0);
  // With both steps below 1, "1 1 1" gives the 2 windows that a step of 1 gives. The reference
  // call in the random test makes the same assumption by raising each step to at least 1.
  MisuraSequela(Seq("1 1 1"), 2, 2, 0, -5, unoUno, pres, cons);
  EXPECT_EQ(pres, 2);
}

// Every 20-bit value is checked against a bit-by-bit scan that counts the longest run of set bits.
TEST(MisureSegni, LongestRunOfBits) {
  for (std::uint32_t x = 0; x < (1u << 20); ++x) {
    int corsa = 0, lunga = 0;
    for (int i = 0; i < 20; ++i) {
      corsa = (x >> i) & 1u ? corsa + 1 : 0;
      lunga = std::max(lunga, corsa);
    }
    ASSERT_EQ(CorsaPiuLunga(x), lunga) << x;
  }
  std::mt19937 rng(5);
  // This covers 30-bit values beyond the exhaustive range. Odd cases force bits 10 to 19 on, so
  // long runs crossing the middle of the word are common.
  for (int caso = 0; caso < 200000; ++caso) {
    std::uint32_t x = rng() & 0x3FFFFFFFu;
    if (caso % 2) x |= 0x000FFC00u;  // often the whole middle chunk
    int corsa = 0, lunga = 0;
    for (int i = 0; i < 30; ++i) {
      corsa = (x >> i) & 1u ? corsa + 1 : 0;
      lunga = std::max(lunga, corsa);
    }
    ASSERT_EQ(CorsaPiuLunga(x), lunga) << x;
  }
  EXPECT_EQ(CorsaPiuLunga(0x3FFFFFFFu), 30);
}

TEST(MisureSegni, FastMeasuresAgreeWithTheWalkOnRandomColumns) {
  namespace rif = calvendo::test::riferimento;
  std::mt19937 rng(2024);
  // Indexes 0 to 11 hold only 0 and the single values 1, 2 and 4. Indexes 12 to 15 hold 3, 5, 6
  // and 7, which have several bits set. Drawing modulo 12 therefore gives columns with no
  // multi-sign bytes.
  const std::uint8_t valori[] = {0, 0, 0, 1, 1, 2, 2, 4, 4, 1, 2, 4, 3, 5, 6, 7};
  for (int caso = 0; caso < 20000; ++caso) {
    T_Colonna c{};
    const bool soloSegni = caso % 2 == 0;  // half of them without double or triple bytes
    for (int p = 1; p <= 20; ++p) {
      std::uint8_t v = valori[rng() % (soloSegni ? 12 : 16)];
      // In one case in four, slots at positions without a match are forced empty.
      if (caso % 4 == 1 && !PosizioneConPartita(p)) v = 0;
      c.Segni[static_cast<std::size_t>(p)] = v;
    }
    // Half of the time the masks alone, as the conditions use them.
    TSequenzaSegni s = caso % 3 == 0 ? ProfiloSegni(c) : SequenzaGiocata(c);
    // The reference builds its own sequence from the column, and its length must agree before any
    // measure is compared.
    const rif::TSeq r = rif::Sequenza(c);
    ASSERT_EQ(s.n, r.n);
    T_QSegni pt, cs, ptr, csr;
    ContaSegni(s, c, pt, cs);
    rif::ContaSegni(c, ptr, csr);
    ASSERT_EQ(pt.Segni1, ptr.Segni1);
    ASSERT_EQ(pt.SegniX, ptr.SegniX);
    ASSERT_EQ(pt.Segni2, ptr.Segni2);
    ASSERT_EQ(cs.Segni1, csr.Segni1) << caso;
    ASSERT_EQ(cs.SegniX, csr.SegniX) << caso;
    ASSERT_EQ(cs.Segni2, csr.Segni2) << caso;
    const auto d = DistanzeSegni(s), dr = rif::DistanzeSegni(r);
    for (std::size_t k = 0; k < 3; ++k) {
      ASSERT_EQ(d[k].Min, dr[k].Min);
      ASSERT_EQ(d[k].Max, dr[k].Max);
      ASSERT_EQ(d[k].Tot, dr[k].Tot);
    }
    const auto pd = PariDispari(s), pdr = rif::PariDispari(r);
    ASSERT_EQ(pd.DCs, pdr.DCs);
    ASSERT_EQ(pd.PCs, pdr.PCs);
    ASSERT_EQ(pd.DPt, pdr.DPt);
    ASSERT_EQ(pd.PPt, pdr.PPt);
    const auto si = Simmetrie(s, true, true), sir = rif::Simmetrie(r, true, true);
    ASSERT_EQ(si.Dirette, sir.Dirette);
    ASSERT_EQ(si.ConsDirette, sir.ConsDirette);
    ASSERT_EQ(si.Inverse, sir.Inverse);
    ASSERT_EQ(si.ConsInverse, sir.ConsInverse);
    const auto in = Interruzioni(s, true, true), inr = rif::Interruzioni(r, true, true);
    ASSERT_EQ(in.PtGlobali, inr.PtGlobali);
    ASSERT_EQ(in.CsGlobali, inr.CsGlobali);
    ASSERT_EQ(in.PtSegni1, inr.PtSegni1);
    ASSERT_EQ(in.PtSegniX, inr.PtSegniX);
    ASSERT_EQ(in.PtSegni2, inr.PtSegni2);
    // Mask 3, which has two signs, is counted too, alongside the three single signs.
    for (std::uint8_t segno : {kSegno1, kSegnoX, kSegno2, std::uint8_t{3}}) {
      ASSERT_EQ(ContaSegno(s, c, segno), rif::ContaSegno(c, segno));
      ASSERT_EQ(ConsecutiviSegno(s, c, segno), rif::ConsecutiviSegno(c, segno)) << caso;
    }
    // Indexes 3 to 8 of valori hold 1, 1, 2, 2, 4 and 4, so a random pattern only ever holds
    // single signs.
    T_Colonna sequela{};
    for (int i = 1; i <= 20; ++i)
      sequela.Segni[static_cast<std::size_t>(i)] = valori[3 + rng() % 6];
    const int tipo = 1 + static_cast<int>(rng() % 6);
    const int l = 1 + static_cast<int>(rng() % 6);
    const int pt2 = static_cast<int>(rng() % 4), pnt = static_cast<int>(rng() % 4);
    // In one case in three the step after a find equals the window length, so windows follow one
    // another back to back. Otherwise the step is between 0 and 3, which includes the out-of-range
    // 0.
    const int passoT = rng() % 3 == 0 ? l : pt2;
    int pres = 0, cons = 0, presR = 0, consR = 0;
    // CompletaByte runs on the sequence and the column before the fast MisuraSequela. None of the
    // other fast measures above is preceded by it.
    CompletaByte(s, c);
    MisuraSequela(s, tipo, l, passoT, pnt, sequela, pres, cons);
    // The reference only receives steps of at least 1. The fast call, given the raw steps, must
    // therefore behave exactly as if any step below 1 were 1.
    rif::MisuraSequela(r, tipo, l, std::max(passoT, 1), std::max(pnt, 1), sequela, presR, consR);
    ASSERT_EQ(pres, presR) << caso;
    ASSERT_EQ(cons, consR) << caso;
  }
}

// ---------------------------------------------------------------------------

namespace {

// The members are built in declaration order: amb first, then cnd over it, and g last as a
// reference into cnd. Cond casts a list entry to the concrete type the test expects. A wrong type
// throws std::bad_cast rather than returning null.
struct Ambiente {
  TAmbienteCondizioniFisso amb;
  TCondizionamenti cnd{amb};
  T_GestoreCondizionamenti& g = cnd.Gestore;
  template <class T>
  T& Cond(int indice) {
    return dynamic_cast<T&>(*g.ListaCondizioni[static_cast<std::size_t>(indice)]);
  }
};

// Only slots at match positions up to 20 count, and only when the byte equals s exactly. A
// multi-sign byte such as "1X" is not counted as "1".
int Conta(const T_Colonna& c, std::uint8_t s) {
  int n = 0;
  for (int p : kPosizioniPartite) n += p <= 20 && c.Segni[static_cast<std::size_t>(p)] == s;
  return n;
}

// This is the forecast that both Filtra and Sviluppo expand, so the two sets of columns come from
// the same candidates.
const char* const kPronostico = "1X 1X2 X2 1 12 X 1X2 2 1X . X2 1 0-0+A . .";

}  // namespace

TEST(CondizioniSegni, EveryKindIsInTheFixedList) {
  Ambiente a;
  // Each kind sits in the fixed list at the index equal to its own Codice.
  for (int codice : {1, 2, 3, 4, 6, 7, 14}) {
    ASSERT_NE(a.g.ListaCondizioni[static_cast<std::size_t>(codice)], nullptr) << codice;
    EXPECT_EQ(a.g.ListaCondizioni[static_cast<std::size_t>(codice)]->Codice, codice);
  }
  EXPECT_EQ(a.g.ListaCondizioni[3]->Nome, "Simmetrie");
  EXPECT_EQ(a.g.ListaCondizioni[6]->Nome, "Gruppo Consecutività");
  a.g.Prepara();
  // After Prepara, a condition with no accepted or recovery values is not counted as active.
  EXPECT_EQ(a.g.NumeroCondizioniAttive(), 0);  // new conditions constrain nothing
}

TEST(CondizioniSegni, DevelopmentKeepsWhatADirectFilterKeeps) {
  const T_Colonna f = P(kPronostico);
  {
    Ambiente a;
    auto& ns = a.Cond<T_NumeroDiSegni>(1);
    // Quantita(0) is the count of "1". Accepting only 2 and 3 is what the lambda checks.
    for (int v : {2, 3}) ns.Quantita(0).ImpostaStato(true, v, kAccettato);  // two or three "1"
    const auto attese = Filtra(f, 9, [](const T_Colonna& c) {
      const int n = Conta(c, kSegno1);
      return n == 2 || n == 3;
    });
    EXPECT_EQ(Sviluppo(a.g, f, 9), attese);
    EXPECT_GT(attese.size(), 10u);
  }
  {
    Ambiente a;
    auto& in = a.Cond<T_Interruzioni>(4);
    // The true row is the number of changes and the false row is the longest run of changes. The
    // lambda rebuilds both from the non-empty bytes of slots 1 to 20.
    for (int v = 0; v <= 3; ++v) in.Globali().ImpostaStato(true, v, kAccettato);
    // ...and no run of three or more changes in a row
    for (int v = 0; v <= 2; ++v) in.Globali().ImpostaStato(false, v, kAccettato);
    const auto attese = Filtra(f, 10, [](const T_Colonna& c) {
      std::vector<int> s;
      for (int p = 1; p <= 20; ++p) {
        if (c.Segni[static_cast<std::size_t>(p)]) s.push_back(c.Segni[static_cast<std::size_t>(p)]);
      }
      int cambi = 0, fila = 0, massimo = 0;
      for (std::size_t i = 1; i < s.size(); ++i) {
        fila = s[i] != s[i - 1] ? fila + 1 : 0;
        cambi += s[i] != s[i - 1];
        massimo = std::max(massimo, fila);
      }
      return cambi <= 3 && massimo <= 2;
    });
    EXPECT_EQ(Sviluppo(a.g, f, 10), attese);
  }
  {
    // Two sequences "1 X" must come out somewhere in the column.
    Ambiente a;
    // This is a type 1 pattern "1 X" of length 2 that must be found between 2 and 11 times. It
    // only takes part once it is added to the group at index 7.
    auto& gruppo = a.Cond<T_GestoreListaSQ>(7);
    auto seq = std::make_unique<T_Sequela>(a.g);
    seq->Tipo = 1;
    seq->Lunghezza = 2;
    seq->Sequela.Segni[1] = kSegno1;
    seq->Sequela.Segni[2] = kSegnoX;
    for (int v = 2; v <= 11; ++v) seq->Presenze().ImpostaStato(true, v, kAccettato);
    gruppo.Lista.AggiungeCondizione(std::move(seq));
    const auto attese = Filtra(f, 9, [](const T_Colonna& c) {
      std::vector<int> s;
      for (int p = 1; p <= 20; ++p) {
        if (c.Segni[static_cast<std::size_t>(p)]) s.push_back(c.Segni[static_cast<std::size_t>(p)]);
      }
      int volte = 0;
      // Two neighbours equal to 1 then X can never overlap, so counting adjacent pairs matches the
      // window count.
      for (std::size_t i = 1; i < s.size(); ++i) volte += s[i - 1] == kSegno1 && s[i] == kSegnoX;
      return volte >= 2;
    });
    EXPECT_EQ(Sviluppo(a.g, f, 9), attese);
    EXPECT_FALSE(attese.empty());
  }
}

TEST(CondizioniSegni, SignsAreJudgedOneTwoX) {
  // "Segni 2" refuses before "Segni X" is asked: the recovery on "X" is never charged.
  Ambiente a;
  // Quantita(1) is the "X" count, with a recovery on link 1 for every value. Quantita(2) accepts
  // only five "2".
  auto& ns = a.Cond<T_NumeroDiSegni>(1);
  for (int v = 0; v <= 12; ++v) ns.Quantita(1).ImpostaStato(true, v, kRecupero, 1);
  ns.Quantita(2).ImpostaStato(true, 5, kAccettato);
  a.g.Prepara();
  // The single "2" is refused first. The link still shows no error, which proves that the "X"
  // count was never judged.
  EXPECT_FALSE(a.g.VerificaCondizioni(Segni("1 X 2")));
  EXPECT_EQ(a.cnd.Link.Rec('A')->ErrTotCorrenti, 0);
  // Five "2" pass and the one "X" falls in the recovery, so link 'A' is charged once.
  EXPECT_TRUE(a.g.VerificaCondizioni(Segni("2 2 2 2 2 X")));
  EXPECT_EQ(a.cnd.Link.Rec('A')->ErrTotCorrenti, 1);
}

TEST(CondizioniSegni, VerdictsRememberedForEqualSignsOnlyWithoutSideEffects) {
  // Columns differing only in their exact scores share their signs: the
  // verdict of a sign condition may be reused, but a recovery must still be
  // charged to its link on every column.
  Ambiente a;
  auto& ns = a.Cond<T_NumeroDiSegni>(1);
  ns.Quantita(0).ImpostaStato(true, 2, kAccettato);
  ns.Quantita(0).ImpostaStato(true, 3, kRecupero, 1);
  a.g.Prepara();
  const T_Colonna tre1 = P("1 1 1 . . . X X X . . . 0-0 . .");
  T_Colonna stessiSegni = tre1;
  // Setting bit 15 in Risultati changes only the exact score, so the signs stay the same as those
  // of tre1.
  stessiSegni.Risultati[1] = 1u << 15;
  EXPECT_TRUE(a.g.VerificaCondizioni(tre1));
  EXPECT_EQ(a.cnd.Link.Rec('A')->ColonneEsaminate, 1);
  EXPECT_TRUE(a.g.VerificaCondizioni(stessiSegni));
  // ColonneEsaminate rises on the second column too. The recovery path runs again even though the
  // signs repeat.
  EXPECT_EQ(a.cnd.Link.Rec('A')->ColonneEsaminate, 2);
  // Without recoveries the remembered verdict follows the signs exactly.
  Ambiente b;
  auto& nb = b.Cond<T_NumeroDiSegni>(1);
  nb.Quantita(0).ImpostaStato(true, 2, kAccettato);
  b.g.Prepara();
  const T_Colonna due1 = P("1 1 X . . . X X X . . . 0-0 . .");
  // Two rounds alternate refused and accepted columns, so a remembered verdict can never leak into
  // the next column.
  for (int giro = 0; giro < 2; ++giro) {
    EXPECT_FALSE(b.g.VerificaCondizioni(tre1));
    EXPECT_FALSE(b.g.VerificaCondizioni(stessiSegni));
    EXPECT_TRUE(b.g.VerificaCondizioni(due1));
  }
  // A change of settings takes effect at the next preparation.
  nb.Quantita(0).ImpostaStato(true, 3, kAccettato);
  b.g.Prepara();
  EXPECT_TRUE(b.g.VerificaCondizioni(tre1));
}

TEST(CondizioniSegni, ConsecutivenessAppliesOnlyToAnAcceptedCount) {
  Ambiente a;
  auto& gruppo = a.Cond<T_GestoreListaSC>(6);
  auto e = std::make_unique<T_SegniConsecutivi>(a.g);
  e->Segno = kSegnoX;
  e->NumSegni().ImpostaStato(true, 3, kAccettato);
  // The count set only decides whether the run check applies. Four "X" fall in the recovery state
  // and no error is charged for them, as the zero at the end shows.
  e->NumSegni().ImpostaStato(true, 4, kRecupero, 1);  // recovery does not make it apply
  e->Consecutivita().ImpostaStato(true, 1, kAccettato);
  gruppo.Lista.AggiungeCondizione(std::move(e));
  a.g.Prepara();
  ASSERT_EQ(a.g.NumeroCondizioniAttive(), 1);
  // The run limit is 1, and "X X" at the start is a run of 2.
  EXPECT_FALSE(a.g.VerificaCondizioni(Segni("X X 1 X")));   // three "X", two in a row
  EXPECT_TRUE(a.g.VerificaCondizioni(Segni("X 1 X 1 X")));  // three "X", never two in a row
  EXPECT_TRUE(a.g.VerificaCondizioni(Segni("X X X X")));    // four: state 2, does not apply
  EXPECT_TRUE(a.g.VerificaCondizioni(Segni("X X")));        // two: not accepted, does not apply
  EXPECT_EQ(a.cnd.Link.Rec('A')->ErrTotCorrenti, 0);

  // Punteggio records the refused longest run of "X", which is 2. Both names join group and
  // element with a backslash and a three-digit index, and the extended name also carries the sign.
  a.g.DebugCondizioni(Segni("X X 1 X"), false);
  ASSERT_EQ(a.g.ListaCondizioniErrate.size(), 1u);
  EXPECT_EQ(a.g.ListaCondizioniErrate[0].NomeCond,
            "Gruppo Consecutività\\Consecutività Differenziata [001]");
  EXPECT_EQ(a.g.ListaCondizioniErrate[0].NomePt, "Segno X");
  EXPECT_EQ(a.g.ListaCondizioniErrate[0].Punteggio, "2");
  EXPECT_EQ(gruppo.Lista.CercaCondizione(1)->NomeEsteso,
            "Gruppo Consecutività\\Consecutività Differenziata Segno X [001]");
}

TEST(CondizioniSegni, DebugEntriesNameWhatWasRefused) {
  Ambiente a;
  auto& pd = a.Cond<T_PariDispari>(2);
  pd.Pari().ImpostaStato(true, 0, kAccettato);
  // Only 0 is accepted, both for how many even runs there are and for their longest stretch. The
  // column has one even run, so both rows report 1 with their Pres. or Cons. tag.
  pd.Pari().ImpostaStato(false, 0, kAccettato);
  auto& in = a.Cond<T_Interruzioni>(4);
  // The debug entry below still reads "Interruzioni", so the entry's name does not come from Nome.
  in.Nome = "altro";  // the extended name brings it back
  in.SegniX().ImpostaStato(true, 0, kAccettato);
  a.g.DebugCondizioni(Segni("1 1 X 2 2 2"), false);  // one even run; one change to "X"
  const auto& e = a.g.ListaCondizioniErrate;
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].NomeCond, "Pari e Dispari");
  EXPECT_EQ(e[0].NomePt, "Consecutività Pari");
  EXPECT_EQ(e[0].Punteggio, "1 (Pres.)");
  EXPECT_EQ(e[1].Punteggio, "1 (Cons.)");
  EXPECT_EQ(e[2].NomeCond, "Interruzioni");
  EXPECT_EQ(e[2].NomePt, "Segni X");
  EXPECT_EQ(e[2].Punteggio, "1");

  // Test mode lists every evaluated value, accepted or not.
  a.g.DebugCondizioni(Segni("1 2 2 X 2 2 2"), true);
  EXPECT_EQ(a.g.ListaCondizioniErrate.size(), 3u);
}

TEST(CondizioniSegni, StatisticsFeedEachMeasureItsOwnTrackers) {
  Ambiente a;
  auto& ns = a.Cond<T_NumeroDiSegni>(1);
  ns.Quantita(1).ImpostaStato(true, 3, kAccettato);
  a.g.Prepara();
  // EsameSingolo reads the work column from the context set here.
  a.g.Contesto().ColonnaLavoro = Segni("X X 1 X 2 2");
  ns.EsameSingolo();
  // "Segni X" gets the count and the run of "X", not of "2".
  EXPECT_EQ(ns.Voce(1).Tutti.Frequenza(3), 1);
  EXPECT_EQ(ns.Voce(1).Accettati.Frequenza(3), 1);
  // This switches the tracker from counts to longest runs. The run of "X" at the start is 2, the
  // run of "2" is 2, and the run of "1" is 1.
  ns.Voce(1).Tutti.Seleziona_Pt_O_Cs(false);
  EXPECT_EQ(ns.Voce(1).Tutti.Frequenza(2), 1);
  EXPECT_EQ(ns.Voce(2).Tutti.Frequenza(2), 1);
  EXPECT_EQ(ns.Voce(0).Tutti.Frequenza(1), 1);
  a.g.Contesto().ColonnaLavoro = Segni("X 1 1");
  ns.EsameSingolo();
  // "X 1 1" holds one "X", which the set refuses, so only Tutti sees this column.
  EXPECT_EQ(ns.Voce(1).Accettati.ColonneEsaminate, 1);  // one "X": refused by the set
  EXPECT_EQ(ns.Voce(1).Tutti.ColonneEsaminate, 2);
}

TEST(CondizioniSegni, ArchiveAndSystemAnalysis) {
  T_ArchivioColonne archivio;
  archivio.CancellaLista();
  for (const char* c : {"1 1 1 X X X 2 2 2 1 1 1 . . .", "X X X X X X X X X X X X . . .",
                        "1 1 1 1 1 1 2 2 2 2 2 2 . . ."}) {
    T_Concorso k;
    k.Colonna = P(c);
    // Contests are numbered 1 to 3 in order of insertion. The class ranges below are wide enough
    // to include all of them.
    k.Numero = static_cast<std::uint8_t>(archivio.NumeroDiConcorsi() + 1);
    archivio.Inserisci(k);
  }
  // With the mask applied, the three contests hold three, zero and six "1", so each count appears
  // once.
  archivio.ImpostaMaschera(P("1 1 1 1 1 1 . . . . . . . . ."));  // only matches 1-6 count
  T_RicercaConcorso classe;
  classe.Anno = {1900, 3000};
  classe.Numero = {0, 255};
  TAmbienteColonneFisso ambCol;
  T_GestoreListaColonne lista(ambCol);
  lista.AggiungiColonna(Segni("1 1"));
  Ambiente a;
  a.amb.ArchivioConcorsi = &archivio;
  a.amb.Classe = &classe;
  a.amb.Colonne = &lista;
  auto& ns = a.Cond<T_NumeroDiSegni>(1);
  ns.ResetColonneEsaminate();
  ns.AnalizzaArchivio();
  const auto& uno = ns.Voce(0).Tutti;
  EXPECT_EQ(uno.ColonneEsaminate, 3);
  EXPECT_EQ(uno.Frequenza(3), 1);  // masked: matches 7-12 do not count
  EXPECT_EQ(uno.Frequenza(0), 1);
  EXPECT_EQ(uno.Frequenza(6), 1);
  // Three "1" was last seen in the first contest, and two contests came after it.
  EXPECT_EQ(uno.RitardoAttuale(3), 2);  // with delays
  // The system list holds one column, "1 1", whose two "1" are accepted by no set. It still counts
  // as one examined column.
  ns.AnalizzaSistema();
  EXPECT_EQ(ns.Voce(0).Accettati.Frequenza(2), 1);
  EXPECT_EQ(ns.Voce(0).Accettati.ColonneEsaminate, 1);
}

TEST(CondizioniSegni, RecordsRoundTripByteForByte) {
  TCartellaTemporanea dir;
  Ambiente a;
  // Something in every set and field.
  auto& ds = a.Cond<T_DistanzaSegni>(14);
  ds.Segno(2, 1).ImpostaStato(true, 4, kRecupero, 3);
  ds.Segno(2, 1).Pt.LinkCode = 'C';
  auto& sim = a.Cond<T_Simmetrie>(3);
  sim.TipoInverse().ImpostaStato(false, 2, kAccettato);
  sim.TipoInverse().Cs.TraCode = 7;
  sim.Attivo = false;
  auto sc = std::make_unique<T_SegniConsecutivi>(a.g);
  sc->Segno = kSegno2;
  sc->Consecutivita().Campo = {2, 9};
  a.Cond<T_GestoreListaSC>(6).Lista.AggiungeCondizione(std::move(sc));
  auto sq = std::make_unique<T_Sequela>(a.g);
  sq->Tipo = 6;
  sq->Lunghezza = 3;
  sq->PassoTrovata = 3;
  sq->Sequela.Segni[2] = kSegnoX;
  sq->Presenze().ImpostaStato(false, 11, kAccettato);
  a.Cond<T_GestoreListaSQ>(7).Lista.AggiungeCondizione(std::move(sq));

  // The writer lives only inside the lambda, so the file is closed before anyone reads it.
  auto scrivi = [&](T_Cond_Common& c, const std::string& nome) {
    TFileBinario f(dir / nome, TFileBinario::Modo::Scrittura);
    EXPECT_TRUE(c.Salva(f));
  };
  auto leggi = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  Ambiente b;
  for (int codice : {1, 2, 3, 4, 6, 7, 14}) {
    const std::string nome = std::to_string(codice);
    auto& sorgente = *a.g.ListaCondizioni[static_cast<std::size_t>(codice)];
    scrivi(sorgente, nome);
    auto& copia = *b.g.ListaCondizioni[static_cast<std::size_t>(codice)];
    TFileBinario f(dir / nome, TFileBinario::Modo::Lettura);
    std::uint8_t letto = 0;
    // Salva writes the code byte first. Carica is called after that byte has already been read
    // off.
    ASSERT_TRUE(f.Leggi(letto));
    EXPECT_EQ(letto, codice);
    ASSERT_TRUE(copia.Carica(f)) << codice;
    scrivi(copia, nome + ".bis");
    // Saving the loaded copy must give the same bytes, which proves that every field written is
    // also read back.
    EXPECT_EQ(leggi(dir / (nome + ".bis")), leggi(dir / nome)) << codice;
  }
  // Head, then three sets of 4 x 12 + 28 bytes.
  EXPECT_EQ(std::filesystem::file_size(dir / "1"), 2u + 3 * 76);
  // Head, nine sets of 4 x 11 + 28.
  EXPECT_EQ(std::filesystem::file_size(dir / "14"), 2u + 9 * 72);
  // Group head, element (head, sign, two sets), end byte.
  EXPECT_EQ(std::filesystem::file_size(dir / "6"), 2u + (2 + 1 + 76 + 76) + 1);
  // Group head, element (head, set, column, four numbers), end byte.
  EXPECT_EQ(std::filesystem::file_size(dir / "7"), 2u + (2 + 72 + 40 + 16) + 1);
  const auto& sq2 =
      dynamic_cast<const T_Sequela&>(*b.Cond<T_GestoreListaSQ>(7).Lista.CercaCondizione(1));
  EXPECT_EQ(sq2.Tipo, 6);
  EXPECT_EQ(sq2.Sequela.Segni[2], kSegnoX);
  EXPECT_FALSE(b.g.ListaCondizioni[3]->Attivo);

  // Copia gives an equal record too.
  Ambiente c;
  // Copia must carry every field that Salva writes, since its record must match the original byte
  // for byte.
  c.g.ListaCondizioni[7]->Copia(*a.g.ListaCondizioni[7]);
  scrivi(*c.g.ListaCondizioni[7], "7.copia");
  EXPECT_EQ(leggi(dir / "7.copia"), leggi(dir / "7"));
}
