/*
 * Registers the value family of conditions in the factory, each class under its numeric code with
 * a maker that builds it on the given manager.
 */
#include "conditions/CondizioniValori.h"
#include "conditions/Gestore.h"
#include "conditions/Registrazioni.h"

namespace calvendo {

void RegistraCondizioniValori(TFabbricaCondizioni& f) {
  auto registra = [&f]<class T>(std::uint8_t codice) {
    f.Registra(codice, [](T_GestoreCondizionamenti& g) { return std::make_unique<T>(g); });
  };
  registra.operator()<T_GestoreListaVA>(8);
  registra.operator()<T_GestoreListaPE>(9);
  registra.operator()<T_GestoreListaPS>(10);
  registra.operator()<T_CondValori>(36);
  registra.operator()<T_Percentuali>(37);
  registra.operator()<T_PuntiSquadra>(42);
}

}  // namespace calvendo
