/*
 * Edits and analyses the link recovery settings. TFormLink copies the live link object into copia_
 * and loads one letter's accepted set and the accepted total into two pickers. Memorizza writes
 * the pickers back into the copy and validates only the sets the user changed. Anteprima reruns
 * the system with the copy swapped into the live object for that run only, and accept copies the
 * copy into the live object. TColonneFiltrateLink::Da reads the last run's refusals from the live
 * object, and CellaColonneFiltrate formats them both for the three tables of TFormAnalisiLink and
 * for StampaColonneFiltrate.
 */
#include "ui/FormLink.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

#include "conditions/CondizioniPreset.h"
#include "document/Contesto.h"
#include "printing/StampaGriglia.h"
#include "ui/AnteprimaFinestra.h"
#include "ui/AttivaConInvio.h"
#include "ui/DialoghiCondizioni.h"
#include "ui/Finestre.h"
#include "ui/FormSuperLink.h"
#include "ui/GraphPt.h"
#include "ui/Griglia.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

// Rows printed on each page. The longest table has 256 rows, so the printout takes (256 + 34) / 35
// = 8 pages.
constexpr int kRighePerPagina = 35;
// Slots 0..25 of cambiati_ belong to the letters A..Z, so the total takes the next slot.
constexpr int kIndiceTotale = 26;  // the total's place among the changed sets

// The accepted totals run over 0..99.
constexpr int kValoriTotali = 100;

// The highest value a totals set accepts; -1 when it accepts none.
int MassimoAccettato(const T_Punteggio_Common& set) {
  // Scans downward from NumPoint to MinPoint and returns the first value that is not refused. For
  // example, with 0, 1 and 3 accepted in the range 0..99, it returns 3.
  for (int v = set.NumPoint; v >= set.MinPoint; --v) {
    if (set.Pt.Stato(v) != kRifiutato) return v;
  }
  return -1;
}

// A picker of accepted totals: points only, no recovery, no link or group.
void PreparaPickerTotali(TGraphpt& p) {
  // The picker starts at value 0, takes 100 values and shows 25 of them at a time.
  p.SetTipoPunti(true);
  p.SetTipoCons(false);
  p.SetTipoCampo(false);
  p.SetLinkTra(false);
  p.SetRecVisibili(false);
  p.SetPtIniziale(0);
  p.SetPtTotali(kValoriTotali);
  p.SetPtVisibili(25);
}

// Rows of the three tables: levels 1..255, totals 0..255.
int RigheTabella(int tabella) {
  // The levels table has one row fewer because its rows start at level 1: row r shows level r + 1.
  return tabella == 0 ? 255 : 256;
}

QString IntestazioneRighe(int tabella) {
  return tabella == 0 ? QStringLiteral("Liv.") : QStringLiteral("Err.");
}

// The two-line captions of the tables.
QString TitoloTabella(int tabella, char lettera) {
  switch (tabella) {
    case 0:
      return QStringLiteral("Dai Livelli\ndella Link %1").arg(QLatin1Char(lettera));
    case 1:
      return QStringLiteral("Dagli Errori Totali\ndella Link %1").arg(QLatin1Char(lettera));
    default:
      return QStringLiteral("Dagli Errori Totali\nsu Tutte le Link");
  }
}

const std::vector<int>& ValoriTabella(const TColonneFiltrateLink& d, int tabella) {
  // Returns a reference into d, so d must outlive the caller's use of it.
  return tabella == 0 ? d.Livelli : tabella == 1 ? d.Totali : d.TotaliLinks;
}

// Undoes a change of the live link settings when it goes out of scope.
struct TRipristinoLink {
  T_Link_Common& live;
  T_Link_Common salvate;
  explicit TRipristinoLink(T_Link_Common& l) : live(l) {
    // Allocates the snapshot against the live object's LocCondizionamenti before copying the
    // settings into it, in the same order the TFormLink constructor uses for copia_.
    salvate.Alloca(l.LocCondizionamenti);
    salvate.CopiaImpostazioni(l);
  }
  // The destructor also runs during stack unwinding, so the live settings come back even if the
  // run in between throws. Setting the flag makes AnalisiPossibile return false after a preview
  // run.
  ~TRipristinoLink() {
    live.CopiaImpostazioni(salvate);
    // The last run was made with other settings than the live ones.
    live.LinksModificato = true;
  }
};

// The condition belongs to the fixed list of the manager (not a group's
// element nor a library entry).
bool NellaListaFissa(const T_GestoreCondizionamenti& g, const T_Cond_Common* c) {
  // The match is by pointer identity, not by name or content.
  return std::any_of(g.ListaCondizioni.begin(), g.ListaCondizioni.end(),
                     [c](const auto& p) { return p.get() == c; });
}

bool VoceDellaLibreria(const T_GestoreCondizionamenti& g, const T_Cond_Common* c) {
  const auto* preset =
      dynamic_cast<const T_CondizioniPreset_Common*>(g.ListaCondizioni[kIndicePreset].get());
  if (preset == nullptr) return false;
  return std::any_of(preset->Lista.begin(), preset->Lista.end(),
                     [c](const T_Preset_Elem& e) { return e.Cond.get() == c; });
}

}  // namespace

// ---------------------------------------------------------------------------
// The refusals of one link

TColonneFiltrateLink TColonneFiltrateLink::Da(const T_Link_Common& link, char lettera) {
  TColonneFiltrateLink d;
  d.Lettera = lettera;
  // All three vectors get 256 zeros, so indexes 0..255 are valid even when the link has no record
  // for the letter.
  d.Livelli.assign(256, 0);
  d.Totali.assign(256, 0);
  d.TotaliLinks.assign(256, 0);
  for (int v = 0; v <= 255; ++v)
    d.TotaliLinks[static_cast<std::size_t>(v)] = link.ColonneFiltrateLinks.Frequenza(v);
  // Without a record for the letter, Livelli, Totali and ColonneEsaminate stay at zero, and every
  // percentage of those tables comes out as 0.
  if (const T_RecCondizioni_Common* rec = link.Rec(lettera)) {
    d.ColonneEsaminate = rec->ColonneEsaminate;
    for (int v = 0; v <= 255; ++v) {
      // Index 0 of Livelli is left at 0 because levels start at 1.
      if (v >= 1) d.Livelli[static_cast<std::size_t>(v)] = rec->ColonneFiltrateLiv.Frequenza(v);
      d.Totali[static_cast<std::size_t>(v)] = rec->ColonneFiltrateT.Frequenza(v);
    }
  }
  return d;
}

QString CellaColonneFiltrate(const TColonneFiltrateLink& dati, int tabella, int riga,
                             bool percentuali) {
  const std::vector<int>& valori = ValoriTabella(dati, tabella);
  // Row 0 of the levels table reads index 1. An index past the end of the vector reads as 0.
  const int indice = tabella == 0 ? riga + 1 : riga;
  const int n =
      indice < static_cast<int>(valori.size()) ? valori[static_cast<std::size_t>(indice)] : 0;
  if (!percentuali) return Intero(n);
  // The levels against the recoveries the link attempted; the totals
  // against all the refusals of their own table.
  const double base = tabella == 0
                          ? dati.ColonneEsaminate
                          : static_cast<double>(std::accumulate(valori.begin(), valori.end(), 0LL));
  return Numero(base > 0 ? 100.0 * n / base : 0.0, 2);
}

int StampaColonneFiltrate(QPrinter& stampante, const TColonneFiltrateLink& dati, bool percentuali) {
  QPainter p;
  if (!p.begin(&stampante)) return -1;
  // The paint rectangle is in device pixels. Its origin is moved to 0,0 because the painter's
  // coordinates start at the corner of the printable area.
  QRectF area = stampante.pageLayout().paintRectPixels(stampante.resolution());
  area.moveTo(0, 0);

  QFont testo = QApplication::font();
  testo.setPointSize(10);
  QFont grassetto = testo;
  grassetto.setBold(true);
  QFont titolo = grassetto;
  titolo.setPointSize(12);
  const QFontMetricsF mt(titolo, &stampante);
  const QFontMetricsF m(testo, &stampante);
  const double altezzaRiga = m.height() * 1.35;
  const double spazio = m.averageCharWidth() * 3;
  // Three equal blocks share the width, with two gaps of three average character widths between
  // them. In each block the row label takes 35% of the width.
  const double larghezzaBlocco = (area.width() - 2 * spazio) / 3;
  const double larghezzaEtichetta = larghezzaBlocco * 0.35;

  const int righeMassime = std::max({RigheTabella(0), RigheTabella(1), RigheTabella(2)});
  // The page count comes from the longest table. On the last page the levels table ends one row
  // before the other two.
  const int pagine = (righeMassime + kRighePerPagina - 1) / kRighePerPagina;
  for (int pagina = 0; pagina < pagine; ++pagina) {
    // A new page is started before every page except the first. If that fails, the function
    // returns -1.
    if (pagina > 0 && !stampante.newPage()) return -1;
    double y = area.top();
    p.setFont(titolo);
    p.drawText(QRectF(area.left(), y, area.width(), mt.height()), Qt::AlignHCenter,
               QString::fromLatin1(kTitoloStampaColonneFiltrate));
    y += mt.height() * 2;

    for (int t = 0; t < 3; ++t) {
      const double x = area.left() + t * (larghezzaBlocco + spazio);
      double yt = y;
      p.setFont(grassetto);
      p.drawText(QRectF(x, yt, larghezzaBlocco, m.height() * 2.2), Qt::AlignHCenter,
                 TitoloTabella(t, dati.Lettera));
      yt += m.height() * 2.5;
      const QRectF testa1(x, yt, larghezzaEtichetta, altezzaRiga);
      const QRectF testa2(x + larghezzaEtichetta, yt, larghezzaBlocco - larghezzaEtichetta,
                          altezzaRiga);
      p.fillRect(testa1.united(testa2), QColor(0xC0, 0xC0, 0xC0));
      p.drawRect(testa1);
      p.drawRect(testa2);
      p.drawText(testa1, Qt::AlignCenter, IntestazioneRighe(t));
      p.drawText(testa2, Qt::AlignCenter,
                 percentuali ? QStringLiteral("%") : QStringLiteral("Colonne"));
      yt += altezzaRiga;
      p.setFont(testo);
      // Page 7 covers rows 245..279, clipped to each table's own length: rows 245..254 for levels
      // and 245..255 for the totals.
      const int prima = pagina * kRighePerPagina;
      const int ultima = std::min(RigheTabella(t), prima + kRighePerPagina);
      for (int r = prima; r < ultima; ++r) {
        const QRectF c1(x, yt, larghezzaEtichetta, altezzaRiga);
        const QRectF c2(x + larghezzaEtichetta, yt, larghezzaBlocco - larghezzaEtichetta,
                        altezzaRiga);
        p.drawRect(c1);
        p.drawRect(c2);
        // The label numbering matches the on-screen tables: levels from 1, totals from 0.
        const int etichetta = t == 0 ? r + 1 : r;
        // The text is inset from the right border by a third of the gap, so the numbers do not
        // touch the cell border.
        p.drawText(c1.adjusted(0, 0, -spazio / 3, 0), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(etichetta));
        p.drawText(c2.adjusted(0, 0, -spazio / 3, 0), Qt::AlignRight | Qt::AlignVCenter,
                   CellaColonneFiltrate(dati, t, r, percentuali));
        yt += altezzaRiga;
      }
    }
  }
  // Returns -1 when the painter cannot finish the job, even though every page was drawn.
  return p.end() ? pagine : -1;
}

// ---------------------------------------------------------------------------
// "Analisi Delle Colonne Filtrate"

TFormAnalisiLink::TFormAnalisiLink(TColonneFiltrateLink dati, QWidget* parent)
    : QDialog(parent), dati_(std::move(dati)) {
  setWindowTitle(QStringLiteral("Analisi Delle Colonne Filtrate"));
  setObjectName(QStringLiteral("FormAnalisiLink"));
  stampa::ImpostaStampanteTabella(stampante_);

  auto* layout = new QVBoxLayout(this);
  auto* intestazione = new QLabel(
      QStringLiteral("Colonne filtrate nell'ultimo sviluppo dalla Link %1 (recuperi tentati: %2)")
          .arg(QLatin1Char(dati_.Lettera))
          .arg(Intero(dati_.ColonneEsaminate)),
      this);
  intestazione->setWordWrap(true);
  layout->addWidget(intestazione);

  auto* tabelle = new QHBoxLayout;
  for (int t = 0; t < 3; ++t) {
    auto* colonna = new QVBoxLayout;
    auto* titolo = new QLabel(TitoloTabella(t, dati_.Lettera), this);
    titolo->setAlignment(Qt::AlignHCenter);
    QFont f = titolo->font();
    f.setBold(true);
    titolo->setFont(f);
    colonna->addWidget(titolo);
    QTableWidget* g =
        CreaGriglia({IntestazioneRighe(t), QStringLiteral("Colonne")}, RigheTabella(t), this);
    g->setObjectName(QStringLiteral("Tabella%1").arg(t + 1));
    // AdjustIgnored stops the table from trying to grow to fit its 255 or 256 rows. The sample
    // text plus 60 sets the width, and eight rows set the height.
    g->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    g->setMinimumWidth(g->fontMetrics().horizontalAdvance(QStringLiteral("Err.  100,00  ")) + 60);
    g->setMinimumHeight(g->verticalHeader()->defaultSectionSize() * 8);
    titolo->setBuddy(g);
    // Column 0 holds the row labels, which do not depend on the display mode, so it is filled only
    // once. Riempi fills column 1.
    for (int r = 0; r < RigheTabella(t); ++r)
      ImpostaCella(g, r, 0, QString::number(t == 0 ? r + 1 : r));
    tabelle_[static_cast<std::size_t>(t)] = g;
    colonna->addWidget(g, 1);
    tabelle->addLayout(colonna, 1);
  }
  layout->addLayout(tabelle, 1);

  auto* basso = new QHBoxLayout;
  auto* mostra = new QGroupBox(QStringLiteral("Mostra"), this);
  auto* lm = new QHBoxLayout(mostra);
  valori_ = new QRadioButton(QStringLiteral("&Valori"), mostra);
  valori_->setObjectName(QStringLiteral("Valori"));
  percentuali_ = new QRadioButton(QStringLiteral("&%"), mostra);
  percentuali_->setObjectName(QStringLiteral("Percentuali"));
  lm->addWidget(valori_);
  lm->addWidget(percentuali_);
  valori_->setChecked(true);
  basso->addWidget(mostra);
  basso->addStretch(1);
  stampa_ = new QPushButton(QStringLiteral("&Stampa"), this);
  stampa_->setAutoDefault(false);
  auto* chiudi = new QPushButton(QStringLiteral("Chiudi"), this);
  chiudi->setDefault(true);
  basso->addWidget(stampa_);
  basso->addWidget(chiudi);
  layout->addLayout(basso);

  // toggled fires both when Valori is checked and when it is unchecked. The two radio buttons
  // share a parent, so they exclude each other, and this one handler covers switching either way.
  // Riempi reads the state from percentuali_.
  connect(valori_, &QRadioButton::toggled, this, [this] { Riempi(); });
  connect(stampa_, &QPushButton::clicked, this, &TFormAnalisiLink::Stampa);
  connect(chiudi, &QPushButton::clicked, this, &QDialog::accept);
  Riempi();
  resize(640, 520);
}

void TFormAnalisiLink::Riempi() {
  const bool perc = percentuali_->isChecked();
  for (int t = 0; t < 3; ++t) {
    QTableWidget* g = tabelle_[static_cast<std::size_t>(t)];
    g->horizontalHeaderItem(1)->setText(perc ? QStringLiteral("%") : QStringLiteral("Colonne"));
    for (int r = 0; r < RigheTabella(t); ++r)
      ImpostaCella(g, r, 1, CellaColonneFiltrate(dati_, t, r, perc));
  }
}

// A cancelled print dialog prints nothing and leaves pagineStampate_ unchanged. The wait cursor is
// restored before any error message appears, and a failure also keeps the previous page count.
void TFormAnalisiLink::Stampa() {
  QPrintDialog impostazioni(&stampante_, this);
  if (impostazioni.exec() != QDialog::Accepted) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int pagine = StampaColonneFiltrate(stampante_, dati_, percentuali_->isChecked());
  QApplication::restoreOverrideCursor();
  if (pagine < 0) {
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       QStringLiteral("Impossibile Stampare Le Tabella"));
    return;
  }
  pagineStampate_ = pagine;
}

// ---------------------------------------------------------------------------
// "Recupero Condizioni"

TFormLink::TFormLink(TContestoProgramma& contesto, QWidget* parent)
    : QDialog(parent), contesto_(contesto) {
  setWindowTitle(QStringLiteral("Recupero Condizioni"));
  setObjectName(QStringLiteral("FormLink"));
  setModal(true);
  T_Link_Common& live = contesto_.Condizionamenti->Link;
  // The copy is allocated against the live object's LocCondizionamenti or, when that is null,
  // against the context's manager.
  copia_.Alloca(live.LocCondizionamenti != nullptr ? live.LocCondizionamenti
                                                   : &contesto_.Condizionamenti->Gestore);
  copia_.CopiaImpostazioni(live);
  // The copy starts unmarked. accept sets the flag on the copy just before copying it into the
  // live object.
  copia_.LinksModificato = false;

  auto* layout = new QVBoxLayout(this);

  // The 26 letters, one chosen at a time.
  auto* riquadroLettere = new QGroupBox(QStringLiteral("Link"), this);
  auto* ll = new QHBoxLayout(riquadroLettere);
  ll->setSpacing(1);
  auto* gruppo = new QButtonGroup(this);
  gruppo->setExclusive(true);
  // Button id i is the letter 'A' + i, both in the exclusive group and in lettere_. The event
  // filter on each button handles its keys in eventFilter.
  for (int i = 0; i < 26; ++i) {
    const char lettera = static_cast<char>('A' + i);
    auto* b = new QToolButton(riquadroLettere);
    b->setText(QString(QLatin1Char(lettera)));
    b->setObjectName(QStringLiteral("Link%1").arg(QLatin1Char(lettera)));
    b->setCheckable(true);
    b->setAutoRaise(false);
    b->installEventFilter(this);
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QLatin1Char('W')) + 8);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    gruppo->addButton(b, i);
    ll->addWidget(b);
    lettere_[static_cast<std::size_t>(i)] = b;
  }
  layout->addWidget(riquadroLettere);
  auto* legenda = new QLabel(
      QStringLiteral("Le lettere in blu sono le link usate dalle condizioni del sistema."), this);
  legenda->setWordWrap(true);
  layout->addWidget(legenda);

  pagine_ = new QTabWidget(this);
  pagine_->setObjectName(QStringLiteral("Pagine"));

  auto* paginaLink = new QWidget(pagine_);
  paginaLink->setObjectName(QStringLiteral("PaginaLink"));
  auto* lp = new QVBoxLayout(paginaLink);
  pickerLink_ = new TGraphpt(paginaLink);
  pickerLink_->setObjectName(QStringLiteral("PickerLink"));
  PreparaPickerTotali(*pickerLink_);
  lp->addWidget(pickerLink_);
  max_ = new QLabel(paginaLink);
  max_->setObjectName(QStringLiteral("Max"));
  lp->addWidget(max_);
  titoloCondizioni_ = new QLabel(paginaLink);
  lp->addWidget(titoloCondizioni_);
  condizioni_ = new QListWidget(paginaLink);
  condizioni_->setObjectName(QStringLiteral("CondizioniLink"));
  condizioni_->setToolTip(QStringLiteral("Doppio clic o Invio: modifica la condizione"));
  condizioni_->setMinimumHeight(condizioni_->fontMetrics().height() * 5);
  titoloCondizioni_->setBuddy(condizioni_);
  AttivaConInvio(condizioni_);
  lp->addWidget(condizioni_, 1);
  pagine_->addTab(paginaLink, QStringLiteral("Errori nella Link"));

  auto* paginaTotale = new QWidget(pagine_);
  paginaTotale->setObjectName(QStringLiteral("PaginaTotale"));
  auto* lt = new QVBoxLayout(paginaTotale);
  pickerTotale_ = new TGraphpt(paginaTotale);
  pickerTotale_->setObjectName(QStringLiteral("PickerTotale"));
  PreparaPickerTotali(*pickerTotale_);
  pickerTotale_->SetTitolo(QStringLiteral("Errori Ammessi in Totale"));
  lt->addWidget(pickerTotale_);
  maxTotale_ = new QLabel(paginaTotale);
  maxTotale_->setObjectName(QStringLiteral("MaxTotale"));
  lt->addWidget(maxTotale_);
  auto* spiega = new QLabel(
      QStringLiteral("La somma degli errori recuperati da tutte le link usate in una colonna."),
      paginaTotale);
  spiega->setWordWrap(true);
  lt->addWidget(spiega);
  lt->addStretch(1);
  pagine_->addTab(paginaTotale, QStringLiteral("Errori in Totale"));
  layout->addWidget(pagine_, 1);

  auto* basso = new QHBoxLayout;
  azzera_ = new QPushButton(QStringLiteral("Azzera "), this);
  azzera_->setToolTip(QStringLiteral("Svuota gli errori ammessi nella link e in totale"));
  analisi_ = new QPushButton(QStringLiteral("Analisi"), this);
  analisi_->setToolTip(
      QStringLiteral("Le colonne filtrate dalla link nell'ultimo sviluppo (disponibile quando "
                     "le link non sono cambiate da allora)"));
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  annulla_ = new QPushButton(QStringLiteral("Annulla"), this);
  for (QPushButton* b : {azzera_, analisi_, ok_, annulla_}) b->setAutoDefault(false);
  ok_->setDefault(true);
  basso->addWidget(azzera_);
  basso->addWidget(analisi_);
  basso->addStretch(1);
  basso->addWidget(ok_);
  basso->addWidget(annulla_);
  layout->addLayout(basso);

  connect(gruppo, &QButtonGroup::idClicked, this,
          [this](int id) { ScegliLettera(static_cast<char>('A' + id)); });
  // lettera_ is read when the signal arrives, so a change is recorded against the letter shown at
  // that moment: for 'C', slot 2.
  connect(pickerLink_, &TGraphpt::modificato, this, [this] { Modificato(lettera_ - 'A'); });
  connect(pickerTotale_, &TGraphpt::modificato, this, [this] { Modificato(kIndiceTotale); });
  connect(condizioni_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { ApriCondizione(condizioni_->row(item)); });
  connect(azzera_, &QPushButton::clicked, this, &TFormLink::Azzera);
  connect(analisi_, &QPushButton::clicked, this, &TFormLink::ApriAnalisi);
  connect(ok_, &QPushButton::clicked, this, &TFormLink::accept);
  connect(annulla_, &QPushButton::clicked, this, &TFormLink::reject);

  // While caricamento_ is set, Modificato ignores any change signal that loading the set might
  // emit, so opening the window marks nothing as changed.
  caricamento_ = true;
  pickerTotale_->CaricaSet(*copia_.ErroriTotaliAmmessiLinks);
  pickerTotale_->SetModificato(false);
  caricamento_ = false;
  // The letter buttons get their colours before any letter is shown. MostraLettera then loads
  // picker A and calls AggiornaUso again for it.
  AggiornaUso();
  lettere_[0]->setChecked(true);
  MostraLettera('A');
  setMinimumWidth(LarghezzaPerTitolo(windowTitle()));
  adjustSize();
}

TFormLink::~TFormLink() = default;

void TFormLink::AggiornaUso() {
  copia_.ImpostaLinkUtilizzati();
  for (int i = 0; i < 26; ++i) {
    QToolButton* b = lettere_[static_cast<std::size_t>(i)];
    // A letter counts as used when it appears in the copy's LinkUtilizzati string, which
    // ImpostaLinkUtilizzati has just rebuilt.
    const bool usata = copia_.LinkUtilizzati.find(static_cast<char>('A' + i)) != std::string::npos;
    QPalette pal = b->palette();
    pal.setColor(QPalette::ButtonText, usata ? QColor(Qt::blue) : QColor(Qt::black));
    b->setPalette(pal);
    QFont f = b->font();
    f.setBold(usata);
    b->setFont(f);
    b->setToolTip(usata ? QStringLiteral("Link %1: usata dalle condizioni").arg(b->text())
                        : QStringLiteral("Link %1: non usata").arg(b->text()));
  }
  const T_RecCondizioni_Common* rec = copia_.Rec(lettera_);
  max_->setText(QStringLiteral("Max : %1").arg(rec->CercaLink.Max));
  maxTotale_->setText(QStringLiteral("Max : %1").arg(copia_.MaxErroriLinks));
  titoloCondizioni_->setText(
      QStringLiteral("&Condizioni contenute nella Link %1").arg(QLatin1Char(lettera_)));
  condizioni_->clear();
  // Each row is the condition's extended name (blank when the element has no object) followed by
  // the element's name. Rows follow DestList order, and ApriCondizione relies on that order.
  for (const TElemTraLink& e : rec->CercaLink.DestList) {
    const QString nome =
        e.ObjPtr != nullptr ? QString::fromStdString(e.ObjPtr->NomeEsteso) : QString();
    condizioni_->addItem(nome + QLatin1Char(' ') + QString::fromStdString(e.Nome));
  }
  analisi_->setEnabled(AnalisiPossibile());
}

// The figures in the live object come from the last run, so they are worth showing only if nothing
// was edited here, nothing in the live object changed since that run, and the copy's use matches
// the live one: the same used letters (at least one), the same total maximum, and for each used
// letter the same Max and the same levels.
bool TFormLink::AnalisiPossibile() const {
  const T_Link_Common& live = contesto_.Condizionamenti->Link;
  if (modificato_ || live.LinksModificato) return false;
  if (copia_.LinkUtilizzati.empty() || copia_.LinkUtilizzati != live.LinkUtilizzati) return false;
  if (copia_.MaxErroriLinks != live.MaxErroriLinks) return false;
  for (char l : copia_.LinkUtilizzati) {
    const TEsameTraLink& ora = copia_.Rec(l)->CercaLink;
    const TEsameTraLink& allora = live.Rec(l)->CercaLink;
    if (ora.Max != allora.Max || ora.LivelliUtilizzati != allora.LivelliUtilizzati) return false;
  }
  return true;
}

bool TFormLink::event(QEvent* e) {
  // Back from another window (a condition's dialog): the use of the links
  // may have changed.
  if (e->type() == QEvent::WindowActivate && !caricamento_ && !anteprima_.InCorso()) {
    AggiornaUso();
  }
  return QDialog::event(e);
}

void TFormLink::MostraLettera(char lettera) {
  lettera_ = lettera;
  // The letter's set is loaded with caricamento_ set and the picker's flag cleared, so showing a
  // letter records no change.
  caricamento_ = true;
  pickerLink_->SetTitolo(QStringLiteral("Errori ammessi nella Link %1").arg(QLatin1Char(lettera)));
  pickerLink_->CaricaSet(copia_.Rec(lettera)->ErroriTotaliAmmessi);
  pickerLink_->SetModificato(false);
  caricamento_ = false;
  // Only the letter shown is in the Tab chain; the arrows, Home, End and
  // the letter keys move from it.
  for (QToolButton* b : lettere_) b->setFocusPolicy(Qt::ClickFocus);
  QToolButton* scelta = lettere_[static_cast<std::size_t>(lettera - 'A')];
  scelta->setChecked(true);
  scelta->setFocusPolicy(Qt::StrongFocus);
  AggiornaUso();
}

bool TFormLink::eventFilter(QObject* o, QEvent* e) {
  // Only key presses on the letter buttons are handled here. Everything else goes to the base
  // filter.
  if (e->type() != QEvent::KeyPress ||
      std::find(lettere_.begin(), lettere_.end(), o) == lettere_.end()) {
    return QDialog::eventFilter(o, e);
  }
  const auto* k = static_cast<QKeyEvent*>(e);
  int nuova = -1;
  switch (k->key()) {
    case Qt::Key_Left:
      // Left from 'A' gives -1 and Right from 'Z' gives 26. Both fail the range check below and
      // are passed on, so there is no wrap-around.
      nuova = lettera_ - 'A' - 1;
      break;
    case Qt::Key_Right:
      nuova = lettera_ - 'A' + 1;
      break;
    case Qt::Key_Home:
      nuova = 0;
      break;
    case Qt::Key_End:
      nuova = 25;
      break;
    default:
      // Only a letter key with no modifier picks a letter, so 'C' selects index 2 while Shift+C is
      // passed on.
      if (k->modifiers() == Qt::NoModifier && k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z)
        nuova = k->key() - Qt::Key_A;
      break;
  }
  if (nuova < 0 || nuova > 25) return QDialog::eventFilter(o, e);
  ScegliLettera(static_cast<char>('A' + nuova));
  // ScegliLettera may refuse to switch, so focus goes to the button of the letter actually shown.
  // The key is consumed either way.
  lettere_[static_cast<std::size_t>(lettera_ - 'A')]->setFocus(Qt::TabFocusReason);
  return true;
}

void TFormLink::ScegliLettera(char lettera) {
  // Leaving the current letter first stores and validates its set. On failure the window stays, or
  // moves to the letter at fault.
  if (lettera == lettera_) return;
  if (!Memorizza(true)) return;
  MostraLettera(lettera);
}

bool TFormLink::Memorizza(bool valida) {
  // Each picker is written into the copy only when it was changed, and its flag is then cleared so
  // a later call does not write it again.
  if (pickerLink_->Modificato()) {
    pickerLink_->SalvaSet(copia_.Rec(lettera_)->ErroriTotaliAmmessi);
    pickerLink_->SetModificato(false);
  }
  if (pickerTotale_->Modificato()) {
    pickerTotale_->SalvaSet(*copia_.ErroriTotaliAmmessiLinks);
    pickerTotale_->SetModificato(false);
  }
  // The preview path passes false: it needs the copy up to date but must not show validation
  // messages.
  if (!valida) return true;
  copia_.ImpostaLinkUtilizzati();
  // A set may not accept more errors than its link can recover.
  for (int i = 0; i < 26; ++i) {
    if (!cambiati_[static_cast<std::size_t>(i)]) continue;
    const T_RecCondizioni_Common* rec = copia_.RecPtr[static_cast<std::size_t>(i)].get();
    // For example, a set accepting 0..5 in a link whose Max is 3 gives 5 > 3 and is refused. A set
    // accepting nothing gives -1 and passes.
    if (MassimoAccettato(rec->ErroriTotaliAmmessi) <= rec->CercaLink.Max) continue;
    pagine_->setCurrentIndex(0);
    // MostraLettera reloads the picker from the copy, which already holds the set just saved.
    if (rec->LinkCode != lettera_) MostraLettera(rec->LinkCode);
    // The button the user clicked was already checked by the exclusive group, so the shown
    // letter's button is checked again.
    lettere_[static_cast<std::size_t>(lettera_ - 'A')]->setChecked(true);
    MessaggioProgramma(this, TipoMessaggio::Attenzione,
                       QStringLiteral("Il numero degli errori nella link è troppo alto."));
    return false;
  }
  if (cambiati_[kIndiceTotale] &&
      MassimoAccettato(*copia_.ErroriTotaliAmmessiLinks) > copia_.MaxErroriLinks) {
    pagine_->setCurrentIndex(1);
    lettere_[static_cast<std::size_t>(lettera_ - 'A')]->setChecked(true);
    MessaggioProgramma(this, TipoMessaggio::Attenzione,
                       QStringLiteral("Il numero degli errori totali è troppo alto."));
    return false;
  }
  return true;
}

void TFormLink::Modificato(int quale) {
  // Changes signalled while a set is being loaded or reset are ignored.
  if (caricamento_) return;
  modificato_ = true;
  cambiati_[static_cast<std::size_t>(quale)] = true;
  // Any change makes the last run's figures stale, so Analisi is disabled at once instead of
  // waiting for AggiornaUso.
  analisi_->setEnabled(false);
  Anteprima();
}

void TFormLink::Azzera() {
  // Both pickers emptied (and marked changed) with one preview for both.
  caricamento_ = true;
  pickerLink_->Azzera();
  pickerTotale_->Azzera();
  caricamento_ = false;
  cambiati_[static_cast<std::size_t>(lettera_ - 'A')] = true;
  Modificato(kIndiceTotale);
}

void TFormLink::Anteprima() {
  T_Sistema* s = contesto_.Sistema.get();
  // With no system, or one that does not use recalculation, nothing is previewed.
  if (s == nullptr || !s->UsaRicalcolo()) return;
  anteprima_.Esegui(
      [this, s] {
        // The edited settings take the live ones' place for the run only.
        Memorizza(false);
        T_Link_Common& live = contesto_.Condizionamenti->Link;
        TRipristinoLink ripristino(live);
        live.CopiaImpostazioni(copia_);
        s->Ricalcola();
      },
      [this](TAnteprimaFinestra::Sospeso a) {
        if (a == TAnteprimaFinestra::Sospeso::Ok) {
          accept();
        } else {
          reject();
        }
      });
}

void TFormLink::ApriCondizione(int riga) {
  // The conditions and the last run's figures belong to the preview while it runs.
  if (anteprima_.InCorso()) return;
  const auto& lista = copia_.Rec(lettera_)->CercaLink.DestList;
  // The row indexes DestList directly, because AggiornaUso filled the list in the same order.
  if (riga < 0 || riga >= static_cast<int>(lista.size())) return;
  T_Cond_Common* c = lista[static_cast<std::size_t>(riga)].ObjPtr;
  if (c == nullptr) return;
  T_GestoreCondizionamenti& g = contesto_.Condizionamenti->Gestore;
  // A library entry lives in the library file: it is edited there.
  if (VoceDellaLibreria(g, c)) {
    MessaggioProgramma(this, TipoMessaggio::Informazione,
                       QStringLiteral("La condizione fa parte delle Condizioni Preset: si modifica "
                                      "con l'Editor di Condizioni Preset."));
    return;
  }
  // The last argument is true when the condition is not in the manager's fixed list. Editing a
  // condition can change which links are used, so AggiornaUso follows.
  ModificaCondizione(this, contesto_, *c, !NellaListaFissa(g, c));
  AggiornaUso();
}

void TFormLink::ApriAnalisi() {
  // The same condition that enables the button is checked again here before opening.
  if (anteprima_.InCorso() || !AnalisiPossibile()) return;
  // The figures are read from the live object, where the last run left them, and not from the
  // copy.
  TFormAnalisiLink f(TColonneFiltrateLink::Da(contesto_.Condizionamenti->Link, lettera_), this);
  CentraSullaFinestra(&f, this);
  f.exec();
}

void TFormLink::accept() {
  // While a preview runs, the request is handed to anteprima_ and accept returns.
  if (anteprima_.Rimanda(TAnteprimaFinestra::Sospeso::Ok)) return;
  // A validation failure keeps the window open on the set at fault.
  if (!Memorizza(true)) return;
  // Without changes, OK closes the window and leaves memorizzato_ false, so the caller sees that
  // nothing was stored.
  if (modificato_) {
    T_Link_Common& live = contesto_.Condizionamenti->Link;
    copia_.LinksModificato = true;
    live.CopiaImpostazioni(copia_);
    if (contesto_.Sistema) contesto_.Sistema->Modificato = true;
    memorizzato_ = true;
  }
  QDialog::accept();
}

void TFormLink::reject() {
  if (anteprima_.Rimanda(TAnteprimaFinestra::Sospeso::Annulla)) return;
  QDialog::reject();
}

// ---------------------------------------------------------------------------

namespace {

template <class F>
bool Esegui(F& f, QWidget* parent) {
  AllargaPerTitolo(&f);
  // The dialog is centred on the parent's top-level window.
  if (parent != nullptr) CentraSullaFinestra(&f, parent->window());
  // exec blocks until the dialog closes.
  f.exec();
  return f.Memorizzato();
}

}  // namespace

bool ApriLink(QWidget* parent, TContestoProgramma& contesto) {
  // Without a conditions object no dialog opens, and the function returns false.
  if (!contesto.Condizionamenti) return false;
  TFormLink f(contesto, parent);
  return Esegui(f, parent);
}

bool ApriSuperLink(QWidget* parent, TContestoProgramma& contesto) {
  if (!contesto.Condizionamenti) return false;
  TFormSuperLink f(contesto, parent);
  return Esegui(f, parent);
}

}  // namespace calvendo::ui
