/*
 * Provides the base of the condition dialogs and of the group dialogs. TDialogoCondizione lays out
 * an area for a subclass's controls above the Stato switch and the Azzera, Archivio, Analisi, OK
 * and Annulla buttons, and loads the controls on the first exec. On every user change it previews
 * through the system, holding back "OK" and "Annulla" until that preview returns. Subclasses
 * supply the hooks CaricaControlli, AcquisisceControlli, ControlliCambiati, AzzeraControlli,
 * Valida and CondizioneDaAnalizzare. TDialogoGruppo adds navigation over per-element copies kept
 * in viste_ and writes them into a condition only through Acquisisce.
 */
#include "ui/DialogoCondizione.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "conditions/Gestore.h"
#include "document/Contesto.h"
#include "ui/Finestre.h"
#include "ui/FormGrafici.h"
#include "ui/FormPrinc.h"
#include "ui/FormSaver.h"
#include "ui/GraphPt.h"

namespace calvendo::ui {

// ---------------------------------------------------------------------------
// TStatoCondizione

TStatoCondizione::TStatoCondizione(const QString& titolo, QWidget* parent)
    : QGroupBox(titolo, parent),
      attivato_(new QRadioButton(QStringLiteral("Attivato"), this)),
      disattivato_(new QRadioButton(QStringLiteral("Disattivato"), this)) {
  // The button group makes the two radios exclusive; Attivato starts checked.
  auto* gruppo = new QButtonGroup(this);
  gruppo->addButton(attivato_);
  gruppo->addButton(disattivato_);
  auto* l = new QHBoxLayout(this);
  l->addWidget(attivato_);
  l->addWidget(disattivato_);
  attivato_->setChecked(true);
  // clicked: only the user's choices are changes, not SetAttivato.
  connect(attivato_, &QRadioButton::clicked, this, &TStatoCondizione::modificato);
  connect(disattivato_, &QRadioButton::clicked, this, &TStatoCondizione::modificato);
}

bool TStatoCondizione::Attivato() const {
  return attivato_->isChecked();
}

void TStatoCondizione::SetAttivato(bool si) {
  (si ? attivato_ : disattivato_)->setChecked(true);
}

// ---------------------------------------------------------------------------
// TDialogoCondizione

TDialogoCondizione::TDialogoCondizione(TContestoProgramma& contesto, T_Cond_Common& condizione,
                                       const QString& titolo, int aiuto, QWidget* parent)
    : QDialog(parent), contesto_(&contesto), condizione_(&condizione), aiuto_(aiuto) {
  setWindowTitle(titolo);
  setModal(true);
  // Object names such as "DialogoCondizione13" identify the dialog by its condition code.
  setObjectName(QStringLiteral("DialogoCondizione%1").arg(condizione.Codice));

  auto* principale = new QVBoxLayout(this);
  // area_ is where subclasses put their controls through Area(), and it takes all the spare
  // height.
  area_ = new QVBoxLayout;
  principale->addLayout(area_, 1);

  auto* basso = new QHBoxLayout;
  stato_ = new TStatoCondizione(QStringLiteral("Stato"), this);
  basso->addWidget(stato_);
  basso->addStretch(1);

  azzera_ = new QPushButton(QStringLiteral("Azzera "), this);
  archivio_ = new QPushButton(QStringLiteral("Archivio"), this);
  analisi_ = new QPushButton(QStringLiteral("Analisi"), this);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  annulla_ = new QPushButton(QStringLiteral("Annulla"), this);
  // No button becomes the default through focus; only OK answers Enter.
  for (QPushButton* b : {azzera_, archivio_, analisi_, ok_, annulla_}) b->setAutoDefault(false);
  ok_->setDefault(true);
  archivio_->setToolTip(QStringLiteral("Come si è comportata la condizione nei concorsi passati"));
  analisi_->setToolTip(QStringLiteral("Come si distribuisce la condizione sulle colonne"));
  azzera_->setToolTip(QStringLiteral("Attiva la condizione e svuota tutti i punteggi"));

  auto* pulsanti = new QVBoxLayout;
  auto* riga1 = new QHBoxLayout;
  riga1->addWidget(azzera_);
  riga1->addWidget(archivio_);
  riga1->addWidget(analisi_);
  auto* riga2 = new QHBoxLayout;
  riga2->addStretch(1);
  riga2->addWidget(ok_);
  riga2->addWidget(annulla_);
  pulsanti->addLayout(riga1);
  pulsanti->addLayout(riga2);
  basso->addLayout(pulsanti);
  principale->addLayout(basso);

  // A user click on Stato marks the state as changed and then goes through Modificato, which
  // previews.
  connect(stato_, &TStatoCondizione::modificato, this, [this] {
    statoCambiato_ = true;
    Modificato();
  });
  connect(azzera_, &QPushButton::clicked, this, &TDialogoCondizione::Azzera);
  // Archivio opens the analysis over past draws, and Analisi the one over the columns.
  connect(archivio_, &QPushButton::clicked, this, [this] { Analizza(true); });
  connect(analisi_, &QPushButton::clicked, this, [this] { Analizza(false); });
  connect(ok_, &QPushButton::clicked, this, &TDialogoCondizione::accept);
  connect(annulla_, &QPushButton::clicked, this, &TDialogoCondizione::reject);
}

TDialogoCondizione::~TDialogoCondizione() = default;

T_Sistema& TDialogoCondizione::Sistema() const {
  return *contesto_->Sistema;
}

void TDialogoCondizione::Inizializza() {
  // Notifications are off while loading, so filling the controls neither previews nor counts as a
  // change. statoCambiato_ is reset after the load for the same reason.
  changeEnabled_ = false;
  stato_->SetAttivato(condizione_->Attivo);
  CaricaControlli();
  statoCambiato_ = false;
  caricato_ = true;
  AggiornaPulsantiAnalisi();
  changeEnabled_ = true;
}

int TDialogoCondizione::exec() {
  // Controls are loaded only on the first exec; a later exec of the same dialog keeps what it
  // shows.
  if (!caricato_) Inizializza();
  adjustSize();
  AllargaPerTitolo(this);
  // Centred on the parent's top-level window, after sizing to the loaded controls.
  if (parentWidget() != nullptr) CentraSullaFinestra(this, parentWidget()->window());
  return QDialog::exec();
}

void TDialogoCondizione::Acquisisce(T_Cond_Common& cond) {
  // Every write into a condition goes through here: the preview callback, "OK" and the analysis
  // copy.
  AcquisisceControlli(cond);
  cond.Attivo = stato_->Attivato();
}

bool TDialogoCondizione::Cambiato() const {
  return statoCambiato_ || ControlliCambiati();
}

int TDialogoCondizione::ValoriColonna() const {
  // Uses the current system's settings when there is a system, otherwise the program's.
  const T_Elaborazione& e =
      contesto_->Sistema ? contesto_->Sistema->Elaborazione : contesto_->Elaborazione;
  // With auto-reduction this is the matches to guess, otherwise the column length: a 14-match
  // column with 12 to guess gives 12.
  return e.UsaAutoriduzione ? e.PartiteDaIndovinare : e.LunghezzaColonna;
}

void TDialogoCondizione::DimensionaPicker(TGraphpt& picker) const {
  // At least 1, so even a zero length gives a picker with points 0 and 1.
  const int n = std::max(1, ValoriColonna());
  picker.SetPtIniziale(0);
  picker.SetPtTotali(n + 1);
  picker.SetPtVisibili(n + 1);
  picker.SetNumEvents(n);
}

TGraphpt* TDialogoCondizione::NuovoPicker(const QString& titolo, QWidget* parent) {
  auto* p = new TGraphpt(parent != nullptr ? parent : this);
  p->SetTitolo(titolo);
  DimensionaPicker(*p);
  // Picker edits reach Modificato, the same path as the Stato switch.
  connect(p, &TGraphpt::modificato, this, &TDialogoCondizione::Modificato);
  return p;
}

bool TDialogoCondizione::AnalisiAbilitata() const {
  // The analysis buttons need both an archive that allows analysis and statistics for this
  // condition code.
  return contesto_->Archivio.AnalisiPossibile() &&
         TGestoreGrDati::HaStatistiche(condizione_->Codice);
}

void TDialogoCondizione::AggiornaPulsantiAnalisi() {
  const bool si = AnalisiAbilitata();
  archivio_->setEnabled(si);
  analisi_->setEnabled(si);
}

void TDialogoCondizione::Modificato() {
  // Ignored while loading, zeroing or showing a copy, that is, while changeEnabled_ is off.
  if (!changeEnabled_) return;
  AggiornaPulsantiAnalisi();
  Anteprima();
}

void TDialogoCondizione::Anteprima() {
  // A change that arrives during a preview, while the worker's event loop runs, only asks for one
  // more pass.
  if (inAnteprima_) {
    anteprimaDaRifare_ = true;
    return;
  }
  T_Sistema* s = contesto_->Sistema.get();
  // No preview without a system, or when the system does not use recalculation.
  if (s == nullptr || !s->UsaRicalcolo()) return;
  // The recalculation runs on a worker while an event loop keeps this
  // window alive: the condition then holds the pending values and the
  // worker reads it, so nothing may store into it until the preview is
  // over. Edits made meanwhile are previewed afterwards, "OK" and "Annulla"
  // are carried out afterwards.
  do {
    anteprimaDaRifare_ = false;
    inAnteprima_ = true;
    // The system calls Acquisisce back to fill a condition with the pending values.
    s->RicalcoloDopoModifica(*condizione_, changeEnabled_,
                             [this](T_Cond_Common& c) { Acquisisce(c); });
    inAnteprima_ = false;
    anteprimaEseguita_ = true;
  } while (anteprimaDaRifare_ && sospeso_ == Sospeso::Nulla);
  // The pending action is taken and cleared before accept or reject run, so they follow their
  // normal path with inAnteprima_ now false.
  const Sospeso azione = std::exchange(sospeso_, Sospeso::Nulla);
  if (azione == Sospeso::Ok) accept();
  if (azione == Sospeso::Annulla) reject();
}

void TDialogoCondizione::accept() {
  // OK pressed during a preview is remembered and carried out once the preview ends.
  if (inAnteprima_) {
    sospeso_ = Sospeso::Ok;
    return;
  }
  // Invalid input keeps the dialog open.
  if (!Valida()) return;
  // A dialog with no changes closes without storing: memorizzato_ stays false and the system is
  // not marked as modified.
  if (Cambiato()) {
    Acquisisce(*condizione_);
    if (contesto_->Sistema) contesto_->Sistema->Modificato = true;
    memorizzato_ = true;
  }
  QDialog::accept();
}

void TDialogoCondizione::reject() {
  if (inAnteprima_) {
    // An OK already pending is not replaced by Annulla.
    if (sospeso_ == Sospeso::Nulla) sospeso_ = Sospeso::Annulla;
    return;
  }
  QDialog::reject();
  // After closing, a system previewed with values that were not stored is recalculated.
  if (anteprimaEseguita_ && contesto_->Sistema && contesto_->Sistema->UsaRicalcolo()) {
    anteprimaEseguita_ = false;
    contesto_->Sistema->Ricalcola();
  }
}

void TDialogoCondizione::AzzeraStato() {
  stato_->SetAttivato(true);
  // Zeroing counts as a change of state even when the switch was already on.
  statoCambiato_ = true;
}

void TDialogoCondizione::Azzera() {
  // Zeroing fires no previews control by control; the single Modificato at the end previews the
  // result.
  changeEnabled_ = false;
  AzzeraStato();
  AzzeraControlli();
  changeEnabled_ = true;
  Modificato();
}

std::unique_ptr<T_Cond_Common> TDialogoCondizione::CondizioneDaAnalizzare(int& parte) {
  parte = -1;
  // A fresh condition of the same code is copied from the live one and then given the dialog's
  // values. It is null when the factory has none or validation fails.
  auto copia = condizione_->LocCondizionamenti().Codice2PtrAllocato(condizione_->Codice);
  if (!copia) return nullptr;
  copia->Copia(*condizione_);
  if (!Valida()) return nullptr;
  Acquisisce(*copia);
  return copia;
}

void TDialogoCondizione::Analizza(bool archivio) {
  // No analysis without a system, nor during a preview, when the condition must not be touched.
  if (!contesto_->Sistema || inAnteprima_) return;
  int parte = -1;
  std::unique_ptr<T_Cond_Common> c = CondizioneDaAnalizzare(parte);
  if (!c) return;
  // The statistics windows open as the user left them: the main window
  // keeps their controls for the whole run; without it, this dialog does.
  TFormSaver* saver = nullptr;
  // Walks up the parents to the first TFormPrinc and uses its saver.
  for (QWidget* w = parentWidget(); w != nullptr && saver == nullptr; w = w->parentWidget()) {
    if (auto* principale = qobject_cast<TFormPrinc*>(w)) saver = &principale->FormSaver();
  }
  if (saver == nullptr) {
    // Otherwise a local saver is created once and kept with this dialog, so later analyses reuse
    // it.
    if (!saver_) saver_ = std::make_unique<TFormSaverLoc>();
    saver = saver_.get();
  }
  if (archivio) {
    ApriAnalisiArchivio(this, *contesto_->Sistema, *c, parte, saver);
  } else {
    ApriAnalisiColonne(this, *contesto_->Sistema, *c, parte, saver);
  }
}

// ---------------------------------------------------------------------------
// TDialogoGruppo

bool TVisteDialogo::AcquisisceVista() {
  // Forwards the view list's acquire and refresh requests to the owning dialog.
  return dialogo_.AcquisisceVista();
}
void TVisteDialogo::AggiornaVista() {
  dialogo_.AggiornaVista();
}

TDialogoGruppo::TDialogoGruppo(TContestoProgramma& contesto, T_Cond_Common& condizione,
                               const QString& titolo, int aiuto, bool elementoSingolo,
                               QWidget* parent)
    : TDialogoCondizione(contesto, condizione, titolo, aiuto, parent),
      viste_(condizione.LocCondizionamenti(), *this),
      elementoSingolo_(elementoSingolo) {
  navigazione_ = new QGroupBox(this);
  auto* l = new QHBoxLayout(navigazione_);
  l->addWidget(new QLabel(QStringLiteral("N."), navigazione_));
  numero_ = new QLabel(navigazione_);
  numero_->setObjectName(QStringLiteral("LabelNumero"));
  // Wide enough for "999 / 999", so the counter does not resize while navigating.
  numero_->setMinimumWidth(numero_->fontMetrics().horizontalAdvance(QStringLiteral("999 / 999")));
  l->addWidget(numero_);

  auto pulsante = [this, l](const QString& testo, const QString& suggerimento) {
    auto* b = new QToolButton(navigazione_);
    b->setText(testo);
    b->setToolTip(suggerimento);
    b->setAutoRaise(false);
    l->addWidget(b);
    return b;
  };
  primo_ = pulsante(QStringLiteral("|<"), QStringLiteral("Primo"));
  precedente_ = pulsante(QStringLiteral("<"), QStringLiteral("Precedente"));
  successivo_ = pulsante(QStringLiteral(">"), QStringLiteral("Successivo"));
  ultimo_ = pulsante(QStringLiteral(">|"), QStringLiteral("Ultimo"));
  aggiungi_ = pulsante(QStringLiteral("+"), QStringLiteral("Aggiungi"));
  elimina_ = pulsante(QStringLiteral("-"), QStringLiteral("Elimina"));
  // Two switches in one window: the titles say which is which.
  statoElemento_ = new TStatoCondizione(QStringLiteral("Stato dell'elemento"), navigazione_);
  statoElemento_->setToolTip(QStringLiteral("Attiva o disattiva l'elemento mostrato"));
  l->addWidget(statoElemento_);
  l->addStretch(1);
  // Above the dialog's own controls.
  Area()->insertWidget(0, navigazione_);

  connect(primo_, &QToolButton::clicked, this, [this] { Naviga(&TListaViste_Common::Primo); });
  connect(precedente_, &QToolButton::clicked, this,
          [this] { Naviga(&TListaViste_Common::Indietro); });
  connect(successivo_, &QToolButton::clicked, this,
          [this] { Naviga(&TListaViste_Common::Avanti); });
  connect(ultimo_, &QToolButton::clicked, this, [this] { Naviga(&TListaViste_Common::Ultimo); });
  // Adding counts as a change only when the list really grew.
  connect(aggiungi_, &QToolButton::clicked, this, [this] {
    const int prima = static_cast<int>(viste_.Lista.size());
    Naviga(&TListaViste_Common::Aggiungi);
    if (static_cast<int>(viste_.Lista.size()) != prima) {
      listaCambiata_ = true;
      Modificato();
    }
  });
  // The same holds for removing; AggiornaNumero disables the button when one element is left.
  connect(elimina_, &QToolButton::clicked, this, [this] {
    const int prima = static_cast<int>(viste_.Lista.size());
    viste_.Elimina();
    if (static_cast<int>(viste_.Lista.size()) != prima) {
      listaCambiata_ = true;
      Modificato();
    }
  });
  connect(statoElemento_, &TStatoCondizione::modificato, this, [this] {
    listaCambiata_ = true;
    Modificato();
  });
}

TDialogoGruppo::~TDialogoGruppo() = default;

void TDialogoGruppo::CaricaControlli() {
  // The view list is bound to the live condition, and GestoreToForm fills it with copies of the
  // group's elements.
  viste_.ImpostaOggetto(&Condizione());
  viste_.GestoreToForm();
  if (viste_.Lista.empty()) {
    // A group without elements shows one new default copy.
    auto nuova = Condizione().LocCondizionamenti().AllocaVistaObj(Condizione().Codice);
    // If the factory gives nothing, the list stays empty and the counter reads "0 / 0".
    if (nuova) viste_.Lista.push_back({std::move(nuova)});
  }
  viste_.Current = 0;
  // Navigation is hidden for a single element, and the main box is retitled to say what it
  // switches.
  navigazione_->setVisible(!elementoSingolo_);
  Stato()->setTitle(elementoSingolo_ ? QStringLiteral("Stato")
                                     : QStringLiteral("Stato del gruppo"));
  Stato()->setToolTip(elementoSingolo_ ? QStringLiteral("Attiva o disattiva questo elemento")
                                       : QStringLiteral("Attiva o disattiva l'intero gruppo"));
  AggiornaVista();
}

void TDialogoGruppo::AggiornaVista() {
  // Showing a copy is no change of the user's.
  const bool prima = ImpostaChangeEnabled(false);
  if (T_Cond_Common* c = viste_.CopiaCorrente()) {
    // A single element shows its Attivo in the main box. In a group it shows in the element's box,
    // and the main box stays the group's.
    if (elementoSingolo_) {
      Stato()->SetAttivato(c->Attivo);
    } else {
      statoElemento_->SetAttivato(c->Attivo);
    }
    MostraCopia(*c);
  }
  AggiornaNumero();
  ImpostaChangeEnabled(prima);
  AggiornaPulsantiAnalisi();
}

void TDialogoGruppo::AggiornaNumero() {
  const int n = static_cast<int>(viste_.Lista.size());
  // With Current 2 of 5 this reads "3 / 5": first and previous go off at 0, next and last at 4.
  numero_->setText(QStringLiteral("%1 / %2").arg(n == 0 ? 0 : viste_.Current + 1).arg(n));
  primo_->setEnabled(viste_.Current > 0);
  precedente_->setEnabled(viste_.Current > 0);
  successivo_->setEnabled(viste_.Current < n - 1);
  ultimo_->setEnabled(viste_.Current < n - 1);
  elimina_->setEnabled(n > 1);
}

// The controls are read into a scratch copy of the shown element, and the element is overwritten
// only when that read succeeds. A failed read therefore leaves the element as it was; having no
// shown element counts as success.
bool TDialogoGruppo::AcquisisceSuCopia(bool mostraErrori) {
  T_Cond_Common* c = viste_.CopiaCorrente();
  if (c == nullptr) return true;
  auto prova = Condizione().LocCondizionamenti().Codice2PtrAllocato(c->Codice);
  if (!prova) return false;
  prova->Copia(*c);
  if (!AcquisisceCopia(*prova, mostraErrori)) return false;
  // A single element takes its state from the main box, a group element from the element's box.
  prova->Attivo = elementoSingolo_ ? Stato()->Attivato() : statoElemento_->Attivato();
  if (CopiaCambiata()) listaCambiata_ = true;
  c->Copia(*prova);
  return true;
}

bool TDialogoGruppo::AcquisisceVista() {
  return AcquisisceSuCopia(true);
}

void TDialogoGruppo::Naviga(void (TListaViste_Common::*passo)()) {
  (viste_.*passo)();
}

void TDialogoGruppo::AcquisisceControlli(T_Cond_Common& cond) {
  // The preview and the analysis store silently; "OK" has validated first.
  AcquisisceSuCopia(false);
  // The view list writes into ObjectPtr, so it is pointed at cond for FormToGestore and then
  // restored; this lets previews and analyses fill scratch conditions.
  T_Cond_Common* prima = viste_.ObjectPtr;
  viste_.ObjectPtr = &cond;
  viste_.FormToGestore();
  viste_.ObjectPtr = prima;
}

void TDialogoGruppo::Acquisisce(T_Cond_Common& cond) {
  // The group's own Attivo comes from the main Stato box, while each element keeps the state from
  // its own box.
  AcquisisceControlli(cond);
  cond.Attivo = Stato()->Attivato();
}

bool TDialogoGruppo::ControlliCambiati() const {
  // Changed when the list was edited or the shown copy differs.
  return listaCambiata_ || CopiaCambiata();
}

void TDialogoGruppo::AzzeraStato() {
  // "Azzera " works on the element shown, not on the group.
  if (elementoSingolo_) {
    TDialogoCondizione::AzzeraStato();
  } else {
    statoElemento_->SetAttivato(true);
  }
  // Zeroing the state always marks the list as changed.
  listaCambiata_ = true;
}

void TDialogoGruppo::AzzeraControlli() {
  listaCambiata_ = true;
  AzzeraCopia();
}

bool TDialogoGruppo::Valida() {
  // Validation reads the shown copy with messages, storing it into its element when it is valid.
  return AcquisisceVista();
}

bool TDialogoGruppo::AnalisiAbilitata() const {
  // Analysis depends on the shown element's code, not on the group's.
  const T_Cond_Common* c = viste_.CopiaCorrente();
  return c != nullptr && Contesto().Archivio.AnalisiPossibile() &&
         TGestoreGrDati::HaStatistiche(c->Codice);
}

// The analysis works on a fresh copy of the shown element alone, with part -1; the group and its
// other elements are not included.
std::unique_ptr<T_Cond_Common> TDialogoGruppo::CondizioneDaAnalizzare(int& parte) {
  parte = -1;
  if (!AcquisisceVista()) return nullptr;
  const T_Cond_Common* c = viste_.CopiaCorrente();
  if (c == nullptr) return nullptr;
  auto copia = Condizione().LocCondizionamenti().Codice2PtrAllocato(c->Codice);
  if (copia) copia->Copia(*c);
  return copia;
}

}  // namespace calvendo::ui
