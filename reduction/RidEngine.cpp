// The generic reduction engine: coverage lists, ranking, construction passes
// and optimisation attempts.
#include "reduction/RidEngine.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <mutex>
#include <new>
#include <string>

namespace calvendo {

namespace {

// The seed of the process-wide draws; RiduciAMassimaCoperura resets it to 1
// so that the same input always gives the same reducer.
std::uint32_t semeRiduzione = 1;

// Copying into a reducer list is serialised by one process-wide lock.
std::mutex& BloccoRiduttore() {
  static std::mutex blocco;
  return blocco;
}

// The percentage of physical memory in use, from MemTotal and MemAvailable;
// 0 when the figures cannot be read.
int LeggiCaricoMemoria() {
  std::ifstream f("/proc/meminfo");
  std::string nome;
  long long valore = 0;
  std::string unita;
  long long totale = 0;
  long long disponibile = -1;
  while (f >> nome >> valore >> unita) {
    if (nome == "MemTotal:") totale = valore;
    if (nome == "MemAvailable:") disponibile = valore;
  }
  if (totale <= 0 || disponibile < 0) return 0;
  return static_cast<int>(100 - (disponibile * 100) / totale);
}

}  // namespace

void ImpostaSemeRiduzione(std::uint32_t seme) {
  semeRiduzione = seme;
}
std::uint32_t SemeRiduzione() {
  return semeRiduzione;
}

std::int32_t EstraiRiduzione(std::int32_t n) {
  semeRiduzione = semeRiduzione * 134775813u + 1u;
  if (n <= 0) return 0;
  const std::uint64_t prodotto =
      static_cast<std::uint64_t>(semeRiduzione) * static_cast<std::uint64_t>(n);
  return static_cast<std::int32_t>(prodotto >> 32);
}

// ---------------------------------------------------------------------------
// Ranking

TClassificaCoperture::TClassificaCoperture(std::int32_t lung, const TRidEngineGenerico& engine)
    : Classifica(static_cast<std::size_t>(std::max(lung, 0))),
      LunghezzaMax(std::max(lung, 0)),
      RidEngine(&engine) {}

void TClassificaCoperture::InserisciInClassifica(std::int32_t ind) {
  if (LunghezzaMax <= 0) return;
  const std::vector<std::int32_t>& lista = RidEngine->ColonneCoperte[static_cast<std::size_t>(ind)];
  std::int32_t c = 0;
  for (const std::int32_t t : lista) {
    if (RidEngine->CopertureRicevute[static_cast<std::size_t>(t)] == 0) ++c;
  }
  if (Lunghezza >= LunghezzaMax &&
      c <= Classifica[static_cast<std::size_t>(LunghezzaMax - 1)].NumColonneCoperte) {
    return;
  }
  std::int32_t pos = 0;
  while (pos < Lunghezza && Classifica[static_cast<std::size_t>(pos)].NumColonneCoperte >= c) ++pos;
  if (pos >= LunghezzaMax) return;  // no lower count and no room left
  // Later entries move down one place; the last falls out only when full.
  const std::int32_t ultimo = std::min(Lunghezza, LunghezzaMax - 1);
  for (std::int32_t k = ultimo; k > pos; --k) {
    Classifica[static_cast<std::size_t>(k)] = Classifica[static_cast<std::size_t>(k - 1)];
  }
  Classifica[static_cast<std::size_t>(pos)] = {ind, c};
  if (Lunghezza < LunghezzaMax) ++Lunghezza;
}

// ---------------------------------------------------------------------------
// Engine

TRidEngineGenerico::TRidEngineGenerico(std::int32_t ptDaRid) : PtDaRidurre(ptDaRid) {
  switch (ptDaRid) {
    case 1:
      BufferColonneCoperte.reserve(100);
      break;
    case 2:
      BufferColonneCoperte.reserve(2000);
      break;
    case 3:
      BufferColonneCoperte.reserve(30000);
      break;
    default:
      break;
  }
}

double TRidEngineGenerico::Adesso() {
  // Unix epoch is day 25569 of the date-time count.
  const std::chrono::duration<double> s = std::chrono::system_clock::now().time_since_epoch();
  return 25569.0 + s.count() / 86400.0;
}

void TRidEngineGenerico::Clona(const TRidEngineGenerico& source) {
  Colonne = source.Colonne;
  ColonneCoperte = source.ColonneCoperte;
  CopertureRicevute = source.CopertureRicevute;
  TipoColonne = source.TipoColonne;
  ColonneDaCoprire = source.ColonneDaCoprire;
  ColonneScoperte = source.ColonneScoperte;
  ColonneDaLasciareScoperte = source.ColonneDaLasciareScoperte;
  NumColConCoperturaImpostata = source.NumColConCoperturaImpostata;
  OnTheFly = source.OnTheFly;
  RiduttoreCorrente.clear();
  for (const TPosRiduttore& p : source.RiduttoreCorrente) {
    TPosRiduttore nuovo;
    nuovo.Copia(p);
    RiduttoreCorrente.push_back(nuovo);
  }
  FaseCorrente = source.FaseCorrente;
  MaxCopAmmissibileInCreazioneClassifica = source.MaxCopAmmissibileInCreazioneClassifica;
  AmpiezzaClassifica = source.AmpiezzaClassifica;
  NumColConBassoApportoDaEliminare = source.NumColConBassoApportoDaEliminare;
  MinColRappInClassifica = source.MinColRappInClassifica;
  CurrTentativoOttimizzazione = source.CurrTentativoOttimizzazione;
  MaxTentativiOttimizzazione = source.MaxTentativiOttimizzazione;
  TempoInizioAutoriduzione = source.TempoInizioAutoriduzione;
  limitiValidi_ = false;
}

std::unique_ptr<TRidEngineGenerico> TRidEngineGenerico::Alloca() const {
  return std::make_unique<TRidEngineGenerico>(PtDaRidurre);
}

void TRidEngineGenerico::CercaColonneCoperte(std::int32_t /*ind*/) {}

bool TRidEngineGenerico::ContaCandidateCheCoprono(std::span<const std::int32_t> /*bersagli*/,
                                                  std::vector<std::int32_t>& /*conteggi*/) {
  return false;
}

bool TRidEngineGenerico::SoluzioneAccettabile() {
  return true;
}

bool TRidEngineGenerico::DistanzaMinima(std::int32_t /*ind1*/, std::int32_t /*ind2*/) {
  return true;
}

void TRidEngineGenerico::ImpostaParametriMaxCop() {
  MaxCopAmmissibileInCreazioneClassifica = 3;
  MinColRappInClassifica = 1;
  AmpiezzaClassifica = 200;
  NumColConBassoApportoDaEliminare =
      EstraiRiduzione(static_cast<std::int32_t>(RiduttoreCorrente.size()) / 3);
}

int TRidEngineGenerico::CaricoMemoria() {
  // Reading the figures costs a file read: refresh them every 1000 calls.
  if (contatoreMemoria_++ % 1000 == 0) caricoMemoria_ = LeggiCaricoMemoria();
  return caricoMemoria_;
}

bool TRidEngineGenerico::Conferma(std::string_view domanda) {
  return !Domanda || Domanda(domanda);
}

bool TRidEngineGenerico::Annulla() {
  if (Form == nullptr) return false;
  Form->ElaboraMessaggi();
  return Form->Annullato();
}

const std::vector<std::int32_t>& TRidEngineGenerico::ListaCoperte(std::int32_t ind) {
  if (OnTheFly) CercaColonneCoperte(ind);
  return ColonneCoperte[static_cast<std::size_t>(ind)];
}

void TRidEngineGenerico::RilasciaLista(std::int32_t ind) {
  if (OnTheFly) std::vector<std::int32_t>().swap(ColonneCoperte[static_cast<std::size_t>(ind)]);
}

void TRidEngineGenerico::AggiungiAlridotto(std::int32_t ind, std::int32_t indNelRidotto) {
  const std::vector<std::int32_t>& lista = ListaCoperte(ind);
  TipoColonne[static_cast<std::size_t>(ind)] |= kTipoNelRidotto;
  RiduttoreCorrente[static_cast<std::size_t>(indNelRidotto)].Ind = ind;
  for (const std::int32_t t : lista) {
    std::int32_t& n = CopertureRicevute[static_cast<std::size_t>(t)];
    if (n == 0) --ColonneScoperte;
    ++n;
  }
  RilasciaLista(ind);
}

void TRidEngineGenerico::EliminaDalridotto(std::int32_t ind) {
  const std::vector<std::int32_t>& lista = ListaCoperte(ind);
  TipoColonne[static_cast<std::size_t>(ind)] &= static_cast<std::uint8_t>(~kTipoNelRidotto);
  scoperte_.clear();
  for (const std::int32_t t : lista) {
    std::int32_t& n = CopertureRicevute[static_cast<std::size_t>(t)];
    --n;
    if (n == 0) {
      ++ColonneScoperte;
      scoperte_.push_back(t);
    }
  }
  RilasciaLista(ind);
  AlzaLimiti(scoperte_);
}

void TRidEngineGenerico::AggiungiCandidata(std::int32_t c) {
  TPosRiduttore p;
  p.Ind = c;
  RiduttoreCorrente.push_back(p);
  AggiungiAlridotto(c, static_cast<std::int32_t>(RiduttoreCorrente.size()) - 1);
}

void TRidEngineGenerico::CreaClassificaCoperture(std::int32_t maxCop) {
  TClassificaCoperture& cl = *ClassificaCoperture;
  cl.Lunghezza = 0;
  const auto n = static_cast<std::int32_t>(Colonne.size());
  for (std::int32_t i = 0; i < n; ++i) {
    if (!ContieneTipo(i, kTipoCandidata) || ContieneTipo(i, kTipoNelRidotto)) continue;
    if (CopertureRicevute[static_cast<std::size_t>(i)] > maxCop) continue;
    ListaCoperte(i);
    cl.InserisciInClassifica(i);
    RilasciaLista(i);
  }
}

void TRidEngineGenerico::RiordinaRiduttorePerApporto() {
  for (TPosRiduttore& p : RiduttoreCorrente) {
    std::int32_t apporto = 0;
    for (const std::int32_t t : ListaCoperte(p.Ind)) {
      if (CopertureRicevute[static_cast<std::size_t>(t)] == 1) ++apporto;
    }
    RilasciaLista(p.Ind);
    p.Apporto = apporto;
  }
  // A stable sort: columns with the same contribution keep their order in
  // the reducer, so the reduction stays repeatable.
  std::stable_sort(
      RiduttoreCorrente.begin(), RiduttoreCorrente.end(),
      [](const TPosRiduttore& a, const TPosRiduttore& b) { return a.Apporto < b.Apporto; });
}

void TRidEngineGenerico::SalvaRiduttore(TRiduttore& dest) const {
  const std::lock_guard<std::mutex> blocco(BloccoRiduttore());
  if (dest.empty() || RiduttoreCorrente.size() < dest.size()) {
    dest.clear();
    for (const TPosRiduttore& p : RiduttoreCorrente) {
      TPosRiduttore copia;
      copia.Copia(p);
      dest.push_back(copia);
    }
  }
}

// ---------------------------------------------------------------------------
// Ranking by bounds
//
// A construction pass used to recount every free candidate's list before
// each column it added: with thousands of columns in the reducer and
// hundreds of thousands of candidates that is the whole coverage table read
// thousands of times. The count of a candidate can only fall while columns
// are added, so an old count is a bound: the heap hands out the candidate
// with the highest bound (the lowest index among equals), which is recounted
// and ranked when its bound was exact, or goes back with its true count.

namespace {

// Heap order: the higher bound first, the lower index first among equals.
bool PrimaDopo(const TColInClassifica& a, const TColInClassifica& b) {
  if (a.NumColonneCoperte != b.NumColonneCoperte) return a.NumColonneCoperte < b.NumColonneCoperte;
  return a.Ind > b.Ind;
}

}  // namespace

bool TRidEngineGenerico::Libera(std::int32_t ind, std::int32_t maxCop) const {
  return ContieneTipo(ind, kTipoCandidata) && !ContieneTipo(ind, kTipoNelRidotto) &&
         CopertureRicevute[static_cast<std::size_t>(ind)] <= maxCop;
}

std::int32_t TRidEngineGenerico::NuoveCoperte(std::int32_t ind) {
  std::int32_t c = 0;
  for (const std::int32_t t : ListaCoperte(ind)) {
    if (CopertureRicevute[static_cast<std::size_t>(t)] == 0) ++c;
  }
  RilasciaLista(ind);
  return c;
}

void TRidEngineGenerico::PreparaLimiti() {
  if (limitiValidi_) return;
  const std::size_t n = Colonne.size();
  limite_.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const auto ind = static_cast<std::int32_t>(i);
    if (!ContieneTipo(ind, kTipoCandidata)) continue;
    // Without stored lists every uncovered target is a bound; the heap
    // recounts a candidate only when it comes to the top.
    limite_[i] = OnTheFly ? ColonneScoperte : NuoveCoperte(ind);
  }
  limitiValidi_ = true;
}

void TRidEngineGenerico::AlzaLimiti(const std::vector<std::int32_t>& scoperte) {
  if (!limitiValidi_ || scoperte.empty()) return;
  // Each target uncovered again adds one to the count of every candidate
  // that covers it; without a way to find them the bounds are recounted
  // from the lists before the next pass.
  if (!ContaCandidateCheCoprono(scoperte, limite_)) limitiValidi_ = false;
}

void TRidEngineGenerico::PreparaMucchio(std::int32_t maxCop) {
  PreparaLimiti();
  mucchio_.clear();
  const auto n = static_cast<std::int32_t>(Colonne.size());
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t limite = limite_[static_cast<std::size_t>(i)];
    if (limite > 0 && Libera(i, maxCop)) mucchio_.push_back({i, limite});
  }
  std::make_heap(mucchio_.begin(), mucchio_.end(), PrimaDopo);
}

// Fills ClassificaCoperture as CreaClassificaCoperture (maxCop) would: the
// free candidates with the most uncovered targets, the lower index first
// among equals. Within a construction pass columns are only added, so a
// candidate that is no longer free never becomes free again, and one that
// covers nothing new never covers something again, before the heap is
// rebuilt. Those that cover nothing new are left out of the heap and ranked
// last, by index.
void TRidEngineGenerico::ClassificaDaMucchio(std::int32_t maxCop) {
  TClassificaCoperture& cl = *ClassificaCoperture;
  cl.Lunghezza = 0;
  while (cl.Lunghezza < cl.LunghezzaMax && !mucchio_.empty()) {
    std::pop_heap(mucchio_.begin(), mucchio_.end(), PrimaDopo);
    const TColInClassifica cima = mucchio_.back();
    mucchio_.pop_back();
    if (!Libera(cima.Ind, maxCop)) continue;
    const std::int32_t c = NuoveCoperte(cima.Ind);
    limite_[static_cast<std::size_t>(cima.Ind)] = c;
    if (c == cima.NumColonneCoperte) {
      // Every other candidate covers at most its bound, which is not above
      // this one's (and comes from a later index when equal).
      cl.Classifica[static_cast<std::size_t>(cl.Lunghezza++)] = {cima.Ind, c};
    } else if (c > 0) {
      mucchio_.push_back({cima.Ind, c});
      std::push_heap(mucchio_.begin(), mucchio_.end(), PrimaDopo);
    }
  }
  // The ranked candidates stay free until the pass adds them.
  for (std::int32_t k = 0; k < cl.Lunghezza; ++k) {
    mucchio_.push_back(cl.Classifica[static_cast<std::size_t>(k)]);
    std::push_heap(mucchio_.begin(), mucchio_.end(), PrimaDopo);
  }
  // Then the free candidates that cover nothing new, by index (only when
  // some targets cannot be covered, or the ranking is longer than the
  // candidates that still cover something).
  const auto n = static_cast<std::int32_t>(Colonne.size());
  for (std::int32_t i = 0; i < n && cl.Lunghezza < cl.LunghezzaMax; ++i) {
    if (limite_[static_cast<std::size_t>(i)] != 0 || !Libera(i, maxCop)) continue;
    cl.Classifica[static_cast<std::size_t>(cl.Lunghezza++)] = {i, 0};
  }
}

void TRidEngineGenerico::PassoCostruzione() {
  std::vector<std::int32_t> aggiunte;
  bool mucchioPronto = false;
  while (ColonneScoperte > ColonneDaLasciareScoperte) {
    ClassificaCoperture = std::make_unique<TClassificaCoperture>(AmpiezzaClassifica, *this);
    if (!mucchioPronto) {
      PreparaMucchio(MaxCopAmmissibileInCreazioneClassifica);
      mucchioPronto = true;
    }
    ClassificaDaMucchio(MaxCopAmmissibileInCreazioneClassifica);
    const TClassificaCoperture& cl = *ClassificaCoperture;
    if (cl.Lunghezza == 0) {
      // No free candidate left to rank: the remaining targets cannot be
      // covered, and looping would add nothing.
      ClassificaCoperture.reset();
      break;
    }
    aggiunte.clear();
    // The best candidate goes in whatever its count.
    AggiungiCandidata(cl.Classifica[0].Ind);
    aggiunte.push_back(cl.Classifica[0].Ind);
    if (FaseCorrente == kFaseCostruzione) NotificaContinua();
    for (std::int32_t k = 1; k < cl.Lunghezza; ++k) {
      const TColInClassifica& e = cl.Classifica[static_cast<std::size_t>(k)];
      if (ColonneScoperte <= ColonneDaLasciareScoperte) break;
      if (e.NumColonneCoperte < MinColRappInClassifica) continue;
      bool lontana = true;
      for (const std::int32_t a : aggiunte) {
        if (!DistanzaMinima(e.Ind, a)) {
          lontana = false;
          break;
        }
      }
      if (!lontana) continue;
      AggiungiCandidata(e.Ind);
      aggiunte.push_back(e.Ind);
      if (FaseCorrente == kFaseCostruzione) NotificaContinua();
    }
    ClassificaCoperture.reset();
    if (Annulla()) {
      annullata_ = true;
      return;
    }
  }
  if (MigliorRiduttore.empty()) {
    SalvaRiduttore(MigliorRiduttore);
  } else if (RiduttoreCorrente.size() < MigliorRiduttore.size() && SoluzioneAccettabile()) {
    SalvaRiduttore(MigliorRiduttore);
  }
  if (inizioOttimizzazione_ > 0.0) {
    TempoRimanenteDiOttimizzazione = (Adesso() - inizioOttimizzazione_) /
                                     (CurrTentativoOttimizzazione + 1) *
                                     (MaxTentativiOttimizzazione - CurrTentativoOttimizzazione + 1);
  }
  NotificaStato();
}

void TRidEngineGenerico::TentativoOttimizzazione() {
  RiordinaRiduttorePerApporto();
  ImpostaParametriMaxCop();
  for (std::int32_t k = 0; k < NumColConBassoApportoDaEliminare && !RiduttoreCorrente.empty();
       ++k) {
    EliminaDalridotto(RiduttoreCorrente.front().Ind);
    RiduttoreCorrente.erase(RiduttoreCorrente.begin());
  }
  PassoCostruzione();
}

bool TRidEngineGenerico::RiduciAMassimaCoperura(std::int32_t maxPassi) {
  CurrTentativoOttimizzazione = 0;
  annullata_ = false;
  if (!Clonato) {
    ImpostaSemeRiduzione(1);
    MaxTentativiOttimizzazione = maxPassi;
    ImpostaParametriMaxCop();
    FaseCorrente = kFaseCostruzione;
    NotificaStato();
    PassoCostruzione();
    inizioOttimizzazione_ = Adesso();
  }
  while (CurrTentativoOttimizzazione <= MaxTentativiOttimizzazione - 1 && !annullata_) {
    FaseCorrente = kFaseOttimizzazione;
    NotificaStato();
    TentativoOttimizzazione();
    ++CurrTentativoOttimizzazione;
  }
  if (!Clonato) {
    FaseCorrente = kFaseFinita;
    NotificaStato();
  }
  return !annullata_;
}

bool TRidEngineGenerico::FallbackMemoria() {
  OnTheFly = true;
  for (std::vector<std::int32_t>& l : ColonneCoperte) std::vector<std::int32_t>().swap(l);
  NumColConCoperturaImpostata = static_cast<std::int32_t>(Colonne.size());
  return Conferma(kDomandaMemoria);
}

bool TRidEngineGenerico::CercaCoperture() {
  FaseCorrente = kFaseCoperture;
  NotificaStato();
  NumColConCoperturaImpostata = 0;
  NotificaContinua();
  const auto n = static_cast<std::int32_t>(Colonne.size());
  if (OnTheFly) {
    NumColConCoperturaImpostata = n;
    return true;
  }
  limitiValidi_ = false;
  switch (CercaCopertureInBlocco()) {
    case TEsitoBlocco::Completato:
      NumColConCoperturaImpostata = n;
      NotificaContinua();
      return true;
    case TEsitoBlocco::Annullato:
      return false;
    case TEsitoBlocco::MemoriaScarsa:
      return FallbackMemoria();
    case TEsitoBlocco::NonGestito:
      break;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    if (ContieneTipo(i, kTipoCandidata)) {
      try {
        CercaColonneCoperte(i);
      } catch (const std::bad_alloc&) {
        return FallbackMemoria();
      }
    }
    // Progress, the stop button and the memory load are looked at once every
    // 100 columns, not once per column.
    if (i % 100 == 99) {
      NotificaContinua();
      if (Annulla()) return false;
      if (CaricoMemoria() > 90) return FallbackMemoria();
    }
    ++NumColConCoperturaImpostata;
  }
  return true;
}

}  // namespace calvendo
