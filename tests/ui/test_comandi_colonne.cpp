// The column commands of the main window driven as a user would, from the
// keyboard: "Spoglio" opened again on another system shows that system's
// figures (the winning column typed before comes back, the figures do not);
// "Annulla" on the merge progress stops the command, so nothing opens on a
// half-merged list; the viewer and "Spoglio" say how many columns were read
// and how many are left after merging; a kept window brings back the user's
// choices, never figures of other columns.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <vector>

#include "document/Contesto.h"
#include "reduction/Vincite.h"
#include "tests/Aiuti.h"
#include "ui/DialoghiColonne.h"
#include "ui/FormAccorpamento.h"
#include "ui/FormFrequenzaColonne.h"
#include "ui/FormPrinc.h"
#include "ui/FormSpoglio.h"
#include "ui/FormVisualizzaColonne.h"

using namespace calvendo;
using namespace calvendo::ui;
using calvendo::test::P;

namespace {

struct Ambiente {
  QTemporaryDir dir;
  TContestoProgramma c{test::CartelleDiProva(dir.path().toStdString())};
};

// Watches, while it lives, for a window of class T becoming the active modal
// window, counts it and hands it to azione once per opening.
template <class T>
class TSonda {
 public:
  explicit TSonda(std::function<void(T*)> azione = {}) : azione_(std::move(azione)) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
      if (w == nullptr || !w->isVisible()) {
        ultima_ = nullptr;
        return;
      }
      if (w == ultima_) return;
      ultima_ = w;
      ++aperte;
      if (azione_) azione_(w);
    });
    timer_.start();
  }
  int aperte = 0;

 private:
  std::function<void(T*)> azione_;
  QPointer<T> ultima_;
  QTimer timer_;
};

// Where the keys typed in the window go.
QWidget* Fuoco(QWidget& finestra) {
  QWidget* f = QApplication::focusWidget();
  return f != nullptr && f->window() == &finestra ? f : &finestra;
}

// A window takes the keys again, as when a window over it has closed (the
// desktop's window manager does it; the offscreen platform needs telling).
bool Riattiva(QWidget& finestra) {
  finestra.activateWindow();
  if (!QTest::qWaitForWindowActive(&finestra)) return false;
  if (QApplication::activeWindow() != &finestra) QApplication::setActiveWindow(&finestra);
  return QApplication::activeWindow() == &finestra;
}

// Chooses a menu command with its mnemonic keys, as from the keyboard: Alt
// with the menu's letter, then the letters of the submenus and the command.
// The command runs before this returns.
void ComandoDaTastiera(QWidget& principale, char menu, const std::vector<char>& lettere) {
  QTest::keyClick(&principale, static_cast<Qt::Key>(Qt::Key_A + (menu - 'A')), Qt::AltModifier);
  for (const char l : lettere) {
    QWidget* aperto = QApplication::activePopupWidget();
    QVERIFY2(aperto != nullptr, "the menu did not open");
    QTest::keyClick(aperto, static_cast<Qt::Key>(Qt::Key_A + (l - 'A')));
  }
}

// Types the file's path into the program's file dialog and confirms it. The
// dialog has the keys, as for a user: an edit without them is rewritten by
// the dialog with what its list selects as the path is typed. Its
// completion, which depends on when the folder listing arrives, is left
// out. A dialog that stays open is closed, so that the test goes on and
// fails.
void ScegliFileDaTastiera(QFileDialog* d, const std::filesystem::path& file) {
  auto* nome = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  QVERIFY(nome != nullptr);
  nome->setCompleter(nullptr);
  QVERIFY(Riattiva(*d));
  nome->setFocus();
  QVERIFY(nome->hasFocus());
  QTest::keyClicks(nome, QString::fromStdString(file.string()));
  QCOMPARE(nome->text(), QString::fromStdString(file.string()));
  QTest::keyClick(nome, Qt::Key_Return);
  if (d->isVisible()) {
    d->reject();
    QFAIL("the file dialog did not take the file");
  }
}

// Closes any message box that opens while it lives and keeps its text: an
// unexpected message fails the test instead of blocking it.
class TMessaggiInattesi {
 public:
  TMessaggiInattesi() {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      testi << box->text();
      box->close();
    });
    timer_.start();
  }
  QStringList testi;

 private:
  QTimer timer_;
};

// Types the winning column match by match: the keys for a match, then the
// down arrow to the next one. The window selects the text of the field it
// moves to, so typing replaces what was there.
void ScriviColonnaVincente(TFormSpoglio* f, const QString& colonna) {
  const QStringList campi = colonna.split(QLatin1Char(' '));
  QCOMPARE(campi.size(), 15);
  QCOMPARE(f->focusWidget(), static_cast<QWidget*>(f->Campo(1)));
  for (int p = 1; p <= 15; ++p) {
    QLineEdit* campo = f->Campo(p);
    QCOMPARE(f->focusWidget(), static_cast<QWidget*>(campo));
    if (campi[p - 1] == QStringLiteral("."))
      QTest::keyClick(campo, Qt::Key_Delete);
    else
      QTest::keyClicks(campo, campi[p - 1]);
    if (p < 15) QTest::keyClick(campo, Qt::Key_Down);
  }
}

// What "Spoglio" shows, read off its labels.
std::vector<int> Figure(TFormSpoglio* f) {
  std::vector<int> v;
  for (int i = 0; i < 8; ++i) v.push_back(f->Contatore(i)->text().toInt());
  return v;
}

// The settine of a list counted by points against vin, one by one.
std::vector<int> Attese(const T_GestoreListaColonne& lista, const T_Colonna& vin) {
  std::vector<int> v(8, 0);
  T_GestoreListaColonne settine;
  for (T_ListaColonne p = lista.First; p != nullptr; p = p->Next) {
    settine.SviluppaInSettine(p->Col, true);
    for (T_ListaColonne q = settine.First; q != nullptr; q = q->Next) {
      ++v[static_cast<std::size_t>(CalcolaPunti(vin, q->Col))];
    }
  }
  return v;
}

void Riempi(T_GestoreListaColonne& l, const T_Colonna& pronostico) {
  l.Clear();
  for (const T_Colonna& c : test::Elenco(pronostico, 7)) l.AggiungiColonna(c);
}

// The columns of the list once merged, by the list's own merge.
std::int64_t Accorpate(const T_GestoreListaColonne& l) {
  TAmbienteColonneFisso ambiente;
  T_GestoreListaColonne copia(ambiente);
  copia.Copia(l.First);
  double indice = 0;
  copia.Accorpa(indice);
  return copia.NumeroDiColonne;
}

// 87 480 settine: plenty of work for the merge.
const char* const kPronosticoGrande = "1X2 1X2 1X2 1X2 1X2 . 1X2 1X2 1X2 1X2 . . 0-0+1-1+2-2 . .";

}  // namespace

class TestComandiColonne : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }

  // The fault: "Spoglio" opened on a second system showed the first one's
  // win counts, given back by the control-state keeper over the new figures.
  void spoglioOpenedAgainShowsTheFiguresOfItsOwnColumns() {
    Ambiente a;
    T_Sistema& s = *a.c.Sistema;
    TFormPrinc w(a.c, QString());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QString colonna = QStringLiteral("1 1 1 . . . X X X . . . 0-0 . .");
    const T_Colonna vin = P(colonna.toStdString());

    struct Caso {
      const char* pronostico;
      bool scrivi;  // the user types the column; otherwise it comes back
    };
    const Caso casi[] = {
        {"1X 1 1 1 . . 1X X X . . . 0-0 . .", true},
        {"1X2 1X 1X 1 X . 1X X 1X2 2 . . 0-0+1-1 . .", false},
        {"1X2 1X 1X 1 X . 1X X 1X2 2 . . 0-0+1-1 . .", false},  // the same again
        {"2 2 2 . . . 1 1 1 . . . 1-1 . .", false},
    };
    std::vector<std::vector<int>> viste;
    for (const Caso& caso : casi) {
      Riempi(s.ListaColonne, P(caso.pronostico));
      w.AggiornaAbilitazioni();
      std::vector<int> figure;
      QString inVerifica;
      bool colonnaRitrovata = false;
      TSonda<TFormSpoglio> sonda([&](TFormSpoglio* f) {
        [&] {
          if (caso.scrivi) ScriviColonnaVincente(f, colonna);
          colonnaRitrovata = f->ColonnaVincente() && *f->ColonnaVincente() == vin;
          figure = Figure(f);
          inVerifica = f->EtichettaColonne()->text();
        }();
        QTest::keyClick(f, Qt::Key_Escape);
      });
      QVERIFY(Riattiva(w));
      QTest::keyClick(Fuoco(w), Qt::Key_F7);
      QCOMPARE(sonda.aperte, 1);
      QVERIFY(colonnaRitrovata);
      QCOMPARE(figure, Attese(s.ListaColonne, vin));
      // The system's columns, and as many again after merging.
      QCOMPARE(inVerifica, QStringLiteral("In verifica: ") +
                               TestoColonneAccorpate(s.ListaColonne.NumeroDiColonne,
                                                     Accorpate(s.ListaColonne)));
      viste.push_back(figure);
    }
    // Different systems, different figures: the check really ran each time.
    QVERIFY(viste[0] != viste[1]);
    QCOMPARE(viste[1], viste[2]);
    QVERIFY(viste[2] != viste[3]);
  }

  // A merge stopped with "Annulla" stops the command that asked for it: no
  // window opens on the half-merged columns and the system keeps its own;
  // the same command run again to the end opens its window on every column.
  void aStoppedMergeOpensNothing_data() {
    QTest::addColumn<QByteArray>("lettere");
    QTest::addColumn<bool>("daFile");
    QTest::addColumn<bool>("spoglio");
    QTest::newRow("Spoglio Da Memoria") << QByteArray("SM") << false << true;
    QTest::newRow("Spoglio Da File") << QByteArray("SF") << true << true;
    QTest::newRow("Visualizza Da Memoria") << QByteArray("VM") << false << false;
    QTest::newRow("Visualizza Da File") << QByteArray("VF") << true << false;
  }

  void aStoppedMergeOpensNothing() {
    QFETCH(QByteArray, lettere);
    QFETCH(bool, daFile);
    QFETCH(bool, spoglio);
    Ambiente a;
    a.c.Configurazione.AccorpamentoAut = true;
    T_Sistema& s = *a.c.Sistema;
    T_GestoreListaColonne grande(a.c);
    Riempi(grande, P(kPronosticoGrande));
    const std::int64_t lette = grande.NumeroDiColonne;
    const QString attese = TestoColonneAccorpate(lette, Accorpate(grande));
    const auto file = a.c.Cartelle.Colonne / "Grande.Bcl";
    if (daFile) {
      QVERIFY(grande.SalvaSuFile(file));
    } else {
      s.ListaColonne.Copia(grande.First);
    }
    grande.Clear();
    const std::vector<T_Colonna> delSistema = test::Colonne(s.ListaColonne);
    TFormPrinc w(a.c, QString());
    w.show();
    w.AggiornaAbilitazioni();
    auto* progresso = w.findChild<TFormAccorpamento*>();
    QVERIFY(progresso != nullptr);

    TMessaggiInattesi messaggi;
    for (const bool annulla : {true, false}) {
      QVERIFY(Riattiva(w));
      TSonda<QFileDialog> dialogo([&](QFileDialog* d) { ScegliFileDaTastiera(d, file); });
      TSonda<TFormAccorpamento> accorpamento([&](TFormAccorpamento* f) {
        if (!annulla) return;
        // The keys go to "Annulla", the progress window's only button.
        QTest::keyClick(f->PulsanteAnnulla(), Qt::Key_Space);
      });
      QString colonne;
      TSonda<TFormSpoglio> finestraSpoglio([&](TFormSpoglio* f) {
        colonne = f->EtichettaColonne()->text();
        QTest::keyClick(f, Qt::Key_Escape);
      });
      TSonda<TFormVisCol> visualizzatore([&](TFormVisCol* f) {
        colonne = f->Riepilogo()->text();
        QTest::keyClick(f, Qt::Key_Escape);
      });
      ComandoDaTastiera(w, 'L', std::vector<char>(lettere.begin(), lettere.end()));

      QCOMPARE(dialogo.aperte, daFile ? 1 : 0);
      QCOMPARE(accorpamento.aperte, 1);
      QCOMPARE(progresso->Annullato(), annulla);
      QVERIFY(!progresso->isVisible());
      QCOMPARE(finestraSpoglio.aperte, !annulla && spoglio ? 1 : 0);
      QCOMPARE(visualizzatore.aperte, !annulla && !spoglio ? 1 : 0);
      // Opened, the window says what it shows: every column read, and the
      // columns left after merging.
      if (!annulla) QVERIFY2(colonne.contains(attese), qPrintable(colonne));
      QVERIFY(test::Colonne(s.ListaColonne) == delSistema);
      QVERIFY(w.isEnabled());
      QCOMPARE(messaggi.testi, QStringList());
    }
  }

  // "Frequenza dei Segni e dei risultati nelle colonne" (the editor's
  // "Analisi") is kept too: the view the user chose comes back, over the
  // figures of the columns of the day.
  void theColumnFrequenciesKeepTheViewNotTheFigures() {
    Ambiente a;
    T_Sistema& s = *a.c.Sistema;
    TFormPrinc w(a.c, QString());
    w.show();
    auto* analisi = w.findChild<QPushButton*>(QStringLiteral("Analisi"));
    QVERIFY(analisi != nullptr);
    // Match 1 plays "1" in the only column of the first list, in 3 of the 7
    // columns of the second.
    const char* const pronostici[] = {"1 1 1 . . . X X X . . . 0-0 . .",
                                      "1X 1 1 1 . . X X X . . . 0-0 . ."};
    const QString attese[] = {QLocale().toString(100.0, 'f', 2),
                              QLocale().toString(300.0 / 7, 'f', 2)};
    for (int volta = 0; volta < 2; ++volta) {
      Riempi(s.ListaColonne, P(pronostici[volta]));
      w.AggiornaAbilitazioni();
      bool percentuali = false;
      QString cella;
      TSonda<TFormFrequenzaColonne> sonda([&](TFormFrequenzaColonne* f) {
        [&] {
          // The first time the user switches to percentages.
          if (volta == 0) QTest::keyClick(f->PulsantePercentuali(), Qt::Key_Space);
          percentuali = f->PulsantePercentuali()->isChecked();
          QTableWidgetItem* i = f->GrigliaSegni()->item(0, 1);
          QVERIFY(i != nullptr);
          cella = i->text();
        }();
        QTest::keyClick(f, Qt::Key_Escape);
      });
      QVERIFY(Riattiva(w));
      analisi->setFocus();
      QTest::keyClick(analisi, Qt::Key_Space);
      QCOMPARE(sonda.aperte, 1);
      QVERIFY(percentuali);
      QCOMPARE(cella, attese[volta]);
    }
  }

  // Without automatic merging the file's columns are shown as read, and the
  // viewer says just their number.
  void withoutMergingTheFileIsShownAsRead() {
    Ambiente a;
    a.c.Configurazione.AccorpamentoAut = false;
    a.c.Configurazione.TaraturaSchedine.Tipo = 0;  // one column per slip
    T_GestoreListaColonne l(a.c);
    Riempi(l, P("1X2 1X2 1X 1 . . 1X2 1X2 1 1 . . 0-0+1-1 . ."));
    QVERIFY(l.NumeroDiColonne >= 1000);
    const auto file = a.c.Cartelle.Colonne / "Giocate.Bcl";
    QVERIFY(l.SalvaSuFile(file));
    QWidget principale;
    principale.show();
    TMessaggiInattesi messaggi;
    for (int volta = 0; volta < 2; ++volta) {
      TSonda<QFileDialog> dialogo([&](QFileDialog* d) { ScegliFileDaTastiera(d, file); });
      TSonda<TFormAccorpamento> accorpamento;
      QString riepilogo;
      TSonda<TFormVisCol> visualizzatore([&](TFormVisCol* f) {
        riepilogo = f->Riepilogo()->text();
        QTest::keyClick(f, Qt::Key_Escape);
      });
      VisualizzaColonneDaFile(a.c, &principale);
      QCOMPARE(visualizzatore.aperte, 1);
      QCOMPARE(accorpamento.aperte, 0);
      QCOMPARE(riepilogo, QStringLiteral("%L1 colonne - Schedine: %L1").arg(l.NumeroDiColonne));
      QCOMPARE(messaggi.testi, QStringList());
    }
  }
};

QTEST_MAIN(TestComandiColonne)
#include "test_comandi_colonne.moc"
