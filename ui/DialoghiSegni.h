// The dialogs of the conditions on the pattern of signs ("Numero di Segni",
// "Distanza Segni", "Pari e Dispari", "Simmetrie", "Interruzioni") and of
// the sums of delays and convenience indexes ("Somme Ritardi e IC dei
// segni").
//
// Each works on the live condition: a score picker per score set (or an
// interval editor per interval set), loaded when the dialog opens and stored
// on "OK" only for the pickers the user changed.
#pragma once

#include <QString>

#include <memory>
#include <vector>

#include "ui/DialogoCondizione.h"

class QTabWidget;
class QLabel;

namespace calvendo {
class T_CondizioneMisure;
class T_Ritardi_IC;
class T_PunteggioInt_Common;
}  // namespace calvendo

namespace calvendo::ui {

class TGestoreGrid;

// A dialog of score pickers on the sets of a T_CondizioneMisure, laid out on
// one page or on several tabbed pages.
class TDialogoPunteggi final : public TDialogoCondizione {
  Q_OBJECT

 public:
  struct TVoce {
    int Set;         // index of the score set in the condition
    QString Titolo;  // caption of the picker
  };
  struct TPagina {
    QString Titolo;  // empty: the only page, no tabs
    std::vector<TVoce> Voci;
  };

  TDialogoPunteggi(TContestoProgramma& contesto, T_CondizioneMisure& condizione,
                   const QString& titolo, int aiuto, std::vector<TPagina> pagine,
                   QWidget* parent = nullptr);

  // The picker of set i of the condition (nullptr when the dialog has none).
  TGraphpt* Picker(int set) const;
  // The tabs, when the dialog has pages.
  QTabWidget* Pagine() const { return pagine_; }

 protected:
  void CaricaControlli() override;
  void AcquisisceControlli(T_Cond_Common& cond) override;
  bool ControlliCambiati() const override;
  void AzzeraControlli() override;
  std::unique_ptr<T_Cond_Common> CondizioneDaAnalizzare(int& parte) override;

 private:
  struct TPicker {
    int set;
    TGraphpt* picker;
  };
  T_CondizioneMisure& Misure() const;

  std::vector<TPicker> pickers_;
  QTabWidget* pagine_ = nullptr;
  // "Distanza Segni": the page shown is the sign the statistics are about.
  bool parteDaPagina_ = false;
};

// "Somme Ritardi e IC dei segni": two interval editors, the sum of delays
// (integers) and the sum of convenience indexes (reals).
class TDialogoRitardiIC final : public TDialogoCondizione {
  Q_OBJECT

 public:
  TDialogoRitardiIC(TContestoProgramma& contesto, T_Ritardi_IC& condizione,
                    QWidget* parent = nullptr);

  TGestoreGrid* GridRitardi() const { return ritardi_; }
  TGestoreGrid* GridIC() const { return ic_; }
  QTabWidget* Pagine() const { return pagine_; }

  // The bounds of the sums: when the development's source is the forecast,
  // the smallest and largest sums its columns can have (per position the
  // lowest and highest current delay or IC of its forecast signs, summed
  // over the positions a column of the development's length can hold),
  // otherwise -1 and 100000.
  struct TLimiti {
    double MinRitardi = -1, MaxRitardi = 100000;
    double MinIC = -1, MaxIC = 100000;
  };
  const TLimiti& Limiti() const { return limiti_; }

 protected:
  void CaricaControlli() override;
  void AcquisisceControlli(T_Cond_Common& cond) override;
  bool ControlliCambiati() const override;
  void AzzeraControlli() override;
  bool Valida() override;
  std::unique_ptr<T_Cond_Common> CondizioneDaAnalizzare(int& parte) override;

 private:
  T_Ritardi_IC& RitardiIC() const;
  void CalcolaLimiti();
  // Validates editor pagina into set; mostra: messages and the page at fault.
  bool Leggi(int pagina, T_PunteggioInt_Common& set, bool mostra);

  TLimiti limiti_;
  QTabWidget* pagine_ = nullptr;
  TGestoreGrid* ritardi_ = nullptr;
  TGestoreGrid* ic_ = nullptr;
  QLabel* limitiRitardi_ = nullptr;
  QLabel* limitiIC_ = nullptr;
};

// The dialog of condition codes 1, 2, 3, 4, 13, 14; nullptr for any other.
std::unique_ptr<TDialogoCondizione> CreaDialogoSegni(QWidget* parent, TContestoProgramma& contesto,
                                                     T_Cond_Common& condizione);

}  // namespace calvendo::ui
