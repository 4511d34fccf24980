/*
 * Registers the group family of conditions in the factory under their named codes, each with a
 * maker that builds the class on the given manager.
 */
#include "conditions/CondizioniGruppo.h"
#include "conditions/Gestore.h"
#include "conditions/Registrazioni.h"

namespace calvendo {

void RegistraCondizioniGruppo(TFabbricaCondizioni& f) {
  auto registra = [&f]<class T>(std::uint8_t codice) {
    f.Registra(codice, [](T_GestoreCondizionamenti& g) { return std::make_unique<T>(g); });
  };
  registra.operator()<T_Quadro>(kCodiceQuadro);
  registra.operator()<T_GestoreListaGT>(kCodiceGruppoGemelliTra);
  registra.operator()<T_PuntiTra>(kCodicePuntiTra);
  registra.operator()<T_GemelliTra>(kCodiceGemelliTra);
}

}  // namespace calvendo
