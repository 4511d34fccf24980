// Plain, slow versions of the sign measures: a walk over the sequence that
// says what each measure is, to check the fast versions against on many
// columns.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "conditions/MisureSegni.h"

namespace calvendo::test::riferimento {

// Holds the played signs of a column in play order, with unplayed positions dropped; n is how many
// are kept, so b[0..n-1] is the sequence the other measures walk.
struct TSeq {
  std::uint8_t b[20]{};
  int n = 0;
};

// Reads positions 1 to 20 and keeps every nonzero byte, so a zero (not played) closes no gap in
// the sequence.
inline TSeq Sequenza(const T_Colonna& c) {
  TSeq s;
  for (int p = 1; p <= 20; ++p) {
    if (c.Segni[p] != 0) s.b[s.n++] = c.Segni[p];
  }
  return s;
}

// Counts each sign and its longest run in one pass: a sign extends its own run and zeroes the
// other two, while an unplayed position is skipped and breaks no run. Example: 1 1 . 1 X gives
// count 3 and run 3 for "1", count 1 and run 1 for "X".
inline void ContaSegni(const T_Colonna& c, T_QSegni& pt, T_QSegni& cs) {
  int conta[3] = {0, 0, 0}, corsa[3] = {0, 0, 0}, lunga[3] = {0, 0, 0};
  for (int p = 1; p <= 20; ++p) {
    int k;
    switch (c.Segni[p]) {
      case kSegno1:
        k = 0;
        break;
      case kSegnoX:
        k = 1;
        break;
      case kSegno2:
        k = 2;
        break;
      default:
        continue;
    }
    ++conta[k];
    lunga[k] = std::max(lunga[k], ++corsa[k]);
    corsa[(k + 1) % 3] = 0;
    corsa[(k + 2) % 3] = 0;
  }
  pt = {static_cast<std::int16_t>(conta[0]), static_cast<std::int16_t>(conta[1]),
        static_cast<std::int16_t>(conta[2])};
  cs = {static_cast<std::int16_t>(lunga[0]), static_cast<std::int16_t>(lunga[1]),
        static_cast<std::int16_t>(lunga[2])};
}

// For each sign, takes the smallest and largest gap between successive occurrences and the span
// from first to last occurrence. A sign met fewer than twice leaves its entry zeroed. Example: "1"
// at indices 0, 3, 4 gives 1, 3, 4.
inline T_RisDistanze DistanzeSegni(const TSeq& s) {
  T_RisDistanze r{};
  const std::uint8_t segni[3] = {kSegno1, kSegnoX, kSegno2};
  for (int k = 0; k < 3; ++k) {
    int precedente = -1, minimo = 0, massimo = 0, primo = -1;
    for (int i = 0; i < s.n; ++i) {
      if (s.b[static_cast<std::size_t>(i)] != segni[k]) continue;
      if (precedente >= 0) {
        const int d = i - precedente;
        // Gaps are at least 1, so 0 marks that no gap has been seen yet.
        minimo = minimo == 0 ? d : std::min(minimo, d);
        massimo = std::max(massimo, d);
      } else {
        primo = i;
      }
      precedente = i;
    }
    if (primo >= 0 && precedente > primo)
      r[static_cast<std::size_t>(k)] = {minimo, massimo, precedente - primo};
  }
  return r;
}

// Cuts the sequence into runs of equal signs and sorts them by length. Odd runs count in DPt and
// even runs in PPt, each with its longest streak of consecutive runs of that parity. Example: 1 1
// X 2 2 2 has runs 2, 1, 3, giving PPt 1 and DPt 2 with DCs 2.
inline TPariDispari PariDispari(const TSeq& s) {
  TPariDispari r;
  int streakD = 0, streakP = 0;
  int i = 0;
  while (i < s.n) {
    int j = i + 1;
    while (j < s.n && s.b[static_cast<std::size_t>(j)] == s.b[static_cast<std::size_t>(i)]) ++j;
    if ((j - i) % 2 == 1) {
      ++r.DPt;
      r.DCs = std::max(r.DCs, ++streakD);
      streakP = 0;
    } else {
      ++r.PPt;
      r.PCs = std::max(r.PCs, ++streakP);
      streakD = 0;
    }
    i = j;
  }
  return r;
}

// Compares each position of the first half with another position. For dirette that is its mirror
// from the end; for inverse it is the same place in the second half, past the middle sign when n
// is odd. Example: n = 5 gives h 2 and c 1, so inverse compares 0 with 3 and 1 with 4.
inline TSimmetrie Simmetrie(const TSeq& s, bool dirette, bool inverse) {
  TSimmetrie r;
  const int h = s.n / 2;
  const int c = s.n % 2;
  auto confronta = [&](auto altro, int& uguali, int& cons) {
    int streak = 0;
    for (int j = 0; j < h; ++j) {
      if (s.b[static_cast<std::size_t>(j)] == s.b[static_cast<std::size_t>(altro(j))]) {
        ++uguali;
        cons = std::max(cons, ++streak);
      } else {
        streak = 0;
      }
    }
  };
  if (dirette) confronta([&](int j) { return s.n - 1 - j; }, r.Dirette, r.ConsDirette);
  if (inverse) confronta([&](int j) { return j + h + c; }, r.Inverse, r.ConsInverse);
  return r;
}

// A break is a position whose sign differs from the previous one. A repeat ends the streak of
// successive breaks, and the per-sign counts credit the sign that starts the new run.
inline T_EsameInt Interruzioni(const TSeq& s, bool globali, bool segni) {
  T_EsameInt r;
  int streak = 0;
  for (int p = 1; p < s.n; ++p) {
    const std::uint8_t inizio = s.b[static_cast<std::size_t>(p)];
    if (inizio == s.b[static_cast<std::size_t>(p - 1)]) {
      streak = 0;
      continue;
    }
    if (globali) {
      ++r.PtGlobali;
      r.CsGlobali = static_cast<std::int16_t>(std::max<int>(r.CsGlobali, ++streak));
    }
    if (segni) {
      if (inizio == kSegno1) ++r.PtSegni1;
      if (inizio == kSegnoX) ++r.PtSegniX;
      if (inizio == kSegno2) ++r.PtSegni2;
    }
  }
  return r;
}

inline int ContaSegno(const T_Colonna& c, std::uint8_t segno) {
  int n = 0;
  for (int p = 1; p <= 20; ++p) n += c.Segni[p] == segno;
  return n;
}

// Runs through unplayed positions, so only a different played sign resets the run.
inline int ConsecutiviSegno(const T_Colonna& c, std::uint8_t segno) {
  int corsa = 0, lunga = 0;
  for (int p = 1; p <= 20; ++p) {
    const std::uint8_t b = c.Segni[p];
    if (b == 0) continue;
    if (b == segno) {
      lunga = std::max(lunga, ++corsa);
    } else {
      corsa = 0;
    }
  }
  return lunga;
}

namespace dettaglio {

// Number of distinct signs of a window, counted left to right and stopped as
// soon as it passes 'limite'.
inline int SegniDistinti(const std::uint8_t* w, int l, int limite) {
  std::uint8_t visti[20];
  int n = 0;
  // Stops once more than limite signs are seen, so the result can be at most limite + 1.
  for (int i = 0; i < l && n <= limite; ++i) {
    if (std::find(visti, visti + n, w[i]) == visti + n) visti[n++] = w[i];
  }
  return n;
}

// Type 1 needs the window to equal the sequela's signs from position 1. Types 2 to 4 need exactly
// tipo - 1 distinct signs.
inline bool Trovata(const std::uint8_t* w, int l, int tipo, const T_Colonna& sequela) {
  switch (tipo) {
    case 1:
      for (int i = 0; i < l; ++i) {
        if (w[i] != sequela.Segni[static_cast<std::size_t>(i + 1)]) return false;
      }
      return true;
    case 2:
    case 3:
    case 4:
      return SegniDistinti(w, l, tipo - 1) == tipo - 1;
    default:  // type 5 wants four distinct signs: a sign column never has them
      return false;
  }
}

// The generic kind: the most frequent window content.
inline void SequelaGenerica(const TSeq& s, int l, int passoTrovata, int passoNonTrovata, int& pres,
                            int& cons) {
  // With steps l and 1, every start is scanned, but a repeat overlapping the last kept occurrence
  // of its content is not counted.
  const bool senzaSovrapposizioni = passoTrovata == l && passoNonTrovata == 1;
  const int passo = senzaSovrapposizioni ? 1 : passoTrovata;
  struct TVoce {
    int inizio;  // where the content was first met
    std::vector<int> posizioni;
  };
  std::vector<TVoce> voci;
  for (int i = 1; i <= s.n - l + 1; i += passo) {
    const std::uint8_t* w = s.b + (i - 1);
    auto it = std::find_if(voci.begin(), voci.end(), [&](const TVoce& v) {
      return std::memcmp(s.b + (v.inizio - 1), w, static_cast<std::size_t>(l)) == 0;
    });
    if (it == voci.end()) {
      voci.push_back({i, {i}});
    } else if (!(senzaSovrapposizioni && i < it->posizioni.back() + l)) {
      it->posizioni.push_back(i);
    }
  }
  const TVoce* migliore = nullptr;
  for (const TVoce& v : voci) {
    // The strict comparison keeps the earliest content when counts tie.
    if (migliore == nullptr || v.posizioni.size() > migliore->posizioni.size()) migliore = &v;
  }
  if (migliore == nullptr) return;
  pres = static_cast<int>(migliore->posizioni.size());
  // A content met only once leaves cons at 0.
  if (pres < 2) return;
  int catena = 1;
  cons = 1;
  for (std::size_t k = 1; k < migliore->posizioni.size(); ++k) {
    // The chain grows only when two occurrences abut exactly, starting l apart.
    catena = migliore->posizioni[k] - migliore->posizioni[k - 1] == l ? catena + 1 : 1;
    cons = std::max(cons, catena);
  }
}

}  // namespace dettaglio

inline void MisuraSequela(const TSeq& s, int tipo, int lunghezza, int passoTrovata,
                          int passoNonTrovata, const T_Colonna& sequela, int& pres, int& cons) {
  pres = 0;
  cons = 0;
  const int l = lunghezza;
  // A damaged record must not make the walk stand still or run past the column.
  if (l < 1 || l > s.n || l > 20) return;
  passoTrovata = std::max(passoTrovata, 1);
  passoNonTrovata = std::max(passoNonTrovata, 1);
  if (tipo == 6) {
    dettaglio::SequelaGenerica(s, l, passoTrovata, passoNonTrovata, pres, cons);
    return;
  }
  int corsa = 0;
  int i = 1;
  // Starts are 1-based; the last window that fits begins at n - l + 1. A hit advances by
  // passoTrovata, and a miss advances by passoNonTrovata and breaks the run.
  while (i <= s.n - l + 1) {
    if (dettaglio::Trovata(s.b + (i - 1), l, tipo, sequela)) {
      ++pres;
      cons = std::max(cons, ++corsa);
      i += passoTrovata;
    } else {
      corsa = 0;
      i += passoNonTrovata;
    }
  }
}

}  // namespace calvendo::test::riferimento
