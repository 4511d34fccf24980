/*
 * Runs the development of the current system on a worker thread and shows its progress in a modal
 * window. Avvia resets the widgets, disables the main window, puts a deferred message handler and
 * the TProgressoLavoro reporter in place of the context's handler and the system's progress
 * window, then starts the thread with a new generation number. The reporter only emits signals.
 * Queued connections deliver them on the window's thread to the slots that fill the
 * "Condizionamento" and "Autoriduzione" groups. LavoroFinito, done or the destructor join the
 * worker through AttendiLavoro, which restores the previous handler and window, and Concludi
 * records the result.
 */
#include "ui/FormSviluppo.h"

#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPieSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "document/Contesto.h"
#include "reduction/RidEngine.h"
#include "ui/Finestre.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

// A right-aligned figure label that starts at "0"; the minimum width keeps the figures column the
// same width however many digits it shows.
QLabel* Cifra(QWidget* parent) {
  auto* l = new QLabel(QStringLiteral("0"), parent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setMinimumWidth(140);
  return l;
}

// A chart with no margins and its legend on the right, wrapped in an antialiased view.
QChartView* Torta(QPieSeries* serie, QWidget* parent) {
  auto* chart = new QChart();
  chart->addSeries(serie);
  chart->legend()->setAlignment(Qt::AlignRight);
  chart->setMargins(QMargins(0, 0, 0, 0));
  auto* vista = new QChartView(chart, parent);  // the view owns the chart
  vista->setRenderHint(QPainter::Antialiasing);
  // Wide enough for the pie and the longest legend ("Risparmio").
  vista->setMinimumSize(290, 160);
  return vista;
}

// Rebuilds the pie as two slices, the share and its complement: 25 gives 25 "prima" and 75
// "seconda". It expects a share within 0..100, and FineRid clamps its share for this.
void RiempiTorta(QPieSeries* serie, double percentuale, const QString& prima,
                 const QString& seconda) {
  serie->clear();
  serie->append(prima, percentuale);
  serie->append(seconda, 100.0 - percentuale);
}

}  // namespace

// Truncates to whole milliseconds and shows a negative time as zero: 65.4 s gives 65400 ms,
// "00:01:05". QTime::addMSecs wraps around midnight, so a day or more starts again from
// "00:00:00".
QString TestoTempo(double secondi) {
  const auto ms = static_cast<int>(secondi * 1000.0);
  return QTime(0, 0).addMSecs(ms > 0 ? ms : 0).toString(QStringLiteral("HH:mm:ss"));
}

// Runs on the worker. A report is sent only when the whole percent has grown since the last one:
// with 1000 columns, 0% goes out once, then nothing until 10 are examined.
void TFormSviluppo::TProgressoLavoro::AggiornaCond(bool tutto, std::int64_t totali,
                                                   std::int64_t tenute, std::int64_t esaminate) {
  // The window redraws only every few points; sending a report per point is
  // enough and keeps the event queue short on long developments.
  const int v = Percentuale(esaminate, totali);
  // A final report (tutto) always passes, so the last figures arrive even when the percent has not
  // moved; Ricomincia sets the last value to -1 so that the first 0% report passes.
  if (!tutto && v <= ultimaPercentuale_) return;
  ultimaPercentuale_ = v;
  emit f_.ProgressoCond(tutto, totali, tenute, esaminate);
}

// The title is copied with its explicit length, because a string_view need not end in a null.
void TFormSviluppo::TProgressoLavoro::Inizia(std::string_view titolo) {
  emit f_.ProgressoStatoRid(
      QString::fromUtf8(titolo.data(), static_cast<qsizetype>(titolo.size())));
}

// Phase and percent go through unchanged; AggiornaRid decides on the window's thread what each
// phase shows.
void TFormSviluppo::TProgressoLavoro::Riporta(int fase, double percentuale) {
  emit f_.ProgressoRid(fase, percentuale);
}

void TFormSviluppo::TProgressoLavoro::AggiornaCondRid(bool tutto, std::int64_t ridotto,
                                                      std::int64_t scoperte, std::int64_t daCoprire,
                                                      std::int64_t millisecondi) {
  emit f_.ProgressoCifreRid(tutto, ridotto, scoperte, daCoprire, millisecondi);
}

// The cost travels as a double; the lambda connected in the constructor formats it with two
// decimals before calling the window's FineRid.
void TFormSviluppo::TProgressoLavoro::FineRid(std::int64_t colonne, std::int64_t scoperte,
                                              std::int64_t daCoprire, double costo) {
  emit f_.ProgressoFineRid(colonne, scoperte, daCoprire, costo);
}

void TFormSviluppo::TProgressoLavoro::FineCondizionamento(std::int64_t colonne, double costo,
                                                          double secondi) {
  emit f_.ProgressoFine(colonne, costo, secondi);
}

// avvisi_ starts as an empty deferred handler so that it is never null; Avvia replaces it with one
// tied to the context's handler on each run.
TFormSviluppo::TFormSviluppo(TContestoProgramma& contesto, QWidget* principale)
    : QDialog(nullptr),
      contesto_(contesto),
      sistema_(*contesto.Sistema),
      principale_(principale),
      avvisi_(std::make_unique<TAvvisiDifferiti>()) {
  setObjectName(QStringLiteral("FormSviluppo"));
  setWindowTitle(QStringLiteral("Sviluppo"));

  labelStato_ = new QLabel(this);
  labelStato_->setObjectName(QStringLiteral("LabelStato"));

  auto* groupC = new QGroupBox(QStringLiteral("Condizionamento"), this);
  auto* grigliaC = new QGridLayout(groupC);
  colonneIniziali_ = Cifra(groupC);
  colonneFinali_ = Cifra(groupC);
  colonneFiltrate_ = Cifra(groupC);
  labelTempo_ = Cifra(groupC);
  labelTempo_->setText(TestoTempo(0));
  grigliaC->addWidget(new QLabel(QStringLiteral("Colonne Iniziali :"), groupC), 0, 0);
  grigliaC->addWidget(colonneIniziali_, 0, 1);
  grigliaC->addWidget(new QLabel(QStringLiteral("Colonne Finali :"), groupC), 1, 0);
  grigliaC->addWidget(colonneFinali_, 1, 1);
  grigliaC->addWidget(new QLabel(QStringLiteral("Colonne Filtrate :"), groupC), 2, 0);
  grigliaC->addWidget(colonneFiltrate_, 2, 1);
  grigliaC->addWidget(new QLabel(QStringLiteral("Tempo Trascorso :"), groupC), 3, 0);
  grigliaC->addWidget(labelTempo_, 3, 1);
  progressCond_ = new QProgressBar(groupC);
  progressCond_->setRange(0, 100);
  grigliaC->addWidget(progressCond_, 4, 0, 1, 2);
  // The series has no parent; the chart takes ownership of it in addSeries.
  seriesC_ = new QPieSeries();
  tortaC_ = Torta(seriesC_, groupC);
  grigliaC->addWidget(tortaC_, 0, 2, 5, 1);

  // The automatic reduction ("Autoriduzione").
  groupBoxR_ = new QGroupBox(this);
  groupBoxR_->setObjectName(QStringLiteral("GroupBoxR"));
  auto* grigliaR = new QGridLayout(groupBoxR_);
  labelRColonneIniziali_ = Cifra(groupBoxR_);
  rColonneFinali_ = Cifra(groupBoxR_);
  labelColonneScop_ = Cifra(groupBoxR_);
  labelFattore_ = Cifra(groupBoxR_);
  // A plain label rather than a figure: it holds "Tempo Rimanente" text across both columns.
  labelTempoRid_ = new QLabel(groupBoxR_);
  grigliaR->addWidget(new QLabel(QStringLiteral("Colonne da Coprire :"), groupBoxR_), 0, 0);
  grigliaR->addWidget(labelRColonneIniziali_, 0, 1);
  grigliaR->addWidget(new QLabel(QStringLiteral("Colonne del Ridotto :"), groupBoxR_), 1, 0);
  grigliaR->addWidget(rColonneFinali_, 1, 1);
  grigliaR->addWidget(new QLabel(QStringLiteral("Colonne Scoperte :"), groupBoxR_), 2, 0);
  grigliaR->addWidget(labelColonneScop_, 2, 1);
  grigliaR->addWidget(new QLabel(QStringLiteral("Fattore di Riduzione :"), groupBoxR_), 3, 0);
  grigliaR->addWidget(labelFattore_, 3, 1);
  grigliaR->addWidget(labelTempoRid_, 4, 0, 1, 2);
  progressRid_ = new QProgressBar(groupBoxR_);
  progressRid_->setRange(0, 100);
  grigliaR->addWidget(progressRid_, 5, 0, 1, 2);
  seriesR_ = new QPieSeries();
  tortaR_ = Torta(seriesR_, groupBoxR_);
  grigliaR->addWidget(tortaR_, 0, 2, 6, 1);

  annulla_ = new QPushButton(QStringLiteral("Annulla"), this);
  annulla_->setObjectName(QStringLiteral("Annulla"));
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("OK"));
  auto* pulsanti = new QHBoxLayout();
  pulsanti->addStretch();
  pulsanti->addWidget(ok_);
  pulsanti->addWidget(annulla_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(labelStato_);
  layout->addWidget(groupC);
  layout->addWidget(groupBoxR_);
  // Where "Salva Automaticamente le Colonne" writes the columns.
  labelDestinazione_ = new QLabel(this);
  labelDestinazione_->setObjectName(QStringLiteral("LabelDestinazione"));
  labelDestinazione_->setWordWrap(true);
  labelDestinazione_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(labelDestinazione_);
  layout->addLayout(pulsanti);  // below whichever groups are visible

  // Refreshes the elapsed time four times a second while the conditioning runs;
  // FineCondizionamento and AttendiLavoro stop it.
  orologio_ = new QTimer(this);
  orologio_->setInterval(250);
  connect(orologio_, &QTimer::timeout, this, &TFormSviluppo::AggiornaTempo);
  // Both flags are raised: the reporter's Annullato reads annullato_, the system reads Cancelled.
  // reject ends in the overridden done, which joins the worker before the window closes.
  connect(annulla_, &QPushButton::clicked, this, [this] {
    annullato_.store(true);
    sistema_.Cancelled.store(true);
    reject();
  });
  // OK stays disabled until Concludi, so it cannot close the window while the worker runs.
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  // Sender and receiver are the same object, so only the explicit queued connection moves these
  // calls from the worker onto the window's thread, where widgets may be touched.
  connect(this, &TFormSviluppo::ProgressoCond, this, &TFormSviluppo::AggiornaCond,
          Qt::QueuedConnection);
  connect(this, &TFormSviluppo::ProgressoFine, this, &TFormSviluppo::FineCondizionamento,
          Qt::QueuedConnection);
  connect(this, &TFormSviluppo::ProgressoStatoRid, this, &TFormSviluppo::StatoRid,
          Qt::QueuedConnection);
  connect(this, &TFormSviluppo::ProgressoRid, this, &TFormSviluppo::AggiornaRid,
          Qt::QueuedConnection);
  connect(this, &TFormSviluppo::ProgressoCifreRid, this, &TFormSviluppo::AggiornaColonneRid,
          Qt::QueuedConnection);
  // Formats the cost in the default locale with two decimals and reuses the FineRid that takes the
  // cost as text.
  connect(
      this, &TFormSviluppo::ProgressoFineRid, this,
      [this](qint64 colonne, qint64 scoperte, qint64 daCoprire, double costo) {
        FineRid(colonne, scoperte, daCoprire, QLocale().toString(costo, 'f', 2));
      },
      Qt::QueuedConnection);
  // Emitted as the last step of the worker; the generation number ties the notice to the run that
  // sent it.
  connect(
      this, &TFormSviluppo::LavoroFinito, this,
      [this](int generazione, bool) {
        // A development already waited for (window closed meanwhile) is over.
        if (generazione != generazione_ || !InCorso()) return;
        // The worker is past its last step, so the join returns as soon as its lambda exits; then
        // the system and context get back their handler and window.
        AttendiLavoro();
        // chiudiSeAnnullato is true here: a run stopped by the user also closes the window once
        // the worker has finished.
        Concludi(esitoLavoro_, true);
      },
      Qt::QueuedConnection);
}

// The thread captures this, so a running worker is stopped and joined before any member goes;
// destroying a joinable std::thread would end the program.
TFormSviluppo::~TFormSviluppo() {
  if (InCorso()) {
    annullato_.store(true);
    sistema_.Cancelled.store(true);
    AttendiLavoro();
  }
  if (principale_ != nullptr) principale_->setEnabled(true);
}

// Returns false without touching anything when a worker is still joinable.
bool TFormSviluppo::Avvia() {
  if (InCorso()) return false;
  // On show: the main window is disabled, the stop flag cleared, the results
  // of a previous development gone.
  if (principale_ != nullptr) principale_->setEnabled(false);
  annullato_.store(false);
  sistema_.Cancelled.store(false);
  riuscito_ = false;
  esaminate_ = 0;
  const T_Elaborazione& e = sistema_.Elaborazione;
  groupBoxR_->setTitle(QStringLiteral("Autoriduzione a garanzia del Sette con ") +
                       QString::number(e.PartiteDaIndovinare) + QStringLiteral(" partite esatte"));
  // The reduction group and the destination label appear only when the system's settings ask for
  // them.
  groupBoxR_->setVisible(e.UsaAutoriduzione);
  labelDestinazione_->setText(
      QStringLiteral("Colonne salvate automaticamente in: ") +
      QDir::toNativeSeparators(QFile::decodeName(e.FileDestinatario.c_str())));
  labelDestinazione_->setVisible(e.SalvaAutomaticamente);
  // The pies stay hidden until their phase ends: FineCondizionamento shows the first, FineRid the
  // second.
  tortaC_->hide();
  tortaR_->hide();
  seriesR_->clear();
  rColonneFinali_->clear();
  labelRColonneIniziali_->clear();
  labelColonneScop_->clear();
  labelFattore_->clear();
  labelTempoRid_->clear();
  progressRid_->setValue(0);
  faseRid_ = 0;
  // A reduced column has the column length the user chose.
  costoColonnaRid_ = contesto_.Configurazione.CostoColonnaFormatoSviluppo(e.LunghezzaColonna);
  // Read once per run; TestoColonneRid divides the reducer's cost by it.
  soci_ = sistema_.Soci.Numero();
  progressCond_->setValue(0);
  colonneIniziali_->setText(QStringLiteral("0"));
  colonneFinali_->setText(QStringLiteral("0"));
  colonneFiltrate_->setText(QStringLiteral("0"));
  labelStato_->setText(QStringLiteral("Condizionamento in Corso..."));
  labelTempo_->setText(TestoTempo(0));
  ok_->setEnabled(false);
  AllargaPerTitolo(this);
  adjustSize();
  // Centres the window over the main one after adjustSize has fixed its size.
  if (principale_ != nullptr) move(principale_->geometry().center() - rect().center());

  // The worker owns the system until it is joined: messages are kept for
  // later, progress goes through the queued signals.
  // Questions of the work are asked by the program's usual handler.
  avvisi_ = std::make_unique<TAvvisiDifferiti>(contesto_.GestoreAvvisi);
  // The previous handler and progress window are kept so that AttendiLavoro can put them back
  // after the join.
  avvisiPrecedenti_ = std::exchange(contesto_.GestoreAvvisi, avvisi_.get());
  finestraPrecedente_ = std::exchange(sistema_.FinestraSviluppo, &progresso_);
  sistema_.SviluppoInRicalcolo = false;
  // Resets the reporter's throttle so that the first report of this run is sent.
  progresso_.Ricomincia();
  cronometro_.start();
  orologio_->start();
  // Each run gets a new number; a LavoroFinito still queued from an earlier run does not match and
  // is ignored.
  const int generazione = ++generazione_;
  lavoro_ = std::thread([this, generazione] {
    bool ok = false;
    // An exception must not leave the thread, or the program would end; it counts as a failed
    // development.
    try {
      ok = sistema_.Sviluppa();
    } catch (...) {
      ok = false;
    }
    // Written before the signal and read only after the join, which orders the write before the
    // read.
    esitoLavoro_ = ok;
    emit LavoroFinito(generazione, ok);
  });
  return true;
}

// Does nothing when there is no joinable worker, so done, the destructor and LavoroFinito may each
// reach it. The pointers are restored only after the join, because the worker uses them until it
// ends.
void TFormSviluppo::AttendiLavoro() {
  if (!lavoro_.joinable()) return;
  lavoro_.join();
  orologio_->stop();
  sistema_.FinestraSviluppo = finestraPrecedente_;
  contesto_.GestoreAvvisi = avvisiPrecedenti_;
}

void TFormSviluppo::Concludi(bool ok, bool chiudiSeAnnullato) {
  riuscito_ = ok;
  ok_->setEnabled(true);
  // Called after the join, when the context has its previous handler again; the deferred handler
  // is given that handler.
  avvisi_->Consegna(avvisiPrecedenti_);
  emit Terminato(ok);
  // A cancelled development closes the window.
  if (chiudiSeAnnullato && annullato_.load() && isVisible()) done(QDialog::Rejected);
}

void TFormSviluppo::done(int r) {
  if (InCorso()) {
    // Closing stops the development; it notices within a few columns.
    annullato_.store(true);
    sistema_.Cancelled.store(true);
    AttendiLavoro();
    // chiudiSeAnnullato is false because the window is already closing; otherwise Concludi would
    // call done again from inside done.
    Concludi(esitoLavoro_, false);
  }
  if (principale_ != nullptr) principale_->setEnabled(true);
  QDialog::done(r);
}

// esaminate_ is always stored. Figures are refreshed only when the bar would gain three points or
// more, or on the final report: with the bar at 10, 12% is skipped and 13% shown. Filtered columns
// are those examined and not kept.
void TFormSviluppo::AggiornaCond(bool tutto, qint64 totali, qint64 tenute, qint64 esaminate) {
  esaminate_ = esaminate;
  const int v = Percentuale(esaminate, totali);
  if (tutto || v >= progressCond_->value() + 3) {
    progressCond_->setValue(v);
    colonneFinali_->setText(QString::number(tenute));
    colonneFiltrate_->setText(QString::number(esaminate - tenute));
  }
  // The final report also sets the initial columns and the kept/filtered pie; without columns the
  // kept share is 0.
  if (tutto) {
    colonneIniziali_->setText(QString::number(totali));
    const double tenutePerc =
        totali > 0 ? static_cast<double>(tenute) / static_cast<double>(totali) * 100.0 : 0.0;
    RiempiTorta(seriesC_, tenutePerc, QStringLiteral("Tenute"), QStringLiteral("Filtrate"));
  }
}

// The time shown is the one the system reports, not the window's timer, which stops here; the
// final columns get their cost next to them.
void TFormSviluppo::FineCondizionamento(qint64 colonne, double costo, double secondi) {
  orologio_->stop();
  tortaC_->show();
  labelStato_->setText(QStringLiteral("Condizionamento Completato. Tempo : ") +
                       TestoTempo(secondi));
  labelTempo_->setText(TestoTempo(secondi));
  colonneFinali_->setText(QString::number(colonne) + QStringLiteral(" (€ ") +
                          QLocale().toString(costo, 'f', 2) + QStringLiteral(")"));
}

namespace {

// Targets per reduced column, two decimals; empty without reduced columns.
QString TestoFattore(qint64 daCoprire, qint64 ridotte) {
  // Without reduced columns the label stays empty. Otherwise it shows targets per reduced column:
  // 1000 to cover with 40 reduced gives 25, written in the default locale's notation with two
  // decimals.
  if (ridotte <= 0) return {};
  return QLocale().toString(static_cast<double>(daCoprire) / static_cast<double>(ridotte), 'f', 2);
}

}  // namespace

QString TFormSviluppo::TestoColonneRid(qint64 ridotto) const {
  // The cost of the reducer, shared among the participants when there are
  // two or more.
  double costo = static_cast<double>(ridotto) * costoColonnaRid_;
  QString quota;
  if (soci_ >= 2) {
    costo /= soci_;
    quota = QStringLiteral(" 1/") + QString::number(soci_);
  }
  return QString::number(ridotto) + QStringLiteral(" (€ ") + QLocale().toString(costo, 'f', 2) +
         quota + QStringLiteral(")");
}

void TFormSviluppo::StatoRid(const QString& stato) {
  labelStato_->setText(stato);
}

// faseRid_ is kept for AggiornaColonneRid. The percent is rounded to the nearest whole point, and
// an unknown phase changes only faseRid_.
void TFormSviluppo::AggiornaRid(int fase, double percentuale) {
  faseRid_ = fase;
  const int v = static_cast<int>(std::lround(percentuale));
  switch (fase) {
    // A new import empties the bar, the reducer's count and the factor.
    case kFaseImportazione:
      progressRid_->setValue(0);
      rColonneFinali_->setText(QStringLiteral("0"));
      labelFattore_->clear();
      break;
    case kFaseCoperture:
      // Moves only forward, or reaches the end.
      if (v > progressRid_->value() || v >= 100) progressRid_->setValue(v);
      break;
    case kFaseCostruzione:
    case kFaseOttimizzazione:
      progressRid_->setValue(v);
      break;
    // The finished phase fills the bar and drops the remaining time.
    case kFaseFinita:
      progressRid_->setValue(100);
      labelTempoRid_->clear();
      break;
    default:
      break;
  }
}

// How the figures are read depends on faseRid_, so the phase report of a phase has to arrive
// before its figures. During the import only the columns to cover are shown, and for an unknown
// phase nothing is shown.
void TFormSviluppo::AggiornaColonneRid(bool tutto, qint64 ridotto, qint64 scoperte,
                                       qint64 daCoprire, qint64 millisecondi) {
  const double secondi = static_cast<double>(millisecondi) / 1000.0;
  switch (faseRid_) {
    case kFaseImportazione:
      labelColonneScop_->setText(QString::number(daCoprire));
      labelRColonneIniziali_->setText(QString::number(daCoprire));
      return;
    case kFaseCostruzione:
      break;
    case kFaseOttimizzazione:
      labelTempoRid_->setText(QStringLiteral("Tempo Rimanente : ") + TestoTempo(secondi));
      break;
    case kFaseFinita:
      break;
    default:
      return;
  }
  rColonneFinali_->setText(TestoColonneRid(ridotto));
  labelColonneScop_->setText(QString::number(scoperte));
  labelFattore_->setText(TestoFattore(daCoprire, ridotto));
  // The final report writes the completion status first, so the FineRid called next keeps it and
  // only adds the full cost, which is not split among participants.
  if (tutto) {
    labelStato_->setText(QStringLiteral("Elaborazione Completata. Tempo : ") + TestoTempo(secondi));
    labelTempoRid_->clear();
    FineRid(ridotto, scoperte, daCoprire,
            QLocale().toString(static_cast<double>(ridotto) * costoColonnaRid_, 'f', 2));
  }
}

// Reached from the final report of AggiornaColonneRid and from the system's ProgressoFineRid.
void TFormSviluppo::FineRid(qint64 colonne, qint64 scoperte, qint64 daCoprire,
                            const QString& costo) {
  // A status already about completion, such as the one with its time, is kept as it is.
  if (!labelStato_->text().contains(QStringLiteral("Elabor"))) {
    labelStato_->setText(QStringLiteral("Elaborazione Completata"));
  }
  labelRColonneIniziali_->setText(QString::number(daCoprire));
  rColonneFinali_->setText(QString::number(colonne) + QStringLiteral(" (€ ") + costo +
                           QStringLiteral(")"));
  labelColonneScop_->setText(QString::number(scoperte));
  labelFattore_->setText(TestoFattore(daCoprire, colonne));
  progressRid_->setValue(100);
  // The reducer as a share of the columns to cover: 40 of 1000 gives 4% "Ridotto" and 96%
  // "Risparmio". The clamp keeps both slices within 0..100 when the reducer is larger.
  const double perc =
      daCoprire > 0 ? static_cast<double>(colonne) / static_cast<double>(daCoprire) * 100.0 : 0.0;
  RiempiTorta(seriesR_, std::clamp(perc, 0.0, 100.0), QStringLiteral("Ridotto"),
              QStringLiteral("Risparmio"));
  tortaR_->show();
}

// Wall time since Avvia started the stopwatch.
void TFormSviluppo::AggiornaTempo() {
  labelTempo_->setText(TestoTempo(static_cast<double>(cronometro_.elapsed()) / 1000.0));
}

// The window lives on the stack: exec returns when it closes, and done has joined the worker by
// then, so Riuscito is final.
bool EseguiSviluppo(TContestoProgramma& contesto, QWidget* principale) {
  if (!contesto.Sistema) return false;
  TFormSviluppo f(contesto, principale);
  f.setWindowModality(Qt::ApplicationModal);
  if (!f.Avvia()) return false;
  f.exec();
  return f.Riuscito();
}

}  // namespace calvendo::ui
