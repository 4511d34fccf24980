/*
 * Unit tests pin down the column record: its byte layout, how match numbers map to positions, and
 * the counts, distance, compaction and merge computed over sign and outcome masks. They also check
 * the text forms of signs and outcomes, where each outcome sits on the slip's grid, the bit
 * helpers, the thirty-character ticket fields and the CP1252/UTF-8 conversions. Each test builds
 * its columns with ConSegni from position-mask pairs.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "model/ArrayPartite.h"
#include "model/Codifica.h"
#include "model/Colonna.h"

using namespace calvendo;

namespace {

// Low positions take sign masks, where 1, X and 2 are bits 1, 2 and 4, so 3 means 1X. Positions
// from 21 take outcome bitmasks.
T_Colonna ConSegni(std::initializer_list<std::pair<int, unsigned>> masks) {
  T_Colonna c{};
  for (auto [pos, m] : masks) c.ImpostaMaschera(pos, m);
  return c;
}

}  // namespace

TEST(Colonna, RecordLayoutIsTheFileLayout) {
  EXPECT_EQ(offsetof(T_Colonna, Segni), 0u);
  // Both arrays index from 1. Segni[1] is byte 0, and Risultati[k] is the little-endian word at
  // byte 20 + 2*(k-1), so Risultati[10] lands on bytes 38 and 39.
  EXPECT_EQ(offsetof(T_Colonna, Risultati), 20u);
  T_Colonna c{};
  c.Segni[1] = 7;
  c.Risultati[1] = 0x8001;  // outcomes 1 and 16 on match 13
  c.Risultati[10] = 0x0102;
  const auto* b = reinterpret_cast<const unsigned char*>(&c);
  EXPECT_EQ(b[0], 7);
  EXPECT_EQ(b[20], 0x01);  // little-endian words
  EXPECT_EQ(b[21], 0x80);
  EXPECT_EQ(b[38], 0x02);
  EXPECT_EQ(b[39], 0x01);
}

TEST(Colonna, MatchAndPositionMappingCoversEveryInput) {
  const int posizioni[] = {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16, 21, 22, 23};
  for (int m = 1; m <= 15; ++m) {
    EXPECT_EQ(PosizioneDiPartita(m), posizioni[m - 1]);
    EXPECT_EQ(PartitaDiPosizione(posizioni[m - 1]), m);
  }
  // Positions without a match follow the same formulas.
  EXPECT_EQ(PartitaDiPosizione(8), 8);
  // Positions 1-10 keep their number, 11-20 lose 4 and 21-30 lose 8, so 19 gives 15 and 30 gives
  // 22.
  EXPECT_EQ(PartitaDiPosizione(19), 15);
  EXPECT_EQ(PartitaDiPosizione(30), 22);
}

TEST(Colonna, SectionCountsAndMarks) {
  // 1X on match 1, 1X2 on match 2, 2 on match 7, outcomes 0-0,1-1,A on match 13.
  const T_Colonna c = ConSegni({{1, 3}, {2, 7}, {11, 4}, {21, 0x8021}});
  // Positions 1 and 2 fall in section 1, position 11 in section 2 and position 21 in section 3.
  // Sections outside 1-3 give 0.
  EXPECT_EQ(PartiteSezione(c, 1), 2);
  EXPECT_EQ(PartiteSezione(c, 2), 1);
  EXPECT_EQ(PartiteSezione(c, 3), 1);
  EXPECT_EQ(PartiteSezione(c, 0), 0);
  EXPECT_EQ(PartiteSezione(c, 4), 0);
  EXPECT_EQ(NumeroPartite(c), 4);
  // Only the three sign positions count as played. 0x8021 sets indices 1, 6 and 16, which gives
  // NumeroRisultati its 3, while mask 3 is the double and mask 7 the triple.
  EXPECT_EQ(NumeroSegniGiocati(c), 3);
  EXPECT_EQ(NumeroDoppie(c), 1);
  EXPECT_EQ(NumeroTriple(c), 1);
  EXPECT_EQ(NumeroRisultati(c), 3);
  // The text joins the sign texts in position order, 1X + 1X2 + 2, and leaves out the outcome
  // position.
  EXPECT_EQ(ColonnaToStr(c), "1X1X22");
  EXPECT_FALSE(ColonnaVuota(c));
  EXPECT_TRUE(ColonnaVuota(T_Colonna{}));
}

TEST(Colonna, Distance) {
  const T_Colonna a = ConSegni({{1, 1}, {2, 3}, {3, 4}, {21, 1}});
  // A position adds 1 when the two masks share no bit, and also when one side is empty.
  EXPECT_EQ(DistanzaColonne(a, a), 0);
  EXPECT_EQ(DistanzaColonne(a, T_Colonna{}), 4);  // every played position counts
  const T_Colonna b = ConSegni({{1, 2}, {2, 1}, {3, 4}, {21, 2}, {22, 1}});
  // pos 1: 1 vs X -> 1; pos 2: 1X vs 1 share -> 0; pos 3 equal; 21 differ -> 1; 22 vs 0 -> 1.
  EXPECT_EQ(DistanzaColonne(a, b), 3);
  EXPECT_EQ(DistanzaColonne(b, a), 3);
}

TEST(Colonna, CompattaSegniMovesSignsToTheFront) {
  T_Colonna c = ConSegni({{2, 1}, {5, 6}, {12, 4}, {21, 5}});
  int n = -1;
  // n starts at -1 so the test sees it overwritten with the number of signs kept. Positions 2, 5
  // and 12 move to 1, 2 and 3 in their order.
  CompattaSegni(c, n);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(c, ConSegni({{1, 1}, {2, 6}, {3, 4}}));  // result words cleared
}

TEST(Colonna, UnisciPronosticoTakesSignsAndScores) {
  const T_Colonna a = ConSegni({{1, 1}, {21, 1}});
  const T_Colonna b = ConSegni({{2, 2}, {22, 8}});
  T_Colonna t = ConSegni({{3, 4}});
  // t keeps only a's signs and b's outcomes. t's own sign at 3, a's outcome at 21 and b's sign at
  // 2 are all gone.
  UnisciPronostico(a, b, t);
  EXPECT_EQ(t, ConSegni({{1, 1}, {22, 8}}));
}

TEST(Colonna, SignTexts) {
  struct Caso {
    const char* testo;
    int valore;
  };
  // Lower-case x and surrounding spaces are accepted, and text that is not a sign, such as * or A,
  // gives 0.
  const Caso casi[] = {{"1", 1},     {"X", 2},  {"x", 2},  {"2", 4},  {"*", 0}, {"", 0},
                       {" 1X2 ", 7}, {"X2", 6}, {"1X", 3}, {"12", 5}, {"A", 0}};
  for (const auto& c : casi) EXPECT_EQ(StrToSegno(c.testo), c.valore) << c.testo;
  EXPECT_EQ(SegnoToStr(0), "");
  EXPECT_EQ(SegnoToStr(7), "1X2");
  EXPECT_EQ(SegnoToStr(6), "X2");
  // Letters always come out in the order 1, X, 2, so 5 reads 12.
  EXPECT_EQ(SegnoToStr(5), "12");
}

TEST(Colonna, OutcomeTexts) {
  const unsigned m = MascheraDiIndice(1) | MascheraDiIndice(6);
  // The second argument caps how many names are listed, in index order. When more remain, ...
  // follows the last name listed.
  EXPECT_EQ(RisultatiToStr(m, 5), "0-0,1-1");
  EXPECT_EQ(RisultatiToStr(m, 1), "0-0...");
  EXPECT_EQ(RisultatiToStr(m | MascheraDiIndice(16), 1), "0-0...");
  EXPECT_EQ(RisultatiToStr(m | MascheraDiIndice(16), 2), "0-0,1-1...");
  EXPECT_EQ(RisultatiToStr(0, 3), "");
  EXPECT_EQ(RisultatiToStr(0xFFFF, 16).size(), 16 * 4 - 1 - 2);  // 15 names of 3 + "A", 15 commas

  EXPECT_EQ(StrToRisultato(""), 0);
  EXPECT_EQ(StrToRisultato("A"), 1 << 15);
  EXPECT_EQ(StrToRisultato("altro"), 1 << 15);  // any text starting with A
  // MascheraDiIndice(i) is 1 << (i-1), so 2-1, index 10, is bit 9. A score with no name of its
  // own, such as 4-0, gives -1.
  EXPECT_EQ(StrToRisultato("2-1"), 1 << 9);
  EXPECT_EQ(StrToRisultato("4-0"), -1);
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(StrToRisultato(NomiRisultati[i]), MascheraDiIndice(i));
}

TEST(Colonna, IndiceRisultato) {
  // Scores without a name of their own, such as 4-0 or 3-3, fall into index 16, the A outcome.
  EXPECT_EQ(IndiceRisultato(4, 0), 16);
  EXPECT_EQ(IndiceRisultato(2, 1), 10);
  EXPECT_EQ(IndiceRisultato(0, 0), 1);
  EXPECT_EQ(IndiceRisultato(3, 2), 15);
  EXPECT_EQ(IndiceRisultato(3, 3), 16);
}

TEST(Colonna, EveryOutcomeHasItsPlaceOnTheSlip) {
  // name -> sign group, row: the slip's grid of six rows per sign.
  struct Caso {
    const char* nome;
    int segno, riga;
  };
  const Caso casi[] = {{"1-0", 0, 0}, {"2-0", 0, 1}, {"2-1", 0, 2}, {"3-0", 0, 3},
                       {"3-1", 0, 4}, {"3-2", 0, 5}, {"0-0", 1, 0}, {"1-1", 1, 1},
                       {"2-2", 1, 2}, {"A", 1, 5},   {"0-1", 2, 0}, {"0-2", 2, 1},
                       {"1-2", 2, 2}, {"0-3", 2, 3}, {"1-3", 2, 4}, {"2-3", 2, 5}};
  for (const auto& c : casi) {
    // Both outputs start at -9 so the test sees each one written. Group 0 holds home wins, group 1
    // draws and group 2 away wins.
    int segno = -9, riga = -9;
    PosizioneRisultato(static_cast<unsigned>(StrToRisultato(c.nome)), segno, riga);
    EXPECT_EQ(segno, c.segno) << c.nome;
    EXPECT_EQ(riga, c.riga) << c.nome;
  }
  int segno = 0, riga = 0;
  // Several outcomes: the first one decides.
  PosizioneRisultato(MascheraDiIndice(12) | MascheraDiIndice(16), segno, riga);
  // Index 12 comes before 16 and sits in group 2, row 5.
  EXPECT_EQ(segno, 2);
  EXPECT_EQ(riga, 5);
}

TEST(Colonna, BitHelpers) {
  EXPECT_EQ(IndicePrimoBit(0), 0);
  // The index counts from 1, so 0x0C, whose lowest set bit is bit 2, gives 3, and 0 means no bit
  // is set.
  EXPECT_EQ(IndicePrimoBit(1), 1);
  EXPECT_EQ(IndicePrimoBit(0x8000), 16);
  EXPECT_EQ(IndicePrimoBit(0x10000), 0);  // only bits 0-15 count
  EXPECT_EQ(IndicePrimoBit(0x0C), 3);
  EXPECT_EQ(ContaBit16(0xFFFF), 16);
  EXPECT_EQ(MascheraDiIndice(16), 0x8000);
}

TEST(ArrayPartite, TicketTextsAreCp1252AndCutToThirtyCharacters) {
  T_Schedina s{};
  s[1].SquadraCasa.Imposta("Città di Castello");
  // Imposta stores the UTF-8 input as CP1252, so à becomes byte 0xE0 right after Citt.
  EXPECT_EQ(s[1].SquadraCasa.Lunghezza, 17);  // one byte per character
  EXPECT_EQ(static_cast<unsigned char>(s[1].SquadraCasa.Caratteri[4]), 0xE0);
  EXPECT_EQ(s[1].SquadraCasa.Testo(), "Città di Castello");
  s[30].SquadraFuoriCasa.Imposta(std::string(29, 'a') + "€€");
  // Twenty-nine letters plus two euro signs come to 31 characters. The cut keeps the first euro
  // sign, stored as 0x80.
  EXPECT_EQ(s[30].SquadraFuoriCasa.Lunghezza, 30);
  EXPECT_EQ(static_cast<unsigned char>(s[30].SquadraFuoriCasa.Caratteri[29]), 0x80);
  // A damaged length byte never reads past the field.
  s[2].SquadraCasa.Lunghezza = 200;
  EXPECT_EQ(s[2].SquadraCasa.Testo().size(), 30u);
}

TEST(Codifica, RoundTripOfEveryByte) {
  std::string tutti;
  for (int b = 1; b < 256; ++b) tutti += static_cast<char>(b);
  // Bytes 1-255 survive the trip to UTF-8 and back. A character CP1252 lacks, or a cut sequence,
  // becomes ?.
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(tutti)), tutti);
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "€");
  EXPECT_EQ(Utf8ToCp1252("日本"), "??");
  EXPECT_EQ(Utf8ToCp1252("\xC3"), "?");  // cut sequence
  // LunghezzaUtf8 counts characters, not bytes, so à and € count one each.
  EXPECT_EQ(LunghezzaUtf8("Città €"), 7u);
}
