/*
 * Builds the editor for "Sequele" conditions. TEditSequela is a row of one-sign fields for a given
 * sequence. TFormSequele adds the type buttons, a length box, the step choices and the presence
 * picker. Mostra loads a T_Sequela into the controls, Adegua brings the dependent controls into
 * line with the chosen type and step, and Memorizza writes the controls back after SequelaValida
 * has checked a given sequence. Every user change runs Adegua and then Cambio. The flag adeguando_
 * stops the spin-box changes made by Adegua or Mostra from starting that cycle again.
 */
#include "ui/FormSequele.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "conditions/CondizioniSegni.h"
#include "ui/EditColonna.h"
#include "ui/GraphPt.h"

namespace calvendo::ui {

namespace {

// Step buttons: "2".."5" are their own number; "N" and "X" take these ids.
constexpr int kPassoN = 0;
// These ids are 0 and 1, so they never clash with the numeric steps 2..5, and "passo >= 2" alone
// identifies a plain numeric step.
constexpr int kPassoX = 1;

// The shortest window of each type: two signs, three for "T", four for "Q".
int LunghezzaMinima(int tipo) {
  // Types 2, 3 and 6 ("M", "B", "J") give 2, type 4 ("T") gives 3 and type 5 ("Q") gives 4. It is
  // only called for types other than 1, because a given sequence takes its length from its signs.
  return tipo == 4 ? 3 : tipo == 5 ? 4 : 2;
}

// Any other value, including 0 for an unused slot, gives an empty string, so the field stays
// blank.
QString TestoSegno(std::uint8_t s) {
  return s == kSegno1   ? QStringLiteral("1")
         : s == kSegnoX ? QStringLiteral("X")
         : s == kSegno2 ? QStringLiteral("2")
                        : QString();
}

}  // namespace

// ---------------------------------------------------------------------------
// TEditSequela

TEditSequela::TEditSequela(QWidget* parent) : QWidget(parent) {
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(2);
  // Each field holds one sign and is wide enough for two characters plus a margin. Only field 0
  // takes Tab focus, so the whole row is one Tab stop. The event filter handles the arrows and
  // Backspace.
  for (int i = 0; i < kCampi; ++i) {
    auto* c = new TEditSegno(this);
    c->setMaxLength(1);
    c->setFixedWidth(c->fontMetrics().horizontalAdvance(QStringLiteral("XX")) + 12);
    c->setFocusPolicy(i == 0 ? Qt::StrongFocus : Qt::ClickFocus);
    c->setToolTip(QStringLiteral("Segno %1 della sequela").arg(i + 1));
    c->installEventFilter(this);
    // After a sign is typed, the focus moves on only if the next field is within the active count.
    // The change signal is emitted for erasures as well.
    connect(c, &QLineEdit::textEdited, this, [this, i](const QString& t) {
      if (!t.isEmpty() && i + 1 < attivi_) Vai(i + 1);
      emit modificato();
    });
    l->addWidget(c);
    campi_[static_cast<std::size_t>(i)] = c;
  }
  l->addStretch(1);
  // Focus given to the row, for example through a label buddy, lands on the first field.
  setFocusProxy(campi_[0]);
}

void TEditSequela::SetSequela(const T_Colonna& sequela) {
  // Field i shows sequence slot i+1. Slots are 1-based, so slot 0 is never shown.
  for (int i = 0; i < kCampi; ++i) {
    campi_[static_cast<std::size_t>(i)]->setText(
        TestoSegno(sequela.Segni[static_cast<std::size_t>(i + 1)]));
  }
  // This is reapplied after filling, because a field beyond the active count stays enabled only
  // while it holds a sign, and the new text may change which fields those are.
  SetCampiAttivi(attivi_);
}

T_Colonna TEditSequela::Sequela() const {
  T_Colonna s{};
  for (int i = 0; i < kCampi; ++i) {
    const QString t = campi_[static_cast<std::size_t>(i)]->text();
    // Any text other than these three, including an empty field, becomes 0.
    s.Segni[static_cast<std::size_t>(i + 1)] = t == QLatin1String("1")   ? kSegno1
                                               : t == QLatin1String("X") ? kSegnoX
                                               : t == QLatin1String("2") ? kSegno2
                                                                         : 0;
  }
  return s;
}

int TEditSequela::NumeroSegni() const {
  // Counts every filled field, including any that come after a gap.
  return static_cast<int>(std::count_if(campi_.begin(), campi_.end(),
                                        [](const TEditSegno* c) { return !c->text().isEmpty(); }));
}

int TEditSequela::PrimoCampoVuoto() const {
  for (int i = 0; i < kCampi; ++i) {
    if (campi_[static_cast<std::size_t>(i)]->text().isEmpty()) return i;
  }
  // Returns kCampi when every field holds a sign.
  return kCampi;
}

bool TEditSequela::Contigua() const {
  // The row is contiguous when the first empty index equals the filled count. "1","X","" gives 2
  // and 2, so it is contiguous; "1","","2" gives 1 and 2, so it is not. An all-empty row gives 0
  // and 0 and counts as contiguous.
  return PrimoCampoVuoto() == NumeroSegni();
}

void TEditSequela::SetCampiAttivi(int n) {
  // The value is clamped to 1..kCampi, so field 0 is always usable. A filled field beyond the
  // limit stays enabled so that it can still be erased.
  attivi_ = std::clamp(n, 1, kCampi);
  for (int i = 0; i < kCampi; ++i) {
    TEditSegno* c = campi_[static_cast<std::size_t>(i)];
    c->setEnabled(i < attivi_ || !c->text().isEmpty());
  }
}

void TEditSequela::Vai(int i) {
  // An index past either end, or a disabled field, is ignored. Arrows at the ends of the row
  // therefore move nothing.
  if (i < 0 || i >= kCampi || !campi_[static_cast<std::size_t>(i)]->isEnabled()) return;
  TEditSegno* c = campi_[static_cast<std::size_t>(i)];
  c->setFocus(Qt::OtherFocusReason);
  c->selectAll();
}

bool TEditSequela::eventFilter(QObject* oggetto, QEvent* evento) {
  // Only the sign fields are handled here; any other watched object goes to the base filter.
  const auto it = std::find(campi_.begin(), campi_.end(), oggetto);
  if (it == campi_.end()) return QWidget::eventFilter(oggetto, evento);
  const int i = static_cast<int>(it - campi_.begin());
  TEditSegno* c = *it;
  if (evento->type() == QEvent::FocusIn) {
    // A typed sign replaces the one in the field.
    QTimer::singleShot(0, c, [c] { c->selectAll(); });
  } else if (evento->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(evento);
    // Left leaves the field only when the cursor is at its start or some text is selected, as
    // happens after focus-in. The key is consumed even when Vai refuses to move.
    if (k->key() == Qt::Key_Left && (c->cursorPosition() == 0 || c->hasSelectedText())) {
      Vai(i - 1);
      return true;
    }
    if (k->key() == Qt::Key_Right &&
        (c->cursorPosition() == c->text().size() || c->hasSelectedText())) {
      Vai(i + 1);
      return true;
    }
    // In a filled field Backspace erases as usual. Only an empty field sends the focus back to the
    // previous one.
    if (k->key() == Qt::Key_Backspace && c->text().isEmpty()) {
      Vai(i - 1);
      return true;
    }
    if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) && k->modifiers() == 0) {
      // Not the column editor's rows: nothing above or below.
      return true;
    }
  }
  return QWidget::eventFilter(oggetto, evento);
}

// ---------------------------------------------------------------------------
// TFormSequele

TFormSequele::TFormSequele(TContestoProgramma& contesto, T_Cond_Common& condizione,
                           bool elementoSingolo, QWidget* parent)
    : TDialogoElementi(contesto, condizione, QStringLiteral("Sequele"), 70, elementoSingolo, false,
                       parent) {
  // The number of usable sign fields is one less than the column length, kept within 2..kCampi. A
  // column of 14 gives 12, and a column of 9 gives 8.
  const int massimo = std::clamp(LunghezzaColonna() - 1, 2, TEditSequela::kCampi);

  // Each button is checkable. Only one button at a time can be checked because each button joins a
  // QButtonGroup, which is exclusive by default.
  auto pulsante = [this](QWidget* genitore, const QString& testo, const QString& aiuto) {
    auto* b = new QToolButton(genitore);
    b->setText(testo);
    b->setToolTip(aiuto);
    b->setCheckable(true);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setMinimumSize(30, 26);
    return b;
  };

  // Type.
  auto* riquadroTipo = new QGroupBox(QStringLiteral("Tipo"), this);
  auto* lt = new QHBoxLayout(riquadroTipo);
  gruppoTipi_ = new QButtonGroup(this);
  const char* const testiTipo[6] = {"P", "M", "B", "T", "Q", "J"};
  const char* const aiutiTipo[6] = {
      "Sequela data (scritta sotto)", "Monotermine: un solo segno",
      "Bitermine: due segni diversi", "Tritermine: tutti e tre i segni",
      "Quattro segni diversi",        "Generica: la sequela più frequente"};
  for (int t = 1; t <= 6; ++t) {
    auto* b = pulsante(riquadroTipo, QString::fromLatin1(testiTipo[t - 1]),
                       QString::fromUtf8(aiutiTipo[t - 1]));
    // The button id equals the type number 1..6, so checkedId gives the type directly and
    // tipi_[t-1] maps the type back to its button.
    gruppoTipi_->addButton(b, t);
    lt->addWidget(b);
    tipi_[static_cast<std::size_t>(t - 1)] = b;
  }
  lt->addStretch(1);

  // The given sequence and the length.
  auto* riquadroSequela = new QGroupBox(QStringLiteral("Sequela"), this);
  auto* lq = new QGridLayout(riquadroSequela);
  sequela_ = new TEditSequela(riquadroSequela);
  sequela_->SetCampiAttivi(massimo);
  lunghezza_ = new QSpinBox(riquadroSequela);
  auto* etLunghezza = new QLabel(QStringLiteral("&Lunghezza"), riquadroSequela);
  etLunghezza->setBuddy(lunghezza_);
  lq->addWidget(sequela_, 0, 0, 1, 3);
  lq->addWidget(etLunghezza, 1, 0);
  lq->addWidget(lunghezza_, 1, 1);
  lq->setColumnStretch(2, 1);

  // Steps.
  auto* riquadroPasso = new QGroupBox(QStringLiteral("Passo"), this);
  auto* lp = new QGridLayout(riquadroPasso);
  gruppoPassi_ = new QButtonGroup(this);
  auto* rigaPassi = new QHBoxLayout;
  for (int n = 2; n <= 5; ++n) {
    auto* b = pulsante(riquadroPasso, QString::number(n),
                       QStringLiteral("Avanza di %1 segni, trovata o no").arg(n));
    // Each numeric step button uses its own number as its id, so checkedId returns the step
    // itself.
    gruppoPassi_->addButton(b, n);
    rigaPassi->addWidget(b);
  }
  auto* bn = pulsante(riquadroPasso, QStringLiteral("N"),
                      QStringLiteral("Le sequele trovate non si sovrappongono"));
  gruppoPassi_->addButton(bn, kPassoN);
  rigaPassi->addWidget(bn);
  auto* bx = pulsante(riquadroPasso, QStringLiteral("X"), QStringLiteral("Passi scelti sotto"));
  gruppoPassi_->addButton(bx, kPassoX);
  rigaPassi->addWidget(bx);
  rigaPassi->addStretch(1);
  // Both step boxes run from 1 to the column length minus 1, and never below 1. A column of 14
  // gives 1..13.
  const int massimoPasso = std::max(1, LunghezzaColonna() - 1);
  passoTrovata_ = new QSpinBox(riquadroPasso);
  passoTrovata_->setRange(1, massimoPasso);
  passoNonTrovata_ = new QSpinBox(riquadroPasso);
  passoNonTrovata_->setRange(1, massimoPasso);
  auto* etTrovata = new QLabel(QStringLiteral("&Trovata"), riquadroPasso);
  etTrovata->setBuddy(passoTrovata_);
  auto* etNonTrovata = new QLabel(QStringLiteral("&Non trovata"), riquadroPasso);
  etNonTrovata->setBuddy(passoNonTrovata_);
  lp->addLayout(rigaPassi, 0, 0, 1, 5);
  lp->addWidget(etTrovata, 1, 0);
  lp->addWidget(passoTrovata_, 1, 1);
  lp->addWidget(etNonTrovata, 1, 2);
  lp->addWidget(passoNonTrovata_, 1, 3);
  lp->setColumnStretch(4, 1);

  presenze_ = NuovoPickerSet(QStringLiteral("Presenze"), true, true);

  auto* riga = new QHBoxLayout;
  riga->addWidget(riquadroTipo);
  riga->addWidget(riquadroPasso, 1);
  Area()->addLayout(riga);
  Area()->addWidget(riquadroSequela);
  Area()->addWidget(presenze_);

  // Every control change runs Adegua before Cambio, so the dependent controls are already in line
  // when the dialog reacts.
  connect(gruppoTipi_, &QButtonGroup::idClicked, this, [this] {
    Adegua();
    Cambio();
  });
  connect(gruppoPassi_, &QButtonGroup::idClicked, this, [this] {
    Adegua();
    Cambio();
  });
  connect(sequela_, &TEditSequela::modificato, this, [this] {
    Adegua();
    Cambio();
  });
  for (QSpinBox* s : {lunghezza_, passoTrovata_, passoNonTrovata_}) {
    // Values set by Adegua or Mostra themselves are ignored through adeguando_, which prevents
    // recursion. Only edits made by the user reach Adegua and Cambio.
    connect(s, &QSpinBox::valueChanged, this, [this] {
      if (adeguando_) return;
      Adegua();
      Cambio();
    });
  }
}

// The button is found by its text, so the labels "2".."5", "N" and "X" act as keys. Any other text
// returns nullptr.
QToolButton* TFormSequele::PulsantePasso(const QString& testo) const {
  for (QAbstractButton* b : gruppoPassi_->buttons()) {
    if (b->text() == testo) return static_cast<QToolButton*>(b);
  }
  return nullptr;
}

int TFormSequele::Tipo() const {
  // checkedId is -1 while no type is checked, and that case is read as type 1 ("P").
  return std::max(1, gruppoTipi_->checkedId());
}

void TFormSequele::Adegua() {
  // The flag is raised while this method runs, so its own setValue calls do not trigger Adegua
  // again through the spin-box slots.
  adeguando_ = true;
  const int tipo = Tipo();
  const int massimo = std::clamp(LunghezzaColonna() - 1, 2, TEditSequela::kCampi);
  const bool fissata = tipo == 1;
  sequela_->setEnabled(fissata);
  if (fissata) {
    // The length of a given sequence is the number of its signs.
    lunghezza_->setRange(0, TEditSequela::kCampi);
    lunghezza_->setValue(sequela_->NumeroSegni());
    lunghezza_->setEnabled(false);
  } else {
    const int minimo = LunghezzaMinima(tipo);
    // For example, type "T" with a column of 14 gets the range 3..12. The max keeps the range
    // valid when the minimum is larger: type "Q" with a column of 3 gets 4..4.
    lunghezza_->setRange(minimo, std::max(minimo, massimo));
    lunghezza_->setEnabled(true);
  }
  // Steps 2..5 go into both boxes. N sets the found step to the length, so a found sequence is
  // skipped whole, and the not-found step to 1: a length of 5 gives 5 and 1. With X, or with no
  // step checked, the boxes keep their values, and only X makes them editable.
  const int passo = gruppoPassi_->checkedId();
  if (passo >= 2) {
    passoTrovata_->setValue(passo);
    passoNonTrovata_->setValue(passo);
  } else if (passo == kPassoN) {
    passoTrovata_->setValue(lunghezza_->value());
    passoNonTrovata_->setValue(1);
  }
  passoTrovata_->setEnabled(passo == kPassoX);
  passoNonTrovata_->setEnabled(passo == kPassoX);
  adeguando_ = false;
}

void TFormSequele::Mostra(const T_Cond_Common& copia) {
  // The dynamic_cast to a reference throws std::bad_cast if the condition is not a T_Sequela.
  const auto& c = dynamic_cast<const T_Sequela&>(copia);
  adeguando_ = true;
  // A stored type outside 1..6 is clamped, so 0 shows as "P" and 9 as "J".
  const int tipo = std::clamp(static_cast<int>(c.Tipo), 1, 6);
  tipi_[static_cast<std::size_t>(tipo - 1)]->setChecked(true);
  sequela_->SetSequela(c.Sequela);
  if (tipo != 1) {
    const int minimo = LunghezzaMinima(tipo);
    // This range uses kCampi rather than the column-based maximum. Adegua at the end narrows it,
    // and setRange clamps the value to fit.
    lunghezza_->setRange(minimo, std::max(minimo, TEditSequela::kCampi));
    lunghezza_->setValue(std::max(minimo, static_cast<int>(c.Lunghezza)));
  }
  // The step button is rebuilt from the stored numbers. Equal steps 2..5 check that number. A
  // not-found step of 1 with the found step equal to a length of at least 2 checks N. Anything
  // else checks X. So 3/3 gives "3", 4/1 with length 4 gives N, and 1/1 gives X.
  int passo = kPassoX;
  if (c.PassoTrovata == c.PassoNonTrovata && c.PassoTrovata >= 2 && c.PassoTrovata <= 5) {
    passo = c.PassoTrovata;
  } else if (c.PassoNonTrovata == 1 && c.PassoTrovata == c.Lunghezza && c.Lunghezza >= 2) {
    passo = kPassoN;
  }
  gruppoPassi_->button(passo)->setChecked(true);
  // The raw values always go into the boxes. Adegua then overwrites them when a numeric step or N
  // is checked.
  passoTrovata_->setValue(c.PassoTrovata);
  passoNonTrovata_->setValue(c.PassoNonTrovata);
  CaricaPicker(*presenze_, c.Set(0));
  // Adegua runs last. It also sets adeguando_ back to false, which ends the guard raised above.
  Adegua();
}

void TFormSequele::Svuota() {
  // Only the presence picker is cleared; the type, sequence and step controls keep their state.
  presenze_->Azzera();
}

bool TFormSequele::SequelaValida(bool mostra, bool perStatistiche) {
  // Contiguity is checked first, so a sequence with a gap reports the gap rather than the count,
  // and the focus goes to the first empty field.
  if (!sequela_->Contigua()) {
    Rifiuta(QStringLiteral("La sequela non è contigua."),
            sequela_->Campo(std::min(sequela_->PrimoCampoVuoto(), TEditSequela::kCampi - 1)),
            mostra);
    return false;
  }
  if (sequela_->NumeroSegni() < 2) {
    Rifiuta(perStatistiche ? QStringLiteral("La lunghezza della sequela è inferiore a due.")
                           : QStringLiteral("La Lunghezza della sequela è inferiore a due."),
            sequela_->Campo(std::min(sequela_->NumeroSegni(), TEditSequela::kCampi - 1)), mostra);
    return false;
  }
  return true;
}

bool TFormSequele::Memorizza(T_Cond_Common& copia, bool mostraErrori) {
  auto& c = dynamic_cast<T_Sequela&>(copia);
  const int tipo = Tipo();
  // Only a given sequence is validated. On failure the copy is left unchanged and false is
  // returned.
  if (tipo == 1 && !SequelaValida(mostraErrori, false)) return false;
  c.Tipo = tipo;
  c.Sequela = sequela_->Sequela();
  // For "P" the length is the number of typed signs, not the value in the spin box.
  c.Lunghezza = tipo == 1 ? sequela_->NumeroSegni() : lunghezza_->value();
  const int passo = gruppoPassi_->checkedId();
  // This follows the same mapping as Adegua. X, or no checked step (-1), takes the values from the
  // two boxes.
  if (passo >= 2) {
    c.PassoTrovata = c.PassoNonTrovata = passo;
  } else if (passo == kPassoN) {
    c.PassoTrovata = c.Lunghezza;
    c.PassoNonTrovata = 1;
  } else {
    c.PassoTrovata = passoTrovata_->value();
    c.PassoNonTrovata = passoNonTrovata_->value();
  }
  presenze_->SalvaSet(c.Presenze());
  return true;
}

std::unique_ptr<T_Cond_Common> TFormSequele::CondizioneDaAnalizzare(int& parte) {
  // Before an analysis, an invalid given sequence always shows its message and gives nullptr.
  // Otherwise the base class builds the condition.
  if (Tipo() == 1 && !SequelaValida(true, true)) return nullptr;
  return TDialogoElementi::CondizioneDaAnalizzare(parte);
}

}  // namespace calvendo::ui
