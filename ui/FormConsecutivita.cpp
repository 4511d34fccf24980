/*
 * Builds the form for one consecutive-sign element and copies its data to and from a
 * T_SegniConsecutivi. The three checkable buttons form an exclusive group with ids 0, 1 and 2, and
 * each id indexes kSegni, which turns a button into the stored sign code and back. Two pickers
 * hold set 0 (the numbers of the sign) and set 1 (the accepted runs). Mostra fills the widgets
 * from a copy, Memorizza writes them back, and Svuota clears the pickers only.
 */
#include "ui/FormConsecutivita.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "conditions/CondizioniSegni.h"
#include "ui/GraphPt.h"

namespace calvendo::ui {

namespace {

// Kept in the same order as the buttons: a button id is an index into this array, so reordering
// one without the other would swap the signs that are saved.
constexpr std::array<std::uint8_t, 3> kSegni = {kSegno1, kSegnoX, kSegno2};

}  // namespace

TFormConsecutivita::TFormConsecutivita(TContestoProgramma& contesto, T_Cond_Common& condizione,
                                       bool elementoSingolo, QWidget* parent)
    : TDialogoElementi(contesto, condizione,
                       QStringLiteral("Consecutività  Differenziata dei Segni"), 50,
                       elementoSingolo, false, parent) {
  auto* riquadroSegno = new QGroupBox(QStringLiteral("Segno"), this);
  auto* ls = new QHBoxLayout(riquadroSegno);
  gruppoSegni_ = new QButtonGroup(this);
  gruppoSegni_->setExclusive(true);
  const char* const testi[3] = {"1", "X", "2"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QToolButton(riquadroSegno);
    b->setText(QString::fromLatin1(testi[i]));
    b->setCheckable(true);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setMinimumSize(32, 28);
    b->setToolTip(QStringLiteral("Consecutività del segno %1").arg(QString::fromLatin1(testi[i])));
    gruppoSegni_->addButton(b, i);
    ls->addWidget(b);
    segni_[static_cast<std::size_t>(i)] = b;
  }
  ls->addStretch(1);
  // A click on any sign marks the element as changed through Cambio.
  connect(gruppoSegni_, &QButtonGroup::idClicked, this, [this] { Cambio(); });

  numero_ = NuovoPickerSet(QStringLiteral("Numero di Segni"), false, false);
  numero_->setToolTip(
      QStringLiteral("Quante volte deve comparire il segno perché la condizione si applichi"));
  consecutivita_ = NuovoPickerSet(QStringLiteral("Consecutività"), false, true);
  consecutivita_->setToolTip(QStringLiteral("Le serie più lunghe del segno che sono ammesse"));

  Area()->addWidget(riquadroSegno);
  Area()->addWidget(numero_);
  Area()->addWidget(consecutivita_);
}

void TFormConsecutivita::Mostra(const T_Cond_Common& copia) {
  const auto& c = dynamic_cast<const T_SegniConsecutivi&>(copia);
  int indice = 0;
  for (int i = 0; i < 3; ++i) {
    // A stored sign that matches none of the three leaves the index at 0, so the form then shows
    // "1" checked.
    if (c.Segno == kSegni[static_cast<std::size_t>(i)]) indice = i;
  }
  segni_[static_cast<std::size_t>(indice)]->setChecked(true);
  // Set 0 "Segni", set 1 "Consecutività Ammessa".
  CaricaPicker(*numero_, c.Set(0));
  CaricaPicker(*consecutivita_, c.Set(1));
}

void TFormConsecutivita::Svuota() {
  // The checked sign button is left as it was.
  numero_->Azzera();
  consecutivita_->Azzera();
}

bool TFormConsecutivita::Memorizza(T_Cond_Common& copia, bool /*mostraErrori*/) {
  auto& c = dynamic_cast<T_SegniConsecutivi&>(copia);
  // checkedId is -1 while no button is checked, and clamping it to 0 saves "1" instead of indexing
  // before the array.
  const int indice = std::max(0, gruppoSegni_->checkedId());
  c.Segno = kSegni[static_cast<std::size_t>(indice)];
  numero_->SalvaSet(c.NumSegni());
  consecutivita_->SalvaSet(c.Consecutivita());
  return true;
}

}  // namespace calvendo::ui
