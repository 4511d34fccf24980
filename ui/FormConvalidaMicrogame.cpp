/*
 * Runs the validation window. It collects the credentials and the choice of tickets, then drives
 * the agency site through two TBrowserMicrogame wrappers, one on the game page and one on the
 * receipt page, which share one web profile. Convalida calls Login, ApriSezioneGiochi,
 * LeggiParametri and ScegliConcorso in that order and stops at the first false, then calls
 * GiocaSchedina for each ticket, which calls SalvaRicevuta. The flags inCorso_ and interrotto_ are
 * shared by all the steps: done sets interrotto_ during a run, and the browsers' Interrompi
 * callbacks read it to cut their waits.
 */
#include "ui/FormConvalidaMicrogame.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTime>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <system_error>

#include "document/Contesto.h"
#include "ui/BrowserMicrogame.h"
#include "ui/DialoghiColonne.h"
#include "ui/IndirizziInternet.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

using microgame::TSchedina;
using microgame::TSchedinaConvalidata;
using microgame::TStatoSchedina;

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

QString Q(const char* s) {
  return QString::fromUtf8(s);
}

// Builds the path from the UTF-16 text rather than a narrow string, so the characters reach the
// path without a narrow-encoding conversion.
std::filesystem::path Percorso(const QString& s) {
  return std::filesystem::path(s.toStdU16String());
}

QLineEdit* Campo(const std::string& testo, const char* nome, QWidget* parent) {
  auto* e = new QLineEdit(Q(testo), parent);
  e->setObjectName(QString::fromLatin1(nome));
  // Each credential field takes at most 50 characters, so a longer stored value is cut when it is
  // shown.
  e->setMaxLength(50);
  return e;
}

// While a message or a window waits for the user, the arrow comes back.
class TCursoreNormale {
 public:
  // Only an override cursor that is actually set is undone, and the destructor restores the wait
  // cursor only in that case, so a message shown outside a run leaves the cursor stack as it was.
  TCursoreNormale() : attesa_(QApplication::overrideCursor() != nullptr) {
    if (attesa_) QApplication::restoreOverrideCursor();
  }
  ~TCursoreNormale() {
    if (attesa_) QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  TCursoreNormale(const TCursoreNormale&) = delete;
  TCursoreNormale& operator=(const TCursoreNormale&) = delete;

 private:
  bool attesa_;
};

// Waits ms milliseconds while still handling events, so the pages keep loading and the window
// keeps responding; the timer is parented to the loop, which it quits.
void Pausa(int ms) {
  QEventLoop ciclo;
  QTimer::singleShot(ms, &ciclo, &QEventLoop::quit);
  ciclo.exec();
}

}  // namespace

TFormConvalidaMicrogame::TFormConvalidaMicrogame(TContestoProgramma& contesto,
                                                 const TIndirizziInternet& indirizzi,
                                                 QWidget* parent)
    : TFormConvalidaMicrogame(contesto, indirizzi, TTempiMicrogame{}, {}, parent) {}

TFormConvalidaMicrogame::TFormConvalidaMicrogame(TContestoProgramma& contesto,
                                                 const TIndirizziInternet& indirizzi,
                                                 const TTempiMicrogame& tempi,
                                                 TScritturaPortachiavi portachiavi, QWidget* parent)
    : QDialog(parent),
      contesto_(contesto),
      indirizzi_(indirizzi),
      tempi_(tempi),
      // The keyring request must outlive this window: it belongs to the
      // application.
      portachiavi_(portachiavi ? std::move(portachiavi)
                               : ScritturaPortachiaviDesktop(QCoreApplication::instance())),
      colonne_(contesto) {
  setObjectName(QStringLiteral("FormConvalidaMicrogame"));
  setWindowTitle(QStringLiteral("Convalida con Microgame"));

  cartellaRicevute_ = contesto_.Cartelle.Documenti / microgame::kCartellaRicevute;
  std::error_code errore;
  // The error code keeps create_directories from throwing, and a failure is ignored here; a
  // receipt that cannot be written later only logs a warning.
  std::filesystem::create_directories(cartellaRicevute_, errore);

  // The account.
  const TMicrogame& m = contesto_.Configurazione.Microgame;
  auto* conto = new QGroupBox(QStringLiteral("Dati di accesso del conto"), this);
  id_ = Campo(m.ID.Testo(), "ID", conto);
  codiceDiritto_ = Campo(m.CodiceDiritto.Testo(), "CodiceDiritto", conto);
  userId_ = Campo(m.UserID.Testo(), "UserID", conto);
  password_ = Campo(m.Password, "Password", conto);
  password_->setEchoMode(QLineEdit::Password);
  auto* formaConto = new QFormLayout(conto);
  formaConto->addRow(QStringLiteral("ID"), id_);
  formaConto->addRow(QStringLiteral("Codice Diritto"), codiceDiritto_);
  formaConto->addRow(QStringLiteral("UserID"), userId_);
  formaConto->addRow(QStringLiteral("Password"), password_);

  // The tickets to play.
  auto* scelta = new QGroupBox(QStringLiteral("Schedine da convalidare"), this);
  // Its text is set by ImpostaColonne, because it depends on the number of tickets.
  tutte_ = new QRadioButton(scelta);
  tutte_->setObjectName(QStringLiteral("Tutte"));
  tutte_->setChecked(true);
  scelte_ = new QRadioButton(QStringLiteral("Schedine"), scelta);
  scelte_->setObjectName(QStringLiteral("Schedine"));
  auto* spiegazione = new QLabel(
      QStringLiteral("Immettere i numeri delle schedine e/o gli intervalli separati da virgole. "
                     "Es. 1,6,10-14"),
      scelta);
  spiegazione->setWordWrap(true);
  elenco_ = new QLineEdit(scelta);
  elenco_->setObjectName(QStringLiteral("ElencoSchedine"));
  elenco_->setEnabled(false);
  // The list field can be edited only while "Schedine" is checked; it starts disabled to match
  // tutte_ being checked.
  connect(scelte_, &QRadioButton::toggled, elenco_, &QLineEdit::setEnabled);
  auto* layoutScelta = new QVBoxLayout(scelta);
  layoutScelta->addWidget(tutte_);
  layoutScelta->addWidget(scelte_);
  layoutScelta->addWidget(spiegazione);
  layoutScelta->addWidget(elenco_);

  convalida_ = new QPushButton(QStringLiteral("Convalida"), this);
  convalida_->setObjectName(QStringLiteral("Convalida"));
  connect(convalida_, &QPushButton::clicked, this, &TFormConvalidaMicrogame::Convalida);
  stato_ = new QLabel(this);
  stato_->setObjectName(QStringLiteral("Stato"));
  avanzamento_ = new QProgressBar(this);
  avanzamento_->setObjectName(QStringLiteral("Avanzamento"));
  avanzamento_->setValue(0);

  auto* sinistra = new QVBoxLayout;
  sinistra->addWidget(conto);
  sinistra->addWidget(scelta);
  sinistra->addWidget(convalida_);
  sinistra->addWidget(stato_);
  sinistra->addWidget(avanzamento_);
  sinistra->addStretch();

  // The two browsers share one private profile: the session of the login
  // serves the receipts too, and nothing of it stays on disk.
  profilo_ = new QWebEngineProfile(this);
  auto* browser = new QSplitter(Qt::Horizontal, this);
  browser_ = new QWebEngineView(browser);
  browser_->setObjectName(QStringLiteral("Browser"));
  browserRicevuta_ = new QWebEngineView(browser);
  browserRicevuta_->setObjectName(QStringLiteral("BrowserRicevuta"));
  // The receipt page is built first so that it can be handed to the game page as the target of the
  // windows the site opens.
  auto* paginaRicevuta = new TPaginaMicrogame(profilo_, browserRicevuta_);
  browserRicevuta_->setPage(paginaRicevuta);
  pagina_ = new TPaginaMicrogame(profilo_, browser_);
  // The receipt the site opens in a new window is shown beside the game.
  pagina_->ImpostaPaginaNuoveFinestre(paginaRicevuta);
  browser_->setPage(pagina_);
  browser->addWidget(browser_);
  browser->addWidget(browserRicevuta_);
  browser->setStretchFactor(0, 3);
  browser->setStretchFactor(1, 2);
  sito_ = std::make_unique<TBrowserMicrogame>(browser_);
  ricevuta_ = std::make_unique<TBrowserMicrogame>(browserRicevuta_);
  // Both wrappers read the same flag, so a close request cuts the waits of either browser;
  // GiocaSchedina widens these callbacks and then restores them.
  sito_->Interrompi = [this] { return interrotto_; };
  ricevuta_->Interrompi = sito_->Interrompi;

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(sinistra);
  layout->addWidget(browser, 1);
  resize(1100, 700);
  // Labels the "all" choice for the list as it stands now; the openers call ImpostaColonne again
  // once the columns are loaded.
  ImpostaColonne(QString());
}

TFormConvalidaMicrogame::~TFormConvalidaMicrogame() {
  // The pages go before their profile.
  sito_.reset();
  ricevuta_.reset();
  delete browser_;
  delete browserRicevuta_;
}

void TFormConvalidaMicrogame::ImpostaColonne(const QString& nomeSistema) {
  nomeSistema_ = nomeSistema;
  // The label counts tickets, not columns: NumeroSchedine turns the column count of the window's
  // copy into a number of tickets.
  tutte_->setText(Q(microgame::TestoTutte(microgame::NumeroSchedine(colonne_.NumeroDiColonne))));
}

QString TFormConvalidaMicrogame::Sito() const {
  return Q(indirizzi_.SitoMicrogame);
}

void TFormConvalidaMicrogame::Errore(const QString& testo) {
  // After a close request, the errors caused by the cut waits are not reported.
  if (interrotto_) return;
  stato_->setText(testo);
  // The arrow replaces the wait cursor only while the message box is open.
  TCursoreNormale cursore;
  MessaggioProgramma(this, TipoMessaggio::Errore, testo);
}

void TFormConvalidaMicrogame::Convalida() {
  // The waits run nested event loops, so a second click can arrive while a run is still active;
  // this guard ignores it.
  if (inCorso_) return;
  if (indirizzi_.SitoMicrogame.empty()) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione, IndirizzoNonImpostato(Q(kSitoMicrogame)));
    return;
  }
  const std::vector<TSchedina> schedine = microgame::SchedineDaColonne(colonne_.First);
  const int numero = static_cast<int>(schedine.size());
  // With no columns there are no tickets, so nothing happens and no message is shown.
  if (numero == 0) return;
  microgame::TSelezioneSchedine selezione;
  if (tutte_->isChecked()) {
    selezione.SetTutte(numero);
  } else if (!selezione.Parse(elenco_->text().toStdString(), numero)) {
    MessaggioProgramma(this, TipoMessaggio::Errore, Q(microgame::kMsgSelezioneNonValida));
    return;
  }

  // Cleared so that a second run shows only its own tickets.
  elaborate_.clear();
  convalida_->setEnabled(false);
  inCorso_ = true;
  interrotto_ = false;
  avanzamento_->setRange(0, numero);
  avanzamento_->setValue(0);
  stato_->setText(QStringLiteral("Login in corso..."));
  QApplication::setOverrideCursor(Qt::WaitCursor);

  if (Login() && ApriSezioneGiochi() && LeggiParametri() && ScegliConcorso()) {
    stato_->setText(QStringLiteral("Convalida in corso..."));
    bool completa = true;
    for (const TSchedina& s : schedine) {
      // A ticket outside the selection is skipped but still moves the bar to its number. A failed
      // ticket or a close request ends the loop with completa false, and the status text is then
      // left as the last step set it.
      if (interrotto_ || (selezione.Contiene(s.Numero) && !GiocaSchedina(s))) {
        completa = false;
        break;
      }
      avanzamento_->setValue(s.Numero);
    }
    if (completa) stato_->setText(QStringLiteral("Convalida completata"));
  }

  // This cleanup runs for every outcome, including a failed step, so the cursor, the flag and the
  // button are always restored.
  QApplication::restoreOverrideCursor();
  inCorso_ = false;
  convalida_->setEnabled(true);
  // A close requested during the run is carried out now that inCorso_ is false, and done then
  // saves the credentials.
  if (interrotto_) {
    done(QDialog::Rejected);
    return;
  }
  // If no ticket was processed, the window stays open for another try. Otherwise the tickets, the
  // contest parameters and the receipt folder go to Schedine Convalidate, and this window is
  // accepted once that one closes.
  if (!elaborate_.empty()) {
    TCollegamentoTotalizzatore totalizzatore{Q(indirizzi_.SitoTotalizzatore),
                                             contesto_.Configurazione.Proxy, tempi_.Pagina};
    TFormSchedineConvalidate f(elaborate_, parametri_, std::move(totalizzatore),
                               QString::fromStdU16String(cartellaRicevute_.u16string()), this);
    f.exec();
    accept();
  }
}

bool TFormConvalidaMicrogame::Login() {
  const QString sito = Sito();
  // Each wait in these steps uses tempi_.Pagina, and a page that fails to load is reported as a
  // connection problem.
  if (!sito_->Carica(QUrl(sito), tempi_.Pagina)) {
    Errore(Q(microgame::kMsgConnessione));
    return false;
  }
  // A page without the login form: the session is still open.
  if (!sito_->Html().contains(QStringLiteral("password"), Qt::CaseInsensitive)) return true;
  // The fields are filled and the button clicked in one short-circuit chain, so the first element
  // that is not found stops it and is reported as a change in the page's structure.
  const bool compilato =
      sito_->ImpostaValore(QStringLiteral("cboTipoConc"), QStringLiteral("3")) &&
      sito_->ImpostaValore(QStringLiteral("txtNumConc"), id_->text()) &&
      sito_->ImpostaValore(QStringLiteral("txtNumDiritto"), codiceDiritto_->text()) &&
      sito_->ImpostaValore(QStringLiteral("Username"), userId_->text()) &&
      sito_->ImpostaValore(QStringLiteral("Password"), password_->text()) &&
      sito_->Clicca(QStringLiteral("cmdLogin"));
  if (!compilato) {
    Errore(Q(microgame::kMsgStruttura));
    return false;
  }
  // The login counts only once the browser reaches the address expected after login and that page
  // has loaded; anything else is reported as a failed login.
  if (!sito_->AttendiIndirizzo(Q(microgame::IndirizzoDopoLogin(sito.toStdString())),
                               tempi_.Pagina) ||
      !sito_->AttendiPagina(tempi_.Pagina)) {
    Errore(Q(microgame::kMsgLogin));
    return false;
  }
  return true;
}

bool TFormConvalidaMicrogame::ApriSezioneGiochi() {
  // The games page is loaded by its address, then the game's link is clicked and its page awaited.
  const QUrl giochi(Q(microgame::IndirizzoPagina(Sito().toStdString(), microgame::kPaginaGiochi)));
  if (!sito_->Carica(giochi, tempi_.Pagina)) {
    Errore(Q(microgame::kMsgStrutturaSezione));
    return false;
  }
  if (!sito_->CliccaLink(QStringLiteral("calvendo"))) {
    Errore(Q(microgame::kMsgSezioneGiochi));
    return false;
  }
  if (!sito_->AttendiIndirizzo(QStringLiteral("calvendo.php"), tempi_.Pagina) ||
      !sito_->AttendiPagina(tempi_.Pagina)) {
    Errore(Q(microgame::kMsgStrutturaSezione));
    return false;
  }
  return true;
}

bool TFormConvalidaMicrogame::LeggiParametri() {
  // Reset first, so that no value from a previous run survives a failure partway through.
  parametri_ = microgame::TcpTck{};
  parametri_.IdConc = id_->text().toStdString();
  parametri_.CodPvs = codiceDiritto_->text().toStdString();
  parametri_.UserName = userId_->text().toStdString();
  parametri_.Password = password_->text().toStdString();
  const std::pair<const char*, std::string*> campi[] = {{"FiscalCode", &parametri_.CodFsc},
                                                        {"idContract", &parametri_.CodCnt},
                                                        {"token", &parametri_.Token},
                                                        {"strConn", &parametri_.strConn}};
  // All four values must be found on the page. The first missing one stops the run, and the values
  // read before it stay filled.
  for (const auto& [id, campo] : campi) {
    bool trovato = false;
    *campo = sito_->Valore(QString::fromLatin1(id), &trovato).toStdString();
    if (!trovato) {
      Errore(Q(microgame::kMsgStrutturaSezione));
      return false;
    }
  }
  // The contests are read from the page's HTML; if none is found, there is nothing to play.
  parametri_.Concorsi = microgame::ConcorsiDaPagina(sito_->Html().toStdString());
  if (parametri_.Concorsi.empty()) {
    Errore(Q(microgame::kMsgParametri));
    return false;
  }
  return true;
}

bool TFormConvalidaMicrogame::ScegliConcorso() {
  const QString quote = QStringLiteral("Quote:");
  const std::vector<microgame::TConcorsoMicrogame>& concorsi = parametri_.Concorsi;
  // With a single contest there is nothing to choose: the run only waits for the odds text to
  // appear.
  if (concorsi.size() == 1) {
    if (sito_->AttendiTesto(quote, tempi_.Pagina)) return true;
    Errore(Q(microgame::kMsgStrutturaSezione));
    return false;
  }
  int scelto = -1;
  {
    // The normal cursor lasts only for this block, so the wait cursor comes back before the run
    // resumes.
    TCursoreNormale cursore;
    TFormConcorsoMicrogame f(concorsi, this);
    // Cancel leaves scelto at -1; Scelto itself gives -1 only when the list has no current row.
    if (f.exec() == QDialog::Accepted) scelto = f.Scelto();
  }
  // Closed without a choice: the run stops here.
  if (scelto < 0 || interrotto_) return false;
  const QString numero = Q(concorsi[static_cast<std::size_t>(scelto)].Numero);
  // The contest is chosen by clicking the link that contains this text followed by its number.
  if (!sito_->CliccaLink(QStringLiteral("(visQuote(") + numero)) {
    Errore(Q(microgame::kMsgStrutturaSezione));
    return false;
  }
  // The pause lets the page react to the click. The waits that follow check that numCnc holds the
  // chosen number and that the odds are shown.
  Pausa(tempi_.PausaConcorso);
  if (!sito_->AttendiValore(QStringLiteral("numCnc"), numero, tempi_.Pagina) ||
      !sito_->AttendiTesto(quote, tempi_.Pagina)) {
    Errore(Q(microgame::kMsgStrutturaSezione));
    return false;
  }
  return true;
}

bool TFormConvalidaMicrogame::GiocaSchedina(const TSchedina& schedina) {
  // The receipt of the previous ticket must not be taken for this one's.
  ricevuta_->Svuota();
  // The result is not checked: a receipt page that is slow to empty does not stop the ticket.
  ricevuta_->AttendiPagina(tempi_.Pagina);
  // divNuovo opens a blank ticket; without its page loaded, the cells below cannot be found.
  if (!sito_->Clicca(QStringLiteral("divNuovo")) || !sito_->AttendiPagina(tempi_.Pagina)) {
    Errore(Q(microgame::kMsgStrutturaSchedina));
    return false;
  }
  for (std::size_t k = 0; k < schedina.Colonne.size(); ++k) {
    // Cell identifiers number the columns from 1, so index k = 0 is column 1.
    for (const std::string& cella :
         microgame::IdentificativiCelle(schedina.Colonne[k], static_cast<int>(k) + 1)) {
      if (!sito_->Clicca(Q(cella))) {
        Errore(Q(microgame::kMsgStrutturaSchedina));
        return false;
      }
    }
  }
  // A ticket that cannot be sold is reported and skipped. It returns true so the next ticket still
  // runs, and it is not added to elaborate_.
  if (!microgame::SchedinaVendibile(schedina)) {
    TCursoreNormale cursore;
    MessaggioProgramma(this, TipoMessaggio::Attenzione,
                       QStringLiteral("La schedina N. %1 non è stata convalidata perchè è composta "
                                      "da una sola colonna !")
                           .arg(schedina.Numero));
    return true;
  }

  // The site refuses a sale with a dialog: from the click on, any dialog
  // ends the waits and no receipt is taken.
  pagina_->DimenticaDialoghi();
  if (!sito_->Clicca(QStringLiteral("bntVende"))) {
    Errore(Q(microgame::kMsgStrutturaSchedina));
    return false;
  }
  // While the sale is pending, a dialog from the site also ends both waits. The receipt is awaited
  // only after the game page has loaded, and the plain callbacks are restored right after,
  // whatever happened.
  const auto rifiutata = [this] { return !pagina_->Dialoghi().isEmpty(); };
  sito_->Interrompi =
      ricevuta_->Interrompi = [this, rifiutata] { return interrotto_ || rifiutata(); };
  if (sito_->AttendiPagina(tempi_.Pagina)) {
    ricevuta_->AttendiTesto(QStringLiteral("IB:"), tempi_.Ricevuta);
  }
  sito_->Interrompi = ricevuta_->Interrompi = [this] { return interrotto_; };
  if (interrotto_) return false;

  TSchedinaConvalidata s;
  s.NumeroSchedina = schedina.Numero;
  // A refused sale is still recorded with its ticket number, but with no picture, file or code.
  if (!rifiutata()) SalvaRicevuta(s);
  elaborate_.push_back(std::move(s));
  return true;
}

bool TFormConvalidaMicrogame::SalvaRicevuta(TSchedinaConvalidata& s) {
  // The page is painted a moment after it is loaded.
  Pausa(tempi_.Disegno);
  // The picture is taken from the receipt view as it is painted and encoded as JPEG in memory; the
  // same bytes go into the record and into the file.
  const QImage immagine = browserRicevuta_->grab().toImage();
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  immagine.save(&buffer, "JPG");
  s.Img.assign(jpeg.begin(), jpeg.end());

  // The name is built from the system name, the ticket number and the current date and time.
  const std::string nome = microgame::NomeFileRicevuta(
      nomeSistema_.toStdString(), s.NumeroSchedina,
      QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString(),
      QTime::currentTime().toString(QStringLiteral("hh:mm:ss")).toStdString());
  const std::filesystem::path file = cartellaRicevute_ / Percorso(Q(nome));
  s.NomeFileRicevuta = file.string();
  QFile f(QString::fromStdU16String(file.u16string()));
  // The save counts only if every byte was written. A failure logs a warning, and the record keeps
  // the file name anyway.
  const bool salvata = f.open(QIODevice::WriteOnly) && f.write(jpeg) == jpeg.size();
  if (!salvata) qWarning("Ricevuta non salvata: %s", s.NomeFileRicevuta.c_str());

  // The status depends only on the code found in the receipt's HTML: with no code the ticket is
  // NonConvalidata, even if the picture was saved.
  s.CodiceTicket = microgame::CodiceTicketDaRicevuta(ricevuta_->Html().toStdString());
  s.Stato = s.CodiceTicket.empty() ? TStatoSchedina::NonConvalidata : TStatoSchedina::Convalidata;
  return salvata;
}

void TFormConvalidaMicrogame::done(int risultato) {
  // Closing during a run stops it; the window closes when the run is over.
  if (inCorso_) {
    interrotto_ = true;
    return;
  }
  // Every close outside a run, accepted or rejected, writes the fields to the configuration.
  SalvaCredenziali();
  QDialog::done(risultato);
}

void TFormConvalidaMicrogame::SalvaCredenziali() {
  TMicrogame& m = contesto_.Configurazione.Microgame;
  // The old values are read before the fields overwrite them, to tell whether the keyring must be
  // written.
  const std::string passwordPrima = m.Password;
  const std::string userPrima = m.UserID.Testo();
  m.ID.Imposta(id_->text().toStdString());
  m.CodiceDiritto.Imposta(codiceDiritto_->text().toStdString());
  m.UserID.Imposta(userId_->text().toStdString());
  m.Password = password_->text().toStdString();
  // The password goes to the keyring only, as the settings dialog does.
  if (m.Password != passwordPrima || m.UserID.Testo() != userPrima) {
    // The completion callback ignores the outcome of the keyring write.
    portachiavi_(Q(m.UserID.Testo()), Q(m.Password), [](bool) {});
  }
  // Called only when the password itself changed; a new user name alone does not call it.
  if (m.Password != passwordPrima) m.DimenticaPasswordDaMigrare();
  std::string errore;
  // A failed save is reported, but the window still closes.
  if (!contesto_.Configurazione.Salva(TConfigurazione::NomeFile(contesto_.Cartelle.Configurazione),
                                      contesto_.Archivio, &errore)) {
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       QStringLiteral("Impossibile Salvare la Configurazione"));
  }
}

TFormConcorsoMicrogame::TFormConcorsoMicrogame(
    const std::vector<microgame::TConcorsoMicrogame>& concorsi, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("FormConcorsoMicrogame"));
  setWindowTitle(QStringLiteral("Concorso"));
  lista_ = new QListWidget(this);
  lista_->setObjectName(QStringLiteral("Concorsi"));
  for (const microgame::TConcorsoMicrogame& c : concorsi) {
    lista_->addItem(Q(microgame::TestoConcorso(c)));
  }
  // The first contest is preselected, so OK without a click picks row 0.
  lista_->setCurrentRow(0);
  auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
  connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A double-click on a contest accepts it at once, the same as OK.
  connect(lista_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Scegliere il concorso da giocare:"), this));
  layout->addWidget(lista_);
  layout->addWidget(pulsanti);
}

int TFormConcorsoMicrogame::Scelto() const {
  // currentRow is -1 only when no row is current, as with an empty list.
  return lista_->currentRow();
}

namespace {

// The addresses of the settings; false, after telling the user, when the
// agency site's is not set.
bool IndirizziImpostati(const TIndirizziInternet& indirizzi, QWidget* parent) {
  // Only the agency site's address is checked here; the totalizer's is not.
  if (!indirizzi.SitoMicrogame.empty()) return true;
  MessaggioProgramma(parent, TipoMessaggio::Attenzione, IndirizzoNonImpostato(Q(kSitoMicrogame)));
  return false;
}

}  // namespace

// The address is checked before the form is built, so without a site no window opens and no
// receipt folder is created.
void ApriConvalidaDaMemoria(TContestoProgramma& contesto, QWidget* parent) {
  const TIndirizziInternet indirizzi = LeggiIndirizziInternet(contesto.Cartelle);
  if (!IndirizziImpostati(indirizzi, parent)) return;
  TFormConvalidaMicrogame f(contesto, indirizzi, parent);
  const QString nome =
      QFileInfo(QString::fromStdString(contesto.Sistema->NomeSistema)).completeBaseName();
  // completeBaseName drops the folder and only the last extension of the system's name, which then
  // names the receipts once the columns are taken over.
  ImpostaDaMemoria(f.Colonne(), contesto.Sistema->ListaColonne.First, &f,
                   [&f, &nome](const TColonneImpostate&) { f.ImpostaColonne(nome); });
}

void ApriConvalidaDaFile(TContestoProgramma& contesto, QWidget* parent) {
  const TIndirizziInternet indirizzi = LeggiIndirizziInternet(contesto.Cartelle);
  if (!IndirizziImpostati(indirizzi, parent)) return;
  TFormConvalidaMicrogame f(contesto, indirizzi, parent);
  // Here the system name comes from the column file the user picks, through the callback's
  // argument.
  ImpostaDaFile(parent, f.Colonne(), contesto.Cartelle, &f,
                [&f](const TColonneImpostate& i) { f.ImpostaColonne(i.NomeSistema); });
}

}  // namespace calvendo::ui
