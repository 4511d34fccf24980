// "Analisi Campionati": the standings and the trend charts of any season of
// the championship database and, opened from a match of the ticket, the
// analysis of that match: the past meetings of the two teams, their results
// of the season with their streaks and next match, the archive statistics of
// the match's box and the forecast percentages.
//
// The window loads the whole database when it opens and drops it when it
// closes; it never writes it (only the alias window it may open writes the
// nation's user aliases).
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "archive/FreqRitSegni.h"
#include "championships/AnalisiIncontro.h"

class QButtonGroup;
class QChartView;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPieSeries;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;

namespace calvendo {
class TContestoProgramma;
class TGestoreNazioni;
class TGestoreCampionati;
class TCampionato;
}  // namespace calvendo

namespace calvendo::ui {

class TFormAnalisiCampionati : public QDialog {
  Q_OBJECT
 public:
  // posizione 0: the standings and charts only. Otherwise the ticket
  // position (1-6, 11-16 sign matches, 21-23 exact-score matches) of the
  // current system's match to analyse: the archive statistics are computed,
  // the database is loaded and the match is looked up in every nation (Italy
  // first; when it is not found, Italy's first championship is shown). The
  // match pages wait for ControllaIncontro.
  TFormAnalisiCampionati(TContestoProgramma& contesto, int posizione, QWidget* parent = nullptr);
  ~TFormAnalisiCampionati() override;

  // Match mode: checks that the two teams play in the same championship,
  // with the messages of each failure; "Si" to the alias question opens the
  // alias window on the nation, reads its team names again and checks once
  // more. True when the match pages were filled; otherwise the window stays
  // on the standings and charts.
  bool ControllaIncontro();

  // How "Si" to the alias question opens the alias window (ApriAliasSquadre
  // unless replaced).
  std::function<void(TGestoreCampionati&, QWidget*)> AperturaAlias;

  bool ModoPartita() const { return modoPartita_; }
  int Partita() const { return partita_; }
  const TControlloSquadre& Controllo() const { return controllo_; }
  int ConcorsiUtili() const { return concorsiUtili_; }
  TGestoreNazioni& Database() { return *database_; }
  // The nation, championship and season position chosen (0, 0, -1 when the
  // database offers none), and that season.
  int NazioneScelta() const;
  int CampionatoScelto() const;
  int StagioneScelta() const;
  TCampionato* Stagione();

  QTabWidget* Pagine() const { return pagine_; }
  QComboBox* ComboNazione() const { return nazione_; }
  QComboBox* ComboCampionato() const { return campionato_; }
  QComboBox* ComboStagione() const { return stagione_; }
  // "Totali", "In Casa", "Fuori Casa" of the standings and of the chart.
  QRadioButton* BloccoClassifica(int blocco) const { return bloccoClassifica_[blocco]; }
  QRadioButton* BloccoGrafico(int blocco) const { return bloccoGrafico_[blocco]; }
  QTableWidget* GrigliaClassifica() const { return classifica_; }
  QPushButton* PulsanteStampa() const { return stampa_; }
  QPushButton* PulsanteExcel() const { return excel_; }
  QListWidget* ListaSquadre() const { return squadre_; }
  QComboBox* ComboDato() const { return dato_; }
  QChartView* Grafico() const { return grafico_; }
  QTableWidget* GrigliaScontri() const { return scontri_; }
  QTableWidget* GrigliaRiepilogo() const { return riepilogo_; }
  // Team 0 (home) and 1 (away) of the match.
  QGroupBox* GruppoSquadra(int squadra) const { return squadra_[squadra].Gruppo; }
  // "In casa", "Fuori casa", "Tutte", indexed by SedeIncontri.
  QRadioButton* SedeSquadra(int squadra, int sede) const { return squadra_[squadra].Sede[sede]; }
  QTableWidget* GrigliaRisultati(int squadra) const { return squadra_[squadra].Risultati; }
  QLabel* LabelSeriePositiva(int squadra) const { return squadra_[squadra].Positiva; }
  QLabel* LabelSerieNegativa(int squadra) const { return squadra_[squadra].Negativa; }
  QLabel* LabelProssimo(int squadra) const { return squadra_[squadra].Prossimo; }
  QTableWidget* GrigliaCasella() const { return casella_; }
  // The technical percentages, or the notice when too few days are played.
  QStackedWidget* PannelloTecnico() const { return pannelloTecnico_; }
  QLabel* AvvisoTecnico() const { return avvisoTecnico_; }
  QLabel* PercentualeTecnica(int segno) const { return tecniche_[segno]; }
  QLabel* PercentualeStatistica(int segno) const { return statistiche_[segno]; }
  QPieSeries* TortaTecnica() const { return tortaTecnica_; }
  QPieSeries* TortaStatistica() const { return tortaStatistica_; }
  // The pages of the match (hidden in browse mode).
  QWidget* PaginaScontri() const { return paginaScontri_; }
  QWidget* PaginaRisultati() const { return paginaRisultati_; }
  QWidget* PaginaAnalisi() const { return paginaAnalisi_; }

 private:
  struct TControlliSquadra {
    QGroupBox* Gruppo = nullptr;
    std::array<QRadioButton*, 3> Sede{};
    QTableWidget* Risultati = nullptr;
    QLabel* Positiva = nullptr;
    QLabel* Negativa = nullptr;
    QLabel* Prossimo = nullptr;
  };

  QWidget* CreaPaginaClassifiche();
  QWidget* CreaPaginaGrafici();
  QWidget* CreaPaginaScontri();
  QWidget* CreaPaginaRisultati();
  QWidget* CreaPaginaAnalisi();

  // The choosers, each filling the next.
  void RiempiNazioni();
  void RiempiCampionati();
  void RiempiStagioni();
  void Seleziona(int nazione, int campionato);
  void StagioneCambiata();
  void MostraClassifica();
  void RiempiSquadreGrafico();
  void MostraGrafico();
  void Stampa();
  void Esporta();

  // The match pages.
  void MostraIncontro();
  void MostraRisultati(int squadra);
  int BloccoScelto(const std::array<QRadioButton*, 3>& pulsanti) const;
  QString TitoloClassifica() const;

  TContestoProgramma& contesto_;
  int posizione_ = 0;
  int partita_ = 0;
  std::string casa_;
  std::string fuori_;
  T_FreqRitSegniToto toto_{};
  int concorsiUtili_ = 0;
  std::unique_ptr<TGestoreNazioni> database_;
  // The nation and championship of the match (or of the fallback).
  int nazionePartita_ = 0;
  int campionatoPartita_ = 0;
  TControlloSquadre controllo_;
  bool modoPartita_ = false;
  int giornataPartita_ = -1;
  bool riempimento_ = false;

  QComboBox* nazione_ = nullptr;
  QComboBox* campionato_ = nullptr;
  QComboBox* stagione_ = nullptr;
  QTabWidget* pagine_ = nullptr;
  std::array<QRadioButton*, 3> bloccoClassifica_{};
  std::array<QRadioButton*, 3> bloccoGrafico_{};
  QTableWidget* classifica_ = nullptr;
  QPushButton* stampa_ = nullptr;
  QPushButton* excel_ = nullptr;
  QListWidget* squadre_ = nullptr;
  QComboBox* dato_ = nullptr;
  QChartView* grafico_ = nullptr;
  QLabel* nessunGrafico_ = nullptr;
  QWidget* paginaScontri_ = nullptr;
  QWidget* paginaRisultati_ = nullptr;
  QWidget* paginaAnalisi_ = nullptr;
  QTableWidget* scontri_ = nullptr;
  QTableWidget* riepilogo_ = nullptr;
  std::array<TControlliSquadra, 2> squadra_{};
  QGroupBox* gruppoCasella_ = nullptr;
  QTableWidget* casella_ = nullptr;
  QStackedWidget* pannelloTecnico_ = nullptr;
  QLabel* avvisoTecnico_ = nullptr;
  std::array<QLabel*, 3> tecniche_{};
  std::array<QLabel*, 3> statistiche_{};
  QPieSeries* tortaTecnica_ = nullptr;
  QPieSeries* tortaStatistica_ = nullptr;
};

// Opens the window modally. posizione 0: from the menu "Campionati" ->
// "Analisi"; otherwise the ticket position of the match of the current
// system to analyse.
void ApriAnalisiCampionati(TContestoProgramma& contesto, QWidget* parent, int posizione);

}  // namespace calvendo::ui
