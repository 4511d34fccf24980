#include "ui/FormVisualizzaColonne.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "core/Configurazione.h"

namespace calvendo::ui {

int ColonnePerSchedina(const TConfigurazione& configurazione) {
  return (configurazione.TaraturaSchedine.Tipo & 1) != 0 ? 2 : 1;
}

std::vector<T_Colonna> ColonneDiLista(const T_GestoreListaColonne& lista) {
  std::vector<T_Colonna> v;
  v.reserve(static_cast<std::size_t>(std::max(0, lista.NumeroDiColonne)));
  for (T_ListaColonne p = lista.First; p != nullptr; p = p->Next) v.push_back(p->Col);
  return v;
}

std::size_t NumeroSchedine(std::size_t colonne, int colPerSchedina) {
  const auto n = static_cast<std::size_t>(std::max(1, colPerSchedina));
  return (colonne + n - 1) / n;
}

TSchedinaVin SchedinaDiIndice(const std::vector<T_Colonna>& colonne, int colPerSchedina,
                              std::size_t indice) {
  TSchedinaVin s;
  s.NumSc = static_cast<std::uint32_t>(indice + 1);
  const auto n = static_cast<std::size_t>(std::clamp(colPerSchedina, 1, 2));
  for (std::size_t k = 0; k < n && indice * n + k < colonne.size(); ++k) {
    s.Dati[k] = colonne[indice * n + k];
    s.Vis[k] = true;
    ++s.Colonne;
  }
  return s;
}

// ---------------------------------------------------------------------------
// Slip view

TVistaSchedina::TVistaSchedina(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TVistaSchedina::SetColPerSchedina(int n) {
  colPerSchedina_ = std::clamp(n, 1, 2);
  update();
}

void TVistaSchedina::SetColPerScontrino(int n) {
  colPerScontrino_ = std::max(0, n);
  update();
}

void TVistaSchedina::SetSchedina(const TSchedinaVin& schedina, const T_Colonna* colVin) {
  schedina_ = schedina;
  modoSpoglio_ = colVin != nullptr;
  colVin_ = colVin != nullptr ? *colVin : T_Colonna{};
  update();
}

std::uint32_t TVistaSchedina::NumeroScontrino(std::uint32_t numero, int colPerSchedina,
                                              int colPerScontrino) {
  if (colPerScontrino <= 0) return 0;
  const std::uint64_t colonne = std::uint64_t{numero} * static_cast<unsigned>(colPerSchedina);
  return static_cast<std::uint32_t>((colonne + static_cast<unsigned>(colPerScontrino) - 1) /
                                    static_cast<unsigned>(colPerScontrino));
}

QString TVistaSchedina::Etichetta() const {
  const QString n = QString::number(schedina_.NumSc);
  if (colPerScontrino_ >= 1) {
    return QStringLiteral("S.Nº %1  Sco.Nº %2")
        .arg(n)
        .arg(NumeroScontrino(schedina_.NumSc, colPerSchedina_, colPerScontrino_));
  }
  return colPerSchedina_ == 2 ? QStringLiteral("Sched. Nº ") + n
                              : QStringLiteral("Schedina Nº ") + n;
}

void TVistaSchedina::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int bordo = 6;
  const QFontMetrics fm(font());
  const int altezzaTitolo = fm.height() + 6;

  // Header with the label, then the frame of the columns.
  const QRect titolo(bordo, bordo, width() - 2 * bordo, altezzaTitolo);
  QStyleOptionFrame opt;
  opt.initFrom(this);
  opt.lineWidth = 1;
  opt.state |= QStyle::State_Sunken;
  opt.rect = titolo;
  style()->drawPrimitive(QStyle::PE_Frame, &opt, &p, this);
  p.drawText(titolo, Qt::AlignCenter, Etichetta());

  const QRect corpo(bordo, titolo.bottom() + bordo, width() - 2 * bordo,
                    height() - titolo.bottom() - 2 * bordo);
  p.fillRect(corpo, palette().base());
  opt.rect = corpo;
  style()->drawPrimitive(QStyle::PE_Frame, &opt, &p, this);

  // 15 rows spread evenly over the frame, a line after matches 6 and 12.
  const int altezzaTesto = fm.height();
  const double passo = (corpo.height() - 4.0 - altezzaTesto) / 14.0;
  auto yRiga = [&](int i) { return corpo.top() + 2 + static_cast<int>(i * passo + 0.5); };
  p.setPen(palette().mid().color());
  for (int dopo : {6, 12}) {
    const int y = (yRiga(dopo - 1) + altezzaTesto + yRiga(dopo)) / 2;
    p.drawLine(corpo.left() + 2, y, corpo.right() - 2, y);
  }
  const int larghezzaColonna = (corpo.width() - 12) / colPerSchedina_;
  for (int k = 0; k < schedina_.Colonne && k < colPerSchedina_; ++k) {
    const T_Colonna& c = schedina_.Dati[static_cast<std::size_t>(k)];
    const bool vis = schedina_.Vis[static_cast<std::size_t>(k)];
    const int x = corpo.left() + 6 + k * larghezzaColonna;
    for (int partita = 1; partita <= kNumeroPartite; ++partita) {
      const int pos = PosizioneDiPartita(partita);
      const unsigned m = c.Maschera(pos);
      if (m == 0) continue;
      const std::string testo = partita <= 12 ? SegnoToStr(m) : RisultatiToStr(m, 8);
      QColor colore = palette().text().color();
      if (modoSpoglio_) {
        if (!vis) {
          colore = Qt::gray;
        } else if ((m & colVin_.Maschera(pos)) == 0) {
          colore = Qt::red;
        } else {
          colore = Qt::black;
        }
      }
      p.setPen(colore);
      const QRect cella(x, yRiga(partita - 1), larghezzaColonna - 4, altezzaTesto);
      p.drawText(cella, Qt::AlignLeft | Qt::AlignVCenter,
                 fm.elidedText(QString::fromStdString(testo), Qt::ElideRight, cella.width()));
    }
  }
}

// ---------------------------------------------------------------------------
// Row of slips

TPannelloSchedine::TPannelloSchedine(int colPerSchedina, QWidget* parent) : QWidget(parent) {
  colPerSchedina = std::clamp(colPerSchedina, 1, 2);
  const int visibili = colPerSchedina == 2 ? 2 : 4;
  auto* riga = new QHBoxLayout();
  riga->setSpacing(4);
  for (int i = 0; i < visibili; ++i) {
    auto* v = new TVistaSchedina(this);
    v->setObjectName(QStringLiteral("Schedina%1").arg(i + 1));
    v->SetColPerSchedina(colPerSchedina);
    v->setMinimumWidth(colPerSchedina == 2 ? 180 : 100);
    viste_.push_back(v);
    riga->addWidget(v, 1);
  }
  barra_ = new QScrollBar(Qt::Horizontal, this);
  barra_->setObjectName(QStringLiteral("Barra"));
  barra_->setRange(0, 0);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(riga, 1);
  layout->addWidget(barra_);
  connect(barra_, &QScrollBar::valueChanged, this, &TPannelloSchedine::AggiornaSchedine);
}

void TPannelloSchedine::Imposta(std::size_t numero, TFornitore fornitore, const T_Colonna* colVin) {
  numero_ = numero;
  fornitore_ = std::move(fornitore);
  spoglio_ = colVin != nullptr;
  colVin_ = colVin != nullptr ? *colVin : T_Colonna{};
  const std::size_t visibili = viste_.size();
  const std::size_t massimo = numero_ > visibili ? numero_ - visibili : 0;
  {
    const QSignalBlocker blocco(barra_);
    barra_->setRange(
        0, static_cast<int>(std::min<std::size_t>(massimo, std::numeric_limits<int>::max())));
    barra_->setPageStep(static_cast<int>(visibili));
    barra_->setValue(0);
  }
  AggiornaSchedine();
}

void TPannelloSchedine::SetColPerScontrino(int n) {
  for (TVistaSchedina* v : viste_) v->SetColPerScontrino(n);
}

void TPannelloSchedine::AggiornaSchedine() {
  const auto inizio = static_cast<std::size_t>(std::max(0, barra_->value()));
  for (std::size_t i = 0; i < viste_.size(); ++i) {
    const std::size_t indice = inizio + i;
    if (indice < numero_ && fornitore_) {
      viste_[i]->SetSchedina(fornitore_(indice), spoglio_ ? &colVin_ : nullptr);
      viste_[i]->show();
    } else {
      viste_[i]->hide();
    }
  }
}

// ---------------------------------------------------------------------------
// The viewer

TFormVisCol::TFormVisCol(const T_GestoreListaColonne& colonne, int colPerSchedina, QWidget* parent)
    : QDialog(parent),
      colonne_(ColonneDiLista(colonne)),
      colPerSchedina_(std::clamp(colPerSchedina, 1, 2)) {
  setObjectName(QStringLiteral("FormVisCol"));
  setWindowTitle(QStringLiteral("Visualizzazione Colonne"));
  setMinimumSize(520, 440);

  pannello_ = new TPannelloSchedine(colPerSchedina_, this);
  riepilogo_ = new QLabel(this);
  riepilogo_->setObjectName(QStringLiteral("Riepilogo"));
  auto* chiudi = new QPushButton(QStringLiteral("Chiudi"), this);
  chiudi->setDefault(true);
  auto* pulsanti = new QHBoxLayout();
  pulsanti->addWidget(riepilogo_);
  pulsanti->addStretch();
  pulsanti->addWidget(chiudi);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pannello_, 1);
  layout->addLayout(pulsanti);
  connect(chiudi, &QPushButton::clicked, this, &QDialog::accept);
  CreaListaSchedine();
}

void TFormVisCol::CreaListaSchedine() {
  const std::size_t n = NumeroSchedine(colonne_.size(), colPerSchedina_);
  riepilogo_->setText(QStringLiteral("Colonne: %1    Schedine: %2").arg(colonne_.size()).arg(n));
  pannello_->Imposta(
      n, [this](std::size_t i) { return SchedinaDiIndice(colonne_, colPerSchedina_, i); }, nullptr);
}

void TFormVisCol::AggiornaSchedine() {
  pannello_->AggiornaSchedine();
}

void VisualizzaColonne(const T_GestoreListaColonne& colonne, const TConfigurazione& configurazione,
                       QWidget* parent) {
  TFormVisCol f(colonne, ColonnePerSchedina(configurazione), parent);
  f.exec();
}

}  // namespace calvendo::ui
