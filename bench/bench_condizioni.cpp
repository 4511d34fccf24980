// Cost of judging one column with the conditions, the work the development
// does once per enumerated column.
//   build/bench/bench_condizioni [--benchmark_filter=...]
//
// The columns of a forecast of 12 triples (531 441 columns of 15) are listed
// once; each benchmark judges all of them per iteration. The time per
// column is the counter "per_colonna".
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "model/Enumerazione.h"
#include "tests/ProvaCondizioni.h"

using namespace calvendo;
using namespace calvendo::test;

namespace {

const std::vector<T_Colonna>& Colonne() {
  static const std::vector<T_Colonna> colonne = [] {
    T_Colonna pronostico{};
    for (int i = 0; i < 12; ++i) {
      pronostico.Segni[kPosizioniPartite[static_cast<std::size_t>(i)]] =
          kSegno1 | kSegnoX | kSegno2;
    }
    for (int k = 1; k <= 3; ++k) pronostico.Risultati[k] = 1;
    std::vector<T_Colonna> v;
    v.reserve(531441);
    std::atomic<bool> annulla{false};
    std::int64_t conteggio = 0;
    EnumeraColonne(
        pronostico, 15, [&](const T_Colonna& c) { v.push_back(c); }, conteggio, annulla, false);
    return v;
  }();
  return colonne;
}

void Giudica(benchmark::State& state, TSistemaProva& sp) {
  const auto& colonne = Colonne();
  T_GestoreCondizionamenti& g = sp.S.Gestore;
  g.Prepara();
  std::int64_t accettate = 0;
  for (auto _ : state) {
    for (const T_Colonna& c : colonne) accettate += g.VerificaCondizioni(c);
    benchmark::DoNotOptimize(accettate);
  }
  const auto giudicate = static_cast<std::int64_t>(colonne.size()) * state.iterations();
  state.SetItemsProcessed(giudicate);
  state.counters["accettate"] =
      static_cast<double>(accettate) / static_cast<double>(state.iterations());
  state.counters["per_colonna"] = benchmark::Counter(
      static_cast<double>(giudicate), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// No condition in use: every column passes.
void BM_NessunaCondizione(benchmark::State& state) {
  TSistemaProva sp;
  Giudica(state, sp);
}
BENCHMARK(BM_NessunaCondizione)->Unit(benchmark::kMillisecond);

// One score set (the count of "1") with two values in recovery at level 1 of
// link A, and the totals of link A in use: the link's counters are zeroed,
// counted and judged on every column.
void BM_RecuperoLinkA(benchmark::State& state) {
  TSistemaProva sp;
  auto& uno = Cond<TProvaSegni>(sp.S.Gestore, 1);
  Imposta(uno.Punti, true, 3, 6, kAccettato);
  uno.Punti.ImpostaStato(true, 2, kRecupero, 1);
  uno.Punti.ImpostaStato(true, 7, kRecupero, 1);
  Imposta(sp.S.Link.Rec('A')->ErroriTotaliAmmessi, true, 0, 1, kAccettato);
  Giudica(state, sp);
}
BENCHMARK(BM_RecuperoLinkA)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
