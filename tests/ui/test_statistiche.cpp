// The statistics of the conditions, driven offscreen: the archive window and
// the column window show the figures of the analysis they were given, with
// the accepted scores marked; a cancelled column analysis shows nothing and
// changes nothing; a window opened again shows its own figures; "Analisi
// Statistica" opens the system's statistics.
#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStackedBarSeries>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <thread>

#include "conditions/CondizioniSegni.h"
#include "document/Contesto.h"
#include "document/GestoreGrDati.h"
#include "model/Data.h"
#include "model/FileBinario.h"
#include "tests/Aiuti.h"
#include "tests/ui/AiutiFinestre.h"
#include "ui/FormAnalProgress.h"
#include "ui/FormGrafici.h"
#include "ui/FormInfoSistema.h"
#include "ui/FormPrinc.h"
#include "ui/FormSaver.h"
#include "ui/Griglia.h"

using namespace calvendo;
using namespace calvendo::ui;
using calvendo::test::P;
using calvendo::test::QuandoAperta;

namespace {

// Six sign matches (so that the archive analysis is possible) and one exact
// score: 3^6 x 3 = 2187 columns of 7 matches.
constexpr const char* kPronostico = "1X2 1X2 1X2 . . . 1X2 1X2 1X2 . . . 0-0+1-0+1-1 . .";
// The same with every outcome of match 13: 11664 columns.
constexpr const char* kPronosticoGrande =
    "1X2 1X2 1X2 . . . 1X2 1X2 1X2 . . . "
    "0-0+0-1+0-2+0-3+1-0+1-1+1-2+1-3+2-0+2-1+2-2+2-3+3-0+3-1+3-2+A . .";
constexpr int kConcorsi = 40;

// 40 contests of 2020-21 with signs and exact scores drawn from a fixed seed.
void ArchivioDiProva(T_ArchivioColonne& a) {
  a.CancellaLista();
  std::mt19937 rng(20201);
  for (int i = 0; i < kConcorsi; ++i) {
    T_Concorso c;
    c.Data = DataDaGiorno(2020 + i / 20, 1 + static_cast<unsigned>(i % 20) / 2, 1 + i % 2 * 14);
    c.Numero = static_cast<std::uint8_t>(1 + i % 20);
    for (int pos : {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16})
      c.Colonna.Segni[pos] = static_cast<std::uint8_t>(1u << (rng() % 3));
    for (int pos : {21, 22, 23}) c.Colonna.ImpostaMaschera(pos, 1u << (rng() % 16));
    a.Inserisci(c);
  }
}

// The program's objects with the archive, its statistics window over all of
// it, and a forecast the archive analysis accepts.
struct Ambiente {
  explicit Ambiente(const char* pronostico = kPronostico) {
    ArchivioDiProva(c.Archivio);
    c.Configurazione.InfoStatistiche.AggiornaClasseDiConcorsi(c.Archivio);
    Sistema().Pronostico = P(pronostico);
    c.Archivio.ImpostaMaschera(Sistema().Pronostico);
  }
  T_Sistema& Sistema() { return *c.Sistema; }
  T_Cond_Common& Condizione(int codice) {
    return *c.Condizionamenti->Gestore.ListaCondizioni[static_cast<std::size_t>(codice)];
  }
  // "Numero di Segni" accepting two or three "1".
  T_NumeroDiSegni& DueOTreUno() {
    auto& ns = dynamic_cast<T_NumeroDiSegni&>(Condizione(1));
    for (int v : {2, 3}) ns.Quantita(0).ImpostaStato(true, v, kAccettato);
    return ns;
  }

  QTemporaryDir dir;
  TContestoProgramma c{test::CartelleDiProva(dir.path().toStdString())};
};

// Runs azione on every window of class T as it shows, before the code that
// showed it goes on.
template <class T>
class TAlMostrarsi final : public QObject {
 public:
  explicit TAlMostrarsi(std::function<void(T*)> azione) : azione_(std::move(azione)) {
    qApp->installEventFilter(this);
  }
  ~TAlMostrarsi() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show) {
      if (auto* w = qobject_cast<T*>(o)) azione_(w);
    }
    return false;
  }

 private:
  std::function<void(T*)> azione_;
};

QString Cella(const QTableWidget* g, int r, int c) {
  return g->item(r, c) != nullptr ? g->item(r, c)->text() : QString();
}

bool Evidenziata(const QTableWidget* g, int r, int c) {
  return g->item(r, c) != nullptr && g->item(r, c)->background().style() != Qt::NoBrush;
}

std::int64_t Freq(const T_FrequenzeRitardi& f, int v) {
  return v >= 0 && static_cast<std::size_t>(v) < f.Pt.size()
             ? f.Pt[static_cast<std::size_t>(v)].Frequenza
             : 0;
}

QString Percento(std::int64_t n, std::int64_t base) {
  return Numero(100.0 * static_cast<double>(n) / static_cast<double>(base), 2);
}

// The condition's record, as a system file would hold it.
std::string Record(const T_Cond_Common& c, const std::filesystem::path& file) {
  {
    TFileBinario f(file, TFileBinario::Modo::Scrittura);
    if (!c.Salva(f)) return {};
  }
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

class TestStatistiche : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }

  // Every row of both tables is the manager's figure for that score, on
  // every graph record; the scores the condition accepts are the marked rows
  // and the green bars; "%" gives shares of the contests with 2 decimals.
  void archiveWindowShowsTheAnalysisFigures() {
    Ambiente a;
    const T_NumeroDiSegni& ns = a.DueOTreUno();
    TGestoreGrDati dati(a.Sistema());
    QVERIFY(dati.AnalisiDati(ns, true));
    QCOMPARE(dati.NumGrDati(), 3);
    TFormAnalisiArchivio f(dati);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.windowTitle(), QString::fromStdString(dati.TitoloStatistica));
    QCOMPARE(f.Grafici()->count(), 3);
    QCOMPARE(f.LabelConcorsi()->text(), QStringLiteral("Concorsi esaminati : %1").arg(kConcorsi));

    for (bool percentuali : {false, true}) {
      QTest::mouseClick(percentuali ? f.PulsantePercentuali() : f.PulsanteValori(), Qt::LeftButton);
      for (int g = 0; g < 3; ++g) {
        f.Grafici()->setCurrentIndex(g);
        const TGrDati& gr = dati.GrDati[static_cast<std::size_t>(g)];
        const T_FrequenzeRitardi& arc = gr.Archivio;
        QCOMPARE(arc.ColonneEsaminate, kConcorsi);
        const QTableWidget* fr = f.GrigliaFrequenze();
        const QTableWidget* rit = f.GrigliaRitardi();
        QCOMPARE(fr->rowCount(), gr.NumPoint() - gr.MinPoint() + 1);
        QBarSet* verdi = f.SerieGrafico()->barSets().at(0);
        QBarSet* grigie = f.SerieGrafico()->barSets().at(1);
        std::int64_t somma = 0;
        for (int r = 0; r < fr->rowCount(); ++r) {
          const int v = f.Valore(r);
          const std::int64_t n = Freq(arc, v);
          somma += n;
          QCOMPARE(Cella(fr, r, 0),
                   QString::fromStdString(gr.Etichette.at(static_cast<std::size_t>(v))));
          if (percentuali) {
            QCOMPARE(Cella(fr, r, 1), Percento(n, kConcorsi));
            QVERIFY(QRegularExpression(QStringLiteral("^\\d+,\\d\\d$"))
                        .match(Cella(fr, r, 1))
                        .hasMatch());
          } else {
            QCOMPARE(Cella(fr, r, 1), QString::number(n));
          }
          QCOMPARE(Cella(rit, r, 1),
                   QString::number(arc.Pt.at(static_cast<std::size_t>(v)).RitardoAttuale));
          QCOMPARE(Cella(rit, r, 2),
                   QString::number(arc.Pt.at(static_cast<std::size_t>(v)).RitardoMassimo));
          const bool ok = gr.Accettato(v);
          QCOMPARE(Evidenziata(fr, r, 1), ok);
          QCOMPARE(Evidenziata(rit, r, 0), ok);
          // The bar stands in the colour of its verdict.
          const double barra =
              percentuali ? 100.0 * static_cast<double>(n) / kConcorsi : static_cast<double>(n);
          QCOMPARE(verdi->at(r), ok ? barra : 0.0);
          QCOMPARE(grigie->at(r), ok ? 0.0 : barra);
        }
        // Each contest has one score.
        QCOMPARE(somma, std::int64_t{kConcorsi});
      }
    }
    // "Segni 1" accepts 2 and 3 "1" and nothing else.
    f.Grafici()->setCurrentIndex(0);
    QStringList evidenziate;
    for (int r = 0; r < f.GrigliaFrequenze()->rowCount(); ++r)
      if (Evidenziata(f.GrigliaFrequenze(), r, 1)) evidenziate << Cella(f.GrigliaFrequenze(), r, 0);
    QCOMPARE(evidenziate, (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
  }

  // Before a development the column window leaves "ColMemoria" blank and
  // draws two series; after it, the developed columns are there too. The
  // forecast's columns all have one score each.
  void columnWindowFollowsTheDevelopment() {
    Ambiente a;
    T_NumeroDiSegni& ns = a.DueOTreUno();
    const std::int64_t colonne =
        static_cast<std::int64_t>(test::Elenco(a.Sistema().Pronostico, 7).size());
    QCOMPARE(colonne, std::int64_t{2187});

    for (bool sviluppato : {false, true}) {
      if (sviluppato) {
        QVERIFY(a.Sistema().Sviluppa());
        QVERIFY(a.Sistema().ListaColonne.NumeroDiColonne > 0);
      }
      bool vista = false;
      QObject guardia;  // no watch outlives its round
      QuandoAperta<TFormAnalisiColonne>(&guardia, [&](TFormAnalisiColonne* w) {
        const auto chiudi = qScopeGuard([w] { w->accept(); });
        vista = true;
        const TGestoreGrDati& d = w->Dati();
        QCOMPARE(d.NumeroDiColonneEsaminate, colonne);
        QCOMPARE(w->SerieGrafico()->count(), sviluppato ? 3 : 2);
        QCOMPARE(w->PulsanteSingola()->isChecked(), true);
        QTest::mouseClick(w->PulsanteSingola(), Qt::LeftButton);  // every graph record
        const QTableWidget* t = w->Griglia();
        QCOMPARE(t->columnCount(), 1 + 3 * d.NumGrDati());
        for (int g = 0; g < d.NumGrDati(); ++g) {
          const TGrDati& gr = d.GrDati[static_cast<std::size_t>(g)];
          const int c = w->ColonnaGrafico(g);
          std::int64_t tutte = 0;
          std::int64_t memoria = 0;
          for (int r = 0; r < t->rowCount(); ++r) {
            const int v = w->Valore(r);
            const bool dentro = v >= gr.MinPoint() && v <= gr.NumPoint();
            tutte += Freq(gr.Integrale, v);
            memoria += Freq(gr.ColMemoria, v);
            QCOMPARE(Cella(t, r, c), dentro ? Intero(Freq(gr.Integrale, v)) : QString());
            QCOMPARE(Cella(t, r, c + 1), dentro ? Intero(Freq(gr.CondSingolo, v)) : QString());
            QCOMPARE(Cella(t, r, c + 2),
                     dentro && sviluppato ? Intero(Freq(gr.ColMemoria, v)) : QString());
            QCOMPARE(Evidenziata(t, r, c), dentro && gr.Accettato(v));
          }
          QCOMPARE(tutte, colonne);
          QCOMPARE(memoria, sviluppato ? std::int64_t{a.Sistema().ListaColonne.NumeroDiColonne}
                                       : std::int64_t{0});
        }
        // Shares of the forecast's columns, 2 decimals.
        QTest::mouseClick(w->PulsantePercentuali(), Qt::LeftButton);
        const TGrDati& primo = d.GrDati[0];
        const int c = w->ColonnaGrafico(0);
        for (int r = 0; r < t->rowCount(); ++r) {
          const int v = w->Valore(r);
          if (v < primo.MinPoint() || v > primo.NumPoint()) continue;
          QCOMPARE(Cella(t, r, c + 1), Percento(Freq(primo.CondSingolo, v), colonne));
        }
        const TConvenienza conv = d.Convenienza(0);
        QCOMPARE(w->LabelFattore()->text(),
                 QStringLiteral("Fattore di Convenienza : ") +
                     (conv.Fattore ? Numero(*conv.Fattore, 2) : QString()));
      });
      QVERIFY(ApriAnalisiColonne(nullptr, a.Sistema(), ns));
      QVERIFY(vista);
    }
  }

  // "Annulla" pressed while the columns are being scored: the scan stops,
  // no window, the condition as it was, the main window disabled meanwhile
  // and enabled again after.
  void cancelledColumnAnalysisShowsNothing() {
    Ambiente a(kPronosticoGrande);
    T_NumeroDiSegni& ns = a.DueOTreUno();
    const std::string prima = Record(ns, a.dir.filePath(QStringLiteral("prima.cnd")).toStdString());
    QVERIFY(!prima.empty());
    QWidget principale;
    principale.show();

    // The first report of the scan waits, on the worker thread, until the
    // user's "Annulla" has been handled on the window's thread. The report is
    // caught from the moment the progress window shows, before the work
    // begins.
    std::atomic<bool> premuto{false};
    std::atomic<bool> disabilitata{false};
    std::atomic<int> dopo{0};  // reports of the scan after "Annulla"
    bool finestraVista = false;
    TAlMostrarsi<TFrmAnalProgress> progresso([&](TFrmAnalProgress* p) {
      QCOMPARE(p->windowTitle(), QStringLiteral("Analisi delle combinazioni in corso..."));
      connect(
          p, &TFrmAnalProgress::Percentuale, p,
          [&, p](double) {
            if (premuto.exchange(true)) {
              ++dopo;
              return;
            }
            QMetaObject::invokeMethod(
                p,
                [&, p] {
                  disabilitata = !principale.isEnabled();
                  QTest::mouseClick(p->PulsanteAnnulla(), Qt::LeftButton);
                },
                Qt::QueuedConnection);
            for (int i = 0; i < 5000 && !p->Annullato(); ++i)
              std::this_thread::sleep_for(std::chrono::milliseconds(1));
          },
          Qt::DirectConnection);
    });
    // Should the scan end first, the window is closed and the test fails.
    QObject guardia;  // no watch outlives the test
    QuandoAperta<TFormAnalisiColonne>(&guardia, [&](TFormAnalisiColonne* w) {
      finestraVista = true;
      w->reject();
    });
    QVERIFY(!ApriAnalisiColonne(&principale, a.Sistema(), ns));
    QVERIFY(premuto);
    // The scan stopped at once: no further step of it was reported.
    QCOMPARE(dopo.load(), 0);
    QVERIFY(disabilitata);
    QVERIFY(principale.isEnabled());
    QVERIFY(!finestraVista);
    QCOMPARE(Record(ns, a.dir.filePath(QStringLiteral("dopo.cnd")).toStdString()), prima);
    QVERIFY(!QApplication::activeModalWidget());
  }

  // From "Informazioni Statistiche sul Sistema": "Archivio" and "Analisi" on
  // one condition in percentages, then on another; the second windows keep
  // the user's "%" but show their own condition's figures.
  void reopenedWindowShowsItsOwnFigures() {
    QObject guardia;  // no watch outlives the test
    Ambiente a;
    a.DueOTreUno();
    TFormSaver saver;
    TFormInfoSistema info(a.Sistema(), nullptr, &saver);
    QSignalSpy fine(&info, &TFormInfoSistema::Terminato);
    info.show();
    QVERIFY(fine.wait(5000));
    auto riga = [&](int codice) {
      for (std::size_t i = 0; i < info.Elenco().size(); ++i)
        if (info.Elenco()[i].Condizione->Codice == codice) return static_cast<int>(i);
      return -1;
    };
    const int segni = riga(1);
    const int pariDispari = riga(2);
    QVERIFY(segni >= 0 && pariDispari >= 0);

    struct Vista {
      QString titolo;
      QStringList grafici;
      QStringList frequenze;
    };
    auto leggi = [](TFormAnalisiArchivio* w) {
      Vista v{w->windowTitle(), {}, {}};
      for (int i = 0; i < w->Grafici()->count(); ++i) v.grafici << w->Grafici()->itemText(i);
      for (int r = 0; r < w->GrigliaFrequenze()->rowCount(); ++r)
        v.frequenze << Cella(w->GrigliaFrequenze(), r, 1);
      return v;
    };
    // What the analysis of a condition gives, in percentages.
    auto attesa = [&](int codice) {
      TGestoreGrDati d(a.Sistema());
      d.AnalisiDati(a.Condizione(codice), true);
      Vista v{QString::fromStdString(d.TitoloStatistica), {}, {}};
      for (const TGrDati& g : d.GrDati) v.grafici << QString::fromStdString(g.Nome);
      const TGrDati& g = d.GrDati.at(0);
      for (int x = g.MinPoint(); x <= g.NumPoint(); ++x)
        v.frequenze << Percento(Freq(g.Archivio, x), g.Archivio.ColonneEsaminate);
      return v;
    };

    Vista prima;
    info.Condizioni()->selectRow(segni);
    QVERIFY(info.PulsanteArchivio()->isEnabled());
    QuandoAperta<TFormAnalisiArchivio>(&guardia, [&](TFormAnalisiArchivio* w) {
      QTest::mouseClick(w->PulsantePercentuali(), Qt::LeftButton);
      prima = leggi(w);
      w->accept();
    });
    QTest::mouseClick(info.PulsanteArchivio(), Qt::LeftButton);
    Vista seconda;
    bool percentuali = false;
    info.Condizioni()->selectRow(pariDispari);
    QuandoAperta<TFormAnalisiArchivio>(&guardia, [&](TFormAnalisiArchivio* w) {
      percentuali = w->PulsantePercentuali()->isChecked();
      seconda = leggi(w);
      w->accept();
    });
    QTest::mouseClick(info.PulsanteArchivio(), Qt::LeftButton);

    // "Analisi" the same way: the factor of each condition's first graph.
    auto analisi = [&](int r) {
      QString fattore;
      info.Condizioni()->selectRow(r);
      QuandoAperta<TFormAnalisiColonne>(&guardia, [&](TFormAnalisiColonne* w) {
        const auto chiudi = qScopeGuard([w] { w->accept(); });
        QTest::mouseClick(w->PulsantePercentuali(), Qt::LeftButton);
        fattore = w->LabelFattore()->text();
      });
      QTest::mouseClick(info.PulsanteAnalisi(), Qt::LeftButton);
      return fattore;
    };
    auto fattoreAtteso = [&](int codice) {
      TGestoreGrDati d(a.Sistema());
      d.AnalisiDati(a.Condizione(codice), false);
      const TConvenienza c = d.Convenienza(0);
      return QStringLiteral("Fattore di Convenienza : ") +
             (c.Fattore ? Numero(*c.Fattore, 2) : QString());
    };
    const QString fattoreSegni = analisi(segni);
    const QString fattorePari = analisi(pariDispari);
    QCOMPARE(fattoreSegni, fattoreAtteso(1));
    QCOMPARE(fattorePari, fattoreAtteso(2));
    QVERIFY(fattoreSegni != fattorePari);

    const Vista attesaSegni = attesa(1);
    const Vista attesaPari = attesa(2);
    QCOMPARE(prima.titolo, attesaSegni.titolo);
    QCOMPARE(prima.grafici, attesaSegni.grafici);
    QCOMPARE(prima.frequenze, attesaSegni.frequenze);
    QVERIFY(percentuali);
    QCOMPARE(seconda.titolo, attesaPari.titolo);
    QCOMPARE(seconda.grafici, attesaPari.grafici);
    QCOMPARE(seconda.frequenze, attesaPari.frequenze);
    QVERIFY(seconda.frequenze != prima.frequenze);
    info.accept();
  }

  // "Analisi Statistica" of the main window: enabled with an archive and a
  // complete forecast; its window examines the archive as EsaminaArchivio
  // does, and shows the filtered share once the system is developed.
  void mainWindowOpensTheSystemStatistics() {
    QObject guardia;  // no watch outlives the test
    Ambiente a;
    a.DueOTreUno();
    QVERIFY(a.Sistema().Sviluppa());
    TFormPrinc w(a.c, QString());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QAction* azione = w.Azione(QStringLiteral("AnalisiStatistica"));
    QVERIFY(azione != nullptr);
    QVERIFY(azione->isEnabled());
    QCOMPARE(azione->shortcut(), QKeySequence(Qt::Key_F9));

    const TEsameSistema atteso = EsaminaArchivio(a.Sistema());
    QVERIFY(atteso.Completato);
    QString stato;
    QString ciclo;
    QString fattore;
    bool filtrate = false;
    QuandoAperta<TFormInfoSistema>(&guardia, [&](TFormInfoSistema* f) {
      const auto chiudi = qScopeGuard([f] { f->PulsanteChiudi()->click(); });
      QTRY_VERIFY_WITH_TIMEOUT(!f->InCorso() && !f->Gauge()->isVisible(), 5000);
      stato = f->LabelStato()->text();
      ciclo = f->CicloMedio()->text();
      fattore = f->Fattore()->text();
      filtrate = f->GraficoFiltrate()->isVisibleTo(f);
    });
    azione->trigger();
    QCOMPARE(stato, QStringLiteral("Concorsi Esaminati : %1 Su %2")
                        .arg(atteso.ConcorsiEsaminati)
                        .arg(kConcorsi));
    QCOMPARE(atteso.ConcorsiEsaminati, kConcorsi);
    QCOMPARE(ciclo, Numero(atteso.CicloMedio, 2));
    const TFiltroSistema filtro = FiltroSistema(a.Sistema(), atteso);
    QVERIFY(filtrate);
    QCOMPARE(fattore, filtro.Fattore ? Numero(*filtro.Fattore, 2) : QStringLiteral("Infinito"));
    QVERIFY(w.isEnabled());
  }
};

QTEST_MAIN(TestStatistiche)
#include "test_statistiche.moc"
