// "Punti Tra" and "Gemelli Tra": the TRA sums and the twins of the tagged
// parts of the score sets.
#include <algorithm>

#include "archive/ArchivioColonne.h"
#include "conditions/CondizioneMisure.h"
#include "conditions/CondizioniGruppo.h"
#include "conditions/Gestore.h"
#include "conditions/Link.h"
#include "model/ListaColonne.h"

namespace calvendo {

namespace {

// The statistics of a sum or of twins run the tagged conditions on a column
// outside the development. They add their values only while the manager's
// "Punti Tra" (or twins group) is in use, so the measure marks it in use
// for its duration, whatever the last preparation decided.
class TUsoTemporaneo {
 public:
  explicit TUsoTemporaneo(T_Cond_Common* c) : c_(c), prima_(c != nullptr && c->Utilizzato) {
    if (c_ != nullptr) c_->Utilizzato = true;
  }
  ~TUsoTemporaneo() {
    if (c_ != nullptr) c_->Utilizzato = prima_;
  }
  TUsoTemporaneo(const TUsoTemporaneo&) = delete;
  TUsoTemporaneo& operator=(const TUsoTemporaneo&) = delete;

 private:
  T_Cond_Common* c_;
  bool prima_;
};

// Runs each condition listed by a usage search once on col, ignoring the
// answers: their tagged parts fill the counters. The links' counters start
// from zero so that an earlier column's recoveries never stop a condition
// (or a group) before it has measured everything.
void EseguiElencate(T_GestoreCondizionamenti& g, const TEsameTraLink& esame, const T_Colonna& col) {
  if (g.Link() != nullptr) g.Link()->AzzeraContatoriLink(g.ModoTest);
  std::vector<T_Cond_Common*> eseguite;
  for (const TElemTraLink& e : esame.DestList) {
    if (e.ObjPtr == nullptr ||
        std::find(eseguite.begin(), eseguite.end(), e.ObjPtr) != eseguite.end())
      continue;
    eseguite.push_back(e.ObjPtr);
    g.Contesto().ColonnaLavoro = col;
    e.ObjPtr->ColonnaValida();
  }
}

// The interval verdict for the statistics: a set not in use accepts, an
// interval in recovery counts as accepted and no link is charged.
bool IntervalloAccetta(const T_PunteggioInt_Common& s, double v) {
  if (!s.Usato) return true;
  const int i = s.CercaFascia(v);
  return i >= 0 && s.Dati[static_cast<std::size_t>(i)].Stato != 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Punti Tra

T_PuntiTra::T_PuntiTra(T_GestoreCondizionamenti& g)
    : T_Cond_Common(g, kCodicePuntiTra, "Punti Tra") {
  puntiAmmessi_.reserve(kGruppiTra);
  for (int gruppo = 1; gruppo <= kGruppiTra; ++gruppo) {
    puntiAmmessi_.emplace_back("Gruppo Tra " + std::to_string(gruppo), &g, LocLink());
  }
  ResetColonneEsaminate();
}

std::int32_t T_PuntiTra::Counter(int g) const {
  if (g < 1 || g > kGruppiTra) return 0;
  return LocCondizionamenti().Contesto().ContatoriTra[static_cast<std::size_t>(g)];
}

void T_PuntiTra::ResetTraCounter() {
  LocCondizionamenti().Contesto().ContatoriTra.fill(0);
}

void T_PuntiTra::PushCounter() {
  AppCounter = LocCondizionamenti().Contesto().ContatoriTra;
}

void T_PuntiTra::PopCounter() {
  LocCondizionamenti().Contesto().ContatoriTra = AppCounter;
}

void T_PuntiTra::ImpostaCampiUtilizzati() {
  NumPunteggi = 0;
  TEsameTraLink esame;
  for (int gruppo = 1; gruppo <= kGruppiTra; ++gruppo) {
    T_PunteggioInt_Common& set = PuntiAmmessi(gruppo);
    // A group whose tagged parts have all gone (deleted, emptied, switched
    // off) loses its intervals.
    esame.Cerca(LocCondizionamenti(), false, 'A', gruppo);
    if (esame.DestList.empty()) set.Clear();
    set.ImpostaUsato(Attivo);
    if (set.Usato) NumPunteggi = gruppo;
  }
  Utilizzato = NumPunteggi > 0;
}

bool T_PuntiTra::ColonnaValida() {
  const auto& contatori = LocCondizionamenti().Contesto().ContatoriTra;
  const int n = std::min<int>(NumPunteggi, kGruppiTra);
  for (int gruppo = 1; gruppo <= n; ++gruppo) {
    if (!puntiAmmessi_[static_cast<std::size_t>(gruppo - 1)].VerificaPunteggio(
            static_cast<double>(contatori[static_cast<std::size_t>(gruppo)])))
      return false;
  }
  return true;
}

void T_PuntiTra::DebugColonna() {
  static const std::string kNome = "Punti Tra";
  const int n = std::min<int>(NumPunteggi, kGruppiTra);
  for (int gruppo = 1; gruppo <= n; ++gruppo) {
    const std::string tipo = "Gruppo " + std::to_string(gruppo);
    PuntiAmmessi(gruppo).DebugPunteggio(&kNome, &tipo, this, static_cast<double>(Counter(gruppo)));
  }
}

void T_PuntiTra::AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr, char link,
                                 int /*tra*/) {
  // The groups' own intervals may be in recovery: they take part in link
  // searches only (a sum is never added to another sum).
  if (!isLink) return;
  const int n = std::min<int>(NumPunteggi, kGruppiTra);
  for (int gruppo = 1; gruppo <= n; ++gruppo) {
    PuntiAmmessi(gruppo).AggiungiLink(esame, link, ptr, std::to_string(gruppo));
  }
}

void T_PuntiTra::ImpostaStatistica(int gruppo) {
  CurrentTraCode = gruppo;
  Esame.Cerca(LocCondizionamenti(), false, 'A', gruppo);
}

int T_PuntiTra::AnalizzaColonna(const T_Colonna& col) {
  T_GestoreCondizionamenti& g = LocCondizionamenti();
  const T_Colonna colonna = col;
  TUsoTemporaneo uso(g.ListaCondizioni[kIndicePuntiTra].get());
  ResetTraCounter();
  EseguiElencate(g, Esame, colonna);
  g.Contesto().ColonnaLavoro = colonna;
  return Counter(CurrentTraCode);
}

int T_PuntiTra::Fascia(int somma) const {
  const T_PunteggioInt_Common& set = PuntiAmmessi(CurrentTraCode);
  const int i = set.CercaFascia(static_cast<double>(somma));
  return i >= 0 ? i
                : std::clamp<int>(set.NumeroDiIntervalli, 0, T_PunteggioInt_Common::kIntervalli);
}

void T_PuntiTra::EsameSingolo() {
  if (CurrentTraCode < 1 || CurrentTraCode > kGruppiTra) return;
  const int somma = AnalizzaColonna(ColonnaLavoro());
  const int fascia = Fascia(somma);
  AnalisiStatistica.AggiungePunteggio(fascia, 0, false);
  if (IntervalloAccetta(PuntiAmmessi(CurrentTraCode), static_cast<double>(somma)))
    AnalisiStatisticaCond.AggiungePunteggio(fascia, 0, false);
}

void T_PuntiTra::AnalizzaArchivio() {
  // The statistics window sizes the tracker to the group's largest sum
  // before asking; the raw sums are fed, with delays.
  T_GestoreCondizionamenti& g = LocCondizionamenti();
  const T_ArchivioColonne* archivio = g.Ambiente().Archivio();
  const T_RicercaConcorso* classe = g.Ambiente().ClasseDiConcorsi();
  if (archivio == nullptr || classe == nullptr) return;
  for (int k = 0; k < archivio->NumeroDiConcorsi(); ++k) {
    if (!classe->ConcorsoAccettato(archivio->Concorso(k))) continue;
    // Repetition conditions compare contest k with the contests before it.
    g.CountAnalisiArchivioTRA = k;
    const int somma = AnalizzaColonna(archivio->ColonnaMascherata(k));
    AnalisiStatistica.AggiungePunteggio(std::max(somma, 0), 0, true);
  }
  g.CountAnalisiArchivioTRA = -1;
}

void T_PuntiTra::AnalizzaSistema() {
  if (CurrentTraCode < 1 || CurrentTraCode > kGruppiTra) return;
  const T_GestoreListaColonne* lista = LocCondizionamenti().Ambiente().ListaColonne();
  if (lista == nullptr) return;
  for (T_ListaColonne p = lista->First; p != nullptr; p = p->Next) {
    AnalisiStatisticaCond.AggiungePunteggio(Fascia(AnalizzaColonna(p->Col)), 0, false);
  }
}

void T_PuntiTra::ResetColonneEsaminate() {
  // Sums of a column reach at least its length; the trackers grow by
  // themselves past the longest column, 15 matches.
  AnalisiStatistica.Inizializza(14);
  AnalisiStatisticaCond.Inizializza(14);
}

void T_PuntiTra::Copia(const T_Cond_Common& s) {
  if (&s == this) return;
  T_Cond_Common::Copia(s);
  const auto& t = dynamic_cast<const T_PuntiTra&>(s);
  AppCounter = t.AppCounter;
  for (int gruppo = 1; gruppo <= kGruppiTra; ++gruppo) {
    PuntiAmmessi(gruppo).Copia(t.PuntiAmmessi(gruppo));
  }
  NumPunteggi = t.NumPunteggi;
}

bool T_PuntiTra::Salva(TFileBinario& f) const {
  std::int32_t n = 0;
  for (int gruppo = 1; gruppo <= kGruppiTra; ++gruppo) {
    if (PuntiAmmessi(gruppo).NumeroDiIntervalli > 0) n = gruppo;
  }
  if (!T_Cond_Common::Salva(f) || !f.Scrivi(n)) return false;
  for (int gruppo = 1; gruppo <= n; ++gruppo) {
    if (!PuntiAmmessi(gruppo).Salva(f)) return false;
  }
  return true;
}

bool T_PuntiTra::Carica(TFileBinario& f) {
  for (T_PunteggioInt_Common& set : puntiAmmessi_) set.Clear();
  NumPunteggi = 0;
  std::int32_t n = 0;
  if (!T_Cond_Common::Carica(f) || !f.Leggi(n)) return false;
  if (n < 0) return false;
  NumPunteggi = std::min<std::int32_t>(n, kGruppiTra);
  for (int gruppo = 1; gruppo <= NumPunteggi; ++gruppo) {
    if (!PuntiAmmessi(gruppo).Carica(f)) return false;
  }
  // A count above 30 is damage: the sets beyond group 30 are read and
  // dropped, so that what follows the record is still read in step.
  std::uint8_t scarto[T_PunteggioInt_Common::kDimensioneRecord];
  for (std::int32_t k = kGruppiTra; k < n; ++k) {
    if (!f.Leggi(scarto, sizeof scarto)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Gemelli Tra

T_GemelliTra::T_GemelliTra(T_GestoreCondizionamenti& g)
    : T_Cond_Common(g, kCodiceGemelliTra, "Gemelli Tra"),
      Gemelli(0, 99, 12, "Gemelli", false, LocLink(), &g) {
  ResetColonneEsaminate();
}

int T_GemelliTra::Conteggio() const {
  if (GruppoTra < 1 || GruppoTra > kGruppiTra || Punteggio < 0 || Punteggio > 99) return 0;
  return LocCondizionamenti().Contesto().GemelliTraCounter[static_cast<std::size_t>(GruppoTra)]
                                                          [static_cast<std::size_t>(Punteggio)];
}

void T_GemelliTra::ImpostaCampiUtilizzati() {
  Gemelli.ImpostaUsato(Attivo);
  Utilizzato = Punteggio >= 0 && Gemelli.Usato;
}

bool T_GemelliTra::ColonnaValida() {
  return Gemelli.VerificaPunteggio(Conteggio(), 0);
}

void T_GemelliTra::DebugColonna() {
  static const std::string kNome = "Gemelli Tra";
  const std::string tipo =
      "Gruppo " + std::to_string(GruppoTra) + "      Punteggio " + std::to_string(Punteggio);
  Gemelli.DebugPunteggio(Conteggio(), 0, &kNome, &tipo, this);
}

void T_GemelliTra::AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr, char link,
                                   int tra) {
  Gemelli.AggiungiLinkTra(esame, isLink, ptr, "", link, tra);
}

int T_GemelliTra::AnalizzaColonna(const T_Colonna& col) {
  T_GestoreCondizionamenti& g = LocCondizionamenti();
  const T_Colonna colonna = col;
  TUsoTemporaneo uso(g.ListaCondizioni[kIndiceGemelliTra].get());
  g.ResetGemelliTraCounter();
  if (Esame) {
    EseguiElencate(g, *Esame, colonna);
  } else {
    TEsameTraLink esame;
    esame.Cerca(g, false, 'A', GruppoTra);
    EseguiElencate(g, esame, colonna);
  }
  g.Contesto().ColonnaLavoro = colonna;
  return Conteggio();
}

void T_GemelliTra::EsameSingolo() {
  const int n = AnalizzaColonna(ColonnaLavoro());
  AnalisiStatisticaGemelli.AggiungePunteggio(n, 0, false);
  if (AccettaSenzaLink(Gemelli, n, 0)) AnalisiStatisticaGemelliCond.AggiungePunteggio(n, 0, false);
}

void T_GemelliTra::AnalizzaArchivio() {
  T_GestoreCondizionamenti& g = LocCondizionamenti();
  AnalisiStatisticaGemelli.Inizializza(99);
  const T_ArchivioColonne* archivio = g.Ambiente().Archivio();
  const T_RicercaConcorso* classe = g.Ambiente().ClasseDiConcorsi();
  if (archivio == nullptr || classe == nullptr) return;
  // The tagged parts do not change during the walk: one search serves every
  // contest.
  const bool propria = !Esame;
  if (propria) {
    Esame = std::make_unique<TEsameTraLink>();
    Esame->Cerca(g, false, 'A', GruppoTra);
  }
  for (int k = 0; k < archivio->NumeroDiConcorsi(); ++k) {
    if (!classe->ConcorsoAccettato(archivio->Concorso(k))) continue;
    AnalisiStatisticaGemelli.AggiungePunteggio(AnalizzaColonna(archivio->ColonnaMascherata(k)), 0,
                                               true);
  }
  if (propria) Esame.reset();
}

void T_GemelliTra::AnalizzaSistema() {
  T_GestoreCondizionamenti& g = LocCondizionamenti();
  AnalisiStatisticaGemelliCond.Inizializza(99);
  const T_GestoreListaColonne* lista = g.Ambiente().ListaColonne();
  if (lista == nullptr) return;
  const bool propria = !Esame;
  if (propria) {
    Esame = std::make_unique<TEsameTraLink>();
    Esame->Cerca(g, false, 'A', GruppoTra);
  }
  for (T_ListaColonne p = lista->First; p != nullptr; p = p->Next) {
    AnalisiStatisticaGemelliCond.AggiungePunteggio(AnalizzaColonna(p->Col), 0, false);
  }
  if (propria) Esame.reset();
}

void T_GemelliTra::ResetColonneEsaminate() {
  AnalisiStatisticaGemelli.Inizializza(99);
  AnalisiStatisticaGemelliCond.Inizializza(99);
}

void T_GemelliTra::Copia(const T_Cond_Common& s) {
  if (&s == this) return;
  T_Cond_Common::Copia(s);
  const auto& t = dynamic_cast<const T_GemelliTra&>(s);
  Gemelli.Copia(t.Gemelli);
  GruppoTra = t.GruppoTra;
  Punteggio = t.Punteggio;
}

bool T_GemelliTra::Salva(TFileBinario& f) const {
  return T_Cond_Common::Salva(f) && f.Scrivi(GruppoTra) && f.Scrivi(Punteggio) && Gemelli.Salva(f);
}

bool T_GemelliTra::Carica(TFileBinario& f) {
  return T_Cond_Common::Carica(f) && f.Leggi(GruppoTra) && f.Leggi(Punteggio) && Gemelli.Carica(f);
}

// ---------------------------------------------------------------------------
// Gruppo Gemelli Tra

T_GestoreListaGT::T_GestoreListaGT(T_GestoreCondizionamenti& g)
    : T_CondizionatoreMultiplo(g, kCodiceGruppoGemelliTra, "Gruppo Gemelli Tra") {}

void T_GestoreListaGT::Inizializza() {
  T_CondizionatoreMultiplo::Inizializza();
  Codice = kCodiceGruppoGemelliTra;
  Nome = "Gruppo Gemelli Tra";
}

}  // namespace calvendo
