/*
 * Exports a QTableWidget to an .xlsx workbook through libxlsxwriter or to a semicolon-separated
 * UTF-8 text file. EsportaGriglia asks for the target with a save dialog and picks the format from
 * the chosen filter or the typed suffix. It adds the extension when it is missing, writes under a
 * wait cursor and shows a program message on failure. Both writers put a header row from the
 * column headers first, then one row per table row in column order.
 */
#include "ui/EsportaGriglia.h"

#include <xlsxwriter.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTableWidget>

#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

QString Intestazione(const QTableWidget* g, int c) {
  const QTableWidgetItem* h = g->horizontalHeaderItem(c);
  // A column without a header item is labelled by its 1-based number; line breaks become spaces,
  // so a header takes one line of the CSV.
  QString t = h != nullptr ? h->text() : QString::number(c + 1);
  return t.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QString Testo(const QTableWidget* g, int r, int c) {
  const QTableWidgetItem* i = g->item(r, c);
  return i != nullptr ? i->text() : QString();
}

// A cell that reads as a number (in the program's locale or the plain one)
// goes to the workbook as a number.
bool ComeNumero(const QString& t, double& v) {
  if (t.isEmpty()) return false;
  bool ok = false;
  // The C locale is tried first, so "1.5" is a number in every locale; after that comes the
  // program's locale, where "1,5" can read as 1.5.
  v = QLocale::c().toDouble(t, &ok);
  if (ok) return true;
  QLocale locale;
  // Text with group separators stays text instead of becoming a number.
  locale.setNumberOptions(QLocale::RejectGroupSeparator);
  v = locale.toDouble(t, &ok);
  return ok;
}

QString CampoCsv(QString t) {
  // Quoting happens only for the separator, a quote or a newline, and inner quotes are doubled:
  // a"b becomes "a""b".
  if (t.contains(QLatin1Char(';')) || t.contains(QLatin1Char('"')) ||
      t.contains(QLatin1Char('\n'))) {
    t.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    t = QLatin1Char('"') + t + QLatin1Char('"');
  }
  return t;
}

}  // namespace

bool ScriviGrigliaCsv(const QTableWidget* g, const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QString testo;
  const int colonne = g->columnCount();
  for (int c = 0; c < colonne; ++c) {
    if (c > 0) testo += QLatin1Char(';');
    testo += CampoCsv(Intestazione(g, c));
  }
  testo += QLatin1Char('\n');
  for (int r = 0; r < g->rowCount(); ++r) {
    for (int c = 0; c < colonne; ++c) {
      if (c > 0) testo += QLatin1Char(';');
      testo += CampoCsv(Testo(g, r, c));
    }
    testo += QLatin1Char('\n');
  }
  // The whole file is built in memory and written at once; a short write or a failed flush counts
  // as failure.
  const QByteArray dati = testo.toUtf8();
  return f.write(dati) == dati.size() && f.flush();
}

bool ScriviGrigliaXlsx(const QTableWidget* g, const QString& file) {
  const QByteArray nome = QFile::encodeName(file);
  lxw_workbook* libro = workbook_new(nome.constData());
  if (libro == nullptr) return false;
  lxw_worksheet* foglio = workbook_add_worksheet(libro, nullptr);
  // ok runs through every loop, so the first failed write stops the rest while the workbook still
  // reaches workbook_close.
  bool ok = foglio != nullptr;
  lxw_format* grassetto = workbook_add_format(libro);
  format_set_bold(grassetto);
  const int colonne = g->columnCount();
  // The headers go bold in row 0, which shifts the table rows to r + 1.
  for (int c = 0; ok && c < colonne; ++c) {
    const QByteArray t = Intestazione(g, c).toUtf8();
    ok = worksheet_write_string(foglio, 0, static_cast<lxw_col_t>(c), t.constData(), grassetto) ==
         LXW_NO_ERROR;
  }
  for (int r = 0; ok && r < g->rowCount(); ++r) {
    for (int c = 0; ok && c < colonne; ++c) {
      const QString t = Testo(g, r, c);
      const auto riga = static_cast<lxw_row_t>(r + 1);
      const auto col = static_cast<lxw_col_t>(c);
      double v = 0;
      // Empty cells are skipped and stay blank rather than holding empty strings.
      if (t.isEmpty()) continue;
      if (ComeNumero(t, v)) {
        ok = worksheet_write_number(foglio, riga, col, v, nullptr) == LXW_NO_ERROR;
      } else {
        const QByteArray u = t.toUtf8();
        ok = worksheet_write_string(foglio, riga, col, u.constData(), nullptr) == LXW_NO_ERROR;
      }
    }
  }
  // The workbook is written and freed in any case.
  const lxw_error chiusura = workbook_close(libro);
  return ok && chiusura == LXW_NO_ERROR;
}

bool EsportaGriglia(QTableWidget* griglia, const QString& cartella, QWidget* parent) {
  QString iniziale = cartella;
  if (iniziale.isEmpty() || !QDir(iniziale).exists()) {
    // A missing or empty folder falls back to the user's documents folder.
    iniziale = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  }
  QString filtro;
  QString file = QFileDialog::getSaveFileName(
      parent, QStringLiteral("Esporta la tabella"), iniziale,
      QStringLiteral("Cartella di Excel (*.xlsx);;Testo separato da punto e virgola (*.csv)"),
      &filtro);
  // An empty name means the dialog was cancelled; this returns false without a message.
  if (file.isEmpty()) return false;
  // The CSV filter or a .csv name selects CSV, and anything else gives xlsx; "dati.txt" under the
  // Excel filter becomes "dati.txt.xlsx".
  const bool csv =
      filtro.contains(QStringLiteral("*.csv")) ||
      QFileInfo(file).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0;
  const QString estensione = csv ? QStringLiteral("csv") : QStringLiteral("xlsx");
  if (QFileInfo(file).suffix().compare(estensione, Qt::CaseInsensitive) != 0) {
    file += QLatin1Char('.') + estensione;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = csv ? ScriviGrigliaCsv(griglia, file) : ScriviGrigliaXlsx(griglia, file);
  // The cursor is restored before any error message is shown.
  QApplication::restoreOverrideCursor();
  if (!ok) {
    MessaggioProgramma(parent, TipoMessaggio::Errore,
                       QStringLiteral("Errore durante la scrittura del file ! "));
  }
  return ok;
}

}  // namespace calvendo::ui
