/*
 * Provides the super link editor and the table that analyses one super link. TFormSuperLink works
 * on copia_, a copy of the context's live super link manager: Mostra loads the super link at
 * corrente_ into the widgets, and Memorizza writes them back. Navigation and Aggiungi call
 * Memorizza before corrente_ changes. Every edit ends in Modificato, which ignores changes made
 * while loading and starts a preview run in which copia_ briefly takes the live list's place until
 * a guard restores it. OK copies copia_ into the live manager only when something changed; the
 * analysis reads the counts the live super link gathered in the last run.
 */
#include "ui/FormSuperLink.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

#include "conditions/Errore.h"
#include "conditions/Gestore.h"
#include "document/Contesto.h"
#include "ui/DialogoCondizione.h"
#include "ui/Finestre.h"
#include "ui/GraphPt.h"
#include "ui/Griglia.h"

namespace calvendo::ui {

namespace {

// Level l is shown in column l-1 of livelli_; the error sums are the columns 0..999 of the
// analysis.
constexpr int kLivelli = 99;    // levels a super link may count: 1..99
constexpr int kPuntiMax = 999;  // sums it judges: 0..999
const QColor kGiallo(0xFF, 0xFF, 0x00);

// A picker of a super link's set: points only, no recovery, no link or group.
void PreparaPicker(TGraphpt& p, const QString& titolo, int iniziale, int totali, int visibili) {
  p.SetTitolo(titolo);
  p.SetTipoPunti(true);
  p.SetTipoCons(false);
  p.SetTipoCampo(false);
  p.SetLinkTra(false);
  p.SetRecVisibili(false);
  // Levels start at 1 and offer 99 values; errors start at 0 and offer 1000 values; 25 are visible
  // in each picker.
  p.SetPtIniziale(iniziale);
  p.SetPtTotali(totali);
  p.SetPtVisibili(visibili);
}

QToolButton* Navigatore(const QString& testo, const QString& nome, const QString& aiuto,
                        QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setText(testo);
  b->setObjectName(nome);
  b->setToolTip(aiuto);
  b->setFocusPolicy(Qt::StrongFocus);
  // The minimum width fits "|<<", so every navigation button gets the same width whatever its
  // text; StrongFocus lets Tab reach it.
  b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("|<<")) + 8);
  return b;
}

// Undoes a change of the live super links when it goes out of scope.
struct TRipristinoSuperLink {
  T_GestoreSuperlink_Common& live;
  T_GestoreSuperlink_Common salvate;
  explicit TRipristinoSuperLink(T_GestoreSuperlink_Common& l)
      : live(l), salvate(l.LocLink, l.LocCondizionamenti) {
    salvate.Copia(l);
  }
  // The restore runs when the guard leaves scope, including during stack unwinding if the
  // recalculation throws.
  ~TRipristinoSuperLink() { CopiaSuperLink(live, salvate); }
};

}  // namespace

// Copying onto itself does nothing. Lists of different sizes go through the manager's whole Copia;
// lists of equal size are copied element by element into the existing objects, and then only
// Attivo is copied on top.
void CopiaSuperLink(T_GestoreSuperlink_Common& destinazione,
                    const T_GestoreSuperlink_Common& sorgente) {
  if (&destinazione == &sorgente) return;
  if (destinazione.ListaSuperLink.size() != sorgente.ListaSuperLink.size()) {
    destinazione.Copia(sorgente);
    return;
  }
  for (std::size_t i = 0; i < sorgente.ListaSuperLink.size(); ++i) {
    destinazione.ListaSuperLink[i]->Copia(*sorgente.ListaSuperLink[i]);
    // The destination is renumbered from 1 in list order: index 0 gets number 1.
    destinazione.ListaSuperLink[i]->NumeroSuperLink = static_cast<int>(i) + 1;
  }
  destinazione.Attivo = sorgente.Attivo;
}

// ---------------------------------------------------------------------------
// "Colonne Filtrate dalla Super Link"

TFormAnalisiSuperLink::TFormAnalisiSuperLink(int numero, std::vector<int> filtrate, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Colonne Filtrate dalla Super Link"));
  setObjectName(QStringLiteral("FormAnalisiSuperLink"));
  // The counts are padded with zeros, or cut, to exactly 1000 sums, so indexing 0..999 below stays
  // in range and the total counts only those sums.
  filtrate.resize(kPuntiMax + 1, 0);
  totale_ = std::accumulate(filtrate.begin(), filtrate.end(), 0);

  auto* layout = new QVBoxLayout(this);
  auto* titolo =
      new QLabel(QStringLiteral("Analisi delle colonne filtrate dalla Super Link"), this);
  QFont f = titolo->font();
  f.setBold(true);
  titolo->setFont(f);
  titolo->setAlignment(Qt::AlignHCenter);
  layout->addWidget(titolo);
  layout->addWidget(new QLabel(QStringLiteral("Super Link N. %1 - colonne filtrate nell'ultimo "
                                              "sviluppo: %2")
                                   .arg(numero)
                                   .arg(Intero(totale_)),
                               this));

  // Two rows, the sums and the columns filtered at each sum, with one column for every sum from 0
  // to 999.
  griglia_ = new QTableWidget(2, kPuntiMax + 1, this);
  griglia_->setObjectName(QStringLiteral("Griglia"));
  griglia_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  griglia_->horizontalHeader()->setVisible(false);
  griglia_->setVerticalHeaderLabels({QStringLiteral("Punti"), QStringLiteral("Col. Filt.")});
  griglia_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  griglia_->horizontalHeader()->setDefaultSectionSize(
      griglia_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 8);
  for (int p = 0; p <= kPuntiMax; ++p) {
    auto* punti = new QTableWidgetItem(QString::number(p));
    punti->setTextAlignment(Qt::AlignCenter);
    punti->setBackground(QColor(0xE0, 0xE0, 0xE0));
    griglia_->setItem(0, p, punti);
    auto* n = new QTableWidgetItem(Intero(filtrate[static_cast<std::size_t>(p)]));
    n->setTextAlignment(Qt::AlignCenter);
    griglia_->setItem(1, p, n);
  }
  // The fixed height is both rows plus the frame and the horizontal scroll bar, so the grid never
  // scrolls vertically.
  const int altezza = griglia_->verticalHeader()->length() + griglia_->frameWidth() * 2 +
                      griglia_->horizontalScrollBar()->sizeHint().height();
  griglia_->setFixedHeight(altezza);
  layout->addWidget(griglia_);
  // The first sum that refused columns in sight.
  const auto prima = std::find_if(filtrate.begin(), filtrate.end(), [](int n) { return n > 0; });
  if (prima != filtrate.end()) {
    // When every count is zero the grid stays at sum 0.
    griglia_->scrollToItem(griglia_->item(1, static_cast<int>(prima - filtrate.begin())),
                           QAbstractItemView::PositionAtCenter);
  }

  auto* basso = new QHBoxLayout;
  basso->addStretch(1);
  auto* chiudi = new QPushButton(QStringLiteral("Chiudi"), this);
  chiudi->setDefault(true);
  connect(chiudi, &QPushButton::clicked, this, &QDialog::accept);
  basso->addWidget(chiudi);
  layout->addLayout(basso);
  resize(640, sizeHint().height());
}

// ---------------------------------------------------------------------------
// "Super Link"

TFormSuperLink::TFormSuperLink(TContestoProgramma& contesto, QWidget* parent)
    : QDialog(parent),
      contesto_(contesto),
      copia_(contesto.Condizionamenti->SuperLink.LocLink,
             contesto.Condizionamenti->SuperLink.LocCondizionamenti) {
  setWindowTitle(QStringLiteral("Super Link"));
  setObjectName(QStringLiteral("FormSuperLink"));
  setModal(true);
  // Every edit goes to this copy; the live manager changes only on OK or during a preview run.
  copia_.Copia(contesto_.Condizionamenti->SuperLink);

  auto* layout = new QVBoxLayout(this);

  auto* alto = new QHBoxLayout;
  statoGenerale_ = new TStatoCondizione(QStringLiteral("Stato generale"), this);
  statoGenerale_->setObjectName(QStringLiteral("StatoGenerale"));
  alto->addWidget(statoGenerale_);
  auto* navigazione = new QGroupBox(this);
  auto* ln = new QHBoxLayout(navigazione);
  primo_ = Navigatore(QStringLiteral("|<"), QStringLiteral("Primo"), QStringLiteral("Prima"),
                      navigazione);
  precedente_ = Navigatore(QStringLiteral("<"), QStringLiteral("Precedente"),
                           QStringLiteral("Precedente"), navigazione);
  numero_ = new QLabel(navigazione);
  numero_->setObjectName(QStringLiteral("Numero"));
  numero_->setAlignment(Qt::AlignCenter);
  numero_->setMinimumWidth(
      numero_->fontMetrics().horizontalAdvance(QStringLiteral("Super Link N. 000 / 000")) + 8);
  successivo_ = Navigatore(QStringLiteral(">"), QStringLiteral("Successivo"),
                           QStringLiteral("Successiva"), navigazione);
  ultimo_ = Navigatore(QStringLiteral(">|"), QStringLiteral("Ultimo"), QStringLiteral("Ultima"),
                       navigazione);
  aggiungi_ = Navigatore(QStringLiteral("+"), QStringLiteral("Aggiungi"),
                         QStringLiteral("Aggiunge una super link in fondo"), navigazione);
  elimina_ = Navigatore(QStringLiteral("-"), QStringLiteral("Elimina"),
                        QStringLiteral("Elimina la super link mostrata"), navigazione);
  for (QWidget* w : {static_cast<QWidget*>(primo_), static_cast<QWidget*>(precedente_),
                     static_cast<QWidget*>(numero_), static_cast<QWidget*>(successivo_),
                     static_cast<QWidget*>(ultimo_), static_cast<QWidget*>(aggiungi_),
                     static_cast<QWidget*>(elimina_)}) {
    ln->addWidget(w);
  }
  alto->addWidget(navigazione, 1);
  layout->addLayout(alto);

  stato_ = new TStatoCondizione(QStringLiteral("Stato "), this);
  stato_->setObjectName(QStringLiteral("Stato"));
  auto* riga = new QHBoxLayout;
  riga->addWidget(stato_);
  auto* lettereBox = new QGroupBox(QStringLiteral("Link sommate"), this);
  auto* lg = new QGridLayout(lettereBox);
  lg->setHorizontalSpacing(4);
  lg->setVerticalSpacing(0);
  for (int i = 0; i < 26; ++i) {
    auto* c = new QCheckBox(QString(QLatin1Char(static_cast<char>('A' + i))), lettereBox);
    c->setObjectName(QStringLiteral("Lettera%1").arg(QLatin1Char(static_cast<char>('A' + i))));
    // Nine boxes per row: A..I in row 0, J..R in row 1, S..Z in row 2; K (i=10) lands in row 1,
    // column 1.
    lg->addWidget(c, i / 9, i % 9);
    lettere_[static_cast<std::size_t>(i)] = c;
    // clicked, not toggled, is connected: setChecked calls in Mostra and Azzera do not emit it.
    connect(c, &QCheckBox::clicked, this, &TFormSuperLink::Modificato);
  }
  riga->addWidget(lettereBox, 1);
  layout->addLayout(riga);

  auto* titoloLivelli = new QLabel(QStringLiteral("Livelli usati nella Link"), this);
  layout->addWidget(titoloLivelli);
  // 26 rows for the letters by 99 columns, one for each level.
  livelli_ = new QTableWidget(26, kLivelli, this);
  livelli_->setObjectName(QStringLiteral("LivelliUsati"));
  livelli_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  livelli_->setSelectionMode(QAbstractItemView::NoSelection);
  QStringList righe, colonne;
  for (int i = 0; i < 26; ++i) righe << QString(QLatin1Char(static_cast<char>('A' + i)));
  for (int l = 1; l <= kLivelli; ++l) colonne << QString::number(l);
  livelli_->setVerticalHeaderLabels(righe);
  livelli_->setHorizontalHeaderLabels(colonne);
  const int cella = livelli_->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 6;
  livelli_->horizontalHeader()->setMinimumSectionSize(cella);
  livelli_->horizontalHeader()->setDefaultSectionSize(cella);
  livelli_->verticalHeader()->setDefaultSectionSize(livelli_->fontMetrics().height() + 4);
  livelli_->setMinimumHeight(livelli_->verticalHeader()->defaultSectionSize() * 5);
  livelli_->setToolTip(QStringLiteral("In giallo i livelli di recupero che ogni link usa"));
  titoloLivelli->setBuddy(livelli_);
  layout->addWidget(livelli_, 1);

  pickerLivelli_ = new TGraphpt(this);
  pickerLivelli_->setObjectName(QStringLiteral("PickerLivelli"));
  PreparaPicker(*pickerLivelli_, QStringLiteral("Livelli"), 1, kLivelli, 25);
  layout->addWidget(pickerLivelli_);
  pickerErrori_ = new TGraphpt(this);
  pickerErrori_->setObjectName(QStringLiteral("PickerErrori"));
  PreparaPicker(*pickerErrori_, QStringLiteral("Errori"), 0, kPuntiMax + 1, 25);
  layout->addWidget(pickerErrori_);

  auto* basso = new QHBoxLayout;
  azzera_ = new QPushButton(QStringLiteral("Azzera "), this);
  azzera_->setToolTip(QStringLiteral("Toglie tutte le link e svuota livelli ed errori"));
  analisi_ = new QPushButton(QStringLiteral("Analisi"), this);
  analisi_->setToolTip(
      QStringLiteral("Le colonne filtrate dalla super link mostrata nell'ultimo sviluppo"));
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  annulla_ = new QPushButton(QStringLiteral("Annulla"), this);
  for (QPushButton* b : {azzera_, analisi_, ok_, annulla_}) b->setAutoDefault(false);
  ok_->setDefault(true);
  basso->addWidget(azzera_);
  basso->addWidget(analisi_);
  basso->addStretch(1);
  basso->addWidget(ok_);
  basso->addWidget(annulla_);
  layout->addLayout(basso);

  connect(statoGenerale_, &TStatoCondizione::modificato, this, &TFormSuperLink::Modificato);
  connect(stato_, &TStatoCondizione::modificato, this, &TFormSuperLink::Modificato);
  connect(pickerLivelli_, &TGraphpt::modificato, this, &TFormSuperLink::Modificato);
  connect(pickerErrori_, &TGraphpt::modificato, this, &TFormSuperLink::Modificato);
  connect(primo_, &QToolButton::clicked, this, [this] { Vai(0); });
  connect(precedente_, &QToolButton::clicked, this, [this] { Vai(corrente_ - 1); });
  connect(successivo_, &QToolButton::clicked, this, [this] { Vai(corrente_ + 1); });
  connect(ultimo_, &QToolButton::clicked, this,
          [this] { Vai(static_cast<int>(copia_.ListaSuperLink.size()) - 1); });
  connect(aggiungi_, &QToolButton::clicked, this, &TFormSuperLink::Aggiungi);
  connect(elimina_, &QToolButton::clicked, this, &TFormSuperLink::Elimina);
  connect(azzera_, &QPushButton::clicked, this, &TFormSuperLink::Azzera);
  connect(analisi_, &QPushButton::clicked, this, &TFormSuperLink::ApriAnalisi);
  // These connect to the overrides below, so OK and Annulla wait for a running preview.
  connect(ok_, &QPushButton::clicked, this, &TFormSuperLink::accept);
  connect(annulla_, &QPushButton::clicked, this, &TFormSuperLink::reject);

  statoGenerale_->SetAttivato(copia_.Attivo);
  AggiornaUso();
  // Mostra dereferences the entry at corrente_, so the copied list must hold at least one super
  // link here.
  Mostra();
  // Tall enough for several letters of the grid.
  const QSize s = sizeHint();
  resize(std::max(s.width(), 720), std::max(s.height(), 600));
}

TFormSuperLink::~TFormSuperLink() = default;

// For each letter, TEsameTraLink searches the live conditions: a letter can be ticked only if some
// condition uses it, and the levels that use it turn yellow. Items are created on the first call
// and reused on later calls.
void TFormSuperLink::AggiornaUso() {
  T_GestoreCondizionamenti& g = contesto_.Condizionamenti->Gestore;
  for (int i = 0; i < 26; ++i) {
    const char lettera = static_cast<char>('A' + i);
    TEsameTraLink esame;
    esame.Cerca(g, true, lettera, 0);
    const bool usata = !esame.DestList.empty();
    lettere_[static_cast<std::size_t>(i)]->setEnabled(usata);
    lettere_[static_cast<std::size_t>(i)]->setToolTip(
        usata ? QStringLiteral("Link %1: usata dalle condizioni").arg(QLatin1Char(lettera))
              : QStringLiteral("Link %1: nessuna condizione la usa").arg(QLatin1Char(lettera)));
    for (int l = 1; l <= kLivelli; ++l) {
      // LivelliUtilizzati is indexed by level number, 1..99.
      const bool livello = esame.LivelliUtilizzati[static_cast<std::size_t>(l)];
      QTableWidgetItem* c = livelli_->item(i, l - 1);
      if (c == nullptr) {
        c = new QTableWidgetItem;
        c->setTextAlignment(Qt::AlignCenter);
        livelli_->setItem(i, l - 1, c);
      }
      c->setText(livello ? QString::number(l) : QString());
      c->setBackground(livello ? QBrush(kGiallo) : QBrush());
    }
  }
}

void TFormSuperLink::Mostra() {
  const T_SuperLink_Common& s = *copia_.ListaSuperLink[static_cast<std::size_t>(corrente_)];
  // While caricamento_ is set, Modificato returns at once, so loading the widgets starts no
  // preview and sets no flag.
  caricamento_ = true;
  stato_->SetAttivato(s.Attivo);
  for (int i = 0; i < 26; ++i)
    lettere_[static_cast<std::size_t>(i)]->setChecked(
        s.LinkSelezionate[static_cast<std::size_t>(i)]);
  pickerLivelli_->CaricaSet(s.Livelli);
  // Clearing the flag after loading makes Memorizza save a picker's set only after the user
  // changes it.
  pickerLivelli_->SetModificato(false);
  pickerErrori_->CaricaSet(s.ErroriAmmessi);
  pickerErrori_->SetModificato(false);
  caricamento_ = false;
  const int n = static_cast<int>(copia_.ListaSuperLink.size());
  numero_->setText(QStringLiteral("Super Link N. %1 / %2").arg(corrente_ + 1).arg(n));
  // With 3 super links and corrente_ 0, first and previous are off while next and last are on;
  // with a single super link delete is off, so the list never empties.
  primo_->setEnabled(corrente_ > 0);
  precedente_->setEnabled(corrente_ > 0);
  successivo_->setEnabled(corrente_ < n - 1);
  ultimo_->setEnabled(corrente_ < n - 1);
  elimina_->setEnabled(n >= 2);
}

void TFormSuperLink::Memorizza() {
  T_SuperLink_Common& s = *copia_.ListaSuperLink[static_cast<std::size_t>(corrente_)];
  s.Attivo = stato_->Attivato();
  for (int i = 0; i < 26; ++i)
    s.LinkSelezionate[static_cast<std::size_t>(i)] =
        lettere_[static_cast<std::size_t>(i)]->isChecked();
  if (pickerLivelli_->Modificato()) pickerLivelli_->SalvaSet(s.Livelli);
  if (pickerErrori_->Modificato()) pickerErrori_->SalvaSet(s.ErroriAmmessi);
  // The general state is stored with every Memorizza, whichever super link is shown.
  copia_.Attivo = statoGenerale_->Attivato();
}

void TFormSuperLink::Vai(int indice) {
  const int n = static_cast<int>(copia_.ListaSuperLink.size());
  // Moving to the index already shown does nothing, so its widgets are not reloaded.
  if (indice < 0 || indice >= n || indice == corrente_) return;
  Memorizza();
  corrente_ = indice;
  Mostra();
}

void TFormSuperLink::Aggiungi() {
  Memorizza();
  // The new super link goes at the end and becomes the one shown.
  copia_.AggiungiSuperLink();
  corrente_ = static_cast<int>(copia_.ListaSuperLink.size()) - 1;
  Mostra();
  Modificato();
}

// No Memorizza here: the edits of the super link shown are discarded along with it.
void TFormSuperLink::Elimina() {
  if (copia_.ListaSuperLink.size() < 2) return;
  copia_.ListaSuperLink.erase(copia_.ListaSuperLink.begin() + corrente_);
  for (std::size_t i = 0; i < copia_.ListaSuperLink.size(); ++i)
    copia_.ListaSuperLink[i]->NumeroSuperLink = static_cast<int>(i) + 1;
  // Deleting the last of 3 (index 2) shows index 1; any other deletion keeps the same index.
  corrente_ = std::min(corrente_, static_cast<int>(copia_.ListaSuperLink.size()) - 1);
  Mostra();
  Modificato();
}

void TFormSuperLink::Azzera() {
  // Clearing under caricamento_ turns many widget changes into a single notification after the
  // loop.
  caricamento_ = true;
  for (QCheckBox* c : lettere_) c->setChecked(false);
  pickerLivelli_->Azzera();
  pickerErrori_->Azzera();
  caricamento_ = false;
  Modificato();
}

void TFormSuperLink::Modificato() {
  if (caricamento_) return;
  modificato_ = true;
  Anteprima();
}

void TFormSuperLink::Anteprima() {
  T_Sistema* s = contesto_.Sistema.get();
  // Without a system, or when it does not use recalculation, no preview runs.
  if (s == nullptr || !s->UsaRicalcolo()) return;
  anteprima_.Esegui(
      [this, s] {
        // The edited list takes the live one's place for the run only.
        Memorizza();
        T_GestoreSuperlink_Common& live = contesto_.Condizionamenti->SuperLink;
        // The guard saves the live list before it is overwritten and restores it when this
        // function returns, after Ricalcola.
        TRipristinoSuperLink ripristino(live);
        CopiaSuperLink(live, copia_);
        s->Ricalcola();
      },
      [this](TAnteprimaFinestra::Sospeso a) {
        if (a == TAnteprimaFinestra::Sospeso::Ok) {
          accept();
        } else {
          reject();
        }
      });
}

void TFormSuperLink::ApriAnalisi() {
  // No analysis during a preview run, when the live list briefly holds copia_'s content.
  if (anteprima_.InCorso()) return;
  // What the live super link in this place refused in the last run; a super
  // link added since has not run yet.
  const T_GestoreSuperlink_Common& live = contesto_.Condizionamenti->SuperLink;
  std::vector<int> filtrate(kPuntiMax + 1, 0);
  // A place beyond the live list shows all zeros: with 2 live super links and corrente_ 2, nothing
  // has been counted.
  if (corrente_ < static_cast<int>(live.ListaSuperLink.size())) {
    const T_FrequenzeRitardi& t =
        live.ListaSuperLink[static_cast<std::size_t>(corrente_)]->ColonneFiltrate;
    for (int p = 0; p <= kPuntiMax; ++p) filtrate[static_cast<std::size_t>(p)] = t.Frequenza(p);
  }
  TFormAnalisiSuperLink f(corrente_ + 1, std::move(filtrate), this);
  CentraSullaFinestra(&f, this);
  f.exec();
}

void TFormSuperLink::accept() {
  // While a preview runs, Rimanda puts off the OK and this call returns.
  if (anteprima_.Rimanda(TAnteprimaFinestra::Sospeso::Ok)) return;
  Memorizza();
  // The live manager is left untouched when nothing was edited; memorizzato_ records that it was
  // written.
  if (modificato_) {
    CopiaSuperLink(contesto_.Condizionamenti->SuperLink, copia_);
    if (contesto_.Sistema) contesto_.Sistema->Modificato = true;
    memorizzato_ = true;
  }
  QDialog::accept();
}

void TFormSuperLink::reject() {
  // As with OK, an Annulla during a preview run is put off.
  if (anteprima_.Rimanda(TAnteprimaFinestra::Sospeso::Annulla)) return;
  QDialog::reject();
}

}  // namespace calvendo::ui
