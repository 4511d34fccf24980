// "Schedine Automatiche": ready-to-play slips for the betting shop.
//
// The user chooses how the signs are weighted ("Casuale": all alike;
// "Statistica": by the archive's frequencies and delays; "Casuale con
// Picchetto": by the forecast's percentages), whether only the forecast's
// signs and outcomes may be played, how many slips of which operator's type,
// and the shape of every column: matches per section, doubles, triples and
// outcome marks. "Stampa" asks which way the slips go into the printer and
// prints them one by one on the current printer, each with its cost (in
// large print with "Scritta Grande") and the logo chosen here, which the
// program remembers until it ends; "Memoria" puts the columns in place of
// the system's and closes; "File" writes them to a column file.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "document/GenerazioneColonne.h"
#include "document/Sistema.h"
#include "ui/StampantiProgramma.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace calvendo {
class TContestoProgramma;
}

namespace calvendo::ui {

class TFormSchedineAutomatiche final : public QDialog {
  Q_OBJECT
 public:
  explicit TFormSchedineAutomatiche(TContestoProgramma& contesto, QWidget* parent = nullptr);
  ~TFormSchedineAutomatiche() override;

  // The three buttons; true when they did their work.
  bool Stampa();
  bool Memoria();
  bool File();

  // The window's choices as the model takes them.
  TSceltaSchedine Scelta() const;
  int TipoSchedina() const;
  // The draws; tests give them a seed.
  TSchedineAutomatiche& Modello() { return modello_; }
  // The logo on the slips.
  const TLogoProspetto& Logo() const { return logo_; }

  // Called once the system's columns were replaced (the main window shows
  // their number and cost).
  std::function<void()> ColonneCambiate;
  // Tests answer the save dialog of "File" and the logo window's file
  // dialogs.
  TSceltaFile SceltaFile;
  std::function<QString(QWidget*, const TDialogoFile&)> SceltaFileLogo;
  // When not empty the slips go into this PDF file, without any dialog.
  QString StampaSuFilePdf;
  // The pages the last print drew.
  int PagineStampate() const { return pagine_; }

  QRadioButton* RadioCasuale() const { return casuale_; }
  QRadioButton* RadioStatistica() const { return statistica_; }
  QRadioButton* RadioCasPic() const { return casPic_; }
  QCheckBox* CheckUsaPro() const { return usaPro_; }
  QSpinBox* NumSched() const { return numSched_; }
  QComboBox* ComboTipo() const { return tipo_; }
  QSpinBox* SpinPartite1() const { return partite1_; }
  QSpinBox* SpinPartite2() const { return partite2_; }
  QSpinBox* SpinPartite3() const { return partite3_; }
  QSpinBox* SpinDoppie() const { return doppie_; }
  QSpinBox* SpinTriple() const { return triple_; }
  QSpinBox* SpinRisultati() const { return risultati_; }
  QCheckBox* CheckScrittaGrande() const { return scrittaGrande_; }
  QLineEdit* EditLogo() const { return editLogo_; }
  QPushButton* BtnSelLogo() const { return selLogo_; }
  QPushButton* PulsanteStampa() const { return stampa_; }
  QPushButton* PulsanteMemoria() const { return memoria_; }
  QPushButton* PulsanteFile() const { return file_; }
  QPushButton* PulsanteChiudi() const { return chiudi_; }

  // The program-wide logo receives the one chosen here.
  void done(int r) override;

 private:
  // What the forecast and the percentages allow (CheckEnabled).
  void CheckEnabled();
  void DoppieTriple(QSpinBox* cambiato);
  void ScegliLogo();
  // The columns of NumSched slips into lista; false (told) when they
  // cannot be drawn.
  bool GeneraColonne(T_GestoreListaColonne& lista);
  bool StampaColonne(const T_GestoreListaColonne& lista);

  TContestoProgramma& contesto_;
  TSchedineAutomatiche modello_;
  TLogoProspetto logo_;
  bool changeEnabled_ = false;
  int pagine_ = 0;

  QRadioButton* casuale_ = nullptr;
  QRadioButton* statistica_ = nullptr;
  QRadioButton* casPic_ = nullptr;
  QCheckBox* usaPro_ = nullptr;
  QSpinBox* numSched_ = nullptr;
  QComboBox* tipo_ = nullptr;
  QSpinBox* partite1_ = nullptr;
  QSpinBox* partite2_ = nullptr;
  QSpinBox* partite3_ = nullptr;
  QSpinBox* doppie_ = nullptr;
  QSpinBox* triple_ = nullptr;
  QSpinBox* risultati_ = nullptr;
  QCheckBox* scrittaGrande_ = nullptr;
  QLineEdit* editLogo_ = nullptr;
  QPushButton* selLogo_ = nullptr;
  QPushButton* stampa_ = nullptr;
  QPushButton* memoria_ = nullptr;
  QPushButton* file_ = nullptr;
  QPushButton* chiudi_ = nullptr;
  QPushButton* aiuto_ = nullptr;
};

// The logo the automatic slips carry, chosen in the window; it lasts as long
// as the program runs.
TLogoProspetto& LogoSchedineAutomatiche();

// The "Schedine Automatiche" command of the "Ricevitoria" menu: the window
// on the current system. Opened from the main window, the main window shows
// the columns the window puts into the system.
void ApriSchedineAutomatiche(TContestoProgramma& contesto, QWidget* parent);

}  // namespace calvendo::ui
