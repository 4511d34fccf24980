// "Aggiornamento e Consultazione dei Risultati": the results of the match
// days of the championship database, typed by the user, and the penalty
// points of a season.
//
// The window loads the whole database (every nation, every season on disk)
// and edits it in memory. The user picks the nation, the championship, the
// season and the match day; the grid shows that day's matches and takes the
// goals. Whatever the grid shows is taken back into its day before another
// day or season is shown, and by "OK", which then writes the whole database
// when anything changed. "Annulla" leaves the files as they were.
//
// A match is played when both its goal cells hold a number (0..255); a cell
// typed with anything else is emptied. Enter moves from the home goals to the
// away goals and on to the next match's home goals, so that a day's results
// are typed without leaving the keyboard.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "printing/StampaGiornate.h"
#include "ui/StampantiProgramma.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;

namespace calvendo {
class TCampionato;
class TContestoProgramma;
class TGestoreCampionati;
class TGestoreNazioni;
}  // namespace calvendo

namespace calvendo::ui {

class TDelegatoCella;

// Columns of the results grid.
enum ColonnaRisultati : int {
  kColData = 0,
  kColCasa = 1,
  kColFuori = 2,
  kColGolCasa = 3,
  kColGolFuori = 4,
};

// The text of a goal cell as the window keeps it: blanks removed, a whole
// number 0..255 written plainly ("07" is "7"), or empty. Nothing when the text
// is not such a number.
std::optional<QString> TestoGolValido(const QString& testo);

class TFormRisultatiCampionati final : public QDialog {
  Q_OBJECT
 public:
  TFormRisultatiCampionati(TContestoProgramma& contesto, QWidget* parent = nullptr);
  ~TFormRisultatiCampionati() override;

  TGestoreNazioni& Gestore() { return *gestore_; }
  // What the grid shows: the nation's manager, the season and its day
  // (0-based); nullptr / -1 when there is none.
  TGestoreCampionati* NazioneCorrente() const;
  TCampionato* StagioneCorrente() const;
  int GiornataCorrente() const { return giornata_; }
  // Something was edited since the window opened (or since the last save).
  bool Modificato() const { return modificato_; }

  // Takes the grid back into the day it shows: a match with both goal cells
  // filled is played with those goals, any other is not played. False (with
  // a message) when a cell holds what is not a goal count; the day then
  // keeps the matches taken so far.
  bool AcquisisciGiornata();

  // The choices of the lists by position (as the user's choice, the grid
  // first taken back); false when the position does not exist or the grid
  // could not be taken back.
  bool ScegliNazione(int indice);
  bool ScegliCampionato(int indice);
  bool ScegliStagione(int indice);
  bool ScegliGiornata(int indice);

  // Tests answer the PDF file dialog of the print window here.
  TSceltaFile SceltaFile;

  QComboBox* ComboNazione() const { return nazione_; }
  QComboBox* ComboCampionato() const { return campionato_; }
  QComboBox* ComboStagione() const { return stagione_; }
  QComboBox* ComboGiornata() const { return giornataCombo_; }
  QPushButton* PulsantePrima() const { return prima_; }
  QPushButton* PulsantePrecedente() const { return precedente_; }
  QPushButton* PulsanteSuccessiva() const { return successiva_; }
  QPushButton* PulsanteUltima() const { return ultima_; }
  QTableWidget* Griglia() const { return griglia_; }
  QPushButton* PulsantePenalizzazioni() const { return penalizzazioni_; }
  QPushButton* PulsanteStampa() const { return stampa_; }
  QPushButton* PulsanteAlias() const { return alias_; }
  QPushButton* PulsanteOk() const { return ok_; }
  QPushButton* PulsanteAnnulla() const { return annulla_; }

 protected:
  // Enter in the grid moves to the next goal cell; elsewhere it presses
  // only a button that has the focus.
  bool eventFilter(QObject* oggetto, QEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  void RiempiNazioni();
  void RiempiCampionati();
  void RiempiStagioni();
  void RiempiGiornate();
  void MostraGiornata();
  // The combo boxes show the choice the grid belongs to again.
  void MostraScelte();
  void AggiornaAbilitazioni();
  void CellaCambiata(QTableWidgetItem* cella);
  // Enter in the grid: the next goal cell.
  void CellaSuccessiva();
  void Penalizzazioni();
  void Stampa();
  void Alias();
  void Conferma();
  // Takes the grid back before another choice; false keeps the old one.
  bool LasciaGiornata();
  // The heading of the printouts of the current season.
  stampa::TTitoloStagione TitoloStagione() const;

  TContestoProgramma& contesto_;
  std::unique_ptr<TGestoreNazioni> gestore_;
  int numeroNazione_ = 0;       // 1-based; 0: none
  int numeroCampionato_ = 0;    // 1-based; 0: none
  int posizioneStagione_ = -1;  // in the championship's list
  int giornata_ = -1;           // 0-based
  bool modificato_ = false;
  bool riempimento_ = false;  // the grid is being filled by the window

  QComboBox* nazione_ = nullptr;
  QComboBox* campionato_ = nullptr;
  QComboBox* stagione_ = nullptr;
  QComboBox* giornataCombo_ = nullptr;
  QPushButton* prima_ = nullptr;
  QPushButton* precedente_ = nullptr;
  QPushButton* successiva_ = nullptr;
  QPushButton* ultima_ = nullptr;
  QTableWidget* griglia_ = nullptr;
  TDelegatoCella* delegato_ = nullptr;
  QLabel* stato_ = nullptr;
  QPushButton* penalizzazioni_ = nullptr;
  QPushButton* stampa_ = nullptr;
  QPushButton* alias_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* annulla_ = nullptr;
};

// "Punti di Penalizzazione": the teams of a season in name order with their
// penalty points, one byte each.
class TFormPenalizzazioni final : public QDialog {
  Q_OBJECT
 public:
  TFormPenalizzazioni(const TCampionato& stagione, QWidget* parent = nullptr);

  // The points as typed, one per team of the season's name list (an empty
  // cell counts 0).
  std::vector<std::uint8_t> Punti() const;
  QTableWidget* Griglia() const { return griglia_; }
  QPushButton* PulsanteOk() const { return ok_; }

 protected:
  // Enter in the grid moves down the points; elsewhere it presses only a
  // button that has the focus.
  bool eventFilter(QObject* oggetto, QEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  void CellaCambiata(QTableWidgetItem* cella);
  void CellaSuccessiva();
  void Conferma();

  QTableWidget* griglia_ = nullptr;
  TDelegatoCella* delegato_ = nullptr;
  QPushButton* ok_ = nullptr;
  bool riempimento_ = false;
};

// "Stampa giornate": the last day with results, or a range of days, of a
// season printed on the printer chosen; or the season's standings.
class TFormStampaGiornate final : public QDialog {
  Q_OBJECT
 public:
  TFormStampaGiornate(TGestoreCampionati& gestore, TCampionato& stagione,
                      const stampa::TTitoloStagione& titolo, const QString& cartellaDocumenti,
                      QWidget* parent = nullptr);

  // The last day with a played match (0-based), the first when none is.
  int UltimaGiornataInMemoria() const;
  // Prints with the current choices; false when nothing was printed.
  bool Stampa();

  // Tests answer the PDF file dialog here.
  TSceltaFile SceltaFile;
  // Pages of the last print (0 when nothing was printed).
  int PagineStampate() const { return pagine_; }

  QComboBox* ComboStampanti() const { return stampanti_; }
  QRadioButton* RadioGiornate() const { return radioGiornate_; }
  QRadioButton* RadioClassifica() const { return radioClassifica_; }
  QRadioButton* RadioUltima() const { return radioUltima_; }
  QRadioButton* RadioIntervallo() const { return radioIntervallo_; }
  QSpinBox* SpinDalla() const { return dalla_; }
  QSpinBox* SpinAlla() const { return alla_; }
  QPushButton* PulsanteStampa() const { return stampaPulsante_; }

 private:
  void AggiornaAbilitazioni();

  TGestoreCampionati& gestore_;
  TCampionato& stagione_;
  stampa::TTitoloStagione titolo_;
  QString cartellaDocumenti_;
  int pagine_ = 0;
  QComboBox* stampanti_ = nullptr;
  QRadioButton* radioGiornate_ = nullptr;
  QRadioButton* radioClassifica_ = nullptr;
  QRadioButton* radioUltima_ = nullptr;
  QRadioButton* radioIntervallo_ = nullptr;
  QSpinBox* dalla_ = nullptr;
  QSpinBox* alla_ = nullptr;
  QPushButton* stampaPulsante_ = nullptr;
};

// Shows the results window modally.
void ApriRisultatiCampionati(TContestoProgramma& contesto, QWidget* parent);

}  // namespace calvendo::ui
