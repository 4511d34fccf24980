/*
 * Provides the Enter-key handling of dialogs whose grids take Enter for themselves, and a cell
 * delegate that keeps track of its open editor. createEditor records the editor in a guarded
 * pointer. eventFilter turns Enter in that editor into commit, close and InvioPremuto.
 * ConfermaModifica does the same commit and close for an editor still open when the window reads
 * the grid.
 */
#include "ui/DelegatoCella.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace calvendo::ui {

void SenzaPulsantePredefinito(QDialog& dialogo) {
  for (QPushButton* p : dialogo.findChildren<QPushButton*>()) {
    // Both flags are cleared: an auto-default button would otherwise become the default one
    // whenever it takes the focus.
    p->setAutoDefault(false);
    p->setDefault(false);
  }
}

bool InvioSoloSuPulsanti(QDialog& dialogo, QKeyEvent* evento) {
  if (evento->key() != Qt::Key_Return && evento->key() != Qt::Key_Enter) return false;
  auto* pulsante = qobject_cast<QPushButton*>(dialogo.focusWidget());
  if (pulsante != nullptr && pulsante->isEnabled()) pulsante->click();
  // The key is accepted even when no enabled button has the focus, so Enter typed anywhere else in
  // the dialog does nothing.
  evento->accept();
  return true;
}

QWidget* TDelegatoCella::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  // Each new editor replaces the one remembered; the guarded pointer turns null by itself if the
  // editor is destroyed.
  editor_ = editor;
  return editor;
}

void TDelegatoCella::ConfermaModifica() {
  QWidget* editor = editor_.data();
  if (editor == nullptr) return;
  // Cleared before emitting, so a second call finds no editor and does not commit or close it
  // twice.
  editor_.clear();
  emit commitData(editor);
  emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool TDelegatoCella::eventFilter(QObject* oggetto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress) {
    const int tasto = static_cast<QKeyEvent*>(evento)->key();
    auto* editor = qobject_cast<QWidget*>(oggetto);
    if ((tasto == Qt::Key_Return || tasto == Qt::Key_Enter) && editor != nullptr) {
      // Forgetting the editor here keeps a later ConfermaModifica from committing an editor that
      // Enter has already closed.
      if (editor == editor_.data()) editor_.clear();
      emit commitData(editor);
      emit closeEditor(editor, QAbstractItemDelegate::NoHint);
      emit InvioPremuto();
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(oggetto, evento);
}

}  // namespace calvendo::ui
