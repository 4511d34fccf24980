// The measures of the sign-pattern conditions, as plain functions of a column.
//
// All of them read only the 20 sign bytes. The played-sign sequence of a
// column is the list of its non-zero sign bytes in slot order (section 1
// then section 2, unplayed matches left out).
#pragma once

#include <array>
#include <cstdint>

#include "model/Colonna.h"

namespace calvendo {

// The played sequence with what the measures derive from it, as bit masks
// over its indices 0..n-1.
struct TSequenzaSegni {
  std::array<std::uint8_t, 32> b{};  // b[0..n-1], zero after; valid when 'byte' is true
  int n = 0;
  std::array<std::uint32_t, 3> s{};  // b[j] is exactly "1", "X", "2"
  std::uint32_t cambi = 0;           // bit j (1..n-1): b[j] differs from b[j-1]
  bool multipli = false;             // some byte holds several signs
  bool byte = false;                 // b[] is filled in
};
// The whole profile, b[] included.
TSequenzaSegni SequenzaGiocata(const T_Colonna& c);
// The masks only (b[] too when some byte holds several signs): what most
// measures need, without writing the sequence byte by byte.
TSequenzaSegni ProfiloSegni(const T_Colonna& c);
void ProfiloSegni(const T_Colonna& c, TSequenzaSegni& s);
// Fills in b[] of a profile.
void CompletaByte(TSequenzaSegni& s, const T_Colonna& c);

// The length of the longest run of set bits among bits 0..29.
int CorsaPiuLunga(std::uint32_t x);

// Counts and longest runs of "1", "X", "2" over the 20 slots. A byte with one
// sign extends that sign's run and breaks the other two; 0 and bytes with
// several signs are skipped and break nothing.
struct T_QSegni {
  std::int16_t Segni1 = 0;
  std::int16_t SegniX = 0;
  std::int16_t Segni2 = 0;
};
void ContaSegni(const T_Colonna& c, T_QSegni& pt, T_QSegni& cs);
void ContaSegni(const TSequenzaSegni& s, const T_Colonna& c, T_QSegni& pt, T_QSegni& cs);

// Smallest, largest and total distance between consecutive occurrences of
// each sign in the played sequence (all 0 below two occurrences); index 0
// "1", 1 "X", 2 "2".
struct TDistanze {
  int Min = 0;
  int Max = 0;
  int Tot = 0;
};
using T_RisDistanze = std::array<TDistanze, 3>;
T_RisDistanze DistanzeSegni(const TSequenzaSegni& s);

// Runs of equal signs: how many have odd (D) or even (P) length, and the
// longest streak of consecutive runs of that parity.
struct TPariDispari {
  int DCs = 0, PCs = 0, DPt = 0, PPt = 0;
};
TPariDispari PariDispari(const TSequenzaSegni& s);

// Mirror pairs b[j], b[n-1-j] and shifted pairs b[j], b[j+h+c] (h = n/2, c =
// 1 for odd n): equal pairs and their longest streak.
struct TSimmetrie {
  int Dirette = 0, Inverse = 0, ConsDirette = 0, ConsInverse = 0;
};
TSimmetrie Simmetrie(const TSequenzaSegni& s, bool dirette, bool inverse);

// Sign changes of the played sequence, their longest streak, and which sign
// starts at each change.
struct T_EsameInt {
  std::int16_t PtGlobali = 0, CsGlobali = 0, PtSegni1 = 0, PtSegniX = 0, PtSegni2 = 0;
};
T_EsameInt Interruzioni(const TSequenzaSegni& s, bool globali, bool segni);

// How many of the 20 slots hold exactly segno, and its longest run (other
// played slots break it, empty slots are skipped).
int ContaSegno(const T_Colonna& c, std::uint8_t segno);
int ConsecutiviSegno(const T_Colonna& c, std::uint8_t segno);
int ContaSegno(const TSequenzaSegni& s, const T_Colonna& c, std::uint8_t segno);
int ConsecutiviSegno(const TSequenzaSegni& s, const T_Colonna& c, std::uint8_t segno);

// Occurrences of a sequence in the played sequence (the kinds of sequence
// are those of T_Sequela) and the longest run of occurrences found one after
// another.
void MisuraSequela(const TSequenzaSegni& s, int tipo, int lunghezza, int passoTrovata,
                   int passoNonTrovata, const T_Colonna& sequela, int& pres, int& cons);

}  // namespace calvendo
