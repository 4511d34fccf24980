// Helpers of the window tests: answering the modal windows a command opens.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace calvendo::test {

// Runs azione once the next modal window is up, handing it that window. The
// window may open a little later (after a file dialog answered in code).
inline void QuandoModale(QObject* contesto, const std::function<void(QWidget*)>& azione) {
  auto* sonda = new QTimer(contesto);
  sonda->setInterval(5);
  QObject::connect(sonda, &QTimer::timeout, contesto, [sonda, azione] {
    QWidget* w = QApplication::activeModalWidget();
    if (w == nullptr || !w->isVisible()) return;
    sonda->stop();
    sonda->deleteLater();
    azione(w);
  });
  sonda->start();
}

// Runs azione once a modal window of class T is up, handing it that window;
// other modal windows that open before it (progress windows) are left alone.
template <class T>
void QuandoAperta(QObject* contesto, const std::function<void(T*)>& azione) {
  auto* sonda = new QTimer(contesto);
  sonda->setInterval(5);
  QObject::connect(sonda, &QTimer::timeout, contesto, [sonda, azione] {
    auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
    if (w == nullptr || !w->isVisible()) return;
    sonda->stop();
    sonda->deleteLater();
    azione(w);
  });
  sonda->start();
}

// What the message box said, once it was answered.
struct RispostaMessaggio {
  QString Testo;
  bool Vista = false;
};

// Answers the next message box with the given button and keeps its text;
// other modal windows that open before it are left alone.
inline void Rispondi(QObject* contesto, QMessageBox::StandardButton pulsante,
                     RispostaMessaggio& risposta) {
  auto* sonda = new QTimer(contesto);
  sonda->setInterval(5);
  QObject::connect(sonda, &QTimer::timeout, contesto, [sonda, pulsante, &risposta] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    sonda->stop();
    sonda->deleteLater();
    risposta.Testo = box->text();
    risposta.Vista = true;
    box->button(pulsante)->click();
  });
  sonda->start();
}

// Answers message boxes with "OK" while it lives, keeping the last text and
// the count: the next box only (looked for for about 5 seconds) or every box.
class TRispostaOk {
 public:
  enum class Quante { Prossima, Tutte };
  explicit TRispostaOk(Quante quante = Quante::Prossima) : quante_(quante) { Attendi(); }
  QString testo;
  int contati = 0;

 private:
  void Attendi() {
    // Tied to guardia_: no look-up outlives this object.
    QTimer::singleShot(10, &guardia_, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        testo = box->text();
        ++contati;
        box->button(QMessageBox::Ok)->click();
        if (quante_ == Quante::Prossima) return;
      } else if (quante_ == Quante::Prossima && ++tentativi_ >= 500) {
        return;
      }
      Attendi();
    });
  }
  Quante quante_;
  int tentativi_ = 0;
  QObject guardia_;
};

}  // namespace calvendo::test
