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
#include <functional>

#include "core/Colonna.h"
#include "core/ListaColonne.h"
#include "core/Progresso.h"
#include "core/Sistema.h"

namespace calvendo {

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

// The system's calculation: its forecast and column list into its
// ElencoVincite, the outcomes judged by its conditions when it uses them (the
// conditions are prepared as for a development).
bool CalcolaGaranzie(T_Sistema& sistema, IProgresso* progresso = nullptr);

}  // namespace calvendo
