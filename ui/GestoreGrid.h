// The interval editor: the control the dialogs use to edit one interval set
// (the accepted ranges of a real-valued measure). Page "Accettati": a grid of
// up to 21 accepted intervals, a "minimum" and a "maximum" row; page
// "Recupero": up to 21 intervals tolerated as errors that a link may recover,
// each with its minimum, maximum and level (three shown at a time, with a
// scroll bar).
#pragma once

#include <QString>
#include <QWidget>

#include "conditions/PunteggioInt.h"

class QComboBox;
class QLineEdit;
class QScrollBar;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace calvendo::ui {

class TGestoreGrid : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kVoci = 21;  // entries per page
  enum Pagina { Accettati = 0, Recupero = 1 };

  explicit TGestoreGrid(QWidget* parent = nullptr);
  ~TGestoreGrid() override;

  // Shows the set's intervals of state 1 in the accepted grid and those of
  // state 2, with their levels, on the recovery page. Numbers without a
  // fraction are shown as integers, the others without trailing zeros.
  void SetPunteggio(const T_PunteggioInt_Common& set);
  // Validates the entries and stores them into set (accepted entries in grid
  // order, then the recovery ones; entries with both bounds empty skipped; an
  // empty minimum takes minimo, an empty maximum massimo; integers only when
  // numeriInteri; bounds checked when minimo or massimo is not 0; no overlap
  // with an earlier entry). On an error the set is left as it was, the page
  // and entry at fault are shown and focused, the message is put in errore
  // and, when mostraMessaggio, shown in a message box; the answer is false.
  bool GetPunteggio(T_PunteggioInt_Common& set, bool numeriInteri, double massimo, double minimo,
                    QString* errore = nullptr, bool mostraMessaggio = true);
  // Empties one page; marks the editor modified and signals it.
  void Azzera(int pagina);
  // Empties both pages (the dialogs' "Azzera "), the same way.
  void AzzeraTutto();

  bool Modificato() const;
  void SetModificato(bool si);
  int PaginaCorrente() const;
  void SetPaginaCorrente(int pagina);
  // The link letter of the set, shown and edited when SetLink(true).
  void SetLink(bool si);

  // Entry i (0-based) of a page, as text (used by the dialogs' read-only
  // bounds and by tests): the texts of its minimum and maximum, and the
  // level of a recovery entry.
  void ImpostaVoce(int pagina, int i, const QString& minimo, const QString& massimo,
                   int livello = 1);
  QString Minimo(int pagina, int i) const;
  QString Massimo(int pagina, int i) const;
  int Livello(int i) const;

  // The child controls (tests): the pages, the accepted grid, the recovery
  // page's scroll bar and the minimum, maximum and level of its shown row
  // riga (0..2), the link letter list.
  QTabWidget* Pagine() const;
  QTableWidget* Griglia() const;
  QScrollBar* BarraRecupero() const;
  QLineEdit* EditMinimo(int riga) const;
  QLineEdit* EditMassimo(int riga) const;
  QSpinBox* SpinLivello(int riga) const;
  QComboBox* ComboLink() const;

 signals:
  // Every change made by the user.
  void modificato();

 protected:
  void changeEvent(QEvent* e) override;

 private:
  struct Stato_;
  Stato_* d_;
};

}  // namespace calvendo::ui
