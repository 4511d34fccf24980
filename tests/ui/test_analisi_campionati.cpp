// "Analisi Campionati" driven offscreen on a small championship database in
// a temporary shared data folder: the standings in order and by block, the
// trend chart of the teams ticked, the match pages of a ticket match, the
// failures of the team check (which leave the window on the standings), an
// empty database, two openings in a row, the smallest size and the keyboard.
#include <QAbstractButton>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "archive/FreqRitSegni.h"
#include "championships/AnalisiIncontro.h"
#include "document/Contesto.h"
#include "model/Data.h"
#include "tests/Aiuti.h"
#include "tests/campionati/DatabaseDiProva.h"
#include "tests/ui/AiutiFinestre.h"
#include "ui/FormAnalisiCampionati.h"
#include "ui/FormStampaTabella.h"
#include "ui/Griglia.h"

using namespace calvendo;
using namespace calvendo::ui;

namespace {

// Signs of position 11 (match 7) in the six contests of the archive, oldest
// first; position 7, which has no match, is all "X" so that a mix-up of
// positions and match numbers shows.
constexpr std::uint8_t kSegniPosizione11[6] = {kSegno1, kSegno1, kSegnoX,
                                               kSegno1, kSegno2, kSegno2};

// The program's objects on the test database and an archive of six contests
// of 2024.
struct Ambiente {
  explicit Ambiente(bool conDatabase = true) {
    if (conDatabase) {
      test::ScriviDatabaseDiProva(c.CartellaCampionati());
      std::string errore;
      if (!c.InfoCampionati.Carica(c.CartellaCampionati() / kFileInfoCampionati, &errore))
        qFatal("Campionati.info: %s", errore.c_str());
    }
    c.Archivio.CancellaLista();
    for (int i = 0; i < 6; ++i) {
      T_Concorso concorso;
      concorso.Data = DataDaGiorno(2024, 1 + static_cast<unsigned>(i), 10);
      concorso.Numero = static_cast<std::uint8_t>(1 + i);
      for (int pos : kPosizioniPartite) {
        if (pos <= 20) concorso.Colonna.Segni[pos] = kSegno1;
      }
      concorso.Colonna.Segni[7] = kSegnoX;
      concorso.Colonna.Segni[11] = kSegniPosizione11[i];
      c.Archivio.Inserisci(concorso);
    }
    c.Configurazione.InfoStatistiche.AggiornaClasseDiConcorsi(c.Archivio);
  }
  void Incontro(int posizione, const char* casa, const char* fuori) {
    c.Sistema->Schedina[posizione].SquadraCasa.Imposta(casa);
    c.Sistema->Schedina[posizione].SquadraFuoriCasa.Imposta(fuori);
  }

  QTemporaryDir dir;
  TContestoProgramma c{test::CartelleDiProva(dir.path().toStdString())};
};

QString Cella(const QTableWidget* g, int r, int c) {
  return g->item(r, c) != nullptr ? g->item(r, c)->text() : QString();
}

QStringList Riga(const QTableWidget* g, int r) {
  QStringList riga;
  for (int c = 0; c < g->columnCount(); ++c) riga << Cella(g, r, c);
  return riga;
}

QStringList Voci(const QComboBox* c) {
  QStringList voci;
  for (int i = 0; i < c->count(); ++i) voci << c->itemText(i);
  return voci;
}

// A click on the button's mark (a radio button takes clicks on its mark and
// its text only, not on the rest of its width).
void Clicca(QAbstractButton* b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

void Spunta(QListWidget* l, const QString& squadra, bool spuntata) {
  const auto voci = l->findItems(squadra, Qt::MatchExactly);
  QCOMPARE(voci.size(), 1);
  voci[0]->setCheckState(spuntata ? Qt::Checked : Qt::Unchecked);
}

QLineSeries* Linea(const QChartView* v, const QString& nome) {
  for (QAbstractSeries* s : v->chart()->series()) {
    if (s->name() == nome) return qobject_cast<QLineSeries*>(s);
  }
  return nullptr;
}

QList<double> Valori(const QLineSeries* s) {
  QList<double> v;
  for (const QPointF& p : s->points()) v << p.y();
  return v;
}

// The three percentages of a pie, in slice order.
QList<int> Fette(const QPieSeries* torta) {
  QList<int> v;
  for (const QPieSlice* f : torta->slices()) v << static_cast<int>(std::lround(f->value()));
  return v;
}

bool TabVisibile(const TFormAnalisiCampionati& f, QWidget* pagina) {
  return f.Pagine()->isTabVisible(f.Pagine()->indexOf(pagina));
}

// The bytes of every file under a folder, by path.
std::map<std::string, std::string> Contenuto(const std::filesystem::path& cartella) {
  std::map<std::string, std::string> file;
  for (const auto& e : std::filesystem::recursive_directory_iterator(cartella)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    file[e.path().string()] = s.str();
  }
  return file;
}

// While it lives, answers the modal windows that open: message boxes with the
// buttons given, in order (then "No" to a question and "OK" to a notice), any
// other dialog by closing it; it keeps the texts of the boxes.
class TRisponditore {
 public:
  explicit TRisponditore(QList<QMessageBox::StandardButton> risposte = {})
      : risposte_(std::move(risposte)) {
    sonda_.setInterval(5);
    QObject::connect(&sonda_, &QTimer::timeout, [this] { Guarda(); });
    sonda_.start();
  }
  QStringList Testi;
  int AltreFinestre = 0;

 private:
  void Guarda() {
    QWidget* w = QApplication::activeModalWidget();
    if (w == nullptr || !w->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      Testi << box->text();
      QMessageBox::StandardButton b = QMessageBox::Ok;
      if (!risposte_.isEmpty()) {
        b = risposte_.takeFirst();
      } else if (box->button(QMessageBox::Ok) == nullptr) {
        b = QMessageBox::No;
      }
      if (QAbstractButton* p = box->button(b)) {
        p->click();
      } else {
        box->reject();
      }
    } else if (auto* d = qobject_cast<QDialog*>(w)) {
      ++AltreFinestre;
      d->reject();
    }
  }
  QList<QMessageBox::StandardButton> risposte_;
  QTimer sonda_;
};

const QStringList kClassifica2024[4] = {
    {"Gamma", "5", "3", "2", "0", "8", "3", "11"},
    {"Alfa", "5", "3", "1", "1", "8", "3", "10"},
    {"Beta", "5", "1", "1", "3", "4", "8", "4"},
    {"Delta", "5", "0", "2", "3", "4", "10", "2"},
};

}  // namespace

class TestAnalisiCampionati : public QObject {
  Q_OBJECT

 private slots:
  void classificheInOrdine();
  void cambioBlocco();
  void ordineCampionatiItaliani();
  void esportaLaClassifica();
  void graficoDelleSquadreSpuntate();
  void modoPartitaRiempieLePagine();
  void pocheGiornateMostranoLAvviso();
  void partitaARisultatoEsatto();
  void stessaSerieContinuaSenzaPartita();
  void squadreMancantiONonTrovate();
  void aliasRicaricaINomi();
  void finestraAliasVera();
  void databaseVuoto();
  void apertaDueVolteSenzaScrivere();
  void dimensioneMinima();
  void tastiera();
};

void TestAnalisiCampionati::classificheInOrdine() {
  Ambiente a;
  TFormAnalisiCampionati f(a.c, 0);
  f.show();
  QVERIFY(QTest::qWaitForWindowExposed(&f));
  QCOMPARE(f.windowTitle(), QStringLiteral("Analisi Campionati"));
  QVERIFY(!f.ModoPartita());
  // Italy, its championships in list order, the latest season chosen.
  QCOMPARE(f.ComboNazione()->count(), 8);
  QCOMPARE(f.ComboNazione()->currentText(), QStringLiteral("Italia"));
  QCOMPARE(f.NazioneScelta(), kNazioneItalia);
  QCOMPARE(Voci(f.ComboCampionato()), QStringList({"Serie A", "Serie B"}));
  QCOMPARE(Voci(f.ComboStagione()), QStringList({"2023/2024", "2024/2025"}));
  QCOMPARE(f.ComboStagione()->currentText(), QStringLiteral("2024/2025"));
  QVERIFY(f.BloccoClassifica(kTotale)->isChecked());

  const QTableWidget* g = f.GrigliaClassifica();
  QStringList intestazioni;
  for (int c = 0; c < g->columnCount(); ++c) intestazioni << g->horizontalHeaderItem(c)->text();
  QCOMPARE(intestazioni, QStringList({"Squadra", "Giocate", "Vinte", "Nulle", "Perse", "RetiFatte",
                                      "RetiSubite", "Punti"}));
  QCOMPARE(g->rowCount(), 4);
  for (int r = 0; r < 4; ++r) QCOMPARE(Riga(g, r), kClassifica2024[r]);

  // Another season, another championship.
  f.ComboStagione()->setCurrentIndex(0);
  QCOMPARE(g->rowCount(), 4);
  // Beta and Gamma: 9 points, goal difference +3; Beta scored more.
  QCOMPARE(Riga(g, 0), QStringList({"Beta", "6", "2", "3", "1", "7", "4", "9"}));
  QCOMPARE(Riga(g, 1), QStringList({"Gamma", "6", "2", "3", "1", "6", "3", "9"}));
  f.ComboCampionato()->setCurrentIndex(1);
  QCOMPARE(f.CampionatoScelto(), 2);
  QCOMPARE(f.ComboStagione()->currentText(), QStringLiteral("2024/2025"));
  QCOMPARE(Riga(g, 0), QStringList({"Epsilon", "2", "1", "1", "0", "2", "1", "4"}));
  // A nation without seasons shows an empty table.
  f.ComboNazione()->setCurrentIndex(0);
  QCOMPARE(f.ComboCampionato()->count(), 1);
  QCOMPARE(f.ComboStagione()->count(), 0);
  QCOMPARE(g->rowCount(), 0);
  QVERIFY(!f.PulsanteStampa()->isEnabled());
}

void TestAnalisiCampionati::cambioBlocco() {
  Ambiente a;
  TFormAnalisiCampionati f(a.c, 0);
  f.show();
  QVERIFY(QTest::qWaitForWindowExposed(&f));
  const QTableWidget* g = f.GrigliaClassifica();
  Clicca(f.BloccoClassifica(kInCasa));
  QVERIFY(f.BloccoClassifica(kInCasa)->isChecked());
  // The order stays that of the overall standings; the counters are the
  // home matches' and the points carry no penalty.
  QCOMPARE(Riga(g, 0), QStringList({"Gamma", "2", "1", "1", "0", "4", "2", "4"}));
  QCOMPARE(Riga(g, 1), QStringList({"Alfa", "3", "2", "1", "0", "5", "2", "7"}));
  QCOMPARE(Riga(g, 3), QStringList({"Delta", "2", "0", "0", "2", "0", "5", "0"}));
  Clicca(f.BloccoClassifica(kFuoriCasa));
  QCOMPARE(Riga(g, 1), QStringList({"Alfa", "2", "1", "0", "1", "3", "1", "3"}));
  Clicca(f.BloccoClassifica(kTotale));
  for (int r = 0; r < 4; ++r) QCOMPARE(Riga(g, r), kClassifica2024[r]);
}

void TestAnalisiCampionati::ordineCampionatiItaliani() {
  Ambiente a;
  // Italy with its eight championships: "C1C" is listed after "C1B".
  {
    std::ofstream info(a.c.CartellaCampionati() / kFileInfoCampionati);
    info << "[Campionati]\n";
    for (int n = 1; n <= 7; ++n) info << "Campionato" << n << "=Paese" << n << ",Paese,1,1,Prima\n";
    info << "Campionato8=Italia,Italia,8,A,B,C1A,C1B,C2A,C2B,C2C,C1C,"
            "Serie A,Serie B,C1 A,C1 B,C2 A,C2 B,C2 C,C1 C\n";
  }
  a.c.InfoCampionati = TInfoCampionati{};
  QVERIFY(a.c.InfoCampionati.Carica(a.c.CartellaCampionati() / kFileInfoCampionati));
  TFormAnalisiCampionati f(a.c, 0);
  QCOMPARE(Voci(f.ComboCampionato()),
           QStringList({"Serie A", "Serie B", "Serie C1A", "Serie C1B", "Serie C1C", "Serie C2A",
                        "Serie C2B", "Serie C2C"}));
  QCOMPARE(f.ComboCampionato()->itemData(4).toInt(), 8);
  f.ComboCampionato()->setCurrentIndex(4);
  QCOMPARE(f.ComboStagione()->count(), 0);
  QCOMPARE(f.GrigliaClassifica()->rowCount(), 0);
  f.ComboCampionato()->setCurrentIndex(0);
  QCOMPARE(Riga(f.GrigliaClassifica(), 0), kClassifica2024[0]);
}

void TestAnalisiCampionati::esportaLaClassifica() {
  Ambiente a;
  TFormAnalisiCampionati f(a.c, 0);
  f.show();
  QVERIFY(QTest::qWaitForWindowExposed(&f));
  Clicca(f.BloccoClassifica(kFuoriCasa));
  const QString file = a.dir.filePath(QStringLiteral("classifica.csv"));
  test::QuandoAperta<QFileDialog>(this, [&](QFileDialog* d) {
    d->selectFile(file);
    static_cast<QDialog*>(d)->accept();  // the dialog's own accept, through the base
  });
  f.PulsanteExcel()->click();
  QFile letto(file);
  QVERIFY(letto.open(QIODevice::ReadOnly | QIODevice::Text));
  const QStringList righe = QString::fromUtf8(letto.readAll()).split('\n', Qt::SkipEmptyParts);
  QCOMPARE(righe.size(), 5);
  QVERIFY(righe[0].contains("Squadra") && righe[0].contains("RetiSubite"));
  // The block shown is the block written.
  QCOMPARE(righe[2].split(';'), QStringList({"Alfa", "2", "1", "0", "1", "3", "1", "3"}));
}

void TestAnalisiCampionati::graficoDelleSquadreSpuntate() {
  Ambiente a;
  TFormAnalisiCampionati f(a.c, 0);
  f.show();
  QVERIFY(QTest::qWaitForWindowExposed(&f));
  f.Pagine()->setCurrentIndex(1);
  QListWidget* l = f.ListaSquadre();
  QCOMPARE(l->count(), 4);
  // Nothing ticked: no chart.
  QVERIFY(!f.Grafico()->isVisible());

  Spunta(l, "Alfa", true);
  Spunta(l, "Gamma", true);
  QVERIFY(f.Grafico()->isVisible());
  QChart* chart = f.Grafico()->chart();
  QCOMPARE(chart->series().size(), 2);
  QVERIFY(chart->legend()->isVisible());
  QCOMPARE(chart->title(), QStringLiteral("Andamento dei punti"));
  // One point per played day: Alfa W, W, D, L, W; Gamma D, W, D, W, W.
  QCOMPARE(Valori(Linea(f.Grafico(), "Alfa")), QList<double>({3, 6, 7, 7, 10}));
  QCOMPARE(Valori(Linea(f.Grafico(), "Gamma")), QList<double>({1, 4, 5, 8, 11}));
  QCOMPARE(Linea(f.Grafico(), "Alfa")->pen().width(), 3);

  f.ComboDato()->setCurrentIndex(f.ComboDato()->findText("Reti segnate"));
  QCOMPARE(chart->title(), QStringLiteral("Andamento delle reti segnate"));
  QCOMPARE(Valori(Linea(f.Grafico(), "Alfa")), QList<double>({2, 5, 6, 6, 8}));
  Clicca(f.BloccoGrafico(kInCasa));
  QVERIFY(f.BloccoGrafico(kInCasa)->isChecked());
  QCOMPARE(Valori(Linea(f.Grafico(), "Alfa")), QList<double>({2, 2, 3, 3, 5}));

  Spunta(l, "Gamma", false);
  QCOMPARE(chart->series().size(), 1);
  QVERIFY(!chart->legend()->isVisible());
  // Another season: the list is that season's, nothing ticked.
  f.ComboStagione()->setCurrentIndex(0);
  QCOMPARE(l->count(), 4);
  QCOMPARE(chart->series().size(), 0);
  QVERIFY(!f.Grafico()->isVisible());
}

void TestAnalisiCampionati::modoPartitaRiempieLePagine() {
  Ambiente a;
  // Match 7 of the ticket sits at position 11; the names as typed.
  a.Incontro(11, "ALFA", " gamma ");
  a.c.PesiPicchetto.FattoreCampo = 0;
  a.c.PesiPicchetto.StatodiForma = 0;
  TFormAnalisiCampionati f(a.c, 11);
  f.show();
  QVERIFY(QTest::qWaitForWindowExposed(&f));
  QCOMPARE(f.Partita(), 7);
  QCOMPARE(f.ConcorsiUtili(), 6);
  QVERIFY(f.ControllaIncontro());
  QVERIFY(f.ModoPartita());
  QCOMPARE(f.windowTitle(), QStringLiteral("Analisi dell'incontro Alfa-Gamma"));
  QVERIFY(TabVisibile(f, f.PaginaScontri()));
  QVERIFY(TabVisibile(f, f.PaginaRisultati()));
  QVERIFY(TabVisibile(f, f.PaginaAnalisi()));
  QCOMPARE(f.ComboCampionato()->currentText(), QStringLiteral("Serie A"));
  QCOMPARE(f.ComboStagione()->currentText(), QStringLiteral("2024/2025"));

  // Head to head over the two seasons, and the summary.
  const QTableWidget* s = f.GrigliaScontri();
  QCOMPARE(s->rowCount(), 3);
  QCOMPARE(Riga(s, 0), QStringList({"Alfa-Gamma", "0-2", "2023/2024", "A"}));
  QCOMPARE(Riga(s, 2), QStringList({"Alfa-Gamma", "1-1", "2024/2025", "A"}));
  QCOMPARE(Riga(f.GrigliaRiepilogo(), 0), QStringList({"Alfa-Gamma", "0", "1", "1"}));
  QCOMPARE(Riga(f.GrigliaRiepilogo(), 1), QStringList({"Gamma-Alfa", "0", "1", "0"}));
  QCOMPARE(Riga(f.GrigliaRiepilogo(), 2), QStringList({"Totale", "0", "2", "1"}));

  // The home team's home matches, the away team's away matches; the match
  // is on day 3, so the next ones are those of day 4.
  QCOMPARE(f.GruppoSquadra(0)->title(), QStringLiteral("Alfa"));
  QVERIFY(f.SedeSquadra(0, kSedeInCasa)->isChecked());
  QVERIFY(f.SedeSquadra(1, kSedeFuoriCasa)->isChecked());
  QCOMPARE(f.SedeSquadra(0, kSedeInCasa)->text(), QStringLiteral("In casa"));
  QCOMPARE(f.SedeSquadra(0, kSedeFuoriCasa)->text(), QStringLiteral("Fuori casa"));
  const QTableWidget* r1 = f.GrigliaRisultati(0);
  QCOMPARE(r1->rowCount(), 3);
  QCOMPARE(Riga(r1, 0), QStringList({"1", "Alfa-Beta", "2-0"}));
  QCOMPARE(Riga(r1, 2), QStringList({"5", "Alfa-Delta", "2-1"}));
  QCOMPARE(f.LabelSeriePositiva(0)->text(), QStringLiteral("Serie positiva : 1 incontro"));
  QCOMPARE(f.LabelSerieNegativa(0)->text(), QStringLiteral("Serie negativa : nessuna"));
  QCOMPARE(f.LabelProssimo(0)->text(), QStringLiteral("Prossimo inc. : Beta-Alfa"));
  QCOMPARE(f.GrigliaRisultati(1)->rowCount(), 3);
  QCOMPARE(Riga(f.GrigliaRisultati(1), 1), QStringList({"3", "Alfa-Gamma", "1-1"}));
  QCOMPARE(Riga(f.GrigliaRisultati(1), 2), QStringList({"4", "Delta-Gamma", "0-2"}));
  QCOMPARE(f.LabelSeriePositiva(1)->text(), QStringLiteral("Serie positiva : 5 incontri"));
  QCOMPARE(f.LabelProssimo(1)->text(), QStringLiteral("Prossimo inc. : Delta-Gamma"));
  QTest::mouseClick(f.SedeSquadra(0, kSedeTutte), Qt::LeftButton);
  QCOMPARE(r1->rowCount(), 5);
  QCOMPARE(Riga(r1, 1), QStringList({"2", "Delta-Alfa", "0-3"}));

  // Box 7 over the six contests: "1" three times (last two contests
  // without), "X" once, "2" in the last two.
  const QTableWidget* b = f.GrigliaCasella();
  QCOMPARE(Riga(b, 0), QStringList({"1", "3", "3", "2", "1", "0", "2", Numero(1.0, 2)}));
  QCOMPARE(Riga(b, 1), QStringList({"X", "1", "1", "3", "2", "0", "1", Numero(0.5, 2)}));
  QCOMPARE(Riga(b, 2), QStringList({"2", "2", "2", "0", "4", "2", "2", Numero(0.0, 2)}));

  // Technical percentages with the user's weights (home-field factor 0,
  // no form): Alfa 10 points, Gamma 11, five played days.
  QCOMPARE(f.PannelloTecnico()->currentIndex(), 0);
  // Weights 10, 10.5, 11 of 31.5.
  QCOMPARE(f.PercentualeTecnica(0)->text(), QStringLiteral(" 1 : 32%"));
  QCOMPARE(f.PercentualeTecnica(1)->text(), QStringLiteral(" X : 33%"));
  QCOMPARE(f.PercentualeTecnica(2)->text(), QStringLiteral(" 2 : 35%"));
  QCOMPARE(Fette(f.TortaTecnica()), QList<int>({32, 33, 35}));
  // Statistical percentages of box 7: weights IC + R = 1 + 2/3, 0.5 + 2,
  // 0 + 1 (Y = 6 contests of the last year).
  QCOMPARE(f.PercentualeStatistica(0)->text(), QStringLiteral(" 1 : 32%"));
  QCOMPARE(f.PercentualeStatistica(1)->text(), QStringLiteral(" X : 48%"));
  QCOMPARE(f.PercentualeStatistica(2)->text(), QStringLiteral(" 2 : 20%"));
  QCOMPARE(Fette(f.TortaStatistica()), QList<int>({32, 48, 20}));

  // The chart page starts with the two teams ticked.
  QCOMPARE(f.Grafico()->chart()->series().size(), 2);
  QVERIFY(Linea(f.Grafico(), "Alfa") != nullptr && Linea(f.Grafico(), "Gamma") != nullptr);
}

void TestAnalisiCampionati::pocheGiornateMostranoLAvviso() {
  Ambiente a;
  a.Incontro(1, "Epsilon", "Zeta");
  TFormAnalisiCampionati f(a.c, 1);
  f.show();
  QVERIFY(QTest::qWaitForWindowExposed(&f));
  QVERIFY(f.ControllaIncontro());
  QCOMPARE(f.ComboCampionato()->currentText(), QStringLiteral("Serie B"));
  // Two played days: the notice in place of the technical percentages; the
  // statistical ones are shown all the same.
  QCOMPARE(f.PannelloTecnico()->currentIndex(), 1);
  QVERIFY(!f.AvvisoTecnico()->text().isEmpty());
  QCOMPARE(f.TortaTecnica()->count(), 0);
  QCOMPARE(f.TortaStatistica()->count(), 3);
  QVERIFY(f.PercentualeStatistica(0)->text().startsWith(" 1 : "));
  // Epsilon-Zeta is on day 1: the next match of each is on day 2.
  QCOMPARE(f.LabelProssimo(0)->text(), QStringLiteral("Prossimo inc. : Theta-Epsilon"));
  QCOMPARE(f.LabelProssimo(1)->text(), QStringLiteral("Prossimo inc. : Zeta-Eta"));
}

void TestAnalisiCampionati::partitaARisultatoEsatto() {
  Ambiente a;
  // Match 14 (position 22) on the last day of the season.
  a.Incontro(22, "Gamma", "Alfa");
  TFormAnalisiCampionati f(a.c, 22);
  f.show();
  QVERIFY(QTest::qWaitForWindowExposed(&f));
  QCOMPARE(f.Partita(), 14);
  QVERIFY(f.ControllaIncontro());
  QVERIFY(TabVisibile(f, f.PaginaScontri()));
  QVERIFY(TabVisibile(f, f.PaginaRisultati()));
  // No sign box and no sign percentages for an exact-score match.
  QVERIFY(!TabVisibile(f, f.PaginaAnalisi()));
  QCOMPARE(f.LabelProssimo(0)->text(), QStringLiteral("Campionato terminato"));
  QCOMPARE(f.LabelProssimo(1)->text(), QStringLiteral("Campionato terminato"));
}

void TestAnalisiCampionati::stessaSerieContinuaSenzaPartita() {
  Ambiente a;
  a.Incontro(1, "Alfa", "Epsilon");
  TFormAnalisiCampionati f(a.c, 1);
  f.show();
  QVERIFY(QTest::qWaitForWindowExposed(&f));
  TRisponditore risposte;
  QVERIFY(!f.ControllaIncontro());
  QCOMPARE(risposte.Testi,
           QStringList({QString::fromUtf8("Le squadre non appartengono alla stessa serie. "
                                          "L'analisi comparata verrà disabilitata.")}));
  QVERIFY(!f.ModoPartita());
  QCOMPARE(f.windowTitle(), QStringLiteral("Analisi Campionati"));
  QVERIFY(!TabVisibile(f, f.PaginaScontri()));
  QVERIFY(!TabVisibile(f, f.PaginaRisultati()));
  QVERIFY(!TabVisibile(f, f.PaginaAnalisi()));
  // The standings and charts go on: Italy's first championship.
  QCOMPARE(f.ComboCampionato()->currentText(), QStringLiteral("Serie A"));
  QCOMPARE(Riga(f.GrigliaClassifica(), 0), kClassifica2024[0]);
  f.Pagine()->setCurrentIndex(1);
  Spunta(f.ListaSquadre(), "Beta", true);
  QCOMPARE(f.Grafico()->chart()->series().size(), 1);
}

void TestAnalisiCampionati::squadreMancantiONonTrovate() {
  const QString disabilitata = QString::fromUtf8("L'analisi comparata verrà disabilitata.");
  struct Caso {
    int posizione;
    const char* casa;
    const char* fuori;
    QStringList messaggi;
  };
  const Caso casi[] = {
      {2,
       "Alfa",
       "",
       {QString::fromUtf8("E' necessario inserire entrambe le squadre. L'analisi comparata "
                          "verrà disabilitata.")}},
      {3,
       "",
       "Gamma",
       {QString::fromUtf8("E' necessario inserire entrambe le squadre. L'analisi comparata "
                          "verrà disabilitata.")}},
      {4,
       "Alfa",
       "sconosciuta",
       {QStringLiteral("Impossibile trovare la squadra Sconosciuta.  Vuoi definire un alias "
                       "per questa squadra ? "),
        disabilitata}},
      {5,
       "pippo",
       "pluto",
       {QStringLiteral("Impossibile trovare le squadre Pippo e Pluto.  Vuoi definire un alias "
                       "per queste squadre ? "),
        disabilitata}},
  };
  for (const Caso& c : casi) {
    Ambiente a;
    a.Incontro(c.posizione, c.casa, c.fuori);
    TFormAnalisiCampionati f(a.c, c.posizione);
    int aperture = 0;
    f.AperturaAlias = [&aperture](TGestoreCampionati&, QWidget*) { ++aperture; };
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    TRisponditore risposte;  // "No" to the alias question
    QVERIFY(!f.ControllaIncontro());
    QCOMPARE(risposte.Testi, c.messaggi);
    QCOMPARE(aperture, 0);
    QVERIFY(!f.ModoPartita());
    QCOMPARE(f.windowTitle(), QStringLiteral("Analisi Campionati"));
    QVERIFY(!TabVisibile(f, f.PaginaScontri()));
    QCOMPARE(f.GrigliaClassifica()->rowCount(), 4);
  }
}

void TestAnalisiCampionati::aliasRicaricaINomi() {
  Ambiente a;
  a.Incontro(5, "A.C. Alfa", "Gamma");
  TFormAnalisiCampionati f(a.c, 5);
  // The alias window of this test writes the user's alias file itself:
  // only names read again from the disk find the team.
  int aperture = 0;
  f.AperturaAlias = [&](TGestoreCampionati& g, QWidget*) {
    ++aperture;
    QCOMPARE(g.Nazione(), kNazioneItalia);
    std::ofstream(FileAliasUtente(a.c.CartellaCampionati(), g.DatiNazione())) << "1#ac alfa\n";
  };
  f.show();
  QVERIFY(QTest::qWaitForWindowExposed(&f));
  TRisponditore risposte({QMessageBox::Yes});
  QVERIFY(f.ControllaIncontro());
  QCOMPARE(risposte.Testi, QStringList({"Impossibile trovare la squadra A.C. Alfa.  Vuoi "
                                        "definire un alias per questa squadra ? "}));
  QCOMPARE(aperture, 1);
  QVERIFY(f.ModoPartita());
  QCOMPARE(f.windowTitle(), QStringLiteral("Analisi dell'incontro Alfa-Gamma"));
  QCOMPARE(f.GrigliaScontri()->rowCount(), 3);
  QCOMPARE(f.LabelProssimo(0)->text(), QStringLiteral("Prossimo inc. : Beta-Alfa"));
}

void TestAnalisiCampionati::finestraAliasVera() {
  // "Si" opens the program's alias window; closed without a new alias, the
  // question comes again, and "No" leaves the window on the standings.
  Ambiente a;
  a.Incontro(6, "Alfa", "Sconosciuta");
  TFormAnalisiCampionati f(a.c, 6);
  f.show();
  QVERIFY(QTest::qWaitForWindowExposed(&f));
  TRisponditore risposte({QMessageBox::Yes, QMessageBox::No});
  QVERIFY(!f.ControllaIncontro());
  QCOMPARE(risposte.AltreFinestre, 1);
  QCOMPARE(risposte.Testi.size(), 3);
  QCOMPARE(risposte.Testi[0], risposte.Testi[1]);
  QVERIFY(risposte.Testi[0].startsWith("Impossibile trovare la squadra Sconosciuta."));
  QCOMPARE(risposte.Testi[2], QString::fromUtf8("L'analisi comparata verrà disabilitata."));
  QVERIFY(!f.ModoPartita());
}

void TestAnalisiCampionati::databaseVuoto() {
  Ambiente a(false);
  {
    TFormAnalisiCampionati f(a.c, 0);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.ComboNazione()->count(), 0);
    QCOMPARE(f.ComboCampionato()->count(), 0);
    QCOMPARE(f.ComboStagione()->count(), 0);
    QCOMPARE(f.GrigliaClassifica()->rowCount(), 0);
    QVERIFY(!f.PulsanteStampa()->isEnabled());
    QVERIFY(!f.PulsanteExcel()->isEnabled());
    Clicca(f.BloccoClassifica(kInCasa));
    f.Pagine()->setCurrentIndex(1);
    QCOMPARE(f.ListaSquadre()->count(), 0);
    f.ComboDato()->setCurrentIndex(3);
    QVERIFY(!f.Grafico()->isVisible());
  }
  // From a ticket match: a notice, then the empty window.
  a.Incontro(1, "Alfa", "Gamma");
  TFormAnalisiCampionati f(a.c, 1);
  f.show();
  QVERIFY(QTest::qWaitForWindowExposed(&f));
  TRisponditore risposte;
  QVERIFY(!f.ControllaIncontro());
  QCOMPARE(risposte.Testi, QStringList({"Impossibile trovare i dati sui campionati."}));
  QVERIFY(!f.ModoPartita());
}

void TestAnalisiCampionati::apertaDueVolteSenzaScrivere() {
  Ambiente a;
  a.Incontro(11, "Alfa", "Gamma");
  const auto prima = Contenuto(a.c.CartellaCampionati());
  for (int volta = 0; volta < 2; ++volta) {
    bool vista = false;
    test::QuandoAperta<TFormAnalisiCampionati>(this, [&](TFormAnalisiCampionati* f) {
      const auto chiudi = qScopeGuard([f] { f->reject(); });
      QTRY_VERIFY(f->ModoPartita());
      QCOMPARE(f->windowTitle(), QStringLiteral("Analisi dell'incontro Alfa-Gamma"));
      QCOMPARE(f->GrigliaScontri()->rowCount(), 3);
      QCOMPARE(Riga(f->GrigliaClassifica(), 0), kClassifica2024[0]);
      // What the first opening changed is not there the second time.
      QVERIFY(f->BloccoClassifica(kTotale)->isChecked());
      Clicca(f->BloccoClassifica(kInCasa));
      vista = true;
    });
    ApriAnalisiCampionati(a.c, nullptr, 11);
    QVERIFY(vista);
  }
  // The analysis never writes the database.
  QVERIFY(Contenuto(a.c.CartellaCampionati()) == prima);
}

void TestAnalisiCampionati::dimensioneMinima() {
  Ambiente a;
  a.Incontro(1, "Alfa", "Gamma");
  TFormAnalisiCampionati f(a.c, 1);
  f.show();
  QVERIFY(QTest::qWaitForWindowExposed(&f));
  QVERIFY(f.ControllaIncontro());
  // CALVENDO_SCATTI names a folder for pictures of every page, at the
  // normal and at the smallest size.
  const QString cartella = qEnvironmentVariable("CALVENDO_SCATTI");
  const auto scatto = [&](const QString& nome) {
    if (cartella.isEmpty()) return;
    QDir().mkpath(cartella);
    f.grab().save(QStringLiteral("%1/analisi-%2.png").arg(cartella, nome));
  };
  for (int pagina = 0; pagina < f.Pagine()->count() && !cartella.isEmpty(); ++pagina) {
    f.Pagine()->setCurrentIndex(pagina);
    QCoreApplication::processEvents();
    scatto(QString::number(pagina));
  }
  f.resize(f.minimumSizeHint());
  QCoreApplication::processEvents();
  QVERIFY(f.width() < 1000 && f.height() < 800);
  for (int pagina = 0; pagina < f.Pagine()->count(); ++pagina) {
    f.Pagine()->setCurrentIndex(pagina);
    QCoreApplication::processEvents();
    scatto(QString::number(pagina) + QStringLiteral("-minima"));
    for (QWidget* w : f.findChildren<QWidget*>()) {
      if (!w->isVisibleTo(&f) || w->isWindow()) continue;
      const QString chi =
          f.Pagine()->tabText(pagina) + ": " + w->metaObject()->className() + " " + w->objectName();
      const QRect r(w->mapTo(&f, QPoint(0, 0)), w->size());
      QVERIFY2(f.rect().contains(r), qPrintable(chi));
      if (qobject_cast<QAbstractButton*>(w) != nullptr || qobject_cast<QLabel*>(w) != nullptr) {
        QVERIFY2(w->width() >= w->minimumSizeHint().width(), qPrintable(chi));
      }
    }
  }
  // The standings still show whole rows.
  f.Pagine()->setCurrentIndex(0);
  QVERIFY(f.GrigliaClassifica()->viewport()->height() > 0);
}

void TestAnalisiCampionati::tastiera() {
  Ambiente a;
  TFormAnalisiCampionati f(a.c, 0);
  f.show();
  QVERIFY(QTest::qWaitForWindowExposed(&f));
  QApplication::setActiveWindow(&f);
  QTRY_VERIFY(f.isActiveWindow());

  // Alt+T reaches the season; the arrow keys choose another one.
  QTest::keyClick(&f, Qt::Key_T, Qt::AltModifier);
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.ComboStagione()));
  QTest::keyClick(f.ComboStagione(), Qt::Key_Up);
  QCOMPARE(f.ComboStagione()->currentText(), QStringLiteral("2023/2024"));
  QCOMPARE(Riga(f.GrigliaClassifica(), 0).first(), QStringLiteral("Beta"));
  QCOMPARE(Riga(f.GrigliaClassifica(), 0).last(), QStringLiteral("9"));

  // The arrows move between the blocks.
  f.BloccoClassifica(kTotale)->setFocus();
  QTest::keyClick(f.BloccoClassifica(kTotale), Qt::Key_Right);
  QTRY_VERIFY(f.BloccoClassifica(kInCasa)->isChecked());
  QCOMPARE(Riga(f.GrigliaClassifica(), 0).last(), QStringLiteral("5"));

  // Alt+S prints the standings shown, through the table print window.
  int righe = -1;
  test::QuandoAperta<TFormStampaTabella>(this, [&](TFormStampaTabella* s) {
    righe = static_cast<int>(s->RigheDaStampare().size());
    s->reject();
  });
  QTest::keyClick(&f, Qt::Key_S, Qt::AltModifier);
  QTRY_COMPARE(righe, 4);

  // Ctrl+Tab turns to the chart page; Escape closes the window.
  f.Pagine()->setFocus();
  QTest::keyClick(f.Pagine(), Qt::Key_Tab, Qt::ControlModifier);
  QCOMPARE(f.Pagine()->currentIndex(), 1);
  QTest::keyClick(&f, Qt::Key_Escape);
  QTRY_VERIFY(!f.isVisible());
  QCOMPARE(f.result(), static_cast<int>(QDialog::Rejected));
}

QTEST_MAIN(TestAnalisiCampionati)
#include "test_analisi_campionati.moc"
