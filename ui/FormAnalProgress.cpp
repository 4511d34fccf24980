#include "ui/FormAnalProgress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>
#include <thread>

#include "ui/Finestre.h"

namespace calvendo::ui {

QString TitoloAnalisiInCorso(bool archivio) {
  return archivio ? QStringLiteral("Analisi dell'archivio in corso...")
                  : QStringLiteral("Analisi delle combinazioni in corso...");
}

void TFrmAnalProgress::TProgressoLavoro::Riporta(int, double percentuale) {
  // One report per whole point is all the gauge can show; the window's rule
  // of more than 2 points is applied where the gauge is.
  if (!std::isfinite(percentuale)) return;
  const int v = static_cast<int>(std::clamp(percentuale, 0.0, 100.0));
  if (v == ultima_) return;
  ultima_ = v;
  emit f_.Percentuale(percentuale);
}

void TFrmAnalProgress::TProgressoLavoro::ElaboraMessaggi() {
  // On a worker thread there is nothing to do: the window's thread runs on
  // its own. Work run on the window's thread keeps the windows alive.
  if (QThread::currentThread() == f_.thread()) QCoreApplication::processEvents();
}

TFrmAnalProgress::TFrmAnalProgress(QWidget* principale) : QDialog(nullptr) {
  setObjectName(QStringLiteral("FrmAnalProgress"));
  // The main window of the program: the top of principale's parents.
  QWidget* w = principale != nullptr ? principale->window() : nullptr;
  while (w != nullptr && w->parentWidget() != nullptr) w = w->parentWidget()->window();
  principale_ = w;

  didascalia_ = new QLabel(this);
  didascalia_->setObjectName(QStringLiteral("Didascalia"));
  gauge_ = new QProgressBar(this);
  gauge_->setObjectName(QStringLiteral("Gauge"));
  gauge_->setRange(0, 100);
  gauge_->setValue(0);
  gauge_->setMinimumWidth(320);
  annulla_ = new QPushButton(QStringLiteral("Annulla"), this);
  annulla_->setObjectName(QStringLiteral("Annulla"));
  connect(annulla_, &QPushButton::clicked, this, &TFrmAnalProgress::reject);
  connect(this, &TFrmAnalProgress::Percentuale, this, &TFrmAnalProgress::MostraPercentuale);

  auto* pulsanti = new QHBoxLayout;
  pulsanti->addStretch();
  pulsanti->addWidget(annulla_);
  pulsanti->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(didascalia_);
  layout->addWidget(gauge_);
  layout->addLayout(pulsanti);
  Inizializza(false, 0);
}

TFrmAnalProgress::~TFrmAnalProgress() = default;

void TFrmAnalProgress::Inizializza(bool archivio, std::int64_t colonne) {
  const QString titolo = TitoloAnalisiInCorso(archivio);
  setWindowTitle(titolo);
  didascalia_->setText(titolo);
  ColonneIniz = colonne;
  ColonneEsaminate = 0;
  gauge_->setValue(0);
  annullato_.store(false);
  progresso_.Ricomincia();
  // The size of the caption, fixed: the main window keeps no size for it.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  AllargaPerTitolo(this);
  setFixedSize(sizeHint().expandedTo(minimumSize()));
}

void TFrmAnalProgress::Aggiorna() {
  ++ColonneEsaminate;
  if (ColonneIniz > 0) {
    MostraPercentuale(static_cast<double>(ColonneEsaminate) * 100.0 /
                      static_cast<double>(ColonneIniz));
  }
}

void TFrmAnalProgress::MostraPercentuale(double percentuale) {
  if (!std::isfinite(percentuale)) return;
  const int v = static_cast<int>(std::clamp(percentuale, 0.0, 100.0));
  if (v > gauge_->value() + 2) gauge_->setValue(v);
}

void TFrmAnalProgress::reject() {
  annullato_.store(true);
  QDialog::reject();
}

bool TFrmAnalProgress::Esegui(const std::function<bool(IProgresso&)>& lavoro) {
  if (inCorso_) return false;
  inCorso_ = true;
  const bool riabilita = principale_ != nullptr && principale_->isEnabled();
  if (principale_ != nullptr) principale_->setEnabled(false);
  setWindowModality(Qt::ApplicationModal);
  if (principale_ != nullptr) CentraSullaFinestra(this, principale_);
  show();
  raise();
  activateWindow();

  // The worker owns what the work touches until it is joined.
  QEventLoop attesa;
  bool esito = false;
  std::exception_ptr errore;
  std::thread lavoratore([&] {
    try {
      esito = lavoro(progresso_);
    } catch (...) {
      esito = false;
      errore = std::current_exception();
    }
    // Queued after every report of the work.
    QMetaObject::invokeMethod(&attesa, &QEventLoop::quit, Qt::QueuedConnection);
  });
  attesa.exec();
  lavoratore.join();

  hide();
  if (principale_ != nullptr && riabilita) principale_->setEnabled(true);
  inCorso_ = false;
  if (errore) std::rethrow_exception(errore);
  return esito;
}

}  // namespace calvendo::ui
