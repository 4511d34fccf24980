/*
 * Builds the merge progress dialog and carries out the progress interface. Every call first checks
 * whether it runs on the dialog's thread: there it acts at once, elsewhere it queues the same work
 * onto that thread. Inizia resets and shows the dialog, Riporta feeds Aggiorna, ElaboraMessaggi
 * handles pending events, and Termina hides the dialog. reject only raises the atomic flag that
 * Annullato reads.
 */
#include "ui/FormAccorpamento.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace calvendo::ui {

namespace {

// Pending events are handled at most this often: the merge asks after every
// anchor column, which on a large list is far more often than the screen needs.
constexpr qint64 kIntervalloMessaggiMs = 40;

}  // namespace

TFormAccorpamento::TFormAccorpamento(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormAccorpa"));
  setWindowTitle(QStringLiteral("Accorpamento In Corso.."));
  setWindowModality(Qt::ApplicationModal);

  labelPasso_ = new QLabel(this);
  labelPasso_->setObjectName(QStringLiteral("LabelPasso"));
  barra_ = new QProgressBar(this);
  barra_->setObjectName(QStringLiteral("Gauge"));
  barra_->setRange(0, 100);
  barra_->setValue(0);
  barra_->setMinimumWidth(320);
  annulla_ = new QPushButton(QStringLiteral("Annulla"), this);
  annulla_->setObjectName(QStringLiteral("BtnAnnulla"));
  connect(annulla_, &QPushButton::clicked, this, &TFormAccorpamento::reject);

  auto* pulsanti = new QHBoxLayout;
  pulsanti->addStretch();
  pulsanti->addWidget(annulla_);
  pulsanti->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(labelPasso_);
  layout->addWidget(barra_);
  layout->addLayout(pulsanti);
  // The size is fixed to the hint computed while the label is still empty, so the dialog cannot be
  // resized.
  setFixedSize(sizeHint());
}

bool TFormAccorpamento::SulThreadDellaFinestra() const {
  return QThread::currentThread() == thread();
}

void TFormAccorpamento::Inizia(std::string_view titolo) {
  // The flag is cleared at once on the caller's thread, not in the queued lambda, so Annullato is
  // false for the new run even while the showing is still queued.
  annullato_ = false;
  // The view is copied into a QString here, on the calling thread, so the queued lambda owns its
  // text after the caller's buffer is gone.
  const QString testo = QString::fromUtf8(titolo.data(), static_cast<qsizetype>(titolo.size()));
  auto mostra = [this, testo] {
    if (!testo.isEmpty()) setWindowTitle(testo);
    passo_ = -1;
    labelPasso_->clear();
    barra_->setValue(0);
    show();
    raise();
    // With the timer invalid, the first ElaboraMessaggi of the run handles events at once instead
    // of waiting out 40 ms left over from an earlier run.
    ultimiMessaggi_.invalidate();
  };
  if (SulThreadDellaFinestra()) {
    mostra();
  } else {
    QMetaObject::invokeMethod(this, mostra, Qt::QueuedConnection);
  }
}

void TFormAccorpamento::Riporta(int passo, double percentuale) {
  if (SulThreadDellaFinestra()) {
    Aggiorna(passo, percentuale);
  } else {
    QMetaObject::invokeMethod(
        this, [this, passo, percentuale] { Aggiorna(passo, percentuale); }, Qt::QueuedConnection);
  }
}

void TFormAccorpamento::Aggiorna(int passo, double percentuale) {
  if (passo != passo_) {
    passo_ = passo;
    labelPasso_->setText(QStringLiteral("Passo ") + QString::number(passo));
  }
  if (!std::isfinite(percentuale)) return;
  const int valore = static_cast<int>(std::lround(std::clamp(percentuale, 0.0, 100.0)));
  // Small moves are skipped to save repaints: with the gauge at 10, a value of 13 is ignored and
  // 15 is shown. Values 0 and 100 always pass, so a run starts empty and ends full.
  if (valore == 0 || valore == 100 || valore > barra_->value() + 4) barra_->setValue(valore);
}

void TFormAccorpamento::ElaboraMessaggi() {
  // A worker thread has nothing to pump: the interface thread runs on its own.
  if (!SulThreadDellaFinestra()) return;
  if (ultimiMessaggi_.isValid() && ultimiMessaggi_.elapsed() < kIntervalloMessaggiMs) return;
  QCoreApplication::processEvents();
  ultimiMessaggi_.start();
}

void TFormAccorpamento::Termina() {
  if (SulThreadDellaFinestra()) {
    hide();
  } else {
    QMetaObject::invokeMethod(this, &QWidget::hide, Qt::QueuedConnection);
  }
}

void TFormAccorpamento::reject() {
  annullato_ = true;
  QDialog::reject();
}

}  // namespace calvendo::ui
