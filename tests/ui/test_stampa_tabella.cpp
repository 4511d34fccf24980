// Printing of the result grids: the "Stampa Tabella" window's row choice,
// and the pages actually drawn, printed into PDF files and read back.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "printing/StampaGriglia.h"
#include "ui/FormAnalisiStorica.h"
#include "ui/FormStampaTabella.h"
#include "ui/Griglia.h"

#include "tests/ui/AiutiFinestre.h"

using namespace calvendo;
using namespace calvendo::ui;

using calvendo::test::QuandoModale;

namespace {

// A grid of n rows: cell (r, c) reads "R<r>C<c>", rows counted from 1.
std::unique_ptr<QTableWidget> Griglia(int righe, int colonne = 3, int larghezzaColonna = 100) {
  // Each cell gets a distinct "R<r>C<c>" word, so the PDF checks below can count how often any
  // single cell was printed.
  auto g = std::make_unique<QTableWidget>(righe, colonne);
  QStringList intestazioni;
  for (int c = 0; c < colonne; ++c) intestazioni << QStringLiteral("Colonna%1").arg(c + 1);
  g->setHorizontalHeaderLabels(intestazioni);
  g->verticalHeader()->setVisible(false);
  // Fixed widths make the grid width predictable. For example, 12 columns of 160 give 1920 pixels,
  // the "about 1900" used by the wide-grid test.
  for (int c = 0; c < colonne; ++c) g->setColumnWidth(c, larghezzaColonna);
  for (int r = 0; r < righe; ++r) {
    for (int c = 0; c < colonne; ++c) {
      g->setItem(r, c, new QTableWidgetItem(QStringLiteral("R%1C%2").arg(r + 1).arg(c + 1)));
    }
  }
  return g;
}

// This only redirects output to a PDF file. Page setup comes from ImpostaStampanteTabella, which
// the tests call before this.
void PdfSu(QPrinter& stampante, const QString& file) {
  stampante.setOutputFormat(QPrinter::PdfFormat);
  stampante.setOutputFileName(file);
}

// Pages of a PDF file: its page objects.
int PaginePdf(const QString& file) {
  QFile f(file);
  // An unreadable file gives -1, which never equals a real page count, so the comparison with
  // StampaSu's result fails instead of passing silently.
  if (!f.open(QIODevice::ReadOnly)) return -1;
  // Latin-1 maps each byte to one character, so binary streams cannot break the decoding and the
  // ASCII dictionary keys stay searchable.
  const QString testo = QString::fromLatin1(f.readAll());
  // The lookahead excludes "/Type /Pages", the page-tree node, and longer names. Only "/Type
  // /Page" page dictionaries written as plain text are counted.
  return static_cast<int>(
      testo.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
}

// The text of every page, through pdftotext; empty when it is not installed.
QStringList TestoPagine(const QString& file) {
  // A missing pdftotext yields an empty list, which the callers turn into QSKIP rather than a
  // failure.
  const QString programma = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (programma.isEmpty()) return {};
  QProcess p;
  // "-layout" keeps each printed row on one text line. "-" sends the text to standard output
  // instead of a file.
  p.start(programma, {QStringLiteral("-layout"), file, QStringLiteral("-")});
  // After 30 seconds without finishing, the result is treated like a missing tool: an empty list.
  if (!p.waitForFinished(30000)) return {};
  // pdftotext ends every page with a form feed. Two pages "A\fB\f" split into ["A","B",""], and
  // the empty tail is dropped next.
  QStringList pagine = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
  if (!pagine.isEmpty() && pagine.back().trimmed().isEmpty()) pagine.removeLast();
  return pagine;
}

// How many times each cell text appears over all pages.
int Occorrenze(const QStringList& pagine, const QString& parola) {
  // Word boundaries stop "R1C1" from matching inside "R1C12", which matters for the 12-column
  // grid.
  const QRegularExpression re(QStringLiteral("\\b%1\\b").arg(parola));
  int n = 0;
  for (const QString& p : pagine) n += static_cast<int>(p.count(re));
  return n;
}

}  // namespace

class TestStampaTabella : public QObject {
  Q_OBJECT
 private slots:
  void theRowRangeStaysInsideTheGrid() {
    auto g = Griglia(25);
    TFormStampaTabella f(g.get(), QStringLiteral("Prova"));
    f.show();
    QCOMPARE(f.windowTitle(), QStringLiteral("Stampa Tabella"));
    QVERIFY(f.RadioInt()->isChecked());
    QCOMPARE(f.Pos1()->value(), 1);
    QCOMPARE(f.Pos2()->value(), 25);
    QVERIFY(f.CheckColor()->isChecked());
    QVERIFY(f.PulsanteStampa()->isDefault());

    f.Pos1()->setValue(30);
    // Pos1 is capped at the grid's 25 rows.
    QCOMPARE(f.Pos1()->value(), 25);
    f.Pos2()->setValue(10);
    QCOMPARE(f.Pos1()->value(), 10);  // the initial row follows the final one down
    f.Pos2()->setValue(12);
    f.Pos1()->setValue(20);
    // Pos1 cannot pass Pos2, so 20 becomes 12.
    QCOMPARE(f.Pos1()->value(), 12);
    f.Pos1()->setValue(3);
    // Screen rows 3 to 12 come back as zero-based indices 2 to 11, so ten rows.
    QCOMPARE(f.RigheDaStampare(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    // Nothing selected in the grid: "Righe selezionate" cannot be chosen.
    QVERIFY(!f.RadioSel()->isEnabled());
  }

  // Rows are selected as 7 and then 2, yet printing follows screen order, not selection order.
  void selectedRowsPrintInScreenOrder() {
    auto g = Griglia(10);
    g->setSelectionMode(QAbstractItemView::MultiSelection);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->selectRow(7);
    g->selectRow(2);
    TFormStampaTabella f(g.get(), QString());
    QVERIFY(f.RadioSel()->isEnabled());
    QVERIFY(f.Pos1()->isEnabled());
    f.RadioSel()->setChecked(true);
    QVERIFY(!f.Pos1()->isEnabled());
    QVERIFY(!f.Pos2()->isEnabled());
    QCOMPARE(f.RigheDaStampare(), (std::vector<int>{2, 7}));

    // Sorted the other way, rows 1-3 on screen are the last three.
    g->sortItems(0, Qt::DescendingOrder);
    QStringList testi;
    // RigheIntervallo takes 1-based screen positions and returns model rows. The descending text
    // sort compares "R10C1" below "R1C1", so the top three are R9, R8 and R7.
    for (int r : stampa::RigheIntervallo(*g, 1, 3)) testi << g->item(r, 0)->text();
    QCOMPARE(testi,
             QStringList({QStringLiteral("R9C1"), QStringLiteral("R8C1"), QStringLiteral("R7C1")}));
  }

  void theScaleFollowsTheGridWidth() {
    // The pairs sit on both sides of each threshold: up to 400 gives 140, 401 to 450 gives 120,
    // above 450 gives 100.
    const std::pair<int, int> casi[] = {{300, 140}, {400, 140}, {401, 120}, {420, 120},
                                        {450, 120}, {451, 100}, {1200, 100}};
    for (auto [larghezza, scala] : casi) QCOMPARE(stampa::ScalaStampaGriglia(larghezza), scala);
  }

  void everyChosenRowIsPrintedOnceAcrossThePages() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto g = Griglia(150);
    TFormStampaTabella f(g.get(), QStringLiteral("Tabella di prova"));

    const QString tutta = dir.filePath(QStringLiteral("tutta.pdf"));
    QPrinter p1(QPrinter::HighResolution);
    stampa::ImpostaStampanteTabella(p1);
    PdfSu(p1, tutta);
    // 150 rows cannot fit on one page, and the returned count must match the page objects in the
    // file.
    const int pagine = f.StampaSu(p1);
    QVERIFY(pagine > 1);
    QCOMPARE(PaginePdf(tutta), pagine);

    // Rows 5 to 9 fit on a single page.
    f.Pos1()->setValue(5);
    f.Pos2()->setValue(9);
    const QString parte = dir.filePath(QStringLiteral("parte.pdf"));
    QPrinter p2(QPrinter::HighResolution);
    stampa::ImpostaStampanteTabella(p2);
    PdfSu(p2, parte);
    QCOMPARE(f.StampaSu(p2), 1);
    QCOMPARE(PaginePdf(parte), 1);

    const QStringList testoTutta = TestoPagine(tutta);
    if (testoTutta.isEmpty()) QSKIP("pdftotext is not installed");
    // pdftotext's page split must agree with the printer's page count.
    QCOMPARE(testoTutta.size(), pagine);
    for (int r = 1; r <= 150; ++r) {
      // Each row's column-2 text appears exactly once, so no row is lost or repeated at a page
      // break.
      QCOMPARE(Occorrenze(testoTutta, QStringLiteral("R%1C2").arg(r)), 1);
    }
    // The captions head every page, the title only the first.
    QCOMPARE(Occorrenze(testoTutta, QStringLiteral("Colonna3")), pagine);
    QVERIFY(testoTutta[0].contains(QStringLiteral("Tabella di prova")));
    QVERIFY(!testoTutta[1].contains(QStringLiteral("Tabella di prova")));
    // The footer on the last page numbers it as N of N.
    QVERIFY(testoTutta.back().contains(QStringLiteral("Pagina %1 di %1").arg(pagine)));

    const QStringList testoParte = TestoPagine(parte);
    for (int r = 1; r <= 150; ++r) {
      // Only screen rows 5 to 9 reach the partial printout.
      QCOMPARE(Occorrenze(testoParte, QStringLiteral("R%1C1").arg(r)), r >= 5 && r <= 9 ? 1 : 0);
    }
  }

  void columnsWiderThanThePageGoOnFurtherPages() {
    QTemporaryDir dir;
    auto g = Griglia(5, 12, 160);  // about 1900 pixels wide
    // Hidden column index 4 holds the "C5" texts, which must not be printed at all.
    g->setColumnHidden(4, true);
    stampa::TOpzioniStampaGriglia o;
    o.Righe = stampa::RigheInOrdine(*g);
    // A width of 1900 maps to scale 100, the smallest in the table above.
    o.Scala = stampa::ScalaStampaGriglia(1900);
    const QString file = dir.filePath(QStringLiteral("larga.pdf"));
    QPrinter p(QPrinter::HighResolution);
    stampa::ImpostaStampanteTabella(p);
    PdfSu(p, file);
    const int pagine = stampa::StampaGrigliaSu(p, *g, o);
    QVERIFY(pagine > 1);
    const QStringList testo = TestoPagine(file);
    if (testo.isEmpty()) QSKIP("pdftotext is not installed");
    for (int r = 1; r <= 5; ++r) {
      for (int c = 1; c <= 12; ++c) {
        // Columns past the page width go on further pages without being repeated. Only the hidden
        // column is missing.
        QCOMPARE(Occorrenze(testo, QStringLiteral("R%1C%2").arg(r).arg(c)), c == 5 ? 0 : 1);
      }
    }
  }

  void stampaAsksForThePrinterFirst() {
    QTemporaryDir dir;
    auto g = Griglia(30);
    const QString file = dir.filePath(QStringLiteral("stampa.pdf"));

    // Cancelling the printer setup prints nothing and closes the window.
    {
      TFormStampaTabella f(g.get(), QStringLiteral("Prova"));
      // The form's own printer is pointed at a PDF file, so the file's existence shows whether
      // anything was printed.
      PdfSu(f.Stampante(), file);
      f.show();
      bool impostazioni = false;
      // The handler runs when the print setup dialog opens modally during the click below, before
      // mouseClick returns.
      QuandoModale(this, [&](QWidget* w) {
        if (auto* d = qobject_cast<QPrintDialog*>(w)) {
          impostazioni = true;
          d->reject();
        }
      });
      QTest::mouseClick(f.PulsanteStampa(), Qt::LeftButton);
      QVERIFY(impostazioni);
      QVERIFY(!f.isVisible());
      QCOMPARE(f.result(), int{QDialog::Rejected});
      QCOMPARE(f.PagineStampate(), 0);
      // A cancelled setup must not create the output file.
      QVERIFY(!QFile::exists(file));
    }
    // Confirming it prints the chosen rows.
    {
      TFormStampaTabella f(g.get(), QStringLiteral("Prova"));
      PdfSu(f.Stampante(), file);
      f.show();
      QuandoModale(this, [&](QWidget* w) {
        if (auto* d = qobject_cast<QPrintDialog*>(w)) d->accept();
      });
      QTest::mouseClick(f.PulsanteStampa(), Qt::LeftButton);
      QVERIFY(!f.isVisible());
      QVERIFY(f.PagineStampate() >= 1);
      // PagineStampate reports what StampaSu produced, checked against the file.
      QCOMPARE(PaginePdf(file), f.PagineStampate());
    }
  }

  void theGridPagesPrintButtonOpensTheWindow() {
    QWidget pagina;
    pagina.setWindowTitle(QStringLiteral("Frequenze"));
    // The page holds a grid of 3 rows, so the print window should offer rows 1 to 3.
    QTableWidget* g = CreaGriglia({QStringLiteral("Cas."), QStringLiteral("Freq.")}, 3, &pagina);
    QWidget* pulsanti = PulsantiStampaEsporta(g, &pagina);
    // The print button is found by its object name, not its caption.
    auto* stampa = pulsanti->findChild<QPushButton*>(QStringLiteral("StampaTabella"));
    QVERIFY(stampa != nullptr);
    QVERIFY(stampa->isEnabled());
    pagina.show();
    int righe = -1;
    QuandoModale(this, [&](QWidget* w) {
      if (auto* f = qobject_cast<TFormStampaTabella*>(w)) {
        righe = f->Pos2()->value();
        // Cancelling closes the modal window so the click below can return.
        f->PulsanteAnnulla()->click();
      }
    });
    QTest::mouseClick(stampa, Qt::LeftButton);
    QCOMPARE(righe, 3);
  }
};

QTEST_MAIN(TestStampaTabella)
#include "test_stampa_tabella.moc"
