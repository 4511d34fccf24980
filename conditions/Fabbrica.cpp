#include "conditions/CondizioniSegni.h"
#include "conditions/Gestore.h"

namespace calvendo {

const TFabbricaCondizioni& FabbricaStandard() {
  // Every condition class of the program, by code.
  static const TFabbricaCondizioni fabbrica = [] {
    TFabbricaCondizioni f;
    RegistraCondizioniSegni(f);
    return f;
  }();
  return fabbrica;
}

}  // namespace calvendo
