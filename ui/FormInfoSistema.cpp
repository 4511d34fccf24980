/*
 * Shows the statistics of a system examined against the archive. The examination runs on a worker
 * thread started after the dialog first shows, and its result fills the figures, the pie charts
 * and the state of the condition buttons. Progress travels from the worker through TProgressoEsame
 * as ProgressoEsame signals. The end comes as a queued EsameFinito carrying a generation number,
 * after which the GUI thread joins the worker and calls Concludi. Closing the window or destroying
 * it while the worker runs sets annullato_ and joins the thread. The condition rows are built once
 * from the system, and their buttons open an analysis window only while no examination runs.
 */
#include "ui/FormInfoSistema.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPieSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "archive/ArchivioColonne.h"
#include "conditions/CondCommon.h"
#include "conditions/Gestore.h"
#include "document/Sistema.h"
#include "ui/FormGrafici.h"
#include "ui/FormSaver.h"
#include "ui/Griglia.h"
#include "ui/Torta.h"

namespace calvendo::ui {

namespace {

// Right-aligned label for one figure, named so tests can read it.
QLabel* Cifra(const QString& nome, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setObjectName(nome);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setMinimumWidth(60);
  return l;
}

}  // namespace

// Called on the worker thread. Non-finite values are dropped, and the clamped whole percentage
// limits signals to one per change, so 12.1, 12.7 and 12.9 emit once. The raw percentage is
// emitted, and the receiving lambda runs on the GUI thread through Qt's automatic cross-thread
// queuing.
void TFormInfoSistema::TProgressoEsame::Riporta(int, double percentuale) {
  if (!std::isfinite(percentuale)) return;
  const int v = static_cast<int>(std::clamp(percentuale, 0.0, 100.0));
  if (v == ultima_) return;
  ultima_ = v;
  emit f_.ProgressoEsame(percentuale);
}

TFormInfoSistema::TFormInfoSistema(T_Sistema& sistema, QWidget* parent, TFormSaver* saver)
    : QDialog(parent), sistema_(sistema), saver_(saver) {
  setObjectName(QStringLiteral("FormInfoSistema"));
  setWindowTitle(QStringLiteral("Informazioni Statistiche sul Sistema"));
  resize(780, 640);

  stato_ = new QLabel(this);
  stato_->setObjectName(QStringLiteral("Stato"));
  gauge_ = new QProgressBar(this);
  gauge_->setObjectName(QStringLiteral("Gauge"));
  gauge_->setRange(0, 100);
  gauge_->setValue(0);
  auto* alto = new QHBoxLayout;
  alto->addWidget(stato_, 1);
  alto->addWidget(gauge_, 1);

  // The figures of the examination.
  auto* cifre = new QGroupBox(QStringLiteral("Sistema"), this);
  cifre->setObjectName(QStringLiteral("Cifre"));
  cicloMedio_ = Cifra(QStringLiteral("CicloMedio"), cifre);
  settimane_ = Cifra(QStringLiteral("SettimaneAssenza"), cifre);
  auto* lc = new QGridLayout(cifre);
  lc->addWidget(new QLabel(QStringLiteral("Ciclo Medio :"), cifre), 0, 0);
  lc->addWidget(cicloMedio_, 0, 1);
  lc->addWidget(new QLabel(QStringLiteral("Settimane di  assenza :"), cifre), 1, 0);
  lc->addWidget(settimane_, 1, 1);
  auto* ritardi = new QGroupBox(QStringLiteral("Ritardi Riferiti al Ciclo Medio"), cifre);
  ritardi->setObjectName(QStringLiteral("Ritardi"));
  ritardoAttuale_ = Cifra(QStringLiteral("RitardoAttuale"), ritardi);
  ritardoMinimo_ = Cifra(QStringLiteral("RitardoMinimo"), ritardi);
  ritardoMassimo_ = Cifra(QStringLiteral("RitardoMassimo"), ritardi);
  ritardoMedio_ = Cifra(QStringLiteral("RitardoMedio"), ritardi);
  auto* lr = new QGridLayout(ritardi);
  lr->addWidget(new QLabel(QStringLiteral("Ritardo Attuale :"), ritardi), 0, 0);
  lr->addWidget(ritardoAttuale_, 0, 1);
  lr->addWidget(new QLabel(QStringLiteral("Ritardo Minimo :"), ritardi), 1, 0);
  lr->addWidget(ritardoMinimo_, 1, 1);
  lr->addWidget(new QLabel(QStringLiteral("Ritardo Massimo :"), ritardi), 2, 0);
  lr->addWidget(ritardoMassimo_, 2, 1);
  lr->addWidget(new QLabel(QStringLiteral("Ritardo Medio :"), ritardi), 3, 0);
  lr->addWidget(ritardoMedio_, 3, 1);
  lc->addWidget(ritardi, 2, 0, 1, 2);
  didascaliaFattore_ = new QLabel(QStringLiteral("Fattore di Convenienza :"), cifre);
  fattore_ = Cifra(QStringLiteral("Fattore"), cifre);
  QFont grassetto = fattore_->font();
  grassetto.setBold(true);
  didascaliaFattore_->setFont(grassetto);
  fattore_->setFont(grassetto);
  lc->addWidget(didascaliaFattore_, 3, 0);
  lc->addWidget(fattore_, 3, 1);
  lc->setRowStretch(4, 1);

  graficoStorico_ = CreaTorta(QStringLiteral("GraficoStorico"), tortaStorica_, this);
  graficoFiltrate_ = CreaTorta(QStringLiteral("GraficoFiltrate"), tortaFiltrate_, this);
  auto* centro = new QHBoxLayout;
  centro->addWidget(cifre);
  centro->addWidget(graficoStorico_, 1);
  centro->addWidget(graficoFiltrate_, 1);

  // The conditions whose statistics can be shown.
  auto* gruppo = new QGroupBox(QStringLiteral("Condizioni del Sistema"), this);
  gruppo->setObjectName(QStringLiteral("GruppoCondizioni"));
  condizioni_ = CreaGriglia({QStringLiteral("Condizione"), QStringLiteral("Attiva")}, 0, gruppo);
  condizioni_->setObjectName(QStringLiteral("Condizioni"));
  condizioni_->setSelectionBehavior(QAbstractItemView::SelectRows);
  condizioni_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  condizioni_->horizontalHeader()->setStretchLastSection(false);
  // At least four conditions in view.
  condizioni_->setMinimumHeight(condizioni_->horizontalHeader()->sizeHint().height() +
                                4 * condizioni_->verticalHeader()->defaultSectionSize() +
                                2 * condizioni_->frameWidth());
  // Scelta maps a selected row back by index into elenco_, so the table rows must keep this order.
  elenco_ = CondizioniAnalizzabili(sistema_);
  condizioni_->setRowCount(static_cast<int>(elenco_.size()));
  for (int r = 0; r < condizioni_->rowCount(); ++r) {
    const TCondizioneAnalizzabile& c = elenco_[static_cast<std::size_t>(r)];
    ImpostaCella(condizioni_, r, 0, QString::fromStdString(c.Descrizione));
    condizioni_->item(r, 0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ImpostaCella(condizioni_, r, 1, c.Attiva ? QStringLiteral("Sì") : QStringLiteral("No"));
    condizioni_->item(r, 1)->setTextAlignment(Qt::AlignCenter);
  }
  // Selecting the first row gives the buttons a subject as soon as the window opens.
  if (!elenco_.empty()) condizioni_->selectRow(0);
  avvisoAnalisi_ = new QLabel(
      QStringLiteral("Le analisi delle condizioni richiedono un pronostico con esattamente "
                     "6 partite a segni."),
      gruppo);
  avvisoAnalisi_->setObjectName(QStringLiteral("AvvisoAnalisi"));
  avvisoAnalisi_->setWordWrap(true);
  archivio_ = new QPushButton(QStringLiteral("Archivio"), gruppo);
  archivio_->setObjectName(QStringLiteral("Archivio"));
  archivio_->setToolTip(QStringLiteral("Andamento della condizione nei concorsi dell'archivio"));
  analisi_ = new QPushButton(QStringLiteral("Analisi"), gruppo);
  analisi_->setObjectName(QStringLiteral("Analisi"));
  analisi_->setToolTip(QStringLiteral("La condizione sulle colonne del pronostico"));
  auto* pulsantiCond = new QHBoxLayout;
  pulsantiCond->addWidget(avvisoAnalisi_, 1);
  pulsantiCond->addWidget(archivio_);
  pulsantiCond->addWidget(analisi_);
  auto* lg = new QVBoxLayout(gruppo);
  lg->addWidget(condizioni_, 1);
  lg->addLayout(pulsantiCond);

  chiudi_ = new QPushButton(QStringLiteral("Chiudi"), this);
  chiudi_->setObjectName(QStringLiteral("Chiudi"));
  auto* fondo = new QHBoxLayout;
  fondo->addStretch();
  fondo->addWidget(chiudi_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(alto);
  layout->addLayout(centro, 3);
  layout->addWidget(gruppo, 2);
  layout->addLayout(fondo);

  // Everything but the buttons shows what the examination found.
  for (QWidget* w :
       {static_cast<QWidget*>(stato_), static_cast<QWidget*>(gauge_), static_cast<QWidget*>(cifre),
        static_cast<QWidget*>(graficoStorico_), static_cast<QWidget*>(graficoFiltrate_),
        static_cast<QWidget*>(condizioni_), static_cast<QWidget*>(avvisoAnalisi_)}) {
    NonRicordare(*w);
  }

  connect(chiudi_, &QPushButton::clicked, this, &QDialog::reject);
  connect(archivio_, &QPushButton::clicked, this, [this] { Apri(false); });
  connect(analisi_, &QPushButton::clicked, this, [this] { Apri(true); });
  connect(condizioni_, &QTableWidget::itemSelectionChanged, this,
          &TFormInfoSistema::AggiornaPulsanti);
  connect(this, &TFormInfoSistema::ProgressoEsame, this,
          [this](double p) { gauge_->setValue(static_cast<int>(std::clamp(p, 0.0, 100.0))); });
  // Queued, so the slot runs on the GUI thread after the worker's emit. The generation check drops
  // the signal of a run that was already joined and concluded, or that was replaced by a later
  // run.
  connect(
      this, &TFormInfoSistema::EsameFinito, this,
      [this](int generazione) {
        // An examination already waited for (window closed meanwhile) is over.
        if (generazione != generazione_ || !InCorso()) return;
        // The worker's emit is its last step, so this join waits only for the thread to exit.
        Attendi();
        Concludi();
      },
      Qt::QueuedConnection);
  // The filtered-columns pie and the convenience factor stay hidden until a finished examination
  // reports a developed filter.
  graficoFiltrate_->hide();
  didascaliaFattore_->hide();
  fattore_->hide();
  AggiornaPulsanti();
}

// Marks the run cancelled and joins before the members are destroyed, because the worker writes
// esame_ and emits through this object.
TFormInfoSistema::~TFormInfoSistema() {
  annullato_.store(true);
  Attendi();
}

void TFormInfoSistema::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // avviato_ limits the automatic start to the first show; Avvia also sets it when called
  // directly.
  if (avviato_) return;
  avviato_ = true;
  // After the window has painted itself.
  QTimer::singleShot(0, this, [this] {
    // The zero timer moves the start to a later event-loop turn, and the visibility check skips
    // the start if the window closed in between.
    if (!InCorso() && isVisible()) Avvia();
  });
}

bool TFormInfoSistema::Avvia() {
  // Returns false and starts nothing while a run is in progress; returns true when a worker was
  // started.
  if (InCorso()) return false;
  avviato_ = true;
  annullato_.store(false);
  progresso_.Ricomincia();
  stato_->setText(QStringLiteral("Analisi Dell'Archivio in Corso.."));
  gauge_->setValue(0);
  gauge_->show();
  chiudi_->setText(QStringLiteral("Annulla"));
  AggiornaPulsanti();
  // Each run gets a new generation, which the worker hands back through EsameFinito so that a
  // stale signal can be told apart.
  const int generazione = ++generazione_;
  // The worker owns the system's conditions until it is joined.
  lavoro_ = std::thread([this, generazione] {
    try {
      // esame_ is written by the worker and read on the GUI thread only after the join. An
      // exception leaves a default TEsameSistema, so Concludi still runs and shows its default
      // figures.
      esame_ = EsaminaArchivio(sistema_, &progresso_);
    } catch (...) {
      esame_ = TEsameSistema{};
    }
    emit EsameFinito(generazione);
  });
  return true;
}

void TFormInfoSistema::Attendi() {
  if (lavoro_.joinable()) lavoro_.join();
}

void TFormInfoSistema::Concludi() {
  // The filter is computed from the finished examination before MostraCifre reads filtro_.
  // Terminato then reports esame_.Completato.
  filtro_ = FiltroSistema(sistema_, esame_);
  MostraCifre();
  chiudi_->setText(QStringLiteral("Chiudi"));
  AggiornaPulsanti();
  emit Terminato(esame_.Completato);
}

void TFormInfoSistema::MostraCifre() {
  const TEsameSistema& e = esame_;
  stato_->setText(QStringLiteral("Concorsi Esaminati : ") + QString::number(e.ConcorsiEsaminati) +
                  QStringLiteral(" Su ") + QString::number(e.ConcorsiArchivio));
  gauge_->setValue(100);
  gauge_->hide();
  cicloMedio_->setText(Numero(e.CicloMedio, 2));
  settimane_->setText(QString::number(e.SettimaneAssenza));
  ritardoAttuale_->setText(QString::number(e.RitardoAttualeCiclo));
  ritardoMinimo_->setText(QString::number(e.RitardoMinimoCiclo));
  ritardoMassimo_->setText(QString::number(e.RitardoMassimoCiclo));
  ritardoMedio_->setText(Numero(e.RitardoMedioCiclo, 2));
  RiempiTorta(graficoStorico_, tortaStorica_, QStringLiteral("Frequenza Storica"),
              e.FrequenzaStorica(), QStringLiteral("Successi"), QStringLiteral("Insuccessi"),
              kColoreAccettato);
  const bool sviluppato = filtro_.Sviluppato;
  graficoFiltrate_->setVisible(sviluppato);
  didascaliaFattore_->setVisible(sviluppato);
  fattore_->setVisible(sviluppato);
  if (sviluppato) {
    RiempiTorta(graficoFiltrate_, tortaFiltrate_, QStringLiteral("Colonne Filtrate"),
                filtro_.Filtrate, QStringLiteral("Filtrate"), QStringLiteral("Tenute"),
                kColoreFiltrate);
    // An empty Fattore is shown as "Infinito" rather than a number.
    fattore_->setText(filtro_.Fattore ? Numero(*filtro_.Fattore, 2) : QStringLiteral("Infinito"));
  }
}

// Rows are selected whole, so the first selected cell gives the row. Returns null when nothing is
// selected or the row lies outside elenco_.
const TCondizioneAnalizzabile* TFormInfoSistema::Scelta() const {
  const QList<QTableWidgetItem*> scelti = condizioni_->selectedItems();
  if (scelti.isEmpty()) return nullptr;
  const int r = scelti.front()->row();
  if (r < 0 || static_cast<std::size_t>(r) >= elenco_.size()) return nullptr;
  return &elenco_[static_cast<std::size_t>(r)];
}

void TFormInfoSistema::AggiornaPulsanti() {
  // The statistics of a condition read the archive through the forecast's
  // matches; they wait for the examination, which uses the same conditions.
  const T_ArchivioColonne* archivio = sistema_.Condizionamenti().Gestore.Ambiente().Archivio();
  const bool possibile = archivio != nullptr && archivio->AnalisiPossibile();
  const TCondizioneAnalizzabile* c = Scelta();
  // The buttons need an archive that allows analysis, no running examination, a selected row with
  // a Condizione, and a code that has statistics. The notice appears only when analysis is
  // impossible and there are conditions listed.
  const bool attivi = possibile && !InCorso() && c != nullptr && c->Condizione != nullptr &&
                      TGestoreGrDati::HaStatistiche(c->Condizione->Codice);
  archivio_->setEnabled(attivi);
  analisi_->setEnabled(attivi);
  avvisoAnalisi_->setVisible(!possibile && !elenco_.empty());
}

void TFormInfoSistema::Apri(bool colonne) {
  const TCondizioneAnalizzabile* c = Scelta();
  // Repeats the selection and running-examination guards of AggiornaPulsanti. colonne chooses the
  // analysis on the forecast's columns over the trend in the archive.
  if (c == nullptr || c->Condizione == nullptr || InCorso()) return;
  if (colonne) {
    ApriAnalisiColonne(this, sistema_, *c->Condizione, c->Parte, saver_);
  } else {
    ApriAnalisiArchivio(this, sistema_, *c->Condizione, c->Parte, saver_);
  }
}

void TFormInfoSistema::done(int r) {
  if (InCorso()) {
    // Closing stops the examination; it notices after the contest in hand.
    annullato_.store(true);
    Attendi();
    Concludi();
  }
  // Concludi runs before closing, so Terminato is emitted for a cancelled run too and the figures
  // show what the worker reached. The queued EsameFinito that arrives later is dropped by its
  // check.
  QDialog::done(r);
}

// The dialog lives on the stack, so after exec its destructor joins any worker before this
// function returns.
void ApriInfoSistema(QWidget* parent, T_Sistema& sistema, TFormSaver* saver) {
  TFormInfoSistema f(sistema, parent, saver);
  f.exec();
}

}  // namespace calvendo::ui
