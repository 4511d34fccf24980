#pragma once

#include <string>

namespace calvendo {

inline constexpr int kNumeroVersione = 122;

// The version number divided by 100 with two decimals (122 -> "1.22"); when
// the text contains "00" its fourth character goes (100 -> "1.0").
std::string TestoVersione(int numero = kNumeroVersione);

}  // namespace calvendo
