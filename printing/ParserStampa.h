// The slip selection the user types in the print window: slip numbers and
// ranges separated by commas, such as "1,3,5-9", blanks anywhere. Parsed
// once per print, then asked for every slip.
#pragma once

#include <QString>
#include <vector>

namespace calvendo::stampa {

// One item of a selection: a single slip or a range of slips.
struct TParsed {
  bool Intervallo = false;
  int Num = 0;  // the single slip
  int Min = 0;  // the range, bounds included
  int Max = 0;
};

class TParserStampa {
 public:
  // Reads a selection for maxSc slips. False for an empty text and for any
  // piece that is not a number or a range "min-max" with min <= max, or that
  // goes past maxSc; the pieces read before a bad one stay selected.
  bool Parse(const QString& testo, int maxSc);
  // Every slip of maxSc.
  void SetTutte(int maxSc);
  // Slip n is selected.
  bool Contiene(int n) const;
  // Slip n is the last selected one: nothing is printed after it.
  bool Ultima(int n) const { return n == UltimaSchedinaStampabile; }

  std::vector<TParsed> Lista;
  bool Tutte = false;
  int UltimaSchedinaStampabile = 0;  // 0: nothing selected
  int MaxSchedine = 0;
};

}  // namespace calvendo::stampa
