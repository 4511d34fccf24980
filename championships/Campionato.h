// One season of one championship: its match days with their matches, dates
// and goals, the penalty points of its teams, and what the program builds
// from them: standings, recent-form standings, goal and bet statistics and
// the trend of a team through the season.
//
// Season file (little-endian, no gaps):
//   0   4   format number, 100 (read and ignored)
//   4   4   NumeroSquadre
//   8   3   Punti (3, 1, 0) as stored
//   11  NumeroSquadre bytes of penalty points, in team-name order
//   then, to the end of the file, match days: a signed 32-bit count n
//   followed by n match records of 24 bytes (TPartita).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "archive/FrequenzeRitardi.h"
#include "model/Progresso.h"

namespace calvendo {

class TGestoreCampionati;

// One match; on disk 24 bytes: home code (int32), away code (int32), home
// goals (uint8), away goals (uint8), played flag (byte), 5 zero bytes, date
// (double, days since 30/12/1899).
struct TPartita {
  std::int32_t Casa = 0;
  std::int32_t Fuori = 0;
  std::uint8_t GolCasa = 0;
  std::uint8_t GolFuori = 0;
  bool Disputata = false;
  double Data = 0;
  friend bool operator==(const TPartita&, const TPartita&) = default;
};
inline constexpr std::size_t kDimensionePartita = 24;

struct TGiornata {
  std::vector<TPartita> Partite;
  std::int32_t NumeroDiIncontri() const { return static_cast<std::int32_t>(Partite.size()); }
  // The date of its first match (0 for an empty day).
  double Data() const { return Partite.empty() ? 0.0 : Partite.front().Data; }
  // True when at least one of its matches is played.
  bool ConPartiteDisputate() const;
  friend bool operator==(const TGiornata&, const TGiornata&) = default;
};

// One block of counters of a standings row.
struct TRendimento {
  std::int32_t Punti = 0;
  std::int32_t Vinte = 0;
  std::int32_t Perse = 0;
  std::int32_t Pareggiate = 0;
  std::int32_t GolFatti = 0;
  std::int32_t GolSubiti = 0;
  friend bool operator==(const TRendimento&, const TRendimento&) = default;
};

enum BloccoRendimento { kTotale = 0, kInCasa = 1, kFuoriCasa = 2 };

struct TSquadrainClassifica {
  std::int32_t Codice = 0;
  std::int32_t Disputate = 0;
  std::array<TRendimento, 3> Rendimento{};  // overall, at home, away

  // Records a played match: at home with the home side's view of the goals,
  // away with the away side's view. Wins score 3, draws 1.
  void PartitaDisputata(bool inCasa, int golCasa, int golFuori);
  friend bool operator==(const TSquadrainClassifica&, const TSquadrainClassifica&) = default;
};

// The trend of some teams through a season: one series per team, one value
// per day with a played match.
struct TSerieAndamento {
  std::string Nome;  // the team's display name
  std::vector<std::int32_t> Valori;
};
struct TAndamento {
  bool Visibile = false;  // false: no team chosen or no played day
  std::string Titolo;      // "Andamento dei punti", ...
  std::string TitoloAsseY;  // "Punti", ...
  std::string TitoloAsseX = "Giornate";
  bool Legenda = false;  // more than one series
  std::vector<TSerieAndamento> Serie;
};

// The trackers that the bet statistics feed, in the order of their values:
// exact score, goal sum, under/over, odd/even, both teams score, "1X"/"2",
// "1"/"X2", "X"/"12", 1X2, 1X2 with the home side one goal down.
inline constexpr int kNumeroStatisticheScommesse = 10;
using TStatisticheScommesse = std::array<T_FrequenzeRitardi, kNumeroStatisticheScommesse>;

class TCampionato {
 public:
  explicit TCampionato(const TGestoreCampionati* gestore = nullptr) : GestoreCampionati(gestore) {}

  std::array<std::uint8_t, 3> Punti{3, 1, 0};
  std::vector<TGiornata> Giornate;
  std::int32_t Nazione = 0;    // 1-based
  std::uint32_t Stagione = 0;  // the season's first year
  std::int32_t Codice = 0;     // championship number within the nation
  std::int32_t NumeroSquadre = 0;
  // Penalty points of team k of NomiSquadreCampionato.
  std::vector<std::uint8_t> Penalizzazioni;
  // The nation's manager, for team names (may be null: names are then "NV").
  const TGestoreCampionati* GestoreCampionati = nullptr;
  std::vector<TSquadrainClassifica> Classifica;     // team-name order
  std::vector<TSquadrainClassifica> ClassificaOrd;  // ordered
  // Display names of the teams of the first four days, each once, sorted.
  std::vector<std::string> NomiSquadreCampionato;

  // Reads a season file (the standard path of this season when file is
  // empty). A file that cannot be opened, a header cut short, a match day cut
  // inside its records or a negative count give false with the reason, and
  // leave this season unchanged. A match of the first four days with a code
  // of 0 or below is reported through avvisi ("Errore nel caricamento del
  // campionato ...") and skipped when the names are taken.
  bool Carica(const std::filesystem::path& file = {}, std::string* errore = nullptr,
              IAvvisi* avvisi = nullptr);
  // Writes the season safely; on failure "Errore : " + the file name.
  bool Salva(const std::filesystem::path& file = {}, std::string* errore = nullptr) const;
  // The standard path (needs the manager).
  std::filesystem::path Percorso() const;
  // Takes the team names again from the first four days.
  void AggiornaNomiSquadre(IAvvisi* avvisi = nullptr);

  // Index (0-based) of the first day none of whose matches is played; the
  // number of days when every day has a played match.
  int PrimaVuota() const;
  // Days with at least one played match.
  int GiornateDisputate() const;
  // The first day whose date is on or after `data` (the last day when none)
  // and whether its date is `data` exactly; Indice -1 for a season without
  // days.
  struct TGiornataTrovata {
    int Indice = -1;
    bool Esatta = false;
  };
  TGiornataTrovata CercaGiornataConData(double data) const;
  // 1-based number of the first day holding that match; 0 when none.
  int CercaGiornataConIncontro(int casa, int fuori) const;
  // The code of the team whose display name equals the name (trimmed, upper
  // case, compared in upper case), among this season's teams; -1 when none.
  int CodiceSquadraCampionato(std::string_view nome) const;
  // Row of Classifica holding that team; -1 when none.
  int CercaSquadrainClassifica(int codice) const;
  // The date of the season's first match (0 when none).
  double DataPrimaPartita() const;

  // Standings with the penalties, in team-name order.
  void CreaClassifica();
  // ClassificaOrd from Classifica: points, then goal difference, then goals
  // scored, then fewer goals conceded.
  void CreaClassificaOrdinata();
  // Classifica without penalties; with recenti only the last four complete
  // days and any later ones count.
  void CreaClassificaPerPicchetto(bool recenti);

  // Played matches of the team (dove: 0 all, 1 at home, 2 away) with 0-1, 2,
  // 3, 4 or more goals in all.
  std::array<int, 4> CreaStatisticaGolSix(int codice, int dove) const;
  // The trend of the chosen teams: datum 1 points, 2 wins, 3 draws, 4 losses,
  // 5 goals scored, 6 goals conceded; rendimento 0 overall, 1 home, 2 away.
  TAndamento ImpostaSeriesPunti_Gol(std::span<const int> squadre, int dato,
                                    int rendimento) const;
  // Feeds the trackers with every played match of the team (dove: 0 either
  // side, 1 at home, 2 away) and answers the number of matches.
  int AnalisiScommesse(TStatisticheScommesse& statistiche, int dove, int codice) const;
};

// The value each bet tracker is fed for a match with those goals, in the
// order of TStatisticheScommesse.
std::array<int, kNumeroStatisticheScommesse> ValoriScommesse(int golCasa, int golFuori);

}  // namespace calvendo
