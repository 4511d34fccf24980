/*
 * Turns a list of columns into numbered slips of one or two columns and shows them in a modal
 * viewer. The free helpers flatten the linked list into a vector, count the slips and build the
 * slip at an index. TPannelloSchedine shows a window of 2 or 4 slip views over that sequence: a
 * horizontal bar picks the first slip, and each view gets its slip from a provider callback.
 * TFormVisCol owns the vector and the provider, and the loader functions fill a list from memory
 * or a file before opening the viewer.
 */
#include "ui/FormVisualizzaColonne.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <optional>

#include "document/Configurazione.h"
#include "document/Contesto.h"
#include "ui/DialoghiColonne.h"

namespace calvendo::ui {

int ColonnePerSchedina(const TConfigurazione& configurazione) {
  // An odd Tipo gives two columns per slip: Tipo 3 gives 2, Tipo 2 gives 1.
  return (configurazione.TaraturaSchedine.Tipo & 1) != 0 ? 2 : 1;
}

std::vector<T_Colonna> ColonneDiLista(const T_GestoreListaColonne& lista) {
  std::vector<T_Colonna> v;
  // A negative count reserves nothing instead of wrapping to a huge size_t.
  v.reserve(static_cast<std::size_t>(std::max(0, lista.NumeroDiColonne)));
  for (T_ListaColonne p = lista.First; p != nullptr; p = p->Next) v.push_back(p->Col);
  return v;
}

std::size_t NumeroSchedine(std::size_t colonne, int colPerSchedina) {
  const auto n = static_cast<std::size_t>(std::max(1, colPerSchedina));
  // Ceiling division, with at least one column per slip so it never divides by zero: 5 columns at
  // 2 per slip give (5+1)/2 = 3 slips.
  return (colonne + n - 1) / n;
}

TSchedinaVin SchedinaDiIndice(const std::vector<T_Colonna>& colonne, int colPerSchedina,
                              std::size_t indice) {
  TSchedinaVin s;
  // Slip numbers start at 1.
  s.NumSc = static_cast<std::uint32_t>(indice + 1);
  const auto n = static_cast<std::size_t>(std::clamp(colPerSchedina, 1, 2));
  // The last slip may be partial: with 5 columns, 2 per slip and index 2, only column 4 is copied,
  // so Colonne is 1 and the second place is left untouched.
  for (std::size_t k = 0; k < n && indice * n + k < colonne.size(); ++k) {
    s.Dati[k] = colonne[indice * n + k];
    s.Vis[k] = true;
    ++s.Colonne;
  }
  return s;
}

// ---------------------------------------------------------------------------
// Row of slips

TPannelloSchedine::TPannelloSchedine(int colPerSchedina, QWidget* parent) : QWidget(parent) {
  // Two columns per slip get 2 wider views, anything else 4 narrower ones.
  colPerSchedina = std::clamp(colPerSchedina, 1, 2);
  const int visibili = colPerSchedina == 2 ? 2 : 4;
  auto* riga = new QHBoxLayout();
  riga->setSpacing(4);
  for (int i = 0; i < visibili; ++i) {
    auto* v = new TQuattroColonne(this);
    v->setObjectName(QStringLiteral("Schedina%1").arg(i + 1));
    v->SetColPerSchedina(colPerSchedina);
    v->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Room for the header and the 15 rows of the slip.
    v->setMinimumSize(colPerSchedina == 2 ? 180 : 100, 300);
    viste_.push_back(v);
    riga->addWidget(v, 1);
  }
  barra_ = new QScrollBar(Qt::Horizontal, this);
  barra_->setObjectName(QStringLiteral("Barra"));
  // The range stays empty until Imposta gives a count.
  barra_->setRange(0, 0);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(riga, 1);
  layout->addWidget(barra_);
  connect(barra_, &QScrollBar::valueChanged, this, &TPannelloSchedine::AggiornaSchedine);
}

void TPannelloSchedine::Imposta(std::size_t numero, TFornitore fornitore, const T_Colonna* colVin) {
  numero_ = numero;
  fornitore_ = std::move(fornitore);
  // The column is copied, so colVin need not outlive the call; a null pointer turns off spoglio
  // mode in every view.
  colVin_ = colVin != nullptr ? *colVin : T_Colonna{};
  for (TQuattroColonne* v : viste_) {
    v->SetModoSpoglio(colVin != nullptr);
    v->ResetLast();
  }
  const std::size_t visibili = viste_.size();
  // The bar's value is the first visible slip: 10 slips in 4 views give a maximum of 6, which
  // shows slips 6 to 9.
  const std::size_t massimo = numero_ > visibili ? numero_ - visibili : 0;
  {
    // The blocker stops setRange/setValue from triggering AggiornaSchedine mid-setup; one explicit
    // refresh follows.
    const QSignalBlocker blocco(barra_);
    // The range is capped at INT_MAX because QScrollBar takes int.
    barra_->setRange(
        0, static_cast<int>(std::min<std::size_t>(massimo, std::numeric_limits<int>::max())));
    barra_->setPageStep(static_cast<int>(visibili));
    barra_->setValue(0);
  }
  AggiornaSchedine();
}

void TPannelloSchedine::SetColPerScontrino(int n) {
  for (TQuattroColonne* v : viste_) v->SetColPerScontrino(std::max(0, n));
}

void TPannelloSchedine::AggiornaSchedine() {
  const auto inizio = static_cast<std::size_t>(std::max(0, barra_->value()));
  for (std::size_t i = 0; i < viste_.size(); ++i) {
    TQuattroColonne* v = viste_[i];
    const std::size_t indice = inizio + i;
    // Views past the last slip, or all views when there is no provider, are hidden.
    if (indice >= numero_ || !fornitore_) {
      v->hide();
      continue;
    }
    // A slip fills its first one or two places; the others stay empty.
    const TSchedinaVin s = fornitore_(indice);
    // NumSc is capped at INT_MAX because SetNumero takes int.
    v->SetNumero(static_cast<int>(std::min<std::uint32_t>(
        s.NumSc, static_cast<std::uint32_t>(std::numeric_limits<int>::max()))));
    v->SetVisibilita(s.Vis[0], s.Vis[1], false, false);
    v->SetColonne(s.Dati[0], s.Dati[1], T_Colonna{}, T_Colonna{}, colVin_, false);
    v->show();
  }
}

// ---------------------------------------------------------------------------
// The viewer

TFormVisCol::TFormVisCol(const T_GestoreListaColonne& colonne, int colPerSchedina, QWidget* parent)
    : QDialog(parent),
      colonne_(ColonneDiLista(colonne)),
      colonneLette_(static_cast<std::int64_t>(colonne_.size())),
      colPerSchedina_(std::clamp(colPerSchedina, 1, 2)) {
  // colonneLette_ starts at the number of columns shown, until ImpostaColonneLette replaces it.
  setObjectName(QStringLiteral("FormVisCol"));
  setWindowTitle(QStringLiteral("Visualizzazione Colonne"));
  setMinimumSize(520, 440);

  pannello_ = new TPannelloSchedine(colPerSchedina_, this);
  riepilogo_ = new QLabel(this);
  riepilogo_->setObjectName(QStringLiteral("Riepilogo"));
  auto* chiudi = new QPushButton(QStringLiteral("Chiudi"), this);
  chiudi->setDefault(true);
  auto* pulsanti = new QHBoxLayout();
  pulsanti->addWidget(riepilogo_);
  pulsanti->addStretch();
  pulsanti->addWidget(chiudi);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pannello_, 1);
  layout->addLayout(pulsanti);
  connect(chiudi, &QPushButton::clicked, this, &QDialog::accept);
  // Called last, because it needs both pannello_ and riepilogo_ to exist.
  CreaListaSchedine();
}

void TFormVisCol::ImpostaColonneLette(std::int64_t lette) {
  colonneLette_ = lette;
  MostraRiepilogo();
}

void TFormVisCol::MostraRiepilogo() {
  riepilogo_->setText(
      TestoColonneAccorpate(colonneLette_, static_cast<std::int64_t>(colonne_.size())) +
      QStringLiteral(" - Schedine: ") +
      QLocale().toString(
          static_cast<qulonglong>(NumeroSchedine(colonne_.size(), colPerSchedina_))));
}

void TFormVisCol::CreaListaSchedine() {
  const std::size_t n = NumeroSchedine(colonne_.size(), colPerSchedina_);
  MostraRiepilogo();
  // The provider captures this and reads colonne_ on each refresh, so the panel must not use it
  // after the dialog is gone.
  pannello_->Imposta(
      n, [this](std::size_t i) { return SchedinaDiIndice(colonne_, colPerSchedina_, i); }, nullptr);
}

void TFormVisCol::AggiornaSchedine() {
  pannello_->AggiornaSchedine();
}

void VisualizzaColonne(const T_GestoreListaColonne& colonne, const TConfigurazione& configurazione,
                       QWidget* parent, std::int64_t lette) {
  TFormVisCol f(colonne, ColonnePerSchedina(configurazione), parent);
  // A negative count keeps the default, which is the number of columns shown.
  if (lette >= 0) f.ImpostaColonneLette(lette);
  f.exec();
}

namespace {

using TImposta = std::function<void(T_GestoreListaColonne&,
                                    const std::function<void(const TColonneImpostate&)>&)>;

// The viewer on the list a loader fills and merges; nothing when the loader
// gives up (the merge stopped, the file dialog cancelled, no column).
void VisualizzaImpostate(TContestoProgramma& contesto, QWidget* parent, const TImposta& imposta) {
  T_GestoreListaColonne lista(contesto);
  std::optional<TColonneImpostate> impostate;
  // The callback keeps a copy of what the loader reports; if it is never called, impostate stays
  // empty and nothing is shown.
  imposta(lista, [&](const TColonneImpostate& c) { impostate = c; });
  if (!impostate) return;
  VisualizzaColonne(lista, contesto.Configurazione, parent, impostate->Lette);
}

}  // namespace

void VisualizzaColonneDaMemoria(TContestoProgramma& contesto, QWidget* parent) {
  // Without a Sistema there is no column list in memory to show.
  if (contesto.Sistema == nullptr) return;
  VisualizzaImpostate(contesto, parent, [&](T_GestoreListaColonne& lista, const auto& pronta) {
    ImpostaDaMemoria(lista, contesto.Sistema->ListaColonne.First, nullptr, pronta);
  });
}

void VisualizzaColonneDaFile(TContestoProgramma& contesto, QWidget* parent) {
  VisualizzaImpostate(contesto, parent, [&](T_GestoreListaColonne& lista, const auto& pronta) {
    ImpostaDaFile(parent, lista, contesto.Cartelle, nullptr, pronta);
  });
}

}  // namespace calvendo::ui
