/*
 * Builds the "Spoglio" window. The user types a winning column, one field per match, and the
 * window counts how many of its columns reach each score, shown both as labels and as a horizontal
 * bar chart. The columns are copied into colonne_ when the window is built, either from the system
 * in memory or from a given list. Each edit rebuilds the winning column through LeggiCampoColonna,
 * reruns Spoglio when the column is valid, and then updates the state and tooltips of "Schedine"
 * and "Debug". No check runs until the window has first shown. The EseguiSpoglio functions open
 * the window and, given a TFormSaver, restore its controls before exec and capture them after.
 */
#include "ui/FormSpoglio.h"

#include "ui/FormSaver.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>
#include <QValueAxis>
#include <algorithm>
#include <iterator>

#include "document/Contesto.h"
#include "reduction/Vincite.h"
#include "ui/DialoghiColonne.h"
#include "ui/FormSchedine.h"
#include "ui/FormVisualizzaColonne.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

// Turns a field's text into a bitmask of marks. Empty text or "." gives 0 (match not played), and
// unreadable text gives nullopt. Matches 1-12 OR the sign constants together, so "1X" gives
// kSegno1|kSegnoX and a repeated sign adds nothing. From match 13 the text is a list of outcome
// names joined by "+", and name k sets bit k-1.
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
    // Both sides are upper-cased and the piece is trimmed, so the comparison ignores case and
    // surrounding spaces. A single unknown name rejects the whole text.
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

namespace {

// The key rules of the winning-column fields: signs "1", "X", "2", each at
// most once, in matches 1-12; one outcome name ("0-0" .. "3-2", "A") in
// matches 13-15. Letters become capitals.
class TValidatoreCampo final : public QValidator {
 public:
  TValidatoreCampo(int partita, QObject* parent) : QValidator(parent), partita_(partita) {}

  // Upper-cases the text in place, so typed letters appear as capitals. For matches 1-12 it
  // accepts at most three characters, each "1", "X" or "2", with no repeats: "1X2" is Acceptable,
  // "11" is Invalid, and an empty field is Acceptable.
  State validate(QString& testo, int&) const override {
    testo = testo.toUpper();
    if (partita_ <= 12) {
      if (testo.size() > 3) return Invalid;
      for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo[i];
        if (c != QLatin1Char('1') && c != QLatin1Char('X') && c != QLatin1Char('2')) {
          return Invalid;
        }
        if (testo.indexOf(c) != i) return Invalid;  // a sign already in the field
      }
      return Acceptable;
    }
    // For outcomes it accepts up to three characters from "0123-A". Text that does not yet form a
    // full name, such as "1-", is Intermediate so typing can go on. Since "+" is refused, a field
    // holds only one outcome.
    if (testo.size() > 3) return Invalid;
    for (const QChar c : testo) {
      if (!QStringLiteral("0123-A").contains(c)) return Invalid;
    }
    return LeggiCampoColonna(partita_, testo).has_value() ? Acceptable : Intermediate;
  }

 private:
  int partita_;
};

}  // namespace

TFormSpoglio::TFormSpoglio(TContestoProgramma& contesto, QWidget* parent)
    : QDialog(parent), contesto_(contesto), colonne_(contesto) {
  if (contesto.Sistema != nullptr) {
    colonneLette_ = contesto.Sistema->ListaColonne.NumeroDiColonne;
    // When ImpostaDaMemoria returns false, the merge counts as stopped, and EseguiSpoglio then
    // abandons the command. colonneLette_ holds the system's column count, while colonne_ holds
    // what was kept. Without a system both stay empty or zero.
    accorpamentoInterrotto_ = !colonne_.ImpostaDaMemoria(contesto.Sistema->ListaColonne.First);
  }
  Costruisci();
}

TFormSpoglio::TFormSpoglio(TContestoProgramma& contesto, const T_GestoreListaColonne& colonne,
                           QWidget* parent)
    : QDialog(parent), contesto_(contesto), colonne_(contesto) {
  colonne_.Copia(colonne.First);
  // The window checks its own copy of the list. The count read starts equal to that copy, and
  // ImpostaColonneLette may replace it later.
  colonneLette_ = colonne_.NumeroDiColonne;
  Costruisci();
}

void TFormSpoglio::ImpostaColonneLette(std::int64_t lette) {
  colonneLette_ = lette;
  // The label is refreshed at once, so it shows the new count read next to the columns kept.
  MostraColonne();
}

void TFormSpoglio::MostraColonne() {
  etichettaColonne_->setText(QStringLiteral("In verifica: ") +
                             TestoColonneAccorpate(colonneLette_, colonne_.NumeroDiColonne));
}

void TFormSpoglio::Costruisci() {
  setObjectName(QStringLiteral("FormSpoglio"));
  setWindowTitle(QStringLiteral("Spoglio"));

  // The ticket of the system with its forecast, as a guide to the result.
  pannello_ = new TPannelloSc(this);
  pannello_->setObjectName(QStringLiteral("PannelloSchedina"));
  pannello_->SetTipo(TPannelloSc::kTipoVisualizza);
  pannello_->SetPartiteVisualizzate(kNumeroPartite);
  if (contesto_.Sistema != nullptr) {
    pannello_->SetSquadre(contesto_.Sistema->Schedina);
    pannello_->SetPronostico(contesto_.Sistema->Pronostico);
  }

  auto* gruppoColonna = new QGroupBox(QStringLiteral("Colonna Vincente"), this);
  auto* grigliaColonna = new QGridLayout(gruppoColonna);
  for (int p = 1; p <= kNumeroPartite; ++p) {
    auto* campo = new QLineEdit(gruppoColonna);
    campo->setObjectName(QStringLiteral("Partita%1").arg(p));
    // Fields for matches 1-12 hold signs and are narrow. From match 13 on they are wider to make
    // room for outcome names.
    campo->setMaximumWidth(p <= 12 ? 60 : 160);
    campo->setToolTip(p <= 12 ? QStringLiteral("Segni: 1, X, 2 (vuoto = non giocata)")
                              : QStringLiteral("Risultato esatto (vuoto = non giocata)"));
    campo->setValidator(new TValidatoreCampo(p, campo));
    campo->installEventFilter(this);
    campi_[static_cast<std::size_t>(p - 1)] = campo;
    // Five matches go in each grid column, each as a label and field pair. Match 7 lands in row 1,
    // grid columns 2-3; match 13 in row 2, columns 4-5.
    const int riga = (p - 1) % 5;
    const int colonna = ((p - 1) / 5) * 2;
    grigliaColonna->addWidget(new QLabel(QString::number(p), gruppoColonna), riga, colonna);
    grigliaColonna->addWidget(campo, riga, colonna + 1);
    // Every text change reruns the check, but the check returns at once until the window has
    // shown.
    connect(campo, &QLineEdit::textChanged, this, &TFormSpoglio::EditColonnaModificato);
  }

  auto* gruppoRis = new QGroupBox(QStringLiteral("Settine per Punteggio"), this);
  gruppoRis->setObjectName(QStringLiteral("SettinePerPunteggio"));
  auto* grigliaRis = new QGridLayout(gruppoRis);
  // There are eight score rows, indexes 0..7, each labelled through PunteggioStr.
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
    // Eight zero values are added up front so that MostraRis can replace each one by its index.
    barre_->append(0);
    categorie << PunteggioStr(i);
  }
  auto* serie = new QHorizontalBarSeries();
  serie->append(barre_);
  auto* chart = new QChart();
  chart->addSeries(serie);
  auto* asseCategorie = new QBarCategoryAxis(chart);
  asseCategorie->append(categorie);
  // The points are one character each: never cut them to "...".
  asseCategorie->setTruncateLabels(false);
  chart->addAxis(asseCategorie, Qt::AlignLeft);
  serie->attachAxis(asseCategorie);
  asseValori_ = new QValueAxis(chart);
  asseValori_->setLabelFormat(QStringLiteral("%d"));
  // This starting range of 0..1 with two ticks is also what MostraRis gives for all-zero results.
  asseValori_->setRange(0, 1);
  asseValori_->setTickCount(2);
  chart->addAxis(asseValori_, Qt::AlignBottom);
  serie->attachAxis(asseValori_);
  chart->legend()->hide();
  grafico_ = new QChartView(chart, this);  // the view owns the chart
  grafico_->setObjectName(QStringLiteral("Grafico"));
  grafico_->setMinimumSize(320, 240);

  azzera_ = new QPushButton(QStringLiteral("Azzera"), this);
  azzera_->setObjectName(QStringLiteral("Azzera"));
  schedine_ = new QPushButton(QStringLiteral("Schedine"), this);
  schedine_->setObjectName(QStringLiteral("Schedine"));
  debug_ = new QPushButton(QStringLiteral("Debug"), this);
  debug_->setObjectName(QStringLiteral("Debug"));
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
  auto* alto = new QHBoxLayout();
  alto->addWidget(pannello_, 0, Qt::AlignTop);
  alto->addWidget(gruppoColonna, 1);
  etichettaColonne_ = new QLabel(this);
  etichettaColonne_->setObjectName(QStringLiteral("ColonneInVerifica"));
  MostraColonne();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(alto);
  layout->addWidget(etichettaColonne_);
  layout->addLayout(centro, 1);
  layout->addLayout(pulsanti);

  // What the window works out from its own columns never comes back from an
  // earlier opening: only the winning column typed by the user does.
  for (QWidget* risultato :
       {static_cast<QWidget*>(pannello_), static_cast<QWidget*>(gruppoRis),
        static_cast<QWidget*>(grafico_), static_cast<QWidget*>(etichettaColonne_)}) {
    NonRicordare(*risultato);
  }

  // The fields are cleared with their signals blocked, which avoids fifteen separate checks. The
  // single call afterwards checks the empty column once.
  connect(azzera_, &QPushButton::clicked, this, [this] {
    for (QLineEdit* c : campi_) {
      const QSignalBlocker blocco(c);
      c->clear();
    }
    EditColonnaModificato();
  });
  connect(schedine_, &QPushButton::clicked, this, &TFormSpoglio::ApriSchedine);
  connect(debug_, &QPushButton::clicked, this, &TFormSpoglio::ApriDebug);
  connect(chiudi, &QPushButton::clicked, this, &QDialog::accept);
  // This runs before the window shows, while spoglioEffettuato_ is false, so it zeroes the results
  // and disables both buttons.
  ImpostaAbilitazioni();
}

void TFormSpoglio::showEvent(QShowEvent* e) {
  // The refusals of the debug window name the conditions by their full names.
  if (contesto_.Condizionamenti != nullptr) {
    contesto_.Condizionamenti->Gestore.ImpostaTuttiNomiEstesi();
  }
  QDialog::showEvent(e);
  if (!mostrata_) {
    // The first check, on the winning column as the window opens with it;
    // the keys go to the first match.
    mostrata_ = true;
    EditColonnaModificato();
    campi_[0]->setFocus(Qt::OtherFocusReason);
    campi_[0]->selectAll();
  }
}

// Up and Down move through the match fields in the order 1..15, whatever the grid layout. At
// either end the key is consumed and the focus stays put. Objects other than the fields go to the
// base filter.
bool TFormSpoglio::eventFilter(QObject* oggetto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress) {
    const int tasto = static_cast<QKeyEvent*>(evento)->key();
    if (tasto == Qt::Key_Up || tasto == Qt::Key_Down) {
      const auto it = std::find(campi_.begin(), campi_.end(), oggetto);
      if (it != campi_.end()) {
        const int i = static_cast<int>(it - campi_.begin());
        const int j = tasto == Qt::Key_Up ? i - 1 : i + 1;
        if (j >= 0 && j < kNumeroPartite) {
          // The field left shows its marks in their usual order ("X1" as "1X").
          if (const auto m = LeggiCampoColonna(i + 1, campi_[static_cast<std::size_t>(i)]->text());
              m && i < 12) {
            const QSignalBlocker blocco(campi_[static_cast<std::size_t>(i)]);
            campi_[static_cast<std::size_t>(i)]->setText(QString::fromStdString(SegnoToStr(*m)));
          }
          campi_[static_cast<std::size_t>(j)]->setFocus(Qt::OtherFocusReason);
          campi_[static_cast<std::size_t>(j)]->selectAll();
        }
        return true;
      }
    }
  }
  return QDialog::eventFilter(oggetto, evento);
}

void TFormSpoglio::ApriSchedine() {
  const std::optional<T_Colonna> col = ColonnaVincente();
  // The button is already disabled in these cases. This check also guards a direct call.
  if (!spoglioEffettuato_ || !col) return;
  TFormVisVin f(colonne_, *col, ris_, ColonnePerSchedina(contesto_.Configurazione), this);
  f.exec();
}

void TFormSpoglio::ApriDebug() {
  const std::optional<T_Colonna> col = ColonnaVincente();
  if (!spoglioEffettuato_ || !col || contesto_.Condizionamenti == nullptr) return;
  // The length is checked again at click time, and the user is warned rather than the call failing
  // silently.
  if (!DebugPossibile(*col, contesto_.LunghezzaColonna())) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione,
                       QStringLiteral("Il debug non può essere effettuato su colonne con "
                                      "lunghezza superiore a quella usata per lo sviluppo."));
    return;
  }
  // Without a system, the debug window gets an empty ticket and an empty forecast.
  const T_Schedina schedina =
      contesto_.Sistema != nullptr ? contesto_.Sistema->Schedina : T_Schedina{};
  const T_Colonna pronostico =
      contesto_.Sistema != nullptr ? contesto_.Sistema->Pronostico : T_Colonna{};
  TFormDebug f(contesto_.Condizionamenti->Gestore, schedina, pronostico, *col, apriEditore_, this);
  f.exec();
}

// One unreadable field makes the whole column nullopt. The mask for match p goes into position
// PosizioneDiPartita(p).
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
  // The wait cursor covers the whole count, and ris_ is replaced by the new results.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ris_ = Spoglio(colonne_, colVin);
  MostraRis();
  QApplication::restoreOverrideCursor();
}

void TFormSpoglio::MostraRis() {
  // The maximum starts at 1, so all-zero results still give the axis range 0..1.
  std::int32_t massimo = 1;
  for (int i = 0; i < 8; ++i) {
    contatori_[static_cast<std::size_t>(i)]->setText(QString::number(ris_[i]));
    barre_->replace(i, ris_[i]);
    massimo = std::max(massimo, ris_[i]);
  }
  asseValori_->setRange(0, massimo);
  // Whole numbers only: one division per settina while they are few, round
  // steps beyond.
  if (massimo <= 5)
    asseValori_->setTickCount(massimo + 1);
  else
    asseValori_->applyNiceNumbers();
}

void TFormSpoglio::EditColonnaModificato() {
  // Before the window shows, the winning column is still being filled in.
  if (!mostrata_) return;
  const std::optional<T_Colonna> col = ColonnaVincente();
  // A readable column must also pass ColonnaVincenteValida. If it does not, ImpostaAbilitazioni
  // resets the results.
  spoglioEffettuato_ = col.has_value() && ColonnaVincenteValida(*col);
  if (spoglioEffettuato_) Esegui(*col);
  ImpostaAbilitazioni();
}

void TFormSpoglio::ImpostaAbilitazioni() {
  // When the check fails or has not run, the counts and chart go back to zero, so old results
  // never stay beside an invalid column.
  if (!spoglioEffettuato_) {
    ris_ = TVincite{};
    MostraRis();
  }
  // Each button says why it is off. "Schedine" needs a settina with some
  // score, that is some column; "Debug" a winning column of exactly the
  // development's length.
  const QString senzaColonna =
      QStringLiteral("Scrivere prima la colonna vincente (almeno 3 + 3 + 1 partite).");
  // If there are no columns in verification, every count is zero, and "Schedine" stays off even
  // after a valid check.
  const bool settine = std::any_of(std::begin(ris_.Punti), std::end(ris_.Punti),
                                   [](std::int32_t n) { return n > 0; });
  schedine_->setEnabled(spoglioEffettuato_ && settine);
  schedine_->setToolTip(!spoglioEffettuato_ ? senzaColonna
                        : !settine          ? QStringLiteral("Nessuna colonna in verifica.")
                                            : QString());
  const std::optional<T_Colonna> col = ColonnaVincente();
  const int lunghezza = contesto_.LunghezzaColonna();
  // Debug needs a completed check, a readable column, loaded conditions and a column length
  // accepted by DebugPossibile.
  const bool debug = spoglioEffettuato_ && col && contesto_.Condizionamenti != nullptr &&
                     DebugPossibile(*col, lunghezza);
  debug_->setEnabled(debug);
  debug_->setToolTip(!spoglioEffettuato_ ? senzaColonna
                     : !debug ? QStringLiteral("Il debug richiede una colonna vincente di %1 "
                                               "partite, come lo sviluppo.")
                                    .arg(lunghezza)
                              : QString());
}

namespace {

// The window's controls come back as the user left them in this run.
void MostraRicordando(TFormSpoglio& f, TFormSaver* saver) {
  // The saved controls are restored before exec. Their text changes arrive before the first show,
  // so they trigger no checks until showEvent runs the first one.
  if (saver != nullptr) saver->Ripristina(f);
  f.exec();
  if (saver != nullptr) saver->Acquisisce(f);
}

}  // namespace

void EseguiSpoglio(TContestoProgramma& contesto, QWidget* parent, TFormSaver* saver) {
  // The constructor reads and merges the system's columns before any window appears.
  TFormSpoglio f(contesto, parent);
  // Stopping the merge stops the command.
  if (f.AccorpamentoInterrotto()) return;
  MostraRicordando(f, saver);
}

void EseguiSpoglio(TContestoProgramma& contesto, const T_GestoreListaColonne& colonne,
                   QWidget* parent, TFormSaver* saver) {
  TFormSpoglio f(contesto, colonne, parent);
  MostraRicordando(f, saver);
}

void EseguiSpoglioDaFile(TContestoProgramma& contesto, QWidget* parent, TFormSaver* saver) {
  T_GestoreListaColonne lista(contesto);
  std::optional<TColonneImpostate> impostate;
  // The callback receives the columns read from the file. If it never runs, impostate stays empty
  // and no window opens.
  ImpostaDaFile(parent, lista, contesto.Cartelle, nullptr,
                [&](const TColonneImpostate& c) { impostate = c; });
  if (!impostate) return;
  TFormSpoglio f(contesto, lista, parent);
  lista.Clear();  // the window checks its own copy
  // The count read from the file replaces the starting count, which is the size of the list kept.
  f.ImpostaColonneLette(impostate->Lette);
  MostraRicordando(f, saver);
}

}  // namespace calvendo::ui
