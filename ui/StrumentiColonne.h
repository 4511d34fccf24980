// What the windows of the column tools (operations between column files,
// ordering, column editor) share: how they ask for a column file, so that a
// test can answer in place of the dialog, and the conversion between the
// paths of the model and the texts of the windows.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>

#include "ui/DialogoFile.h"

class QWidget;

namespace calvendo::ui {

// How a window asks for a file name: the program's file dialog unless a test
// answers (an empty answer cancels).
using TChiediFile = std::function<QString(QWidget*, const TDialogoFile&)>;

// The program's file dialog.
QString ChiediFileConDialogo(QWidget* parent, const TDialogoFile& d);

// A column file dialog opening in cartella: open (an existing file) or save.
TDialogoFile DialogoFileColonnare(bool salvataggio, const QString& titolo,
                                  const std::filesystem::path& cartella,
                                  const QString& nomeOggetto);

QString TestoPercorso(const std::filesystem::path& p);
std::filesystem::path PercorsoDaTesto(const QString& testo);

// The message of a failed file operation and, below it, the reason.
QString ConMotivo(const QString& messaggio, const std::string& motivo);

}  // namespace calvendo::ui
