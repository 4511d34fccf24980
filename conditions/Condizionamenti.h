// The condition manager, the link object and the super links of one system,
// created together and bound to each other: the manager with its 17 kinds of
// condition, the links on the manager, the super links on both.
#pragma once

#include "conditions/Gestore.h"
#include "conditions/Link.h"

namespace calvendo {

class TCondizionamenti {
 public:
  explicit TCondizionamenti(IAmbienteCondizioni& ambiente,
                            const TFabbricaCondizioni& fabbrica = FabbricaStandard());
  TCondizionamenti(const TCondizionamenti&) = delete;
  TCondizionamenti& operator=(const TCondizionamenti&) = delete;

  T_Link_Common Link;
  T_GestoreCondizionamenti Gestore;
  T_GestoreSuperlink_Common SuperLink;

  // The links' block (record 8) and the super links' block (record 9) of the
  // system file follow the conditions' section.
};

}  // namespace calvendo
