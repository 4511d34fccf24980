/*
 * Picks the column environment: the registered IAmbienteColonne when one is set, otherwise a
 * function-local static fixed environment with its defaults; registering null brings the default
 * back.
 */
#include "model/AmbienteColonne.h"

#include "model/Memoria.h"

namespace calvendo {

namespace {
TAmbienteColonneFisso& AmbientePredefinito() {
  static TAmbienteColonneFisso ambiente;
  return ambiente;
}
IAmbienteColonne* registrato = nullptr;
}  // namespace

IAmbienteColonne& AmbienteColonne() {
  return registrato != nullptr ? *registrato : AmbientePredefinito();
}

std::int64_t IAmbienteColonne::ColonneMassime() const {
  return ColonneInMemoria();
}

void RegistraAmbienteColonne(IAmbienteColonne* ambiente) {
  registrato = ambiente;
}

}  // namespace calvendo
