#include "conditions/Gestore.h"

namespace calvendo {

const TFabbricaCondizioni& FabbricaStandard() {
  // Every condition class registers its code here as it is built.
  static const TFabbricaCondizioni fabbrica = [] {
    TFabbricaCondizioni f;
    return f;
  }();
  return fabbrica;
}

}  // namespace calvendo
