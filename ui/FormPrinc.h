// The main window of the program.
#pragma once

#include <QMainWindow>
#include <QString>

namespace calvendo {
class TContestoProgramma;
}

namespace calvendo::ui {

class TFormPrinc : public QMainWindow {
  Q_OBJECT
 public:
  // fileSistema: the system file named on the command line, loaded when the
  // window is first shown (empty when none was given).
  TFormPrinc(TContestoProgramma& contesto, QString fileSistema, QWidget* parent = nullptr);

  const QString& FileSistemaIniziale() const { return fileSistemaIniziale_; }
  TContestoProgramma& Contesto() const { return contesto_; }

 private:
  TContestoProgramma& contesto_;
  QString fileSistemaIniziale_;
};

// " Quorvane Calvendo " + version, followed by " - " and the system's name
// when there is one.
QString TitoloFinestraPrincipale(const QString& nomeSistema);

}  // namespace calvendo::ui
