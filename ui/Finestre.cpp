#include "ui/Finestre.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace calvendo::ui {

void CentraSullaFinestra(QWidget* finestra, const QWidget* riferimento) {
  if (finestra == nullptr || riferimento == nullptr) return;
  const QRect base = riferimento->frameGeometry();
  // Before the first showing the frame is not known yet: the window's own
  // size stands for it.
  const QSize dimensione = finestra->frameGeometry().size().expandedTo(finestra->size());
  QPoint angolo = base.center() - QPoint(dimensione.width() / 2, dimensione.height() / 2);
  if (const QScreen* schermo = riferimento->screen()) {
    const QRect area = schermo->availableGeometry();
    angolo.setX(std::clamp(angolo.x(), area.left(),
                           std::max(area.left(), area.right() + 1 - dimensione.width())));
    angolo.setY(std::clamp(angolo.y(), area.top(),
                           std::max(area.top(), area.bottom() + 1 - dimensione.height())));
  }
  finestra->move(angolo);
}

int LarghezzaPerTitolo(const QString& titolo) {
  // Title bars often use a bold face a little larger than the text of the
  // windows; the buttons (menu, minimise, maximise, close) take about as
  // much again as four square buttons of the title's height.
  QFont font = QApplication::font();
  font.setBold(true);
  const QFontMetrics fm(font);
  return fm.horizontalAdvance(titolo) * 11 / 10 + 4 * (fm.height() + 12) + 24;
}

void AllargaPerTitolo(QWidget* finestra) {
  if (finestra == nullptr) return;
  const int larghezza = LarghezzaPerTitolo(finestra->windowTitle());
  if (finestra->minimumWidth() < larghezza && finestra->maximumWidth() >= larghezza)
    finestra->setMinimumWidth(larghezza);
  if (finestra->width() < larghezza && finestra->maximumWidth() >= larghezza)
    finestra->resize(larghezza, finestra->height());
}

}  // namespace calvendo::ui
