/*
 * Runs the Internet updates of the contests archive, the ticket, the program and the
 * championships. Each TFormAggiornamento command checks the site address, sets up its dialog and
 * reads the site index through Locazioni. It then downloads with TScaricatore, giving a check that
 * the temporary file must pass before it takes the target's place. Failures are reported through
 * MostraErrore, and a scope guard hides the dialog on every return. The championships dialog
 * instead waits for "Aggiorna", then downloads, installs and reloads a package. The free functions
 * at the end each build one dialog from the options and run one command.
 */
#include "ui/FormAggiornamento.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "archive/ArchivioColonne.h"
#include "championships/PacchettoCampionati.h"
#include "document/Configurazione.h"
#include "document/Contesto.h"
#include "document/Schedina.h"
#include "model/Codifica.h"
#include "ui/FormSelezionaSchedina.h"
#include "ui/IndirizziInternet.h"
#include "ui/MenuCampionati.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

// Both conversions go through QFile's encoding of local file names, the one Qt itself uses when it
// opens these paths.
QString DaPercorso(const std::filesystem::path& p) {
  return QFile::decodeName(p.c_str());
}
std::filesystem::path APercorso(const QString& s) {
  return std::filesystem::path(QFile::encodeName(s).toStdString());
}
QString U(const char* testo) {
  return QString::fromUtf8(testo);
}

// Holds the wait cursor for one scope: the constructor pushes it and the destructor pops it, so
// early returns restore it too. Copying is deleted so that one push is never popped twice.
class TCursoreAttesa {
 public:
  TCursoreAttesa() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TCursoreAttesa() { QApplication::restoreOverrideCursor(); }
  TCursoreAttesa(const TCursoreAttesa&) = delete;
  TCursoreAttesa& operator=(const TCursoreAttesa&) = delete;
};

// A file of a download location: the base address (its final "/" dropped,
// the index gives it in Windows-1252) followed by "/" and the file name.
QUrl Indirizzo(const std::string& base, const std::string& nome) {
  // For example a base "dir//" loses both slashes, and the name "a b.txt" gives "dir/a%20b.txt".
  // The name is percent-encoded, slashes included, so it cannot add path levels.
  QString b = QString::fromStdString(Cp1252ToUtf8(base)).trimmed();
  while (b.endsWith(QLatin1Char('/'))) b.chop(1);
  return QUrl(b + QLatin1Char('/') +
              QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(nome))));
}

// A path of a site: the address of the settings followed by the path.
QUrl IndirizzoSito(const std::string& sito, const char* percorso) {
  // Unlike Indirizzo, the site is taken as it is, without the Windows-1252 conversion, and the
  // path is appended without encoding.
  QString b = QString::fromStdString(sito).trimmed();
  while (b.endsWith(QLatin1Char('/'))) b.chop(1);
  return QUrl(b + QString::fromLatin1(percorso));
}

// For example 250 of 1000 bytes gives 250 on the 0–1000 scale. Capping ricevuti at totale keeps
// the gauge from passing full. A total of zero or less means the size is unknown, and the 0–0
// range shows Qt's busy bar.
void MostraAvanzamento(QProgressBar* barra, qint64 ricevuti, qint64 totale) {
  if (totale > 0) {
    barra->setRange(0, 1000);
    barra->setValue(static_cast<int>(qMin<qint64>(ricevuti, totale) * 1000 / totale));
  } else {
    barra->setRange(0, 0);  // size unknown: busy
  }
}

// The statistics window before the archive changes, to follow it after: one
// over the whole archive stays so, one that reached the newest contest
// reaches the new newest; the configuration is saved then.
class TFinestraStatistiche {
 public:
  // Both states are read here, from the archive still in use, because Segui runs after that
  // archive has been replaced.
  explicit TFinestraStatistiche(TContestoProgramma& c)
      : c_(c),
        standard_(c.Configurazione.InfoStatistiche.ClasseDiConcorsiStandard(c.Archivio)),
        alLimite_(c.Configurazione.InfoStatistiche.AlLimite(c.Archivio)) {}

  void Segui() {
    T_InfoSistema& info = c_.Configurazione.InfoStatistiche;
    // There is nothing to follow when the new archive is empty or the window was in neither state.
    // When both states held, the standard class wins.
    if (c_.Archivio.NumeroDiConcorsi() == 0 || (!standard_ && !alLimite_)) return;
    if (standard_) {
      info.AggiornaClasseDiConcorsi(c_.Archivio);
    } else {
      info.ImpostaLimiteMassimo(c_.Archivio);
    }
    // The configuration is saved only after one of the two adjustments has been made.
    c_.Configurazione.Salva(TConfigurazione::NomeFile(c_.Cartelle.Configurazione), c_.Archivio);
  }

 private:
  TContestoProgramma& c_;
  bool standard_;
  bool alLimite_;
};

// The update file against the size and digest of the index.
bool VerificaAggiornamento(const TArchiviInternet& a, const QString& file, QString& motivo) {
  // The file is checked in two steps: its size first, then its SHA-256 digest over the whole
  // content.
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    motivo = QStringLiteral("Impossibile leggere il file scaricato: ") + f.errorString();
    return false;
  }
  // The size is compared only when the index gives one.
  if (a.DimensioneAggiornamento && static_cast<quint64>(f.size()) != *a.DimensioneAggiornamento) {
    motivo = QStringLiteral("Il file scaricato è di %1 byte invece di %2.")
                 .arg(f.size())
                 .arg(*a.DimensioneAggiornamento);
    return false;
  }
  QCryptographicHash sha(QCryptographicHash::Sha256);
  if (!sha.addData(&f)) {
    motivo = QStringLiteral("Impossibile leggere il file scaricato: ") + f.errorString();
    return false;
  }
  // toHex writes lower-case hex, and the comparison is exact byte for byte against the index's
  // text.
  if (sha.result().toHex() != QByteArray::fromStdString(a.Sha256Aggiornamento)) {
    motivo = QStringLiteral(
        "Il codice di controllo (SHA-256) del file scaricato non corrisponde a quello indicato dal "
        "sito: il file è danneggiato o non è quello atteso.");
    return false;
  }
  return true;
}

}  // namespace

QString DomandaDownloadVersione(const QString& versione) {
  return QStringLiteral("La versione disponibile è la ") + versione +
         QStringLiteral(" Procedere al download ? ");
}

QString AggiornamentoSalvato(const QString& file) {
  return QStringLiteral(
             "Download completato. Il programma di aggiornamento è stato inserito nella cartella "
             "Update:\n\n") +
         QDir::toNativeSeparators(file) +
         QStringLiteral(
             "\n\nPer installarlo chiudere Quorvane Calvendo e avviare il file scaricato (o "
             "aprirlo con il programma di installazione del sistema).");
}

QString AggiornamentoSenzaCodiceDiControllo(const QString& versione) {
  return QStringLiteral("È disponibile la versione ") + versione +
         QStringLiteral(
             ", ma il sito degli aggiornamenti non indica il codice di controllo (SHA-256) del "
             "file: per sicurezza il download non viene eseguito.");
}

// ---------------------------------------------------------------------------
// "Aggiornamento tramite Internet"

TFormAggiornamento::TFormAggiornamento(TContestoProgramma& contesto, TIndirizziInternet indirizzi,
                                       QWidget* parent)
    : QDialog(parent), contesto_(contesto), indirizzi_(std::move(indirizzi)), scaricatore_(this) {
  setObjectName(QStringLiteral("FormAggiornamento"));
  setWindowTitle(QStringLiteral("Aggiornamento tramite Internet"));
  setWindowModality(Qt::ApplicationModal);
  // Every transfer of this dialog uses the proxy from the configuration.
  scaricatore_.ImpostaProxy(contesto_.Configurazione.Proxy);

  passo_ = new QLabel(this);
  passo_->setObjectName(QStringLiteral("Passo"));
  stato_ = new QLabel(QStringLiteral("Aggiornamento in Corso..."), this);
  stato_->setObjectName(QStringLiteral("Stato"));
  avanzamento_ = new QProgressBar(this);
  avanzamento_->setObjectName(QStringLiteral("Avanzamento"));
  avanzamento_->setRange(0, 1000);
  avanzamento_->setValue(0);
  avanzamento_->setTextVisible(false);
  annulla_ = new QPushButton(QStringLiteral("Annulla"), this);
  annulla_->setObjectName(QStringLiteral("Annulla"));
  connect(annulla_, &QPushButton::clicked, this, &TFormAggiornamento::reject);
  connect(&scaricatore_, &TScaricatore::Progresso, this, [this](qint64 ricevuti, qint64 totale) {
    MostraAvanzamento(avanzamento_, ricevuti, totale);
  });

  auto* pulsanti = new QHBoxLayout;
  pulsanti->addStretch();
  pulsanti->addWidget(annulla_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(stato_);
  layout->addWidget(passo_);
  layout->addWidget(avanzamento_);
  layout->addLayout(pulsanti);
  setMinimumWidth(360);
}

// Esc, closing the window and "Annulla" all end up here and only cancel the transfer. The running
// command then returns, and its scope guard hides the dialog.
void TFormAggiornamento::reject() {
  // The window stays while its operation runs: the operation ends it.
  scaricatore_.Annulla();
}

// Messages go over this dialog while it is shown and over its parent otherwise, as for the ticket
// operation, which never shows it.
QWidget* TFormAggiornamento::Genitore() {
  return isVisible() ? this : parentWidget();
}

bool TFormAggiornamento::IndirizzoPresente() {
  // An address made only of spaces counts as missing.
  if (!QString::fromStdString(indirizzi_.SitoAggiornamenti).trimmed().isEmpty()) return true;
  MessaggioProgramma(parentWidget(), TipoMessaggio::Attenzione,
                     IndirizzoNonImpostato(U(kSitoAggiornamenti)));
  return false;
}

void TFormAggiornamento::Inizia(Operazione operazione) {
  switch (operazione) {
    case Operazione::Concorsi:
      setWindowTitle(QStringLiteral("Aggiornamento dei Concorsi"));
      break;
    case Operazione::Schedina:
      setWindowTitle(QStringLiteral("Aggiornamento della Schedina"));
      break;
    case Operazione::Programma:
      setWindowTitle(QStringLiteral("Aggiornamento di Quorvane Calvendo"));
      break;
  }
  stato_->setText(QStringLiteral("Aggiornamento in Corso..."));
  passo_->clear();
  avanzamento_->setRange(0, 1000);
  avanzamento_->setValue(0);
  // The ticket's operation works without the window: no "Annulla", and no
  // other command may start while it waits.
  const bool mostra = operazione != Operazione::Schedina;
  // The dialog is shown for the contests and program updates only.
  scaricatore_.ImpostaInputUtente(mostra);
  if (mostra) show();
}

void TFormAggiornamento::Termina() {
  hide();
}

// Each step starts its gauge again from zero on the 0–1000 scale.
void TFormAggiornamento::ImpostaPasso(int passo, int totale) {
  passo_->setText(QStringLiteral("Passo %1 di %2").arg(passo).arg(totale));
  avanzamento_->setRange(0, 1000);
  avanzamento_->setValue(0);
}

void TFormAggiornamento::MostraErrore(const QString& messaggio, const QString& motivo) {
  QString testo = messaggio;
  if (!motivo.isEmpty()) testo += QStringLiteral("\n\n") + motivo;
  MessaggioProgramma(Genitore(), TipoMessaggio::Errore, testo);
}

void TFormAggiornamento::MostraErrore(const TRisultatoScaricamento& esito,
                                      const QString& messaggio) {
  // A cancelled transfer is reported as information rather than as an error; a successful one
  // shows nothing.
  switch (esito.Esito) {
    case EsitoScaricamento::Annullato:
      MessaggioProgramma(Genitore(), TipoMessaggio::Informazione, U(kTrasferimentoInterrotto));
      break;
    case EsitoScaricamento::TempoScaduto:
      MessaggioProgramma(Genitore(), TipoMessaggio::Errore, U(kServerNonRaggiungibile));
      break;
    case EsitoScaricamento::Errore:
      MostraErrore(messaggio, esito.Motivo);
      break;
    case EsitoScaricamento::Riuscito:
      break;
  }
}

// Downloads the index, normalises its line ends and reads into a the section for the running
// version. On any failure it shows the error and returns nullopt.
std::optional<TArchiviInternet> TFormAggiornamento::Locazioni() {
  QByteArray indice;
  TRisultatoScaricamento esito;
  {
    // The braces limit the wait cursor to the download, so the message boxes that follow show the
    // normal cursor.
    TCursoreAttesa attesa;
    esito = scaricatore_.ScaricaTesto(IndirizzoSito(indirizzi_.SitoAggiornamenti, kPercorsoIndice),
                                      indice);
  }
  if (!esito.Riuscito()) {
    MostraErrore(esito, U(kErroreParametriCollegamento));
    return std::nullopt;
  }
  TArchiviInternet a;
  // NumeroVersione is set before the read, and the error text names the section that
  // ChiaveSezioneIndice gives for this a.
  a.NumeroVersione = contesto_.Versione;
  const std::string testo = ConvertiFineRiga(std::string_view(indice.constData(), indice.size()));
  if (!LeggiSezioneIndice(testo, a)) {
    MostraErrore(U(kErroreParametriCollegamento),
                 QStringLiteral("Il file dei parametri non contiene la sezione ") +
                     QString::fromStdString(ChiaveSezioneIndice(a)) + QStringLiteral("."));
    return std::nullopt;
  }
  return a;
}

bool TFormAggiornamento::AggiornaConcorsi() {
  if (!IndirizzoPresente()) return false;
  Inizia(Operazione::Concorsi);
  // From here on, every return hides the dialog.
  const auto fine = qScopeGuard([this] { Termina(); });
  const std::optional<TArchiviInternet> a = Locazioni();
  if (!a) return false;

  // Built before the download, so that it captures the statistics window as it stood over the old
  // archive.
  TFinestraStatistiche finestra(contesto_);
  ImpostaPasso(1, 1);
  if (a->ArchiviURL.empty()) {
    MostraErrore(U(kErroreTrasferimento),
                 QStringLiteral("Il sito non indica l'indirizzo dell'archivio dei concorsi."));
    return false;
  }
  T_ArchivioColonne& archivio = contesto_.Archivio;
  const std::filesystem::path file = archivio.CartellaPredefinita() / kNomeFileArchivio;
  // The archive file is replaced only by a file that reads whole as an
  // archive.
  const TRisultatoScaricamento esito = scaricatore_.ScaricaFile(
      Indirizzo(a->ArchiviURL, kNomeFileArchivio), DaPercorso(file),
      [](const QString& temporaneo, QString& motivo) {
        T_ArchivioColonne letto;
        std::string errore;
        // The check loads into a throwaway archive, so the program's archive stays as it is until
        // the new file has passed.
        if (letto.CaricaFile(APercorso(temporaneo), &errore)) return true;
        motivo = QStringLiteral("Il file scaricato non è un archivio dei concorsi valido (") +
                 QString::fromStdString(errore) + QStringLiteral(").");
        return false;
      });
  if (!esito.Riuscito()) {
    MostraErrore(esito, U(kErroreTrasferimento));
    return false;
  }
  std::string errore;
  // The program's archive is reloaded from the file that was just put in place.
  if (!archivio.CaricaFile(file, &errore)) {
    MostraErrore(U(kErroreTrasferimento), QString::fromStdString(errore));
    return true;  // the file was replaced all the same
  }
  finestra.Segui();
  MessaggioProgramma(Genitore(), TipoMessaggio::Informazione, U(kArchiviAggiornati));
  // With the same index, it looks for a program update in silent mode, which hides most failures
  // and the message that no update exists.
  ControllaProgramma(*a, true);
  return true;
}

bool TFormAggiornamento::AggiornaSchedina() {
  // Without a current system there is nothing to put the ticket into, and the call returns false
  // without a message.
  if (!IndirizzoPresente() || !contesto_.Sistema) return false;
  Inizia(Operazione::Schedina);
  const auto fine = qScopeGuard([this] { Termina(); });
  const std::optional<TArchiviInternet> a = Locazioni();
  if (!a) return false;
  if (a->SchedinaURL.empty()) {
    MostraErrore(U(kErroreTrasferimento),
                 QStringLiteral("Il sito non indica l'indirizzo delle schedine."));
    return false;
  }

  ImpostaPasso(1, 1);
  QByteArray testo;
  TRisultatoScaricamento esito;
  {
    TCursoreAttesa attesa;
    esito = scaricatore_.ScaricaTesto(Indirizzo(a->SchedinaURL, kFileListaSchedine), testo);
  }
  if (!esito.Riuscito()) {
    MostraErrore(esito, U(kErroreTrasferimento));
    return false;
  }
  std::vector<TSchedinaInternet> lista;
  std::string errore;
  if (!LeggiListaSchedine(ConvertiFineRiga(std::string_view(testo.constData(), testo.size())),
                          lista, &errore)) {
    MostraErrore(U(kErroreListaSchedine), QString::fromStdString(errore));
    return false;
  }

  // The dialog stays hidden during this operation, so the list appears over the parent window.
  TFormSelezionaSchedina selezione(lista, Genitore());
  if (selezione.exec() != QDialog::Accepted) return false;

  // The ticket file keeps its name in the tickets folder; it is kept, and
  // loaded, only when it reads as a ticket.
  const std::filesystem::path file = contesto_.Cartelle.Schedine / selezione.Scelta();
  // The check lambda fills these by reference. A successful result means the check passed, so they
  // hold the ticket that was kept.
  std::int32_t numero = 0;
  T_Schedina schedina{};
  {
    TCursoreAttesa attesa;
    esito = scaricatore_.ScaricaFile(
        Indirizzo(a->SchedinaURL, selezione.Scelta()), DaPercorso(file),
        [&](const QString& temporaneo, QString& motivo) {
          std::string e;
          if (CaricaFileSchedina(APercorso(temporaneo), numero, schedina, &e)) {
            return true;
          }
          motivo = QStringLiteral(
                       "Il file scaricato non è una schedina "
                       "valida (") +
                   QString::fromStdString(e) + QStringLiteral(").");
          return false;
        });
  }
  if (!esito.Riuscito()) {
    MostraErrore(esito, U(kErroreTrasferimento));
    return false;
  }
  // The system changes only once the downloaded file has been accepted and stored.
  T_Sistema& sistema = *contesto_.Sistema;
  sistema.NumeroConcorso = numero;
  sistema.Schedina = schedina;
  return true;
}

bool TFormAggiornamento::AggiornaProgramma() {
  if (!IndirizzoPresente()) return false;
  Inizia(Operazione::Programma);
  const auto fine = qScopeGuard([this] { Termina(); });
  const std::optional<TArchiviInternet> a = Locazioni();
  if (!a) return false;
  return ControllaProgramma(*a, false);
}

bool TFormAggiornamento::ControllaProgramma(const TArchiviInternet& a, bool silenzioso) {
  if (a.UpdateURL.empty()) {
    if (!silenzioso) {
      MostraErrore(U(kErroreTrasferimento),
                   QStringLiteral("Il sito non indica l'indirizzo degli aggiornamenti."));
    }
    return false;
  }
  // The Update folder lies under the archive's default folder. A failure to create it is ignored
  // here and shows up when the download fails.
  const std::filesystem::path cartella =
      contesto_.Archivio.CartellaPredefinita() / kCartellaAggiornamenti;
  std::error_code ec;
  std::filesystem::create_directories(cartella, ec);

  // Two steps: the version file, then the program itself.
  ImpostaPasso(1, 2);
  QByteArray versione;
  TRisultatoScaricamento esito =
      scaricatore_.ScaricaTesto(Indirizzo(a.UpdateURL, kFileVersione), versione);
  if (!esito.Riuscito()) {
    // In silent mode only an interrupted transfer is reported.
    if (!silenzioso || esito.Interrotto()) MostraErrore(esito, U(kErroreTrasferimento));
    return false;
  }
  // The file name comes from the version text. An empty name, or a version that is not newer,
  // means there is no update.
  const std::string nome = NomeFileAggiornamento(
      ConvertiFineRiga(std::string_view(versione.constData(), versione.size())), a);
  const QString disponibile = QString::fromStdString(VersioneDisponibile(nome));
  if (nome.empty() ||
      !AggiornamentoDisponibile(VersioneAttuale(contesto_.Versione), disponibile.toStdString())) {
    if (!silenzioso) {
      MessaggioProgramma(Genitore(), TipoMessaggio::Informazione, U(kNessunAggiornamento));
    }
    return false;
  }
  // A program is kept only when it is the very file the maker published.
  if (a.Sha256Aggiornamento.empty()) {
    MessaggioProgramma(Genitore(), TipoMessaggio::Attenzione,
                       AggiornamentoSenzaCodiceDiControllo(disponibile));
    return false;
  }
  if (MessaggioProgramma(Genitore(), TipoMessaggio::Conferma, DomandaDownloadVersione(disponibile),
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
    return false;
  }

  ImpostaPasso(2, 2);
  const QString file = DaPercorso(cartella / nome);
  // The digest decides: a program may well hold the words "not found".
  esito = scaricatore_.ScaricaFile(
      Indirizzo(a.UpdateURL, nome), file,
      [&a](const QString& temporaneo, QString& motivo) {
        return VerificaAggiornamento(a, temporaneo, motivo);
      },
      false);
  if (!esito.Riuscito()) {
    MostraErrore(esito, U(kErroreTrasferimento));
    return false;
  }
  // The program is only stored in the Update folder; it is never started from here.
  MessaggioProgramma(Genitore(), TipoMessaggio::Informazione, AggiornamentoSalvato(file));
  return true;
}

// ---------------------------------------------------------------------------
// "Aggiornamento dei campionati tramite Internet"

TFormAggiornamentoCampionati::TFormAggiornamentoCampionati(TContestoProgramma& contesto,
                                                           TIndirizziInternet indirizzi,
                                                           QWidget* parent)
    : QDialog(parent), contesto_(contesto), indirizzi_(std::move(indirizzi)), scaricatore_(this) {
  setObjectName(QStringLiteral("FormAggiornamentoCampionati"));
  setWindowTitle(QStringLiteral("Aggiornamento dei campionati tramite Internet"));
  scaricatore_.ImpostaProxy(contesto_.Configurazione.Proxy);

  auto* spiegazione = new QLabel(
      QStringLiteral("Scarica dal sito dei campionati l'archivio aggiornato dei campionati "
                     "internazionali e lo installa nella cartella dei campionati."),
      this);
  spiegazione->setWordWrap(true);
  stato_ = new QLabel(this);
  stato_->setObjectName(QStringLiteral("Stato"));
  avanzamento_ = new QProgressBar(this);
  avanzamento_->setObjectName(QStringLiteral("Avanzamento"));
  avanzamento_->setRange(0, 1000);
  avanzamento_->setValue(0);
  avanzamento_->setTextVisible(false);
  aggiorna_ = new QPushButton(QStringLiteral("Aggiorna"), this);
  aggiorna_->setObjectName(QStringLiteral("Aggiorna"));
  aggiorna_->setDefault(true);
  annulla_ = new QPushButton(QStringLiteral("Annulla"), this);
  annulla_->setObjectName(QStringLiteral("Annulla"));
  connect(aggiorna_, &QPushButton::clicked, this,
          &TFormAggiornamentoCampionati::EseguiAggiornamento);
  connect(annulla_, &QPushButton::clicked, this, &TFormAggiornamentoCampionati::reject);
  connect(&scaricatore_, &TScaricatore::Progresso, this, [this](qint64 ricevuti, qint64 totale) {
    MostraAvanzamento(avanzamento_, ricevuti, totale);
  });

  auto* pulsanti = new QHBoxLayout;
  pulsanti->addStretch();
  pulsanti->addWidget(aggiorna_);
  pulsanti->addWidget(annulla_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(spiegazione);
  layout->addWidget(stato_);
  layout->addWidget(avanzamento_);
  layout->addLayout(pulsanti);
  setMinimumWidth(400);
}

void TFormAggiornamentoCampionati::reject() {
  // During a transfer "Annulla" stops it; otherwise it closes the window.
  if (scaricatore_.InCorso()) {
    scaricatore_.Annulla();
    return;
  }
  if (!aggiorna_->isEnabled()) return;  // installing: it ends by itself
  QDialog::reject();
}

void TFormAggiornamentoCampionati::EseguiAggiornamento() {
  if (QString::fromStdString(indirizzi_.SitoCampionati).trimmed().isEmpty()) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione, IndirizzoNonImpostato(U(kSitoCampionati)));
    return;
  }
  // The button stays disabled for the whole run, and reject reads that as the sign that an
  // installation is under way. The guard enables it again on every return.
  aggiorna_->setEnabled(false);
  const auto fine = qScopeGuard([this] { aggiorna_->setEnabled(true); });
  const std::filesystem::path cartella = contesto_.CartellaCampionati();
  const std::filesystem::path pacchetto = cartella / kFilePacchettoCampionati;
  // The package is deleted in every case.
  const auto elimina = qScopeGuard([&pacchetto] {
    std::error_code ec;
    std::filesystem::remove(pacchetto, ec);
  });

  stato_->setText(QStringLiteral("Download dei campionati internazionali..."));
  avanzamento_->setValue(0);
  // No check is given here: the package is checked when it is installed.
  const TRisultatoScaricamento esito = scaricatore_.ScaricaFile(
      Indirizzo(indirizzi_.SitoCampionati, kFilePacchettoCampionati), DaPercorso(pacchetto));
  if (!esito.Riuscito()) {
    stato_->clear();
    switch (esito.Esito) {
      case EsitoScaricamento::Annullato:
        MessaggioProgramma(this, TipoMessaggio::Informazione, U(kTrasferimentoInterrotto));
        break;
      case EsitoScaricamento::TempoScaduto:
        MessaggioProgramma(this, TipoMessaggio::Errore, U(kServerNonRaggiungibile));
        break;
      default:
        MessaggioProgramma(
            this, TipoMessaggio::Errore,
            U(kErroreTrasferimentoCampionati) + QStringLiteral("\n\n") + esito.Motivo);
        break;
    }
    return;
  }

  stato_->setText(QStringLiteral("Decompressione in corso.."));
  std::string motivo;
  bool installato = false;
  {
    TCursoreAttesa attesa;
    installato = InstallaPacchettoCampionati(pacchetto, cartella, &motivo);
  }
  if (!installato) {
    stato_->clear();
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       U(kErroreTrasferimentoCampionati) + QStringLiteral("\n\n") +
                           QString::fromStdString(motivo));
    return;
  }
  // Set as soon as the installation succeeds, even if reloading then fails, because the
  // championship files have already changed; AggiornamentoCampionati returns it.
  aggiornato_ = true;
  if (!RicaricaInfoCampionati(contesto_, &motivo)) {
    stato_->clear();
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       QStringLiteral("Errore nel file ") + U(kFileInfoCampionati) +
                           QStringLiteral(": ") + QString::fromStdString(motivo));
    return;
  }
  stato_->setText(QStringLiteral("Aggiornamento completato"));
  MessaggioProgramma(this, TipoMessaggio::Informazione, U(kCampionatiAggiornati));
}

// ---------------------------------------------------------------------------
// The commands

namespace {

// Addresses given in the options take the place of those read from the program's folders.
TIndirizziInternet Indirizzi(TContestoProgramma& contesto, const TOpzioniAggiornamento& o) {
  return o.Indirizzi ? *o.Indirizzi : LeggiIndirizziInternet(contesto.Cartelle);
}

}  // namespace

// Each command builds its own dialog on the stack, applies the time limit, runs one operation and
// destroys the dialog on return.
bool AggiornamentoConcorsi(TContestoProgramma& contesto, QWidget* parent,
                           const TOpzioniAggiornamento& opzioni) {
  TFormAggiornamento f(contesto, Indirizzi(contesto, opzioni), parent);
  f.Scaricatore().ImpostaTempoMassimo(opzioni.TempoMassimo);
  return f.AggiornaConcorsi();
}

bool AggiornamentoSchedina(TContestoProgramma& contesto, QWidget* parent,
                           const TOpzioniAggiornamento& opzioni) {
  TFormAggiornamento f(contesto, Indirizzi(contesto, opzioni), parent);
  f.Scaricatore().ImpostaTempoMassimo(opzioni.TempoMassimo);
  return f.AggiornaSchedina();
}

bool AggiornamentoProgramma(TContestoProgramma& contesto, QWidget* parent,
                            const TOpzioniAggiornamento& opzioni) {
  TFormAggiornamento f(contesto, Indirizzi(contesto, opzioni), parent);
  f.Scaricatore().ImpostaTempoMassimo(opzioni.TempoMassimo);
  return f.AggiornaProgramma();
}

bool AggiornamentoCampionati(TContestoProgramma& contesto, QWidget* parent,
                             const TOpzioniAggiornamento& opzioni) {
  const TIndirizziInternet indirizzi = Indirizzi(contesto, opzioni);
  // With no address the dialog never opens; the dialog checks the address again each time
  // "Aggiorna" is pressed.
  if (QString::fromStdString(indirizzi.SitoCampionati).trimmed().isEmpty()) {
    MessaggioProgramma(parent, TipoMessaggio::Attenzione,
                       IndirizzoNonImpostato(U(kSitoCampionati)));
    return false;
  }
  TFormAggiornamentoCampionati f(contesto, indirizzi, parent);
  f.Scaricatore().ImpostaTempoMassimo(opzioni.TempoMassimo);
  // The dialog's own result is not used: the command returns whether a package was installed while
  // the dialog was open.
  f.exec();
  return f.Aggiornato();
}

}  // namespace calvendo::ui
