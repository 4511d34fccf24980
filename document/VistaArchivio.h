// The archive seen through the system's conditions: one row per contest of
// the statistics window, with its prize figures, its winning column and, for
// the chosen families of conditions, the scores ("pt") and consecutive
// counts ("cs") that the system's conditions measure on that column, each
// marked accepted or rejected by the condition that judges it.
//
// The families:
//   Quote            the value and percentage conditions (the sum of the
//                    chosen matches' values, the product of their percentages)
//   Numero di Segni, Interruzioni, Pari e Dispari, Simmetrie, Distanze
//                    the sign-pattern conditions, every score set
//   Ripetizioni      each element of the repetition group: the signs repeated
//                    of each earlier contest it names (or their sum); a
//                    contest with no such earlier contest has no value
//   Punti Squadra    each element of the team-points group
//   Ritardi e IC     the sums of the delays and IC of the column's signs, the
//                    per-position trackers fed with the winning signs of the
//                    window's contests before this one
//   Accoppiate, Terzine, Quartine
//                    the most frequent run of 2, 3 or 4 consecutive played
//                    signs: how many times it occurs without overlapping, and
//                    the longest chain of its occurrences back to back (not
//                    judged by any condition)
// Nothing of the system changes: the conditions are measured through copies.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/Progresso.h"

namespace calvendo {

class T_Sistema;

enum class TFamigliaVista {
  Quote,
  NumeroDiSegni,
  Interruzioni,
  PariDispari,
  Simmetrie,
  Ripetizioni,
  PuntiSquadra,
  Distanze,
  RitardiIC,
  Accoppiate,
  Terzine,
  Quartine,
};
inline constexpr int kFamiglieVista = 12;
inline constexpr std::array<const char*, kFamiglieVista> kNomiFamiglieVista = {
    "Quote",        "Numero di Segni", "Interruzioni",  "Pari e Dispari",
    "Simmetrie",    "Ripetizioni",     "Punti Squadra", "Distanze",
    "Ritardi e IC", "Accoppiate",      "Terzine",       "Quartine"};

struct TOpzioniVista {
  std::array<bool, kFamiglieVista> Famiglie{};
  // "Partite del Pron.": the winning columns masked by the forecast (only
  // the sign matches it plays, only the exact-score matches it plays shown);
  // otherwise the whole column.
  bool SoloPronostico = false;
};

struct TColonnaVista {
  TFamigliaVista Famiglia = TFamigliaVista::Quote;
  std::string Titolo;  // "Segni 1 pt", "Rip. 1 cs", ...
  bool Reale = false;  // a real value (sums of IC, values, percentages)
};

// A measured value: none when the contest has nothing to compare with.
struct TCellaVista {
  bool Presente = false;
  double Valore = 0;
  int Giudizio = 0;  // 1 accepted, -1 rejected, 0 not judged (no condition in use)
};

struct TRigaVista {
  int Indice = 0;  // in the archive, 0-based ("Pos." shows it from 1)
  int Anno = 0;
  int Numero = 0;
  double Montepremi = 0;
  std::string Colonna;
  double Quota = 0;
  int Vincitori = 0;
  std::vector<TCellaVista> Celle;  // one per column of the view
};

struct TVistaArchivio {
  std::vector<TColonnaVista> Colonne;
  std::vector<TRigaVista> Righe;
  bool Completa = true;  // false when cancelled through the progress
};

// The view of the archive and statistics window that the system's
// conditions see. The progress gets one report every few contests; its
// cancel stops the view, which then holds the rows built so far.
TVistaArchivio CostruisciVistaArchivio(T_Sistema& sistema, const TOpzioniVista& opzioni,
                                       IProgresso* progresso = nullptr);

// The column text of a winning column as the view shows it: the signs, a
// blank, then each exact-score outcome padded to 4 characters (blanks when
// the goals are missing); with the forecast's mask, only the sign matches and
// exact-score matches it plays.
std::string TestoColonnaVista(const T_Sistema& sistema, int indice, bool soloPronostico);

enum class TCalcoloVista { Medi, Minimi, Massimi };
// The footer of each column: the average, smallest or largest value over the
// rows that have one; nothing for a column with no value.
std::vector<std::optional<double>> PiedeVista(const TVistaArchivio& vista, TCalcoloVista calcolo);

}  // namespace calvendo
