#include "ui/EditSchedina.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include "ui/ControlliPronostico.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

constexpr int kAltezzaRiga = TEditSchedina::kDeltaY - 1;

// Row r (0..11) of the 12 sign matches in a pair of 6-row grids.
TGrigliaValori* GrigliaDiRiga(const std::array<TGrigliaValori*, 2>& g, int r) {
  return g[static_cast<std::size_t>(r / 6)];
}

TCelleGriglia LeggiCelle(const std::array<TGrigliaValori*, 2>& g) {
  TCelleGriglia celle;
  for (int r = 0; r < kPartiteSegni; ++r) {
    const TGrigliaValori* gr = GrigliaDiRiga(g, r);
    auto& riga = celle[static_cast<std::size_t>(r)];
    riga.Segno1 = gr->Cella(r % 6, 0).toStdString();
    riga.SegnoX = gr->Cella(r % 6, 1).toStdString();
    riga.Segno2 = gr->Cella(r % 6, 2).toStdString();
  }
  return celle;
}

void ScriviCelle(const std::array<TGrigliaValori*, 2>& g, const TCelleGriglia& celle) {
  for (int r = 0; r < kPartiteSegni; ++r) {
    TGrigliaValori* gr = GrigliaDiRiga(g, r);
    const auto& riga = celle[static_cast<std::size_t>(r)];
    gr->ImpostaCella(r % 6, 0, Testo(riga.Segno1));
    gr->ImpostaCella(r % 6, 1, Testo(riga.SegnoX));
    gr->ImpostaCella(r % 6, 2, Testo(riga.Segno2));
  }
}

// Bottom edge and right edge as the original measures them (Top + Height).
int Basso(const QWidget* w) {
  return w->y() + w->height();
}
int Destra(const QWidget* w) {
  return w->x() + w->width();
}

}  // namespace

TEditSchedina::TEditSchedina(QWidget* parent) : QWidget(parent) {
  setFont(FontControlli(8));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  pal.setColor(QPalette::WindowText, Qt::black);
  setPalette(pal);

  // The forecast grids: the exact-score grid takes the sign grid's font.
  gPronostico_ = new TGraphPronostico(this);
  gPronostico_->setObjectName(QStringLiteral("GPronostico"));
  gRisultati_ = new TGraphPronosticoRisultati(this);
  gRisultati_->setObjectName(QStringLiteral("GPronosticoRisultati"));
  gRisultati_->SetFontTesto(gPronostico_->FontTesto());

  ePartite_ = new TEditPartite(this);
  ePartite_->setObjectName(QStringLiteral("EPartite"));
  ePartite_->SetFont(font());
  ePartite_->SetCelHeight(kAltezzaRiga);

  sPronostico_ = new TSemaforo(this);
  sPronostico_->setObjectName(QStringLiteral("SPronostico"));
  sPercentuali_ = new TSemaforo(this);
  sPercentuali_->setObjectName(QStringLiteral("SPercentuali"));
  sValori_ = new TSemaforo(this);
  sValori_->setObjectName(QStringLiteral("SValori"));

  // The background picture; without it the editor paints its own.
  const QString maschera =
      QCoreApplication::applicationDirPath() + QStringLiteral("/Immagini/Calvendo.Bmp");
  if (QFileInfo::exists(maschera) && !maschera_.load(maschera)) {
    static bool avvisato = false;
    if (!avvisato) {
      avvisato = true;
      QTimer::singleShot(0, this, [this] {
        MessaggioProgramma(window(), TipoMessaggio::Errore,
                           QStringLiteral("Impossibile Carica La Maschera"));
      });
    }
  }

  // The contest number.
  editNumero_ = new QLineEdit(QStringLiteral("1"), this);
  editNumero_->setObjectName(QStringLiteral("ENumero"));
  editNumero_->setFrame(false);
  editNumero_->setMaxLength(static_cast<int>(kCaratteriNumeroConcorso));
  editNumero_->setTextMargins(0, 0, 0, 0);
  editNumero_->setContentsMargins(0, 0, 0, 0);
  QFont fn = font();
  fn.setPixelSize(14);
  editNumero_->setFont(FontAdattato(fn, QStringLiteral("999"), 21, 13));
  editNumero_->setGeometry(20, 36, 25, 15);
  editNumero_->installEventFilter(this);

  // Percentage and value grids.
  for (std::size_t i = 0; i < 2; ++i) {
    gridPerc_[i] = new TGrigliaValori(static_cast<int>(kCaratteriCellaPercentuale), this);
    gridPerc_[i]->setObjectName(QStringLiteral("GridPerc%1").arg(i + 1));
    gridVal_[i] = new TGrigliaValori(static_cast<int>(kCaratteriCellaValore), this);
    gridVal_[i]->setObjectName(QStringLiteral("GridVal%1").arg(i + 1));
    for (TGrigliaValori* g : {gridPerc_[i], gridVal_[i]}) {
      g->setFont(FontAdattato(font(), QString(g->MaxCaratteri(), QLatin1Char('9')),
                              TGrigliaValori::kLarghezzaCella - 2, kAltezzaRiga - 2));
      g->ImpostaGeometria({TGrigliaValori::kLarghezzaCella, TGrigliaValori::kLarghezzaCella,
                           TGrigliaValori::kLarghezzaCella},
                          kAltezzaRiga);
      connect(g, &TGrigliaCelle::ModificaConclusa, this, [this] {
        AnalizzaValoriEPercentuali();
        ProcModifica();
      });
    }
  }
  gridPerc_[0]->SetProssimaGriglia(gridPerc_[1]);
  gridVal_[0]->SetProssimaGriglia(gridVal_[1]);

  // Layout.
  ePartite_->move(10, 80);
  gPronostico_->setGeometry(Destra(ePartite_) + 25, ePartite_->y() + 1, 63,
                            12 * kAltezzaRiga + kGapGruppi + 13);
  gRisultati_->setGeometry(gPronostico_->x(), Basso(gPronostico_) + kGapGruppi - 1, 336,
                           3 * kAltezzaRiga + 4);
  gridPerc_[0]->move(Destra(gPronostico_) + 108, ePartite_->y());
  gridPerc_[1]->move(gridPerc_[0]->x(), Basso(gridPerc_[0]) + kGapGruppi);
  for (std::size_t i = 0; i < 2; ++i) {
    gridVal_[i]->move(Destra(gridPerc_[i]) + 30, gridPerc_[i]->y());
  }
  const int ySemafori = Basso(ePartite_) + 3;
  sPronostico_->move(gPronostico_->x() + 18, ySemafori);
  sPercentuali_->move(gridPerc_[0]->x() + (gridPerc_[0]->width() - sPercentuali_->width()) / 2,
                      ySemafori);
  sValori_->move(gridVal_[0]->x() + (gridVal_[0]->width() - sValori_->width()) / 2, ySemafori);
  setFixedSize(Destra(gridVal_[0]) + 10, gridVal_[0]->y() + ePartite_->height() + 48);

  // Change flow.
  connect(gPronostico_, &TGraphPronostico::Modificato, this,
          &TEditSchedina::PronosticoSegniModificato);
  connect(gRisultati_, &TGraphPronosticoRisultati::Modificato, this, &TEditSchedina::ProcModifica);
  connect(ePartite_, &TEditPartite::Modificato, this, &TEditSchedina::ProcModifica);
}

void TEditSchedina::SetFormatoSviluppo(int lunghezza) {
  formatoSviluppo_ = lunghezza;
  sPronostico_->SetStato(PronosticoGlobaleCompleto(formatoSviluppo_));
}

void TEditSchedina::SetSchedina(const T_Schedina& schedina) {
  ePartite_->SetSchedina(schedina);
}

T_Schedina TEditSchedina::GetSchedina() const {
  T_Schedina s{};
  ePartite_->GetSchedina(s);
  return s;
}

void TEditSchedina::SetPronostico(const T_Colonna& pronostico) {
  gPronostico_->SetPronostico(pronostico);
  gRisultati_->SetPronostico(pronostico);
}

T_Colonna TEditSchedina::Pronostico() const {
  T_Colonna c{};
  UnisciPronostico(gPronostico_->Pronostico(), gRisultati_->Pronostico(), c);
  return c;
}

void TEditSchedina::SetPercentuali(const T_Valori& valori) {
  ScriviCelle(gridPerc_, CelleDaValori(valori));
  AnalizzaValoriEPercentuali();
}

T_Valori TEditSchedina::GetPercentuali() {
  TCelleGriglia celle = LeggiCelle(gridPerc_);
  const T_Valori v = LeggiPercentuali(celle);
  ScriviCelle(gridPerc_, celle);
  return v;
}

void TEditSchedina::SetValori(const T_Valori& valori) {
  ScriviCelle(gridVal_, CelleDaValori(valori));
  AnalizzaValoriEPercentuali();
}

T_Valori TEditSchedina::GetValori() const {
  return LeggiValoriCelle(LeggiCelle(gridVal_));
}

void TEditSchedina::AnalizzaValoriEPercentuali() {
  valoriValidi_ = ValoriCompleti(GetValori());
  percentualiValide_ = ValoriCompleti(GetPercentuali());
  sValori_->SetStato(valoriValidi_);
  sPercentuali_->SetStato(percentualiValide_);
}

void TEditSchedina::ProcModifica() {
  sPronostico_->SetStato(PronosticoGlobaleCompleto(formatoSviluppo_));
  sValori_->SetStato(valoriValidi_);
  sPercentuali_->SetStato(percentualiValide_);
  modificato_ = true;
  emit Modificato();
}

bool TEditSchedina::PronosticoGlobaleCompleto(int lunghezza) const {
  return calvendo::PronosticoGlobaleCompleto(Pronostico(), lunghezza);
}

bool TEditSchedina::eventFilter(QObject* oggetto, QEvent* evento) {
  if (oggetto == editNumero_ && evento->type() == QEvent::KeyPress) {
    const QString t = static_cast<QKeyEvent*>(evento)->text();
    // Keys without a character and Delete keep their editing meaning.
    if (t.isEmpty() || t == QStringLiteral("\x7f")) return false;
    if (t.size() != 1 || t[0].unicode() >= 0x80) return true;
    const auto caratteri =
        static_cast<std::size_t>(editNumero_->text().size() - editNumero_->selectedText().size());
    return !TastoAmmesso(static_cast<char>(t[0].unicode()), caratteri, kCaratteriNumeroConcorso);
  }
  return QWidget::eventFilter(oggetto, evento);
}

void TEditSchedina::paintEvent(QPaintEvent* /*e*/) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (!maschera_.isNull()) {
    p.drawPixmap(QRect(1, 1, width() - 2, height() - 2), maschera_);
    return;
  }
  // A short black bar before each of the 15 forecast rows.
  const int x0 = Destra(ePartite_) + 7;
  const int larghezza = gPronostico_->x() - 7 - x0;
  const int a = gPronostico_->ASegno();
  for (int m = 1; m <= 12; ++m) {
    const int yc = gPronostico_->y() + gPronostico_->AngoloCella(m, 0).y() + 1 + a / 2;
    p.fillRect(x0, yc - 1, larghezza, 3, Qt::black);
  }
  const int h = gRisultati_->ACella();
  for (int m = 13; m <= 15; ++m) {
    const int yc = gRisultati_->y() + gRisultati_->AngoloCella(m, 1).y() + 1 + h / 2;
    p.fillRect(x0, yc - 1, larghezza, 3, Qt::black);
  }
}

}  // namespace calvendo::ui
