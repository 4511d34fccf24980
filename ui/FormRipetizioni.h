// "Ripetizioni": the elements of the group "Gruppo Ripetizioni". Each
// element chooses earlier contests by their distance back into the archive
// (1 = the latest contest) and judges how many signs a column repeats of
// each one's winning column, with the longest run of them ("Punti"), or the
// repetitions summed over all of them ("Somma le ripetizioni dei concorsi
// selezionati", judged by intervals: "Valori ammissibili").
#pragma once

#include <vector>

#include "ui/DialogoElementi.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace calvendo::ui {

class TGestoreGrid;

class TFormRipetizioni final : public TDialogoElementi {
  Q_OBJECT
 public:
  static constexpr int kDistanze = 200;

  TFormRipetizioni(TContestoProgramma& contesto, T_Cond_Common& condizione, bool elementoSingolo,
                   QWidget* parent = nullptr);

  // The check list of the distances 1..200 (row d - 1 is distance d).
  QListWidget* ListaDistanze() const { return distanze_; }
  // The buttons that check the first n distances: "1", "10", ... "200 ".
  QPushButton* PulsantePrimi(int n) const;
  QCheckBox* CheckSomma() const { return somma_; }
  TGraphpt* PickerPunti() const { return punti_; }
  QGroupBox* RiquadroSomma() const { return riquadroSomma_; }
  TGestoreGrid* Intervalli() const { return intervalli_; }
  QPushButton* PulsanteRicalcola() const { return ricalcola_; }
  QLineEdit* EditMinimo() const { return minimo_; }
  QLineEdit* EditMassimo() const { return massimo_; }

  // The distances checked, ascending.
  std::vector<std::int32_t> DistanzeScelte() const;

 protected:
  void Mostra(const T_Cond_Common& copia) override;
  void Svuota() override;
  bool Memorizza(T_Cond_Common& copia, bool mostraErrori) override;
  std::unique_ptr<T_Cond_Common> CondizioneDaAnalizzare(int& parte) override;
  bool AnalisiAbilitata() const override;

 private:
  void ImpostaDistanze(const std::vector<std::int32_t>& d);
  // Checks distances 1..n only.
  void Primi(int n);
  // The picker or the sum controls, as the sum mode says.
  void AdeguaModo();
  // "Ricalcola": the range of the sum over the forecast's columns.
  void Ricalcola();
  // The distances changed: the range shown no longer holds.
  void DistanzeCambiate();

  QListWidget* distanze_ = nullptr;
  std::vector<std::pair<int, QPushButton*>> primi_;
  QCheckBox* somma_ = nullptr;
  TGraphpt* punti_ = nullptr;
  QGroupBox* riquadroSomma_ = nullptr;
  TGestoreGrid* intervalli_ = nullptr;
  QPushButton* ricalcola_ = nullptr;
  QLineEdit* minimo_ = nullptr;
  QLineEdit* massimo_ = nullptr;
};

}  // namespace calvendo::ui
