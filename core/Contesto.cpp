#include "core/Contesto.h"

#include <utility>

namespace calvendo {

TContestoProgramma::TContestoProgramma(TCartelle cartelle)
    : Cartelle(std::move(cartelle)), Archivio(CartellaConcorsi(Cartelle.DatiCondivisi)) {
  Elaborazione.FileDestinatario = (Cartelle.Colonne / "Destinazione.Bcl").string();
  // From now on the column lists of the program see these settings.
  RegistraAmbienteColonne(this);
}

TContestoProgramma::~TContestoProgramma() {
  RegistraAmbienteColonne(nullptr);
}

}  // namespace calvendo
