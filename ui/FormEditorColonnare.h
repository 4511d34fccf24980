// "Editor Colonnare": a column file edited like a spreadsheet. The grid's 15
// rows are the matches (1-6, 1-6, 1-3 by section: the signs of matches 1-12,
// the exact scores of matches 13-15); each grid column is one column of the
// list, starting at the scroll position shown by the header. The tool bar
// loads, saves, inserts and deletes columns, jumps, sorts and prints them on
// the slips.
//
// The grid holds the texts the user types; a grid column goes back into the
// list (AcquisisceVista) before anything reads the list: before scrolling,
// saving, sorting and every tool. Only the columns the user typed into are
// read back, so a column with several exact scores, shown by its first one,
// keeps all of them until the user edits it.
#pragma once

#include <QDialog>
#include <QTableWidget>
#include <functional>
#include <vector>

#include "document/EditorColonne.h"
#include "ui/StrumentiColonne.h"

class QAction;
class QScrollBar;
class QToolBar;

namespace calvendo {
class TContestoProgramma;
}

namespace calvendo::ui {

// The grid: the keys go to its owner before anything else.
class TGrigliaEditor final : public QTableWidget {
  Q_OBJECT
 public:
  explicit TGrigliaEditor(QWidget* parent = nullptr) : QTableWidget(parent) {}
  // True when the owner handled the key.
  std::function<bool(QKeyEvent*)> Tasto;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

class TFormEditorColonnare final : public QDialog {
  Q_OBJECT
 public:
  // Opens on the column folder's "Personali.Bcl" (loaded when it exists).
  explicit TFormEditorColonnare(TContestoProgramma& contesto, QWidget* parent = nullptr);

  // Tests answer the file dialogs and the printing window here.
  TChiediFile ChiediFile = ChiediFileConDialogo;
  // Shows the slip printing window for the columns under a name; by
  // default the program's "Stampa Schedine".
  std::function<void(const std::vector<T_Colonna>&, const QString&)> StampaSchedine;

  TEditorColonne& Editor() { return editor_; }

  // The grid's edited columns into the list; false (the cell selected,
  // "Il risultato non è valido") when a score cell names no outcome.
  bool AcquisisceVista();
  // The grid from the list, at the scroll position.
  void AggiornaVista();
  // The check of every column, after reading the grid; on failure the
  // message, and the column and section shown.
  bool VerificaDati();
  // "Salva Colonne" (to the current file) and "Salva Colonne con Nome".
  bool Salva();
  bool SalvaConNome();
  // "Carica Colonne" and "Inserisci il File Colonnare".
  bool Carica();
  bool Inserisce();
  void CompattaMemoria();
  // Before the list is dropped (clearing, loading, closing) with changes not
  // saved: "Le colonne non sono state salvate. Vuoi salvarle ? " (Yes saves,
  // No drops them); false when the action must not go on.
  bool Conferma();

  void Azzera();
  void InserisceColonna();
  void CancellaColonna();
  void CancellaGruppi();
  void SaltaAllaColonna();
  void SaltaAllaPrima();
  void SaltaAllUltima();
  void Ordina();
  void Stampa();

  // The first list position shown (from 0), the grid columns shown, the
  // list position of the current grid column.
  std::int64_t Scorrimento() const { return scorrimento_; }
  int ColonneVisibili() const { return visibili_; }
  std::int64_t PosizioneCorrente() const;
  // Shows the list from posizione on (the grid is read back first by the
  // callers).
  void ImpostaScorrimento(std::int64_t posizione);

  TGrigliaEditor* Griglia() const { return griglia_; }
  QScrollBar* BarraScorrimento() const { return barra_; }
  // The files' tools, and the editing and moving ones.
  QToolBar* BarraStrumenti() const { return strumenti_; }
  QToolBar* BarraModifica() const { return modifica_; }
  // The tool bar's commands by object name ("Azzera", "CaricaColonne", ...).
  QAction* Azione(const QString& nome) const;

 protected:
  // Esc, the close button and "Uscita" ask about unsaved changes first.
  void reject() override;
  // The grid's width decides how many columns it shows.
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  bool Acquisisci(bool avvisa);
  bool GestisciTasto(QKeyEvent* e);
  void Scorri(std::int64_t verso);
  void AdattaBarra();
  void AdattaColonneVisibili();
  void Evidenzia();
  void MostraErrore(const TVerificaEditor& v);
  void AggiornaTitolo();
  std::filesystem::path ChiediNome(bool salvataggio, const QString& titolo,
                                   const QString& nomeOggetto);

  TContestoProgramma& contesto_;
  TEditorColonne editor_;
  std::int64_t scorrimento_ = 0;
  int visibili_ = 0;
  bool aggiornando_ = false;
  // The grid columns typed into since they were last shown.
  std::vector<bool> modificate_;

  QToolBar* strumenti_ = nullptr;
  QToolBar* modifica_ = nullptr;
  TGrigliaEditor* griglia_ = nullptr;
  QScrollBar* barra_ = nullptr;
};

// "Editor di Colonne" from the main window, modal.
void ApriEditorColonne(TContestoProgramma& contesto, QWidget* parent);

}  // namespace calvendo::ui
