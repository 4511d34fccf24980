#include "ui/DialoghiCondizioni.h"

#include "conditions/CondCommon.h"
#include "conditions/CondizioniGruppo.h"
#include "document/Contesto.h"
#include "document/Sistema.h"
#include "ui/DialoghiGruppo.h"
#include "ui/DialoghiSegni.h"
#include "ui/FormGemelliTra.h"
#include "ui/FormPreset.h"
#include "ui/FormPuntiTra.h"
#include "ui/FormQuadro.h"

namespace calvendo::ui {

namespace {

// The Quadro q lies somewhere inside the Quadro tree of radice.
bool ContieneQuadro(const T_Quadro& radice, const T_Quadro& q) {
  for (const auto& e : radice.Lista.Elementi()) {
    const auto* figlio = dynamic_cast<const T_Quadro*>(e.get());
    if (figlio != nullptr && (figlio == &q || ContieneQuadro(*figlio, q))) return true;
  }
  return false;
}

// The Quadro editor always works on the system's own Quadro: a Quadro nested
// in it opens the editor on it; any other Quadro (a copy held by a dialog) is
// edited on its own.
bool ModificaQuadro(QWidget* parent, TContestoProgramma& contesto, T_Quadro& q) {
  T_Quadro* radice = nullptr;
  if (contesto.Sistema) {
    auto& lista = contesto.Sistema->Condizionamenti().Gestore.ListaCondizioni;
    if (lista.size() > kCodiceQuadro) radice = dynamic_cast<T_Quadro*>(lista[kCodiceQuadro].get());
  }
  if (radice != nullptr && radice != &q && ContieneQuadro(*radice, q))
    return ApriEditorQuadro(parent, contesto, *radice, &q);
  return ApriEditorQuadro(parent, contesto, q);
}

}  // namespace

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
    case kCodiceQuadro:
      return ModificaQuadro(parent, contesto, dynamic_cast<T_Quadro&>(condizione));
    case kCodiceGruppoGemelliTra:
    case kCodiceGemelliTra:
      return ModificaGemelliTra(parent, contesto, condizione, elementoSingolo);
    case kCodicePuntiTra:
      return ModificaPuntiTra(parent, contesto, dynamic_cast<T_PuntiTra&>(condizione));
    default:
      // Conditions with no dialog of their own.
      return false;
  }
}

}  // namespace calvendo::ui
