// "Colonna Test": one column typed by the user, judged by the conditions of
// the system. Once it plays 3 + 3 + 1 matches, every condition in use is
// listed with the kind of value it measures and the value the column
// scores ("Punt."). Double-click (or Enter) on a row opens that condition's
// editor, after which the list is worked out again; the table can be printed
// or saved as a spreadsheet.
#pragma once

#include <QDialog>

#include "ui/FormDebugErrori.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace calvendo {
class TContestoProgramma;
}

namespace calvendo::ui {

class TEditColonna;
class TPannelloSc;

class TFormColonnaTest final : public QDialog {
  Q_OBJECT
 public:
  // apri: the editor of a listed condition (the main window's condition
  // dialogs, the "Super Link" and "Recupero Condizioni" windows); null:
  // the rows cannot be opened.
  TFormColonnaTest(TContestoProgramma& contesto, TApriEditoreCondizione apri = nullptr,
                   QWidget* parent = nullptr);

  // Judges the column in the editor and fills the table (emptied when the
  // column is too short).
  void Esegui();
  // The column was judged: it plays 3 + 3 + 1 matches.
  bool ColonnaValutata() const { return valutata_; }
  // "Azzera": no column, no row.
  void Azzera();

  TEditColonna* EditColonna() const { return colonna_; }
  TPannelloSc* PannelloSchedina() const { return pannello_; }
  // Columns "Condizione", "Tipo", "Punt."; the row's place in the manager's
  // list is kept as the first cell's user data.
  QTableWidget* Griglia() const { return griglia_; }
  // Why the table is empty, when it is.
  QLabel* EtichettaStato() const { return stato_; }
  QPushButton* PulsanteAzzera() const { return azzera_; }
  QPushButton* PulsanteStampa() const { return stampa_; }
  QPushButton* PulsanteExcel() const { return excel_; }

 private:
  void ApriCondizione(int riga);

  TContestoProgramma& contesto_;
  TApriEditoreCondizione apri_;
  bool valutata_ = false;

  TPannelloSc* pannello_ = nullptr;
  TEditColonna* colonna_ = nullptr;
  QTableWidget* griglia_ = nullptr;
  QLabel* stato_ = nullptr;
  QPushButton* azzera_ = nullptr;
  QPushButton* stampa_ = nullptr;
  QPushButton* excel_ = nullptr;
};

// "Colonna Test" from the main window, modal.
void ApriColonnaTest(TContestoProgramma& contesto, QWidget* parent,
                     TApriEditoreCondizione apri = nullptr);

}  // namespace calvendo::ui
