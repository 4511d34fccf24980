// The development settings dialog driven offscreen: what it refuses, what it
// stores, and how automatic reduction follows the column length.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <functional>

#include "document/Contesto.h"
#include "tests/Aiuti.h"
#include "ui/FormImpSv.h"
#include "ui/FormRicalcoloAutomatico.h"

using namespace calvendo;
using namespace calvendo::ui;

namespace {

// Forecasts with 9, 10 and 12 played matches.
constexpr const char* kNove = "1X 1 2 X . . 1 X 2 . . . 0-0 1-0 .";
constexpr const char* kDieci = "1X 1 2 X . . 1 X 2 1 . . 0-0 1-0 .";
constexpr const char* kDodici = "1X 1 2 X 1 2 1 X 2 1 . . 0-0 1-0 .";

// Collects the item texts in list order, so comparing with a QStringList checks both the entries
// and their order; an empty combo gives an empty list.
QStringList Voci(const QComboBox* c) {
  QStringList v;
  for (int i = 0; i < c->count(); ++i) v << c->itemText(i);
  return v;
}

// Clicks a button of the dialog; the program's message boxes it opens are
// read and closed. Returns their texts.
QStringList Clicca(QPushButton* b) {
  QStringList messaggi;
  // A modal QMessageBox runs its own event loop inside the click handler, so this timer still
  // fires every 5 ms during the click. It reads and accepts the box, which lets mouseClick return.
  QTimer sonda;
  sonda.setInterval(5);
  QObject::connect(&sonda, &QTimer::timeout, [&] {
    // qobject_cast gives null for any other modal widget, or for none, so only message boxes are
    // closed; dialogs such as TFormRidAvanzate are left for the tests' own single-shot lambdas.
    if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      messaggi << m->text();
      m->accept();
    }
  });
  sonda.start();
  QTest::mouseClick(b, Qt::LeftButton);
  sonda.stop();
  return messaggi;
}

}  // namespace

// Each test builds its own program context over the one temporary folder, so rows and tests share
// files but no system state.
class TestImpostazioniSviluppo : public QObject {
  Q_OBJECT
 private:
  // Removed with its contents when the test object is destroyed, since QTemporaryDir auto-removes
  // by default.
  QTemporaryDir dir;
  QString esistente;  // an existing column file

  // The caller owns the returned context; every test wraps it in std::unique_ptr right away.
  TContestoProgramma* NuovoContesto() {
    return new TContestoProgramma(test::CartelleDiProva(dir.path().toStdString()));
  }

 private slots:
  // Runs once before all tests: it creates a 40-byte file of zero bytes as the existing source,
  // and a folder "cartella" for the rows where a folder is given instead of a file.
  void initTestCase() {
    QVERIFY(dir.isValid());
    esistente = dir.filePath(QStringLiteral("sorgente.Bcl"));
    std::ofstream(esistente.toStdString(), std::ios::binary) << std::string(40, '\0');
    QDir(dir.path()).mkdir(QStringLiteral("cartella"));
  }

  // What "OK" refuses, with the message and the control that gets the focus,
  // and what it lets through.
  void okChecksTheFiles_data() {
    // Also the index into the test's radio-button array and the expected provenance array, which
    // list the sources in the same order.
    QTest::addColumn<int>("sorgente");  // 0 forecast, 1 file, 2 archive
    QTest::addColumn<QString>("fileSorgente");
    QTest::addColumn<bool>("salva");
    QTest::addColumn<QString>("destinazione");
    QTest::addColumn<QString>("messaggio");  // empty: accepted
    const QString d = dir.path();
    const QString nonc = QStringLiteral("Il file sorgente non esiste.");
    const QString nondest = QStringLiteral("Il File di Destinazione non è Valido.");
    const QString buona = d + QStringLiteral("/dest.Bcl");
    QTest::newRow("forecast ignores a missing source")
        << 0 << d + QStringLiteral("/manca.Bcl") << false << QString() << QString();
    QTest::newRow("archive ignores a missing source")
        << 2 << d + QStringLiteral("/manca.Bcl") << false << QString() << QString();
    QTest::newRow("file source missing")
        << 1 << d + QStringLiteral("/manca.Bcl") << false << QString() << nonc;
    QTest::newRow("file source is a folder")
        << 1 << d + QStringLiteral("/cartella") << false << QString() << nonc;
    QTest::newRow("file source exists") << 1 << esistente << false << QString() << QString();
    // Both the source and the destination are wrong here, and only the source message appears, so
    // the source is checked first.
    QTest::newRow("missing source checked before the destination")
        << 1 << d + QStringLiteral("/manca.Bcl") << true << QString() << nonc;
    QTest::newRow("destination empty") << 0 << QString() << true << QString() << nondest;
    QTest::newRow("destination in a missing folder")
        << 0 << QString() << true << d + QStringLiteral("/nessuna/dest.Bcl") << nondest;
    QTest::newRow("destination is a folder")
        << 0 << QString() << true << d + QStringLiteral("/cartella") << nondest;
    QTest::newRow("destination ends with a separator")
        << 0 << QString() << true << d + QStringLiteral("/cartella/") << nondest;
    QTest::newRow("destination with a forbidden character")
        << 0 << QString() << true << d + QStringLiteral("/de?st.Bcl") << nondest;
    QTest::newRow("destination in an existing folder")
        << 0 << QString() << true << buona << QString();
    // A bare file name with no folder part is accepted.
    QTest::newRow("destination without a folder")
        << 0 << QString() << true << QStringLiteral("dest.Bcl") << QString();
    // The destination edit is disabled while saving is unchecked, so its bad text is not
    // validated; the accepted branch still expects that text to be stored verbatim in
    // FileDestinatario.
    QTest::newRow("unchecked destination is not looked at")
        << 0 << QString() << false << d + QStringLiteral("/nessuna/") << QString();
  }

  void okChecksTheFiles() {
    QFETCH(int, sorgente);
    QFETCH(QString, fileSorgente);
    QFETCH(bool, salva);
    QFETCH(QString, destinazione);
    QFETCH(QString, messaggio);
    std::unique_ptr<TContestoProgramma> c(NuovoContesto());
    T_Sistema& s = *c->Sistema;
    // Modificato starts false and SviluppoEffettuato true, so the test can see an accepted OK flip
    // both and a refused one leave both alone.
    s.Pronostico = test::P(kDieci);
    s.Modificato = false;
    s.SviluppoEffettuato = true;
    const T_Sorgente primaSorgente = s.Sorgente;

    TFormImpSv f(*c, nullptr);
    f.show();
    QRadioButton* radio[] = {f.RadioPronostico(), f.RadioFile(), f.RadioArchivio()};
    // click() emits the button's signals, so the enabled state of the source edit and browse
    // button is updated before it is checked.
    radio[sorgente]->click();
    // Only the file source (index 1) enables the source edit and its browse button.
    QCOMPARE(f.EditSorgente()->isEnabled(), sorgente == 1);
    QCOMPARE(f.CercaSorgente()->isEnabled(), sorgente == 1);
    f.EditSorgente()->setText(fileSorgente);
    f.CheckSalva()->setChecked(salva);
    QCOMPARE(f.EditDestinazione()->isEnabled(), salva);
    f.EditDestinazione()->setText(destinazione);

    const QStringList messaggi = Clicca(f.PulsanteOK());
    if (messaggio.isEmpty()) {
      QVERIFY2(messaggi.isEmpty(), qPrintable(messaggi.join(QLatin1Char('|'))));
      QCOMPARE(f.result(), int(QDialog::Accepted));
      QVERIFY(!f.isVisible());
      const std::uint8_t provenienze[] = {kProvenienzaPronostico, kProvenienzaFile,
                                          kProvenienzaArchivio};
      QCOMPARE(s.Sorgente.Provenienza, provenienze[sorgente]);
      // The source file text is stored even when the source is the forecast or the archive.
      QCOMPARE(QString::fromStdString(s.Sorgente.FileSorgente), fileSorgente);
      QCOMPARE(s.Elaborazione.SalvaAutomaticamente, salva);
      QCOMPARE(QString::fromStdString(s.Elaborazione.FileDestinatario), destinazione);
      QVERIFY(s.Modificato);
      QVERIFY(!s.SviluppoEffettuato);
    } else {
      QCOMPARE(messaggi, QStringList{messaggio});
      QVERIFY(f.isVisible());  // the dialog stays open
      // nonc contains lowercase "sorgente" and nondest does not, because QString::contains is
      // case-sensitive by default; so a source error expects focus on the source edit and a
      // destination error on the destination edit.
      QWidget* atteso =
          messaggio.contains(QStringLiteral("sorgente")) ? f.EditSorgente() : f.EditDestinazione();
      QCOMPARE(f.focusWidget(), atteso);
      // Nothing was stored.
      QCOMPARE(s.Sorgente.Provenienza, primaSorgente.Provenienza);
      QCOMPARE(s.Sorgente.FileSorgente, primaSorgente.FileSorgente);
      QVERIFY(!s.Modificato);
      QVERIFY(s.SviluppoEffettuato);
    }
  }

  // "OK" stores every control; an "OK" that changes nothing leaves the
  // system as it was; "Annulla" stores nothing, advanced settings included.
  void okStoresTheSettingsAndAnnullaDoesNot() {
    std::unique_ptr<TContestoProgramma> c(NuovoContesto());
    T_Sistema& s = *c->Sistema;
    s.Pronostico = test::P(kDodici);

    {  // Unchanged.
      s.Modificato = false;
      s.SviluppoEffettuato = true;
      TFormImpSv f(*c, nullptr);
      f.show();
      QVERIFY(Clicca(f.PulsanteOK()).isEmpty());
      // An OK that changes nothing reports no change and keeps the development marked as done.
      QVERIFY(!f.Cambiato());
      QVERIFY(!s.Modificato);
      QVERIFY(s.SviluppoEffettuato);
    }
    {  // Annulla after changing everything, advanced settings included.
      TFormImpSv f(*c, nullptr);
      f.show();
      f.SpinLunghezza()->setValue(9);
      f.CheckCondizionamenti()->setChecked(false);
      f.CheckAutoriduzione()->setChecked(true);
      // The single shot is queued before the click. PulsanteConfigura opens the advanced dialog
      // modally, so the lambda runs inside that dialog's event loop and finds it as the active
      // modal widget.
      QTimer::singleShot(0, [] {
        auto* a = qobject_cast<TFormRidAvanzate*>(QApplication::activeModalWidget());
        QVERIFY(a != nullptr);
        a->SpinCopertura()->setValue(50);
        a->accept();
      });
      QTest::mouseClick(f.PulsanteConfigura(), Qt::LeftButton);
      // Accepted advanced values land in the form's own copy of the settings, not in the system;
      // Annulla then drops them.
      QCOMPARE(f.Elaborazione().Avanzate.Copertura, 50);
      QTest::mouseClick(f.PulsanteAnnulla(), Qt::LeftButton);
      // After Annulla the system keeps its defaults: length 7, conditions on, automatic reduction
      // off, coverage 100.
      QCOMPARE(s.Elaborazione.LunghezzaColonna, 7);
      QVERIFY(s.Elaborazione.UsaCondizionamenti);
      QVERIFY(!s.Elaborazione.UsaAutoriduzione);
      QCOMPARE(s.Elaborazione.Avanzate.Copertura, 100);
      QVERIFY(!s.Modificato);
    }
    {  // OK.
      TFormImpSv f(*c, nullptr);
      f.show();
      f.SpinLunghezza()->setValue(8);
      f.CheckRicalcolo()->setChecked(true);
      f.CheckCondizionamenti()->setChecked(false);
      f.CheckAutoriduzione()->setChecked(true);
      QVERIFY(f.ComboPartite()->isEnabled());
      // With twelve matches and length 8, the guarantees lie strictly between them (9, 10 and 11),
      // so "10" is in the list.
      f.ComboPartite()->setCurrentText(QStringLiteral("10"));
      // "Configura...": the track bar and the spin box follow each other;
      // "Annulla" there keeps the previous values, "OK" takes the new ones.
      QTimer::singleShot(0, [] {
        auto* a = qobject_cast<TFormRidAvanzate*>(QApplication::activeModalWidget());
        QVERIFY(a != nullptr);
        QCOMPARE(a->windowTitle(), QStringLiteral("Impostazioni per l'autoriduzione"));
        QCOMPARE(a->SpinOttimizzazione()->value(), 100);
        QCOMPARE(a->SpinCopertura()->value(), 100);
        a->SpinCopertura()->setValue(10);  // below the range
        // QSpinBox clamps setValue to its range, so 10 becomes the minimum, 30.
        QCOMPARE(a->SpinCopertura()->value(), 30);
        // Rejecting the advanced dialog leaves the coverage at 100.
        a->reject();
      });
      QTest::mouseClick(f.PulsanteConfigura(), Qt::LeftButton);
      QCOMPARE(f.Elaborazione().Avanzate.Copertura, 100);
      QTimer::singleShot(0, [] {
        auto* a = qobject_cast<TFormRidAvanzate*>(QApplication::activeModalWidget());
        QVERIFY(a != nullptr);
        // The track bar and the spin box are linked both ways; the values 2500 and 777 also show
        // that the range reaches at least 2500.
        a->TrackOttimizzazione()->setValue(2500);
        QCOMPARE(a->SpinOttimizzazione()->value(), 2500);
        a->SpinOttimizzazione()->setValue(777);
        QCOMPARE(a->TrackOttimizzazione()->value(), 777);
        a->SpinCopertura()->setValue(90);
        a->accept();
      });
      QTest::mouseClick(f.PulsanteConfigura(), Qt::LeftButton);
      QVERIFY(Clicca(f.PulsanteOK()).isEmpty());
      // Cambiato is true because the settings differ from the stored ones.
      QVERIFY(f.Cambiato());
      const T_Elaborazione& e = s.Elaborazione;
      QCOMPARE(e.LunghezzaColonna, 8);
      QVERIFY(e.UsaRicalcolo);
      QVERIFY(!e.UsaCondizionamenti);
      QVERIFY(e.UsaAutoriduzione);
      QCOMPARE(e.PartiteDaIndovinare, 10);
      QCOMPARE(e.Avanzate.TentativiDiOttimizzazione, 777);
      QCOMPARE(e.Avanzate.Copertura, 90);
      QVERIFY(s.Modificato);
      QVERIFY(!s.SviluppoEffettuato);
    }
    {  // The dialog shows what was stored.
      // The constructor loads the stored values, so no show() is needed to read them.
      TFormImpSv f(*c, nullptr);
      QCOMPARE(f.SpinLunghezza()->value(), 8);
      QVERIFY(f.CheckRicalcolo()->isChecked());
      QVERIFY(!f.CheckCondizionamenti()->isChecked());
      QVERIFY(f.CheckAutoriduzione()->isChecked());
      QCOMPARE(f.ComboPartite()->currentText(), QStringLiteral("10"));
    }
  }

  // " Usa Autoriduzione" needs a guarantee above the column length and below
  // the forecast's matches; the list holds those numbers.
  void automaticReductionFollowsTheColumnLength_data() {
    QTest::addColumn<QString>("pronostico");
    QTest::addColumn<int>("lunghezza");
    // The spin box maximum equals the forecast's played matches, or 8 when no forecast is set.
    QTest::addColumn<int>("massimo");  // of the column length
    QTest::addColumn<bool>("abilitata");
    QTest::addColumn<QStringList>("voci");
    // Nine matches with length 7 leave only 8 strictly between them. With length 8 or 9 nothing is
    // left, so automatic reduction is disabled.
    QTest::newRow("9 matches, length 7")
        << kNove << 7 << 9 << true << QStringList{QStringLiteral("8")};
    QTest::newRow("9 matches, length 8") << kNove << 8 << 9 << false << QStringList{};
    QTest::newRow("9 matches, length 9") << kNove << 9 << 9 << false << QStringList{};
    QTest::newRow("12 matches, length 7")
        << kDodici << 7 << 12 << true
        << QStringList{QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"),
                       QStringLiteral("11")};
    QTest::newRow("12 matches, length 10")
        << kDodici << 10 << 12 << true << QStringList{QStringLiteral("11")};
    // Without a forecast the list is empty and the box disabled; the stored guarantee then stays
    // 8, as checked at the end of the test.
    QTest::newRow("empty forecast") << "" << 7 << 8 << false << QStringList{};
  }

  void automaticReductionFollowsTheColumnLength() {
    QFETCH(QString, pronostico);
    QFETCH(int, lunghezza);
    QFETCH(int, massimo);
    QFETCH(bool, abilitata);
    QFETCH(QStringList, voci);
    std::unique_ptr<TContestoProgramma> c(NuovoContesto());
    T_Sistema& s = *c->Sistema;
    // An empty row leaves the context's default forecast untouched.
    if (!pronostico.isEmpty()) s.Pronostico = test::P(pronostico.toStdString());
    // The box starts ticked, so a disabled row also shows that it is unticked, not just greyed
    // out.
    s.Elaborazione.UsaAutoriduzione = true;

    // Moving the length from 7 to the row's length.
    TFormImpSv f(*c, nullptr);
    f.show();
    QCOMPARE(f.SpinLunghezza()->minimum(), 7);
    QCOMPARE(f.SpinLunghezza()->maximum(), massimo);
    f.SpinLunghezza()->setValue(lunghezza);
    QCOMPARE(f.CheckAutoriduzione()->isEnabled(), abilitata);
    QCOMPARE(Voci(f.ComboPartite()), voci);
    // The first guarantee is selected as soon as the list is rebuilt; with no items the index is
    // -1.
    QCOMPARE(f.ComboPartite()->currentIndex(), voci.isEmpty() ? -1 : 0);
    if (!abilitata) QVERIFY(!f.CheckAutoriduzione()->isChecked());
    // The list is usable only while the box is ticked.
    f.CheckAutoriduzione()->setChecked(false);
    QVERIFY(!f.ComboPartite()->isEnabled());
    if (abilitata) {
      f.CheckAutoriduzione()->setChecked(true);
      QVERIFY(f.ComboPartite()->isEnabled());
    }
    QVERIFY(Clicca(f.PulsanteOK()).isEmpty());
    QCOMPARE(s.Elaborazione.LunghezzaColonna, lunghezza);
    // In the enabled rows the box was ticked again just above, so the stored flag matches
    // abilitata.
    QCOMPARE(s.Elaborazione.UsaAutoriduzione, abilitata);
    // The stored guarantee is the selected first item. For example, twelve matches with length 10
    // store 11; an empty list stores 8.
    QCOMPARE(s.Elaborazione.PartiteDaIndovinare, voci.isEmpty() ? 8 : voci.first().toInt());
  }

  // On show the stored guarantee is selected; a system whose forecast no
  // longer allows automatic reduction shows it off.
  void theDialogShowsTheStoredGuarantee() {
    std::unique_ptr<TContestoProgramma> c(NuovoContesto());
    T_Sistema& s = *c->Sistema;
    s.Pronostico = test::P(kDodici);
    s.Elaborazione.UsaAutoriduzione = true;
    s.Elaborazione.PartiteDaIndovinare = 10;
    // An archive source is restored with its radio button checked and the source edit disabled.
    s.Sorgente.Provenienza = kProvenienzaArchivio;
    {
      TFormImpSv f(*c, nullptr);
      QVERIFY(f.CheckAutoriduzione()->isChecked());
      QCOMPARE(f.ComboPartite()->currentText(), QStringLiteral("10"));
      QVERIFY(f.RadioArchivio()->isChecked());
      QVERIFY(!f.EditSorgente()->isEnabled());
    }
    // Nine matches with length 8 leave no guarantee, so the stored reduction flag is shown off and
    // the list disabled, while Configura stays enabled.
    s.Pronostico = test::P(kNove);
    s.Elaborazione.LunghezzaColonna = 8;
    TFormImpSv f(*c, nullptr);
    QVERIFY(!f.CheckAutoriduzione()->isEnabled());
    QVERIFY(!f.CheckAutoriduzione()->isChecked());
    QVERIFY(!f.ComboPartite()->isEnabled());
    QVERIFY(f.PulsanteConfigura()->isEnabled());
  }

  // From the menu: with automatic recalculation switched on the system is
  // developed at once and the recalculation window shows the count; switched
  // off, the window goes away.
  void theMenuCommandRecalculates() {
    std::unique_ptr<TContestoProgramma> c(NuovoContesto());
    T_Sistema& s = *c->Sistema;
    s.Pronostico = test::P(kDieci);
    QWidget principale;
    principale.resize(800, 600);
    principale.show();
    // The recalculation window is a child of the main widget; the menu command gets both of them.
    TFormRicalcoloAutomatico ricalcolo(*c, &principale);

    // Queues a lambda that sets the recalculation box and accepts the settings dialog, then runs
    // the menu command, which shows that dialog modally. The command's boolean result is returned.
    const auto imposta = [&](bool acceso) {
      QTimer::singleShot(0, [acceso] {
        auto* f = qobject_cast<TFormImpSv*>(QApplication::activeModalWidget());
        QVERIFY(f != nullptr);
        f->CheckRicalcolo()->setChecked(acceso);
        f->accept();
      });
      return EseguiImpostazioniSviluppo(*c, &principale, &ricalcolo);
    };
    QVERIFY(imposta(true));
    QVERIFY(ricalcolo.isVisible());
    // The expected count comes from ContaColonne with the default column length 7; it must be
    // positive for the comparison to mean anything.
    const std::int64_t attese = ContaColonne(s.Pronostico, 7);
    QVERIFY(attese > 0);
    QCOMPARE(s.ListaColonne.NumeroDiColonne, attese);
    // The panel shows the column count as plain decimal text.
    QCOMPARE(ricalcolo.PanelCol()->text(), QString::number(attese));
    // The main widget is enabled again once the development has finished.
    QVERIFY(principale.isEnabled());

    QVERIFY(imposta(false));
    // Switching recalculation off hides the window and stores the flag as false.
    QVERIFY(!ricalcolo.isVisible());
    QVERIFY(!s.Elaborazione.UsaRicalcolo);
  }
};

// QTEST_MAIN creates the QApplication and runs the private slots in order. The moc include is
// needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestImpostazioniSviluppo)
#include "test_impsv.moc"
