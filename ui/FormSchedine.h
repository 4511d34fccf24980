// "Schedine": the slips of the checked column set that hold columns with a
// chosen score against the winning column. One button per score 0..7 (only
// the scores some settina reached are enabled, the best is chosen at
// opening); the slips are numbered as they are played, and the receipts can
// be numbered too ("Vis. N. Scontrini", with the columns per receipt).
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <vector>

#include "model/ArrayPartite.h"
#include "model/Colonna.h"
#include "ui/FormVisualizzaColonne.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace calvendo::ui {

// A column reaches score s against the winning column when its points equal
// s; for 7, columns longer than 7 matches that score above 7 reach it too.
bool ColonnaConPunteggio(const T_Colonna& colonna, const T_Colonna& colVin, int punteggio);
// Indexes (from 0) of the slips with at least one column of that score.
std::vector<std::uint32_t> SchedineConPunteggio(const std::vector<T_Colonna>& colonne,
                                                int colPerSchedina, const T_Colonna& colVin,
                                                int punteggio);

class TFormVisVin : public QDialog {
  Q_OBJECT
 public:
  // colonne: the columns under check, in order; ris: the settine counted for
  // every score by the check against colVin.
  TFormVisVin(const T_GestoreListaColonne& colonne, const T_Colonna& colVin, const TVincite& ris,
              int colPerSchedina, QWidget* parent = nullptr);

  // The chosen score, -1 when no score can be chosen.
  int Punteggio() const;
  // Rebuilds the list of slips for the chosen score and shows its start.
  void Aggiorna();
  // Shows the slips from the scroll bar's position on.
  void AggiornaSchedine();

  const std::vector<std::uint32_t>& Schedine() const { return schedine_; }
  QPushButton* PulsantePunteggio(int i) const { return punteggi_[static_cast<std::size_t>(i)]; }
  QCheckBox* VisScontrini() const { return visScontrini_; }
  QSpinBox* ColPerScontrino() const { return colPerScontrino_; }
  TPannelloSchedine* Pannello() const { return pannello_; }

 private:
  TSchedinaVin Schedina(std::size_t i) const;

  std::vector<T_Colonna> colonne_;
  T_Colonna colVin_;
  int colPerSchedina_;
  std::vector<std::uint32_t> schedine_;
  std::array<QPushButton*, 8> punteggi_{};
  QButtonGroup* gruppo_ = nullptr;
  QCheckBox* visScontrini_ = nullptr;
  QSpinBox* colPerScontrino_ = nullptr;
  QLabel* riepilogo_ = nullptr;
  TPannelloSchedine* pannello_ = nullptr;
};

}  // namespace calvendo::ui
