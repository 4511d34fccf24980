// calvendo: the desktop program.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ui/Avvio.h"
#include "ui/Messaggi.h"

int main(int argc, char** argv) {
  // The application object has to exist before any other Qt object or dialog is made.
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvane Calvendo"));
  QApplication::setOrganizationName(QStringLiteral("Quorvane"));
  // Qt's own dialogs (files, printing) speak Italian like the rest of the program.
  QTranslator traduzioniQt;
  // load tries the Italian file names in Qt's translations folder. When none is found, nothing is
  // installed and Qt's dialogs keep their built-in English.
  if (traduzioniQt.load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&traduzioniQt);

  calvendo::ui::TAvvioProgramma avvio;
  calvendo::ui::TAvvisiFinestra avvisi;
  // A failed start ends the program with exit code 1 before the event loop runs.
  if (!avvio.Inizializza(calvendo::ui::BasiCartelleDesktop(), avvisi)) return 1;
  // The first argument is the program itself, so mid(1) passes on only what the user gave.
  avvio.Avvia(QApplication::arguments().mid(1));
  return QApplication::exec();
}
