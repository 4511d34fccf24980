/*
 * Runs the "Campionati" menu commands on the championship database folder of the program's
 * context. Each command asks for a folder through the test hooks or Qt's folder dialog, does its
 * work under a wait cursor, and then reports the result in a program message box. A restore or an
 * import can change the files on disk, so each one ends by reading "Campionati.info" into the
 * context again. That keeps the list of nations in step with the files.
 */
#include "ui/MenuCampionati.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

#include "championships/BackupCampionati.h"
#include "championships/ImportaFootballJson.h"
#include "document/Contesto.h"
#include "model/Data.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

// Converts through toStdString, which gives UTF-8, so the path keeps accented folder names on
// platforms whose narrow encoding is UTF-8.
std::filesystem::path APercorso(const QString& s) {
  return std::filesystem::path(s.toStdString());
}

// Uses the test hook when one is set, and Qt's folder dialog otherwise. Both give an empty string
// on cancel, and every caller takes that as "do nothing".
QString ScegliCartella(const TScelteArchivio& scelte, QWidget* parent, const QString& titolo,
                       const QString& cartella) {
  if (scelte.Cartella) return scelte.Cartella(parent, titolo, cartella);
  return QFileDialog::getExistingDirectory(parent, titolo, cartella);
}

// The wait cursor for the length of a command.
class TCursoreAttesa {
 public:
  // Qt keeps override cursors on a stack, so each constructor push is undone by exactly one pop in
  // the destructor. The pop still happens when the work throws. Copying is deleted so that a copy
  // can never pop twice.
  TCursoreAttesa() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TCursoreAttesa() { QApplication::restoreOverrideCursor(); }
  TCursoreAttesa(const TCursoreAttesa&) = delete;
  TCursoreAttesa& operator=(const TCursoreAttesa&) = delete;
};

}  // namespace

// A missing file is not an error: the list becomes empty and the result is true. If exists fails,
// it reports false through ec, so a file that cannot be checked is also treated as missing.
bool RicaricaInfoCampionati(TContestoProgramma& contesto, std::string* errore) {
  const std::filesystem::path file = contesto.CartellaCampionati() / kFileInfoCampionati;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    contesto.InfoCampionati = TInfoCampionati{};
    return true;
  }
  // Carica decides what the list holds when reading fails. The header promises that the list is
  // left as it was.
  return contesto.InfoCampionati.Carica(file, errore);
}

bool EseguiBackupCampionati(TContestoProgramma& contesto, QWidget* parent,
                            const TScelteArchivio& scelte) {
  // Starts in the home folder. An empty answer returns false before anything is written.
  const QString cartella = ScegliCartella(
      scelte, parent, QStringLiteral("Selezionare la directory di destinazione"), QDir::homePath());
  if (cartella.isEmpty()) return false;
  std::string motivo;
  bool ok = false;
  {
    TCursoreAttesa attesa;
    // Passes the current year, taken from today's date, alongside the database folder and its info
    // list.
    ok = BackupCampionati(contesto.CartellaCampionati(), contesto.InfoCampionati,
                          APercorso(cartella), AnnoDiData(Oggi()), &motivo);
  }
  if (!ok) {
    QString testo = QString::fromUtf8(kErroreBackupCampionati);
    // The reason, when the backup gives one, goes below the fixed error text after a blank line.
    if (!motivo.empty()) testo += QStringLiteral("\n\n") + QString::fromStdString(motivo);
    MessaggioProgramma(parent, TipoMessaggio::Errore, testo);
    return false;
  }
  MessaggioProgramma(parent, TipoMessaggio::Informazione,
                     QString::fromUtf8(kBackupCampionatiRiuscito));
  return true;
}

bool EseguiRipristinoCampionati(TContestoProgramma& contesto, QWidget* parent,
                                const TScelteArchivio& scelte) {
  const QString cartella = ScegliCartella(
      scelte, parent, QStringLiteral("Selezionare la directory contenente gli archivi"),
      QDir::homePath());
  if (cartella.isEmpty()) return false;
  std::string motivo;
  EsitoRipristino esito = EsitoRipristino::Errore;
  {
    TCursoreAttesa attesa;
    // The chosen folder is the source here, and the program's database folder is the destination,
    // the reverse of the backup.
    esito = RipristinoCampionati(APercorso(cartella), contesto.CartellaCampionati(), &motivo);
  }
  switch (esito) {
    // A folder without the backup zip is a warning, not an error. Nothing on disk has changed, so
    // false is returned.
    case EsitoRipristino::NessunArchivio:
      MessaggioProgramma(parent, TipoMessaggio::Attenzione,
                         QString::fromUtf8(kNessunBackupCampionati));
      return false;
    case EsitoRipristino::Errore: {
      QString testo = QString::fromUtf8(kErroreRipristinoCampionati);
      if (!motivo.empty()) testo += QStringLiteral("\n\n") + QString::fromStdString(motivo);
      MessaggioProgramma(parent, TipoMessaggio::Errore, testo);
      return false;
    }
    case EsitoRipristino::Riuscito:
      break;
  }
  // The restore has already replaced the files, so the list of nations must be read from them
  // again.
  if (!RicaricaInfoCampionati(contesto, &motivo)) {
    MessaggioProgramma(parent, TipoMessaggio::Errore,
                       QString::fromUtf8(kErroreRipristinoCampionati) + QStringLiteral("\n\n") +
                           QString::fromStdString(motivo));
    // Returns true even though the info file could not be read, because the database on disk did
    // change.
    return true;
  }
  MessaggioProgramma(parent, TipoMessaggio::Informazione,
                     QString::fromUtf8(kRipristinoCampionatiRiuscito));
  return true;
}

bool EseguiImportaCampionati(TContestoProgramma& contesto, QWidget* parent,
                             const TScelteArchivio& scelte) {
  const QString cartella = ScegliCartella(
      scelte, parent, QStringLiteral("Selezionare la cartella dei risultati football.json"),
      QDir::homePath());
  if (cartella.isEmpty()) return false;
  TEsitoImportazioneCampionati esito;
  std::string motivo;
  bool ok = false;
  {
    TCursoreAttesa attesa;
    // esito is filled in by the import and used only on success. motivo is used only on failure.
    ok = ImportaFootballJson(APercorso(cartella), contesto.CartellaCampionati(), esito, &motivo);
  }
  if (!ok) {
    MessaggioProgramma(
        parent, TipoMessaggio::Errore,
        QStringLiteral("Impossibile importare i campionati.\n\n") + QString::fromStdString(motivo));
    // Files written before a failed write stay: the list of nations follows
    // what is on disk.
    RicaricaInfoCampionati(contesto);
    return false;
  }
  // After a successful import the list is read again, because new nations may have been written.
  if (!RicaricaInfoCampionati(contesto, &motivo)) {
    MessaggioProgramma(parent, TipoMessaggio::Errore,
                       QStringLiteral("Errore nel file ") + QString::fromUtf8(kFileInfoCampionati) +
                           QStringLiteral(": ") + QString::fromStdString(motivo));
    return true;
  }
  // Each %n is filled in order by the chained arg calls, one for each counter of esito.
  QString testo = QStringLiteral(
                      "Importazione completata.\n\n"
                      "File letti: %1\n"
                      "Stagioni scritte: %2\n"
                      "Partite disputate: %3\n"
                      "Partite da giocare: %4\n"
                      "Partite escluse (spareggi, play-off): %5\n"
                      "Squadre: %6 (nuove: %7)")
                      .arg(esito.FileLetti)
                      .arg(esito.StagioniScritte)
                      .arg(esito.PartiteDisputate)
                      .arg(esito.PartiteDaGiocare)
                      .arg(esito.PartiteEscluse)
                      .arg(esito.Squadre)
                      .arg(esito.SquadreNuove);
  if (!esito.Avvisi.empty()) {
    testo += QStringLiteral("\n\nNon importati:");
    // A long list would not fit the box: the first ones and how many more.
    constexpr std::size_t kMassimo = 10;
    // With 13 warnings, for example, 10 lines are listed followed by "... e altri 3".
    for (std::size_t i = 0; i < esito.Avvisi.size() && i < kMassimo; ++i)
      testo += QStringLiteral("\n") + QString::fromStdString(esito.Avvisi[i]);
    if (esito.Avvisi.size() > kMassimo)
      testo += QStringLiteral("\n... e altri %1").arg(esito.Avvisi.size() - kMassimo);
  }
  MessaggioProgramma(parent, TipoMessaggio::Informazione, testo);
  // A run that read files but wrote no season reports no change, even though the summary is still
  // shown.
  return esito.StagioniScritte > 0;
}

}  // namespace calvendo::ui
