// The windows of the links: the link dialog "Recupero Condizioni", which
// sets how many recovered errors each link and all links together accept,
// with its analysis of the columns the links refused in the last run, and
// the super-link dialog (FormSuperLink.h).
#pragma once

#include <QDialog>
#include <QPrinter>
#include <QString>

#include <array>
#include <vector>

#include "conditions/Link.h"
#include "ui/AnteprimaFinestra.h"

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace calvendo {
class TContestoProgramma;
}  // namespace calvendo

namespace calvendo::ui {

class TGraphpt;

// The link dialog, modal. True when the user stored changes with "OK".
bool ApriLink(QWidget* parent, TContestoProgramma& contesto);
// The super-link dialog, modal. True when the user stored changes with "OK".
bool ApriSuperLink(QWidget* parent, TContestoProgramma& contesto);

// What the last run of the links refused, for one link: the three tables of
// the analysis window, read from the trackers of the live link object.
struct TColonneFiltrateLink {
  char Lettera = 'A';
  std::vector<int> Livelli;      // index 1..255: columns refused at that level (0 unused)
  std::vector<int> Totali;       // index 0..255: refused by the link's total with that total
  std::vector<int> TotaliLinks;  // index 0..255: refused by the sum over all links
  int ColonneEsaminate = 0;      // recoveries the link attempted

  static TColonneFiltrateLink Da(const T_Link_Common& link, char lettera);
};

// The title of the printout.
inline constexpr const char* kTitoloStampaColonneFiltrate =
    "Stampa Delle Colonne Filtrate Dal Recupero Condizioni";

// The text of row riga (0-based) of table tabella (0 levels, 1 link total,
// 2 total over links): the count, or its percentage (of the recoveries
// attempted for the levels, of the table's own refusals for the others).
QString CellaColonneFiltrate(const TColonneFiltrateLink& dati, int tabella, int riga,
                             bool percentuali);

// Prints the three tables side by side under the title, 35 rows a page.
// Returns the pages drawn, or -1 when the printer could not be used.
int StampaColonneFiltrate(QPrinter& stampante, const TColonneFiltrateLink& dati, bool percentuali);

// "Analisi Delle Colonne Filtrate": the refusals of one link in the last run.
class TFormAnalisiLink : public QDialog {
  Q_OBJECT
 public:
  TFormAnalisiLink(TColonneFiltrateLink dati, QWidget* parent = nullptr);

  // 0 "Dai Livelli della Link", 1 "Dagli Errori Totali della Link",
  // 2 "Dagli Errori Totali su Tutte le Link".
  QTableWidget* Tabella(int i) const { return tabelle_[static_cast<std::size_t>(i)]; }
  QRadioButton* PulsanteValori() const { return valori_; }
  QRadioButton* PulsantePercentuali() const { return percentuali_; }
  QPushButton* PulsanteStampa() const { return stampa_; }
  // The printer "Stampa" uses; tests point it at a PDF file.
  QPrinter& Stampante() { return stampante_; }
  // Pages drawn by the last "Stampa" (0 when nothing was printed).
  int PagineStampate() const { return pagineStampate_; }

 private:
  void Riempi();
  void Stampa();

  TColonneFiltrateLink dati_;
  std::array<QTableWidget*, 3> tabelle_{};
  QRadioButton* valori_ = nullptr;
  QRadioButton* percentuali_ = nullptr;
  QPushButton* stampa_ = nullptr;
  QPrinter stampante_;
  int pagineStampate_ = 0;
};

// "Recupero Condizioni": works on a copy of the link settings (the 26 links'
// accepted totals and the accepted sum over all links); "OK" copies it into
// the live link object.
class TFormLink : public QDialog {
  Q_OBJECT
 public:
  explicit TFormLink(TContestoProgramma& contesto, QWidget* parent = nullptr);
  ~TFormLink() override;

  // The settings being edited.
  const T_Link_Common& Copia() const { return copia_; }
  char LetteraCorrente() const { return lettera_; }
  // "OK" stored changes into the live link object.
  bool Memorizzato() const { return memorizzato_; }
  // "Analisi" may open: links in use, the same use as in the last run, and
  // nothing changed since.
  bool AnalisiPossibile() const;

  QToolButton* PulsanteLettera(char lettera) const {
    return lettere_[static_cast<std::size_t>(lettera - 'A')];
  }
  QTabWidget* Pagine() const { return pagine_; }
  TGraphpt* PickerLink() const { return pickerLink_; }
  TGraphpt* PickerTotale() const { return pickerTotale_; }
  QLabel* LabelMax() const { return max_; }
  QLabel* LabelMaxTotale() const { return maxTotale_; }
  QLabel* LabelCondizioni() const { return titoloCondizioni_; }
  QListWidget* ListaCondizioni() const { return condizioni_; }
  QPushButton* PulsanteAzzera() const { return azzera_; }
  QPushButton* PulsanteAnalisi() const { return analisi_; }
  QPushButton* PulsanteOk() const { return ok_; }
  QPushButton* PulsanteAnnulla() const { return annulla_; }

 public slots:
  // "OK": store and validate (stays open on the letter at fault), copy into
  // the live link object and mark the system modified when anything changed.
  void accept() override;
  // "Annulla", Esc, the close box: the copy is dropped.
  void reject() override;

 protected:
  bool event(QEvent* e) override;
  // The keys on the letters: arrows, Home, End, a letter.
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  // Which links the conditions use, worked out again on the copy: button
  // colours, "Max", the list of the shown letter, "Analisi".
  void AggiornaUso();
  void MostraLettera(char lettera);
  void ScegliLettera(char lettera);
  // The pickers into the copy. valida: refuse a set accepting more errors
  // than its link can recover (message, and the window moves to it).
  bool Memorizza(bool valida);
  void Modificato(int quale);
  void Azzera();
  void Anteprima();
  void ApriCondizione(int riga);
  void ApriAnalisi();

  TContestoProgramma& contesto_;
  T_Link_Common copia_;
  char lettera_ = 'A';
  bool modificato_ = false;
  bool memorizzato_ = false;
  bool caricamento_ = false;
  TAnteprimaFinestra anteprima_;
  // Sets changed by the user, 'A'..'Z' then the total: only they are
  // validated, so that a set stored long ago never blocks the window.
  std::array<bool, 27> cambiati_{};
  std::array<QToolButton*, 26> lettere_{};
  QTabWidget* pagine_ = nullptr;
  TGraphpt* pickerLink_ = nullptr;
  TGraphpt* pickerTotale_ = nullptr;
  QLabel* max_ = nullptr;
  QLabel* maxTotale_ = nullptr;
  QLabel* titoloCondizioni_ = nullptr;
  QListWidget* condizioni_ = nullptr;
  QPushButton* azzera_ = nullptr;
  QPushButton* analisi_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* annulla_ = nullptr;
};

}  // namespace calvendo::ui
