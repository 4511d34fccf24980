#include "conditions/Real48.h"

#include <cmath>
#include <limits>

namespace calvendo {

namespace {
constexpr std::uint64_t kFrazione = (std::uint64_t{1} << 39) - 1;
}

double Reale48ToDouble(const TReale48& r) {
  const int e = r[0];
  if (e == 0) return 0.0;
  std::uint64_t bits = 0;
  for (int i = 5; i >= 1; --i) bits = (bits << 8) | r[static_cast<std::size_t>(i)];
  const bool negativo = (bits >> 39) & 1u;
  const std::uint64_t frazione = bits & kFrazione;
  // 1.fraction x 2^(e-129) = (2^39 + fraction) x 2^(e-129-39), exact in a double.
  const double v =
      std::ldexp(static_cast<double>((std::uint64_t{1} << 39) | frazione), e - 129 - 39);
  return negativo ? -v : v;
}

TReale48 DoubleToReale48(double v) {
  TReale48 r{};
  if (std::isnan(v) || v == 0.0) return r;
  const bool negativo = std::signbit(v);
  double a = std::fabs(v);
  // An infinity has no exponent to take apart (and its fraction would not
  // fit an integer): it is simply above the largest real.
  if (std::isinf(a)) a = std::numeric_limits<double>::max();
  int esponente = 0;  // a = m x 2^esponente with 0.5 <= m < 1
  double m = std::frexp(a, &esponente);
  // 1.f x 2^(esponente-1): the biased exponent is esponente - 1 + 129.
  int e = esponente + 128;
  // m x 2^40 = 2^39 + fraction (plus a part to round).
  double scalata = std::ldexp(m, 40);
  double intera = std::nearbyint(scalata);  // the default rounding: to nearest, ties to even
  auto mantissa = static_cast<std::uint64_t>(intera);
  if (mantissa == (std::uint64_t{1} << 40)) {  // rounding carried into the next power of two
    mantissa >>= 1;
    ++e;
  }
  if (e < 1) return r;  // below 2^-128: zero
  if (e > 255) {        // above the largest: the largest
    e = 255;
    mantissa = (std::uint64_t{1} << 40) - 1;
  }
  const std::uint64_t bits = (mantissa & kFrazione) | (negativo ? std::uint64_t{1} << 39 : 0);
  r[0] = static_cast<std::uint8_t>(e);
  for (std::size_t i = 1; i <= 5; ++i) r[i] = static_cast<std::uint8_t>(bits >> (8 * (i - 1)));
  return r;
}

}  // namespace calvendo
