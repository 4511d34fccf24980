/*
 * A dialog that calibrates where a printer puts the marks on a betting slip, for each printer,
 * slip type and orientation, with a live picture and a test print. SegniSchedina turns a set of
 * measures into the rectangle of every dot and box. TDisegnoSchedina draws the default form in
 * orange and the edited marks in black over it. TFrmTaratura pushes the calibration data on
 * opening and pops it on cancel. Its spin boxes show measures in tenths of a millimetre, each tied
 * through campi_ to one member of the measures; MostraMisure loads them with changeEnabled_ off,
 * and CampoModificato writes each change back at once.
 */
#include "ui/FormTaratura.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "document/Contesto.h"
#include "printing/StampaSchedine.h"
#include "printing/mmPrinter.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

// The largest measure a field takes, in tenths of a millimetre: 30 cm, more
// than any slip.
constexpr int kMassimoDecimi = 3000;

// The colour the operators print their slips' forms in.
const QColor kColoreModulo(225, 110, 60);

// Asked by accept when the type or orientation on screen differs from the saved default.
const QString kDomandaPredefinito = QStringLiteral(
    "Il tipo di stampa selezionato è diverso da quello predefinito. Utilizzare questo tipo di "
    "stampa come predefinito ?");

// The places of the 16 exact scores on the grid of boxes: three rows (home
// wins, draws, away wins) of six; the draws leave the fourth and fifth box
// empty.
bool CasellaRisultatoEsiste(int riga, int colonna) {
  // Rows 0 and 2 keep all six boxes and row 1 keeps columns 0-2 and 5, giving 6 + 4 + 6 = 16.
  return riga != 1 || colonna < 3 || colonna == 5;
}

}  // namespace

// Each column gives 2 groups × 6 rows × 3 dots = 36 dots, 3 matches × 16 boxes = 48 boxes and 4
// "volte" dots, 88 marks in all. Pitches are a gap plus a mark size: a diameter of 4 with a
// horizontal gap of 2 places the dots every 6.
std::vector<TSegnoSchedina> SegniSchedina(const TSchedinaCalvendo& s, int tipo) {
  std::vector<TSegnoSchedina> segni;
  const int colonne = ColonnePerSchedina(tipo);
  const double d = s.DiametroPallini;
  const double sx = s.DistanzaSegniOriz + d;
  const double sy = s.DistanzaSegniVert + d;
  const double rx = s.DistanzaRisOriz + s.LargQuadr;
  const double ry = s.DistanzaRisVert + s.AltQuadr;
  const double partite[3] = {s.DistanzaPartita1, s.DistanzaPartita2, s.DistanzaPartita3};
  for (int c = 1; c <= colonne; ++c) {
    // Matches 1-6 and 7-12: the dots "1", "X", "2".
    const double x0 = s.XPrimaCol + (c - 1) * s.DistanzaCol2;
    for (int gruppo = 0; gruppo < 2; ++gruppo) {
      for (int r = 0; r < 6; ++r) {
        for (int k = 0; k < 3; ++k) {
          segni.push_back(
              {QRectF(x0 + k * sx, s.YPrimaCol + gruppo * s.DistanzaGruppo2 + r * sy, d, d), true});
        }
      }
    }
    // Matches 13-15: the score boxes, below the sign grid of a one-column
    // slip, under each column of a two-column one.
    const double xr = colonne == 1 ? s.XPrimaCol + 3 * sx - 6 * rx
                      : c == 1     ? s.XPrimaCol
                                   : s.XPrimaCol + s.DistanzaCol2 + 3 * sx - 6 * rx;
    // Each of the three matches has its own vertical offset from YPrimaCol.
    for (double distanza : partite) {
      for (int riga = 0; riga < 3; ++riga) {
        for (int col = 0; col < 6; ++col) {
          if (!CasellaRisultatoEsiste(riga, col)) continue;
          segni.push_back(
              {QRectF(xr + col * rx, s.YPrimaCol + distanza + riga * ry, s.LargQuadr, s.AltQuadr),
               false});
        }
      }
    }
    // The four "volte" boxes: 2, 5, 10, 20.
    const double xv = colonne == 1 ? s.XPrimaCol - sx
                      : c == 1     ? s.XPrimaCol
                                   : s.XPrimaCol + s.DistanzaCol2 - sx;
    for (int i = 0; i < 4; ++i) {
      segni.push_back({QRectF(xv + i * sx, s.YPrimaCol + s.DistanzaVolte, d, d), true});
    }
  }
  return segni;
}

// ---------------------------------------------------------------------------
// The picture

TDisegnoSchedina::TDisegnoSchedina(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("DisegnoSchedina"));
  // The measures Predefinita gives for 2 are drawn until Imposta sets others.
  misure_ = TSchedinaCalvendo::Predefinita(2);
  // paintEvent fills the whole area itself, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Copies the measures and schedules one repaint.
void TDisegnoSchedina::Imposta(const TSchedinaCalvendo& misure, int tipo, bool scritta) {
  misure_ = misure;
  tipo_ = tipo;
  scritta_ = scritta;
  update();
}

// The pixel position of the slip's far corner plus a small margin.
QSize TDisegnoSchedina::sizeHint() const {
  const QPointF angolo = Pixel(stampa::kLarghezzaSchedina, kAltezzaSchedina);
  return {static_cast<int>(angolo.x()) + 5, static_cast<int>(angolo.y()) + 2};
}

void TDisegnoSchedina::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  p.setRenderHint(QPainter::Antialiasing, true);
  // Converts a rectangle in millimetres through its two corners, so that width and height scale
  // like positions.
  const auto rettangolo = [](const QRectF& mm) {
    return QRectF(Pixel(mm.left(), mm.top()), Pixel(mm.right(), mm.bottom()));
  };

  // The slip and its printed form: the boxes where the default measures of
  // the type put the marks.
  p.setPen(QPen(Qt::darkGray, 1));
  p.setBrush(Qt::white);
  p.drawRect(rettangolo(QRectF(0, 0, stampa::kLarghezzaSchedina, kAltezzaSchedina)));
  p.setPen(QPen(kColoreModulo, 1));
  p.setBrush(Qt::NoBrush);
  // The form uses the default measures for the type's column count, so it stays fixed while the
  // edited marks move over it.
  const TSchedinaCalvendo modulo = TSchedinaCalvendo::Predefinita(ColonnePerSchedina(tipo_));
  for (const TSegnoSchedina& s : SegniSchedina(modulo, tipo_)) {
    // Half a pixel larger on every side, so the outline surrounds a mark of the default size.
    const QRectF r = rettangolo(s.Rettangolo).adjusted(-0.5, -0.5, 0.5, 0.5);
    if (s.Tondo) {
      p.drawEllipse(r);
    } else {
      p.drawRect(r);
    }
  }

  // Every mark the measures being edited print.
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  for (const TSegnoSchedina& s : SegniSchedina(misure_, tipo_)) {
    const QRectF r = rettangolo(s.Rettangolo);
    if (s.Tondo) {
      p.drawEllipse(r);
    } else {
      p.drawRect(r);
    }
  }

  // A sample line in 7-point type with its top-left corner at the text position being edited.
  if (scritta_) {
    QFont f = font();
    f.setPointSize(7);
    p.setFont(f);
    p.setPen(Qt::black);
    const QPointF a = Pixel(misure_.ScrittaX, misure_.ScrittaY);
    p.drawText(QRectF(a.x(), a.y(), width(), height()), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Nome del Sistema Sc. Nº 1 € 2,00"));
  }
}

// ---------------------------------------------------------------------------
// The window

TFrmTaratura::TFrmTaratura(TContestoProgramma& contesto, QWidget* parent)
    : QDialog(parent), contesto_(contesto), taratura_(contesto.Configurazione.TaraturaSchedine) {
  setObjectName(QStringLiteral("FrmTaratura"));
  setWindowTitle(QStringLiteral("Taratura Schedine"));
  AggiornaTarature(taratura_);
  // Snapshot taken before any edit; reject pops it to undo everything done in the window.
  taratura_.Push();

  // Which printer, slip and orientation.
  stampanti_ = new QComboBox(this);
  stampanti_->setObjectName(QStringLiteral("ComboPrn"));
  stampanti_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  stampanti_->setMinimumContentsLength(12);
  RiempiStampanti(*stampanti_);
  tipo_ = new QComboBox(this);
  tipo_->setObjectName(QStringLiteral("ComboTipo"));
  for (std::string_view t : kNomiTipiSchedina)
    tipo_->addItem(QString::fromUtf8(t.data(), t.size()));
  // A saved type outside the list falls back to the nearest valid index.
  tipo_->setCurrentIndex(std::clamp<int>(taratura_.Tipo, 0, kNumeroTipiSchedina - 1));
  orizzontale_ = new QRadioButton(QStringLiteral("&Orizzontale"), this);
  orizzontale_->setObjectName(QStringLiteral("RadioOrizzontale"));
  verticale_ = new QRadioButton(QStringLiteral("&Verticale"), this);
  verticale_->setObjectName(QStringLiteral("RadioVerticale"));
  (taratura_.Orizzontale ? orizzontale_ : verticale_)->setChecked(true);
  auto* etichettaStampante = new QLabel(QStringLiteral("Stampa&nte"), this);
  etichettaStampante->setBuddy(stampanti_);
  auto* etichettaTipo = new QLabel(QStringLiteral("T&ipo di schedina"), this);
  etichettaTipo->setBuddy(tipo_);
  auto* scelta = new QGridLayout();
  scelta->addWidget(etichettaStampante, 0, 0);
  scelta->addWidget(stampanti_, 0, 1);
  scelta->addWidget(etichettaTipo, 0, 2);
  scelta->addWidget(tipo_, 0, 3);
  auto* lo = new QHBoxLayout();
  lo->addWidget(new QLabel(QStringLiteral("Orientamento"), this));
  lo->addWidget(orizzontale_);
  lo->addWidget(verticale_);
  lo->addStretch();
  scelta->addLayout(lo, 1, 0, 1, 4);
  scelta->setColumnStretch(1, 1);
  scelta->setColumnStretch(3, 1);

  // The picture.
  disegno_ = new TDisegnoSchedina();
  auto* scorri = new QScrollArea(this);
  scorri->setObjectName(QStringLiteral("ScorriSchedina"));
  scorri->setWidget(disegno_);
  scorri->setAlignment(Qt::AlignCenter);
  // Room for the whole picture plus the scroll area's frame and scroll bar.
  scorri->setMinimumWidth(disegno_->sizeHint().width() + 24);
  scorri->setFocusPolicy(Qt::NoFocus);

  // The measures.
  pagine_ = new QTabWidget(this);
  pagine_->setObjectName(QStringLiteral("Pagine"));
  auto* gruppi12 = new QWidget();
  gruppi12->setObjectName(QStringLiteral("PaginaGruppi12"));
  auto* f12 = new QFormLayout(gruppi12);
  // An auto-repeating arrow that steps a field by passo tenths. Up steps -1 because the vertical
  // measure grows downward.
  auto freccia = [this](Qt::ArrowType verso, QSpinBox* campo, int passo, const char* nome) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(nome));
    b->setArrowType(verso);
    b->setAutoRepeat(true);
    // The field itself takes the arrow keys.
    b->setFocusPolicy(Qt::NoFocus);
    // The field is the context object, so the connection goes when the field does.
    connect(b, &QToolButton::clicked, campo, [campo, passo] { campo->stepBy(passo); });
    return b;
  };
  {
    QSpinBox* x = NuovoCampo("XPrimaCol", &TSchedinaCalvendo::XPrimaCol);
    auto* lx = new QHBoxLayout();
    lx->addWidget(x);
    lx->addWidget(freccia(Qt::LeftArrow, x, -1, "Sinistra"));
    lx->addWidget(freccia(Qt::RightArrow, x, 1, "Destra"));
    auto* etichettaX = new QLabel(QStringLiteral("Margine &Sin."), gruppi12);
    etichettaX->setBuddy(x);
    f12->addRow(etichettaX, lx);
    QSpinBox* y = NuovoCampo("YPrimaCol", &TSchedinaCalvendo::YPrimaCol);
    auto* ly = new QHBoxLayout();
    ly->addWidget(y);
    ly->addWidget(freccia(Qt::UpArrow, y, -1, "Su"));
    ly->addWidget(freccia(Qt::DownArrow, y, 1, "Giu"));
    auto* etichettaY = new QLabel(QStringLiteral("Margine Su&p."), gruppi12);
    etichettaY->setBuddy(y);
    f12->addRow(etichettaY, ly);
  }
  auto* distanzaSegni = new QGroupBox(QStringLiteral("Distanza Segni"), gruppi12);
  auto* fds = new QFormLayout(distanzaSegni);
  fds->addRow(QStringLiteral("Orizzontale"),
              NuovoCampo("DistanzaSegniOriz", &TSchedinaCalvendo::DistanzaSegniOriz));
  fds->addRow(QStringLiteral("Verticale"),
              NuovoCampo("DistanzaSegniVert", &TSchedinaCalvendo::DistanzaSegniVert));
  f12->addRow(distanzaSegni);
  f12->addRow(QStringLiteral("Distanza 2º &Gruppo"),
              NuovoCampo("DistanzaGruppo2", &TSchedinaCalvendo::DistanzaGruppo2));
  f12->addRow(QStringLiteral("&Diametro Pallini"),
              NuovoCampo("DiametroPallini", &TSchedinaCalvendo::DiametroPallini));
  // Kept so that MostraMisure can enable it only for two-column types.
  distanzaCol2_ = NuovoCampo("DistanzaCol2", &TSchedinaCalvendo::DistanzaCol2);
  distanzaCol2_->setToolTip(QStringLiteral("Solo per le schedine a due colonne"));
  f12->addRow(QStringLiteral("Distanza 2º Co&lonna"), distanzaCol2_);
  pagine_->addTab(gruppi12, QStringLiteral("Gruppi 1 e 2"));

  auto* gruppo3 = new QWidget();
  gruppo3->setObjectName(QStringLiteral("PaginaGruppo3"));
  auto* f3 = new QFormLayout(gruppo3);
  f3->addRow(QStringLiteral("Distanza &1º Partita"),
             NuovoCampo("DistanzaPartita1", &TSchedinaCalvendo::DistanzaPartita1));
  f3->addRow(QStringLiteral("Distanza &2º Partita"),
             NuovoCampo("DistanzaPartita2", &TSchedinaCalvendo::DistanzaPartita2));
  f3->addRow(QStringLiteral("Distanza &3º Partita"),
             NuovoCampo("DistanzaPartita3", &TSchedinaCalvendo::DistanzaPartita3));
  auto* segni = new QGroupBox(QStringLiteral("Segni"), gruppo3);
  auto* fs = new QFormLayout(segni);
  fs->addRow(QStringLiteral("Dist. Oriz."),
             NuovoCampo("DistanzaRisOriz", &TSchedinaCalvendo::DistanzaRisOriz));
  fs->addRow(QStringLiteral("Dist. Vert."),
             NuovoCampo("DistanzaRisVert", &TSchedinaCalvendo::DistanzaRisVert));
  fs->addRow(QStringLiteral("Larghezza"), NuovoCampo("LargQuadr", &TSchedinaCalvendo::LargQuadr));
  fs->addRow(QStringLiteral("Altezza"), NuovoCampo("AltQuadr", &TSchedinaCalvendo::AltQuadr));
  f3->addRow(segni);
  f3->addRow(QStringLiteral("Distan&za \"Volte\""),
             NuovoCampo("DistanzaVolte", &TSchedinaCalvendo::DistanzaVolte));
  pagine_->addTab(gruppo3, QStringLiteral("Gruppo 3"));

  auto* posizioneScritta = new QGroupBox(QStringLiteral("Posizione della Scritta"), this);
  auto* fps = new QGridLayout(posizioneScritta);
  QSpinBox* scrittaX = NuovoCampo("ScrittaX", &TSchedinaCalvendo::ScrittaX);
  QSpinBox* scrittaY = NuovoCampo("ScrittaY", &TSchedinaCalvendo::ScrittaY);
  auto* etichettaX = new QLabel(QStringLiteral("&X"), posizioneScritta);
  etichettaX->setBuddy(scrittaX);
  auto* etichettaY = new QLabel(QStringLiteral("&Y"), posizioneScritta);
  etichettaY->setBuddy(scrittaY);
  fps->addWidget(etichettaX, 0, 0);
  fps->addWidget(scrittaX, 0, 1);
  fps->addWidget(etichettaY, 0, 2);
  fps->addWidget(scrittaY, 0, 3);
  scritta_ = new QCheckBox(QStringLiteral("Stampa la Sc&ritta"), posizioneScritta);
  scritta_->setObjectName(QStringLiteral("CheckScritta"));
  fps->addWidget(scritta_, 1, 0, 1, 4);

  consumo_ = new QComboBox(this);
  consumo_->setObjectName(QStringLiteral("ComboConsumo"));
  consumo_->addItems({QStringLiteral("Basso"), QStringLiteral("Medio"), QStringLiteral("Alto")});
  auto* fc = new QFormLayout();
  fc->addRow(QStringLiteral("Consu&mo di inchiostro"), consumo_);

  auto* nota = new QLabel(QStringLiteral("Misure in decimi di millimetro"), this);
  nota->setObjectName(QStringLiteral("NotaMisure"));
  auto* destra = new QVBoxLayout();
  destra->addWidget(nota);
  destra->addWidget(pagine_);
  destra->addWidget(posizioneScritta);
  destra->addLayout(fc);
  destra->addStretch();

  auto* centro = new QHBoxLayout();
  centro->addWidget(scorri, 1);
  centro->addLayout(destra);

  test_ = new QPushButton(QStringLiteral("&Test"), this);
  test_->setObjectName(QStringLiteral("Test"));
  test_->setAutoDefault(false);
  test_->setToolTip(QStringLiteral("Stampa una schedina di prova con tutti i segni"));
  reset_ = new QPushButton(QStringLiteral("R&eset"), this);
  reset_->setObjectName(QStringLiteral("Reset"));
  reset_->setAutoDefault(false);
  reset_->setToolTip(QStringLiteral("Rimette le misure predefinite della stampante"));
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("OK"));
  ok_->setDefault(true);
  annulla_ = new QPushButton(QStringLiteral("Annulla"), this);
  annulla_->setObjectName(QStringLiteral("Annulla"));
  annulla_->setAutoDefault(false);
  auto* pulsanti = new QHBoxLayout();
  pulsanti->addWidget(test_);
  pulsanti->addWidget(reset_);
  pulsanti->addStretch();
  pulsanti->addWidget(ok_);
  pulsanti->addWidget(annulla_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(scelta);
  layout->addLayout(centro, 1);
  layout->addLayout(pulsanti);

  // Any change of printer, type or orientation reloads the fields from the measures now chosen.
  // The two radio buttons are exclusive, so orizzontale_'s toggled signal covers both.
  connect(stampanti_, &QComboBox::currentIndexChanged, this, &TFrmTaratura::MostraMisure);
  connect(tipo_, &QComboBox::currentIndexChanged, this, &TFrmTaratura::MostraMisure);
  connect(orizzontale_, &QRadioButton::toggled, this, &TFrmTaratura::MostraMisure);
  // changeEnabled_ stops the loading in MostraMisure from writing back into the printer entry it
  // reads.
  connect(scritta_, &QCheckBox::toggled, this, [this](bool si) {
    if (!changeEnabled_) return;
    Stampante().StampaScritta = si ? 1 : 0;
    Ridisegna();
  });
  connect(consumo_, &QComboBox::currentIndexChanged, this, [this](int i) {
    // Index -1, from an emptied combo, is ignored.
    if (changeEnabled_ && i >= 0) Stampante().Consumo = i;
  });
  connect(test_, &QPushButton::clicked, this, &TFrmTaratura::Test);
  connect(reset_, &QPushButton::clicked, this, &TFrmTaratura::Reset);
  connect(ok_, &QPushButton::clicked, this, &TFrmTaratura::accept);
  connect(annulla_, &QPushButton::clicked, this, &TFrmTaratura::reject);

  MostraMisure();
}

// Range 0..3000 tenths. The TCampo is copied into the lambda by value, because later push_backs
// may move campi_'s elements.
QSpinBox* TFrmTaratura::NuovoCampo(const char* nome, double TSchedinaCalvendo::*membro) {
  auto* s = new QSpinBox(this);
  s->setObjectName(QString::fromLatin1(nome));
  s->setRange(0, kMassimoDecimi);
  s->setAccelerated(true);
  campi_.push_back({s, membro});
  const TCampo campo = campi_.back();
  connect(s, &QSpinBox::valueChanged, this, [this, campo] { CampoModificato(campo); });
  return s;
}

// Linear lookup by object name; nullptr when no field has that name.
QSpinBox* TFrmTaratura::Campo(const char* nome) const {
  for (const TCampo& c : campi_) {
    if (c.Casella->objectName() == QLatin1String(nome)) return c.Casella;
  }
  return nullptr;
}

// Looked up on each call, so it follows the printer combo; a printer with no entry of its own uses
// DefaultPrinter.
T_TaraturaStampante& TFrmTaratura::Stampante() {
  const int i = taratura_.TrovaStampante(stampanti_->currentText().toStdString());
  return i < 0 ? taratura_.DefaultPrinter : taratura_.DatiTaratura[static_cast<std::size_t>(i)];
}

int TFrmTaratura::Tipo() const {
  // currentIndex is -1 on an empty combo; 0 is used then.
  return std::max(0, tipo_->currentIndex());
}

int TFrmTaratura::Orientamento() const {
  return orizzontale_->isChecked() ? kSchedinaOrizzontale : kSchedinaVerticale;
}

TSchedinaCalvendo& TFrmTaratura::Misure() {
  return Stampante().Schedina(Tipo(), Orientamento());
}

void TFrmTaratura::MostraMisure() {
  // The fields are stored as they change: the previous choice already holds
  // them.
  changeEnabled_ = false;
  const TSchedinaCalvendo& m = Misure();
  for (const TCampo& c : campi_) {
    // Millimetres to tenths, rounded: 12.34 becomes 123. changeEnabled_ is off, so the stored
    // 12.34 stays as it is until the field is edited.
    c.Casella->setValue(static_cast<int>(std::lround(m.*(c.Membro) * 10)));
  }
  scritta_->setChecked(Stampante().ConScritta());
  // A saved ink use outside Basso..Alto shows the nearest of the three.
  consumo_->setCurrentIndex(std::clamp(Stampante().Consumo, 0, 2));
  distanzaCol2_->setEnabled(ColonnePerSchedina(Tipo()) == 2);
  changeEnabled_ = true;
  Ridisegna();
}

void TFrmTaratura::CampoModificato(const TCampo& campo) {
  if (!changeEnabled_) return;
  // Tenths back to millimetres: 123 becomes 12.3, written into the measures of the printer, type
  // and orientation on screen.
  Misure().*(campo.Membro) = campo.Casella->value() / 10.0;
  Ridisegna();
}

void TFrmTaratura::Ridisegna() {
  disegno_->Imposta(Misure(), Tipo(), Stampante().ConScritta());
}

// Resets the printer entry on screen, then reloads the fields and the picture from it.
void TFrmTaratura::Reset() {
  Stampante().Reset();
  MostraMisure();
}

// Returns false when the print dialog is cancelled or printing fails; the error is shown to the
// user.
bool TFrmTaratura::Test() {
  const QString nome = stampanti_->currentText();
  // The test slip uses the measures on screen, of the printer on screen.
  TConfigurazione configurazione = contesto_.Configurazione;
  // The copy's selected printer is the one in the combo, so the test goes to it whichever printer
  // the configuration had selected.
  configurazione.TaraturaSchedine.StampanteSelezionata = nome.toStdString();
  stampa::TStampaSchedine modello(configurazione, &contesto_.Cartelle);
  modello.StampaDiTaratura = true;
  modello.CurrTipo = Tipo();
  modello.CurrDir = Orientamento();

  QPrinter stampante(QPrinter::HighResolution);
  ConfiguraStampante(stampante, nome, true);
  stampante.setDocName(QStringLiteral("Taratura schedine"));
  if (!ChiediStampa(this, stampante, nome,
                    QString::fromStdString(contesto_.Cartelle.Documenti.string()), SceltaFile)) {
    return false;
  }
  // Remembers the output file when the user chose PDF, and an empty string otherwise.
  filePdf_ =
      stampante.outputFormat() == QPrinter::PdfFormat ? stampante.outputFileName() : QString();
  QString errore;
  // The wait cursor covers only the block, where the printer object is created and destroyed.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  {
    stampa::TmmPrinter prn(stampante);
    if (!prn.Valido()) {
      errore = QString::fromUtf8(stampa::kMsgErroreStampa);
    } else if (modello.Stampa(prn) != stampa::TEsitoStampa::Stampato) {
      prn.EndDoc();
      errore = modello.Messaggio();
    } else if (!prn.EndDoc()) {
      errore = QString::fromUtf8(stampa::kMsgErroreStampa);
    }
  }
  QApplication::restoreOverrideCursor();
  if (errore.isEmpty()) return true;
  MessaggioProgramma(this, TipoMessaggio::Errore, errore);
  return false;
}

void TFrmTaratura::accept() {
  const bool orizzontale = Orientamento() == kSchedinaOrizzontale;
  // The question is asked only when type or orientation differ from the saved default; answering
  // "No" keeps the old default, and the measures are saved either way.
  if ((Tipo() != taratura_.Tipo || orizzontale != taratura_.Orizzontale) &&
      MessaggioProgramma(this, TipoMessaggio::Conferma, kDomandaPredefinito,
                         QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
    taratura_.Tipo = Tipo();
    taratura_.Orizzontale = orizzontale;
  }
  SalvaConfigurazione(this, contesto_);
  // Marks the window as closed, so a later reject does not pop the snapshot again.
  chiusa_ = true;
  QDialog::accept();
}

void TFrmTaratura::reject() {
  // Everything as it was when the window opened.
  if (!chiusa_) taratura_.Pop();
  chiusa_ = true;
  QDialog::reject();
}

void ApriTaratura(TContestoProgramma& contesto, QWidget* parent) {
  // Modal; the window saves or restores the calibration itself before exec returns.
  TFrmTaratura f(contesto, parent);
  f.exec();
}

}  // namespace calvendo::ui
