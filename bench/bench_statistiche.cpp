// Speed of the statistics of the conditions.
//   build/bench/bench_statistiche [--benchmark_filter=...]
//
// BM_AnalisiColonnareNumeroDiSegni: the "Analisi" of "Numero di Segni" over
// the 531 441 columns of 12 triples and one exact score at length 13
// (TGestoreGrDati::AnalisiDati with the column scan): columns scored per
// second, on one core.
// BM_AnalisiArchivioNumeroDiSegni / BM_EsaminaArchivio: the "Archivio" of the
// same condition and the system examination over the archive of every real
// Serie A and Serie B weekend of the shared data folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "archive/ArchivioColonne.h"
#include "cli/Notazione.h"
#include "conditions/CondizioniSegni.h"
#include "document/GestoreGrDati.h"
#include "document/Sistema.h"
#include "tests/FixtureArchivio.h"

using namespace calvendo;

namespace {

// 12 triples and one exact score: 3^12 = 531 441 columns of 13. (The
// enumerator needs at least one exact-score match in every column.)
const char* const kDodiciTriple = "1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 0-0 . .";
// Six sign matches, 1-3 and 7-9: the archive statistics need exactly six.
const char* const kMaschera = "1 X 2 . . . 1 X 2 . . . 0-0 . .";

T_Colonna Pronostico(const char* testo) {
  std::string errore;
  return cli::LeggiPronostico(testo, errore).value();
}

// A fresh folder under the temporary folder, removed at the end.
class TCartella {
 public:
  TCartella()
      : percorso_(std::filesystem::temp_directory_path() /
                  ("calvendo-bench-statistiche-" + std::to_string(::getpid()))) {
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

// A system on an archive and its statistics window (the whole archive), the
// archive seen both by the system and by the conditions.
struct TProgramma {
  TCartella cartella;
  T_ArchivioColonne archivio;
  T_RicercaConcorso finestra;
  TProprietarioSemplice o{cartella.Percorso(), cartella.Percorso()};
  std::unique_ptr<T_Sistema> s;

  TProgramma() {
    finestra.Anno = {1900, 3000};
    finestra.Numero = {0, 255};
    o.Archivio = &archivio;
    o.Finestra = &finestra;
    o.AmbienteCondizioni.ArchivioConcorsi = &archivio;
    o.AmbienteCondizioni.Classe = &finestra;
    s = std::make_unique<T_Sistema>(o);
    o.AmbienteCondizioni.Colonne = &s->ListaColonne;
  }

  // "Numero di Segni": from 3 to 6 "1", from 2 to 5 "X", runs of "2" up to 3.
  T_NumeroDiSegni& NumeroDiSegni() {
    auto& ns = dynamic_cast<T_NumeroDiSegni&>(*o.Condizionamenti->Gestore.ListaCondizioni[1]);
    for (int v = 3; v <= 6; ++v) ns.Quantita(0).ImpostaStato(true, v, kAccettato);
    for (int v = 2; v <= 5; ++v) ns.Quantita(1).ImpostaStato(true, v, kAccettato);
    for (int v = 0; v <= 3; ++v) ns.Quantita(2).ImpostaStato(false, v, kAccettato);
    return ns;
  }
};

// Every real weekend of the data folder: the seasons with both Italian
// leagues, 2013-14 to 2020-21 and 2024-25 to 2025-26.
bool ArchivioReale(T_ArchivioColonne& archivio, std::string& errore) {
  if (!test::CostruisciArchivioReale(test::CartellaDatiCalcio(), 2013, 2020, archivio, &errore)) {
    return false;
  }
  T_ArchivioColonne recenti;
  if (!test::CostruisciArchivioReale(test::CartellaDatiCalcio(), 2024, 2025, recenti, &errore)) {
    return false;
  }
  for (int i = 0; i < recenti.NumeroDiConcorsi(); ++i) archivio.Inserisci(recenti.Concorso(i));
  return true;
}

void BM_AnalisiColonnareNumeroDiSegni(benchmark::State& state) {
  TProgramma p;
  p.s->Pronostico = Pronostico(kDodiciTriple);
  p.s->Elaborazione.LunghezzaColonna = 13;
  p.archivio.ImpostaMaschera(Pronostico(kMaschera));
  T_NumeroDiSegni& ns = p.NumeroDiSegni();
  std::int64_t esaminate = 0;
  std::int64_t perAnalisi = 0;
  for (auto _ : state) {
    TGestoreGrDati gd(*p.s);
    if (!gd.AnalisiDati(ns, false)) {
      state.SkipWithError("analisi non completata");
      return;
    }
    perAnalisi = gd.NumeroDiColonneEsaminate;
    esaminate += perAnalisi;
    benchmark::DoNotOptimize(gd.GrDati.data());
  }
  if (perAnalisi != 531441) {
    state.SkipWithError("le colonne esaminate non sono 531 441");
    return;
  }
  state.SetItemsProcessed(esaminate);
  state.counters["colonne"] = static_cast<double>(perAnalisi);
  state.counters["col/s"] =
      benchmark::Counter(static_cast<double>(esaminate), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AnalisiColonnareNumeroDiSegni)->Unit(benchmark::kMillisecond);

void BM_AnalisiArchivioNumeroDiSegni(benchmark::State& state) {
  TProgramma p;
  std::string errore;
  if (!ArchivioReale(p.archivio, errore)) {
    state.SkipWithError(errore.c_str());
    return;
  }
  p.s->Pronostico = Pronostico(kMaschera);
  p.archivio.ImpostaMaschera(p.s->Pronostico);
  T_NumeroDiSegni& ns = p.NumeroDiSegni();
  int concorsi = 0;
  for (auto _ : state) {
    TGestoreGrDati gd(*p.s);
    if (!gd.AnalisiDati(ns, true)) {
      state.SkipWithError("analisi dell'archivio non riuscita");
      return;
    }
    concorsi = gd.GrDati.at(0).Archivio.ColonneEsaminate;
    benchmark::DoNotOptimize(gd.GrDati.data());
  }
  state.SetItemsProcessed(state.iterations() * concorsi);
  state.counters["concorsi"] = concorsi;
}
BENCHMARK(BM_AnalisiArchivioNumeroDiSegni)->Unit(benchmark::kMicrosecond);

void BM_EsaminaArchivio(benchmark::State& state) {
  TProgramma p;
  std::string errore;
  if (!ArchivioReale(p.archivio, errore)) {
    state.SkipWithError(errore.c_str());
    return;
  }
  p.s->Pronostico = Pronostico(kMaschera);
  p.archivio.ImpostaMaschera(p.s->Pronostico);
  p.NumeroDiSegni();
  // "Pari e Dispari" too: from 1 to 3 odd runs.
  auto& pd = dynamic_cast<T_PariDispari&>(*p.o.Condizionamenti->Gestore.ListaCondizioni[2]);
  for (int v = 1; v <= 3; ++v) pd.Dispari().ImpostaStato(true, v, kAccettato);
  TEsameSistema e;
  for (auto _ : state) {
    e = EsaminaArchivio(*p.s);
    benchmark::DoNotOptimize(e.Successi);
  }
  if (!e.Completato) {
    state.SkipWithError("esame non completato");
    return;
  }
  state.SetItemsProcessed(state.iterations() * e.ConcorsiEsaminati);
  state.counters["concorsi"] = e.ConcorsiEsaminati;
  state.counters["successi"] = e.Successi;
}
BENCHMARK(BM_EsaminaArchivio)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
