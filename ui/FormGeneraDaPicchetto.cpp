/*
 * Drives the window that makes columns from the picchetto. The constructor lays out the ticket,
 * the outcome picker, the frequency grid and the options. Genera gathers them into a
 * TRichiestaPicchetto, checks it and runs the model, with TProgresso feeding the gauge. It then
 * fills the grid and delivers the columns to memory or to a file. While a run is going, inCorso_
 * leaves only Interrompi enabled, and reject and closeEvent only set annullato_, which TProgresso
 * hands back to the model; a close asked for during a run is carried out by Genera once the model
 * returns without completing.
 */
#include "ui/FormGeneraDaPicchetto.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "document/Contesto.h"
#include "ui/ControlliPronostico.h"
#include "ui/DialogoFile.h"
#include "ui/FormPrinc.h"
#include "ui/Messaggi.h"
#include "ui/PannelloScelta.h"

namespace calvendo::ui {

namespace {

// Converts by pointer and length, so a string_view that is not null-terminated still converts
// whole, as UTF-8.
QString DaTesto(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The hourglass for as long as it lives.
class TCursoreAttesa {
 public:
  // Qt keeps a stack of override cursors, so each push here is matched by exactly one pop in the
  // destructor, even when the guarded call leaves by an exception.
  TCursoreAttesa() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TCursoreAttesa() { QApplication::restoreOverrideCursor(); }
  // Copying is deleted so that no second object could pop the same push.
  TCursoreAttesa(const TCursoreAttesa&) = delete;
  TCursoreAttesa& operator=(const TCursoreAttesa&) = delete;
};

}  // namespace

// The run reports to the gauge, lets the window handle its events (the
// "Interrompi" button among them) and stops when it was pressed.
class TFormGeneraDaPicchetto::TProgresso final : public IProgresso {
 public:
  // Holds a reference to the form, so it must not outlive it; Genera keeps it in a block that ends
  // before inCorso_ is cleared.
  explicit TProgresso(TFormGeneraDaPicchetto& f) : f_(f) {}
  // The first argument is ignored; the percentage is truncated for the 0..100 bar, e.g. 42.9 shows
  // as 42.
  void Riporta(int, double percentuale) override {
    f_.gauge_->setValue(static_cast<int>(percentuale));
  }
  // processEvents lets clicks on Interrompi, Escape and the close button reach Interrompi, reject
  // and closeEvent while the model is still inside Genera; without it annullato_ could not change
  // during a run.
  void ElaboraMessaggi() override { QApplication::processEvents(); }
  // Polled by the model; set by Interrompi, reject and closeEvent, and cleared at the start of
  // each Genera.
  bool Annullato() const override { return f_.annullato_; }

 private:
  TFormGeneraDaPicchetto& f_;
};

// One model serves every run of this window and keeps the results of the last one, which
// AggiornaFrequenze and Consegna read after Genera.
TFormGeneraDaPicchetto::TFormGeneraDaPicchetto(TContestoProgramma& contesto, QWidget* parent)
    : QDialog(parent),
      contesto_(contesto),
      modello_(std::make_unique<TGeneraDaPicchetto>(contesto.Sistema->ListaColonne.Ambiente())) {
  setObjectName(QStringLiteral("FormGeneraDaPicchetto"));
  setWindowTitle(QStringLiteral("Generazione Colonne da Picchetto"));
  const T_Sistema& s = *contesto_.Sistema;

  // The ticket: the sign matches are ticked here; those with percentages
  // to begin with.
  auto* etichettaPartite =
      new QLabel(QStringLiteral("Seleziona le &partite per le quali generare i segni"), this);
  schedina_ = new TPannelloScelta(this);
  schedina_->setObjectName(QStringLiteral("Schedina"));
  schedina_->SetTipo(TPannelloSc::kTipoPicchetto);
  schedina_->SetPartiteVisualizzate(kNumeroPartite);
  schedina_->SetLNum(22);
  schedina_->SetLSquadra(70);
  schedina_->SetLPro(34);
  schedina_->SetLValori(84);
  schedina_->SetARighe(17);
  schedina_->SetSquadre(s.Schedina);
  schedina_->SetPronostico(s.Pronostico);
  schedina_->SetPicchetto(s.Picchetto);
  T_ListaPartite selezionabili{};
  T_ListaPartite scelte{};
  // Sign matches are numbered 1..12 and mapped to ticket slots by SlotDiPartitaSegni. All twelve
  // are selectable, and a match starts ticked only when its three sign values sum above zero, e.g.
  // 0/0/0 starts unticked.
  for (int partita = 1; partita <= 12; ++partita) {
    const auto slot = static_cast<std::size_t>(SlotDiPartitaSegni(partita));
    const TValoreSegni& p = s.Picchetto[slot];
    selezionabili[slot] = true;
    scelte[slot] = p.Segno1 + p.SegnoX + p.Segno2 > 0;
  }
  schedina_->SetPartiteSelezionabili(selezionabili);
  schedina_->SetPartiteSelezionate(scelte);
  schedina_->setToolTip(
      QStringLiteral("Un clic (o la barra spaziatrice) sceglie o toglie una partita"));
  etichettaPartite->setBuddy(schedina_);
  auto* intestazione = new TIntestazionePannello(*schedina_, this);

  auto* etichettaRisultati =
      new QLabel(QStringLiteral("&Risultati per le parititedel gruppo 3"), this);
  risultati_ = new TGraphPronosticoRisultati(this);
  risultati_->setObjectName(QStringLiteral("ProRisultati"));
  risultati_->setFixedSize(336, 3 * 19 + 4);  // its cells at their natural size
  // Only the Risultati part of an empty column is filled from the forecast, so the picker opens on
  // the forecast's outcomes; Genera reads only that part back.
  T_Colonna esiti{};
  esiti.Risultati = s.Pronostico.Risultati;
  risultati_->SetPronostico(esiti);
  risultati_->setToolTip(QStringLiteral("I risultati giocati da ogni colonna generata"));
  etichettaRisultati->setBuddy(risultati_);

  auto* sinistra = new QVBoxLayout;
  sinistra->setSpacing(2);
  sinistra->addWidget(etichettaPartite);
  sinistra->addWidget(intestazione);
  sinistra->addWidget(schedina_);
  sinistra->addSpacing(8);
  sinistra->addWidget(etichettaRisultati);
  sinistra->addWidget(risultati_);
  sinistra->addStretch(1);

  // The frequencies obtained by the last run.
  auto* etichettaGriglia = new QLabel(QStringLiteral("Frequenza Ottenuta"), this);
  // Twelve rows, one per sign match, and three columns for 1, X and 2; AggiornaFrequenze fills
  // them by match r+1 and sign index c.
  griglia_ = new QTableWidget(12, 3, this);
  griglia_->setObjectName(QStringLiteral("GridF"));
  griglia_->setHorizontalHeaderLabels(
      {QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("2")});
  QStringList righe;
  // Labels run 1..6 twice through r % 6 + 1, e.g. the seventh row (r = 6) reads 1 again.
  for (int r = 0; r < 12; ++r) righe << QString::number(r % 6 + 1);
  griglia_->setVerticalHeaderLabels(righe);
  // The grid is for display only: it takes no edits, selection or focus, so Tab passes over it.
  griglia_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  griglia_->setSelectionMode(QAbstractItemView::NoSelection);
  griglia_->setFocusPolicy(Qt::NoFocus);
  griglia_->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: aqua; }"));
  griglia_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  griglia_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  griglia_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  griglia_->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  // Each column fits the sample text "33.33333333" plus 8 pixels, and each row fits one line of
  // text plus 4.
  const int larghezza =
      griglia_->fontMetrics().horizontalAdvance(QStringLiteral("33.33333333")) + 8;
  const int altezza = griglia_->fontMetrics().height() + 4;
  for (int c = 0; c < 3; ++c) griglia_->setColumnWidth(c, larghezza);
  for (int r = 0; r < 12; ++r) {
    griglia_->setRowHeight(r, altezza);
    for (int c = 0; c < 3; ++c) {
      auto* cella = new QTableWidgetItem;
      cella->setTextAlignment(Qt::AlignCenter);
      griglia_->setItem(r, c, cella);
    }
  }
  griglia_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  griglia_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  griglia_->verticalHeader()->setMinimumWidth(
      griglia_->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 8);
  // The fixed size adds the vertical header, three columns, the horizontal header, twelve rows and
  // both frame edges, so with the scroll bars off every cell stays in view.
  griglia_->setFixedSize(
      griglia_->verticalHeader()->sizeHint().width() + 3 * larghezza + 2 * griglia_->frameWidth(),
      griglia_->horizontalHeader()->sizeHint().height() + 12 * altezza +
          2 * griglia_->frameWidth());
  auto* centro = new QVBoxLayout;
  centro->setSpacing(2);
  centro->addWidget(etichettaGriglia);
  centro->addWidget(griglia_);
  centro->addStretch(1);

  // What to make and where to put it.
  numero_ = new QSpinBox(this);
  numero_->setObjectName(QStringLiteral("SpinNumCol"));
  // Between 10 and 99999999 columns, 50 to start; acceleration speeds up held arrows across that
  // wide range.
  numero_->setRange(10, 99999999);
  numero_->setValue(50);
  numero_->setAccelerated(true);
  auto* etichettaNumero = new QLabel(QStringLiteral("C&olonne da Generare"), this);
  etichettaNumero->setBuddy(numero_);
  auto* rigaNumero = new QHBoxLayout;
  rigaNumero->addWidget(etichettaNumero);
  rigaNumero->addWidget(numero_, 1);

  auto* tecnica = new QGroupBox(QStringLiteral("Tecnica di Generazione"), this);
  deterministica_ = new QRadioButton(QStringLiteral("&Deterministica da Picchetto"), tecnica);
  deterministica_->setObjectName(QStringLiteral("RadioPicch"));
  casuale_ = new QRadioButton(QStringLiteral("Casuale con Picche&tto"), tecnica);
  casuale_->setObjectName(QStringLiteral("RadioButton2"));
  // Deterministic is preselected, so r.Casuale stays false unless the user picks the other button.
  deterministica_->setChecked(true);
  // Indented, greyed captions under each technique; a disabled label only changes how it looks.
  auto nota = [tecnica](const char* testo) {
    auto* l = new QLabel(QString::fromUtf8(testo), tecnica);
    l->setIndent(20);
    l->setEnabled(false);
    return l;
  };
  auto* lt = new QVBoxLayout(tecnica);
  lt->setSpacing(1);
  lt->addWidget(deterministica_);
  lt->addWidget(nota("(Stesse colone ad ogni generazione)"));
  lt->addWidget(casuale_);
  lt->addWidget(nota("(Colonne diverse ad ogni generazione)"));

  condizioni_ = new QCheckBox(QStringLiteral("Applica i &condizionamenti"), this);
  condizioni_->setObjectName(QStringLiteral("CheckCond"));

  auto* destinazione = new QGroupBox(QStringLiteral("Destinazione delle Colonne"), this);
  memoria_ = new QRadioButton(QStringLiteral("&Memoria"), destinazione);
  memoria_->setObjectName(QStringLiteral("RadioMem"));
  file_ = new QRadioButton(QStringLiteral("&File"), destinazione);
  file_->setObjectName(QStringLiteral("RadioFile"));
  // Memoria is preselected, which keeps destinazione_ and cerca_ disabled until File is checked.
  memoria_->setChecked(true);
  destinazione_ = new QLineEdit(QStringLiteral("Picchetto.col"), destinazione);
  destinazione_->setObjectName(QStringLiteral("EditDest"));
  destinazione_->setToolTip(
      QStringLiteral("Senza cartella il file va nella cartella delle colonne; senza estensione "
                     "prende .Bcl"));
  cerca_ = new QPushButton(QStringLiteral("C&erca.."), destinazione);
  cerca_->setObjectName(QStringLiteral("BtnCerca"));
  cerca_->setAutoDefault(false);
  auto* ld = new QGridLayout(destinazione);
  ld->addWidget(memoria_, 0, 0);
  ld->addWidget(file_, 1, 0);
  ld->addWidget(destinazione_, 1, 1);
  ld->addWidget(cerca_, 2, 1, Qt::AlignRight);
  ld->setColumnStretch(1, 1);

  gauge_ = new QProgressBar(this);
  gauge_->setObjectName(QStringLiteral("Gauge"));
  gauge_->setRange(0, 100);
  gauge_->setValue(0);

  genera_ = new QPushButton(QStringLiteral("&Genera"), this);
  genera_->setObjectName(QStringLiteral("Genera"));
  // Genera is the one default button; the others turn autoDefault off, so Enter in the spin box or
  // the name field starts a run rather than pressing whichever button last had focus.
  genera_->setDefault(true);
  interrompi_ = new QPushButton(QStringLiteral("&Interrompi"), this);
  interrompi_->setObjectName(QStringLiteral("Interrompi"));
  interrompi_->setAutoDefault(false);
  chiudi_ = new QPushButton(QStringLiteral("C&hiudi"), this);
  chiudi_->setObjectName(QStringLiteral("Chiudi"));
  chiudi_->setAutoDefault(false);
  aiuto_ = new QPushButton(QStringLiteral("Aiuto"), this);
  aiuto_->setObjectName(QStringLiteral("Aiuto"));
  aiuto_->setAutoDefault(false);
  // Aiuto stays disabled with an explanatory tooltip; AggiornaAbilitazioni never changes it.
  aiuto_->setEnabled(false);
  aiuto_->setToolTip(TestoNonDisponibile());
  auto* pulsanti = new QGridLayout;
  pulsanti->addWidget(genera_, 0, 0);
  pulsanti->addWidget(interrompi_, 0, 1);
  pulsanti->addWidget(chiudi_, 1, 0);
  pulsanti->addWidget(aiuto_, 1, 1);

  auto* destra = new QVBoxLayout;
  destra->addLayout(rigaNumero);
  destra->addWidget(tecnica);
  destra->addWidget(condizioni_);
  destra->addWidget(destinazione);
  destra->addWidget(gauge_);
  destra->addStretch(1);
  destra->addLayout(pulsanti);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(sinistra);
  layout->addLayout(centro);
  // Only the right-hand column takes the spare width.
  layout->addLayout(destra, 1);

  // Tab goes through the inputs from left to right and then the buttons; the grid is left out
  // because it takes no focus.
  setTabOrder(schedina_, risultati_);
  setTabOrder(risultati_, numero_);
  setTabOrder(numero_, deterministica_);
  setTabOrder(deterministica_, casuale_);
  setTabOrder(casuale_, condizioni_);
  setTabOrder(condizioni_, memoria_);
  setTabOrder(memoria_, file_);
  setTabOrder(file_, destinazione_);
  setTabOrder(destinazione_, cerca_);
  setTabOrder(cerca_, genera_);
  setTabOrder(genera_, interrompi_);
  setTabOrder(interrompi_, chiudi_);

  // toggled fires both when File is checked and when it is unchecked, so this one connection also
  // covers switching back to Memoria.
  connect(file_, &QRadioButton::toggled, this, &TFormGeneraDaPicchetto::AggiornaAbilitazioni);
  connect(cerca_, &QPushButton::clicked, this, &TFormGeneraDaPicchetto::Cerca);
  connect(genera_, &QPushButton::clicked, this, &TFormGeneraDaPicchetto::Genera);
  connect(interrompi_, &QPushButton::clicked, this, &TFormGeneraDaPicchetto::Interrompi);
  // Chiudi goes through the overridden reject, so even if it were reached during a run it would
  // only stop the run.
  connect(chiudi_, &QPushButton::clicked, this, &TFormGeneraDaPicchetto::reject);

  // Sets the starting state: inputs on, Interrompi off, and the destination fields off because
  // Memoria is checked.
  AggiornaAbilitazioni();
  schedina_->setFocus();
}

TFormGeneraDaPicchetto::~TFormGeneraDaPicchetto() = default;

// Keeps one rule: during a run only Interrompi is enabled; otherwise every listed input is enabled
// and Interrompi is not, and the file name and Cerca also need File checked.
void TFormGeneraDaPicchetto::AggiornaAbilitazioni() {
  const bool libera = !inCorso_;
  for (QWidget* w :
       std::initializer_list<QWidget*>{schedina_, risultati_, numero_, deterministica_, casuale_,
                                       condizioni_, memoria_, file_, genera_, chiudi_}) {
    w->setEnabled(libera);
  }
  destinazione_->setEnabled(libera && file_->isChecked());
  cerca_->setEnabled(libera && file_->isChecked());
  interrompi_->setEnabled(inCorso_);
}

// Builds a save dialog for .Bcl files that opens in the columns folder on the current name; when
// SceltaFile is set, it answers instead of the real dialog.
void TFormGeneraDaPicchetto::Cerca() {
  TDialogoFile d;
  d.Salvataggio = true;
  d.Titolo = QStringLiteral("Salva sul File Colonnare");
  d.Filtro = QStringLiteral("File Colonnare (*.Bcl)");
  d.Estensione = QStringLiteral("Bcl");
  d.Cartella = QString::fromStdString(contesto_.Cartelle.Colonne.string());
  d.Nome = destinazione_->text();
  d.NomeOggetto = QStringLiteral("SalvaFileColonnare");
  const QString file = SceltaFile ? SceltaFile(this, d) : ScegliFile(this, d);
  // An empty answer means the dialog was cancelled, so the current name stays.
  if (!file.isEmpty()) destinazione_->setText(file);
}

// Returns false when a run is already going, the check fails, or the run is interrupted or fails;
// otherwise returns whatever Consegna returns.
bool TFormGeneraDaPicchetto::Genera() {
  // Guards against re-entry, e.g. a call arriving through processEvents while the model is still
  // running.
  if (inCorso_) return false;
  // Cleared before each run, so a stop requested after the last run cannot end this one at once.
  annullato_ = false;
  T_Sistema& s = *contesto_.Sistema;
  TRichiestaPicchetto r;
  schedina_->GetPartiteSelezionate(r.Partite);
  r.Risultati.Risultati = risultati_->Pronostico().Risultati;
  r.Picchetto = s.Picchetto;
  r.NumeroColonne = numero_->value();
  r.Casuale = casuale_->isChecked();
  r.ApplicaCondizionamenti = condizioni_->isChecked();
  // An empty message from Controlla means the selection is valid; otherwise it is shown as a
  // warning and nothing runs, with the widgets left as they were.
  if (const std::string m = TGeneraDaPicchetto::Controlla(r.Partite, r.Risultati); !m.empty()) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione, DaTesto(m));
    return false;
  }

  // Inputs are locked and the focus moves to Interrompi before the model starts, so Enter and
  // Escape both lead to the stop path while it runs.
  inCorso_ = true;
  AggiornaAbilitazioni();
  interrompi_->setFocus();
  gauge_->setValue(0);
  std::string messaggio;
  TEsitoGenerazione esito;
  {
    // The block ends the hourglass and TProgresso before inCorso_ is cleared, so the normal cursor
    // is back before any message box appears.
    TCursoreAttesa cursore;
    TProgresso progresso(*this);
    esito = modello_->Genera(s, r, &progresso, messaggio);
  }
  inCorso_ = false;
  AggiornaAbilitazioni();
  genera_->setFocus();
  // An interrupted run is reported as information and any other failure as a warning; the gauge
  // goes back to 0, and the grid and the destination are left untouched.
  if (esito != TEsitoGenerazione::Completata) {
    gauge_->setValue(0);
    MessaggioProgramma(this,
                       esito == TEsitoGenerazione::Interrotta ? TipoMessaggio::Informazione
                                                              : TipoMessaggio::Attenzione,
                       DaTesto(messaggio));
    // A close requested during the run is carried out now, after the message has been dismissed.
    if (chiusuraRichiesta_) reject();
    return false;
  }
  // The grid is filled before delivery, so the frequencies show even when the delivery then fails.
  AggiornaFrequenze();
  return Consegna();
}

// Row r asks for match r+1, and column c for sign index c (0 for 1, 1 for X, 2 for 2); the model
// turns each percentage into text.
void TFormGeneraDaPicchetto::AggiornaFrequenze() {
  for (int r = 0; r < 12; ++r) {
    for (int c = 0; c < 3; ++c) {
      griglia_->item(r, c)->setText(
          DaTesto(TGeneraDaPicchetto::TestoPercentuale(modello_->PercentualeOttenuta(r + 1, c))));
    }
  }
}

// With File checked, the model writes to the typed name, given the columns folder, and its message
// is shown as information or as an error. Otherwise the columns go into the system's list.
bool TFormGeneraDaPicchetto::Consegna() {
  std::string messaggio;
  if (file_->isChecked()) {
    const bool scritto = modello_->ConsegnaSuFile(destinazione_->text().toStdString(),
                                                  contesto_.Cartelle.Colonne, messaggio);
    MessaggioProgramma(this, scritto ? TipoMessaggio::Informazione : TipoMessaggio::Errore,
                       DaTesto(messaggio));
    return scritto;
  }
  T_Sistema& s = *contesto_.Sistema;
  // A failed delivery to memory returns false with no message and leaves Modificato as it was.
  if (!modello_->ConsegnaInMemoria(s.ListaColonne)) return false;
  // Only a delivery to memory marks the system modified and fires ColonneCambiate; writing a file
  // leaves the system as it was.
  s.Modificato = true;
  MessaggioProgramma(this, TipoMessaggio::Informazione, DaTesto(kMsgInseriteInMemoria));
  if (ColonneCambiate) ColonneCambiate();
  return true;
}

// Escape and Chiudi both arrive here: during a run they only ask the model to stop, and the window
// stays open.
void TFormGeneraDaPicchetto::reject() {
  if (inCorso_) {
    annullato_ = true;
    return;
  }
  QDialog::reject();
}

// The event is ignored so the window stays up until the model returns; Genera then calls reject if
// chiusuraRichiesta_ is set and the run did not complete.
void TFormGeneraDaPicchetto::closeEvent(QCloseEvent* e) {
  if (inCorso_) {
    // The run stops first; the window closes once it has.
    annullato_ = true;
    chiusuraRichiesta_ = true;
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

// The window lives on the stack for one modal session; ColonneCambiate is wired only when the
// parent is the main window, which then refreshes through ImpostaTutto.
void ApriGenerazionePicchetto(TContestoProgramma& contesto, QWidget* parent) {
  TFormGeneraDaPicchetto f(contesto, parent);
  if (auto* principale = qobject_cast<TFormPrinc*>(parent)) {
    f.ColonneCambiate = [principale] { principale->ImpostaTutto(); };
  }
  f.exec();
}

}  // namespace calvendo::ui
