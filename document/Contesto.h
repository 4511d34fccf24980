// The program-wide objects, in one place.
//
// Exactly one context exists while the desktop program runs. It is created
// after the folders, before any window, and holds what every part of the
// program reaches: the folders, the configuration, the development settings
// of the current system, the shared flags and the print font. The objects of
// the condition engine, the archive and the current system join it, in their
// creation order, as they are built.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "archive/ArchivioColonne.h"
#include "championships/InfoCampionati.h"
#include "championships/PesiPicchetto.h"
#include "conditions/Condizionamenti.h"
#include "document/Configurazione.h"
#include "document/Elaborazione.h"
#include "document/Sistema.h"
#include "model/AmbienteColonne.h"
#include "model/Cartelle.h"
#include "model/Translator.h"
#include "model/Versione.h"

namespace calvendo {

// The font the printing code and the configuration's defaults copy.
struct TFontStampa {
  std::string Nome = "Courier New";
  int Punti = 10;
  bool Grassetto = false;
  bool Corsivo = false;
};

class TContestoProgramma;

// What the conditions read of the running program.
class TAmbienteCondizioniProgramma final : public IAmbienteCondizioni {
 public:
  explicit TAmbienteCondizioniProgramma(const TContestoProgramma& c) : c_(c) {}
  bool ValutazioneCompletaCnd() const override;
  bool UsaCondizionamenti() const override;
  const T_ArchivioColonne* Archivio() const override;
  const T_RicercaConcorso* ClasseDiConcorsi() const override;
  const T_InfoSistema* InfoStatistiche() const override;
  // The current system's columns, values and percentages.
  const T_GestoreListaColonne* ListaColonne() const override;
  const T_Valori* Valori() const override;
  const T_Valori* Picchetto() const override;
  std::filesystem::path CartellaDocumenti() const override;

 private:
  const TContestoProgramma& c_;
};

class TContestoProgramma final : public IAmbienteColonne, public IProprietarioSistema {
 public:
  explicit TContestoProgramma(TCartelle cartelle);
  ~TContestoProgramma() override;
  TContestoProgramma(const TContestoProgramma&) = delete;
  TContestoProgramma& operator=(const TContestoProgramma&) = delete;

  const int Versione = kNumeroVersione;
  const TCartelle Cartelle;
  TAmbienteCondizioniProgramma AmbienteCondizioni{*this};
  // The condition manager with its 17 kinds of condition, the links and the
  // super links, created first, bound to each other.
  std::unique_ptr<TCondizionamenti> Condizionamenti;
  TFontStampa FontStampa;
  TConfigurazione Configurazione;
  // The word list of the program folder ("language.txt").
  TTranslator Traduttore;
  // The archive of past contests (empty until loaded).
  T_ArchivioColonne Archivio;
  // The nations and championships of "Campionati.info", read at start-up
  // (empty when the championship database is missing), and the folder of
  // the database.
  TInfoCampionati InfoCampionati;
  std::filesystem::path CartellaCampionati() const;
  // The forecast generator's weights as last set (they last while the program
  // runs).
  TPesiPicchetto PesiPicchetto;
  // Development settings of the current system.
  T_Elaborazione Elaborazione;
  // The current system, created last; it works on the managers above and on
  // Elaborazione.
  std::unique_ptr<T_Sistema> Sistema;

  // The ticket editor controls draw themselves only while this is true; it
  // becomes true once start-up has created the windows.
  bool DisegnoAbilitato = false;
  // The stop flag shared with the column enumerator.
  std::atomic<bool> StopEnumerazione{false};

  // Set by the interface layer.
  IAvvisi* GestoreAvvisi = nullptr;
  IProgresso* FinestraAccorpamento = nullptr;
  // Set by the interface layer (the main window's recalculation window):
  // whether the main window takes commands, and how the program runs a
  // recalculation the system asks for (on a worker thread, with the main
  // window disabled). Without them the main window counts as enabled and the
  // system recalculates on the calling thread.
  std::function<bool()> FinestraPrincipaleAbilitata;
  std::function<void(T_Sistema&)> EseguiRicalcolo;

  // IAmbienteColonne: the live values of the running program.
  int LunghezzaColonna() const override { return Elaborazione.LunghezzaColonna; }
  double CostoColonna() const override { return Configurazione.CostoColonna; }
  bool AccorpamentoAut() const override { return Configurazione.AccorpamentoAut; }
  IProgresso* ProgressoAccorpamento() const override { return FinestraAccorpamento; }
  IAvvisi* Avvisi() const override { return GestoreAvvisi; }

  // IProprietarioSistema: what the current system asks of the program.
  TCondizionamenti& CondizionamentiAttuali() override { return *Condizionamenti; }
  std::unique_ptr<TCondizionamenti> CreaCondizionamenti() override;
  TCondizionamenti& AdottaCondizionamenti(std::unique_ptr<TCondizionamenti> nuovi) override;
  bool SalvaCombNelSistema() const override;
  std::filesystem::path CartellaSistemi() const override { return Cartelle.Sistemi; }
  std::filesystem::path CartellaColonne() const override { return Cartelle.Colonne; }
  const T_ArchivioColonne* ArchivioConcorsi() const override { return &Archivio; }
  const T_RicercaConcorso* FinestraConcorsi() const override {
    return &Configurazione.InfoStatistiche.ClasseDiConcorsi;
  }
  IAmbienteColonne& AmbienteListe() override { return *this; }
  // The main window's state and way of recalculating, when it installed
  // them. The worker path disables the main window itself, so
  // AbilitaFinestraPrincipale keeps its default.
  bool ComandiAbilitati() const override;
  void Ricalcola(T_Sistema& sistema) override;
  // Before the first automatic save of a loaded system to a file that exists
  // and is not a column file, or that lies outside the documents folder, the
  // user is asked.
  bool ConsentiSalvataggioAutomatico(const std::filesystem::path& file) override;
};

// The question asked before such a save.
std::string DomandaSalvataggioAutomatico(const std::filesystem::path& file);

}  // namespace calvendo
