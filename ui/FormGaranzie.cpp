/*
 * Runs the guarantee calculation and shows its result. TProgressoGaranzie lets the calculation
 * drive a QProgressDialog: Inizia shows it, Riporta sets step and percentage, ElaboraMessaggi lets
 * Qt handle pending events so Annulla can be clicked, and Termina hides it. EseguiGaranzie runs
 * CalcolaGaranzie on the current system with that window, and only after a complete run opens
 * TFormGaranzie on the system's ElencoVincite. That window lists one row per number of correct
 * matches from 7 to 15 and hides the per-case columns unless details are asked for.
 */
#include "ui/FormGaranzie.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "document/Contesto.h"
#include "reduction/Garanzie.h"
#include "ui/EsportaGriglia.h"
#include "ui/Finestre.h"
#include "ui/FormSaver.h"
#include "ui/FormStampaTabella.h"
#include "ui/Griglia.h"

namespace calvendo::ui {

// The dialog is deleted by the destructor; Qt also removes it from the parent's children at that
// point.
TProgressoGaranzie::TProgressoGaranzie(QWidget* parent) : finestra_(new QProgressDialog(parent)) {
  finestra_->setWindowTitle(QStringLiteral("Calcolo delle Garanzie"));
  finestra_->setCancelButtonText(QStringLiteral("Annulla"));
  finestra_->setWindowModality(Qt::WindowModal);
  // With auto-close and auto-reset off, reaching 100 neither hides nor resets the window; only
  // Termina hides it.
  finestra_->setAutoClose(false);
  finestra_->setAutoReset(false);
  // Shown at once, without QProgressDialog's usual delay.
  finestra_->setMinimumDuration(0);
  finestra_->setRange(0, 100);
  // Wide enough for its title, which a narrow window would cut.
  AllargaPerTitolo(finestra_);
  // The flag stays set even if the dialog is later reset, and Annullato also checks wasCanceled.
  QObject::connect(finestra_, &QProgressDialog::canceled, finestra_, [this] { annullato_ = true; });
}

TProgressoGaranzie::~TProgressoGaranzie() {
  delete finestra_;
}

void TProgressoGaranzie::Inizia(std::string_view titolo) {
  finestra_->setLabelText(QString::fromUtf8(titolo.data(), static_cast<qsizetype>(titolo.size())));
  finestra_->setValue(0);
  finestra_->show();
}

void TProgressoGaranzie::Riporta(int passo, double percentuale) {
  finestra_->setLabelText(QStringLiteral("Passo : %1").arg(passo));
  // The percentage is truncated, then clamped: 42.9 gives 42, 101.7 gives 100, and -3 gives 0.
  finestra_->setValue(std::clamp(static_cast<int>(percentuale), 0, 100));
}

bool TProgressoGaranzie::Annullato() const {
  return annullato_ || finestra_->wasCanceled();
}

void TProgressoGaranzie::ElaboraMessaggi() {
  // Everything runs on the interface thread, so without this call between steps the window would
  // not repaint and Annulla clicks would never arrive.
  QApplication::processEvents();
}

void TProgressoGaranzie::Termina() {
  finestra_->hide();
}

TFormGaranzie::TFormGaranzie(const std::array<TListaVincite, 9>& elenco, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("FormGaranzie"));
  setWindowTitle(QStringLiteral("Calcolo delle Garanzie del Sistema"));
  setMinimumSize(520, 360);

  griglia_ = CreaGriglia({}, 0, this);
  dettagli_ = new QCheckBox(QStringLiteral("Mostra i dettagli delle vincite"), this);
  dettagli_->setObjectName(QStringLiteral("Dettagli"));
  auto* chiudi = new QPushButton(QStringLiteral("Chiudi"), this);
  auto* stampa = new QPushButton(QStringLiteral("&Stampa"), this);
  auto* excel = new QPushButton(QStringLiteral("&Excel"), this);
  excel->setObjectName(QStringLiteral("Excel"));

  auto* pulsanti = new QHBoxLayout();
  pulsanti->addWidget(dettagli_);
  pulsanti->addStretch();
  pulsanti->addWidget(stampa);
  pulsanti->addWidget(excel);
  pulsanti->addWidget(chiudi);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(griglia_, 1);
  layout->addLayout(pulsanti);

  connect(chiudi, &QPushButton::clicked, this, &QDialog::accept);
  connect(excel, &QPushButton::clicked, this,
          [this] { EsportaGriglia(griglia_, QString(), this); });
  connect(stampa, &QPushButton::clicked, this,
          [this] { StampaGriglia(griglia_, QStringLiteral("Garanzie del Sistema"), this); });
  connect(dettagli_, &QCheckBox::toggled, this, &TFormGaranzie::AggiornaVisibilita);
  Elabora(elenco);
}

void TFormGaranzie::Elabora(const std::array<TListaVincite, 9>& elenco) {
  // maxCasi_ is the largest number of cases in any list; it decides how many extra column pairs
  // the grid gets.
  maxCasi_ = 0;
  for (const TListaVincite& l : elenco)
    maxCasi_ = std::max(maxCasi_, static_cast<int>(l.Casi.size()));
  QStringList colonne = {QStringLiteral("Partite"), QStringLiteral("Vinc."),
                         QStringLiteral("Perc.")};
  // Two columns per case: with at most 3 cases, the grid has 3 + 6 = 9 columns.
  for (int v = 1; v <= maxCasi_; ++v) {
    colonne << QStringLiteral("Caso %1\nVinc.").arg(v) << QStringLiteral("Caso %1\nPerc.").arg(v);
  }
  griglia_->clear();
  griglia_->setColumnCount(static_cast<int>(colonne.size()));
  griglia_->setHorizontalHeaderLabels(colonne);
  griglia_->setRowCount(0);
  // Entry k-7 holds the results for k correct matches; lists with no cases get no row, so row
  // numbers do not follow k.
  for (int k = 7; k <= 15; ++k) {
    const TListaVincite& l = elenco[static_cast<std::size_t>(k - 7)];
    if (l.Casi.empty()) continue;
    const int r = griglia_->rowCount();
    griglia_->insertRow(r);
    ImpostaCella(griglia_, r, 0, QString::number(k));
    // The winning-column count is shown as one number when the minimum equals the maximum, such as
    // "3", and otherwise as a range, such as "2-5".
    ImpostaCella(griglia_, r, 1,
                 l.ScVincentiMin == l.ScVincentiMax
                     ? Intero(l.ScVincentiMin)
                     : Intero(l.ScVincentiMin) + QLatin1Char('-') + Intero(l.ScVincentiMax));
    ImpostaCella(griglia_, r, 2, Numero(l.Perc, 2));
    // Case cells are filled only for rows with more than one case; rows with a single case leave
    // those columns without items.
    if (l.Casi.size() > 1) {
      for (std::size_t v = 0; v < l.Casi.size(); ++v) {
        const int c = 3 + 2 * static_cast<int>(v);
        ImpostaCella(griglia_, r, c, Intero(l.Casi[v].ScVincenti));
        griglia_->item(r, c)->setTextAlignment(Qt::AlignCenter);
        ImpostaCella(griglia_, r, c + 1, Numero(l.Casi[v].Perc, 2));
      }
    }
  }
  AggiornaVisibilita();
}

void TFormGaranzie::AggiornaVisibilita() {
  // With maxCasi_ of 1 or less the box is disabled and the case columns stay hidden even when it
  // is ticked.
  dettagli_->setEnabled(maxCasi_ > 1);
  const bool mostra = dettagli_->isChecked() && maxCasi_ > 1;
  for (int c = 3; c < griglia_->columnCount(); ++c) griglia_->setColumnHidden(c, !mostra);
}

bool EseguiGaranzie(TContestoProgramma& contesto, QWidget* parent, TFormSaver* saver) {
  // With no current system there is nothing to calculate, so the result is false.
  if (contesto.Sistema == nullptr) return false;
  bool completato = false;
  {
    TProgressoGaranzie progresso(parent);
    completato = CalcolaGaranzie(*contesto.Sistema, &progresso);
  }
  if (!completato) return false;
  // The window reads the results now; the saver restores its state before exec and records it
  // again afterwards.
  TFormGaranzie f(contesto.Sistema->ElencoVincite, parent);
  if (saver != nullptr) saver->Ripristina(f);
  f.exec();
  if (saver != nullptr) saver->Acquisisce(f);
  return true;
}

}  // namespace calvendo::ui
