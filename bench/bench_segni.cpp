// Cost per column of the sign-pattern conditions inside VerificaCondizioni.
//   build/bench/bench_segni
#include <benchmark/benchmark.h>

#include "bench/Colonne.h"

#include <atomic>
#include <vector>

#include "cli/Notazione.h"
#include "conditions/Condizionamenti.h"
#include "conditions/CondizioniSegni.h"
#include "model/Enumerazione.h"

using namespace calvendo;

namespace {

// Every value of every part accepted: the sets are in use and judge in full,
// and every column passes (the worst case: no early refusal).
void AccettaTutto(T_Punteggio& p) {
  // Accepts every value from 0 to NumPoint inclusive in the first table. The second table is
  // filled only when UsaConsecutivita is on.
  for (int v = 0; v <= p.NumPoint; ++v) {
    p.ImpostaStato(true, v, kAccettato);
    if (p.UsaConsecutivita) p.ImpostaStato(false, v, kAccettato);
  }
}

// quale selects which condition code of ListaCondizioni is configured. 0 configures all seven, and
// -1 matches no branch, so the manager keeps its defaults, which serves as the baseline. The
// reference dynamic_cast throws std::bad_cast if an entry is not of the expected type.
void Imposta(T_GestoreCondizionamenti& g, int quale) {
  auto tutti = [&](int codice) {
    auto& c =
        dynamic_cast<T_CondizioneMisure&>(*g.ListaCondizioni[static_cast<std::size_t>(codice)]);
    for (int i = 0; i < c.NumeroSet(); ++i) AccettaTutto(c.Set(i));
  };
  if (quale == 0 || quale == 1) tutti(1);
  if (quale == 0 || quale == 2) tutti(2);
  if (quale == 0 || quale == 3) tutti(3);
  if (quale == 0 || quale == 4) tutti(4);
  if (quale == 0 || quale == 14) tutti(14);
  // Entry 6 is a multiple condition, so a new T_SegniConsecutivi for "X" is appended to its list
  // rather than edited in place. It accepts counts 0 to 12 and runs 1 to 12.
  if (quale == 0 || quale == 6) {
    auto e = std::make_unique<T_SegniConsecutivi>(g);
    e->Segno = kSegnoX;
    for (int v = 0; v <= 12; ++v) e->NumSegni().ImpostaStato(true, v, kAccettato);
    for (int v = 1; v <= 12; ++v) e->Consecutivita().ImpostaStato(true, v, kAccettato);
    dynamic_cast<T_CondizionatoreMultiplo&>(*g.ListaCondizioni[6])
        .Lista.AggiungeCondizione(std::move(e));
  }
  // Entry 7 likewise receives an appended T_Sequela whose presences accept every value.
  if (quale == 0 || quale == 7) {
    auto e = std::make_unique<T_Sequela>(g);
    e->Tipo = 3;
    e->Lunghezza = 3;
    AccettaTutto(e->Presenze());
    dynamic_cast<T_CondizionatoreMultiplo&>(*g.ListaCondizioni[7])
        .Lista.AggiungeCondizione(std::move(e));
  }
}

void BM_VerificaSegni(benchmark::State& state) {
  TAmbienteCondizioniFisso amb;
  TCondizionamenti cnd(amb);
  Imposta(cnd.Gestore, static_cast<int>(state.range(0)));
  // Prepara runs once, before timing, so only VerificaCondizioni is measured per column.
  cnd.Gestore.Prepara();
  const auto& colonne = bench::ColonneDistinte();
  std::int64_t tenute = 0;
  for (auto _ : state) {
    for (const T_Colonna& c : colonne) tenute += cnd.Gestore.VerificaCondizioni(c);
  }
  benchmark::DoNotOptimize(tenute);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(colonne.size()));
  // An inverted rate over the columns judged gives the time per column. kIs1000 sets the base of
  // the unit prefixes used to display it.
  state.counters["ns/colonna"] = benchmark::Counter(
      static_cast<double>(state.iterations() * static_cast<std::int64_t>(colonne.size())),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
  // Reports how many conditions the manager counts as active for this argument.
  state.counters["attive"] = cnd.Gestore.NumeroCondizioniAttive();
}
// 1 NumeroDiSegni, 2 PariDispari, 3 Simmetrie, 4 Interruzioni, 6 Consecutività,
// 7 Sequele, 14 DistanzaSegni, 0 all seven.
BENCHMARK(BM_VerificaSegni)
    ->ArgName("condizione")
    ->Arg(-1)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(6)
    ->Arg(7)
    ->Arg(14)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

// Same measurement over bench::ColonneSviluppo, run only for codes 1, 2 and 0.
void BM_VerificaSegniSviluppo(benchmark::State& state) {
  TAmbienteCondizioniFisso amb;
  TCondizionamenti cnd(amb);
  Imposta(cnd.Gestore, static_cast<int>(state.range(0)));
  cnd.Gestore.Prepara();
  const auto& colonne = bench::ColonneSviluppo();
  std::int64_t tenute = 0;
  for (auto _ : state) {
    for (const T_Colonna& c : colonne) tenute += cnd.Gestore.VerificaCondizioni(c);
  }
  benchmark::DoNotOptimize(tenute);
  state.counters["ns/colonna"] = benchmark::Counter(
      static_cast<double>(state.iterations() * static_cast<std::int64_t>(colonne.size())),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_VerificaSegniSviluppo)
    ->ArgName("condizione")
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

// The measures alone, without the manager.
void BM_Misure(benchmark::State& state) {
  // Calls the measuring functions directly, to separate their cost from the manager's overhead.
  const auto& colonne = bench::ColonneDistinte();
  std::int64_t somma = 0;
  const int quale = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (const T_Colonna& c : colonne) {
      switch (quale) {
        case 0: {
          // Case 0 counts signs into two T_QSegni. Adding one field of each result keeps the call
          // from being optimised away.
          T_QSegni pt, cs;
          ContaSegni(c, pt, cs);
          somma += pt.Segni1 + cs.SegniX;
          break;
        }
        case 1:
          somma += SequenzaGiocata(c).n;
          break;
        case 2:
          // Case 2 includes the cost of SequenzaGiocata, because PariDispari is computed from its
          // result.
          somma += PariDispari(SequenzaGiocata(c)).DCs;
          break;
      }
    }
  }
  // A single DoNotOptimize after the loop keeps the sum alive without placing a barrier inside the
  // timed loop.
  benchmark::DoNotOptimize(somma);
  state.counters["ns/colonna"] = benchmark::Counter(
      static_cast<double>(state.iterations() * static_cast<std::int64_t>(colonne.size())),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_Misure)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
