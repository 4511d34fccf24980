// Saving a result grid as a spreadsheet: an Excel workbook (.xlsx) or a
// semicolon-separated text file (.csv, UTF-8).
#pragma once

#include <QString>

class QTableWidget;
class QWidget;

namespace calvendo::ui {

// Asks for a file, starting in cartella (the documents folder when empty),
// and writes the whole grid to it: .csv names give the text file, any other
// name the workbook. A failure shows "Errore durante la scrittura del file ! ".
// Cancelling the dialog does nothing. True when a file was written.
bool EsportaGriglia(QTableWidget* griglia, const QString& cartella, QWidget* parent);

// The two writers, without dialogs. The header row holds the column captions;
// every row of the grid follows, hidden columns included.
bool ScriviGrigliaXlsx(const QTableWidget* griglia, const QString& file);
bool ScriviGrigliaCsv(const QTableWidget* griglia, const QString& file);

}  // namespace calvendo::ui
