// Speed of the operations between column files, whole: both files read with
// the column-file reader, the operation, the result written beside the
// output and renamed over it.
//   build/bench/bench_operazioni_colonne [--benchmark_filter=...]
//
// The two files hold 1 000 000 columns each (40 MB each): random columns of
// 15 matches, the second file made of half the first file's columns (in
// another order, some twice) and half new ones, so that every branch of the
// three operations is taken often. BM_Disordinatore shuffles the first file.
// Target: under 1 s for each of OR, AND and XOR.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "document/OperazioniColonne.h"

using namespace calvendo;

namespace {

constexpr std::size_t kColonne = 1'000'000;

T_Colonna ColonnaCasuale(std::mt19937_64& rng) {
  T_Colonna c{};
  for (int m = 1; m <= 12; ++m) {
    c.Segni[static_cast<std::size_t>(PosizioneDiPartita(m))] =
        static_cast<std::uint8_t>(1u << (rng() % 3));
  }
  for (std::size_t w = 1; w <= 3; ++w)
    c.Risultati[w] = static_cast<std::uint16_t>(1u << (rng() % 16));
  return c;
}

void Scrivi(const std::filesystem::path& nome, const std::vector<T_Colonna>& colonne) {
  std::ofstream f(nome, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(colonne.data()),
          static_cast<std::streamsize>(colonne.size() * sizeof(T_Colonna)));
}

// The two input files, written once for every benchmark of the run.
class TFileDiProva {
 public:
  TFileDiProva()
      : cartella_(std::filesystem::temp_directory_path() /
                  ("calvendo-bench-operazioni-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(cartella_);
    std::filesystem::create_directories(cartella_);
    std::mt19937_64 rng(2026);
    std::vector<T_Colonna> primo(kColonne), secondo;
    for (T_Colonna& c : primo) c = ColonnaCasuale(rng);
    secondo.reserve(kColonne);
    for (std::size_t i = 0; i < kColonne; ++i) {
      secondo.push_back(i % 2 == 0 ? primo[rng() % kColonne] : ColonnaCasuale(rng));
    }
    Scrivi(Primo(), primo);
    Scrivi(Secondo(), secondo);
  }
  ~TFileDiProva() {
    std::error_code ec;
    std::filesystem::remove_all(cartella_, ec);
  }
  std::filesystem::path Primo() const { return cartella_ / "primo.Bcl"; }
  std::filesystem::path Secondo() const { return cartella_ / "secondo.Bcl"; }
  std::filesystem::path Uscita() const { return cartella_ / "uscita.Bcl"; }

 private:
  std::filesystem::path cartella_;
};

const TFileDiProva& File() {
  static const TFileDiProva file;
  return file;
}

void Operazione(benchmark::State& state, TTipoOperazione tipo) {
  const TFileDiProva& f = File();
  TAmbienteColonneFisso ambiente;
  ambiente.Accorpamento = false;
  TEsitoOperazione esito;
  for (auto _ : state) {
    esito = EseguiOperazioneSuFile({tipo, f.Primo(), f.Secondo(), f.Uscita(), 1}, ambiente);
    if (esito.Stato != TStatoOperazione::Eseguita) {
      state.SkipWithError(esito.Motivo.c_str());
      break;
    }
  }
  state.counters["colonne_risultato"] = static_cast<double>(esito.Colonne);
  // Columns read: both files, or the one shuffled.
  const std::size_t lette = tipo == TTipoOperazione::Disordina ? kColonne : 2 * kColonne;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lette));
}

void BM_Or(benchmark::State& state) {
  Operazione(state, TTipoOperazione::Or);
}
void BM_And(benchmark::State& state) {
  Operazione(state, TTipoOperazione::And);
}
void BM_Xor(benchmark::State& state) {
  Operazione(state, TTipoOperazione::Xor);
}
void BM_Disordinatore(benchmark::State& state) {
  Operazione(state, TTipoOperazione::Disordina);
}

}  // namespace

BENCHMARK(BM_Or)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_And)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Xor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Disordinatore)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
