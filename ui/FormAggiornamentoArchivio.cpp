/*
 * A dialog for editing the contest archive by hand, one contest at a time. Mostra fills the header
 * boxes, the prize boxes and the 15-row table from ModuloDaConcorso, and Modulo reads them back
 * into a TModuloConcorso. Acquisisce hands that to AcquisisciConcorso, and it runs before every
 * move to another contest, before "Aggiungi" and before "Ok", so a refused edit keeps the window
 * on its contest. The contests copied into originale_ at opening are what reject restores. The
 * cell delegates and the itemChanged handler limit what the goal and sign cells can hold.
 */
#include "ui/FormAggiornamentoArchivio.h"

#include <QApplication>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "archive/ArchivioColonne.h"
#include "document/Configurazione.h"
#include "document/Contesto.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

// Column indices of the match table; kNumeroColonne is their count, 6, and it also ends the loops
// over columns.
enum Colonne { kPar, kCasa, kFuori, kGolCasa, kGolFuori, kSegno, kNumeroColonne };

const QDate kOrigine(1899, 12, 30);

// Archive dates count days from kOrigine, and the fraction is dropped: a stored 45000.75 shows the
// date 45000 days after kOrigine, and its time of day is lost on screen.
QDate DataQt(double data) {
  return kOrigine.addDays(static_cast<qint64>(std::floor(data)));
}

// Gives whole days only, so a date the user picks carries no fraction. Modulo keeps the stored
// fraction when the shown date is unchanged.
double DataArchivio(const QDate& d) {
  return static_cast<double>(kOrigine.daysTo(d));
}

// The sign cells take one of 1, X, 2, * as they are typed.
class TDelegatoSegno final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The default editor of a text cell is a line edit. Capping it at one character with the pattern
  // "[1xX2*]?" allows an empty cell or a single 1, x, X, 2 or *, and the itemChanged handler then
  // upper-cases a lower-case x.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o,
                        const QModelIndex& i) const override {
    auto* e = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, o, i));
    if (e != nullptr) {
      e->setMaxLength(1);
      e->setValidator(
          new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1xX2*]?")), e));
    }
    return e;
  }
};

// Goal cells: up to three digits.
class TDelegatoGol final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Same scheme as the sign editor: the pattern also allows an empty cell, which clears the goals.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o,
                        const QModelIndex& i) const override {
    auto* e = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, o, i));
    if (e != nullptr) {
      e->setMaxLength(3);
      e->setValidator(
          new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), e));
    }
    return e;
  }
};

// A missing item reads as an empty string, so Modulo never dereferences a null item.
QString Testo(const QTableWidget* t, int r, int c) {
  const QTableWidgetItem* i = t->item(r, c);
  return i != nullptr ? i->text() : QString();
}

// Every button gets an object name, because Pulsante and AggiornaPulsanti find buttons by that
// name. Turning autoDefault off keeps Enter, typed in a box or a cell, from pressing whichever
// button is the default.
QPushButton* NuovoPulsante(const QString& testo, const char* nome, const QString& suggerimento,
                           QWidget* parent) {
  auto* b = new QPushButton(testo, parent);
  b->setObjectName(QString::fromLatin1(nome));
  b->setToolTip(suggerimento);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TFormAggiornamentoArchivio::TFormAggiornamentoArchivio(TContestoProgramma& contesto,
                                                       QWidget* parent)
    : QDialog(parent), contesto_(contesto) {
  setWindowTitle(QStringLiteral("Aggiornamento Archivio"));
  setObjectName(QStringLiteral("FormAggiornamentoArchivio"));
  T_ArchivioColonne& archivio = contesto_.Archivio;
  // This copy of every contest, taken before any edit, is all that reject has to rebuild the
  // archive from.
  for (int i = 0; i < archivio.NumeroDiConcorsi(); ++i) originale_.push_back(archivio.Concorso(i));
  // Read now, while the archive is unchanged. Adding or deleting contests later would change the
  // answer that accept relies on.
  alLimite_ = contesto_.Configurazione.InfoStatistiche.AlLimite(archivio);

  // Header and prize figures.
  numero_ = new QSpinBox(this);
  numero_->setObjectName(QStringLiteral("Numero"));
  numero_->setRange(0, 255);
  data_ = new QDateEdit(this);
  data_->setObjectName(QStringLiteral("Data"));
  data_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  data_->setCalendarPopup(true);
  data_->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
  vincitori_ = new QSpinBox(this);
  vincitori_->setObjectName(QStringLiteral("Vincitori"));
  vincitori_->setRange(0, 2147483647);
  vincitori_->setGroupSeparatorShown(true);
  auto reale = [this](const char* nome) {
    auto* s = new QDoubleSpinBox(this);
    s->setObjectName(QString::fromLatin1(nome));
    s->setRange(0, 1e12);
    s->setDecimals(2);
    s->setGroupSeparatorShown(true);
    s->setSuffix(QStringLiteral(" €"));
    return s;
  };
  quota_ = reale("Quota");
  montepremi_ = reale("Montepremi");
  auto* testa = new QGroupBox(QStringLiteral("Concorso"), this);
  auto* formaTesta = new QFormLayout(testa);
  formaTesta->addRow(QStringLiteral("Conc."), numero_);
  formaTesta->addRow(QStringLiteral("Data"), data_);
  auto* premi = new QGroupBox(QStringLiteral("Quote"), this);
  auto* formaPremi = new QFormLayout(premi);
  formaPremi->addRow(QStringLiteral("Vinc."), vincitori_);
  formaPremi->addRow(QStringLiteral("Quota / Jakpot"), quota_);
  formaPremi->addRow(QStringLiteral("Montepremi"), montepremi_);
  posizione_ = new QLabel(this);
  posizione_->setObjectName(QStringLiteral("Posizione"));

  // The 15 matches.
  partite_ = new QTableWidget(15, kNumeroColonne, this);
  partite_->setObjectName(QStringLiteral("Partite"));
  partite_->setHorizontalHeaderLabels({QStringLiteral("Par."), QStringLiteral("Squadra in Casa"),
                                       QStringLiteral("Squadra Fuori Casa"), QStringLiteral("C"),
                                       QStringLiteral("F"), QStringLiteral("1X2")});
  partite_->verticalHeader()->setVisible(false);
  partite_->setItemDelegateForColumn(kSegno, new TDelegatoSegno(partite_));
  partite_->setItemDelegateForColumn(kGolCasa, new TDelegatoGol(partite_));
  partite_->setItemDelegateForColumn(kGolFuori, new TDelegatoGol(partite_));
  partite_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  partite_->setTabKeyNavigation(false);
  // One background per group of rows: rows 0-5, rows 6-11, and rows 12-14, the exact-score
  // matches.
  const QColor colori[3] = {QColor(255, 255, 210), QColor(224, 255, 255), QColor(255, 200, 140)};
  for (int r = 0; r < 15; ++r) {
    const int gruppo = r < 6 ? 0 : (r < 12 ? 1 : 2);
    for (int c = 0; c < kNumeroColonne; ++c) {
      auto* item = new QTableWidgetItem;
      item->setBackground(colori[gruppo]);
      item->setForeground(Qt::black);
      if (c == kPar) {
        // The "Par." number restarts in each group. Row index 8 is in group 1 and shows 8 - 5 = 3,
        // and row index 12 is in group 2 and shows 12 - 11 = 1.
        item->setText(QString::number(gruppo == 0 ? r + 1 : (gruppo == 1 ? r - 5 : r - 11)));
        // With only ItemIsEnabled the cell can be neither selected nor edited.
        item->setFlags(Qt::ItemIsEnabled);
        item->setTextAlignment(Qt::AlignCenter);
      } else if (c == kSegno && gruppo == 2) {
        item->setFlags(Qt::ItemIsEnabled);  // exact-score matches have no sign
      }
      // The "C", "F" and "1X2" columns (kGolCasa and after) are centred.
      if (c >= kGolCasa) item->setTextAlignment(Qt::AlignCenter);
      partite_->setItem(r, c, item);
    }
  }
  // Only 1, X, 2 or * stays in a sign cell, in upper case; anything else
  // (pasted, for one) is cleared.
  connect(partite_, &QTableWidget::itemChanged, this, [](QTableWidgetItem* item) {
    if (item->column() != kSegno) return;
    const QString giusto = QString::fromStdString(NormalizzaSegno(item->text().toStdString()));
    if (giusto != item->text()) item->setText(giusto);
  });
  QHeaderView* h = partite_->horizontalHeader();
  h->setSectionResizeMode(QHeaderView::ResizeToContents);
  h->setSectionResizeMode(kCasa, QHeaderView::Stretch);
  h->setSectionResizeMode(kFuori, QHeaderView::Stretch);
  // Rows as tall as the text needs: the 15 matches fit on a small screen.
  const int riga = fontMetrics().height() + 8;
  partite_->verticalHeader()->setDefaultSectionSize(riga);
  partite_->verticalHeader()->setMinimumSectionSize(riga);
  // At least the header plus 5 rows stays visible when the window is small.
  partite_->setMinimumHeight(h->sizeHint().height() + riga * 5);
  // The table height that shows all 15 rows with no scroll bar; the window height is worked out
  // from it below.
  const int tutte = h->sizeHint().height() + riga * 15 + 2 * partite_->frameWidth();

  // Buttons.
  auto* primo =
      NuovoPulsante(QStringLiteral("|<"), "Primo", QStringLiteral("Primo concorso"), this);
  auto* prec =
      NuovoPulsante(QStringLiteral("<"), "Precedente", QStringLiteral("Concorso precedente"), this);
  auto* succ =
      NuovoPulsante(QStringLiteral(">"), "Successivo", QStringLiteral("Concorso successivo"), this);
  auto* ultimo =
      NuovoPulsante(QStringLiteral(">|"), "Ultimo", QStringLiteral("Ultimo concorso"), this);
  auto* annoPrec = NuovoPulsante(QStringLiteral("<< Anno"), "AnnoPrecedente",
                                 QStringLiteral("Lo stesso concorso dell'anno precedente"), this);
  auto* annoSucc = NuovoPulsante(QStringLiteral("Anno >>"), "AnnoSuccessivo",
                                 QStringLiteral("Lo stesso concorso dell'anno successivo"), this);
  auto* aggiungi =
      NuovoPulsante(QStringLiteral("A&ggiungi"), "Aggiungi",
                    QStringLiteral("Nuovo concorso una settimana dopo l'ultimo"), this);
  auto* elimina = NuovoPulsante(QStringLiteral("&Elimina"), "Elimina",
                                QStringLiteral("Elimina il concorso in esame"), this);
  auto* acquisisce =
      NuovoPulsante(QStringLiteral("Acqui&sisce"), "BtnAcquisisce",
                    QStringLiteral("Copia le squadre della schedina corrente"), this);
  auto* ok =
      NuovoPulsante(QStringLiteral("&Ok"), "Ok", QStringLiteral("Salva l'archivio e chiude"), this);
  auto* annulla = NuovoPulsante(QStringLiteral("&Annulla"), "Annulla",
                                QStringLiteral("Chiude senza salvare le modifiche"), this);
  // The contests can be browsed from the keyboard too.
  const std::pair<QPushButton*, QKeySequence> tasti[] = {
      {primo, QKeySequence(Qt::ALT | Qt::Key_Home)},
      {prec, QKeySequence(Qt::ALT | Qt::Key_Left)},
      {succ, QKeySequence(Qt::ALT | Qt::Key_Right)},
      {ultimo, QKeySequence(Qt::ALT | Qt::Key_End)},
      {annoPrec, QKeySequence(Qt::ALT | Qt::Key_PageUp)},
      {annoSucc, QKeySequence(Qt::ALT | Qt::Key_PageDown)}};
  for (const auto& [b, tasto] : tasti) {
    b->setShortcut(tasto);
    // The shortcut is appended to the tooltip in the platform's own key notation, e.g. "Primo
    // concorso (Alt+Home)".
    b->setToolTip(b->toolTip() + QStringLiteral(" (") + tasto.toString(QKeySequence::NativeText) +
                  QLatin1Char(')'));
  }
  connect(primo, &QPushButton::clicked, this, [this] { Vai(0); });
  // AggiornaPulsanti disables these buttons at the first and last contest, so the index passed
  // here stays in range.
  connect(prec, &QPushButton::clicked, this, [this] { Vai(corrente_ - 1); });
  connect(succ, &QPushButton::clicked, this, [this] { Vai(corrente_ + 1); });
  connect(ultimo, &QPushButton::clicked, this,
          [this] { Vai(contesto_.Archivio.NumeroDiConcorsi() - 1); });
  // Going through Vai means the edits are taken back into the archive before the other year's
  // contest is shown.
  connect(annoPrec, &QPushButton::clicked, this,
          [this] { Vai(ConcorsoAnnoVicino(contesto_.Archivio, corrente_, -1)); });
  connect(annoSucc, &QPushButton::clicked, this,
          [this] { Vai(ConcorsoAnnoVicino(contesto_.Archivio, corrente_, +1)); });
  connect(aggiungi, &QPushButton::clicked, this, &TFormAggiornamentoArchivio::Aggiungi);
  connect(elimina, &QPushButton::clicked, this, &TFormAggiornamentoArchivio::Elimina);
  connect(acquisisce, &QPushButton::clicked, this, &TFormAggiornamentoArchivio::AcquisisceSquadre);
  connect(ok, &QPushButton::clicked, this, &TFormAggiornamentoArchivio::accept);
  connect(annulla, &QPushButton::clicked, this, &TFormAggiornamentoArchivio::reject);

  auto* navigazione = new QHBoxLayout;
  // The year buttons sit at the outer ends, and the position label sits between the two arrow
  // groups.
  for (QPushButton* b : {annoPrec, primo, prec}) navigazione->addWidget(b);
  navigazione->addWidget(posizione_, 1, Qt::AlignCenter);
  for (QPushButton* b : {succ, ultimo, annoSucc}) navigazione->addWidget(b);
  auto* comandi = new QHBoxLayout;
  for (QPushButton* b : {aggiungi, elimina, acquisisce}) comandi->addWidget(b);
  comandi->addStretch();
  comandi->addWidget(ok);
  comandi->addWidget(annulla);
  auto* sopra = new QHBoxLayout;
  sopra->addWidget(testa);
  sopra->addWidget(premi, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(sopra);
  layout->addWidget(partite_, 1);
  layout->addLayout(navigazione);
  layout->addLayout(comandi);
  // Tab runs through the header and prize boxes and then into the table. The table itself has tab
  // navigation turned off, so Tab leaves it.
  setTabOrder(numero_, data_);
  setTabOrder(data_, vincitori_);
  setTabOrder(vincitori_, quota_);
  setTabOrder(quota_, montepremi_);
  setTabOrder(montepremi_, partite_);
  // Large enough for the 15 matches, but never beyond the screen.
  const int altezza = sizeHint().height() - partite_->sizeHint().height() + tutte;
  const QRect schermo =
      screen() != nullptr ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  // Width is capped at 760; height leaves 40 pixels of the available screen free.
  resize(std::min(760, schermo.width()), std::min(altezza, schermo.height() - 40));

  if (archivio.NumeroDiConcorsi() == 0) {
    // Index -1 gives the empty view, with the edit widgets disabled.
    Mostra(-1);
  } else {
    // The last index is the one opened, so the window starts on the newest contest.
    Mostra(archivio.NumeroDiConcorsi() - 1);
  }
}

QPushButton* TFormAggiornamentoArchivio::Pulsante(const char* nome) const {
  // Finds a button by the object name NuovoPulsante set; an unknown name gives null.
  return findChild<QPushButton*>(QString::fromLatin1(nome));
}

void TFormAggiornamentoArchivio::Mostra(int indice) {
  T_ArchivioColonne& archivio = contesto_.Archivio;
  // Any index outside the archive, 5 in an archive of 5 for example, becomes -1.
  corrente_ = indice >= 0 && indice < archivio.NumeroDiConcorsi() ? indice : -1;
  // Blocks itemChanged so that loading a contest does not run the sign normalization.
  const QSignalBlocker blocco(partite_);
  if (corrente_ < 0) {
    for (int r = 0; r < 15; ++r) {
      // Only the columns from kCasa on are cleared, so the "Par." numbers stay. The header and
      // prize boxes keep their values but are disabled by AggiornaPulsanti.
      for (int c = kCasa; c < kNumeroColonne; ++c) partite_->item(r, c)->setText(QString());
    }
    AggiornaPulsanti();
    return;
  }
  // ModuloDaConcorso turns the stored contest into the strings and numbers the widgets show;
  // Modulo builds the reverse.
  const T_Concorso& c = archivio.Concorso(corrente_);
  const TModuloConcorso m = ModuloDaConcorso(c);
  numero_->setValue(m.Numero);
  data_->setDate(DataQt(m.Data));
  vincitori_->setValue(m.Vincitori);
  quota_->setValue(m.Quota);
  montepremi_->setValue(m.Montepremi);
  for (int r = 0; r < 15; ++r) {
    const TRigaConcorso& riga = m.Partite[static_cast<std::size_t>(r)];
    partite_->item(r, kCasa)->setText(QString::fromStdString(riga.Casa));
    partite_->item(r, kFuori)->setText(QString::fromStdString(riga.Fuori));
    partite_->item(r, kGolCasa)->setText(QString::fromStdString(riga.GolCasa));
    partite_->item(r, kGolFuori)->setText(QString::fromStdString(riga.GolFuori));
    partite_->item(r, kSegno)->setText(QString::fromStdString(riga.Segno));
  }
  AggiornaPulsanti();
}

void TFormAggiornamentoArchivio::AggiornaPulsanti() {
  // With 10 contests and corrente_ 9, "Successivo" and "Ultimo" go off while "Primo" and
  // "Precedente" stay on. With a single contest, all four are off.
  const int n = contesto_.Archivio.NumeroDiConcorsi();
  const bool c = corrente_ >= 0;
  for (QWidget* w :
       std::initializer_list<QWidget*>{numero_, data_, vincitori_, quota_, montepremi_, partite_}) {
    w->setEnabled(c);
  }
  Pulsante("Primo")->setEnabled(c && corrente_ > 0);
  Pulsante("Precedente")->setEnabled(c && corrente_ > 0);
  Pulsante("Successivo")->setEnabled(c && corrente_ < n - 1);
  Pulsante("Ultimo")->setEnabled(c && corrente_ < n - 1);
  Pulsante("AnnoPrecedente")->setEnabled(c);
  Pulsante("AnnoSuccessivo")->setEnabled(c);
  Pulsante("Elimina")->setEnabled(c);
  Pulsante("BtnAcquisisce")->setEnabled(c);
  // The position shown counts from 1, so index 0 of 10 reads "Concorso 1 di 10".
  posizione_->setText(c ? QStringLiteral("Concorso %1 di %2").arg(corrente_ + 1).arg(n)
                        : QStringLiteral("Archivio vuoto"));
}

TModuloConcorso TFormAggiornamentoArchivio::Modulo() const {
  // Expects corrente_ to be a valid index; Acquisisce, the only caller, returns early at -1.
  const T_Concorso& c = contesto_.Archivio.Concorso(corrente_);
  TModuloConcorso m;
  m.Numero = numero_->value();
  // Values the user left as shown keep their stored form (a time of day, more
  // decimals than the boxes show).
  m.Data = data_->date() == DataQt(c.Data) ? c.Data : DataArchivio(data_->date());
  m.Vincitori = vincitori_->value();
  // A box whose value still equals the stored one rounded to 2 decimals gives back the stored
  // value. A stored 1234.567 shown as 1234.57 is kept as 1234.567, while a typed 1234.58 is taken
  // as 1234.58.
  auto come = [](const QDoubleSpinBox* s, double originale) {
    return std::abs(s->value() - std::round(originale * 100) / 100) < 1e-9 ? originale : s->value();
  };
  m.Quota = come(quota_, c.Quote.Quota);
  m.Montepremi = come(montepremi_, c.Quote.Montepremi);
  for (int r = 0; r < 15; ++r) {
    TRigaConcorso& riga = m.Partite[static_cast<std::size_t>(r)];
    riga.Casa = Testo(partite_, r, kCasa).toStdString();
    riga.Fuori = Testo(partite_, r, kFuori).toStdString();
    riga.GolCasa = Testo(partite_, r, kGolCasa).toStdString();
    riga.GolFuori = Testo(partite_, r, kGolFuori).toStdString();
    // Rows 12-14 have no editable sign, so their Segno is left as TRigaConcorso has it by default.
    if (r < 12) riga.Segno = Testo(partite_, r, kSegno).toStdString();
  }
  return m;
}

bool TFormAggiornamentoArchivio::Acquisisce() {
  // With no contest shown there is nothing to take back, and the caller goes on.
  if (corrente_ < 0) return true;
  // A cell still being typed in (a button pressed with its key leaves the
  // editor open) counts too.
  QWidget* editor = QApplication::focusWidget();
  // commitData and closeEditor are protected slots of the view, so they are called by name. A
  // direct connection runs them now, which makes the typed text reach the item before Modulo reads
  // it. Without this, the last cell typed in would be lost.
  if (editor != nullptr && partite_->viewport()->isAncestorOf(editor)) {
    QMetaObject::invokeMethod(partite_, "commitData", Qt::DirectConnection,
                              Q_ARG(QWidget*, editor));
    QMetaObject::invokeMethod(
        partite_, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
        Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
  }
  // AcquisisciConcorso decides whether the edits are accepted. When they are refused, the text
  // from MessaggioAcquisizione tells the user why, and false stops the caller.
  const TEsitoAcquisizione esito = AcquisisciConcorso(contesto_.Archivio, corrente_, Modulo());
  if (esito != TEsitoAcquisizione::Ok) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione,
                       QString::fromUtf8(MessaggioAcquisizione(esito)));
    return false;
  }
  return true;
}

void TFormAggiornamentoArchivio::Vai(int indice) {
  // A refused edit leaves the window on the same contest with the user's edits still in it.
  if (!Acquisisce()) return;
  Mostra(indice);
}

void TFormAggiornamentoArchivio::Aggiungi() {
  if (!Acquisisce()) return;
  // The window moves to the index AggiungiConcorso returns, so the new contest is shown with the
  // number box focused, ready for typing.
  Mostra(AggiungiConcorso(contesto_.Archivio));
  numero_->setFocus();
}

void TFormAggiornamentoArchivio::Elimina() {
  if (corrente_ < 0) return;
  // Default is No, so pressing Enter does not delete. The current edits are not taken back, since
  // the contest is going away.
  if (MessaggioProgramma(this, TipoMessaggio::Conferma,
                         QStringLiteral("Vuoi eliminare il concorso in esame ? "),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
    return;
  }
  // Shows the index EliminaConcorso returns; -1 gives the empty view.
  Mostra(EliminaConcorso(contesto_.Archivio, corrente_));
}

void TFormAggiornamentoArchivio::AcquisisceSquadre() {
  // Nothing happens with no contest shown or no current system.
  if (corrente_ < 0 || !contesto_.Sistema) return;
  const T_Schedina& s = contesto_.Sistema->Schedina;
  for (int partita = 1; partita <= 15; ++partita) {
    // PosizioneDiPartita gives the ticket slot that holds match number partita. Only the table
    // cells change, and the archive takes them at the next Acquisisce.
    const int pos = PosizioneDiPartita(partita);
    partite_->item(partita - 1, kCasa)->setText(QString::fromStdString(s[pos].SquadraCasa.Testo()));
    partite_->item(partita - 1, kFuori)
        ->setText(QString::fromStdString(s[pos].SquadraFuoriCasa.Testo()));
  }
}

void TFormAggiornamentoArchivio::accept() {
  // The shown contest is taken into the archive first; if it is refused, the window stays open and
  // nothing is saved.
  if (!Acquisisce()) return;
  T_ArchivioColonne& archivio = contesto_.Archivio;
  std::string motivo;
  // When the save fails, the reason is shown and the window stays open, so the edits are kept and
  // the user can try again.
  if (!archivio.Salva({}, &motivo)) {
    MessaggioProgramma(
        this, TipoMessaggio::Errore,
        QStringLiteral("Impossibile Salvare le Modifiche.\n") + QString::fromStdString(motivo));
    return;
  }
  // A statistics window that reached the newest contest keeps reaching it.
  if (alLimite_ && archivio.NumeroDiConcorsi() > 0) {
    // Only when the statistics limit stood at the last contest at opening. The limit is moved to
    // the new last contest, and the configuration file is written to keep the change.
    contesto_.Configurazione.InfoStatistiche.ImpostaLimiteMassimo(archivio);
    contesto_.Configurazione.Salva(TConfigurazione::NomeFile(contesto_.Cartelle.Configurazione),
                                   archivio);
  }
  QDialog::accept();
}

void TFormAggiornamentoArchivio::reject() {
  // Every edit goes: the archive comes back as the window found it (the
  // contests with the same key in the same order, hence from the last).
  T_ArchivioColonne& archivio = contesto_.Archivio;
  // Also reached by Esc and the close button. The archive file was never written here, so only the
  // copy in memory needs rebuilding.
  archivio.CancellaLista();
  for (auto it = originale_.rbegin(); it != originale_.rend(); ++it) archivio.Inserisci(*it);
  QDialog::reject();
}

}  // namespace calvendo::ui
