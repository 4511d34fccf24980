// "Convalida con Microgame": plays the columns of a list on the Microgame
// platform, two columns per ticket.
//
// The window holds its own copy of the columns, the account's credentials
// ("Dati di accesso del conto") and the choice of tickets. "Convalida" logs
// in on the agency site in the embedded browser, opens the Calvendo game
// page, lets the user pick the contest when more than one is open, then for
// every chosen ticket clicks the cells of its columns, sells it, keeps a
// picture of the receipt (in "Ricevute Microgame" of the documents folder)
// and reads the ticket's code from it. The tickets processed are then shown
// in "Schedine Convalidate". Every step waits for the site with a time-out;
// a failing step ends the run with its message.
#pragma once

#include <QDialog>
#include <QString>
#include <filesystem>
#include <memory>
#include <vector>

#include "model/ListaColonne.h"
#include "online/ConvalidaMicrogame.h"
#include "online/IndirizziInternet.h"
#include "ui/FormSchedineConvalidate.h"
#include "ui/Portachiavi.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QWebEngineProfile;
class QWebEngineView;

namespace calvendo {
class TContestoProgramma;
}

namespace calvendo::ui {

class TBrowserMicrogame;
class TPaginaMicrogame;

// The waits of a validation, in milliseconds.
struct TTempiMicrogame {
  int Pagina = 30000;       // page, address, text and value waits
  int Ricevuta = 20000;     // the receipt
  int PausaConcorso = 500;  // after choosing the contest
  int Disegno = 300;        // for the receipt to be painted before its picture is taken
};

// The agency site, as the message of a missing address names it
// (IndirizzoNonImpostato).
inline constexpr const char* kSitoMicrogame = "del sito Microgame";

class TFormConvalidaMicrogame : public QDialog {
  Q_OBJECT
 public:
  // The program's window: the addresses of the settings, the program's
  // waits, the password stored in the desktop keyring.
  TFormConvalidaMicrogame(TContestoProgramma& contesto, const TIndirizziInternet& indirizzi,
                          QWidget* parent = nullptr);
  // The same with chosen waits and keyring (the tests').
  TFormConvalidaMicrogame(TContestoProgramma& contesto, const TIndirizziInternet& indirizzi,
                          const TTempiMicrogame& tempi, TScritturaPortachiavi portachiavi,
                          QWidget* parent = nullptr);
  ~TFormConvalidaMicrogame() override;

  // The window's column list, and the columns taken over: the name of the
  // system names the receipts.
  T_GestoreListaColonne& Colonne() { return colonne_; }
  void ImpostaColonne(const QString& nomeSistema);

  // The receipt folder.
  std::filesystem::path CartellaRicevute() const { return cartellaRicevute_; }
  // The tickets the last run processed, and its connection parameters.
  const std::vector<microgame::TSchedinaConvalidata>& SchedineElaborate() const {
    return elaborate_;
  }
  const microgame::TcpTck& Parametri() const { return parametri_; }

  QLineEdit* CampoID() const { return id_; }
  QLineEdit* CampoCodiceDiritto() const { return codiceDiritto_; }
  QLineEdit* CampoUserID() const { return userId_; }
  QLineEdit* CampoPassword() const { return password_; }
  QRadioButton* SceltaTutte() const { return tutte_; }
  QRadioButton* SceltaSchedine() const { return scelte_; }
  QLineEdit* ElencoSchedine() const { return elenco_; }
  QPushButton* PulsanteConvalida() const { return convalida_; }
  QLabel* Stato() const { return stato_; }
  QProgressBar* Avanzamento() const { return avanzamento_; }
  QWebEngineView* Browser() const { return browser_; }
  QWebEngineView* BrowserRicevuta() const { return browserRicevuta_; }

  void done(int risultato) override;

 private:
  void Convalida();
  // The steps of a run; false ends it (the message, if any, was shown).
  bool Login();
  bool ApriSezioneGiochi();
  bool LeggiParametri();
  bool ScegliConcorso();
  // Plays one ticket; false when the validation must stop.
  bool GiocaSchedina(const microgame::TSchedina& schedina);
  bool SalvaRicevuta(microgame::TSchedinaConvalidata& s);
  void Errore(const QString& testo);
  void SalvaCredenziali();
  QString Sito() const;

  TContestoProgramma& contesto_;
  TIndirizziInternet indirizzi_;
  TTempiMicrogame tempi_;
  TScritturaPortachiavi portachiavi_;
  T_GestoreListaColonne colonne_;
  QString nomeSistema_;
  std::filesystem::path cartellaRicevute_;

  std::vector<microgame::TSchedinaConvalidata> elaborate_;
  microgame::TcpTck parametri_;
  bool inCorso_ = false;
  bool interrotto_ = false;

  QLineEdit* id_ = nullptr;
  QLineEdit* codiceDiritto_ = nullptr;
  QLineEdit* userId_ = nullptr;
  QLineEdit* password_ = nullptr;
  QRadioButton* tutte_ = nullptr;
  QRadioButton* scelte_ = nullptr;
  QLineEdit* elenco_ = nullptr;
  QPushButton* convalida_ = nullptr;
  QLabel* stato_ = nullptr;
  QProgressBar* avanzamento_ = nullptr;
  QWebEngineProfile* profilo_ = nullptr;
  QWebEngineView* browser_ = nullptr;
  QWebEngineView* browserRicevuta_ = nullptr;
  TPaginaMicrogame* pagina_ = nullptr;
  std::unique_ptr<TBrowserMicrogame> sito_;
  std::unique_ptr<TBrowserMicrogame> ricevuta_;
};

// "Concorso": the contests the game page offers; the user picks one.
class TFormConcorsoMicrogame : public QDialog {
  Q_OBJECT
 public:
  TFormConcorsoMicrogame(const std::vector<microgame::TConcorsoMicrogame>& concorsi,
                         QWidget* parent = nullptr);
  QListWidget* Lista() const { return lista_; }
  // The row chosen, -1 when none.
  int Scelto() const;

 private:
  QListWidget* lista_ = nullptr;
};

// The main window's commands: the columns of the current system, or of a
// column file the user picks, validated on Microgame.
void ApriConvalidaDaMemoria(TContestoProgramma& contesto, QWidget* parent);
void ApriConvalidaDaFile(TContestoProgramma& contesto, QWidget* parent);

}  // namespace calvendo::ui
