#include "ui/FormPrinc.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QStatusBar>

#include "core/Contesto.h"
#include "core/Versione.h"

namespace calvendo::ui {

QString TitoloFinestraPrincipale(const QString& nomeSistema) {
  QString t = QStringLiteral(" Quorvane Calvendo ") + QString::fromStdString(TestoVersione());
  if (!nomeSistema.isEmpty()) t += QStringLiteral(" - ") + nomeSistema;
  return t;
}

TFormPrinc::TFormPrinc(TContestoProgramma& contesto, QString fileSistema, QWidget* parent)
    : QMainWindow(parent), contesto_(contesto), fileSistemaIniziale_(std::move(fileSistema)) {
  setObjectName(QStringLiteral("FormPrinc"));
  setWindowTitle(TitoloFinestraPrincipale({}));
  setMinimumSize(640, 480);
  resize(1024, 720);

  QMenu* sistema = menuBar()->addMenu(QStringLiteral("&Sistema"));
  QAction* uscita = sistema->addAction(QStringLiteral("&Uscita"));
  uscita->setObjectName(QStringLiteral("Uscita"));
  connect(uscita, &QAction::triggered, this, &QWidget::close);
  statusBar()->showMessage(QStringLiteral(" Colonne Finali : "));
}

}  // namespace calvendo::ui
