// Counting and listing the columns contained in a forecast: the heart of the
// development of a system.
//
// A forecast marks any number of signs on matches 1-12 and any number of exact
// scores on matches 13-15. A column of length L (7..15) plays a matches of
// section 1, b of section 2 and c of section 3 with a + b + c = L, 3 <= a <= 6,
// 3 <= b <= 6, 1 <= c <= 3, one mark per played match. EnumeraColonne lists
// every such column inside the forecast, in this fixed order:
//   split (a, then b, then c ascending)
//   -> subset of section-1 positions -> of section 2 -> of section 3
//      (each in lexicographic order of positions)
//   -> marks in position order (position 1 outermost, 23 innermost; signs in
//      the order "1", "X", "2", exact scores by ascending outcome).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <utility>

#include "model/Colonna.h"
#include "model/Progresso.h"

namespace calvendo {

// Number of columns of that length contained in the column (counting mode of
// EnumeraColonne). The settine of a column are ContaColonne(c, 7).
std::int64_t ContaColonne(const T_Colonna& colonna, int lunghezza);

namespace enumerazione {

// The forecast as the enumerator reads it: positions without a match are
// ignored and sign masks keep only the three sign bits, so that a damaged
// record can never make the enumeration read or write outside the 15 matches.
T_Colonna PronosticoPulito(const T_Colonna& pronostico);

// Played positions of one section of a forecast.
struct TPosizioniSezione {
  int n = 0;
  std::array<int, 6> pos{};
};
TPosizioniSezione PosizioniGiocate(const T_Colonna& c, int sezione);

// One nested loop of the listing: a position and its marks, in order.
struct TLivello {
  int pos = 0;
  int n = 0;
  std::array<std::uint16_t, 16> valori{};
};
TLivello LivelloDi(const T_Colonna& c, int pos);

inline void Scrivi(T_Colonna& out, int pos, std::uint16_t v) {
  if (pos <= 20) {
    out.Segni[pos] = static_cast<std::uint8_t>(v);
  } else {
    out.Risultati[pos - 20] = v;
  }
}

// Calls f(scelti) for every k-subset of pos[0..n) in lexicographic order, the
// chosen positions ascending in scelti[0..k). Stops when f returns false;
// returns false in that case.
template <class F>
bool PerOgniSottoinsieme(const std::array<int, 6>& pos, int n, int k, F&& f) {
  std::array<int, 6> ind{};
  std::array<int, 6> scelti{};
  for (int i = 0; i < k; ++i) ind[i] = i;
  while (true) {
    for (int i = 0; i < k; ++i) scelti[i] = pos[ind[i]];
    if (!f(scelti)) return false;
    int i = k - 1;
    while (i >= 0 && ind[i] == n - k + i) --i;
    if (i < 0) return true;
    ++ind[i];
    for (int j = i + 1; j < k; ++j) ind[j] = ind[j - 1] + 1;
  }
}

// Lists the single-mark columns of one working column whose first k1 levels
// (section 1) are livelli[0..k1), the last level being an exact-score position.
// Returns false when cancelled.
template <class Callback>
bool EspandiColonna(const std::array<TLivello, 15>& livelli, int k, int k1, Callback& callback,
                    std::atomic<bool>& cancel, IProgresso* progresso) {
  auto fermato = [&] {
    if (progresso != nullptr) {
      progresso->ElaboraMessaggi();
      if (progresso->Annullato()) cancel.store(true, std::memory_order_relaxed);
    }
    return cancel.load(std::memory_order_relaxed);
  };

  T_Colonna out{};
  std::array<int, 15> indice{};
  for (int j = 0; j < k - 1; ++j) Scrivi(out, livelli[j].pos, livelli[j].valori[0]);
  const TLivello& ultimo = livelli[k - 1];
  std::uint16_t& parola = out.Risultati[ultimo.pos - 20];

  if (fermato()) return false;
  while (true) {
    for (int i = 0; i < ultimo.n; ++i) {
      parola = ultimo.valori[i];
      callback(std::as_const(out));
    }
    int j = k - 2;
    for (; j >= 0; --j) {
      const TLivello& l = livelli[j];
      if (++indice[j] < l.n) {
        Scrivi(out, l.pos, l.valori[indice[j]]);
        break;
      }
      indice[j] = 0;
      Scrivi(out, l.pos, l.valori[0]);
    }
    if (j < 0) return true;
    // A new combination of section-1 marks is fixed: the one point of the
    // listing where the interface may run and the user may stop us.
    if (j < k1 && fermato()) return false;
  }
}

}  // namespace enumerazione

// Lists (SoloConteggio false) or counts (true) the columns of length Lunghezza
// contained in the forecast. Listing calls callback(const T_Colonna&) once per
// column and leaves Count at 0; counting sets Count and calls nothing. Cancel
// is cleared at the start; in listing mode it is tested (after
// progresso->ElaboraMessaggi(), which may set it through Annullato()) each
// time a combination of section-1 marks is fixed. Returns true when the
// enumeration ran to its end. Nothing is allocated.
template <class Callback>
bool EnumeraColonne(const T_Colonna& pronostico, int lunghezza, Callback&& callback,
                    std::int64_t& count, std::atomic<bool>& cancel, bool soloConteggio,
                    IProgresso* progresso = nullptr) {
  using namespace enumerazione;
  cancel.store(false, std::memory_order_relaxed);
  count = 0;
  if (soloConteggio) {
    count = ContaColonne(pronostico, lunghezza);
    return true;
  }

  const T_Colonna f = PronosticoPulito(pronostico);
  const TPosizioniSezione s1 = PosizioniGiocate(f, 1);
  const TPosizioniSezione s2 = PosizioniGiocate(f, 2);
  const TPosizioniSezione s3 = PosizioniGiocate(f, 3);

  std::array<TLivello, 31> livelliPos{};
  for (int p : kPosizioniPartite) livelliPos[p] = LivelloDi(f, p);

  std::array<TLivello, 15> livelli{};
  for (int a = 1; a <= s1.n; ++a) {
    for (int b = 1; b <= s2.n; ++b) {
      for (int c = 1; c <= s3.n; ++c) {
        if (a + b + c != lunghezza) continue;
        if (a < 3 || a > 6 || b < 3 || b > 6 || c > 3) continue;
        const bool finito = PerOgniSottoinsieme(s1.pos, s1.n, a, [&](const auto& sA) {
          for (int i = 0; i < a; ++i) livelli[i] = livelliPos[sA[i]];
          return PerOgniSottoinsieme(s2.pos, s2.n, b, [&](const auto& sB) {
            for (int i = 0; i < b; ++i) livelli[a + i] = livelliPos[sB[i]];
            return PerOgniSottoinsieme(s3.pos, s3.n, c, [&](const auto& sC) {
              for (int i = 0; i < c; ++i) livelli[a + b + i] = livelliPos[sC[i]];
              return EspandiColonna(livelli, a + b + c, a, callback, cancel, progresso);
            });
          });
        });
        if (!finito) return false;
      }
    }
  }
  return true;
}

}  // namespace calvendo
