/*
 * Runs the dialog that prints the current system's summary sheet as a coupon, as a coupon on A4 or
 * as a full A4 sheet, with its parts, logo, validation marks and copies. The controls and the
 * model's TOpzioniProspetto are kept in step: AcquisisceOpzioni copies the controls into the
 * options, and AggiornaAbilitazioni then lets the model adjust them and decide which controls are
 * enabled. OpzioneCambiata adds a page count, which fills the page range. Counting, preview and
 * printing all call modello_->Stampa with a TDestinazioneFinestra, which runs each job the model
 * hands it on the chosen QPrinter. No page count runs before the window is first shown.
 */
#include "ui/FormStampaProspetto.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "document/Contesto.h"
#include "printing/Logo.h"
#include "ui/FormGeneraSchStampa.h"
#include "ui/FormSaver.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

using stampa::kModoAnteprima;
using stampa::kModoContaPagine;
using stampa::kModoStampa;
using stampa::TFormatoProspetto;

// The conditions font is never printed larger than this.
constexpr int kPuntiMassimiCondizioni = 16;

// The jobs of the summary sheet on the printer the user chose: printed,
// written into PDF files (one per job) or shown in the preview.
class TDestinazioneFinestra final : public stampa::IDestinazioneProspetto {
 public:
  // Holds references only, so the printer and the PDF name list must outlive the destination.
  // filePdf receives the name of each PDF file written, in job order.
  TDestinazioneFinestra(QWidget* finestra, QPrinter& stampante, QStringList& filePdf)
      : finestra_(finestra), stampante_(stampante), filePdf_(filePdf) {}

  // The paper of the printer, measured from its corner.
  QPageLayout LayoutPagina() const override {
    // The page size and orientation are the printer's, but all margins are set to zero, so the
    // model places everything from the paper's corner.
    const QPageLayout l = stampante_.pageLayout();
    return QPageLayout(l.pageSize(), l.orientation(), QMarginsF(0, 0, 0, 0));
  }

  // Runs one job. For preview, the drawing happens inside the preview dialog each time it asks to
  // paint. Otherwise the PDF file name or the page range is set first and the drawing goes
  // straight to the printer. Every job that is reached increments lavori_, a closed preview
  // included.
  bool Esegui(const stampa::TLavoroProspetto& lavoro,
              const std::function<bool(QPagedPaintDevice&)>& disegna) override {
    stampante_.setDocName(lavoro.Titolo);
    if (lavoro.Modo == kModoAnteprima) {
      QPrintPreviewDialog dialogo(&stampante_, finestra_);
      dialogo.setObjectName(QStringLiteral("AnteprimaProspetto"));
      dialogo.setWindowTitle(QStringLiteral("Anteprima di Stampa"));
      // Because ok is and-ed with each paint result, one failed paint makes the whole preview
      // report failure, even if later paints succeed.
      bool ok = true;
      QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, finestra_,
                       [&](QPrinter* p) { ok = Disegna(*p, disegna) && ok; });
      dialogo.exec();
      ++lavori_;
      return ok;
    }
    // In PDF output no page range is applied; each job's file gets the whole job.
    if (stampante_.outputFormat() == QPrinter::PdfFormat) {
      // One file per job: the first where the user said, the next beside it.
      if (lavori_ > 0) {
        // The second job (lavori_ 1) gets a name derived from the first file with index 2, the
        // third gets index 3, and so on. front() is the first job's name appended below, so the
        // list must have been cleared before the first job.
        stampante_.setOutputFileName(FilePdfSuccessivo(filePdf_.front(), lavori_ + 1));
      }
      filePdf_ << stampante_.outputFileName();
    } else if (lavoro.DaPagina > 0) {
      // The range is applied only when the job gives a start page above zero; otherwise the
      // printer keeps its own range.
      stampa::ImpostaIntervalloPagine(stampante_, lavoro.DaPagina, lavoro.APagina);
    }
    ++lavori_;
    return Disegna(stampante_, disegna);
  }

  int Lavori() const { return lavori_; }

 private:
  // Shows the wait cursor only while the model draws, and returns the model's result unchanged.
  static bool Disegna(QPrinter& p, const std::function<bool(QPagedPaintDevice&)>& disegna) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = disegna(p);
    QApplication::restoreOverrideCursor();
    return ok;
  }

  QWidget* finestra_;
  QPrinter& stampante_;
  QStringList& filePdf_;
  // Counts the jobs started through this destination; Stampa reads it to tell a cancelled run from
  // one that printed.
  int lavori_ = 0;
};

}  // namespace

// The model must exist before the controls are built, because their initial states are read from
// its options and AggiornaAbilitazioni at the end works on it.
TFormStampaProspetto::TFormStampaProspetto(TContestoProgramma& contesto, QWidget* parent)
    : QDialog(parent), contesto_(contesto) {
  setObjectName(QStringLiteral("FormStampaProspetto"));
  setWindowTitle(QStringLiteral("Stampa del Prospetto del Sistema"));
  AggiornaTarature(contesto_.Configurazione.TaraturaSchedine);
  // The columns of the system, merged, go to the model's slip printing.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Building the model can take a while, so the wait cursor is set around it and restored right
  // after.
  modello_ = std::make_unique<stampa::TStampaProspetto>(
      *contesto_.Sistema, contesto_.Configurazione, contesto_.Cartelle);
  QApplication::restoreOverrideCursor();
  // The model calls this when it needs the slip orientation. The answer comes from the user with
  // the configured slip calibration. Stampa treats a run with zero jobs as cancelled.
  modello_->ChiediOrientamento = [this] {
    return ChiediOrientamentoSchedine(this, contesto_.Configurazione.TaraturaSchedine);
  };
  // Only used to seed the controls; from here on AcquisisceOpzioni overwrites these options from
  // the controls.
  const stampa::TOpzioniProspetto& o = modello_->Opzioni;

  // The printer.
  auto* gruppoStampante = new QGroupBox(QStringLiteral("Stampante"), this);
  comboPrn_ = new QComboBox(gruppoStampante);
  comboPrn_->setObjectName(QStringLiteral("ComboPrn"));
  comboPrn_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  comboPrn_->setMinimumContentsLength(12);
  RiempiStampanti(*comboPrn_);
  proprieta_ = new QPushButton(QStringLiteral("P&roprietà..."), gruppoStampante);
  proprieta_->setObjectName(QStringLiteral("Proprieta"));
  proprieta_->setAutoDefault(false);
  auto* ls = new QHBoxLayout(gruppoStampante);
  ls->addWidget(comboPrn_, 1);
  ls->addWidget(proprieta_);

  // The format.
  auto* gruppoFormato = new QGroupBox(QStringLiteral("Formato della stampa"), this);
  radioCed_ = new QRadioButton(QStringLiteral("&Cedolina"), gruppoFormato);
  radioCed_->setObjectName(QStringLiteral("RadioCed"));
  radioCedA4_ = new QRadioButton(QStringLiteral("Cedolina su &A4"), gruppoFormato);
  radioCedA4_->setObjectName(QStringLiteral("RadioCedA4"));
  radioA4_ = new QRadioButton(QStringLiteral("&Prospetto completo su A4"), gruppoFormato);
  radioA4_->setObjectName(QStringLiteral("RadioA4"));
  radioA4_->setChecked(true);
  comboNumCed_ = new QComboBox(gruppoFormato);
  comboNumCed_->setObjectName(QStringLiteral("ComboNumCed"));
  comboNumCed_->addItems(
      {QStringLiteral("3 cedole per foglio"), QStringLiteral("4 cedole per foglio")});
  // Index 0 means 3 coupons per sheet and any other value means 4; AcquisisceOpzioni maps it back
  // the same way.
  comboNumCed_->setCurrentIndex(o.CedolePerFoglio == 3 ? 0 : 1);
  auto* lf = new QGridLayout(gruppoFormato);
  lf->addWidget(radioCed_, 0, 0, 1, 2);
  lf->addWidget(radioCedA4_, 1, 0);
  lf->addWidget(comboNumCed_, 1, 1);
  lf->addWidget(radioA4_, 2, 0, 1, 2);

  // The parts of the full sheet.
  auto* gruppoContenuto = new QGroupBox(QStringLiteral("Prospetto completo"), this);
  checkPicch_ = new QCheckBox(QStringLiteral("P&icchetti"), gruppoContenuto);
  checkPicch_->setObjectName(QStringLiteral("CheckPicch"));
  checkPicch_->setChecked(o.Picchetti);
  checkCond_ = new QCheckBox(QStringLiteral("Con&dizioni utilizzate"), gruppoContenuto);
  checkCond_->setObjectName(QStringLiteral("CheckCond"));
  checkCond_->setChecked(o.Condizioni);
  checkTab_ = new QCheckBox(QStringLiteral("&Tabulato delle colonne"), gruppoContenuto);
  checkTab_->setObjectName(QStringLiteral("CheckTab"));
  checkTab_->setChecked(o.Tabulato);
  spinMin_ = new QSpinBox(gruppoContenuto);
  spinMin_->setObjectName(QStringLiteral("SpinMin"));
  spinMax_ = new QSpinBox(gruppoContenuto);
  spinMax_->setObjectName(QStringLiteral("SpinMax"));
  // Both spin boxes start at 1 with a maximum of 1000; ContaPagine later narrows the maximum to
  // the counted pages.
  for (QSpinBox* s : {spinMin_, spinMax_}) {
    s->setRange(1, 1000);
    s->setValue(1);
  }
  auto* etichettaMin = new QLabel(QStringLiteral("Dalla pa&gina"), gruppoContenuto);
  etichettaMin->setBuddy(spinMin_);
  auto* etichettaMax = new QLabel(QStringLiteral("alla pagi&na"), gruppoContenuto);
  etichettaMax->setBuddy(spinMax_);
  impostazioni_ = new QPushButton(QStringLiteral("I&mpostazioni..."), gruppoContenuto);
  impostazioni_->setObjectName(QStringLiteral("Impostazioni"));
  impostazioni_->setAutoDefault(false);
  impostazioni_->setToolTip(QStringLiteral("Impostazioni del Tabulato"));
  fontCond_ = new QPushButton(QStringLiteral("&Font..."), gruppoContenuto);
  fontCond_->setObjectName(QStringLiteral("BtnFontCond"));
  fontCond_->setAutoDefault(false);
  fontCond_->setToolTip(QStringLiteral("Carattere delle condizioni"));
  auto* lc = new QGridLayout(gruppoContenuto);
  lc->addWidget(checkPicch_, 0, 0, 1, 2);
  lc->addWidget(checkCond_, 1, 0, 1, 2);
  lc->addWidget(fontCond_, 1, 2);
  lc->addWidget(checkTab_, 2, 0, 1, 2);
  lc->addWidget(impostazioni_, 2, 2);
  auto* lp = new QHBoxLayout();
  lp->addWidget(etichettaMin);
  lp->addWidget(spinMin_);
  lp->addWidget(etichettaMax);
  lp->addWidget(spinMax_);
  lp->addStretch();
  lc->addLayout(lp, 3, 0, 1, 3);

  // Logo and validation.
  auto* gruppoLogo = new QGroupBox(QStringLiteral("Logo e Convalida"), this);
  checkColore_ = new QCheckBox(QStringLiteral("Stampa a C&olori"), gruppoLogo);
  checkColore_->setObjectName(QStringLiteral("CheckColore"));
  checkColore_->setChecked(o.Colori);
  editLogo_ = new QLineEdit(gruppoLogo);
  editLogo_->setObjectName(QStringLiteral("EditLogo"));
  editLogo_->setReadOnly(true);
  editLogo_->setFocusPolicy(Qt::NoFocus);
  logo_ = new QPushButton(QStringLiteral("..."), gruppoLogo);
  logo_->setObjectName(QStringLiteral("BtnLogo"));
  logo_->setAutoDefault(false);
  logo_->setToolTip(QStringLiteral("Seleziona il logo da stampare"));
  editIniziale_ = new QLineEdit(gruppoLogo);
  editIniziale_->setObjectName(QStringLiteral("EditIniziale"));
  editFinale_ = new QLineEdit(gruppoLogo);
  editFinale_->setObjectName(QStringLiteral("EditFinale"));
  for (QLineEdit* e : {editIniziale_, editFinale_}) e->setMaxLength(stampa::kMaxCaratteriConvalida);
  auto* etichettaLogo = new QLabel(QStringLiteral("&Logo"), gruppoLogo);
  etichettaLogo->setBuddy(logo_);
  auto* fl = new QGridLayout(gruppoLogo);
  fl->addWidget(checkColore_, 0, 0, 1, 3);
  fl->addWidget(etichettaLogo, 1, 0);
  fl->addWidget(editLogo_, 1, 1);
  fl->addWidget(logo_, 1, 2);
  auto* convalida = new QLabel(QStringLiteral("Estremi di convalida"), gruppoLogo);
  fl->addWidget(convalida, 2, 0, 1, 3);
  auto* etichettaIniziale = new QLabel(QStringLiteral("Ini&ziale"), gruppoLogo);
  etichettaIniziale->setBuddy(editIniziale_);
  auto* etichettaFinale = new QLabel(QStringLiteral("Final&e"), gruppoLogo);
  etichettaFinale->setBuddy(editFinale_);
  fl->addWidget(etichettaIniziale, 3, 0);
  fl->addWidget(editIniziale_, 3, 1, 1, 2);
  fl->addWidget(etichettaFinale, 4, 0);
  fl->addWidget(editFinale_, 4, 1, 1, 2);
  fl->setColumnStretch(1, 1);

  // Copies.
  auto* gruppoCopie = new QGroupBox(QStringLiteral("Copie Multiple"), this);
  radioSpec_ = new QRadioButton(QStringLiteral("&Specifica il numero di Copie"), gruppoCopie);
  radioSpec_->setObjectName(QStringLiteral("RadioSpec"));
  spinCopie_ = new QSpinBox(gruppoCopie);
  spinCopie_->setObjectName(QStringLiteral("SpinCopie"));
  spinCopie_->setRange(1, 100);
  spinCopie_->setValue(o.NumeroCopie);
  radioCopiaPart_ =
      new QRadioButton(QStringLiteral("Stampa &una Copia per ogni partecipante"), gruppoCopie);
  radioCopiaPart_->setObjectName(QStringLiteral("RadioCopiaPart"));
  // Copy per participant is the starting choice, so spinCopie_ stays disabled until radioSpec_ is
  // chosen or the model rules that choice out.
  radioCopiaPart_->setChecked(true);
  seleziona_ = new QPushButton(QStringLiteral("Seleziona..."), gruppoCopie);
  seleziona_->setObjectName(QStringLiteral("Seleziona"));
  seleziona_->setAutoDefault(false);
  // The participants are chosen in their own window, which this version
  // does not have yet.
  seleziona_->setEnabled(false);
  seleziona_->setToolTip(
      QStringLiteral("La finestra dei partecipanti non è ancora disponibile in questa versione"));
  auto* lco = new QGridLayout(gruppoCopie);
  lco->addWidget(radioSpec_, 0, 0);
  lco->addWidget(spinCopie_, 0, 1);
  lco->addWidget(radioCopiaPart_, 1, 0, 1, 2);
  lco->addWidget(seleziona_, 2, 1);

  stampa_ = new QPushButton(QStringLiteral("Stampa"), this);
  stampa_->setObjectName(QStringLiteral("Stampa"));
  stampa_->setDefault(true);
  anteprima_ = new QPushButton(QStringLiteral("Anteprima"), this);
  anteprima_->setObjectName(QStringLiteral("Anteprima"));
  anteprima_->setAutoDefault(false);
  chiudi_ = new QPushButton(QStringLiteral("C&hiudi"), this);
  chiudi_->setObjectName(QStringLiteral("Chiudi"));
  chiudi_->setAutoDefault(false);
  aiuto_ = new QPushButton(QStringLiteral("Aiuto"), this);
  aiuto_->setObjectName(QStringLiteral("Aiuto"));
  aiuto_->setAutoDefault(false);
  aiuto_->setEnabled(false);
  aiuto_->setToolTip(TestoNonDisponibile());
  auto* pulsanti = new QHBoxLayout();
  pulsanti->addStretch();
  pulsanti->addWidget(stampa_);
  pulsanti->addWidget(anteprima_);
  pulsanti->addWidget(chiudi_);
  pulsanti->addWidget(aiuto_);

  auto* griglia = new QGridLayout();
  griglia->addWidget(gruppoStampante, 0, 0, 1, 2);
  griglia->addWidget(gruppoFormato, 1, 0);
  griglia->addWidget(gruppoContenuto, 2, 0);
  griglia->addWidget(gruppoLogo, 1, 1);
  griglia->addWidget(gruppoCopie, 2, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(griglia);
  layout->addStretch();
  layout->addLayout(pulsanti);

  // The tab chain follows the groups as laid out. editLogo_ takes no focus and aiuto_ is disabled,
  // so neither is in the chain.
  setTabOrder(comboPrn_, proprieta_);
  setTabOrder(proprieta_, radioCed_);
  setTabOrder(radioCed_, radioCedA4_);
  setTabOrder(radioCedA4_, comboNumCed_);
  setTabOrder(comboNumCed_, radioA4_);
  setTabOrder(radioA4_, checkPicch_);
  setTabOrder(checkPicch_, checkCond_);
  setTabOrder(checkCond_, fontCond_);
  setTabOrder(fontCond_, checkTab_);
  setTabOrder(checkTab_, impostazioni_);
  setTabOrder(impostazioni_, spinMin_);
  setTabOrder(spinMin_, spinMax_);
  setTabOrder(spinMax_, checkColore_);
  setTabOrder(checkColore_, logo_);
  setTabOrder(logo_, editIniziale_);
  setTabOrder(editIniziale_, editFinale_);
  setTabOrder(editFinale_, radioSpec_);
  setTabOrder(radioSpec_, spinCopie_);
  setTabOrder(spinCopie_, radioCopiaPart_);
  setTabOrder(radioCopiaPart_, stampa_);
  setTabOrder(stampa_, anteprima_);
  setTabOrder(anteprima_, chiudi_);

  // The printer name is stored in the slip calibration at each change, and the page count is
  // redone because another printer can bring another paper.
  connect(comboPrn_, &QComboBox::currentIndexChanged, this, [this] {
    ImpostaStampanteCorrente(comboPrn_->currentText());
    contesto_.Configurazione.TaraturaSchedine.StampanteSelezionata =
        comboPrn_->currentText().toStdString();
    // Another printer may have another paper.
    OpzioneCambiata();
  });
  // The combo's printer is made current before its properties are edited, and the sheet is
  // recounted afterwards.
  connect(proprieta_, &QPushButton::clicked, this, [this] {
    ImpostaStampanteCorrente(comboPrn_->currentText());
    ImpostaStampante(this);
    OpzioneCambiata();
  });
  // toggled fires for the radio switched off and for the one switched on; acting only on the one
  // switched on recomputes once per change.
  for (QRadioButton* r : {radioCed_, radioCedA4_, radioA4_}) {
    connect(r, &QRadioButton::toggled, this, [this](bool scelto) {
      if (scelto) OpzioneCambiata();
    });
  }
  for (QCheckBox* c : {checkPicch_, checkCond_, checkTab_, checkColore_}) {
    connect(c, &QCheckBox::toggled, this, &TFormStampaProspetto::OpzioneCambiata);
  }
  // The copies choice only changes which controls are enabled, so it does not trigger a page
  // count.
  connect(radioSpec_, &QRadioButton::toggled, this, &TFormStampaProspetto::AggiornaAbilitazioni);
  // The first page never goes past the last.
  const auto limita = [this] {
    // For example, lowering the last page to 3 while the first is 5 moves the first to 3. The
    // second valueChanged this causes finds the pair in order and stops.
    if (spinMin_->value() > spinMax_->value()) spinMin_->setValue(spinMax_->value());
  };
  connect(spinMin_, &QSpinBox::valueChanged, this, limita);
  connect(spinMax_, &QSpinBox::valueChanged, this, limita);
  connect(impostazioni_, &QPushButton::clicked, this, &TFormStampaProspetto::ImpostazioniTabulato);
  connect(fontCond_, &QPushButton::clicked, this, &TFormStampaProspetto::FontCondizioni);
  connect(logo_, &QPushButton::clicked, this, &TFormStampaProspetto::ScegliLogo);
  connect(stampa_, &QPushButton::clicked, this, [this] { Stampa(kModoStampa); });
  connect(anteprima_, &QPushButton::clicked, this, [this] { Stampa(kModoAnteprima); });
  connect(chiudi_, &QPushButton::clicked, this, &QDialog::reject);

  // The printer shown at start is stored even if the user never touches the combo.
  contesto_.Configurazione.TaraturaSchedine.StampanteSelezionata =
      comboPrn_->currentText().toStdString();
  // ContaPagine does nothing yet here, because changeEnabled_ stays false until showEvent.
  AggiornaAbilitazioni();
}

TFormStampaProspetto::~TFormStampaProspetto() = default;

// The logo name is refreshed and counting is allowed from the first show on. Enablement and the
// page range are then brought up to date on each show.
void TFormStampaProspetto::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  MostraLogo();
  changeEnabled_ = true;
  AggiornaAbilitazioni();
  ContaPagine();
}

// The format comes from the radio buttons in order: coupon, coupon on A4, and otherwise the full
// A4 sheet.
void TFormStampaProspetto::AcquisisceOpzioni() {
  stampa::TOpzioniProspetto& o = modello_->Opzioni;
  o.Formato = radioCed_->isChecked()     ? TFormatoProspetto::Cedolina
              : radioCedA4_->isChecked() ? TFormatoProspetto::CedolinaA4
                                         : TFormatoProspetto::ProspettoA4;
  o.CedolePerFoglio = comboNumCed_->currentIndex() == 0 ? 3 : 4;
  o.Picchetti = checkPicch_->isChecked();
  o.Condizioni = checkCond_->isChecked();
  o.Tabulato = checkTab_->isChecked();
  o.Colori = checkColore_->isChecked();
  o.DallaPagina = spinMin_->value();
  o.AllaPagina = spinMax_->value();
  o.Iniziale = editIniziale_->text();
  o.Finale = editFinale_->text();
  o.CopiaPerPartecipante = radioCopiaPart_->isChecked();
  o.NumeroCopie = spinCopie_->value();
}

// ApplicaAbilitazioni may change the options just read, so the controls are set from the model's
// answers, not from the widgets.
void TFormStampaProspetto::AggiornaAbilitazioni() {
  AcquisisceOpzioni();
  stampa::TStampaProspetto& m = *modello_;
  m.ApplicaAbilitazioni();
  const stampa::TOpzioniProspetto& o = m.Opzioni;
  // The blockers stop the setChecked calls below from sending toggled back into OpzioneCambiata or
  // into this method. A coupon radio unchecked by exclusivity still emits toggled(false), which
  // its handler ignores.
  const QSignalBlocker b1(radioA4_);
  const QSignalBlocker b2(radioSpec_);
  radioCed_->setEnabled(m.CedolinaAmmessa());
  // Only the full-sheet format is pushed back to the radios; a coupon format is left as the user
  // picked it.
  if (o.Formato == TFormatoProspetto::ProspettoA4) radioA4_->setChecked(true);
  impostazioni_->setEnabled(m.ImpostazioniTabulatoAbilitate());
  checkTab_->setEnabled(m.TabulatoAbilitato());
  checkCond_->setEnabled(m.CondizioniAbilitate());
  fontCond_->setEnabled(m.CondizioniAbilitate());
  // The picchetti answer also enables the page range, since both belong to the full sheet.
  const bool completo = m.PicchettiAbilitati();
  checkPicch_->setEnabled(completo);
  spinMin_->setEnabled(completo);
  spinMax_->setEnabled(completo);
  checkColore_->setEnabled(m.ColoriAbilitati());
  comboNumCed_->setEnabled(m.CedolePerFoglioAbilitato());
  radioCopiaPart_->setEnabled(m.CopiaPerPartecipanteAbilitata());
  // When the model turned copy-per-participant off, radioSpec_ is checked so one copies mode stays
  // selected. The copies spin box then follows radioSpec_.
  if (!o.CopiaPerPartecipante) radioSpec_->setChecked(true);
  spinCopie_->setEnabled(radioSpec_->isChecked());
}

void TFormStampaProspetto::OpzioneCambiata() {
  AggiornaAbilitazioni();
  ContaPagine();
}

// Counts pages only after the first show and only for the full A4 sheet. The model runs in
// counting mode on a temporary printer set up for the combo's printer. On failure the model's
// message is shown and the range is left as it was.
void TFormStampaProspetto::ContaPagine() {
  if (!changeEnabled_ || !radioA4_->isChecked()) return;
  AcquisisceOpzioni();
  QPrinter stampante(QPrinter::HighResolution);
  ConfiguraStampante(stampante, comboPrn_->currentText(), true);
  TDestinazioneFinestra destinazione(this, stampante, filePdf_);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = modello_->Stampa(kModoContaPagine, destinazione);
  QApplication::restoreOverrideCursor();
  if (!ok) {
    MessaggioProgramma(this, TipoMessaggio::Errore, modello_->Messaggio());
    return;
  }
  // The count is held to 1..1000, the spin boxes' own limits: a count of 0 gives 1, and 1500 gives
  // 1000.
  const int pagine = std::clamp(modello_->PagineTotali(), 1, 1000);
  // Blocked so limita does not react while the range is reset to the whole sheet; the maximum is
  // set before the values so they fit.
  const QSignalBlocker b1(spinMin_);
  const QSignalBlocker b2(spinMax_);
  spinMin_->setMaximum(pagine);
  spinMax_->setMaximum(pagine);
  spinMin_->setValue(1);
  spinMax_->setValue(pagine);
}

// Returns true only when the model succeeded and at least one job ran. Only real printing asks for
// the printer and closes the dialog with accept; preview leaves it open.
bool TFormStampaProspetto::Stampa(int modo) {
  AggiornaAbilitazioni();
  const QString nome = comboPrn_->currentText();
  ImpostaStampanteCorrente(nome);
  contesto_.Configurazione.TaraturaSchedine.StampanteSelezionata = nome.toStdString();
  QPrinter stampante(QPrinter::HighResolution);
  // Every format is measured from the corner of the paper.
  ConfiguraStampante(stampante, nome, true);
  // Cleared before the run, so filePdf_.front() in TDestinazioneFinestra is this run's first file.
  filePdf_.clear();
  if (modo == kModoStampa &&
      !ChiediStampa(this, stampante, nome,
                    QString::fromStdString(contesto_.Cartelle.Documenti.string()), SceltaFile)) {
    // The user cancelled the print dialog: nothing has been drawn.
    return false;
  }
  TDestinazioneFinestra destinazione(this, stampante, filePdf_);
  const bool ok = modello_->Stampa(modo, destinazione);
  if (!ok) {
    MessaggioProgramma(this, TipoMessaggio::Errore, modello_->Messaggio());
    return false;
  }
  // The coupon on the slip layout may have changed the default orientation.
  if (modo == kModoStampa && modello_->Opzioni.Formato == TFormatoProspetto::Cedolina) {
    // Saved only after a successful coupon print, and even when no job ran.
    SalvaConfigurazione(this, contesto_);
  }
  // Nothing printed when the orientation question was cancelled.
  if (destinazione.Lavori() == 0) return false;
  if (modo == kModoStampa) accept();
  return true;
}

// The system's logo record is initialised before its name is read; the edit field is read-only and
// shows only the name.
void TFormStampaProspetto::MostraLogo() {
  TLogoProspetto& logo = contesto_.Sistema->LogoProspetto;
  stampa::Inizializza(logo);
  editLogo_->setText(stampa::NomeLogo(logo));
}

// The system is marked modified only when a logo was actually selected; the shown name is
// refreshed either way.
void TFormStampaProspetto::ScegliLogo() {
  if (SelezionaLogo(this, contesto_, contesto_.Sistema->LogoProspetto, ScelteLogo)) {
    // The logo travels in the system file.
    contesto_.Sistema->Modificato = true;
  }
  MostraLogo();
}

// SceltaFont, when set, replaces the standard font dialog, and ImpostazioniTabulato passes the
// same chooser on. Cancelling changes nothing.
void TFormStampaProspetto::FontCondizioni() {
  TFontRecord& record = contesto_.Configurazione.FontCondizioni;
  const QFont attuale = FontDaRecord(record);
  const std::optional<QFont> scelto =
      SceltaFont ? SceltaFont(this, attuale)
                 : ScegliFont(this, attuale, QStringLiteral("Carattere delle condizioni"));
  if (!scelto) return;
  // The new record is built from the chosen font over the old record, then capped. For example, 20
  // points are stored as 16 and 12 points stay 12.
  record = RecordDaFont(*scelto, record);
  record.Punti = std::min(record.Punti, kPuntiMassimiCondizioni);
  SalvaConfigurazione(this, contesto_);
  // A new font size can change how many pages the conditions take, so the sheet is recounted.
  OpzioneCambiata();
}

// The tabulation settings work on the model's slips. The page count is redone only when they are
// accepted.
void TFormStampaProspetto::ImpostazioniTabulato() {
  TFormImpostaTabulato f(contesto_, modello_->Schedine(), this);
  f.SceltaFont = SceltaFont;
  if (f.exec() == QDialog::Accepted) OpzioneCambiata();
}

// The dialog lives only for this call. When a saver is given, it is applied to the dialog before
// it runs and reads it back after it closes.
void ApriStampaProspetto(TContestoProgramma& contesto, QWidget* parent, TFormSaver* saver) {
  TFormStampaProspetto f(contesto, parent);
  if (saver != nullptr) saver->Ripristina(f);
  f.exec();
  if (saver != nullptr) saver->Acquisisce(f);
}

}  // namespace calvendo::ui
