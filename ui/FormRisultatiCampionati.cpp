/*
 * Implements the championship results window and two dialogs it opens. TFormRisultatiCampionati
 * loads every nation through a TGestoreNazioni and then fills four cascading combos, nation,
 * championship, season and day. Each Riempi* picks a default and calls the next, ending in
 * MostraGiornata, which fills the grid from the chosen day. Before any selection moves,
 * LasciaGiornata copies the grid's goal cells back into the day's matches; a bad cell cancels the
 * move and MostraScelte puts the combos back. Conferma saves through the manager only when
 * something changed; TFormPenalizzazioni edits points per team and TFormStampaGiornate prints days
 * or standings. TestoGolValido checks and normalises every numeric cell, limiting it to 0..255.
 */
#include "ui/FormRisultatiCampionati.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <utility>

#include "championships/Campionato.h"
#include "championships/GestoreCampionati.h"
#include "championships/InfoCampionati.h"
#include "document/Contesto.h"
#include "model/Data.h"
#include "ui/DelegatoCella.h"
#include "ui/FormAliasSquadre.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

// Also shown when printing itself reports a negative page count.
const QString kStampanteNonValida = QStringLiteral("La stampante selezionata non è valida.");
const QString kDatiNonTrovati = QStringLiteral("Impossibile trovare i dati sui campionati.");

bool EInvio(const QEvent* evento) {
  // Both the main Return key and the keypad Enter count.
  if (evento->type() != QEvent::KeyPress) return false;
  const int tasto = static_cast<const QKeyEvent*>(evento)->key();
  return tasto == Qt::Key_Return || tasto == Qt::Key_Enter;
}

QString NomeNazione(const TNazione& n) {
  // The display name is preferred; an empty one falls back to Nome.
  return QString::fromStdString(n.NomeVisualizzato.empty() ? n.Nome : n.NomeVisualizzato);
}

// A cell the user cannot type in.
QTableWidgetItem* CellaFissa(const QString& testo) {
  auto* cella = new QTableWidgetItem(testo);
  // No ItemIsEditable flag, so the delegate never opens an editor here.
  cella->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return cella;
}

QTableWidgetItem* CellaNumero(const QString& testo) {
  auto* cella = new QTableWidgetItem(testo);
  cella->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
  cella->setTextAlignment(Qt::AlignCenter);
  return cella;
}

QPushButton* Pulsante(const QString& testo, const QString& nome, QWidget* parent) {
  auto* p = new QPushButton(testo, parent);
  p->setObjectName(nome);
  return p;
}

// The grids of these windows: single cells, typed into by any key, Tab
// leaving the grid for the next control.
QTableWidget* GrigliaDaScrivere(const QStringList& colonne, const QString& nome, QWidget* parent) {
  // Built with no rows; callers set the row count.
  auto* g = new QTableWidget(0, static_cast<int>(colonne.size()), parent);
  g->setObjectName(nome);
  g->setHorizontalHeaderLabels(colonne);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setSelectionBehavior(QAbstractItemView::SelectItems);
  // AnyKeyPressed starts editing with the first typed character.
  g->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                     QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  // With tab navigation off, Tab moves the focus out of the grid instead of to the next cell.
  g->setTabKeyNavigation(false);
  g->verticalHeader()->setVisible(false);
  return g;
}

}  // namespace

// Blanks are dropped, any other non-digit gives nullopt, no digits give an empty string, and the
// rest must fall in 0..255. E.g. " 0 07" gives "7", "000" gives "0", "256" and "-1" give nullopt.
std::optional<QString> TestoGolValido(const QString& testo) {
  QString cifre;
  for (const QChar c : testo) {
    if (c.isSpace()) continue;
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    cifre += c;
  }
  if (cifre.isEmpty()) return QString();
  // Leading zeros first, so that a long run of them is still a small number.
  while (cifre.size() > 1 && cifre.front() == QLatin1Char('0')) cifre.remove(0, 1);
  // The length check guards toInt: "0000000000300" becomes "300", which is over 255 and refused.
  if (cifre.size() > 3 || cifre.toInt() > 255) return std::nullopt;
  return cifre;
}

// ---- the results window ----

TFormRisultatiCampionati::TFormRisultatiCampionati(TContestoProgramma& contesto, QWidget* parent)
    : QDialog(parent), contesto_(contesto) {
  setObjectName(QStringLiteral("FormRisultatiCampionati"));
  setWindowTitle(QStringLiteral("Aggiornamento e Consultazione dei Risultati"));
  {
    // Warnings from loading go to a window-backed handler that lives only for this block.
    TAvvisiFinestra avvisi(parent);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Every nation is loaded here, once, before any control exists; the wait cursor covers only
    // this work.
    gestore_ = std::make_unique<TGestoreNazioni>(contesto_.CartellaCampionati(),
                                                 contesto_.InfoCampionati, &avvisi);
    gestore_->Carica(&avvisi);
    QApplication::restoreOverrideCursor();
  }

  nazione_ = new QComboBox(this);
  nazione_->setObjectName(QStringLiteral("ComboNazione"));
  campionato_ = new QComboBox(this);
  campionato_->setObjectName(QStringLiteral("ComboCampionato"));
  stagione_ = new QComboBox(this);
  stagione_->setObjectName(QStringLiteral("ComboStagione"));
  giornataCombo_ = new QComboBox(this);
  giornataCombo_->setObjectName(QStringLiteral("ComboGiornata"));
  giornataCombo_->setMinimumContentsLength(16);
  prima_ = Pulsante(QStringLiteral("|<"), QStringLiteral("Prima"), this);
  prima_->setToolTip(QStringLiteral("Prima giornata"));
  precedente_ = Pulsante(QStringLiteral("<"), QStringLiteral("Precedente"), this);
  precedente_->setToolTip(QStringLiteral("Giornata precedente"));
  successiva_ = Pulsante(QStringLiteral(">"), QStringLiteral("Successiva"), this);
  successiva_->setToolTip(QStringLiteral("Giornata successiva"));
  ultima_ = Pulsante(QStringLiteral(">|"), QStringLiteral("Ultima"), this);
  ultima_->setToolTip(QStringLiteral("Ultima giornata"));
  for (QPushButton* p : {prima_, precedente_, successiva_, ultima_}) p->setMaximumWidth(40);

  auto* scelte = new QGridLayout();
  // Each caption sits on row 0 above its control on row 1; the buddy gives the caption's mnemonic
  // the focus.
  const auto aggiungi = [&](const QString& testo, QWidget* w, int colonna) {
    auto* l = new QLabel(testo, this);
    l->setBuddy(w);
    scelte->addWidget(l, 0, colonna);
    scelte->addWidget(w, 1, colonna);
  };
  aggiungi(QStringLiteral("&Nazione"), nazione_, 0);
  aggiungi(QStringLiteral("&Campionato"), campionato_, 1);
  aggiungi(QStringLiteral("S&tagione"), stagione_, 2);
  aggiungi(QStringLiteral("&Giornata"), giornataCombo_, 3);
  auto* navigazione = new QHBoxLayout();
  navigazione->setSpacing(2);
  for (QPushButton* p : {prima_, precedente_, successiva_, ultima_}) navigazione->addWidget(p);
  scelte->addLayout(navigazione, 1, 4);
  scelte->setColumnStretch(0, 2);
  scelte->setColumnStretch(1, 2);
  scelte->setColumnStretch(2, 1);
  scelte->setColumnStretch(3, 2);

  griglia_ = GrigliaDaScrivere(
      {QStringLiteral("Data"), QStringLiteral("SquadraCasa"), QStringLiteral("SquadraFuori"),
       QStringLiteral("GolCasa"), QStringLiteral("GolFuori")},
      QStringLiteral("GrigliaRisultati"), this);
  // The two team columns take the spare width.
  griglia_->horizontalHeader()->setSectionResizeMode(kColCasa, QHeaderView::Stretch);
  griglia_->horizontalHeader()->setSectionResizeMode(kColFuori, QHeaderView::Stretch);
  griglia_->setMinimumSize(560, 300);
  delegato_ = new TDelegatoCella(griglia_);
  // Only the goal columns get the delegate, whose InvioPremuto moves to the next cell while
  // editing.
  griglia_->setItemDelegateForColumn(kColGolCasa, delegato_);
  griglia_->setItemDelegateForColumn(kColGolFuori, delegato_);
  // The filter catches Enter on the grid when no editor is open.
  griglia_->installEventFilter(this);
  auto* etichettaGriglia = new QLabel(QStringLiteral("&Risultati"), this);
  etichettaGriglia->setBuddy(griglia_);
  stato_ = new QLabel(this);
  stato_->setObjectName(QStringLiteral("Stato"));

  penalizzazioni_ =
      Pulsante(QStringLiteral("&Penalizzazioni"), QStringLiteral("Penalizzazioni"), this);
  stampa_ = Pulsante(QStringLiteral("&Stampa"), QStringLiteral("Stampa"), this);
  alias_ = Pulsante(QStringLiteral("A&lias"), QStringLiteral("Alias"), this);
  alias_->setToolTip(QStringLiteral("Alias Nomi Squadre"));
  ok_ = Pulsante(QStringLiteral("&OK"), QStringLiteral("OK"), this);
  annulla_ = Pulsante(QStringLiteral("Annulla"), QStringLiteral("Annulla"), this);
  auto* pulsanti = new QHBoxLayout();
  pulsanti->addWidget(penalizzazioni_);
  pulsanti->addWidget(stampa_);
  pulsanti->addWidget(alias_);
  pulsanti->addStretch();
  pulsanti->addWidget(ok_);
  pulsanti->addWidget(annulla_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(scelte);
  layout->addWidget(etichettaGriglia);
  layout->addWidget(griglia_, 1);
  layout->addWidget(stato_);
  layout->addLayout(pulsanti);

  connect(nazione_, &QComboBox::currentIndexChanged, this, [this](int i) {
    // When the move is refused, because a cell of the current day is bad, MostraScelte puts the
    // combos back on the stored choices.
    if (!ScegliNazione(i)) MostraScelte();
  });
  connect(campionato_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!ScegliCampionato(i)) MostraScelte();
  });
  connect(stagione_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!ScegliStagione(i)) MostraScelte();
  });
  connect(giornataCombo_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!ScegliGiornata(i)) MostraScelte();
  });
  // The buttons ignore the result: the combo changes only when ScegliGiornata succeeds, and
  // out-of-range indices such as -1 are refused.
  connect(prima_, &QPushButton::clicked, this, [this] { ScegliGiornata(0); });
  connect(precedente_, &QPushButton::clicked, this, [this] { ScegliGiornata(giornata_ - 1); });
  connect(successiva_, &QPushButton::clicked, this, [this] { ScegliGiornata(giornata_ + 1); });
  connect(ultima_, &QPushButton::clicked, this,
          [this] { ScegliGiornata(giornataCombo_->count() - 1); });
  connect(griglia_, &QTableWidget::itemChanged, this, &TFormRisultatiCampionati::CellaCambiata);
  connect(delegato_, &TDelegatoCella::InvioPremuto, this,
          &TFormRisultatiCampionati::CellaSuccessiva);
  connect(penalizzazioni_, &QPushButton::clicked, this, &TFormRisultatiCampionati::Penalizzazioni);
  connect(stampa_, &QPushButton::clicked, this, &TFormRisultatiCampionati::Stampa);
  connect(alias_, &QPushButton::clicked, this, &TFormRisultatiCampionati::Alias);
  connect(ok_, &QPushButton::clicked, this, &TFormRisultatiCampionati::Conferma);
  connect(annulla_, &QPushButton::clicked, this, &QDialog::reject);

  SenzaPulsantePredefinito(*this);
  // Fills the nations and, through the cascade, every other combo and the grid.
  RiempiNazioni();
  griglia_->setFocus();
}

TFormRisultatiCampionati::~TFormRisultatiCampionati() = default;

TGestoreCampionati* TFormRisultatiCampionati::NazioneCorrente() const {
  // Nations are numbered from 1; 0 means none is chosen.
  return numeroNazione_ > 0 ? gestore_->Nazione(numeroNazione_) : nullptr;
}

TCampionato* TFormRisultatiCampionati::StagioneCorrente() const {
  TGestoreCampionati* g = NazioneCorrente();
  // Championships are numbered from 1, season positions from 0.
  if (g == nullptr || numeroCampionato_ <= 0 || posizioneStagione_ < 0) return nullptr;
  return g->Stagione(numeroCampionato_, posizioneStagione_);
}

// ---- the lists ----

void TFormRisultatiCampionati::RiempiNazioni() {
  {
    const QSignalBlocker blocco(nazione_);
    nazione_->clear();
    // The item data holds the nation's number, so combo index and number can differ once entries
    // are skipped.
    for (int n = 1; n <= gestore_->NumeroNazioni(); ++n) {
      const TGestoreCampionati* g = gestore_->Nazione(n);
      // Entries made by events alone are no nation.
      if (g == nullptr || g->DatiNazione().Nome.empty()) continue;
      nazione_->addItem(NomeNazione(g->DatiNazione()), n);
    }
    // The nation the program plays first, when it has seasons; else the
    // first one that has any.
    const auto conStagioni = [this](int n) {
      // Called only with numbers found in the combo, whose managers were checked non-null above.
      return gestore_->Nazione(n)->MassimoNumeroStagioni() > 0;
    };
    int scelta = -1;
    const int italia = nazione_->findData(kNazioneItalia);
    // Order of preference: kNazioneItalia when it has seasons, then the first listed nation with
    // seasons, then the first listed, else none (-1).
    if (italia >= 0 && conStagioni(kNazioneItalia)) scelta = italia;
    for (int i = 0; scelta < 0 && i < nazione_->count(); ++i) {
      if (conStagioni(nazione_->itemData(i).toInt())) scelta = i;
    }
    if (scelta < 0 && nazione_->count() > 0) scelta = 0;
    // With signals blocked this does not call ScegliNazione, so the number is stored by hand.
    nazione_->setCurrentIndex(scelta);
    numeroNazione_ = scelta < 0 ? 0 : nazione_->itemData(scelta).toInt();
  }
  RiempiCampionati();
}

void TFormRisultatiCampionati::RiempiCampionati() {
  {
    const QSignalBlocker blocco(campionato_);
    campionato_->clear();
    // Reset first, so a nation with no championships leaves none chosen.
    numeroCampionato_ = 0;
    if (const TGestoreCampionati* g = NazioneCorrente()) {
      // At most kMaxCampionatiNazione championships are listed.
      const int n = std::min(g->NumeroCampionati(), kMaxCampionatiNazione);
      for (int c : OrdineCampionati(g->Nazione(), n)) {
        // Numbers from OrdineCampionati outside 1..n are skipped.
        if (c < 1 || c > n) continue;
        campionato_->addItem(QString::fromStdString(NomeCampionato(g->DatiNazione(), c)), c);
      }
      // The first listed championship with seasons, else the first listed, else -1 when the list
      // is empty.
      int scelta = campionato_->count() > 0 ? 0 : -1;
      for (int i = 0; i < campionato_->count(); ++i) {
        if (g->NumeroStagioni(campionato_->itemData(i).toInt()) > 0) {
          scelta = i;
          break;
        }
      }
      campionato_->setCurrentIndex(scelta);
      if (scelta >= 0) numeroCampionato_ = campionato_->itemData(scelta).toInt();
    }
  }
  RiempiStagioni();
}

void TFormRisultatiCampionati::RiempiStagioni() {
  {
    const QSignalBlocker blocco(stagione_);
    stagione_->clear();
    posizioneStagione_ = -1;
    // The item data is the season's position s; null seasons are skipped, so combo index and
    // position can differ.
    if (TGestoreCampionati* g = NazioneCorrente(); g != nullptr && numeroCampionato_ > 0) {
      for (int s = 0; s < g->NumeroStagioni(numeroCampionato_); ++s) {
        const TCampionato* c = g->Stagione(numeroCampionato_, s);
        if (c == nullptr) continue;
        stagione_->addItem(QString::fromStdString(TestoStagione(g->DatiNazione(), c->Stagione)), s);
      }
      // The latest season.
      const int scelta = stagione_->count() - 1;
      stagione_->setCurrentIndex(scelta);
      if (scelta >= 0) posizioneStagione_ = stagione_->itemData(scelta).toInt();
    }
  }
  RiempiGiornate();
}

void TFormRisultatiCampionati::RiempiGiornate() {
  {
    const QSignalBlocker blocco(giornataCombo_);
    giornataCombo_->clear();
    giornata_ = -1;
    if (const TCampionato* s = StagioneCorrente()) {
      const int n = static_cast<int>(s->Giornate.size());
      for (int g = 0; g < n; ++g) {
        QString testo = QString::number(g + 1);
        const double quando = s->Giornate[static_cast<std::size_t>(g)].Data();
        // A day with a date reads e.g. "3  (date)"; one without shows only its number.
        if (quando > 0) {
          testo += QStringLiteral("  (%1)").arg(QString::fromStdString(TestoData(quando)));
        }
        giornataCombo_->addItem(testo);
      }
      // The first day still to be played: the one whose results come next.
      if (n > 0) giornata_ = std::clamp(s->PrimaVuota(), 0, n - 1);
      // With no days giornata_ stays -1 and the combo has no selection.
      giornataCombo_->setCurrentIndex(giornata_);
    }
  }
  MostraGiornata();
}

void TFormRisultatiCampionati::MostraGiornata() {
  // Set while filling, so that CellaCambiata ignores the cells set here.
  riempimento_ = true;
  // Clears the previous rows; they stay cleared when no day is chosen.
  griglia_->setRowCount(0);
  const TCampionato* s = StagioneCorrente();
  const TGestoreCampionati* g = NazioneCorrente();
  if (s != nullptr && g != nullptr && giornata_ >= 0 &&
      giornata_ < static_cast<int>(s->Giornate.size())) {
    const TGiornata& giornata = s->Giornate[static_cast<std::size_t>(giornata_)];
    griglia_->setRowCount(giornata.NumeroDiIncontri());
    int r = 0;
    for (const TPartita& p : giornata.Partite) {
      griglia_->setItem(
          r, kColData,
          CellaFissa(p.Data > 0 ? QString::fromStdString(TestoData(p.Data)) : QString()));
      griglia_->setItem(r, kColCasa, CellaFissa(QString::fromStdString(g->NomeSquadra(p.Casa))));
      griglia_->setItem(r, kColFuori, CellaFissa(QString::fromStdString(g->NomeSquadra(p.Fuori))));
      // An unplayed match shows empty goal cells.
      griglia_->setItem(r, kColGolCasa,
                        CellaNumero(p.Disputata ? QString::number(p.GolCasa) : QString()));
      griglia_->setItem(r, kColGolFuori,
                        CellaNumero(p.Disputata ? QString::number(p.GolFuori) : QString()));
      ++r;
    }
    // The cursor starts on the first row's home goals.
    if (r > 0) griglia_->setCurrentCell(0, kColGolCasa);
  }
  griglia_->resizeColumnToContents(kColData);
  riempimento_ = false;
  AggiornaAbilitazioni();
}

void TFormRisultatiCampionati::MostraScelte() {
  // Puts each combo back on the stored choice without calling its handler; a stored value not in
  // the list (findData gives -1) clears the selection.
  const auto seleziona = [](QComboBox* combo, int indice) {
    const QSignalBlocker blocco(combo);
    combo->setCurrentIndex(indice);
  };
  seleziona(nazione_, nazione_->findData(numeroNazione_));
  seleziona(campionato_, campionato_->findData(numeroCampionato_));
  seleziona(stagione_, stagione_->findData(posizioneStagione_));
  // For days the combo index is the day index itself.
  seleziona(giornataCombo_, giornata_);
}

void TFormRisultatiCampionati::AggiornaAbilitazioni() {
  const TCampionato* s = StagioneCorrente();
  const int giornate = giornataCombo_->count();
  const bool conGiornata = s != nullptr && giornata_ >= 0;
  for (QComboBox* c : {nazione_, campionato_, stagione_, giornataCombo_}) {
    c->setEnabled(c->count() > 0);
  }
  // E.g. with 38 days, day index 0 disables first and previous while next and last stay on; index
  // 37 does the opposite.
  prima_->setEnabled(conGiornata && giornata_ > 0);
  precedente_->setEnabled(conGiornata && giornata_ > 0);
  successiva_->setEnabled(conGiornata && giornata_ < giornate - 1);
  ultima_->setEnabled(conGiornata && giornata_ < giornate - 1);
  griglia_->setEnabled(conGiornata && griglia_->rowCount() > 0);
  penalizzazioni_->setEnabled(s != nullptr);
  alias_->setEnabled(NazioneCorrente() != nullptr);
  // Only the first problem found is reported: no nations, then no season, then no days; otherwise
  // the line is cleared.
  if (nazione_->count() == 0) {
    stato_->setText(QStringLiteral("Nessun campionato in archivio."));
  } else if (s == nullptr) {
    stato_->setText(QStringLiteral("Nessuna stagione in archivio per questo campionato."));
  } else if (giornate == 0) {
    stato_->setText(QStringLiteral("La stagione non ha giornate."));
  } else {
    stato_->clear();
  }
}

bool TFormRisultatiCampionati::LasciaGiornata() {
  // With no day shown there is nothing to copy back, so the move is allowed.
  if (StagioneCorrente() == nullptr || giornata_ < 0) return true;
  return AcquisisciGiornata();
}

bool TFormRisultatiCampionati::ScegliNazione(int indice) {
  // The grid is copied back before anything changes; a bad cell refuses the move and the caller
  // restores the combos.
  if (indice < 0 || indice >= nazione_->count() || !LasciaGiornata()) return false;
  {
    const QSignalBlocker blocco(nazione_);
    // The combo may already show indice; signals are blocked so setting it does not call this
    // method again.
    nazione_->setCurrentIndex(indice);
  }
  numeroNazione_ = nazione_->itemData(indice).toInt();
  // Refills the levels below, which pick their own defaults.
  RiempiCampionati();
  return true;
}

bool TFormRisultatiCampionati::ScegliCampionato(int indice) {
  if (indice < 0 || indice >= campionato_->count() || !LasciaGiornata()) return false;
  {
    const QSignalBlocker blocco(campionato_);
    campionato_->setCurrentIndex(indice);
  }
  numeroCampionato_ = campionato_->itemData(indice).toInt();
  RiempiStagioni();
  return true;
}

bool TFormRisultatiCampionati::ScegliStagione(int indice) {
  if (indice < 0 || indice >= stagione_->count() || !LasciaGiornata()) return false;
  {
    const QSignalBlocker blocco(stagione_);
    stagione_->setCurrentIndex(indice);
  }
  posizioneStagione_ = stagione_->itemData(indice).toInt();
  RiempiGiornate();
  return true;
}

bool TFormRisultatiCampionati::ScegliGiornata(int indice) {
  if (indice < 0 || indice >= giornataCombo_->count() || !LasciaGiornata()) return false;
  {
    const QSignalBlocker blocco(giornataCombo_);
    giornataCombo_->setCurrentIndex(indice);
  }
  giornata_ = indice;
  MostraGiornata();
  return true;
}

// ---- the grid ----

void TFormRisultatiCampionati::CellaCambiata(QTableWidgetItem* cella) {
  // Ignores cells set in code, including the setText below, which fires itemChanged again.
  if (riempimento_ || cella == nullptr) return;
  if (cella->column() != kColGolCasa && cella->column() != kColGolFuori) return;
  // What is not a goal count is emptied, without a word: the match is then
  // not played until both counts are typed.
  const QString valido = TestoGolValido(cella->text()).value_or(QString());
  if (valido != cella->text()) {
    riempimento_ = true;
    cella->setText(valido);
    riempimento_ = false;
  }
  // Any edit of a goal cell marks the window modified, even if the value ends up the same.
  modificato_ = true;
}

void TFormRisultatiCampionati::CellaSuccessiva() {
  const int righe = griglia_->rowCount();
  if (righe == 0) return;
  // With no current row the move starts from row 0.
  int r = std::max(griglia_->currentRow(), 0);
  int c = griglia_->currentColumn();
  // Enter goes home goals, away goals, then the next row's home goals; it stops on the last row's
  // away goals, and any other column goes to the same row's home goals.
  if (c == kColGolCasa) {
    c = kColGolFuori;
  } else if (c == kColGolFuori) {
    if (r + 1 >= righe) return;
    ++r;
    c = kColGolCasa;
  } else {
    c = kColGolCasa;
  }
  griglia_->setCurrentCell(r, c);
}

bool TFormRisultatiCampionati::eventFilter(QObject* oggetto, QEvent* evento) {
  if (oggetto == griglia_ && EInvio(evento)) {
    CellaSuccessiva();
    // Consumed so that the dialog does not act on the Enter itself.
    return true;
  }
  return QDialog::eventFilter(oggetto, evento);
}

void TFormRisultatiCampionati::keyPressEvent(QKeyEvent* evento) {
  // A list or a field does not press a button with Enter: only the button
  // that has the focus is pressed.
  if (InvioSoloSuPulsanti(*this, evento)) return;
  QDialog::keyPressEvent(evento);
}

bool TFormRisultatiCampionati::AcquisisciGiornata() {
  // An open editor is committed first, so its text is in the cell before it is read.
  delegato_->ConfermaModifica();
  TCampionato* s = StagioneCorrente();
  if (s == nullptr || giornata_ < 0 || giornata_ >= static_cast<int>(s->Giornate.size())) {
    return true;
  }
  TGiornata& giornata = s->Giornate[static_cast<std::size_t>(giornata_)];
  // Only rows that exist in both the grid and the day are copied.
  const int righe = std::min(griglia_->rowCount(), giornata.NumeroDiIncontri());
  for (int r = 0; r < righe; ++r) {
    TPartita& p = giornata.Partite[static_cast<std::size_t>(r)];
    const QString casa = griglia_->item(r, kColGolCasa)->text();
    const QString fuori = griglia_->item(r, kColGolFuori)->text();
    const std::optional<QString> golCasa = TestoGolValido(casa);
    const std::optional<QString> golFuori = TestoGolValido(fuori);
    // At the first bad row the focus goes to the bad cell, home if home is bad, else away; rows
    // before it are already written.
    if (!golCasa || !golFuori) {
      griglia_->setCurrentCell(r, golCasa ? kColGolFuori : kColGolCasa);
      MessaggioProgramma(
          this, TipoMessaggio::Errore,
          QStringLiteral("Il numero di gol della partita %1 non è valido.").arg(r + 1));
      return false;
    }
    // A match counts as played only when both counts are present: "2" with "" leaves it unplayed,
    // with its earlier goals kept but Disputata false.
    if (!golCasa->isEmpty() && !golFuori->isEmpty()) {
      // TestoGolValido has limited the values to 0..255, so they fit a byte.
      p.GolCasa = static_cast<std::uint8_t>(golCasa->toInt());
      p.GolFuori = static_cast<std::uint8_t>(golFuori->toInt());
      p.Disputata = true;
    } else {
      p.Disputata = false;
    }
  }
  return true;
}

// ---- the commands ----

stampa::TTitoloStagione TFormRisultatiCampionati::TitoloStagione() const {
  stampa::TTitoloStagione t;
  const TGestoreCampionati* g = NazioneCorrente();
  const TCampionato* s = StagioneCorrente();
  // Fields with nothing chosen stay empty.
  if (g == nullptr) return t;
  t.Nazione = NomeNazione(g->DatiNazione());
  if (numeroCampionato_ > 0) {
    t.Campionato = QString::fromStdString(NomeCampionato(g->DatiNazione(), numeroCampionato_));
  }
  if (s != nullptr)
    t.Stagione = QString::fromStdString(TestoStagione(g->DatiNazione(), s->Stagione));
  return t;
}

void TFormRisultatiCampionati::Penalizzazioni() {
  TCampionato* s = StagioneCorrente();
  if (s == nullptr) return;
  TFormPenalizzazioni f(*s, this);
  // When the dialog is cancelled nothing changes.
  if (f.exec() != QDialog::Accepted) return;
  std::vector<std::uint8_t> penalizzazioni = s->Penalizzazioni;
  // The copy is padded with zeros to the team count: 18 teams and 16 bytes get 2 zero bytes.
  if (std::cmp_less(penalizzazioni.size(), s->NumeroSquadre)) {
    penalizzazioni.resize(static_cast<std::size_t>(s->NumeroSquadre), 0);
  }
  const std::vector<std::uint8_t> punti = f.Punti();
  // Points are written up to the shorter of the two vectors: extra grid rows are dropped and extra
  // bytes are kept.
  for (std::size_t k = 0; k < punti.size() && k < penalizzazioni.size(); ++k) {
    penalizzazioni[k] = punti[k];
  }
  // Only a real difference marks the window modified; padding alone makes the vectors differ and
  // so counts too.
  if (penalizzazioni != s->Penalizzazioni) {
    s->Penalizzazioni = std::move(penalizzazioni);
    modificato_ = true;
  }
}

void TFormRisultatiCampionati::Stampa() {
  TCampionato* s = StagioneCorrente();
  TGestoreCampionati* g = NazioneCorrente();
  // Nothing to print: a warning, and no dialog.
  if (s == nullptr || g == nullptr || s->Giornate.empty()) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione, kDatiNonTrovati);
    return;
  }
  // The printout shows the results as typed so far.
  if (!AcquisisciGiornata()) return;
  // The documents folder and SceltaFile are handed to the print dialog for output to a file.
  TFormStampaGiornate f(*g, *s, TitoloStagione(),
                        QString::fromStdString(contesto_.Cartelle.Documenti.string()), this);
  f.SceltaFile = SceltaFile;
  f.exec();
}

void TFormRisultatiCampionati::Alias() {
  TGestoreCampionati* g = NazioneCorrente();
  if (g == nullptr) return;
  ApriAliasSquadre(*g, this);
}

void TFormRisultatiCampionati::Conferma() {
  // A bad cell keeps the window open on it.
  if (!AcquisisciGiornata()) return;
  if (modificato_) {
    std::string errore;
    bool salvato = false;
    {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      // On failure Salva may fill errore; an empty one is replaced by a generic message.
      salvato = gestore_->Salva(&errore);
      QApplication::restoreOverrideCursor();
    }
    if (!salvato) {
      // The edits stay in the window, for another try.
      MessaggioProgramma(this, TipoMessaggio::Errore,
                         errore.empty() ? QStringLiteral("Impossibile salvare i risultati.")
                                        : QString::fromStdString(errore));
      return;
    }
    modificato_ = false;
  }
  accept();
}

// ---- "Punti di Penalizzazione" ----

TFormPenalizzazioni::TFormPenalizzazioni(const TCampionato& stagione, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("FormPenalizzazioni"));
  setWindowTitle(QStringLiteral("Punti di Penalizzazione"));
  griglia_ = GrigliaDaScrivere({QStringLiteral("Squadra"), QStringLiteral("Punti")},
                               QStringLiteral("GrigliaPenalizzazioni"), this);
  griglia_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  griglia_->setMinimumSize(320, 300);
  delegato_ = new TDelegatoCella(griglia_);
  griglia_->setItemDelegateForColumn(1, delegato_);
  griglia_->installEventFilter(this);
  auto* etichetta = new QLabel(QStringLiteral("&Squadre"), this);
  etichetta->setBuddy(griglia_);

  // The file keeps one byte per team of the season: a name beyond them (a
  // season whose team list does not match its count) has no points to set.
  const std::size_t conPunti =
      std::max(stagione.Penalizzazioni.size(),
               static_cast<std::size_t>(std::max(0, stagione.NumeroSquadre)));
  riempimento_ = true;
  griglia_->setRowCount(static_cast<int>(stagione.NomiSquadreCampionato.size()));
  for (std::size_t k = 0; k < stagione.NomiSquadreCampionato.size(); ++k) {
    const int r = static_cast<int>(k);
    griglia_->setItem(r, 0, CellaFissa(QString::fromStdString(stagione.NomiSquadreCampionato[k])));
    // A team with no byte is shown with 0 points.
    const int punti = k < stagione.Penalizzazioni.size() ? stagione.Penalizzazioni[k] : 0;
    QTableWidgetItem* cella =
        k < conPunti ? CellaNumero(QString::number(punti)) : CellaFissa(QString());
    // UserRole keeps the last good text, which a bad entry reverts to.
    cella->setData(Qt::UserRole, QString::number(punti));
    griglia_->setItem(r, 1, cella);
  }
  riempimento_ = false;
  // The cursor starts on the first team's points.
  if (griglia_->rowCount() > 0) griglia_->setCurrentCell(0, 1);

  ok_ = Pulsante(QStringLiteral("&OK"), QStringLiteral("OK"), this);
  auto* annulla = Pulsante(QStringLiteral("Annulla"), QStringLiteral("Annulla"), this);
  auto* pulsanti = new QHBoxLayout();
  pulsanti->addStretch();
  pulsanti->addWidget(ok_);
  pulsanti->addWidget(annulla);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(etichetta);
  layout->addWidget(griglia_, 1);
  layout->addLayout(pulsanti);

  connect(griglia_, &QTableWidget::itemChanged, this, &TFormPenalizzazioni::CellaCambiata);
  connect(delegato_, &TDelegatoCella::InvioPremuto, this, &TFormPenalizzazioni::CellaSuccessiva);
  connect(ok_, &QPushButton::clicked, this, &TFormPenalizzazioni::Conferma);
  connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
  SenzaPulsantePredefinito(*this);
  griglia_->setFocus();
}

void TFormPenalizzazioni::CellaCambiata(QTableWidgetItem* cella) {
  if (riempimento_ || cella == nullptr || cella->column() != 1) return;
  // A value that is not 0..255 gives the cell its last good value back.
  const std::optional<QString> valido = TestoGolValido(cella->text());
  // Three cases: a bad value takes back the stored text ("300" reverts), an empty one becomes "0",
  // and a good one is normalised ("012" gives "12").
  const QString testo = !valido             ? cella->data(Qt::UserRole).toString()
                        : valido->isEmpty() ? QStringLiteral("0")
                                            : *valido;
  // Guarded because setText fires itemChanged again.
  riempimento_ = true;
  cella->setText(testo);
  cella->setData(Qt::UserRole, testo);
  riempimento_ = false;
}

void TFormPenalizzazioni::CellaSuccessiva() {
  // Enter only walks down the points column and stays on the last row.
  const int r = griglia_->currentRow() + 1;
  if (r < griglia_->rowCount()) griglia_->setCurrentCell(r, 1);
}

bool TFormPenalizzazioni::eventFilter(QObject* oggetto, QEvent* evento) {
  if (oggetto == griglia_ && EInvio(evento)) {
    CellaSuccessiva();
    return true;
  }
  return QDialog::eventFilter(oggetto, evento);
}

void TFormPenalizzazioni::keyPressEvent(QKeyEvent* evento) {
  if (InvioSoloSuPulsanti(*this, evento)) return;
  QDialog::keyPressEvent(evento);
}

void TFormPenalizzazioni::Conferma() {
  // An open editor is committed so that Punti sees what was typed.
  delegato_->ConfermaModifica();
  accept();
}

// One byte per grid row, fixed empty rows included; the caller copies only as many as the season
// keeps.
std::vector<std::uint8_t> TFormPenalizzazioni::Punti() const {
  std::vector<std::uint8_t> punti;
  for (int r = 0; r < griglia_->rowCount(); ++r) {
    const std::optional<QString> v = TestoGolValido(griglia_->item(r, 1)->text());
    // Empty or unreadable cells give 0.
    punti.push_back(static_cast<std::uint8_t>(v && !v->isEmpty() ? v->toInt() : 0));
  }
  return punti;
}

// ---- "Stampa giornate" ----

TFormStampaGiornate::TFormStampaGiornate(TGestoreCampionati& gestore, TCampionato& stagione,
                                         const stampa::TTitoloStagione& titolo,
                                         const QString& cartellaDocumenti, QWidget* parent)
    : QDialog(parent),
      gestore_(gestore),
      stagione_(stagione),
      titolo_(titolo),
      cartellaDocumenti_(cartellaDocumenti) {
  setObjectName(QStringLiteral("FormStampaGiornate"));
  setWindowTitle(QStringLiteral("Stampa giornate"));

  stampanti_ = new QComboBox(this);
  stampanti_->setObjectName(QStringLiteral("ComboStampanti"));
  RiempiStampanti(*stampanti_);
  auto* etichettaStampanti = new QLabel(QStringLiteral("Stampa&nte"), this);
  etichettaStampanti->setBuddy(stampanti_);

  auto* cosa = new QGroupBox(QStringLiteral("Cosa stampare"), this);
  radioGiornate_ = new QRadioButton(QStringLiteral("&Giornate"), cosa);
  radioGiornate_->setObjectName(QStringLiteral("RadioGiornate"));
  radioClassifica_ = new QRadioButton(QStringLiteral("&Classifica"), cosa);
  radioClassifica_->setObjectName(QStringLiteral("RadioClassifica"));
  radioGiornate_->setChecked(true);
  auto* lc = new QHBoxLayout(cosa);
  lc->addWidget(radioGiornate_);
  lc->addWidget(radioClassifica_);

  const int giornate = static_cast<int>(stagione_.Giornate.size());
  auto* quali = new QGroupBox(QStringLiteral("Giornate"), this);
  quali->setObjectName(QStringLiteral("GruppoGiornate"));
  radioUltima_ = new QRadioButton(QStringLiteral("&Ultima giornata in memoria"), quali);
  radioUltima_->setObjectName(QStringLiteral("RadioUltima"));
  radioIntervallo_ = new QRadioButton(QStringLiteral("&Dalla giornata"), quali);
  radioIntervallo_->setObjectName(QStringLiteral("RadioIntervallo"));
  dalla_ = new QSpinBox(quali);
  dalla_->setObjectName(QStringLiteral("SpinDalla"));
  alla_ = new QSpinBox(quali);
  alla_->setObjectName(QStringLiteral("SpinAlla"));
  // A season with no days still gets the range 1..1.
  for (QSpinBox* s : {dalla_, alla_}) s->setRange(1, std::max(1, giornate));
  dalla_->setValue(1);
  // The default end is the last day with played matches, counted from 1.
  alla_->setValue(UltimaGiornataInMemoria() + 1);
  radioUltima_->setChecked(true);
  auto* etichettaAlla = new QLabel(QStringLiteral("&alla giornata"), quali);
  etichettaAlla->setBuddy(alla_);
  auto* intervallo = new QHBoxLayout();
  intervallo->addWidget(radioIntervallo_);
  intervallo->addWidget(dalla_);
  intervallo->addWidget(etichettaAlla);
  intervallo->addWidget(alla_);
  intervallo->addStretch();
  auto* lq = new QVBoxLayout(quali);
  lq->addWidget(radioUltima_);
  lq->addLayout(intervallo);

  stampaPulsante_ = Pulsante(QStringLiteral("&Stampa"), QStringLiteral("Stampa"), this);
  stampaPulsante_->setDefault(true);
  auto* annulla = Pulsante(QStringLiteral("Annulla"), QStringLiteral("Annulla"), this);
  auto* pulsanti = new QHBoxLayout();
  pulsanti->addStretch();
  pulsanti->addWidget(stampaPulsante_);
  pulsanti->addWidget(annulla);

  auto* stampante = new QHBoxLayout();
  stampante->addWidget(etichettaStampanti);
  stampante->addWidget(stampanti_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(stampante);
  layout->addWidget(cosa);
  layout->addWidget(quali);
  layout->addStretch();
  layout->addLayout(pulsanti);

  // The first day never goes past the last one.
  connect(dalla_, &QSpinBox::valueChanged, this, [this](int v) {
    // E.g. moving the start to 10 while the end is 8 sets the end to 10; the other handler then
    // finds nothing to change, so the two do not loop.
    if (v > alla_->value()) alla_->setValue(v);
  });
  connect(alla_, &QSpinBox::valueChanged, this, [this](int v) {
    if (v < dalla_->value()) dalla_->setValue(v);
  });
  // Typing a day chooses the range.
  for (QSpinBox* s : {dalla_, alla_}) {
    connect(s, &QSpinBox::valueChanged, this, [this] {
      // Only a change made with the focus in a spin box selects the range; changes made in code
      // without that focus do not.
      if (dalla_->hasFocus() || alla_->hasFocus()) radioIntervallo_->setChecked(true);
    });
  }
  // The two radio buttons exclude each other, so watching one of them catches every switch.
  connect(radioGiornate_, &QRadioButton::toggled, this, &TFormStampaGiornate::AggiornaAbilitazioni);
  connect(radioIntervallo_, &QRadioButton::toggled, this,
          &TFormStampaGiornate::AggiornaAbilitazioni);
  connect(stampaPulsante_, &QPushButton::clicked, this, [this] { Stampa(); });
  connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
  AggiornaAbilitazioni();
}

int TFormStampaGiornate::UltimaGiornataInMemoria() const {
  // Searches back from the last day; when no day has played matches it returns 0, the first day.
  for (int g = static_cast<int>(stagione_.Giornate.size()) - 1; g >= 0; --g) {
    if (stagione_.Giornate[static_cast<std::size_t>(g)].ConPartiteDisputate()) return g;
  }
  return 0;
}

void TFormStampaGiornate::AggiornaAbilitazioni() {
  const bool giornate = radioGiornate_->isChecked();
  radioUltima_->setEnabled(giornate);
  radioIntervallo_->setEnabled(giornate);
  dalla_->setEnabled(giornate);
  alla_->setEnabled(giornate);
}

bool TFormStampaGiornate::Stampa() {
  // Reset so that a failed or cancelled attempt reports 0 pages.
  pagine_ = 0;
  const QString nome = stampanti_->currentText();
  // The name must be a PDF target or an installed printer.
  if (nome.isEmpty() || (!EPdf(nome) && !QPrinterInfo::availablePrinterNames().contains(nome))) {
    MessaggioProgramma(this, TipoMessaggio::Errore, kStampanteNonValida);
    return false;
  }
  ImpostaStampanteCorrente(nome);
  QPrinter stampante(QPrinter::HighResolution);
  ConfiguraStampante(stampante, nome, false);
  // When the user cancels the dialog it returns without any message.
  if (!ChiediStampa(this, stampante, nome, cartellaDocumenti_, SceltaFile)) return false;
  int pagine = -1;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (radioClassifica_->isChecked()) {
    // The standings are built before they are printed.
    stagione_.CreaClassifica();
    stagione_.CreaClassificaOrdinata();
    pagine = stampa::StampaClassificaSu(stampante, stagione_, gestore_, titolo_);
  } else {
    // The spin boxes count from 1, indices from 0: days 3 to 5 print indices 2..4; "Ultima" prints
    // just the last day with played matches.
    const int prima = radioUltima_->isChecked() ? UltimaGiornataInMemoria() : dalla_->value() - 1;
    const int ultima = radioUltima_->isChecked() ? prima : alla_->value() - 1;
    pagine = stampa::StampaGiornateSu(stampante, stagione_, gestore_, titolo_, prima, ultima);
  }
  QApplication::restoreOverrideCursor();
  // A negative page count is reported as an invalid printer, and the dialog stays open.
  if (pagine < 0) {
    MessaggioProgramma(this, TipoMessaggio::Errore, kStampanteNonValida);
    return false;
  }
  pagine_ = pagine;
  accept();
  return true;
}

void ApriRisultatiCampionati(TContestoProgramma& contesto, QWidget* parent) {
  // The window owns its manager, so changes not saved by Conferma are lost when it closes.
  TFormRisultatiCampionati f(contesto, parent);
  f.exec();
}

}  // namespace calvendo::ui
