// Dates as the program's files store them: an 8-byte double counting days
// since 30 December 1899 (the fraction is the time of day).
#pragma once

#include <string>

namespace calvendo {

struct TGiorno {
  int Anno = 1899;
  unsigned Mese = 12;
  unsigned Giorno = 30;
};

double DataDaGiorno(int anno, unsigned mese, unsigned giorno);
// The calendar day of a date (its time of day is dropped).
TGiorno GiornoDaData(double data);
int AnnoDiData(double data);
// Today's date, without a time part.
double Oggi();
// "dd/mm/yyyy".
std::string TestoData(double data);

}  // namespace calvendo
