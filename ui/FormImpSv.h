// The development settings "Impostazioni di Sviluppo": where the
// combinations come from, how they are processed, the column length and the
// automatic reduction with its advanced settings.
#pragma once

#include <QDialog>
#include <QString>

#include "document/Elaborazione.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace calvendo {
class TContestoProgramma;
}

namespace calvendo::ui {

class TFormRicalcoloAutomatico;

// "Impostazioni per l'autoriduzione": optimisation attempts and the share of
// the targets the reduction must cover. Edits the given record on "OK".
class TFormRidAvanzate : public QDialog {
  Q_OBJECT
 public:
  TFormRidAvanzate(TAvanzate& avanzate, QWidget* parent);

  QSlider* TrackOttimizzazione() const { return track_; }
  QSpinBox* SpinOttimizzazione() const { return spinOttimizzazione_; }
  QSpinBox* SpinCopertura() const { return spinCopertura_; }

  void accept() override;

 private:
  TAvanzate& avanzate_;
  QSlider* track_ = nullptr;
  QSpinBox* spinOttimizzazione_ = nullptr;
  QSpinBox* spinCopertura_ = nullptr;
};

class TFormImpSv : public QDialog {
  Q_OBJECT
 public:
  // Edits copies of the current system's source and processing settings and
  // stores them on "OK".
  TFormImpSv(TContestoProgramma& contesto, QWidget* parent);

  // The settings as they stand in the dialog (stored on "OK").
  const T_Sorgente& Sorgente() const { return sorgente_; }
  const T_Elaborazione& Elaborazione() const { return elaborazione_; }
  // Something was changed by the last "OK".
  bool Cambiato() const { return cambiato_; }

  // Controls, for the tests.
  QSpinBox* SpinLunghezza() const { return spinLunghezza_; }
  QRadioButton* RadioPronostico() const { return radioPronostico_; }
  QRadioButton* RadioFile() const { return radioFile_; }
  QRadioButton* RadioArchivio() const { return radioArchivio_; }
  QLineEdit* EditSorgente() const { return editSorgente_; }
  QPushButton* CercaSorgente() const { return cercaSorgente_; }
  QCheckBox* CheckRicalcolo() const { return checkRicalcolo_; }
  QCheckBox* CheckCondizionamenti() const { return checkCondizionamenti_; }
  QCheckBox* CheckSalva() const { return checkSalva_; }
  QLineEdit* EditDestinazione() const { return editDestinazione_; }
  QPushButton* CercaDestinazione() const { return cercaDestinazione_; }
  QCheckBox* CheckAutoriduzione() const { return checkAutoriduzione_; }
  QComboBox* ComboPartite() const { return comboPartite_; }
  QPushButton* PulsanteConfigura() const { return configura_; }
  QPushButton* PulsanteOK() const { return ok_; }
  QPushButton* PulsanteAnnulla() const { return annulla_; }

  void accept() override;

 private:
  // The column length changed: automatic reduction and the numbers of
  // matches it may guarantee follow it.
  void LunghezzaCambiata(int lunghezza);
  void AggiornaAbilitazioni();
  void CercaFileSorgente();
  void CercaFileDestinazione();
  // The number chosen in "Partite da indovinare" (8 when the list is empty).
  int PartiteScelte() const;

  TContestoProgramma& contesto_;
  T_Sorgente sorgente_;
  T_Elaborazione elaborazione_;
  int partiteForecast_ = 0;  // matches played in the forecast
  bool changeEnabled_ = false;
  bool cambiato_ = false;

  QSpinBox* spinLunghezza_ = nullptr;
  QRadioButton* radioPronostico_ = nullptr;
  QRadioButton* radioFile_ = nullptr;
  QRadioButton* radioArchivio_ = nullptr;
  QLineEdit* editSorgente_ = nullptr;
  QPushButton* cercaSorgente_ = nullptr;
  QCheckBox* checkRicalcolo_ = nullptr;
  QCheckBox* checkCondizionamenti_ = nullptr;
  QCheckBox* checkSalva_ = nullptr;
  QLineEdit* editDestinazione_ = nullptr;
  QPushButton* cercaDestinazione_ = nullptr;
  QCheckBox* checkAutoriduzione_ = nullptr;
  QComboBox* comboPartite_ = nullptr;
  QPushButton* configura_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* annulla_ = nullptr;
};

// True when nome can be written as a column file: a non-empty file name,
// in a folder that exists when one is given, and not itself a folder.
bool FileDestinazioneValido(const QString& nome);

// "&Impostazioni" of the processing menu: the dialog over the main window;
// after "OK" automatic recalculation, when on, shows its window and develops
// the system again (EseguiRicalcolo), otherwise its window closes. ricalcolo
// may be null. True when the settings were stored; the main window then
// refreshes its controls.
bool EseguiImpostazioniSviluppo(TContestoProgramma& contesto, QWidget* principale,
                                TFormRicalcoloAutomatico* ricalcolo);

}  // namespace calvendo::ui
