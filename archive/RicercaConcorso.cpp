/*
 * Tests a contest against a window of first and last year and number, and saves or loads the
 * window's five fields.
 */
#include "archive/RicercaConcorso.h"

namespace calvendo {

bool T_RicercaConcorso::Accetta(const T_RicercaConcorso& w, int anno, int numero) {
  // Example: from 2020 #30 to 2021 #5, 2020 #10 is refused and 2021 #4 accepted; a one-year window
  // applies both number bounds.
  bool accettato = w.Anno.Min <= anno && anno <= w.Anno.Max;
  if (anno == w.Anno.Min) accettato = accettato && numero >= w.Numero.Min;
  if (anno == w.Anno.Max) accettato = accettato && numero <= w.Numero.Max;
  return accettato;
}

bool T_RicercaConcorso::Salva(TFileBinario& f) const {
  return f.Scrivi(Tipo) && f.Scrivi(Anno.Min) && f.Scrivi(Anno.Max) && f.Scrivi(Numero.Min) &&
         f.Scrivi(Numero.Max);
}

bool T_RicercaConcorso::Carica(TFileBinario& f) {
  return f.Leggi(Tipo) && f.Leggi(Anno.Min) && f.Leggi(Anno.Max) && f.Leggi(Numero.Min) &&
         f.Leggi(Numero.Max);
}

}  // namespace calvendo
