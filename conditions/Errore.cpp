/*
 * Runs a usage search: Cerca clears the previous result and asks each active condition to add the
 * score sets that use the link or TRA group, while SegnaLivello lets them count each recovery
 * level only once.
 */
#include "conditions/Errore.h"

#include "conditions/Gestore.h"

namespace calvendo {

bool TEsameTraLink::SegnaLivello(int livello) {
  // Levels outside 1..255 are refused like repeats.
  if (livello < 1 || livello > 255) return false;
  auto& segnato = LivelliUtilizzati[static_cast<std::size_t>(livello)];
  if (segnato) return false;
  segnato = true;
  return true;
}

void TEsameTraLink::Cerca(T_GestoreCondizionamenti& condizionamenti, bool isLink, char link,
                          int tra) {
  Min = 0;
  Max = 0;
  DestList.clear();
  LivelliUtilizzati.fill(false);
  condizionamenti.ImpostaTuttiNomiEstesi();
  for (int i = 1; i <= condizionamenti.NumeroCondizioni; ++i) {
    T_Cond_Common* c = condizionamenti.ListaCondizioni[static_cast<std::size_t>(i)].get();
    if (c != nullptr && c->Attivo) c->AggiungiLinkTra(*this, isLink, c, link, tra);
  }
}

}  // namespace calvendo
