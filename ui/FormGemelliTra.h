// "Gemelli Tra i condizionamenti": the editor of the twins, the elements of
// the group "Gruppo Gemelli Tra". Each element watches one TRA group and one
// score value ("Punteggio"): on a column it counts how many of the parts
// tagged with that group measured exactly that value, and accepts the column
// when the count is among the accepted ones ("Gemelli").
//
// The editor works on copies of the group's elements, one shown at a time,
// with the list of the parts tagged with the element's group beside them.
// Every change is previewed on the development (automatic recalculation).
#pragma once

#include "ui/DialogoElementi.h"

class QSpinBox;

namespace calvendo::ui {

class TElencoPartiTra;

class TFormGemelliTra final : public TDialogoElementi {
  Q_OBJECT

 public:
  // condizione: the group (code 16), or one of its elements (code 40) when
  // elementoSingolo.
  TFormGemelliTra(TContestoProgramma& contesto, T_Cond_Common& condizione, bool elementoSingolo,
                  QWidget* parent = nullptr);

  // The value chosen in "Punteggio", -1 when none is.
  int PunteggioScelto() const;

  QSpinBox* SpinGruppo() const { return spinGruppo_; }
  TGraphpt* PickerPunteggio() const { return punteggio_; }
  TGraphpt* PickerGemelli() const { return gemelli_; }
  TElencoPartiTra* Elenco() const { return elenco_; }

 protected:
  void Mostra(const T_Cond_Common& copia) override;
  void Svuota() override;
  bool Memorizza(T_Cond_Common& copia, bool mostraErrori) override;
  // The statistics count the twins of one value: they wait for it.
  bool AnalisiAbilitata() const override;

 private:
  QSpinBox* spinGruppo_ = nullptr;
  TGraphpt* punteggio_ = nullptr;
  TGraphpt* gemelli_ = nullptr;
  TElencoPartiTra* elenco_ = nullptr;
};

// Opens, modally, the editor of gruppoOElemento: the group "Gruppo Gemelli
// Tra" (code 16), or, with elementoSingolo, one of its elements (code 40)
// opened on its own, without the navigation. True when the user stored
// changes with "OK"; false after "Annulla" or for any other condition.
bool ModificaGemelliTra(QWidget* parent, TContestoProgramma& contesto,
                        T_Cond_Common& gruppoOElemento, bool elementoSingolo);

}  // namespace calvendo::ui
