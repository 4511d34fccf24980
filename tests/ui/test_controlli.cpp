// The ticket editor controls driven offscreen with mouse clicks
// and keys; the checks read the model records back and count the change
// reports.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include "document/Schedina.h"
#include "tests/ui/AiutiFinestre.h"
#include "tests/ui/TastiPronostico.h"
#include "ui/ControlliPronostico.h"
#include "ui/EditColonna.h"
#include "ui/EditSchedina.h"
#include "ui/PannelloSc.h"
#include "ui/QuattroColonne.h"

using namespace calvendo;
using namespace calvendo::ui;
using calvendo::test::Premi;

namespace {

// Shows a control in its own window and makes it active, so that focus and
// keys work offscreen.
bool Mostra(QWidget& w) {
  w.show();
  w.activateWindow();
  // qWaitForWindowActive gives up after QTest's default wait and then returns false; every caller
  // wraps this in QVERIFY, so a test stops before it sends keys that no focus widget would
  // receive.
  return QTest::qWaitForWindowActive(&w);
}

// Types into whichever widget holds the focus, one key at a time (an opening
// key may move the focus into a cell editor).
void Digita(const QString& testo) {
  for (const QChar c : testo) {
    // The focus widget is read again before every key: the opening key can make the grid hand
    // focus to its in-place line edit, and the later keys must reach that editor.
    QWidget* w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::keyClick(w, c.toLatin1());
  }
}

// The signs of matches 1-12, "." for a match without any.
std::string SegniToStr(const T_Colonna& c) {
  std::string s;
  // Walks the twelve matches in match order, not slot order, so the string reads as the ticket
  // does; X and 2 on match 1 alone gives "X2 . . . . . . . . . . .".
  for (int m = 1; m <= 12; ++m) {
    // PosizioneDiPartita turns a match number into its index in Segni; the tests below find match
    // 7 at slot 11 and match 12 at slot 16.
    const unsigned segno = c.Segni[static_cast<std::size_t>(PosizioneDiPartita(m))];
    if (m > 1) s += ' ';
    s += segno != 0 ? SegnoToStr(segno) : std::string(".");
  }
  return s;
}

// Presses Return on whatever holds the focus, so an open cell editor, not the grid behind it, gets
// the key and commits its text.
void Invio() {
  QWidget* w = QApplication::focusWidget();
  QVERIFY(w);
  QTest::keyClick(w, Qt::Key_Return);
}

// The centre of the sign cell of a match (1-12), column 0-2.
QPoint CentroSegno(const TGraphPronostico& g, int partita, int colonna) {
  // The extra 1 on y steps past the horizontal grid line, which the score test below places at Y
  // mod the row height = 1.
  return g.AngoloCella(partita, colonna) + QPoint(g.LSegno() / 2, g.ASegno() / 2 + 1);
}

// Outcomes are counted from 1: outcome 1 of match 13 is bit 0 of Risultati[1] in
// semaforoPronostico.
QPoint CentroRisultato(const TGraphPronosticoRisultati& g, int partita, int risultato) {
  return g.AngoloCella(partita, risultato) + QPoint(g.LCella() / 2, g.ACella() / 2 + 1);
}

// Returns the stored text of a 30-character team field as std::string, so QCOMPARE can print both
// sides on a mismatch.
std::string Nome(const TTestoCorto<30>& t) {
  return t.Testo();
}

// The editor's background picture in the program folder.
QString CartellaImmagini() {
  // Built from the executable's folder rather than the working directory, so the test writes the
  // same file the editor loads in maschera().
  return QCoreApplication::applicationDirPath() + QStringLiteral("/Immagini");
}
void RimuoviMaschera() {
  // The file goes first because QDir::rmdir removes only an empty folder; a folder holding
  // anything else is left in place.
  QFile::remove(CartellaImmagini() + QStringLiteral("/Calvendo.Bmp"));
  QDir().rmdir(CartellaImmagini());
}

// Compares only the three sign fields of each entry from 1 to size(), so tables that differ in any
// other field still count as equal.
bool Uguali(const T_Valori& a, const T_Valori& b) {
  for (std::size_t i = 1; i <= a.size(); ++i) {
    if (a[i].Segno1 != b[i].Segno1 || a[i].SegnoX != b[i].SegnoX || a[i].Segno2 != b[i].Segno2) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Each private slot is one test, run in declaration order; a slot whose name ends in _data
// supplies the rows that the slot of the same name reads with QFETCH, and that slot runs once per
// row.
class TestControlli : public QObject {
  Q_OBJECT

 private slots:
  // The tooltip must appear only when the name is cut off in its cell, and then it must show the
  // whole name.
  void aTeamNameTooLongForItsCellShowsWholeOnHover() {
    TEditPartite e;
    e.show();
    T_Schedina sch{};
    // Match 2 is row 1 of the first grid; column 1 holds the home team and column 2 the away team.
    PartitaSchedina(sch, 2).SquadraCasa.Imposta("FC Internazionale Milano");
    PartitaSchedina(sch, 2).SquadraFuoriCasa.Imposta("Inter");
    e.SetSchedina(sch);
    auto* g = e.findChildren<TGrigliaCelle*>().value(0);
    QVERIFY(g != nullptr);
    auto suggerimento = [&](int colonna) {
      // Hidden before each probe, so a tip left by the previous probe is not read back as the
      // answer.
      QToolTip::hideText();
      const QPoint p = g->visualItemRect(g->item(1, colonna)).center();
      // A ToolTip help event at the cell centre, in viewport coordinates plus the global position,
      // does the work of hovering the mouse there.
      QHelpEvent h(QEvent::ToolTip, p, g->viewport()->mapToGlobal(p));
      QApplication::sendEvent(g->viewport(), &h);
      return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QCOMPARE(suggerimento(2), QString());  // "Inter" fits: no tip
    QCOMPARE(suggerimento(1), QStringLiteral("FC Internazionale Milano"));
  }

  // A picture left by an interrupted run would change the editors.
  void initTestCase() { RimuoviMaschera(); }
  // Runs after the last test, so no picture written during the run is left in the program folder.
  void cleanupTestCase() { RimuoviMaschera(); }

  // ---------------------------------------------------------------------
  // Sign grid: where a click lands and what it toggles.
  void graphPronostico_data() {
    // x and y are the click in grid pixels; slot is the Segni index that should get the mark, 0
    // when the click must change nothing; maschera is the sign bit expected there.
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("maschera");
    // The grid of the ticket editor: 63 x 246, cells 21 x 20, gap 5.
    const int l = 21;
    const int a = 20;
    // Rows of matches 7-12 sit below the gap: the X of match 7 is probed at y = 6*20 + 5 + 10 =
    // 135 and must land in slot 11.
    const int g = TGraphPronostico::kGapGruppi;
    QTest::newRow("1 of match 1") << l / 2 << a / 2 << 1 << int{kSegno1};
    QTest::newRow("X of match 7, below the gap")
        << l + l / 2 << 6 * a + g + a / 2 << 11 << int{kSegnoX};
    QTest::newRow("2 of match 12") << 2 * l + l / 2 << 11 * a + g + a / 2 << 16 << int{kSegno2};
    QTest::newRow("2 of match 6, above the gap") << 2 * l + 5 << 5 * a + 10 << 6 << int{kSegno2};
    // y from 122 to 124 (6*20+2 up to 6*20+5-1) lies in the gap, where a click marks nothing.
    QTest::newRow("gap between rows 6 and 7") << l + l / 2 << 6 * a + 2 << 0 << 0;
    QTest::newRow("gap, last pixel") << l + l / 2 << 6 * a + g - 1 << 0 << 0;
    // x = 21 is the line between the 1 and X columns, so the click hits no cell.
    QTest::newRow("vertical grid line") << l << a / 2 << 0 << 0;
    QTest::newRow("horizontal grid line") << l / 2 << 3 * a + 1 << 0 << 0;
    // Below the gap the row lines move with it: 8*20 + 5 + 1 = 166 is a line, as 3*20 + 1 = 61 is
    // above the gap.
    QTest::newRow("horizontal grid line below the gap") << l / 2 << 8 * a + g + 1 << 0 << 0;
    // y = 244, near the bottom of the 246-pixel grid, must select no match.
    QTest::newRow("below the last row") << l / 2 << 12 * a + g - 1 << 0 << 0;
  }
  void graphPronostico() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, slot);
    QFETCH(int, maschera);
    TGraphPronostico g;
    // With the gap of 5 this height is 12*19 + 5 + 13 = 246, the height the other tests use; the
    // two checks below then require cells of 21 x 20.
    g.resize(63, 12 * 19 + TGraphPronostico::kGapGruppi + 13);
    QVERIFY(Mostra(g));
    QCOMPARE(g.LSegno(), 21);
    QCOMPARE(g.ASegno(), 20);
    QSignalSpy spia(&g, &TGraphPronostico::Modificato);
    QTest::mouseClick(&g, Qt::LeftButton, {}, QPoint(x, y));
    T_Colonna atteso{};
    // The expected column is built whole, so the comparison also proves that no other slot was
    // touched.
    if (slot != 0) atteso.ImpostaMaschera(slot, static_cast<unsigned>(maschera));
    QCOMPARE(g.Pronostico(), atteso);
    // One click, one report; a click on a line or in the gap reports nothing and leaves the
    // modified flag off.
    QCOMPARE(spia.count(), slot != 0 ? 1 : 0);
    QCOMPARE(g.GetModificato(), slot != 0);
  }

  void graphPronosticoDoppioClick() {
    TGraphPronostico g;
    g.resize(63, 246);
    QVERIFY(Mostra(g));
    QSignalSpy spia(&g, &TGraphPronostico::Modificato);
    // Column 1 is the X sign; match 7 keeps its signs in Segni[11].
    const QPoint x7 = CentroSegno(g, 7, 1);
    QTest::mouseClick(&g, Qt::LeftButton, {}, x7);
    QCOMPARE(g.Pronostico().Segni[11], kSegnoX);
    // A second click on the same cell takes the sign off again: each click toggles, and each
    // toggle is reported.
    QTest::mouseClick(&g, Qt::LeftButton, {}, x7);
    QCOMPARE(g.Pronostico().Segni[11], std::uint8_t{0});
    QCOMPARE(spia.count(), 2);
    // Other buttons do nothing; SetPronostico clears the flag and reports
    // nothing.
    QTest::mouseClick(&g, Qt::RightButton, {}, x7);
    QCOMPARE(spia.count(), 2);
    T_Colonna c{};
    // 7 puts all three signs on match 1; editSegno shows 7 as the mask for X21.
    c.Segni[1] = 7;
    g.SetPronostico(c);
    QVERIFY(!g.GetModificato());
    QCOMPARE(spia.count(), 2);
    // With one marked match PronosticoCompleto(7) is false; once five more slots carry a sign it
    // turns true.
    QVERIFY(!g.PronosticoCompleto(7));
    for (int p : {2, 3, 11, 12, 13}) c.Segni[static_cast<std::size_t>(p)] = kSegno1;
    g.SetPronostico(c);
    QVERIFY(g.PronosticoCompleto(7));
  }

  void graphPronosticoRisultati() {
    // Rows hold matches 13-15 and columns the outcomes 1 to 16.
    TGraphPronosticoRisultati g;
    g.resize(336, 61);
    QVERIFY(Mostra(g));
    QSignalSpy spia(&g, &TGraphPronosticoRisultati::Modificato);
    QVERIFY(!g.PronosticoCompleto(7));
    // "1-1" is outcome 6; match 14 is slot 22, word 2.
    QTest::mouseClick(&g, Qt::LeftButton, {}, CentroRisultato(g, 14, 6));
    // Outcome n is bit n-1 of the match's word: outcome 6 gives 1 << 5 = 32.
    QCOMPARE(g.Pronostico().Risultati[2], std::uint16_t{1u << 5});
    // Outcome 16 of match 15 sets the top bit of Risultati[3]; editSegno shows this bit as the
    // score A.
    QTest::mouseClick(&g, Qt::LeftButton, {}, CentroRisultato(g, 15, 16));
    QCOMPARE(g.Pronostico().Risultati[3], std::uint16_t{1u << 15});
    QCOMPARE(spia.count(), 2);
    // Two marked scores, with no sign at all, already make PronosticoCompleto(7) true.
    QVERIFY(g.PronosticoCompleto(7));
    // Grid lines: X mod w = 0, Y mod h = 1.
    QTest::mouseClick(&g, Qt::LeftButton, {}, QPoint(5 * g.LCella(), 10));
    QTest::mouseClick(&g, Qt::LeftButton, {}, QPoint(30, g.ACella() + 1));
    QCOMPARE(spia.count(), 2);
  }

  // ---------------------------------------------------------------------
  // The forecast grids with the keyboard: keys typed after a click land in
  // the grid, move its focus cell and toggle marks as the mouse does.
  void tastiPronostico_data() {
    QTest::addColumn<QString>("tasti");   // one character a key; see Premi
    QTest::addColumn<QString>("atteso");  // signs of matches 1-12
    QTest::addColumn<int>("modifiche");
    QTest::newRow("1 on match 1") << "1"
                                  << "1 . . . . . . . . . . ." << 1;
    QTest::newRow("lower-case x, then 2: a double") << "x2"
                                                    << "X2 . . . . . . . . . . ." << 2;
    // X twice puts the sign on and takes it off: two reports, nothing left.
    QTest::newRow("the same sign twice: unchanged") << "XX"
                                                    << ". . . . . . . . . . . ." << 2;
    // Six Downs walk from match 1 to match 7 across the gap, then 2 marks it.
    QTest::newRow("Down over the gap to match 7") << "vvvvvv2"
                                                  << ". . . . . . 2 . . . . ." << 1;
    QTest::newRow("Enter goes down like Down") << "1>1"
                                               << "1 1 . . . . . . . . . ." << 2;
    // Two Rights move the focus cell from the 1 column to the 2 column, and Space toggles the sign
    // there.
    QTest::newRow("Right and Space") << "rr "
                                     << "2 . . . . . . . . . . ." << 1;
    // Four Lefts from the first column stay on it, so Space marks 1.
    QTest::newRow("Left stops at the first sign") << "llll "
                                                  << "1 . . . . . . . . . . ." << 1;
    // Down to match 2, where 1 and 2 give two reports; Up to match 1, where Delete finds nothing
    // to clear and reports nothing.
    QTest::newRow("Up from match 2, then Delete") << "v12^d"
                                                  << ". 12 . . . . . . . . . ." << 2;
    // 1 and 2 on match 1, then Delete removes both: one report per key, three in all.
    QTest::newRow("Delete clears the match") << "12d"
                                             << ". . . . . . . . . . . ." << 3;
    // 3, a, - and 0 are neither signs nor movement keys, so nothing changes.
    QTest::newRow("other keys are refused") << "3a-0"
                                            << ". . . . . . . . . . . ." << 0;
  }
  void tastiPronostico() {
    QFETCH(QString, tasti);
    QFETCH(QString, atteso);
    QFETCH(int, modifiche);
    TGraphPronostico g;
    g.resize(63, 246);
    QVERIFY(Mostra(g));
    // Click focus lets a click start keyboard work; Tab focus lets Tab reach the grid inside the
    // editor, as tastiTraLeDueGriglie checks.
    QCOMPARE(g.focusPolicy() & Qt::ClickFocus, Qt::ClickFocus);
    QCOMPARE(g.focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    // Set directly, the focus starts on match 1, column 0, which the rows above assume.
    g.setFocus();
    QSignalSpy spia(&g, &TGraphPronostico::Modificato);
    Premi(&g, tasti);
    QCOMPARE(QString::fromStdString(SegniToStr(g.Pronostico())), atteso);
    QCOMPARE(spia.count(), modifiche);
  }

  void tastiPronosticoUscite() {
    // Up from match 1 and Down from match 12 leave the grid; a click moves
    // the focus cell where it lands.
    TGraphPronostico g;
    g.resize(63, 246);
    QVERIFY(Mostra(g));
    QSignalSpy sopra(&g, &TGraphPronostico::UscitaSopra);
    QSignalSpy sotto(&g, &TGraphPronostico::UscitaSotto);
    QTest::mouseClick(&g, Qt::LeftButton, {}, CentroSegno(g, 12, 1));
    QVERIFY(g.hasFocus());
    QCOMPARE(g.RigaFuoco(), 11);
    QCOMPARE(g.ColonnaFuoco(), 1);
    // Down from the last row emits UscitaSotto once and keeps the focus cell on row 11.
    Premi(&g, QStringLiteral("v"));
    QCOMPARE(sotto.count(), 1);
    QCOMPARE(g.RigaFuoco(), 11);
    // Twelve Ups: eleven walk from row 11 to row 0 and the twelfth leaves at the top, emitting
    // UscitaSopra once.
    Premi(&g, QStringLiteral("^^^^^^^^^^^^"));
    QCOMPARE(g.RigaFuoco(), 0);
    QCOMPARE(sopra.count(), 1);
  }

  void tastiRisultati_data() {
    QTest::addColumn<QString>("tasti");
    QTest::addColumn<QString>("atteso");  // outcomes of matches 13 / 14 / 15
    QTest::addColumn<int>("modifiche");
    // Home goals, then away goals; the hyphen is optional, so "1-2" and "12" give the same single
    // report.
    QTest::newRow("1-2 with the hyphen") << "1-2"
                                         << "1-2//" << 1;
    QTest::newRow("1-2 without it") << "12"
                                    << "1-2//" << 1;
    // Each complete score is its own mark: 0-0 and then 1-2 both stay on match 13, two reports.
    QTest::newRow("two scores") << "0012"
                                << "0-0,1-2//" << 2;
    QTest::newRow("A, lower case") << "a"
                                   << "A//" << 1;
    // The half-typed 2 is dropped when A arrives.
    QTest::newRow("A while a score is half typed") << "2a"
                                                   << "A//" << 1;
    // 3-3 has no outcome of its own and marks A.
    QTest::newRow("3-3 is one of the other scores: A") << "33"
                                                       << "A//" << 1;
    // Neither 4 nor 9 counts as goals; the row expects no mark and no report.
    QTest::newRow("4 and 9 are no goals") << "1419"
                                          << "//" << 0;
    // Backspace removes the pending home 1, so 2 and 3 give 2-3.
    QTest::newRow("Backspace drops the home goals") << "1b23"
                                                    << "2-3//" << 1;
    QTest::newRow("Down to match 14") << "v32"
                                      << "/3-2/" << 1;
    // Two Enters reach match 15; 1-1 is set and Delete clears it: two reports, nothing left.
    QTest::newRow("Enter to match 15, Delete clears") << ">>11d"
                                                      << "//" << 2;
    // Right moves the focus cell from the first outcome, 0-0, to the second, 0-1, and Space
    // toggles it.
    QTest::newRow("Right and Space: 0-1") << "r "
                                          << "0-1//" << 1;
    // End jumps to the last outcome, A.
    QTest::newRow("End and Space: A") << "e "
                                      << "A//" << 1;
  }
  void tastiRisultati() {
    QFETCH(QString, tasti);
    QFETCH(QString, atteso);
    QFETCH(int, modifiche);
    TGraphPronosticoRisultati g;
    g.resize(336, 61);
    QVERIFY(Mostra(g));
    g.setFocus();
    QSignalSpy spia(&g, &TGraphPronosticoRisultati::Modificato);
    Premi(&g, tasti);
    QStringList esiti;
    // Risultati[1] to [3] hold matches 13 to 15; each word is printed with its 16 outcomes and the
    // three are joined with "/".
    for (std::size_t k = 1; k <= 3; ++k)
      esiti << QString::fromStdString(RisultatiToStr(g.Pronostico().Risultati[k], 16));
    QCOMPARE(esiti.join(QLatin1Char('/')), atteso);
    QCOMPARE(spia.count(), modifiche);
  }

  void tastiTraLeDueGriglie() {
    // In the editor the arrows go on from match 12 into the exact scores and
    // back, and Tab reaches the grids after the team names.
    TEditSchedina e;
    connect(&e, &TEditSchedina::PronosticoSegniModificato, &e, &TEditSchedina::ProcModifica);
    QVERIFY(Mostra(e));
    TGraphPronostico* segni = e.GraphPronostico();
    TGraphPronosticoRisultati* risultati = e.GraphPronosticoRisultati();
    // Focus starts in the third team grid, so the next Tab must land on the sign grid.
    e.EditPartite()->Griglia(3)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), segni);
    // Row 11 is match 12, the last row, so the following Down leaves the sign grid.
    segni->ImpostaCellaFuoco(11, 0);
    // 2 marks match 12 with sign 2 (slot 16); Down hands the focus to the score grid at row 0,
    // match 13.
    Premi(QApplication::focusWidget(), QStringLiteral("2v"));
    QCOMPARE(QApplication::focusWidget(), risultati);
    QCOMPARE(risultati->RigaFuoco(), 0);
    // 1 and 0 set 1-0 on match 13, and Up returns to the sign grid on its last row.
    Premi(QApplication::focusWidget(), QStringLiteral("10^"));
    QCOMPARE(QApplication::focusWidget(), segni);
    QCOMPARE(segni->RigaFuoco(), 11);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), risultati);
    const T_Colonna p = e.Pronostico();
    QCOMPARE(p.Segni[16], kSegno2);
    // IndiceRisultato(1, 0) is the outcome number of 1-0, and its bit is that number minus 1.
    QCOMPARE(p.Risultati[1], static_cast<std::uint16_t>(1u << (IndiceRisultato(1, 0) - 1)));
    // No key may have reached the team grids: every home name stays empty.
    for (int m = 1; m <= kNumeroPartite; ++m) {
      QCOMPARE(Nome(PartitaSchedina(e.GetSchedina(), m).SquadraCasa), std::string());
    }
  }

  void editorIngrandito_data() {
    QTest::addColumn<int>("deltaY");
    // deltaY is the row pitch; 20 is the pitch of a default editor, as editorGeometria uses.
    QTest::newRow("own size") << 20;
    QTest::newRow("one step larger") << 21;
    QTest::newRow("half as large again") << 30;
    QTest::newRow("twice as large") << 40;
  }
  void editorIngrandito() {
    // A larger editor keeps every forecast row level with its match, its
    // parts inside it and apart, and its size as announced.
    QFETCH(int, deltaY);
    TEditSchedina e;
    e.SetDeltaY(deltaY);
    QCOMPARE(e.size(), TEditSchedina::Dimensione(deltaY));
    TEditPartite* partite = e.EditPartite();
    TGraphPronostico* segni = e.GraphPronostico();
    TGraphPronosticoRisultati* risultati = e.GraphPronosticoRisultati();
    auto centroPartita = [&](int m) {
      // Matches 1-6 are the rows of team grid 1 and 7-12 those of grid 2, with column 1 the home
      // team; for m = 8 this is grid 2, row 1.
      TGrigliaCelle* g = partite->Griglia((m - 1) / 6 + 1);
      const QRect r = g->visualItemRect(g->item((m - 1) % 6, 1));
      return g->viewport()->mapTo(&e, r.center()).y();
    };
    for (int m = 1; m <= 12; ++m) {
      // The same vertical centre CentroSegno uses, moved into editor coordinates by the sign
      // grid's own y.
      const int y = segni->y() + segni->AngoloCella(m, 0).y() + 1 + segni->ASegno() / 2;
      // Two pixels of slack; the failing match number is printed.
      QVERIFY2(std::abs(y - centroPartita(m)) <= 2, qPrintable(QString::number(m)));
    }
    QCOMPARE(segni->ASegno(), deltaY);
    QCOMPARE(risultati->ACella(), deltaY);
    QCOMPARE(partite->Griglia(1)->rowHeight(0), deltaY);
    // Every part must lie inside the editor and overlap no other part; object names are printed on
    // failure.
    const QList<QWidget*> parti{partite,
                                segni,
                                risultati,
                                e.GrigliaPercentuali(0),
                                e.GrigliaPercentuali(1),
                                e.GrigliaValori(0),
                                e.GrigliaValori(1),
                                e.SemaforoPronostico(),
                                e.SemaforoPercentuali(),
                                e.SemaforoValori(),
                                e.EditNumero()};
    for (qsizetype i = 0; i < parti.size(); ++i) {
      QVERIFY2(e.rect().contains(parti[i]->geometry()), qPrintable(parti[i]->objectName()));
      // j starts after i, so each pair is checked once.
      for (qsizetype j = i + 1; j < parti.size(); ++j) {
        QVERIFY2(!parti[i]->geometry().intersects(parti[j]->geometry()),
                 qPrintable(parti[i]->objectName() + QLatin1Char(' ') + parti[j]->objectName()));
      }
    }
    // The cells still hold their texts: the widest percentage and a sign.
    QVERIFY(
        QFontMetrics(e.GrigliaPercentuali(0)->font()).horizontalAdvance(QStringLiteral("999")) <=
        e.GrigliaPercentuali(0)->columnWidth(0));
  }

  // ---------------------------------------------------------------------
  // Ticket editor: lights and change flow.
  void semaforoPronostico() {
    TEditSchedina e;
    // The main window answers the sign grid with the change procedure.
    connect(&e, &TEditSchedina::PronosticoSegniModificato, &e, &TEditSchedina::ProcModifica);
    // Here the light goes on exactly when the eighth match is marked, as the checks below show.
    e.SetFormatoSviluppo(8);
    QVERIFY(Mostra(e));
    QSignalSpy modifiche(&e, &TEditSchedina::Modificato);
    QSignalSpy segni(&e, &TEditSchedina::PronosticoSegniModificato);
    TGraphPronostico* g = e.GraphPronostico();
    // Column 0 is sign 1, so six clicks make six reports from the sign grid.
    for (int m : {1, 2, 3, 7, 8, 9})
      QTest::mouseClick(g, Qt::LeftButton, {}, CentroSegno(*g, m, 0));
    TGraphPronosticoRisultati* r = e.GraphPronosticoRisultati();
    // A score reports Modificato but not PronosticoSegniModificato, hence 6 against 7.
    QTest::mouseClick(r, Qt::LeftButton, {}, CentroRisultato(*r, 13, 1));
    QCOMPARE(segni.count(), 6);
    QCOMPARE(modifiche.count(), 7);
    QVERIFY(e.GetModificato());
    QVERIFY(!e.PronosticoGlobaleCompleto(8));
    QVERIFY(e.PronosticoGlobaleCompleto(7));
    QVERIFY(!e.SemaforoPronostico()->Stato());
    // Sign 2 on match 4 makes the eighth marked match and turns the light on.
    QTest::mouseClick(g, Qt::LeftButton, {}, CentroSegno(*g, 4, 2));
    QVERIFY(e.SemaforoPronostico()->Stato());
    const T_Colonna p = e.Pronostico();
    QCOMPARE(p.Segni[4], kSegno2);
    QCOMPARE(p.Segni[11], kSegno1);
    // Outcome 1 of match 13 is bit 0, so Risultati[1] == 1.
    QCOMPARE(p.Risultati[1], std::uint16_t{1});
    // Seven matches with signs plus one with a score.
    QCOMPARE(NumeroPartite(p), 8);
  }

  void editorGeometria() {
    TEditSchedina e;
    // The layout of the editor with a row pitch of 20.
    QCOMPARE(e.EditPartite()->pos(), QPoint(10, 80));
    // At pitch 20 the 6-row grids are 6*20+1 = 121 high, the 3-row grid 3*20+1 = 61, plus two gaps
    // of 5.
    QCOMPARE(e.EditPartite()->size(), QSize(184, 121 + 121 + 61 + 10));
    QCOMPARE(e.GraphPronostico()->geometry(), QRect(219, 81, 63, 246));
    // y 331 puts the score grid just below the 246-pixel sign grid: 81 + 246 + 4.
    QCOMPARE(e.GraphPronosticoRisultati()->geometry(), QRect(219, 331, 336, 61));
    QCOMPARE(e.GrigliaPercentuali(0)->geometry(), QRect(390, 80, 67, 121));
    // 206 = 80 + 121 + 5, level with team grid 2.
    QCOMPARE(e.GrigliaPercentuali(1)->geometry(), QRect(390, 206, 67, 121));
    QCOMPARE(e.GrigliaValori(0)->pos(), QPoint(487, 80));
    QCOMPARE(e.GrigliaValori(1)->pos(), QPoint(487, 206));
    QCOMPARE(e.SemaforoPronostico()->pos(), QPoint(237, 396));
    QCOMPARE(e.SemaforoPronostico()->size(), QSize(23, 38));
    QCOMPARE(e.size(), QSize(564, 441));
    QCOMPARE(e.EditNumero()->geometry(), QRect(20, 36, 25, 15));
    QCOMPARE(e.EditNumero()->text(), QStringLiteral("1"));
  }

  void pronosticoImpostato() {
    TEditSchedina e;
    QSignalSpy modifiche(&e, &TEditSchedina::Modificato);
    T_Colonna c{};
    // Match 1 with 1 and X, match 12 with 2, and on match 15 outcomes 1 and 16 (bits 0 and 15).
    c.Segni[1] = kSegno1 | kSegnoX;
    c.Segni[16] = kSegno2;
    c.Risultati[3] = 0x8001;
    e.SetPronostico(c);
    QCOMPARE(e.Pronostico(), c);
    // Setting from code neither reports nor raises the modified flag.
    QCOMPARE(modifiche.count(), 0);
    QVERIFY(!e.GetModificato());
  }

  // ---------------------------------------------------------------------
  // Percentage and value grids.
  void percentuali_data() {
    // The three texts are typed into 1, X and 2 of match 8; celle is what the cells show
    // afterwards, valori what GetPercentuali returns.
    QTest::addColumn<QString>("uno");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("due");
    QTest::addColumn<QStringList>("celle");
    QTest::addColumn<QList<int>>("valori");
    // 70 + 40 exceeds 100, so X is cut to 30; the empty 2 reads 0.
    QTest::newRow("70, 40, empty") << "70"
                                   << "40"
                                   << "" << QStringList{"70", "30", ""} << QList<int>{70, 30, 0};
    // 150 is held at 100.
    QTest::newRow("150, empty, empty") << "150"
                                       << ""
                                       << "" << QStringList{"100", "", ""} << QList<int>{100, 0, 0};
    // X 60 alone: the empty 2 is filled with the remaining 40.
    QTest::newRow("only X 60") << ""
                               << "60"
                               << "" << QStringList{"", "60", "40"} << QList<int>{0, 60, 40};
    // 99 for the 2 becomes 100 - 20 - 30 = 50.
    QTest::newRow("20, 30, 99") << "20"
                                << "30"
                                << "99" << QStringList{"20", "30", "50"} << QList<int>{20, 30, 50};
    QTest::newRow("all empty") << ""
                               << ""
                               << "" << QStringList{"", "", ""} << QList<int>{0, 0, 0};
  }
  void percentuali() {
    QFETCH(QString, uno);
    QFETCH(QString, x);
    QFETCH(QString, due);
    QFETCH(QStringList, celle);
    QFETCH(QList<int>, valori);
    TEditSchedina e;
    QVERIFY(Mostra(e));
    QSignalSpy modifiche(&e, &TEditSchedina::Modificato);
    // Match 8: second row of the section-2 grid.
    TGrigliaValori* g = e.GrigliaPercentuali(1);
    // Row 1, column 0 is the 1 of match 8; each Enter below commits and moves to the next cell of
    // the row.
    g->ModificaCella(1, 0);
    for (const QString& t : {uno, x, due}) {
      Digita(t);
      Invio();
    }
    for (int c = 0; c < 3; ++c) QCOMPARE(g->Cella(1, c), celle[c]);
    // Match 8 is slot 12.
    const TValoreSegni v = e.GetPercentuali()[12];
    QCOMPARE(v.Segno1, valori[0]);
    QCOMPARE(v.SegnoX, valori[1]);
    QCOMPARE(v.Segno2, valori[2]);
    // One report per committed cell, even when the text is empty.
    QCOMPARE(modifiche.count(), 3);
    // Only one match has percentages, so the table is not valid.
    QVERIFY(!e.PercentualiValide());
  }

  void tastiCelle_data() {
    QTest::addColumn<bool>("percentuale");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("cella");
    QTest::newRow("percentage: at most 3 digits") << true << "1234"
                                                  << "123";
    QTest::newRow("percentage: letters refused") << true << "a5b"
                                                 << "5";
    // Minus and point pass the key filter, unlike letters.
    QTest::newRow("percentage: minus and point pass") << true << "-."
                                                      << "-.";
    QTest::newRow("value: at most 4 digits") << false << "98765"
                                             << "9876";
    QTest::newRow("value: space refused") << false << "1 2"
                                          << "12";
  }
  void tastiCelle() {
    QFETCH(bool, percentuale);
    QFETCH(QString, digitato);
    QFETCH(QString, cella);
    TEditSchedina e;
    QVERIFY(Mostra(e));
    TGrigliaValori* g = percentuale ? e.GrigliaPercentuali(0) : e.GrigliaValori(0);
    // 3 characters for percentages, 4 for values.
    QCOMPARE(g->MaxCaratteri(), percentuale ? 3 : 4);
    g->setFocus();
    // No editor is open yet; the first key typed opens it.
    g->setCurrentCell(2, 1);
    // The first key opens the editor in place.
    Digita(digitato);
    QLineEdit* editor = g->EditorAperto();
    QVERIFY(editor);
    QCOMPARE(editor->text(), cella);
    // The Backspace goes straight to the open line edit.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(editor->text(), cella.left(cella.size() - 1));
  }

  void invioGriglieValori() {
    TEditSchedina e;
    QVERIFY(Mostra(e));
    for (int i = 0; i < 2; ++i) {
      TGrigliaValori* g1 = i == 0 ? e.GrigliaPercentuali(0) : e.GrigliaValori(0);
      TGrigliaValori* g2 = i == 0 ? e.GrigliaPercentuali(1) : e.GrigliaValori(1);
      // Row 4, column 2: the 2 of match 5, one row before the last.
      g1->ModificaCella(4, 2);
      Invio();  // last cell of a row: first cell of the next row
      QCOMPARE(g1->currentRow(), 5);
      QCOMPARE(g1->currentColumn(), 0);
      QVERIFY(g1->EditorAperto());
      Invio();
      Invio();
      QCOMPARE(g1->currentColumn(), 2);
      Invio();  // last row of the section-1 grid: into the section-2 grid
      // The focus may be on the grid or on its open line edit.
      QVERIFY(g2->hasFocus() || g2->isAncestorOf(QApplication::focusWidget()));
      QCOMPARE(g2->currentRow(), 0);
      QCOMPARE(g2->currentColumn(), 0);
      QVERIFY(g2->EditorAperto());
      Digita(QStringLiteral("5"));
      Invio();
      // The 5 sits in row 0, column 0: the 1 of match 7.
      QCOMPARE(g2->Cella(0, 0), QStringLiteral("5"));
      QCOMPARE(g2->currentColumn(), 1);
    }
    // Match 7 is the first row of the section-2 grids (slot 11).
    QCOMPARE(e.GetValori()[11].Segno1, 5);
    // The percentage 5 leaves 100 - 5 = 95 for the empty 2.
    QCOMPARE(e.GetPercentuali()[11].Segno2, 95);
  }

  void valoriELuci() {
    TEditSchedina e;
    T_Valori v{};
    // The X of each match holds its match number, at that match's slot.
    for (int m = 1; m <= 12; ++m) v[static_cast<std::size_t>(PosizioneDiPartita(m))].SegnoX = m;
    e.SetValori(v);
    QVERIFY(e.ValoriValidi());
    QVERIFY(!e.PercentualiValide());
    QVERIFY(Uguali(e.GetValori(), v));
    // Row 5 of grid 1 is match 12, and column 1 its X.
    QCOMPARE(e.GrigliaValori(1)->Cella(5, 1), QStringLiteral("12"));
    // Zero is shown as an empty cell.
    QCOMPARE(e.GrigliaValori(0)->Cella(0, 0), QString());
    T_Valori p{};
    for (int m = 1; m <= 12; ++m) {
      p[static_cast<std::size_t>(PosizioneDiPartita(m))] = TValoreSegni{50, 25, 25};
    }
    e.SetPercentuali(p);
    QVERIFY(e.PercentualiValide());
    QVERIFY(Uguali(e.GetPercentuali(), p));
    // ProcModifica refreshes the lights; with no signs the forecast light stays off.
    e.ProcModifica();
    QVERIFY(e.SemaforoValori()->Stato());
    QVERIFY(e.SemaforoPercentuali()->Stato());
    QVERIFY(!e.SemaforoPronostico()->Stato());
  }

  void numeroConcorso() {
    TEditSchedina e;
    QVERIFY(Mostra(e));
    QLineEdit* n = e.EditNumero();
    // textEdited fires for user edits, not for text set from code.
    QSignalSpy spia(n, &QLineEdit::textEdited);
    n->setFocus();
    n->selectAll();
    // selectAll lets the first key replace the starting 1; the letters and the 4 are refused,
    // leaving 123.
    QTest::keyClicks(n, QStringLiteral("1a2b34"));
    QCOMPARE(n->text(), QStringLiteral("123"));
    QTest::keyClick(n, Qt::Key_Backspace);
    QTest::keyClick(n, Qt::Key_Home);
    QTest::keyClicks(n, QStringLiteral("9"));
    QCOMPARE(n->text(), QStringLiteral("912"));
    // Five edits: 1, 2, 3, the Backspace and the 9.
    QCOMPARE(spia.count(), 5);
  }

  void clicFuoriCella() {
    // Leaving a cell with the mouse finishes the edit like Enter.
    TEditSchedina e;
    QVERIFY(Mostra(e));
    QSignalSpy modifiche(&e, &TEditSchedina::Modificato);
    TGrigliaValori* g = e.GrigliaPercentuali(0);
    QSignalSpy conclusa(g, &TGrigliaCelle::ModificaConclusa);
    // Row 3, column 1: X of match 4 in the section-1 percentage grid.
    g->ModificaCella(3, 1);
    Digita(QStringLiteral("60"));
    TGrigliaValori* v = e.GrigliaValori(0);
    // The click lands in another grid, which must end the open edit.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualItemRect(v->item(2, 2)).center());
    QCOMPARE(conclusa.count(), 1);
    QCOMPARE(conclusa.at(0).at(0).toInt(), 3);
    QCOMPARE(conclusa.at(0).at(1).toInt(), 1);
    QCOMPARE(modifiche.count(), 1);
    // As on Enter, the empty 2 is filled with 100 - 60 = 40.
    QCOMPARE(g->Cella(3, 2), QStringLiteral("40"));
    QVERIFY(!g->EditorAperto());
  }

  void maschera() {
    QVERIFY(QDir().mkpath(CartellaImmagini()));
    // The guard removes picture and folder even when a check fails and returns early.
    auto pulizia = qScopeGuard([] { RimuoviMaschera(); });
    const QString file = CartellaImmagini() + QStringLiteral("/Calvendo.Bmp");
    {
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      // Text, not a bitmap, so loading must fail.
      f.write("non una bitmap");
    }
    {
      // An unreadable picture: one message, the editor goes on without it.
      test::TRispostaOk r(test::TRispostaOk::Quante::Tutte);
      TEditSchedina e;
      // QTRY_COMPARE polls until one message is counted or its timeout runs out.
      QTRY_COMPARE(r.contati, 1);
      QCOMPARE(r.testo, QStringLiteral("Impossibile Carica La Maschera"));
      // Without a picture the background at (3, 3) is white.
      QCOMPARE(e.grab().toImage().pixelColor(3, 3), QColor(Qt::white));
      TEditSchedina altro;
      // The second editor gets time to show a message, and must not.
      QTest::qWait(100);
      QCOMPARE(r.contati, 1);  // once only
    }
    // The bad file is replaced by an 8 x 8 red bitmap.
    QVERIFY(QFile::remove(file));
    QImage rossa(8, 8, QImage::Format_RGB32);
    rossa.fill(Qt::red);
    QVERIFY(rossa.save(file, "BMP"));
    test::TRispostaOk r(test::TRispostaOk::Quante::Tutte);
    TEditSchedina e;
    QCOMPARE(e.grab().toImage().pixelColor(3, 3), QColor(Qt::red));
    // (3, 3) is red but (0, 0) stays white: the picture does not cover the corner pixel.
    QCOMPARE(e.grab().toImage().pixelColor(0, 0), QColor(Qt::white));
    QTest::qWait(50);
    // A readable picture shows no message.
    QCOMPARE(r.contati, 0);
  }

  // ---------------------------------------------------------------------
  // Team grids.
  void invioPartite() {
    TEditSchedina e;
    QVERIFY(Mostra(e));
    QSignalSpy modifiche(&e, &TEditSchedina::Modificato);
    TEditPartite* p = e.EditPartite();
    TGrigliaCelle* g1 = p->Griglia(1);
    // Row 0, column 1 is the home team of match 1; Enter goes to the away cell, then to the next
    // row's home cell.
    g1->ModificaCella(0, 1);
    Digita(QStringLiteral("Roma"));
    Invio();  // home -> away
    QCOMPARE(g1->currentRow(), 0);
    QCOMPARE(g1->currentColumn(), 2);
    Digita(QStringLiteral("Lazio"));
    Invio();  // away -> home of the next row
    QCOMPARE(g1->currentRow(), 1);
    QCOMPARE(g1->currentColumn(), 1);
    QVERIFY(g1->EditorAperto());
    // 33 characters for a 30-character field.
    const QString lungo = QStringLiteral("Associazione Calcio Chievo Verona");  // 33
    Digita(lungo);
    Invio();
    // Escape leaves an edit without a change report.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!g1->EditorAperto());
    // Row 5, column 2: away team of match 6, the last row of grid 1.
    g1->ModificaCella(5, 2);
    Digita(QStringLiteral("Empoli"));
    Invio();  // last row of grid 1: grid 2 in edit mode
    TGrigliaCelle* g2 = p->Griglia(2);
    QCOMPARE(g2->currentRow(), 0);
    QCOMPARE(g2->currentColumn(), 1);
    QVERIFY(g2->EditorAperto());
    Digita(QStringLiteral("Inter"));
    Invio();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The third grid ends the chain.
    TGrigliaCelle* g3 = p->Griglia(3);
    // Away team of match 15; in the last grid Enter closes the editor and stays on row 2.
    g3->ModificaCella(2, 2);
    Digita(QStringLiteral("Bari"));
    Invio();
    QVERIFY(!g3->EditorAperto());
    QCOMPARE(g3->currentRow(), 2);
    // Six names committed; the two Escapes add nothing.
    QCOMPARE(modifiche.count(), 6);
    QVERIFY(p->GetModificato());

    const T_Schedina s = e.GetSchedina();
    QCOMPARE(Nome(PartitaSchedina(s, 1).SquadraCasa), std::string("Roma"));
    QCOMPARE(Nome(PartitaSchedina(s, 1).SquadraFuoriCasa), std::string("Lazio"));
    // Cut to its first 30 characters.
    QCOMPARE(Nome(PartitaSchedina(s, 2).SquadraCasa), lungo.left(30).toStdString());
    QCOMPARE(Nome(PartitaSchedina(s, 6).SquadraFuoriCasa), std::string("Empoli"));
    QCOMPARE(Nome(PartitaSchedina(s, 7).SquadraCasa), std::string("Inter"));
    QCOMPARE(Nome(PartitaSchedina(s, 15).SquadraFuoriCasa), std::string("Bari"));
    QCOMPARE(Nome(PartitaSchedina(s, 3).SquadraCasa), std::string());

    // Setting the ticket writes the cells and clears the flag.
    T_Schedina t{};
    PartitaSchedina(t, 13).SquadraCasa.Imposta("Perugia");
    e.SetSchedina(t);
    QVERIFY(!p->GetModificato());
    // Match 13 is row 0 of grid 3.
    QCOMPARE(p->Griglia(3)->Cella(0, 1), QStringLiteral("Perugia"));
    QCOMPARE(p->Griglia(1)->Cella(0, 1), QString());
    // Column 0 of grid 3, row 2 (match 15), reads 3.
    QCOMPARE(p->Griglia(3)->Cella(2, 0), QStringLiteral("3"));
  }

  void geometriaPartite() {
    TEditPartite p;
    // A bare panel uses rows of 18: two 6-row grids of 109, one 3-row grid of 55 and two gaps of 5
    // give 283.
    QCOMPARE(p.size(), QSize(184, 2 * (18 * 6 + 1) + (18 * 3 + 1) + 10));
    // 6*18 + 5 = 113.
    QCOMPARE(p.Griglia(2)->pos(), QPoint(0, 6 * 18 + 5));
    // 12*18 + 10 = 226.
    QCOMPARE(p.Griglia(3)->pos(), QPoint(0, 12 * 18 + 10));
    QCOMPARE(p.Griglia(3)->size(), QSize(184, 18 * 3 + 1));
  }

  // ---------------------------------------------------------------------
  // Traffic light.
  void semaforo() {
    TSemaforo s;
    QCOMPARE(s.size(), QSize(23, 38));
    QVERIFY(!s.Stato());
    QImage rosso = s.grab().toImage();
    // alto is the top lamp and basso the one 17 pixels below it.
    const QPoint alto(4 + 7, 3 + 7);
    const QPoint basso(4 + 7, 3 + 17 + 7);
    // Off: the top lamp is red and the bottom one white.
    QCOMPARE(QColor(rosso.pixel(alto)), QColor(Qt::red));
    QCOMPARE(QColor(rosso.pixel(basso)), QColor(Qt::white));
    s.SetStato(true);
    QImage verde = s.grab().toImage();
    QCOMPARE(QColor(verde.pixel(alto)), QColor(Qt::white));
    // On: the top lamp goes white and the bottom one green.
    QCOMPARE(QColor(verde.pixel(basso)), QColor(0, 255, 0));
  }

  void coloriWindows() {
    // Red is the low byte and blue the high byte, so 0xFF8000 becomes (0, 128, 255) and 0x0000FF
    // pure red.
    QCOMPARE(ColoreWindows(0xFF8000), QColor(0, 128, 255));
    QCOMPARE(ColoreWindows(0x0000FF), QColor(255, 0, 0));
    QCOMPARE(ColoreWindows(0x00FFFF), QColor(255, 255, 0));
  }

  // ---------------------------------------------------------------------
  // Column editor.
  void editSegno_data() {
    QTest::addColumn<int>("partita");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("testo");
    // maschera is the bit set expected in the match's slot.
    QTest::addColumn<unsigned>("maschera");
    // A second X is refused.
    QTest::newRow("x then x") << 1 << "xx"
                              << "X" << unsigned{kSegnoX};
    QTest::newRow("two signs") << 2 << "2x"
                               << "2X" << unsigned{kSegnoX | kSegno2};
    // 1 after 1X is refused, leaving 1X.
    QTest::newRow("repeated sign refused") << 3 << "1x1"
                                           << "1X" << unsigned{kSegno1 | kSegnoX};
    // All three signs in any order give mask 7.
    QTest::newRow("triple") << 4 << "x21"
                            << "X21" << 7u;
    QTest::newRow("letters refused") << 5 << "a3b"
                                     << "" << 0u;
    // Match 13 takes scores: 1-1 is outcome 6, bit 5.
    QTest::newRow("score") << 13 << "1-1"
                           << "1-1" << (1u << 5);
    QTest::newRow("score A in lower case") << 14 << "a"
                                           << "A" << (1u << 15);
    // The 4 is refused but the hyphen passes, leaving -2 and no score.
    QTest::newRow("score digits above 3 refused") << 15 << "4-2"
                                                  << "-2" << 0u;
  }
  void editSegno() {
    QFETCH(int, partita);
    QFETCH(QString, digitato);
    QFETCH(QString, testo);
    QFETCH(unsigned, maschera);
    TEditColonna c;
    // Score mode makes the fields of matches 13-15 usable.
    c.SetModoRisultati(true);
    QVERIFY(Mostra(c));
    QSignalSpy spia(&c, &TEditColonna::Modificato);
    c.Campo(partita)->setFocus();
    QTest::keyClicks(c.Campo(partita), digitato);
    QCOMPARE(c.Campo(partita)->text(), testo);
    QCOMPARE(c.Colonna().Maschera(PosizioneDiPartita(partita)), maschera);
    QCOMPARE(c.RigaCorrente(), partita);
    QVERIFY(c.GetModificato() == !testo.isEmpty());
    // One report per accepted character, so 1-1 gives three.
    QCOMPARE(spia.count(), static_cast<int>(testo.size()));
  }

  void editColonnaValidita_data() {
    QTest::addColumn<QList<int>>("righe");
    QTest::addColumn<bool>("contiguo");
    QTest::addColumn<bool>("completo");
    QTest::addColumn<bool>("valida");
    // Under contiguo the rows 1, 2, 4 and the rows 2-3 are refused while 1-3 passes; without it 1,
    // 2, 4 passes.
    QTest::newRow("contiguo, rows 1 2 4") << QList<int>{1, 2, 4} << true << false << false;
    QTest::newRow("contiguo, rows 1-3") << QList<int>{1, 2, 3} << true << false << true;
    QTest::newRow("contiguo, rows 2-3") << QList<int>{2, 3} << true << false << false;
    QTest::newRow("free, rows 1 2 4") << QList<int>{1, 2, 4} << false << false << true;
    // completo refuses eleven rows and accepts all twelve.
    QTest::newRow("completo, 11 rows")
        << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11} << false << true << false;
    QTest::newRow("completo, 12 rows")
        << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12} << true << true << true;
  }
  void editColonnaValidita() {
    QFETCH(QList<int>, righe);
    QFETCH(bool, contiguo);
    QFETCH(bool, completo);
    QFETCH(bool, valida);
    TEditColonna c;
    c.SetContiguo(contiguo);
    c.SetCompleto(completo);
    QVERIFY(Mostra(c));
    for (int r : righe) {
      c.Campo(r)->setFocus();
      QTest::keyClick(c.Campo(r), '1');
    }
    T_Colonna letta{};
    // GetColonna fills letta even for a refused column, so the match count is checked in every
    // row.
    QCOMPARE(c.GetColonna(letta), valida);
    QCOMPARE(NumeroPartite(letta), static_cast<int>(righe.size()));
  }

  void editColonnaSuGiu() {
    TEditColonna c;
    QVERIFY(Mostra(c));
    QCOMPARE(c.Campo(13)->isVisible(), false);
    // Twelve rows: 11*21 + 20 + 3 = 254 pixels.
    QCOMPARE(c.height(), 11 * 21 + 20 + 3);
    QSignalSpy giu(&c, &TEditColonna::Giu);
    QSignalSpy su(&c, &TEditColonna::Su);
    c.Campo(11)->setFocus();
    QTest::keyClicks(c.Campo(11), QStringLiteral("x1"));
    QCOMPARE(c.Campo(11)->text(), QStringLiteral("X1"));
    QTest::keyClick(c.Campo(11), Qt::Key_Down);
    QCOMPARE(c.Campo(11)->text(), QStringLiteral("1X"));  // canonical again
    QVERIFY(c.Campo(12)->hasFocus());
    QTest::keyClick(c.Campo(12), Qt::Key_Down);  // not beyond the last visible row
    QVERIFY(c.Campo(12)->hasFocus());
    QTest::keyClick(c.Campo(12), Qt::Key_Up);
    QVERIFY(c.Campo(11)->hasFocus());
    QCOMPARE(giu.count(), 1);
    QCOMPARE(su.count(), 1);
    // In ModoRisultati the score rows are reachable too.
    c.SetModoRisultati(true);
    // Fifteen rows and a second gap of 3: 14*21 + 20 + 6 = 320.
    QCOMPARE(c.height(), 14 * 21 + 20 + 2 * 3);
    c.Campo(12)->setFocus();
    QTest::keyClick(c.Campo(12), Qt::Key_Down);
    QVERIFY(c.Campo(13)->hasFocus());
  }

  void editColonnaImposta() {
    TEditColonna c;
    c.SetModoRisultati(true);
    QSignalSpy spia(&c, &TEditColonna::Modificato);
    T_Colonna col{};
    col.Segni[1] = kSegnoX | kSegno1;
    col.Segni[16] = kSegno2;
    col.Risultati[1] = 1u << 4;  // "1-0"
    c.SetColonna(col);
    // SetColonna reports once yet leaves the modified flag off.
    QCOMPARE(spia.count(), 1);
    QVERIFY(!c.GetModificato());
    // Signs are shown in canonical order, 1 before X.
    QCOMPARE(c.Campo(1)->text(), QStringLiteral("1X"));
    QCOMPARE(c.Campo(12)->text(), QStringLiteral("2"));
    QCOMPARE(c.Campo(13)->text(), QStringLiteral("1-0"));
    T_Colonna letta{};
    QVERIFY(c.GetColonna(letta));
    QCOMPARE(letta, col);
    // Singolo: one character per sign field.
    c.SetSingolo(true);
    // Score fields keep 4 characters.
    QCOMPARE(c.Campo(1)->maxLength(), 1);
    QCOMPARE(c.Campo(13)->maxLength(), 4);
  }

  // ---------------------------------------------------------------------
  // Ticket panel.
  void pannelloMinMax_data() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<double>("minimo");
    QTest::addColumn<double>("massimo");
    // Match 1 played "1", match 2 "1X2", match 3 not marked (counts "1").
    QTest::newRow("kind 3, percentages") << 3 << 100 * 0.5 * 0.2 * 0.6 << 100 * 0.5 * 0.4 * 0.6;
    // Kind 2 adds values: 7 + 1 + 9 = 17 at least, 7 + 8 + 9 = 24 at most.
    QTest::newRow("kind 2, values") << 2 << 7.0 + 1.0 + 9.0 << 7.0 + 8.0 + 9.0;
    QTest::newRow("kind 0") << 0 << 0.0 << 0.0;
  }
  void pannelloMinMax() {
    QFETCH(int, tipo);
    QFETCH(double, minimo);
    QFETCH(double, massimo);
    TPannelloSc p;
    p.SetTipo(tipo);
    T_Valori perc{};
    perc[1] = {50, 30, 20};
    perc[2] = {20, 40, 40};
    perc[3] = {60, 30, 10};
    T_Valori val{};
    val[1] = {7, 3, 2};
    val[2] = {1, 8, 5};
    val[3] = {9, 0, 0};
    p.SetPicchetto(perc);
    p.SetValori(val);
    T_Colonna pro{};
    pro.Segni[1] = kSegno1;
    pro.Segni[2] = 7;
    p.SetPronostico(pro);
    QVERIFY(Mostra(p));
    double mn = -1;
    double mx = -1;
    bool vuoto = false;
    p.GetMinMax(mn, mx, vuoto);
    // No match is selected yet, so vuoto is set.
    QVERIFY(vuoto);
    QSignalSpy spia(&p, &TPannelloSc::Modificato);
    for (int r = 0; r < 3; ++r) {
      // Clicks in the number column of rows 0-2 select matches 1-3, one report each.
      QTest::mouseClick(&p, Qt::LeftButton, {}, QPoint(p.LNum() / 2, p.YRiga(r) + 5));
    }
    QCOMPARE(spia.count(), 3);
    QVERIFY(p.GetModificato());
    p.GetMinMax(mn, mx, vuoto);
    QVERIFY(!vuoto);
    QCOMPARE(mn, minimo);
    QCOMPARE(mx, massimo);
    QCOMPARE(p.Min(), minimo);
  }

  void pannelloMax20() {
    // Two selected matches whose largest percentages are 50 and 40.
    TPannelloSc p;
    p.SetTipo(TPannelloSc::kTipoPicchetto);
    T_Valori perc{};
    perc[4] = {50, 30, 20};
    perc[12] = {20, 40, 40};
    p.SetPicchetto(perc);
    T_Colonna pro{};
    pro.Segni[4] = kSegno1 | kSegnoX;
    pro.Segni[12] = kSegnoX | kSegno2;
    p.SetPronostico(pro);
    T_ListaPartite sel{};
    sel[4] = true;
    sel[12] = true;
    p.SetPartiteSelezionate(sel);
    double mn = 0;
    double mx = 0;
    bool vuoto = true;
    // Max multiplies the larger played percentages, 50 * 40 = 20; min the smaller, 30 * 40 = 12.
    p.GetMinMax(mn, mx, vuoto);
    QCOMPARE(mx, 20.0);
    QCOMPARE(mn, 100 * 0.3 * 0.4);
    QVERIFY(!vuoto);
  }

  void pannelloSelezione() {
    TPannelloSc p;
    // 20 for the number, two 63-wide team columns, 25 for the forecast, plus 3: 174.
    QCOMPARE(p.width(), 20 + 2 * 63 + 25 + 3);
    QCOMPARE(p.height(), p.YRiga(11) + 15);
    // Rows are 16 high below a top margin of 2, so row 6 starts at 98.
    QCOMPARE(p.YRiga(6), 2 + 6 * 16);
    T_ListaPartite selezionabili{};
    for (bool& b : selezionabili) b = true;
    selezionabili[3] = false;
    p.SetPartiteSelezionabili(selezionabili);
    QVERIFY(Mostra(p));
    auto clic = [&p](int riga, int x) {
      QTest::mouseClick(&p, Qt::LeftButton, {}, QPoint(x, p.YRiga(riga) + 5));
    };
    clic(0, 30);   // home team cell: still the match
    clic(2, 10);   // match 3 is not selectable
    clic(7, 170);  // forecast column: outside the selection area
    T_ListaPartite sel{};
    p.GetPartiteSelezionate(sel);
    // Only the click on row 0 selected a match.
    QVERIFY(sel[1]);
    QVERIFY(!sel[3]);
    QVERIFY(!sel[12]);
    // Single selection: the new match replaces the old one.
    p.SetSelezionePartiteSingole(true);
    clic(7, 10);
    // A second click keeps match 8 (slot 12) selected, and the earlier match 1 is dropped.
    clic(7, 10);
    p.GetPartiteSelezionate(sel);
    QVERIFY(!sel[1]);
    QVERIFY(sel[12]);
    // Kind 4 ignores the mouse.
    p.SetTipo(TPannelloSc::kTipoVisualizza);
    QSignalSpy spia(&p, &TPannelloSc::Modificato);
    clic(0, 10);
    QCOMPARE(spia.count(), 0);
  }

  void pannelloSquadre() {
    TPannelloSc p;
    p.SetTipo(TPannelloSc::kTipoSquadre);
    p.SetPtPerVittoria(3);
    QVERIFY(Mostra(p));
    auto clic = [&p](int riga, int x) {
      QTest::mouseClick(&p, Qt::LeftButton, {}, QPoint(x, p.YRiga(riga) + 5));
    };
    clic(0, p.XCasa() + 5);
    clic(0, p.XFuoriCasa() + 5);
    clic(6, p.XFuoriCasa() + 5);
    clic(8, 5);  // the number cell selects nothing in kind 1
    T_ListaSquadre s{};
    p.GetSquadreSelezionate(s);
    // Home and away of match 1 are both chosen.
    QVERIFY(s[1].Casa && s[1].FuoriCasa);
    // Row 6 is match 7, slot 11: only its away team.
    QVERIFY(!s[11].Casa && s[11].FuoriCasa);
    double mn = 0;
    double mx = 0;
    bool vuoto = true;
    p.GetMinMax(mn, mx, vuoto);
    QCOMPARE(mn, 2.0);
    QCOMPARE(mx, 6.0);
    QVERIFY(!vuoto);
    // Kinds 2 and 3 add the values column.
    p.SetTipo(TPannelloSc::kTipoValori);
    // The values column adds 77, plus 1 more pixel: 252.
    QCOMPARE(p.width(), 20 + 2 * 63 + 25 + 77 + 4);
  }

  // ---------------------------------------------------------------------
  // Slip view.
  void etichetta_data() {
    QTest::addColumn<int>("perSchedina");
    QTest::addColumn<int>("perScontrino");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("testo");
    // Slip 3 of 2 columns ends at column 6, in the second receipt of 5; slip 4 of 1 column is
    // column 4, in receipt 2 of 3.
    QTest::newRow("receipts of 5, slips of 2") << 2 << 5 << 3 << QStringLiteral("S.Nº 3  Sco.Nº 2");
    QTest::newRow("receipts of 4, slips of 4") << 4 << 4 << 7 << QStringLiteral("S.Nº 7  Sco.Nº 7");
    QTest::newRow("receipts of 3, slips of 1") << 1 << 3 << 4 << QStringLiteral("S.Nº 4  Sco.Nº 2");
    // With no receipt size the label names only the slip, in a shorter form for two columns.
    QTest::newRow("two columns") << 2 << 0 << 3 << QStringLiteral("Sched. Nº 3");
    QTest::newRow("one column") << 1 << 0 << 12 << QStringLiteral("Schedina Nº 12");
  }
  void etichetta() {
    QFETCH(int, perSchedina);
    QFETCH(int, perScontrino);
    QFETCH(int, numero);
    QFETCH(QString, testo);
    TQuattroColonne q;
    q.SetColPerSchedina(perSchedina);
    q.SetColPerScontrino(perScontrino);
    q.SetNumero(numero);
    QCOMPARE(q.Etichetta(), testo);
  }

  void quattroColonne() {
    TQuattroColonne q;
    q.resize(200, 300);
    // 200 less 12 and 3 gives 185; the height loses 20, 18 and 3, giving 259.
    QCOMPARE(q.SW(), 200 - 12 - 3);
    QCOMPARE(q.CW(), 200 - 12 - 3);
    QCOMPARE(q.CH(), 300 - 20 - 18 - 3);
    // For column 1: 12 + (185 - 12) / 2 = 98.
    QCOMPARE(q.RettangoloCella(1, 0).x(), 6 + 6 + (q.CW() - 12) / 2);
    QVERIFY(Mostra(q));
    T_Colonna c1{};
    c1.Segni[1] = kSegno1;
    c1.Segni[2] = kSegnoX;
    // Outcomes 1 and 6 of match 13, shown as 0-0,1-1.
    c1.Risultati[1] = (1u << 0) | (1u << 5);
    T_Colonna c2{};
    c2.Segni[1] = kSegno2;
    T_Colonna vin{};
    vin.Segni[1] = kSegno1;
    vin.Segni[2] = kSegno1;
    q.SetModoSpoglio(true);
    q.SetColonne(c1, c2, {}, {}, vin, false);
    // The first call draws both columns, 15 cells each.
    QCOMPARE(q.CelleAggiornate(), 2 * 15);  // nothing drawn before
    QCOMPARE(q.TestoCella(0, 0), QStringLiteral("1"));
    QCOMPARE(q.TestoCella(0, 12), QStringLiteral("0-0,1-1"));
    QCOMPARE(q.ColoreCella(0, 0), QColor(Qt::black));  // meets the outcome
    QCOMPARE(q.ColoreCella(0, 1), QColor(Qt::red));    // X against 1
    QCOMPARE(q.ColoreCella(1, 0), QColor(Qt::red));
    // Only what changed is redrawn.
    q.SetColonne(c1, c2, {}, {}, vin, false);
    QCOMPARE(q.CelleAggiornate(), 0);
    c2.Segni[3] = kSegnoX;
    q.SetColonne(c1, c2, {}, {}, vin, false);
    // One cell: match 3 of the second column.
    QCOMPARE(q.CelleAggiornate(), 1);
    vin.Segni[11] = kSegno2;
    q.SetColonne(c1, c2, {}, {}, vin, false);
    QCOMPARE(q.CelleAggiornate(), 2);  // row 7 of both columns
    // With the second flag false the second column turns gray, redrawing its 15 cells.
    q.SetVisibilita(true, false, true, true);
    QCOMPARE(q.CelleAggiornate(), 15);
    QCOMPARE(q.ColoreCella(1, 0), QColor(Qt::gray));
    q.SetColonne(c1, c2, {}, {}, vin, true);
    // true as the last argument redraws all 30 cells.
    QCOMPARE(q.CelleAggiornate(), 30);
    // ResetLast forgets what was drawn, so the next call redraws all 30 as well.
    q.ResetLast();
    q.SetColonne(c1, c2, {}, {}, vin, false);
    QCOMPARE(q.CelleAggiornate(), 30);
    // Outside check mode every mark is black.
    q.SetModoSpoglio(false);
    QCOMPARE(q.ColoreCella(1, 0), QColor(Qt::black));
  }
};

// QTEST_MAIN builds the QApplication and runs every private slot of the class.
QTEST_MAIN(TestControlli)
#include "test_controlli.moc"
