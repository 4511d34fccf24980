// A contest archive made of real league results, for the tests and the
// benchmarks (not a feature of the program).
//
// The results come from the football.json files of the shared data folder,
// `<season>/<country>.<division>.json`, season "2018-19" and so on. Each
// weekend of the Italian Serie A and Serie B becomes one contest:
//   - only played matches count (those with a full-time score);
//   - a match on a Friday, Saturday, Sunday or Monday belongs to the weekend
//     of its Sunday; Tuesday, Wednesday and Thursday matches (midweek rounds)
//     are left out;
//   - the Serie A and Serie B matches of the weekend are each ordered by day,
//     kick-off time (none before any) and home team; a weekend needs at least
//     9 Serie A and 6 Serie B matches, or it gives no contest;
//   - matches 1-6 are the first six of Serie A, matches 7-12 the first six of
//     Serie B, matches 13-15 (the exact scores) the 7th to 9th of Serie A;
//   - the contest's date is the Sunday and its number counts the contests of
//     that calendar year from 1.
// The weekends of all the files read are merged before the selection, so a
// weekend that two season files share gives a single contest.
#pragma once

#include <filesystem>
#include <string>

#include "archive/ArchivioColonne.h"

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
