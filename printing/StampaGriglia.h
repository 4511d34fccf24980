// Printing of a result grid (any QTableView, QTableWidget included) on the
// printer, in the print preview or into a PDF file.
//
// The grid is printed as it looks: the visible columns in their on-screen
// order and widths, the column captions when the grid shows them, the title
// on top. The rows to print are chosen by the caller. Columns that do not fit
// the page width continue on further pages, so that nothing is cut off; the
// column captions repeat at the top of every page.
#pragma once

#include <QString>
#include <vector>

class QPrinter;
class QTableView;

namespace calvendo::stampa {

struct TOpzioniStampaGriglia {
  QString Titolo;
  // Model rows to print, in print order.
  std::vector<int> Righe;
  // With colours: the grid's own cell and caption colours. Without: black
  // text on white cells, captions and title on a silver background.
  bool Colori = true;
  // Size on paper in percent of the size on screen.
  int Scala = 100;
};

// Scale of a grid of the given width in pixels: 100 % for grids wider than
// 450 pixels, 140 % up to 400 pixels, 120 % in between, so that narrow tables
// still fill a good part of the page.
int ScalaStampaGriglia(int larghezzaPixel);

// The grid's rows as they are shown: model row numbers in on-screen order
// (after sorting or moving), hidden rows left out.
std::vector<int> RigheInOrdine(const QTableView& griglia);
// Rows prima..ultima, counted from 1 in on-screen order; an empty list when
// the range is empty or outside the grid.
std::vector<int> RigheIntervallo(const QTableView& griglia, int prima, int ultima);
// The rows with at least one selected cell, in on-screen order.
std::vector<int> RigheSelezionate(const QTableView& griglia);

// The table's page settings: letter paper, margins of 12.7 mm, document
// name "Documento Quorvane". The orientation is left as the printer has it.
void ImpostaStampanteTabella(QPrinter& stampante);

// Draws the pages on the printer (or the preview's printer). Returns the
// number of pages drawn, or -1 when the printer could not be opened.
int StampaGrigliaSu(QPrinter& stampante, const QTableView& griglia,
                    const TOpzioniStampaGriglia& opzioni);

}  // namespace calvendo::stampa
