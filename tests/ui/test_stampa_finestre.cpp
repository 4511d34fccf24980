// The printing windows driven offscreen: the "Stampa" menu of the main
// window, the slip printing window writing PDF files (selections, invalid
// selections, pauses between slips, the preview), the calibration window
// (cancel, store and reload, reset, the test slip read back from its PDF),
// the summary sheet window with its enabling rules and its page count, and
// every window at its smallest size and by keys alone.
//
// With CALVENDO_SCHERMATE naming a folder, the windows at their smallest size
// are also saved there as pictures, to be looked at.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <filesystem>
#include <functional>

#include "conditions/CondizioniSegni.h"
#include "document/Contesto.h"
#include "printing/StampaProspetto.h"
#include "tests/Aiuti.h"
#include "tests/ui/AiutiFinestre.h"
#include "ui/DialoghiColonne.h"
#include "ui/FormGeneraSchStampa.h"
#include "ui/FormImpostaTabulato.h"
#include "ui/FormPrinc.h"
#include "ui/FormSelezionaLogo.h"
#include "ui/FormStampaProspetto.h"
#include "ui/FormStampaSchedine.h"
#include "ui/FormTaratura.h"

using namespace calvendo;
using namespace calvendo::ui;
using calvendo::test::P;
using calvendo::test::QuandoAperta;
using calvendo::test::Rispondi;
using calvendo::test::RispostaMessaggio;

namespace {

// A forecast of 6 columns of 7 matches: match 1 played "1", "X" and "2",
// match 2 "1" and "X".
constexpr const char* kSeiColonne = "1X2 1X 1 . . . 1 1 1 . . . 0-0 . .";
// 486 columns: the listing of the full sheet takes several pages.
constexpr const char* kMoltiColonne = "1X2 1X2 1X2 . . . 1X2 1X 1 . . . 0-0+1-0+2-0 . .";

QString Q(const std::filesystem::path& p) {
  return QString::fromStdString(p.string());
}

struct Ambiente {
  QTemporaryDir dir;
  TContestoProgramma c{test::CartelleDiProva(dir.path().toStdString())};

  // Columns printed as they are: merging would fold the test's columns.
  Ambiente() { c.Configurazione.AccorpamentoAut = false; }
  T_Sistema& S() { return *c.Sistema; }
  // The system "Prova Sabato" with every single column of the forecast.
  void Colonne(const char* pronostico) {
    S().Pronostico = P(pronostico);
    S().NomeSistema = (c.Cartelle.Sistemi / "Prova Sabato.Bvs").string();
    S().ListaColonne.Clear();
    for (const T_Colonna& col : test::Elenco(S().Pronostico, 7)) {
      S().ListaColonne.AggiungiColonna(col);
    }
  }
  // Accepts only columns with two or three "1": one active condition.
  void UnaCondizioneAttiva() {
    auto& ns = dynamic_cast<T_NumeroDiSegni&>(*S().Condizionamenti().Gestore.ListaCondizioni[1]);
    for (int v : {2, 3}) ns.Quantita(0).ImpostaStato(true, v, kAccettato);
    S().Elaborazione.UsaCondizionamenti = true;
  }
  QString File(const QString& nome) const { return dir.filePath(nome); }
  // The configuration file as the next run reads it.
  TConfigurazione ConfigurazioneSalvata() const {
    TConfigurazione letta;
    std::string errore;
    if (!letta.Leggi(TConfigurazione::NomeFile(c.Cartelle.Configurazione), c.Archivio, &errore)) {
      qWarning("configuration not read: %s", errore.c_str());
    }
    return letta;
  }
};

// The answer of the save dialog of a PDF: the file, counting the questions.
struct TRispostaPdf {
  explicit TRispostaPdf(QString file) : File(std::move(file)) {}
  QString File;
  int Chieste = 0;
  QString Titolo;
  TSceltaFile Funzione() {
    return [this](QWidget*, const TDialogoFile& d) {
      ++Chieste;
      Titolo = d.Titolo;
      return File;
    };
  }
};

// Answers the modal windows that open, one step per window, in order.
class TPilota {
 public:
  using Passo = std::function<bool(QWidget*)>;
  explicit TPilota(std::deque<Passo> passi) : passi_(std::move(passi)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (w == nullptr || !w->isVisible() || passi_.empty() || w == ultimo_) return;
      if (passi_.front()(w)) {
        ultimo_ = w;
        passi_.pop_front();
      }
    });
    timer_.start();
  }
  bool Finito() const { return passi_.empty(); }

 private:
  std::deque<Passo> passi_;
  QTimer timer_;
  QPointer<QWidget> ultimo_;
};

TPilota::Passo Scegli(const QString& nomeDialogo, const QString& file) {
  return [=](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    if (d == nullptr || d->objectName() != nomeDialogo) return false;
    auto* nome = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (nome == nullptr) return false;
    nome->setText(file);
    QMetaObject::invokeMethod(d, "accept");
    return true;
  };
}

TPilota::Passo Messaggio(QString* testo, QMessageBox::StandardButton pulsante) {
  return [=](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (box == nullptr || box->button(pulsante) == nullptr) return false;
    *testo = box->text();
    box->button(pulsante)->click();
    return true;
  };
}

// Pages of a PDF file: its page objects.
int PaginePdf(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QString testo = QString::fromLatin1(f.readAll());
  return static_cast<int>(
      testo.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
}

bool Poppler() {
  return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
         !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

// The words of a PDF, all pages.
QString TestoPdf(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// The slip numbers of the captions of a PDF, in order.
QList<int> NumeriSchedine(const QString& file) {
  QList<int> numeri;
  static const QRegularExpression re(QStringLiteral("Schedina Nº (\\d+)"));
  for (auto it = re.globalMatch(TestoPdf(file)); it.hasNext();) {
    numeri << it.next().captured(1).toInt();
  }
  return numeri;
}

// The box (in points) of every word of a PDF equal to parola.
QList<QRectF> RiquadriParola(const QString& file, const QString& parola) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
  p.waitForFinished(60000);
  const QString xml = QString::fromUtf8(p.readAllStandardOutput());
  static const QRegularExpression re(QStringLiteral(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
  QList<QRectF> riquadri;
  for (auto it = re.globalMatch(xml); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(5) != parola) continue;
    riquadri << QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                       QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
  }
  return riquadri;
}

// The first page of a PDF drawn at 100 dots per inch.
QImage PrimaPagina(const QString& file) {
  const QString base = file + QStringLiteral("-pagina");
  QProcess p;
  p.start(QStringLiteral("pdftoppm"),
          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
           QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
           QStringLiteral("-singlefile"), file, base});
  p.waitForFinished(60000);
  return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Dark at (x, y) mm of a page drawn at 100 dots per inch.
bool Scuro(const QImage& pagina, double x, double y) {
  const QPoint p(static_cast<int>(std::lround(x / 25.4 * 100)),
                 static_cast<int>(std::lround(y / 25.4 * 100)));
  return pagina.valid(p) && qGray(pagina.pixel(p)) < 100;
}

void ScegliPdf(QComboBox* stampanti) {
  const int i = stampanti->findText(QString::fromLatin1(kStampantePdf));
  QVERIFY(i >= 0);
  stampanti->setCurrentIndex(i);
}

// Sends a key to whatever has the keys, as the keyboard does.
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

// The window takes the keys, as when the desktop gives it them.
bool Attiva(QWidget* finestra) {
  finestra->activateWindow();
  if (!QTest::qWaitForWindowActive(finestra)) return false;
  if (QApplication::activeWindow() != finestra) QApplication::setActiveWindow(finestra);
  return QApplication::activeWindow() == finestra;
}

// Closes the window when a check failed before the test could close it, so
// that the test goes on and reports.
struct TChiudiSeAperta {
  QDialog* finestra;
  ~TChiudiSeAperta() {
    if (finestra->isVisible()) finestra->reject();
  }
};

// The window as a picture, when the run asks for pictures.
void Schermata(QWidget* w, const QString& nome) {
  const QString cartella = qEnvironmentVariable("CALVENDO_SCHERMATE");
  if (cartella.isEmpty()) return;
  QDir().mkpath(cartella);
  w->grab().save(QDir(cartella).filePath(nome + QStringLiteral(".png")));
}

// The controls of the window that lie, even partly, outside it or under
// another control at its current size (scrolled areas excepted).
QStringList ControlliNascosti(QWidget* finestra) {
  QStringList nascosti;
  QList<QWidget*> controlli;
  for (QWidget* w : finestra->findChildren<QWidget*>()) {
    const bool controllo = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                           qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w);
    if (!controllo || !w->isVisible() || w->objectName().startsWith(QStringLiteral("qt_"))) {
      continue;
    }
    // Parts of composite controls (the line edit of a spin box).
    if (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) ||
        qobject_cast<QComboBox*>(w->parentWidget())) {
      continue;
    }
    bool scorre = false;
    for (QWidget* p = w->parentWidget(); p != nullptr && p != finestra; p = p->parentWidget()) {
      scorre = scorre || qobject_cast<QScrollArea*>(p) != nullptr ||
               qobject_cast<QTabWidget*>(p) != nullptr;
    }
    const QRect r(w->mapTo(finestra, QPoint(0, 0)), w->size());
    if (!finestra->rect().contains(r) && !scorre)
      nascosti << w->objectName() + w->metaObject()->className();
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

// The access keys ("&" letters) that two visible controls of the window
// share: Alt and the letter would not reach either at once.
QStringList MnemoniciDoppi(QWidget* finestra) {
  QMap<QChar, QStringList> usi;
  for (QWidget* w : finestra->findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    QString testo;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) testo = b->text();
    if (auto* l = qobject_cast<QLabel*>(w); l != nullptr && l->buddy() != nullptr) {
      testo = l->text();
    }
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

}  // namespace

class TestStampaFinestre : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }

  // ---- the main window's "Stampa" menu ----

  void theMenuEntriesAreEnabledAndOpenTheirWindows() {
    Ambiente a;
    a.Colonne(kSeiColonne);
    TFormPrinc w(a.c, QString());
    w.show();
    w.AggiornaAbilitazioni();
    const struct {
      const char* azione;
      const char* finestra;
    } casi[] = {
        {"TaraturaStampante", "FrmTaratura"},
        {"StampaColonneMemoria", "FormStampaSchedine"},
        {"StampaProspetto", "FormStampaProspetto"},
        {"ImpostaStampante", "ImpostaStampante"},
    };
    for (const auto& c : casi) {
      QAction* azione = w.Azione(QString::fromLatin1(c.azione));
      QVERIFY2(azione != nullptr && azione->isEnabled(), c.azione);
      QString aperta;
      QString titolo;
      test::QuandoModale(this, [&](QWidget* m) {
        aperta = m->objectName();
        titolo = m->windowTitle();
        qobject_cast<QDialog*>(m)->reject();
      });
      azione->trigger();
      QCOMPARE(aperta, QString::fromLatin1(c.finestra));
      QVERIFY(!titolo.isEmpty());
    }
    // The slips from memory need columns; the tool bar shows the same command.
    QCOMPARE(w.Azione(QStringLiteral("StampaColonneMemoria"))->iconText(),
             QStringLiteral("Stampa Schedine"));
    QCOMPARE(w.Azione(QStringLiteral("StampaColonneMemoria"))->shortcut(),
             QKeySequence(Qt::Key_F8));
    a.S().ListaColonne.Clear();
    w.AggiornaAbilitazioni();
    QVERIFY(!w.Azione(QStringLiteral("StampaColonneMemoria"))->isEnabled());
    QVERIFY(w.Azione(QStringLiteral("StampaColonneFile"))->isEnabled());
    QVERIFY(w.Azione(QStringLiteral("StampaProspetto"))->isEnabled());
  }

  // "Da File": the columns of the file, merged, under the file's name; a
  // file that cannot be read opens nothing.
  void slipsFromAFileTakeItsColumnsAndName() {
    Ambiente a;
    a.c.Configurazione.AccorpamentoAut = true;
    T_GestoreListaColonne lista;
    for (const char* c : {"1 1 1 . . . X X 1 . . . 0-0 . .", "X 1 1 . . . X X 1 . . . 0-0 . .",
                          "2 1 1 . . . X X 1 . . . 0-0 . .", "1 2 1 . . . 1 1 1 . . . 1-0 . ."}) {
      lista.AggiungiColonna(P(c));
    }
    const QString file = Q(a.c.Cartelle.Colonne / "Colonne Sabato.Bcl");
    QVERIFY(lista.SalvaSuFile(file.toStdString()));
    TFormPrinc w(a.c, QString());
    w.show();

    int colonne = -1;
    QString nome;
    bool cedolina = true;
    TPilota pilota({Scegli(QStringLiteral("SelezionaFileColonnare"), file), [&](QWidget* m) {
                      auto* f = qobject_cast<TFormStampaSchedine*>(m);
                      if (f == nullptr) return false;
                      colonne = static_cast<int>(f->Modello().Colonne().size());
                      nome = f->Modello().NomeDelSistema;
                      cedolina = f->CheckCedolina()->isEnabled();
                      f->reject();
                      return true;
                    }});
    w.Azione(QStringLiteral("StampaColonneFile"))->trigger();
    QVERIFY(pilota.Finito());
    QCOMPARE(colonne, 2);  // the first three merged into "1X2 1 1 ..."
    QCOMPARE(nome, QStringLiteral("Colonne Sabato"));
    // Not the system's columns: no coupon.
    QVERIFY(!cedolina);

    // The last column cut short: the file cannot be read.
    const QString rotto = a.File(QStringLiteral("rotto.Bcl"));
    {
      QFile intero(file);
      QVERIFY(intero.open(QIODevice::ReadOnly));
      QFile f(rotto);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(intero.read(60));
    }
    QString testo;
    bool finestra = false;
    TPilota pilota2({Scegli(QStringLiteral("SelezionaFileColonnare"), rotto),
                     Messaggio(&testo, QMessageBox::Ok)});
    // The watch ends with this test.
    QObject sorveglianza;
    test::QuandoAperta<TFormStampaSchedine>(&sorveglianza, [&](TFormStampaSchedine* f) {
      finestra = true;
      f->reject();
    });
    w.Azione(QStringLiteral("StampaColonneFile"))->trigger();
    QVERIFY(pilota2.Finito());
    QVERIFY2(testo.startsWith(QStringLiteral("Impossibile Caricare Il File Colonnare")),
             qPrintable(testo));
    QTest::qWait(50);
    QVERIFY(!finestra);
  }

  // ---- slips ----

  // Six columns of a known system into PDF files: every case gives the
  // pages of the slips it selects, numbered as in the whole set.
  void theSelectedSlipsArePrintedIntoThePdf() {
    const struct {
      int tipo;
      bool orizzontale;
      const char* selezione;  // empty: "Tutte"
      QList<int> schedine;
    } casi[] = {
        {0, false, "", {1, 2, 3, 4, 5, 6}},
        {1, false, "1,3", {1, 3}},  // three slips of two columns
        {1, true, "", {1, 2, 3}},
        {4, false, " 2 - 4 , 6", {2, 3, 4, 6}},
        {3, true, "3", {3}},
    };
    for (const auto& c : casi) {
      const QString traccia = QStringLiteral("type %1 selection '%2'").arg(c.tipo).arg(c.selezione);
      Ambiente a;
      a.Colonne(kSeiColonne);
      TFormStampaSchedine f(a.c, true);
      QVERIFY(ImpostaDaMemoria(f.Colonne(), a.S().ListaColonne.First, nullptr));
      f.ImpostaTutto();
      TRispostaPdf risposta{a.File(QStringLiteral("schedine.pdf"))};
      f.SceltaFile = risposta.Funzione();
      f.show();
      ScegliPdf(f.ComboStampanti());
      f.ComboTipo()->setCurrentIndex(c.tipo);
      (c.orizzontale ? f.RadioOrizzontale() : f.RadioVerticale())->click();
      if (*c.selezione != '\0') {
        QTest::keyClicks(f.EditSchedine(), QString::fromLatin1(c.selezione));
        QVERIFY(f.RadioSelezione()->isChecked());
      }
      QTest::mouseClick(f.PulsanteStampa(), Qt::LeftButton);
      QCOMPARE(risposta.Chieste, 1);
      QCOMPARE(f.result(), int(QDialog::Accepted));
      QVERIFY2(!f.isVisible(), qPrintable(traccia));
      QCOMPARE(f.FilePdf(), QStringList{risposta.File});
      QCOMPARE(PaginePdf(risposta.File), c.schedine.size());
      if (Poppler()) {
        QCOMPARE(NumeriSchedine(risposta.File), c.schedine);
        // Sideways the caption runs down the page.
        const QList<QRectF> scritte = RiquadriParola(risposta.File, QStringLiteral("Schedina"));
        QCOMPARE(scritte.size(), c.schedine.size());
        for (const QRectF& r : scritte) QCOMPARE(r.height() > r.width(), c.orizzontale);
      }
      // The type and orientation printed are the next defaults, saved with
      // the configuration.
      QCOMPARE(a.ConfigurazioneSalvata().TaraturaSchedine.Tipo, c.tipo);
      QCOMPARE(a.ConfigurazioneSalvata().TaraturaSchedine.Orizzontale, c.orizzontale);
    }
  }

  void anInvalidSelectionIsRefusedAndNothingPrints() {
    for (const char* selezione : {"9-5", "4", "2,x", "0-2,", "1-7"}) {
      Ambiente a;
      a.Colonne(kSeiColonne);
      TFormStampaSchedine f(a.c, true);
      QVERIFY(ImpostaDaMemoria(f.Colonne(), a.S().ListaColonne.First, nullptr));
      f.ImpostaTutto();
      TRispostaPdf risposta{a.File(QStringLiteral("mai.pdf"))};
      f.SceltaFile = risposta.Funzione();
      f.show();
      ScegliPdf(f.ComboStampanti());
      f.ComboTipo()->setCurrentIndex(1);  // three slips
      f.RadioSelezione()->click();
      QTest::keyClicks(f.EditSchedine(), QString::fromLatin1(selezione));
      RispostaMessaggio messaggio;
      Rispondi(this, QMessageBox::Ok, messaggio);
      QTest::mouseClick(f.PulsanteStampa(), Qt::LeftButton);
      QVERIFY2(messaggio.Vista, selezione);
      QCOMPARE(messaggio.Testo,
               QStringLiteral("Gli intervalli o le schedine indicate non sono validi"));
      QCOMPARE(risposta.Chieste, 0);
      QVERIFY(!QFile::exists(risposta.File));
      QVERIFY(f.isVisible());
      QCOMPARE(f.EditSchedine()->text(), QString::fromLatin1(selezione));
      QVERIFY(!QFile::exists(Q(TConfigurazione::NomeFile(a.c.Cartelle.Configurazione))));
    }
  }

  // "Pausa tra due Schedine": the document ends after each slip and the user
  // is asked; in a PDF each document is a file of its own. Stopping at the
  // second pause leaves the third slip unprinted.
  void aPauseBetweenSlipsWritesOneFilePerDocument() {
    Ambiente a;
    a.Colonne(kSeiColonne);
    TFormStampaSchedine f(a.c, true);
    QVERIFY(ImpostaDaMemoria(f.Colonne(), a.S().ListaColonne.First, nullptr));
    f.ImpostaTutto();
    TRispostaPdf risposta{a.File(QStringLiteral("pausa.pdf"))};
    f.SceltaFile = risposta.Funzione();
    f.show();
    ScegliPdf(f.ComboStampanti());
    f.ComboTipo()->setCurrentIndex(0);
    f.RadioVerticale()->click();
    QTest::keyClicks(f.EditSchedine(), QStringLiteral("1-3"));
    f.CheckPausa()->setChecked(true);
    QString primo;
    QString secondo;
    TPilota pilota({Messaggio(&primo, QMessageBox::Ok), Messaggio(&secondo, QMessageBox::Cancel)});
    QTest::mouseClick(f.PulsanteStampa(), Qt::LeftButton);
    QVERIFY(pilota.Finito());
    QCOMPARE(primo, QStringLiteral("Stampa schedine in pausa ( Ok per Continuare )"));
    QCOMPARE(secondo, primo);
    const QString seconda = a.File(QStringLiteral("pausa (2).pdf"));
    QCOMPARE(f.FilePdf(), (QStringList{risposta.File, seconda}));
    QCOMPARE(PaginePdf(risposta.File), 1);
    QCOMPARE(PaginePdf(seconda), 1);
    QVERIFY(!QFile::exists(a.File(QStringLiteral("pausa (3).pdf"))));
    if (Poppler()) {
      QCOMPARE(NumeriSchedine(risposta.File), QList<int>{1});
      QCOMPARE(NumeriSchedine(seconda), QList<int>{2});
    }
  }

  // The multiplier chosen is marked on the slip: "10" is the third of the
  // four "volte" boxes.
  void theChosenMultiplierIsMarkedOnTheSlip() {
    if (!Poppler()) QSKIP("poppler-utils (pdftoppm) is not installed");
    Ambiente a;
    a.Colonne(kSeiColonne);
    TFormStampaSchedine f(a.c, true);
    QVERIFY(ImpostaDaMemoria(f.Colonne(), a.S().ListaColonne.First, nullptr));
    f.ImpostaTutto();
    TRispostaPdf risposta{a.File(QStringLiteral("volte.pdf"))};
    f.SceltaFile = risposta.Funzione();
    f.show();
    ScegliPdf(f.ComboStampanti());
    f.ComboTipo()->setCurrentIndex(0);
    f.RadioVerticale()->click();
    QTest::keyClicks(f.EditSchedine(), QStringLiteral("1"));
    f.ComboVolte()->setCurrentIndex(f.ComboVolte()->findText(QStringLiteral("10")));
    QTest::mouseClick(f.PulsanteStampa(), Qt::LeftButton);
    const QImage pagina = PrimaPagina(risposta.File);
    QVERIFY(!pagina.isNull());
    const TSchedinaCalvendo misure = TSchedinaCalvendo::Predefinita(1);
    const auto segni = SegniSchedina(misure, 0);
    // The last four marks of a column are the "volte" boxes 2, 5, 10, 20.
    for (int i = 0; i < 4; ++i) {
      const QPointF c = segni[segni.size() - 4 + static_cast<std::size_t>(i)].Rettangolo.center();
      QCOMPARE(Scuro(pagina, c.x(), c.y()), i == 2);
    }
    // Match 1 of the first column is "1": its first dot only.
    QVERIFY(Scuro(pagina, segni[0].Rettangolo.center().x(), segni[0].Rettangolo.center().y()));
    QVERIFY(!Scuro(pagina, segni[1].Rettangolo.center().x(), segni[1].Rettangolo.center().y()));
  }

  // "Anteprima" draws the selected slips, keeps the window open and makes
  // the type and orientation the defaults (saved only by "Stampa").
  void thePreviewKeepsTheWindowOpenAndTheDefaults() {
    Ambiente a;
    a.Colonne(kSeiColonne);
    TFormStampaSchedine f(a.c, true);
    QVERIFY(ImpostaDaMemoria(f.Colonne(), a.S().ListaColonne.First, nullptr));
    f.ImpostaTutto();
    f.show();
    ScegliPdf(f.ComboStampanti());
    f.ComboTipo()->setCurrentIndex(2);
    f.RadioOrizzontale()->click();
    QTest::keyClicks(f.EditSchedine(), QStringLiteral("2,5"));
    bool anteprima = false;
    QuandoAperta<QPrintPreviewDialog>(this, [&](QPrintPreviewDialog* d) {
      anteprima = true;
      d->reject();
    });
    QTest::mouseClick(f.PulsanteAnteprima(), Qt::LeftButton);
    QVERIFY(anteprima);
    QCOMPARE(f.PagineDisegnate(), 2);
    QVERIFY(f.isVisible());
    QCOMPARE(a.c.Configurazione.TaraturaSchedine.Tipo, 2);
    QVERIFY(a.c.Configurazione.TaraturaSchedine.Orizzontale);
    QVERIFY(!QFile::exists(Q(TConfigurazione::NomeFile(a.c.Cartelle.Configurazione))));
  }

  // The coupon comes before the slips, only for a system whose conditions
  // do not judge its columns.
  void theCouponIsOfferedOnlyWithoutActiveConditions() {
    for (bool condizionato : {false, true}) {
      Ambiente a;
      a.Colonne(kSeiColonne);
      if (condizionato) a.UnaCondizioneAttiva();
      TFormStampaSchedine f(a.c, true);
      QVERIFY(ImpostaDaMemoria(f.Colonne(), a.S().ListaColonne.First, nullptr));
      f.ImpostaTutto();
      f.show();
      QCOMPARE(f.CheckCedolina()->isEnabled(), !condizionato);
      if (condizionato) continue;
      TRispostaPdf risposta{a.File(QStringLiteral("cedolina.pdf"))};
      f.SceltaFile = risposta.Funzione();
      ScegliPdf(f.ComboStampanti());
      f.ComboTipo()->setCurrentIndex(1);
      f.RadioVerticale()->click();
      f.CheckCedolina()->setChecked(true);
      // The listing leaves the coupon out.
      f.CheckTabulato()->setChecked(true);
      QVERIFY(!f.CheckCedolina()->isEnabled());
      QVERIFY(!f.RadioOrizzontale()->isEnabled());
      f.CheckTabulato()->setChecked(false);
      QVERIFY(f.CheckCedolina()->isEnabled());
      QTest::mouseClick(f.PulsanteStampa(), Qt::LeftButton);
      // The coupon's page, then the three slips.
      QCOMPARE(PaginePdf(risposta.File), 4);
      if (Poppler()) {
        const QString testo = TestoPdf(risposta.File);
        QVERIFY2(testo.contains(QStringLiteral("Sistema integrale")), qPrintable(testo));
      }
    }
  }

  // ---- calibration ----

  // Edits of two slip types, then "Annulla": the calibration is what it was.
  void cancellingTheCalibrationLeavesItUnchanged() {
    Ambiente a;
    AggiornaTarature(a.c.Configurazione.TaraturaSchedine);
    const T_TaraturaSchedine prima = a.c.Configurazione.TaraturaSchedine;
    TFrmTaratura f(a.c);
    f.show();
    ScegliPdf(f.ComboStampanti());
    f.Campo("XPrimaCol")->setValue(123);
    f.ComboTipo()->setCurrentIndex(4);
    f.Campo("DistanzaVolte")->setValue(999);
    f.ComboConsumo()->setCurrentIndex(0);
    f.CheckScritta()->setChecked(false);
    QVERIFY(!(a.c.Configurazione.TaraturaSchedine == prima));
    QTest::mouseClick(f.PulsanteAnnulla(), Qt::LeftButton);
    QVERIFY(a.c.Configurazione.TaraturaSchedine == prima);
    QVERIFY(!QFile::exists(Q(TConfigurazione::NomeFile(a.c.Cartelle.Configurazione))));
  }

  // "OK" keeps the edits of every type and orientation touched, asks to make
  // the chosen type and orientation the defaults, and saves: the next run
  // reads them back.
  void theCalibrationIsStoredAndReadBack() {
    Ambiente a;
    TFrmTaratura f(a.c);
    f.show();
    ScegliPdf(f.ComboStampanti());
    f.ComboTipo()->setCurrentIndex(3);
    f.RadioVerticale()->click();
    // Two-column slips have the second column's distance.
    QVERIFY(f.Campo("DistanzaCol2")->isEnabled());
    f.Campo("XPrimaCol")->setValue(123);
    f.Campo("DistanzaCol2")->setValue(565);
    f.RadioOrizzontale()->click();
    f.Campo("YPrimaCol")->setValue(500);
    f.ComboConsumo()->setCurrentIndex(1);
    // Switching back shows what was typed for that choice.
    f.RadioVerticale()->click();
    QCOMPARE(f.Campo("XPrimaCol")->value(), 123);
    f.RadioOrizzontale()->click();
    QCOMPARE(f.Campo("YPrimaCol")->value(), 500);
    f.ComboTipo()->setCurrentIndex(0);
    QVERIFY(!f.Campo("DistanzaCol2")->isEnabled());
    QCOMPARE(f.Campo("XPrimaCol")->value(), 600);  // the one-column default
    f.ComboTipo()->setCurrentIndex(3);

    QString domanda;
    TPilota pilota({Messaggio(&domanda, QMessageBox::Yes)});
    QTest::mouseClick(f.PulsanteOk(), Qt::LeftButton);
    QVERIFY(pilota.Finito());
    QCOMPARE(domanda, QStringLiteral("Il tipo di stampa selezionato è diverso da quello "
                                     "predefinito. Utilizzare questo tipo di stampa come "
                                     "predefinito ?"));
    QCOMPARE(f.result(), int(QDialog::Accepted));

    const TConfigurazione letta = a.ConfigurazioneSalvata();
    const T_TaraturaSchedine& t = letta.TaraturaSchedine;
    QCOMPARE(t.Tipo, 3);
    QVERIFY(t.Orizzontale);
    const int i = t.TrovaStampante(kStampantePdf);
    QVERIFY(i >= 0);
    const T_TaraturaStampante& pdf = t.DatiTaratura[static_cast<std::size_t>(i)];
    const TSchedinaCalvendo& verticale = pdf.Schedina(3, kSchedinaVerticale);
    const TSchedinaCalvendo& orizzontale = pdf.Schedina(3, kSchedinaOrizzontale);
    QCOMPARE(verticale.XPrimaCol, 12.3);
    QCOMPARE(verticale.DistanzaCol2, 56.5);
    QCOMPARE(verticale.YPrimaCol, 45.7);
    QCOMPARE(orizzontale.YPrimaCol, 50.0);
    QCOMPARE(orizzontale.XPrimaCol, 4.0);
    QCOMPARE(pdf.Consumo, 1);
    // The types not touched keep their defaults.
    const TSchedinaCalvendo d = TSchedinaCalvendo::Predefinita(1);
    QCOMPARE(std::memcmp(&pdf.Schedina(0, kSchedinaVerticale), &d, sizeof d), 0);
    QVERIFY(letta.TaraturaSchedine == a.c.Configurazione.TaraturaSchedine);
  }

  // Answering No keeps the old defaults; the measures are stored all the same.
  void noToTheQuestionKeepsTheDefaults() {
    Ambiente a;
    TFrmTaratura f(a.c);
    f.show();
    ScegliPdf(f.ComboStampanti());
    f.ComboTipo()->setCurrentIndex(5);
    f.Campo("ScrittaY")->setValue(1700);
    QString domanda;
    TPilota pilota({Messaggio(&domanda, QMessageBox::No)});
    QTest::mouseClick(f.PulsanteOk(), Qt::LeftButton);
    QVERIFY(pilota.Finito());
    const T_TaraturaSchedine& t = a.ConfigurazioneSalvata().TaraturaSchedine;
    QCOMPARE(t.Tipo, 1);
    QVERIFY(!t.Orizzontale);
    const int i = t.TrovaStampante(kStampantePdf);
    QVERIFY(i >= 0);
    QCOMPARE(t.DatiTaratura[static_cast<std::size_t>(i)].Schedina(5, kSchedinaVerticale).ScrittaY,
             170.0);
  }

  void resetGivesThePrinterItsDefaults() {
    Ambiente a;
    TFrmTaratura f(a.c);
    f.show();
    ScegliPdf(f.ComboStampanti());
    f.ComboTipo()->setCurrentIndex(2);
    f.Campo("DiametroPallini")->setValue(40);
    f.Campo("LargQuadr")->setValue(11);
    f.ComboTipo()->setCurrentIndex(1);
    f.RadioOrizzontale()->click();
    f.Campo("DistanzaPartita3")->setValue(1);
    f.CheckScritta()->setChecked(false);
    f.ComboConsumo()->setCurrentIndex(0);
    QTest::mouseClick(f.PulsanteReset(), Qt::LeftButton);
    QVERIFY(f.Stampante() == T_TaraturaStampante(kStampantePdf));
    // The fields show the defaults of the choice on screen.
    QCOMPARE(f.Campo("DistanzaPartita3")->value(), 1128);
    QCOMPARE(f.Campo("XPrimaCol")->value(), 40);
    QVERIFY(f.CheckScritta()->isChecked());
    QCOMPARE(f.ComboConsumo()->currentIndex(), 2);
  }

  // "Test" prints a dot or box wherever the picture shows a mark, with the
  // measures on screen: the old places are left white.
  void theTestSlipPutsEveryMarkWhereThePictureShowsIt() {
    if (!Poppler()) QSKIP("poppler-utils (pdftoppm) is not installed");
    Ambiente a;
    TFrmTaratura f(a.c);
    TRispostaPdf risposta{a.File(QStringLiteral("taratura.pdf"))};
    f.SceltaFile = risposta.Funzione();
    f.show();
    ScegliPdf(f.ComboStampanti());
    f.ComboTipo()->setCurrentIndex(0);
    f.RadioVerticale()->click();
    const TSchedinaCalvendo predefinita = f.Misure();
    f.Campo("XPrimaCol")->setValue(300);
    f.Campo("YPrimaCol")->setValue(300);
    QVERIFY(f.Test());
    QCOMPARE(risposta.Chieste, 1);
    QCOMPARE(f.FilePdf(), risposta.File);
    QVERIFY(f.isVisible());
    const QImage pagina = PrimaPagina(risposta.File);
    QVERIFY(!pagina.isNull());
    const auto segni = SegniSchedina(f.Misure(), 0);
    QCOMPARE(segni.size(), std::size_t{36 + 48 + 4});
    for (const TSegnoSchedina& s : segni) {
      const QPointF c = s.Rettangolo.center();
      QVERIFY2(Scuro(pagina, c.x(), c.y()),
               qPrintable(QStringLiteral("no mark at %1, %2").arg(c.x()).arg(c.y())));
    }
    // Where the defaults put the first dot of match 1, nothing now.
    QVERIFY(!Scuro(pagina, predefinita.XPrimaCol + 1.25, predefinita.YPrimaCol + 1.25));
    // The sample caption of the calibration slip.
    QVERIFY(TestoPdf(risposta.File).contains(QStringLiteral("Nome sistema Schedina Nº 1")));
  }

  // ---- the summary sheet ----

  void activeConditionsForbidTheSingleCoupon() {
    for (bool condizionato : {false, true}) {
      Ambiente a;
      a.Colonne(kSeiColonne);
      if (condizionato) a.UnaCondizioneAttiva();
      TFormStampaProspetto f(a.c);
      // As when the window was last closed on the coupon.
      f.RadioCed()->setChecked(true);
      f.show();
      QCOMPARE(f.RadioCed()->isEnabled(), !condizionato);
      QCOMPARE(f.RadioA4()->isChecked(), condizionato);
      QCOMPARE(f.Modello().Opzioni.Formato, condizionato ? stampa::TFormatoProspetto::ProspettoA4
                                                         : stampa::TFormatoProspetto::Cedolina);
      QCOMPARE(f.CheckCond()->isEnabled(), condizionato);
      // One participant: the copies are counted by hand.
      QVERIFY(f.RadioSpec()->isChecked());
      QVERIFY(!f.RadioCopiaPart()->isEnabled());
      QVERIFY(!f.PulsanteSeleziona()->isEnabled());
    }
  }

  void theFormatDecidesWhatCanBeChosen() {
    Ambiente a;
    a.Colonne(kSeiColonne);
    TFormStampaProspetto f(a.c);
    f.show();
    const struct {
      QRadioButton* formato;
      bool perFoglio, picchetti, colori, tabulato;
    } casi[] = {
        {f.RadioCedA4(), true, false, true, false},
        {f.RadioCed(), false, false, false, false},
        {f.RadioA4(), false, true, true, true},
    };
    for (const auto& c : casi) {
      c.formato->click();
      QCOMPARE(f.ComboNumCed()->isEnabled(), c.perFoglio);
      QCOMPARE(f.CheckPicch()->isEnabled(), c.picchetti);
      QCOMPARE(f.SpinMin()->isEnabled(), c.picchetti);
      QCOMPARE(f.SpinMax()->isEnabled(), c.picchetti);
      QCOMPARE(f.CheckColore()->isEnabled(), c.colori);
      QCOMPARE(f.CheckTab()->isEnabled(), c.tabulato);
      QVERIFY(f.PulsanteImpostazioni()->isEnabled());
    }

    // Seven coupons, three per sheet: three pages.
    TRispostaPdf risposta{a.File(QStringLiteral("cedole.pdf"))};
    f.SceltaFile = risposta.Funzione();
    ScegliPdf(f.ComboPrn());
    f.RadioCedA4()->click();
    f.ComboNumCed()->setCurrentIndex(0);
    f.SpinCopie()->setValue(7);
    QTest::mouseClick(f.PulsanteStampa(), Qt::LeftButton);
    QCOMPARE(f.FilePdf(), QStringList{risposta.File});
    QCOMPARE(PaginePdf(risposta.File), 3);
    QVERIFY(!f.isVisible());
  }

  // The page range follows the full sheet's layout: the listing of 486
  // columns adds pages, and the printed PDF has as many as the window said.
  void thePageRangeFollowsTheLayout() {
    Ambiente a;
    a.Colonne(kMoltiColonne);
    TFormStampaProspetto f(a.c);
    f.show();
    QVERIFY(f.CheckTab()->isEnabled());
    const int senza = f.SpinMax()->value();
    QVERIFY(senza >= 1);
    QCOMPARE(f.SpinMax()->maximum(), senza);

    f.CheckTab()->click();
    const int con = f.SpinMax()->value();
    QVERIFY2(con > senza + 1, qPrintable(QStringLiteral("%1 pages").arg(con)));
    QCOMPARE(f.SpinMax()->maximum(), con);
    QCOMPARE(f.SpinMin()->value(), 1);
    QCOMPARE(f.SpinMin()->maximum(), con);
    // The first page never goes past the last.
    f.SpinMax()->setValue(3);
    f.SpinMin()->setValue(5);
    QCOMPARE(f.SpinMin()->value(), 3);

    // Wider gaps between the listing's boxes: more pages.
    TImpTabulato largo = a.c.Configurazione.ImpTabulato;
    largo.SpazioVert = 40;
    QuandoAperta<TFormImpostaTabulato>(this, [](TFormImpostaTabulato* t) {
      t->SpinVert()->setValue(40);
      t->accept();
    });
    QTest::mouseClick(f.PulsanteImpostazioni(), Qt::LeftButton);
    QVERIFY(a.c.Configurazione.ImpTabulato == largo);
    QVERIFY(a.ConfigurazioneSalvata().ImpTabulato == largo);
    const int largoPagine = f.SpinMax()->value();
    QVERIFY(largoPagine > con);

    TRispostaPdf risposta{a.File(QStringLiteral("prospetto.pdf"))};
    f.SceltaFile = risposta.Funzione();
    ScegliPdf(f.ComboPrn());
    QCOMPARE(f.SpinMax()->value(), largoPagine);
    QTest::mouseClick(f.PulsanteStampa(), Qt::LeftButton);
    QCOMPARE(f.FilePdf(), QStringList{risposta.File});
    QCOMPARE(PaginePdf(risposta.File), largoPagine);

    // Without the listing the count comes back down.
    TFormStampaProspetto g(a.c);
    g.show();
    QCOMPARE(g.SpinMax()->value(), senza);
  }

  // The listing settings' preview lays the listing out with the settings on
  // screen and keeps nothing; a font chosen shows its name.
  void theListingPreviewKeepsNothing() {
    Ambiente a;
    a.Colonne(kMoltiColonne);
    stampa::TStampaSchedine schedine(a.c.Configurazione);
    schedine.ImpostaColonne(test::Elenco(a.S().Pronostico, 7));
    const TImpTabulato prima = a.c.Configurazione.ImpTabulato;
    TFormImpostaTabulato f(a.c, schedine);
    f.SceltaFont = [](QWidget*, const QFont& attuale) -> std::optional<QFont> {
      QFont nuovo = attuale;
      nuovo.setPointSize(12);
      nuovo.setBold(true);
      return nuovo;
    };
    f.show();
    const auto pagine = [&] {
      QuandoAperta<QPrintPreviewDialog>(this, [](QPrintPreviewDialog* d) { d->reject(); });
      QTest::mouseClick(f.PulsanteAnteprima(), Qt::LeftButton);
      return f.PagineAnteprima();
    };
    const int stretto = pagine();
    QVERIFY(stretto > 1);
    f.SpinVert()->setValue(30);
    const int largo = pagine();
    QVERIFY2(largo > stretto, qPrintable(QStringLiteral("%1 / %2").arg(stretto).arg(largo)));
    QTest::mouseClick(f.PulsanteCambia(), Qt::LeftButton);
    QVERIFY2(f.EtichettaFont()->text().endsWith(QStringLiteral("12 punti, grassetto")),
             qPrintable(f.EtichettaFont()->text()));
    QVERIFY(pagine() > largo);
    QVERIFY(a.c.Configurazione.ImpTabulato == prima);
    f.reject();
    QVERIFY(a.c.Configurazione.ImpTabulato == prima);
  }

  // The single coupon asks which way the slip goes in, once, before it
  // prints; "Annulla" prints nothing and keeps the window open.
  void theSingleCouponAsksForTheOrientation() {
    Ambiente a;
    a.Colonne(kSeiColonne);
    for (bool conferma : {false, true}) {
      TFormStampaProspetto f(a.c);
      TRispostaPdf risposta{a.File(conferma ? QStringLiteral("si.pdf") : QStringLiteral("no.pdf"))};
      f.SceltaFile = risposta.Funzione();
      f.show();
      ScegliPdf(f.ComboPrn());
      f.RadioCed()->click();
      int chieste = 0;
      QuandoAperta<TFormGeneraSchStampa>(this, [&](TFormGeneraSchStampa* d) {
        ++chieste;
        QVERIFY(d->RadioVerticale()->isChecked());  // the default
        d->RadioOrizzontale()->click();
        if (conferma) {
          d->accept();
        } else {
          d->reject();
        }
      });
      QTest::mouseClick(f.PulsanteStampa(), Qt::LeftButton);
      QCOMPARE(chieste, 1);
      QCOMPARE(f.isVisible(), !conferma);
      QCOMPARE(a.c.Configurazione.TaraturaSchedine.Orizzontale, conferma);
      QCOMPARE(QFile::exists(risposta.File), conferma);
      if (conferma) {
        QCOMPARE(PaginePdf(risposta.File), 1);
        QVERIFY(a.ConfigurazioneSalvata().TaraturaSchedine.Orizzontale);
      }
    }
  }

  // "..." opens the logo window; its choice is the system's and is shown.
  void theLogoChoiceIsShownAndKeptWithTheSystem() {
    Ambiente a;
    a.Colonne(kSeiColonne);
    a.S().Modificato = false;
    TFormStampaProspetto f(a.c);
    f.show();
    const QString prima = f.EditLogo()->text();
    QVERIFY(!prima.isEmpty());
    QuandoAperta<TFormSelezionaLogo>(this, [](TFormSelezionaLogo* l) {
      l->findChild<QCheckBox*>(QStringLiteral("NessunLogo"))->setChecked(true);
      l->accept();
    });
    QTest::mouseClick(f.PulsanteLogo(), Qt::LeftButton);
    QCOMPARE(f.EditLogo()->text(), QStringLiteral("Nessun logo"));
    QVERIFY(a.S().LogoProspetto.NessunLogo);
    QVERIFY(a.S().Modificato);
  }

  // The window's options are kept for the rest of the run: opened again it
  // shows what the user left, with the page range of the day.
  void theSummaryWindowOpensAgainAsItWasLeft() {
    Ambiente a;
    a.Colonne(kSeiColonne);
    TFormPrinc w(a.c, QString());
    w.show();
    QuandoAperta<TFormStampaProspetto>(this, [&](TFormStampaProspetto* f) {
      TChiudiSeAperta guardia{f};
      f->RadioCedA4()->click();
      f->ComboNumCed()->setCurrentIndex(0);
      f->CheckColore()->setChecked(false);
      QTest::keyClicks(f->EditIniziale(), QStringLiteral("A-0012"));
      QTest::keyClick(f, Qt::Key_Escape);
    });
    w.Azione(QStringLiteral("StampaProspetto"))->trigger();
    bool seconda = false;
    QuandoAperta<TFormStampaProspetto>(this, [&](TFormStampaProspetto* f) {
      TChiudiSeAperta guardia{f};
      seconda = true;
      QVERIFY(f->RadioCedA4()->isChecked());
      QVERIFY(f->ComboNumCed()->isEnabled());
      QCOMPARE(f->ComboNumCed()->currentIndex(), 0);
      QVERIFY(!f->CheckColore()->isChecked());
      QCOMPARE(f->EditIniziale()->text(), QStringLiteral("A-0012"));
      QCOMPARE(f->Modello().Opzioni.CedolePerFoglio, 3);
      f->reject();
    });
    w.Azione(QStringLiteral("StampaProspetto"))->trigger();
    QVERIFY(seconda);
  }

  // "Imposta Stampante" on PDF output: the paper chosen is the paper of the
  // next printout.
  void thePaperSetUpIsThePaperOfThePdf() {
    Ambiente a;
    a.Colonne(kSeiColonne);
    ImpostaStampanteCorrente(QString::fromLatin1(kStampantePdf));
    const QPageLayout prima = StampanteProgramma().pageLayout();
    TFormPrinc w(a.c, QString());
    w.show();
    QuandoAperta<QDialog>(this, [](QDialog* d) {
      TChiudiSeAperta guardia{d};
      QCOMPARE(d->objectName(), QStringLiteral("ImpostaStampante"));
      Schermata(d, d->objectName());
      auto* formato = d->findChild<QComboBox*>(QStringLiteral("ComboFormato"));
      QVERIFY(formato != nullptr);
      formato->setCurrentIndex(formato->findText(QStringLiteral("A5")));
      d->findChild<QRadioButton*>(QStringLiteral("RadioOrizzontale"))->click();
      d->accept();
    });
    w.Azione(QStringLiteral("ImpostaStampante"))->trigger();
    const QPageLayout dopo = StampanteProgramma().pageLayout();
    StampanteProgramma().setPageLayout(prima);
    QCOMPARE(dopo.pageSize().id(), QPageSize::A5);
    QCOMPARE(dopo.orientation(), QPageLayout::Landscape);

    StampanteProgramma().setPageLayout(dopo);
    TFormStampaSchedine f(a.c, true);
    QVERIFY(ImpostaDaMemoria(f.Colonne(), a.S().ListaColonne.First, nullptr));
    f.ImpostaTutto();
    TRispostaPdf risposta{a.File(QStringLiteral("a5.pdf"))};
    f.SceltaFile = risposta.Funzione();
    f.show();
    ScegliPdf(f.ComboStampanti());
    QTest::mouseClick(f.PulsanteStampa(), Qt::LeftButton);
    StampanteProgramma().setPageLayout(prima);
    QFile pdf(risposta.File);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QString testo = QString::fromLatin1(pdf.readAll());
    const auto m =
        QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([\\d.]+) ([\\d.]+)\\]")).match(testo);
    QVERIFY(m.hasMatch());
    // A5 sideways: 210 x 148 mm, in points.
    QCOMPARE(qRound(m.captured(1).toDouble()), 595);
    QCOMPARE(qRound(m.captured(2).toDouble()), 420);
  }

  // ---- as a user sees them ----

  // At their smallest size every control of every window is in sight and
  // clear of the others, and no two share an access key.
  void everyWindowShowsAllItsControlsAtItsSmallestSize() {
    Ambiente a;
    a.Colonne(kSeiColonne);
    TFormStampaSchedine schedine(a.c, true);
    QVERIFY(ImpostaDaMemoria(schedine.Colonne(), a.S().ListaColonne.First, nullptr));
    schedine.ImpostaTutto();
    TFrmTaratura taratura(a.c);
    TFormStampaProspetto prospetto(a.c);
    TFormImpostaTabulato tabulato(a.c, prospetto.Modello().Schedine());
    TFormGeneraSchStampa orientamento(a.c.Configurazione.TaraturaSchedine);
    for (QDialog* d : std::initializer_list<QDialog*>{&schedine, &taratura, &prospetto, &tabulato,
                                                      &orientamento}) {
      d->show();
      QVERIFY(QTest::qWaitForWindowExposed(d));
      d->resize(1, 1);
      QApplication::processEvents();
      QVERIFY2(
          d->width() <= 700 && d->height() <= 600,
          qPrintable(
              QStringLiteral("%1: %2 x %3").arg(d->objectName()).arg(d->width()).arg(d->height())));
      QCOMPARE(ControlliNascosti(d), QStringList());
      QCOMPARE(MnemoniciDoppi(d), QStringList());
      Schermata(d, d->objectName());
      if (auto* p = qobject_cast<TFrmTaratura*>(d)) {
        p->Pagine()->setCurrentIndex(1);
        QApplication::processEvents();
        QCOMPARE(ControlliNascosti(d), QStringList());
        QCOMPARE(MnemoniciDoppi(d), QStringList());
        Schermata(d, d->objectName() + QStringLiteral("-Gruppo3"));
      }
      d->reject();
    }
  }

  // By keys alone from the main window: F8, a selection typed and Escape
  // (nothing printed, nothing stored); F8 again: the window opens as
  // before, Alt+S, "2", Enter prints slip 2 into the PDF.
  void slipsByKeysAloneOpenedTwice() {
    Ambiente a;
    a.Colonne(kSeiColonne);
    TFormPrinc w(a.c, QString());
    w.show();
    w.AggiornaAbilitazioni();
    QVERIFY(Attiva(&w));
    const QString file = a.File(QStringLiteral("tasti.pdf"));

    bool prima = false;
    QuandoAperta<TFormStampaSchedine>(this, [&](TFormStampaSchedine* f) {
      TChiudiSeAperta guardia{f};
      prima = true;
      QVERIFY(Attiva(f));
      Tasto(Qt::Key_S, Qt::AltModifier);
      QTRY_VERIFY(f->RadioSelezione()->isChecked());
      QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->EditSchedine()));
      Scrivi(QStringLiteral("1-2"));
      Tasto(Qt::Key_Escape);
    });
    QTest::keyClick(&w, Qt::Key_F8);
    QVERIFY(prima);
    QVERIFY(!QFile::exists(file));
    QVERIFY(!QFile::exists(Q(TConfigurazione::NomeFile(a.c.Cartelle.Configurazione))));

    bool seconda = false;
    TRispostaPdf risposta{file};
    QVERIFY(Attiva(&w));
    QuandoAperta<TFormStampaSchedine>(this, [&](TFormStampaSchedine* f) {
      TChiudiSeAperta guardia{f};
      seconda = true;
      QVERIFY(Attiva(f));
      // Opened afresh: every slip, the defaults.
      QVERIFY(f->RadioTutte()->isChecked());
      QVERIFY(f->EditSchedine()->text().isEmpty());
      QCOMPARE(f->ComboTipo()->currentIndex(), 1);
      ScegliPdf(f->ComboStampanti());
      f->SceltaFile = risposta.Funzione();
      Tasto(Qt::Key_S, Qt::AltModifier);
      QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->EditSchedine()));
      Scrivi(QStringLiteral("2"));
      Tasto(Qt::Key_Return);
    });
    QTest::keyClick(&w, Qt::Key_F8);
    QVERIFY(seconda);
    QCOMPARE(risposta.Chieste, 1);
    QCOMPARE(PaginePdf(file), 1);
    if (Poppler()) QCOMPARE(NumeriSchedine(file), QList<int>{2});
  }

  // The calibration by keys: a field typed, Escape restores it; opened
  // again the window shows the stored measures.
  void calibrationByKeysCancelledThenOpenedAgain() {
    Ambiente a;
    TFormPrinc w(a.c, QString());
    w.show();
    for (bool annulla : {true, false}) {
      QuandoAperta<TFrmTaratura>(this, [&](TFrmTaratura* f) {
        TChiudiSeAperta guardia{f};
        QVERIFY(Attiva(f));
        ScegliPdf(f->ComboStampanti());
        QCOMPARE(f->Campo("DiametroPallini")->value(), 25);
        Tasto(Qt::Key_D, Qt::AltModifier);  // "&Diametro Pallini"
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->Campo("DiametroPallini")));
        Tasto(Qt::Key_Up);
        Tasto(Qt::Key_Up);
        QCOMPARE(f->Misure().DiametroPallini, 2.7);
        Tasto(annulla ? Qt::Key_Escape : Qt::Key_Return);
      });
      w.Azione(QStringLiteral("TaraturaStampante"))->trigger();
      const T_TaraturaSchedine& t = a.c.Configurazione.TaraturaSchedine;
      const int i = t.TrovaStampante(kStampantePdf);
      QVERIFY(i >= 0);
      QCOMPARE(t.DatiTaratura[static_cast<std::size_t>(i)]
                   .Schedina(1, kSchedinaVerticale)
                   .DiametroPallini,
               annulla ? 2.5 : 2.7);
    }
    int mostrato = 0;
    QuandoAperta<TFrmTaratura>(this, [&](TFrmTaratura* f) {
      ScegliPdf(f->ComboStampanti());
      mostrato = f->Campo("DiametroPallini")->value();
      f->reject();
    });
    w.Azione(QStringLiteral("TaraturaStampante"))->trigger();
    QCOMPARE(mostrato, 27);
  }
};

QTEST_MAIN(TestStampaFinestre)
#include "test_stampa_finestre.moc"
