// The column tools driven offscreen from the keyboard: the column editor
// (typing rules, saving and reloading, the unsaved-changes question, its
// tools), the operations between column files (the result told and
// written, stopping by closing the window), the ordering window ("Inserisci
// in Memoria", "Salva su File", the spin boxes that push each other) and
// "Colonna Test" (the conditions listed for a typed column). Every window is
// also opened twice and shrunk to its smallest size.
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "conditions/CondizioniSegni.h"
#include "document/Contesto.h"
#include "document/OrdinamentoColonne.h"
#include "tests/Aiuti.h"
#include "ui/EditColonna.h"
#include "ui/FormColonnaTest.h"
#include "ui/FormEditorColonnare.h"
#include "ui/FormOperazioni.h"
#include "ui/FormOrdinamento.h"
#include "ui/PannelloSc.h"
#include "ui/StrumentiColonne.h"

using namespace calvendo;
using namespace calvendo::ui;
using calvendo::test::P;

namespace {

using TColonne = std::vector<T_Colonna>;

struct Ambiente {
  QTemporaryDir dir;
  TContestoProgramma c{test::CartelleDiProva(dir.path().toStdString())};
  std::filesystem::path Colonne(const std::string& nome) const { return c.Cartelle.Colonne / nome; }
};

void ScriviFile(const std::filesystem::path& nome, const TColonne& colonne) {
  std::ofstream f(nome, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(colonne.data()),
          static_cast<std::streamsize>(colonne.size() * sizeof(T_Colonna)));
}

TColonne LeggiFile(const std::filesystem::path& nome) {
  std::ifstream f(nome, std::ios::binary);
  std::vector<char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  TColonne r(b.size() / sizeof(T_Colonna));
  std::memcpy(r.data(), b.data(), r.size() * sizeof(T_Colonna));
  return r;
}

// Answers the message boxes that open while it lives, in order, with the
// given buttons (OK when the list is over), once each, keeping their texts.
class TRisposte {
 public:
  explicit TRisposte(std::vector<QMessageBox::StandardButton> pulsanti = {})
      : pulsanti_(std::move(pulsanti)) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible() || box == ultimo_) return;
      ultimo_ = box;
      testi << box->text();
      const std::size_t i = static_cast<std::size_t>(testi.size() - 1);
      const auto pulsante = i < pulsanti_.size() ? pulsanti_[i] : QMessageBox::Ok;
      if (QAbstractButton* b = box->button(pulsante)) {
        b->click();
      } else {
        box->close();
      }
    });
    timer_.start();
  }
  QStringList testi;

 private:
  std::vector<QMessageBox::StandardButton> pulsanti_;
  QPointer<QMessageBox> ultimo_;
  QTimer timer_;
};

// Runs azione once, on the next modal window of class T.
template <class T>
void QuandoAperta(const std::function<void(T*)>& azione) {
  auto* sonda = new QTimer(qApp);
  sonda->setInterval(5);
  QObject::connect(sonda, &QTimer::timeout, [sonda, azione] {
    auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
    if (w == nullptr || !w->isVisible()) return;
    sonda->stop();
    sonda->deleteLater();
    azione(w);
  });
  sonda->start();
}

// Types the cells of one grid column from the current cell down, Enter
// after each: 15 cells bring the cursor to the top of the next column.
void Digita(QWidget* griglia, const QStringList& celle) {
  for (const QString& t : celle) {
    if (!t.isEmpty()) QTest::keyClicks(griglia, t);
    QTest::keyClick(griglia, Qt::Key_Return);
  }
}

QStringList Celle(const QTableWidget* g, int colonna) {
  QStringList r;
  for (int riga = 0; riga < 15; ++riga) r << g->item(riga, colonna)->text();
  return r;
}

bool Attiva(QWidget& w) {
  w.show();
  w.activateWindow();
  return QTest::qWaitForWindowActive(&w);
}

// The window takes the keys again, as when a window over it has closed (the
// desktop's window manager does it; the offscreen platform needs telling).
bool Riattiva(QWidget& w) {
  w.activateWindow();
  if (!QTest::qWaitForWindowActive(&w)) return false;
  if (QApplication::activeWindow() != &w) QApplication::setActiveWindow(&w);
  return QApplication::activeWindow() == &w;
}

// The widget lies whole inside the window and can be seen.
bool Visibile(const QWidget* w) {
  if (!w->isVisible() || w->width() <= 0 || w->height() <= 0) return false;
  const QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
  return w->window()->rect().contains(r);
}

const T_Colonna C1 = P("1 1 1 . . . 1 1 1 . . . 0-0 . .");
const T_Colonna C2 = P("X 1 1 . . . 1 1 1 . . . 0-0 . .");
const T_Colonna C3 = P("1 2 X 2 . . 2 2 1 . . . A . .");
const T_Colonna C4 = P("2 2 2 . . . X X X . . . 1-0 . .");
const T_Colonna C5 = P("2 2 2 . . . X X X . . . 0-1 . .");

// Quarters of a hundred: the products are exact, so a direct sort on them
// is the reference.
T_Valori PicchettoDiProva() {
  T_Valori v{};
  const int righe[12][3] = {{50, 25, 25}, {25, 50, 25}, {75, 25, 0},  {25, 75, 0},
                            {25, 25, 50}, {50, 50, 0},  {25, 75, 0},  {50, 25, 25},
                            {0, 50, 50},  {75, 0, 25},  {25, 25, 50}, {100, 0, 0}};
  for (int m = 1; m <= 12; ++m) {
    v[static_cast<std::size_t>(PosizioneDiPartita(m))] = {righe[m - 1][0], righe[m - 1][1],
                                                          righe[m - 1][2]};
  }
  return v;
}

TColonne OrdinateDirettamente(const TColonne& colonne, int lunghezza, const T_Valori& v) {
  std::vector<std::pair<double, T_Colonna>> r;
  for (const T_Colonna& c : colonne) {
    for (const T_Colonna& s : test::Elenco(c, lunghezza)) {
      double p = 100;
      for (int m = 1; m <= 12; ++m) {
        const auto pos = static_cast<std::size_t>(PosizioneDiPartita(m));
        const TValoreSegni& e = v[pos];
        if (s.Segni[pos] == kSegno1) p = p * e.Segno1 / 100;
        if (s.Segni[pos] == kSegnoX) p = p * e.SegnoX / 100;
        if (s.Segni[pos] == kSegno2) p = p * e.Segno2 / 100;
      }
      r.emplace_back(p, s);
    }
  }
  std::stable_sort(r.begin(), r.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  TColonne o;
  for (const auto& [p, c] : r) o.push_back(c);
  return o;
}

}  // namespace

class TestStrumentiColonne : public QObject {
  Q_OBJECT
 private slots:
  // -------------------------------------------------------------------------
  // Column editor

  void editorEditsAreSavedAndReloaded() {
    Ambiente a;
    {
      TFormEditorColonnare f(a.c);
      QVERIFY(Attiva(f));
      QCOMPARE(f.windowTitle(), QStringLiteral("Editor Colonnare - Personali.Bcl"));
      TGrigliaEditor* g = f.Griglia();
      QCOMPARE(g->currentRow(), 0);
      QCOMPARE(g->currentColumn(), 0);
      // Lower case becomes upper case; a sign twice, a sign in a score row,
      // a score character in a sign row are refused.
      Digita(g, {"1", "xx", "23", "", "", "", "1-", "1", "1", "", "", "", "1-0", "a", ""});
      QCOMPARE(g->currentRow(), 0);
      QCOMPARE(g->currentColumn(), 1);
      QCOMPARE(Celle(g, 0),
               (QStringList{"1", "X", "2", "", "", "", "1", "1", "1", "", "", "", "1-0", "A", ""}));
      QVERIFY(f.Editor().DatiModificati);
      Digita(g, {"2x", "2", "2", "1", "", "", "x", "x", "x", "", "", "", "3-2", "", "0-0"});
      QTest::keyClick(g, Qt::Key_S, Qt::ControlModifier);
      QVERIFY(!f.Editor().DatiModificati);
    }
    const TColonne attese = {P("1 X 2 . . . 1 1 1 . . . 1-0 A ."),
                             P("X2 2 2 1 . . X X X . . . 3-2 . 0-0")};
    QCOMPARE(LeggiFile(a.Colonne("Personali.Bcl")), attese);

    // Opened again: the personal columns come back, "1-0" as "1-0".
    TFormEditorColonnare f(a.c);
    QVERIFY(Attiva(f));
    TGrigliaEditor* g = f.Griglia();
    QCOMPARE(f.Editor().Colonne, attese);
    QCOMPARE(Celle(g, 0)[12], QStringLiteral("1-0"));
    QCOMPARE(Celle(g, 1)[0], QStringLiteral("X2"));
    QVERIFY(!f.Editor().DatiModificati);

    // "3-3" is no score: saving stops on that cell, the file stays.
    for (int i = 0; i < 12; ++i) QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(g->currentRow(), 12);
    QTest::keyClick(g, Qt::Key_Delete);
    QTest::keyClicks(g, QStringLiteral("3-3"));
    QTest::keyClick(g, Qt::Key_Up);
    {
      TRisposte r;
      QTest::keyClick(g, Qt::Key_S, Qt::ControlModifier);
      QCOMPARE(r.testi, QStringList{QStringLiteral("Il risultato non è valido")});
    }
    QVERIFY(Riattiva(f));
    QCOMPARE(g->currentRow(), 12);
    QCOMPARE(g->currentColumn(), 0);
    QCOMPARE(LeggiFile(a.Colonne("Personali.Bcl")), attese);
    // Put right, it saves.
    QTest::keyClick(g, Qt::Key_Backspace);
    QTest::keyClick(g, Qt::Key_Backspace);
    QTest::keyClick(g, Qt::Key_Backspace);
    QTest::keyClicks(g, QStringLiteral("2-2"));
    QTest::keyClick(g, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(LeggiFile(a.Colonne("Personali.Bcl")),
             (TColonne{P("1 X 2 . . . 1 1 1 . . . 2-2 A ."), attese[1]}));
  }

  void editorChecksTheSectionsBeforeSaving() {
    Ambiente a;
    TFormEditorColonnare f(a.c);
    QVERIFY(Attiva(f));
    TGrigliaEditor* g = f.Griglia();
    Digita(g, {"1", "1", "1", "", "", "", "1", "1", "1", "", "", "", "0-0", "", ""});
    // The second column plays only two matches of section 2.
    Digita(g, {"1", "1", "1", "", "", "", "1", "1", "", "", "", "", "0-0", "", ""});
    TRisposte r;
    QTest::keyClick(g, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(r.testi, QStringList{QStringLiteral("La seconda sezione contiene meno di 3 segni")});
    // The column and the section's first row are selected.
    QCOMPARE(g->currentColumn(), 1);
    QCOMPARE(g->currentRow(), 6);
    QVERIFY(!std::filesystem::exists(a.Colonne("Personali.Bcl")));
  }

  void editorAsksBeforeDroppingUnsavedColumns() {
    Ambiente a;
    const QStringList colonna = {"1", "X", "2", "", "", "", "1", "1", "1", "", "", "", "A", "", ""};
    {
      TFormEditorColonnare f(a.c);
      QVERIFY(Attiva(f));
      Digita(f.Griglia(), colonna);
      // Cancel: the window stays with its columns.
      TRisposte annulla({QMessageBox::Cancel});
      QTest::keyClick(f.Griglia(), Qt::Key_Escape);
      QCOMPARE(annulla.testi,
               QStringList{QStringLiteral("Le colonne non sono state salvate. Vuoi salvarle ? ")});
      QVERIFY(f.isVisible());
      QCOMPARE(f.Editor().Colonne.size(), std::size_t{1});
    }
    {
      TFormEditorColonnare f(a.c);
      QVERIFY(Attiva(f));
      Digita(f.Griglia(), colonna);
      // No: closed, nothing written.
      TRisposte no({QMessageBox::No});
      QTest::keyClick(f.Griglia(), Qt::Key_Escape);
      QCOMPARE(no.testi.size(), 1);
      QVERIFY(!f.isVisible());
      QVERIFY(!std::filesystem::exists(a.Colonne("Personali.Bcl")));
    }
    {
      TFormEditorColonnare f(a.c);
      QVERIFY(Attiva(f));
      Digita(f.Griglia(), colonna);
      // Yes: saved, then closed.
      TRisposte si({QMessageBox::Yes});
      QTest::keyClick(f.Griglia(), Qt::Key_Escape);
      QCOMPARE(si.testi.size(), 1);
      QVERIFY(!f.isVisible());
      QCOMPARE(LeggiFile(a.Colonne("Personali.Bcl")), TColonne{P("1 X 2 . . . 1 1 1 . . . A . .")});
    }
    {
      // Loading another file over unsaved changes asks too; Cancel keeps
      // the columns and never opens the file dialog.
      TFormEditorColonnare f(a.c);
      QVERIFY(Attiva(f));
      int dialoghi = 0;
      f.ChiediFile = [&](QWidget*, const TDialogoFile&) {
        ++dialoghi;
        return QString();
      };
      QTest::keyClicks(f.Griglia(), QStringLiteral("2"));
      TRisposte annulla({QMessageBox::Cancel});
      QTest::keyClick(f.Griglia(), Qt::Key_O, Qt::ControlModifier);
      QCOMPARE(annulla.testi.size(), 1);
      QCOMPARE(dialoghi, 0);
      QCOMPARE(f.Griglia()->item(0, 0)->text(), QStringLiteral("12"));
    }
    // Without changes nothing is asked.
    TFormEditorColonnare f(a.c);
    QVERIFY(Attiva(f));
    TRisposte nessuna;
    QTest::keyClick(f.Griglia(), Qt::Key_Escape);
    QVERIFY(!f.isVisible());
    QVERIFY(nessuna.testi.isEmpty());
  }

  void editorToolsFromTheKeyboard() {
    Ambiente a;
    ScriviFile(a.Colonne("cinque.Bcl"), {C1, C2, C3, C4, C5});
    TFormEditorColonnare f(a.c);
    QVERIFY(Attiva(f));
    f.ChiediFile = [&](QWidget*, const TDialogoFile& d) {
      return d.Salvataggio ? TestoPercorso(a.Colonne("copia.Bcl"))
                           : TestoPercorso(a.Colonne("cinque.Bcl"));
    };
    TGrigliaEditor* g = f.Griglia();
    QTest::keyClick(g, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(f.windowTitle(), QStringLiteral("Editor Colonnare - cinque.Bcl"));
    QCOMPARE(f.Editor().Colonne, (TColonne{C1, C2, C3, C4, C5}));
    QCOMPARE(g->horizontalHeaderItem(0)->text(), QStringLiteral("1"));

    // An empty column before the third, then deleted again.
    QTest::keyClick(g, Qt::Key_Right);
    QTest::keyClick(g, Qt::Key_Right);
    QTest::keyClick(g, Qt::Key_Insert);
    QCOMPARE(f.Editor().Colonne, (TColonne{C1, C2, T_Colonna{}, C3, C4, C5}));
    QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(f.Editor().Colonne, (TColonne{C1, C2, C3, C4, C5}));

    // "Cancella Gruppi di Combinazioni": 1 and 2 proposed; 2 to 3 chosen.
    bool proposti = false;
    QuandoAperta<QDialog>([&](QDialog* d) {
      QCOMPARE(d->windowTitle(), QStringLiteral("Cancella il Gruppo di Colonne"));
      auto* prima = d->findChild<QSpinBox*>(QStringLiteral("Prima"));
      auto* ultima = d->findChild<QSpinBox*>(QStringLiteral("Ultima"));
      proposti = prima->value() == 1 && ultima->value() == 2;
      QTest::keyClick(prima, Qt::Key_Up);
      ultima->selectAll();
      QTest::keyClicks(ultima, QStringLiteral("3"));
      QTest::keyClick(ultima, Qt::Key_Return);
      // A dialog still open would block the test: close it so it fails.
      if (d->isVisible()) d->reject();
    });
    QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(proposti);
    QVERIFY(Riattiva(f));
    QCOMPARE(f.Editor().Colonne, (TColonne{C1, C4, C5}));

    // "Salta alla Colonna" 3, "Salta alla Prima", "Salta all'ultima".
    QuandoAperta<QInputDialog>([](QInputDialog* d) {
      auto* numero = d->findChild<QSpinBox*>();
      numero->selectAll();
      QTest::keyClicks(numero, QStringLiteral("3"));
      QTest::keyClick(numero, Qt::Key_Return);
      if (d->isVisible()) d->reject();
    });
    QTest::keyClick(g, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(Riattiva(f));
    QCOMPARE(f.Scorrimento(), 2);
    QCOMPARE(g->horizontalHeaderItem(0)->text(), QStringLiteral("3"));
    QCOMPARE(f.PosizioneCorrente(), 2);
    QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(f.Scorrimento(), 0);
    QCOMPARE(f.PosizioneCorrente(), 0);
    QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(f.PosizioneCorrente(), 2);

    // "Ordina": by the signs of slots 1-12.
    f.Editor().Colonne = {C3, C1, C2};
    f.AggiornaVista();
    QTest::keyClick(g, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(f.Editor().Colonne, (TColonne{C1, C3, C2}));
    QCOMPARE(Celle(g, 1)[3], QStringLiteral("2"));

    // "Stampa su Schedine": the columns that are not empty, the file's name.
    TColonne stampate;
    QString nome;
    f.StampaSchedine = [&](const TColonne& c, const QString& n) {
      stampate = c;
      nome = n;
    };
    QTest::keyClick(g, Qt::Key_Insert);
    QTest::keyClick(g, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(stampate, (TColonne{C1, C3, C2}));
    QCOMPARE(nome, QStringLiteral("cinque"));

    // "Salva Colonne con Nome", then the title follows the new file.
    QTest::keyClick(g, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(LeggiFile(a.Colonne("copia.Bcl")), (TColonne{C1, C3, C2}));
    QCOMPARE(f.windowTitle(), QStringLiteral("Editor Colonnare - copia.Bcl"));
    // Saving over an existing file asks first; No leaves it.
    ScriviFile(a.Colonne("copia.Bcl"), {C5});
    TRisposte no({QMessageBox::No});
    QTest::keyClick(g, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(no.testi, QStringList{QStringLiteral("Il file esiste gia. Vuoi sovrascriverlo ? ")});
    QCOMPARE(LeggiFile(a.Colonne("copia.Bcl")), TColonne{C5});
  }

  void editorScrollsAndGrowsItsRange() {
    Ambiente a;
    TFormEditorColonnare f(a.c);
    QVERIFY(Attiva(f));
    TGrigliaEditor* g = f.Griglia();
    const int visibili = f.ColonneVisibili();
    QVERIFY(visibili >= 2);
    QCOMPARE(f.BarraScorrimento()->maximum(), 200);
    // Enter past the last visible column moves the view by one.
    for (int c = 0; c < visibili; ++c) {
      Digita(g, {"1", "1", "1", "", "", "", "X", "X", "X", "", "", "", "A", "", ""});
    }
    QCOMPARE(f.Scorrimento(), 1);
    QCOMPARE(g->currentColumn(), visibili - 1);
    QCOMPARE(f.Editor().Numero(), static_cast<std::int64_t>(visibili));
    // Far on, the range grows and a column typed there keeps its place.
    f.BarraScorrimento()->setValue(190);
    QCOMPARE(f.Scorrimento(), 190);
    QVERIFY(f.BarraScorrimento()->maximum() >= 390);
    g->setCurrentCell(0, 0);
    Digita(g, {"2", "2", "2", "", "", "", "2", "2", "2", "", "", "", "0-1", "", ""});
    QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(f.Editor().Numero(), 191);
    QCOMPARE(f.Editor().Colonne[190], P("2 2 2 . . . 2 2 2 . . . 0-1 . ."));
    // Saving keeps only the columns typed.
    QTest::keyClick(g, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(LeggiFile(a.Colonne("Personali.Bcl")).size(), static_cast<std::size_t>(visibili + 1));
  }

  // -------------------------------------------------------------------------
  // Operations between column files

  void operationsTellAndWriteTheirResult() {
    Ambiente a;
    ScriviFile(a.Colonne("primo.Bcl"), {C1, C2, C1, C3});
    ScriviFile(a.Colonne("secondo.Bcl"), {C3, C4, C4, C1, C2, C3});
    TFormOperazioni f(a.c);
    QVERIFY(Attiva(f));
    QCOMPARE(f.windowTitle(), QStringLiteral("Operazioni su File Colonnari"));
    QCOMPARE(f.EtichettaPrimo()->text(), QStringLiteral("&Primo file"));
    QVERIFY(f.EditSecondo()->isVisible());

    // From the keyboard: the mode by its letter, the names typed without
    // folder and extension, Enter runs it.
    struct Caso {
      Qt::Key lettera;
      TColonne atteso;
    };
    const Caso casi[] = {
        {Qt::Key_O, {C1, C2, C3, C4}},
        {Qt::Key_N, {C3, C1, C2, C3}},
        {Qt::Key_X, {C1, C3}},
    };
    for (const Caso& c : casi) {
      QVERIFY(Riattiva(f));
      // A mnemonic presses a button as a click the user sees, a moment later.
      QTest::keyClick(&f, c.lettera, Qt::AltModifier);
      QTRY_VERIFY(QApplication::focusWidget() != nullptr &&
                  qobject_cast<QRadioButton*>(QApplication::focusWidget())->isChecked());
      QTest::keyClick(&f, Qt::Key_P, Qt::AltModifier);
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.EditPrimo()));
      f.EditPrimo()->clear();
      QTest::keyClicks(f.EditPrimo(), QStringLiteral("primo"));
      QTest::keyClick(&f, Qt::Key_S, Qt::AltModifier);
      f.EditSecondo()->clear();
      QTest::keyClicks(f.EditSecondo(), QStringLiteral("secondo.Bcl"));
      QTest::keyClick(&f, Qt::Key_R, Qt::AltModifier);
      f.EditUscita()->clear();
      QTest::keyClicks(f.EditUscita(), QStringLiteral("risultato"));
      std::filesystem::remove(a.Colonne("risultato.Bcl"));
      TRisposte r;
      QTest::keyClick(f.EditUscita(), Qt::Key_Return);
      QCOMPARE(r.testi, QStringList{QStringLiteral("Colonne Ottenute : %1").arg(c.atteso.size())});
      QCOMPARE(LeggiFile(a.Colonne("risultato.Bcl")), c.atteso);
      QCOMPARE(f.Gauge()->value(), 100);
    }

    // A file with itself under XOR: nothing comes out, no file is made.
    f.RadioXor()->setChecked(true);
    f.EditSecondo()->setText(QStringLiteral("primo"));
    f.EditUscita()->setText(QStringLiteral("vuoto"));
    {
      TRisposte r;
      QTest::mouseClick(f.PulsanteEsegui(), Qt::LeftButton);
      QCOMPARE(r.testi, QStringList{QStringLiteral("Colonne Ottenute : 0  Nessun File Creato")});
    }
    QVERIFY(!std::filesystem::exists(a.Colonne("vuoto.Bcl")));

    // A missing file: the error, with the file named.
    f.EditSecondo()->setText(QStringLiteral("manca"));
    {
      TRisposte r;
      QTest::mouseClick(f.PulsanteEsegui(), Qt::LeftButton);
      QCOMPARE(r.testi.size(), 1);
      QVERIFY(
          r.testi[0].startsWith(QStringLiteral("Impossibile Effettuare le Operazioni Sui File")));
      QVERIFY(r.testi[0].contains(QStringLiteral("manca.Bcl")));
    }

    // The shuffler: one file, its own label; the result holds the same
    // columns.
    QVERIFY(Riattiva(f));
    QTest::keyClick(&f, Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(f.RadioDisordinatore()->isChecked());
    QCOMPARE(f.EtichettaPrimo()->text(), QStringLiteral("File da &disordinare"));
    QVERIFY(!f.EditSecondo()->isVisible());
    QVERIFY(!f.SfogliaSecondo()->isVisible());
    QVERIFY(!f.EtichettaSecondo()->isVisible());
    f.EditUscita()->setText(QStringLiteral("disordinato"));
    {
      TRisposte r;
      QTest::mouseClick(f.PulsanteEsegui(), Qt::LeftButton);
      QCOMPARE(r.testi, QStringList{QStringLiteral("Elaborazione Terminata.")});
    }
    const TColonne d = LeggiFile(a.Colonne("disordinato.Bcl"));
    QCOMPARE(d.size(), std::size_t{4});
    QCOMPARE(static_cast<int>(std::count(d.begin(), d.end(), C1)), 2);
    QCOMPARE(static_cast<int>(std::count(d.begin(), d.end(), C2)), 1);
    QCOMPARE(static_cast<int>(std::count(d.begin(), d.end(), C3)), 1);

    // An existing output is overwritten only on Yes.
    f.RadioOr()->setChecked(true);
    f.EditSecondo()->setText(QStringLiteral("secondo"));
    f.EditUscita()->setText(QStringLiteral("disordinato"));
    {
      TRisposte r({QMessageBox::No});
      QTest::mouseClick(f.PulsanteEsegui(), Qt::LeftButton);
      QCOMPARE(
          r.testi,
          QStringList{QStringLiteral("Il File è già Presente su Disco. Vuoi Sovrascriverlo ?")});
    }
    QCOMPARE(LeggiFile(a.Colonne("disordinato.Bcl")), d);

    // The browse buttons fill the names with the chosen files.
    f.ChiediFile = [&](QWidget*, const TDialogoFile& dialogo) {
      return dialogo.Salvataggio ? QStringLiteral("/tmp/uscita.Bcl")
                                 : QStringLiteral("/tmp/entrata.Bcl");
    };
    QTest::mouseClick(f.SfogliaPrimo(), Qt::LeftButton);
    QTest::mouseClick(f.SfogliaUscita(), Qt::LeftButton);
    QCOMPARE(f.EditPrimo()->text(), QStringLiteral("/tmp/entrata.Bcl"));
    QCOMPARE(f.EditUscita()->text(), QStringLiteral("/tmp/uscita.Bcl"));
  }

  void closingTheOperationsWindowStopsTheWork() {
    Ambiente a;
    ScriviFile(a.Colonne("primo.Bcl"), {C1, C2});
    // Enough columns that the work is far from over when the window hears
    // of its first percentage.
    TColonne molte(600'000, C3);
    for (std::size_t i = 0; i < molte.size(); i += 2) molte[i] = C4;
    ScriviFile(a.Colonne("secondo.Bcl"), molte);
    TFormOperazioni f(a.c);
    f.RadioXor()->setChecked(true);
    f.EditPrimo()->setText(QStringLiteral("primo"));
    f.EditSecondo()->setText(QStringLiteral("secondo"));
    f.EditUscita()->setText(QStringLiteral("uscita"));
    QVERIFY(Attiva(f));
    bool inCorso = false;
    bool comandiSpenti = false;
    QObject::connect(&f, &TFormOperazioni::Percentuale, &f, [&] {
      if (inCorso) return;
      inCorso = f.InCorso();
      comandiSpenti = !f.PulsanteEsegui()->isEnabled() && !f.EditPrimo()->isEnabled() &&
                      f.PulsanteChiudi()->isEnabled();
      QTest::keyClick(&f, Qt::Key_Escape);
    });
    TRisposte r;
    QTest::mouseClick(f.PulsanteEsegui(), Qt::LeftButton);
    QVERIFY(inCorso);
    QVERIFY(comandiSpenti);
    QVERIFY(!f.isVisible());
    QCOMPARE(f.result(), static_cast<int>(QDialog::Rejected));
    QCOMPARE(f.UltimoEsito().Stato, TStatoOperazione::Annullata);
    QCOMPARE(f.Gauge()->value(), 0);
    QVERIFY(r.testi.isEmpty());
    QVERIFY(!std::filesystem::exists(a.Colonne("uscita.Bcl")));
  }

  // -------------------------------------------------------------------------
  // Ordering

  void orderingKeepsARangeIntoTheSystemOrAFile() {
    Ambiente a;
    T_Sistema& s = *a.c.Sistema;
    s.Picchetto = PicchettoDiProva();
    s.Elaborazione.LunghezzaColonna = 8;
    const TColonne colonne = {P("1X 1X2 1 X 2 . 1X X 2 1 . . 0-0+1-0 . ."),
                              P("1 X 1 X . . 1X X 2 . . . 0-0 . .")};
    for (const T_Colonna& c : colonne) s.ListaColonne.AggiungiColonna(c);
    const TColonne tutte = OrdinateDirettamente(colonne, 8, s.Picchetto);
    const int n = static_cast<int>(tutte.size());
    QVERIFY(n > 20);

    TOrdinamentoColonne o;
    QVERIFY(PreparaOrdinamento(a.c, nullptr, false, o));
    TFormOrdinamento f(a.c, std::move(o));
    QVERIFY(Attiva(f));
    QCOMPARE(f.windowTitle(), QStringLiteral("Ordinamento Colonnare"));
    QCOMPARE(f.SpinPrimo()->value(), 1);
    QCOMPARE(f.SpinUltimo()->value(), n);
    QCOMPARE(f.EtichettaTotale()->text(), QLocale().toString(n));
    QCOMPARE(f.EtichettaEscluse()->text(), QStringLiteral("0"));
    QCOMPARE(f.Barra()->Da(), 0);
    QCOMPARE(f.Barra()->A(), TBarraIntervallo::kLarghezza);

    // The spin boxes push each other: the first past the last moves the
    // last, the last below the first moves the first.
    QTest::keyClick(&f, Qt::Key_A, Qt::AltModifier);
    f.SpinUltimo()->selectAll();
    QTest::keyClicks(f.SpinUltimo(), QStringLiteral("10"));
    QCOMPARE(f.SpinUltimo()->value(), 10);
    QTest::keyClick(&f, Qt::Key_D, Qt::AltModifier);
    f.SpinPrimo()->selectAll();
    QTest::keyClicks(f.SpinPrimo(), QStringLiteral("12"));
    QCOMPARE(f.SpinPrimo()->value(), 12);
    QCOMPARE(f.SpinUltimo()->value(), 12);
    f.SpinUltimo()->setValue(4);
    QCOMPARE(f.SpinPrimo()->value(), 4);
    f.SpinUltimo()->setValue(9);
    QCOMPARE(f.EtichettaTenute()->text(), QStringLiteral("6"));
    QCOMPARE(f.EtichettaEscluse()->text(), QLocale().toString(n - 6));
    QCOMPARE(f.Barra()->Da(), 3 * TBarraIntervallo::kLarghezza / n);

    // "Salva su File": the kept range in order.
    f.ChiediFile = [&](QWidget*, const TDialogoFile& d) {
      return d.Salvataggio ? TestoPercorso(a.Colonne("tenute.Bcl")) : QString();
    };
    QTest::keyClick(&f, Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(std::filesystem::exists(a.Colonne("tenute.Bcl")));
    QCOMPARE(LeggiFile(a.Colonne("tenute.Bcl")), TColonne(tutte.begin() + 3, tutte.begin() + 9));

    // "Inserisci in Memoria": the system's columns become the kept range and
    // the window closes.
    QTest::keyClick(&f, Qt::Key_I, Qt::AltModifier);
    QTRY_VERIFY(!f.isVisible());
    QVERIFY(f.Inserite());
    QCOMPARE(test::Colonne(s.ListaColonne), TColonne(tutte.begin() + 3, tutte.begin() + 9));
    QCOMPARE(s.ListaColonne.NumeroDiColonne, 6);
    QVERIFY(s.Modificato);

    // "Da File": a column file chosen by the user, the system's percentages.
    ScriviFile(a.Colonne("altre.Bcl"), {colonne[1]});
    TOrdinamentoColonne daFile;
    QVERIFY(PreparaOrdinamento(a.c, nullptr, true, daFile, [&](QWidget*, const TDialogoFile&) {
      return TestoPercorso(a.Colonne("altre.Bcl"));
    }));
    TColonne ordinate;
    for (const TColProb& c : daFile.Lista()) ordinate.push_back(c.Col);
    QCOMPARE(ordinate, OrdinateDirettamente({colonne[1]}, 8, s.Picchetto));

    // Percentages missing: the window does not open.
    s.Picchetto = T_Valori{};
    TOrdinamentoColonne senza;
    TRisposte r;
    QVERIFY(!PreparaOrdinamento(a.c, nullptr, false, senza));
    QCOMPARE(r.testi.size(), 1);
  }

  // -------------------------------------------------------------------------
  // Colonna Test

  void columnTestListsTheConditionsForATypedColumn() {
    Ambiente a;
    T_Sistema& s = *a.c.Sistema;
    s.Pronostico = P("1X 1X 1 1 . . X2 X 1 1 . . 0-0 . .");
    // "Numero di Segni": two or three "1" accepted.
    T_GestoreCondizionamenti& g = a.c.Condizionamenti->Gestore;
    auto& ns = dynamic_cast<T_NumeroDiSegni&>(*g.ListaCondizioni[1]);
    for (int v : {2, 3}) ns.Quantita(0).ImpostaStato(true, v, kAccettato);

    std::vector<std::string> aperte;
    TFormColonnaTest f(a.c, [&](const TErrore& e) {
      aperte.push_back(e.NomeCond);
      // The editor turns the condition off.
      ns.Attivo = false;
    });
    QVERIFY(Attiva(f));
    QCOMPARE(f.windowTitle(), QStringLiteral("Colonna Test"));
    QCOMPARE(f.PannelloSchedina()->Pronostico(), s.Pronostico);
    QCOMPARE(f.Griglia()->rowCount(), 0);
    QVERIFY(!f.PulsanteStampa()->isEnabled());
    QCOMPARE(f.EtichettaStato()->text(),
             QStringLiteral("Scrivere una colonna di almeno 3 + 3 + 1 partite."));

    // Typed field by field, the down arrow between matches. Three "1": the
    // condition accepts the column, and test mode still lists it.
    const QStringList campi = {"1", "1", "X", "", "", "", "1", "X", "2", "", "", "", "0-0", "", ""};
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.EditColonna()->Campo(1)));
    for (int p = 1; p <= 15; ++p) {
      QWidget* campo = QApplication::focusWidget();
      if (!campi[p - 1].isEmpty()) QTest::keyClicks(campo, campi[p - 1]);
      if (p == 12) QCOMPARE(f.Griglia()->rowCount(), 0);  // no score yet
      if (p < 15) QTest::keyClick(campo, Qt::Key_Down);
    }
    QVERIFY(f.ColonnaValutata());
    QTableWidget* t = f.Griglia();
    QVERIFY(t->rowCount() >= 1);
    QCOMPARE(t->horizontalHeaderItem(2)->text(), QStringLiteral("Punt."));
    // The score is the count, followed by whether it is accepted.
    auto numero = [t](int r) { return t->item(r, 2)->text().section(QLatin1Char(' '), 0, 0); };
    int riga = -1;
    for (int r = 0; r < t->rowCount(); ++r) {
      if (numero(r) == QStringLiteral("3")) riga = r;
    }
    QVERIFY2(riga >= 0, "the count of \"1\" is listed");
    QVERIFY(!t->item(riga, 0)->text().isEmpty());
    QVERIFY(!t->item(riga, 1)->text().isEmpty());
    QVERIFY(f.PulsanteStampa()->isEnabled());
    QVERIFY(f.PulsanteExcel()->isEnabled());
    // The evaluation left the manager in its normal mode.
    QVERIFY(!g.ModoTest);

    // One more "1": the score follows the column.
    for (int p = 15; p > 3; --p) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.EditColonna()->Campo(3)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
    bool quattro = false;
    for (int r = 0; r < t->rowCount(); ++r) quattro |= numero(r) == QStringLiteral("4");
    QVERIFY(quattro);

    // Enter on a row opens its condition; the list is worked out again on
    // the edited condition (off: nothing to list).
    t->setFocus();
    t->setCurrentCell(0, 0);
    QTest::keyClick(t, Qt::Key_Return);
    QCOMPARE(aperte.size(), std::size_t{1});
    QCOMPARE(t->rowCount(), 0);
    QCOMPARE(f.EtichettaStato()->text(), QStringLiteral("Nessuna condizione utilizzata."));

    // "Azzera": no column, no row.
    ns.Attivo = true;
    f.Esegui();
    QVERIFY(t->rowCount() > 0);
    QVERIFY(Riattiva(f));
    QTest::keyClick(&f, Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(!f.ColonnaValutata());
    QCOMPARE(t->rowCount(), 0);
    QCOMPARE(f.EditColonna()->Colonna(), T_Colonna{});
  }

  // -------------------------------------------------------------------------
  // Every window: opened twice, at its smallest size.

  void windowsOpenTwiceAndWorkAtTheirSmallestSize() {
    Ambiente a;
    a.c.Sistema->Picchetto = PicchettoDiProva();
    a.c.Sistema->ListaColonne.AggiungiColonna(P("1X 1 1 X . . 1 X 2 . . . 0-0 . ."));
    for (int volta = 0; volta < 2; ++volta) {
      {
        TFormEditorColonnare f(a.c);
        QVERIFY(Attiva(f));
        f.resize(f.minimumSizeHint());
        QTest::qWait(10);
        QVERIFY(f.ColonneVisibili() >= 1);
        QVERIFY(Visibile(f.Griglia()));
        // All 15 rows whole, without scrolling.
        QVERIFY(f.Griglia()->viewport()->height() >= f.Griglia()->verticalHeader()->length());
        QVERIFY(Visibile(f.BarraScorrimento()));
        QTest::keyClicks(f.Griglia(), QStringLiteral("1"));
        QCOMPARE(f.Griglia()->item(0, 0)->text(), QStringLiteral("1"));
        f.Editor().DatiModificati = false;
      }
      {
        TFormOperazioni f(a.c);
        QVERIFY(Attiva(f));
        f.resize(f.minimumSizeHint());
        QTest::qWait(10);
        for (QWidget* w :
             std::initializer_list<QWidget*>{f.EditPrimo(), f.EditSecondo(), f.EditUscita(),
                                             f.PulsanteEsegui(), f.PulsanteChiudi(), f.Gauge()}) {
          QVERIFY(Visibile(w));
        }
        QCOMPARE(f.Gauge()->value(), 0);
        QVERIFY(f.RadioOr()->isChecked());
      }
      {
        TOrdinamentoColonne o;
        QVERIFY(PreparaOrdinamento(a.c, nullptr, false, o));
        TFormOrdinamento f(a.c, std::move(o));
        QVERIFY(Attiva(f));
        f.resize(f.minimumSizeHint());
        QTest::qWait(10);
        for (QWidget* w :
             std::initializer_list<QWidget*>{f.SpinPrimo(), f.SpinUltimo(), f.Barra(),
                                             f.PulsanteSalva(), f.PulsanteInserisci()}) {
          QVERIFY(Visibile(w));
        }
        QCOMPARE(f.SpinPrimo()->value(), 1);
      }
      {
        TFormColonnaTest f(a.c);
        QVERIFY(Attiva(f));
        f.resize(f.minimumSizeHint());
        QTest::qWait(10);
        QVERIFY(Visibile(f.EditColonna()));
        QVERIFY(Visibile(f.PannelloSchedina()));
        QVERIFY(Visibile(f.Griglia()));
        QVERIFY(Visibile(f.EditColonna()->Campo(15)));
        QCOMPARE(f.Griglia()->rowCount(), 0);
      }
    }
  }
};

QTEST_MAIN(TestStrumentiColonne)
#include "test_strumenti_colonne.moc"
