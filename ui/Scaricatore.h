// Downloads over HTTP on the window thread: the caller waits while the
// program keeps processing window messages, so that "Annulla" and the
// watchdog can stop the transfer.
//
// A download to a file writes a temporary file in the destination's folder
// and moves it over the destination only when the transfer is complete and
// valid: HTTP status 200, as many bytes as the Content-Length announced (when
// it did), a body that is not empty and does not hold the words "not found",
// and the caller's own check of the file. Anything else deletes the
// temporary file: a failed, cancelled or partial download changes nothing on
// disk.
#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

#include "document/Configurazione.h"

class QNetworkReply;

namespace calvendo::ui {

enum class EsitoScaricamento {
  Riuscito,
  Errore,
  Annullato,    // "Annulla"
  TempoScaduto  // no data for the watchdog's time
};

struct TRisultatoScaricamento {
  EsitoScaricamento Esito = EsitoScaricamento::Errore;
  QString Motivo;   // why it failed, for the user
  qint64 Byte = 0;  // bytes received
  bool Riuscito() const { return Esito == EsitoScaricamento::Riuscito; }
  // Stopped by the user or by the watchdog: no further error is shown.
  bool Interrotto() const {
    return Esito == EsitoScaricamento::Annullato || Esito == EsitoScaricamento::TempoScaduto;
  }
};

class TScaricatore : public QObject {
  Q_OBJECT
 public:
  static constexpr int kTempoMassimoPredefinito = 60000;  // ms without data
  // The largest text download (index, version, list files).
  static constexpr qint64 kMassimoTesto = 1 << 20;

  explicit TScaricatore(QObject* parent = nullptr);

  // The configuration's proxy when UsaProxy is on (address and port), no
  // proxy otherwise.
  void ImpostaProxy(const TProxy& proxy);
  // The watchdog: the transfer is dropped when no data arrives for this
  // long (restarted by each arrival).
  void ImpostaTempoMassimo(int millisecondi) { tempoMassimo_ = millisecondi; }
  int TempoMassimo() const { return tempoMassimo_; }
  // Whether the user may work the windows while a transfer runs (for the
  // "Annulla" of a visible window); otherwise only the transfer and the
  // timers run.
  void ImpostaInputUtente(bool consentito) { inputUtente_ = consentito; }
  QNetworkAccessManager& Rete() { return rete_; }
  bool InCorso() const { return !risposta_.isNull(); }

  // The complete temporary file, checked before it replaces the destination:
  // false (and the reason) refuses it.
  using TVerifica = std::function<bool(const QString& fileTemporaneo, QString& motivo)>;

  // Downloads indirizzo into destinazione (its folder is created when
  // missing). controllaNotFound: whether the words "not found" in the body
  // fail the download (a program file checked by its digest may hold them).
  TRisultatoScaricamento ScaricaFile(const QUrl& indirizzo, const QString& destinazione,
                                     const TVerifica& verifica = {}, bool controllaNotFound = true);
  // Downloads indirizzo as text (at most kMassimoTesto bytes), with the same
  // rules; testo is set only on success.
  TRisultatoScaricamento ScaricaTesto(const QUrl& indirizzo, QByteArray& testo);

 public slots:
  // Drops the connection of the transfer in progress ("Annulla").
  void Annulla();

 signals:
  // Bytes received and announced (-1 when not known).
  void Progresso(qint64 ricevuti, qint64 totale);

 private:
  // Runs one transfer, handing each piece of the body to ricevi (false from
  // it fails the transfer with motivo).
  TRisultatoScaricamento Trasferisci(const QUrl& indirizzo,
                                     const std::function<bool(const QByteArray&, QString&)>& ricevi,
                                     bool controllaNotFound);

  QNetworkAccessManager rete_;
  int tempoMassimo_ = kTempoMassimoPredefinito;
  bool inputUtente_ = true;
  QPointer<QNetworkReply> risposta_;
  bool annullato_ = false;
};

}  // namespace calvendo::ui
