/*
 * Registers the archive family of conditions in the factory, each class under its numeric code
 * with a maker that builds it on the given manager.
 */
#include "conditions/CondizioniArchivio.h"
#include "conditions/Gestore.h"
#include "conditions/Registrazioni.h"

namespace calvendo {

void RegistraCondizioniArchivio(TFabbricaCondizioni& f) {
  // A templated lambda lets each registration name only the class and its code.
  auto registra = [&f]<class T>(std::uint8_t codice) {
    f.Registra(codice, [](T_GestoreCondizionamenti& g) { return std::make_unique<T>(g); });
  };
  registra.operator()<T_GestoreListaRI>(5);
  registra.operator()<T_GestoreListaCF>(11);
  registra.operator()<T_Ritardi_IC>(13);
  registra.operator()<T_ColonnaFiltro>(39);
  registra.operator()<T_Ripetizioni>(41);
}

}  // namespace calvendo
