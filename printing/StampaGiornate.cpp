/*
 * Draws a season's match-day results and its standings on a paged device through a millimetre
 * printer, each printout opening with a centred heading and a rule. Both functions keep a running
 * top in millimetres that every drawn line advances. Before each block or row, Spazio moves top to
 * a fresh page when the block would reach the room kept for the page number. Both return the
 * printer's current page after EndDoc, or -1 when the device is invalid, a new page fails or the
 * document cannot be closed.
 */
#include "printing/StampaGiornate.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <algorithm>
#include <array>
#include <string>

#include "championships/Campionato.h"
#include "championships/GestoreCampionati.h"
#include "model/Data.h"
#include "printing/mmPrinter.h"

namespace calvendo::stampa {

namespace {

// Left, right and top margin in millimetres; a fresh page restarts top here.
constexpr double kMargine = 5;
// Room kept at the foot of every page for its number.
constexpr double kPiede = 20;
// Height of one text line in millimetres, shared by match lines and standings rows.
constexpr double kRiga = 5.5;

// Arial at the given point size; the sans-serif hint lets font matching pick a similar face where
// Arial is missing.
QFont Carattere(int punti, bool grassetto) {
  QFont f(QStringLiteral("Arial"), punti);
  f.setStyleHint(QFont::SansSerif);
  f.setBold(grassetto);
  return f;
}

QString Nome(const TGestoreCampionati& gestore, int codice) {
  return QString::fromStdString(gestore.NomeSquadra(codice));
}

// The heading of the first page; the top of what follows.
double Intestazione(TmmPrinter& prn, const QString& primaRiga, const TTitoloStagione& titolo) {
  // The second line is drawn only when the championship or season is non-empty, e.g. "Serie A -
  // Stagione 2024/2025", or just "Stagione 2024/2025" without a championship.
  double top = kMargine;
  prn.ImpostaFont(Carattere(14, true));
  prn.CentraStringa(primaRiga, top);
  top += prn.TextHeight(primaRiga) + 1;
  prn.ImpostaFont(Carattere(11, false));
  QString seconda = titolo.Campionato;
  if (!titolo.Stagione.isEmpty()) {
    if (!seconda.isEmpty()) seconda += QStringLiteral(" - ");
    seconda += QStringLiteral("Stagione ") + titolo.Stagione;
  }
  if (!seconda.isEmpty()) {
    prn.CentraStringa(seconda, top);
    top += prn.TextHeight(seconda);
  }
  // The rule sits 2 mm below the last heading line, and the content begins 4 mm below the rule.
  prn.MoveTo(kMargine, top + 2);
  prn.LineTo(prn.PageWidth() - kMargine, top + 2);
  return top + 6;
}

// Where a block of that height starts: here, or at the top of a new page
// when it would reach the page's foot.
bool Spazio(TmmPrinter& prn, double& top, double altezza) {
  // A block ending exactly at the foot line still fits here; a block taller than a page is still
  // sent to a new page and drawn from the top margin.
  if (top + altezza <= prn.PageHeight() - kPiede) return true;
  if (!prn.NewPage()) return false;
  top = kMargine;
  return true;
}

}  // namespace

QString TitoloClassifica(const QString& nazione) {
  return QStringLiteral("Classifica del Campionato di ") + nazione;
}

int StampaGiornateSu(QPagedPaintDevice& dispositivo, const TCampionato& stagione,
                     const TGestoreCampionati& gestore, const TTitoloStagione& titolo, int prima,
                     int ultima) {
  TmmPrinter prn(dispositivo);
  if (!prn.Valido()) return -1;
  double top =
      Intestazione(prn, QStringLiteral("Risultati del Campionato di ") + titolo.Nazione, titolo);
  const int giornate = static_cast<int>(stagione.Giornate.size());
  // Clamping prints only the days that exist; when prima ends up past ultima no day is drawn and
  // only the heading is printed.
  prima = std::max(prima, 0);
  ultima = std::min(ultima, giornate - 1);
  const double larghezza = prn.PageWidth() - 2 * kMargine;
  // Home team, away team and score in three columns.
  const double xCasa = kMargine + 4;
  // Columns at fixed fractions of the usable width: with 200 mm usable, the away team starts at 89
  // mm and the score at 173 mm.
  const double xFuori = kMargine + larghezza * 0.42;
  const double xRisultato = kMargine + larghezza * 0.84;
  for (int g = prima; g <= ultima; ++g) {
    const TGiornata& giornata = stagione.Giornate[static_cast<std::size_t>(g)];
    // The title line, one line per match and one for the gap after are reserved together, so a day
    // is not split across pages.
    const double altezza = kRiga * (giornata.NumeroDiIncontri() + 2);
    if (!Spazio(prn, top, altezza)) return -1;
    prn.ImpostaFont(Carattere(11, true));
    QString testa = QStringLiteral("Giornata %1").arg(g + 1);
    // Only a positive date is written after the day number.
    if (giornata.Data() > 0) {
      testa += QStringLiteral(" del ") + QString::fromStdString(TestoData(giornata.Data()));
    }
    prn.TextOut(testa, kMargine, top);
    top += kRiga + 0.5;
    prn.ImpostaFont(Carattere(10, false));
    for (const TPartita& p : giornata.Partite) {
      prn.TextOut(Nome(gestore, p.Casa), xCasa, top);
      prn.TextOut(QStringLiteral("- ") + Nome(gestore, p.Fuori), xFuori, top);
      // Unplayed matches leave the score column blank.
      if (p.Disputata) {
        prn.TextOut(QStringLiteral("%1 - %2").arg(p.GolCasa).arg(p.GolFuori), xRisultato, top);
      }
      top += kRiga;
    }
    top += kRiga / 2;
  }
  return prn.EndDoc() ? prn.CurrentPage : -1;
}

int StampaClassificaSu(QPagedPaintDevice& dispositivo, const TCampionato& stagione,
                       const TGestoreCampionati& gestore, const TTitoloStagione& titolo) {
  TmmPrinter prn(dispositivo);
  if (!prn.Valido()) return -1;
  double top = Intestazione(prn, TitoloClassifica(titolo.Nazione), titolo);
  const double larghezza = prn.PageWidth() - 2 * kMargine;
  // Position and team on the left, the seven numbers in narrow columns
  // ending at the right margin.
  static const std::array<QString, 7> kNumeri = {
      QStringLiteral("G"),  QStringLiteral("V"),  QStringLiteral("N"),    QStringLiteral("P"),
      QStringLiteral("RF"), QStringLiteral("RS"), QStringLiteral("Punti")};
  // Each column is at most 16 mm: with 200 mm usable, a column is 200/14 ≈ 14.3 mm and the numbers
  // start at 105 mm, leaving the left half for position and team.
  const double colonna = std::min(16.0, larghezza / 14);
  const double xNumeri = kMargine + larghezza - colonna * 7;
  // Right-aligns a value in column k, 2 mm short of that column's right edge.
  const auto destra = [&](const QString& testo, int k, double y) {
    prn.TextOut(testo, xNumeri + colonna * (k + 1) - 2 - prn.TextWidth(testo), y);
  };
  const auto testata = [&] {
    prn.ImpostaFont(Carattere(10, true));
    prn.TextOut(QStringLiteral("Pos"), kMargine, top);
    prn.TextOut(QStringLiteral("Squadra"), kMargine + 12, top);
    for (int k = 0; k < 7; ++k) destra(kNumeri[static_cast<std::size_t>(k)], k, top);
    top += kRiga;
    prn.MoveTo(kMargine, top - 0.8);
    prn.LineTo(kMargine + larghezza, top - 0.8);
    prn.ImpostaFont(Carattere(10, false));
  };
  testata();
  int posizione = 0;
  for (const TSquadrainClassifica& r : stagione.ClassificaOrd) {
    const double prima = top;
    // Spazio lowers top only when it starts a new page, so a smaller top means a page break, and
    // the column titles are drawn again before the row.
    if (!Spazio(prn, top, kRiga)) return -1;
    if (top < prima) testata();
    // The numbers come from the season-total performance entry, while matches played come from the
    // row itself.
    const TRendimento& t = r.Rendimento[kTotale];
    prn.TextOut(QString::number(++posizione), kMargine, top);
    prn.TextOut(Nome(gestore, r.Codice), kMargine + 12, top);
    const std::array<int, 7> valori = {r.Disputate, t.Vinte,     t.Pareggiate, t.Perse,
                                       t.GolFatti,  t.GolSubiti, t.Punti};
    for (int k = 0; k < 7; ++k)
      destra(QString::number(valori[static_cast<std::size_t>(k)]), k, top);
    top += kRiga;
  }
  return prn.EndDoc() ? prn.CurrentPage : -1;
}

}  // namespace calvendo::stampa
