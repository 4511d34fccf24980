// The test HTTP server the online tests share: routes, the default 404, the
// requests it keeps, the broken replies it can give and its use as a proxy,
// checked with Qt's own HTTP client.
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "tests/ui/ServerHttpProva.h"

using calvendo::test::TRichiestaHttp;
using calvendo::test::TRispostaHttp;
using calvendo::test::TServerHttpProva;

namespace {

// What the client saw of one reply: the HTTP status (0 when no status attribute arrived, since an
// invalid QVariant converts to 0), Qt's error code and the bytes read.
struct TEsito {
  int Stato = 0;
  QNetworkReply::NetworkError Errore = QNetworkReply::NoError;
  QByteArray Corpo;
};

// Sends a GET when corpoPost is left at its default null array, otherwise a form-encoded POST,
// then blocks until the reply finishes or 10 seconds pass; the unique_ptr deletes the reply on
// return.
TEsito Scarica(QNetworkAccessManager& rete, const QString& indirizzo,
               const QByteArray& corpoPost = {}) {
  QNetworkRequest richiesta{QUrl(indirizzo)};
  std::unique_ptr<QNetworkReply> risposta;
  if (corpoPost.isNull()) {
    risposta.reset(rete.get(richiesta));
  } else {
    richiesta.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    risposta.reset(rete.post(richiesta, corpoPost));
  }
  QSignalSpy finito(risposta.get(), &QNetworkReply::finished);
  // The spy exists before the check, so a reply already finished is not waited on and one
  // finishing later is caught; on timeout the fields below are read from an unfinished reply and
  // the test's checks fail instead of hanging.
  if (!risposta->isFinished()) finito.wait(10000);
  TEsito esito;
  esito.Stato = risposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  esito.Errore = risposta->error();
  esito.Corpo = risposta->readAll();
  return esito;
}

}  // namespace

class TestServerHttp : public QObject {
  Q_OBJECT

 private slots:
  // Checks the listening address, one configured route, unrouted GET and POST, and the log of
  // requests in arrival order.
  void servesRoutesAnd404AndKeepsTheRequests() {
    TServerHttpProva server;
    QVERIFY(server.Porta() != 0);
    QCOMPARE(server.Base(), QStringLiteral("http://127.0.0.1:%1").arg(server.Porta()));
    TRispostaHttp indice;
    indice.Corpo = "archiviurl=http://x\r\n";
    indice.TipoContenuto = "text/plain";
    server.Imposta("/download/dwninfo.txt", indice);
    QNetworkAccessManager rete;
    rete.setProxy(QNetworkProxy::NoProxy);

    // The route answers whatever the query; the query is kept apart.
    const TEsito a = Scarica(rete, server.Base() + "/download/dwninfo.txt?a=1&b=2");
    QCOMPARE(a.Errore, QNetworkReply::NoError);
    QCOMPARE(a.Stato, 200);
    QCOMPARE(a.Corpo, indice.Corpo);

    // A path with no route gets 404, which Qt reports as ContentNotFoundError; the default body
    // must not carry a "not found" text.
    const TEsito b = Scarica(rete, server.Base() + "/altro.txt");
    QCOMPARE(b.Stato, 404);
    QCOMPARE(b.Errore, QNetworkReply::ContentNotFoundError);
    QVERIFY(!b.Corpo.toLower().contains("not found"));

    // The POST still reaches the log even though no route answers it.
    const TEsito c = Scarica(rete, server.Base() + "/modulo", "x=1&y=due");
    QCOMPARE(c.Stato, 404);

    const QList<TRichiestaHttp> richieste = server.Richieste();
    QCOMPARE(richieste.size(), 3);
    QCOMPARE(richieste[0].Metodo, QByteArray("GET"));
    QCOMPARE(richieste[0].Percorso, QByteArray("/download/dwninfo.txt"));
    QCOMPARE(richieste[0].Query, QByteArray("a=1&b=2"));
    QCOMPARE(richieste[0].Intestazione("host"),
             QByteArray("127.0.0.1:") + QByteArray::number(server.Porta()));
    QCOMPARE(richieste[1].Percorso, QByteArray("/altro.txt"));
    QVERIFY(richieste[1].Query.isEmpty());
    QCOMPARE(richieste[2].Metodo, QByteArray("POST"));
    QCOMPARE(richieste[2].Corpo, QByteArray("x=1&y=due"));
  }

  // Once a handler is set it answers even a path with a route: "/a?q=3" comes back as "eco /a
  // q=3", not "rotta", showing the path and query split at "?".
  void aHandlerAnswersInPlaceOfTheRoutes() {
    TServerHttpProva server;
    TRispostaHttp fissa;
    fissa.Corpo = "rotta";
    server.Imposta("/a", fissa);
    server.ImpostaGestore([](const TRichiestaHttp& r) {
      TRispostaHttp risposta;
      risposta.Corpo = "eco " + r.Percorso + " " + r.Query;
      risposta.Intestazioni = {{"X-Prova", "1"}};
      return risposta;
    });
    QNetworkAccessManager rete;
    rete.setProxy(QNetworkProxy::NoProxy);
    QCOMPARE(Scarica(rete, server.Base() + "/a?q=3").Corpo, QByteArray("eco /a q=3"));
  }

  // Either Qt flags the cut-off connection or fewer than the 4000 bytes arrive; in both cases no
  // more than 2000 bytes may reach the client.
  void aTruncatedReplyDoesNotDeliverTheWholeBody() {
    TServerHttpProva server;
    TRispostaHttp troncata;
    troncata.Corpo = QByteArray(4000, 'x');
    troncata.Modo = TRispostaHttp::Modo::Troncata;
    server.Imposta("/file.bin", troncata);
    QNetworkAccessManager rete;
    rete.setProxy(QNetworkProxy::NoProxy);
    const TEsito e = Scarica(rete, server.Base() + "/file.bin");
    QVERIFY(e.Errore != QNetworkReply::NoError || e.Corpo.size() < 4000);
    QVERIFY(e.Corpo.size() <= 2000);
  }

  // The stalled reply announces the full Content-Length of 1000 but sends only 16 bytes; the 300
  // ms pause shows nothing more arrives and the reply stays open until aborted.
  void aStalledReplySendsItsFirstBytesAndThenNothing() {
    TServerHttpProva server;
    TRispostaHttp bloccata;
    bloccata.Corpo = QByteArray(1000, 'y');
    bloccata.Modo = TRispostaHttp::Modo::Bloccata;
    server.Imposta("/lento", bloccata);
    QNetworkAccessManager rete;
    rete.setProxy(QNetworkProxy::NoProxy);
    std::unique_ptr<QNetworkReply> risposta(
        rete.get(QNetworkRequest(QUrl(server.Base() + "/lento"))));
    QByteArray ricevuto;
    connect(risposta.get(), &QNetworkReply::readyRead, this,
            [&] { ricevuto += risposta->readAll(); });
    // Polls through the event loop so readyRead can fire, for up to 10 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(ricevuto, QByteArray(16, 'y'), 10000);
    QTest::qWait(300);
    QVERIFY(!risposta->isFinished());
    QCOMPARE(risposta->header(QNetworkRequest::ContentLengthHeader).toLongLong(), 1000);
    risposta->abort();
  }

  // An empty value drops the server's own header (here the length) and a given value replaces it;
  // without a length the reply still ends without error and delivers the whole body.
  void headersMayBeReplacedOrRemoved() {
    TServerHttpProva server;
    TRispostaHttp senzaLunghezza;
    senzaLunghezza.Corpo = "corpo intero";
    senzaLunghezza.Intestazioni = {{"content-length", ""}, {"Content-Type", "application/zip"}};
    server.Imposta("/z", senzaLunghezza);
    QNetworkAccessManager rete;
    rete.setProxy(QNetworkProxy::NoProxy);
    std::unique_ptr<QNetworkReply> risposta(rete.get(QNetworkRequest(QUrl(server.Base() + "/z"))));
    QSignalSpy finito(risposta.get(), &QNetworkReply::finished);
    QVERIFY(finito.wait(10000));
    QCOMPARE(risposta->error(), QNetworkReply::NoError);
    QVERIFY(!risposta->header(QNetworkRequest::ContentLengthHeader).isValid());
    QCOMPARE(risposta->header(QNetworkRequest::ContentTypeHeader).toString(),
             QStringLiteral("application/zip"));
    QCOMPARE(risposta->readAll(), QByteArray("corpo intero"));
  }

  // Qt sends the absolute URL to the proxy; the proxy keeps it whole in Bersaglio and splits path
  // and query from it, while the site's server logs nothing.
  void itServesAsAProxy() {
    TServerHttpProva sito;  // never reached: the proxy answers
    TServerHttpProva proxy;
    TRispostaHttp risposta;
    risposta.Corpo = "dal proxy";
    proxy.Imposta("/download/dwninfo.txt", risposta);
    QNetworkAccessManager rete;
    rete.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.Porta()));
    const TEsito e = Scarica(rete, sito.Base() + "/download/dwninfo.txt?x=1");
    QCOMPARE(e.Corpo, QByteArray("dal proxy"));
    QVERIFY(sito.Richieste().isEmpty());
    QCOMPARE(proxy.Richieste().size(), 1);
    const TRichiestaHttp r = proxy.Richieste().first();
    QCOMPARE(r.Bersaglio, (sito.Base() + "/download/dwninfo.txt?x=1").toUtf8());
    QCOMPARE(r.Percorso, QByteArray("/download/dwninfo.txt"));
    QCOMPARE(r.Query, QByteArray("x=1"));
  }
};

// The tests use no widgets, so a core application with its event loop is enough.
QTEST_GUILESS_MAIN(TestServerHttp)
#include "test_server_http.moc"
