// "Stampa del Prospetto del Sistema": the summary handed to the players of a
// system, in one of three formats: one coupon on the slip layout
// ("Cedolina", not for a system with active conditions), three or four
// coupons per A4 sheet ("Cedolina su A4"), or the full sheet ("Prospetto
// completo su A4") with the percentages, the conditions and the listing of
// the columns. The window sets the options of the summary-sheet model and
// prints, previews or counts the pages of the full sheet, which it does
// again whenever an option changes the layout.
#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

#include "printing/StampaProspetto.h"
#include "ui/FormImpostaTabulato.h"
#include "ui/FormSelezionaLogo.h"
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

class TFormSaver;

class TFormStampaProspetto final : public QDialog {
  Q_OBJECT
 public:
  TFormStampaProspetto(TContestoProgramma& contesto, QWidget* parent = nullptr);
  ~TFormStampaProspetto() override;

  stampa::TStampaProspetto& Modello() { return *modello_; }

  // The controls into the model's options.
  void AcquisisceOpzioni();
  // Which controls can be used, and what that forces (the full sheet in
  // place of a coupon that is not allowed, a number of copies when there are
  // not two participants).
  void AggiornaAbilitazioni();
  // The pages of the full sheet: the page range follows them. Only once the
  // window is shown, and only for the full sheet.
  void ContaPagine();
  // Prints (stampa::kModoStampa) or previews (kModoAnteprima). False when
  // nothing was printed.
  bool Stampa(int modo);

  // Tests answer the file, font and logo dialogs here.
  TSceltaFile SceltaFile;
  TSceltaFont SceltaFont;
  TScelteLogo ScelteLogo;
  // The PDF files the last print wrote, one per job.
  const QStringList& FilePdf() const { return filePdf_; }

  QComboBox* ComboPrn() const { return comboPrn_; }
  QRadioButton* RadioCed() const { return radioCed_; }
  QRadioButton* RadioCedA4() const { return radioCedA4_; }
  QRadioButton* RadioA4() const { return radioA4_; }
  QComboBox* ComboNumCed() const { return comboNumCed_; }
  QCheckBox* CheckPicch() const { return checkPicch_; }
  QCheckBox* CheckCond() const { return checkCond_; }
  QCheckBox* CheckTab() const { return checkTab_; }
  QSpinBox* SpinMin() const { return spinMin_; }
  QSpinBox* SpinMax() const { return spinMax_; }
  QPushButton* PulsanteImpostazioni() const { return impostazioni_; }
  QPushButton* PulsanteFont() const { return fontCond_; }
  QCheckBox* CheckColore() const { return checkColore_; }
  QLineEdit* EditLogo() const { return editLogo_; }
  QPushButton* PulsanteLogo() const { return logo_; }
  QLineEdit* EditIniziale() const { return editIniziale_; }
  QLineEdit* EditFinale() const { return editFinale_; }
  QRadioButton* RadioSpec() const { return radioSpec_; }
  QSpinBox* SpinCopie() const { return spinCopie_; }
  QRadioButton* RadioCopiaPart() const { return radioCopiaPart_; }
  QPushButton* PulsanteSeleziona() const { return seleziona_; }
  QPushButton* PulsanteStampa() const { return stampa_; }
  QPushButton* PulsanteAnteprima() const { return anteprima_; }
  QPushButton* PulsanteChiudi() const { return chiudi_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  // An option that changes the full sheet's layout.
  void OpzioneCambiata();
  void MostraLogo();
  void ScegliLogo();
  void FontCondizioni();
  void ImpostazioniTabulato();

  TContestoProgramma& contesto_;
  std::unique_ptr<stampa::TStampaProspetto> modello_;
  // Option changes count the pages only once the window is shown.
  bool changeEnabled_ = false;
  QStringList filePdf_;

  QComboBox* comboPrn_ = nullptr;
  QPushButton* proprieta_ = nullptr;
  QRadioButton* radioCed_ = nullptr;
  QRadioButton* radioCedA4_ = nullptr;
  QRadioButton* radioA4_ = nullptr;
  QComboBox* comboNumCed_ = nullptr;
  QCheckBox* checkPicch_ = nullptr;
  QCheckBox* checkCond_ = nullptr;
  QCheckBox* checkTab_ = nullptr;
  QSpinBox* spinMin_ = nullptr;
  QSpinBox* spinMax_ = nullptr;
  QPushButton* impostazioni_ = nullptr;
  QPushButton* fontCond_ = nullptr;
  QCheckBox* checkColore_ = nullptr;
  QLineEdit* editLogo_ = nullptr;
  QPushButton* logo_ = nullptr;
  QLineEdit* editIniziale_ = nullptr;
  QLineEdit* editFinale_ = nullptr;
  QRadioButton* radioSpec_ = nullptr;
  QSpinBox* spinCopie_ = nullptr;
  QRadioButton* radioCopiaPart_ = nullptr;
  QPushButton* seleziona_ = nullptr;
  QPushButton* stampa_ = nullptr;
  QPushButton* anteprima_ = nullptr;
  QPushButton* chiudi_ = nullptr;
  QPushButton* aiuto_ = nullptr;
};

// "Stampa Prospetto": the window, modal, its options kept by saver (may be
// null) for the rest of the run.
void ApriStampaProspetto(TContestoProgramma& contesto, QWidget* parent, TFormSaver* saver);

}  // namespace calvendo::ui
