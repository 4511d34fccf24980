/*
 * Builds and runs the window that adds or rewrites filter columns in a Quadro. The constructor
 * lays out the filter-column count, the three sources (a contest range from the archive, a column
 * file, or empty columns), the optional scores picker and the buttons, then fills the contest spin
 * boxes from the archive. While changeEnabled_ is false, the valueChanged handlers of the year and
 * number boxes do nothing, so programmatic writes are not clamped or reordered again. Inserisci
 * and Modifica both get their columns through Sorgente. cambiato_ records any change, and
 * InserimentoAutomaticoColonneFiltro returns it after the modal exec.
 */
#include "ui/FormInsArcFile.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "archive/ArchivioColonne.h"
#include "conditions/CondizioniArchivio.h"
#include "conditions/CondizioniGruppo.h"
#include "conditions/Gestore.h"
#include "conditions/InserimentoColonneFiltro.h"
#include "document/Contesto.h"
#include "ui/DialoghiColonne.h"
#include "ui/Finestre.h"
#include "ui/GraphPt.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

const QString kErroreLettura = QStringLiteral("Errore durante la lettura del file colonnare");
const QString kNumeroDiverso = QStringLiteral(
    "Il numero di colonne filtro contenute nel quadro è diverso dal quello indicato nella "
    "richiesta di modifiche.");

// Contests are ordered by year x 200 + number, as in the archive.
int Chiave(int anno, int numero) {
  // Example: year 2023, number 45 gives 2023*200+45 = 404645. While numbers stay below 200, every
  // contest of a later year gets a larger key.
  return anno * 200 + numero;
}

QSpinBox* Spin(const char* nome, QWidget* parent) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(QString::fromLatin1(nome));
  s->setAccelerated(true);
  return s;
}

// The column length of the current system's development.
int LunghezzaColonna(const TContestoProgramma& c) {
  // Uses the current system's development when there is a system, otherwise the context's own. The
  // clamp to 1 keeps the picker's n+1 points at two or more.
  const T_Elaborazione& e = c.Sistema ? c.Sistema->Elaborazione : c.Elaborazione;
  return std::max(1, e.LunghezzaColonna);
}

}  // namespace

TFormInsArcFile::TFormInsArcFile(TContestoProgramma& contesto, T_Quadro& quadro, QWidget* parent)
    : QDialog(parent), contesto_(contesto), quadro_(quadro) {
  setWindowTitle(QStringLiteral("Inserimento automatico delle colone filtro"));
  setObjectName(QStringLiteral("FormInsArcFile"));

  // How many filter columns the Quadro holds now.
  auto* rigaConteggio = new QHBoxLayout;
  rigaConteggio->addWidget(
      new QLabel(QStringLiteral("Colonne filtro contenute nel quadro corrente :"), this));
  conteggio_ = new QLabel(this);
  conteggio_->setObjectName(QStringLiteral("Conteggio"));
  conteggio_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  rigaConteggio->addWidget(conteggio_);
  rigaConteggio->addStretch(1);

  // The source of the columns.
  auto* sorgente = new QGroupBox(QStringLiteral("Sorgente delle colonne"), this);
  auto* griglia = new QGridLayout(sorgente);
  // Made in the order of the window, which is the order Tab follows: each
  // source's controls right after its button.
  archivio_ = new QRadioButton(QStringLiteral("&Archivio"), sorgente);
  rigaArchivio_ = new QWidget(sorgente);
  auto* contest = new QGridLayout(rigaArchivio_);
  contest->setContentsMargins(18, 0, 0, 0);
  anno1_ = Spin("AnnoIniziale", rigaArchivio_);
  numero1_ = Spin("NumeroIniziale", rigaArchivio_);
  anno2_ = Spin("AnnoFinale", rigaArchivio_);
  numero2_ = Spin("NumeroFinale", rigaArchivio_);
  auto riga = [this, contest](int r, const QString& testo, QSpinBox* anno, QSpinBox* numero) {
    auto* etichetta = new QLabel(testo, rigaArchivio_);
    etichetta->setBuddy(anno);
    contest->addWidget(etichetta, r, 0);
    contest->addWidget(new QLabel(QStringLiteral("Anno"), rigaArchivio_), r, 1);
    contest->addWidget(anno, r, 2);
    contest->addWidget(new QLabel(QStringLiteral("N."), rigaArchivio_), r, 3);
    contest->addWidget(numero, r, 4);
  };
  riga(0, QStringLiteral("Concorso Ini&ziale :"), anno1_, numero1_);
  riga(1, QStringLiteral("Concorso Fina&le :"), anno2_, numero2_);
  contest->setColumnStretch(5, 1);

  file_ = new QRadioButton(QStringLiteral("&File Colonnare"), sorgente);
  nomeFile_ = new QLineEdit(sorgente);
  nomeFile_->setObjectName(QStringLiteral("NomeFile"));
  nomeFile_->setToolTip(QStringLiteral("Il file colonnare (.Bcl) da cui prendere le colonne"));
  nomeFile_->setMinimumWidth(nomeFile_->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 30);
  cerca_ = new QPushButton(QStringLiteral("Ce&rca.."), sorgente);
  cerca_->setAutoDefault(false);
  auto* rigaFile = new QHBoxLayout;
  rigaFile->setContentsMargins(18, 0, 0, 0);
  rigaFile->addWidget(nomeFile_, 1);
  rigaFile->addWidget(cerca_);

  vuote_ = new QRadioButton(QStringLiteral("Colonne &vuote"), sorgente);
  numeroVuote_ = Spin("NumeroVuote", sorgente);
  numeroVuote_->setRange(1, kMaxElementiQuadro);
  numeroVuote_->setToolTip(QStringLiteral("Quante colonne filtro vuote inserire"));
  auto* rigaVuote = new QHBoxLayout;
  rigaVuote->addWidget(vuote_);
  rigaVuote->addWidget(numeroVuote_);
  rigaVuote->addStretch(1);

  griglia->addWidget(archivio_, 0, 0);
  griglia->addWidget(rigaArchivio_, 1, 0);
  griglia->addWidget(file_, 2, 0);
  griglia->addLayout(rigaFile, 3, 0);
  griglia->addLayout(rigaVuote, 4, 0);

  // The scores every element takes, when asked.
  punteggi_ = new QCheckBox(QStringLiteral("&Specifica i punteggi"), this);
  picker_ = new TGraphpt(this);
  picker_->SetTitolo(QStringLiteral("Punti"));
  // The picker covers the scores 0..n, all visible. For example, a column length of 6 gives 7
  // points.
  const int n = LunghezzaColonna(contesto_);
  picker_->SetPtIniziale(0);
  picker_->SetPtTotali(n + 1);
  picker_->SetPtVisibili(n + 1);
  picker_->SetTipoPunti(true);
  picker_->SetTipoCons(true);
  picker_->SetTipoCampo(true);
  picker_->SetRecVisibili(true);
  picker_->SetLinkTra(false);
  // It starts as the "Punti" of a new filter column.
  if (auto nuova = quadro_.LocCondizionamenti().Codice2PtrAllocato(kCodiceColonnaFiltro)) {
    if (auto* cf = dynamic_cast<T_ColonnaFiltro*>(nuova.get())) picker_->CaricaSet(cf->Punti());
  }
  picker_->SetNumEvents(n);
  // Cleared after loading, so the preset scores do not count as a user edit.
  picker_->SetModificato(false);

  inserisci_ = new QPushButton(QStringLiteral("&Inserisci"), this);
  modifica_ = new QPushButton(QStringLiteral("&Modifica"), this);
  chiudi_ = new QPushButton(QStringLiteral("&Chiudi"), this);
  auto* pulsanti = new QHBoxLayout;
  pulsanti->addWidget(inserisci_);
  pulsanti->addWidget(modifica_);
  pulsanti->addStretch(1);
  pulsanti->addWidget(chiudi_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(rigaConteggio);
  layout->addWidget(sorgente);
  layout->addWidget(punteggi_);
  layout->addWidget(picker_);
  layout->addLayout(pulsanti);

  // The contests: by default the latest one at both ends. Without contests
  // the archive is no source.
  const T_ArchivioColonne& a = contesto_.Archivio;
  const bool conArchivio = a.NumeroDiConcorsi() > 0;
  int primoAnno = 0, ultimoAnno = 0;
  // When the archive cannot give its first and last year, both become 0 and the year boxes accept
  // only 0.
  if (!a.GetPrimoUltimo(primoAnno, ultimoAnno)) primoAnno = ultimoAnno = 0;
  for (QSpinBox* s : {anno1_, anno2_}) s->setRange(primoAnno, ultimoAnno);
  if (conArchivio) {
    const T_Concorso& ultimo = a.Concorso(a.NumeroDiConcorsi() - 1);
    const TConcorsoArchivio c{ultimo.Anno(), ultimo.Numero};
    // Both ends start on the same contest, so the range starts as that single contest. Imposta
    // also narrows each number box to that year's contests.
    Imposta(anno1_, numero1_, c);
    Imposta(anno2_, numero2_, c);
  } else {
    // With no contests, the numbers are fixed at 0 as well.
    for (QSpinBox* s : {numero1_, numero2_}) s->setRange(0, 0);
  }
  archivio_->setEnabled(conArchivio);
  (conArchivio ? archivio_ : file_)->setChecked(true);

  AggiornaConteggio();
  AggiornaAbilitazioni();
  // From here on the spin box handlers act. Imposta and LimitaNumero save and restore this flag
  // around their own writes.
  changeEnabled_ = true;

  for (QRadioButton* r : {archivio_, file_, vuote_}) {
    connect(r, &QRadioButton::toggled, this, &TFormInsArcFile::AggiornaAbilitazioni);
  }
  connect(punteggi_, &QCheckBox::toggled, this, &TFormInsArcFile::AggiornaAbilitazioni);
  // The number range for the new year is set first. setRange may clamp the number, and its
  // valueChanged reaches EstremoCambiato while the flag is off, so only the call below reorders
  // the ends.
  connect(anno1_, &QSpinBox::valueChanged, this, [this] {
    if (!changeEnabled_) return;
    LimitaNumero(anno1_, numero1_);
    EstremoCambiato(true);
  });
  connect(anno2_, &QSpinBox::valueChanged, this, [this] {
    if (!changeEnabled_) return;
    LimitaNumero(anno2_, numero2_);
    EstremoCambiato(false);
  });
  // These need no flag check of their own: EstremoCambiato makes it.
  connect(numero1_, &QSpinBox::valueChanged, this, [this] { EstremoCambiato(true); });
  connect(numero2_, &QSpinBox::valueChanged, this, [this] { EstremoCambiato(false); });
  connect(cerca_, &QPushButton::clicked, this, &TFormInsArcFile::Cerca);
  connect(inserisci_, &QPushButton::clicked, this, &TFormInsArcFile::Inserisci);
  connect(modifica_, &QPushButton::clicked, this, &TFormInsArcFile::Modifica);
  connect(chiudi_, &QPushButton::clicked, this, &QDialog::reject);
}

TFormInsArcFile::~TFormInsArcFile() = default;

int TFormInsArcFile::exec() {
  // The size is fixed first so that widening for the title and centring work on the final
  // geometry.
  adjustSize();
  AllargaPerTitolo(this);
  if (parentWidget() != nullptr) CentraSullaFinestra(this, parentWidget()->window());
  return QDialog::exec();
}

void TFormInsArcFile::LimitaNumero(QSpinBox* anno, QSpinBox* numero) {
  // Starts at 1, so a year with no contests in the archive still gets the range 1..1. Every call
  // scans all contests.
  int massimo = 1;
  const T_ArchivioColonne& a = contesto_.Archivio;
  for (int i = 0; i < a.NumeroDiConcorsi(); ++i) {
    const T_Concorso& c = a.Concorso(i);
    if (c.Anno() == anno->value()) massimo = std::max(massimo, static_cast<int>(c.Numero));
  }
  // The flag is restored rather than set to true, so a call nested in Imposta or in the
  // constructor does not switch the handlers back on early.
  const bool prima = changeEnabled_;
  changeEnabled_ = false;
  numero->setRange(1, massimo);
  changeEnabled_ = prima;
}

void TFormInsArcFile::Imposta(QSpinBox* anno, QSpinBox* numero, const TConcorsoArchivio& c) {
  const bool prima = changeEnabled_;
  changeEnabled_ = false;
  // Year, then range, then number: setting the number before the range could clamp it to the
  // previous year's maximum.
  anno->setValue(c.Anno);
  LimitaNumero(anno, numero);
  numero->setValue(c.Numero);
  changeEnabled_ = prima;
}

void TFormInsArcFile::EstremoCambiato(bool primo) {
  if (!changeEnabled_) return;
  const TConcorsoArchivio iniziale{anno1_->value(), numero1_->value()};
  const TConcorsoArchivio finale{anno2_->value(), numero2_->value()};
  // When the start comes after the end, the end that did not move is set equal to the one that
  // did. Example: with the end at 2023/10, moving the start to 2023/12 gives 404612 > 404610, so
  // the end becomes 2023/12.
  if (Chiave(iniziale.Anno, iniziale.Numero) <= Chiave(finale.Anno, finale.Numero)) return;
  if (primo) {
    Imposta(anno2_, numero2_, iniziale);
  } else {
    Imposta(anno1_, numero1_, finale);
  }
}

void TFormInsArcFile::AggiornaConteggio() {
  conteggio_->setText(QString::number(ContaColonneFiltro(quadro_)));
}

void TFormInsArcFile::AggiornaAbilitazioni() {
  // Each source's controls are enabled only while its radio button is checked. The picker follows
  // the checkbox.
  rigaArchivio_->setEnabled(archivio_->isChecked());
  nomeFile_->setEnabled(file_->isChecked());
  cerca_->setEnabled(file_->isChecked());
  numeroVuote_->setEnabled(vuote_->isChecked());
  picker_->setEnabled(punteggi_->isChecked());
}

void TFormInsArcFile::Cerca() {
  const QString scelto = ScegliFileColonnare(this, contesto_.Cartelle);
  // An empty result means no file was chosen, so the current text is kept.
  if (!scelto.isEmpty()) nomeFile_->setText(scelto);
}

bool TFormInsArcFile::Sorgente(TColonneSorgente& sorgente) {
  // Precedence: empty columns, then archive, then file. The file is the remaining case.
  if (vuote_->isChecked()) {
    sorgente = TColonneSorgente::ColonneVuote(numeroVuote_->value());
    return true;
  }
  if (archivio_->isChecked()) {
    // Takes the winning columns of the contests from the start end to the final end as they stand
    // in the boxes.
    sorgente = TColonneSorgente::DaColonne(ColonneVincenti(contesto_.Archivio,
                                                           {anno1_->value(), numero1_->value()},
                                                           {anno2_->value(), numero2_->value()}));
    return true;
  }
  const QString nome = nomeFile_->text().trimmed();
  std::vector<T_Colonna> colonne;
  std::string motivo;
  // An empty name is reported through the same error message, with its own reason. For a read
  // failure, LeggiFileColonnare fills motivo.
  if (nome.isEmpty()) {
    motivo = "nessun file colonnare indicato";
  } else if (LeggiFileColonnare(std::filesystem::path(QFile::encodeName(nome).toStdString()),
                                colonne, &motivo)) {
    sorgente = TColonneSorgente::DaColonne(std::move(colonne));
    return true;
  }
  MessaggioProgramma(this, TipoMessaggio::Errore,
                     kErroreLettura + QStringLiteral("\n\n") + QString::fromStdString(motivo));
  return false;
}

void TFormInsArcFile::Inserisci() {
  TColonneSorgente sorgente;
  if (!Sorgente(sorgente)) return;
  TPuntiColonneFiltro punti;
  // Scores are read only when the checkbox is checked. Otherwise a null pointer leaves the choice
  // of scores to InserisciColonneFiltro.
  if (punteggi_->isChecked()) picker_->GetDati(punti.Pt, punti.Cs, punti.Campo);
  const int aggiunti =
      InserisciColonneFiltro(quadro_, sorgente, punteggi_->isChecked() ? &punti : nullptr);
  if (aggiunti > 0) cambiato_ = true;
  // Refreshed even when nothing was added. The window stays open for further insertions.
  AggiornaConteggio();
}

void TFormInsArcFile::Modifica() {
  TColonneSorgente sorgente;
  if (!Sorgente(sorgente)) return;
  TPuntiColonneFiltro punti;
  if (punteggi_->isChecked()) picker_->GetDati(punti.Pt, punti.Cs, punti.Campo);
  int cambiati = 0;
  // A false result, shown as kNumeroDiverso, leaves the window open with cambiato_ untouched.
  if (!ModificaColonneFiltro(quadro_, sorgente, punteggi_->isChecked() ? &punti : nullptr,
                             &cambiati)) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione, kNumeroDiverso);
    return;
  }
  if (cambiati > 0) cambiato_ = true;
  // Closes on success even when cambiati is 0.
  accept();
}

bool InserimentoAutomaticoColonneFiltro(QWidget* parent, TContestoProgramma& contesto,
                                        T_Quadro& quadro) {
  // The window lives on the stack, and Cambiato is read after exec returns, whatever button closed
  // it.
  TFormInsArcFile finestra(contesto, quadro, parent);
  finestra.exec();
  return finestra.Cambiato();
}

}  // namespace calvendo::ui
