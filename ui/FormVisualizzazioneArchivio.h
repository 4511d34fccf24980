// "Visualizzazione Archivio": the contests of the statistics window with
// their prize figures and winning columns, and the scores the system's
// conditions give them for the families chosen in the list. The scores the
// conditions accept can be coloured green, those they reject red; a footer
// row gives the average, smallest or largest value of each column. The grid
// is printed or saved as a spreadsheet.
//
// A kept window: the families, the signs considered, the colours and the
// footer come back as the user left them; the grid is always worked out
// afresh when the window is shown.
#pragma once

#include <QDialog>

#include "document/VistaArchivio.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QTableWidget;

namespace calvendo {
class T_Sistema;
}

namespace calvendo::ui {

class TFormVisualizzazioneArchivio : public QDialog {
  Q_OBJECT
 public:
  TFormVisualizzazioneArchivio(T_Sistema& sistema, QWidget* parent = nullptr);

  QListWidget* Famiglie() const { return famiglie_; }
  QComboBox* Segni() const { return segni_; }
  QCheckBox* Esatti() const { return esatti_; }
  QCheckBox* Errati() const { return errati_; }
  QComboBox* Calcola() const { return calcola_; }
  QTableWidget* Griglia() const { return griglia_; }
  const TVistaArchivio& Vista() const { return vista_; }

  // Works the view out again from the choices and fills the grid.
  void Aggiorna();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Colora();
  void Piede();

  T_Sistema& sistema_;
  TVistaArchivio vista_;
  bool mostrata_ = false;
  QListWidget* famiglie_;
  QComboBox* segni_;
  QCheckBox* esatti_;
  QCheckBox* errati_;
  QComboBox* calcola_;
  QTableWidget* griglia_;
};

}  // namespace calvendo::ui
