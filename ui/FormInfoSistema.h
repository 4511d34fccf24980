// "Informazioni Statistiche sul Sistema": how the whole system would have
// fared in the past contests. The winning column of every contest of the
// statistics window is judged by the system's active conditions; the window
// shows how often it would have passed (the pie "Frequenza Storica"), the
// average cycle between such contests, the delays measured against that
// cycle and, once the system has been developed, the share of the
// forecast's columns the conditions removed and the convenience factor.
//
// Below, the system's conditions with statistics: "Archivio" and "Analisi"
// open the statistics of the one selected.
//
// The examination runs on a worker thread as soon as the window shows;
// closing the window (or "Annulla" meanwhile) stops it.
#pragma once

#include <QDialog>
#include <atomic>
#include <thread>
#include <vector>

#include "document/GestoreGrDati.h"

class QChartView;
class QLabel;
class QPieSeries;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace calvendo {
class T_Sistema;
}

namespace calvendo::ui {

class TFormSaver;

class TFormInfoSistema final : public QDialog {
  Q_OBJECT
 public:
  // saver keeps the choices of the windows opened from here.
  TFormInfoSistema(T_Sistema& sistema, QWidget* parent = nullptr, TFormSaver* saver = nullptr);
  ~TFormInfoSistema() override;

  // Starts the examination (the window starts it when first shown); false
  // when one is running.
  bool Avvia();
  bool InCorso() const { return lavoro_.joinable(); }
  // The last examination, once Terminato was sent.
  const TEsameSistema& Esame() const { return esame_; }
  const TFiltroSistema& Filtro() const { return filtro_; }
  // The conditions listed, in the order of the rows.
  const std::vector<TCondizioneAnalizzabile>& Elenco() const { return elenco_; }

  // Controls, for the tests.
  QLabel* LabelStato() const { return stato_; }
  QProgressBar* Gauge() const { return gauge_; }
  QLabel* CicloMedio() const { return cicloMedio_; }
  QLabel* SettimaneAssenza() const { return settimane_; }
  QLabel* RitardoAttuale() const { return ritardoAttuale_; }
  QLabel* RitardoMinimo() const { return ritardoMinimo_; }
  QLabel* RitardoMassimo() const { return ritardoMassimo_; }
  QLabel* RitardoMedio() const { return ritardoMedio_; }
  QLabel* Fattore() const { return fattore_; }
  QChartView* GraficoStorico() const { return graficoStorico_; }
  QChartView* GraficoFiltrate() const { return graficoFiltrate_; }
  QPieSeries* TortaStorica() const { return tortaStorica_; }
  QPieSeries* TortaFiltrate() const { return tortaFiltrate_; }
  QTableWidget* Condizioni() const { return condizioni_; }
  QPushButton* PulsanteArchivio() const { return archivio_; }
  QPushButton* PulsanteAnalisi() const { return analisi_; }
  QPushButton* PulsanteChiudi() const { return chiudi_; }

  void done(int r) override;

 signals:
  // From the worker thread, delivered queued.
  void ProgressoEsame(double percentuale);
  void EsameFinito(int generazione);
  // The examination is over and the window shows its figures (completato
  // false: it was stopped).
  void Terminato(bool completato);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  class TProgressoEsame final : public IProgresso {
   public:
    explicit TProgressoEsame(TFormInfoSistema& f) : f_(f) {}
    void Riporta(int passo, double percentuale) override;
    bool Annullato() const override { return f_.annullato_.load(); }
    void Ricomincia() { ultima_ = -1; }

   private:
    TFormInfoSistema& f_;
    int ultima_ = -1;  // worker thread only
  };

  void Concludi();
  void MostraCifre();
  void AggiornaPulsanti();
  // The selected condition, or null.
  const TCondizioneAnalizzabile* Scelta() const;
  void Apri(bool colonne);
  void Attendi();

  T_Sistema& sistema_;
  TFormSaver* saver_;
  TProgressoEsame progresso_{*this};
  std::thread lavoro_;
  std::atomic<bool> annullato_{false};
  int generazione_ = 0;
  bool avviato_ = false;
  TEsameSistema esame_;  // written by the worker, read after joining it
  TFiltroSistema filtro_;
  std::vector<TCondizioneAnalizzabile> elenco_;

  QLabel* stato_ = nullptr;
  QProgressBar* gauge_ = nullptr;
  QLabel* cicloMedio_ = nullptr;
  QLabel* settimane_ = nullptr;
  QLabel* ritardoAttuale_ = nullptr;
  QLabel* ritardoMinimo_ = nullptr;
  QLabel* ritardoMassimo_ = nullptr;
  QLabel* ritardoMedio_ = nullptr;
  QLabel* didascaliaFattore_ = nullptr;
  QLabel* fattore_ = nullptr;
  QChartView* graficoStorico_ = nullptr;
  QChartView* graficoFiltrate_ = nullptr;
  QPieSeries* tortaStorica_ = nullptr;
  QPieSeries* tortaFiltrate_ = nullptr;
  QTableWidget* condizioni_ = nullptr;
  QLabel* avvisoAnalisi_ = nullptr;
  QPushButton* archivio_ = nullptr;
  QPushButton* analisi_ = nullptr;
  QPushButton* chiudi_ = nullptr;
};

// "Analisi &Statistica": the window over the main window, modally.
void ApriInfoSistema(QWidget* parent, T_Sistema& sistema, TFormSaver* saver = nullptr);

}  // namespace calvendo::ui
