/*
 * Builds the error-debugging dialog. The constructor lays out two read-only tables, a warning
 * label and a toggle button, then calls Aggiorna. Aggiorna asks the condition manager to debug the
 * winning column and fills the refusal table from ListaCondizioniErrate. It also compares each
 * position's winning mask with the forecast mask to fill the second table, and chooses which
 * widgets show. Double-clicking a refusal row passes a copy of its TErrore to the editor callback
 * and then rebuilds both tables. A process-wide default opener, held in a function-local static,
 * is used whenever the constructor receives none.
 */
#include "ui/FormDebugErrori.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "conditions/Gestore.h"
#include "model/Enumerazione.h"

namespace calvendo::ui {

namespace {

// Builds a read-only table with the given captions. It allows one whole row to be selected at a
// time, stretches its columns over the width and sizes its rows to the font height plus 6 pixels;
// parent owns it through Qt's object tree.
QTableWidget* Tabella(const QStringList& colonne, QWidget* parent) {
  auto* t = new QTableWidget(0, static_cast<int>(colonne.size()), parent);
  t->setHorizontalHeaderLabels(colonne);
  t->verticalHeader()->setVisible(false);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
  return t;
}

// Appends one row at the bottom and puts each text in the column of its index; the table takes
// ownership of the new items.
void AggiungiRiga(QTableWidget* t, const QStringList& testi) {
  const int r = t->rowCount();
  t->insertRow(r);
  for (int c = 0; c < testi.size(); ++c) t->setItem(r, c, new QTableWidgetItem(testi[c]));
}

// Marks of a position as text: signs "1", "X", "2" run together; exact
// scores by name, the first followed by "..." when there are more.
QString Marche(int pos, unsigned maschera) {
  return QString::fromStdString(pos <= 20 ? SegnoToStr(maschera) : RisultatiToStr(maschera, 1));
}

}  // namespace

namespace {
// Being a function-local static, the shared opener is created empty on first use and is the same
// object for every dialog built afterwards.
TApriEditoreCondizione& ApriEditorePredefinito() {
  static TApriEditoreCondizione apri;
  return apri;
}
}  // namespace

// Dialogs already built keep the copy of the opener they took in their constructor; only dialogs
// created later see the replacement.
void ImpostaApriEditorePredefinito(TApriEditoreCondizione apri) {
  ApriEditorePredefinito() = std::move(apri);
}

// A count of zero gives false, and so does a count of several.
bool DebugPossibile(const T_Colonna& colVin, int lunghezzaColonna) {
  return ContaColonne(colVin, lunghezzaColonna) == 1;
}

// The manager is held by reference and must outlive the dialog, while schedina, forecast and
// winning column are stored as members. An empty apriEditore falls back to the default opener
// current at this moment.
TFormDebug::TFormDebug(T_GestoreCondizionamenti& condizionamenti, const T_Schedina& schedina,
                       const T_Colonna& pronostico, const T_Colonna& colVin,
                       TApriEditoreCondizione apriEditore, QWidget* parent)
    : QDialog(parent),
      condizionamenti_(condizionamenti),
      schedina_(schedina),
      pronosticoSistema_(pronostico),
      colVin_(colVin),
      apriEditore_(apriEditore ? std::move(apriEditore) : ApriEditorePredefinito()) {
  setObjectName(QStringLiteral("FormDebug"));
  setWindowTitle(QStringLiteral("Debugging degli Errori"));
  setMinimumSize(560, 480);

  pannelloCondizioni_ = new QWidget(this);
  auto* lc = new QVBoxLayout(pannelloCondizioni_);
  lc->setContentsMargins(0, 0, 0, 0);
  lc->addWidget(new QLabel(QStringLiteral("Condizioni non rispettate"), pannelloCondizioni_));
  condizioni_ =
      Tabella({QStringLiteral("Condizione"), QStringLiteral("Tipo"), QStringLiteral("Punteggio")},
              pannelloCondizioni_);
  condizioni_->setObjectName(QStringLiteral("Condizioni"));
  // The tooltip is fixed here, from the same member that ApriCondizione checks before opening
  // anything.
  condizioni_->setToolTip(
      apriEditore_ ? QStringLiteral("Doppio clic per modificare la condizione")
                   : QStringLiteral("La modifica delle condizioni da questa finestra non è "
                                    "ancora disponibile"));
  lc->addWidget(condizioni_);

  pronostico_ = Tabella(
      {QStringLiteral("Incontro"), QStringLiteral("Pronostico"), QStringLiteral("Risultato")},
      this);
  pronostico_->setObjectName(QStringLiteral("Pronostico"));

  avviso_ = new QLabel(
      QStringLiteral("La colonna vincente non rientra nel pronostico: il debug delle "
                     "condizioni su una combinazione esterna al pronostico non ha senso."),
      this);
  avviso_->setWordWrap(true);
  visCondizioni_ = new QPushButton(QStringLiteral("Vis. Condizioni"), this);
  visCondizioni_->setObjectName(QStringLiteral("VisCondizioni"));
  auto* chiudi = new QPushButton(QStringLiteral("Chiudi"), this);
  auto* pulsanti = new QHBoxLayout();
  pulsanti->addWidget(visCondizioni_);
  pulsanti->addStretch();
  pulsanti->addWidget(chiudi);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pannelloCondizioni_, 1);
  layout->addWidget(new QLabel(QStringLiteral("Partite fuori dal pronostico"), this));
  layout->addWidget(pronostico_, 1);
  layout->addWidget(avviso_);
  layout->addLayout(pulsanti);

  // The button is visible only while the result lies outside the forecast, because Aggiorna hides
  // it otherwise. Each click flips the panel and swaps the caption to match.
  connect(visCondizioni_, &QPushButton::clicked, this, [this] {
    const bool vis = pannelloCondizioni_->isHidden();
    pannelloCondizioni_->setVisible(vis);
    visCondizioni_->setText(vis ? QStringLiteral("Nas. Condizioni")
                                : QStringLiteral("Vis. Condizioni"));
  });
  // The clicked column is ignored, since the refusal index is stored on the row's first cell.
  connect(condizioni_, &QTableWidget::cellDoubleClicked, this,
          [this](int riga, int) { ApriCondizione(riga); });
  connect(chiudi, &QPushButton::clicked, this, &QDialog::accept);
  // The tables are filled only once every widget exists, because Aggiorna touches all of them.
  Aggiorna();
}

void TFormDebug::Aggiorna() {
  // Emptying both tables first keeps repeated calls from stacking duplicate rows.
  condizioni_->setRowCount(0);
  pronostico_->setRowCount(0);

  condizionamenti_.DebugCondizioni(colVin_, false);
  const auto& errori = condizionamenti_.ListaCondizioniErrate;
  for (std::size_t i = 0; i < errori.size(); ++i) {
    const TErrore& e = errori[i];
    AggiungiRiga(condizioni_, {QString::fromStdString(e.NomeCond), QString::fromStdString(e.NomePt),
                               QString::fromStdString(e.Punteggio)});
    // The list index is stored as user data on the first cell, so that ApriCondizione reaches the
    // TErrore from the row without relying on the row number.
    condizioni_->item(condizioni_->rowCount() - 1, 0)->setData(Qt::UserRole, static_cast<int>(i));
  }

  proVerificato_ = true;
  for (int pos = 1; pos <= kNumeroPosizioni; ++pos) {
    const unsigned vin = colVin_.Maschera(pos);
    const unsigned pro = pronosticoSistema_.Maschera(pos);
    // A match is listed only when the winning column marks something there and shares no bit with
    // the forecast. For example, vin 2 and pro 5 give 2 & 5 = 0, so the match is listed; pro 6
    // gives 2, so it is skipped. A vin of 0 is always skipped.
    if (vin == 0 || (vin & pro) != 0) continue;
    proVerificato_ = false;
    const QString incontro = QString::fromStdString(schedina_[pos].SquadraCasa.Testo()) +
                             QLatin1Char('-') +
                             QString::fromStdString(schedina_[pos].SquadraFuoriCasa.Testo());
    AggiungiRiga(pronostico_, {incontro, Marche(pos, pro), Marche(pos, vin)});
  }

  // The three widgets switch together. With everything inside the forecast only the refusals show.
  // Otherwise the panel starts hidden and the warning shows, along with the button reset to its
  // showing caption.
  pannelloCondizioni_->setVisible(proVerificato_);
  visCondizioni_->setVisible(!proVerificato_);
  visCondizioni_->setText(QStringLiteral("Vis. Condizioni"));
  avviso_->setVisible(!proVerificato_);
}

void TFormDebug::ApriCondizione(int riga) {
  // Without an opener a double-click does nothing, as the tooltip says.
  if (!apriEditore_) return;
  const QTableWidgetItem* cella = condizioni_->item(riga, 0);
  if (cella == nullptr) return;
  const auto ind = static_cast<std::size_t>(cella->data(Qt::UserRole).toInt());
  const auto& errori = condizionamenti_.ListaCondizioniErrate;
  // The bounds check covers a stored index that no longer fits the manager's list.
  if (ind >= errori.size()) return;
  // The editor receives a copy of its own, so it does not depend on the manager's list while it
  // runs.
  const TErrore errore = errori[ind];
  apriEditore_(errore);
  // The edited condition may now accept the column: explain it again and
  // stay on the same row.
  Aggiorna();
  // The old row is clamped to the new count. If row 3 was double-clicked and only 2 refusals
  // remain, min(3, 1) selects row 1.
  if (condizioni_->rowCount() > 0) {
    condizioni_->selectRow(std::min(riga, condizioni_->rowCount() - 1));
  }
}

}  // namespace calvendo::ui
