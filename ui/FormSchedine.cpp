/*
 * Finds and shows the slips of a column set that hold a column with a chosen score against the
 * winning column. SchedineConPunteggio groups the columns, in order, into slips of one or two and
 * keeps the index of each slip that has a matching column. TFormVisVin keeps its own copy of the
 * columns and rebuilds that list in Aggiorna whenever a score button is clicked. The panel then
 * pulls each slip when it needs it through Schedina, which marks the columns that reach the score.
 */
#include "ui/FormSchedine.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "reduction/Vincite.h"

namespace calvendo::ui {

bool ColonnaConPunteggio(const T_Colonna& colonna, const T_Colonna& colVin, int punteggio) {
  const int p = CalcolaPunti(colonna, colVin);
  return p == punteggio || (punteggio == 7 && p >= 7);
}

std::vector<std::uint32_t> SchedineConPunteggio(const std::vector<T_Colonna>& colonne,
                                                int colPerSchedina, const T_Colonna& colVin,
                                                int punteggio) {
  std::vector<std::uint32_t> schedine;
  // Slips hold one or two columns; any other count is clamped. E.g. 5 columns at two per slip make
  // slips 0, 1 and 2, the last holding only column 4.
  const auto n = static_cast<std::size_t>(std::clamp(colPerSchedina, 1, 2));
  for (std::size_t i = 0; i < colonne.size(); i += n) {
    for (std::size_t k = i; k < i + n && k < colonne.size(); ++k) {
      // One matching column is enough; the break keeps a slip from being listed twice.
      if (ColonnaConPunteggio(colonne[k], colVin, punteggio)) {
        schedine.push_back(static_cast<std::uint32_t>(i / n));
        break;
      }
    }
  }
  return schedine;
}

TFormVisVin::TFormVisVin(const T_GestoreListaColonne& colonne, const T_Colonna& colVin,
                         const TVincite& ris, int colPerSchedina, QWidget* parent)
    : QDialog(parent),
      colonne_(ColonneDiLista(colonne)),
      colVin_(colVin),
      colPerSchedina_(std::clamp(colPerSchedina, 1, 2)) {
  setObjectName(QStringLiteral("FormVisVin"));
  setWindowTitle(QStringLiteral("Schedine"));
  setMinimumSize(560, 460);

  auto* riga = new QHBoxLayout();
  riga->addWidget(new QLabel(QStringLiteral("Punteggio:"), this));
  gruppo_ = new QButtonGroup(this);
  gruppo_->setExclusive(true);
  for (int i = 0; i < 8; ++i) {
    auto* b = new QPushButton(QString::number(i), this);
    b->setObjectName(QStringLiteral("S%1").arg(i));
    b->setCheckable(true);
    b->setFixedWidth(36);
    gruppo_->addButton(b, i);
    punteggi_[static_cast<std::size_t>(i)] = b;
    riga->addWidget(b);
  }
  riga->addStretch();
  visScontrini_ = new QCheckBox(QStringLiteral("Vis. N. Scontrini"), this);
  visScontrini_->setObjectName(QStringLiteral("VisScontrini"));
  colPerScontrino_ = new QSpinBox(this);
  colPerScontrino_->setObjectName(QStringLiteral("ColPerScontrino"));
  colPerScontrino_->setRange(1, 9999);
  // The default receipt size depends on the columns per slip: 10 with two, 5 with one.
  colPerScontrino_->setValue(colPerSchedina_ == 2 ? 10 : 5);
  colPerScontrino_->setToolTip(QStringLiteral("Colonne per scontrino"));
  riga->addWidget(visScontrini_);
  riga->addWidget(colPerScontrino_);

  pannello_ = new TPannelloSchedine(colPerSchedina_, this);
  riepilogo_ = new QLabel(this);
  riepilogo_->setObjectName(QStringLiteral("Riepilogo"));
  auto* chiudi = new QPushButton(QStringLiteral("Chiudi"), this);
  auto* pulsanti = new QHBoxLayout();
  pulsanti->addWidget(riepilogo_);
  pulsanti->addStretch();
  pulsanti->addWidget(chiudi);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(riga);
  layout->addWidget(pannello_, 1);
  layout->addLayout(pulsanti);

  // Only the scores that some settina reached can be chosen; the best one is.
  int migliore = -1;
  // migliore ends on the highest score whose count is above zero. With none, no button is checked,
  // Punteggio gives -1 and the list stays empty.
  for (int i = 0; i < 8; ++i) {
    const bool presente = ris[i] > 0;
    punteggi_[static_cast<std::size_t>(i)]->setEnabled(presente);
    if (presente) migliore = i;
  }
  if (migliore >= 0) punteggi_[static_cast<std::size_t>(migliore)]->setChecked(true);

  // A receipt size of 0 tells the panel not to number receipts; the spin box is enabled only while
  // the checkbox is on.
  auto scontrini = [this] {
    colPerScontrino_->setEnabled(visScontrini_->isChecked());
    pannello_->SetColPerScontrino(visScontrini_->isChecked() ? colPerScontrino_->value() : 0);
  };
  connect(visScontrini_, &QCheckBox::toggled, this, scontrini);
  connect(colPerScontrino_, &QSpinBox::valueChanged, this, scontrini);
  // setChecked in the constructor emits no idClicked, so the constructor also calls Aggiorna
  // directly at its end.
  connect(gruppo_, &QButtonGroup::idClicked, this, [this] { Aggiorna(); });
  connect(chiudi, &QPushButton::clicked, this, &QDialog::accept);
  scontrini();
  Aggiorna();
}

int TFormVisVin::Punteggio() const {
  return gruppo_->checkedId();
}

TSchedinaVin TFormVisVin::Schedina(std::size_t i) const {
  // schedine_[i] turns the panel's row number into a slip index; Vis marks the columns of that
  // slip that reach the chosen score.
  TSchedinaVin s = SchedinaDiIndice(colonne_, colPerSchedina_, schedine_[i]);
  for (int k = 0; k < s.Colonne; ++k) {
    const auto kk = static_cast<std::size_t>(k);
    s.Vis[kk] = ColonnaConPunteggio(s.Dati[kk], colVin_, Punteggio());
  }
  return s;
}

void TFormVisVin::Aggiorna() {
  const int punteggio = Punteggio();
  schedine_.clear();
  if (punteggio >= 0) {
    schedine_ = SchedineConPunteggio(colonne_, colPerSchedina_, colVin_, punteggio);
  }
  riepilogo_->setText(QStringLiteral("Schedine: %1").arg(schedine_.size()));
  // The panel gets a function that builds slip i through Schedina, not the slips themselves, plus
  // a pointer to colVin_; both stay valid only while this dialog exists.
  pannello_->Imposta(
      schedine_.size(), [this](std::size_t i) { return Schedina(i); }, &colVin_);
}

void TFormVisVin::AggiornaSchedine() {
  pannello_->AggiornaSchedine();
}

}  // namespace calvendo::ui
