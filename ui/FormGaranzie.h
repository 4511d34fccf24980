// "Calcolo delle Garanzie del Sistema": what the system's column list
// guarantees, per number of forecast matches that come out right. The
// calculation runs on the interface thread behind a progress window with
// "Annulla"; the result window shows one row per number of correct matches.
#pragma once

#include <QDialog>
#include <array>

#include "document/Sistema.h"
#include "model/Progresso.h"

class QCheckBox;
class QLabel;
class QProgressDialog;
class QTableWidget;

namespace calvendo {
class TContestoProgramma;
}

namespace calvendo::ui {

class TFormSaver;

// The progress window of the calculation: one step per number of correct
// matches, events handled while the model works, "Annulla" stops it.
class TProgressoGaranzie final : public IProgresso {
 public:
  explicit TProgressoGaranzie(QWidget* parent);
  ~TProgressoGaranzie() override;
  TProgressoGaranzie(const TProgressoGaranzie&) = delete;
  TProgressoGaranzie& operator=(const TProgressoGaranzie&) = delete;

  void Inizia(std::string_view titolo) override;
  void Riporta(int passo, double percentuale) override;
  void ElaboraMessaggi() override;
  bool Annullato() const override;
  void Termina() override;

  QProgressDialog* Finestra() const { return finestra_; }

 private:
  QProgressDialog* finestra_;
  bool annullato_ = false;
};

class TFormGaranzie : public QDialog {
  Q_OBJECT
 public:
  // Reads the results once: later calculations do not change the window.
  TFormGaranzie(const std::array<TListaVincite, 9>& elenco, QWidget* parent = nullptr);

  // Fixed columns: "Partite", "Vinc.", "Perc."; then two per case ("Vinc.",
  // "Perc." under "Caso v").
  QTableWidget* Griglia() const { return griglia_; }
  QCheckBox* Dettagli() const { return dettagli_; }
  int MaxCasi() const { return maxCasi_; }
  // Shows the case columns when the box is ticked and there is more than
  // one case.
  void AggiornaVisibilita();

 private:
  void Elabora(const std::array<TListaVincite, 9>& elenco);

  int maxCasi_ = 0;
  QTableWidget* griglia_ = nullptr;
  QCheckBox* dettagli_ = nullptr;
};

// "Calcolo delle Garanzie...": runs the calculation on the current system
// and, when it ran to its end, shows the result window modally. True when
// the calculation was not stopped.
bool EseguiGaranzie(TContestoProgramma& contesto, QWidget* parent, TFormSaver* saver = nullptr);

}  // namespace calvendo::ui
