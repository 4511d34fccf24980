// Speed of the columns drawn sign by sign.
//   build/bench/bench_generazione [--benchmark_filter=...]
//
// BM_GeneraDaPicchetto/0: 10 000 columns on the 12 sign matches with the
// deterministic technique of "Generazione da Picchetto" (every sign the one
// lagging furthest behind its percentage), no conditions. /1: the same with
// the random technique (nine tenths drawn, the rest by the rule).
// BM_GeneraDaPicchettoCondizionato: the same 10 000 columns kept by
// "Numero di Segni" (three to six "1"), the fallback included.
// BM_SchedineAutomatiche: 10 000 columns of automatic slips weighted by the
// percentages, 5 + 5 + 2 matches with 2 doubles, 1 triple and 4 outcomes.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "conditions/CondizioniSegni.h"
#include "document/GenerazioneColonne.h"
#include "document/Sistema.h"

using namespace calvendo;

namespace {

constexpr int kColonne = 10000;

// Percentages on the 12 sign matches, the same at every run.
T_Valori Percentuali() {
  T_Valori v{};
  std::mt19937 rng(2024);
  for (int partita = 1; partita <= 12; ++partita) {
    const int a = 10 + static_cast<int>(rng() % 60);
    const int b = static_cast<int>(rng() % static_cast<unsigned>(91 - a));
    v[static_cast<std::size_t>(SlotDiPartitaSegni(partita))] = {a, b, 100 - a - b};
  }
  return v;
}

TRichiestaPicchetto Richiesta(bool casuale) {
  TRichiestaPicchetto r;
  for (int partita = 1; partita <= 12; ++partita) {
    r.Partite[static_cast<std::size_t>(SlotDiPartitaSegni(partita))] = true;
  }
  r.Picchetto = Percentuali();
  r.Risultati.Risultati[1] = 0x0003;
  r.Risultati.Risultati[3] = 0x8000;
  r.NumeroColonne = kColonne;
  r.Casuale = casuale;
  return r;
}

void BM_GeneraDaPicchetto(benchmark::State& state) {
  const TRichiestaPicchetto r = Richiesta(state.range(0) != 0);
  TAmbienteColonneFisso ambiente;
  TGeneraDaPicchetto g(ambiente);
  g.Seme = 1;
  std::string messaggio;
  for (auto _ : state) {
    if (g.Genera(r, {}, nullptr, messaggio) != TEsitoGenerazione::Completata) {
      state.SkipWithError(messaggio.c_str());
      break;
    }
    benchmark::DoNotOptimize(g.Cbuone.First);
  }
  state.counters["colonne"] = static_cast<double>(g.Cbuone.NumeroDiColonne);
  state.SetItemsProcessed(state.iterations() * kColonne);
}
BENCHMARK(BM_GeneraDaPicchetto)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GeneraDaPicchettoCondizionato(benchmark::State& state) {
  TProprietarioSemplice o;
  T_Sistema s(o);
  s.Elaborazione.UsaCondizionamenti = true;
  auto& segni = dynamic_cast<T_NumeroDiSegni&>(*o.Condizionamenti->Gestore.ListaCondizioni[1]);
  for (int v = 3; v <= 6; ++v) segni.Quantita(0).ImpostaStato(true, v, kAccettato);
  TRichiestaPicchetto r = Richiesta(false);
  r.ApplicaCondizionamenti = true;
  TGeneraDaPicchetto g(s.ListaColonne.Ambiente());
  std::string messaggio;
  std::int64_t candidati = 0;
  for (auto _ : state) {
    if (g.Genera(s, r, nullptr, messaggio) != TEsitoGenerazione::Completata) {
      state.SkipWithError(messaggio.c_str());
      break;
    }
    candidati += g.Colonne.NumeroDiColonne;
  }
  state.counters["candidati"] =
      benchmark::Counter(static_cast<double>(candidati), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * kColonne);
}
BENCHMARK(BM_GeneraDaPicchettoCondizionato)->Unit(benchmark::kMillisecond);

void BM_SchedineAutomatiche(benchmark::State& state) {
  TFontiSchedine fonti;
  fonti.Picchetto = Percentuali();
  const TSceltaSchedine scelta{TTecnicaSchedine::CasualeConPicchetto, false, {5, 5, 2, 2, 1, 4}};
  TSchedineAutomatiche a;
  a.Seme = 1;
  TAmbienteColonneFisso ambiente;
  T_GestoreListaColonne lista(ambiente);
  std::string messaggio;
  for (auto _ : state) {
    if (!a.GeneraColonne(kColonne, scelta, fonti, lista, messaggio)) {
      state.SkipWithError(messaggio.c_str());
      break;
    }
    benchmark::DoNotOptimize(lista.First);
  }
  state.SetItemsProcessed(state.iterations() * kColonne);
}
BENCHMARK(BM_SchedineAutomatiche)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
