// The editor of the cells a user types in a grid of a dialog (goals, points,
// aliases), and the Enter key of those dialogs.
//
// Enter stores the cell and closes its editor, then tells the window
// (InvioPremuto) so that it can move on to the next cell; the key goes no
// further, so the dialog's buttons are not pressed by it. A cell still being
// typed in when the window takes the grid's values is stored by
// ConfermaModifica, which a command given by a shortcut (the focus still in
// the cell) needs.
#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

class QDialog;
class QKeyEvent;

namespace calvendo::ui {

// In the dialogs whose grids and fields take Enter for themselves, Enter
// presses only the button that has the focus: no button is the default one
// (none is drawn as such), and the dialog's keyPressEvent hands Enter to
// InvioSoloSuPulsanti, which presses the focused button and swallows the key
// anywhere else (true when the key was Enter).
void SenzaPulsantePredefinito(QDialog& dialogo);
bool InvioSoloSuPulsanti(QDialog& dialogo, QKeyEvent* evento);

class TDelegatoCella final : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  // Stores the cell being typed in, if any, and closes its editor.
  void ConfermaModifica();

 signals:
  void InvioPremuto();

 protected:
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  mutable QPointer<QWidget> editor_;
};

}  // namespace calvendo::ui
