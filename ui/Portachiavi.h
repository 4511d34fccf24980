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

namespace calvendo {
struct TMicrogame;
}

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

// Starts reading the password of the configured account; when the keyring
// answers and the account is still the same, the password goes into
// microgame.Password. The request ends with proprietario.
void RichiediPasswordMicrogame(TMicrogame& microgame, QObject* proprietario);

}  // namespace calvendo::ui
