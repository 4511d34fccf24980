// The guarantee calculation ("Calcolo Garanzie"): for every number k of
// forecast matches that come out right (7 up to the matches the forecast
// marks), every outcome of k matches the forecast develops into is checked
// against the column list, and the outcomes are tallied by how many settine of
// the list win the "Sette" with them.
//
// Per k, TListaVincite keeps the smallest and largest non-zero number of wins,
// the outcomes with at least one win and one case per distinct number of wins
// (ascending). While counting, Perc holds numbers of outcomes; at the end of
// each k they become percentages of the outcomes examined (those the filter
// accepted).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/Colonna.h"
#include "model/ListaColonne.h"
#include "model/Progresso.h"

namespace calvendo {

// The guarantee results for one number of correct matches: the outcomes
// with ScVincenti wins, as a share Perc of the outcomes examined.
struct TVincita {
  std::int32_t ScVincenti = 0;
  double Perc = 0;
};
struct TListaVincite {
  std::int32_t ScVincentiMin = 0;
  std::int32_t ScVincentiMax = 0;
  double Perc = 0;
  std::vector<TVincita> Casi;
};

// The guarantee results of a system, by correct matches 7..15.
using TElencoVincite = std::array<TListaVincite, 9>;

// Records one outcome with numVin > 0 wins.
void AggiungiVincita(TListaVincite& lista, int numVin);

// Accepts or refuses an outcome (the conditions of a system); empty accepts
// every outcome.
using TFiltroEsiti = std::function<bool(const T_Colonna&)>;

// Recreates elenco and fills it for the forecast and the list. The progress
// gets one step per k ("Elaborazione in corso..."), its messages processed and
// its stop request honoured inside every enumeration. True when the
// calculation ran to its end, false when it was stopped (what was counted
// until then stays in elenco).
bool CalcolaGaranzie(const T_Colonna& pronostico, const T_GestoreListaColonne& lista,
                     TElencoVincite& elenco, const TFiltroEsiti& filtro = {},
                     IProgresso* progresso = nullptr);

}  // namespace calvendo
