// A small HTTP server for the tests of the online commands: it listens on
// 127.0.0.1 on a free port, in the thread of the test (the test's event loop
// drives it), answers each request from a table of routes or from a handler,
// and keeps every request it received. No test reaches the network.
//
// Each reply closes its connection ("Connection: close"); several connections
// may be open at the same time. It also serves as an HTTP proxy: a request
// whose target is an absolute address ("GET http://host:port/path") is routed
// by its path, and the target as sent is kept in Bersaglio.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <utility>

namespace calvendo::test {

struct TRichiestaHttp {
  QByteArray Metodo;    // "GET", "POST", ...
  QByteArray Percorso;  // the path, as sent (not decoded), without the query
  QByteArray Query;     // what follows the "?", as sent; empty when none
  QByteArray Corpo;     // the body (by Content-Length)
  QList<QPair<QByteArray, QByteArray>> Intestazioni;  // headers in order, names as sent
  QByteArray Bersaglio;  // the request target as sent (an absolute address through a proxy)

  // The value of a header (case-insensitive name); empty when missing.
  QByteArray Intestazione(const QByteArray& nome) const {
    for (const auto& [n, v] : Intestazioni)
      if (n.compare(nome, Qt::CaseInsensitive) == 0) return v;
    return {};
  }
};

struct TRispostaHttp {
  int Stato = 200;
  QByteArray Corpo;
  QByteArray TipoContenuto = "text/html; charset=utf-8";  // empty: no Content-Type
  // Extra headers. One named like a header the server writes by itself
  // ("Content-Type", "Content-Length", "Connection") replaces it; with an empty
  // value it removes it (no Content-Length: the body ends when the connection
  // closes).
  QList<QPair<QByteArray, QByteArray>> Intestazioni;
  enum class Modo {
    Normale,
    // Announces the full Content-Length, sends half the body and closes.
    Troncata,
    // Sends the headers and the first bytes of the body (at most 16, less than
    // half of it), then nothing more; the connection stays open.
    Bloccata
  } Modo = Modo::Normale;
};
// The type of TRispostaHttp::Modo (the member hides its type's name there):
// TModoRisposta::Bloccata, or a parameter of that type.
using TModoRisposta = decltype(TRispostaHttp::Modo);

class TServerHttpProva : public QObject {
 public:
  // Listening when constructed.
  explicit TServerHttpProva(QObject* parent = nullptr)
      : QObject(parent), server_(new QTcpServer(this)) {
    QObject::connect(server_, &QTcpServer::newConnection, this, [this] { Accetta(); });
    if (!server_->listen(QHostAddress::LocalHost, 0))
      qFatal("TServerHttpProva: impossibile mettersi in ascolto: %s",
             qPrintable(server_->errorString()));
  }

  quint16 Porta() const { return server_->serverPort(); }
  // "http://127.0.0.1:<port>"
  QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(Porta()); }

  // The reply to the requests for this exact path (no query).
  void Imposta(const QByteArray& percorso, TRispostaHttp risposta) {
    rotte_.insert(percorso, std::move(risposta));
  }
  // When set, answers every request in place of the routes.
  void ImpostaGestore(std::function<TRispostaHttp(const TRichiestaHttp&)> gestore) {
    gestore_ = std::move(gestore);
  }
  // Every request received, in order.
  QList<TRichiestaHttp> Richieste() const { return richieste_; }

 private:
  struct TConnessione {
    QByteArray Ricevuto;
    bool Risposta = false;
  };

  void Accetta() {
    while (QTcpSocket* presa = server_->nextPendingConnection()) {
      // The socket is a child of server_: an open one goes with the server.
      auto stato = std::make_shared<TConnessione>();
      QObject::connect(presa, &QTcpSocket::readyRead, presa,
                       [this, presa, stato] { Leggi(presa, *stato); });
      QObject::connect(presa, &QTcpSocket::disconnected, presa, &QObject::deleteLater);
      if (presa->bytesAvailable() > 0) Leggi(presa, *stato);
    }
  }

  void Leggi(QTcpSocket* presa, TConnessione& stato) {
    stato.Ricevuto += presa->readAll();
    if (stato.Risposta) return;
    const qsizetype fineTesta = stato.Ricevuto.indexOf("\r\n\r\n");
    if (fineTesta < 0) return;

    TRichiestaHttp richiesta;
    const QList<QByteArray> righe = stato.Ricevuto.left(fineTesta).split('\n');
    const QList<QByteArray> prima = righe.value(0).trimmed().split(' ');
    richiesta.Metodo = prima.value(0);
    richiesta.Bersaglio = prima.value(1);
    qsizetype lunghezza = 0;
    for (qsizetype i = 1; i < righe.size(); ++i) {
      const QByteArray riga = righe[i].trimmed();
      const qsizetype duePunti = riga.indexOf(':');
      if (duePunti <= 0) continue;
      QByteArray nome = riga.left(duePunti).trimmed();
      QByteArray valore = riga.mid(duePunti + 1).trimmed();
      if (nome.compare("Content-Length", Qt::CaseInsensitive) == 0) lunghezza = valore.toLongLong();
      richiesta.Intestazioni.emplaceBack(std::move(nome), std::move(valore));
    }
    if (stato.Ricevuto.size() < fineTesta + 4 + lunghezza) return;  // the body is still coming
    richiesta.Corpo = stato.Ricevuto.mid(fineTesta + 4, lunghezza);

    QByteArray percorso = richiesta.Bersaglio;
    if (const qsizetype schema = percorso.indexOf("://"); schema >= 0) {
      const qsizetype barra = percorso.indexOf('/', schema + 3);
      percorso = barra < 0 ? QByteArray("/") : percorso.mid(barra);
    }
    if (const qsizetype domanda = percorso.indexOf('?'); domanda >= 0) {
      richiesta.Query = percorso.mid(domanda + 1);
      percorso.truncate(domanda);
    }
    richiesta.Percorso = percorso;
    richieste_.append(richiesta);
    stato.Risposta = true;
    Rispondi(presa, gestore_ ? gestore_(richiesta) : Risposta(richiesta.Percorso));
  }

  TRispostaHttp Risposta(const QByteArray& percorso) const {
    if (auto it = rotte_.constFind(percorso); it != rotte_.constEnd()) return *it;
    TRispostaHttp mancante;
    mancante.Stato = 404;
    // Deliberately without the words "not found": a test of the status code is
    // not passed by the check of the body.
    mancante.Corpo = "<html><body>404</body></html>";
    return mancante;
  }

  static QByteArray Motivo(int stato) {
    switch (stato) {
      case 200:
        return "OK";
      case 204:
        return "No Content";
      case 301:
        return "Moved Permanently";
      case 302:
        return "Found";
      case 400:
        return "Bad Request";
      case 403:
        return "Forbidden";
      case 404:
        return "Not Found";
      case 500:
        return "Internal Server Error";
      case 503:
        return "Service Unavailable";
      default:
        return "Status";
    }
  }

  static void Rispondi(QTcpSocket* presa, const TRispostaHttp& risposta) {
    QList<QPair<QByteArray, QByteArray>> intestazioni;
    if (!risposta.TipoContenuto.isEmpty())
      intestazioni.emplaceBack("Content-Type", risposta.TipoContenuto);
    intestazioni.emplaceBack("Content-Length", QByteArray::number(risposta.Corpo.size()));
    intestazioni.emplaceBack("Connection", "close");
    for (const auto& [nome, valore] : risposta.Intestazioni) {
      bool sostituita = false;
      for (qsizetype i = 0; i < intestazioni.size(); ++i) {
        if (intestazioni[i].first.compare(nome, Qt::CaseInsensitive) != 0) continue;
        if (valore.isEmpty())
          intestazioni.removeAt(i);
        else
          intestazioni[i].second = valore;
        sostituita = true;
        break;
      }
      if (!sostituita && !valore.isEmpty()) intestazioni.emplaceBack(nome, valore);
    }

    QByteArray testa =
        "HTTP/1.1 " + QByteArray::number(risposta.Stato) + " " + Motivo(risposta.Stato) + "\r\n";
    for (const auto& [nome, valore] : intestazioni) testa += nome + ": " + valore + "\r\n";
    testa += "\r\n";

    const QByteArray& corpo = risposta.Corpo;
    switch (risposta.Modo) {
      case TRispostaHttp::Modo::Normale:
        presa->write(testa + corpo);
        presa->disconnectFromHost();  // after the pending bytes are written
        break;
      case TRispostaHttp::Modo::Troncata:
        presa->write(testa + corpo.left(corpo.size() / 2));
        presa->disconnectFromHost();
        break;
      case TRispostaHttp::Modo::Bloccata:
        presa->write(testa + corpo.left(qMin<qsizetype>(16, corpo.size() / 2)));
        presa->flush();
        break;
    }
  }

  QTcpServer* server_;
  QHash<QByteArray, TRispostaHttp> rotte_;
  std::function<TRispostaHttp(const TRichiestaHttp&)> gestore_;
  QList<TRichiestaHttp> richieste_;
};

}  // namespace calvendo::test
