// The main window of the program: the ticket editor of the current system in
// the middle of a tiled background, the menus and tool bars of every command,
// the condition tool bar and the status line with the forecast's figures and
// the number and cost of the columns.
#pragma once

#include <QMainWindow>
#include <QPixmap>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "ui/DialogoFile.h"

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QPushButton;

namespace calvendo {
class IAvvisi;
class TContestoProgramma;
class T_Sistema;
class T_GestoreListaColonne;
struct TErrore;
}  // namespace calvendo

namespace calvendo::ui {

class TEditSchedina;
class TFormSaverLoc;
class TFormAccorpamento;
class TFormRicalcoloAutomatico;
class TAvvisiFinestra;

class TFormPrinc : public QMainWindow {
  Q_OBJECT
 public:
  // fileSistema: the system file named on the command line, loaded when the
  // window is first shown (empty when none was given).
  TFormPrinc(TContestoProgramma& contesto, QString fileSistema, QWidget* parent = nullptr);
  ~TFormPrinc() override;

  const QString& FileSistemaIniziale() const { return fileSistemaIniziale_; }
  TContestoProgramma& Contesto() const { return contesto_; }
  T_Sistema& Sistema() const;
  TEditSchedina* EditSchedina() const { return editSchedina_; }
  QWidget* PannelloSchedina() const { return pannello_; }
  // Keeps the controls of the windows opened from here for the rest of the run.
  TFormSaverLoc& FormSaver() const { return *formSaver_; }

  // The editors into the current system, which becomes modified.
  void AcquisisceTutto();
  // The current system into the editors; everything is refreshed.
  void ImpostaTutto();
  void AggiornaAbilitazioni();
  void AggiornaStatusLine();
  // Asks to save a modified system; false when the user chose "Annulla" and
  // the caller must not go on.
  bool Conferma(bool canAnnull);
  // The user changed the forecast marks.
  void PronosticoModificato();
  // Stops and restarts the small animation (none in this version).
  void PallaStart() {}
  void PallaStop() {}

  // System-file and ticket commands.
  void Nuovo();
  void Carica();
  // True when the system was written.
  bool Salva();
  bool SalvaCome();
  void Cancella();
  void CaricaSchedina();
  // "Impossibile Caricare il Sistema", with the file and the reason.
  void ErroreCaricamentoSistema(const QString& file, const std::string& motivo);
  void SalvaSchedina();
  void Azzera();
  void Ordina();
  // Incontri: the ticket's matches chosen from a date's fixtures.
  void Incontri();

  // The file chosen by the user, empty when the dialog was cancelled. Tests
  // replace it to answer the dialogs.
  std::function<QString(QWidget*, const TDialogoFile&)> SceltaFile;

  // Texts of the status line panels 0-5.
  QString TestoPannello(int i) const;
  // The command with that object name (null when there is none).
  QAction* Azione(const QString& nome) const;
  TFormRicalcoloAutomatico* FinestraRicalcolo() const { return ricalcolo_; }
  // The plug-in commands found in the program folder's "Plug-ins".
  QMenu* MenuPlugin() const { return menuPlugin_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  // Remembers the size of the program's windows (see TFormPrinc.cpp).
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void CreaMenu();
  void CreaBarraCondizioni();
  void CreaPulsantiSchedina();
  // Places the buttons and captions on the editor at its present size.
  void DisponiPulsantiSchedina();
  void CaricaSfondo();
  void Disponi();
  void AggiornaCondizioni();
  // A command of the condition menu: the dialog of the condition at that
  // index of the manager (-1 the links, -2 the super links).
  void ApriCondizione(int indice);
  // The debugging window asks for the editor of a refusing entry.
  void ApriEditoreErrore(const TErrore& errore);
  // After a condition window: pressed states, commands and counts follow
  // the conditions; cambiato: the window stored changes.
  void DopoCondizione(bool cambiato);
  void RicalcolaSeCompleto();
  void ScansionePlugin();
  void AvviaPlugin(const QString& percorso);
  void SalvaUltimaSchedina();
  void CaricaUltimaSchedina();
  void SalvaDisposizione() const;
  void RipristinaDisposizione();
  void NumeroConcorsoModificato(const QString& testo);
  void Commento();
  bool SalvaConNome(const QString& file);
  // A command whose window is not part of the program yet: shown, disabled,
  // with a tool tip that says so.
  QAction* NonDisponibile(QAction* a);
  QString NomeIni() const;

  TContestoProgramma& contesto_;
  QString fileSistemaIniziale_;
  bool primaVolta_ = true;
  TEditSchedina* editSchedina_ = nullptr;
  QWidget* sfondo_ = nullptr;
  QWidget* pannello_ = nullptr;
  std::unique_ptr<TFormSaverLoc> formSaver_;
  TFormAccorpamento* accorpamento_ = nullptr;
  TFormRicalcoloAutomatico* ricalcolo_ = nullptr;
  std::unique_ptr<TAvvisiFinestra> avvisi_;
  IAvvisi* avvisiPrecedenti_ = nullptr;
  QToolBar* barraStrumenti_ = nullptr;
  QToolBar* barraCondizioni_ = nullptr;
  QMenu* menuCondizioni_ = nullptr;
  QMenu* menuElaborazione_ = nullptr;
  QMenu* menuPlugin_ = nullptr;
  std::array<QLabel*, 6> pannelli_{};
  QPushButton* analisi_ = nullptr;
  std::array<QAction*, 20> azioniCondizioni_{};  // by condition index; 0 unused
  QAction* azioneLink_ = nullptr;
  QAction* azioneSuperLink_ = nullptr;
};

// " Quorvane Calvendo " + version, followed by " - " and the system's name
// when there is one.
QString TitoloFinestraPrincipale(const QString& nomeSistema);

// A count of columns as the status line writes it: with the locale's
// thousands separators ("2.332.800").
QString TestoConteggio(qint64 numero);

// The cost of the columns as the status line writes it: two decimals with the
// locale's separators, divided among the participants with " 1/" + their
// number when they are two or more.
QString TestoCosto(double costo, int partecipanti);

}  // namespace calvendo::ui
