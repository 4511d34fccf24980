/*
 * Builds and opens the dialog of a group of same-kind conditions or of one of its elements.
 * CreaDialogoGruppo maps each group code and its element code to one form class. ModificaGruppo
 * runs that form modally and reports whether "OK" stored anything.
 */
#include "ui/DialoghiGruppo.h"

#include <QDialog>

#include "conditions/CondCommon.h"
#include "ui/FormColonneFiltro.h"
#include "ui/FormConsecutivita.h"
#include "ui/FormPuntiSquadra.h"
#include "ui/FormRipetizioni.h"
#include "ui/FormSequele.h"
#include "ui/FormValori.h"

namespace calvendo::ui {

std::unique_ptr<TDialogoGruppo> CreaDialogoGruppo(QWidget* parent, TContestoProgramma& contesto,
                                                  T_Cond_Common& c, bool singolo) {
  // An element has no copies to move through, whoever opens it.
  singolo = singolo || c.Singolo();
  switch (c.Codice) {
    case 5:
    case 41:
      return std::make_unique<TFormRipetizioni>(contesto, c, singolo, parent);
    case 6:
    case 38:
      return std::make_unique<TFormConsecutivita>(contesto, c, singolo, parent);
    case 7:
    case 35:
      return std::make_unique<TFormSequele>(contesto, c, singolo, parent);
    case 8:
    case 36:
      // Codes 8/36 and 9/37 share TFormValori: the extra flag is false for the first pair and true
      // for the second.
      return std::make_unique<TFormValori>(contesto, c, singolo, false, parent);
    case 9:
    case 37:
      return std::make_unique<TFormValori>(contesto, c, singolo, true, parent);
    case 10:
    case 42:
      return std::make_unique<TFormPuntiSquadra>(contesto, c, singolo, parent);
    case 11:
    case 39:
      return std::make_unique<TFormColonneFiltro>(contesto, c, singolo, parent);
    default:
      return nullptr;
  }
}

bool ModificaGruppo(QWidget* parent, TContestoProgramma& contesto, T_Cond_Common& gruppoOElemento,
                    bool elementoSingolo) {
  std::unique_ptr<TDialogoGruppo> d =
      CreaDialogoGruppo(parent, contesto, gruppoOElemento, elementoSingolo);
  if (!d) return false;
  d->exec();
  return d->Memorizzato();
}

}  // namespace calvendo::ui
