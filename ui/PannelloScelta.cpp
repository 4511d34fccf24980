/*
 * A keyboard layer over TPannelloSc that keeps a current cell (riga_, squadra_) and draws a focus
 * frame around it only while the widget has focus. Arrow, Home and End keys move that cell, and
 * Space turns it into a synthesized left-button press handed to the base class. Real mouse presses
 * first set the current cell from the click point and then reach the base class, so mouse and
 * keyboard share one position. TIntestazionePannello reads the geometry of a panel it holds by
 * reference to place its headings, so that panel must outlive it.
 */
#include "ui/PannelloScelta.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace calvendo::ui {

// StrongFocus accepts focus by both Tab and click; without focus keyPressEvent never sees the
// arrows.
TPannelloScelta::TPannelloScelta(QWidget* parent) : TPannelloSc(parent) {
  setFocusPolicy(Qt::StrongFocus);
}

void TPannelloScelta::ImpostaCellaCorrente(int riga, int squadra) {
  // Keeps the cell inside the shown rows: with 13 matches shown, Down on row 12 asks for 13 and
  // stays on 12, and Up on row 0 stays on 0.
  riga_ = std::clamp(riga, 0, PartiteVisualizzate() - 1);
  squadra_ = std::clamp(squadra, 0, 1);
  update();
}

// In team selection the cell is one team's column; otherwise it is the whole row left of the
// prediction column, less the gap.
QRect TPannelloScelta::RettangoloCella(int riga, int squadra) const {
  const int y = YRiga(riga);
  if (Tipo() == kTipoSquadre) {
    return QRect(squadra == 0 ? XCasa() : XFuoriCasa(), y, LSquadra(), ARighe());
  }
  // A match is chosen on its number and its teams.
  return QRect(0, y, XPronostico() - Gap1(), ARighe());
}

void TPannelloScelta::Scegli(int riga, int squadra) {
  ImpostaCellaCorrente(riga, squadra);
  // Built from the clamped fields, so an out-of-range request chooses the nearest cell.
  const QRect r = RettangoloCella(riga_, squadra_);
  // The number cell of a match, the cell of a team: where a click chooses.
  const QPointF punto(Tipo() == kTipoSquadre ? r.center().x() : LNum() / 2, r.center().y());
  QMouseEvent clic(QEvent::MouseButtonPress, punto, mapToGlobal(punto), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
  // Calls the base handler directly, skipping this class's override, so the cell is not recomputed
  // from the synthesized point.
  TPannelloSc::mousePressEvent(&clic);
}

void TPannelloScelta::paintEvent(QPaintEvent* e) {
  TPannelloSc::paintEvent(e);
  // Only the focused panel shows a frame; focusInEvent and focusOutEvent call update so that it
  // appears and disappears.
  if (!hasFocus()) return;
  QPainter p(this);
  const QRect r = RettangoloCella(riga_, squadra_);
  p.setPen(QPen(palette().color(QPalette::Highlight), 2));
  p.drawRect(r.adjusted(1, 1, -2, -2));
  // Dashes that show on a chosen (highlighted) cell too.
  p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DashLine));
  p.drawRect(r.adjusted(3, 3, -4, -4));
}

void TPannelloScelta::keyPressEvent(QKeyEvent* e) {
  // With Ctrl, Alt or Meta every key goes to the base class, so shortcuts are not taken for cell
  // moves.
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
    TPannelloSc::keyPressEvent(e);
    return;
  }
  switch (e->key()) {
    case Qt::Key_Up:
      ImpostaCellaCorrente(riga_ - 1, squadra_);
      break;
    case Qt::Key_Down:
      ImpostaCellaCorrente(riga_ + 1, squadra_);
      break;
    case Qt::Key_Home:
      ImpostaCellaCorrente(0, squadra_);
      break;
    case Qt::Key_End:
      ImpostaCellaCorrente(PartiteVisualizzate() - 1, squadra_);
      break;
    case Qt::Key_Left:
      ImpostaCellaCorrente(riga_, 0);
      break;
    case Qt::Key_Right:
      ImpostaCellaCorrente(riga_, 1);
      break;
    case Qt::Key_Space:
      // In view-only mode Space is ignored, so the event travels on to the parent.
      if (Tipo() == kTipoVisualizza) {
        e->ignore();
        return;
      }
      Scegli(riga_, squadra_);
      break;
    default:
      TPannelloSc::keyPressEvent(e);
      return;
  }
  e->accept();
}

void TPannelloScelta::mousePressEvent(QMouseEvent* e) {
  const QPoint punto = e->position().toPoint();
  // Finds the row whose band holds the click. Outside every row, or outside both team cells, the
  // current values are kept.
  for (int r = 0; r < PartiteVisualizzate(); ++r) {
    if (punto.y() >= YRiga(r) && punto.y() < YRiga(r) + ARighe()) {
      riga_ = r;
      if (Tipo() == kTipoSquadre) {
        if (punto.x() >= XCasa() && punto.x() < XCasa() + LSquadra()) squadra_ = 0;
        if (punto.x() >= XFuoriCasa() && punto.x() < XFuoriCasa() + LSquadra()) squadra_ = 1;
      }
      break;
    }
  }
  TPannelloSc::mousePressEvent(e);
}

void TPannelloScelta::focusInEvent(QFocusEvent* e) {
  TPannelloSc::focusInEvent(e);
  update();
}

void TPannelloScelta::focusOutEvent(QFocusEvent* e) {
  TPannelloSc::focusOutEvent(e);
  update();
}

// ---------------------------------------------------------------------------
// TIntestazionePannello

TIntestazionePannello::TIntestazionePannello(const TPannelloSc& pannello, QWidget* parent)
    : QWidget(parent), pannello_(pannello) {
  setFont(pannello.font());
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TIntestazionePannello::sizeHint() const {
  // Width follows the panel's width when asked; height is one text line plus 2 pixels.
  return {pannello_.width(), fontMetrics().height() + 2};
}

void TIntestazionePannello::paintEvent(QPaintEvent* /*e*/) {
  QPainter p(this);
  p.setPen(palette().color(QPalette::WindowText));
  const int h = height();
  auto testo = [&](int x, int w, const QString& t) {
    p.drawText(QRect(x, 0, w, h), Qt::AlignCenter,
               p.fontMetrics().elidedText(t, Qt::ElideRight, w));
  };
  testo(0, pannello_.LNum(), QStringLiteral("N."));
  testo(pannello_.XCasa(), pannello_.LSquadra(), QStringLiteral("Casa"));
  testo(pannello_.XFuoriCasa(), pannello_.LSquadra(), QStringLiteral("Fuori casa"));
  testo(pannello_.XPronostico(), pannello_.LPro(), QStringLiteral("Pron."));
  if (pannello_.ConValori()) {
    const int x = pannello_.XValori();
    const int w = pannello_.LValori();
    const QString segni[3] = {QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("2")};
    // The values area is split into thirds: with x 200 and w 90, "1" goes at 200, "X" at 230 and
    // "2" at 260, each 30 wide.
    for (int s = 0; s < 3; ++s) testo(x + s * w / 3, w / 3, segni[s]);
  }
}

}  // namespace calvendo::ui
