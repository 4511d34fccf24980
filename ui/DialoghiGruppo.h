// The dialogs of the groups of conditions whose elements are all of one
// kind: "Ripetizioni" (group code 5, elements 41), "Consecutività
// Differenziata dei Segni" (6, 38), "Sequele" (7, 35), "Valori" (8, 36),
// "Percentuali" (9, 37), "Punti Squadra" (10, 42) and "Colonne Filtro"
// (11, 39).
#pragma once

#include <memory>

class QWidget;

namespace calvendo {
class T_Cond_Common;
class TContestoProgramma;
}  // namespace calvendo

namespace calvendo::ui {

class TDialogoGruppo;

// Opens, modally, the dialog of gruppoOElemento: a group of the codes above,
// or, with elementoSingolo, one element of such a group opened from a
// Quadro (without the navigation; "Stato" is then the element's). True when
// the user stored changes with "OK"; false after "Annulla", or when the
// condition is none of these.
bool ModificaGruppo(QWidget* parent, TContestoProgramma& contesto, T_Cond_Common& gruppoOElemento,
                    bool elementoSingolo);

// The dialog of such a condition, built but not shown (null for any other
// code): what ModificaGruppo opens.
std::unique_ptr<TDialogoGruppo> CreaDialogoGruppo(QWidget* parent, TContestoProgramma& contesto,
                                                  T_Cond_Common& gruppoOElemento,
                                                  bool elementoSingolo);

}  // namespace calvendo::ui
