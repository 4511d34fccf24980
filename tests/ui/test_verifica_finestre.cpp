// The windows around the check, driven offscreen: the slip viewer
// ("Visualizzazione Colonne"), the winning slips by score ("Schedine"), the
// explanation of a winning column that was not developed ("Debugging degli
// Errori") and the winning-column editor and buttons of "Spoglio".
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "conditions/CondizioniSegni.h"
#include "document/Contesto.h"
#include "reduction/Vincite.h"
#include "tests/Aiuti.h"
#include "tests/ui/AiutiFinestre.h"
#include "ui/FormDebugErrori.h"
#include "ui/FormSchedine.h"
#include "ui/FormSpoglio.h"
#include "ui/FormVisualizzaColonne.h"
#include "ui/QuattroColonne.h"

using namespace calvendo;
using namespace calvendo::ui;
using test::P;

using calvendo::test::QuandoModale;

namespace {

void Riempi(T_GestoreListaColonne& l, const std::vector<T_Colonna>& colonne) {
  l.Clear();
  for (const T_Colonna& c : colonne) l.AggiungiColonna(c);
}

// The only-two-or-three-"1" sign condition.
void DueOTreUno(TContestoProgramma& c) {
  auto& ns = dynamic_cast<T_NumeroDiSegni&>(*c.Condizionamenti->Gestore.ListaCondizioni[1]);
  for (int v : {2, 3}) ns.Quantita(0).ImpostaStato(true, v, kAccettato);
}

}  // namespace

class TestFinestreSpoglio : public QObject {
  Q_OBJECT
 private slots:
  // The viewer draws its slips with the program's slip view, one or two
  // columns to a slip, in plain display (every mark black).
  void theViewerShowsItsSlipsInTheSlipView() {
    const std::vector<T_Colonna> colonne = {
        P("1X 1 2 . . . X X X . . . 0-0+1-1 . ."),
        P("2 2 2 . . . 1 1 1 . . . A . ."),
        P("X X X . . . 2 2 2 . . . 3-2 . ."),
    };
    T_GestoreListaColonne lista;
    Riempi(lista, colonne);
    struct Caso {
      int colPerSchedina;
      int viste;
      QString etichetta1, etichetta2;
    };
    const Caso casi[] = {
        {1, 4, QStringLiteral("Schedina Nº 1"), QStringLiteral("Schedina Nº 2")},
        {2, 2, QStringLiteral("Sched. Nº 1"), QStringLiteral("Sched. Nº 2")},
    };
    for (const Caso& k : casi) {
      TFormVisCol f(lista, k.colPerSchedina);
      f.show();
      TPannelloSchedine* p = f.Pannello();
      const QList<TQuattroColonne*> viste = f.findChildren<TQuattroColonne*>();
      QCOMPARE(viste.size(), k.viste);
      QCOMPARE(p->Visibili(), k.viste);
      for (int i = 0; i < k.viste; ++i) {
        TQuattroColonne* v = p->Vista(i);
        QVERIFY(viste.contains(v));
        QVERIFY(!v->ModoSpoglio());
        QCOMPARE(v->ColPerSchedina(), k.colPerSchedina);
        QCOMPARE(v->ColPerScontrino(), 0);
      }
      TQuattroColonne* prima = p->Vista(0);
      TQuattroColonne* seconda = p->Vista(1);
      QCOMPARE(prima->Numero(), 1);
      QCOMPARE(prima->Etichetta(), k.etichetta1);
      QCOMPARE(seconda->Numero(), 2);
      QCOMPARE(seconda->Etichetta(), k.etichetta2);
      QVERIFY(prima->Colonna(0) == colonne[0]);
      QCOMPARE(prima->TestoCella(0, 0), QStringLiteral("1X"));
      QCOMPARE(prima->TestoCella(0, 2), QStringLiteral("2"));
      QCOMPARE(prima->TestoCella(0, 3), QString());
      QCOMPARE(prima->TestoCella(0, 12), QStringLiteral("0-0,1-1"));
      QCOMPARE(prima->ColoreCella(0, 0), QColor(Qt::black));
      // Every one of the 15 rows fits in the slip's frame.
      QVERIFY(prima->RettangoloCella(0, 14).bottom() <= TQuattroColonne::YC + prima->CH());
      if (k.colPerSchedina == 2) {
        // Slip 1 holds columns 1-2, slip 2 column 3 alone.
        QVERIFY(prima->Colonna(1) == colonne[1]);
        QCOMPARE(prima->TestoCella(1, 12), QStringLiteral("A"));
        QVERIFY(seconda->Colonna(0) == colonne[2]);
        QVERIFY(seconda->Colonna(1) == T_Colonna{});
        for (int r = 0; r < 15; ++r) QCOMPARE(seconda->TestoCella(1, r), QString());
      } else {
        QVERIFY(seconda->Colonna(0) == colonne[1]);
        QVERIFY(p->Vista(2)->Colonna(0) == colonne[2]);
        QVERIFY(p->Vista(2)->isVisible());
        QVERIFY(!p->Vista(3)->isVisible());
      }
    }
  }

  void theViewerCutsTheListIntoSlipsAndScrolls() {
    std::vector<T_Colonna> colonne;
    for (int i = 0; i < 9; ++i) {
      T_Colonna c = P("1 1 1 . . . X X X . . . 0-0 . .");
      c.Segni[4] = static_cast<std::uint8_t>(1u << (i % 3));  // every column different
      c.Segni[14] = static_cast<std::uint8_t>(1u << (i / 3));
      colonne.push_back(c);
    }
    T_GestoreListaColonne lista;
    Riempi(lista, colonne);

    // Two columns per slip: 5 slips, 2 in view, the last with one column.
    TFormVisCol due(lista, 2);
    due.show();
    TPannelloSchedine* p = due.Pannello();
    QCOMPARE(due.windowTitle(), QStringLiteral("Visualizzazione Colonne"));
    QCOMPARE(p->Visibili(), 2);
    QCOMPARE(p->Numero(), std::size_t{5});
    QCOMPARE(p->Barra()->maximum(), 3);
    QCOMPARE(p->Vista(0)->Numero(), 1);
    QVERIFY(p->Vista(0)->Colonna(1) == colonne[1]);
    p->Barra()->setValue(3);
    QCOMPARE(p->Vista(0)->Numero(), 4);
    QVERIFY(p->Vista(0)->Colonna(0) == colonne[6]);
    QVERIFY(p->Vista(0)->Colonna(1) == colonne[7]);
    TQuattroColonne* ultima = p->Vista(1);
    QCOMPARE(ultima->Numero(), 5);
    QVERIFY(ultima->Colonna(0) == colonne[8]);
    QVERIFY(ultima->Colonna(1) == T_Colonna{});
    QCOMPARE(ultima->Etichetta(), QStringLiteral("Sched. Nº 5"));
    // Back to the start: the views show the first slips again.
    p->Barra()->setValue(0);
    QCOMPARE(p->Vista(1)->Numero(), 2);
    QVERIFY(p->Vista(1)->Colonna(1) == colonne[3]);

    // One column per slip: 4 in view; a short list hides the views it does
    // not fill.
    Riempi(lista, {colonne[0], colonne[1]});
    TFormVisCol uno(lista, 1);
    uno.show();
    QCOMPARE(uno.Pannello()->Visibili(), 4);
    QCOMPARE(uno.Pannello()->Barra()->maximum(), 0);
    QVERIFY(uno.Pannello()->Vista(1)->isVisible());
    QVERIFY(!uno.Pannello()->Vista(2)->isVisible());
    QVERIFY(!uno.Pannello()->Vista(3)->isVisible());
  }

  void theWinningSlipsFollowTheChosenScore() {
    const T_Colonna vin = P("1 1 1 1 1 1 X X X X X X 0-0 1-1 A");
    // Slips of two columns: slip 1 holds a Sette and a six, slip 2 a
    // 9-match column with 8 right and a column with no right section,
    // slip 3 a six alone.
    const T_Colonna sette = P("1 1 1 . . . X X X . . . 0-0 . .");
    const T_Colonna sei = P("2 1 1 . . . X X X . . . 0-0 . .");
    const T_Colonna nove = P("1 1 1 1 . . X X X 2 . . 0-0 . .");
    const T_Colonna zero = P("2 2 2 . . . 1 1 1 . . . 1-1 . .");
    T_GestoreListaColonne lista;
    Riempi(lista, {sette, sei, nove, zero, sei});
    QCOMPARE(CalcolaPunti(nove, vin), 8);
    const TVincite ris = Spoglio(lista, vin);

    TFormVisVin f(lista, vin, ris, 2);
    f.show();
    QCOMPARE(f.windowTitle(), QStringLiteral("Schedine"));
    for (int i = 0; i < 8; ++i) {
      QCOMPARE(f.PulsantePunteggio(i)->text(), QString::number(i));
      QCOMPARE(f.PulsantePunteggio(i)->isEnabled(), ris[i] > 0);
    }
    // The best score is chosen at opening: the Sette, and the 8-right
    // column counts with it.
    QVERIFY(f.PulsantePunteggio(7)->isChecked());
    QCOMPARE(f.Punteggio(), 7);
    QCOMPARE(f.Schedine(), (std::vector<std::uint32_t>{0, 1}));
    // The slips are drawn in check mode against the winning column.
    TQuattroColonne* s2 = f.Pannello()->Vista(1);
    QVERIFY(s2->ModoSpoglio());
    QCOMPARE(s2->Numero(), 2);
    QVERIFY(s2->Colonna(0) == nove);
    QVERIFY(s2->Colonna(1) == zero);
    QVERIFY(s2->Visibile(0));                            // 8 right
    QVERIFY(!s2->Visibile(1));                           // nothing right
    QCOMPARE(s2->ColoreCella(0, 0), QColor(Qt::black));  // "1" against "1"
    QCOMPARE(s2->ColoreCella(0, 9), QColor(Qt::red));    // "2" against "X"
    QCOMPARE(s2->ColoreCella(1, 0), QColor(Qt::gray));   // a column without the score

    QVERIFY(ris[6] > 0);
    QTest::mouseClick(f.PulsantePunteggio(6), Qt::LeftButton);
    QCOMPARE(f.Punteggio(), 6);
    QCOMPARE(f.Schedine(), (std::vector<std::uint32_t>{0, 2}));
    TQuattroColonne* s1 = f.Pannello()->Vista(0);
    QCOMPARE(s1->Numero(), 1);
    QVERIFY(!s1->Visibile(0));
    QVERIFY(s1->Visibile(1));
    QVERIFY(!f.Pannello()->Vista(1)->Visibile(1));  // slip 3 has one column
    QVERIFY(f.Pannello()->Vista(1)->Colonna(1) == T_Colonna{});
    QCOMPARE(f.Pannello()->Vista(1)->Numero(), 3);

    // Receipts: with 5 columns each, slip 3 (columns 5-6) is on receipt 2.
    QVERIFY(!f.ColPerScontrino()->isEnabled());
    f.ColPerScontrino()->setValue(5);
    f.VisScontrini()->setChecked(true);
    QCOMPARE(f.Pannello()->Vista(1)->Etichetta(), QStringLiteral("S.Nº 3  Sco.Nº 2"));
    f.VisScontrini()->setChecked(false);
    QCOMPARE(f.Pannello()->Vista(1)->Etichetta(), QStringLiteral("Sched. Nº 3"));
  }

  void noScoreReachedLeavesNothingToChoose() {
    T_GestoreListaColonne vuota;
    const T_Colonna vin = P("1 1 1 . . . X X X . . . 0-0 . .");
    TFormVisVin f(vuota, vin, Spoglio(vuota, vin), 1);
    f.show();
    for (int i = 0; i < 8; ++i) QVERIFY(!f.PulsantePunteggio(i)->isEnabled());
    QCOMPARE(f.Punteggio(), -1);
    QVERIFY(f.Schedine().empty());
    for (int i = 0; i < f.Pannello()->Visibili(); ++i) {
      QVERIFY(!f.Pannello()->Vista(i)->isVisible());
    }
  }

  void theDebugListsTheRefusalsAndTheMatchesOutsideTheForecast() {
    QTemporaryDir dir;
    TContestoProgramma c(test::CartelleDiProva(dir.path().toStdString()));
    T_Sistema& s = *c.Sistema;
    s.Pronostico = P("1X 1X 1 1 . . X2 X 1 1 . . 0-0 . .");
    s.Schedina[1].SquadraCasa.Imposta("Inter");
    s.Schedina[1].SquadraFuoriCasa.Imposta("Milan");
    s.Schedina[21].SquadraCasa.Imposta("Roma");
    s.Schedina[21].SquadraFuoriCasa.Imposta("Lazio");
    DueOTreUno(c);
    T_GestoreCondizionamenti& g = c.Condizionamenti->Gestore;

    // Inside the forecast, with four "1": only the condition refuses it.
    const T_Colonna dentro = P("1 1 1 1 . . X X 1 . . . 0-0 . .");
    std::vector<std::string> aperte;
    TFormDebug f(g, s.Schedina, s.Pronostico, dentro,
                 [&](const TErrore& e) { aperte.push_back(e.NomeCond); });
    f.show();
    QVERIFY(f.ProVerificato());
    QCOMPARE(f.GrigliaPronostico()->rowCount(), 0);
    QVERIFY(f.PannelloCondizioni()->isVisible());
    QVERIFY(!f.PulsanteVisCondizioni()->isVisible());
    QTableWidget* cond = f.GrigliaCondizioni();
    QCOMPARE(cond->rowCount(), static_cast<int>(g.ListaCondizioniErrate.size()));
    QVERIFY(cond->rowCount() >= 1);
    QCOMPARE(cond->item(0, 0)->text(), QString::fromStdString(g.ListaCondizioniErrate[0].NomeCond));
    QCOMPARE(cond->item(0, 2)->text(),
             QString::fromStdString(g.ListaCondizioniErrate[0].Punteggio));
    // A double click hands the entry to the editor, then the list is rebuilt.
    const QRect cella = cond->visualItemRect(cond->item(0, 0));
    QTest::mouseClick(cond->viewport(), Qt::LeftButton, {}, cella.center());
    QTest::mouseDClick(cond->viewport(), Qt::LeftButton, {}, cella.center());
    QCOMPARE(aperte.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(aperte[0]), cond->item(0, 0)->text());
    QCOMPARE(cond->currentRow(), 0);

    // Outside the forecast on match 1 and match 13: one row each, the
    // conditions behind the toggle button.
    const T_Colonna fuori = P("2 1 1 . . . X X 1 . . . 1-1 . .");
    TFormDebug h(g, s.Schedina, s.Pronostico, fuori);
    h.show();
    QVERIFY(!h.ProVerificato());
    QTableWidget* pro = h.GrigliaPronostico();
    QCOMPARE(pro->rowCount(), 2);
    QCOMPARE(pro->item(0, 0)->text(), QStringLiteral("Inter-Milan"));
    QCOMPARE(pro->item(0, 1)->text(), QStringLiteral("1X"));
    QCOMPARE(pro->item(0, 2)->text(), QStringLiteral("2"));
    QCOMPARE(pro->item(1, 0)->text(), QStringLiteral("Roma-Lazio"));
    QCOMPARE(pro->item(1, 1)->text(), QStringLiteral("0-0"));
    QCOMPARE(pro->item(1, 2)->text(), QStringLiteral("1-1"));
    QVERIFY(!h.PannelloCondizioni()->isVisible());
    QPushButton* vis = h.PulsanteVisCondizioni();
    QVERIFY(vis->isVisible());
    QCOMPARE(vis->text(), QStringLiteral("Vis. Condizioni"));
    QTest::mouseClick(vis, Qt::LeftButton);
    QVERIFY(h.PannelloCondizioni()->isVisible());
    QCOMPARE(vis->text(), QStringLiteral("Nas. Condizioni"));
    QTest::mouseClick(vis, Qt::LeftButton);
    QVERIFY(!h.PannelloCondizioni()->isVisible());
    QCOMPARE(vis->text(), QStringLiteral("Vis. Condizioni"));
    // Without an editor a double click changes nothing.
    QTest::mouseClick(vis, Qt::LeftButton);
    if (h.GrigliaCondizioni()->rowCount() > 0) {
      const QRect r = h.GrigliaCondizioni()->visualItemRect(h.GrigliaCondizioni()->item(0, 0));
      QTest::mouseClick(h.GrigliaCondizioni()->viewport(), Qt::LeftButton, {}, r.center());
      QTest::mouseDClick(h.GrigliaCondizioni()->viewport(), Qt::LeftButton, {}, r.center());
    }
    QCOMPARE(aperte.size(), std::size_t{1});
  }

  void theWinningColumnEditorTakesOnlyValidKeys() {
    QTemporaryDir dir;
    TContestoProgramma c(test::CartelleDiProva(dir.path().toStdString()));
    TFormSpoglio f(c);
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    struct Caso {
      int partita;
      const char* tasti;
      QString atteso;
    };
    const Caso casi[] = {
        {1, "xx", QStringLiteral("X")},       // a sign already there is refused
        {2, "1x2x", QStringLiteral("1X2")},   // at most the three signs
        {3, "3a-", QStringLiteral("")},       // no scores among the signs
        {13, "1-+1", QStringLiteral("1-1")},  // one outcome, no "+"
        {14, "a", QStringLiteral("A")},      {15, "x", QStringLiteral("")},
    };
    for (const Caso& k : casi) {
      QLineEdit* e = f.Campo(k.partita);
      e->clear();
      QTest::keyClicks(e, QString::fromLatin1(k.tasti));
      QCOMPARE(e->text(), k.atteso);
    }
    // Up and Down move between the fields and put the signs in order.
    QLineEdit* quattro = f.Campo(4);
    quattro->setFocus();
    QTest::keyClicks(quattro, QStringLiteral("X1"));
    QTest::keyClick(quattro, Qt::Key_Down);
    QCOMPARE(quattro->text(), QStringLiteral("1X"));
    QVERIFY(f.Campo(5)->hasFocus());
    QTest::keyClick(f.Campo(5), Qt::Key_Up);
    QVERIFY(quattro->hasFocus());
    f.Campo(1)->setFocus();
    QTest::keyClick(f.Campo(1), Qt::Key_Up);  // nothing above the first field
    QVERIFY(f.Campo(1)->hasFocus());
  }

  void spoglioOpensItsCompanionsOnAListFromFile() {
    QTemporaryDir dir;
    TContestoProgramma c(test::CartelleDiProva(dir.path().toStdString()));
    c.Sistema->Pronostico = P("1X 1X 1 1 . . X2 X 1 1 . . 0-0 . .");
    DueOTreUno(c);
    // A list handed in by the caller, with a repeated column: it is checked
    // as it is.
    const T_Colonna a = P("1 1 1 . . . X X 1 . . . 0-0 . .");
    T_GestoreListaColonne daFile(c);
    Riempi(daFile, {a, a, P("2 2 2 . . . 1 1 2 . . . 1-1 . .")});
    c.Configurazione.TaraturaSchedine.Tipo = 0;  // one column per slip
    TFormSpoglio f(c, daFile);
    f.show();
    QCOMPARE(f.Colonne().NumeroDiColonne, 3);
    QVERIFY(!f.PulsanteSchedine()->isEnabled());

    // A full 15-match result is longer than the development: no debug. The
    // button is off and says why; asked all the same, the window refuses.
    const QStringList pieno =
        QStringLiteral("1 1 1 2 X 1 X X 1 1 2 X 0-0 1-1 A").split(QLatin1Char(' '));
    for (int p = 1; p <= 15; ++p) f.Campo(p)->setText(pieno[p - 1]);
    QVERIFY(f.SpoglioEffettuato());
    QVERIFY(!f.PulsanteDebug()->isEnabled());
    QVERIFY(f.PulsanteDebug()->toolTip().contains(QStringLiteral("7 partite")));
    QString messaggio;
    QuandoModale(this, [&](QWidget* w) {
      if (auto* m = qobject_cast<QMessageBox*>(w)) {
        messaggio = m->text();
        m->accept();
      }
    });
    f.ApriDebug();
    QCOMPARE(messaggio, QStringLiteral("Il debug non può essere effettuato su colonne con "
                                       "lunghezza superiore a quella usata per lo sviluppo."));

    // "Schedine" opens on the column set and the check's figures.
    int schedine = -1;
    QuandoModale(this, [&](QWidget* w) {
      if (auto* v = qobject_cast<TFormVisVin*>(w)) {
        schedine = static_cast<int>(v->Schedine().size());
        v->accept();
      }
    });
    QTest::mouseClick(f.PulsanteSchedine(), Qt::LeftButton);
    QCOMPARE(f.Ris()[7], 2);  // the repeated column's Sette, twice
    QCOMPARE(schedine, 2);

    // A winning column of the development's length opens the debug.
    const QStringList sette =
        QStringLiteral("1 1 1 . . . X X 1 . . . 0-0 . .").split(QLatin1Char(' '));
    for (int p = 1; p <= 15; ++p) f.Campo(p)->setText(sette[p - 1]);
    QVERIFY(f.SpoglioEffettuato());
    QVERIFY(f.PulsanteDebug()->isEnabled());
    QVERIFY(f.PulsanteDebug()->toolTip().isEmpty());
    bool debug = false;
    QuandoModale(this, [&](QWidget* w) {
      if (auto* d = qobject_cast<TFormDebug*>(w)) {
        debug = d->ProVerificato();
        d->accept();
      }
    });
    QTest::mouseClick(f.PulsanteDebug(), Qt::LeftButton);
    QVERIFY(debug);
  }
};

QTEST_MAIN(TestFinestreSpoglio)
#include "test_verifica_finestre.moc"
