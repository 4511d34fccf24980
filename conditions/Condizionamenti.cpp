#include "conditions/Condizionamenti.h"

namespace calvendo {

TCondizionamenti::TCondizionamenti(IAmbienteCondizioni& ambiente,
                                   const TFabbricaCondizioni& fabbrica)
    : Gestore(ambiente, fabbrica), SuperLink(&Link, &Gestore) {
  // The conditions' score sets find the links through the manager, so the
  // manager knows them before it creates its conditions.
  Gestore.Collega(&Link, &SuperLink);
  Gestore.CreaListaCondizioni(kNumeroCondizioni);
  Link.Alloca(&Gestore);
}

}  // namespace calvendo
