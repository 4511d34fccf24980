// The automatic reduction and the guarantee calculation.
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>

#include <sys/resource.h>

#include "cli/Notazione.h"
#include "model/Enumerazione.h"
#include "model/ListaColonne.h"
#include "reduction/Garanzie.h"

namespace calvendo::cli {
bool RiduzioneAutomatica(const T_Colonna& pronostico, int lunghezza, int indovinate, int copertura,
                         int tentativi, T_GestoreListaColonne& ridotto);
}

namespace {

using namespace calvendo;

T_Colonna Pronostico(const char* testo) {
  std::string e;
  return *cli::LeggiPronostico(testo, e);
}

// 6 + 6 + 3 single marks, length 7, guess 8, 100 attempts.
void BM_RiduzioneSingoli(benchmark::State& state) {
  const T_Colonna p = Pronostico("1 X 2 1 X 2 1 X 2 1 X 2 0-0 1-0 A");
  std::int64_t dimensione = 0;
  for (auto _ : state) {
    TAmbienteColonneFisso ambiente;
    T_GestoreListaColonne ridotto(ambiente);
    cli::RiduzioneAutomatica(p, 7, 8, 100, 100, ridotto);
    dimensione = ridotto.NumeroDiColonne;
  }
  state.counters["colonne"] = static_cast<double>(dimensione);
}
BENCHMARK(BM_RiduzioneSingoli)->Unit(benchmark::kMillisecond);

// 4 triples and 8 doubles (two of them on exact-score matches), the columns
// as long as the marked matches, guess one match fewer.
void BM_RiduzioneTripleDoppie(benchmark::State& state) {
  const T_Colonna p = Pronostico("1X2 1X2 1X2 1X 1X 1X 1X2 1X 1X 1X . . 0-0+1-1 1-0+0-1 .");
  std::int64_t dimensione = 0;
  for (auto _ : state) {
    TAmbienteColonneFisso ambiente;
    T_GestoreListaColonne ridotto(ambiente);
    cli::RiduzioneAutomatica(p, 12, 11, 100, 100, ridotto);
    dimensione = ridotto.NumeroDiColonne;
  }
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  state.counters["colonne"] = static_cast<double>(dimensione);
  state.counters["picco_MB"] = static_cast<double>(uso.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_RiduzioneTripleDoppie)->Unit(benchmark::kMillisecond)->Iterations(1);

// A realistic large forecast: 2 triples and 4 doubles in each sign section,
// 1 or 2 exact scores on each score match (15 marked matches), columns of 7
// guaranteeing the "Sette" whenever 14 of the 15 come out right. 307520
// candidate settine, 608256 columns of 14 to cover, 398 million coverage
// pairs (the coverage lists alone take 1.6 GB). The smaller case has the
// same shape on 13 matches (89780 candidates, 131328 targets).
void RiduzioneForma(benchmark::State& state, const char* pronostico, int indovinate) {
  const T_Colonna p = Pronostico(pronostico);
  std::int64_t dimensione = 0;
  for (auto _ : state) {
    TAmbienteColonneFisso ambiente;
    T_GestoreListaColonne ridotto(ambiente);
    cli::RiduzioneAutomatica(p, 7, indovinate, 100, 100, ridotto);
    dimensione = ridotto.NumeroDiColonne;
  }
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  state.counters["colonne"] = static_cast<double>(dimensione);
  state.counters["candidate"] = static_cast<double>(ContaColonne(p, 7));
  state.counters["da_coprire"] = static_cast<double>(ContaColonne(p, indovinate));
  state.counters["picco_MB"] = static_cast<double>(uso.ru_maxrss) / 1024.0;
}

void BM_RiduzioneTripleDoppie13(benchmark::State& state) {
  RiduzioneForma(state, "1X2 1X2 1X 1X 1X . 1X2 1X2 1X 1X 1X . 0-0+1-1 1-0 2-1+A", 12);
}
BENCHMARK(BM_RiduzioneTripleDoppie13)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RiduzioneTripleDoppie15(benchmark::State& state) {
  RiduzioneForma(state, "1X2 1X2 1X 1X 1X 1X 1X2 1X2 1X 1X 1X 1X 0-0+1-1 1-0 2-1+A", 14);
}
BENCHMARK(BM_RiduzioneTripleDoppie15)->Unit(benchmark::kSecond)->Iterations(1);

// A 500-column system on a 15-match forecast with doubles and triples.
void BM_Garanzie500(benchmark::State& state) {
  const T_Colonna p = Pronostico("1X 1X2 2 1 1X X2 1X 1 X 2 1X2 1 0-0+1-1 1-0 A");
  TAmbienteColonneFisso ambiente;
  T_GestoreListaColonne lista(ambiente);
  std::atomic<bool> annulla{false};
  std::int64_t conteggio = 0, n = 0;
  EnumeraColonne(
      p, 12,
      [&](const T_Colonna& col) {
        if (n++ % 23 == 0 && lista.NumeroDiColonne < 500) lista.AggiungiColonna(col);
      },
      conteggio, annulla, false);
  std::int64_t esiti = 0;
  for (int k = 7; k <= 15; ++k) esiti += ContaColonne(p, k);
  for (auto _ : state) {
    TElencoVincite elenco;
    CalcolaGaranzie(p, lista, elenco);
    benchmark::DoNotOptimize(elenco);
  }
  state.counters["colonne"] = static_cast<double>(lista.NumeroDiColonne);
  state.counters["coppie_s"] = benchmark::Counter(
      static_cast<double>(esiti * lista.NumeroDiColonne) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Garanzie500)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
