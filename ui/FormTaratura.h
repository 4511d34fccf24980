// "Taratura Schedine": the calibration of the slips for each printer.
//
// Every printer feeds a play slip a little differently, so for each printer,
// slip type and orientation the user moves the marks until a test slip comes
// out right: the margins of the sign grid, the gaps between the dots, the
// place and size of the exact-score boxes, the "volte" row and the caption,
// all in tenths of a millimetre. A picture of the slip (drawn at 2 pixels per
// millimetre) shows the printed form in colour and, in black, every mark the
// program can print with the measures being edited.
//
// The window edits the configuration's calibration directly and keeps a copy
// from when it opened: "Annulla" puts the copy back, "OK" keeps the edits and
// saves the configuration.
#pragma once

#include <QDialog>
#include <QRectF>
#include <QWidget>
#include <vector>

#include "document/TaraturaSchedine.h"
#include "ui/StampantiProgramma.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace calvendo {
class TContestoProgramma;
}

namespace calvendo::ui {

// The height of a slip in millimetres, as the picture draws it.
inline constexpr double kAltezzaSchedina = 195.0;

// One mark a slip can carry, in millimetres from the top-left corner of the
// slip lying upright: a dot (tondo) or an exact-score box.
struct TSegnoSchedina {
  QRectF Rettangolo;
  bool Tondo = true;
};

// Every mark a slip of that type can carry with those measures: the three
// signs of matches 1-12, the 16 scores of matches 13-15 and the four "volte"
// boxes, for each column of the type.
std::vector<TSegnoSchedina> SegniSchedina(const TSchedinaCalvendo& misure, int tipo);

// The slip picture: the printed form (the default measures of the type) and
// the marks with the measures being edited, 2 pixels per millimetre.
class TDisegnoSchedina final : public QWidget {
  Q_OBJECT
 public:
  explicit TDisegnoSchedina(QWidget* parent = nullptr);
  void Imposta(const TSchedinaCalvendo& misure, int tipo, bool scritta);
  // A point of the slip (millimetres) on the picture.
  static QPointF Pixel(double x, double y) { return {2 * x + 4, 2 * y - 1}; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  TSchedinaCalvendo misure_{};
  int tipo_ = 1;
  bool scritta_ = true;
};

class TFrmTaratura final : public QDialog {
  Q_OBJECT
 public:
  TFrmTaratura(TContestoProgramma& contesto, QWidget* parent = nullptr);

  // The measures being edited: the chosen printer, type and orientation.
  TSchedinaCalvendo& Misure();
  T_TaraturaStampante& Stampante();
  int Tipo() const;
  int Orientamento() const;

  // A field of the measures by its name (the member's: "XPrimaCol", ...).
  QSpinBox* Campo(const char* nome) const;

  // "Test": one calibration slip on the chosen printer. False when nothing
  // was printed.
  bool Test();
  // "Reset": the chosen printer back to the defaults.
  void Reset();

  void accept() override;
  void reject() override;

  // Tests answer the file dialogs here.
  TSceltaFile SceltaFile;
  // The PDF file of the last test slip.
  const QString& FilePdf() const { return filePdf_; }

  QComboBox* ComboStampanti() const { return stampanti_; }
  QComboBox* ComboTipo() const { return tipo_; }
  QRadioButton* RadioOrizzontale() const { return orizzontale_; }
  QRadioButton* RadioVerticale() const { return verticale_; }
  QCheckBox* CheckScritta() const { return scritta_; }
  QComboBox* ComboConsumo() const { return consumo_; }
  QTabWidget* Pagine() const { return pagine_; }
  TDisegnoSchedina* Disegno() const { return disegno_; }
  QPushButton* PulsanteTest() const { return test_; }
  QPushButton* PulsanteReset() const { return reset_; }
  QPushButton* PulsanteOk() const { return ok_; }
  QPushButton* PulsanteAnnulla() const { return annulla_; }

 private:
  struct TCampo {
    QSpinBox* Casella;
    double TSchedinaCalvendo::*Membro;
  };
  QSpinBox* NuovoCampo(const char* nome, double TSchedinaCalvendo::*membro);
  // The fields show the chosen printer, type and orientation.
  void MostraMisure();
  void CampoModificato(const TCampo& campo);
  void Ridisegna();

  TContestoProgramma& contesto_;
  T_TaraturaSchedine& taratura_;
  std::vector<TCampo> campi_;
  bool changeEnabled_ = false;
  bool chiusa_ = false;
  QString filePdf_;

  QComboBox* stampanti_ = nullptr;
  QComboBox* tipo_ = nullptr;
  QRadioButton* orizzontale_ = nullptr;
  QRadioButton* verticale_ = nullptr;
  QTabWidget* pagine_ = nullptr;
  QCheckBox* scritta_ = nullptr;
  QComboBox* consumo_ = nullptr;
  QSpinBox* distanzaCol2_ = nullptr;
  TDisegnoSchedina* disegno_ = nullptr;
  QPushButton* test_ = nullptr;
  QPushButton* reset_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* annulla_ = nullptr;
};

// "Taratura Stampante": the window, modal.
void ApriTaratura(TContestoProgramma& contesto, QWidget* parent);

}  // namespace calvendo::ui
