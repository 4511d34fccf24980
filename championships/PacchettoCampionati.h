// Installing a championship package: a zip of the database, laid out as the
// backup of the database ("Campionati.info" and one folder per nation),
// written into the database folder.
//
// The package is checked whole as a restore checks a backup: an entry with
// an absolute path or a ".." step, an entry that does not read back (CRC), a
// "Campionati.info" or a season file that cannot be read refuses the package
// and nothing of the database is touched. Only then are its files written,
// each safely; sub-folders are created and files of the same name replaced.
#pragma once

#include <filesystem>
#include <string>

namespace calvendo {

// Installs the zip file pacchetto into cartellaCampionati (created when
// missing). The package file is consumed: it is gone afterwards, whatever
// the outcome. False with the reason on failure.
bool InstallaPacchettoCampionati(const std::filesystem::path& pacchetto,
                                 const std::filesystem::path& cartellaCampionati,
                                 std::string* errore = nullptr);

}  // namespace calvendo
