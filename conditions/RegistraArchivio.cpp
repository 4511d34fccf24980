#include "conditions/Gestore.h"
#include "conditions/Registrazioni.h"

namespace calvendo {

// The classes of this family register here as they are written; until then
// their slots of the fixed list stay empty.
void RegistraCondizioniArchivio(TFabbricaCondizioni& /*f*/) {}

}  // namespace calvendo
