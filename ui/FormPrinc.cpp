/*
 * Builds and runs the program's main window: a scrolling background holding the ticket editor, the
 * menus and two tool bars whose commands open the program's dialogs, and a status line of six
 * panels. Commands that read the editor first call AcquisisceTutto, which copies the editor's
 * ticket, forecast, percentages and values into the current system and marks it modified. Commands
 * that change the system from elsewhere call ImpostaTutto, which writes the system back into the
 * editor. Dialogs that take time are wrapped by PallaStop and PallaStart. Afterwards
 * AggiornaAbilitazioni, AggiornaCondizioni and AggiornaStatusLine bring the commands, the
 * condition buttons and the panels in line with the system, and an application-wide event filter
 * sizes and centres the dialogs.
 */
#include "ui/FormPrinc.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>

#include "document/Contesto.h"
#include "document/Schedina.h"
#include "model/Versione.h"
#include "ui/ControlliPronostico.h"
#include "ui/DialoghiColonne.h"
#include "ui/DialoghiCondizioni.h"
#include "ui/EditSchedina.h"
#include "ui/Finestre.h"
#include "ui/FormAccorpamento.h"
#include "ui/FormAggiornamento.h"
#include "ui/FormAnalisiCampionati.h"
#include "ui/FormAnalisiStorica.h"
#include "ui/FormColonnaTest.h"
#include "ui/FormConvalidaMicrogame.h"
#include "ui/FormDebugErrori.h"
#include "ui/FormEditorColonnare.h"
#include "ui/FormFrequenzaColonne.h"
#include "ui/FormGaranzie.h"
#include "ui/FormGeneraDaPicchetto.h"
#include "ui/FormGeneratorePicchetti.h"
#include "ui/FormImpSv.h"
#include "ui/FormImpostazioni.h"
#include "ui/FormImpostazioniRicerca.h"
#include "ui/FormInfoSistema.h"
#include "ui/FormLink.h"
#include "ui/FormOperazioni.h"
#include "ui/FormOrdinamento.h"
#include "ui/FormOrdinamentoPartite.h"
#include "ui/FormPreset.h"
#include "ui/FormRicalcoloAutomatico.h"
#include "ui/FormRisultatiCampionati.h"
#include "ui/FormSaver.h"
#include "ui/FormSchedineAutomatiche.h"
#include "ui/FormSelezionaPartite.h"
#include "ui/FormSpoglio.h"
#include "ui/FormStampaProspetto.h"
#include "ui/FormStampaSchedine.h"
#include "ui/FormSviluppo.h"
#include "ui/FormTaratura.h"
#include "ui/FormVisualizzaColonne.h"
#include "ui/MenuArchivio.h"
#include "ui/MenuCampionati.h"
#include "ui/Messaggi.h"
#include "ui/Portachiavi.h"

namespace calvendo::ui {

namespace {

// The text that NonDisponibile puts in the tool tip and status tip of commands that stay disabled,
// and that the Help menu's web submenu shows.
constexpr const char* kNonDisponibile = "Non ancora disponibile in questa versione";

// The smallest widths of the status line panels; each grows to show its
// whole text. Panel 4, empty, takes what is left and gives way first.
constexpr std::array<int, 6> kLarghezzePannelli{60, 60, 60, 60, 0, 150};

// Paths go through std::string in both directions: the model works on std::filesystem paths, the
// window on QString.
QString DaPercorso(const std::filesystem::path& p) {
  return QString::fromStdString(p.string());
}
std::filesystem::path APercorso(const QString& s) {
  return std::filesystem::path(s.toStdString());
}

// The main window's background: the picture of the configuration repeated
// over the whole area, or the window colour when there is none. The ticket
// sits in its middle; when the window is smaller than the ticket, scroll
// bars reach the rest of it.
class TSfondo final : public QScrollArea {
 public:
  // With setWidgetResizable(false) the ticket panel keeps the size Disponi gives it instead of
  // being stretched to the area. AlignCenter keeps the panel in the middle when the area is
  // larger. With no frame, the tiles reach the window's edges.
  explicit TSfondo(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("Sfondo"));
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignCenter);
    setWidgetResizable(false);
  }
  // The tile picture. A null or zero-sized pixmap means no picture: paintEvent then draws nothing
  // over the viewport.
  QPixmap Immagine;
  // Called when the area's size changes.
  std::function<void()> Ridimensionata;

 protected:
  // The tiles start at the viewport's top-left corner, and each loop runs one tile past the
  // quotient so that partial tiles cover the right and bottom edges. For example, a viewport 500
  // pixels wide with 64-pixel tiles gives columns 0 to 7, and the last tile covers 448 to 511.
  void paintEvent(QPaintEvent*) override {
    // This guard comes before the loops, whose divisions by the tile's width and height need both
    // to be positive.
    if (Immagine.width() <= 0 || Immagine.height() <= 0) return;
    QPainter p(viewport());
    const int w = Immagine.width();
    const int h = Immagine.height();
    for (int c = 0; c <= viewport()->width() / w; ++c)
      for (int r = 0; r <= viewport()->height() / h; ++r) p.drawPixmap(c * w, r * h, Immagine);
  }
  // The base handler runs first, so the viewport already has its new size when Ridimensionata
  // (Disponi, in the main window) measures it.
  void resizeEvent(QResizeEvent* e) override {
    QScrollArea::resizeEvent(e);
    if (Ridimensionata) Ridimensionata();
  }
};

// The conditions of the condition menu, in its order: caption, tool-bar
// button, shortcut, index in the condition manager (0: the link windows).
struct TVoceCondizione {
  // Testo is the menu caption, with '&' before the accelerator letter. Sigla is the tool-bar text
  // and also the suffix of the action's object name, as in "CondizionePR". Tasto is the shortcut
  // text, empty for none. Indice is the slot in azioniCondizioni_ and in the manager's list; -1
  // means Link and -2 means Super Link.
  const char* Testo;
  const char* Sigla;
  const char* Tasto;
  int Indice;
};
// The order of these entries is both the menu's order and the condition bar's order. Indices 1 to
// 17 each appear exactly once, plus -1 and -2, which makes 19 entries. CreaBarraCondizioni pairs
// the menu's actions with these entries by position.
constexpr std::array<TVoceCondizione, 19> kVociCondizioni{{
    {"Preset", "PR", "", 15},
    {"&Numero Di Segni", "NS", "", 1},
    {"&Consecutività Differenziata", "CD", "", 6},
    {"&Interruzioni", "IN", "", 4},
    {"Distanza Segni", "DS", "", 14},
    {"Pari e &Dispari", "PD", "", 2},
    {"&Simmetrie", "SI", "", 3},
    {"&Ripetizioni", "RP", "", 5},
    {"Ritardi e IC", "RI", "", 13},
    {"Pe&rcentuali", "PE", "", 9},
    {"Valori", "VL", "", 8},
    {"Punti Squadra", "PS", "", 10},
    {"Se&quele", "SE", "", 7},
    {"Colonne Filtro", "CF", "Ctrl+F", 11},
    {"Q&uadri", "QD", "Ctrl+Q", 12},
    {"&Link", "LK", "Ctrl+L", -1},
    {"Super Link", "SK", "", -2},
    {"Punti &Tra", "TR", "Ctrl+T", 17},
    {"Gemelli Tra", "GT", "", 16},
}};

// Removes every '&' so that a tool tip reads the caption without its accelerator mark. For
// example, "Pe&rcentuali" becomes "Percentuali".
QString SenzaAcceleratore(QString s) {
  return s.remove(QLatin1Char('&'));
}

// Moves a file into the desktop's trash (its "files" folder, beside "info").
// Some Qt versions, finding no trash, make "files" and "info" in the current
// folder, move the file there and report success: a file that did not land in
// a trash folder ("Trash", ".Trash-<uid>" or ".Trash/<uid>") is put back and
// the stray folders go again.
bool SpostaNelCestino(const QString& percorso) {
  // nuovo receives the path the file now has. When moveToTrash itself fails, false goes back at
  // once, and Cancella then offers to delete the file for good.
  QString nuovo;
  if (!QFile::moveToTrash(percorso, &nuovo)) return false;
  // The checks below look at the folders around the new path. files is the folder that holds the
  // file, cestino is its parent, and sopra is the parent of cestino. For "/d/.Trash-1000/files/x",
  // cestino is ".Trash-1000"; for "/d/.Trash/1000/files/x", sopra is ".Trash".
  const QFileInfo cestinato(nuovo);
  const QDir files = cestinato.dir();
  QDir cestino = files;
  cestino.cdUp();
  const QString nome = cestino.dirName();
  QDir sopra = cestino;
  sopra.cdUp();
  // Every accepted case needs the file's folder to be named "files". The folder above it must then
  // be named "Trash", start with ".Trash-", or sit directly inside ".Trash".
  if (files.dirName() == QStringLiteral("files") &&
      (nome == QStringLiteral("Trash") || nome.startsWith(QStringLiteral(".Trash-")) ||
       sopra.dirName() == QStringLiteral(".Trash")))
    return true;
  // Not a trash folder: the file goes back to its old path, its ".trashinfo" record beside it
  // goes, and the two folders are removed. QDir::rmdir removes only empty folders, so a "files" or
  // "info" folder that held something else stays.
  QFile::rename(nuovo, percorso);
  QFile::remove(cestino.filePath(QStringLiteral("info/") + cestinato.fileName() +
                                 QStringLiteral(".trashinfo")));
  cestino.rmdir(QStringLiteral("files"));
  cestino.rmdir(QStringLiteral("info"));
  return false;
}

}  // namespace

// The title begins with a space and the version text. When a name is given, for example "Prova", "
// - Prova" is appended; an empty name leaves the title without it.
QString TitoloFinestraPrincipale(const QString& nomeSistema) {
  QString t = QStringLiteral(" Quorvane Calvendo ") + QString::fromStdString(TestoVersione());
  if (!nomeSistema.isEmpty()) t += QStringLiteral(" - ") + nomeSistema;
  return t;
}

// Uses the default locale's digit grouping, so 1234567 shows as "1.234.567" under an Italian
// locale.
QString TestoConteggio(qint64 numero) {
  return QLocale().toString(numero);
}

// With fewer than two participants, the whole cost is shown with two decimals. Otherwise each
// participant's share is shown, followed by the fraction: a cost of 90 with 3 participants gives
// "30,00 1/3" under an Italian locale.
QString TestoCosto(double costo, int partecipanti) {
  const QLocale l;
  if (partecipanti < 2) return l.toString(costo, 'f', 2);
  return l.toString(costo / partecipanti, 'f', 2) + QStringLiteral(" 1/") +
         QString::number(partecipanti);
}

// The order of the steps matters. The editor and its panel exist before the menus and buttons that
// refer to them. CreaMenu comes before CreaBarraCondizioni, which reads the condition menu. The
// status panels exist before the final AggiornaStatusLine. The bars exist before
// RipristinaDisposizione, whose restoreState finds them by object name.
TFormPrinc::TFormPrinc(TContestoProgramma& contesto, QString fileSistema, QWidget* parent)
    : QMainWindow(parent), contesto_(contesto), fileSistemaIniziale_(std::move(fileSistema)) {
  setObjectName(QStringLiteral("FormPrinc"));
  setWindowTitle(TitoloFinestraPrincipale({}));
  setMinimumSize(640, 480);
  resize(1024, 720);
  // SceltaFile is the file chooser that every file command here calls, and the archive commands
  // are handed it too. It starts as ScegliFile.
  SceltaFile = ScegliFile;

  auto* sfondo = new TSfondo(this);
  sfondo_ = sfondo;
  setCentralWidget(sfondo_);
  pannello_ = new QWidget;
  pannello_->setObjectName(QStringLiteral("PannelloSchedina"));
  editSchedina_ = new TEditSchedina(pannello_);
  editSchedina_->move(4, 4);
  sfondo->setWidget(pannello_);
  pannello_->setAutoFillBackground(false);
  // Every resize of the scrolling area lays the ticket out again through Disponi.
  sfondo->Ridimensionata = [this] { Disponi(); };
  connect(editSchedina_, &TEditSchedina::PronosticoSegniModificato, this,
          &TFormPrinc::PronosticoModificato);
  connect(editSchedina_, &TEditSchedina::Modificato, this, &TFormPrinc::AcquisisceTutto);
  // The exact scores are part of the forecast too: a change there clears the
  // columns and recalculates like a change of signs.
  connect(editSchedina_->GraphPronosticoRisultati(), &TGraphPronosticoRisultati::Modificato, this,
          [this] {
            // While the window is disabled the change is ignored; this is the same guard
            // PronosticoModificato uses.
            if (!isEnabled()) return;
            Sistema().ListaColonne.Clear();
            AcquisisceTutto();
            RicalcolaSeCompleto();
          });
  // Each edit of the contest number reaches NumeroConcorsoModificato, which marks the system
  // modified.
  connect(editSchedina_->EditNumero(), &QLineEdit::textChanged, this,
          &TFormPrinc::NumeroConcorsoModificato);

  // The buttons are placed once here, and again each time the editor signals Ridisposto after
  // laying itself out.
  CreaMenu();
  CreaBarraCondizioni();
  CreaPulsantiSchedina();
  DisponiPulsantiSchedina();
  connect(editSchedina_, &TEditSchedina::Ridisposto, this, &TFormPrinc::DisponiPulsantiSchedina);

  // Status line: the forecast's doubles, triples, exact scores and matches,
  // an empty panel, then the columns and their cost. The window's frame
  // resizes it: the corner grip would only take room from the panels.
  statusBar()->setSizeGripEnabled(false);
  // Panel 5 is added as permanent, at the bar's right end. Panel 4 is the only one with stretch 1,
  // so it alone takes the spare width, and it alone has no frame.
  for (std::size_t i = 0; i < pannelli_.size(); ++i) {
    pannelli_[i] = new QLabel(this);
    pannelli_[i]->setObjectName(QStringLiteral("Pannello%1").arg(i));
    pannelli_[i]->setMinimumWidth(kLarghezzePannelli[i]);
    if (i != 4) pannelli_[i]->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    if (i == 5)
      statusBar()->addPermanentWidget(pannelli_[i]);
    else
      statusBar()->addWidget(pannelli_[i], i == 4 ? 1 : 0);
  }

  // Messages and questions of the model appear as the program's message boxes.
  avvisi_ = std::make_unique<TAvvisiFinestra>(this);
  // The handler found in the context is kept so that the destructor can put it back.
  avvisiPrecedenti_ = std::exchange(contesto_.GestoreAvvisi, avvisi_.get());

  // The windows that live for the whole run.
  formSaver_ = std::make_unique<TFormSaverLoc>();
  // Registered in the context so the model can reach this window's joining window. The destructor
  // clears the entry only while it still points at this window.
  accorpamento_ = new TFormAccorpamento(this);
  accorpamento_->setObjectName(QStringLiteral("FormAccorpamento"));
  contesto_.FinestraAccorpamento = accorpamento_;
  // The recalculation window lives for the whole run. RicalcolaSeCompleto and the settings command
  // hand it to the model, and showEvent and Carica show it beside the main window when the system
  // uses it.
  ricalcolo_ = new TFormRicalcoloAutomatico(contesto_, this);
  // A refusing condition of the debugging window opens its dialog.
  ImpostaApriEditorePredefinito([this](const TErrore& e) { ApriEditoreErrore(e); });

  // Only the background and the bars' layout are set up here. The saved window geometry waits for
  // the first showEvent, which decides between that geometry and a maximized window.
  CaricaSfondo();
  RipristinaDisposizione();
  // Filtering the whole application lets eventFilter see the show and hide of every dialog,
  // including those opened by other code.
  qApp->installEventFilter(this);
  AggiornaStatusLine();
}

// Undoes each registration the constructor made. The context's entries are reset only while they
// still point at this window's objects, so anything installed there in between stays.
TFormPrinc::~TFormPrinc() {
  qApp->removeEventFilter(this);
  ImpostaApriEditorePredefinito(nullptr);
  if (contesto_.FinestraAccorpamento == accorpamento_) contesto_.FinestraAccorpamento = nullptr;
  if (contesto_.GestoreAvvisi == avvisi_.get()) contesto_.GestoreAvvisi = avvisiPrecedenti_;
  // The child windows and controls go after this object: nothing they report
  // while they are destroyed may reach it any more.
  for (QObject* figlio : findChildren<QObject*>())
    QObject::disconnect(figlio, nullptr, this, nullptr);
}

// Dereferences the context's system as it stands, so a system must be present whenever a command
// or refresh here runs.
T_Sistema& TFormPrinc::Sistema() const {
  return *contesto_.Sistema;
}

// Searches all of the window's descendants for an action with this object name. It returns null
// when no action has that name.
QAction* TFormPrinc::Azione(const QString& nome) const {
  return findChild<QAction*>(nome);
}

// The "nonDisponibile" property lets AggiornaAbilitazioni keep the action disabled whatever its
// other tests say. The action is returned so callers can keep setting it up.
QAction* TFormPrinc::NonDisponibile(QAction* a) {
  a->setEnabled(false);
  a->setToolTip(QString::fromUtf8(kNonDisponibile));
  a->setStatusTip(QString::fromUtf8(kNonDisponibile));
  a->setProperty("nonDisponibile", true);
  return a;
}

// The INI file in the configuration folder holds the bar state, the window geometry and the
// remembered dialog sizes.
QString TFormPrinc::NomeIni() const {
  return DaPercorso(contesto_.Cartelle.Configurazione / "QuorvaneCalvendo.ini");
}

// ---------------------------------------------------------------------------
// Menus and bars

void TFormPrinc::CreaMenu() {
  // Every command gets an object name so that Azione and AggiornaAbilitazioni can find it later.
  // An empty tasto sets no shortcut.
  auto azione = [this](QMenu* m, const char* testo, const char* nome, const char* tasto = "") {
    QAction* a = m->addAction(QString::fromUtf8(testo));
    a->setObjectName(QString::fromUtf8(nome));
    if (*tasto != '\0') a->setShortcut(QKeySequence(QString::fromUtf8(tasto)));
    return a;
  };
  auto nonDisp = [&](QMenu* m, const char* testo, const char* nome, const char* tasto = "") {
    return NonDisponibile(azione(m, testo, nome, tasto));
  };
  menuBar()->setObjectName(QStringLiteral("Menù"));

  // Systems.
  QMenu* sistemi = menuBar()->addMenu(QStringLiteral("&Sistemi"));
  connect(azione(sistemi, "&Nuovo", "Nuovo"), &QAction::triggered, this, &TFormPrinc::Nuovo);
  connect(azione(sistemi, "&Carica...", "Carica", "F3"), &QAction::triggered, this,
          &TFormPrinc::Carica);
  connect(azione(sistemi, "&Salva", "Salva", "F2"), &QAction::triggered, this, &TFormPrinc::Salva);
  connect(azione(sistemi, "Salva Co&me...", "SalvaCome"), &QAction::triggered, this,
          &TFormPrinc::SalvaCome);
  connect(azione(sistemi, "Cance&lla", "Cancella"), &QAction::triggered, this,
          &TFormPrinc::Cancella);
  // The desktop's usual keys beside the program's own F2 and F3.
  Azione(QStringLiteral("Nuovo"))->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_N)});
  Azione(QStringLiteral("Carica"))
      ->setShortcuts({QKeySequence(Qt::Key_F3), QKeySequence(Qt::CTRL | Qt::Key_O)});
  Azione(QStringLiteral("Salva"))
      ->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_S)});
  Azione(QStringLiteral("SalvaCome"))
      ->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
  sistemi->addSeparator();
  connect(azione(sistemi, "C&ommento", "Commento"), &QAction::triggered, this,
          &TFormPrinc::Commento);
  // A placeholder entry that stays disabled and explains why in its tool tip.
  nonDisp(sistemi, "Partecipanti", "Partecipanti");
  sistemi->addSeparator();
  connect(azione(sistemi, "Carica Schedina", "CaricaSchedina"), &QAction::triggered, this,
          &TFormPrinc::CaricaSchedina);
  connect(azione(sistemi, "Salva Schedina", "SalvaSchedina"), &QAction::triggered, this,
          &TFormPrinc::SalvaSchedina);
  sistemi->addSeparator();
  connect(azione(sistemi, "Uscita", "Uscita"), &QAction::triggered, this, &QWidget::close);

  // Conditions: the menu follows the forecast; the entries show which
  // conditions are in use.
  menuCondizioni_ = menuBar()->addMenu(QStringLiteral("&Condizioni"));
  menuCondizioni_->setObjectName(QStringLiteral("MenuCondizioni"));
  // Just before the menu opens, the check marks are worked out again from the system's conditions.
  connect(menuCondizioni_, &QMenu::aboutToShow, this, &TFormPrinc::AggiornaCondizioni);
  for (const TVoceCondizione& v : kVociCondizioni) {
    QAction* a = menuCondizioni_->addAction(QString::fromUtf8(v.Testo));
    a->setObjectName(QStringLiteral("Condizione") + QString::fromUtf8(v.Sigla));
    a->setCheckable(true);
    if (*v.Tasto != '\0') a->setShortcut(QKeySequence(QString::fromUtf8(v.Tasto)));
    // Each entry, and the bar button that shares its action, opens through ApriCondizione with its
    // Indice captured by value.
    connect(a, &QAction::triggered, this, [this, i = v.Indice] { ApriCondizione(i); });
    // Only positive indices are stored, so azioniCondizioni_ must have a slot for index 17. The
    // link actions are kept apart so that AggiornaCondizioni can check them.
    if (v.Indice > 0) azioniCondizioni_[static_cast<std::size_t>(v.Indice)] = a;
    if (v.Indice == -1) azioneLink_ = a;
    if (v.Indice == -2) azioneSuperLink_ = a;
  }

  // Processing.
  menuElaborazione_ = menuBar()->addMenu(QStringLiteral("&Elaborazione"));
  // The editor's contents go into the system before the settings dialog opens. Afterwards
  // ImpostaTutto rewrites the editor, including its development format, which follows the column
  // length.
  connect(azione(menuElaborazione_, "&Impostazioni", "ImpostazioniSviluppo"), &QAction::triggered,
          this, [this] {
            AcquisisceTutto();
            EseguiImpostazioniSviluppo(contesto_, this, ricalcolo_);
            ImpostaTutto();
          });
  // After the development, the enabled commands and the column count follow the new column list.
  connect(azione(menuElaborazione_, "&Calcolo Colonne", "CalcoloColonne", "F5"),
          &QAction::triggered, this, [this] {
            AcquisisceTutto();
            PallaStop();
            EseguiSviluppo(contesto_, this);
            PallaStart();
            AggiornaAbilitazioni();
            AggiornaStatusLine();
          });
  connect(azione(menuElaborazione_, "Analisi &Statistica", "AnalisiStatistica", "F9"),
          &QAction::triggered, this, [this] {
            // The statistics read the system as it stands; unlike column calculation, the editor
            // is not read first.
            PallaStop();
            ApriInfoSistema(this, Sistema(), formSaver_.get());
            PallaStart();
          });
  connect(azione(menuElaborazione_, "Calcolo Garanzie", "Garanzie"), &QAction::triggered, this,
          [this] {
            PallaStop();
            EseguiGaranzie(contesto_, this, formSaver_.get());
            PallaStart();
          });

  // Columns.
  QMenu* colonne = menuBar()->addMenu(QStringLiteral("Co&lonne"));
  QMenu* visualizza = colonne->addMenu(QStringLiteral("&Visualizza"));
  QAction* visualizzaMemoria = azione(visualizza, "Da &Memoria", "VisualizzaMemoria");
  visualizzaMemoria->setIconText(QStringLiteral("Visualizza Colonne"));
  connect(visualizzaMemoria, &QAction::triggered, this,
          [this] { VisualizzaColonneDaMemoria(contesto_, this); });
  connect(azione(visualizza, "Da &File", "VisualizzaFile"), &QAction::triggered, this,
          [this] { VisualizzaColonneDaFile(contesto_, this); });
  QMenu* spoglio = colonne->addMenu(QStringLiteral("&Spoglio"));
  QAction* spoglioMemoria = azione(spoglio, "Da &Memoria", "Spoglio", "F7");
  spoglioMemoria->setIconText(QStringLiteral("Spoglio"));
  connect(spoglioMemoria, &QAction::triggered, this, [this] {
    PallaStop();
    EseguiSpoglio(contesto_, this, formSaver_.get());
    PallaStart();
  });
  connect(azione(spoglio, "Da &File", "SpoglioFile"), &QAction::triggered, this, [this] {
    PallaStop();
    EseguiSpoglioDaFile(contesto_, this, formSaver_.get());
    PallaStart();
  });
  // After the test column the check marks are refreshed, since a condition may have been edited
  // from the errors window.
  connect(azione(colonne, "Colonna Test", "ColonnaTest"), &QAction::triggered, this, [this] {
    AcquisisceTutto();
    PallaStop();
    ApriColonnaTest(contesto_, this, [this](const TErrore& e) { ApriEditoreErrore(e); });
    PallaStart();
    AggiornaCondizioni();
  });
  connect(azione(colonne, "Salva su Dis&co", "SalvaSuDisco"), &QAction::triggered, this, [this] {
    PallaStop();
    SalvaColonneSuDisco(this, Sistema().ListaColonne, contesto_.Cartelle);
    PallaStart();
  });
  QMenu* ordinamento = colonne->addMenu(QStringLiteral("Ordinamento"));
  ordinamento->setObjectName(QStringLiteral("MenuOrdinamento"));
  // A single lambda serves both entries, with daFile choosing the source. A true result from
  // ApriOrdinamento marks the system, and the title, modified.
  for (const bool daFile : {false, true}) {
    QAction* a = daFile ? azione(ordinamento, "Da File", "OrdinamentoFile")
                        : azione(ordinamento, "Da Memoria", "OrdinamentoMemoria");
    connect(a, &QAction::triggered, this, [this, daFile] {
      AcquisisceTutto();
      PallaStop();
      if (ApriOrdinamento(contesto_, this, daFile)) {
        Sistema().Modificato = true;
        setWindowModified(true);
      }
      PallaStart();
      AggiornaAbilitazioni();
      AggiornaStatusLine();
    });
  }
  connect(azione(colonne, "Generazione da Picchetto", "GenerazionePicchetto"), &QAction::triggered,
          this, [this] {
            AcquisisceTutto();
            PallaStop();
            // Generation may replace the column list, so the enabled commands and the count are
            // refreshed afterwards.
            ApriGenerazionePicchetto(contesto_, this);
            PallaStart();
            AggiornaAbilitazioni();
            AggiornaStatusLine();
          });
  connect(azione(colonne, "Operazioni", "Operazioni"), &QAction::triggered, this, [this] {
    PallaStop();
    ApriOperazioni(contesto_, this);
    PallaStart();
  });
  connect(azione(colonne, "Editor di Colonne", "EditorColonne"), &QAction::triggered, this, [this] {
    PallaStop();
    ApriEditorColonne(contesto_, this);
    PallaStart();
  });
  QMenu* convalida = colonne->addMenu(QStringLiteral("Convalida con Microgame"));
  connect(azione(convalida, "Da Memoria", "ConvalidaMemoria"), &QAction::triggered, this, [this] {
    PallaStop();
    ApriConvalidaDaMemoria(contesto_, this);
    PallaStart();
  });
  connect(azione(convalida, "Da File", "ConvalidaFile"), &QAction::triggered, this, [this] {
    PallaStop();
    ApriConvalidaDaFile(contesto_, this);
    PallaStart();
  });

  // Archive.
  QMenu* archivio = menuBar()->addMenu(QStringLiteral("&Archivio"));
  connect(azione(archivio, "Aggiornamento", "AggiornamentoArchivio"), &QAction::triggered, this,
          [this] {
            ApriAggiornamentoArchivio(contesto_, this);
            AggiornaAbilitazioni();
          });
  connect(azione(archivio, "Visualizzazione Condizioni", "VisualizzazioneCondizioni"),
          &QAction::triggered, this, [this] {
            PallaStop();
            ApriVisualizzazioneArchivio(contesto_, this, formSaver_.get());
            PallaStart();
          });
  connect(azione(archivio, "Backup", "BackupArchivio"), &QAction::triggered, this, [this] {
    // {SceltaFile, {}} hands the archive command the same file chooser that the system commands
    // use.
    EseguiBackupArchivio(contesto_, this, {SceltaFile, {}});
  });
  connect(azione(archivio, "Ripristino", "RipristinoArchivio"), &QAction::triggered, this, [this] {
    EseguiRipristinoArchivio(contesto_, this, {SceltaFile, {}});
    AggiornaAbilitazioni();
  });
  connect(azione(archivio, "Esportazione", "EsportazioneArchivio"), &QAction::triggered, this,
          [this] {
            ApriEsportazioneArchivio(contesto_, this, {SceltaFile, {}});
          });
  connect(azione(archivio, "Importa risultati da football.json...", "ImportaRisultati"),
          &QAction::triggered, this, [this] {
            EseguiImportaRisultati(contesto_, this);
            AggiornaAbilitazioni();
          });
  archivio->addSeparator();
  connect(
      azione(archivio, "Impostazioni di Ricerca", "ImpostazioniRicerca", "Ctrl+R"),
      &QAction::triggered, this, [this] {
        // The search settings are written to the configuration file only when the dialog is
        // accepted. A failed write shows an error message and nothing more.
        TFormImpostazioniRicerca f(contesto_.Configurazione.InfoStatistiche, contesto_.Archivio,
                                   this);
        if (f.exec() != QDialog::Accepted) return;
        if (!contesto_.Configurazione.Salva(
                TConfigurazione::NomeFile(contesto_.Cartelle.Configurazione), contesto_.Archivio)) {
          MessaggioProgramma(this, TipoMessaggio::Errore,
                             QStringLiteral("Impossibile Salvare la Configurazione"));
        }
      });

  // Internet.
  QMenu* internet = menuBar()->addMenu(QStringLiteral("Internet"));
  connect(azione(internet, "Aggiornamento Schedina", "AggiornamentoSchedina"), &QAction::triggered,
          this, [this] {
            AcquisisceTutto();
            // When the update succeeds, the editor is rewritten from the system and the title's
            // mark follows Modificato.
            if (AggiornamentoSchedina(contesto_, this)) {
              ImpostaTutto();
              setWindowModified(Sistema().Modificato);
            }
          });
  connect(azione(internet, "Aggiornamento Concorsi", "AggiornamentoConcorsi"), &QAction::triggered,
          this, [this] {
            PallaStop();
            AggiornamentoConcorsi(contesto_, this);
            PallaStart();
            AggiornaAbilitazioni();
          });
  connect(azione(internet, "Aggiornamento Campionati", "AggiornamentoCampionati"),
          &QAction::triggered, this, [this] {
            PallaStop();
            AggiornamentoCampionati(contesto_, this);
            PallaStart();
          });
  connect(azione(internet, "Aggiornamento di Quorvane Calvendo", "AggiornamentoProgramma"),
          &QAction::triggered, this, [this] {
            PallaStop();
            AggiornamentoProgramma(contesto_, this);
            PallaStart();
          });

  // Printing: the slips with their calibration, the summary sheet, the
  // printer's paper.
  QMenu* stampa = menuBar()->addMenu(QStringLiteral("Stam&pa"));
  connect(azione(stampa, "&Taratura Stampante", "TaraturaStampante"), &QAction::triggered, this,
          [this] { ApriTaratura(contesto_, this); });
  QMenu* stampaColonne = stampa->addMenu(QStringLiteral("&Stampa Colonne"));
  QAction* stampaMemoria = azione(stampaColonne, "Da Memoria", "StampaColonneMemoria", "F8");
  stampaMemoria->setIconText(QStringLiteral("Stampa Schedine"));
  connect(stampaMemoria, &QAction::triggered, this,
          [this] { StampaColonneDaMemoria(contesto_, this); });
  connect(azione(stampaColonne, "Da File ", "StampaColonneFile"), &QAction::triggered, this,
          [this] { StampaColonneDaFile(contesto_, this); });
  connect(azione(stampa, "Stampa &Prospetto", "StampaProspetto"), &QAction::triggered, this,
          [this] { ApriStampaProspetto(contesto_, this, formSaver_.get()); });
  connect(azione(stampa, "Imposta Stampante", "ImpostaStampante"), &QAction::triggered, this,
          [this] { ImpostaStampante(this); });

  // Betting shop.
  QMenu* ricevitoria = menuBar()->addMenu(QStringLiteral("Ricevitoria"));
  connect(azione(ricevitoria, "Schedine Automatiche", "SchedineAutomatiche", "F6"),
          &QAction::triggered, this, [this] {
            AcquisisceTutto();
            PallaStop();
            ApriSchedineAutomatiche(contesto_, this);
            PallaStart();
            AggiornaAbilitazioni();
            AggiornaStatusLine();
          });
  nonDisp(ricevitoria, "Dati Ricevitoria", "DatiRicevitoria");

  // Championships.
  QMenu* campionati = menuBar()->addMenu(QStringLiteral("Campionati"));
  connect(azione(campionati, "Risultati", "RisultatiCampionati"), &QAction::triggered, this,
          [this] {
            PallaStop();
            ApriRisultatiCampionati(contesto_, this);
            PallaStart();
          });
  connect(azione(campionati, "Analisi", "AnalisiCampionati"), &QAction::triggered, this, [this] {
    PallaStop();
    ApriAnalisiCampionati(contesto_, this, 0);
    PallaStart();
  });
  connect(azione(campionati, "Generazione Picchetto", "GenerazionePicchettoCampionati"),
          &QAction::triggered, this, [this] {
            AcquisisceTutto();
            PallaStop();
            // The result is kept before PallaStart runs. Only a change marks the system modified
            // and writes the new values back into the editor.
            const bool cambiato = ApriGeneratorePicchetti(contesto_, this);
            PallaStart();
            if (cambiato) {
              Sistema().Modificato = true;
              ImpostaTutto();
              setWindowModified(true);
            }
          });
  connect(azione(campionati, "Backup", "BackupCampionati"), &QAction::triggered, this,
          [this] { EseguiBackupCampionati(contesto_, this); });
  connect(azione(campionati, "Ripristino", "RipristinoCampionati"), &QAction::triggered, this,
          [this] { EseguiRipristinoCampionati(contesto_, this); });
  campionati->addSeparator();
  connect(azione(campionati, "Importa da football.json...", "ImportaCampionati"),
          &QAction::triggered, this, [this] { EseguiImportaCampionati(contesto_, this); });

  // Settings.
  QMenu* impostazioni = menuBar()->addMenu(QStringLiteral("&Impostazioni"));
  // One keyring object, a child of the window, serves every opening of the settings dialog.
  auto* portachiavi = new TPortachiavi(this);
  connect(azione(impostazioni, "Varie", "Impostazioni"), &QAction::triggered, this,
          [this, portachiavi] {
            TFormImpostazioni f(contesto_.Configurazione,
                                TConfigurazione::NomeFile(contesto_.Cartelle.Configurazione),
                                contesto_.Archivio, portachiavi, this);
            f.exec();
            // The settings may name another background picture, so the background is loaded again
            // whatever the dialog's result. The status line follows as well.
            CaricaSfondo();
            AggiornaStatusLine();
          });
  connect(azione(impostazioni, "Lista Condizioni Preset", "ListaCondizioniPreset"),
          &QAction::triggered, this, [this] {
            // The library editor does not mark the system modified. DopoCondizione(false) only
            // refreshes the check marks, the commands and the panels.
            ApriListaPreset(this, contesto_);
            DopoCondizione(false);
          });

  // Help.
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  // The help index stays disabled. Its icon text is what the tool bar shows for it.
  nonDisp(help, "Sommario", "Sommario")->setIconText(QStringLiteral("Aiuto"));
  QMenu* web = help->addMenu(QStringLiteral("Quorvane sul Web"));
  web->setEnabled(false);
  web->setToolTip(QString::fromUtf8(kNonDisponibile));
  connect(azione(help, "About", "About"), &QAction::triggered, this, [this] {
    QMessageBox::about(
        this, QStringLiteral("Quorvane Calvendo"),
        QStringLiteral("<b>Quorvane Calvendo %1</b><p>Sistemi per il Calvendo: pronostici, "
                       "condizionamenti, riduzioni, garanzie e spoglio.</p>")
            .arg(QString::fromStdString(TestoVersione())));
  });

  // Disabled commands say why in their tool tips.
  for (QMenu* m : menuBar()->findChildren<QMenu*>()) m->setToolTipsVisible(true);

  // The tool bar: the usual commands with separators between the groups.
  barraStrumenti_ = addToolBar(QStringLiteral("ToolBar"));
  barraStrumenti_->setObjectName(QStringLiteral("ToolBar"));
  barraStrumenti_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Four groups of up to three commands, with nullptr filling the unused slots. A separator
  // follows each group, and Help and Exit come last.
  const std::array<std::array<const char*, 4>, 4> gruppi{{
      {"Nuovo", "Carica", "Salva", nullptr},
      {"CalcoloColonne", "VisualizzaMemoria", "Spoglio", nullptr},
      {"StampaColonneMemoria", "StampaProspetto", nullptr, nullptr},
      {"AggiornamentoSchedina", "AggiornamentoConcorsi", "AggiornamentoCampionati", nullptr},
  }};
  for (const auto& g : gruppi) {
    for (const char* nome : g)
      if (nome != nullptr) barraStrumenti_->addAction(Azione(QString::fromUtf8(nome)));
    barraStrumenti_->addSeparator();
  }
  barraStrumenti_->addAction(Azione(QStringLiteral("Sommario")));
  barraStrumenti_->addAction(Azione(QStringLiteral("Uscita")));
}

// addToolBarBreak puts this bar on its own row under the main tool bar. The buttons share the
// menu's actions, so a click opens the same condition and the check state shows in both places.
// voci[i] is taken as the action made from kVociCondizioni[i], which holds because CreaMenu fills
// the menu with exactly those entries, in order.
void TFormPrinc::CreaBarraCondizioni() {
  // One two-letter button per condition, sharing the menu entry's command; its
  // hint is the condition's name.
  barraCondizioni_ = new QToolBar(QStringLiteral("Condizioni"), this);
  barraCondizioni_->setObjectName(QStringLiteral("Condizioni"));
  barraCondizioni_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, barraCondizioni_);
  const QList<QAction*> voci = menuCondizioni_->actions();
  for (std::size_t i = 0; i < kVociCondizioni.size(); ++i) {
    QAction* a = voci[static_cast<qsizetype>(i)];
    a->setIconText(QString::fromUtf8(kVociCondizioni[i].Sigla));
    barraCondizioni_->addAction(a);
    if (auto* b = qobject_cast<QToolButton*>(barraCondizioni_->widgetForAction(a))) {
      b->setToolTip(SenzaAcceleratore(QString::fromUtf8(kVociCondizioni[i].Testo)));
    }
  }
}

// The buttons and captions are children of the editor, so they move and scroll with the ticket.
// DisponiPulsantiSchedina finds them again by object name, so those names must not change.
void TFormPrinc::CreaPulsantiSchedina() {
  auto pulsante = [this](const char* testo, const char* nome) {
    auto* b = new QPushButton(QString::fromUtf8(testo), editSchedina_);
    b->setObjectName(QString::fromUtf8(nome));
    return b;
  };
  connect(pulsante("Incontri", "Incontri"), &QPushButton::clicked, this, &TFormPrinc::Incontri);
  connect(pulsante("Ordina", "Ordina"), &QPushButton::clicked, this, &TFormPrinc::Ordina);
  connect(pulsante("Azzera ", "Azzera"), &QPushButton::clicked, this, &TFormPrinc::Azzera);
  connect(pulsante("Archivio", "Archivio"), &QPushButton::clicked, this, [this] {
    // The form saver gives the dialog its remembered placement before exec and records it
    // afterwards.
    TFormAnalisiStorica f(contesto_.Archivio,
                          contesto_.Configurazione.InfoStatistiche.ClasseDiConcorsi, this);
    f.setObjectName(QStringLiteral("FormAnalisiStorica"));
    formSaver_->Ripristina(f);
    f.exec();
    formSaver_->Acquisisce(f);
  });
  analisi_ = pulsante("Analisi", "Analisi");
  connect(analisi_, &QPushButton::clicked, this, [this] {
    // The frequency analysis reads the column list held in memory. AggiornaAbilitazioni disables
    // this button while the list is empty.
    TFormFrequenzaColonne f(Sistema().ListaColonne, this);
    f.setObjectName(QStringLiteral("FormFrequenzaColonne"));
    formSaver_->Ripristina(f);
    f.exec();
    formSaver_->Acquisisce(f);
  });
  for (const char* nome : {"Concorso", "Picchetto", "Valori"}) {
    auto* l = new QLabel(QString::fromUtf8(nome), editSchedina_);
    l->setObjectName(QStringLiteral("Didascalia") + QString::fromUtf8(nome));
  }

  // One small analysis button per match, beside its row.
  for (int pos = 1; pos <= 23; ++pos) {
    if (!PosizioneConPartita(pos)) continue;
    auto* b = new QToolButton(editSchedina_);
    b->setObjectName(QStringLiteral("BtnPar%1").arg(pos));
    b->setProperty("tag", pos);
    b->setText(QStringLiteral("?"));
    b->setToolTip(QStringLiteral("Analisi dell'incontro"));
    b->setFocusPolicy(Qt::NoFocus);
    // The button's own position is captured, so the analysis opens on that match after the editor
    // has been read into the system.
    connect(b, &QToolButton::clicked, this, [this, pos] {
      AcquisisceTutto();
      PallaStop();
      ApriAnalisiCampionati(contesto_, this, pos);
      PallaStart();
    });
  }
}

void TFormPrinc::DisponiPulsantiSchedina() {
  // Measures of the editor at its own size, grown with it.
  auto s = [this](int pixel) { return editSchedina_->Scala(pixel); };
  const QRect partite = editSchedina_->EditPartite()->geometry();
  const QRect perc = editSchedina_->GrigliaPercentuali(0)->geometry();
  const QRect val = editSchedina_->GrigliaValori(0)->geometry();
  // A missing widget is skipped rather than placed.
  auto metti = [this](const char* nome, const QRect& r) {
    if (auto* w = editSchedina_->findChild<QWidget*>(QString::fromUtf8(nome))) w->setGeometry(r);
  };
  const QSize pulsante(s(66), s(22));
  metti("Incontri", QRect(QPoint(partite.left(), partite.top() - s(28)), pulsante));
  metti("Ordina", QRect(QPoint(partite.left() + s(70), partite.top() - s(28)), pulsante));
  metti("Azzera", QRect(QPoint(partite.left() + s(140), partite.top() - s(28)), pulsante));
  metti("Archivio", QRect(QPoint(perc.left(), s(8)), pulsante));
  metti("Analisi", QRect(QPoint(val.left(), s(8)), pulsante));
  const QRect numero = editSchedina_->EditNumero()->geometry();
  metti("DidascaliaConcorso", QRect(numero.left() - s(4), numero.top() - s(18), s(80), s(16)));
  metti("DidascaliaPicchetto", QRect(perc.left(), perc.top() - s(18), perc.width() + s(20), s(16)));
  metti("DidascaliaValori", QRect(val.left(), val.top() - s(18), val.width() + s(20), s(16)));

  // The per-match buttons: the copies follow the first with the gap between
  // the sections. The first button is one pixel taller than its copies, so
  // that the copies fall on the rows of the match grids (one row every
  // DeltaY pixels).
  const int x = partite.right() + 3;
  // Worked example with DeltaY 20. The first button is 21 high at partite.top(). The button with
  // k=2 and pos 2 starts at top+21, just below the first, and is 20 high. From pos 10, pos/10 adds
  // one kGapGruppi, and from pos 20 it adds two.
  const int altezza = editSchedina_->DeltaY() + 1;
  const int altezzaCopie = altezza - 1;
  int k = 1;
  for (int pos = 1; pos <= 23; ++pos) {
    if (!PosizioneConPartita(pos)) continue;
    auto* b = editSchedina_->findChild<QToolButton*>(QStringLiteral("BtnPar%1").arg(pos));
    // A position without its button is skipped without advancing k, so the next button takes its
    // row.
    if (b == nullptr) continue;
    if (k == 1) {
      b->setGeometry(x, partite.top(), s(18), altezza);
    } else {
      b->setGeometry(
          x, (pos / 10) * TEditSchedina::kGapGruppi + partite.top() + (k - 1) * altezzaCopie + 1,
          s(20), altezzaCopie);
    }
    ++k;
  }
}

// The picture is cleared first, so a failed load, or no name at all, leaves the plain background.
// An empty name shows nothing and reports nothing.
void TFormPrinc::CaricaSfondo() {
  auto* s = static_cast<TSfondo*>(sfondo_);
  s->Immagine = QPixmap();
  const QString nome = QString::fromStdString(contesto_.Configurazione.Sfondo.Testo());
  // The default picture is not installed with this version: without it the
  // window keeps its plain colour. A picture the user chose must load.
  const bool predefinito =
      nome == QString::fromStdString(contesto_.Configurazione.SfondoPredefinito());
  // Only a picture that fails to load while it should be loadable shows an error. A missing
  // default picture is passed over in silence.
  if (!nome.isEmpty() && !(predefinito && !QFileInfo::exists(nome))) {
    if (!s->Immagine.load(nome)) {
      MessaggioProgramma(this, TipoMessaggio::Errore,
                         QStringLiteral("Impossibile Caricare lo Sfondo"));
    }
  }
  s->update();
}

// Does nothing while the window is hidden; showEvent calls it again. Each pass tries deltaY+1, so
// deltaY ends at the largest value up to twice kDeltaY whose size plus 10 pixels fits the area
// both ways, or stays at kDeltaY when even kDeltaY+1 does not fit.
void TFormPrinc::Disponi() {
  if (!isVisible()) return;
  // The ticket grows with the window, one step of its row pitch at a time up
  // to twice its own size, as long as it fits without scroll bars; in a
  // window smaller than the ticket the area scrolls. The panel is 10 pixels
  // larger than the editor and sits in the middle of the area.
  constexpr int deltaYMassimo = 2 * TEditSchedina::kDeltaY;
  // The size the viewport would have without scroll bars, so the test is whether the ticket fits
  // without them.
  const QSize spazio = static_cast<TSfondo*>(sfondo_)->maximumViewportSize();
  int deltaY = TEditSchedina::kDeltaY;
  while (deltaY < deltaYMassimo) {
    const QSize dimensione = TEditSchedina::Dimensione(deltaY + 1) + QSize(10, 10);
    if (dimensione.width() > spazio.width() || dimensione.height() > spazio.height()) break;
    ++deltaY;
  }
  editSchedina_->SetDeltaY(deltaY);
  // The editor sits at (4,4) in the panel. The panel is 10 pixels larger both ways, which leaves a
  // margin on every side.
  pannello_->resize(editSchedina_->width() + 10, editSchedina_->height() + 10);
}

void TFormPrinc::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  // The base handler runs first, then the ticket is laid out again for the new size.
  Disponi();
}

void TFormPrinc::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  // The windows that live beside the main one stay in front of it.
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && ricalcolo_ != nullptr &&
      ricalcolo_->isVisible())
    ricalcolo_->raise();
  // While a development runs the main window is disabled; once enabled again
  // it shows the new columns.
  if (e->type() == QEvent::EnabledChange && isEnabled()) {
    AggiornaAbilitazioni();
    AggiornaStatusLine();
  }
}

// The program's windows ("Form..." dialogs) open at the size the user last
// gave them, in this run or an earlier one; the size is kept in the bar-layout
// file. Windows that place and size themselves are left alone.
//
// Every other dialog opens in the middle of the main window, each time, and
// at least as wide as its title. Message boxes are sized only as they show,
// after this filter: Qt centres them on the window they belong to. The
// recalculation window places itself beside the main window.
bool TFormPrinc::eventFilter(QObject* o, QEvent* e) {
  // Only show and hide events matter here. The filter always returns false, so the dialog gets
  // every event as usual.
  if (e->type() != QEvent::Show && e->type() != QEvent::Hide) return false;
  auto* d = qobject_cast<QDialog*>(o);
  // Only dialogs that are top-level windows are handled. Widgets and embedded dialogs pass
  // through.
  if (d == nullptr || !d->isWindow()) return false;
  // A window that closes may have changed the system: the title tells
  // whether it needs saving.
  if (e->type() == QEvent::Hide && contesto_.Sistema) setWindowModified(Sistema().Modificato);
  if (qobject_cast<QMessageBox*>(d) != nullptr) return false;
  const QString nome = d->objectName();
  // Fixed dialogs, and any dialog whose minimum size equals its maximum, are neither resized nor
  // remembered. The recalculation window is skipped entirely.
  if (nome == QStringLiteral("FormRicalcoloAutomatico")) return false;
  static const QStringList fisse{QStringLiteral("FormSviluppo"), QStringLiteral("FormAccorpamento"),
                                 QStringLiteral("FormAccorpa")};
  if (nome.startsWith(QStringLiteral("Form")) && !fisse.contains(nome) &&
      d->minimumSize() != d->maximumSize()) {
    // The size is stored under "Finestre/<name>" on hide and applied on show, never below the
    // minimum size. A missing or invalid entry leaves the dialog's own size.
    QSettings ini(NomeIni(), QSettings::IniFormat);
    const QString chiave = QStringLiteral("Finestre/") + nome;
    if (e->type() == QEvent::Hide) {
      ini.setValue(chiave, d->size());
    } else if (const QSize s = ini.value(chiave).toSize(); s.isValid()) {
      d->resize(s.expandedTo(d->minimumSize()));
    }
  }
  if (e->type() == QEvent::Show) {
    // Every dialog that reaches this point is widened to fit its title and, while the main window
    // is visible, centred on it.
    AllargaPerTitolo(d);
    if (isVisible()) CentraSullaFinestra(d, this);
  }
  return false;
}

// Saves both the bars' state and the window geometry. RipristinaDisposizione restores only the
// bars; the geometry waits for the first show.
void TFormPrinc::SalvaDisposizione() const {
  QSettings ini(NomeIni(), QSettings::IniFormat);
  ini.setValue(QStringLiteral("Barre/Stato"), saveState());
  ini.setValue(QStringLiteral("Finestra/Geometria"), saveGeometry());
}

void TFormPrinc::RipristinaDisposizione() {
  QSettings ini(NomeIni(), QSettings::IniFormat);
  restoreState(ini.value(QStringLiteral("Barre/Stato")).toByteArray());
}

// ---------------------------------------------------------------------------
// Showing and closing

void TFormPrinc::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // After the first show, each later show only lays the ticket out again.
  if (!primaVolta_) {
    Disponi();
    return;
  }
  primaVolta_ = false;
  // The plug-in folder is scanned once, on the first show only.
  ScansionePlugin();
  T_Sistema& s = Sistema();
  // A file given at construction takes precedence over the last ticket. A failed load keeps the
  // system unnamed and reports why.
  if (!fileSistemaIniziale_.isEmpty()) {
    std::string motivo;
    if (s.Carica(APercorso(fileSistemaIniziale_), &motivo)) {
      s.NomeSistema = fileSistemaIniziale_.toStdString();
    } else {
      ErroreCaricamentoSistema(fileSistemaIniziale_, motivo);
    }
  } else if (contesto_.Configurazione.SalvaCaricaSchedinaAuto) {
    CaricaUltimaSchedina();
  }
  // ImpostaTutto reports a change through ProcModifica, and that change marks the system modified.
  // Modificato is therefore cleared after each of its two calls.
  ImpostaTutto();
  s.Modificato = false;
  // The window opens maximized the first time, the desktop's way (its
  // title bar stays on the screen); afterwards it comes back where the user
  // left it.
  QSettings ini(NomeIni(), QSettings::IniFormat);
  const QByteArray geometria = ini.value(QStringLiteral("Finestra/Geometria")).toByteArray();
  // When there is no stored geometry, or restoreGeometry refuses it, the window opens maximized.
  if (geometria.isEmpty() || !restoreGeometry(geometria))
    setWindowState(windowState() | Qt::WindowMaximized);
  AggiornaAbilitazioni();
  ImpostaTutto();
  s.Modificato = false;
  setWindowModified(false);
  // The forecast is what the user enters most: the keys go there first.
  editSchedina_->GraphPronostico()->setFocus(Qt::OtherFocusReason);
  // Focus is set first; then the recalculation window appears beside the main one when the system
  // uses automatic recalculation.
  if (s.UsaRicalcolo()) ricalcolo_->MostraAccanto();
  Disponi();
}

// Cancel in Conferma keeps the window open. Otherwise the last ticket and the layout are saved and
// the whole application quits.
void TFormPrinc::closeEvent(QCloseEvent* e) {
  if (!Conferma(true)) {
    e->ignore();
    return;
  }
  SalvaUltimaSchedina();
  SalvaDisposizione();
  e->accept();
  QCoreApplication::quit();
}

void TFormPrinc::CaricaUltimaSchedina() {
  // Errors are not reported: the editor simply starts empty.
  T_Sistema& s = Sistema();
  CaricaFileSchedina(PercorsoUltimaSchedina(contesto_.Cartelle), s.NumeroConcorso, s.Schedina);
}

// AzioneUltimaSchedina decides from the file and the contest number whether to write, ask first,
// or skip. Only a Yes to the question leads to a write.
void TFormPrinc::SalvaUltimaSchedina() {
  if (!contesto_.Configurazione.SalvaCaricaSchedinaAuto) return;
  T_Sistema& s = Sistema();
  const auto nome = PercorsoUltimaSchedina(contesto_.Cartelle);
  switch (AzioneUltimaSchedina(nome, s.NumeroConcorso)) {
    case TAzioneUltimaSchedina::Salva:
      break;
    case TAzioneUltimaSchedina::Chiedi:
      if (MessaggioProgramma(
              this, TipoMessaggio::Informazione,
              QString::fromUtf8(kDomandaUltimaSchedina.data(),
                                static_cast<qsizetype>(kDomandaUltimaSchedina.size())),
              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
      break;
    case TAzioneUltimaSchedina::Nessuna:
      return;
  }
  SalvaFileSchedina(nome, s.NumeroConcorso, s.Schedina);
}

// ---------------------------------------------------------------------------
// Editor and system

void TFormPrinc::AcquisisceTutto() {
  // Modificato is set every time, whether or not anything changed. The archive's mask follows the
  // forecast just read.
  T_Sistema& s = Sistema();
  s.Schedina = editSchedina_->GetSchedina();
  s.Pronostico = editSchedina_->Pronostico();
  contesto_.Archivio.ImpostaMaschera(s.Pronostico);
  s.Picchetto = editSchedina_->GetPercentuali();
  s.Valori = editSchedina_->GetValori();
  s.Modificato = true;
  AggiornaAbilitazioni();
  AggiornaStatusLine();
}

void TFormPrinc::ImpostaTutto() {
  T_Sistema& s = Sistema();
  editSchedina_->SetFormatoSviluppo(s.Elaborazione.LunghezzaColonna);
  {
    // The editors take the system's values without reporting each one.
    const QSignalBlocker blocco(editSchedina_);
    editSchedina_->SetSchedina(s.Schedina);
    editSchedina_->SetPronostico(s.Pronostico);
    editSchedina_->SetPercentuali(s.Picchetto);
    editSchedina_->SetValori(s.Valori);
  }
  contesto_.Archivio.ImpostaMaschera(s.Pronostico);
  // setText runs outside the blocker, which blocks only the editor itself. textChanged therefore
  // reaches NumeroConcorsoModificato and marks the system modified.
  editSchedina_->EditNumero()->setText(QString::number(s.NumeroConcorso));
  AggiornaStatusLine();
  // Refreshes the lights and reports the change, which takes everything back
  // into the system: callers that have just loaded or saved clear Modificato.
  editSchedina_->ProcModifica();
  AggiornaAbilitazioni();
  AggiornaCondizioni();
}

// Text that NumeroConcorsoDaTesto rejects leaves the number unchanged, but still marks the system
// and the title modified.
void TFormPrinc::NumeroConcorsoModificato(const QString& testo) {
  if (const auto n = NumeroConcorsoDaTesto(testo.toStdString())) Sistema().NumeroConcorso = *n;
  Sistema().Modificato = true;
  setWindowModified(true);
}

// A change of signs makes the columns stale: they are dropped and the editor refreshes. A complete
// forecast is developed again when automatic recalculation is on.
void TFormPrinc::PronosticoModificato() {
  if (!isEnabled()) return;
  T_Sistema& s = Sistema();
  s.ListaColonne.Clear();
  editSchedina_->ProcModifica();
  RicalcolaSeCompleto();
}

void TFormPrinc::RicalcolaSeCompleto() {
  // With automatic recalculation on, a complete forecast is developed again
  // at once; the small window beside the main one shows the new count.
  T_Sistema& s = Sistema();
  // Nothing runs unless the forecast covers the column length and the system uses recalculation.
  if (!editSchedina_->PronosticoGlobaleCompleto(s.Elaborazione.LunghezzaColonna) ||
      !s.UsaRicalcolo())
    return;
  PallaStop();
  ricalcolo_->MostraAccanto();
  EseguiRicalcolo(contesto_, this, *ricalcolo_);
  PallaStart();
  AggiornaAbilitazioni();
  AggiornaStatusLine();
}

void TFormPrinc::AggiornaAbilitazioni() {
  // n is the column count. f is true when the forecast is complete, or when the columns come from
  // a source other than the forecast. a is true when the archive holds at least one contest. A
  // command marked unavailable stays disabled whatever these say.
  const T_Sistema& s = Sistema();
  const int n = s.ListaColonne.NumeroDiColonne;
  const bool f = editSchedina_->PronosticoGlobaleCompleto(s.Elaborazione.LunghezzaColonna) ||
                 s.Sorgente.Provenienza != kProvenienzaPronostico;
  const bool a = contesto_.Archivio.NumeroDiConcorsi() > 0;
  auto imposta = [this](const char* nome, bool attivo) {
    if (QAction* az = Azione(QString::fromUtf8(nome))) {
      az->setEnabled(attivo && !az->property("nonDisponibile").toBool());
    }
  };
  imposta("SalvaSuDisco", n > 0);
  menuCondizioni_->setEnabled(f);
  for (QAction* az : menuCondizioni_->actions())
    az->setEnabled(f && !az->property("nonDisponibile").toBool());
  barraCondizioni_->setEnabled(f);
  const bool percentuali = editSchedina_->PercentualiValide();
  // The values and percentages conditions need valid figures on top of f. The sort menu needs
  // valid percentages, and sorting from memory also needs columns.
  imposta("CondizioneVL", f && editSchedina_->ValoriValidi());
  imposta("CondizionePE", f && percentuali);
  if (QMenu* m = findChild<QMenu*>(QStringLiteral("MenuOrdinamento"))) m->setEnabled(percentuali);
  imposta("OrdinamentoMemoria", percentuali && n > 0);
  imposta("CalcoloColonne", f);
  imposta("AnalisiStatistica", a && f);
  imposta("VisualizzaMemoria", n > 0);
  imposta("StampaColonneMemoria", n > 0);
  imposta("Spoglio", n > 0);
  if (analisi_ != nullptr) analisi_->setEnabled(n > 0);
  // Validation from memory needs at least two columns.
  imposta("ConvalidaMemoria", n > 1);
  imposta("VisualizzazioneCondizioni", a);
}

void TFormPrinc::ApriCondizione(int indice) {
  // The click toggled the entry: while the dialog is open it shows the
  // condition's state, not the click's.
  AggiornaCondizioni();
  bool cambiato = false;
  // -1 opens Link and -2 opens Super Link. 1 to kNumeroCondizioni opens the manager's entry, and
  // an empty slot opens nothing. Any other index only refreshes.
  if (indice == -1) {
    cambiato = ApriLink(this, contesto_);
  } else if (indice == -2) {
    cambiato = ApriSuperLink(this, contesto_);
  } else if (indice > 0 && indice <= kNumeroCondizioni) {
    auto& lista = Sistema().Condizionamenti().Gestore.ListaCondizioni;
    if (T_Cond_Common* c = lista[static_cast<std::size_t>(indice)].get()) {
      cambiato = ModificaCondizione(this, contesto_, *c);
    }
  }
  DopoCondizione(cambiato);
}

void TFormPrinc::ApriEditoreErrore(const TErrore& errore) {
  // The dialog opens over the debugging window that asked for it.
  QWidget* sopra = QApplication::activeModalWidget();
  if (sopra == nullptr) sopra = this;
  bool cambiato = false;
  if (errore.ObjPtr != nullptr) {
    const int codice = errore.ObjPtr->Codice;
    // An element of a group is edited on its own.
    const bool elemento = codice > kNumeroCondizioni;
    cambiato = ModificaCondizione(sopra, contesto_, *errore.ObjPtr, elemento);
  } else if (errore.NomeCond.rfind("Super Link", 0) == 0) {
    cambiato = ApriSuperLink(sopra, contesto_);
  } else {
    // The recovery levels of a link and the errors allowed among all links.
    cambiato = ApriLink(sopra, contesto_);
  }
  DopoCondizione(cambiato);
}

// Only a change marks the title modified. The marks, the commands and the panels are refreshed in
// every case.
void TFormPrinc::DopoCondizione(bool cambiato) {
  if (cambiato) setWindowModified(true);
  AggiornaCondizioni();
  AggiornaAbilitazioni();
  AggiornaStatusLine();
}

void TFormPrinc::AggiornaCondizioni() {
  // Every condition first works out whether it is in use with the values it
  // holds now (a loaded or just edited condition has not been prepared for a
  // development yet); then every condition and the two link windows show
  // "pressed" when in use.
  TCondizionamenti& c = Sistema().Condizionamenti();
  auto& lista = c.Gestore.ListaCondizioni;
  for (auto& cond : lista) {
    if (cond) cond->ImpostaCampiUtilizzati();
  }
  // Slot 0 is skipped. The loop stops at the end of the shorter array, and slots with no action or
  // no condition are left as they are.
  for (std::size_t i = 1; i < azioniCondizioni_.size() && i < lista.size(); ++i) {
    if (azioniCondizioni_[i] != nullptr && lista[i]) {
      azioniCondizioni_[i]->setChecked(lista[i]->Utilizzato);
    }
  }
  c.Link.ImpostaLinkUtilizzati();
  c.SuperLink.ImpostaUsato();
  // These two actions are set in CreaMenu, so this method must not run before it.
  azioneLink_->setChecked(c.Link.AlmenoUno);
  azioneSuperLink_->setChecked(c.SuperLink.AlmenoUno);
}

QString TFormPrinc::TestoPannello(int i) const {
  // at() rejects an index outside the six panels instead of reading past them.
  return pannelli_.at(static_cast<std::size_t>(i))->text();
}

void TFormPrinc::AggiornaStatusLine() {
  T_Sistema& s = Sistema();
  QString colonne = QStringLiteral(" Colonne Finali : ");
  // The count and the cost appear only with at least one column. The cost is split among
  // Soci.Numero() participants through TestoCosto.
  if (s.ListaColonne.NumeroDiColonne >= 1) {
    colonne += TestoConteggio(s.ListaColonne.NumeroDiColonne) + QStringLiteral(" (€ ") +
               TestoCosto(s.ListaColonne.CalcolaCosto(), s.Soci.Numero()) + QStringLiteral(")");
  }
  pannelli_[0]->setText(QStringLiteral(" Doppie : ") + QString::number(NumeroDoppie(s.Pronostico)));
  pannelli_[1]->setText(QStringLiteral(" Triple : ") + QString::number(NumeroTriple(s.Pronostico)));
  pannelli_[2]->setText(QStringLiteral(" Ris. Esatti : ") +
                        QString::number(NumeroRisultati(s.Pronostico)));
  pannelli_[3]->setText(QStringLiteral(" Partite : ") +
                        QString::number(NumeroPartite(s.Pronostico)));
  pannelli_[5]->setText(colonne);
  // Each panel shows its whole text.
  for (std::size_t i = 0; i < pannelli_.size(); ++i) {
    if (i != 4)
      pannelli_[i]->setMinimumWidth(
          std::max(kLarghezzePannelli[i], pannelli_[i]->sizeHint().width()));
  }
  // "[*]": the desktop's mark of unsaved changes, shown while the system is
  // modified.
  setWindowTitle(TitoloFinestraPrincipale(
                     QFileInfo(QString::fromStdString(s.NomeSistema)).completeBaseName()) +
                 QStringLiteral("[*]"));
  setWindowModified(s.Modificato);
}

// ---------------------------------------------------------------------------
// System-file commands

bool TFormPrinc::Conferma(bool canAnnull) {
  // Returns true when the caller may go on: nothing is unsaved, the answer was No, or the answer
  // was Yes, whatever the save's outcome. canAnnull adds Cancel, the only answer that returns
  // false.
  T_Sistema& s = Sistema();
  if (!s.Modificato) return true;
  QMessageBox::StandardButtons pulsanti = QMessageBox::Yes | QMessageBox::No;
  if (canAnnull) pulsanti |= QMessageBox::Cancel;
  const auto r = MessaggioProgramma(
      this, TipoMessaggio::Informazione,
      QStringLiteral("Il Sistema non è stato salvato. Vuoi salvarlo ? "), pulsanti);
  if (r == QMessageBox::Cancel) return false;
  // A save that fails or is cancelled does not stop the caller.
  if (r == QMessageBox::Yes) Salva();
  return true;
}

void TFormPrinc::ErroreCaricamentoSistema(const QString& file, const std::string& motivo) {
  // The message names the file with the platform's separators, followed by the reason the model
  // gave.
  MessaggioProgramma(this, TipoMessaggio::Errore,
                     QStringLiteral("Impossibile Caricare il Sistema") + QStringLiteral("\n\n") +
                         QDir::toNativeSeparators(file) + QStringLiteral("\n") +
                         QString::fromStdString(motivo));
}

void TFormPrinc::Nuovo() {
  // After a confirmation, the system is emptied and shown, then counted as unmodified.
  if (!Conferma(true)) return;
  Sistema().Clear();
  ImpostaTutto();
  Sistema().Modificato = false;
  setWindowModified(false);
}

void TFormPrinc::Carica() {
  if (!Conferma(true)) return;
  T_Sistema& s = Sistema();
  // The chooser opens in the current system's folder with its file name proposed. The status line
  // refreshes even when nothing is chosen.
  const QFileInfo attuale(QString::fromStdString(s.NomeSistema));
  TDialogoFile d;
  d.Titolo = QStringLiteral("Caricare il Sistema");
  d.Filtro = QStringLiteral("Sistemi    (*.Bvs *.bvs *.BVS)");
  d.Estensione = QStringLiteral("Bvs");
  d.Cartella = attuale.absolutePath();
  d.Nome = attuale.fileName();
  const QString file = SceltaFile(this, d);
  if (!file.isEmpty()) {
    std::string motivo;
    if (s.Carica(APercorso(file), &motivo)) {
      s.NomeSistema = file.toStdString();
      ImpostaTutto();
      s.Modificato = false;
      if (s.UsaRicalcolo()) ricalcolo_->MostraAccanto();
    } else {
      // Nothing was taken over: the system, the window and the file are as
      // they were.
      ErroreCaricamentoSistema(file, motivo);
    }
  }
  AggiornaStatusLine();
}

bool TFormPrinc::Salva() {
  T_Sistema& s = Sistema();
  const QString nome = QFileInfo(QString::fromStdString(s.NomeSistema)).fileName();
  // A system still named "SENZANOME.BVS", in any letter case, on its first save goes through
  // SalvaCome to get a real name. Any other system is written under its current name, without
  // touching PrimaVoltaSN or calling ImpostaTutto.
  if (!s.PrimaVoltaSN || nome.compare(QStringLiteral("SENZANOME.BVS"), Qt::CaseInsensitive) != 0) {
    if (!s.Salva()) {
      MessaggioProgramma(this, TipoMessaggio::Errore,
                         QStringLiteral("Impossibile Salvare Il Sistema"));
      return false;
    }
    AggiornaStatusLine();
    return true;
  }
  return SalvaCome();
}

bool TFormPrinc::SalvaCome() {
  T_Sistema& s = Sistema();
  const QFileInfo attuale(QString::fromStdString(s.NomeSistema));
  TDialogoFile d;
  d.Salvataggio = true;
  d.Titolo = QStringLiteral("Salva il Sistema");
  d.Filtro = QStringLiteral("Sistemi (*.Bvs *.bvs *.BVS)");
  d.Estensione = QStringLiteral("Bvs");
  d.Cartella = attuale.absolutePath();
  d.Nome = attuale.fileName();
  const QString file = SceltaFile(this, d);
  // An empty choice, or No to overwriting, returns false and leaves the system's name as it was.
  if (file.isEmpty()) return false;
  if (QFileInfo::exists(file) &&
      MessaggioProgramma(this, TipoMessaggio::Conferma,
                         QStringLiteral("Il file esiste gia. Vuoi sovrascriverlo ? "),
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
    return false;
  }
  return SalvaConNome(file);
}

bool TFormPrinc::SalvaConNome(const QString& file) {
  T_Sistema& s = Sistema();
  // The name is set before the write, so after a failure the system keeps the new name, and the
  // title shows it through AggiornaStatusLine. On success ImpostaTutto marks the system modified,
  // which is why the flags are cleared after it.
  s.NomeSistema = file.toStdString();
  if (!s.Salva()) {
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       QStringLiteral("Impossibile Salvare Il Sistema"));
    AggiornaStatusLine();
    return false;
  }
  ImpostaTutto();
  s.PrimaVoltaSN = false;
  s.Modificato = false;
  setWindowModified(false);
  return true;
}

void TFormPrinc::Cancella() {
  TDialogoFile d;
  d.Titolo = QStringLiteral("Cancella Il Sistema");
  d.Filtro = QStringLiteral("Sistemi (*.Bvs *.bvs *.BVS)");
  d.Estensione = QStringLiteral("Bvs");
  // The chooser opens in the systems folder with no name proposed.
  d.Cartella = DaPercorso(contesto_.Cartelle.Sistemi);
  const QString file = SceltaFile(this, d);
  if (file.isEmpty()) return;
  QFile f(file);
  // Opening for reading checks that the chosen file exists and can be read before any question is
  // asked.
  if (!f.open(QIODevice::ReadOnly)) {
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       QStringLiteral("Impossibile Cancellare il Sistema"));
    return;
  }
  f.close();
  // The file goes to the desktop's trash, from where the user can get it
  // back; only when there is no trash is it deleted for good, after asking
  // again. Both questions default to "No".
  const QString percorso = QFileInfo(file).absoluteFilePath();
  if (MessaggioProgramma(this, TipoMessaggio::Conferma,
                         QStringLiteral("Vuoi Cancellare ") + percorso +
                             QStringLiteral("?\n\nIl file sarà spostato nel cestino."),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                         QMessageBox::No) != QMessageBox::Yes)
    return;
  // The file is in the trash, so there is nothing more to do.
  if (SpostaNelCestino(percorso)) return;
  if (!QFileInfo::exists(percorso)) return;  // gone meanwhile
  if (MessaggioProgramma(this, TipoMessaggio::Conferma,
                         QStringLiteral("Il cestino non è disponibile: il file ") + percorso +
                             QStringLiteral(" sarebbe cancellato definitivamente.\n\n"
                                            "Vuoi Cancellarlo definitivamente?"),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
    return;
  // Reached only after the second Yes; a failed removal is reported.
  if (!QFile::remove(percorso)) {
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       QStringLiteral("Impossibile Cancellare il Sistema"));
  }
}

void TFormPrinc::Commento() {
  T_Sistema& s = Sistema();
  QDialog d(this);
  d.setObjectName(QStringLiteral("FormCommento"));
  d.setWindowTitle(QStringLiteral("Commento"));
  auto* testo = new QPlainTextEdit(&d);
  testo->setObjectName(QStringLiteral("Testo"));
  // The comment's lines are joined with '\n' for editing and split on '\n' on the way back. An
  // empty text gives no lines at all rather than one empty line.
  QStringList righe;
  for (const std::string& r : s.Commento) righe << QString::fromStdString(r);
  testo->setPlainText(righe.join(QLatin1Char('\n')));
  auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
  connect(pulsanti, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  connect(pulsanti, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  auto* l = new QVBoxLayout(&d);
  l->addWidget(testo);
  l->addWidget(pulsanti);
  d.resize(480, 320);
  // Cancel leaves the comment untouched. OK marks the system modified even when the text did not
  // change.
  if (d.exec() != QDialog::Accepted) return;
  s.Commento.clear();
  const QString t = testo->toPlainText();
  if (!t.isEmpty())
    for (const QString& r : t.split(QLatin1Char('\n'))) s.Commento.push_back(r.toStdString());
  s.Modificato = true;
  setWindowModified(true);
}

// ---------------------------------------------------------------------------
// Ticket commands

void TFormPrinc::CaricaSchedina() {
  TDialogoFile d;
  d.Titolo = QStringLiteral("Carica la Schedina");
  d.Filtro = QStringLiteral("File di Schedina (*.Bsc *.bsc *.BSC)");
  d.Estensione = QStringLiteral("Bsc");
  d.Cartella = DaPercorso(contesto_.Cartelle.Schedine);
  const QString file = SceltaFile(this, d);
  if (file.isEmpty()) return;
  T_Sistema& s = Sistema();
  std::string motivo;
  // On success only the contest number and the ticket are replaced; ImpostaTutto then shows them
  // and refreshes the commands.
  if (!CaricaFileSchedina(APercorso(file), s.NumeroConcorso, s.Schedina, &motivo)) {
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       QStringLiteral("Impossibile Caricare la Schedina\n\n") +
                           QDir::toNativeSeparators(file) + QStringLiteral("\n") +
                           QString::fromStdString(motivo));
    return;
  }
  ImpostaTutto();
}

void TFormPrinc::SalvaSchedina() {
  // The editor is read first, so the file gets what the editor shows. A name without a suffix gets
  // ".Bsc", so "giornata" becomes "giornata.Bsc".
  AcquisisceTutto();
  TDialogoFile d;
  d.Salvataggio = true;
  d.Titolo = QStringLiteral("Salva la Schedina");
  d.Filtro = QStringLiteral("File di Schedina (*.Bsc *.bsc *.BSC)");
  d.Estensione = QStringLiteral("Bsc");
  d.Cartella = DaPercorso(contesto_.Cartelle.Schedine);
  QString file = SceltaFile(this, d);
  if (file.isEmpty()) return;
  if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".Bsc");
  const T_Sistema& s = Sistema();
  if (!SalvaFileSchedina(APercorso(file), s.NumeroConcorso, s.Schedina)) {
    MessaggioProgramma(this, TipoMessaggio::Errore,
                       QStringLiteral("Impossibile Salvare la Schedina"));
  }
}

void TFormPrinc::Azzera() {
  // Forecast, percentages, values and team names go; the contest number stays.
  T_Sistema& s = Sistema();
  {
    // The editor is cleared with its signals blocked, so no partial change is reported while it is
    // emptied.
    const QSignalBlocker blocco(editSchedina_);
    editSchedina_->SetPronostico(T_Colonna{});
    editSchedina_->SetPercentuali(T_Valori{});
    editSchedina_->SetValori(T_Valori{});
    editSchedina_->SetSchedina(T_Schedina{});
  }
  // The archive's mask and the column list are cleared too. AcquisisceTutto then takes the empty
  // editor back into the system and marks it modified.
  contesto_.Archivio.ImpostaMaschera(T_Colonna{});
  s.ListaColonne.Clear();
  editSchedina_->ProcModifica();
  AcquisisceTutto();
}

void TFormPrinc::Incontri() {
  AcquisisceTutto();
  PallaStop();
  // The result is kept before PallaStart runs. ImpostaTutto shows any new match selection, and the
  // title's mark follows Modificato.
  const bool cambiato = ApriSelezioneIncontri(contesto_, this);
  PallaStart();
  if (cambiato) Sistema().Modificato = true;
  ImpostaTutto();
  setWindowModified(Sistema().Modificato);
}

void TFormPrinc::Ordina() {
  AcquisisceTutto();
  // Only a true result from OrdinaPartite, the sort dialog, marks the system modified; the editor
  // is then rewritten from the ticket.
  if (OrdinaPartite(this, Sistema().Schedina)) Sistema().Modificato = true;
  ImpostaTutto();
  setWindowModified(Sistema().Modificato);
}

// ---------------------------------------------------------------------------
// Plug-ins

void TFormPrinc::ScansionePlugin() {
  // Every program in the program folder's "Plug-ins" becomes a command of
  // "Elaborazione", named after its file.
  const QDir cartella(DaPercorso(contesto_.Cartelle.Programma / "Plug-ins"));
  // A missing folder adds nothing. The submenu is created at the first executable found, so no
  // empty submenu appears. The files are sorted by name, ignoring case.
  if (!cartella.exists()) return;
  const QFileInfoList file =
      cartella.entryInfoList(QDir::Files | QDir::Executable, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& fi : file) {
    if (menuPlugin_ == nullptr) {
      menuPlugin_ = menuElaborazione_->addMenu(QStringLiteral("Plug-ins"));
      menuPlugin_->setObjectName(QStringLiteral("MenuPlugin"));
    }
    QAction* a = menuPlugin_->addAction(fi.completeBaseName());
    a->setData(fi.absoluteFilePath());
    // Each command keeps the program's full path in its data, and that path is what AvviaPlugin
    // receives.
    connect(a, &QAction::triggered, this, [this, a] { AvviaPlugin(a->data().toString()); });
  }
}

void TFormPrinc::AvviaPlugin(const QString& percorso) {
  // The program is started on its own, without arguments and without a shell.
  if (QProcess::startDetached(percorso, {})) return;
  // When the start fails, the message text is chosen by what the file check finds: a missing file,
  // a file that is not executable, or any other failure.
  const QFileInfo fi(percorso);
  QString motivo;
  if (!fi.exists())
    motivo = QStringLiteral("2: File \"%1\" not found").arg(percorso);
  else if (!fi.isExecutable())
    motivo = QStringLiteral("5: Access denied");
  else
    motivo = QStringLiteral("11: Damaged or invalid exe");
  MessaggioProgramma(this, TipoMessaggio::Errore, QStringLiteral("ShellExecute error #") + motivo);
}

}  // namespace calvendo::ui
