#include "ui/Griglia.h"

#include <QHeaderView>
#include <QLocale>

namespace calvendo::ui {

QTableWidget* CreaGriglia(const QStringList& colonne, int righe, QWidget* parent) {
  auto* g = new QTableWidget(righe, static_cast<int>(colonne.size()), parent);
  g->setHorizontalHeaderLabels(colonne);
  g->verticalHeader()->setVisible(false);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setAlternatingRowColors(true);
  // Every column as wide as its widest cell or caption, the last one taking
  // what is left; the grid asks for the room its columns need.
  g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  g->horizontalHeader()->setStretchLastSection(true);
  g->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
  return g;
}

void ImpostaCella(QTableWidget* g, int riga, int colonna, const QString& testo) {
  auto* cella = g->item(riga, colonna);
  if (cella == nullptr) {
    cella = new QTableWidgetItem;
    cella->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setItem(riga, colonna, cella);
  }
  cella->setText(testo);
}

QString Intero(qint64 v) {
  return QLocale().toString(v);
}

QString Numero(double v, int decimali) {
  return QLocale().toString(v, 'f', decimali);
}

}  // namespace calvendo::ui
