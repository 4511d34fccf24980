// Small helpers for the read-only result grids of the statistics windows.
#pragma once

#include <QString>
#include <QStringList>
#include <QTableWidget>

namespace calvendo::ui {

// A read-only grid with the given column captions and rows.
QTableWidget* CreaGriglia(const QStringList& colonne, int righe, QWidget* parent);
// Writes one cell, right-aligned.
void ImpostaCella(QTableWidget* g, int riga, int colonna, const QString& testo);
// A number in the Italian way with the given decimals.
QString Numero(double v, int decimali);
// A whole number with the thousands separators ("2.332.800").
QString Intero(qint64 v);

}  // namespace calvendo::ui
