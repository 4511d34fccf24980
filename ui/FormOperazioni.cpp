/*
 * A dialog runs one of four operations on columnar files, chosen with radio buttons: three that
 * combine two input files and one that shuffles a single file, each writing a result file. Esegui
 * collects and checks the paths, then runs EseguiOperazioneSuFile on a worker thread while a local
 * QEventLoop keeps the window responsive. TProgressoOperazione carries progress to the gauge
 * through the Percentuale signal and reads the annulla_ flag that reject sets. While inCorso_ is
 * set, the controls are disabled, a second Esegui is ignored, and closing turns into a request to
 * stop that is carried out when the worker returns.
 */
#include "ui/FormOperazioni.h"

#include <QApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>
#include <thread>

#include "document/Contesto.h"
#include "ui/Finestre.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

// What the operation sees of the window, from the worker thread: the gauge
// hears of each new whole percentage, the stop flag is the window's.
class TFormOperazioni::TProgressoOperazione final : public IProgresso {
 public:
  // Lives on Esegui's stack, which outlasts the worker thread because Esegui joins it.
  explicit TProgressoOperazione(TFormOperazioni& f) : f_(f) {}
  void Riporta(int, double percentuale) override {
    // NaN or infinite values are ignored rather than clamped.
    if (!std::isfinite(percentuale)) return;
    // Clamped, then truncated: 42.9 gives 42, and 130 gives 100.
    const int v = static_cast<int>(std::clamp(percentuale, 0.0, 100.0));
    // Only a change is emitted, and the -1 start ensures the first report, even 0, reaches the
    // gauge.
    if (v == ultima_) return;
    ultima_ = v;
    // Emitted on the worker thread; the gauge lives on the GUI thread, so Qt delivers the update
    // as a queued call.
    emit f_.Percentuale(v);
  }
  bool Annullato() const override { return f_.annulla_.load(); }

 private:
  TFormOperazioni& f_;
  int ultima_ = -1;
};

namespace {

QPushButton* PulsanteSfoglia(const QString& suggerimento, QWidget* parent) {
  auto* b = new QPushButton(QStringLiteral("..."), parent);
  b->setToolTip(suggerimento);
  b->setAutoDefault(false);
  // The button is sized to four dots plus 16 pixels, and it is not auto-default so Enter does not
  // open a file dialog.
  b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
  return b;
}

}  // namespace

TFormOperazioni::TFormOperazioni(TContestoProgramma& contesto, QWidget* parent)
    : QDialog(parent), contesto_(contesto) {
  setObjectName(QStringLiteral("FormOperazioni"));
  setWindowTitle(QStringLiteral("Operazioni su File Colonnari"));

  auto* gruppo = new QGroupBox(QStringLiteral("Operazione"), this);
  or_ = new QRadioButton(QStringLiteral("&OR (somma)"), gruppo);
  or_->setObjectName(QStringLiteral("RadioOr"));
  and_ = new QRadioButton(QStringLiteral("A&ND (col. in comune)"), gruppo);
  and_->setObjectName(QStringLiteral("RadioAnd"));
  xor_ = new QRadioButton(QStringLiteral("&XOR (col. non in comune)"), gruppo);
  xor_->setObjectName(QStringLiteral("RadioXor"));
  disordina_ = new QRadioButton(QStringLiteral("&Disordinatore"), gruppo);
  disordina_->setObjectName(QStringLiteral("RadioDisordinatore"));
  or_->setChecked(true);
  auto* radio = new QVBoxLayout(gruppo);
  for (QRadioButton* r : {or_, and_, xor_, disordina_}) {
    radio->addWidget(r);
    // toggled fires both for the button turned off and for the one turned on; filtering on acceso
    // runs ModoCambiato once per change.
    connect(r, &QRadioButton::toggled, this, [this](bool acceso) {
      if (acceso) ModoCambiato();
    });
  }

  primo_ = new QLineEdit(this);
  primo_->setObjectName(QStringLiteral("EditPrimo"));
  secondo_ = new QLineEdit(this);
  secondo_->setObjectName(QStringLiteral("EditSecondo"));
  uscita_ = new QLineEdit(this);
  uscita_->setObjectName(QStringLiteral("EditUscita"));
  const QString suggerimento = QStringLiteral(
      "Un nome senza cartella è preso dalla cartella Colonne; senza "
      "estensione diventa .Bcl");
  for (QLineEdit* e : {primo_, secondo_, uscita_}) {
    e->setMinimumWidth(320);
    e->setToolTip(suggerimento);
  }
  etichettaPrimo_ = new QLabel(this);
  etichettaPrimo_->setBuddy(primo_);
  etichettaSecondo_ = new QLabel(this);
  etichettaSecondo_->setBuddy(secondo_);
  auto* etichettaUscita = new QLabel(QStringLiteral("File &risultato"), this);
  etichettaUscita->setBuddy(uscita_);
  sfogliaPrimo_ = PulsanteSfoglia(QStringLiteral("Scegli il file"), this);
  sfogliaPrimo_->setObjectName(QStringLiteral("SfogliaPrimo"));
  sfogliaSecondo_ = PulsanteSfoglia(QStringLiteral("Scegli il secondo file"), this);
  sfogliaSecondo_->setObjectName(QStringLiteral("SfogliaSecondo"));
  sfogliaUscita_ = PulsanteSfoglia(QStringLiteral("Scegli il file da creare"), this);
  sfogliaUscita_->setObjectName(QStringLiteral("SfogliaUscita"));
  connect(sfogliaPrimo_, &QPushButton::clicked, this, [this] { Sfoglia(primo_, false); });
  connect(sfogliaSecondo_, &QPushButton::clicked, this, [this] { Sfoglia(secondo_, false); });
  connect(sfogliaUscita_, &QPushButton::clicked, this, [this] { Sfoglia(uscita_, true); });

  auto* file = new QGridLayout();
  file->addWidget(etichettaPrimo_, 0, 0);
  file->addWidget(primo_, 0, 1);
  file->addWidget(sfogliaPrimo_, 0, 2);
  file->addWidget(etichettaSecondo_, 1, 0);
  file->addWidget(secondo_, 1, 1);
  file->addWidget(sfogliaSecondo_, 1, 2);
  file->addWidget(etichettaUscita, 2, 0);
  file->addWidget(uscita_, 2, 1);
  file->addWidget(sfogliaUscita_, 2, 2);

  gauge_ = new QProgressBar(this);
  gauge_->setObjectName(QStringLiteral("Gauge"));
  gauge_->setRange(0, 100);
  gauge_->setValue(0);
  // Progress reaches the gauge only through this connection.
  connect(this, &TFormOperazioni::Percentuale, gauge_, &QProgressBar::setValue);

  esegui_ = new QPushButton(QStringLiteral("&Esegui"), this);
  esegui_->setObjectName(QStringLiteral("Esegui"));
  esegui_->setDefault(true);
  chiudi_ = new QPushButton(QStringLiteral("&Chiudi"), this);
  chiudi_->setObjectName(QStringLiteral("Chiudi"));
  // Leaves Esegui the only default button, so Enter starts the operation.
  chiudi_->setAutoDefault(false);
  connect(esegui_, &QPushButton::clicked, this, &TFormOperazioni::Esegui);
  connect(chiudi_, &QPushButton::clicked, this, &TFormOperazioni::reject);
  auto* pulsanti = new QHBoxLayout();
  pulsanti->addStretch();
  pulsanti->addWidget(esegui_);
  pulsanti->addWidget(chiudi_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(gruppo);
  layout->addLayout(file);
  layout->addWidget(gauge_);
  layout->addLayout(pulsanti);
  layout->setSizeConstraint(QLayout::SetMinimumSize);

  setTabOrder(or_, primo_);
  // The two labels are created empty; this gives them their first text.
  ModoCambiato();
  AllargaPerTitolo(this);
}

TFormOperazioni::~TFormOperazioni() = default;

// The OR button is the fallback when none of the other three is checked.
TTipoOperazione TFormOperazioni::Tipo() const {
  if (and_->isChecked()) return TTipoOperazione::And;
  if (xor_->isChecked()) return TTipoOperazione::Xor;
  if (disordina_->isChecked()) return TTipoOperazione::Disordina;
  return TTipoOperazione::Or;
}

void TFormOperazioni::ModoCambiato() {
  const bool disordina = Tipo() == TTipoOperazione::Disordina;
  etichettaPrimo_->setText(disordina ? QStringLiteral("File da &disordinare")
                                     : QStringLiteral("&Primo file"));
  etichettaSecondo_->setText(QStringLiteral("&Secondo file"));
  // The second file's row is hidden, not cleared; Esegui ignores its text when shuffling.
  etichettaSecondo_->setVisible(!disordina);
  secondo_->setVisible(!disordina);
  sfogliaSecondo_->setVisible(!disordina);
}

std::filesystem::path TFormOperazioni::Nome(const QLineEdit* edit) const {
  const QString testo = edit->text().trimmed();
  // An empty path is how Esegui recognises a missing name.
  if (testo.isEmpty()) return {};
  // The text becomes a path, and the Colonne folder is passed along to NomeFileColonnare.
  return NomeFileColonnare(PercorsoDaTesto(testo).string(), contesto_.Cartelle.Colonne);
}

void TFormOperazioni::Sfoglia(QLineEdit* edit, bool salvataggio) {
  const TDialogoFile d =
      salvataggio ? DialogoFileColonnare(true, QStringLiteral("Salva le Colonne"),
                                         contesto_.Cartelle.Colonne, QStringLiteral("SalvaColonne"))
                  : DialogoFileColonnare(false, QStringLiteral("Seleziona il File Colonnare"),
                                         contesto_.Cartelle.Colonne,
                                         QStringLiteral("SelezionaFileColonnare"));
  const QString scelto = ChiediFile(this, d);
  // A cancelled file dialog leaves the field as it was.
  if (!scelto.isEmpty()) edit->setText(scelto);
  edit->setFocus();
}

void TFormOperazioni::Abilita(bool abilita) {
  // Chiudi is left out so it stays available to stop a run.
  for (QWidget* w :
       std::initializer_list<QWidget*>{or_, and_, xor_, disordina_, primo_, secondo_, uscita_,
                                       sfogliaPrimo_, sfogliaSecondo_, sfogliaUscita_, esegui_}) {
    w->setEnabled(abilita);
  }
}

void TFormOperazioni::Esegui() {
  // Guards against a second start while the local event loop below is still dispatching events.
  if (inCorso_) return;
  const TTipoOperazione tipo = Tipo();
  const bool disordina = tipo == TTipoOperazione::Disordina;
  TRichiestaOperazione r;
  r.Tipo = tipo;
  r.Primo = Nome(primo_);
  r.Secondo = disordina ? std::filesystem::path() : Nome(secondo_);
  r.Uscita = Nome(uscita_);
  auto manca = [this](QLineEdit* edit, const QString& testo) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione, testo);
    edit->setFocus();
  };
  if (r.Primo.empty()) {
    return manca(primo_, disordina ? QStringLiteral("Indicare il file da disordinare.")
                                   : QStringLiteral("Indicare il primo file."));
  }
  if (!disordina && r.Secondo.empty()) {
    return manca(secondo_, QStringLiteral("Indicare il secondo file."));
  }
  if (r.Uscita.empty()) return manca(uscita_, QStringLiteral("Indicare il file da creare."));
  std::error_code ec;
  // An error while checking is treated as "not present", so no confirmation is asked; the question
  // defaults to No.
  if (std::filesystem::exists(r.Uscita, ec) &&
      MessaggioProgramma(this, TipoMessaggio::Conferma,
                         QStringLiteral("Il File è già Presente su Disco. Vuoi Sovrascriverlo ?"),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
    uscita_->setFocus();
    return;
  }

  // The list's messages would open boxes from the worker thread: the reason
  // of a failure comes back in the result instead.
  TAmbienteColonneFisso ambiente;
  ambiente.Accorpamento = false;
  ambiente.Lunghezza = contesto_.LunghezzaColonna();
  ambiente.Massimo = contesto_.ColonneMassime();
  TProgressoOperazione progresso(*this);
  // Clears the previous run's stop request and close request before the worker starts.
  annulla_.store(false);
  chiudiDopo_ = false;
  inCorso_ = true;
  gauge_->setValue(0);
  Abilita(false);
  chiudi_->setFocus();
  // Restored only after the join, so the busy cursor covers the whole run.
  QApplication::setOverrideCursor(Qt::BusyCursor);

  QEventLoop attesa;
  std::exception_ptr errore;
  TEsitoOperazione esito;
  // Captures locals by reference; they stay valid because join follows before Esegui returns.
  std::thread lavoratore([&] {
    try {
      esito = EseguiOperazioneSuFile(r, ambiente, &progresso);
    } catch (const std::bad_alloc&) {
      esito.Stato = TStatoOperazione::Errore;
      esito.Motivo = "Memoria Esaurita.";
    } catch (...) {
      // Other exceptions are kept and turned into a message on the GUI thread below.
      errore = std::current_exception();
    }
    // Queued after every report of the work.
    QMetaObject::invokeMethod(&attesa, &QEventLoop::quit, Qt::QueuedConnection);
  });
  // Runs until the worker's queued quit arrives, meanwhile delivering gauge updates and Chiudi
  // clicks.
  attesa.exec();
  lavoratore.join();
  QApplication::restoreOverrideCursor();
  inCorso_ = false;
  Abilita(true);
  if (errore) {
    esito.Stato = TStatoOperazione::Errore;
    try {
      // Rethrowing is how the message of the stored exception is recovered.
      std::rethrow_exception(errore);
    } catch (const std::exception& e) {
      esito.Motivo = e.what();
    } catch (...) {
      esito.Motivo = "errore imprevisto";
    }
  }
  esito_ = esito;

  // A close request made during the run closes the window without a message, whatever the outcome.
  if (esito.Stato == TStatoOperazione::Annullata || chiudiDopo_) {
    // Stopped: nothing was written.
    gauge_->setValue(0);
    if (chiudiDopo_) QDialog::reject();
    return;
  }
  const QString testo = QString::fromStdString(MessaggioOperazione(tipo, esito));
  if (esito.Stato == TStatoOperazione::Errore) {
    // ConMotivo adds the failure's reason to the operation's message.
    MessaggioProgramma(this, TipoMessaggio::Errore, ConMotivo(testo, esito.Motivo));
  } else {
    MessaggioProgramma(this, TipoMessaggio::Informazione, testo);
  }
  esegui_->setFocus();
}

void TFormOperazioni::reject() {
  // Chiudi and Escape both lead here; during a run they only raise the stop flag.
  if (inCorso_) {
    // The work stops at its next look at the flag; the window closes then.
    annulla_.store(true);
    chiudiDopo_ = true;
    return;
  }
  QDialog::reject();
}

void ApriOperazioni(TContestoProgramma& contesto, QWidget* parent) {
  TFormOperazioni f(contesto, parent);
  // The dialog is centred on the parent's top-level window, and exec keeps it modal until it
  // closes.
  if (parent != nullptr) CentraSullaFinestra(&f, parent->window());
  f.exec();
}

}  // namespace calvendo::ui
