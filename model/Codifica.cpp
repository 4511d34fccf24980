/*
 * Converts text between single-byte Windows-1252, used on disk, and UTF-8, used in memory. Bytes
 * 0x80..0x9F go through the kAlti table, and every other byte maps to the code point of the same
 * value; the reverse direction searches that table. One shared decoder turns each UTF-8 sequence
 * into a code point. On malformed input it gives U+FFFD and moves one byte, and the counting and
 * reading functions reuse it.
 */
#include "model/Codifica.h"

#include <array>
#include <cstdint>

namespace calvendo {

namespace {

// Code points of bytes 0x80..0x9F; the rest of Windows-1252 equals Latin-1.
constexpr std::array<char32_t, 32> kAlti = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Chooses the length by code point range: below 0x80 one byte, below 0x800 two, below 0x10000
// three, else four; 0xE9 becomes C3 A9.
void AggiungiUtf8Interno(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one code point; a malformed sequence yields U+FFFD and one byte.
char32_t LeggiUtf8Interno(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int extra = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + extra >= s.size()) {  // sequence cut short by the end of the text
    ++i;
    return 0xFFFD;
  }
  // Each continuation byte must start with bits 10; otherwise only the lead byte is consumed, so
  // the next call starts again on the offending byte.
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += extra + 1;
  return cp;
}

int ByteCp1252(char32_t cp) {
  // Code points 0..0x7F and 0xA0..0xFF are their own byte. The table is searched only for the
  // rest, so the control characters kept by Cp1252ToUtf8 find their own bytes again; -1 means no
  // byte exists.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (std::size_t k = 0; k < kAlti.size(); ++k) {
    if (kAlti[k] == cp) return static_cast<int>(0x80 + k);
  }
  return -1;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size());
  for (char ch : cp1252) {
    const auto b = static_cast<unsigned char>(ch);
    // Each input byte gives exactly one code point, so the result has as many characters as the
    // input has bytes.
    AggiungiUtf8Interno(out, b >= 0x80 && b < 0xA0 ? kAlti[b - 0x80] : char32_t{b});
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view utf8, std::size_t maxCaratteri) {
  std::string out;
  std::size_t i = 0;
  // Each decoded character adds exactly one byte, so out.size() counts characters and the cut
  // falls on a character boundary. Malformed input decodes to U+FFFD, which has no byte and
  // becomes '?'.
  while (i < utf8.size() && out.size() < maxCaratteri) {
    const int b = ByteCp1252(LeggiUtf8Interno(utf8, i));
    out += static_cast<char>(b < 0 ? '?' : b);
  }
  return out;
}

std::size_t LunghezzaUtf8(std::string_view utf8) {
  std::size_t n = 0;
  std::size_t i = 0;
  // A malformed byte counts as one character, matching the single '?' that Utf8ToCp1252 writes for
  // it.
  while (i < utf8.size()) {
    LeggiUtf8Interno(utf8, i);
    ++n;
  }
  return n;
}

void AggiungiUtf8(std::string& out, char32_t cp) {
  AggiungiUtf8Interno(out, cp);
}

char32_t LeggiUtf8(std::string_view s, std::size_t& i, bool* valido) {
  const std::size_t inizio = i;
  const char32_t c = LeggiUtf8Interno(s, i);
  // U+FFFD written out in the text is three bytes; the stand-in for a
  // malformed byte is one.
  if (valido != nullptr) *valido = !(c == 0xFFFD && i == inizio + 1);
  return c;
}

}  // namespace calvendo
