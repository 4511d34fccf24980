/*
 * Builds the program context from its folders and registers it so the column lists read its
 * settings. Each TAmbienteCondizioniProgramma method answers the condition code by forwarding to
 * the context's configuration, processing settings or archive.
 */
#include "core/Contesto.h"

#include <utility>

namespace calvendo {

TContestoProgramma::TContestoProgramma(TCartelle cartelle)
    : Cartelle(std::move(cartelle)),
      Condizionamenti(std::make_unique<TCondizionamenti>(AmbienteCondizioni)),
      Archivio(CartellaConcorsi(Cartelle.DatiCondivisi)) {
  // The destination column file defaults to Destinazione.Bcl in the columns folder.
  Elaborazione.FileDestinatario = (Cartelle.Colonne / "Destinazione.Bcl").string();
  // From now on the column lists of the program see these settings.
  RegistraAmbienteColonne(this);
}

// Undoes the constructor's registration so the column lists stop reading a destroyed context.
TContestoProgramma::~TContestoProgramma() {
  RegistraAmbienteColonne(nullptr);
}

bool TAmbienteCondizioniProgramma::ValutazioneCompletaCnd() const {
  return c_.Configurazione.ValutazioneCompletaCnd;
}
bool TAmbienteCondizioniProgramma::UsaCondizionamenti() const {
  return c_.Elaborazione.UsaCondizionamenti;
}
const T_ArchivioColonne* TAmbienteCondizioniProgramma::Archivio() const {
  return &c_.Archivio;
}
const T_RicercaConcorso* TAmbienteCondizioniProgramma::ClasseDiConcorsi() const {
  return &c_.Configurazione.InfoStatistiche.ClasseDiConcorsi;
}

const T_InfoSistema* TAmbienteCondizioniProgramma::InfoStatistiche() const {
  return &c_.Configurazione.InfoStatistiche;
}

}  // namespace calvendo
