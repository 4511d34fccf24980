/*
 * Builds the dialogs of the sign-pattern conditions and of the delay and IC sums on top of
 * TDialogoCondizione. TDialogoPunteggi puts one TGraphpt picker per score set, either on a single
 * page or on tabs. It loads every set in CaricaControlli and writes back only the touched pickers
 * in AcquisisceControlli. TDialogoRitardiIC holds two TGestoreGrid interval editors.
 * CaricaControlli first computes the admissible bounds from the forecast, and Leggi then checks
 * each editor against them for Valida, AcquisisceControlli and the analysis copy. CreaDialogoSegni
 * maps condition codes 1–4, 13 and 14 to these dialogs.
 */
#include "ui/DialoghiSegni.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <vector>

#include "conditions/CondizioniArchivio.h"
#include "conditions/CondizioniSegni.h"
#include "document/Contesto.h"
#include "ui/GestoreGrid.h"
#include "ui/GraphPt.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

// Shown when an analysis is asked on an interval editor holding no interval;
// CondizioneDaAnalizzare then gives null.
const QString kNessunIntervallo = QStringLiteral("Non è stato impostato alcun intervallo.");

// The page of pickers: one under the other.
QWidget* NuovaPagina(QWidget* parent) {
  auto* w = new QWidget(parent);
  // The layout must stay a QVBoxLayout: the constructors cast pagina->layout() back to that type.
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(4, 4, 4, 4);
  return w;
}

// A number as the interval editors show it: integers without a fraction,
// others without trailing zeros.
QString Numero(double v) {
  // 'g' with 12 significant digits: 5.0 prints as "5", 2.50 as "2.5" and the default bound 100000
  // as "100000".
  return QString::number(v, 'g', 12);
}

}  // namespace

// ---------------------------------------------------------------------------
// TDialogoPunteggi

TDialogoPunteggi::TDialogoPunteggi(TContestoProgramma& contesto, T_CondizioneMisure& condizione,
                                   const QString& titolo, int aiuto, std::vector<TPagina> pagine,
                                   QWidget* parent)
    : TDialogoCondizione(contesto, condizione, titolo, aiuto, parent) {
  // Tabs only for more than one page; a single page puts its pickers straight into Area(), and
  // that page's Titolo is never shown.
  const bool conSchede = pagine.size() > 1;
  if (conSchede) {
    pagine_ = new QTabWidget(this);
    Area()->addWidget(pagine_);
  }
  for (const TPagina& p : pagine) {
    // On a single page pagina stays null: the picker is parented to the dialog and laid out in
    // Area().
    QWidget* pagina = conSchede ? NuovaPagina(pagine_) : nullptr;
    QVBoxLayout* l = conSchede ? static_cast<QVBoxLayout*>(pagina->layout()) : Area();
    for (const TVoce& v : p.Voci) {
      const T_Punteggio& set = condizione.Set(v.Set);
      TGraphpt* g = NuovoPicker(v.Titolo, pagina != nullptr ? pagina : this);
      // Object names such as "Picker4" identify each picker by its set index.
      g->setObjectName(QStringLiteral("Picker%1").arg(v.Set));
      g->SetTipoPunti(true);
      g->SetTipoCons(set.UsaConsecutivita);
      g->SetTipoCampo(set.UsaConsecutivita);
      g->SetLinkTra(true);
      g->SetRecVisibili(true);
      // The values a set can hold: none beyond its NumPoint.
      const int n = std::min(ValoriColonna(), static_cast<int>(set.NumPoint));
      // Points run from 0 to n, hence n+1 slots: with 14 values per column and NumPoint 13, n is
      // 13 and the picker has 14 points.
      g->SetPtTotali(n + 1);
      g->SetPtVisibili(n + 1);
      l->addWidget(g);
      // pickers_ keeps the set-to-picker pairs in layout order; Picker, loading, storing and
      // zeroing all walk it.
      pickers_.push_back({v.Set, g});
    }
    if (conSchede) {
      // The stretch keeps the pickers packed at the top of each tab.
      static_cast<QVBoxLayout*>(pagina->layout())->addStretch(1);
      pagine_->addTab(pagina, p.Titolo);
    }
  }
  // Only code 14 takes the analysis part from the tab shown: its pages are built in sign order, so
  // tab 0, 1 or 2 is the part.
  parteDaPagina_ = condizione.Codice == 14;
  // The keyboard starts on the first picker (Ctrl+Tab then changes page).
  if (!pickers_.empty()) pickers_.front().picker->setFocus();
}

// The constructor accepts only a T_CondizioneMisure, so this downcast matches the condition passed
// in.
T_CondizioneMisure& TDialogoPunteggi::Misure() const {
  return static_cast<T_CondizioneMisure&>(Condizione());
}

// Linear search over pickers_; null when the set has no picker in this dialog.
TGraphpt* TDialogoPunteggi::Picker(int set) const {
  for (const TPicker& p : pickers_) {
    if (p.set == set) return p.picker;
  }
  return nullptr;
}

void TDialogoPunteggi::CaricaControlli() {
  for (const TPicker& p : pickers_) {
    const T_Punteggio& set = Misure().Set(p.set);
    // The range spans the column's matches and never cuts the one stored.
    p.picker->SetNumEvents(std::max(ValoriColonna(), static_cast<int>(set.Campo.Max)));
    p.picker->CaricaSet(set);
    // Loading is not an edit: the flag is cleared after CaricaSet so that only later user changes
    // count for ControlliCambiati and AcquisisceControlli.
    p.picker->SetModificato(false);
  }
}

void TDialogoPunteggi::AcquisisceControlli(T_Cond_Common& cond) {
  auto& m = static_cast<T_CondizioneMisure&>(cond);
  // Only what the user touched: the other sets keep what they hold.
  for (const TPicker& p : pickers_) {
    if (p.picker->Modificato()) p.picker->SalvaSet(m.Set(p.set));
  }
}

bool TDialogoPunteggi::ControlliCambiati() const {
  // True as soon as any picker is touched; the base class adds the Stato switch to this in
  // Cambiato.
  return std::any_of(pickers_.begin(), pickers_.end(),
                     [](const TPicker& p) { return p.picker->Modificato(); });
}

void TDialogoPunteggi::AzzeraControlli() {
  // The base class runs this with change notifications off and previews once afterwards.
  for (const TPicker& p : pickers_) p.picker->Azzera();
}

std::unique_ptr<T_Cond_Common> TDialogoPunteggi::CondizioneDaAnalizzare(int& parte) {
  // The base builds a validated copy filled with the edited values and sets parte to -1; for code
  // 14 the part is replaced by the current tab.
  auto c = TDialogoCondizione::CondizioneDaAnalizzare(parte);
  if (parteDaPagina_ && pagine_ != nullptr) parte = pagine_->currentIndex();
  return c;
}

// ---------------------------------------------------------------------------
// TDialogoRitardiIC

TDialogoRitardiIC::TDialogoRitardiIC(TContestoProgramma& contesto, T_Ritardi_IC& condizione,
                                     QWidget* parent)
    : TDialogoCondizione(contesto, condizione, QStringLiteral("Somme Ritardi e IC dei segni"), 140,
                         parent) {
  pagine_ = new QTabWidget(this);
  // Builds one tab: a selectable label with the admissible range above the interval grid, which
  // takes the extra height. Grid edits feed Modificato, the preview path.
  auto pagina = [this](const QString& titolo, TGestoreGrid*& grid, QLabel*& limiti) {
    QWidget* w = NuovaPagina(pagine_);
    grid = new TGestoreGrid(w);
    limiti = new QLabel(w);
    limiti->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* l = static_cast<QVBoxLayout*>(w->layout());
    l->addWidget(limiti);
    l->addWidget(grid, 1);
    pagine_->addTab(w, titolo);
    connect(grid, &TGestoreGrid::modificato, this, &TDialogoRitardiIC::Modificato);
  };
  // Tab 0 is the delay editor and tab 1 the IC editor; Leggi, Valida and CondizioneDaAnalizzare
  // all rely on these indices.
  pagina(QStringLiteral("Somma Ritardi"), ritardi_, limitiRitardi_);
  pagina(QStringLiteral("Somma IC"), ic_, limitiIC_);
  ritardi_->setObjectName(QStringLiteral("GridRitardi"));
  ic_->setObjectName(QStringLiteral("GridIC"));
  ritardi_->SetLink(true);
  ic_->SetLink(true);
  // Room for several intervals side by side: the grid scrolls for the rest.
  pagine_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 100);
  Area()->addWidget(pagine_);
  // The keyboard starts on the first accepted interval.
  ritardi_->Griglia()->setCurrentCell(0, 0);
  ritardi_->Griglia()->setFocus();
}

T_Ritardi_IC& TDialogoRitardiIC::RitardiIC() const {
  return static_cast<T_Ritardi_IC&>(Condizione());
}

void TDialogoRitardiIC::CalcolaLimiti() {
  // Reset to the defaults -1 and 100000 first, so every early return below leaves the wide bounds.
  limiti_ = {};
  if (!Contesto().Sistema) return;
  const T_Sistema& s = Sistema();
  // Bounds are computed only when the source is the forecast; any other source keeps the defaults.
  if (s.Sorgente.Provenienza != kProvenienzaPronostico) return;
  // The current delays and indexes of the statistics window, on a scratch
  // condition: the live one is left as it is.
  auto scratch = RitardiIC().LocCondizionamenti().Codice2PtrAllocato(13);
  auto* r = dynamic_cast<T_Ritardi_IC*>(scratch.get());
  // If the factory gives no T_Ritardi_IC for code 13, the defaults stay.
  if (r == nullptr) return;
  // Fills the scratch copy's per-position frequency and delay tables, which the loop below reads.
  r->RicostruisciFreqRit();
  // Per sign position of the forecast, the lowest and highest delay and IC
  // of its signs. A column holds ValoriColonna() of the forecast's matches:
  // the exact-score matches add nothing to the sums, so the smallest sum
  // takes them first and then the cheapest sign positions, the largest sum
  // the dearest sign positions.
  std::vector<double> minR, maxR, minIC, maxIC;
  // Forecast positions 1 to 20; a position with no sign (Segni 0) is skipped and does not add to
  // the count of positions.
  for (std::size_t i = 1; i <= 20; ++i) {
    const int segni = s.Pronostico.Segni[i];
    if (segni == 0) continue;
    const T_FrequenzeRitardi& t = r->FreqRitSegni[i];
    double loR = std::numeric_limits<double>::max(), hiR = std::numeric_limits<double>::lowest();
    double loIC = loR, hiIC = hiR;
    // Each bit among 1, 2 and 4 that is set in segni widens that position's low and high delay and
    // IC.
    for (int b : {1, 2, 4}) {
      if ((segni & b) == 0) continue;
      loR = std::min(loR, static_cast<double>(t.RitardoAttuale(b)));
      hiR = std::max(hiR, static_cast<double>(t.RitardoAttuale(b)));
      loIC = std::min(loIC, t.IC(b));
      hiIC = std::max(hiIC, t.IC(b));
    }
    minR.push_back(loR);
    maxR.push_back(hiR);
    minIC.push_back(loIC);
    maxIC.push_back(hiIC);
  }
  int risultati = 0;
  // Counts the exact-score entries 1 to 10 that are set; they reduce how many sign positions the
  // smallest sum has to take.
  for (std::size_t k = 1; k <= 10; ++k) risultati += s.Pronostico.Risultati[k] != 0;
  const int posizioni = static_cast<int>(minR.size());
  // Example: 14 values per column, 3 results and 16 positions make the minimum sum the 11 lowest
  // values and the maximum the 14 highest. Clamping to 0..posizioni keeps begin()+n within the
  // vector.
  const int perMinimo = std::clamp(ValoriColonna() - risultati, 0, posizioni);
  const int perMassimo = std::clamp(ValoriColonna(), 0, posizioni);
  // Sorts v in place (ascending for minima, descending for maxima) and adds its first n entries.
  auto somma = [](std::vector<double>& v, int n, bool minimi) {
    if (minimi) {
      std::sort(v.begin(), v.end());
    } else {
      std::sort(v.begin(), v.end(), std::greater<>());
    }
    return std::accumulate(v.begin(), v.begin() + n, 0.0);
  };
  // Field order is MinRitardi, MaxRitardi, MinIC, MaxIC.
  limiti_ = {somma(minR, perMinimo, true), somma(maxR, perMassimo, false),
             somma(minIC, perMinimo, true), somma(maxIC, perMassimo, false)};
}

void TDialogoRitardiIC::CaricaControlli() {
  // Bounds are recomputed at each load, so they follow the current statistics and column length.
  CalcolaLimiti();
  const QString testo = QStringLiteral("Valori ammissibili: da %1 a %2");
  // With bounds 12 and 87.5 the label reads "Valori ammissibili: da 12 a 87.5".
  limitiRitardi_->setText(testo.arg(Numero(limiti_.MinRitardi), Numero(limiti_.MaxRitardi)));
  limitiIC_->setText(testo.arg(Numero(limiti_.MinIC), Numero(limiti_.MaxIC)));
  ritardi_->SetPunteggio(RitardiIC().SommaRitardi);
  ic_->SetPunteggio(RitardiIC().SommaIC);
  // The flags are cleared after loading, so filling the grids is not counted as a change.
  ritardi_->SetModificato(false);
  ic_->SetModificato(false);
}

bool TDialogoRitardiIC::Leggi(int pagina, T_PunteggioInt_Common& set, bool mostra) {
  // Any pagina other than 0 reads the IC editor; each editor is checked against its own max and
  // min bounds.
  TGestoreGrid* g = pagina == 0 ? ritardi_ : ic_;
  // With mostra the tab is switched first, so any message refers to the editor on screen.
  if (mostra) pagine_->setCurrentIndex(pagina);
  const bool ok =
      pagina == 0
          ? g->GetPunteggio(set, true, limiti_.MaxRitardi, limiti_.MinRitardi, nullptr, mostra)
          : g->GetPunteggio(set, false, limiti_.MaxIC, limiti_.MinIC, nullptr, mostra);
  return ok;
}

void TDialogoRitardiIC::AcquisisceControlli(T_Cond_Common& cond) {
  auto& r = static_cast<T_Ritardi_IC&>(cond);
  // Silently: an editor whose entries do not validate stores nothing ("OK"
  // has validated them with its messages first).
  if (ritardi_->Modificato()) Leggi(0, r.SommaRitardi, false);
  if (ic_->Modificato()) Leggi(1, r.SommaIC, false);
}

bool TDialogoRitardiIC::ControlliCambiati() const {
  return ritardi_->Modificato() || ic_->Modificato();
}

void TDialogoRitardiIC::AzzeraControlli() {
  ritardi_->AzzeraTutto();
  ic_->AzzeraTutto();
  // After clearing, both editors count as changed, so "OK" stores the empty sets even if nothing
  // else is touched.
  ritardi_->SetModificato(true);
  ic_->SetModificato(true);
}

bool TDialogoRitardiIC::Valida() {
  // A scratch set: Valida only checks the editors, while storing happens later in
  // AcquisisceControlli.
  T_PunteggioInt_Common prova(RitardiIC().SommaRitardi);
  const int mostrata = pagine_->currentIndex();
  // The page shown first, so that an error on it is shown where the user is.
  for (int p : {mostrata, 1 - mostrata}) {
    TGestoreGrid* g = p == 0 ? ritardi_ : ic_;
    // Unchanged editors are not checked; the first one that fails stops validation and stays on
    // screen.
    if (g->Modificato() && !Leggi(p, prova, true)) return false;
  }
  // On success the user's tab is restored, because Leggi with mostra may have switched it.
  pagine_->setCurrentIndex(mostrata);
  return true;
}

std::unique_ptr<T_Cond_Common> TDialogoRitardiIC::CondizioneDaAnalizzare(int& parte) {
  // The part is the tab shown (0 delays, 1 IC), unlike the base class's -1.
  parte = pagine_->currentIndex();
  auto copia = RitardiIC().LocCondizionamenti().Codice2PtrAllocato(13);
  auto* r = dynamic_cast<T_Ritardi_IC*>(copia.get());
  if (r == nullptr) return nullptr;
  // The copy starts as the live condition, so the sum not being edited keeps its stored intervals.
  r->Copia(RitardiIC());
  T_PunteggioInt_Common& set = parte == 0 ? r->SommaRitardi : r->SommaIC;
  // Only the shown editor is read, with messages; an error, or an editor with no interval, cancels
  // the analysis.
  if (!Leggi(parte, set, true)) return nullptr;
  if (set.NumeroDiIntervalli == 0) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione, kNessunIntervallo);
    return nullptr;
  }
  // The changed editors are then stored silently into the copy as well.
  AcquisisceControlli(*r);
  // The copy is active or not as the Stato switch says, not as the live condition says.
  r->Attivo = Stato()->Attivato();
  return copia;
}

// ---------------------------------------------------------------------------

std::unique_ptr<TDialogoCondizione> CreaDialogoSegni(QWidget* parent, TContestoProgramma& contesto,
                                                     T_Cond_Common& condizione) {
  using P = TDialogoPunteggi::TPagina;
  // A condition of a matching code whose class is not T_CondizioneMisure gets no dialog.
  auto misure = [&](const QString& titolo, int aiuto,
                    std::vector<P> pagine) -> std::unique_ptr<TDialogoCondizione> {
    auto* m = dynamic_cast<T_CondizioneMisure*>(&condizione);
    if (m == nullptr) return nullptr;
    return std::make_unique<TDialogoPunteggi>(contesto, *m, titolo, aiuto, std::move(pagine),
                                              parent);
  };
  switch (condizione.Codice) {
    case 1:
      return misure(QStringLiteral("Numero di Segni"), 48,
                    {P{{},
                       {{0, QStringLiteral("Segni 1")},
                        {1, QStringLiteral("Segni X")},
                        {2, QStringLiteral("Segni 2")}}}});
    // Three tabs, one per sign, each with sets 3k, 3k+1 and 3k+2: the second tab (k = 1) holds
    // sets 3, 4 and 5.
    case 14: {
      std::vector<P> pagine;
      const char* segni[] = {"1", "X", "2"};
      for (int k = 0; k < 3; ++k) {
        pagine.push_back(P{QStringLiteral("Segno %1").arg(QLatin1String(segni[k])),
                           {{3 * k, QStringLiteral("Minima")},
                            {3 * k + 1, QStringLiteral("Massima")},
                            {3 * k + 2, QStringLiteral("Totale")}}});
      }
      return misure(QStringLiteral("Distanza Segni"), 132, std::move(pagine));
    }
    case 2:
      return misure(QStringLiteral("Pari e Dispari"), 54,
                    {P{{},
                       {{0, QStringLiteral("Consecutività Pari")},
                        {1, QStringLiteral("Consecutività Dispari")}}}});
    case 3:
      return misure(QStringLiteral("Simmetrie"), 56,
                    {P{{},
                       {{0, QStringLiteral("Dirette")},
                        {1, QStringLiteral("Inverse (Paralleli)")},
                        {2, QStringLiteral("Totali")}}}});
    // Set 0 sits alone on the first tab, and sets 1 to 3 are on the second.
    case 4:
      return misure(QStringLiteral("Interruzioni"), 52,
                    {P{QStringLiteral("In Generale"), {{0, QStringLiteral("Interruzioni")}}},
                     P{QStringLiteral("In Particolare"),
                       {{1, QStringLiteral("Segni 1")},
                        {2, QStringLiteral("Segni X")},
                        {3, QStringLiteral("Segni 2")}}}});
    case 13:
      // Code 13 needs a T_Ritardi_IC; any other class under that code gives null.
      if (auto* r = dynamic_cast<T_Ritardi_IC*>(&condizione)) {
        return std::make_unique<TDialogoRitardiIC>(contesto, *r, parent);
      }
      return nullptr;
    default:
      return nullptr;
  }
}

}  // namespace calvendo::ui
