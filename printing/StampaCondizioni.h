// The printed blocks of the conditions, for the summary sheet of a system.
//
// Every condition prints as a framed block headed by its extended name in
// bold: the boxes of its score sets (the accepted values of a measure and of
// its longest run, the values in recovery with their levels), the boxes of its
// interval sets, and the few lines of text that describe the condition (the
// teams, the matches, the previous contests, the sequence, ...). Groups print
// their elements one after the other; the filter columns of a group and the
// elements of a "Quadro" are also drawn as narrow boxes side by side.
//
// A block is laid out before it is drawn: when it would end too low on the
// page it goes whole to the top of a new page, so that no block is ever split
// and nothing hidden is left on the page it did not fit.
//
// All measures are in millimetres from the top-left corner of the page; all
// text uses the printer's current font (the conditions font of the
// configuration, when the summary sheet prints them).
#pragma once

#include <QFont>
#include <QString>

#include "model/ArrayPartite.h"

namespace calvendo {

class T_Cond_Common;
class T_Link_Common;
class T_Punteggio_Common;
class T_Sistema;
struct TFontRecord;

namespace stampa {

class TmmPrinter;

// A real of an interval set as the blocks write it: 8 decimals, then no
// trailing zeros and no trailing decimal separator, with the separator of the
// user's language ("12,5", "20", "0,33333333").
QString TestoReale(double valore);

// The height of a score set's box with the printer's current font: the name
// line and one row of values, two more rows when the set has values in
// recovery (their numbers and their levels).
double AltezzaBoxPunteggio(TmmPrinter& prn, const T_Punteggio_Common& set);

// The block of one condition of any kind at top; top moves below it. A group
// prints each of its elements in use; a group of filter columns, and the
// elements of a "Quadro", as boxes side by side. The teams of "Punti Squadra"
// and of the value conditions are read from schedina (without it, only the
// match numbers are printed).
void StampaCondizione(TmmPrinter& prn, T_Cond_Common& c, double& top,
                      const T_Schedina* schedina = nullptr);

// The links' block: the accepted totals of each link in use and of all links
// together.
void StampaLink(TmmPrinter& prn, T_Link_Common& link, double& top);

// The list of the conditions of a system for its summary sheet: the system
// prepares its conditions as for a development; then, when any is active, the
// bold centred title "Elenco delle condizioni del sistema", the block of every
// active condition in order and, when links are in use, the links' block.
// False (and nothing printed) when no condition is active. The printer's
// current font is the conditions font; the overload sets it first. The
// printer's font is the same after as before.
bool StampaCondizioniSistema(TmmPrinter& prn, T_Sistema& s, double& top);
bool StampaCondizioniSistema(TmmPrinter& prn, T_Sistema& s, double& top,
                             const QFont& fontCondizioni);

// The conditions font of the configuration as a printer font.
QFont FontCondizioni(const TFontRecord& record);

}  // namespace stampa
}  // namespace calvendo
