/*
 * Paints the rows of a ticket in a fixed-size widget and turns left clicks into selections of
 * matches or teams, depending on the kind. Each setter stores its input; the geometry setters then
 * recompute the fixed size, and the others only repaint. Rows are laid out by YRiga and read back
 * by RigaDi for the mouse. GetMinMax adds up the totals over the current selection and keeps them
 * for Min and Max.
 */
#include "ui/PannelloSc.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <climits>

#include "ui/ControlliPronostico.h"

namespace calvendo::ui {

namespace {

constexpr std::uint32_t kColoreSelezione = 0xFF8000;  // Windows value: a light blue

// Smallest and largest number among the marked signs of a match; a match
// without marks counts the number of "1".
void Estremi(const TValoreSegni& v, unsigned maschera, std::int32_t& minimo,
             std::int32_t& massimo) {
  // Without marks the "1" bit is used. Bit s of the mask selects the s-th of Segno1, SegnoX and
  // Segno2.
  if (maschera == 0) maschera = kSegno1;
  minimo = INT32_MAX;
  massimo = INT32_MIN;
  const std::int32_t numeri[3] = {v.Segno1, v.SegnoX, v.Segno2};
  for (int s = 0; s < 3; ++s) {
    if (!(maschera & (1u << s))) continue;
    minimo = std::min(minimo, numeri[s]);
    massimo = std::max(massimo, numeri[s]);
  }
}

}  // namespace

TPannelloSc::TPannelloSc(QWidget* parent)
    : QWidget(parent), sfondo_(palette().color(QPalette::Button)) {
  setFont(FontControlli(6));
  for (bool& b : selezionabili_) b = true;
  Ridimensiona();
}

int TPannelloSc::YRiga(int riga) const {
  // Each group of 6 rows adds gap3_. With the defaults (rows 15 high, gap1 1, gap3 2), row 5
  // starts at 80 and row 6 at 1*2 + 6*16 = 98, so the gap between the groups is 3 pixels.
  return (riga / 6) * gap3_ + riga * (aRighe_ + gap1_);
}

int TPannelloSc::RigaDi(int y) const {
  // A linear scan over the shown rows. A y that falls in a gap between rows matches no row.
  for (int r = 0; r < partiteVisualizzate_; ++r) {
    if (y >= YRiga(r) && y < YRiga(r) + aRighe_) return r;
  }
  return -1;
}

void TPannelloSc::Ridimensiona() {
  // With the default widths this gives 20 + 126 + 25 + 3 = 174 pixels, and 252 with the values
  // column. The height for 12 rows is YRiga(11) + 15 = 178 + 15 = 193.
  int larghezza = lNum_ + 2 * lSquadra_ + lPro_ + 3 * gap1_;
  if (ConValori()) larghezza += lValori_ + gap1_;
  // At least one row of height is always kept.
  const int n = std::max(partiteVisualizzate_, 1);
  setFixedSize(larghezza, YRiga(n - 1) + aRighe_);
  update();
}

// ---------------------------------------------------------------------------
// Setters.

void TPannelloSc::SetSfondo(const QColor& c) {
  sfondo_ = c;
  update();
}
void TPannelloSc::SetValori(const T_Valori& v) {
  valori_ = v;
  update();
}
void TPannelloSc::SetPicchetto(const T_Valori& v) {
  picchetto_ = v;
  update();
}
void TPannelloSc::SetSquadre(const T_Schedina& s) {
  squadre_ = s;
  update();
}
void TPannelloSc::SetPronostico(const T_Colonna& c) {
  pronostico_ = c;
  update();
}
void TPannelloSc::SetSquadreSelezionate(const T_ListaSquadre& l) {
  squadreSelezionate_ = l;
  modificato_ = false;
  update();
}
void TPannelloSc::SetPartiteSelezionate(const T_ListaPartite& l) {
  partiteSelezionate_ = l;
  modificato_ = false;
  update();
}
void TPannelloSc::SetPartiteSelezionabili(const T_ListaPartite& l) {
  selezionabili_ = l;
  modificato_ = false;
  update();
}
void TPannelloSc::SetSelezionePartiteSingole(bool v) {
  singole_ = v;
  update();
}
void TPannelloSc::SetPtPerVittoria(int v) {
  // Only GetMinMax uses this value, so nothing is repainted.
  ptPerVittoria_ = v;
}
void TPannelloSc::SetLSquadra(int v) {
  lSquadra_ = v;
  Ridimensiona();
}
void TPannelloSc::SetLPro(int v) {
  lPro_ = v;
  Ridimensiona();
}
void TPannelloSc::SetLNum(int v) {
  lNum_ = v;
  Ridimensiona();
}
void TPannelloSc::SetLValori(int v) {
  lValori_ = v;
  Ridimensiona();
}
void TPannelloSc::SetARighe(int v) {
  aRighe_ = v;
  Ridimensiona();
}
void TPannelloSc::SetGap1(int v) {
  gap1_ = v;
  Ridimensiona();
}
void TPannelloSc::SetGap3(int v) {
  gap3_ = v;
  Ridimensiona();
}
void TPannelloSc::SetTipo(int v) {
  tipo_ = v;
  Ridimensiona();
}
void TPannelloSc::SetPartiteVisualizzate(int v) {
  // Any number below 1 or above kNumeroPartite is pulled back to the nearest bound.
  partiteVisualizzate_ = std::clamp(v, 1, kNumeroPartite);
  Ridimensiona();
}

// ---------------------------------------------------------------------------
// Totals.

void TPannelloSc::GetMinMax(double& min, double& max, bool& vuoto) {
  min = 0;
  max = 0;
  vuoto = true;
  switch (tipo_) {
    case kTipoSquadre:
      // Match numbers go through PosizioneDiPartita to find their slot in the arrays. Both teams
      // chosen add 2 to min and the points of a win to max, while one team adds to max only. With
      // 3 points per win, one match with both teams and one with a single team give min 2 and max
      // 6.
      for (int m = 1; m <= kNumeroPartite; ++m) {
        const TSquadreScelte& s =
            squadreSelezionate_[static_cast<std::size_t>(PosizioneDiPartita(m))];
        if (s.Casa && s.FuoriCasa) {
          min += 2;
          max += ptPerVittoria_;
        } else if (s.Casa || s.FuoriCasa) {
          max += ptPerVittoria_;
        }
        if (s.Casa || s.FuoriCasa) vuoto = false;
      }
      break;
    case kTipoValori:
    // Values add up the lowest and highest number of the marked signs. Percentages instead start
    // from 100 and multiply: selected lows of 50 and 40 give 100*50/100 = 50, then 50*40/100 = 20.
    case kTipoPicchetto: {
      const bool percentuali = tipo_ == kTipoPicchetto;
      if (percentuali) {
        min = 100;
        max = 100;
      }
      // Only matches 1 to 12 carry values here, as in the drawing of the values column.
      for (int m = 1; m <= 12; ++m) {
        const auto pos = static_cast<std::size_t>(PosizioneDiPartita(m));
        if (!partiteSelezionate_[pos]) continue;
        vuoto = false;
        std::int32_t lo = 0;
        std::int32_t hi = 0;
        Estremi(percentuali ? picchetto_[pos] : valori_[pos], pronostico_.Segni[pos], lo, hi);
        if (percentuali) {
          min = min * lo / 100.0;
          max = max * hi / 100.0;
        } else {
          min += lo;
          max += hi;
        }
      }
      break;
    }
    default:
      // The other kinds only report whether any match is selected; min and max stay 0.
      for (int m = 1; m <= kNumeroPartite; ++m) {
        if (partiteSelezionate_[static_cast<std::size_t>(PosizioneDiPartita(m))]) vuoto = false;
      }
      break;
  }
  min_ = min;
  max_ = max;
}

// ---------------------------------------------------------------------------
// Drawing and mouse.

void TPannelloSc::paintEvent(QPaintEvent* /*e*/) {
  QPainter p(this);
  p.fillRect(rect(), sfondo_);
  const QColor faccia = palette().color(QPalette::Button);
  const QColor selezione = ColoreWindows(kColoreSelezione);
  const QColor bordo = palette().color(QPalette::Mid);
  const QColor testo = palette().color(QPalette::ButtonText);
  const QColor spento = palette().color(QPalette::Disabled, QPalette::ButtonText);

  // Each cell is filled and given a bottom and right border in the palette's mid colour. Its text
  // is inset by 2 pixels on each side and cut with an ellipsis to fit the width.
  auto cella = [&](const QRect& r, const QColor& colore, const QString& t, int allineamento,
                   const QColor& coloreTesto) {
    p.fillRect(r, colore);
    p.setPen(bordo);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(coloreTesto);
    p.drawText(r.adjusted(2, 0, -2, 0), allineamento,
               p.fontMetrics().elidedText(t, Qt::ElideRight, r.width() - 4));
  };

  for (int r = 0; r < partiteVisualizzate_; ++r) {
    const int m = r + 1;
    const auto pos = static_cast<std::size_t>(PosizioneDiPartita(m));
    const int y = YRiga(r);
    const TSquadreScelte& scelte = squadreSelezionate_[pos];
    const bool partitaScelta = tipo_ != kTipoSquadre && partiteSelezionate_[pos];
    // The number restarts from 1 in every group of 6 rows. It is greyed out for a match that
    // cannot be selected, and highlighted when the match is selected in any kind other than team
    // selection.
    cella(QRect(0, y, lNum_, aRighe_), partitaScelta ? selezione : faccia,
          QString::number(r % 6 + 1), Qt::AlignCenter, selezionabili_[pos] ? testo : spento);
    const TPartitaSchedina& partita = squadre_[pos];
    cella(QRect(XCasa(), y, lSquadra_, aRighe_),
          tipo_ == kTipoSquadre && scelte.Casa ? selezione : faccia,
          Testo(partita.SquadraCasa.Testo()), Qt::AlignLeft | Qt::AlignVCenter, testo);
    cella(QRect(XFuoriCasa(), y, lSquadra_, aRighe_),
          tipo_ == kTipoSquadre && scelte.FuoriCasa ? selezione : faccia,
          Testo(partita.SquadraFuoriCasa.Testo()), Qt::AlignLeft | Qt::AlignVCenter, testo);
    const unsigned maschera = pronostico_.Maschera(static_cast<int>(pos));
    // Matches 1 to 12 show signs, and the rest show results built from the same mask.
    const std::string pro = m <= 12 ? SegnoToStr(maschera) : RisultatiToStr(maschera, 1);
    cella(QRect(XPronostico(), y, lPro_, aRighe_), faccia, Testo(pro), Qt::AlignCenter, testo);
    if (ConValori()) {
      const QRect rv(XValori(), y, lValori_, aRighe_);
      cella(rv, faccia, QString(), Qt::AlignCenter, testo);
      if (m <= 12) {
        const TValoreSegni& v = tipo_ == kTipoValori ? valori_[pos] : picchetto_[pos];
        const std::int32_t numeri[3] = {v.Segno1, v.SegnoX, v.Segno2};
        p.setPen(testo);
        for (int s = 0; s < 3; ++s) {
          // The column is split into thirds by integer division. With a width of 77, the thirds
          // start at 0, 25 and 51.
          const int x0 = rv.x() + s * rv.width() / 3;
          const int x1 = rv.x() + (s + 1) * rv.width() / 3;
          p.drawText(QRect(x0, y, x1 - x0, aRighe_), Qt::AlignCenter, QString::number(numeri[s]));
        }
      }
      p.setPen(Qt::black);
      for (int s = 1; s < 3; ++s) {
        const int x = rv.x() + s * rv.width() / 3;
        p.drawLine(x, y, x, y + aRighe_ - 1);
      }
    }
  }
}

void TPannelloSc::mousePressEvent(QMouseEvent* e) {
  // Right clicks and the display-only kind change nothing and emit no signal.
  if (e->button() != Qt::LeftButton || tipo_ == kTipoVisualizza) return;
  const QPoint punto = e->position().toPoint();
  const int r = RigaDi(punto.y());
  if (r >= 0) {
    const auto pos = static_cast<std::size_t>(PosizioneDiPartita(r + 1));
    const int x = punto.x();
    if (tipo_ == kTipoSquadre) {
      TSquadreScelte& s = squadreSelezionate_[pos];
      // A click in either team cell toggles only that team. A click elsewhere on the row changes
      // nothing.
      if (x >= XCasa() && x < XCasa() + lSquadra_) {
        s.Casa = !s.Casa;
      } else if (x >= XFuoriCasa() && x < XFuoriCasa() + lSquadra_) {
        s.FuoriCasa = !s.FuoriCasa;
      }
    } else if (x <= lNum_ + 2 * lSquadra_ + 2 * gap1_ && selezionabili_[pos]) {
      if (singole_) {
        // In single-selection mode the clicked match becomes the only selected one, and a second
        // click leaves it selected.
        for (bool& b : partiteSelezionate_) b = false;
        partiteSelezionate_[pos] = true;
      } else {
        partiteSelezionate_[pos] = !partiteSelezionate_[pos];
      }
    }
    update();
  }
  modificato_ = true;
  emit Modificato();
}

void TPannelloSc::mouseDoubleClickEvent(QMouseEvent* e) {
  // Not calling the base class stops QWidget's default handling, which would call mousePressEvent
  // again and undo the toggle of the first press.
  e->accept();
}

}  // namespace calvendo::ui
