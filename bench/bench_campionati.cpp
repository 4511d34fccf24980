// Speed of the championship database: building it from the whole folder of
// real football.json results (a new database, and the same again over it),
// and the standings of one season.
//   build/bench/bench_campionati [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "championships/Campionato.h"
#include "championships/GestoreCampionati.h"
#include "championships/ImportaFootballJson.h"
#include "championships/InfoCampionati.h"

using namespace calvendo;
namespace fs = std::filesystem;

namespace {

const fs::path kDati = CALVENDO_DATI_CALCIO;

// A folder under the system's temporary folder, removed at the end.
class TCartella {
 public:
  explicit TCartella(const std::string& nome)
      : percorso_(fs::temp_directory_path() /
                  ("calvendo-bench-" + nome + "-" + std::to_string(::getpid()))) {
    std::error_code ec;
    fs::remove_all(percorso_, ec);
  }
  ~TCartella() {
    std::error_code ec;
    fs::remove_all(percorso_, ec);
  }
  const fs::path& Percorso() const { return percorso_; }

 private:
  fs::path percorso_;
};

void Importa(benchmark::State& state, const fs::path& db, TEsitoImportazioneCampionati& esito) {
  std::string errore;
  if (!ImportaFootballJson(kDati, db, esito, &errore)) state.SkipWithError(errore.c_str());
}

void Contatori(benchmark::State& state, const TEsitoImportazioneCampionati& esito) {
  state.counters["file"] = esito.FileLetti;
  state.counters["partite"] = esito.PartiteDisputate + esito.PartiteDaGiocare;
  state.counters["partite/s"] =
      benchmark::Counter(static_cast<double>(esito.PartiteDisputate + esito.PartiteDaGiocare),
                         benchmark::Counter::kIsIterationInvariantRate);
}

// Every file of the folder into an empty database.
void BM_ImportaTuttoNuovo(benchmark::State& state) {
  TCartella cartella("nuovo");
  TEsitoImportazioneCampionati esito;
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ec;
    fs::remove_all(cartella.Percorso(), ec);
    state.ResumeTiming();
    Importa(state, cartella.Percorso(), esito);
  }
  Contatori(state, esito);
}
BENCHMARK(BM_ImportaTuttoNuovo)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same files over the database they made: every team is found, every
// old season is read for its penalties.
void BM_ImportaTuttoDiNuovo(benchmark::State& state) {
  TCartella cartella("di-nuovo");
  TEsitoImportazioneCampionati esito;
  Importa(state, cartella.Percorso(), esito);
  for (auto _ : state) Importa(state, cartella.Percorso(), esito);
  Contatori(state, esito);
}
BENCHMARK(BM_ImportaTuttoDiNuovo)->Unit(benchmark::kMillisecond)->Iterations(5);

// The final standings of Serie A 2023-24: CreaClassifica and
// CreaClassificaOrdinata on the season as loaded.
void BM_ClassificaStagione(benchmark::State& state) {
  TCartella cartella("classifica");
  TEsitoImportazioneCampionati esito;
  Importa(state, cartella.Percorso(), esito);
  TInfoCampionati info;
  std::string errore;
  if (!info.Carica(cartella.Percorso() / kFileInfoCampionati, &errore)) {
    state.SkipWithError(errore.c_str());
    return;
  }
  const int n = info.CercaNazione("Italia");
  TGestoreCampionati gestore(cartella.Percorso(), *info.Nazione(n), n);
  TCampionato stagione(&gestore);
  if (!gestore.CaricaNomiSquadre(&errore) ||
      !stagione.Carica(FileCampionato(cartella.Percorso(), *info.Nazione(n), 1, 2023), &errore)) {
    state.SkipWithError(errore.c_str());
    return;
  }
  for (auto _ : state) {
    stagione.CreaClassifica();
    stagione.CreaClassificaOrdinata();
    benchmark::DoNotOptimize(stagione.ClassificaOrd.data());
  }
  state.counters["squadre"] = static_cast<double>(stagione.ClassificaOrd.size());
  state.counters["giornate"] = static_cast<double>(stagione.Giornate.size());
}
BENCHMARK(BM_ClassificaStagione)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
