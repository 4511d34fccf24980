// Cost per column of one repetition condition inside VerificaCondizioni,
// judged against the last 10 contests of the archive.
//   build/bench/condizioni/bench_ripetizioni
#include <benchmark/benchmark.h>

#include "bench/Colonne.h"

#include <atomic>
#include <random>
#include <vector>

#include "archive/ArchivioColonne.h"
#include "cli/Notazione.h"
#include "conditions/Condizionamenti.h"
#include "conditions/CondizioniArchivio.h"
#include "model/Data.h"
#include "model/Enumerazione.h"

using namespace calvendo;

namespace {

// Three years of contests with random winning signs.
void RiempiArchivio(T_ArchivioColonne& a) {
  a.CancellaLista();
  std::mt19937 rng(42);
  const std::uint8_t segni[3] = {kSegno1, kSegnoX, kSegno2};
  for (int anno = 2019; anno <= 2021; ++anno) {
    for (int numero = 1; numero <= 52; ++numero) {
      T_Concorso k;
      k.Data = DataDaGiorno(anno, 6, 1);
      k.Numero = static_cast<std::uint8_t>(numero);
      for (int p : kPosizioniPartite) {
        if (p <= 20) k.Colonna.Segni[static_cast<std::size_t>(p)] = segni[rng() % 3];
      }
      a.Inserisci(k);
    }
  }
}

// Arg 0: each of the 10 contests judged on its own, every value accepted
// (the worst case: no early refusal). Arg 1: the sum over the 10 contests.
void BM_VerificaRipetizioni(benchmark::State& state) {
  T_ArchivioColonne archivio;
  RiempiArchivio(archivio);
  T_RicercaConcorso classe;
  classe.Anno = {2019, 2021};
  classe.Numero = {1, 255};
  TAmbienteCondizioniFisso amb;
  amb.ArchivioConcorsi = &archivio;
  amb.Classe = &classe;
  TCondizionamenti cnd(amb);
  auto r = std::make_unique<T_Ripetizioni>(cnd.Gestore);
  r->ConcorsiPrecedenti.clear();
  for (int d = 1; d <= 10; ++d) r->ConcorsiPrecedenti.push_back(d);
  if (state.range(0) == 0) {
    for (int v = 0; v <= 12; ++v) {
      r->Punti.ImpostaStato(true, v, kAccettato);
      r->Punti.ImpostaStato(false, v, kAccettato);
    }
  } else {
    r->TipoSomma = true;
    r->Somma.NumeroDiIntervalli = 1;
    r->Somma.Dati[0] = {0, 1000, 1, 0};
  }
  dynamic_cast<T_CondizionatoreMultiplo&>(*cnd.Gestore.ListaCondizioni[5])
      .Lista.AggiungeCondizione(std::move(r));
  cnd.Gestore.Prepara();
  const auto& colonne = bench::ColonneDistinte();
  std::int64_t tenute = 0;
  for (auto _ : state) {
    for (const T_Colonna& c : colonne) tenute += cnd.Gestore.VerificaCondizioni(c);
  }
  benchmark::DoNotOptimize(tenute);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(colonne.size()));
  state.counters["ns/colonna"] = benchmark::Counter(
      static_cast<double>(state.iterations() * static_cast<std::int64_t>(colonne.size())),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
  state.counters["attive"] = cnd.Gestore.NumeroCondizioniAttive();
}
BENCHMARK(BM_VerificaRipetizioni)->ArgName("somma")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
