// Questions of the model: asked with the program's message box, also when the
// work that asks runs on a worker thread and waits for the answer.
#include <QMessageBox>
#include <QtTest>
#include <atomic>
#include <thread>

#include "tests/ui/AiutiFinestre.h"
#include "ui/Messaggi.h"

using namespace calvendo;
using namespace calvendo::ui;
using calvendo::test::Rispondi;
using calvendo::test::RispostaMessaggio;

class TestMessaggi : public QObject {
  Q_OBJECT

 private slots:
  void aQuestionIsAnsweredWithTheProgramsBox_data() {
    QTest::addColumn<int>("pulsante");
    QTest::addColumn<bool>("risposta");
    QTest::newRow("Si") << int(QMessageBox::Yes) << true;
    QTest::newRow("No") << int(QMessageBox::No) << false;
  }
  void aQuestionIsAnsweredWithTheProgramsBox() {
    QFETCH(int, pulsante);
    QFETCH(bool, risposta);
    TAvvisiFinestra finestra;
    RispostaMessaggio r;
    Rispondi(this, QMessageBox::StandardButton(pulsante), r);
    QCOMPARE(finestra.Chiedi("Continuare ? "), risposta);
    QCOMPARE(r.Testo, QStringLiteral("Continuare ? "));
  }

  void aWorkerWaitsForTheAnswerAskedOnTheWindowThread() {
    TAvvisiFinestra finestra;
    TAvvisiDifferiti differiti(&finestra);
    RispostaMessaggio r;
    Rispondi(this, QMessageBox::No, r);
    std::atomic<int> esito{-1};
    std::thread lavoro([&] { esito = differiti.Chiedi("Memoria scarsa. Continuare ? ") ? 1 : 0; });
    QTRY_VERIFY_WITH_TIMEOUT(esito.load() != -1, 10000);
    lavoro.join();
    QCOMPARE(esito.load(), 0);
    QCOMPARE(r.Testo, QStringLiteral("Memoria scarsa. Continuare ? "));

    // Without anyone to ask the work goes on; messages wait to be handed on.
    TAvvisiDifferiti soli;
    QVERIFY(soli.Chiedi("?"));
  }
};

QTEST_MAIN(TestMessaggi)
#include "test_messaggi.moc"
