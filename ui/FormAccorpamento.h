// The progress window of column merging ("Accorpamento In Corso..").
//
// Merging folds columns that differ in a single position into one column with
// both marks; on a large list it takes a while. The column list reports its
// pass and the percentage done through IProgresso; this window shows them,
// keeps the program responsive and lets the user stop the merge with
// "Annulla" (or by closing it): the list then keeps what was merged so far,
// which still stands for exactly the same single columns.
//
// One window lives for the whole run; the main window registers it as the
// program's merge progress (TContestoProgramma::FinestraAccorpamento). While
// it is shown every other window of the program is blocked.
//
// The merge normally runs on the interface thread; when a worker thread
// merges, the window is updated through queued calls and "Annulla" still stops
// the work.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <atomic>

#include "model/Progresso.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace calvendo::ui {

class TFormAccorpamento final : public QDialog, public IProgresso {
  Q_OBJECT
 public:
  explicit TFormAccorpamento(QWidget* parent = nullptr);

  // IProgresso
  void Inizia(std::string_view titolo) override;
  void Riporta(int passo, double percentuale) override;
  void ElaboraMessaggi() override;
  bool Annullato() const override { return annullato_.load(); }
  void Termina() override;

  // "Passo " + step when the step changes; the gauge moves to the rounded
  // percentage when it is 0, 100 or more than 4 points above the gauge.
  void Aggiorna(int passo, double percentuale);

  // Controls, for the tests.
  QLabel* LabelPasso() const { return labelPasso_; }
  QProgressBar* Barra() const { return barra_; }
  QPushButton* PulsanteAnnulla() const { return annulla_; }

 protected:
  // Closing the window stops the merge, like "Annulla".
  void reject() override;

 private:
  bool SulThreadDellaFinestra() const;

  std::atomic<bool> annullato_{false};
  int passo_ = -1;  // the step shown; -1 = none yet
  QElapsedTimer ultimiMessaggi_;

  QLabel* labelPasso_ = nullptr;
  QProgressBar* barra_ = nullptr;
  QPushButton* annulla_ = nullptr;
};

}  // namespace calvendo::ui
