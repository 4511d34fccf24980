// The commands of the main window's "Archivio" menu: the update window, the
// archive view, the export, the backup and restore of the archive, and the
// import of league results from football.json files.
//
// Each command works on the program's archive and, where it changes it,
// writes the archive file at once (the update window on "Ok"); a statistics
// window that covered the whole archive, or reached its newest contest,
// follows the new archive and the configuration is saved.
#pragma once

#include <QString>
#include <functional>

#include "ui/DialogoFile.h"

class QWidget;

namespace calvendo {
class TContestoProgramma;
}

namespace calvendo::ui {

class TFormSaverLoc;

// How the commands ask for files and folders; tests answer them. Empty
// functions use the program's dialogs. An empty answer cancels the command.
struct TScelteArchivio {
  std::function<QString(QWidget*, const TDialogoFile&)> File;
  // titolo, the folder the dialog opens in.
  std::function<QString(QWidget*, const QString&, const QString&)> Cartella;
};

// "Aggiornamento": true when the archive was saved ("Ok").
bool ApriAggiornamentoArchivio(TContestoProgramma& contesto, QWidget* parent);
// "Visualizzazione Condizioni": a kept window when formSaver is given.
void ApriVisualizzazioneArchivio(TContestoProgramma& contesto, QWidget* parent,
                                 TFormSaverLoc* formSaver);
// "Esportazione".
void ApriEsportazioneArchivio(TContestoProgramma& contesto, QWidget* parent,
                              const TScelteArchivio& scelte = {});
// "Backup": a zip of the archive in the folder chosen. True when written.
bool EseguiBackupArchivio(TContestoProgramma& contesto, QWidget* parent,
                          const TScelteArchivio& scelte = {});
// "Ripristino": the archive of a backup zip (or of a folder holding the
// archive file) replaces the program's. True when restored.
bool EseguiRipristinoArchivio(TContestoProgramma& contesto, QWidget* parent,
                              const TScelteArchivio& scelte = {});
// "Importa risultati da football.json": the contests of the folder's seasons
// join the archive, which is saved; a summary says what was added. True when
// the archive changed.
bool EseguiImportaRisultati(TContestoProgramma& contesto, QWidget* parent,
                            const TScelteArchivio& scelte = {});

}  // namespace calvendo::ui
