// Backing up the championship database into "BackupCampionati.zip" and
// restoring it.
//
// The backup holds, with paths relative to the database folder,
// "Campionati.info" and, for each nation, every ".txt" file of its folder and
// the season files of the previous, current and next calendar year.
//
// A restore reads the whole zip first: an entry with an absolute path, a ".."
// step or a name that is not a plain relative path refuses the zip whole, and
// so does a "Campionati.info" or a season file in it that cannot be read.
// Only then are the files written, each safely, into the database folder.
#pragma once

#include <filesystem>
#include <string>

#include "championships/InfoCampionati.h"

namespace calvendo {

inline constexpr const char* kFileBackupCampionati = "BackupCampionati.zip";
inline constexpr const char* kBackupCampionatiRiuscito = "Backup effettuato con successo.";
inline constexpr const char* kErroreBackupCampionati = "Errore durante il backup degli archivi";
inline constexpr const char* kNessunBackupCampionati =
    "Il percorso specificato non contiene archivi";
inline constexpr const char* kRipristinoCampionatiRiuscito =
    "Ripristino effettuato con successo.";
inline constexpr const char* kErroreRipristinoCampionati =
    "Errore durante il ripristino degli archivi";

// Writes cartellaDestinazione / "BackupCampionati.zip" (safely). annoCorrente
// chooses the season years saved (annoCorrente - 1 .. annoCorrente + 1).
bool BackupCampionati(const std::filesystem::path& cartellaCampionati, const TInfoCampionati& info,
                      const std::filesystem::path& cartellaDestinazione, int annoCorrente,
                      std::string* errore = nullptr);

enum class EsitoRipristino { Riuscito, NessunArchivio, Errore };
// Restores cartellaOrigine / "BackupCampionati.zip" into cartellaCampionati
// (created when missing). NessunArchivio when the zip is not there.
EsitoRipristino RipristinoCampionati(const std::filesystem::path& cartellaOrigine,
                                     const std::filesystem::path& cartellaCampionati,
                                     std::string* errore = nullptr);

}  // namespace calvendo
