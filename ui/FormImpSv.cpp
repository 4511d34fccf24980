/*
 * The development settings dialog, its advanced automatic-reduction dialog, the check on a
 * destination file name and the menu entry that opens the dialog. TFormImpSv works on copies of
 * the system's source and processing records, taken in the constructor. The controls are filled
 * while change handling is off, and only then wired: the column length rebuilds the "Partite da
 * indovinare" list, and the radio and check buttons refresh which fields are enabled. Only accept
 * writes back to the system. It validates the two file names, copies the controls into the records
 * and compares them with the stored ones; a difference marks the system modified and clears its
 * development flag. The advanced dialog edits the main dialog's copy of TAvanzate, so its values
 * reach the system only through the main dialog's OK.
 */
#include "ui/FormImpSv.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "document/Contesto.h"
#include "model/Colonna.h"
#include "ui/FormRicalcoloAutomatico.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

// These bound the column-length spin box. The upper bound also caps a stored length that is larger
// than the forecast's matches.
constexpr int kLunghezzaMinima = 7;
constexpr int kLunghezzaMassima = 15;
constexpr int kPartiteSenzaScelta = 8;  // "Partite da indovinare" with an empty list
// The source browse and the destination browse both use this filter, so both offer .Bcl files.
const QString kFiltroColonnare = QStringLiteral("File Colonnare (*.Bcl)");

QString DaStd(const std::string& s) {
  return QString::fromStdString(s);
}

// Compares, field by field, only the processing settings this dialog can change; accept relies on
// it to decide whether the system is marked modified. A field left out of this list never counts
// as a change.
bool StesseElaborazioni(const T_Elaborazione& a, const T_Elaborazione& b) {
  return a.UsaRicalcolo == b.UsaRicalcolo && a.UsaCondizionamenti == b.UsaCondizionamenti &&
         a.UsaAutoriduzione == b.UsaAutoriduzione &&
         a.SalvaAutomaticamente == b.SalvaAutomaticamente &&
         a.FileDestinatario == b.FileDestinatario &&
         a.PartiteDaIndovinare == b.PartiteDaIndovinare &&
         a.LunghezzaColonna == b.LunghezzaColonna && a.Avanzate.Copertura == b.Avanzate.Copertura &&
         a.Avanzate.TentativiDiOttimizzazione == b.Avanzate.TentativiDiOttimizzazione;
}

}  // namespace

bool FileDestinazioneValido(const QString& nome) {
  if (nome.isEmpty()) return false;
  const QFileInfo info(nome);
  const QString file = info.fileName();
  // A name ending in a separator, such as "out/", leaves fileName empty. "." and ".." name
  // folders, not files.
  if (file.isEmpty() || file == QStringLiteral(".") || file == QStringLiteral("..")) return false;
  // Besides the separator, the characters other systems refuse in a name: a
  // column file is often carried to a betting shop's Windows machine.
  for (const QChar c : file) {
    if (c.unicode() < 32 || QStringLiteral("\\:*?\"<>|").contains(c)) return false;
  }
  // An existing folder with a plausible name, such as "Colonne", passes the character checks, so
  // it is refused here.
  if (info.isDir()) return false;
  // Only a name containing '/' has its folder checked. A bare "out.Bcl" passes with no folder
  // check; "dati/out.Bcl" fails when dati is not an existing folder.
  if (nome.contains(QLatin1Char('/')) && !QFileInfo(info.path()).isDir()) return false;
  return true;
}

// ---------------------------------------------------------------------------

TFormRidAvanzate::TFormRidAvanzate(TAvanzate& avanzate, QWidget* parent)
    : QDialog(parent), avanzate_(avanzate) {
  setObjectName(QStringLiteral("FormRidAvanzate"));
  setWindowTitle(QStringLiteral("Impostazioni per l'autoriduzione"));

  track_ = new QSlider(Qt::Horizontal, this);
  track_->setObjectName(QStringLiteral("TrackOttimizzazione"));
  // This is the same range as the spin box, so either control can show any value the other
  // accepts.
  track_->setRange(0, 100000);
  track_->setSingleStep(5);
  track_->setPageStep(1000);
  track_->setTickPosition(QSlider::TicksBelow);
  // One tick every 5 steps would draw a solid band over this range.
  track_->setTickInterval(10000);
  track_->setMinimumWidth(280);
  spinOttimizzazione_ = new QSpinBox(this);
  spinOttimizzazione_->setObjectName(QStringLiteral("SpinOttimizzazione"));
  spinOttimizzazione_->setRange(0, 100000);
  spinCopertura_ = new QSpinBox(this);
  spinCopertura_->setObjectName(QStringLiteral("SpinCopertura"));
  // A stored coverage outside 30–100 is clamped by QSpinBox when it is set below.
  spinCopertura_->setRange(30, 100);
  spinCopertura_->setSuffix(QStringLiteral(" %"));

  // The track bar and the spin box follow each other.
  connect(track_, &QSlider::valueChanged, spinOttimizzazione_, &QSpinBox::setValue);
  // The two connections do not loop: setValue with the value already held emits no valueChanged.
  connect(spinOttimizzazione_, &QSpinBox::valueChanged, track_, &QSlider::setValue);
  // The link above also passes this value to the spin box.
  track_->setValue(avanzate.TentativiDiOttimizzazione);
  spinOttimizzazione_->setValue(avanzate.TentativiDiOttimizzazione);
  spinCopertura_->setValue(avanzate.Copertura);

  auto* ottimizzazione = new QGroupBox(QStringLiteral("Livello di ottimizzazione"), this);
  auto* righe = new QHBoxLayout(ottimizzazione);
  righe->addWidget(track_, 1);
  righe->addWidget(spinOttimizzazione_);
  auto* copertura = new QHBoxLayout();
  copertura->addWidget(new QLabel(QStringLiteral("Percentuale di copertura del sistema "), this));
  copertura->addWidget(spinCopertura_);
  copertura->addStretch();

  auto* pulsanti = new QDialogButtonBox(this);
  auto* ok = pulsanti->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("OK"));
  ok->setDefault(true);
  pulsanti->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole)
      ->setObjectName(QStringLiteral("Annulla"));
  connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ottimizzazione);
  layout->addLayout(copertura);
  layout->addWidget(pulsanti);
}

// Only OK writes into the referenced record; Annulla leaves the caller's TAvanzate as it was.
void TFormRidAvanzate::accept() {
  avanzate_.TentativiDiOttimizzazione = spinOttimizzazione_->value();
  avanzate_.Copertura = spinCopertura_->value();
  QDialog::accept();
}

// ---------------------------------------------------------------------------

TFormImpSv::TFormImpSv(TContestoProgramma& contesto, QWidget* parent)
    : QDialog(parent), contesto_(contesto) {
  setObjectName(QStringLiteral("FormImpSv"));
  setWindowTitle(QStringLiteral("Impostazioni di Sviluppo"));
  // s is only read here. The dialog edits sorgente_ and elaborazione_, which are copies made with
  // Copia, and nothing reaches the system before accept.
  const T_Sistema& s = *contesto.Sistema;
  sorgente_.Copia(s.Sorgente);
  elaborazione_.Copia(s.Elaborazione);
  // The forecast's number of matches bounds both the column length and the choices of automatic
  // reduction (see LunghezzaCambiata).
  partiteForecast_ = NumeroPartite(s.Pronostico);

  // Where the combinations come from.
  auto* groupSorgente = new QGroupBox(QStringLiteral("Sorgente delle Combinazioni"), this);
  radioPronostico_ = new QRadioButton(QStringLiteral(" Pronostico"), groupSorgente);
  radioFile_ = new QRadioButton(QStringLiteral(" File di Combinazioni"), groupSorgente);
  radioArchivio_ = new QRadioButton(QStringLiteral(" Archivio"), groupSorgente);
  auto* gruppoRadio = new QButtonGroup(this);
  gruppoRadio->addButton(radioPronostico_);
  gruppoRadio->addButton(radioFile_);
  gruppoRadio->addButton(radioArchivio_);
  editSorgente_ = new QLineEdit(groupSorgente);
  editSorgente_->setObjectName(QStringLiteral("EditSorgente"));
  editSorgente_->setMinimumWidth(320);
  cercaSorgente_ = new QPushButton(QStringLiteral("Cerca..."), groupSorgente);
  cercaSorgente_->setObjectName(QStringLiteral("CercaSorgente"));
  auto* grigliaS = new QGridLayout(groupSorgente);
  grigliaS->addWidget(radioPronostico_, 0, 0, 1, 2);
  grigliaS->addWidget(radioFile_, 1, 0, 1, 2);
  grigliaS->addWidget(editSorgente_, 2, 0);
  grigliaS->addWidget(cercaSorgente_, 2, 1);
  grigliaS->addWidget(radioArchivio_, 3, 0, 1, 2);

  // How they are processed.
  auto* groupElaborazione = new QGroupBox(QStringLiteral("Elaborazione"), this);
  spinLunghezza_ = new QSpinBox(groupElaborazione);
  spinLunghezza_->setObjectName(QStringLiteral("SpinLunghezza"));
  checkRicalcolo_ = new QCheckBox(
      QStringLiteral("Abilita il ricalcolo automatico dopo ogni modifica"), groupElaborazione);
  checkCondizionamenti_ =
      new QCheckBox(QStringLiteral(" Usa i Condizionamenti"), groupElaborazione);
  checkSalva_ =
      new QCheckBox(QStringLiteral(" Salva Automaticamente le Colonne"), groupElaborazione);
  editDestinazione_ = new QLineEdit(groupElaborazione);
  editDestinazione_->setObjectName(QStringLiteral("EditDestinazione"));
  cercaDestinazione_ = new QPushButton(QStringLiteral("Cerca..."), groupElaborazione);
  cercaDestinazione_->setObjectName(QStringLiteral("CercaDestinazione"));
  auto* grigliaE = new QGridLayout(groupElaborazione);
  auto* lunghezza = new QHBoxLayout();
  lunghezza->addWidget(new QLabel(QStringLiteral("Partite in ogni colonna"), groupElaborazione));
  lunghezza->addWidget(spinLunghezza_);
  lunghezza->addStretch();
  grigliaE->addLayout(lunghezza, 0, 0, 1, 2);
  grigliaE->addWidget(checkRicalcolo_, 1, 0, 1, 2);
  grigliaE->addWidget(checkCondizionamenti_, 2, 0, 1, 2);
  grigliaE->addWidget(checkSalva_, 3, 0, 1, 2);
  grigliaE->addWidget(editDestinazione_, 4, 0);
  grigliaE->addWidget(cercaDestinazione_, 4, 1);

  // Automatic reduction.
  auto* groupRiduzione = new QGroupBox(QStringLiteral("Autoriduzione"), this);
  checkAutoriduzione_ = new QCheckBox(QStringLiteral(" Usa Autoriduzione"), groupRiduzione);
  comboPartite_ = new QComboBox(groupRiduzione);
  comboPartite_->setObjectName(QStringLiteral("ComboPartite"));
  comboPartite_->setMinimumWidth(70);
  configura_ = new QPushButton(QStringLiteral("Configura..."), groupRiduzione);
  configura_->setObjectName(QStringLiteral("Configura"));
  auto* grigliaR = new QGridLayout(groupRiduzione);
  grigliaR->addWidget(checkAutoriduzione_, 0, 0, 1, 3);
  grigliaR->addWidget(new QLabel(QStringLiteral("Partite da indovinare"), groupRiduzione), 1, 0);
  grigliaR->addWidget(comboPartite_, 1, 1);
  grigliaR->addWidget(configura_, 1, 2, Qt::AlignRight);
  grigliaR->setColumnStretch(2, 1);

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("OK"));
  ok_->setDefault(true);
  annulla_ = new QPushButton(QStringLiteral("Annulla"), this);
  annulla_->setObjectName(QStringLiteral("Annulla"));
  auto* pulsanti = new QHBoxLayout();
  pulsanti->addStretch();
  pulsanti->addWidget(ok_);
  pulsanti->addWidget(annulla_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(groupSorgente);
  layout->addWidget(groupElaborazione);
  layout->addWidget(groupRiduzione);
  layout->addLayout(pulsanti);

  // The controls take the settings; change events do nothing meanwhile.
  changeEnabled_ = false;
  // A stored length above the forecast's matches stays as it is until the
  // user changes it.
  const int massimo =
      std::min(kLunghezzaMassima,
               std::max({8, partiteForecast_, static_cast<int>(elaborazione_.LunghezzaColonna)}));
  // With 13 matches and a stored length of 14, the top is min(15, max(8, 13, 14)) = 14. With 5
  // matches and length 7 it is 8, because 8 is the lowest top.
  spinLunghezza_->setRange(kLunghezzaMinima, massimo);
  spinLunghezza_->setValue(elaborazione_.LunghezzaColonna);
  radioPronostico_->setChecked(sorgente_.Provenienza == kProvenienzaPronostico);
  radioFile_->setChecked(sorgente_.Provenienza == kProvenienzaFile);
  radioArchivio_->setChecked(sorgente_.Provenienza == kProvenienzaArchivio);
  // A stored Provenienza that matches none of the three constants leaves no button checked, so the
  // forecast source becomes the default.
  if (gruppoRadio->checkedButton() == nullptr) radioPronostico_->setChecked(true);
  editSorgente_->setText(DaStd(sorgente_.FileSorgente));
  checkRicalcolo_->setChecked(elaborazione_.UsaRicalcolo);
  checkCondizionamenti_->setChecked(elaborazione_.UsaCondizionamenti);
  checkSalva_->setChecked(elaborazione_.SalvaAutomaticamente);
  editDestinazione_->setText(DaStd(elaborazione_.FileDestinatario));
  // This is called directly because valueChanged is not connected yet. It fills the match list and
  // sets the reduction check's enabled state before that check is set below.
  LunghezzaCambiata(spinLunghezza_->value());
  // The stored reduction flag survives only when the current length still allows reduction.
  checkAutoriduzione_->setChecked(elaborazione_.UsaAutoriduzione &&
                                  checkAutoriduzione_->isEnabled());
  // The list starts at length + 1, so a stored 12 with length 10 gives index 1. A stored number
  // outside the list keeps the first entry, which LunghezzaCambiata already selected.
  const int indice = elaborazione_.PartiteDaIndovinare - (spinLunghezza_->value() + 1);
  if (indice >= 0 && indice < comboPartite_->count()) comboPartite_->setCurrentIndex(indice);
  // This runs again because the reduction check was set after LunghezzaCambiata, and the combo's
  // enabled state follows that check.
  AggiornaAbilitazioni();
  // From here on the handlers connected below react to the user.
  changeEnabled_ = true;

  // Each length change rebuilds the list, so the chosen number goes back to the first entry,
  // length + 1.
  connect(spinLunghezza_, &QSpinBox::valueChanged, this, [this](int l) {
    if (changeEnabled_) LunghezzaCambiata(l);
  });
  // Only the buttons that gate other fields are watched. Ricalcolo and Condizionamenti enable
  // nothing.
  for (QAbstractButton* b :
       {static_cast<QAbstractButton*>(radioPronostico_), static_cast<QAbstractButton*>(radioFile_),
        static_cast<QAbstractButton*>(radioArchivio_), static_cast<QAbstractButton*>(checkSalva_),
        static_cast<QAbstractButton*>(checkAutoriduzione_)}) {
    connect(b, &QAbstractButton::toggled, this, [this] {
      if (changeEnabled_) AggiornaAbilitazioni();
    });
  }
  connect(cercaSorgente_, &QPushButton::clicked, this, &TFormImpSv::CercaFileSorgente);
  connect(cercaDestinazione_, &QPushButton::clicked, this, &TFormImpSv::CercaFileDestinazione);
  // The advanced dialog edits elaborazione_.Avanzate in place. Its values stay in this dialog's
  // copy, so they are lost if this dialog is then cancelled, even after OK in the advanced one.
  connect(configura_, &QPushButton::clicked, this, [this] {
    TFormRidAvanzate f(elaborazione_.Avanzate, this);
    f.exec();
  });
  connect(ok_, &QPushButton::clicked, this, &TFormImpSv::accept);
  connect(annulla_, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormImpSv::LunghezzaCambiata(int lunghezza) {
  // Automatic reduction guarantees a number of matches between the column
  // length + 1 and the forecast's matches - 1.
  const int ultima = partiteForecast_ - 1;
  // With 14 matches and length 12, ultima is 13 and 13 ≥ 13, which gives the single choice "13".
  // With length 13 the test is 13 ≥ 14, which is false: the list is empty and reduction is off.
  const bool possibile = ultima >= lunghezza + 1;
  checkAutoriduzione_->setEnabled(possibile);
  // The box is unchecked as well as disabled, because accept reads isChecked and would otherwise
  // store reduction as on.
  if (!possibile) checkAutoriduzione_->setChecked(false);
  comboPartite_->clear();
  for (int n = lunghezza + 1; n <= ultima; ++n) comboPartite_->addItem(QString::number(n));
  // Each rebuild drops the previous choice; the first entry is always length + 1.
  if (comboPartite_->count() > 0) comboPartite_->setCurrentIndex(0);
  AggiornaAbilitazioni();
}

void TFormImpSv::AggiornaAbilitazioni() {
  // The file of combinations is used only by its own source.
  const bool file = radioFile_->isChecked();
  editSorgente_->setEnabled(file);
  cercaSorgente_->setEnabled(file);
  editDestinazione_->setEnabled(checkSalva_->isChecked());
  cercaDestinazione_->setEnabled(checkSalva_->isChecked());
  comboPartite_->setEnabled(checkAutoriduzione_->isChecked());
}

int TFormImpSv::PartiteScelte() const {
  bool ok = false;
  const int n = comboPartite_->currentText().toInt(&ok);
  // The number is read from the item text, not the index, so the result does not depend on where
  // the list starts. An empty list gives kPartiteSenzaScelta.
  return ok ? n : kPartiteSenzaScelta;
}

void TFormImpSv::CercaFileSorgente() {
  const QString nome = QFileDialog::getOpenFileName(
      this, QStringLiteral("Seleziona il File Colonnare"), editSorgente_->text(), kFiltroColonnare);
  // An empty name means the file dialog was cancelled, and the field keeps its text.
  if (!nome.isEmpty()) editSorgente_->setText(nome);
}

void TFormImpSv::CercaFileDestinazione() {
  const QString nome =
      QFileDialog::getSaveFileName(this, QStringLiteral("Salva sul File Colonnare"),
                                   editDestinazione_->text(), kFiltroColonnare);
  // The save dialog only fills the field; the file is checked in accept and written later.
  if (!nome.isEmpty()) editDestinazione_->setText(nome);
}

// Validation comes first. On failure it returns without closing and puts focus on the faulty
// field, so a refused attempt stores nothing.
void TFormImpSv::accept() {
  // The source file must exist only when it is the chosen source. Under the other sources its path
  // is stored as typed.
  if (radioFile_->isChecked() && !QFileInfo(editSorgente_->text()).isFile()) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione,
                       QStringLiteral("Il file sorgente non esiste."));
    editSorgente_->setFocus();
    return;
  }
  // The destination is checked only when automatic saving is on.
  if (checkSalva_->isChecked() && !FileDestinazioneValido(editDestinazione_->text())) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione,
                       QStringLiteral("Il File di Destinazione non è Valido."));
    editDestinazione_->setFocus();
    return;
  }

  T_Sistema& s = *contesto_.Sistema;
  if (radioPronostico_->isChecked()) {
    sorgente_.Provenienza = kProvenienzaPronostico;
  } else if (radioArchivio_->isChecked()) {
    sorgente_.Provenienza = kProvenienzaArchivio;
  } else {
    sorgente_.Provenienza = kProvenienzaFile;
  }
  sorgente_.FileSorgente = editSorgente_->text().toStdString();
  elaborazione_.UsaRicalcolo = checkRicalcolo_->isChecked();
  elaborazione_.UsaCondizionamenti = checkCondizionamenti_->isChecked();
  elaborazione_.UsaAutoriduzione = checkAutoriduzione_->isChecked();
  elaborazione_.SalvaAutomaticamente = checkSalva_->isChecked();
  elaborazione_.FileDestinatario = editDestinazione_->text().toStdString();
  elaborazione_.LunghezzaColonna = spinLunghezza_->value();
  // The number is stored even when reduction is off; with an empty list that number is 8.
  elaborazione_.PartiteDaIndovinare = PartiteScelte();

  // This comparison must come before the writes below, which overwrite the system values it
  // compares against.
  cambiato_ = sorgente_.Provenienza != s.Sorgente.Provenienza ||
              sorgente_.FileSorgente != s.Sorgente.FileSorgente ||
              !StesseElaborazioni(elaborazione_, s.Elaborazione);
  // Only these two fields of the system's Sorgente are assigned; any other field keeps its value.
  s.Sorgente.Provenienza = sorgente_.Provenienza;
  s.Sorgente.FileSorgente = sorgente_.FileSorgente;
  s.Elaborazione.Copia(elaborazione_);
  // An OK with no change leaves Modificato and SviluppoEffettuato as they were. A change requires
  // a new development.
  if (cambiato_) {
    s.Modificato = true;
    s.SviluppoEffettuato = false;
  }
  QDialog::accept();
}

// ---------------------------------------------------------------------------

bool EseguiImpostazioniSviluppo(TContestoProgramma& contesto, QWidget* principale,
                                TFormRicalcoloAutomatico* ricalcolo) {
  // With no open system there is nothing to edit, and the dialog does not open.
  if (!contesto.Sistema) return false;
  TFormImpSv f(contesto, principale);
  // Annulla returns here, before the recalculation window is touched.
  if (f.exec() != QDialog::Accepted) return false;
  if (ricalcolo != nullptr) {
    // This reads the setting that accept has just stored.
    if (contesto.Sistema->Elaborazione.UsaRicalcolo) {
      ricalcolo->MostraAccanto();
      EseguiRicalcolo(contesto, principale, *ricalcolo);
    } else if (ricalcolo->isVisible()) {
      // Not a close by the user: the setting is already off.
      ricalcolo->hide();
    }
  }
  return true;
}

}  // namespace calvendo::ui
