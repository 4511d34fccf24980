/*
 * Builds the archive-view dialog: a multi-selection list of condition families and option controls
 * on the left, a read-only grid on the right, and print, spreadsheet-export and close buttons
 * below. Aggiorna reads the choices, gets a TVistaArchivio from CostruisciVistaArchivio, keeps it
 * in vista_ and writes one row per contest plus a trailing footer row. Colora and Piede then work
 * only on the stored vista_ and the existing grid, so toggling colours or changing the footer
 * calculation redraws without building the view again. Family and sign changes rebuild the view
 * only once the window has been shown; the first show triggers the first build.
 */
#include "ui/FormVisualizzazioneArchivio.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "document/Sistema.h"
#include "ui/EsportaGriglia.h"
#include "ui/FormSaver.h"
#include "ui/FormStampaTabella.h"

namespace calvendo::ui {

namespace {

// "Pos.", year, "Conc.", prize pool, column, payout, winners.
constexpr int kFisse = 7;

// Formats a grid figure in the user's locale without thousands separators: real values get two
// decimals, the others are rounded to a whole number, so 1234.5 gives 1234.50 (with the locale's
// decimal mark) when real and 1235 when not, since llround rounds halves away from zero.
QString Numero(double v, bool reale) {
  QLocale l;
  l.setNumberOptions(QLocale::OmitGroupSeparator);
  return reale ? l.toString(v, 'f', 2) : l.toString(static_cast<qlonglong>(std::llround(v)));
}

// Makes a grid cell that can be selected but never edited; numeric cells are right-aligned so
// figures of different lengths line up.
QTableWidgetItem* Cella(const QString& testo, bool numero = true) {
  auto* i = new QTableWidgetItem(testo);
  i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  if (numero) i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return i;
}

}  // namespace

TFormVisualizzazioneArchivio::TFormVisualizzazioneArchivio(T_Sistema& sistema, QWidget* parent)
    : QDialog(parent), sistema_(sistema) {
  setWindowTitle(QStringLiteral("Visualizzazione Archivio"));
  setObjectName(QStringLiteral("FormVisualizzazioneArchivio"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);

  // Several families may be chosen at once; each selected row sets the matching flag in the
  // options passed to CostruisciVistaArchivio, by row index.
  famiglie_ = new QListWidget(this);
  famiglie_->setObjectName(QStringLiteral("Famiglie"));
  famiglie_->setSelectionMode(QAbstractItemView::MultiSelection);
  for (const char* nome : kNomiFamiglieVista) famiglie_->addItem(QString::fromUtf8(nome));
  // Preselects the NumeroDiSegni family so the first view has at least one family of scores.
  famiglie_->item(static_cast<int>(TFamigliaVista::NumeroDiSegni))->setSelected(true);
  famiglie_->setToolTip(QStringLiteral("Le famiglie di condizioni di cui mostrare i punteggi"));
  // Caps the list at its widest name plus room for the frame and scroll bar, so the grid gets the
  // remaining width.
  famiglie_->setMaximumWidth(famiglie_->sizeHintForColumn(0) + 40);

  segni_ = new QComboBox(this);
  segni_->setObjectName(QStringLiteral("SegniDaConsiderare"));
  segni_->addItems({QStringLiteral("Tutti"), QStringLiteral("Partite del Pron.")});
  esatti_ = new QCheckBox(QStringLiteral("Evidenzia punteggi e&satti"), this);
  esatti_->setObjectName(QStringLiteral("EvidenziaEsatti"));
  errati_ = new QCheckBox(QStringLiteral("Evidenzia punteggi e&rrati"), this);
  errati_->setObjectName(QStringLiteral("EvidenziaErrati"));
  calcola_ = new QComboBox(this);
  calcola_->setObjectName(QStringLiteral("Calcola"));
  calcola_->addItems({QStringLiteral("Valori Medi"), QStringLiteral("Valori Minimi"),
                      QStringLiteral("Valori Massimi")});

  griglia_ = new QTableWidget(this);
  griglia_->setObjectName(QStringLiteral("Griglia"));
  griglia_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  griglia_->verticalHeader()->setVisible(false);
  griglia_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Rows are a little taller than the text so the monospaced column strings are not clipped.
  griglia_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  griglia_->setMinimumWidth(320);
  NonRicordare(*griglia_);

  auto* stampa = new QPushButton(QStringLiteral("S&tampa"), this);
  stampa->setObjectName(QStringLiteral("Stampa"));
  auto* excel = new QPushButton(QStringLiteral("&Excel"), this);
  excel->setObjectName(QStringLiteral("Excel"));
  auto* chiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
  chiudi->setObjectName(QStringLiteral("Chiudi"));
  // With auto-default off, Enter pressed inside the dialog does not fire print or export by
  // accident.
  for (QPushButton* b : {stampa, excel, chiudi}) b->setAutoDefault(false);
  connect(stampa, &QPushButton::clicked, this,
          [this] { StampaGriglia(griglia_, windowTitle(), this); });
  connect(excel, &QPushButton::clicked, this,
          [this] { EsportaGriglia(griglia_, QString(), this); });
  connect(chiudi, &QPushButton::clicked, this, &QDialog::accept);

  auto* scelte = new QVBoxLayout;
  auto* etichetta = new QLabel(QStringLiteral("Con&dizioni:"), this);
  etichetta->setBuddy(famiglie_);
  scelte->addWidget(etichetta);
  scelte->addWidget(famiglie_, 1);
  auto* forma = new QFormLayout;
  forma->addRow(QStringLiteral("Se&gni da Consid."), segni_);
  forma->addRow(QStringLiteral("C&alcola"), calcola_);
  scelte->addLayout(forma);
  scelte->addWidget(esatti_);
  scelte->addWidget(errati_);
  auto* centro = new QHBoxLayout;
  centro->addLayout(scelte);
  centro->addWidget(griglia_, 1);
  auto* pulsanti = new QHBoxLayout;
  pulsanti->addStretch();
  pulsanti->addWidget(stampa);
  pulsanti->addWidget(excel);
  pulsanti->addWidget(chiudi);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(centro, 1);
  layout->addLayout(pulsanti);
  resize(900, 560);

  // The figures follow the choices, once the window is shown (a kept window
  // gets its choices back before that).
  connect(famiglie_, &QListWidget::itemSelectionChanged, this, [this] {
    // Before the first show a kept window may restore its selection, and each restored change
    // would otherwise rebuild the whole view; showEvent does the single first build instead.
    if (mostrata_) Aggiorna();
  });
  connect(segni_, &QComboBox::currentIndexChanged, this, [this] {
    if (mostrata_) Aggiorna();
  });
  connect(esatti_, &QCheckBox::toggled, this, &TFormVisualizzazioneArchivio::Colora);
  connect(errati_, &QCheckBox::toggled, this, &TFormVisualizzazioneArchivio::Colora);
  connect(calcola_, &QComboBox::currentIndexChanged, this, &TFormVisualizzazioneArchivio::Piede);
}

void TFormVisualizzazioneArchivio::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Only the first show builds the grid; later shows (after hiding the dialog) keep the grid as it
  // was.
  if (!mostrata_) {
    mostrata_ = true;
    Aggiorna();
  }
}

// The family flags are taken by list row, so the row order must match the order of
// kNomiFamiglieVista and of TOpzioniVista::Famiglie.
void TFormVisualizzazioneArchivio::Aggiorna() {
  TOpzioniVista opzioni;
  for (int f = 0; f < kFamiglieVista; ++f) {
    opzioni.Famiglie[static_cast<std::size_t>(f)] = famiglie_->item(f)->isSelected();
  }
  opzioni.SoloPronostico = segni_->currentIndex() == 1;
  // The wait cursor covers the view build, which may take a while, and is restored at the end of
  // this method.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  vista_ = CostruisciVistaArchivio(sistema_, opzioni);

  // Keeps the grid from emitting signals for each cell while it is cleared and refilled.
  const QSignalBlocker blocco(griglia_);
  griglia_->clear();
  // Seven fixed columns, then one per condition column of the view; cell j of a row goes to grid
  // column kFisse + j and takes its format from vista_.Colonne[j].
  const int colonne = kFisse + static_cast<int>(vista_.Colonne.size());
  griglia_->setColumnCount(colonne);
  // One extra row at the bottom holds the footer written by Piede.
  griglia_->setRowCount(static_cast<int>(vista_.Righe.size()) + 1);
  QStringList titoli = {QStringLiteral("Pos."),    QStringLiteral("Anno"),
                        QStringLiteral("Conc."),   QStringLiteral("Montepremi"),
                        QStringLiteral("Colonna"), QStringLiteral("Quota"),
                        QStringLiteral("Vinc.")};
  // The fixed titles must stay in the same order and number as kFisse and the setItem calls below.
  for (const TColonnaVista& c : vista_.Colonne) titoli << QString::fromStdString(c.Titolo);
  griglia_->setHorizontalHeaderLabels(titoli);
  // A monospaced font keeps the characters of the winning columns aligned from row to row; the
  // style hint picks another monospaced font when this one is not installed.
  QFont fisso(QStringLiteral("Liberation Mono"));
  fisso.setStyleHint(QFont::Monospace);
  for (int r = 0; r < static_cast<int>(vista_.Righe.size()); ++r) {
    const TRigaVista& v = vista_.Righe[static_cast<std::size_t>(r)];
    // Indice is zero-based, so the first contest shows position 1.
    griglia_->setItem(r, 0, Cella(QString::number(v.Indice + 1)));
    griglia_->setItem(r, 1, Cella(QString::number(v.Anno)));
    griglia_->setItem(r, 2, Cella(QString::number(v.Numero)));
    griglia_->setItem(r, 3, Cella(Numero(v.Montepremi, true)));
    QTableWidgetItem* colonna = Cella(QString::fromStdString(v.Colonna), false);
    colonna->setFont(fisso);
    griglia_->setItem(r, 4, colonna);
    griglia_->setItem(r, 5, Cella(Numero(v.Quota, true)));
    griglia_->setItem(r, 6, Cella(QString::number(v.Vincitori)));
    // A score missing for a contest leaves an empty cell, which Colora then shows uncoloured.
    for (std::size_t j = 0; j < v.Celle.size(); ++j) {
      const TCellaVista& c = v.Celle[j];
      griglia_->setItem(r, kFisse + static_cast<int>(j),
                        Cella(c.Presente ? Numero(c.Valore, vista_.Colonne[j].Reale) : QString()));
    }
  }
  // A fresh grid has no colours and no footer, so both are applied here from the current check
  // boxes and calculation choice.
  Colora();
  Piede();
  QApplication::restoreOverrideCursor();
}

// Reapplies the colours from the stored view only; on its own it runs when either check box is
// toggled.
void TFormVisualizzazioneArchivio::Colora() {
  const bool esatti = esatti_->isChecked();
  const bool errati = errati_->isChecked();
  for (int r = 0; r < static_cast<int>(vista_.Righe.size()); ++r) {
    const TRigaVista& v = vista_.Righe[static_cast<std::size_t>(r)];
    for (std::size_t j = 0; j < v.Celle.size(); ++j) {
      QTableWidgetItem* item = griglia_->item(r, kFisse + static_cast<int>(j));
      // Skips grid columns that have no item.
      if (item == nullptr) continue;
      // Giudizio above zero marks a score the conditions accept, below zero one they reject;
      // missing scores count as 0 and are never coloured.
      const int g = v.Celle[j].Presente ? v.Celle[j].Giudizio : 0;
      if (g > 0 && esatti) {
        item->setBackground(QColor(150, 230, 150));
        item->setForeground(Qt::black);
      } else if (g < 0 && errati) {
        item->setBackground(QColor(240, 140, 140));
        item->setForeground(Qt::black);
      } else {
        // Clearing the roles, rather than setting white and black, brings the cell back to the
        // style's own colours when a box is unchecked.
        item->setData(Qt::BackgroundRole, QVariant());
        item->setData(Qt::ForegroundRole, QVariant());
      }
    }
  }
}

// Rewrites the footer row from PiedeVista for the chosen calculation; it also runs alone when the
// calculation combo changes.
void TFormVisualizzazioneArchivio::Piede() {
  const int riga = static_cast<int>(vista_.Righe.size());
  // Until Aggiorna has run the grid has no footer row, so a calculation change made before the
  // window is shown does nothing here.
  if (griglia_->rowCount() <= riga) return;
  const TCalcoloVista calcolo = static_cast<TCalcoloVista>(calcola_->currentIndex());
  const std::vector<std::optional<double>> piede = PiedeVista(vista_, calcolo);
  QFont grassetto = griglia_->font();
  grassetto.setBold(true);
  auto* titolo = Cella(calcola_->currentText(), false);
  titolo->setFont(grassetto);
  griglia_->setItem(riga, 4, titolo);
  for (std::size_t j = 0; j < piede.size(); ++j) {
    // Averages are always shown with decimals, since the mean of whole numbers can be fractional;
    // minimum and maximum keep the column's own format, and a column with no value gets an empty
    // cell.
    auto* item = Cella(
        piede[j] ? Numero(*piede[j], calcolo == TCalcoloVista::Medi || vista_.Colonne[j].Reale)
                 : QString());
    item->setFont(grassetto);
    griglia_->setItem(riga, kFisse + static_cast<int>(j), item);
  }
}

}  // namespace calvendo::ui
