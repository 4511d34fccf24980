// The statistics of one condition: how its scores came out in the past
// contests ("Archivio" of a condition dialog) and how they spread over the
// columns of the forecast ("Analisi").
//
// Both windows show the figures of a filled TGestoreGrDati, one graph record
// at a time (chosen in "Grafico": "Segni 1", "Segni X", ... for the number of
// signs), as counts ("Val.") or percentages ("%"), of the scores themselves
// ("Pres.") or of their longest runs ("Cons."). The scores the condition
// accepts stand out in the tables and, in the archive chart, in the bars'
// colour. Every table can be printed and exported.
//
// The user's choices (the buttons and the page shown) are what a form saver
// keeps between openings; the tables, charts and figures are the analysis's
// own and are never kept.
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "document/GestoreGrDati.h"

class QBarSeries;
class QButtonGroup;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QPieSeries;
class QStackedBarSeries;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace calvendo {
class T_Cond_Common;
class T_Sistema;
}  // namespace calvendo

namespace calvendo::ui {

class TFormSaver;

// What the two windows share: the graph record chosen and the view buttons.
class TFormGraficiBase : public QDialog {
  Q_OBJECT
 public:
  const TGestoreGrDati& Dati() const { return dati_; }
  // The graph record chosen (0-based) and the views chosen.
  int GraficoScelto() const;
  bool InPercentuale() const;
  // The points series; the consecutives series only for a graph that uses it.
  bool SeriePresenze() const;

  QComboBox* Grafici() const { return grafici_; }
  QToolButton* PulsantePercentuali() const { return percentuali_; }
  QToolButton* PulsanteValori() const { return valori_; }
  QToolButton* PulsantePresenze() const { return presenze_; }
  QToolButton* PulsanteConsecutivi() const { return consecutivi_; }

 protected:
  TFormGraficiBase(const TGestoreGrDati& dati, const QString& nome, const QString& titolo,
                   QWidget* parent);
  // The row of choices, with room for a window's own buttons and figures.
  QWidget* Selettori() const { return selettori_; }
  // Fills tables, charts and figures for the choices made.
  virtual void Mostra() = 0;
  // Called by the derived window once its controls exist.
  void Avvia();

  // The text of a figure: the count, or its share of base with 2 decimals
  // ("0" when base is 0).
  QString Cifra(std::int64_t conteggio, std::int64_t base) const;

 private:
  void Scelta();

  const TGestoreGrDati& dati_;
  bool inAggiornamento_ = false;
  QWidget* selettori_ = nullptr;
  QComboBox* grafici_ = nullptr;
  QToolButton* percentuali_ = nullptr;
  QToolButton* valori_ = nullptr;
  QToolButton* presenze_ = nullptr;
  QToolButton* consecutivi_ = nullptr;
};

// "Andamento storico della quantità dei Segni": the archive distribution of
// the chosen graph record, a bar per score value, and the tables of
// frequency and of delays ("Attuale", "Massimo") per value.
class TFormAnalisiArchivio final : public TFormGraficiBase {
  Q_OBJECT
 public:
  explicit TFormAnalisiArchivio(const TGestoreGrDati& dati, QWidget* parent = nullptr);

  // The score value of a row of the tables.
  int Valore(int riga) const;

  QTabWidget* Pagine() const { return pagine_; }
  QTableWidget* GrigliaFrequenze() const { return frequenze_; }
  QTableWidget* GrigliaRitardi() const { return ritardi_; }
  QChartView* Grafico() const { return grafico_; }
  // The two bar sets of the chart: accepted and excluded values.
  QStackedBarSeries* SerieGrafico() const { return serie_; }
  QLabel* LabelConcorsi() const { return concorsi_; }

 protected:
  void Mostra() override;

 private:
  int minimo_ = 0;
  QTabWidget* pagine_ = nullptr;
  QTableWidget* frequenze_ = nullptr;
  QTableWidget* ritardi_ = nullptr;
  QChartView* grafico_ = nullptr;
  QStackedBarSeries* serie_ = nullptr;
  QLabel* concorsi_ = nullptr;
};

// "Analisi Colonnare": per score value, how many columns of the forecast
// have it ("Integrale"), how many of those the condition alone accepts
// ("CondSingolo") and how many of the developed columns have it
// ("ColMemoria"); the convenience factor and its two pies.
class TFormAnalisiColonne final : public TFormGraficiBase {
  Q_OBJECT
 public:
  explicit TFormAnalisiColonne(const TGestoreGrDati& dati, QWidget* parent = nullptr);

  // The score value of a row of the table.
  int Valore(int riga) const;
  // The first of the three table columns of graph record g (0-based), -1
  // when the table does not show it ("Singola" shows only the chosen one).
  int ColonnaGrafico(int g) const;
  // The last development left columns to compare with.
  bool ConColonneInMemoria(int g) const;

  QToolButton* PulsanteSingola() const { return singola_; }
  QTabWidget* Pagine() const { return pagine_; }
  QTableWidget* Griglia() const { return griglia_; }
  QChartView* Grafico() const { return grafico_; }
  QBarSeries* SerieGrafico() const { return serie_; }
  QLabel* LabelFattore() const { return fattore_; }
  QLabel* LabelColonne() const { return colonne_; }
  QChartView* GraficoStorico() const { return graficoStorico_; }
  QChartView* GraficoFiltrate() const { return graficoFiltrate_; }
  QPieSeries* TortaStorica() const { return tortaStorica_; }
  QPieSeries* TortaFiltrata() const { return tortaFiltrata_; }

 protected:
  void Mostra() override;

 private:
  void MostraTabella();
  void MostraGrafico();
  void MostraConvenienza();

  int minimo_ = 0;
  std::vector<int> colonneGrafici_;
  QToolButton* singola_ = nullptr;
  QTabWidget* pagine_ = nullptr;
  QTableWidget* griglia_ = nullptr;
  QChartView* grafico_ = nullptr;
  QBarSeries* serie_ = nullptr;
  QLabel* fattore_ = nullptr;
  QLabel* colonne_ = nullptr;
  QChartView* graficoStorico_ = nullptr;
  QChartView* graficoFiltrate_ = nullptr;
  QPieSeries* tortaStorica_ = nullptr;
  QPieSeries* tortaFiltrata_ = nullptr;
};

// The two windows as a condition dialog opens them ("Archivio" and
// "Analisi"). cond is the condition as the dialog holds it (an edit copy or a
// condition of the system; it is never changed); parte chooses what the
// dialog shows where the condition has several (see
// TGestoreGrDati::AnalisiDati). saver, when given, keeps the user's choices
// of the window between openings.
//
// "Archivio": the archive analysis with the wait cursor, then the window,
// modally. "Analisi": the analysis of every column of the forecast behind
// the progress window ("Annulla" stops it), then the window, only when the
// analysis ran to its end. A failure is shown in an error box. True when the
// window was shown.
bool ApriAnalisiArchivio(QWidget* parent, T_Sistema& sistema, const T_Cond_Common& cond,
                         int parte = -1, TFormSaver* saver = nullptr);
bool ApriAnalisiColonne(QWidget* parent, T_Sistema& sistema, const T_Cond_Common& cond,
                        int parte = -1, TFormSaver* saver = nullptr);

}  // namespace calvendo::ui
