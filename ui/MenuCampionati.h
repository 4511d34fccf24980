// The commands of the main window's "Campionati" menu that work on the
// championship database as a whole: its backup into a zip file, the restore
// of that zip, and the import of league results from football.json files.
#pragma once

#include "ui/MenuArchivio.h"

class QWidget;

namespace calvendo {
class TContestoProgramma;
}

namespace calvendo::ui {

// "Backup": "BackupCampionati.zip" in the folder chosen. True when written.
bool EseguiBackupCampionati(TContestoProgramma& contesto, QWidget* parent,
                            const TScelteArchivio& scelte = {});
// "Ripristino": the database of the "BackupCampionati.zip" of the folder
// chosen replaces the program's; the list of nations is read again. True
// when restored.
bool EseguiRipristinoCampionati(TContestoProgramma& contesto, QWidget* parent,
                                const TScelteArchivio& scelte = {});
// "Importa da football.json": the seasons of the folder chosen join the
// database; a summary says what was written. True when the database changed.
bool EseguiImportaCampionati(TContestoProgramma& contesto, QWidget* parent,
                             const TScelteArchivio& scelte = {});

// Reads "Campionati.info" of the program's database into the context again
// (an empty list when the file is missing). False with the reason when the
// file exists and cannot be read; the list is then left as it was.
bool RicaricaInfoCampionati(TContestoProgramma& contesto, std::string* errore = nullptr);

}  // namespace calvendo::ui
