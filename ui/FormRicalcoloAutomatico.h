// The automatic recalculation window "Numero di Colonne": a small window at
// the right edge of the main window that shows how many columns the system
// develops into after every edit, and how that number changed against the
// previous development.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <cstdint>

#include "document/Sistema.h"

class QCloseEvent;
class QLabel;
class QProgressBar;

namespace calvendo {
class TContestoProgramma;
}

namespace calvendo::ui {

class TFormRicalcoloAutomatico : public QDialog {
  Q_OBJECT
 public:
  // The window becomes the current system's recalculation window
  // (T_Sistema::FinestraRicalcolo) for as long as it exists, and the
  // program's way of recalculating: a recalculation the system asks for
  // itself (after a load, or to preview a condition edit) runs through
  // EseguiRicalcolo on principale, and only while principale is enabled.
  TFormRicalcoloAutomatico(TContestoProgramma& contesto, QWidget* principale);
  ~TFormRicalcoloAutomatico() override;

  // What the system talks to. Its calls may come from the window's thread
  // (the model's own Ricalcola) or from a worker thread (EseguiRicalcolo):
  // the window's controls are always touched on the window's thread.
  IProgressoSviluppo& Progresso() { return progresso_; }

  // Puts the window at the right edge of the main window's client area, 50
  // pixels from its top, and shows it.
  void MostraAccanto();

  // Column panel "0", percentage panel empty, gauge 0 and visible.
  void Inizializza();
  // Development progress: the figures move when the percentage reaches 100
  // or moves more than 3 points forward.
  void AggiornaCond(qint64 totali, qint64 tenute, qint64 esaminate);
  // Reduction progress (construction: covered targets; optimisation:
  // attempts), percentage already rounded; ridotto is the reducer's size.
  void AggiornaRid(int fase, double percentuale, qint64 ridotto);
  // The end of a recalculation: colonne columns now, precedenti after the
  // previous development.
  void CalcoloTerminato(qint64 colonne, qint64 precedenti);

  // The text of the percentage panel: the change from precedenti to colonne,
  // rounded, with "+" when it grew; empty when there was nothing before or
  // nothing changed.
  static QString TestoVariazione(qint64 colonne, qint64 precedenti);

  // True while EseguiRicalcolo runs a recalculation on its worker thread.
  bool InCorso() const { return inCorso_; }

  QLabel* PanelCol() const { return panelCol_; }
  QLabel* PanelPerc() const { return panelPerc_; }
  QProgressBar* Gauge() const { return gauge_; }

 protected:
  // Closing by the user switches automatic recalculation off.
  void closeEvent(QCloseEvent* e) override;

 private:
  friend bool EseguiRicalcolo(TContestoProgramma&, QWidget*, TFormRicalcoloAutomatico&);

  class TProgressoRicalcolo final : public IProgressoSviluppo {
   public:
    explicit TProgressoRicalcolo(TFormRicalcoloAutomatico& f) : f_(f) {}
    void Inizializza() override;
    void AggiornaCond(bool tutto, std::int64_t totali, std::int64_t tenute,
                      std::int64_t esaminate) override;
    void Riporta(int fase, double percentuale) override;
    void AggiornaCondRid(bool tutto, std::int64_t ridotto, std::int64_t scoperte,
                         std::int64_t daCoprire, std::int64_t millisecondi) override;
    void CalcoloTerminato(std::int64_t colonne) override;
    void ElaboraMessaggi() override;

   private:
    template <class F>
    void SulThreadDellaFinestra(F&& f);
    TFormRicalcoloAutomatico& f_;
    // The last reduction report (fase, percentuale), joined with the figures
    // that follow it. Only the thread running the development touches them.
    int fase_ = 0;
    double percentuale_ = 0.0;
  };

  void SpegniRicalcolo();

  TContestoProgramma& contesto_;
  QPointer<QWidget> principale_;
  TProgressoRicalcolo progresso_{*this};
  bool inCorso_ = false;
  bool spegniDopo_ = false;  // closed while a recalculation was running

  QLabel* panelCol_ = nullptr;
  QLabel* panelPerc_ = nullptr;
  QProgressBar* gauge_ = nullptr;
};

// Runs the automatic recalculation of the current system after an edit made
// in the main window: nothing unless UsaRicalcolo is on and the main window
// is enabled. The development runs on a worker thread while the main window
// is disabled; the call returns when it is over, with the system's column
// list developed (and reduced) as a plain development would leave it. The
// recalculation window is shown when hidden. True when the development ran
// to its end.
bool EseguiRicalcolo(TContestoProgramma& contesto, QWidget* finestraPrincipale,
                     TFormRicalcoloAutomatico& finestra);

}  // namespace calvendo::ui
