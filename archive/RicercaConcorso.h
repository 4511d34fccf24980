// A contest window: the contests from number Numero.Min of year Anno.Min to
// number Numero.Max of year Anno.Max.
#pragma once

#include <cstdint>

#include "archive/Concorso.h"
#include "model/FileBinario.h"

namespace calvendo {

struct TMinMaxInteger {
  std::int32_t Min = 0;
  std::int32_t Max = 0;
  friend bool operator==(const TMinMaxInteger&, const TMinMaxInteger&) = default;
};

class T_RicercaConcorso {
 public:
  std::uint8_t Tipo = 0;  // stored and loaded, not used by the test
  TMinMaxInteger Anno;
  TMinMaxInteger Numero;

  // The window test for a contest of year anno and number numero.
  static bool Accetta(const T_RicercaConcorso& w, int anno, int numero);
  bool ConcorsoAccettato(const T_Concorso& c) const { return Accetta(*this, c.Anno(), c.Numero); }
  bool ConcorsoAccettatoAncheNV(const T_Concorso& c) const { return ConcorsoAccettato(c); }

  // 17 bytes: Tipo, Anno.Min, Anno.Max, Numero.Min, Numero.Max.
  bool Salva(TFileBinario& f) const;
  bool Carica(TFileBinario& f);

  friend bool operator==(const T_RicercaConcorso&, const T_RicercaConcorso&) = default;
};

}  // namespace calvendo
