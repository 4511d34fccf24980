// The program's configuration. Only the settings used so far are here; the
// configuration file and the rest of its fields come with it.
#pragma once

#include "archive/InfoSistema.h"

namespace calvendo {

class TConfigurazione {
 public:
  // Statistics settings and the contest window of every statistic.
  T_InfoSistema InfoStatistiche;
  double CostoColonna = 1.0;  // price of one settina, in euro
  // "Valutazione completa dei gruppi di condizionamenti".
  bool ValutazioneCompletaCnd = false;
  bool AccorpamentoAut = true;  // "Accorpamento automatico"
};

}  // namespace calvendo
