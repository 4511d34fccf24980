/*
 * Implements "Colonna Test". The constructor places a read-only ticket panel beside a column
 * editor sized to the panel's rows, above a three-column conditions table, a status label and
 * buttons. Every edit of the column runs Esegui. Esegui rebuilds the table from the condition
 * manager's ListaCondizioniErrate after DebugCondizioni, enables print and export only when there
 * are rows, and sets the status text. Activating a row maps it back to the manager's list through
 * the index stored as user data. The copied entry goes to the editor callback, then Esegui runs
 * again and the selection is restored. The manager's list is state shared by Esegui, which clears
 * and refills it, and ApriCondizione, which reads it.
 */
#include "ui/FormColonnaTest.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "conditions/Gestore.h"
#include "document/Contesto.h"
#include "ui/AttivaConInvio.h"
#include "ui/EditColonna.h"
#include "ui/EsportaGriglia.h"
#include "ui/Finestre.h"
#include "ui/FormStampaTabella.h"
#include "ui/PannelloSc.h"
#include "ui/StrumentiColonne.h"

namespace calvendo::ui {

namespace {

// A column the conditions can judge: 3 + 3 + 1 played matches.
bool ColonnaGiudicabile(const T_Colonna& c) {
  // For example, a column with 3, 3 and 0 played matches in sections 1, 2 and 3 is not judged.
  return PartiteSezione(c, 1) >= 3 && PartiteSezione(c, 2) >= 3 && PartiteSezione(c, 3) >= 1;
}

}  // namespace

TFormColonnaTest::TFormColonnaTest(TContestoProgramma& contesto, TApriEditoreCondizione apri,
                                   QWidget* parent)
    : QDialog(parent), contesto_(contesto), apri_(std::move(apri)) {
  setObjectName(QStringLiteral("FormColonnaTest"));
  setWindowTitle(QStringLiteral("Colonna Test"));

  pannello_ = new TPannelloSc(this);
  pannello_->setObjectName(QStringLiteral("PannelloSchedina"));
  pannello_->SetTipo(TPannelloSc::kTipoVisualizza);
  pannello_->SetPartiteVisualizzate(kNumeroPartite);
  // Without a current system the panel shows no teams or forecast, but the column can still be
  // typed and judged.
  if (contesto_.Sistema != nullptr) {
    pannello_->SetSquadre(contesto_.Sistema->Schedina);
    pannello_->SetPronostico(contesto_.Sistema->Pronostico);
  }

  // The column beside the ticket, one field per match, in the panel's rows.
  colonna_ = new TEditColonna(this);
  colonna_->setObjectName(QStringLiteral("EditColonna"));
  colonna_->SetModoRisultati(true);
  colonna_->SetCompleto(false);
  colonna_->SetContiguo(false);
  // Field height and gaps are copied from the panel so each field lines up with its match row. The
  // editor's second gap takes the panel's Gap3.
  colonna_->SetFieldHeight(pannello_->ARighe());
  colonna_->SetGap1(pannello_->Gap1());
  colonna_->SetGap2(pannello_->Gap3());
  colonna_->setToolTip(
      QStringLiteral("Segni 1, X, 2 per le partite 1-12, risultato esatto per "
                     "le partite 13-15; frecce su e giù fra le partite"));
  connect(colonna_, &TEditColonna::Modificato, this, &TFormColonnaTest::Esegui);

  griglia_ = new QTableWidget(0, 3, this);
  griglia_->setObjectName(QStringLiteral("Condizioni"));
  griglia_->setHorizontalHeaderLabels(
      {QStringLiteral("Condizione"), QStringLiteral("Tipo"), QStringLiteral("Punt.")});
  griglia_->verticalHeader()->setVisible(false);
  // Cells are output only; double-click and Enter reach activated instead of starting an edit.
  griglia_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  griglia_->setSelectionBehavior(QAbstractItemView::SelectRows);
  griglia_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab moves focus out of the table rather than from cell to cell.
  griglia_->setTabKeyNavigation(false);
  griglia_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  griglia_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  griglia_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  griglia_->verticalHeader()->setDefaultSectionSize(griglia_->fontMetrics().height() + 6);
  griglia_->setMinimumSize(360, 200);
  // The tooltip promises an editor only when there is one to open.
  griglia_->setToolTip(apri_ ? QStringLiteral("Doppio clic o Invio per modificare la condizione")
                             : QString());
  AttivaConInvio(griglia_);
  // Any column of a row activates the same row.
  connect(griglia_, &QTableWidget::activated, this,
          [this](const QModelIndex& i) { ApriCondizione(i.row()); });

  stato_ = new QLabel(this);
  stato_->setObjectName(QStringLiteral("Stato"));
  stato_->setWordWrap(true);

  azzera_ = new QPushButton(QStringLiteral("&Azzera"), this);
  azzera_->setObjectName(QStringLiteral("Azzera"));
  stampa_ = new QPushButton(QStringLiteral("&Stampa"), this);
  stampa_->setObjectName(QStringLiteral("Stampa"));
  excel_ = new QPushButton(QStringLiteral("&Excel"), this);
  excel_->setObjectName(QStringLiteral("Excel"));
  auto* chiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
  chiudi->setObjectName(QStringLiteral("Chiudi"));
  // With autoDefault off, Enter in the column editor or the table does not press one of these
  // buttons.
  for (QPushButton* b : {azzera_, stampa_, excel_, chiudi}) b->setAutoDefault(false);
  connect(azzera_, &QPushButton::clicked, this, &TFormColonnaTest::Azzera);
  connect(stampa_, &QPushButton::clicked, this, [this] {
    StampaGriglia(griglia_, QStringLiteral("Punteggi realizzati dalle condizioni utilizzate"),
                  this);
  });
  connect(excel_, &QPushButton::clicked, this,
          [this] { EsportaGriglia(griglia_, TestoPercorso(contesto_.Cartelle.Documenti), this); });
  connect(chiudi, &QPushButton::clicked, this, &QDialog::accept);

  auto* schedina = new QHBoxLayout();
  schedina->setSpacing(4);
  schedina->addWidget(pannello_, 0, Qt::AlignTop);
  schedina->addWidget(colonna_, 0, Qt::AlignTop);
  auto* sinistra = new QVBoxLayout();
  sinistra->addWidget(new QLabel(QStringLiteral("Colonna da provare"), this));
  sinistra->addLayout(schedina);
  sinistra->addStretch();
  auto* destra = new QVBoxLayout();
  destra->addWidget(griglia_, 1);
  destra->addWidget(stato_);
  auto* centro = new QHBoxLayout();
  centro->addLayout(sinistra);
  centro->addLayout(destra, 1);
  auto* pulsanti = new QHBoxLayout();
  pulsanti->addWidget(azzera_);
  pulsanti->addWidget(stampa_);
  pulsanti->addWidget(excel_);
  pulsanti->addStretch();
  pulsanti->addWidget(chiudi);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(centro, 1);
  layout->addLayout(pulsanti);

  Esegui();
  colonna_->Campo(1)->setFocus();
}

void TFormColonnaTest::Esegui() {
  // The table is emptied first, so it stays empty when the column is not judged.
  griglia_->setRowCount(0);
  const T_Colonna col = colonna_->Colonna();
  // A missing condition set also counts as not judged, so the status then asks for a longer column
  // even when the column is full.
  valutata_ = ColonnaGiudicabile(col) && contesto_.Condizionamenti != nullptr;
  if (valutata_) {
    T_GestoreCondizionamenti& g = contesto_.Condizionamenti->Gestore;
    // Without the conditions in use the manager explains nothing: the list
    // must not show an earlier explanation.
    g.ListaCondizioniErrate.clear();
    g.DebugCondizioni(col, true);
    // Test mode lists every value; the developments that follow judge
    // columns normally.
    g.ModoTest = false;
    const auto& voci = g.ListaCondizioniErrate;
    // The row count is set once, then every row is filled in the list's order.
    griglia_->setRowCount(static_cast<int>(voci.size()));
    for (std::size_t i = 0; i < voci.size(); ++i) {
      const int r = static_cast<int>(i);
      const TErrore& e = voci[i];
      auto* nome = new QTableWidgetItem(QString::fromStdString(e.NomeCond));
      // ApriCondizione reads this index to find the row's entry in the manager's list.
      nome->setData(Qt::UserRole, r);
      griglia_->setItem(r, 0, nome);
      griglia_->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(e.NomePt)));
      auto* punti = new QTableWidgetItem(QString::fromStdString(e.Punteggio));
      punti->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      griglia_->setItem(r, 2, punti);
    }
  }
  // Print and export are enabled only when there are rows.
  const bool righe = griglia_->rowCount() > 0;
  stampa_->setEnabled(righe);
  excel_->setEnabled(righe);
  // Why the table is empty, when it is.
  if (!valutata_) {
    stato_->setText(QStringLiteral("Scrivere una colonna di almeno 3 + 3 + 1 partite."));
  } else if (!contesto_.AmbienteCondizioni.UsaCondizionamenti()) {
    stato_->setText(QStringLiteral("Il sistema non usa i condizionamenti."));
  } else if (!righe) {
    stato_->setText(QStringLiteral("Nessuna condizione utilizzata."));
  } else {
    stato_->clear();
  }
}

void TFormColonnaTest::Azzera() {
  // An empty T_Colonna clears every field; focus returns to match 1 for the next column.
  colonna_->SetColonna(T_Colonna{});
  colonna_->Campo(1)->setFocus();
}

void TFormColonnaTest::ApriCondizione(int riga) {
  // Returns silently when there is no editor, no condition set, no item in column 0, or when the
  // stored index is past the end of the list.
  if (!apri_ || contesto_.Condizionamenti == nullptr) return;
  const QTableWidgetItem* cella = griglia_->item(riga, 0);
  if (cella == nullptr) return;
  const auto& voci = contesto_.Condizionamenti->Gestore.ListaCondizioniErrate;
  const auto ind = static_cast<std::size_t>(cella->data(Qt::UserRole).toInt());
  if (ind >= voci.size()) return;
  // voce is a copy, so the callback gets a value independent of the list, which the Esegui below
  // clears.
  const TErrore voce = voci[ind];
  apri_(voce);
  // The edited condition may score the column otherwise: the list again, on
  // the same row.
  Esegui();
  if (griglia_->rowCount() > 0) {
    // The row is clamped to the new row count; for example, row 5 becomes row 2 when the list
    // shrinks to 3 rows.
    griglia_->setCurrentCell(std::min(riga, griglia_->rowCount() - 1), 0);
    griglia_->selectRow(std::min(riga, griglia_->rowCount() - 1));
  }
  griglia_->setFocus();
}

void ApriColonnaTest(TContestoProgramma& contesto, QWidget* parent, TApriEditoreCondizione apri) {
  // The dialog lives on the stack and is centred on the parent's top-level window before it runs
  // modally.
  TFormColonnaTest f(contesto, std::move(apri), parent);
  if (parent != nullptr) CentraSullaFinestra(&f, parent->window());
  f.exec();
}

}  // namespace calvendo::ui
