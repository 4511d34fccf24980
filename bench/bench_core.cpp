// Speed and memory of the game model: enumeration, column lists, merging.
//   build/bench/bench_core [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <string>

#include "cli/Notazione.h"
#include "model/Enumerazione.h"
#include "model/ListaColonne.h"

using namespace calvendo;

namespace {

// Parses the forecast text and calls value() on the result, so a text that does not parse cannot
// quietly become a forecast; the message left in errore is discarded.
T_Colonna Pronostico(const char* testo) {
  std::string errore;
  return cli::LeggiPronostico(testo, errore).value();
}

// 12 triples and 3 exact-score matches with 4 outcomes: 34 012 224 columns of 15.
const char* const kGrande =
    "1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 0-0+1-1+2-1+A 1-0+0-1+2-2+A 0-0+1-0+0-1+1-1";

// ru_maxrss is the peak resident size of the whole process since it started, in kilobytes on
// Linux. A reading therefore also includes any higher peak from a benchmark that ran earlier.
long PiccoMemoriaKb() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_maxrss;
}

// Visits every column of kGrande at length 15, 34 012 224 per run. colonne adds up over all
// iterations, so dividing it by iterations gives the count for a single run.
void BM_EnumeraElenco(benchmark::State& state) {
  const T_Colonna f = Pronostico(kGrande);
  std::int64_t colonne = 0;
  for (auto _ : state) {
    std::atomic<bool> annulla{false};
    std::int64_t conteggio = 0, n = 0;
    std::uint32_t somma = 0;
    EnumeraColonne(
        f, 15,
        [&](const T_Colonna& c) {
          ++n;
          // Adding one field of each column keeps the visit from being optimised away without
          // adding measurable work.
          somma += c.Risultati[3];
        },
        conteggio, annulla, false);
    benchmark::DoNotOptimize(somma);
    colonne += n;
  }
  state.SetItemsProcessed(colonne);
  state.counters["colonne"] = static_cast<double>(colonne / state.iterations());
  state.counters["Mcol/s"] =
      benchmark::Counter(static_cast<double>(colonne) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EnumeraElenco)->Unit(benchmark::kMillisecond);

// With the last flag set and an empty callback, only conteggio is produced. state.range(0) is the
// column length (7, 11 or 15), so the cost is seen as the length grows.
void BM_ContaColonne(benchmark::State& state) {
  const T_Colonna f = Pronostico(kGrande);
  const int lunghezza = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::atomic<bool> annulla{false};
    std::int64_t conteggio = 0;
    EnumeraColonne(
        f, lunghezza, [](const T_Colonna&) {}, conteggio, annulla, true);
    benchmark::DoNotOptimize(conteggio);
  }
}
BENCHMARK(BM_ContaColonne)->Arg(7)->Arg(11)->Arg(15)->Unit(benchmark::kNanosecond);

// A development of ten million columns inserted at the head, as development
// builds its list: time per column and bytes per column.
void BM_ListaDieciMilioni(benchmark::State& state) {
  const T_Colonna f = Pronostico(kGrande);
  const std::int64_t quante = 10'000'000;
  double byte = 0;
  for (auto _ : state) {
    TAmbienteColonneFisso amb;
    T_GestoreListaColonne lista(amb);
    std::atomic<bool> annulla{false};
    std::int64_t conteggio = 0, n = 0;
    EnumeraColonne(
        f, 15,
        [&](const T_Colonna& c) {
          // Only the first ten million columns are inserted, but the enumeration still runs
          // through all 34 012 224. The timed work therefore includes enumerating the columns that
          // are never stored.
          if (n++ < quante) lista.AggiungiColonnaInizio(c);
        },
        conteggio, annulla, false);
    // Bytes per column is the list's reported memory divided by its column count, taken before
    // Clear empties the list.
    byte = static_cast<double>(lista.MemoriaOccupata()) / lista.NumeroDiColonne;
    // Clearing is paused so that freeing ten million columns is not counted as building time.
    state.PauseTiming();
    lista.Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * quante);
  state.counters["byte/colonna"] = byte;
  state.counters["picco_MB"] = static_cast<double>(PiccoMemoriaKb()) / 1024.0;
}
// A single iteration, because each one fills a list of ten million columns.
BENCHMARK(BM_ListaDieciMilioni)->Unit(benchmark::kMillisecond)->Iterations(1);

// Merging N single-mark columns of one forecast: two columns out of three of
// the development at length 10, as a set of conditions would keep them.
void BM_Accorpa(benchmark::State& state) {
  const T_Colonna f = Pronostico(
      "1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 0-0+1-1+2-1+A 1-0+0-1+2-2+A 0-0+1-0+0-1");
  const auto quante = static_cast<std::int32_t>(state.range(0));
  TAmbienteColonneFisso amb;
  amb.Lunghezza = 10;
  std::int64_t dopo = 0;
  for (auto _ : state) {
    // Building the input is not timed. Only Accorpa below is measured.
    state.PauseTiming();
    T_GestoreListaColonne lista(amb);
    std::atomic<bool> annulla{false};
    std::int64_t conteggio = 0, n = 0;
    EnumeraColonne(
        f, 10,
        [&](const T_Colonna& c) {
          // ++n % 3 drops every third column (n = 3, 6, 9 …), which keeps two out of three.
          // Insertion stops once the list holds the requested count.
          if (++n % 3 != 0 && lista.NumeroDiColonne < quante) lista.AggiungiColonnaInizio(c);
        },
        conteggio, annulla, false);
    state.ResumeTiming();
    double indice = 0;
    lista.Accorpa(indice);
    // Only the last iteration's count after merging is reported, as colonne_dopo.
    dopo = lista.NumeroDiColonne;
  }
  state.counters["colonne_dopo"] = static_cast<double>(dopo);
}
BENCHMARK(BM_Accorpa)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
