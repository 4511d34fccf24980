// The streams of columns the condition benchmarks judge, each listed once.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "cli/Notazione.h"
#include "model/Enumerazione.h"

namespace calvendo::bench {

// The first 'massimo' columns of a forecast at a length.
inline std::vector<T_Colonna> ColonneDi(const char* pronostico, int lunghezza,
                                        std::size_t massimo = SIZE_MAX) {
  std::string e;
  const T_Colonna f = cli::LeggiPronostico(pronostico, e).value();
  std::vector<T_Colonna> c;
  std::atomic<bool> annulla{false};
  std::int64_t n = 0;
  EnumeraColonne(
      f, lunghezza,
      [&](const T_Colonna& x) {
        if (c.size() < massimo) c.push_back(x);
      },
      n, annulla, false);
  return c;
}

// 12 triples and one exact score at length 13: 531 441 columns, each with
// signs of its own.
inline const std::vector<T_Colonna>& ColonneDistinte() {
  static const std::vector<T_Colonna> v =
      ColonneDi("1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 0-0 . .", 13);
  return v;
}

// The first 4 million columns of 12 triples and three exact-score matches of
// 4 outcomes at length 15: runs of 64 columns share their signs, as in a
// real development.
inline const std::vector<T_Colonna>& ColonneSviluppo() {
  static const std::vector<T_Colonna> v = ColonneDi(
      "1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 0-0+1-1+2-1+A 1-0+0-1+2-2+A 0-0+1-0+0-1+1-1",
      15, 4'000'000);
  return v;
}

}  // namespace calvendo::bench
