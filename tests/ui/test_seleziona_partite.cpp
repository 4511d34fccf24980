// The window "Selezione incontri" driven offscreen on a small championship
// database in a temporary shared data folder (all its dates lie in 2020, so
// the date box starts on the last one): the date box and the pages of a date,
// the ticket's matches ticked, rows toggled by click, "Tutte" and "Azzera",
// the counter, the refusal of 16 matches, the matches written into the ticket
// by section, "Annulla", the window used by keys alone, a second opening that
// starts clean, and a database without Italy.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <string>

#include "document/Contesto.h"
#include "document/Schedina.h"
#include "tests/Aiuti.h"
#include "tests/campionati/CampionatiDiProva.h"
#include "tests/ui/AiutiFinestre.h"
#include "ui/FormSelezionaPartite.h"

using namespace calvendo;
using namespace calvendo::ui;
using calvendo::test::QuandoAperta;
using calvendo::test::RispostaMessaggio;

namespace {

// Dates of the test database, in the box's order.
const QStringList kDate = {"20/09/2020", "27/09/2020", "04/10/2020",
                           "10/10/2020", "11/10/2020", "18/10/2020"};

struct Ambiente {
  QTemporaryDir dir;
  TContestoProgramma c{test::CartelleDiProva(dir.path().toStdString())};
  bool pronto = false;

  explicit Ambiente(bool conDatabase = true) {
    if (conDatabase) {
      c.InfoCampionati = test::InfoCampionatiDiProva();
      pronto = test::CreaCampionatiDiProva(c.CartellaCampionati());
    }
  }
  void Incontro(int m, const std::string& casa, const std::string& fuori) {
    PartitaSchedina(S().Schedina, m).SquadraCasa.Imposta(casa);
    PartitaSchedina(S().Schedina, m).SquadraFuoriCasa.Imposta(fuori);
  }
  T_Sistema& S() { return *c.Sistema; }
  std::string Casa(int m) { return PartitaSchedina(S().Schedina, m).SquadraCasa.Testo(); }
  std::string Fuori(int m) { return PartitaSchedina(S().Schedina, m).SquadraFuoriCasa.Testo(); }
};

QList<int> RigheScelte(QTableWidget* g) {
  QList<int> r;
  for (int i = 0; i < g->rowCount(); ++i) {
    if (g->selectionModel()->isRowSelected(i, QModelIndex())) r.append(i);
  }
  return r;
}

QList<int> PagineVisibili(QTabWidget* t) {
  QList<int> p;
  for (int i = 0; i < t->count(); ++i) {
    if (t->isTabVisible(i)) p.append(i + 1);
  }
  return p;
}

void ClickRiga(QTableWidget* g, int riga) {
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                    g->visualItemRect(g->item(riga, 0)).center());
}

// Closes the window when a check of the test gave up before the test's own
// closing, so that a failure never leaves a modal window waiting.
struct ChiudiAllaFine {
  QDialog* finestra;
  ~ChiudiAllaFine() {
    if (finestra->isVisible()) finestra->reject();
  }
};

// Keys reach a window the way the user's do only once it is active.
bool Attiva(QWidget* finestra) {
  finestra->activateWindow();
  return QTest::qWaitForWindowActive(finestra);
}

void Tasto(QWidget* finestra, Qt::Key tasto) {
  QTest::keyClick(finestra->focusWidget(), tasto);
}

}  // namespace

class TestSelezionaPartite : public QObject {
  Q_OBJECT
 private slots:
  void theWindowOpensOnTheLastDateWithTheTicketTicked() {
    Ambiente a;
    QVERIFY(a.pronto);
    // Day 18/10 of "A" pairs Squadra01 with Squadra15; the second match of
    // the ticket is played on 20/09 only.
    a.Incontro(1, "squadra01 ", "SQUADRA15");
    a.Incontro(2, "Squadra21", "Squadra27");
    const T_Schedina prima = a.S().Schedina;
    bool fatto = false;
    QuandoAperta<TFormSelezionaPartite>(this, [&](TFormSelezionaPartite* f) {
      ChiudiAllaFine chiudi{f};
      QCOMPARE(f->windowTitle(), QStringLiteral("Selezione incontri"));
      QComboBox* date = f->ComboData();
      QStringList testi;
      for (int i = 0; i < date->count(); ++i) testi.append(date->itemText(i));
      QCOMPARE(testi, kDate);
      QCOMPARE(date->currentText(), QStringLiteral("18/10/2020"));
      QTabWidget* pagine = f->Pagine();
      QStringList etichette;
      for (int i = 0; i < pagine->count(); ++i) etichette.append(pagine->tabText(i));
      QCOMPARE(etichette, (QStringList{"A", "B", "C1a", "C1b", "C2a", "C2b", "C2c"}));
      QCOMPARE(PagineVisibili(pagine), QList<int>{1});
      QTableWidget* g = f->Griglia(1);
      QCOMPARE(g->objectName(), QStringLiteral("Grid1"));
      QCOMPARE(g->rowCount(), 10);
      QCOMPARE(g->item(0, 0)->text(), QStringLiteral(" Squadra01"));
      QCOMPARE(g->item(0, 1)->text(), QStringLiteral(" Squadra15"));
      QCOMPARE(RigheScelte(g), QList<int>{0});
      QCOMPARE(f->LabelIS()->text(), QStringLiteral("Selezionati : 1 di 15"));
      QVERIFY(!f->BtnAiuto()->isEnabled());
      QVERIFY(!f->BtnAiuto()->toolTip().isEmpty());

      // A click toggles a row; "Tutte" and "Azzera" act on their page.
      ClickRiga(g, 3);
      QCOMPARE(RigheScelte(g), (QList<int>{0, 3}));
      QCOMPARE(f->LabelIS()->text(), QStringLiteral("Selezionati : 2 di 15"));
      ClickRiga(g, 0);
      QCOMPARE(RigheScelte(g), QList<int>{3});
      QTest::mouseClick(f->BtnTutte(1), Qt::LeftButton);
      QCOMPARE(RigheScelte(g).size(), 10);
      QCOMPARE(f->LabelIS()->text(), QStringLiteral("Selezionati : 10 di 15"));
      QTest::mouseClick(f->BtnAzzera(1), Qt::LeftButton);
      QVERIFY(RigheScelte(g).isEmpty());
      QCOMPARE(f->LabelIS()->text(), QStringLiteral("Selezionati : 0 di 15"));
      ClickRiga(g, 9);
      ClickRiga(g, 2);
      fatto = true;
      QTest::mouseClick(f->BtnOK(), Qt::LeftButton);
    });
    QVERIFY(ApriSelezioneIncontri(a.c, nullptr));
    QVERIFY(fatto);
    QVERIFY(a.S().Modificato);
    // Sorted: Squadra03-Squadra17, Squadra10-Squadra14; the rest emptied.
    QCOMPARE(a.Casa(1), std::string("Squadra03"));
    QCOMPARE(a.Fuori(1), std::string("Squadra17"));
    QCOMPARE(a.Casa(2), std::string("Squadra10"));
    QCOMPARE(a.Fuori(2), std::string("Squadra14"));
    for (int m = 3; m <= kNumeroPartite; ++m) QVERIFY(a.Casa(m).empty() && a.Fuori(m).empty());
    QVERIFY(std::memcmp(&prima, &a.S().Schedina, sizeof(T_Schedina)) != 0);
  }

  void sixteenMatchesAreRefusedFifteenGoIntoTheTicketBySection() {
    Ambiente a;
    QVERIFY(a.pronto);
    RispostaMessaggio risposta;
    bool ancoraAperta = false;
    QuandoAperta<TFormSelezionaPartite>(this, [&](TFormSelezionaPartite* f) {
      ChiudiAllaFine chiudi{f};
      // 20/09: "A" (its day is at 15:00) and "B", 10 + 6 matches.
      f->ComboData()->setCurrentIndex(0);
      QCOMPARE(PagineVisibili(f->Pagine()), (QList<int>{1, 2}));
      QCOMPARE(f->Griglia(2)->rowCount(), 6);
      QTest::mouseClick(f->BtnTutte(1), Qt::LeftButton);
      f->Pagine()->setCurrentIndex(1);
      QTest::mouseClick(f->BtnTutte(2), Qt::LeftButton);
      QCOMPARE(f->LabelIS()->text(), QStringLiteral("Selezionati : 16 di 15"));
      test::Rispondi(this, QMessageBox::Ok, risposta);
      QTest::mouseClick(f->BtnOK(), Qt::LeftButton);
      QVERIFY(risposta.Vista);
      ancoraAperta = f->isVisible();
      QCOMPARE(RigheScelte(f->Griglia(2)).size(), 6);
      ClickRiga(f->Griglia(2), 0);  // Squadra21-Squadra27 out
      QTest::mouseClick(f->BtnOK(), Qt::LeftButton);
    });
    QVERIFY(ApriSelezioneIncontri(a.c, nullptr));
    QCOMPARE(risposta.Testo, QString::fromUtf8(kTroppiIncontriSelezionati));
    QVERIFY(ancoraAperta);
    // "A" fills matches 1-10 in order, "B" the last five.
    QCOMPARE(a.Casa(1), std::string("Squadra01"));
    QCOMPARE(a.Fuori(1), std::string("Squadra11"));
    QCOMPARE(a.Casa(10), std::string("Squadra10"));
    QCOMPARE(a.Casa(11), std::string("Squadra22"));
    QCOMPARE(a.Fuori(11), std::string("Squadra28"));
    QCOMPARE(a.Casa(15), std::string("Squadra26"));
  }

  void annullaAndAnEmptySelectionLeaveTheTicketAlone() {
    Ambiente a;
    QVERIFY(a.pronto);
    a.Incontro(1, "Squadra01", "Squadra15");
    a.Incontro(13, "Milan", "Inter");
    const T_Schedina prima = a.S().Schedina;
    QuandoAperta<TFormSelezionaPartite>(this, [&](TFormSelezionaPartite* f) {
      ChiudiAllaFine chiudi{f};
      QTest::mouseClick(f->BtnTutte(1), Qt::LeftButton);
      QTest::mouseClick(f->BtnAnnulla(), Qt::LeftButton);
    });
    QVERIFY(!ApriSelezioneIncontri(a.c, nullptr));
    QVERIFY(std::memcmp(&prima, &a.S().Schedina, sizeof(T_Schedina)) == 0);

    QuandoAperta<TFormSelezionaPartite>(this, [&](TFormSelezionaPartite* f) {
      ChiudiAllaFine chiudi{f};
      QTest::mouseClick(f->BtnAzzera(1), Qt::LeftButton);
      QTest::mouseClick(f->BtnOK(), Qt::LeftButton);
    });
    QVERIFY(!ApriSelezioneIncontri(a.c, nullptr));
    QVERIFY(std::memcmp(&prima, &a.S().Schedina, sizeof(T_Schedina)) == 0);
    QVERIFY(!a.S().Modificato);
  }

  void keysAloneThenASecondOpeningStartsClean() {
    Ambiente a;
    QVERIFY(a.pronto);
    // First opening: the date box has the focus; Up goes to 11/10 ("A" and
    // "C1a"); Tab reaches the tab bar, then the grid; Space toggles, Down
    // moves; Enter confirms.
    bool fatto = false;
    QuandoAperta<TFormSelezionaPartite>(this, [&](TFormSelezionaPartite* f) {
      ChiudiAllaFine chiudi{f};
      QVERIFY(Attiva(f));
      QCOMPARE(f->focusWidget(), static_cast<QWidget*>(f->ComboData()));
      Tasto(f, Qt::Key_Up);
      QCOMPARE(f->ComboData()->currentText(), QStringLiteral("11/10/2020"));
      QCOMPARE(PagineVisibili(f->Pagine()), (QList<int>{1, 3}));
      Tasto(f, Qt::Key_Tab);
      QCOMPARE(f->focusWidget(), static_cast<QWidget*>(f->Pagine()->tabBar()));
      Tasto(f, Qt::Key_Tab);
      QCOMPARE(f->focusWidget(), static_cast<QWidget*>(f->Griglia(1)));
      Tasto(f, Qt::Key_Space);
      Tasto(f, Qt::Key_Down);
      Tasto(f, Qt::Key_Down);
      Tasto(f, Qt::Key_Space);
      QCOMPARE(RigheScelte(f->Griglia(1)), (QList<int>{0, 2}));
      QCOMPARE(f->LabelIS()->text(), QStringLiteral("Selezionati : 2 di 15"));
      // Back to the tab bar, on to "C1a" and into its grid.
      Tasto(f, Qt::Key_Backtab);
      QCOMPARE(f->focusWidget(), static_cast<QWidget*>(f->Pagine()->tabBar()));
      Tasto(f, Qt::Key_Right);
      QCOMPARE(f->Pagine()->currentIndex(), 2);
      Tasto(f, Qt::Key_Tab);
      QCOMPARE(f->focusWidget(), static_cast<QWidget*>(f->Griglia(3)));
      Tasto(f, Qt::Key_Down);
      Tasto(f, Qt::Key_Space);
      QCOMPARE(RigheScelte(f->Griglia(3)), QList<int>{1});
      // Tab leaves the grid for its buttons.
      Tasto(f, Qt::Key_Tab);
      QCOMPARE(f->focusWidget(), static_cast<QWidget*>(f->BtnTutte(3)));
      fatto = true;
      Tasto(f, Qt::Key_Return);  // Enter is "OK" even on another button
    });
    QVERIFY(ApriSelezioneIncontri(a.c, nullptr));
    QVERIFY(fatto);
    // 11/10 of "A" pairs team i with 11 + (i + 3) % 10; "C1a" has 34-36.
    QCOMPARE(a.Casa(1), std::string("Squadra01"));
    QCOMPARE(a.Fuori(1), std::string("Squadra14"));
    QCOMPARE(a.Casa(2), std::string("Squadra03"));
    QCOMPARE(a.Fuori(2), std::string("Squadra16"));
    QCOMPARE(a.Casa(3), std::string("Squadra34"));
    QCOMPARE(a.Fuori(3), std::string("Squadra36"));
    QVERIFY(a.Casa(4).empty());
    const T_Schedina scritta = a.S().Schedina;

    // Second opening: back on the last date, where none of the ticket's
    // matches is played; on 11/10 its three matches are ticked again, and
    // nothing else is. Escape closes without effect.
    fatto = false;
    QuandoAperta<TFormSelezionaPartite>(this, [&](TFormSelezionaPartite* f) {
      ChiudiAllaFine chiudi{f};
      QVERIFY(Attiva(f));
      QCOMPARE(f->ComboData()->currentText(), QStringLiteral("18/10/2020"));
      QCOMPARE(f->LabelIS()->text(), QStringLiteral("Selezionati : 0 di 15"));
      QVERIFY(RigheScelte(f->Griglia(1)).isEmpty());
      Tasto(f, Qt::Key_Up);
      QCOMPARE(RigheScelte(f->Griglia(1)), (QList<int>{0, 2}));
      QCOMPARE(RigheScelte(f->Griglia(3)), QList<int>{1});
      QCOMPARE(f->LabelIS()->text(), QStringLiteral("Selezionati : 3 di 15"));
      fatto = true;
      Tasto(f, Qt::Key_Escape);
    });
    QVERIFY(!ApriSelezioneIncontri(a.c, nullptr));
    QVERIFY(fatto);
    QVERIFY(std::memcmp(&scritta, &a.S().Schedina, sizeof(T_Schedina)) == 0);
  }

  void withoutItalyNothingCanBeChosen() {
    Ambiente a(false);
    a.Incontro(1, "Milan", "Inter");
    const T_Schedina prima = a.S().Schedina;
    QuandoAperta<TFormSelezionaPartite>(this, [&](TFormSelezionaPartite* f) {
      ChiudiAllaFine chiudi{f};
      QCOMPARE(f->ComboData()->count(), 0);
      QVERIFY(PagineVisibili(f->Pagine()).isEmpty());
      QCOMPARE(f->LabelIS()->text(), QStringLiteral("Selezionati : 0 di 15"));
      QTest::mouseClick(f->BtnOK(), Qt::LeftButton);
    });
    QVERIFY(!ApriSelezioneIncontri(a.c, nullptr));
    QVERIFY(std::memcmp(&prima, &a.S().Schedina, sizeof(T_Schedina)) == 0);
  }
};

QTEST_MAIN(TestSelezionaPartite)
#include "test_seleziona_partite.moc"
