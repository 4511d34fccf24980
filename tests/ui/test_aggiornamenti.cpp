// The updates through the maker's site, against a local HTTP server: the
// contest archive, the ready-made ticket, the program update and the
// championship database. Every good download must change what it updates;
// every broken one (missing file, cut or stalled transfer, "not found" page,
// wrong size or digest, a file that does not read, a zip that leaves its
// folder) must be refused with nothing changed on disk or in memory.
#include <zip.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "archive/ArchivioColonne.h"
#include "championships/BackupCampionati.h"
#include "document/Contesto.h"
#include "document/Schedina.h"
#include "model/Data.h"
#include "online/Aggiornamenti.h"
#include "tests/Aiuti.h"
#include "tests/campionati/CampionatiDiProva.h"
#include "tests/ui/AiutiFinestre.h"
#include "tests/ui/ServerHttpProva.h"
#include "ui/FormAggiornamento.h"
#include "ui/FormImpostazioni.h"
#include "ui/FormSelezionaSchedina.h"
#include "ui/IndirizziInternet.h"
#include "ui/MenuCampionati.h"

using namespace calvendo;
using namespace calvendo::ui;
using calvendo::test::QuandoAperta;
using calvendo::test::TModoRisposta;
using calvendo::test::TRichiestaHttp;
using calvendo::test::TRispostaHttp;
using calvendo::test::TServerHttpProva;
namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes. A missing or unreadable file gives an empty result, because the
// failed stream yields an empty iterator range; callers then compare against empty bytes.
QByteArray LeggiFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string s{std::istreambuf_iterator<char>(in), {}};
  return QByteArray::fromStdString(s);
}

// Every file and folder under a folder, by relative path, with its content.
std::map<std::string, QByteArray> Istantanea(const fs::path& cartella) {
  // Keyed by relative path in an ordered map, so two snapshots compare equal only when the same
  // entries hold the same bytes. The tests take one before a command and one after it to prove
  // that nothing on disk changed.
  std::map<std::string, QByteArray> voci;
  // A folder that does not exist gives an empty map, the same as an empty folder. So "no Update
  // folder" and "empty Update folder" both pass the emptiness checks.
  if (!fs::exists(cartella)) return voci;
  // Recursive, so nested files count. generic_string gives forward slashes on every platform.
  // Folders get the marker "<cartella>" so that a new empty folder also shows as a change.
  for (const auto& e : fs::recursive_directory_iterator(cartella)) {
    voci[fs::relative(e.path(), cartella).generic_string()] =
        e.is_regular_file() ? LeggiFile(e.path()) : QByteArray("<cartella>");
  }
  return voci;
}

// An archive of contests 1..n of 2020, as its file holds it.
QByteArray ByteArchivio(int n) {
  // The archive is built through the program's own T_ArchivioColonne in a scratch folder, so the
  // bytes are exactly what the program writes. The folder and its file are removed when d goes out
  // of scope, after the read.
  QTemporaryDir d;
  T_ArchivioColonne a(d.path().toStdString());
  for (int i = 1; i <= n; ++i) {
    T_Concorso c;
    // Contest i gets the day value i, passed to DataDaGiorno with year 2020 and month 1, and the
    // number i. ByteArchivio(5) therefore holds contests 1 to 5. n has to fit the uint8_t number.
    c.Data = DataDaGiorno(2020, 1, static_cast<unsigned>(i));
    c.Numero = static_cast<std::uint8_t>(i);
    a.Inserisci(c);
  }
  // A failed save gives empty bytes. An empty download is itself one of the refused cases, so a
  // broken helper cannot pass for a good archive.
  if (!a.Salva()) return {};
  return LeggiFile(fs::path(d.path().toStdString()) / kNomeFileArchivio);
}

T_Schedina SchedinaDi(const std::string& prefisso) {
  // Value-initialised, so fields not set below start from zero or empty.
  T_Schedina s{};
  for (int m = 1; m <= 14; ++m) {
    // Names follow the pattern prefix + "Casa"/"Fuori" + match number. For example,
    // SchedinaDi("Prima") gives "PrimaCasa1" and "PrimaFuori1" … "PrimaCasa14". Different prefixes
    // make two tickets tell apart through Squadre.
    PartitaSchedina(s, m).SquadraCasa.Imposta(prefisso + "Casa" + std::to_string(m));
    PartitaSchedina(s, m).SquadraFuoriCasa.Imposta(prefisso + "Fuori" + std::to_string(m));
  }
  return s;
}

// The team names of a ticket, to compare two tickets.
QStringList Squadre(const T_Schedina& s) {
  // 28 names, home then away for each of the 14 matches in order. Comparing two such lists
  // compares the tickets by their team names only.
  QStringList nomi;
  for (int m = 1; m <= 14; ++m) {
    nomi << QString::fromStdString(PartitaSchedina(s, m).SquadraCasa.Testo())
         << QString::fromStdString(PartitaSchedina(s, m).SquadraFuoriCasa.Testo());
  }
  return nomi;
}

QByteArray ByteSchedina(std::int32_t numero, const T_Schedina& s) {
  // The ticket is written by SalvaFileSchedina, the same saver the program uses, into a scratch
  // folder. The bytes read back are a real ticket file for contest numero. The result is empty if
  // saving fails.
  QTemporaryDir d;
  const fs::path file = fs::path(d.path().toStdString()) / "s.Bsc";
  if (!SalvaFileSchedina(file, numero, s)) return {};
  return LeggiFile(file);
}

QByteArray Zip(const std::vector<std::pair<std::string, QByteArray>>& voci) {
  // Builds a zip with libzip in a scratch folder and returns its bytes. The entry names are stored
  // exactly as given, so a name such as "../fuori.txt" ends up in the archive as written.
  QTemporaryDir d;
  const fs::path file = fs::path(d.path().toStdString()) / "p.zip";
  int errore = 0;
  // ZIP_CREATE | ZIP_TRUNCATE makes a fresh archive even if the path already held one. A null
  // handle gives empty bytes.
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
  if (z == nullptr) return {};
  for (const auto& [nome, byte] : voci) {
    // The last argument 0 tells libzip not to free the buffer. The bytes belong to voci, which
    // lives for the whole call, through zip_close where the data is actually read.
    zip_source_t* s =
        zip_source_buffer(z, byte.constData(), static_cast<zip_uint64_t>(byte.size()), 0);
    if (s == nullptr || zip_file_add(z, nome.c_str(), s, ZIP_FL_ENC_UTF_8) < 0) {
      // zip_discard drops the archive without writing it, so a failed entry gives empty bytes
      // rather than a partial zip.
      zip_discard(z);
      return {};
    }
  }
  // The archive is only written to disk by zip_close. A failure here also gives empty bytes.
  if (zip_close(z) != 0) return {};
  return LeggiFile(file);
}

// A reply for a downloaded file. It uses an octet-stream type in place of the server's HTML
// default, with a chosen body, delivery mode and status; by default a normal 200 reply.
TRispostaHttp Risposta(const QByteArray& corpo, TModoRisposta modo = TModoRisposta::Normale,
                       int stato = 200) {
  TRispostaHttp r;
  r.Stato = stato;
  r.Corpo = corpo;
  r.TipoContenuto = "application/octet-stream";
  r.Modo = modo;
  return r;
}

// Answers every message box while it lives: questions with domanda, notices
// with "OK". Keeps the texts and, for each, the update window's title and
// step when it was showing.
class TRisponditore : public QObject {
 public:
  // Polls every 10 ms for as long as the object lives. timer_ is a member, so destroying the
  // responder stops the answers. Create it before calling a command, because the command blocks
  // inside its own modal loops until it returns.
  explicit TRisponditore(QMessageBox::StandardButton domanda = QMessageBox::Yes)
      : domanda_(domanda) {
    // Every message box seen is answered within about 10 ms, so a test that expects several
    // messages gets each of them in turn.
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, [this] { Controlla(); });
    timer_.start();
  }
  // Texts of the boxes in the order they were answered, one entry per box.
  QStringList Testi;
  // Parallel to Testi, one entry per box: "title|step" of the update window visible at that
  // moment, or an empty string when none was visible. If several were visible, the last one found
  // wins.
  QStringList Finestre;

 private:
  void Controlla() {
    // Only a visible QMessageBox counts. Other modal windows, such as the ticket list or the
    // championship form, are left for QuandoAperta to handle.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    Testi << box->text();
    QString finestra;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* f = qobject_cast<TFormAggiornamento*>(w);
      if (f != nullptr && f->isVisible()) finestra = f->windowTitle() + "|" + f->Passo()->text();
    }
    Finestre << finestra;
    // A box with a Yes button is treated as a question and gets domanda_. Any other box gets OK.
    // With TRisponditore(QMessageBox::No), a download question is declined while notices are still
    // dismissed.
    QAbstractButton* b = box->button(QMessageBox::Yes) != nullptr ? box->button(domanda_)
                                                                  : box->button(QMessageBox::Ok);
    b->click();
  }
  QMessageBox::StandardButton domanda_;
  QTimer timer_;
};

// Runs azione once, as soon as condizione holds.
void QuandoVero(QObject* contesto, std::function<bool()> condizione, std::function<void()> azione) {
  // The timer is a child of contesto, so it dies with the test object if the condition never
  // holds. The check runs every 10 ms from the event loop that the running command keeps spinning.
  auto* sonda = new QTimer(contesto);
  sonda->setInterval(10);
  QObject::connect(sonda, &QTimer::timeout, contesto, [sonda, condizione, azione] {
    // Nothing happens until the condition is true. Then the timer stops and is released before
    // azione runs, so azione runs at most once.
    if (!condizione()) return;
    sonda->stop();
    sonda->deleteLater();
    azione();
  });
  sonda->start();
}

// Exact match on the path without the query, as TServerHttpProva records it.
bool Richiesto(const TServerHttpProva& server, const QByteArray& percorso) {
  for (const TRichiestaHttp& r : server.Richieste())
    if (r.Percorso == percorso) return true;
  return false;
}

QList<QByteArray> Percorsi(const TServerHttpProva& server) {
  // Paths in order of arrival, so a test can check both which requests were made and their order.
  QList<QByteArray> p;
  for (const TRichiestaHttp& r : server.Richieste()) p << r.Percorso;
  return p;
}

// The program with an archive of 3 contests whose statistics window reaches
// the last one, the maker's site with its index, and the options that point
// the commands at it with a watchdog of one second.
struct Ambiente {
  // Members are initialised in declaration order. dir must come before radice, radice before c,
  // and c before fileArchivio and cartellaUpdate, which ask c.Archivio for its folder.
  QTemporaryDir dir;
  fs::path radice{dir.path().toStdString()};
  TContestoProgramma c{test::CartelleDiProva(radice)};
  TServerHttpProva sito;
  TOpzioniAggiornamento opzioni;
  // Three contests on disk and in memory to start with. A good update must change this count, and
  // a broken one must leave it at 3.
  QByteArray archivioIniziale = ByteArchivio(3);
  fs::path fileArchivio = c.Archivio.CartellaPredefinita() / kNomeFileArchivio;
  fs::path cartellaUpdate = c.Archivio.CartellaPredefinita() / "Update";
  T_Schedina schedinaIniziale = SchedinaDi("Prima");

  Ambiente() {
    fs::create_directories(fileArchivio.parent_path());
    // The archive file is written before Carica, so the program starts from the three contests
    // exactly as a real start would.
    std::ofstream(fileArchivio, std::ios::binary)
        .write(archivioIniziale.constData(), archivioIniziale.size());
    c.Archivio.Carica();
    // The statistics window covers year 2020, contests 2 to 3. After a five-contest archive is
    // installed, the test expects the upper bound to follow it to 5, with the lower bound still 2.
    T_RicercaConcorso& finestra = c.Configurazione.InfoStatistiche.ClasseDiConcorsi;
    finestra.Anno = {2020, 2020};
    finestra.Numero = {2, 3};
    // Contest 5 and the "Prima" ticket are the state that every failed ticket download must leave
    // untouched.
    c.Sistema->NumeroConcorso = 5;
    c.Sistema->Schedina = schedinaIniziale;

    TIndirizziInternet indirizzi;
    // The updates site ends in "/" here, while the settings test stores one without it. The paths
    // requested must be the same either way.
    indirizzi.SitoAggiornamenti = sito.Base().toStdString() + "/";
    indirizzi.SitoCampionati = sito.Base().toStdString() + "/campionati";
    opzioni.Indirizzi = indirizzi;
    // The watchdog limit, one second, ends stalled transfers in the "bloccato" cases. Tests that
    // need the user's Annulla instead raise it to 600000.
    opzioni.TempoMassimo = 1000;
    // Every test starts with the standard index. Calling ImpostaIndice again replaces it, because
    // Imposta inserts into a hash keyed by path.
    ImpostaIndice("");
  }

  // The server's base address as bytes, for building index bodies and expected targets.
  QByteArray Base() const { return sito.Base().toUtf8(); }

  // The index with the three locations and the given extra lines.
  void ImpostaIndice(const QByteArray& altro) {
    // The program's section key comes from ChiaveSezioneIndice, so the test follows whatever key
    // the program looks for.
    const QByteArray chiave = QByteArray::fromStdString(ChiaveSezioneIndice(TArchiviInternet{}));
    TRispostaHttp r;
    r.TipoContenuto = "text/plain";
    // A first section under another key points at a host that is not the test server. The command
    // must read only its own section: any request that went there would fail, and it would not
    // appear in the local server's list. Extra lines such as updatesize or updatesha256 go at the
    // end of the program's section.
    r.Corpo = "[quorvanetotogol1.22]\narchiviurl=http://altrove/\n\n[" + chiave + "]\n" +
              "archiviurl=" + Base() + "/archivi/\n" + "schedinaurl=" + Base() + "/schedine\n" +
              "updateurl=" + Base() + "/update\n" + altro;
    sito.Imposta(kPercorsoIndice, r);
  }

  // Snapshot of the whole temporary tree (archive, configuration, tickets, updates,
  // championships), used to prove that a refused download left every file as it was.
  std::map<std::string, QByteArray> Disco() const { return Istantanea(radice); }
};

}  // namespace

// Each slot builds its own Ambiente. Every test therefore starts from a fresh temporary folder and
// a fresh server on a new free port, with nothing carried over from other tests.
class TestAggiornamenti : public QObject {
  Q_OBJECT

 private slots:
  // -------------------------------------------------------------------------
  // Contest archive

  void theArchiveIsReplacedReloadedAndFollowedByTheStatistics() {
    // The good path: the new archive replaces the file, is reloaded, the statistics window follows
    // it, the configuration is saved, and the quiet version check runs last.
    Ambiente a;
    const QByteArray nuovo = ByteArchivio(5);
    a.sito.Imposta("/archivi/ArchivioCalvendo.dat", Risposta(nuovo));
    TRisponditore r;
    // A null parent widget is accepted. The command's windows and boxes are still answered through
    // the responder.
    QVERIFY(AggiornamentoConcorsi(a.c, nullptr, a.opzioni));

    QCOMPARE(LeggiFile(a.fileArchivio), nuovo);
    QCOMPARE(a.c.Archivio.NumeroDiConcorsi(), 5);
    const T_RicercaConcorso& finestra = a.c.Configurazione.InfoStatistiche.ClasseDiConcorsi;
    // The window started as contests 2..3. With five contests it becomes 2..5: the lower bound is
    // kept and the upper one reaches the last contest.
    QCOMPARE(finestra.Numero.Min, 2);
    QCOMPARE(finestra.Numero.Max, 5);
    QVERIFY(fs::exists(TConfigurazione::NomeFile(a.c.Cartelle.Configurazione)));
    // One message only: the quiet update check finds no version file.
    QCOMPARE(r.Testi, QStringList{QString::fromUtf8(kArchiviAggiornati)});
    QCOMPARE(r.Finestre, QStringList{QStringLiteral("Aggiornamento dei Concorsi|Passo 1 di 1")});
    // Index first, then the archive, then the version file asked for after the archive. No version
    // route is set, so that check finds nothing and stays quiet.
    QCOMPARE(Percorsi(a.sito),
             (QList<QByteArray>{"/download/dwninfo.txt", "/archivi/ArchivioCalvendo.dat",
                                "/update/version.txt"}));
    // No temporary file stays behind.
    for (const auto& [nome, byte] : Istantanea(a.c.Archivio.CartellaPredefinita()))
      QVERIFY2(!QString::fromStdString(nome).endsWith(".tmp"), nome.c_str());
  }

  // The mode goes into its column as an int and is cast back with TModoRisposta(modo) in the test.
  // The expected message is matched as a prefix, because the shown text may go on with details.
  void aBrokenArchiveDownloadChangesNothing_data() {
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<int>("modo");
    QTest::addColumn<int>("stato");
    QTest::addColumn<QString>("messaggio");
    const QString trasferimento = QString::fromUtf8(kErroreTrasferimento);
    const QByteArray buono = ByteArchivio(5);
    const int normale = int(TModoRisposta::Normale);
    QTest::newRow("404") << buono << normale << 404 << trasferimento;
    QTest::newRow("500") << buono << normale << 500 << trasferimento;
    QTest::newRow("troncato") << buono << int(TModoRisposta::Troncata) << 200 << trasferimento;
    // A 200 reply whose body is an error page. It must be refused although the status says
    // success.
    QTest::newRow("not found") << QByteArray("<html><h1>NOT FOUND</h1></html>") << normale << 200
                               << trasferimento;
    QTest::newRow("vuoto") << QByteArray() << normale << 200 << trasferimento;
    // A good archive with its last 100 bytes removed. The transfer itself succeeds, so only
    // reading the file can catch it.
    QTest::newRow("non un archivio")
        << buono.left(buono.size() - 100) << normale << 200 << trasferimento;
    // Bloccata sends the headers and at most 16 body bytes, then stalls with the connection open.
    // Only the one-second watchdog can end it, hence the unreachable-server message and not the
    // transfer error.
    QTest::newRow("bloccato") << buono << int(TModoRisposta::Bloccata) << 200
                              << QString::fromUtf8(kServerNonRaggiungibile);
  }
  void aBrokenArchiveDownloadChangesNothing() {
    QFETCH(QByteArray, corpo);
    QFETCH(int, modo);
    QFETCH(int, stato);
    QFETCH(QString, messaggio);
    Ambiente a;
    a.sito.Imposta("/archivi/ArchivioCalvendo.dat", Risposta(corpo, TModoRisposta(modo), stato));
    // Taken before the command runs, for comparison with the state after the refusal.
    const auto prima = a.Disco();
    // A copy, not a reference, so the comparison below sees the window as it was before the
    // command.
    const T_RicercaConcorso finestra = a.c.Configurazione.InfoStatistiche.ClasseDiConcorsi;
    TRisponditore r;
    QVERIFY(!AggiornamentoConcorsi(a.c, nullptr, a.opzioni));
    // Exactly one message: the failure notice, with no second one from a version check.
    QCOMPARE(r.Testi.size(), 1);
    QVERIFY2(r.Testi[0].startsWith(messaggio), qPrintable(r.Testi[0]));
    QVERIFY(a.Disco() == prima);
    QCOMPARE(a.c.Archivio.NumeroDiConcorsi(), 3);
    QVERIFY(a.c.Configurazione.InfoStatistiche.ClasseDiConcorsi == finestra);
    // After a failed archive download, the update check that follows a good one must not run.
    QVERIFY(!Richiesto(a.sito, "/update/version.txt"));
  }

  void annullaStopsAStalledTransfer() {
    Ambiente a;
    // The watchdog cannot fire during the test, so a stalled transfer ends only if the Annulla
    // click works.
    a.opzioni.TempoMassimo = 600000;  // only "Annulla" can end it
    a.sito.Imposta("/archivi/ArchivioCalvendo.dat",
                   Risposta(ByteArchivio(5), TModoRisposta::Bloccata));
    const auto prima = a.Disco();
    bool cliccato = false;
    // The server records a request as soon as its head is read, before it replies. So this fires
    // while the transfer is in progress, and then clicks Annulla on every visible update window.
    QuandoVero(
        this, [&] { return Richiesto(a.sito, "/archivi/ArchivioCalvendo.dat"); },
        [&] {
          for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* f = qobject_cast<TFormAggiornamento*>(w);
            if (f == nullptr || !f->isVisible()) continue;
            QTest::mouseClick(f->Annulla(), Qt::LeftButton);
            cliccato = true;
          }
        });
    TRisponditore r;
    // The command blocks in its own event loop. The timers set above run inside it, which is why
    // QuandoVero and the responder are in place before the call.
    QVERIFY(!AggiornamentoConcorsi(a.c, nullptr, a.opzioni));
    QVERIFY(cliccato);
    QCOMPARE(r.Testi, QStringList{QString::fromUtf8(kTrasferimentoInterrotto)});
    QVERIFY(a.Disco() == prima);
    QCOMPARE(a.c.Archivio.NumeroDiConcorsi(), 3);
  }

  void theIndexMustGiveTheProgramsSection_data() {
    QTest::addColumn<QByteArray>("indice");
    QTest::addColumn<int>("stato");
    // Three ways an index can lack the program's section: a 404, a file with only another section,
    // and a 200 "Not Found" body.
    QTest::newRow("mancante") << QByteArray("x") << 404;
    QTest::newRow("altra versione")
        << QByteArray("[quorvanecalvendo9.99]\narchiviurl=http://h\n") << 200;
    QTest::newRow("not found") << QByteArray("Not Found") << 200;
  }
  void theIndexMustGiveTheProgramsSection() {
    QFETCH(QByteArray, indice);
    QFETCH(int, stato);
    Ambiente a;
    a.sito.Imposta(kPercorsoIndice, Risposta(indice, TModoRisposta::Normale, stato));
    TRisponditore r;
    QVERIFY(!AggiornamentoConcorsi(a.c, nullptr, a.opzioni));
    QCOMPARE(r.Testi.size(), 1);
    QVERIFY2(r.Testi[0].startsWith(QString::fromUtf8(kErroreParametriCollegamento)),
             qPrintable(r.Testi[0]));
    // Only the index was requested. Without a valid section, no archive address is known and
    // nothing else is tried.
    QCOMPARE(Percorsi(a.sito), QList<QByteArray>{"/download/dwninfo.txt"});
  }

  void anIndexWithOnlyTheArchiveServesTheArchiveAlone() {
    Ambiente a;
    TRispostaHttp indice;
    // CRLF line endings, no trailing "/" on archiviurl, and the server's default HTML content
    // type. The download still has to find /archivi/ArchivioCalvendo.dat.
    indice.Corpo = QByteArray::fromStdString(ChiaveSezioneIndice(TArchiviInternet{})) +
                   "\r\narchiviurl=" + a.Base() + "/archivi\r\n";
    a.sito.Imposta(kPercorsoIndice, indice);
    a.sito.Imposta("/archivi/ArchivioCalvendo.dat", Risposta(ByteArchivio(4)));
    {
      TRisponditore r;
      QVERIFY(AggiornamentoConcorsi(a.c, nullptr, a.opzioni));
      QCOMPARE(a.c.Archivio.NumeroDiConcorsi(), 4);
      QCOMPARE(r.Testi, QStringList{QString::fromUtf8(kArchiviAggiornati)});
    }
    // The same index has no ticket or update address. Each of these commands must fail with the
    // transfer error after requesting the index and nothing else.
    for (const auto& comando : {AggiornamentoSchedina, AggiornamentoProgramma}) {
      const int richieste = a.sito.Richieste().size();
      TRisponditore r;
      QVERIFY(!comando(a.c, nullptr, a.opzioni));
      QCOMPARE(r.Testi.size(), 1);
      QVERIFY2(r.Testi[0].startsWith(QString::fromUtf8(kErroreTrasferimento)),
               qPrintable(r.Testi[0]));
      // Counted against the requests made so far, so the earlier archive run does not disturb the
      // count.
      QCOMPARE(a.sito.Richieste().size(), richieste + 1);  // the index only
    }
  }

  void theConfigurationsProxyCarriesTheRequests() {
    Ambiente a;
    TServerHttpProva proxy;
    // The site refuses the index with a 404. Only the proxy serves both files, so success proves
    // that every request went through the proxy.
    const QByteArray nuovo = ByteArchivio(6);
    // Only the proxy knows the files: the site itself would refuse them.
    TRispostaHttp indice;
    indice.Corpo = QByteArray::fromStdString(ChiaveSezioneIndice(TArchiviInternet{})) +
                   "\narchiviurl=" + a.Base() + "/archivi\n";
    proxy.Imposta(kPercorsoIndice, indice);
    proxy.Imposta("/archivi/ArchivioCalvendo.dat", Risposta(nuovo));
    a.sito.Imposta(kPercorsoIndice, Risposta("", TModoRisposta::Normale, 404));
    a.c.Configurazione.Proxy.UsaProxy = true;
    a.c.Configurazione.Proxy.Indirizzo.Imposta("127.0.0.1");
    a.c.Configurazione.Proxy.Porta = proxy.Porta();

    TRisponditore r;
    QVERIFY(AggiornamentoConcorsi(a.c, nullptr, a.opzioni));
    QCOMPARE(LeggiFile(a.fileArchivio), nuovo);
    QVERIFY(a.sito.Richieste().isEmpty());
    QCOMPARE(proxy.Richieste().size(), 2);
    // A proxied request carries the absolute address. The server records it in Bersaglio and still
    // routes by the path.
    QCOMPARE(proxy.Richieste()[1].Bersaglio, a.Base() + "/archivi/ArchivioCalvendo.dat");

    // Without UsaProxy no proxy at all, whatever the desktop's settings.
    a.c.Configurazione.Proxy.UsaProxy = false;
    // A form built with the same context. Its network access must use NoProxy when UsaProxy is
    // off, so the desktop's own proxy settings are never picked up.
    TFormAggiornamento f(a.c, *a.opzioni.Indirizzi);
    QCOMPARE(f.Scaricatore().Rete().proxy().type(), QNetworkProxy::NoProxy);
  }

  // -------------------------------------------------------------------------
  // Addresses

  void withoutAnAddressNothingIsTried() {
    Ambiente a;
    // No address is set except one unrelated to these commands. It points at the test server, so a
    // command that reached for the wrong address would show up as a request.
    a.opzioni.Indirizzi = TIndirizziInternet{};
    a.opzioni.Indirizzi->SitoMicrogame = a.sito.Base().toStdString();  // not theirs
    // Each command paired with the site name its message must mention. The championship command
    // has its own site.
    const std::vector<
        std::pair<bool (*)(TContestoProgramma&, QWidget*, const TOpzioniAggiornamento&), QString>>
        comandi = {{AggiornamentoConcorsi, "del sito degli aggiornamenti"},
                   {AggiornamentoSchedina, "del sito degli aggiornamenti"},
                   {AggiornamentoProgramma, "del sito degli aggiornamenti"},
                   {AggiornamentoCampionati, "del sito dei campionati"}};
    const auto prima = a.Disco();
    // Each command must stop at once with a single message naming the missing address, make no
    // request and write nothing.
    for (const auto& [comando, sito] : comandi) {
      TRisponditore r;
      QVERIFY(!comando(a.c, nullptr, a.opzioni));
      QCOMPARE(r.Testi, QStringList{QStringLiteral("Indirizzo ") + sito +
                                    QStringLiteral(" non impostato. Impostarlo in Impostazioni → "
                                                   "Varie.")});
    }
    QVERIFY(a.sito.Richieste().isEmpty());
    QVERIFY(a.Disco() == prima);
  }

  void theSettingsKeepTheAddresses() {
    Ambiente a;
    // Nothing set: the commands read empty addresses from the settings.
    QCOMPARE(LeggiIndirizziInternet(a.c.Cartelle), TIndirizziInternet{});
    const fs::path file = TConfigurazione::NomeFile(a.c.Cartelle.Configurazione);
    {
      TFormImpostazioni f(a.c.Configurazione, file, a.c.Archivio, nullptr);
      QVERIFY(f.SitoAggiornamenti()->text().isEmpty());
      // The spaces around the updates address are expected to be trimmed: attesi below holds the
      // bare address.
      f.SitoAggiornamenti()->setText(" " + a.sito.Base() + " ");
      f.SitoCampionati()->setText("https://campionati.example/dati");
      f.SitoMicrogame()->setText("https://agenzia.example");
      f.SitoTotalizzatore()->setText("not an address");
      {
        // Scoped so that it answers only the invalid-address message and stops being active when
        // the block ends.
        test::TRispostaOk ok;
        f.accept();
        QVERIFY(ok.testo.startsWith("Indirizzo Internet non valido: not an address"));
      }
      // An invalid address keeps the form open with a Rejected result, and nothing is saved. The
      // addresses read back are still empty.
      QCOMPARE(f.result(), int(QDialog::Rejected));
      QCOMPARE(LeggiIndirizziInternet(a.c.Cartelle), TIndirizziInternet{});
      f.SitoTotalizzatore()->setText("http://totalizzatore.example:8080");
      f.accept();
      QCOMPARE(f.result(), int(QDialog::Accepted));
    }
    TIndirizziInternet attesi;
    attesi.SitoAggiornamenti = a.sito.Base().toStdString();
    attesi.SitoCampionati = "https://campionati.example/dati";
    attesi.SitoMicrogame = "https://agenzia.example";
    attesi.SitoTotalizzatore = "http://totalizzatore.example:8080";
    QCOMPARE(LeggiIndirizziInternet(a.c.Cartelle), attesi);
    // A new form built on the same configuration and file shows the saved address, so the values
    // were written, not only kept in the first form.
    TFormImpostazioni riaperta(a.c.Configurazione, file, a.c.Archivio, nullptr);
    QCOMPARE(riaperta.SitoCampionati()->text(), QStringLiteral("https://campionati.example/dati"));

    // A command without addresses given uses the settings.
    TRisponditore r;
    // Empty options make the command take the addresses from the settings. It fails because no
    // version file is routed, but the two requests show that it used the saved updates site.
    QVERIFY(!AggiornamentoProgramma(a.c, nullptr, {}));
    QCOMPARE(Percorsi(a.sito), (QList<QByteArray>{"/download/dwninfo.txt", "/update/version.txt"}));
  }

  // -------------------------------------------------------------------------
  // Ready-made ticket

  void theChosenTicketIsSavedAndLoaded() {
    Ambiente a;
    // List lines with leading spaces, CRLF, and a file name that contains a space.
    a.sito.Imposta("/schedine/listaschedinecalvendo.txt",
                   Risposta("  7 15/03/2020 sch7.bsc\r\n  8 22/03/2020 Schedina 8.bsc\r\n"));
    const T_Schedina nuova = SchedinaDi("Nuova");
    const QByteArray byte = ByteSchedina(8, nuova);
    // The server keeps paths as sent, without decoding. The route for "Schedina 8.bsc" is
    // therefore the percent-encoded path the program must request.
    a.sito.Imposta("/schedine/Schedina%208.bsc", Risposta(byte));
    QStringList righe;
    QuandoAperta<TFormSelezionaSchedina>(this, [&](TFormSelezionaSchedina* f) {
      // The list window's first three columns (number, date, file name), read before the choice so
      // that the parsing of the list can be checked.
      for (int r = 0; r < f->Tabella()->rowCount(); ++r)
        righe << f->Tabella()->item(r, 0)->text() + " " + f->Tabella()->item(r, 1)->text() + " " +
                     f->Tabella()->item(r, 2)->text();
      // Row 1 is the second line, contest 8.
      f->Tabella()->selectRow(1);
      QTest::mouseClick(f->Ok(), Qt::LeftButton);
    });
    TRisponditore r;
    // A good ticket download shows no message: the responder's list stays empty.
    QVERIFY(AggiornamentoSchedina(a.c, nullptr, a.opzioni));
    QCOMPARE(righe, (QStringList{"7 15/03/2020 sch7.bsc", "8 22/03/2020 Schedina 8.bsc"}));
    QVERIFY(r.Testi.isEmpty());
    QCOMPARE(a.c.Sistema->NumeroConcorso, 8);
    QCOMPARE(Squadre(a.c.Sistema->Schedina), Squadre(nuova));
    // The ticket is stored under its name as listed, with the space, and with the downloaded bytes
    // unchanged.
    QCOMPARE(LeggiFile(a.c.Cartelle.Schedine / "Schedina 8.bsc"), byte);
  }

  void aBrokenTicketChangesNothing_data() {
    QTest::addColumn<QByteArray>("lista");
    QTest::addColumn<QByteArray>("schedina");
    QTest::addColumn<bool>("apre");  // the list is shown
    QTest::addColumn<bool>("scegli");
    QTest::addColumn<QString>("messaggio");
    const QByteArray lista = "  9 29/03/2020 sch9.bsc\n";
    const QByteArray buona = ByteSchedina(9, SchedinaDi("Nona"));
    const QString trasferimento = QString::fromUtf8(kErroreTrasferimento);
    // 31/02 is not a valid date. The list is refused before it is shown, with its own message and
    // not the transfer error.
    QTest::newRow("lista illeggibile") << QByteArray("  9 31/02/2020 sch9.bsc\n") << buona << false
                                       << false << QString::fromUtf8(kErroreListaSchedine);
    QTest::newRow("lista not found")
        << QByteArray("404 not found") << buona << false << false << trasferimento;
    // The first 100 bytes of a real ticket: the transfer works, but the file does not read as a
    // ticket.
    QTest::newRow("non una schedina") << lista << buona.left(100) << true << true << trasferimento;
    QTest::newRow("schedina not found")
        << lista << QByteArray("File Not Found") << true << true << trasferimento;
    // The user closes the list. There is no message and no ticket request, checked below through
    // an empty expected message.
    QTest::newRow("annullata") << lista << buona << true << false << QString();
  }
  void aBrokenTicketChangesNothing() {
    QFETCH(QByteArray, lista);
    QFETCH(QByteArray, schedina);
    QFETCH(bool, apre);
    QFETCH(bool, scegli);
    QFETCH(QString, messaggio);
    Ambiente a;
    a.sito.Imposta("/schedine/listaschedinecalvendo.txt", Risposta(lista));
    a.sito.Imposta("/schedine/sch9.bsc", Risposta(schedina));
    bool aperta = false;
    if (apre) {
      // Accepting without a click takes whatever row the window chooses itself. With a single line
      // that is contest 9; rejecting stands for the user's cancel.
      QuandoAperta<TFormSelezionaSchedina>(this, [&](TFormSelezionaSchedina* f) {
        aperta = true;
        if (scegli) {
          f->accept();
        } else {
          f->reject();
        }
      });
    }
    const auto prima = a.Disco();
    TRisponditore r;
    QVERIFY(!AggiornamentoSchedina(a.c, nullptr, a.opzioni));
    QCOMPARE(aperta, apre);
    if (messaggio.isEmpty()) {
      QVERIFY(r.Testi.isEmpty());
      QVERIFY(!Richiesto(a.sito, "/schedine/sch9.bsc"));
    } else {
      QCOMPARE(r.Testi.size(), 1);
      QVERIFY2(r.Testi[0].startsWith(messaggio), qPrintable(r.Testi[0]));
    }
    QVERIFY(a.Disco() == prima);
    // The contest number and teams set in Ambiente must survive any failure.
    QCOMPARE(a.c.Sistema->NumeroConcorso, 5);
    QCOMPARE(Squadre(a.c.Sistema->Schedina), Squadre(a.schedinaIniziale));
  }

  // -------------------------------------------------------------------------
  // Program update

  void anUpdateIsSavedOnlyWithTheRightSizeAndDigest_data() {
    // The size and the digest are each right, wrong or missing. A missing size still allows
    // saving; a missing digest is refused before any download.
    QTest::addColumn<QString>("dimensione");  // "giusta", "sbagliata", "nessuna"
    QTest::addColumn<QString>("digest");      // "giusto", "sbagliato", "nessuno"
    QTest::addColumn<bool>("salvato");
    QTest::newRow("giusti") << "giusta"
                            << "giusto" << true;
    QTest::newRow("senza dimensione") << "nessuna"
                                      << "giusto" << true;
    QTest::newRow("dimensione sbagliata") << "sbagliata"
                                          << "giusto" << false;
    QTest::newRow("digest sbagliato") << "giusta"
                                      << "sbagliato" << false;
    QTest::newRow("senza digest") << "giusta"
                                  << "nessuno" << false;
  }
  void anUpdateIsSavedOnlyWithTheRightSizeAndDigest() {
    QFETCH(QString, dimensione);
    QFETCH(QString, digest);
    QFETCH(bool, salvato);
    Ambiente a;
    // A setup program may hold the words "not found" among its own texts.
    const QByteArray programma = "MZ setup... File not found ... " + QByteArray(5000, '\x7f');
    // The name carries a version one above the running one, so it is offered as newer.
    const std::string nome = "QCalvSetup" + std::to_string(a.c.Versione + 1) + ".exe";
    const QString versione = QString::fromStdString(VersioneDisponibile(nome));
    QByteArray altro;
    if (dimensione == "giusta")
      altro += "updatesize=" + QByteArray::number(programma.size()) + "\n";
    if (dimensione == "sbagliata") altro += "updatesize=5000\n";
    QByteArray sha = QCryptographicHash::hash(programma, QCryptographicHash::Sha256).toHex();
    // The first hex digit swaps between '0' and '1', so the wrong digest always differs from the
    // right one.
    if (digest == "sbagliato") sha[0] = sha[0] == '0' ? '1' : '0';
    // The digest is given in upper case while toHex gives lower case. The right-digest case passes
    // only if the comparison ignores case.
    if (digest != "nessuno") altro += "updatesha256=" + sha.toUpper() + "\n";
    a.ImpostaIndice(altro);
    // The version line: a fixed text and TestoVersioneIndice of the current version as key, then
    // "=" and the setup file name.
    a.sito.Imposta("/update/version.txt",
                   Risposta("quorvane calvendo" +
                            QByteArray::fromStdString(TestoVersioneIndice(a.c.Versione)) + "=" +
                            QByteArray::fromStdString(nome) + "\n"));
    a.sito.Imposta("/update/" + QByteArray::fromStdString(nome), Risposta(programma));

    TRisponditore r;
    // The command's result must match the expected outcome for each combination of size and
    // digest.
    QCOMPARE(AggiornamentoProgramma(a.c, nullptr, a.opzioni), salvato);
    const fs::path file = a.cartellaUpdate / nome;
    if (salvato) {
      QCOMPARE(LeggiFile(file), programma);
      QCOMPARE(r.Testi, (QStringList{DomandaDownloadVersione(versione),
                                     AggiornamentoSalvato(QString::fromStdString(file.string()))}));
      // The saved notice is shown while the update window is at its second of two steps.
      QCOMPARE(r.Finestre.last(),
               QStringLiteral("Aggiornamento di Quorvane Calvendo|Passo 2 di 2"));
      QVERIFY(r.Testi.last().contains("Per installarlo"));
      // Never made runnable, never run.
      QVERIFY((fs::status(file).permissions() & fs::perms::owner_exec) == fs::perms::none);
    } else if (digest == "nessuno") {
      // Refused before anything is asked or fetched.
      QCOMPARE(r.Testi, QStringList{AggiornamentoSenzaCodiceDiControllo(versione)});
      // Without a digest, the only message is the refusal, and the file is never fetched.
      QVERIFY(!Richiesto(a.sito, "/update/" + QByteArray::fromStdString(nome)));
    } else {
      // The download question, answered Yes, then the transfer error once the size or digest check
      // fails.
      QCOMPARE(r.Testi.size(), 2);
      QVERIFY2(r.Testi[1].startsWith(QString::fromUtf8(kErroreTrasferimento)),
               qPrintable(r.Testi[1]));
    }
    // On any refusal, the Update folder is empty or absent: no partial or temporary file is left.
    if (!salvato) QVERIFY(Istantanea(a.cartellaUpdate).empty());
  }

  void noNewerVersionIsOffered_data() {
    // The offered version as an offset from the running one (0 the same, -1 older). esplicito
    // chooses between the update command and the quiet check after an archive update.
    QTest::addColumn<int>("scarto");
    QTest::addColumn<bool>("esplicito");
    QTest::newRow("stessa") << 0 << true;
    QTest::newRow("precedente") << -1 << true;
    QTest::newRow("dopo l'archivio") << 0 << false;
  }
  void noNewerVersionIsOffered() {
    QFETCH(int, scarto);
    QFETCH(bool, esplicito);
    Ambiente a;
    // A digest is present (64 'a'), so a refusal cannot come from a missing digest.
    a.ImpostaIndice("updatesha256=" + QByteArray(64, 'a') + "\n");
    // Written with different capitals and CRLF compared with the other version lines. The file
    // name holds the version plus scarto.
    a.sito.Imposta("/update/version.txt",
                   Risposta("Quorvane Calvendo" +
                            QByteArray::fromStdString(TestoVersioneIndice(a.c.Versione)) +
                            "=setup" + QByteArray::number(a.c.Versione + scarto) + ".exe\r\n"));
    a.sito.Imposta("/archivi/ArchivioCalvendo.dat", Risposta(ByteArchivio(4)));
    TRisponditore r;
    if (esplicito) {
      QVERIFY(!AggiornamentoProgramma(a.c, nullptr, a.opzioni));
      // Asked explicitly, the command says there is nothing newer and returns false.
      QCOMPARE(r.Testi, QStringList{QString::fromUtf8(kNessunAggiornamento)});
    } else {
      QVERIFY(AggiornamentoConcorsi(a.c, nullptr, a.opzioni));
      // After an archive update, an old or equal version adds no message to the archive notice.
      QCOMPARE(r.Testi, QStringList{QString::fromUtf8(kArchiviAggiornati)});
    }
    // In both cases the version file was read, and nothing went into the Update folder.
    QVERIFY(Richiesto(a.sito, "/update/version.txt"));
    QVERIFY(Istantanea(a.cartellaUpdate).empty());
  }

  void aNewerVersionAfterTheArchiveIsOfferedAndMayBeDeclined() {
    Ambiente a;
    a.ImpostaIndice("updatesha256=" + QByteArray(64, 'a') + "\n");
    const QByteArray nome = "setup" + QByteArray::number(a.c.Versione + 1) + ".exe";
    a.sito.Imposta(
        "/update/version.txt",
        Risposta("quorvane calvendo" +
                 QByteArray::fromStdString(TestoVersioneIndice(a.c.Versione)) + "=" + nome + "\n"));
    a.sito.Imposta("/archivi/ArchivioCalvendo.dat", Risposta(ByteArchivio(4)));
    // Questions are answered No, while the archive notice still gets OK.
    TRisponditore r(QMessageBox::No);
    QVERIFY(AggiornamentoConcorsi(a.c, nullptr, a.opzioni));
    QCOMPARE(r.Testi, (QStringList{QString::fromUtf8(kArchiviAggiornati),
                                   DomandaDownloadVersione(QString::fromStdString(
                                       VersioneDisponibile(nome.toStdString())))}));
    // Declining the offer means the setup file is never requested.
    QVERIFY(!Richiesto(a.sito, "/update/" + nome));
  }

  // -------------------------------------------------------------------------
  // Championship database

  void theChampionshipPackageIsInstalledAndTheNationsReadAgain() {
    Ambiente a;
    // The package is the program's own backup of the test database. Its path lies under the
    // championship site set in Ambiente.
    a.sito.Imposta("/campionati/CampionatiInter.zip", Risposta(PacchettoDiProva()));
    QVERIFY(a.c.InfoCampionati.Nazioni.empty());
    TRisponditore r;
    QStringList stati;
    // The click on Aggiorna returns once the download is over, so the status read right after it
    // is the final one. Annulla then closes the form and lets the command return.
    QuandoAperta<TFormAggiornamentoCampionati>(this, [&](TFormAggiornamentoCampionati* f) {
      QTest::mouseClick(f->Aggiorna(), Qt::LeftButton);
      stati << f->Stato()->text();
      QTest::mouseClick(f->Annulla(), Qt::LeftButton);
    });
    QVERIFY(AggiornamentoCampionati(a.c, nullptr, a.opzioni));
    QCOMPARE(r.Testi, QStringList{QString::fromUtf8(kCampionatiAggiornati)});
    QCOMPARE(stati, QStringList{"Aggiornamento completato"});
    // The nations are read again from the installed database. Entry kNazioneItalia - 1 of the
    // zero-based list must be named "Italia".
    QCOMPARE(a.c.InfoCampionati.NumeroNazioni, kNazioneItalia);
    QCOMPARE(a.c.InfoCampionati.Nazioni[kNazioneItalia - 1].Nome, std::string("Italia"));
    const auto dopo = Istantanea(a.c.CartellaCampionati());
    QVERIFY(dopo.count("Campionati.info") == 1);
    QVERIFY(dopo.count("Italia") == 1);
    for (const auto& [nome, byte] : dopo) {
      // Neither the downloaded zip nor any ".pacchetto" working file may stay in the championship
      // folder.
      QVERIFY2(nome.find("CampionatiInter") == std::string::npos, nome.c_str());
      QVERIFY2(nome.find(".pacchetto") == std::string::npos, nome.c_str());
    }
  }

  void aBrokenChampionshipPackageChangesNothing_data() {
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<int>("modo");
    QTest::addColumn<int>("stato");
    QTest::addColumn<bool>("annulla");
    QTest::addColumn<QString>("messaggio");
    const QString errore = QString::fromUtf8(kErroreTrasferimentoCampionati);
    const QByteArray buono = PacchettoDiProva();
    const int normale = int(TModoRisposta::Normale);
    const int bloccata = int(TModoRisposta::Bloccata);
    QTest::newRow("404") << buono << normale << 404 << false << errore;
    QTest::newRow("troncato") << buono << int(TModoRisposta::Troncata) << 200 << false << errore;
    QTest::newRow("not found") << QByteArray("not found") << normale << 200 << false << errore;
    // A package holding a valid-looking info file plus an entry that climbs out of the folder. The
    // whole package must be refused, not only that entry.
    QTest::newRow("uscita dalla cartella")
        << Zip({{"Campionati.info", "[Campionati]\r\n"}, {"../fuori.txt", "x"}}) << normale << 200
        << false << errore;
    // 3000 bytes that do not form a zip.
    QTest::newRow("non uno zip") << QByteArray(3000, 'z') << normale << 200 << false << errore;
    QTest::newRow("bloccato") << buono << bloccata << 200 << false
                              << QString::fromUtf8(kServerNonRaggiungibile);
    // Stalled like "bloccato", but ended by the user. The long watchdog set in the test makes sure
    // Annulla is what stops it.
    QTest::newRow("annullato") << buono << bloccata << 200 << true
                               << QString::fromUtf8(kTrasferimentoInterrotto);
  }
  void aBrokenChampionshipPackageChangesNothing() {
    QFETCH(QByteArray, corpo);
    QFETCH(int, modo);
    QFETCH(int, stato);
    QFETCH(bool, annulla);
    QFETCH(QString, messaggio);
    Ambiente a;
    // With the watchdog at 600000 ms, only the Annulla click can end the stalled transfer.
    if (annulla) a.opzioni.TempoMassimo = 600000;
    // The program has a database already: it must stay as it is.
    QVERIFY(test::CreaCampionatiDiProva(a.c.CartellaCampionati()));
    QVERIFY(test::InfoCampionatiDiProva().Salva(a.c.CartellaCampionati() / kFileInfoCampionati));
    QVERIFY(RicaricaInfoCampionati(a.c));
    // A copy, for comparison after the command.
    const TInfoCampionati info = a.c.InfoCampionati;
    a.sito.Imposta("/campionati/CampionatiInter.zip", Risposta(corpo, TModoRisposta(modo), stato));
    const auto prima = a.Disco();
    if (annulla) {
      // Registered before the form opens. Once the package request arrives, during the Aggiorna
      // click, it clicks Annulla on the active form, which interrupts the transfer.
      QuandoVero(
          this, [&] { return Richiesto(a.sito, "/campionati/CampionatiInter.zip"); },
          [&] {
            auto* f =
                qobject_cast<TFormAggiornamentoCampionati*>(QApplication::activeModalWidget());
            if (f != nullptr) QTest::mouseClick(f->Annulla(), Qt::LeftButton);
          });
    }
    // Starts the download and then closes the form. In the cancelled case, the first Annulla has
    // already ended the transfer by the time the click on Aggiorna returns.
    QuandoAperta<TFormAggiornamentoCampionati>(this, [&](TFormAggiornamentoCampionati* f) {
      QTest::mouseClick(f->Aggiorna(), Qt::LeftButton);
      QTest::mouseClick(f->Annulla(), Qt::LeftButton);
    });
    TRisponditore r;
    QVERIFY(!AggiornamentoCampionati(a.c, nullptr, a.opzioni));
    QCOMPARE(r.Testi.size(), 1);
    // One message only, matched as a prefix for each failure.
    QVERIFY2(r.Testi[0].startsWith(messaggio), qPrintable(r.Testi[0]));
    QVERIFY(a.Disco() == prima);
    QVERIFY(a.c.InfoCampionati.Nazioni == info.Nazioni);
    // The "../fuori.txt" entry would land next to the championship folder. The file must not exist
    // there.
    QVERIFY(!fs::exists(a.c.CartellaCampionati().parent_path() / "fuori.txt"));
  }

 private:
  // The test database as a package: the program's own backup of it.
  static QByteArray PacchettoDiProva() {
    // The test database is built under db in a scratch folder. BackupCampionati writes its backup
    // to the scratch root, and the bytes of that file are the package. Any failing step gives
    // empty bytes.
    QTemporaryDir d;
    const fs::path radice = d.path().toStdString();
    const fs::path db = radice / "db";
    const TInfoCampionati info = test::InfoCampionatiDiProva();
    if (!test::CreaCampionatiDiProva(db) || !info.Salva(db / kFileInfoCampionati) ||
        !BackupCampionati(db, info, radice, 2020)) {
      return {};
    }
    return LeggiFile(radice / kFileBackupCampionati);
  }
};

// Runs every private slot in order, with the application object that the message boxes and modal
// windows need.
QTEST_MAIN(TestAggiornamenti)
#include "test_aggiornamenti.moc"
