// The start-up window: borderless, 514 x 324, centred, with the version and
// the picture "intro.bmp" of the program's "Immagini" folder when there is one.
#pragma once

#include <QLabel>
#include <QWidget>

namespace calvendo::ui {

class TFormIntro : public QWidget {
  Q_OBJECT
 public:
  TFormIntro(const QString& cartellaImmagini, int ritardoMs, QWidget* parent = nullptr);

  QLabel* Versione() const { return versione_; }
  QLabel* Immagine() const { return immagine_; }
  bool HaImmagine() const { return haImmagine_; }

 signals:
  // The start-up pause is over: time to create the main window.
  void Tempo();
  // The user closed the start-up window.
  void Chiusa();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  QLabel* immagine_;
  QLabel* versione_;
  int ritardoMs_;
  bool haImmagine_ = false;
  bool timerAvviato_ = false;
};

}  // namespace calvendo::ui
