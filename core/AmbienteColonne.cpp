/*
 * Returns the column environment in use: the one passed to RegistraAmbienteColonne, or else a
 * built-in fixed environment created on first use. Registering nullptr goes back to that default.
 */
#include "core/AmbienteColonne.h"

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

void RegistraAmbienteColonne(IAmbienteColonne* ambiente) {
  registrato = ambiente;
}

}  // namespace calvendo
