// The column file dialogs and the merge progress window driven offscreen:
// "Salva su Disco" and the loaders that ask for a .Bcl file, the overwrite
// question, write errors, and a merge stopped with "Annulla".
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

#include "model/AmbienteColonne.h"
#include "model/ListaColonne.h"
#include "tests/Aiuti.h"
#include "ui/DialoghiColonne.h"
#include "ui/FormAccorpamento.h"

using namespace calvendo;
using namespace calvendo::ui;

namespace {

// Answers the modal windows that open, one step per window, in order.
class TPilota {
 public:
  using Passo = std::function<bool(QWidget*)>;

  // Every 10 ms the timer offers the active modal window to the front step. A step that returns
  // false leaves the window for a later tick, so a step waits for its own window. The ticks are
  // delivered by the nested event loop of the blocking dialog call that the pilot surrounds.
  explicit TPilota(std::deque<Passo> passi) : passi_(std::move(passi)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      // Nothing is done when no modal window is up, when every step is used, or when the window is
      // the one already answered.
      if (w == nullptr || passi_.empty() || w == ultimo_) return;
      if (passi_.front()(w)) {
        ultimo_ = w;
        passi_.pop_front();
      }
    });
    timer_.start();
  }
  // True only once every step has matched a window.
  bool Finito() const { return passi_.empty(); }

 private:
  std::deque<Passo> passi_;
  QTimer timer_;
  // A window already answered, still closing; a QPointer, so that a new
  // window created where a destroyed one lay is not taken for it.
  QPointer<QWidget> ultimo_;
};

// Types the file name into the program's file dialog and confirms it.
TPilota::Passo Scegli(const QString& nomeDialogo, const QString& file) {
  return [=](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    // Any window that is not a `QFileDialog` with the expected object name is refused, so the step
    // keeps waiting instead of answering the wrong dialog.
    if (d == nullptr || d->objectName() != nomeDialogo) return false;
    auto* nome = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // Without a line edit named `fileNameEdit` the step never matches, and the pilot never
    // finishes.
    if (nome == nullptr) return false;
    nome->setText(file);
    QMetaObject::invokeMethod(d, "accept");
    return true;
  };
}

TPilota::Passo AnnullaDialogo() {
  // Cancels the first file dialog of any name.
  return [](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    if (d == nullptr) return false;
    d->reject();
    return true;
  };
}

// Notes the text of the message box and presses the button.
TPilota::Passo Rispondi(QString* testo, QMessageBox::StandardButton pulsante) {
  return [=](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    // Only a box that has the wanted button is answered. Its text is copied before the click,
    // which closes the box.
    if (box == nullptr || box->button(pulsante) == nullptr) return false;
    *testo = box->text();
    box->button(pulsante)->click();
    return true;
  };
}

QByteArray Leggi(const QString& file) {
  QFile f(file);
  // A file that cannot be opened reads as an empty array, so a missing file has size 0.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void Scrivi(const QString& file, const QByteArray& dati) {
  QFile f(file);
  // A failing `QVERIFY` returns from this helper only; the test still records the failure.
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(dati);
}

QString Q(const std::filesystem::path& p) {
  return QString::fromStdString(p.string());
}

// Every settina of the list's columns, sorted: what a list stands for.
std::vector<T_Colonna> Settine(const T_GestoreListaColonne& lista) {
  // Each column is expanded into settine in a list with merging off. The result is sorted by its
  // raw bytes, so two lists standing for the same settine compare equal in any order or grouping.
  TAmbienteColonneFisso ambiente;
  ambiente.Accorpamento = false;
  T_GestoreListaColonne settine(ambiente);
  for (T_ListaColonne p = lista.First; p != nullptr; p = p->Next) settine.Sviluppa(p->Col, false);
  std::vector<T_Colonna> v = test::Colonne(settine);
  std::sort(v.begin(), v.end(), [](const T_Colonna& a, const T_Colonna& b) {
    return std::memcmp(&a, &b, sizeof a) < 0;
  });
  return v;
}

// 243 distinct settine: plenty for several passes of merging.
void RiempiSettine(T_GestoreListaColonne& lista) {
  // Five "1X2" matches give 3^5 = 243 settine.
  for (const T_Colonna& c : test::Elenco(test::P("1X2 1X2 1X2 . . . 1X2 1X2 1 . . . 0-0 . ."), 7)) {
    lista.AggiungiColonna(c);
  }
}

// A merge that only shows progress: automatic merging on, length 7.
struct TListaConFinestra {
  // Fields are built in order: the window, then the environment, then the list built on it. The
  // constructor body points the environment's progress at the window, so the list's merges report
  // to it.
  TFormAccorpamento finestra;
  TAmbienteColonneFisso ambiente;
  T_GestoreListaColonne lista{ambiente};
  TListaConFinestra() { ambiente.Progresso = &finestra; }
};

}  // namespace

class TestDialoghiColonne : public QObject {
  Q_OBJECT
 private slots:
  // Three saved columns give a 3 × 40 = 120 byte file. The list loaded from it first holds one
  // different column, so its equality to `lista` shows that loading replaces and does not add.
  // Each pilot sits in its own scope, so its timer stops before the next dialog.
  void savedColumnsLoadBackEqual() {
    QTemporaryDir dir;
    const TCartelle cartelle = test::CartelleDiProva(dir.path().toStdString());
    TAmbienteColonneFisso ambiente;
    T_GestoreListaColonne lista(ambiente);
    lista.AggiungiColonna(test::P("1 1 1 . . . X X 1 . . . 0-0 . ."));
    lista.AggiungiColonna(test::P("1X 1 2 1 . . 2 X . 1 . . 1-0 . ."));
    lista.AggiungiColonna(test::P("X2 1 1 . . . X2 X 1 . . . A . 2-2"));

    // A name without extension gets ".Bcl" in the Colonne folder.
    const QString file = Q(cartelle.Colonne / "prova.Bcl");
    {
      TPilota pilota({Scegli(QStringLiteral("SalvaColonne"), Q(cartelle.Colonne / "prova"))});
      QVERIFY(SalvaColonneSuDisco(nullptr, lista, cartelle));
      QVERIFY(pilota.Finito());
    }
    QCOMPARE(Leggi(file).size(), 3 * 40);

    T_GestoreListaColonne letta(ambiente);
    letta.AggiungiColonna(test::P("2 2 2 . . . 2 2 2 . . . 3-2 . ."));  // replaced by the file
    {
      TPilota pilota({Scegli(QStringLiteral("SelezionaFileColonnare"), file)});
      QCOMPARE(CaricaDaFileConNome(nullptr, letta, cartelle), file);
      QVERIFY(pilota.Finito());
    }
    QVERIFY(test::Colonne(letta) == test::Colonne(lista));

    // Cancelling the dialog leaves the list as it is.
    {
      TPilota pilota({AnnullaDialogo()});
      QVERIFY(CaricaDaFileConNome(nullptr, letta, cartelle).isEmpty());
    }
    QCOMPARE(letta.NumeroDiColonne, 3);
  }

  void theOverwriteQuestionDecides_data() {
    QTest::addColumn<bool>("si");
    // One row for each answer to the overwrite question.
    QTest::newRow("No keeps the old file") << false;
    QTest::newRow("Si overwrites it") << true;
  }
  void theOverwriteQuestionDecides() {
    QFETCH(bool, si);
    QTemporaryDir dir;
    const TCartelle cartelle = test::CartelleDiProva(dir.path().toStdString());
    const QString file = Q(cartelle.Colonne / "vecchio.Bcl");
    // The old file is 80 bytes, twice a one-column save of 40, so the size tells which file is on
    // disk: 40 after Yes, the same 80 bytes after No. The return value must equal the answer.
    const QByteArray vecchio(80, '\x01');
    Scrivi(file, vecchio);

    TAmbienteColonneFisso ambiente;
    T_GestoreListaColonne lista(ambiente);
    lista.AggiungiColonna(test::P("1 1 1 . . . X X 1 . . . 0-0 . ."));
    QString domanda;
    TPilota pilota({Scegli(QStringLiteral("SalvaColonne"), file),
                    Rispondi(&domanda, si ? QMessageBox::Yes : QMessageBox::No)});
    QCOMPARE(SalvaColonneSuDisco(nullptr, lista, cartelle), si);
    QCOMPARE(domanda, QStringLiteral("Il File è già Presente su Disco. Vuoi Sovrascriverlo ?"));
    QCOMPARE(Leggi(file).size(), si ? 40 : 80);
    if (!si) QCOMPARE(Leggi(file), vecchio);
  }

  void aWriteErrorIsReported() {
    QTemporaryDir dir;
    const TCartelle cartelle = test::CartelleDiProva(dir.path().toStdString());
    // A folder that is a plain file: nothing can be written under it, not even
    // by the super-user.
    const QString nonCartella = Q(cartelle.Colonne / "file");
    // The save path is placed below a plain file, so the write fails. The error box is answered
    // with Ok, and the plain file keeps its single "x".
    Scrivi(nonCartella, "x");
    TAmbienteColonneFisso ambiente;
    T_GestoreListaColonne lista(ambiente);
    lista.AggiungiColonna(test::P("1 1 1 . . . X X 1 . . . 0-0 . ."));
    QString errore;
    TPilota pilota({Scegli(QStringLiteral("SalvaColonne"), nonCartella + "/colonne.Bcl"),
                    Rispondi(&errore, QMessageBox::Ok)});
    QVERIFY(!SalvaColonneSuDisco(nullptr, lista, cartelle));
    QCOMPARE(errore, QStringLiteral("Errore Durante la Scrittura del File Colonnare"));
    QCOMPARE(Leggi(nonCartella), QByteArray("x"));
  }

  void impostaDaFileMergesAndShowsTheWindow() {
    QTemporaryDir dir;
    const TCartelle cartelle = test::CartelleDiProva(dir.path().toStdString());
    TAmbienteColonneFisso ambiente;
    T_GestoreListaColonne origine(ambiente);
    // The three columns differ only in match 1 (1, X, 2), so merging leaves one column.
    origine.AggiungiColonna(test::P("1 1 1 . . . X X 1 . . . 0-0 . ."));
    origine.AggiungiColonna(test::P("X 1 1 . . . X X 1 . . . 0-0 . ."));
    origine.AggiungiColonna(test::P("2 1 1 . . . X X 1 . . . 0-0 . ."));
    const QString file = Q(cartelle.Colonne / "Sistema Sabato.Bcl");
    QVERIFY(origine.SalvaSuFile(file.toStdString()));

    T_GestoreListaColonne lista(ambiente);
    QDialog finestra;
    int colonneMostrate = -1;
    TColonneImpostate impostate;
    // The second step reads the column count while `finestra` is shown, proving the merge came
    // first, then accepts the window. The callback gets the file name without ".Bcl", 3 columns
    // read and 1 left after merging.
    TPilota pilota({Scegli(QStringLiteral("SelezionaFileColonnare"), file), [&](QWidget* w) {
                      if (w != &finestra) return false;
                      colonneMostrate = lista.NumeroDiColonne;
                      finestra.accept();
                      return true;
                    }});
    QVERIFY(ImpostaDaFile(nullptr, lista, cartelle, &finestra,
                          [&](const TColonneImpostate& c) { impostate = c; }));
    QVERIFY(pilota.Finito());
    // The three columns merged into one "1X2" column before the window showed.
    QCOMPARE(colonneMostrate, 1);
    QVERIFY(lista.First->Col == test::P("1X2 1 1 . . . X X 1 . . . 0-0 . ."));
    QCOMPARE(impostate.NomeSistema, QStringLiteral("Sistema Sabato"));
    QCOMPARE(impostate.Lette, std::int64_t{3});
    QCOMPARE(impostate.Accorpate, std::int64_t{1});
    QCOMPARE(TestoColonneAccorpate(impostate.Lette, impostate.Accorpate),
             QStringLiteral("3 colonne, 1 dopo l'accorpamento"));
    // The wait cursor is removed again.
    QVERIFY(QApplication::overrideCursor() == nullptr);

    // An empty file shows nothing.
    const QString vuoto = Q(cartelle.Colonne / "vuoto.Bcl");
    Scrivi(vuoto, {});
    bool mostrata = false;
    // This step matches only `finestra`. On an empty file the window never appears, the step stays
    // unused, and `mostrata` stays false, while `ImpostaDaFile` still returns true with an empty
    // list.
    TPilota pilota2({Scegli(QStringLiteral("SelezionaFileColonnare"), vuoto), [&](QWidget* w) {
                       mostrata = mostrata || w == &finestra;
                       if (w == &finestra) finestra.reject();
                       return w == &finestra;
                     }});
    QVERIFY(ImpostaDaFile(nullptr, lista, cartelle, &finestra));
    QCOMPARE(lista.NumeroDiColonne, 0);
    QVERIFY(!mostrata);
  }

  void aCancelledMergeKeepsTheSameColumns() {
    TListaConFinestra m;
    RiempiSettine(m.lista);
    const std::int32_t n0 = m.lista.NumeroDiColonne;
    const std::vector<T_Colonna> prima = Settine(m.lista);

    QString titolo;
    // A zero-delay shot queued before `Accorpa`. `titolo` shows afterwards that it fired while the
    // merge was running and its window was visible.
    QTimer::singleShot(0, this, [&] {
      titolo = m.finestra.windowTitle();
      QVERIFY(m.finestra.isVisible());
      QTest::mouseClick(m.finestra.PulsanteAnnulla(), Qt::LeftButton);
    });
    double indice = 0;
    m.lista.Accorpa(indice);

    QCOMPARE(titolo, QStringLiteral("Accorpamento in corso..."));
    // An `indice` of -1 marks the stop; the list is not flagged as merged and the window is
    // hidden.
    QCOMPARE(indice, -1.0);
    QVERIFY(!m.lista.Accorpato);
    QVERIFY(!m.finestra.isVisible());
    // Stopped early: something merged, not everything.
    QVERIFY(m.lista.NumeroDiColonne < n0);
    QVERIFY(Settine(m.lista) == prima);

    // The next merge starts afresh and goes to the end.
    const std::int32_t rimaste = m.lista.NumeroDiColonne;
    indice = 0;
    // Run again without a stop, the merge reaches 1 column, and `indice` ends equal to the number
    // of columns it started from.
    m.lista.Accorpa(indice);
    QVERIFY(m.lista.Accorpato);
    QCOMPARE(m.lista.NumeroDiColonne, 1);
    QCOMPARE(indice, static_cast<double>(rimaste));
    QVERIFY(Settine(m.lista) == prima);
  }

  // The loaders that merge before a window shows give up when the merge is
  // stopped: the window is not shown and the caller hears of it.
  void aStoppedMergeShowsNoWindow() {
    TListaConFinestra m;
    T_GestoreListaColonne sorgente(m.ambiente);
    RiempiSettine(sorgente);
    QDialog finestra;
    bool mostrata = false;
    connect(&finestra, &QDialog::finished, this, [&] { mostrata = true; });
    // The click is queued before the call, so it stops the merge inside `ImpostaDaMemoria`. Then
    // `finished` is never emitted, the callback is never called, and `m.lista` stands for the same
    // settine as `sorgente`.
    QTimer::singleShot(0, this, [&] { m.finestra.PulsanteAnnulla()->click(); });
    bool avvisato = false;
    QVERIFY(!ImpostaDaMemoria(m.lista, sorgente.First, &finestra,
                              [&](const TColonneImpostate&) { avvisato = true; }));
    QVERIFY(!mostrata);
    QVERIFY(!avvisato);
    QVERIFY(Settine(m.lista) == Settine(sorgente));

    // The model's own halves say so too.
    QTimer::singleShot(0, this, [&] { m.finestra.PulsanteAnnulla()->click(); });
    QVERIFY(!m.lista.ImpostaDaMemoria(sorgente.First));
    QTemporaryDir dir;
    const std::filesystem::path file = dir.path().toStdString() + "/settine.Bcl";
    QVERIFY(sorgente.SalvaSuFile(file));
    QTimer::singleShot(0, this, [&] { m.finestra.PulsanteAnnulla()->click(); });
    bool annullato = false;
    std::string errore;
    // The stop shows both as a false return and through `annullato`. The next run, without a shot,
    // returns true and leaves 1 column.
    QVERIFY(!m.lista.ImpostaDaPercorso(file, &errore, &annullato));
    QVERIFY(annullato);
    // Run to the end, the same loaders go on.
    QVERIFY(m.lista.ImpostaDaPercorso(file, &errore, &annullato));
    QVERIFY(!annullato);
    QCOMPARE(m.lista.NumeroDiColonne, 1);
  }

  void closingTheWindowStopsTheMerge() {
    TListaConFinestra m;
    RiempiSettine(m.lista);
    // Closing the progress window counts as a stop: `indice` becomes -1 and `Annullato()` is true.
    QTimer::singleShot(0, this, [&] { m.finestra.close(); });
    double indice = 0;
    m.lista.Accorpa(indice);
    QCOMPARE(indice, -1.0);
    QVERIFY(m.finestra.Annullato());
  }

  void theGaugeMovesInStepsOfMoreThanFour() {
    TFormAccorpamento f;
    struct Caso {
      int passo;
      double perc;
      int barra;
    };
    // Each case is a step, a percentage and the expected bar value, run in order on one window, so
    // each one depends on the one before. Within step 1: 4.6 rounds to 5 and moves the bar from 0;
    // 9 stays at 5; 9.6 moves it to 10; 100 is shown though only 1 above 99. Step 2 starts again
    // at 0.
    const Caso casi[] = {
        {1, 0, 0},    {1, 3, 0},     {1, 4.4, 0},   {1, 4.6, 5}, {1, 9, 5},
        {1, 9.6, 10}, {1, 99.4, 99}, {1, 100, 100}, {2, 0, 0},   {2, 50, 50},
    };
    for (const Caso& c : casi) {
      f.Aggiorna(c.passo, c.perc);
      QCOMPARE(f.Barra()->value(), c.barra);
      QCOMPARE(f.LabelPasso()->text(), QStringLiteral("Passo %1").arg(c.passo));
    }
  }

  void aMergeOnAWorkerThreadUpdatesTheWindowSafely() {
    TListaConFinestra m;
    RiempiSettine(m.lista);
    // Every change of the gauge must happen on the interface thread.
    std::atomic<bool> fuoriThread{false};
    std::atomic<int> aggiornamenti{0};
    // `DirectConnection` runs the lambda on whichever thread changes the bar, so it can record any
    // change made away from the interface thread.
    QObject::connect(
        m.finestra.Barra(), &QProgressBar::valueChanged, m.finestra.Barra(),
        [&](int) {
          if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
            fuoriThread = true;
          }
          ++aggiornamenti;
        },
        Qt::DirectConnection);
    std::atomic<bool> finito{false};
    double indice = 0;
    std::thread lavoro([&] {
      m.lista.Accorpa(indice);
      finito = true;
    });
    // `QTRY_VERIFY_WITH_TIMEOUT` keeps processing events for up to 60 s while it waits, which lets
    // updates posted by the worker reach the window.
    QTRY_VERIFY_WITH_TIMEOUT(finito.load(), 60000);
    lavoro.join();
    // Updates still queued after the join are delivered here, before the bar is read as 100.
    QCoreApplication::processEvents();
    QCOMPARE(m.lista.NumeroDiColonne, 1);
    QVERIFY(!m.finestra.isVisible());
    QCOMPARE(m.finestra.Barra()->value(), 100);
    QVERIFY(aggiornamenti > 0);
    QVERIFY(!fuoriThread);
  }
};

// `main` for this test, and the moc output for its `Q_OBJECT` class.
QTEST_MAIN(TestDialoghiColonne)
#include "test_colonne_dialoghi.moc"
