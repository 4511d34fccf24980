/*
 * Builds a frameless start-up window of fixed size that shows a picture from the given folder, or
 * a large bold title when that picture cannot be loaded, with a version line along its bottom
 * edge, and centres it on the primary screen's available area. The first time the window is shown
 * it starts a single-shot timer of the delay given to the constructor and emits Tempo when it
 * fires. An accepted close emits Chiusa.
 */
#include "ui/FormIntro.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "model/Versione.h"

namespace calvendo::ui {

TFormIntro::TFormIntro(const QString& cartellaImmagini, int ritardoMs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), ritardoMs_(ritardoMs) {
  setObjectName(QStringLiteral("FormIntro"));
  setFixedSize(514, 324);
  setAutoFillBackground(true);

  immagine_ = new QLabel(this);
  immagine_->setAlignment(Qt::AlignCenter);
  const QPixmap figura(QDir(cartellaImmagini).filePath(QStringLiteral("intro.bmp")));
  if (!figura.isNull()) {  // a missing picture is no reason to stop
    // The picture is scaled to fit inside 514 x 324 and keeps its proportions, so a 1028 x 500
    // picture becomes 514 x 250 and the label centres it.
    immagine_->setPixmap(figura.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    haImmagine_ = true;
  }
  // The picture label covers the whole window. The version label is created after it, so it is
  // drawn on top of the picture.
  immagine_->setGeometry(rect());

  versione_ = new QLabel(this);
  versione_->setObjectName(QStringLiteral("Versione"));
  versione_->setText(QStringLiteral("Versione ") + QString::fromStdString(TestoVersione()) +
                     QStringLiteral(" per Linux"));
  if (!haImmagine_) {
    auto* titolo = new QLabel(QStringLiteral("Quorvane Calvendo"), this);
    QFont f = titolo->font();
    f.setPointSize(24);
    f.setBold(true);
    titolo->setFont(f);
    titolo->setAlignment(Qt::AlignCenter);
    titolo->setGeometry(0, 100, width(), 60);
  }
  versione_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  versione_->setGeometry(10, height() - 34, width() - 20, 24);

  if (const QScreen* schermo = QGuiApplication::primaryScreen()) {
    // Moves the window so that its centre lands on the centre of the screen's available area.
    // Without a primary screen the window stays where it was placed.
    move(schermo->availableGeometry().center() - rect().center());
  }
}

void TFormIntro::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // showEvent runs again after each hide and show. The flag makes sure Tempo is emitted at most
  // once for the window.
  if (timerAvviato_) return;
  timerAvviato_ = true;
  // Because the window is the timer's context object, the timer does not fire if the window is
  // destroyed first.
  QTimer::singleShot(ritardoMs_, this, [this] { emit Tempo(); });
}

void TFormIntro::closeEvent(QCloseEvent* e) {
  QWidget::closeEvent(e);
  // Chiusa is emitted only when the close went through: the base handler accepts the event, and an
  // override further down may have ignored it.
  if (e->isAccepted()) emit Chiusa();
}

}  // namespace calvendo::ui
