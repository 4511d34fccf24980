// The development window driven offscreen: the development runs on a worker
// thread, the window shows its figures and "Annulla" stops it.
#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPieSeries>
#include <QPieSlice>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <vector>

#include "cli/Notazione.h"
#include "conditions/CondizioniSegni.h"
#include "document/Contesto.h"
#include "model/Enumerazione.h"
#include "tests/Aiuti.h"
#include "ui/FormPrinc.h"
#include "ui/FormSviluppo.h"

using namespace calvendo;
using namespace calvendo::ui;

namespace {

// Reads a forecast written in the command-line notation; the error text is dropped, and value()
// throws when the text does not read, which fails the test at once.
T_Colonna P(const char* testo) {
  std::string e;
  return cli::LeggiPronostico(testo, e).value();
}

// Copies the columns of the linked list in order, from First along Next, so two developments can
// be compared column by column, order included.
std::vector<T_Colonna> Colonne(const T_GestoreListaColonne& l) {
  std::vector<T_Colonna> v;
  for (T_ListaColonne p = l.First; p != nullptr; p = p->Next) v.push_back(p->Col);
  return v;
}

// The sign condition: only columns with two or three "1" pass.
void DueOTreUno(TContestoProgramma& c) {
  // The condition at index 1 must really be a T_NumeroDiSegni: a dynamic_cast on a reference
  // throws std::bad_cast otherwise, so a changed list of conditions stops the test here.
  auto& ns = dynamic_cast<T_NumeroDiSegni&>(*c.Condizionamenti->Gestore.ListaCondizioni[1]);
  // Only the values 2 and 3 of Quantita(0) get kAccettato; the check on each kept column later
  // confirms that no other count of "1" gets through.
  for (int v : {2, 3}) ns.Quantita(0).ImpostaStato(true, v, kAccettato);
}

// Counts the positions 1 to 20 holding exactly kSegno1, so a double sign such as "1X" is not
// counted.
int Quanti1(const T_Colonna& c) {
  int n = 0;
  for (int p = 1; p <= 20; ++p) n += c.Segni[static_cast<std::size_t>(p)] == kSegno1;
  return n;
}

// The window opened from the menu is not held by the test, so it is looked for among the visible
// top-level widgets; null means none is open.
TFormSviluppo* FinestraAperta() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* f = qobject_cast<TFormSviluppo*>(w); f != nullptr && f->isVisible()) return f;
  }
  return nullptr;
}

}  // namespace

// Each test builds its own context in a temporary folder, so no test sees what another left
// behind.
class TestFinestraSviluppo : public QObject {
  Q_OBJECT
 private slots:
  void theWindowKeepsWhatTheSystemKeepsAndShowsTheFigures() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The context's folders are rooted in the temporary folder, which is removed when dir goes out
    // of scope.
    TContestoProgramma c(test::CartelleDiProva(dir.path().toStdString()));
    T_Sistema& s = *c.Sistema;
    s.Pronostico = P("1X 1X2 X2 1 12 X 1X2 2 1X . X2 1 0-0+A . .");
    c.Elaborazione.LunghezzaColonna = 9;
    DueOTreUno(c);

    // The system's own development, on this thread and without a window.
    QVERIFY(s.Sviluppa());
    // The system's own result is kept as the reference the window's run must match exactly.
    const std::vector<T_Colonna> attese = Colonne(s.ListaColonne);
    const std::int64_t totali = s.ColonneTotali;
    // The forecast gives more than 2000 columns and the sign condition drops some, so the
    // comparison covers both the development and the filter.
    QVERIFY(totali > 2000);
    QVERIFY(!attese.empty());
    QVERIFY(static_cast<std::int64_t>(attese.size()) < totali);
    for (const auto& col : attese) QVERIFY(Quanti1(col) == 2 || Quanti1(col) == 3);
    // Emptied so the window has to fill the list again; without this the comparison after the run
    // would pass even if the window did nothing.
    s.ListaColonne.Clear();

    // The window's parent, so the test can see it disabled while the development runs and enabled
    // again after "OK".
    QWidget principale;
    principale.show();
    TFormSviluppo f(c, &principale);
    f.show();
    // The spy is made before Avvia so that a Terminato sent early is still recorded.
    QSignalSpy fine(&f, &TFormSviluppo::Terminato);
    // Avvia returns while the worker runs, so the checks that follow see the window in mid-run.
    QVERIFY(f.Avvia());
    QVERIFY(!principale.isEnabled());
    QVERIFY(f.isEnabled());
    QVERIFY(!f.PulsanteOK()->isEnabled());
    QVERIFY(!f.TortaC()->isVisible());
    QVERIFY(!f.GroupBoxR()->isVisible());  // no automatic reduction
    // wait runs the event loop for up to 120 s; the worker's results reach the window only through
    // that loop.
    QVERIFY(fine.wait(120000));
    // The first argument of the first Terminato is the success flag.
    QVERIFY(fine.at(0).at(0).toBool());
    QVERIFY(f.Riuscito());
    QVERIFY(!f.InCorso());

    QVERIFY(Colonne(s.ListaColonne) == attese);
    QCOMPARE(s.Count, totali);
    QCOMPARE(s.ColonneCondizionato, static_cast<std::int64_t>(attese.size()));
    QCOMPARE(s.FinestraSviluppo, nullptr);  // the window gave the system back

    const auto tenute = static_cast<qint64>(attese.size());
    // The final figure is the kept count followed by " (€ " and a closing parenthesis; the amount
    // itself is not checked.
    QCOMPARE(f.ColonneIniziali()->text(), QString::number(totali));
    QVERIFY2(f.ColonneFinali()->text().startsWith(QString::number(tenute) + QStringLiteral(" (€ ")),
             qPrintable(f.ColonneFinali()->text()));
    QVERIFY(f.ColonneFinali()->text().endsWith(QLatin1Char(')')));
    // Filtered = totali - tenute; with 2500 developed and 500 kept the label reads 2500, then "500
    // (€ …)", then 2000.
    QCOMPARE(f.ColonneFiltrate()->text(), QString::number(totali - tenute));
    QCOMPARE(f.ProgressCond()->value(), 100);
    QVERIFY(
        f.LabelStato()->text().startsWith(QStringLiteral("Condizionamento Completato. Tempo : ")));
    QVERIFY(f.TortaC()->isVisible());
    QCOMPARE(f.SeriesC()->count(), 2);
    // Slice 0 is the kept share and slice 1 the rest: 500 of 2500 gives 20 and 80.
    const double perc = 100.0 * static_cast<double>(tenute) / static_cast<double>(totali);
    QVERIFY(qAbs(f.SeriesC()->slices().at(0)->value() - perc) < 1e-9);
    QVERIFY(qAbs(f.SeriesC()->slices().at(1)->value() - (100.0 - perc)) < 1e-9);

    // "OK" closes and gives the main window back.
    QVERIFY(f.PulsanteOK()->isEnabled());
    // The click hides the window and enables the parent; the kept columns stay in the system's
    // list.
    QTest::mouseClick(f.PulsanteOK(), Qt::LeftButton);
    QVERIFY(!f.isVisible());
    QVERIFY(principale.isEnabled());
    QCOMPARE(s.ListaColonne.NumeroDiColonne, tenute);
  }

  void anIncompleteForecastShowsNothing() {
    QTemporaryDir dir;
    TContestoProgramma c(test::CartelleDiProva(dir.path().toStdString()));
    // Only some matches carry a forecast, so nothing is developed and every figure ends at zero.
    c.Sistema->Pronostico = P("1 X 2 . . . 1 1 . . . . 0-0 . .");
    c.Sistema->Elaborazione.UsaAutoriduzione = true;
    c.Sistema->Elaborazione.PartiteDaIndovinare = 9;
    TFormSviluppo f(c, nullptr);
    f.show();
    QSignalSpy fine(&f, &TFormSviluppo::Terminato);
    QVERIFY(f.Avvia());
    // With automatic reduction the group is visible as soon as Avvia returns, with the match count
    // in its title.
    QVERIFY(f.GroupBoxR()->isVisible());
    QCOMPARE(f.GroupBoxR()->title(),
             QStringLiteral("Autoriduzione a garanzia del Sette con 9 partite esatte"));
    QVERIFY(fine.wait(60000));
    QCOMPARE(f.ColonneIniziali()->text(), QStringLiteral("0"));
    QVERIFY(f.ColonneFinali()->text().startsWith(QStringLiteral("0 (€ ")));
    QCOMPARE(c.Sistema->ListaColonne.NumeroDiColonne, 0);
  }

  // With automatic reduction the group "Autoriduzione" follows the reduction
  // and ends with the figures of the reduced list, the same list the system
  // reduces to on its own.
  void theReductionGroupShowsTheReducedList() {
    QTemporaryDir dir;
    TContestoProgramma c(test::CartelleDiProva(dir.path().toStdString()));
    T_Sistema& s = *c.Sistema;
    s.Pronostico = P("1X 1X2 X2 1 12 X 1X2 2 1X . X2 1 0-0+A . .");
    // Length 7 with the guarantee on 8 matches; the check below shows the development leaves this
    // length as it was.
    c.Elaborazione.LunghezzaColonna = 7;
    c.Elaborazione.UsaAutoriduzione = true;
    c.Elaborazione.PartiteDaIndovinare = 8;
    // Few optimisation attempts keep the reduction short.
    c.Elaborazione.Avanzate.TentativiDiOttimizzazione = 10;
    DueOTreUno(c);

    QVERIFY(s.Sviluppa());
    const std::vector<T_Colonna> attese = Colonne(s.ListaColonne);
    // ColonneCondizionato, read before the list is reduced, is the number the reduction starts
    // from.
    const std::int64_t sviluppate = s.ColonneCondizionato;  // the targets
    QVERIFY(!attese.empty());
    QVERIFY(static_cast<std::int64_t>(attese.size()) < sviluppate);
    QCOMPARE(c.Elaborazione.LunghezzaColonna, 7);
    s.ListaColonne.Clear();

    TFormSviluppo f(c, nullptr);
    f.show();
    QSignalSpy fine(&f, &TFormSviluppo::Terminato);
    QVERIFY(f.Avvia());
    QVERIFY(f.GroupBoxR()->isVisible());
    // The reduction pie stays hidden until the reduction is over.
    QVERIFY(!f.TortaR()->isVisible());
    QVERIFY(fine.wait(120000));
    QVERIFY(f.Riuscito());
    QVERIFY(Colonne(s.ListaColonne) == attese);

    const auto ridotte = static_cast<qint64>(attese.size());
    QVERIFY2(
        f.RColonneFinali()->text().startsWith(QString::number(ridotte) + QStringLiteral(" (€ ")),
        qPrintable(f.RColonneFinali()->text()));
    // Starting figure, uncovered columns and factor; with 120 developed and 40 kept the factor is
    // 3 with two decimals in the current locale.
    QCOMPARE(f.LabelRColonneIniziali()->text(), QString::number(sviluppate));
    QCOMPARE(f.LabelColonneScop()->text(), QStringLiteral("0"));
    QCOMPARE(
        f.LabelFattore()->text(),
        QLocale().toString(static_cast<double>(sviluppate) / static_cast<double>(ridotte), 'f', 2));
    QCOMPARE(f.ProgressRid()->value(), 100);
    QVERIFY(f.LabelStato()->text().startsWith(QStringLiteral("Elaborazione Completata. Tempo : ")));
    QVERIFY(f.LabelTempoRid()->text().isEmpty());
    QVERIFY(f.TortaR()->isVisible());
    QCOMPARE(f.SeriesR()->count(), 2);
    // Slice 0 is the reduced share of the developed columns, e.g. 40 of 120 gives about 33.33.
    const double perc = 100.0 * static_cast<double>(ridotte) / static_cast<double>(sviluppate);
    QVERIFY(qAbs(f.SeriesR()->slices().at(0)->value() - perc) < 1e-9);
    // The development's own figures are those of the columns developed.
    QVERIFY(
        f.ColonneFinali()->text().startsWith(QString::number(sviluppate) + QStringLiteral(" (€ ")));
  }

  // "Annulla" during the reduction stops it: the list is left empty and the
  // window closes.
  void annullaStopsTheReduction() {
    QTemporaryDir dir;
    TContestoProgramma c(test::CartelleDiProva(dir.path().toStdString()));
    T_Sistema& s = *c.Sistema;
    s.Pronostico = P("1X 1X2 X2 1 12 X 1X2 2 1X . X2 1 0-0+A . .");
    c.Elaborazione.UsaAutoriduzione = true;
    c.Elaborazione.PartiteDaIndovinare = 8;
    // A very large number of attempts keeps the optimisation running long enough for the click to
    // land in it.
    c.Elaborazione.Avanzate.TentativiDiOttimizzazione = 100000;

    QWidget principale;
    principale.show();
    TFormSviluppo f(c, &principale);
    f.show();
    QSignalSpy fine(&f, &TFormSviluppo::Terminato);
    QString statoAllAnnullamento;
    // Polls every 5 ms; on the first "Ottimizzazione" status it stops itself, notes the text and
    // presses "Annulla" once.
    QTimer sonda;
    sonda.setInterval(5);
    connect(&sonda, &QTimer::timeout, this, [&] {
      if (!f.LabelStato()->text().startsWith(QStringLiteral("Ottimizzazione"))) return;
      sonda.stop();
      statoAllAnnullamento = f.LabelStato()->text();
      QTest::mouseClick(f.PulsanteAnnulla(), Qt::LeftButton);
    });
    // Started before Avvia but it only fires while fine.wait runs the event loop.
    sonda.start();
    QVERIFY(f.Avvia());
    QVERIFY(fine.wait(120000));
    sonda.stop();
    // The status noted at the click proves "Annulla" was pressed during the optimisation and not
    // after it.
    QCOMPARE(statoAllAnnullamento, QStringLiteral("Ottimizzazione in corso..."));
    QVERIFY(!f.Riuscito());
    QVERIFY(!f.isVisible());
    QVERIFY(principale.isEnabled());
    QCOMPARE(s.ListaColonne.NumeroDiColonne, 0);
  }

  void annullaStopsALargeDevelopmentFromTheMenu() {
    QTemporaryDir dir;
    TContestoProgramma c(test::CartelleDiProva(dir.path().toStdString()));
    T_Sistema& s = *c.Sistema;
    // Twelve triple forecasts and three doubled score matches give a development large enough that
    // it cannot end before the click.
    s.Pronostico = P("1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 0-0+1-0 0-0+1-0 0-0+1-0");
    c.Elaborazione.LunghezzaColonna = 13;
    DueOTreUno(c);
    // Counted directly from the forecast with length 13, so Count can be compared against it after
    // the stop.
    const std::int64_t totali = ContaColonne(s.Pronostico, 13);
    QVERIFY2(totali >= 10'000'000, qPrintable(QString::number(totali)));

    TFormPrinc w(c, QString());
    w.show();
    // The action is found by its object name, the same one the menu uses.
    auto* calcolo = w.findChild<QAction*>(QStringLiteral("CalcoloColonne"));
    QVERIFY(calcolo != nullptr);
    QVERIFY(calcolo->isEnabled());
    // Kept so the test can check that the context's message handler is the same one after the
    // development.
    IAvvisi* const avvisiDellaFinestra = c.GestoreAvvisi;
    QVERIFY(avvisiDellaFinestra != nullptr);  // the main window shows model messages

    // While the window is open: note what it shows, press "Annulla" once the
    // development is visibly under way. A development that never reports is
    // stopped anyway after a generous wait, and the checks below fail.
    QPointer<TFormSviluppo> vista;
    bool principaleDisabilitata = false;
    bool finestraAbilitata = false;
    qint64 esaminateAllAnnullamento = 0;
    int giri = 0;
    // 20 ms polls; after 6000 of them, about 120 s, "Annulla" is pressed anyway and the check on
    // the examined count fails.
    QTimer sonda;
    sonda.setInterval(20);
    connect(&sonda, &QTimer::timeout, this, [&] {
      TFormSviluppo* f = FinestraAperta();
      if (f == nullptr) return;
      // A QPointer turns null when the window is deleted, which is how the test knows the window
      // is gone.
      vista = f;
      principaleDisabilitata = !w.isEnabled();
      finestraAbilitata = f->isEnabled() && f->PulsanteAnnulla()->isEnabled();
      // Pressed once the window reports examined columns, so the stop hits a development under
      // way.
      if (f->Esaminate() > 0 || ++giri > 6000) {
        sonda.stop();
        esaminateAllAnnullamento = f->Esaminate();
        QTest::mouseClick(f->PulsanteAnnulla(), Qt::LeftButton);
      }
    });
    sonda.start();
    // The polling timer fires inside the event loop that trigger runs until the window closes.
    calcolo->trigger();  // returns once the window has closed

    QVERIFY(principaleDisabilitata);
    QVERIFY(finestraAbilitata);
    QVERIFY(esaminateAllAnnullamento > 0);
    QVERIFY(vista.isNull());  // the window is gone
    QVERIFY(FinestraAperta() == nullptr);
    QVERIFY(w.isEnabled());
    QCOMPARE(s.ListaColonne.NumeroDiColonne, 0);
    // Fewer columns counted than the forecast holds proves the development stopped before its end.
    QVERIFY(s.Count < totali);
    QCOMPARE(s.FinestraSviluppo, nullptr);
    QCOMPARE(c.GestoreAvvisi, avvisiDellaFinestra);  // given back after the development
  }
};

// QTEST_MAIN builds the QApplication and runs each private slot in turn.
QTEST_MAIN(TestFinestraSviluppo)
#include "test_ui_sviluppo.moc"
