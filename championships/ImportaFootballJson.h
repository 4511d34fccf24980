// Building the championship database from files of the open football.json
// format: a folder per season, named by its years ("2023-24"; the season's
// year is the first one), and in it one file per league,
// `<country>.<division>.json`, an object whose "matches" list holds
// {"round", "date": "YYYY-MM-DD", "time"?, "team1", "team2", "score"?:
// {"ft": [home, away]}}. A match without a full-time score is a fixture not
// played yet.
//
// What becomes of the files:
//   - the country code gives the nation (it Italia, en Inghilterra, de
//     Germania, es Spagna, fr Francia, nl Olanda, pt Portogallo) and the
//     division the championship number; other countries, files and folders
//     are skipped and reported;
//   - the nations of an existing "Campionati.info" stay as they are, the
//     missing ones the files need are added after them; without the file the
//     default list is written (nation 8 is Italia);
//   - only regular-season rounds are kept ("Matchday N", "N. Round",
//     "Regular, Matchday N" are day N; a match of a "stage" other than
//     "Regular" is not); play-offs, play-outs, finals and matches without a
//     round are left out and counted. Days follow the round numbers in order
//     (a number no match uses leaves no empty day); the matches of a day are
//     in date, kick-off time (none before any) and file order, so the day's
//     date is its first match's. Dates are whole days;
//   - goals beyond a byte are kept as 255;
//   - team codes are the nation's, shared by its championships: a team is
//     found by its full name, then by its short form (FormaBreveSquadra);
//     a team not found gets the next code with the short form as display
//     name and the full name as alias. A found team also gets whichever of
//     the two forms no team answers to yet. Existing codes and display names
//     never change; the user alias files are only read;
//   - a season imported again keeps the penalty points its file gave each
//     team (by display name); a new season has none.
// Everything is read and built in memory first: a damaged file (not JSON, no
// "matches" list, a match with a bad score, date or teams) fails the whole
// import, naming the file and the reason, and nothing is written. Then
// "Campionati.info", the code files that changed and the season files are
// written, each safely.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "championships/InfoCampionati.h"
#include "model/Progresso.h"

namespace calvendo {

inline constexpr const char* kImportazioneCampionatiInCorso =
    "Importazione dei campionati in corso...";
inline constexpr const char* kImportazioneCampionatiAnnullata = "Importazione annullata.";

// What an import read and wrote.
struct TEsitoImportazioneCampionati {
  int FileLetti = 0;         // league files read
  int StagioniScritte = 0;   // season files written (one per championship and season)
  int PartiteDisputate = 0;  // played matches stored
  int PartiteDaGiocare = 0;  // fixtures stored, not played
  int PartiteEscluse = 0;    // matches of other rounds (play-offs, finals, ...), left out
  int Squadre = 0;           // distinct teams of the seasons written, over all nations
  int SquadreNuove = 0;      // teams that got a new code
  int NazioniAggiunte = 0;   // nations added to "Campionati.info" (all of them for a new list)
  int FileSaltati = 0;       // files and folders skipped (see Avvisi)
  std::vector<std::string> Avvisi;  // what was skipped and why, and other remarks
};

// The day number of a regular-season round ("Matchday 5", "5. Round",
// "Regular, Matchday 5" give 5); nothing for any other round.
std::optional<int> GiornataDelTurno(std::string_view turno);

// A club's name without the words that only say what kind of club it is
// (FC, AC, AS, SS, SSC, US, ACF, AFC, CFC, SC, BC, UC, Calcio, ... in any
// case) and without years ("Bologna FC 1909" gives "Bologna", "US Sassuolo
// Calcio" "Sassuolo"). The name itself, trimmed, when nothing else is left.
std::string FormaBreveSquadra(std::string_view nome);

// The nation a football.json country code stands for ("it" gives "Italia");
// empty for a code the import does not know.
std::string NazioneDelPaese(std::string_view paese);

// The nation list written when the database has none: 1 Inghilterra,
// 2 Scozia, 3 Germania, 4 Spagna, 5 Francia, 6 Olanda, 7 Portogallo,
// 8 Italia (with its eight championships A ... C1C), two championships each
// for the others.
TInfoCampionati InfoCampionatiPredefinite();

// Imports every season folder of cartellaJson into the database under
// cartellaCampionati (created when missing). False, with the reason in
// errore, when the folder cannot be read, holds no league file, a file is
// damaged, the database's "Campionati.info" or a code file cannot be read,
// the progress is cancelled (then nothing is written), or a file cannot be
// written ("Errore : " + its name; the files written before it stay).
bool ImportaFootballJson(const std::filesystem::path& cartellaJson,
                         const std::filesystem::path& cartellaCampionati,
                         TEsitoImportazioneCampionati& esito, std::string* errore = nullptr,
                         IProgresso* progresso = nullptr);

}  // namespace calvendo
