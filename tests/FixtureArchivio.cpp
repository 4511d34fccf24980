/*
 * Fills an archive with real league contests through the program's own construction and gives the
 * data folder fixed at configuration.
 */
#include "tests/FixtureArchivio.h"

#include <vector>

#include "archive/Concorso.h"
#include "archive/RisultatiCalcio.h"

namespace calvendo::test {

std::filesystem::path CartellaDatiCalcio() {
  // lexically_normal only rewrites the path text; it does not check that the folder exists.
  return std::filesystem::path(CALVENDO_DATI_CALCIO).lexically_normal();
}

bool CostruisciArchivioReale(const std::filesystem::path& cartellaDati, int primaStagione,
                             int ultimaStagione, T_ArchivioColonne& archivio, std::string* errore) {
  // Cleared first, so that an early failure leaves the archive empty.
  archivio.CancellaLista();
  std::vector<T_Concorso> concorsi;
  if (!CostruisciConcorsiReali(cartellaDati, primaStagione, ultimaStagione, concorsi, errore)) {
    return false;
  }
  for (const T_Concorso& c : concorsi) archivio.Inserisci(c);
  return true;
}

}  // namespace calvendo::test
