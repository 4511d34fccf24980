// "Visualizzazione Colonne": any column set shown as the paper slips it
// would be played on. The columns are cut, in list order, into slips of one
// or two columns (as the configured slip type holds), numbered from 1; the
// window shows four slips side by side (two when a slip holds two columns)
// and a scroll bar runs through the rest.
//
// The scrolling row of slip views (TQuattroColonne) is shared with the
// window of the winning slips ("Schedine") of the check.
#pragma once

#include <QDialog>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/Colonna.h"
#include "model/ListaColonne.h"
#include "ui/QuattroColonne.h"

class QScrollBar;
class QLabel;

namespace calvendo {
class TConfigurazione;
class TContestoProgramma;
}  // namespace calvendo

namespace calvendo::ui {

// One slip on screen: its columns, each with the flag "reaches the chosen
// score" (always set outside the check), and its number counted from 1.
struct TSchedinaVin {
  std::array<T_Colonna, 2> Dati{};
  std::array<bool, 2> Vis{};
  int Colonne = 0;  // columns actually on the slip (the last slip may hold fewer)
  std::uint32_t NumSc = 0;
};

// Columns per slip of the configured slip type: 2 for the two-column slips
// (odd types), otherwise 1.
int ColonnePerSchedina(const TConfigurazione& configurazione);
// The columns of a list, in order.
std::vector<T_Colonna> ColonneDiLista(const T_GestoreListaColonne& lista);
// Number of slips of n columns.
std::size_t NumeroSchedine(std::size_t colonne, int colPerSchedina);
// Slip number indice + 1: the columns from indice * colPerSchedina on, all
// flagged.
TSchedinaVin SchedinaDiIndice(const std::vector<T_Colonna>& colonne, int colPerSchedina,
                              std::size_t indice);

// A row of slip views over a list of slips, with the scroll bar below. With
// a winning column the views are in check mode: right marks black, wrong
// marks red, the columns without their flag grey.
class TPannelloSchedine : public QWidget {
  Q_OBJECT
 public:
  using TFornitore = std::function<TSchedinaVin(std::size_t)>;

  TPannelloSchedine(int colPerSchedina, QWidget* parent = nullptr);

  // The slips: how many and how to get slip i; colVin null outside the check.
  // The scroll bar goes back to the start.
  void Imposta(std::size_t numero, TFornitore fornitore, const T_Colonna* colVin);
  void SetColPerScontrino(int n);
  // Shows the slips from the scroll bar's position on; views beyond the list
  // are hidden.
  void AggiornaSchedine();

  int Visibili() const { return static_cast<int>(viste_.size()); }
  std::size_t Numero() const { return numero_; }
  QScrollBar* Barra() const { return barra_; }
  TQuattroColonne* Vista(int i) const { return viste_[static_cast<std::size_t>(i)]; }

 private:
  std::vector<TQuattroColonne*> viste_;
  QScrollBar* barra_ = nullptr;
  std::size_t numero_ = 0;
  TFornitore fornitore_;
  T_Colonna colVin_{};
};

class TFormVisCol : public QDialog {
  Q_OBJECT
 public:
  // The window keeps its own copy of the columns.
  TFormVisCol(const T_GestoreListaColonne& colonne, int colPerSchedina, QWidget* parent = nullptr);

  // The columns the set had before it was merged (a file's columns as read):
  // the summary says both figures.
  void ImpostaColonneLette(std::int64_t lette);

  void CreaListaSchedine();
  void AggiornaSchedine();
  TPannelloSchedine* Pannello() const { return pannello_; }
  // "19.024 colonne, 800 dopo l'accorpamento - Schedine: 800".
  QLabel* Riepilogo() const { return riepilogo_; }

 private:
  void MostraRiepilogo();

  std::vector<T_Colonna> colonne_;
  std::int64_t colonneLette_ = 0;
  int colPerSchedina_;
  TPannelloSchedine* pannello_ = nullptr;
  QLabel* riepilogo_ = nullptr;
};

// Shows a column set in the slip viewer, modally. lette: the columns the set
// had before it was merged (negative: the set as it is).
void VisualizzaColonne(const T_GestoreListaColonne& colonne, const TConfigurazione& configurazione,
                       QWidget* parent, std::int64_t lette = -1);
// "Da Memoria": the current system's columns, merged, in the viewer.
// "Da File": a column file the user picks, merged. Nothing opens when the
// user stops the merge (or cancels, or the file has no column).
void VisualizzaColonneDaMemoria(TContestoProgramma& contesto, QWidget* parent);
void VisualizzaColonneDaFile(TContestoProgramma& contesto, QWidget* parent);

}  // namespace calvendo::ui
