/*
 * Builds the "Analisi storica dei Segni" dialog and the shared print/export button row. The
 * constructor computes the frequency and delay table once from the archive and the contest class.
 * It then lays out two tab pages, each with a row of exclusive toggle buttons above an
 * eight-column grid. Turning on a sign button refills the 12-row signs grid for that sign. Turning
 * on a match button refills the exact-score grid for match 13, 14 or 15. Both fill paths write
 * columns 1-7 through RigaValori, which uses the count of contests examined for the IC column.
 */
#include "ui/FormAnalisiStorica.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/EsportaGriglia.h"
#include "ui/FormStampaTabella.h"
#include "ui/Griglia.h"

namespace calvendo::ui {

// Both lambdas use riga as their connection context, so the connections end when the row widget is
// destroyed. The window title is read at click time, so the print uses whatever title the window
// has then.
QWidget* PulsantiStampaEsporta(QTableWidget* griglia, QWidget* parent, const QString& titolo) {
  auto* riga = new QWidget(parent);
  auto* l = new QHBoxLayout(riga);
  l->setContentsMargins(0, 0, 0, 0);
  // The stretch comes before the buttons so they sit at the right edge.
  l->addStretch();
  auto* stampa = new QPushButton(QStringLiteral("Stampa tabella"), riga);
  stampa->setObjectName(QStringLiteral("StampaTabella"));
  // Without a title of its own the table is printed under its window's title.
  QObject::connect(stampa, &QPushButton::clicked, riga, [griglia, riga, titolo] {
    StampaGriglia(griglia, titolo.isEmpty() ? riga->window()->windowTitle() : titolo,
                  riga->window());
  });
  l->addWidget(stampa);
  auto* esporta = new QPushButton(QStringLiteral("Esporta in excel"), riga);
  esporta->setObjectName(QStringLiteral("EsportaExcel"));
  QObject::connect(esporta, &QPushButton::clicked, riga,
                   [griglia, riga] { EsportaGriglia(griglia, QString(), riga->window()); });
  l->addWidget(esporta);
  return riga;
}

namespace {

// Column 0 holds the box label, which is the match number or the score name. Columns 1-7 are
// written by RigaValori in exactly this order.
const QStringList kColonne = {QStringLiteral("Cas."),      QStringLiteral("Freq."),
                              QStringLiteral("Rit. Att."), QStringLiteral("Rit. Max"),
                              QStringLiteral("IC"),        QStringLiteral("Freq. A."),
                              QStringLiteral("Cs. Att."),  QStringLiteral("Cs. Max")};

// A row of exclusive speed buttons, named prefisso + their text.
QHBoxLayout* Selettori(const QString& prefisso, const QStringList& testi, QToolButton** pulsanti,
                       QWidget* parent) {
  // A QButtonGroup is exclusive by default, so checking one button unchecks the others. pulsanti
  // must have room for testi.size() entries; both callers pass three texts into arrays of three.
  auto* l = new QHBoxLayout;
  auto* gruppo = new QButtonGroup(parent);
  for (int i = 0; i < testi.size(); ++i) {
    pulsanti[i] = new QToolButton(parent);
    pulsanti[i]->setObjectName(prefisso + testi[i]);
    pulsanti[i]->setText(testi[i]);
    pulsanti[i]->setCheckable(true);
    pulsanti[i]->setMinimumWidth(36);
    gruppo->addButton(pulsanti[i]);
    l->addWidget(pulsanti[i]);
  }
  l->addStretch();
  return l;
}

}  // namespace

TFormAnalisiStorica::TFormAnalisiStorica(const T_ArchivioColonne& archivio,
                                         const T_RicercaConcorso& classe, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Analisi storica dei Segni"));
  setMinimumSize(560, 420);
  // concorsiUtili_ must be set before any grid is filled, because RigaValori divides the IC by it
  // and the setChecked calls below already trigger the fills.
  concorsiUtili_ = CalcolaFreqRitSegni(archivio, classe, tabella_);

  // The page and the sign or match shown are the user's choice, which the
  // window keeps between openings; the figures are always the archive's.
  pagine_ = new QTabWidget(this);
  pagine_->setObjectName(QStringLiteral("Pagine"));

  auto* paginaSegni = new QWidget(pagine_);
  paginaSegni->setObjectName(QStringLiteral("PaginaSegni"));
  auto* ls = new QVBoxLayout(paginaSegni);
  ls->addLayout(Selettori(QStringLiteral("Segno"),
                          {QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("2")}, segni_,
                          paginaSegni));
  // 12 rows, one per match 1-12, in the order MostraSegno writes them.
  grigliaSegni_ = CreaGriglia(kColonne, 12, paginaSegni);
  ls->addWidget(grigliaSegni_);
  ls->addWidget(PulsantiStampaEsporta(grigliaSegni_, paginaSegni,
                                      QStringLiteral("Analisi storica dei Segni - Segni 1X2")));
  pagine_->addTab(paginaSegni, QStringLiteral("Segni 1X2"));

  auto* paginaRisultati = new QWidget(pagine_);
  paginaRisultati->setObjectName(QStringLiteral("PaginaRisultati"));
  auto* lr = new QVBoxLayout(paginaRisultati);
  lr->addLayout(Selettori(QStringLiteral("Partita"),
                          {QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("15")},
                          partite_, paginaRisultati));
  // 16 rows, filled by MostraPartita for result codes 1 to kNumeroRisultati.
  grigliaRisultati_ = CreaGriglia(kColonne, 16, paginaRisultati);
  lr->addWidget(grigliaRisultati_);
  lr->addWidget(
      PulsantiStampaEsporta(grigliaRisultati_, paginaRisultati,
                            QStringLiteral("Analisi storica dei Segni - Risultati Esatti")));
  pagine_->addTab(paginaRisultati, QStringLiteral("Risultati Esatti"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Concorsi esaminati: %1").arg(concorsiUtili_), this));
  layout->addWidget(pagine_);

  // Maps button index to sign constant, so segni_[i] shows Valori[valori[i]] of each box.
  const unsigned valori[3] = {kSegno1, kSegnoX, kSegno2};
  for (int i = 0; i < 3; ++i) {
    // The button being unchecked by the group also emits toggled(false), which is ignored. Each
    // click therefore refills the grid once.
    connect(segni_[i], &QToolButton::toggled, this, [this, v = valori[i]](bool scelto) {
      if (scelto) MostraSegno(v);
    });
    connect(partite_[i], &QToolButton::toggled, this, [this, i](bool scelto) {
      // Button index i shows match 13 + i; for example, the "14" button is index 1, giving 13 + 1
      // = 14.
      if (scelto) MostraPartita(13 + i);
    });
  }
  // The connections are made first, so checking the first buttons fills both grids before the
  // dialog is shown.
  segni_[0]->setChecked(true);
  partite_[0]->setChecked(true);
}

// Column 0 is left to the caller. The IC comes from ICCasella over concorsiUtili_ and is shown
// with 2 decimals.
void TFormAnalisiStorica::RigaValori(QTableWidget* g, int riga, const TBloccoValore& v) {
  ImpostaCella(g, riga, 1, QString::number(v.Frequenza));
  ImpostaCella(g, riga, 2, QString::number(v.RitardoAttuale));
  ImpostaCella(g, riga, 3, QString::number(v.RitardoMassimo));
  ImpostaCella(g, riga, 4, Numero(ICCasella(v, concorsiUtili_), 2));
  ImpostaCella(g, riga, 5, QString::number(v.FrequenzaAnnuale));
  ImpostaCella(g, riga, 6, QString::number(v.ConsAttuale));
  ImpostaCella(g, riga, 7, QString::number(v.ConsMassima));
}

void TFormAnalisiStorica::MostraSegno(unsigned segno) {
  // Match p goes in row p - 1. PosizioneDiPartita turns the match number into the table index; for
  // example, match 1 is written to row 0.
  for (int partita = 1; partita <= 12; ++partita) {
    ImpostaCella(grigliaSegni_, partita - 1, 0, QString::number(partita));
    RigaValori(grigliaSegni_, partita - 1, tabella_[PosizioneDiPartita(partita)].Valori[segno]);
  }
}

void TFormAnalisiStorica::MostraPartita(int partita) {
  const T_FreqRitCasella& casella = tabella_[PosizioneDiPartita(partita)];
  // Result code c goes in row c - 1. NomiRisultati uses the same code and is read with its
  // explicit size, so no terminator is needed.
  for (int codice = 1; codice <= kNumeroRisultati; ++codice) {
    ImpostaCella(grigliaRisultati_, codice - 1, 0,
                 QString::fromLatin1(NomiRisultati[codice].data(),
                                     static_cast<qsizetype>(NomiRisultati[codice].size())));
    RigaValori(grigliaRisultati_, codice - 1, casella.Valori[codice]);
  }
}

}  // namespace calvendo::ui
