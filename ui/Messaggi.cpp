/*
 * Builds the program's message boxes: an icon and caption chosen by kind, Italian button texts
 * with their mnemonics, and centring on the screen when there is no parent. TAvvisiFinestra turns
 * the model's notices and questions into these boxes directly. TAvvisiDifferiti stores the notices
 * raised on a worker thread under a mutex and shows them later, when Consegna is called. Its
 * questions are passed to the window thread, and the worker waits for the answer.
 */
#include "ui/Messaggi.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

namespace calvendo::ui {

QString TitoloMessaggio(TipoMessaggio tipo) {
  switch (tipo) {
    case TipoMessaggio::Attenzione:
      return QStringLiteral("Attenzione");
    case TipoMessaggio::Errore:
      return QStringLiteral("Errore");
    case TipoMessaggio::Informazione:
      return QStringLiteral("Informazione");
    case TipoMessaggio::Conferma:
      return QStringLiteral("Conferma");
  }
  // Reached only for a value outside the four kinds, which gets an empty caption.
  return {};
}

namespace {

// The "&" marks the Alt mnemonic letter. Abort also reads "Annulla" but carries a mnemonic that
// Cancel lacks.
QString TestoPulsante(QMessageBox::StandardButton b) {
  switch (b) {
    case QMessageBox::Yes:
      return QStringLiteral("&Si");
    case QMessageBox::No:
      return QStringLiteral("&No");
    case QMessageBox::Ok:
      return QStringLiteral("OK");
    case QMessageBox::Cancel:
      return QStringLiteral("Annulla");
    case QMessageBox::Abort:
      return QStringLiteral("&Annulla");
    case QMessageBox::Retry:
      return QStringLiteral("&Riprova");
    case QMessageBox::Ignore:
      return QStringLiteral("&Ignora");
    case QMessageBox::YesToAll:
      return QStringLiteral("Si a tutti");
    case QMessageBox::NoToAll:
      return QStringLiteral("N&o a tutti");
    case QMessageBox::Help:
      return QStringLiteral("&Aiuto");
    default:
      // An empty text tells the caller to keep Qt's own caption for that button.
      return {};
  }
}

QMessageBox::Icon Icona(TipoMessaggio tipo) {
  switch (tipo) {
    case TipoMessaggio::Attenzione:
      return QMessageBox::Warning;
    case TipoMessaggio::Errore:
      return QMessageBox::Critical;
    case TipoMessaggio::Informazione:
      return QMessageBox::Information;
    case TipoMessaggio::Conferma:
      return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

QMessageBox::StandardButton MessaggioProgramma(QWidget* parent, TipoMessaggio tipo,
                                               const QString& testo,
                                               QMessageBox::StandardButtons pulsanti,
                                               QMessageBox::StandardButton predefinito) {
  // The box lives on the stack, and exec runs it modally, so it is destroyed when this function
  // returns.
  QMessageBox box(Icona(tipo), TitoloMessaggio(tipo), testo, pulsanti, parent);
  for (QAbstractButton* b : box.buttons()) {
    const QString t = TestoPulsante(box.standardButton(b));
    if (!t.isEmpty()) b->setText(t);
  }
  // A default that is not among the shown buttons is ignored, leaving Qt's choice in place.
  if (predefinito != QMessageBox::NoButton && box.button(predefinito) != nullptr)
    box.setDefaultButton(predefinito);
  if (parent == nullptr) {
    if (const QScreen* schermo = QGuiApplication::primaryScreen()) {
      // adjustSize comes first so that rect() holds the real size before centring on the primary
      // screen's free area. A box with a parent keeps Qt's placement over that parent.
      box.adjustSize();
      box.move(schermo->availableGeometry().center() - box.rect().center());
    }
  }
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

void TAvvisiFinestra::Mostra(TipoAvviso tipo, std::string_view testo) {
  // Any kind other than Errore and Attenzione is shown as Informazione.
  const TipoMessaggio t = tipo == TipoAvviso::Errore       ? TipoMessaggio::Errore
                          : tipo == TipoAvviso::Attenzione ? TipoMessaggio::Attenzione
                                                           : TipoMessaggio::Informazione;
  MessaggioProgramma(parent_, t,
                     QString::fromUtf8(testo.data(), static_cast<qsizetype>(testo.size())));
}

bool TAvvisiFinestra::Chiedi(std::string_view domanda) {
  return MessaggioProgramma(
             parent_, TipoMessaggio::Conferma,
             QString::fromUtf8(domanda.data(), static_cast<qsizetype>(domanda.size())),
             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool TAvvisiDifferiti::Chiedi(std::string_view domanda) {
  // With nobody set to answer, every question is taken as Yes and the work carries on.
  if (domande_ == nullptr) return true;
  QCoreApplication* app = QCoreApplication::instance();
  // On the window thread, or with no application at all, the question is asked directly. A
  // blocking queued call to the thread that is already running would deadlock.
  if (app == nullptr || QThread::currentThread() == app->thread()) return domande_->Chiedi(domanda);
  // The worker waits while the window thread asks.
  const std::string testo(domanda);
  bool risposta = true;
  // The worker stays blocked until the lambda has run on the application's thread, so capturing
  // testo and risposta by reference is valid.
  QMetaObject::invokeMethod(
      app, [this, &testo, &risposta] { risposta = domande_->Chiedi(testo); },
      Qt::BlockingQueuedConnection);
  return risposta;
}

void TAvvisiDifferiti::Mostra(TipoAvviso tipo, std::string_view testo) {
  // Workers may call Mostra concurrently, and the lock keeps the messages in the order they
  // arrived.
  const std::lock_guard<std::mutex> blocco(mutex_);
  avvisi_.emplace_back(tipo, std::string(testo));
}

void TAvvisiDifferiti::Consegna(IAvvisi* destinazione) {
  std::vector<std::pair<TipoAvviso, std::string>> avvisi;
  {
    const std::lock_guard<std::mutex> blocco(mutex_);
    // The swap takes the list and leaves it empty under the lock. The messages are then shown
    // without holding the mutex, so a worker can keep adding new ones meanwhile.
    avvisi.swap(avvisi_);
  }
  // With a null destination the taken messages are dropped.
  if (destinazione == nullptr) return;
  for (const auto& [tipo, testo] : avvisi) destinazione->Mostra(tipo, testo);
}

}  // namespace calvendo::ui
