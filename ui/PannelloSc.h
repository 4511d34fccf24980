// The read-only ticket panel of the condition and checking
// windows: one row per match with its number, the two teams, the forecast
// and (kinds 2 and 3) the values or percentages; the user selects matches or
// (kind 1) teams with the mouse.
#pragma once

#include <QColor>
#include <QWidget>

#include "model/ArrayPartite.h"
#include "model/Colonna.h"

namespace calvendo::ui {

class TPannelloSc : public QWidget {
  Q_OBJECT
 public:
  // Kinds (Tipo).
  static constexpr int kTipoPartite = 0;     // plain, match selection
  static constexpr int kTipoSquadre = 1;     // team selection
  static constexpr int kTipoValori = 2;      // with the values column
  static constexpr int kTipoPicchetto = 3;   // with the percentages column
  static constexpr int kTipoVisualizza = 4;  // display only

  explicit TPannelloSc(QWidget* parent = nullptr);

  // Setters copy and redraw (the geometry ones also resize the control); the
  // selection setters also clear the modified flag.
  void SetSfondo(const QColor& c);
  void SetValori(const T_Valori& v);
  void SetPicchetto(const T_Valori& v);
  void SetSquadre(const T_Schedina& s);
  void SetPronostico(const T_Colonna& c);
  void SetSquadreSelezionate(const T_ListaSquadre& l);
  void SetPartiteSelezionate(const T_ListaPartite& l);
  void SetPartiteSelezionabili(const T_ListaPartite& l);
  void SetSelezionePartiteSingole(bool v);
  void SetPtPerVittoria(int v);
  void SetLSquadra(int v);
  void SetLPro(int v);
  void SetLNum(int v);
  void SetLValori(int v);
  void SetARighe(int v);
  void SetGap1(int v);
  void SetGap3(int v);
  void SetTipo(int v);
  void SetPartiteVisualizzate(int v);

  QColor Sfondo() const { return sfondo_; }
  const T_Valori& Valori() const { return valori_; }
  const T_Valori& Picchetto() const { return picchetto_; }
  const T_Schedina& Squadre() const { return squadre_; }
  const T_Colonna& Pronostico() const { return pronostico_; }
  const T_ListaPartite& PartiteSelezionabili() const { return selezionabili_; }
  bool SelezionePartiteSingole() const { return singole_; }
  int PtPerVittoria() const { return ptPerVittoria_; }
  int LSquadra() const { return lSquadra_; }
  int LPro() const { return lPro_; }
  int LNum() const { return lNum_; }
  int LValori() const { return lValori_; }
  int ARighe() const { return aRighe_; }
  int Gap1() const { return gap1_; }
  int Gap3() const { return gap3_; }
  int Tipo() const { return tipo_; }
  int PartiteVisualizzate() const { return partiteVisualizzate_; }

  void GetSquadreSelezionate(T_ListaSquadre& l) const { l = squadreSelezionate_; }
  void GetPartiteSelezionate(T_ListaPartite& l) const { l = partiteSelezionate_; }
  // Totals over the selection; Vuoto when nothing is selected.
  void GetMinMax(double& min, double& max, bool& vuoto);
  double Min() const { return min_; }
  double Max() const { return max_; }
  bool GetModificato() const { return modificato_; }

  // Geometry of row 0..PartiteVisualizzate-1 and of the columns, for the
  // owner and the tests.
  int YRiga(int riga) const;
  int XCasa() const { return lNum_ + gap1_; }
  int XFuoriCasa() const { return lNum_ + lSquadra_ + 2 * gap1_; }
  int XPronostico() const { return lNum_ + 2 * lSquadra_ + 3 * gap1_; }
  int XValori() const { return XPronostico() + lPro_ + gap1_; }
  bool ConValori() const { return tipo_ == kTipoValori || tipo_ == kTipoPicchetto; }

 signals:
  void Modificato();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  // The second press of a double click already came as a press.
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  void Ridimensiona();
  // Row under Y, -1 outside every row.
  int RigaDi(int y) const;

  QColor sfondo_;
  T_Valori valori_{};
  T_Valori picchetto_{};
  T_Schedina squadre_{};
  T_Colonna pronostico_{};
  T_ListaSquadre squadreSelezionate_{};
  T_ListaPartite partiteSelezionate_{};
  T_ListaPartite selezionabili_{};
  bool singole_ = false;
  int ptPerVittoria_ = 3;
  int lSquadra_ = 63;
  int lPro_ = 25;
  int lNum_ = 20;
  int lValori_ = 77;
  int aRighe_ = 15;
  int gap1_ = 1;
  int gap3_ = 2;
  int tipo_ = 0;
  double min_ = 0;
  double max_ = 0;
  bool modificato_ = false;
  int partiteVisualizzate_ = 12;
};

}  // namespace calvendo::ui
