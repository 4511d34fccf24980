// "Convalida con Microgame" driven against a small test platform served on
// 127.0.0.1: the login form, the game section, the Calvendo game page with
// its contests and cells, the sale opening the receipt in a new window and
// the totalizer's cancellation page. The page records the cells clicked for
// each ticket and sends them with the sale, so the server sees what the
// program marked.
//
// Cases: a validation of a chosen set of tickets (cells, contest choice,
// receipts kept with their names and codes, the ticket of one settina left
// out), a sale the site refuses with a dialog, the cancellations and their
// replies, the printed receipts, the failures (login refused, a page that
// never completes, a text that never appears, pages without the expected
// elements), the missing address and the credentials kept on closing.
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>
#include <QWebEngineView>
#include <QtTest>
#include <functional>

#include "document/Contesto.h"
#include "online/ConvalidaMicrogame.h"
#include "tests/Aiuti.h"
#include "tests/ui/AiutiFinestre.h"
#include "tests/ui/ServerHttpProva.h"
#include "ui/FormConvalidaMicrogame.h"
#include "ui/FormSchedineConvalidate.h"
#include "ui/IndirizziInternet.h"

using namespace calvendo;
using namespace calvendo::ui;
using calvendo::microgame::TSchedinaConvalidata;
using calvendo::microgame::TStatoSchedina;
using calvendo::test::P;
using calvendo::test::TRichiestaHttp;
using calvendo::test::TRispostaHttp;
using calvendo::test::TServerHttpProva;

namespace {

constexpr const char* kPassword = "segreta";

// The test platform: one server for the agency site. Its pages can be
// spoilt one at a time to see the program's answer.
struct TPiattaforma {
  TServerHttpProva Server;
  // Spoilt pages.
  bool RadiceBloccata = false;     // the login page never completes
  bool SenzaLinkCalvendo = false;  // the game section lacks the game
  bool SenzaFiscalCode = false;
  bool SenzaConcorsi = false;
  bool SenzaDivNuovo = false;
  bool QuoteMai = false;   // the odds of the contest never show
  int Concorsi = 2;        // contest links on the game page
  int RifiutaVendita = 0;  // the sale number the site refuses with an alert (0: none)
  // What the site saw: the login form's fields, the query of every sale.
  QUrlQuery Login;
  QList<QUrlQuery> Vendite;

  TPiattaforma() {
    Server.ImpostaGestore([this](const TRichiestaHttp& r) { return Rispondi(r); });
  }
  QString Base() const { return Server.Base(); }

  static TRispostaHttp Pagina(const QByteArray& corpo) {
    TRispostaHttp r;
    r.Corpo = "<html><head><title>Agenzia</title></head><body>" + corpo + "</body></html>";
    return r;
  }

  static QByteArray FormLogin() {
    return "<form id='f' method='post' action='/login'>"
           "<select id='cboTipoConc' name='tipo'><option value='1'>Agenzia</option>"
           "<option value='3'>Concessione</option></select>"
           "<input id='txtNumConc' name='conc'><input id='txtNumDiritto' name='diritto'>"
           "<input id='Username' name='utente'><input id='Password' name='password' "
           "type='password'>"
           "<input type='button' id='cmdLogin' value='Entra' "
           "onclick=\"document.getElementById('f').submit()\"></form>";
  }

  QByteArray PaginaGioco() const {
    QByteArray p;
    if (!SenzaFiscalCode) p += "<input type='hidden' id='FiscalCode' value='FSC01'>";
    p += "<input type='hidden' id='idContract' value='CNT77'>"
         "<input type='hidden' id='token' value='TK9'>"
         "<input type='hidden' id='strConn' value='SC5'>";
    if (!SenzaConcorsi) {
      p += "<a href=\"javascript:void(visQuote(1234,'77'))\">Concorso 1234 del 12-05-2024</a> ";
      if (Concorsi > 1) {
        p += "<a href=\"javascript:void(visQuote(1235,'78'))\">Concorso 1235 del 19-05-2024</a>";
      }
    }
    p += "<input id='numCnc' value=''><div id='quote'></div>";
    if (!SenzaDivNuovo) p += "<div id='divNuovo' onclick='nuovo()'>Nuova schedina</div>";
    // Every cell of both columns: signs of groups 1 and 2, scores of group 3.
    p += "<table>";
    for (int c = 1; c <= 2; ++c) {
      for (int g = 1; g <= 3; ++g) {
        for (int m = 1; m <= (g == 3 ? 3 : 6); ++m) {
          p += "<tr>";
          for (int s = 1; s <= (g == 3 ? 16 : 3); ++s) {
            p += QByteArray("<td id='%1@%2@%3@%4' onclick='segna(this)'>.</td>")
                     .replace("%1", QByteArray::number(c))
                     .replace("%2", QByteArray::number(g))
                     .replace("%3", QByteArray::number(m))
                     .replace("%4", QByteArray::number(s));
          }
          p += "</tr>";
        }
      }
    }
    p += "</table><button id='bntVende' onclick='vendi()'>Vendi</button>";
    // The odds show a moment after the contest is chosen; with a single
    // contest they are there from the start.
    p += "<script>var celle = []; var vendite = 0;"
         "function visQuote(n, k) {";
    if (!QuoteMai) {
      p += "setTimeout(function () { document.getElementById('numCnc').value = String(n);"
           "document.getElementById('quote').innerHTML = 'Quote: concorso ' + n; }, 50);";
    }
    p += "}"
         "function nuovo() { celle = []; }"
         "function segna(e) { celle.push(e.id); }"
         "function vendi() {"
         "  vendite++;"
         "  if (vendite == " +
         QByteArray::number(RifiutaVendita) +
         ") { alert('Vendita non consentita'); return; }"
         "  window.open('/ricevuta?conc=' + document.getElementById('numCnc').value +"
         "              '&celle=' + celle.join(','));"
         "}";
    if (Concorsi == 1 && !QuoteMai) {
      p += "document.getElementById('numCnc').value = '1234';"
           "document.getElementById('quote').innerHTML = 'Quote: concorso 1234';";
    }
    p += "</script>";
    return p;
  }

  TRispostaHttp Rispondi(const TRichiestaHttp& r) {
    if (r.Percorso == "/") {
      TRispostaHttp login = Pagina(FormLogin());
      if (RadiceBloccata) login.Modo = TRispostaHttp::Modo::Bloccata;
      return login;
    }
    if (r.Percorso == "/login") {
      Login = QUrlQuery(QString::fromUtf8(r.Corpo));
      if (Login.queryItemValue(QStringLiteral("password")) != QLatin1String(kPassword)) {
        return Pagina("<p>Dati errati</p>" + FormLogin());
      }
      TRispostaHttp avanti;
      avanti.Stato = 302;
      avanti.Intestazioni = {{"Location", "/index.asp"}};
      return avanti;
    }
    if (r.Percorso == "/index.asp") return Pagina("<p>Benvenuto</p>");
    if (r.Percorso == microgame::kPaginaGiochi) {
      QByteArray giochi = "<a href='/giochi/totogol.php'>Totogol</a> ";
      if (!SenzaLinkCalvendo) giochi += "<a href='/giochi/calvendo.php'>CalVendo</a>";
      return Pagina(giochi);
    }
    if (r.Percorso == "/giochi/calvendo.php") return Pagina(PaginaGioco());
    if (r.Percorso == "/ricevuta") {
      Vendite.append(QUrlQuery(QString::fromUtf8(r.Query)));
      // A red page, so that its picture can be told from an empty one; the
      // code in lower case with blanks around it.
      TRispostaHttp ricevuta;
      ricevuta.Corpo =
          "<html><body style='background:#c00000;margin:0'><h3>Ricevuta</h3>"
          "<p>IB: <b> mg" +
          QByteArray::number(Vendite.size()).rightJustified(4, '0') + "xy </b></p></body></html>";
      return ricevuta;
    }
    TRispostaHttp mancante;
    mancante.Stato = 404;
    return mancante;
  }
};

// The pages spoilt by the failure cases.
enum TGuasto {
  kNessunGuasto,
  kNessunServer,  // nobody listens at the site's address
  kRadiceBloccata,
  kQuoteMai,
  kSenzaLinkCalvendo,
  kSenzaFiscalCode,
  kSenzaConcorsi,
  kSenzaDivNuovo
};

// The keyring of the tests: remembers what it was given.
struct TPortachiaviProva {
  QList<QPair<QString, QString>> Scritte;
  TScritturaPortachiavi Funzione() {
    return [this](const QString& utente, const QString& password, std::function<void(bool)> fatto) {
      Scritte.append({utente, password});
      fatto(true);
    };
  }
};

// Answers the windows a run opens: message boxes (kept), the contest
// choice, the list of the processed tickets (kept, then closed).
class TPilota {
 public:
  explicit TPilota(int concorsoScelto = 1) : concorso_(concorsoScelto) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Passo(); });
    timer_.start();
  }
  QStringList Messaggi;
  QStringList Concorsi;  // the texts the contest window offered
  bool ListaVista = false;
  std::vector<TSchedinaConvalidata> Schedine;
  QStringList Stati;  // the "Stato" column of the list
  // Run on the list before it is closed.
  std::function<void(TFormSchedineConvalidate*)> SullaLista;
  // Answers any other modal window; true when it did.
  std::function<bool(QWidget*)> Altro;

 private:
  void Passo() {
    QWidget* w = QApplication::activeModalWidget();
    if (w == nullptr || !w->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      Messaggi.append(box->text());
      box->button(QMessageBox::Ok)->click();
    } else if (auto* c = qobject_cast<TFormConcorsoMicrogame*>(w)) {
      for (int i = 0; i < c->Lista()->count(); ++i) Concorsi.append(c->Lista()->item(i)->text());
      if (concorso_ < 0) {
        c->reject();
      } else {
        c->Lista()->setCurrentRow(concorso_);
        c->accept();
      }
    } else if (auto* l = qobject_cast<TFormSchedineConvalidate*>(w)) {
      timer_.stop();
      ListaVista = true;
      Schedine = l->Schedine();
      for (int r = 0; r < l->Tabella()->rowCount(); ++r)
        Stati.append(l->Tabella()->item(r, 2)->text());
      if (SullaLista) SullaLista(l);
      l->accept();
      timer_.start();
    } else if (Altro && w != ultimo_ && Altro(w)) {
      ultimo_ = w;
    }
  }
  QWidget* ultimo_ = nullptr;
  int concorso_;
  QTimer timer_;
};

struct Ambiente {
  QTemporaryDir dir;
  TContestoProgramma c{test::CartelleDiProva(dir.path().toStdString())};
  TPortachiaviProva portachiavi;

  Ambiente() {
    TMicrogame& m = c.Configurazione.Microgame;
    m.ID.Imposta("1001");
    m.CodiceDiritto.Imposta("D77");
    m.UserID.Imposta("agenzia");
    m.Password = kPassword;
  }
  std::unique_ptr<TFormConvalidaMicrogame> Finestra(const TPiattaforma& sito, int attesaMs,
                                                    const QString& altroSito = {}) {
    TIndirizziInternet indirizzi;
    indirizzi.SitoMicrogame = (altroSito.isEmpty() ? sito.Base() : altroSito).toStdString();
    indirizzi.SitoTotalizzatore = sito.Base().toStdString();
    TTempiMicrogame tempi;
    tempi.Pagina = attesaMs;
    tempi.Ricevuta = attesaMs;
    tempi.PausaConcorso = 50;
    tempi.Disegno = 200;
    auto f = std::make_unique<TFormConvalidaMicrogame>(c, indirizzi, tempi, portachiavi.Funzione());
    f->resize(1000, 600);
    return f;
  }
  QStringList Ricevute() const {
    return QDir(QString::fromStdString((c.Cartelle.Documenti / "Ricevute Microgame").string()))
        .entryList(QDir::Files, QDir::Name);
  }
};

void Carica(TFormConvalidaMicrogame& f, const std::vector<const char*>& colonne) {
  for (const char* c : colonne) f.Colonne().AggiungiColonna(P(c));
  f.ImpostaColonne(QStringLiteral("Prova Sabato"));
}

// Tickets 1 (c1, c2), 2 (c3, c4), 3 (c5, c6), 4 (c7 alone, one settina).
const std::vector<const char*> kSetteColonne = {
    "1 X 2 . . . 1 1 1 . . . 0-0 . .",       "2 2 2 . . . X X X . . . A . .",
    "1 1 1 . . . 2 2 2 . . . 1-1 . .",       "X X X . . . 1 1 1 . . . 2-2 . .",
    "1X2 1 1 . . . 1 1 1 . . . 0-0+3-2 . .", "1 1 1 1 . . X X X . . . . 2-3 .",
    "1 1 1 . . . 2 2 2 . . . . . 1-0"};

QString CelleDi(const std::vector<const char*>& colonne) {
  QStringList celle;
  for (std::size_t k = 0; k < colonne.size(); ++k) {
    for (const std::string& id : microgame::IdentificativiCelle(P(colonne[k]), int(k) + 1)) {
      celle.append(QString::fromStdString(id));
    }
  }
  return celle.join(QLatin1Char(','));
}

}  // namespace

class TestConvalidaMicrogame : public QObject {
  Q_OBJECT

 private slots:
  // Tickets 1, 3 and 4 of four on the second of two contests: ticket 2 is
  // skipped, ticket 4 (one settina) is told and not sold, tickets 1 and 3
  // are sold with their cells, their receipts kept and their codes read.
  void convalidaLeSchedineScelte() {
    Ambiente a;
    TPiattaforma sito;
    auto f = a.Finestra(sito, 15000);
    Carica(*f, kSetteColonne);
    QCOMPARE(f->SceltaTutte()->text(), QStringLiteral("Tutte (4)"));
    f->show();
    f->SceltaSchedine()->setChecked(true);
    f->ElencoSchedine()->setText(QStringLiteral("1, 3-4"));
    TPilota pilota(1);
    f->PulsanteConvalida()->click();

    QCOMPARE(pilota.Messaggi,
             QStringList{QStringLiteral("La schedina N. 4 non è stata convalidata perchè è "
                                        "composta da una sola colonna !")});
    // The login form as the site received it.
    QCOMPARE(sito.Login.queryItemValue(QStringLiteral("tipo")), QStringLiteral("3"));
    QCOMPARE(sito.Login.queryItemValue(QStringLiteral("conc")), QStringLiteral("1001"));
    QCOMPARE(sito.Login.queryItemValue(QStringLiteral("diritto")), QStringLiteral("D77"));
    QCOMPARE(sito.Login.queryItemValue(QStringLiteral("utente")), QStringLiteral("agenzia"));
    QCOMPARE(pilota.Concorsi, (QStringList{QStringLiteral("Concorso 1234 del 12-05"),
                                           QStringLiteral("Concorso 1235 del 19-05")}));
    const microgame::TcpTck& p = f->Parametri();
    QCOMPARE(p.CodFsc, std::string("FSC01"));
    QCOMPARE(p.CodCnt, std::string("CNT77"));
    QCOMPARE(p.Token, std::string("TK9"));
    QCOMPARE(p.strConn, std::string("SC5"));
    QCOMPARE(p.IdConc, std::string("1001"));
    QCOMPARE(p.CodPvs, std::string("D77"));

    // Two sales on contest 1235, each with the cells of its columns.
    QCOMPARE(sito.Vendite.size(), 2);
    for (const QUrlQuery& v : sito.Vendite)
      QCOMPARE(v.queryItemValue("conc"), QStringLiteral("1235"));
    QCOMPARE(sito.Vendite[0].queryItemValue(QStringLiteral("celle"), QUrl::FullyDecoded),
             QStringLiteral("1@1@1@1,1@1@2@2,1@1@3@3,1@2@1@1,1@2@2@1,1@2@3@1,1@3@1@1,"
                            "2@1@1@3,2@1@2@3,2@1@3@3,2@2@1@2,2@2@2@2,2@2@3@2,2@3@1@16"));
    QCOMPARE(sito.Vendite[1].queryItemValue(QStringLiteral("celle"), QUrl::FullyDecoded),
             CelleDi({kSetteColonne[4], kSetteColonne[5]}));

    // The processed tickets, listed in "Schedine Convalidate".
    QVERIFY(pilota.ListaVista);
    QCOMPARE(pilota.Schedine.size(), std::size_t(2));
    QCOMPARE(pilota.Stati,
             (QStringList{QStringLiteral("Convalidata"), QStringLiteral("Convalidata")}));
    const QRegularExpression nome(
        QStringLiteral("^Prova Sabato_00([13])_\\d\\d-\\d\\d-\\d{4}_\\d\\d-\\d\\d-\\d\\d\\.jpg$"));
    const QStringList codici = {QStringLiteral("MG0001XY"), QStringLiteral("MG0002XY")};
    for (std::size_t i = 0; i < 2; ++i) {
      const TSchedinaConvalidata& s = pilota.Schedine[i];
      QCOMPARE(s.NumeroSchedina, i == 0 ? 1 : 3);
      QCOMPARE(QString::fromStdString(s.CodiceTicket), codici[int(i)]);
      QCOMPARE(s.Stato, TStatoSchedina::Convalidata);
      const QFileInfo file(QString::fromStdString(s.NomeFileRicevuta));
      const QRegularExpressionMatch m = nome.match(file.fileName());
      QVERIFY2(m.hasMatch(), qPrintable(file.fileName()));
      QCOMPARE(m.captured(1).toInt(), s.NumeroSchedina);
      // The picture on disk is the receipt page: red where nothing is written.
      const QImage img(file.filePath(), "JPG");
      QVERIFY(!img.isNull());
      const QColor fondo = img.pixelColor(img.width() / 2, img.height() - 10);
      QVERIFY2(fondo.redF() > 0.6 && fondo.greenF() < 0.3, qPrintable(fondo.name()));
      QCOMPARE(QImage::fromData(s.Img.data(), int(s.Img.size()), "JPG").size(), img.size());
    }
    QCOMPARE(a.Ricevute().size(), 2);
    QCOMPARE(f->Stato()->text(), QStringLiteral("Convalida completata"));
    QCOMPARE(f->Avanzamento()->value(), 4);
    // The window closes once the list has been seen.
    QVERIFY(!f->isVisible());
    QCOMPARE(f->result(), int(QDialog::Accepted));
  }

  // A sale the site refuses with a dialog keeps no receipt and leaves the
  // ticket "Non Convalidata"; the next ticket is sold. With one contest no
  // choice is asked.
  void venditaRifiutataDalSito() {
    Ambiente a;
    TPiattaforma sito;
    sito.Concorsi = 1;
    sito.RifiutaVendita = 1;
    auto f = a.Finestra(sito, 15000);
    Carica(*f, {kSetteColonne[0], kSetteColonne[1], kSetteColonne[2], kSetteColonne[3]});
    f->show();
    TPilota pilota;
    f->PulsanteConvalida()->click();

    QVERIFY(pilota.Messaggi.isEmpty());
    QVERIFY(pilota.Concorsi.isEmpty());
    QCOMPARE(sito.Vendite.size(), 1);
    QCOMPARE(sito.Vendite[0].queryItemValue(QStringLiteral("celle"), QUrl::FullyDecoded),
             CelleDi({kSetteColonne[2], kSetteColonne[3]}));
    QCOMPARE(pilota.Schedine.size(), std::size_t(2));
    QCOMPARE(pilota.Schedine[0].Stato, TStatoSchedina::NonConvalidata);
    QVERIFY(pilota.Schedine[0].Img.empty());
    QVERIFY(pilota.Schedine[0].CodiceTicket.empty());
    QCOMPARE(pilota.Schedine[1].Stato, TStatoSchedina::Convalidata);
    QCOMPARE(pilota.Schedine[1].CodiceTicket, std::string("MG0001XY"));
    QCOMPARE(pilota.Stati,
             (QStringList{QStringLiteral("Non Convalidata"), QStringLiteral("Convalidata")}));
    QCOMPARE(a.Ricevute().size(), 1);
  }

  // Every failing step ends the run with its message: nothing is sold and
  // no ticket is processed.
  void erroriDelSito_data() {
    QTest::addColumn<int>("guasto");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("attesa");
    QTest::addColumn<QString>("messaggio");
    const QString buona = QString::fromLatin1(kPassword);
    // The waits that must run out are short.
    QTest::newRow("login rifiutato") << int(kNessunGuasto) << QStringLiteral("sbagliata") << 3000
                                     << QString::fromUtf8(microgame::kMsgLogin);
    QTest::newRow("nessun server")
        << int(kNessunServer) << buona << 15000 << QString::fromUtf8(microgame::kMsgConnessione);
    QTest::newRow("pagina che non finisce")
        << int(kRadiceBloccata) << buona << 3000 << QString::fromUtf8(microgame::kMsgConnessione);
    QTest::newRow("quote che non arrivano")
        << int(kQuoteMai) << buona << 3000 << QString::fromUtf8(microgame::kMsgStrutturaSezione);
    QTest::newRow("senza il gioco") << int(kSenzaLinkCalvendo) << buona << 15000
                                    << QString::fromUtf8(microgame::kMsgSezioneGiochi);
    QTest::newRow("senza FiscalCode") << int(kSenzaFiscalCode) << buona << 15000
                                      << QString::fromUtf8(microgame::kMsgStrutturaSezione);
    QTest::newRow("senza concorsi")
        << int(kSenzaConcorsi) << buona << 15000 << QString::fromUtf8(microgame::kMsgParametri);
    QTest::newRow("senza divNuovo") << int(kSenzaDivNuovo) << buona << 15000
                                    << QString::fromUtf8(microgame::kMsgStrutturaSchedina);
  }
  void erroriDelSito() {
    QFETCH(int, guasto);
    QFETCH(QString, password);
    QFETCH(int, attesa);
    QFETCH(QString, messaggio);
    Ambiente a;
    TPiattaforma sito;
    sito.RadiceBloccata = guasto == kRadiceBloccata;
    sito.QuoteMai = guasto == kQuoteMai;
    sito.SenzaLinkCalvendo = guasto == kSenzaLinkCalvendo;
    sito.SenzaFiscalCode = guasto == kSenzaFiscalCode;
    sito.SenzaConcorsi = guasto == kSenzaConcorsi;
    sito.SenzaDivNuovo = guasto == kSenzaDivNuovo;
    // Port 1 of the machine: refused at once.
    auto f = a.Finestra(sito, attesa,
                        guasto == kNessunServer ? QStringLiteral("http://127.0.0.1:1") : QString());
    Carica(*f, {kSetteColonne[0], kSetteColonne[1]});
    f->CampoPassword()->setText(password);
    f->show();
    TPilota pilota(0);
    f->PulsanteConvalida()->click();

    QCOMPARE(pilota.Messaggi, QStringList{messaggio});
    QVERIFY(!pilota.ListaVista);
    QVERIFY(f->SchedineElaborate().empty());
    QVERIFY(sito.Vendite.isEmpty());
    QVERIFY(a.Ricevute().isEmpty());
    QVERIFY(f->isVisible());
    QVERIFY(f->PulsanteConvalida()->isEnabled());
  }

  // Closing the contest window without a choice stops the run quietly.
  void concorsoNonScelto() {
    Ambiente a;
    TPiattaforma sito;
    auto f = a.Finestra(sito, 15000);
    Carica(*f, {kSetteColonne[0], kSetteColonne[1]});
    f->show();
    TPilota pilota(-1);
    f->PulsanteConvalida()->click();
    QCOMPARE(pilota.Concorsi.size(), 2);
    QVERIFY(pilota.Messaggi.isEmpty());
    QVERIFY(sito.Vendite.isEmpty());
    QVERIFY(f->SchedineElaborate().empty());
  }

  // An invalid selection and a missing address stop before the site is asked.
  void nienteSenzaSelezioneOIndirizzo() {
    Ambiente a;
    TPiattaforma sito;
    auto f = a.Finestra(sito, 15000);
    Carica(*f, {kSetteColonne[0], kSetteColonne[1], kSetteColonne[2]});
    f->show();
    f->SceltaSchedine()->setChecked(true);
    f->ElencoSchedine()->setText(QStringLiteral("1,3-4"));
    {
      TPilota pilota;
      f->PulsanteConvalida()->click();
      QCOMPARE(pilota.Messaggi, QStringList{QString::fromUtf8(microgame::kMsgSelezioneNonValida)});
    }
    QVERIFY(sito.Server.Richieste().isEmpty());

    TFormConvalidaMicrogame senza(a.c, TIndirizziInternet{}, TTempiMicrogame{},
                                  a.portachiavi.Funzione());
    senza.Colonne().AggiungiColonna(P(kSetteColonne[0]));
    senza.show();
    TPilota pilota;
    senza.PulsanteConvalida()->click();
    QCOMPARE(pilota.Messaggi,
             QStringList{IndirizzoNonImpostato(QString::fromUtf8(kSitoMicrogame))});
    QVERIFY(senza.Browser()->url().isEmpty());
  }

  // Cancelling on the totalizer site: the request of the platform, the
  // replies that succeed and fail, "Annulla Tutte" for the sold tickets only.
  void annullamenti() {
    TServerHttpProva totalizzatore;
    QByteArray rispostaAnnullo = "0@success";
    totalizzatore.ImpostaGestore([&rispostaAnnullo](const TRichiestaHttp& r) {
      TRispostaHttp risposta;
      risposta.TipoContenuto = "text/plain";
      if (r.Percorso == microgame::kPaginaAnnullo) {
        risposta.Corpo = rispostaAnnullo;
      } else {
        risposta.Stato = 404;
      }
      return risposta;
    });
    microgame::TcpTck p;
    p.IdConc = "1001";
    p.CodPvs = "D77";
    p.CodCnt = "CNT77";
    p.UserName = "agenzia";
    std::vector<TSchedinaConvalidata> schedine(4);
    const char* codici[] = {"AB12CD34", "EF56GH78", "", "IJ90KL12"};
    for (int i = 0; i < 4; ++i) {
      schedine[std::size_t(i)].NumeroSchedina = i + 1;
      schedine[std::size_t(i)].CodiceTicket = codici[i];
      schedine[std::size_t(i)].Stato =
          i == 2 ? TStatoSchedina::NonConvalidata : TStatoSchedina::Convalidata;
    }
    TFormSchedineConvalidate f(schedine, p, {totalizzatore.Base(), TProxy{}, 10000},
                               QStringLiteral("/tmp/ricevute"));
    f.show();
    const auto stato = [&f](int riga) { return f.Tabella()->item(riga, 2)->text(); };
    QCOMPARE(stato(2), QStringLiteral("Non Convalidata"));

    f.Tabella()->selectRow(0);
    f.PulsanteAnnullaSchedina()->click();
    QCOMPARE(totalizzatore.Richieste().size(), 1);
    const TRichiestaHttp r = totalizzatore.Richieste().last();
    QCOMPARE(r.Metodo, QByteArray("GET"));
    QCOMPARE(r.Percorso, QByteArray(microgame::kPaginaAnnullo));
    QCOMPARE(r.Query, QByteArray("t=a&GameType=CV&CodId=0&CodIb=AB12CD34&PrgCed=0&strCon=9@1001@"
                                 "D77@CNT77@agenzia@1001"));
    QCOMPARE(f.Schedine()[0].Stato, TStatoSchedina::Annullata);
    QCOMPARE(stato(0), QStringLiteral("Annullata"));

    // Refused, then a reply without "@": the state stays.
    for (const auto& [risposta, messaggio] :
         {std::pair{QByteArray("0@failure"), microgame::kMsgErroreAnnullo},
          std::pair{QByteArray("errore"), microgame::kMsgProceduraAnnullo}}) {
      rispostaAnnullo = risposta;
      f.Tabella()->selectRow(1);
      TPilota pilota;
      f.PulsanteAnnullaSchedina()->click();
      QCOMPARE(pilota.Messaggi, QStringList{QString::fromUtf8(messaggio)});
      QCOMPARE(stato(1), QStringLiteral("Convalidata"));
    }
    QVERIFY(totalizzatore.Richieste().last().Query.contains("CodIb=EF56GH78&"));

    // All of them: only the two still sold are sent, without messages.
    rispostaAnnullo = "0@success";
    const qsizetype prima = totalizzatore.Richieste().size();
    f.PulsanteAnnullaTutte()->click();
    const QList<TRichiestaHttp> tutte = totalizzatore.Richieste().mid(prima);
    QCOMPARE(tutte.size(), 2);
    QVERIFY(tutte[0].Query.contains("CodIb=EF56GH78&"));
    QVERIFY(tutte[1].Query.contains("CodIb=IJ90KL12&"));
    QCOMPARE(stato(1), QStringLiteral("Annullata"));
    QCOMPARE(stato(2), QStringLiteral("Non Convalidata"));
    QCOMPARE(stato(3), QStringLiteral("Annullata"));
  }

  // The receipts printed side by side, and one looked at in its own window.
  void stampaEVisioneDelleRicevute() {
    std::vector<TSchedinaConvalidata> schedine(3);
    for (int i = 0; i < 3; ++i) {
      QImage img(300, 400, QImage::Format_RGB32);
      img.fill(Qt::white);
      QByteArray jpeg;
      QBuffer b(&jpeg);
      b.open(QIODevice::WriteOnly);
      img.save(&b, "JPG");
      schedine[std::size_t(i)].NumeroSchedina = i + 1;
      schedine[std::size_t(i)].Img.assign(jpeg.begin(), jpeg.end());
    }
    // Ticket 2 was refused: no picture.
    schedine[1].Img.clear();
    TFormSchedineConvalidate f(schedine, {}, {}, QStringLiteral("/tmp/ricevute"));
    QTemporaryDir dir;
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(dir.filePath(QStringLiteral("ricevute.pdf")));
    QCOMPARE(f.StampaRicevuteSu(pdf), 1);
    QCOMPARE(pdf.docName(), QStringLiteral("Stampa delle ricevute del sistema"));
    QVERIFY(QFileInfo(pdf.outputFileName()).size() > 0);

    f.show();
    QSize vista;
    test::QuandoAperta<TFormVisualizzaRicevuta>(&f, [&vista](TFormVisualizzaRicevuta* r) {
      vista = r->Immagine()->pixmap().size();
      r->accept();
    });
    f.findChild<QToolButton*>(QStringLiteral("Ricevuta3"))->click();
    QCOMPARE(vista, QSize(300, 400));
    QVERIFY(!f.findChild<QToolButton*>(QStringLiteral("Ricevuta2"))->isEnabled());
  }

  // The main window's commands: the columns of the system or of a chosen
  // file, the window offering their tickets; nothing without the address.
  void comandiDaMemoriaEDaFile() {
    Ambiente a;
    a.c.Configurazione.AccorpamentoAut = false;  // the columns as they are
    T_Sistema& s = *a.c.Sistema;
    s.NomeSistema = (a.c.Cartelle.Sistemi / "Sabato.Bvs").string();
    for (const char* c : kSetteColonne) s.ListaColonne.AggiungiColonna(P(c));
    const QString file = QString::fromStdString((a.c.Cartelle.Colonne / "Domenica.Bcl").string());
    {
      T_GestoreListaColonne l(a.c);
      for (int k = 0; k < 3; ++k) l.AggiungiColonna(P(kSetteColonne[std::size_t(k)]));
      QVERIFY(l.SalvaSuFile(file.toStdString()));
    }

    // No address: told, nothing opened.
    {
      TPilota pilota;
      ApriConvalidaDaMemoria(a.c, nullptr);
      QCOMPARE(pilota.Messaggi,
               QStringList{IndirizzoNonImpostato(QString::fromUtf8(kSitoMicrogame))});
    }

    TIndirizziInternet indirizzi;
    indirizzi.SitoMicrogame = "http://127.0.0.1:9";
    QVERIFY(SalvaIndirizziInternet(a.c.Cartelle, indirizzi));
    QStringList offerte;
    const auto chiudi = [&offerte](QWidget* w) {
      auto* f = qobject_cast<TFormConvalidaMicrogame*>(w);
      if (f == nullptr) return false;
      offerte.append(f->SceltaTutte()->text());
      f->reject();
      return true;
    };
    {
      TPilota pilota;
      pilota.Altro = chiudi;
      ApriConvalidaDaMemoria(a.c, nullptr);
    }
    {
      TPilota pilota;
      pilota.Altro = [&](QWidget* w) {
        if (auto* d = qobject_cast<QFileDialog*>(w)) {
          if (d->objectName() != QLatin1String("SelezionaFileColonnare")) return false;
          auto* nome = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
          if (nome == nullptr) return false;
          nome->setText(file);
          QMetaObject::invokeMethod(d, "accept");
          return true;
        }
        return chiudi(w);
      };
      ApriConvalidaDaFile(a.c, nullptr);
    }
    QCOMPARE(offerte, (QStringList{QStringLiteral("Tutte (4)"), QStringLiteral("Tutte (2)")}));
  }

  // The credentials are shown from the configuration and stored back on
  // closing: the password to the keyring, never to the file.
  void credenzialiAllaChiusura() {
    Ambiente a;
    TPiattaforma sito;
    auto f = a.Finestra(sito, 15000);
    QCOMPARE(f->CampoID()->text(), QStringLiteral("1001"));
    QCOMPARE(f->CampoCodiceDiritto()->text(), QStringLiteral("D77"));
    QCOMPARE(f->CampoUserID()->text(), QStringLiteral("agenzia"));
    QCOMPARE(f->CampoPassword()->text(), QString::fromLatin1(kPassword));
    f->CampoID()->setText(QStringLiteral("2002"));
    f->CampoUserID()->setText(QStringLiteral("sportello"));
    f->CampoPassword()->setText(QStringLiteral("NuovaChiave77"));
    f->show();
    f->reject();

    QCOMPARE(a.portachiavi.Scritte,
             (QList<QPair<QString, QString>>{
                 {QStringLiteral("sportello"), QStringLiteral("NuovaChiave77")}}));
    QCOMPARE(a.c.Configurazione.Microgame.Password, std::string("NuovaChiave77"));
    const auto file = TConfigurazione::NomeFile(a.c.Cartelle.Configurazione);
    TConfigurazione letta;
    QVERIFY(letta.Leggi(file, a.c.Archivio));
    QCOMPARE(letta.Microgame.ID.Testo(), std::string("2002"));
    QCOMPARE(letta.Microgame.UserID.Testo(), std::string("sportello"));
    QVERIFY(letta.Microgame.Password.empty());
    QFile grezzo(QString::fromStdString(file.string()));
    QVERIFY(grezzo.open(QIODevice::ReadOnly));
    QVERIFY(!grezzo.readAll().contains("NuovaChiave77"));
  }
};

int main(int argc, char** argv) {
  // The embedded browser offscreen, without a sandbox (the tests may run as
  // root) and without a graphics card.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
  QApplication app(argc, argv);
  TestConvalidaMicrogame t;
  return QTest::qExec(&t, argc, argv);
}

#include "test_convalida_microgame.moc"
