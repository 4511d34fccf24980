/*
 * Shows the ticket's matches one per row, with a fixed number cell and two team-name cells, and
 * lets the user reorder the names. Su and Giu swap the name texts of two adjacent rows through
 * Scambia and move the selection with them; AggiornaPulsanti enables the arrows from the selected
 * row. The stored schedina_ is never edited: Schedina builds a copy with the names read back from
 * the grid, and OrdinaPartite copies that into the caller's ticket only on OK.
 */
#include "ui/FormOrdinamentoPartite.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "document/Schedina.h"
#include "model/Colonna.h"

namespace calvendo::ui {

namespace {

// Grid column indices: the number within the section, then the two team names.
constexpr int kColonnaNumero = 0;
constexpr int kColonnaCasa = 1;
constexpr int kColonnaFuoriCasa = 2;

// Number of match m (1..15) within its section: 1-6, 1-6, 1-3.
int NumeroNellaSezione(int partita) {
  if (partita <= 6) return partita;
  if (partita <= 12) return partita - 6;
  return partita - 12;
}

// Cells can be selected but not edited, so names change only through the arrows.
QTableWidgetItem* CellaFissa(const QString& testo) {
  auto* cella = new QTableWidgetItem(testo);
  cella->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return cella;
}

}  // namespace

TFormOrdinamentoPartite::TFormOrdinamentoPartite(const T_Schedina& schedina, QWidget* parent)
    : QDialog(parent), schedina_(schedina) {
  setObjectName(QStringLiteral("FormOrdinamentoPartite"));
  setWindowTitle(QStringLiteral("Ordinamento delle partite"));

  griglia_ = new QTableWidget(kNumeroPartite, 3, this);
  griglia_->setObjectName(QStringLiteral("Griglia"));
  griglia_->setHorizontalHeaderLabels(
      {QString(), QStringLiteral("Casa"), QStringLiteral("Fuori Casa")});
  griglia_->verticalHeader()->hide();
  griglia_->setSelectionBehavior(QAbstractItemView::SelectRows);
  griglia_->setSelectionMode(QAbstractItemView::SingleSelection);
  griglia_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The number column fits its content and the two name columns share the rest of the width.
  griglia_->horizontalHeader()->setSectionResizeMode(kColonnaNumero, QHeaderView::ResizeToContents);
  griglia_->horizontalHeader()->setSectionResizeMode(kColonnaCasa, QHeaderView::Stretch);
  griglia_->horizontalHeader()->setSectionResizeMode(kColonnaFuoriCasa, QHeaderView::Stretch);
  for (int partita = 1; partita <= kNumeroPartite; ++partita) {
    const int riga = partita - 1;
    const TPartitaSchedina& p = PartitaSchedina(schedina_, partita);
    auto* numero = CellaFissa(QString::number(NumeroNellaSezione(partita)));
    numero->setTextAlignment(Qt::AlignCenter);
    griglia_->setItem(riga, kColonnaNumero, numero);
    griglia_->setItem(riga, kColonnaCasa,
                      CellaFissa(QString::fromStdString(p.SquadraCasa.Testo())));
    griglia_->setItem(riga, kColonnaFuoriCasa,
                      CellaFissa(QString::fromStdString(p.SquadraFuoriCasa.Testo())));
  }
  // Tall enough for every row plus one more for the header, with a few pixels of margin.
  griglia_->setMinimumSize(
      460, griglia_->verticalHeader()->defaultSectionSize() * (kNumeroPartite + 1) + 8);
  // Any selection change, by mouse or keys, refreshes the arrows.
  connect(griglia_, &QTableWidget::itemSelectionChanged, this,
          &TFormOrdinamentoPartite::AggiornaPulsanti);

  btnSu_ = new QPushButton(this);
  btnSu_->setObjectName(QStringLiteral("BtnSu"));
  btnSu_->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  btnSu_->setToolTip(QStringLiteral("Sposta in alto"));
  btnGiu_ = new QPushButton(this);
  btnGiu_->setObjectName(QStringLiteral("BtnGiu"));
  btnGiu_->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  btnGiu_->setToolTip(QStringLiteral("Sposta in basso"));
  connect(btnSu_, &QPushButton::clicked, this, &TFormOrdinamentoPartite::Su);
  connect(btnGiu_, &QPushButton::clicked, this, &TFormOrdinamentoPartite::Giu);

  auto* spostamenti = new QVBoxLayout;
  spostamenti->addStretch();
  spostamenti->addWidget(btnSu_);
  spostamenti->addWidget(btnGiu_);
  spostamenti->addStretch();

  auto* pulsanti = new QDialogButtonBox(this);
  ok_ = pulsanti->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok_->setObjectName(QStringLiteral("BtnOK"));
  annulla_ = pulsanti->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
  annulla_->setObjectName(QStringLiteral("BtnAnnulla"));
  connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* centro = new QHBoxLayout;
  centro->addWidget(griglia_, 1);
  centro->addLayout(spostamenti);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(centro, 1);
  layout->addWidget(pulsanti);

  // Starts on the first row, so Su is disabled and Giu enabled.
  SelezionaRiga(0);
}

int TFormOrdinamentoPartite::RigaSelezionata() const {
  const QList<QTableWidgetSelectionRange> r = griglia_->selectedRanges();
  // Single selection, so the first range's top row is the row; -1 when nothing is selected.
  return r.isEmpty() ? -1 : r.front().topRow();
}

void TFormOrdinamentoPartite::SelezionaRiga(int riga) {
  // Rows outside the grid are ignored; moving the current cell too lets the keyboard continue from
  // the moved row.
  if (riga < 0 || riga >= kNumeroPartite) return;
  griglia_->setCurrentCell(riga, kColonnaCasa);
  griglia_->selectRow(riga);
  AggiornaPulsanti();
}

void TFormOrdinamentoPartite::Scambia(int rigaA, int rigaB) {
  // Only the name texts swap; the number column stays, so each row keeps the number of its own
  // position.
  for (int colonna : {kColonnaCasa, kColonnaFuoriCasa}) {
    QTableWidgetItem* a = griglia_->item(rigaA, colonna);
    QTableWidgetItem* b = griglia_->item(rigaB, colonna);
    const QString testo = a->text();
    a->setText(b->text());
    b->setText(testo);
  }
}

void TFormOrdinamentoPartite::Su() {
  const int riga = RigaSelezionata();
  // Nothing on the first row or with no selection.
  if (riga <= 0) return;
  Scambia(riga, riga - 1);
  SelezionaRiga(riga - 1);
}

void TFormOrdinamentoPartite::Giu() {
  const int riga = RigaSelezionata();
  // Nothing on the last row or with no selection.
  if (riga < 0 || riga >= kNumeroPartite - 1) return;
  Scambia(riga, riga + 1);
  SelezionaRiga(riga + 1);
}

void TFormOrdinamentoPartite::AggiornaPulsanti() {
  const int riga = RigaSelezionata();
  btnSu_->setEnabled(riga > 0);
  // Giu is disabled on the last row and both arrows when no row is selected.
  btnGiu_->setEnabled(riga >= 0 && riga < kNumeroPartite - 1);
}

T_Schedina TFormOrdinamentoPartite::Schedina() const {
  // Starts from the stored ticket, so everything but the names stays as it was loaded; row r gives
  // match r + 1.
  T_Schedina s = schedina_;
  for (int partita = 1; partita <= kNumeroPartite; ++partita) {
    const int riga = partita - 1;
    TPartitaSchedina& p = PartitaSchedina(s, partita);
    // Imposta cuts each name to 30 characters.
    p.SquadraCasa.Imposta(griglia_->item(riga, kColonnaCasa)->text().toStdString());
    p.SquadraFuoriCasa.Imposta(griglia_->item(riga, kColonnaFuoriCasa)->text().toStdString());
  }
  return s;
}

bool OrdinaPartite(QWidget* parent, T_Schedina& schedina) {
  TFormOrdinamentoPartite f(schedina, parent);
  // On Annulla or a closed window the caller's ticket is left as it was.
  if (f.exec() != QDialog::Accepted) return false;
  schedina = f.Schedina();
  return true;
}

}  // namespace calvendo::ui
