// Reading the database files from bytes already in memory: the loaders read
// files through these, and the restore checks the files of a backup with them
// before it writes anything.
#pragma once

#include <string>
#include <string_view>

#include "championships/Campionato.h"
#include "championships/InfoCampionati.h"

namespace calvendo {

// "Campionati.info" from its Windows-1252 text; on failure false with the
// reason and info unchanged.
bool LeggiInfoCampionati(std::string_view testoCp1252, TInfoCampionati& info, std::string& motivo);

// The header and the match days of a season file; on failure false with the
// reason (team names are not taken here) and the season unchanged.
bool LeggiStagione(std::string_view byte, TCampionato& stagione, std::string& motivo);

}  // namespace calvendo
