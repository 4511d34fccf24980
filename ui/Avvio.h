// Start and end of the desktop program: folders, program-wide objects, the
// start-up window and, after a moment, the main window.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <utility>

#include "document/Contesto.h"
#include "model/Cartelle.h"
#include "ui/FormIntro.h"
#include "ui/FormPrinc.h"
#include "ui/Portachiavi.h"

namespace calvendo::ui {

// The desktop's standard places: the configuration folder, the documents
// folder and the local data folder of the user, and the executable's folder.
TBasiCartelle BasiCartelleDesktop();

class TAvvioProgramma : public QObject {
  Q_OBJECT
 public:
  explicit TAvvioProgramma(QObject* parent = nullptr);
  ~TAvvioProgramma() override;

  // Program initialisation: makes the program folder current, creates the
  // folders and the program-wide objects. When a folder cannot be created the
  // message goes to avvisi and the result is false: the program must end.
  bool Inizializza(const TBasiCartelle& basi, IAvvisi& avvisi);
  // Shows the start-up window; after ritardoMs the main window follows.
  // argomenti: the command line without the program name.
  void Avvia(const QStringList& argomenti, int ritardoMs = 1500);

  // Who stores a password in the keyring at start (an old configuration's
  // Microgame password moves there): the desktop keyring unless given.
  void ImpostaScritturaPortachiavi(TScritturaPortachiavi scrivi) {
    scritturaPortachiavi_ = std::move(scrivi);
  }

  TContestoProgramma* Contesto() const { return contesto_.get(); }
  TFormIntro* Intro() const { return intro_.get(); }
  TFormPrinc* Principale() const { return principale_.get(); }

 signals:
  // The main window is shown.
  void Pronto();

 private:
  void CreaForm();
  void CaricaArchivio();
  void CaricaInfoCampionati();

  std::unique_ptr<TContestoProgramma> contesto_;
  std::unique_ptr<TFormIntro> intro_;
  std::unique_ptr<TFormPrinc> principale_;
  QString fileSistema_;
  TScritturaPortachiavi scritturaPortachiavi_;
};

}  // namespace calvendo::ui
