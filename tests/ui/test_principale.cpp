// The main window driven offscreen: a forecast clicked into the sign grid and
// team names typed into the ticket, with the status line and the enabled
// commands following; the system-file commands with their dialogs and
// questions; the last ticket kept between runs; plug-ins as commands.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <filesystem>
#include <functional>

#include "core/Contesto.h"
#include "core/Enumerazione.h"
#include "core/Schedina.h"
#include "tests/Aiuti.h"
#include "tests/ui/AiutiFinestre.h"
#include "ui/ControlliPronostico.h"
#include "ui/EditSchedina.h"
#include "ui/FormGaranzie.h"
#include "ui/FormPrinc.h"
#include "ui/FormRicalcoloAutomatico.h"
#include "ui/FormSpoglio.h"

using namespace calvendo;
using namespace calvendo::ui;
using calvendo::test::P;
using calvendo::test::Rispondi;
using calvendo::test::RispostaMessaggio;

namespace {

// Clicks the sign of a match (1-12, sign 0 "1", 1 "X", 2 "2") in the grid.
void CliccaSegno(TGraphPronostico* g, int partita, int segno) {
  QTest::mouseClick(g, Qt::LeftButton, {},
                    g->AngoloCella(partita, segno) + QPoint(g->LSegno() / 2, g->ASegno() / 2 + 1));
}

// Clicks outcome k (1-16) of exact-score match 13-15.
void CliccaRisultato(TGraphPronosticoRisultati* g, int partita, int esito) {
  QTest::mouseClick(g, Qt::LeftButton, {},
                    g->AngoloCella(partita, esito) + QPoint(g->LCella() / 2, g->ACella() / 2 + 1));
}

struct Ambiente {
  QTemporaryDir dir;
  TContestoProgramma c{test::CartelleDiProva(dir.path().toStdString())};
};

}  // namespace

class TestFinestraPrincipale : public QObject {
  Q_OBJECT

 private slots:
  // The program writes money the Italian way (set at start-up).
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }

  void forecastClickedInFollowsStatusLineAndCommands() {
    Ambiente a;
    a.c.Elaborazione.LunghezzaColonna = 8;
    TFormPrinc w(a.c, QString());
    w.show();
    TEditSchedina* e = w.EditSchedina();
    QAction* calcolo = w.Azione(QStringLiteral("CalcoloColonne"));
    QVERIFY(!calcolo->isEnabled());
    QVERIFY(!w.findChild<QMenu*>(QStringLiteral("MenuCondizioni"))->isEnabled());
    QVERIFY(!w.findChild<QToolBar*>(QStringLiteral("Condizioni"))->isEnabled());

    // 3 + 3 + 1 matches: enough sections, not enough matches for length 8.
    for (int m : {1, 2, 3, 7, 8, 9}) CliccaSegno(e->GraphPronostico(), m, 0);
    CliccaRisultato(e->GraphPronosticoRisultati(), 13, 1);
    QVERIFY(!calcolo->isEnabled());
    QCOMPARE(w.TestoPannello(3), QStringLiteral(" Partite : 7"));

    // A fourth match, doubled, and a triple: now the forecast is complete.
    CliccaSegno(e->GraphPronostico(), 4, 0);
    CliccaSegno(e->GraphPronostico(), 4, 1);
    for (int s : {0, 1, 2}) CliccaSegno(e->GraphPronostico(), 10, s);
    CliccaRisultato(e->GraphPronosticoRisultati(), 13, 2);
    QVERIFY(calcolo->isEnabled());
    QVERIFY(w.findChild<QMenu*>(QStringLiteral("MenuCondizioni"))->isEnabled());
    QCOMPARE(w.TestoPannello(0), QStringLiteral(" Doppie : 1"));
    QCOMPARE(w.TestoPannello(1), QStringLiteral(" Triple : 1"));
    QCOMPARE(w.TestoPannello(2), QStringLiteral(" Ris. Esatti : 2"));
    QCOMPARE(w.TestoPannello(3), QStringLiteral(" Partite : 9"));
    T_Sistema& s = *a.c.Sistema;
    QCOMPARE(ColonnaToStr(s.Pronostico), ColonnaToStr(P("1 1 1 1X . . 1 1 1 1X2 . . 0-0+0-1 . .")));
    QVERIFY(s.Modificato);

    // A team name typed into the first row reaches the system.
    auto* casa = e->EditPartite()->findChildren<QTableWidget*>().value(0);
    QVERIFY(casa != nullptr);
    casa->setCurrentCell(0, 1);
    casa->editItem(casa->item(0, 1));
    auto* editor = casa->findChild<QLineEdit*>();
    QVERIFY(editor != nullptr);
    QTest::keyClicks(editor, QStringLiteral("Inter"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(QString::fromStdString(s.Schedina[1].SquadraCasa.Testo()), QStringLiteral("Inter"));

    // Switching the source to a column file enables the development even
    // with an incomplete forecast.
    CliccaSegno(e->GraphPronostico(), 1, 0);  // match 1 unmarked
    CliccaSegno(e->GraphPronostico(), 2, 0);
    QVERIFY(!calcolo->isEnabled());
    s.Sorgente.Provenienza = kProvenienzaFile;
    w.AggiornaAbilitazioni();
    QVERIFY(calcolo->isEnabled());
  }

  void aMarkChangeRecalculatesAutomatically() {
    Ambiente a;
    a.c.Elaborazione.LunghezzaColonna = 7;
    a.c.Elaborazione.UsaRicalcolo = true;
    T_Sistema& s = *a.c.Sistema;
    s.Pronostico = P("1 X 2 . . . 1 1 1 . . . 0-0 . .");
    TFormPrinc w(a.c, QString());
    w.show();
    QVERIFY(w.FinestraRicalcolo() != nullptr);
    // Doubling match 1 develops the forecast again: two columns of 7.
    CliccaSegno(w.EditSchedina()->GraphPronostico(), 1, 1);
    QCOMPARE(s.ListaColonne.NumeroDiColonne, 2);
    QVERIFY(w.isEnabled());
    QVERIFY(w.FinestraRicalcolo()->isVisible());
    QCOMPARE(w.TestoPannello(5).left(20), QStringLiteral(" Colonne Finali : 2 "));
    // A fourth section-1 match: C(4,3) ways to play it.
    CliccaSegno(w.EditSchedina()->GraphPronostico(), 4, 0);
    QCOMPARE(s.ListaColonne.NumeroDiColonne,
             static_cast<int>(ContaColonne(P("1X X 2 1 . . 1 1 1 . . . 0-0 . ."), 7)));
  }

  void statusLineShowsCountAndSharedCost() {
    Ambiente a;
    a.c.Configurazione.CostoColonna = 0.5;
    a.c.Elaborazione.LunghezzaColonna = 7;
    T_Sistema& s = *a.c.Sistema;
    TFormPrinc w(a.c, QString());
    w.show();
    QCOMPARE(w.TestoPannello(5), QStringLiteral(" Colonne Finali : "));
    // 120 single columns of 7 matches, one settina each.
    const auto elenco = test::Elenco(P("1X2 1X2 1X2 1X2 . . 1X2 1X2 1X2 . . . 0-0 . ."), 7);
    QVERIFY(elenco.size() >= 120);
    for (int i = 0; i < 120; ++i) s.ListaColonne.AggiungiColonna(elenco[static_cast<size_t>(i)]);
    s.Soci.NumeroSoci = 4;
    w.AggiornaStatusLine();
    QCOMPARE(w.TestoPannello(5), QStringLiteral(" Colonne Finali : 120 (€ 15,00 1/4)"));
    QCOMPARE(TestoCosto(1234.5, 1), QStringLiteral("1.234,50"));
  }

  void saveLoadNewAndOverwrite() {
    Ambiente a;
    T_Sistema& s = *a.c.Sistema;
    TFormPrinc w(a.c, QString());
    w.show();
    const QString cartella = QString::fromStdString(a.c.Cartelle.Sistemi.string());
    const QString file = cartella + QStringLiteral("/Prova.Bvs");
    int dialoghi = 0;
    QString risposta = file;
    TDialogoFile ultimo;
    w.SceltaFile = [&](QWidget*, const TDialogoFile& d) -> QString {
      ++dialoghi;
      ultimo = d;
      return risposta;
    };

    // Never saved: "Salva" asks for a name.
    CliccaSegno(w.EditSchedina()->GraphPronostico(), 1, 2);
    QVERIFY(s.Modificato);
    QVERIFY(w.Salva());
    QCOMPARE(dialoghi, 1);
    // The dialog opened in the systems folder with the unnamed system's name.
    QVERIFY(ultimo.Salvataggio);
    QCOMPARE(ultimo.Cartella, cartella);
    QCOMPARE(ultimo.Nome, QStringLiteral("SENZANOME.BVS"));
    QVERIFY(QFile::exists(file));
    QVERIFY(!s.Modificato);
    QVERIFY(w.windowTitle().endsWith(QStringLiteral(" - Prova")));

    // Saved under its name: "Salva" writes at once.
    CliccaSegno(w.EditSchedina()->GraphPronostico(), 2, 2);
    QVERIFY(w.Salva());
    QCOMPARE(dialoghi, 1);

    // "Nuovo": unnamed again, the next "Salva" asks; "Salva Come" on the
    // existing file asks before overwriting, and No leaves it alone.
    w.Nuovo();
    QVERIFY(ColonnaVuota(s.Pronostico));
    QCOMPARE(QFileInfo(QString::fromStdString(s.NomeSistema)).fileName(),
             QStringLiteral("SenzaNome.Bvs"));
    CliccaSegno(w.EditSchedina()->GraphPronostico(), 3, 1);
    const QByteArray prima = [&] {
      QFile f(file);
      f.open(QIODevice::ReadOnly);
      return f.readAll();
    }();
    RispostaMessaggio no;
    Rispondi(this, QMessageBox::No, no);
    QVERIFY(!w.SalvaCome());
    QVERIFY(no.Vista);
    QCOMPARE(no.Testo, QStringLiteral("Il file esiste gia. Vuoi sovrascriverlo ? "));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), prima);
    f.close();
    QVERIFY(s.Modificato);

    // Loading asks about the unsaved changes first; "Annulla" stops it.
    RispostaMessaggio annulla;
    Rispondi(this, QMessageBox::Cancel, annulla);
    const int primaDialoghi = dialoghi;
    w.Carica();
    QVERIFY(annulla.Vista);
    QCOMPARE(dialoghi, primaDialoghi);

    // No: the saved system comes back, with its two marks.
    RispostaMessaggio nonSalvare;
    Rispondi(this, QMessageBox::No, nonSalvare);
    w.Carica();
    QCOMPARE(QString::fromStdString(s.NomeSistema), file);
    QCOMPARE(ColonnaToStr(s.Pronostico), ColonnaToStr(P("2 2 . . . . . . . . . . . . .")));
    QCOMPARE(ColonnaToStr(w.EditSchedina()->Pronostico()), ColonnaToStr(s.Pronostico));
    QVERIFY(!s.Modificato);

    // Files that are not systems: the message names the file and the reason;
    // the system, the window and the saved file stay as they were, so "Salva"
    // writes the good system again.
    const QByteArray buono = [&] {
      QFile g(file);
      g.open(QIODevice::ReadOnly);
      return g.readAll();
    }();
    const std::string pronostico = ColonnaToStr(s.Pronostico);
    const T_Schedina schedina = s.Schedina;
    QByteArray immagine("\x89PNG\r\n\x1a\n", 8);
    for (int i = 0; i < 5000; ++i) immagine.append(static_cast<char>(i * 31 % 256));
    const QByteArray rotti[] = {QByteArray("xx"), QByteArray("Solo del testo.\n").repeated(200),
                                buono.left(buono.size() / 2), immagine};
    for (const QByteArray& contenuto : rotti) {
      QFile rotto(cartella + QStringLiteral("/Rotto.Bvs"));
      QVERIFY(rotto.open(QIODevice::WriteOnly | QIODevice::Truncate));
      rotto.write(contenuto);
      rotto.close();
      risposta = rotto.fileName();
      RispostaMessaggio errore;
      Rispondi(this, QMessageBox::Ok, errore);
      w.Carica();
      QVERIFY(errore.Vista);
      QVERIFY2(errore.Testo.startsWith(QStringLiteral("Impossibile Caricare il Sistema")),
               qPrintable(errore.Testo));
      QVERIFY2(errore.Testo.contains(QStringLiteral("Rotto.Bvs")), qPrintable(errore.Testo));
      QCOMPARE(QString::fromStdString(s.NomeSistema), file);
      QCOMPARE(ColonnaToStr(s.Pronostico), pronostico);
      QCOMPARE(ColonnaToStr(w.EditSchedina()->Pronostico()), pronostico);
      const T_Schedina mostrata = w.EditSchedina()->GetSchedina();
      for (int p : kPosizioniPartite) {
        const auto i = static_cast<std::size_t>(p);
        QCOMPARE(s.Schedina[i].SquadraCasa.Testo(), schedina[i].SquadraCasa.Testo());
        QCOMPARE(s.Schedina[i].SquadraFuoriCasa.Testo(), schedina[i].SquadraFuoriCasa.Testo());
        QCOMPARE(mostrata[i].SquadraCasa.Testo(), schedina[i].SquadraCasa.Testo());
      }
      QVERIFY(!s.Modificato);
    }
    QVERIFY(w.Salva());
    QFile dopo(file);
    QVERIFY(dopo.open(QIODevice::ReadOnly));
    QCOMPARE(dopo.readAll(), buono);
  }

  void yesThenCancelledSaveStillGoesOn() {
    Ambiente a;
    T_Sistema& s = *a.c.Sistema;
    TFormPrinc w(a.c, QString());
    w.show();
    w.SceltaFile = [](QWidget*, const TDialogoFile&) { return QString(); };  // cancelled
    CliccaSegno(w.EditSchedina()->GraphPronostico(), 5, 0);
    RispostaMessaggio si;
    Rispondi(this, QMessageBox::Yes, si);
    w.Nuovo();
    QVERIFY(si.Vista);
    QCOMPARE(si.Testo, QStringLiteral("Il Sistema non è stato salvato. Vuoi salvarlo ? "));
    QVERIFY(ColonnaVuota(s.Pronostico));  // "Nuovo" went on
    QVERIFY(!s.Modificato);
  }

  void closingAsksAndKeepsTheLastTicket_data() {
    QTest::addColumn<int>("pulsante");
    QTest::addColumn<bool>("chiusa");
    QTest::newRow("Si") << int(QMessageBox::Yes) << true;
    QTest::newRow("No") << int(QMessageBox::No) << true;
    QTest::newRow("Annulla") << int(QMessageBox::Cancel) << false;
  }
  void closingAsksAndKeepsTheLastTicket() {
    QFETCH(int, pulsante);
    QFETCH(bool, chiusa);
    Ambiente a;
    const auto ultima = PercorsoUltimaSchedina(a.c.Cartelle);
    {
      TFormPrinc w(a.c, QString());
      w.SceltaFile = [&](QWidget*, const TDialogoFile&) {
        return QString::fromStdString((a.c.Cartelle.Sistemi / "Chiuso.Bvs").string());
      };
      w.show();
      w.EditSchedina()->EditNumero()->setText(QStringLiteral("42"));
      CliccaSegno(w.EditSchedina()->GraphPronostico(), 1, 0);
      RispostaMessaggio r;
      Rispondi(this, QMessageBox::StandardButton(pulsante), r);
      QCOMPARE(w.close(), chiusa);
      QVERIFY(r.Vista);
      QCOMPARE(std::filesystem::exists(a.c.Cartelle.Sistemi / "Chiuso.Bvs"),
               pulsante == int(QMessageBox::Yes));
      QCOMPARE(std::filesystem::exists(ultima), chiusa);
    }
    if (!chiusa) return;
    // The next start loads the last ticket into a fresh system.
    Ambiente b;
    std::filesystem::create_directories(b.c.Cartelle.Schedine);
    std::filesystem::copy_file(ultima, PercorsoUltimaSchedina(b.c.Cartelle));
    TFormPrinc w2(b.c, QString());
    w2.show();
    QCOMPARE(b.c.Sistema->NumeroConcorso, 42);
    QCOMPARE(w2.EditSchedina()->EditNumero()->text(), QStringLiteral("42"));
    QVERIFY(!b.c.Sistema->Modificato);
  }

  void anOlderTicketAsksBeforeReplacingTheLastOne() {
    Ambiente a;
    const auto ultima = PercorsoUltimaSchedina(a.c.Cartelle);
    std::filesystem::create_directories(ultima.parent_path());
    QVERIFY(SalvaFileSchedina(ultima, 13, T_Schedina{}));
    TFormPrinc w(a.c, QString());
    w.show();
    a.c.Sistema->NumeroConcorso = 12;
    a.c.Sistema->Modificato = false;
    RispostaMessaggio no;
    Rispondi(this, QMessageBox::No, no);
    QVERIFY(w.close());
    QVERIFY(no.Testo.startsWith(QStringLiteral("La schedina attualmente in memoria")));
    std::int32_t numero = 0;
    T_Schedina sch{};
    QVERIFY(CaricaFileSchedina(ultima, numero, sch));
    QCOMPARE(numero, 13);
  }

  void aSystemFileOnTheCommandLineIsLoadedInsteadOfTheLastTicket() {
    Ambiente a;
    T_Sistema& s = *a.c.Sistema;
    s.Pronostico = P("1 X 2 1 . . 1 1 1 . . . 1-1 . .");
    s.NumeroConcorso = 7;
    s.NomeSistema = (a.c.Cartelle.Sistemi / "Riga.Bvs").string();
    QVERIFY(s.Salva());
    const auto ultima = PercorsoUltimaSchedina(a.c.Cartelle);
    std::filesystem::create_directories(ultima.parent_path());
    QVERIFY(SalvaFileSchedina(ultima, 99, T_Schedina{}));
    s.Clear();
    s.NumeroConcorso = 1;

    TFormPrinc w(a.c, QString::fromStdString((a.c.Cartelle.Sistemi / "Riga.Bvs").string()));
    w.show();
    QCOMPARE(s.NumeroConcorso, 7);
    QCOMPARE(ColonnaToStr(w.EditSchedina()->Pronostico()),
             ColonnaToStr(P("1 X 2 1 . . 1 1 1 . . . 1-1 . .")));
    QVERIFY(w.windowTitle().endsWith(QStringLiteral(" - Riga")));
    QVERIFY(!s.Modificato);
  }

  void azzeraEmptiesTheTicketButKeepsTheContest() {
    Ambiente a;
    T_Sistema& s = *a.c.Sistema;
    s.Pronostico = P("1 X 2 1 . . 1 1 1 . . . 1-1 . .");
    s.NumeroConcorso = 31;
    s.Schedina[1].SquadraCasa.Imposta("Milan");
    s.Picchetto[1] = {50, 30, 20};
    s.ListaColonne.AggiungiColonna(P("1 X 2 . . . 1 1 1 . . . 1-1 . ."));
    TFormPrinc w(a.c, QString());
    w.show();
    QTest::mouseClick(w.EditSchedina()->findChild<QPushButton*>(QStringLiteral("Azzera")),
                      Qt::LeftButton);
    QVERIFY(ColonnaVuota(s.Pronostico));
    QCOMPARE(s.ListaColonne.NumeroDiColonne, 0);
    QCOMPARE(s.Schedina[1].SquadraCasa.Testo(), std::string());
    QCOMPARE(s.Picchetto[1].Segno1, 0);
    QCOMPARE(s.NumeroConcorso, 31);
    QVERIFY(s.Modificato);
    QCOMPARE(w.TestoPannello(5), QStringLiteral(" Colonne Finali : "));
  }

  void keptWindowsComeBackAsTheyWereLeft() {
    Ambiente a;
    T_Sistema& s = *a.c.Sistema;
    s.Pronostico = P("1X 1 1 1 . . 1 1 1 . . . 0-0 . .");
    for (const T_Colonna& c : test::Elenco(s.Pronostico, 7)) s.ListaColonne.AggiungiColonna(c);
    TFormPrinc w(a.c, QString());
    w.show();
    // Opens the guarantee window, reads its detail switch, sets it to imposta.
    auto apri = [&](bool imposta) {
      bool letto = false;
      bool visto = false;
      QTimer sonda;
      sonda.setInterval(5);
      connect(&sonda, &QTimer::timeout, this, [&] {
        auto* f = w.findChild<TFormGaranzie*>(QStringLiteral("FormGaranzie"));
        if (f == nullptr || !f->isVisible()) return;
        sonda.stop();
        auto* dettagli = f->findChild<QCheckBox*>(QStringLiteral("Dettagli"));
        visto = dettagli != nullptr;
        if (!visto) return f->reject();
        letto = dettagli->isChecked();
        dettagli->setChecked(imposta);
        f->accept();
      });
      sonda.start();
      w.Azione(QStringLiteral("Garanzie"))->trigger();
      return std::make_pair(visto, letto);
    };
    const auto prima = apri(true);
    QVERIFY(prima.first);
    const bool iniziale = prima.second;
    const auto dopo = apri(!iniziale);
    QVERIFY(dopo.first);
    QVERIFY(dopo.second);  // as it was left
    QCOMPARE(apri(false).second, !iniziale);
  }

  void spoglioFromAColumnFile() {
    // The columns come from a file the user picks, merged, not from the system.
    Ambiente a;
    a.c.Configurazione.AccorpamentoAut = true;
    std::filesystem::create_directories(a.c.Cartelle.Colonne);
    const auto file = a.c.Cartelle.Colonne / "Giocate.Bcl";
    {
      T_GestoreListaColonne l(a.c);
      for (const T_Colonna& c : test::Elenco(P("1X 1 1 1 . . 1 1 1 . . . 0-0 . ."), 7))
        l.AggiungiColonna(c);
      QVERIFY(l.SalvaSuFile(file));
    }
    TFormPrinc w(a.c, QString());
    w.show();
    QVERIFY(w.Azione(QStringLiteral("SpoglioFile"))->isEnabled());
    int colonne = -1;
    calvendo::test::QuandoAperta<QFileDialog>(this, [&](QFileDialog* dialogo) {
      dialogo->selectFile(QString::fromStdString(file.string()));
      calvendo::test::QuandoAperta<TFormSpoglio>(this, [&](TFormSpoglio* spoglio) {
        colonne = spoglio->Colonne().NumeroDiColonne;
        spoglio->reject();
      });
      static_cast<QDialog*>(dialogo)->accept();
    });
    w.Azione(QStringLiteral("SpoglioFile"))->trigger();
    // Seven columns of 7: the three choices of section 1 with match 1 played
    // "1" or "X", and the one without it; merged, the pairs become doubles.
    QCOMPARE(colonne, 4);
    QCOMPARE(a.c.Sistema->ListaColonne.NumeroDiColonne, 0);
  }

  void windowSizesAreRemembered() {
    Ambiente a;
    // Opens the comment window, notes its size, gives it a new one, closes it.
    auto apri = [&](TFormPrinc& w, QSize nuova) {
      QSize vista;
      calvendo::test::QuandoAperta<QDialog>(this, [&](QDialog* d) {
        vista = d->size();
        d->resize(nuova);
        d->reject();
      });
      w.Azione(QStringLiteral("Commento"))->trigger();
      return vista;
    };
    QSize prima;
    {
      TFormPrinc w(a.c, QString());
      w.show();
      prima = apri(w, QSize(640, 420));
      QCOMPARE(apri(w, QSize(700, 450)), QSize(640, 420));
    }
    QVERIFY(prima != QSize(700, 450));
    // The next run opens it at the last size.
    TFormPrinc w(a.c, QString());
    w.show();
    QCOMPARE(apri(w, prima), QSize(700, 450));
  }

  void pluginsBecomeCommands() {
    Ambiente a;
    const auto cartella = a.c.Cartelle.Programma / "Plug-ins";
    std::filesystem::create_directories(cartella);
    const auto script = cartella / "Conta.sh";
    {
      QFile f(QString::fromStdString(script.string()));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/eseguito\"\n");
      f.close();
      f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    // A file that is not a program is not a command.
    QFile testo(QString::fromStdString((cartella / "Leggimi.txt").string()));
    QVERIFY(testo.open(QIODevice::WriteOnly));
    testo.close();
    TFormPrinc w(a.c, QString());
    w.show();
    QVERIFY(w.MenuPlugin() != nullptr);
    const auto voci = w.MenuPlugin()->actions();
    QCOMPARE(voci.size(), 1);
    QCOMPARE(voci.front()->text(), QStringLiteral("Conta"));
    voci.front()->trigger();
    QTRY_VERIFY(std::filesystem::exists(cartella / "eseguito"));
  }

  void barLayoutIsKeptInTheIniFile() {
    Ambiente a;
    {
      TFormPrinc w(a.c, QString());
      w.show();
      w.findChild<QToolBar*>(QStringLiteral("Condizioni"))->hide();
      a.c.Sistema->Modificato = false;
      QVERIFY(w.close());
    }
    QVERIFY(std::filesystem::exists(a.c.Cartelle.Configurazione / "QuorvaneCalvendo.ini"));
    TFormPrinc w(a.c, QString());
    w.show();
    QVERIFY(w.findChild<QToolBar*>(QStringLiteral("Condizioni"))->isHidden());
  }
};

QTEST_MAIN(TestFinestraPrincipale)
#include "test_principale.moc"
