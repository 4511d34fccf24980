// Values the group dialogs propose to the user, computed from the forecast:
//
// - the reference column of a filter column made of the sign of highest,
//   second or lowest percentage of every match ("B", "V", "S");
// - the smallest and largest sum of repetitions that the columns of the
//   forecast can reach against chosen earlier contests ("Ricalcola").
#pragma once

#include "model/ArrayPartite.h"
#include "model/Colonna.h"

namespace calvendo {

class T_Ripetizioni;

// Rank of a sign among the three percentages of a match.
enum class TRangoPercentuale { Maggiore = 0, Intermedia = 1, Minore = 2 };

// For every sign match (slots 1-6 and 11-16) with a percentage, the sign of
// the given rank among its three percentages, equal percentages keeping the
// order "1", "X", "2"; matches whose percentages are all 0 stay empty, and
// so do the slots without a match. The result words are empty.
T_Colonna ColonnaDaPicchetto(const T_Valori& picchetto, TRangoPercentuale rango);

// The range of the repetition sum of cond (its distances, judged as in a
// development: the latest archived contest at distance 1) over every column
// of the given length contained in the forecast. False, with 0 and 0, when
// the forecast holds no column of that length.
bool EstremiSommaRipetizioni(const T_Ripetizioni& cond, const T_Colonna& pronostico, int lunghezza,
                             int& minimo, int& massimo);

}  // namespace calvendo
