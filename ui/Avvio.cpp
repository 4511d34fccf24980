#include "ui/Avvio.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QStandardPaths>

#include "ui/Messaggi.h"
#include "ui/Portachiavi.h"

namespace calvendo::ui {

namespace {

std::filesystem::path Percorso(const QString& s) {
  return std::filesystem::path(s.toStdString());
}

}  // namespace

TBasiCartelle BasiCartelleDesktop() {
  TBasiCartelle b;
  b.Programma = Percorso(QCoreApplication::applicationDirPath());
  b.Configurazione =
      Percorso(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  b.Documenti = Percorso(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  QString dati = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (dati.isEmpty()) {
    // Asked again in a second way: the standard place under the home folder.
    dati = QDir::home().filePath(QStringLiteral(".local/share"));
  }
  b.DatiLocali = Percorso(dati);
  return b;
}

TAvvioProgramma::TAvvioProgramma(QObject* parent) : QObject(parent) {}

TAvvioProgramma::~TAvvioProgramma() {
  // The windows go before the program-wide objects they use.
  principale_.reset();
  intro_.reset();
  contesto_.reset();
}

bool TAvvioProgramma::Inizializza(const TBasiCartelle& basi, IAvvisi& avvisi) {
  // Money and numbers in the Italian way, two decimals for currency.
  QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
  const TCartelle cartelle = CostruisciCartelle(basi);
  QDir::setCurrent(QString::fromStdString(cartelle.Programma.string()));
  std::string errore;
  if (!CreaCartelleAvvio(cartelle, errore)) {
    avvisi.Mostra(TipoAvviso::Errore, errore);
    return false;
  }
  // Program-wide objects: configuration with its defaults, development
  // settings, flags and print font.
  contesto_ = std::make_unique<TContestoProgramma>(cartelle);
  return true;
}

void TAvvioProgramma::CaricaArchivio() {
  // A missing or unreadable file leaves one empty contest: no message. Only a
  // failure that escapes the load is reported, and the program goes on.
  try {
    contesto_->Archivio.Carica();
  } catch (const std::exception&) {
    contesto_->Archivio.CancellaLista();
    MessaggioProgramma(nullptr, TipoMessaggio::Errore,
                       QStringLiteral("Impossibile Caricare l'Archivio."));
  }
  // The configuration comes after the archive: its statistics window may
  // follow the newest contest, and without a file it covers the whole archive.
  // A missing or damaged file gives the defaults, silently.
  const std::filesystem::path file = TConfigurazione::NomeFile(contesto_->Cartelle.Configurazione);
  TConfigurazione& configurazione = contesto_->Configurazione;
  configurazione.Carica(file, contesto_->Archivio);
  // A password an older version kept in the file moves to the keyring, and
  // the file is saved without it once the keyring holds it. Otherwise the
  // Microgame password comes from the keyring when it answers.
  if (!scritturaPortachiavi_) scritturaPortachiavi_ = ScritturaPortachiaviDesktop(this);
  if (!MigraPasswordMicrogame(configurazione, file, contesto_->Archivio, scritturaPortachiavi_)) {
    RichiediPasswordMicrogame(configurazione.Microgame, this);
  }
  CaricaInfoCampionati();
}

void TAvvioProgramma::CaricaInfoCampionati() {
  // The list of nations and championships. Without the championship
  // database the list stays empty and the championship windows open empty; a
  // list that exists and cannot be read is reported.
  const std::filesystem::path info = contesto_->CartellaCampionati() / kFileInfoCampionati;
  std::error_code ec;
  if (!std::filesystem::exists(info, ec)) return;
  std::string errore;
  if (!contesto_->InfoCampionati.Carica(info, &errore)) {
    MessaggioProgramma(nullptr, TipoMessaggio::Errore,
                       QStringLiteral("Errore nel file ") + QString::fromStdString(info.string()) +
                           QStringLiteral(": ") + QString::fromStdString(errore));
  }
}

void TAvvioProgramma::Avvia(const QStringList& argomenti, int ritardoMs) {
  CaricaArchivio();
  // Exactly one argument: a system file to load when the main window shows.
  fileSistema_ = argomenti.size() == 1 ? argomenti.front() : QString();
  intro_ = std::make_unique<TFormIntro>(
      QString::fromStdString(contesto_->Cartelle.Immagini().string()), ritardoMs);
  connect(intro_.get(), &TFormIntro::Tempo, this, &TAvvioProgramma::CreaForm);
  connect(intro_.get(), &TFormIntro::Chiusa, this, [this] {
    if (principale_) principale_->close();
    if (!principale_) QCoreApplication::quit();
  });
  intro_->show();
}

void TAvvioProgramma::CreaForm() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    principale_ = std::make_unique<TFormPrinc>(*contesto_, fileSistema_);
  } catch (const std::exception&) {
    QApplication::restoreOverrideCursor();
    MessaggioProgramma(nullptr, TipoMessaggio::Errore,
                       QStringLiteral("Errore durante l'avvio del programma"));
    QCoreApplication::exit(1);
    return;
  }
  contesto_->DisegnoAbilitato = true;
  principale_->show();
  intro_->hide();
  QApplication::restoreOverrideCursor();
  emit Pronto();
}

}  // namespace calvendo::ui
