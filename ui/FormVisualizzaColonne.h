// "Visualizzazione Colonne": any column set shown as the paper slips it
// would be played on. The columns are cut, in list order, into slips of one
// or two columns (as the configured slip type holds), numbered from 1; the
// window shows four slips side by side (two when a slip holds two columns)
// and a scroll bar runs through the rest.
//
// The slip view and the scrolling panel of slips are shared with the window
// of the winning slips ("Schedine") of the check.
#pragma once

#include <QDialog>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Colonna.h"
#include "core/ListaColonne.h"

class QScrollBar;
class QLabel;

namespace calvendo {
class TConfigurazione;
}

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

// The slip view: a header with the slip's label and, below, its columns
// match by match. With a winning column (check mode) each mark is black when
// it is right and red when it is wrong, and a column without its flag is
// grey.
class TVistaSchedina : public QWidget {
  Q_OBJECT
 public:
  explicit TVistaSchedina(QWidget* parent = nullptr);

  void SetColPerSchedina(int n);
  void SetColPerScontrino(int n);
  // colVin null: plain display.
  void SetSchedina(const TSchedinaVin& schedina, const T_Colonna* colVin);
  const TSchedinaVin& Schedina() const { return schedina_; }
  // "Schedina Nº 3", "Sched. Nº 3" or, numbering the receipts,
  // "S.Nº 3  Sco.Nº 2".
  QString Etichetta() const;
  // Receipt of the slip: its last column's place divided by the columns per
  // receipt, rounded up.
  static std::uint32_t NumeroScontrino(std::uint32_t numero, int colPerSchedina,
                                       int colPerScontrino);

  QSize sizeHint() const override { return {120, 330}; }
  QSize minimumSizeHint() const override { return {90, 300}; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  TSchedinaVin schedina_;
  T_Colonna colVin_{};
  bool modoSpoglio_ = false;
  int colPerSchedina_ = 1;
  int colPerScontrino_ = 0;
};

// A row of slip views over a list of slips, with the scroll bar below.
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
  TVistaSchedina* Vista(int i) const { return viste_[static_cast<std::size_t>(i)]; }

 private:
  std::vector<TVistaSchedina*> viste_;
  QScrollBar* barra_ = nullptr;
  std::size_t numero_ = 0;
  TFornitore fornitore_;
  bool spoglio_ = false;
  T_Colonna colVin_{};
};

class TFormVisCol : public QDialog {
  Q_OBJECT
 public:
  // The window keeps its own copy of the columns.
  TFormVisCol(const T_GestoreListaColonne& colonne, int colPerSchedina, QWidget* parent = nullptr);

  void CreaListaSchedine();
  void AggiornaSchedine();
  TPannelloSchedine* Pannello() const { return pannello_; }

 private:
  std::vector<T_Colonna> colonne_;
  int colPerSchedina_;
  TPannelloSchedine* pannello_ = nullptr;
  QLabel* riepilogo_ = nullptr;
};

// Shows a column set in the slip viewer, modally.
void VisualizzaColonne(const T_GestoreListaColonne& colonne, const TConfigurazione& configurazione,
                       QWidget* parent);

}  // namespace calvendo::ui
