/*
 * Builds and tears down the program-wide context and answers, on its behalf, the questions of the
 * condition engine and of the current system. The constructor fills the members in declaration
 * order: folders, a condition manager set bound to the condition environment, configuration,
 * translator and archive. It then registers the context as the column environment and creates the
 * current system last, passing it this context as owner and the development settings.
 * TAmbienteCondizioniProgramma reads back into the context and returns null for the system's parts
 * while no system exists. The owner methods let the system swap condition managers, recalculate
 * through an installed hook and confirm a doubtful automatic save through the warnings handler.
 */
#include "document/Contesto.h"

#include <utility>

namespace calvendo {

TContestoProgramma::TContestoProgramma(TCartelle cartelle)
    : Cartelle(std::move(cartelle)),
      Condizionamenti(std::make_unique<TCondizionamenti>(AmbienteCondizioni)),
      // Defaults built on the program's folders; Linux has no program-files
      // folder of the registry, /opt stands for it.
      Configurazione(TConfigurazione::TCartellePredefinite{"/opt", Cartelle.DatiCondivisi}),
      Traduttore(TTranslator::FileLingua(Cartelle.Programma)),
      Archivio(CartellaConcorsi(Cartelle.DatiCondivisi)) {
  // From now on the column lists of the program see these settings.
  RegistraAmbienteColonne(this);
  // Created only after the registration, so the lists the system builds already see these
  // settings; it keeps this context and a pointer to Elaborazione, and the destructor resets it
  // before anything else goes.
  Sistema = std::make_unique<T_Sistema>(*this, &Elaborazione);
}

// The new set is not installed: Condizionamenti keeps the old one until AdottaCondizionamenti
// receives this one.
std::unique_ptr<TCondizionamenti> TContestoProgramma::CreaCondizionamenti() {
  return std::make_unique<TCondizionamenti>(AmbienteCondizioni);
}

TCondizionamenti& TContestoProgramma::AdottaCondizionamenti(
    std::unique_ptr<TCondizionamenti> nuovi) {
  // The new managers exist before the old ones go.
  Condizionamenti = std::move(nuovi);
  return *Condizionamenti;
}

namespace {

// "Salva le combinazioni unitamente al sistema"; on when the configuration
// does not carry the switch.
template <class C>
bool SalvaCombinazioni(const C& configurazione) {
  // Decided at compile time: a configuration type without a SalvaCombNelSistema member still
  // compiles and always answers true.
  if constexpr (requires { configurazione.SalvaCombNelSistema; }) {
    return configurazione.SalvaCombNelSistema;
  } else {
    return true;
  }
}

}  // namespace

bool TContestoProgramma::SalvaCombNelSistema() const {
  return SalvaCombinazioni(Configurazione);
}

bool TContestoProgramma::ComandiAbilitati() const {
  // An empty function object means no interface installed the hook, so before the main window
  // exists the answer is true.
  return !FinestraPrincipaleAbilitata || FinestraPrincipaleAbilitata();
}

void TContestoProgramma::Ricalcola(T_Sistema& sistema) {
  if (EseguiRicalcolo) {
    EseguiRicalcolo(sistema);
  } else {
    IProprietarioSistema::Ricalcola(sistema);
  }
}

TContestoProgramma::~TContestoProgramma() {
  // The system is destroyed while the context is still registered as the column environment; only
  // then is the registration cleared.
  Sistema.reset();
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

const T_GestoreListaColonne* TAmbienteCondizioniProgramma::ListaColonne() const {
  // Null before the constructor creates the system and after the destructor resets it.
  return c_.Sistema ? &c_.Sistema->ListaColonne : nullptr;
}
const T_Valori* TAmbienteCondizioniProgramma::Valori() const {
  return c_.Sistema ? &c_.Sistema->Valori : nullptr;
}
const T_Valori* TAmbienteCondizioniProgramma::Picchetto() const {
  return c_.Sistema ? &c_.Sistema->Picchetto : nullptr;
}
std::filesystem::path TAmbienteCondizioniProgramma::CartellaDocumenti() const {
  return c_.Cartelle.Documenti;
}

std::string DomandaSalvataggioAutomatico(const std::filesystem::path& file) {
  return "Il sistema caricato salva automaticamente le colonne nel file\n" + file.string() +
         "\nche esiste già e non è un file colonnare, oppure si trova fuori dalla cartella dei "
         "documenti.\nSovrascriverlo con le colonne sviluppate ? ";
}

bool TContestoProgramma::ConsentiSalvataggioAutomatico(const std::filesystem::path& file) {
  // No system, or a system whose destination needs no confirmation: the save goes ahead without a
  // question.
  if (!Sistema || !Sistema->DestinazioneDaConfermare) return true;
  if (!DestinazioneSospetta(file, Cartelle.Documenti)) {
    // An unsuspicious destination clears the flag, so later saves of this system skip the check.
    Sistema->DestinazioneDaConfermare = false;
    return true;
  }
  // Nobody to ask: nothing is written.
  if (GestoreAvvisi == nullptr || !GestoreAvvisi->Chiedi(DomandaSalvataggioAutomatico(file))) {
    return false;
  }
  // Once the user agrees, the question is not asked again for this system.
  Sistema->DestinazioneDaConfermare = false;
  return true;
}

std::filesystem::path TContestoProgramma::CartellaCampionati() const {
  return calvendo::CartellaCampionati(Cartelle.DatiCondivisi);
}

}  // namespace calvendo
