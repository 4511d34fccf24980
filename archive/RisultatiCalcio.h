// Contests made of real league results, read from files of the open
// football.json format: a folder per season ("2018-19", named by its two
// years), and in it one file per league, `<country>.<division>.json`, each an
// object whose "matches" list holds {"date": "YYYY-MM-DD", "time": "hh:mm"
// (optional), "team1", "team2", "score": {"ft": [home, away]}}. Matches
// without a full-time score are fixtures not played yet.
//
// Each weekend of the Italian Serie A ("it.1.json") and Serie B ("it.2.json")
// becomes one contest:
//   - only played matches count;
//   - a match on a Friday, Saturday, Sunday or Monday belongs to the weekend
//     of its Sunday; Tuesday, Wednesday and Thursday matches (midweek rounds)
//     are left out;
//   - the Serie A and Serie B matches of the weekend are each ordered by day,
//     kick-off time (none before any) and home team; a weekend needs at least
//     9 Serie A and 6 Serie B matches, or it gives no contest;
//   - matches 1-6 are the first six of Serie A, matches 7-12 the first six of
//     Serie B, matches 13-15 (the exact scores) the 7th to 9th of Serie A;
//   - the contest's date is the Sunday and its number counts the contests of
//     that calendar year from 1;
//   - the ticket holds the teams and the goals (a goal count beyond a byte is
//     kept as 255); the prize figures stay zero.
// The weekends of all the seasons read are merged before the selection, so a
// weekend that two season files share gives a single contest.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "archive/ArchivioColonne.h"
#include "archive/Concorso.h"
#include "model/Progresso.h"

namespace calvendo {

// "2018-19" for 2018.
std::string NomeStagione(int primoAnno);

// The weekends read so far, and the contests they make.
class TRisultatiCalcio {
 public:
  TRisultatiCalcio();
  ~TRisultatiCalcio();
  TRisultatiCalcio(const TRisultatiCalcio&) = delete;
  TRisultatiCalcio& operator=(const TRisultatiCalcio&) = delete;

  // Adds the played weekend matches of one league file, as Serie A or Serie
  // B. False, with the file and the reason in errore, when the file is
  // missing, cannot be read or is not of the format (a match with a score
  // that is not two whole numbers, an impossible date, no teams); the
  // weekends then hold whatever the file gave before the fault.
  bool LeggiCampionato(const std::filesystem::path& file, bool serieA,
                       std::string* errore = nullptr);
  // Both leagues of a season folder (cartellaDati / NomeStagione(primoAnno)).
  bool LeggiStagione(const std::filesystem::path& cartellaDati, int primoAnno,
                     std::string* errore = nullptr);

  // The contests of the weekends read, in date order.
  std::vector<T_Concorso> Concorsi() const;

 private:
  struct TDati;
  std::unique_ptr<TDati> d_;
};

// The contests of the seasons from primaStagione to ultimaStagione (each
// given by its first year), in date order. False, with the reason, when a
// season's Serie A or Serie B file is missing or damaged; concorsi is then
// left empty.
bool CostruisciConcorsiReali(const std::filesystem::path& cartellaDati, int primaStagione,
                             int ultimaStagione, std::vector<T_Concorso>& concorsi,
                             std::string* errore = nullptr);

// The first years of the season folders of cartellaDati ("2018-19" gives
// 2018), ascending; folders with other names are left alone.
std::vector<int> StagioniPresenti(const std::filesystem::path& cartellaDati);

// What an import did.
struct TEsitoImportazione {
  int StagioniLette = 0;
  int ConcorsiCostruiti = 0;
  int Aggiunti = 0;
  int GiaPresenti = 0;              // contests whose date the archive already held
  int VuotiRimossi = 0;             // empty placeholder contests replaced by real ones
  std::vector<std::string> Avvisi;  // seasons left out, and why
};

// Adds to the archive the contests of every season folder of cartellaDati
// (read in place, never copied). A season whose Serie A or Serie B file is
// missing is left out with a warning; a damaged file, a folder without
// seasons or a cancel through the progress leaves the archive as it was and
// answers false with the reason. Contests already in the archive (the same
// date) are kept as they are; the new ones go in at their place, in date
// order. Empty placeholder contests (no column, no teams, no prize figures:
// what a missing archive file loads as) give way to the real ones.
bool ImportaRisultati(const std::filesystem::path& cartellaDati, T_ArchivioColonne& archivio,
                      TEsitoImportazione& esito, std::string* errore = nullptr,
                      IProgresso* progresso = nullptr);

// A contest with nothing in it: no signs or results, no teams or goals, no
// prize figures.
bool ConcorsoVuoto(const T_Concorso& c);

}  // namespace calvendo
