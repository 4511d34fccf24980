/*
 * Lets the user keep a range of positions from a list of columns already sorted by the forecast,
 * and draws that range on a bar. PreparaOrdinamento checks the forecast, takes the system's
 * columns or a chosen file's, and sorts them into a TOrdinamentoColonne, which ApriOrdinamento
 * moves into a TFormOrdinamento shown modally. The two spin boxes drive AggiornaTutto, which
 * refreshes the counts, the bar through Imposta and the two buttons. SalvaSuFile and
 * InserisciInMemoria both read the range through Primo and Ultimo; only InserisciInMemoria sets
 * the flag that ApriOrdinamento returns after exec.
 */
#include "ui/FormOrdinamento.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "document/Contesto.h"
#include "document/Schedina.h"
#include "ui/Finestre.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

// Formats with the current locale's group separators, so a large count such as 1234567 is shown
// grouped rather than as bare digits.
QString Numero(std::int64_t n) {
  return QLocale().toString(static_cast<qlonglong>(n));
}

// QSpinBox holds an int, so the 64-bit total is clamped into [0, INT_MAX]: a negative value
// becomes 0 and anything larger stops at INT_MAX.
int ComeIntero(std::int64_t n) {
  return static_cast<int>(std::clamp<std::int64_t>(n, 0, std::numeric_limits<int>::max()));
}

}  // namespace

// ---------------------------------------------------------------------------
// The bar.

TBarraIntervallo::TBarraIntervallo(QWidget* parent) : QWidget(parent) {
  // Two pixels wider than kLarghezza so the frame drawn in paintEvent takes one column on each
  // side and the fill area is exactly kLarghezza pixels, from x = 1.
  setFixedSize(kLarghezza + 2, 16);
  setToolTip(QStringLiteral("Le colonne tenute, sul totale delle colonne ordinate"));
}

// Only stores the three values and schedules a repaint; Da and A are computed from them at paint
// time.
void TBarraIntervallo::Imposta(std::int64_t totale, std::int64_t primo, std::int64_t ultimo) {
  totale_ = totale;
  primo_ = primo;
  ultimo_ = ultimo;
  update();
}

// Scales the zero-based first position down to pixels, rounding down. Example: totale 1000, primo
// 501 gives 500 * 188 / 1000 = 94.
int TBarraIntervallo::Da() const {
  if (totale_ <= 0) return 0;
  return static_cast<int>((primo_ - 1) * kLarghezza / totale_);
}

int TBarraIntervallo::A() const {
  if (totale_ <= 0) return 0;
  // At least one pixel for a range of one column.
  const auto a = static_cast<int>((ultimo_ * kLarghezza + totale_ - 1) / totale_);
  return std::max(a, Da() + 1);
}

// Draws the frame in the Mid colour over the Base colour, then the kept span in Highlight, offset
// by one pixel for the frame and two pixels shorter than the widget.
void TBarraIntervallo::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(QPalette::Mid));
  p.setBrush(palette().color(QPalette::Base));
  p.drawRect(0, 0, kLarghezza + 1, height() - 1);
  // With an empty list only the empty frame is drawn, and Da and A are never asked.
  if (totale_ > 0) {
    p.fillRect(1 + Da(), 1, A() - Da(), height() - 2, palette().color(QPalette::Highlight));
  }
}

// ---------------------------------------------------------------------------
// The window.

TFormOrdinamento::TFormOrdinamento(TContestoProgramma& contesto, TOrdinamentoColonne ordinamento,
                                   QWidget* parent)
    : QDialog(parent), contesto_(contesto), ordinamento_(std::move(ordinamento)) {
  setObjectName(QStringLiteral("FormOrdinamento"));
  setWindowTitle(QStringLiteral("Ordinamento Colonnare"));

  // The clamped total sets the spin ranges; Ultimo later limits the value again to the real 64-bit
  // total.
  const int totale = ComeIntero(ordinamento_.Totale());
  totale_ = new QLabel(this);
  totale_->setObjectName(QStringLiteral("Totale"));
  escluse_ = new QLabel(this);
  escluse_->setObjectName(QStringLiteral("Escluse"));
  tenute_ = new QLabel(this);
  tenute_->setObjectName(QStringLiteral("Tenute"));

  primo_ = new QSpinBox(this);
  primo_->setObjectName(QStringLiteral("Primo"));
  ultimo_ = new QSpinBox(this);
  ultimo_->setObjectName(QStringLiteral("Ultimo"));
  for (QSpinBox* s : {primo_, ultimo_}) {
    // The range is at least 1..1, so an empty list still gives spin boxes a valid range;
    // AggiornaTutto then counts zero kept columns.
    s->setRange(1, std::max(totale, 1));
    s->setGroupSeparatorShown(true);
    s->setMinimumWidth(110);
  }
  // The window opens with the whole list kept, from position 1 to the last.
  primo_->setValue(1);
  ultimo_->setValue(std::max(totale, 1));
  primo_->setToolTip(
      QStringLiteral("La prima colonna tenuta: le colonne meno probabili "
                     "vengono prima"));
  ultimo_->setToolTip(QStringLiteral("L'ultima colonna tenuta"));
  // The first position never passes the last, nor the last the first: each
  // spin box pushes the other.
  connect(primo_, &QSpinBox::valueChanged, this, [this](int v) {
    // Setting the other spin box fires its own handler, which finds the two values equal, pushes
    // nothing and refreshes; AggiornaTutto therefore runs twice, both times with consistent
    // values.
    if (v > ultimo_->value()) ultimo_->setValue(v);
    AggiornaTutto();
  });
  connect(ultimo_, &QSpinBox::valueChanged, this, [this](int v) {
    if (v < primo_->value()) primo_->setValue(v);
    AggiornaTutto();
  });

  barra_ = new TBarraIntervallo(this);
  barra_->setObjectName(QStringLiteral("Barra"));

  auto* gruppo = new QGroupBox(QStringLiteral("Colonne da tenere"), this);
  auto* modulo = new QFormLayout(gruppo);
  modulo->addRow(QStringLiteral("&Dalla posizione"), primo_);
  modulo->addRow(QStringLiteral("&Alla posizione"), ultimo_);
  modulo->addRow(QString(), barra_);

  auto* conti = new QFormLayout();
  conti->addRow(QStringLiteral("Colonne ordinate :"), totale_);
  conti->addRow(QStringLiteral("Colonne escluse :"), escluse_);
  conti->addRow(QStringLiteral("Colonne tenute :"), tenute_);

  salva_ = new QPushButton(QStringLiteral("&Salva su File"), this);
  salva_->setObjectName(QStringLiteral("SalvaSuFile"));
  inserisci_ = new QPushButton(QStringLiteral("&Inserisci in Memoria"), this);
  inserisci_->setObjectName(QStringLiteral("InserisciInMemoria"));
  auto* chiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
  chiudi->setObjectName(QStringLiteral("Chiudi"));
  // Without autoDefault no button becomes the default one, so Enter typed in a spin box presses
  // neither Save nor Insert.
  for (QPushButton* b : {salva_, inserisci_, chiudi}) b->setAutoDefault(false);
  connect(salva_, &QPushButton::clicked, this, &TFormOrdinamento::SalvaSuFile);
  connect(inserisci_, &QPushButton::clicked, this, &TFormOrdinamento::InserisciInMemoria);
  connect(chiudi, &QPushButton::clicked, this, &QDialog::reject);
  // AggiornaTutto, called at the end of the constructor, sets this again from the kept count as
  // well.
  inserisci_->setEnabled(contesto_.Sistema != nullptr);
  auto* pulsanti = new QHBoxLayout();
  pulsanti->addWidget(salva_);
  pulsanti->addWidget(inserisci_);
  pulsanti->addStretch();
  pulsanti->addWidget(chiudi);

  auto* spiegazione = new QLabel(
      QStringLiteral("Colonne ordinate dalla meno probabile alla più probabile secondo le "
                     "percentuali del pronostico."),
      this);
  spiegazione->setWordWrap(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(spiegazione);
  layout->addLayout(conti);
  layout->addWidget(gruppo);
  layout->addLayout(pulsanti);
  // The window cannot be shrunk below the minimum size its contents need.
  layout->setSizeConstraint(QLayout::SetMinimumSize);
  primo_->setFocus();
  AggiornaTutto();
  AllargaPerTitolo(this);
}

std::int64_t TFormOrdinamento::Primo() const {
  return primo_->value();
}

std::int64_t TFormOrdinamento::Ultimo() const {
  // Clamped to the real total: with an empty list the spin box still shows 1, and Ultimo reads 0.
  return std::min<std::int64_t>(ultimo_->value(), ordinamento_.Totale());
}

void TFormOrdinamento::AggiornaTutto() {
  const std::int64_t totale = ordinamento_.Totale();
  // Example: totale 1000, Primo 101, Ultimo 300 gives 200 kept and 800 excluded. An empty total
  // forces 0, because the spin boxes would still give 1 - 1 + 1.
  const std::int64_t tenute = totale > 0 ? Ultimo() - Primo() + 1 : 0;
  totale_->setText(Numero(totale));
  escluse_->setText(Numero(totale - tenute));
  tenute_->setText(Numero(tenute));
  barra_->Imposta(totale, Primo(), Ultimo());
  // Neither button works with nothing kept; inserting also needs a system in memory.
  salva_->setEnabled(tenute > 0);
  inserisci_->setEnabled(tenute > 0 && contesto_.Sistema != nullptr);
}

bool TFormOrdinamento::SalvaSuFile() {
  // ChiediFile can be replaced, so tests answer without a dialog; an empty answer means the user
  // cancelled.
  const QString scelto = ChiediFile(
      this, DialogoFileColonnare(true, QStringLiteral("Salva le Colonne"),
                                 contesto_.Cartelle.Colonne, QStringLiteral("SalvaColonne")));
  if (scelto.isEmpty()) return false;
  const std::filesystem::path nome = PercorsoDaTesto(scelto);
  std::error_code ec;
  // An existing file is overwritten only on an explicit Yes; No is the default answer, and a
  // failed existence check counts as no file.
  if (std::filesystem::exists(nome, ec) &&
      MessaggioProgramma(this, TipoMessaggio::Conferma,
                         QStringLiteral("Il File è già Presente su Disco. Vuoi Sovrascriverlo ?"),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
    return false;
  }
  std::string errore;
  // The wait cursor is restored before any message box, so the box is not shown with it.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // SalvaTenute writes positions Primo through Ultimo; on failure errore holds the reason that is
  // added to the message.
  const bool ok = ordinamento_.SalvaTenute(nome, Primo(), Ultimo(), &errore);
  QApplication::restoreOverrideCursor();
  if (!ok) {
    MessaggioProgramma(
        this, TipoMessaggio::Errore,
        ConMotivo(QStringLiteral("Errore Durante la Scrittura del File Colonnare"), errore));
  }
  return ok;
}

void TFormOrdinamento::InserisciInMemoria() {
  // Without a system it returns silently; the button is disabled in that case anyway.
  if (contesto_.Sistema == nullptr) return;
  T_Sistema& s = *contesto_.Sistema;
  // The kept range replaces the system's list, and the system is marked modified so the change
  // counts as unsaved.
  ordinamento_.InserisciTenute(s.ListaColonne, Primo(), Ultimo());
  s.Modificato = true;
  // Read by ApriOrdinamento after exec, to tell the main window that the columns changed.
  inserite_ = true;
  accept();
}

// ---------------------------------------------------------------------------
// Entries.

bool PreparaOrdinamento(TContestoProgramma& contesto, QWidget* parent, bool daFile,
                        TOrdinamentoColonne& ordinamento, const TChiediFile& chiedi) {
  // No system: false without any message.
  if (contesto.Sistema == nullptr) return false;
  const T_Sistema& s = *contesto.Sistema;
  // Sorting needs the percentages of all the matches; without them the user is warned and nothing
  // is sorted.
  if (!ValoriCompleti(s.Picchetto)) {
    MessaggioProgramma(parent, TipoMessaggio::Attenzione,
                       QStringLiteral("L'ordinamento richiede le percentuali del pronostico "
                                      "per tutte le 12 partite a segni."));
    return false;
  }
  // The columns as they are, without merging.
  T_GestoreListaColonne daDisco(contesto);
  // colonne points at the system's list or at daDisco, which is declared before the branch so it
  // is still alive when Ordina reads it below.
  const T_GestoreListaColonne* colonne = &s.ListaColonne;
  if (daFile) {
    const QString scelto =
        chiedi(parent, DialogoFileColonnare(false, QStringLiteral("Seleziona il File Colonnare"),
                                            contesto.Cartelle.Colonne,
                                            QStringLiteral("SelezionaFileColonnare")));
    // Cancelling the file dialog ends quietly.
    if (scelto.isEmpty()) return false;
    std::string errore;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool letto = daDisco.CaricaDaPercorso(PercorsoDaTesto(scelto), &errore);
    QApplication::restoreOverrideCursor();
    if (!letto) {
      MessaggioProgramma(
          parent, TipoMessaggio::Errore,
          ConMotivo(QStringLiteral("Impossibile Caricare Il File Colonnare"), errore));
      return false;
    }
    colonne = &daDisco;
  }
  // Checked after loading, so an empty file and an empty system get the same message.
  if (colonne->NumeroDiColonne == 0) {
    MessaggioProgramma(parent, TipoMessaggio::Informazione,
                       QStringLiteral("Nessuna colonna da ordinare."));
    return false;
  }
  std::string errore;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Expands the columns to the development's length and sorts them by the forecast, within the
  // program's column limit; a failure's text in errore is shown as it is.
  const bool ordinato = ordinamento.Ordina(*colonne, s.Elaborazione.LunghezzaColonna, s.Picchetto,
                                           contesto.ColonneMassime(), &errore);
  QApplication::restoreOverrideCursor();
  if (!ordinato) {
    MessaggioProgramma(parent, TipoMessaggio::Errore, QString::fromStdString(errore));
    return false;
  }
  // The sort can succeed and still yield nothing; the message quotes the development's length.
  if (ordinamento.Totale() == 0) {
    MessaggioProgramma(parent, TipoMessaggio::Informazione,
                       QStringLiteral("Nessuna colonna raggiunge le %1 partite dello sviluppo.")
                           .arg(s.Elaborazione.LunghezzaColonna));
    return false;
  }
  return true;
}

// The sorted list is moved into the window; the answer is Inserite after the modal run, so a saved
// file alone returns false.
bool ApriOrdinamento(TContestoProgramma& contesto, QWidget* parent, bool daFile) {
  TOrdinamentoColonne ordinamento;
  if (!PreparaOrdinamento(contesto, parent, daFile, ordinamento)) return false;
  TFormOrdinamento f(contesto, std::move(ordinamento), parent);
  if (parent != nullptr) CentraSullaFinestra(&f, parent->window());
  f.exec();
  return f.Inserite();
}

}  // namespace calvendo::ui
