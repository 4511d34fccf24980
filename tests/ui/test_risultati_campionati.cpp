// The results window and the alias window driven offscreen over a small
// championship database written into a temporary shared data folder: goals
// typed by keys (Enter walking the goal cells, a match with one count only
// left unplayed, what is not a count emptied), "OK" writing the seasons and
// "Annulla" writing nothing, the grid taken back when the day or the season
// changes, a failed save keeping the window and its edits, the penalty points
// reaching the standings, two days and the standings printed into a PDF, an
// invalid printer refused, user aliases added, refused and removed, an empty
// database, the window used by keys alone and opened twice.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "championships/Campionato.h"
#include "championships/GestoreCampionati.h"
#include "championships/InfoCampionati.h"
#include "document/Contesto.h"
#include "model/Data.h"
#include "tests/Aiuti.h"
#include "tests/ui/AiutiFinestre.h"
#include "ui/FormAliasSquadre.h"
#include "ui/FormRisultatiCampionati.h"

using namespace calvendo;
using namespace calvendo::ui;
using calvendo::test::QuandoAperta;
using calvendo::test::QuandoModale;
namespace fs = std::filesystem;

namespace {

std::string Contenuto(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void ScriviTesto(const fs::path& file, const std::string& testo) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << testo;
}

// One match of the fixture: home and away codes, goals when played.
struct Incontro {
  int casa, fuori;
  int golCasa = -1, golFuori = -1;
};

TGiornata Giornata(std::initializer_list<Incontro> incontri, double data) {
  TGiornata g;
  for (const Incontro& i : incontri) {
    TPartita p;
    p.Casa = i.casa;
    p.Fuori = i.fuori;
    p.Data = data;
    if (i.golCasa >= 0) {
      p.GolCasa = static_cast<std::uint8_t>(i.golCasa);
      p.GolFuori = static_cast<std::uint8_t>(i.golFuori);
      p.Disputata = true;
    }
    g.Partite.push_back(p);
  }
  return g;
}

// The database: "Italia" (nation 1) with four teams, "Serie A" 2023 (one day,
// played) and 2024 (six days, the first two played), "Serie B" without
// seasons; "Spagna" (nation 2) with neither teams nor seasons. In name order
// the teams are Atalanta (1), Bologna (2), Cagliari (3), Inter (4).
struct Ambiente {
  QTemporaryDir dir;
  TContestoProgramma c{test::CartelleDiProva(dir.path().toStdString())};
  fs::path cartella = c.CartellaCampionati();

  explicit Ambiente(bool conDati = true) {
    fs::create_directories(cartella);
    if (!conDati) return;
    ScriviTesto(cartella / kFileInfoCampionati,
                "[Campionati]\r\n"
                "Campionato1=italia,Italia,2,A,B,Serie A,Serie B\r\n"
                "Campionato2=spagna,Spagna,1,Liga,Primera Division\r\n");
    std::string errore;
    if (!c.InfoCampionati.Carica(cartella / kFileInfoCampionati, &errore)) {
      qFatal("Campionati.info not read: %s", errore.c_str());
    }
    ScriviTesto(FileCodici(cartella, Italia()),
                "1#Atalanta#Atalanta BC\r\n2#Bologna\r\n3#Cagliari\r\n"
                "4#Inter#Internazionale#FC Inter\r\n");
    TCampionato vecchia;
    vecchia.NumeroSquadre = 4;
    vecchia.Penalizzazioni = {0, 0, 0, 0};
    vecchia.Giornate = {Giornata({{1, 4, 1, 1}, {2, 3, 0, 2}}, DataDaGiorno(2023, 8, 20))};
    Salva(vecchia, 2023);
    TCampionato s;
    s.NumeroSquadre = 4;
    s.Penalizzazioni = {0, 0, 0, 0};
    const auto d = [](int g) { return DataDaGiorno(2024, 8, 18) + 7 * g; };
    s.Giornate = {Giornata({{1, 2, 2, 1}, {3, 4, 0, 0}}, d(0)),
                  Giornata({{2, 3, 1, 1}, {4, 1, 3, 0}}, d(1)),
                  Giornata({{1, 3}, {2, 4}}, d(2)),
                  Giornata({{2, 1}, {4, 3}}, d(3)),
                  Giornata({{3, 2}, {1, 4}}, d(4)),
                  Giornata({{3, 1}, {4, 2}}, d(5))};
    Salva(s, 2024);
  }
  const TNazione& Italia() const { return *c.InfoCampionati.Nazione(1); }
  fs::path FileStagione(unsigned anno) const { return FileCampionato(cartella, Italia(), 1, anno); }
  void Salva(const TCampionato& s, unsigned anno) {
    std::string errore;
    if (!s.Salva(FileStagione(anno), &errore)) qFatal("season not written: %s", errore.c_str());
  }
  // The database as the next opening reads it.
  std::unique_ptr<TGestoreNazioni> Rilettura() const {
    auto g = std::make_unique<TGestoreNazioni>(cartella, c.InfoCampionati);
    g->Carica();
    return g;
  }
  QString File(const QString& nome) const { return dir.filePath(nome); }
};

// Answers every message box while it lives (its Escape button), keeping the
// texts: a window that asks or complains where it should not is caught
// instead of waiting for ever.
class TMessaggi {
 public:
  TMessaggi() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      testi << box->text();
      QAbstractButton* b =
          box->escapeButton() != nullptr ? box->escapeButton() : box->buttons().value(0);
      if (b != nullptr) b->click();
    });
    timer_.start();
  }
  QStringList testi;

 private:
  QTimer timer_;
};

// The window as a picture, when the run asks for pictures
// (CALVENDO_SCHERMATE names their folder).
void Schermata(QWidget* w, const QString& nome) {
  const QString cartella = qEnvironmentVariable("CALVENDO_SCHERMATE");
  if (cartella.isEmpty()) return;
  QDir().mkpath(cartella);
  w->grab().save(QDir(cartella).filePath(nome + QStringLiteral(".png")));
}

bool Attiva(QWidget* finestra) {
  finestra->activateWindow();
  if (!QTest::qWaitForWindowActive(finestra)) return false;
  if (QApplication::activeWindow() != finestra) QApplication::setActiveWindow(finestra);
  return QApplication::activeWindow() == finestra;
}

void Tasto(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
  QWidget* w = QApplication::focusWidget();
  QVERIFY2(w != nullptr, "nothing has the keys");
  QTest::keyClick(w, k, m);
}

void Scrivi(const QString& testo) {
  for (const QChar c : testo) {
    QWidget* w = QApplication::focusWidget();
    QVERIFY2(w != nullptr, "nothing has the keys");
    QTest::keyClicks(w, QString(c));
  }
}

struct Cella {
  int riga, colonna;
  friend bool operator==(const Cella&, const Cella&) = default;
};
Cella Corrente(const QTableWidget* g) {
  return {g->currentRow(), g->currentColumn()};
}
char* toString(const Cella& c) {
  return QTest::toString(QStringLiteral("(%1, %2)").arg(c.riga).arg(c.colonna));
}

QString Testo(const QTableWidget* g, int r, int c) {
  return g->item(r, c) != nullptr ? g->item(r, c)->text() : QStringLiteral("<none>");
}

QStringList Voci(const QComboBox* c) {
  QStringList v;
  for (int i = 0; i < c->count(); ++i) v << c->itemText(i);
  return v;
}

// The words of a PDF, all pages ("" without poppler).
QString TestoPdf(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}
// The first line of a text that starts with the words, its blanks
// simplified.
QString RigaDi(const QString& testo, const QString& inizio) {
  for (const QString& riga : testo.split(QLatin1Char('\n'))) {
    if (riga.simplified().startsWith(inizio)) return riga.simplified();
  }
  return {};
}

bool Poppler() {
  return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// The window shown and given the keys, with the grid on the first goal
// cell of the day shown.
struct Finestra {
  explicit Finestra(TContestoProgramma& c) : f(c) {
    f.show();
    if (!Attiva(&f)) qWarning("the window did not become active");
  }
  ~Finestra() {
    if (f.isVisible()) f.reject();
  }
  TFormRisultatiCampionati f;
};

// Closes a window a failed check left open, so that the test goes on and
// reports.
struct TChiudiSeAperta {
  QWidget* finestra;
  ~TChiudiSeAperta() {
    if (auto* d = qobject_cast<QDialog*>(finestra); d != nullptr && d->isVisible()) d->reject();
  }
};

// Types a value into the current cell of a grid that has the focus and
// presses Enter.
void ScriviCella(const QString& valore) {
  Scrivi(valore);
  Tasto(Qt::Key_Return);
}

}  // namespace

class TestRisultatiCampionati : public QObject {
  Q_OBJECT

 private slots:
  // Opened on the first day still to be played of the latest season of the
  // first championship with seasons; the lists in the database's order.
  void opensOnTheDayToBePlayed() {
    Ambiente a;
    Finestra w(a.c);
    TFormRisultatiCampionati& f = w.f;
    QCOMPARE(Voci(f.ComboNazione()),
             (QStringList{QStringLiteral("Italia"), QStringLiteral("Spagna")}));
    QCOMPARE(Voci(f.ComboCampionato()),
             (QStringList{QStringLiteral("Serie A"), QStringLiteral("Serie B")}));
    QCOMPARE(Voci(f.ComboStagione()),
             (QStringList{QStringLiteral("2023/2024"), QStringLiteral("2024/2025")}));
    QCOMPARE(f.ComboStagione()->currentIndex(), 1);
    QCOMPARE(f.ComboGiornata()->count(), 6);
    QCOMPARE(f.GiornataCorrente(), 2);
    QVERIFY(f.ComboGiornata()->currentText().startsWith(QStringLiteral("3")));
    QTableWidget* g = f.Griglia();
    QCOMPARE(g->rowCount(), 2);
    QCOMPARE(Testo(g, 0, kColData), QString::fromStdString(TestoData(DataDaGiorno(2024, 9, 1))));
    QCOMPARE(Testo(g, 0, kColCasa), QStringLiteral("Atalanta"));
    QCOMPARE(Testo(g, 0, kColFuori), QStringLiteral("Cagliari"));
    QCOMPARE(Testo(g, 1, kColCasa), QStringLiteral("Bologna"));
    QCOMPARE(Testo(g, 1, kColFuori), QStringLiteral("Inter"));
    QCOMPARE(Testo(g, 0, kColGolCasa), QString());
    // Only the goal cells take keys.
    for (int c = kColData; c <= kColGolFuori; ++c) {
      const bool modificabile = (g->item(0, c)->flags() & Qt::ItemIsEditable) != 0;
      QCOMPARE(modificabile, c == kColGolCasa || c == kColGolFuori);
    }
    QCOMPARE(Corrente(g), (Cella{0, kColGolCasa}));
    QVERIFY(!f.Modificato());
    Schermata(&f, QStringLiteral("Risultati"));

    // A played day shows its goals.
    QVERIFY(f.ScegliGiornata(0));
    QCOMPARE(Testo(g, 0, kColGolCasa), QStringLiteral("2"));
    QCOMPARE(Testo(g, 0, kColGolFuori), QStringLiteral("1"));
    QVERIFY(!f.PulsantePrima()->isEnabled());
    QVERIFY(f.PulsanteUltima()->isEnabled());
    f.PulsanteUltima()->click();
    QCOMPARE(f.GiornataCorrente(), 5);
    QVERIFY(!f.PulsanteSuccessiva()->isEnabled());
    f.PulsantePrecedente()->click();
    QCOMPARE(f.GiornataCorrente(), 4);
    QCOMPARE(f.ComboGiornata()->currentIndex(), 4);
    QCOMPARE(Testo(g, 0, kColCasa), QStringLiteral("Cagliari"));
    QVERIFY(!f.Modificato());
  }

  // Enter walks home goals -> away goals -> next match's home goals; a match
  // with only its home goals stays unplayed; "OK" writes the season and the
  // file read again has the results.
  void goalsTypedWithEnterAndSavedByOk() {
    Ambiente a;
    TMessaggi messaggi;
    {
      Finestra w(a.c);
      TFormRisultatiCampionati& f = w.f;
      QTableWidget* g = f.Griglia();
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g));
      ScriviCella(QStringLiteral("2"));
      QCOMPARE(Corrente(g), (Cella{0, kColGolFuori}));
      ScriviCella(QStringLiteral("1"));
      QCOMPARE(Corrente(g), (Cella{1, kColGolCasa}));
      ScriviCella(QStringLiteral("3"));
      QCOMPARE(Corrente(g), (Cella{1, kColGolFuori}));
      // Enter without typing moves on too; on the last cell it stays.
      Tasto(Qt::Key_Return);
      QCOMPARE(Corrente(g), (Cella{1, kColGolFuori}));
      QCOMPARE(Testo(g, 0, kColGolCasa), QStringLiteral("2"));
      QCOMPARE(Testo(g, 0, kColGolFuori), QStringLiteral("1"));
      QCOMPARE(Testo(g, 1, kColGolCasa), QStringLiteral("3"));
      QVERIFY(f.Modificato());
      // Nothing reached the files yet.
      QVERIFY(!a.Rilettura()->Nazione(1)->Stagione(1, 1)->Giornate[2].ConPartiteDisputate());
      f.PulsanteOk()->click();
      QVERIFY(!f.isVisible());
      QCOMPARE(f.result(), int(QDialog::Accepted));
    }
    QCOMPARE(messaggi.testi, QStringList());
    const auto letto = a.Rilettura();
    const TCampionato* s = letto->Nazione(1)->Stagione(1, kUltimaStagione);
    QVERIFY(s != nullptr);
    QCOMPARE(s->Stagione, 2024u);
    const TPartita& prima = s->Giornate[2].Partite[0];
    QVERIFY(prima.Disputata);
    QCOMPARE(int(prima.GolCasa), 2);
    QCOMPARE(int(prima.GolFuori), 1);
    QVERIFY(!s->Giornate[2].Partite[1].Disputata);
    // The other days are as they were.
    QCOMPARE(int(s->Giornate[0].Partite[0].GolCasa), 2);
    QVERIFY(!s->Giornate[3].ConPartiteDisputate());
    QCOMPARE(s->PrimaVuota(), 3);
  }

  // What is not a whole number 0..255 is emptied, with no message; blanks
  // and leading zeros go.
  void invalidGoalsAreEmptiedSilently_data() {
    QTest::addColumn<QString>("scritto");
    QTest::addColumn<QString>("cella");
    QTest::newRow("letters") << QStringLiteral("ab") << QString();
    QTest::newRow("too many") << QStringLiteral("256") << QString();
    QTest::newRow("negative") << QStringLiteral("-1") << QString();
    QTest::newRow("decimal") << QStringLiteral("1.5") << QString();
    QTest::newRow("largest") << QStringLiteral("255") << QStringLiteral("255");
    QTest::newRow("zeros") << QStringLiteral("007") << QStringLiteral("7");
    QTest::newRow("blanks") << QStringLiteral("1 2 ") << QStringLiteral("12");
    QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("0");
  }
  void invalidGoalsAreEmptiedSilently() {
    QFETCH(QString, scritto);
    QFETCH(QString, cella);
    Ambiente a;
    TMessaggi messaggi;
    Finestra w(a.c);
    QTableWidget* g = w.f.Griglia();
    g->setCurrentCell(0, kColGolFuori);
    ScriviCella(scritto);
    QCOMPARE(Testo(g, 0, kColGolFuori), cella);
    QCOMPARE(Corrente(g), (Cella{1, kColGolCasa}));
    QCOMPARE(messaggi.testi, QStringList());
    // With the home goals typed as well, the match is played only with a
    // good count.
    g->setCurrentCell(0, kColGolCasa);
    ScriviCella(QStringLiteral("1"));
    QVERIFY(w.f.AcquisisciGiornata());
    const TPartita& p = w.f.StagioneCorrente()->Giornate[2].Partite[0];
    QCOMPARE(p.Disputata, !cella.isEmpty());
    if (p.Disputata) QCOMPARE(QString::number(p.GolFuori), cella);
  }

  // "Annulla" asks nothing and writes nothing, whatever was typed.
  void cancelWritesNothing() {
    Ambiente a;
    const std::string prima = Contenuto(a.FileStagione(2024));
    TMessaggi messaggi;
    Finestra w(a.c);
    ScriviCella(QStringLiteral("4"));
    ScriviCella(QStringLiteral("4"));
    w.f.PulsanteSuccessiva()->click();
    QVERIFY(w.f.Modificato());
    w.f.PulsanteAnnulla()->click();
    QVERIFY(!w.f.isVisible());
    QCOMPARE(w.f.result(), int(QDialog::Rejected));
    QCOMPARE(messaggi.testi, QStringList());
    QVERIFY(Contenuto(a.FileStagione(2024)) == prima);
  }

  // Another day, another season or another championship first take the
  // grid back into the day it showed.
  void changingDayOrSeasonTakesTheGridBack() {
    Ambiente a;
    Finestra w(a.c);
    TFormRisultatiCampionati& f = w.f;
    TCampionato* s2024 = f.StagioneCorrente();
    ScriviCella(QStringLiteral("1"));
    ScriviCella(QStringLiteral("0"));
    f.PulsanteSuccessiva()->click();
    QCOMPARE(f.GiornataCorrente(), 3);
    QVERIFY(s2024->Giornate[2].Partite[0].Disputata);
    QCOMPARE(int(s2024->Giornate[2].Partite[0].GolCasa), 1);
    // Back on that day the grid shows what was typed.
    f.PulsantePrecedente()->click();
    QCOMPARE(Testo(f.Griglia(), 0, kColGolFuori), QStringLiteral("0"));

    // A played match emptied by the user is no longer played once the
    // season changes.
    QVERIFY(f.ScegliGiornata(0));
    f.Griglia()->setCurrentCell(1, kColGolCasa);
    f.Griglia()->setFocus();
    Tasto(Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    Tasto(Qt::Key_Return);
    QCOMPARE(Testo(f.Griglia(), 1, kColGolCasa), QString());
    f.ComboStagione()->setCurrentIndex(0);
    QCOMPARE(f.StagioneCorrente()->Stagione, 2023u);
    QVERIFY(!s2024->Giornate[0].Partite[1].Disputata);
    QVERIFY(s2024->Giornate[0].Partite[0].Disputata);
    QCOMPARE(f.GiornataCorrente(), 0);
    QCOMPARE(Testo(f.Griglia(), 0, kColFuori), QStringLiteral("Inter"));
    QCOMPARE(Testo(f.Griglia(), 0, kColGolFuori), QStringLiteral("1"));

    // A championship without seasons shows nothing to edit.
    f.ComboCampionato()->setCurrentIndex(1);
    QVERIFY(f.StagioneCorrente() == nullptr);
    QCOMPARE(f.Griglia()->rowCount(), 0);
    QVERIFY(!f.Griglia()->isEnabled());
    QVERIFY(!f.PulsantePenalizzazioni()->isEnabled());
    QCOMPARE(f.ComboStagione()->count(), 0);
  }

  // A save that fails says so and keeps the window open with the edits; the
  // next "OK", once the file can be written, saves them.
  void failedSaveKeepsTheWindowAndItsEdits() {
    Ambiente a;
    TMessaggi messaggi;
    Finestra w(a.c);
    ScriviCella(QStringLiteral("5"));
    ScriviCella(QStringLiteral("0"));
    // A folder where the season file was: it cannot be replaced.
    const fs::path file = a.FileStagione(2024);
    fs::remove(file);
    fs::create_directories(file / "occupato");
    w.f.PulsanteOk()->click();
    QVERIFY(w.f.isVisible());
    QCOMPARE(messaggi.testi.size(), 1);
    QVERIFY2(messaggi.testi[0].contains(QStringLiteral("Errore")), qPrintable(messaggi.testi[0]));
    QVERIFY(w.f.Modificato());
    QCOMPARE(Testo(w.f.Griglia(), 0, kColGolCasa), QStringLiteral("5"));
    fs::remove_all(file);
    w.f.PulsanteOk()->click();
    QVERIFY(!w.f.isVisible());
    const auto letto = a.Rilettura();
    const TCampionato* s = letto->Nazione(1)->Stagione(1, kUltimaStagione);
    QVERIFY(s->Giornate[2].Partite[0].Disputata);
    QCOMPARE(int(s->Giornate[2].Partite[0].GolCasa), 5);
  }

  // Penalty 3 on the first team in name order: after "OK" the season read
  // again takes 3 points off it in the standings, and only off it.
  void penaltyLowersTheStandings() {
    Ambiente a;
    std::vector<int> puntiPrima;
    {
      auto letto = a.Rilettura();
      TCampionato* s = letto->Nazione(1)->Stagione(1, kUltimaStagione);
      s->CreaClassifica();
      for (const auto& r : s->Classifica) puntiPrima.push_back(r.Rendimento[kTotale].Punti);
    }
    QCOMPARE(puntiPrima, (std::vector<int>{3, 1, 2, 4}));

    TMessaggi messaggi;
    Finestra w(a.c);
    bool vista = false;
    QuandoAperta<TFormPenalizzazioni>(this, [&](TFormPenalizzazioni* p) {
      TChiudiSeAperta guardia{p};
      vista = true;
      QCOMPARE(p->windowTitle(), QStringLiteral("Punti di Penalizzazione"));
      QTableWidget* g = p->Griglia();
      QCOMPARE(g->rowCount(), 4);
      QStringList nomi;
      for (int r = 0; r < g->rowCount(); ++r) nomi << Testo(g, r, 0);
      QCOMPARE(nomi, (QStringList{QStringLiteral("Atalanta"), QStringLiteral("Bologna"),
                                  QStringLiteral("Cagliari"), QStringLiteral("Inter")}));
      QCOMPARE(Testo(g, 0, 1), QStringLiteral("0"));
      Schermata(p, QStringLiteral("Penalizzazioni"));
      QVERIFY(Attiva(p));
      QCOMPARE(Corrente(g), (Cella{0, 1}));
      ScriviCella(QStringLiteral("3"));
      QCOMPARE(Corrente(g), (Cella{1, 1}));
      // Not a byte: the cell keeps its value.
      ScriviCella(QStringLiteral("300"));
      QCOMPARE(Testo(g, 1, 1), QStringLiteral("0"));
      p->PulsanteOk()->click();
    });
    w.f.PulsantePenalizzazioni()->click();
    QVERIFY(vista);
    QVERIFY(w.f.Modificato());
    QCOMPARE(w.f.StagioneCorrente()->Penalizzazioni, (std::vector<std::uint8_t>{3, 0, 0, 0}));
    w.f.PulsanteOk()->click();
    QVERIFY(!w.f.isVisible());
    QCOMPARE(messaggi.testi, QStringList());

    auto letto = a.Rilettura();
    TCampionato* s = letto->Nazione(1)->Stagione(1, kUltimaStagione);
    QCOMPARE(s->Penalizzazioni, (std::vector<std::uint8_t>{3, 0, 0, 0}));
    s->CreaClassifica();
    std::vector<int> punti;
    for (const auto& r : s->Classifica) punti.push_back(r.Rendimento[kTotale].Punti);
    QCOMPARE(punti, (std::vector<int>{0, 1, 2, 4}));
  }

  // "Stampa giornate" from day 1 to day 2 into a PDF: both days, with the
  // result just typed on day 1 of nothing else; the standings print under
  // their title; an invalid printer prints nothing.
  void daysAndStandingsPrintedToPdf() {
    Ambiente a;
    TMessaggi messaggi;
    Finestra w(a.c);
    QVERIFY(w.f.ScegliGiornata(0));
    // Typed, not yet saved: the print shows it.
    w.f.Griglia()->setCurrentCell(1, kColGolCasa);
    ScriviCella(QStringLiteral("7"));
    const QString giornate = a.File(QStringLiteral("giornate.pdf"));
    w.f.SceltaFile = [&](QWidget*, const TDialogoFile&) { return giornate; };
    bool vista = false;
    QuandoAperta<TFormStampaGiornate>(this, [&](TFormStampaGiornate* p) {
      TChiudiSeAperta guardia{p};
      vista = true;
      QCOMPARE(p->windowTitle(), QStringLiteral("Stampa giornate"));
      QVERIFY(p->RadioUltima()->isChecked());
      QCOMPARE(p->UltimaGiornataInMemoria(), 1);
      Schermata(p, QStringLiteral("StampaGiornate"));
      p->ComboStampanti()->setCurrentIndex(p->ComboStampanti()->findText(QStringLiteral("PDF")));
      p->RadioIntervallo()->setChecked(true);
      p->SpinDalla()->setValue(1);
      p->SpinAlla()->setValue(2);
      p->PulsanteStampa()->click();
      QCOMPARE(p->PagineStampate(), 1);
    });
    w.f.PulsanteStampa()->click();
    QVERIFY(vista);
    QVERIFY(QFile::exists(giornate));
    if (Poppler()) {
      const QString testo = TestoPdf(giornate);
      QVERIFY2(testo.contains(QStringLiteral("Risultati del Campionato di Italia")),
               qPrintable(testo));
      QVERIFY2(testo.contains(QStringLiteral("Serie A - Stagione 2024/2025")), qPrintable(testo));
      QVERIFY2(testo.contains(QStringLiteral("Giornata 1")), qPrintable(testo));
      QVERIFY2(testo.contains(QStringLiteral("Giornata 2")), qPrintable(testo));
      QVERIFY2(!testo.contains(QStringLiteral("Giornata 3")), qPrintable(testo));
      // One line per match: the two teams and the score; an unplayed match
      // has none.
      QCOMPARE(RigaDi(testo, QStringLiteral("Atalanta")), QStringLiteral("Atalanta - Bologna 2-1"));
      QCOMPARE(RigaDi(testo, QStringLiteral("Cagliari")), QStringLiteral("Cagliari - Inter 7-0"));
      QCOMPARE(RigaDi(testo, QStringLiteral("Inter -")), QStringLiteral("Inter - Atalanta 3-0"));
    }

    const QString classifica = a.File(QStringLiteral("classifica.pdf"));
    w.f.SceltaFile = [&](QWidget*, const TDialogoFile&) { return classifica; };
    QuandoAperta<TFormStampaGiornate>(this, [&](TFormStampaGiornate* p) {
      TChiudiSeAperta guardia{p};
      p->ComboStampanti()->setCurrentIndex(p->ComboStampanti()->findText(QStringLiteral("PDF")));
      p->RadioClassifica()->setChecked(true);
      QVERIFY(!p->SpinDalla()->isEnabled());
      p->PulsanteStampa()->click();
    });
    w.f.PulsanteStampa()->click();
    QVERIFY(QFile::exists(classifica));
    if (Poppler()) {
      const QString testo = TestoPdf(classifica);
      QVERIFY2(testo.contains(QStringLiteral("Classifica del Campionato di Italia")),
               qPrintable(testo));
      // With the 7-0 typed, Cagliari leads on 4 points; Atalanta and Inter
      // have 3, Atalanta first on goal difference; Bologna last.
      const int cagliari = testo.indexOf(QStringLiteral("Cagliari"));
      const int atalanta = testo.indexOf(QStringLiteral("Atalanta"));
      const int inter = testo.indexOf(QStringLiteral("Inter"));
      const int bologna = testo.indexOf(QStringLiteral("Bologna"));
      QVERIFY2(cagliari >= 0 && cagliari < atalanta && atalanta < inter && inter < bologna,
               qPrintable(testo));
    }

    // An invalid printer: the message, no file, the window stays.
    const QString nulla = a.File(QStringLiteral("nulla.pdf"));
    w.f.SceltaFile = [&](QWidget*, const TDialogoFile&) { return nulla; };
    bool rifiutata = false;
    QuandoAperta<TFormStampaGiornate>(this, [&](TFormStampaGiornate* p) {
      TChiudiSeAperta guardia{p};
      p->ComboStampanti()->addItem(QStringLiteral("Stampante che non esiste"));
      p->ComboStampanti()->setCurrentIndex(p->ComboStampanti()->count() - 1);
      rifiutata = !p->Stampa();
      QVERIFY(p->isVisible());
      p->reject();
    });
    w.f.PulsanteStampa()->click();
    QVERIFY(rifiutata);
    QVERIFY(!QFile::exists(nulla));
    QCOMPARE(messaggi.testi, QStringList{QStringLiteral("La stampante selezionata non è valida.")});
    // Printing wrote nothing to the database.
    QCOMPARE(int(a.Rilettura()
                     ->Nazione(1)
                     ->Stagione(1, kUltimaStagione)
                     ->Giornate[0]
                     .Partite[1]
                     .GolCasa),
             0);
  }

  // The alias window from the results window: a user alias added to the
  // first team is in the alias file once the window closes, and the
  // database read again finds the team by it; an alias of another team and
  // one with "#" are refused; removing the last alias deletes the file.
  void userAliasAddedRefusedAndRemoved() {
    Ambiente a;
    TMessaggi messaggi;
    const fs::path fileAlias = FileAliasUtente(a.cartella, a.Italia());
    Finestra w(a.c);
    bool vista = false;
    QuandoModale(this, [&](QWidget* d) {
      TChiudiSeAperta guardia{d};
      vista = true;
      QCOMPARE(d->objectName(), QStringLiteral("FormAliasSquadre"));
      QCOMPARE(d->windowTitle(), QStringLiteral("Alias Nomi Squadre"));
      auto* pagine = d->findChild<QTabWidget*>(QStringLiteral("Pagine"));
      QCOMPARE(pagine->tabText(0), QStringLiteral("Alias Personali"));
      QCOMPARE(pagine->tabText(1), QStringLiteral("Alias Predefiniti"));
      auto* predefiniti = d->findChild<QTableWidget*>(QStringLiteral("TabellaPredefiniti"));
      QCOMPARE(predefiniti->rowCount(), 4);
      QCOMPARE(Testo(predefiniti, 3, 0), QStringLiteral("Inter"));
      QCOMPARE(Testo(predefiniti, 3, 1), QStringLiteral("Internazionale, FC Inter"));
      QVERIFY(predefiniti->editTriggers() == QAbstractItemView::NoEditTriggers);
      auto* squadre = d->findChild<QListWidget*>(QStringLiteral("ListaSquadre"));
      auto* alias = d->findChild<QListWidget*>(QStringLiteral("ListaAlias"));
      auto* nuovo = d->findChild<QLineEdit*>(QStringLiteral("EditAlias"));
      QCOMPARE(squadre->currentItem()->text(), QStringLiteral("Atalanta"));
      QCOMPARE(alias->count(), 0);
      Schermata(d, QStringLiteral("AliasPersonali"));
      pagine->setCurrentIndex(1);
      Schermata(d, QStringLiteral("AliasPredefiniti"));
      pagine->setCurrentIndex(0);
      // Typed into the field, Enter adds. Another team's alias, in other
      // case and spacing, is refused.
      QTest::keyClicks(nuovo, QStringLiteral("inter nazionale"));
      QTest::keyClick(nuovo, Qt::Key_Return);
      QCOMPARE(alias->count(), 0);
      nuovo->clear();
      QTest::keyClicks(nuovo, QStringLiteral("La#Dea"));
      QTest::keyClick(nuovo, Qt::Key_Return);
      QCOMPARE(alias->count(), 0);
      nuovo->clear();
      QTest::keyClicks(nuovo, QStringLiteral("  La Dea "));
      QTest::keyClick(nuovo, Qt::Key_Return);
      QCOMPARE(alias->count(), 1);
      QCOMPARE(alias->item(0)->text(), QStringLiteral("La Dea"));
      QVERIFY(nuovo->text().isEmpty());
      // Enter added it: the window is still open.
      QVERIFY(d->isVisible());
      d->findChild<QPushButton*>(QStringLiteral("Chiudi"))->click();
    });
    w.f.PulsanteAlias()->click();
    QVERIFY(vista);
    QCOMPARE(messaggi.testi.size(), 2);
    QVERIFY2(messaggi.testi[0].contains(QStringLiteral("Inter")), qPrintable(messaggi.testi[0]));
    QVERIFY(messaggi.testi[1].contains(QStringLiteral("#")));
    QVERIFY(fs::exists(fileAlias));
    QCOMPARE(QString::fromStdString(Contenuto(fileAlias)).trimmed(), QStringLiteral("1#La Dea"));
    QCOMPARE(a.Rilettura()->Nazione(1)->CodiceSquadra("ladea"), 1);
    // The results window is untouched by it.
    QVERIFY(!w.f.Modificato());

    // Opened again: the alias is there; removed with the Delete key.
    messaggi.testi.clear();
    QuandoModale(this, [&](QWidget* d) {
      TChiudiSeAperta guardia{d};
      auto* alias = d->findChild<QListWidget*>(QStringLiteral("ListaAlias"));
      QCOMPARE(alias->count(), 1);
      QVERIFY(Attiva(d));
      alias->setFocus();
      alias->setCurrentRow(0);
      Tasto(Qt::Key_Delete);
      QCOMPARE(alias->count(), 0);
      Tasto(Qt::Key_Escape);
    });
    w.f.PulsanteAlias()->click();
    QCOMPARE(messaggi.testi, QStringList());
    QVERIFY(!fs::exists(fileAlias));
    QCOMPARE(a.Rilettura()->Nazione(1)->CodiceSquadra("La Dea"), -1);
  }

  // A user alias edited in place; a write that fails is reported and the
  // manager keeps the alias.
  void aliasEditedInPlaceAndFailedWriteReported() {
    Ambiente a;
    const auto gestore = a.Rilettura();
    TGestoreCampionati& italia = *gestore->Nazione(1);
    italia.NomiSquadre[2].Alias.push_back("Bfc");
    QVERIFY(italia.SalvaAliasUtente());
    // A folder in the alias file's place: it cannot be written.
    const fs::path fileAlias = FileAliasUtente(a.cartella, a.Italia());
    fs::remove(fileAlias);
    fs::create_directories(fileAlias / "occupato");
    TMessaggi messaggi;
    QuandoModale(this, [&](QWidget* d) {
      TChiudiSeAperta guardia{d};
      auto* squadre = d->findChild<QListWidget*>(QStringLiteral("ListaSquadre"));
      auto* alias = d->findChild<QListWidget*>(QStringLiteral("ListaAlias"));
      squadre->setCurrentRow(1);
      QCOMPARE(squadre->currentItem()->text(), QStringLiteral("Bologna"));
      QCOMPARE(alias->count(), 1);
      QVERIFY(Attiva(d));
      alias->setFocus();
      alias->setCurrentRow(0);
      Tasto(Qt::Key_F2);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
      Scrivi(QStringLiteral("Rossoblu"));
      Tasto(Qt::Key_Return);
      QTRY_COMPARE(alias->item(0)->text(), QStringLiteral("Rossoblu"));
      d->findChild<QPushButton*>(QStringLiteral("Chiudi"))->click();
    });
    ApriAliasSquadre(italia, nullptr);
    QCOMPARE(messaggi.testi.size(), 1);
    QVERIFY2(messaggi.testi[0].startsWith(QStringLiteral("Impossibile salvare gli alias")),
             qPrintable(messaggi.testi[0]));
    QCOMPARE(italia.NomiSquadre[2].Alias.back(), std::string("Rossoblu"));
    QCOMPARE(italia.CodiceSquadra("rossoblu"), 2);
  }

  // Without "Campionati.info" the window opens with empty lists and nothing
  // to edit; printing says there are no data; "OK" closes.
  void emptyDatabaseOpensWithNothingToEdit() {
    Ambiente a(false);
    TMessaggi messaggi;
    {
      Finestra w(a.c);
      TFormRisultatiCampionati& f = w.f;
      for (QComboBox* c :
           {f.ComboNazione(), f.ComboCampionato(), f.ComboStagione(), f.ComboGiornata()}) {
        QCOMPARE(c->count(), 0);
      }
      QCOMPARE(f.Griglia()->rowCount(), 0);
      QVERIFY(!f.Griglia()->isEnabled());
      QVERIFY(!f.PulsantePenalizzazioni()->isEnabled());
      QVERIFY(!f.PulsanteAlias()->isEnabled());
      QVERIFY(!f.PulsanteSuccessiva()->isEnabled());
      QVERIFY(!f.ScegliGiornata(0));
      f.PulsanteSuccessiva()->click();
      f.PulsanteStampa()->click();
      QCOMPARE(messaggi.testi,
               QStringList{QStringLiteral("Impossibile trovare i dati sui campionati.")});
      f.PulsanteOk()->click();
      QVERIFY(!f.isVisible());
    }
    // A nation with neither teams nor seasons is no different.
    Ambiente b;
    fs::remove(b.FileStagione(2023));
    fs::remove(b.FileStagione(2024));
    Finestra w(b.c);
    QCOMPARE(w.f.ComboNazione()->count(), 2);
    QVERIFY(w.f.ScegliNazione(1));
    QCOMPARE(Voci(w.f.ComboCampionato()), QStringList{QStringLiteral("1º Liga")});
    QCOMPARE(w.f.ComboStagione()->count(), 0);
    QCOMPARE(w.f.Griglia()->rowCount(), 0);
    QVERIFY(w.f.PulsanteAlias()->isEnabled());
    w.f.PulsanteOk()->click();
    QVERIFY(!w.f.isVisible());
  }

  // By keys alone: Alt+G and Down choose day 4, Alt+R goes to the grid,
  // goals typed with Enter, Tab and Enter open the penalties where a point
  // is typed and Alt+O stores it; back in the grid the last count is typed
  // and Alt+O, the cell still open, saves it and closes.
  void byKeysAlone() {
    Ambiente a;
    TMessaggi messaggi;
    Finestra w(a.c);
    TFormRisultatiCampionati& f = w.f;
    Tasto(Qt::Key_G, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.ComboGiornata()));
    Tasto(Qt::Key_Down);
    QCOMPARE(f.GiornataCorrente(), 3);
    // Enter in a list presses nothing.
    Tasto(Qt::Key_Return);
    QVERIFY(f.isVisible());
    Tasto(Qt::Key_R, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.Griglia()));
    QCOMPARE(Corrente(f.Griglia()), (Cella{0, kColGolCasa}));
    for (const char* gol : {"1", "1", "0"}) ScriviCella(QString::fromLatin1(gol));
    QCOMPARE(Corrente(f.Griglia()), (Cella{1, kColGolFuori}));
    bool penalita = false;
    QuandoAperta<TFormPenalizzazioni>(this, [&](TFormPenalizzazioni* p) {
      TChiudiSeAperta guardia{p};
      penalita = true;
      QVERIFY(Attiva(p));
      Tasto(Qt::Key_Down);
      Tasto(Qt::Key_Down);
      Scrivi(QStringLiteral("2"));
      // Alt+O with the cell still being typed in: the cell is stored.
      Tasto(Qt::Key_O, Qt::AltModifier);
      QTRY_VERIFY(!p->isVisible());
      QCOMPARE(p->result(), int(QDialog::Accepted));
    });
    // Tab leaves the grid for the first button; Enter presses it.
    Tasto(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.PulsantePenalizzazioni()));
    Tasto(Qt::Key_Return);
    QVERIFY(penalita);
    QVERIFY(Attiva(&f));
    Tasto(Qt::Key_R, Qt::AltModifier);
    QCOMPARE(Corrente(f.Griglia()), (Cella{1, kColGolFuori}));
    Scrivi(QStringLiteral("2"));
    QVERIFY(QApplication::focusWidget() != f.Griglia());  // the cell's editor
    // A button's shortcut clicks it a moment later.
    Tasto(Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(!f.isVisible());
    QCOMPARE(messaggi.testi, QStringList());
    const auto letto = a.Rilettura();
    const TCampionato* s = letto->Nazione(1)->Stagione(1, kUltimaStagione);
    QCOMPARE(s->Penalizzazioni, (std::vector<std::uint8_t>{0, 0, 2, 0}));
    const TGiornata& g = s->Giornate[3];
    QVERIFY(g.Partite[0].Disputata && g.Partite[1].Disputata);
    QCOMPARE(int(g.Partite[0].GolCasa), 1);
    QCOMPARE(int(g.Partite[0].GolFuori), 1);
    QCOMPARE(int(g.Partite[1].GolCasa), 0);
    QCOMPARE(int(g.Partite[1].GolFuori), 2);
  }

  // Through the command's entry point, twice: what the first opening typed
  // and cancelled is gone from the second, which saves.
  void openedTwice() {
    Ambiente a;
    TMessaggi messaggi;
    for (bool salva : {false, true}) {
      bool vista = false;
      QuandoAperta<TFormRisultatiCampionati>(this, [&](TFormRisultatiCampionati* f) {
        TChiudiSeAperta guardia{f};
        vista = true;
        QCOMPARE(f->GiornataCorrente(), 2);
        QCOMPARE(Testo(f->Griglia(), 0, kColGolCasa), QString());
        QVERIFY(!f->Modificato());
        QVERIFY(Attiva(f));
        f->Griglia()->setFocus();
        ScriviCella(salva ? QStringLiteral("9") : QStringLiteral("8"));
        ScriviCella(QStringLiteral("9"));
        (salva ? f->PulsanteOk() : f->PulsanteAnnulla())->click();
      });
      ApriRisultatiCampionati(a.c, nullptr);
      QVERIFY(vista);
    }
    QCOMPARE(messaggi.testi, QStringList());
    const auto letto = a.Rilettura();
    const TCampionato* s = letto->Nazione(1)->Stagione(1, kUltimaStagione);
    QCOMPARE(int(s->Giornate[2].Partite[0].GolCasa), 9);
    QCOMPARE(int(s->Giornate[2].Partite[0].GolFuori), 9);
  }
};

QTEST_MAIN(TestRisultatiCampionati)
#include "test_risultati_campionati.moc"
