// The championship commands of the main window: the "Campionati" menu, the
// ticket's "Incontri" button and the per-match analysis buttons, each opening
// its window on a small database and bringing the result back to the ticket.
#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "document/Contesto.h"
#include "document/Schedina.h"
#include "tests/Aiuti.h"
#include "tests/campionati/CampionatiDiProva.h"
#include "tests/ui/AiutiFinestre.h"
#include "ui/EditSchedina.h"
#include "ui/FormAnalisiCampionati.h"
#include "ui/FormGeneratorePicchetti.h"
#include "ui/FormPrinc.h"
#include "ui/FormSelezionaPartite.h"
#include "ui/MenuCampionati.h"

using namespace calvendo;
using namespace calvendo::ui;
using calvendo::test::QuandoAperta;
using calvendo::test::Rispondi;
using calvendo::test::RispostaMessaggio;

namespace {

// Each test builds one of these: a temporary folder, a program context whose folders lie inside
// it, and the test championships written into its championship folder. `pronto` records whether
// that writing succeeded, and the tests that read the data check it first.
struct Ambiente {
  QTemporaryDir dir;
  // Members are initialised in declaration order, so `dir` already exists when the context's
  // folders are derived from its path.
  TContestoProgramma c{test::CartelleDiProva(dir.path().toStdString())};
  bool pronto = false;
  Ambiente() {
    c.InfoCampionati = test::InfoCampionatiDiProva();
    pronto = test::CreaCampionatiDiProva(c.CartellaCampionati());
  }
};

// The ticket as the editor shows it, with match m set to casa-fuori.
void ScriviIncontro(TFormPrinc& w, int m, const std::string& casa, const std::string& fuori) {
  // The whole ticket is read from the editor, only match m's two team names are changed, and the
  // ticket is written back through `SetSchedina`. The later checks read the system's ticket, so
  // the change reaches it from the editor.
  T_Schedina s = w.EditSchedina()->GetSchedina();
  PartitaSchedina(s, m).SquadraCasa.Imposta(casa);
  PartitaSchedina(s, m).SquadraFuoriCasa.Imposta(fuori);
  w.EditSchedina()->SetSchedina(s);
}

// The home team's text of match m.
std::string Casa(const T_Schedina& s, int m) {
  return PartitaSchedina(s, m).SquadraCasa.Testo();
}
// The away team's text of match m.
std::string Fuori(const T_Schedina& s, int m) {
  return PartitaSchedina(s, m).SquadraFuoriCasa.Testo();
}

}  // namespace

// Each private slot is a test case run by `QTEST_MAIN`, and each builds its own `Ambiente`, so no
// data passes from one test to the next.
class TestCampionatiPrincipale : public QObject {
  Q_OBJECT

 private slots:
  // The menu is found by its visible text; if no top-level action has it, `campionati` stays null
  // and the `QVERIFY` ends the test. Separators are skipped, so the comparison sees only the
  // commands, in menu order, and each one must be enabled.
  void everyChampionshipCommandIsAvailable() {
    Ambiente a;
    TFormPrinc w(a.c, QString());
    QMenu* campionati = nullptr;
    for (QAction* m : w.menuBar()->actions()) {
      if (m->text() == QStringLiteral("Campionati")) campionati = m->menu();
    }
    QVERIFY(campionati != nullptr);
    QStringList voci;
    for (QAction* v : campionati->actions()) {
      if (v->isSeparator()) continue;
      voci.append(v->text());
      QVERIFY2(v->isEnabled(), qPrintable(v->text()));
    }
    QCOMPARE(voci, (QStringList{"Risultati", "Analisi", "Generazione Picchetto", "Backup",
                                "Ripristino", "Importa da football.json..."}));
    QVERIFY(w.EditSchedina()->findChild<QPushButton*>(QStringLiteral("Incontri"))->isEnabled());
    int pulsanti = 0;
    // Seven ticket positions, each looked up as `BtnPar<pos>`: a missing or disabled button fails
    // the test at once, so reaching 7 means every lookup passed.
    for (int pos : {1, 2, 6, 11, 16, 21, 23}) {
      auto* b = w.EditSchedina()->findChild<QToolButton*>(QStringLiteral("BtnPar%1").arg(pos));
      QVERIFY(b != nullptr);
      QVERIFY(b->isEnabled());
      ++pulsanti;
    }
    QCOMPARE(pulsanti, 7);
  }

  // Every "Internet" command and both validation commands have their
  // windows now; only the clients, the betting shop's data and the help are
  // still to come.
  void theOnlineCommandsAreAvailable() {
    Ambiente a;
    TFormPrinc w(a.c, QString());
    // These six actions must exist and must not carry the placeholder tooltip.
    for (const char* nome : {"AggiornamentoSchedina", "AggiornamentoConcorsi",
                             "AggiornamentoCampionati", "AggiornamentoProgramma",
                             "ConvalidaMemoria", "ConvalidaFile"}) {
      QAction* azione = w.Azione(QString::fromUtf8(nome));
      QVERIFY2(azione != nullptr, nome);
      QVERIFY2(azione->toolTip() != QStringLiteral("Non ancora disponibile in questa versione"),
               nome);
    }
    QStringList mancanti;
    // Every `QAction` in the window is scanned for the placeholder tooltip. The names are sorted,
    // so the result does not depend on child order, and it must be exactly these three.
    for (QAction* azione : w.findChildren<QAction*>()) {
      if (azione->toolTip() == QStringLiteral("Non ancora disponibile in questa versione"))
        mancanti.append(azione->objectName());
    }
    mancanti.sort();
    QCOMPARE(mancanti, (QStringList{"DatiRicevitoria", "Partecipanti", "Sommario"}));
  }

  void incontriFillsTheTicketFromTheChosenDate() {
    Ambiente a;
    QVERIFY(a.pronto);
    TFormPrinc w(a.c, QString());
    // Match 14 gets an old entry first, so that its emptying by the command can be seen
    // afterwards.
    ScriviIncontro(w, 14, "Vecchia", "Partita");
    bool vista = false;
    // The handler is registered before the click that opens the modal window. `vista` proves
    // afterwards that it really ran.
    QuandoAperta<TFormSelezionaPartite>(this, [&](TFormSelezionaPartite* f) {
      vista = true;
      // The latest date of the database: day 5 of "A", 10 matches.
      QCOMPARE(f->ComboData()->currentText(), QStringLiteral("18/10/2020"));
      QTest::mouseClick(f->BtnTutte(1), Qt::LeftButton);
      // After `BtnTutte(1)` the label counts 10 of the 15 ticket matches, the ten played on that
      // date.
      QCOMPARE(f->LabelIS()->text(), QStringLiteral("Selezionati : 10 di 15"));
      QTest::mouseClick(f->BtnOK(), Qt::LeftButton);
    });
    QTest::mouseClick(w.EditSchedina()->findChild<QPushButton*>(QStringLiteral("Incontri")),
                      Qt::LeftButton);
    QVERIFY(vista);
    // The ten matches in alphabetical order, the rest emptied; the editor
    // shows what the system holds.
    const T_Schedina& s = a.c.Sistema->Schedina;
    QCOMPARE(Casa(s, 1), std::string("Squadra01"));
    for (int m = 1; m <= 10; ++m) QVERIFY(!Casa(s, m).empty() && !Fuori(s, m).empty());
    // Matches 11 to 15 include match 14, so the old entry written above must be gone too.
    for (int m = 11; m <= 15; ++m) QVERIFY(Casa(s, m).empty() && Fuori(s, m).empty());
    // A strict `<` between each pair of neighbours proves both the alphabetical order and that no
    // team appears twice.
    for (int m = 1; m < 10; ++m) QVERIFY(Casa(s, m) < Casa(s, m + 1));
    // The editor's match 10 equals the system's, so the editor was refreshed with the result.
    QCOMPARE(Casa(w.EditSchedina()->GetSchedina(), 10), Casa(s, 10));
    QVERIFY(a.c.Sistema->Modificato);
  }

  void incontriCancelledChangesNothing() {
    Ambiente a;
    TFormPrinc w(a.c, QString());
    ScriviIncontro(w, 1, "Squadra01", "Squadra15");
    QuandoAperta<TFormSelezionaPartite>(this, [](TFormSelezionaPartite* f) {
      QTest::mouseClick(f->BtnTutte(1), Qt::LeftButton);
      // `reject()` closes the window as a cancel, after a selection had been made. Match 1 keeps
      // the entry written through the editor and match 2 stays empty.
      f->reject();
    });
    QTest::mouseClick(w.EditSchedina()->findChild<QPushButton*>(QStringLiteral("Incontri")),
                      Qt::LeftButton);
    const T_Schedina& s = a.c.Sistema->Schedina;
    QCOMPARE(Casa(s, 1), std::string("Squadra01"));
    QVERIFY(Casa(s, 2).empty());
  }

  void aMatchButtonAnalysesThatMatch() {
    Ambiente a;
    QVERIFY(a.pronto);
    TFormPrinc w(a.c, QString());
    // Match 8 of the ticket (position 12): the button of that row.
    ScriviIncontro(w, 8, " squadra01", "SQUADRA15 ");
    bool vista = false;
    QuandoAperta<TFormAnalisiCampionati>(this, [&](TFormAnalisiCampionati* f) {
      vista = true;
      QVERIFY(f->ModoPartita());
      QCOMPARE(f->Partita(), 8);
      QCOMPARE(f->windowTitle(), QStringLiteral("Analisi dell'incontro Squadra01-Squadra15"));
      f->reject();
    });
    QTest::mouseClick(w.EditSchedina()->findChild<QToolButton*>(QStringLiteral("BtnPar12")),
                      Qt::LeftButton);
    QVERIFY(vista);
  }

  void theGeneratorWritesThePercentagesOfTheTicket() {
    Ambiente a;
    QVERIFY(a.pronto);
    TFormPrinc w(a.c, QString());
    ScriviIncontro(w, 1, "Squadra01", "Squadra15");
    bool vista = false;
    QuandoAperta<TFormGeneratorePicchetti>(this, [&](TFormGeneratorePicchetti* f) {
      vista = true;
      // The generator window is checked only for its 12 grid rows before `BtnPicchetto` is
      // pressed.
      QCOMPARE(f->Griglia()->rowCount(), 12);
      QTest::mouseClick(f->BtnPicchetto(), Qt::LeftButton);
    });
    w.Azione(QStringLiteral("GenerazionePicchettoCampionati"))->trigger();
    QVERIFY(vista);
    // Season "A" has four played days: match 1 gets three percentages that
    // make 100; the editor shows them.
    const T_Valori& p = a.c.Sistema->Picchetto;
    // Only match 1 is checked: its three percentages, read from the system's `Picchetto`, sum to
    // exactly 100.
    QCOMPARE(p[1].Segno1 + p[1].SegnoX + p[1].Segno2, 100);
    QCOMPARE(w.EditSchedina()->GetPercentuali()[1].Segno1, p[1].Segno1);
  }

  // Import of a small football.json folder, backup of the database, a
  // damaged database, and the restore that brings the backup back.
  void importBackupAndRestoreFromTheMenu() {
    // This test has its own folder and context without the test championships, so the import
    // builds the database from nothing.
    QTemporaryDir dir;
    TContestoProgramma c{test::CartelleDiProva(dir.path().toStdString())};
    const std::filesystem::path radice = dir.path().toStdString();
    // The backup keeps the seasons of last year, this year and next year: the
    // season imported starts last year.
    const int anno = QDate::currentDate().year() - 1;
    // For example, a current year of 2025 gives anno 2024 and the season folder "2024-25".
    const std::string stagione = std::to_string(anno) + "-" + std::to_string((anno + 1) % 100);
    std::filesystem::create_directories(radice / "json" / stagione);
    const std::string a = std::to_string(anno);
    // Two matches of one league: round 1 with a final score of 2-1 and round 2 without a score.
    // This is why the restored season later shows one played day and two teams.
    std::ofstream(radice / "json" / stagione / "it.1.json")
        << "{\"name\":\"Serie A\",\"matches\":["
           "{\"round\":\"Matchday 1\",\"date\":\"" +
               a +
               "-08-18\",\"team1\":\"AC Milan\","
               "\"team2\":\"SS Lazio\",\"score\":{\"ft\":[2,1]}},"
               "{\"round\":\"Matchday 2\",\"date\":\"" +
               a +
               "-08-25\",\"team1\":\"SS Lazio\","
               "\"team2\":\"AC Milan\"}]}";
    // The returned `TScelteArchivio` has a folder chooser that ignores its parent and captions and
    // returns `percorso`, so no dialog opens. Its first member is left default.
    auto cartella = [](const QString& percorso) {
      return TScelteArchivio{
          {}, [percorso](QWidget*, const QString&, const QString&) { return percorso; }};
    };
    RispostaMessaggio esito;
    // The answer is armed before the command, which shows its message while running; the text is
    // read from `esito` afterwards.
    Rispondi(this, QMessageBox::Ok, esito);
    QVERIFY(EseguiImportaCampionati(c, nullptr,
                                    cartella(QString::fromStdString((radice / "json").string()))));
    QVERIFY(esito.Testo.startsWith(QStringLiteral("Importazione completata.")));
    // The list of nations follows the new database at once.
    QCOMPARE(c.InfoCampionati.NumeroNazioni, 8);
    QCOMPARE(c.InfoCampionati.Nazione(8)->Nome, std::string("Italia"));

    // The backup folder must exist before the backup writes `BackupCampionati.zip` into it.
    std::filesystem::create_directories(radice / "copia");
    RispostaMessaggio backup;
    Rispondi(this, QMessageBox::Ok, backup);
    QVERIFY(EseguiBackupCampionati(c, nullptr,
                                   cartella(QString::fromStdString((radice / "copia").string()))));
    QCOMPARE(backup.Testo, QStringLiteral("Backup effettuato con successo."));
    QVERIFY(std::filesystem::exists(radice / "copia" / "BackupCampionati.zip"));

    // A folder without the zip: the Part's message and nothing changed.
    RispostaMessaggio nessuno;
    Rispondi(this, QMessageBox::Ok, nessuno);
    // The json folder holds no zip, so the restore returns false.
    QVERIFY(!EseguiRipristinoCampionati(
        c, nullptr, cartella(QString::fromStdString((radice / "json").string()))));
    QCOMPARE(nessuno.Testo, QStringLiteral("Il percorso specificato non contiene archivi"));

    // The database folder is deleted and the information cleared, so anything read after the
    // restore can only come from the archive.
    std::filesystem::remove_all(c.CartellaCampionati());
    c.InfoCampionati = TInfoCampionati{};
    RispostaMessaggio ripristino;
    Rispondi(this, QMessageBox::Ok, ripristino);
    QVERIFY(EseguiRipristinoCampionati(
        c, nullptr, cartella(QString::fromStdString((radice / "copia").string()))));
    QCOMPARE(ripristino.Testo, QStringLiteral("Ripristino effettuato con successo."));
    QCOMPARE(c.InfoCampionati.NumeroNazioni, 8);
    TCampionato letta;
    // Nation 8, index 1, season anno are read back from disk: one played day and two teams, as in
    // the JSON written above.
    QVERIFY(letta.Carica(FileCampionato(c.CartellaCampionati(), *c.InfoCampionati.Nazione(8), 1,
                                        static_cast<unsigned>(anno))));
    QCOMPARE(letta.GiornateDisputate(), 1);
    QCOMPARE(letta.NumeroSquadre, 2);
  }
};

// `QTEST_MAIN` supplies `main`, and the `.moc` include is needed because a `Q_OBJECT` class is
// defined in this `.cpp`.
QTEST_MAIN(TestCampionatiPrincipale)
#include "test_campionati_principale.moc"
