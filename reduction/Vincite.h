// Points of a column against an outcome, the winning settine a column list
// holds for an outcome, and the check of a column set against the winning
// column of a contest ("Spoglio").
//
// Points: h1, h2 and h3 count the matches of sections 1, 2 and 3 where the
// two columns share a mark. When h1 >= 3, h2 >= 3 and h3 >= 1 the points are
// h1 + h2 + h3 (a "Sette" or better); otherwise 7 minus the shortfall from
// those minimums, so that a settina against a result scores its right marks.
#pragma once

#include <cstdint>

#include "model/ArrayPartite.h"
#include "model/Colonna.h"
#include "model/ListaColonne.h"

namespace calvendo {

// Points of A against B; symmetric. 0..6 below the 3 + 3 + 1 minimums,
// h1 + h2 + h3 (7..15 for real columns) at or above them.
int CalcolaPunti(const T_Colonna& a, const T_Colonna& b);

// Winning settine of the list for the outcome: the outcome is developed at
// the list's column length and every developed column is scored against every
// column of the list; the result is the number of scores of exactly 7 (with
// length 7: the settine of the list whose seven marks all lie in the outcome).
// Scores above 7, possible only with longer columns, are not counted.
std::int32_t Vincite(const T_GestoreListaColonne& lista, const T_Colonna& esito);
// The same tally with every score 0..7 (scores above 7 are left out).
TVincite TabellaVincite(const T_GestoreListaColonne& lista, const T_Colonna& esito);

// The winning column can be checked: at least 3 played matches in section 1,
// 3 in section 2 and 1 in section 3.
bool ColonnaVincenteValida(const T_Colonna& colVin);

// The check of a column set: every column is developed into settine and each
// settina counts once under its points against the winning column.
TVincite Spoglio(const T_GestoreListaColonne& colonne, const T_Colonna& colVin);

}  // namespace calvendo
