// The editors of the TRA groups ("Punti Tra") and of the twins ("Gemelli
// Tra i condizionamenti"), driven offscreen: groups and copies are stored
// when the user moves and only "OK" writes them into the system; intervals
// that do not hold keep the user where they are; the list of the tagged
// parts follows the live conditions and opens them; the statistics buttons
// follow their rules; and what the editors store judges the columns as a
// filter written here does.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <sstream>

#include "conditions/CondizioniGruppo.h"
#include "conditions/CondizioniSegni.h"
#include "document/Contesto.h"
#include "model/Data.h"
#include "model/FileBinario.h"
#include "tests/Aiuti.h"
#include "tests/ui/AiutiFinestre.h"
#include "ui/DialoghiSegni.h"
#include "ui/FormGemelliTra.h"
#include "ui/FormGrafici.h"
#include "ui/FormPuntiTra.h"
#include "ui/GestoreGrid.h"
#include "ui/GraphPt.h"

using namespace calvendo;
using namespace calvendo::ui;
using calvendo::test::P;
using calvendo::test::TRispostaOk;

namespace {

namespace fs = std::filesystem;

// Nine matches played (5 + 3 + 1), developed at 8.
constexpr const char* kPronostico = "1X 1X 2 1X2 1 . 1 X 1 . . . 0-0+A . .";
constexpr int kLunghezza = 8;
// Six sign matches: the archive analysis is possible (columns of 7).
constexpr const char* kPronosticoAnalizzabile = "1X2 1X2 1X2 . . . 1X2 1X2 1X2 . . . 0-0+1-0 . .";

const QString kErroreMinimo = QStringLiteral("Errore nel valore minimo dell' intervallo");
const QString kErroreMassimo = QStringLiteral("Errore nel valore massimo dell' intervallo");
const QString kNessunIntervallo = QStringLiteral("Non è stato impostato alcun intervallo.");

// Contests whose winning signs are drawn from a fixed seed.
void ArchivioDiProva(T_ArchivioColonne& a, int concorsi, unsigned seme) {
  a.CancellaLista();
  std::mt19937 rng(seme);
  for (int i = 0; i < concorsi; ++i) {
    T_Concorso c;
    c.Data = DataDaGiorno(2021, 1 + static_cast<unsigned>(i / 4), 1 + 7 * (i % 4));
    c.Numero = static_cast<std::uint8_t>(1 + i);
    for (int pos : kPosizioniPartite) {
      if (pos <= 20) {
        c.Colonna.Segni[static_cast<std::size_t>(pos)] =
            static_cast<std::uint8_t>(1u << (rng() % 3));
      } else {
        c.Colonna.ImpostaMaschera(pos, 1u << (rng() % 16));
      }
    }
    a.Inserisci(c);
  }
}

void Accetta(T_Punteggio& set, int da, int a) {
  for (int v = da; v <= a; ++v) set.ImpostaStato(true, v, kAccettato);
}

// The program's objects around a system on kPronostico developed at 8, with
// a small archive.
struct Ambiente {
  Ambiente() {
    ArchivioDiProva(c.Archivio, 8, 11);
    c.Configurazione.InfoStatistiche.AggiornaClasseDiConcorsi(c.Archivio);
    c.Elaborazione.LunghezzaColonna = kLunghezza;
    Sistema().Pronostico = P(kPronostico);
  }
  T_Sistema& Sistema() { return *c.Sistema; }
  T_GestoreCondizionamenti& Gestore() { return c.Condizionamenti->Gestore; }
  T_PuntiTra& PuntiTra() { return dynamic_cast<T_PuntiTra&>(*Gestore().ListaCondizioni[17]); }
  T_NumeroDiSegni& NumeroDiSegni() {
    return dynamic_cast<T_NumeroDiSegni&>(*Gestore().ListaCondizioni[1]);
  }
  T_CondizionatoreMultiplo& Gruppo(int codice) {
    return dynamic_cast<T_CondizionatoreMultiplo&>(
        *Gestore().ListaCondizioni[static_cast<std::size_t>(codice)]);
  }
  T_GemelliTra& NuovoGemello() {
    auto e = Gestore().AllocaVistaObj(kCodiceGruppoGemelliTra);
    auto& r = dynamic_cast<T_GemelliTra&>(*e);
    Gruppo(kCodiceGruppoGemelliTra).Lista.AggiungeCondizione(std::move(e));
    return r;
  }
  T_GemelliTra& Gemello(int i) {
    return dynamic_cast<T_GemelliTra&>(
        *Gruppo(kCodiceGruppoGemelliTra).Lista.Elementi().at(static_cast<std::size_t>(i)));
  }
  std::size_t Gemelli() { return Gruppo(kCodiceGruppoGemelliTra).Lista.Elementi().size(); }

  // Group 2 sums "1" (1..5 accepted) and "X" (2..6) of "Numero di Segni":
  // from 3 to 11. Group 5 holds the even runs of "Pari e Dispari" (0..3).
  // With elemento, the number of "2" of an element of "Consecutività"
  // (3..4) also goes into group 2: from 6 to 15.
  void TaggaParti(bool elemento) {
    T_NumeroDiSegni& ns = NumeroDiSegni();
    Accetta(ns.Quantita(0), 1, 5);
    Accetta(ns.Quantita(1), 2, 6);
    ns.Quantita(0).Pt.TraCode = 2;
    ns.Quantita(1).Pt.TraCode = 2;
    auto& pd = dynamic_cast<T_PariDispari&>(*Gestore().ListaCondizioni[2]);
    Accetta(pd.Pari(), 0, 3);
    pd.Pari().Pt.TraCode = 5;
    if (elemento) {
      auto e = Gestore().AllocaVistaObj(6);
      auto& sc = dynamic_cast<T_SegniConsecutivi&>(*e);
      sc.Segno = kSegno2;
      Accetta(sc.NumSegni(), 3, 4);
      sc.NumSegni().Pt.TraCode = 2;
      Gruppo(6).Lista.AggiungeCondizione(std::move(e));
    }
  }

  QTemporaryDir dir;
  TContestoProgramma c{test::CartelleDiProva(dir.path().toStdString())};
};

// The record of a condition as the system file holds it.
std::string Immagine(const T_Cond_Common& c, const QTemporaryDir& dir) {
  const fs::path p = fs::path(dir.path().toStdString()) / "immagine.bin";
  {
    TFileBinario f(p, TFileBinario::Modo::Scrittura);
    if (!c.Salva(f)) return "(non salvata)";
  }
  std::ifstream in(p, std::ios::binary);
  std::ostringstream o;
  o << in.rdbuf();
  return o.str();
}

// The editors loaded and shown, not modal.
std::unique_ptr<TFormPuntiTra> ApriPuntiTra(Ambiente& a) {
  auto d = std::make_unique<TFormPuntiTra>(a.c, a.PuntiTra());
  d->Inizializza();
  d->show();
  return d;
}
std::unique_ptr<TFormGemelliTra> ApriGemelli(Ambiente& a, T_Cond_Common& c, bool singolo = false) {
  auto d = std::make_unique<TFormGemelliTra>(a.c, c, singolo);
  d->Inizializza();
  d->show();
  return d;
}

void Clic(QAbstractButton* b) {
  QTest::mouseClick(b, Qt::LeftButton);
}

// An accepted interval typed in the grid of the interval editor.
void Intervallo(TGestoreGrid& g, int i, const QString& minimo, const QString& massimo) {
  g.Griglia()->item(0, i)->setText(minimo);
  g.Griglia()->item(1, i)->setText(massimo);
}

// The intervals of a set as text: "4-6 8-9".
QString Intervalli(const T_PunteggioInt_Common& s) {
  QStringList l;
  for (int i = 0; i < s.NumeroDiIntervalli; ++i) {
    const T_Intervallo& v = s.Dati[static_cast<std::size_t>(i)];
    l << QStringLiteral("%1-%2%3").arg(v.Min).arg(v.Max).arg(v.Stato == 2 ? "r" : "");
  }
  return l.join(QLatin1Char(' '));
}

QStringList Righe(const TElencoPartiTra& e) {
  QStringList r;
  for (int i = 0; i < e.Lista()->count(); ++i) r << e.Lista()->item(i)->text();
  return r;
}

int Conta(const T_Colonna& c, std::uint8_t segno) {
  int n = 0;
  for (std::size_t p = 1; p <= 20; ++p) n += c.Segni[p] == segno;
  return n;
}

// The message boxes and dialogs shown at the moment.
int DialoghiVisibili() {
  const QWidgetList finestre = QApplication::topLevelWidgets();
  return static_cast<int>(std::count_if(finestre.begin(), finestre.end(), [](QWidget* w) {
    return w->isVisible() && qobject_cast<QDialog*>(w) != nullptr;
  }));
}

// Every visible control of d lies inside it, buttons and labels get their
// smallest size and pickers show all the values they offer, at the normal
// and at the smallest size of the window.
void VerificaDisposizione(QDialog& d, const QString& nome) {
  d.adjustSize();
  d.show();
  QVERIFY(QTest::qWaitForWindowExposed(&d));
  const QString cartella = qEnvironmentVariable("CALVENDO_SCATTI");
  for (const bool minima : {false, true}) {
    if (minima) d.resize(d.minimumSizeHint());
    QCoreApplication::processEvents();
    for (QWidget* w : d.findChildren<QWidget*>()) {
      if (!w->isVisibleTo(&d) || w->isWindow()) continue;
      const QString chi = nome + ": " + w->metaObject()->className() + " " + w->objectName();
      const QRect r(w->mapTo(&d, QPoint(0, 0)), w->size());
      QVERIFY2(d.rect().contains(r), qPrintable(chi));
      if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w)) {
        QVERIFY2(w->width() >= w->minimumSizeHint().width(), qPrintable(chi));
      }
      if (auto* p = qobject_cast<TGraphpt*>(w)) {
        QVERIFY2(p->width() >= p->sizeHint().width(), qPrintable(chi));
      }
    }
    if (!cartella.isEmpty()) {
      QDir().mkpath(cartella);
      d.grab().save(QStringLiteral("%1/%2%3.png")
                        .arg(cartella, nome, minima ? QStringLiteral("-minima") : QString()));
    }
  }
}

}  // namespace

class TestEditorTra : public QObject {
  Q_OBJECT

 private slots:
  // ------------------------------------------------------------------------
  // Punti Tra

  // Moving between groups stores the one shown in the editor's copy; "OK"
  // writes every group into the condition, "Annulla", Esc and the close box
  // write nothing.
  void puntiTraGroupsAreStoredOnlyByOk_data() {
    QTest::addColumn<int>("uscita");
    QTest::newRow("OK") << 0;
    QTest::newRow("Annulla") << 1;
    QTest::newRow("Esc") << 2;
    QTest::newRow("close box") << 3;
  }
  void puntiTraGroupsAreStoredOnlyByOk() {
    QFETCH(int, uscita);
    Ambiente a;
    a.TaggaParti(false);
    a.PuntiTra().PuntiAmmessi(7).Dati[0] = {20, 30, 1, 0};
    a.PuntiTra().PuntiAmmessi(7).NumeroDiIntervalli = 1;
    a.Sistema().Modificato = false;
    const std::string prima = Immagine(a.PuntiTra(), a.dir);

    auto d = ApriPuntiTra(a);
    QCOMPARE(d->GruppoMostrato(), 1);
    QCOMPARE(d->SpinGruppo()->value(), 1);
    d->SpinGruppo()->setValue(2);
    QCOMPARE(d->EditMinimo()->text(), QStringLiteral("3"));
    QCOMPARE(d->EditMassimo()->text(), QStringLiteral("11"));
    Intervallo(*d->Intervalli(), 0, QStringLiteral("4"), QStringLiteral("6"));
    // An empty maximum: up to the largest sum.
    Intervallo(*d->Intervalli(), 1, QStringLiteral("9"), QString());
    d->SpinGruppo()->setValue(5);
    QCOMPARE(d->GruppoMostrato(), 5);
    QCOMPARE(Intervalli(d->Copia().PuntiAmmessi(2)), QStringLiteral("4-6 9-11"));
    QCOMPARE(d->Intervalli()->Minimo(TGestoreGrid::Accettati, 0), QString());
    Intervallo(*d->Intervalli(), 0, QStringLiteral("1"), QStringLiteral("2"));
    d->Intervalli()->ImpostaVoce(TGestoreGrid::Recupero, 0, QStringLiteral("3"),
                                 QStringLiteral("3"), 2);
    d->Intervalli()->ComboLink()->setCurrentIndex(2);
    // Back on group 2: as it was left; group 7 as the condition holds it.
    d->SpinGruppo()->setValue(2);
    QCOMPARE(d->Intervalli()->Minimo(TGestoreGrid::Accettati, 0), QStringLiteral("4"));
    QCOMPARE(d->Intervalli()->Massimo(TGestoreGrid::Accettati, 1), QStringLiteral("11"));
    d->SpinGruppo()->setValue(7);
    QCOMPARE(d->Intervalli()->Massimo(TGestoreGrid::Accettati, 0), QStringLiteral("30"));
    d->SpinGruppo()->setValue(5);
    QCOMPARE(d->Intervalli()->ComboLink()->currentText(), QStringLiteral("C"));
    // Nothing reached the condition yet.
    QCOMPARE(Immagine(a.PuntiTra(), a.dir), prima);

    switch (uscita) {
      case 0:
        Clic(d->PulsanteOk());
        break;
      case 1:
        Clic(d->PulsanteAnnulla());
        break;
      case 2:
        QTest::keyClick(d.get(), Qt::Key_Escape);
        break;
      default:
        d->close();
        break;
    }
    QVERIFY(!d->isVisible());
    if (uscita != 0) {
      QVERIFY(!d->Memorizzato());
      QCOMPARE(Immagine(a.PuntiTra(), a.dir), prima);
      QVERIFY(!a.Sistema().Modificato);
      return;
    }
    QVERIFY(d->Memorizzato());
    QVERIFY(a.Sistema().Modificato);
    const T_PuntiTra& pt = a.PuntiTra();
    QCOMPARE(Intervalli(pt.PuntiAmmessi(2)), QStringLiteral("4-6 9-11"));
    // The group shown at "OK" is stored too, with its recovery and link.
    QCOMPARE(Intervalli(pt.PuntiAmmessi(5)), QStringLiteral("1-2 3-3r"));
    QCOMPARE(pt.PuntiAmmessi(5).Dati[1].Livello, std::int16_t{2});
    QCOMPARE(pt.PuntiAmmessi(5).LinkCode, 'C');
    QCOMPARE(Intervalli(pt.PuntiAmmessi(7)), QStringLiteral("20-30"));
    for (int g : {1, 3, 4, 6, 8, 30}) QCOMPARE(pt.PuntiAmmessi(g).NumeroDiIntervalli, 0);
  }

  // Intervals that do not hold keep the user on the group: the selector
  // goes back, "OK" stays open, the condition is untouched. The bounds are
  // the smallest and largest sums of the tagged parts; a group with no
  // tagged part has none.
  void puntiTraAFaultyGroupKeepsTheUserOnIt_data() {
    QTest::addColumn<QString>("minimo");
    QTest::addColumn<QString>("massimo");
    QTest::addColumn<QString>("messaggio");
    const auto riga = [](const char* nome, const char* minimo, const char* massimo,
                         const QString& messaggio) {
      QTest::newRow(nome) << QString::fromUtf8(minimo) << QString::fromUtf8(massimo) << messaggio;
    };
    riga("below the smallest sum", "2", "4", kErroreMinimo);
    riga("above the largest sum", "5", "12", kErroreMassimo);
    riga("not a whole number", "4.5", "6", kErroreMinimo);
    riga("not a number", "4", "sei", kErroreMassimo);
    riga("upside down", "7", "5",
         QStringLiteral("Errore. Il valore minimo è superiore a quello massimo"));
  }
  void puntiTraAFaultyGroupKeepsTheUserOnIt() {
    QFETCH(QString, minimo);
    QFETCH(QString, massimo);
    QFETCH(QString, messaggio);
    Ambiente a;
    a.TaggaParti(false);
    const std::string prima = Immagine(a.PuntiTra(), a.dir);
    auto d = ApriPuntiTra(a);
    d->SpinGruppo()->setValue(2);
    Intervallo(*d->Intervalli(), 0, minimo, massimo);
    {
      TRispostaOk risposta;
      d->SpinGruppo()->setValue(3);
      QCOMPARE(risposta.testo, messaggio);
    }
    QCOMPARE(d->SpinGruppo()->value(), 2);
    QCOMPARE(d->GruppoMostrato(), 2);
    QCOMPARE(d->Intervalli()->Minimo(TGestoreGrid::Accettati, 0), minimo);
    {
      TRispostaOk risposta;
      Clic(d->PulsanteOk());
      QCOMPARE(risposta.testo, messaggio);
    }
    QVERIFY(d->isVisible());
    QVERIFY(!d->Memorizzato());
    QCOMPARE(Immagine(a.PuntiTra(), a.dir), prima);

    // Mended, the user moves on. Group 3 has no tagged part: any whole
    // numbers go.
    Intervallo(*d->Intervalli(), 0, QStringLiteral("3"), QStringLiteral("11"));
    d->SpinGruppo()->setValue(3);
    QCOMPARE(d->GruppoMostrato(), 3);
    QCOMPARE(d->EditMinimo()->text(), QStringLiteral("0"));
    QCOMPARE(d->EditMassimo()->text(), QStringLiteral("0"));
    Intervallo(*d->Intervalli(), 0, QStringLiteral("100"), QStringLiteral("200"));
    Clic(d->PulsanteOk());
    QVERIFY(d->Memorizzato());
    QCOMPARE(Intervalli(a.PuntiTra().PuntiAmmessi(2)), QStringLiteral("3-11"));
    QCOMPARE(Intervalli(a.PuntiTra().PuntiAmmessi(3)), QStringLiteral("100-200"));
  }

  // The list of the shown group names each tagged part of the live
  // conditions (an element of a group too), follows the selector, and a
  // double-click opens the condition: untagged there, it leaves the list
  // and the bounds.
  void puntiTraListsAndOpensTheTaggedParts() {
    Ambiente a;
    a.TaggaParti(true);
    auto d = ApriPuntiTra(a);
    QCOMPARE(d->Elenco()->title(), QStringLiteral("Condizioni contenute nel gruppo 1"));
    QCOMPARE(d->Elenco()->Lista()->count(), 0);
    d->SpinGruppo()->setValue(2);
    QCOMPARE(d->Elenco()->title(), QStringLiteral("Condizioni contenute nel gruppo 2"));
    QCOMPARE(
        Righe(*d->Elenco()),
        (QStringList{
            QStringLiteral("Numero di Segni 1"), QStringLiteral("Numero di Segni X"),
            QStringLiteral("Gruppo Consecutività\\Consecutività Differenziata Segno 2 [001] ")}));
    QCOMPARE(d->EditMinimo()->text(), QStringLiteral("6"));
    QCOMPARE(d->EditMassimo()->text(), QStringLiteral("15"));
    d->SpinGruppo()->setValue(5);
    QCOMPARE(Righe(*d->Elenco()), QStringList{QStringLiteral("Pari e Dispari Pari")});
    d->SpinGruppo()->setValue(2);

    // The dialog of "Numero di Segni" opens on the row; its "1" loses the
    // tag there.
    bool aperto = false;
    test::QuandoAperta<TDialogoPunteggi>(this, [&aperto](TDialogoPunteggi* n) {
      aperto = n->windowTitle() == QStringLiteral("Numero di Segni");
      n->Picker(0)->SpinTra()->setValue(0);
      n->PulsanteOk()->click();
    });
    QListWidget* lista = d->Elenco()->Lista();
    const QPoint riga = lista->visualItemRect(lista->item(0)).center();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, riga);
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, riga);
    QVERIFY(aperto);
    QCOMPARE(a.NumeroDiSegni().Quantita(0).Pt.TraCode, std::int16_t{0});
    QCOMPARE(
        Righe(*d->Elenco()),
        (QStringList{
            QStringLiteral("Numero di Segni X"),
            QStringLiteral("Gruppo Consecutività\\Consecutività Differenziata Segno 2 [001] ")}));
    QCOMPARE(d->EditMinimo()->text(), QStringLiteral("5"));
    QCOMPARE(d->EditMassimo()->text(), QStringLiteral("10"));
    // The new bounds judge the intervals.
    Intervallo(*d->Intervalli(), 0, QStringLiteral("4"), QStringLiteral("8"));
    {
      TRispostaOk risposta;
      Clic(d->PulsanteOk());
      QCOMPARE(risposta.testo, kErroreMinimo);
    }
    QVERIFY(d->isVisible());
  }

  // "Analisi" needs an interval in the group shown; "Archivio" shows the
  // group's raw sums with or without. Both analyse the group shown, with
  // the intervals as the editor holds them.
  void puntiTraStatisticsOfTheShownGroup() {
    Ambiente a;
    a.c.Elaborazione.LunghezzaColonna = 7;
    a.Sistema().Pronostico = P(kPronosticoAnalizzabile);
    a.c.Archivio.ImpostaMaschera(a.Sistema().Pronostico);
    a.TaggaParti(false);
    auto d = ApriPuntiTra(a);
    d->SpinGruppo()->setValue(2);
    QVERIFY(d->PulsanteAnalisi()->isEnabled());
    QVERIFY(d->PulsanteArchivio()->isEnabled());
    {
      TRispostaOk risposta;
      Clic(d->PulsanteAnalisi());
      QCOMPARE(risposta.testo, kNessunIntervallo);
    }
    QCOMPARE(DialoghiVisibili(), 1);

    // The raw sums of group 2 over the archive: "1" + "X" of each winning
    // column as the forecast masks it.
    std::vector<int> attese(12, 0);
    for (int k = 0; k < a.c.Archivio.NumeroDiConcorsi(); ++k) {
      const T_Colonna c = a.c.Archivio.ColonnaMascherata(k);
      ++attese.at(static_cast<std::size_t>(Conta(c, kSegno1) + Conta(c, kSegnoX)));
    }
    QString titolo;
    std::vector<int> somme;
    test::QuandoAperta<TFormAnalisiArchivio>(this, [&](TFormAnalisiArchivio* f) {
      titolo = QString::fromStdString(f->Dati().TitoloStatistica);
      const T_FrequenzeRitardi& t = f->Dati().GrDati.at(0).Archivio;
      for (int v = 0; v < 12; ++v) somme.push_back(t.Frequenza(v));
      f->reject();
    });
    Clic(d->PulsanteArchivio());
    QCOMPARE(titolo, QStringLiteral("Analisi Statistica dei Punti Tra del Gruppo 2"));
    QCOMPARE(somme, attese);
    QCOMPARE(std::accumulate(somme.begin(), somme.end(), 0), a.c.Archivio.NumeroDiConcorsi());

    Intervallo(*d->Intervalli(), 0, QStringLiteral("3"), QStringLiteral("5"));
    QString intervalli;
    test::QuandoAperta<TFormAnalisiColonne>(this, [&](TFormAnalisiColonne* f) {
      titolo = QString::fromStdString(f->Dati().TitoloAnalisi);
      const TGrDati& g = f->Dati().GrDati.at(0);
      intervalli = g.PunteggioInt ? Intervalli(*g.PunteggioInt) : QString();
      f->reject();
    });
    Clic(d->PulsanteAnalisi());
    QCOMPARE(titolo, QStringLiteral("Analisi dei Punti Tra del Gruppo 2"));
    QCOMPARE(intervalli, QStringLiteral("3-5"));
    // The analysis stored nothing into the condition.
    QCOMPARE(a.PuntiTra().PuntiAmmessi(2).NumeroDiIntervalli, 0);
  }

  // "Azzera ": the condition active and every group empty; "Annulla"
  // afterwards leaves the condition as it was.
  void puntiTraAzzera_data() {
    QTest::addColumn<bool>("conferma");
    QTest::newRow("OK") << true;
    QTest::newRow("Annulla") << false;
  }
  void puntiTraAzzera() {
    QFETCH(bool, conferma);
    Ambiente a;
    a.TaggaParti(false);
    T_PuntiTra& pt = a.PuntiTra();
    pt.Attivo = false;
    for (int g : {1, 2, 5}) {
      pt.PuntiAmmessi(g).Dati[0] = {3, 4, 1, 0};
      pt.PuntiAmmessi(g).NumeroDiIntervalli = 1;
      pt.PuntiAmmessi(g).LinkCode = 'D';
    }
    const std::string prima = Immagine(pt, a.dir);
    auto d = ApriPuntiTra(a);
    QVERIFY(d->Stato()->PulsanteDisattivato()->isChecked());
    d->SpinGruppo()->setValue(2);
    Clic(d->PulsanteAzzera());
    QVERIFY(d->Stato()->PulsanteAttivato()->isChecked());
    QCOMPARE(d->Intervalli()->Minimo(TGestoreGrid::Accettati, 0), QString());
    QCOMPARE(d->Intervalli()->ComboLink()->currentText(), QStringLiteral("A"));
    d->SpinGruppo()->setValue(1);
    QCOMPARE(d->Intervalli()->Minimo(TGestoreGrid::Accettati, 0), QString());
    Clic(conferma ? d->PulsanteOk() : d->PulsanteAnnulla());
    if (!conferma) {
      QCOMPARE(Immagine(pt, a.dir), prima);
      return;
    }
    QVERIFY(pt.Attivo);
    for (int g = 1; g <= kGruppiTra; ++g) {
      QCOMPARE(pt.PuntiAmmessi(g).NumeroDiIntervalli, 0);
      QCOMPARE(pt.PuntiAmmessi(g).LinkCode, 'A');
    }
  }

  // With automatic recalculation every edit of the intervals is previewed:
  // the development sees the interval typed, the condition keeps its own.
  void puntiTraPreviewsEdits() {
    Ambiente a;
    a.TaggaParti(false);
    a.c.Elaborazione.UsaRicalcolo = true;
    int ricalcoli = 0;
    QString visto;
    a.c.EseguiRicalcolo = [&](T_Sistema&) {
      ++ricalcoli;
      visto = Intervalli(a.PuntiTra().PuntiAmmessi(2));
    };
    auto d = ApriPuntiTra(a);
    d->SpinGruppo()->setValue(2);
    QCOMPARE(ricalcoli, 0);
    d->Intervalli()->Griglia()->item(0, 0)->setText(QStringLiteral("4"));
    d->Intervalli()->Griglia()->item(1, 0)->setText(QStringLiteral("7"));
    QCOMPARE(ricalcoli, 2);
    QCOMPARE(visto, QStringLiteral("4-7"));
    QCOMPARE(a.PuntiTra().PuntiAmmessi(2).NumeroDiIntervalli, 0);
  }

  // What the editor stores judges the columns: "1" + "X" of every column of
  // the forecast in the accepted intervals of group 2, besides the
  // "Numero di Segni" sets themselves.
  void puntiTraJudgesAsADirectFilter() {
    Ambiente a;
    a.TaggaParti(false);
    auto d = ApriPuntiTra(a);
    d->SpinGruppo()->setValue(2);
    Intervallo(*d->Intervalli(), 0, QStringLiteral("4"), QStringLiteral("5"));
    Intervallo(*d->Intervalli(), 1, QStringLiteral("8"), QString());
    Clic(d->PulsanteOk());
    QVERIFY(d->Memorizzato());

    a.Sistema().InizializzaSviluppo();
    int accettate = 0;
    int colonne = 0;
    for (const T_Colonna& c : test::Elenco(P(kPronostico), kLunghezza)) {
      const int uno = Conta(c, kSegno1);
      const int x = Conta(c, kSegnoX);
      const bool attesa = uno >= 1 && uno <= 5 && x >= 2 && x <= 6 &&
                          ((uno + x >= 4 && uno + x <= 5) || uno + x >= 8);
      QCOMPARE(a.Gestore().VerificaCondizioni(c), attesa);
      accettate += attesa;
      ++colonne;
    }
    QVERIFY(accettate > 0);
    QVERIFY(accettate < colonne);
  }

  // Keyboard alone: the selector has the focus, Up moves to group 2, the
  // grid takes an interval, Enter on the list opens the condition (and not
  // "OK"), Enter elsewhere stores.
  void puntiTraKeyboardOnly() {
    Ambiente a;
    a.TaggaParti(false);
    auto d = ApriPuntiTra(a);
    QApplication::setActiveWindow(d.get());
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    QCOMPARE(QApplication::focusWidget(), d->SpinGruppo());
    QTest::keyClick(d->SpinGruppo(), Qt::Key_Up);
    QCOMPARE(d->GruppoMostrato(), 2);

    // Tab reaches the grid, then the list.
    QTableWidget* griglia = d->Intervalli()->Griglia();
    int tab = 0;
    while (QApplication::focusWidget() != griglia && tab++ < 60)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), griglia);
    griglia->setCurrentCell(0, 0);
    // Typing over a cell starts its entry, Enter ends it, Down moves to the
    // maximum.
    // (The grid closes an entry once the events have run.)
    QTest::keyClicks(griglia, QStringLiteral("4"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QTest::keyClick(griglia, Qt::Key_Down);
    QTest::keyClicks(griglia, QStringLiteral("6"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(griglia->item(0, 0)->text(), QStringLiteral("4"));
    QCOMPARE(griglia->item(1, 0)->text(), QStringLiteral("6"));
    QVERIFY(d->isVisible());

    QListWidget* lista = d->Elenco()->Lista();
    tab = 0;
    while (QApplication::focusWidget() != lista && tab++ < 40)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), lista);
    bool aperto = false;
    test::QuandoAperta<TDialogoPunteggi>(this, [&aperto](TDialogoPunteggi* n) {
      aperto = true;
      QTest::keyClick(n, Qt::Key_Escape);
    });
    QTest::keyClick(lista, Qt::Key_Down);
    QTest::keyClick(lista, Qt::Key_Return);
    QVERIFY(aperto);
    QVERIFY(d->isVisible());
    QVERIFY(!d->Memorizzato());

    QTest::keyClick(d->SpinGruppo(), Qt::Key_Return);
    QTRY_VERIFY(d->Memorizzato());
    QCOMPARE(Intervalli(a.PuntiTra().PuntiAmmessi(2)), QStringLiteral("4-6"));
  }

  // Opened twice through ModificaPuntiTra: the second time it starts on
  // group 1 again and shows what the first one stored; leaving it with
  // "Annulla" answers false and changes nothing.
  void puntiTraOpenedTwice() {
    Ambiente a;
    a.TaggaParti(false);
    test::QuandoAperta<TFormPuntiTra>(this, [](TFormPuntiTra* d) {
      d->SpinGruppo()->setValue(2);
      Intervallo(*d->Intervalli(), 0, QStringLiteral("4"), QStringLiteral("6"));
      d->PulsanteOk()->click();
    });
    QVERIFY(ModificaPuntiTra(nullptr, a.c, a.PuntiTra()));
    const std::string dopo = Immagine(a.PuntiTra(), a.dir);

    int gruppo = 0;
    QString minimo;
    test::QuandoAperta<TFormPuntiTra>(this, [&](TFormPuntiTra* d) {
      gruppo = d->GruppoMostrato();
      d->SpinGruppo()->setValue(2);
      minimo = d->Intervalli()->Minimo(TGestoreGrid::Accettati, 0);
      Intervallo(*d->Intervalli(), 0, QStringLiteral("5"), QStringLiteral("6"));
      d->PulsanteAnnulla()->click();
    });
    QVERIFY(!ModificaPuntiTra(nullptr, a.c, a.PuntiTra()));
    QCOMPARE(gruppo, 1);
    QCOMPARE(minimo, QStringLiteral("4"));
    QCOMPARE(Immagine(a.PuntiTra(), a.dir), dopo);
  }

  // ------------------------------------------------------------------------
  // Gemelli Tra

  // "Archivio" and "Analisi" wait for a value in "Punteggio" (and for an
  // archive that allows the analysis); the archive window counts the twins
  // of the value chosen.
  void gemelliStatisticsWaitForAScore() {
    Ambiente a;
    a.Sistema().Pronostico = P(kPronosticoAnalizzabile);
    a.c.Archivio.ImpostaMaschera(a.Sistema().Pronostico);
    a.TaggaParti(false);
    auto d = ApriGemelli(a, a.Gruppo(kCodiceGruppoGemelliTra));
    QCOMPARE(d->LabelNumero()->text(), QStringLiteral("1 / 1"));
    QVERIFY(!d->PulsanteArchivio()->isEnabled());
    QVERIFY(!d->PulsanteAnalisi()->isEnabled());
    d->SpinGruppo()->setValue(2);
    QVERIFY(!d->PulsanteArchivio()->isEnabled());
    d->PickerGemelli()->CliccaValore(1);
    QVERIFY(!d->PulsanteArchivio()->isEnabled());
    d->PickerPunteggio()->CliccaValore(3);
    QVERIFY(d->PulsanteArchivio()->isEnabled());
    QVERIFY(d->PulsanteAnalisi()->isEnabled());
    // One value at a time.
    d->PickerPunteggio()->CliccaValore(2);
    QCOMPARE(d->PunteggioScelto(), 2);
    QCOMPARE(d->PickerPunteggio()->Stato(3), kRifiutato);

    QString nome;
    test::QuandoAperta<TFormAnalisiArchivio>(this, [&](TFormAnalisiArchivio* f) {
      nome = QString::fromStdString(f->Dati().GrDati.at(0).Nome);
      f->reject();
    });
    Clic(d->PulsanteArchivio());
    QCOMPARE(nome, QStringLiteral("Gemelli Tra : Punteggio 2"));

    // A new copy has no value: the buttons wait again, and come back with
    // the first copy.
    Clic(d->PulsanteAggiungi());
    QVERIFY(!d->PulsanteArchivio()->isEnabled());
    Clic(d->PulsantePrimo());
    QVERIFY(d->PulsanteArchivio()->isEnabled());
    Clic(d->PulsanteAzzera());
    QVERIFY(!d->PulsanteArchivio()->isEnabled());
    QVERIFY(!d->PulsanteAnalisi()->isEnabled());

    // Without the analysis, a value is not enough.
    a.Sistema().Pronostico = P(kPronostico);
    a.c.Archivio.ImpostaMaschera(a.Sistema().Pronostico);
    auto e = ApriGemelli(a, a.Gruppo(kCodiceGruppoGemelliTra));
    e->PickerPunteggio()->CliccaValore(3);
    QVERIFY(!e->PulsanteArchivio()->isEnabled());
  }

  // Copies are shown, added, deleted and moved through; "OK" stores them
  // all into the group, each with its own group, value, twins and state.
  void gemelliCopiesAreStoredByOk() {
    Ambiente a;
    a.TaggaParti(false);
    T_GemelliTra& primo = a.NuovoGemello();
    primo.GruppoTra = 2;
    primo.Punteggio = 1;
    Accetta(primo.Gemelli, 2, 2);
    a.Sistema().Modificato = false;

    auto d = ApriGemelli(a, a.Gruppo(kCodiceGruppoGemelliTra));
    QCOMPARE(d->LabelNumero()->text(), QStringLiteral("1 / 1"));
    QCOMPARE(d->SpinGruppo()->value(), 2);
    QCOMPARE(d->PunteggioScelto(), 1);
    QCOMPARE(d->PickerGemelli()->Stato(2), kAccettato);
    QCOMPARE(d->Elenco()->title(), QStringLiteral("Condizioni contenute nel gruppo 2"));
    QCOMPARE(Righe(*d->Elenco()), (QStringList{QStringLiteral("Numero di Segni 1"),
                                               QStringLiteral("Numero di Segni X")}));

    Clic(d->PulsanteAggiungi());
    QCOMPARE(d->LabelNumero()->text(), QStringLiteral("2 / 2"));
    QCOMPARE(d->SpinGruppo()->value(), 1);
    QCOMPARE(d->PunteggioScelto(), -1);
    QCOMPARE(d->Elenco()->Lista()->count(), 0);
    d->SpinGruppo()->setValue(5);
    QCOMPARE(Righe(*d->Elenco()), QStringList{QStringLiteral("Pari e Dispari Pari")});
    d->PickerPunteggio()->CliccaValore(0);
    d->PickerGemelli()->CliccaValore(1);
    d->PickerGemelli()->CliccaValore(1);  // in recovery
    d->StatoElemento()->PulsanteDisattivato()->click();

    // A third copy, deleted again.
    Clic(d->PulsanteAggiungi());
    d->PickerPunteggio()->CliccaValore(9);
    QCOMPARE(d->LabelNumero()->text(), QStringLiteral("3 / 3"));
    Clic(d->PulsanteElimina());
    QCOMPARE(d->LabelNumero()->text(), QStringLiteral("2 / 2"));
    QCOMPARE(d->PunteggioScelto(), 0);

    // The first copy changed, the second as left.
    Clic(d->PulsantePrimo());
    d->PickerGemelli()->CliccaValore(3);
    Clic(d->PulsanteUltimo());
    QCOMPARE(d->SpinGruppo()->value(), 5);
    QVERIFY(d->StatoElemento()->PulsanteDisattivato()->isChecked());
    QCOMPARE(a.Gemelli(), std::size_t{1});
    QCOMPARE(a.Gemello(0).Gemelli.Pt.Stato(3), kRifiutato);

    Clic(d->PulsanteOk());
    QVERIFY(d->Memorizzato());
    QVERIFY(a.Sistema().Modificato);
    QCOMPARE(a.Gemelli(), std::size_t{2});
    const T_GemelliTra& g1 = a.Gemello(0);
    QCOMPARE(g1.GruppoTra, 2);
    QCOMPARE(g1.Punteggio, 1);
    QCOMPARE(g1.Gemelli.Pt.Stato(2), kAccettato);
    QCOMPARE(g1.Gemelli.Pt.Stato(3), kAccettato);
    QVERIFY(g1.Attivo);
    const T_GemelliTra& g2 = a.Gemello(1);
    QCOMPARE(g2.GruppoTra, 5);
    QCOMPARE(g2.Punteggio, 0);
    QCOMPARE(g2.Gemelli.Pt.Stato(1), kRecupero);
    QVERIFY(!g2.Attivo);
  }

  // A twin of the edited group can itself be a tagged part of the group
  // shown. Opening its row shows the window's own copy of it instead of a
  // dialog on the live element, whose edit "OK" would then overwrite.
  void gemelliRowOfATwinShowsItsCopy() {
    Ambiente a;
    a.TaggaParti(false);
    T_GemelliTra& primo = a.NuovoGemello();
    primo.GruppoTra = 2;
    primo.Punteggio = 1;
    T_GemelliTra& secondo = a.NuovoGemello();
    secondo.GruppoTra = 5;
    Accetta(secondo.Gemelli, 3, 3);
    secondo.Gemelli.Pt.TraCode = 2;

    auto d = ApriGemelli(a, a.Gruppo(kCodiceGruppoGemelliTra));
    QCOMPARE(d->LabelNumero()->text(), QStringLiteral("1 / 2"));
    const QStringList righe = Righe(*d->Elenco());
    QCOMPARE(righe.size(), 3);
    const int riga = static_cast<int>(righe.size()) - 1;
    QVERIFY2(!righe[riga].startsWith(QStringLiteral("Numero di Segni")), qPrintable(righe[riga]));
    d->PickerGemelli()->CliccaValore(7);
    bool aperto = false;
    test::QuandoModale(d.get(), [&aperto](QWidget* w) {
      aperto = true;
      QTimer::singleShot(0, w, [w] { qobject_cast<QDialog*>(w)->reject(); });
    });
    QVERIFY(d->Elenco()->ApriRiga(riga));
    QCoreApplication::processEvents();
    QVERIFY(!aperto);
    QCOMPARE(d->LabelNumero()->text(), QStringLiteral("2 / 2"));
    QCOMPARE(d->SpinGruppo()->value(), 5);
    QCOMPARE(d->PickerGemelli()->Stato(3), kAccettato);
    // The first copy kept the edit made before the row was opened.
    Clic(d->PulsanteOk());
    QCOMPARE(a.Gemello(0).Gemelli.Pt.Stato(7), kAccettato);
    QCOMPARE(a.Gemello(1).Gemelli.Pt.Stato(3), kAccettato);
  }

  // "Azzera ": the element active, no value, no twins and the range (1, 10);
  // its group stays. "Annulla" after it (or after any edit) leaves the group
  // as it was.
  void gemelliAzzeraAndAnnulla_data() {
    QTest::addColumn<bool>("conferma");
    QTest::newRow("OK") << true;
    QTest::newRow("Annulla") << false;
  }
  void gemelliAzzeraAndAnnulla() {
    QFETCH(bool, conferma);
    Ambiente a;
    T_GemelliTra& e = a.NuovoGemello();
    e.GruppoTra = 4;
    e.Punteggio = 7;
    e.Attivo = false;
    Accetta(e.Gemelli, 0, 3);
    e.Gemelli.ImpostaStato(true, 5, kRecupero, 4);
    e.Gemelli.Pt.LinkCode = 'B';
    e.Gemelli.Pt.TraCode = 9;
    e.Gemelli.Campo = {2, 12};
    a.NuovoGemello().Punteggio = 3;
    const std::string prima = Immagine(a.Gruppo(kCodiceGruppoGemelliTra), a.dir);

    auto d = ApriGemelli(a, a.Gruppo(kCodiceGruppoGemelliTra));
    QVERIFY(d->StatoElemento()->PulsanteDisattivato()->isChecked());
    Clic(d->PulsanteAzzera());
    QVERIFY(d->StatoElemento()->PulsanteAttivato()->isChecked());
    QCOMPARE(d->PunteggioScelto(), -1);
    // Some more edits before leaving: a copy deleted, one added.
    Clic(d->PulsanteUltimo());
    Clic(d->PulsanteElimina());
    Clic(d->PulsanteAggiungi());
    QCOMPARE(d->LabelNumero()->text(), QStringLiteral("2 / 2"));
    Clic(conferma ? d->PulsanteOk() : d->PulsanteAnnulla());
    QVERIFY(!d->isVisible());
    if (!conferma) {
      QVERIFY(!d->Memorizzato());
      QCOMPARE(Immagine(a.Gruppo(kCodiceGruppoGemelliTra), a.dir), prima);
      return;
    }
    QCOMPARE(a.Gemelli(), std::size_t{2});
    const T_GemelliTra& z = a.Gemello(0);
    QVERIFY(z.Attivo);
    QCOMPARE(z.GruppoTra, 4);
    QCOMPARE(z.Punteggio, -1);
    for (int v = 0; v <= 99; ++v) QCOMPARE(z.Gemelli.Pt.Stato(v), kRifiutato);
    QCOMPARE(z.Gemelli.Pt.LinkCode, 'A');
    QCOMPARE(z.Gemelli.Pt.TraCode, std::int16_t{0});
    QCOMPARE(z.Gemelli.Campo.Min, std::int16_t{1});
    QCOMPARE(z.Gemelli.Campo.Max, std::int16_t{10});
    // The new default copy.
    QCOMPARE(a.Gemello(1).Punteggio, -1);
    QCOMPARE(a.Gemello(1).GruppoTra, 1);
  }

  // Every change is previewed: the development sees the copy as shown, the
  // group keeps its elements.
  void gemelliPreviewsEveryChange() {
    Ambiente a;
    a.NuovoGemello().Punteggio = 4;
    a.c.Elaborazione.UsaRicalcolo = true;
    int ricalcoli = 0;
    int visto = -2;
    a.c.EseguiRicalcolo = [&](T_Sistema&) {
      ++ricalcoli;
      visto = a.Gemello(0).Punteggio;
    };
    auto d = ApriGemelli(a, a.Gruppo(kCodiceGruppoGemelliTra));
    QCOMPARE(ricalcoli, 0);
    d->PickerPunteggio()->CliccaValore(6);
    QCOMPARE(ricalcoli, 1);
    QCOMPARE(visto, 6);
    d->SpinGruppo()->setValue(3);
    QCOMPARE(ricalcoli, 2);
    d->PickerGemelli()->CliccaValore(0);
    QCOMPARE(ricalcoli, 3);
    QCOMPARE(a.Gemello(0).Punteggio, 4);
    QCOMPARE(a.Gemello(0).GruppoTra, 1);
    Clic(d->PulsanteAnnulla());
    QCOMPARE(a.Gemello(0).Punteggio, 4);
  }

  // One element opened on its own: no navigation, "Stato" is the
  // element's, "OK" stores into that element. Any other condition opens
  // nothing.
  void gemelliElementOnItsOwn() {
    Ambiente a;
    a.NuovoGemello();
    T_GemelliTra& e = a.NuovoGemello();
    bool navigazione = true;
    QString stato;
    test::QuandoAperta<TFormGemelliTra>(this, [&](TFormGemelliTra* d) {
      navigazione = d->PannelloNavigazione()->isVisible();
      stato = d->Stato()->title();
      d->SpinGruppo()->setValue(12);
      d->PickerPunteggio()->CliccaValore(2);
      d->PickerGemelli()->CliccaValore(2);
      d->Stato()->PulsanteDisattivato()->click();
      d->PulsanteOk()->click();
    });
    QVERIFY(ModificaGemelliTra(nullptr, a.c, e, true));
    QVERIFY(!navigazione);
    QCOMPARE(stato, QStringLiteral("Stato"));
    QCOMPARE(a.Gemelli(), std::size_t{2});
    QCOMPARE(&a.Gemello(1), &e);
    QCOMPARE(e.GruppoTra, 12);
    QCOMPARE(e.Punteggio, 2);
    QCOMPARE(e.Gemelli.Pt.Stato(2), kAccettato);
    QVERIFY(!e.Attivo);
    QCOMPARE(a.Gemello(0).Punteggio, -1);

    QVERIFY(!ModificaGemelliTra(nullptr, a.c, a.NumeroDiSegni(), false));
    QVERIFY(!ModificaGemelliTra(nullptr, a.c, a.PuntiTra(), false));
  }

  // What the editor stores judges the columns: with "1", "X" and "2" of
  // "Numero di Segni" in group 1, a column passes when exactly two of the
  // three counts are 2.
  void gemelliJudgeAsADirectFilter() {
    Ambiente a;
    T_NumeroDiSegni& ns = a.NumeroDiSegni();
    for (int k = 0; k < 3; ++k) {
      Accetta(ns.Quantita(k), 0, 12);
      ns.Quantita(k).Pt.TraCode = 1;
    }
    auto d = ApriGemelli(a, a.Gruppo(kCodiceGruppoGemelliTra));
    QCOMPARE(Righe(*d->Elenco()),
             (QStringList{QStringLiteral("Numero di Segni 1"), QStringLiteral("Numero di Segni X"),
                          QStringLiteral("Numero di Segni 2")}));
    d->PickerPunteggio()->CliccaValore(2);
    d->PickerGemelli()->CliccaValore(2);
    Clic(d->PulsanteOk());
    QVERIFY(d->Memorizzato());

    a.Sistema().InizializzaSviluppo();
    int accettate = 0;
    int colonne = 0;
    for (const T_Colonna& c : test::Elenco(P(kPronostico), kLunghezza)) {
      const int due =
          (Conta(c, kSegno1) == 2) + (Conta(c, kSegnoX) == 2) + (Conta(c, kSegno2) == 2);
      QCOMPARE(a.Gestore().VerificaCondizioni(c), due == 2);
      accettate += due == 2;
      ++colonne;
    }
    QVERIFY(accettate > 0);
    QVERIFY(accettate < colonne);
  }

  // Keyboard alone in the twins' editor: the picker takes a value with
  // Space, Enter stores.
  void gemelliKeyboardOnly() {
    Ambiente a;
    auto d = ApriGemelli(a, a.Gruppo(kCodiceGruppoGemelliTra));
    QApplication::setActiveWindow(d.get());
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    int tab = 0;
    while (QApplication::focusWidget() != d->SpinGruppo() && tab++ < 60)
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d.get(),
                      Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d->SpinGruppo());
    QTest::keyClick(d->SpinGruppo(), Qt::Key_Up);
    QTest::keyClick(d->SpinGruppo(), Qt::Key_Up);
    tab = 0;
    while (QApplication::focusWidget() != d->PickerPunteggio() && tab++ < 60)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d->PickerPunteggio());
    QTest::keyClick(d->PickerPunteggio(), Qt::Key_Right);
    QTest::keyClick(d->PickerPunteggio(), Qt::Key_Right);
    QTest::keyClick(d->PickerPunteggio(), Qt::Key_Space);
    QCOMPARE(d->PunteggioScelto(), 2);
    QTest::keyClick(d->PickerPunteggio(), Qt::Key_Return);
    QTRY_VERIFY(d->Memorizzato());
    QCOMPARE(a.Gemelli(), std::size_t{1});
    QCOMPARE(a.Gemello(0).GruppoTra, 3);
    QCOMPARE(a.Gemello(0).Punteggio, 2);
  }

  // ------------------------------------------------------------------------

  // Both editors at their normal and at their smallest size.
  void layoutsFitAtTheSmallestSize() {
    Ambiente a;
    a.TaggaParti(true);
    {
      TFormPuntiTra d(a.c, a.PuntiTra());
      d.Inizializza();
      d.SpinGruppo()->setValue(2);
      VerificaDisposizione(d, QStringLiteral("punti-tra"));
    }
    a.NuovoGemello().GruppoTra = 2;
    a.NuovoGemello();
    TFormGemelliTra g(a.c, a.Gruppo(kCodiceGruppoGemelliTra), false);
    g.Inizializza();
    VerificaDisposizione(g, QStringLiteral("gemelli-tra"));
  }
};

QTEST_MAIN(TestEditorTra)
#include "test_editor_tra.moc"
