// "Albero Condizioni": the top-level Quadro drawn as a tree. Every condition
// is a small box with its name; the elements of a Quadro stand in a column
// to its right, one row each, joined to it by lines, and a nested Quadro
// opens its own column further right. The Quadro being edited is
// highlighted, the selected elements are marked.
//
// The window belongs to the Quadro editor, which redraws it after every
// change of the structure. A double click (or Enter) on a box asks the
// editor to open that condition: a Quadro is edited in the editor itself,
// any other condition in its own dialog.
#pragma once

#include <QRect>
#include <QWidget>

#include <vector>

class QScrollArea;

namespace calvendo {
class T_Cond_Common;
class T_Quadro;
}  // namespace calvendo

namespace calvendo::ui {

class TDisegnoAlbero;

class TFormAlbero : public QWidget {
  Q_OBJECT
 public:
  // A tool window over editore (which owns it and closes it).
  explicit TFormAlbero(QWidget* editore);

  // Draws the tree of top with inEdit (a Quadro of that tree) highlighted.
  // Call after every change of the tree: the boxes point into it.
  void Imposta(T_Quadro* top, const T_Quadro* inEdit);
  // Lays the boxes out again from the same tree and redraws.
  void Aggiorna();

  // The box of a condition in the drawing's coordinates (empty when the
  // condition has none), the drawing itself and its scroll area.
  QRect RettangoloDi(const T_Cond_Common* c) const;
  TDisegnoAlbero* Disegno() const { return disegno_; }
  QScrollArea* Scorrimento() const { return area_; }

  // Box geometry: width, height, the distance between columns and rows.
  static constexpr int kLarghezzaCasella = 86;
  static constexpr int kAltezzaCasella = 16;
  static constexpr int kPassoColonne = 106;
  static constexpr int kPassoRighe = 20;

 signals:
  // The user double-clicked (or chose with Enter) the box of c.
  void condizioneScelta(calvendo::T_Cond_Common* c);

 private:
  TDisegnoAlbero* disegno_;
  QScrollArea* area_;
};

// The drawing inside the scroll area.
class TDisegnoAlbero : public QWidget {
  Q_OBJECT
 public:
  explicit TDisegnoAlbero(QWidget* parent = nullptr);

  struct TCasella {
    T_Cond_Common* Condizione;
    int Colonna;
    int Riga;
    int Genitore;  // index of the Quadro holding it, -1 for the top
  };

  void Imposta(T_Quadro* top, const T_Quadro* inEdit);
  void Disponi();
  const std::vector<TCasella>& Caselle() const { return caselle_; }
  QRect Rettangolo(int indice) const;
  int IndiceDi(const T_Cond_Common* c) const;
  // The box under a point of the drawing, -1 when none.
  int CasellaIn(QPoint p) const;
  // The box with the keyboard's focus mark.
  int Corrente() const { return corrente_; }
  void ImpostaCorrente(int indice);

  QSize sizeHint() const override;

 signals:
  void scelta(calvendo::T_Cond_Common* c);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  T_Quadro* top_ = nullptr;
  const T_Quadro* inEdit_ = nullptr;
  std::vector<TCasella> caselle_;
  int corrente_ = 0;
  QSize dimensione_;
};

}  // namespace calvendo::ui
