/*
 * Prints a table view as it looks on screen, split into pages by column groups and rows.
 * TDisegnoGriglia works in screen pixels: Stampa scales the painter by the printer's resolution
 * over 96 dpi times the chosen scale. Misura then turns the view and model into column groups and
 * row heights, Impagina cuts the print list into pages, and DisegnaPagina paints each page. The
 * members Misura fills are read by the two later steps, so that order is required. The free
 * functions pick the model rows to print and set up the page.
 */
#include "printing/StampaGriglia.h"

#include <QAbstractItemModel>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTableView>
#include <algorithm>
#include <set>

namespace calvendo::stampa {

namespace {

// The grid is measured in screen pixels; a pixel of a 96-dpi screen is drawn
// as 1/96 of an inch at 100 %.
constexpr double kDpiSchermo = 96.0;
constexpr double kMargine = 3.0;  // text inset inside a cell, in screen pixels
const QColor kArgento(192, 192, 192);

// A printed column: the model column it shows and its on-screen width in pixels.
struct TColonnaStampa {
  int logica;  // model column, -1 for the row captions
  double larghezza;
};

// One page: the column group it shows and the rows [prima, prima + quante)
// of the print list.
struct TPagina {
  // gruppo indexes gruppi_; prima indexes the print list and altezzeRighe_, not model rows; titolo
  // is set only on the first page of the document.
  std::size_t gruppo;
  std::size_t prima;
  std::size_t quante;
  bool titolo;
};

// Fixes the font at its on-screen pixel size, so text metrics and drawing share the grid's pixel
// units and the painter's scale enlarges text and cells alike; never below 1 pixel.
QFont FontInPixel(const QFont& f) {
  QFont r = f;
  r.setPixelSize(std::max(1, QFontInfo(f).pixelSize()));
  return r;
}

// One more line than there are line breaks, so an empty string still takes one line.
int Righe(const QString& testo) {
  return std::max<int>(1, static_cast<int>(testo.count(QLatin1Char('\n'))) + 1);
}

class TDisegnoGriglia {
 public:
  TDisegnoGriglia(const QTableView& g, const TOpzioniStampaGriglia& o)
      : g_(g), m_(g.model()), o_(o), font_(FontInPixel(g.font())), fontTitolo_(font_), fm_(font_) {
    fontTitolo_.setBold(true);
    // Integer arithmetic: a 12-pixel body font gives a 16-pixel bold title.
    fontTitolo_.setPixelSize(font_.pixelSize() * 7 / 5);
  }

  int Stampa(QPrinter& stampante) {
    // Example: a 600 dpi printer at 100 % gives k = 6.25, and scales under 10 % are raised to 10.
    // A letter page with 12.7 mm margins paints 7.5 inches, i.e. 4500 printer pixels, which is 720
    // screen pixels.
    const double k = stampante.resolution() / kDpiSchermo * std::max(10, o_.Scala) / 100.0;
    const QRectF area = stampante.pageLayout().paintRectPixels(stampante.resolution());
    larghezzaPagina_ = area.width() / k;
    altezzaPagina_ = area.height() / k;
    Misura();
    Impagina();

    QPainter p;
    // Measuring and layout run before the painter opens; begin starts on page 1, so newPage is
    // called only between pages.
    if (!p.begin(&stampante)) return -1;
    p.scale(k, k);
    for (std::size_t n = 0; n < pagine_.size(); ++n) {
      if (n > 0 && !stampante.newPage()) return -1;
      DisegnaPagina(p, pagine_[n], static_cast<int>(n) + 1);
    }
    return p.end() ? static_cast<int>(pagine_.size()) : -1;
  }

 private:
  QString Intestazione(int logica, Qt::Orientation o) const {
    return m_ != nullptr ? m_->headerData(logica, o, Qt::DisplayRole).toString() : QString();
  }

  void Misura() {
    // Row captions print only when the view shows its vertical header; their width is the header's
    // own width, widened to the longest caption among the printed rows plus insets.
    const bool righeVisibili = m_ != nullptr && !g_.verticalHeader()->isHidden();
    double larghezzaRighe = 0;
    if (righeVisibili) {
      larghezzaRighe = g_.verticalHeader()->width();
      for (int r : o_.Righe) {
        larghezzaRighe = std::max(
            larghezzaRighe, fm_.horizontalAdvance(Intestazione(r, Qt::Vertical)) + 2 * kMargine);
      }
    }
    std::vector<TColonnaStampa> dati;
    if (m_ != nullptr) {
      const QHeaderView* h = g_.horizontalHeader();
      // Walking visual positions keeps the on-screen column order after moves; hidden and
      // zero-width columns are skipped.
      for (int v = 0; v < h->count(); ++v) {
        const int logica = h->logicalIndex(v);
        if (g_.isColumnHidden(logica) || g_.columnWidth(logica) <= 0) continue;
        dati.push_back({logica, static_cast<double>(g_.columnWidth(logica))});
      }
    }
    // Column groups that fit the page width, each led by the row captions.
    const double utile = std::max(1.0, larghezzaPagina_ - larghezzaRighe);
    gruppi_.clear();
    std::vector<TColonnaStampa> gruppo;
    double occupata = 0;
    for (const TColonnaStampa& c : dati) {
      // Greedy packing: a column that would overflow starts a new group, while a column wider than
      // the usable width still gets a group of its own.
      if (!gruppo.empty() && occupata + c.larghezza > utile) {
        gruppi_.push_back(std::move(gruppo));
        gruppo.clear();
        occupata = 0;
      }
      gruppo.push_back(c);
      occupata += c.larghezza;
    }
    // An empty group is kept when there are no columns, so at least one page is produced.
    if (!gruppo.empty() || gruppi_.empty()) gruppi_.push_back(std::move(gruppo));
    if (righeVisibili) {
      // The caption column, marked by -1, leads every group so each page shows which rows it
      // holds.
      for (auto& gr : gruppi_) gr.insert(gr.begin(), {-1, larghezzaRighe});
    }

    intestazioni_ = m_ != nullptr && !g_.horizontalHeader()->isHidden();
    altezzaIntestazioni_ = 0;
    if (intestazioni_) {
      // All pages share one header height, sized for the most caption lines found in any group.
      int righe = 1;
      for (const auto& gr : gruppi_) {
        for (const TColonnaStampa& c : gr) {
          if (c.logica >= 0) righe = std::max(righe, Righe(Intestazione(c.logica, Qt::Horizontal)));
        }
      }
      altezzaIntestazioni_ = righe * fm_.lineSpacing() + 2 * kMargine;
    }
    altezzeRighe_.clear();
    for (int r : o_.Righe) {
      int linee = 1;
      if (m_ != nullptr) {
        // Line counts cover every model column, hidden ones included, and the height never drops
        // below the on-screen row height.
        for (int c = 0; c < m_->columnCount(); ++c) {
          linee = std::max(linee, Righe(m_->index(r, c).data(Qt::DisplayRole).toString()));
        }
      }
      altezzeRighe_.push_back(
          std::max<double>(g_.rowHeight(r), linee * fm_.lineSpacing() + 2 * kMargine));
    }
    altezzaTitolo_ = 0;
    if (!o_.Titolo.isEmpty()) {
      // The title and a blank line after it.
      altezzaTitolo_ = QFontMetricsF(fontTitolo_).height() * Righe(o_.Titolo) + fm_.height();
    }
    // Room for the page number at the bottom of every page.
    altezzaPiede_ = fm_.height() + 2 * kMargine;
  }

  void Impagina() {
    pagine_.clear();
    for (std::size_t gr = 0; gr < gruppi_.size(); ++gr) {
      // The do-while gives every group at least one page even with no listed rows; pages go group
      // by group, and each group's pages cover all rows.
      std::size_t i = 0;
      do {
        // Only the very first page of the document reserves room for the title.
        const bool titolo = pagine_.empty();
        const double spazio =
            altezzaPagina_ - altezzaPiede_ - altezzaIntestazioni_ - (titolo ? altezzaTitolo_ : 0.0);
        double usato = 0;
        std::size_t quante = 0;
        // At least one row per page, even when a row is taller than the page.
        while (i + quante < altezzeRighe_.size() &&
               (quante == 0 || usato + altezzeRighe_[i + quante] <= spazio)) {
          usato += altezzeRighe_[i + quante];
          ++quante;
        }
        // Example: with 600 pixels of room and rows of 25 pixels, a page takes 24 rows, and the
        // rest open the next page of the same group.
        pagine_.push_back({gr, i, quante, titolo});
        i += quante;
      } while (i < altezzeRighe_.size());
    }
  }

  double LarghezzaGruppo(std::size_t gr) const {
    double l = 0;
    for (const TColonnaStampa& c : gruppi_[gr]) l += c.larghezza;
    return l;
  }

  // Width 0 is a cosmetic pen, so grid lines stay one device pixel thick whatever the scale.
  QPen Linee() const { return QPen(o_.Colori ? QColor(128, 128, 128) : QColor(Qt::black), 0); }

  void Cella(QPainter& p, const QRectF& r, const QString& testo, const QBrush& sfondo,
             const QColor& colore, int allineamento) const {
    p.fillRect(r, sfondo);
    p.setPen(Linee());
    p.drawRect(r);
    p.setPen(colore);
    // Text is inset by kMargine on the left and right only; its vertical placement follows the
    // alignment flags.
    p.drawText(r.adjusted(kMargine, 0, -kMargine, 0), allineamento, testo);
  }

  void DisegnaPagina(QPainter& p, const TPagina& pg, int numero) {
    const QPalette& pal = g_.palette();
    const auto& gruppo = gruppi_[pg.gruppo];
    // The group is centred horizontally; a group wider than the page starts at the left edge.
    const double x0 = std::max(0.0, (larghezzaPagina_ - LarghezzaGruppo(pg.gruppo)) / 2);
    double y = 0;
    if (pg.titolo && altezzaTitolo_ > 0) {
      const QRectF r(0, 0, larghezzaPagina_,
                     QFontMetricsF(fontTitolo_).height() * Righe(o_.Titolo));
      // The title band spans the full page width and is filled silver only without colours.
      if (!o_.Colori) p.fillRect(r, kArgento);
      p.setFont(fontTitolo_);
      p.setPen(Qt::black);
      p.drawText(r, Qt::AlignHCenter | Qt::AlignVCenter, o_.Titolo);
      y += altezzaTitolo_;
    }
    p.setFont(font_);
    const QBrush sfondoIntestazioni = o_.Colori ? pal.button() : QBrush(kArgento);
    const QColor testoIntestazioni = o_.Colori ? pal.buttonText().color() : QColor(Qt::black);
    if (intestazioni_) {
      double x = x0;
      for (const TColonnaStampa& c : gruppo) {
        const QRectF r(x, y, c.larghezza, altezzaIntestazioni_);
        Cella(p, r, c.logica >= 0 ? Intestazione(c.logica, Qt::Horizontal) : QString(),
              sfondoIntestazioni, testoIntestazioni, Qt::AlignCenter);
        x += c.larghezza;
      }
      y += altezzaIntestazioni_;
    }
    for (std::size_t i = pg.prima; i < pg.prima + pg.quante; ++i) {
      const int riga = o_.Righe[i];
      const double h = altezzeRighe_[i];
      double x = x0;
      for (const TColonnaStampa& c : gruppo) {
        const QRectF r(x, y, c.larghezza, h);
        x += c.larghezza;
        if (c.logica < 0) {
          Cella(p, r, Intestazione(riga, Qt::Vertical), sfondoIntestazioni, testoIntestazioni,
                Qt::AlignCenter);
          continue;
        }
        const QModelIndex idx = m_->index(riga, c.logica);
        QBrush sfondo(Qt::white);
        QColor colore(Qt::black);
        if (o_.Colori) {
          // Stripes follow the position i in the print list, not the model row, so they alternate
          // on paper even when rows are filtered or reordered.
          sfondo = (g_.alternatingRowColors() && i % 2 == 1) ? pal.alternateBase() : pal.base();
          colore = pal.text().color();
          const QVariant b = idx.data(Qt::BackgroundRole);
          // A model brush overrides the palette only when it actually paints something.
          if (b.canConvert<QBrush>() && b.value<QBrush>().style() != Qt::NoBrush) {
            sfondo = b.value<QBrush>();
          }
          const QVariant f = idx.data(Qt::ForegroundRole);
          if (f.canConvert<QBrush>() && f.value<QBrush>().style() != Qt::NoBrush) {
            colore = f.value<QBrush>().color();
          }
        }
        const QVariant a = idx.data(Qt::TextAlignmentRole);
        // Without a model alignment, text is left-aligned and vertically centred.
        const int allineamento = a.isValid() ? a.toInt() : int{Qt::AlignLeft | Qt::AlignVCenter};
        Cella(p, r, idx.data(Qt::DisplayRole).toString(), sfondo, colore, allineamento);
      }
      y += h;
    }
    // Page number at the foot of the page.
    p.setPen(Qt::black);
    // The total comes from pagine_, so it counts the pages of every column group.
    p.drawText(QRectF(0, altezzaPagina_ - altezzaPiede_, larghezzaPagina_, altezzaPiede_),
               Qt::AlignCenter, QStringLiteral("Pagina %1 di %2").arg(numero).arg(pagine_.size()));
  }

  const QTableView& g_;
  const QAbstractItemModel* m_;
  const TOpzioniStampaGriglia& o_;
  QFont font_;
  QFont fontTitolo_;
  QFontMetricsF fm_;
  double larghezzaPagina_ = 0;
  double altezzaPagina_ = 0;
  double altezzaTitolo_ = 0;
  double altezzaIntestazioni_ = 0;
  double altezzaPiede_ = 0;
  bool intestazioni_ = false;
  std::vector<std::vector<TColonnaStampa>> gruppi_;
  std::vector<double> altezzeRighe_;
  std::vector<TPagina> pagine_;
};

}  // namespace

int ScalaStampaGriglia(int larghezzaPixel) {
  // Example: a 420-pixel grid falls in neither bound and prints at 120 %.
  if (larghezzaPixel > 450) return 100;
  if (larghezzaPixel <= 400) return 140;
  return 120;
}

std::vector<int> RigheInOrdine(const QTableView& griglia) {
  std::vector<int> righe;
  if (griglia.model() == nullptr) return righe;
  const QHeaderView* h = griglia.verticalHeader();
  const int n = griglia.model()->rowCount();
  // Visual positions map through logicalIndex to model rows; negative results and hidden rows are
  // dropped.
  for (int v = 0; v < n; ++v) {
    const int logica = h->logicalIndex(v);
    if (logica >= 0 && !griglia.isRowHidden(logica)) righe.push_back(logica);
  }
  return righe;
}

std::vector<int> RigheIntervallo(const QTableView& griglia, int prima, int ultima) {
  const std::vector<int> tutte = RigheInOrdine(griglia);
  const int n = static_cast<int>(tutte.size());
  // Positions are 1-based and inclusive: with 10 shown rows, 0..12 gives all 10, while 8..3 gives
  // none.
  prima = std::max(prima, 1);
  ultima = std::min(ultima, n);
  if (prima > ultima) return {};
  return {tutte.begin() + (prima - 1), tutte.begin() + ultima};
}

std::vector<int> RigheSelezionate(const QTableView& griglia) {
  std::vector<int> righe;
  const QItemSelectionModel* s = griglia.selectionModel();
  if (s == nullptr) return righe;
  std::set<int> scelte;
  // The set holds each row once however many of its cells are selected; walking RigheInOrdine then
  // gives on-screen order and drops hidden rows.
  for (const QModelIndex& i : s->selectedIndexes()) scelte.insert(i.row());
  for (int r : RigheInOrdine(griglia)) {
    if (scelte.count(r) != 0) righe.push_back(r);
  }
  return righe;
}

void ImpostaStampanteTabella(QPrinter& stampante) {
  // The orientation is read first because the new layout replaces the whole previous one.
  const QPageLayout::Orientation orientamento = stampante.pageLayout().orientation();
  stampante.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), orientamento,
                                      QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter));
  stampante.setDocName(QStringLiteral("Documento Quorvane"));
}

int StampaGrigliaSu(QPrinter& stampante, const QTableView& griglia,
                    const TOpzioniStampaGriglia& opzioni) {
  // Each call measures afresh, so the layout follows the view's current state.
  TDisegnoGriglia disegno(griglia, opzioni);
  return disegno.Stampa(stampante);
}

}  // namespace calvendo::stampa
