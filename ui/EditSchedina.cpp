/*
 * Implements the ticket editor. Calcola derives every child's rectangle from the row pitch, and
 * Disponi applies that geometry, fonts first, at construction and on each pitch change. The
 * exact-score and team editors call ProcModifica directly, and the sign grid is passed on as
 * PronosticoSegniModificato. Edits in the value and percentage grids first re-run
 * AnalizzaValoriEPercentuali, so ProcModifica sees fresh flags when it refreshes the three lights,
 * sets the modified flag and emits Modificato. Cell text moves between the two 6-row grids of each
 * pair and T_Valori through TCelleGriglia.
 */
#include "ui/EditSchedina.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "ui/ControlliPronostico.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

// Row r (0..11) of the 12 sign matches in a pair of 6-row grids.
TGrigliaValori* GrigliaDiRiga(const std::array<TGrigliaValori*, 2>& g, int r) {
  // Rows 0-5 go to grid 0 and rows 6-11 to grid 1. For r = 8 this gives grid 1, and callers use r
  // % 6 = 2 as the row inside it.
  return g[static_cast<std::size_t>(r / 6)];
}

// Gathers the three sign columns (1, X, 2) of all 12 rows as std::string; ScriviCelle below is its
// inverse.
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
int Destra(const QWidget* w) {
  return w->x() + w->width();
}
int Basso(const QRect& r) {
  return r.y() + r.height();
}
int Destra(const QRect& r) {
  return r.x() + r.width();
}

// Rounds to the nearest pixel: at pitch 30, 21 px becomes lround(31.5) = 32.
int Scalato(int pixel, int deltaY) {
  return static_cast<int>(
      std::lround(pixel * deltaY / static_cast<double>(TEditSchedina::kDeltaY)));
}

// Where every part of the editor goes at a row pitch. At the pitch of 20
// these are the editor's own measures; at a larger pitch every length grows
// in proportion, except the gaps between the sections, which the grids'
// click rules fix at GapGruppi.
struct TGeometria {
  QRect Partite;
  QRect Pronostico;
  QRect Risultati;
  std::array<QRect, 2> Percentuali;
  std::array<QRect, 2> Valori;
  QPoint SemaforoPronostico;
  QPoint SemaforoPercentuali;
  QPoint SemaforoValori;
  QRect Numero;
  QSize Dimensione;
  int LarghezzaSquadra = 0;
  int CellaValori = 0;
};

TGeometria Calcola(int deltaY) {
  auto s = [deltaY](int pixel) { return Scalato(pixel, deltaY); };
  constexpr int gap = TEditSchedina::kGapGruppi;
  TGeometria g;
  g.LarghezzaSquadra = s(80);
  g.CellaValori = s(21);
  const int cellaSegno = s(21);
  // The match grids: a number column of 20, two team columns, rows of
  // deltaY - 1 plus the grid line.
  g.Partite = QRect(s(10), s(80), 20 + 2 * (g.LarghezzaSquadra + 1) + 2,
                    2 * (6 * deltaY + 1) + (3 * deltaY + 1) + 2 * gap);
  // Twelve sign rows of deltaY - 1, one gap between the halves and 13 lines; at pitch 20 this
  // gives 228 + 5 + 13 = 246.
  g.Pronostico = QRect(Destra(g.Partite) + s(25), g.Partite.y() + 1, 3 * cellaSegno,
                       12 * (deltaY - 1) + gap + 13);
  g.Risultati =
      QRect(g.Pronostico.x(), Basso(g.Pronostico) + gap - 1, 16 * cellaSegno, 3 * (deltaY - 1) + 4);
  // Three columns of CellaValori plus lines, and six rows of deltaY; at pitch 20 this gives 67 by
  // 121.
  const QSize griglia(1 + 3 * (g.CellaValori + 1), 1 + 6 * deltaY);
  g.Percentuali[0] = QRect(QPoint(Destra(g.Pronostico) + s(108), g.Partite.y()), griglia);
  g.Percentuali[1] = QRect(QPoint(g.Percentuali[0].x(), Basso(g.Percentuali[0]) + gap), griglia);
  for (std::size_t i = 0; i < 2; ++i) {
    g.Valori[i] = QRect(QPoint(Destra(g.Percentuali[i]) + s(30), g.Percentuali[i].y()), griglia);
  }
  const int ySemafori = Basso(g.Partite) + s(3);
  // The light's full width, used to centre the two lower lights under their grids.
  constexpr int larghezzaSemaforo = 2 * TSemaforo::kLeftGap + TSemaforo::kDiametro;
  g.SemaforoPronostico = QPoint(g.Pronostico.x() + s(18), ySemafori);
  g.SemaforoPercentuali =
      QPoint(g.Percentuali[0].x() + (g.Percentuali[0].width() - larghezzaSemaforo) / 2, ySemafori);
  g.SemaforoValori =
      QPoint(g.Valori[0].x() + (g.Valori[0].width() - larghezzaSemaforo) / 2, ySemafori);
  g.Numero = QRect(s(20), s(36), s(25), s(15));
  // The width ends 10 scaled pixels past the first value grid; the height adds the match grids'
  // height and a margin to the value grids' top.
  g.Dimensione = QSize(Destra(g.Valori[0]) + s(10), g.Valori[0].y() + g.Partite.height() + s(48));
  return g;
}

}  // namespace

TEditSchedina::TEditSchedina(QWidget* parent) : QWidget(parent) {
  QPalette pal = palette();
  // The white background and black text match the fill that paintEvent starts with.
  pal.setColor(QPalette::Window, Qt::white);
  pal.setColor(QPalette::WindowText, Qt::black);
  setPalette(pal);

  // The forecast grids: the exact-score grid takes the sign grid's font.
  gPronostico_ = new TGraphPronostico(this);
  gPronostico_->setObjectName(QStringLiteral("GPronostico"));
  gRisultati_ = new TGraphPronosticoRisultati(this);
  gRisultati_->setObjectName(QStringLiteral("GPronosticoRisultati"));

  ePartite_ = new TEditPartite(this);
  ePartite_->setObjectName(QStringLiteral("EPartite"));

  sPronostico_ = new TSemaforo(this);
  sPronostico_->setObjectName(QStringLiteral("SPronostico"));
  sPercentuali_ = new TSemaforo(this);
  sPercentuali_->setObjectName(QStringLiteral("SPercentuali"));
  sValori_ = new TSemaforo(this);
  sValori_->setObjectName(QStringLiteral("SValori"));

  // The background picture; without it the editor paints its own.
  const QString maschera =
      QCoreApplication::applicationDirPath() + QStringLiteral("/Immagini/Calvendo.Bmp");
  // A missing file silently gives the painted fallback; only an existing file that fails to load
  // is reported.
  if (QFileInfo::exists(maschera) && !maschera_.load(maschera)) {
    // Static, so the error is shown once per run even when several editors are built.
    static bool avvisato = false;
    if (!avvisato) {
      avvisato = true;
      // The zero timer runs the message after the constructor returns, once the editor sits in its
      // final window; the context this drops the call if the editor is destroyed first.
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
  // eventFilter applies the key rule of this field.
  editNumero_->installEventFilter(this);

  // Percentage and value grids.
  for (std::size_t i = 0; i < 2; ++i) {
    gridPerc_[i] = new TGrigliaValori(static_cast<int>(kCaratteriCellaPercentuale), this);
    gridPerc_[i]->setObjectName(QStringLiteral("GridPerc%1").arg(i + 1));
    gridVal_[i] = new TGrigliaValori(static_cast<int>(kCaratteriCellaValore), this);
    gridVal_[i]->setObjectName(QStringLiteral("GridVal%1").arg(i + 1));
    for (TGrigliaValori* g : {gridPerc_[i], gridVal_[i]}) {
      // Each edit re-checks both pairs before it is reported, because ProcModifica only reads the
      // flags set here.
      connect(g, &TGrigliaCelle::ModificaConclusa, this, [this] {
        AnalizzaValoriEPercentuali();
        ProcModifica();
      });
    }
  }
  gridPerc_[0]->SetProssimaGriglia(gridPerc_[1]);
  gridVal_[0]->SetProssimaGriglia(gridVal_[1]);

  // Lays everything out at the default pitch kDeltaY.
  Disponi();

  // The keyboard goes through the ticket in reading order: the contest, the
  // teams, the forecast, the percentages and the values. The arrows go on
  // from the last sign row into the exact scores and back.
  QWidget* ordine[] = {editNumero_,           ePartite_->Griglia(1),
                       ePartite_->Griglia(2), ePartite_->Griglia(3),
                       gPronostico_,          gRisultati_,
                       gridPerc_[0],          gridPerc_[1],
                       gridVal_[0],           gridVal_[1]};
  // Each call links a widget to the next one in the array.
  for (std::size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);
  connect(gPronostico_, &TGraphPronostico::UscitaSotto, this, [this] {
    // Enters the top row of the exact-score grid in the same column.
    gRisultati_->ImpostaCellaFuoco(0, gRisultati_->ColonnaFuoco());
    gRisultati_->setFocus(Qt::OtherFocusReason);
  });
  connect(gRisultati_, &TGraphPronosticoRisultati::UscitaSopra, this, [this] {
    // Goes back to the last sign row in the same column.
    gPronostico_->ImpostaCellaFuoco(gPronostico_->Righe() - 1, gPronostico_->ColonnaFuoco());
    gPronostico_->setFocus(Qt::OtherFocusReason);
  });

  // Change flow.
  connect(gPronostico_, &TGraphPronostico::Modificato, this,
          &TEditSchedina::PronosticoSegniModificato);
  connect(gRisultati_, &TGraphPronosticoRisultati::Modificato, this, &TEditSchedina::ProcModifica);
  connect(ePartite_, &TEditPartite::Modificato, this, &TEditSchedina::ProcModifica);
}

int TEditSchedina::Scala(int pixel) const {
  return Scalato(pixel, deltaY_);
}

QSize TEditSchedina::Dimensione(int deltaY) {
  // Clamped like SetDeltaY, so any pitch below 20 reports the size at 20.
  return Calcola(std::max(deltaY, kDeltaY)).Dimensione;
}

void TEditSchedina::SetDeltaY(int deltaY) {
  deltaY = std::max(deltaY, kDeltaY);
  // An unchanged pitch neither lays out again nor emits Ridisposto.
  if (deltaY == deltaY_) return;
  deltaY_ = deltaY;
  Disponi();
}

void TEditSchedina::Disponi() {
  const TGeometria g = Calcola(deltaY_);
  const int altezzaRiga = deltaY_ - 1;
  // Fonts first: the grids fit theirs to the cells.
  setFont(FontControlli(Scala(8)));
  gPronostico_->SetFontTesto(FontControlli(Scala(9)));
  gRisultati_->SetFontTesto(gPronostico_->FontTesto());
  ePartite_->SetFont(font());
  ePartite_->SetCelWidth(g.LarghezzaSquadra);
  ePartite_->SetCelHeight(altezzaRiga);
  ePartite_->move(g.Partite.topLeft());
  gPronostico_->setGeometry(g.Pronostico);
  gRisultati_->setGeometry(g.Risultati);
  for (std::size_t i = 0; i < 2; ++i) {
    for (TGrigliaValori* v : {gridPerc_[i], gridVal_[i]}) {
      // The font is fitted by FontAdattato to MaxCaratteri nines inside a box 2 px smaller than a
      // cell each way.
      v->setFont(FontAdattato(font(), QString(v->MaxCaratteri(), QLatin1Char('9')),
                              g.CellaValori - 2, altezzaRiga - 2));
      v->ImpostaGeometria({g.CellaValori, g.CellaValori, g.CellaValori}, altezzaRiga);
    }
    gridPerc_[i]->move(g.Percentuali[i].topLeft());
    gridVal_[i]->move(g.Valori[i].topLeft());
  }
  sPronostico_->move(g.SemaforoPronostico);
  sPercentuali_->move(g.SemaforoPercentuali);
  sValori_->move(g.SemaforoValori);
  QFont fn = font();
  fn.setPixelSize(Scala(14));
  // The contest number's font is fitted to "999" in a 21 by 13 box scaled to the pitch.
  editNumero_->setFont(FontAdattato(fn, QStringLiteral("999"), Scala(21), Scala(13)));
  editNumero_->setGeometry(g.Numero);
  // A fixed size keeps parent layouts from stretching the editor away from the geometry Calcola
  // computed.
  setFixedSize(g.Dimensione);
  update();
  emit Ridisposto();
}

void TEditSchedina::SetFormatoSviluppo(int lunghezza) {
  formatoSviluppo_ = lunghezza;
  // Only the forecast light changes; the modified flag and Modificato are left alone.
  sPronostico_->SetStato(PronosticoGlobaleCompleto(formatoSviluppo_));
}

void TEditSchedina::SetSchedina(const T_Schedina& schedina) {
  // Does not mark the editor modified.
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
  // LeggiPercentuali takes the cells by reference, and they are written back to the grids. Reading
  // the percentages can therefore change the text shown, which is why this method is not const.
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
  // Values are read first and percentages second; the second read may rewrite the percentage
  // cells.
  valoriValidi_ = ValoriCompleti(GetValori());
  percentualiValide_ = ValoriCompleti(GetPercentuali());
  sValori_->SetStato(valoriValidi_);
  sPercentuali_->SetStato(percentualiValide_);
}

void TEditSchedina::ProcModifica() {
  // Only the forecast light is recomputed here; the other two reuse the flags from the last
  // AnalizzaValoriEPercentuali.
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
    // Returning true drops the key, so multi-character or non-ASCII text never reaches the field.
    if (t.size() != 1 || t[0].unicode() >= 0x80) return true;
    // Counts the characters that stay after the key replaces the selection; with "123" and "3"
    // selected the count is 2.
    const auto caratteri =
        static_cast<std::size_t>(editNumero_->text().size() - editNumero_->selectedText().size());
    // A key that TastoAmmesso refuses becomes true, which stops it.
    return !TastoAmmesso(static_cast<char>(t[0].unicode()), caratteri, kCaratteriNumeroConcorso);
  }
  return QWidget::eventFilter(oggetto, evento);
}

void TEditSchedina::paintEvent(QPaintEvent* /*e*/) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (!maschera_.isNull()) {
    // With the picture only that is drawn, inset by one pixel on every side.
    p.drawPixmap(QRect(1, 1, width() - 2, height() - 2), maschera_);
    return;
  }
  // A short black bar before each of the 15 forecast rows.
  const int x0 = Destra(ePartite_) + Scala(7);
  const int larghezza = gPronostico_->x() - Scala(7) - x0;
  const int spessore = Scala(3);
  const int a = gPronostico_->ASegno();
  for (int m = 1; m <= 12; ++m) {
    // Centre of sign row m: the grid's top, plus the cell corner, plus one line pixel, plus half
    // the sign height ASegno.
    const int yc = gPronostico_->y() + gPronostico_->AngoloCella(m, 0).y() + 1 + a / 2;
    p.fillRect(x0, yc - spessore / 2, larghezza, spessore, Qt::black);
  }
  const int h = gRisultati_->ACella();
  for (int m = 13; m <= 15; ++m) {
    // Score rows take their centre from column 1 of the exact-score grid and its cell height
    // ACella.
    const int yc = gRisultati_->y() + gRisultati_->AngoloCella(m, 1).y() + 1 + h / 2;
    p.fillRect(x0, yc - spessore / 2, larghezza, spessore, Qt::black);
  }
}

}  // namespace calvendo::ui
