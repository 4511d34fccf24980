// The forecast generator: for a match of the ticket it proposes a percentage
// for each sign "1", "X", "2" by blending a technical estimate, drawn from the
// standings of the two teams (points over the whole season and over the last
// match days, with a home-field factor), with a statistical estimate, drawn
// from the archive's per-box statistics of the match's ticket position
// (convenience index and this year's frequency of each sign). A goal-class
// variant does the same for four classes of total goals in a match.
//
// Every estimate ends in the same percentage normaliser, so that the three (or
// four) numbers always add up to 100.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "archive/FreqRitSegni.h"
#include "championships/Campionato.h"
#include "championships/PesiPicchetto.h"
#include "model/ArrayPartite.h"
#include "model/Vettore.h"

namespace calvendo {

class TGestoreNazioni;

// The matches of the ticket played with signs (1..12).
inline constexpr int kPartiteSegniPicchetto = 12;

// Percentages of the signs "1", "X", "2".
using TPercentualiSegni = std::array<int, 3>;
// Percentages of the goal classes 0-1, 2, 3, 4 or more goals in a match.
using TPercentualiGol = std::array<int, 4>;

// Per-box statistics of the goal classes: box n is match n, values 1..4 are the
// four classes (the blocks up to 8 are kept as the statistics hold them).
struct T_FreqRitCasellaGol {
  std::uint8_t UltimoValore = 0;
  TVettore1<TBloccoValore, 8> Valori{};
};
using T_FreqRitSegniGol = TVettore1<T_FreqRitCasellaGol, 14>;

// Rounds to the nearest whole number, halves to the even one (2.5 -> 2,
// 3.5 -> 4).
int ArrotondaPari(double x);

// The percentage normaliser. With T the total of the (non-negative) weights:
//   1. each output is w / T x 100 truncated;
//   2. while the outputs add up to less than 100, they are replaced one at a
//      time, in order, by w / T x 100 rounded (halves to even), stopping as
//      soon as the sum reaches 100;
//   3. if the sum is still below 100 after the last one, the last output
//      gets 1 more.
// A total of 0 counts as 1 (so that all-zero weights give 0, 0, 1 and
// 0, 0, 0, 1).
TPercentualiSegni NormalizzaPercentuali(const std::array<double, 3>& pesi);
TPercentualiGol NormalizzaPercentuali(const std::array<double, 4>& pesi);

class TGeneratorePicchetti {
 public:
  // A generator on one season, with the default weights.
  explicit TGeneratorePicchetti(TCampionato& campionato) : Campionato(campionato) {}

  // The season whose standings are used (its standings are rebuilt).
  TCampionato& Campionato;
  std::int32_t StatodiForma = 2;    // weight of the recent form
  std::int32_t FattoreCampo = 5;    // home-field factor
  std::int32_t PesoTecnico = 10;    // weight of the technical estimate
  std::int32_t PesoStatistico = 3;  // weight of the statistical estimate
  // Contests counted in the per-box statistics.
  std::int32_t ConcorsiUtili = 0;
  // Per-box statistics of the 12 sign matches (box n = match n).
  T_FreqRitSegniToto FreqRitToto{};
  // Per-box statistics of the goal classes (goal-class variant only).
  T_FreqRitSegniGol FreqRitGol{};

  // The four weights as the generator window's sliders set them.
  void ImpostaPesi(const TPesiPicchetto& pesi);

  // Technical percentages of the match home-away (team codes): the season's
  // standings, squared when 6 or more days are played, corrected by the
  // standings of the last four complete days weighted by StatodiForma.
  TPercentualiSegni PicchettoTotocalcioT(int casa, int fuori);
  // Statistical percentages of box `partita` (1..12) of FreqRitToto; 0, 0, 0
  // for a box out of range.
  TPercentualiSegni PicchettoTotocalcioS(int partita) const;
  // The blend: technical x PesoTecnico + statistical x PesoStatistico,
  // normalised; 0, 0, 0 when both weights are 0.
  TPercentualiSegni PicchettoTotocalcio(int casa, int fuori, int partita);

  // Goal-class percentages: the home team's home matches and the away team's
  // away matches, each as fractions of its own total, added class by class.
  TPercentualiGol PicchettoTotoGolT(int casa, int fuori) const;
  // The same as PicchettoTotocalcioS on box `partita` (1..14) of FreqRitGol.
  TPercentualiGol PicchettoTotoGolS(int partita) const;

 private:
  // Overall points of a team in the season's current Classifica (0 when the
  // team has no row).
  int Punti(int codice) const;
};

// ---------------------------------------------------------------------------
// The generator window's rows, one per sign match of the ticket.

enum class TEsitoRigaPicchetto {
  Vuota,        // the row's percentages are cleared
  Percentuali,  // the row shows Percentuali
  Invariata,    // nothing computed (both weights 0): the row keeps what it showed
};

struct TRigaPicchetto {
  // The ticket's names, trimmed.
  std::string Casa;
  std::string Fuori;
  // Teams not found in the championship of the match (drawn in red).
  bool CasaMancante = false;
  bool FuoriMancante = false;
  // The season has fewer than kGiornateMinimePicchetto played days: the
  // window owes the user its notice.
  bool PocheGiornate = false;
  TEsitoRigaPicchetto Esito = TEsitoRigaPicchetto::Vuota;
  TPercentualiSegni Percentuali{};
};
// [m - 1] = sign match m (1..12), at position PosizioneDiPartita(m).
using TRighePicchetto = std::array<TRigaPicchetto, kPartiteSegniPicchetto>;

// Played days a season needs before the generator trusts its standings.
inline constexpr int kGiornateMinimePicchetto = 4;

inline constexpr const char* kAvvisoPocheGiornate =
    "In alcuni incontri non sarà possibile generare il picchetto perchè le squadre non hanno "
    "ancora disputato un numero sufficiente di partite.";

// Computes the 12 rows: each match is looked up in the latest season of every
// championship (Italy first; when it is not found, Italy's first
// championship); both teams must then be found, in the same championship of
// that nation's latest seasons; with at least 4 played days a generator with
// the given statistics and weights blends the percentages. The standings of
// the seasons used are rebuilt.
TRighePicchetto CalcolaRighePicchetto(TGestoreNazioni& database, const T_Schedina& schedina,
                                      const T_FreqRitSegniToto& statistiche, int concorsiUtili,
                                      const TPesiPicchetto& pesi);

// What the window shows after a new computation: the team marks and the
// notice come from the new rows; the numbers too, except where the new row is
// Invariata and the shown one stays.
void AggiornaRighePicchetto(TRighePicchetto& mostrate, const TRighePicchetto& calcolate);

// Writes the shown rows into the system's percentages or values: each sign
// match's position gets its row's numbers, or 0, 0, 0 when the row shows none;
// the other entries are left alone.
void ScriviRighePicchetto(const TRighePicchetto& righe, T_Valori& destinazione);

}  // namespace calvendo
