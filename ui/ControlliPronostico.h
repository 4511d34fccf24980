// The parts of the ticket editor: the sign forecast grid, the
// exact-score forecast grid, the three team-name grids, the traffic light and
// the 6 x 3 percentage or value grid; plus the small drawing helpers the
// other controls share (Windows colours, fonts that fit).
//
// Every control keeps a copy of its game record and reports each user change
// through the signal Modificato() (the original's OnModificato).
#pragma once

#include <QAbstractItemDelegate>
#include <QColor>
#include <QFont>
#include <QString>
#include <QTableWidget>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/ArrayPartite.h"
#include "model/Colonna.h"

class QLineEdit;
class QPainter;

namespace calvendo::ui {

// ---------------------------------------------------------------------------
// Shared helpers.

// A Windows colour value (hexadecimal blue-green-red, 0xBBGGRR) as a QColor:
// ColoreWindows(0xFF8000) is RGB(0, 128, 255).
constexpr QRgb RgbDaWindows(std::uint32_t bgr) {
  return qRgb(static_cast<int>(bgr & 0xFFu), static_cast<int>((bgr >> 8) & 0xFFu),
              static_cast<int>((bgr >> 16) & 0xFFu));
}
inline QColor ColoreWindows(std::uint32_t bgr) {
  return QColor(RgbDaWindows(bgr));
}

// "Ms Sans Serif" and "Small Fonts" of the original: the desktop default sans
// font at the given size, never below a readable 7 points.
QFont FontControlli(int punti);
// "Arial": Liberation Sans (or the default sans) at the given size.
QFont FontArial(int punti);
// The font made smaller (down to 6 pixels) until Campione fits Larghezza x
// Altezza pixels.
QFont FontAdattato(QFont font, const QString& campione, int larghezza, int altezza);

// A text of the model (UTF-8) as a QString and back.
QString Testo(std::string_view utf8);

// ---------------------------------------------------------------------------
// What the two forecast grids share: the forecast they edit, their colours and
// font, the change report, the drawing of one cell (marked or not, with its
// text and its red borders) and the keyboard: the grid takes the focus on a
// click or with Tab and keeps a focus cell, framed while it has the focus.
// Arrows move the focus cell, Space toggles it, Enter goes to the next row;
// Up from the first row and Down or Enter from the last one leave the grid
// (UscitaSopra, UscitaSotto), so that the owner can hand the focus on.
class TGrigliaPronosticoBase : public QWidget {
  Q_OBJECT
 public:
  // Copies the column, clears the modified flag and redraws; no change report.
  void SetPronostico(const T_Colonna& pronostico);
  const T_Colonna& Pronostico() const { return pronostico_; }
  bool GetModificato() const { return modificato_; }

  // The focus cell: row 0 .. Righe() - 1, column 0 .. Colonne() - 1.
  int RigaFuoco() const { return rigaFuoco_; }
  int ColonnaFuoco() const { return colonnaFuoco_; }
  void ImpostaCellaFuoco(int riga, int colonna);
  virtual int Righe() const = 0;
  virtual int Colonne() const = 0;

  void SetColoreBordi(const QColor& c);
  void SetColoreSfondo(const QColor& c);
  void SetColoreTesto(const QColor& c);
  void SetSfondoSelezionato(const QColor& c);
  QColor ColoreBordi() const { return coloreBordi_; }
  QColor ColoreSfondo() const { return coloreSfondo_; }
  QColor ColoreTesto() const { return coloreTesto_; }
  QColor SfondoSelezionato() const { return sfondoSelezionato_; }
  void SetFontTesto(const QFont& f);
  QFont FontTesto() const { return fontTesto_; }

 signals:
  void Modificato();
  // Up from the first row; Down or Enter from the last row.
  void UscitaSopra();
  void UscitaSotto();

 protected:
  TGrigliaPronosticoBase(int puntiFont, QWidget* parent);
  // The second press of a double click already came as a press.
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  // One cell from x0 to x1 with its top grid line at y0, altezza high: the
  // inside filled by the mark, the text centred, the left border.
  void DisegnaCella(QPainter& p, int x0, int x1, int y0, int altezza, bool marcata,
                    const QString& testo) const;
  // The frame of the focus cell, drawn last while the grid has the focus.
  void DisegnaFuoco(QPainter& p) const;
  // The inside of a cell (the rectangle DisegnaCella fills).
  virtual QRect InternoCella(int riga, int colonna) const = 0;
  // Toggles the mark of a cell.
  virtual void Commuta(int riga, int colonna) = 0;
  // The keys of the grid's own kind (signs, scores); true when used.
  virtual bool TastoProprio(QKeyEvent* e) = 0;
  // The user toggled a mark: redraw and report.
  void SegnaModifica();

  T_Colonna pronostico_{};

 private:
  QColor coloreBordi_;
  QColor coloreSfondo_;
  QColor coloreTesto_;
  QColor sfondoSelezionato_;
  QFont fontTesto_;
  bool modificato_ = false;
  int rigaFuoco_ = 0;
  int colonnaFuoco_ = 0;
};

// ---------------------------------------------------------------------------
// Sign forecast grid: 12 rows (matches 1-12) x 3 cells ("1", "X", "2"); rows
// 7-12 sit GapGruppi pixels lower. Only the sign bytes of slots 1-6 and 11-16
// are edited here.
class TGraphPronostico : public TGrigliaPronosticoBase {
  Q_OBJECT
 public:
  explicit TGraphPronostico(QWidget* parent = nullptr);

  // At least 3 of slots 1-10 and 3 of slots 11-20 hold a sign (the length is
  // not used).
  bool PronosticoCompleto(int lunghezza) const;
  // The marked cells' colour (FSfondoSegnoSelezionato).
  void SetSfondoSegnoSelezionato(const QColor& c) { SetSfondoSelezionato(c); }
  QColor SfondoSegnoSelezionato() const { return SfondoSelezionato(); }

  // Cell width and height (FLSegno, FASegno), from the control's size.
  int LSegno() const { return width() / 3; }
  int ASegno() const { return (height() - kGapGruppi) / 12; }
  // Top-left corner of the cell of match 1..12, sign column 0..2 (on its
  // upper grid line), for the owner and the tests.
  QPoint AngoloCella(int partita, int colonna) const;
  bool SxPremuto() const { return sxPremuto_; }

  // Row r is match r + 1; columns "1", "X", "2".
  int Righe() const override { return 12; }
  int Colonne() const override { return 3; }

  static constexpr int kGapGruppi = 5;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  QSize sizeHint() const override;
  QRect InternoCella(int riga, int colonna) const override;
  void Commuta(int riga, int colonna) override;
  // "1", "X" and "2" toggle that sign of the focus match; Delete and
  // Backspace clear the match.
  bool TastoProprio(QKeyEvent* e) override;

 private:
  bool sxPremuto_ = false;
};

// ---------------------------------------------------------------------------
// Exact-score forecast grid: 3 rows (matches 13-15, slots 21-23) x 16 cells
// (the outcomes "0-0" .. "A").
class TGraphPronosticoRisultati : public TGrigliaPronosticoBase {
  Q_OBJECT
 public:
  explicit TGraphPronosticoRisultati(QWidget* parent = nullptr);

  // True when any outcome word of slots 21-30 is non-zero.
  bool PronosticoCompleto(int lunghezza) const;

  int LCella() const { return width() / 16; }
  int ACella() const { return height() / 3; }
  // Top-left corner of the cell of match 13..15, outcome 1..16.
  QPoint AngoloCella(int partita, int risultato) const;

  // Row r is match 13 + r; column c is outcome c + 1.
  int Righe() const override { return 3; }
  int Colonne() const override { return 16; }
  // The home goals typed so far of a score being typed ("1" of "1-2"), or -1.
  int GolCasaDigitati() const { return golCasa_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  QSize sizeHint() const override;
  QRect InternoCella(int riga, int colonna) const override;
  void Commuta(int riga, int colonna) override;
  // A score typed as in the column editor's score fields: the home goals,
  // an optional "-", the away goals (each 0 to 3) toggle that outcome of
  // the focus match; "A" toggles "A" (every other score). Backspace drops
  // the home goals typed, or else clears the match like Delete.
  bool TastoProprio(QKeyEvent* e) override;

 private:
  int golCasa_ = -1;
};

// ---------------------------------------------------------------------------
// A string grid edited in place, with the Enter navigation of the editor's
// grids: Enter moves to the next editable cell of the row, from the last one
// to the first editable cell of the next row, and from the last row into the
// next grid (when there is one) in edit mode. Row heights and column widths
// are the pixel sizes of the original; the grid line is inside each section,
// and a 1-pixel line closes the grid at the top and on the left.
class TGrigliaCelle : public QTableWidget {
  Q_OBJECT
 public:
  TGrigliaCelle(int righe, int colonne, int primaColonnaEditabile, QWidget* parent = nullptr);

  // Column widths and row height without the grid line; the grid takes the
  // fixed size they give.
  void ImpostaGeometria(const std::vector<int>& larghezze, int altezzaRiga);
  void SetProssimaGriglia(TGrigliaCelle* g) { prossima_ = g; }
  TGrigliaCelle* ProssimaGriglia() const { return prossima_; }

  QString Cella(int riga, int colonna) const;
  // Writes a cell without any change report.
  void ImpostaCella(int riga, int colonna, const QString& testo);

  // Selects the cell, gives the grid the focus and opens the in-place editor.
  void ModificaCella(int riga, int colonna);
  // The Enter step from the current cell.
  void Avanza();
  // The open in-place editor, if any.
  QLineEdit* EditorAperto() const;

  int PrimaColonnaEditabile() const { return primaColonna_; }

 protected:
  bool viewportEvent(QEvent* e) override;

 public:
  // Key filter of the in-place editor and of the grid: false refuses a key
  // typed with Caratteri characters already in the cell.
  virtual bool TastoAmmessoInCella(const QString& testo, int caratteri) const;

 signals:
  // A key reached the grid or its editor (any key marks the owner modified).
  void TastoPremuto();
  // An in-place edit finished (committed, not cancelled).
  void ModificaConclusa(int riga, int colonna);

 protected:
  // Draws the closing lines at the top and on the left.
  bool event(QEvent* e) override;
  void updateGeometries() override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  QColor linea_;
  int primaColonna_;
  TGrigliaCelle* prossima_ = nullptr;
};

// ---------------------------------------------------------------------------
// The 15 matches: three grids of 6, 6 and 3 rows, each with a fixed number
// column (1-6, 1-6, 1-3 on white) and the home and away team names.
class TEditPartite : public QWidget {
  Q_OBJECT
 public:
  explicit TEditPartite(QWidget* parent = nullptr);

  // Names of matches 1-15 into the cells; clears the modified flag.
  void SetSchedina(const T_Schedina& schedina);
  // The cells back into the ticket, each name cut to 30 characters (the other
  // positions are left as they are).
  void GetSchedina(T_Schedina& schedina) const;
  void SetFont(const QFont& f);

  void SetCelWidth(int w);
  void SetCelHeight(int h);
  int CelWidth() const { return celWidth_; }
  int CelHeight() const { return celHeight_; }
  bool GetModificato() const { return modificato_; }

  // Grid 1..3.
  TGrigliaCelle* Griglia(int i) const { return griglie_[static_cast<std::size_t>(i - 1)]; }
  // Top of grid 1..3 inside the control.
  int TopGriglia(int i) const;
  int LarghezzaGriglia() const { return 20 + 2 * (celWidth_ + 1) + 2; }
  int AltezzaGriglia(int righe) const { return (celHeight_ + 1) * righe + 1; }

  static constexpr int kGapGruppi = 5;

 signals:
  void Modificato();

 private:
  void Disponi();

  int celWidth_ = 80;
  int celHeight_ = 17;
  bool modificato_ = false;
  std::array<TGrigliaCelle*, 3> griglie_{};
};

// ---------------------------------------------------------------------------
// Traffic light: red above while the state is false, lime below when true.
class TSemaforo : public QWidget {
  Q_OBJECT
 public:
  explicit TSemaforo(QWidget* parent = nullptr);
  // Redraws only when the state changes.
  void SetStato(bool stato);
  bool Stato() const { return stato_; }
  void SetColoreSfondo(const QColor& c);

  static constexpr int kDiametro = 15;
  static constexpr int kDeltaY = 17;
  static constexpr int kLeftGap = 4;
  static constexpr int kTopGap = 3;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QColor sfondo_;
  bool stato_ = false;
};

// ---------------------------------------------------------------------------
// The editor's 6 x 3 percentage or value grid (cells 21 pixels wide, no fixed
// cells). Keys: Backspace, Tab, Escape, "-" and "." pass; digits pass while
// the cell holds fewer than MaxCaratteri characters (3 for percentages, 4 for
// values); everything else typed is refused. Enter moves as in TGrigliaCelle.
class TGrigliaValori : public TGrigliaCelle {
  Q_OBJECT
 public:
  TGrigliaValori(int maxCaratteri, QWidget* parent = nullptr);
  int MaxCaratteri() const { return maxCaratteri_; }
  bool TastoAmmessoInCella(const QString& testo, int caratteri) const override;

  static constexpr int kLarghezzaCella = 21;

 private:
  int maxCaratteri_;
};

}  // namespace calvendo::ui
