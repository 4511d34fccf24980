/*
 * Shows the validated tickets in a three-column table, with one row per entry of schedine_ in the
 * same order. Riempi builds the rows, and AggiornaStato rewrites a row's state text after a
 * successful cancellation. Annulla sends one cancellation through InviaAnnullo, which blocks on a
 * local event loop until the site replies or AttesaMs runs out, and then reads the reply with
 * microgame::EsitoAnnullo. Receipts are JPEG bytes, decoded on demand for viewing in
 * TFormVisualizzaRicevuta or for printing at the places microgame::ImpaginaRicevute gives. A timer
 * keeps raising the window until a button handler calls PulsanteUsato.
 */
#include "ui/FormSchedineConvalidate.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

#include "ui/FormStampaTabella.h"
#include "ui/IndirizziInternet.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

using microgame::TEsitoAnnullo;
using microgame::TSchedinaConvalidata;
using microgame::TStatoSchedina;

namespace {

// Column indices of the table; the code column holds both a text item and a cell widget drawn over
// it.
constexpr int kColonnaSchedina = 0;
constexpr int kColonnaCodice = 1;
constexpr int kColonnaStato = 2;
// How often the window comes back to the front.
constexpr int kIntervalloPrimoPiano = 2000;

// Yields a null image when Img is empty or cannot be decoded as JPEG; every caller skips tickets
// whose image is null.
QImage Ricevuta(const TSchedinaConvalidata& s) {
  return QImage::fromData(s.Img.data(), static_cast<int>(s.Img.size()), "JPG");
}

}  // namespace

QString InviaAnnullo(const TCollegamentoTotalizzatore& collegamento,
                     const microgame::TcpTck& parametri, const QString& codiceTicket) {
  // The site and the cancellation page make the path, and the parameters and ticket code make the
  // query; TolerantMode accepts the query text as given.
  QUrl indirizzo(QString::fromStdString(
      microgame::IndirizzoPagina(collegamento.Sito.toStdString(), microgame::kPaginaAnnullo)));
  indirizzo.setQuery(
      QString::fromStdString(microgame::QueryAnnullo(parametri, codiceTicket.toStdString())),
      QUrl::TolerantMode);

  // The manager lives only for this call.
  QNetworkAccessManager rete;
  // With no configured proxy, NoProxy also keeps any system proxy out of the request.
  if (collegamento.Proxy.UsaProxy) {
    rete.setProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy,
                      QString::fromStdString(collegamento.Proxy.Indirizzo.Testo()).trimmed(),
                      static_cast<quint16>(collegamento.Proxy.Porta)));
  } else {
    rete.setProxy(QNetworkProxy::NoProxy);
  }
  QNetworkReply* risposta = rete.get(QNetworkRequest(indirizzo));
  // The loop quits on whichever comes first, the reply finishing or the AttesaMs timer.
  QEventLoop ciclo;
  QObject::connect(risposta, &QNetworkReply::finished, &ciclo, &QEventLoop::quit);
  QTimer::singleShot(collegamento.AttesaMs, &ciclo, &QEventLoop::quit);
  // Skips the wait when the reply already finished.
  if (!risposta->isFinished()) ciclo.exec();
  QString testo;
  // On a timeout the unfinished request is aborted and an empty string is returned; Annulla passes
  // that text to EsitoAnnullo like any other reply.
  if (risposta->isFinished()) {
    testo = QString::fromUtf8(risposta->readAll());
  } else {
    risposta->abort();
  }
  // The reply goes with the manager.
  return testo;
}

TFormSchedineConvalidate::TFormSchedineConvalidate(std::vector<TSchedinaConvalidata> schedine,
                                                   microgame::TcpTck parametri,
                                                   TCollegamentoTotalizzatore totalizzatore,
                                                   const QString& cartellaRicevute, QWidget* parent)
    : QDialog(parent),
      schedine_(std::move(schedine)),
      parametri_(std::move(parametri)),
      totalizzatore_(std::move(totalizzatore)) {
  setObjectName(QStringLiteral("FormSchedineConvalidate"));
  setWindowTitle(QStringLiteral("Schedine Convalidate"));

  auto* cartella = new QLabel(
      QStringLiteral("Le ricevute delle schedine vengono conservate nella cartella : \n") +
          QDir::toNativeSeparators(cartellaRicevute),
      this);
  cartella->setObjectName(QStringLiteral("CartellaRicevute"));
  // Selectable so the user can copy the folder path.
  cartella->setTextInteractionFlags(Qt::TextSelectableByMouse);

  tabella_ = new QTableWidget(this);
  tabella_->setObjectName(QStringLiteral("Tabella"));
  tabella_->setColumnCount(3);
  tabella_->setHorizontalHeaderLabels(
      {QStringLiteral("Schedina"), QStringLiteral("Codice"), QStringLiteral("Stato")});
  tabella_->verticalHeader()->hide();
  tabella_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tabella_->setSelectionMode(QAbstractItemView::SingleSelection);
  tabella_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tabella_->horizontalHeader()->setSectionResizeMode(kColonnaCodice, QHeaderView::Stretch);

  annullaSchedina_ = new QPushButton(QStringLiteral("Annulla Sched."), this);
  annullaSchedina_->setObjectName(QStringLiteral("AnnullaSchedina"));
  annullaTutte_ = new QPushButton(QStringLiteral("Annulla Tutte"), this);
  annullaTutte_->setObjectName(QStringLiteral("AnnullaTutte"));
  stampaTabella_ = new QPushButton(QStringLiteral("&Stampa Tabella"), this);
  stampaTabella_->setObjectName(QStringLiteral("StampaTabella"));
  stampaRicevute_ = new QPushButton(QStringLiteral("&Stampa Ricevute"), this);
  stampaRicevute_->setObjectName(QStringLiteral("StampaRicevute"));
  auto* chiudi = new QPushButton(QStringLiteral("Chiudi"), this);
  chiudi->setObjectName(QStringLiteral("Chiudi"));

  auto* pulsanti = new QHBoxLayout;
  for (QPushButton* p : {annullaSchedina_, annullaTutte_, stampaTabella_, stampaRicevute_}) {
    pulsanti->addWidget(p);
  }
  pulsanti->addStretch();
  pulsanti->addWidget(chiudi);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(cartella);
  layout->addWidget(tabella_);
  layout->addLayout(pulsanti);

  // Every table button first stops the raising timer.
  connect(annullaSchedina_, &QPushButton::clicked, this, [this] {
    PulsanteUsato();
    AnnullaSelezionata();
  });
  connect(annullaTutte_, &QPushButton::clicked, this, [this] {
    PulsanteUsato();
    AnnullaTutte();
  });
  connect(stampaTabella_, &QPushButton::clicked, this, [this] {
    PulsanteUsato();
    StampaGriglia(tabella_, QStringLiteral("Elenco delle ricevute convalidate"), this);
  });
  connect(stampaRicevute_, &QPushButton::clicked, this, [this] {
    PulsanteUsato();
    StampaRicevute();
  });
  // Chiudi does not stop the timer; the timer's handler does nothing once the window is hidden.
  connect(chiudi, &QPushButton::clicked, this, &QDialog::accept);

  Riempi();
  resize(520, 360);

  // The validation window and the browser may cover this one: it keeps
  // coming forward until the user does something with it.
  primoPiano_.setInterval(kIntervalloPrimoPiano);
  connect(&primoPiano_, &QTimer::timeout, this, [this] {
    if (!isVisible()) return;
    raise();
    activateWindow();
  });
  primoPiano_.start();
}

void TFormSchedineConvalidate::Riempi() {
  // Row r stands for schedine_[r]; AggiornaStato, AnnullaSelezionata and the view buttons rely on
  // this and on the rows never being re-sorted.
  tabella_->setRowCount(static_cast<int>(schedine_.size()));
  for (std::size_t i = 0; i < schedine_.size(); ++i) {
    const TSchedinaConvalidata& s = schedine_[i];
    const int riga = static_cast<int>(i);
    tabella_->setItem(riga, kColonnaSchedina,
                      new QTableWidgetItem(QString::number(s.NumeroSchedina)));
    tabella_->setItem(riga, kColonnaCodice,
                      new QTableWidgetItem(QString::fromStdString(s.CodiceTicket)));
    // An empty item so that AggiornaStato always finds an item to set its text on.
    tabella_->setItem(riga, kColonnaStato, new QTableWidgetItem());

    // The code with the button that shows the receipt.
    auto* cella = new QWidget;
    // The filled background hides the code item's text lying under the widget.
    cella->setAutoFillBackground(true);
    auto* l = new QHBoxLayout(cella);
    l->setContentsMargins(2, 0, 2, 0);
    l->addWidget(new QLabel(QString::fromStdString(s.CodiceTicket)));
    l->addStretch();
    auto* vedi = new QToolButton;
    // Named by the ticket number, for example "Ricevuta7" for ticket 7.
    vedi->setObjectName(QStringLiteral("Ricevuta%1").arg(s.NumeroSchedina));
    vedi->setText(QStringLiteral("..."));
    vedi->setToolTip(QStringLiteral("Visualizza la ricevuta"));
    // Disabled when there are no receipt bytes; bytes that do not decode are caught later by
    // MostraRicevuta.
    vedi->setEnabled(!s.Img.empty());
    l->addWidget(vedi);
    // Captures the vector index, not a widget, so the click reaches the right ticket.
    connect(vedi, &QToolButton::clicked, this, [this, i] {
      PulsanteUsato();
      MostraRicevuta(i);
    });
    tabella_->setCellWidget(riga, kColonnaCodice, cella);
    AggiornaStato(i);
  }
  // Preselects the first row so "Annulla Sched." has a target without a click.
  if (!schedine_.empty()) tabella_->selectRow(0);
}

void TFormSchedineConvalidate::AggiornaStato(std::size_t indice) {
  tabella_->item(static_cast<int>(indice), kColonnaStato)
      ->setText(QString::fromUtf8(microgame::TestoStato(schedine_[indice].Stato)));
}

void TFormSchedineConvalidate::PulsanteUsato() {
  primoPiano_.stop();
}

// Annulla does not check the ticket's state itself; both callers send it only "Convalidata"
// tickets. A missing site address returns RispostaNonValida without any network access.
TEsitoAnnullo TFormSchedineConvalidate::Annulla(std::size_t indice, bool messaggi) {
  TSchedinaConvalidata& s = schedine_[indice];
  if (totalizzatore_.Sito.isEmpty()) {
    if (messaggi) {
      MessaggioProgramma(this, TipoMessaggio::Errore,
                         IndirizzoNonImpostato(QString::fromUtf8(kSitoTotalizzatore)));
    }
    return TEsitoAnnullo::RispostaNonValida;
  }
  // The request blocks the interface for up to AttesaMs, so a wait cursor is shown meanwhile.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QString risposta =
      InviaAnnullo(totalizzatore_, parametri_, QString::fromStdString(s.CodiceTicket));
  QApplication::restoreOverrideCursor();
  const TEsitoAnnullo esito = microgame::EsitoAnnullo(risposta.toStdString());
  // Only Riuscito changes the state; after any other outcome the ticket stays "Convalidata" and
  // can be tried again.
  if (esito == TEsitoAnnullo::Riuscito) {
    s.Stato = TStatoSchedina::Annullata;
    AggiornaStato(indice);
  } else if (messaggi) {
    // RispostaNonValida gets the procedure message, and every other failure gets the generic
    // cancellation error.
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       QString::fromUtf8(esito == TEsitoAnnullo::RispostaNonValida
                                             ? microgame::kMsgProceduraAnnullo
                                             : microgame::kMsgErroreAnnullo));
  }
  return esito;
}

void TFormSchedineConvalidate::AnnullaSelezionata() {
  const int riga = tabella_->currentRow();
  // currentRow is -1 when no row is selected.
  if (riga < 0 || riga >= static_cast<int>(schedine_.size())) return;
  const auto indice = static_cast<std::size_t>(riga);
  // Only a sold ticket has a code the platform knows.
  if (schedine_[indice].Stato != TStatoSchedina::Convalidata) return;
  Annulla(indice, true);
}

void TFormSchedineConvalidate::AnnullaTutte() {
  // Checked once, with a message, because the calls below run without messages and would each fail
  // silently.
  if (totalizzatore_.Sito.isEmpty()) {
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       IndirizzoNonImpostato(QString::fromUtf8(kSitoTotalizzatore)));
    return;
  }
  // Failures are silent here, and each call can block for AttesaMs: three unanswered tickets at
  // the default 30000 take about 90 s.
  for (std::size_t i = 0; i < schedine_.size(); ++i) {
    if (schedine_[i].Stato == TStatoSchedina::Convalidata) Annulla(i, false);
  }
}

int TFormSchedineConvalidate::StampaRicevuteSu(QPrinter& stampante) const {
  // Three parallel vectors filled together; a receipt that does not decode is left out of all
  // three, so index i stays aligned across them.
  std::vector<QImage> immagini;
  std::vector<int> numeri;
  std::vector<std::pair<int, int>> dimensioni;
  for (const TSchedinaConvalidata& s : schedine_) {
    QImage img = Ricevuta(s);
    if (img.isNull()) continue;
    dimensioni.emplace_back(img.width(), img.height());
    numeri.push_back(s.NumeroSchedina);
    immagini.push_back(std::move(img));
  }
  stampante.setDocName(QStringLiteral("Stampa delle ricevute del sistema"));
  QPainter p;
  if (!p.begin(&stampante)) return -1;
  // Layout positions are in millimetres; at 600 dpi, mm = 600 / 25.4 ≈ 23.6 dots, so 10 mm becomes
  // about 236 dots.
  const double mm = stampante.resolution() / 25.4;
  p.setFont(QFont(QStringLiteral("Times New Roman"), 8));
  int pagina = 0;
  const std::vector<microgame::TPosizioneRicevuta> posizioni =
      microgame::ImpaginaRicevute(dimensioni);
  // numeri and immagini are read at the same index as the position, so position i is taken to
  // belong to the i-th printable receipt.
  for (std::size_t i = 0; i < posizioni.size(); ++i) {
    const microgame::TPosizioneRicevuta& r = posizioni[i];
    // Pages count from 0; newPage is called until the position's page is reached.
    while (pagina < r.Pagina) {
      stampante.newPage();
      ++pagina;
    }
    // The caption sits in a band of height kAltezzaDidascalia just above the picture's top edge,
    // as wide as the picture.
    p.drawText(QRectF(r.X * mm, (r.Y - microgame::kAltezzaDidascalia) * mm, r.Larghezza * mm,
                      microgame::kAltezzaDidascalia * mm),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Schedina N. %1").arg(numeri[i]));
    p.drawImage(QRectF(r.X * mm, r.Y * mm, r.Larghezza * mm, r.Altezza * mm), immagini[i]);
  }
  p.end();
  // The last page index plus one; with no printable receipt the loop draws nothing and the result
  // is 1.
  return pagina + 1;
}

void TFormSchedineConvalidate::StampaRicevute() {
  QPrinter stampante(QPrinter::HighResolution);
  QPrintDialog dialogo(&stampante, this);
  dialogo.setWindowTitle(QStringLiteral("Stampa delle ricevute del sistema"));
  // A cancelled dialog prints nothing and shows no message.
  if (dialogo.exec() != QDialog::Accepted) return;
  if (StampaRicevuteSu(stampante) < 0) {
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       QStringLiteral("Impossibile stampare le ricevute."));
  }
}

void TFormSchedineConvalidate::MostraRicevuta(std::size_t indice) {
  const QImage img = Ricevuta(schedine_[indice]);
  if (img.isNull()) return;
  TFormVisualizzaRicevuta f(img, this);
  f.exec();
}

TFormVisualizzaRicevuta::TFormVisualizzaRicevuta(const QImage& ricevuta, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("FormVisualizzaRicevuta"));
  setWindowTitle(QStringLiteral("Visualizza Ricevuta"));
  immagine_ = new QLabel;
  immagine_->setObjectName(QStringLiteral("Immagine"));
  immagine_->setPixmap(QPixmap::fromImage(ricevuta));
  auto* scorrimento = new QScrollArea(this);
  scorrimento->setWidget(immagine_);
  scorrimento->setFrameShape(QFrame::NoFrame);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scorrimento);
  // Sized to the picture, within the screen.
  QSize dimensione = ricevuta.size() + QSize(2, 2);
  // With no screen known, the window keeps the full picture size.
  if (const QScreen* schermo = screen()) {
    dimensione = dimensione.boundedTo(schermo->availableGeometry().size() * 9 / 10);
  }
  resize(dimensione);
}

}  // namespace calvendo::ui
