// Texts are single-byte Windows-1252 on disk and UTF-8 in memory; this is the
// one place that converts between the two.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace calvendo {

// Every byte has a meaning except 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which are
// kept as the control characters U+0081.. so that no byte is ever lost.
std::string Cp1252ToUtf8(std::string_view cp1252);

// Characters with no Windows-1252 byte become '?'. When maxCaratteri is given,
// the text is cut to that many characters (characters, not bytes).
std::string Utf8ToCp1252(std::string_view utf8, std::size_t maxCaratteri = std::string::npos);

// Number of characters (code points) of a UTF-8 text.
std::size_t LunghezzaUtf8(std::string_view utf8);

// One code point appended to a UTF-8 text.
void AggiungiUtf8(std::string& out, char32_t cp);
// The code point at byte i, moving i past it. A malformed sequence gives
// U+FFFD and moves one byte; valido, when given, says which happened.
char32_t LeggiUtf8(std::string_view s, std::size_t& i, bool* valido = nullptr);

}  // namespace calvendo
