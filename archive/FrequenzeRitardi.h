// Frequency and delay tracker of score values.
//
// A condition that analyses the archive or the developed columns feeds it one
// item at a time with the item's score (points) and its count of
// consecutives; then, for each value, it reads how often the value came out,
// how long it has been absent ("ritardo"), the longest completed absence, the
// latest run of consecutive appearances and the convenience index IC.
#pragma once

#include <cstdint>
#include <vector>

namespace calvendo {

struct TElemRFRM {
  std::uint32_t RitardoAttuale = 0;     // items since the value last came out
  std::uint32_t RitardoMassimo = 0;     // longest completed absence
  std::uint32_t Frequenza = 0;          // items in which it came out
  std::uint32_t UsciteConsecutive = 0;  // latest run of consecutive appearances
};

class T_FrequenzeRitardi {
 public:
  std::vector<TElemRFRM> Pt;  // points series, index = value
  std::vector<TElemRFRM> Cs;  // consecutives series
  std::int32_t UltimoPunt = -1;
  std::int32_t UltimoCons = -1;
  std::int32_t MassimoPunteggio = -1;
  std::int32_t ColonneEsaminate = 0;
  bool UtilizzaRitardi = false;  // stored flag, no effect on the counting
  bool FormatoMassPuntSmallInt = false;
  bool Pt_O_Cs = true;  // the readers use Pt (true) or Cs (false)

  // Fresh counters for the values 0..maxP.
  void Inizializza(int maxP);
  void Seleziona_Pt_O_Cs(bool pt) { Pt_O_Cs = pt; }

  // Counters of value v in the selected series (0 for a value not held).
  std::int32_t Frequenza(int v) const;
  std::int32_t RitardoAttuale(int v) const;
  std::int32_t RitardoMassimo(int v) const;
  std::int32_t UsciteConsecutive(int v) const;
  // Frequency x current delay / items fed; 0 for a value that never came out.
  double IC(int v) const;

  // Feeds one item. Values above the highest held grow both series; negative
  // values are a programming error (std::out_of_range).
  void AggiungePunteggio(int punti, int consecutivi, bool usaRit);

 private:
  const TElemRFRM* Elemento(int v) const;
};

}  // namespace calvendo
