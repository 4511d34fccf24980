/*
 * For each k from 7 to the lesser of the marked matches and 15, EnumeraColonne walks the outcomes;
 * each accepted outcome is scored by Vincite, those with wins go through AggiungiVincita, and
 * counts become percentages once k is done. A false enumeration ends the loop.
 */
#include "reduction/Garanzie.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "model/Enumerazione.h"
#include "reduction/Vincite.h"

namespace calvendo {

void AggiungiVincita(TListaVincite& lista, int numVin) {
  // 0 marks no win recorded yet; callers pass numVin above 0.
  if (lista.ScVincentiMin == 0 || numVin < lista.ScVincentiMin) lista.ScVincentiMin = numVin;
  if (numVin > lista.ScVincentiMax) lista.ScVincentiMax = numVin;
  lista.Perc += 1;
  // Inserting before the first case not below numVin keeps Casi ascending: cases 1 and 3 with
  // numVin 2 become 1, 2, 3.
  auto it = std::find_if(lista.Casi.begin(), lista.Casi.end(),
                         [numVin](const TVincita& c) { return c.ScVincenti >= numVin; });
  if (it == lista.Casi.end() || it->ScVincenti != numVin) {
    it = lista.Casi.insert(it, TVincita{numVin, 0});
  }
  it->Perc += 1;
}

bool CalcolaGaranzie(const T_Colonna& pronostico, const T_GestoreListaColonne& lista,
                     TElencoVincite& elenco, const TFiltroEsiti& filtro, IProgresso* progresso) {
  elenco = TElencoVincite{};
  const int marcate = NumeroPartite(enumerazione::PronosticoPulito(pronostico));
  if (progresso != nullptr) progresso->Inizia("Elaborazione in corso...");

  bool finito = true;
  std::atomic<bool> annulla{false};
  // Beyond 15 matches no outcome exists.
  for (int k = 7; k <= std::min(marcate, 15) && finito; ++k) {
    if (progresso != nullptr) {
      // With 10 marked matches, k = 7 is step 1 of 4, reported as 25%.
      progresso->Riporta(k - 6, 100.0 * (k - 6) / std::max(1, marcate - 6));
    }
    // k = 7..15 maps to slots 0..8.
    TListaVincite& l = elenco[static_cast<std::size_t>(k - 7)];
    std::int64_t esaminati = 0;
    std::int64_t nulla = 0;
    finito = EnumeraColonne(
        pronostico, k,
        [&](const T_Colonna& esito) {
          if (filtro && !filtro(esito)) return;
          const std::int32_t numVin = Vincite(lista, esito);
          if (numVin > 0) AggiungiVincita(l, numVin);
          ++esaminati;
        },
        nulla, annulla, false, progresso);
    if (esaminati > 0) {
      const double n = static_cast<double>(esaminati);
      l.Perc = l.Perc / n * 100;
      for (TVincita& c : l.Casi) c.Perc = c.Perc / n * 100;
    }
  }
  if (progresso != nullptr) progresso->Termina();
  return finito;
}

}  // namespace calvendo
