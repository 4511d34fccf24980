// Fixed-size arrays indexed from 1.
//
// The game speaks of positions 1..30, sign slots 1..20 and result words 1..10;
// every per-match record of the program is laid out that way on disk. Keeping
// the same 1-based indices in the code avoids a whole family of off-by-one
// mistakes when translating the rules of the game into loops.
#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>

namespace calvendo {

template <class T, std::size_t N>
struct TVettore1 {
  T v[N];

  static constexpr std::size_t size() { return N; }

  constexpr T& operator[](std::size_t i) {
    assert(i >= 1 && i <= N);
    return v[i - 1];
  }
  constexpr const T& operator[](std::size_t i) const {
    assert(i >= 1 && i <= N);
    return v[i - 1];
  }

  constexpr T* begin() { return v; }
  constexpr T* end() { return v + N; }
  constexpr const T* begin() const { return v; }
  constexpr const T* end() const { return v + N; }
  T* data() { return v; }
  const T* data() const { return v; }

  friend constexpr bool operator==(const TVettore1&, const TVettore1&) = default;
};

}  // namespace calvendo
