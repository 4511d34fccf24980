// The archive's statistics windows, driven offscreen.
#include <QTabWidget>
#include <QtTest>

#include "archive/InfoSistema.h"
#include "cli/Notazione.h"
#include "model/Data.h"
#include "ui/FormAnalisiStorica.h"
#include "ui/FormFrequenzaColonne.h"
#include "ui/FormImpostazioniRicerca.h"

using namespace calvendo;
using namespace calvendo::ui;

namespace {

// Parses a column written in the command-line notation. The error text left in e is dropped and
// value() is taken unchecked, so every literal passed here must parse.
T_Colonna P(const char* testo) {
  std::string e;
  return cli::LeggiPronostico(testo, e).value();
}

// One contest a year from 2010 to 2015, numbers 1 and 2 of each year.
T_ArchivioColonne ArchivioDiProva() {
  T_ArchivioColonne a;
  a.CancellaLista();
  // Six years times two contests gives twelve contests, the count the historical analysis reports
  // as ConcorsiUtili().
  for (int anno = 2010; anno <= 2015; ++anno) {
    for (int n = 1; n <= 2; ++n) {
      T_Concorso c;
      c.Data = DataDaGiorno(anno, 2, n);
      c.Numero = static_cast<std::uint8_t>(n);
      // Contest 1 of each year reads 1 X 2 repeated over twelve matches and contest 2 reads X
      // throughout. So match 1 holds six 1s and six Xs, match 2 twelve Xs, and match 3 six 2s.
      c.Colonna = P(n == 1 ? "1 X 2 1 X 2 1 X 2 1 X 2 . . ." : "X X X X X X X X X X X X . . .");
      auto& p = c.Schedina[21];
      // Home goals equal the contest number and away goals are 0. That gives a 1-0 in every first
      // contest and a 2-0 in every second, six of each.
      p.GolCasa = static_cast<std::uint8_t>(n);
      p.GolFuori = 0;
      p.GolPresenti = 1;
      a.Inserisci(c);
    }
  }
  return a;
}

QString Cella(QTableWidget* g, int r, int c) {
  // A cell without an item reads as an empty string, so a missing cell fails the comparison
  // instead of dereferencing null.
  return g->item(r, c) ? g->item(r, c)->text() : QString();
}

}  // namespace

class TestFinestreArchivio : public QObject {
  Q_OBJECT
 private slots:
  void searchSettingsKeepTheEndsInOrder() {
    const T_ArchivioColonne a = ArchivioDiProva();
    T_InfoSistema info;
    // The range is taken from the archive first: years 2010 to 2015 and, as checked below, last
    // contest number 2.
    info.AggiornaClasseDiConcorsi(a);
    TFormImpostazioniRicerca f(info, a);
    QCOMPARE(f.Anno1()->minimum(), 2010);
    QCOMPARE(f.Anno2()->maximum(), 2015);
    QCOMPARE(f.Concorso2()->value(), 2);

    f.Concorso1()->setValue(9);  // different years: no coupling
    QCOMPARE(f.Concorso2()->value(), 2);
    // With years 2013 and 2014 the last year jumps to 2014 and copies the first number 9. Lowering
    // the last year to 2012 pulls the first year down and copies the last number 3. With both
    // years at 2012 the first number never exceeds the last, in whichever direction one moves.
    f.Anno2()->setValue(2013);
    f.Anno1()->setValue(2014);  // first year raised above the last: the last follows
    QCOMPARE(f.Anno2()->value(), 2014);
    QCOMPARE(f.Concorso2()->value(), 9);  // and so does its number
    f.Anno2()->setValue(2015);
    f.Concorso2()->setValue(3);
    QCOMPARE(f.Concorso1()->value(), 9);
    f.Anno2()->setValue(2012);  // last year lowered below the first
    QCOMPARE(f.Anno1()->value(), 2012);
    QCOMPARE(f.Concorso1()->value(), 3);
    f.Concorso2()->setValue(1);  // equal years: the first number follows the last down
    QCOMPARE(f.Concorso1()->value(), 1);
    f.Concorso1()->setValue(6);  // and the last follows the first up
    QCOMPARE(f.Concorso2()->value(), 6);

    // Ignora(1) is the box that ends up in IgnoraRipetizioni; IgnoraValori is left alone and stays
    // set after accept.
    f.Ignora(1)->setChecked(false);
    f.reject();  // "Annulla" changes nothing
    QCOMPARE(info.ClasseDiConcorsi.Anno.Min, 2010);
    QVERIFY(info.IgnoraRipetizioni);
    // Only accept copies the controls into info: both years become 2012 and both numbers 6, the
    // last values reached above.
    f.accept();
    QCOMPARE(info.ClasseDiConcorsi.Anno.Min, 2012);
    QCOMPARE(info.ClasseDiConcorsi.Anno.Max, 2012);
    QCOMPARE(info.ClasseDiConcorsi.Numero.Min, 6);
    QCOMPARE(info.ClasseDiConcorsi.Numero.Max, 6);
    QVERIFY(!info.IgnoraRipetizioni);
    QVERIFY(info.IgnoraValori);
  }

  void historicalAnalysisShowsTheTable() {
    const T_ArchivioColonne a = ArchivioDiProva();
    T_InfoSistema info;
    info.AggiornaClasseDiConcorsi(a);
    TFormAnalisiStorica f(a, info.ClasseDiConcorsi);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.windowTitle(), QStringLiteral("Analisi storica dei Segni"));
    QCOMPARE(f.ConcorsiUtili(), 12);
    QTableWidget* g = f.GrigliaSegni();
    QCOMPARE(g->rowCount(), 12);
    // Match 1: "1" in every first contest of the year, "X" in every second.
    QCOMPARE(Cella(g, 0, 1), QStringLiteral("6"));          // Freq.
    // The last contest, 2015 number 2, has an X at match 1, so 1 is one contest late; as 1 and X
    // alternate, the longest wait is also one.
    QCOMPARE(Cella(g, 0, 2), QStringLiteral("1"));          // Rit. Att.
    QCOMPARE(Cella(g, 0, 3), QStringLiteral("1"));          // Rit. Max
    // The comma comes from the Italian locale that main sets as default.
    QCOMPARE(Cella(g, 0, 4), QStringLiteral("0,50"));       // IC = 6 / 12 x 1
    QCOMPARE(Cella(g, 0, 5), QStringLiteral("1"));          // Freq. A.: 2015 only
    QTest::mouseClick(f.PulsanteSegno(1), Qt::LeftButton);  // "X"
    QCOMPARE(Cella(g, 0, 1), QStringLiteral("6"));
    // Match 1 ends on an X, so the current run of Xs is one long.
    QCOMPARE(Cella(g, 0, 6), QStringLiteral("1"));          // Cs. Att.
    QCOMPARE(Cella(g, 1, 1), QStringLiteral("12"));         // match 2 is always "X"
    QCOMPARE(Cella(g, 1, 7), QStringLiteral("12"));         // Cs. Max
    QTest::mouseClick(f.PulsanteSegno(2), Qt::LeftButton);  // "2"
    QCOMPARE(Cella(g, 2, 1), QStringLiteral("6"));

    // The second page lists 16 scores: no contest ends on the score of row 0, while row 4 is 1-0
    // and row 8 is 2-0.
    f.Pagine()->setCurrentIndex(1);
    QTableWidget* r = f.GrigliaRisultati();
    QCOMPARE(r->rowCount(), 16);
    QCOMPARE(Cella(r, 4, 0), QStringLiteral("1-0"));
    QCOMPARE(Cella(r, 4, 1), QStringLiteral("6"));
    QCOMPARE(Cella(r, 8, 1), QStringLiteral("6"));  // 2-0
    QCOMPARE(Cella(r, 0, 1), QStringLiteral("0"));
    QTest::mouseClick(f.PulsantePartita(1), Qt::LeftButton);  // "14": no goals entered
    // The selected match has no score stored, so the 1-0 count drops to 0 while the next column
    // reads 12, one per contest.
    QCOMPARE(Cella(r, 4, 1), QStringLiteral("0"));
    QCOMPARE(Cella(r, 4, 2), QStringLiteral("12"));
  }

  void columnFrequenciesAsCountsAndPercentages() {
    TAmbienteColonneFisso amb;
    T_GestoreListaColonne l(amb);
    l.AggiungiColonna(P("1 X 2 . . . 1 1 1 . . . 0-0 . ."));
    l.AggiungiColonna(P("1 1 2 . . . 1 1 1 . . . 0-0 . ."));
    l.AggiungiColonna(P("X 1 2 . . . 1 1 1 . . . A . ."));
    TFormFrequenzaColonne f(l);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTableWidget* g = f.GrigliaSegni();
    // Match 1 carries 1, 1 and X in the three columns: two 1s, one X, no 2.
    QCOMPARE(Cella(g, 0, 1), QStringLiteral("2"));
    QCOMPARE(Cella(g, 0, 2), QStringLiteral("1"));
    QCOMPARE(Cella(g, 0, 3), QStringLiteral("0"));
    QCOMPARE(Cella(f.GrigliaRisultati(), 0, 1), QStringLiteral("2"));   // 0-0
    QCOMPARE(Cella(f.GrigliaRisultati(), 0, 16), QStringLiteral("1"));  // A
    QTest::mouseClick(f.PulsantePercentuali(), Qt::LeftButton);
    // Two of three is 66,67 with two decimals, and match 7 is 1 in every column, hence 100,00. The
    // results grid shows one decimal, 66,7.
    QCOMPARE(Cella(g, 0, 1), QStringLiteral("66,67"));
    QCOMPARE(Cella(g, 6, 1), QStringLiteral("100,00"));
    QCOMPARE(Cella(f.GrigliaRisultati(), 0, 1), QStringLiteral("66,7"));
    QTest::mouseClick(f.PulsanteValori(), Qt::LeftButton);
    QCOMPARE(Cella(g, 0, 1), QStringLiteral("2"));
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Set before qExec so every QLocale() formats with Italian separators, which the 0,50 and 66,67
  // comparisons expect.
  QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
  TestFinestreArchivio t;
  return QTest::qExec(&t, argc, argv);
}
#include "test_ui_archivio.moc"
