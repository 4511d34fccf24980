// Printing of a championship season: the results of some of its match days,
// and its standings.
//
// Both printouts are headed by the nation, the championship and the season.
// A match day prints as a block: its number and date, then one line per
// match with the two teams and, once played, its score. A block that would
// not fit at the foot of a page starts the next one. The standings print the
// ordered rows of the season with matches played, wins, draws, losses, goals
// scored and conceded and the points (penalties already taken off).
#pragma once

#include <QString>

class QPagedPaintDevice;

namespace calvendo {

class TCampionato;
class TGestoreCampionati;

namespace stampa {

// What heads the printouts of a season.
struct TTitoloStagione {
  QString Nazione;     // the nation's display name
  QString Campionato;  // "Serie A", "1º Premier"
  QString Stagione;    // "2024/2025"
};

// "Classifica del Campionato di " followed by the nation.
QString TitoloClassifica(const QString& nazione);

// Draws days prima..ultima (0-based, both included, clamped to the season)
// of the season, team names taken from gestore. The pages drawn, or -1 when
// the device could not be opened.
int StampaGiornateSu(QPagedPaintDevice& dispositivo, const TCampionato& stagione,
                     const TGestoreCampionati& gestore, const TTitoloStagione& titolo, int prima,
                     int ultima);

// Draws the ordered standings the season holds (ClassificaOrd, as the caller
// built it). The pages drawn, or -1 when the device could not be opened.
int StampaClassificaSu(QPagedPaintDevice& dispositivo, const TCampionato& stagione,
                       const TGestoreCampionati& gestore, const TTitoloStagione& titolo);

}  // namespace stampa
}  // namespace calvendo
