// The window "Generazione automatica del picchetto" driven offscreen on a
// small championship database in a temporary shared data folder: the grid of
// the 12 sign matches with the missing teams in red, the notice for seasons
// with too few played days (once per opening), the sliders and their boxes,
// "Picchetto", "Valori" and "Annulla" on the system, the weights kept from one
// opening to the next, and the whole window used by keys alone.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstring>
#include <string>

#include "championships/GestoreCampionati.h"
#include "document/Contesto.h"
#include "document/Schedina.h"
#include "tests/Aiuti.h"
#include "tests/campionati/CampionatiDiProva.h"
#include "tests/ui/AiutiFinestre.h"
#include "ui/FormGeneratorePicchetti.h"

using namespace calvendo;
using namespace calvendo::ui;
using calvendo::test::QuandoAperta;
using calvendo::test::TRispostaOk;

namespace {

constexpr int kColonnaCasa = 1;
constexpr int kColonnaFuori = 2;
constexpr int kColonnaSegno1 = 3;

// The program's folders with the test database and a ticket:
//   1 Squadra01-Squadra11  "A", 4 played days: numbers
//   2 Squadra21-Squadra27  "B", 3 played days: the notice, no numbers
//   3 Squadra01-Ignota     the away team is nowhere: red
//   7 Squadra03-Squadra13  "A", at position 11
struct Ambiente {
  QTemporaryDir dir;
  TContestoProgramma c{test::CartelleDiProva(dir.path().toStdString())};
  bool pronto = false;

  explicit Ambiente(bool conPocheGiornate = true) {
    c.InfoCampionati = test::InfoCampionatiDiProva();
    pronto = test::CreaCampionatiDiProva(c.CartellaCampionati());
    Incontro(1, "Squadra01", "Squadra11");
    if (conPocheGiornate) Incontro(2, "Squadra21", "Squadra27");
    Incontro(3, "Squadra01", "Ignota");
    Incontro(7, "Squadra03", "Squadra13");
  }
  void Incontro(int m, const char* casa, const char* fuori) {
    PartitaSchedina(S().Schedina, m).SquadraCasa.Imposta(casa);
    PartitaSchedina(S().Schedina, m).SquadraFuoriCasa.Imposta(fuori);
  }
  T_Sistema& S() { return *c.Sistema; }
};

QString Cella(QTableWidget* g, int riga, int colonna) {
  return g->item(riga, colonna)->text();
}

bool Rossa(QTableWidget* g, int riga, int colonna) {
  return g->item(riga, colonna)->foreground().color() == QColor(Qt::red);
}

// The three numbers a row shows, or nothing.
QString Numeri(QTableWidget* g, int riga) {
  return Cella(g, riga, kColonnaSegno1) + "," + Cella(g, riga, kColonnaSegno1 + 1) + "," +
         Cella(g, riga, kColonnaSegno1 + 2);
}

QString Numeri(const TValoreSegni& v) {
  return QStringLiteral("%1,%2,%3").arg(v.Segno1).arg(v.SegnoX).arg(v.Segno2);
}

// Closes the window when a check of the test gave up before the test's own
// closing, so that a failure never leaves a modal window waiting.
struct ChiudiAllaFine {
  QDialog* finestra;
  ~ChiudiAllaFine() {
    if (finestra->isVisible()) finestra->reject();
  }
};

int Somma(QTableWidget* g, int riga) {
  int s = 0;
  for (int k = 0; k < 3; ++k) s += Cella(g, riga, kColonnaSegno1 + k).toInt();
  return s;
}

}  // namespace

class TestGeneratorePicchetti : public QObject {
  Q_OBJECT
 private slots:
  void theGridShowsTheTicketWithNumbersRedTeamsAndOneNotice() {
    Ambiente a;
    QVERIFY(a.pronto);
    a.c.PesiPicchetto = TPesiPicchetto{4, 2, 10, 2};
    TRispostaOk notizie(TRispostaOk::Quante::Tutte);
    bool fatto = false;
    QuandoAperta<TFormGeneratorePicchetti>(this, [&](TFormGeneratorePicchetti* f) {
      ChiudiAllaFine chiudi{f};
      QTRY_COMPARE(notizie.contati, 1);
      QCOMPARE(notizie.testo, QString::fromUtf8(kAvvisoPocheGiornate));
      QCOMPARE(f->windowTitle(), QStringLiteral("Generazione automatica del picchetto"));
      QTableWidget* g = f->Griglia();
      QCOMPARE(g->rowCount(), 12);
      QCOMPARE(Cella(g, 0, kColonnaCasa), QStringLiteral("Squadra01"));
      QCOMPARE(Cella(g, 6, kColonnaFuori), QStringLiteral("Squadra13"));
      QCOMPARE(Somma(g, 0), 100);
      QCOMPARE(Somma(g, 6), 100);
      QCOMPARE(Numeri(g, 1), QStringLiteral(",,"));  // too few days
      QCOMPARE(Numeri(g, 2), QStringLiteral(",,"));  // a team missing
      QVERIFY(!Rossa(g, 2, kColonnaCasa));
      QVERIFY(Rossa(g, 2, kColonnaFuori));
      QVERIFY(!Rossa(g, 0, kColonnaCasa) && !Rossa(g, 1, kColonnaFuori));

      // The sliders start where the program left them; each box follows its
      // slider, and every move computes again without a second notice.
      QCOMPARE(f->Cursore(0)->value(), 4);
      QCOMPARE(f->Cursore(3)->value(), 2);
      QCOMPARE(f->Cursore(0)->minimum(), 0);
      QCOMPARE(f->Cursore(0)->maximum(), 10);
      const QString prima = Numeri(g, 0);
      f->Cursore(2)->setValue(0);  // only the statistics: an empty archive says "2"
      QCOMPARE(f->ValoreCursore(2)->text(), QStringLiteral("0"));
      QCOMPARE(Numeri(g, 0), QStringLiteral("0,0,100"));
      f->Cursore(2)->setValue(10);
      QCOMPARE(Numeri(g, 0), prima);
      QTest::qWait(50);
      QCOMPARE(notizie.contati, 1);
      QVERIFY(f->AvvisoMostrato());
      fatto = true;
      QTest::mouseClick(f->BtnPicchetto(), Qt::LeftButton);
    });
    QVERIFY(ApriGeneratorePicchetti(a.c, nullptr));
    QVERIFY(fatto);
    QCOMPARE(notizie.contati, 1);
  }

  void picchettoWritesTheRowsAtTheirPositions() {
    Ambiente a;
    QVERIFY(a.pronto);
    a.S().Picchetto[2] = TValoreSegni{50, 30, 20};  // match 2: no numbers now
    a.S().Picchetto[8] = TValoreSegni{1, 2, 3};     // no match there: untouched
    const T_Valori valori = a.S().Valori;
    TRispostaOk notizie(TRispostaOk::Quante::Tutte);
    QString riga1;
    QString riga7;
    QuandoAperta<TFormGeneratorePicchetti>(this, [&](TFormGeneratorePicchetti* f) {
      ChiudiAllaFine chiudi{f};
      QTRY_COMPARE(notizie.contati, 1);
      riga1 = Numeri(f->Griglia(), 0);
      riga7 = Numeri(f->Griglia(), 6);
      QTest::mouseClick(f->BtnPicchetto(), Qt::LeftButton);
    });
    QVERIFY(ApriGeneratorePicchetti(a.c, nullptr));
    QVERIFY(a.S().Modificato);
    QCOMPARE(Numeri(a.S().Picchetto[1]), riga1);
    QCOMPARE(Numeri(a.S().Picchetto[11]), riga7);
    QCOMPARE(Numeri(a.S().Picchetto[2]), QStringLiteral("0,0,0"));
    QCOMPARE(Numeri(a.S().Picchetto[8]), QStringLiteral("1,2,3"));
    QVERIFY(std::memcmp(&valori, &a.S().Valori, sizeof(T_Valori)) == 0);
  }

  void valoriWritesTheValuesAndAnnullaNothing() {
    Ambiente a(false);
    QVERIFY(a.pronto);
    a.S().Valori[3] = TValoreSegni{7, 7, 7};
    const T_Valori picchetto = a.S().Picchetto;
    QString riga1;
    QuandoAperta<TFormGeneratorePicchetti>(this, [&](TFormGeneratorePicchetti* f) {
      ChiudiAllaFine chiudi{f};
      riga1 = Numeri(f->Griglia(), 0);
      QTest::mouseClick(f->BtnValori(), Qt::LeftButton);
    });
    QVERIFY(ApriGeneratorePicchetti(a.c, nullptr));
    QCOMPARE(Numeri(a.S().Valori[1]), riga1);
    QCOMPARE(Numeri(a.S().Valori[3]), QStringLiteral("0,0,0"));
    QVERIFY(std::memcmp(&picchetto, &a.S().Picchetto, sizeof(T_Valori)) == 0);

    // "Annulla" changes nothing but keeps the sliders' positions.
    a.S().Modificato = false;
    const T_Valori valori = a.S().Valori;
    QuandoAperta<TFormGeneratorePicchetti>(this, [&](TFormGeneratorePicchetti* f) {
      ChiudiAllaFine chiudi{f};
      f->Cursore(1)->setValue(7);
      f->Cursore(2)->setValue(0);
      f->Cursore(3)->setValue(0);
      QTest::mouseClick(f->BtnAnnulla(), Qt::LeftButton);
    });
    QVERIFY(!ApriGeneratorePicchetti(a.c, nullptr));
    QVERIFY(!a.S().Modificato);
    QVERIFY(std::memcmp(&valori, &a.S().Valori, sizeof(T_Valori)) == 0);
    QCOMPARE(a.c.PesiPicchetto.StatodiForma, 7);
    QCOMPARE(a.c.PesiPicchetto.PesoTecnico, 0);
  }

  void withBothWeightsZeroTheRowsKeepTheirNumbers() {
    Ambiente a(false);
    QVERIFY(a.pronto);
    TGestoreNazioni database(a.c.CartellaCampionati(), a.c.InfoCampionati);
    database.Carica();
    TFormGeneratorePicchetti f(database, a.S().Schedina, T_FreqRitSegniToto{}, 0, TPesiPicchetto{});
    f.show();
    QTableWidget* g = f.Griglia();
    f.Cursore(3)->setValue(0);  // the technical estimate alone
    const QString riga1 = Numeri(g, 0);
    QCOMPARE(Somma(g, 0), 100);
    f.Cursore(2)->setValue(0);  // nothing to weigh: the row stays
    QCOMPARE(Numeri(g, 0), riga1);
    QCOMPARE(f.Righe()[0].Esito, TEsitoRigaPicchetto::Percentuali);
    QCOMPARE(Numeri(g, 2), QStringLiteral(",,"));
    QVERIFY(!f.AvvisoMostrato());
  }

  void keysAloneAndASecondOpeningStartingAfresh() {
    Ambiente a;
    QVERIFY(a.pronto);
    a.c.PesiPicchetto = TPesiPicchetto{4, 2, 10, 2};
    // First opening: Tab through the sliders, the arrows and Home/End move
    // them, Escape closes without effect.
    {
      TRispostaOk notizie(TRispostaOk::Quante::Tutte);
      bool fatto = false;
      QuandoAperta<TFormGeneratorePicchetti>(this, [&](TFormGeneratorePicchetti* f) {
        ChiudiAllaFine chiudi{f};
        QTRY_COMPARE(notizie.contati, 1);
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        QCOMPARE(f->focusWidget(), static_cast<QWidget*>(f->Cursore(0)));
        QTest::keyClick(f->focusWidget(), Qt::Key_Right);
        QCOMPARE(f->ValoreCursore(0)->text(), QStringLiteral("5"));
        QTest::keyClick(f->focusWidget(), Qt::Key_Tab);
        QCOMPARE(f->focusWidget(), static_cast<QWidget*>(f->Cursore(1)));
        QTest::keyClick(f->focusWidget(), Qt::Key_Left);
        QTest::keyClick(f->focusWidget(), Qt::Key_Tab);
        QCOMPARE(f->focusWidget(), static_cast<QWidget*>(f->Cursore(2)));
        QTest::keyClick(f->focusWidget(), Qt::Key_Home);
        QTest::keyClick(f->focusWidget(), Qt::Key_Tab);
        QCOMPARE(f->focusWidget(), static_cast<QWidget*>(f->Cursore(3)));
        QTest::keyClick(f->focusWidget(), Qt::Key_End);
        QCOMPARE(f->Pesi().PesoStatistico, 10);
        fatto = true;
        QTest::keyClick(f->focusWidget(), Qt::Key_Escape);
      });
      QVERIFY(!ApriGeneratorePicchetti(a.c, nullptr));
      QVERIFY(fatto);
    }
    QCOMPARE(a.c.PesiPicchetto.FattoreCampo, 5);
    QCOMPARE(a.c.PesiPicchetto.StatodiForma, 1);
    QCOMPARE(a.c.PesiPicchetto.PesoTecnico, 0);
    QCOMPARE(a.c.PesiPicchetto.PesoStatistico, 10);

    // Second opening: the sliders start there, the notice comes again, and
    // Enter takes the rows as percentages. Only the statistics weigh, and an
    // empty archive has no "1" and no "X" this year.
    TRispostaOk notizie(TRispostaOk::Quante::Tutte);
    QuandoAperta<TFormGeneratorePicchetti>(this, [&](TFormGeneratorePicchetti* f) {
      ChiudiAllaFine chiudi{f};
      QTRY_COMPARE(notizie.contati, 1);
      QCOMPARE(f->Cursore(0)->value(), 5);
      QCOMPARE(f->ValoreCursore(3)->text(), QStringLiteral("10"));
      QTest::keyClick(f->focusWidget(), Qt::Key_Return);
    });
    QVERIFY(ApriGeneratorePicchetti(a.c, nullptr));
    QCOMPARE(Numeri(a.S().Picchetto[1]), QStringLiteral("0,0,100"));
    QCOMPARE(Numeri(a.S().Picchetto[11]), QStringLiteral("0,0,100"));
    QCOMPARE(Numeri(a.S().Picchetto[2]), QStringLiteral("0,0,0"));
  }

  void withoutADatabaseEveryRowIsEmpty() {
    QTemporaryDir dir;
    TContestoProgramma c(test::CartelleDiProva(dir.path().toStdString()));
    PartitaSchedina(c.Sistema->Schedina, 1).SquadraCasa.Imposta("Milan");
    PartitaSchedina(c.Sistema->Schedina, 1).SquadraFuoriCasa.Imposta("Inter");
    c.Sistema->Picchetto[1] = TValoreSegni{60, 30, 10};
    QuandoAperta<TFormGeneratorePicchetti>(this, [&](TFormGeneratorePicchetti* f) {
      ChiudiAllaFine chiudi{f};
      QVERIFY(Rossa(f->Griglia(), 0, kColonnaCasa));
      QCOMPARE(Numeri(f->Griglia(), 0), QStringLiteral(",,"));
      QTest::mouseClick(f->BtnPicchetto(), Qt::LeftButton);
    });
    QVERIFY(ApriGeneratorePicchetti(c, nullptr));
    QCOMPARE(Numeri(c.Sistema->Picchetto[1]), QStringLiteral("0,0,0"));
  }
};

QTEST_MAIN(TestGeneratorePicchetti)
#include "test_generatore_picchetti.moc"
