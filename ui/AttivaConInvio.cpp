/*
 * Turns a plain Return or Enter on an item view into the view's activated signal for its current
 * index, and consumes the key so the dialog never sees it.
 */
#include "ui/AttivaConInvio.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>

namespace calvendo::ui {

namespace {

class TFiltroInvio final : public QObject {
 public:
  explicit TFiltroInvio(QAbstractItemView* vista) : QObject(vista), vista_(vista) {}

  bool eventFilter(QObject* o, QEvent* e) override {
    if (o != vista_ || e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
    // Keypad Enter carries KeypadModifier, so only that modifier is allowed; Shift+Enter or
    // Ctrl+Enter passes through.
    if (k->modifiers() & ~Qt::KeypadModifier) return false;
    const QModelIndex i = vista_->currentIndex();
    if (i.isValid()) emit vista_->activated(i);
    // The key is consumed even with no valid current item.
    return true;
  }

 private:
  QAbstractItemView* vista_;
};

}  // namespace

void AttivaConInvio(QAbstractItemView* vista) {
  vista->installEventFilter(new TFiltroInvio(vista));
}

}  // namespace calvendo::ui
