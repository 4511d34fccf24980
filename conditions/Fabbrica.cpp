#include "conditions/Gestore.h"
#include "conditions/Registrazioni.h"

namespace calvendo {

const TFabbricaCondizioni& FabbricaStandard() {
  // Every condition class of the program, by code.
  static const TFabbricaCondizioni fabbrica = [] {
    TFabbricaCondizioni f;
    RegistraCondizioniSegni(f);
    RegistraCondizioniArchivio(f);
    RegistraCondizioniValori(f);
    RegistraCondizioniGruppo(f);
    RegistraCondizioniPreset(f);
    return f;
  }();
  return fabbrica;
}

}  // namespace calvendo
