/*
 * A modal dialog edits one nation's user aliases in place, in the manager's NomiSquadre. The teams
 * come from SquadreInOrdine and appear on two pages: on the first, a team chosen on the left shows
 * its user aliases on the right, and they can be added, removed or edited there; the second is a
 * read-only table of the aliases that come before the user ones. A row of the alias list always
 * stands for the entry Inizio + row of the chosen team's Alias, and every change rebuilds the list
 * through MostraAlias. Each change sets modificato_, and done() writes the aliases once, whichever
 * way the window closes.
 */
#include "ui/FormAliasSquadre.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <vector>

#include "championships/GestoreCampionati.h"
#include "ui/DelegatoCella.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

// fromStdString reads the bytes as UTF-8.
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// The teams of the nation that came from its code file, by display name.
std::vector<int> SquadreInOrdine(const TGestoreCampionati& gestore) {
  // Index 0 of NomiSquadre is never listed, since the loop starts at 1. A team qualifies only with
  // StartAliasUtente >= 1 and at least one alias, because Alias[0] is used as its name everywhere
  // below.
  std::vector<int> codici;
  for (std::size_t k = 1; k < gestore.NomiSquadre.size(); ++k) {
    const TNomeSquadra& s = gestore.NomiSquadre[k];
    if (s.StartAliasUtente >= 1 && !s.Alias.empty()) codici.push_back(static_cast<int>(k));
  }
  // A stable sort, so teams whose Alias[0] compares equal under the locale keep their code order.
  std::stable_sort(codici.begin(), codici.end(), [&](int a, int b) {
    return Q(gestore.NomiSquadre[static_cast<std::size_t>(a)].Alias[0])
               .localeAwareCompare(Q(gestore.NomiSquadre[static_cast<std::size_t>(b)].Alias[0])) <
           0;
  });
  return codici;
}

// "Alias Nomi Squadre". The user's aliases are edited straight in the
// nation's team names, so that every check sees the aliases as they are now;
// the window writes them to the alias file when it closes, however it is
// closed.
class TFormAliasSquadre final : public QDialog {
 public:
  TFormAliasSquadre(TGestoreCampionati& gestore, QWidget* parent);

  // Chiudi ends in accept, and Esc and the close button end in reject. Both pass through done, so
  // saving there covers every way out.
  void done(int esito) override;

 protected:
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  TNomeSquadra* SquadraScelta();
  // The index of the first user alias: StartAliasUtente raised to at least 1, so Alias[0] is never
  // a user alias, and capped at Alias.size(). Example: StartAliasUtente 3 with 5 aliases gives 3,
  // so Alias[1..2] are predefined and Alias[3..4] belong to the user; StartAliasUtente 9 with 5
  // aliases gives 5, meaning no user aliases; 0 gives 1.
  std::size_t Inizio(const TNomeSquadra& s) const {
    return std::min(static_cast<std::size_t>(std::max(s.StartAliasUtente, 1)), s.Alias.size());
  }
  void MostraAlias();
  void AggiornaAbilitazioni();
  // The reason an alias cannot be given to the team of that code; empty
  // when it can.
  QString AliasNonAmmesso(const QString& alias, int codice, int escluso) const;
  void Aggiungi();
  void Rimuovi();
  void AliasModificato(QListWidgetItem* voce);

  TGestoreCampionati& gestore_;
  // Set by every change to a team's Alias; done saves only when it is set and clears it only after
  // a successful save.
  bool modificato_ = false;
  // True while MostraAlias refills the list, so that AliasModificato ignores the itemChanged
  // signals the refill may cause.
  bool riempimento_ = false;
  QListWidget* squadre_ = nullptr;
  QListWidget* alias_ = nullptr;
  // Kept so that done can ask it to finish an edit still open in the list.
  TDelegatoCella* delegato_ = nullptr;
  QLineEdit* nuovo_ = nullptr;
  QPushButton* aggiungi_ = nullptr;
  QPushButton* rimuovi_ = nullptr;
};

TFormAliasSquadre::TFormAliasSquadre(TGestoreCampionati& gestore, QWidget* parent)
    : QDialog(parent), gestore_(gestore) {
  setObjectName(QStringLiteral("FormAliasSquadre"));
  setWindowTitle(QStringLiteral("Alias Nomi Squadre"));
  const TNazione& nazione = gestore_.DatiNazione();
  auto* titolo =
      new QLabel(QStringLiteral("Nazione: ") +
                     Q(nazione.NomeVisualizzato.empty() ? nazione.Nome : nazione.NomeVisualizzato),
                 this);
  titolo->setObjectName(QStringLiteral("Nazione"));
  // Computed once: the team list and the predefined table are filled from the same order, so their
  // rows match.
  const std::vector<int> codici = SquadreInOrdine(gestore_);

  // The user's aliases: a team on the left, its own aliases on the right.
  auto* personali = new QWidget(this);
  squadre_ = new QListWidget(personali);
  squadre_->setObjectName(QStringLiteral("ListaSquadre"));
  for (int codice : codici) {
    auto* voce =
        new QListWidgetItem(Q(gestore_.NomiSquadre[static_cast<std::size_t>(codice)].Alias[0]));
    // The team's code, an index into NomiSquadre; SquadraScelta and the handlers read it back from
    // here.
    voce->setData(Qt::UserRole, codice);
    squadre_->addItem(voce);
  }
  auto* etichettaSquadre = new QLabel(QStringLiteral("&Squadre"), personali);
  etichettaSquadre->setBuddy(squadre_);
  alias_ = new QListWidget(personali);
  alias_->setObjectName(QStringLiteral("ListaAlias"));
  // Aliases are edited in place by double click or by the platform's edit key; the outcome arrives
  // through itemChanged.
  alias_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  delegato_ = new TDelegatoCella(alias_);
  alias_->setItemDelegate(delegato_);
  auto* etichettaAlias = new QLabel(QStringLiteral("Alias &personali della squadra"), personali);
  etichettaAlias->setBuddy(alias_);
  nuovo_ = new QLineEdit(personali);
  nuovo_->setObjectName(QStringLiteral("EditAlias"));
  auto* etichettaNuovo = new QLabel(QStringLiteral("&Nuovo alias"), personali);
  etichettaNuovo->setBuddy(nuovo_);
  aggiungi_ = new QPushButton(QStringLiteral("&Aggiungi"), personali);
  aggiungi_->setObjectName(QStringLiteral("Aggiungi"));
  rimuovi_ = new QPushButton(QStringLiteral("&Rimuovi"), personali);
  rimuovi_->setObjectName(QStringLiteral("Rimuovi"));
  auto* sinistra = new QVBoxLayout();
  sinistra->addWidget(etichettaSquadre);
  sinistra->addWidget(squadre_);
  auto* riga = new QHBoxLayout();
  riga->addWidget(nuovo_, 1);
  riga->addWidget(aggiungi_);
  auto* destra = new QVBoxLayout();
  destra->addWidget(etichettaAlias);
  destra->addWidget(alias_);
  destra->addWidget(rimuovi_, 0, Qt::AlignRight);
  destra->addWidget(etichettaNuovo);
  destra->addLayout(riga);
  auto* lp = new QHBoxLayout(personali);
  lp->addLayout(sinistra, 1);
  lp->addLayout(destra, 1);

  // The aliases of the code file, to be seen only.
  auto* predefiniti = new QTableWidget(static_cast<int>(codici.size()), 2, this);
  predefiniti->setObjectName(QStringLiteral("TabellaPredefiniti"));
  predefiniti->setHorizontalHeaderLabels({QStringLiteral("Squadra"), QStringLiteral("Alias")});
  predefiniti->setEditTriggers(QAbstractItemView::NoEditTriggers);
  predefiniti->setSelectionBehavior(QAbstractItemView::SelectRows);
  predefiniti->setTabKeyNavigation(false);
  predefiniti->verticalHeader()->setVisible(false);
  predefiniti->horizontalHeader()->setStretchLastSection(true);
  for (std::size_t i = 0; i < codici.size(); ++i) {
    const TNomeSquadra& s = gestore_.NomiSquadre[static_cast<std::size_t>(codici[i])];
    QStringList altri;
    // Example: with Inizio 3 the cell shows Alias[1] and Alias[2] joined by ", "; with Inizio 1 it
    // stays empty.
    for (std::size_t a = 1; a < Inizio(s); ++a) altri << Q(s.Alias[a]);
    const int r = static_cast<int>(i);
    predefiniti->setItem(r, 0, new QTableWidgetItem(Q(s.Alias[0])));
    predefiniti->setItem(r, 1, new QTableWidgetItem(altri.join(QStringLiteral(", "))));
  }
  predefiniti->resizeColumnToContents(0);

  auto* pagine = new QTabWidget(this);
  pagine->setObjectName(QStringLiteral("Pagine"));
  pagine->addTab(personali, QStringLiteral("Alias Personali"));
  pagine->addTab(predefiniti, QStringLiteral("Alias Predefiniti"));

  auto* chiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
  chiudi->setObjectName(QStringLiteral("Chiudi"));
  auto* pulsanti = new QHBoxLayout();
  pulsanti->addStretch();
  pulsanti->addWidget(chiudi);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(titolo);
  layout->addWidget(pagine, 1);
  layout->addLayout(pulsanti);
  resize(560, 420);

  connect(squadre_, &QListWidget::currentRowChanged, this, [this] { MostraAlias(); });
  connect(alias_, &QListWidget::currentRowChanged, this, [this] { AggiornaAbilitazioni(); });
  connect(alias_, &QListWidget::itemChanged, this,
          [this](QListWidgetItem* v) { AliasModificato(v); });
  connect(nuovo_, &QLineEdit::textChanged, this, [this] { AggiornaAbilitazioni(); });
  connect(nuovo_, &QLineEdit::returnPressed, this, [this] { Aggiungi(); });
  connect(aggiungi_, &QPushButton::clicked, this, [this] { Aggiungi(); });
  connect(rimuovi_, &QPushButton::clicked, this, [this] { Rimuovi(); });
  // Limited to the alias list by Qt::WidgetShortcut, so Delete typed in the new-alias field still
  // deletes text there.
  auto* canc = new QShortcut(QKeySequence::Delete, alias_, nullptr, nullptr, Qt::WidgetShortcut);
  connect(canc, &QShortcut::activated, this, [this] { Rimuovi(); });
  connect(chiudi, &QPushButton::clicked, this, &QDialog::accept);

  SenzaPulsantePredefinito(*this);
  // MostraAlias is called even when no team exists, so that the controls are disabled from the
  // start.
  if (squadre_->count() > 0) squadre_->setCurrentRow(0);
  MostraAlias();
  squadre_->setFocus();
}

// Null when no team is current or the stored code is outside NomiSquadre. The pointer aims into
// NomiSquadre, so it is valid only as long as that vector is left unresized.
TNomeSquadra* TFormAliasSquadre::SquadraScelta() {
  const QListWidgetItem* voce = squadre_->currentItem();
  if (voce == nullptr) return nullptr;
  const auto codice = static_cast<std::size_t>(voce->data(Qt::UserRole).toInt());
  return codice < gestore_.NomiSquadre.size() ? &gestore_.NomiSquadre[codice] : nullptr;
}

// Rebuilds the right-hand list from Alias[Inizio] onwards, so row r shows Alias[Inizio + r];
// Rimuovi and AliasModificato rely on that mapping. With no team chosen, the list stays empty.
void TFormAliasSquadre::MostraAlias() {
  riempimento_ = true;
  alias_->clear();
  if (const TNomeSquadra* s = SquadraScelta()) {
    for (std::size_t a = Inizio(*s); a < s->Alias.size(); ++a) {
      auto* voce = new QListWidgetItem(Q(s->Alias[a]));
      // The item is made editable before it is added.
      voce->setFlags(voce->flags() | Qt::ItemIsEditable);
      alias_->addItem(voce);
    }
  }
  if (alias_->count() > 0) alias_->setCurrentRow(0);
  riempimento_ = false;
  AggiornaAbilitazioni();
}

void TFormAliasSquadre::AggiornaAbilitazioni() {
  const bool squadra = squadre_->currentItem() != nullptr;
  alias_->setEnabled(squadra);
  nuovo_->setEnabled(squadra);
  // Aggiungi needs a chosen team and non-blank text; Rimuovi needs a chosen team and a current
  // alias.
  aggiungi_->setEnabled(squadra && !nuovo_->text().trimmed().isEmpty());
  rimuovi_->setEnabled(squadra && alias_->currentItem() != nullptr);
}

QString TFormAliasSquadre::AliasNonAmmesso(const QString& alias, int codice, int escluso) const {
  if (alias.contains(QLatin1Char('#'))) {
    return QStringLiteral("Un alias non può contenere il carattere \"#\".");
  }
  // An alias finds one team only: the first whose aliases match wins, so a
  // second team with the same alias would never be found by it.
  const TNomeSquadra& squadra = gestore_.NomiSquadre[static_cast<std::size_t>(codice)];
  // Both sides go through ChiaveAlias, so two spellings with the same key count as the same alias.
  // Every entry of the team is checked, Alias[0] and the predefined ones included.
  const std::string chiave = ChiaveAlias(alias.toStdString());
  for (std::size_t a = 0; a < squadra.Alias.size(); ++a) {
    if (static_cast<int>(a) != escluso && ChiaveAlias(squadra.Alias[a]) == chiave) {
      return QStringLiteral("La squadra %1 ha già l'alias %2.").arg(Q(squadra.Alias[0]), alias);
    }
  }
  // A positive code means some team already answers to the alias; the team's own code is left to
  // the check above.
  const int altra = gestore_.CodiceSquadra(alias.toStdString());
  if (altra > 0 && altra != codice) {
    return QStringLiteral("L'alias %1 indica già la squadra %2.")
        .arg(alias, Q(gestore_.NomeSquadra(altra)));
  }
  return {};
}

void TFormAliasSquadre::Aggiungi() {
  TNomeSquadra* s = SquadraScelta();
  const QString alias = nuovo_->text().trimmed();
  if (s == nullptr || alias.isEmpty()) return;
  // The same code that SquadraScelta used, read again for AliasNonAmmesso.
  const int codice = squadre_->currentItem()->data(Qt::UserRole).toInt();
  if (const QString motivo = AliasNonAmmesso(alias, codice, -1); !motivo.isEmpty()) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione, motivo);
    return;
  }
  // Appended at the end of Alias, so the new alias becomes the last row of the list, which is
  // selected after the refill.
  s->Alias.push_back(alias.toStdString());
  modificato_ = true;
  nuovo_->clear();
  MostraAlias();
  alias_->setCurrentRow(alias_->count() - 1);
}

void TFormAliasSquadre::Rimuovi() {
  TNomeSquadra* s = SquadraScelta();
  const int riga = alias_->currentRow();
  if (s == nullptr || riga < 0) return;
  // Example: Inizio 3 and row 1 remove Alias[4]. Afterwards the selection stays on the same row,
  // or moves to the new last row when the last one was removed.
  const std::size_t a = Inizio(*s) + static_cast<std::size_t>(riga);
  if (a >= s->Alias.size()) return;
  s->Alias.erase(s->Alias.begin() + static_cast<std::ptrdiff_t>(a));
  modificato_ = true;
  MostraAlias();
  if (alias_->count() > 0) alias_->setCurrentRow(std::min(riga, alias_->count() - 1));
}

// Called for each change to an alias item. The edit has already changed the item's text, while
// Alias still holds the old value.
void TFormAliasSquadre::AliasModificato(QListWidgetItem* voce) {
  TNomeSquadra* s = SquadraScelta();
  if (riempimento_ || s == nullptr || voce == nullptr) return;
  const int riga = alias_->row(voce);
  const std::size_t a = Inizio(*s) + static_cast<std::size_t>(riga);
  if (riga < 0 || a >= s->Alias.size()) return;
  const QString alias = voce->text().trimmed();
  // An alias typed away is removed; one that cannot be used comes back as
  // it was.
  if (alias.isEmpty()) {
    s->Alias.erase(s->Alias.begin() + static_cast<std::ptrdiff_t>(a));
    modificato_ = true;
  } else if (const QString motivo = AliasNonAmmesso(
                 alias, squadre_->currentItem()->data(Qt::UserRole).toInt(), static_cast<int>(a));
             !motivo.isEmpty()) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione, motivo);
  } else if (alias.toStdString() != s->Alias[a]) {
    s->Alias[a] = alias.toStdString();
    modificato_ = true;
  }
  // Shown again once the list's own handling of the edit is over.
  QMetaObject::invokeMethod(
      this,
      [this, riga] {
        MostraAlias();
        if (riga < alias_->count()) alias_->setCurrentRow(riga);
      },
      Qt::QueuedConnection);
}

void TFormAliasSquadre::keyPressEvent(QKeyEvent* evento) {
  // Enter adds the alias typed (the field takes it); elsewhere it presses
  // only a button that has the focus.
  if (InvioSoloSuPulsanti(*this, evento)) return;
  QDialog::keyPressEvent(evento);
}

void TFormAliasSquadre::done(int esito) {
  // Called before modificato_ is read, so an alias still being edited can reach Alias before the
  // save.
  delegato_->ConfermaModifica();
  if (modificato_) {
    std::string errore;
    // On success the flag is cleared. On failure the error text, when there is one, is added to
    // the message; either way the dialog closes and the edits stay in the manager's names.
    if (gestore_.SalvaAliasUtente(&errore)) {
      modificato_ = false;
    } else {
      QString testo = QStringLiteral("Impossibile salvare gli alias delle squadre.");
      if (!errore.empty()) testo += QStringLiteral("\n\n") + Q(errore);
      MessaggioProgramma(this, TipoMessaggio::Errore, testo);
    }
  }
  QDialog::done(esito);
}

}  // namespace

// The dialog lives on the stack and exec blocks; the save in done happens before exec returns.
void ApriAliasSquadre(TGestoreCampionati& gestore, QWidget* parent) {
  TFormAliasSquadre f(gestore, parent);
  f.exec();
}

}  // namespace calvendo::ui
