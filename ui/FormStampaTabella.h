// "Stampa Tabella": prints a result grid, or shows its print preview. The
// user chooses the rows (an interval in on-screen order, or the rows selected
// in the grid) and whether to print in colour.
#pragma once

#include <QDialog>
#include <QPrinter>
#include <QString>
#include <vector>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;

namespace calvendo::ui {

class TFormStampaTabella : public QDialog {
  Q_OBJECT
 public:
  TFormStampaTabella(QTableView* griglia, const QString& titolo, QWidget* parent = nullptr);

  // The printer the window prints on; tests point it at a PDF file.
  QPrinter& Stampante() { return stampante_; }
  // The rows the current choices print (model rows, in print order).
  std::vector<int> RigheDaStampare() const;
  // Draws the table on a printer with the current choices; the page count,
  // -1 on failure.
  int StampaSu(QPrinter& stampante) const;
  // Pages drawn by the last "Stampa" (0 when nothing was printed).
  int PagineStampate() const { return pagineStampate_; }
  // Pages drawn for the preview so far: the preview draws them again on every
  // change of its settings.
  int PagineAnteprima() const { return pagineAnteprima_; }

  QRadioButton* RadioInt() const { return radioInt_; }
  QRadioButton* RadioSel() const { return radioSel_; }
  QSpinBox* Pos1() const { return pos1_; }
  QSpinBox* Pos2() const { return pos2_; }
  QCheckBox* CheckColor() const { return checkColor_; }
  QPushButton* PulsanteStampa() const { return stampa_; }
  QPushButton* PulsanteAnteprima() const { return anteprima_; }
  QPushButton* PulsanteAnnulla() const { return annulla_; }

 protected:
  // The Esc key opens the preview, as on the program's other print windows.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Stampa();
  void Anteprima();
  void AggiornaAbilitazioni();

  QTableView* griglia_;
  QString titolo_;
  QPrinter stampante_;
  int pagineStampate_ = 0;
  int pagineAnteprima_ = 0;
  QRadioButton* radioInt_ = nullptr;
  QRadioButton* radioSel_ = nullptr;
  QSpinBox* pos1_ = nullptr;
  QSpinBox* pos2_ = nullptr;
  QCheckBox* checkColor_ = nullptr;
  QPushButton* stampa_ = nullptr;
  QPushButton* anteprima_ = nullptr;
  QPushButton* annulla_ = nullptr;
};

// Prints a grid through the "Stampa Tabella" window, shown modally; the
// title heads the printed table.
void StampaGriglia(QTableView* griglia, const QString& titolo, QWidget* parent);

}  // namespace calvendo::ui
