/*
 * Prints columns onto play slips, onto a coupon for the players, or as text boxes on a plain
 * listing, drawing everything through a TmmPrinter. Stampa is the entry point. It saves colonne_,
 * swaps in one full calibration slip when asked, and fills ParserStampa from the selection. It
 * then runs either StampaSuTabulato, or StampaCedola followed by StampaSchedine, and restores the
 * columns on every exit. Slips cut colonne_ into runs of ColonneSchedina() columns. DisegnaColonna
 * and DisegnaVolte place the marks with the measures from Misure(), and Pallino, Casella and
 * TestoSchedina turn the upright coordinates sideways when CurrDir is not vertical.
 */
#include "printing/StampaSchedine.h"

#include <QBitmap>
#include <QFont>
#include <QImage>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <exception>

#include "model/Enumerazione.h"
#include "printing/Logo.h"
#include "printing/mmPrinter.h"

namespace calvendo::stampa {

namespace {

// The pattern of an ink use, 8 x 8 device dots.
QImage Trama(int consumo) {
  // Colour index 0 is white and 1 is black, and fill(0) clears the whole pattern to white before
  // the dots are set.
  QImage t(8, 8, QImage::Format_Mono);
  t.setColor(0, qRgb(255, 255, 255));
  t.setColor(1, qRgb(0, 0, 0));
  t.fill(0);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // With consumo 1, odd x and odd y give 16 of the 64 dots. Any other value gives x and y
      // multiples of 4, which is 4 of the 64 dots. PennelloConsumo calls this only with 0 or 1.
      const bool nero = consumo == 1 ? (x % 2 == 1 && y % 2 == 1) : (x % 4 == 0 && y % 4 == 0);
      if (nero) t.setPixel(x, y, 1);
    }
  }
  return t;
}

// The font of the captions on the slips.
QFont FontScritta(int punti) {
  QFont f(QStringLiteral("Times New Roman"));
  f.setStyleHint(QFont::Serif);
  f.setPointSize(punti);
  f.setBold(true);
  return f;
}

// A font of the configuration as Qt draws it.
QFont FontDaRecord(const TFontRecord& r) {
  QFont f(QString::fromStdString(r.Nome.Testo()));
  // The point size is clamped to 1..200, so a zero or out-of-range record still yields a usable
  // font.
  f.setPointSize(std::clamp(r.Punti, 1, 200));
  f.setBold((r.Stile & TFontRecord::kGrassetto) != 0);
  f.setItalic((r.Stile & TFontRecord::kCorsivo) != 0);
  f.setUnderline((r.Stile & TFontRecord::kSottolineato) != 0);
  f.setStrikeOut((r.Stile & TFontRecord::kBarrato) != 0);
  return f;
}

// Makes the current font smaller, when needed, until testo is no wider than
// larghezza millimetres: what passes the edge of a slip is lost.
void Restringi(TmmPrinter& prn, const QString& testo, double larghezza) {
  QFont f = prn.Font();
  // Each step lowers the size by one point and sets the font again, so the next TextWidth measures
  // the new size. The loop stops at 4 points even if the text is still too wide.
  while (f.pointSize() > 4 && prn.TextWidth(testo) > larghezza) {
    f.setPointSize(f.pointSize() - 1);
    prn.ImpostaFont(f);
  }
}

// The outcome of bit b (1..16) on the grid of score boxes: row 0 home wins,
// 1 draws ("A" among them, last), 2 away wins.
void CasellaRisultato(int indice, int& riga, int& colonna) {
  // The single-bit mask for indice goes to PosizioneRisultato, which fills riga and colonna.
  PosizioneRisultato(static_cast<unsigned>(MascheraDiIndice(indice)), riga, colonna);
}

// A column with every sign on matches 1-12 and every outcome on matches
// 13-15: the calibration test.
T_Colonna ColonnaCompleta() {
  T_Colonna c{};
  for (int pos : kPosizioniPartite) {
    // Positions up to 20 hold sign masks, so they get all three signs. The later positions hold
    // score masks and get 0xFFFF, with every outcome bit set.
    c.ImpostaMaschera(pos, pos <= 20 ? (kSegno1 | kSegnoX | kSegno2) : 0xFFFFu);
  }
  return c;
}

}  // namespace

QBrush PennelloConsumo(int consumo) {
  // Any value besides 0 and 1, ink use 2 included, gives a solid black brush.
  if (consumo != 0 && consumo != 1) return QBrush(Qt::black, Qt::SolidPattern);
  QBrush b(Qt::black);
  // The 8 x 8 pattern tiles every shape filled with this brush, so dots and boxes get its density.
  b.setTextureImage(Trama(consumo));
  return b;
}

QString TestoEuro(double costo) {
  // A locale built on each call keeps the format independent of the application's default locale.
  return QLocale(QLocale::Italian, QLocale::Italy).toString(costo, 'f', 2);
}

TStampaSchedine::TStampaSchedine(const TConfigurazione& configurazione, const TCartelle* cartelle)
    : configurazione_(configurazione), cartelle_(cartelle) {
  // Tipo is clamped so that a bad stored calibration cannot select a slip type outside the table
  // that Misure reads.
  CurrTipo = std::clamp<int>(configurazione.TaraturaSchedine.Tipo, 0, kNumeroTipiSchedina - 1);
  CurrDir = configurazione.TaraturaSchedine.Orizzontale ? kSchedinaOrizzontale : kSchedinaVerticale;
  // Both logos start switched off, and ImpostaCedolaGenerale replaces LogoCedola.
  LogoSchedine.NessunLogo = true;
  LogoCedola.NessunLogo = true;
}

void TStampaSchedine::ImpostaColonne(T_ListaColonne primo) {
  colonne_.clear();
  // The walk follows Next until it reaches null; a null primo leaves the list empty.
  for (T_ListaColonne p = primo; p != nullptr; p = p->Next) colonne_.push_back(p->Col);
}

void TStampaSchedine::ImpostaColonne(std::span<const T_Colonna> colonne) {
  colonne_.assign(colonne.begin(), colonne.end());
}

int TStampaSchedine::MaxSchedine() const {
  const int n = ColonneSchedina();
  // This is ceiling division: 5 columns on a two-column type give (5 + 2 - 1) / 2 = 3 slips, and
  // no columns give 0.
  return (static_cast<int>(colonne_.size()) + n - 1) / n;
}

const TSchedinaCalvendo& TStampaSchedine::Misure() const {
  // The result depends on CurrTipo and CurrDir at the time of the call, so changing either one
  // switches every later measurement.
  return configurazione_.TaraturaSchedine.Schedina(CurrTipo, CurrDir);
}

double TStampaSchedine::CostoSchedina(int numero) const {
  const int n = ColonneSchedina();
  double costo = 0;
  for (int p = 0; p < n; ++p) {
    // Slip numero, counted from 1, holds indices (numero-1)*n to numero*n-1. For example, n = 2
    // and numero = 3 give indices 4 and 5. The last slip may be short, hence the break.
    const std::size_t i = static_cast<std::size_t>((numero - 1) * n + p);
    if (i >= colonne_.size()) break;
    costo += static_cast<double>(ContaColonne(colonne_[i], 7)) * configurazione_.CostoColonna;
  }
  return costo;
}

void TStampaSchedine::ImpostaCedolaGenerale(T_Sistema& sistema) {
  Cols = sistema.Pronostico;
  // Autoriduzione fills two guarantee lines. A full system leaves the second line empty, and
  // StampaCedola skips empty lines.
  if (sistema.Elaborazione.UsaAutoriduzione) {
    Ced_Garanzia1 = QStringLiteral("Ridotto a garanzia \"Sette\"");
    Ced_Garanzia2 = QStringLiteral("con ") +
                    QString::number(sistema.Elaborazione.PartiteDaIndovinare) +
                    QStringLiteral(" partite indovinate");
  } else {
    Ced_Garanzia1 = QStringLiteral("Sistema integrale");
    Ced_Garanzia2.clear();
  }
  Ced_Concorso = QStringLiteral("Conc.Nº ") + QString::number(sistema.NumeroConcorso);
  CostoCedola = sistema.ListaColonne.CalcolaCosto();
  // With at least 1 participant, StampaCedola's division by Partecipanti cannot divide by zero.
  Partecipanti = std::max(1, sistema.Soci.Numero());
  LogoCedola = sistema.LogoProspetto;
}

// ---- marks on the slip ----

// Upright, a mark lies as the calibration measures it; sideways its
// top-left corner (x, y) goes to (y, width of the slip - x) and a box turns
// its width into its height.

void TStampaSchedine::Pallino(TmmPrinter& prn, double x, double y, double diametro) const {
  if (Orizzontale()) {
    // Sideways, the axes swap: with a slip 82 wide, the upright point (10, 30) goes to (30, 72).
    prn.Cerchio(y, kLarghezzaSchedina - x, diametro);
  } else {
    prn.Cerchio(x, y, diametro);
  }
}

void TStampaSchedine::Casella(TmmPrinter& prn, double x, double y, double w, double h) const {
  if (Orizzontale()) {
    // Width and height trade places because the box turns with the slip.
    prn.Riquadro(y, kLarghezzaSchedina - x, h, w);
  } else {
    prn.Riquadro(x, y, w, h);
  }
}

void TStampaSchedine::TestoSchedina(TmmPrinter& prn, const QString& testo, double x,
                                    double y) const {
  if (Orizzontale()) {
    prn.ScrittaRuotata(testo, 90, kLarghezzaSchedina - x, y);
  } else {
    prn.TextOut(testo, x, y);
  }
}

void TStampaSchedine::DisegnaColonna(TmmPrinter& prn, const T_Colonna& c, int posizione,
                                     bool solido) const {
  const TSchedinaCalvendo& s = Misure();
  const bool dueColonne = ColonneSchedina() == 2;
  const double d = s.DiametroPallini;
  // sx and sy are the steps between neighbouring dots, gap plus diameter; rx and ry are the same
  // steps for score boxes.
  const double sx = s.DistanzaSegniOriz + d;
  const double sy = s.DistanzaSegniVert + d;
  const double rx = s.DistanzaRisOriz + s.LargQuadr;
  const double ry = s.DistanzaRisVert + s.AltQuadr;
  // Column 1 starts at XPrimaCol, and column 2 starts DistanzaCol2 further right.
  const double x0 = s.XPrimaCol + (posizione - 1) * s.DistanzaCol2;

  // The coupon, or ink use 2, prints solid; otherwise the calibration's ink pattern is used.
  prn.ImpostaPennello(solido ? QBrush(Qt::black, Qt::SolidPattern)
                             : PennelloConsumo(configurazione_.TaraturaSchedine.Consumo()));
  // Matches 1-6 and 7-12: a dot for each sign "1", "X", "2" played.
  for (int r = 0; r < 6; ++r) {
    // Matches 1-6 are read from mask positions 1-6 and matches 7-12 from positions 11-16; the
    // second group is drawn DistanzaGruppo2 lower.
    const unsigned primo = c.Maschera(1 + r);
    const unsigned secondo = c.Maschera(11 + r);
    for (int k = 0; k < 3; ++k) {
      // Bit k puts a dot in dot column k. For example, mask 5 (bits 0 and 2) gives dots at x0 and
      // x0 + 2*sx.
      if ((primo & (1u << k)) != 0) Pallino(prn, x0 + k * sx, s.YPrimaCol + r * sy, d);
      if ((secondo & (1u << k)) != 0) {
        Pallino(prn, x0 + k * sx, s.YPrimaCol + s.DistanzaGruppo2 + r * sy, d);
      }
    }
  }
  // Matches 13-15: a box for each exact score played, on the grid of six
  // columns and three rows that ends under the sign grid (one-column
  // slips), or begins at its left edge (column 1 of two-column slips).
  const double xr = !dueColonne      ? s.XPrimaCol + 3 * sx - 6 * rx
                    : posizione == 1 ? s.XPrimaCol
                                     : s.XPrimaCol + s.DistanzaCol2 + 3 * sx - 6 * rx;
  // Matches 13-15 sit at mask positions 21-23, each with its own vertical offset below the first
  // row.
  const double distanze[3] = {s.DistanzaPartita1, s.DistanzaPartita2, s.DistanzaPartita3};
  for (int m = 0; m < 3; ++m) {
    const unsigned risultati = c.Maschera(21 + m);
    for (int indice = 1; indice <= kNumeroRisultati; ++indice) {
      // Every one of the kNumeroRisultati outcomes is tested as a bit, and only the set ones get a
      // box.
      if ((risultati & static_cast<unsigned>(MascheraDiIndice(indice))) == 0) continue;
      int riga = 0;
      int colonna = 0;
      CasellaRisultato(indice, riga, colonna);
      Casella(prn, xr + colonna * rx, s.YPrimaCol + distanze[m] + riga * ry, s.LargQuadr,
              s.AltQuadr);
    }
  }
  // The brush goes back to white so that shapes drawn later are not filled with ink.
  prn.ImpostaPennello(QBrush(Qt::white));
}

void TStampaSchedine::DisegnaVolte(TmmPrinter& prn, int posizione, bool tutte) const {
  const auto scelta = std::find(kVolte.begin(), kVolte.end(), Volte);
  // casella is the index in kVolte minus one: Volte 1 gives -1 (no box), 2 gives 0, 5 gives 1, 10
  // gives 2 and 20 gives 3. A value not in kVolte also gives -1.
  const int casella = scelta == kVolte.end() ? -1 : static_cast<int>(scelta - kVolte.begin()) - 1;
  // With tutte, as in calibration, all four boxes are drawn whatever Volte holds.
  if (!tutte && casella < 0) return;
  const TSchedinaCalvendo& s = Misure();
  const double d = s.DiametroPallini;
  const double sx = s.DistanzaSegniOriz + d;
  const double xv = ColonneSchedina() == 1 ? s.XPrimaCol - sx
                    : posizione == 1       ? s.XPrimaCol
                                           : s.XPrimaCol + s.DistanzaCol2 - sx;
  prn.ImpostaPennello(PennelloConsumo(configurazione_.TaraturaSchedine.Consumo()));
  for (int i = 0; i < 4; ++i) {
    if (tutte || i == casella) Pallino(prn, xv + i * sx, s.YPrimaCol + s.DistanzaVolte, d);
  }
  prn.ImpostaPennello(QBrush(Qt::white));
}

void TStampaSchedine::ScrittaGrandeEuro(TmmPrinter& prn, const QString& testo) const {
  prn.ImpostaFont(FontScritta(10));
  // The font is resized before measuring, so w is the width at the final size.
  prn.SetBestSize(testo, 20, 70);
  const double w = prn.TextWidth(testo);
  if (Orizzontale()) {
    // The text is centred in the slip width less 3 mm, 1 mm from the top. For example, w = 40
    // gives an upright x of (82 - 3 - 40) / 2 - 1 = 18.5. Sideways, that x is mirrored against the
    // width.
    prn.ScrittaRuotata(testo, 90, kLarghezzaSchedina - (kLarghezzaSchedina - 3 - w) / 2 + 1, 1);
  } else {
    prn.TextOut(testo, (kLarghezzaSchedina - 3 - w) / 2 - 1, 1);
  }
}

void TStampaSchedine::DisegnaScritta(TmmPrinter& prn, int numero, double costo) const {
  // With the caption switched off, the large cost is not printed either.
  if (!configurazione_.TaraturaSchedine.StampaScritta()) return;
  const TSchedinaCalvendo& s = Misure();
  QString testo;
  // Calibration prints a fixed sample caption whatever the columns cost.
  if (StampaDiTaratura) {
    testo = QStringLiteral("Nome sistema Schedina Nº 1 € 2,00");
  } else if (SchedineSingole) {
    if (ScrittaGrande) ScrittaGrandeEuro(prn, QStringLiteral("€ ") + TestoEuro(costo));
    if (LogoSchedine.NessunLogo) {
      testo = QStringLiteral("Costo della schedina € ") + TestoEuro(costo);
    } else {
      // The logo is copied because Inizializza changes it and this method is const.
      TLogoProspetto logo = LogoSchedine;
      Inizializza(logo);
      testo = QStringLiteral("€ ") + TestoEuro(costo) + QStringLiteral(" - ") + Titolo(logo) +
              QStringLiteral(" : ") + NomeLogoDaStampare(logo);
    }
  } else {
    testo = NomeDelSistema + QStringLiteral(" Schedina Nº ") + QString::number(numero) +
            QStringLiteral("  € ") + TestoEuro(costo);
  }
  prn.ImpostaFont(FontScritta(10));
  // The caption may use the space from ScrittaX up to 1 mm before the right edge.
  Restringi(prn, testo, kLarghezzaSchedina - s.ScrittaX - 1);
  TestoSchedina(prn, testo, s.ScrittaX, s.ScrittaY);
}

// ---- the coupon ----

void TStampaSchedine::DisegnaLogoCedola(TmmPrinter& prn) const {
  TLogoProspetto logo = LogoCedola;
  if (logo.NessunLogo) return;
  Inizializza(logo);
  const TSchedinaCalvendo& s = Misure();
  const bool dueColonne = ColonneSchedina() == 2;
  const bool soloTesto = SoloTesto(logo);
  // The logo block starts 123 mm below the first row, 5 mm lower on two-column types, where it is
  // given 12 mm instead of 15.
  const double y = s.YPrimaCol + 123 + (dueColonne ? 5 : 0);
  const double h = dueColonne ? 12 : 15;

  QFont f = FontScritta(10);
  prn.ImpostaFont(f);
  TestoSchedina(prn, Titolo(logo), 4, y);
  const QString nome = NomeLogoDaStampare(logo);
  prn.SetBestSize(nome, h, soloTesto ? 51 : 31);
  TestoSchedina(prn, nome, 4, y + 5);
  // A text-only logo, or no folders to find the picture in, stops here after the name.
  if (soloTesto || cartelle_ == nullptr) return;
  // The picture, 20 x 20 mm, right of the name; sideways it turns with the
  // slip.
  constexpr double kLato = 20;
  constexpr double kSinistra = 4 + 41;
  if (Orizzontale()) {
    Disegna(logo, *cartelle_, true, prn, true, false, kLato, kLato,
            kLarghezzaSchedina - kSinistra - kLato, y);
  } else {
    Disegna(logo, *cartelle_, true, prn, false, true, kLato, kLato, y, kSinistra);
  }
}

bool TStampaSchedine::StampaCedola(TmmPrinter& prn) {
  // Nothing is drawn on a printer that is not valid.
  if (!prn.Valido()) return false;
  const TSchedinaCalvendo& s = Misure();
  // The forecast as column 1, always in full ink.
  DisegnaColonna(prn, Cols, 1, true);

  QString costo;
  if (Partecipanti >= 2) {
    // For example, 60 € among 3 participants gives "20,00 1/3 Totale € 60,00".
    costo = TestoEuro(CostoCedola / Partecipanti) + QStringLiteral(" 1/") +
            QString::number(Partecipanti) + QStringLiteral(" Totale € ") + TestoEuro(CostoCedola);
  } else {
    costo = TestoEuro(CostoCedola);
  }

  // The text block above the sign grid: who and which contest, then the
  // guarantee and the cost.
  prn.ImpostaFont(FontScritta(12));
  // The line height is measured on "gH", so it covers both ascender and descender.
  const double h = prn.TextHeight(QStringLiteral("gH"));
  constexpr double kSinistraTesti = 26;
  // Trimming keeps an empty name from leaving stray spaces in front of the contest.
  const QString righe[4] = {(NomeDelSistema + QStringLiteral("  ") + Ced_Concorso).trimmed(),
                            Ced_Garanzia1, Ced_Garanzia2, QStringLiteral("Costo € ") + costo};
  for (int r = 0; r < 4; ++r) {
    // An empty line still keeps its place, because the y position comes from r.
    if (righe[r].isEmpty()) continue;
    // The font is set again for each line, since Restringi may have shrunk it for the previous
    // one.
    prn.ImpostaFont(FontScritta(12));
    Restringi(prn, righe[r], kLarghezzaSchedina - kSinistraTesti - 1);
    TestoSchedina(prn, righe[r], kSinistraTesti, s.YPrimaCol - 25 + r * h);
  }

  if (configurazione_.CostoGrandeCedolina) {
    const QString grande =
        QStringLiteral("€ ") + (Partecipanti >= 2
                                    ? TestoEuro(CostoCedola / Partecipanti) +
                                          QStringLiteral(" 1/") + QString::number(Partecipanti)
                                    : TestoEuro(CostoCedola));
    prn.ImpostaFont(FontScritta(10));
    prn.SetBestSize(grande, 20, 70);
    const double w = prn.TextWidth(grande);
    if (Orizzontale()) {
      // The large cost is centred across the full slip width, 1 mm from the top.
      prn.ScrittaRuotata(grande, 90, kLarghezzaSchedina - (kLarghezzaSchedina - w) / 2, 1);
    } else {
      prn.TextOut(grande, (kLarghezzaSchedina - w) / 2, 1);
    }
  }

  DisegnaLogoCedola(prn);
  // When the coupon is for the summary sheet there is no page break, and a failed NewPage ends
  // with false.
  if (!CedolaPerProspetto && !prn.NewPage()) return false;
  return prn.Valido();
}

// ---- slips ----

bool TStampaSchedine::Selezionata(int numero) const {
  // Stampa fills ParserStampa (Parse or SetTutte) before any slip is checked here.
  return ParserStampa.Contiene(numero);
}

bool TStampaSchedine::StampaSchedine(TmmPrinter& prn) {
  const int n = ColonneSchedina();
  // DisegnaVolte uses PennelloConsumo, which also gives a solid brush for ink use 2, so the marks
  // and the multiplier agree.
  const bool solido = configurazione_.TaraturaSchedine.Consumo() == 2;
  const std::size_t totale = colonne_.size();
  int numero = 0;
  for (std::size_t inizio = 0; inizio < totale; inizio += static_cast<std::size_t>(n)) {
    // Unselected slips are counted too, so the numbers match MaxSchedine and the user's selection.
    ++numero;
    if (!Selezionata(numero)) continue;
    double costo = 0;
    for (int p = 0; p < n && inizio + static_cast<std::size_t>(p) < totale; ++p) {
      const T_Colonna& c = colonne_[inizio + static_cast<std::size_t>(p)];
      // An empty column keeps its place on the slip but prints nothing.
      if (!StampaDiTaratura && ColonnaVuota(c)) continue;
      DisegnaColonna(prn, c, p + 1, solido);
      DisegnaVolte(prn, p + 1, StampaDiTaratura);
      // The caption's cost adds up only the columns that were printed.
      costo += static_cast<double>(ContaColonne(c, 7)) * configurazione_.CostoColonna;
    }
    DisegnaScritta(prn, numero, costo);
    if (!prn.Valido()) return false;

    const bool restano = inizio + static_cast<std::size_t>(n) < totale;
    // There is no page break after the last slip or the last selected one, so no blank page
    // trails.
    if (!restano || ParserStampa.Ultima(numero)) continue;
    if (PausaTraSchedine && Pausa) {
      // The document is ended before the question, so the slips printed so far go out first.
      if (!prn.EndDoc()) return false;
      if (!Pausa()) {
        interrotto_ = true;  // what was printed stays printed
        return true;
      }
      // The remaining slips go into a new document.
      if (!prn.BeginDoc()) return false;
    } else if (!prn.NewPage()) {
      return false;
    }
  }
  return true;
}

TEsitoStampa TStampaSchedine::Stampa(TmmPrinter& prn) {
  messaggio_.clear();
  // The copy lets calibration replace colonne_ and lets every exit put the caller's columns back.
  const std::vector<T_Colonna> daStampare = colonne_;
  try {
    if (StampaDiTaratura) {
      // One slip with the full column in each of its places.
      colonne_.assign(static_cast<std::size_t>(ColonneSchedina()), ColonnaCompleta());
    }
    if (Tutte || StampaDiTaratura) {
      // Calibration selects every slip, which here is the single test slip.
      ParserStampa.SetTutte(MaxSchedine());
    } else if (!ParserStampa.Parse(Selezione, MaxSchedine())) {
      // A bad selection prints nothing and restores the columns.
      colonne_ = daStampare;
      messaggio_ = QString::fromUtf8(kMsgSelezioneNonValida);
      return TEsitoStampa::SelezioneNonValida;
    }

    bool ok = prn.Valido();
    interrotto_ = false;
    // The listing starts 5 mm down and names the system; coupon-only and calibration runs never
    // use it.
    if (ok && Tabulato && !CedolaPerProspetto && !StampaDiTaratura) {
      ok = StampaSuTabulato(prn, true, 5);
      if (!ok) messaggio_ = QString::fromUtf8(kMsgErroreTabulato);
    } else if (ok) {
      prn.NumerazionePagine = false;
      if (StampaCedolina) ok = StampaCedola(prn);
      if (ok && !CedolaPerProspetto) ok = StampaSchedine(prn);
      if (!ok) messaggio_ = QString::fromUtf8(kMsgErroreSchedine);
    }
    colonne_ = daStampare;
    if (!ok) {
      // A generic message covers a step that failed without setting its own.
      if (messaggio_.isEmpty()) messaggio_ = QString::fromUtf8(kMsgErroreStampa);
      return TEsitoStampa::Errore;
    }
    // interrotto_ is set by StampaSchedine when the user stops at a pause.
    return interrotto_ ? TEsitoStampa::Interrotto : TEsitoStampa::Stampato;
  } catch (const std::exception&) {
    colonne_ = daStampare;
    messaggio_ = QString::fromUtf8(kMsgErroreSchedine);
    return TEsitoStampa::Errore;
  }
}

// ---- the listing ----

bool TStampaSchedine::StampaSuTabulato(TmmPrinter& prn, bool stampaNomeSistema, double startY) {
  if (!prn.Valido()) return false;
  try {
    const QString titolo =
        stampaNomeSistema ? QStringLiteral("Stampa delle Colonne del Sistema ") + NomeDelSistema
                          : QStringLiteral("Tabulato delle colonne del sistema");
    const TImpTabulato& imp = configurazione_.ImpTabulato;
    // Tutte is applied here as well, since this method can also be called without Stampa.
    if (Tutte) ParserStampa.SetTutte(MaxSchedine());
    const QFont font = FontDaRecord(imp.Font);
    prn.ImpostaFont(font);
    prn.ImpostaPenna(1);
    const double h = prn.TextHeight(QStringLiteral("1234"));
    // The line step is the text height plus one eighth of it.
    const double passo = h + h / 8;
    const double b = passo * 15 * 1.02;
    const double hTestata = std::round(prn.TextHeight(QStringLiteral("Sch. Nº")) * 1.3);
    // The margin centres the 15 lines in the body. For example, h = 8 gives passo = 9, b = 137.7,
    // lines spanning 134 and a margin of 1.85.
    const double margineRighe = (b - (15 * passo - h / 8)) / 2;
    const double larghezzaPagina = prn.PageWidth() - 3;
    const double fondoPagina = prn.PageHeight() - 10;
    const double larghezzaSegni = prn.TextWidth(QStringLiteral("1X2"));
    const double spazioColonne = prn.TextWidth(QStringLiteral("XXX"));
    const double larghezzaMinima = prn.TextWidth(QStringLiteral("Sc.N.123"));
    constexpr double kSinistra = 6;

    double y = startY;
    // The title and one full box must fit above the bottom margin; otherwise printing starts on a
    // new page at 5.
    if (y + b + hTestata > fondoPagina) {
      if (!prn.NewPage()) return false;
      y = 5;
    }
    prn.CentraStringa(titolo, y);
    y += prn.TextHeight(QStringLiteral("hgHH")) + 3;
    double x = kSinistra;

    const int n = ColonneSchedina();
    const int massimo = MaxSchedine();
    // The texts of one column: 12 sign lines and 3 score lines.
    const auto righe = [](const T_Colonna& c) {
      std::array<QString, kNumeroPartite> r;
      for (int i = 0; i < kNumeroPartite; ++i) {
        const int pos = kPosizioniPartite[static_cast<std::size_t>(i)];
        r[static_cast<std::size_t>(i)] =
            QString::fromStdString(pos <= 20 ? SegnoToStr(c.Maschera(pos))
                                             : RisultatiToStr(c.Maschera(pos), kNumeroRisultati));
      }
      return r;
    };

    for (int numero = 1; numero <= massimo; ++numero) {
      if (!Selezionata(numero)) continue;
      // The box: one text column per column of the slip.
      std::vector<std::array<QString, kNumeroPartite>> testi;
      std::vector<double> posizioni;
      // Text columns start 2 units inside the box, separated by the width of "XXX".
      double estensione = 2;
      for (int p = 0; p < n; ++p) {
        const std::size_t i = static_cast<std::size_t>((numero - 1) * n + p);
        if (i >= colonne_.size()) break;
        testi.push_back(righe(colonne_[i]));
        double larga = larghezzaSegni;
        for (int k = 12; k < kNumeroPartite; ++k) {
          larga = std::max(larga, prn.TextWidth(testi.back()[static_cast<std::size_t>(k)]));
        }
        if (p > 0) estensione += spazioColonne;
        posizioni.push_back(estensione);
        estensione += larga;
      }
      // The box is never narrower than "Sc.N.123", so its heading fits.
      const double w = std::max(estensione + 2, larghezzaMinima);

      // A box that passes the right edge begins the next row (unless it is
      // the first of its row: it could fit nowhere else).
      if (x + w > larghezzaPagina && x > kSinistra) {
        x = kSinistra;
        y += b + hTestata + imp.SpazioVert;
        if (y + b + hTestata > fondoPagina) {
          if (!prn.NewPage()) return false;
          y = 5;
          prn.ImpostaFont(font);
        }
      }

      prn.Rectangle(x, y, x + w, y + hTestata + b);
      prn.MoveTo(x, y + hTestata);
      prn.LineTo(x + w, y + hTestata);
      const double sotto6 = y + hTestata + margineRighe + 6 * passo - (passo - h) / 2;
      prn.MoveTo(x, sotto6);
      prn.LineTo(x + w, sotto6);
      const QString testata = QStringLiteral("Sc.Nº ") + QString::number(numero);
      prn.TextOut(testata, x + (w - prn.TextWidth(testata)) / 2,
                  y + (hTestata - prn.TextHeight(testata)) / 2);
      for (std::size_t p = 0; p < testi.size(); ++p) {
        for (int k = 0; k < kNumeroPartite; ++k) {
          prn.TextOut(testi[p][static_cast<std::size_t>(k)], x + posizioni[p],
                      y + hTestata + k * passo + margineRighe);
        }
      }
      if (!prn.Valido()) return false;

      x += w + imp.SpazioOriz;
      // If another box of this width cannot fit, the row wraps at once.
      if (x + w > larghezzaPagina) {
        x = kSinistra;
        y += b + hTestata + imp.SpazioVert;
        // No page break follows the last selected slip, which avoids an empty page.
        if (y + b + hTestata > fondoPagina && !ParserStampa.Ultima(numero)) {
          if (!prn.NewPage()) return false;
          y = 5;
          prn.ImpostaFont(font);
        }
      }
    }
    return prn.Valido();
  } catch (const std::exception&) {
    // An exception while building the listing is reported as a plain failure.
    return false;
  }
}

}  // namespace calvendo::stampa
