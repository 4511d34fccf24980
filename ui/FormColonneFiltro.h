// "Colonne Filtro": the elements of the group "Gr. Colonne Filtro". Each
// element holds a reference column (one or more signs per match, one or
// more exact scores for matches 13-15) and the numbers of a column's marks
// that meet it, with their longest run, that it accepts ("Punti"). The
// reference signs may be filled from the forecast percentages: the sign of
// highest ("B"), second ("V") or lowest ("S") percentage of every match.
#pragma once

#include "ui/DialogoElementi.h"

class QLineEdit;
class QToolButton;

namespace calvendo::ui {

class TEditColonna;
class TGraphPronosticoRisultati;
class TPannelloSc;

class TFormColonneFiltro final : public TDialogoElementi {
  Q_OBJECT
 public:
  TFormColonneFiltro(TContestoProgramma& contesto, T_Cond_Common& condizione, bool elementoSingolo,
                     QWidget* parent = nullptr);

  TEditColonna* EditColonna() const { return colonna_; }
  TGraphPronosticoRisultati* Risultati() const { return risultati_; }
  QLineEdit* EditNome() const { return nome_; }
  TGraphpt* PickerPunti() const { return punti_; }
  QToolButton* PulsanteB() const { return b_; }
  QToolButton* PulsanteV() const { return v_; }
  QToolButton* PulsanteS() const { return s_; }

 protected:
  void Mostra(const T_Cond_Common& copia) override;
  void Svuota() override;
  bool Memorizza(T_Cond_Common& copia, bool mostraErrori) override;

 private:
  // The reference signs from the forecast percentages of the given rank.
  void DaPicchetto(int rango);

  TPannelloSc* partite_ = nullptr;
  TEditColonna* colonna_ = nullptr;
  TGraphPronosticoRisultati* risultati_ = nullptr;
  QLineEdit* nome_ = nullptr;
  TGraphpt* punti_ = nullptr;
  QToolButton* b_ = nullptr;
  QToolButton* v_ = nullptr;
  QToolButton* s_ = nullptr;
};

}  // namespace calvendo::ui
