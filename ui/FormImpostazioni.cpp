/*
 * Builds the three-page settings dialog over a copy of the configuration and writes that copy back
 * to the caller's configuration on OK, once every check has passed. The constructor reads the
 * Internet addresses from the folder of the configuration file. The page builders fill each
 * control from copia_ and keep pointers to them. accept then checks the background, the proxy port
 * and the addresses, copies the controls into copia_, assigns it to the caller's configuration,
 * hands a changed Microgame login to the keyring and saves the configuration and the addresses.
 * Cancelling leaves the caller's configuration untouched, because the builders and Cerca only ever
 * read copia_ or the controls.
 */
#include "ui/FormImpostazioni.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/DialogoFile.h"
#include "ui/IndirizziInternet.h"
#include "ui/Messaggi.h"
#include "ui/Portachiavi.h"

namespace calvendo::ui {

namespace {

// The configuration's std::string fields are read as UTF-8 by fromStdString, and accept writes
// them back with toStdString.
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// The object name lets tests and other code find the checkbox; the starting state is the value
// from the configuration copy.
QCheckBox* Casella(const char* testo, const char* nome, bool valore, QWidget* parent) {
  auto* c = new QCheckBox(QString::fromUtf8(testo), parent);
  c->setObjectName(QString::fromLatin1(nome));
  c->setChecked(valore);
  return c;
}

// setMaxLength runs before setText, so a stored value longer than the cap is cut when shown. For
// example, a 20-character proxy address shows only its first 15 characters.
QLineEdit* Campo(const QString& testo, const char* nome, int massimo, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(nome));
  e->setMaxLength(massimo);
  e->setText(testo);
  return e;
}

// An Internet address of the settings: empty, or http/https with a host.
bool IndirizzoValido(const QString& testo) {
  // Blank or whitespace-only text means no address and is accepted. The other checks use the
  // trimmed text, so surrounding spaces never make an address fail.
  if (testo.trimmed().isEmpty()) return true;
  const QUrl url(testo.trimmed(), QUrl::StrictMode);
  const QString schema = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() &&
         (schema == QStringLiteral("http") || schema == QStringLiteral("https"));
}

}  // namespace

// indirizzi_ is read from file_.parent_path() and not from the parameter, which has already been
// moved into file_. This works because file_ is declared before indirizzi_ in the class.
TFormImpostazioni::TFormImpostazioni(TConfigurazione& configurazione,
                                     std::filesystem::path fileConfigurazione,
                                     const T_ArchivioColonne& archivio, TPortachiavi* portachiavi,
                                     QWidget* parent)
    : QDialog(parent),
      configurazione_(configurazione),
      copia_(configurazione),
      file_(std::move(fileConfigurazione)),
      archivio_(archivio),
      portachiavi_(portachiavi),
      indirizzi_(LeggiIndirizziInternet(file_.parent_path())) {
  setObjectName(QStringLiteral("FormImpostazioni"));
  setWindowTitle(QStringLiteral("Impostazioni"));

  // The page builders create the controls, so costo_ exists only after CreaPrincipali has run; the
  // setFocus call at the end depends on this order.
  pagine_ = new QTabWidget(this);
  pagine_->setObjectName(QStringLiteral("Pagine"));
  pagine_->addTab(CreaPrincipali(), QStringLiteral("Principali"));
  pagine_->addTab(CreaStampe(), QStringLiteral("Stampe"));
  pagine_->addTab(CreaMicrogame(), QStringLiteral("Microgame"));
  pagine_->setCurrentIndex(0);

  auto* pulsanti = new QDialogButtonBox(this);
  QPushButton* ok = pulsanti->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("OK"));
  ok->setDefault(true);
  QPushButton* annulla =
      pulsanti->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
  annulla->setObjectName(QStringLiteral("Annulla"));
  QPushButton* aiuto = pulsanti->addButton(QStringLiteral("&Aiuto"), QDialogButtonBox::HelpRole);
  aiuto->setObjectName(QStringLiteral("Aiuto"));
  // The help file has no viewer yet.
  aiuto->setEnabled(false);
  aiuto->setToolTip(QStringLiteral("Non ancora disponibile"));
  connect(pulsanti, &QDialogButtonBox::accepted, this, &TFormImpostazioni::accept);
  connect(pulsanti, &QDialogButtonBox::rejected, this, &TFormImpostazioni::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pagine_);
  layout->addWidget(pulsanti);
  // SetFixedSize sizes the dialog to its contents and stops the user from resizing it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  costo_->setFocus();
}

QWidget* TFormImpostazioni::CreaPrincipali() {
  auto* pagina = new QWidget(this);
  pagina->setObjectName(QStringLiteral("Principali"));

  costo_ = new QDoubleSpinBox(pagina);
  costo_->setObjectName(QStringLiteral("CostoColonna"));
  costo_->setDecimals(2);
  costo_->setRange(0.0, 1000000.0);
  costo_->setSingleStep(0.05);
  costo_->setValue(copia_.CostoColonna);

  // The background row gives the stretch to the path field, so the Cerca button keeps its natural
  // width.
  sfondo_ = Campo(Q(copia_.Sfondo.Testo()), "Sfondo", 255, pagina);
  cerca_ = new QPushButton(QStringLiteral("Cerca ..."), pagina);
  cerca_->setObjectName(QStringLiteral("CercaSfondo"));
  connect(cerca_, &QPushButton::clicked, this, &TFormImpostazioni::Cerca);
  auto* rigaSfondo = new QHBoxLayout;
  rigaSfondo->addWidget(sfondo_, 1);
  rigaSfondo->addWidget(cerca_);

  auto* forma = new QFormLayout;
  forma->addRow(QStringLiteral("Costo di una Combinazione"), costo_);
  forma->addRow(QStringLiteral("Motivo di Sfondo"), rigaSfondo);

  valutazioneCompleta_ = Casella("Valutazione completa dei gruppi di condizionamenti",
                                 "ValutazioneCompletaCnd", copia_.ValutazioneCompletaCnd, pagina);
  accorpamento_ =
      Casella("Accorpamento automatico", "AccorpamentoAut", copia_.AccorpamentoAut, pagina);
  salvaComb_ = Casella("Salva le combinazioni unitamente al sistema", "SalvaCombNelSistema",
                       copia_.SalvaCombNelSistema, pagina);
  ricarica_ = Casella("Ricarica automaticamente l'ultima schedina", "SalvaCaricaSchedinaAuto",
                      copia_.SalvaCaricaSchedinaAuto, pagina);

  auto* internet = new QGroupBox(QStringLiteral("Opzioni Internet"), pagina);
  usaProxy_ = Casella("Utilizza un server Proxy", "UsaProxy", copia_.Proxy.UsaProxy, internet);
  // The address is capped at 15 characters here and cut again with left(15) in accept. The port
  // stays text until accept parses it.
  indirizzo_ = Campo(Q(copia_.Proxy.Indirizzo.Testo()), "IndirizzoProxy", 15, internet);
  porta_ = Campo(QString::number(copia_.Proxy.Porta), "PortaProxy", 11, internet);
  auto* formaInternet = new QFormLayout(internet);
  formaInternet->addRow(usaProxy_);
  formaInternet->addRow(QStringLiteral("Indirizzo"), indirizzo_);
  formaInternet->addRow(QStringLiteral("Porta"), porta_);

  auto* colonna = new QVBoxLayout(pagina);
  colonna->addLayout(forma);
  colonna->addWidget(valutazioneCompleta_);
  colonna->addWidget(accorpamento_);
  colonna->addWidget(salvaComb_);
  colonna->addWidget(ricarica_);
  colonna->addWidget(internet);
  // The address group is built from indirizzi_ and not from copia_, because these addresses are
  // kept in their own file and saved separately.
  colonna->addWidget(CreaIndirizzi(pagina));
  colonna->addStretch();
  return pagina;
}

QWidget* TFormImpostazioni::CreaIndirizzi(QWidget* pagina) {
  auto* gruppo = new QGroupBox(QStringLiteral("Indirizzi Internet"), pagina);
  gruppo->setObjectName(QStringLiteral("IndirizziInternet"));
  // The lambda captures gruppo by reference; this holds because it is called only within this
  // method. Each address field gets a 1024-character cap, a placeholder and a minimum width.
  auto campo = [&](const std::string& valore, const char* nome) {
    QLineEdit* e = Campo(Q(valore), nome, 1024, gruppo);
    e->setPlaceholderText(QStringLiteral("https://..."));
    e->setMinimumWidth(260);
    return e;
  };
  sitoAggiornamenti_ = campo(indirizzi_.SitoAggiornamenti, "SitoAggiornamenti");
  sitoCampionati_ = campo(indirizzi_.SitoCampionati, "SitoCampionati");
  sitoMicrogame_ = campo(indirizzi_.SitoMicrogame, "SitoMicrogame");
  sitoTotalizzatore_ = campo(indirizzi_.SitoTotalizzatore, "SitoTotalizzatore");
  auto* forma = new QFormLayout(gruppo);
  forma->addRow(QStringLiteral("Sito degli aggiornamenti"), sitoAggiornamenti_);
  forma->addRow(QStringLiteral("Sito dei campionati"), sitoCampionati_);
  forma->addRow(QStringLiteral("Sito Microgame (agenzia)"), sitoMicrogame_);
  forma->addRow(QStringLiteral("Sito del totalizzatore"), sitoTotalizzatore_);
  return gruppo;
}

QWidget* TFormImpostazioni::CreaStampe() {
  auto* pagina = new QWidget(this);
  pagina->setObjectName(QStringLiteral("Stampe"));
  tipoSchedine_ = new QComboBox(pagina);
  tipoSchedine_->setObjectName(QStringLiteral("TipoSchedine"));
  tipoSchedine_->addItems({QStringLiteral("Sisal 1 Col."), QStringLiteral("Sisal 2 Col."),
                           QStringLiteral("Lottomatica 1 Col."),
                           QStringLiteral("Lottomatica 2 Col."), QStringLiteral("Snai 1 Col."),
                           QStringLiteral("Snai 2 Col.")});
  const int tipo = copia_.TaraturaSchedine.Tipo;
  // A stored slip type outside the list falls back to the first entry, so the combo always has a
  // selection. For example, -1 or 6 with six entries both become 0. accept writes the index back,
  // so on OK the fallback becomes the stored value.
  tipoSchedine_->setCurrentIndex(tipo >= 0 && tipo < tipoSchedine_->count() ? tipo : 0);
  costoGrande_ = Casella("Stampa il costo in grande sulle cedoline", "CostoGrandeCedolina",
                         copia_.CostoGrandeCedolina, pagina);

  auto* forma = new QFormLayout(pagina);
  forma->addRow(QStringLiteral("Tipo di schedine"), tipoSchedine_);
  forma->addRow(costoGrande_);
  return pagina;
}

QWidget* TFormImpostazioni::CreaMicrogame() {
  auto* pagina = new QWidget(this);
  pagina->setObjectName(QStringLiteral("Microgame"));
  const TMicrogame& m = copia_.Microgame;
  mgId_ = Campo(Q(m.ID.Testo()), "MicrogameID", 50, pagina);
  mgCodice_ = Campo(Q(m.CodiceDiritto.Testo()), "MicrogameCodiceDiritto", 50, pagina);
  mgUser_ = Campo(Q(m.UserID.Testo()), "MicrogameUserID", 50, pagina);
  mgPassword_ = Campo(Q(m.Password), "MicrogamePassword", 50, pagina);
  // The Microgame password is masked on screen; it comes from the plain Password string rather
  // than a Testo() field.
  mgPassword_->setEchoMode(QLineEdit::Password);

  auto* forma = new QFormLayout(pagina);
  forma->addRow(QStringLiteral("ID"), mgId_);
  forma->addRow(QStringLiteral("Codice Diritto"), mgCodice_);
  forma->addRow(QStringLiteral("User ID"), mgUser_);
  forma->addRow(QStringLiteral("Password"), mgPassword_);
  return pagina;
}

// Opens the chooser in the folder of the current path and preselects its file name if the field is
// not empty. Cancelling returns an empty string and leaves the field as it was. A file QImage
// cannot load is refused with a message, so the field takes only pictures that decode when chosen.
void TFormImpostazioni::Cerca() {
  const QFileInfo attuale(sfondo_->text());
  TDialogoFile d;
  d.Titolo = QStringLiteral("Seleziona il File Bit Mapped");
  d.Filtro = QStringLiteral("File Bit Map (*.BMP *.bmp)");
  d.Estensione = QStringLiteral("BMP");
  d.Cartella = attuale.absolutePath();
  if (!sfondo_->text().isEmpty()) d.Nome = attuale.fileName();
  d.NomeOggetto = QStringLiteral("SelezionaSfondo");
  const QString scelto = ScegliFile(this, d);
  if (scelto.isEmpty()) return;
  if (QImage(scelto).isNull()) {
    MessaggioProgramma(this, TipoMessaggio::Errore, QStringLiteral("Sfondo non Valido"));
    return;
  }
  sfondo_->setText(scelto);
}

std::optional<QString> TFormImpostazioni::SfondoScelto() const {
  const QString sfondo = sfondo_->text();
  // The checks run in this order: empty text or an existing file is kept, so the default picture
  // is caught here when it is installed. Only a missing file reaches the tests below.
  if (sfondo.isEmpty() || QFileInfo(sfondo).isFile()) return sfondo;
  // The program's own picture may not be installed: the main window goes
  // without a background, and the setting stays for when it is.
  if (sfondo == Q(copia_.SfondoPredefinito())) return sfondo;
  // A picture chosen earlier and gone since: no background from now on.
  if (sfondo == Q(copia_.Sfondo.Testo())) return QString();
  // A picture named now that does not exist is a mistake to put right.
  return std::nullopt;
}

void TFormImpostazioni::accept() {
  const std::optional<QString> scelto = SfondoScelto();
  if (!scelto) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione,
                       QStringLiteral("Lo sfondo selezionato non esiste."));
    return;
  }
  // The returned background has one of three forms: empty, an existing file, or the default
  // picture even though it is not installed.
  const QString sfondo = *scelto;
  // Everything is checked before anything is stored: a wrong value leaves
  // the configuration as it was. A picture that is there must load.
  bool portaValida = false;
  // The text is trimmed before toInt, so " 8080 " gives 8080. Empty text or "80a" sets portaValida
  // to false and blocks OK.
  const int porta = porta_->text().trimmed().toInt(&portaValida);
  // A background file that exists must decode. A missing one was already accepted by SfondoScelto,
  // as an empty value or as the default picture.
  const bool sfondoValido = !QFileInfo(sfondo).isFile() || !QImage(sfondo).isNull();
  if (!portaValida || !sfondoValido) {
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       QStringLiteral("La porta del proxy non è valida"));
    return;
  }

  // The addresses are checked in form order and the first bad one gets the focus, so the user sees
  // which field to correct.
  for (QLineEdit* sito :
       {sitoAggiornamenti_, sitoCampionati_, sitoMicrogame_, sitoTotalizzatore_}) {
    if (IndirizzoValido(sito->text())) continue;
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       QStringLiteral("Indirizzo Internet non valido: ") + sito->text().trimmed() +
                           QStringLiteral("\n\nScrivere un indirizzo completo, ad esempio "
                                          "https://www.esempio.it"));
    sito->setFocus();
    return;
  }

  // From here nothing returns early before configurazione_ is assigned, so all controls reach
  // copia_ together.
  copia_.TaraturaSchedine.Tipo = tipoSchedine_->currentIndex();
  copia_.CostoGrandeCedolina = costoGrande_->isChecked();
  copia_.ValutazioneCompletaCnd = valutazioneCompleta_->isChecked();
  copia_.CostoColonna = costo_->value();
  copia_.Sfondo.Imposta(sfondo.toStdString());
  copia_.SalvaCombNelSistema = salvaComb_->isChecked();
  copia_.SalvaCaricaSchedinaAuto = ricarica_->isChecked();
  copia_.AccorpamentoAut = accorpamento_->isChecked();
  copia_.Proxy.Porta = porta;
  copia_.Proxy.Indirizzo.Imposta(indirizzo_->text().left(15).toStdString());
  copia_.Proxy.UsaProxy = usaProxy_->isChecked();

  TMicrogame& m = copia_.Microgame;
  // The user and password from before the edit are kept so the keyring is written only when one of
  // them changed. Pressing OK with the same values writes nothing to it.
  const std::string passwordPrima = m.Password;
  const std::string userPrima = m.UserID.Testo();
  m.ID.Imposta(mgId_->text().toStdString());
  m.CodiceDiritto.Imposta(mgCodice_->text().toStdString());
  m.UserID.Imposta(mgUser_->text().toStdString());
  m.Password = mgPassword_->text().toStdString();

  // The caller's configuration takes the whole copy at once. SfondoCambiato is emitted even when
  // the path is unchanged, so the main window reloads the value just stored.
  configurazione_ = copia_;
  emit SfondoCambiato(sfondo);

  // A null portachiavi_ means no keyring is written. A changed user ID alone also rewrites the
  // password under the new user.
  if (portachiavi_ && (m.Password != passwordPrima || m.UserID.Testo() != userPrima)) {
    portachiavi_->ScriviPassword(Q(m.UserID.Testo()), Q(m.Password));
  }
  // A password typed here replaces one an older file still waits to hand to
  // the keyring: the old one must not come back at the next start.
  if (m.Password != passwordPrima) configurazione_.Microgame.DimenticaPasswordDaMigrare();

  // The addresses are stored trimmed, which is the same text IndirizzoValido approved.
  indirizzi_.SitoAggiornamenti = sitoAggiornamenti_->text().trimmed().toStdString();
  indirizzi_.SitoCampionati = sitoCampionati_->text().trimmed().toStdString();
  indirizzi_.SitoMicrogame = sitoMicrogame_->text().trimmed().toStdString();
  indirizzi_.SitoTotalizzatore = sitoTotalizzatore_->text().trimmed().toStdString();

  std::string errore;
  // Both saves run even if the first fails, and a failure of either shows a single message. The
  // dialog then closes anyway, with the configuration in memory already replaced.
  const bool salvata = configurazione_.Salva(file_, archivio_, &errore);
  const bool indirizziSalvati = SalvaIndirizziInternet(file_.parent_path(), indirizzi_);
  if (!salvata || !indirizziSalvati) {
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       QStringLiteral("Impossibile Salvare la Configurazione"));
  }
  QDialog::accept();
}

}  // namespace calvendo::ui
