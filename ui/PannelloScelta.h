// The ticket panel of the group dialogs, usable with the keyboard too: it
// takes the focus, shows the current cell with a focus frame, Up and Down
// move between the matches, Left and Right between the home and the away
// team (team selection), and Space chooses as a click on that cell does.
#pragma once

#include "ui/PannelloSc.h"

namespace calvendo::ui {

class TPannelloScelta : public TPannelloSc {
  Q_OBJECT
 public:
  explicit TPannelloScelta(QWidget* parent = nullptr);

  // The current cell: the row (0-based match) and, for the team selection,
  // 0 the home team, 1 the away team.
  int RigaCorrente() const { return riga_; }
  int SquadraCorrente() const { return squadra_; }
  void ImpostaCellaCorrente(int riga, int squadra);

  // A click on the cell of a match (team selection: on its home or away
  // team); what the mouse and the Space key do.
  void Scegli(int riga, int squadra = 0);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  QRect RettangoloCella(int riga, int squadra) const;

  int riga_ = 0;
  int squadra_ = 0;
};

// The column headings drawn above a ticket panel, on its geometry: "Casa",
// "Fuori casa", "Pron." and, with values or percentages, "1", "X", "2".
class TIntestazionePannello : public QWidget {
  Q_OBJECT
 public:
  explicit TIntestazionePannello(const TPannelloSc& pannello, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  const TPannelloSc& pannello_;
};

}  // namespace calvendo::ui
