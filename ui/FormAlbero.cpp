/*
 * A tool window that draws a tree of conditions as boxes, with depth as the column and the order
 * in the tree as the row. DisponiCaselle flattens the tree, starting at top_, into caselle_ in
 * pre-order, each box keeping the index of the Quadro that holds it. Rettangolo derives every
 * box's geometry from its column and row, and painting, hit testing and scrolling all go through
 * it. Clicks and the arrow keys move corrente_, while a double click or Enter emits scelta, which
 * the window forwards as condizioneScelta. caselle_ holds pointers into the tree, so Aggiorna must
 * run again after the tree changes.
 */
#include "ui/FormAlbero.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "conditions/CondizioniGruppo.h"

namespace calvendo::ui {

namespace {

constexpr int kMargine = 6;

// The boxes of c and of everything it holds, from row 'riga' on: the first
// element of a Quadro shares the Quadro's row, each further one goes below
// whatever the previous one took.
void DisponiCaselle(T_Cond_Common& c, int colonna, int& riga, int genitore,
                    std::vector<TDisegnoAlbero::TCasella>& caselle) {
  // This box's index, which its elements receive as Genitore. The order is pre-order, so a
  // Quadro's first element always comes at indice + 1.
  const int indice = static_cast<int>(caselle.size());
  caselle.push_back({&c, colonna, riga, genitore});
  auto* q = c.IsQuadro() ? dynamic_cast<T_Quadro*>(&c) : nullptr;
  // A plain condition and an empty Quadro each take one row. For a Quadro A holding leaf B and
  // Quadro C, with C holding D and E, the rows come out as A 0, B 0, C 1, D 1 and E 2, and riga
  // ends at 3.
  if (q == nullptr || q->Lista.NumeroDiCondizioni() == 0) {
    ++riga;
    return;
  }
  for (const auto& e : q->Lista.Elementi()) DisponiCaselle(*e, colonna + 1, riga, indice, caselle);
}

}  // namespace

// ---------------------------------------------------------------------------
// TFormAlbero

TFormAlbero::TFormAlbero(QWidget* editore)
    : QWidget(editore, Qt::Tool), disegno_(new TDisegnoAlbero), area_(new QScrollArea(this)) {
  setObjectName(QStringLiteral("FormAlbero"));
  setWindowTitle(QStringLiteral("Albero Condizioni"));
  area_->setWidget(disegno_);
  area_->setWidgetResizable(false);
  area_->setBackgroundRole(QPalette::Base);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(area_);
  // Opens with room for 4 columns and 12 rows of boxes plus margins.
  resize(4 * kPassoColonne + 2 * kMargine + 24, 12 * kPassoRighe + 2 * kMargine + 24);
  connect(disegno_, &TDisegnoAlbero::scelta, this, &TFormAlbero::condizioneScelta);
}

void TFormAlbero::Imposta(T_Quadro* top, const T_Quadro* inEdit) {
  disegno_->Imposta(top, inEdit);
  // The edited Quadro in sight.
  const QRect r = disegno_->Rettangolo(disegno_->IndiceDi(inEdit));
  // An empty rectangle means inEdit has no box, and then there is nothing to scroll to.
  if (!r.isEmpty()) area_->ensureVisible(r.center().x(), r.center().y(), r.width(), r.height());
}

void TFormAlbero::Aggiorna() {
  disegno_->Disponi();
}

QRect TFormAlbero::RettangoloDi(const T_Cond_Common* c) const {
  return disegno_->Rettangolo(disegno_->IndiceDi(c));
}

// ---------------------------------------------------------------------------
// TDisegnoAlbero

TDisegnoAlbero::TDisegnoAlbero(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("DisegnoAlbero"));
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  // A small font that stays readable in a 16-pixel box.
  QFont f = font();
  f.setPixelSize(10);
  setFont(f);
}

void TDisegnoAlbero::Imposta(T_Quadro* top, const T_Quadro* inEdit) {
  top_ = top;
  inEdit_ = inEdit;
  Disponi();
  // When inEdit has no box, corrente_ keeps its earlier value, already clamped by Disponi.
  const int i = IndiceDi(inEdit);
  if (i >= 0) corrente_ = i;
}

void TDisegnoAlbero::Disponi() {
  caselle_.clear();
  int righe = 0;
  int colonne = 0;
  if (top_ != nullptr) {
    DisponiCaselle(*top_, 0, righe, -1, caselle_);
    for (const TCasella& c : caselle_) colonne = std::max(colonne, c.Colonna + 1);
  }
  // Keeps corrente_ a valid index, or 0 when there are no boxes. keyPressEvent checks for the
  // empty case before it indexes.
  corrente_ = std::clamp(corrente_, 0, std::max(0, static_cast<int>(caselle_.size()) - 1));
  // For 3 columns and 3 rows the width is 2*kMargine + 2*kPassoColonne + kLarghezzaCasella: the
  // last column adds a box's width, not a full step.
  dimensione_ = QSize(2 * kMargine + std::max(0, colonne - 1) * TFormAlbero::kPassoColonne +
                          TFormAlbero::kLarghezzaCasella,
                      2 * kMargine + std::max(0, righe - 1) * TFormAlbero::kPassoRighe +
                          TFormAlbero::kAltezzaCasella);
  // The scroll area does not resize its widget, so the drawing sets its own size, and that size
  // sets the scroll range.
  resize(dimensione_);
  updateGeometry();
  update();
}

QSize TDisegnoAlbero::sizeHint() const {
  return dimensione_;
}

QRect TDisegnoAlbero::Rettangolo(int indice) const {
  if (indice < 0 || indice >= static_cast<int>(caselle_.size())) return {};
  const TCasella& c = caselle_[static_cast<std::size_t>(indice)];
  return {kMargine + c.Colonna * TFormAlbero::kPassoColonne,
          kMargine + c.Riga * TFormAlbero::kPassoRighe, TFormAlbero::kLarghezzaCasella,
          TFormAlbero::kAltezzaCasella};
}

int TDisegnoAlbero::IndiceDi(const T_Cond_Common* c) const {
  if (c == nullptr) return -1;
  for (std::size_t i = 0; i < caselle_.size(); ++i) {
    if (caselle_[i].Condizione == c) return static_cast<int>(i);
  }
  return -1;
}

int TDisegnoAlbero::CasellaIn(QPoint p) const {
  for (std::size_t i = 0; i < caselle_.size(); ++i) {
    if (Rettangolo(static_cast<int>(i)).contains(p)) return static_cast<int>(i);
  }
  return -1;
}

void TDisegnoAlbero::ImpostaCorrente(int indice) {
  if (indice < 0 || indice >= static_cast<int>(caselle_.size())) return;
  corrente_ = indice;
  update();
}

void TDisegnoAlbero::paintEvent(QPaintEvent* /*e*/) {
  QPainter p(this);
  const QPalette& pal = palette();
  const int mezzo = TFormAlbero::kAltezzaCasella / 2;
  // Half the gap between one column's boxes and the next, where the connecting lines bend.
  const int gomito = (TFormAlbero::kPassoColonne - TFormAlbero::kLarghezzaCasella) / 2;

  // The lines first, under the boxes: from the right side of a Quadro to a
  // bend half way, down to the element's row and on to its left side.
  p.setPen(QPen(pal.color(QPalette::Text), 1));
  for (std::size_t i = 0; i < caselle_.size(); ++i) {
    const int g = caselle_[i].Genitore;
    if (g < 0) continue;
    const QRect da = Rettangolo(g);
    const QRect a = Rettangolo(static_cast<int>(i));
    const int x = da.right() + 1 + gomito;
    p.drawLine(da.right() + 1, da.top() + mezzo, x, da.top() + mezzo);
    p.drawLine(x, da.top() + mezzo, x, a.top() + mezzo);
    p.drawLine(x, a.top() + mezzo, a.left() - 1, a.top() + mezzo);
  }

  const QColor inEdit(255, 236, 140);
  for (std::size_t i = 0; i < caselle_.size(); ++i) {
    const T_Cond_Common* c = caselle_[i].Condizione;
    const QRect r = Rettangolo(static_cast<int>(i));
    QColor sfondo = pal.color(QPalette::Button);
    QColor testo = pal.color(QPalette::ButtonText);
    // The edited Quadro's colour wins over the selection colour. An inactive condition gets greyed
    // text whatever its background.
    if (c == inEdit_) {
      sfondo = inEdit;
      testo = Qt::black;
    } else if (c->Selezionato) {
      sfondo = pal.color(QPalette::Highlight);
      testo = pal.color(QPalette::HighlightedText);
    }
    if (!c->Attivo) testo = pal.color(QPalette::Disabled, QPalette::ButtonText);
    p.fillRect(r, sfondo);
    p.setPen(QPen(pal.color(QPalette::Text), c == inEdit_ ? 2 : 1));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(testo);
    QFont f = font();
    f.setBold(c->IsQuadro());
    p.setFont(f);
    const QRect dentro = r.adjusted(3, 0, -3, 0);
    p.drawText(dentro, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(f).elidedText(QString::fromStdString(c->Nome), Qt::ElideRight,
                                          dentro.width()));
    // The dotted focus frame is drawn just outside the box, and only while the drawing has
    // keyboard focus.
    if (hasFocus() && static_cast<int>(i) == corrente_) {
      p.setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
      p.drawRect(r.adjusted(-2, -2, 1, 1));
    }
  }
}

void TDisegnoAlbero::mousePressEvent(QMouseEvent* e) {
  const int i = CasellaIn(e->position().toPoint());
  if (i >= 0) ImpostaCorrente(i);
  QWidget::mousePressEvent(e);
}

void TDisegnoAlbero::mouseDoubleClickEvent(QMouseEvent* e) {
  const int i = CasellaIn(e->position().toPoint());
  // Only a left double click on a box chooses it.
  if (i < 0 || e->button() != Qt::LeftButton) return;
  emit scelta(caselle_[static_cast<std::size_t>(i)].Condizione);
}

void TDisegnoAlbero::keyPressEvent(QKeyEvent* e) {
  // With no boxes, keys go to the base class, and caselle_ is never indexed.
  if (caselle_.empty()) {
    QWidget::keyPressEvent(e);
    return;
  }
  const TCasella& c = caselle_[static_cast<std::size_t>(corrente_)];
  int nuova = corrente_;
  switch (e->key()) {
    case Qt::Key_Up:
      // Up and Down step through pre-order, which is also row order on screen. ImpostaCorrente
      // ignores a step past either end.
      nuova = corrente_ - 1;
      break;
    case Qt::Key_Down:
      nuova = corrente_ + 1;
      break;
    case Qt::Key_Left:
      // To the Quadro that holds it.
      if (c.Genitore >= 0) nuova = c.Genitore;
      break;
    case Qt::Key_Right:
      // To its first element.
      if (corrente_ + 1 < static_cast<int>(caselle_.size()) &&
          caselle_[static_cast<std::size_t>(corrente_ + 1)].Genitore == corrente_) {
        nuova = corrente_ + 1;
      }
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      emit scelta(c.Condizione);
      return;
    default:
      QWidget::keyPressEvent(e);
      return;
  }
  ImpostaCorrente(nuova);
  // QScrollArea::setWidget puts the drawing inside the area's viewport, so the grandparent is the
  // scroll area, which is then scrolled to the new current box.
  if (auto* area =
          qobject_cast<QScrollArea*>(parentWidget() ? parentWidget()->parentWidget() : nullptr)) {
    const QRect r = Rettangolo(corrente_);
    area->ensureVisible(r.center().x(), r.center().y(), r.width(), r.height());
  }
}

}  // namespace calvendo::ui
