/*
 * A modal dialog shows championship data loaded from the program's championship folder: standings,
 * trend charts and, for a ticket match, head-to-head records, team results and sign percentages.
 * Three cascading combos choose nation, then championship, then season. Each Riempi method fills
 * its combo with signals blocked and then calls the next one, and the chain ends in
 * StagioneCambiata, which redraws the standings and the chart. When opened on a ticket position
 * with a match, the constructor reads the teams and the archive statistics of the box, and
 * ControllaIncontro, queued by ApriAnalisiCampionati, checks the teams (possibly through the alias
 * window) before switching to match mode and showing the three hidden tabs. riempimento_
 * suppresses the handlers while several controls are refilled in a row.
 */
#include "ui/FormAnalisiCampionati.h"

#include <QApplication>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "championships/GestoreCampionati.h"
#include "championships/InfoCampionati.h"
#include "championships/TestoCampionati.h"
#include "document/Contesto.h"
#include "ui/EsportaGriglia.h"
#include "ui/FormAliasSquadre.h"
#include "ui/FormStampaTabella.h"
#include "ui/Griglia.h"
#include "ui/Messaggi.h"
#include "ui/Torta.h"

namespace calvendo::ui {

namespace {

const QString kTitoloFinestra = QStringLiteral("Analisi Campionati");
const QString kNessunDato = QStringLiteral("Impossibile trovare i dati sui campionati.");
const QString kAvvisoPercentualiTecniche = QStringLiteral(
    "Le squadre non hanno ancora disputato un numero sufficiente di partite: "
    "le percentuali tecniche non sono disponibili.");

const QStringList kColonneClassifica = {QStringLiteral("Squadra"),    QStringLiteral("Giocate"),
                                        QStringLiteral("Vinte"),      QStringLiteral("Nulle"),
                                        QStringLiteral("Perse"),      QStringLiteral("RetiFatte"),
                                        QStringLiteral("RetiSubite"), QStringLiteral("Punti")};
// The index of each text is the block number that BloccoScelto returns and that TitoloClassifica
// uses to look up its name.
const QStringList kBlocchi = {QStringLiteral("Totali"), QStringLiteral("In Casa"),
                              QStringLiteral("Fuori Casa")};
// The data of the trend chart, in the order of their numbers 1..6.
const QStringList kDati = {QStringLiteral("Punti"),        QStringLiteral("Vittorie"),
                           QStringLiteral("Pareggi"),      QStringLiteral("Sconfitte"),
                           QStringLiteral("Reti segnate"), QStringLiteral("Reti subite")};
// The colours of the three signs in the pies.
const QColor kColoriSegni[3] = {QColor(46, 139, 87), QColor(224, 138, 30), QColor(74, 126, 187)};

QString Testo(const std::string& s) {
  return QString::fromStdString(s);
}

// Writes one cell, left-aligned (names and match texts).
void CellaTesto(QTableWidget* g, int riga, int colonna, const QString& testo) {
  // ImpostaCella must leave an item in the cell, since the item is read and realigned right after.
  ImpostaCella(g, riga, colonna, testo);
  g->item(riga, colonna)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// A grid of a few rows shows all of them, at any size of the window.
void AltezzaFissa(QTableWidget* g) {
  // Header, frame on both sides, every row and a scroll bar. Example: header 24, frame 1, three
  // rows of 30 and a bar of 16 give 24 + 2 + 90 + 16 = 132. The rows must already exist, and the
  // height is not updated if their number changes later.
  int altezza = g->horizontalHeader()->sizeHint().height() + 2 * g->frameWidth();
  for (int r = 0; r < g->rowCount(); ++r) altezza += g->verticalHeader()->sectionSize(r);
  // Room for the horizontal scroll bar, which a narrow window shows.
  altezza += g->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  g->setFixedHeight(altezza);
  g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// A row of exclusive radio buttons; the arrow keys move between them.
QHBoxLayout* Scelte(const QString& prefisso, const QStringList& testi,
                    std::array<QRadioButton*, 3>& pulsanti, QWidget* parent,
                    const std::array<int, 3>& indici = {0, 1, 2}) {
  auto* l = new QHBoxLayout;
  auto* gruppo = new QButtonGroup(parent);
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(testi[i], parent);
    b->setObjectName(prefisso + QString::number(indici[static_cast<std::size_t>(i)]));
    gruppo->addButton(b);
    pulsanti[static_cast<std::size_t>(indici[static_cast<std::size_t>(i)])] = b;
    l->addWidget(b);
  }
  l->addStretch();
  return l;
}

// Shows three percentages as labels and as the slices of a pie.
void MostraPercentuali(const TPercentualiSegni& p, const std::array<QLabel*, 3>& etichette,
                       QPieSeries* torta) {
  // Slots 0, 1 and 2 of p are the signs 1, X and 2. The pie is cleared first so that each call
  // leaves three slices, and a negative value is drawn as an empty slice.
  const auto testi = TestiPercentuali(p);
  const QString segni[3] = {QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("2")};
  torta->clear();
  for (std::size_t i = 0; i < 3; ++i) {
    etichette[i]->setText(Testo(testi[i]));
    QPieSlice* fetta = torta->append(segni[i], std::max(0, p[i]));
    fetta->setColor(kColoriSegni[i]);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Building the window

TFormAnalisiCampionati::TFormAnalisiCampionati(TContestoProgramma& contesto, int posizione,
                                               QWidget* parent)
    : QDialog(parent), contesto_(contesto) {
  setObjectName(QStringLiteral("FormAnalisiCampionati"));
  setWindowTitle(kTitoloFinestra);
  // Kept in a member so that ControllaIncontro opens the alias window through it.
  AperturaAlias = [](TGestoreCampionati& gestore, QWidget* padre) {
    ApriAliasSquadre(gestore, padre);
  };

  // Only a position with a match and a loaded system is taken; otherwise posizione_ is left as it
  // was, and a posizione_ of 0 is read below as "no match".
  if (PosizioneConPartita(posizione) && contesto_.Sistema != nullptr) {
    posizione_ = posizione;
    partita_ = PartitaDiPosizione(posizione);
    const TPartitaSchedina& p = contesto_.Sistema->Schedina[posizione];
    casa_ = testo_campionati::Rifila(p.SquadraCasa.Testo());
    fuori_ = testo_campionati::Rifila(p.SquadraFuoriCasa.Testo());
    // The archive statistics of the ticket's boxes, as the generator reads them.
    T_FreqRitSegni tabella;
    // concorsiUtili_ and toto_ are kept for MostraIncontro's box analysis and statistical
    // percentages.
    concorsiUtili_ = CalcolaFreqRitSegni(
        contesto_.Archivio, contesto_.Configurazione.InfoStatistiche.ClasseDiConcorsi, tabella);
    ProiettaToto(tabella, toto_);
  }

  // Warnings raised while the nations are loaded are shown over this window.
  TAvvisiFinestra avvisi(this);
  database_ = std::make_unique<TGestoreNazioni>(contesto_.CartellaCampionati(),
                                                contesto_.InfoCampionati, &avvisi);
  database_->Carica(&avvisi);

  // The nation and championship shown first: the match's when it is found,
  // else Italy's first championship (the first nation's when Italy is not in
  // the list).
  nazionePartita_ = database_->Nazione(kNazioneItalia) != nullptr ? kNazioneItalia
                    : database_->NumeroNazioni() > 0              ? 1
                                                                  : 0;
  // Championship 1 by default; Seleziona keeps whatever comes first in the combo when the number
  // is not found.
  campionatoPartita_ = 1;
  if (posizione_ != 0) {
    TGestoreNazioni::TIncontroNazione trovato;
    // A match found by the two ticket names overrides both defaults with its own nation and
    // championship.
    if (database_->CercaIncontro(casa_, fuori_, trovato)) {
      nazionePartita_ = trovato.Nazione;
      campionatoPartita_ = trovato.Incontro.Campionato;
    }
  }

  auto* scelte = new QHBoxLayout;
  // Each chooser is a label and a combo, with the label as buddy so that its underlined letter
  // focuses the combo.
  const auto scelta = [this, scelte](const QString& nome, const QString& etichetta) {
    auto* l = new QLabel(etichetta, this);
    auto* c = new QComboBox(this);
    c->setObjectName(nome);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    l->setBuddy(c);
    scelte->addWidget(l);
    scelte->addWidget(c);
    return c;
  };
  nazione_ = scelta(QStringLiteral("Nazione"), QStringLiteral("&Nazione"));
  campionato_ = scelta(QStringLiteral("Campionato"), QStringLiteral("&Campionato"));
  stagione_ = scelta(QStringLiteral("Stagione"), QStringLiteral("S&tagione"));
  scelte->addStretch();

  pagine_ = new QTabWidget(this);
  pagine_->setObjectName(QStringLiteral("Pagine"));
  pagine_->addTab(CreaPaginaClassifiche(), QStringLiteral("Classifiche"));
  pagine_->addTab(CreaPaginaGrafici(), QStringLiteral("Grafici"));
  pagine_->addTab(CreaPaginaScontri(), QStringLiteral("Confronto diretto"));
  pagine_->addTab(CreaPaginaRisultati(), QStringLiteral("Risultati"));
  pagine_->addTab(CreaPaginaAnalisi(), QStringLiteral("Analisi"));
  // Tabs 2..4 (head-to-head, results, analysis, in the order added above) stay hidden until
  // ControllaIncontro succeeds.
  for (int i = 2; i < 5; ++i) pagine_->setTabVisible(i, false);

  auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Close, this);
  pulsanti->button(QDialogButtonBox::Close)->setText(QStringLiteral("C&hiudi"));
  connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(scelte);
  layout->addWidget(pagine_, 1);
  layout->addWidget(pulsanti);

  // The three handlers do nothing while riempimento_ is set, because Seleziona then sets the
  // indexes and calls the refills itself.
  connect(nazione_, &QComboBox::currentIndexChanged, this, [this] {
    if (riempimento_) return;
    RiempiCampionati();
  });
  connect(campionato_, &QComboBox::currentIndexChanged, this, [this] {
    if (riempimento_) return;
    RiempiStagioni();
  });
  connect(stagione_, &QComboBox::currentIndexChanged, this, [this] {
    if (riempimento_) return;
    StagioneCambiata();
  });

  // RiempiNazioni fills the whole cascade. Seleziona then moves it to the starting nation and
  // championship, and the window opens at least 760 by 560.
  RiempiNazioni();
  Seleziona(nazionePartita_, campionatoPartita_);
  resize(sizeHint().expandedTo(QSize(760, 560)));
}

TFormAnalisiCampionati::~TFormAnalisiCampionati() = default;

QWidget* TFormAnalisiCampionati::CreaPaginaClassifiche() {
  auto* pagina = new QWidget(this);
  pagina->setObjectName(QStringLiteral("PaginaClassifiche"));
  auto* l = new QVBoxLayout(pagina);
  l->addLayout(Scelte(QStringLiteral("BloccoClassifica"), kBlocchi, bloccoClassifica_, pagina));
  classifica_ = CreaGriglia(kColonneClassifica, 0, pagina);
  classifica_->setObjectName(QStringLiteral("GrigliaClassifica"));
  classifica_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
  l->addWidget(classifica_, 1);
  auto* riga = new QHBoxLayout;
  riga->addStretch();
  stampa_ = new QPushButton(QStringLiteral("&Stampa"), pagina);
  stampa_->setObjectName(QStringLiteral("Stampa"));
  excel_ = new QPushButton(QStringLiteral("&Excel"), pagina);
  excel_->setObjectName(QStringLiteral("Excel"));
  riga->addWidget(stampa_);
  riga->addWidget(excel_);
  l->addLayout(riga);
  // Checked before the handlers are connected, so nothing is drawn while the page is being built.
  bloccoClassifica_[kTotale]->setChecked(true);
  for (QRadioButton* b : bloccoClassifica_) {
    // toggled fires for the button turned off and for the one turned on; only the latter redraws.
    connect(b, &QRadioButton::toggled, this, [this](bool scelto) {
      if (scelto) MostraClassifica();
    });
  }
  connect(stampa_, &QPushButton::clicked, this, &TFormAnalisiCampionati::Stampa);
  connect(excel_, &QPushButton::clicked, this, &TFormAnalisiCampionati::Esporta);
  return pagina;
}

QWidget* TFormAnalisiCampionati::CreaPaginaGrafici() {
  auto* pagina = new QWidget(this);
  pagina->setObjectName(QStringLiteral("PaginaGrafici"));
  auto* l = new QHBoxLayout(pagina);
  auto* sinistra = new QVBoxLayout;
  auto* etichetta = new QLabel(QStringLiteral("S&quadre"), pagina);
  squadre_ = new QListWidget(pagina);
  squadre_->setObjectName(QStringLiteral("ListaSquadre"));
  squadre_->setMinimumWidth(150);
  etichetta->setBuddy(squadre_);
  sinistra->addWidget(etichetta);
  sinistra->addWidget(squadre_, 1);
  auto* etichettaDato = new QLabel(QStringLiteral("&Dato"), pagina);
  dato_ = new QComboBox(pagina);
  dato_->setObjectName(QStringLiteral("Dato"));
  dato_->addItems(kDati);
  etichettaDato->setBuddy(dato_);
  sinistra->addWidget(etichettaDato);
  sinistra->addWidget(dato_);
  auto* blocchi = new QVBoxLayout;
  auto* gruppo = new QButtonGroup(pagina);
  // The same three blocks as the standings, built inline and stacked vertically; button i goes
  // into slot i.
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(kBlocchi[i], pagina);
    b->setObjectName(QStringLiteral("BloccoGrafico") + QString::number(i));
    gruppo->addButton(b);
    blocchi->addWidget(b);
    bloccoGrafico_[static_cast<std::size_t>(i)] = b;
  }
  sinistra->addLayout(blocchi);
  l->addLayout(sinistra);

  auto* chart = new QChart();
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->legend()->setAlignment(Qt::AlignBottom);
  grafico_ = new QChartView(chart, pagina);  // the view owns the chart
  grafico_->setObjectName(QStringLiteral("Grafico"));
  grafico_->setRenderHint(QPainter::Antialiasing);
  grafico_->setMinimumSize(320, 240);
  // Shares the right side with the chart; MostraGrafico shows exactly one of the two.
  nessunGrafico_ = new QLabel(
      QStringLiteral("Scegliere una o più squadre di una stagione con giornate disputate."),
      pagina);
  nessunGrafico_->setObjectName(QStringLiteral("NessunGrafico"));
  nessunGrafico_->setAlignment(Qt::AlignCenter);
  nessunGrafico_->setWordWrap(true);
  auto* destra = new QVBoxLayout;
  destra->addWidget(grafico_, 1);
  destra->addWidget(nessunGrafico_, 1);
  l->addLayout(destra, 1);

  bloccoGrafico_[kTotale]->setChecked(true);
  for (QRadioButton* b : bloccoGrafico_) {
    connect(b, &QRadioButton::toggled, this, [this](bool scelto) {
      if (scelto) MostraGrafico();
    });
  }
  connect(dato_, &QComboBox::currentIndexChanged, this, [this] { MostraGrafico(); });
  // Ignored while riempimento_ is set, because RiempiSquadreGrafico sets a check state on every
  // item it adds; StagioneCambiata draws once after the refill.
  connect(squadre_, &QListWidget::itemChanged, this, [this] {
    if (!riempimento_) MostraGrafico();
  });
  return pagina;
}

QWidget* TFormAnalisiCampionati::CreaPaginaScontri() {
  paginaScontri_ = new QWidget(this);
  paginaScontri_->setObjectName(QStringLiteral("PaginaScontri"));
  auto* l = new QVBoxLayout(paginaScontri_);
  scontri_ = CreaGriglia({QStringLiteral("Incontro"), QStringLiteral("Risultato"),
                          QStringLiteral("Campionato"), QStringLiteral("Serie")},
                         0, paginaScontri_);
  scontri_->setObjectName(QStringLiteral("GrigliaScontri"));
  scontri_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
  l->addWidget(scontri_, 1);
  auto* gruppo = new QGroupBox(QStringLiteral("Riepilogo"), paginaScontri_);
  auto* lg = new QVBoxLayout(gruppo);
  // Three fixed rows that MostraIncontro fills from the three entries of the head-to-head summary.
  riepilogo_ = CreaGriglia({QStringLiteral("Incontro"), QStringLiteral("Segno1"),
                            QStringLiteral("SegnoX"), QStringLiteral("Segno2")},
                           3, gruppo);
  riepilogo_->setObjectName(QStringLiteral("GrigliaRiepilogo"));
  AltezzaFissa(riepilogo_);
  lg->addWidget(riepilogo_);
  l->addWidget(gruppo);
  return paginaScontri_;
}

QWidget* TFormAnalisiCampionati::CreaPaginaRisultati() {
  paginaRisultati_ = new QWidget(this);
  paginaRisultati_->setObjectName(QStringLiteral("PaginaRisultati"));
  auto* l = new QHBoxLayout(paginaRisultati_);
  // Group 0 is the first team of the checked match (controllo_.Squadra1), and group 1 is the
  // second.
  for (int k = 0; k < 2; ++k) {
    TControlliSquadra& s = squadra_[static_cast<std::size_t>(k)];
    s.Gruppo = new QGroupBox(paginaRisultati_);
    s.Gruppo->setObjectName(QStringLiteral("Squadra") + QString::number(k + 1));
    auto* lg = new QVBoxLayout(s.Gruppo);
    // The venue buttons are stored by sede value, so the index of a checked button is the sede
    // passed to RisultatiSquadra.
    lg->addLayout(Scelte(QStringLiteral("Sede") + QString::number(k + 1) + QStringLiteral("_"),
                         {QString::fromUtf8(kTestoInCasa), QString::fromUtf8(kTestoFuoriCasa),
                          QStringLiteral("Tutte")},
                         s.Sede, s.Gruppo, {kSedeInCasa, kSedeFuoriCasa, kSedeTutte}));
    s.Risultati = CreaGriglia(
        {QStringLiteral("Giornata"), QStringLiteral("Incontro"), QStringLiteral("Risultato")}, 0,
        s.Gruppo);
    s.Risultati->setObjectName(QStringLiteral("Risultati") + QString::number(k + 1));
    s.Risultati->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    // The match takes the room left, so that the result always shows.
    s.Risultati->horizontalHeader()->setStretchLastSection(false);
    s.Risultati->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    lg->addWidget(s.Risultati, 1);
    s.Positiva = new QLabel(s.Gruppo);
    s.Negativa = new QLabel(s.Gruppo);
    s.Prossimo = new QLabel(s.Gruppo);
    s.Positiva->setObjectName(QStringLiteral("SeriePositiva") + QString::number(k + 1));
    s.Negativa->setObjectName(QStringLiteral("SerieNegativa") + QString::number(k + 1));
    s.Prossimo->setObjectName(QStringLiteral("Prossimo") + QString::number(k + 1));
    // Long team names wrap instead of widening the page.
    for (QLabel* etichetta : {s.Positiva, s.Negativa, s.Prossimo}) etichetta->setWordWrap(true);
    lg->addWidget(s.Positiva);
    lg->addWidget(s.Negativa);
    lg->addWidget(s.Prossimo);
    l->addWidget(s.Gruppo, 1);
    // The home team's home matches and the away team's away matches first.
    s.Sede[k == 0 ? kSedeInCasa : kSedeFuoriCasa]->setChecked(true);
    for (QRadioButton* b : s.Sede) {
      connect(b, &QRadioButton::toggled, this, [this, k](bool scelto) {
        // Redraws only in match mode, since the team codes in controllo_ are set only by
        // ControllaIncontro.
        if (scelto && modoPartita_) MostraRisultati(k);
      });
    }
  }
  return paginaRisultati_;
}

QWidget* TFormAnalisiCampionati::CreaPaginaAnalisi() {
  paginaAnalisi_ = new QWidget(this);
  paginaAnalisi_->setObjectName(QStringLiteral("PaginaAnalisi"));
  auto* l = new QVBoxLayout(paginaAnalisi_);
  gruppoCasella_ = new QGroupBox(QString::fromUtf8(kTitoloAnalisiCasella), paginaAnalisi_);
  auto* lc = new QVBoxLayout(gruppoCasella_);
  // One row per sign and eight columns; AltezzaFissa needs the three rows created here.
  casella_ = CreaGriglia(
      {QStringLiteral("Segno"), QStringLiteral("Freq. Stagione"), QStringLiteral("Freq. Attuale"),
       QStringLiteral("Rit. Att."), QStringLiteral("Rit. Max"), QStringLiteral("Cs. Att."),
       QStringLiteral("Cs. Max"), QStringLiteral("IC")},
      3, gruppoCasella_);
  casella_->setObjectName(QStringLiteral("GrigliaCasella"));
  AltezzaFissa(casella_);
  lc->addWidget(casella_);
  l->addWidget(gruppoCasella_);

  // Builds a group of three labels and a pie. The group has no parent until it is placed in the
  // stacked widget or in the layout.
  const auto percentuali = [this](const QString& titolo, const QString& nome,
                                  std::array<QLabel*, 3>& etichette, QPieSeries*& torta) {
    auto* gruppo = new QGroupBox(titolo);
    auto* lg = new QHBoxLayout(gruppo);
    auto* testi = new QVBoxLayout;
    for (std::size_t i = 0; i < 3; ++i) {
      etichette[i] = new QLabel(gruppo);
      etichette[i]->setObjectName(nome + QString::number(i + 1));
      // As wide as the widest figure from the start: the page keeps its size
      // when the figures come.
      etichette[i]->setMinimumWidth(
          etichette[i]->fontMetrics().horizontalAdvance(QStringLiteral(" X : 100%")) + 4);
      testi->addWidget(etichette[i]);
    }
    testi->addStretch();
    lg->addLayout(testi);
    lg->addWidget(CreaTorta(QStringLiteral("Torta") + nome, torta, gruppo), 1);
    return gruppo;
  };
  auto* riga = new QHBoxLayout;
  // Page 0 holds the technical percentages and page 1 the warning that they are not available;
  // MostraIncontro chooses between them.
  pannelloTecnico_ = new QStackedWidget(paginaAnalisi_);
  pannelloTecnico_->setObjectName(QStringLiteral("PannelloTecnico"));
  pannelloTecnico_->addWidget(percentuali(QStringLiteral("Percentuali tecniche"),
                                          QStringLiteral("Tecnica"), tecniche_, tortaTecnica_));
  auto* avviso = new QGroupBox(QStringLiteral("Percentuali tecniche"));
  auto* la = new QVBoxLayout(avviso);
  avvisoTecnico_ = new QLabel(kAvvisoPercentualiTecniche, avviso);
  avvisoTecnico_->setObjectName(QStringLiteral("AvvisoTecnico"));
  avvisoTecnico_->setWordWrap(true);
  avvisoTecnico_->setAlignment(Qt::AlignCenter);
  la->addWidget(avvisoTecnico_);
  pannelloTecnico_->addWidget(avviso);
  riga->addWidget(pannelloTecnico_, 1);
  riga->addWidget(percentuali(QStringLiteral("Percentuali statistiche"),
                              QStringLiteral("Statistica"), statistiche_, tortaStatistica_),
                  1);
  l->addLayout(riga, 1);
  return paginaAnalisi_;
}

// ---------------------------------------------------------------------------
// The choosers

int TFormAnalisiCampionati::NazioneScelta() const {
  // 0 when nothing is selected; otherwise the nation number stored with the item, which can differ
  // from the combo index.
  return nazione_->currentIndex() < 0 ? 0 : nazione_->currentData().toInt();
}

int TFormAnalisiCampionati::CampionatoScelto() const {
  return campionato_->currentIndex() < 0 ? 0 : campionato_->currentData().toInt();
}

int TFormAnalisiCampionati::StagioneScelta() const {
  // -1 when no season is selected, because season indexes start at 0.
  return stagione_->currentIndex() < 0 ? -1 : stagione_->currentData().toInt();
}

// Null when the chosen nation has no manager or no season is selected, so every caller must check
// before using it.
TCampionato* TFormAnalisiCampionati::Stagione() {
  TGestoreCampionati* g = database_->Nazione(NazioneScelta());
  if (g == nullptr || StagioneScelta() < 0) return nullptr;
  return g->Stagione(CampionatoScelto(), StagioneScelta());
}

// The blocker silences the combo's signals while it is filled; RiempiCampionati is then called
// explicitly.
void TFormAnalisiCampionati::RiempiNazioni() {
  {
    const QSignalBlocker blocco(nazione_);
    nazione_->clear();
    // Nations are numbered from 1 to NumeroNazioni. Skipped entries leave gaps, so the number is
    // stored as item data and the position is never used.
    for (int n = 1; n <= database_->NumeroNazioni(); ++n) {
      const TNazione& dati = database_->Nazione(n)->DatiNazione();
      // Entries made by events only have no nation of their own.
      if (dati.Nome.empty()) continue;
      nazione_->addItem(Testo(dati.NomeVisualizzato.empty() ? dati.Nome : dati.NomeVisualizzato),
                        n);
    }
  }
  RiempiCampionati();
}

// Championships are listed in OrdineCampionati's order, each with its number as item data.
void TFormAnalisiCampionati::RiempiCampionati() {
  {
    const QSignalBlocker blocco(campionato_);
    campionato_->clear();
    if (const TGestoreCampionati* g = database_->Nazione(NazioneScelta())) {
      for (int c : OrdineCampionati(g->Nazione(), g->NumeroCampionati()))
        campionato_->addItem(Testo(NomeCampionato(g->DatiNazione(), c)), c);
    }
  }
  RiempiStagioni();
}

// Season indexes run from 0 to NumeroStagioni(c) - 1; c > 0 skips the loop when no championship is
// chosen.
void TFormAnalisiCampionati::RiempiStagioni() {
  {
    const QSignalBlocker blocco(stagione_);
    stagione_->clear();
    if (const TGestoreCampionati* g = database_->Nazione(NazioneScelta())) {
      const int c = CampionatoScelto();
      for (int i = 0; c > 0 && i < g->NumeroStagioni(c); ++i)
        stagione_->addItem(Testo(TestoStagione(g->DatiNazione(), g->Stagione(c, i)->Stagione)), i);
      // The latest season first.
      stagione_->setCurrentIndex(stagione_->count() - 1);
    }
  }
  StagioneCambiata();
}

// With riempimento_ set, the StagioneCambiata calls made by the refills return at once, and the
// nation handler fired by setCurrentIndex does nothing, so the page is drawn once at the end. A
// number that is not found leaves the combo on the first entry of the refill.
void TFormAnalisiCampionati::Seleziona(int nazione, int campionato) {
  riempimento_ = true;
  const int n = nazione_->findData(nazione);
  if (n >= 0) nazione_->setCurrentIndex(n);
  RiempiCampionati();
  const int c = campionato_->findData(campionato);
  if (c >= 0) campionato_->setCurrentIndex(c);
  RiempiStagioni();
  riempimento_ = false;
  StagioneCambiata();
}

// The order matters: the chart reads which teams are ticked in the list that RiempiSquadreGrafico
// has just rebuilt.
void TFormAnalisiCampionati::StagioneCambiata() {
  if (riempimento_) return;
  MostraClassifica();
  RiempiSquadreGrafico();
  MostraGrafico();
}

// ---------------------------------------------------------------------------
// Standings and chart

int TFormAnalisiCampionati::BloccoScelto(const std::array<QRadioButton*, 3>& pulsanti) const {
  // The index of the first checked button, or kTotale when none is checked.
  for (int i = 0; i < 3; ++i) {
    if (pulsanti[static_cast<std::size_t>(i)]->isChecked()) return i;
  }
  return kTotale;
}

// With no season the grid is emptied, and Stampa and Excel are disabled because there is nothing
// to print.
void TFormAnalisiCampionati::MostraClassifica() {
  TCampionato* s = Stagione();
  const std::vector<TRigaClassifica> righe =
      s != nullptr ? RigheClassifica(*s, BloccoScelto(bloccoClassifica_))
                   : std::vector<TRigaClassifica>{};
  classifica_->setRowCount(static_cast<int>(righe.size()));
  for (int r = 0; r < static_cast<int>(righe.size()); ++r) {
    const TRigaClassifica& riga = righe[static_cast<std::size_t>(r)];
    CellaTesto(classifica_, r, 0, Testo(riga.Squadra));
    const int valori[7] = {riga.Giocate,   riga.Vinte,      riga.Nulle, riga.Perse,
                           riga.RetiFatte, riga.RetiSubite, riga.Punti};
    for (int c = 0; c < 7; ++c) ImpostaCella(classifica_, r, c + 1, QString::number(valori[c]));
  }
  stampa_->setEnabled(!righe.empty());
  excel_->setEnabled(!righe.empty());
}

void TFormAnalisiCampionati::RiempiSquadreGrafico() {
  riempimento_ = true;
  squadre_->clear();
  if (TCampionato* s = Stagione()) {
    // Fills s->Classifica, which the loop below reads.
    s->CreaClassifica();
    // The match's teams are ticked when their season is shown.
    const bool partita =
        modoPartita_ &&
        s == database_->Nazione(nazionePartita_)->Stagione(campionatoPartita_, kUltimaStagione);
    for (const TSquadrainClassifica& riga : s->Classifica) {
      auto* voce = new QListWidgetItem(
          Testo(s->GestoreCampionati != nullptr ? s->GestoreCampionati->NomeSquadra(riga.Codice)
                                                : std::string(kNomeSquadraNonValida)),
          squadre_);
      voce->setData(Qt::UserRole, riga.Codice);
      voce->setFlags(voce->flags() | Qt::ItemIsUserCheckable);
      const bool spunta =
          partita && (riga.Codice == controllo_.Codice1 || riga.Codice == controllo_.Codice2);
      voce->setCheckState(spunta ? Qt::Checked : Qt::Unchecked);
    }
  }
  riempimento_ = false;
}

void TFormAnalisiCampionati::MostraGrafico() {
  QChart* chart = grafico_->chart();
  // The old series and axes are removed, and the axes are deleted, before the chart is rebuilt.
  chart->removeAllSeries();
  for (QAbstractAxis* a : chart->axes()) {
    chart->removeAxis(a);
    delete a;
  }
  std::vector<int> scelte;
  for (int i = 0; i < squadre_->count(); ++i) {
    if (squadre_->item(i)->checkState() == Qt::Checked)
      scelte.push_back(squadre_->item(i)->data(Qt::UserRole).toInt());
  }
  const TCampionato* s = Stagione();
  // The index of dato_ plus 1 gives the data number 1..6 in kDati's order. A result that is not
  // Visibile (no season, no team ticked, or whatever the season decides) shows the label instead.
  const TAndamento a = s != nullptr ? s->ImpostaSeriesPunti_Gol(scelte, dato_->currentIndex() + 1,
                                                                BloccoScelto(bloccoGrafico_))
                                    : TAndamento{};
  grafico_->setVisible(a.Visibile);
  nessunGrafico_->setVisible(!a.Visibile);
  if (!a.Visibile) return;

  auto* x = new QValueAxis(chart);
  auto* y = new QValueAxis(chart);
  x->setTitleText(Testo(a.TitoloAsseX));
  y->setTitleText(Testo(a.TitoloAsseY));
  x->setLabelFormat(QStringLiteral("%d"));
  y->setLabelFormat(QStringLiteral("%d"));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  // Both start at 1, so the axes never collapse to a single point.
  std::size_t giornate = 1;
  int massimo = 1;
  for (const TSerieAndamento& serie : a.Serie) {
    auto* linea = new QLineSeries();
    linea->setName(Testo(serie.Nome));
    for (std::size_t i = 0; i < serie.Valori.size(); ++i) {
      linea->append(static_cast<double>(i + 1), serie.Valori[i]);
      massimo = std::max(massimo, serie.Valori[i]);
    }
    giornate = std::max(giornate, serie.Valori.size());
    QPen penna = linea->pen();
    penna.setWidth(3);
    linea->setPen(penna);
    chart->addSeries(linea);
    linea->attachAxis(x);
    linea->attachAxis(y);
  }
  // Example: 38 rounds give an x range of 1..38 with 10 ticks, while a single round gives 1..2
  // with 2 ticks.
  x->setRange(1, static_cast<double>(std::max<std::size_t>(giornate, 2)));
  x->setTickCount(static_cast<int>(std::min<std::size_t>(std::max<std::size_t>(giornate, 2), 10)));
  y->setRange(0, massimo);
  y->applyNiceNumbers();
  chart->setTitle(Testo(a.Titolo));
  chart->legend()->setVisible(a.Legenda);
}

// Example: "Classifica <championship> <season>", with " - In Casa" added when the home block is
// chosen; nothing is added for the totals.
QString TFormAnalisiCampionati::TitoloClassifica() const {
  QString titolo = QStringLiteral("Classifica ") + campionato_->currentText() +
                   QStringLiteral(" ") + stagione_->currentText();
  const int blocco = BloccoScelto(bloccoClassifica_);
  if (blocco != kTotale) titolo += QStringLiteral(" - ") + kBlocchi[blocco];
  return titolo;
}

void TFormAnalisiCampionati::Stampa() {
  StampaGriglia(classifica_, TitoloClassifica(), this);
}

void TFormAnalisiCampionati::Esporta() {
  EsportaGriglia(classifica_, QString(), this);
}

// ---------------------------------------------------------------------------
// The match

bool TFormAnalisiCampionati::ControllaIncontro() {
  // With no match it returns false at once; in match mode it returns true at once, so a second
  // call repeats nothing.
  if (posizione_ == 0 || modoPartita_) return modoPartita_;
  TGestoreCampionati* g = database_->Nazione(nazionePartita_);
  if (g == nullptr) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione, kNessunDato);
    return false;
  }
  // Each pass checks the teams again. The loop ends when they are found, on a result that allows
  // no alias, when the user refuses, or when the names cannot be reloaded after the alias window.
  for (;;) {
    controllo_ = ControllaSquadre(*g, casa_, fuori_);
    if (controllo_.Esito == EsitoSquadre::Trovate) break;
    const QString messaggio = Testo(controllo_.Messaggio());
    if (!controllo_.ChiedeAlias()) {
      MessaggioProgramma(this, TipoMessaggio::Attenzione, messaggio);
      return false;
    }
    if (MessaggioProgramma(this, TipoMessaggio::Conferma, messaggio,
                           QMessageBox::Yes | QMessageBox::No,
                           QMessageBox::Yes) != QMessageBox::Yes) {
      MessaggioProgramma(this, TipoMessaggio::Informazione,
                         QString::fromUtf8(kAnalisiDisabilitata));
      return false;
    }
    // After the alias window, the names are read again from the manager so that the next check
    // sees the new aliases.
    AperturaAlias(*g, this);
    TAvvisiFinestra avvisi(this);
    std::string errore;
    if (!g->CaricaNomiSquadre(&errore, &avvisi)) {
      MessaggioProgramma(this, TipoMessaggio::Errore, Testo(errore));
      return false;
    }
  }

  modoPartita_ = true;
  campionatoPartita_ = controllo_.Campionato();
  TGestoreCampionati::TIncontroTrovato trovato;
  // The round of the pair's match when it is found in the same championship, otherwise -1;
  // ProssimoIncontro uses it for the results page.
  giornataPartita_ = g->CercaIncontro(controllo_.Squadra1, controllo_.Squadra2, trovato) &&
                             trovato.Campionato == campionatoPartita_
                         ? trovato.Giornata
                         : -1;
  setWindowTitle(QStringLiteral("Analisi dell'incontro ") + Testo(controllo_.Squadra1) +
                 QStringLiteral("-") + Testo(controllo_.Squadra2));
  // modoPartita_ is already true here, so RiempiSquadreGrafico ticks the two teams when the
  // match's latest season is shown.
  Seleziona(nazionePartita_, campionatoPartita_);
  MostraIncontro();
  pagine_->setTabVisible(pagine_->indexOf(paginaScontri_), true);
  pagine_->setTabVisible(pagine_->indexOf(paginaRisultati_), true);
  // The box statistics and the percentages are those of the sign matches.
  pagine_->setTabVisible(pagine_->indexOf(paginaAnalisi_), partita_ >= 1 && partita_ <= 12);
  return true;
}

void TFormAnalisiCampionati::MostraIncontro() {
  // The manager exists, because ControllaIncontro found it before entering match mode.
  TGestoreCampionati& g = *database_->Nazione(nazionePartita_);
  const TScontriDiretti scontri = ScontriDiretti(g, controllo_.Squadra1, controllo_.Squadra2);
  scontri_->setRowCount(static_cast<int>(scontri.Righe.size()));
  for (int r = 0; r < static_cast<int>(scontri.Righe.size()); ++r) {
    const TRigaScontro& riga = scontri.Righe[static_cast<std::size_t>(r)];
    CellaTesto(scontri_, r, 0, Testo(riga.Incontro));
    ImpostaCella(scontri_, r, 1, Testo(riga.Risultato));
    ImpostaCella(scontri_, r, 2, Testo(riga.Campionato));
    ImpostaCella(scontri_, r, 3, Testo(riga.Serie));
  }
  for (int r = 0; r < 3; ++r) {
    const TRiepilogoSegni& riga = scontri.Riepilogo[static_cast<std::size_t>(r)];
    CellaTesto(riepilogo_, r, 0, Testo(riga.Incontro));
    ImpostaCella(riepilogo_, r, 1, QString::number(riga.Segno1));
    ImpostaCella(riepilogo_, r, 2, QString::number(riga.SegnoX));
    ImpostaCella(riepilogo_, r, 3, QString::number(riga.Segno2));
  }

  squadra_[0].Gruppo->setTitle(Testo(controllo_.Squadra1));
  squadra_[1].Gruppo->setTitle(Testo(controllo_.Squadra2));
  MostraRisultati(0);
  MostraRisultati(1);

  // Only sign matches 1..12 have the box analysis and the percentages, the same range that decides
  // whether the Analisi tab is shown.
  if (partita_ < 1 || partita_ > 12) return;
  const auto segni = AnalisiSegniCasella(toto_, partita_, concorsiUtili_);
  gruppoCasella_->setTitle(QString::fromUtf8(kTitoloAnalisiCasella) + QStringLiteral(" ") +
                           QString::number(partita_));
  for (int r = 0; r < 3; ++r) {
    const TAnalisiSegno& s = segni[static_cast<std::size_t>(r)];
    ImpostaCella(casella_, r, 0, Testo(s.Segno));
    const int valori[6] = {s.FrequenzaStagione, s.FrequenzaAttuale, s.RitardoAttuale,
                           s.RitardoMassimo,    s.ConsAttuale,      s.ConsMassima};
    for (int c = 0; c < 6; ++c) ImpostaCella(casella_, r, c + 1, QString::number(valori[c]));
    ImpostaCella(casella_, r, 7, Numero(s.IC, 2));
  }

  TCampionato& stagione = *g.Stagione(campionatoPartita_, kUltimaStagione);
  TPercentualiSegni tecniche{};
  // When PercentualiTecniche fails, the warning page is shown, and the labels and pie keep
  // whatever they held before.
  if (PercentualiTecniche(stagione, controllo_.Codice1, controllo_.Codice2, contesto_.PesiPicchetto,
                          tecniche)) {
    MostraPercentuali(tecniche, tecniche_, tortaTecnica_);
    pannelloTecnico_->setCurrentIndex(0);
  } else {
    pannelloTecnico_->setCurrentIndex(1);
  }
  MostraPercentuali(
      PercentualiStatistiche(stagione, toto_, concorsiUtili_, partita_, contesto_.PesiPicchetto),
      statistiche_, tortaStatistica_);
}

void TFormAnalisiCampionati::MostraRisultati(int k) {
  TControlliSquadra& s = squadra_[static_cast<std::size_t>(k)];
  // Results always come from the latest season of the match's championship, whatever season the
  // combos show; with no such season nothing changes.
  const TCampionato* stagione =
      database_->Nazione(nazionePartita_)->Stagione(campionatoPartita_, kUltimaStagione);
  if (stagione == nullptr) return;
  const int codice = k == 0 ? controllo_.Codice1 : controllo_.Codice2;
  // The index of the checked button is the sede itself, because Scelte stored the buttons by sede
  // value.
  int sede = kSedeTutte;
  for (int i = 0; i < 3; ++i) {
    if (s.Sede[static_cast<std::size_t>(i)]->isChecked()) sede = i;
  }
  const TRisultatiSquadra r = RisultatiSquadra(*stagione, codice, sede);
  s.Risultati->setRowCount(static_cast<int>(r.Righe.size()));
  for (int i = 0; i < static_cast<int>(r.Righe.size()); ++i) {
    const TRigaRisultato& riga = r.Righe[static_cast<std::size_t>(i)];
    ImpostaCella(s.Risultati, i, 0, QString::number(riga.Giornata));
    CellaTesto(s.Risultati, i, 1, Testo(riga.Incontro));
    ImpostaCella(s.Risultati, i, 2, Testo(riga.Risultato));
  }
  s.Positiva->setText(Testo(TestoSeriePositiva(r.SeriePositiva)));
  s.Negativa->setText(Testo(TestoSerieNegativa(r.SerieNegativa)));
  s.Prossimo->setText(Testo(ProssimoIncontro(*stagione, codice, giornataPartita_)));
}

// ---------------------------------------------------------------------------

void ApriAnalisiCampionati(TContestoProgramma& contesto, QWidget* parent, int posizione) {
  // The wait cursor covers the construction, which loads the championship data, and is restored
  // before the dialog takes input.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TFormAnalisiCampionati finestra(contesto, posizione, parent);
  QApplication::restoreOverrideCursor();
  // The team check speaks once the window is on the screen.
  if (posizione != 0)
    QTimer::singleShot(0, &finestra, [&finestra] { finestra.ControllaIncontro(); });
  finestra.exec();
}

}  // namespace calvendo::ui
