// A system saved with automatic recalculation on, loaded again in the main
// window ("&Carica...", F3, or the file named at start): its forecast is
// developed again at once, on the recalculation's worker thread while the
// main window is disabled, and the system ends with the list a plain
// development gives.
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <vector>

#include "conditions/CondizioniSegni.h"
#include "document/Contesto.h"
#include "tests/Aiuti.h"
#include "ui/FormPrinc.h"
#include "ui/FormRicalcoloAutomatico.h"

using namespace calvendo;
using namespace calvendo::ui;
using calvendo::test::P;

namespace {

struct Ambiente {
  QTemporaryDir dir;
  TContestoProgramma c{test::CartelleDiProva(dir.path().toStdString())};
};

// Some half a million combinations, judged by a sign condition: a
// development that takes a moment.
constexpr const char* kPronostico = "1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 . 0-0+1-1 A .";

// Only columns with two or three "1" pass.
void DueOTreUno(TContestoProgramma& c) {
  auto& ns = dynamic_cast<T_NumeroDiSegni&>(*c.Condizionamenti->Gestore.ListaCondizioni[1]);
  for (int v : {2, 3}) ns.Quantita(0).ImpostaStato(true, v, kAccettato);
}

// Watches the main window while a command runs: whether the recalculation
// was seen running on its worker (the window's InCorso) while the main
// window was disabled, or ever running with the main window enabled, and
// every change of the main window's enabled state.
class TOsservatore : public QObject {
 public:
  TOsservatore(TFormPrinc& w) : w_(w) {
    w_.installEventFilter(this);
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (!w_.FinestraRicalcolo()->InCorso()) return;
      if (w_.isEnabled())
        conFinestraAbilitata = true;
      else
        sulThread = true;
    });
    timer_.start();
  }
  ~TOsservatore() override { w_.removeEventFilter(this); }

  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == &w_ && e->type() == QEvent::EnabledChange) stati.push_back(w_.isEnabled());
    return false;
  }

  bool sulThread = false;
  bool conFinestraAbilitata = false;
  std::vector<bool> stati;

 private:
  TFormPrinc& w_;
  QTimer timer_;
};

}  // namespace

class TestRicaricaRicalcolo : public QObject {
  Q_OBJECT

  QTemporaryDir cartella_;
  std::filesystem::path file_;
  std::vector<T_Colonna> attese_;

 private slots:
  // The system file: automatic recalculation on, a condition, and a stale
  // list of one column that the recalculation must replace.
  void initTestCase() {
    Ambiente a;
    T_Sistema& s = *a.c.Sistema;
    s.Pronostico = P(kPronostico);
    a.c.Elaborazione.LunghezzaColonna = 7;
    DueOTreUno(a.c);
    QVERIFY(s.Sviluppa());
    attese_ = test::Colonne(s.ListaColonne);
    QVERIFY(attese_.size() > 1000);
    s.ListaColonne.Clear();
    s.ListaColonne.AggiungiColonna(attese_.front());
    a.c.Elaborazione.UsaRicalcolo = true;
    file_ = std::filesystem::path(cartella_.path().toStdString()) / "Ricalcolo.Bvs";
    s.NomeSistema = file_.string();
    std::string errore;
    QVERIFY2(s.Salva(&errore), errore.c_str());
  }

  void loadingRecalculatesOffTheInterfaceThread_data() {
    QTest::addColumn<bool>("daRigaDiComando");
    QTest::newRow("F3") << false;
    QTest::newRow("command line") << true;
  }

  void loadingRecalculatesOffTheInterfaceThread() {
    QFETCH(bool, daRigaDiComando);
    Ambiente a;
    const QString file = QString::fromStdString(file_.string());
    TFormPrinc w(a.c, daRigaDiComando ? file : QString());
    w.SceltaFile = [&](QWidget*, const TDialogoFile&) { return file; };
    T_Sistema& s = *a.c.Sistema;

    // Loaded twice in a row: at start or with F3, then with F3 again.
    for (int volta = 0; volta < 2; ++volta) {
      TOsservatore osserva(w);
      if (volta == 0 && daRigaDiComando) {
        w.show();
      } else {
        if (volta == 0) {
          w.show();
          QVERIFY(QTest::qWaitForWindowActive(&w));
        }
        QTest::keyClick(&w, Qt::Key_F3);
      }
      QVERIFY(osserva.sulThread);
      QVERIFY(!osserva.conFinestraAbilitata);
      QCOMPARE(osserva.stati, (std::vector<bool>{false, true}));
      QVERIFY(w.isEnabled());
      QVERIFY(a.c.Elaborazione.UsaRicalcolo);
      QVERIFY(!s.SviluppoInRicalcolo);
      QVERIFY(test::Colonne(s.ListaColonne) == attese_);
      QVERIFY(w.FinestraRicalcolo()->isVisible());
      QVERIFY(!s.Modificato);
      if (volta == 0 && daRigaDiComando) QVERIFY(QTest::qWaitForWindowActive(&w));
    }
  }

  // Without a main window (the command-line tool, the model's tests) the
  // system still recalculates after a load, on the calling thread.
  void withoutAWindowTheLoadRecalculatesHere() {
    TProprietarioSemplice proprietario;
    T_Sistema s(proprietario);
    struct TFinestra final : IProgressoSviluppo {
      void Riporta(int, double) override {}
      void CalcoloTerminato(std::int64_t colonne) override { terminato = colonne; }
      std::int64_t terminato = -1;
    } finestra;
    s.FinestraRicalcolo = &finestra;
    QVERIFY(s.Carica(file_));
    QCOMPARE(finestra.terminato, static_cast<std::int64_t>(attese_.size()));
    QVERIFY(test::Colonne(s.ListaColonne) == attese_);
  }
};

QTEST_MAIN(TestRicaricaRicalcolo)
#include "test_ricarica_ricalcolo.moc"
