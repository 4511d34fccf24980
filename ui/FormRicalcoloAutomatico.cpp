/*
 * Shows the progress and result of the system's automatic recalculation in a small tool window,
 * and runs that recalculation on a worker thread. The nested progress object receives the system's
 * reports from whichever thread runs the development and forwards them to the window's slots,
 * queued when needed; the slots update the column label, the percentage label and the gauge. The
 * constructor installs that progress object in the system and sets the context's EseguiRicalcolo
 * and FinestraPrincipaleAbilitata callbacks; the destructor clears them only while they are still
 * its own. EseguiRicalcolo disables the main window and swaps in deferred warnings and the
 * progress object, then runs RicalcolaOra on a thread while a local event loop delivers the queued
 * reports, and restores everything afterwards.
 */
#include "ui/FormRicalcoloAutomatico.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "document/Contesto.h"
#include "reduction/RidEngine.h"
#include "ui/FormSviluppo.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

// ---------------------------------------------------------------------------
// What the system sees of the window.

template <class F>
void TFormRicalcoloAutomatico::TProgressoRicalcolo::SulThreadDellaFinestra(F&& f) {
  // On the window's thread the lambda runs at once; from any other thread it is posted to f_'s
  // thread, so widgets are only ever touched there.
  if (QThread::currentThread() == f_.thread()) {
    f();
  } else {
    // Queued calls run in posting order, so each report is delivered before the quit that the
    // worker in EseguiRicalcolo posts last.
    QMetaObject::invokeMethod(&f_, std::forward<F>(f), Qt::QueuedConnection);
  }
}

void TFormRicalcoloAutomatico::TProgressoRicalcolo::Inizializza() {
  // Resetting the phase makes AggiornaCondRid drop figures until a Riporta names a reduction phase
  // again.
  fase_ = 0;
  percentuale_ = 0.0;
  SulThreadDellaFinestra([f = &f_] { f->Inizializza(); });
}

void TFormRicalcoloAutomatico::TProgressoRicalcolo::AggiornaCond(bool, std::int64_t totali,
                                                                 std::int64_t tenute,
                                                                 std::int64_t esaminate) {
  // The leading flag is ignored; the window itself throttles how often the figures move.
  SulThreadDellaFinestra(
      [f = &f_, totali, tenute, esaminate] { f->AggiornaCond(totali, tenute, esaminate); });
}

void TFormRicalcoloAutomatico::TProgressoRicalcolo::Riporta(int fase, double percentuale) {
  // Only recorded, nothing is drawn: the next AggiornaCondRid pairs these with its size, e.g.
  // Riporta(kFaseCostruzione, 42.4) then a size of 900 shows "900" with the gauge at 42.
  fase_ = fase;
  percentuale_ = percentuale;
}

void TFormRicalcoloAutomatico::TProgressoRicalcolo::AggiornaCondRid(bool, std::int64_t ridotto,
                                                                    std::int64_t, std::int64_t,
                                                                    std::int64_t) {
  // Reports outside the construction and optimisation phases are dropped.
  if (fase_ != kFaseCostruzione && fase_ != kFaseOttimizzazione) return;
  // Phase and percentage are copied into the lambda, so a later Riporta on the worker cannot
  // change what this queued call shows.
  SulThreadDellaFinestra(
      [f = &f_, fase = fase_, p = percentuale_, ridotto] { f->AggiornaRid(fase, p, ridotto); });
}

void TFormRicalcoloAutomatico::TProgressoRicalcolo::CalcoloTerminato(std::int64_t colonne) {
  // The system records this development's count right after this call: the
  // previous one is read now.
  const std::int64_t precedenti =
      f_.contesto_.Sistema ? f_.contesto_.Sistema->NColUltimoSviluppo : 0;
  SulThreadDellaFinestra(
      [f = &f_, colonne, precedenti] { f->CalcoloTerminato(colonne, precedenti); });
}

void TFormRicalcoloAutomatico::TProgressoRicalcolo::ElaboraMessaggi() {
  // A recalculation run by the model on the window's thread keeps the
  // windows painted; the user's input waits until it is over.
  if (QThread::currentThread() == f_.thread()) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
}

// ---------------------------------------------------------------------------
// The window.

TFormRicalcoloAutomatico::TFormRicalcoloAutomatico(TContestoProgramma& contesto,
                                                   QWidget* principale)
    : QDialog(principale, Qt::Tool), contesto_(contesto), principale_(principale) {
  setObjectName(QStringLiteral("FormRicalcoloAutomatico"));
  setWindowTitle(QStringLiteral("Numero di Colonne"));
  setModal(false);

  panelCol_ = new QLabel(QStringLiteral("0"), this);
  panelCol_->setObjectName(QStringLiteral("PanelCol"));
  panelCol_->setAlignment(Qt::AlignCenter);
  panelCol_->setFrameShape(QFrame::StyledPanel);
  QFont grande = panelCol_->font();
  grande.setPointSizeF(grande.pointSizeF() * 1.6);
  grande.setBold(true);
  panelCol_->setFont(grande);
  panelCol_->setMinimumHeight(36);

  panelPerc_ = new QLabel(this);
  panelPerc_->setObjectName(QStringLiteral("PanelPerc"));
  panelPerc_->setAlignment(Qt::AlignCenter);
  panelPerc_->setFrameShape(QFrame::StyledPanel);
  panelPerc_->setMinimumHeight(24);

  gauge_ = new QProgressBar(this);
  gauge_->setObjectName(QStringLiteral("Gauge"));
  gauge_->setRange(0, 100);
  gauge_->setValue(0);
  gauge_->setTextVisible(false);
  gauge_->setMaximumHeight(12);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(panelCol_);
  layout->addWidget(panelPerc_);
  layout->addWidget(gauge_);
  setMinimumWidth(170);

  if (contesto_.Sistema) contesto_.Sistema->FinestraRicalcolo = &progresso_;
  // The system's own recalculations (after a load, condition previews) take
  // the same worker path as the main window's edits.
  contesto_.FinestraPrincipaleAbilitata = [this] {
    // principale_ is a QPointer: a main window that no longer exists reads as null and counts as
    // enabled.
    return principale_ == nullptr || principale_->isEnabled();
  };
  // The system passed in is ignored; the run always works on contesto_.Sistema.
  contesto_.EseguiRicalcolo = [this](T_Sistema&) {
    EseguiRicalcolo(contesto_, principale_, *this);
  };
}

TFormRicalcoloAutomatico::~TFormRicalcoloAutomatico() {
  // If another window's progress object has replaced this one, the hooks are that window's and
  // stay; with no system they are cleared.
  if (contesto_.Sistema && contesto_.Sistema->FinestraRicalcolo != &progresso_) return;
  if (contesto_.Sistema) contesto_.Sistema->FinestraRicalcolo = nullptr;
  contesto_.FinestraPrincipaleAbilitata = nullptr;
  contesto_.EseguiRicalcolo = nullptr;
}

void TFormRicalcoloAutomatico::MostraAccanto() {
  // Sized first, so width() is final when the position is computed.
  adjustSize();
  if (principale_ != nullptr) {
    // The right edges line up: with a 1000-pixel main window and a 170-pixel one, x is 830 in the
    // main window's coordinates, 50 pixels down.
    const QPoint alto = principale_->mapToGlobal(QPoint(principale_->width() - width(), 50));
    move(alto);
  }
  show();
}

void TFormRicalcoloAutomatico::Inizializza() {
  panelCol_->setText(QStringLiteral("0"));
  panelPerc_->clear();
  gauge_->setValue(0);
  gauge_->setVisible(true);
}

void TFormRicalcoloAutomatico::AggiornaCond(qint64 totali, qint64 tenute, qint64 esaminate) {
  const int v = Percentuale(esaminate, totali);
  // A figure moves only when it reaches 100 or passes the shown value by more than 3: from 40, 43
  // is skipped and 44 is shown; lower values are skipped too.
  if (v != 100 && v <= gauge_->value() + 3) return;
  gauge_->setValue(v);
  panelCol_->setText(QString::number(tenute));
}

void TFormRicalcoloAutomatico::AggiornaRid(int, double percentuale, qint64 ridotto) {
  const int v = static_cast<int>(std::lround(percentuale));
  // Here 0 always passes, so a new phase that starts at 0 resets the gauge; from 90, a 0 is shown,
  // then 3 is skipped and 4 is shown.
  if (v != 0 && v <= gauge_->value() + 3) return;
  gauge_->setValue(v);
  panelCol_->setText(QString::number(ridotto));
}

QString TFormRicalcoloAutomatico::TestoVariazione(qint64 colonne, qint64 precedenti) {
  // No previous count means no percentage, and no division by zero.
  if (precedenti == 0) return {};
  // E.g. 1200 after 1000 gives 20 and "+20%"; 990 gives "-1%", the minus coming from the number;
  // 1004 gives 0.4, which rounds to 0 and leaves the panel empty.
  const double variazione =
      static_cast<double>(colonne - precedenti) / static_cast<double>(precedenti) * 100.0;
  const long long arrotondata = std::llround(variazione);
  if (arrotondata == 0) return {};
  return (colonne > precedenti ? QStringLiteral("+") : QString()) + QString::number(arrotondata) +
         QStringLiteral("%");
}

void TFormRicalcoloAutomatico::CalcoloTerminato(qint64 colonne, qint64 precedenti) {
  panelCol_->setText(QString::number(colonne));
  gauge_->setVisible(false);
  panelPerc_->setText(TestoVariazione(colonne, precedenti));
  int visibili = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) visibili += w->isVisible() ? 1 : 0;
  // Raised only when more than two top-level windows are visible.
  if (visibili > 2) raise();
}

void TFormRicalcoloAutomatico::SpegniRicalcolo() {
  contesto_.Elaborazione.UsaRicalcolo = false;
  // Marking the system modified makes the change of setting count as a change of the system.
  if (contesto_.Sistema) contesto_.Sistema->Modificato = true;
}

void TFormRicalcoloAutomatico::closeEvent(QCloseEvent* e) {
  // The worker may be reading the settings: switch off once it is over.
  if (inCorso_) {
    // EseguiRicalcolo reads this flag once the worker has been joined.
    spegniDopo_ = true;
  } else {
    SpegniRicalcolo();
  }
  QDialog::closeEvent(e);
}

// ---------------------------------------------------------------------------

bool EseguiRicalcolo(TContestoProgramma& contesto, QWidget* finestraPrincipale,
                     TFormRicalcoloAutomatico& finestra) {
  if (!contesto.Sistema || !contesto.Elaborazione.UsaRicalcolo) return false;
  // A second run is refused while one is on its worker, e.g. when the local event loop delivers
  // another request.
  if (finestra.inCorso_) return false;
  // The main window is disabled for the whole of any run, so this check also keeps runs from
  // overlapping.
  if (finestraPrincipale != nullptr && !finestraPrincipale->isEnabled()) return false;
  T_Sistema& s = *contesto.Sistema;
  if (!finestra.isVisible()) finestra.MostraAccanto();

  // The worker owns the system until it is joined: the main window is
  // disabled and the model's messages wait.
  QPointer<QWidget> principale(finestraPrincipale);
  // Held through a QPointer because the main window may be destroyed while the local loop runs; it
  // is then neither disabled nor re-enabled.
  if (principale) principale->setEnabled(false);
  IAvvisi* avvisiPrecedenti = contesto.GestoreAvvisi;
  // Warnings raised during the run go to avvisi, and Consegna hands them to the previous handler
  // only at the very end.
  TAvvisiDifferiti avvisi(avvisiPrecedenti);
  contesto.GestoreAvvisi = &avvisi;
  // The previous progress window is kept and put back after the run.
  IProgressoSviluppo* precedente = std::exchange(s.FinestraRicalcolo, &finestra.Progresso());
  finestra.inCorso_ = true;
  // Reset so that only a close during this run switches recalculation off.
  finestra.spegniDopo_ = false;

  // This loop keeps the window's thread delivering queued reports and paint events until the
  // worker posts quit.
  QEventLoop attesa;
  bool ok = false;
  // Everything is captured by reference: s, ok and attesa outlive the thread, which is joined
  // below.
  std::thread lavoro([&] {
    try {
      ok = s.RicalcolaOra();
    } catch (...) {
      ok = false;
    }
    // Queued after every progress report of the development.
    QMetaObject::invokeMethod(&attesa, &QEventLoop::quit, Qt::QueuedConnection);
  });
  attesa.exec();
  // The worker has already posted quit, so the join only waits for its lambda to return; ok is
  // read after it.
  lavoro.join();

  s.FinestraRicalcolo = precedente;
  contesto.GestoreAvvisi = avvisiPrecedenti;
  finestra.inCorso_ = false;
  // A close made during the run takes effect now, when the worker no longer reads the settings.
  if (finestra.spegniDopo_) finestra.SpegniRicalcolo();
  if (principale) principale->setEnabled(true);
  // Delivered last, once the main window is usable again.
  avvisi.Consegna(avvisiPrecedenti);
  return ok;
}

}  // namespace calvendo::ui
