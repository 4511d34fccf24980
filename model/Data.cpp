/*
 * Converts between serial day numbers counted from 30 December 1899 and calendar dates through
 * std::chrono. Dates are formatted as dd/mm/yyyy.
 */
#include "model/Data.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace calvendo {

namespace {

using namespace std::chrono;

// 30 December 1899 is day 0; 1 January 1970 is day 25569.
constexpr int kGiorniAl1970 = 25569;

}  // namespace

double DataDaGiorno(int anno, unsigned mese, unsigned giorno) {
  const sys_days d{year{anno} / month{mese} / day{giorno}};
  // 2 January 1970 is day 1 of the chrono epoch, so it gives 25570.
  return static_cast<double>(d.time_since_epoch().count() + kGiorniAl1970);
}

TGiorno GiornoDaData(double data) {
  // Damaged records may hold anything: outside years 1..9999 the date reads as day 0.
  if (!std::isfinite(data) || data < -693593 || data >= 2958466) data = 0;
  // floor drops the time of day and rounds negative values down, so -0.5 reads as 29 December
  // 1899.
  const auto giorni = static_cast<int>(std::floor(data)) - kGiorniAl1970;
  const year_month_day ymd{sys_days{days{giorni}}};
  return {static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
          static_cast<unsigned>(ymd.day())};
}

int AnnoDiData(double data) {
  return GiornoDaData(data).Anno;
}

double Oggi() {
  // system_clock counts UTC, so this is the UTC date, which may differ from the local one near
  // midnight.
  const auto oggi = floor<days>(system_clock::now());
  const year_month_day ymd{oggi};
  return DataDaGiorno(static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                      static_cast<unsigned>(ymd.day()));
}

std::string TestoData(double data) {
  const TGiorno g = GiornoDaData(data);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u/%02u/%04d", g.Giorno, g.Mese, g.Anno);
  return buf;
}

}  // namespace calvendo
