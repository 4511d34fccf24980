// The archive maintenance windows driven offscreen: contests edited, added
// and removed in "Aggiornamento Archivio" and the file that "Ok" writes (or
// that "Annulla" leaves), a range exported, backups written and restored and
// a damaged one refused, league results imported, the archive view with the
// conditions' scores kept between openings, and the main window's
// "Archivio" menu opening them.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "archive/BackupArchivio.h"
#include "conditions/CondizioniSegni.h"
#include "document/Contesto.h"
#include "model/Data.h"
#include "tests/Aiuti.h"
#include "tests/FixtureArchivio.h"
#include "tests/ui/AiutiFinestre.h"
#include "ui/FormAggiornamentoArchivio.h"
#include "ui/FormEsportazioneArchivio.h"
#include "ui/FormPrinc.h"
#include "ui/FormSaver.h"
#include "ui/FormVisualizzazioneArchivio.h"
#include "ui/MenuArchivio.h"

using namespace calvendo;
using namespace calvendo::ui;
using calvendo::test::P;
using calvendo::test::Rispondi;
using calvendo::test::RispostaMessaggio;

namespace {

// Reads the whole file as raw bytes, so the tests can compare a file exactly before and after an
// action. If the file cannot be opened, both iterators are at end at once and the result is an
// empty string.
std::string Leggi(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One temporary folder and one program context per test, so no slot shares files or state with
// another. The folder must stay declared before the context: members are built in declaration
// order, and the context's initializer reads the folder's path.
struct Ambiente {
  QTemporaryDir dir;
  TContestoProgramma c{test::CartelleDiProva(dir.path().toStdString())};
  // The archive file that Salva writes and that "Ok" or a restore rewrites, under the shared data
  // folder's contests folder.
  std::filesystem::path FileArchivio() const {
    return CartellaConcorsi(c.Cartelle.DatiCondivisi) / kNomeFileArchivio;
  }
  // Contests of 2023 numbered 50-52 and of 2024 numbered 1-2, a week apart,
  // saved as the program's archive; the statistics window covers them all.
  void Archivio() {
    // One column per contest; the same index picks its year and number in the two arrays below.
    const char* colonne[] = {"1 1 1 1 1 1 1 1 1 1 1 1 . . .", "X X X X X X X X X X X X . . .",
                             "2 2 2 2 2 2 2 2 2 2 2 2 . . .", "1 X 2 1 X 2 1 X 2 1 X 2 . . .",
                             "2 X 1 2 X 1 2 X 1 2 X 1 . . ."};
    const int anni[] = {2023, 2023, 2023, 2024, 2024};
    const int numeri[] = {50, 51, 52, 1, 2};
    for (int i = 0; i < 5; ++i) {
      T_Concorso k;
      // Dates run a week apart from 17 December 2023: the 17th, 24th and 31st, then 7 and 14
      // January 2024. This is why index 3 falls in 2024 even though it is only the fourth date.
      k.Data = DataDaGiorno(2023, 12, 17) + 7.0 * i;
      k.Numero = static_cast<std::uint8_t>(numeri[i]);
      k.Colonna = P(colonne[i]);
      k.Schedina[1].SquadraCasa.Imposta("Casa " + std::to_string(i));
      // QCOMPARE here records the failure and returns from Archivio only. The calling test carries
      // on without the later contests.
      QCOMPARE(k.Anno(), anni[i]);
      c.Archivio.Inserisci(k);
    }
    // The file is saved before any window opens, so tests that read FileArchivio see these five
    // contests.
    QVERIFY(c.Archivio.Salva());
    c.Configurazione.InfoStatistiche.AggiornaClasseDiConcorsi(c.Archivio);
  }
};

// Answers the next message boxes in turn with the given buttons, keeping
// their texts.
void RispondiInOrdine(QObject* contesto, std::vector<QMessageBox::StandardButton> pulsanti,
                      QStringList& testi) {
  // Message boxes are modal, so the click that opens one does not return until the box is
  // answered. A timer polling every 5 ms runs inside the box's own event loop and answers it from
  // there.
  auto* sonda = new QTimer(contesto);
  sonda->setInterval(5);
  // Remembers the last box answered. A clicked box can stay visible for a few more ticks, and
  // without this it would be answered twice. QPointer turns null once that box is deleted.
  auto ultimo = std::make_shared<QPointer<QMessageBox>>();
  QObject::connect(sonda, &QTimer::timeout, contesto, [sonda, pulsanti, &testi, ultimo] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible() || box == *ultimo) return;
    *ultimo = box;
    // The number of texts gathered so far is the index of the button for this box. With {Yes, Ok},
    // the first box gets Yes and the second gets Ok, and the timer then stops and deletes itself.
    const auto k = static_cast<std::size_t>(testi.size());
    testi << box->text();
    if (k + 1 >= pulsanti.size()) {
      sonda->stop();
      sonda->deleteLater();
    }
    box->button(pulsanti[k])->click();
  });
  sonda->start();
}

// The match number counts from 1, so match 1 is row 0.
QTableWidgetItem* Cella(TFormAggiornamentoArchivio& f, int partita, int colonna) {
  return f.Partite()->item(partita - 1, colonna);
}
// Column indexes in the match table; column 2, holding the away team, is used directly below.
constexpr int kCasa = 1, kGolCasa = 3, kGolFuori = 4, kSegno = 5;

}  // namespace

// Each slot builds its own Ambiente, so slots can run in any order.
class TestManutenzioneArchivio : public QObject {
  Q_OBJECT
 private slots:
  void AggiornamentoModificaNavigaESalva();
  void AggiornamentoRifiutaEAnnulla();
  void AggiornamentoConLaTastiera();
  void EsportazioneDiUnIntervallo();
  void BackupERipristino();
  void ImportazioneDeiRisultatiReali();
  void VistaConservataFraLeAperture();
  void MenuArchivioApreLeFinestre();
};

void TestManutenzioneArchivio::AggiornamentoModificaNavigaESalva() {
  Ambiente a;
  a.Archivio();
  a.c.Sistema->Schedina[1].SquadraCasa.Imposta("Inter");
  a.c.Sistema->Schedina[23].SquadraFuoriCasa.Imposta("Milan");
  TFormAggiornamentoArchivio f(a.c);
  f.show();
  // Index 4 of five, counting from 0, is 2024/2, whose first sign in its column is 2.
  QCOMPARE(f.Corrente(), 4);  // the newest contest
  QCOMPARE(f.Numero()->value(), 2);
  QCOMPARE(Cella(f, 1, kSegno)->text(), QStringLiteral("2"));
  QCOMPARE(Cella(f, 1, kCasa)->text(), QStringLiteral("Casa 4"));

  // A sign typed in lower case is stored upper case; goals and a team.
  Cella(f, 2, kSegno)->setText(QStringLiteral("x"));
  // The cell is rewritten as soon as its text changes, so the upper case is visible at once.
  QCOMPARE(Cella(f, 2, kSegno)->text(), QStringLiteral("X"));
  Cella(f, 3, kSegno)->setText(QStringLiteral("7"));  // not a sign: cleared
  QCOMPARE(Cella(f, 3, kSegno)->text(), QString());
  Cella(f, 3, kSegno)->setText(QStringLiteral("*"));
  Cella(f, 13, kGolCasa)->setText(QStringLiteral("3"));
  Cella(f, 13, kGolFuori)->setText(QStringLiteral("2"));
  f.Quota()->setValue(1234.5);
  // Leaving a contest stores the window's edits into the in-memory archive, which is why the check
  // below comes after the move. The expected column holds the typed X, a dot where "*" was typed,
  // and 3-2 for match 13 from its goals.
  QTest::mouseClick(f.Pulsante("Precedente"), Qt::LeftButton);
  QCOMPARE(f.Corrente(), 3);
  const T_Concorso& modificato = a.c.Archivio.Concorso(4);
  QCOMPARE(modificato.Colonna, P("2 X . 2 X 1 2 X 1 2 X 1 3-2 . ."));
  QCOMPARE(modificato.Quote.Quota, 1234.5);

  // A year back from 2024/1: every 2023 number is higher, so the first of
  // 2023; a year on from 2023/50: the highest 2024 number below 50.
  QTest::mouseClick(f.Pulsante("AnnoPrecedente"), Qt::LeftButton);
  QCOMPARE(f.Corrente(), 0);
  QTest::mouseClick(f.Pulsante("AnnoSuccessivo"), Qt::LeftButton);
  QCOMPARE(f.Corrente(), 4);

  // The team names of the current ticket.
  QTest::mouseClick(f.Pulsante("BtnAcquisisce"), Qt::LeftButton);
  QCOMPARE(Cella(f, 1, kCasa)->text(), QStringLiteral("Inter"));
  QCOMPARE(f.Partite()->item(14, 2)->text(), QStringLiteral("Milan"));

  // A new contest a week after the last, then removed again with "Sì".
  QTest::mouseClick(f.Pulsante("Aggiungi"), Qt::LeftButton);
  QCOMPARE(a.c.Archivio.NumeroDiConcorsi(), 6);
  QCOMPARE(f.Corrente(), 5);
  QCOMPARE(f.Numero()->value(), 3);
  QCOMPARE(f.Data()->date(), QDate(2024, 1, 21));
  // The answer is armed before the click, since Elimina's question blocks the click until it
  // closes.
  RispostaMessaggio domanda;
  Rispondi(&f, QMessageBox::Yes, domanda);
  QTest::mouseClick(f.Pulsante("Elimina"), Qt::LeftButton);
  QVERIFY(domanda.Vista);
  // The text is matched exactly, trailing space included.
  QCOMPARE(domanda.Testo, QStringLiteral("Vuoi eliminare il concorso in esame ? "));
  QCOMPARE(a.c.Archivio.NumeroDiConcorsi(), 5);
  // Removing the last contest, index 5, leaves the window on the one before it.
  QCOMPARE(f.Corrente(), 4);

  // "Ok" writes the archive; read again it is what the window left.
  QTest::mouseClick(f.Pulsante("Ok"), Qt::LeftButton);
  // The reloaded file must equal memory, so contest 4 keeps the Inter name and the 1234.5 quota on
  // disk.
  QCOMPARE(f.result(), int(QDialog::Accepted));
  T_ArchivioColonne riletto;
  QVERIFY(riletto.CaricaFile(a.FileArchivio()));
  QCOMPARE(ContenutoArchivio(riletto), ContenutoArchivio(a.c.Archivio));
  QCOMPARE(riletto.Concorso(4).Schedina[1].SquadraCasa.Testo(), std::string("Inter"));
  QCOMPARE(riletto.Concorso(4).Quote.Quota, 1234.5);
}

void TestManutenzioneArchivio::AggiornamentoRifiutaEAnnulla() {
  Ambiente a;
  a.Archivio();
  // Snapshots of the file bytes and the in-memory contents, taken before any edit, to check that
  // nothing leaks through.
  const std::string file = Leggi(a.FileArchivio());
  const std::string memoria = ContenutoArchivio(a.c.Archivio);
  TFormAggiornamentoArchivio f(a.c);
  f.show();

  struct Caso {
    const char* descrizione;
    std::function<void()> modifica;
    const char* messaggio;
  };
  // 24 December 2023 is the date of contest index 1, so giving it to contest 4 makes a duplicate.
  const Caso casi[] = {
      {"data di un altro concorso", [&] { f.Data()->setDate(QDate(2023, 12, 24)); },
       "Il concorso è già presente in memoria"},
      {"segno doppio", [&] { Cella(f, 4, kSegno)->setData(Qt::EditRole, QStringLiteral("1X")); },
       "La colonna vincente non è valida"},
      {"segno mancante", [&] { Cella(f, 12, kSegno)->setText(QString()); },
       "La colonna vincente non è valida"},
      {"gol non validi", [&] { Cella(f, 14, kGolCasa)->setText(QStringLiteral("x")); },
       "I gol inseriti non sono validi"},
  };
  for (const Caso& caso : casi) {
    // Reshows the stored contest 4, which drops the previous case's invalid edit from the view
    // before the next case.
    f.Mostra(4);
    caso.modifica();
    RispostaMessaggio r;
    Rispondi(&f, QMessageBox::Ok, r);
    QTest::mouseClick(f.Pulsante("Successivo"), Qt::LeftButton);  // disabled on the last...
    QTest::mouseClick(f.Pulsante("Primo"), Qt::LeftButton);       // ... this one moves
    QVERIFY2(r.Vista, caso.descrizione);
    QCOMPARE(r.Testo, QString::fromUtf8(caso.messaggio));
    QCOMPARE(f.Corrente(), 4);  // the window stays on the contest
    // A refused move changes nothing in memory.
    QCOMPARE(ContenutoArchivio(a.c.Archivio), memoria);
  }

  // Edits accepted in memory, then "Annulla": the archive is as it was, in
  // memory and on disk.
  f.Mostra(4);
  // Three changes are accepted in memory: a sign, an added contest, and contest 0 removed with
  // "Sì". The next check proves that memory did change.
  Cella(f, 1, kSegno)->setText(QStringLiteral("1"));
  QTest::mouseClick(f.Pulsante("Aggiungi"), Qt::LeftButton);
  QTest::mouseClick(f.Pulsante("Primo"), Qt::LeftButton);
  RispostaMessaggio si;
  Rispondi(&f, QMessageBox::Yes, si);
  QTest::mouseClick(f.Pulsante("Elimina"), Qt::LeftButton);
  QVERIFY(ContenutoArchivio(a.c.Archivio) != memoria);
  // "Annulla" must undo every change in memory and leave the file byte for byte as it was.
  QTest::mouseClick(f.Pulsante("Annulla"), Qt::LeftButton);
  QCOMPARE(f.result(), int(QDialog::Rejected));
  QCOMPARE(ContenutoArchivio(a.c.Archivio), memoria);
  QCOMPARE(Leggi(a.FileArchivio()), file);
}

void TestManutenzioneArchivio::AggiornamentoConLaTastiera() {
  Ambiente a;
  a.Archivio();
  TFormAggiornamentoArchivio f(a.c);
  f.show();
  // Key presses and Alt mnemonics reach the dialog only while it is the active window, so the test
  // waits for that first.
  QApplication::setActiveWindow(&f);
  QVERIFY(QTest::qWaitForWindowActive(&f));
  // A sign typed into a cell, the editor still open, then Alt+O: the typed
  // sign counts. A letter that is no sign does not get in.
  QTableWidget* t = f.Partite();
  t->setFocus();
  // Row 5 is match 6, whose stored sign in 2024/2 ("2 X 1 2 X 1 …") is 1, the value the editor
  // shows below.
  t->setCurrentCell(5, kSegno);
  QTest::keyClick(t, Qt::Key_F2);
  QWidget* editor = QApplication::focusWidget();
  QVERIFY(qobject_cast<QLineEdit*>(editor) != nullptr);
  // Selecting all lets the typed letter replace the old sign instead of being appended.
  qobject_cast<QLineEdit*>(editor)->selectAll();
  QTest::keyClicks(editor, QStringLiteral("k"));
  QCOMPARE(qobject_cast<QLineEdit*>(editor)->text(), QStringLiteral("1"));  // refused
  QTest::keyClicks(editor, QStringLiteral("x"));
  QCOMPARE(qobject_cast<QLineEdit*>(editor)->text(), QStringLiteral("x"));
  QTest::keyClick(editor, Qt::Key_O, Qt::AltModifier);
  QTRY_COMPARE(f.result(), int(QDialog::Accepted));  // a mnemonic clicks a moment later
  // Match 6 (row 5) is read back as Segni[6], both in memory and in the file that Alt+O caused to
  // be written.
  QCOMPARE(a.c.Archivio.Concorso(4).Colonna.Segni[6], kSegnoX);
  T_ArchivioColonne riletto;
  QVERIFY(riletto.CaricaFile(a.FileArchivio()));
  QCOMPARE(riletto.Concorso(4).Colonna.Segni[6], kSegnoX);
}

void TestManutenzioneArchivio::EsportazioneDiUnIntervallo() {
  Ambiente a;
  a.Archivio();
  const QString uscita = a.dir.filePath(QStringLiteral("scelto"));
  // The archive is passed straight in; the second argument is the temporary folder.
  TFormEsportazioneArchivio f(a.c.Archivio, a.dir.path());
  // Replaces the file dialog with a lambda, so the test runs without user input.
  f.SceltaFile = [&](QWidget*, const TDialogoFile& d) {
    // QCOMPARE returns from its enclosing function on failure, and this lambda must return a
    // QString. Wrapping the check in a void lambda gives QCOMPARE a function it can return from.
    [&] { QCOMPARE(d.Estensione, QStringLiteral("txt")); }();
    return uscita;  // the extension is added
  };
  f.show();
  // The defaults: the whole archive.
  QCOMPARE(f.Intervallo().Numero(), 5);
  // From the last contest of 2023 to the first of 2024: two lines.
  f.Anno1()->setValue(2023);
  f.Numero1()->setValue(52);
  f.Anno2()->setValue(2024);
  f.Numero2()->setValue(1);
  RispostaMessaggio r;
  Rispondi(&f, QMessageBox::Ok, r);
  // The completion box is answered before the click, since it blocks Esporta.
  QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Esporta")), Qt::LeftButton);
  QCOMPARE(r.Testo, QStringLiteral("Esportazione Completata."));
  // Each line carries the twelve signs without spaces or dots: 2023/52 is all 2, and 2024/1 is 1X2
  // repeated.
  QCOMPARE(Leggi(std::filesystem::path((uscita + QStringLiteral(".txt")).toStdString())),
           std::string("Stagione : 2023  Concorso Nº52 : 222222222222 \n"
                       "Stagione : 2024  Concorso Nº1 : 1X21X21X21X2 \n"));

  // A file that cannot be created says so.
  f.Formato(TFormatoEsportazione::Colonne)->setChecked(true);
  f.SceltaFile = [&](QWidget*, const TDialogoFile&) {
    return a.dir.filePath(QStringLiteral("manca/a.Bcl"));
  };
  RispostaMessaggio errore;
  Rispondi(&f, QMessageBox::Ok, errore);
  QVERIFY(!f.Esporta());
  QVERIFY(errore.Testo.startsWith(
      QStringLiteral("Errore durante la creazione del file o nome del file non valido")));
}

void TestManutenzioneArchivio::BackupERipristino() {
  Ambiente a;
  a.Archivio();
  const std::string originale = Leggi(a.FileArchivio());
  const QString cartellaBackup = a.dir.filePath(QStringLiteral("backup"));
  // The destination folder must exist before the backup is written into it.
  QVERIFY(QDir().mkpath(cartellaBackup));
  TScelteArchivio scelte;
  QString titolo;
  scelte.Cartella = [&](QWidget*, const QString& t, const QString&) {
    titolo = t;
    return cartellaBackup;
  };
  QWidget finestra;
  QStringList fatto;
  // Answers the single success message that the backup shows.
  RispondiInOrdine(&finestra, {QMessageBox::Ok}, fatto);
  QVERIFY(EseguiBackupArchivio(a.c, &finestra, scelte));
  QCOMPARE(titolo, QStringLiteral("Selezionare la directory di destinazione"));
  QVERIFY(fatto.value(0).startsWith(QStringLiteral("Backup effettuato con successo.")));
  // The zip is named from today's date through NomeBackup.
  const QString zip =
      cartellaBackup + QLatin1Char('/') + QString::fromStdString(NomeBackup(Oggi()));
  QVERIFY(QFileInfo::exists(zip));

  // The archive changes; a damaged backup is refused and changes nothing.
  a.c.Archivio.Rimuovi(0);
  QVERIFY(a.c.Archivio.Salva());
  const std::string cambiato = Leggi(a.FileArchivio());
  const QString guasto = a.dir.filePath(QStringLiteral("guasto.zip"));
  {
    const std::string b = Leggi(zip.toStdString());
    // The last 30 bytes of the good zip are cut off. The ofstream is a temporary, so it is flushed
    // and closed at the end of this statement, before the restore reads the file.
    std::ofstream(guasto.toStdString(), std::ios::binary) << b.substr(0, b.size() - 30);
  }
  scelte.File = [&](QWidget*, const TDialogoFile&) { return guasto; };
  QStringList risposte;  // no question first: the damage is told at once
  RispondiInOrdine(&finestra, {QMessageBox::Ok}, risposte);
  QVERIFY(!EseguiRipristinoArchivio(a.c, &finestra, scelte));
  // Only one box appears: the damage is reported before any confirmation is asked.
  QCOMPARE(risposte.size(), 1);
  QVERIFY2(risposte[0].startsWith(QStringLiteral(
               "Errore durante il ripristino degli archivi.\nControllare che la cartella "
               "selezionata contenga i files dell'archivio.")),
           qPrintable(risposte[0]));
  QVERIFY(risposte[0].contains(QStringLiteral("danneggiato")));
  // The refused restore leaves both the file and the four contests in memory untouched.
  QCOMPARE(Leggi(a.FileArchivio()), cambiato);
  QCOMPARE(a.c.Archivio.NumeroDiConcorsi(), 4);

  // "No" to the question restores nothing; the good backup with "Sì" does.
  scelte.File = [&](QWidget*, const TDialogoFile&) { return zip; };
  QStringList no;
  // Answering "No" to the confirmation makes the restore return false and keeps the changed file.
  RispondiInOrdine(&finestra, {QMessageBox::No}, no);
  QVERIFY(!EseguiRipristinoArchivio(a.c, &finestra, scelte));
  QCOMPARE(Leggi(a.FileArchivio()), cambiato);
  QStringList si;
  // Two boxes this time: the question, comparing 4 current contests with 5 in the backup, answered
  // Yes, then the completion message, answered Ok.
  RispondiInOrdine(&finestra, {QMessageBox::Yes, QMessageBox::Ok}, si);
  QVERIFY(EseguiRipristinoArchivio(a.c, &finestra, scelte));
  QVERIFY(si.value(0).contains(QStringLiteral("attuale (4 concorsi)")));
  QVERIFY(si.value(0).contains(QStringLiteral("backup (5 concorsi)")));
  QVERIFY(
      si.value(1).startsWith(QStringLiteral("Gli archivi sono stati ripristinati correttamente.")));
  QCOMPARE(Leggi(a.FileArchivio()), originale);
  // The in-memory contents must equal the restored file's bytes, so memory is reloaded as well as
  // the file.
  QCOMPARE(ContenutoArchivio(a.c.Archivio), originale);
  // The statistics window that covered the whole archive covers it again.
  QVERIFY(a.c.Configurazione.InfoStatistiche.ClasseDiConcorsiStandard(a.c.Archivio));
}

void TestManutenzioneArchivio::ImportazioneDeiRisultatiReali() {
  const std::filesystem::path dati = test::CartellaDatiCalcio();
  // Depends on a folder of league data outside the temporary folder; the test is skipped when that
  // folder is absent.
  if (!std::filesystem::is_directory(dati)) QSKIP("dati dei campionati assenti");
  Ambiente a;
  // A new user: the archive file is missing, the archive holds the one
  // empty contest of today.
  a.c.Archivio.Carica();
  QCOMPARE(a.c.Archivio.NumeroDiConcorsi(), 1);
  a.c.Configurazione.InfoStatistiche.AggiornaClasseDiConcorsi(a.c.Archivio);

  TScelteArchivio scelte;
  scelte.Cartella = [&](QWidget*, const QString&, const QString&) {
    return QString::fromStdString(dati.string());
  };
  QWidget finestra;
  QStringList r;
  RispondiInOrdine(&finestra, {QMessageBox::Ok}, r);
  QVERIFY(EseguiImportaRisultati(a.c, &finestra, scelte));
  const QString testo = r.value(0);
  QVERIFY2(testo.startsWith(QStringLiteral("Importazione completata.")), qPrintable(testo));
  QVERIFY(testo.contains(QStringLiteral("Stagione 2021-22 saltata: manca it.2.json")));
  const int n = a.c.Archivio.NumeroDiConcorsi();
  // The real data yield more than 200 contests; the message must report exactly the number added.
  QVERIFY(n > 200);
  QVERIFY(testo.contains(QStringLiteral("Concorsi aggiunti: %1").arg(n)));
  T_ArchivioColonne riletto;
  QVERIFY(riletto.CaricaFile(a.FileArchivio()));
  QCOMPARE(ContenutoArchivio(riletto), ContenutoArchivio(a.c.Archivio));
  // The statistics window now covers the real archive.
  QVERIFY(a.c.Configurazione.InfoStatistiche.ClasseDiConcorsiStandard(a.c.Archivio));

  QStringList ancora;
  RispondiInOrdine(&finestra, {QMessageBox::Ok}, ancora);
  // A second import of the same data adds nothing, returns false, and leaves the count at n.
  QVERIFY(!EseguiImportaRisultati(a.c, &finestra, scelte));
  QVERIFY(ancora.value(0).contains(QStringLiteral("Concorsi aggiunti: 0")));
  QCOMPARE(a.c.Archivio.NumeroDiConcorsi(), n);
}

void TestManutenzioneArchivio::VistaConservataFraLeAperture() {
  Ambiente a;
  a.Archivio();
  // Rows start at 2023/51: 51, 52, 2024/1 and 2024/2 make four rows, plus the footer.
  a.c.Configurazione.InfoStatistiche.ClasseDiConcorsi.Numero.Min = 51;  // 2023/51 on
  // A reference dynamic_cast throws if condition 1 is not a T_NumeroDiSegni, which fails the test.
  auto& ns = dynamic_cast<T_NumeroDiSegni&>(*a.c.Condizionamenti->Gestore.ListaCondizioni[1]);
  ns.Quantita(0).ImpostaStato(true, 4, kAccettato);  // four "1"
  TFormSaverLoc saver;

  // Ripristina must come before show and Acquisisce after accept. The saver carries the user's
  // choices from one opening to the next.
  auto apri = [&](const std::function<void(TFormVisualizzazioneArchivio&)>& azione) {
    TFormVisualizzazioneArchivio f(*a.c.Sistema);
    saver.Ripristina(f);
    f.show();
    azione(f);
    f.accept();
    saver.Acquisisce(f);
  };
  apri([&](TFormVisualizzazioneArchivio& f) {
    QCOMPARE(f.Griglia()->rowCount(), 4 + 1);  // 2023/51 .. 2024/2 and the footer
    QCOMPARE(f.Griglia()->horizontalHeaderItem(7)->text(), QStringLiteral("Segni 1 pt"));
    // 1X21X21X21X2 has four 1s, so 2024/1 meets the accepted count and is coloured green below;
    // 2023/51, all X with no 1s, is red.
    QCOMPARE(f.Griglia()->item(2, 7)->text(), QStringLiteral("4"));  // 2024/1: 1X21X2...
    f.Esatti()->setChecked(true);
    f.Errati()->setChecked(true);
    QCOMPARE(f.Griglia()->item(2, 7)->background().color(), QColor(150, 230, 150));
    QCOMPARE(f.Griglia()->item(0, 7)->background().color(), QColor(240, 140, 140));
    f.Famiglie()->item(static_cast<int>(TFamigliaVista::Ripetizioni))->setSelected(true);
    QVERIFY(f.Vista().Colonne.size() > 6);
    f.Calcola()->setCurrentIndex(2);
    // Option 2 shows maxima in the footer. Both 2024/1 and 2024/2 have four 1s, and 2023's rows
    // have none, so the maximum is 4.
    QCOMPARE(f.Griglia()->item(4, 4)->text(), QStringLiteral("Valori Massimi"));
    QCOMPARE(f.Griglia()->item(4, 7)->text(), QStringLiteral("4"));
  });
  // The second opening has the user's choices back and works the figures
  // out again, on an archive changed meanwhile.
  a.c.Archivio.Concorso(4).Colonna = P("1 1 1 1 1 1 1 1 1 1 1 1 . . .");
  apri([&](TFormVisualizzazioneArchivio& f) {
    QVERIFY(f.Esatti()->isChecked());
    QCOMPARE(f.Calcola()->currentIndex(), 2);
    QVERIFY(f.Famiglie()->item(static_cast<int>(TFamigliaVista::Ripetizioni))->isSelected());
    QCOMPARE(f.Griglia()->item(3, 7)->text(), QStringLiteral("12"));
  });
}

void TestManutenzioneArchivio::MenuArchivioApreLeFinestre() {
  Ambiente a;
  a.Archivio();
  TFormPrinc w(a.c, QString());
  w.show();
  const char* voci[] = {"AggiornamentoArchivio", "VisualizzazioneCondizioni", "BackupArchivio",
                        "RipristinoArchivio",    "EsportazioneArchivio",      "ImportaRisultati"};
  // Every archive menu entry must exist and be enabled with a loaded archive.
  for (const char* nome : voci) {
    QAction* azione = w.Azione(QString::fromLatin1(nome));
    QVERIFY2(azione != nullptr, nome);
    QVERIFY2(azione->isEnabled(), nome);
  }
  bool aperta = false;
  // The handler is registered before trigger because each window is modal. trigger returns only
  // after the handler has closed it.
  test::QuandoAperta<TFormAggiornamentoArchivio>(&w, [&](TFormAggiornamentoArchivio* f) {
    aperta = true;
    f->reject();
  });
  w.Azione(QStringLiteral("AggiornamentoArchivio"))->trigger();
  QVERIFY(aperta);
  aperta = false;
  test::QuandoAperta<TFormVisualizzazioneArchivio>(&w, [&](TFormVisualizzazioneArchivio* f) {
    // All five contests are shown, plus the footer, because Archivio made the statistics window
    // cover the whole archive.
    aperta = f->Griglia()->rowCount() == 5 + 1;
    f->accept();
  });
  w.Azione(QStringLiteral("VisualizzazioneCondizioni"))->trigger();
  QVERIFY(aperta);
  aperta = false;
  test::QuandoAperta<TFormEsportazioneArchivio>(&w, [&](TFormEsportazioneArchivio* f) {
    aperta = true;
    f->reject();
  });
  w.Azione(QStringLiteral("EsportazioneArchivio"))->trigger();
  QVERIFY(aperta);
}

// QTEST_MAIN builds the QApplication and runs each slot. The .moc include is required because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestManutenzioneArchivio)
#include "test_archivio_manutenzione.moc"
