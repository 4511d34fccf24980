/*
 * Edits one score set's values, drawing them rather than using child widgets. For the points or
 * consecutiveness part it draws a row of value boxes, with optional recovery, level and
 * level-button rows beneath. For the range part it shows two spin boxes instead. An optional row
 * holds the link letter and the TRA group. All state lives in Stato_: working copies of both
 * T_Dati, the range, and the per-part link letters and TRA codes. SetDati or CaricaSet load these
 * copies, clicks, keys and child controls edit them, and GetDati or SalvaSet write them back.
 * Calcola recomputes the layout from the font for every paint, hit test, placement and size hint,
 * so drawing and hit testing always agree. Data edits go through Cambiato, and ChangeEnabled mutes
 * the child controls' signals while the code fills them itself.
 */
#include "ui/GraphPt.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <array>

namespace calvendo::ui {

namespace {

// Levels of a value in recovery stay within 1..99; AlzaLivello and AbbassaLivello stop at these
// bounds, and the painter greys the matching arrow there.
constexpr int kLivelloMinimo = 1;
constexpr int kLivelloMassimo = 99;
// Upper bound of the TRA spin box; SetDati clamps incoming TRA codes into 0..30.
constexpr int kTraMassimo = 30;
// The timer is started with this delay on a press; its first timeout switches the interval to
// kRipetizione, so later repeats come every 45 ms.
constexpr int kPrimaRipetizione = 500;  // ms before a held button repeats
constexpr int kRipetizione = 45;        // ms between repeats

// What lies under a point of the picker.
enum class Zona { Nessuna, Valore, LivelloSu, LivelloGiu, FrecciaIndietro, FrecciaAvanti };

// Result of a hit test. For the two arrows valore stays 0, and for any miss zona stays Nessuna.
struct Bersaglio {
  Zona zona = Zona::Nessuna;
  int valore = 0;
};

// Pixel measures of one layout, all derived from the font.
struct Geometria {
  int margine = 0;
  int pad = 0;
  int spazio = 0;  // gap between rows
  int yTitolo = 0;
  int aTitolo = 0;
  int xDidascalie = 0;  // row captions ("Acc", "Rec", "Liv")
  int lDidascalie = 0;
  // True when not every offered value fits, so a scroll arrow is drawn on each side of the boxes.
  bool frecce = false;
  int lFreccia = 0;
  int xBox = 0;  // left edge of the first box shown
  int lBox = 0;  // box width
  int yBoxPt = 0;
  int aBox = 0;
  int yRec = 0;  // recovery row
  int aRec = 0;
  int yLiv = 0;  // level row
  int aLiv = 0;
  int yBtn = 0;  // level buttons
  int aBtn = 0;
  int aArea = 0;  // height of the whole value area
  int yLink = 0;
  int aLink = 0;
  // Number of boxes drawn, at least 1 and at most FPtTotali.
  int visibili = 0;
  // Preferred or minimum size reported by sizeHint and minimumSizeHint, depending on the width
  // passed to Calcola.
  int larghezza = 0;
  int altezza = 0;
};

// Wording used in tooltips and the accessible description; any state other than accepted or
// recovery reads as rejected.
QString NomeStato(std::uint8_t stato, int livello) {
  switch (stato) {
    case kAccettato:
      return QStringLiteral("accettato");
    case kRecupero:
      return QStringLiteral("in recupero al livello %1").arg(livello);
    default:
      return QStringLiteral("rifiutato");
  }
}

// A small filled triangle pointing left, right, up or down inside r.
void Triangolo(QPainter& p, const QRect& r, Qt::ArrowType verso, const QColor& colore) {
  // The side is 3/5 of the shorter side of r, at least 4 px. For a 20x14 rect: 14*3/5 = 8, so m =
  // 4, giving a triangle 5 px long and 8 px across.
  const int lato = std::max(4, (std::min(r.width(), r.height()) * 3) / 5);
  const QPointF c = QRectF(r).center();
  const double m = lato / 2.0;
  QPainterPath path;
  switch (verso) {
    case Qt::LeftArrow:
      path.moveTo(c.x() - m / 2 - 0.5, c.y());
      path.lineTo(c.x() + m / 2 + 0.5, c.y() - m);
      path.lineTo(c.x() + m / 2 + 0.5, c.y() + m);
      break;
    case Qt::RightArrow:
      path.moveTo(c.x() + m / 2 + 0.5, c.y());
      path.lineTo(c.x() - m / 2 - 0.5, c.y() - m);
      path.lineTo(c.x() - m / 2 - 0.5, c.y() + m);
      break;
    case Qt::UpArrow:
      path.moveTo(c.x(), c.y() - m / 2 - 0.5);
      path.lineTo(c.x() - m, c.y() + m / 2 + 0.5);
      path.lineTo(c.x() + m, c.y() + m / 2 + 0.5);
      break;
    default:
      path.moveTo(c.x(), c.y() + m / 2 + 0.5);
      path.lineTo(c.x() - m, c.y() - m / 2 - 0.5);
      path.lineTo(c.x() + m, c.y() - m / 2 - 0.5);
      break;
  }
  path.closeSubpath();
  // save and restore keep the antialiasing, pen and brush from leaking into the caller's later
  // drawing.
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(colore);
  p.drawPath(path);
  p.restore();
}

}  // namespace

// Private state of the picker; q points back to the owning widget for fonts, size, update and
// signals.
struct TGraphpt::Stato_ {
  explicit Stato_(TGraphpt* proprietario) : q(proprietario) {}

  TGraphpt* q;

  // The button held down (auto-repeat) and the value it belongs to.
  Zona premuto = Zona::Nessuna;
  int valorePremuto = 0;

  QComboBox* Link = nullptr;
  QSpinBox* Tra = nullptr;
  QLabel* EtichettaLink = nullptr;
  QLabel* EtichettaTra = nullptr;
  QSpinBox* SpinMin = nullptr;
  QSpinBox* SpinMax = nullptr;
  QLabel* EtichettaMin = nullptr;
  QLabel* EtichettaMax = nullptr;
  // Speed buttons indexed by part number 0..2, the same numbers Attuale and the Punti, Consecutivi
  // and Campo constants use.
  std::array<QToolButton*, 3> Pulsanti{};
  // Per part: whether it holds anything beyond its empty or full-range default; drives the orange
  // highlight of its button.
  std::array<bool, 3> evidenziato{};
  QTimer* Ripetizione = nullptr;

  // FPtTotali values are offered, starting at value FPtIniziale. FPtVisibili is the preferred
  // number shown, which Calcola may reduce to fit the width.
  int FPtTotali = 14;
  int FPtVisibili = 14;
  int FPtIniziale = 0;
  // FStart and FCorrente are indices relative to FPtIniziale, not values; add FPtIniziale to get
  // the value.
  int FStart = 0;     // index of the first value shown
  int FCorrente = 0;  // index of the value under the focus mark
  // Which parts are offered; SetAttuale falls back to an offered part whenever the current one is
  // not.
  bool FTipoPunti = true;
  bool FTipoCampo = false;
  bool FTipoCons = false;
  bool FLinkTra = false;
  bool FModificato = false;
  bool FRecVisibili = true;
  // False while the picker sets its own child controls, whose change
  // signals must not count as the user's.
  bool ChangeEnabled = true;
  // When set, a click makes the clicked value the only accepted one instead of cycling its state.
  bool ToggleMode = false;
  QString FTitolo;
  T_Dati FPunteggio;
  T_Dati FConsecutivita;
  // The default range 1..13 matches the default FNumEvents of 13.
  T_Campo FCampo{1, 13};
  // Link letters and TRA codes are kept per part (Pt for points, Cs for consecutiveness); which
  // pair the controls edit depends on Attuale == 1.
  char FLinkPt = 'A';
  char FLinkCs = 'A';
  int FTraPt = 0;
  int FTraCs = 0;
  int FNumEvents = 13;
  // Part shown. Parte() maps 1 to FConsecutivita and every other value, the range included, to
  // FPunteggio.
  int Attuale = 0;

  // Callers that edit values first check that Attuale is not Campo; otherwise they would write
  // into the points part.
  T_Dati& Parte() { return Attuale == 1 ? FConsecutivita : FPunteggio; }
  const T_Dati& Parte() const { return Attuale == 1 ? FConsecutivita : FPunteggio; }

  // A value is editable only inside the offered window [FPtIniziale, FPtIniziale + FPtTotali) and
  // within 0..kMassimoValorePunteggio.
  bool ValoreValido(int v) const {
    return v >= FPtIniziale && v < FPtIniziale + FPtTotali && v >= 0 &&
           v <= kMassimoValorePunteggio;
  }

  // Speed buttons are shown and laid out only when this count is above 1.
  int NumeroParti() const { return int(FTipoPunti) + int(FTipoCons) + int(FTipoCampo); }
  bool Offerta(int parte) const {
    return parte == Punti ? FTipoPunti : parte == Consecutivi ? FTipoCons : FTipoCampo;
  }

  Geometria Calcola(int larghezzaDisponibile) const;
  Bersaglio Colpisci(const QPoint& p) const;
  void Disponi();
  void AggiornaControlli();
  void AggiornaEvidenza();
  void Cambiato();
  void Scorri(int passi);
  void RendiVisibile(int indice);
  void AzionePremuto();
  // Largest first index that still fills the row. Example: 14 values with 5 visible gives 9.
  int MaxStart(int visibili) const { return std::max(0, FPtTotali - visibili); }
};

// A width of -1 (sizeHint) means no limit, so FPtVisibili boxes are laid out. A width of 1
// (minimumSizeHint) always overflows and shrinks the row to one box. Any other width fits as many
// boxes as it can.
Geometria TGraphpt::Stato_::Calcola(int larghezzaDisponibile) const {
  Geometria g;
  const QFontMetrics fm(q->font());
  QFont grassetto = q->font();
  grassetto.setBold(true);
  const QFontMetrics fmb(grassetto);
  const int h = fm.height();
  // All spacings follow the font height. With h = 20: pad 4, margine 5, spazio 5; with h = 12 the
  // minimum of 3 applies to all three.
  g.pad = std::max(3, h / 5);
  g.margine = std::max(3, h / 4);
  g.spazio = std::max(3, h / 4);

  // Title row: the title and the speed buttons.
  int lPulsanti = 0;
  int aPulsanti = 0;
  // Each shown button takes a square of its larger hint side, plus a 2 px gap; Disponi places them
  // the same way.
  if (NumeroParti() > 1) {
    for (int i = 0; i < 3; ++i) {
      if (!Offerta(i)) continue;
      const QSize s = Pulsanti[std::size_t(i)]->sizeHint();
      lPulsanti += std::max(s.width(), s.height()) + 2;
      aPulsanti = std::max(aPulsanti, s.height());
    }
  }
  g.yTitolo = g.margine;
  // Without a title and speed buttons the boxes start at the top.
  const bool rigaTitolo = !FTitolo.isEmpty() || aPulsanti > 0;
  // The title row is as tall as the bold text plus pad, or as the tallest button, whichever is
  // taller.
  g.aTitolo = rigaTitolo ? std::max(fmb.height() + g.pad, aPulsanti) : 0;
  const int lTitolo = FTitolo.isEmpty() ? 0 : fmb.horizontalAdvance(FTitolo) + 2 * g.spazio;
  const int larghezzaTitolo = 2 * g.margine + lTitolo + lPulsanti;

  // Value boxes: wide enough for the largest value (and a two-digit level).
  const int ultimo = std::min(FPtIniziale + FPtTotali - 1, kMassimoValorePunteggio);
  const int testoMax = std::max(fm.horizontalAdvance(QString::number(std::max(ultimo, 0))),
                                fm.horizontalAdvance(QStringLiteral("99")));
  // Example: h = 16, pad 3, text 14 px gives max(14 + 6 + 2, 18) = 22 px per box.
  g.lBox = std::max(testoMax + 2 * g.pad + 2, h + 2);
  g.aBox = h + g.pad + 2;
  g.lFreccia = std::max(9, (h * 3) / 4);
  // With the recovery rows hidden, the captions, recovery, level and button heights stay 0, so the
  // value area is just the accepted row.
  if (FRecVisibili) {
    g.lDidascalie = std::max({fm.horizontalAdvance(QStringLiteral("Acc")),
                              fm.horizontalAdvance(QStringLiteral("Rec")),
                              fm.horizontalAdvance(QStringLiteral("Liv"))}) +
                    g.pad + 2;
    g.aRec = g.aBox;
    g.aLiv = h + 2;
    g.aBtn = std::max(10, (h * 4) / 5);
  }
  g.xDidascalie = g.margine;
  g.yBoxPt = g.yTitolo + g.aTitolo + (rigaTitolo ? g.spazio : 0);
  g.yRec = g.yBoxPt + g.aBox;
  g.yLiv = g.yRec + g.aRec;
  g.yBtn = g.yLiv + g.aLiv;
  // Height of the value area, from the top of the accepted row to the bottom of the level buttons.
  g.aArea = g.aBox + g.aRec + g.aLiv + g.aBtn;

  // The range editor takes the place of the boxes.
  const QSize sMin = SpinMin->sizeHint();
  const int larghezzaCampo = 2 * g.margine + EtichettaMin->sizeHint().width() + sMin.width() +
                             EtichettaMax->sizeHint().width() + SpinMax->sizeHint().width() +
                             4 * g.spazio;
  // On the range part the spin boxes use the same area, which grows when they are taller than the
  // rows.
  if (FTipoCampo) g.aArea = std::max(g.aArea, sMin.height() + 2);

  // Link row.
  int larghezzaLink = 0;
  if (FLinkTra) {
    g.aLink = std::max(Link->sizeHint().height(), Tra->sizeHint().height());
    // The link row sits below the value area, whatever part is shown.
    g.yLink = g.yBoxPt + g.aArea + g.spazio;
    larghezzaLink = 2 * g.margine + EtichettaLink->sizeHint().width() + Link->sizeHint().width() +
                    EtichettaTra->sizeHint().width() + Tra->sizeHint().width() + 4 * g.spazio;
  }

  // How many values are shown and whether the arrows are needed.
  g.visibili = std::max(1, std::min(FPtTotali, FPtVisibili));
  g.frecce = FPtTotali > g.visibili;
  const int lFisso = 2 * g.margine + g.lDidascalie;
  if (larghezzaDisponibile > 0) {
    const int serve = g.visibili * g.lBox + (g.frecce ? 2 * g.lFreccia : 0);
    if (lFisso + serve > larghezzaDisponibile) {
      g.frecce = FPtTotali > 1;
      const int spazioBox = larghezzaDisponibile - lFisso - (g.frecce ? 2 * g.lFreccia : 0);
      g.visibili = std::clamp(spazioBox / g.lBox, 1, std::max(1, FPtTotali));
      // If every value fits once arrows are counted out, the arrows are dropped again.
      if (g.visibili >= FPtTotali) g.frecce = false;
    }
  }
  g.xBox = g.margine + g.lDidascalie + (g.frecce ? g.lFreccia : 0);
  const int larghezzaBox = lFisso + g.visibili * g.lBox + (g.frecce ? 2 * g.lFreccia : 0);

  // The widest row decides the width; the range editor counts only when the range part is offered.
  g.larghezza =
      std::max({larghezzaTitolo, larghezzaBox, larghezzaLink, FTipoCampo ? larghezzaCampo : 0});
  g.altezza = g.yBoxPt + g.aArea + (FLinkTra ? g.spazio + g.aLink : 0) + g.margine;
  return g;
}

// Checks the vertical band first, then the two arrow strips, then the box column k. Points above
// the level text row select the value itself; points on the button row select the half-box button.
// The level text row returns Nessuna with valore filled.
Bersaglio TGraphpt::Stato_::Colpisci(const QPoint& p) const {
  Bersaglio b;
  // The range part draws no boxes, so nothing can be hit.
  if (Attuale == Campo) return b;
  const Geometria g = Calcola(q->width());
  if (p.y() < g.yBoxPt || p.y() >= g.yBoxPt + g.aArea) return b;
  if (g.frecce) {
    const int xSx = g.xBox - g.lFreccia;
    const int xDx = g.xBox + g.visibili * g.lBox;
    if (p.x() >= xSx && p.x() < g.xBox) {
      b.zona = Zona::FrecciaIndietro;
      return b;
    }
    if (p.x() >= xDx && p.x() < xDx + g.lFreccia) {
      b.zona = Zona::FrecciaAvanti;
      return b;
    }
  }
  if (p.x() < g.xBox) return b;
  // Example: xBox 48, lBox 22, x = 95 gives k = (95 - 48) / 22 = 2, the third box shown.
  const int k = (p.x() - g.xBox) / g.lBox;
  if (k >= g.visibili || FStart + k >= FPtTotali) return b;
  b.valore = FPtIniziale + FStart + k;
  // With recovery hidden, yLiv equals the bottom of the area, so every hit inside a box is Valore.
  if (p.y() < g.yLiv) {
    b.zona = Zona::Valore;
  } else if (FRecVisibili && p.y() >= g.yBtn) {
    const int xBox = g.xBox + k * g.lBox;
    b.zona = p.x() < xBox + g.lBox / 2 ? Zona::LivelloGiu : Zona::LivelloSu;
  }
  return b;
}

// Places the child controls for the current size.
void TGraphpt::Stato_::Disponi() {
  // Buttons are placed from the right edge leftwards, last part first, so on screen they read P,
  // Cs, Cm left to right.
  const Geometria g = Calcola(q->width());
  // Speed buttons right of the title, right-aligned.
  int x = q->width() - g.margine;
  const bool conPulsanti = NumeroParti() > 1;
  for (int i = 2; i >= 0; --i) {
    QToolButton* b = Pulsanti[std::size_t(i)];
    const bool mostra = conPulsanti && Offerta(i);
    b->setVisible(mostra);
    if (!mostra) continue;
    const QSize s = b->sizeHint();
    const int l = std::max(s.width(), s.height());
    x -= l;
    b->setGeometry(x, g.yTitolo + (g.aTitolo - s.height()) / 2, l, s.height());
    x -= 2;
  }

  // The range editor, centred vertically in the value area.
  const bool campo = Attuale == Campo;
  for (QWidget* w : {static_cast<QWidget*>(SpinMin), static_cast<QWidget*>(SpinMax),
                     static_cast<QWidget*>(EtichettaMin), static_cast<QWidget*>(EtichettaMax)})
    w->setVisible(campo);
  if (campo) {
    int xc = g.margine;
    const int yc = g.yBoxPt + g.aArea / 2;
    for (QWidget* w : {static_cast<QWidget*>(EtichettaMin), static_cast<QWidget*>(SpinMin),
                       static_cast<QWidget*>(EtichettaMax), static_cast<QWidget*>(SpinMax)}) {
      const QSize s = w->sizeHint();
      w->setGeometry(xc, yc - s.height() / 2, s.width(), s.height());
      xc += s.width() + g.spazio;
    }
  }

  // Link letter and TRA group of the part shown.
  const bool link = FLinkTra && !campo;
  for (QWidget* w : {static_cast<QWidget*>(Link), static_cast<QWidget*>(Tra),
                     static_cast<QWidget*>(EtichettaLink), static_cast<QWidget*>(EtichettaTra)})
    w->setVisible(link);
  if (link) {
    int xl = g.margine;
    const int yl = g.yLink + g.aLink / 2;
    for (QWidget* w : {static_cast<QWidget*>(EtichettaLink), static_cast<QWidget*>(Link),
                       static_cast<QWidget*>(EtichettaTra), static_cast<QWidget*>(Tra)}) {
      const QSize s = w->sizeHint();
      w->setGeometry(xl, yl - s.height() / 2, s.width(), s.height());
      xl += s.width() + g.spazio;
    }
  }
  // A new width can change how many boxes fit, so FStart is clamped again to keep the row filled.
  FStart = std::clamp(FStart, 0, MaxStart(g.visibili));
}

// Shows in the child controls what the working copies hold.
void TGraphpt::Stato_::AggiornaControlli() {
  // The setters below emit change signals; with ChangeEnabled false those handlers return before
  // Cambiato, so loading data does not mark the picker modified.
  ChangeEnabled = false;
  const char lettera = Attuale == 1 ? FLinkCs : FLinkPt;
  // Letter to combo index: 'A' is 0 and 'Z' is 25; anything outside is clamped.
  Link->setCurrentIndex(std::clamp(lettera - 'A', 0, 25));
  Tra->setValue(Attuale == 1 ? FTraCs : FTraPt);
  // QSpinBox clamps values to its range, so the maxima are set before the values.
  SpinMin->setMaximum(FNumEvents);
  SpinMax->setMaximum(FNumEvents);
  SpinMin->setValue(FCampo.Min);
  SpinMax->setValue(FCampo.Max);
  for (int i = 0; i < 3; ++i) Pulsanti[std::size_t(i)]->setChecked(i == Attuale);
  ChangeEnabled = true;
  // Highlight first, so button fonts are current before Disponi reads their size hints.
  AggiornaEvidenza();
  Disponi();
  q->update();
}

void TGraphpt::Stato_::AggiornaEvidenza() {
  // A point or consecutiveness part is in use when any value is not rejected; the range part when
  // it differs from the full range 1..FNumEvents.
  auto inUso = [](const T_Dati& d) {
    return std::any_of(d.Dati.begin(), d.Dati.end(),
                       [](const TStatoValore& s) { return s.Stato != kRifiutato; });
  };
  evidenziato[Punti] = inUso(FPunteggio);
  evidenziato[Consecutivi] = inUso(FConsecutivita);
  evidenziato[Campo] = !(FCampo.Min == 1 && FCampo.Max == FNumEvents);
  for (int i = 0; i < 3; ++i) {
    QToolButton* b = Pulsanti[std::size_t(i)];
    // Each button starts from the widget's palette and font, so clearing a highlight restores the
    // normal look.
    QPalette pal = q->palette();
    QFont f = q->font();
    if (evidenziato[std::size_t(i)]) {
      pal.setColor(QPalette::Button, QColor(255, 196, 64));
      pal.setColor(QPalette::ButtonText, Qt::black);
      f.setBold(true);
    }
    b->setPalette(pal);
    b->setFont(f);
  }
}

// Common end of every data edit: marks modified, refreshes highlights, repaints and emits
// modificato.
void TGraphpt::Stato_::Cambiato() {
  FModificato = true;
  AggiornaEvidenza();
  q->update();
  emit q->modificato();
}

// Scrolls by passi boxes within 0..MaxStart. FCorrente is pulled into the visible window; for
// example, FStart 0 to 1 with FCorrente 0 moves the focus mark to index 1.
void TGraphpt::Stato_::Scorri(int passi) {
  const Geometria g = Calcola(q->width());
  const int nuovo = std::clamp(FStart + passi, 0, MaxStart(g.visibili));
  if (nuovo == FStart) return;
  FStart = nuovo;
  FCorrente = std::clamp(FCorrente, FStart, FStart + g.visibili - 1);
  q->update();
}

// Scrolls as little as possible to show indice. Example: 6 visible, FStart 0, indice 8 gives
// FStart 3.
void TGraphpt::Stato_::RendiVisibile(int indice) {
  const Geometria g = Calcola(q->width());
  if (indice < FStart) FStart = indice;
  if (indice >= FStart + g.visibili) FStart = indice - g.visibili + 1;
  FStart = std::clamp(FStart, 0, MaxStart(g.visibili));
}

// Runs once on the press and again on each timer tick; a zone with no action stops the timer.
void TGraphpt::Stato_::AzionePremuto() {
  switch (premuto) {
    case Zona::FrecciaIndietro:
      Scorri(-1);
      break;
    case Zona::FrecciaAvanti:
      Scorri(1);
      break;
    case Zona::LivelloSu:
      q->AlzaLivello(valorePremuto);
      break;
    case Zona::LivelloGiu:
      q->AbbassaLivello(valorePremuto);
      break;
    default:
      Ripetizione->stop();
      break;
  }
}

// ---------------------------------------------------------------------------

TGraphpt::TGraphpt(QWidget* parent) : QWidget(parent), d_(new Stato_(this)) {
  // StrongFocus lets the arrow keys, Space and +/- reach keyPressEvent. The height is fixed
  // because Calcola decides it.
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setAccessibleName(QStringLiteral("Selettore dei punteggi"));

  d_->Link = new QComboBox(this);
  // 26 items, so item i is the letter 'A' + i; the Link handler and AggiornaControlli rely on
  // this.
  for (char c = 'A'; c <= 'Z'; ++c) d_->Link->addItem(QString(QChar(c)));
  d_->Link->setToolTip(QStringLiteral("Link che recupera gli errori di questa parte"));
  d_->Link->setAccessibleName(QStringLiteral("Link"));
  d_->EtichettaLink = new QLabel(QStringLiteral("Link"), this);
  d_->EtichettaLink->setBuddy(d_->Link);
  d_->Tra = new QSpinBox(this);
  d_->Tra->setRange(0, kTraMassimo);
  d_->Tra->setToolTip(QStringLiteral("Gruppo TRA a cui si somma il valore (0 = nessuno)"));
  d_->Tra->setAccessibleName(QStringLiteral("Gruppo TRA"));
  d_->EtichettaTra = new QLabel(QStringLiteral("Tra"), this);
  d_->EtichettaTra->setBuddy(d_->Tra);

  d_->SpinMin = new QSpinBox(this);
  d_->SpinMax = new QSpinBox(this);
  // Both ranges start at the default FNumEvents; AggiornaControlli later sets the maxima to the
  // current FNumEvents.
  for (QSpinBox* s : {d_->SpinMin, d_->SpinMax}) s->setRange(1, d_->FNumEvents);
  d_->SpinMin->setValue(1);
  d_->SpinMax->setValue(d_->FNumEvents);
  d_->SpinMin->setToolTip(QStringLiteral("Inizio del campo"));
  d_->SpinMin->setAccessibleName(QStringLiteral("Campo minimo"));
  d_->SpinMax->setToolTip(QStringLiteral("Fine del campo"));
  d_->SpinMax->setAccessibleName(QStringLiteral("Campo massimo"));
  d_->EtichettaMin = new QLabel(QStringLiteral("Campo: dal"), this);
  d_->EtichettaMin->setBuddy(d_->SpinMin);
  d_->EtichettaMax = new QLabel(QStringLiteral("al"), this);
  d_->EtichettaMax->setBuddy(d_->SpinMax);

  const std::array<QString, 3> testi{QStringLiteral("P"), QStringLiteral("Cs"),
                                     QStringLiteral("Cm")};
  const std::array<QString, 3> suggerimenti{
      QStringLiteral("Punti"), QStringLiteral("Consecutività"), QStringLiteral("Campo")};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QToolButton(this);
    b->setText(testi[std::size_t(i)]);
    b->setToolTip(suggerimenti[std::size_t(i)]);
    b->setAccessibleName(suggerimenti[std::size_t(i)]);
    b->setCheckable(true);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::TabFocus);
    d_->Pulsanti[std::size_t(i)] = b;
    // SetAttuale may choose another part if this one is not offered. The clicked button is then
    // forced checked, because clicking a checked checkable button would otherwise uncheck it.
    connect(b, &QToolButton::clicked, this, [this, i] {
      SetAttuale(i);
      d_->Pulsanti[std::size_t(i)]->setChecked(true);
    });
  }

  d_->Ripetizione = new QTimer(this);
  // A held button's first repeat comes after kPrimaRipetizione; from then on the interval is
  // kRipetizione.
  connect(d_->Ripetizione, &QTimer::timeout, this, [this] {
    d_->Ripetizione->setInterval(kRipetizione);
    d_->AzionePremuto();
  });

  // A negative index, as from an emptied combo, is ignored. The letter goes to the pair of the
  // part shown.
  connect(d_->Link, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!d_->ChangeEnabled || i < 0) return;
    (d_->Attuale == 1 ? d_->FLinkCs : d_->FLinkPt) = static_cast<char>('A' + i);
    d_->Cambiato();
  });
  connect(d_->Tra, &QSpinBox::valueChanged, this, [this](int v) {
    if (!d_->ChangeEnabled) return;
    (d_->Attuale == 1 ? d_->FTraCs : d_->FTraPt) = v;
    d_->Cambiato();
  });
  // Keeps Min <= Max by moving the maximum, with its own signal muted. Example: lowering Max to 3
  // while Min is 5 puts Max back to 5, then stores 5..5.
  auto campoCambiato = [this] {
    if (!d_->ChangeEnabled) return;
    if (d_->SpinMin->value() > d_->SpinMax->value()) {
      d_->ChangeEnabled = false;
      d_->SpinMax->setValue(d_->SpinMin->value());
      d_->ChangeEnabled = true;
    }
    d_->FCampo.Min = static_cast<std::int16_t>(d_->SpinMin->value());
    d_->FCampo.Max = static_cast<std::int16_t>(d_->SpinMax->value());
    d_->Cambiato();
  };
  connect(d_->SpinMin, &QSpinBox::valueChanged, this, campoCambiato);
  connect(d_->SpinMax, &QSpinBox::valueChanged, this, campoCambiato);

  // Brings the child controls and highlights in line with the defaults before first show.
  d_->AggiornaControlli();
}

TGraphpt::~TGraphpt() {
  delete d_;
}

// Loads working copies, bringing them into the ranges the editor uses. Letters outside A..Z become
// 'A', TRA codes are clamped to 0..30, and the modified flag is cleared.
void TGraphpt::SetDati(const T_Dati& pt, const T_Dati& cs, const T_Campo& cm) {
  d_->FPunteggio = pt;
  d_->FConsecutivita = cs;
  // A value in recovery is at level 1 at least.
  for (T_Dati* parte : {&d_->FPunteggio, &d_->FConsecutivita})
    for (TStatoValore& s : parte->Dati)
      if (s.Stato == kRecupero && s.Livello == 0) s.Livello = kLivelloMinimo;
  auto lettera = [](char c) { return c >= 'A' && c <= 'Z' ? c : 'A'; };
  d_->FLinkPt = lettera(pt.LinkCode);
  d_->FLinkCs = lettera(cs.LinkCode);
  d_->FTraPt = std::clamp<int>(pt.TraCode, 0, kTraMassimo);
  d_->FTraCs = std::clamp<int>(cs.TraCode, 0, kTraMassimo);
  d_->FCampo = cm;
  d_->FModificato = false;
  // Scroll to the first value in use.
  const T_Dati& parte = d_->Parte();
  int primo = 0;
  for (int i = 0; i < d_->FPtTotali; ++i) {
    const int v = d_->FPtIniziale + i;
    if (v >= 0 && parte.Stato(v) != kRifiutato) {
      primo = i;
      break;
    }
  }
  d_->FStart = primo;
  d_->FCorrente = primo;
  d_->AggiornaControlli();
}

// Writes back only the values, link letter and TRA code of each part, and the whole range; nothing
// else in pt or cs is assigned.
void TGraphpt::GetDati(T_Dati& pt, T_Dati& cs, T_Campo& cm) const {
  pt.Dati = d_->FPunteggio.Dati;
  pt.LinkCode = d_->FLinkPt;
  pt.TraCode = static_cast<std::int16_t>(d_->FTraPt);
  cs.Dati = d_->FConsecutivita.Dati;
  cs.LinkCode = d_->FLinkCs;
  cs.TraCode = static_cast<std::int16_t>(d_->FTraCs);
  cm = d_->FCampo;
}

// Loads the Pt, Cs and Campo members of a whole score set.
void TGraphpt::CaricaSet(const T_Punteggio_Common& set) {
  SetDati(set.Pt, set.Cs, set.Campo);
}

// Stores into the same three members of set.
void TGraphpt::SalvaSet(T_Punteggio_Common& set) const {
  GetDati(set.Pt, set.Cs, set.Campo);
}

void TGraphpt::SetTitolo(const QString& titolo) {
  d_->FTitolo = titolo;
  setAccessibleName(titolo.isEmpty() ? QStringLiteral("Selettore dei punteggi") : titolo);
  // A new title can change the preferred width, so the layout is told, the children are re-placed
  // and the widget repainted.
  updateGeometry();
  d_->Disponi();
  update();
}

QString TGraphpt::Titolo() const {
  return d_->FTitolo;
}

void TGraphpt::SetPtTotali(int n) {
  // At most kMassimoValorePunteggio + 1 values, the count of 0..kMassimoValorePunteggio. FCorrente
  // is kept inside the new count.
  d_->FPtTotali = std::clamp(n, 1, kMassimoValorePunteggio + 1);
  d_->FCorrente = std::clamp(d_->FCorrente, 0, d_->FPtTotali - 1);
  updateGeometry();
  d_->Disponi();
  update();
}

void TGraphpt::SetPtVisibili(int n) {
  // At least one box is requested; Calcola also caps this at FPtTotali.
  d_->FPtVisibili = std::max(1, n);
  updateGeometry();
  d_->Disponi();
  update();
}

void TGraphpt::SetPtIniziale(int v) {
  d_->FPtIniziale = std::clamp(v, 0, kMassimoValorePunteggio);
  updateGeometry();
  d_->Disponi();
  update();
}

int TGraphpt::PtTotali() const {
  return d_->FPtTotali;
}

int TGraphpt::PtIniziale() const {
  return d_->FPtIniziale;
}

// Re-running SetAttuale moves off the current part if it is no longer offered, and re-lays out the
// buttons.
void TGraphpt::SetTipoPunti(bool si) {
  d_->FTipoPunti = si;
  SetAttuale(d_->Attuale);
}

void TGraphpt::SetTipoCons(bool si) {
  d_->FTipoCons = si;
  SetAttuale(d_->Attuale);
}

void TGraphpt::SetTipoCampo(bool si) {
  d_->FTipoCampo = si;
  SetAttuale(d_->Attuale);
}

void TGraphpt::SetLinkTra(bool si) {
  d_->FLinkTra = si;
  updateGeometry();
  d_->Disponi();
  update();
}

void TGraphpt::SetRecVisibili(bool si) {
  d_->FRecVisibili = si;
  updateGeometry();
  d_->Disponi();
  update();
}

// Shrinks the range to fit the new count; for example, 10 events turn a range of 1..13 into 1..10.
// A larger count leaves the range unchanged.
void TGraphpt::SetNumEvents(int n) {
  d_->FNumEvents = std::max(1, n);
  const auto limite = static_cast<std::int16_t>(d_->FNumEvents);
  d_->FCampo.Min = std::min(d_->FCampo.Min, limite);
  d_->FCampo.Max = std::min(d_->FCampo.Max, limite);
  d_->AggiornaControlli();
  updateGeometry();
}

// Sets the range without marking the picker modified or emitting modificato.
void TGraphpt::SetCampo(const T_Campo& cm) {
  d_->FCampo = cm;
  d_->AggiornaControlli();
}

void TGraphpt::SetCampoMinMax(int minimo, int massimo) {
  SetCampo(T_Campo{static_cast<std::int16_t>(minimo), static_cast<std::int16_t>(massimo)});
}

void TGraphpt::SetToggleMode(bool si) {
  d_->ToggleMode = si;
}

bool TGraphpt::Modificato() const {
  return d_->FModificato;
}

void TGraphpt::SetModificato(bool si) {
  d_->FModificato = si;
}

int TGraphpt::Attuale() const {
  return d_->Attuale;
}

// Fallback order when the requested part is missing: points, consecutiveness, range, and points
// when none is offered.
void TGraphpt::SetAttuale(int parte) {
  // A part that is not offered gives way to the first that is.
  if (parte < 0 || parte > 2 || !d_->Offerta(parte)) {
    parte = d_->FTipoPunti ? Punti : d_->FTipoCons ? Consecutivi : d_->FTipoCampo ? Campo : Punti;
  }
  d_->Attuale = parte;
  updateGeometry();
  d_->AggiornaControlli();
}

// Unlike SetDati, clearing counts as the user's change: it marks modified and emits modificato.
void TGraphpt::Azzera() {
  d_->FPunteggio = T_Dati{};
  d_->FConsecutivita = T_Dati{};
  d_->FLinkPt = d_->FLinkCs = 'A';
  d_->FTraPt = d_->FTraCs = 0;
  d_->FCampo = T_Campo{1, static_cast<std::int16_t>(d_->FNumEvents)};
  d_->AggiornaControlli();
  d_->Cambiato();
}

// Reads the part shown; on the range part this is the points part.
std::uint8_t TGraphpt::Stato(int valore) const {
  return d_->Parte().Stato(valore);
}

// A level of 0, or a value out of range, reads as level 1.
int TGraphpt::Livello(int valore) const {
  if (valore < 0 || valore > kMassimoValorePunteggio) return kLivelloMinimo;
  return std::max<int>(kLivelloMinimo, d_->Parte().Dati[std::size_t(valore)].Livello);
}

// Without toggle mode a click cycles rejected, accepted, recovery, rejected. With the recovery
// rows hidden it skips recovery, so accepted goes back to rejected.
void TGraphpt::CliccaValore(int valore) {
  if (d_->Attuale == Campo || !d_->ValoreValido(valore)) return;
  T_Dati& parte = d_->Parte();
  TStatoValore& s = parte.Dati[std::size_t(valore)];
  if (d_->ToggleMode) {
    // Single choice: the clicked value becomes the only accepted one.
    for (TStatoValore& altro : parte.Dati) altro.Stato = kRifiutato;
    s.Stato = kAccettato;
  } else if (s.Stato == kRifiutato) {
    s.Stato = kAccettato;
  } else if (s.Stato == kAccettato && d_->FRecVisibili) {
    s.Stato = kRecupero;
    if (s.Livello == 0) s.Livello = kLivelloMinimo;
  } else {
    s.Stato = kRifiutato;
  }
  d_->Cambiato();
}

void TGraphpt::AlzaLivello(int valore) {
  if (d_->Attuale == Campo || !d_->ValoreValido(valore)) return;
  TStatoValore& s = d_->Parte().Dati[std::size_t(valore)];
  if (s.Stato != kRecupero || s.Livello >= kLivelloMassimo) return;
  // A stored 0 is treated as 0 before adding 1, so it becomes 1; otherwise the level rises by one,
  // up to 99.
  s.Livello = static_cast<std::uint8_t>(std::max<int>(s.Livello, kLivelloMinimo - 1) + 1);
  d_->Cambiato();
}

void TGraphpt::AbbassaLivello(int valore) {
  if (d_->Attuale == Campo || !d_->ValoreValido(valore)) return;
  TStatoValore& s = d_->Parte().Dati[std::size_t(valore)];
  if (s.Stato != kRecupero || s.Livello <= kLivelloMinimo) return;
  --s.Livello;
  d_->Cambiato();
}

QSize TGraphpt::sizeHint() const {
  // An unlimited width yields the preferred layout with FPtVisibili boxes.
  const Geometria g = d_->Calcola(-1);
  return {g.larghezza, g.altezza};
}

QSize TGraphpt::minimumSizeHint() const {
  // The title row, the link row and the range editor must fit whole; the
  // value row may shrink to a single box between the arrows.
  const Geometria g = d_->Calcola(1);
  return {g.larghezza, g.altezza};
}

// Covers the accepted and recovery rows of the box. It is empty on the range part or when the
// value is scrolled out of view.
QRect TGraphpt::RettangoloValore(int valore) const {
  if (d_->Attuale == Campo || !d_->ValoreValido(valore)) return {};
  const Geometria g = d_->Calcola(width());
  const int k = valore - d_->FPtIniziale - d_->FStart;
  if (k < 0 || k >= g.visibili) return {};
  return {g.xBox + k * g.lBox, g.yBoxPt, g.lBox, g.aBox + g.aRec};
}

// The down button takes the left half and the up button the rest, the same split Colpisci and
// paintEvent use.
QRect TGraphpt::RettangoloLivello(int valore, bool alza) const {
  if (!d_->FRecVisibili) return {};
  const QRect r = RettangoloValore(valore);
  if (r.isEmpty()) return {};
  const Geometria g = d_->Calcola(width());
  const int meta = r.width() / 2;
  return alza ? QRect(r.left() + meta, g.yBtn, r.width() - meta, g.aBtn)
              : QRect(r.left(), g.yBtn, meta, g.aBtn);
}

// Empty when the range part is shown or when all values fit.
QRect TGraphpt::RettangoloFreccia(bool avanti) const {
  if (d_->Attuale == Campo) return {};
  const Geometria g = d_->Calcola(width());
  if (!g.frecce) return {};
  const int x = avanti ? g.xBox + g.visibili * g.lBox : g.xBox - g.lFreccia;
  return {x, g.yBoxPt, g.lFreccia, g.aArea};
}

// PrimoVisibile and ValoreCorrente turn the relative indices FStart and FCorrente back into
// values.
int TGraphpt::PrimoVisibile() const {
  return d_->FPtIniziale + d_->FStart;
}

int TGraphpt::ValoreCorrente() const {
  return d_->FPtIniziale + d_->FCorrente;
}

QComboBox* TGraphpt::ComboLink() const {
  return d_->Link;
}

QSpinBox* TGraphpt::SpinTra() const {
  return d_->Tra;
}

QSpinBox* TGraphpt::SpinMin() const {
  return d_->SpinMin;
}

QSpinBox* TGraphpt::SpinMax() const {
  return d_->SpinMax;
}

// nullptr for any part number outside 0..2.
QToolButton* TGraphpt::PulsanteParte(int parte) const {
  return parte >= 0 && parte <= 2 ? d_->Pulsanti[std::size_t(parte)] : nullptr;
}

bool TGraphpt::ParteEvidenziata(int parte) const {
  return parte >= 0 && parte <= 2 && d_->evidenziato[std::size_t(parte)];
}

// ---------------------------------------------------------------------------
// Drawing and input.

void TGraphpt::paintEvent(QPaintEvent*) {
  // The geometry is recomputed from the current width, so drawing matches Colpisci and Disponi.
  QPainter p(this);
  const Geometria g = d_->Calcola(width());
  const QPalette& pal = palette();

  // Frame of the whole picker.
  p.setPen(pal.color(QPalette::Mid));
  p.setBrush(Qt::NoBrush);
  // Shrinking by one pixel keeps the right and bottom edges of the frame inside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));

  // Title, cut short before the speed buttons.
  if (!d_->FTitolo.isEmpty()) {
    QFont grassetto = font();
    grassetto.setBold(true);
    p.setFont(grassetto);
    int destra = width() - g.margine;
    // The title is elided before the leftmost visible speed button.
    for (QToolButton* b : d_->Pulsanti)
      if (b->isVisibleTo(this)) destra = std::min(destra, b->x() - g.spazio);
    const QRect r(g.margine, g.yTitolo, std::max(0, destra - g.margine), g.aTitolo);
    p.setPen(pal.color(QPalette::WindowText));
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(grassetto).elidedText(d_->FTitolo, Qt::ElideRight, r.width()));
    p.setFont(font());
  }
  // On the range part the spin boxes show the data; only the frame and title are painted.
  if (d_->Attuale == Campo) return;

  const T_Dati& parte = d_->Parte();
  const QColor sfondo = pal.color(QPalette::Base);
  const QColor testo = pal.color(QPalette::Text);
  const QColor bordo = pal.color(QPalette::Mid);
  const QColor accettato = pal.color(QPalette::Highlight);
  const QColor testoAccettato = pal.color(QPalette::HighlightedText);
  // Recovery boxes use a fixed orange, with black text drawn on it, and a neutral palette colour
  // when disabled.
  const QColor recupero = isEnabled() ? QColor(255, 160, 48) : pal.color(QPalette::Midlight);
  const QColor pulsante = pal.color(QPalette::Button);
  const QColor premuto = pal.color(QPalette::Mid);
  const QColor spento = pal.color(QPalette::Disabled, QPalette::ButtonText);
  const QColor freccia = pal.color(QPalette::ButtonText);

  // A button face: the pressed colour while the mouse holds it, otherwise the button colour.
  auto bottone = [&](const QRect& r, bool giu) {
    p.setPen(bordo);
    p.setBrush(giu ? premuto : pulsante);
    p.drawRect(r.adjusted(0, 0, -1, -1));
  };

  // Row captions.
  if (g.lDidascalie > 0) {
    p.setPen(pal.color(QPalette::WindowText));
    const int l = g.lDidascalie - g.pad;
    p.drawText(QRect(g.xDidascalie, g.yBoxPt, l, g.aBox), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Acc"));
    p.drawText(QRect(g.xDidascalie, g.yRec, l, g.aRec), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Rec"));
    p.drawText(QRect(g.xDidascalie, g.yLiv, l, g.aLiv + g.aBtn), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Liv"));
  }

  // Scroll arrows.
  if (g.frecce) {
    // Each arrow is greyed at its end of the range, where Scorri would not move.
    const int maxStart = d_->MaxStart(g.visibili);
    const QRect sx(g.xBox - g.lFreccia, g.yBoxPt, g.lFreccia, g.aArea);
    const QRect dx(g.xBox + g.visibili * g.lBox, g.yBoxPt, g.lFreccia, g.aArea);
    bottone(sx, d_->premuto == Zona::FrecciaIndietro);
    bottone(dx, d_->premuto == Zona::FrecciaAvanti);
    Triangolo(p, sx, Qt::LeftArrow, d_->FStart > 0 && isEnabled() ? freccia : spento);
    Triangolo(p, dx, Qt::RightArrow, d_->FStart < maxStart && isEnabled() ? freccia : spento);
  }

  // Value boxes.
  for (int k = 0; k < g.visibili && d_->FStart + k < d_->FPtTotali; ++k) {
    const int v = d_->FPtIniziale + d_->FStart + k;
    if (v > kMassimoValorePunteggio) break;
    const TStatoValore& s = parte.Dati[std::size_t(v)];
    const int x = g.xBox + k * g.lBox;
    const QString numero = QString::number(v);

    const QRect box(x, g.yBoxPt, g.lBox, g.aBox);
    p.setPen(bordo);
    p.setBrush(s.Stato == kAccettato ? accettato : sfondo);
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setPen(s.Stato == kAccettato ? testoAccettato : testo);
    p.drawText(box, Qt::AlignCenter, numero);

    if (d_->FRecVisibili) {
      const QRect rec(x, g.yRec, g.lBox, g.aRec);
      p.setPen(bordo);
      p.setBrush(s.Stato == kRecupero ? recupero : sfondo);
      p.drawRect(rec.adjusted(0, 0, -1, -1));
      if (s.Stato == kRecupero) {
        p.setPen(Qt::black);
        p.drawText(rec, Qt::AlignCenter, numero);
        p.setPen(pal.color(QPalette::WindowText));
        p.drawText(QRect(x, g.yLiv, g.lBox, g.aLiv), Qt::AlignCenter,
                   QString::number(std::max<int>(s.Livello, kLivelloMinimo)));
      }
      // The level buttons of a value in recovery.
      if (s.Stato == kRecupero) {
        // Same half split as RettangoloLivello and Colpisci.
        const int meta = g.lBox / 2;
        const QRect giu(x, g.yBtn, meta, g.aBtn);
        const QRect su(x + meta, g.yBtn, g.lBox - meta, g.aBtn);
        bottone(giu, d_->premuto == Zona::LivelloGiu && d_->valorePremuto == v);
        bottone(su, d_->premuto == Zona::LivelloSu && d_->valorePremuto == v);
        Triangolo(p, giu, Qt::DownArrow,
                  isEnabled() && s.Livello > kLivelloMinimo ? freccia : spento);
        Triangolo(p, su, Qt::UpArrow,
                  isEnabled() && s.Livello < kLivelloMassimo ? freccia : spento);
      }
    }

    // The keyboard's focus mark.
    if (hasFocus() && d_->FStart + k == d_->FCorrente) {
      const QRect r = QRect(x, g.yBoxPt, g.lBox, g.aBox + g.aRec).adjusted(2, 2, -3, -3);
      // With the recovery rows hidden the mark lies on the accepted box, so on an accepted value
      // it uses the highlighted text colour to stay visible.
      QPen pen(s.Stato == kAccettato && !d_->FRecVisibili ? testoAccettato : testo);
      pen.setStyle(Qt::DotLine);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawRect(r);
    }
  }
}

// A value click moves the focus mark there and changes the state. Level buttons and arrows act at
// once and then repeat while held, until release or focus loss.
void TGraphpt::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(e);
    return;
  }
  const Bersaglio b = d_->Colpisci(e->position().toPoint());
  switch (b.zona) {
    case Zona::Valore:
      d_->FCorrente = b.valore - d_->FPtIniziale;
      CliccaValore(b.valore);
      update();
      break;
    case Zona::LivelloSu:
    case Zona::LivelloGiu:
    case Zona::FrecciaIndietro:
    case Zona::FrecciaAvanti:
      // Arrows scroll without moving the focus mark; level buttons move it to their value.
      if (b.zona == Zona::LivelloSu || b.zona == Zona::LivelloGiu)
        d_->FCorrente = b.valore - d_->FPtIniziale;
      d_->premuto = b.zona;
      d_->valorePremuto = b.valore;
      d_->AzionePremuto();
      d_->Ripetizione->start(kPrimaRipetizione);
      update();
      break;
    default:
      QWidget::mousePressEvent(e);
      break;
  }
}

// Stops any auto-repeat and clears the pressed look before normal handling.
void TGraphpt::mouseReleaseEvent(QMouseEvent* e) {
  if (d_->premuto != Zona::Nessuna) {
    d_->Ripetizione->stop();
    d_->premuto = Zona::Nessuna;
    update();
  }
  QWidget::mouseReleaseEvent(e);
}

// Keys act on the value under the focus mark, read before any move. sposta clamps the index,
// scrolls it into view and refreshes the accessible description; the editing keys call it with the
// same index for that refresh.
void TGraphpt::keyPressEvent(QKeyEvent* e) {
  if (d_->Attuale == Campo) {
    QWidget::keyPressEvent(e);
    return;
  }
  const int valore = d_->FPtIniziale + d_->FCorrente;
  auto sposta = [this](int indice) {
    d_->FCorrente = std::clamp(indice, 0, d_->FPtTotali - 1);
    d_->RendiVisibile(d_->FCorrente);
    const int v = d_->FPtIniziale + d_->FCorrente;
    setAccessibleDescription(
        QStringLiteral("Valore %1: %2").arg(v).arg(NomeStato(Stato(v), Livello(v))));
    update();
  };
  switch (e->key()) {
    case Qt::Key_Left:
      sposta(d_->FCorrente - 1);
      break;
    case Qt::Key_Right:
      sposta(d_->FCorrente + 1);
      break;
    case Qt::Key_Home:
      sposta(0);
      break;
    case Qt::Key_End:
      sposta(d_->FPtTotali - 1);
      break;
    case Qt::Key_Space:
      CliccaValore(valore);
      sposta(d_->FCorrente);
      break;
    case Qt::Key_Plus:
    case Qt::Key_Up:
      AlzaLivello(valore);
      sposta(d_->FCorrente);
      break;
    case Qt::Key_Minus:
    case Qt::Key_Down:
      AbbassaLivello(valore);
      sposta(d_->FCorrente);
      break;
    default:
      QWidget::keyPressEvent(e);
      return;
  }
  // Only handled keys reach here; the others returned through the base class.
  e->accept();
}

void TGraphpt::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The children are placed for the new width, which also clamps FStart.
  d_->Disponi();
}

void TGraphpt::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  // On focus the focus mark's value is scrolled into view.
  d_->RendiVisibile(d_->FCorrente);
  update();
}

void TGraphpt::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  // Stops any repeat, so a held button does not keep firing after focus moves away without a
  // release.
  if (d_->premuto != Zona::Nessuna) {
    d_->Ripetizione->stop();
    d_->premuto = Zona::Nessuna;
  }
  update();
}

// Tooltips follow the zone under the pointer; where there is none, any shown tip is hidden and the
// event is ignored.
bool TGraphpt::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* he = static_cast<QHelpEvent*>(e);
    const Bersaglio b = d_->Colpisci(he->pos());
    QString testo;
    switch (b.zona) {
      case Zona::Valore:
        testo = QStringLiteral("Valore %1: %2. Un clic ne cambia lo stato.")
                    .arg(b.valore)
                    .arg(NomeStato(Stato(b.valore), Livello(b.valore)));
        break;
      case Zona::LivelloSu:
        testo = QStringLiteral("Alza il livello di recupero");
        break;
      case Zona::LivelloGiu:
        testo = QStringLiteral("Abbassa il livello di recupero");
        break;
      case Zona::FrecciaIndietro:
        testo = QStringLiteral("Valori precedenti");
        break;
      case Zona::FrecciaAvanti:
        testo = QStringLiteral("Valori successivi");
        break;
      default:
        break;
    }
    if (testo.isEmpty()) {
      QToolTip::hideText();
      e->ignore();
    } else {
      QToolTip::showText(he->globalPos(), testo, this);
    }
    return true;
  }
  const bool risposta = QWidget::event(e);
  // The Pulsanti check skips events that arrive before the constructor has created the buttons. A
  // font, palette or style change alters button sizes and resets their colours, so highlights and
  // layout are redone.
  if ((e->type() == QEvent::FontChange || e->type() == QEvent::PaletteChange ||
       e->type() == QEvent::StyleChange) &&
      d_->Pulsanti[0] != nullptr) {
    // The speed buttons carry their own font and colours (the highlight).
    d_->AggiornaEvidenza();
    updateGeometry();
    d_->Disponi();
  }
  return risposta;
}

}  // namespace calvendo::ui
