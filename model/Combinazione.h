// Two small holders used around the column utilities.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "model/Colonna.h"
#include "model/Vettore.h"

namespace calvendo {

// One column on the heap, zero-filled, so that columns can sit in generic
// object lists (the sorting and editing windows keep them that way).
struct TListCol {
  T_Colonna Col{};
};

using TVet100 = TVettore1<std::int16_t, 100>;

// A small ordered set of numbers, kept in Numeri[1..NumNum].
class TCombinazione {
 public:
  explicit TCombinazione(int numNum = 0) : NumNum(static_cast<std::int16_t>(numNum)) {}

  TVet100 Numeri{};
  std::int16_t NumNum = 0;

  void Clear();
  void Copia(const TCombinazione& comb);
  bool Contiene(int num) const;
  void Ordina();
  // Appends every number of Comb not yet present, then sorts.
  void AddComb(const TCombinazione& comb);
  // Keeps only the numbers that Comb contains.
  void AndComb(const TCombinazione& comb);
  // Removes each given number that is present.
  void Rimuovi(std::initializer_list<int> numeri);
  void Rimuovi(int numero);
};

// Numeri[1..20] = the 20 sign bytes, Numeri[21..30] = the 10 result words, NumNum = 30.
void ColonnaToCombinazione(const T_Colonna& c, TCombinazione& comb);

}  // namespace calvendo
