// "Punti Tra": the editor of the TRA groups. Any part of any score set can be
// tagged with a TRA group 1..30; while a column is judged, each tagged part
// adds the value it measured to its group, and "Punti Tra" accepts the column
// only when every group's sum lies in that group's accepted intervals.
//
// The editor works on a copy of the condition and shows one group at a time:
// the accepted intervals of its sum (whole numbers, bounded by the smallest
// and largest sum its tagged parts allow), the link letter of its recovery
// intervals, and the list of the parts tagged with it. Moving to another
// group stores the one shown; "OK" stores it and writes the copy back.
//
// TElencoPartiTra, the list of the tagged parts of one group, is shared with
// the editor of the twins ("Gemelli Tra").
#pragma once

#include <QGroupBox>
#include <QString>

#include <functional>
#include <memory>

#include "conditions/Errore.h"
#include "ui/DialogoCondizione.h"

class QLineEdit;
class QListWidget;
class QSpinBox;

namespace calvendo {
class T_PuntiTra;
class T_GestoreCondizionamenti;
}  // namespace calvendo

namespace calvendo::ui {

class TGestoreGrid;

// "Condizioni contenute nel gruppo " + g: one row per part tagged with the
// group (the condition's extended name, a blank, the part's label). A
// double-click, or Enter, on a row opens that condition's dialog; the list
// is then read again, since the dialog may have changed the tags.
class TElencoPartiTra : public QGroupBox {
  Q_OBJECT

 public:
  TElencoPartiTra(TContestoProgramma& contesto, T_GestoreCondizionamenti& gestore,
                  QWidget* parent = nullptr);

  // Searches the live conditions for the parts tagged with gruppo and shows
  // them; the search (with the group's smallest and largest sum) is kept.
  void Aggiorna(int gruppo);
  const TEsameTraLink& Esame() const { return esame_; }
  int Gruppo() const { return gruppo_; }
  QListWidget* Lista() const { return lista_; }

  // What a double-click on row riga does: opens the condition of that row
  // as an element on its own, then reads the list again. False when the row
  // no longer names a tagged part (the list is read again then too).
  bool ApriRiga(int riga);

  // Set by a window whose own edit copies stand for some of the listed
  // conditions: called before a row's condition is opened, true when the
  // window has dealt with it itself (the live condition is then left alone).
  std::function<bool(T_Cond_Common&)> ApriInterno;

 signals:
  // A condition's dialog was closed: the tags may have changed.
  void condizioneModificata();

 protected:
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  static QString TestoRiga(const TElemTraLink& e);

  TContestoProgramma& contesto_;
  T_GestoreCondizionamenti& gestore_;
  QListWidget* lista_;
  TEsameTraLink esame_;
  int gruppo_ = 1;
};

class TFormPuntiTra final : public TDialogoCondizione {
  Q_OBJECT

 public:
  TFormPuntiTra(TContestoProgramma& contesto, T_PuntiTra& condizione, QWidget* parent = nullptr);
  ~TFormPuntiTra() override;

  // The group shown (1..30).
  int GruppoMostrato() const { return gruppo_; }
  // The working copy, with every group stored so far.
  const T_PuntiTra& Copia() const { return *copia_; }

  QSpinBox* SpinGruppo() const { return spinGruppo_; }
  TGestoreGrid* Intervalli() const { return intervalli_; }
  QLineEdit* EditMinimo() const { return minimo_; }
  QLineEdit* EditMassimo() const { return massimo_; }
  TElencoPartiTra* Elenco() const { return elenco_; }

 protected:
  void CaricaControlli() override;
  void AcquisisceControlli(T_Cond_Common& cond) override;
  bool ControlliCambiati() const override;
  void AzzeraControlli() override;
  bool Valida() override;
  std::unique_ptr<T_Cond_Common> CondizioneDaAnalizzare(int& parte) override;
  void showEvent(QShowEvent* e) override;

 private:
  T_PuntiTra& PuntiTra() const;
  // The group shown into the copy (nothing to do when the intervals were
  // not touched); false, with the message when mostra, keeps the user on it.
  bool MemorizzaGruppo(bool mostra);
  // Shows group g of the copy.
  void MostraGruppo(int g);
  // The smallest and largest sum of the group shown, from its tagged parts.
  void AggiornaLimiti();
  void CambioGruppo(int nuovo);

  std::unique_ptr<T_PuntiTra> copia_;
  int gruppo_ = 1;
  bool cambiato_ = false;
  bool ordinata_ = false;
  QSpinBox* spinGruppo_ = nullptr;
  TGestoreGrid* intervalli_ = nullptr;
  QLineEdit* minimo_ = nullptr;
  QLineEdit* massimo_ = nullptr;
  TElencoPartiTra* elenco_ = nullptr;
};

// Opens, modally, the editor of "Punti Tra" on pt (the condition of the
// current system). True when "OK" stored changes into it.
bool ModificaPuntiTra(QWidget* parent, TContestoProgramma& contesto, T_PuntiTra& pt);

}  // namespace calvendo::ui
