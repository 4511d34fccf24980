/*
 * Builds a modal QFileDialog from a TDialogoFile and returns the first chosen path, or an empty
 * string when the user cancels or nothing is selected.
 */
#include "ui/DialogoFile.h"

#include <QFileDialog>

namespace calvendo::ui {

QString ScegliFile(QWidget* parent, const TDialogoFile& d) {
  QFileDialog dialogo(parent, d.Titolo, d.Cartella, d.Filtro);
  dialogo.setObjectName(d.NomeOggetto);
  if (d.SoloQt) dialogo.setOption(QFileDialog::DontUseNativeDialog);
  dialogo.setAcceptMode(d.Salvataggio ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // A save dialog accepts a name that does not exist yet, while an open dialog only returns an
  // existing file.
  dialogo.setFileMode(d.Salvataggio ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialogo.setOption(QFileDialog::DontConfirmOverwrite);
  // Qt appends this suffix when the typed name has none.
  dialogo.setDefaultSuffix(d.Estensione);
  if (!d.Nome.isEmpty()) dialogo.selectFile(d.Nome);
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
  return dialogo.selectedFiles().front();
}

}  // namespace calvendo::ui
