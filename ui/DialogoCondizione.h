// The common frame of the condition dialogs.
//
// TDialogoCondizione: a modal dialog bound to one condition of the current
// system. Below the page the derived dialog fills (Area()) sit "Stato"
// ("Attivato"/"Disattivato"), and the buttons "Azzera ", "Archivio",
// "Analisi", "OK", "Annulla". The derived dialog builds its editing controls,
// loads them in Carica and moves them into a condition in Acquisisce (the
// store operation). The dialog never changes the live condition before "OK":
// every edit the user makes is shown through the system's preview, which
// applies Acquisisce to the condition, recalculates the development and puts
// the previous values back (automatic recalculation only).
//
// TDialogoGruppo: the frame of the group dialogs. They edit copies of the
// group's elements (TListaViste_Common) one at a time, with a panel "N." and
// the current copy's number "/" the number of copies, the buttons to move
// first, back, forward, last, add and delete a copy, the element's own
// state ("Stato dell'elemento") and the group's ("Stato del gruppo"). Opened
// on a single element (from a Quadro) the navigation panel is hidden and
// "Stato" is the element's.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QString>

#include <memory>
#include <utility>

#include "conditions/Viste.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class QVBoxLayout;

namespace calvendo {
class T_Cond_Common;
class T_Sistema;
class TContestoProgramma;
}  // namespace calvendo

namespace calvendo::ui {

class TGraphpt;
class TFormSaver;

// One "Attivato"/"Disattivato" pair in a titled box.
class TStatoCondizione : public QGroupBox {
  Q_OBJECT
 public:
  explicit TStatoCondizione(const QString& titolo, QWidget* parent = nullptr);
  bool Attivato() const;
  // Sets the buttons without reporting a change.
  void SetAttivato(bool si);
  QRadioButton* PulsanteAttivato() const { return attivato_; }
  QRadioButton* PulsanteDisattivato() const { return disattivato_; }

 signals:
  // The user switched the state.
  void modificato();

 private:
  QRadioButton* attivato_;
  QRadioButton* disattivato_;
};

class TDialogoCondizione : public QDialog {
  Q_OBJECT

 public:
  // condizione: the condition edited (a live condition of the system, or a
  // group); aiuto: the help context number of the dialog.
  TDialogoCondizione(TContestoProgramma& contesto, T_Cond_Common& condizione, const QString& titolo,
                     int aiuto, QWidget* parent = nullptr);
  ~TDialogoCondizione() override;

  T_Cond_Common& Condizione() const { return *condizione_; }
  TContestoProgramma& Contesto() const { return *contesto_; }
  T_Sistema& Sistema() const;
  int ContestoAiuto() const { return aiuto_; }

  // Loads the controls from the condition (call once the derived dialog has
  // built them; exec() does it when not yet done).
  void Inizializza();

  // The store operation: the dialog's values into cond (the edited condition
  // or the preview's target). Only what the user changed is written; the
  // derived dialog writes its controls, this base writes Attivo.
  virtual void Acquisisce(T_Cond_Common& cond);
  // True when anything was changed since the dialog was loaded.
  virtual bool Cambiato() const;

  // The values each picker runs over: from 0, as many as the columns of the
  // development have slots (fewer with automatic reduction), and the number
  // of events for the pickers' range.
  int ValoriColonna() const;
  // Sizes a picker for the development's column: values 0 .. ValoriColonna().
  void DimensionaPicker(TGraphpt& picker) const;

  TStatoCondizione* Stato() const { return stato_; }
  QPushButton* PulsanteAzzera() const { return azzera_; }
  QPushButton* PulsanteArchivio() const { return archivio_; }
  QPushButton* PulsanteAnalisi() const { return analisi_; }
  QPushButton* PulsanteOk() const { return ok_; }
  QPushButton* PulsanteAnnulla() const { return annulla_; }

  int exec() override;
  // "OK" stored changes into the condition.
  bool Memorizzato() const { return memorizzato_; }

 public slots:
  // "OK": validate and store (stays open when Valida refuses), mark the
  // system modified when anything changed, close.
  void accept() override;
  // "Annulla", Esc, the close box: nothing is stored. When a preview has
  // recalculated the development with values now dropped, it is
  // recalculated once more with the condition as it is.
  void reject() override;

 protected:
  // Where the derived dialog puts its editing controls.
  QVBoxLayout* Area() const { return area_; }

  // The derived dialog's parts.
  virtual void CaricaControlli() = 0;
  virtual void AcquisisceControlli(T_Cond_Common& cond) = 0;
  virtual bool ControlliCambiati() const = 0;
  // "Azzera ": every control emptied and marked changed.
  virtual void AzzeraControlli() = 0;
  // "Azzera " of the state: "Stato" on (a group dialog: the element's).
  virtual void AzzeraStato();
  // Before storing with "OK": false keeps the dialog open (the control at
  // fault has shown its message).
  virtual bool Valida() { return true; }
  // What "Archivio" and "Analisi" analyse: a scratch condition holding the
  // dialog's values (the base: a copy of the condition with the controls
  // stored into it) and the part shown (-1: as the condition says). Nothing
  // refuses: the dialog has told the user why.
  virtual std::unique_ptr<T_Cond_Common> CondizioneDaAnalizzare(int& parte);
  // The analysis is possible for the values shown (the base: the archive
  // allows it).
  virtual bool AnalisiAbilitata() const;
  void AggiornaPulsantiAnalisi();

  // Every change of a control: the preview (when the dialog reacts to
  // changes and the development recalculates automatically) and the
  // analysis buttons. A change made while a preview runs is previewed once
  // that one is over; "OK" and "Annulla" pressed meanwhile wait for it too.
  void Modificato();
  // Changes are ignored while the dialog loads its controls: a derived
  // dialog that reloads controls itself switches them off meanwhile
  // (ImpostaChangeEnabled answers the previous setting).
  bool ChangeEnabled() const { return changeEnabled_; }
  bool ImpostaChangeEnabled(bool si) { return std::exchange(changeEnabled_, si); }

  // A picker of the dialog's: sized for the column, reporting changes.
  TGraphpt* NuovoPicker(const QString& titolo, QWidget* parent = nullptr);

 private:
  void Azzera();
  void Analizza(bool archivio);
  void Anteprima();

  enum class Sospeso { Nulla, Ok, Annulla };

  TContestoProgramma* contesto_;
  T_Cond_Common* condizione_;
  int aiuto_;
  bool caricato_ = false;
  bool changeEnabled_ = false;
  bool statoCambiato_ = false;
  bool memorizzato_ = false;
  bool inAnteprima_ = false;
  bool anteprimaDaRifare_ = false;
  bool anteprimaEseguita_ = false;
  Sospeso sospeso_ = Sospeso::Nulla;
  QVBoxLayout* area_ = nullptr;
  TStatoCondizione* stato_ = nullptr;
  QPushButton* azzera_ = nullptr;
  QPushButton* archivio_ = nullptr;
  QPushButton* analisi_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* annulla_ = nullptr;
  std::unique_ptr<TFormSaver> saver_;
};

class TDialogoGruppo;

// The edit copies a group dialog works on: the dialog's own AcquisisceVista
// and AggiornaVista are called for the copies.
class TVisteDialogo final : public TListaViste_Common {
 public:
  TVisteDialogo(T_GestoreCondizionamenti& g, TDialogoGruppo& d)
      : TListaViste_Common(g), dialogo_(d) {}
  bool AcquisisceVista() override;
  void AggiornaVista() override;

 private:
  TDialogoGruppo& dialogo_;
};

class TDialogoGruppo : public TDialogoCondizione {
  Q_OBJECT

 public:
  // condizione: the group, or one of its elements when elementoSingolo (the
  // navigation panel is then hidden and "Stato" is the element's).
  TDialogoGruppo(TContestoProgramma& contesto, T_Cond_Common& condizione, const QString& titolo,
                 int aiuto, bool elementoSingolo, QWidget* parent = nullptr);
  ~TDialogoGruppo() override;

  TListaViste_Common& Viste() { return viste_; }
  // The copy shown.
  T_Cond_Common* CopiaCorrente() const { return viste_.CopiaCorrente(); }
  bool ElementoSingolo() const { return elementoSingolo_; }

  // The copy shown into its copy (false keeps the user on it: the control at
  // fault has shown its message); the copy shown into the controls.
  bool AcquisisceVista();
  void AggiornaVista();

  // Stores the shown copy and every copy into cond (the group, or the
  // element when single).
  void Acquisisce(T_Cond_Common& cond) override;

  QGroupBox* PannelloNavigazione() const { return navigazione_; }
  QLabel* LabelNumero() const { return numero_; }
  TStatoCondizione* StatoElemento() const { return statoElemento_; }
  QToolButton* PulsantePrimo() const { return primo_; }
  QToolButton* PulsantePrecedente() const { return precedente_; }
  QToolButton* PulsanteSuccessivo() const { return successivo_; }
  QToolButton* PulsanteUltimo() const { return ultimo_; }
  QToolButton* PulsanteAggiungi() const { return aggiungi_; }
  QToolButton* PulsanteElimina() const { return elimina_; }

 protected:
  // The derived dialog's parts, on one copy (an element of the group's
  // element class).
  virtual void MostraCopia(const T_Cond_Common& copia) = 0;
  // Validates and stores the controls into copia (not its Attivo: this base
  // writes it from the element's state); false keeps the user on it. mostraErrori: the
  // control at fault shows its message (false for the silent acquisitions
  // of the preview; copia may then be left half written, the base passes a
  // scratch copy).
  virtual bool AcquisisceCopia(T_Cond_Common& copia, bool mostraErrori) = 0;
  // Empties the controls for "Azzera " (the element's state is set by
  // this base).
  virtual void AzzeraCopia() = 0;
  // The controls were changed since the copy was shown.
  virtual bool CopiaCambiata() const = 0;

  // TDialogoCondizione's parts, done on the copies.
  void CaricaControlli() override;
  void AcquisisceControlli(T_Cond_Common& cond) override;
  bool ControlliCambiati() const override;
  void AzzeraControlli() override;
  void AzzeraStato() override;
  // "OK" first stores the shown copy (stays when it does not validate).
  bool Valida() override;
  // The archive allows the analysis and the shown copy's class has
  // statistics.
  bool AnalisiAbilitata() const override;
  // The shown copy, stored (with messages), analysed as a scratch copy.
  std::unique_ptr<T_Cond_Common> CondizioneDaAnalizzare(int& parte) override;

 private:
  void Naviga(void (TListaViste_Common::*passo)());
  void AggiornaNumero();
  // The shown controls into the shown copy: all or nothing.
  bool AcquisisceSuCopia(bool mostraErrori);

  TVisteDialogo viste_;
  bool elementoSingolo_;
  bool listaCambiata_ = false;
  QGroupBox* navigazione_ = nullptr;
  QLabel* numero_ = nullptr;
  TStatoCondizione* statoElemento_ = nullptr;
  QToolButton* primo_ = nullptr;
  QToolButton* precedente_ = nullptr;
  QToolButton* successivo_ = nullptr;
  QToolButton* ultimo_ = nullptr;
  QToolButton* aggiungi_ = nullptr;
  QToolButton* elimina_ = nullptr;
};

}  // namespace calvendo::ui
