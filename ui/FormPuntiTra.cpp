#include "ui/FormPuntiTra.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "conditions/CondizioniGruppo.h"
#include "conditions/Gestore.h"
#include "document/Contesto.h"
#include "ui/DialoghiCondizioni.h"
#include "ui/GestoreGrid.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

const QString kNessunIntervallo = QStringLiteral("Non è stato impostato alcun intervallo.");

QString TitoloElenco(int gruppo) {
  return QStringLiteral("Condizioni contenute nel gruppo %1").arg(gruppo);
}

// A read-only field for a bound the editor computes.
QLineEdit* NuovoLimite(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  e->setAlignment(Qt::AlignRight);
  e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
  return e;
}

}  // namespace

// ---------------------------------------------------------------------------
// TElencoPartiTra

TElencoPartiTra::TElencoPartiTra(TContestoProgramma& contesto, T_GestoreCondizionamenti& gestore,
                                 QWidget* parent)
    : QGroupBox(TitoloElenco(1), parent),
      contesto_(contesto),
      gestore_(gestore),
      lista_(new QListWidget(this)) {
  auto* l = new QVBoxLayout(this);
  l->addWidget(lista_);
  lista_->setObjectName(QStringLiteral("ListaPartiTra"));
  lista_->setSelectionMode(QAbstractItemView::SingleSelection);
  lista_->setToolTip(
      QStringLiteral("Doppio clic (o Invio) apre la condizione che somma in questo gruppo"));
  lista_->setAccessibleName(QStringLiteral("Condizioni contenute nel gruppo"));
  // A few rows: the window stays small, the list scrolls.
  lista_->setMinimumHeight(lista_->fontMetrics().height() * 4);
  lista_->installEventFilter(this);
  connect(lista_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { ApriRiga(lista_->row(item)); });
}

QString TElencoPartiTra::TestoRiga(const TElemTraLink& e) {
  const QString nome =
      e.ObjPtr != nullptr ? QString::fromStdString(e.ObjPtr->NomeEsteso) : QString();
  return nome + QLatin1Char(' ') + QString::fromStdString(e.Nome);
}

void TElencoPartiTra::Aggiorna(int gruppo) {
  gruppo_ = std::clamp(gruppo, 1, kGruppiTra);
  setTitle(TitoloElenco(gruppo_));
  esame_.Cerca(gestore_, false, 'A', gruppo_);
  const int riga = lista_->currentRow();
  lista_->clear();
  for (const TElemTraLink& e : esame_.DestList) lista_->addItem(TestoRiga(e));
  if (lista_->count() > 0) lista_->setCurrentRow(std::clamp(riga, 0, lista_->count() - 1));
}

bool TElencoPartiTra::ApriRiga(int riga) {
  if (riga < 0 || riga >= lista_->count()) return false;
  // The conditions the rows name may have been replaced since the list was
  // read (a group's elements are new objects after every store): the search
  // is made again, and the row is opened only when it still names the same
  // part.
  const QString testo = lista_->item(riga)->text();
  esame_.Cerca(gestore_, false, 'A', gruppo_);
  const bool stessa = riga < static_cast<int>(esame_.DestList.size()) &&
                      esame_.DestList[static_cast<std::size_t>(riga)].ObjPtr != nullptr &&
                      TestoRiga(esame_.DestList[static_cast<std::size_t>(riga)]) == testo;
  if (stessa) {
    T_Cond_Common* c = esame_.DestList[static_cast<std::size_t>(riga)].ObjPtr;
    if (!(ApriInterno && ApriInterno(*c))) ModificaCondizione(window(), contesto_, *c, true);
  }
  Aggiorna(gruppo_);
  emit condizioneModificata();
  return stessa;
}

bool TElencoPartiTra::eventFilter(QObject* oggetto, QEvent* evento) {
  if (oggetto == lista_ && evento->type() == QEvent::KeyPress) {
    const int tasto = static_cast<QKeyEvent*>(evento)->key();
    // Enter opens the row instead of pressing the dialog's "OK".
    if ((tasto == Qt::Key_Return || tasto == Qt::Key_Enter) && lista_->currentRow() >= 0) {
      ApriRiga(lista_->currentRow());
      return true;
    }
  }
  return QGroupBox::eventFilter(oggetto, evento);
}

// ---------------------------------------------------------------------------
// TFormPuntiTra

TFormPuntiTra::TFormPuntiTra(TContestoProgramma& contesto, T_PuntiTra& condizione, QWidget* parent)
    : TDialogoCondizione(contesto, condizione, QStringLiteral("Punti Tra"), 0, parent) {
  setObjectName(QStringLiteral("FormPuntiTra"));

  auto* etichettaGruppo = new QLabel(QStringLiteral("&Gruppo"), this);
  spinGruppo_ = new QSpinBox(this);
  spinGruppo_->setObjectName(QStringLiteral("SpinGruppo"));
  spinGruppo_->setRange(1, kGruppiTra);
  spinGruppo_->setWrapping(false);
  // Typing "12" goes to group 12, not through group 1.
  spinGruppo_->setKeyboardTracking(false);
  spinGruppo_->setToolTip(QStringLiteral("Il gruppo Tra mostrato (1..30)"));
  etichettaGruppo->setBuddy(spinGruppo_);

  auto* riquadroLimiti = new QGroupBox(QStringLiteral("Somma possibile"), this);
  auto* ll = new QFormLayout(riquadroLimiti);
  minimo_ = NuovoLimite(riquadroLimiti);
  massimo_ = NuovoLimite(riquadroLimiti);
  minimo_->setObjectName(QStringLiteral("EditMinimo"));
  massimo_->setObjectName(QStringLiteral("EditMassimo"));
  ll->addRow(QStringLiteral("Min"), minimo_);
  ll->addRow(QStringLiteral("Max"), massimo_);

  auto* riquadroIntervalli = new QGroupBox(QStringLiteral("Punti ammessi"), this);
  auto* li = new QVBoxLayout(riquadroIntervalli);
  intervalli_ = new TGestoreGrid(riquadroIntervalli);
  intervalli_->setObjectName(QStringLiteral("GridPuntiTra"));
  intervalli_->SetLink(true);
  // The arrows move between the cells; Tab goes on to the next control (the
  // grid would otherwise keep it, going round its cells).
  intervalli_->Griglia()->setTabKeyNavigation(false);
  li->addWidget(intervalli_);

  elenco_ = new TElencoPartiTra(contesto, condizione.LocCondizionamenti(), this);

  auto* alto = new QHBoxLayout;
  auto* gruppo = new QHBoxLayout;
  gruppo->addWidget(etichettaGruppo);
  gruppo->addWidget(spinGruppo_);
  alto->addLayout(gruppo);
  alto->addStretch(1);
  alto->addWidget(riquadroLimiti);
  Area()->addLayout(alto);
  Area()->addWidget(riquadroIntervalli);
  Area()->addWidget(elenco_, 1);

  connect(spinGruppo_, &QSpinBox::valueChanged, this, &TFormPuntiTra::CambioGruppo);
  connect(intervalli_, &TGestoreGrid::modificato, this, &TFormPuntiTra::Modificato);
  // A condition opened from the list may have changed the tagged parts, and
  // with them the bounds of the sum.
  connect(elenco_, &TElencoPartiTra::condizioneModificata, this, &TFormPuntiTra::AggiornaLimiti);
  spinGruppo_->setFocus();
}

TFormPuntiTra::~TFormPuntiTra() {
  // A cell still being typed is handed over when the window goes away: by
  // then there is no editor left to tell.
  disconnect(intervalli_, nullptr, this, nullptr);
}

T_PuntiTra& TFormPuntiTra::PuntiTra() const {
  return static_cast<T_PuntiTra&>(Condizione());
}

void TFormPuntiTra::CaricaControlli() {
  auto nuova = PuntiTra().LocCondizionamenti().Codice2PtrAllocato(kCodicePuntiTra);
  copia_.reset(static_cast<T_PuntiTra*>(nuova.release()));
  copia_->Copia(PuntiTra());
  cambiato_ = false;
  {
    const QSignalBlocker blocco(spinGruppo_);
    spinGruppo_->setValue(1);
  }
  MostraGruppo(1);
}

void TFormPuntiTra::MostraGruppo(int g) {
  // Loading a group is no change of the user's.
  const bool prima = ImpostaChangeEnabled(false);
  gruppo_ = g;
  elenco_->Aggiorna(g);
  AggiornaLimiti();
  intervalli_->SetPunteggio(copia_->PuntiAmmessi(g));
  intervalli_->SetModificato(false);
  ImpostaChangeEnabled(prima);
}

void TFormPuntiTra::AggiornaLimiti() {
  const TEsameTraLink& e = elenco_->Esame();
  minimo_->setText(QString::number(e.Min));
  massimo_->setText(QString::number(e.Max));
}

bool TFormPuntiTra::MemorizzaGruppo(bool mostra) {
  if (!intervalli_->Modificato()) return true;
  T_PunteggioInt_Common letto(copia_->PuntiAmmessi(gruppo_));
  // Sums of whole scores: whole numbers between the smallest and the
  // largest sum the tagged parts allow (no bounds when nothing is tagged).
  const TEsameTraLink& e = elenco_->Esame();
  if (!intervalli_->GetPunteggio(letto, true, e.Max, e.Min, nullptr, mostra)) return false;
  copia_->PuntiAmmessi(gruppo_).Copia(letto);
  intervalli_->SetModificato(false);
  cambiato_ = true;
  return true;
}

void TFormPuntiTra::CambioGruppo(int nuovo) {
  if (nuovo == gruppo_) return;
  if (!MemorizzaGruppo(true)) {
    // The group shown does not hold: the user stays on it.
    const QSignalBlocker blocco(spinGruppo_);
    spinGruppo_->setValue(gruppo_);
    return;
  }
  MostraGruppo(nuovo);
}

void TFormPuntiTra::AcquisisceControlli(T_Cond_Common& cond) {
  auto& pt = static_cast<T_PuntiTra&>(cond);
  // The copy with the group shown as the editor holds it. Silently: the
  // preview takes intervals that do not hold as they were last stored ("OK"
  // has validated them with its messages first).
  T_PunteggioInt_Common mostrato(copia_->PuntiAmmessi(gruppo_));
  if (intervalli_->Modificato()) {
    const TEsameTraLink& e = elenco_->Esame();
    T_PunteggioInt_Common letto(mostrato);
    if (intervalli_->GetPunteggio(letto, true, e.Max, e.Min, nullptr, false)) mostrato.Copia(letto);
  }
  if (&pt != copia_.get()) pt.Copia(*copia_);
  pt.PuntiAmmessi(gruppo_).Copia(mostrato);
}

bool TFormPuntiTra::ControlliCambiati() const {
  return cambiato_ || intervalli_->Modificato();
}

void TFormPuntiTra::AzzeraControlli() {
  // Every group loses its intervals, the one shown too.
  for (int g = 1; g <= kGruppiTra; ++g) copia_->PuntiAmmessi(g).Clear();
  intervalli_->AzzeraTutto();
  intervalli_->ComboLink()->setCurrentIndex(0);
  intervalli_->SetModificato(true);
  cambiato_ = true;
}

bool TFormPuntiTra::Valida() {
  return MemorizzaGruppo(true);
}

std::unique_ptr<T_Cond_Common> TFormPuntiTra::CondizioneDaAnalizzare(int& parte) {
  parte = gruppo_;
  if (!MemorizzaGruppo(true)) return nullptr;
  // "Archivio" shows the raw sums of the group, intervals or not; "Analisi"
  // judges the columns by the group's intervals, so it needs some.
  const bool analisi = sender() == PulsanteAnalisi();
  if (analisi && copia_->PuntiAmmessi(gruppo_).NumeroDiIntervalli == 0) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione, kNessunIntervallo);
    intervalli_->setFocus(Qt::OtherFocusReason);
    return nullptr;
  }
  auto c = PuntiTra().LocCondizionamenti().Codice2PtrAllocato(kCodicePuntiTra);
  if (!c) return nullptr;
  c->Copia(*copia_);
  c->Attivo = Stato()->Attivato();
  return c;
}

void TFormPuntiTra::showEvent(QShowEvent* e) {
  if (!ordinata_) {
    ordinata_ = true;
    // The frame builds its bottom row first; the user meets it last.
    const std::vector<QWidget*> fondo = {Stato()->PulsanteAttivato(),
                                         Stato()->PulsanteDisattivato(),
                                         PulsanteAzzera(),
                                         PulsanteArchivio(),
                                         PulsanteAnalisi(),
                                         PulsanteOk(),
                                         PulsanteAnnulla()};
    std::vector<QWidget*> catena;
    for (QWidget* w = nextInFocusChain(); w != nullptr && w != this; w = w->nextInFocusChain()) {
      if (!isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus)) continue;
      if (std::find(fondo.begin(), fondo.end(), w) == fondo.end()) catena.push_back(w);
    }
    catena.insert(catena.end(), fondo.begin(), fondo.end());
    for (std::size_t i = 0; i + 1 < catena.size(); ++i) setTabOrder(catena[i], catena[i + 1]);
  }
  TDialogoCondizione::showEvent(e);
}

bool ModificaPuntiTra(QWidget* parent, TContestoProgramma& contesto, T_PuntiTra& pt) {
  TFormPuntiTra d(contesto, pt, parent);
  d.exec();
  return d.Memorizzato();
}

}  // namespace calvendo::ui
