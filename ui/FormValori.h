// "Valori" and "Percentuali": the elements of the groups "Gruppo Valori" and
// "Gruppo Percentuali". Each element chooses matches of the ticket and the
// accepted intervals of the sum of the values (whole numbers), or of the
// product of the percentages (real numbers), that a column's signs take on
// those matches. Beside the intervals, the smallest and largest figure the
// forecast allows on the chosen matches.
#pragma once

#include "ui/DialogoElementi.h"

class QLineEdit;

namespace calvendo::ui {

class TGestoreGrid;
class TPannelloScelta;

class TFormValori final : public TDialogoElementi {
  Q_OBJECT
 public:
  // percentuali: the dialog of "Percentuali" (the forecast percentages and
  // real figures) instead of "Valori".
  TFormValori(TContestoProgramma& contesto, T_Cond_Common& condizione, bool elementoSingolo,
              bool percentuali, QWidget* parent = nullptr);

  TPannelloScelta* Pannello() const { return pannello_; }
  TGestoreGrid* Intervalli() const { return intervalli_; }
  QLineEdit* EditMinimo() const { return minimo_; }
  QLineEdit* EditMassimo() const { return massimo_; }

 protected:
  void Mostra(const T_Cond_Common& copia) override;
  void Svuota() override;
  bool Memorizza(T_Cond_Common& copia, bool mostraErrori) override;
  std::unique_ptr<T_Cond_Common> CondizioneDaAnalizzare(int& parte) override;

 private:
  // The bounds of the chosen matches into the read-only fields.
  void AggiornaLimiti();

  bool percentuali_;
  TPannelloScelta* pannello_ = nullptr;
  TGestoreGrid* intervalli_ = nullptr;
  QLineEdit* minimo_ = nullptr;
  QLineEdit* massimo_ = nullptr;
};

}  // namespace calvendo::ui
