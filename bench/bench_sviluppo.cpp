// Speed of the system's development and of its file.
//   build/bench/bench_sviluppo [--benchmark_filter=...]
//
// BM_SviluppoCondizionato: the development of a 12-triple forecast with four
// outcomes on each exact-score match at length 15 (34 012 224 columns) through
// T_Sistema::Sviluppa, "Numero di Segni" and "Pari e Dispari" judging every
// column: columns examined per second, kept columns and bytes per kept column.
// BM_SalvaSistema / BM_CaricaSistema: a system of one million columns written
// and read back with T_Sistema::Salva and T_Sistema::Carica.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "cli/Notazione.h"
#include "conditions/CondizioniSegni.h"
#include "document/Sistema.h"
#include "model/Enumerazione.h"

using namespace calvendo;

namespace {

// 12 triples and 3 exact-score matches with 4 outcomes: 34 012 224 columns of 15.
const char* const kGrande =
    "1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 0-0+1-1+2-1+A 1-0+0-1+2-2+A 0-0+1-0+0-1+1-1";

T_Colonna Pronostico(const char* testo) {
  std::string errore;
  return cli::LeggiPronostico(testo, errore).value();
}

// A fresh folder under the temporary folder, removed at the end.
class TCartella {
 public:
  TCartella()
      : percorso_(std::filesystem::temp_directory_path() /
                  ("calvendo-bench-sviluppo-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(percorso_);
    std::filesystem::create_directories(percorso_);
  }
  ~TCartella() {
    std::error_code ec;
    std::filesystem::remove_all(percorso_, ec);
  }
  TCartella(const TCartella&) = delete;
  TCartella& operator=(const TCartella&) = delete;
  const std::filesystem::path& Percorso() const { return percorso_; }

 private:
  std::filesystem::path percorso_;
};

void BM_SviluppoCondizionato(benchmark::State& state) {
  TCartella cartella;
  std::int64_t esaminate = 0;
  std::int64_t tenute = 0;
  double byte = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto o = std::make_unique<TProprietarioSemplice>(cartella.Percorso(), cartella.Percorso());
    auto s = std::make_unique<T_Sistema>(*o);
    s->Pronostico = Pronostico(kGrande);
    s->Sorgente.Provenienza = kProvenienzaPronostico;
    s->Elaborazione.LunghezzaColonna = 15;
    s->Elaborazione.UsaCondizionamenti = true;
    T_GestoreCondizionamenti& g = o->Condizionamenti->Gestore;
    // From 3 to 6 signs "1" and from 2 to 4 odd runs.
    auto& ns = dynamic_cast<T_NumeroDiSegni&>(*g.ListaCondizioni[1]);
    for (int v = 3; v <= 6; ++v) ns.Quantita(0).ImpostaStato(true, v, kAccettato);
    auto& pd = dynamic_cast<T_PariDispari&>(*g.ListaCondizioni[2]);
    for (int v = 2; v <= 4; ++v) pd.Dispari().ImpostaStato(true, v, kAccettato);
    state.ResumeTiming();

    if (!s->Sviluppa()) {
      state.SkipWithError(("sviluppo fallito: " + s->UltimoErrore).c_str());
      return;
    }

    state.PauseTiming();
    esaminate += s->Count;
    tenute = s->ListaColonne.NumeroDiColonne;
    byte = tenute > 0 ? static_cast<double>(s->ListaColonne.MemoriaOccupata()) /
                            static_cast<double>(tenute)
                      : 0.0;
    s.reset();
    o.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(esaminate);
  state.counters["esaminate"] = static_cast<double>(esaminate / state.iterations());
  state.counters["col/s"] =
      benchmark::Counter(static_cast<double>(esaminate), benchmark::Counter::kIsRate);
  state.counters["tenute"] = static_cast<double>(tenute);
  state.counters["byte/tenuta"] = byte;
}
BENCHMARK(BM_SviluppoCondizionato)->Unit(benchmark::kSecond)->Iterations(1);

constexpr std::int32_t kColonneSistema = 1'000'000;

// A system of length 15 holding the first million columns of kGrande.
void Riempi(T_Sistema& s) {
  s.Pronostico = Pronostico(kGrande);
  s.Elaborazione.LunghezzaColonna = 15;
  std::atomic<bool> annulla{false};
  std::int64_t conteggio = 0;
  EnumeraColonne(
      s.Pronostico, 15,
      [&](const T_Colonna& c) {
        if (s.ListaColonne.NumeroDiColonne < kColonneSistema) {
          s.ListaColonne.AggiungiColonna(c);
        } else {
          annulla.store(true);
        }
      },
      conteggio, annulla, false);
}

void BM_SalvaSistema(benchmark::State& state) {
  TCartella cartella;
  TProprietarioSemplice o(cartella.Percorso(), cartella.Percorso());
  T_Sistema s(o);
  Riempi(s);
  s.NomeSistema = (cartella.Percorso() / "Milione.Bvs").string();
  for (auto _ : state) {
    if (!s.Salva()) {
      state.SkipWithError(("salvataggio fallito: " + s.UltimoErrore).c_str());
      return;
    }
  }
  const auto dimensione = std::filesystem::file_size(s.NomeSistema);
  state.SetItemsProcessed(state.iterations() * s.ListaColonne.NumeroDiColonne);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(dimensione));
  state.counters["colonne"] = static_cast<double>(s.ListaColonne.NumeroDiColonne);
  state.counters["MB_file"] = static_cast<double>(dimensione) / (1024.0 * 1024.0);
}
BENCHMARK(BM_SalvaSistema)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CaricaSistema(benchmark::State& state) {
  TCartella cartella;
  const std::filesystem::path file = cartella.Percorso() / "Milione.Bvs";
  {
    TProprietarioSemplice o(cartella.Percorso(), cartella.Percorso());
    T_Sistema s(o);
    Riempi(s);
    s.NomeSistema = file.string();
    if (!s.Salva()) {
      state.SkipWithError(("salvataggio fallito: " + s.UltimoErrore).c_str());
      return;
    }
  }
  std::int64_t caricate = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto o = std::make_unique<TProprietarioSemplice>(cartella.Percorso(), cartella.Percorso());
    auto s = std::make_unique<T_Sistema>(*o);
    state.ResumeTiming();
    if (!s->Carica(file)) {
      state.SkipWithError(("caricamento fallito: " + s->UltimoErrore).c_str());
      return;
    }
    state.PauseTiming();
    caricate = s->ListaColonne.NumeroDiColonne;
    s.reset();
    o.reset();
    state.ResumeTiming();
  }
  if (caricate != kColonneSistema) {
    state.SkipWithError("il sistema caricato non ha il milione di colonne salvate");
    return;
  }
  const auto dimensione = std::filesystem::file_size(file);
  state.SetItemsProcessed(state.iterations() * caricate);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(dimensione));
  state.counters["colonne"] = static_cast<double>(caricate);
}
BENCHMARK(BM_CaricaSistema)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
