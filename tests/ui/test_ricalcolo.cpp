// The automatic recalculation window "Numero di Colonne": its panels, its
// place, and the recalculation run from the main window.
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <vector>

#include "conditions/CondizioniSegni.h"
#include "document/Contesto.h"
#include "reduction/RidEngine.h"
#include "tests/Aiuti.h"
#include "ui/FormRicalcoloAutomatico.h"

using namespace calvendo;
using namespace calvendo::ui;

namespace {

// The sign condition: only columns with two or three "1" pass.
T_NumeroDiSegni& DueOTreUno(TContestoProgramma& c) {
  auto& ns = dynamic_cast<T_NumeroDiSegni&>(*c.Condizionamenti->Gestore.ListaCondizioni[1]);
  for (int v : {2, 3}) ns.Quantita(0).ImpostaStato(true, v, kAccettato);
  return ns;
}

// Records every change of a window's enabled state.
class TOsservaAbilitazione : public QObject {
 public:
  std::vector<bool> stati;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::EnabledChange) stati.push_back(qobject_cast<QWidget*>(o)->isEnabled());
    return false;
  }
};

constexpr const char* kPronostico = "1X 1X2 X2 1 12 X 1X2 2 1X . X2 1 0-0+A . .";

}  // namespace

class TestRicalcoloAutomatico : public QObject {
  Q_OBJECT
 private:
  QTemporaryDir dir;

  std::unique_ptr<TContestoProgramma> NuovoContesto() {
    return std::make_unique<TContestoProgramma>(test::CartelleDiProva(dir.path().toStdString()));
  }

 private slots:
  void percentageText_data() {
    QTest::addColumn<qint64>("precedenti");
    QTest::addColumn<qint64>("colonne");
    QTest::addColumn<QString>("testo");
    QTest::newRow("grew") << qint64(100) << qint64(120) << QStringLiteral("+20%");
    QTest::newRow("shrank") << qint64(100) << qint64(80) << QStringLiteral("-20%");
    QTest::newRow("rounded down") << qint64(3) << qint64(2) << QStringLiteral("-33%");
    QTest::newRow("rounded up") << qint64(3) << qint64(5) << QStringLiteral("+67%");
    QTest::newRow("to nothing") << qint64(250) << qint64(0) << QStringLiteral("-100%");
    QTest::newRow("nothing before") << qint64(0) << qint64(120) << QString();
    QTest::newRow("unchanged") << qint64(100) << qint64(100) << QString();
    QTest::newRow("rounds to zero") << qint64(1000) << qint64(1004) << QString();
    QTest::newRow("large") << qint64(2) << qint64(3'000'000'002)
                           << QStringLiteral("+150000000000%");
  }

  // The end of a recalculation: the count, the change against the previous
  // development, the gauge gone.
  void percentageText() {
    QFETCH(qint64, precedenti);
    QFETCH(qint64, colonne);
    QFETCH(QString, testo);
    auto c = NuovoContesto();
    TFormRicalcoloAutomatico f(*c, nullptr);
    f.show();
    f.Inizializza();
    QVERIFY(f.Gauge()->isVisible());
    f.CalcoloTerminato(colonne, precedenti);
    QCOMPARE(f.PanelCol()->text(), QString::number(colonne));
    QCOMPARE(f.PanelPerc()->text(), testo);
    QVERIFY(!f.Gauge()->isVisible());
    f.Inizializza();
    QCOMPARE(f.PanelCol()->text(), QStringLiteral("0"));
    QCOMPARE(f.PanelPerc()->text(), QString());
    QCOMPARE(f.Gauge()->value(), 0);
    QVERIFY(f.Gauge()->isVisible());
  }

  // Progress moves the panels only on a step of more than 3 points, or at
  // the end; reduction progress also when it starts again at 0.
  void progressIsThrottled() {
    auto c = NuovoContesto();
    TFormRicalcoloAutomatico f(*c, nullptr);
    f.show();
    f.Inizializza();
    struct TPasso {
      qint64 tenute, esaminate;
      int gauge;
      const char* pannello;
    };
    const std::vector<TPasso> passi = {
        {10, 20, 0, "0"},         // 2%: too small a step
        {40, 50, 5, "40"},        // 5%
        {41, 80, 5, "40"},        // 8%: not more than 3 above 5
        {45, 90, 9, "45"},        // 9%
        {500, 1000, 100, "500"},  // the end
    };
    for (const TPasso& p : passi) {
      f.AggiornaCond(1000, p.tenute, p.esaminate);
      QCOMPARE(f.Gauge()->value(), p.gauge);
      QCOMPARE(f.PanelCol()->text(), QString::fromLatin1(p.pannello));
    }
    // Nothing to examine: the gauge stays where it is.
    f.Inizializza();
    f.AggiornaCond(0, 0, 0);
    QCOMPARE(f.Gauge()->value(), 0);

    // Reduction: the reducer's size follows the gauge.
    f.AggiornaRid(kFaseCostruzione, 50.0, 12);
    QCOMPARE(f.Gauge()->value(), 50);
    QCOMPARE(f.PanelCol()->text(), QStringLiteral("12"));
    f.AggiornaRid(kFaseCostruzione, 52.0, 13);
    QCOMPARE(f.PanelCol()->text(), QStringLiteral("12"));
    f.AggiornaRid(kFaseOttimizzazione, 0.0, 9);
    QCOMPARE(f.Gauge()->value(), 0);
    QCOMPARE(f.PanelCol()->text(), QStringLiteral("9"));
  }

  // The window sits at the right edge of the main window, 50 pixels from the
  // top; closing it switches automatic recalculation off.
  void placementAndClosing() {
    auto c = NuovoContesto();
    QWidget principale;
    principale.setGeometry(100, 80, 900, 700);
    principale.show();
    TFormRicalcoloAutomatico f(*c, &principale);
    QCOMPARE(f.windowTitle(), QStringLiteral("Numero di Colonne"));
    QCOMPARE(c->Sistema->FinestraRicalcolo, &f.Progresso());
    f.MostraAccanto();
    QVERIFY(f.isVisible());
    const QPoint alto = principale.mapToGlobal(QPoint(0, 0));
    QCOMPARE(f.pos().y(), alto.y() + 50);
    QCOMPARE(f.pos().x() + f.width(), alto.x() + principale.width());

    c->Elaborazione.UsaRicalcolo = true;
    c->Sistema->Modificato = false;
    f.close();
    QVERIFY(!c->Elaborazione.UsaRicalcolo);
    QVERIFY(c->Sistema->Modificato);
  }

  // A recalculation after an edit leaves the same list as the plain
  // development, with automatic reduction too; the main window is disabled
  // meanwhile and the panels show the result against the previous count.
  void aRecalculationDevelopsLikeTheDevelopment_data() {
    QTest::addColumn<bool>("autoriduzione");
    QTest::newRow("development") << false;
    QTest::newRow("with automatic reduction") << true;
  }

  void aRecalculationDevelopsLikeTheDevelopment() {
    QFETCH(bool, autoriduzione);
    auto c = NuovoContesto();
    T_Sistema& s = *c->Sistema;
    s.Pronostico = test::P(kPronostico);
    c->Elaborazione.LunghezzaColonna = 7;
    c->Elaborazione.UsaAutoriduzione = autoriduzione;
    c->Elaborazione.PartiteDaIndovinare = 8;
    c->Elaborazione.Avanzate.TentativiDiOttimizzazione = 5;
    DueOTreUno(*c);

    // The plain development, without any window.
    QVERIFY(s.Sviluppa());
    const std::vector<T_Colonna> attese = test::Colonne(s.ListaColonne);
    QVERIFY(!attese.empty());
    s.ListaColonne.Clear();
    s.NColUltimoSviluppo = static_cast<std::int64_t>(attese.size()) * 2;

    QWidget principale;
    principale.resize(800, 600);
    principale.show();
    TFormRicalcoloAutomatico f(*c, &principale);
    // Off: nothing happens.
    QVERIFY(!EseguiRicalcolo(*c, &principale, f));
    QCOMPARE(s.ListaColonne.NumeroDiColonne, 0);

    c->Elaborazione.UsaRicalcolo = true;
    TOsservaAbilitazione osserva;
    principale.installEventFilter(&osserva);
    QVERIFY(EseguiRicalcolo(*c, &principale, f));
    principale.removeEventFilter(&osserva);
    QCOMPARE(osserva.stati, (std::vector<bool>{false, true}));
    QVERIFY(f.isVisible());
    QVERIFY(principale.isEnabled());
    QVERIFY(!s.SviluppoInRicalcolo);
    QCOMPARE(s.FinestraRicalcolo, &f.Progresso());
    QVERIFY(test::Colonne(s.ListaColonne) == attese);
    QCOMPARE(s.NColUltimoSviluppo, static_cast<std::int64_t>(attese.size()));
    QCOMPARE(f.PanelCol()->text(), QString::number(attese.size()));
    QCOMPARE(f.PanelPerc()->text(), QStringLiteral("-50%"));
    QVERIFY(!f.Gauge()->isVisible());

    // The same again: no change to show.
    QVERIFY(EseguiRicalcolo(*c, &principale, f));
    QVERIFY(test::Colonne(s.ListaColonne) == attese);
    QCOMPARE(f.PanelPerc()->text(), QString());

    // A disabled main window takes no recalculation.
    principale.setEnabled(false);
    s.ListaColonne.Clear();
    QVERIFY(!EseguiRicalcolo(*c, &principale, f));
    QCOMPARE(s.ListaColonne.NumeroDiColonne, 0);
  }

  // A condition window's edit previews its effect through the model's own
  // recalculation, which reports to this window on the window's thread.
  void theModelsOwnRecalculationReportsHere() {
    auto c = NuovoContesto();
    T_Sistema& s = *c->Sistema;
    s.Pronostico = test::P(kPronostico);
    T_NumeroDiSegni& ns = DueOTreUno(*c);
    QVERIFY(s.Sviluppa());
    const std::int64_t conCondizione = s.ListaColonne.NumeroDiColonne;
    c->Elaborazione.UsaRicalcolo = true;
    TFormRicalcoloAutomatico f(*c, nullptr);
    f.show();
    // The pending edit also accepts four "1".
    s.RicalcoloDopoModifica(ns, true, [](T_Cond_Common& cond) {
      dynamic_cast<T_NumeroDiSegni&>(cond).Quantita(0).ImpostaStato(true, 4, kAccettato);
    });
    const std::int64_t conModifica = s.ListaColonne.NumeroDiColonne;
    QVERIFY(conModifica > conCondizione);
    QCOMPARE(f.PanelCol()->text(), QString::number(conModifica));
    QCOMPARE(f.PanelPerc()->text(),
             TFormRicalcoloAutomatico::TestoVariazione(conModifica, conCondizione));
    QVERIFY(f.PanelPerc()->text().startsWith(QLatin1Char('+')));
  }
};

QTEST_MAIN(TestRicalcoloAutomatico)
#include "test_ricalcolo.moc"
