// Opening the dialog of a condition: the dialog is chosen by the condition's
// code (the condition's "Modifica").
#pragma once

class QWidget;

namespace calvendo {
class T_Cond_Common;
class TContestoProgramma;
}  // namespace calvendo

namespace calvendo::ui {

// Opens, modally, the dialog of condizione (a live condition of the current
// system, a group, or an element of a group). elementoSingolo: an element
// opened on its own (from a Quadro), without the group's navigation. True
// when the user stored changes with "OK"; false when the dialog was left
// with "Annulla" or the condition has no dialog yet.
bool ModificaCondizione(QWidget* parent, TContestoProgramma& contesto, T_Cond_Common& condizione,
                        bool elementoSingolo = false);

}  // namespace calvendo::ui
