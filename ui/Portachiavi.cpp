#include "ui/Portachiavi.h"

#include <qt6keychain/keychain.h>
#include <QtGlobal>

#include "document/Configurazione.h"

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

TScritturaPortachiavi ScritturaPortachiaviDesktop(QObject* proprietario) {
  return [proprietario](const QString& userId, const QString& password,
                        std::function<void(bool)> fatto) {
    auto* portachiavi = new TPortachiavi(proprietario);
    QObject::connect(portachiavi, &TPortachiavi::PasswordScritta, portachiavi,
                     [portachiavi, fatto = std::move(fatto)](const QString&, bool riuscita) {
                       portachiavi->deleteLater();
                       fatto(riuscita);
                     });
    portachiavi->ScriviPassword(userId, password);
  };
}

bool MigraPasswordMicrogame(TConfigurazione& configurazione, const std::filesystem::path& file,
                            const T_ArchivioColonne& archivio,
                            const TScritturaPortachiavi& scrivi) {
  TMicrogame& m = configurazione.Microgame;
  if (m.PasswordDaMigrare.empty()) return false;
  // The password is this run's at once, whatever the keyring answers.
  if (m.Password.empty()) m.Password = m.PasswordDaMigrare;
  const QString userId = QString::fromStdString(m.UserID.Testo());
  scrivi(userId, QString::fromStdString(m.PasswordDaMigrare),
         [&configurazione, file, &archivio](bool riuscita) {
           // A keyring that failed leaves the password in the file, for the
           // next start to try again.
           if (!riuscita) return;
           configurazione.Microgame.DimenticaPasswordDaMigrare();
           std::string errore;
           if (!configurazione.Salva(file, archivio, &errore)) {
             // The keyring has the password; the file keeps its copy until
             // a later save succeeds. Never the password in the log.
             qWarning("Configurazione non salvata dopo lo spostamento della password: %s",
                      errore.c_str());
           }
         });
  return true;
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
