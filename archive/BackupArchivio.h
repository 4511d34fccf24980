// Backing up the contest archive into a zip file and restoring it.
//
// A backup is a zip file holding one entry, the archive file
// (kNomeFileArchivio) as the archive's Salva writes it. A restore takes a
// backup zip or a folder holding an archive file, reads the archive in full
// into a new archive (every record whole), and only then writes it as the
// program's archive file and puts it in place of the one in memory; anything
// wrong leaves both as they were. A zip with an entry that names an absolute
// path or climbs out of its folder ("..") is refused whole: nothing of it is
// ever written anywhere.
#pragma once

#include <filesystem>
#include <string>

#include "archive/ArchivioColonne.h"

namespace calvendo {

inline constexpr const char* kBackupRiuscito = "Backup effettuato con successo.";
inline constexpr const char* kErroreBackup = "Errore durante il backup degli archivi";
inline constexpr const char* kRipristinoRiuscito =
    "Gli archivi sono stati ripristinati correttamente.";
inline constexpr const char* kErroreRipristino =
    "Errore durante il ripristino degli archivi.\nControllare che la cartella selezionata "
    "contenga i files dell'archivio.";

// The archive file's bytes: every contest's record in list order.
std::string ContenutoArchivio(const T_ArchivioColonne& archivio);

// "ArchivioCalvendo-2026-03-13.zip" for that date.
std::string NomeBackup(double data);

// Writes the backup. destinazione is a folder (the file NomeBackup of today
// goes in it) or the name of the zip file. The zip is built in memory and
// saved through a temporary file. scritto gets the zip's path.
bool BackupArchivio(const T_ArchivioColonne& archivio, const std::filesystem::path& destinazione,
                    std::filesystem::path* scritto = nullptr, std::string* errore = nullptr);

// Reads a backup (a zip file, or a folder holding the archive file) into
// letto, which is replaced only when the whole archive was read; contenuto
// gets the archive file's bytes as stored. False with the reason otherwise:
// not a zip or a damaged one, a forbidden entry name, no archive in it, an
// archive cut inside a record.
bool LeggiBackup(const std::filesystem::path& origine, T_ArchivioColonne& letto,
                 std::string* contenuto = nullptr, std::string* errore = nullptr);

// Restores a backup: reads it as above, writes its archive file, byte for
// byte, over fileArchivio (the archive file of the archive's own folder when
// empty; its folder is created when missing), and then gives the archive the
// contests read.
bool RipristinaArchivio(const std::filesystem::path& origine, T_ArchivioColonne& archivio,
                        const std::filesystem::path& fileArchivio = {},
                        std::string* errore = nullptr);

}  // namespace calvendo
