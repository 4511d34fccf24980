// The score picker: the control every condition dialog uses to edit one score
// set. A row of value boxes, one per score value, shows the state of each
// value in the part being edited (points "P" or consecutives "Cs"): empty
// (rejected), accepted, or tolerated as an error that a link may recover at a
// level 1..99 (drawn with its level and two small buttons to change it). A
// click cycles a value's state; with single choice the clicked value becomes
// the only accepted one. The range part "Cm" edits the set's Campo with two
// spin boxes. Optionally the link letter and the TRA group of the part shown
// can be chosen.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>

#include "conditions/Punteggio.h"

class QComboBox;
class QSpinBox;
class QToolButton;
class QTimer;

namespace calvendo::ui {

class TGraphpt : public QWidget {
  Q_OBJECT

 public:
  // What the row of boxes shows.
  enum Parte { Punti = 0, Consecutivi = 1, Campo = 2 };

  explicit TGraphpt(QWidget* parent = nullptr);
  ~TGraphpt() override;

  // Loads both parts (states, levels, link letters, TRA groups) and the
  // range; a level 0 is shown as 1; not modified afterwards; the row scrolls
  // to the first value in use.
  void SetDati(const T_Dati& pt, const T_Dati& cs, const T_Campo& cm);
  // Hands back both parts and the range as edited (the shown part's link
  // letter and TRA group included). Only states, levels, letters and groups
  // are written: the parts' Usato flags are left for the next preparation.
  void GetDati(T_Dati& pt, T_Dati& cs, T_Campo& cm) const;
  // The same on a whole score set (its Pt, Cs and Campo).
  void CaricaSet(const T_Punteggio_Common& set);
  void SalvaSet(T_Punteggio_Common& set) const;

  void SetTitolo(const QString& titolo);
  QString Titolo() const;
  // Values FPtIniziale .. FPtIniziale + FPtTotali - 1, FPtVisibili shown at
  // a time (arrows scroll when not all fit); 0..13, all shown, at creation.
  // A picker narrower than its size hint shows fewer boxes.
  void SetPtTotali(int n);
  void SetPtVisibili(int n);
  void SetPtIniziale(int v);
  int PtTotali() const;
  int PtIniziale() const;
  // The parts offered (a speed button "P", "Cs", "Cm" each; none shown
  // when only one part is offered).
  void SetTipoPunti(bool si);
  void SetTipoCons(bool si);
  void SetTipoCampo(bool si);
  // The link letter list and the TRA spin box of the part shown.
  void SetLinkTra(bool si);
  // The recovery rows (state 2 and the level buttons); shown at creation.
  void SetRecVisibili(bool si);
  // Upper bound of the range (13 at creation); lowers the range's spin
  // boxes that exceed it.
  void SetNumEvents(int n);
  // The range shown (not a user change).
  void SetCampo(const T_Campo& cm);
  void SetCampoMinMax(int minimo, int massimo);
  // Single choice: a click makes the clicked value the only accepted one.
  void SetToggleMode(bool si);

  bool Modificato() const;
  void SetModificato(bool si);
  // 0 points, 1 consecutives, 2 range.
  int Attuale() const;
  void SetAttuale(int parte);

  // Every state 0, letters "A", TRA groups 0, range (1, FNumEvents); marks the
  // picker modified and signals it.
  void Azzera();

  // The state and level of a value in the part shown (also used by tests).
  std::uint8_t Stato(int valore) const;
  int Livello(int valore) const;
  // What a click on a value box and the level buttons do.
  void CliccaValore(int valore);
  void AlzaLivello(int valore);
  void AbbassaLivello(int valore);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Where things are drawn, in the picker's own coordinates (an empty
  // rectangle when not shown): the box of a value, the level buttons of a
  // value (alza: the raising one) and the scroll arrows.
  QRect RettangoloValore(int valore) const;
  QRect RettangoloLivello(int valore, bool alza) const;
  QRect RettangoloFreccia(bool avanti) const;
  // The first value shown and the value under the keyboard's focus mark.
  int PrimoVisibile() const;
  int ValoreCorrente() const;
  // The child controls: link letter, TRA group, range, speed buttons.
  QComboBox* ComboLink() const;
  QSpinBox* SpinTra() const;
  QSpinBox* SpinMin() const;
  QSpinBox* SpinMax() const;
  QToolButton* PulsanteParte(int parte) const;
  // The speed button of a part is highlighted (the part is in use).
  bool ParteEvidenziata(int parte) const;

 signals:
  // Every change made by the user (OnModificato).
  void modificato();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool event(QEvent* e) override;

 private:
  struct Stato_;
  Stato_* d_;
};

}  // namespace calvendo::ui
