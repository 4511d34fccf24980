/*
 * Registers the preset condition in the factory under kCodicePreset, with a maker that builds it
 * on the given manager.
 */
#include "conditions/CondizioniPreset.h"
#include "conditions/Gestore.h"
#include "conditions/Registrazioni.h"

namespace calvendo {

void RegistraCondizioniPreset(TFabbricaCondizioni& f) {
  f.Registra(kCodicePreset, [](T_GestoreCondizionamenti& g) {
    return std::make_unique<T_CondizioniPreset_Common>(g);
  });
}

}  // namespace calvendo
