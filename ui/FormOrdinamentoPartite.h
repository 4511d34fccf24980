// The window "Ordinamento delle partite": puts the 15 matches of the ticket in
// another order. The user selects a row and moves it up or down; only the team
// names move, the forecast marks and the values stay with their match number.
#pragma once

#include <QDialog>

#include "model/ArrayPartite.h"

class QPushButton;
class QTableWidget;

namespace calvendo::ui {

class TFormOrdinamentoPartite final : public QDialog {
  Q_OBJECT
 public:
  explicit TFormOrdinamentoPartite(const T_Schedina& schedina, QWidget* parent = nullptr);

  // The ticket with the names in the order shown, each cut to 30 characters.
  T_Schedina Schedina() const;

  // Row (0..14) of the selected match.
  int RigaSelezionata() const;
  void SelezionaRiga(int riga);
  // Swap the selected row's names with the row above / below and keep the
  // moved row selected; nothing at the first / last row.
  void Su();
  void Giu();

  // Controls, for the tests.
  QTableWidget* Griglia() const { return griglia_; }
  QPushButton* BtnSu() const { return btnSu_; }
  QPushButton* BtnGiu() const { return btnGiu_; }
  QPushButton* BtnOK() const { return ok_; }
  QPushButton* BtnAnnulla() const { return annulla_; }

 private:
  void Scambia(int rigaA, int rigaB);
  void AggiornaPulsanti();

  T_Schedina schedina_;
  QTableWidget* griglia_ = nullptr;
  QPushButton* btnSu_ = nullptr;
  QPushButton* btnGiu_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* annulla_ = nullptr;
};

// "Ordina": shows the window on the ticket; on "OK" writes the new order into
// schedina and answers true, on "Annulla" leaves it untouched and answers
// false. The caller then shows the system again.
bool OrdinaPartite(QWidget* parent, T_Schedina& schedina);

}  // namespace calvendo::ui
