// "Consecutività  Differenziata dei Segni": the elements of the group
// "Gruppo Consecutività". Each element picks a sign ("1", "X" or "2"), the
// numbers of that sign for which it applies ("Numero di Segni") and the
// longest runs of it that it then accepts ("Consecutività").
#pragma once

#include <array>

#include "ui/DialogoElementi.h"

class QButtonGroup;
class QToolButton;

namespace calvendo::ui {

class TFormConsecutivita final : public TDialogoElementi {
  Q_OBJECT
 public:
  TFormConsecutivita(TContestoProgramma& contesto, T_Cond_Common& condizione, bool elementoSingolo,
                     QWidget* parent = nullptr);

  // The sign buttons "1", "X", "2" (index 0, 1, 2).
  QToolButton* PulsanteSegno(int i) const { return segni_[static_cast<std::size_t>(i)]; }
  TGraphpt* PickerNumero() const { return numero_; }
  TGraphpt* PickerConsecutivita() const { return consecutivita_; }

 protected:
  void Mostra(const T_Cond_Common& copia) override;
  void Svuota() override;
  bool Memorizza(T_Cond_Common& copia, bool mostraErrori) override;

 private:
  std::array<QToolButton*, 3> segni_{};
  QButtonGroup* gruppoSegni_ = nullptr;
  TGraphpt* numero_ = nullptr;
  TGraphpt* consecutivita_ = nullptr;
};

}  // namespace calvendo::ui
