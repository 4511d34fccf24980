// calvendo: the desktop program.
#include <QApplication>

#include "ui/Avvio.h"
#include "ui/Messaggi.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvane Calvendo"));
  QApplication::setOrganizationName(QStringLiteral("Quorvane"));

  calvendo::ui::TAvvioProgramma avvio;
  calvendo::ui::TAvvisiFinestra avvisi;
  if (!avvio.Inizializza(calvendo::ui::BasiCartelleDesktop(), avvisi)) return 1;
  avvio.Avvia(QApplication::arguments().mid(1));
  return QApplication::exec();
}
