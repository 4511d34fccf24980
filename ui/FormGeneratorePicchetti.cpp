/*
 * Computes a proposed row of sign percentages for each sign match of the ticket, from the
 * championship database and the sign statistics, under four weights the user sets with sliders.
 * Every slider move recomputes all rows through Calcola and, once per window, may show a notice
 * about rows with too few match days. Picchetto or Valori records where the rows go and accepts.
 * ApriGeneratorePicchetti then writes the rows into that part of the system and marks it modified
 * only when the stored bytes changed.
 */
#include "ui/FormGeneratorePicchetti.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cstring>

#include "championships/GestoreCampionati.h"
#include "document/Contesto.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

// Grid column indices; the three sign columns are kColonnaSegno1 plus 0, 1 and 2.
constexpr int kColonnaNumero = 0;
constexpr int kColonnaCasa = 1;
constexpr int kColonnaFuori = 2;
constexpr int kColonnaSegno1 = 3;  // then "X" and "2"

struct TCursore {
  const char* Nome;   // object name
  const char* Testo;  // caption, with its mnemonic
};
// Order matters: index i matches the starting values in the constructor and cursori_[i] in Pesi,
// so entry 0 is FattoreCampo and entry 3 is PesoStatistico.
constexpr std::array<TCursore, 4> kCursori = {{{"FattoreCampo", "&Fattore Campo"},
                                               {"StatoDiForma", "&Stato di Forma"},
                                               {"PesoTecnico", "Peso &Tecnico"},
                                               {"PesoStatistico", "Peso St&atistico"}}};

// Enabled and selectable but not editable, because Qt::ItemIsEditable is left out of the flags.
QTableWidgetItem* Cella(const QString& testo, Qt::Alignment allineamento) {
  auto* c = new QTableWidgetItem(testo);
  c->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  c->setTextAlignment(allineamento);
  return c;
}

}  // namespace

TFormGeneratorePicchetti::TFormGeneratorePicchetti(TGestoreNazioni& database,
                                                   const T_Schedina& schedina,
                                                   const T_FreqRitSegniToto& statistiche,
                                                   int concorsiUtili, const TPesiPicchetto& pesi,
                                                   QWidget* parent)
    : QDialog(parent),
      database_(database),
      schedina_(schedina),
      statistiche_(statistiche),
      concorsiUtili_(concorsiUtili) {
  setObjectName(QStringLiteral("FormGeneratorePicchetti"));
  setWindowTitle(QStringLiteral("Generazione automatica del picchetto"));

  auto* incontri = new QGroupBox(QStringLiteral("Incontri"), this);
  // One row per sign match, and six columns: number, home, away and the three signs.
  griglia_ = new QTableWidget(kPartiteSegniPicchetto, 6, incontri);
  griglia_->setObjectName(QStringLiteral("Incontri"));
  griglia_->setHorizontalHeaderLabels({QStringLiteral("N."), QStringLiteral("Casa"),
                                       QStringLiteral("Fuori Casa"), QStringLiteral("1"),
                                       QStringLiteral("X"), QStringLiteral("2")});
  griglia_->verticalHeader()->hide();
  griglia_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  griglia_->setSelectionMode(QAbstractItemView::NoSelection);
  griglia_->setTabKeyNavigation(false);
  QHeaderView* intestazione = griglia_->horizontalHeader();
  // Every column fits its content except the two team columns, which share the spare width.
  intestazione->setSectionResizeMode(QHeaderView::ResizeToContents);
  intestazione->setSectionResizeMode(kColonnaCasa, QHeaderView::Stretch);
  intestazione->setSectionResizeMode(kColonnaFuori, QHeaderView::Stretch);
  for (int s = 0; s < 3; ++s) griglia_->setColumnWidth(kColonnaSegno1 + s, 40);
  // Height for every match row plus one more row's worth for the header and a small margin, so all
  // matches show without scrolling.
  griglia_->setMinimumSize(
      480, griglia_->verticalHeader()->defaultSectionSize() * (kPartiteSegniPicchetto + 1) + 8);
  for (int r = 0; r < kPartiteSegniPicchetto; ++r) {
    griglia_->setItem(r, kColonnaNumero, Cella(QString::number(r + 1), Qt::AlignCenter));
    griglia_->setItem(r, kColonnaCasa, Cella(QString(), Qt::AlignLeft | Qt::AlignVCenter));
    griglia_->setItem(r, kColonnaFuori, Cella(QString(), Qt::AlignLeft | Qt::AlignVCenter));
    for (int s = 0; s < 3; ++s) {
      griglia_->setItem(r, kColonnaSegno1 + s, Cella(QString(), Qt::AlignCenter));
    }
  }
  auto* li = new QVBoxLayout(incontri);
  li->addWidget(griglia_);

  // The four weights, 0..10, each with a box showing its position.
  auto* pesiBox = new QGroupBox(QStringLiteral("Pesi"), this);
  auto* lp = new QGridLayout(pesiBox);
  const std::array<int, 4> iniziali = {pesi.FattoreCampo, pesi.StatodiForma, pesi.PesoTecnico,
                                       pesi.PesoStatistico};
  for (std::size_t i = 0; i < kCursori.size(); ++i) {
    auto* etichetta = new QLabel(QString::fromUtf8(kCursori[i].Testo), pesiBox);
    auto* cursore = new QSlider(Qt::Horizontal, pesiBox);
    cursore->setObjectName(QString::fromUtf8(kCursori[i].Nome));
    cursore->setRange(0, 10);
    cursore->setSingleStep(1);
    cursore->setPageStep(1);
    cursore->setTickPosition(QSlider::TicksBelow);
    cursore->setTickInterval(1);
    // The value is set before valueChanged is connected, so building the sliders runs no
    // computation; the single first one comes at the end of the constructor.
    cursore->setValue(iniziali[i]);
    etichetta->setBuddy(cursore);
    auto* valore = new QLabel(QString::number(cursore->value()), pesiBox);
    valore->setObjectName(QStringLiteral("Valore") + QString::fromUtf8(kCursori[i].Nome));
    valore->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    valore->setAlignment(Qt::AlignCenter);
    valore->setMinimumWidth(32);
    const int riga = static_cast<int>(i);
    lp->addWidget(etichetta, riga, 0);
    lp->addWidget(cursore, riga, 1);
    lp->addWidget(valore, riga, 2);
    cursori_[i] = cursore;
    valori_[i] = valore;
    // A move updates its own value box, recomputes every row with the new weights, and shows the
    // notice if it is due and has not yet been shown.
    connect(cursore, &QSlider::valueChanged, this, [this, valore](int v) {
      valore->setText(QString::number(v));
      Calcola();
      AvvisaSeDovuto();
    });
  }
  lp->setColumnStretch(1, 1);

  auto* pulsanti = new QDialogButtonBox(this);
  picchetto_ = pulsanti->addButton(QStringLiteral("&Picchetto"), QDialogButtonBox::ActionRole);
  picchetto_->setObjectName(QStringLiteral("BtnPicchetto"));
  btnValori_ = pulsanti->addButton(QStringLiteral("&Valori"), QDialogButtonBox::ActionRole);
  btnValori_->setObjectName(QStringLiteral("BtnValori"));
  annulla_ = pulsanti->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
  annulla_->setObjectName(QStringLiteral("BtnAnnulla"));
  picchetto_->setDefault(true);
  // Both action buttons record which part of the system receives the rows and then accept.
  connect(picchetto_, &QPushButton::clicked, this, [this] { Chiudi(TDestinazione::Picchetto); });
  connect(btnValori_, &QPushButton::clicked, this, [this] { Chiudi(TDestinazione::Valori); });
  connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(incontri, 1);
  layout->addWidget(pesiBox);
  layout->addWidget(pulsanti);

  setTabOrder(cursori_[0], cursori_[1]);
  setTabOrder(cursori_[1], cursori_[2]);
  setTabOrder(cursori_[2], cursori_[3]);
  cursori_[0]->setFocus();

  // The first computation runs before the window shows; showEvent shows its notice, if one is due.
  Calcola();
}

// Reads the weights straight from the sliders, so after Annulla too they hold what the user last
// set.
TPesiPicchetto TFormGeneratorePicchetti::Pesi() const {
  TPesiPicchetto p;
  p.FattoreCampo = cursori_[0]->value();
  p.StatodiForma = cursori_[1]->value();
  p.PesoTecnico = cursori_[2]->value();
  p.PesoStatistico = cursori_[3]->value();
  return p;
}

// Recomputes all rows with the current weights, merges them into righe_ through
// AggiornaRighePicchetto, and redraws each one. Any row with few match days makes the notice due;
// nothing clears avvisoDovuto_ again.
void TFormGeneratorePicchetti::Calcola() {
  const TRighePicchetto calcolate =
      CalcolaRighePicchetto(database_, schedina_, statistiche_, concorsiUtili_, Pesi());
  AggiornaRighePicchetto(righe_, calcolate);
  for (int r = 0; r < kPartiteSegniPicchetto; ++r) {
    MostraRiga(r);
    if (righe_[static_cast<std::size_t>(r)].PocheGiornate) avvisoDovuto_ = true;
  }
}

// Missing team names turn red. The three percentages show only when the row's outcome is
// Percentuali; otherwise the cells are blanked so numbers from an earlier computation do not
// remain.
void TFormGeneratorePicchetti::MostraRiga(int r) {
  const TRigaPicchetto& riga = righe_[static_cast<std::size_t>(r)];
  auto nome = [&](int colonna, const std::string& testo, bool mancante) {
    QTableWidgetItem* c = griglia_->item(r, colonna);
    c->setText(QString::fromStdString(testo));
    c->setForeground(mancante ? QBrush(Qt::red) : QBrush());
  };
  nome(kColonnaCasa, riga.Casa, riga.CasaMancante);
  nome(kColonnaFuori, riga.Fuori, riga.FuoriMancante);
  const bool numeri = riga.Esito == TEsitoRigaPicchetto::Percentuali;
  for (int s = 0; s < 3; ++s) {
    griglia_->item(r, kColonnaSegno1 + s)
        ->setText(numeri ? QString::number(riga.Percentuali[static_cast<std::size_t>(s)])
                         : QString());
  }
}

void TFormGeneratorePicchetti::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The first computation ran before the window showed: its notice, if due,
  // follows the window.
  if (avvisoDovuto_ && !avvisoMostrato_) {
    // A zero-delay timer posts the notice after the show has been handled, so the message box
    // appears over the visible window.
    QTimer::singleShot(0, this, &TFormGeneratorePicchetti::AvvisaSeDovuto);
  }
}

void TFormGeneratorePicchetti::AvvisaSeDovuto() {
  // At most once per window, and only while visible; an earlier call leaves the notice due for
  // showEvent.
  if (!avvisoDovuto_ || avvisoMostrato_ || !isVisible()) return;
  avvisoMostrato_ = true;
  MessaggioProgramma(this, TipoMessaggio::Informazione, QString::fromUtf8(kAvvisoPocheGiornate));
}

void TFormGeneratorePicchetti::Chiudi(TDestinazione destinazione) {
  destinazione_ = destinazione;
  accept();
}

// True only when the user chose a destination and the written values differ from the previous
// ones; without a system it returns false and opens nothing.
bool ApriGeneratorePicchetti(TContestoProgramma& contesto, QWidget* parent) {
  if (!contesto.Sistema) return false;
  TAvvisiFinestra avvisi(parent);
  // Loading problems in the database go to avvisi, shown over the caller's window.
  TGestoreNazioni database(contesto.CartellaCampionati(), contesto.InfoCampionati, &avvisi);
  database.Carica(&avvisi);

  T_FreqRitSegni tabella{};
  // The frequencies are taken from the archive over the configured class of contests; the number
  // of usable contests goes to the form, and ProiettaToto turns the table into the form's
  // statistics.
  const int concorsiUtili = CalcolaFreqRitSegni(
      contesto.Archivio, contesto.Configurazione.InfoStatistiche.ClasseDiConcorsi, tabella);
  T_FreqRitSegniToto statistiche{};
  ProiettaToto(tabella, statistiche);

  T_Sistema& sistema = *contesto.Sistema;
  TFormGeneratorePicchetti f(database, sistema.Schedina, statistiche, concorsiUtili,
                             contesto.PesiPicchetto, parent);
  const int esito = f.exec();
  // The weights are kept even after Annulla, so the next opening starts where the sliders were
  // left.
  contesto.PesiPicchetto = f.Pesi();
  if (esito != QDialog::Accepted ||
      f.Destinazione() == TFormGeneratorePicchetti::TDestinazione::Nessuna) {
    return false;
  }
  T_Valori& destinazione = f.Destinazione() == TFormGeneratorePicchetti::TDestinazione::Picchetto
                               ? sistema.Picchetto
                               : sistema.Valori;
  // A copy of the target taken before writing is compared byte for byte with memcmp, so rows that
  // change nothing leave Modificato untouched and the result false.
  const T_Valori prima = destinazione;
  ScriviRighePicchetto(f.Righe(), destinazione);
  if (std::memcmp(&prima, &destinazione, sizeof(T_Valori)) == 0) return false;
  sistema.Modificato = true;
  return true;
}

}  // namespace calvendo::ui
