/*
 * Draws and edits the prediction grids: a 12-row by 3-column sign grid split into two groups of
 * six, a 3-row by 16-column results grid, table-based editors for team names and values, and a
 * two-light indicator. TGrigliaPronosticoBase holds the shared colours, the font, the focused cell
 * and the T_Colonna being edited. Subclasses supply cell geometry, painting and toggling through
 * InternoCella, Commuta and TastoProprio, while the base turns arrows, Return, Home, End and Space
 * into focus moves and toggles. Every edit goes through SegnaModifica, which sets modificato_ and
 * emits Modificato. TGrigliaCelle chains tables through prossima_, so Return runs from the last
 * cell of one table into the next.
 */
#include "ui/ControlliPronostico.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>

#include "document/Schedina.h"

namespace calvendo::ui {

namespace {

// Windows colour values of the original's defaults.
constexpr std::uint32_t kRosso = 0x0000FF;
constexpr std::uint32_t kGiallo = 0x00FFFF;
constexpr std::uint32_t kNero = 0x000000;
constexpr std::uint32_t kLime = 0x00FF00;
constexpr std::uint32_t kBianco = 0xFFFFFF;

QString TestoSegno(int colonna) {
  // Column c selects bit 1 << c of the sign mask, so columns 0, 1 and 2 give the texts of the
  // three signs.
  return Testo(SegnoToStr(1u << colonna));
}

}  // namespace

// ---------------------------------------------------------------------------
// Helpers.

QFont FontControlli(int punti) {
  QFont f = QGuiApplication::font();
  // Sizes below 7 points are raised to 7.
  f.setPointSize(std::max(punti, 7));
  return f;
}

QFont FontArial(int punti) {
  // The family is requested by name; the sans-serif hint guides the choice when it is not
  // installed.
  QFont f(QStringLiteral("Liberation Sans"));
  f.setStyleHint(QFont::SansSerif);
  f.setPointSize(std::max(punti, 7));
  return f;
}

QFont FontAdattato(QFont font, const QString& campione, int larghezza, int altezza) {
  // Shrinks one pixel at a time until the sample fits; the height may exceed the room by one
  // pixel. At 6 pixels or below the font is returned even if it still does not fit.
  for (;;) {
    const QFontMetrics fm(font);
    if (fm.horizontalAdvance(campione) <= larghezza && fm.height() <= altezza + 1) return font;
    // QFontInfo gives the real pixel size even when the font was set in points.
    const int px = QFontInfo(font).pixelSize();
    if (px <= 6) return font;
    font.setPixelSize(px - 1);
  }
}

QString Testo(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

TGrigliaPronosticoBase::TGrigliaPronosticoBase(int puntiFont, QWidget* parent)
    : QWidget(parent),
      coloreBordi_(ColoreWindows(kRosso)),
      coloreSfondo_(ColoreWindows(kGiallo)),
      coloreTesto_(ColoreWindows(kNero)),
      sfondoSelezionato_(ColoreWindows(kLime)),
      fontTesto_(FontControlli(puntiFont)) {
  // StrongFocus lets both Tab and a click give the grid the keyboard.
  setFocusPolicy(Qt::StrongFocus);
}

void TGrigliaPronosticoBase::ImpostaCellaFuoco(int riga, int colonna) {
  // Both coordinates are clamped, so Left at column 0 or Right at the last column leaves the focus
  // where it is.
  rigaFuoco_ = std::clamp(riga, 0, Righe() - 1);
  colonnaFuoco_ = std::clamp(colonna, 0, Colonne() - 1);
  update();
}

void TGrigliaPronosticoBase::keyPressEvent(QKeyEvent* e) {
  // Shortcuts of the window (Ctrl+S, ...) are not the grid's.
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
    QWidget::keyPressEvent(e);
    return;
  }
  // A subclass handles its own keys first; a key it handles skips the common navigation.
  if (TastoProprio(e)) {
    e->accept();
    return;
  }
  switch (e->key()) {
    case Qt::Key_Up:
      // On the top row Up does not move the focus but emits UscitaSopra; on the bottom row Down,
      // Return and Enter emit UscitaSotto.
      if (rigaFuoco_ > 0)
        ImpostaCellaFuoco(rigaFuoco_ - 1, colonnaFuoco_);
      else
        emit UscitaSopra();
      break;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (rigaFuoco_ + 1 < Righe())
        ImpostaCellaFuoco(rigaFuoco_ + 1, colonnaFuoco_);
      else
        emit UscitaSotto();
      break;
    case Qt::Key_Left:
      ImpostaCellaFuoco(rigaFuoco_, colonnaFuoco_ - 1);
      break;
    case Qt::Key_Right:
      ImpostaCellaFuoco(rigaFuoco_, colonnaFuoco_ + 1);
      break;
    case Qt::Key_Home:
      ImpostaCellaFuoco(rigaFuoco_, 0);
      break;
    case Qt::Key_End:
      ImpostaCellaFuoco(rigaFuoco_, Colonne() - 1);
      break;
    case Qt::Key_Space:
      Commuta(rigaFuoco_, colonnaFuoco_);
      break;
    default:
      // Keys not handled here go to QWidget's handler, which ignores them, so they can propagate
      // to the parent.
      QWidget::keyPressEvent(e);
      return;
  }
  e->accept();
}

void TGrigliaPronosticoBase::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  update();
}

void TGrigliaPronosticoBase::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  update();
}

void TGrigliaPronosticoBase::DisegnaFuoco(QPainter& p) const {
  // The frame is drawn only while the grid has focus; the focus-in and focus-out handlers repaint
  // so that it appears and disappears.
  if (!hasFocus()) return;
  const QRect r = InternoCella(rigaFuoco_, colonnaFuoco_);
  // A cell under 4 pixels leaves no room for the 2-pixel frame.
  if (r.width() < 4 || r.height() < 4) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBrush(Qt::NoBrush);
  QPen pen(palette().color(QPalette::Active, QPalette::Highlight), 2);
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  p.drawRect(QRectF(r).adjusted(1, 1, -1, -1));
  p.restore();
}

void TGrigliaPronosticoBase::SetPronostico(const T_Colonna& pronostico) {
  pronostico_ = pronostico;
  // Setting a forecast from code clears the modified flag; only edits through SegnaModifica set
  // it.
  modificato_ = false;
  update();
}

void TGrigliaPronosticoBase::SetColoreBordi(const QColor& c) {
  coloreBordi_ = c;
  update();
}
void TGrigliaPronosticoBase::SetColoreSfondo(const QColor& c) {
  coloreSfondo_ = c;
  update();
}
void TGrigliaPronosticoBase::SetColoreTesto(const QColor& c) {
  coloreTesto_ = c;
  update();
}
void TGrigliaPronosticoBase::SetSfondoSelezionato(const QColor& c) {
  sfondoSelezionato_ = c;
  update();
}
void TGrigliaPronosticoBase::SetFontTesto(const QFont& f) {
  fontTesto_ = f;
  update();
}

void TGrigliaPronosticoBase::mouseDoubleClickEvent(QMouseEvent* e) {
  // QWidget's default double-click handler calls mousePressEvent. Accepting the event here keeps a
  // double click from toggling the cell a second time.
  e->accept();
}

void TGrigliaPronosticoBase::DisegnaCella(QPainter& p, int x0, int x1, int y0, int altezza,
                                          bool marcata, const QString& testo) const {
  // The interior skips the 1-pixel left border and the 2-pixel top border. For example, x0 = 0, x1
  // = 21, y0 = 0 and altezza = 19 give the rectangle (1, 2, 20, 17).
  const QRect interno(x0 + 1, y0 + 2, x1 - x0 - 1, altezza - 2);
  p.fillRect(interno, marcata ? sfondoSelezionato_ : coloreSfondo_);
  p.setPen(coloreTesto_);
  p.drawText(interno, Qt::AlignCenter, testo);
  // Only the left border is painted here, 2 pixels taller than the cell so that it joins the
  // horizontal lines; the right edge and the horizontal lines are drawn by the caller.
  p.fillRect(x0, y0, 1, altezza + 2, coloreBordi_);
}

void TGrigliaPronosticoBase::SegnaModifica() {
  update();
  modificato_ = true;
  emit Modificato();
}

// ---------------------------------------------------------------------------
// TGraphPronostico.
//
// Drawing: the vertical grid lines are the pixel columns X mod FLSegno = 0
// (and the right edge), the horizontal ones the two pixel rows Y mod FASegno
// = 0 and 1 (Y counted without the gap): exactly the pixels where a click is
// refused, plus the one above each refused row, which belongs to the cell
// below it.

TGraphPronostico::TGraphPronostico(QWidget* parent) : TGrigliaPronosticoBase(9, parent) {}

QSize TGraphPronostico::sizeHint() const {
  return {63, 12 * 19 + kGapGruppi + 13};
}

bool TGraphPronostico::PronosticoCompleto(int /*lunghezza*/) const {
  // Complete when PartiteSezione counts at least 3 for both section 1 and section 2; the length is
  // not used.
  return PartiteSezione(pronostico_, 1) >= 3 && PartiteSezione(pronostico_, 2) >= 3;
}

QPoint TGraphPronostico::AngoloCella(int partita, int colonna) const {
  const int r = partita - 1;
  // Rows from index 6 on sit below the gap between the two groups. With ASegno() = 19, match 7 in
  // column 1 starts at (LSegno(), 114 + kGapGruppi).
  return {colonna * LSegno(), r * ASegno() + (r >= 6 ? kGapGruppi : 0)};
}

void TGraphPronostico::paintEvent(QPaintEvent* /*e*/) {
  const int l = LSegno();
  const int a = ASegno();
  // Below 3 pixels a cell has no room inside its borders, so nothing is drawn.
  if (l < 3 || a < 3) return;
  QPainter p(this);
  p.setFont(FontAdattato(FontTesto(), QStringLiteral("X"), l - 2, a - 2));
  const QColor bordi = ColoreBordi();
  for (int r = 0; r < 12; ++r) {
    const int y0 = r * a + (r >= 6 ? kGapGruppi : 0);
    // Rows reach their slot in Segni through PosizioneDiPartita, not by direct index.
    const unsigned m = pronostico_.Segni[static_cast<std::size_t>(PosizioneDiPartita(r + 1))];
    for (int c = 0; c < 3; ++c) {
      const int x0 = c * l;
      // The last column ends at width() - 1, so its width follows the widget's width.
      DisegnaCella(p, x0, c == 2 ? width() - 1 : x0 + l, y0, a, (m & (1u << c)) != 0,
                   TestoSegno(c));
    }
    // Each row draws the right edge and a 2-pixel line on its top; rows 5 and 11 also close their
    // group with a 2-pixel line below, one above the gap and one at the bottom.
    p.fillRect(width() - 1, y0, 1, a + 2, bordi);
    p.fillRect(0, y0, width(), 2, bordi);
    if (r == 5 || r == 11) p.fillRect(0, y0 + a, width(), 2, bordi);
  }
  DisegnaFuoco(p);
}

QRect TGraphPronostico::InternoCella(int riga, int colonna) const {
  const QPoint o = AngoloCella(riga + 1, colonna);
  const int x1 = colonna == 2 ? width() - 1 : o.x() + LSegno();
  // Same offsets as DisegnaCella, so the focus frame matches the painted interior.
  return {o.x() + 1, o.y() + 2, x1 - o.x() - 1, ASegno() - 2};
}

void TGraphPronostico::Commuta(int riga, int colonna) {
  auto& segno = pronostico_.Segni[static_cast<std::size_t>(PosizioneDiPartita(riga + 1))];
  // XOR toggles only the chosen sign, so one match can hold several signs at once.
  segno = static_cast<std::uint8_t>(segno ^ (1u << colonna));
  SegnaModifica();
}

bool TGraphPronostico::TastoProprio(QKeyEvent* e) {
  // The text is upper-cased, so x and X both choose the middle column.
  const QString t = e->text().toUpper();
  const int colonna = t == QStringLiteral("1")   ? 0
                      : t == QStringLiteral("X") ? 1
                      : t == QStringLiteral("2") ? 2
                                                 : -1;
  if (colonna >= 0) {
    // The focus moves to the typed column first; then that sign is toggled on the focused row.
    ImpostaCellaFuoco(RigaFuoco(), colonna);
    Commuta(RigaFuoco(), colonna);
    return true;
  }
  if (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) {
    auto& segno = pronostico_.Segni[static_cast<std::size_t>(PosizioneDiPartita(RigaFuoco() + 1))];
    // Delete and Backspace clear every sign of the focused row; SegnaModifica runs only when
    // something was set.
    if (segno != 0) {
      segno = 0;
      SegnaModifica();
    }
    return true;
  }
  return false;
}

void TGraphPronostico::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const int l = LSegno();
  const int a = ASegno();
  if (l <= 0 || a <= 0) return;
  const int x = e->position().toPoint().x();
  int y = e->position().toPoint().y();
  // The gap between the two sections; below it Y is counted without the gap.
  if (6 * a < y && y < 6 * a + kGapGruppi) return;
  if (y >= 6 * a + kGapGruppi) y -= kGapGruppi;
  // Clicks on grid lines are refused: an x that is a multiple of l, a y with y % a == 1, or a y
  // past the last row's interior. With a = 19, y = 39 gives 39 % 19 = 1 and is refused, while y =
  // 40 falls in row 2.
  if (x < 0 || y < 0 || y > 12 * a - 2 || x % l == 0 || y % a == 1) return;
  const int r = y / a;
  const int c = x / l;
  if (r > 11 || c > 2) return;
  sxPremuto_ = true;
  ImpostaCellaFuoco(r, c);
  Commuta(r, c);
}

void TGraphPronostico::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) sxPremuto_ = false;
}

// ---------------------------------------------------------------------------
// TGraphPronosticoRisultati (the same drawing scheme, without the gap).

TGraphPronosticoRisultati::TGraphPronosticoRisultati(QWidget* parent)
    : TGrigliaPronosticoBase(7, parent) {}

QSize TGraphPronosticoRisultati::sizeHint() const {
  return {336, 3 * 19 + 4};
}

bool TGraphPronosticoRisultati::PronosticoCompleto(int /*lunghezza*/) const {
  // Complete as soon as any word from index 1 to 10 is not zero.
  for (int k = 1; k <= 10; ++k) {
    if (pronostico_.Risultati[static_cast<std::size_t>(k)] != 0) return true;
  }
  return false;
}

QPoint TGraphPronosticoRisultati::AngoloCella(int partita, int risultato) const {
  // Matches 13 to 15 map to rows 0 to 2, and results 1 to 16 map to columns 0 to 15.
  return {(risultato - 1) * LCella(), (partita - 13) * ACella()};
}

void TGraphPronosticoRisultati::paintEvent(QPaintEvent* /*e*/) {
  const int w = LCella();
  const int h = ACella();
  if (w < 3 || h < 3) return;
  QPainter p(this);
  // The font shrinks until the sample "0-0" fits the cell interior.
  p.setFont(FontAdattato(FontTesto(), QStringLiteral("0-0"), w - 2, h - 2));
  const QColor bordi = ColoreBordi();
  for (int r = 0; r < 3; ++r) {
    const int y0 = r * h;
    const unsigned m = pronostico_.Risultati[static_cast<std::size_t>(r + 1)];
    for (int c = 0; c < 16; ++c) {
      const int x0 = c * w;
      DisegnaCella(p, x0, c == 15 ? width() - 1 : x0 + w, y0, h, (m & (1u << c)) != 0,
                   Testo(NomiRisultati[static_cast<std::size_t>(c + 1)]));
    }
    p.fillRect(width() - 1, y0, 1, h + 2, bordi);
    p.fillRect(0, y0, width(), 2, bordi);
  }
  p.fillRect(0, 3 * h, width(), 2, bordi);
  if (golCasa_ >= 0 && hasFocus()) {
    // The home goals typed so far, waiting for the away goals.
    const QRect r = InternoCella(RigaFuoco(), ColonnaFuoco());
    // The pending cell is covered with the base colour and shows the home goals followed by a
    // dash.
    p.fillRect(r, palette().color(QPalette::Base));
    p.setPen(palette().color(QPalette::Text));
    p.drawText(r, Qt::AlignCenter, QStringLiteral("%1-").arg(golCasa_));
  }
  DisegnaFuoco(p);
}

QRect TGraphPronosticoRisultati::InternoCella(int riga, int colonna) const {
  const QPoint o = AngoloCella(riga + 13, colonna + 1);
  const int x1 = colonna == 15 ? width() - 1 : o.x() + LCella();
  return {o.x() + 1, o.y() + 2, x1 - o.x() - 1, ACella() - 2};
}

void TGraphPronosticoRisultati::Commuta(int riga, int colonna) {
  auto& parola = pronostico_.Risultati[static_cast<std::size_t>(riga + 1)];
  // Each row keeps its 16 results as the bits of a 16-bit word; XOR toggles one of them.
  parola = static_cast<std::uint16_t>(parola ^ (1u << colonna));
  SegnaModifica();
}

bool TGraphPronosticoRisultati::TastoProprio(QKeyEvent* e) {
  const QString t = e->text().toUpper();
  const int r = RigaFuoco();
  // Digits 0 to 3 build a score in two keystrokes: the first is kept as the home goals, and the
  // second picks the result.
  if (t.size() == 1 && t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('3')) {
    const int gol = t[0].digitValue();
    if (golCasa_ < 0) {
      golCasa_ = gol;
      update();
      return true;
    }
    // Typing 2 and then 1 calls IndiceRisultato(2, 1); the 1-based index it returns, less one, is
    // the column that is focused and toggled.
    const int esito = IndiceRisultato(golCasa_, gol);
    golCasa_ = -1;
    ImpostaCellaFuoco(r, esito - 1);
    Commuta(r, esito - 1);
    return true;
  }
  if (t == QStringLiteral("-")) return true;  // between the home and the away goals
  if (t == QStringLiteral("A")) {
    // A also drops any half-typed score and toggles the last result column.
    golCasa_ = -1;
    ImpostaCellaFuoco(r, kNumeroRisultati - 1);
    Commuta(r, kNumeroRisultati - 1);
    return true;
  }
  // Backspace with a half-typed score only cancels the score; a second Backspace, or Delete,
  // clears the row.
  if (e->key() == Qt::Key_Backspace && golCasa_ >= 0) {
    golCasa_ = -1;
    update();
    return true;
  }
  if (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) {
    auto& parola = pronostico_.Risultati[static_cast<std::size_t>(r + 1)];
    if (parola != 0) {
      parola = 0;
      SegnaModifica();
    }
    return true;
  }
  // Any other key abandons a score half typed.
  if (golCasa_ >= 0) {
    golCasa_ = -1;
    update();
  }
  return false;
}

void TGraphPronosticoRisultati::focusOutEvent(QFocusEvent* e) {
  // A half-typed score is dropped before the base repaints, so it is not shown again when the
  // focus comes back.
  golCasa_ = -1;
  TGrigliaPronosticoBase::focusOutEvent(e);
}

void TGraphPronosticoRisultati::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const int w = LCella();
  const int h = ACella();
  if (w <= 0 || h <= 0) return;
  const int x = e->position().toPoint().x();
  const int y = e->position().toPoint().y();
  // The same line rule as the sign grid, without the gap.
  if (x < 0 || y < 0 || y > 3 * h - 2 || x % w == 0 || y % h == 1) return;
  const int r = y / h;
  const int c = x / w;
  if (r > 2 || c > 15) return;
  // A click drops any half-typed score before it toggles.
  golCasa_ = -1;
  ImpostaCellaFuoco(r, c);
  Commuta(r, c);
}

// ---------------------------------------------------------------------------
// TGrigliaCelle.

namespace {

// The in-place editor of the grids: a frameless line edit; Enter commits and
// closes it (the grid then moves on), the grid's key filter applies to every
// key typed into it.
class TDelegatoCelle : public QStyledItemDelegate {
 public:
  explicit TDelegatoCelle(TGrigliaCelle* griglia) : QStyledItemDelegate(griglia), g_(griglia) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& /*opzioni*/,
                        const QModelIndex& indice) const override {
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    e->setFont(g_->font());
    e->setTextMargins(1, 0, 1, 0);
    // The editor takes the item's alignment, so its text lines up with the cell text.
    e->setAlignment(Qt::Alignment(indice.data(Qt::TextAlignmentRole).toInt()));
    return e;
  }

  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opzioni,
                            const QModelIndex& /*indice*/) const override {
    editor->setGeometry(opzioni.rect);
  }

 protected:
  // Filters key presses that reach the line edit. Every key is reported through TastoPremuto.
  // Return and Enter commit and close with SubmitModelCache, so closeEditor moves on. Characters
  // the grid refuses are swallowed.
  bool eventFilter(QObject* oggetto, QEvent* evento) override {
    auto* editor = qobject_cast<QLineEdit*>(oggetto);
    if (editor && evento->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(evento);
      emit g_->TastoPremuto();
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
        return true;
      }
      // The count is the text that remains once the typed key replaces the selection. For example,
      // text "12" with "2" selected counts as 1 character.
      const int caratteri = static_cast<int>(editor->text().size() - editor->selectedText().size());
      if (!g_->TastoAmmessoInCella(k->text(), caratteri)) return true;
    }
    return QStyledItemDelegate::eventFilter(oggetto, evento);
  }

 private:
  TGrigliaCelle* g_;
};

bool TastoInvio(const QKeyEvent* e) {
  return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

}  // namespace

TGrigliaCelle::TGrigliaCelle(int righe, int colonne, int primaColonnaEditabile, QWidget* parent)
    : QTableWidget(righe, colonne, parent), primaColonna_(primaColonnaEditabile) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setMinimumSectionSize(0);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::NoFrame);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  // Any key typed on a cell opens the editor, so typing starts an edit at once.
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                  QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  setTabKeyNavigation(true);
  setItemDelegate(new TDelegatoCelle(this));
  setTextElideMode(Qt::ElideNone);
  // The line closing the grid at the top and on the left lies in a 1-pixel
  // margin, drawn in the grid line colour.
  setViewportMargins(1, 1, 0, 0);
  QStyleOptionViewItem opzioni;
  opzioni.initFrom(this);
  // The style's grid line colour is used for the margin lines; if the style gives none, or a
  // transparent one, the palette's Mid colour is used.
  linea_ = QColor::fromRgba(
      static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &opzioni, this)));
  if (!linea_.isValid() || linea_.alpha() == 0) linea_ = palette().color(QPalette::Mid);
  for (int r = 0; r < righe; ++r) {
    // Every cell gets an item, so item() finds one in every cell.
    for (int c = 0; c < colonne; ++c) setItem(r, c, new QTableWidgetItem);
  }
}

void TGrigliaCelle::ImpostaGeometria(const std::vector<int>& larghezze, int altezzaRiga) {
  // Each column and row gets one extra pixel for its grid line, and the size gets one more for the
  // margin. Widths {20, 80, 80} and a row height of 18 with 6 rows give 1 + 21 + 81 + 81 = 184 by
  // 1 + 6 * 19 = 115.
  int larghezza = 1;
  for (int c = 0; c < columnCount() && c < static_cast<int>(larghezze.size()); ++c) {
    horizontalHeader()->resizeSection(c, larghezze[static_cast<std::size_t>(c)] + 1);
    larghezza += larghezze[static_cast<std::size_t>(c)] + 1;
  }
  verticalHeader()->setDefaultSectionSize(altezzaRiga + 1);
  for (int r = 0; r < rowCount(); ++r) verticalHeader()->resizeSection(r, altezzaRiga + 1);
  setFixedSize(larghezza, 1 + rowCount() * (altezzaRiga + 1));
}

bool TGrigliaCelle::event(QEvent* e) {
  // The table paints first; then the two margin lines are drawn on the widget itself, outside the
  // viewport.
  const bool esito = QTableWidget::event(e);
  if (e->type() == QEvent::Paint) {
    QPainter p(this);
    p.fillRect(0, 0, width(), 1, linea_);
    p.fillRect(0, 0, 1, height(), linea_);
  }
  return esito;
}

void TGrigliaCelle::updateGeometries() {
  // The table sets its margins from its (hidden) headers: keep ours.
  QTableWidget::updateGeometries();
  setViewportMargins(1, 1, 0, 0);
}

QString TGrigliaCelle::Cella(int riga, int colonna) const {
  const QTableWidgetItem* i = item(riga, colonna);
  return i ? i->text() : QString();
}

void TGrigliaCelle::ImpostaCella(int riga, int colonna, const QString& testo) {
  // Signals are blocked, so filling cells from code emits no change signals.
  const QSignalBlocker blocco(this);
  QTableWidgetItem* i = item(riga, colonna);
  if (!i) {
    i = new QTableWidgetItem;
    setItem(riga, colonna, i);
  }
  i->setText(testo);
}

bool TGrigliaCelle::viewportEvent(QEvent* e) {
  // Long team names do not fit the narrow cells: the whole text shows on hover.
  if (e->type() == QEvent::ToolTip) {
    const auto* h = static_cast<QHelpEvent*>(e);
    const QTableWidgetItem* i = itemAt(h->pos());
    if (i != nullptr && !i->text().isEmpty() &&
        fontMetrics().horizontalAdvance(i->text()) > visualItemRect(i).width() - 4) {
      QToolTip::showText(h->globalPos(), i->text(), viewport());
    } else {
      QToolTip::hideText();
    }
    return true;
  }
  return QTableWidget::viewportEvent(e);
}

QLineEdit* TGrigliaCelle::EditorAperto() const {
  // There is an editor only while editing, and it is the index widget of the current cell.
  if (state() != QAbstractItemView::EditingState) return nullptr;
  return qobject_cast<QLineEdit*>(indexWidget(currentIndex()));
}

void TGrigliaCelle::ModificaCella(int riga, int colonna) {
  // The focus is set first so that the editor opens in a focused view.
  setFocus(Qt::OtherFocusReason);
  setCurrentCell(riga, colonna);
  edit(currentIndex());
}

void TGrigliaCelle::Avanza() {
  int r = currentRow();
  int c = currentColumn();
  // With no current cell, the edit starts at row 0 in the first editable column; a fixed column
  // jumps to the first editable one; otherwise the edit moves one column right, and after the last
  // column goes to the next row. With 3 columns and first editable column 1, (0, 2) goes to (1,
  // 1); past the last row, the next grid opens at its row 0.
  if (r < 0 || c < 0) {
    r = 0;
    c = primaColonna_;
  } else if (c < primaColonna_) {
    c = primaColonna_;
  } else if (c + 1 < columnCount()) {
    ++c;
  } else {
    c = primaColonna_;
    ++r;
  }
  if (r < rowCount()) {
    ModificaCella(r, c);
  } else if (prossima_) {
    prossima_->ModificaCella(0, prossima_->primaColonna_);
  }
}

bool TGrigliaCelle::TastoAmmessoInCella(const QString& /*testo*/, int /*caratteri*/) const {
  // The default allows every key; TGrigliaValori narrows it.
  return true;
}

void TGrigliaCelle::keyPressEvent(QKeyEvent* e) {
  emit TastoPremuto();
  // Return outside the editor moves to the next cell; inside the editor the delegate's filter
  // handles Return first.
  if (TastoInvio(e)) {
    if (state() != QAbstractItemView::EditingState) Avanza();
    e->accept();
    return;
  }
  // A refused character must not open the editor either.
  if (!TastoAmmessoInCella(e->text(), 0)) {
    e->accept();
    return;
  }
  QTableWidget::keyPressEvent(e);
}

void TGrigliaCelle::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // The edited cell: the current one may already have moved on (a click on
  // another cell closes the editor after the move).
  const QModelIndex cella = editor ? indexAt(editor->geometry().center()) : currentIndex();
  const int r = cella.row();
  const int c = cella.column();
  QTableWidget::closeEditor(editor, hint);
  // A reverted edit emits nothing. A commit emits ModificaConclusa for the edited cell, and only a
  // SubmitModelCache close advances.
  if (hint == QAbstractItemDelegate::RevertModelCache) return;
  emit ModificaConclusa(r, c);
  if (hint == QAbstractItemDelegate::SubmitModelCache) Avanza();
}

// ---------------------------------------------------------------------------
// TEditPartite.

TEditPartite::TEditPartite(QWidget* parent) : QWidget(parent) {
  for (int i = 1; i <= 3; ++i) {
    // Grids 1 and 2 have 6 rows and grid 3 has 3, 15 rows in all; column 0 numbers the rows, and
    // columns 1 and 2 hold the home and away teams.
    const int righe = i == 3 ? 3 : 6;
    auto* g = new TGrigliaCelle(righe, 3, 1, this);
    g->setObjectName(QStringLiteral("Grid%1").arg(i));
    for (int r = 0; r < righe; ++r) {
      QTableWidgetItem* n = g->item(r, 0);
      n->setText(QString::number(r + 1));
      // With no flags, the number column cannot be selected or edited.
      n->setFlags(Qt::NoItemFlags);
      n->setTextAlignment(Qt::AlignCenter);
      n->setBackground(ColoreWindows(kBianco));
      n->setForeground(ColoreWindows(kNero));
      for (int c = 1; c <= 2; ++c) {
        g->item(r, c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      }
    }
    // Any key sets modificato_ without a signal; Modificato is emitted only when an edit is
    // concluded.
    connect(g, &TGrigliaCelle::TastoPremuto, this, [this] { modificato_ = true; });
    connect(g, &TGrigliaCelle::ModificaConclusa, this, [this] {
      modificato_ = true;
      emit Modificato();
    });
    griglie_[static_cast<std::size_t>(i - 1)] = g;
  }
  // The chain makes Return run from grid 1 to grid 2 and then to grid 3.
  griglie_[0]->SetProssimaGriglia(griglie_[1]);
  griglie_[1]->SetProssimaGriglia(griglie_[2]);
  Disponi();
}

int TEditPartite::TopGriglia(int i) const {
  // Grid i starts after (i - 1) blocks of six rows of celHeight_ + 1 pixels and (i - 1) gaps. With
  // celHeight_ = 18, grid 3 starts at 228 + 2 * kGapGruppi.
  return 6 * (i - 1) * (celHeight_ + 1) + (i - 1) * kGapGruppi;
}

void TEditPartite::Disponi() {
  for (int i = 1; i <= 3; ++i) {
    TGrigliaCelle* g = Griglia(i);
    // Column 0 is 20 pixels wide; the two team columns are celWidth_ wide.
    g->ImpostaGeometria({20, celWidth_, celWidth_}, celHeight_);
    g->move(0, TopGriglia(i));
  }
  setFixedSize(LarghezzaGriglia(), 2 * AltezzaGriglia(6) + AltezzaGriglia(3) + 2 * kGapGruppi);
}

void TEditPartite::SetCelWidth(int w) {
  celWidth_ = w;
  Disponi();
}

void TEditPartite::SetCelHeight(int h) {
  celHeight_ = h;
  Disponi();
}

void TEditPartite::SetFont(const QFont& f) {
  for (TGrigliaCelle* g : griglie_) g->setFont(f);
}

void TEditPartite::SetSchedina(const T_Schedina& schedina) {
  for (int m = 1; m <= kNumeroPartite; ++m) {
    // Match m goes to grid (m - 1) / 6 + 1, row (m - 1) % 6; match 14 is grid 3, row 1.
    TGrigliaCelle* g = Griglia((m - 1) / 6 + 1);
    const int r = (m - 1) % 6;
    const TPartitaSchedina& p = PartitaSchedina(schedina, m);
    g->ImpostaCella(r, 1, Testo(p.SquadraCasa.Testo()));
    g->ImpostaCella(r, 2, Testo(p.SquadraFuoriCasa.Testo()));
  }
  // Text loaded from the form is not an edit, so the flag is cleared.
  modificato_ = false;
}

void TEditPartite::GetSchedina(T_Schedina& schedina) const {
  for (int m = 1; m <= kNumeroPartite; ++m) {
    const TGrigliaCelle* g = Griglia((m - 1) / 6 + 1);
    const int r = (m - 1) % 6;
    TPartitaSchedina& p = PartitaSchedina(schedina, m);
    p.SquadraCasa.Imposta(g->Cella(r, 1).toStdString());
    p.SquadraFuoriCasa.Imposta(g->Cella(r, 2).toStdString());
  }
}

// ---------------------------------------------------------------------------
// TSemaforo.

TSemaforo::TSemaforo(QWidget* parent)
    : QWidget(parent), sfondo_(palette().color(QPalette::Button)) {
  setFixedSize(2 * kLeftGap + kDiametro, 2 * kTopGap + kDeltaY + kDiametro);
}

void TSemaforo::SetStato(bool stato) {
  // Setting the same state again does not repaint.
  if (stato == stato_) return;
  stato_ = stato;
  update();
}

void TSemaforo::SetColoreSfondo(const QColor& c) {
  sfondo_ = c;
  update();
}

void TSemaforo::paintEvent(QPaintEvent* /*e*/) {
  QPainter p(this);
  p.fillRect(rect(), sfondo_);
  p.setPen(palette().color(QPalette::Dark));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(ColoreWindows(kNero));
  // When stato is false, the top circle takes kRosso and the lower one kBianco; when it is true,
  // the top one is kBianco and the lower one kLime.
  p.setBrush(stato_ ? ColoreWindows(kBianco) : ColoreWindows(kRosso));
  p.drawEllipse(QRectF(kLeftGap + 0.5, kTopGap + 0.5, kDiametro - 1, kDiametro - 1));
  p.setBrush(stato_ ? ColoreWindows(kLime) : ColoreWindows(kBianco));
  p.drawEllipse(QRectF(kLeftGap + 0.5, kTopGap + kDeltaY + 0.5, kDiametro - 1, kDiametro - 1));
}

// ---------------------------------------------------------------------------
// TGrigliaValori.

TGrigliaValori::TGrigliaValori(int maxCaratteri, QWidget* parent)
    : TGrigliaCelle(6, 3, 0, parent), maxCaratteri_(maxCaratteri) {
  for (int r = 0; r < rowCount(); ++r) {
    for (int c = 0; c < columnCount(); ++c) item(r, c)->setTextAlignment(Qt::AlignCenter);
  }
  // Three columns of kLarghezzaCella and rows 19 pixels high; every column is editable, since the
  // first editable column is 0.
  ImpostaGeometria({kLarghezzaCella, kLarghezzaCella, kLarghezzaCella}, 19);
}

bool TGrigliaValori::TastoAmmessoInCella(const QString& testo, int caratteri) const {
  // Keys without a character (arrows, Home, End) and Delete keep their
  // editing meaning; every character goes through the percentage-cell key rule.
  if (testo.isEmpty() || testo == QStringLiteral("\x7f")) return true;
  // Multi-character text and any non-ASCII character are refused. A single ASCII character goes to
  // TastoAmmesso with the count of characters already present and maxCaratteri_.
  if (testo.size() != 1 || testo[0].unicode() >= 0x80) return false;
  return TastoAmmesso(static_cast<char>(testo[0].unicode()), static_cast<std::size_t>(caratteri),
                      static_cast<std::size_t>(maxCaratteri_));
}

}  // namespace calvendo::ui
