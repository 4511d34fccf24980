// The check windows driven offscreen: "Spoglio" counts the settine of the
// system's columns by points against the winning column, "Calcolo delle
// Garanzie del Sistema" shows the guarantee figures, and result grids are
// saved as CSV text and as Excel workbooks.
#include <QApplication>
#include <QBarSet>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <string>

#include "cli/Notazione.h"
#include "document/Contesto.h"
#include "reduction/Garanzie.h"
#include "reduction/Vincite.h"
#include "tests/Aiuti.h"
#include "ui/EsportaGriglia.h"
#include "ui/FormAnalisiStorica.h"
#include "ui/FormGaranzie.h"
#include "ui/FormSpoglio.h"
#include "ui/Griglia.h"
#include "ui/PannelloSc.h"

using namespace calvendo;
using namespace calvendo::ui;

namespace {

// Reads a forecast in the command-line notation; value() throws if the text does not read, failing
// the test.
T_Colonna P(const char* testo) {
  std::string e;
  return cli::LeggiPronostico(testo, e).value();
}

// A small system: a forecast of 9 matches (4 + 4 + 1) and columns of
// different sizes drawn from it.
void RiempiSistema(T_Sistema& s) {
  // The matches left as "." are outside the system, so the panel and the tally look only at the
  // played ones.
  s.Pronostico = P("1X 1X 1 1 . . X2 X 1 1 . . 0-0 . .");
  s.ListaColonne.Clear();
  s.ListaColonne.AggiungiColonna(P("1 1 1 . . . X X 1 . . . 0-0 . ."));
  s.ListaColonne.AggiungiColonna(P("X 1 . 1 . . 2 X . 1 . . 0-0 . ."));
  // The only multiple column: it develops into more than one settina, so the settina count differs
  // from the column count.
  s.ListaColonne.AggiungiColonna(P("1X 1 1 1 . . X2 X 1 1 . . 0-0 . ."));
  s.ListaColonne.AggiungiColonna(P("1 X 1 . . . 2 X 1 . . . 0-0 . ."));
}

// The same tally as the window's, counted here settina by settina.
TVincite ContaSettine(const T_GestoreListaColonne& lista, const T_Colonna& vin) {
  // Zeroed tally indexed by points 0 to 7.
  TVincite v{};
  T_GestoreListaColonne settine;
  for (T_ListaColonne p = lista.First; p != nullptr; p = p->Next) {
    // Each column is expanded into settine, and each settina's points against the winning column
    // are counted; points outside 0 to 7 are skipped.
    settine.SviluppaInSettine(p->Col, true);
    for (T_ListaColonne q = settine.First; q != nullptr; q = q->Next) {
      const int punti = CalcolaPunti(vin, q->Col);
      if (punti >= 0 && punti <= 7) ++v[punti];
    }
  }
  return v;
}

// Types into each of the 15 fields with key clicks so the window reacts as to typing; campi must
// hold 15 entries, indexed from 0.
void ScriviColonnaVincente(TFormSpoglio& f, const QStringList& campi) {
  for (int p = 1; p <= 15; ++p) {
    f.Campo(p)->clear();
    QTest::keyClicks(f.Campo(p), campi[p - 1]);
  }
}

// An unreadable file gives an empty array, which then fails the comparison it feeds.
QByteArray Leggi(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

}  // namespace

class TestFinestreVerifica : public QObject {
  Q_OBJECT
 private slots:
  // LeggiCampoColonna takes a position and its text and returns a bit mask: "1x" reads
  // case-insensitively as 1 and X, "." as no sign, "3" not at all; at 13, "0-0+a" sets bits 0 and
  // 15, and a plain sign at 14 does not read.
  void theFieldsReadTheProgramNotation() {
    QCOMPARE(LeggiCampoColonna(1, QStringLiteral("1x")).value(), unsigned{kSegno1 | kSegnoX});
    QCOMPARE(LeggiCampoColonna(5, QStringLiteral("2")).value(), unsigned{kSegno2});
    QCOMPARE(LeggiCampoColonna(3, QStringLiteral(".")).value(), 0u);
    QVERIFY(!LeggiCampoColonna(3, QStringLiteral("3")).has_value());
    QCOMPARE(LeggiCampoColonna(13, QStringLiteral("0-0+a")).value(), (1u << 0) | (1u << 15));
    QVERIFY(!LeggiCampoColonna(14, QStringLiteral("1")).has_value());
  }

  void spoglioCountsTheSettineOfTheSystem() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TContestoProgramma c(test::CartelleDiProva(dir.path().toStdString()));
    RiempiSistema(*c.Sistema);
    // Names set on ticket row 21 must reach the panel, which is checked below.
    c.Sistema->Schedina[21].SquadraCasa.Imposta("Roma");
    c.Sistema->Schedina[21].SquadraFuoriCasa.Imposta("Lazio");

    TFormSpoglio f(c);
    f.show();
    QCOMPARE(f.Colonne().NumeroDiColonne, 4);
    // The ticket panel shows the system's 15 matches and forecast, for
    // reading only: a click selects nothing.
    TPannelloSc* pannello = f.PannelloSchedina();
    QCOMPARE(pannello->Tipo(), TPannelloSc::kTipoVisualizza);
    QCOMPARE(pannello->PartiteVisualizzate(), 15);
    QVERIFY(pannello->Pronostico() == c.Sistema->Pronostico);
    QCOMPARE(pannello->Squadre()[21].SquadraCasa.Testo(), std::string("Roma"));
    QCOMPARE(pannello->Squadre()[21].SquadraFuoriCasa.Testo(), std::string("Lazio"));
    // A click on row 12's home-team area; a viewing panel must select nothing and mark nothing
    // changed.
    QTest::mouseClick(pannello, Qt::LeftButton, {},
                      QPoint(pannello->XCasa() + 2, pannello->YRiga(12) + 2));
    T_ListaPartite scelte{};
    pannello->GetPartiteSelezionate(scelte);
    for (bool b : scelte) QVERIFY(!b);
    QVERIFY(!pannello->GetModificato());
    // Before a winning column is typed there is no tally, both buttons are off and all eight bars
    // are zero.
    QVERIFY(!f.SpoglioEffettuato());
    QVERIFY(!f.PulsanteSchedine()->isEnabled());
    QVERIFY(!f.PulsanteDebug()->isEnabled());
    for (int i = 0; i < 8; ++i) QCOMPARE(f.Barre()->at(i), 0.0);

    const QStringList campi = {QStringLiteral("1"),   QStringLiteral("1"),   QStringLiteral("1"),
                               QStringLiteral("2"),   QStringLiteral("X"),   QStringLiteral("1"),
                               QStringLiteral("X"),   QStringLiteral("X"),   QStringLiteral("1"),
                               QStringLiteral("1"),   QStringLiteral("2"),   QStringLiteral("X"),
                               QStringLiteral("0-0"), QStringLiteral("1-1"), QStringLiteral("A")};
    // Filling the fields runs the tally by itself, with no button to press.
    ScriviColonnaVincente(f, campi);
    QVERIFY(f.SpoglioEffettuato());
    QVERIFY(f.PulsanteSchedine()->isEnabled());
    // A 15-match result is longer than the development's 7: debug would only
    // refuse.
    QVERIFY(!f.PulsanteDebug()->isEnabled());

    const T_Colonna vin = P("1 1 1 2 X 1 X X 1 1 2 X 0-0 1-1 A");
    QVERIFY(f.ColonnaVincente().value() == vin);
    // The window's counts must agree with both the tally counted here and the model's Spoglio.
    const TVincite attese = ContaSettine(c.Sistema->ListaColonne, vin);
    const TVincite modello = Spoglio(c.Sistema->ListaColonne, vin);
    std::int32_t totale = 0;
    for (int i = 0; i < 8; ++i) {
      QCOMPARE(f.Ris()[i], attese[i]);
      QCOMPARE(f.Ris()[i], modello[i]);
      QCOMPARE(f.Contatore(i)->text(), QString::number(attese[i]));
      QCOMPARE(f.Barre()->at(i), static_cast<double>(attese[i]));
      totale += attese[i];
    }
    // Every settina lands in some bar, so the bars add up to the number of single columns.
    QCOMPARE(static_cast<std::int64_t>(totale), c.Sistema->ListaColonne.ColonneSingole());
    // At least one settina reaches 7 and one 6, so the tally is not trivially zero at the top.
    QVERIFY(attese[7] > 0);
    QVERIFY(attese[6] > 0);
    // A single winning column: its Sette count is the guarantee tally's.
    T_GestoreListaColonne settine;
    for (T_ListaColonne p = c.Sistema->ListaColonne.First; p != nullptr; p = p->Next) {
      // Expanded here with the flag off, as TabellaVincite expects, to compare only the Sette
      // count.
      settine.SviluppaInSettine(p->Col, false);
    }
    QCOMPARE(f.Ris()[7], TabellaVincite(settine, vin)[7]);

    // A winning column short of a played match in section 3 does not run.
    f.Campo(13)->setText(QStringLiteral("."));
    f.Campo(14)->setText(QStringLiteral("."));
    f.Campo(15)->setText(QStringLiteral("."));
    QVERIFY(!f.SpoglioEffettuato());
    QVERIFY(!f.PulsanteSchedine()->isEnabled());
    for (int i = 0; i < 8; ++i) {
      QCOMPARE(f.Contatore(i)->text(), QStringLiteral("0"));
      QCOMPARE(f.Barre()->at(i), 0.0);
    }
    // A field that does not read is no column at all.
    f.Campo(13)->setText(QStringLiteral("0-0"));
    QVERIFY(f.SpoglioEffettuato());
    // "7" is no sign, so the whole winning column stops reading.
    f.Campo(2)->setText(QStringLiteral("7"));
    QVERIFY(!f.ColonnaVincente().has_value());
    QVERIFY(!f.SpoglioEffettuato());
    // "Azzera" empties the editor.
    f.Campo(2)->setText(QStringLiteral("1"));
    QVERIFY(f.SpoglioEffettuato());
    // "Azzera" clears all 15 fields and with them the tally.
    QTest::mouseClick(f.PulsanteAzzera(), Qt::LeftButton);
    QVERIFY(!f.SpoglioEffettuato());
    for (int p = 1; p <= 15; ++p) QVERIFY(f.Campo(p)->text().isEmpty());
  }

  void anEmptyCheckSetGivesEightZeroBars() {
    QTemporaryDir dir;
    TContestoProgramma c(test::CartelleDiProva(dir.path().toStdString()));
    // A new context with no columns in the system.
    TFormSpoglio f(c);
    f.show();
    ScriviColonnaVincente(
        f, QString(QStringLiteral("1 1 1 . . . X X X . . . 0-0 . .")).split(QLatin1Char(' ')));
    QVERIFY(f.SpoglioEffettuato());
    for (int i = 0; i < 8; ++i) QCOMPARE(f.Barre()->at(i), 0.0);
    // No settina to show: "Schedine" stays off.
    QVERIFY(!f.PulsanteSchedine()->isEnabled());
  }

  // The main window's commands call these entry points.
  void theEntryPointsOpenTheWindowsOnTheSystemColumns() {
    QTemporaryDir dir;
    TContestoProgramma c(test::CartelleDiProva(dir.path().toStdString()));
    RiempiSistema(*c.Sistema);
    int colonne = -1;
    QTimer sonda;
    sonda.setInterval(10);
    // The windows are modal; the timer polls the active modal widget, records what it shows and
    // accepts it so the entry point returns.
    connect(&sonda, &QTimer::timeout, this, [&] {
      auto* f = qobject_cast<TFormSpoglio*>(QApplication::activeModalWidget());
      if (f == nullptr || !f->isVisible()) return;
      colonne = f->Colonne().NumeroDiColonne;
      f->accept();
    });
    sonda.start();
    // Returns only after the modal window is closed by the timer.
    EseguiSpoglio(c, nullptr);
    sonda.stop();
    QCOMPARE(colonne, 4);

    // The guarantee window opens once the calculation is over.
    int righe = -1;
    QTimer sondaGaranzie;
    sondaGaranzie.setInterval(10);
    connect(&sondaGaranzie, &QTimer::timeout, this, [&] {
      auto* f = qobject_cast<TFormGaranzie*>(QApplication::activeModalWidget());
      if (f == nullptr || !f->isVisible()) return;
      righe = f->Griglia()->rowCount();
      f->accept();
    });
    sondaGaranzie.start();
    EseguiGaranzie(c, nullptr);
    sondaGaranzie.stop();
    // Three rows, the guarantee counts 7, 8 and 9 of this system.
    QCOMPARE(righe, 3);
  }

  void theGuaranteeWindowShowsTheCalculation() {
    QTemporaryDir dir;
    TContestoProgramma c(test::CartelleDiProva(dir.path().toStdString()));
    T_Sistema& s = *c.Sistema;
    RiempiSistema(s);
    {
      // The progress window lives only in this block and is hidden once the calculation ends.
      TProgressoGaranzie progresso(nullptr);
      QVERIFY(CalcolaGaranzie(s, &progresso));
      QVERIFY(!progresso.Finestra()->isVisible());
    }
    // The same figures as the model computes on its own.
    TElencoVincite attese;
    // The model-only calculation, whose figures the grid must match.
    QVERIFY(CalcolaGaranzie(s.Pronostico, s.ListaColonne, attese));

    TFormGaranzie f(s.ElencoVincite);
    f.show();
    QCOMPARE(f.windowTitle(), QStringLiteral("Calcolo delle Garanzie del Sistema"));
    QTableWidget* g = f.Griglia();
    int maxCasi = 0;
    int riga = 0;
    // Index k-7 maps 7 to 15 matches onto 0 to 8; a count with no cases gets no row.
    for (int k = 7; k <= 15; ++k) {
      const TListaVincite& l = attese[static_cast<std::size_t>(k - 7)];
      maxCasi = std::max(maxCasi, static_cast<int>(l.Casi.size()));
      if (l.Casi.empty()) continue;
      QCOMPARE(g->item(riga, 0)->text(), QString::number(k));
      // One number when min and max agree, otherwise a range such as "2-5".
      const QString vinTot = l.ScVincentiMin == l.ScVincentiMax
                                 ? QString::number(l.ScVincentiMin)
                                 : QString::number(l.ScVincentiMin) + QLatin1Char('-') +
                                       QString::number(l.ScVincentiMax);
      QCOMPARE(g->item(riga, 1)->text(), vinTot);
      QCOMPARE(g->item(riga, 2)->text(), Numero(l.Perc, 2));
      // Case columns are filled only when there is more than one case: case v takes columns 3+2v
      // and 4+2v, so the second case lands in 5 and 6.
      if (l.Casi.size() > 1) {
        for (std::size_t v = 0; v < l.Casi.size(); ++v) {
          const int col = 3 + 2 * static_cast<int>(v);
          QCOMPARE(g->item(riga, col)->text(), QString::number(l.Casi[v].ScVincenti));
          QCOMPARE(g->item(riga, col + 1)->text(), Numero(l.Casi[v].Perc, 2));
        }
      } else {
        // A single case leaves every case cell with no item at all.
        for (int col = 3; col < g->columnCount(); ++col) QCOMPARE(g->item(riga, col), nullptr);
      }
      ++riga;
    }
    QCOMPARE(g->rowCount(), riga);
    QCOMPARE(riga, 3);  // k = 7, 8, 9
    QCOMPARE(f.MaxCasi(), maxCasi);
    QVERIFY(maxCasi > 1);
    // Three fixed columns plus two per case of the row with the most cases.
    QCOMPARE(g->columnCount(), 3 + 2 * maxCasi);
    QCOMPARE(g->horizontalHeaderItem(3)->text(), QStringLiteral("Caso 1\nVinc."));
    QCOMPARE(g->horizontalHeaderItem(4)->text(), QStringLiteral("Caso 1\nPerc."));

    // The detail bands follow the check box.
    QVERIFY(f.Dettagli()->isEnabled());
    QVERIFY(!f.Dettagli()->isChecked());
    // Detail columns start hidden and the check box shows and hides them all together.
    for (int col = 3; col < g->columnCount(); ++col) QVERIFY(g->isColumnHidden(col));
    QTest::mouseClick(f.Dettagli(), Qt::LeftButton);
    QVERIFY(f.Dettagli()->isChecked());
    for (int col = 0; col < g->columnCount(); ++col) QVERIFY(!g->isColumnHidden(col));
    QTest::mouseClick(f.Dettagli(), Qt::LeftButton);
    for (int col = 3; col < g->columnCount(); ++col) QVERIFY(g->isColumnHidden(col));
  }

  void noColumnsGiveAnEmptyTableAndNoDetails() {
    QTemporaryDir dir;
    TContestoProgramma c(test::CartelleDiProva(dir.path().toStdString()));
    T_Sistema& s = *c.Sistema;
    s.Pronostico = P("1X 1X 1 1 . . X2 X 1 1 . . 0-0 . .");
    // The calculation still succeeds with no columns; the grid is empty and the check box is
    // disabled.
    QVERIFY(CalcolaGaranzie(s));
    TFormGaranzie f(s.ElencoVincite);
    f.show();
    QCOMPARE(f.Griglia()->rowCount(), 0);
    QCOMPARE(f.MaxCasi(), 0);
    QVERIFY(!f.Dettagli()->isEnabled());
  }

  void annullaStopsTheCalculation() {
    QTemporaryDir dir;
    TContestoProgramma c(test::CartelleDiProva(dir.path().toStdString()));
    RiempiSistema(*c.Sistema);
    TProgressoGaranzie progresso(nullptr);
    // Inizia shows the progress window with its "Annulla" button, the first push button found in
    // it.
    progresso.Inizia("Elaborazione in corso...");
    QVERIFY(!progresso.Annullato());
    auto* annulla = progresso.Finestra()->findChild<QPushButton*>();
    QVERIFY(annulla != nullptr);
    QCOMPARE(annulla->text(), QStringLiteral("Annulla"));
    QTest::mouseClick(annulla, Qt::LeftButton);
    QVERIFY(progresso.Annullato());
    // A progress already cancelled makes the calculation return false.
    QVERIFY(!CalcolaGaranzie(*c.Sistema, &progresso));
  }

  void gridsAreSavedAsCsvAndXlsx() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QWidget finestra;
    QTableWidget* g = CreaGriglia(
        {QStringLiteral("Partite"), QStringLiteral("Vinc."), QStringLiteral("Caso 1\nPerc.")}, 2,
        &finestra);
    ImpostaCella(g, 0, 0, QStringLiteral("7"));
    ImpostaCella(g, 0, 1, QStringLiteral("1-3"));
    ImpostaCella(g, 0, 2, QStringLiteral("12,50"));
    ImpostaCella(g, 1, 0, QStringLiteral("8"));
    // A value holding ";" must be quoted in the CSV.
    ImpostaCella(g, 1, 1, QStringLiteral("Più;vinte"));
    // The hidden column is still written, its empty cell in row 1 giving the trailing ";".
    g->setColumnHidden(2, true);

    const QString csv = dir.filePath(QStringLiteral("tabella.csv"));
    QVERIFY(ScriviGrigliaCsv(g, csv));
    QCOMPARE(QString::fromUtf8(Leggi(csv)),
             QStringLiteral("Partite;Vinc.;Caso 1 Perc.\n7;1-3;12,50\n8;\"Più;vinte\";\n"));

    const QString xlsx = dir.filePath(QStringLiteral("tabella.xlsx"));
    QVERIFY(ScriviGrigliaXlsx(g, xlsx));
    const QByteArray dati = Leggi(xlsx);
    QVERIFY(dati.size() > 100);
    // An xlsx is a zip archive, so it starts with "PK" and names the worksheet part inside.
    QVERIFY(dati.startsWith("PK"));
    QVERIFY(dati.contains("xl/worksheets/sheet1.xml"));

    // A folder that does not exist cannot take the file.
    QVERIFY(!ScriviGrigliaCsv(g, dir.filePath(QStringLiteral("manca/tabella.csv"))));
    QVERIFY(!ScriviGrigliaXlsx(g, dir.filePath(QStringLiteral("manca/tabella.xlsx"))));
  }

  void theExportButtonOfAGridPageSavesTheGrid() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QWidget pagina;
    QTableWidget* g = CreaGriglia({QStringLiteral("Cas."), QStringLiteral("Freq.")}, 1, &pagina);
    ImpostaCella(g, 0, 0, QStringLiteral("1"));
    ImpostaCella(g, 0, 1, QStringLiteral("42"));
    // Returns the container holding the two buttons, found below by object name.
    QWidget* pulsanti = PulsantiStampaEsporta(g, &pagina);
    auto* stampa = pulsanti->findChild<QPushButton*>(QStringLiteral("StampaTabella"));
    auto* esporta = pulsanti->findChild<QPushButton*>(QStringLiteral("EsportaExcel"));
    QVERIFY(stampa != nullptr && esporta != nullptr);
    QCOMPARE(stampa->text(), QStringLiteral("Stampa tabella"));
    QCOMPARE(esporta->text(), QStringLiteral("Esporta in excel"));
    QVERIFY(stampa->isEnabled());
    QVERIFY(esporta->isEnabled());
    pagina.show();

    // The save dialog gets a CSV name; the extension chooses the format.
    const QString file = dir.filePath(QStringLiteral("frequenze.csv"));
    bool dialogo = false;
    QTimer sonda;
    sonda.setInterval(10);
    // Polls for the modal save dialog and fills its file name edit; while that edit is not found
    // it keeps polling.
    connect(&sonda, &QTimer::timeout, this, [&] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (d == nullptr) return;
      auto* nome = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (nome == nullptr) return;
      dialogo = true;
      nome->setText(file);
      static_cast<QDialog*>(d)->accept();
    });
    sonda.start();
    // The click returns only after the dialog has closed.
    QTest::mouseClick(esporta, Qt::LeftButton);
    sonda.stop();
    QVERIFY(dialogo);
    // The ".csv" extension chose the CSV writer, so the file holds text, not a workbook.
    QCOMPARE(QString::fromUtf8(Leggi(file)), QStringLiteral("Cas.;Freq.\n1;42\n"));
  }
};

// QTEST_MAIN builds the QApplication and runs each private slot in turn.
QTEST_MAIN(TestFinestreVerifica)
#include "test_ui_verifica.moc"
