// Updates through the maker's site: the contest archive, a ready-made ticket,
// a new version of the program ("Aggiornamento tramite Internet") and the
// championship database ("Aggiornamento dei campionati tramite Internet").
//
// Every operation of the first window reads the site's index file anew to
// learn where its download lives. Downloads go through the configuration's
// proxy, stop after a time without data (the watchdog) or on "Annulla", and
// replace nothing unless complete and valid: the archive file only by a file
// that reads whole as an archive, the ticket only by a file that reads as a
// ticket, the championship files only by a package that reads whole. A
// program update is never run: it is saved in the "Update" folder, checked
// against the size and SHA-256 the index gives, and the user is told where it
// is and how to install it.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "online/Aggiornamenti.h"
#include "online/IndirizziInternet.h"
#include "ui/Scaricatore.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace calvendo {
class TContestoProgramma;
}

namespace calvendo::ui {

// What the four commands may be given in place of the settings (tests).
struct TOpzioniAggiornamento {
  // The sites; none: the ones kept in the settings.
  std::optional<TIndirizziInternet> Indirizzi;
  // The watchdog's time without data, in milliseconds.
  int TempoMassimo = TScaricatore::kTempoMassimoPredefinito;
};

// The main window's commands. Each says so and tries nothing when the site
// it needs has no address.
// "Aggiornamento Concorsi": true when the archive was replaced (and
// reloaded); a check for a program update follows, silent when there is none.
bool AggiornamentoConcorsi(TContestoProgramma& contesto, QWidget* parent,
                           const TOpzioniAggiornamento& opzioni = {});
// "Aggiornamento Schedina": true when the current system's ticket (contest
// number and teams) was replaced; the main window then shows it.
bool AggiornamentoSchedina(TContestoProgramma& contesto, QWidget* parent,
                           const TOpzioniAggiornamento& opzioni = {});
// "Aggiornamento di Quorvane Calvendo": true when an update was saved in the
// "Update" folder.
bool AggiornamentoProgramma(TContestoProgramma& contesto, QWidget* parent,
                            const TOpzioniAggiornamento& opzioni = {});
// "Aggiornamento Campionati": opens its window; true when the championship
// database was replaced (the list of nations has been read again).
bool AggiornamentoCampionati(TContestoProgramma& contesto, QWidget* parent,
                             const TOpzioniAggiornamento& opzioni = {});

// Texts of the update of the program.
QString DomandaDownloadVersione(const QString& versione);
QString AggiornamentoSalvato(const QString& file);
QString AggiornamentoSenzaCodiceDiControllo(const QString& versione);

// "Aggiornamento tramite Internet": shown while an operation of the archive
// or of the program runs (the ticket's works without it).
class TFormAggiornamento : public QDialog {
  Q_OBJECT
 public:
  TFormAggiornamento(TContestoProgramma& contesto, TIndirizziInternet indirizzi,
                     QWidget* parent = nullptr);

  TScaricatore& Scaricatore() { return scaricatore_; }
  QLabel* Passo() const { return passo_; }
  QLabel* Stato() const { return stato_; }
  QProgressBar* Avanzamento() const { return avanzamento_; }
  QPushButton* Annulla() const { return annulla_; }

  // The three operations; each true when it changed what it updates.
  bool AggiornaConcorsi();
  bool AggiornaSchedina();
  bool AggiornaProgramma();

  // "Annulla", Esc and the window's close button stop the transfer.
  void reject() override;

 private:
  enum class Operazione { Concorsi, Schedina, Programma };
  // Shows the window (not for the ticket) with the operation's title.
  void Inizia(Operazione operazione);
  void Termina();
  void ImpostaPasso(int passo, int totale);
  // The index file's section of the program; nothing after the message.
  std::optional<TArchiviInternet> Locazioni();
  // The update check and download; silenzioso: no message when there is no
  // update or the version file cannot be read.
  bool ControllaProgramma(const TArchiviInternet& a, bool silenzioso);
  // The message of a failed transfer: the watchdog's or "Annulla"'s when it
  // was stopped, otherwise messaggio with the reason.
  void MostraErrore(const TRisultatoScaricamento& esito, const QString& messaggio);
  void MostraErrore(const QString& messaggio, const QString& motivo);
  QWidget* Genitore();
  bool IndirizzoPresente();

  TContestoProgramma& contesto_;
  TIndirizziInternet indirizzi_;
  TScaricatore scaricatore_;
  QLabel* passo_;
  QLabel* stato_;
  QProgressBar* avanzamento_;
  QPushButton* annulla_;
};

// "Aggiornamento dei campionati tramite Internet": "Aggiorna" downloads the
// championship package and installs it; "Annulla" stops a transfer, or
// closes the window.
class TFormAggiornamentoCampionati : public QDialog {
  Q_OBJECT
 public:
  TFormAggiornamentoCampionati(TContestoProgramma& contesto, TIndirizziInternet indirizzi,
                               QWidget* parent = nullptr);

  TScaricatore& Scaricatore() { return scaricatore_; }
  QLabel* Stato() const { return stato_; }
  QProgressBar* Avanzamento() const { return avanzamento_; }
  QPushButton* Aggiorna() const { return aggiorna_; }
  QPushButton* Annulla() const { return annulla_; }
  // The database was replaced.
  bool Aggiornato() const { return aggiornato_; }

  void reject() override;

 private:
  void EseguiAggiornamento();

  TContestoProgramma& contesto_;
  TIndirizziInternet indirizzi_;
  TScaricatore scaricatore_;
  QLabel* stato_;
  QProgressBar* avanzamento_;
  QPushButton* aggiorna_;
  QPushButton* annulla_;
  bool aggiornato_ = false;
};

}  // namespace calvendo::ui
