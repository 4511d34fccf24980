// The development window: progress, figures and pies of a development, which
// runs on a worker thread while the main window is disabled.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <atomic>
#include <memory>
#include <string_view>
#include <thread>

#include "document/Sistema.h"

class QChartView;
class QGroupBox;
class QLabel;
class QPieSeries;
class QProgressBar;
class QPushButton;
class QTimer;

namespace calvendo {
class TContestoProgramma;
}

namespace calvendo::ui {
class TAvvisiDifferiti;

class TFormSviluppo : public QDialog {
  Q_OBJECT
 public:
  // principale: the main window, disabled while this window is open (may be
  // null). The window has no parent of its own, so that disabling the main
  // window leaves it usable.
  TFormSviluppo(TContestoProgramma& contesto, QWidget* principale);
  ~TFormSviluppo() override;

  // Starts the development of the context's current system on a worker
  // thread and returns at once; Terminato tells when it is over. False when
  // a development is already running.
  bool Avvia();
  bool InCorso() const { return lavoro_.joinable(); }
  // The result of the last development (Sviluppa's answer).
  bool Riuscito() const { return riuscito_; }
  // Columns examined as the window last heard it.
  qint64 Esaminate() const { return esaminate_; }

  // Controls, for the tests.
  QLabel* LabelStato() const { return labelStato_; }
  QLabel* ColonneIniziali() const { return colonneIniziali_; }
  QLabel* ColonneFinali() const { return colonneFinali_; }
  QLabel* ColonneFiltrate() const { return colonneFiltrate_; }
  QLabel* LabelTempo() const { return labelTempo_; }
  QProgressBar* ProgressCond() const { return progressCond_; }
  QChartView* TortaC() const { return tortaC_; }
  QPieSeries* SeriesC() const { return seriesC_; }
  QGroupBox* GroupBoxR() const { return groupBoxR_; }
  QLabel* RColonneFinali() const { return rColonneFinali_; }
  QLabel* LabelRColonneIniziali() const { return labelRColonneIniziali_; }
  QLabel* LabelColonneScop() const { return labelColonneScop_; }
  QLabel* LabelFattore() const { return labelFattore_; }
  QLabel* LabelTempoRid() const { return labelTempoRid_; }
  QLabel* LabelDestinazione() const { return labelDestinazione_; }
  QProgressBar* ProgressRid() const { return progressRid_; }
  QChartView* TortaR() const { return tortaR_; }
  QPieSeries* SeriesR() const { return seriesR_; }
  QPushButton* PulsanteAnnulla() const { return annulla_; }
  QPushButton* PulsanteOK() const { return ok_; }

  void done(int r) override;

 signals:
  // Sent from the worker thread; delivered queued on the window's thread.
  void ProgressoCond(bool tutto, qint64 totali, qint64 tenute, qint64 esaminate);
  void ProgressoFine(qint64 colonne, double costo, double secondi);
  void ProgressoStatoRid(const QString& stato);
  void ProgressoRid(int fase, double percentuale);
  void ProgressoCifreRid(bool tutto, qint64 ridotto, qint64 scoperte, qint64 daCoprire,
                         qint64 millisecondi);
  void ProgressoFineRid(qint64 colonne, qint64 scoperte, qint64 daCoprire, double costo);
  void LavoroFinito(int generazione, bool ok);
  // The development is over and the window shows its result.
  void Terminato(bool ok);

 private:
  // What the model sees of this window; called on the worker thread, so it
  // touches no widget: it only emits the window's queued signals.
  class TProgressoLavoro final : public IProgressoSviluppo {
   public:
    explicit TProgressoLavoro(TFormSviluppo& f) : f_(f) {}
    void AggiornaCond(bool tutto, std::int64_t totali, std::int64_t tenute,
                      std::int64_t esaminate) override;
    void FineCondizionamento(std::int64_t colonne, double costo, double secondi) override;
    // The automatic reduction: phases and percentages of the reduction
    // engine, the reducer's figures, the end.
    void Inizia(std::string_view titolo) override;
    void Riporta(int fase, double percentuale) override;
    void AggiornaCondRid(bool tutto, std::int64_t ridotto, std::int64_t scoperte,
                         std::int64_t daCoprire, std::int64_t millisecondi) override;
    void FineRid(std::int64_t colonne, std::int64_t scoperte, std::int64_t daCoprire,
                 double costo) override;
    bool Annullato() const override { return f_.annullato_.load(); }
    void Ricomincia() { ultimaPercentuale_ = -1; }

   private:
    TFormSviluppo& f_;
    std::int64_t ultimaPercentuale_ = -1;  // worker thread only
  };

  void AggiornaCond(bool tutto, qint64 totali, qint64 tenute, qint64 esaminate);
  void FineCondizionamento(qint64 colonne, double costo, double secondi);
  // The group "Autoriduzione" during and after the reduction.
  void StatoRid(const QString& stato);
  void AggiornaRid(int fase, double percentuale);
  void AggiornaColonneRid(bool tutto, qint64 ridotto, qint64 scoperte, qint64 daCoprire,
                          qint64 millisecondi);
  void FineRid(qint64 colonne, qint64 scoperte, qint64 daCoprire, const QString& costo);
  // "k (€ cost)" of a reducer of k columns while the reduction runs.
  QString TestoColonneRid(qint64 ridotto) const;
  // chiudiSeAnnullato: a cancelled development also closes the window.
  void Concludi(bool ok, bool chiudiSeAnnullato);
  // Waits for the worker and gives the system and the context back their
  // windows and message handler.
  void AttendiLavoro();
  void AggiornaTempo();

  TContestoProgramma& contesto_;
  T_Sistema& sistema_;
  QWidget* principale_;
  TProgressoLavoro progresso_{*this};
  std::unique_ptr<TAvvisiDifferiti> avvisi_;
  IAvvisi* avvisiPrecedenti_ = nullptr;
  IProgressoSviluppo* finestraPrecedente_ = nullptr;
  std::thread lavoro_;
  std::atomic<bool> annullato_{false};
  int generazione_ = 0;
  bool esitoLavoro_ = false;  // written by the worker, read after joining it
  bool riuscito_ = false;
  qint64 esaminate_ = 0;
  QElapsedTimer cronometro_;

  QLabel* labelStato_ = nullptr;
  QLabel* colonneIniziali_ = nullptr;
  QLabel* colonneFinali_ = nullptr;
  QLabel* colonneFiltrate_ = nullptr;
  QLabel* labelTempo_ = nullptr;
  QProgressBar* progressCond_ = nullptr;
  QChartView* tortaC_ = nullptr;
  QPieSeries* seriesC_ = nullptr;
  QGroupBox* groupBoxR_ = nullptr;
  QLabel* rColonneFinali_ = nullptr;
  QLabel* labelRColonneIniziali_ = nullptr;
  QLabel* labelColonneScop_ = nullptr;
  QLabel* labelFattore_ = nullptr;
  QLabel* labelTempoRid_ = nullptr;
  QLabel* labelDestinazione_ = nullptr;
  QProgressBar* progressRid_ = nullptr;
  QChartView* tortaR_ = nullptr;
  QPieSeries* seriesR_ = nullptr;
  int faseRid_ = 0;
  // Price of one reduced column and participants, read when the development
  // starts.
  double costoColonnaRid_ = 0.0;
  int soci_ = 1;
  QPushButton* annulla_ = nullptr;
  QPushButton* ok_ = nullptr;
  QTimer* orologio_ = nullptr;
};

// "&Calcolo Colonne": shows the development window over the main window,
// develops the current system and returns when the user closes the window.
// True when the development ran to its end.
bool EseguiSviluppo(TContestoProgramma& contesto, QWidget* principale);

// Seconds as a time of day text ("00:01:05").
QString TestoTempo(double secondi);

// The share of the work done, in whole percent (0 when there is nothing to do).
inline int Percentuale(qint64 fatte, qint64 totali) {
  return totali > 0 ? static_cast<int>(fatte * 100 / totali) : 0;
}

}  // namespace calvendo::ui
