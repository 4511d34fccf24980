// Cost per column of the group conditions inside VerificaCondizioni: a Quadro
// of five sign conditions (AND, OR) and "Punti Tra" over three tagged sets.
//   build/bench/condizioni/bench_gruppo
#include <benchmark/benchmark.h>

#include "bench/Colonne.h"

#include <atomic>
#include <vector>

#include "cli/Notazione.h"
#include "conditions/Condizionamenti.h"
#include "conditions/CondizioniGruppo.h"
#include "conditions/CondizioniSegni.h"
#include "model/Enumerazione.h"

using namespace calvendo;

namespace {

void Accetta(T_Punteggio& p, int da, int a) {
  for (int v = da; v <= a; ++v) p.ImpostaStato(true, v, kAccettato);
}

// The five sign conditions, one judging set each. With tutti every value is
// accepted (every element holds); otherwise only an extreme value that
// hardly any column reaches (nearly every element refuses).
void QuadroDiSegni(T_GestoreCondizionamenti& g, T_Preset preset, bool tutti) {
  auto& q = dynamic_cast<T_Quadro&>(*g.ListaCondizioni[kCodiceQuadro]);
  auto imposta = [tutti](T_Punteggio& p, int estremo) { Accetta(p, tutti ? 0 : estremo, estremo); };
  auto ns = std::make_unique<T_NumeroDiSegni>(g);
  imposta(ns->Quantita(0), 12);  // twelve "1"
  auto pd = std::make_unique<T_PariDispari>(g);
  imposta(pd->Pari(), 6);  // six runs of even length
  auto si = std::make_unique<T_Simmetrie>(g);
  imposta(si->Totali(), 12);
  auto in = std::make_unique<T_Interruzioni>(g);
  imposta(in->Globali(), 11);  // the sign changes at every match
  auto ds = std::make_unique<T_DistanzaSegni>(g);
  imposta(ds->Segno(0, 1), 11);
  q.Lista.AggiungeCondizione(std::move(ns));
  q.Lista.AggiungeCondizione(std::move(pd));
  q.Lista.AggiungeCondizione(std::move(si));
  q.Lista.AggiungeCondizione(std::move(in));
  q.Lista.AggiungeCondizione(std::move(ds));
  q.ImpostaPreset(preset);
}

// "Numero di Segni" with its three counts in TRA groups 1, 2, 3, and
// "Punti Tra" judging the three sums.
void PuntiTraSuTreSet(T_GestoreCondizionamenti& g) {
  auto& ns = dynamic_cast<T_NumeroDiSegni&>(*g.ListaCondizioni[1]);
  auto& tra = dynamic_cast<T_PuntiTra&>(*g.ListaCondizioni[kCodicePuntiTra]);
  for (int k = 0; k < 3; ++k) {
    Accetta(ns.Quantita(k), 0, 12);
    ns.Quantita(k).Pt.TraCode = static_cast<std::int16_t>(k + 1);
    T_PunteggioInt_Common& somma = tra.PuntiAmmessi(k + 1);
    somma.Dati[0] = {0, 2, 1, 0};
    somma.Dati[1] = {3, 9, 1, 0};
    somma.NumeroDiIntervalli = 2;
  }
}

void Misura(benchmark::State& state, TCondizionamenti& cnd, bool sviluppo = false) {
  cnd.Gestore.Prepara();
  const auto& colonne = sviluppo ? bench::ColonneSviluppo() : bench::ColonneDistinte();
  std::int64_t tenute = 0;
  for (auto _ : state) {
    for (const T_Colonna& c : colonne) tenute += cnd.Gestore.VerificaCondizioni(c);
  }
  benchmark::DoNotOptimize(tenute);
  const auto n = state.iterations() * static_cast<std::int64_t>(colonne.size());
  state.SetItemsProcessed(n);
  state.counters["ns/colonna"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
      benchmark::Counter::kIs1000);
  state.counters["tenute%"] = 100.0 * static_cast<double>(tenute) / static_cast<double>(n);
}

// Arg 0: AND, every element holds (all five judged, the column kept).
// Arg 1: OR, no element holds (all five judged, the column refused).
// Arg 2: OR, the first element holds (the short path answers at once).
// Args 3 and 4: cases 0 and 1 over the columns of a development with exact scores.
void BM_QuadroSegni(benchmark::State& state) {
  TAmbienteCondizioniFisso amb;
  TCondizionamenti cnd(amb);
  switch (state.range(0)) {
    case 0:
    case 3:
      QuadroDiSegni(cnd.Gestore, T_Preset::rpAND, true);
      break;
    case 1:
    case 4:
      QuadroDiSegni(cnd.Gestore, T_Preset::rpOR, false);
      break;
    default:
      QuadroDiSegni(cnd.Gestore, T_Preset::rpOR, true);
      break;
  }
  Misura(state, cnd, state.range(0) >= 3);
}
BENCHMARK(BM_QuadroSegni)
    ->ArgName("caso")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond);

// The same five conditions of case 0 judged by the manager itself, without
// the Quadro: what the sign measures cost on their own.
void BM_SegniSenzaQuadro(benchmark::State& state) {
  TAmbienteCondizioniFisso amb;
  TCondizionamenti cnd(amb);
  T_GestoreCondizionamenti& g = cnd.Gestore;
  auto cond = [&g]<class T>(int indice) -> T& {
    return dynamic_cast<T&>(*g.ListaCondizioni[static_cast<std::size_t>(indice)]);
  };
  Accetta(cond.operator()<T_NumeroDiSegni>(1).Quantita(0), 0, 12);
  Accetta(cond.operator()<T_PariDispari>(2).Pari(), 0, 6);
  Accetta(cond.operator()<T_Simmetrie>(3).Totali(), 0, 12);
  Accetta(cond.operator()<T_Interruzioni>(4).Globali(), 0, 11);
  Accetta(cond.operator()<T_DistanzaSegni>(14).Segno(0, 1), 0, 11);
  Misura(state, cnd);
}
BENCHMARK(BM_SegniSenzaQuadro)->Unit(benchmark::kMillisecond);

void BM_PuntiTra(benchmark::State& state) {
  TAmbienteCondizioniFisso amb;
  TCondizionamenti cnd(amb);
  PuntiTraSuTreSet(cnd.Gestore);
  Misura(state, cnd);
}
BENCHMARK(BM_PuntiTra)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
