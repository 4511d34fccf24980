// The vertical column editor: one small field per match, signs of
// matches 1-12 and, in ModoRisultati, the exact scores of matches 13-15. Used
// by the check, column-tool and condition windows to enter a column.
#pragma once

#include <QLineEdit>
#include <QWidget>
#include <array>

#include "model/Colonna.h"

namespace calvendo::ui {

// One field of the column editor. Keys: lower-case letters become upper
// case; a score field takes Backspace, "-", "0".."3" and "A"; a sign field
// takes Backspace, "1", "X" and "2", never a sign it already holds; Up and
// Down report FOnUp/FOnDown; Backspace, Left, Right, Insert and Delete keep
// their editing meaning; every other key is ignored.
class TEditSegno : public QLineEdit {
  Q_OBJECT
 public:
  explicit TEditSegno(QWidget* parent = nullptr);
  void SetCasellaRisultato(bool risultato) { casellaRisultato_ = risultato; }
  bool CasellaRisultato() const { return casellaRisultato_; }
  // The rule for one typed character (already in upper case).
  bool CarattereAmmesso(QChar ch) const;

 signals:
  void Su();
  void Giu();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool casellaRisultato_ = false;
};

class TEditColonna : public QWidget {
  Q_OBJECT
 public:
  explicit TEditColonna(QWidget* parent = nullptr);

  // Copies the column, rewrites every field, clears the modified flag and
  // reports a change.
  void SetColonna(const T_Colonna& colonna);
  // The column as edited; false when it breaks Completo (a visible sign row
  // without a sign) or Contiguo (the filled sign rows are not one run from
  // row 1).
  bool GetColonna(T_Colonna& colonna) const;
  const T_Colonna& Colonna() const { return colonna_; }
  bool GetModificato() const { return modificato_; }

  void SetFieldHeight(int v);
  void SetFieldWidth(int v);
  void SetGap1(int v);
  void SetGap2(int v);
  void SetSingolo(bool v);
  void SetContiguo(bool v);
  void SetCompleto(bool v);
  void SetModoRisultati(bool v);
  void SetBVSMode(bool v) { bvsMode_ = v; }
  void SetSpoglio(bool v) { spoglio_ = v; }
  int FieldHeight() const { return fieldHeight_; }
  int FieldWidth() const { return fieldWidth_; }
  int Gap1() const { return gap1_; }
  int Gap2() const { return gap2_; }
  bool Singolo() const { return singolo_; }
  bool Contiguo() const { return contiguo_; }
  bool Completo() const { return completo_; }
  bool ModoRisultati() const { return modoRisultati_; }
  bool BVSMode() const { return bvsMode_; }
  bool Spoglio() const { return spoglio_; }

  // 12, or 15 in ModoRisultati.
  int RigheVisibili() const { return modoRisultati_ ? kNumeroPartite : 12; }
  // Field of match 1..15.
  TEditSegno* Campo(int partita) const { return edit_[static_cast<std::size_t>(partita - 1)]; }
  // Row of the focused field (FCurrY), 1-based; 0 before any field had it.
  int RigaCorrente() const { return currY_; }

 signals:
  void Modificato();
  // FOnUp / FOnDown: the arrow keys moved the focus up or down.
  void Su();
  void Giu();

 protected:
  // Keeps FCurrY on the focused field.
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  void Disponi();
  void ScriviCampo(int riga);
  void LeggiCampo(int riga);
  void Sposta(int riga, int verso);

  T_Colonna colonna_{};
  int fieldHeight_ = 20;
  int fieldWidth_ = 40;
  int gap1_ = 1;
  int gap2_ = 3;
  int currY_ = 0;
  bool singolo_ = false;
  bool contiguo_ = false;
  bool completo_ = false;
  bool bvsMode_ = false;
  bool spoglio_ = false;
  bool modificato_ = false;
  bool modoRisultati_ = false;
  std::array<TEditSegno*, kNumeroPartite> edit_{};
};

}  // namespace calvendo::ui
