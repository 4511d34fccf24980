/*
 * Draws a slip header and up to four prediction columns, with all geometry derived from the
 * current size so the rows stretch with the height. SetColonne and SetVisibilita go through
 * Aggiorna, which compares each cell with a snapshot of what was last scheduled and invalidates
 * only the cells that changed. paintEvent then redraws only the cells inside the repaint region.
 * Setters that change only the number or the receipt count repaint just the header strip.
 */
#include "ui/QuattroColonne.h"

#include <QtWidgets/qdrawutil.h>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "ui/ControlliPronostico.h"

namespace calvendo::ui {

TQuattroColonne::TQuattroColonne(QWidget* parent) : QFrame(parent) {
  setFont(FontArial(8));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  setPalette(pal);
  // SW = CW = 100, CH = 170.
  resize(100 + 2 * BW + 3, 170 + SH + 3 * BW + 3);
}

void TQuattroColonne::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  // Every cell rectangle depends on width and height, so the whole widget is repainted.
  update();
}

// ---------------------------------------------------------------------------
// Label and cells.

int TQuattroColonne::NumeroScontrino() const {
  // Without receipts it returns 0 and avoids dividing by zero.
  if (colPerScontrino_ < 1) return 0;
  // long long keeps the product from overflowing int. Example: slip 3 with 2 columns per slip and
  // 4 per receipt gives 6 columns; 6 / 4 = 1 remainder 2, so receipt 2.
  const long long colonne = static_cast<long long>(numero_) * colPerSchedina_;
  const long long q = colonne / colPerScontrino_;
  return static_cast<int>(colonne % colPerScontrino_ > 0 ? q + 1 : q);
}

QString TQuattroColonne::Etichetta() const {
  if (colPerScontrino_ >= 1) {
    return QStringLiteral("S.N\u00BA %1  Sco.N\u00BA %2").arg(numero_).arg(NumeroScontrino());
  }
  // The receipt form takes precedence; otherwise two columns per slip get the shorter wording.
  if (colPerSchedina_ == 2) return QStringLiteral("Sched. N\u00BA %1").arg(numero_);
  return QStringLiteral("Schedina N\u00BA %1").arg(numero_);
}

int TQuattroColonne::Colonne() const {
  // Out-of-range settings still draw between 1 and 4 columns: 0 draws 1 and 6 draws 4.
  return std::clamp(colPerSchedina_, 1, 4);
}

int TQuattroColonne::YRiga(int riga) const {
  const int th = fontMetrics().height();
  // Rows start 2 px below YC, one text height apart, and the spare height CH - 15 th - 4 is spread
  // over 14 gaps. Example: th 10 and CH 170 leave 16 spare, so row 7 is at 32 + 2 + 70 + 8 = 112.
  return YC + 2 + riga * th + static_cast<int>(std::lround(riga * (CH() - 15.0 * th - 4) / 14.0));
}

unsigned TQuattroColonne::Marca(const T_Colonna& c, int riga) const {
  // riga is 0-based, while PosizioneDiPartita is given the 1-based match number.
  return c.Maschera(PosizioneDiPartita(riga + 1));
}

QString TQuattroColonne::TestoCella(int colonna, int riga) const {
  const unsigned m = Marca(col_[static_cast<std::size_t>(colonna)], riga);
  return Testo(riga < 12 ? SegnoToStr(m) : RisultatiToStr(m, 8));
}

QColor TQuattroColonne::ColoreCella(int colonna, int riga) const {
  if (!modoSpoglio_) return Qt::black;
  if (!colVis_[static_cast<std::size_t>(colonna)]) return Qt::gray;
  const unsigned m = Marca(col_[static_cast<std::size_t>(colonna)], riga);
  // In check mode a mark sharing any bit with the outcome's mark in that row is black; otherwise
  // it is red.
  return (m & Marca(colVin_, riga)) != 0 ? QColor(Qt::black) : QColor(Qt::red);
}

QRect TQuattroColonne::RettangoloCella(int colonna, int riga) const {
  // The inner width, less 6 px on each side, is split into equal steps. Each x is computed as
  // colonna * width / Colonne(), so rounding does not add up: with CW 100 and 2 columns the step
  // is 44 and x is 12 or 56.
  const int passo = (CW() - 12) / Colonne();
  return {XC + 6 + colonna * (CW() - 12) / Colonne(), YRiga(riga), passo, fontMetrics().height()};
}

// ---------------------------------------------------------------------------
// Setters.

void TQuattroColonne::SetColonne(const T_Colonna& c1, const T_Colonna& c2, const T_Colonna& c3,
                                 const T_Colonna& c4, const T_Colonna& colVin, bool tutto) {
  col_ = {c1, c2, c3, c4};
  colVin_ = colVin;
  Aggiorna(tutto);
}

void TQuattroColonne::SetVisibilita(bool v1, bool v2, bool v3, bool v4) {
  colVis_ = {v1, v2, v3, v4};
  Aggiorna(false);
}

void TQuattroColonne::SetNumero(int n) {
  if (n == numero_) return;
  numero_ = n;
  // Cells do not depend on the number, so only the header is repainted.
  update(XS, YS, SW(), SH);
}

void TQuattroColonne::ResetLast() {
  lastValido_ = false;
}

void TQuattroColonne::SetModoSpoglio(bool v) {
  modoSpoglio_ = v;
  update();
}

void TQuattroColonne::SetColPerSchedina(int v) {
  colPerSchedina_ = v;
  // The column count and the label both change, so everything is repainted.
  update();
}

void TQuattroColonne::SetColPerScontrino(int v) {
  colPerScontrino_ = v;
  update(XS, YS, SW(), SH);
}

void TQuattroColonne::Aggiorna(bool tutto) {
  int n = 0;
  for (int k = 0; k < Colonne(); ++k) {
    const auto kk = static_cast<std::size_t>(k);
    for (int i = 0; i < kNumeroPartite; ++i) {
      // A cell counts as changed when forced, when there is no snapshot, when its column's
      // visibility changed, when its mark changed, or when the outcome's mark in its row changed,
      // since that alters its colour.
      const bool cambiata = tutto || !lastValido_ || colVis_[kk] != lastColVis_[kk] ||
                            Marca(col_[kk], i) != Marca(lastCol_[kk], i) ||
                            Marca(colVin_, i) != Marca(lastColVin_, i);
      if (!cambiata) continue;
      update(RettangoloCella(k, i));
      ++n;
    }
  }
  // The snapshot is taken after scheduling, so the next call compares against this state.
  lastCol_ = col_;
  lastColVis_ = colVis_;
  lastColVin_ = colVin_;
  lastValido_ = true;
  celleAggiornate_ = n;
}

// ---------------------------------------------------------------------------
// Drawing.

void TQuattroColonne::paintEvent(QPaintEvent* e) {
  QFrame::paintEvent(e);
  QPainter p(this);
  p.setFont(font());
  // Header with the label.
  const QRect intestazione(XS, YS, SW(), SH);
  qDrawShadePanel(&p, intestazione, palette(), true, 1);
  p.setPen(Qt::black);
  p.drawText(intestazione, Qt::AlignCenter, Etichetta());
  // The columns on a white slip.
  const QRect colonne(XC, YC, CW(), CH());
  const QBrush bianco(Qt::white);
  qDrawShadePanel(&p, colonne, palette(), true, 1, &bianco);
  const int th = fontMetrics().height();
  p.setPen(Qt::darkGray);
  for (int dopo : {5, 11}) {
    // Separators fall midway between the end of rows 5 and 11 and the start of the following rows.
    const int y = (YRiga(dopo) + th + YRiga(dopo + 1)) / 2;
    p.drawLine(XC + 2, y, XC + CW() - 3, y);
  }
  // The clip keeps cell text off the panel's bevel.
  p.setClipRect(colonne.adjusted(1, 1, -1, -1), Qt::IntersectClip);
  for (int k = 0; k < Colonne(); ++k) {
    for (int i = 0; i < kNumeroPartite; ++i) {
      const QRect r = RettangoloCella(k, i);
      // Cells outside the repaint region are skipped; this pairs with the partial updates
      // scheduled by Aggiorna.
      if (!e->region().intersects(r)) continue;
      p.setPen(ColoreCella(k, i));
      p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, TestoCella(k, i));
    }
  }
}

}  // namespace calvendo::ui
