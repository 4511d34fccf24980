// The program's configuration. Only the settings the column lists use are here
// so far; the configuration file and the rest of its fields come with it.
#pragma once

namespace calvendo {

class TConfigurazione {
 public:
  double CostoColonna = 1.0;    // price of one settina, in euro
  bool AccorpamentoAut = true;  // "Accorpamento automatico"
};

}  // namespace calvendo
