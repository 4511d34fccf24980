/*
 * Two modal dialogs edit the library of preset conditions. TFormListaPreset keeps a working copy
 * of the library in lavoro_, made by CopiaPreset, and shows its entries in a two-column grid. Add,
 * edit, delete and move each change that copy, and each is followed by Aggiorna, which rebuilds
 * the grid and the button states. Adding and editing open TFormVocePreset, which builds its own
 * condition object, checks the label through a callback the list supplies, and gives the condition
 * up through PrendiCondizione. OK first writes the copy with SalvaLista; only after that succeeds
 * are its entries moved into preset_, with stale error records dropped and the system marked
 * modified when the selected labels change.
 */
#include "ui/FormListaPreset.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "conditions/Gestore.h"
#include "document/Contesto.h"
#include "ui/AttivaConInvio.h"
#include "ui/DialoghiCondizioni.h"
#include "ui/Finestre.h"
#include "ui/FormPreset.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

// Passed to Codice2PtrAllocato when there is no entry to copy or the entry's own kind cannot be
// allocated.
constexpr int kCodiceNumeroDiSegni = 1;  // the kind of a new entry

// A label as labels are compared: without blanks, in upper case.
QString Chiave(const QString& etichetta) {
  QString k = etichetta;
  // Only the space character is removed, so " Somma  pari" and "SOMMAPARI" give the same key,
  // "SOMMAPARI", while a tab still counts.
  k.remove(QLatin1Char(' '));
  return k.toUpper();
}

// The condition's own dialog shows a group's element without the group's
// navigation: a library entry is always one element.
bool Elemento(const T_GestoreCondizionamenti& g, std::uint8_t codice) {
  // A code beyond kNumeroCondizioni is never used to index ListaCondizioni and counts as an
  // element.
  if (codice > kNumeroCondizioni) return true;
  const T_Cond_Common* c = g.ListaCondizioni[codice].get();
  // A missing prototype also counts as an element; otherwise the answer is the opposite of
  // Singolo.
  return c == nullptr || !c->Singolo();
}

}  // namespace

// ---------------------------------------------------------------------------
// The entry editor

TFormVocePreset::TFormVocePreset(TContestoProgramma& contesto, T_GestoreCondizionamenti& gestore,
                                 const T_Preset_Elem* voce,
                                 std::function<bool(const QString&)> etichettaLibera,
                                 QWidget* parent)
    : QDialog(parent),
      contesto_(contesto),
      gestore_(gestore),
      etichettaLibera_(std::move(etichettaLibera)),
      tipi_(TipiVocePreset(gestore)) {
  setWindowTitle(voce == nullptr ? QStringLiteral("Aggiungi una condizione")
                                 : QStringLiteral("Modifica la condizione"));
  setObjectName(QStringLiteral("FormVocePreset"));
  setModal(true);

  // The working condition: a copy of the entry's, or a default "Numero di Segni".
  if (voce != nullptr && voce->Cond != nullptr) {
    // A fresh condition of the entry's kind receives the entry's settings through Copia, so the
    // entry itself changes only when the list takes the result after OK.
    lavoro_ = gestore_.Codice2PtrAllocato(voce->Cond->Codice);
    if (lavoro_ != nullptr) lavoro_->Copia(*voce->Cond);
  }
  // Also reached when the entry's kind cannot be allocated; if this fails too, lavoro_ stays null
  // and the Modifica button is disabled.
  if (lavoro_ == nullptr) lavoro_ = gestore_.Codice2PtrAllocato(kCodiceNumeroDiSegni);

  auto* layout = new QVBoxLayout(this);
  auto* campi = new QFormLayout;
  tipo_ = new QComboBox(this);
  tipo_->setObjectName(QStringLiteral("Tipo"));
  // Each item carries its kind's code as data, which findData and CambiaTipo read back.
  for (const TTipoVocePreset& t : tipi_) tipo_->addItem(QString::fromStdString(t.Nome), t.Codice);
  int indice = lavoro_ != nullptr ? tipo_->findData(lavoro_->Codice) : -1;
  if (indice < 0 && lavoro_ != nullptr) {
    // A kind the list does not offer (an old library): shown all the same.
    tipo_->addItem(QString::fromStdString(lavoro_->Nome), lavoro_->Codice);
    indice = tipo_->count() - 1;
  }
  // With no working condition the index is -1, and std::max falls back to the first item.
  tipo_->setCurrentIndex(std::max(indice, 0));
  campi->addRow(QStringLiteral("&Condizione"), tipo_);
  nome_ = new QLineEdit(this);
  nome_->setObjectName(QStringLiteral("Nome"));
  // Agrees with the 50-character cap applied by Etichetta.
  nome_->setMaxLength(50);
  nome_->setPlaceholderText(QStringLiteral("Nome della condizione nella libreria"));
  nome_->setMinimumWidth(nome_->fontMetrics().horizontalAdvance(QString(36, QLatin1Char('n'))));
  if (voce != nullptr) nome_->setText(QString::fromStdString(voce->Etichetta.Testo()));
  campi->addRow(QStringLiteral("&Nome "), nome_);
  layout->addLayout(campi);

  modifica_ = new QPushButton(QStringLiteral("&Modifica ..."), this);
  modifica_->setToolTip(QStringLiteral("Imposta i punteggi della condizione"));
  auto* riga = new QHBoxLayout;
  riga->addWidget(modifica_);
  riga->addStretch(1);
  layout->addLayout(riga);

  auto* basso = new QHBoxLayout;
  basso->addStretch(1);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  annulla_ = new QPushButton(QStringLiteral("Annulla"), this);
  // Without auto-default, Enter in the name field reaches only OK, the one default button.
  for (QPushButton* b : {modifica_, ok_, annulla_}) b->setAutoDefault(false);
  ok_->setDefault(true);
  basso->addWidget(ok_);
  basso->addWidget(annulla_);
  layout->addLayout(basso);

  // activated fires only on a user's choice, so setting the index above does not replace the
  // copied condition.
  connect(tipo_, &QComboBox::activated, this, &TFormVocePreset::CambiaTipo);
  connect(modifica_, &QPushButton::clicked, this, &TFormVocePreset::Modifica);
  connect(ok_, &QPushButton::clicked, this, &TFormVocePreset::accept);
  connect(annulla_, &QPushButton::clicked, this, &TFormVocePreset::reject);
  modifica_->setEnabled(lavoro_ != nullptr);
}

TFormVocePreset::~TFormVocePreset() = default;

QString TFormVocePreset::Etichetta() const {
  return nome_->text().left(50);
}

void TFormVocePreset::CambiaTipo(int indice) {
  const auto codice = static_cast<std::uint8_t>(tipo_->itemData(indice).toInt());
  // Picking the kind already in use keeps the settings made so far; any other kind discards them.
  if (lavoro_ != nullptr && lavoro_->Codice == codice) return;
  // Another kind: a default condition of that kind.
  if (auto nuova = gestore_.Codice2PtrAllocato(codice)) lavoro_ = std::move(nuova);
  modifica_->setEnabled(lavoro_ != nullptr);
}

void TFormVocePreset::Modifica() {
  if (lavoro_ == nullptr) return;
  // Elemento decides whether the condition's dialog hides a group's navigation.
  ModificaCondizione(this, contesto_, *lavoro_, Elemento(gestore_, lavoro_->Codice));
}

void TFormVocePreset::accept() {
  // The label is checked trimmed, and the list also trims it before storing, so "  Pari " is
  // checked and stored as "Pari".
  const QString etichetta = Etichetta().trimmed();
  if (etichetta.isEmpty()) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione,
                       QStringLiteral("Scrivere il nome della condizione."));
    nome_->setFocus();
    return;
  }
  // The systems select entries by label: two entries may not share one.
  if (etichettaLibera_ && !etichettaLibera_(etichetta)) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione,
                       QStringLiteral("Esiste già una condizione con questo nome."));
    nome_->setFocus();
    return;
  }
  // Without a condition the dialog stays open, so after Accepted PrendiCondizione never yields
  // null.
  if (lavoro_ == nullptr) return;
  QDialog::accept();
}

// ---------------------------------------------------------------------------
// "Editor di Condizioni Preset"

TFormListaPreset::TFormListaPreset(TContestoProgramma& contesto, T_CondizioniPreset_Common& preset,
                                   QWidget* parent)
    : QDialog(parent), contesto_(contesto), preset_(preset), lavoro_(CopiaPreset(preset)) {
  // preset_ is left alone until accept; every change below goes to lavoro_.
  setWindowTitle(QStringLiteral("Editor di Condizioni Preset"));
  setObjectName(QStringLiteral("FormListaPreset"));
  setModal(true);

  auto* layout = new QHBoxLayout(this);
  auto* sinistra = new QVBoxLayout;
  auto* titolo = new QLabel(QStringLiteral("&Condizioni della libreria"), this);
  sinistra->addWidget(titolo);
  griglia_ = new QTableWidget(0, 2, this);
  griglia_->setObjectName(QStringLiteral("Griglia"));
  griglia_->setHorizontalHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Condizione")});
  griglia_->verticalHeader()->setVisible(false);
  // Labels change only through TFormVocePreset, so every change passes its uniqueness check.
  griglia_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  griglia_->setSelectionBehavior(QAbstractItemView::SelectRows);
  griglia_->setSelectionMode(QAbstractItemView::SingleSelection);
  griglia_->setWordWrap(false);
  griglia_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  griglia_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  // Rows are the font height plus 8 pixels; the minimum size is 60 "n" wide and ten rows tall.
  griglia_->verticalHeader()->setDefaultSectionSize(griglia_->fontMetrics().height() + 8);
  griglia_->setMinimumSize(griglia_->fontMetrics().horizontalAdvance(QString(60, QLatin1Char('n'))),
                           griglia_->verticalHeader()->defaultSectionSize() * 10);
  titolo->setBuddy(griglia_);
  AttivaConInvio(griglia_);
  sinistra->addWidget(griglia_, 1);
  layout->addLayout(sinistra, 1);

  auto* destra = new QVBoxLayout;
  aggiungi_ = new QPushButton(QStringLiteral("&Aggiungi una condizione"), this);
  modifica_ = new QPushButton(QStringLiteral("&Modifica una condizione"), this);
  elimina_ = new QPushButton(QStringLiteral("&Elimina una condizione"), this);
  destra->addWidget(aggiungi_);
  destra->addWidget(modifica_);
  destra->addWidget(elimina_);
  auto* ordinamento = new QGroupBox(QStringLiteral("Ordinamento"), this);
  auto* lo = new QHBoxLayout(ordinamento);
  su_ = new QToolButton(ordinamento);
  su_->setArrowType(Qt::UpArrow);
  su_->setObjectName(QStringLiteral("Su"));
  su_->setToolTip(QStringLiteral("Sposta la condizione scelta in su (Alt+Su)"));
  su_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
  giu_ = new QToolButton(ordinamento);
  giu_->setArrowType(Qt::DownArrow);
  giu_->setObjectName(QStringLiteral("Giu"));
  giu_->setToolTip(QStringLiteral("Sposta la condizione scelta in giù (Alt+Giù)"));
  giu_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
  for (QToolButton* b : {su_, giu_}) {
    b->setFocusPolicy(Qt::StrongFocus);
    b->setMinimumSize(32, 28);
    lo->addWidget(b);
  }
  lo->addStretch(1);
  destra->addWidget(ordinamento);
  destra->addStretch(1);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  annulla_ = new QPushButton(QStringLiteral("Annulla"), this);
  for (QPushButton* b : {aggiungi_, modifica_, elimina_, ok_, annulla_}) b->setAutoDefault(false);
  ok_->setDefault(true);
  destra->addWidget(ok_);
  destra->addWidget(annulla_);
  layout->addLayout(destra);

  connect(aggiungi_, &QPushButton::clicked, this, &TFormListaPreset::Aggiungi);
  connect(modifica_, &QPushButton::clicked, this, &TFormListaPreset::Modifica);
  connect(elimina_, &QPushButton::clicked, this, &TFormListaPreset::Elimina);
  connect(su_, &QToolButton::clicked, this, [this] { Sposta(-1); });
  connect(giu_, &QToolButton::clicked, this, [this] { Sposta(+1); });
  // Enter or a double click opens the chosen entry, as the grid's tooltip says.
  connect(griglia_, &QTableWidget::itemActivated, this, [this] { Modifica(); });
  // Lets eventFilter catch Delete before the table handles it.
  griglia_->installEventFilter(this);
  griglia_->setToolTip(QStringLiteral("Invio o doppio clic: modifica; Canc: elimina"));
  // Every change of selection recomputes which buttons apply.
  connect(griglia_, &QTableWidget::itemSelectionChanged, this, &TFormListaPreset::AggiornaPulsanti);
  connect(ok_, &QPushButton::clicked, this, &TFormListaPreset::accept);
  connect(annulla_, &QPushButton::clicked, this, &TFormListaPreset::reject);

  // Fills the grid with nothing selected, so only Aggiungi is enabled at first.
  Aggiorna(-1);
}

TFormListaPreset::~TFormListaPreset() = default;

void TFormListaPreset::Aggiorna(int riga) {
  // Blocks itemSelectionChanged while rows are rebuilt and reselected, so AggiornaPulsanti runs
  // once at the end, on the final state.
  const QSignalBlocker blocco(griglia_);
  const int n = static_cast<int>(lavoro_->Lista.size());
  // Shrinking the count drops the surplus rows; the remaining cells are overwritten below.
  griglia_->setRowCount(n);
  for (int r = 0; r < n; ++r) {
    const T_Preset_Elem& e = lavoro_->Lista[static_cast<std::size_t>(r)];
    auto* nome = new QTableWidgetItem(QString::fromStdString(e.Etichetta.Testo()));
    nome->setToolTip(nome->text());
    griglia_->setItem(r, 0, nome);
    griglia_->setItem(
        r, 1,
        new QTableWidgetItem(e.Cond != nullptr ? QString::fromStdString(e.Cond->Nome) : QString()));
  }
  griglia_->clearSelection();
  // A row out of range, such as -1, leaves nothing selected.
  if (riga >= 0 && riga < n) {
    griglia_->setCurrentCell(riga, 0);
    griglia_->selectRow(riga);
    griglia_->scrollToItem(griglia_->item(riga, 0));
  }
  AggiornaPulsanti();
}

bool TFormListaPreset::eventFilter(QObject* o, QEvent* e) {
  // Canc on the grid deletes the chosen entry.
  if (o == griglia_ && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
    // Checking the button keeps the rule that the last entry cannot be deleted.
    if (elimina_->isEnabled()) Elimina();
    // The key is consumed even when nothing is deleted, so the table never acts on it.
    return true;
  }
  return QDialog::eventFilter(o, e);
}

int TFormListaPreset::RigaScelta() const {
  const QList<QTableWidgetItem*> scelte = griglia_->selectedItems();
  // With single row selection, the selected items are the cells of one row, and the first one
  // gives that row.
  return scelte.isEmpty() ? -1 : scelte.front()->row();
}

void TFormListaPreset::ScegliRiga(int riga) {
  // -1 or any index past the last row clears the selection.
  if (riga < 0 || riga >= griglia_->rowCount()) {
    griglia_->clearSelection();
    return;
  }
  griglia_->setCurrentCell(riga, 0);
  griglia_->selectRow(riga);
}

void TFormListaPreset::AggiornaPulsanti() {
  const int riga = RigaScelta();
  const int n = static_cast<int>(lavoro_->Lista.size());
  modifica_->setEnabled(riga >= 0);
  // A library never drops below one entry; Elimina checks the same rule again.
  elimina_->setEnabled(riga >= 0 && n > 1);
  su_->setEnabled(riga > 0);
  // With three entries, row 0 disables Su and row 2 disables Giù.
  giu_->setEnabled(riga >= 0 && riga < n - 1);
}

// esclusa is the row being edited, so its own label does not count, or -1 for a new entry. With
// "Pari" in row 0, editing row 0 to "pari" is allowed, but adding "PA RI" is refused because both
// keys are "PARI".
bool TFormListaPreset::EtichettaLibera(const QString& etichetta, int esclusa) const {
  const QString chiave = Chiave(etichetta);
  for (int i = 0; i < static_cast<int>(lavoro_->Lista.size()); ++i) {
    if (i == esclusa) continue;
    if (Chiave(QString::fromStdString(
            lavoro_->Lista[static_cast<std::size_t>(i)].Etichetta.Testo())) == chiave)
      return false;
  }
  return true;
}

void TFormListaPreset::Aggiungi() {
  // The entry dialog works with the working library's condition manager, not the system's.
  TFormVocePreset f(
      contesto_, lavoro_->LocCondizionamenti(), nullptr,
      [this](const QString& e) { return EtichettaLibera(e, -1); }, this);
  CentraSullaFinestra(&f, this);
  if (f.exec() != QDialog::Accepted) return;
  // The condition moves out of the dialog into the new last entry, which Aggiorna then selects.
  lavoro_->AggiungiVoce(f.PrendiCondizione(), f.Etichetta().trimmed().toStdString());
  Aggiorna(static_cast<int>(lavoro_->Lista.size()) - 1);
  griglia_->scrollToBottom();
}

void TFormListaPreset::Modifica() {
  const int riga = RigaScelta();
  if (riga < 0) return;
  // The entry is written only after Accepted; Annulla leaves it as it was.
  T_Preset_Elem& e = lavoro_->Lista[static_cast<std::size_t>(riga)];
  TFormVocePreset f(
      contesto_, lavoro_->LocCondizionamenti(), &e,
      [this, riga](const QString& t) { return EtichettaLibera(t, riga); }, this);
  CentraSullaFinestra(&f, this);
  if (f.exec() != QDialog::Accepted) return;
  // The dialog's condition replaces the entry's, and the label is stored trimmed.
  e.Cond = f.PrendiCondizione();
  e.Etichetta.Imposta(f.Etichetta().trimmed().toStdString());
  Aggiorna(riga);
}

void TFormListaPreset::Elimina() {
  const int riga = RigaScelta();
  if (riga < 0 || lavoro_->Lista.size() <= 1) return;
  lavoro_->Lista.erase(lavoro_->Lista.begin() + riga);
  // The selection stays on the same index or moves to the new last row. With four entries,
  // deleting row 3 selects row 2, and deleting row 1 selects the entry that moved up into row 1.
  Aggiorna(std::min(riga, static_cast<int>(lavoro_->Lista.size()) - 1));
}

void TFormListaPreset::Sposta(int verso) {
  const int riga = RigaScelta();
  const int altra = riga + verso;
  // Moving row 0 up or the last row down does nothing.
  if (riga < 0 || altra < 0 || altra >= static_cast<int>(lavoro_->Lista.size())) return;
  std::swap(lavoro_->Lista[static_cast<std::size_t>(riga)],
            lavoro_->Lista[static_cast<std::size_t>(altra)]);
  // The selection follows the moved entry to its new row.
  Aggiorna(altra);
}

void TFormListaPreset::accept() {
  std::string errore;
  // The file is written before anything else changes; on failure the early return keeps the dialog
  // open and preset_ untouched.
  if (!lavoro_->SalvaLista(preset_.NomeLista, &errore)) {
    MessaggioProgramma(
        this, TipoMessaggio::Errore,
        QStringLiteral("Impossibile salvare le condizioni preset nel file\n%1\n%2\n\nIl file "
                       "precedente non è stato modificato.")
            .arg(QString::fromStdString(preset_.NomeLista.string()),
                 QString::fromStdString(errore)));
    return;
  }
  // Set as soon as the file is written, so Salvato reports true even though the window may still
  // be open.
  salvato_ = true;
  // The library written becomes the system's; entries keep their selection.
  std::vector<std::string> primaSelezionate, dopoSelezionate;
  // The old conditions' addresses are taken before the move below destroys their entries;
  // afterwards they serve only as keys for matching errors.
  std::set<const T_Cond_Common*> vecchie;
  for (const T_Preset_Elem& e : preset_.Lista) {
    if (e.Selezionato()) primaSelezionate.push_back(e.Etichetta.Testo());
    vecchie.insert(e.Cond.get());
  }
  // The old entries are destroyed here and the copy's entries take their place.
  preset_.Lista = std::move(lavoro_->Lista);
  // Leaves the moved-from working list in a known empty state.
  lavoro_->Lista.clear();
  for (const T_Preset_Elem& e : preset_.Lista) {
    if (e.Selezionato()) dopoSelezionate.push_back(e.Etichetta.Testo());
  }
  // Errors recorded for the previous list no longer apply to the new one.
  preset_.ErroriLista.clear();
  // The explanations of the last refusal may point at entries just removed.
  auto& errate = preset_.LocCondizionamenti().ListaCondizioniErrate;
  // Matching is by address only, against the conditions of the list just replaced.
  errate.erase(std::remove_if(errate.begin(), errate.end(),
                              [&](const TErrore& e) { return vecchie.count(e.ObjPtr) != 0; }),
               errate.end());
  // The ordered lists of selected labels are compared, so the same labels in a new order, [A, B]
  // then [B, A], also mark the system modified.
  if (primaSelezionate != dopoSelezionate && contesto_.Sistema)
    contesto_.Sistema->Modificato = true;
  QDialog::accept();
}

}  // namespace calvendo::ui
