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
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <QtTest>
#include <filesystem>
#include <functional>

#include "document/Contesto.h"
#include "document/Schedina.h"
#include "model/Enumerazione.h"
#include "tests/Aiuti.h"
#include "tests/ui/AiutiFinestre.h"
#include "tests/ui/TastiPronostico.h"
#include "ui/ControlliPronostico.h"
#include "ui/EditSchedina.h"
#include "ui/FormGaranzie.h"
#include "ui/FormPrinc.h"
#include "ui/FormRicalcoloAutomatico.h"
#include "ui/FormSpoglio.h"

using namespace calvendo;
using namespace calvendo::ui;
using calvendo::test::P;
using calvendo::test::Premi;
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

// The title as the desktop's title bar shows it ("*" for unsaved changes).
QString TitoloMostrato(const QWidget& w) {
  return w.windowHandle() ? w.windowHandle()->title() : QString();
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
    QCOMPARE(TitoloMostrato(w), QStringLiteral(" Quorvane Calvendo 1.22 - Prova"));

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
    QCOMPARE(TitoloMostrato(w), QStringLiteral(" Quorvane Calvendo 1.22 - Riga"));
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

  void aForecastTypedWithTheKeyboardAloneReachesTheSystem() {
    Ambiente a;
    a.c.Elaborazione.LunghezzaColonna = 7;
    T_Sistema& s = *a.c.Sistema;
    TFormPrinc w(a.c, QString());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    TEditSchedina* e = w.EditSchedina();
    // The keys go to the forecast from the start.
    QCOMPARE(QApplication::focusWidget(), e->GraphPronostico());
    Premi(QStringLiteral("1r "));       // match 1: 1X
    Premi(QStringLiteral("v2"));        // match 2: 2
    Premi(QStringLiteral("vvX2"));      // match 4: X2
    Premi(QStringLiteral("vvv1v1v2"));  // matches 7, 8, 9: 1, 1, 2
    Premi(QStringLiteral("vvvv"));      // past match 12 into the exact scores
    QCOMPARE(QApplication::focusWidget(), e->GraphPronosticoRisultati());
    Premi(QStringLiteral("1-1va"));  // match 13: 1-1, match 14: A

    T_Colonna atteso{};
    atteso.Segni[1] = kSegno1 | kSegnoX;
    atteso.Segni[2] = kSegno2;
    atteso.Segni[4] = kSegnoX | kSegno2;
    atteso.Segni[11] = kSegno1;
    atteso.Segni[12] = kSegno1;
    atteso.Segni[13] = kSegno2;
    atteso.Risultati[1] = static_cast<std::uint16_t>(1u << (IndiceRisultato(1, 1) - 1));
    atteso.Risultati[2] = static_cast<std::uint16_t>(1u << 15);
    QCOMPARE(s.Pronostico, atteso);
    QVERIFY(s.Modificato);
    QCOMPARE(w.TestoPannello(0), QStringLiteral(" Doppie : 2"));
    QCOMPARE(w.TestoPannello(3), QStringLiteral(" Partite : 8"));
    QVERIFY(w.Azione(QStringLiteral("CalcoloColonne"))->isEnabled());

    // After a click in the team names, a click on the sign grid takes the
    // keys there.
    TGrigliaCelle* squadre = e->EditPartite()->Griglia(1);
    QTest::mouseClick(squadre->viewport(), Qt::LeftButton, {},
                      squadre->visualItemRect(squadre->item(4, 1)).center());
    QCOMPARE(QApplication::focusWidget(), squadre);
    CliccaSegno(e->GraphPronostico(), 5, 0);
    QCOMPARE(QApplication::focusWidget(), e->GraphPronostico());
    Premi(QStringLiteral("x"));
    QCOMPARE(s.Pronostico.Segni[5], std::uint8_t{kSegno1 | kSegnoX});

    // Not one key reached a team name.
    for (int m = 1; m <= kNumeroPartite; ++m) {
      QCOMPARE(PartitaSchedina(s.Schedina, m).SquadraCasa.Testo(), std::string());
      QCOMPARE(PartitaSchedina(s.Schedina, m).SquadraFuoriCasa.Testo(), std::string());
    }
    for (int i = 1; i <= 3; ++i) QCOMPARE(e->EditPartite()->Griglia(i)->EditorAperto(), nullptr);
  }

  void standardKeysActAndTheTitleMarksUnsavedChanges() {
    Ambiente a;
    T_Sistema& s = *a.c.Sistema;
    TFormPrinc w(a.c, QString());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QString file =
        QString::fromStdString(a.c.Cartelle.Sistemi.string()) + QStringLiteral("/Tasti.Bvs");
    QStringList dialoghi;
    QString risposta;
    w.SceltaFile = [&](QWidget*, const TDialogoFile& d) {
      dialoghi << d.Titolo;
      return risposta;
    };
    auto tasto = [](QKeyCombination k) {
      QTest::keyClick(QApplication::focusWidget(), k.key(), k.keyboardModifiers());
    };
    const QString titolo = QStringLiteral(" Quorvane Calvendo 1.22 - SENZANOME");
    QVERIFY(!w.isWindowModified());
    QCOMPARE(TitoloMostrato(w), titolo);

    Premi(QStringLiteral("1"));
    QVERIFY(s.Modificato);
    QVERIFY(w.isWindowModified());
    QCOMPARE(TitoloMostrato(w), titolo + QLatin1Char('*'));

    // Ctrl+S: never saved, so it asks for the name; the mark goes.
    risposta = file;
    tasto(Qt::CTRL | Qt::Key_S);
    QCOMPARE(dialoghi, QStringList{QStringLiteral("Salva il Sistema")});
    QVERIFY(QFile::exists(file));
    QVERIFY(!w.isWindowModified());
    QCOMPARE(TitoloMostrato(w), QStringLiteral(" Quorvane Calvendo 1.22 - Tasti"));

    // A change marks it again; Ctrl+S now writes at once.
    Premi(QStringLiteral("X"));
    QVERIFY(w.isWindowModified());
    tasto(Qt::CTRL | Qt::Key_S);
    QCOMPARE(dialoghi.size(), 1);
    QVERIFY(!w.isWindowModified());
    QVERIFY(!s.Modificato);

    // Ctrl+Shift+S and Ctrl+O open their dialogs (cancelled here), as F3 does.
    risposta.clear();
    tasto(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    tasto(Qt::CTRL | Qt::Key_O);
    tasto(Qt::Key_F3);
    QCOMPARE(dialoghi.mid(1),
             (QStringList{QStringLiteral("Salva il Sistema"), QStringLiteral("Caricare il Sistema"),
                          QStringLiteral("Caricare il Sistema")}));

    // Ctrl+N on a changed system asks first; "No" clears it unsaved.
    Premi(QStringLiteral("2"));
    QVERIFY(w.isWindowModified());
    RispostaMessaggio no;
    Rispondi(this, QMessageBox::No, no);
    tasto(Qt::CTRL | Qt::Key_N);
    QVERIFY(no.Vista);
    QVERIFY(ColonnaVuota(s.Pronostico));
    QVERIFY(!w.isWindowModified());
    QCOMPARE(TitoloMostrato(w), QStringLiteral(" Quorvane Calvendo 1.22 - SenzaNome"));
  }

  void theTicketFitsOrScrollsAtAnySize() {
    Ambiente a;
    TFormPrinc w(a.c, QString());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The first start opens maximized, the desktop's way.
    QVERIFY(w.windowState() & Qt::WindowMaximized);
    w.setWindowState(Qt::WindowNoState);
    w.resize(w.minimumSize());
    QTRY_COMPARE(w.size(), QSize(640, 480));
    auto* area = w.findChild<QScrollArea*>(QStringLiteral("Sfondo"));
    QVERIFY(area != nullptr);
    QWidget* pannello = w.PannelloSchedina();
    TEditSchedina* e = w.EditSchedina();
    QCOMPARE(e->DeltaY(), TEditSchedina::kDeltaY);

    // Every match row, with its teams and its forecast, and the three
    // lights can be scrolled into view whole.
    auto raggiungibile = [&](QWidget* parte, const QRect& r) {
      const QRect inPannello(parte->mapTo(pannello, r.topLeft()), r.size());
      area->ensureVisible(inPannello.center().x(), inPannello.center().y(), r.width() / 2 + 1,
                          r.height() / 2 + 1);
      const QRect inVista(pannello->mapTo(area->viewport(), inPannello.topLeft()), r.size());
      return area->viewport()->rect().contains(inVista);
    };
    TGraphPronostico* segni = e->GraphPronostico();
    TGraphPronosticoRisultati* risultati = e->GraphPronosticoRisultati();
    for (int m = 1; m <= kNumeroPartite; ++m) {
      TGrigliaCelle* g = e->EditPartite()->Griglia((m - 1) / 6 + 1);
      const int r = (m - 1) % 6;
      const QRect squadre =
          g->visualItemRect(g->item(r, 0)).united(g->visualItemRect(g->item(r, 2)));
      QVERIFY2(raggiungibile(g->viewport(), squadre), qPrintable(QString::number(m)));
      const QRect pronostico =
          m <= 12
              ? QRect(segni->AngoloCella(m, 0), QSize(segni->width(), segni->ASegno()))
              : QRect(risultati->AngoloCella(m, 1), QSize(risultati->width(), risultati->ACella()));
      QVERIFY2(raggiungibile(m <= 12 ? static_cast<QWidget*>(segni) : risultati, pronostico),
               qPrintable(QString::number(m)));
    }
    for (QWidget* luce : {static_cast<QWidget*>(e->SemaforoPronostico()),
                          static_cast<QWidget*>(e->SemaforoPercentuali()),
                          static_cast<QWidget*>(e->SemaforoValori())})
      QVERIFY(raggiungibile(luce, luce->rect()));

    // In a large window the ticket grows and still needs no scrolling.
    w.resize(1400, 1000);
    QTRY_VERIFY(e->DeltaY() > TEditSchedina::kDeltaY);
    QTRY_COMPARE(area->verticalScrollBar()->maximum(), 0);
    QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
    const QRect vista = area->viewport()->rect();
    const QRect occupato(pannello->mapTo(area->viewport(), QPoint(0, 0)), pannello->size());
    QVERIFY(vista.contains(occupato));
    // It takes most of the room in one direction at least.
    QVERIFY(occupato.width() * 10 > vista.width() * 7 ||
            occupato.height() * 10 > vista.height() * 7);
    // And back at the smallest size it is its own size again.
    w.resize(w.minimumSize());
    QTRY_COMPARE(e->DeltaY(), TEditSchedina::kDeltaY);
  }

  void theStatusLineShowsLargeCountsWhole() {
    Ambiente a;
    a.c.Configurazione.CostoColonna = 1.0;
    a.c.Elaborazione.LunghezzaColonna = 7;
    T_Sistema& s = *a.c.Sistema;
    TFormPrinc w(a.c, QString());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.setWindowState(Qt::WindowNoState);
    w.resize(w.minimumSize());
    const T_Colonna settina = P("1 1 1 . . . 1 1 1 . . . 0-0 . .");
    for (int i = 0; i < 2'332'800; ++i) s.ListaColonne.AggiungiColonna(settina);
    w.AggiornaStatusLine();
    QCOMPARE(w.TestoPannello(5), QStringLiteral(" Colonne Finali : 2.332.800 (€ 2.332.800,00)"));
    // Every panel is wide enough for its text, at the window's smallest size.
    QTRY_COMPARE(w.size(), QSize(640, 480));
    for (int i : {0, 1, 2, 3, 5}) {
      auto* pannello = w.statusBar()->findChild<QLabel*>(QStringLiteral("Pannello%1").arg(i));
      QVERIFY(pannello != nullptr);
      QTRY_VERIFY2(pannello->contentsRect().width() >=
                       pannello->fontMetrics().horizontalAdvance(pannello->text()),
                   qPrintable(pannello->text()));
      QVERIFY(pannello->isVisible());
      QTRY_VERIFY(w.rect().contains(pannello->mapTo(&w, pannello->rect().bottomRight())));
    }
  }

  void cancellaMovesTheFileToTheTrash_data() {
    QTest::addColumn<bool>("cestino");  // the desktop has a trash
    QTest::addColumn<int>("prima");     // the answer to "Vuoi Cancellare"
    QTest::addColumn<int>("seconda");   // the answer to the question without a trash
    QTest::addColumn<QString>("esito");
    QTest::newRow("Si: into the trash") << true << int(QMessageBox::Yes) << 0 << "cestino";
    QTest::newRow("No: kept") << true << int(QMessageBox::No) << 0 << "resta";
    QTest::newRow("Annulla: kept") << true << int(QMessageBox::Cancel) << 0 << "resta";
    QTest::newRow("no trash, Si twice: deleted")
        << false << int(QMessageBox::Yes) << int(QMessageBox::Yes) << "cancellato";
    QTest::newRow("no trash, then No: kept")
        << false << int(QMessageBox::Yes) << int(QMessageBox::No) << "resta";
  }
  void cancellaMovesTheFileToTheTrash() {
    QFETCH(bool, cestino);
    QFETCH(int, prima);
    QFETCH(int, seconda);
    QFETCH(QString, esito);
    // A home and a data folder of this test only: the trash is its own.
    QTemporaryDir casa;
    const QString home = casa.path() + QStringLiteral("/home");
    const QString dati = home + QStringLiteral("/.local/share");
    QVERIFY(QDir().mkpath(dati));
    const QByteArray homePrima = qgetenv("HOME");
    const QByteArray datiPrima = qgetenv("XDG_DATA_HOME");
    const QString cartellaPrima = QDir::currentPath();
    // Some Qt versions without a trash put the file into the current folder:
    // that must be this test's too.
    QVERIFY(QDir::setCurrent(casa.path()));
    const auto ripristina = qScopeGuard([&] {
      QDir::setCurrent(cartellaPrima);
      qputenv("HOME", homePrima);
      if (datiPrima.isNull())
        qunsetenv("XDG_DATA_HOME");
      else
        qputenv("XDG_DATA_HOME", datiPrima);
    });
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_DATA_HOME", dati.toLocal8Bit());
    if (!cestino) {
      // A file where the trash folder should be: there is no trash.
      QFile blocco(dati + QStringLiteral("/Trash"));
      QVERIFY(blocco.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir().mkpath(home + QStringLiteral("/Sistemi")));
    const QString file = home + QStringLiteral("/Sistemi/Vecchio.Bvs");
    {
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("sistema");
    }

    Ambiente a;
    TFormPrinc w(a.c, QString());
    w.show();
    w.SceltaFile = [&](QWidget*, const TDialogoFile& d) {
      return d.Titolo == QStringLiteral("Cancella Il Sistema") ? file : QString();
    };
    // Answers every box while the command runs; the probes end with it.
    QStringList testi;
    QList<bool> noPredefinito;
    {
      QObject sonde;
      std::function<void(QMessageBox*)> rispondi = [&](QMessageBox* box) {
        testi << box->text();
        noPredefinito << (box->defaultButton() == box->button(QMessageBox::No));
        const int pulsante = testi.size() == 1 ? prima : seconda;
        calvendo::test::QuandoAperta<QMessageBox>(&sonde, rispondi);
        QAbstractButton* b = box->button(QMessageBox::StandardButton(pulsante));
        (b != nullptr ? b : box->button(QMessageBox::No))->click();
      };
      calvendo::test::QuandoAperta<QMessageBox>(&sonde, rispondi);
      w.Cancella();
    }

    QVERIFY(!testi.isEmpty());
    QVERIFY2(testi[0].startsWith(QStringLiteral("Vuoi Cancellare ") + file + QLatin1Char('?')),
             qPrintable(testi[0]));
    QCOMPARE(noPredefinito, QList<bool>(testi.size(), true));
    // Without a trash, "Si" asks again before deleting for good.
    const bool domandaDefinitiva = !cestino && prima == int(QMessageBox::Yes);
    QCOMPARE(testi.size(), domandaDefinitiva ? 2 : 1);
    if (domandaDefinitiva)
      QVERIFY2(testi[1].contains(QStringLiteral("definitivamente")), qPrintable(testi[1]));
    const QString cestinato = dati + QStringLiteral("/Trash/files/Vecchio.Bvs");
    QCOMPARE(QFile::exists(file), esito == QStringLiteral("resta"));
    QCOMPARE(QFile::exists(cestinato), esito == QStringLiteral("cestino"));
    if (esito == QStringLiteral("cestino")) {
      QVERIFY(QFile::exists(dati + QStringLiteral("/Trash/info/Vecchio.Bvs.trashinfo")));
      QFile f(cestinato);
      QVERIFY(f.open(QIODevice::ReadOnly));
      QCOMPARE(f.readAll(), QByteArray("sistema"));
    }
    // Nothing was left anywhere else.
    QVERIFY(!QFileInfo::exists(casa.path() + QStringLiteral("/files")));
    QVERIFY(!QFileInfo::exists(casa.path() + QStringLiteral("/info")));
  }

  void dialogsOpenInTheMiddleOfTheMainWindow() {
    Ambiente a;
    TFormPrinc w(a.c, QString());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.setWindowState(Qt::WindowNoState);
    // Away from the screen's corner, inside the screen (dialogs are kept on it).
    w.setGeometry(60, 40, 700, 520);
    QTRY_COMPARE(w.geometry(), QRect(60, 40, 700, 520));
    auto vicino = [&](const QRect& finestra) {
      return (finestra.center() - w.frameGeometry().center()).manhattanLength() <= 4;
    };
    // The comment window, twice: the second time at the size it was left
    // with, in the middle all the same.
    QList<QRect> viste;
    QList<QSize> dimensioni;
    for (const QSize nuova : {QSize(500, 380), QSize(430, 310)}) {
      calvendo::test::QuandoAperta<QDialog>(this, [&](QDialog* d) {
        viste << d->frameGeometry();
        dimensioni << d->size();
        d->resize(nuova);
        d->reject();
      });
      w.Azione(QStringLiteral("Commento"))->trigger();
    }
    QCOMPARE(viste.size(), 2);
    QCOMPARE(dimensioni[1], QSize(500, 380));
    for (const QRect& r : viste)
      QVERIFY2(vicino(r), qPrintable(QStringLiteral("%1,%2").arg(r.x()).arg(r.y())));

    // A question of the main window.
    a.c.Sistema->Modificato = true;
    QRect domanda;
    calvendo::test::QuandoAperta<QMessageBox>(this, [&](QMessageBox* box) {
      domanda = box->frameGeometry();
      box->button(QMessageBox::Cancel)->click();
    });
    w.Nuovo();
    QVERIFY(vicino(domanda));

    // The progress window of the guarantees shows its whole title.
    TProgressoGaranzie progresso(&w);
    progresso.Inizia("Calcolo");
    QProgressDialog* f = progresso.Finestra();
    QVERIFY(f->isVisible());
    QFont grassetto = QApplication::font();
    grassetto.setBold(true);
    QVERIFY(f->width() >= QFontMetrics(grassetto).horizontalAdvance(f->windowTitle()) + 100);
    QVERIFY(vicino(f->frameGeometry()));
    progresso.Termina();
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
