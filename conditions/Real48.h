// The 6-byte real of the condition files' interval bounds.
//
// Byte 0 is the exponent e biased by 129 (e = 0 means the value 0); bytes 1..5
// hold the 39-bit fraction, least significant byte first, with the sign in
// the top bit of byte 5: value = (-1)^sign x 2^(e - 129) x (1 + fraction / 2^39).
//
// Every 6-byte value converts to a double exactly (a double has more fraction
// and exponent bits), and back to the same 6 bytes, except the non-canonical
// zeros (e = 0 with other bits set), which all read as 0 and write back as six
// zero bytes. A double is written rounded to the nearest 39-bit fraction (ties
// to even); magnitudes below 2^-128 become 0, magnitudes above the largest
// 6-byte real become the largest one with the same sign, and NaN becomes 0.
#pragma once

#include <array>
#include <cstdint>

namespace calvendo {

using TReale48 = std::array<std::uint8_t, 6>;

double Reale48ToDouble(const TReale48& r);
TReale48 DoubleToReale48(double v);

}  // namespace calvendo
