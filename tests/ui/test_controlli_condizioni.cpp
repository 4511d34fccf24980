// The two editing controls of the condition dialogs driven offscreen: the
// score picker with mouse clicks on its painted boxes and with keys, the
// interval editor with typed entries; the checks read the score and interval
// sets back.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include "conditions/Punteggio.h"
#include "conditions/PunteggioInt.h"
#include "tests/ui/AiutiFinestre.h"
#include "ui/GestoreGrid.h"
#include "ui/GraphPt.h"

using namespace calvendo;
using namespace calvendo::ui;

namespace {

bool Mostra(QWidget& w) {
  w.show();
  w.activateWindow();
  return QTest::qWaitForWindowActive(&w);
}

void Clicca(QWidget* w, const QRect& r) {
  QVERIFY(!r.isEmpty());
  QTest::mouseClick(w, Qt::LeftButton, {}, r.center());
}

// The states of the values 0..n-1 of the part shown, one digit each.
QString Stati(const TGraphpt& g, int n) {
  QString s;
  for (int v = 0; v < n; ++v) s += QString::number(g.Stato(v));
  return s;
}

// A score part with the given states (one digit per value from 0), a level
// for every value in recovery, a link letter and a TRA group.
T_Dati Parte(const char* stati, std::uint8_t livello, char link, std::int16_t tra) {
  T_Dati d;
  d.Usato = true;
  d.LinkCode = link;
  d.TraCode = tra;
  for (int v = 0; stati[v] != '\0'; ++v) {
    d.Dati[std::size_t(v)].Stato = static_cast<std::uint8_t>(stati[v] - '0');
    if (stati[v] == '2') d.Dati[std::size_t(v)].Livello = livello;
  }
  return d;
}

// The intervals of a set as "1:3-4 2:10-12@3" (state, bounds, level of a
// recovery interval).
QString Intervalli(const T_PunteggioInt_Common& set) {
  QStringList voci;
  for (int i = 0; i < set.NumeroDiIntervalli; ++i) {
    const T_Intervallo& v = set.Dati[std::size_t(i)];
    QString t = QStringLiteral("%1:%2-%3").arg(v.Stato).arg(v.Min).arg(v.Max);
    if (v.Stato == 2) t += QStringLiteral("@%1").arg(v.Livello);
    voci << t;
  }
  return voci.join(QLatin1Char(' '));
}

}  // namespace

class TestControlliCondizioni : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { QLocale::setDefault(QLocale::c()); }

  // Score picker.
  void cicloStati_data();
  void cicloStati();
  void livelli();
  void datiAndataRitorno();
  void campo();
  void tastieraEScorrimento();
  void caratteri_data();
  void caratteri();

  // Interval editor.
  void intervalli_data();
  void intervalli();
  void caricaEMostra();
  void digitazioneEMessaggio();
  void tabEsceDallaGriglia();
};

// ---------------------------------------------------------------------------
// Score picker

void TestControlliCondizioni::cicloStati_data() {
  QTest::addColumn<bool>("recupero");
  QTest::addColumn<bool>("sceltaSingola");
  QTest::addColumn<QList<int>>("clic");
  QTest::addColumn<QString>("stati");  // values 0..5 afterwards

  QTest::newRow("un clic accetta") << true << false << QList<int>{3} << "000100";
  QTest::newRow("due clic: recupero") << true << false << QList<int>{3, 3} << "000200";
  QTest::newRow("tre clic: di nuovo rifiutato") << true << false << QList<int>{3, 3, 3} << "000000";
  QTest::newRow("senza recupero due clic bastano")
      << false << false << QList<int>{3, 3} << "000000";
  QTest::newRow("valori indipendenti") << true << false << QList<int>{0, 5, 5, 2} << "101002";
  QTest::newRow("scelta singola: il secondo toglie il primo")
      << true << true << QList<int>{1, 4} << "000010";
  QTest::newRow("scelta singola: lo stesso resta accettato")
      << true << true << QList<int>{2, 2} << "001000";
}

// Real clicks at the painted boxes cycle the states and report every change.
void TestControlliCondizioni::cicloStati() {
  QFETCH(bool, recupero);
  QFETCH(bool, sceltaSingola);
  QFETCH(QList<int>, clic);
  QFETCH(QString, stati);

  TGraphpt g;
  g.SetPtTotali(6);
  g.SetRecVisibili(recupero);
  g.SetToggleMode(sceltaSingola);
  T_Dati vuoto;
  g.SetDati(vuoto, vuoto, T_Campo{1, 13});
  g.resize(g.sizeHint());
  QVERIFY(Mostra(g));
  QSignalSpy spia(&g, &TGraphpt::modificato);

  for (int v : clic) Clicca(&g, g.RettangoloValore(v));

  QCOMPARE(Stati(g, 6), stati);
  QCOMPARE(spia.count(), clic.size());
  QVERIFY(g.Modificato());
  // The recovery rows can be clicked too: the whole column is the value's.
  if (recupero && !sceltaSingola) {
    const QRect r = g.RettangoloValore(4);
    QTest::mouseClick(&g, Qt::LeftButton, {}, QPoint(r.center().x(), r.bottom() - 2));
    QCOMPARE(g.Stato(4), kAccettato);
  }
}

// Levels move between 1 and 99 with the painted buttons, the keys and the
// auto-repeat of a held button; a level 0 loads as 1.
void TestControlliCondizioni::livelli() {
  TGraphpt g;
  g.SetPtTotali(8);
  T_Dati pt = Parte("01200200", 0, 'A', 0);
  pt.Dati[5].Livello = 98;
  g.SetDati(pt, T_Dati{}, T_Campo{1, 13});
  g.resize(g.sizeHint());
  QVERIFY(Mostra(g));

  QCOMPARE(g.Livello(2), 1);
  QCOMPARE(g.Livello(5), 98);
  QVERIFY(!g.Modificato());

  Clicca(&g, g.RettangoloLivello(5, true));
  Clicca(&g, g.RettangoloLivello(5, true));
  QCOMPARE(g.Livello(5), 99);
  Clicca(&g, g.RettangoloLivello(2, false));
  QCOMPARE(g.Livello(2), 1);
  Clicca(&g, g.RettangoloLivello(5, false));
  QCOMPARE(g.Livello(5), 98);
  // An accepted value has no level to change.
  Clicca(&g, g.RettangoloLivello(1, true));
  QCOMPARE(g.Livello(1), 1);
  QCOMPARE(g.Stato(1), kAccettato);

  // Held down, the raising button repeats; released, it stops.
  QTest::mousePress(&g, Qt::LeftButton, {}, g.RettangoloLivello(2, true).center());
  QTRY_VERIFY(g.Livello(2) >= 6);
  QTest::mouseRelease(&g, Qt::LeftButton, {}, g.RettangoloLivello(2, true).center());
  const int fermo = g.Livello(2);
  QTest::qWait(300);
  QCOMPARE(g.Livello(2), fermo);

  // The same through the public operations, at the bounds.
  for (int i = 0; i < 120; ++i) g.AlzaLivello(2);
  QCOMPARE(g.Livello(2), 99);
  for (int i = 0; i < 120; ++i) g.AbbassaLivello(2);
  QCOMPARE(g.Livello(2), 1);

  T_Dati fuori;
  T_Dati cs;
  T_Campo cm;
  g.GetDati(fuori, cs, cm);
  QCOMPARE(int(fuori.Dati[2].Livello), 1);
  QCOMPARE(int(fuori.Dati[5].Livello), 98);
  QVERIFY(g.Modificato());
}

// Both parts, their letters and TRA groups and the range go in and come back;
// the child controls edit the part shown.
void TestControlliCondizioni::datiAndataRitorno() {
  TGraphpt g;
  g.SetPtTotali(14);
  g.SetTipoCons(true);
  g.SetTipoCampo(true);
  g.SetLinkTra(true);
  g.resize(g.sizeHint());
  QVERIFY(Mostra(g));

  const T_Dati pt = Parte("10012000000001", 7, 'C', 12);
  const T_Dati cs = Parte("00102", 0, 'Z', 30);
  g.SetDati(pt, cs, T_Campo{2, 9});
  QVERIFY(!g.Modificato());
  QVERIFY(g.ParteEvidenziata(TGraphpt::Punti));
  QVERIFY(g.ParteEvidenziata(TGraphpt::Consecutivi));
  QVERIFY(g.ParteEvidenziata(TGraphpt::Campo));
  QCOMPARE(g.ComboLink()->currentText(), QStringLiteral("C"));
  QCOMPARE(g.SpinTra()->value(), 12);

  // Unchanged: what went in comes back (a level 0 in recovery as 1), and the
  // Usato flags of the destination are left alone.
  T_Dati ptFuori;
  T_Dati csFuori;
  ptFuori.Usato = false;
  csFuori.Usato = true;
  T_Campo cm;
  g.GetDati(ptFuori, csFuori, cm);
  T_Dati csAtteso = cs;
  csAtteso.Dati[4].Livello = 1;
  csAtteso.Usato = true;
  T_Dati ptAtteso = pt;
  ptAtteso.Usato = false;
  QVERIFY(ptFuori == ptAtteso);
  QVERIFY(csFuori == csAtteso);
  QCOMPARE(cm, (T_Campo{2, 9}));

  // The "Cs" speed button shows the consecutives; letter and group follow it.
  QVERIFY(g.PulsanteParte(TGraphpt::Consecutivi)->isVisible());
  QTest::mouseClick(g.PulsanteParte(TGraphpt::Consecutivi), Qt::LeftButton);
  QCOMPARE(g.Attuale(), int(TGraphpt::Consecutivi));
  QCOMPARE(g.ComboLink()->currentText(), QStringLiteral("Z"));
  QCOMPARE(g.SpinTra()->value(), 30);
  QCOMPARE(Stati(g, 5), QStringLiteral("00102"));
  QVERIFY(!g.Modificato());
  QSignalSpy spia(&g, &TGraphpt::modificato);
  g.ComboLink()->setCurrentIndex(3);
  g.SpinTra()->setValue(4);
  Clicca(&g, g.RettangoloValore(2));
  QCOMPARE(spia.count(), 3);
  QVERIFY(g.Modificato());
  QTest::mouseClick(g.PulsanteParte(TGraphpt::Punti), Qt::LeftButton);
  QCOMPARE(g.ComboLink()->currentText(), QStringLiteral("C"));
  QCOMPARE(g.SpinTra()->value(), 12);

  T_Punteggio_Common set(0, 13, 13, "Prova", true, nullptr, nullptr);
  g.SalvaSet(set);
  QCOMPARE(set.Cs.LinkCode, 'D');
  QCOMPARE(int(set.Cs.TraCode), 4);
  QCOMPARE(int(set.Cs.Stato(2)), 2);
  QCOMPARE(set.Pt.LinkCode, 'C');
  QCOMPARE(int(set.Pt.TraCode), 12);
  QCOMPARE(int(set.Pt.Dati[4].Livello), 7);

  // Emptied: everything back to the defaults, reported as a change.
  g.SetModificato(false);
  g.Azzera();
  QVERIFY(g.Modificato());
  QVERIFY(!g.ParteEvidenziata(TGraphpt::Punti));
  QVERIFY(!g.ParteEvidenziata(TGraphpt::Consecutivi));
  QVERIFY(!g.ParteEvidenziata(TGraphpt::Campo));
  g.SalvaSet(set);
  QVERIFY(set.Pt.Dati == T_Dati{}.Dati);
  QVERIFY(set.Cs.Dati == T_Dati{}.Dati);
  QCOMPARE(set.Pt.LinkCode, 'A');
  QCOMPARE(set.Cs.LinkCode, 'A');
  QCOMPARE(int(set.Pt.TraCode), 0);
  QCOMPARE(set.Campo, (T_Campo{1, 13}));
}

// The range part: two spin boxes, the minimum pushing the maximum, bounded by
// the number of events.
void TestControlliCondizioni::campo() {
  TGraphpt g;
  g.SetTipoCampo(true);
  g.SetDati(T_Dati{}, T_Dati{}, T_Campo{1, 13});
  g.resize(g.sizeHint());
  QVERIFY(Mostra(g));
  QVERIFY(!g.ParteEvidenziata(TGraphpt::Campo));

  QTest::mouseClick(g.PulsanteParte(TGraphpt::Campo), Qt::LeftButton);
  QCOMPARE(g.Attuale(), int(TGraphpt::Campo));
  QVERIFY(g.SpinMin()->isVisible());
  QVERIFY(g.RettangoloValore(0).isEmpty());
  g.CliccaValore(3);  // no boxes in the range view
  QVERIFY(!g.Modificato());

  g.SpinMax()->setValue(5);
  g.SpinMin()->setValue(8);
  QCOMPARE(g.SpinMax()->value(), 8);
  T_Dati pt;
  T_Dati cs;
  T_Campo cm;
  g.GetDati(pt, cs, cm);
  QCOMPARE(cm, (T_Campo{8, 8}));
  QVERIFY(g.Modificato());
  QVERIFY(g.ParteEvidenziata(TGraphpt::Campo));

  g.SetNumEvents(6);
  QCOMPARE(g.SpinMin()->value(), 6);
  QCOMPARE(g.SpinMax()->value(), 6);
  g.GetDati(pt, cs, cm);
  QCOMPARE(cm, (T_Campo{6, 6}));
  g.SetCampoMinMax(1, 6);
  QVERIFY(!g.ParteEvidenziata(TGraphpt::Campo));
}

// Tab reaches the picker; arrows move the focus mark (scrolling the row),
// Space cycles and +/- change the level; the scroll arrows scroll.
void TestControlliCondizioni::tastieraEScorrimento() {
  QWidget finestra;
  auto* layout = new QVBoxLayout(&finestra);
  auto* prima = new QLineEdit(&finestra);
  auto* g = new TGraphpt(&finestra);
  layout->addWidget(prima);
  layout->addWidget(g);
  g->SetPtTotali(30);
  g->SetPtVisibili(10);
  T_Dati pt;
  pt.Dati[17].Stato = kAccettato;
  g->SetDati(pt, T_Dati{}, T_Campo{1, 13});
  QCOMPARE(g->PrimoVisibile(), 17);  // scrolled to the first value in use
  QVERIFY(Mostra(finestra));

  prima->setFocus();
  QTest::keyClick(prima, Qt::Key_Tab);
  QVERIFY(g->hasFocus());
  QTest::keyClick(g, Qt::Key_Home);
  QCOMPARE(g->PrimoVisibile(), 0);
  QTest::keyClick(g, Qt::Key_Right);
  QTest::keyClick(g, Qt::Key_Right);
  QCOMPARE(g->ValoreCorrente(), 2);
  QTest::keyClick(g, Qt::Key_Space);
  QCOMPARE(g->Stato(2), kAccettato);
  QTest::keyClick(g, Qt::Key_Space);
  QCOMPARE(g->Stato(2), kRecupero);
  QTest::keyClick(g, Qt::Key_Plus);
  QTest::keyClick(g, Qt::Key_Plus);
  QTest::keyClick(g, Qt::Key_Plus);
  QTest::keyClick(g, Qt::Key_Minus);
  QCOMPARE(g->Livello(2), 3);
  QTest::keyClick(g, Qt::Key_Space);
  QCOMPARE(g->Stato(2), kRifiutato);

  // Moving past the last box shown scrolls the row.
  for (int i = 0; i < 10; ++i) QTest::keyClick(g, Qt::Key_Right);
  QCOMPARE(g->ValoreCorrente(), 12);
  QCOMPARE(g->PrimoVisibile(), 3);
  QTest::keyClick(g, Qt::Key_End);
  QCOMPARE(g->ValoreCorrente(), 29);
  QCOMPARE(g->PrimoVisibile(), 20);
  QVERIFY(!g->RettangoloValore(29).isEmpty());

  // The arrows scroll by one value; the first box is then the next value.
  QVERIFY(g->RettangoloFreccia(false).isValid());
  Clicca(g, g->RettangoloFreccia(false));
  QCOMPARE(g->PrimoVisibile(), 19);
  QVERIFY(g->RettangoloValore(29).isEmpty());
  Clicca(g, g->RettangoloValore(19));
  QCOMPARE(g->Stato(19), kAccettato);
  Clicca(g, g->RettangoloFreccia(true));
  Clicca(g, g->RettangoloFreccia(true));  // already at the end
  QCOMPARE(g->PrimoVisibile(), 20);

  // With all values fitting there are no arrows.
  g->SetPtTotali(10);
  QVERIFY(g->RettangoloFreccia(true).isEmpty());
}

void TestControlliCondizioni::caratteri_data() {
  QTest::addColumn<int>("punti");
  QTest::newRow("normale") << 9;
  QTest::newRow("grande") << 20;
}

// At any font the picker and the editor draw everything inside themselves:
// the children fit and the boxes of the values shown stay inside the picker.
// With CALVENDO_IMMAGINI set to a folder, the pictures are saved there.
void TestControlliCondizioni::caratteri() {
  QFETCH(int, punti);
  QWidget finestra;
  QFont f = finestra.font();
  f.setPointSize(punti);
  finestra.setFont(f);
  auto* layout = new QVBoxLayout(&finestra);
  auto* g = new TGraphpt(&finestra);
  auto* h = new TGraphpt(&finestra);
  auto* grid = new TGestoreGrid(&finestra);
  layout->addWidget(g);
  layout->addWidget(h);
  layout->addWidget(grid);
  g->SetTitolo(QStringLiteral("Segni 1"));
  g->SetPtTotali(25);
  g->SetPtVisibili(14);
  g->SetTipoCons(true);
  g->SetTipoCampo(true);
  g->SetLinkTra(true);
  g->SetDati(Parte("0011200000000000001", 12, 'B', 3), Parte("01", 0, 'A', 0), T_Campo{1, 13});
  h->SetTitolo(QStringLiteral("Consecutività Pari"));
  h->SetRecVisibili(false);
  h->SetPtTotali(8);
  h->SetDati(Parte("011", 0, 'A', 0), T_Dati{}, T_Campo{1, 13});
  grid->SetLink(true);
  grid->ImpostaVoce(TGestoreGrid::Accettati, 0, QStringLiteral("12,25"),
                    QStringLiteral("-14000,5"));
  finestra.resize(finestra.sizeHint());
  QVERIFY(Mostra(finestra));

  // Every visible child and every box shown lies inside the picker.
  auto dentro = [](TGraphpt* p) {
    for (QWidget* c : p->findChildren<QWidget*>())
      if (c->isVisible()) QVERIFY(p->rect().contains(c->geometry()));
    int mostrati = 0;
    for (int v = p->PtIniziale(); v < p->PtIniziale() + p->PtTotali(); ++v) {
      const QRect r = p->RettangoloValore(v);
      if (r.isEmpty()) continue;
      ++mostrati;
      QVERIFY(p->rect().contains(r));
      QVERIFY(r.width() > QFontMetrics(p->font()).horizontalAdvance(QString::number(v)));
      QVERIFY(r.height() > QFontMetrics(p->font()).height());
    }
    QVERIFY(mostrati > 0);
  };
  for (TGraphpt* p : {g, h}) {
    QVERIFY(p->width() >= p->sizeHint().width());
    QCOMPARE(p->height(), p->sizeHint().height());
    dentro(p);
  }
  QVERIFY(g->RettangoloFreccia(true).isValid());
  QVERIFY(h->RettangoloFreccia(true).isEmpty());
  // Narrowed, the row shows fewer boxes between its arrows.
  h->setMinimumWidth(0);
  h->setFixedWidth(h->minimumSizeHint().width());
  QTRY_COMPARE(h->width(), h->minimumSizeHint().width());
  QVERIFY(h->RettangoloFreccia(true).isValid());
  dentro(h);
  QVERIFY(h->rect().contains(h->RettangoloFreccia(true)));

  // A whole number fits its grid cell.
  QTableWidget* t = grid->Griglia();
  const QFontMetrics fm(t->font());
  QVERIFY(fm.horizontalAdvance(QStringLiteral("-14000,5")) < t->columnWidth(0));
  QVERIFY(t->rowHeight(0) > fm.height());

  const QString cartella = qEnvironmentVariable("CALVENDO_IMMAGINI");
  if (!cartella.isEmpty()) {
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Right);
    finestra.grab().save(cartella + QStringLiteral("/controlli_%1.png").arg(punti));
    g->SetAttuale(TGraphpt::Campo);
    grid->SetPaginaCorrente(TGestoreGrid::Recupero);
    finestra.grab().save(cartella + QStringLiteral("/controlli_%1_campo.png").arg(punti));
  }
}

// ---------------------------------------------------------------------------
// Interval editor

struct VoceProva {
  int pagina;
  int indice;
  QString minimo;
  QString massimo;
  int livello;
};
Q_DECLARE_METATYPE(QList<VoceProva>)

void TestControlliCondizioni::intervalli_data() {
  QTest::addColumn<QList<VoceProva>>("voci");
  QTest::addColumn<bool>("interi");
  QTest::addColumn<double>("minimo");
  QTest::addColumn<double>("massimo");
  QTest::addColumn<QString>("atteso");  // the intervals stored, or the message
  QTest::addColumn<int>("paginaErrata");
  QTest::addColumn<int>("voceErrata");

  constexpr int A = TGestoreGrid::Accettati;
  constexpr int R = TGestoreGrid::Recupero;
  const QString contigui = QStringLiteral("Errore. Gli intervalli non sono contigui");
  const QString errMin = QStringLiteral("Errore nel valore minimo dell' intervallo");
  const QString errMax = QStringLiteral("Errore nel valore massimo dell' intervallo");
  const QString superiore = QStringLiteral("Errore. Il valore minimo è superiore a quello massimo");

  QTest::newRow("3-5 e 5-8 si toccano")
      << QList<VoceProva>{{A, 0, "3", "5", 0}, {A, 1, "5", "8", 0}} << true << 0.0 << 20.0
      << contigui << A << 1;
  QTest::newRow("3-4 e 5-8 accettati") << QList<VoceProva>{{A, 0, "3", "4", 0}, {A, 1, "5", "8", 0}}
                                       << true << 0.0 << 20.0 << "1:3-4 1:5-8" << -1 << -1;
  QTest::newRow("vuoti ai limiti, voci vuote saltate")
      << QList<VoceProva>{{A, 0, "", "4", 0}, {A, 3, " 7 ", "", 0}} << true << 0.0 << 20.0
      << "1:0-4 1:7-20" << -1 << -1;
  QTest::newRow("decimali con virgola e punto")
      << QList<VoceProva>{{A, 0, "2,5", "3.75", 0}, {R, 0, "-1,125", "0", 4}} << false << -5.0
      << 5.0 << "1:2.5-3.75 2:-1.125-0@4" << -1 << -1;
  QTest::newRow("non intero nel minimo")
      << QList<VoceProva>{{A, 0, "2,5", "4", 0}} << true << 0.0 << 20.0 << errMin << A << 0;
  QTest::newRow("non intero nel massimo")
      << QList<VoceProva>{{A, 0, "2", "4.5", 0}} << true << 0.0 << 20.0 << errMax << A << 0;
  QTest::newRow("non un numero") << QList<VoceProva>{{A, 2, "tre", "4", 0}} << false << 0.0 << 20.0
                                 << errMin << A << 2;
  QTest::newRow("minimo oltre il massimo")
      << QList<VoceProva>{{A, 0, "8", "3", 0}} << true << 0.0 << 20.0 << superiore << A << 0;
  QTest::newRow("fuori dai limiti")
      << QList<VoceProva>{{A, 0, "-1", "3", 0}} << true << 0.0 << 20.0 << errMin << A << 0;
  QTest::newRow("massimo oltre il limite")
      << QList<VoceProva>{{A, 0, "1", "21", 0}} << true << 0.0 << 20.0 << errMax << A << 0;
  QTest::newRow("limiti entrambi 0: nessun controllo")
      << QList<VoceProva>{{A, 0, "-100", "100000", 0}} << true << 0.0 << 0.0 << "1:-100-100000"
      << -1 << -1;
  QTest::newRow("recupero dopo gli accettati, con i livelli")
      << QList<VoceProva>{{R, 0, "10", "12", 3}, {A, 0, "1", "5", 0}, {R, 20, "13", "13", 99}}
      << true << 0.0 << 20.0 << "1:1-5 2:10-12@3 2:13-13@99" << -1 << -1;
  QTest::newRow("recupero sovrapposto, mostrato in fondo")
      << QList<VoceProva>{{A, 0, "1", "5", 0}, {R, 0, "7", "8", 1}, {R, 17, "5", "6", 2}} << true
      << 0.0 << 20.0 << contigui << R << 17;
}

// Validation: what is stored, or which message and which entry is shown;
// a refused entry leaves the set as it was.
void TestControlliCondizioni::intervalli() {
  QFETCH(QList<VoceProva>, voci);
  QFETCH(bool, interi);
  QFETCH(double, minimo);
  QFETCH(double, massimo);
  QFETCH(QString, atteso);
  QFETCH(int, paginaErrata);
  QFETCH(int, voceErrata);

  TGestoreGrid e;
  QVERIFY(Mostra(e));
  for (const VoceProva& v : voci) e.ImpostaVoce(v.pagina, v.indice, v.minimo, v.massimo, v.livello);

  T_PunteggioInt_Common set("Prova", nullptr, nullptr);
  set.Dati[0] = {30, 40, 1, 0};
  set.Dati[1] = {50, 60, 2, 2};
  set.NumeroDiIntervalli = 2;
  const QString prima = Intervalli(set);
  QString errore;
  const bool ok = e.GetPunteggio(set, interi, massimo, minimo, &errore, false);

  if (paginaErrata < 0) {
    QVERIFY2(ok, qPrintable(errore));
    QCOMPARE(Intervalli(set), atteso);
    QVERIFY(errore.isEmpty());
    return;
  }
  QVERIFY(!ok);
  QCOMPARE(errore, atteso);
  QCOMPARE(Intervalli(set), prima);
  QCOMPARE(e.PaginaCorrente(), paginaErrata);
  if (paginaErrata == TGestoreGrid::Accettati) {
    QCOMPARE(e.Griglia()->currentColumn(), voceErrata);
    QVERIFY(e.Griglia()->hasFocus());
  } else {
    const int riga = voceErrata - e.BarraRecupero()->value();
    QVERIFY(riga >= 0 && riga < 3);
    QVERIFY(e.EditMinimo(riga)->hasFocus());
    QCOMPARE(e.EditMinimo(riga)->text(), voci.last().minimo);
  }
}

// A set shows its intervals (numbers without trailing zeros, with the decimal
// comma of an Italian user) and comes back the same through the editor.
void TestControlliCondizioni::caricaEMostra() {
  QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
  T_PunteggioInt_Common set("Prova", nullptr, nullptr);
  set.Dati[0] = {3, 4, 1, 0};
  set.Dati[1] = {2.5, 2.75, 2, 0};
  set.Dati[2] = {-20.125, -5, 1, 0};
  set.Dati[4] = {20.5, 1000000, 1, 0};
  set.Dati[3] = {10, 11, 2, 7};
  set.NumeroDiIntervalli = 5;
  set.LinkCode = 'F';

  TGestoreGrid e;
  e.SetLink(true);
  e.SetPunteggio(set);
  QVERIFY(!e.Modificato());
  QCOMPARE(e.Minimo(TGestoreGrid::Accettati, 0), QStringLiteral("3"));
  QCOMPARE(e.Massimo(TGestoreGrid::Accettati, 0), QStringLiteral("4"));
  QCOMPARE(e.Minimo(TGestoreGrid::Accettati, 1), QStringLiteral("-20,125"));
  QCOMPARE(e.Massimo(TGestoreGrid::Accettati, 1), QStringLiteral("-5"));
  QCOMPARE(e.Minimo(TGestoreGrid::Accettati, 2), QStringLiteral("20,5"));
  QCOMPARE(e.Massimo(TGestoreGrid::Accettati, 2), QStringLiteral("1000000"));
  QCOMPARE(e.Minimo(TGestoreGrid::Recupero, 0), QStringLiteral("2,5"));
  QCOMPARE(e.Massimo(TGestoreGrid::Recupero, 0), QStringLiteral("2,75"));
  QCOMPARE(e.Livello(0), 1);  // a level 0 shows as 1
  QCOMPARE(e.Livello(1), 7);
  QCOMPARE(e.ComboLink()->currentText(), QStringLiteral("F"));
  QCOMPARE(e.EditMassimo(1)->text(), QStringLiteral("11"));

  T_PunteggioInt_Common letto("Letto", nullptr, nullptr);
  QVERIFY(e.GetPunteggio(letto, false, 0, 0, nullptr, false));
  QCOMPARE(Intervalli(letto),
           QStringLiteral("1:3-4 1:-20.125--5 1:20.5-1e+06 2:2.5-2.75@1 2:10-11@7"));
  QCOMPARE(letto.LinkCode, 'F');

  // Emptying a page reports a change and keeps the other page.
  QSignalSpy spia(&e, &TGestoreGrid::modificato);
  e.Azzera(TGestoreGrid::Recupero);
  QCOMPARE(spia.count(), 1);
  QVERIFY(e.Modificato());
  QVERIFY(e.GetPunteggio(letto, false, 0, 0, nullptr, false));
  QCOMPARE(Intervalli(letto), QStringLiteral("1:3-4 1:-20.125--5 1:20.5-1e+06"));
  e.AzzeraTutto();
  QVERIFY(e.GetPunteggio(letto, false, 0, 0, nullptr, false));
  QCOMPARE(letto.NumeroDiIntervalli, std::int16_t{0});
}

// Typing into the grid and the recovery page; the text still in the cell's
// editor counts; a refused entry shows its message in a box.
void TestControlliCondizioni::digitazioneEMessaggio() {
  TGestoreGrid e;
  QVERIFY(Mostra(e));
  QSignalSpy spia(&e, &TGestoreGrid::modificato);

  // The recovery page, scrolled to its last entries.
  e.SetPaginaCorrente(TGestoreGrid::Recupero);
  e.BarraRecupero()->setValue(e.BarraRecupero()->maximum());
  QTest::keyClicks(e.EditMinimo(2), QStringLiteral("1"));
  QTest::keyClicks(e.EditMassimo(2), QStringLiteral("2,5"));
  e.SpinLivello(2)->setValue(5);
  QCOMPARE(e.Minimo(TGestoreGrid::Recupero, 20), QStringLiteral("1"));
  e.BarraRecupero()->setValue(0);
  QCOMPARE(e.EditMinimo(2)->text(), QString());
  QVERIFY(e.Modificato());
  e.SetPaginaCorrente(TGestoreGrid::Accettati);

  QTableWidget* t = e.Griglia();
  t->setFocus();
  t->setCurrentCell(0, 0);
  QTest::keyClicks(t, QStringLiteral("3"));  // opens the cell's editor
  QWidget* editor = QApplication::focusWidget();
  QVERIFY(editor != t);
  QTest::keyClicks(editor, QStringLiteral(",5"));
  QVERIFY(editor->isVisible());  // still being typed when the entries are read

  T_PunteggioInt_Common set("Prova", nullptr, nullptr);
  QString errore;
  QVERIFY2(e.GetPunteggio(set, false, 13, 0, &errore, false), qPrintable(errore));
  QCOMPARE(Intervalli(set), QStringLiteral("1:3.5-13 2:1-2.5@5"));
  QVERIFY(spia.count() >= 5);

  // A refusal with the message box.
  e.ImpostaVoce(TGestoreGrid::Accettati, 1, QStringLiteral("7"), QStringLiteral("6"));
  calvendo::test::RispostaMessaggio risposta;
  calvendo::test::Rispondi(this, QMessageBox::Ok, risposta);
  QVERIFY(!e.GetPunteggio(set, false, 13, 0));
  QVERIFY(risposta.Vista);
  QCOMPARE(risposta.Testo, QStringLiteral("Errore. Il valore minimo è superiore a quello massimo"));
  QCOMPARE(e.PaginaCorrente(), int(TGestoreGrid::Accettati));
  QCOMPARE(e.Griglia()->currentColumn(), 1);
  QCOMPARE(Intervalli(set), QStringLiteral("1:3.5-13 2:1-2.5@5"));
}

QTEST_MAIN(TestControlliCondizioni)
// Tab leaves the interval grid for the next control, from a cell and from a
// cell being typed in (the arrows move between the cells): a keyboard user
// is never trapped among the grid's cells.
void TestControlliCondizioni::tabEsceDallaGriglia() {
  QWidget finestra;
  auto* l = new QVBoxLayout(&finestra);
  auto* e = new TGestoreGrid(&finestra);
  auto* dopo = new QPushButton(QStringLiteral("Dopo"), &finestra);
  l->addWidget(e);
  l->addWidget(dopo);
  QVERIFY(Mostra(finestra));
  QTableWidget* t = e->Griglia();
  t->setFocus();
  t->setCurrentCell(0, 0);
  QTest::keyClick(t, Qt::Key_Right);
  QCOMPARE(t->currentColumn(), 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QVERIFY(QApplication::focusWidget() != t);
  QVERIFY(!t->isAncestorOf(QApplication::focusWidget()));

  t->setFocus();
  t->setCurrentCell(0, 2);
  QTest::keyClicks(t, QStringLiteral("4"));  // opens the cell's editor
  QVERIFY(t->isAncestorOf(QApplication::focusWidget()));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(e->Minimo(TGestoreGrid::Accettati, 2).isEmpty(), false);
  QVERIFY(QApplication::focusWidget() != t);
  QVERIFY(!t->isAncestorOf(QApplication::focusWidget()));
}

#include "test_controlli_condizioni.moc"
