// Keeping the archive up to date by hand: a contest as the update window
// shows it (texts of the cells), taking the edited texts back into the
// contest with their checks, adding and removing contests, and moving a year
// back or forward.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "archive/ArchivioColonne.h"
#include "archive/Concorso.h"

namespace calvendo {

inline constexpr const char* kConcorsoPresente = "Il concorso è già presente in memoria";
inline constexpr const char* kGolNonValidi = "I gol inseriti non sono validi";
inline constexpr const char* kColonnaNonValida = "La colonna vincente non è valida";

// One of the 15 matches of the ticket, as texts.
struct TRigaConcorso {
  std::string Casa;
  std::string Fuori;
  std::string GolCasa;
  std::string GolFuori;
  std::string Segno;  // "1", "X", "2", "*" or empty; matches 1-12 only
};

// A contest as the update window edits it.
struct TModuloConcorso {
  int Numero = 1;
  double Data = 0;
  std::int32_t Vincitori = 0;
  double Quota = 0;
  double Montepremi = 0;
  std::array<TRigaConcorso, 15> Partite;  // in match order
};

// The cells of a contest: the sign of each sign match ("*" when the column
// has some sign but not this one), goals only when they are known.
TModuloConcorso ModuloDaConcorso(const T_Concorso& c);

// A typed sign: "1", "X", "2" or "*" in either case becomes upper case; any
// other text becomes empty.
std::string NormalizzaSegno(const std::string& testo);

enum class TEsitoAcquisizione { Ok, ConcorsoPresente, GolNonValidi, ColonnaNonValida };

// The message of a failed acquisition.
const char* MessaggioAcquisizione(TEsitoAcquisizione esito);

// Takes the edited texts back into contest `indice`:
// - another contest with the same date refuses them (ConcorsoPresente);
// - number, date and prize figures are stored; team names are cut to 40
//   characters; the goals of a match are stored, and known, when both goal
//   cells (blanks removed) are filled, and unknown otherwise; a goal that is
//   not a whole number 0-255 refuses them (GolNonValidi);
// - the result of each exact-score match is the outcome of its goals (none
//   without goals);
// - each sign match must hold one sign character ("*" for no sign), or the
//   column is refused (ColonnaNonValida); twelve empty sign cells are a
//   contest with no column yet (every sign byte 0), as such a contest is
//   shown.
// Nothing changes unless every check passes. The archive stays ordered by
// year and number: indice follows the contest when its key changed.
TEsitoAcquisizione AcquisisciConcorso(T_ArchivioColonne& archivio, int& indice,
                                      const TModuloConcorso& modulo);

// A new contest 7 days after the last one, numbered one more (at most 255),
// put in its place; its index. An empty archive gets a new contest of today.
int AggiungiConcorso(T_ArchivioColonne& archivio);

// Removes contest `indice`; the index to show next (the same one, or the new
// last contest when the last was removed; -1 when the archive is empty).
int EliminaConcorso(T_ArchivioColonne& archivio, int indice);

// The contest a year before (verso -1) or after (+1) contest `indice`: in
// that year the one with the same number or, failing it, the nearest lower
// one (the first of the year when all are higher); `indice` itself when that
// year has no contest.
int ConcorsoAnnoVicino(const T_ArchivioColonne& archivio, int indice, int verso);

}  // namespace calvendo
