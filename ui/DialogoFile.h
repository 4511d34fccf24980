// The program's file dialogs: open or save, with a title, a filter, a
// default extension, the folder they open in and a preset name. The program
// asks its own question before overwriting a file, so the dialog does not.
#pragma once

#include <QString>

class QWidget;

namespace calvendo::ui {

struct TDialogoFile {
  bool Salvataggio = false;  // save dialog (otherwise open an existing file)
  QString Titolo;
  QString Filtro;      // "Sistemi (*.Bvs)"
  QString Estensione;  // default extension, without the dot
  QString Cartella;    // folder it opens in
  QString Nome;        // preset file name (empty: none)
  // The dialog's object name, by which tests find it.
  QString NomeOggetto = QStringLiteral("DialogoFile");
  // Qt's own dialog even where the desktop offers its native one.
  bool SoloQt = false;
};

// The file chosen by the user, empty when the dialog was cancelled.
QString ScegliFile(QWidget* parent, const TDialogoFile& d);

}  // namespace calvendo::ui
