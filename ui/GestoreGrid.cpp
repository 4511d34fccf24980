/*
 * Edits a set of numeric intervals on two tab pages: "Accettati", a two-row grid of minimum and
 * maximum per interval, and "Recupero", a list of entries with minimum, maximum and level shown
 * three at a time through a scroll bar, plus an optional link letter. The recovery entries live in
 * Stato_::Recupero and the three rows of line edits only show a window onto that array, moved by
 * the scroll bar. SetPunteggio loads a T_PunteggioInt_Common into the controls and clears the
 * modified flag; GetPunteggio checks every entry and writes the set back only when all are valid.
 * The Aggiornando flag keeps the controls' own fills from counting as user edits, which set
 * Modificato and emit modificato().
 */
#include "ui/GestoreGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

// The recovery page shows this many entries at once; the scroll bar range and the three arrays of
// controls are sized by it.
constexpr int kRigheRecupero = 3;  // recovery entries shown at a time
constexpr int kLivelloMassimo = 255;

// A number typed by the user: "," and "." both separate the decimals.
std::optional<double> LeggiNumero(const QString& testo) {
  // Both decimal marks are accepted by turning commas into dots and parsing with the C locale, so
  // "1,5" and "1.5" both give 1.5, while "1.000,5" becomes "1.000.5" and is rejected.
  QString t = testo.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = QLocale::c().toDouble(t, &ok);
  // Infinite or NaN results are refused as well as text that does not parse; empty text also fails
  // here, but callers handle empty sides before calling.
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Integers without a fraction, the others without trailing zeros, with the
// decimal separator of the user's language.
QString TestoNumero(double v) {
  // The 1e15 limit keeps the value inside the range where a double converts exactly to qint64, so
  // 3.0 shows as "3".
  if (v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(static_cast<qint64>(v));
  // Eight fixed decimals and then trimming: 2.5 becomes "2.50000000", then "2.5", and "2,5" with a
  // comma locale.
  QString t = QString::number(v, 'f', 8);
  while (t.endsWith(QLatin1Char('0'))) t.chop(1);
  if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  const QString separatore = QLocale().decimalPoint();
  if (separatore != QStringLiteral(".")) t.replace(QLatin1Char('.'), separatore);
  return t;
}

// The accepted grid; it can hand over the text being typed in a cell before
// the entries are read.
class TGrigliaIntervalli final : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;

  // GetPunteggio calls this first so that text still being typed in a cell is in the item before
  // the cells are read.
  void ConfermaModifica() {
    if (state() != QAbstractItemView::EditingState) return;
    QWidget* editor = QApplication::focusWidget();
    // A cell editor is a child of the viewport; if the focus is on some other widget there is no
    // open cell editor to commit.
    if (editor == nullptr || editor->parentWidget() != viewport()) return;
    commitData(editor);
    // Closes with NoHint so the view does not move to another cell.
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }

 protected:
  // Tab and Shift+Tab typed in a cell store it and go on to the next (or
  // previous) control, as Tab does on a cell that is not being typed in.
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    const bool avanti = hint == QAbstractItemDelegate::EditNextItem;
    // Only Tab and Shift+Tab arrive as these two hints; every other way of ending an edit is left
    // to the base class.
    if (!avanti && hint != QAbstractItemDelegate::EditPreviousItem) {
      QTableWidget::closeEditor(editor, hint);
      return;
    }
    // Closing with NoHint stops the table from opening the next cell, and the focus then leaves
    // the grid, as Tab does when no cell is being typed in.
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    focusNextPrevChild(avanti);
  }
};

// A recovery entry as held while it is scrolled out of view.
struct VoceRecupero {
  QString Minimo;
  QString Massimo;
  // Level 1 is the spin box minimum, so an empty entry shows level 1.
  int Livello = 1;
};

}  // namespace

struct TGestoreGrid::Stato_ {
  QTabWidget* Pagine = nullptr;
  TGrigliaIntervalli* Griglia = nullptr;
  QScrollBar* Barra = nullptr;
  std::array<QLabel*, kRigheRecupero> Numeri{};
  std::array<QLineEdit*, kRigheRecupero> Minimi{};
  std::array<QLineEdit*, kRigheRecupero> Massimi{};
  std::array<QSpinBox*, kRigheRecupero> Livelli{};
  QWidget* RigaLink = nullptr;
  QComboBox* Link = nullptr;
  // Holds every recovery entry; the visible rows show entries Inizio() to Inizio() + 2.
  std::array<VoceRecupero, kVoci> Recupero{};
  // Set by user edits and by Azzera, cleared by SetPunteggio; read through Modificato().
  bool Modificato = false;
  bool Aggiornando = false;  // the editor is filling its own controls

  // The scroll bar value is the index of the first recovery entry on screen.
  int Inizio() const { return Barra->value(); }
  // Every grid cell is given an item in the constructor; callers use the returned pointer without
  // checking it.
  QTableWidgetItem* Cella(int riga, int colonna) const { return Griglia->item(riga, colonna); }

  // Shows the recovery entries from the scroll bar's position.
  void Aggiorna() {
    // Setting the spin box would otherwise emit valueChanged and be taken as a user edit; the line
    // edits need no guard, since their textEdited fires only on typing.
    Aggiornando = true;
    for (int r = 0; r < kRigheRecupero; ++r) {
      // The bar never goes above kVoci - kRigheRecupero, so i stays below kVoci.
      const int i = Inizio() + r;
      const VoceRecupero& v = Recupero[std::size_t(i)];
      Numeri[std::size_t(r)]->setText(QString::number(i + 1));
      Minimi[std::size_t(r)]->setText(v.Minimo);
      Massimi[std::size_t(r)]->setText(v.Massimo);
      Livelli[std::size_t(r)]->setValue(v.Livello);
    }
    Aggiornando = false;
  }

  // Cell sizes and the grid's height follow the font.
  void Adatta() {
    const QFontMetrics fm(Griglia->font());
    // The width fits a sample of sign, five digits and two decimals plus a margin of one line
    // height.
    const int larghezza = fm.horizontalAdvance(QStringLiteral("-00000,00")) + fm.height();
    Griglia->horizontalHeader()->setDefaultSectionSize(larghezza);
    for (int c = 0; c < kVoci; ++c) Griglia->setColumnWidth(c, larghezza);
    // Rows get half the font height as padding, at least 6 pixels: with a 16 pixel font a row is
    // 24 pixels high.
    const int altezzaRiga = fm.height() + std::max(6, fm.height() / 2);
    Griglia->verticalHeader()->setDefaultSectionSize(altezzaRiga);
    for (int r = 0; r < 2; ++r) Griglia->setRowHeight(r, altezzaRiga);
    // The fixed height holds the header, both rows and the horizontal scroll bar, which is always
    // on, so the grid never needs vertical scrolling.
    const int altezza = Griglia->horizontalHeader()->sizeHint().height() + 2 * altezzaRiga +
                        Griglia->horizontalScrollBar()->sizeHint().height() +
                        2 * Griglia->frameWidth();
    Griglia->setFixedHeight(altezza);
    for (QLineEdit* l : Minimi) l->setMinimumWidth(larghezza);
    for (QLineEdit* l : Massimi) l->setMinimumWidth(larghezza);
  }

  // Blanks both rows of every interval without signalling; Azzera marks the change once
  // afterwards.
  void SvuotaAccettati() {
    Aggiornando = true;
    for (int c = 0; c < kVoci; ++c)
      for (int r = 0; r < 2; ++r) Cella(r, c)->setText(QString());
    Aggiornando = false;
  }

  // Resets every recovery entry to empty with level 1 and refreshes the three visible rows.
  void SvuotaRecupero() {
    Recupero.fill(VoceRecupero{});
    Aggiorna();
  }
};

// Builds both pages and the hidden link row, then fills the visible recovery rows and sizes the
// grid to the font.
TGestoreGrid::TGestoreGrid(QWidget* parent) : QWidget(parent), d_(new Stato_) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto* principale = new QVBoxLayout(this);
  principale->setContentsMargins(0, 0, 0, 0);
  d_->Pagine = new QTabWidget(this);
  principale->addWidget(d_->Pagine);

  // Page "Accettati": two rows, one column per interval.
  d_->Griglia = new TGrigliaIntervalli(2, kVoci);
  d_->Griglia->setVerticalHeaderLabels({QStringLiteral("Minimo"), QStringLiteral("Massimo")});
  QStringList numeri;
  for (int c = 1; c <= kVoci; ++c) numeri << QString::number(c);
  d_->Griglia->setHorizontalHeaderLabels(numeri);
  d_->Griglia->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  d_->Griglia->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  d_->Griglia->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab goes on to the next control instead of walking through the 42 cells
  // (the arrows move between them).
  d_->Griglia->setTabKeyNavigation(false);
  // Typing over a cell starts its entry; the arrow keys move between cells.
  d_->Griglia->setEditTriggers(
      QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
      QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  d_->Griglia->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  d_->Griglia->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  d_->Griglia->setAccessibleName(QStringLiteral("Intervalli accettati"));
  d_->Griglia->setToolTip(
      QStringLiteral("Intervalli accettati: minimo e massimo di ognuno (vuoto = limite)"));
  // Every cell needs an item from the start, since Cella and GetPunteggio read items without a
  // null check.
  for (int c = 0; c < kVoci; ++c) {
    for (int r = 0; r < 2; ++r) {
      auto* cella = new QTableWidgetItem;
      cella->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      d_->Griglia->setItem(r, c, cella);
    }
  }
  // In a page of its own, so that the page is as tall as the grid.
  auto* paginaAccettati = new QWidget(d_->Pagine);
  auto* colonna = new QVBoxLayout(paginaAccettati);
  colonna->addWidget(d_->Griglia);
  colonna->addStretch(1);
  d_->Pagine->addTab(paginaAccettati, QStringLiteral("Accettati"));

  // Page "Recupero": three entries at a time and a scroll bar.
  auto* pagina = new QWidget(d_->Pagine);
  auto* griglia = new QGridLayout(pagina);
  griglia->addWidget(new QLabel(QStringLiteral("N."), pagina), 0, 0);
  griglia->addWidget(new QLabel(QStringLiteral("Minimo"), pagina), 0, 1);
  griglia->addWidget(new QLabel(QStringLiteral("Massimo"), pagina), 0, 2);
  griglia->addWidget(new QLabel(QStringLiteral("Livello"), pagina), 0, 3);
  for (int r = 0; r < kRigheRecupero; ++r) {
    auto* numero = new QLabel(pagina);
    numero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* minimo = new QLineEdit(pagina);
    auto* massimo = new QLineEdit(pagina);
    auto* livello = new QSpinBox(pagina);
    livello->setRange(1, kLivelloMassimo);
    minimo->setAlignment(Qt::AlignRight);
    massimo->setAlignment(Qt::AlignRight);
    minimo->setAccessibleName(QStringLiteral("Minimo dell'intervallo in recupero"));
    massimo->setAccessibleName(QStringLiteral("Massimo dell'intervallo in recupero"));
    livello->setAccessibleName(QStringLiteral("Livello di recupero"));
    minimo->setToolTip(QStringLiteral("Minimo dell'intervallo (vuoto = limite inferiore)"));
    massimo->setToolTip(QStringLiteral("Massimo dell'intervallo (vuoto = limite superiore)"));
    livello->setToolTip(QStringLiteral("Livello del link che recupera l'errore"));
    griglia->addWidget(numero, r + 1, 0);
    griglia->addWidget(minimo, r + 1, 1);
    griglia->addWidget(massimo, r + 1, 2);
    griglia->addWidget(livello, r + 1, 3);
    d_->Numeri[std::size_t(r)] = numero;
    d_->Minimi[std::size_t(r)] = minimo;
    d_->Massimi[std::size_t(r)] = massimo;
    d_->Livelli[std::size_t(r)] = livello;
    // Visible row r edits entry Inizio() + r, so the same row edits a different entry after
    // scrolling.
    connect(minimo, &QLineEdit::textEdited, this, [this, r](const QString& t) {
      d_->Recupero[std::size_t(d_->Inizio() + r)].Minimo = t;
      SetModificato(true);
      emit modificato();
    });
    connect(massimo, &QLineEdit::textEdited, this, [this, r](const QString& t) {
      d_->Recupero[std::size_t(d_->Inizio() + r)].Massimo = t;
      SetModificato(true);
      emit modificato();
    });
    connect(livello, &QSpinBox::valueChanged, this, [this, r](int v) {
      // Skips the value changes caused by Stato_::Aggiorna filling the spin box.
      if (d_->Aggiornando) return;
      d_->Recupero[std::size_t(d_->Inizio() + r)].Livello = v;
      SetModificato(true);
      emit modificato();
    });
  }
  d_->Barra = new QScrollBar(Qt::Vertical, pagina);
  // The range stops at the last full window, so the three rows always show existing entries.
  d_->Barra->setRange(0, kVoci - kRigheRecupero);
  d_->Barra->setPageStep(kRigheRecupero);
  d_->Barra->setAccessibleName(QStringLiteral("Scorre gli intervalli in recupero"));
  griglia->addWidget(d_->Barra, 1, 4, kRigheRecupero, 1);
  griglia->setColumnStretch(1, 1);
  griglia->setColumnStretch(2, 1);
  griglia->setRowStretch(kRigheRecupero + 1, 1);
  connect(d_->Barra, &QScrollBar::valueChanged, this, [this] { d_->Aggiorna(); });
  d_->Pagine->addTab(pagina, QStringLiteral("Recupero"));

  // The link letter.
  d_->RigaLink = new QWidget(this);
  auto* riga = new QHBoxLayout(d_->RigaLink);
  riga->setContentsMargins(0, 0, 0, 0);
  auto* etichetta = new QLabel(QStringLiteral("Link"), d_->RigaLink);
  d_->Link = new QComboBox(d_->RigaLink);
  // Combo index i stands for letter 'A' + i; SetPunteggio and GetPunteggio convert with that rule.
  for (char c = 'A'; c <= 'Z'; ++c) d_->Link->addItem(QString(QChar(c)));
  d_->Link->setToolTip(QStringLiteral("Link che recupera gli errori degli intervalli in recupero"));
  d_->Link->setAccessibleName(QStringLiteral("Link"));
  etichetta->setBuddy(d_->Link);
  riga->addWidget(etichetta);
  riga->addWidget(d_->Link);
  riga->addStretch(1);
  // Hidden until SetLink(true).
  d_->RigaLink->setVisible(false);
  principale->addWidget(d_->RigaLink);
  connect(d_->Link, &QComboBox::currentIndexChanged, this, [this] {
    if (d_->Aggiornando) return;
    SetModificato(true);
    emit modificato();
  });

  connect(d_->Griglia, &QTableWidget::itemChanged, this, [this] {
    // Fills made by the editor itself are not user changes.
    if (d_->Aggiornando) return;
    SetModificato(true);
    emit modificato();
  });

  d_->Aggiorna();
  d_->Adatta();
}

TGestoreGrid::~TGestoreGrid() {
  delete d_;
}

void TGestoreGrid::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // Cell sizes and the grid's fixed height depend on the font, so they are worked out again when
  // the font or style changes.
  if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) d_->Adatta();
}

// Loads a set: the intervals of state 1 fill the accepted columns in order, those of state 2 fill
// the recovery entries in order, and any other state is skipped, as are intervals beyond kVoci of
// either kind.
void TGestoreGrid::SetPunteggio(const T_PunteggioInt_Common& set) {
  d_->SvuotaAccettati();
  d_->Recupero.fill(VoceRecupero{});
  d_->Aggiornando = true;
  int accettati = 0;
  int recupero = 0;
  // A NumeroDiIntervalli that is negative or larger than the array is clamped, so the loop never
  // reads outside Dati.
  const int n = std::clamp<int>(set.NumeroDiIntervalli, 0, T_PunteggioInt_Common::kIntervalli);
  for (int i = 0; i < n; ++i) {
    const T_Intervallo& v = set.Dati[std::size_t(i)];
    if (v.Stato == 1 && accettati < kVoci) {
      d_->Cella(0, accettati)->setText(TestoNumero(v.Min));
      d_->Cella(1, accettati)->setText(TestoNumero(v.Max));
      ++accettati;
    } else if (v.Stato == 2 && recupero < kVoci) {
      VoceRecupero& r = d_->Recupero[std::size_t(recupero++)];
      r.Minimo = TestoNumero(v.Min);
      r.Massimo = TestoNumero(v.Max);
      // Levels outside 1 to 255 are brought into the spin box's range.
      r.Livello = std::clamp<int>(v.Livello, 1, kLivelloMassimo);
    }
  }
  // A link code outside 'A' to 'Z' shows as 'A'.
  d_->Link->setCurrentIndex(set.LinkCode >= 'A' && set.LinkCode <= 'Z' ? set.LinkCode - 'A' : 0);
  // setValue(0) emits no change when the bar is already at 0, so the rows are refreshed explicitly
  // below.
  d_->Barra->setValue(0);
  d_->Aggiornando = false;
  d_->Aggiorna();
  // A freshly loaded set counts as unmodified, even though filling the controls changed them.
  d_->Modificato = false;
}

// Validates every entry and, only when all pass, replaces the set's intervals and link code; on
// the first error the set is left untouched, the faulty entry gets the focus and the message goes
// to errore and, if asked, to a message box.
bool TGestoreGrid::GetPunteggio(T_PunteggioInt_Common& set, bool numeriInteri, double massimo,
                                double minimo, QString* errore, bool mostraMessaggio) {
  d_->Griglia->ConfermaModifica();

  struct Voce {
    int pagina;
    int indice;
    QString minimo;
    QString massimo;
    int livello;
  };
  std::vector<Voce> voci;
  for (int c = 0; c < kVoci; ++c)
    voci.push_back({Accettati, c, d_->Cella(0, c)->text(), d_->Cella(1, c)->text(), 0});
  for (int i = 0; i < kVoci; ++i) {
    const VoceRecupero& r = d_->Recupero[std::size_t(i)];
    voci.push_back({Recupero, i, r.Minimo, r.Massimo, r.Livello});
  }

  // When both bounds are zero the values are not range-checked, and an empty side then stands for
  // 0.
  const bool limitato = minimo != 0 || massimo != 0;
  auto valido = [&](double v) {
    if (numeriInteri && v != std::floor(v)) return false;
    return !limitato || (v >= minimo && v <= massimo);
  };

  std::array<T_Intervallo, T_PunteggioInt_Common::kIntervalli> intervalli{};
  int n = 0;
  for (const Voce& v : voci) {
    const QString testoMin = v.minimo.trimmed();
    const QString testoMax = v.massimo.trimmed();
    // An entry with both sides empty is no interval and is skipped.
    if (testoMin.isEmpty() && testoMax.isEmpty()) continue;

    QString messaggio;
    bool suMassimo = false;
    // An empty side takes the bound: with minimo 0 and massimo 14, an entry "" to "3" becomes the
    // interval 0 to 3.
    const std::optional<double> lo = testoMin.isEmpty() ? minimo : LeggiNumero(testoMin);
    const std::optional<double> hi = testoMax.isEmpty() ? massimo : LeggiNumero(testoMax);
    if (!lo || !valido(*lo)) {
      messaggio = QStringLiteral("Errore nel valore minimo dell' intervallo");
    } else if (!hi || !valido(*hi)) {
      messaggio = QStringLiteral("Errore nel valore massimo dell' intervallo");
      suMassimo = true;
    } else if (*lo > *hi) {
      messaggio = QStringLiteral("Errore. Il valore minimo è superiore a quello massimo");
    } else {
      for (int j = 0; j < n; ++j) {
        // The intervals are closed, so touching ends clash: 1 to 3 and 3 to 5 are refused because
        // 3 <= 3 and 5 >= 3.
        if (*lo <= intervalli[std::size_t(j)].Max && *hi >= intervalli[std::size_t(j)].Min) {
          messaggio = QStringLiteral("Errore. Gli intervalli non sono contigui");
          break;
        }
      }
    }

    if (!messaggio.isEmpty()) {
      // Show the faulty entry and leave the set as it was.
      d_->Pagine->setCurrentIndex(v.pagina);
      if (v.pagina == Accettati) {
        d_->Griglia->setCurrentCell(suMassimo ? 1 : 0, v.indice);
        d_->Griglia->scrollToItem(d_->Cella(suMassimo ? 1 : 0, v.indice));
        d_->Griglia->setFocus(Qt::OtherFocusReason);
      } else {
        // Scrolls the least needed to bring the entry into view: entry 7 with the window at 0
        // moves the window to 5 and focuses row 2.
        int inizio = d_->Inizio();
        if (v.indice < inizio) inizio = v.indice;
        if (v.indice >= inizio + kRigheRecupero) inizio = v.indice - kRigheRecupero + 1;
        d_->Barra->setValue(inizio);
        QLineEdit* campo = (suMassimo ? d_->Massimi : d_->Minimi)[std::size_t(v.indice - inizio)];
        campo->setFocus(Qt::OtherFocusReason);
        campo->selectAll();
      }
      if (errore != nullptr) *errore = messaggio;
      if (mostraMessaggio) MessaggioProgramma(this, TipoMessaggio::Errore, messaggio);
      return false;
    }

    T_Intervallo& dest = intervalli[std::size_t(n++)];
    dest.Min = *lo;
    dest.Max = *hi;
    dest.Stato = static_cast<std::int16_t>(v.pagina == Accettati ? 1 : 2);
    // Accepted intervals carry level 0; recovery entries keep the level from the spin box.
    dest.Livello = static_cast<std::int16_t>(v.pagina == Accettati ? 0 : v.livello);
  }

  set.Dati = intervalli;
  set.NumeroDiIntervalli = static_cast<std::int16_t>(n);
  // With no current item currentIndex is -1, which max turns into 'A'.
  set.LinkCode = static_cast<char>('A' + std::max(0, d_->Link->currentIndex()));
  if (errore != nullptr) errore->clear();
  return true;
}

// Any page value other than Accettati clears the recovery entries.
void TGestoreGrid::Azzera(int pagina) {
  if (pagina == Accettati)
    d_->SvuotaAccettati();
  else
    d_->SvuotaRecupero();
  // Clearing is a user action, so it marks the editor modified and signals once.
  SetModificato(true);
  emit modificato();
}

void TGestoreGrid::AzzeraTutto() {
  d_->SvuotaAccettati();
  d_->SvuotaRecupero();
  SetModificato(true);
  emit modificato();
}

bool TGestoreGrid::Modificato() const {
  return d_->Modificato;
}

void TGestoreGrid::SetModificato(bool si) {
  d_->Modificato = si;
}

int TGestoreGrid::PaginaCorrente() const {
  return d_->Pagine->currentIndex();
}

void TGestoreGrid::SetPaginaCorrente(int pagina) {
  // Page values outside 0 and 1 are clamped to the nearest page.
  d_->Pagine->setCurrentIndex(std::clamp(pagina, 0, 1));
}

void TGestoreGrid::SetLink(bool si) {
  d_->RigaLink->setVisible(si);
}

// Sets an entry without marking the editor modified; an index outside 0 to kVoci - 1 is ignored.
void TGestoreGrid::ImpostaVoce(int pagina, int i, const QString& minimo, const QString& massimo,
                               int livello) {
  if (i < 0 || i >= kVoci) return;
  if (pagina == Accettati) {
    d_->Aggiornando = true;
    d_->Cella(0, i)->setText(minimo);
    d_->Cella(1, i)->setText(massimo);
    d_->Aggiornando = false;
  } else {
    // The level is clamped to the spin box's range, and the visible rows are refreshed in case
    // this entry is on screen.
    d_->Recupero[std::size_t(i)] = {minimo, massimo, std::clamp(livello, 1, kLivelloMassimo)};
    d_->Aggiorna();
  }
}

QString TGestoreGrid::Minimo(int pagina, int i) const {
  if (i < 0 || i >= kVoci) return {};
  // Reads the stored entry, not the line edit, so it works for recovery entries scrolled out of
  // view.
  return pagina == Accettati ? d_->Cella(0, i)->text() : d_->Recupero[std::size_t(i)].Minimo;
}

QString TGestoreGrid::Massimo(int pagina, int i) const {
  if (i < 0 || i >= kVoci) return {};
  return pagina == Accettati ? d_->Cella(1, i)->text() : d_->Recupero[std::size_t(i)].Massimo;
}

int TGestoreGrid::Livello(int i) const {
  // Indexes out of range give 1, the level an empty entry has.
  return i >= 0 && i < kVoci ? d_->Recupero[std::size_t(i)].Livello : 1;
}

QTabWidget* TGestoreGrid::Pagine() const {
  return d_->Pagine;
}

QTableWidget* TGestoreGrid::Griglia() const {
  return d_->Griglia;
}

QScrollBar* TGestoreGrid::BarraRecupero() const {
  return d_->Barra;
}

QLineEdit* TGestoreGrid::EditMinimo(int riga) const {
  // Takes a visible row (0 to 2), not an entry index; other rows give null.
  return riga >= 0 && riga < kRigheRecupero ? d_->Minimi[std::size_t(riga)] : nullptr;
}

QLineEdit* TGestoreGrid::EditMassimo(int riga) const {
  return riga >= 0 && riga < kRigheRecupero ? d_->Massimi[std::size_t(riga)] : nullptr;
}

QSpinBox* TGestoreGrid::SpinLivello(int riga) const {
  return riga >= 0 && riga < kRigheRecupero ? d_->Livelli[std::size_t(riga)] : nullptr;
}

QComboBox* TGestoreGrid::ComboLink() const {
  return d_->Link;
}

}  // namespace calvendo::ui
