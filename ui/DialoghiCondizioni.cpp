#include "ui/DialoghiCondizioni.h"

#include "conditions/CondCommon.h"
#include "ui/DialoghiGruppo.h"
#include "ui/DialoghiSegni.h"
#include "ui/FormPreset.h"

namespace calvendo::ui {

bool ModificaCondizione(QWidget* parent, TContestoProgramma& contesto, T_Cond_Common& condizione,
                        bool elementoSingolo) {
  switch (condizione.Codice) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 13:
    case 14: {
      auto dialogo = CreaDialogoSegni(parent, contesto, condizione);
      if (!dialogo) return false;
      dialogo->exec();
      return dialogo->Memorizzato();
    }
    // The groups and their elements.
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 35:
    case 36:
    case 37:
    case 38:
    case 39:
    case 41:
    case 42:
      return ModificaGruppo(parent, contesto, condizione, elementoSingolo);
    case 15:
      return ApriPreset(parent, contesto);
    default:
      // The Quadro, "Punti Tra" and "Gemelli Tra" have editors of their own.
      return false;
  }
}

}  // namespace calvendo::ui
