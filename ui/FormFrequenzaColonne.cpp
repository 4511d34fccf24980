/*
 * Shows, for the column list given, how many columns play each sign of matches 1-12 and each exact
 * score of matches 13-15. The counts are taken once, when the window is built, into f_, so later
 * changes to the list do not show here. Two exclusive tool buttons only switch Mostra between raw
 * counts and percentages of the number of columns, rewriting every cell of both grids each time.
 */
#include "ui/FormFrequenzaColonne.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/FormAnalisiStorica.h"
#include "ui/Griglia.h"

namespace calvendo::ui {

TFormFrequenzaColonne::TFormFrequenzaColonne(const T_GestoreListaColonne& lista, QWidget* parent)
    : QDialog(parent), f_(FrequenzeNelleColonne(lista)) {
  setWindowTitle(QStringLiteral("Frequenza dei Segni e dei risultati nelle colonne"));
  setMinimumSize(720, 520);

  auto* selettori = new QHBoxLayout;
  auto* gruppo = new QButtonGroup(this);
  // The two views are the user's choice, which the window keeps between
  // openings; the figures are always those of the list given.
  percentuali_ = new QToolButton(this);
  percentuali_->setObjectName(QStringLiteral("Percentuali"));
  percentuali_->setText(QStringLiteral("%"));
  valori_ = new QToolButton(this);
  valori_->setObjectName(QStringLiteral("Valori"));
  valori_->setText(QStringLiteral("Val."));
  for (QToolButton* b : {percentuali_, valori_}) {
    b->setCheckable(true);
    b->setMinimumWidth(40);
    gruppo->addButton(b);
    selettori->addWidget(b);
  }
  selettori->addStretch();
  selettori->addWidget(new QLabel(QStringLiteral("Colonne: %1").arg(f_.NumeroColonne), this));

  // Twelve rows, one per match of the sign sections, with the match number in column 0.
  grigliaSegni_ = CreaGriglia(
      {QStringLiteral("Casella"), QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("2")},
      12, this);
  // After "Partita", one column per score name from index 1 to kNumeroRisultati; index 0 of
  // NomiRisultati gets no column.
  QStringList colonneRisultati = {QStringLiteral("Partita")};
  for (int k = 1; k <= kNumeroRisultati; ++k) {
    colonneRisultati << QString::fromLatin1(NomiRisultati[k].data(),
                                            static_cast<qsizetype>(NomiRisultati[k].size()));
  }
  grigliaRisultati_ = CreaGriglia(colonneRisultati, 3, this);
  // About four rows high (header plus three matches) with a small margin, so the score grid does
  // not grow with the window.
  grigliaRisultati_->setMaximumHeight(
      grigliaRisultati_->verticalHeader()->defaultSectionSize() * 4 + 8);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(selettori);
  layout->addWidget(grigliaSegni_, 3);
  layout->addWidget(grigliaRisultati_, 1);
  layout->addWidget(PulsantiStampaEsporta(grigliaSegni_, this));

  connect(percentuali_, &QToolButton::toggled, this, [this](bool scelto) {
    if (scelto) Mostra(true);
  });
  connect(valori_, &QToolButton::toggled, this, [this](bool scelto) {
    if (scelto) Mostra(false);
  });
  // Checking Valori emits toggled, which first fills the grids with counts; until then they are
  // empty.
  valori_->setChecked(true);
}

void TFormFrequenzaColonne::Mostra(bool percentuali) {
  // Percentages divide by the number of columns; with none, every percentage shows 0 instead of
  // dividing by zero. For example, 25 of 200 columns show 12.50 for a sign (2 decimals) and 12.5
  // for a score (1 decimal).
  const double n = static_cast<double>(f_.NumeroColonne);
  auto testo = [&](std::int64_t conteggio, int decimali) {
    if (!percentuali) return QString::number(conteggio);
    return Numero(n > 0 ? 100.0 * static_cast<double>(conteggio) / n : 0.0, decimali);
  };
  for (int partita = 1; partita <= 12; ++partita) {
    // Segni is indexed by the position PosizioneDiPartita gives for the match, not by the match
    // number minus one.
    const int pos = PosizioneDiPartita(partita);
    ImpostaCella(grigliaSegni_, partita - 1, 0, QString::number(partita));
    ImpostaCella(grigliaSegni_, partita - 1, 1, testo(f_.Segni[pos][kSegno1], 2));
    ImpostaCella(grigliaSegni_, partita - 1, 2, testo(f_.Segni[pos][kSegnoX], 2));
    ImpostaCella(grigliaSegni_, partita - 1, 3, testo(f_.Segni[pos][kSegno2], 2));
  }
  for (int m = 1; m <= 3; ++m) {
    // Risultati is indexed 1..3 by match within the score section, shown as matches 13..15.
    ImpostaCella(grigliaRisultati_, m - 1, 0, QString::number(12 + m));
    for (int k = 1; k <= kNumeroRisultati; ++k) {
      ImpostaCella(grigliaRisultati_, m - 1, k, testo(f_.Risultati[m][k], 1));
    }
  }
}

}  // namespace calvendo::ui
