/*
 * Runs one HTTP GET at a time, blocking the caller inside a nested QEventLoop while body pieces go
 * to a caller callback. A single-shot watchdog is restarted on every arrival. Trasferisci is
 * shared: ScaricaFile streams into a temporary file beside the destination, then syncs, checks and
 * renames it, while ScaricaTesto collects the body in memory up to kMassimoTesto. risposta_ marks
 * the transfer in progress; InCorso uses it to refuse a second transfer and Annulla uses it to
 * abort. The result reports the first failing condition, tested in a fixed order.
 */
#include "ui/Scaricatore.h"

#include <unistd.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

#include "model/Versione.h"
#include "online/Aggiornamenti.h"

namespace calvendo::ui {

TScaricatore::TScaricatore(QObject* parent) : QObject(parent) {
  // No proxy by default, so system proxy settings are not used until ImpostaProxy says otherwise.
  rete_.setProxy(QNetworkProxy::NoProxy);
}

void TScaricatore::ImpostaProxy(const TProxy& proxy) {
  if (proxy.UsaProxy) {
    rete_.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy,
                                 QString::fromStdString(proxy.Indirizzo.Testo()).trimmed(),
                                 static_cast<quint16>(proxy.Porta)));
  } else {
    rete_.setProxy(QNetworkProxy::NoProxy);
  }
}

void TScaricatore::Annulla() {
  // Does nothing without a transfer. The flag is set before abort so the end is reported as
  // Annullato rather than as a network error.
  if (risposta_.isNull()) return;
  annullato_ = true;
  risposta_->abort();
}

TRisultatoScaricamento TScaricatore::Trasferisci(
    const QUrl& indirizzo, const std::function<bool(const QByteArray&, QString&)>& ricevi,
    bool controllaNotFound) {
  TRisultatoScaricamento esito;
  // The nested event loop can run handlers that start another transfer; that one is refused here.
  if (InCorso()) {
    esito.Motivo = QStringLiteral("Un altro trasferimento è in corso.");
    return esito;
  }
  const QString schema = indirizzo.scheme().toLower();
  // Only http and https URLs with a host are accepted.
  if (!indirizzo.isValid() || indirizzo.host().isEmpty() ||
      (schema != QStringLiteral("http") && schema != QStringLiteral("https"))) {
    esito.Motivo = QStringLiteral("Indirizzo non valido: ") + indirizzo.toDisplayString();
    return esito;
  }

  QNetworkRequest richiesta(indirizzo);
  richiesta.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
  // The body as sent: the Content-Length it announces is the size received.
  richiesta.setRawHeader("Accept-Encoding", "identity");
  richiesta.setHeader(
      QNetworkRequest::UserAgentHeader,
      QStringLiteral("Quorvane Calvendo/") + QString::fromStdString(TestoVersione()));

  annullato_ = false;
  bool scaduto = false;
  bool rifiutato = false;
  QString motivoRicezione;
  TControlloRisposta controllo;
  // The lambdas below capture these locals by reference. They are tied to the reply and the timer,
  // which are destroyed when the function returns.
  std::unique_ptr<QNetworkReply> risposta(rete_.get(richiesta));
  // QPointer clears itself if the reply is deleted; while it is set, InCorso is true.
  risposta_ = risposta.get();

  QTimer guardia;
  guardia.setSingleShot(true);
  guardia.setInterval(tempoMassimo_);
  connect(&guardia, &QTimer::timeout, risposta.get(), [&] {
    scaduto = true;
    risposta->abort();
  });
  auto leggi = [&] {
    const QByteArray pezzo = risposta->readAll();
    // Empty pieces, and anything after a refusal, are skipped. Each piece goes to controllo, which
    // counts the bytes and looks for "not found".
    if (pezzo.isEmpty() || rifiutato) return;
    guardia.start();
    controllo.Aggiungi(std::string_view(pezzo.constData(), static_cast<std::size_t>(pezzo.size())));
    if (!ricevi(pezzo, motivoRicezione)) {
      rifiutato = true;
      risposta->abort();
    }
  };
  connect(risposta.get(), &QNetworkReply::readyRead, this, leggi);
  connect(risposta.get(), &QNetworkReply::downloadProgress, this,
          [&](qint64 ricevuti, qint64 totale) {
            guardia.start();
            emit Progresso(ricevuti, totale);
          });
  QEventLoop attesa;
  connect(risposta.get(), &QNetworkReply::finished, &attesa, &QEventLoop::quit);
  guardia.start();
  // A reply already finished would never emit finished again, and the loop would then wait for the
  // watchdog.
  if (!risposta->isFinished()) {
    // Without user input only network events and timers run during the wait.
    attesa.exec(inputUtente_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
  }
  guardia.stop();
  if (!annullato_ && !scaduto && !rifiutato && risposta->error() == QNetworkReply::NoError) {
    // After finishing, readAll collects data that readyRead did not deliver; after an abort this
    // is skipped.
    leggi();  // what arrived with the end
  }
  // Cleared before the result is built, so InCorso is already false when the caller regains
  // control.
  risposta_.clear();

  esito.Byte = static_cast<qint64>(controllo.Byte());
  const int stato = risposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QVariant annunciati = risposta->header(QNetworkRequest::ContentLengthHeader);
  // The order matters: a watchdog abort also sets a network error, but scaduto is tested first, so
  // the result is TempoScaduto.
  if (annullato_) {
    esito.Esito = EsitoScaricamento::Annullato;
    esito.Motivo = QString::fromUtf8(kTrasferimentoInterrotto);
  } else if (scaduto) {
    esito.Esito = EsitoScaricamento::TempoScaduto;
    esito.Motivo = QString::fromUtf8(kServerNonRaggiungibile);
  } else if (rifiutato) {
    esito.Motivo = motivoRicezione;
  } else if (risposta->error() != QNetworkReply::NoError) {
    esito.Motivo = risposta->errorString();
  } else if (stato != 200) {
    esito.Motivo = QStringLiteral("Il server ha risposto con il codice %1.").arg(stato);
  } else if (annunciati.isValid() && annunciati.toLongLong() != esito.Byte) {
    esito.Motivo = QStringLiteral("Trasferimento incompleto: ricevuti %1 byte su %2.")
                       .arg(esito.Byte)
                       .arg(annunciati.toLongLong());
  } else if (esito.Byte == 0) {
    esito.Motivo = QStringLiteral("Il server ha inviato una risposta vuota.");
  } else if (controllaNotFound && controllo.NotFound()) {
    esito.Motivo = QStringLiteral("Il file richiesto non è presente sul server (NOT FOUND).");
  } else {
    esito.Esito = EsitoScaricamento::Riuscito;
  }
  return esito;
}

TRisultatoScaricamento TScaricatore::ScaricaFile(const QUrl& indirizzo, const QString& destinazione,
                                                 const TVerifica& verifica,
                                                 bool controllaNotFound) {
  TRisultatoScaricamento esito;
  const QFileInfo info(destinazione);
  const QString cartella = info.absolutePath();
  if (!QDir().mkpath(cartella)) {
    esito.Motivo = QStringLiteral("Impossibile creare la cartella ") + cartella;
    return esito;
  }
  // Beside the destination, so that the final move is a rename on the same
  // disk; removed on any failure.
  QTemporaryFile temporaneo(cartella + QLatin1Char('/') + info.completeBaseName() +
                            QStringLiteral(".XXXXXX.tmp"));
  if (!temporaneo.open()) {
    esito.Motivo = QStringLiteral("Impossibile creare un file in ") + cartella +
                   QStringLiteral(": ") + temporaneo.errorString();
    return esito;
  }
  esito = Trasferisci(
      indirizzo,
      [&](const QByteArray& pezzo, QString& motivo) {
        // A short write refuses the piece, and the transfer aborts with this reason.
        if (temporaneo.write(pezzo) == pezzo.size()) return true;
        motivo = QStringLiteral("Impossibile scrivere ") + temporaneo.fileName() +
                 QStringLiteral(": ") + temporaneo.errorString();
        return false;
      },
      controllaNotFound);
  // On any return before the rename, the QTemporaryFile destructor deletes the temporary file.
  if (!esito.Riuscito()) return esito;

  // The network part succeeded; any later step fails as Errore.
  esito.Esito = EsitoScaricamento::Errore;
  // Data reaches the disk before the rename exposes the file under its final name.
  if (!temporaneo.flush() || ::fsync(temporaneo.handle()) != 0) {
    esito.Motivo = QStringLiteral("Impossibile scrivere ") + temporaneo.fileName();
    return esito;
  }
  // An empty verifica accepts the file; a refusal writes its reason straight into esito.Motivo.
  if (verifica && !verifica(temporaneo.fileName(), esito.Motivo)) return esito;
  // The new file keeps the permissions of the one it replaces.
  const QFile::Permissions permessi = info.exists() ? QFile(destinazione).permissions()
                                                    : QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ReadUser | QFile::WriteUser |
                                                          QFile::ReadGroup | QFile::ReadOther;
  temporaneo.setPermissions(permessi);
  std::error_code ec;
  // Both names are in the same folder, so the rename replaces the destination in one step.
  std::filesystem::rename(QFile::encodeName(temporaneo.fileName()).toStdString(),
                          QFile::encodeName(destinazione).toStdString(), ec);
  if (ec) {
    esito.Motivo = QStringLiteral("Impossibile sostituire ") + destinazione + QStringLiteral(": ") +
                   QString::fromStdString(ec.message());
    return esito;
  }
  temporaneo.setAutoRemove(false);  // it is the destination now
  esito.Esito = EsitoScaricamento::Riuscito;
  return esito;
}

TRisultatoScaricamento TScaricatore::ScaricaTesto(const QUrl& indirizzo, QByteArray& testo) {
  QByteArray ricevuto;
  const TRisultatoScaricamento esito = Trasferisci(
      indirizzo,
      [&](const QByteArray& pezzo, QString& motivo) {
        // The size is checked before appending: 1,048,000 bytes held plus a 1,000-byte piece
        // exceeds 1,048,576 and is refused.
        if (ricevuto.size() + pezzo.size() > kMassimoTesto) {
          motivo = QStringLiteral("Il file %1 è troppo grande.").arg(indirizzo.toDisplayString());
          return false;
        }
        ricevuto += pezzo;
        return true;
      },
      true);
  // On failure testo is left untouched.
  if (esito.Riuscito()) testo = ricevuto;
  return esito;
}

}  // namespace calvendo::ui
