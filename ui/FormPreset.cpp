/*
 * The "Condizioni Preset" window and helpers for the system's library of preset conditions. The
 * window edits a copy made by CopiaPreset, shown as a three-column grid; Memorizza writes the
 * grid's selection, the relation, the bounds and the state into a preset, and on OK CopiaSelezione
 * moves them into the system's preset, with Impronta deciding whether the system is marked
 * modified. When the system recalculates live, each change runs a preview through anteprima_ that
 * puts the window's choices into the system's preset only for the run, then restores them with
 * TRipristinoPreset. caricamento_ silences the handlers while the code itself changes controls.
 */
#include "ui/FormPreset.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

#include "archive/ArchivioColonne.h"
#include "conditions/Gestore.h"
#include "document/Contesto.h"
#include "ui/DialogoCondizione.h"
#include "ui/Finestre.h"
#include "ui/FormListaPreset.h"
#include "ui/FormStatistichePreset.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

// At most this many load messages are listed in the box; the rest are counted.
constexpr int kErroriMostrati = 15;

// What the system stores of a preset condition: the labels of the selected
// entries, the relation and the state.
using TImpronta = std::tuple<std::vector<std::string>, bool, std::int32_t, std::int32_t, bool>;

// Keeps only the labels of selected entries, in list order, with the relation, both bounds and the
// state; accept compares two of these to tell a real change.
TImpronta Impronta(const T_CondizioniPreset_Common& p) {
  std::vector<std::string> etichette;
  for (const T_Preset_Elem& e : p.Lista) {
    if (e.Selezionato()) etichette.push_back(e.Etichetta.Testo());
  }
  return {etichette, p.RelazioneAnd, p.MinCondVer, p.MaxCondVer, p.Attivo};
}

// True only with the same count and the same label at each index, so states can be copied by
// position.
bool StesseEtichette(const T_CondizioniPreset_Common& a, const T_CondizioniPreset_Common& b) {
  return a.Lista.size() == b.Lista.size() &&
         std::equal(a.Lista.begin(), a.Lista.end(), b.Lista.begin(),
                    [](const T_Preset_Elem& x, const T_Preset_Elem& y) {
                      return x.Etichetta == y.Etichetta;
                    });
}

// Puts the relation, the state and the selection of a preset condition back
// when it goes out of scope.
struct TRipristinoPreset {
  T_CondizioniPreset_Common& p;
  bool relazione, attivo;
  std::int32_t minimo, massimo;
  std::vector<std::uint8_t> stati;
  // Takes a snapshot of the relation, the bounds, the state and each entry's Stato; the destructor
  // writes them back.
  explicit TRipristinoPreset(T_CondizioniPreset_Common& x)
      : p(x),
        relazione(x.RelazioneAnd),
        attivo(x.Attivo),
        minimo(x.MinCondVer),
        massimo(x.MaxCondVer) {
    for (const T_Preset_Elem& e : x.Lista) stati.push_back(e.Stato);
  }
  ~TRipristinoPreset() {
    p.RelazioneAnd = relazione;
    p.Attivo = attivo;
    p.MinCondVer = minimo;
    p.MaxCondVer = massimo;
    // Bounded by both sizes, so a list that changed length in between is restored only over the
    // entries both share.
    for (std::size_t i = 0; i < p.Lista.size() && i < stati.size(); ++i)
      p.Lista[i].Stato = stati[i];
  }
};

}  // namespace

// ---------------------------------------------------------------------------

QString TestoErroriListaPreset(const T_CondizioniPreset_Common& preset) {
  // An empty answer means no errors; MostraErroriListaPreset shows nothing then. Example: 20
  // messages give the first 15, "(altri 5 errori)", a blank line and the file name.
  if (preset.ErroriLista.empty()) return {};
  QStringList righe;
  const int n = static_cast<int>(preset.ErroriLista.size());
  for (int i = 0; i < n && i < kErroriMostrati; ++i)
    righe << QString::fromStdString(preset.ErroriLista[static_cast<std::size_t>(i)]);
  if (n > kErroriMostrati) righe << QStringLiteral("(altri %1 errori)").arg(n - kErroriMostrati);
  righe << QString()
        << QStringLiteral("File: %1").arg(QString::fromStdString(preset.NomeLista.string()));
  return righe.join(QLatin1Char('\n'));
}

void MostraErroriListaPreset(QWidget* parent, const T_CondizioniPreset_Common& preset) {
  const QString testo = TestoErroriListaPreset(preset);
  if (!testo.isEmpty()) MessaggioProgramma(parent, TipoMessaggio::Errore, testo);
}

T_CondizioniPreset_Common* PresetDelSistema(TContestoProgramma& contesto) {
  // Null without conditionings, or when the entry at kIndicePreset is not a preset condition,
  // since dynamic_cast fails.
  if (!contesto.Condizionamenti) return nullptr;
  return dynamic_cast<T_CondizioniPreset_Common*>(
      contesto.Condizionamenti->Gestore.ListaCondizioni[kIndicePreset].get());
}

std::unique_ptr<T_CondizioniPreset_Common> CopiaPreset(const T_CondizioniPreset_Common& preset) {
  // The copy is built on the same conditionings; the library is set up again and reloaded only
  // when its name differs from the source's.
  auto copia = std::make_unique<T_CondizioniPreset_Common>(preset.LocCondizionamenti());
  if (copia->NomeLista != preset.NomeLista) {
    copia->Inizializza(preset.NomeLista, preset.Codice);
    copia->Lista.clear();
    copia->CaricaLista();
  }
  CopiaSelezione(*copia, preset);
  return copia;
}

void CopiaSelezione(T_CondizioniPreset_Common& destinazione,
                    const T_CondizioniPreset_Common& sorgente) {
  // Copying onto itself would be pointless, so it returns at once.
  if (&destinazione == &sorgente) return;
  destinazione.RelazioneAnd = sorgente.RelazioneAnd;
  destinazione.MinCondVer = sorgente.MinCondVer;
  destinazione.MaxCondVer = sorgente.MaxCondVer;
  destinazione.Attivo = sorgente.Attivo;
  // Same labels in the same order: each entry's state is copied by position, including values
  // other than 0 and 1.
  if (StesseEtichette(destinazione, sorgente)) {
    for (std::size_t i = 0; i < sorgente.Lista.size(); ++i)
      destinazione.Lista[i].Stato = sorgente.Lista[i].Stato;
    return;
  }
  // Different libraries: a selected label selects the entry that bears it.
  destinazione.AzzeraSelezione();
  for (const T_Preset_Elem& e : sorgente.Lista) {
    if (!e.Selezionato()) continue;
    // Indexof gives a negative index when the label is missing, and that selection is dropped; the
    // selected entries found get Stato 1.
    const int k = destinazione.Indexof(e.Etichetta.Testo());
    if (k >= 0) destinazione.Lista[static_cast<std::size_t>(k)].Stato = 1;
  }
}

// ---------------------------------------------------------------------------
// "Condizioni Preset"

TFormPreset::TFormPreset(TContestoProgramma& contesto, T_CondizioniPreset_Common& preset,
                         QWidget* parent)
    : QDialog(parent), contesto_(contesto), preset_(preset), copia_(CopiaPreset(preset)) {
  setWindowTitle(QStringLiteral("Condizioni Preset"));
  setObjectName(QStringLiteral("FormPreset"));
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  auto* titolo = new QLabel(
      QStringLiteral("&Condizioni della libreria (clic o barra spaziatrice: seleziona o toglie)"),
      this);
  layout->addWidget(titolo);

  const int n = static_cast<int>(copia_->Lista.size());
  // Three entries per row, rounding up: 10 entries give 4 rows and 12 cells, the last 2 empty.
  griglia_ = new QTableWidget((n + 2) / 3, 3, this);
  griglia_->setObjectName(QStringLiteral("Griglia"));
  griglia_->horizontalHeader()->setVisible(false);
  griglia_->verticalHeader()->setVisible(false);
  griglia_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  griglia_->setSelectionBehavior(QAbstractItemView::SelectItems);
  griglia_->setSelectionMode(QAbstractItemView::MultiSelection);
  griglia_->setWordWrap(false);
  griglia_->setTextElideMode(Qt::ElideRight);
  // Slightly narrower columns from 40 entries up.
  const int larghezza = n < 40 ? 246 : 240;
  for (int c = 0; c < 3; ++c) griglia_->setColumnWidth(c, larghezza);
  griglia_->verticalHeader()->setDefaultSectionSize(griglia_->fontMetrics().height() + 8);
  for (int k = 0; k < griglia_->rowCount() * 3; ++k) {
    auto* cella = new QTableWidgetItem;
    if (k < n) {
      const QString etichetta =
          QString::fromStdString(copia_->Lista[static_cast<std::size_t>(k)].Etichetta.Testo());
      cella->setText(etichetta);
      const T_Cond_Common* c = copia_->Lista[static_cast<std::size_t>(k)].Cond.get();
      cella->setToolTip(c != nullptr ? etichetta + QStringLiteral(" (") +
                                           QString::fromStdString(c->Nome) + QLatin1Char(')')
                                     : etichetta);
      cella->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    } else {
      // Filler cells have no flags, so they can be neither selected nor focused.
      cella->setFlags(Qt::NoItemFlags);
    }
    griglia_->setItem(Riga(k), Colonna(k), cella);
  }
  // Wide enough for the three columns, the frame and a vertical scroll bar.
  griglia_->setMinimumWidth(3 * larghezza + 2 * griglia_->frameWidth() +
                            griglia_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
  // At least six rows stay visible.
  griglia_->setMinimumHeight(griglia_->verticalHeader()->defaultSectionSize() * 6);
  titolo->setBuddy(griglia_);
  layout->addWidget(griglia_, 1);

  auto* rigaSelezione = new QHBoxLayout;
  selezionate_ = new QLabel(this);
  selezionate_->setObjectName(QStringLiteral("Selezionate"));
  rigaSelezione->addWidget(selezionate_, 1);
  tutte_ = new QPushButton(QStringLiteral("&Tutte"), this);
  tutte_->setToolTip(QStringLiteral("Seleziona tutte le condizioni"));
  azzera_ = new QPushButton(QStringLiteral("A&zzera"), this);
  azzera_->setToolTip(QStringLiteral("Non seleziona nessuna condizione"));
  rigaSelezione->addWidget(tutte_);
  rigaSelezione->addWidget(azzera_);
  layout->addLayout(rigaSelezione);

  auto* rigaStato = new QHBoxLayout;
  stato_ = new TStatoCondizione(QStringLiteral("Stato "), this);
  stato_->setObjectName(QStringLiteral("Stato"));
  rigaStato->addWidget(stato_);
  auto* relazione = new QGroupBox(QStringLiteral("Condizioni da indovinare"), this);
  auto* lr = new QHBoxLayout(relazione);
  relazioneTutte_ = new QRadioButton(QStringLiteral("Tutte le condizioni selezionate"), relazione);
  relazioneTutte_->setObjectName(QStringLiteral("RelazioneTutte"));
  relazioneMinMax_ = new QRadioButton(QStringLiteral("Min"), relazione);
  relazioneMinMax_->setObjectName(QStringLiteral("RelazioneMinMax"));
  minimo_ = new QSpinBox(relazione);
  minimo_->setObjectName(QStringLiteral("Minimo"));
  minimo_->setAccessibleName(QStringLiteral("Minimo"));
  auto* etichettaMax = new QLabel(QStringLiteral("Max"), relazione);
  massimo_ = new QSpinBox(relazione);
  massimo_->setObjectName(QStringLiteral("Massimo"));
  massimo_->setAccessibleName(QStringLiteral("Massimo"));
  etichettaMax->setBuddy(massimo_);
  for (QSpinBox* s : {minimo_, massimo_}) {
    // A placeholder range; Mostra and AggiornaSpin set the maxima from the selection.
    s->setRange(0, 1);
    s->setMinimumWidth(s->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 40);
  }
  lr->addWidget(relazioneTutte_);
  lr->addSpacing(12);
  lr->addWidget(relazioneMinMax_);
  lr->addWidget(minimo_);
  lr->addWidget(etichettaMax);
  lr->addWidget(massimo_);
  lr->addStretch(1);
  rigaStato->addWidget(relazione, 1);
  layout->addLayout(rigaStato);

  auto* basso = new QHBoxLayout;
  archivio_ = new QPushButton(QStringLiteral("Archivio"), this);
  archivio_->setToolTip(
      QStringLiteral("Come si sono comportate le condizioni della libreria nei concorsi passati"));
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  annulla_ = new QPushButton(QStringLiteral("Annulla"), this);
  for (QPushButton* b : {tutte_, azzera_, archivio_, ok_, annulla_}) b->setAutoDefault(false);
  // Only OK is the default, so Enter accepts the window.
  ok_->setDefault(true);
  basso->addWidget(archivio_);
  basso->addStretch(1);
  basso->addWidget(ok_);
  basso->addWidget(annulla_);
  layout->addLayout(basso);

  // Loaded before the signals are connected, so filling the controls marks nothing as modified.
  Mostra();

  connect(griglia_, &QTableWidget::itemSelectionChanged, this, &TFormPreset::SelezioneCambiata);
  connect(tutte_, &QPushButton::clicked, this, [this] {
    // Selecting cell by cell would run the handler for each one; the flag makes a single refresh
    // run at the end.
    caricamento_ = true;
    for (int k = 0; k < static_cast<int>(copia_->Lista.size()); ++k)
      griglia_->item(Riga(k), Colonna(k))->setSelected(true);
    caricamento_ = false;
    SelezioneCambiata();
  });
  connect(azzera_, &QPushButton::clicked, this, [this] {
    caricamento_ = true;
    griglia_->clearSelection();
    caricamento_ = false;
    SelezioneCambiata();
  });
  connect(stato_, &TStatoCondizione::modificato, this, &TFormPreset::Modificato);
  // The two radio buttons are exclusive, so any change of relation fires this handler.
  connect(relazioneTutte_, &QRadioButton::toggled, this, [this] {
    AggiornaSpin();
    Modificato();
  });
  connect(minimo_, &QSpinBox::valueChanged, this, [this] {
    if (caricamento_) return;
    // A minimum above the maximum is the maximum.
    if (minimo_->value() > massimo_->value()) {
      // The flag stops this setValue from running the handler again; the old value is put back,
      // not false, in case the code was already loading.
      const bool prima = std::exchange(caricamento_, true);
      minimo_->setValue(massimo_->value());
      caricamento_ = prima;
    }
    Modificato();
  });
  connect(massimo_, &QSpinBox::valueChanged, this, [this] {
    if (caricamento_) return;
    // Lowering the maximum below the minimum pulls the minimum down too: with both at 4, a maximum
    // of 3 makes the minimum 3.
    if (minimo_->value() > massimo_->value()) {
      const bool prima = std::exchange(caricamento_, true);
      minimo_->setValue(massimo_->value());
      caricamento_ = prima;
    }
    Modificato();
  });
  connect(archivio_, &QPushButton::clicked, this, &TFormPreset::ApriStatistiche);
  connect(ok_, &QPushButton::clicked, this, &TFormPreset::accept);
  connect(annulla_, &QPushButton::clicked, this, &TFormPreset::reject);
}

TFormPreset::~TFormPreset() = default;

void TFormPreset::Mostra() {
  // Fills the controls from the copy with every handler silenced.
  caricamento_ = true;
  griglia_->clearSelection();
  for (int k = 0; k < static_cast<int>(copia_->Lista.size()); ++k) {
    if (copia_->Lista[static_cast<std::size_t>(k)].Selezionato())
      griglia_->item(Riga(k), Colonna(k))->setSelected(true);
  }
  // Moves the focus cell to the first one without touching the selection just made.
  if (griglia_->rowCount() > 0) griglia_->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
  stato_->SetAttivato(copia_->Attivo);
  (copia_->RelazioneAnd ? relazioneTutte_ : relazioneMinMax_)->setChecked(true);
  // The spin boxes take the stored values within the selection's bounds.
  const int n = std::max(1, copia_->NumeroSelezionate());
  // The maxima are set before the values because QSpinBox clamps a value to its range: a stored
  // Max of 5 with 7 selected stays 5.
  minimo_->setMaximum(n);
  massimo_->setMaximum(n);
  massimo_->setValue(copia_->MaxCondVer);
  minimo_->setValue(std::min(copia_->MinCondVer, massimo_->value()));
  caricamento_ = false;
  // Called after the flag is cleared, but it sets the flag itself, so nothing is marked modified.
  AggiornaSpin();
  selezionate_->setText(QStringLiteral("Condizioni selezionate: %1 di %2")
                            .arg(copia_->NumeroSelezionate())
                            .arg(copia_->Lista.size()));
}

void TFormPreset::AggiornaSpin() {
  // Counts the grid's selection, not the copy's, because the user's clicks are not in the copy
  // until Memorizza.
  const bool prima = std::exchange(caricamento_, true);
  int selezionate = 0;
  for (int k = 0; k < static_cast<int>(copia_->Lista.size()); ++k)
    selezionate += griglia_->item(Riga(k), Colonna(k))->isSelected() ? 1 : 0;
  // Both bounds at most the selected entries (at least 1); a value above
  // moves down with them.
  const int n = std::max(1, selezionate);
  massimo_->setMaximum(n);
  minimo_->setMaximum(n);
  // Example: 5 selected with both bounds at 5; deselecting two lowers both maxima to 3, and the
  // spin boxes drop to 3 with them.
  if (minimo_->value() > massimo_->value()) minimo_->setValue(massimo_->value());
  const bool minMax = relazioneMinMax_->isChecked();
  // The bounds are editable only with the Min/Max relation.
  minimo_->setEnabled(minMax);
  massimo_->setEnabled(minMax);
  selezionate_->setText(QStringLiteral("Condizioni selezionate: %1 di %2")
                            .arg(selezionate)
                            .arg(copia_->Lista.size()));
  caricamento_ = prima;
}

void TFormPreset::SelezioneCambiata() {
  // Changes made while loading or by the Tutte/Azzera buttons are skipped here; the buttons call
  // it once themselves.
  if (caricamento_) return;
  AggiornaSpin();
  Modificato();
}

void TFormPreset::Memorizza(T_CondizioniPreset_Common& p) const {
  for (int k = 0; k < static_cast<int>(p.Lista.size()); ++k) {
    // Cells exist only for the copy's entries; any further entry of p is left unselected.
    const QTableWidgetItem* cella =
        k < static_cast<int>(copia_->Lista.size()) ? griglia_->item(Riga(k), Colonna(k)) : nullptr;
    p.Lista[static_cast<std::size_t>(k)].Stato = cella != nullptr && cella->isSelected() ? 1 : 0;
  }
  p.RelazioneAnd = relazioneTutte_->isChecked();
  p.MinCondVer = minimo_->value();
  p.MaxCondVer = massimo_->value();
  p.Attivo = stato_->Attivato();
}

void TFormPreset::Modificato() {
  // The preview runs only with a system that recalculates live; otherwise the change just sets
  // modificato_.
  if (caricamento_) return;
  modificato_ = true;
  T_Sistema* s = contesto_.Sistema.get();
  if (s == nullptr || !s->UsaRicalcolo()) return;
  anteprima_.Esegui(
      [this, s] {
        // The window's choices in the system's condition for the run only.
        Memorizza(*copia_);
        // Built after Memorizza and before CopiaSelezione, so it captures the system's own choices
        // and puts them back when the lambda returns, after Ricalcola.
        TRipristinoPreset ripristino(preset_);
        CopiaSelezione(preset_, *copia_);
        s->Ricalcola();
      },
      [this](TAnteprimaFinestra::Sospeso a) {
        // Carries out the close that accept or reject put off through Rimanda while the preview
        // ran.
        if (a == TAnteprimaFinestra::Sospeso::Ok) {
          accept();
        } else {
          reject();
        }
      });
}

void TFormPreset::ApriStatistiche() {
  // The contests are judged on the system's evaluation context, which the
  // preview's development is using.
  if (anteprima_.InCorso()) return;
  // The analysis runs on the copy, so the window's current choices are written into it first.
  Memorizza(*copia_);
  T_ArchivioGenerico vista(contesto_.Archivio,
                           contesto_.Configurazione.InfoStatistiche.ClasseDiConcorsi,
                           copia_->LocCondizionamenti().Contesto().ColonnaLavoro);
  const TStatistichePreset statistiche = copia_->AnalizzaArchivioPreset(vista);
  QStringList etichette;
  for (const T_Preset_Elem& e : copia_->Lista)
    etichette << QString::fromStdString(e.Etichetta.Testo());
  TFormStatistichePreset f(statistiche, etichette, this);
  CentraSullaFinestra(&f, this);
  f.exec();
}

void TFormPreset::accept() {
  // While a preview runs the close is put off and done later by the preview's callback.
  if (anteprima_.Rimanda(TAnteprimaFinestra::Sospeso::Ok)) return;
  Memorizza(*copia_);
  // Only a different selection, relation, bound or state marks the system modified and sets
  // memorizzato_; selecting and deselecting the same entry changes neither.
  const TImpronta prima = Impronta(preset_);
  CopiaSelezione(preset_, *copia_);
  if (Impronta(preset_) != prima) {
    if (contesto_.Sistema) contesto_.Sistema->Modificato = true;
    memorizzato_ = true;
  }
  QDialog::accept();
}

void TFormPreset::reject() {
  // The copy is simply dropped, so the system's preset keeps its choices.
  if (anteprima_.Rimanda(TAnteprimaFinestra::Sospeso::Annulla)) return;
  QDialog::reject();
}

// ---------------------------------------------------------------------------

bool ApriPreset(QWidget* parent, TContestoProgramma& contesto) {
  T_CondizioniPreset_Common* preset = PresetDelSistema(contesto);
  // Without a preset condition there is no window and the answer is false.
  if (preset == nullptr) return false;
  TFormPreset f(contesto, *preset, parent);
  f.adjustSize();
  AllargaPerTitolo(&f);
  if (parent != nullptr) CentraSullaFinestra(&f, parent->window());
  // Load errors are shown before the window opens, from the copy whose list was loaded.
  MostraErroriListaPreset(parent, f.Copia());
  f.exec();
  // True only when OK changed the system's preset.
  return f.Memorizzato();
}

void ApriListaPreset(QWidget* parent, TContestoProgramma& contesto) {
  // Same steps as ApriPreset for the library list window, which returns no result.
  T_CondizioniPreset_Common* preset = PresetDelSistema(contesto);
  if (preset == nullptr) return;
  TFormListaPreset f(contesto, *preset, parent);
  f.adjustSize();
  AllargaPerTitolo(&f);
  if (parent != nullptr) CentraSullaFinestra(&f, parent->window());
  MostraErroriListaPreset(parent, f.Libreria());
  f.exec();
}

}  // namespace calvendo::ui
