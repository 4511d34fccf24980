// "Punti Squadra": the elements of the group "Gruppo Punti SquadraPartita".
// Each element chooses teams of the ticket (the home or the away team of a
// match, or both) and the points they may earn together with a column's
// signs, 3 for a win and 1 for a draw ("Punti").
#pragma once

#include "ui/DialogoElementi.h"

class QLabel;

namespace calvendo::ui {

class TPannelloScelta;

class TFormPuntiSquadra final : public TDialogoElementi {
  Q_OBJECT
 public:
  TFormPuntiSquadra(TContestoProgramma& contesto, T_Cond_Common& condizione, bool elementoSingolo,
                    QWidget* parent = nullptr);

  TPannelloScelta* Pannello() const { return pannello_; }
  TGraphpt* PickerPunti() const { return punti_; }
  // "Da x a y punti": the points the chosen teams can earn.
  QLabel* LabelPossibili() const { return possibili_; }

 protected:
  void Mostra(const T_Cond_Common& copia) override;
  void Svuota() override;
  bool Memorizza(T_Cond_Common& copia, bool mostraErrori) override;
  std::unique_ptr<T_Cond_Common> CondizioneDaAnalizzare(int& parte) override;

 private:
  void AggiornaPossibili();

  TPannelloScelta* pannello_ = nullptr;
  TGraphpt* punti_ = nullptr;
  QLabel* possibili_ = nullptr;
};

}  // namespace calvendo::ui
