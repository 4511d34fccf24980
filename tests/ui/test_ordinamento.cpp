// The window "Ordinamento delle partite" driven offscreen: rows move with the
// up and down buttons, "OK" writes the names back, "Annulla" leaves the ticket
// alone, and the forecast marks never move.
#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstring>
#include <string>

#include "document/Contesto.h"
#include "document/Schedina.h"
#include "tests/Aiuti.h"
#include "ui/FormOrdinamentoPartite.h"

using namespace calvendo;
using namespace calvendo::ui;

namespace {

// Match m is "Casa<m>" against "Ospite<m>".
T_Schedina SchedinaDiProva() {
  // Starts from an empty ticket and gives every match from 1 to kNumeroPartite its own names, so a
  // test can tell from the names alone where each row ended up.
  T_Schedina s{};
  for (int m = 1; m <= kNumeroPartite; ++m) {
    PartitaSchedina(s, m).SquadraCasa.Imposta("Casa" + std::to_string(m));
    PartitaSchedina(s, m).SquadraFuoriCasa.Imposta("Ospite" + std::to_string(m));
  }
  return s;
}

std::string Casa(const T_Schedina& s, int m) {
  return PartitaSchedina(s, m).SquadraCasa.Testo();
}
std::string Ospite(const T_Schedina& s, int m) {
  return PartitaSchedina(s, m).SquadraFuoriCasa.Testo();
}

// Compares the whole ticket byte by byte, so a change anywhere in it fails the check, not just a
// change to the team names.
bool Uguali(const T_Schedina& a, const T_Schedina& b) {
  return std::memcmp(&a, &b, sizeof(T_Schedina)) == 0;
}

// Clicks the row of the grid like the user does.
void ClickRiga(TFormOrdinamentoPartite& f, int riga) {
  // Clicks the centre of the row's column-1 cell, which holds the home team, so the grid selects
  // that row the way a mouse click would.
  QTableWidget* g = f.Griglia();
  const QRect r = g->visualItemRect(g->item(riga, 1));
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

}  // namespace

class TestOrdinamentoPartite : public QObject {
  Q_OBJECT
 private slots:
  void theGridShowsTheFifteenMatchesNumberedBySection() {
    TFormOrdinamentoPartite f(SchedinaDiProva());
    QCOMPARE(f.windowTitle(), QStringLiteral("Ordinamento delle partite"));
    QTableWidget* g = f.Griglia();
    QCOMPARE(g->rowCount(), 15);
    // The number column counts within each section, so it starts again at 1 on rows 6 and 12
    // (0-based).
    const int attesi[15] = {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 1, 2, 3};
    for (int r = 0; r < 15; ++r) {
      QCOMPARE(g->item(r, 0)->text(), QString::number(attesi[r]));
      QCOMPARE(g->item(r, 1)->text(), QStringLiteral("Casa%1").arg(r + 1));
      QCOMPARE(g->item(r, 2)->text(), QStringLiteral("Ospite%1").arg(r + 1));
    }
    QCOMPARE(f.RigaSelezionata(), 0);
    QVERIFY(f.BtnSu()->text().isEmpty() && f.BtnGiu()->text().isEmpty());
  }

  void match6MovedDownBecomesMatch7AndTheMarksStay() {
    QTemporaryDir dir;
    TContestoProgramma c(test::CartelleDiProva(dir.path().toStdString()));
    T_Sistema& s = *c.Sistema;
    s.Schedina = SchedinaDiProva();
    s.Pronostico = test::P("1 X 2 1X X2 1X2 2 1 X 1 2 X 1-0 A 0-0");
    const T_Colonna pronostico = s.Pronostico;

    bool fatto = false;
    // A zero-delay timer fires only once OrdinaPartite's modal loop is running. If no modal form
    // is found, the lambda returns and fatto stays false, which fails the check after the dialog.
    QTimer::singleShot(0, this, [&] {
      auto* f = qobject_cast<TFormOrdinamentoPartite*>(QApplication::activeModalWidget());
      if (f == nullptr) return;
      // Row 5 is match 6. Moving it down swaps it with row 6, so Casa6 becomes match 7 and Casa7
      // becomes match 6.
      ClickRiga(*f, 5);
      QCOMPARE(f->RigaSelezionata(), 5);
      QTest::mouseClick(f->BtnGiu(), Qt::LeftButton);
      QCOMPARE(f->RigaSelezionata(), 6);  // the moved row stays selected
      fatto = true;
      QTest::mouseClick(f->BtnOK(), Qt::LeftButton);
    });
    // OK makes OrdinaPartite return true and writes the reordered names into s.Schedina.
    QVERIFY(OrdinaPartite(nullptr, s.Schedina));
    QVERIFY(fatto);

    QCOMPARE(Casa(s.Schedina, 7), std::string("Casa6"));
    QCOMPARE(Ospite(s.Schedina, 7), std::string("Ospite6"));
    QCOMPARE(Casa(s.Schedina, 6), std::string("Casa7"));
    QCOMPARE(Ospite(s.Schedina, 6), std::string("Ospite7"));
    for (int m : {1, 5, 8, 12, 15}) {
      QCOMPARE(Casa(s.Schedina, m), "Casa" + std::to_string(m));
    }
    // The forecast belongs to the match numbers, not to the teams, so it must match the copy taken
    // before the move.
    QVERIFY(s.Pronostico == pronostico);
  }

  void annullaLeavesTheTicketUntouched() {
    T_Schedina s = SchedinaDiProva();
    const T_Schedina prima = s;
    QTimer::singleShot(0, this, [&] {
      auto* f = qobject_cast<TFormOrdinamentoPartite*>(QApplication::activeModalWidget());
      if (f == nullptr) return;
      // Four moves down from row 0, then Annulla: OrdinaPartite returns false and the ticket stays
      // the same down to the last byte.
      for (int i = 0; i < 4; ++i) QTest::mouseClick(f->BtnGiu(), Qt::LeftButton);
      QTest::mouseClick(f->BtnAnnulla(), Qt::LeftButton);
    });
    QVERIFY(!OrdinaPartite(nullptr, s));
    QVERIFY(Uguali(s, prima));
  }

  void rowsDoNotMoveBeyondTheFirstOrTheLast() {
    TFormOrdinamentoPartite f(SchedinaDiProva());
    f.show();
    QVERIFY(!f.BtnSu()->isEnabled());
    // Su on the first row and Giu on the last row change nothing, and their buttons are disabled
    // there.
    f.Su();  // first row: nothing
    f.SelezionaRiga(14);
    QVERIFY(!f.BtnGiu()->isEnabled());
    f.Giu();  // last row: nothing
    QCOMPARE(f.RigaSelezionata(), 14);
    QVERIFY(Uguali(f.Schedina(), SchedinaDiProva()));

    // The last match climbs to the top, crossing both sections.
    for (int i = 0; i < 14; ++i) QTest::mouseClick(f.BtnSu(), Qt::LeftButton);
    QCOMPARE(f.RigaSelezionata(), 0);
    const T_Schedina s = f.Schedina();
    QCOMPARE(Casa(s, 1), std::string("Casa15"));
    for (int m = 2; m <= 15; ++m) QCOMPARE(Casa(s, m), "Casa" + std::to_string(m - 1));
  }

  void namesAreCutTo30CharactersOnOk() {
    TFormOrdinamentoPartite f(SchedinaDiProva());
    const QString lungo = QStringLiteral("Città di Castello Calcio Società Sportiva");
    // Sets a name longer than 30 characters straight into the grid. Schedina() builds the ticket
    // from the grid, keeping only the first 30 QString characters.
    f.Griglia()->item(2, 1)->setText(lungo);
    const T_Schedina s = f.Schedina();
    QCOMPARE(QString::fromStdString(Casa(s, 3)), lungo.left(30));
    QCOMPARE(PartitaSchedina(s, 3).SquadraCasa.Lunghezza, 30);
  }
};

QTEST_MAIN(TestOrdinamentoPartite)
#include "test_ordinamento.moc"
