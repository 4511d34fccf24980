/*
 * Builds two dialogs that show the per-score statistics of a condition's graph data held in a
 * TGestoreGrDati. The archive dialog shows frequencies and delays in two tables beside a stacked
 * bar chart that splits accepted from excluded scores. The column dialog shows the Integrale,
 * CondSingolo and ColMemoria counts in a table and a grouped bar chart, with two pies and a
 * convenience factor. TFormGraficiBase holds the shared selectors; each subclass builds its
 * widgets and then calls Avvia, which connects the selectors and runs Scelta, which calls the
 * subclass's Mostra. The two Apri functions run the analysis, report errors and show the dialog
 * modally.
 */
#include "ui/FormGrafici.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPieSeries>
#include <QPushButton>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>

#include "conditions/CondCommon.h"
#include "document/Sistema.h"
#include "ui/EsportaGriglia.h"
#include "ui/FormAnalProgress.h"
#include "ui/FormSaver.h"
#include "ui/FormStampaTabella.h"
#include "ui/Griglia.h"
#include "ui/Messaggi.h"
#include "ui/Torta.h"

namespace calvendo::ui {

namespace {

// Accepted scores stand out in the tables with the chart's green, lighter.
const QColor kSfondoAccettato(206, 238, 214);

QString Testo(const std::string& s) {
  return QString::fromStdString(s);
}

// The label of a score value on the axis and in the tables.
QString Etichetta(const TGrDati& g, int v) {
  // The label list may be shorter than the score range, so a missing label falls back to the bare
  // number: with three labels, v = 5 shows "5".
  if (v >= 0 && static_cast<std::size_t>(v) < g.Etichette.size())
    return Testo(g.Etichette[static_cast<std::size_t>(v)]);
  return QString::number(v);
}

bool NelCampo(const TGrDati& g, int v) {
  // NumPoint is used as the highest score, not as a count, so the range includes both ends:
  // MinPoint 2 and NumPoint 10 cover nine values.
  return v >= g.MinPoint() && v <= g.NumPoint();
}

// Frequency of value v in one series of a tracker, read without selecting
// the series (the figures are shown, never changed).
std::int64_t Frequenza(const T_FrequenzeRitardi& f, int v, bool pt) {
  // pt picks the presences series Pt, otherwise the consecutive-runs series Cs. A value past the
  // series' end counts as 0, so a graph whose range is wider than a tracker shows zeros there.
  const auto& serie = pt ? f.Pt : f.Cs;
  if (v < 0 || static_cast<std::size_t>(v) >= serie.size()) return 0;
  return serie[static_cast<std::size_t>(v)].Frequenza;
}

const TElemRFRM* Elemento(const T_FrequenzeRitardi& f, int v, bool pt) {
  const auto& serie = pt ? f.Pt : f.Cs;
  // Same bounds as Frequenza, but it returns null so the caller can default both delay fields to 0
  // as well.
  if (v < 0 || static_cast<std::size_t>(v) >= serie.size()) return nullptr;
  return &serie[static_cast<std::size_t>(v)];
}

// One cell: text, right-aligned, and the background of an accepted score.
void Cella(QTableWidget* g, int r, int c, const QString& testo, bool accettato) {
  // Assumes ImpostaCella leaves an item at (r, c), since item() is dereferenced next.
  ImpostaCella(g, r, c, testo);
  // A non-accepted cell gets the default brush explicitly rather than keeping whatever background
  // it had before.
  g->item(r, c)->setBackground(accettato ? QBrush(kSfondoAccettato) : QBrush());
}

// A speed button that stays down, part of an exclusive group.
QToolButton* Interruttore(const QString& nome, const QString& testo, const QString& suggerimento,
                          QButtonGroup* gruppo, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setObjectName(nome);
  b->setText(testo);
  b->setToolTip(suggerimento);
  b->setCheckable(true);
  b->setMinimumWidth(44);
  // With a group, checking one button unchecks the other, because QButtonGroup is exclusive by
  // default.
  if (gruppo != nullptr) gruppo->addButton(b);
  return b;
}

// "Stampa tabella" and "Esporta in excel" for a grid; the printed title is
// asked for when the button is pressed, so that it names the graph shown.
QWidget* PulsantiTabella(QTableWidget* griglia, std::function<QString()> titolo, QWidget* parent) {
  auto* riga = new QWidget(parent);
  auto* l = new QHBoxLayout(riga);
  l->setContentsMargins(0, 0, 0, 0);
  l->addStretch();
  auto* stampa = new QPushButton(QStringLiteral("Stampa tabella"), riga);
  stampa->setObjectName(QStringLiteral("StampaTabella"));
  // The connection's context is riga, so it is dropped when the row widget goes away. titolo() is
  // evaluated on each click, so it reflects the combo's current choice.
  QObject::connect(stampa, &QPushButton::clicked, riga,
                   [griglia, riga, titolo] { StampaGriglia(griglia, titolo(), riga->window()); });
  l->addWidget(stampa);
  auto* esporta = new QPushButton(QStringLiteral("Esporta in excel"), riga);
  esporta->setObjectName(QStringLiteral("EsportaExcel"));
  QObject::connect(esporta, &QPushButton::clicked, riga,
                   [griglia, riga] { EsportaGriglia(griglia, QString(), riga->window()); });
  l->addWidget(esporta);
  return riga;
}

QChartView* VistaGrafico(const QString& nome, QWidget* parent) {
  auto* chart = new QChart();
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->legend()->setAlignment(Qt::AlignBottom);
  auto* vista = new QChartView(chart, parent);  // the view owns the chart
  vista->setObjectName(nome);
  vista->setRenderHint(QPainter::Antialiasing);
  return vista;
}

// Empties a chart of its series and axes.
void Svuota(QChart* chart) {
  // removeAllSeries also deletes the series, so a saved pointer to the old series is stale after
  // this call.
  chart->removeAllSeries();
  for (QAbstractAxis* a : chart->axes()) {
    // removeAxis only detaches the axis and hands it back, so it is deleted here to avoid piling
    // up axes on every redraw.
    chart->removeAxis(a);
    delete a;
  }
}

// A round step for the value axis: 1, 2 or 5 times a power of ten, giving
// about five to eight marks up to massimo; whole numbers for counts.
double Passo(double massimo, bool interi) {
  // The negated test also catches zero, negative values and NaN, which log10 could not handle.
  if (!(massimo > 0)) return 1;
  const double grezzo = massimo / 6.0;
  // potenza is the power of ten not above grezzo, so 10 × potenza is always at least grezzo and
  // the loop always ends on a step that covers it.
  const double potenza = std::pow(10.0, std::floor(std::log10(grezzo)));
  double passo = potenza;
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    passo = m * potenza;
    // Example: massimo 37 gives grezzo 6.17 and potenza 1. The multipliers 1, 2 and 5 fall short,
    // so the step is 10 and the axis reads 0, 10, 20, 30, 40.
    if (passo >= grezzo) break;
  }
  // For counts a fractional step is rounded up to a whole one: massimo 2 gives 0.5, which becomes
  // 1.
  return interi ? std::max(1.0, std::ceil(passo)) : passo;
}

// The axes of a bar chart: score labels below, values on the left.
void Assi(QChart* chart, QAbstractBarSeries* serie, const QStringList& categorie, double massimo,
          bool percentuale, const QString& titoloValori) {
  auto* x = new QBarCategoryAxis(chart);
  x->append(categorie);
  x->setTruncateLabels(false);
  // Many scores: the labels stand upright so that they do not overlap.
  if (categorie.size() > 16) x->setLabelsAngle(-90);
  chart->addAxis(x, Qt::AlignBottom);
  serie->attachAxis(x);
  auto* y = new QValueAxis(chart);
  const double passo = Passo(massimo, !percentuale);
  // The top is a whole number of steps and at least one step, so all-zero data still gets an axis
  // from 0 to 1.
  const double cima = std::max(passo, std::ceil(massimo / passo) * passo);
  y->setRange(0, cima);
  y->setTickType(QValueAxis::TicksDynamic);
  // Dynamic ticks anchored at 0 put a mark on every multiple of the step from the origin up.
  y->setTickAnchor(0);
  y->setTickInterval(passo);
  // One decimal appears only for percentages with a step below 1, such as 0.5. Counts always have
  // whole steps.
  y->setLabelFormat(percentuale && passo < 1 ? QStringLiteral("%.1f") : QStringLiteral("%.0f"));
  y->setTitleText(titoloValori);
  chart->addAxis(y, Qt::AlignLeft);
  serie->attachAxis(y);
}

}  // namespace

// ---------------------------------------------------------------------------
// The choices shared by both windows.

TFormGraficiBase::TFormGraficiBase(const TGestoreGrDati& dati, const QString& nome,
                                   const QString& titolo, QWidget* parent)
    : QDialog(parent), dati_(dati) {
  setObjectName(nome);
  setWindowTitle(titolo);

  selettori_ = new QWidget(this);
  auto* l = new QHBoxLayout(selettori_);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(new QLabel(QStringLiteral("Grafico :"), selettori_));
  grafici_ = new QComboBox(selettori_);
  grafici_->setObjectName(QStringLiteral("Grafici"));
  // Items are added in GrDati order, so a combo index is the index of the graph record;
  // GraficoScelto relies on this.
  for (const TGrDati& g : dati_.GrDati) grafici_->addItem(Testo(g.Nome));
  grafici_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // The graph records belong to the condition analysed: the choice does not
  // carry over to the next one.
  NonRicordare(*grafici_);
  l->addWidget(grafici_);
  l->addSpacing(12);

  auto* vista = new QButtonGroup(this);
  percentuali_ = Interruttore(QStringLiteral("Percentuali"), QStringLiteral("%"),
                              QStringLiteral("Percentuali"), vista, selettori_);
  valori_ = Interruttore(QStringLiteral("Valori"), QStringLiteral("Val."),
                         QStringLiteral("Numero di casi"), vista, selettori_);
  auto* serie = new QButtonGroup(this);
  presenze_ = Interruttore(QStringLiteral("Presenze"), QStringLiteral("Pres."),
                           QStringLiteral("Punteggi"), serie, selettori_);
  consecutivi_ = Interruttore(QStringLiteral("Consecutivi"), QStringLiteral("Cons."),
                              QStringLiteral("Consecutività dei punteggi"), serie, selettori_);
  l->addWidget(percentuali_);
  l->addWidget(valori_);
  l->addSpacing(12);
  l->addWidget(presenze_);
  l->addWidget(consecutivi_);
  // The initial state is set before Avvia connects the toggles, so nothing is drawn yet. A virtual
  // Mostra called from this constructor could not reach the subclass, whose widgets do not exist
  // yet.
  valori_->setChecked(true);
  presenze_->setChecked(true);
}

void TFormGraficiBase::Avvia() {
  // Every choice goes through Scelta, which guards against re-entry and enables or disables the
  // runs button before redrawing.
  connect(grafici_, &QComboBox::currentIndexChanged, this, &TFormGraficiBase::Scelta);
  for (QToolButton* b : {percentuali_, valori_, presenze_, consecutivi_}) {
    // An exclusive switch emits toggled twice, once for the button released and once for the one
    // pressed. Filtering on the pressed one gives a single redraw.
    connect(b, &QToolButton::toggled, this, [this](bool giu) {
      if (giu) Scelta();
    });
  }
  // The first display happens here, so each subclass calls Avvia last in its constructor.
  Scelta();
}

int TFormGraficiBase::GraficoScelto() const {
  // The clamp turns the index -1 of an empty combo into 0. Callers still check that GrDati is not
  // empty before indexing with it.
  return std::clamp(grafici_->currentIndex(), 0, std::max(0, dati_.NumGrDati() - 1));
}

bool TFormGraficiBase::InPercentuale() const {
  return percentuali_->isChecked();
}

bool TFormGraficiBase::SeriePresenze() const {
  if (dati_.GrDati.empty()) return true;
  // When the chosen graph does not count runs, the presences series is used whatever the buttons
  // say.
  return presenze_->isChecked() ||
         !dati_.GrDati[static_cast<std::size_t>(GraficoScelto())].UsaConsecutivita();
}

QString TFormGraficiBase::Cifra(std::int64_t conteggio, std::int64_t base) const {
  if (!InPercentuale()) return Intero(conteggio);
  // A zero base shows "0" instead of dividing by zero.
  if (base <= 0) return QStringLiteral("0");
  // Example: 37 cases out of 250 gives 14.8, passed to Numero with two decimals.
  return Numero(100.0 * static_cast<double>(conteggio) / static_cast<double>(base), 2);
}

void TFormGraficiBase::Scelta() {
  // Checking presenze_ below emits toggled, which would call Scelta again. The flag stops a
  // second, nested Mostra.
  if (inAggiornamento_) return;
  inAggiornamento_ = true;
  // Runs of a score mean something only for the graphs that count them.
  const bool cons = !dati_.GrDati.empty() &&
                    dati_.GrDati[static_cast<std::size_t>(GraficoScelto())].UsaConsecutivita();
  consecutivi_->setEnabled(cons);
  // The runs button is disabled and released together, so Mostra never draws a runs series for a
  // graph without one.
  if (!cons && consecutivi_->isChecked()) presenze_->setChecked(true);
  Mostra();
  inAggiornamento_ = false;
}

// ---------------------------------------------------------------------------
// "Andamento storico della quantità dei Segni"

TFormAnalisiArchivio::TFormAnalisiArchivio(const TGestoreGrDati& dati, QWidget* parent)
    : TFormGraficiBase(dati, QStringLiteral("FormAnalisiArchivio"),
                       dati.TitoloStatistica.empty()
                           ? QStringLiteral("Andamento storico della quantità dei Segni")
                           : Testo(dati.TitoloStatistica),
                       parent) {
  resize(900, 580);

  concorsi_ = new QLabel(this);
  concorsi_->setObjectName(QStringLiteral("Concorsi"));
  concorsi_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  grafico_ = VistaGrafico(QStringLiteral("Grafico"), this);
  grafico_->setMinimumSize(320, 260);

  pagine_ = new QTabWidget(this);
  pagine_->setObjectName(QStringLiteral("Pagine"));
  auto* paginaFreq = new QWidget(pagine_);
  paginaFreq->setObjectName(QStringLiteral("PaginaFrequenze"));
  auto* lf = new QVBoxLayout(paginaFreq);
  frequenze_ =
      CreaGriglia({QStringLiteral("Punteggio"), QStringLiteral("Frequenza")}, 0, paginaFreq);
  frequenze_->setObjectName(QStringLiteral("GrigliaFrequenze"));
  lf->addWidget(frequenze_);
  lf->addWidget(PulsantiTabella(
      frequenze_,
      [this] {
        return Testo(Dati().TitoloStampaFrequenze) + QStringLiteral(" - ") +
               Grafici()->currentText();
      },
      paginaFreq));
  pagine_->addTab(paginaFreq, QStringLiteral("Frequenze"));

  auto* paginaRit = new QWidget(pagine_);
  paginaRit->setObjectName(QStringLiteral("PaginaRitardi"));
  auto* lr = new QVBoxLayout(paginaRit);
  ritardi_ = CreaGriglia(
      {QStringLiteral("Punteggio"), QStringLiteral("Attuale"), QStringLiteral("Massimo")}, 0,
      paginaRit);
  ritardi_->setObjectName(QStringLiteral("GrigliaRitardi"));
  lr->addWidget(ritardi_);
  lr->addWidget(PulsantiTabella(
      ritardi_,
      [this] {
        return Testo(Dati().TitoloStampaRitardi) + QStringLiteral(" - ") + Grafici()->currentText();
      },
      paginaRit));
  pagine_->addTab(paginaRit, QStringLiteral("Ritardi"));

  // Assumes the base class built Selettori with a QHBoxLayout. The stretch pushes its selectors to
  // the left.
  static_cast<QHBoxLayout*>(Selettori()->layout())->addStretch();

  auto* dividi = new QSplitter(Qt::Horizontal, this);
  dividi->addWidget(grafico_);
  dividi->addWidget(pagine_);
  // The chart takes the larger part, now and when the window grows.
  dividi->setStretchFactor(0, 3);
  dividi->setStretchFactor(1, 2);
  dividi->setSizes({540, 360});
  dividi->setChildrenCollapsible(false);

  auto* chiudi = new QPushButton(QStringLiteral("Chiudi"), this);
  chiudi->setObjectName(QStringLiteral("Chiudi"));
  connect(chiudi, &QPushButton::clicked, this, &QDialog::accept);
  auto* fondo = new QHBoxLayout;
  fondo->addWidget(concorsi_, 1);
  fondo->addWidget(chiudi);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Selettori());
  layout->addWidget(dividi, 1);
  layout->addLayout(fondo);

  // The figures are this analysis's own.
  for (QWidget* w : {static_cast<QWidget*>(concorsi_), static_cast<QWidget*>(grafico_),
                     static_cast<QWidget*>(frequenze_), static_cast<QWidget*>(ritardi_)}) {
    NonRicordare(*w);
  }
  // Must come after every widget Mostra touches has been created.
  Avvia();
}

int TFormAnalisiArchivio::Valore(int riga) const {
  // minimo_ is set by Mostra, so row 0 is the graph's MinPoint: with MinPoint 2, row 3 is score 5.
  return minimo_ + riga;
}

void TFormAnalisiArchivio::Mostra() {
  // With no graph records, the tables and chart stay as built.
  if (Dati().GrDati.empty()) return;
  const TGrDati& g = Dati().GrDati[static_cast<std::size_t>(GraficoScelto())];
  const T_FrequenzeRitardi& a = g.Archivio;
  const bool pt = SeriePresenze();
  const bool perc = InPercentuale();
  concorsi_->setText(QStringLiteral("Concorsi esaminati : ") + Intero(a.ColonneEsaminate));

  minimo_ = g.MinPoint();
  // One row per score from MinPoint to NumPoint inclusive. An inverted range gives no rows rather
  // than a negative count.
  const int righe = std::max(0, g.NumPoint() - minimo_ + 1);
  frequenze_->setRowCount(righe);
  ritardi_->setRowCount(righe);
  // Relies on CreaGriglia having created the header item of column 1.
  frequenze_->horizontalHeaderItem(1)->setText(perc ? QStringLiteral("Frequenza %")
                                                    : QStringLiteral("Frequenza"));
  auto* accettati = new QBarSet(QStringLiteral("Punteggi accettati"));
  auto* esclusi = new QBarSet(QStringLiteral("Punteggi esclusi"));
  accettati->setColor(kColoreAccettato);
  esclusi->setColor(kColoreEscluso);
  QStringList categorie;
  double massimo = 0;
  for (int r = 0; r < righe; ++r) {
    const int v = Valore(r);
    const bool ok = g.Accettato(v, pt);
    const TElemRFRM* e = Elemento(a, v, pt);
    const std::int64_t f = e != nullptr ? e->Frequenza : 0;
    const QString etichetta = Etichetta(g, v);
    Cella(frequenze_, r, 0, etichetta, ok);
    Cella(frequenze_, r, 1, Cifra(f, a.ColonneEsaminate), ok);
    Cella(ritardi_, r, 0, etichetta, ok);
    Cella(ritardi_, r, 1, Intero(e != nullptr ? e->RitardoAttuale : 0), ok);
    Cella(ritardi_, r, 2, Intero(e != nullptr ? e->RitardoMassimo : 0), ok);
    // In percent mode the bar is the share of contests examined: 12 of 400 gives 3.0.
    const double valore =
        perc ? (a.ColonneEsaminate > 0 ? 100.0 * static_cast<double>(f) / a.ColonneEsaminate : 0.0)
             : static_cast<double>(f);
    massimo = std::max(massimo, valore);
    // Each score goes to exactly one set, with zero in the other, so every stacked bar shows a
    // single colour.
    accettati->append(ok ? valore : 0.0);
    esclusi->append(ok ? 0.0 : valore);
    categorie << etichetta;
  }

  QChart* chart = grafico_->chart();
  // The old series and axes go before the new ones are added. serie_ is then pointed at the new
  // series, since the old one was deleted.
  Svuota(chart);
  serie_ = new QStackedBarSeries();
  serie_->append(accettati);
  serie_->append(esclusi);
  serie_->setBarWidth(0.7);
  chart->addSeries(serie_);
  chart->setTitle(Grafici()->currentText() + (pt ? QString() : QStringLiteral(" (consecutività)")));
  Assi(chart, serie_, categorie, massimo, perc,
       perc ? QStringLiteral("Frequenza %") : QStringLiteral("Nº di concorsi"));
}

// ---------------------------------------------------------------------------
// "Analisi Colonnare"

TFormAnalisiColonne::TFormAnalisiColonne(const TGestoreGrDati& dati, QWidget* parent)
    : TFormGraficiBase(dati, QStringLiteral("FormAnalisiColonne"),
                       dati.TitoloAnalisi.empty() ? QStringLiteral("Analisi Colonnare")
                                                  : Testo(dati.TitoloAnalisi),
                       parent) {
  resize(980, 620);

  // Outside any button group, so it toggles on its own. Checked means the table shows the chosen
  // graph only.
  singola_ = new QToolButton(Selettori());
  singola_->setObjectName(QStringLiteral("Singola"));
  singola_->setText(QStringLiteral("Singola"));
  singola_->setToolTip(QStringLiteral("La tabella mostra solo il grafico scelto"));
  singola_->setCheckable(true);
  singola_->setChecked(true);
  // Same assumption about the base class's QHBoxLayout as in the archive dialog.
  auto* ls = static_cast<QHBoxLayout*>(Selettori()->layout());
  ls->addSpacing(12);
  ls->addWidget(singola_);
  ls->addStretch();
  colonne_ = new QLabel(Selettori());
  colonne_->setObjectName(QStringLiteral("Colonne"));
  ls->addWidget(colonne_);

  pagine_ = new QTabWidget(this);
  pagine_->setObjectName(QStringLiteral("Pagine"));
  auto* paginaGrafico = new QWidget(pagine_);
  paginaGrafico->setObjectName(QStringLiteral("PaginaGrafico"));
  auto* lg = new QVBoxLayout(paginaGrafico);
  lg->setContentsMargins(0, 0, 0, 0);
  grafico_ = VistaGrafico(QStringLiteral("Grafico"), paginaGrafico);
  // Wide enough for the three names of the legend side by side.
  grafico_->setMinimumSize(400, 260);
  lg->addWidget(grafico_);
  pagine_->addTab(paginaGrafico, QStringLiteral("Grafico"));

  auto* paginaTabella = new QWidget(pagine_);
  paginaTabella->setObjectName(QStringLiteral("PaginaTabella"));
  auto* lt = new QVBoxLayout(paginaTabella);
  griglia_ = CreaGriglia({QStringLiteral("Punteggio")}, 0, paginaTabella);
  griglia_->setObjectName(QStringLiteral("Griglia"));
  lt->addWidget(griglia_);
  lt->addWidget(PulsantiTabella(
      griglia_,
      [this] {
        QString t = windowTitle();
        // With every graph in the table, the printed title is the window's alone.
        if (singola_->isChecked()) t += QStringLiteral(" - ") + Grafici()->currentText();
        return t;
      },
      paginaTabella));
  pagine_->addTab(paginaTabella, QStringLiteral("Tabella"));

  // The convenience of the condition: the share of past contests it would
  // have let through against the share of columns it removes.
  auto* convenienza = new QGroupBox(QStringLiteral("Convenienza"), this);
  convenienza->setObjectName(QStringLiteral("Convenienza"));
  auto* lc = new QVBoxLayout(convenienza);
  graficoStorico_ = CreaTorta(QStringLiteral("GraficoStorico"), tortaStorica_, convenienza);
  graficoFiltrate_ = CreaTorta(QStringLiteral("GraficoFiltrate"), tortaFiltrata_, convenienza);
  lc->addWidget(graficoStorico_, 1);
  lc->addWidget(graficoFiltrate_, 1);
  fattore_ = new QLabel(convenienza);
  fattore_->setObjectName(QStringLiteral("Fattore"));
  QFont grassetto = fattore_->font();
  grassetto.setBold(true);
  fattore_->setFont(grassetto);
  lc->addWidget(fattore_);

  auto* centro = new QHBoxLayout;
  centro->addWidget(pagine_, 1);
  centro->addWidget(convenienza);

  auto* chiudi = new QPushButton(QStringLiteral("Chiudi"), this);
  chiudi->setObjectName(QStringLiteral("Chiudi"));
  connect(chiudi, &QPushButton::clicked, this, &QDialog::accept);
  auto* fondo = new QHBoxLayout;
  fondo->addStretch();
  fondo->addWidget(chiudi);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Selettori());
  layout->addLayout(centro, 1);
  layout->addLayout(fondo);

  for (QWidget* w : {static_cast<QWidget*>(colonne_), static_cast<QWidget*>(grafico_),
                     static_cast<QWidget*>(griglia_), static_cast<QWidget*>(convenienza)}) {
    NonRicordare(*w);
  }
  // Only the table depends on this switch; the chart and pies always follow the chosen graph.
  connect(singola_, &QToolButton::toggled, this, [this] { MostraTabella(); });
  // Last, once every widget Mostra needs exists.
  Avvia();
}

int TFormAnalisiColonne::Valore(int riga) const {
  // minimo_ is the smallest MinPoint among the graphs in the table, set by MostraTabella.
  return minimo_ + riga;
}

int TFormAnalisiColonne::ColonnaGrafico(int g) const {
  // Returns -1 for a graph not in the table or an index out of range. Otherwise it is the graph's
  // Integrale column, with CondSingolo and ColMemoria the next two.
  if (g < 0 || static_cast<std::size_t>(g) >= colonneGrafici_.size()) return -1;
  return colonneGrafici_[static_cast<std::size_t>(g)];
}

bool TFormAnalisiColonne::ConColonneInMemoria(int g) const {
  if (g < 0 || g >= Dati().NumGrDati()) return false;
  // The memory figures count only when the last development examined some columns.
  return Dati().GrDati[static_cast<std::size_t>(g)].ColMemoria.ColonneEsaminate > 0;
}

void TFormAnalisiColonne::Mostra() {
  colonne_->setText(QStringLiteral("Colonne esaminate : ") +
                    Intero(Dati().NumeroDiColonneEsaminate));
  // MostraTabella also sets minimo_ and colonneGrafici_, which the other two do not read.
  MostraTabella();
  MostraGrafico();
  MostraConvenienza();
}

void TFormAnalisiColonne::MostraTabella() {
  const TGestoreGrDati& d = Dati();
  const int scelto = GraficoScelto();
  const bool pt = SeriePresenze();
  const std::int64_t base = d.NumeroDiColonneEsaminate;

  // The graphs shown and the rows: from the smallest minimum to the largest
  // top score among them.
  std::vector<int> mostrati;
  if (singola_->isChecked()) {
    // GraficoScelto is 0 with no graphs, so this test keeps an empty record list empty.
    if (scelto < d.NumGrDati()) mostrati.push_back(scelto);
  } else {
    for (int g = 0; g < d.NumGrDati(); ++g) mostrati.push_back(g);
  }
  int minimo = 0;
  int massimo = -1;
  for (std::size_t i = 0; i < mostrati.size(); ++i) {
    const TGrDati& g = d.GrDati[static_cast<std::size_t>(mostrati[i])];
    // Rows span the union of the graphs' ranges: graphs 0..8 and 3..14 give scores 0 to 14,
    // fifteen rows. No graphs leaves massimo at -1, so there are no rows.
    minimo = i == 0 ? g.MinPoint() : std::min(minimo, g.MinPoint());
    massimo = i == 0 ? g.NumPoint() : std::max(massimo, g.NumPoint());
  }
  minimo_ = minimo;

  QStringList intestazioni = {QStringLiteral("Punteggio")};
  // Every graph starts without a column, so graphs left out of the table report -1.
  colonneGrafici_.assign(static_cast<std::size_t>(d.NumGrDati()), -1);
  for (int g : mostrati) {
    // Each graph's column is the header count so far: the first graph starts at 1, the second at
    // 4.
    colonneGrafici_[static_cast<std::size_t>(g)] = static_cast<int>(intestazioni.size());
    const QString prefisso =
        mostrati.size() > 1 ? Testo(d.GrDati[static_cast<std::size_t>(g)].Nome) + QLatin1Char('\n')
                            : QString();
    intestazioni << prefisso + QStringLiteral("Integrale")
                 << prefisso + QStringLiteral("CondSingolo")
                 << prefisso + QStringLiteral("ColMemoria");
  }
  // clear() also drops the header items, which is why the labels and tooltips are set again right
  // after.
  griglia_->clear();
  griglia_->setColumnCount(static_cast<int>(intestazioni.size()));
  griglia_->setHorizontalHeaderLabels(intestazioni);
  for (int c = 1; c < griglia_->columnCount(); ++c) {
    static const QStringList spiegazioni = {
        QStringLiteral("Tutte le colonne del pronostico"),
        QStringLiteral("Le colonne accettate dalla sola condizione"),
        QStringLiteral("Le colonne dell'ultimo sviluppo")};
    // The three explanations repeat for each graph's group: column 4 takes index 0 again.
    griglia_->horizontalHeaderItem(c)->setToolTip(spiegazioni[(c - 1) % 3]);
  }
  const int righe = std::max(0, massimo - minimo + 1);
  griglia_->setRowCount(righe);
  for (int r = 0; r < righe; ++r) {
    const int v = Valore(r);
    // The label of the chosen graph, or of the first graph that has the value.
    const TGrDati* etichette = nullptr;
    // The chosen graph's labels win; otherwise the first shown graph whose range holds the value
    // supplies them.
    if (scelto < d.NumGrDati() && NelCampo(d.GrDati[static_cast<std::size_t>(scelto)], v))
      etichette = &d.GrDati[static_cast<std::size_t>(scelto)];
    for (int g : mostrati) {
      if (etichette == nullptr && NelCampo(d.GrDati[static_cast<std::size_t>(g)], v))
        etichette = &d.GrDati[static_cast<std::size_t>(g)];
    }
    ImpostaCella(griglia_, r, 0,
                 etichette != nullptr ? Etichetta(*etichette, v) : QString::number(v));
    for (int g : mostrati) {
      const TGrDati& gr = d.GrDati[static_cast<std::size_t>(g)];
      const int c = colonneGrafici_[static_cast<std::size_t>(g)];
      const bool dentro = NelCampo(gr, v);
      const bool ok = dentro && gr.Accettato(v, pt);
      const bool memoria = ConColonneInMemoria(g);
      // Scores outside a graph's range get empty cells and no green. The ColMemoria column stays
      // empty when no columns are in memory.
      Cella(griglia_, r, c, dentro ? Cifra(Frequenza(gr.Integrale, v, pt), base) : QString(), ok);
      Cella(griglia_, r, c + 1, dentro ? Cifra(Frequenza(gr.CondSingolo, v, pt), base) : QString(),
            ok);
      Cella(griglia_, r, c + 2,
            dentro && memoria ? Cifra(Frequenza(gr.ColMemoria, v, pt), base) : QString(), ok);
    }
  }
}

void TFormAnalisiColonne::MostraGrafico() {
  QChart* chart = grafico_->chart();
  Svuota(chart);
  // Cleared before the early return, because Svuota has already deleted the series it pointed to.
  serie_ = nullptr;
  const TGestoreGrDati& d = Dati();
  if (d.GrDati.empty()) return;
  const int scelto = GraficoScelto();
  const TGrDati& g = d.GrDati[static_cast<std::size_t>(scelto)];
  const bool pt = SeriePresenze();
  const bool perc = InPercentuale();
  const double base = static_cast<double>(d.NumeroDiColonneEsaminate);
  // Percent mode divides by all the columns examined, as the table does, and gives 0 when none
  // were.
  auto valore = [&](const T_FrequenzeRitardi& f, int v) {
    const auto n = static_cast<double>(Frequenza(f, v, pt));
    if (!perc) return n;
    return base > 0 ? 100.0 * n / base : 0.0;
  };

  // The legend names the columns counted: all those of the forecast, those
  // the condition accepts, those of the last development.
  auto* integrale = new QBarSet(QStringLiteral("Tutte"));
  auto* singolo = new QBarSet(QStringLiteral("Accettate"));
  integrale->setColor(kColoreColonne);
  singolo->setColor(kColoreAccettato);
  // The developed columns only when the last development left some.
  QBarSet* memoria = nullptr;
  if (ConColonneInMemoria(scelto)) {
    memoria = new QBarSet(QStringLiteral("Sviluppate"));
    memoria->setColor(kColoreFiltrate);
  }
  QStringList categorie;
  double massimo = 0;
  // The chart always covers only the chosen graph's own range, even when the table shows every
  // graph.
  for (int v = g.MinPoint(); v <= g.NumPoint(); ++v) {
    categorie << Etichetta(g, v);
    const double a = valore(g.Integrale, v);
    const double b = valore(g.CondSingolo, v);
    integrale->append(a);
    singolo->append(b);
    massimo = std::max({massimo, a, b});
    if (memoria != nullptr) {
      const double c = valore(g.ColMemoria, v);
      memoria->append(c);
      massimo = std::max(massimo, c);
    }
  }
  serie_ = new QBarSeries();
  serie_->append(integrale);
  serie_->append(singolo);
  if (memoria != nullptr) serie_->append(memoria);
  chart->addSeries(serie_);
  chart->setTitle(perc ? QStringLiteral("Numero Di Colonne %")
                       : QStringLiteral("Numero Di Colonne"));
  // The value axis carries the graph name, since the chart title only says what is counted.
  Assi(chart, serie_, categorie, massimo, perc,
       Testo(g.Nome) + (pt ? QString() : QStringLiteral(" (consecutività)")));
}

void TFormAnalisiColonne::MostraConvenienza() {
  if (Dati().GrDati.empty()) return;
  // Fattore may be absent; the label then keeps its caption and shows no number.
  const TConvenienza c = Dati().Convenienza(GraficoScelto());
  fattore_->setText(QStringLiteral("Fattore di Convenienza : ") +
                    (c.Fattore ? Numero(*c.Fattore, 2) : QString()));
  RiempiTorta(graficoStorico_, tortaStorica_, QStringLiteral("Frequenza Storica"), c.Storico,
              QStringLiteral("Accettati"), QStringLiteral("Esclusi"), kColoreAccettato);
  RiempiTorta(graficoFiltrate_, tortaFiltrata_, QStringLiteral("Colonne Filtrate"), c.Filtrato,
              QStringLiteral("Filtrate"), QStringLiteral("Tenute"), kColoreFiltrate);
}

// ---------------------------------------------------------------------------
// Opening from a condition dialog.

namespace {

void Errore(QWidget* parent, const std::string& testo) {
  MessaggioProgramma(parent, TipoMessaggio::Errore, Testo(testo));
}

// Shared by both dialogs. The saver's Ripristina runs before exec and Acquisisce after it,
// whatever button closed the window, and the result is always true.
template <class F>
bool MostraFinestra(F& finestra, TFormSaver* saver) {
  if (saver != nullptr) saver->Ripristina(finestra);
  finestra.exec();
  if (saver != nullptr) saver->Acquisisce(finestra);
  return true;
}

}  // namespace

bool ApriAnalisiArchivio(QWidget* parent, T_Sistema& sistema, const T_Cond_Common& cond, int parte,
                         TFormSaver* saver) {
  // The analysis runs synchronously under a wait cursor. Catching every exception ensures the
  // cursor is restored and the failure becomes kErroreScansione.
  TGestoreGrDati dati(sistema);
  bool ok = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    ok = dati.AnalisiDati(cond, true, nullptr, parte);
  } catch (...) {
    ok = false;
    dati.Errore = kErroreScansione;
  }
  QApplication::restoreOverrideCursor();
  // An error message takes priority over the result flag, and no window opens.
  if (!dati.Errore.empty()) {
    Errore(parent, dati.Errore);
    return false;
  }
  // A failed analysis without an error text, or one that produced no graphs, ends silently.
  if (!ok || dati.GrDati.empty()) return false;
  TFormAnalisiArchivio f(dati, parent);
  return MostraFinestra(f, saver);
}

bool ApriAnalisiColonne(QWidget* parent, T_Sistema& sistema, const T_Cond_Common& cond, int parte,
                        TFormSaver* saver) {
  TGestoreGrDati dati(sistema);
  bool ok = false;
  bool annullato = false;
  {
    TFrmAnalProgress progresso(parent);
    progresso.Inizializza(false, 0);
    try {
      // Esegui runs the scan with a progress sink, so this scan can be cancelled, unlike the
      // archive one.
      ok =
          progresso.Esegui([&](IProgresso& p) { return dati.AnalisiDati(cond, false, &p, parte); });
    } catch (...) {
      ok = false;
      dati.Errore = kErroreScansione;
    }
    annullato = progresso.Annullato();
  }
  if (!dati.Errore.empty()) {
    Errore(parent, dati.Errore);
    return false;
  }
  // A cancelled or incomplete scan shows nothing.
  if (!ok || annullato || !dati.Sviluppocompletato || dati.GrDati.empty()) return false;
  TFormAnalisiColonne f(dati, parent);
  return MostraFinestra(f, saver);
}

}  // namespace calvendo::ui
