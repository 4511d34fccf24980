// "Generazione Colonne da Picchetto": columns made sign by sign on the
// matches the user ticks, so that "1", "X" and "2" come out as often as the
// forecast's percentages say.
//
// The user ticks the sign matches on the ticket (those with percentages are
// ticked when the window opens), marks the outcomes every column plays on
// matches 13-15, chooses how many columns, the technique (deterministic: the
// same columns at every run; at random: different ones), whether the active
// conditions must accept them, and where they go: into the system's columns
// ("Memoria", replacing them) or into a column file. "Genera" runs, with a
// gauge; "Interrompi" (or Escape) stops the run and delivers nothing. The
// grid then shows the frequencies obtained.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "document/GenerazioneColonne.h"
#include "ui/StampantiProgramma.h"

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace calvendo {
class TContestoProgramma;
}

namespace calvendo::ui {

class TPannelloScelta;
class TGraphPronosticoRisultati;

class TFormGeneraDaPicchetto final : public QDialog {
  Q_OBJECT
 public:
  explicit TFormGeneraDaPicchetto(TContestoProgramma& contesto, QWidget* parent = nullptr);
  ~TFormGeneraDaPicchetto() override;

  // "Genera": the run and, when it completes, the delivery. True when the
  // columns were delivered.
  bool Genera();
  // "Interrompi".
  void Interrompi() { annullato_ = true; }
  bool InCorso() const { return inCorso_; }

  // The generation itself; tests give it a seed.
  TGeneraDaPicchetto& Modello() { return *modello_; }
  // Called once the system's columns were replaced (the main window shows
  // them).
  std::function<void()> ColonneCambiate;
  // Tests answer the file dialog of "Cerca..".
  TSceltaFile SceltaFile;

  TPannelloScelta* Schedina() const { return schedina_; }
  TGraphPronosticoRisultati* ProRisultati() const { return risultati_; }
  QTableWidget* GridF() const { return griglia_; }
  QSpinBox* SpinNumCol() const { return numero_; }
  QRadioButton* RadioPicch() const { return deterministica_; }
  QRadioButton* RadioCasuale() const { return casuale_; }
  QCheckBox* CheckCond() const { return condizioni_; }
  QRadioButton* RadioMem() const { return memoria_; }
  QRadioButton* RadioFile() const { return file_; }
  QLineEdit* EditDest() const { return destinazione_; }
  QPushButton* BtnCerca() const { return cerca_; }
  QProgressBar* Gauge() const { return gauge_; }
  QPushButton* PulsanteGenera() const { return genera_; }
  QPushButton* PulsanteInterrompi() const { return interrompi_; }
  QPushButton* PulsanteChiudi() const { return chiudi_; }

  // Escape stops a run; otherwise it closes the window.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  class TProgresso;
  void AggiornaAbilitazioni();
  void AggiornaFrequenze();
  void Cerca();
  bool Consegna();

  TContestoProgramma& contesto_;
  std::unique_ptr<TGeneraDaPicchetto> modello_;
  bool inCorso_ = false;
  bool annullato_ = false;
  bool chiusuraRichiesta_ = false;  // closed during a run

  TPannelloScelta* schedina_ = nullptr;
  TGraphPronosticoRisultati* risultati_ = nullptr;
  QTableWidget* griglia_ = nullptr;
  QSpinBox* numero_ = nullptr;
  QRadioButton* deterministica_ = nullptr;
  QRadioButton* casuale_ = nullptr;
  QCheckBox* condizioni_ = nullptr;
  QRadioButton* memoria_ = nullptr;
  QRadioButton* file_ = nullptr;
  QLineEdit* destinazione_ = nullptr;
  QPushButton* cerca_ = nullptr;
  QProgressBar* gauge_ = nullptr;
  QPushButton* genera_ = nullptr;
  QPushButton* interrompi_ = nullptr;
  QPushButton* chiudi_ = nullptr;
  QPushButton* aiuto_ = nullptr;
};

// The "Generazione da Picchetto" command of the "Colonne" menu: the window
// on the current system. Opened from the main window, the main window shows
// the columns the window puts into the system.
void ApriGenerazionePicchetto(TContestoProgramma& contesto, QWidget* parent);

}  // namespace calvendo::ui
