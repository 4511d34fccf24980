// Start-up of the desktop program, driven offscreen.
#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <fstream>

#include "ui/Avvio.h"
#include "ui/Messaggi.h"

using namespace calvendo;
using namespace calvendo::ui;

namespace {

class AvvisiRegistrati : public IAvvisi {
 public:
  // Every notice text is kept in order, whatever its type, so a test can check that none or
  // exactly one was shown.
  QStringList testi;
  void Mostra(TipoAvviso, std::string_view t) override {
    // A string_view need not end in a null byte, so its size is passed explicitly.
    testi << QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
  }
};

TBasiCartelle Basi(const QTemporaryDir& d) {
  const std::filesystem::path r = d.path().toStdString();
  // Program, configuration, documents and data folders, in the order TBasiCartelle takes them, all
  // under the temporary directory so each test starts from nothing.
  return {r / "programma", r / "config", r / "Documenti", r / "dati"};
}

}  // namespace

class TestAvvio : public QObject {
  Q_OBJECT
 private slots:
  void startsWithIntroThenMainWindow() {
    QTemporaryDir d;
    QDir().mkpath(d.path() + "/programma");
    TAvvioProgramma avvio;
    AvvisiRegistrati avvisi;
    // Inizializza creates the program's folders under the documents and data bases and makes the
    // program folder current, as the checks below confirm. Drawing stays off until the start-up
    // completes.
    QVERIFY(avvio.Inizializza(Basi(d), avvisi));
    QVERIFY(avvisi.testi.isEmpty());
    QVERIFY(QDir(d.path() + "/Documenti/Quorvane/Quorvane Calvendo/Sistemi").exists());
    QVERIFY(QDir(d.path() + "/dati/Quorvane/Shared/Agenda Delle Giocate").exists());
    QCOMPARE(QDir::currentPath(), QDir(d.path() + "/programma").canonicalPath());
    QVERIFY(!avvio.Contesto()->DisegnoAbilitato);

    // The spy exists before Avvia so a Pronto emitted during the start-up is still counted.
    QSignalSpy pronto(&avvio, &TAvvioProgramma::Pronto);
    // The system file of the command line does not exist: the main window
    // says so and goes on.
    QString messaggio;
    // The box appears at a moment the test does not control, so the timer polls every 5 ms for a
    // modal message box, records its text and presses OK.
    QTimer sonda;
    sonda.setInterval(5);
    connect(&sonda, &QTimer::timeout, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      messaggio = box->text();
      box->button(QMessageBox::Ok)->click();
    });
    sonda.start();
    // A single argument is taken as the system file to open.
    avvio.Avvia({QStringLiteral("/percorso/sistema.Bvs")}, 200);
    TFormIntro* intro = avvio.Intro();
    QVERIFY(intro->isVisible());
    QVERIFY(intro->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(intro->size(), QSize(514, 324));
    QCOMPARE(intro->Versione()->text(), QStringLiteral("Versione 1.22 per Linux"));
    QVERIFY(!intro->HaImmagine());  // no picture: start-up goes on all the same
    // While the intro shows, the main window does not exist yet.
    QVERIFY(avvio.Principale() == nullptr);

    QVERIFY(pronto.wait(5000));
    QVERIFY(avvio.Principale()->isVisible());
    QVERIFY(!intro->isVisible());
    // The message names the file that could not be loaded.
    QVERIFY2(messaggio.startsWith(QStringLiteral("Impossibile Caricare il Sistema")),
             qPrintable(messaggio));
    QVERIFY2(messaggio.contains(QStringLiteral("/percorso/sistema.Bvs")), qPrintable(messaggio));
    // The title bar as the desktop shows it: no unsaved changes yet. The
    // first start opens the window maximized, its title bar on the screen.
    QCOMPARE(avvio.Principale()->windowHandle()->title(),
             QStringLiteral(" Quorvane Calvendo 1.22 - SENZANOME"));
    QVERIFY(avvio.Principale()->windowState() & Qt::WindowMaximized);
    QCOMPARE(avvio.Principale()->FileSistemaIniziale(), QStringLiteral("/percorso/sistema.Bvs"));
    // Drawing is switched on only once the main window is ready.
    QVERIFY(avvio.Contesto()->DisegnoAbilitato);
  }

  void showsThePictureWhenPresent() {
    QTemporaryDir d;
    QDir().mkpath(d.path() + "/programma/Immagini");
    QImage figura(100, 60, QImage::Format_RGB32);
    figura.fill(Qt::darkGreen);
    QVERIFY(figura.save(d.path() + "/programma/Immagini/intro.bmp", "BMP"));
    TAvvioProgramma avvio;
    AvvisiRegistrati avvisi;
    QVERIFY(avvio.Inizializza(Basi(d), avvisi));
    avvio.Avvia({QStringLiteral("a"), QStringLiteral("b")}, 50);  // two arguments: no system
    // The picture at Immagini/intro.bmp under the program folder is what makes HaImmagine() true.
    QVERIFY(avvio.Intro()->HaImmagine());
    QSignalSpy pronto(&avvio, &TAvvioProgramma::Pronto);
    QVERIFY(pronto.wait(5000));
    QVERIFY(avvio.Principale()->FileSistemaIniziale().isEmpty());
  }

  void aFolderThatCannotBeCreatedStopsTheStart() {
    QTemporaryDir d;
    QDir().mkpath(d.path() + "/config/Quorvane");
    // A plain file sits where the configuration subfolder must be created, so creating that folder
    // fails.
    std::ofstream((d.path() + "/config/Quorvane/Quorvane Calvendo").toStdString()) << "file";
    TAvvioProgramma avvio;
    AvvisiRegistrati avvisi;
    QVERIFY(!avvio.Inizializza(Basi(d), avvisi));
    // Exactly one notice, naming the folder, and no context is built.
    QCOMPARE(avvisi.testi.size(), 1);
    QVERIFY(avvisi.testi[0].contains(QStringLiteral("Quorvane Calvendo")));
    QVERIFY(avvio.Contesto() == nullptr);
  }

  void searchSettingsAreSavedWithTheConfiguration() {
    QTemporaryDir d;
    QDir().mkpath(d.path() + "/programma");
    TAvvioProgramma avvio;
    AvvisiRegistrati avvisi;
    QVERIFY(avvio.Inizializza(Basi(d), avvisi));
    QSignalSpy pronto(&avvio, &TAvvioProgramma::Pronto);
    // No arguments: the start opens no system.
    avvio.Avvia({}, 10);
    QVERIFY(pronto.wait(5000));
    const QString file = d.path() + "/config/Quorvane/Quorvane Calvendo/QuorvaneCalv.Cfg";
    QVERIFY(!QFile::exists(file));  // nothing saved until the user confirms something
    // Without a configuration file the statistics look at the whole archive.
    auto* contesto = avvio.Contesto();
    const T_Concorso& unico = contesto->Archivio.Concorso(0);
    QCOMPARE(contesto->Configurazione.InfoStatistiche.ClasseDiConcorsi.Anno.Min, unico.Anno());

    // Queued before trigger, the call runs inside the dialog's own event loop, finds the dialog
    // and accepts it. Trigger returns only after the dialog has closed, so the file check sees the
    // save.
    QTimer::singleShot(0, [] {
      auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialogo != nullptr);
      dialogo->accept();
    });
    auto* azione = avvio.Principale()->findChild<QAction*>(QStringLiteral("ImpostazioniRicerca"));
    QVERIFY(azione != nullptr);
    azione->trigger();
    QVERIFY(QFile::exists(file));
  }

  void messageBoxCaptionsAreItalian() {
    QCOMPARE(TitoloMessaggio(TipoMessaggio::Attenzione), QStringLiteral("Attenzione"));
    QCOMPARE(TitoloMessaggio(TipoMessaggio::Conferma), QStringLiteral("Conferma"));
    // A question answered through its Italian buttons.
    QTimer::singleShot(0, [] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box != nullptr);
      QCOMPARE(box->windowTitle(), QStringLiteral("Conferma"));
      // The buttons carry Italian labels; the ampersand marks the shortcut letter.
      QCOMPARE(box->button(QMessageBox::Yes)->text(), QStringLiteral("&Si"));
      QCOMPARE(box->button(QMessageBox::Cancel)->text(), QStringLiteral("Annulla"));
      box->button(QMessageBox::No)->click();
    });
    // The call blocks until the queued click on No, then returns the button pressed.
    QCOMPARE(MessaggioProgramma(nullptr, TipoMessaggio::Conferma, QStringLiteral("Vuoi?"),
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel),
             QMessageBox::No);
  }
};

QTEST_MAIN(TestAvvio)
#include "test_ui_avvio.moc"
