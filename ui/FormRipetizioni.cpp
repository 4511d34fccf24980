/*
 * Builds and runs the editor for one "Ripetizioni" element on top of TDialogoElementi. It has a
 * check list of the distances 1..kDistanze with buttons that check the first n, and a sum checkbox
 * that switches between the "Punti" picker and an interval grid with a computed minimum and
 * maximum. Mostra loads a T_Ripetizioni copy into the controls and Memorizza writes them back,
 * checking the intervals strictly only in sum mode. Each change of the distances clears the shown
 * range and rechecks whether analysis is allowed: one distance, or any number of them in sum mode.
 */
#include "ui/FormRipetizioni.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "conditions/CondizioniArchivio.h"
#include "conditions/Gestore.h"
#include "conditions/ProposteGruppi.h"
#include "document/Contesto.h"
#include "ui/GestoreGrid.h"
#include "ui/GraphPt.h"

namespace calvendo::ui {

TFormRipetizioni::TFormRipetizioni(TContestoProgramma& contesto, T_Cond_Common& condizione,
                                   bool elementoSingolo, QWidget* parent)
    : TDialogoElementi(contesto, condizione, QStringLiteral("Ripetizioni"), 62, elementoSingolo,
                       false, parent) {
  // The archive's size limits which distances get a tooltip and which shortcut buttons are
  // enabled.
  const int concorsi = contesto.Archivio.NumeroDiConcorsi();

  // The earlier contests, by distance.
  auto* riquadroConcorsi = new QGroupBox(QStringLiteral("Concorsi precedenti"), this);
  auto* lc = new QGridLayout(riquadroConcorsi);
  distanze_ = new QListWidget(riquadroConcorsi);
  // Row d - 1 holds distance d.
  for (int d = 1; d <= kDistanze; ++d) {
    auto* voce = new QListWidgetItem(QString::number(d), distanze_);
    voce->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    voce->setCheckState(Qt::Unchecked);
    // Distance d is archive index concorsi - d: with 500 contests, distance 1 is index 499 and
    // distance 3 is index 497; deeper distances get no tooltip.
    if (d <= concorsi) {
      const T_Concorso& k = contesto.Archivio.Concorso(concorsi - d);
      voce->setToolTip(QStringLiteral("Concorso n. %1 del %2").arg(k.Numero).arg(k.Anno()));
    }
  }
  distanze_->setCurrentRow(0);
  distanze_->setToolTip(
      QStringLiteral("1 è l'ultimo concorso dell'archivio, 2 il penultimo, ...; la barra "
                     "spaziatrice sceglie o toglie"));
  // Four digits' width plus 70 pixels.
  distanze_->setMaximumWidth(distanze_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) +
                             70);
  // The list spans rows 0..4 of column 0; the buttons fill columns 1 and 2 of rows 0..3, and the
  // stretch on row 4 keeps them at the top.
  lc->addWidget(distanze_, 0, 0, 5, 1);
  const int numeri[] = {1, 10, 20, 30, 40, 50, 100, 200};
  for (int i = 0; i < 8; ++i) {
    const int n = numeri[i];
    // The two widest captions end in a blank, as they always have.
    auto* b = new QPushButton(n >= 100 ? QStringLiteral("%1 ").arg(n) : QString::number(n),
                              riquadroConcorsi);
    b->setAutoDefault(false);
    b->setToolTip(n == 1 ? QStringLiteral("Solo l'ultimo concorso")
                         : QStringLiteral("Gli ultimi %1 concorsi").arg(n));
    // Button n is enabled only when the archive holds more than n contests: with exactly 200
    // contests "200 " is disabled and "100 " is enabled.
    b->setEnabled(concorsi > n);
    connect(b, &QPushButton::clicked, this, [this, n] { Primi(n); });
    // Two buttons a row: i = 0 goes to row 0, column 1; i = 1 to row 0, column 2; i = 7 to row 3,
    // column 2.
    lc->addWidget(b, i / 2, 1 + i % 2);
    primi_.emplace_back(n, b);
  }
  lc->setRowStretch(4, 1);

  somma_ = new QCheckBox(QStringLiteral("Somma le ripetizioni dei concorsi selezionati"), this);

  punti_ = NuovoPickerSet(QStringLiteral("Punti"), true, true);

  riquadroSomma_ = new QGroupBox(QStringLiteral("Valori ammissibili"), this);
  auto* ls = new QVBoxLayout(riquadroSomma_);
  intervalli_ = new TGestoreGrid(riquadroSomma_);
  intervalli_->SetLink(true);
  ls->addWidget(intervalli_);
  auto* rigaRicalcola = new QHBoxLayout;
  ricalcola_ = new QPushButton(QStringLiteral("Ricalcola"), riquadroSomma_);
  ricalcola_->setAutoDefault(false);
  ricalcola_->setToolTip(
      QStringLiteral("La somma più piccola e la più grande tra le colonne del pronostico"));
  minimo_ = NuovoLimite();
  massimo_ = NuovoLimite();
  rigaRicalcola->addWidget(ricalcola_);
  rigaRicalcola->addWidget(new QLabel(QStringLiteral("Minimo"), riquadroSomma_));
  rigaRicalcola->addWidget(minimo_);
  rigaRicalcola->addWidget(new QLabel(QStringLiteral("Massimo"), riquadroSomma_));
  rigaRicalcola->addWidget(massimo_);
  rigaRicalcola->addStretch(1);
  ls->addLayout(rigaRicalcola);

  auto* destra = new QVBoxLayout;
  destra->addWidget(somma_);
  destra->addWidget(punti_);
  destra->addWidget(riquadroSomma_);
  destra->addStretch(1);
  auto* tutto = new QHBoxLayout;
  tutto->addWidget(riquadroConcorsi);
  tutto->addLayout(destra, 1);
  Area()->addLayout(tutto);

  connect(distanze_, &QListWidget::itemChanged, this, [this] {
    // Check changes made while Caricando() is true are not counted as edits.
    if (Caricando()) return;
    DistanzeCambiate();
    Cambio();
  });
  connect(somma_, &QCheckBox::toggled, this, [this] {
    // The visibility is set before Cambio is reported.
    AdeguaModo();
    Cambio();
  });
  connect(intervalli_, &TGestoreGrid::modificato, this, &TFormRipetizioni::Cambio);
  connect(ricalcola_, &QPushButton::clicked, this, &TFormRipetizioni::Ricalcola);
}

QPushButton* TFormRipetizioni::PulsantePrimi(int n) const {
  // Any n that has no button gives nullptr.
  for (const auto& [numero, b] : primi_) {
    if (numero == n) return b;
  }
  return nullptr;
}

std::vector<std::int32_t> TFormRipetizioni::DistanzeScelte() const {
  std::vector<std::int32_t> d;
  for (int r = 0; r < distanze_->count(); ++r) {
    // Scanning the rows in order yields the distances ascending.
    if (distanze_->item(r)->checkState() == Qt::Checked) d.push_back(r + 1);
  }
  return d;
}

void TFormRipetizioni::ImpostaDistanze(const std::vector<std::int32_t>& d) {
  // Blocking signals keeps itemChanged from firing once per row; callers report the change
  // themselves, and distances outside 1..count are ignored.
  const QSignalBlocker blocco(distanze_);
  for (int r = 0; r < distanze_->count(); ++r) {
    const bool scelta = std::find(d.begin(), d.end(), r + 1) != d.end();
    distanze_->item(r)->setCheckState(scelta ? Qt::Checked : Qt::Unchecked);
  }
  // Repaints the list, whose signals were blocked while the checks changed.
  distanze_->viewport()->update();
}

void TFormRipetizioni::Primi(int n) {
  // Holds 1..n; ImpostaDistanze unchecks every other row.
  std::vector<std::int32_t> d(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) d[static_cast<std::size_t>(i)] = i + 1;
  ImpostaDistanze(d);
  DistanzeCambiate();
  Cambio();
}

void TFormRipetizioni::AdeguaModo() {
  const bool somma = somma_->isChecked();
  punti_->setVisible(!somma);
  riquadroSomma_->setVisible(somma);
  // The range is computed over the forecast's columns, so Ricalcola needs a system that comes from
  // the forecast.
  ricalcola_->setEnabled(Sistema().Sorgente.Provenienza == kProvenienzaPronostico);
  AggiornaPulsantiAnalisi();
}

void TFormRipetizioni::DistanzeCambiate() {
  // The shown range was computed for other distances.
  minimo_->clear();
  massimo_->clear();
  AggiornaPulsantiAnalisi();
}

void TFormRipetizioni::Ricalcola() {
  // A scratch condition is built by code from the current condition's set; if it is not a
  // T_Ripetizioni nothing is shown.
  auto prova = Condizione().LocCondizionamenti().Codice2PtrAllocato(41);
  auto* r = dynamic_cast<T_Ripetizioni*>(prova.get());
  if (r == nullptr) return;
  r->ConcorsiPrecedenti = DistanzeScelte();
  int minimo = 0;
  int massimo = 0;
  // When no range comes back the fields are emptied rather than left showing old numbers.
  if (EstremiSommaRipetizioni(*r, Sistema().Pronostico, LunghezzaColonna(), minimo, massimo)) {
    minimo_->setText(QString::number(minimo));
    massimo_->setText(QString::number(massimo));
  } else {
    minimo_->clear();
    massimo_->clear();
  }
}

void TFormRipetizioni::Mostra(const T_Cond_Common& copia) {
  // copia must be a T_Ripetizioni: the reference cast throws std::bad_cast otherwise.
  const auto& c = dynamic_cast<const T_Ripetizioni&>(copia);
  ImpostaDistanze(c.ConcorsiPrecedenti);
  somma_->setChecked(c.TipoSomma);
  CaricaPicker(*punti_, c.Punti);
  intervalli_->SetPunteggio(c.Somma);
  // The loaded intervals are marked as not modified.
  intervalli_->SetModificato(false);
  // Clears any range left from the previous element, then shows the controls of the loaded mode.
  DistanzeCambiate();
  AdeguaModo();
}

void TFormRipetizioni::Svuota() {
  // Only the picker and the intervals are reset; the distances and the sum mode stay.
  punti_->Azzera();
  intervalli_->AzzeraTutto();
}

bool TFormRipetizioni::Memorizza(T_Cond_Common& copia, bool mostraErrori) {
  auto& c = dynamic_cast<T_Ripetizioni&>(copia);
  const std::vector<std::int32_t> distanze = DistanzeScelte();
  // A sum can reach, per contest, every sign match of a column.
  const double massimo = static_cast<double>(std::max(0, LunghezzaColonna() - 1)) *
                         static_cast<double>(distanze.size());
  if (somma_->isChecked()) {
    // In sum mode a faulty interval set stops the save, with a message when mostraErrori is set.
    if (!intervalli_->GetPunteggio(c.Somma, true, massimo, 0, nullptr, mostraErrori)) return false;
  } else {
    // Hidden intervals are kept when they hold; faulty ones leave the set
    // as it was.
    intervalli_->GetPunteggio(c.Somma, true, massimo, 0, nullptr, false);
  }
  c.ConcorsiPrecedenti = distanze;
  c.TipoSomma = somma_->isChecked();
  punti_->SalvaSet(c.Punti);
  return true;
}

bool TFormRipetizioni::AnalisiAbilitata() const {
  if (!TDialogoElementi::AnalisiAbilitata()) return false;
  // somma_ is null until the constructor has created it, so calls made before then return false.
  if (somma_ == nullptr) return false;
  const std::size_t n = DistanzeScelte().size();
  // One distance is allowed in either mode; 3 distances only in sum mode; none never.
  return n == 1 || (somma_->isChecked() && n >= 1);
}

std::unique_ptr<T_Cond_Common> TFormRipetizioni::CondizioneDaAnalizzare(int& parte) {
  std::unique_ptr<T_Cond_Common> c = TDialogoElementi::CondizioneDaAnalizzare(parte);
  if (!c) return c;
  const auto& r = dynamic_cast<const T_Ripetizioni&>(*c);
  // A sum condition without intervals is refused with the focus on the grid, and nothing is
  // analysed.
  if (r.TipoSomma && r.Somma.NumeroDiIntervalli == 0) {
    Rifiuta(QStringLiteral("Non è stato impostato alcun intervallo."), intervalli_, true);
    return nullptr;
  }
  return c;
}

}  // namespace calvendo::ui
