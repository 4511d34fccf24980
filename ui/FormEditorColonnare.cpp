/*
 * Implements a column editor dialog. A grid of kRigheEditor rows shows a window of the editor's
 * columns starting at scorrimento_, with as many grid columns as the viewport width holds, and a
 * separate horizontal scroll bar gives the position. Keys go to GestisciTasto, which changes cell
 * text and flags the grid column in modificate_. Nothing reaches editor_ until Acquisisci parses
 * the flagged grid columns, so every action that moves the view, edits the list or saves first
 * calls AcquisisceVista and stops on an invalid cell. Afterwards the grid is redrawn from editor_
 * by AggiornaVista. editor_ owns the column list, its file name and the unsaved flag.
 */
#include "ui/FormEditorColonnare.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "document/Contesto.h"
#include "ui/Finestre.h"
#include "ui/FormStampaSchedine.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

// Grid cells have a fixed size in pixels. AdattaColonneVisibili divides the viewport width by this
// column width to decide how many grid columns fit.
constexpr int kLarghezzaColonna = 44;
constexpr int kAltezzaRiga = 18;
// The scroll range stays this far ahead of the scroll position.
constexpr int kMarginePosizioni = 200;

const QString kTitolo = QStringLiteral("Editor Colonnare - ");

// The row labels: the match's place within its section.
QString EtichettaRiga(int riga) {
  // Rows 1 to 12 count 1 to 6 twice, and later rows restart at 1. Row 8 gives (7 % 6) + 1 = 2, and
  // row 14 gives 14 - 12 = 2.
  return QString::number(riga <= 12 ? (riga - 1) % 6 + 1 : riga - 12);
}

}  // namespace

// The dialog sees the key first. When Tasto is set and returns true the key is consumed; otherwise
// the table's own handling runs.
void TGrigliaEditor::keyPressEvent(QKeyEvent* e) {
  if (Tasto && Tasto(e)) {
    e->accept();
    return;
  }
  QTableWidget::keyPressEvent(e);
}

// editor_ starts on Personali.Bcl in the program's column folder; the constructor loads that file
// further down only if it exists.
TFormEditorColonnare::TFormEditorColonnare(TContestoProgramma& contesto, QWidget* parent)
    : QDialog(parent),
      contesto_(contesto),
      editor_(contesto, contesto.Cartelle.Colonne / "Personali.Bcl") {
  setObjectName(QStringLiteral("FormEditorColonnare"));
  setSizeGripEnabled(true);
  // StampaSchedine is a replaceable callback. By default it opens a modal print dialog filled with
  // the given columns and the given name.
  StampaSchedine = [this](const std::vector<T_Colonna>& colonne, const QString& nome) {
    TFormStampaSchedine f(contesto_, false, this);
    for (const T_Colonna& c : colonne) f.Colonne().AggiungiColonna(c);
    f.ImpostaTutto(nome);
    f.exec();
  };

  // Two bars, so that every tool shows at the usual width: the files, then
  // the editing and the moves.
  strumenti_ = new QToolBar(this);
  strumenti_->setObjectName(QStringLiteral("Strumenti"));
  modifica_ = new QToolBar(this);
  modifica_->setObjectName(QStringLiteral("Modifica"));
  for (QToolBar* b : {strumenti_, modifica_}) b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  struct TStrumento {
    QToolBar* barra;
    const char* nome;
    const char* testo;
    const char* suggerimento;
    QKeySequence tasti;
    void (TFormEditorColonnare::*azione)();
  };
  // Entries with a null azione are connected by name after the loop. Carica, Salva, SalvaConNome
  // and Inserisce return bool, which the field's void member-pointer type does not take. The
  // list's order is the order of the tools on the two bars.
  const TStrumento elenco[] = {
      {strumenti_, "Azzera", "Azzera", "Azzera", QKeySequence(Qt::CTRL | Qt::Key_N),
       &TFormEditorColonnare::Azzera},
      {strumenti_, "CaricaColonne", "Carica", "Carica Colonne", QKeySequence(Qt::CTRL | Qt::Key_O),
       nullptr},
      {strumenti_, "SalvaColonne", "Salva", "Salva Colonne", QKeySequence(Qt::CTRL | Qt::Key_S),
       nullptr},
      {strumenti_, "SalvaConNome", "Salva con nome", "Salva Colonne con Nome",
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), nullptr},
      {strumenti_, "InserisciFile", "Inserisci file", "Inserisci il File Colonnare",
       QKeySequence(Qt::CTRL | Qt::Key_I), nullptr},
      {modifica_, "InserisceColonna", "Inserisci", "Inserisce Colonna",
       QKeySequence(Qt::Key_Insert), &TFormEditorColonnare::InserisceColonna},
      {modifica_, "CancellaColonna", "Cancella", "Cancella Colonna",
       QKeySequence(Qt::CTRL | Qt::Key_Delete), &TFormEditorColonnare::CancellaColonna},
      {modifica_, "CancellaGruppi", "Cancella gruppo", "Cancella Gruppi di Combinazioni",
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete), &TFormEditorColonnare::CancellaGruppi},
      {modifica_, "SaltaAllaColonna", "Vai a", "Salta alla Colonna",
       QKeySequence(Qt::CTRL | Qt::Key_G), &TFormEditorColonnare::SaltaAllaColonna},
      {modifica_, "SaltaAllaPrima", "Prima", "Salta alla Prima",
       QKeySequence(Qt::CTRL | Qt::Key_Home), &TFormEditorColonnare::SaltaAllaPrima},
      {modifica_, "SaltaAllUltima", "Ultima", "Salta all'ultima",
       QKeySequence(Qt::CTRL | Qt::Key_End), &TFormEditorColonnare::SaltaAllUltima},
      {modifica_, "Ordina", "Ordina", "Ordina", QKeySequence(Qt::CTRL | Qt::Key_R),
       &TFormEditorColonnare::Ordina},
      {strumenti_, "StampaSchedine", "Stampa", "Stampa su Schedine",
       QKeySequence(Qt::CTRL | Qt::Key_P), &TFormEditorColonnare::Stampa},
      {strumenti_, "Help", "Help", "Help (non ancora disponibile)", QKeySequence(Qt::Key_F1),
       nullptr},
      {strumenti_, "Uscita", "Uscita", "Uscita", QKeySequence(), nullptr},
  };
  for (const TStrumento& s : elenco) {
    QAction* a = s.barra->addAction(QString::fromUtf8(s.testo));
    a->setObjectName(QString::fromUtf8(s.nome));
    QString suggerimento = QString::fromUtf8(s.suggerimento);
    // Only entries with keys get a shortcut, scoped to this dialog and its children. The key's
    // native text is appended to the tooltip, as in "Azzera (Ctrl+N)".
    if (!s.tasti.isEmpty()) {
      a->setShortcut(s.tasti);
      a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      suggerimento +=
          QStringLiteral(" (") + s.tasti.toString(QKeySequence::NativeText) + QLatin1Char(')');
    }
    a->setToolTip(suggerimento);
    a->setStatusTip(suggerimento);
    // Each action is also added to the dialog itself, so that its shortcut fires while focus is in
    // the grid.
    addAction(a);
    if (s.azione != nullptr) connect(a, &QAction::triggered, this, s.azione);
  }
  // Azione looks actions up by object name, so these names must match the list above.
  connect(Azione(QStringLiteral("CaricaColonne")), &QAction::triggered, this, [this] { Carica(); });
  connect(Azione(QStringLiteral("SalvaColonne")), &QAction::triggered, this, [this] { Salva(); });
  connect(Azione(QStringLiteral("SalvaConNome")), &QAction::triggered, this,
          [this] { SalvaConNome(); });
  connect(Azione(QStringLiteral("InserisciFile")), &QAction::triggered, this,
          [this] { Inserisce(); });
  connect(Azione(QStringLiteral("Uscita")), &QAction::triggered, this,
          &TFormEditorColonnare::reject);
  // The help file has no viewer yet.
  Azione(QStringLiteral("Help"))->setEnabled(false);

  griglia_ = new TGrigliaEditor(this);
  griglia_->setObjectName(QStringLiteral("Griglia"));
  griglia_->setRowCount(kRigheEditor);
  griglia_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  griglia_->setSelectionMode(QAbstractItemView::SingleSelection);
  griglia_->setTabKeyNavigation(false);
  // The table never scrolls its own columns; barra_ moves the window over the column list instead.
  griglia_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The 15 rows always show whole: the window is never lower than them.
  griglia_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  griglia_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  griglia_->horizontalHeader()->setDefaultSectionSize(kLarghezzaColonna);
  griglia_->horizontalHeader()->setHighlightSections(true);
  griglia_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  griglia_->verticalHeader()->setDefaultSectionSize(kAltezzaRiga);
  QStringList righe;
  for (int r = 1; r <= kRigheEditor; ++r) righe << EtichettaRiga(r);
  griglia_->setVerticalHeaderLabels(righe);
  griglia_->setToolTip(
      QStringLiteral("Partite 1-12: segni 1, X, 2. Partite 13-15: risultato esatto (0-0 ... "
                     "3-2, A). Invio scende alla partita successiva."));
  // Keys are routed to GestisciTasto, and the viewport's event filter reports resizes to
  // eventFilter.
  griglia_->Tasto = [this](QKeyEvent* e) { return GestisciTasto(e); };
  griglia_->viewport()->installEventFilter(this);
  connect(griglia_, &QTableWidget::currentCellChanged, this, [this] { Evidenzia(); });

  barra_ = new QScrollBar(Qt::Horizontal, this);
  barra_->setObjectName(QStringLiteral("Scorrimento"));
  barra_->setRange(0, 0);
  connect(barra_, &QScrollBar::valueChanged, this, [this](int v) {
    // Values set while the view is being rebuilt are ignored, and so is an unchanged value.
    if (aggiornando_ || v == scorrimento_) return;
    if (!Acquisisci(true)) {
      // The cell in error stays in sight.
      const QSignalBlocker blocco(barra_);
      barra_->setValue(static_cast<int>(scorrimento_));
      return;
    }
    ImpostaScorrimento(v);
  });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(strumenti_);
  layout->addWidget(modifica_);
  layout->addWidget(griglia_, 1);
  layout->addWidget(barra_);

  // The user's personal columns, when there are any.
  std::error_code ec;
  // The error_code overload keeps a missing folder from throwing; any failure simply skips the
  // load.
  if (std::filesystem::is_regular_file(editor_.NomeFile, ec)) editor_.Carica(editor_.NomeFile);
  // The grid columns are fitted and the view and title filled before the minimum sizes below are
  // measured.
  AdattaColonneVisibili();
  AggiornaVista();
  AggiornaTitolo();

  // The smallest useful window: one grid column with all 15 rows (measured
  // once the grid has its columns and captions).
  const int altezzaGriglia = griglia_->horizontalHeader()->sizeHint().height() +
                             griglia_->verticalHeader()->length() + 2 * griglia_->frameWidth() + 2;
  griglia_->setMinimumHeight(altezzaGriglia);
  griglia_->setMinimumWidth(griglia_->verticalHeader()->sizeHint().width() + kLarghezzaColonna +
                            2 * griglia_->frameWidth() + 2);
  // The window is 720 pixels wide, or wider when the title with the default file name needs more
  // room.
  resize(std::max(720, LarghezzaPerTitolo(kTitolo + QStringLiteral("Personali.Bcl"))),
         sizeHint().height());
  griglia_->setCurrentCell(0, 0);
  griglia_->setFocus();
}

QAction* TFormEditorColonnare::Azione(const QString& nome) const {
  return findChild<QAction*>(nome);
}

void TFormEditorColonnare::AggiornaTitolo() {
  setWindowTitle(kTitolo + QFileInfo(TestoPercorso(editor_.NomeFile)).fileName());
}

std::int64_t TFormEditorColonnare::PosizioneCorrente() const {
  // Gives the absolute index of the current grid column. With scorrimento_ at 100 and current
  // column 3 the result is 103; with no current column, column 0 is used.
  return scorrimento_ + std::max(griglia_->currentColumn(), 0);
}

// ---------------------------------------------------------------------------
// The view.

void TFormEditorColonnare::AdattaColonneVisibili() {
  // A 300-pixel viewport holds 300 / 44 = 6 grid columns. At least 1 is kept, even when the
  // viewport is narrower.
  const int spazio = griglia_->viewport()->width();
  const int n = std::max(1, spazio / kLarghezzaColonna);
  // When the count is unchanged nothing is rebuilt.
  if (n == visibili_) return;
  const int riga = std::max(griglia_->currentRow(), 0);
  // The current cell survives the rebuild, with its column clamped into the new count.
  const int colonna = std::min(std::max(griglia_->currentColumn(), 0), n - 1);
  visibili_ = n;
  griglia_->setColumnCount(n);
  // modificate_ is reset to one cleared flag per grid column before the view is redrawn from
  // editor_, so callers must acquire first.
  modificate_.assign(static_cast<std::size_t>(n), false);
  barra_->setPageStep(n);
  AggiornaVista();
  griglia_->setCurrentCell(riga, colonna);
}

void TFormEditorColonnare::AggiornaVista() {
  // aggiornando_ marks the rebuild, so that the scroll bar handler ignores it.
  aggiornando_ = true;
  const std::int64_t n = editor_.Numero();
  QFont piccolo = font();
  piccolo.setPointSize(7);
  for (int c = 0; c < visibili_; ++c) {
    const std::int64_t pos = scorrimento_ + c;
    auto* intestazione = new QTableWidgetItem(QString::number(pos + 1));
    // Five-digit positions in a smaller font, so that they fit the column.
    if (pos + 1 > 9999) intestazione->setFont(piccolo);
    griglia_->setHorizontalHeaderItem(c, intestazione);
    // Past the end of the list the grid column shows an empty T_Colonna, so the user can type
    // beyond the last column.
    const T_Colonna col = pos < n ? editor_.Colonne[static_cast<std::size_t>(pos)] : T_Colonna{};
    for (int r = 1; r <= kRigheEditor; ++r) {
      QTableWidgetItem* cella = griglia_->item(r - 1, c);
      if (cella == nullptr) {
        cella = new QTableWidgetItem();
        cella->setTextAlignment(Qt::AlignCenter);
        griglia_->setItem(r - 1, c, cella);
      }
      cella->setText(QString::fromStdString(TestoCellaEditor(col, r)));
    }
  }
  // The grid now matches editor_, so no grid column is left pending.
  std::fill(modificate_.begin(), modificate_.end(), false);
  AdattaBarra();
  aggiornando_ = false;
  Evidenzia();
}

void TFormEditorColonnare::AdattaBarra() {
  // Signals are blocked so that changing the range and value does not re-enter the valueChanged
  // handler.
  const QSignalBlocker blocco(barra_);
  // The maximum never shrinks, and it grows in steps of 200 until it is at least 200 past the
  // scroll position. With an old maximum of 0, 50 columns and scorrimento_ at 0, it goes from 50
  // to 250.
  int massimo = std::max(barra_->maximum(), static_cast<int>(editor_.Numero()));
  while (massimo - scorrimento_ < kMarginePosizioni) massimo += kMarginePosizioni;
  barra_->setRange(0, massimo);
  barra_->setValue(static_cast<int>(scorrimento_));
}

void TFormEditorColonnare::Evidenzia() {
  // The current column stands out from the others.
  const int corrente = griglia_->currentColumn();
  const QBrush normale = griglia_->palette().brush(QPalette::Base);
  const QBrush evidenza = QColor(255, 255, 200);
  for (int c = 0; c < visibili_; ++c) {
    for (int r = 0; r < kRigheEditor; ++r) {
      if (QTableWidgetItem* cella = griglia_->item(r, c)) {
        cella->setBackground(c == corrente ? evidenza : normale);
      }
    }
    if (QTableWidgetItem* h = griglia_->horizontalHeaderItem(c)) {
      QFont f = h->font();
      f.setBold(c == corrente);
      h->setFont(f);
    }
  }
}

bool TFormEditorColonnare::Acquisisci(bool avvisa) {
  // The work runs in two passes. Every flagged grid column is parsed first, and editor_ is written
  // only when all of them parse, so one bad column leaves the list untouched.
  std::vector<std::pair<std::int64_t, T_Colonna>> lette;
  for (int c = 0; c < visibili_; ++c) {
    if (!modificate_[static_cast<std::size_t>(c)]) continue;
    std::array<std::string, kRigheEditor> celle;
    for (int r = 0; r < kRigheEditor; ++r) {
      const QTableWidgetItem* cella = griglia_->item(r, c);
      celle[static_cast<std::size_t>(r)] = cella != nullptr ? cella->text().toStdString() : "";
    }
    T_Colonna col;
    int rigaErrata = 0;
    // rigaErrata is 1-based, hence the -1 when the faulty cell is selected.
    if (!LeggiCelleEditor(celle, col, &rigaErrata)) {
      // With avvisa false the failure is silent, and the flags stay set for a later attempt.
      if (avvisa) {
        griglia_->setCurrentCell(rigaErrata - 1, c);
        MessaggioProgramma(this, TipoMessaggio::Attenzione, QString::fromUtf8(kRisultatoNonValido));
        griglia_->setFocus();
      }
      return false;
    }
    lette.emplace_back(scorrimento_ + c, col);
  }
  for (const auto& [pos, col] : lette) {
    // Suppose the editor holds 5 columns and a column is typed at position 8. Empty columns are
    // pushed at 5, 6 and 7, then the typed one at 8. An empty column typed past the end is not
    // stored.
    if (pos < editor_.Numero()) {
      editor_.Imposta(pos, col);
    } else if (!ColonnaVuota(col)) {
      // Past the end: the column keeps the place it was typed at, empty
      // columns filling the gap (they are dropped when saving).
      while (editor_.Numero() < pos) editor_.Colonne.push_back(T_Colonna{});
      editor_.Colonne.push_back(col);
    }
  }
  std::fill(modificate_.begin(), modificate_.end(), false);
  return true;
}

bool TFormEditorColonnare::AcquisisceVista() {
  return Acquisisci(true);
}

void TFormEditorColonnare::ImpostaScorrimento(std::int64_t posizione) {
  // Negative positions become 0. The redraw discards any text not yet acquired.
  scorrimento_ = std::max<std::int64_t>(posizione, 0);
  AggiornaVista();
}

void TFormEditorColonnare::Scorri(std::int64_t verso) {
  // Scrolling left from position 0 does nothing. Otherwise the view is acquired first, and the
  // cursor keeps its grid coordinates after the move.
  if (scorrimento_ + verso < 0) return;
  if (!AcquisisceVista()) return;
  const int riga = griglia_->currentRow();
  const int colonna = griglia_->currentColumn();
  ImpostaScorrimento(scorrimento_ + verso);
  griglia_->setCurrentCell(riga, colonna);
}

bool TFormEditorColonnare::eventFilter(QObject* oggetto, QEvent* evento) {
  // Resizes are ignored until the grid has columns.
  if (oggetto == griglia_->viewport() && evento->type() == QEvent::Resize && visibili_ > 0) {
    // As many grid columns as the width holds. A grid column typed with an
    // invalid score stays as it is until the user puts it right: the grid
    // is not rebuilt meanwhile.
    if (Acquisisci(false)) AdattaColonneVisibili();
  }
  return QDialog::eventFilter(oggetto, evento);
}

bool TFormEditorColonnare::GestisciTasto(QKeyEvent* e) {
  const int riga = griglia_->currentRow();
  const int colonna = griglia_->currentColumn();
  // Without a current cell the table handles the key itself.
  if (riga < 0 || colonna < 0) return false;
  QTableWidgetItem* cella = griglia_->item(riga, colonna);
  if (cella == nullptr) return false;
  // Shift and keypad count as plain typing, while Ctrl or Alt leave the key to the table and the
  // shortcuts.
  const bool senzaModificatori =
      (e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
  auto modificata = [&](const QString& testo) {
    cella->setText(testo);
    modificate_[static_cast<std::size_t>(colonna)] = true;
    // Each edit flags the grid column for Acquisisci and marks the data as unsaved, which Conferma
    // asks about later.
    editor_.DatiModificati = true;
  };
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Down the column, then to the top of the next; past the last visible
      // column the view moves by one.
      if (riga + 1 < kRigheEditor) {
        griglia_->setCurrentCell(riga + 1, colonna);
      } else if (colonna + 1 < visibili_) {
        griglia_->setCurrentCell(0, colonna + 1);
      } else {
        // After scrolling by one, the next column appears at the right edge.
        Scorri(1);
        griglia_->setCurrentCell(0, visibili_ - 1);
      }
      return true;
    case Qt::Key_Backspace:
      if (!cella->text().isEmpty()) modificata(cella->text().chopped(1));
      return true;
    case Qt::Key_Delete:
      // Ctrl+Delete is left to the "Cancella Colonna" shortcut.
      if (!senzaModificatori) return false;
      if (!cella->text().isEmpty()) modificata(QString());
      return true;
    case Qt::Key_Left:
      // At the left edge, plain Left scrolls the view; elsewhere the table moves the cursor.
      if (colonna == 0 && senzaModificatori) {
        Scorri(-1);
        return true;
      }
      return false;
    case Qt::Key_Right:
      // At the right edge, plain Right scrolls the view; elsewhere the table moves the cursor.
      if (colonna + 1 == visibili_ && senzaModificatori) {
        Scorri(1);
        return true;
      }
      return false;
    default:
      break;
  }
  const QString t = e->text();
  if (!senzaModificatori || t.size() != 1 || !t[0].isPrint()) return false;
  // Characters outside Latin-1 become 0 and are rejected.
  const char ch = t[0].toLatin1();
  // The key is judged against the 1-based match row and the text already in the cell;
  // CarattereCella gives the character actually stored.
  if (ch != 0 && CarattereAmmessoEditor(riga + 1, ch, cella->text().toStdString())) {
    modificata(cella->text() + QLatin1Char(CarattereCella(ch)));
  }
  // Any other printable key is swallowed: the grid takes nothing else.
  return true;
}

void TFormEditorColonnare::MostraErrore(const TVerificaEditor& v) {
  // The view jumps only when the faulty column is off screen, and then it puts that column at the
  // left edge.
  if (v.Indice < scorrimento_ || v.Indice >= scorrimento_ + visibili_) {
    ImpostaScorrimento(v.Indice);
  }
  griglia_->setCurrentCell(v.Riga - 1, static_cast<int>(v.Indice - scorrimento_));
  MessaggioProgramma(this, TipoMessaggio::Attenzione, QString::fromStdString(v.Messaggio));
  griglia_->setFocus();
}

bool TFormEditorColonnare::VerificaDati() {
  // Acquiring first makes the check cover what the user sees.
  if (!AcquisisceVista()) return false;
  const TVerificaEditor v = editor_.VerificaDati();
  if (!v.Valida) {
    MostraErrore(v);
    return false;
  }
  return true;
}

void TFormEditorColonnare::CompattaMemoria() {
  editor_.CompattaMemoria();
}

// ---------------------------------------------------------------------------
// Files.

std::filesystem::path TFormEditorColonnare::ChiediNome(bool salvataggio, const QString& titolo,
                                                       const QString& nomeOggetto) {
  TDialogoFile d =
      DialogoFileColonnare(salvataggio, titolo, editor_.NomeFile.parent_path(), nomeOggetto);
  // When saving, the dialog proposes the current file name.
  if (salvataggio) d.Nome = QFileInfo(TestoPercorso(editor_.NomeFile)).fileName();
  const QString scelto = ChiediFile(this, d);
  griglia_->setFocus();
  // An empty path means the user cancelled, and every caller checks for it.
  return scelto.isEmpty() ? std::filesystem::path() : PercorsoDaTesto(scelto);
}

bool TFormEditorColonnare::Salva() {
  if (!VerificaDati()) return false;
  std::string errore;
  // The file is written under the current name without asking.
  if (!editor_.Salva(editor_.NomeFile, &errore)) {
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       ConMotivo(QStringLiteral("Impossibile Salvare le Colonne"), errore));
    return false;
  }
  AggiornaTitolo();
  return true;
}

bool TFormEditorColonnare::SalvaConNome() {
  if (!VerificaDati()) return false;
  const std::filesystem::path nome =
      ChiediNome(true, QStringLiteral("Salva le Colonne"), QStringLiteral("SalvaColonne"));
  if (nome.empty()) return false;
  std::error_code ec;
  // Overwriting an existing file needs an explicit Yes; No is the default button.
  if (std::filesystem::exists(nome, ec) &&
      MessaggioProgramma(this, TipoMessaggio::Conferma,
                         QStringLiteral("Il file esiste gia. Vuoi sovrascriverlo ? "),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
    return false;
  }
  std::string errore;
  if (!editor_.Salva(nome, &errore)) {
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       ConMotivo(QStringLiteral("Impossibile Salvare le Colonne"), errore));
    return false;
  }
  AggiornaTitolo();
  return true;
}

bool TFormEditorColonnare::Conferma() {
  // Returns true when the data may be discarded: nothing changed, the user answered No, or the
  // save succeeded. Cancel and a failed save return false.
  if (!AcquisisceVista()) return false;
  if (!editor_.DatiModificati) return true;
  const auto risposta = MessaggioProgramma(
      this, TipoMessaggio::Conferma,
      QStringLiteral("Le colonne non sono state salvate. Vuoi salvarle ? "),
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
  if (risposta == QMessageBox::Yes) return Salva();
  return risposta == QMessageBox::No;
}

bool TFormEditorColonnare::Carica() {
  if (!Conferma()) return false;
  const std::filesystem::path nome =
      ChiediNome(false, QStringLiteral("Carica le Colonne"), QStringLiteral("CaricaColonne"));
  if (nome.empty()) return false;
  std::string errore;
  // The wait cursor covers only the load, and it is restored before any message appears.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = editor_.Carica(nome, &errore);
  QApplication::restoreOverrideCursor();
  if (!ok) {
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       ConMotivo(QStringLiteral("Impossibile Caricare le Colonne"), errore));
    return false;
  }
  // After a load the view returns to the first column.
  ImpostaScorrimento(0);
  griglia_->setCurrentCell(0, 0);
  AggiornaTitolo();
  return true;
}

bool TFormEditorColonnare::Inserisce() {
  if (!AcquisisceVista()) return false;
  const std::filesystem::path nome =
      ChiediNome(false, QStringLiteral("Inserisci il File Colonnare"),
                 QStringLiteral("InserisciFileColonnare"));
  if (nome.empty()) return false;
  std::string errore;
  // The file's columns go in at the absolute position of the current grid column.
  if (!editor_.Inserisci(nome, PosizioneCorrente(), &errore)) {
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       ConMotivo(QStringLiteral("Impossibile Caricare le Colonne"), errore));
    return false;
  }
  AggiornaVista();
  return true;
}

// ---------------------------------------------------------------------------
// Tools.

void TFormEditorColonnare::Azzera() {
  if (!Conferma()) return;
  editor_.Azzera();
  ImpostaScorrimento(0);
  griglia_->setCurrentCell(0, 0);
}

void TFormEditorColonnare::InserisceColonna() {
  if (!AcquisisceVista()) return;
  editor_.InserisciColonna(PosizioneCorrente());
  AggiornaVista();
}

void TFormEditorColonnare::CancellaColonna() {
  if (!AcquisisceVista()) return;
  const std::int64_t pos = PosizioneCorrente();
  // CancellaGruppo takes 1-based inclusive bounds, so position 103 is removed as the group 104 to
  // 104. A grid column past the end is only redrawn.
  if (pos < editor_.Numero()) editor_.CancellaGruppo(pos + 1, pos + 1);
  AggiornaVista();
}

void TFormEditorColonnare::CancellaGruppi() {
  if (!AcquisisceVista()) return;
  // The count is capped to the int range that the spin boxes accept.
  const int n = static_cast<int>(std::min<std::int64_t>(editor_.Numero(), 0x7fffffff));
  if (n == 0) return;
  QDialog d(this);
  d.setObjectName(QStringLiteral("CancellaGruppo"));
  d.setWindowTitle(QStringLiteral("Cancella il Gruppo di Colonne"));
  auto* primo = new QSpinBox(&d);
  primo->setObjectName(QStringLiteral("Prima"));
  auto* ultimo = new QSpinBox(&d);
  ultimo->setObjectName(QStringLiteral("Ultima"));
  primo->setRange(1, n);
  ultimo->setRange(1, n);
  primo->setValue(1);
  // The proposed range is 1 to 2, or 1 to 1 when only one column exists.
  ultimo->setValue(std::min(2, n));
  auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
  pulsanti->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(pulsanti, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  connect(pulsanti, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  auto* modulo = new QFormLayout(&d);
  modulo->addRow(QStringLiteral("&Dalla colonna"), primo);
  modulo->addRow(QStringLiteral("&Alla colonna"), ultimo);
  modulo->addRow(pulsanti);
  AllargaPerTitolo(&d);
  primo->setFocus();
  primo->selectAll();
  if (d.exec() == QDialog::Accepted &&
      editor_.CancellaGruppo(primo->value(), ultimo->value()) > 0) {
    AggiornaVista();
  }
  griglia_->setFocus();
}

void TFormEditorColonnare::SaltaAllaColonna() {
  if (!AcquisisceVista()) return;
  CompattaMemoria();
  const std::int64_t n = editor_.Numero();
  // With no columns the dialog is skipped and the view is just redrawn.
  if (n == 0) {
    AggiornaVista();
    return;
  }
  QInputDialog d(this);
  d.setObjectName(QStringLiteral("SaltaAllaColonna"));
  d.setWindowTitle(QStringLiteral("Salta alla Colonna"));
  d.setInputMode(QInputDialog::IntInput);
  d.setLabelText(QStringLiteral("Colonna (1 - %1):").arg(n));
  d.setIntRange(1, static_cast<int>(std::min<std::int64_t>(n, 0x7fffffff)));
  // The dialog proposes the current position, limited to the last column.
  d.setIntValue(static_cast<int>(std::min(PosizioneCorrente() + 1, n)));
  d.setOkButtonText(QStringLiteral("OK"));
  d.setCancelButtonText(QStringLiteral("Annulla"));
  const int riga = std::max(griglia_->currentRow(), 0);
  if (d.exec() == QDialog::Accepted) {
    // The chosen 1-based column becomes the leftmost of the view.
    ImpostaScorrimento(d.intValue() - 1);
    griglia_->setCurrentCell(riga, 0);
  } else {
    AggiornaVista();
  }
  griglia_->setFocus();
}

void TFormEditorColonnare::SaltaAllaPrima() {
  if (!AcquisisceVista()) return;
  const int riga = std::max(griglia_->currentRow(), 0);
  ImpostaScorrimento(0);
  griglia_->setCurrentCell(riga, 0);
}

void TFormEditorColonnare::SaltaAllUltima() {
  if (!AcquisisceVista()) return;
  CompattaMemoria();
  const std::int64_t ultima = std::max<std::int64_t>(editor_.Numero() - 1, 0);
  const int riga = std::max(griglia_->currentRow(), 0);
  // Puts the last column at the right edge. With 50 columns and 6 visible, the view scrolls to 44
  // and the cursor lands on grid column 49 - 44 = 5. With fewer columns than fit, the view stays
  // at 0.
  ImpostaScorrimento(std::max<std::int64_t>(ultima - visibili_ + 1, 0));
  griglia_->setCurrentCell(riga, static_cast<int>(ultima - scorrimento_));
}

void TFormEditorColonnare::Ordina() {
  if (!AcquisisceVista()) return;
  // Sorting can fail on invalid data; the faulty cell is then shown instead.
  const TVerificaEditor v = editor_.Ordina();
  if (!v.Valida) {
    MostraErrore(v);
    return;
  }
  ImpostaScorrimento(0);
  griglia_->setCurrentCell(std::max(griglia_->currentRow(), 0), 0);
}

void TFormEditorColonnare::Stampa() {
  if (!VerificaDati()) return;
  // Only non-empty columns are printed, under the file's base name.
  const std::vector<T_Colonna> colonne = editor_.ColonneNonVuote();
  if (colonne.empty()) {
    MessaggioProgramma(this, TipoMessaggio::Informazione,
                       QStringLiteral("Nessuna colonna da stampare."));
    return;
  }
  if (StampaSchedine) {
    StampaSchedine(colonne, QFileInfo(TestoPercorso(editor_.NomeFile)).completeBaseName());
  }
  griglia_->setFocus();
}

void TFormEditorColonnare::reject() {
  // Closing the window, Escape and Uscita all pass through Conferma; Cancel keeps the editor open.
  if (Conferma()) QDialog::reject();
}

void ApriEditorColonne(TContestoProgramma& contesto, QWidget* parent) {
  TFormEditorColonnare f(contesto, parent);
  // The editor runs modally, centred on the parent's top-level window when a parent is given.
  if (parent != nullptr) CentraSullaFinestra(&f, parent->window());
  f.exec();
}

}  // namespace calvendo::ui
