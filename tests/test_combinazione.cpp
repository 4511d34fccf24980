/*
 * Tests TCombinazione, a list of numbers held in slots 1 to NumNum of Numeri: sorting, union,
 * intersection, removal, membership, copy and clear, and filling one from a column. The helper Di
 * fills a combination from a literal list, and Numeri reads slots 1..NumNum back so results
 * compare as vectors. Slot 0 is never written or read by either helper.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/Combinazione.h"

using namespace calvendo;

namespace {

TCombinazione Di(std::initializer_list<int> numeri) {
  TCombinazione c;
  // The pre-increment puts the first number in slot 1, which is where Numeri starts reading;
  // NumNum ends equal to the count of numbers given.
  for (int n : numeri) c.Numeri[++c.NumNum] = static_cast<std::int16_t>(n);
  return c;
}

std::vector<int> Numeri(const TCombinazione& c) {
  std::vector<int> v;
  for (int i = 1; i <= c.NumNum; ++i) v.push_back(c.Numeri[i]);
  return v;
}

}  // namespace

TEST(Combinazione, SetOperations) {
  TCombinazione a = Di({9, 3, 5});
  a.Ordina();
  EXPECT_EQ(Numeri(a), (std::vector<int>{3, 5, 9}));
  a.AddComb(Di({5, 1, 12}));
  EXPECT_EQ(Numeri(a), (std::vector<int>{1, 3, 5, 9, 12}));
  a.AndComb(Di({12, 3, 7, 9}));
  EXPECT_EQ(Numeri(a), (std::vector<int>{3, 9, 12}));
  EXPECT_EQ(a.Numeri[4], 0);  // freed slots are zeroed
  a.Rimuovi({3, 42});
  EXPECT_EQ(Numeri(a), (std::vector<int>{9, 12}));
  EXPECT_EQ(a.Numeri[3], 0);
  EXPECT_TRUE(a.Contiene(12));
  EXPECT_FALSE(a.Contiene(3));
  TCombinazione b(4);
  EXPECT_EQ(b.NumNum, 4);
  b.Copia(a);
  EXPECT_EQ(Numeri(b), Numeri(a));
  b.Clear();
  EXPECT_EQ(b.NumNum, 0);
  EXPECT_EQ(b.Numeri[1], 0);
}

TEST(Combinazione, FromColumn) {
  T_Colonna c{};
  c.Segni[1] = 3;
  c.Segni[20] = 4;
  c.Risultati[1] = 0x8000;
  TCombinazione comb;
  ColonnaToCombinazione(c, comb);
  // Slots 1-20 take the signs, and the results follow from slot 21 (Risultati[1] lands at 21),
  // giving 30 numbers in all; slot 31 stays 0.
  EXPECT_EQ(comb.NumNum, 30);
  EXPECT_EQ(comb.Numeri[1], 3);
  EXPECT_EQ(comb.Numeri[20], 4);
  // Read back as unsigned because 0x8000 does not fit as a positive int16.
  EXPECT_EQ(static_cast<std::uint16_t>(comb.Numeri[21]), 0x8000);
  EXPECT_EQ(comb.Numeri[31], 0);
  TListCol l;
  // A default-built TListCol holds a column that counts as empty.
  EXPECT_TRUE(ColonnaVuota(l.Col));
}
