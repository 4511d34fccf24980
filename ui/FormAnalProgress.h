// The progress window of the condition statistics: "Analisi dell'archivio in
// corso..." or "Analisi delle combinazioni in corso...", a gauge and
// "Annulla".
//
// The analysis of a condition over every column of the forecast takes a
// while on a large forecast. It runs on a worker thread while this window is
// shown and the program's main window is disabled; the model reports through
// Progresso(), whose calls reach the window as queued signals, and learns of
// "Annulla" from an atomic flag.
#pragma once

#include <QDialog>
#include <QPointer>
#include <atomic>
#include <cstdint>
#include <functional>

#include "model/Progresso.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace calvendo::ui {

class TFrmAnalProgress final : public QDialog {
  Q_OBJECT
 public:
  // principale: a window of the program; its main window (the top window of
  // its parents) is disabled while the work runs. The progress window has no
  // parent of its own, so that it stays usable meanwhile.
  explicit TFrmAnalProgress(QWidget* principale = nullptr);
  ~TFrmAnalProgress() override;

  // Items to examine (contests or columns; 0 when the model gives only
  // percentages) and items examined so far.
  std::int64_t ColonneIniz = 0;
  std::int64_t ColonneEsaminate = 0;

  // A new analysis: caption by its kind (archivio: the items are the
  // contests), gauge at 0, cancel flag cleared.
  void Inizializza(bool archivio, std::int64_t colonne);
  // One more item examined.
  void Aggiorna();
  // The gauge moves to the new percentage only when it exceeds the one shown
  // by more than 2.
  void MostraPercentuale(double percentuale);
  bool Annullato() const { return annullato_.load(); }

  // What the model sees of the window; it may be called from the worker
  // thread.
  IProgresso& Progresso() { return progresso_; }

  // Runs lavoro on a worker thread with Progresso() while the window is
  // shown (application modal) and the main window disabled, and returns its
  // answer once it is over. "Annulla", Esc or closing the window set the
  // cancel flag and hide the window; the work is still waited for (it stops
  // at its next look at the flag). An exception of the work is thrown again
  // here, after the windows are back as they were.
  bool Esegui(const std::function<bool(IProgresso&)>& lavoro);

  // Controls, for the tests.
  QLabel* Didascalia() const { return didascalia_; }
  QProgressBar* Gauge() const { return gauge_; }
  QPushButton* PulsanteAnnulla() const { return annulla_; }

 signals:
  // Sent by Progresso() from the worker thread; shown on the window's thread.
  void Percentuale(double percentuale);

 protected:
  // "Annulla", Esc and the close button.
  void reject() override;

 private:
  class TProgressoLavoro final : public IProgresso {
   public:
    explicit TProgressoLavoro(TFrmAnalProgress& f) : f_(f) {}
    void Riporta(int passo, double percentuale) override;
    void ElaboraMessaggi() override;
    bool Annullato() const override { return f_.Annullato(); }
    void Ricomincia() { ultima_ = -1; }

   private:
    TFrmAnalProgress& f_;
    int ultima_ = -1;  // the last whole percentage sent (worker thread only)
  };

  QPointer<QWidget> principale_;
  TProgressoLavoro progresso_{*this};
  std::atomic<bool> annullato_{false};
  bool inCorso_ = false;

  QLabel* didascalia_ = nullptr;
  QProgressBar* gauge_ = nullptr;
  QPushButton* annulla_ = nullptr;
};

// The captions of the two analyses.
QString TitoloAnalisiInCorso(bool archivio);

}  // namespace calvendo::ui
