// "Inserimento automatico delle colone filtro": fills the Quadro being edited
// with filter-column elements (code 39) whose reference columns come from the
// winning columns of a range of archived contests, from a column file, or
// are empty columns.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace calvendo {
class T_Quadro;
class TContestoProgramma;
struct TColonneSorgente;
struct TConcorsoArchivio;
}  // namespace calvendo

namespace calvendo::ui {

class TGraphpt;

// Opens the window modally on quadro (the Quadro being edited: the top-level
// one or one nested in it). True when the Quadro's elements changed
// ("Inserisci" added some, or "Modifica" overwrote them).
bool InserimentoAutomaticoColonneFiltro(QWidget* parent, TContestoProgramma& contesto,
                                        T_Quadro& quadro);

// The window itself. "Inserisci" appends one filter column per source
// column and stays open; "Modifica" rewrites the Quadro's filter columns and
// closes when it could.
class TFormInsArcFile final : public QDialog {
  Q_OBJECT
 public:
  TFormInsArcFile(TContestoProgramma& contesto, T_Quadro& quadro, QWidget* parent = nullptr);
  ~TFormInsArcFile() override;

  // Sized to its contents and centred on the window it was opened from.
  int exec() override;

  // True when the Quadro's elements changed while the window was open.
  bool Cambiato() const { return cambiato_; }

  // "Inserisci" and "Modifica", as the buttons do them.
  void Inserisci();
  void Modifica();

  // The controls, for the tests.
  QLabel* LabelConteggio() const { return conteggio_; }
  QRadioButton* RadioArchivio() const { return archivio_; }
  QRadioButton* RadioFile() const { return file_; }
  QRadioButton* RadioVuote() const { return vuote_; }
  QSpinBox* AnnoIniziale() const { return anno1_; }
  QSpinBox* NumeroIniziale() const { return numero1_; }
  QSpinBox* AnnoFinale() const { return anno2_; }
  QSpinBox* NumeroFinale() const { return numero2_; }
  QLineEdit* EditFile() const { return nomeFile_; }
  QPushButton* PulsanteCerca() const { return cerca_; }
  QSpinBox* SpinVuote() const { return numeroVuote_; }
  QCheckBox* CheckPunteggi() const { return punteggi_; }
  TGraphpt* Picker() const { return picker_; }
  QPushButton* PulsanteInserisci() const { return inserisci_; }
  QPushButton* PulsanteModifica() const { return modifica_; }
  QPushButton* PulsanteChiudi() const { return chiudi_; }

 private:
  // The source columns as the window sets them; false (after telling the
  // user) when the column file cannot be read.
  bool Sorgente(TColonneSorgente& sorgente);
  void Cerca();
  void AggiornaConteggio();
  void AggiornaAbilitazioni();
  // The contest numbers of a year run from 1 to the highest number the
  // archive holds for it.
  void LimitaNumero(QSpinBox* anno, QSpinBox* numero);
  void Imposta(QSpinBox* anno, QSpinBox* numero, const TConcorsoArchivio& c);
  // Keeps the first contest no later than the last one after the user
  // moved one end (primo: the first one moved).
  void EstremoCambiato(bool primo);

  TContestoProgramma& contesto_;
  T_Quadro& quadro_;
  bool cambiato_ = false;
  bool changeEnabled_ = false;

  QLabel* conteggio_ = nullptr;
  QRadioButton* archivio_ = nullptr;
  QRadioButton* file_ = nullptr;
  QRadioButton* vuote_ = nullptr;
  QSpinBox* anno1_ = nullptr;
  QSpinBox* numero1_ = nullptr;
  QSpinBox* anno2_ = nullptr;
  QSpinBox* numero2_ = nullptr;
  QLineEdit* nomeFile_ = nullptr;
  QPushButton* cerca_ = nullptr;
  QSpinBox* numeroVuote_ = nullptr;
  QCheckBox* punteggi_ = nullptr;
  TGraphpt* picker_ = nullptr;
  QPushButton* inserisci_ = nullptr;
  QPushButton* modifica_ = nullptr;
  QPushButton* chiudi_ = nullptr;
  QWidget* rigaArchivio_ = nullptr;
};

}  // namespace calvendo::ui
