// The super-link dialog "Super Link": a super link adds up the recoveries
// made at chosen levels of chosen links and accepts the column only when the
// sum is among its accepted errors. The dialog edits a copy of the list of
// super links; "OK" stores it into the live list.
#pragma once

#include <QDialog>

#include <array>
#include <vector>

#include "conditions/Link.h"
#include "ui/AnteprimaFinestra.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace calvendo {
class TContestoProgramma;
}  // namespace calvendo

namespace calvendo::ui {

class TGraphpt;
class TStatoCondizione;

// "Colonne Filtrate dalla Super Link": the columns a super link refused in
// the last run, by the sum it found (0..999).
class TFormAnalisiSuperLink : public QDialog {
  Q_OBJECT
 public:
  // filtrate: index = sum, value = columns refused with it.
  TFormAnalisiSuperLink(int numero, std::vector<int> filtrate, QWidget* parent = nullptr);

  QTableWidget* Griglia() const { return griglia_; }
  // The columns refused in all.
  int Totale() const { return totale_; }

 private:
  QTableWidget* griglia_ = nullptr;
  int totale_ = 0;
};

class TFormSuperLink : public QDialog {
  Q_OBJECT
 public:
  explicit TFormSuperLink(TContestoProgramma& contesto, QWidget* parent = nullptr);
  ~TFormSuperLink() override;

  // The list being edited, and the super link shown (0-based).
  const T_GestoreSuperlink_Common& Copia() const { return copia_; }
  int Corrente() const { return corrente_; }
  // "OK" stored changes into the live list.
  bool Memorizzato() const { return memorizzato_; }

  TStatoCondizione* StatoGenerale() const { return statoGenerale_; }
  TStatoCondizione* Stato() const { return stato_; }
  QLabel* LabelNumero() const { return numero_; }
  QToolButton* PulsantePrimo() const { return primo_; }
  QToolButton* PulsantePrecedente() const { return precedente_; }
  QToolButton* PulsanteSuccessivo() const { return successivo_; }
  QToolButton* PulsanteUltimo() const { return ultimo_; }
  QToolButton* PulsanteAggiungi() const { return aggiungi_; }
  QToolButton* PulsanteElimina() const { return elimina_; }
  QCheckBox* Lettera(char lettera) const {
    return lettere_[static_cast<std::size_t>(lettera - 'A')];
  }
  // "Livelli usati nella Link": a row per letter, a column per level 1..99.
  QTableWidget* GrigliaLivelli() const { return livelli_; }
  TGraphpt* PickerLivelli() const { return pickerLivelli_; }
  TGraphpt* PickerErrori() const { return pickerErrori_; }
  QPushButton* PulsanteAzzera() const { return azzera_; }
  QPushButton* PulsanteAnalisi() const { return analisi_; }
  QPushButton* PulsanteOk() const { return ok_; }
  QPushButton* PulsanteAnnulla() const { return annulla_; }

 public slots:
  // "OK": the view into the copy, the copy into the live list; the system is
  // marked modified when anything changed.
  void accept() override;
  // "Annulla", Esc, the close box: the live list stays as it was.
  void reject() override;

 private:
  // Which links the conditions use and at which levels: the letters that
  // may be chosen and the yellow cells of the grid.
  void AggiornaUso();
  void Mostra();
  // The controls into the super link shown and the general state into the copy.
  void Memorizza();
  void Vai(int indice);
  void Aggiungi();
  void Elimina();
  void Azzera();
  void Modificato();
  void Anteprima();
  void ApriAnalisi();

  TContestoProgramma& contesto_;
  T_GestoreSuperlink_Common copia_;
  int corrente_ = 0;
  bool modificato_ = false;
  bool memorizzato_ = false;
  bool caricamento_ = false;
  TAnteprimaFinestra anteprima_;
  TStatoCondizione* statoGenerale_ = nullptr;
  TStatoCondizione* stato_ = nullptr;
  QLabel* numero_ = nullptr;
  QToolButton* primo_ = nullptr;
  QToolButton* precedente_ = nullptr;
  QToolButton* successivo_ = nullptr;
  QToolButton* ultimo_ = nullptr;
  QToolButton* aggiungi_ = nullptr;
  QToolButton* elimina_ = nullptr;
  std::array<QCheckBox*, 26> lettere_{};
  QTableWidget* livelli_ = nullptr;
  TGraphpt* pickerLivelli_ = nullptr;
  TGraphpt* pickerErrori_ = nullptr;
  QPushButton* azzera_ = nullptr;
  QPushButton* analisi_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* annulla_ = nullptr;
};

// Copies the settings of a list of super links into another, keeping the
// super links that are already there (and what they counted in the last
// run) when both lists are as long.
void CopiaSuperLink(T_GestoreSuperlink_Common& destinazione,
                    const T_GestoreSuperlink_Common& sorgente);

}  // namespace calvendo::ui
