// The window "Selezione incontri": fills the ticket from the fixtures of the
// Italian championships. The user picks a date in "Incontri del", sees the
// matches of that date on one page per championship ("A", "B", "C1a", ...),
// ticks the ones to play (click or Space toggles a row, "Tutte" and "Azzera"
// tick or clear a page) and confirms with "OK".
#pragma once

#include <QDialog>
#include <array>
#include <filesystem>
#include <memory>

#include "championships/SelezioneIncontri.h"
#include "model/Data.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace calvendo {
class TContestoProgramma;
class TGestoreCampionati;
class TInfoCampionati;
}  // namespace calvendo

namespace calvendo::ui {

class TFormSelezionaPartite final : public QDialog {
  Q_OBJECT
 public:
  // Creates and loads the championships of Italy (nation 8 of info) from the
  // database folder; without that nation nothing can be selected.
  TFormSelezionaPartite(const std::filesystem::path& cartellaCampionati,
                        const TInfoCampionati& info, QWidget* parent = nullptr);
  ~TFormSelezionaPartite() override;

  // TotaleIncontri and the ticket's matches (Incontri) are set before the
  // window shows; Incontri and IncontriSerie hold the result once it closes.
  TSelezioneIncontri& Selezione() { return selezione_; }
  const TSelezioneIncontri& Selezione() const { return selezione_; }
  // The day the date box starts from: the first date on or after it (today
  // unless set).
  void ImpostaOggi(double oggi) { oggi_ = oggi; }

  // Controls, for the tests.
  QComboBox* ComboData() const { return comboData_; }
  QTabWidget* Pagine() const { return pagine_; }
  // Championship c (1..7).
  QTableWidget* Griglia(int serie) const { return griglie_[static_cast<std::size_t>(serie - 1)]; }
  QPushButton* BtnTutte(int serie) const { return tutte_[static_cast<std::size_t>(serie - 1)]; }
  QPushButton* BtnAzzera(int serie) const { return azzera_[static_cast<std::size_t>(serie - 1)]; }
  QLabel* LabelIS() const { return labelIS_; }
  QPushButton* BtnOK() const { return ok_; }
  QPushButton* BtnAnnulla() const { return annulla_; }
  QPushButton* BtnAiuto() const { return aiuto_; }

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  // Space on a grid toggles its current row; a grid entered with the keyboard
  // starts on its first row.
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  void ApplicaData(int indice);
  // The model's rows and selection into the grids and the counter.
  void MostraSerie(int serie);
  void MostraSelezione(int serie);
  void MostraContatore();
  // A grid's selection, changed by the user, into the model.
  void SelezioneCambiata(int serie);
  void Conferma();

  std::unique_ptr<TGestoreCampionati> italia_;
  TSelezioneIncontri selezione_;
  double oggi_ = Oggi();
  bool mostrata_ = false;
  // True while the window writes into the grids itself.
  bool aggiornando_ = false;

  QComboBox* comboData_ = nullptr;
  QTabWidget* pagine_ = nullptr;
  std::array<QTableWidget*, kSerieSelezione> griglie_{};
  std::array<QPushButton*, kSerieSelezione> tutte_{};
  std::array<QPushButton*, kSerieSelezione> azzera_{};
  QLabel* labelIS_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* annulla_ = nullptr;
  QPushButton* aiuto_ = nullptr;
};

// "Incontri": shows the window on the current system's ticket (at most 15
// matches) and, after "OK" with a non-empty selection, writes the chosen
// matches into the ticket by section. True when the ticket changed (the
// system is then marked modified and the caller shows it again).
bool ApriSelezioneIncontri(TContestoProgramma& contesto, QWidget* parent);

}  // namespace calvendo::ui
