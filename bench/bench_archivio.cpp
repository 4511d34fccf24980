// Speed of the contest archive: loading the archive file together with the
// per-box table, and the frequency and delay tracker of the conditions.
//   build/bench/bench_archivio [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "archive/ArchivioColonne.h"
#include "archive/FreqRitSegni.h"
#include "archive/FrequenzeRitardi.h"
#include "model/Data.h"
#include "tests/FixtureArchivio.h"

using namespace calvendo;

namespace {

constexpr int kConcorsiArchivio = 1000;

// An archive file of exactly 1 000 contests in a temporary folder, written
// once and removed at exit.
//
// The real contests come from the Serie A and Serie B results of the seasons
// 2010-11 to 2025-26, read one season at a time (a season whose files are not
// all in the data folder is left out). They are fewer than 1 000, so the
// archive goes on with copies of the same contests moved forward by whole
// multiples of 16 years (same day and month, 16, 32, ... years later), until
// there are exactly 1 000. The real ones span less than 16 years, so the
// copies never mix with them; the numbers are then counted again year by year.
class TArchivioDiProva {
 public:
  TArchivioDiProva() {
    std::vector<T_Concorso> reali;
    for (int stagione = 2010; stagione <= 2025; ++stagione) {
      T_ArchivioColonne a;
      if (!test::CostruisciArchivioReale(test::CartellaDatiCalcio(), stagione, stagione, a)) {
        continue;
      }
      for (int i = 0; i < a.NumeroDiConcorsi(); ++i) reali.push_back(a.Concorso(i));
    }
    if (reali.empty()) {
      errore_ = "nessuna stagione nei dati dei campionati: " + test::CartellaDatiCalcio().string();
      return;
    }
    std::stable_sort(reali.begin(), reali.end(),
                     [](const T_Concorso& x, const T_Concorso& y) { return x.Data < y.Data; });
    concorsiReali_ = static_cast<int>(reali.size());

    std::vector<T_Concorso> tutti;
    for (int copia = 0; static_cast<int>(tutti.size()) < kConcorsiArchivio; ++copia) {
      for (const T_Concorso& c : reali) {
        if (static_cast<int>(tutti.size()) == kConcorsiArchivio) break;
        const TGiorno g = GiornoDaData(c.Data);
        T_Concorso spostato = c;
        spostato.Data = DataDaGiorno(g.Anno + 16 * copia, g.Mese, g.Giorno);
        tutti.push_back(spostato);
      }
    }
    T_ArchivioColonne archivio;
    archivio.CancellaLista();
    int annoPrecedente = 0, numero = 0;
    for (T_Concorso& c : tutti) {
      numero = c.Anno() == annoPrecedente ? numero + 1 : 1;
      annoPrecedente = c.Anno();
      c.Numero = static_cast<std::uint8_t>(numero);
      archivio.Inserisci(c);
    }
    finestra_.Anno = {tutti.front().Anno(), tutti.back().Anno()};
    finestra_.Numero = {1, 255};

    cartella_ = std::filesystem::temp_directory_path() /
                ("calvendo-bench-archivio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(cartella_);
    if (!archivio.Salva(cartella_, &errore_)) cartella_.clear();
  }
  ~TArchivioDiProva() {
    std::error_code ec;
    if (!cartella_.empty()) std::filesystem::remove_all(cartella_, ec);
  }
  TArchivioDiProva(const TArchivioDiProva&) = delete;
  TArchivioDiProva& operator=(const TArchivioDiProva&) = delete;

  bool Pronto() const { return !cartella_.empty() && errore_.empty(); }
  const std::string& Errore() const { return errore_; }
  const std::filesystem::path& Cartella() const { return cartella_; }
  const T_RicercaConcorso& Finestra() const { return finestra_; }
  int ConcorsiReali() const { return concorsiReali_; }

 private:
  std::filesystem::path cartella_;
  std::string errore_;
  T_RicercaConcorso finestra_;
  int concorsiReali_ = 0;
};

const TArchivioDiProva& ArchivioDiProva() {
  static const TArchivioDiProva archivio;
  return archivio;
}

// Reading the archive file of 1 000 contests and filling the per-box table
// over all of it, as the statistics window does when it opens.
void BM_CaricaECalcolaFreqRit(benchmark::State& state) {
  const TArchivioDiProva& prova = ArchivioDiProva();
  if (!prova.Pronto()) {
    state.SkipWithError(prova.Errore().c_str());
    return;
  }
  int contati = 0;
  for (auto _ : state) {
    T_ArchivioColonne archivio;
    if (!archivio.Carica(prova.Cartella())) {
      state.SkipWithError("archivio di prova illeggibile");
      break;
    }
    T_FreqRitSegni tabella;
    contati = CalcolaFreqRitSegni(archivio, prova.Finestra(), tabella);
    benchmark::DoNotOptimize(tabella);
  }
  if (contati != kConcorsiArchivio) state.SkipWithError("la finestra non conta tutti i concorsi");
  state.SetItemsProcessed(state.iterations() * kConcorsiArchivio);
  state.counters["concorsi"] = contati;
  state.counters["reali"] = prova.ConcorsiReali();
}
BENCHMARK(BM_CaricaECalcolaFreqRit)->Unit(benchmark::kMicrosecond);

// 10 million items with delays on, scores 0..29 from a linear congruential
// sequence (its upper bits, the lower ones have short periods), no consecutives.
void BM_FrequenzeRitardi(benchmark::State& state) {
  constexpr int kElementi = 10'000'000;
  for (auto _ : state) {
    T_FrequenzeRitardi fr;
    fr.Inizializza(29);
    std::uint32_t x = 20240601u;
    for (int i = 0; i < kElementi; ++i) {
      x = x * 1664525u + 1013904223u;
      fr.AggiungePunteggio(static_cast<int>((x >> 16) % 30u), 0, true);
    }
    benchmark::DoNotOptimize(fr.RitardoMassimo(0));
    benchmark::DoNotOptimize(fr.Pt.data());
  }
  state.SetItemsProcessed(state.iterations() * kElementi);
}
BENCHMARK(BM_FrequenzeRitardi)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
