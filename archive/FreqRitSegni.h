// The per-box table of the archive: for each of the 20 sign positions and the
// 3 exact-score matches, and for each sign or outcome code, how often it came
// out, how often in the last year, its current and longest delay and its
// current and longest run.
#pragma once

#include <cstdint>

#include "archive/ArchivioColonne.h"
#include "archive/RicercaConcorso.h"
#include "model/ListaColonne.h"
#include "model/Vettore.h"

namespace calvendo {

struct TBloccoValore {
  std::int32_t Frequenza = 0;
  std::int32_t FrequenzaAnnuale = 0;
  std::int32_t RitardoAttuale = 0;
  std::int32_t RitardoMassimo = 0;
  std::int32_t ConsAttuale = 0;
  std::int32_t ConsMassima = 0;
  friend bool operator==(const TBloccoValore&, const TBloccoValore&) = default;
};

// One box: the value of the latest counted contest and the blocks of values
// 1..16 (sign byte 1, 2, 4 in a sign box; outcome code in a result box).
struct T_FreqRitCasella {
  std::uint8_t UltimoValore = 0;
  TVettore1<TBloccoValore, 16> Valori{};
  friend bool operator==(const T_FreqRitCasella&, const T_FreqRitCasella&) = default;
};

// Box n is column position n: 1-20 sign positions, 21-23 the exact scores.
using T_FreqRitSegni = TVettore1<T_FreqRitCasella, 30>;
using T_FreqRitSegniCalvendo = T_FreqRitSegni;

// Fills the table from the contests the window accepts, oldest first, and
// returns how many were counted. A box with no value in a contest (no sign
// recorded, goals missing) counts an absence of every value and breaks every
// run; so does a damaged sign byte above 16.
int CalcolaFreqRitSegni(const T_ArchivioColonne& archivio, const T_RicercaConcorso& classe,
                        T_FreqRitSegni& tabella);

// IC of a box value as the windows show it: frequency / contests counted x
// current delay, 0 when no contest was counted.
double ICCasella(const TBloccoValore& v, int concorsiUtili);

// The 12-match view: box k takes the value blocks 1..4 of the box of match k.
struct T_FreqRitCasellaToto {
  std::uint8_t UltimoValore = 0;
  TVettore1<TBloccoValore, 4> Valori{};
};
using T_FreqRitSegniToto = TVettore1<T_FreqRitCasellaToto, 14>;
void ProiettaToto(const T_FreqRitSegni& tabella, T_FreqRitSegniToto& toto);

// How many columns of a list play each sign on each sign position and each
// outcome on each result position.
struct TFrequenzeNelleColonne {
  std::int64_t NumeroColonne = 0;
  std::int64_t Segni[21][8]{};       // [position 1..20][sign byte 1..7]
  std::int64_t Risultati[11][17]{};  // [result position 1..10][outcome 1..16]
};
TFrequenzeNelleColonne FrequenzeNelleColonne(const T_GestoreListaColonne& lista);

}  // namespace calvendo
