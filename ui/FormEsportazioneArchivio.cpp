/*
 * Builds the export dialog. Four spin boxes pick the first and last contest by season and number,
 * four radio buttons pick the format, and a label counts the contests in between. Every spin box
 * change rebuilds the range through IntervalloConcorsi and refreshes that count. Esporta takes the
 * checked format's row of kFormati and asks for a file through SceltaFile. It then appends the
 * format's extension when it is missing, asks before overwriting, and hands archive, range and
 * format to EsportaConcorsi under a wait cursor before reporting the outcome.
 */
#include "ui/FormEsportazioneArchivio.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "archive/ArchivioColonne.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

// One row per export format: the radio button text with its & shortcut, the button's object name,
// the file dialog filter, and the extension forced onto the chosen file name.
struct TFormato {
  const char* Testo;
  const char* Nome;
  const char* Filtro;
  const char* Estensione;
};
// In the order of TFormatoEsportazione.
const TFormato kFormati[4] = {
    {"File di testo (&ASCII)", "FormatoTesto", "File di testo (*.txt)", "txt"},
    {"File colonnare (.&Bcl)", "FormatoBcl", "File colonnari (*.Bcl)", "Bcl"},
    {"E&xcel", "FormatoExcel", "Cartella di Excel (*.xlsx)", "xlsx"},
    {"CS&V", "FormatoCsv", "Testo separato da punto e virgola (*.csv)", "csv"},
};

// A named spin box that starts at minimo; QSpinBox clamps any later value outside [minimo,
// massimo].
QSpinBox* Spin(int minimo, int massimo, const char* nome, QWidget* parent) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(QString::fromLatin1(nome));
  s->setRange(minimo, massimo);
  return s;
}

}  // namespace

TFormEsportazioneArchivio::TFormEsportazioneArchivio(const T_ArchivioColonne& archivio,
                                                     QString cartella, QWidget* parent)
    : QDialog(parent), archivio_(archivio), cartella_(std::move(cartella)) {
  setWindowTitle(QStringLiteral("Esportazione Archivio"));
  setObjectName(QStringLiteral("FormEsportazioneArchivio"));
  SceltaFile = ScegliFile;
  int primoAnno = 0, ultimoAnno = 0;
  // When GetPrimoUltimo returns false, both season boxes are limited to the single season 2000, so
  // they still hold a valid range.
  if (!archivio.GetPrimoUltimo(primoAnno, ultimoAnno)) primoAnno = ultimoAnno = 2000;
  anno1_ = Spin(primoAnno, ultimoAnno, "Anno1", this);
  // Contest numbers are limited to 0..255, whatever the archive holds.
  numero1_ = Spin(0, 255, "Numero1", this);
  anno2_ = Spin(primoAnno, ultimoAnno, "Anno2", this);
  numero2_ = Spin(0, 255, "Numero2", this);
  // With contests present, the range starts as the whole archive, from contest 0 to the last one;
  // otherwise the boxes stay at their minimums.
  if (archivio.NumeroDiConcorsi() > 0) {
    const T_Concorso& primo = archivio.Concorso(0);
    const T_Concorso& ultimo = archivio.Concorso(archivio.NumeroDiConcorsi() - 1);
    anno1_->setValue(primo.Anno());
    numero1_->setValue(primo.Numero);
    anno2_->setValue(ultimo.Anno());
    numero2_->setValue(ultimo.Numero);
  }
  auto* intervallo = new QGroupBox(QStringLiteral("Concorsi da esportare"), this);
  auto* forma = new QFormLayout(intervallo);
  // Builds one row as "Stagione [anno] Concorso N. [numero]" for a pair of boxes.
  auto coppia = [this](QSpinBox* anno, QSpinBox* numero) {
    auto* riga = new QHBoxLayout;
    riga->addWidget(new QLabel(QStringLiteral("Stagione"), this));
    riga->addWidget(anno);
    riga->addWidget(new QLabel(QStringLiteral("Concorso N."), this));
    riga->addWidget(numero);
    return riga;
  };
  forma->addRow(QStringLiteral("Dal concorso :"), coppia(anno1_, numero1_));
  forma->addRow(QStringLiteral("Al concorso :"), coppia(anno2_, numero2_));
  conteggio_ = new QLabel(this);
  conteggio_->setObjectName(QStringLiteral("Conteggio"));
  forma->addRow(conteggio_);

  auto* formati = new QGroupBox(QStringLiteral("Formato"), this);
  auto* colonna = new QVBoxLayout(formati);
  for (int i = 0; i < 4; ++i) {
    formati_[i] = new QRadioButton(QString::fromUtf8(kFormati[i].Testo), formati);
    formati_[i]->setObjectName(QString::fromLatin1(kFormati[i].Nome));
    colonna->addWidget(formati_[i]);
  }
  // Text is the default format, matching the fallback in Esporta when no button is checked.
  formati_[0]->setChecked(true);

  auto* esporta = new QPushButton(QStringLiteral("&Esporta..."), this);
  esporta->setObjectName(QStringLiteral("Esporta"));
  esporta->setDefault(true);
  auto* chiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
  chiudi->setObjectName(QStringLiteral("Chiudi"));
  // Only Esporta is the default button, so Enter exports rather than closing the dialog.
  chiudi->setAutoDefault(false);
  connect(esporta, &QPushButton::clicked, this, &TFormEsportazioneArchivio::Esporta);
  connect(chiudi, &QPushButton::clicked, this, &QDialog::reject);
  auto* pulsanti = new QHBoxLayout;
  pulsanti->addStretch();
  pulsanti->addWidget(esporta);
  pulsanti->addWidget(chiudi);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intervallo);
  layout->addWidget(formati);
  layout->addLayout(pulsanti);

  // Connected only after the initial values are set, so those setValue calls trigger no recount;
  // the count is computed once, explicitly, just below.
  for (QSpinBox* s : {anno1_, numero1_, anno2_, numero2_}) {
    connect(s, &QSpinBox::valueChanged, this, &TFormEsportazioneArchivio::AggiornaConteggio);
  }
  AggiornaConteggio();
  // With an empty archive Esporta is disabled, but the dialog still opens so that it can be
  // closed.
  esporta->setEnabled(archivio.NumeroDiConcorsi() > 0);
}

// Indexes formati_ by the enum's value, so TFormatoEsportazione must run 0..3 in kFormati's order.
QRadioButton* TFormEsportazioneArchivio::Formato(TFormatoEsportazione f) const {
  return formati_[static_cast<int>(f)];
}

// Rebuilt from the four boxes on every call, so the count label and the export both use the values
// currently shown.
TIntervalloConcorsi TFormEsportazioneArchivio::Intervallo() const {
  return IntervalloConcorsi(archivio_, anno1_->value(), numero1_->value(), anno2_->value(),
                            numero2_->value());
}

void TFormEsportazioneArchivio::AggiornaConteggio() {
  const int n = Intervallo().Numero();
  // Singular only for exactly one: 1 gives "1 concorso", while 0 or 5 give "0 concorsi" and "5
  // concorsi".
  conteggio_->setText(n == 1 ? QStringLiteral("1 concorso") : QStringLiteral("%1 concorsi").arg(n));
}

bool TFormEsportazioneArchivio::Esporta() {
  // Falls back to the text format (0) when no button is checked.
  int scelto = 0;
  for (int i = 0; i < 4; ++i) {
    if (formati_[i]->isChecked()) scelto = i;
  }
  const TFormato& f = kFormati[scelto];
  TDialogoFile d;
  d.Salvataggio = true;
  d.Titolo = QStringLiteral("Esportazione Archivio");
  d.Filtro = QString::fromUtf8(f.Filtro);
  d.Estensione = QString::fromLatin1(f.Estensione);
  d.Cartella = cartella_;
  // Proposes Archivio.<extension>, for example Archivio.xlsx for Excel.
  d.Nome = QStringLiteral("Archivio.") + d.Estensione;
  QString file = SceltaFile(this, d);
  if (file.isEmpty()) return false;
  // The suffix is compared without case, so "dati.CSV" is kept for CSV, while "dati" becomes
  // "dati.csv" and "dati.txt" becomes "dati.txt.csv".
  if (QFileInfo(file).suffix().compare(d.Estensione, Qt::CaseInsensitive) != 0) {
    file += QLatin1Char('.') + d.Estensione;
  }
  // Asks only when the final name, extension included, already exists; with No as the default, any
  // answer but Yes stops the export.
  if (QFileInfo::exists(file) &&
      MessaggioProgramma(this, TipoMessaggio::Conferma,
                         QStringLiteral("Il file esiste gia. Vuoi sovrascriverlo ? "),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
    return false;
  }
  std::string motivo;
  // The wait cursor is restored right after the export, before any message box opens.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok =
      EsportaConcorsi(archivio_, Intervallo(), static_cast<TFormatoEsportazione>(scelto),
                      std::filesystem::path(QFile::encodeName(file).toStdString()), &motivo);
  QApplication::restoreOverrideCursor();
  if (!ok) {
    // On failure, the generic error text is followed on a new line by the reason EsportaConcorsi
    // wrote into motivo.
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       QString::fromUtf8(kErroreEsportazione) + QStringLiteral("\n") +
                           QString::fromStdString(motivo));
    return false;
  }
  MessaggioProgramma(this, TipoMessaggio::Informazione, QString::fromUtf8(kEsportazioneCompletata));
  return true;
}

}  // namespace calvendo::ui
