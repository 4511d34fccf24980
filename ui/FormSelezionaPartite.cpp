/*
 * Shows a modal dialog for picking matches, with one tab grid per series, over a selection object
 * built from Italian championship data loaded at construction. The selection object holds the
 * state. User clicks reach it through SelezioneCambiata, while the Tutte and Azzera buttons and
 * Space change it directly, and MostraSelezione then copies it back to the grid. The aggiornando_
 * flag is raised while the code itself changes the combo or a grid, so those changes are not fed
 * back into the selection object. The grids are filled on the first show, and
 * ApriSelezioneIncontri writes the confirmed matches into the system's ticket.
 */
#include "ui/FormSelezionaPartite.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "championships/GestoreCampionati.h"
#include "championships/InfoCampionati.h"
#include "document/Contesto.h"
#include "document/Schedina.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

// Returns null when info has no entry for Italy. If loading the team names fails, the error is
// shown in a window, but loading the championships still goes ahead.
std::unique_ptr<TGestoreCampionati> CaricaItalia(const std::filesystem::path& cartella,
                                                 const TInfoCampionati& info, QWidget* parent) {
  const TNazione* nazione = info.Nazione(kNazioneItalia);
  if (nazione == nullptr) return nullptr;
  TAvvisiFinestra avvisi(parent);
  auto italia = std::make_unique<TGestoreCampionati>(cartella, *nazione, kNazioneItalia);
  std::string errore;
  if (!italia->CaricaNomiSquadre(&errore, &avvisi)) {
    avvisi.Mostra(TipoAvviso::Errore, errore);
  }
  italia->Carica(&avvisi);
  return italia;
}

QTableWidgetItem* Cella(const std::string& testo) {
  // The leading space keeps the text off the cell border; cells can be selected but not edited.
  auto* c = new QTableWidgetItem(QString::fromStdString(" " + testo));
  c->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return c;
}

}  // namespace

// selezione_ is built from italia_.get(), so italia_ must be declared before it, because members
// are initialised in declaration order.
TFormSelezionaPartite::TFormSelezionaPartite(const std::filesystem::path& cartellaCampionati,
                                             const TInfoCampionati& info, QWidget* parent)
    : QDialog(parent),
      italia_(CaricaItalia(cartellaCampionati, info, parent)),
      selezione_(italia_.get()) {
  setObjectName(QStringLiteral("FormSelezionaPartite"));
  setWindowTitle(QStringLiteral("Selezione incontri"));

  comboData_ = new QComboBox(this);
  comboData_->setObjectName(QStringLiteral("ComboData"));
  comboData_->setMinimumContentsLength(10);
  auto* etichettaData = new QLabel(QStringLiteral("&Incontri del"), this);
  etichettaData->setBuddy(comboData_);
  auto* rigaData = new QHBoxLayout;
  rigaData->addWidget(etichettaData);
  rigaData->addWidget(comboData_);
  rigaData->addStretch();

  pagine_ = new QTabWidget(this);
  pagine_->setObjectName(QStringLiteral("Pagine"));
  // Series are numbered from 1; the arrays griglie_, tutte_ and azzera_ use index c − 1, and each
  // lambda captures its own c.
  for (int c = 1; c <= kSerieSelezione; ++c) {
    const auto i = static_cast<std::size_t>(c - 1);
    auto* pagina = new QWidget(pagine_);
    auto* griglia = new QTableWidget(0, 2, pagina);
    griglia->setObjectName(QStringLiteral("Grid%1").arg(c));
    griglia->horizontalHeader()->hide();
    griglia->verticalHeader()->hide();
    griglia->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A click or Space toggles a whole row; the arrows only move.
    griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    // MultiSelection together with SelectRows means each click adds or removes a whole row without
    // clearing the others.
    griglia->setSelectionMode(QAbstractItemView::MultiSelection);
    griglia->setTabKeyNavigation(false);
    griglia->setMinimumWidth(420);
    connect(griglia->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, c] { SelezioneCambiata(c); });
    // eventFilter handles focus and the Space key for this grid.
    griglia->installEventFilter(this);

    auto* tutte = new QPushButton(QStringLiteral("Tutte"), pagina);
    tutte->setObjectName(QStringLiteral("Tutte%1").arg(c));
    auto* azzera = new QPushButton(QStringLiteral("Azzera"), pagina);
    azzera->setObjectName(QStringLiteral("Azzera%1").arg(c));
    for (QPushButton* b : {tutte, azzera}) b->setAutoDefault(false);
    // The buttons change the selection object first, then redraw the grid and the counter from it.
    connect(tutte, &QPushButton::clicked, this, [this, c] {
      selezione_.Tutte(c);
      MostraSelezione(c);
      MostraContatore();
    });
    connect(azzera, &QPushButton::clicked, this, [this, c] {
      selezione_.Azzera(c);
      MostraSelezione(c);
      MostraContatore();
    });

    auto* pulsantiPagina = new QHBoxLayout;
    pulsantiPagina->addStretch();
    pulsantiPagina->addWidget(tutte);
    pulsantiPagina->addWidget(azzera);
    auto* lp = new QVBoxLayout(pagina);
    lp->addWidget(griglia);
    lp->addStretch();
    lp->addLayout(pulsantiPagina);
    pagine_->addTab(pagina, QString::fromUtf8(kEtichetteSerieSelezione[i]));
    griglie_[i] = griglia;
    tutte_[i] = tutte;
    azzera_[i] = azzera;
  }

  labelIS_ = new QLabel(this);
  labelIS_->setObjectName(QStringLiteral("LabelIS"));

  auto* pulsanti = new QDialogButtonBox(this);
  ok_ = pulsanti->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok_->setObjectName(QStringLiteral("BtnOK"));
  annulla_ = pulsanti->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
  annulla_->setObjectName(QStringLiteral("BtnAnnulla"));
  aiuto_ = pulsanti->addButton(QStringLiteral("Aiuto"), QDialogButtonBox::HelpRole);
  aiuto_->setObjectName(QStringLiteral("BtnAiuto"));
  aiuto_->setEnabled(false);
  aiuto_->setToolTip(QStringLiteral("La guida di questa finestra non è ancora disponibile"));
  // Enter always confirms, wherever the focus is.
  ok_->setDefault(true);
  annulla_->setAutoDefault(false);
  aiuto_->setAutoDefault(false);
  connect(ok_, &QPushButton::clicked, this, &TFormSelezionaPartite::Conferma);
  connect(annulla_, &QPushButton::clicked, this, &TFormSelezionaPartite::reject);

  auto* basso = new QHBoxLayout;
  basso->addWidget(labelIS_, 1);
  basso->addWidget(pulsanti);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(rigaData);
  layout->addWidget(pagine_, 1);
  layout->addLayout(basso);

  // ApplicaData returns early while aggiornando_ is set, which showEvent relies on when it fills
  // the combo.
  connect(comboData_, &QComboBox::currentIndexChanged, this, &TFormSelezionaPartite::ApplicaData);
  MostraContatore();
}

TFormSelezionaPartite::~TFormSelezionaPartite() = default;

void TFormSelezionaPartite::showEvent(QShowEvent* event) {
  // Filling waits for the first show, so settings made after construction, such as Incontri in
  // ApriSelezioneIncontri, are already in place; later shows skip this block.
  if (!mostrata_) {
    mostrata_ = true;
    // The date list, the first date, the ticket's matches ticked.
    selezione_.Mostra(oggi_);
    // Clearing and refilling the combo emits currentIndexChanged; the flag makes ApplicaData
    // ignore it.
    aggiornando_ = true;
    comboData_->clear();
    for (const TDataSelezione& d : selezione_.Date()) {
      comboData_->addItem(QString::fromStdString(d.Testo));
    }
    comboData_->setCurrentIndex(selezione_.DataScelta());
    aggiornando_ = false;
    for (int c = 1; c <= kSerieSelezione; ++c) MostraSerie(c);
    MostraContatore();
    comboData_->setFocus();
  }
  QDialog::showEvent(event);
}

bool TFormSelezionaPartite::eventFilter(QObject* oggetto, QEvent* evento) {
  for (int c = 1; c <= kSerieSelezione; ++c) {
    QTableWidget* g = griglie_[static_cast<std::size_t>(c - 1)];
    if (oggetto != g) continue;
    // On entering a grid that has no current row, row 0 becomes current without being selected, so
    // Space and the arrow keys have a row to work on.
    if (evento->type() == QEvent::FocusIn && !g->currentIndex().isValid() && g->rowCount() > 0) {
      g->selectionModel()->setCurrentIndex(g->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    } else if (evento->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Space &&
               static_cast<QKeyEvent*>(evento)->modifiers() == Qt::NoModifier) {
      // The view's own Space would also start a search by the typed text,
      // which moves the current row: the row is toggled here instead.
      if (g->currentIndex().isValid()) {
        selezione_.InvertiRiga(c, g->currentIndex().row());
        MostraSelezione(c);
        MostraContatore();
      }
      // Space is consumed even when there is no current row, so the view never receives it.
      return true;
    }
    // Only one grid can match; other objects and events fall through to the base filter.
    break;
  }
  return QDialog::eventFilter(oggetto, evento);
}

void TFormSelezionaPartite::ApplicaData(int indice) {
  // The selection object applies the date first, then every series grid is rebuilt from it.
  if (aggiornando_) return;
  selezione_.ApplicaData(indice);
  for (int c = 1; c <= kSerieSelezione; ++c) MostraSerie(c);
  MostraContatore();
}

void TFormSelezionaPartite::MostraSerie(int serie) {
  const auto i = static_cast<std::size_t>(serie - 1);
  QTableWidget* g = griglie_[i];
  const std::vector<TRigaSelezione>& righe = selezione_.Righe(serie);
  // The flag covers clearSelection and the row rebuild, which would otherwise reach
  // SelezioneCambiata and change the selection object.
  aggiornando_ = true;
  g->clearSelection();
  g->setRowCount(static_cast<int>(righe.size()));
  // Short pages (fewer than 10 matches) get taller rows; the grid is as high
  // as its rows.
  const int altezza = righe.size() < 10 ? 19 : 17;
  for (int r = 0; r < static_cast<int>(righe.size()); ++r) {
    const TRigaSelezione& riga = righe[static_cast<std::size_t>(r)];
    g->setItem(r, 0, Cella(riga.Casa));
    g->setItem(r, 1, Cella(riga.Fuori));
    g->setRowHeight(r, altezza);
  }
  // The height fits every row with no scrolling: 8 rows give (19 + 1) × 8 + 4 = 164 pixels plus
  // the frame, and 12 rows give 18 × 12 + 4 = 220.
  g->setFixedHeight((altezza + 1) * static_cast<int>(righe.size()) + 4 + 2 * g->frameWidth());
  aggiornando_ = false;
  // A hidden page is disabled too, so that the arrows and Ctrl+Tab, which
  // skip only disabled pages, never land on it.
  const bool visibile = selezione_.SerieVisibile(serie);
  pagine_->setTabEnabled(static_cast<int>(i), visibile);
  pagine_->setTabVisible(static_cast<int>(i), visibile);
  MostraSelezione(serie);
}

void TFormSelezionaPartite::MostraSelezione(int serie) {
  QTableWidget* g = griglie_[static_cast<std::size_t>(serie - 1)];
  const std::vector<TRigaSelezione>& righe = selezione_.Righe(serie);
  aggiornando_ = true;
  QItemSelection scelte;
  for (int r = 0; r < static_cast<int>(righe.size()); ++r) {
    if (!righe[static_cast<std::size_t>(r)].Selezionata) continue;
    // Selects both columns of each chosen row, so the whole row shows as selected.
    scelte.select(g->model()->index(r, 0), g->model()->index(r, 1));
  }
  // ClearAndSelect replaces the view's selection with exactly the rows that the selection object
  // marks.
  g->selectionModel()->select(scelte, QItemSelectionModel::ClearAndSelect);
  aggiornando_ = false;
}

void TFormSelezionaPartite::MostraContatore() {
  labelIS_->setText(QString::fromStdString(selezione_.Contatore()));
}

void TFormSelezionaPartite::SelezioneCambiata(int serie) {
  if (aggiornando_) return;
  QTableWidget* g = griglie_[static_cast<std::size_t>(serie - 1)];
  const int righe = static_cast<int>(selezione_.Righe(serie).size());
  // The loop is bounded by both the model's and the grid's row counts, and only rows whose state
  // differs are written.
  for (int r = 0; r < righe && r < g->rowCount(); ++r) {
    const bool scelta = g->selectionModel()->isRowSelected(r, QModelIndex());
    if (scelta != selezione_.Righe(serie)[static_cast<std::size_t>(r)].Selezionata) {
      selezione_.ImpostaRiga(serie, r, scelta);
    }
  }
  MostraContatore();
}

void TFormSelezionaPartite::Conferma() {
  std::string messaggio;
  // On refusal, the message from the selection object is shown and the window stays open.
  if (!selezione_.Conferma(&messaggio)) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione, QString::fromStdString(messaggio));
    return;
  }
  accept();
}

void TFormSelezionaPartite::reject() {
  // reject also runs for Escape and for closing the window, so the selection object is told of the
  // cancel in every case.
  selezione_.Annulla();
  QDialog::reject();
}

bool ApriSelezioneIncontri(TContestoProgramma& contesto, QWidget* parent) {
  // With no open system there is nothing to edit.
  if (!contesto.Sistema) return false;
  T_Schedina& schedina = contesto.Sistema->Schedina;
  TFormSelezionaPartite f(contesto.CartellaCampionati(), contesto.InfoCampionati, parent);
  f.Selezione().TotaleIncontri = kMassimoIncontriSchedina;
  f.Selezione().Incontri = TestiIncontri(schedina);
  // The outcome is read from the selection object rather than from exec's return value: if
  // Incontri is empty after the dialog, nothing is written.
  f.exec();
  if (f.Selezione().Incontri.empty()) return false;
  // A copy of the ticket before the change, used to tell whether any match names differ.
  const T_Schedina prima = schedina;
  ImpostaIncontriPerSerie(schedina, f.Selezione().IncontriSerie);
  bool cambiata = false;
  // Stops at the first match whose home or away name changed; if none changed, the system is not
  // marked as modified and the function returns false.
  for (int m = 1; m <= kNumeroPartite && !cambiata; ++m) {
    const TPartitaSchedina& a = PartitaSchedina(prima, m);
    const TPartitaSchedina& b = PartitaSchedina(schedina, m);
    cambiata = a.SquadraCasa.Testo() != b.SquadraCasa.Testo() ||
               a.SquadraFuoriCasa.Testo() != b.SquadraFuoriCasa.Testo();
  }
  if (!cambiata) return false;
  contesto.Sistema->Modificato = true;
  return true;
}

}  // namespace calvendo::ui
