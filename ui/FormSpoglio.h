// "Spoglio": the check of a column set against the winning column of a
// contest. The winning column is entered match by match; as soon as it has
// 3 + 3 + 1 played matches every column is developed into settine and the
// settine are counted by their points, 0 to 7, in eight figures and a chart.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "model/ArrayPartite.h"
#include "model/Colonna.h"
#include "model/ListaColonne.h"
#include "ui/FormDebugErrori.h"
#include "ui/PannelloSc.h"

class QBarSet;
class QChartView;
class QLabel;
class QLineEdit;
class QPushButton;
class QValueAxis;

namespace calvendo {
class TContestoProgramma;
}

namespace calvendo::ui {

class TFormSaver;

// One field of a column in the program's notation: for matches 1-12 the
// signs "1", "X", "2" in any combination ("1X", "1X2"); for matches 13-15
// outcome names joined by "+" ("0-0+1-1", "A"); "." or nothing for a match not
// played. Nothing when the text is not valid for that match.
// The winning-column editor takes, as typed keys, only the signs (each at
// most once) or one outcome name ("0"-"3", "-", "A").
std::optional<unsigned> LeggiCampoColonna(int partita, const QString& testo);

// The check runs when the window is shown and at every change of the winning
// column, never before: the control-state keeper gives the winning column back
// before the window shows, and the figures are always those of this window's
// columns.
class TFormSpoglio : public QDialog {
  Q_OBJECT
 public:
  // "Da Memoria": the column set under check is a copy of the current
  // system's column list, with equal columns merged. When the user stops the
  // merge, AccorpamentoInterrotto tells it and the window must not be shown.
  TFormSpoglio(TContestoProgramma& contesto, QWidget* parent = nullptr);
  // "Da File" (or any list the caller prepared): the column set under check
  // is a copy of colonne, taken as it is.
  TFormSpoglio(TContestoProgramma& contesto, const T_GestoreListaColonne& colonne,
               QWidget* parent = nullptr);

  bool AccorpamentoInterrotto() const { return accorpamentoInterrotto_; }
  // The columns the set had before it was merged (a file's columns as read):
  // the window says both figures.
  void ImpostaColonneLette(std::int64_t lette);
  // "In verifica: 19.024 colonne, 800 dopo l'accorpamento".
  QLabel* EtichettaColonne() const { return etichettaColonne_; }

  // The editor of the refused conditions for "Debugging degli Errori".
  void ImpostaApriEditore(TApriEditoreCondizione apri) { apriEditore_ = std::move(apri); }

  T_GestoreListaColonne& Colonne() { return colonne_; }
  const TVincite& Ris() const { return ris_; }
  bool SpoglioEffettuato() const { return spoglioEffettuato_; }

  // The winning column as the editor gives it; nothing while a field is
  // not valid.
  std::optional<T_Colonna> ColonnaVincente() const;
  // Runs the check of Colonne against colVin and shows the figures.
  void Esegui(const T_Colonna& colVin);
  static QString PunteggioStr(int i) { return QString::number(i); }

  // Controls, for the tests. Campo: match 1..15; Contatore: points 0..7.
  QLineEdit* Campo(int partita) const { return campi_[static_cast<std::size_t>(partita - 1)]; }
  QLabel* Contatore(int punti) const { return contatori_[static_cast<std::size_t>(punti)]; }
  QBarSet* Barre() const { return barre_; }
  QChartView* Grafico() const { return grafico_; }
  QPushButton* PulsanteSchedine() const { return schedine_; }
  QPushButton* PulsanteDebug() const { return debug_; }
  QPushButton* PulsanteAzzera() const { return azzera_; }
  // The ticket of the system with its forecast, all 15 matches, display only.
  TPannelloSc* PannelloSchedina() const { return pannello_; }

  // "Schedine": the winning slips by score, modal over this window.
  void ApriSchedine();
  // "Debug": why the winning column was not developed. Only for a winning
  // column of exactly the development's length; otherwise a message.
  void ApriDebug();

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  void Costruisci();
  void EditColonnaModificato();
  void ImpostaAbilitazioni();
  void MostraRis();
  void MostraColonne();

  TContestoProgramma& contesto_;
  T_GestoreListaColonne colonne_;
  TApriEditoreCondizione apriEditore_;
  TVincite ris_{};
  bool spoglioEffettuato_ = false;
  bool mostrata_ = false;  // shown at least once: the check may run
  bool accorpamentoInterrotto_ = false;
  std::int64_t colonneLette_ = 0;
  QLabel* etichettaColonne_ = nullptr;

  std::array<QLineEdit*, kNumeroPartite> campi_{};
  std::array<QLabel*, 8> contatori_{};
  QBarSet* barre_ = nullptr;
  QValueAxis* asseValori_ = nullptr;
  QChartView* grafico_ = nullptr;
  QPushButton* schedine_ = nullptr;
  QPushButton* debug_ = nullptr;
  QPushButton* azzera_ = nullptr;
  TPannelloSc* pannello_ = nullptr;
};

// "Spoglio" from memory: the check window on the current system's columns,
// merged, shown modally; nothing opens when the user stops the merge.
void EseguiSpoglio(TContestoProgramma& contesto, QWidget* parent, TFormSaver* saver = nullptr);
// "Spoglio" on a column set the caller loaded (from a column file, merged as
// the caller wishes), shown modally.
void EseguiSpoglio(TContestoProgramma& contesto, const T_GestoreListaColonne& colonne,
                   QWidget* parent, TFormSaver* saver = nullptr);
// "Spoglio" "Da File": asks for a column file, merges it and checks it. Nothing
// opens when the user cancels, the file cannot be read or holds no column,
// or the merge is stopped.
void EseguiSpoglioDaFile(TContestoProgramma& contesto, QWidget* parent,
                         TFormSaver* saver = nullptr);

}  // namespace calvendo::ui
