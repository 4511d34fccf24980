/*
 * Builds the preset statistics dialog: a header view that paints chosen column captions rotated
 * upwards, and a dialog that fills a read-only QTableWidget from a TStatistichePreset. The
 * constructor installs TIntestazioneVerticale as the grid's horizontal header over the entry
 * columns only, so sectionSizeFromContents makes the header tall enough for upright captions and
 * paintSection draws them. Each contest row gets its number, year, winning column, one coloured
 * cell per label and its total, and a last bold row holds the totals per entry. Column widths are
 * set only after every item exists, because resizeColumnsToContents measures the items.
 */
#include "ui/FormStatistichePreset.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/Griglia.h"

namespace calvendo::ui {

namespace {

// Padding in pixels: it is kept at both ends of an upright caption and added once to the section's
// width.
constexpr int kMargine = 6;
// The entry labels stand at most as tall as this many lines of text.
constexpr int kRigheEtichetta = 12;

// The item always gets vertical centring added to the horizontal alignment passed in; the grid's
// setItem takes ownership of it.
QTableWidgetItem* Cella(const QString& testo, Qt::Alignment allineamento = Qt::AlignCenter) {
  auto* c = new QTableWidgetItem(testo);
  c->setTextAlignment(allineamento | Qt::AlignVCenter);
  return c;
}

// A small square of a colour, with its caption beside it.
QWidget* VoceLegenda(const QColor& colore, const QString& testo, QWidget* parent) {
  // The widget and its labels are owned by the parent passed in.
  auto* w = new QWidget(parent);
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  auto* quadrato = new QLabel(w);
  // The square's side is one line of text, so it matches the height of its caption.
  const int lato = quadrato->fontMetrics().height();
  quadrato->setFixedSize(lato, lato);
  quadrato->setAutoFillBackground(true);
  QPalette p = quadrato->palette();
  p.setColor(QPalette::Window, colore);
  quadrato->setPalette(p);
  quadrato->setFrameShape(QFrame::Box);
  l->addWidget(quadrato);
  l->addWidget(new QLabel(testo, w));
  return w;
}

}  // namespace

// ---------------------------------------------------------------------------

TIntestazioneVerticale::TIntestazioneVerticale(int prima, int ultima, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), prima_(prima), ultima_(ultima) {
  // Sections do not react to clicks, so clicking a header neither sorts nor selects a column.
  setSectionsClickable(false);
  setDefaultAlignment(Qt::AlignCenter);
}

// Only sections between prima_ and ultima_ are drawn upright; every other section is painted the
// standard way.
void TIntestazioneVerticale::paintSection(QPainter* p, const QRect& r, int logica) const {
  if (!Verticale(logica)) {
    QHeaderView::paintSection(p, r, logica);
    return;
  }
  // The section's frame as the style draws it, without its text; then the
  // text upwards, from the bottom edge.
  QStyleOptionHeader opt;
  initStyleOption(&opt);
  opt.rect = r;
  opt.section = logica;
  // Clearing the text keeps the style from drawing the horizontal caption underneath the rotated
  // one.
  opt.text.clear();
  style()->drawControl(QStyle::CE_Header, &opt, p, this);
  const QString testo = model() != nullptr
                            ? model()->headerData(logica, orientation(), Qt::DisplayRole).toString()
                            : QString();
  p->save();
  p->setClipRect(r);
  // After moving to the bottom-left corner and rotating by -90 degrees, x runs up the section and
  // y runs to the right, so the text rectangle below is as wide as the section is tall.
  p->translate(r.left(), r.bottom());
  p->rotate(-90);
  p->setPen(palette().color(QPalette::ButtonText));
  // A label longer than the header is tall ends in "..." (its tooltip
  // shows it whole).
  const int lunghezza = r.height() - 2 * kMargine;
  // For a section 200 px tall the text gets 188 px and starts 6 px above the bottom edge.
  p->drawText(QRect(kMargine, 0, lunghezza, r.width()), Qt::AlignLeft | Qt::AlignVCenter,
              p->fontMetrics().elidedText(testo, Qt::ElideRight, lunghezza));
  p->restore();
}

// An upright section is one text line wide plus the margin, and tall enough for the caption capped
// at kRigheEtichetta lines plus both margins. With 15 px lines the cap is 180 px, so a 250 px
// caption gives a section 192 px tall and 21 px wide.
QSize TIntestazioneVerticale::sectionSizeFromContents(int logica) const {
  if (!Verticale(logica)) return QHeaderView::sectionSizeFromContents(logica);
  const QString testo = model() != nullptr
                            ? model()->headerData(logica, orientation(), Qt::DisplayRole).toString()
                            : QString();
  const QFontMetrics fm(font());
  const int lunghezza = std::min(fm.horizontalAdvance(testo), fm.height() * kRigheEtichetta);
  return {fm.height() + kMargine, lunghezza + 2 * kMargine};
}

// ---------------------------------------------------------------------------

TFormStatistichePreset::TFormStatistichePreset(const TStatistichePreset& statistiche,
                                               const QStringList& etichette, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Statistiche sulle condizioni preset"));
  setObjectName(QStringLiteral("FormStatistichePreset"));

  auto* layout = new QVBoxLayout(this);
  auto* alto = new QHBoxLayout;
  concorsi_ = new QLabel(
      QStringLiteral("Concorsi esaminati : %1").arg(statistiche.ConcorsiEsaminati()), this);
  concorsi_->setObjectName(QStringLiteral("ConcorsiEsaminati"));
  alto->addWidget(concorsi_);
  alto->addStretch(1);
  alto->addWidget(VoceLegenda(ColoreEsatte(), QStringLiteral("Condizioni esatte"), this));
  alto->addSpacing(12);
  alto->addWidget(VoceLegenda(ColoreErrate(), QStringLiteral("Condizioni errate"), this));
  layout->addLayout(alto);

  // Rows come from ConcorsiEsaminati and index Righe, so Righe needs at least that many entries.
  // One extra row holds the totals; with 5 labels colonnaTotale is 8 and the grid has 9 columns.
  const int voci = static_cast<int>(etichette.size());
  const int righe = statistiche.ConcorsiEsaminati();
  const int colonnaTotale = kPrimaVoce + voci;
  griglia_ = new QTableWidget(righe + 1, colonnaTotale + 1, this);
  griglia_->setObjectName(QStringLiteral("Griglia"));
  // Only the entry columns are upright; the Totale header stays horizontal. With no labels ultima
  // is below prima and no section is upright.
  auto* intestazione = new TIntestazioneVerticale(kPrimaVoce, colonnaTotale - 1, griglia_);
  griglia_->setHorizontalHeader(intestazione);
  QStringList titoli = {QStringLiteral("Conc."), QStringLiteral("Anno"),
                        QStringLiteral("Colonna Vincente")};
  // The order of titoli has to match the column indices used below: three fixed columns, then the
  // entries, then Totale.
  titoli << etichette << QStringLiteral("Totale");
  griglia_->setHorizontalHeaderLabels(titoli);
  griglia_->verticalHeader()->setVisible(false);
  griglia_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  griglia_->setSelectionMode(QAbstractItemView::SingleSelection);
  griglia_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  griglia_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  griglia_->verticalHeader()->setDefaultSectionSize(griglia_->fontMetrics().height() + 6);

  for (int r = 0; r < righe; ++r) {
    const TStatistichePreset::TRiga& riga = statistiche.Righe[static_cast<std::size_t>(r)];
    griglia_->setItem(r, 0, Cella(QString::number(riga.Numero), Qt::AlignRight));
    griglia_->setItem(r, 1, Cella(QString::number(riga.Anno), Qt::AlignRight));
    griglia_->setItem(r, 2, Cella(QString::fromStdString(riga.Colonna), Qt::AlignLeft));
    for (int k = 0; k < voci; ++k) {
      // An entry with no value in Esatte counts as refused.
      const bool esatta =
          k < static_cast<int>(riga.Esatte.size()) && riga.Esatte[static_cast<std::size_t>(k)] != 0;
      auto* c = new QTableWidgetItem;
      c->setBackground(esatta ? ColoreEsatte() : ColoreErrate());
      // The outcome is also stored as a bool under UserRole, so it can be read without looking at
      // the colour.
      c->setData(Qt::UserRole, esatta);
      c->setToolTip(
          QStringLiteral("Concorso %1/%2 - %3: %4")
              .arg(riga.Numero)
              .arg(riga.Anno)
              .arg(etichette[k], esatta ? QStringLiteral("esatta") : QStringLiteral("errata")));
      griglia_->setItem(r, kPrimaVoce + k, c);
    }
    griglia_->setItem(r, colonnaTotale, Cella(QString::number(riga.Totale), Qt::AlignRight));
  }
  // The totals per entry.
  auto* totale = Cella(QStringLiteral("Totale"), Qt::AlignLeft);
  QFont grassetto = totale->font();
  grassetto.setBold(true);
  totale->setFont(grassetto);
  // The totals row fills only the caption in column 2 and the entry columns; its other cells stay
  // empty.
  griglia_->setItem(righe, 2, totale);
  for (int k = 0; k < voci; ++k) {
    // An entry with no value in TotaliVoce shows 0.
    const int n = k < static_cast<int>(statistiche.TotaliVoce.size())
                      ? statistiche.TotaliVoce[static_cast<std::size_t>(k)]
                      : 0;
    auto* c = Cella(QString::number(n));
    c->setFont(grassetto);
    c->setToolTip(QStringLiteral("%1: esatta in %2 concorsi").arg(etichette[k]).arg(n));
    griglia_->setItem(righe, kPrimaVoce + k, c);
  }

  // Done after the totals row exists, so the widths also fit the bold totals.
  griglia_->resizeColumnsToContents();
  // The width fits one digit more than the contest count: 350 contests measure "3500", and no
  // contests still measure "10".
  for (int k = 0; k < voci; ++k) {
    // Wide enough for the total below the entry, narrow otherwise.
    griglia_->setColumnWidth(kPrimaVoce + k,
                             std::max(griglia_->columnWidth(kPrimaVoce + k),
                                      griglia_->fontMetrics().horizontalAdvance(
                                          QString::number(std::max(righe, 1)) + QLatin1Char('0'))));
  }
  // setHorizontalHeaderLabels created these header items; the tooltip shows the whole label that
  // paintSection may cut short with "...".
  for (int k = 0; k < voci; ++k)
    griglia_->horizontalHeaderItem(kPrimaVoce + k)->setToolTip(etichette[k]);
  // Room for the upright labels and a few contests.
  griglia_->setMinimumHeight(
      intestazione->sizeHint().height() + griglia_->verticalHeader()->defaultSectionSize() * 4 +
      griglia_->horizontalScrollBar()->sizeHint().height() + 2 * griglia_->frameWidth());
  layout->addWidget(griglia_, 1);

  auto* basso = new QHBoxLayout;
  basso->addStretch(1);
  auto* chiudi = new QPushButton(QStringLiteral("Chiudi"), this);
  chiudi->setDefault(true);
  connect(chiudi, &QPushButton::clicked, this, &QDialog::accept);
  basso->addWidget(chiudi);
  layout->addLayout(basso);
  resize(760, 560);
}

}  // namespace calvendo::ui
