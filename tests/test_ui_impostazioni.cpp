// The settings dialog "Impostazioni" and the keyring, driven offscreen.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "document/Configurazione.h"
#include "tests/ui/AiutiFinestre.h"
#include "ui/Avvio.h"
#include "ui/FormImpostazioni.h"
#include "ui/Portachiavi.h"

using namespace calvendo;
using namespace calvendo::ui;

namespace {

// A small picture the dialog can load as the background.
QString CreaSfondo(const QTemporaryDir& d, const QString& nome = QStringLiteral("prato.bmp")) {
  // A 4x4 green BMP in the temporary directory. The default name gives the usual picture and any
  // other name a second, distinct file. The save result is not checked.
  QImage img(4, 4, QImage::Format_RGB32);
  img.fill(Qt::green);
  const QString file = d.filePath(nome);
  img.save(file, "BMP");
  return file;
}

void Clicca(TFormImpostazioni& f, const char* pulsante) {
  // Buttons are found by object name, so the name passed must match the dialog's.
  auto* b = f.findChild<QPushButton*>(QString::fromLatin1(pulsante));
  QVERIFY(b);
  QTest::mouseClick(b, Qt::LeftButton);
}

void Scrivi(QLineEdit* e, const QString& testo) {
  // Text is replaced through the keyboard, so the field's length limit and validator act as for a
  // user: a 17-character entry keeps its first 15 characters.
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Backspace);
  QTest::keyClicks(e, testo);
}

void Spunta(QCheckBox* c, bool valore) {
  // A click happens only when the state differs, so the helper can be called on a box already in
  // the wanted state. The point x = 4 at mid-height aims at the box's left edge.
  if (c->isChecked() != valore)
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(4, c->height() / 2));
  QCOMPARE(c->isChecked(), valore);
}

QByteArray Contenuto(const std::filesystem::path& file) {
  QFile f(QString::fromStdString(file.string()));
  // An unreadable or missing file gives an empty array, which contains no text at all.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

}  // namespace

class TestImpostazioni : public QObject {
  Q_OBJECT
 private slots:
  void okStoresTheControlsAndSavesTheFile() {
    QTemporaryDir d;
    const QString sfondo = CreaSfondo(d);
    const std::filesystem::path file = TConfigurazione::NomeFile(d.path().toStdString());
    T_ArchivioColonne archivio;
    TConfigurazione c;
    c.Sfondo.Imposta(CreaSfondo(d, QStringLiteral("vecchio.bmp")).toStdString());

    TFormImpostazioni f(c, file, archivio, nullptr);
    f.show();
    QCOMPARE(f.Pagine()->currentIndex(), 0);
    QCOMPARE(f.Pagine()->tabText(0), QStringLiteral("Principali"));
    QCOMPARE(f.Pagine()->tabText(1), QStringLiteral("Stampe"));
    // These are the defaults a new configuration shows: cost 1.0 with two decimals, six ticket
    // types with the second selected, and grouping on.
    QCOMPARE(f.CostoColonna()->value(), 1.0);
    QCOMPARE(f.CostoColonna()->decimals(), 2);
    QVERIFY(f.Accorpamento()->isChecked());
    QCOMPARE(f.IndirizzoProxy()->text(), QStringLiteral("192.168.0.1"));
    QCOMPARE(f.PortaProxy()->text(), QStringLiteral("80"));
    QCOMPARE(f.TipoSchedine()->count(), 6);
    QCOMPARE(f.TipoSchedine()->itemText(4), QStringLiteral("Snai 1 Col."));
    QCOMPARE(f.TipoSchedine()->currentIndex(), 1);

    f.CostoColonna()->selectAll();
    // Typed with QLocale()'s decimal separator, the one the spin box parses, so 0.35 arrives as
    // entered.
    QTest::keyClicks(f.CostoColonna(), QLocale().toString(0.35, 'f', 2));
    QCOMPARE(f.CostoColonna()->value(), 0.35);
    Scrivi(f.Sfondo(), sfondo);
    Spunta(f.ValutazioneCompleta(), true);
    Spunta(f.Accorpamento(), false);
    Spunta(f.SalvaCombinazioni(), false);
    Spunta(f.RicaricaSchedina(), false);
    Spunta(f.UsaProxy(), true);
    Scrivi(f.IndirizzoProxy(), QStringLiteral("10.20.30.40.50.60"));  // 15 characters at most
    Scrivi(f.PortaProxy(), QStringLiteral("8080"));
    f.Pagine()->setCurrentIndex(1);
    f.TipoSchedine()->setCurrentIndex(4);
    Spunta(f.CostoGrande(), false);
    f.Pagine()->setCurrentIndex(2);
    Scrivi(f.MicrogameID(), QStringLiteral("AG123"));
    Scrivi(f.MicrogameCodiceDiritto(), QStringLiteral("CD9"));
    Scrivi(f.MicrogameUserID(), QStringLiteral("rossi"));
    QCOMPARE(f.MicrogamePassword()->echoMode(), QLineEdit::Password);
    // The password is typed only after checking that the field hides it.
    Scrivi(f.MicrogamePassword(), QStringLiteral("Segreto-Xq7"));

    // The spy is made before OK; going from the old picture to the new one must emit
    // SfondoCambiato exactly once.
    QSignalSpy sfondoCambiato(&f, &TFormImpostazioni::SfondoCambiato);
    Clicca(f, "OK");
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QVERIFY(!f.isVisible());
    QCOMPARE(sfondoCambiato.count(), 1);

    // The live configuration holds the controls' values.
    QCOMPARE(c.CostoColonna, 0.35);
    QCOMPARE(QString::fromStdString(c.Sfondo.Testo()), sfondo);
    QVERIFY(c.ValutazioneCompletaCnd);
    QVERIFY(!c.AccorpamentoAut);
    QVERIFY(!c.SalvaCombNelSistema);
    QVERIFY(!c.SalvaCaricaSchedinaAuto);
    QVERIFY(c.Proxy.UsaProxy);
    // The 15-character limit cut the typed text here.
    QCOMPARE(c.Proxy.Indirizzo.Testo(), std::string("10.20.30.40.50."));
    QCOMPARE(c.Proxy.Porta, 8080);
    QCOMPARE(c.TaraturaSchedine.Tipo, 4);
    QVERIFY(!c.CostoGrandeCedolina);
    QCOMPARE(c.Microgame.UserID.Testo(), std::string("rossi"));
    QCOMPARE(c.Microgame.Password, std::string("Segreto-Xq7"));

    // And so does the file, all but the password.
    TConfigurazione letta;
    // Reading the saved file back into a fresh configuration checks what was written, not what
    // stayed in memory.
    QVERIFY(letta.Carica(file, archivio));
    QCOMPARE(letta.CostoColonna, 0.35);
    QCOMPARE(letta.Sfondo, c.Sfondo);
    QVERIFY(letta.ValutazioneCompletaCnd);
    QVERIFY(!letta.AccorpamentoAut);
    QVERIFY(!letta.SalvaCombNelSistema);
    QVERIFY(!letta.SalvaCaricaSchedinaAuto);
    QVERIFY(letta.Proxy == c.Proxy);
    QCOMPARE(letta.TaraturaSchedine.Tipo, 4);
    QVERIFY(!letta.CostoGrandeCedolina);
    QCOMPARE(letta.Microgame.ID.Testo(), std::string("AG123"));
    QCOMPARE(letta.Microgame.CodiceDiritto.Testo(), std::string("CD9"));
    QCOMPARE(letta.Microgame.UserID.Testo(), std::string("rossi"));
    // The password is not stored in the file: it reads back empty, and the raw bytes do not
    // contain it either.
    QVERIFY(letta.Microgame.Password.empty());
    QVERIFY(!Contenuto(file).contains("Segreto-Xq7"));
  }

  void cancelChangesNothing() {
    QTemporaryDir d;
    const std::filesystem::path file = TConfigurazione::NomeFile(d.path().toStdString());
    T_ArchivioColonne archivio;
    TConfigurazione c;
    c.Sfondo.Imposta(CreaSfondo(d).toStdString());
    c.Microgame.Password = "prima";
    TFormImpostazioni f(c, file, archivio, nullptr);
    f.show();
    // Every kind of control is changed: spin box, check box, text field, combo and password.
    f.CostoColonna()->setValue(2.5);
    Spunta(f.Accorpamento(), false);
    Scrivi(f.PortaProxy(), QStringLiteral("3128"));
    f.TipoSchedine()->setCurrentIndex(5);
    Scrivi(f.MicrogamePassword(), QStringLiteral("dopo"));
    Clicca(f, "Annulla");
    QCOMPARE(f.result(), int(QDialog::Rejected));
    QCOMPARE(c.CostoColonna, 1.0);
    QVERIFY(c.AccorpamentoAut);
    QCOMPARE(c.Proxy.Porta, 80);
    QCOMPARE(c.TaraturaSchedine.Tipo, 1);
    QCOMPARE(c.Microgame.Password, std::string("prima"));
    // Annulla writes no file at all.
    QVERIFY(!std::filesystem::exists(file));
  }

  void wrongValuesKeepTheDialogOpen_data() {
    QTest::addColumn<bool>("sfondoEsiste");
    QTest::addColumn<bool>("sfondoImmagine");
    QTest::addColumn<QString>("porta");
    QTest::addColumn<QString>("messaggio");
    // Each row names which picture to prepare, the port to type and the message the one box must
    // show.
    QTest::newRow("missing picture") << false << true << "80"
                                     << "Lo sfondo selezionato non esiste.";
    QTest::newRow("port of letters") << true << true << "abc"
                                     << "La porta del proxy non è valida";
    QTest::newRow("empty port") << true << true << ""
                                << "La porta del proxy non è valida";
    QTest::newRow("picture that does not load") << true << false << "80"
                                                << "La porta del proxy non è valida";
  }

  void wrongValuesKeepTheDialogOpen() {
    QFETCH(bool, sfondoEsiste);
    QFETCH(bool, sfondoImmagine);
    QFETCH(QString, porta);
    QFETCH(QString, messaggio);
    QTemporaryDir d;
    const std::filesystem::path file = TConfigurazione::NomeFile(d.path().toStdString());
    T_ArchivioColonne archivio;
    TConfigurazione c;
    QString sfondo = d.filePath(QStringLiteral("manca.bmp"));
    // With no picture, the path stays on a file that is never created; an existing non-image gets
    // a few bytes of text.
    if (sfondoEsiste && sfondoImmagine) sfondo = CreaSfondo(d);
    if (sfondoEsiste && !sfondoImmagine) {
      QFile rotto(sfondo);
      QVERIFY(rotto.open(QIODevice::WriteOnly));
      rotto.write("non una immagine");
    }
    TFormImpostazioni f(c, file, archivio, nullptr);
    f.show();
    f.CostoColonna()->setValue(3.0);
    Spunta(f.Accorpamento(), false);
    Scrivi(f.Sfondo(), sfondo);
    Scrivi(f.PortaProxy(), porta);

    // The answering helper is created before the click so it can see and dismiss the message box
    // that OK raises; QTRY_COMPARE waits for it.
    test::TRispostaOk risposta;
    Clicca(f, "OK");
    QTRY_COMPARE(risposta.contati, 1);
    QCOMPARE(risposta.testo, messaggio);
    // After the message the dialog stays open, its result still the initial Rejected, and neither
    // the configuration nor the file is touched.
    QVERIFY(f.isVisible());
    QCOMPARE(f.result(), int(QDialog::Rejected));
    QCOMPARE(c.CostoColonna, 1.0);
    QVERIFY(c.AccorpamentoAut);
    QVERIFY(!std::filesystem::exists(file));

    // Put right, the same dialog closes and saves.
    Scrivi(f.Sfondo(), CreaSfondo(d, QStringLiteral("buono.bmp")));
    Scrivi(f.PortaProxy(), QStringLiteral("81"));
    Clicca(f, "OK");
    QCOMPARE(f.result(), int(QDialog::Accepted));
    // The values typed before the error survive and reach the configuration.
    QCOMPARE(c.CostoColonna, 3.0);
    QCOMPARE(c.Proxy.Porta, 81);
    QVERIFY(std::filesystem::exists(file));
  }

  // A background picture that is not there never blocks the settings unless
  // the user has just named it: the program's own picture may not be
  // installed (it stays the setting, the main window shows none), and a
  // picture chosen in an earlier session and gone since becomes no
  // background. Confirmed from the keyboard.
  void aMissingPictureOnlyStopsWhenJustNamed_data() {
    QTest::addColumn<QString>("sfondo");  // "predefinito": the default picture
    // tenuto is the background the configuration must hold after OK; an empty string means no
    // background.
    QTest::addColumn<QString>("tenuto");
    QTest::newRow("default picture not installed") << "predefinito"
                                                   << "predefinito";
    QTest::newRow("chosen earlier, gone since") << "sparito.bmp"
                                                << "";
    QTest::newRow("no background") << ""
                                   << "";
  }

  void aMissingPictureOnlyStopsWhenJustNamed() {
    QFETCH(QString, sfondo);
    QFETCH(QString, tenuto);
    QTemporaryDir d;
    const std::filesystem::path file = TConfigurazione::NomeFile(d.path().toStdString());
    T_ArchivioColonne archivio;
    // Built with its own folders so that SfondoPredefinito() names a file not present, as the
    // check below confirms.
    TConfigurazione c({"/opt", (d.path() + QStringLiteral("/dati")).toStdString()});
    auto nome = [&](const QString& n) {
      // Maps the marker to the default picture's path, keeps an empty name empty and puts any
      // other name in the temporary directory.
      if (n == QStringLiteral("predefinito")) return QString::fromStdString(c.SfondoPredefinito());
      return n.isEmpty() ? n : d.filePath(n);
    };
    c.Sfondo.Imposta(nome(sfondo).toStdString());
    QVERIFY(!QFileInfo::exists(nome(sfondo)));

    // This helper counts every message box; the count must stay 0 in both rounds.
    test::TRispostaOk messaggi(test::TRispostaOk::Quante::Tutte);
    // Twice in a row: the kept setting confirms again.
    for (int volta = 0; volta < 2; ++volta) {
      // A new dialog each round reads the setting the previous round kept and saved.
      TFormImpostazioni f(c, file, archivio, nullptr);
      f.show();
      // Return goes to the focused control, or to the dialog when none has focus, and triggers OK
      // as the default button.
      QTest::keyClick(f.focusWidget() ? f.focusWidget() : &f, Qt::Key_Return);
      QCOMPARE(f.result(), int(QDialog::Accepted));
      QCOMPARE(messaggi.contati, 0);
      QCOMPARE(QString::fromStdString(c.Sfondo.Testo()), nome(tenuto));
      TConfigurazione letta;
      QVERIFY(letta.Carica(file, archivio));
      QCOMPARE(QString::fromStdString(letta.Sfondo.Testo()), nome(tenuto));
    }
  }

  // A fresh home folder: the program starts without its default picture, and
  // "Impostazioni" opened from the keyboard confirms with Enter, twice.
  void aFreshHomeConfirmsTheSettings() {
    QTemporaryDir d;
    QDir().mkpath(d.path() + "/programma");
    const std::filesystem::path r = d.path().toStdString();
    TAvvioProgramma avvio;
    struct : IAvvisi {
      void Mostra(TipoAvviso, std::string_view) override {}
    } avvisi;
    QVERIFY(
        avvio.Inizializza({r / "programma", r / "config", r / "Documenti", r / "dati"}, avvisi));
    QSignalSpy pronto(&avvio, &TAvvioProgramma::Pronto);
    avvio.Avvia({}, 0);
    // Pronto may already have been emitted during Avvia, hence the count check before waiting.
    QVERIFY(pronto.count() == 1 || pronto.wait(60000));
    QWidget* principale = avvio.Principale();
    TConfigurazione& c = avvio.Contesto()->Configurazione;
    // In a fresh home the default picture is not installed, which is the case under test.
    QVERIFY(!QFileInfo::exists(QString::fromStdString(c.Sfondo.Testo())));
    const auto file = TConfigurazione::NomeFile(avvio.Contesto()->Cartelle.Configurazione);

    test::TRispostaOk messaggi(test::TRispostaOk::Quante::Tutte);
    for (int volta = 0; volta < 2; ++volta) {
      // The file and the cost are reset each round, so the file's presence and the 0.5 prove this
      // round's save.
      std::filesystem::remove(file);
      c.CostoColonna = 1.0;
      bool aperta = false;
      bool rimastaAperta = false;
      // The callback runs once the settings dialog shows. It types 0.5 and presses Enter; if the
      // dialog is still open, it notes that and rejects it so the test does not hang.
      test::QuandoAperta<TFormImpostazioni>(this, [&](TFormImpostazioni* f) {
        aperta = true;
        f->CostoColonna()->selectAll();
        QTest::keyClicks(f->CostoColonna(), QLocale().toString(0.5, 'f', 2));
        QTest::keyClick(f->focusWidget(), Qt::Key_Return);
        rimastaAperta = f->isVisible();
        if (rimastaAperta) f->reject();
      });
      // The main window has the keys again (the desktop's window manager
      // gives them back when a dialog closes; the offscreen platform needs
      // telling): "&Impostazioni", its first command "Varie", Enter.
      principale->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(principale));
      // Fallback for when the activation did not take.
      if (QApplication::activeWindow() != principale) QApplication::setActiveWindow(principale);
      QTest::keyClick(principale, Qt::Key_I, Qt::AltModifier);
      QVERIFY(QApplication::activePopupWidget() != nullptr);
      QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
      QVERIFY(aperta);
      QVERIFY(!rimastaAperta);
      QCOMPARE(messaggi.contati, 0);
      QCOMPARE(c.CostoColonna, 0.5);
      QVERIFY(std::filesystem::exists(file));
    }
    avvio.Principale()->close();
  }

  void aFailedSaveIsReportedAndTheSettingsStay() {
    QTemporaryDir d;
    // The configuration "folder" is a file: nothing can be written in it.
    QFile ostacolo(d.filePath(QStringLiteral("config")));
    QVERIFY(ostacolo.open(QIODevice::WriteOnly));
    ostacolo.close();
    // The configuration file would live under that plain file, so saving must fail.
    const std::filesystem::path file =
        TConfigurazione::NomeFile(d.filePath(QStringLiteral("config")).toStdString());
    T_ArchivioColonne archivio;
    TConfigurazione c;
    c.Sfondo.Imposta(CreaSfondo(d).toStdString());
    TFormImpostazioni f(c, file, archivio, nullptr);
    f.show();
    f.CostoColonna()->setValue(0.5);
    test::TRispostaOk risposta;
    Clicca(f, "OK");
    QTRY_COMPARE(risposta.contati, 1);
    QCOMPARE(risposta.testo, QStringLiteral("Impossibile Salvare la Configurazione"));
    // The failed save is reported, yet the dialog still ends as accepted and the live
    // configuration keeps 0.5.
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(c.CostoColonna, 0.5);
  }

  // No keyring here (no session bus, no secret service): requests answer
  // "not found", nothing is remembered and no message appears.
  void withoutAKeyringThePasswordIsNotRemembered() {
    const QString utente =
        QStringLiteral("prova-calvendo-%1").arg(QCoreApplication::applicationPid());
    TPortachiavi portachiavi;
    QCOMPARE(TPortachiavi::Servizio(), QStringLiteral("Quorvane Calvendo"));
    // The key is a fixed prefix followed by the user name with no separator.
    QCOMPARE(TPortachiavi::Chiave(QStringLiteral("rossi")), QStringLiteral("Microgamerossi"));

    QSignalSpy letta(&portachiavi, &TPortachiavi::PasswordLetta);
    // PasswordLetta carries the user, whether a password was found, and the password itself.
    portachiavi.LeggiPassword(utente);
    // The signal may come before wait is reached, hence the count check first.
    QVERIFY(letta.count() == 1 || letta.wait(60000));
    QCOMPARE(letta.at(0).at(0).toString(), utente);
    QVERIFY(!letta.at(0).at(1).toBool());
    QVERIFY(letta.at(0).at(2).toString().isEmpty());
    // Once answered, no request is left pending.
    QCOMPARE(portachiavi.RichiesteInCorso(), 0);

    // The dialog hands a changed password to the keyring and closes at once.
    QTemporaryDir d;
    const std::filesystem::path file = TConfigurazione::NomeFile(d.path().toStdString());
    T_ArchivioColonne archivio;
    TConfigurazione c;
    c.Sfondo.Imposta(CreaSfondo(d).toStdString());
    // With a keyring passed in, a changed password goes to it on OK.
    TFormImpostazioni f(c, file, archivio, &portachiavi);
    f.show();
    Scrivi(f.MicrogameUserID(), utente);
    Scrivi(f.MicrogamePassword(), QStringLiteral("Segreto-Xq7"));
    QSignalSpy scritta(&portachiavi, &TPortachiavi::PasswordScritta);
    Clicca(f, "OK");
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(c.Microgame.Password, std::string("Segreto-Xq7"));
    QVERIFY(scritta.count() == 1 || scritta.wait(60000));
    // No message box remains, whatever the keyring answered.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(!Contenuto(file).contains("Segreto-Xq7"));
    // A desktop that does have a keyring keeps no trace of the test.
    if (scritta.at(0).at(1).toBool()) {
      // The second argument of PasswordScritta tells whether the write succeeded. Only then is an
      // empty password written over it, and its own signal awaited.
      portachiavi.ScriviPassword(utente, QString());
      QVERIFY(scritta.count() == 2 || scritta.wait(60000));
    }

    // The start-up request leaves a password of this run alone.
    TMicrogame m;
    m.UserID.Imposta(utente.toStdString());
    QObject proprietario;
    // The request lives as a TPortachiavi child of proprietario, gone once it has answered.
    // Nothing is stored for this user, so the password stays empty.
    RichiediPasswordMicrogame(m, &proprietario);
    QTRY_VERIFY_WITH_TIMEOUT(proprietario.findChild<TPortachiavi*>() == nullptr, 60000);
    QVERIFY(m.Password.empty());
  }

  void theMainWindowOpensTheDialog() {
    QTemporaryDir d;
    QDir().mkpath(d.path() + "/programma");
    const std::filesystem::path r = d.path().toStdString();
    TAvvioProgramma avvio;
    struct : IAvvisi {
      void Mostra(TipoAvviso, std::string_view) override {}
    } avvisi;
    QVERIFY(
        avvio.Inizializza({r / "programma", r / "config", r / "Documenti", r / "dati"}, avvisi));
    QSignalSpy pronto(&avvio, &TAvvioProgramma::Pronto);
    avvio.Avvia({}, 0);
    QVERIFY(pronto.count() == 1 || pronto.wait(60000));
    auto* azione = avvio.Principale()->findChild<QAction*>(QStringLiteral("Impostazioni"));
    QVERIFY(azione);
    // The action named Impostazioni carries the menu text Varie.
    QCOMPARE(azione->text(), QStringLiteral("Varie"));
    bool aperta = false;
    // Queued before trigger, the check runs while the dialog is modal. It expects the default cost
    // 1.0 and then rejects the dialog.
    QTimer::singleShot(0, [&aperta] {
      auto* f = qobject_cast<TFormImpostazioni*>(QApplication::activeModalWidget());
      aperta = f != nullptr;
      if (f) {
        QCOMPARE(f->CostoColonna()->value(), 1.0);
        f->reject();
      }
    });
    azione->trigger();
    QVERIFY(aperta);
    avvio.Principale()->close();
  }
};

QTEST_MAIN(TestImpostazioni)
#include "test_ui_impostazioni.moc"
