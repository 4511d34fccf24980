/*
 * Asks whether slips print horizontally or vertically, starting from the setting in the
 * calibration. Only Stampa writes the choice back into the calibration; Annulla leaves it
 * unchanged.
 */
#include "ui/FormGeneraSchStampa.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "document/TaraturaSchedine.h"

namespace calvendo::ui {

TFormGeneraSchStampa::TFormGeneraSchStampa(T_TaraturaSchedine& taratura, QWidget* parent)
    : QDialog(parent), taratura_(taratura) {
  setObjectName(QStringLiteral("FormGeneraSchStampa"));
  setWindowTitle(QStringLiteral("Stampa schedine"));

  auto* gruppo = new QGroupBox(QStringLiteral("Orientamento delle schedine"), this);
  orizzontale_ = new QRadioButton(QStringLiteral("&Orizzontale"), gruppo);
  orizzontale_->setObjectName(QStringLiteral("RadioOrizzontale"));
  verticale_ = new QRadioButton(QStringLiteral("&Verticale"), gruppo);
  verticale_->setObjectName(QStringLiteral("RadioVerticale"));
  (taratura.Orizzontale ? orizzontale_ : verticale_)->setChecked(true);
  auto* lg = new QVBoxLayout(gruppo);
  lg->addWidget(orizzontale_);
  lg->addWidget(verticale_);

  auto* pulsanti = new QDialogButtonBox(this);
  QPushButton* stampa = pulsanti->addButton(QStringLiteral("Stampa"), QDialogButtonBox::AcceptRole);
  stampa->setObjectName(QStringLiteral("Stampa"));
  stampa->setDefault(true);
  QPushButton* annulla =
      pulsanti->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
  annulla->setObjectName(QStringLiteral("Annulla"));
  connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(gruppo);
  layout->addWidget(pulsanti);
  (taratura.Orizzontale ? orizzontale_ : verticale_)->setFocus();
}

// Reading orizzontale_ alone is enough, since unchecked means vertical; the calibration is written
// before the dialog closes, so the caller sees the new value after exec.
void TFormGeneraSchStampa::accept() {
  taratura_.Orizzontale = orizzontale_->isChecked();
  QDialog::accept();
}

// True only for Stampa; Escape or closing the window counts as rejection.
bool ChiediOrientamentoSchedine(QWidget* parent, T_TaraturaSchedine& taratura) {
  TFormGeneraSchStampa f(taratura, parent);
  return f.exec() == QDialog::Accepted;
}

}  // namespace calvendo::ui
