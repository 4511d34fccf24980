/*
 * A dialog that draws columns for a number of slips of a chosen type, by a chosen technique and
 * column shape. It then puts them in the open system, saves them to a .Bcl file or prints them as
 * slips. The controls are read only when a button is pressed: Scelta and TipoSchedina turn them
 * into a request, and GeneraColonne hands that request to modello_ under a wait cursor. Memoria,
 * File or Stampa then decide where the new list goes. CheckEnabled keeps the forecast and
 * percentage options in step with the current system. The print logo is copied from a static at
 * opening and written back in done, so it is kept across openings for the rest of the run.
 */
#include "ui/FormSchedineAutomatiche.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "document/Contesto.h"
#include "document/Schedina.h"
#include "document/TaraturaSchedine.h"
#include "printing/Logo.h"
#include "printing/StampaSchedine.h"
#include "printing/mmPrinter.h"
#include "ui/DialogoFile.h"
#include "ui/FormGeneraSchStampa.h"
#include "ui/FormPrinc.h"
#include "ui/FormSelezionaLogo.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

// The size is passed explicitly, so the view need not end in a null character.
QString DaTesto(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The hourglass while the columns are drawn or printed.
class TCursoreAttesa {
 public:
  // Scoped: the override cursor is restored when the object leaves its block, on any return path.
  // Callers close the block before showing a message, so the box appears with the normal cursor.
  TCursoreAttesa() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TCursoreAttesa() { QApplication::restoreOverrideCursor(); }
  TCursoreAttesa(const TCursoreAttesa&) = delete;
  TCursoreAttesa& operator=(const TCursoreAttesa&) = delete;
};

QSpinBox* NuovoSpin(QWidget* parent, const char* nome, int minimo, int massimo, int valore) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(QString::fromUtf8(nome));
  s->setRange(minimo, massimo);
  s->setValue(valore);
  return s;
}

QPushButton* NuovoPulsante(QWidget* parent, const char* testo, const char* nome) {
  auto* b = new QPushButton(QString::fromUtf8(testo), parent);
  b->setObjectName(QString::fromUtf8(nome));
  // Push buttons in a QDialog are auto-default; turning this off keeps each of these buttons from
  // becoming the one that Enter presses.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// One logo for the whole run, shared by every opening of the dialog; each dialog works on its own
// copy and writes it back in done.
TLogoProspetto& LogoSchedineAutomatiche() {
  static TLogoProspetto logo;
  return logo;
}

TFormSchedineAutomatiche::TFormSchedineAutomatiche(TContestoProgramma& contesto, QWidget* parent)
    : QDialog(parent), contesto_(contesto), logo_(LogoSchedineAutomatiche()) {
  setObjectName(QStringLiteral("FormSchedineAutomatiche"));
  setWindowTitle(QStringLiteral("Schedine Automatiche"));
  // Only the slip type is read from the calibration at opening; Stampa writes the chosen type
  // back.
  const T_TaraturaSchedine& taratura = contesto_.Configurazione.TaraturaSchedine;

  // How the signs are weighted.
  auto* tecnica = new QGroupBox(QStringLiteral("Tecnica di Generazione"), this);
  casuale_ = new QRadioButton(QStringLiteral("&Casuale"), tecnica);
  casuale_->setObjectName(QStringLiteral("RadioCasuale"));
  casuale_->setToolTip(QStringLiteral("Ogni segno ha la stessa probabilità"));
  statistica_ = new QRadioButton(QStringLiteral("&Statistica"), tecnica);
  statistica_->setObjectName(QStringLiteral("RadioStatistica"));
  statistica_->setToolTip(
      QStringLiteral("I segni pesano secondo frequenza e ritardo nell'archivio dei concorsi"));
  casPic_ = new QRadioButton(QStringLiteral("Casuale con &Picchetto"), tecnica);
  casPic_->setObjectName(QStringLiteral("RadioCasPic"));
  // Random is the starting technique, and CheckEnabled falls back to it when the percentage
  // technique cannot be used.
  casuale_->setChecked(true);
  auto* lt = new QVBoxLayout(tecnica);
  lt->addWidget(casuale_);
  lt->addWidget(statistica_);
  lt->addWidget(casPic_);

  usaPro_ = new QCheckBox(QStringLiteral("Usa segni nel pr&onostico"), this);
  usaPro_->setObjectName(QStringLiteral("CheckUsaPro"));

  numSched_ = NuovoSpin(this, "NumSched", 1, 1000, 5);
  tipo_ = new QComboBox(this);
  tipo_->setObjectName(QStringLiteral("ComboTipo"));
  for (std::string_view t : kNomiTipiSchedina) tipo_->addItem(DaTesto(t));
  // A stored type outside the list is clamped, e.g. a negative value opens on the first type.
  tipo_->setCurrentIndex(std::clamp<int>(taratura.Tipo, 0, kNumeroTipiSchedina - 1));
  auto* lq = new QFormLayout;
  lq->addRow(QStringLiteral("Schedina da &Generare"), numSched_);
  lq->addRow(QStringLiteral("&Tipo di schedina"), tipo_);

  auto* sinistra = new QVBoxLayout;
  sinistra->addWidget(tecnica);
  sinistra->addWidget(usaPro_);
  sinistra->addLayout(lq);
  sinistra->addStretch(1);

  // The shape of every column.
  auto* formato = new QGroupBox(QStringLiteral("Formato delle Colonne"), this);
  partite1_ = NuovoSpin(formato, "SpinPartite1", 3, 6, 3);
  partite2_ = NuovoSpin(formato, "SpinPartite2", 3, 6, 3);
  partite3_ = NuovoSpin(formato, "SpinPartite3", 1, 3, 1);
  doppie_ = NuovoSpin(formato, "SpinDoppie", 0, 6, 0);
  triple_ = NuovoSpin(formato, "Spintriple", 0, 6, 0);
  risultati_ = NuovoSpin(formato, "SpinRisultati", 1, 10, 1);
  risultati_->setToolTip(QStringLiteral("I risultati esatti giocati in tutto da ogni colonna"));
  auto* lf = new QFormLayout(formato);
  lf->addRow(QStringLiteral("Partite nel &1º Gruppo"), partite1_);
  lf->addRow(QStringLiteral("Partite nel &2º Gruppo"), partite2_);
  lf->addRow(QStringLiteral("Partite nel &3º Gruppo"), partite3_);
  lf->addRow(QStringLiteral("&Doppie"), doppie_);
  lf->addRow(QStringLiteral("T&riple"), triple_);
  lf->addRow(QStringLiteral("Risultat&i"), risultati_);

  scrittaGrande_ = new QCheckBox(QStringLiteral("Scritta Gra&nde"), this);
  scrittaGrande_->setObjectName(QStringLiteral("CheckScrittaGrande"));
  scrittaGrande_->setChecked(true);
  scrittaGrande_->setToolTip(QStringLiteral("Il costo in grande in cima a ogni schedina"));
  editLogo_ = new QLineEdit(this);
  editLogo_->setObjectName(QStringLiteral("EditLogo"));
  // Read only, so the form keeper never records it; its text always comes from logo_ through
  // NomeLogo.
  editLogo_->setReadOnly(true);
  editLogo_->setFocusPolicy(Qt::NoFocus);
  selLogo_ = NuovoPulsante(this, "...", "BtnSelLogo");
  selLogo_->setToolTip(QStringLiteral("Seleziona il logo da stampare"));
  auto* etichettaLogo = new QLabel(QStringLiteral("Testo sulle sc&hedine"), this);
  etichettaLogo->setBuddy(selLogo_);
  auto* rigaLogo = new QHBoxLayout;
  rigaLogo->addWidget(editLogo_, 1);
  rigaLogo->addWidget(selLogo_);

  auto* destra = new QVBoxLayout;
  destra->addWidget(formato);
  destra->addWidget(scrittaGrande_);
  destra->addWidget(etichettaLogo);
  destra->addLayout(rigaLogo);
  destra->addStretch(1);

  stampa_ = NuovoPulsante(this, "St&ampa", "Stampa");
  stampa_->setToolTip(QStringLiteral("Stampa delle schedine"));
  memoria_ = NuovoPulsante(this, "&Memoria", "Memoria");
  memoria_->setToolTip(QStringLiteral("Generazione in Memoria"));
  file_ = NuovoPulsante(this, "&File", "File");
  file_->setToolTip(QStringLiteral("Generazione su File"));
  chiudi_ = NuovoPulsante(this, "Chi&udi", "Chiudi");
  aiuto_ = NuovoPulsante(this, "Aiuto", "Aiuto");
  aiuto_->setEnabled(false);
  aiuto_->setToolTip(TestoNonDisponibile());
  auto* pulsanti = new QHBoxLayout;
  pulsanti->addStretch(1);
  for (QPushButton* b : {stampa_, memoria_, file_, chiudi_, aiuto_}) pulsanti->addWidget(b);

  auto* colonne = new QHBoxLayout;
  colonne->addLayout(sinistra);
  colonne->addLayout(destra);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(colonne);
  layout->addLayout(pulsanti);

  // The tab chain runs down the left column, then down the right one and through the buttons; the
  // logo field takes no focus and is left out.
  setTabOrder(casuale_, statistica_);
  setTabOrder(statistica_, casPic_);
  setTabOrder(casPic_, usaPro_);
  setTabOrder(usaPro_, numSched_);
  setTabOrder(numSched_, tipo_);
  setTabOrder(tipo_, partite1_);
  setTabOrder(partite1_, partite2_);
  setTabOrder(partite2_, partite3_);
  setTabOrder(partite3_, doppie_);
  setTabOrder(doppie_, triple_);
  setTabOrder(triple_, risultati_);
  setTabOrder(risultati_, scrittaGrande_);
  setTabOrder(scrittaGrande_, selLogo_);
  setTabOrder(selLogo_, stampa_);
  setTabOrder(stampa_, memoria_);
  setTabOrder(memoria_, file_);
  setTabOrder(file_, chiudi_);

  // CheckEnabled reads the system again on each of these clicks and on each type change.
  for (QRadioButton* r : {casuale_, statistica_, casPic_}) {
    connect(r, &QRadioButton::clicked, this, &TFormSchedineAutomatiche::CheckEnabled);
  }
  connect(usaPro_, &QCheckBox::clicked, this, &TFormSchedineAutomatiche::CheckEnabled);
  connect(tipo_, &QComboBox::currentIndexChanged, this, &TFormSchedineAutomatiche::CheckEnabled);
  // Both spin boxes go through DoppieTriple, which only ever changes the doubles.
  connect(doppie_, &QSpinBox::valueChanged, this, [this] { DoppieTriple(doppie_); });
  connect(triple_, &QSpinBox::valueChanged, this, [this] { DoppieTriple(triple_); });
  connect(selLogo_, &QPushButton::clicked, this, &TFormSchedineAutomatiche::ScegliLogo);
  connect(stampa_, &QPushButton::clicked, this, &TFormSchedineAutomatiche::Stampa);
  connect(memoria_, &QPushButton::clicked, this, &TFormSchedineAutomatiche::Memoria);
  connect(file_, &QPushButton::clicked, this, &TFormSchedineAutomatiche::File);
  connect(chiudi_, &QPushButton::clicked, this, &QDialog::reject);

  // The logo the program remembers, its zodiac sign drawn when random.
  stampa::Inizializza(logo_);
  editLogo_->setText(stampa::NomeLogo(logo_));
  // Runs once before the dialog shows, so the options start in step with the current system.
  CheckEnabled();
  casuale_->setFocus();
}

TFormSchedineAutomatiche::~TFormSchedineAutomatiche() = default;

void TFormSchedineAutomatiche::CheckEnabled() {
  // While this is false, DoppieTriple ignores spin-box changes.
  changeEnabled_ = false;
  const T_Sistema& s = *contesto_.Sistema;
  // The forecast's signs only for a complete forecast, the percentages'
  // technique only with the percentages of every sign match.
  const bool pronostico = PronosticoGlobaleCompleto(s.Pronostico, s.Elaborazione.LunghezzaColonna);
  usaPro_->setEnabled(pronostico);
  if (!pronostico) usaPro_->setChecked(false);
  usaPro_->setToolTip(pronostico ? QString()
                                 : QStringLiteral("Il pronostico del sistema non è completo"));
  const bool percentuali = ValoriCompleti(s.Picchetto);
  casPic_->setEnabled(percentuali);
  // A disabled percentage technique cannot stay selected, so the choice falls back to random.
  if (!percentuali && casPic_->isChecked()) casuale_->setChecked(true);
  casPic_->setToolTip(percentuali ? QString()
                                  : QStringLiteral("Mancano le percentuali di qualche partita"));
  changeEnabled_ = true;
}

void TFormSchedineAutomatiche::DoppieTriple(QSpinBox* /*cambiato*/) {
  if (!changeEnabled_) return;
  // AccoppiaDoppieTriple may change the doubles to fit the triples. The box is set only when it
  // does, and the valueChanged that follows runs this once more with the new value.
  TFormatoColonne f;
  f.Doppie = doppie_->value();
  f.Triple = triple_->value();
  AccoppiaDoppieTriple(f);
  if (f.Doppie != doppie_->value()) doppie_->setValue(f.Doppie);
}

TSceltaSchedine TFormSchedineAutomatiche::Scelta() const {
  TSceltaSchedine s;
  // Tested in the order statistical, percentages, then random, so with no radio button checked the
  // technique is random.
  s.Tecnica = statistica_->isChecked() ? TTecnicaSchedine::Statistica
              : casPic_->isChecked()   ? TTecnicaSchedine::CasualeConPicchetto
                                       : TTecnicaSchedine::Casuale;
  s.UsaPronostico = usaPro_->isEnabled() && usaPro_->isChecked();
  s.Formato.Partite1 = partite1_->value();
  s.Formato.Partite2 = partite2_->value();
  s.Formato.Partite3 = partite3_->value();
  s.Formato.Doppie = doppie_->value();
  s.Formato.Triple = triple_->value();
  s.Formato.Risultati = risultati_->value();
  return s;
}

int TFormSchedineAutomatiche::TipoSchedina() const {
  // An empty combo's -1 is clamped to 0.
  return std::clamp(tipo_->currentIndex(), 0, kNumeroTipiSchedina - 1);
}

void TFormSchedineAutomatiche::ScegliLogo() {
  // A cancelled choice leaves both the logo and the field as they were.
  if (!SelezionaLogo(this, contesto_, logo_, {SceltaFileLogo})) return;
  stampa::Inizializza(logo_);
  editLogo_->setText(stampa::NomeLogo(logo_));
}

bool TFormSchedineAutomatiche::GeneraColonne(T_GestoreListaColonne& lista) {
  std::string messaggio;
  bool generate = false;
  {
    TCursoreAttesa cursore;
    // Slips times the columns per slip of the type, e.g. 5 slips of a type with 2 columns ask for
    // 10 columns.
    const int numero = numSched_->value() * ColonnePerSchedina(TipoSchedina());
    generate = modello_.GeneraColonne(numero, Scelta(), FontiDelSistema(*contesto_.Sistema), lista,
                                      messaggio);
  }
  // The message is shown only after the block above has restored the cursor.
  if (!generate) MessaggioProgramma(this, TipoMessaggio::Attenzione, DaTesto(messaggio));
  return generate;
}

bool TFormSchedineAutomatiche::Memoria() {
  T_Sistema& s = *contesto_.Sistema;
  // Columns are drawn into a separate list with the same environment, so a failed draw leaves the
  // system's columns as they were.
  T_GestoreListaColonne lista(s.ListaColonne.Ambiente());
  if (!GeneraColonne(lista)) return false;
  s.ListaColonne.Rileva(lista);
  s.Modificato = true;
  // The dialog closes first, and the main window is told to refresh afterwards.
  accept();
  if (ColonneCambiate) ColonneCambiate();
  return true;
}

bool TFormSchedineAutomatiche::File() {
  T_GestoreListaColonne lista(contesto_.Sistema->ListaColonne.Ambiente());
  // Columns are drawn before the file name is asked for, so cancelling the file dialog throws them
  // away.
  if (!GeneraColonne(lista)) return false;
  TDialogoFile d;
  d.Salvataggio = true;
  d.Titolo = QStringLiteral("Salva le Colonne");
  d.Filtro = QStringLiteral("Bcl file (*.Bcl)");
  d.Estensione = QStringLiteral("Bcl");
  d.Cartella = QString::fromStdString(contesto_.Cartelle.Colonne.string());
  d.NomeOggetto = QStringLiteral("SalvaColonne");
  // SceltaFile, when set, replaces the standard file dialog.
  QString nome = SceltaFile ? SceltaFile(this, d) : ScegliFile(this, d);
  if (nome.isEmpty()) return false;
  // A name without an extension gets ".Bcl", e.g. "prova" becomes "prova.Bcl"; a name with another
  // extension is kept as typed.
  if (QFileInfo(nome).suffix().isEmpty()) nome += QStringLiteral(".Bcl");
  // An existing file is overwritten only after the user answers Yes.
  if (QFileInfo::exists(nome) &&
      MessaggioProgramma(this, TipoMessaggio::Conferma, DaTesto(kMsgFileEsistente),
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
    return false;
  }
  std::string errore;
  if (!lista.SalvaSuFile(nome.toStdString(), &errore)) {
    MessaggioProgramma(this, TipoMessaggio::Errore, DaTesto(kMsgErroreScritturaColonne));
    return false;
  }
  return true;
}

bool TFormSchedineAutomatiche::Stampa() {
  T_TaraturaSchedine& taratura = contesto_.Configurazione.TaraturaSchedine;
  const int tipo = TipoSchedina();
  // The chosen type goes into the calibration at once, before any check can stop the print.
  taratura.Tipo = tipo;
  const TSceltaSchedine scelta = Scelta();
  // A non-empty message stops the print before any column is drawn.
  if (const std::string m =
          ControllaCostoMinimo(scelta.Formato, tipo, contesto_.Configurazione.CostoColonna);
      !m.empty()) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione, DaTesto(m));
    return false;
  }
  T_GestoreListaColonne lista(contesto_.Sistema->ListaColonne.Ambiente());
  if (!GeneraColonne(lista)) return false;
  if (!ChiediOrientamentoSchedine(this, taratura)) return false;
  if (!StampaColonne(lista)) return false;
  // The configuration is saved only after a successful print.
  SalvaConfigurazione(this, contesto_);
  return true;
}

bool TFormSchedineAutomatiche::StampaColonne(const T_GestoreListaColonne& lista) {
  T_TaraturaSchedine& taratura = contesto_.Configurazione.TaraturaSchedine;
  stampa::TStampaSchedine m(contesto_.Configurazione, &contesto_.Cartelle);
  m.ImpostaColonne(lista.First);
  m.NomeDelSistema =
      QFileInfo(QString::fromStdString(contesto_.Sistema->NomeSistema)).completeBaseName();
  m.CurrTipo = TipoSchedina();
  m.CurrDir = taratura.Orizzontale ? kSchedinaOrizzontale : kSchedinaVerticale;
  m.Tutte = true;
  m.StampaCedolina = false;
  m.SchedineSingole = true;
  m.ScrittaGrande = scrittaGrande_->isChecked();
  m.LogoSchedine = logo_;

  // The current printer, with its calibration; "PDF" asks for the file.
  const QString nome =
      StampaSuFilePdf.isEmpty() ? StampanteCorrente() : QString::fromUtf8(kStampantePdf);
  taratura.StampanteSelezionata = nome.toStdString();
  QPrinter stampante(QPrinter::HighResolution);
  ConfiguraStampante(stampante, nome, true);
  stampante.setDocName(QStringLiteral("Stampa schedine"));
  if (!StampaSuFilePdf.isEmpty()) {
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(StampaSuFilePdf);
  } else if (EPdf(nome) &&
             !ChiediStampa(this, stampante, nome,
                           QString::fromStdString(contesto_.Cartelle.Documenti.string()),
                           SceltaFile)) {
    return false;
  }

  // pagine_ stays 0 unless the print completes.
  pagine_ = 0;
  QString errore;
  {
    TCursoreAttesa cursore;
    stampa::TmmPrinter prn(stampante);
    if (!prn.Valido()) {
      errore = QString::fromUtf8(stampa::kMsgErroreStampa);
    } else if (m.Stampa(prn) != stampa::TEsitoStampa::Stampato) {
      // A failed print still ends the document before its message is taken.
      prn.EndDoc();
      errore = m.Messaggio();
    } else {
      pagine_ = prn.CurrentPage;
      // The page count is kept, but failing to end the document still turns the print into an
      // error.
      if (!prn.EndDoc()) errore = QString::fromUtf8(stampa::kMsgErroreStampa);
    }
  }
  if (!errore.isEmpty()) {
    MessaggioProgramma(this, TipoMessaggio::Errore, errore);
    return false;
  }
  return true;
}

void TFormSchedineAutomatiche::done(int r) {
  // Accept, reject and the window's close button all end in done, so the logo is kept whatever the
  // outcome.
  LogoSchedineAutomatiche() = logo_;
  QDialog::done(r);
}

void ApriSchedineAutomatiche(TContestoProgramma& contesto, QWidget* parent) {
  TFormSchedineAutomatiche f(contesto, parent);
  // Only the main window is told of new columns; when the dialog is opened from elsewhere, Memoria
  // updates the system with no refresh.
  if (auto* principale = qobject_cast<TFormPrinc*>(parent)) {
    f.ColonneCambiate = [principale] {
      principale->AggiornaStatusLine();
      principale->AggiornaAbilitazioni();
    };
  }
  // Modal: the dialog lives on this stack frame and is destroyed when exec returns.
  f.exec();
}

}  // namespace calvendo::ui
