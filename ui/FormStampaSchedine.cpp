/*
 * Builds and runs the "Stampa Schedine" window. The constructor lays out the controls,
 * AcquisisceCheck copies them into the TStampaSchedine model, and Stampa checks the selection,
 * configures a QPrinter and hands it to Disegna, which wraps it in a TmmPrinter and lets the model
 * draw. During a real print, the model's pause between slips goes through Pausa, which asks the
 * user and, for PDF output, moves on to a new file; the preview draws without pauses. The window
 * writes the chosen printer, type and orientation back into the configuration, and saves that
 * configuration only after a completed print. The two functions at the end build the window for
 * the system's columns or for a column file.
 */
#include "ui/FormStampaSchedine.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "document/Contesto.h"
#include "printing/mmPrinter.h"
#include "ui/DialoghiColonne.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

// QString::fromStdString reads the bytes as UTF-8.
QString DaUtf8(const std::string& s) {
  return QString::fromStdString(s);
}

// The hourglass while the pages are drawn; a question in between shows the
// arrow again.
class TCursoreStampa {
 public:
  // Each set of the override cursor is matched by exactly one restore: attivo_ tracks whether this
  // object currently holds one, so Sospendi and Riprendi can be called repeatedly without
  // unbalancing Qt's cursor stack.
  TCursoreStampa() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TCursoreStampa() {
    // After a Sospendi with no Riprendi, the cursor was already restored, so nothing is popped
    // here.
    if (attivo_) QApplication::restoreOverrideCursor();
  }
  TCursoreStampa(const TCursoreStampa&) = delete;
  TCursoreStampa& operator=(const TCursoreStampa&) = delete;
  void Sospendi() {
    if (attivo_) QApplication::restoreOverrideCursor();
    attivo_ = false;
  }
  void Riprendi() {
    if (!attivo_) QApplication::setOverrideCursor(Qt::WaitCursor);
    attivo_ = true;
  }

 private:
  bool attivo_ = true;
};

}  // namespace

TFormStampaSchedine::TFormStampaSchedine(TContestoProgramma& contesto, bool daSistema,
                                         QWidget* parent)
    : QDialog(parent),
      contesto_(contesto),
      daSistema_(daSistema),
      colonne_(std::make_unique<T_GestoreListaColonne>(contesto)),
      modello_(
          std::make_unique<stampa::TStampaSchedine>(contesto.Configurazione, &contesto.Cartelle)) {
  setObjectName(QStringLiteral("FormStampaSchedine"));
  setWindowTitle(QStringLiteral("Stampa Schedine"));
  // The calibration lives in the shared configuration; the window reads its type and orientation
  // here and writes them back in SalvaPredefiniti and StampanteScelta.
  T_TaraturaSchedine& taratura = contesto_.Configurazione.TaraturaSchedine;
  AggiornaTarature(taratura);
  // The coupon shows the system's forecast and guarantee: not for a column
  // file, and not when conditions judged the columns.
  cedolinaAmmessa_ = daSistema_ && !contesto_.Sistema->SistemaCondizionato();

  // The printer.
  auto* gruppoStampante = new QGroupBox(QStringLiteral("Stampante"), this);
  stampanti_ = new QComboBox(gruppoStampante);
  stampanti_->setObjectName(QStringLiteral("ComboPrn"));
  stampanti_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  stampanti_->setMinimumContentsLength(12);
  // The combo is filled before its currentIndexChanged is connected, so filling it does not call
  // StampanteScelta; the constructor calls that once, explicitly, at the end.
  RiempiStampanti(*stampanti_);
  auto* etichettaStampante = new QLabel(QStringLiteral("Stampa&nte"), gruppoStampante);
  etichettaStampante->setBuddy(stampanti_);
  proprieta_ = new QPushButton(QStringLiteral("P&roprietà..."), gruppoStampante);
  proprieta_->setObjectName(QStringLiteral("Proprieta"));
  proprieta_->setAutoDefault(false);
  auto* ls = new QGridLayout(gruppoStampante);
  ls->addWidget(etichettaStampante, 0, 0);
  ls->addWidget(stampanti_, 0, 1);
  ls->addWidget(proprieta_, 1, 1, Qt::AlignRight);
  ls->setColumnStretch(1, 1);

  // The slip.
  auto* gruppoSchedina = new QGroupBox(QStringLiteral("Schedina"), this);
  tipo_ = new QComboBox(gruppoSchedina);
  tipo_->setObjectName(QStringLiteral("ComboTipo"));
  for (std::string_view t : kNomiTipiSchedina) tipo_->addItem(DaUtf8(std::string(t)));
  // A stored type outside the list is pulled into range. For example, with 3 types a stored 7
  // selects index 2 and a stored -1 selects index 0. This happens before the combo is connected to
  // AggiornaNumero.
  tipo_->setCurrentIndex(std::clamp<int>(taratura.Tipo, 0, kNumeroTipiSchedina - 1));
  auto* etichettaTipo = new QLabel(QStringLiteral("T&ipo"), gruppoSchedina);
  etichettaTipo->setBuddy(tipo_);
  orizzontale_ = new QRadioButton(QStringLiteral("&Orizzontale"), gruppoSchedina);
  orizzontale_->setObjectName(QStringLiteral("RadioOrizzontale"));
  verticale_ = new QRadioButton(QStringLiteral("&Verticale"), gruppoSchedina);
  verticale_->setObjectName(QStringLiteral("RadioVerticale"));
  (taratura.Orizzontale ? orizzontale_ : verticale_)->setChecked(true);
  auto* lt = new QGridLayout(gruppoSchedina);
  lt->addWidget(etichettaTipo, 0, 0);
  lt->addWidget(tipo_, 0, 1);
  auto* lo = new QHBoxLayout();
  lo->addWidget(orizzontale_);
  lo->addWidget(verticale_);
  lo->addStretch();
  lt->addLayout(lo, 1, 0, 1, 2);
  lt->setColumnStretch(1, 1);

  // Which slips.
  auto* gruppoSelezione = new QGroupBox(QStringLiteral("Schedine da stampare"), this);
  tutte_ = new QRadioButton(QStringLiteral("&Tutte"), gruppoSelezione);
  tutte_->setObjectName(QStringLiteral("RadioTutte"));
  selezione_ = new QRadioButton(QStringLiteral("&Schedine"), gruppoSelezione);
  selezione_->setObjectName(QStringLiteral("RadioSelezione"));
  editSchedine_ = new QLineEdit(gruppoSelezione);
  editSchedine_->setObjectName(QStringLiteral("EditSchedine"));
  editSchedine_->setPlaceholderText(QStringLiteral("es. 1,3,5-9"));
  editSchedine_->setToolTip(
      QStringLiteral("Numeri e intervalli di schedine separati da virgole, come 1,3,5-9"));
  numero_ = new QLabel(gruppoSelezione);
  numero_->setObjectName(QStringLiteral("NumeroSchedine"));
  tutte_->setChecked(true);
  auto* lsel = new QGridLayout(gruppoSelezione);
  lsel->addWidget(tutte_, 0, 0);
  lsel->addWidget(numero_, 0, 1);
  lsel->addWidget(selezione_, 1, 0);
  lsel->addWidget(editSchedine_, 1, 1);
  lsel->setColumnStretch(1, 1);

  // What else goes on paper.
  auto* gruppoOpzioni = new QGroupBox(QStringLiteral("Opzioni"), this);
  cedolina_ = new QCheckBox(QStringLiteral("Stampa &Cedolina"), gruppoOpzioni);
  cedolina_->setObjectName(QStringLiteral("CheckCedolina"));
  if (!cedolinaAmmessa_) {
    cedolina_->setToolTip(
        daSistema_ ? QStringLiteral("La cedolina non si stampa per i sistemi con condizioni attive")
                   : QStringLiteral("La cedolina si stampa solo per le colonne del sistema"));
  }
  volte_ = new QComboBox(gruppoOpzioni);
  volte_->setObjectName(QStringLiteral("ComboVolte"));
  for (int v : stampa::kVolte) volte_->addItem(QString::number(v));
  auto* etichettaVolte = new QLabel(QStringLiteral("vo&lte"), gruppoOpzioni);
  etichettaVolte->setBuddy(volte_);
  pausa_ = new QCheckBox(QStringLiteral("&Pausa tra due Schedine"), gruppoOpzioni);
  pausa_->setObjectName(QStringLiteral("CheckPausa"));
  tabulato_ = new QCheckBox(QStringLiteral("Ta&bulato"), gruppoOpzioni);
  tabulato_->setObjectName(QStringLiteral("CheckTabulato"));
  tabulato_->setToolTip(
      QStringLiteral("Le colonne scritte su carta comune invece che sulle schedine"));
  auto* lop = new QVBoxLayout(gruppoOpzioni);
  lop->addWidget(cedolina_);
  auto* lv = new QHBoxLayout();
  lv->addWidget(volte_);
  lv->addWidget(etichettaVolte);
  lv->addStretch();
  lop->addLayout(lv);
  lop->addWidget(pausa_);
  lop->addWidget(tabulato_);

  stampa_ = new QPushButton(QStringLiteral("Stampa"), this);
  stampa_->setObjectName(QStringLiteral("Stampa"));
  stampa_->setDefault(true);
  anteprima_ = new QPushButton(QStringLiteral("&Anteprima"), this);
  anteprima_->setObjectName(QStringLiteral("Anteprima"));
  anteprima_->setAutoDefault(false);
  chiudi_ = new QPushButton(QStringLiteral("C&hiudi"), this);
  chiudi_->setObjectName(QStringLiteral("Chiudi"));
  chiudi_->setAutoDefault(false);
  auto* pulsanti = new QHBoxLayout();
  pulsanti->addStretch();
  pulsanti->addWidget(stampa_);
  pulsanti->addWidget(anteprima_);
  pulsanti->addWidget(chiudi_);

  auto* griglia = new QGridLayout();
  griglia->addWidget(gruppoStampante, 0, 0);
  griglia->addWidget(gruppoSchedina, 1, 0);
  griglia->addWidget(gruppoSelezione, 0, 1);
  griglia->addWidget(gruppoOpzioni, 1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(griglia);
  layout->addStretch();
  layout->addLayout(pulsanti);

  // The keys go through the window as the user reads it: printer, slip,
  // selection, options, buttons.
  setTabOrder(stampanti_, proprieta_);
  setTabOrder(proprieta_, tipo_);
  setTabOrder(tipo_, orizzontale_);
  setTabOrder(orizzontale_, verticale_);
  setTabOrder(verticale_, tutte_);
  setTabOrder(tutte_, selezione_);
  setTabOrder(selezione_, editSchedine_);
  setTabOrder(editSchedine_, cedolina_);
  setTabOrder(cedolina_, volte_);
  setTabOrder(volte_, pausa_);
  setTabOrder(pausa_, tabulato_);
  setTabOrder(tabulato_, stampa_);
  setTabOrder(stampa_, anteprima_);
  setTabOrder(anteprima_, chiudi_);

  connect(stampanti_, &QComboBox::currentIndexChanged, this, &TFormStampaSchedine::StampanteScelta);
  connect(proprieta_, &QPushButton::clicked, this, &TFormStampaSchedine::Proprieta);
  connect(tipo_, &QComboBox::currentIndexChanged, this, &TFormStampaSchedine::AggiornaNumero);
  connect(selezione_, &QRadioButton::toggled, this, [this](bool scelta) {
    // Choosing "Schedine" moves the focus into the text. The hasFocus check skips this when typing
    // in the field is what checked the radio.
    if (scelta && !editSchedine_->hasFocus()) editSchedine_->setFocus();
  });
  // Typing a selection chooses it; "Tutte" leaves the text for later.
  connect(editSchedine_, &QLineEdit::textEdited, this, [this] { selezione_->setChecked(true); });
  // Only the Tabulato box changes which controls apply. The coupon box also depends on
  // cedolinaAmmessa_, which is fixed at construction.
  connect(tabulato_, &QCheckBox::toggled, this, &TFormStampaSchedine::AggiornaAbilitazioni);
  connect(stampa_, &QPushButton::clicked, this, [this] { Stampa(false); });
  connect(anteprima_, &QPushButton::clicked, this, [this] { Stampa(true); });
  connect(chiudi_, &QPushButton::clicked, this, &QDialog::reject);

  // StampanteScelta records the first printer in the calibration, AggiornaAbilitazioni sets the
  // enabled states, and ImpostaTutto with no name uses the system's name. The loaders call
  // ImpostaTutto again once they have filled the column list.
  StampanteScelta();
  AggiornaAbilitazioni();
  ImpostaTutto();
}

TFormStampaSchedine::~TFormStampaSchedine() = default;

void TFormStampaSchedine::ImpostaTutto(const QString& nomeSistema) {
  modello_->ImpostaColonne(colonne_->First);
  // completeBaseName drops only the last suffix: "Prova.sis" gives "Prova" and "a.b.sis" gives
  // "a.b".
  modello_->NomeDelSistema =
      nomeSistema.isEmpty() ? QFileInfo(DaUtf8(contesto_.Sistema->NomeSistema)).completeBaseName()
                            : nomeSistema;
  AggiornaNumero();
}

void TFormStampaSchedine::AggiornaNumero() {
  // The model's type is updated first, so the slip count reflects the type now shown in the combo.
  modello_->CurrTipo = tipo_->currentIndex();
  const QLocale l;
  const int colonne = static_cast<int>(modello_->Colonne().size());
  const int schedine = modello_->MaxSchedine();
  // Numbers are formatted with the default locale, and each noun is singular only for exactly 1:
  // for example, "1 schedina, 12 colonne".
  numero_->setText(QStringLiteral("%1 %2, %3 %4")
                       .arg(l.toString(schedine),
                            schedine == 1 ? QStringLiteral("schedina") : QStringLiteral("schedine"),
                            l.toString(colonne),
                            colonne == 1 ? QStringLiteral("colonna") : QStringLiteral("colonne")));
}

void TFormStampaSchedine::AggiornaAbilitazioni() {
  // With Tabulato the columns go on plain paper, so the coupon, orientation, multiplier and pause
  // options are disabled.
  const bool suSchedine = !tabulato_->isChecked();
  cedolina_->setEnabled(cedolinaAmmessa_ && suSchedine);
  orizzontale_->setEnabled(suSchedine);
  verticale_->setEnabled(suSchedine);
  volte_->setEnabled(suSchedine);
  pausa_->setEnabled(suSchedine);
}

void TFormStampaSchedine::StampanteScelta() {
  const QString nome = stampanti_->currentText();
  ImpostaStampanteCorrente(nome);
  // The slips are placed with this printer's calibration.
  contesto_.Configurazione.TaraturaSchedine.StampanteSelezionata = nome.toStdString();
}

void TFormStampaSchedine::Proprieta() {
  // The chosen printer is recorded first, so the properties dialog works on the printer shown in
  // the combo.
  StampanteScelta();
  ImpostaStampante(this);
}

void TFormStampaSchedine::AcquisisceCheck() {
  stampa::TStampaSchedine& m = *modello_;
  m.CurrTipo = tipo_->currentIndex();
  m.CurrDir = verticale_->isChecked() ? kSchedinaVerticale : kSchedinaOrizzontale;
  m.Tutte = tutte_->isChecked();
  m.Selezione = editSchedine_->text();
  m.Tabulato = tabulato_->isChecked();
  // A disabled box counts as unchecked, so a tick left over from before Tabulato was chosen is not
  // printed.
  m.StampaCedolina = cedolina_->isEnabled() && cedolina_->isChecked();
  // std::max guards the -1 index of a combo with no current item, so kVolte is never read at a
  // negative position. The combo's items come from kVolte in the same order, so the index maps
  // directly.
  m.Volte = stampa::kVolte[static_cast<std::size_t>(std::max(0, volte_->currentIndex()))];
  m.PausaTraSchedine = pausa_->isEnabled() && pausa_->isChecked();
  // These three flags are always cleared here, so this window never prints calibration slips, the
  // summary's coupon or single slips.
  m.StampaDiTaratura = false;
  m.CedolaPerProspetto = false;
  m.SchedineSingole = false;
  if (m.StampaCedolina) {
    // The name set by ImpostaTutto (for example, a column file's name) is put back after
    // ImpostaCedolaGenerale, undoing any change that call makes to NomeDelSistema.
    const QString nome = m.NomeDelSistema;
    m.ImpostaCedolaGenerale(*contesto_.Sistema);
    m.NomeDelSistema = nome;
  }
}

void TFormStampaSchedine::SalvaPredefiniti() {
  T_TaraturaSchedine& t = contesto_.Configurazione.TaraturaSchedine;
  // Only type and orientation become defaults; the selection, multiplier and the other options are
  // not kept.
  t.Tipo = tipo_->currentIndex();
  t.Orizzontale = orizzontale_->isChecked();
}

bool TFormStampaSchedine::Stampa(bool anteprima) {
  AcquisisceCheck();
  stampa::TStampaSchedine& m = *modello_;
  if (!m.Tutte) {
    stampa::TParserStampa prova;
    // The selection is checked against the current slip count before anything is saved or printed.
    // On failure, the user is warned, the text is selected for correction, and neither defaults
    // nor printer are stored.
    if (!prova.Parse(m.Selezione, m.MaxSchedine())) {
      MessaggioProgramma(this, TipoMessaggio::Attenzione,
                         QString::fromUtf8(stampa::kMsgSelezioneNonValida));
      editSchedine_->setFocus();
      editSchedine_->selectAll();
      return false;
    }
  }
  SalvaPredefiniti();
  StampanteScelta();

  const QString nome = stampanti_->currentText();
  // Both the preview and the real print use this printer, so the preview is configured in the same
  // way.
  QPrinter stampante(QPrinter::HighResolution);
  // Slips are measured from the corner of the paper.
  ConfiguraStampante(stampante, nome, true);
  stampante.setDocName(QStringLiteral("Stampa schedine"));
  // The per-run results are cleared, so FilePdf and PagineDisegnate describe only this run.
  filePdf_.clear();
  pagine_ = 0;

  if (anteprima) {
    QPrintPreviewDialog dialogo(&stampante, this);
    dialogo.setObjectName(QStringLiteral("AnteprimaSchedine"));
    dialogo.setWindowTitle(QStringLiteral("Anteprima di Stampa"));
    QString errore;
    // paintRequested can fire more than once while the preview is open; only the first error is
    // kept and shown after it closes. The preview passes conPausa false, so it never stops between
    // slips.
    connect(&dialogo, &QPrintPreviewDialog::paintRequested, this, [this, &errore](QPrinter* p) {
      const QString e = Disegna(*p, false);
      if (errore.isEmpty()) errore = e;
    });
    dialogo.exec();
    // A preview leaves the window open and does not save the configuration.
    if (errore.isEmpty()) return true;
    MessaggioProgramma(this, TipoMessaggio::Errore, errore);
    return false;
  }

  // The documents folder is offered for file output, and SceltaFile lets tests answer the file
  // dialog. A cancelled dialog returns false with nothing drawn.
  if (!ChiediStampa(this, stampante, nome,
                    QString::fromStdString(contesto_.Cartelle.Documenti.string()), SceltaFile)) {
    return false;
  }
  // The print dialog may have chosen another printer, with its calibration.
  if (stampante.outputFormat() == QPrinter::NativeFormat) {
    contesto_.Configurazione.TaraturaSchedine.StampanteSelezionata =
        stampante.printerName().toStdString();
  } else {
    // The first PDF name is the base from which Pausa derives the names of the following files.
    filePdf_ << stampante.outputFileName();
  }
  if (const QString errore = Disegna(stampante, true); !errore.isEmpty()) {
    MessaggioProgramma(this, TipoMessaggio::Errore, errore);
    return false;
  }
  // The configuration is saved and the window closes only after Disegna reports no error.
  SalvaConfigurazione(this, contesto_);
  accept();
  return true;
}

bool TFormStampaSchedine::Pausa(QPrinter& stampante) {
  // OK (the default) continues; Cancel or closing the message stops the run.
  if (MessaggioProgramma(this, TipoMessaggio::Informazione, QString::fromUtf8(stampa::kMsgPausa),
                         QMessageBox::Ok | QMessageBox::Cancel,
                         QMessageBox::Ok) != QMessageBox::Ok) {
    return false;
  }
  // A file holds one document: the next slips go into the next file.
  if (stampante.outputFormat() == QPrinter::PdfFormat && !filePdf_.isEmpty()) {
    ++documento_;
    const QString file = FilePdfSuccessivo(filePdf_.front(), documento_);
    stampante.setOutputFileName(file);
    filePdf_ << file;
  }
  return true;
}

QString TFormStampaSchedine::Disegna(QPrinter& stampante, bool conPausa) {
  stampa::TStampaSchedine& m = *modello_;
  // The cursor is declared outside the inner block, so the wait cursor stays up until the
  // TmmPrinter has been destroyed.
  TCursoreStampa cursore;
  documento_ = 1;
  pagine_ = 0;
  QString errore;
  {
    stampa::TmmPrinter prn(stampante);
    // The pause runs only on a real print and only when its box is enabled and ticked.
    m.PausaTraSchedine = conPausa && pausa_->isEnabled() && pausa_->isChecked();
    // At each pause, the pages drawn so far are added to pagine_, and the wait cursor is lifted
    // while the question is shown.
    m.Pausa = [this, &stampante, &prn, &cursore] {
      pagine_ += prn.CurrentPage;
      cursore.Sospendi();
      const bool avanti = Pausa(stampante);
      cursore.Riprendi();
      return avanti;
    };
    // A printer that could not start gets the generic print error, and the model is never asked to
    // draw.
    if (!prn.Valido()) {
      errore = QString::fromUtf8(stampa::kMsgErroreStampa);
    } else {
      switch (m.Stampa(prn)) {
        case stampa::TEsitoStampa::Stampato:
          pagine_ += prn.CurrentPage;
          if (!prn.EndDoc()) errore = QString::fromUtf8(stampa::kMsgErroreStampa);
          break;
        case stampa::TEsitoStampa::Interrotto:
          // The pages before the pause are printed; the user stopped there.
          break;
        case stampa::TEsitoStampa::SelezioneNonValida:
        case stampa::TEsitoStampa::Errore:
          // The document is closed before the model's own message is returned.
          prn.EndDoc();
          errore = m.Messaggio();
          break;
      }
    }
    // The callback holds references to prn and stampante; it is cleared before prn goes out of
    // scope, so the model keeps no callable pointing at them.
    m.Pausa = nullptr;
  }
  return errore;
}

void StampaColonneDaMemoria(TContestoProgramma& contesto, QWidget* parent) {
  // true: the columns are the system's, so the coupon is allowed unless the system has active
  // conditions.
  TFormStampaSchedine f(contesto, true, parent);
  // After ImpostaDaMemoria has filled the window's list, the callback reloads the model from it
  // with the system's name.
  ImpostaDaMemoria(f.Colonne(), contesto.Sistema->ListaColonne.First, &f,
                   [&f](const TColonneImpostate&) { f.ImpostaTutto(); });
}

void StampaColonneDaFile(TContestoProgramma& contesto, QWidget* parent) {
  // false: a column file never allows the coupon. The callback passes the file's name, which the
  // captions print in place of the system's.
  TFormStampaSchedine f(contesto, false, parent);
  ImpostaDaFile(parent, f.Colonne(), contesto.Cartelle, &f,
                [&f](const TColonneImpostate& i) { f.ImpostaTutto(i.NomeSistema); });
}

}  // namespace calvendo::ui
