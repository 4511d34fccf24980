// The Microgame password in the desktop keyring.
//
// The password never reaches the configuration file: it lives in the user's
// keyring (Secret Service, KWallet, ...) under the service "Quorvane Calvendo"
// and the key "Microgame" followed by the account's user id. Every request is
// an asynchronous job that answers through a signal, so the interface never
// waits for the keyring. Without a keyring (no session bus, no secret
// service) a request simply fails: the password is not remembered and nobody
// is told. The password is never written to a log.
#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>

namespace calvendo {
struct TMicrogame;
class TConfigurazione;
class T_ArchivioColonne;
}  // namespace calvendo

namespace calvendo::ui {

class TPortachiavi : public QObject {
  Q_OBJECT
 public:
  static QString Servizio() { return QStringLiteral("Quorvane Calvendo"); }
  // The key of an account's password.
  static QString Chiave(const QString& userId) { return QStringLiteral("Microgame") + userId; }

  explicit TPortachiavi(QObject* parent = nullptr) : QObject(parent) {}

  // Stores the password of userId; an empty password removes it.
  void ScriviPassword(const QString& userId, const QString& password);
  // Asks for the password of userId; PasswordLetta answers.
  void LeggiPassword(const QString& userId);

  // Requests started and not yet answered.
  int RichiesteInCorso() const { return inCorso_; }

 signals:
  // trovata is false when the keyring holds no password for userId or
  // cannot be reached; password is then empty.
  void PasswordLetta(const QString& userId, bool trovata, const QString& password);
  // riuscita is false when the keyring could not store the password.
  void PasswordScritta(const QString& userId, bool riuscita);

 private:
  int inCorso_ = 0;
};

// Stores password as the keyring password of userId and then calls fatto once,
// with true when the keyring holds it. The program uses the desktop keyring
// (ScritturaPortachiaviDesktop); the start-up accepts another one, so that it
// can be driven without a keyring.
using TScritturaPortachiavi = std::function<void(const QString& userId, const QString& password,
                                                 std::function<void(bool riuscita)> fatto)>;

// The desktop keyring: each request is a TPortachiavi of proprietario that
// goes away when it has answered.
TScritturaPortachiavi ScritturaPortachiaviDesktop(QObject* proprietario);

// Moves a password that an older version left in the configuration file
// (configurazione.Microgame.PasswordDaMigrare) into the keyring, under the
// configured account. It is this run's password at once. When the keyring
// confirms, the configuration forgets it and the file is saved again, with
// the password's place empty; when the keyring fails, nothing changes and
// the next start tries again. False when there was nothing to move.
// configurazione and archivio must outlive the request.
bool MigraPasswordMicrogame(TConfigurazione& configurazione, const std::filesystem::path& file,
                            const T_ArchivioColonne& archivio, const TScritturaPortachiavi& scrivi);

// Starts reading the password of the configured account; when the keyring
// answers and the account is still the same, the password goes into
// microgame.Password. The request ends with proprietario.
void RichiediPasswordMicrogame(TMicrogame& microgame, QObject* proprietario);

}  // namespace calvendo::ui
