/*
 * Shows a dialog with three tab pages of four-column picture grids (zodiac signs, club badges and
 * user pictures) plus a "no logo" box, and turns the choice into a TLogoProspetto. The constructor
 * fills each grid (RiempiSegni for the signs, RiempiFile for the two folders), selects the cells
 * that match the incoming logo, and only then connects the controls, so the initial setup fires no
 * handlers. Each real cell keeps its key in Qt::UserRole, either the sign number or the file name,
 * and SelezionaCella and Selezionato use that key to find and read the choice. Importa and Elimina
 * change the other-pictures folder and refill its grid. After OK, Scelta reads the widgets back.
 */
#include "ui/FormSelezionaLogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "document/Contesto.h"
#include "printing/ImmaginiLoghi.h"
#include "printing/Logo.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

// Grid geometry shared by Dimensiona, Miniatura and the delegate: four columns, with three rows
// always visible.
constexpr int kColonne = 4;
constexpr int kRigheVisibili = 3;
// Cell width when there is no scroll bar, so the four columns take 4 × 90 = 360 pixels.
constexpr int kLarghezzaCella = 90;
constexpr int kLarghezzaCellaConBarra = 86;  // room for the scroll bar
// Cell height; the thumbnail gets 28 pixels less, so the name fits below it.
constexpr int kAltezzaCella = 100;
// A file name the system file can keep (NomeFile holds 50 characters).
constexpr int kCaratteriNomeFile = 50;

// Background of the selected cell when TDelegatoLogo highlights it.
const QColor kLime(0x00, 0xFF, 0x00);

// Converts a filesystem path to QString through its narrow std::string form.
QString DaPercorso(const std::filesystem::path& p) {
  return QString::fromStdString(p.string());
}

// The picture of a cell, as large as the cell holds it above its name.
QImage Miniatura(const QString& file) {
  // A missing or unreadable file gives a null image, and the delegate then draws the cell as text
  // only.
  const QImage i(file);
  if (i.isNull()) return {};
  // Fits the picture within 76 × 72 pixels and keeps its proportions: a 200 × 100 picture becomes
  // 76 × 38, and a square one becomes 72 × 72.
  return i.scaled(QSize(kLarghezzaCellaConBarra - 10, kAltezzaCella - 28), Qt::KeepAspectRatio,
                  Qt::SmoothTransformation);
}

}  // namespace

// A cell: the picture with its name below, or the name alone in bold (the
// text-only signs); the selected cell is lime, unless the choice is drawn at
// random.
class TDelegatoLogo final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Aggiorna turns this off while the signs are drawn at random, so the selected sign is painted
  // like any other cell; only the sign grid's delegate is ever changed.
  bool Evidenzia = true;

  // Paints the whole cell itself. It draws the background, then either the thumbnail centred above
  // an elided name or the bold wrapped name when there is no picture, and finally a dotted frame
  // on the focused cell.
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    // save and restore keep the pen and font changes below from carrying over to the next cell.
    p->save();
    const QRect r = o.rect;
    const bool scelta = Evidenzia && (o.state & QStyle::State_Selected) != 0;
    p->fillRect(r, scelta ? kLime : o.palette.base().color());
    p->setPen(scelta ? QColor(Qt::black) : o.palette.text().color());
    const QString nome = i.data(Qt::DisplayRole).toString();
    const QImage immagine = i.data(Qt::DecorationRole).value<QImage>();
    if (!immagine.isNull()) {
      const QFontMetrics fm(o.font);
      // The picture area is the cell minus 4-pixel margins, leaving room at the bottom for one
      // text line and 6 more pixels.
      const QRect area(r.left() + 4, r.top() + 4, r.width() - 8, r.height() - 10 - fm.height());
      // Centres the thumbnail within the area: a 76 × 38 image in a 90-wide cell has an 82-wide
      // area, so it starts at x = left + 4 + (82 − 76) / 2 = left + 7.
      p->drawImage(area.left() + (area.width() - immagine.width()) / 2,
                   area.top() + (area.height() - immagine.height()) / 2, immagine);
      p->setFont(o.font);
      // The name sits 3 pixels below the picture area and is cut with an ellipsis when it is wider
      // than the cell minus 4 pixels.
      p->drawText(QRect(r.left() + 2, area.bottom() + 3, r.width() - 4, fm.height()),
                  Qt::AlignHCenter | Qt::AlignVCenter,
                  fm.elidedText(nome, Qt::ElideRight, r.width() - 4));
    } else if (!nome.isEmpty()) {
      // Cells without a picture (sign style 0, or a file whose image did not load) show only the
      // name, larger and bold, wrapped inside a 2-pixel margin.
      QFont f = o.font;
      f.setBold(true);
      f.setPointSize(12);
      p->setFont(f);
      p->drawText(r.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap, nome);
    }
    // The cell the keys are on.
    if ((o.state & QStyle::State_HasFocus) != 0) {
      p->setPen(QPen(o.palette.text().color(), 1, Qt::DotLine));
      p->setBrush(Qt::NoBrush);
      p->drawRect(r.adjusted(2, 2, -3, -3));
    }
    p->restore();
  }

  // Every cell asks for the size without a scroll bar; Dimensiona sets the real column widths.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return {kLarghezzaCella, kAltezzaCella};
  }
};

namespace {

// Builds one empty grid with fixed geometry: no headers, no editing, one cell selected at a time
// and vertical scrolling only. Dimensiona sets the rows later.
QTableWidget* NuovaGriglia(const QString& nome, QWidget* parent) {
  auto* g = new QTableWidget(parent);
  g->setObjectName(nome);
  g->setColumnCount(kColonne);
  g->horizontalHeader()->hide();
  g->verticalHeader()->hide();
  g->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  g->verticalHeader()->setDefaultSectionSize(kAltezzaCella);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setSelectionBehavior(QAbstractItemView::SelectItems);
  g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  g->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Tab leaves the grid; the arrows move in it.
  g->setTabKeyNavigation(false);
  g->setFocusPolicy(Qt::StrongFocus);
  return g;
}

// Rows for n cells (at least the three visible), the columns narrower when
// a scroll bar is needed, and the grid sized to show three rows.
void Dimensiona(QTableWidget* g, int celle) {
  // The row count rounds up: 12 cells give (12 + 3) / 4 = 3 rows and 13 give 4, while fewer than
  // 12 cells still give the three visible rows.
  const int righe = std::max(kRigheVisibili, (celle + kColonne - 1) / kColonne);
  // With more than three rows a scroll bar appears, so each column loses 4 pixels (90 down to 86)
  // to make room for it.
  const int larghezza = righe > kRigheVisibili ? kLarghezzaCellaConBarra : kLarghezzaCella;
  // clearContents deletes the old items, which drops any selection; callers that want to keep the
  // selection read it before calling this.
  g->clearContents();
  g->setRowCount(righe);
  for (int c = 0; c < kColonne; ++c) g->setColumnWidth(c, larghezza);
  for (int r = 0; r < righe; ++r) g->setRowHeight(r, kAltezzaCella);
  const int cornice = 2 * g->frameWidth();
  const int barra = righe > kRigheVisibili ? g->verticalScrollBar()->sizeHint().width() : 0;
  // The grid's height is fixed at three rows whatever the row count. Its width adds the frame on
  // both sides and, when there is a scroll bar, the scroll bar's width; with 3 rows that is 360
  // pixels plus twice the frame.
  g->setFixedSize(kColonne * larghezza + cornice + barra, kRigheVisibili * kAltezzaCella + cornice);
  // Cells beyond the pictures can be neither clicked nor reached.
  for (int k = 0; k < righe * kColonne; ++k) {
    // Every slot first gets a disabled placeholder, and the callers then overwrite the slots that
    // hold real entries with setItem.
    auto* vuota = new QTableWidgetItem;
    vuota->setFlags(Qt::NoItemFlags);
    g->setItem(k / kColonne, k % kColonne, vuota);
  }
}

}  // namespace

// contesto_ is a reference member, so the context must outlive the window; logo_ is the copy that
// Scelta starts from.
TFormSelezionaLogo::TFormSelezionaLogo(TContestoProgramma& contesto, const TLogoProspetto& logo,
                                       QWidget* parent, TScelteLogo scelte)
    : QDialog(parent), contesto_(contesto), logo_(logo), scelte_(std::move(scelte)) {
  setObjectName(QStringLiteral("FormSelezionaLogo"));
  setWindowTitle(QStringLiteral("Seleziona il logo da stampare"));
  // The program's own pictures are written the first time they are needed.
  stampa::AssicuraImmaginiLoghi(contesto_.Cartelle);

  pagine_ = new QTabWidget(this);
  pagine_->setObjectName(QStringLiteral("Pagine"));

  // The zodiac signs.
  auto* paginaSegni = new QWidget;
  segni_ = NuovaGriglia(QStringLiteral("GrigliaSegni"), paginaSegni);
  // The sign grid's delegate is kept so that Aggiorna can switch its highlighting; the other
  // grids' delegates always highlight.
  delegatoSegni_ = new TDelegatoLogo(segni_);
  segni_->setItemDelegate(delegatoSegni_);
  stile_ = new QComboBox(paginaSegni);
  stile_->setObjectName(QStringLiteral("StileSegni"));
  // Index 0 is text only. Any index above 0 is passed by RiempiSegni as the style number when it
  // looks up the sign picture folder.
  stile_->addItems({QStringLiteral("Solo testo"), QStringLiteral("Tipo 1"),
                    QStringLiteral("Tipo 2"), QStringLiteral("Tipo 3")});
  auto* etichettaStile = new QLabel(QStringLiteral("&Stile dei segni"), paginaSegni);
  etichettaStile->setBuddy(stile_);
  casuali_ = new QCheckBox(QStringLiteral("&Genera casualmente i segni"), paginaSegni);
  casuali_->setObjectName(QStringLiteral("SegniCasuali"));
  auto* rigaStile = new QHBoxLayout;
  rigaStile->addWidget(etichettaStile);
  rigaStile->addWidget(stile_);
  rigaStile->addStretch();
  auto* layoutSegni = new QVBoxLayout(paginaSegni);
  layoutSegni->addWidget(segni_, 0, Qt::AlignHCenter);
  layoutSegni->addLayout(rigaStile);
  layoutSegni->addWidget(casuali_);
  pagine_->addTab(paginaSegni, QStringLiteral("Segni  Zodiacali"));

  // The club badges.
  auto* paginaSquadre = new QWidget;
  squadre_ = NuovaGriglia(QStringLiteral("GrigliaSquadre"), paginaSquadre);
  squadre_->setItemDelegate(new TDelegatoLogo(squadre_));
  auto* layoutSquadre = new QVBoxLayout(paginaSquadre);
  layoutSquadre->addWidget(squadre_, 0, Qt::AlignHCenter);
  layoutSquadre->addStretch();
  pagine_->addTab(paginaSquadre, QStringLiteral("Squadre di Calcio"));

  // Other pictures, imported by the user.
  auto* paginaAltri = new QWidget;
  altri_ = NuovaGriglia(QStringLiteral("GrigliaAltri"), paginaAltri);
  altri_->setItemDelegate(new TDelegatoLogo(altri_));
  importa_ = new QPushButton(QStringLiteral("&Importa ..."), paginaAltri);
  importa_->setObjectName(QStringLiteral("Importa"));
  // Neither page button takes Enter, which stays with OK.
  importa_->setAutoDefault(false);
  elimina_ = new QPushButton(QStringLiteral("&Elimina..."), paginaAltri);
  elimina_->setObjectName(QStringLiteral("Elimina"));
  elimina_->setAutoDefault(false);
  auto* rigaAltri = new QHBoxLayout;
  rigaAltri->addWidget(importa_);
  rigaAltri->addWidget(elimina_);
  rigaAltri->addStretch();
  auto* layoutAltri = new QVBoxLayout(paginaAltri);
  layoutAltri->addWidget(altri_, 0, Qt::AlignHCenter);
  layoutAltri->addLayout(rigaAltri);
  layoutAltri->addStretch();
  pagine_->addTab(paginaAltri, QStringLiteral("Altri"));

  nessuno_ = new QCheckBox(QStringLiteral("&Non stampare loghi"), this);
  nessuno_->setObjectName(QStringLiteral("NessunLogo"));

  auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  pulsanti->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  pulsanti->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OK"));
  pulsanti->button(QDialogButtonBox::Ok)->setDefault(true);
  pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
  pulsanti->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Annulla"));
  connect(pulsanti, &QDialogButtonBox::accepted, this, &TFormSelezionaLogo::accept);
  connect(pulsanti, &QDialogButtonBox::rejected, this, &TFormSelezionaLogo::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pagine_);
  layout->addWidget(nessuno_);
  layout->addWidget(pulsanti);
  // SetMinimumSize lets the dialog grow to fit the fixed grid sizes that Dimensiona sets.
  layout->setSizeConstraint(QLayout::SetMinimumSize);

  // The logo as it is.
  const auto& z = logo_.SegniZodiacali;
  // The stored style is clamped into range before it becomes the combo index.
  stile_->setCurrentIndex(std::clamp<int>(z.SetImmagini, 0, stampa::kNumeroStiliSegni));
  // A stored sign of 0 means the sign is drawn at random.
  casuali_->setChecked(z.Segno == 0);
  nessuno_->setChecked(logo_.NessunLogo);
  RiempiSegni();
  RiempiFile(squadre_, DaPercorso(stampa::CartellaLoghiSquadre(contesto_.Cartelle)));
  RiempiFile(altri_, DaPercorso(stampa::CartellaAltriLoghi(contesto_.Cartelle)));
  // When the sign is random (0), sign 1 is still selected, so a sign is highlighted as soon as the
  // random box is cleared.
  SelezionaCella(segni_, z.Segno != 0 ? int(z.Segno) : 1);
  const QString file = QString::fromStdString(logo_.NomeFile.Testo());
  // The file is selected only on the grid of the stored kind, and it must match the file name
  // exactly.
  if (logo_.Tipo == stampa::kLogoSquadra) SelezionaCella(squadre_, file);
  if (logo_.Tipo == stampa::kLogoAltro) SelezionaCella(altri_, file);
  // Tipo 1 to 3 maps to pages 0 to 2; any other value is clamped to the first or last page.
  pagine_->setCurrentIndex(std::clamp<int>(logo_.Tipo, 1, 3) - 1);
  Aggiorna();

  // Connected only after the initial fill, so the setup calls above trigger no handler. A style
  // change rebuilds the sign cells.
  connect(stile_, &QComboBox::currentIndexChanged, this, [this] { RiempiSegni(); });
  connect(casuali_, &QCheckBox::toggled, this, [this] { Aggiorna(); });
  connect(nessuno_, &QCheckBox::toggled, this, [this] { Aggiorna(); });
  connect(importa_, &QPushButton::clicked, this, &TFormSelezionaLogo::Importa);
  connect(elimina_, &QPushButton::clicked, this, &TFormSelezionaLogo::Elimina);
}

TFormSelezionaLogo::~TFormSelezionaLogo() = default;

// Disables every page when no logo is printed. It also repaints the sign grid, because changing
// the delegate's flag causes no item change that would repaint it.
void TFormSelezionaLogo::Aggiorna() {
  pagine_->setEnabled(!nessuno_->isChecked());
  delegatoSegni_->Evidenzia = !casuali_->isChecked();
  segni_->viewport()->update();
}

void TFormSelezionaLogo::RiempiSegni() {
  // Read before Dimensiona clears the cells and restored at the end, so changing the style keeps
  // the chosen sign.
  const QVariant scelto = Selezionato(segni_);
  const int stile = stile_->currentIndex();
  Dimensiona(segni_, stampa::kNumeroSegniZodiacali);
  // Signs are numbered from 1 and placed row by row: sign 5 goes to row 1, column 0.
  for (int s = 1; s <= stampa::kNumeroSegniZodiacali; ++s) {
    auto* cella = new QTableWidgetItem(stampa::NomeSegnoZodiacale(s));
    cella->setData(Qt::UserRole, s);
    // Style 0 leaves the cell without a picture, so the delegate draws the bold name.
    if (stile > 0) {
      cella->setData(
          Qt::DecorationRole,
          Miniatura(DaPercorso(stampa::CartellaSegniZodiacali(contesto_.Cartelle, stile) /
                               (stampa::NomeSegnoZodiacale(s).toStdString() + ".bmp"))));
    }
    cella->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    segni_->setItem((s - 1) / kColonne, (s - 1) % kColonne, cella);
  }
  if (scelto.isValid()) SelezionaCella(segni_, scelto);
}

void TFormSelezionaLogo::RiempiFile(QTableWidget* griglia, const QString& cartella) {
  QStringList nomi;
  const QDir dir(cartella);
  // Only plain files are listed, sorted by name ignoring case, so the grid order does not depend
  // on the file system.
  for (const QFileInfo& f : dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
    // The black-and-white variants print in place of their picture; they
    // are not a choice of their own.
    if (f.suffix().compare(QStringLiteral("bmp"), Qt::CaseInsensitive) != 0) continue;
    // The check for the BN ending is case-sensitive.
    if (f.completeBaseName().endsWith(QStringLiteral("BN"))) continue;
    // A name longer than NomeFile can hold could not be stored by Scelta, so such files are not
    // offered.
    if (f.fileName().size() > kCaratteriNomeFile) continue;
    nomi << f.fileName();
  }
  // With zero files the grid still gets three rows of disabled cells.
  Dimensiona(griglia, static_cast<int>(nomi.size()));
  for (int k = 0; k < nomi.size(); ++k) {
    auto* cella = new QTableWidgetItem(QFileInfo(nomi[k]).completeBaseName());
    // The full file name, with its extension, is the cell's key; the label and tooltip show the
    // name without the extension.
    cella->setData(Qt::UserRole, nomi[k]);
    cella->setToolTip(cella->text());
    cella->setData(Qt::DecorationRole, Miniatura(dir.filePath(nomi[k])));
    cella->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    griglia->setItem(k / kColonne, k % kColonne, cella);
  }
}

// Searches every slot in turn for the first cell whose UserRole equals valore, then stops. If no
// cell matches, the grid is left as it is.
void TFormSelezionaLogo::SelezionaCella(QTableWidget* griglia, const QVariant& valore) {
  for (int r = 0; r < griglia->rowCount(); ++r) {
    for (int c = 0; c < griglia->columnCount(); ++c) {
      QTableWidgetItem* cella = griglia->item(r, c);
      if (cella != nullptr && cella->data(Qt::UserRole) == valore) {
        griglia->setCurrentItem(cella);
        // Scrolls so that a selected cell below the third row comes into view.
        griglia->scrollToItem(cella);
        return;
      }
    }
  }
}

QVariant TFormSelezionaLogo::Selezionato(const QTableWidget* griglia) const {
  // Selection is single, so the list holds at most one cell; an empty list gives an invalid
  // QVariant.
  const QList<QTableWidgetItem*> scelte = griglia->selectedItems();
  if (scelte.isEmpty()) return {};
  return scelte.front()->data(Qt::UserRole);
}

TLogoProspetto TFormSelezionaLogo::Scelta() const {
  // Starts from the incoming logo, so any field the window does not show passes through unchanged.
  TLogoProspetto l = logo_;
  l.NessunLogo = nessuno_->isChecked();
  // The page index plus one, the inverse of the mapping in the constructor.
  l.Tipo = static_cast<std::uint8_t>(pagine_->currentIndex() + 1);
  l.SegniZodiacali.SetImmagini = static_cast<std::uint8_t>(stile_->currentIndex());
  const QVariant segno = Selezionato(segni_);
  // Random overrides the selected sign; if there is neither, the stored sign stays.
  if (casuali_->isChecked()) {
    l.SegniZodiacali.Segno = 0;
  } else if (segno.isValid()) {
    l.SegniZodiacali.Segno = static_cast<std::uint8_t>(segno.toInt());
  }
  // On the signs page no grid applies and NomeFile keeps its previous value; the same happens when
  // the file grid has no selection.
  const QTableWidget* griglia = l.Tipo == stampa::kLogoSquadra ? squadre_
                                : l.Tipo == stampa::kLogoAltro ? altri_
                                                               : nullptr;
  if (griglia != nullptr) {
    const QVariant file = Selezionato(griglia);
    if (file.isValid()) l.NomeFile.Imposta(file.toString().toStdString());
  }
  return l;
}

void TFormSelezionaLogo::accept() {
  // A badge or picture page needs a picture chosen.
  const int pagina = pagine_->currentIndex();
  // The badges and other-pictures pages (indices 1 and 2) need a selected file unless no logo is
  // printed, and the signs page is not checked. After the warning the window stays open.
  if (!nessuno_->isChecked() && pagina > 0 &&
      !Selezionato(pagina == 1 ? squadre_ : altri_).isValid()) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione,
                       QStringLiteral("Selezionare un logo oppure scegliere \"Non stampare "
                                      "loghi\"."));
    return;
  }
  QDialog::accept();
}

QString TFormSelezionaLogo::Chiedi(const TDialogoFile& d) {
  // A function supplied by the caller replaces the program's file dialog.
  return scelte_.File ? scelte_.File(this, d) : ScegliFile(this, d);
}

void TFormSelezionaLogo::Importa() {
  TDialogoFile d;
  d.Titolo = QStringLiteral("Importa il logo");
  d.Filtro = QStringLiteral(
      "Immagini (*.Bmp *.bmp *.BMP *.png *.Png *.PNG);;File Bmp (*.Bmp *.bmp *.BMP);;"
      "File Png (*.png *.Png *.PNG)");
  d.Estensione = QStringLiteral("Bmp");
  d.Cartella = DaPercorso(contesto_.Cartelle.Programma);
  d.NomeOggetto = QStringLiteral("DialogoImportaLogo");
  const QString file = Chiedi(d);
  // An empty name means the user cancelled.
  if (file.isEmpty()) return;

  const QFileInfo origine(file);
  if (!origine.isFile()) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione,
                       QStringLiteral("Il file selezionato non esiste"));
    return;
  }
  // Every picture is kept as a .bmp under its own name.
  const QString nome = origine.completeBaseName() + QStringLiteral(".bmp");
  const QDir cartella(DaPercorso(stampa::CartellaAltriLoghi(contesto_.Cartelle)));
  bool inUso = false;
  // The comparison ignores case, so a Stemma.BMP already in the folder blocks Stemma.bmp.
  for (const QString& esistente : cartella.entryList(QDir::Files)) {
    inUso = inUso || esistente.compare(nome, Qt::CaseInsensitive) == 0;
  }
  if (inUso) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione,
                       QStringLiteral("Il nome del logo selezionato è già in uso. Rinominare il "
                                      "file del logo e riprovare."));
    return;
  }
  // The length includes the .bmp ending: a 47-character base name makes 51 characters and is
  // refused.
  if (nome.size() > kCaratteriNomeFile) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione,
                       QStringLiteral("Il nome del logo selezionato è troppo lungo (al massimo "
                                      "%1 caratteri). Rinominare il file del logo e riprovare.")
                           .arg(kCaratteriNomeFile));
    return;
  }
  QImage immagine(file);
  if (immagine.isNull()) {
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       QStringLiteral("Impossibile importare il file"));
    return;
  }
  // Only square pictures are accepted; a 100 × 99 picture is refused.
  if (immagine.width() != immagine.height()) {
    MessaggioProgramma(this, TipoMessaggio::Attenzione,
                       QStringLiteral("L'immagine selezionata non è quadrata"));
    return;
  }
  // A transparent picture lies on white paper.
  if (immagine.hasAlphaChannel()) {
    // The picture is drawn over white in a format without alpha, so the saved file has no
    // transparency and transparent areas come out white.
    QImage bianco(immagine.size(), QImage::Format_RGB32);
    bianco.fill(Qt::white);
    QPainter(&bianco).drawImage(0, 0, immagine);
    immagine = bianco;
  }
  // Creates the folder if it is missing, then saves as 24-bit BMP. If either step fails, any
  // partly written file is removed before the error is shown.
  if (!QDir().mkpath(cartella.path()) ||
      !immagine.convertToFormat(QImage::Format_RGB888).save(cartella.filePath(nome), "BMP")) {
    QFile::remove(cartella.filePath(nome));
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       QStringLiteral("Impossibile importare il file"));
    return;
  }
  MessaggioProgramma(this, TipoMessaggio::Informazione, QStringLiteral("Importazione effettuata."));
  // Refills the grid from disk and selects the new picture by its stored name.
  RiempiFile(altri_, cartella.path());
  SelezionaCella(altri_, nome);
}

void TFormSelezionaLogo::Elimina() {
  const QString cartella = DaPercorso(stampa::CartellaAltriLoghi(contesto_.Cartelle));
  TDialogoFile d;
  d.Titolo = QStringLiteral("Elimina il logo");
  d.Filtro = QStringLiteral("File Bmp (*.Bmp *.bmp *.BMP)");
  d.Estensione = QStringLiteral("Bmp");
  d.Cartella = cartella;
  d.NomeOggetto = QStringLiteral("DialogoEliminaLogo");
  const QString file = Chiedi(d);
  if (file.isEmpty()) return;
  const QFileInfo scelto(file);
  // Only the pictures of this folder are the window's to delete.
  if (!scelto.isFile() || scelto.absoluteDir().canonicalPath() != QDir(cartella).canonicalPath()) {
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       QStringLiteral("Impossibile eliminare il logo"));
    return;
  }
  // Any answer other than Yes, including closing the box, cancels the deletion.
  if (MessaggioProgramma(
          this, TipoMessaggio::Conferma,
          QStringLiteral("Vuoi eliminare il logo ") + scelto.fileName() + QStringLiteral("?"),
          QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
    return;
  }
  if (!QFile::remove(scelto.absoluteFilePath())) {
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       QStringLiteral("Impossibile eliminare il logo"));
    return;
  }
  // Its black-and-white variant goes with it.
  const QString bn =
      QString::fromStdString(stampa::VarianteBN(scelto.absoluteFilePath().toStdString()).string());
  // The variant's path comes from stampa::VarianteBN. It is removed only when the deleted file is
  // not itself a BN file, and a failed removal is not reported.
  if (!scelto.completeBaseName().endsWith(QStringLiteral("BN"))) QFile::remove(bn);
  // The previous selection is restored by name; if the deleted file was the selected one, no cell
  // matches.
  const QVariant prima = Selezionato(altri_);
  RiempiFile(altri_, cartella);
  if (prima.isValid()) SelezionaCella(altri_, prima);
}

bool SelezionaLogo(QWidget* parent, TContestoProgramma& contesto, TLogoProspetto& logo,
                   const TScelteLogo& scelte) {
  // Runs the dialog modally; on Cancel, logo is left untouched.
  TFormSelezionaLogo finestra(contesto, logo, parent, scelte);
  if (finestra.exec() != QDialog::Accepted) return false;
  logo = finestra.Scelta();
  return true;
}

}  // namespace calvendo::ui
