// A contest archive made of real league results, for the tests and the
// benchmarks: the program's own construction (archive/RisultatiCalcio.h, the
// import of football.json results) over the shared data folder, with every
// season of the range required.
#pragma once

#include <filesystem>
#include <string>

#include "archive/ArchivioColonne.h"
#include "archive/RisultatiCalcio.h"

namespace calvendo::test {

// The football.json folder of the shared data, fixed when the project is
// configured; it may be missing on a machine without the data.
std::filesystem::path CartellaDatiCalcio();

// Empties the archive and fills it with the contests of the seasons from
// primaStagione to ultimaStagione, each given by its first year (2018 is
// "2018-19"). False, with the reason in errore, when a season's Serie A or
// Serie B file is missing or cannot be read; the archive is then left empty.
bool CostruisciArchivioReale(const std::filesystem::path& cartellaDati, int primaStagione,
                             int ultimaStagione, T_ArchivioColonne& archivio,
                             std::string* errore = nullptr);

}  // namespace calvendo::test
