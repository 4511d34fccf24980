// "Stampa Schedine": prints the columns of the system (or of a column file)
// onto the operators' play slips, or as a plain listing ("Tabulato").
//
// The user chooses the printer, the slip type and which way the slips go into
// the printer, all the slips or some of them ("1,3,5-9"), the multiplier
// ("volte") marked on every slip, whether to stop between two slips (to feed
// the next one by hand) and, for a system without active conditions, the
// coupon ("Stampa Cedolina") before the slips. "Stampa" prints and closes the
// window, "Anteprima" shows the pages and keeps it open; both make the chosen
// type and orientation the defaults.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

#include "model/ListaColonne.h"
#include "printing/StampaSchedine.h"
#include "ui/StampantiProgramma.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace calvendo {
class TContestoProgramma;
}

namespace calvendo::ui {

struct TColonneImpostate;

class TFormStampaSchedine final : public QDialog {
  Q_OBJECT
 public:
  // daSistema: the columns are the current system's (the coupon can be
  // printed); otherwise they come from a column file.
  TFormStampaSchedine(TContestoProgramma& contesto, bool daSistema, QWidget* parent = nullptr);
  ~TFormStampaSchedine() override;

  // The window's own column list, which the loaders fill (merged) before the
  // window shows.
  T_GestoreListaColonne& Colonne() { return *colonne_; }
  // Takes the columns of the list and the name printed on the captions (the
  // column file's name; empty: the system's).
  void ImpostaTutto(const QString& nomeSistema = QString());

  stampa::TStampaSchedine& Modello() { return *modello_; }

  // The choices into the model: type, orientation, selection and options
  // (AcquisisceCheck).
  void AcquisisceCheck();
  // Prints (anteprima false) or shows the preview. False when nothing was
  // printed: an invalid selection, a cancelled dialog, a failure (each told
  // to the user).
  bool Stampa(bool anteprima);

  // Tests answer the file dialogs here.
  TSceltaFile SceltaFile;
  // The PDF files the last print wrote (several when it paused between
  // slips).
  const QStringList& FilePdf() const { return filePdf_; }
  // Pages drawn by the last print or preview.
  int PagineDisegnate() const { return pagine_; }

  QComboBox* ComboStampanti() const { return stampanti_; }
  QComboBox* ComboTipo() const { return tipo_; }
  QRadioButton* RadioOrizzontale() const { return orizzontale_; }
  QRadioButton* RadioVerticale() const { return verticale_; }
  QRadioButton* RadioTutte() const { return tutte_; }
  QRadioButton* RadioSelezione() const { return selezione_; }
  QLineEdit* EditSchedine() const { return editSchedine_; }
  QCheckBox* CheckCedolina() const { return cedolina_; }
  QComboBox* ComboVolte() const { return volte_; }
  QCheckBox* CheckPausa() const { return pausa_; }
  QCheckBox* CheckTabulato() const { return tabulato_; }
  QPushButton* PulsanteStampa() const { return stampa_; }
  QPushButton* PulsanteAnteprima() const { return anteprima_; }
  QPushButton* PulsanteChiudi() const { return chiudi_; }
  QPushButton* PulsanteProprieta() const { return proprieta_; }
  QLabel* EtichettaNumero() const { return numero_; }

 private:
  void AggiornaAbilitazioni();
  void AggiornaNumero();
  void StampanteScelta();
  void Proprieta();
  // The configuration's defaults from the window's choices.
  void SalvaPredefiniti();
  // Draws the whole run on the printer; the message of a failure, empty
  // when it printed.
  QString Disegna(QPrinter& stampante, bool conPausa);
  bool Pausa(QPrinter& stampante);

  TContestoProgramma& contesto_;
  bool daSistema_;
  bool cedolinaAmmessa_ = false;
  std::unique_ptr<T_GestoreListaColonne> colonne_;
  std::unique_ptr<stampa::TStampaSchedine> modello_;
  QStringList filePdf_;
  int pagine_ = 0;
  int documento_ = 0;

  QComboBox* stampanti_ = nullptr;
  QPushButton* proprieta_ = nullptr;
  QComboBox* tipo_ = nullptr;
  QRadioButton* orizzontale_ = nullptr;
  QRadioButton* verticale_ = nullptr;
  QRadioButton* tutte_ = nullptr;
  QRadioButton* selezione_ = nullptr;
  QLineEdit* editSchedine_ = nullptr;
  QLabel* numero_ = nullptr;
  QCheckBox* cedolina_ = nullptr;
  QComboBox* volte_ = nullptr;
  QCheckBox* pausa_ = nullptr;
  QCheckBox* tabulato_ = nullptr;
  QPushButton* stampa_ = nullptr;
  QPushButton* anteprima_ = nullptr;
  QPushButton* chiudi_ = nullptr;
};

// "Stampa Colonne" → "Da Memoria": the window on the system's columns,
// merged first.
void StampaColonneDaMemoria(TContestoProgramma& contesto, QWidget* parent);
// "Stampa Colonne" → "Da File": the window on a column file chosen by the
// user ("Seleziona il File Colonnare"), merged first; the file's name
// without extension is printed as the system's name.
void StampaColonneDaFile(TContestoProgramma& contesto, QWidget* parent);

}  // namespace calvendo::ui
