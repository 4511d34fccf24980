/*
 * Keeps small ordered sets of int16 numbers in 1-based Numeri[1..NumNum]. Adding, intersecting and
 * removing all shift later entries down. A column can also be turned into such a set.
 */
#include "model/Combinazione.h"

#include <utility>

namespace calvendo {

void TCombinazione::Clear() {
  NumNum = 0;
  Numeri = TVet100{};
}

void TCombinazione::Copia(const TCombinazione& comb) {
  Numeri = comb.Numeri;
  NumNum = comb.NumNum;
}

bool TCombinazione::Contiene(int num) const {
  for (int i = 1; i <= NumNum; ++i) {
    if (Numeri[i] == num) return true;
  }
  return false;
}

void TCombinazione::Ordina() {
  // Selection sort: the sets hold a handful of numbers.
  for (int i = 1; i < NumNum; ++i) {
    int minimo = i;
    for (int j = i + 1; j <= NumNum; ++j) {
      if (Numeri[j] < Numeri[minimo]) minimo = j;
    }
    if (minimo != i) std::swap(Numeri[i], Numeri[minimo]);
  }
}

void TCombinazione::AddComb(const TCombinazione& comb) {
  for (int i = 1; i <= comb.NumNum; ++i) {
    const int n = comb.Numeri[i];
    // Numbers already present, and any beyond the 100 slots, are skipped without notice, so the
    // sorted union gains no duplicates.
    if (!Contiene(n) && NumNum < static_cast<int>(TVet100::size())) {
      Numeri[++NumNum] = static_cast<std::int16_t>(n);
    }
  }
  Ordina();
}

void TCombinazione::AndComb(const TCombinazione& comb) {
  int i = 1;
  while (i <= NumNum) {
    // i does not advance after a removal, because Rimuovi shifts the next number into slot i.
    if (!comb.Contiene(Numeri[i])) {
      Rimuovi(Numeri[i]);
    } else {
      ++i;
    }
  }
}

void TCombinazione::Rimuovi(int numero) {
  for (int i = 1; i <= NumNum; ++i) {
    if (Numeri[i] != numero) continue;
    // Only the first match is removed, and the freed last slot is zeroed.
    for (int j = i; j < NumNum; ++j) Numeri[j] = Numeri[j + 1];
    Numeri[NumNum] = 0;
    --NumNum;
    return;
  }
}

void TCombinazione::Rimuovi(std::initializer_list<int> numeri) {
  for (int n : numeri) Rimuovi(n);
}

void ColonnaToCombinazione(const T_Colonna& c, TCombinazione& comb) {
  // Sign bytes copy unchanged, but a result word with bit 15 set turns negative: 0x8000 becomes
  // -32768. Numeri beyond 30 keep their old values.
  for (int p = 1; p <= 20; ++p) comb.Numeri[p] = c.Segni[p];
  // A result word can use all 16 bits; the number keeps the same bit pattern.
  for (int w = 1; w <= 10; ++w) comb.Numeri[20 + w] = static_cast<std::int16_t>(c.Risultati[w]);
  comb.NumNum = 30;
}

}  // namespace calvendo
