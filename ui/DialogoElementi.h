// What the dialogs of the groups of Consecutività, Sequele, Valori,
// Percentuali, Punti Squadra, Colonne Filtro and Ripetizioni share on top of
// the group frame: telling the user's edits from the loading of a copy, the
// score pickers of one set, the messages that keep the user on a value, and
// the read-only bounds beside an interval editor.
#pragma once

#include <QString>

#include "ui/DialogoCondizione.h"

class QLineEdit;

namespace calvendo {
class T_Punteggio_Common;
}

namespace calvendo::ui {

class TDialogoElementi : public TDialogoGruppo {
  Q_OBJECT

 public:
  // The length of the development's columns (the guaranteed length with
  // automatic reduction): the scales of the pickers follow it.
  int LunghezzaColonna() const { return ValoriColonna(); }

 protected:
  // anteprima: every edit is previewed on the development (with automatic
  // recalculation); otherwise only "Stato" and the list of copies are.
  TDialogoElementi(TContestoProgramma& contesto, T_Cond_Common& condizione, const QString& titolo,
                   int aiuto, bool elementoSingolo, bool anteprima, QWidget* parent);

  // The controls of one copy: loading (no change of the user's) and
  // emptying for "Azzera " (a change).
  virtual void Mostra(const T_Cond_Common& copia) = 0;
  virtual void Svuota() = 0;
  // Validates and stores the controls into copia (see AcquisisceCopia);
  // called only when the user changed the copy shown.
  virtual bool Memorizza(T_Cond_Common& copia, bool mostraErrori) = 0;

  // A control was changed by the user (ignored while a copy is loaded).
  void Cambio();
  bool Caricando() const { return caricando_; }

  // A score picker for one set, reporting the user's edits.
  TGraphpt* NuovoPickerSet(const QString& titolo, bool consecutivi, bool recuperi);
  static void CaricaPicker(TGraphpt& picker, const T_Punteggio_Common& set);

  // A message that keeps the user on a value: shown when mostra, with the
  // focus back on the control at fault.
  void Rifiuta(const QString& testo, QWidget* controllo, bool mostra);

  // A read-only field for a bound computed by the dialog.
  QLineEdit* NuovoLimite();

  // The statistics of the copy shown are possible: the archive allows them
  // and its kind has them.
  bool AnalisiAbilitata() const override;

  // The first showing puts the frame's "Stato" and buttons last in the Tab
  // order, after the navigation and the dialog's own controls.
  void showEvent(QShowEvent* e) override;

  // The group frame's parts.
  void MostraCopia(const T_Cond_Common& copia) final;
  void AzzeraCopia() final;
  // A copy the user did not touch stays as it was: a new element that is
  // not complete yet (a given sequence without signs) never stops the user.
  bool AcquisisceCopia(T_Cond_Common& copia, bool mostraErrori) final;
  bool CopiaCambiata() const override { return cambiata_; }

 private:
  void OrdinaTabulazione();

  bool anteprima_;
  bool ordinata_ = false;
  bool caricando_ = false;
  bool cambiata_ = false;
};

// A number as the bounds show it: integers without a fraction, others
// without trailing zeros.
QString TestoLimite(double v);

}  // namespace calvendo::ui
