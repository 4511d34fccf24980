/*
 * Carries out the archive menu commands: the update, view and export dialogs, backup, restore from
 * a backup, and import of results from a folder. File and folder choices go through the optional
 * callbacks of TScelteArchivio and fall back to the standard dialogs, so a caller can supply paths
 * without user input. Commands that replace or extend the archive build a TFinestraStatistiche
 * before the change and call Segui after it succeeds, so the statistics range follows the new
 * archive. Long steps run under a wait cursor or a progress dialog. Failures are reported through
 * MessaggioProgramma and return false.
 */
#include "ui/MenuArchivio.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <vector>

#include "archive/BackupArchivio.h"
#include "archive/RisultatiCalcio.h"
#include "document/Configurazione.h"
#include "document/Contesto.h"
#include "ui/FormAggiornamentoArchivio.h"
#include "ui/FormEsportazioneArchivio.h"
#include "ui/FormSaver.h"
#include "ui/FormVisualizzazioneArchivio.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

// Converts between filesystem paths and QString through the local 8-bit file name encoding, in
// both directions.
QString DaPercorso(const std::filesystem::path& p) {
  return QFile::decodeName(p.c_str());
}
std::filesystem::path APercorso(const QString& s) {
  return std::filesystem::path(QFile::encodeName(s).toStdString());
}

// The caller's callback is used when set, otherwise ScegliFile.
QString ScegliFileArchivio(const TScelteArchivio& scelte, QWidget* parent, const TDialogoFile& d) {
  return scelte.File ? scelte.File(parent, d) : ScegliFile(parent, d);
}

QString ScegliCartella(const TScelteArchivio& scelte, QWidget* parent, const QString& titolo,
                       const QString& cartella) {
  if (scelte.Cartella) return scelte.Cartella(parent, titolo, cartella);
  return QFileDialog::getExistingDirectory(parent, titolo, cartella);
}

// The statistics window before a change of the archive, to follow it after.
class TFinestraStatistiche {
 public:
  // Both flags are taken here, so the object must be built before the archive changes; Segui then
  // acts on how the window stood against the old archive.
  explicit TFinestraStatistiche(TContestoProgramma& c)
      : c_(c),
        standard_(c.Configurazione.InfoStatistiche.ClasseDiConcorsiStandard(c.Archivio)),
        alLimite_(c.Configurazione.InfoStatistiche.AlLimite(c.Archivio)) {}

  // A window over the whole archive stays so; one that reached the newest
  // contest reaches the new newest. The configuration is saved then.
  void Segui() {
    T_InfoSistema& info = c_.Configurazione.InfoStatistiche;
    // With an empty archive, or a window that neither covered the whole archive nor reached the
    // newest contest, nothing is changed or saved.
    if (c_.Archivio.NumeroDiConcorsi() == 0 || (!standard_ && !alLimite_)) return;
    if (standard_) {
      info.AggiornaClasseDiConcorsi(c_.Archivio);
    } else {
      info.ImpostaLimiteMassimo(c_.Archivio);
    }
    c_.Configurazione.Salva(TConfigurazione::NomeFile(c_.Cartelle.Configurazione), c_.Archivio);
  }

 private:
  TContestoProgramma& c_;
  bool standard_;
  bool alLimite_;
};

// The import's progress in a progress dialog on the window thread.
class TProgressoImportazione final : public IProgresso {
 public:
  // The range 0..100 matches the percentage passed to Riporta. The dialog appears only once the
  // work has lasted 300 ms. Reaching 100 neither hides nor resets it; only Termina closes it.
  explicit TProgressoImportazione(QWidget* parent)
      : dialogo_(QStringLiteral("Lettura dei risultati..."), QStringLiteral("Annulla"), 0, 100,
                 parent) {
    dialogo_.setObjectName(QStringLiteral("ProgressoImportazione"));
    dialogo_.setWindowTitle(QStringLiteral("Importa risultati da football.json"));
    dialogo_.setWindowModality(Qt::WindowModal);
    dialogo_.setMinimumDuration(300);
    dialogo_.setAutoClose(false);
    dialogo_.setAutoReset(false);
  }
  // The first argument is ignored, and the percentage is truncated, so 99.7 shows as 99.
  void Riporta(int, double percentuale) override {
    dialogo_.setValue(static_cast<int>(percentuale));
  }
  // The import runs on the window thread, so this keeps the dialog painted and its Cancel button
  // responsive.
  void ElaboraMessaggi() override { QApplication::processEvents(); }
  bool Annullato() const override { return dialogo_.wasCanceled(); }
  void Termina() override { dialogo_.close(); }

 private:
  QProgressDialog dialogo_;
};

}  // namespace

// True only when the user accepts the dialog.
bool ApriAggiornamentoArchivio(TContestoProgramma& contesto, QWidget* parent) {
  TFormAggiornamentoArchivio f(contesto, parent);
  return f.exec() == QDialog::Accepted;
}

void ApriVisualizzazioneArchivio(TContestoProgramma& contesto, QWidget* parent,
                                 TFormSaverLoc* formSaver) {
  // Without a Sistema the view is not opened.
  if (!contesto.Sistema) return;
  TFormVisualizzazioneArchivio f(*contesto.Sistema, parent);
  // The saved geometry is applied before exec and recorded again after the dialog closes.
  if (formSaver != nullptr) formSaver->Ripristina(f);
  f.exec();
  if (formSaver != nullptr) formSaver->Acquisisce(f);
}

void ApriEsportazioneArchivio(TContestoProgramma& contesto, QWidget* parent,
                              const TScelteArchivio& scelte) {
  TFormEsportazioneArchivio f(contesto.Archivio, DaPercorso(contesto.Cartelle.Colonne), parent);
  if (scelte.File) f.SceltaFile = scelte.File;
  f.exec();
}

bool EseguiBackupArchivio(TContestoProgramma& contesto, QWidget* parent,
                          const TScelteArchivio& scelte) {
  const QString cartella =
      ScegliCartella(scelte, parent, QStringLiteral("Selezionare la directory di destinazione"),
                     DaPercorso(contesto.Cartelle.Documenti));
  // An empty string means the choice was cancelled, so nothing is written.
  if (cartella.isEmpty()) return false;
  std::filesystem::path scritto;
  std::string motivo;
  // Each setOverrideCursor is matched by one restoreOverrideCursor, because override cursors
  // stack.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = BackupArchivio(contesto.Archivio, APercorso(cartella), &scritto, &motivo);
  QApplication::restoreOverrideCursor();
  if (!ok) {
    MessaggioProgramma(
        parent, TipoMessaggio::Errore,
        QString::fromUtf8(kErroreBackup) + QStringLiteral("\n\n") + QString::fromStdString(motivo));
    return false;
  }
  MessaggioProgramma(
      parent, TipoMessaggio::Informazione,
      QString::fromUtf8(kBackupRiuscito) + QStringLiteral("\n\n") + DaPercorso(scritto));
  return true;
}

bool EseguiRipristinoArchivio(TContestoProgramma& contesto, QWidget* parent,
                              const TScelteArchivio& scelte) {
  TDialogoFile d;
  d.Titolo = QStringLiteral("Selezionare il backup dell'archivio");
  d.Filtro = QStringLiteral("Backup dell'archivio (*.zip);;Archivio dei concorsi (%1)")
                 .arg(QString::fromLatin1(kNomeFileArchivio));
  d.Estensione = QStringLiteral("zip");
  d.Cartella = DaPercorso(contesto.Cartelle.Documenti);
  const QString scelto = ScegliFileArchivio(scelte, parent, d);
  if (scelto.isEmpty()) return false;
  // An archive file names the folder that holds it.
  std::filesystem::path origine = APercorso(scelto);
  // A chosen archive file stands for its folder: "D/Backup/<archive file>" becomes "D/Backup". A
  // zip is kept as chosen.
  if (origine.filename() == kNomeFileArchivio) origine = origine.parent_path();
  // Returns false so that each failure can end the command with return errore(motivo).
  const auto errore = [parent](const std::string& motivo) {
    MessaggioProgramma(parent, TipoMessaggio::Errore,
                       QString::fromUtf8(kErroreRipristino) + QStringLiteral("\n\n") +
                           QString::fromStdString(motivo));
    return false;
  };
  // The backup is read whole before the user is asked: a damaged one is
  // reported at once.
  std::string motivo;
  T_ArchivioColonne letto;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The copy read here only supplies the contest count for the question; the restore reads the
  // origin again.
  const bool leggibile = LeggiBackup(origine, letto, nullptr, &motivo);
  QApplication::restoreOverrideCursor();
  if (!leggibile) return errore(motivo);
  // No is the default, so pressing Enter keeps the current archive.
  if (MessaggioProgramma(parent, TipoMessaggio::Conferma,
                         QStringLiteral("L'archivio dei concorsi attuale (%1 concorsi) sarà "
                                        "sostituito da quello del backup (%2 concorsi). "
                                        "Continuare ? ")
                             .arg(contesto.Archivio.NumeroDiConcorsi())
                             .arg(letto.NumeroDiConcorsi()),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
    return false;
  }
  // Built after the confirmation but before the restore, so it captures the old archive's window.
  TFinestraStatistiche finestra(contesto);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = RipristinaArchivio(origine, contesto.Archivio, {}, &motivo);
  QApplication::restoreOverrideCursor();
  if (!ok) return errore(motivo);
  finestra.Segui();
  MessaggioProgramma(
      parent, TipoMessaggio::Informazione,
      QString::fromUtf8(kRipristinoRiuscito) + QStringLiteral("\n\nConcorsi nell'archivio: %1")
                                                   .arg(contesto.Archivio.NumeroDiConcorsi()));
  return true;
}

bool EseguiImportaRisultati(TContestoProgramma& contesto, QWidget* parent,
                            const TScelteArchivio& scelte) {
  const QString cartella = ScegliCartella(
      scelte, parent, QStringLiteral("Selezionare la cartella dei risultati football.json"),
      DaPercorso(contesto.Cartelle.Documenti));
  if (cartella.isEmpty()) return false;

  T_ArchivioColonne& archivio = contesto.Archivio;
  // Copies every contest first, so the archive in memory can be rebuilt if saving fails.
  std::vector<T_Concorso> prima;
  for (int i = 0; i < archivio.NumeroDiConcorsi(); ++i) prima.push_back(archivio.Concorso(i));
  TFinestraStatistiche finestra(contesto);
  TEsitoImportazione esito;
  std::string motivo;
  bool ok = false;
  {
    // The inner scope destroys the progress dialog before any message box appears.
    TProgressoImportazione progresso(parent);
    ok = ImportaRisultati(APercorso(cartella), archivio, esito, &motivo, &progresso);
  }
  if (!ok) {
    MessaggioProgramma(
        parent, TipoMessaggio::Errore,
        QStringLiteral("Impossibile importare i risultati.\n\n") + QString::fromStdString(motivo));
    return false;
  }
  // The archive is saved only when the import added contests.
  if (esito.Aggiunti > 0 && !archivio.Salva({}, &motivo)) {
    // The archive in memory goes back to what the file still holds.
    archivio.CancellaLista();
    // The copies are inserted again from the last index to the first.
    for (auto it = prima.rbegin(); it != prima.rend(); ++it) archivio.Inserisci(*it);
    MessaggioProgramma(
        parent, TipoMessaggio::Errore,
        QStringLiteral("Impossibile Salvare le Modifiche.\n\n") + QString::fromStdString(motivo));
    return false;
  }
  // The statistics window follows only when contests were added; otherwise the configuration is
  // left alone.
  if (esito.Aggiunti > 0) finestra.Segui();
  QString testo = QStringLiteral(
                      "Importazione completata.\n\n"
                      "Stagioni lette: %1\n"
                      "Concorsi aggiunti: %2\n"
                      "Concorsi già presenti: %3\n"
                      "Concorsi nell'archivio: %4")
                      .arg(esito.StagioniLette)
                      .arg(esito.Aggiunti)
                      .arg(esito.GiaPresenti)
                      .arg(archivio.NumeroDiConcorsi());
  // Each warning takes its own line under the heading.
  if (!esito.Avvisi.empty()) {
    testo += QStringLiteral("\n\nStagioni non importate:");
    for (const std::string& a : esito.Avvisi)
      testo += QStringLiteral("\n") + QString::fromStdString(a);
  }
  MessaggioProgramma(parent, TipoMessaggio::Informazione, testo);
  // True only when the archive grew, even though a successful import with nothing new also reports
  // its counts.
  return esito.Aggiunti > 0;
}

}  // namespace calvendo::ui
