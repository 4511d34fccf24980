/*
 * Lists the given tickets in a read-only table where only one whole row can be selected, and
 * records the file name of the chosen row when the dialog is accepted. The constructor keeps its
 * own copy of the list, builds one row per ticket and selects the first row. OK and a double click
 * both go through the overridden accept. That method checks the current row against the copied
 * list before it closes the dialog.
 */
#include "ui/FormSelezionaSchedina.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace calvendo::ui {

TFormSelezionaSchedina::TFormSelezionaSchedina(const std::vector<TSchedinaInternet>& schedine,
                                               QWidget* parent)
    : QDialog(parent), schedine_(schedine) {
  setObjectName(QStringLiteral("FormSelezionaSchedina"));
  setWindowTitle(QStringLiteral("Seleziona la schedina"));

  // The row count is the vector size. An empty list gives an empty table with no selected row, and
  // OK is then disabled.
  tabella_ = new QTableWidget(static_cast<int>(schedine.size()), 3, this);
  tabella_->setObjectName(QStringLiteral("Schedine"));
  tabella_->setHorizontalHeaderLabels(
      {QStringLiteral("Concorso"), QStringLiteral("Data"), QStringLiteral("Schedina")});
  tabella_->verticalHeader()->hide();
  tabella_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tabella_->setSelectionMode(QAbstractItemView::SingleSelection);
  tabella_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int r = 0; r < static_cast<int>(schedine.size()); ++r) {
    const TSchedinaInternet& s = schedine[static_cast<std::size_t>(r)];
    auto* concorso = new QTableWidgetItem(QString::number(s.Concorso));
    concorso->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tabella_->setItem(r, 0, concorso);
    tabella_->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(s.Data)));
    tabella_->setItem(r, 2, new QTableWidgetItem(QString::fromStdString(s.NomeFile)));
  }
  tabella_->horizontalHeader()->setStretchLastSection(true);
  tabella_->resizeColumnsToContents();
  if (!schedine.empty()) tabella_->selectRow(0);
  // The double click calls the overridden accept, so it records the choice just as OK does.
  connect(tabella_, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });

  auto* pulsanti = new QDialogButtonBox(this);
  ok_ = pulsanti->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok_->setObjectName(QStringLiteral("OK"));
  ok_->setDefault(true);
  ok_->setEnabled(!schedine.empty());
  QPushButton* annulla =
      pulsanti->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
  annulla->setObjectName(QStringLiteral("Annulla"));
  connect(pulsanti, &QDialogButtonBox::accepted, this, &TFormSelezionaSchedina::accept);
  connect(pulsanti, &QDialogButtonBox::rejected, this, &TFormSelezionaSchedina::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabella_);
  layout->addWidget(pulsanti);
  resize(480, 320);
}

void TFormSelezionaSchedina::accept() {
  const int riga = tabella_->currentRow();
  // With no current row (currentRow is -1) the dialog stays open and Scelta keeps its previous
  // value.
  if (riga < 0 || riga >= static_cast<int>(schedine_.size())) return;
  scelta_ = schedine_[static_cast<std::size_t>(riga)].NomeFile;
  QDialog::accept();
}

}  // namespace calvendo::ui
