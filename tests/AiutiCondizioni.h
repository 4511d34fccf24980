// Fixtures shared by the tests of the conditions.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "cli/Notazione.h"
#include "conditions/Gestore.h"
#include "model/Enumerazione.h"
#include "tests/Aiuti.h"

namespace calvendo::test {

// A column with the given signs on slots 1, 2, 3, ... ("." leaves a slot
// empty, "1X" marks two signs).
inline T_Colonna Segni(const std::string& testo) {
  T_Colonna c{};
  int slot = 1;
  for (const auto& campo : cli::DividiCampi(testo)) {
    if (campo != ".") {
      c.Segni[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(StrToSegno(campo));
    }
    ++slot;
  }
  return c;
}

// The columns of a forecast the manager keeps, after its preparation.
inline std::vector<T_Colonna> Sviluppo(T_GestoreCondizionamenti& g, const T_Colonna& f, int l) {
  g.Prepara();
  std::vector<T_Colonna> v;
  std::atomic<bool> annulla{false};
  std::int64_t n = 0;
  EnumeraColonne(
      f, l,
      [&](const T_Colonna& c) {
        if (g.VerificaCondizioni(c)) v.push_back(c);
      },
      n, annulla, false);
  return v;
}

// The columns of a forecast a filter written in the test keeps.
inline std::vector<T_Colonna> Filtra(const T_Colonna& f, int l,
                                     const std::function<bool(const T_Colonna&)>& ok) {
  std::vector<T_Colonna> v;
  for (const auto& c : Elenco(f, l)) {
    if (ok(c)) v.push_back(c);
  }
  return v;
}

}  // namespace calvendo::test
