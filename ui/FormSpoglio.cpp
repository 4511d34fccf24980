#include "ui/FormSpoglio.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "core/Contesto.h"
#include "reduction/Vincite.h"

namespace calvendo::ui {

std::optional<unsigned> LeggiCampoColonna(int partita, const QString& testo) {
  const QString t = testo.trimmed().toUpper();
  if (t.isEmpty() || t == QStringLiteral(".")) return 0u;
  unsigned m = 0;
  if (partita <= 12) {
    for (const QChar ch : t) {
      unsigned s = 0;
      if (ch == QLatin1Char('1')) {
        s = kSegno1;
      } else if (ch == QLatin1Char('X')) {
        s = kSegnoX;
      } else if (ch == QLatin1Char('2')) {
        s = kSegno2;
      } else {
        return std::nullopt;
      }
      m |= s;
    }
    return m;
  }
  for (const QString& nome : t.split(QLatin1Char('+'))) {
    int trovato = 0;
    for (int k = 1; k <= kNumeroRisultati; ++k) {
      const auto& n = NomiRisultati[static_cast<std::size_t>(k)];
      if (nome.trimmed() ==
          QString::fromLatin1(n.data(), static_cast<qsizetype>(n.size())).toUpper()) {
        trovato = k;
        break;
      }
    }
    if (trovato == 0) return std::nullopt;
    m |= 1u << (trovato - 1);
  }
  return m;
}

TFormSpoglio::TFormSpoglio(TContestoProgramma& contesto, QWidget* parent)
    : QDialog(parent), colonne_(contesto) {
  setObjectName(QStringLiteral("FormSpoglio"));
  setWindowTitle(QStringLiteral("Spoglio"));
  if (contesto.Sistema != nullptr) colonne_.Copia(contesto.Sistema->ListaColonne.First);

  auto* gruppoColonna = new QGroupBox(QStringLiteral("Colonna Vincente"), this);
  auto* grigliaColonna = new QGridLayout(gruppoColonna);
  for (int p = 1; p <= kNumeroPartite; ++p) {
    auto* campo = new QLineEdit(gruppoColonna);
    campo->setObjectName(QStringLiteral("Partita%1").arg(p));
    campo->setMaximumWidth(p <= 12 ? 60 : 160);
    campo->setToolTip(
        p <= 12 ? QStringLiteral("Segni: 1, X, 2 (\".\" = non giocata)")
                : QStringLiteral("Risultati esatti uniti da \"+\" (\".\" = non giocata)"));
    campi_[static_cast<std::size_t>(p - 1)] = campo;
    const int riga = (p - 1) % 5;
    const int colonna = ((p - 1) / 5) * 2;
    grigliaColonna->addWidget(new QLabel(QString::number(p), gruppoColonna), riga, colonna);
    grigliaColonna->addWidget(campo, riga, colonna + 1);
    connect(campo, &QLineEdit::textChanged, this, &TFormSpoglio::EditColonnaModificato);
  }

  auto* gruppoRis = new QGroupBox(QStringLiteral("Settine per Punteggio"), this);
  auto* grigliaRis = new QGridLayout(gruppoRis);
  for (int i = 0; i < 8; ++i) {
    auto* l = new QLabel(QStringLiteral("0"), gruppoRis);
    l->setObjectName(QStringLiteral("Punti%1").arg(i));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(80);
    contatori_[static_cast<std::size_t>(i)] = l;
    grigliaRis->addWidget(new QLabel(QStringLiteral("Punti %1 :").arg(PunteggioStr(i)), gruppoRis),
                          i, 0);
    grigliaRis->addWidget(l, i, 1);
  }

  barre_ = new QBarSet(QStringLiteral("Settine"));
  QStringList categorie;
  for (int i = 0; i < 8; ++i) {
    barre_->append(0);
    categorie << PunteggioStr(i);
  }
  auto* serie = new QHorizontalBarSeries();
  serie->append(barre_);
  auto* chart = new QChart();
  chart->addSeries(serie);
  auto* asseCategorie = new QBarCategoryAxis(chart);
  asseCategorie->append(categorie);
  chart->addAxis(asseCategorie, Qt::AlignLeft);
  serie->attachAxis(asseCategorie);
  asseValori_ = new QValueAxis(chart);
  asseValori_->setLabelFormat(QStringLiteral("%d"));
  asseValori_->setRange(0, 1);
  chart->addAxis(asseValori_, Qt::AlignBottom);
  serie->attachAxis(asseValori_);
  chart->legend()->hide();
  grafico_ = new QChartView(chart, this);  // the view owns the chart
  grafico_->setMinimumSize(320, 240);

  azzera_ = new QPushButton(QStringLiteral("Azzera"), this);
  azzera_->setObjectName(QStringLiteral("Azzera"));
  schedine_ = new QPushButton(QStringLiteral("Schedine"), this);
  schedine_->setObjectName(QStringLiteral("Schedine"));
  schedine_->setToolTip(QStringLiteral("Schedine con il punteggio scelto: non ancora disponibile"));
  debug_ = new QPushButton(QStringLiteral("Debug"), this);
  debug_->setObjectName(QStringLiteral("Debug"));
  debug_->setToolTip(QStringLiteral("Debugging degli Errori: non ancora disponibile"));
  auto* chiudi = new QPushButton(QStringLiteral("Chiudi"), this);
  auto* pulsanti = new QHBoxLayout();
  pulsanti->addWidget(azzera_);
  pulsanti->addWidget(schedine_);
  pulsanti->addWidget(debug_);
  pulsanti->addStretch();
  pulsanti->addWidget(chiudi);

  auto* centro = new QHBoxLayout();
  centro->addWidget(gruppoRis);
  centro->addWidget(grafico_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(gruppoColonna);
  layout->addWidget(
      new QLabel(QStringLiteral("Colonne in verifica: %1").arg(colonne_.NumeroDiColonne), this));
  layout->addLayout(centro, 1);
  layout->addLayout(pulsanti);

  connect(azzera_, &QPushButton::clicked, this, [this] {
    for (QLineEdit* c : campi_) {
      const QSignalBlocker blocco(c);
      c->clear();
    }
    EditColonnaModificato();
  });
  connect(chiudi, &QPushButton::clicked, this, &QDialog::accept);
  EditColonnaModificato();
}

std::optional<T_Colonna> TFormSpoglio::ColonnaVincente() const {
  T_Colonna c{};
  for (int p = 1; p <= kNumeroPartite; ++p) {
    const auto m = LeggiCampoColonna(p, Campo(p)->text());
    if (!m) return std::nullopt;
    c.ImpostaMaschera(PosizioneDiPartita(p), *m);
  }
  return c;
}

void TFormSpoglio::Esegui(const T_Colonna& colVin) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ris_ = Spoglio(colonne_, colVin);
  MostraRis();
  QApplication::restoreOverrideCursor();
}

void TFormSpoglio::MostraRis() {
  std::int32_t massimo = 1;
  for (int i = 0; i < 8; ++i) {
    contatori_[static_cast<std::size_t>(i)]->setText(QString::number(ris_[i]));
    barre_->replace(i, ris_[i]);
    massimo = std::max(massimo, ris_[i]);
  }
  asseValori_->setRange(0, massimo);
}

void TFormSpoglio::EditColonnaModificato() {
  const std::optional<T_Colonna> col = ColonnaVincente();
  spoglioEffettuato_ = col.has_value() && ColonnaVincenteValida(*col);
  if (spoglioEffettuato_) Esegui(*col);
  ImpostaAbilitazioni();
}

void TFormSpoglio::ImpostaAbilitazioni() {
  if (!spoglioEffettuato_) {
    ris_ = TVincite{};
    MostraRis();
  }
  schedine_->setEnabled(spoglioEffettuato_);
  debug_->setEnabled(spoglioEffettuato_);
}

void EseguiSpoglio(TContestoProgramma& contesto, QWidget* parent) {
  TFormSpoglio f(contesto, parent);
  f.exec();
}

}  // namespace calvendo::ui
