/*
 * Builds the figures behind the statistics dialog of a single condition, and the summary figures
 * of a whole system against the contest archive. AnalisiDati works on a private copy of the
 * condition: Famiglia maps the condition's code to the trackers it fills and to the dialog titles,
 * and the copy is then run over the archive, the developed columns and every column of the source
 * (ScansioneColonne). After each run the trackers are copied into TGrDati records, so the order of
 * those runs matters. TStatoLink, TStatoSuperLink and TModiGestore snapshot the shared state of
 * the condition manager and put it back when they go out of scope, so the analysis never changes
 * the figures of the last development. EsaminaArchivio, FiltroSistema and CondizioniAnalizzabili
 * work on the whole system: its history on the archive, its filtering rate, and the list of
 * conditions the dialog can offer.
 */
#include "document/GestoreGrDati.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "archive/ArchivioColonne.h"
#include "archive/InfoSistema.h"
#include "conditions/CondizioneMisure.h"
#include "conditions/CondizioniArchivio.h"
#include "conditions/CondizioniGruppo.h"
#include "conditions/CondizioniSegni.h"
#include "conditions/CondizioniValori.h"
#include "conditions/Errore.h"
#include "conditions/Gestore.h"
#include "conditions/Link.h"
#include "document/Sistema.h"
#include "model/Enumerazione.h"
#include "model/FileBinario.h"

namespace calvendo {

namespace {

// How often the column scan reports its progress and looks at the cancel
// request: often enough to stop within a few milliseconds, rarely enough to
// cost nothing next to the scoring.
constexpr std::int64_t kPassoScansione = 4096;

// Clamps the index to 0..2, so a value out of range gives the nearest sign: -1 gives "1" and 5
// gives "2".
const char* TestoSegno(int k) {
  static constexpr const char* kTesti[] = {"1", "X", "2"};
  return kTesti[std::clamp(k, 0, 2)];
}

// Where the figures of one graph record come from in the condition being
// analysed.
struct TFonte {
  std::string Nome;
  T_FrequenzeRitardi* Tutti = nullptr;      // archive, then every column
  // In every source Famiglia builds, at most one of Set and SetInt is set: AnalisiDati copies Set
  // into the record's Punteggio (integer scores) or SetInt into PunteggioInt (score intervals).
  T_FrequenzeRitardi* Accettati = nullptr;  // developed, then accepted columns
  const T_Punteggio_Common* Set = nullptr;
  const T_PunteggioInt_Common* SetInt = nullptr;
};

struct TFamiglia {
  std::vector<TFonte> Fonti;
  std::string Statistica, Analisi, Ritardi, Frequenze;
  // 1 for the families whose only source is judged by intervals (SetInt); 0 for integer scores.
  // AnalisiDati copies it into the manager's TipoIntervallo.
  int TipoIntervallo = 0;
};

// The four titles of a family whose texts follow the common pattern:
// "Analisi Statistica <resto>" and its three companions.
void Titoli(TFamiglia& f, const std::string& resto) {
  f.Statistica = "Analisi Statistica " + resto;
  f.Analisi = "Analisi Colonnare " + resto;
  f.Ritardi = "Analisi Statistica del Ritardo " + resto;
  f.Frequenze = "Analisi Statistica della Frequenza " + resto;
}

// The source points into entry i of the condition, so it is usable only while that condition
// lives; AnalisiDati keeps its copy alive until it returns.
TFonte Voce(T_CondizioneMisure& c, int i, std::string nome) {
  T_CondizioneMisure::TVoce& v = c.Voce(i);
  return TFonte{std::move(nome), &v.Tutti, &v.Accettati, v.Set.get(), nullptr};
}

// The graph records and titles of a condition, for the part the dialog shows.
bool Famiglia(T_Cond_Common& c, int parte, TFamiglia& f) {
  // Each case casts the condition to the type its code stands for; a dynamic_cast on a reference
  // throws std::bad_cast when the object is of another type. Codes not listed return false.
  // kCodicePuntiTra has statistics but is not here, because AnalisiDati sends it to PuntiTra
  // before this call.
  switch (c.Codice) {
    case 1: {
      auto& m = dynamic_cast<T_CondizioneMisure&>(c);
      for (int i = 0; i < 3; ++i)
        f.Fonti.push_back(Voce(m, i, std::string("Segni ") + TestoSegno(i)));
      f.Statistica = "Analisi Statistica del Numero dei Segni";
      f.Analisi = "Analisi Colonnare del Numero dei Segni";
      f.Ritardi = "Analisi Statistica del Ritardo nel Numero dei Segni";
      f.Frequenze = "Analisi Statistica della Frequenza del Numero dei Segni";
      return true;
    }
    case 2: {
      auto& m = dynamic_cast<T_CondizioneMisure&>(c);
      f.Fonti = {Voce(m, 0, "Pari"), Voce(m, 1, "Dispari")};
      Titoli(f, "delle Consecutività Pari e Dispari");
      // Titoli builds the frequency title in the singular, so it is overwritten afterwards with
      // the plural form.
      f.Frequenze = "Analisi Statistica delle Frequenze delle Consecutività Pari e Dispari";
      return true;
    }
    case 3: {
      auto& m = dynamic_cast<T_CondizioneMisure&>(c);
      f.Fonti = {Voce(m, 0, "Dirette"), Voce(m, 1, "Inverse"), Voce(m, 2, "Totali")};
      Titoli(f, "delle Simmetrie");
      return true;
    }
    case 4: {
      auto& m = dynamic_cast<T_CondizioneMisure&>(c);
      f.Fonti = {Voce(m, 0, "Globali"), Voce(m, 1, "Segni 1"), Voce(m, 2, "Segni X"),
                 Voce(m, 3, "Segni 2")};
      Titoli(f, "delle Interruzioni");
      return true;
    }
    case kCodiceQuadro: {
      auto& q = dynamic_cast<T_Quadro&>(c);
      f.Fonti = {
          TFonte{"Quadro", &q.AnalisiStatistica, &q.AnalisiStatisticaCond, &q.Accettate, nullptr}};
      Titoli(f, "del Quadro");
      return true;
    }
    case 13: {
      auto& r = dynamic_cast<T_Ritardi_IC&>(c);
      f.TipoIntervallo = 1;
      // Only parte 1 picks the sum of the IC; any other value, including the -1 or 0 that
      // CondizioniAnalizzabili passes, picks the sum of the delays.
      if (parte == 1) {
        f.Fonti = {TFonte{"Somma IC", &r.AnalisiStatisticaSommaIC, &r.AnalisiStatisticaSommaICCond,
                          nullptr, &r.SommaIC}};
        f.Statistica = "Analisi Statistica della Somma degli IC";
        f.Analisi = "Analisi Colonnare Somma degli IC";
        f.Ritardi = "Analisi Statistica dei Ritardi nella Somma degli IC";
        f.Frequenze = "Analisi Statistica della frequenza della Somma degli IC";
      } else {
        f.Fonti = {TFonte{"Somma Ritardi", &r.AnalisiStatisticaSommaRitardi,
                          &r.AnalisiStatisticaSommaRitardiCond, nullptr, &r.SommaRitardi}};
        Titoli(f, "della Somma dei Ritardi");
        f.Frequenze = "Analisi Statistica delle Frequenze della Somma dei Ritardi";
      }
      return true;
    }
    case 14: {
      auto& m = dynamic_cast<T_CondizioneMisure&>(c);
      // Each sign owns three consecutive entries. For example, parte 1 reads entries 3, 4 and 5
      // under the sign "X"; a parte out of range is clamped, so -1 reads entries 0..2.
      const int k = std::clamp(parte, 0, 2);
      f.Fonti = {Voce(m, 3 * k, "Minima"), Voce(m, 3 * k + 1, "Massima"),
                 Voce(m, 3 * k + 2, "Totale")};
      Titoli(f, std::string("delle distanze del segno ") + TestoSegno(k));
      return true;
    }
    case 35: {
      auto& s = dynamic_cast<T_Sequela&>(c);
      f.Fonti = {Voce(s, 0, "Sequela")};
      std::string resto;
      // Types 1 to 4 have their own title; any other value falls back to the generic sequences.
      switch (s.Tipo) {
        case 1:
          resto = "della Sequela " + s.Etichetta();
          break;
        case 2:
          resto = "delle Sequele Monotermine";
          break;
        case 3:
          resto = "delle Sequele Bitermine";
          break;
        case 4:
          resto = "delle Sequele Tritemine";
          break;
        default:
          resto = "delle Sequele Generiche";
          break;
      }
      Titoli(f, resto);
      return true;
    }
    case 36:
    case 37: {
      auto& v = dynamic_cast<T_CondValori&>(c);
      const bool valori = c.Codice == 36;
      f.TipoIntervallo = 1;
      f.Fonti = {TFonte{valori ? "Valori" : "Percentuali", &v.AnalisiStatisticaValori,
                        &v.AnalisiStatisticaValoricond, nullptr, &v.ValoriAmmessi}};
      Titoli(f, valori ? "dei Valori" : "delle Percentuali");
      // These two families have no separate delay title and no frequency title: the delay print
      // reuses the statistics title, and the frequency title is left empty.
      f.Ritardi = f.Statistica;
      f.Frequenze.clear();
      return true;
    }
    case 38: {
      auto& s = dynamic_cast<T_SegniConsecutivi&>(c);
      // This family reads entry 1 of the measures, not entry 0.
      f.Fonti = {Voce(s, 1, "Consecutivita")};
      // Maps the sign to the index TestoSegno expects: kSegnoX gives 1, kSegno2 gives 2, and any
      // other value gives 0.
      const int k = s.Segno == kSegnoX ? 1 : s.Segno == kSegno2 ? 2 : 0;
      Titoli(f, std::string("della Consecutivita del Segno ") + TestoSegno(k));
      return true;
    }
    case 39: {
      auto& m = dynamic_cast<T_CondizioneMisure&>(c);
      f.Fonti = {Voce(m, 0, "Colonna Filtro")};
      Titoli(f, "della Colonna Filtro");
      f.Analisi = "Analisi Colonnare delle Colonna Filtro";
      f.Frequenze = "Analisi Statistica delle Frequenze delle Colonna Filtro";
      return true;
    }
    case kCodiceGemelliTra: {
      auto& g = dynamic_cast<T_GemelliTra&>(c);
      f.Fonti = {TFonte{"Gemelli Tra : Punteggio " + std::to_string(g.Punteggio),
                        &g.AnalisiStatisticaGemelli, &g.AnalisiStatisticaGemelliCond, &g.Gemelli,
                        nullptr}};
      Titoli(f, "dei Gemelli");
      f.Frequenze = "Analisi Statistica delle Frequenze dei Gemelli";
      return true;
    }
    case 41: {
      auto& r = dynamic_cast<T_Ripetizioni&>(c);
      // Parte 0 or 1 forces the kind of analysis on the copy being analysed. Any other parte (such
      // as -1) keeps the TipoSomma the copy already had.
      if (parte == 0) r.TipoSomma = false;
      if (parte == 1) r.TipoSomma = true;
      if (r.TipoSomma) {
        f.TipoIntervallo = 1;
        f.Fonti = {TFonte{"Somma delle Ripetizioni", &r.AnalisiStatisticaPunti,
                          &r.AnalisiStatisticaPuntiCond, nullptr, &r.Somma}};
        Titoli(f, "della Somma delle Ripetizioni");
        f.Ritardi = "Analisi Statistica del Ritardo nella Somma dellee Ripetizioni";
      } else {
        // The label names the first count of previous contests, or 1 when the list is empty.
        const int n = r.ConcorsiPrecedenti.empty() ? 1 : r.ConcorsiPrecedenti.front();
        f.Fonti = {TFonte{"Ripetizioni su " + std::to_string(n) + " prec.",
                          &r.AnalisiStatisticaPunti, &r.AnalisiStatisticaPuntiCond, &r.Punti,
                          nullptr}};
        Titoli(f, "delle Ripetizioni");
        f.Frequenze = "Analisi Statistica della Frequenza delle ipetizioni";
      }
      return true;
    }
    case 42: {
      auto& m = dynamic_cast<T_CondizioneMisure&>(c);
      f.Fonti = {Voce(m, 0, "Punti Squadra")};
      Titoli(f, "dei Punti Squadra");
      return true;
    }
    default:
      return false;
  }
}

// The interval labels: "min-max" per interval (Punti Tra: "min,max" with five
// decimals), then "Altri".
std::vector<std::string> EtichetteIntervalli(const T_PunteggioInt_Common& set, int decimali,
                                             const char* separatore) {
  // The result always holds one label more than the intervals it reads; with no intervals it is
  // just "Altri". For example, an interval from 1.5 to 3 with 8 decimals and "-" gives "1.5-3".
  std::vector<std::string> e;
  // The stored count is clamped to the capacity of Dati, so a negative or oversized count cannot
  // index past the array.
  const int n = std::clamp<int>(set.NumeroDiIntervalli, 0, T_PunteggioInt_Common::kIntervalli);
  for (int i = 0; i < n; ++i) {
    const T_Intervallo& d = set.Dati[static_cast<std::size_t>(i)];
    e.push_back(EtichettaLimite(d.Min, decimali) + separatore + EtichettaLimite(d.Max, decimali));
  }
  e.push_back("Altri");
  return e;
}

// The highest value any of the trackers saw in either series (-1: none).
int ValoreMassimoVisto(std::initializer_list<const T_FrequenzeRitardi*> trackers) {
  // Each series is scanned from its top index downwards and stops at the maximum found so far, so
  // later trackers look only above it. For example, if the first tracker is nonzero at 7, the next
  // ones check only indices above 7. Every pointer must be non-null, since each is dereferenced.
  int massimo = -1;
  for (const T_FrequenzeRitardi* t : trackers) {
    for (int v = static_cast<int>(t->Pt.size()) - 1; v > massimo; --v) {
      if (t->Pt[static_cast<std::size_t>(v)].Frequenza != 0) massimo = v;
    }
    for (int v = static_cast<int>(t->Cs.size()) - 1; v > massimo; --v) {
      if (t->Cs[static_cast<std::size_t>(v)].Frequenza != 0) massimo = v;
    }
  }
  return massimo;
}

// The state of the links a column scan touches, put back when the scan ends:
// the scan charges recoveries to the links (a Quadro judges its elements),
// which must not show in the figures of the last development.
class TStatoLink {
 public:
  // Snapshots the link counters and, for each non-null entry of RecPtr, the counters of that
  // record in the slot with the same index. A null link makes both the snapshot and the restore do
  // nothing.
  explicit TStatoLink(T_Link_Common* link) : link_(link) {
    if (link_ == nullptr) return;
    utilizzati_ = link_->LinkUtilizzati;
    livelli_ = link_->LivelliUtilizzati;
    filtrateLinks_ = link_->ColonneFiltrateLinks;
    totLinks_ = link_->ErrTotCorrentiLinks;
    appTotLinks_ = link_->AppErrTotCorrentiLinks;
    for (std::size_t i = 0; i < link_->RecPtr.size(); ++i) {
      if (link_->RecPtr[i]) rec_[i] = Rec(*link_->RecPtr[i]);
    }
  }
  // Writes the snapshot back over whatever the scan or analysis left. Records whose pointer has
  // become null are skipped.
  ~TStatoLink() {
    if (link_ == nullptr) return;
    link_->LinkUtilizzati = utilizzati_;
    link_->LivelliUtilizzati = livelli_;
    link_->ColonneFiltrateLinks = filtrateLinks_;
    link_->ErrTotCorrentiLinks = totLinks_;
    link_->AppErrTotCorrentiLinks = appTotLinks_;
    for (std::size_t i = 0; i < link_->RecPtr.size(); ++i) {
      if (!link_->RecPtr[i]) continue;
      T_RecCondizioni_Common& r = *link_->RecPtr[i];
      const Rec& s = rec_[i];
      r.AppErroriLivello = s.AppErroriLivello;
      r.ErroriLivello = s.ErroriLivello;
      r.ColonneFiltrateLiv = s.ColonneFiltrateLiv;
      r.ColonneFiltrateT = s.ColonneFiltrateT;
      r.AppErrTotCorrenti = s.AppErrTotCorrenti;
      r.ErrTotCorrenti = s.ErrTotCorrenti;
      r.ColonneEsaminate = s.ColonneEsaminate;
    }
  }
  // Copying is disabled, so each snapshot is written back exactly once, by the single object that
  // took it.
  TStatoLink(const TStatoLink&) = delete;
  TStatoLink& operator=(const TStatoLink&) = delete;

 private:
  // The seven counters of one link record that an analysis changes.
  struct Rec {
    Rec() = default;
    explicit Rec(const T_RecCondizioni_Common& r)
        : AppErroriLivello(r.AppErroriLivello),
          ErroriLivello(r.ErroriLivello),
          ColonneFiltrateLiv(r.ColonneFiltrateLiv),
          ColonneFiltrateT(r.ColonneFiltrateT),
          AppErrTotCorrenti(r.AppErrTotCorrenti),
          ErrTotCorrenti(r.ErrTotCorrenti),
          ColonneEsaminate(r.ColonneEsaminate) {}
    std::array<std::int32_t, 256> AppErroriLivello{};
    std::array<std::int32_t, 256> ErroriLivello{};
    T_FrequenzeRitardi ColonneFiltrateLiv;
    T_FrequenzeRitardi ColonneFiltrateT;
    std::int32_t AppErrTotCorrenti = 0;
    std::int32_t ErrTotCorrenti = 0;
    std::int32_t ColonneEsaminate = 0;
  };
  T_Link_Common* link_;
  std::string utilizzati_;
  // One row of flags per link record, the same shape as the link's LivelliUtilizzati that is saved
  // into it.
  std::array<std::array<bool, 256>, 26> livelli_{};
  T_FrequenzeRitardi filtrateLinks_;
  std::int32_t totLinks_ = 0;
  std::int32_t appTotLinks_ = 0;
  std::array<Rec, 26> rec_{};
};

// The super links' refused columns of the last development, put back when a
// column scan ends: the scan resets them with the links.
class TStatoSuperLink {
 public:
  // Saves the refused columns of each super link, in list order.
  explicit TStatoSuperLink(T_GestoreSuperlink_Common* sl) : sl_(sl) {
    if (sl_ == nullptr) return;
    for (const auto& s : sl_->ListaSuperLink) filtrate_.push_back(s->ColonneFiltrate);
  }
  ~TStatoSuperLink() {
    if (sl_ == nullptr) return;
    // Restores pairwise up to the shorter of the current list and the snapshot; super links added
    // since the snapshot are left as they are.
    for (std::size_t i = 0; i < sl_->ListaSuperLink.size() && i < filtrate_.size(); ++i) {
      sl_->ListaSuperLink[i]->ColonneFiltrate = filtrate_[i];
    }
  }
  TStatoSuperLink(const TStatoSuperLink&) = delete;
  TStatoSuperLink& operator=(const TStatoSuperLink&) = delete;

 private:
  T_GestoreSuperlink_Common* sl_;
  std::vector<T_FrequenzeRitardi> filtrate_;
};

// Puts back the manager's modes when an analysis ends, however it ends.
struct TModiGestore {
  // The reference must stay the first member: the defaults below read g, and members are
  // initialised in declaration order. Built as TModiGestore{g}, it records the four modes at
  // construction.
  T_GestoreCondizionamenti& g;
  bool debug = g.Debug;
  bool archivio = g.IsArchivio;
  int spiazzamento = g.SpiazzamentoArchivio;
  std::int32_t tra = g.CountAnalisiArchivioTRA;
  // Runs on every return path of the analysis, including early returns.
  ~TModiGestore() {
    g.Debug = debug;
    g.IsArchivio = archivio;
    g.SpiazzamentoArchivio = spiazzamento;
    g.CountAnalisiArchivioTRA = tra;
  }
};

bool ArchivioAnalizzabile(const T_GestoreCondizionamenti& g) {
  // An analysis needs an archive, a contest class and an archive that reports analysis as
  // possible; without any of them AnalisiDati and its callers show nothing.
  const T_ArchivioColonne* a = g.Ambiente().Archivio();
  return a != nullptr && g.Ambiente().ClasseDiConcorsi() != nullptr && a->AnalisiPossibile();
}

// The column length the system develops at (the guaranteed length with the
// automatic reduction).
int LunghezzaSviluppo(const T_Sistema& s) {
  return s.Elaborazione.UsaAutoriduzione ? s.Elaborazione.PartiteDaIndovinare
                                         : s.Elaborazione.LunghezzaColonna;
}

}  // namespace

std::string EtichettaLimite(double v, int decimali) {
  char testo[64];
  // The decimals are clamped to 0..12. Trailing zeros are then stripped only when a point is
  // present, so "100" written with no decimals stays "100" and does not become "1".
  std::snprintf(testo, sizeof testo, "%.*f", std::clamp(decimali, 0, 12), v);
  std::string s = testo;
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // A small negative value can round to minus zero: for example, -0.000001 with 5 decimals becomes
  // "-0.00000", then "-0", which is shown as "0".
  if (s == "-0") s = "0";
  return s;
}

int TGrDati::MinPoint() const {
  // A negative MinPoint in the set reads as 0, and so does a record with no integer set.
  return Punteggio ? std::max<int>(Punteggio->MinPoint, 0) : 0;
}

int TGrDati::NumPoint() const {
  // The labels minus the last one: for integer labels "0".."top" this is top, and for interval
  // labels it is the number of intervals (the "Altri" label is not counted). It is 0 when there
  // are no labels.
  return std::max(static_cast<int>(Etichette.size()) - 1, 0);
}

bool TGrDati::UsaConsecutivita() const {
  return Punteggio && Punteggio->UsaConsecutivita;
}

bool TGrDati::Accettato(int valore, bool pt) const {
  // With intervals, index i is accepted when it names a real interval. For example, with 3
  // intervals, indices 0..2 are accepted, while 3 ("Altri") and any negative index are not.
  if (PunteggioInt) {
    return valore >= 0 && valore < std::min<int>(PunteggioInt->NumeroDiIntervalli,
                                                 T_PunteggioInt_Common::kIntervalli);
  }
  if (!Punteggio) return false;
  bool tutto = false, ptUsato = false, csUsato = false;
  // CalcolaUsato reports which series the set actually judges. A series it does not judge accepts
  // every value; a judged series rejects only the values whose state is kRifiutato.
  Punteggio->CalcolaUsato(tutto, ptUsato, csUsato, true);
  const T_Dati& parte = pt ? Punteggio->Pt : Punteggio->Cs;
  if (!(pt ? ptUsato : csUsato)) return true;
  return parte.Stato(valore) != kRifiutato;
}

TGestoreGrDati::TGestoreGrDati(T_Sistema& sistema) : sistema_(sistema) {}
TGestoreGrDati::~TGestoreGrDati() = default;

bool TGestoreGrDati::HaStatistiche(std::uint8_t codice) {
  // The same codes Famiglia handles, plus kCodicePuntiTra, which PuntiTra handles.
  switch (codice) {
    case 1:
    case 2:
    case 3:
    case 4:
    case kCodiceQuadro:
    case 13:
    case 14:
    case kCodicePuntiTra:
    case 35:
    case 36:
    case 37:
    case 38:
    case 39:
    case kCodiceGemelliTra:
    case 41:
    case 42:
      return true;
    default:
      return false;
  }
}

bool TGestoreGrDati::AnalisiDati(const T_Cond_Common& cond, bool archivio, IProgresso* progresso,
                                 int parte) {
  // All outputs are cleared first, so a false return never leaves figures from an earlier
  // analysis.
  GrDati.clear();
  NumeroDiColonneEsaminate = 0;
  TipoIntervallo = 0;
  Sviluppocompletato = false;
  TipoArchivio = archivio;
  UsaArchivio = true;
  Errore.clear();
  TitoloStatistica.clear();
  TitoloAnalisi.clear();
  TitoloStampaRitardi.clear();
  TitoloStampaFrequenze.clear();
  FormAttivo = cond.Attivo;

  T_GestoreCondizionamenti& g = sistema_.Condizionamenti().Gestore;
  if (!HaStatistiche(cond.Codice) || !ArchivioAnalizzabile(g)) return false;
  // From here on, every return path puts back the manager's Debug, IsArchivio, archive offset and
  // TRA counter.
  TModiGestore modi{g};
  g.Debug = false;
  g.IsArchivio = false;

  // A private copy: the dialog's condition is never touched.
  std::unique_ptr<T_Cond_Common> copia = g.Codice2PtrAllocato(cond.Codice);
  // The copy is built from the code, filled from the dialog's condition, and has its used fields
  // recomputed before any run.
  if (!copia) return false;
  copia->Copia(cond);
  copia->Attivo = cond.Attivo;
  copia->ImpostaCampiUtilizzati();

  // The development length, floored at 0. It sets the integer axis and sizes the trackers when
  // there is no development.
  const int n = std::max(sistema_.Elaborazione.LunghezzaDiSviluppo(), 0);
  if (cond.Codice == kCodicePuntiTra)
    return PuntiTra(dynamic_cast<T_PuntiTra&>(*copia), archivio, progresso, parte < 1 ? 1 : parte,
                    n);

  TFamiglia f;
  if (!Famiglia(*copia, parte, f)) return false;
  TipoIntervallo = f.TipoIntervallo;
  TitoloStatistica = f.Statistica;
  TitoloAnalisi = f.Analisi;
  TitoloStampaRitardi = f.Ritardi;
  TitoloStampaFrequenze = f.Frequenze;

  // The archive.
  {
    // The snapshot restores the links as soon as the archive run ends, before the source trackers
    // are copied.
    TStatoLink statoLink(g.Link());
    copia->AnalizzaArchivio();
  }
  GrDati.resize(f.Fonti.size());
  for (std::size_t i = 0; i < f.Fonti.size(); ++i) {
    TGrDati& d = GrDati[i];
    const TFonte& s = f.Fonti[i];
    // The record name keeps at most 31 characters.
    d.Nome = s.Nome.substr(0, 31);
    // Tutti and Accettati are filled again by the system analysis and the scan below, so the
    // archive figures must be copied now, before those runs overwrite them.
    d.Archivio = *s.Tutti;
    if (s.Set != nullptr) {
      d.Punteggio =
          std::make_unique<T_Punteggio>(s.Set->MinPoint, s.Set->NumPoint, s.Set->Campo.Max,
                                        s.Set->Nome, s.Set->UsaConsecutivita, nullptr, nullptr);
      // The set is built empty and then copied; the Usato flags are copied explicitly after Copia.
      d.Punteggio->Copia(*s.Set);
      d.Punteggio->Pt.Usato = s.Set->Pt.Usato;
      d.Punteggio->Cs.Usato = s.Set->Cs.Usato;
      d.Punteggio->Usato = s.Set->Usato;
    }
    if (s.SetInt != nullptr) {
      d.PunteggioInt = std::make_unique<T_PunteggioInt_Common>(s.SetInt->Nome, nullptr, nullptr);
      d.PunteggioInt->Copia(*s.SetInt);
    }
  }

  if (!archivio) {
    // The developed columns.
    if (sistema_.SviluppoEffettuato) {
      // Runs the copy over the developed columns. Accettati then holds the columns the development
      // kept; with no development, an empty tracker of length n stands in its place.
      TStatoLink statoLink(g.Link());
      copia->AnalizzaSistema();
      for (std::size_t i = 0; i < f.Fonti.size(); ++i) GrDati[i].ColMemoria = *f.Fonti[i].Accettati;
    } else {
      for (std::size_t i = 0; i < f.Fonti.size(); ++i) GrDati[i].ColMemoria.Inizializza(n);
    }
    // Every column of the source, scored by the condition alone.
    if (!ScansioneColonne(*copia, progresso)) return false;
    for (std::size_t i = 0; i < f.Fonti.size(); ++i) {
      // After the scan, Tutti holds every scanned column and Accettati holds those the condition
      // alone accepts.
      GrDati[i].Integrale = *f.Fonti[i].Tutti;
      GrDati[i].CondSingolo = *f.Fonti[i].Accettati;
    }
  }

  // The score axis: integer scores from 0 to the development's top score (or
  // further when a tracker saw higher scores), intervals with "Altri".
  for (TGrDati& d : GrDati) {
    if (d.PunteggioInt) {
      d.Etichette = EtichetteIntervalli(*d.PunteggioInt, 8, "-");
    } else {
      // The axis reaches at least the development length. For example, with n 14 and a tracker
      // that saw 16, the labels run "0".."16" and NumPoint is 16.
      const int top = std::max(
          n, ValoreMassimoVisto({&d.Archivio, &d.Integrale, &d.ColMemoria, &d.CondSingolo}));
      d.Etichette.clear();
      for (int v = 0; v <= top; ++v) d.Etichette.push_back(std::to_string(v));
    }
  }
  // In archive mode the archive run is enough. Otherwise the result is true only when
  // ScansioneColonne went through every column.
  return archivio || Sviluppocompletato;
}

bool TGestoreGrDati::PuntiTra(T_PuntiTra& pt, bool archivio, IProgresso* progresso, int gruppo,
                              int n) {
  T_GestoreCondizionamenti& g = sistema_.Condizionamenti().Gestore;
  // Groups outside 1..kGruppiTra are clamped to the nearest one.
  gruppo = std::clamp(gruppo, 1, kGruppiTra);
  pt.Utilizzato = true;
  pt.ImpostaStatistica(gruppo);
  // The raw sums are tracked from 0 to the examination maximum, floored at 0.
  const int massimo = std::max(pt.Esame.Max, 0);

  TitoloStatistica = "Analisi Statistica dei Punti Tra del Gruppo " + std::to_string(gruppo);
  TitoloAnalisi = "Analisi dei Punti Tra del Gruppo " + std::to_string(gruppo);
  TitoloStampaRitardi =
      "Analisi Statistica del Ritardo nei Punti Tra del Gruppo " + std::to_string(gruppo);
  TitoloStampaFrequenze =
      "Analisi Statistica della Frequenza dei Punti Tra del Gruppo " + std::to_string(gruppo);

  GrDati.resize(1);
  TGrDati& d = GrDati[0];
  d.Nome = "Punti Tra";

  // The raw sums of the group over the archive.
  pt.AnalisiStatistica.Inizializza(massimo);
  {
    T_Link_Common* link = g.Link();
    TStatoLink statoLink(link);
    if (link != nullptr) {
      // Inside the snapshot: the links are readied for the archive run, and their counters are put
      // back once the block ends.
      link->ImpostaLinkUtilizzati();
      link->ResetColonneEsaminate();
      link->ImpostaUsato();
    }
    pt.AnalizzaArchivio();
  }
  d.Archivio = pt.AnalisiStatistica;

  if (archivio) {
    // The raw sums as integer scores 0..Max.
    TipoIntervallo = 0;
    // In archive mode the raw sums are shown as integer scores, with a set capped at
    // kMassimoValorePunteggio.
    d.Punteggio = std::make_unique<T_Punteggio>(0, std::min(massimo, kMassimoValorePunteggio), 0,
                                                "Punti Tra", false, nullptr, nullptr);
    const int top = std::max(massimo, ValoreMassimoVisto({&d.Archivio}));
    for (int v = 0; v <= top; ++v) d.Etichette.push_back(std::to_string(v));
    return true;
  }

  // The columns, judged by the group's edited intervals.
  const T_PunteggioInt_Common& set = pt.PuntiAmmessi(gruppo);
  pt.AnalisiStatisticaCond.Inizializza(massimo);
  if (sistema_.SviluppoEffettuato) {
    TStatoLink statoLink(g.Link());
    pt.AnalizzaSistema();
    d.ColMemoria = pt.AnalisiStatisticaCond;
  } else {
    d.ColMemoria.Inizializza(n);
  }
  if (!ScansioneColonne(pt, progresso)) return false;
  // The scan has filled AnalisiStatistica with every column and AnalisiStatisticaCond with the
  // columns this condition accepts.
  d.Integrale = pt.AnalisiStatistica;
  d.CondSingolo = pt.AnalisiStatisticaCond;

  // The archive's raw sums regrouped into the intervals: a sum counts in
  // every interval holding it, in "Altri" when none does.
  const int intervalli =
      std::clamp<int>(set.NumeroDiIntervalli, 0, T_PunteggioInt_Common::kIntervalli);
  T_FrequenzeRitardi raggruppato;
  raggruppato.Inizializza(intervalli);
  // The contest count is carried over, so the percentages of the regrouped figures stay relative
  // to the archive contests.
  raggruppato.ColonneEsaminate = d.Archivio.ColonneEsaminate;
  // Only the points series is regrouped. For example, with intervals [0,5] and [4,9], a sum of 4
  // seen 3 times adds 3 to both intervals, while a sum of 12 adds to "Altri", the slot just after
  // the last interval.
  for (int v = 0; v < static_cast<int>(d.Archivio.Pt.size()); ++v) {
    const std::uint32_t quanti = d.Archivio.Pt[static_cast<std::size_t>(v)].Frequenza;
    if (quanti == 0) continue;
    bool contenuto = false;
    for (int i = 0; i < intervalli; ++i) {
      const T_Intervallo& t = set.Dati[static_cast<std::size_t>(i)];
      if (t.Min <= v && v <= t.Max) {
        raggruppato.Pt[static_cast<std::size_t>(i)].Frequenza += quanti;
        contenuto = true;
      }
    }
    if (!contenuto) raggruppato.Pt[static_cast<std::size_t>(intervalli)].Frequenza += quanti;
  }
  d.Archivio = raggruppato;
  TipoIntervallo = 1;
  d.PunteggioInt = std::make_unique<T_PunteggioInt_Common>(set.Nome, nullptr, nullptr);
  d.PunteggioInt->Copia(set);
  d.Etichette = EtichetteIntervalli(set, 5, ",");
  // A failed scan has already returned false, so this reflects the completed scan.
  return Sviluppocompletato;
}

bool TGestoreGrDati::ScansioneColonne(T_Cond_Common& c, IProgresso* progresso) {
  T_GestoreCondizionamenti& g = sistema_.Condizionamenti().Gestore;
  T_Link_Common* link = g.Link();
  // Both snapshots live for the whole scan and restore the links and super links on every return,
  // including the error returns.
  TStatoLink statoLink(link);
  TStatoSuperLink statoSuperLink(g.SuperLink());
  c.ResetColonneEsaminate();
  if (link != nullptr) {
    link->ImpostaLinkUtilizzati();
    link->ResetColonneEsaminate();
    link->ImpostaUsato();
  }
  if (T_GestoreSuperlink_Common* sl = g.SuperLink()) {
    sl->ResetColonneEsaminate();
    sl->ImpostaUsato();
  }
  // Link counters are zeroed before each column only when some links are in use.
  const bool conLink = link != nullptr && !link->LinkUtilizzati.empty();

  std::int64_t esaminate = 0;
  std::int64_t totali = 0;
  std::atomic<bool> annulla{false};
  // Called for each column: it puts the column in the shared context that EsameSingolo reads, then
  // scores it. Every kPassoScansione columns it reports progress, pumps messages and records a
  // cancel. For example, with 1,000,000 columns the first report, after 4096 of them, shows about
  // 0.41%.
  auto esamina = [&](const T_Colonna& col) {
    g.Contesto().ColonnaLavoro = col;
    if (conLink) link->AzzeraContatoriLink(false);
    c.EsameSingolo();
    ++esaminate;
    if (esaminate % kPassoScansione == 0 && progresso != nullptr) {
      progresso->Riporta(
          0,
          totali > 0 ? 100.0 * static_cast<double>(esaminate) / static_cast<double>(totali) : 0.0);
      progresso->ElaboraMessaggi();
      if (progresso->Annullato()) annulla.store(true);
    }
  };

  if (progresso != nullptr) progresso->Inizia("Analisi delle combinazioni in corso...");
  bool finito = false;
  const T_Sorgente& sorgente = sistema_.Sorgente;
  if (sorgente.Provenienza == kProvenienzaPronostico) {
    const int lunghezza = LunghezzaSviluppo(sistema_);
    // The total is counted beforehand only for the progress percentage.
    totali = ContaColonne(sistema_.Pronostico, lunghezza);
    std::int64_t nulla = 0;
    finito =
        EnumeraColonne(sistema_.Pronostico, lunghezza, esamina, nulla, annulla, false, progresso);
    // A cancel raised inside the lambda marks the scan as incomplete even when the enumeration
    // returns true.
    finito = finito && !annulla.load();
  } else if (sorgente.Provenienza == kProvenienzaArchivio) {
    const T_ArchivioColonne* a = sistema_.Proprietario().ArchivioConcorsi();
    const T_RicercaConcorso* finestra = sistema_.Proprietario().FinestraConcorsi();
    if (a == nullptr || finestra == nullptr) {
      // Without an archive or a contest window there is nothing to scan: the error is set,
      // progress is closed, and the column count is left unchanged.
      Errore = kErroreScansione;
      if (progresso != nullptr) progresso->Termina();
      return false;
    }
    // The percentage is based on every contest, including those the window rejects.
    totali = a->NumeroDiConcorsi();
    finito = true;
    for (int i = 0; i < a->NumeroDiConcorsi() && finito; ++i) {
      if (finestra->ConcorsoAccettato(a->Concorso(i))) esamina(a->Concorso(i).Colonna);
      // The cancel state is checked after each contest, not only at the progress steps.
      finito = !annulla.load() && !(progresso != nullptr && progresso->Annullato());
    }
  } else {
    TFileBinario file;
    if (!file.Apri(sorgente.FileSorgente, TFileBinario::Modo::Lettura)) {
      Errore = kErroreScansione;
      if (progresso != nullptr) progresso->Termina();
      return false;
    }
    // The total is estimated from the file size in whole records, for the progress percentage
    // only.
    totali = file.Dimensione() / static_cast<std::int64_t>(sizeof(T_Colonna));
    finito = true;
    while (true) {
      T_Colonna col{};
      if (!file.Leggi(col)) {
        // A read error, or a last record cut short: the figures would be
        // wrong, so nothing is shown.
        if (file.ErroreLettura() || file.UltimaLettura() != 0) {
          Errore = kErroreScansione;
          finito = false;
        }
        break;
      }
      esamina(col);
      if (annulla.load() ||
          (progresso != nullptr && esaminate % 51 == 0 && progresso->Annullato())) {
        finito = false;
        break;
      }
    }
  }
  // Reached by every source path except the two early error returns: the count is stored even when
  // the scan was cancelled.
  NumeroDiColonneEsaminate = esaminate;
  Sviluppocompletato = finito;
  if (progresso != nullptr) {
    if (finito) progresso->Riporta(0, 100.0);
    progresso->Termina();
  }
  return finito;
}

TConvenienza TGestoreGrDati::Convenienza(int indice) const {
  TConvenienza c;
  // An index out of range gives a default-built TConvenienza.
  if (indice < 0 || indice >= NumGrDati()) return c;
  const TGrDati& d = GrDati[static_cast<std::size_t>(indice)];
  // Historic: the contests whose score the condition accepts, on the points
  // series, or on the runs when the set judges the runs alone.
  if (d.Archivio.ColonneEsaminate > 0) {
    bool tutto = false, ptUsato = false, csUsato = false;
    if (d.Punteggio) d.Punteggio->CalcolaUsato(tutto, ptUsato, csUsato, true);
    // The points series is used unless the set judges only the runs.
    const bool pt = !(csUsato && !ptUsato);
    const std::vector<TElemRFRM>& serie = pt ? d.Archivio.Pt : d.Archivio.Cs;
    std::int64_t accettati = 0;
    for (int v = 0; v < static_cast<int>(serie.size()); ++v) {
      if (d.Accettato(v, pt)) accettati += serie[static_cast<std::size_t>(v)].Frequenza;
    }
    // The percentage of archive contests whose score is accepted. For example, 150 accepted out of
    // 200 gives 75.
    c.Storico = 100.0 * static_cast<double>(accettati) / d.Archivio.ColonneEsaminate;
  }
  // Filtered: the examined columns the condition rejects, when it is active.
  if (FormAttivo && !TipoArchivio && NumeroDiColonneEsaminate > 0) {
    std::int64_t rifiutate = 0;
    if (d.PunteggioInt) {
      const int altri = std::clamp<int>(d.PunteggioInt->NumeroDiIntervalli, 0,
                                        T_PunteggioInt_Common::kIntervalli);
      // For interval records, the rejected columns are those counted in "Altri", the slot after
      // the last interval.
      rifiutate = d.Integrale.Frequenza(altri);
    } else {
      // For score sets, every examined column minus the accepted ones, floored at 0 below. For
      // example, 1000 examined and 600 accepted gives 400, that is 40 if the scan examined 1000
      // columns.
      rifiutate =
          static_cast<std::int64_t>(d.Integrale.ColonneEsaminate) - d.CondSingolo.ColonneEsaminate;
    }
    c.Filtrato = 100.0 * static_cast<double>(std::max<std::int64_t>(rifiutate, 0)) /
                 static_cast<double>(NumeroDiColonneEsaminate);
  }
  const double resto = 100.0 - c.Storico;
  // The factor compares the filtered share with the share history says fails. For example, Storico
  // 75 and Filtrato 40 give 40/25 = 1.6. It is skipped when the remainder is below 0.005 in
  // magnitude, which also avoids a division by zero.
  if (std::fabs(resto) >= 0.005) c.Fattore = c.Filtrato / resto;
  return c;
}

double TEsameSistema::FrequenzaStorica() const {
  return ConcorsiEsaminati > 0 ? 100.0 * Successi / ConcorsiEsaminati : 0.0;
}

TEsameSistema EsaminaArchivio(T_Sistema& sistema, IProgresso* progresso) {
  TEsameSistema e;
  // Presenze tracks a single outcome per examined contest: 1 for a success and 0 for a failure.
  e.Presenze.Inizializza(1);
  T_GestoreCondizionamenti& g = sistema.Condizionamenti().Gestore;
  const T_ArchivioColonne* archivio = g.Ambiente().Archivio();
  const T_RicercaConcorso* classe = g.Ambiente().ClasseDiConcorsi();
  if (progresso != nullptr) {
    progresso->Inizia("Analisi Dell'Archivio in Corso..");
    progresso->Riporta(0, 0);
  }
  if (archivio == nullptr || classe == nullptr) {
    // Without an archive or a contest class the result is complete but empty.
    e.Completato = true;
    if (progresso != nullptr) progresso->Termina();
    return e;
  }
  {
    TModiGestore modi{g};
    g.Debug = false;
    g.IsArchivio = true;
    g.Prepara();
    const int n = archivio->NumeroDiConcorsi();
    e.ConcorsiArchivio = n;
    e.Completato = true;
    // SpiazzamentoArchivio tells the manager where contest k sits, counted from the archive's end.
    // Success positions are 1-based among the examined contests only.
    for (int k = 0; k < n; ++k) {
      if (classe->ConcorsoAccettato(archivio->Concorso(k))) {
        ++e.ConcorsiEsaminati;
        // The repetitions compare contest k with the contests before it.
        g.SpiazzamentoArchivio = n - k;
        const bool successo = g.VerificaCondizioni(archivio->ColonnaMascherata(k));
        e.Presenze.AggiungePunteggio(successo ? 1 : 0, 0, true);
        if (successo) {
          ++e.Successi;
          e.PosizioniSuccessi.push_back(e.ConcorsiEsaminati);
        }
      }
      if (progresso != nullptr) {
        progresso->Riporta(0, 100.0 * (k + 1) / n);
        progresso->ElaboraMessaggi();
        if (progresso->Annullato()) {
          e.Completato = false;
          break;
        }
      }
    }
  }
  // The manager leaves archive mode prepared for the program's columns.
  g.Prepara();

  const int i = e.ConcorsiEsaminati;
  // With no success, the absence is every examined contest and the last success is 0.
  e.SettimaneAssenza = e.Successi > 0 ? e.Presenze.RitardoAttuale(1) : i;
  e.UltimoSuccesso = e.Successi > 0 ? i - e.Presenze.RitardoAttuale(1) : 0;
  // For example, with 100 examined contests, successes at 10, 30, 52 and 80, and a current delay
  // of 20 for outcome 1: UltimoSuccesso is 80, CicloMedio is 20, and RitardoAttualeCiclo is 0.
  e.CicloMedio = e.Successi > 0 ? static_cast<double>(e.UltimoSuccesso) / e.Successi : 0.0;
  const int ciclo = static_cast<int>(e.CicloMedio);
  e.RitardoAttualeCiclo = std::max(e.SettimaneAssenza - ciclo, 0);
  int precedente = 0;
  int quanti = 0;
  long long somma = 0;
  // Each gap between successes (the first one measured from 0) minus the whole mean cycle; only
  // positive excesses count. With the example above, the gaps give -10, 0, 2 and 8, so the minimum
  // is 2, the maximum 8 and the mean 5.
  for (int pos : e.PosizioniSuccessi) {
    const int scarto = pos - precedente - ciclo;
    precedente = pos;
    if (scarto <= 0) continue;
    if (quanti == 0 || scarto < e.RitardoMinimoCiclo) e.RitardoMinimoCiclo = scarto;
    if (scarto > e.RitardoMassimoCiclo) e.RitardoMassimoCiclo = scarto;
    somma += scarto;
    ++quanti;
  }
  e.RitardoMedioCiclo = quanti > 0 ? static_cast<double>(somma) / quanti : 0.0;
  if (progresso != nullptr) {
    if (e.Completato) progresso->Riporta(0, 100.0);
    progresso->Termina();
  }
  return e;
}

TFiltroSistema FiltroSistema(const T_Sistema& sistema, const TEsameSistema& esame) {
  TFiltroSistema f;
  // A system loaded from a file saved without its columns counts as
  // developed but holds nothing to compare: no figures, as the status line
  // shows no final columns for it. A development of this session examined
  // ColonneTotali columns, even when it kept none.
  f.Sviluppato = sistema.SviluppoEffettuato &&
                 (sistema.ColonneTotali > 0 || sistema.ListaColonne.NumeroDiColonne > 0);
  if (!f.Sviluppato) return f;
  if (sistema.Sorgente.Provenienza == kProvenienzaPronostico) {
    // The total depends on the source: the forecast's enumerable columns, the development's own
    // count for the archive, or the file's whole records. If the file size cannot be read, the
    // development's count is used.
    f.Totali = ContaColonne(sistema.Pronostico, LunghezzaSviluppo(sistema));
  } else if (sistema.Sorgente.Provenienza == kProvenienzaArchivio) {
    f.Totali = sistema.ColonneTotali;
  } else {
    std::error_code ec;
    const auto dimensione = std::filesystem::file_size(sistema.Sorgente.FileSorgente, ec);
    f.Totali =
        ec ? sistema.ColonneTotali : static_cast<std::int64_t>(dimensione / sizeof(T_Colonna));
  }
  // A development counts what the conditions kept before any reduction; a
  // loaded system knows only the columns it holds.
  f.Accettate =
      std::max<std::int64_t>(sistema.ColonneCondizionato, sistema.ListaColonne.NumeroDiColonne);
  // The share of total columns the system leaves out. For example, 1000 total and 250 accepted
  // give 75.
  f.Filtrate = f.Totali > 0 ? 100.0 * static_cast<double>(f.Totali - f.Accettate) /
                                  static_cast<double>(f.Totali)
                            : 0.0;
  const double resto = 100.0 - esame.FrequenzaStorica();
  // The factor is skipped when the remainder rounds to 0 at two decimals. For example, a historic
  // frequency of 40 leaves 60, so 75/60 gives 1.25.
  if (std::round(resto * 100.0) != 0.0) f.Fattore = f.Filtrate / resto;
  return f;
}

std::vector<TCondizioneAnalizzabile> CondizioniAnalizzabili(const T_Sistema& sistema) {
  std::vector<TCondizioneAnalizzabile> v;
  const T_GestoreCondizionamenti& g = sistema.Condizionamenti().Gestore;
  // Utilizzato is read as the last preparation left it.
  auto attiva = [](const T_Cond_Common& c) {
    // Active and with something to judge: what the preparation found.
    return c.Attivo && c.Utilizzato;
  };
  // The entries point at conditions owned by the manager's list, so they remain valid only while
  // those conditions do.
  auto aggiungi = [&](const T_Cond_Common& c, int parte, std::string descrizione) {
    v.push_back(TCondizioneAnalizzabile{&c, parte, std::move(descrizione), attiva(c)});
  };
  // Codes run from 1 to kNumeroCondizioni inclusive, and each indexes the list directly.
  for (int codice = 1; codice <= kNumeroCondizioni; ++codice) {
    const T_Cond_Common* c = g.ListaCondizioni[static_cast<std::size_t>(codice)].get();
    if (c == nullptr) continue;
    if (codice == kCodicePuntiTra) {
      const auto& pt = dynamic_cast<const T_PuntiTra&>(*c);
      for (int gruppo = 1; gruppo <= kGruppiTra; ++gruppo) {
        // Each group of Punti Tra with at least one interval gives its own entry, with parte set
        // to the group number.
        if (pt.PuntiAmmessi(gruppo).NumeroDiIntervalli == 0) continue;
        aggiungi(*c, gruppo, c->Nome + ": Gruppo " + std::to_string(gruppo));
      }
      continue;
    }
    if (codice == 14) {
      for (int k = 0; k < 3; ++k) aggiungi(*c, k, c->Nome + ": Segno " + TestoSegno(k));
      continue;
    }
    if (codice == 13) {
      // The part numbers match Famiglia: 0 selects the sum of the delays and 1 the sum of the IC.
      aggiungi(*c, 0, c->Nome + ": Somma Ritardi");
      aggiungi(*c, 1, c->Nome + ": Somma IC");
      continue;
    }
    if (TGestoreGrDati::HaStatistiche(c->Codice)) {
      // Plain conditions use parte -1, which Famiglia reads as its default part.
      aggiungi(*c, -1, c->Nome);
      continue;
    }
    // A group: its elements, numbered as the group's dialog shows them.
    if (const auto* gruppo = dynamic_cast<const T_CondizionatoreMultiplo*>(c)) {
      // The counter also advances on null elements, so each element's number matches its position
      // in the group. Elements get parte -1, so a code 14 element shows sign "1", a code 13
      // element the sum of the delays, and Punti Tra group 1.
      int i = 0;
      for (const auto& e : gruppo->Lista.Elementi()) {
        ++i;
        if (e && TGestoreGrDati::HaStatistiche(e->Codice)) {
          aggiungi(*e, -1, c->Nome + ": " + e->Nome + " " + std::to_string(i));
        }
      }
    }
  }
  return v;
}

}  // namespace calvendo
