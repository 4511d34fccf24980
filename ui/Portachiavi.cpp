#include "ui/Portachiavi.h"

#include <qt6keychain/keychain.h>

#include "core/Configurazione.h"

namespace calvendo::ui {

void TPortachiavi::ScriviPassword(const QString& userId, const QString& password) {
  QKeychain::Job* job = nullptr;
  if (password.isEmpty()) {
    auto* cancella = new QKeychain::DeletePasswordJob(Servizio(), this);
    cancella->setKey(Chiave(userId));
    job = cancella;
  } else {
    auto* scrivi = new QKeychain::WritePasswordJob(Servizio(), this);
    scrivi->setKey(Chiave(userId));
    scrivi->setTextData(password);
    job = scrivi;
  }
  // Never a plain-text copy beside the keyring.
  job->setInsecureFallback(false);
  job->setAutoDelete(true);
  const bool cancellazione = password.isEmpty();
  connect(job, &QKeychain::Job::finished, this, [this, userId, cancellazione](QKeychain::Job* j) {
    --inCorso_;
    // Removing a password that was never stored is no failure.
    const bool ok = j->error() == QKeychain::NoError ||
                    (cancellazione && j->error() == QKeychain::EntryNotFound);
    emit PasswordScritta(userId, ok);
  });
  ++inCorso_;
  job->start();
}

void TPortachiavi::LeggiPassword(const QString& userId) {
  auto* job = new QKeychain::ReadPasswordJob(Servizio(), this);
  job->setKey(Chiave(userId));
  job->setInsecureFallback(false);
  job->setAutoDelete(true);
  connect(job, &QKeychain::Job::finished, this, [this, userId](QKeychain::Job* j) {
    --inCorso_;
    const auto* lettura = static_cast<QKeychain::ReadPasswordJob*>(j);
    const bool trovata = j->error() == QKeychain::NoError;
    emit PasswordLetta(userId, trovata, trovata ? lettura->textData() : QString());
  });
  ++inCorso_;
  job->start();
}

void RichiediPasswordMicrogame(TMicrogame& microgame, QObject* proprietario) {
  auto* portachiavi = new TPortachiavi(proprietario);
  const QString userId = QString::fromStdString(microgame.UserID.Testo());
  QObject::connect(
      portachiavi, &TPortachiavi::PasswordLetta, portachiavi,
      [&microgame, portachiavi](const QString& id, bool trovata, const QString& password) {
        // The user may have changed account meanwhile: keep what
        // was typed then.
        if (trovata && QString::fromStdString(microgame.UserID.Testo()) == id &&
            microgame.Password.empty()) {
          microgame.Password = password.toStdString();
        }
        portachiavi->deleteLater();
      });
  portachiavi->LeggiPassword(userId);
}

}  // namespace calvendo::ui
