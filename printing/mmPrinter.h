// The millimetre printer: every printout that is not a grid listing (slips,
// the summary sheet, condition blocks) places text, lines, dots and boxes in
// millimetres from the top-left corner of the page.
//
// It draws through a QPainter on any paged device: a QPrinter (a real
// printer, a PDF file, or the printer of a print preview) or a QPdfWriter.
// One millimetre is 0.03937 inch both ways, as the slip calibrations were
// measured with that factor.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>
#include <memory>

class QImage;
class QPagedPaintDevice;
class QTableWidget;

namespace calvendo::stampa {

inline constexpr double kPolliciPerMm = 0.03937;

class TmmPrinter {
 public:
  // Begins the document on dispositivo with its first page open
  // (BeginDoc). The origin is the top-left corner of the device's paintable
  // area: callers that need the paper's own corner (slips, PDF files) give
  // a device with no margins.
  explicit TmmPrinter(QPagedPaintDevice& dispositivo);
  // Ends the document when EndDoc was not called.
  ~TmmPrinter();
  TmmPrinter(const TmmPrinter&) = delete;
  TmmPrinter& operator=(const TmmPrinter&) = delete;

  // The painter could begin on the device (false: nothing can be drawn; the
  // caller reports its own message).
  bool Valido() const;

  double RisX = 0;  // device dots per inch
  double RisY = 0;
  // The slips are drawn as they would go straight to the printer; kept for
  // the callers' logic, the drawing is the same.
  bool Raw = false;
  // "Pagina Nº n" at the foot of every page.
  bool NumerazionePagine = true;
  int CurrentPage = 1;

  // Begins a new document on the same device, page 1, after EndDoc (a
  // printer starts a new job). False when the device refuses.
  bool BeginDoc();
  // Footer on the last page, then the document is finished. False when the
  // device reported a failure.
  bool EndDoc();
  // Footer, then a new page with the same font, pen and brush.
  bool NewPage();

  // Text with its top-left corner at (x, y), in the current font.
  void TextOut(const QString& testo, double x, double y);
  // Text centred across the page, its top at y = top.
  void CentraStringa(const QString& testo, double top);
  // Text turned by angolo degrees counter-clockwise about its top-left
  // corner, which lies at (x, y).
  void ScrittaRuotata(const QString& testo, double angolo, double y, double x);
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  // Outline through (x1, y1), (x2, y1), (x2, y2), (x1, y2).
  void Rectangle(double x1, double y1, double x2, double y2);
  // Fills the rectangle with white; pen and brush stay as they were.
  void Clear(double x1, double y1, double x2, double y2);
  // A dot of the given diameter, top-left corner of its square at (x, y),
  // filled with the current brush, no outline.
  void Cerchio(double x, double y, double diametro);
  // A filled box (current brush), no outline.
  void Riquadro(double x, double y, double larghezza, double altezza);
  // A picture stretched into the rectangle.
  void Immagine(const QImage& immagine, double x, double y, double larghezza, double altezza);

  // The largest whole point size at which testo is narrower than larghezza
  // and lower than altezza (mm); nothing for an empty text.
  void SetBestSize(const QString& testo, double altezza, double larghezza);
  double TextWidth(const QString& testo) const;
  double TextHeight(const QString& testo) const;
  double PageWidth() const;
  double PageHeight() const;

  QFont Font() const;
  void ImpostaFont(const QFont& font);
  // Pen width in hundredths of an inch (the unit the printed blocks use:
  // 1 thin, 2 and 3 the frames).
  void ImpostaPenna(int larghezza, const QColor& colore = Qt::black);
  void ImpostaPennello(const QBrush& pennello);
  // The painter itself, for what the operations above do not cover; its
  // unit is the device dot.
  QPainter& Canvas();

  int mmToDotX(double mm) const;
  int mmToDotY(double mm) const;
  double DotTommX(double dot) const;
  double DotTommY(double dot) const;
  static int mmToInch(double mm);  // hundredths of an inch
  static double InchTomm(double centesimi);

  // A string grid drawn as a table: cells rows x colonne from
  // (primaRiga, primaColonna), cell widths and heights from the grid's own
  // in pixels (+1) times scala, framed, text vertically centred.
  void DisegnaStringGrid(const QTableWidget& griglia, double scala, double top, double left);
  void DisegnaSubStringGrid(const QTableWidget& griglia, int primaColonna, int righe, int colonne,
                            int primaRiga, double scala, double top, double left);

 private:
  // "Pagina Nº n" centred at the foot of the page, when numbering is on.
  void DisegnaPiede();
  // A point in millimetres as device dots, unrounded.
  QPointF Punto(double x, double y) const;

  struct Dati;
  std::unique_ptr<Dati> d_;
};

}  // namespace calvendo::stampa
