#include "conditions/CondizioniArchivio.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "archive/ArchivioColonne.h"
#include "archive/InfoSistema.h"
#include "archive/RicercaConcorso.h"
#include "conditions/Gestore.h"
#include "conditions/Registrazioni.h"
#include "model/ListaColonne.h"

namespace calvendo {

namespace {

// While the archive examination judges past contests, the statistics
// settings may ask to leave a kind of condition out.
bool Ignorata(const T_GestoreCondizionamenti& g, bool T_InfoSistema::*flag) {
  if (!g.IsArchivio) return false;
  const T_InfoSistema* info = g.Ambiente().InfoStatistiche();
  return info != nullptr && info->*flag;
}

// The tracker index of a real value: the interval holding it, or the number
// of intervals when none does.
int IndiceFascia(const T_PunteggioInt_Common& set, double v) {
  const int i = set.CercaFascia(v);
  if (i >= 0) return i;
  return std::clamp<int>(set.NumeroDiIntervalli, 0, T_PunteggioInt_Common::kIntervalli);
}

// The trackers of an interval set hold one value per interval plus "none".
int ValoriFasce(const T_PunteggioInt_Common& set) {
  return std::clamp<int>(set.NumeroDiIntervalli, 0, T_PunteggioInt_Common::kIntervalli);
}

// Accepted for the statistics: the set is not in use, or the value lies in
// an accepted or recovery interval (no link is charged).
bool AccettaIntervalloSenzaLink(const T_PunteggioInt_Common& set, double v) {
  if (!set.Usato) return true;
  const int i = set.CercaFascia(v);
  if (i < 0) return false;
  const auto stato = set.Dati[static_cast<std::size_t>(i)].Stato;
  return stato == 1 || stato == 2;
}

// The winning column of an archived contest; null when the index is not in
// the archive.
const T_Colonna* ColonnaVincente(const T_ArchivioColonne* archivio, std::int64_t indice) {
  if (archivio == nullptr || indice < 0 || indice >= archivio->NumeroDiConcorsi()) return nullptr;
  return &archivio->Concorso(static_cast<int>(indice)).Colonna;
}

// The contest distance d before the reference point base (64-bit: a damaged
// distance must not overflow); a distance beyond the oldest contest gives
// the oldest one.
std::int64_t IndiceDistanza(int base, std::int32_t d) {
  return std::int64_t{base} - std::min<std::int64_t>(base, d);
}

int NumeroConcorsi(const T_ArchivioColonne* archivio) {
  return archivio != nullptr ? archivio->NumeroDiConcorsi() : 0;
}

// Repetitions are counted on bit masks of the 20 sign slots (bit i-1 for
// slot i): the slots both columns play and the slots where they hold the
// same sign. The run of repetitions walks the slots both play, in order, the
// others left out; packing the repetitions over those slots makes the walk a
// plain run of ones. Tables over 5-bit and 10-bit pieces do the work.
struct TTabelle {
  // The bits of v that lie in m, packed to the bottom in order.
  std::array<std::array<std::uint8_t, 32>, 32> comprimi{};
  // For a piece of a walk as wide as the table: the ones, the longest run,
  // the run it starts with and the run it ends with.
  struct TCorse {
    std::uint8_t uni = 0, lunga = 0, basse = 0, alte = 0;
  };
  std::array<TCorse, 1024> corse10{};
  // For a 5-bit chunk of slots, m the slots both play and v the repetitions
  // among them: the chunk's own walk (corse over its m slots), the slots of
  // m, and whether all of them are repetitions (the run then goes on).
  struct TChunk {
    std::uint8_t uni = 0, lunga = 0, basse = 0, dopo = 0, mantieni = 0;
  };
  std::array<TChunk, 32 * 32> chunk{};
};

constexpr TTabelle kTabelle = [] {
  TTabelle t;
  for (unsigned m = 0; m < 32; ++m) {
    for (unsigned v = 0; v < 32; ++v) {
      unsigned r = 0, j = 0;
      for (unsigned i = 0; i < 5; ++i) {
        if ((m >> i) & 1u) r |= ((v >> i) & 1u) << j++;
      }
      t.comprimi[m][v] = static_cast<std::uint8_t>(r);
    }
  }
  // Runs of a walk of n steps written in the low bits of x.
  auto corse = [](unsigned x, unsigned n) {
    TTabelle::TCorse c;
    unsigned corsa = 0;
    bool inizio = true;
    for (unsigned i = 0; i < n; ++i) {
      if ((x >> i) & 1u) {
        ++c.uni;
        ++corsa;
        c.lunga = static_cast<std::uint8_t>(std::max<unsigned>(c.lunga, corsa));
        if (inizio) ++c.basse;
      } else {
        corsa = 0;
        inizio = false;
      }
    }
    c.alte = static_cast<std::uint8_t>(corsa);
    return c;
  };
  for (unsigned x = 0; x < 1024; ++x) t.corse10[x] = corse(x, 10);
  for (unsigned m = 0; m < 32; ++m) {
    const auto giocate = static_cast<unsigned>(std::popcount(m));
    for (unsigned v = 0; v < 32; ++v) {
      const TTabelle::TCorse c = corse(t.comprimi[m][v & m], giocate);
      TTabelle::TChunk& k = t.chunk[m * 32 + v];
      k.uni = c.uni;
      k.lunga = c.lunga;
      k.basse = c.basse;
      k.mantieni = c.uni == giocate ? 1 : 0;
      k.dopo = static_cast<std::uint8_t>(k.mantieni ? giocate : c.alte);
    }
  }
  return t;
}();

// The sign slots of a column, set up once per column and compared with the
// winning column of each contest.
class TConfrontoSegni {
 public:
  explicit TConfrontoSegni(const T_Colonna& col) {
#if defined(__SSE2__)
    const std::uint8_t* p = col.Segni.data();
    basso_ = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    alto_ = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const __m128i zero = _mm_setzero_si128();
    nonZero_ = ~Maschera(_mm_cmpeq_epi8(basso_, zero), _mm_cmpeq_epi8(alto_, zero)) & kVenti;
#else
    col_ = &col;
    for (std::size_t i = 1; i <= 20; ++i) nonZero_ |= std::uint32_t{col.Segni[i] != 0} << (i - 1);
#endif
    // How to pack a mask over the slots the column plays.
    unsigned spostamento = 0;
    for (unsigned k = 0; k < 4; ++k) {
      const unsigned m = (nonZero_ >> (5 * k)) & 31u;
      righe_[k] = kTabelle.comprimi[m].data();
      spostamenti_[k] = spostamento;
      spostamento += static_cast<unsigned>(std::popcount(m));
    }
  }

  std::uint32_t NonZero() const {
    return nonZero_;
  }

  // The slots where both columns hold a sign, and where they hold the same.
  void Confronta(const T_Colonna& w, std::uint32_t& entrambi, std::uint32_t& uguali) const {
#if defined(__SSE2__)
    const std::uint8_t* p = w.Segni.data();
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const __m128i zero = _mm_setzero_si128();
    entrambi = nonZero_ & ~Maschera(_mm_cmpeq_epi8(b, zero), _mm_cmpeq_epi8(a, zero));
    uguali = Maschera(_mm_cmpeq_epi8(b, basso_), _mm_cmpeq_epi8(a, alto_)) & kVenti;
#else
    entrambi = 0;
    uguali = 0;
    for (std::size_t i = 1; i <= 20; ++i) {
      entrambi |= std::uint32_t{col_->Segni[i] != 0 && w.Segni[i] != 0} << (i - 1);
      uguali |= std::uint32_t{col_->Segni[i] == w.Segni[i]} << (i - 1);
    }
#endif
  }

  // A mask within the slots the column plays, packed over them in order.
  std::uint32_t Comprimi(std::uint32_t x) const {
    std::uint32_t r = 0;
    for (unsigned k = 0; k < 4; ++k) {
      r |= std::uint32_t{righe_[k][(x >> (5 * k)) & 31u]} << spostamenti_[k];
    }
    return r;
  }

 private:
  static constexpr std::uint32_t kVenti = 0xFFFFFu;
#if defined(__SSE2__)
  // The 20 sign slots of two comparisons of the column's halves.
  static std::uint32_t Maschera(__m128i basso, __m128i alto) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(basso)) |
           ((static_cast<std::uint32_t>(_mm_movemask_epi8(alto)) & 0xFu) << 16);
  }
  __m128i basso_, alto_;
#else
  const T_Colonna* col_;
#endif
  std::uint32_t nonZero_ = 0;
  std::array<const std::uint8_t*, 4> righe_{};
  std::array<unsigned, 4> spostamenti_{};
};

// Signs the column repeats of a winning column, over the sign slots both
// play, and the longest run of repeated signs (a different sign ends it,
// slots where either is empty are left out of the walk).
inline void Ripetute(const TConfrontoSegni& col, const T_Colonna& vincente, int& pt, int& cs) {
  std::uint32_t entrambi = 0, uguali = 0;
  col.Confronta(vincente, entrambi, uguali);
  const std::uint32_t colpi = entrambi & uguali;
  if (entrambi == col.NonZero()) {
    // The contest has a sign wherever the column plays (the usual case): the
    // walk is the column's own, packed once for all the contests.
    const std::uint32_t walk = col.Comprimi(colpi);
    const TTabelle::TCorse& a = kTabelle.corse10[walk & 1023u];
    const TTabelle::TCorse& b = kTabelle.corse10[(walk >> 10) & 1023u];
    pt = a.uni + b.uni;
    cs = std::max({int{a.lunga}, int{b.lunga}, a.alte + b.basse});
    return;
  }
  // Otherwise chunk by chunk, the run carried from one to the next.
  int corsa = 0, lunga = 0, n = 0;
  for (unsigned k = 0; k < 4; ++k) {
    const TTabelle::TChunk& c =
        kTabelle.chunk[(((entrambi >> (5 * k)) & 31u) << 5) | ((colpi >> (5 * k)) & 31u)];
    n += c.uni;
    lunga = std::max(lunga, std::max(int{c.lunga}, corsa + c.basse));
    corsa = (corsa & -int{c.mantieni}) + c.dopo;
  }
  pt = n;
  cs = lunga;
}

// Sign slots where the column holds a sign and the winning column the same.
int Uguali(const TConfrontoSegni& col, const T_Colonna& vincente) {
  std::uint32_t entrambi = 0, uguali = 0;
  col.Confronta(vincente, entrambi, uguali);
  return std::popcount(col.NonZero() & uguali);
}

}  // namespace

// ---------------------------------------------------------------------------
// Somme Ritardi e IC

T_Ritardi_IC::T_Ritardi_IC(T_GestoreCondizionamenti& g)
    : T_Cond_Common(g, 13, "Somme Ritardi e IC"),
      SommaRitardi("Somma Ritardi", &g, g.Link()),
      SommaIC("Somma IC", &g, g.Link()) {
  InizializzaFreqRit();
  ResetColonneEsaminate();
}

void T_Ritardi_IC::InizializzaFreqRit() {
  for (T_FrequenzeRitardi& t : FreqRitSegni) t.Inizializza(4);
}

void T_Ritardi_IC::AggiornaFreqRit(int nConc) {
  const T_Colonna* vincente = ColonnaVincente(LocCondizionamenti().Ambiente().Archivio(), nConc);
  if (vincente == nullptr) return;
  for (std::size_t i = 1; i <= 20; ++i) {
    FreqRitSegni[i].AggiungePunteggio(vincente->Segni[i], 0, true);
  }
}

void T_Ritardi_IC::RicostruisciFreqRit() {
  InizializzaFreqRit();
  const IAmbienteCondizioni& amb = LocCondizionamenti().Ambiente();
  const T_ArchivioColonne* archivio = amb.Archivio();
  const T_RicercaConcorso* classe = amb.ClasseDiConcorsi();
  if (archivio == nullptr || classe == nullptr) return;
  for (int k = 0; k < archivio->NumeroDiConcorsi(); ++k) {
    if (classe->ConcorsoAccettato(archivio->Concorso(k))) AggiornaFreqRit(k);
  }
}

void T_Ritardi_IC::AnalizzaColonna(const T_Colonna& col, bool tutto, double& icTot,
                                   int& sRit) const {
  icTot = 0;
  sRit = 0;
  const bool ritardi = tutto || SommaRitardi.Usato;
  const bool ic = tutto || SommaIC.Usato;
  if (!ritardi && !ic) return;
  for (std::size_t i = 1; i <= 20; ++i) {
    const int b = col.Segni[i];
    if (b == 0) continue;
    const T_FrequenzeRitardi& t = FreqRitSegni[i];
    if (ritardi) sRit += t.RitardoAttuale(b);
    if (ic) icTot += t.IC(b);
  }
}

bool T_Ritardi_IC::ColonnaValida() {
  double ic = 0;
  int ritardi = 0;
  AnalizzaColonna(ColonnaLavoro(), false, ic, ritardi);
  // No contribution to TRA groups or twins: the sums are not scores.
  return SommaRitardi.VerificaPunteggio(ritardi) && SommaIC.VerificaPunteggio(ic);
}

void T_Ritardi_IC::DebugColonna() {
  double ic = 0;
  int ritardi = 0;
  AnalizzaColonna(ColonnaLavoro(), false, ic, ritardi);
  const std::string nomeRitardi = "Somma Ritardi";
  const std::string nomeIC = "Somma IC";
  SommaRitardi.DebugPunteggio(nullptr, &nomeRitardi, this, ritardi);
  SommaIC.DebugPunteggio(nullptr, &nomeIC, this, ic);
}

void T_Ritardi_IC::EsameSingolo() {
  double ic = 0;
  int ritardi = 0;
  AnalizzaColonna(ColonnaLavoro(), true, ic, ritardi);
  const int iRit = IndiceFascia(SommaRitardi, ritardi);
  const int iIC = IndiceFascia(SommaIC, ic);
  AnalisiStatisticaSommaRitardi.AggiungePunteggio(iRit, 0, false);
  if (AccettaIntervalloSenzaLink(SommaRitardi, ritardi)) {
    AnalisiStatisticaSommaRitardiCond.AggiungePunteggio(iRit, 0, false);
  }
  AnalisiStatisticaSommaIC.AggiungePunteggio(iIC, 0, false);
  if (AccettaIntervalloSenzaLink(SommaIC, ic)) {
    AnalisiStatisticaSommaICCond.AggiungePunteggio(iIC, 0, false);
  }
}

void T_Ritardi_IC::AnalizzaArchivio() {
  AnalisiStatisticaSommaRitardi.Inizializza(ValoriFasce(SommaRitardi));
  AnalisiStatisticaSommaIC.Inizializza(ValoriFasce(SommaIC));
  InizializzaFreqRit();
  T_GestoreCondizionamenti& g = LocCondizionamenti();
  const T_ArchivioColonne* archivio = g.Ambiente().Archivio();
  const T_RicercaConcorso* classe = g.Ambiente().ClasseDiConcorsi();
  if (archivio == nullptr || classe == nullptr) return;
  const int n = archivio->NumeroDiConcorsi();
  int ultimo = -1;
  for (int k = 0; k < n; ++k) {
    if (classe->ConcorsoAccettato(archivio->Concorso(k))) ultimo = k;
  }
  // Each contest is measured with the delays of the contests before it.
  for (int k = 0; k < ultimo; ++k) {
    if (!classe->ConcorsoAccettato(archivio->Concorso(k))) continue;
    AggiornaFreqRit(k);
    g.Contesto().ColonnaLavoro = archivio->ColonnaMascherata(k + 1);
    double ic = 0;
    int ritardi = 0;
    AnalizzaColonna(ColonnaLavoro(), true, ic, ritardi);
    AnalisiStatisticaSommaRitardi.AggiungePunteggio(IndiceFascia(SommaRitardi, ritardi), 0, true);
    AnalisiStatisticaSommaIC.AggiungePunteggio(IndiceFascia(SommaIC, ic), 0, true);
  }
  // The trackers end holding the whole window, as after a preparation.
  if (ultimo >= 0) AggiornaFreqRit(ultimo);
}

void T_Ritardi_IC::AnalizzaSistema() {
  AnalisiStatisticaSommaRitardiCond.Inizializza(ValoriFasce(SommaRitardi));
  AnalisiStatisticaSommaICCond.Inizializza(ValoriFasce(SommaIC));
  T_GestoreCondizionamenti& g = LocCondizionamenti();
  const T_GestoreListaColonne* lista = g.Ambiente().ListaColonne();
  if (lista == nullptr) return;
  // The columns of the development were judged against the whole window.
  RicostruisciFreqRit();
  for (T_ListaColonne p = lista->First; p != nullptr; p = p->Next) {
    double ic = 0;
    int ritardi = 0;
    AnalizzaColonna(p->Col, true, ic, ritardi);
    AnalisiStatisticaSommaRitardiCond.AggiungePunteggio(IndiceFascia(SommaRitardi, ritardi), 0,
                                                        false);
    AnalisiStatisticaSommaICCond.AggiungePunteggio(IndiceFascia(SommaIC, ic), 0, false);
  }
}

void T_Ritardi_IC::ResetColonneEsaminate() {
  AnalisiStatisticaSommaRitardi.Inizializza(ValoriFasce(SommaRitardi));
  AnalisiStatisticaSommaRitardiCond.Inizializza(ValoriFasce(SommaRitardi));
  AnalisiStatisticaSommaIC.Inizializza(ValoriFasce(SommaIC));
  AnalisiStatisticaSommaICCond.Inizializza(ValoriFasce(SommaIC));
}

void T_Ritardi_IC::ImpostaCampiUtilizzati() {
  // The delays always reflect the archive and the window at the time of the run.
  RicostruisciFreqRit();
  SommaRitardi.ImpostaUsato(Attivo);
  SommaIC.ImpostaUsato(Attivo);
  Utilizzato = (SommaRitardi.Usato || SommaIC.Usato) &&
               !Ignorata(LocCondizionamenti(), &T_InfoSistema::IgnoraSommaRitardiIC);
}

void T_Ritardi_IC::AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr, char link,
                                   int /*tra*/) {
  // Interval sets take part in link searches only.
  if (!isLink) return;
  SommaRitardi.AggiungiLink(esame, link, ptr, "Ritardi");
  SommaIC.AggiungiLink(esame, link, ptr, "IC");
}

bool T_Ritardi_IC::Salva(TFileBinario& f) const {
  return T_Cond_Common::Salva(f) && SommaRitardi.Salva(f) && SommaIC.Salva(f);
}

bool T_Ritardi_IC::Carica(TFileBinario& f) {
  return T_Cond_Common::Carica(f) && SommaRitardi.Carica(f) && SommaIC.Carica(f);
}

void T_Ritardi_IC::Copia(const T_Cond_Common& s) {
  if (&s == this) return;
  T_Cond_Common::Copia(s);
  const auto& r = dynamic_cast<const T_Ritardi_IC&>(s);
  SommaRitardi.Copia(r.SommaRitardi);
  SommaIC.Copia(r.SommaIC);
}

// ---------------------------------------------------------------------------
// Ripetizioni

T_Ripetizioni::T_Ripetizioni(T_GestoreCondizionamenti& g)
    : T_Cond_Common(g, 41, "Ripetizioni"),
      Punti(0, 12, 12, "Ripetizioni", true, g.Link(), &g),
      Somma("Somma delle Ripetizioni", &g, g.Link()) {
  ResetColonneEsaminate();
}

int T_Ripetizioni::Base(int diModo) const {
  // A Punti Tra analysis of the archive measures contest by contest.
  const std::int32_t tra = LocCondizionamenti().CountAnalisiArchivioTRA;
  return tra != -1 ? tra : diModo;
}

void T_Ripetizioni::AnalizzaColonnaPunti(const T_Colonna& col, int concInArchivio, int& cs, int& pt,
                                         int numConcPrec) const {
  pt = 0;
  cs = 0;
  // A distance beyond the oldest contest compares with the oldest one.
  const T_Colonna* vincente = ColonnaVincente(LocCondizionamenti().Ambiente().Archivio(),
                                              IndiceDistanza(concInArchivio, numConcPrec));
  if (vincente != nullptr) Ripetute(TConfrontoSegni(col), *vincente, pt, cs);
}

void T_Ripetizioni::AnalizzaColonnaSomma(const T_Colonna& col, int concInArchivio,
                                         int& somma) const {
  somma = 0;
  const T_ArchivioColonne* archivio = LocCondizionamenti().Ambiente().Archivio();
  const TConfrontoSegni segni(col);
  for (const std::int32_t d : ConcorsiPrecedenti) {
    // Only the distances that reach a contest count in the sum.
    if (concInArchivio < d) continue;
    const T_Colonna* vincente = ColonnaVincente(archivio, std::int64_t{concInArchivio} - d);
    if (vincente != nullptr) somma += Uguali(segni, *vincente);
  }
}

bool T_Ripetizioni::ColonnaValida() {
  T_GestoreCondizionamenti& g = LocCondizionamenti();
  const T_ArchivioColonne* archivio = g.Ambiente().Archivio();
  const T_Colonna& col = ColonnaLavoro();
  const int n = NumeroConcorsi(archivio);
  const int base = Base(n - g.SpiazzamentoArchivio);
  if (TipoSomma) {
    int somma = 0;
    AnalizzaColonnaSomma(col, base, somma);
    return Somma.VerificaPunteggio(somma);
  }
  const bool tra = g.PuntiTraUsato();
  const bool gemelli = g.GemelliTraUsato();
  const TConfrontoSegni segni(col);
  bool ok = true;
  for (const std::int32_t d : ConcorsiPrecedenti) {
    // After a refusal the other contests still count their recoveries and
    // their TRA and twin contributions when the evaluation is complete.
    if (!ok && !g.ValutazioneCompleta) break;
    int pt = 0, cs = 0;
    const std::int64_t indice = IndiceDistanza(base, d);
    if (indice >= 0 && indice < n) {
      Ripetute(segni, archivio->Concorso(static_cast<int>(indice)).Colonna, pt, cs);
    }
    if (tra) Punti.AggiungePunteggioTra(pt, cs);
    if (gemelli) Punti.AggiungePunteggioGemello(pt, cs);
    if (!Punti.VerificaPunteggio(pt, cs)) ok = false;
  }
  return ok;
}

void T_Ripetizioni::DebugColonna() {
  T_GestoreCondizionamenti& g = LocCondizionamenti();
  const T_Colonna& col = ColonnaLavoro();
  const int base = Base(NumeroConcorsi(g.Ambiente().Archivio()) - g.SpiazzamentoArchivio);
  const std::string nomeCond = "Ripetizioni";
  if (TipoSomma) {
    const std::string nomePt = "Somma";
    int somma = 0;
    AnalizzaColonnaSomma(col, base, somma);
    Somma.DebugPunteggio(&nomeCond, &nomePt, this, somma);
    return;
  }
  const std::string nomePt = "Normali";
  for (const std::int32_t d : ConcorsiPrecedenti) {
    int pt = 0, cs = 0;
    AnalizzaColonnaPunti(col, base, cs, pt, d);
    Punti.DebugPunteggio(pt, cs, &nomeCond, &nomePt, this);
  }
}

void T_Ripetizioni::Alimenta(int base, T_FrequenzeRitardi* tutti, T_FrequenzeRitardi* accettati,
                             bool usaRit) {
  const T_Colonna& col = ColonnaLavoro();
  // Accepted columns are fed without condition when no "all" tracker is
  // fed (the developed columns).
  if (TipoSomma) {
    int somma = 0;
    AnalizzaColonnaSomma(col, base, somma);
    const int indice = IndiceFascia(Somma, somma);
    if (tutti != nullptr) tutti->AggiungePunteggio(indice, 0, usaRit);
    if (accettati != nullptr && (tutti == nullptr || AccettaIntervalloSenzaLink(Somma, somma))) {
      accettati->AggiungePunteggio(indice, 0, false);
    }
    return;
  }
  // The statistics follow the first distance.
  if (ConcorsiPrecedenti.empty()) return;
  int pt = 0, cs = 0;
  AnalizzaColonnaPunti(col, base, cs, pt, ConcorsiPrecedenti.front());
  if (tutti != nullptr) tutti->AggiungePunteggio(pt, cs, usaRit);
  if (accettati != nullptr && (tutti == nullptr || AccettaSenzaLink(Punti, pt, cs))) {
    accettati->AggiungePunteggio(pt, cs, false);
  }
}

void T_Ripetizioni::EsameSingolo() {
  const int n = NumeroConcorsi(LocCondizionamenti().Ambiente().Archivio());
  Alimenta(Base(n), &AnalisiStatisticaPunti, &AnalisiStatisticaPuntiCond, false);
}

void T_Ripetizioni::AnalizzaArchivio() {
  AnalisiStatisticaPunti.Inizializza(TipoSomma ? ValoriFasce(Somma) : Punti.NumPoint);
  T_GestoreCondizionamenti& g = LocCondizionamenti();
  const T_ArchivioColonne* archivio = g.Ambiente().Archivio();
  const T_RicercaConcorso* classe = g.Ambiente().ClasseDiConcorsi();
  if (archivio == nullptr || classe == nullptr || ConcorsiPrecedenti.empty()) return;
  // A contest is measured only when every distance in use reaches a contest
  // before it: the first one in normal mode, all of them in sum mode.
  const int distanza = TipoSomma
                           ? *std::max_element(ConcorsiPrecedenti.begin(), ConcorsiPrecedenti.end())
                           : ConcorsiPrecedenti.front();
  for (int k = 0; k < archivio->NumeroDiConcorsi(); ++k) {
    if (k < distanza || !classe->ConcorsoAccettato(archivio->Concorso(k))) continue;
    g.Contesto().ColonnaLavoro = archivio->ColonnaMascherata(k);
    Alimenta(Base(k), &AnalisiStatisticaPunti, nullptr, true);
  }
}

void T_Ripetizioni::AnalizzaSistema() {
  AnalisiStatisticaPuntiCond.Inizializza(TipoSomma ? ValoriFasce(Somma) : Punti.NumPoint);
  T_GestoreCondizionamenti& g = LocCondizionamenti();
  const T_GestoreListaColonne* lista = g.Ambiente().ListaColonne();
  if (lista == nullptr) return;
  const int base = Base(NumeroConcorsi(g.Ambiente().Archivio()));
  for (T_ListaColonne p = lista->First; p != nullptr; p = p->Next) {
    g.Contesto().ColonnaLavoro = p->Col;
    Alimenta(base, nullptr, &AnalisiStatisticaPuntiCond, false);
  }
}

void T_Ripetizioni::ResetColonneEsaminate() {
  const int valori = TipoSomma ? ValoriFasce(Somma) : Punti.NumPoint;
  AnalisiStatisticaPunti.Inizializza(valori);
  AnalisiStatisticaPuntiCond.Inizializza(valori);
}

void T_Ripetizioni::ImpostaCampiUtilizzati() {
  Punti.ImpostaUsato(Attivo);
  Somma.ImpostaUsato(Attivo);
  Utilizzato = (TipoSomma ? Somma.Usato : Punti.Usato) &&
               !Ignorata(LocCondizionamenti(), &T_InfoSistema::IgnoraRipetizioni);
}

void T_Ripetizioni::ImpostaNomeEsteso(std::string_view path) {
  if (!TipoSomma) {
    T_Cond_Common::ImpostaNomeEsteso(path);
    return;
  }
  // "...\Somma Ripetizioni" in sum mode.
  const std::string nome = Nome;
  Nome = "Somma " + nome;
  T_Cond_Common::ImpostaNomeEsteso(path);
  Nome = nome;
}

void T_Ripetizioni::AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr,
                                    char link, int tra) {
  if (!TipoSomma) {
    Punti.AggiungiLinkTra(esame, isLink, ptr, "Normali", link, tra);
  } else if (isLink) {
    Somma.AggiungiLink(esame, link, ptr, "Somma");
  }
}

bool T_Ripetizioni::Salva(TFileBinario& f) const {
  const std::uint8_t tipo = TipoSomma ? 1 : 0;
  const auto n = static_cast<std::int32_t>(ConcorsiPrecedenti.size());
  if (!T_Cond_Common::Salva(f) || !f.Scrivi(tipo) || !Punti.Salva(f) || !Somma.Salva(f) ||
      !f.Scrivi(n)) {
    return false;
  }
  for (const std::int32_t d : ConcorsiPrecedenti) {
    if (!f.Scrivi(d)) return false;
  }
  return true;
}

bool T_Ripetizioni::Carica(TFileBinario& f) {
  std::uint8_t tipo = 0;
  std::int32_t n = 0;
  if (!T_Cond_Common::Carica(f) || !f.Leggi(tipo)) return false;
  TipoSomma = tipo != 0;
  if (!Punti.Carica(f) || !Somma.Carica(f) || !f.Leggi(n)) return false;
  // The distances one by one, so that a damaged count costs no more memory
  // than the file holds; a negative count reads none.
  ConcorsiPrecedenti.clear();
  for (std::int32_t i = 0; i < n; ++i) {
    std::int32_t d = 0;
    if (!f.Leggi(d)) return false;
    ConcorsiPrecedenti.push_back(d);
  }
  return true;
}

void T_Ripetizioni::Copia(const T_Cond_Common& s) {
  if (&s == this) return;
  T_Cond_Common::Copia(s);
  const auto& r = dynamic_cast<const T_Ripetizioni&>(s);
  Punti.Copia(r.Punti);
  Somma.Copia(r.Somma);
  TipoSomma = r.TipoSomma;
  ConcorsiPrecedenti = r.ConcorsiPrecedenti;
}

// ---------------------------------------------------------------------------
// Colonna Filtro

T_ColonnaFiltro::T_ColonnaFiltro(T_GestoreCondizionamenti& g)
    : T_CondizioneMisure(g, 39, "Colonna Filtro") {
  AggiungiSet("Punti", 0, 12, true, "");
  ResetColonneEsaminate();
}

void T_ColonnaFiltro::AnalizzaColonna(const T_Colonna& col, bool /*tutto*/, int& ptCons,
                                      int& pt) const {
  // Both measures cost the same walk: they are always computed.
  pt = 0;
  ptCons = 0;
  int corsa = 0;
  // The sign slots, then the result slots: a run goes on from slot 20 to 21.
  for (int pos = 1; pos <= kNumeroPosizioni; ++pos) {
    const unsigned riferimento = Colonna.Maschera(pos);
    if (riferimento == 0) continue;
    if ((col.Maschera(pos) & riferimento) != 0) {
      ++pt;
      ++corsa;
      ptCons = std::max(ptCons, corsa);
    } else {
      corsa = 0;
    }
  }
}

void T_ColonnaFiltro::Misura(bool tutto, std::span<TMisura> m) const {
  AnalizzaColonna(ColonnaLavoro(), tutto, m[0].Cs, m[0].Pt);
}

void T_ColonnaFiltro::ImpostaCampiUtilizzati() {
  Punti().ImpostaUsato(Attivo);
  Utilizzato = Punti().Usato && Colonna != T_Colonna{} &&
               !Ignorata(LocCondizionamenti(), &T_InfoSistema::IgnoraColonneFiltro);
}

static_assert(sizeof(TTestoCorto<30>) == 31);

bool T_ColonnaFiltro::Salva(TFileBinario& f) const {
  const std::uint8_t attivo = Attivo ? 1 : 0;
  return f.Scrivi(Codice) && Punti().Salva(f) && f.Scrivi(Colonna) && f.Scrivi(attivo) &&
         f.Scrivi(Etichetta);
}

bool T_ColonnaFiltro::Carica(TFileBinario& f) {
  std::uint8_t attivo = 0;
  if (!Punti().Carica(f) || !f.Leggi(Colonna) || !f.Leggi(attivo)) return false;
  Attivo = attivo != 0;
  return f.Leggi(Etichetta);
}

void T_ColonnaFiltro::CopiaCampi(const T_CondizioneMisure& s) {
  const auto& c = dynamic_cast<const T_ColonnaFiltro&>(s);
  Colonna = c.Colonna;
  Etichetta = c.Etichetta;
}

// ---------------------------------------------------------------------------
// Groups

T_GestoreListaRI::T_GestoreListaRI(T_GestoreCondizionamenti& g)
    : T_CondizionatoreMultiplo(g, 5, "Gruppo Ripetizioni") {}

void T_GestoreListaRI::Inizializza() {
  T_CondizionatoreMultiplo::Inizializza();
  Codice = 5;
  Nome = "Gruppo Ripetizioni";
}

T_GestoreListaCF::T_GestoreListaCF(T_GestoreCondizionamenti& g)
    : T_CondizionatoreMultiplo(g, 11, "Gr. Colonne Filtro") {}

void T_GestoreListaCF::Inizializza() {
  T_CondizionatoreMultiplo::Inizializza();
  Codice = 11;
  Nome = "Gr. Colonne Filtro";
}

}  // namespace calvendo
