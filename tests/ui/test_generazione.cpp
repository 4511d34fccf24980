// The two windows that draw columns sign by sign, driven offscreen:
// "Generazione Colonne da Picchetto" (into the system's columns, which it
// replaces; into a column file; its refusals; "Interrompi" during a run
// that the conditions never let end) and "Schedine Automatiche" (the slips
// printed one by one into a PDF after the orientation question, the
// minimum-cost refusal, "Memoria" and "File", the enabling that follows the
// forecast and the percentages, the logo remembered from one opening to the
// next). Both are used by keys alone, opened twice from the main window, and
// shown at their smallest size.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <bit>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "conditions/CondizioniSegni.h"
#include "document/Contesto.h"
#include "document/GenerazioneColonne.h"
#include "tests/Aiuti.h"
#include "tests/ui/AiutiFinestre.h"
#include "ui/ControlliPronostico.h"
#include "ui/FormGeneraDaPicchetto.h"
#include "ui/FormGeneraSchStampa.h"
#include "ui/FormPrinc.h"
#include "ui/FormSchedineAutomatiche.h"
#include "ui/FormSelezionaLogo.h"
#include "ui/PannelloScelta.h"

using namespace calvendo;
using namespace calvendo::ui;
using calvendo::test::P;
using calvendo::test::QuandoAperta;
using calvendo::test::TRispostaOk;

namespace {

QString Q(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A system whose forecast is complete at length 7 and whose percentages
// cover every sign match.
struct Ambiente {
  QTemporaryDir dir;
  TContestoProgramma c{test::CartelleDiProva(dir.path().toStdString())};

  Ambiente() {
    S().Pronostico = P("1X 1X2 2 1 X2 1X2 1X2 1 X 1X 2 1X2 0-0+1-1 1-0 A");
    for (int partita = 1; partita <= 12; ++partita) {
      S().Picchetto[static_cast<std::size_t>(SlotDiPartitaSegni(partita))] = {30 + partita,
                                                                              40 - partita, 30};
    }
    S().NomeSistema = (c.Cartelle.Sistemi / "Prova.Bvs").string();
    S().ListaColonne.AggiungiColonna(P("1 1 1 . . . 1 1 1 . . . 0-0 . ."));
  }
  T_Sistema& S() { return *c.Sistema; }
  QString File(const QString& nome) const { return dir.filePath(nome); }
  // "Numero di Segni": twelve "1", which no column of these windows has.
  void CondizioneImpossibile() {
    auto& ns = dynamic_cast<T_NumeroDiSegni&>(*S().Condizionamenti().Gestore.ListaCondizioni[1]);
    ns.Quantita(0).ImpostaStato(true, 12, kAccettato);
    S().Elaborazione.UsaCondizionamenti = true;
  }
};

std::string Byte(const QString& file) {
  std::ifstream f(file.toStdString(), std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

std::vector<T_Colonna> Leggi(const std::filesystem::path& file) {
  TAmbienteColonneFisso ambiente;
  T_GestoreListaColonne l(ambiente);
  if (!l.CaricaDaPercorso(file)) return {};
  return test::Colonne(l);
}

// Pages of a PDF file: its page objects.
int PaginePdf(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QString testo = QString::fromLatin1(f.readAll());
  return static_cast<int>(
      testo.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
}

// The words of a PDF (empty without poppler-utils).
QString TestoPdf(const QString& file) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) return {};
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// The window takes the keys, as when the desktop gives it them.
bool Attiva(QWidget* finestra) {
  finestra->activateWindow();
  if (!QTest::qWaitForWindowActive(finestra)) return false;
  if (QApplication::activeWindow() != finestra) QApplication::setActiveWindow(finestra);
  return QApplication::activeWindow() == finestra;
}

// Keys to whatever has them, as the keyboard sends them.
void Tasto(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
  QWidget* w = QApplication::focusWidget();
  QVERIFY2(w != nullptr, "nothing has the keys");
  QTest::keyClick(w, k, m);
}
void Scrivi(const QString& testo) {
  QWidget* w = QApplication::focusWidget();
  QVERIFY2(w != nullptr, "nothing has the keys");
  QTest::keyClicks(w, testo);
}

// Closes the window when a check failed before the test could close it.
struct TChiudiSeAperta {
  QDialog* finestra;
  ~TChiudiSeAperta() {
    if (finestra->isVisible()) finestra->reject();
  }
};

// The controls that lie, even partly, outside the window or over another.
QStringList ControlliNascosti(QWidget* finestra) {
  QStringList nascosti;
  QList<QWidget*> controlli;
  for (QWidget* w : finestra->findChildren<QWidget*>()) {
    const bool controllo = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                           qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                           qobject_cast<TPannelloSc*>(w) ||
                           qobject_cast<TGraphPronosticoRisultati*>(w) ||
                           qobject_cast<QTableWidget*>(w);
    if (!controllo || !w->isVisible() || w->objectName().startsWith(QStringLiteral("qt_"))) {
      continue;
    }
    if (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) ||
        qobject_cast<QComboBox*>(w->parentWidget()) ||
        qobject_cast<QTableWidget*>(w->parentWidget()) ||
        qobject_cast<QAbstractScrollArea*>(w->parentWidget())) {
      continue;
    }
    const QRect r(w->mapTo(finestra, QPoint(0, 0)), w->size());
    if (!finestra->rect().contains(r)) nascosti << w->objectName() + w->metaObject()->className();
    controlli << w;
  }
  for (qsizetype i = 0; i < controlli.size(); ++i) {
    for (qsizetype j = i + 1; j < controlli.size(); ++j) {
      if (controlli[i]->parentWidget() != controlli[j]->parentWidget()) continue;
      if (controlli[i]->geometry().intersects(controlli[j]->geometry())) {
        nascosti << controlli[i]->objectName() + QStringLiteral("/") + controlli[j]->objectName();
      }
    }
  }
  return nascosti;
}

// Access keys used twice among the visible captions.
QStringList MnemoniciDoppi(QWidget* finestra) {
  QMap<QChar, QStringList> usi;
  for (QWidget* w : finestra->findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    QString testo;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) testo = b->text();
    if (auto* l = qobject_cast<QLabel*>(w); l != nullptr && l->buddy() != nullptr)
      testo = l->text();
    const qsizetype i = testo.indexOf(QLatin1Char('&'));
    if (i < 0 || i + 1 >= testo.size()) continue;
    usi[testo.at(i + 1).toLower()] << testo;
  }
  QStringList doppi;
  for (auto it = usi.cbegin(); it != usi.cend(); ++it) {
    if (it.value().size() > 1) doppi << it.value().join(QStringLiteral(" / "));
  }
  return doppi;
}

// Presses Enter on the next message box (looked for for about 5 seconds),
// keeping its text.
class TInvioSulMessaggio {
 public:
  TInvioSulMessaggio() { Attendi(); }
  QString testo;

 private:
  void Attendi() {
    QTimer::singleShot(10, &guardia_, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        testo = box->text();
        QTest::keyClick(box, Qt::Key_Return);
        return;
      }
      if (++tentativi_ < 500) Attendi();
    });
  }
  int tentativi_ = 0;
  QObject guardia_;
};

// The ticked matches of a picchetto window.
T_ListaPartite Spuntate(const TFormGeneraDaPicchetto& f) {
  T_ListaPartite l{};
  f.Schedina()->GetPartiteSelezionate(l);
  return l;
}

}  // namespace

class TestGenerazione : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
  // The logo of the automatic slips lasts the whole run: each test starts
  // from the program's.
  void init() { LogoSchedineAutomatiche() = TLogoProspetto{}; }

  // ---- "Generazione Colonne da Picchetto" ----

  // "Memoria": the system's one column gives way to the generated ones,
  // each on the ticked matches with the outcomes marked in the window; the
  // grid shows how often each sign came out.
  void picchettoIntoMemoryReplacesTheSystemsColumns() {
    Ambiente a;
    TFormGeneraDaPicchetto f(a.c);
    int cambi = 0;
    f.ColonneCambiate = [&] { ++cambi; };
    f.show();
    // Every match with percentages is ticked; the outcomes are the system's.
    const T_ListaPartite spuntate = Spuntate(f);
    for (int partita = 1; partita <= 12; ++partita) {
      QVERIFY(spuntate[static_cast<std::size_t>(SlotDiPartitaSegni(partita))]);
    }
    QCOMPARE(f.ProRisultati()->Pronostico().Risultati, a.S().Pronostico.Risultati);
    f.Schedina()->Scegli(3);  // match 4 off
    f.SpinNumCol()->setValue(30);
    TRispostaOk ok;
    QVERIFY(f.Genera());
    QCOMPARE(ok.testo, Q(kMsgInseriteInMemoria));
    QCOMPARE(cambi, 1);
    QVERIFY(a.S().Modificato);

    const std::vector<T_Colonna> colonne = test::Colonne(a.S().ListaColonne);
    QCOMPARE(colonne.size(), std::size_t{30});
    std::array<std::array<int, 3>, 13> conta{};
    for (const T_Colonna& c : colonne) {
      for (int partita = 1; partita <= 12; ++partita) {
        const std::uint8_t m = c.Segni[static_cast<std::size_t>(SlotDiPartitaSegni(partita))];
        QCOMPARE(std::popcount(m), partita == 4 ? 0 : 1);
        if (m != 0)
          ++conta[static_cast<std::size_t>(partita)][static_cast<std::size_t>(std::countr_zero(m))];
      }
      QCOMPARE(c.Risultati, a.S().Pronostico.Risultati);
    }
    for (int r = 0; r < 12; ++r) {
      for (int s = 0; s < 3; ++s) {
        QCOMPARE(
            f.GridF()->item(r, s)->text(),
            Q(TGeneraDaPicchetto::TestoPercentuale(
                conta[static_cast<std::size_t>(r + 1)][static_cast<std::size_t>(s)] * 100.0 / 30)));
      }
    }
    QCOMPARE(f.Gauge()->value(), 100);
  }

  // "File": the default name goes into the column folder; "Cerca.." puts
  // the chosen path into the edit; the system's columns stay as they were.
  void picchettoIntoAFile() {
    Ambiente a;
    const std::vector<T_Colonna> prima = test::Colonne(a.S().ListaColonne);
    TFormGeneraDaPicchetto f(a.c);
    f.show();
    QVERIFY(!f.EditDest()->isEnabled());
    f.RadioFile()->click();
    QVERIFY(f.EditDest()->isEnabled() && f.BtnCerca()->isEnabled());
    f.SpinNumCol()->setValue(12);
    {
      TRispostaOk ok;
      QVERIFY(f.Genera());
      QCOMPARE(ok.testo, Q(kMsgSalvateNelFile) + QStringLiteral("Picchetto.col"));
    }
    QCOMPARE(Leggi(a.c.Cartelle.Colonne / "Picchetto.col").size(), std::size_t{12});

    QString titolo;
    f.SceltaFile = [&](QWidget*, const TDialogoFile& d) {
      titolo = d.Titolo;
      return a.File(QStringLiteral("scelto.Bcl"));
    };
    f.BtnCerca()->click();
    QCOMPARE(titolo, QStringLiteral("Salva sul File Colonnare"));
    QCOMPARE(f.EditDest()->text(), a.File(QStringLiteral("scelto.Bcl")));
    f.RadioCasuale()->click();
    f.Modello().Seme = 3;
    {
      TRispostaOk ok;
      QVERIFY(f.Genera());
      QCOMPARE(ok.testo, Q(kMsgSalvateNelFile) + QStringLiteral("scelto.Bcl"));
    }
    const std::vector<T_Colonna> scritte =
        Leggi(a.File(QStringLiteral("scelto.Bcl")).toStdString());
    QCOMPARE(scritte.size(), std::size_t{12});
    // The same seed, the same columns.
    {
      TRispostaOk ok;
      QVERIFY(f.Genera());
    }
    QCOMPARE(Leggi(a.File(QStringLiteral("scelto.Bcl")).toStdString()), scritte);
    QCOMPARE(test::Colonne(a.S().ListaColonne), prima);
  }

  // Too few matches in a section or no outcome: the message, nothing made.
  void picchettoRefusesTooFewMatchesOrNoOutcome() {
    Ambiente a;
    const std::vector<T_Colonna> prima = test::Colonne(a.S().ListaColonne);
    TFormGeneraDaPicchetto f(a.c);
    f.show();
    for (int riga : {0, 1, 2, 3}) f.Schedina()->Scegli(riga);  // matches 1-4 off
    {
      TRispostaOk ok;
      QVERIFY(!f.Genera());
      QCOMPARE(ok.testo, Q(kMsgPocheSezione1));
    }
    for (int riga : {0, 1, 2, 3}) f.Schedina()->Scegli(riga);
    for (int riga : {6, 7, 8, 9}) f.Schedina()->Scegli(riga);  // matches 7-10 off
    {
      TRispostaOk ok;
      QVERIFY(!f.Genera());
      QCOMPARE(ok.testo, Q(kMsgPocheSezione2));
    }
    for (int riga : {6, 7, 8, 9}) f.Schedina()->Scegli(riga);
    f.ProRisultati()->SetPronostico(T_Colonna{});
    {
      TRispostaOk ok;
      QVERIFY(!f.Genera());
      QCOMPARE(ok.testo, Q(kMsgNessunRisultato));
    }
    QCOMPARE(test::Colonne(a.S().ListaColonne), prima);
  }

  // Conditions that accept nothing keep the run going until "Interrompi":
  // meanwhile only "Interrompi" takes clicks; then the message, the gauge
  // back to 0 and the system's columns untouched. Escape stops it too.
  void picchettoStopsOnInterrompiAndEscape() {
    Ambiente a;
    a.CondizioneImpossibile();
    const std::vector<T_Colonna> prima = test::Colonne(a.S().ListaColonne);
    TFormGeneraDaPicchetto f(a.c);
    f.show();
    QVERIFY(Attiva(&f));
    f.Schedina()->Scegli(0);  // eleven matches: never twelve "1"
    f.CheckCond()->click();
    for (bool escape : {false, true}) {
      bool visto = false;
      QTimer::singleShot(200, &f, [&] {
        visto = f.InCorso() && !f.PulsanteGenera()->isEnabled() &&
                !f.PulsanteChiudi()->isEnabled() && f.PulsanteInterrompi()->isEnabled() &&
                !f.SpinNumCol()->isEnabled();
        if (escape) {
          QTest::keyClick(&f, Qt::Key_Escape);
        } else {
          f.PulsanteInterrompi()->click();
        }
      });
      TRispostaOk ok;
      QVERIFY(!f.Genera());
      QVERIFY(visto);
      QCOMPARE(ok.testo, Q(kMsgGenerazioneInterrotta));
      QCOMPARE(f.Gauge()->value(), 0);
      QVERIFY(f.isVisible());  // Escape stopped the run, not the window
      QVERIFY(f.PulsanteGenera()->isEnabled());
      QCOMPARE(test::Colonne(a.S().ListaColonne), prima);
    }
  }

  // By keys alone, opened twice from the main window: Escape closes it
  // with nothing done; then Space takes match 1 off, "A" marks the outcome
  // of match 13, the number typed, Alt+G, Enter on the message, Escape: the
  // main window shows the new columns.
  void picchettoByKeysAloneOpenedTwice() {
    Ambiente a;
    a.S().Pronostico.Risultati = {};
    TFormPrinc w(a.c, QString());
    w.show();
    QVERIFY(Attiva(&w));
    int aperture = 0;
    QuandoAperta<TFormGeneraDaPicchetto>(this, [&](TFormGeneraDaPicchetto* f) {
      TChiudiSeAperta guardia{f};
      ++aperture;
      QVERIFY(Attiva(f));
      QCOMPARE(QApplication::focusWidget(), f->Schedina());
      Tasto(Qt::Key_Escape);
    });
    ApriGenerazionePicchetto(a.c, &w);
    QCOMPARE(aperture, 1);
    QCOMPARE(a.S().ListaColonne.NumeroDiColonne, 1);

    QuandoAperta<TFormGeneraDaPicchetto>(this, [&](TFormGeneraDaPicchetto* f) {
      TChiudiSeAperta guardia{f};
      ++aperture;
      QVERIFY(Attiva(f));
      QCOMPARE(QApplication::focusWidget(), f->Schedina());
      Tasto(Qt::Key_Space);  // match 1
      Tasto(Qt::Key_R, Qt::AltModifier);
      QCOMPARE(QApplication::focusWidget(), f->ProRisultati());
      Scrivi(QStringLiteral("A"));
      Tasto(Qt::Key_O, Qt::AltModifier);
      QCOMPARE(QApplication::focusWidget(), f->SpinNumCol());
      Tasto(Qt::Key_A, Qt::ControlModifier);
      Scrivi(QStringLiteral("25"));
      TInvioSulMessaggio invio;
      Tasto(Qt::Key_G, Qt::AltModifier);
      QTRY_COMPARE(invio.testo, Q(kMsgInseriteInMemoria));
      QVERIFY(Attiva(f));  // back from the message
      Tasto(Qt::Key_Escape);
    });
    ApriGenerazionePicchetto(a.c, &w);
    QCOMPARE(aperture, 2);
    const std::vector<T_Colonna> colonne = test::Colonne(a.S().ListaColonne);
    QCOMPARE(colonne.size(), std::size_t{25});
    for (const T_Colonna& c : colonne) {
      QCOMPARE(c.Segni[1], std::uint8_t{0});
      QCOMPARE(c.Risultati[1], std::uint16_t(MascheraDiIndice(16)));  // "A"
      QCOMPARE(c.Risultati[2], std::uint16_t{0});
    }
    QVERIFY2(w.TestoPannello(5).contains(QStringLiteral("25 (")), qPrintable(w.TestoPannello(5)));
  }

  // ---- "Schedine Automatiche" ----

  // "Stampa": the orientation question, then one page per slip in the PDF,
  // each with the cost of its two columns; the type and the orientation
  // become the defaults and the configuration is saved. Cancelling the
  // question prints nothing.
  void slipsPrintOnePagePerSlip() {
    Ambiente a;
    TFormSchedineAutomatiche f(a.c);
    f.show();
    f.NumSched()->setValue(3);
    f.ComboTipo()->setCurrentIndex(3);  // Lottomatica, two columns
    f.SpinDoppie()->setValue(1);
    f.CheckScrittaGrande()->setChecked(false);
    // No logo, so the caption is the cost alone.
    QuandoAperta<TFormSelezionaLogo>(this, [](TFormSelezionaLogo* d) {
      d->findChild<QCheckBox*>(QStringLiteral("NessunLogo"))->setChecked(true);
      d->accept();
    });
    f.BtnSelLogo()->click();
    QCOMPARE(f.EditLogo()->text(), QStringLiteral("Nessun logo"));

    const QString pdf = a.File(QStringLiteral("schedine.pdf"));
    f.StampaSuFilePdf = pdf;
    QuandoAperta<TFormGeneraSchStampa>(this, [](TFormGeneraSchStampa* d) { d->reject(); });
    QVERIFY(!f.Stampa());
    QVERIFY(!QFile::exists(pdf));

    // The question opens on the default orientation; the one chosen becomes
    // the default.
    T_TaraturaSchedine& t = a.c.Configurazione.TaraturaSchedine;
    t.Orizzontale = true;
    bool orizzontale = false;
    QuandoAperta<TFormGeneraSchStampa>(this, [&](TFormGeneraSchStampa* d) {
      orizzontale = d->RadioOrizzontale()->isChecked();
      d->RadioVerticale()->setChecked(true);
      d->findChild<QPushButton*>(QStringLiteral("Stampa"))->click();
    });
    QVERIFY(f.Stampa());
    QVERIFY(orizzontale);
    QCOMPARE(PaginePdf(pdf), 3);
    QCOMPARE(f.PagineStampate(), 3);
    QCOMPARE(t.Tipo, 3);
    QVERIFY(!t.Orizzontale);
    TConfigurazione letta;
    QVERIFY(letta.Leggi(TConfigurazione::NomeFile(a.c.Cartelle.Configurazione), a.c.Archivio));
    QCOMPARE(letta.TaraturaSchedine.Tipo, 3);
    QVERIFY(!letta.TaraturaSchedine.Orizzontale);
    // A column of single signs and one double is two settine: a slip of two
    // costs four times the settina.
    const QString testo = TestoPdf(pdf);
    if (!testo.isEmpty()) {
      const QString costo = QStringLiteral("Costo della schedina € ") +
                            QLocale().toString(4 * a.c.Configurazione.CostoColonna, 'f', 2);
      QCOMPARE(testo.count(costo), 3);
    }
  }

  // The cheapest shape on a one-column slip is refused by "Stampa" only.
  void slipsMinimumCostRefusesPrintingButNotMemoryOrFile() {
    Ambiente a;
    TFormSchedineAutomatiche f(a.c);
    TChiudiSeAperta guardia{&f};
    f.show();
    f.ComboTipo()->setCurrentIndex(0);
    f.StampaSuFilePdf = a.File(QStringLiteral("no.pdf"));
    {
      TRispostaOk ok;
      QVERIFY(!f.Stampa());
      QCOMPARE(ok.testo, Q(kMsgCostoMinimo) + QStringLiteral("2,00"));
    }
    QVERIFY(!QFile::exists(f.StampaSuFilePdf));
    f.SceltaFile = [&](QWidget*, const TDialogoFile&) { return a.File(QStringLiteral("min")); };
    QVERIFY(f.File());
    QCOMPARE(Leggi(a.File(QStringLiteral("min.Bcl")).toStdString()).size(), std::size_t{5});
    QVERIFY(f.Memoria());
    QCOMPARE(a.S().ListaColonne.NumeroDiColonne, 5);
  }

  // "Memoria": the system's columns are replaced by slips x columns per
  // slip columns of the shape, inside the forecast, and the window closes.
  void slipsIntoMemoryReplaceTheSystemsColumnsAndClose() {
    Ambiente a;
    TFormSchedineAutomatiche f(a.c);
    int cambi = 0;
    f.ColonneCambiate = [&] { ++cambi; };
    f.show();
    f.NumSched()->setValue(4);
    f.ComboTipo()->setCurrentIndex(5);  // Snai, two columns
    f.RadioCasPic()->click();
    f.CheckUsaPro()->click();
    f.SpinPartite1()->setValue(4);
    f.SpinPartite3()->setValue(2);
    f.SpinDoppie()->setValue(1);
    f.SpinRisultati()->setValue(2);
    QVERIFY(f.Memoria());
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QVERIFY(!f.isVisible());
    QCOMPARE(cambi, 1);
    const std::vector<T_Colonna> colonne = test::Colonne(a.S().ListaColonne);
    QCOMPARE(colonne.size(), std::size_t{8});
    for (const T_Colonna& c : colonne) {
      QCOMPARE(PartiteSezione(c, 1), 4);
      QCOMPARE(PartiteSezione(c, 2), 3);
      QCOMPARE(PartiteSezione(c, 3), 2);
      QCOMPARE(NumeroDoppie(c), 1);
      QCOMPARE(NumeroRisultati(c), 2);
      for (int pos = 1; pos <= 30; ++pos) {
        QCOMPARE(c.Maschera(pos) & ~a.S().Pronostico.Maschera(pos), 0u);
      }
    }
  }

  // "File" asks before overwriting: No leaves the file, Yes replaces it.
  void slipsIntoAFileAskBeforeOverwriting() {
    Ambiente a;
    TFormSchedineAutomatiche f(a.c);
    f.show();
    f.ComboTipo()->setCurrentIndex(1);
    QString titolo;
    const QString file = a.File(QStringLiteral("auto.Bcl"));
    f.SceltaFile = [&](QWidget*, const TDialogoFile& d) {
      titolo = d.Titolo;
      return file;
    };
    f.Modello().Seme = 1;
    QVERIFY(f.File());
    QCOMPARE(titolo, QStringLiteral("Salva le Colonne"));
    QCOMPARE(Leggi(file.toStdString()).size(), std::size_t{10});
    const std::string prima = Byte(file);
    f.Modello().Seme = 2;
    const std::pair<QMessageBox::StandardButton, bool> risposte[] = {{QMessageBox::No, false},
                                                                     {QMessageBox::Yes, true}};
    for (const auto& [risposta, cambia] : risposte) {
      calvendo::test::RispostaMessaggio r;
      calvendo::test::Rispondi(this, risposta, r);
      QCOMPARE(f.File(), cambia);
      QCOMPARE(r.Testo, Q(kMsgFileEsistente));
      QCOMPARE(Byte(file) != prima, cambia);
    }
    QVERIFY(f.isVisible());
  }

  // What the forecast and the percentages allow, and the refusals of a
  // forecast too small for the shape.
  void slipsFollowTheForecastAndThePercentages() {
    Ambiente a;
    {
      TFormSchedineAutomatiche f(a.c);
      QVERIFY(f.CheckUsaPro()->isEnabled() && f.RadioCasPic()->isEnabled());
      f.RadioCasPic()->click();
      f.CheckUsaPro()->click();
      // The percentages go: the technique falls back to "Casuale".
      a.S().Picchetto[5] = {};
      f.RadioStatistica()->click();
      f.RadioCasPic()->setChecked(true);
      f.CheckUsaPro()->click();
      QVERIFY(!f.RadioCasPic()->isEnabled());
      QVERIFY(f.RadioCasuale()->isChecked());
      QCOMPARE(f.Scelta().Tecnica, TTecnicaSchedine::Casuale);
    }
    // An incomplete forecast: its signs cannot be chosen.
    a.S().Pronostico.Risultati = {};
    {
      TFormSchedineAutomatiche f(a.c);
      QVERIFY(!f.CheckUsaPro()->isEnabled());
      QVERIFY(!f.CheckUsaPro()->isChecked());
      QVERIFY(!f.Scelta().UsaPronostico);
    }
    // Three matches of section 1 in the forecast, four asked for.
    a.S().Pronostico = P("1 X 2 . . . 1 X 2 1 . . A . .");
    const std::vector<T_Colonna> prima = test::Colonne(a.S().ListaColonne);
    TFormSchedineAutomatiche f(a.c);
    TChiudiSeAperta guardia{&f};
    f.show();
    QVERIFY(f.CheckUsaPro()->isEnabled());
    f.CheckUsaPro()->click();
    f.SpinPartite1()->setValue(4);
    {
      TRispostaOk ok;
      QVERIFY(!f.Memoria());
      QCOMPARE(ok.testo, Q(MessaggioSezioneInsufficiente(1)));
    }
    // Doubles on a forecast of single signs cannot be drawn.
    f.SpinPartite1()->setValue(3);
    f.SpinDoppie()->setValue(1);
    {
      TRispostaOk ok;
      QVERIFY(!f.Memoria());
      QCOMPARE(ok.testo, Q(kMsgPronosticoPiuAmpio));
    }
    QVERIFY(f.isVisible());
    QCOMPARE(test::Colonne(a.S().ListaColonne), prima);
  }

  // The logo chosen here is the one the next opening shows; the system's
  // own logo is not touched.
  void slipsRememberTheLogoButLeaveTheSystemsAlone() {
    Ambiente a;
    a.S().LogoProspetto.SegniZodiacali.Segno = 3;
    const TLogoProspetto delSistema = a.S().LogoProspetto;
    {
      TFormSchedineAutomatiche f(a.c);
      f.show();
      QuandoAperta<TFormSelezionaLogo>(this, [](TFormSelezionaLogo* d) {
        d->findChild<QCheckBox*>(QStringLiteral("NessunLogo"))->setChecked(true);
        d->accept();
      });
      f.BtnSelLogo()->click();
      QCOMPARE(f.EditLogo()->text(), QStringLiteral("Nessun logo"));
      f.reject();
    }
    TFormSchedineAutomatiche g(a.c);
    QCOMPARE(g.EditLogo()->text(), QStringLiteral("Nessun logo"));
    QVERIFY(g.Logo().NessunLogo);
    QCOMPARE(a.S().LogoProspetto.SegniZodiacali.Segno, delSistema.SegniZodiacali.Segno);
    QCOMPARE(a.S().LogoProspetto.NessunLogo, delSistema.NessunLogo);
  }

  // By keys alone, opened twice from the main window: Escape closes it with
  // nothing done; then the slips typed, doubles 4 then triples 3 (the
  // doubles give way to 3), Alt+M: the main window shows the new columns.
  void slipsByKeysAloneOpenedTwice() {
    Ambiente a;
    TFormPrinc w(a.c, QString());
    w.show();
    QVERIFY(Attiva(&w));
    int aperture = 0;
    QuandoAperta<TFormSchedineAutomatiche>(this, [&](TFormSchedineAutomatiche* f) {
      TChiudiSeAperta guardia{f};
      ++aperture;
      QVERIFY(Attiva(f));
      Tasto(Qt::Key_Escape);
    });
    ApriSchedineAutomatiche(a.c, &w);
    QCOMPARE(aperture, 1);
    QCOMPARE(a.S().ListaColonne.NumeroDiColonne, 1);

    QuandoAperta<TFormSchedineAutomatiche>(this, [&](TFormSchedineAutomatiche* f) {
      TChiudiSeAperta guardia{f};
      ++aperture;
      QVERIFY(Attiva(f));
      QCOMPARE(QApplication::focusWidget(), f->RadioCasuale());
      Tasto(Qt::Key_G, Qt::AltModifier);
      QCOMPARE(QApplication::focusWidget(), f->NumSched());
      Tasto(Qt::Key_A, Qt::ControlModifier);
      Scrivi(QStringLiteral("6"));
      Tasto(Qt::Key_D, Qt::AltModifier);
      Tasto(Qt::Key_A, Qt::ControlModifier);
      Scrivi(QStringLiteral("4"));
      Tasto(Qt::Key_R, Qt::AltModifier);
      Tasto(Qt::Key_A, Qt::ControlModifier);
      Scrivi(QStringLiteral("3"));
      QCOMPARE(f->SpinDoppie()->value(), 3);
      QCOMPARE(f->SpinTriple()->value(), 3);
      Tasto(Qt::Key_M, Qt::AltModifier);
      QTRY_VERIFY(!f->isVisible());
    });
    ApriSchedineAutomatiche(a.c, &w);
    QCOMPARE(aperture, 2);
    const int perSchedina = ColonnePerSchedina(a.c.Configurazione.TaraturaSchedine.Tipo);
    const std::vector<T_Colonna> colonne = test::Colonne(a.S().ListaColonne);
    QCOMPARE(colonne.size(), std::size_t(6 * perSchedina));
    for (const T_Colonna& c : colonne) {
      QCOMPARE(NumeroDoppie(c), 3);
      QCOMPARE(NumeroTriple(c), 3);
    }
    QVERIFY2(w.TestoPannello(5).contains(QString::number(6 * perSchedina) + QStringLiteral(" (")),
             qPrintable(w.TestoPannello(5)));
  }

  // ---- as a user sees them ----

  // At their smallest size both windows fit a small laptop screen (1024 x
  // 600) with every control in sight and clear of the others, and no
  // access key twice.
  void bothWindowsShowAllTheirControlsAtTheirSmallestSize() {
    Ambiente a;
    TFormGeneraDaPicchetto picchetto(a.c);
    TFormSchedineAutomatiche schedine(a.c);
    for (QDialog* d : std::initializer_list<QDialog*>{&picchetto, &schedine}) {
      d->show();
      QVERIFY(QTest::qWaitForWindowExposed(d));
      d->resize(1, 1);
      QApplication::processEvents();
      QVERIFY2(
          d->width() <= 1024 && d->height() <= 600,
          qPrintable(
              QStringLiteral("%1: %2 x %3").arg(d->objectName()).arg(d->width()).arg(d->height())));
      QCOMPARE(ControlliNascosti(d), QStringList());
      QCOMPARE(MnemoniciDoppi(d), QStringList());
      d->reject();
    }
  }
};

QTEST_MAIN(TestGenerazione)
#include "test_generazione.moc"
