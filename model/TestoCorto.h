// A short text as the program's files store it: one length byte followed by
// exactly N character bytes in Windows-1252. Bytes after the text are kept as
// they lie (they are written back unchanged and ignored when reading).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/Codifica.h"

namespace calvendo {

template <std::size_t N>
struct TTestoCorto {
  static_assert(N <= 255);
  std::uint8_t Lunghezza = 0;
  char Caratteri[N]{};

  // The text in UTF-8. A length byte above N (a damaged record) reads as N.
  std::string Testo() const {
    return Cp1252ToUtf8(std::string_view(Caratteri, std::min<std::size_t>(Lunghezza, N)));
  }
  // Sets the text from UTF-8, cut to N characters.
  void Imposta(std::string_view utf8) {
    const std::string cp = Utf8ToCp1252(utf8, N);
    std::copy(cp.begin(), cp.end(), Caratteri);
    Lunghezza = static_cast<std::uint8_t>(cp.size());
  }

  friend bool operator==(const TTestoCorto&, const TTestoCorto&) = default;
};

}  // namespace calvendo
