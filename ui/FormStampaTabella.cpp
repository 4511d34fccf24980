/*
 * Prints the rows of a QTableView through the StampaGriglia helpers. The user picks a row range or
 * the selected rows, and chooses whether to print in colour. StampaSu collects these options,
 * together with a scale taken from the view's width, and draws on any printer it is given. Stampa
 * runs the print dialog on the member printer and then draws, while Anteprima draws into a
 * preview; each records its page count and closes the window.
 */
#include "ui/FormStampaTabella.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include "printing/StampaGriglia.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

const QString kErroreStampa = QStringLiteral("Impossibile Stampare la Tabella");

}  // namespace

TFormStampaTabella::TFormStampaTabella(QTableView* griglia, const QString& titolo, QWidget* parent)
    : QDialog(parent), griglia_(griglia), titolo_(titolo), stampante_(QPrinter::HighResolution) {
  setObjectName(QStringLiteral("FormStampaTabella"));
  setWindowTitle(QStringLiteral("Stampa Tabella"));
  setMinimumWidth(320);
  stampa::ImpostaStampanteTabella(stampante_);

  // Rows are counted in the order RigheInOrdine returns them, and the spin boxes number them from
  // 1.
  const int righe = static_cast<int>(stampa::RigheInOrdine(*griglia_).size());

  auto* gruppo = new QGroupBox(QStringLiteral("Righe da Stampare"), this);
  radioInt_ = new QRadioButton(QStringLiteral("Specifica l'intervallo"), gruppo);
  radioInt_->setObjectName(QStringLiteral("RadioInt"));
  pos1_ = new QSpinBox(gruppo);
  pos1_->setObjectName(QStringLiteral("Pos1"));
  pos2_ = new QSpinBox(gruppo);
  pos2_->setObjectName(QStringLiteral("Pos2"));
  // With an empty table the range is 1 to 1, so the boxes never get an empty range.
  for (QSpinBox* s : {pos1_, pos2_}) s->setRange(1, std::max(1, righe));
  pos1_->setValue(1);
  pos2_->setValue(std::max(1, righe));
  radioSel_ = new QRadioButton(QStringLiteral("Righe selezionate"), gruppo);
  radioSel_->setObjectName(QStringLiteral("RadioSel"));
  radioInt_->setChecked(true);
  // Without selected rows, the only choice is the range.
  radioSel_->setEnabled(!stampa::RigheSelezionate(*griglia_).empty());

  auto* intervallo = new QFormLayout();
  intervallo->setContentsMargins(24, 0, 0, 0);
  intervallo->addRow(QStringLiteral("Riga iniziale"), pos1_);
  intervallo->addRow(QStringLiteral("Riga finale"), pos2_);
  auto* lg = new QVBoxLayout(gruppo);
  lg->addWidget(radioInt_);
  lg->addLayout(intervallo);
  lg->addWidget(radioSel_);

  checkColor_ = new QCheckBox(QStringLiteral("Stampa a colori"), this);
  checkColor_->setObjectName(QStringLiteral("CheckColor"));
  checkColor_->setChecked(true);

  stampa_ = new QPushButton(QStringLiteral("Stampa"), this);
  stampa_->setObjectName(QStringLiteral("Stampa"));
  stampa_->setDefault(true);
  anteprima_ = new QPushButton(QStringLiteral("Anteprima"), this);
  anteprima_->setObjectName(QStringLiteral("Anteprima"));
  annulla_ = new QPushButton(QStringLiteral("Annulla"), this);
  annulla_->setObjectName(QStringLiteral("Annulla"));
  auto* pulsanti = new QHBoxLayout();
  pulsanti->addStretch();
  pulsanti->addWidget(stampa_);
  pulsanti->addWidget(anteprima_);
  pulsanti->addWidget(annulla_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(gruppo);
  layout->addWidget(checkColor_);
  layout->addStretch();
  layout->addLayout(pulsanti);

  // The initial row never goes past the final one.
  auto limita = [this] {
    // Only the initial row moves: setting the final row to 3 while the initial row is 5 brings the
    // initial row to 3, and raising the initial row to 7 while the final row is 5 puts it back at
    // 5.
    if (pos1_->value() > pos2_->value()) pos1_->setValue(pos2_->value());
  };
  connect(pos1_, &QSpinBox::valueChanged, this, limita);
  connect(pos2_, &QSpinBox::valueChanged, this, limita);
  connect(radioInt_, &QRadioButton::toggled, this, &TFormStampaTabella::AggiornaAbilitazioni);
  connect(stampa_, &QPushButton::clicked, this, &TFormStampaTabella::Stampa);
  connect(anteprima_, &QPushButton::clicked, this, &TFormStampaTabella::Anteprima);
  connect(annulla_, &QPushButton::clicked, this, &QDialog::reject);
  AggiornaAbilitazioni();
}

void TFormStampaTabella::AggiornaAbilitazioni() {
  pos1_->setEnabled(radioInt_->isChecked());
  pos2_->setEnabled(radioInt_->isChecked());
}

std::vector<int> TFormStampaTabella::RigheDaStampare() const {
  // The selected rows take priority whenever their radio is checked; otherwise the range is passed
  // as shown, from 1 up.
  if (radioSel_->isChecked()) return stampa::RigheSelezionate(*griglia_);
  return stampa::RigheIntervallo(*griglia_, pos1_->value(), pos2_->value());
}

int TFormStampaTabella::StampaSu(QPrinter& stampante) const {
  stampa::TOpzioniStampaGriglia o;
  o.Titolo = titolo_;
  o.Righe = RigheDaStampare();
  o.Colori = checkColor_->isChecked();
  o.Scala = stampa::ScalaStampaGriglia(griglia_->width());
  // The page count is returned; both callers treat a negative value as a failure.
  return stampa::StampaGrigliaSu(stampante, *griglia_, o);
}

void TFormStampaTabella::Stampa() {
  // The member printer keeps the user's dialog settings, and the preview in the same window uses
  // the same printer.
  QPrintDialog impostazioni(&stampante_, this);
  if (impostazioni.exec() != QDialog::Accepted) {
    // Cancelling the print dialog closes the whole window as rejected.
    reject();
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int pagine = StampaSu(stampante_);
  QApplication::restoreOverrideCursor();
  if (pagine < 0) {
    MessaggioProgramma(this, TipoMessaggio::Errore, kErroreStampa);
    reject();
    return;
  }
  pagineStampate_ = pagine;
  accept();
}

void TFormStampaTabella::Anteprima() {
  QPrintPreviewDialog anteprima(&stampante_, this);
  anteprima.setWindowTitle(QStringLiteral("Anteprima di Stampa"));
  bool errore = false;
  // The preview may repaint several times: errore stays set once any pass fails, and
  // pagineAnteprima_ keeps the count of the last successful pass.
  connect(&anteprima, &QPrintPreviewDialog::paintRequested, this, [this, &errore](QPrinter* p) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int pagine = StampaSu(*p);
    QApplication::restoreOverrideCursor();
    if (pagine < 0) {
      errore = true;
    } else {
      pagineAnteprima_ = pagine;
    }
  });
  anteprima.exec();
  if (errore) MessaggioProgramma(this, TipoMessaggio::Errore, kErroreStampa);
  // The window closes after the preview whether or not drawing failed.
  accept();
}

void TFormStampaTabella::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    anteprima_->click();
    return;
  }
  QDialog::keyPressEvent(e);
}

void StampaGriglia(QTableView* griglia, const QString& titolo, QWidget* parent) {
  // A null grid opens no window.
  if (griglia == nullptr) return;
  TFormStampaTabella f(griglia, titolo, parent);
  f.exec();
}

}  // namespace calvendo::ui
