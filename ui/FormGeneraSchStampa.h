// "Stampa schedine": the question asked before slips are printed one by one
// (the automatic slips, the coupon of the summary sheet): which way the slips
// go into the printer. It opens on the default orientation; "Stampa" makes
// the chosen one the default and confirms the printing.
#pragma once

#include <QDialog>

class QRadioButton;

namespace calvendo {
class T_TaraturaSchedine;
}

namespace calvendo::ui {

class TFormGeneraSchStampa final : public QDialog {
  Q_OBJECT
 public:
  TFormGeneraSchStampa(T_TaraturaSchedine& taratura, QWidget* parent = nullptr);

  QRadioButton* RadioOrizzontale() const { return orizzontale_; }
  QRadioButton* RadioVerticale() const { return verticale_; }

  void accept() override;

 private:
  T_TaraturaSchedine& taratura_;
  QRadioButton* orizzontale_ = nullptr;
  QRadioButton* verticale_ = nullptr;
};

// Asks the question; true when the user confirmed ("Stampa").
bool ChiediOrientamentoSchedine(QWidget* parent, T_TaraturaSchedine& taratura);

}  // namespace calvendo::ui
