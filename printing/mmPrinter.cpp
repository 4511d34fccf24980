/*
 * Turns millimetre positions into device dots with kPolliciPerMm and the device's logical
 * resolution, and draws everything through one QPainter kept in Dati beside the device and the
 * MoveTo/LineTo pen position. The finito flag orders the document: the constructor starts it
 * through BeginDoc, NewPage and EndDoc first draw the footer of the page they leave, and the
 * destructor ends a document still open. Most drawing methods test Valido and draw nothing when
 * the painter could not begin.
 */
#include "printing/mmPrinter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <algorithm>
#include <cmath>
#include <vector>

namespace calvendo::stampa {

namespace {

// The page number at the foot of every page.
QFont FontNumeroPagina() {
  QFont f(QStringLiteral("Courier New"));
  f.setPointSize(8);
  f.setStyleHint(QFont::TypeWriter);
  return f;
}

// The largest point size SetBestSize tries: a guard against a box so large
// that the loop would never end.
constexpr int kPuntiMassimi = 1000;

}  // namespace

struct TmmPrinter::Dati {
  explicit Dati(QPagedPaintDevice& d) : dispositivo(d) {}

  QPagedPaintDevice& dispositivo;
  QPainter pittore;
  QPointF penna;  // pen position of MoveTo/LineTo, in dots
  bool finito = false;
};

TmmPrinter::TmmPrinter(QPagedPaintDevice& dispositivo) : d_(std::make_unique<Dati>(dispositivo)) {
  RisX = dispositivo.logicalDpiX();
  RisY = dispositivo.logicalDpiY();
  // Marked finished first, because BeginDoc does nothing while a document is open and would
  // otherwise never begin the painter.
  d_->finito = true;
  BeginDoc();
}

TmmPrinter::~TmmPrinter() {
  if (!d_->finito) EndDoc();
}

bool TmmPrinter::Valido() const {
  return d_->pittore.isActive();
}

void TmmPrinter::DisegnaPiede() {
  // Font and pen are saved and put back, so the footer leaves the caller's settings for the rest
  // of the page or the next one.
  if (!NumerazionePagine || !Valido()) return;
  const QFont salvato = d_->pittore.font();
  const QPen pennaSalvata = d_->pittore.pen();
  d_->pittore.setFont(FontNumeroPagina());
  d_->pittore.setPen(QPen(Qt::black, 0));
  const QString testo = QStringLiteral("Pagina Nº ") + QString::number(CurrentPage);
  // The footer sits one footer-font line plus 10 mm above the bottom edge; TextHeight is measured
  // after the font switch, so it is the 8-point line. On a 297 mm page with a 3.5 mm line the text
  // top is at 283.5 mm.
  CentraStringa(testo, PageHeight() - TextHeight(QStringLiteral("Pagina Nº ")) - 10);
  d_->pittore.setPen(pennaSalvata);
  d_->pittore.setFont(salvato);
}

bool TmmPrinter::BeginDoc() {
  // A second BeginDoc while a document is open reports success without restarting it or resetting
  // the page number.
  if (!d_->finito) return true;
  // On failure finito stays true, so NewPage and EndDoc return false and Valido stays false.
  if (!d_->pittore.begin(&d_->dispositivo)) return false;
  d_->finito = false;
  CurrentPage = 1;
  d_->pittore.setRenderHint(QPainter::Antialiasing, true);
  d_->pittore.setRenderHint(QPainter::TextAntialiasing, true);
  d_->pittore.setPen(QPen(Qt::black, 0));
  d_->pittore.setBrush(Qt::NoBrush);
  return true;
}

bool TmmPrinter::EndDoc() {
  if (d_->finito) return false;
  DisegnaPiede();
  // Set before end(), so even a failing end leaves the document finished and the destructor does
  // not end it again.
  d_->finito = true;
  return d_->pittore.end();
}

bool TmmPrinter::NewPage() {
  if (d_->finito) return false;
  DisegnaPiede();
  // The footer above used the old number; the next footer shows the new one.
  ++CurrentPage;
  // A new page may give the painter back its defaults: what the caller set
  // goes on the new page too.
  const QFont font = d_->pittore.font();
  const QPen penna = d_->pittore.pen();
  const QBrush pennello = d_->pittore.brush();
  const QPointF origine = d_->pittore.brushOrigin();
  if (!d_->dispositivo.newPage()) return false;
  d_->pittore.setFont(font);
  d_->pittore.setPen(penna);
  d_->pittore.setBrush(pennello);
  d_->pittore.setBrushOrigin(origine);
  return true;
}

// ---- units ----

int TmmPrinter::mmToDotX(double mm) const {
  // Rounded to the nearest dot: 10 mm at 600 dpi is 10 × 0.03937 × 600 = 236.22, so 236 dots.
  return static_cast<int>(std::lround(mm * kPolliciPerMm * RisX));
}
int TmmPrinter::mmToDotY(double mm) const {
  return static_cast<int>(std::lround(mm * kPolliciPerMm * RisY));
}
double TmmPrinter::DotTommX(double dot) const {
  // The inverse without rounding, so a measured dot width gives fractional millimetres.
  return dot / RisX / kPolliciPerMm;
}
double TmmPrinter::DotTommY(double dot) const {
  return dot / RisY / kPolliciPerMm;
}
int TmmPrinter::mmToInch(double mm) {
  // 25.4 mm gives 25.4 × 0.03937 × 100 = 99.99998, rounded to 100 hundredths.
  return static_cast<int>(std::lround(mm * kPolliciPerMm * 100));
}
double TmmPrinter::InchTomm(double centesimi) {
  return centesimi / kPolliciPerMm / 100;
}

double TmmPrinter::PageWidth() const {
  // Width uses the X resolution and height the Y one, so dots that are not square still give true
  // millimetres.
  return DotTommX(d_->dispositivo.width());
}
double TmmPrinter::PageHeight() const {
  return DotTommY(d_->dispositivo.height());
}

// Positions are kept in fractions of a dot: rounding each mark to a whole
// dot would move it by up to half a dot, which a PDF does not need.
QPointF TmmPrinter::Punto(double x, double y) const {
  return {x * kPolliciPerMm * RisX, y * kPolliciPerMm * RisY};
}

// ---- text ----

double TmmPrinter::TextWidth(const QString& testo) const {
  // Metrics come from the painter's font on the device, so the advance is in device dots, not
  // screen pixels, before conversion.
  return DotTommX(QFontMetricsF(d_->pittore.font(), &d_->dispositivo).horizontalAdvance(testo));
}

// The height of the line the text sits on, as the canvas measures a text
// extent: the same for every text of one font.
double TmmPrinter::TextHeight(const QString& /*testo*/) const {
  const QFontMetricsF m(d_->pittore.font(), &d_->dispositivo);
  return DotTommY(m.height());
}

void TmmPrinter::TextOut(const QString& testo, double x, double y) {
  if (!Valido()) return;
  const QFontMetricsF m(d_->pittore.font(), &d_->dispositivo);
  // drawText puts the baseline at the point; adding the ascent brings the top of the text to y.
  d_->pittore.drawText(Punto(x, y) + QPointF(0, m.ascent()), testo);
}

void TmmPrinter::CentraStringa(const QString& testo, double top) {
  // Half the leftover width on each side: a 50 mm text on a 210 mm page starts at x = 80.
  TextOut(testo, (PageWidth() - TextWidth(testo)) / 2, top);
}

void TmmPrinter::ScrittaRuotata(const QString& testo, double angolo, double y, double x) {
  if (!Valido()) return;
  const QFontMetricsF m(d_->pittore.font(), &d_->dispositivo);
  // save/restore keeps the translation and rotation away from later drawing.
  d_->pittore.save();
  d_->pittore.translate(Punto(x, y));
  // QPainter turns clockwise for positive angles in its y-down coordinates, hence the minus sign
  // for a counter-clockwise turn.
  d_->pittore.rotate(-angolo);
  d_->pittore.drawText(QPointF(0, m.ascent()), testo);
  d_->pittore.restore();
}

void TmmPrinter::SetBestSize(const QString& testo, double altezza, double larghezza) {
  if (testo.isEmpty()) return;
  QFont f = d_->pittore.font();
  // Sizes are tried upward from 3 points and the loop stops at the first that does not fit: if 3
  // to 11 fit and 12 does not, punti ends at 12 and the font gets 11. When even 3 does not fit, 2
  // is set without being measured.
  int punti = 3;
  const auto entra = [&](int p) {
    f.setPointSize(p);
    const QFontMetricsF m(f, &d_->dispositivo);
    return DotTommX(m.horizontalAdvance(testo)) < larghezza && DotTommY(m.height()) < altezza;
  };
  while (punti < kPuntiMassimi && entra(punti)) ++punti;
  // Overwrites the size entra last wrote into f, which is the one that did not fit.
  f.setPointSize(std::max(1, punti - 1));
  d_->pittore.setFont(f);
}

// ---- lines and shapes ----

void TmmPrinter::MoveTo(double x, double y) {
  d_->penna = Punto(x, y);
}

void TmmPrinter::LineTo(double x, double y) {
  const QPointF arrivo = Punto(x, y);
  if (Valido()) d_->pittore.drawLine(d_->penna, arrivo);
  // The pen position moves even when nothing is drawn, so a later LineTo still starts here.
  d_->penna = arrivo;
}

void TmmPrinter::Rectangle(double x1, double y1, double x2, double y2) {
  // Four LineTo segments with the current pen, unfilled; the pen position ends back at (x1, y1).
  MoveTo(x1, y1);
  LineTo(x2, y1);
  LineTo(x2, y2);
  LineTo(x1, y2);
  LineTo(x1, y1);
}

void TmmPrinter::Clear(double x1, double y1, double x2, double y2) {
  if (!Valido()) return;
  // normalized() lets the corners come in either order; fillRect uses its own white fill, not the
  // painter's brush.
  d_->pittore.fillRect(QRectF(Punto(x1, y1), Punto(x2, y2)).normalized(), Qt::white);
}

void TmmPrinter::Cerchio(double x, double y, double diametro) {
  if (!Valido()) return;
  d_->pittore.save();
  d_->pittore.setPen(Qt::NoPen);
  // The ellipse fills the square of side diametro from (x, y); the pen is removed for it and
  // restored afterwards.
  d_->pittore.drawEllipse(QRectF(Punto(x, y), Punto(x + diametro, y + diametro)));
  d_->pittore.restore();
}

void TmmPrinter::Riquadro(double x, double y, double larghezza, double altezza) {
  if (!Valido()) return;
  d_->pittore.save();
  d_->pittore.setPen(Qt::NoPen);
  d_->pittore.drawRect(QRectF(Punto(x, y), Punto(x + larghezza, y + altezza)));
  d_->pittore.restore();
}

void TmmPrinter::Immagine(const QImage& immagine, double x, double y, double larghezza,
                          double altezza) {
  // A null image draws nothing.
  if (!Valido() || immagine.isNull()) return;
  d_->pittore.drawImage(QRectF(Punto(x, y), Punto(x + larghezza, y + altezza)), immagine);
}

// ---- font, pen, brush ----

QFont TmmPrinter::Font() const {
  return d_->pittore.font();
}

void TmmPrinter::ImpostaFont(const QFont& font) {
  if (Valido()) d_->pittore.setFont(font);
}

void TmmPrinter::ImpostaPenna(int larghezza, const QColor& colore) {
  // The width becomes dots at the X resolution: 2 hundredths at 600 dpi gives 12 dots; negative
  // widths count as 0.
  if (!Valido()) return;
  // Hundredths of an inch in device dots; 0 is the thinnest line the device
  // draws.
  d_->pittore.setPen(QPen(colore, std::max(0, larghezza) * RisX / 100.0));
}

void TmmPrinter::ImpostaPennello(const QBrush& pennello) {
  if (Valido()) d_->pittore.setBrush(pennello);
}

QPainter& TmmPrinter::Canvas() {
  return d_->pittore;
}

// ---- grids ----

void TmmPrinter::DisegnaStringGrid(const QTableWidget& griglia, double scala, double top,
                                   double left) {
  // Every row and column, starting from cell (0, 0).
  DisegnaSubStringGrid(griglia, 0, griglia.rowCount(), griglia.columnCount(), 0, scala, top, left);
}

void TmmPrinter::DisegnaSubStringGrid(const QTableWidget& griglia, int primaColonna, int righe,
                                      int colonne, int primaRiga, double scala, double top,
                                      double left) {
  // Empty or negative ranges draw nothing.
  if (!Valido() || righe <= 0 || colonne <= 0) return;
  // Cell edges: each cell is its on-screen size in pixels plus the grid line,
  // times the scale.
  std::vector<double> xs{left};
  // Edges are cumulative, colonne + 1 of them, and scala maps pixels to millimetres: 64-pixel
  // columns at scala 0.3 are 65 × 0.3 = 19.5 mm wide, so edges run left, left + 19.5, left + 39.
  for (int c = primaColonna; c < primaColonna + colonne; ++c)
    xs.push_back(xs.back() + (griglia.columnWidth(c) + 1) * scala);
  std::vector<double> ys{top};
  for (int r = primaRiga; r < primaRiga + righe; ++r)
    ys.push_back(ys.back() + (griglia.rowHeight(r) + 1) * scala);

  // Frame pen and brush are set only inside save/restore, so the caller's settings return
  // afterwards.
  d_->pittore.save();
  d_->pittore.setBrush(Qt::white);
  d_->pittore.setPen(QPen(Qt::black, 0));
  // Left padding of half a space in the current font.
  const double spazio = TextWidth(QStringLiteral(" ")) / 2;
  for (int r = 0; r < righe; ++r) {
    for (int c = 0; c < colonne; ++c) {
      const double x1 = xs[static_cast<std::size_t>(c)];
      const double x2 = xs[static_cast<std::size_t>(c) + 1];
      const double y1 = ys[static_cast<std::size_t>(r)];
      const double y2 = ys[static_cast<std::size_t>(r) + 1];
      Rectangle(x1, y1, x2, y2);
      const QTableWidgetItem* cella = griglia.item(primaRiga + r, primaColonna + c);
      // A cell with no item is framed but left empty.
      if (cella == nullptr) continue;
      const QString testo = cella->text();
      // Vertically centred plus 0.5 mm: a 20-pixel row at scala 0.3 is 6.3 mm, so a 4 mm text line
      // starts 1.15 + 0.5 = 1.65 mm below the cell top.
      TextOut(testo, x1 + spazio, y1 + (y2 - y1 - TextHeight(testo)) / 2 + 0.5);
    }
  }
  d_->pittore.restore();
}

}  // namespace calvendo::stampa
