/*
 * Edits a Quadro in place: its name, its state, its relation (a preset, or the accepted counts
 * chosen in a picker), and its elements, shown as a row of panels beside the ticket. The
 * constructor keeps a backup copy of the whole tree. "Annulla" writes the backup back, and "OK"
 * drops it. top_ is the root and quadro_ the Quadro shown, and moving into nested Quadros,
 * directly or from the tree window, changes only quadro_. Every edit goes through VistaModificata
 * or StrutturaModificata, which store the controls into quadro_, refresh the panels and the tree,
 * and run the preview recalculation. While Occupato() reports the editor busy, commands are
 * refused and "OK" or "Annulla" are carried out afterwards. TPannelloElemento draws one element
 * and turns mouse and keys into signals carrying its panel number, and TFormCommentoQuadro edits a
 * comment's lines.
 */
#include "ui/FormQuadro.h"

#include <QApplication>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextOption>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <system_error>
#include <utility>

#include "conditions/CondizioniArchivio.h"
#include "conditions/CondizioniGruppo.h"
#include "conditions/Gestore.h"
#include "document/Contesto.h"
#include "document/GestoreGrDati.h"
#include "document/Schedina.h"
#include "ui/DialoghiCondizioni.h"
#include "ui/DialogoCondizione.h"
#include "ui/EditSchedina.h"
#include "ui/Finestre.h"
#include "ui/FormAlbero.h"
#include "ui/FormGrafici.h"
#include "ui/FormInsArcFile.h"
#include "ui/FormPrinc.h"
#include "ui/FormSaver.h"
#include "ui/GraphPt.h"
#include "ui/Messaggi.h"
#include "ui/PannelloSc.h"
#include "ui/PannelloScelta.h"

namespace calvendo::ui {

namespace {

// The filter column, an element whose panel shows its reference column.
constexpr std::uint8_t kCodiceFiltro = 39;

// Rows of the ticket beside the panels.
constexpr int kAltezzaRiga = 16;

QString DaStd(const std::string& s) {
  return QString::fromStdString(s);
}

// The path is built from the string that toStdString gives, which is the UTF-8 encoding of the
// file name.
std::filesystem::path Percorso(const QString& file) {
  return std::filesystem::path(file.toStdString());
}

// Every element of q and of the Quadros nested in it, q included, loses its
// selection.
void DeselezionaAlbero(T_Quadro& q) {
  // The recursion clears the selection of the whole tree, not only of the level shown, so a plain
  // click or a paste leaves exactly one set of selected elements.
  q.Selezionato = false;
  for (const auto& e : q.Lista.Elementi()) {
    e->Selezionato = false;
    if (auto* sub = dynamic_cast<T_Quadro*>(e.get())) DeselezionaAlbero(*sub);
  }
}

// The Quadro of the tree of 'da' that holds q among its elements (null when
// none does).
T_Quadro* CercaGenitore(T_Quadro& da, const T_Cond_Common& q) {
  // Depth first, comparing addresses, so it finds the very object q and not an equal copy of it.
  for (const auto& e : da.Lista.Elementi()) {
    if (e.get() == &q) return &da;
    if (auto* sub = dynamic_cast<T_Quadro*>(e.get())) {
      if (T_Quadro* g = CercaGenitore(*sub, q)) return g;
    }
  }
  // Also reached when q is da itself: the root has no parent, and QuadroPrecedente then stays on
  // the root.
  return nullptr;
}

// Apri and EditaQuadro act only on conditions that are the root or are held somewhere below it.
bool NellAlbero(T_Quadro& top, const T_Cond_Common& c) {
  return &c == &top || CercaGenitore(top, c) != nullptr;
}

// A copy of a Quadro holds no comments: those of the nested Quadros are
// carried over from the same places of the tree they were copied from.
void CopiaCommentiAnnidati(const T_Quadro& da, T_Quadro& a) {
  const auto& sorgenti = da.Lista.Elementi();
  const auto& destinazioni = a.Lista.Elementi();
  // Elements are paired by position, up to the shorter list, and only pairs where both sides are
  // Quadros get a comment, at every depth.
  for (std::size_t i = 0; i < sorgenti.size() && i < destinazioni.size(); ++i) {
    const auto* s = dynamic_cast<const T_Quadro*>(sorgenti[i].get());
    auto* d = dynamic_cast<T_Quadro*>(destinazioni[i].get());
    if (s == nullptr || d == nullptr) continue;
    d->Commento = s->Commento;
    CopiaCommentiAnnidati(*s, *d);
  }
}

// A new object of the element's class holding a copy of it. A copied
// Quadro brings its elements and relation, not its comment.
std::unique_ptr<T_Cond_Common> Duplica(const T_Cond_Common& e) {
  // Codice2PtrAllocato builds an empty object for the code, and it can give null for a code it
  // does not know. The null is then returned, and callers skip that element.
  auto c = e.LocCondizionamenti().Codice2PtrAllocato(e.Codice);
  if (c) c->Copia(e);
  return c;
}

bool QualcheSelezionato(const T_Quadro& q) {
  // Looks only at the direct elements of q, not inside nested Quadros.
  return std::any_of(q.Lista.Elementi().begin(), q.Lista.Elementi().end(),
                     [](const auto& e) { return e->Selezionato; });
}

// The last Quadro file used, for the documents folder it belongs to.
struct TUltimoFile {
  // The Quadri folder the file was chosen in. A file remembered for another folder is not used
  // (see the constructor).
  std::filesystem::path Quadri;
  QString File;
};
TUltimoFile& UltimoFileQuadro() {
  // One instance for the whole program run, so the next editor opened proposes the file last
  // loaded or saved.
  static TUltimoFile u;
  return u;
}

// The entries of "Nuova": a single element and, for the kinds that have a
// group, the group ("Multiplo").
struct TVoceNuova {
  const char* Testo;
  // The element code used for the single entry. The action's object name is "Nuova" followed by
  // this code, and CreaMenu reads the code back from that name.
  std::uint8_t Singolo;
  std::uint8_t Multiplo;  // 0: none
};
// Entries with a Multiplo become a submenu with "Singolo" and "Multiplo"; the others are plain
// actions.
constexpr TVoceNuova kVociNuova[] = {
    {"&Colonna Filt&ro", 39, 11}, {"&Numero Di Segni", 1, 0},
    {"&Consecutività", 38, 6},    {"&Interruzioni", 4, 0},
    {"Distanza Segni", 14, 0},    {"Pari e &Dispari", 2, 0},
    {"&Simmetrie", 3, 0},         {"Ritardi e IC", 13, 0},
    {"&Percentuali", 37, 9},      {"Valori", 36, 8},
    {"Se&quele", 35, 7},          {"Punti Squadra", 42, 10},
    {"&Quadro", 12, 0},
};

}  // namespace

// ---------------------------------------------------------------------------
// TPannelloElemento

TPannelloElemento::TPannelloElemento(int numero, const TPannelloSc& schedina, int testa,
                                     QWidget* parent)
    : QWidget(parent), numero_(numero), schedina_(schedina), testa_(testa) {
  // Panels are numbered from 1, and that number travels with every signal they send.
  setObjectName(QStringLiteral("Pannello%1").arg(numero));
  // The first panel is the keyboard's way in; the arrows move on from it.
  setFocusPolicy(numero == 1 ? Qt::StrongFocus : Qt::ClickFocus);
  // The size comes from sizeHint, so every panel is exactly as tall as the header plus the ticket.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setToolTip(QStringLiteral(
      "Clic: seleziona; Ctrl+clic: aggiunge o toglie; Maiusc+clic: seleziona un intervallo; "
      "doppio clic o Invio: apre l'elemento; tasto destro: menu"));
}

void TPannelloElemento::Mostra(const T_Cond_Common* elemento, int posizione) {
  elemento_ = elemento;
  posizione_ = posizione;
  update();
}

QSize TPannelloElemento::sizeHint() const {
  // The body is as tall as the ticket beside it, so a filter column's rows line up with the
  // ticket's rows.
  return {kLarghezza, testa_ + schedina_.height()};
}

void TPannelloElemento::paintEvent(QPaintEvent* /*e*/) {
  QPainter p(this);
  const QPalette& pal = palette();
  // Selection fills the body with the highlight colour. A disabled element uses the disabled text
  // colour only while it is not selected, so the highlighted text stays readable.
  const bool selezionato = elemento_ != nullptr && elemento_->Selezionato;
  const QRect testa(0, 0, width(), testa_);
  const QRect corpo(0, testa_, width(), height() - testa_);
  p.fillRect(testa, pal.color(QPalette::Button));
  p.fillRect(corpo, selezionato ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
  p.setPen(pal.color(QPalette::Mid));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.drawLine(0, testa_ - 1, width() - 1, testa_ - 1);

  if (elemento_ != nullptr) {
    QColor colore = selezionato ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text);
    if (!elemento_->Attivo && !selezionato) {
      colore = pal.color(QPalette::Disabled, QPalette::Text);
    }
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(pal.color(QPalette::ButtonText));
    // The header shows the element's 1-based position in the list, not the panel number.
    p.drawText(testa, Qt::AlignCenter, QString::number(posizione_));

    f.setBold(false);
    p.setPen(colore);
    if (elemento_->Codice == kCodiceFiltro) {
      // The reference column, row by row level with the ticket.
      const auto* cf = dynamic_cast<const T_ColonnaFiltro*>(elemento_);
      f.setPixelSize(kAltezzaRiga - 4);
      p.setFont(f);
      // A null cast leaves the body empty. Each row is placed with the ticket's own YRiga offset
      // shifted down by the header, so it sits level with that match.
      for (int r = 0; cf != nullptr && r < kNumeroPartite; ++r) {
        const int pos = PosizioneDiPartita(r + 1);
        const unsigned m = cf->Colonna.Maschera(pos);
        const QRect cella(2, testa_ + schedina_.YRiga(r), width() - 4, schedina_.ARighe());
        // Positions up to 20 are written with SegnoToStr, and those above with RisultatiToStr.
        // Text too wide for the cell is cut with an ellipsis.
        const QString t = QString::fromStdString(pos <= 20 ? SegnoToStr(m) : RisultatiToStr(m, 2));
        p.drawText(cella, Qt::AlignCenter,
                   p.fontMetrics().elidedText(t, Qt::ElideRight, cella.width()));
      }
    } else {
      f.setPixelSize(11);
      p.setFont(f);
      QString t = DaStd(elemento_->Nome);
      if (const auto* q = dynamic_cast<const T_Quadro*>(elemento_)) {
        // A nested Quadro also shows how many elements it holds.
        t += QStringLiteral("\n\n(%1 elem.)").arg(q->Lista.NumeroDiCondizioni());
      }
      if (!elemento_->Attivo) t += QStringLiteral("\n\n(disattivato)");
      // Whole words where they fit, a long word broken where it must.
      QTextOption opzioni(Qt::AlignHCenter | Qt::AlignTop);
      opzioni.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
      p.drawText(QRectF(corpo.adjusted(3, 6, -3, -6)), t, opzioni);
    }
  }
  if (hasFocus()) {
    p.setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
    p.drawRect(rect().adjusted(2, 2, -3, -3));
  }
}

void TPannelloElemento::mousePressEvent(QMouseEvent* e) {
  // Only the left button selects; the event still goes on to QWidget.
  if (e->button() == Qt::LeftButton) emit premuto(numero_, e->modifiers());
  QWidget::mousePressEvent(e);
}

void TPannelloElemento::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit doppioClic(numero_);
}

void TPannelloElemento::contextMenuEvent(QContextMenuEvent* e) {
  // A menu asked from the keyboard has no mouse position, so it opens at the middle of the panel,
  // just below the header.
  const QPoint dove = e->reason() == QContextMenuEvent::Keyboard
                          ? mapToGlobal(QPoint(width() / 2, testa_ + 8))
                          : e->globalPos();
  emit premutoDestro(numero_, dove);
}

void TPannelloElemento::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Accepting the key and not calling the base class keeps it from reaching the dialog.
      // Otherwise Return would also press the default "OK" button.
      emit tasto(numero_, e->key(), e->modifiers());
      e->accept();
      return;
    case Qt::Key_F10:
      if (e->modifiers() & Qt::ShiftModifier) {
        // Shift+F10 opens the same menu as the right button, at the keyboard position.
        emit premutoDestro(numero_, mapToGlobal(QPoint(width() / 2, testa_ + 8)));
        e->accept();
        return;
      }
      break;
    default:
      break;
  }
  QWidget::keyPressEvent(e);
}

void TPannelloElemento::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  // Lets the editor record the focused panel in ultimoPannello_, which sets where paste and load
  // insert.
  emit fuoco(numero_);
  update();
}

void TPannelloElemento::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  update();
}

void TPannelloElemento::wheelEvent(QWheelEvent* e) {
  // One notch is 120 units of angleDelta. Scrolling down gives a negative y, so Start grows: -240
  // gives 2 steps. Smaller fractions give 0 and are dropped.
  const int passi = -e->angleDelta().y() / 120;
  if (passi != 0) emit rotella(passi);
  e->accept();
}

// ---------------------------------------------------------------------------
// TFormCommentoQuadro

TFormCommentoQuadro::TFormCommentoQuadro(std::vector<std::string>& commento, QWidget* parent)
    : QDialog(parent), commento_(commento), testo_(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("FormCommentoQuadro"));
  setWindowTitle(QStringLiteral("Commento"));
  QStringList righe;
  for (const std::string& r : commento) righe << DaStd(r);
  // The stored lines are shown joined by newlines. The dialog writes straight into the vector it
  // was given.
  testo_->setPlainText(righe.join(QLatin1Char('\n')));
  testo_->setTabChangesFocus(true);
  auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
  auto* l = new QVBoxLayout(this);
  l->addWidget(testo_);
  l->addWidget(pulsanti);
  connect(pulsanti, &QDialogButtonBox::accepted, this, &TFormCommentoQuadro::accept);
  connect(pulsanti, &QDialogButtonBox::rejected, this, &TFormCommentoQuadro::reject);
  resize(420, 260);
}

void TFormCommentoQuadro::accept() {
  std::vector<std::string> righe;
  const QString t = testo_->toPlainText();
  // Empty text gives no lines at all, not one empty line.
  if (!t.isEmpty()) {
    // For example, the text "a\nb" becomes the lines {"a", "b"}.
    for (const QString& r : t.split(QLatin1Char('\n'))) righe.push_back(r.toStdString());
  }
  // Cambiato is set only when the lines really differ, so opening and confirming without edits
  // does not mark the Quadro modified.
  if (righe != commento_) {
    commento_ = std::move(righe);
    cambiato_ = true;
  }
  QDialog::accept();
}

// ---------------------------------------------------------------------------
// TFormQuadro: construction

TFormQuadro::TFormQuadro(TContestoProgramma& contesto, T_Quadro& top, QWidget* parent)
    : QDialog(parent), contesto_(contesto), top_(&top), quadro_(&top) {
  setObjectName(QStringLiteral("FormQuadro"));
  setModal(true);
  // The file chooser is kept as a replaceable function, and ChiediFile gives an empty name when
  // none is set.
  SceltaFile = calvendo::ui::ScegliFile;

  // The backup the editor goes back to unless it is left with "OK".
  backup_ = top.LocCondizionamenti().Codice2PtrAllocato(kCodiceQuadro);
  if (backup_) {
    backup_->Copia(top);
    // Copia does not carry comments, so the nested ones are copied by position.
    CopiaCommentiAnnidati(top, dynamic_cast<T_Quadro&>(*backup_));
  }
  // Restored on "Annulla", so a cancelled edit leaves the system's modified flag as it was.
  if (contesto_.Sistema) appModificato_ = contesto_.Sistema->Modificato;

  // "Valori" and "Percentuali" are offered while the ticket editor has them
  // complete; without the main window, when the system's are.
  bool trovata = false;
  // Walks up the parents until it finds a main window that has a ticket editor.
  for (QWidget* w = parent; w != nullptr && !trovata; w = w->parentWidget()) {
    if (auto* principale = qobject_cast<TFormPrinc*>(w)) {
      if (TEditSchedina* e = principale->EditSchedina()) {
        valoriAbilitati_ = e->ValoriValidi();
        percentualiAbilitate_ = e->PercentualiValide();
        trovata = true;
      }
    }
  }
  if (!trovata && contesto_.Sistema) {
    valoriAbilitati_ = ValoriCompleti(contesto_.Sistema->Valori);
    percentualiAbilitate_ = ValoriCompleti(contesto_.Sistema->Picchetto);
  }

  const TUltimoFile& ultimo = UltimoFileQuadro();
  // The remembered file is used only while the Quadri folder is still the one it was remembered
  // for; otherwise the editor proposes SenzaNom.QDR there.
  if (ultimo.Quadri == contesto_.Cartelle.Quadri && !ultimo.File.isEmpty()) {
    fileName_ = ultimo.File;
  } else {
    fileName_ = DaStd((contesto_.Cartelle.Quadri / "SenzaNom.QDR").string());
  }

  CreaControlli();
  // CreaMenu needs areaPannelli_, made by CreaControlli, and the enabled flags worked out above.
  // AggiornaVista needs the menu, because AggiornaComandi looks its actions up.
  CreaMenu();
  albero_ = new TFormAlbero(this);
  connect(albero_, &TFormAlbero::condizioneScelta, this, [this](T_Cond_Common* c) {
    // A choice in the tree window goes through Apri, which ignores conditions outside this tree.
    if (c != nullptr) Apri(*c);
  });
  AggiornaVista();
  AggiornaAlbero();
}

TFormQuadro::~TFormQuadro() = default;

void TFormQuadro::CreaControlli() {
  auto* contenuto = new QWidget;
  auto* v = new QVBoxLayout(contenuto);

  // Name and state.
  auto* riga1 = new QHBoxLayout;
  nome_ = new QLineEdit(contenuto);
  nome_->setObjectName(QStringLiteral("EditNome"));
  nome_->setMaxLength(255);
  auto* etNome = new QLabel(QStringLiteral("&Nome Del Quadro"), contenuto);
  etNome->setBuddy(nome_);
  riga1->addWidget(etNome);
  riga1->addWidget(nome_, 1);
  stato_ = new TStatoCondizione(QStringLiteral("Stato"), contenuto);
  riga1->addWidget(stato_);
  v->addLayout(riga1);

  // The relation: a preset or "Accettate" as edited.
  auto* riga2 = new QHBoxLayout;
  auto* tipi = new QVBoxLayout;
  preset_ = new QToolButton(contenuto);
  preset_->setText(QStringLiteral("Preset"));
  particolari_ = new QToolButton(contenuto);
  particolari_->setText(QStringLiteral("Particolari"));
  for (QToolButton* b : {preset_, particolari_}) {
    b->setCheckable(true);
    // Auto-exclusive checkable buttons behave as a pair of radio buttons: exactly one of Preset
    // and Particolari is down.
    b->setAutoExclusive(true);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    tipi->addWidget(b);
  }
  preset_->setToolTip(QStringLiteral("La relazione è una delle quattro predefinite"));
  particolari_->setToolTip(
      QStringLiteral("Le condizioni soddisfatte accettate si scelgono una per una"));
  tipi->addStretch(1);
  riga2->addLayout(tipi);

  relazione_ = new QStackedWidget(contenuto);
  auto* gruppo = new QGroupBox(QStringLiteral("Relazione Tra le Condizioni"));
  auto* lg = new QGridLayout(gruppo);
  auto* bottoni = new QButtonGroup(this);
  const char* didascalie[] = {" AND (Tutte)", " OR (Almeno Una)", " XOR (Soltanto Una)",
                              " NOT (Esclusione)"};
  for (int i = 0; i < 4; ++i) {
    auto* r = new QRadioButton(QString::fromUtf8(didascalie[i]), gruppo);
    r->setObjectName(QStringLiteral("Relazione%1").arg(i));
    // The button id is the T_Preset value, since AcquisisceVista casts the checked index to
    // T_Preset.
    bottoni->addButton(r, i);
    lg->addWidget(r, i / 2, i % 2);
    relazioni_[static_cast<std::size_t>(i)] = r;
    // clicked, not toggled, so the setChecked calls made by AggiornaVista do not count as user
    // edits.
    connect(r, &QRadioButton::clicked, this, &TFormQuadro::VistaModificata);
  }
  relazione_->addWidget(gruppo);
  accettate_ = new TGraphpt;
  accettate_->setObjectName(QStringLiteral("PickerAccettate"));
  accettate_->SetTitolo(QStringLiteral("Accettate"));
  accettate_->SetPtIniziale(0);
  accettate_->SetPtTotali(kMaxElementiQuadro + 1);
  accettate_->SetPtVisibili(20);
  accettate_->SetNumEvents(kMaxElementiQuadro);
  accettate_->SetTipoPunti(true);
  accettate_->SetTipoCons(true);
  accettate_->SetTipoCampo(true);
  accettate_->SetRecVisibili(true);
  accettate_->SetLinkTra(true);
  accettate_->setToolTip(QStringLiteral(
      "P: quante condizioni la colonna soddisfa; Cs: quante consecutive, nell'ordine"));
  relazione_->addWidget(accettate_);
  riga2->addWidget(relazione_, 1);
  v->addLayout(riga2);

  // The ticket and the seven panels.
  const T_Sistema* s = contesto_.Sistema.get();
  auto* griglia = new QGridLayout;
  griglia->setHorizontalSpacing(2);
  griglia->setVerticalSpacing(0);
  schedina_ = new TPannelloSc(contenuto);
  schedina_->setObjectName(QStringLiteral("Schedina"));
  schedina_->SetTipo(TPannelloSc::kTipoVisualizza);
  schedina_->SetPartiteVisualizzate(kNumeroPartite);
  schedina_->SetLNum(20);
  schedina_->SetLSquadra(92);
  schedina_->SetLPro(44);
  schedina_->SetARighe(kAltezzaRiga);
  schedina_->SetGap1(1);
  schedina_->SetGap3(3);
  // Without a system the ticket shows no teams or forecast.
  if (s != nullptr) {
    schedina_->SetSquadre(s->Schedina);
    schedina_->SetPronostico(s->Pronostico);
  }
  auto* intestazione = new TIntestazionePannello(*schedina_, contenuto);
  // The header's height is passed to each panel as its own header height. That puts the panel
  // bodies, which start at the top of the grid, level with the ticket in row 1.
  const int testa = intestazione->sizeHint().height();
  intestazione->setFixedHeight(testa);
  griglia->addWidget(intestazione, 0, 0, Qt::AlignBottom);
  griglia->addWidget(schedina_, 1, 0, Qt::AlignTop);

  areaPannelli_ = new QWidget(contenuto);
  areaPannelli_->setObjectName(QStringLiteral("AreaPannelli"));
  auto* lp = new QHBoxLayout(areaPannelli_);
  lp->setContentsMargins(0, 0, 0, 0);
  lp->setSpacing(2);
  for (int i = 1; i <= kPannelli; ++i) {
    auto* p = new TPannelloElemento(i, *schedina_, testa, areaPannelli_);
    pannelli_[static_cast<std::size_t>(i - 1)] = p;
    lp->addWidget(p);
    connect(p, &TPannelloElemento::premuto, this, &TFormQuadro::Clic);
    connect(p, &TPannelloElemento::doppioClic, this, &TFormQuadro::DoppioClic);
    connect(p, &TPannelloElemento::premutoDestro, this, &TFormQuadro::MenuSu);
    connect(p, &TPannelloElemento::tasto, this, &TFormQuadro::Tasto);
    // Remembers the panel with the focus, which PosizioneInserimento uses.
    connect(p, &TPannelloElemento::fuoco, this, [this](int n) { ultimoPannello_ = n; });
    // ImpostaStart clamps, so scrolling past either end just stops there.
    connect(p, &TPannelloElemento::rotella, this,
            [this](int passi) { ImpostaStart(quadro_->Start + passi); });
  }
  scorrimento_ = new QScrollBar(Qt::Vertical, areaPannelli_);
  scorrimento_->setObjectName(QStringLiteral("Scorrimento"));
  // The range is set by AggiornaPannelli. NoFocus keeps the keyboard on the panels.
  scorrimento_->setPageStep(kPannelli);
  scorrimento_->setFocusPolicy(Qt::NoFocus);
  lp->addWidget(scorrimento_);
  // AggiornaPannelli sets the value with the signals blocked, so this connection reacts only to
  // the user moving the bar.
  connect(scorrimento_, &QScrollBar::valueChanged, this, &TFormQuadro::ImpostaStart);
  griglia->addWidget(areaPannelli_, 0, 1, 2, 1, Qt::AlignTop | Qt::AlignLeft);
  griglia->setColumnStretch(2, 1);
  v->addLayout(griglia);

  // The commands.
  auto* riga4 = new QHBoxLayout;
  auto pulsante = [contenuto, riga4](const char* testo, const char* nome, const char* aiuto) {
    auto* b = new QPushButton(QString::fromUtf8(testo), contenuto);
    b->setObjectName(QString::fromUtf8(nome));
    b->setToolTip(QString::fromUtf8(aiuto));
    riga4->addWidget(b);
    return b;
  };
  caricaQuadro_ =
      pulsante("Carica Quadro", "CaricaQuadro", "Sostituisce il quadro con uno salvato su file");
  salvaQuadro_ = pulsante("Salva Quadro", "SalvaQuadro", "Salva tutto il quadro su file");
  precedente_ = pulsante("Quadro Precedente", "QuadroPrecedente",
                         "Torna al quadro che contiene quello mostrato");
  pulsanteAlbero_ = pulsante("Albero Condizioni", "AlberoCondizioni",
                             "Mostra il quadro e i quadri annidati in forma di albero");
  azzera_ = pulsante("Azzera ", "Azzera", "Svuota tutto il quadro");
  archivio_ =
      pulsante("Archivio", "Archivio", "Come si è comportato il quadro nei concorsi passati");
  analisi_ = pulsante("Analisi", "Analisi", "Come si distribuisce il quadro sulle colonne");
  riga4->addStretch(1);
  v->addLayout(riga4);
  v->addStretch(1);

  auto* area = new QScrollArea(this);
  area->setObjectName(QStringLiteral("AreaQuadro"));
  area->setWidget(contenuto);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("OK"));
  annulla_ = new QPushButton(QStringLiteral("Annulla"), this);
  annulla_->setObjectName(QStringLiteral("Annulla"));
  ok_->setDefault(true);
  auto* basso = new QHBoxLayout;
  basso->addStretch(1);
  basso->addWidget(ok_);
  basso->addWidget(annulla_);

  auto* principale = new QVBoxLayout(this);
  principale->addWidget(area, 1);
  principale->addLayout(basso);

  // The window opens big enough for its content when the screen allows; it
  // may be made smaller, the content then scrolls.
  QSize voluto = contenuto->sizeHint() + QSize(40, ok_->sizeHint().height() + 40);
  // Never larger than the screen's free area, less a margin for the frame.
  if (const QScreen* schermo = screen()) {
    voluto = voluto.boundedTo(schermo->availableGeometry().size() - QSize(40, 60));
  }
  resize(voluto);
  // Small, but still a window to work in.
  area->setMinimumSize(300, 180);

  // textEdited fires only on the user's typing, not on setText, so loading the view does not write
  // the name back or mark a change.
  connect(nome_, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (!changeEnabled_ || Occupato()) return;
    quadro_->Nome = t.toStdString();
    setWindowTitle(t.isEmpty() ? QStringLiteral("Quadro") : t);
    modificato_ = true;
    AggiornaAlbero();
  });
  connect(stato_, &TStatoCondizione::modificato, this, &TFormQuadro::VistaModificata);
  connect(preset_, &QToolButton::clicked, this, &TFormQuadro::VistaModificata);
  connect(particolari_, &QToolButton::clicked, this, &TFormQuadro::VistaModificata);
  connect(accettate_, &TGraphpt::modificato, this, &TFormQuadro::VistaModificata);
  connect(caricaQuadro_, &QPushButton::clicked, this, &TFormQuadro::CaricaQuadro);
  connect(salvaQuadro_, &QPushButton::clicked, this, &TFormQuadro::SalvaQuadro);
  connect(precedente_, &QPushButton::clicked, this, &TFormQuadro::QuadroPrecedente);
  connect(pulsanteAlbero_, &QPushButton::clicked, this, &TFormQuadro::MostraAlbero);
  connect(azzera_, &QPushButton::clicked, this, &TFormQuadro::Azzera);
  connect(archivio_, &QPushButton::clicked, this, [this] { Analizza(true); });
  connect(analisi_, &QPushButton::clicked, this, [this] { Analizza(false); });
  connect(ok_, &QPushButton::clicked, this, &TFormQuadro::accept);
  connect(annulla_, &QPushButton::clicked, this, &TFormQuadro::reject);

  setTabOrder(nome_, stato_->PulsanteAttivato());
  setTabOrder(stato_->PulsanteAttivato(), preset_);
  setTabOrder(preset_, particolari_);
  setTabOrder(particolari_, relazioni_[0]);
  setTabOrder(relazioni_[0], accettate_);
  // The panels take a single tab stop through panel 1, the only one with StrongFocus; the arrows
  // move among them.
  setTabOrder(accettate_, Pannello(1));
  setTabOrder(Pannello(1), caricaQuadro_);
}

void TFormQuadro::CreaMenu() {
  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("MenuPannelli"));
  auto azione = [this](QMenu* m, const QString& testo, const QString& nome) {
    QAction* a = m->addAction(testo);
    a->setObjectName(nome);
    return a;
  };

  QMenu* nuova = menu_->addMenu(QStringLiteral("Nuova"));
  nuova->setObjectName(QStringLiteral("MenuNuova"));
  for (const TVoceNuova& v : kVociNuova) {
    const QString testo = QString::fromUtf8(v.Testo);
    std::vector<QAction*> azioni;
    if (v.Multiplo == 0) {
      azioni.push_back(azione(nuova, testo, QStringLiteral("Nuova%1").arg(v.Singolo)));
    } else {
      QMenu* sotto = nuova->addMenu(testo);
      azioni.push_back(
          azione(sotto, QStringLiteral("Singolo"), QStringLiteral("Nuova%1").arg(v.Singolo)));
      azioni.push_back(
          azione(sotto, QStringLiteral("Multiplo"), QStringLiteral("Nuova%1").arg(v.Multiplo)));
      // Values and percentages only while the ticket has them.
      if (v.Singolo == 36) sotto->menuAction()->setEnabled(valoriAbilitati_);
      if (v.Singolo == 37) sotto->menuAction()->setEnabled(percentualiAbilitate_);
    }
    for (QAction* a : azioni) {
      if (v.Singolo == 36) a->setEnabled(valoriAbilitati_);
      if (v.Singolo == 37) a->setEnabled(percentualiAbilitate_);
      // The code is read back from the object name: "Nuova39" loses its first five characters and
      // gives 39.
      const auto codice = static_cast<std::uint8_t>(a->objectName().mid(5).toUInt());
      connect(a, &QAction::triggered, this, [this, codice] { Nuova(codice); });
    }
  }

  // The editing commands, also from the keyboard while the panels have it.
  auto comando = [this, &azione](const QString& testo, const QString& nome,
                                 const QKeySequence& tasto, void (TFormQuadro::*f)()) {
    QAction* a = azione(menu_, testo, nome);
    a->setShortcut(tasto);
    // The shortcuts work only while the focus is inside the panel area, so Ctrl+C and Delete in
    // the name field keep their usual text meaning.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The same action also lives in the context menu, so menu and keyboard share one enabled
    // state.
    areaPannelli_->addAction(a);
    connect(a, &QAction::triggered, this, f);
    return a;
  };
  comando(QStringLiteral("Taglia"), QStringLiteral("Taglia"), QKeySequence::Cut,
          &TFormQuadro::Taglia);
  comando(QStringLiteral("Copia"), QStringLiteral("Copia"), QKeySequence::Copy,
          &TFormQuadro::Copia);
  comando(QStringLiteral("Incolla"), QStringLiteral("Incolla"), QKeySequence::Paste,
          &TFormQuadro::Incolla);
  comando(QStringLiteral("Elimina"), QStringLiteral("Elimina"), QKeySequence(Qt::Key_Delete),
          &TFormQuadro::Elimina);
  comando(QStringLiteral("Seleziona Tutto"), QStringLiteral("SelezionaTutto"),
          QKeySequence::SelectAll, &TFormQuadro::SelezionaTutto);
  menu_->addSeparator();
  comando(QStringLiteral("Salva"), QStringLiteral("Salva"), {}, &TFormQuadro::SalvaCondizioni);
  comando(QStringLiteral("Carica"), QStringLiteral("Carica"), {}, &TFormQuadro::CaricaCondizioni);
  menu_->addSeparator();
  comando(QStringLiteral("Commento"), QStringLiteral("Commento"), {}, &TFormQuadro::Commento);
  comando(QStringLiteral("Ins. Automatico Col. Filtro"), QStringLiteral("InsAutomatico"), {},
          &TFormQuadro::InserimentoAutomatico);
  // The enabled states are refreshed each time the menu opens.
  connect(menu_, &QMenu::aboutToShow, this, &TFormQuadro::AggiornaComandi);
}

QAction* TFormQuadro::Azione(const QString& nome) const {
  // Null when no action has that object name; every caller checks.
  return menu_->findChild<QAction*>(nome);
}

// ---------------------------------------------------------------------------
// The view

void TFormQuadro::AggiornaVista() {
  // While it is false, the signals that setting the controls emits are ignored by VistaModificata
  // and by the name edit.
  changeEnabled_ = false;
  T_Quadro& q = *quadro_;
  nome_->setText(DaStd(q.Nome));
  setWindowTitle(q.Nome.empty() ? QStringLiteral("Quadro") : DaStd(q.Nome));
  stato_->SetAttivato(q.Attivo);
  (q.RelazioniPreset ? preset_ : particolari_)->setChecked(true);
  relazione_->setCurrentIndex(q.RelazioniPreset ? 0 : 1);
  const int p = static_cast<int>(q.Preset);
  // A Preset outside 0..3 leaves the radio buttons as they were.
  if (p >= 0 && p < 4) relazioni_[static_cast<std::size_t>(p)]->setChecked(true);
  accettate_->CaricaSet(q.Accettate);
  accettate_->SetModificato(false);
  // Until the user touches the relation, AcquisisceVista does not write it back, so the stored
  // values survive untouched.
  vistaCambiata_ = false;
  AggiornaPannelli();
  changeEnabled_ = true;
}

void TFormQuadro::AcquisisceVista() {
  if (Occupato()) return;
  T_Quadro& q = *quadro_;
  // The state is always stored; the relation only after the user changed something in it.
  q.Attivo = stato_->Attivato();
  const bool presetGiu = preset_->isChecked();
  if (vistaCambiata_) {
    q.RelazioniPreset = presetGiu;
    // With no radio button checked, the relation is stored as 3.
    int scelto = 3;
    for (int i = 0; i < 4; ++i) {
      if (relazioni_[static_cast<std::size_t>(i)]->isChecked()) scelto = i;
    }
    q.Preset = static_cast<T_Preset>(scelto);
    accettate_->SalvaSet(q.Accettate);
  }
  // With the preset on, Accettate is rewritten from it on every acquisition, and not only when the
  // relation changed.
  if (presetGiu) q.ScriviPreset();
}

void TFormQuadro::EditaQuadro(T_Quadro& q) {
  // The shown Quadro's controls are stored before the switch, so its edits are not lost when
  // another Quadro is shown.
  if (Occupato() || !NellAlbero(*top_, q)) return;
  AcquisisceVista();
  quadro_ = &q;
  AggiornaVista();
  AggiornaAlbero();
}

void TFormQuadro::VistaModificata() {
  if (!changeEnabled_ || Occupato()) return;
  vistaCambiata_ = true;
  modificato_ = true;
  // Switches between the radio page and the picker as the toggle buttons say.
  relazione_->setCurrentIndex(preset_->isChecked() ? 0 : 1);
  AcquisisceVista();
  if (preset_->isChecked()) {
    // The picker shows what the preset wrote.
    const bool prima = std::exchange(changeEnabled_, false);
    accettate_->CaricaSet(quadro_->Accettate);
    changeEnabled_ = prima;
  }
  AggiornaPannelli();
  AggiornaAlbero();
  Anteprima();
}

// Used after elements were added, removed, pasted or loaded. With a preset, Accettate is written
// again and reloaded into the picker, so it follows the new list.
void TFormQuadro::StrutturaModificata() {
  modificato_ = true;
  if (preset_->isChecked()) {
    AcquisisceVista();
    const bool prima = std::exchange(changeEnabled_, false);
    accettate_->CaricaSet(quadro_->Accettate);
    changeEnabled_ = prima;
  }
  AggiornaPannelli();
  AggiornaAlbero();
  Anteprima();
}

void TFormQuadro::AggiornaPannelli() {
  T_Quadro& q = *quadro_;
  const int n = q.Lista.NumeroDiCondizioni();
  // Start is kept in 0..n-1; with an empty list it is 0.
  q.Start = std::clamp(q.Start, 0, std::max(0, n - 1));
  {
    // Blocked so that setting the value does not call ImpostaStart back while the panels are being
    // laid out.
    const QSignalBlocker blocco(scorrimento_);
    scorrimento_->setRange(0, std::max(0, n - 1));
    scorrimento_->setValue(q.Start);
  }
  for (int i = 1; i <= kPannelli; ++i) {
    // Panel i shows the element at position Start + i. Where CercaCondizione gives null, the panel
    // is drawn empty.
    Pannello(i)->Mostra(q.Lista.CercaCondizione(q.Start + i), q.Start + i);
  }
  AggiornaComandi();
}

void TFormQuadro::AggiornaAlbero() {
  if (albero_ != nullptr) albero_->Imposta(top_, quadro_);
}

void TFormQuadro::AggiornaComandi() {
  const bool libero = !Occupato();
  // The clipboard commands need a selected element at the level shown.
  const bool selezione = QualcheSelezionato(*quadro_);
  for (const char* nome : {"Taglia", "Copia", "Elimina", "Salva"}) {
    if (QAction* a = Azione(QString::fromUtf8(nome))) a->setEnabled(libero && selezione);
  }
  if (QAction* a = Azione(QStringLiteral("Incolla"))) a->setEnabled(libero && !buffer_.empty());
  // The analyses need an archive that can be analysed and statistics for the Quadro code.
  const bool analisi =
      contesto_.Archivio.AnalisiPossibile() && TGestoreGrDati::HaStatistiche(kCodiceQuadro);
  archivio_->setEnabled(analisi);
  analisi_->setEnabled(analisi);
}

void TFormQuadro::ImpostaStart(int start) {
  T_Quadro& q = *quadro_;
  const int n = q.Lista.NumeroDiCondizioni();
  start = std::clamp(start, 0, std::max(0, n - 1));
  // Returns only when both Start and the scroll bar already agree, so a bar that drifted is still
  // put back in step.
  if (start == q.Start && scorrimento_->value() == start) return;
  q.Start = start;
  AggiornaPannelli();
}

// ---------------------------------------------------------------------------
// Preview and closing

void TFormQuadro::Anteprima() {
  T_Sistema* s = contesto_.Sistema.get();
  // Without a system, or a system that does not recalculate, there is no preview. A busy editor
  // does not start a second one.
  if (s == nullptr || !s->UsaRicalcolo() || Occupato()) return;
  AcquisisceVista();
  // The recalculation may run on a worker while an event loop keeps the
  // windows alive: the worker reads the Quadro, so nothing may change it
  // until the recalculation is over. "OK" and "Annulla" asked meanwhile are
  // carried out afterwards.
  QPointer<QWidget> fuoco = QApplication::focusWidget();
  inRicalcolo_ = true;
  // The editor and the tree window are disabled, so no edit can reach the Quadro while it is being
  // read.
  setEnabled(false);
  albero_->setEnabled(false);
  s->Ricalcola();
  inRicalcolo_ = false;
  setEnabled(true);
  albero_->setEnabled(true);
  anteprimaEseguita_ = true;
  // The focus is given back only if that widget still exists after the recalculation.
  if (fuoco) fuoco->setFocus(Qt::OtherFocusReason);
  AggiornaComandi();
  // A request that came during the recalculation is taken once and cleared; "OK" is checked first.
  const Sospeso azione = std::exchange(sospeso_, Sospeso::Nulla);
  if (azione == Sospeso::Ok) accept();
  if (azione == Sospeso::Annulla) reject();
}

void TFormQuadro::accept() {
  // During the recalculation the request is only recorded; Anteprima carries it out when it ends.
  if (Occupato()) {
    sospeso_ = Sospeso::Ok;
    return;
  }
  // Guards against a second close, for example a deferred "OK" arriving after the dialog was
  // already closed.
  if (chiuso_) return;
  AcquisisceVista();
  // Dropping the backup makes the edits final; reject then has nothing to restore.
  backup_.reset();
  if (modificato_ && contesto_.Sistema) contesto_.Sistema->Modificato = true;
  // Memorizzato, and so ApriEditorQuadro, reports true only when something was actually changed.
  memorizzato_ = modificato_;
  chiuso_ = true;
  albero_->close();
  QDialog::accept();
}

void TFormQuadro::reject() {
  if (Occupato()) {
    // Only the first request made while busy is kept, so an "OK" already asked is not turned into
    // "Annulla".
    if (sospeso_ == Sospeso::Nulla) sospeso_ = Sospeso::Annulla;
    return;
  }
  if (chiuso_) {
    QDialog::reject();
    return;
  }
  chiuso_ = true;
  if (backup_) {
    // The comment of the top-level Quadro is not part of the copy: it stays
    // as edited.
    top_->Copia(*backup_);
    CopiaCommentiAnnidati(dynamic_cast<const T_Quadro&>(*backup_), *top_);
  }
  // Back to the root, because a nested Quadro shown before may have been replaced by the restore.
  quadro_ = top_;
  if (contesto_.Sistema) contesto_.Sistema->Modificato = appModificato_;
  // Nothing may point into the elements the copy replaced.
  AggiornaPannelli();
  albero_->Imposta(top_, top_);
  albero_->close();
  QDialog::reject();
  T_Sistema* s = contesto_.Sistema.get();
  // The preview ran on the edited Quadro, so the results are recalculated for the restored one.
  if (anteprimaEseguita_ && s != nullptr && s->UsaRicalcolo()) {
    anteprimaEseguita_ = false;
    s->Ricalcola();
  }
}

// ---------------------------------------------------------------------------
// Selection

void TFormQuadro::Seleziona(int k, Qt::KeyboardModifiers modificatori) {
  // k is the 1-based position in the list shown. Ctrl toggles one element, Shift selects a range,
  // and a plain click leaves only k selected in the whole tree.
  T_Quadro& q = *quadro_;
  T_Cond_Common* e = q.Lista.CercaCondizione(k);
  if (modificatori & Qt::ControlModifier) {
    if (e != nullptr) e->Selezionato = !e->Selezionato;
  } else if (modificatori & Qt::ShiftModifier) {
    if (e != nullptr) {
      // From the nearer end of the selection to the clicked element; with no
      // selection, from element 1.
      int primo = 0;
      int ultimo = 0;
      for (int i = 1; i <= q.Lista.NumeroDiCondizioni(); ++i) {
        if (!q.Lista.CercaCondizione(i)->Selezionato) continue;
        if (primo == 0) primo = i;
        ultimo = i;
      }
      if (primo == 0) primo = ultimo = 1;
      int da = k;
      int a = k;
      // For example, with 3..5 selected: clicking 8 selects 5..8, and clicking 1 selects 1..3.
      // Clicking 4, inside the selection, adds only 4. With nothing selected, clicking 4 selects
      // 1..4.
      if (k > ultimo) {
        da = ultimo;
      } else if (k < primo) {
        a = primo;
      }
      // Reached only when e exists, so k is at most n and every position in da..a names an
      // element.
      for (int i = da; i <= a; ++i) q.Lista.CercaCondizione(i)->Selezionato = true;
    }
  } else {
    DeselezionaAlbero(*top_);
    if (e != nullptr) e->Selezionato = true;
  }
  AggiornaPannelli();
  AggiornaAlbero();
}

void TFormQuadro::Clic(int pannello, Qt::KeyboardModifiers modificatori) {
  // Clicks on an empty panel still clear the selection, since Seleziona with a null element only
  // deselects.
  if (Occupato() || pannello < 1 || pannello > kPannelli) return;
  ultimoPannello_ = pannello;
  Seleziona(quadro_->Start + pannello, modificatori);
}

void TFormQuadro::SelezionaTutto() {
  if (Occupato()) return;
  for (const auto& e : quadro_->Lista.Elementi()) e->Selezionato = true;
  AggiornaPannelli();
  AggiornaAlbero();
}

void TFormQuadro::MenuSu(int pannello, QPoint globale) {
  if (Occupato()) return;
  ultimoPannello_ = pannello;
  // The element under the mouse joins the commands when it is not selected.
  const T_Cond_Common* e = quadro_->Lista.CercaCondizione(quadro_->Start + pannello);
  // A right-click on an element that is not selected makes it the only selection; on a selected
  // one the selection stays as it is.
  if (e != nullptr && !e->Selezionato) Seleziona(quadro_->Start + pannello, Qt::NoModifier);
  AggiornaComandi();
  menu_->popup(globale);
}

void TFormQuadro::Tasto(int pannello, int tasto, Qt::KeyboardModifiers modificatori) {
  if (Occupato()) return;
  // The position of the element in the panel that got the key.
  const int k = quadro_->Start + pannello;
  const int n = quadro_->Lista.NumeroDiCondizioni();
  int destinazione = k;
  switch (tasto) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      destinazione = k - 1;
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
      destinazione = k + 1;
      break;
    case Qt::Key_Home:
      destinazione = 1;
      break;
    case Qt::Key_End:
      destinazione = std::max(1, n);
      break;
    case Qt::Key_PageUp:
      destinazione = k - kPannelli;
      break;
    case Qt::Key_PageDown:
      destinazione = k + kPannelli;
      break;
    case Qt::Key_Space:
      // Space adds or removes the element, Shift+Space the range.
      ultimoPannello_ = pannello;
      Seleziona(k, modificatori & Qt::ShiftModifier ? Qt::ShiftModifier : Qt::ControlModifier);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      DoppioClic(pannello);
      return;
    default:
      return;
  }
  // The destination may be n + 1, the empty place after the last element. For example, with 10
  // elements, Right on 11 stays on 11, and End goes to 10.
  destinazione = std::clamp(destinazione, 1, n + 1);
  VaiAElemento(destinazione);
  // Moving selects as a click does; Ctrl moves the focus only.
  if (!(modificatori & Qt::ControlModifier)) {
    Seleziona(destinazione, modificatori & Qt::ShiftModifier ? Qt::ShiftModifier : Qt::NoModifier);
  }
}

void TFormQuadro::VaiAElemento(int k) {
  T_Quadro& q = *quadro_;
  // As in Tasto, n + 1 is allowed so the empty place after the list can get the focus.
  k = std::clamp(k, 1, q.Lista.NumeroDiCondizioni() + 1);
  int start = q.Start;
  // Scrolls only as far as needed: an element before the window becomes the first panel, and one
  // after it becomes the last. For example, k = Start + kPannelli + 2 gives Start = k - kPannelli.
  if (k <= start) start = k - 1;
  if (k > start + kPannelli) start = k - kPannelli;
  ImpostaStart(start);
  // Start may have been clamped by ImpostaStart, so the panel number is clamped too.
  const int p = std::clamp(k - q.Start, 1, kPannelli);
  ultimoPannello_ = p;
  Pannello(p)->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------
// Editing the list

bool TFormQuadro::Nuova(std::uint8_t codice) {
  if (Occupato()) return false;
  T_Quadro& q = *quadro_;
  // Refused when the Quadro is full or the code makes no object, and the caller gets false.
  if (q.Lista.NumeroDiCondizioni() >= kMaxElementiQuadro) return false;
  auto e = q.LocCondizionamenti().Codice2PtrAllocato(codice);
  if (!e) return false;
  if (codice == kCodiceQuadro) e->Nome = "Sub Quadro";
  q.Lista.AggiungeCondizione(std::move(e));
  const int n = q.Lista.NumeroDiCondizioni();
  // New elements go at the end, and the window scrolls so that the last element sits in the last
  // panel.
  if (n > q.Start + kPannelli) q.Start = n - kPannelli;
  StrutturaModificata();
  return true;
}

void TFormQuadro::Copia() {
  if (Occupato() || !QualcheSelezionato(*quadro_)) return;
  // The buffer holds its own copies and is replaced on each copy. Elements that Duplica cannot
  // copy are left out.
  buffer_.clear();
  for (const auto& e : quadro_->Lista.Elementi()) {
    if (!e->Selezionato) continue;
    if (auto c = Duplica(*e)) buffer_.push_back(std::move(c));
  }
  AggiornaComandi();
}

void TFormQuadro::Taglia() {
  if (Occupato() || !QualcheSelezionato(*quadro_)) return;
  Copia();
  Elimina();
}

void TFormQuadro::Elimina() {
  if (Occupato() || !QualcheSelezionato(*quadro_)) return;
  T_Quadro& q = *quadro_;
  // Deleting from the back keeps the positions still to be visited valid.
  for (int i = q.Lista.NumeroDiCondizioni(); i >= 1; --i) {
    if (q.Lista.CercaCondizione(i)->Selezionato) q.Lista.CancellaCondizione(i);
  }
  const int n = q.Lista.NumeroDiCondizioni();
  // When Start now lies past the end, it moves to the last page: n - kPannelli when n exceeds
  // kPannelli, otherwise 0.
  if (q.Start + 1 > n) q.Start = n > kPannelli ? n - kPannelli : 0;
  StrutturaModificata();
}

int TFormQuadro::PosizioneInserimento() const {
  // The position of the last panel used, capped at one past the end. For example, Start 4 and
  // panel 3 give 7, but with 5 elements they give 6.
  return std::min(quadro_->Lista.NumeroDiCondizioni() + 1, quadro_->Start + ultimoPannello_);
}

void TFormQuadro::Incolla() {
  if (Occupato() || buffer_.empty()) return;
  T_Quadro& q = *quadro_;
  // Room for the whole buffer is checked first, so a paste goes in whole or not at all.
  if (static_cast<int>(buffer_.size()) + q.Lista.NumeroDiCondizioni() > kMaxElementiQuadro) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione, QStringLiteral("Spazio Insufficiente."));
    return;
  }
  const int p = PosizioneInserimento();
  DeselezionaAlbero(*top_);
  int k = 0;
  for (const auto& b : buffer_) {
    // Each paste duplicates the buffer again, so the same buffer can be pasted many times. The
    // elements keep their order at p, p+1 and so on.
    auto c = Duplica(*b);
    if (!c) continue;
    // The pasted elements come in selected, what they hold does not.
    if (auto* sub = dynamic_cast<T_Quadro*>(c.get())) DeselezionaAlbero(*sub);
    c->Selezionato = true;
    q.Lista.InserisceCondizione(std::move(c), p + k++);
  }
  StrutturaModificata();
}

// ---------------------------------------------------------------------------
// Files

QString TFormQuadro::ChiediFile(const TDialogoFile& d) {
  // Empty when no chooser is set or the user cancels; every caller then stops.
  return SceltaFile ? SceltaFile(this, d) : QString();
}

bool TFormQuadro::ConfermaSovrascrittura(const QString& file) {
  // True when the file does not exist or the user answers Yes.
  return !QFileInfo::exists(file) ||
         MessaggioProgramma(this, TipoMessaggio::Conferma,
                            QStringLiteral("Il file esiste gia. Vuoi sovrascriverlo ? "),
                            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool TFormQuadro::ChiediSostituzione() {
  return MessaggioProgramma(
             this, TipoMessaggio::Conferma,
             QStringLiteral(
                 "Questa operazione eliminerà il contenuto attuale del quadro. Confermi ? "),
             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

namespace {

// The Quadro files live in the documents folder "Quadri", made when first
// needed.
QString CartellaQuadri(const TContestoProgramma& c) {
  // A folder that cannot be made is ignored here; the file dialog then opens on its path as it is.
  std::error_code ec;
  std::filesystem::create_directories(c.Cartelle.Quadri, ec);
  return DaStd(c.Cartelle.Quadri.string());
}

TDialogoFile DialogoCondizioni(const TContestoProgramma& c, bool salvataggio) {
  TDialogoFile d;
  d.Salvataggio = salvataggio;
  d.Titolo =
      salvataggio ? QStringLiteral("Salva le Condizioni") : QStringLiteral("Carica le Condizioni");
  d.Filtro = QStringLiteral("Files Condizioni (*.CND *.cnd)");
  d.Estensione = QStringLiteral("CND");
  d.Cartella = CartellaQuadri(c);
  return d;
}

}  // namespace

void TFormQuadro::SalvaCondizioni() {
  // Offered only with a selection, like the other clipboard commands.
  if (Occupato() || !QualcheSelezionato(*quadro_)) return;
  const QString file = ChiediFile(DialogoCondizioni(contesto_, true));
  if (file.isEmpty() || !ConfermaSovrascrittura(file)) return;
  if (!SalvaFileCondizioni(Percorso(file), *quadro_)) {
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       QStringLiteral("Impossibile Salvare le Condizioni"));
  }
}

void TFormQuadro::CaricaCondizioni() {
  if (Occupato()) return;
  const QString file = ChiediFile(DialogoCondizioni(contesto_, false));
  if (file.isEmpty()) return;
  T_Quadro& q = *quadro_;
  // The file is read whole before anything goes into the Quadro; first into
  // a scratch Quadro, to know whether the elements fit.
  T_Quadro prova(q.LocCondizionamenti());
  int quanti = 0;
  // The first read goes into a scratch Quadro starting at position 1, only to count the elements
  // and to make sure the file reads.
  if (!CaricaFileCondizioni(Percorso(file), prova, 1, &quanti)) {
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       QStringLiteral("Impossibile Caricare le Condizioni"));
    return;
  }
  // An empty file changes nothing and marks nothing.
  if (quanti == 0) return;
  if (quanti + q.Lista.NumeroDiCondizioni() > kMaxElementiQuadro) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione, QStringLiteral("Spazio Insufficiente."));
    return;
  }
  // The second read goes into the real Quadro, at the insertion place the keyboard or the mouse
  // last chose.
  if (!CaricaFileCondizioni(Percorso(file), q, PosizioneInserimento())) {
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       QStringLiteral("Impossibile Caricare le Condizioni"));
    return;
  }
  StrutturaModificata();
}

void TFormQuadro::CaricaQuadro() {
  if (Occupato()) return;
  // Confirmation is asked only when the root holds elements.
  if (top_->Lista.NumeroDiCondizioni() > 0 && !ChiediSostituzione()) return;
  TDialogoFile d;
  d.Titolo = QStringLiteral("Carica il Quadro");
  d.Filtro = QStringLiteral("Files Quadro (*.QDR *.qdr)");
  d.Estensione = QStringLiteral("QDR");
  // The folder is made for the dialog, but the dialog opens where the current file name points.
  CartellaQuadri(contesto_);
  d.Cartella = QFileInfo(fileName_).absolutePath();
  d.Nome = QFileInfo(fileName_).fileName();
  const QString file = ChiediFile(d);
  if (file.isEmpty()) return;
  // A file that cannot be read whole leaves the Quadro as it was.
  if (!CaricaFileQuadro(Percorso(file), *top_)) {
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       QStringLiteral("Impossibile Caricare il Quadro"));
    return;
  }
  fileName_ = file;
  UltimoFileQuadro() = {contesto_.Cartelle.Quadri, file};
  // The nested Quadro shown, if any, is gone with the old elements.
  quadro_ = top_;
  top_->Start = 0;
  modificato_ = true;
  AggiornaVista();
  AggiornaAlbero();
  Anteprima();
}

void TFormQuadro::SalvaQuadro() {
  if (Occupato()) return;
  // The shown Quadro's controls are stored first, so the file holds its latest relation. The whole
  // root is saved.
  AcquisisceVista();
  TDialogoFile d;
  d.Salvataggio = true;
  d.Titolo = QStringLiteral("Salva il Quadro");
  d.Filtro = QStringLiteral("Files Quadro (*.QDR *.qdr)");
  d.Estensione = QStringLiteral("QDR");
  CartellaQuadri(contesto_);
  d.Cartella = QFileInfo(fileName_).absolutePath();
  d.Nome = QFileInfo(fileName_).fileName();
  const QString file = ChiediFile(d);
  if (file.isEmpty() || !ConfermaSovrascrittura(file)) return;
  if (!SalvaFileQuadro(Percorso(file), *top_)) {
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       QStringLiteral("Impossibile Salvare il Quadro"));
    return;
  }
  fileName_ = file;
  UltimoFileQuadro() = {contesto_.Cartelle.Quadri, file};
}

// ---------------------------------------------------------------------------
// The other commands

void TFormQuadro::Commento() {
  if (Occupato()) return;
  // The comment of the Quadro shown is edited in place, and the editor is marked modified only
  // when the lines changed.
  TFormCommentoQuadro f(quadro_->Commento, this);
  if (f.exec() == QDialog::Accepted && f.Cambiato()) modificato_ = true;
}

void TFormQuadro::InserimentoAutomatico() {
  if (Occupato()) return;
  // Counts as a structure change only when the insertion reports that it did something.
  if (InserimentoAutomaticoColonneFiltro(this, contesto_, *quadro_)) StrutturaModificata();
}

void TFormQuadro::QuadroPrecedente() {
  if (Occupato()) return;
  T_Quadro* genitore = CercaGenitore(*top_, *quadro_);
  // At the root there is no parent, and the root stays shown.
  EditaQuadro(genitore != nullptr ? *genitore : *top_);
}

void TFormQuadro::MostraAlbero() {
  AggiornaAlbero();
  // Placed beside the editor only when it opens; once shown, it stays where the user put it.
  if (!albero_->isVisible()) {
    // Beside the editor, where there is room.
    const QRect r = frameGeometry();
    albero_->move(r.right() + 4, r.top());
  }
  albero_->show();
  albero_->raise();
  albero_->activateWindow();
}

void TFormQuadro::Azzera() {
  if (Occupato()) return;
  // Clears the whole tree, not only the level shown.
  if (top_->Lista.NumeroDiCondizioni() > 0 && !ChiediSostituzione()) return;
  top_->Azzera();
  top_->Start = 0;
  quadro_ = top_;
  modificato_ = true;
  AggiornaVista();
  AggiornaAlbero();
  Anteprima();
}

TFormSaver& TFormQuadro::Saver() {
  // The main window's saver when the editor belongs to one; otherwise a local saver, made once and
  // kept with the editor.
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (auto* principale = qobject_cast<TFormPrinc*>(w)) return principale->FormSaver();
  }
  if (!saver_) saver_ = std::make_unique<TFormSaverLoc>();
  return *saver_;
}

void TFormQuadro::Analizza(bool archivio) {
  if (Occupato() || !contesto_.Sistema) return;
  // The view is stored first so the analysis sees the current relation. The Quadro analysed is the
  // one shown.
  AcquisisceVista();
  if (archivio) {
    ApriAnalisiArchivio(this, *contesto_.Sistema, *quadro_, -1, &Saver());
  } else {
    ApriAnalisiColonne(this, *contesto_.Sistema, *quadro_, -1, &Saver());
  }
}

void TFormQuadro::DoppioClic(int pannello) {
  // Also reached from Enter on a panel; an empty panel does nothing.
  if (Occupato() || pannello < 1 || pannello > kPannelli) return;
  ultimoPannello_ = pannello;
  T_Cond_Common* e = quadro_->Lista.CercaCondizione(quadro_->Start + pannello);
  if (e != nullptr) Apri(*e);
}

void TFormQuadro::Apri(T_Cond_Common& c) {
  if (Occupato() || !NellAlbero(*top_, c)) return;
  // A nested Quadro is shown in this same window; any other element opens its own dialog.
  if (auto* q = dynamic_cast<T_Quadro*>(&c)) {
    EditaQuadro(*q);
  } else {
    ModificaElemento(c);
  }
}

void TFormQuadro::ModificaElemento(T_Cond_Common& c) {
  // The hourglass while the dialog is built; its own loop puts the cursor
  // back as soon as it runs.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A zero-time timer runs only once an event loop turns, here the condition dialog's own loop, so
  // the cursor comes back when the dialog is up.
  QTimer::singleShot(0, this, [] { QApplication::restoreOverrideCursor(); });
  // Only a dialog that reports a change marks the Quadro modified and starts a preview.
  if (!ModificaCondizione(this, contesto_, c, true)) return;
  modificato_ = true;
  AggiornaPannelli();
  AggiornaAlbero();
  Anteprima();
}

// ---------------------------------------------------------------------------

bool ApriEditorQuadro(QWidget* parent, TContestoProgramma& contesto, T_Quadro& top,
                      T_Quadro* inizio) {
  TFormQuadro f(contesto, top, parent);
  // Opening on a nested Quadro; EditaQuadro ignores one that is not in the tree.
  if (inizio != nullptr && inizio != &top) f.EditaQuadro(*inizio);
  if (parent != nullptr) CentraSullaFinestra(&f, parent->window());
  f.exec();
  // True only after "OK" with changes, as set by accept.
  return f.Memorizzato();
}

}  // namespace calvendo::ui
