// The windows of the links and of the condition presets, driven offscreen:
// the link dialog and its analysis of the refused columns, the super-link
// dialog, the preset selection window, the library editor with its entry
// editor, the archive statistics, and systems set up through the windows
// developed by the command-line tool.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <sstream>

#include "cli/Comandi.h"
#include "conditions/CondizioniPreset.h"
#include "conditions/CondizioniSegni.h"
#include "document/Contesto.h"
#include "model/AmbienteColonne.h"
#include "model/Data.h"
#include "model/ListaColonne.h"
#include "tests/Aiuti.h"
#include "tests/ui/AiutiFinestre.h"
#include "ui/DialogoCondizione.h"
#include "ui/FormLink.h"
#include "ui/FormListaPreset.h"
#include "ui/FormPreset.h"
#include "ui/FormStatistichePreset.h"
#include "ui/FormSuperLink.h"
#include "ui/GraphPt.h"

using namespace calvendo;
using namespace calvendo::ui;

namespace {

namespace fs = std::filesystem;

// 9 matches played, developed at 8: 80 columns.
constexpr const char* kPronostico = "1X 1X 2 1X2 1 . 1 X 1 . . . 0-0+A . .";
constexpr int kLunghezza = 8;

int Quanti(const T_Colonna& c, std::uint8_t segno) {
  int n = 0;
  for (std::size_t p = 1; p <= 20; ++p) n += c.Segni[p] == segno;
  return n;
}

bool Tra(int v, std::initializer_list<int> valori) {
  return std::find(valori.begin(), valori.end(), v) != valori.end();
}

T_NumeroDiSegni& Segni(TContestoProgramma& c) {
  return dynamic_cast<T_NumeroDiSegni&>(*c.Condizionamenti->Gestore.ListaCondizioni[1]);
}

// The values of a set in a state; for a recovery, at a level of a link.
void Imposta(T_Punteggio& set, std::initializer_list<int> valori, std::uint8_t stato,
             std::uint8_t livello = 0, char link = 'A') {
  for (int v : valori) set.ImpostaStato(true, v, stato, livello);
  if (stato == kRecupero) set.Pt.LinkCode = link;
}

// Every value 0..9 that is not among the accepted ones.
std::vector<int> Altri(std::initializer_list<int> accettati) {
  std::vector<int> v;
  for (int i = 0; i <= 9; ++i) {
    if (!Tra(i, accettati)) v.push_back(i);
  }
  return v;
}

void ImpostaRecupero(T_Punteggio& set, std::initializer_list<int> accettati, std::uint8_t livello,
                     char link = 'A') {
  Imposta(set, accettati, kAccettato);
  for (int v : Altri(accettati)) set.ImpostaStato(true, v, kRecupero, livello);
  set.Pt.LinkCode = link;
}

// A click on a value box of a picker, where the user sees it.
void Clicca(TGraphpt* p, int valore) {
  const QRect r = p->RettangoloValore(valore);
  QVERIFY2(!r.isEmpty(), qPrintable(QStringLiteral("valore %1 non visibile").arg(valore)));
  QTest::mouseClick(p, Qt::LeftButton, {}, r.center());
}

void CliccaCella(QTableWidget* g, int riga, int colonna) {
  QTableWidgetItem* c = g->item(riga, colonna);
  QVERIFY(c != nullptr);
  g->scrollToItem(c);
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(c).center());
}

// Runs apri, which opens a modal window of class T, and azione on that
// window once it is up; the window is closed afterwards when azione left it
// open. True when the window opened.
template <class T>
bool ConFinestra(const std::function<void(T*)>& azione, const std::function<void()>& apri) {
  QObject guardia;
  bool vista = false;
  test::QuandoAperta<T>(&guardia, [&](T* f) {
    vista = true;
    azione(f);
    if (f->isVisible()) f->reject();
  });
  apri();
  return vista;
}

// Runs azione answering the message box it shows with OK; the text of the
// box, empty when none appeared.
QString Messaggio(const std::function<void()>& azione) {
  QObject guardia;
  test::RispostaMessaggio r;
  test::Rispondi(&guardia, QMessageBox::Ok, r);
  azione();
  return r.Vista ? r.Testo : QString();
}

std::string Leggi(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Scrivi(const fs::path& p, const std::string& byte) {
  std::ofstream(p, std::ios::binary) << byte;
}

// A "Numero di Segni" whose set of sign k (0 "1", 1 "X", 2 "2") accepts the values.
std::unique_ptr<T_Cond_Common> Quanti(T_GestoreCondizionamenti& g, int k,
                                      std::initializer_list<int> valori) {
  auto c = std::make_unique<T_NumeroDiSegni>(g);
  Imposta(c->Quantita(k), valori, kAccettato);
  return c;
}

// Signs on matches 1, 2, 3, ...
T_Colonna Col(const char* segni) {
  std::string testo = segni;
  int campi = 1;
  for (char ch : testo) campi += ch == ' ';
  for (; campi < 15; ++campi) testo += " .";
  return test::P(testo);
}

std::vector<T_Colonna> ColonneDelFile(const fs::path& p) {
  TAmbienteColonneFisso amb;
  amb.Lunghezza = kLunghezza;
  T_GestoreListaColonne letta(amb);
  if (!letta.CaricaDaPercorso(p)) return {};
  return test::Colonne(letta);
}

// The columns in an order of their own: the development lists them in the
// order of its enumeration.
std::vector<T_Colonna> Ordinate(std::vector<T_Colonna> v) {
  std::sort(v.begin(), v.end(), [](const T_Colonna& a, const T_Colonna& b) {
    return std::memcmp(&a, &b, sizeof(T_Colonna)) < 0;
  });
  return v;
}

// The user's folders of the command-line tool point at the test's program
// folders while it lives.
class CartelleUtente : public calvendo::test::TCartelleUtenteDiProva {
 public:
  explicit CartelleUtente(const fs::path& radice)
      : TCartelleUtenteDiProva(radice, "Configurazione", "Dati", "Documenti") {}
};

}  // namespace

class TestLinkPreset : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;

  fs::path Radice() const { return dir_->path().toStdString(); }

  std::unique_ptr<TContestoProgramma> NuovoContesto() {
    auto c = std::make_unique<TContestoProgramma>(test::CartelleDiProva(Radice()));
    c->Sistema->Pronostico = test::P(kPronostico);
    c->Elaborazione.LunghezzaColonna = kLunghezza;
    return c;
  }

  // The library of the preset tests, written to the library file and
  // loaded into the system's condition:
  //   0 "Uno due o tre"  two or three "1"
  //   1 "X una o due"    one or two "X"
  //   2 "Due zero o uno" no "2" or one
  //   3 "Tutte"          everything (nothing set)
  static void ScriviLibreria(TContestoProgramma& c) {
    T_CondizioniPreset_Common& p = *PresetDelSistema(c);
    T_GestoreCondizionamenti& g = c.Condizionamenti->Gestore;
    p.Lista.clear();
    p.AggiungiVoce(Quanti(g, 0, {2, 3}), "Uno due o tre");
    p.AggiungiVoce(Quanti(g, 1, {1, 2}), "X una o due");
    p.AggiungiVoce(Quanti(g, 2, {0, 1}), "Due zero o uno");
    p.AggiungiVoce(std::make_unique<T_NumeroDiSegni>(g), "Tutte");
    std::string errore;
    QVERIFY2(p.SalvaLista({}, &errore), errore.c_str());
  }

  static std::vector<std::string> Etichette(const T_CondizioniPreset_Common& p) {
    std::vector<std::string> v;
    for (const auto& e : p.Lista) v.push_back(e.Etichetta.Testo());
    return v;
  }

 private slots:
  void init() { dir_ = std::make_unique<QTemporaryDir>(); }
  void cleanup() { dir_.reset(); }

  // ---------------------------------------------------------------------
  // The link dialog

  // The letters the conditions use are blue and show their condition; the
  // accepted totals set in the dialog reach the live link object on "OK";
  // "Annulla" and Esc leave everything as it was.
  void linkDialogStoresTheTotalsAndCancelChangesNothing() {
    auto c = NuovoContesto();
    ImpostaRecupero(Segni(*c).Quantita(0), {2, 3}, 2);  // level 2 of link A: Max 2
    T_Link_Common& live = c->Condizionamenti->Link;

    const bool memorizzato = ConFinestra<TFormLink>(
        [&](TFormLink* f) {
          QCOMPARE(f->windowTitle(), QStringLiteral("Recupero Condizioni"));
          QCOMPARE(f->LetteraCorrente(), 'A');
          QCOMPARE(f->PulsanteLettera('A')->palette().color(QPalette::ButtonText),
                   QColor(Qt::blue));
          QCOMPARE(f->PulsanteLettera('B')->palette().color(QPalette::ButtonText),
                   QColor(Qt::black));
          QCOMPARE(f->LabelMax()->text(), QStringLiteral("Max : 2"));
          QCOMPARE(f->PickerLink()->Titolo(), QStringLiteral("Errori ammessi nella Link A"));
          QCOMPARE(f->ListaCondizioni()->count(), 1);
          QVERIFY(f->ListaCondizioni()->item(0)->text().contains(QStringLiteral("Segni")));
          Clicca(f->PickerLink(), 0);
          Clicca(f->PickerLink(), 1);
          // Another letter: A is stored in the copy, B shown.
          QTest::mouseClick(f->PulsanteLettera('B'), Qt::LeftButton);
          QCOMPARE(f->LetteraCorrente(), 'B');
          QCOMPARE(f->ListaCondizioni()->count(), 0);
          QCOMPARE(f->LabelMax()->text(), QStringLiteral("Max : 0"));
          QCOMPARE(f->Copia().Rec('A')->ErroriTotaliAmmessi.Pt.Stato(1), kAccettato);
          // Nothing live yet.
          QCOMPARE(live.Rec('A')->ErroriTotaliAmmessi.Pt.Stato(1), kRifiutato);
          f->Pagine()->setCurrentIndex(1);
          QCOMPARE(f->LabelMaxTotale()->text(), QStringLiteral("Max : 2"));
          Clicca(f->PickerTotale(), 2);
          QTest::mouseClick(f->PulsanteOk(), Qt::LeftButton);
        },
        [&] { QVERIFY(ApriLink(nullptr, *c)); });
    QVERIFY(memorizzato);
    for (int v = 0; v <= 99; ++v) {
      QCOMPARE(live.Rec('A')->ErroriTotaliAmmessi.Pt.Stato(v),
               Tra(v, {0, 1}) ? kAccettato : kRifiutato);
      QCOMPARE(live.ErroriTotaliAmmessiLinks->Pt.Stato(v), v == 2 ? kAccettato : kRifiutato);
    }
    QVERIFY(c->Sistema->Modificato);
    QVERIFY(live.LinksModificato);

    // Changes dropped with "Annulla", with Esc, or "OK" without changes.
    const T_Dati primaA = live.Rec('A')->ErroriTotaliAmmessi.Pt;
    const T_Dati primaTotale = live.ErroriTotaliAmmessiLinks->Pt;
    for (int modo = 0; modo < 3; ++modo) {
      c->Sistema->Modificato = false;
      bool risposta = true;
      QVERIFY(ConFinestra<TFormLink>(
          [&](TFormLink* f) {
            if (modo == 2) {
              QTest::mouseClick(f->PulsanteOk(), Qt::LeftButton);
              return;
            }
            Clicca(f->PickerLink(), 2);
            QTest::mouseClick(f->PulsanteAzzera(), Qt::LeftButton);
            QCOMPARE(f->PickerTotale()->Stato(2), kRifiutato);
            if (modo == 0) {
              QTest::mouseClick(f->PulsanteAnnulla(), Qt::LeftButton);
            } else {
              QTest::keyClick(f, Qt::Key_Escape);
            }
          },
          [&] { risposta = ApriLink(nullptr, *c); }));
      QVERIFY(!risposta);
      QVERIFY(live.Rec('A')->ErroriTotaliAmmessi.Pt == primaA);
      QVERIFY(live.ErroriTotaliAmmessiLinks->Pt == primaTotale);
      QVERIFY(!c->Sistema->Modificato);
    }
  }

  // A totals set may not accept more errors than its link recovers: the
  // window stays on the letter at fault, and "OK" refuses too.
  void linkDialogRefusesTotalsAboveTheirMax() {
    auto c = NuovoContesto();
    ImpostaRecupero(Segni(*c).Quantita(0), {2, 3}, 2);  // Max 2 for A and in total
    T_Link_Common& live = c->Condizionamenti->Link;
    QVERIFY(ConFinestra<TFormLink>(
        [&](TFormLink* f) {
          Clicca(f->PickerLink(), 3);
          QString testo =
              Messaggio([&] { QTest::mouseClick(f->PulsanteLettera('C'), Qt::LeftButton); });
          QCOMPARE(testo, QStringLiteral("Il numero degli errori nella link è troppo alto."));
          QCOMPARE(f->LetteraCorrente(), 'A');
          QVERIFY(f->PulsanteLettera('A')->isChecked());
          testo = Messaggio([&] { QTest::mouseClick(f->PulsanteOk(), Qt::LeftButton); });
          QCOMPARE(testo, QStringLiteral("Il numero degli errori nella link è troppo alto."));
          QVERIFY(f->isVisible());
          // Within the allowance the letter may change.
          Clicca(f->PickerLink(), 3);
          Clicca(f->PickerLink(), 2);
          QTest::mouseClick(f->PulsanteLettera('C'), Qt::LeftButton);
          QCOMPARE(f->LetteraCorrente(), 'C');
          // The total likewise, on its own page.
          f->Pagine()->setCurrentIndex(1);
          Clicca(f->PickerTotale(), 5);
          f->Pagine()->setCurrentIndex(0);
          testo = Messaggio([&] { QTest::mouseClick(f->PulsanteOk(), Qt::LeftButton); });
          QCOMPARE(testo, QStringLiteral("Il numero degli errori totali è troppo alto."));
          QCOMPARE(f->Pagine()->currentIndex(), 1);
          Clicca(f->PickerTotale(), 5);
          QTest::mouseClick(f->PulsanteOk(), Qt::LeftButton);
          QVERIFY(!f->isVisible());
        },
        [&] { ApriLink(nullptr, *c); }));
    QCOMPARE(live.Rec('A')->ErroriTotaliAmmessi.Pt.Stato(2), kAccettato);
    QCOMPARE(live.Rec('A')->ErroriTotaliAmmessi.Pt.Stato(3), kRifiutato);
  }

  // With the keys alone: the arrows, Home, End and the letter keys move
  // between the letters; Enter on the list opens the condition, not "OK";
  // Enter elsewhere is "OK".
  void linkDialogWorksWithTheKeyboard() {
    auto c = NuovoContesto();
    ImpostaRecupero(Segni(*c).Quantita(0), {2, 3}, 2);
    bool risposta = true;
    QVERIFY(ConFinestra<TFormLink>(
        [&](TFormLink* f) {
          QWidget* a = f->PulsanteLettera('A');
          a->setFocus();
          QTest::keyClick(a, Qt::Key_Right);
          QCOMPARE(f->LetteraCorrente(), 'B');
          // The focus follows (the window's focus: it may not be active
          // offscreen).
          QCOMPARE(f->focusWidget(), f->PulsanteLettera('B'));
          QTest::keyClick(f->focusWidget(), Qt::Key_Q);
          QCOMPARE(f->LetteraCorrente(), 'Q');
          QTest::keyClick(f->focusWidget(), Qt::Key_Home);
          QCOMPARE(f->LetteraCorrente(), 'A');
          // Only the letter shown takes the focus with Tab.
          QCOMPARE(f->PulsanteLettera('B')->focusPolicy(), Qt::ClickFocus);
          QCOMPARE(f->PulsanteLettera('A')->focusPolicy(), Qt::StrongFocus);
          f->ListaCondizioni()->setFocus();
          f->ListaCondizioni()->setCurrentRow(0);
          QVERIFY(ConFinestra<TDialogoCondizione>(
              [](TDialogoCondizione* d) { QTest::keyClick(d, Qt::Key_Escape); },
              [&] { QTest::keyClick(f->ListaCondizioni(), Qt::Key_Return); }));
          QVERIFY(f->isVisible());
          QTest::keyClick(f->PulsanteLettera('A'), Qt::Key_Return);
          QVERIFY(!f->isVisible());
          QCOMPARE(f->result(), int{QDialog::Accepted});
        },
        [&] { risposta = ApriLink(nullptr, *c); }));
    QVERIFY(!risposta);  // nothing changed
  }

  // "Analisi" only for the settings of the last run: some link in use, the
  // same links with the same levels, nothing changed since.
  void analysisIsEnabledOnlyForTheLastRun_data() {
    QTest::addColumn<bool>("recuperi");
    QTest::addColumn<bool>("sviluppa");
    QTest::addColumn<int>("dopo");
    QTest::addColumn<bool>("abilitata");
    // dopo: 0 nothing, 1 another level, 2 another link used, 3 the link
    // settings stored since, 4 another value at the same level, 5 levels 1
    // and 2 instead of 3 (the same sum).
    QTest::newRow("after the development") << true << true << 0 << true;
    QTest::newRow("never developed") << true << false << 0 << false;
    QTest::newRow("no link in use") << false << true << 0 << false;
    QTest::newRow("a level changed since") << true << true << 1 << false;
    QTest::newRow("another link used since") << true << true << 2 << false;
    QTest::newRow("link settings stored since") << true << true << 3 << false;
    QTest::newRow("same levels and sums") << true << true << 4 << true;
    QTest::newRow("other levels, same sum") << true << true << 5 << false;
  }
  void analysisIsEnabledOnlyForTheLastRun() {
    QFETCH(bool, recuperi);
    QFETCH(bool, sviluppa);
    QFETCH(int, dopo);
    QFETCH(bool, abilitata);
    auto c = NuovoContesto();
    T_NumeroDiSegni& ns = Segni(*c);
    if (recuperi) {
      ImpostaRecupero(ns.Quantita(0), {2, 3}, dopo == 5 ? 3 : 1);
    } else {
      Imposta(ns.Quantita(0), {2, 3}, kAccettato);
    }
    if (sviluppa) QVERIFY(c->Sistema->Sviluppa());
    switch (dopo) {
      case 1:
        ns.Quantita(0).ImpostaStato(true, 0, kRecupero, 2);
        break;
      case 2:
        Imposta(ns.Quantita(1), {0}, kRecupero, 1, 'B');
        break;
      case 3:
        QVERIFY(ConFinestra<TFormLink>(
            [&](TFormLink* f) {
              Clicca(f->PickerLink(), 0);
              QTest::mouseClick(f->PulsanteOk(), Qt::LeftButton);
            },
            [&] { ApriLink(nullptr, *c); }));
        break;
      case 4:
        ns.Quantita(0).ImpostaStato(true, 3, kRecupero, 1);
        break;
      case 5:
        for (int v : Altri({2, 3})) ns.Quantita(0).ImpostaStato(true, v, kRecupero, v == 0 ? 1 : 2);
        break;
      default:
        break;
    }
    QVERIFY(ConFinestra<TFormLink>(
        [&](TFormLink* f) {
          QCOMPARE(f->PulsanteAnalisi()->isEnabled(), abilitata);
          if (!abilitata) return;
          // Any change of the settings shown disables it.
          Clicca(f->PickerLink(), 0);
          QVERIFY(!f->PulsanteAnalisi()->isEnabled());
        },
        [&] { ApriLink(nullptr, *c); }));
  }

  // The three tables show what the last development refused: by a level,
  // by the link's total, by the sum over the links; "%" against the
  // recoveries attempted and against each table's own refusals.
  void analysisShowsTheRefusalsOfTheLastRun_data() {
    QTest::addColumn<bool>("totaleLink");  // else the total over all links
    QTest::newRow("link total") << true;
    QTest::newRow("total over links") << false;
  }
  void analysisShowsTheRefusalsOfTheLastRun() {
    QFETCH(bool, totaleLink);
    auto c = NuovoContesto();
    T_NumeroDiSegni& ns = Segni(*c);
    // Both "1" and "X" outside two or three recover at level 1 of link A:
    // a column needing both recoveries exceeds the level, a column needing
    // one is refused by the totals, which accept no error.
    ImpostaRecupero(ns.Quantita(0), {2, 3}, 1);
    ImpostaRecupero(ns.Quantita(1), {2, 3}, 1);
    T_Link_Common& live = c->Condizionamenti->Link;
    if (totaleLink) {
      Imposta(live.Rec('A')->ErroriTotaliAmmessi, {0}, kAccettato);
    } else {
      Imposta(*live.ErroriTotaliAmmessiLinks, {0}, kAccettato);
    }
    QVERIFY(c->Sistema->Sviluppa());

    int livello = 0, uno = 0, tentativi = 0, tenute = 0;
    for (const T_Colonna& col : test::Elenco(test::P(kPronostico), kLunghezza)) {
      const bool r1 = !Tra(Quanti(col, kSegno1), {2, 3});
      const bool rx = !Tra(Quanti(col, kSegnoX), {2, 3});
      tentativi += r1 + rx;
      livello += r1 && rx;
      uno += r1 != rx;
      tenute += !r1 && !rx;
    }
    QVERIFY(livello > 0 && uno > 0);
    QCOMPARE(c->Sistema->ColonneCondizionato, std::int64_t{tenute});

    QVERIFY(ConFinestra<TFormLink>(
        [&](TFormLink* f) {
          QVERIFY(f->PulsanteAnalisi()->isEnabled());
          QVERIFY(ConFinestra<TFormAnalisiLink>(
              [&](TFormAnalisiLink* a) {
                QCOMPARE(a->windowTitle(), QStringLiteral("Analisi Delle Colonne Filtrate"));
                QCOMPARE(a->Tabella(0)->rowCount(), 255);
                QCOMPARE(a->Tabella(1)->rowCount(), 256);
                QCOMPARE(a->Tabella(2)->rowCount(), 256);
                auto n = [&](int t, int r) { return a->Tabella(t)->item(r, 1)->text(); };
                QCOMPARE(a->Tabella(0)->item(0, 0)->text(), QStringLiteral("1"));
                QCOMPARE(n(0, 0), QString::number(livello));
                QCOMPARE(n(0, 1), QStringLiteral("0"));
                QCOMPARE(n(1, 1), QString::number(totaleLink ? uno : 0));
                QCOMPARE(n(2, 1), QString::number(totaleLink ? 0 : uno));
                QCOMPARE(n(1, 0), QStringLiteral("0"));
                a->PulsantePercentuali()->click();
                QCOMPARE(n(0, 0), QLocale().toString(100.0 * livello / tentativi, 'f', 2));
                QCOMPARE(n(totaleLink ? 1 : 2, 1), QLocale().toString(100.0, 'f', 2));
                QCOMPARE(n(totaleLink ? 2 : 1, 1), QLocale().toString(0.0, 'f', 2));
                a->PulsanteValori()->click();
                QCOMPARE(n(0, 0), QString::number(livello));
              },
              [&] { QTest::mouseClick(f->PulsanteAnalisi(), Qt::LeftButton); }));
        },
        [&] { ApriLink(nullptr, *c); }));
  }

  // "Stampa": the printer set-up first, then the three tables, 35 rows a
  // page, into a PDF file without any printer; a printer that cannot be
  // used gives the message.
  void analysisPrintsThreeTablesPerPage() {
    TColonneFiltrateLink d;
    d.Lettera = 'B';
    d.Livelli.assign(256, 0);
    d.Totali.assign(256, 0);
    d.TotaliLinks.assign(256, 0);
    d.Livelli[3] = 7;
    d.ColonneEsaminate = 28;
    TFormAnalisiLink f(d);
    const QString pdf = dir_->filePath(QStringLiteral("analisi.pdf"));
    f.Stampante().setOutputFormat(QPrinter::PdfFormat);
    f.Stampante().setOutputFileName(pdf);
    f.show();
    QVERIFY(ConFinestra<QPrintDialog>([](QPrintDialog* p) { p->accept(); },
                                      [&] { f.PulsanteStampa()->click(); }));
    QCOMPARE(f.PagineStampate(), 8);  // 256 rows, 35 a page
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray byte = file.readAll();
    QCOMPARE(byte.count("/Type /Page\n") + byte.count("/Type /Page "), 8);
    QCOMPARE(CellaColonneFiltrate(d, 0, 2, true), QLocale().toString(25.0, 'f', 2));

    // A printer that cannot open its file.
    f.Stampante().setOutputFileName(dir_->filePath(QStringLiteral("manca/analisi.pdf")));
    bool impostata = false;
    const QString testo = Messaggio([&] {
      impostata = ConFinestra<QPrintDialog>([](QPrintDialog* p) { p->accept(); },
                                            [&] { f.PulsanteStampa()->click(); });
    });
    QVERIFY(impostata);
    QCOMPARE(testo, QStringLiteral("Impossibile Stampare Le Tabella"));
  }

  // ---------------------------------------------------------------------
  // The super-link dialog

  // Letters, levels and accepted sums reach the live super link on "OK";
  // after a development the analysis shows the columns it refused.
  void superLinkStoresItsSettingsAndShowsItsRefusals() {
    auto c = NuovoContesto();
    // Every "1" count but two or three recovers at level 1 of link A.
    ImpostaRecupero(Segni(*c).Quantita(0), {2, 3}, 1);
    T_GestoreSuperlink_Common& live = c->Condizionamenti->SuperLink;

    bool memorizzato = false;
    QVERIFY(ConFinestra<TFormSuperLink>(
        [&](TFormSuperLink* f) {
          QCOMPARE(f->LabelNumero()->text(), QStringLiteral("Super Link N. 1 / 1"));
          QVERIFY(!f->PulsanteElimina()->isEnabled());
          QVERIFY(f->Lettera('A')->isEnabled());
          QVERIFY(!f->Lettera('B')->isEnabled());
          // Level 1 of link A is used: its cell is yellow.
          QCOMPARE(f->GrigliaLivelli()->item(0, 0)->background().color(), QColor(Qt::yellow));
          QCOMPARE(f->GrigliaLivelli()->item(0, 1)->background().style(), Qt::NoBrush);
          QTest::mouseClick(f->Lettera('A'), Qt::LeftButton);
          Clicca(f->PickerLivelli(), 1);
          Clicca(f->PickerErrori(), 0);
          // A second super link, dropped again.
          QTest::mouseClick(f->PulsanteAggiungi(), Qt::LeftButton);
          QCOMPARE(f->LabelNumero()->text(), QStringLiteral("Super Link N. 2 / 2"));
          QVERIFY(!f->Lettera('A')->isChecked());
          QVERIFY(f->PulsanteElimina()->isEnabled());
          QTest::mouseClick(f->PulsanteElimina(), Qt::LeftButton);
          QCOMPARE(f->LabelNumero()->text(), QStringLiteral("Super Link N. 1 / 1"));
          QVERIFY(f->Lettera('A')->isChecked());
          QCOMPARE(f->PickerLivelli()->Stato(1), kAccettato);
          QTest::mouseClick(f->PulsanteOk(), Qt::LeftButton);
        },
        [&] { memorizzato = ApriSuperLink(nullptr, *c); }));
    QVERIFY(memorizzato);
    QVERIFY(c->Sistema->Modificato);
    QCOMPARE(live.ListaSuperLink.size(), std::size_t{1});
    const T_SuperLink_Common& s = *live.ListaSuperLink[0];
    for (int i = 0; i < 26; ++i) QCOMPARE(s.LinkSelezionate[static_cast<std::size_t>(i)], i == 0);
    QCOMPARE(s.Livelli.Pt.Stato(1), kAccettato);
    QCOMPARE(s.Livelli.Pt.Stato(2), kRifiutato);
    QCOMPARE(s.ErroriAmmessi.Pt.Stato(0), kAccettato);
    QCOMPARE(s.ErroriAmmessi.Pt.Stato(1), kRifiutato);

    // Any recovery at level 1 of A is refused by the super link.
    QVERIFY(c->Sistema->Sviluppa());
    int rifiutate = 0, tenute = 0;
    for (const T_Colonna& col : test::Elenco(test::P(kPronostico), kLunghezza)) {
      if (Tra(Quanti(col, kSegno1), {2, 3})) {
        ++tenute;
      } else {
        ++rifiutate;
      }
    }
    QCOMPARE(c->Sistema->ColonneCondizionato, std::int64_t{tenute});
    QVERIFY(ConFinestra<TFormSuperLink>(
        [&](TFormSuperLink* f) {
          QVERIFY(ConFinestra<TFormAnalisiSuperLink>(
              [&](TFormAnalisiSuperLink* a) {
                QCOMPARE(a->windowTitle(), QStringLiteral("Colonne Filtrate dalla Super Link"));
                QCOMPARE(a->Griglia()->columnCount(), 1000);
                QCOMPARE(a->Griglia()->item(0, 1)->text(), QStringLiteral("1"));
                QCOMPARE(a->Griglia()->item(1, 1)->text(), QString::number(rifiutate));
                QCOMPARE(a->Griglia()->item(1, 0)->text(), QStringLiteral("0"));
                QCOMPARE(a->Totale(), rifiutate);
              },
              [&] { QTest::mouseClick(f->PulsanteAnalisi(), Qt::LeftButton); }));
          // "Azzera " and "Annulla": the live super link keeps its settings
          // and what it counted.
          QTest::mouseClick(f->PulsanteAzzera(), Qt::LeftButton);
          QVERIFY(!f->Lettera('A')->isChecked());
          QTest::mouseClick(f->PulsanteAnnulla(), Qt::LeftButton);
        },
        [&] { QVERIFY(!ApriSuperLink(nullptr, *c)); }));
    QCOMPARE(live.ListaSuperLink[0].get(), &s);
    QVERIFY(s.LinkSelezionate[0]);
    QCOMPARE(s.ColonneFiltrate.Frequenza(1), rifiutate);
  }

  // ---------------------------------------------------------------------
  // Automatic recalculation

  // With automatic recalculation each change develops the system with the
  // window's settings, while the live ones stay as they were until "OK".
  void changesArePreviewedWithoutTouchingTheLiveSettings() {
    auto c = NuovoContesto();
    ScriviLibreria(*c);
    T_NumeroDiSegni& ns = Segni(*c);
    // Each of "1" and "X" may recover at level 2 of A: every column passes.
    ImpostaRecupero(ns.Quantita(0), {4, 5}, 2);
    ImpostaRecupero(ns.Quantita(1), {2}, 2);
    T_Sistema& s = *c->Sistema;
    QVERIFY(s.Sviluppa());
    const std::vector<T_Colonna> tutte = test::Elenco(test::P(kPronostico), kLunghezza);
    QCOMPARE(s.ListaColonne.NumeroDiColonne, static_cast<std::int64_t>(tutte.size()));
    std::int64_t senzaRecuperi = 0, dueOTreUno = 0;
    for (const T_Colonna& col : tutte) {
      senzaRecuperi += Tra(Quanti(col, kSegno1), {4, 5}) && Quanti(col, kSegnoX) == 2;
      dueOTreUno += Tra(Quanti(col, kSegno1), {2, 3});
    }
    QVERIFY(senzaRecuperi > 0 && senzaRecuperi < static_cast<std::int64_t>(tutte.size()));
    c->Elaborazione.UsaRicalcolo = true;

    // Link A accepts no error.
    T_Link_Common& link = c->Condizionamenti->Link;
    QVERIFY(ConFinestra<TFormLink>(
        [&](TFormLink* f) {
          Clicca(f->PickerLink(), 0);
          QCOMPARE(s.ListaColonne.NumeroDiColonne, senzaRecuperi);
          QCOMPARE(link.Rec('A')->ErroriTotaliAmmessi.Pt.Stato(0), kRifiutato);
          QTest::mouseClick(f->PulsanteAnnulla(), Qt::LeftButton);
        },
        [&] { QVERIFY(!ApriLink(nullptr, *c)); }));
    QCOMPARE(link.Rec('A')->ErroriTotaliAmmessi.Pt.Stato(0), kRifiutato);

    // A super link on A accepts no recovery at level 2.
    QVERIFY(ConFinestra<TFormSuperLink>(
        [&](TFormSuperLink* f) {
          QTest::mouseClick(f->Lettera('A'), Qt::LeftButton);
          Clicca(f->PickerLivelli(), 2);
          Clicca(f->PickerErrori(), 0);
          QCOMPARE(s.ListaColonne.NumeroDiColonne, senzaRecuperi);
          QVERIFY(!c->Condizionamenti->SuperLink.ListaSuperLink[0]->LinkSelezionate[0]);
          QTest::keyClick(f, Qt::Key_Escape);
        },
        [&] { QVERIFY(!ApriSuperLink(nullptr, *c)); }));
    QVERIFY(!c->Condizionamenti->SuperLink.ListaSuperLink[0]->ErroriAmmessi.Pt.Stato(0));

    // The preset entry "two or three 1".
    T_CondizioniPreset_Common& preset = *PresetDelSistema(*c);
    QVERIFY(ConFinestra<TFormPreset>(
        [&](TFormPreset* f) {
          CliccaCella(f->Griglia(), 0, 0);
          QCOMPARE(s.ListaColonne.NumeroDiColonne, dueOTreUno);
          QCOMPARE(preset.NumeroSelezionate(), 0);
          QTest::mouseClick(f->PulsanteAnnulla(), Qt::LeftButton);
        },
        [&] { QVERIFY(!ApriPreset(nullptr, *c)); }));
    QCOMPARE(preset.NumeroSelezionate(), 0);
    QVERIFY(!s.Modificato);
  }

  // ---------------------------------------------------------------------
  // The preset selection window

  void presetSelectionIsStoredAndShownAgain() {
    auto c = NuovoContesto();
    ScriviLibreria(*c);
    T_CondizioniPreset_Common& live = *PresetDelSistema(*c);
    bool memorizzato = false;
    QVERIFY(ConFinestra<TFormPreset>(
        [&](TFormPreset* f) {
          QTableWidget* g = f->Griglia();
          QCOMPARE(g->rowCount(), 2);
          QCOMPARE(g->columnCount(), 3);
          QCOMPARE(g->item(0, 2)->text(), QStringLiteral("Due zero o uno"));
          QCOMPARE(g->item(1, 0)->text(), QStringLiteral("Tutte"));
          QCOMPARE(g->item(1, 1)->flags() & Qt::ItemIsSelectable, Qt::ItemFlags{});
          QCOMPARE(g->columnWidth(0), 246);
          QVERIFY(!f->Minimo()->isEnabled());
          CliccaCella(g, 0, 0);
          CliccaCella(g, 0, 2);
          CliccaCella(g, 1, 1);  // no entry there
          QCOMPARE(f->LabelSelezionate()->text(), QStringLiteral("Condizioni selezionate: 2 di 4"));
          QTest::mouseClick(f->PulsanteRelazioneMinMax(), Qt::LeftButton);
          QVERIFY(f->Minimo()->isEnabled());
          QCOMPARE(f->Massimo()->maximum(), 2);
          f->Massimo()->setFocus();
          QTest::keyClick(f->Massimo(), Qt::Key_Up);
          QTest::keyClick(f->Massimo(), Qt::Key_Up);  // stops at the selection
          QCOMPARE(f->Massimo()->value(), 2);
          QTest::keyClick(f, Qt::Key_Return);
        },
        [&] { memorizzato = ApriPreset(nullptr, *c); }));
    QVERIFY(memorizzato);
    QVERIFY(c->Sistema->Modificato);
    QCOMPARE(live.NumeroSelezionate(), 2);
    QVERIFY(live.Lista[0].Selezionato() && live.Lista[2].Selezionato());
    QVERIFY(!live.RelazioneAnd);
    QCOMPARE(live.MinCondVer, 1);
    QCOMPARE(live.MaxCondVer, 2);

    // Opened again: the same choices; then the bounds follow the selection,
    // and "Annulla" keeps what was stored.
    c->Sistema->Modificato = false;
    QVERIFY(ConFinestra<TFormPreset>(
        [&](TFormPreset* f) {
          QTableWidget* g = f->Griglia();
          QVERIFY(g->item(0, 0)->isSelected());
          QVERIFY(!g->item(0, 1)->isSelected());
          QVERIFY(g->item(0, 2)->isSelected());
          QVERIFY(!g->item(1, 0)->isSelected());
          QVERIFY(f->PulsanteRelazioneMinMax()->isChecked());
          QCOMPARE(f->Minimo()->value(), 1);
          QCOMPARE(f->Massimo()->value(), 2);
          // No entry: the maximum comes down to 1.
          QTest::mouseClick(f->PulsanteAzzera(), Qt::LeftButton);
          QCOMPARE(f->LabelSelezionate()->text(), QStringLiteral("Condizioni selezionate: 0 di 4"));
          QCOMPARE(f->Massimo()->value(), 1);
          QTest::mouseClick(f->PulsanteTutte(), Qt::LeftButton);
          QCOMPARE(f->Massimo()->maximum(), 4);
          // A minimum above the maximum is the maximum.
          f->Minimo()->setFocus();
          QTest::keyClick(f->Minimo(), Qt::Key_Up);
          QCOMPARE(f->Minimo()->value(), 1);
          QTest::keyClick(f, Qt::Key_Escape);
        },
        [&] { QVERIFY(!ApriPreset(nullptr, *c)); }));
    QCOMPARE(live.NumeroSelezionate(), 2);
    QCOMPARE(live.MaxCondVer, 2);
    QVERIFY(!c->Sistema->Modificato);
  }

  // ---------------------------------------------------------------------
  // The library editor

  void libraryEditorAddsEditsDeletesAndSaves() {
    auto c = NuovoContesto();
    ScriviLibreria(*c);
    T_CondizioniPreset_Common& live = *PresetDelSistema(*c);
    live.Lista[2].Stato = 1;  // "Due zero o uno" selected in the system
    QVERIFY(ConFinestra<TFormListaPreset>(
        [&](TFormListaPreset* f) {
          QCOMPARE(f->Griglia()->rowCount(), 4);
          QVERIFY(!f->PulsanteElimina()->isEnabled());
          QVERIFY(!f->PulsanteModifica()->isEnabled());
          // Delete "X una o due".
          CliccaCella(f->Griglia(), 1, 0);
          QCOMPARE(f->RigaScelta(), 1);
          QTest::mouseClick(f->PulsanteElimina(), Qt::LeftButton);
          QCOMPARE(f->Griglia()->rowCount(), 3);
          QCOMPARE(f->Griglia()->item(1, 0)->text(), QStringLiteral("Due zero o uno"));
          // Rename the first entry (a double click opens it).
          CliccaCella(f->Griglia(), 0, 0);
          QVERIFY(ConFinestra<TFormVocePreset>(
              [&](TFormVocePreset* v) {
                QCOMPARE(v->windowTitle(), QStringLiteral("Modifica la condizione"));
                QCOMPARE(v->Tipo()->currentText(), QStringLiteral("Numero di Segni"));
                QCOMPARE(v->Nome()->text(), QStringLiteral("Uno due o tre"));
                v->Nome()->selectAll();
                QTest::keyClicks(v->Nome(), QStringLiteral("Uno, due o tre"));
                QTest::mouseClick(v->PulsanteOk(), Qt::LeftButton);
              },
              [&] {
                const QRect r = f->Griglia()->visualItemRect(f->Griglia()->item(0, 0));
                QTest::mouseDClick(f->Griglia()->viewport(), Qt::LeftButton, {}, r.center());
              }));
          QCOMPARE(f->Griglia()->item(0, 0)->text(), QStringLiteral("Uno, due o tre"));
          // A new "Pari e Dispari" with its settings made in its own dialog.
          QVERIFY(ConFinestra<TFormVocePreset>(
              [&](TFormVocePreset* v) {
                QCOMPARE(v->windowTitle(), QStringLiteral("Aggiungi una condizione"));
                QCOMPARE(v->Condizione().Codice, std::uint8_t{1});
                v->Tipo()->setFocus();
                QTest::keyClick(v->Tipo(), Qt::Key_Down);
                QCOMPARE(v->Tipo()->currentText(), QStringLiteral("Pari e Dispari"));
                QCOMPARE(v->Condizione().Codice, std::uint8_t{2});
                QVERIFY(ConFinestra<TDialogoCondizione>(
                    [&](TDialogoCondizione* d) {
                      TGraphpt* pari = nullptr;
                      for (TGraphpt* p : d->findChildren<TGraphpt*>()) {
                        if (p->Titolo().contains(QStringLiteral("Pari")) &&
                            !p->Titolo().contains(QStringLiteral("Dispari")))
                          pari = p;
                      }
                      QVERIFY(pari != nullptr);
                      Clicca(pari, 1);
                      QTest::mouseClick(d->PulsanteOk(), Qt::LeftButton);
                    },
                    [&] { QTest::mouseClick(v->PulsanteModifica(), Qt::LeftButton); }));
                // A label another entry bears, apart from blanks and case.
                QTest::keyClicks(v->Nome(), QStringLiteral("uno,DUE o tre"));
                const QString testo =
                    Messaggio([&] { QTest::mouseClick(v->PulsanteOk(), Qt::LeftButton); });
                QCOMPARE(testo, QStringLiteral("Esiste già una condizione con questo nome."));
                QVERIFY(v->isVisible());
                v->Nome()->selectAll();
                QTest::keyClicks(v->Nome(), QStringLiteral("Pari e dispari"));
                QTest::mouseClick(v->PulsanteOk(), Qt::LeftButton);
              },
              [&] { QTest::mouseClick(f->PulsanteAggiungi(), Qt::LeftButton); }));
          QCOMPARE(f->Griglia()->rowCount(), 4);
          QCOMPARE(f->RigaScelta(), 3);
          // Up once: before "Tutte".
          QTest::mouseClick(f->PulsanteSu(), Qt::LeftButton);
          QCOMPARE(f->RigaScelta(), 2);
          // Enter on the grid opens the entry, Canc deletes it.
          f->Griglia()->setFocus();
          QVERIFY(ConFinestra<TFormVocePreset>(
              [](TFormVocePreset* v) { QTest::keyClick(v, Qt::Key_Escape); },
              [&] { QTest::keyClick(f->Griglia(), Qt::Key_Return); }));
          QVERIFY(f->isVisible());
          QTest::keyClick(f->Griglia(), Qt::Key_Down);
          QCOMPARE(f->RigaScelta(), 3);
          QTest::keyClick(f->Griglia(), Qt::Key_Delete);
          QCOMPARE(f->Griglia()->rowCount(), 3);
          QTest::mouseClick(f->PulsanteOk(), Qt::LeftButton);
          QVERIFY(f->Salvato());
        },
        [&] { ApriListaPreset(nullptr, *c); }));

    const std::vector<std::string> attese = {"Uno, due o tre", "Due zero o uno", "Pari e dispari"};
    QVERIFY(Etichette(live) == attese);
    QVERIFY(live.Lista[1].Selezionato());  // the selection follows its entry
    QCOMPARE(live.NumeroSelezionate(), 1);
    // The file holds the same, with the settings of the new entry.
    auto letta = CopiaPreset(live);
    QVERIFY(letta->ErroriLista.empty());
    QVERIFY(Etichette(*letta) == attese);
    auto& pd = dynamic_cast<T_PariDispari&>(*letta->Lista[2].Cond);
    QCOMPARE(pd.Pari().Pt.Stato(1), kAccettato);
    QCOMPARE(pd.Pari().Pt.Stato(0), kRifiutato);
    QCOMPARE(letta->Lista[0].Cond->Codice, std::uint8_t{1});
  }

  // A library that cannot be written stays as it was on disk and in the
  // system; the window says so and stays open; "Annulla" changes nothing.
  void libraryEditorLeavesTheOldFileWhenSavingFails() {
    // A condition whose record breaks off, as on a full disk.
    class TGuasta final : public T_Cond_Common {
     public:
      explicit TGuasta(T_GestoreCondizionamenti& g) : T_Cond_Common(g, 1, "Guasta") {}
      bool Salva(TFileBinario& f) const override {
        T_Cond_Common::Salva(f);
        return false;
      }
    };
    auto c = NuovoContesto();
    ScriviLibreria(*c);
    T_CondizioniPreset_Common& live = *PresetDelSistema(*c);
    const std::string prima = Leggi(live.NomeLista);
    const auto etichette = Etichette(live);
    QVERIFY(ConFinestra<TFormListaPreset>(
        [&](TFormListaPreset* f) {
          f->Libreria().AggiungiVoce(std::make_unique<TGuasta>(c->Condizionamenti->Gestore),
                                     "Guasta");
          f->Aggiorna(4);
          const QString testo =
              Messaggio([&] { QTest::mouseClick(f->PulsanteOk(), Qt::LeftButton); });
          QVERIFY2(testo.startsWith(QStringLiteral("Impossibile salvare le condizioni preset")),
                   qPrintable(testo));
          QVERIFY(f->isVisible());
          QVERIFY(!f->Salvato());
          QTest::mouseClick(f->PulsanteAnnulla(), Qt::LeftButton);
        },
        [&] { ApriListaPreset(nullptr, *c); }));
    QVERIFY(Leggi(live.NomeLista) == prima);
    QVERIFY(Etichette(live) == etichette);
    // No temporary file left beside it.
    int file = 0;
    for (const auto& e : fs::directory_iterator(live.NomeLista.parent_path())) {
      file += e.path().filename().string().find("CondizioniPreset") != std::string::npos;
    }
    QCOMPARE(file, 1);
  }

  // A damaged library file: its messages are shown when a window reads it,
  // the readable entries are offered, nothing crashes.
  void damagedLibraryIsReportedAndNeverCrashes_data() {
    QTest::addColumn<int>("guasto");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("unknown code") << 0
                                  << "Errore durante il caricamento della condizione preset 2 - "
                                     "Codice : 200";
    QTest::newRow("cut inside an entry")
        << 1 << "Errore durante il caricamento della condizione preset 3 - Codice : 1";
    QTest::newRow("huge count")
        << 2 << "Errore durante il caricamento della condizione preset 5 - Codice : 0";
    QTest::newRow("empty file")
        << 3 << "Errore durante il caricamento della lista delle condizioni preset";
    QTest::newRow("random bytes") << 4 << "Errore durante il caricamento";
  }
  void damagedLibraryIsReportedAndNeverCrashes() {
    QFETCH(int, guasto);
    QFETCH(QString, messaggio);
    fs::path file;
    std::string buono;
    {
      auto c = NuovoContesto();
      ScriviLibreria(*c);
      file = PresetDelSistema(*c)->NomeLista;
      buono = Leggi(file);
    }
    std::string guastato = buono;
    switch (guasto) {
      case 0:
        // The second entry's code byte: the four entries are records of
        // the same kind and size after the 8 bytes of the header.
        guastato[8 + (buono.size() - 8) / 4] = static_cast<char>(200);
        break;
      case 1:
        guastato.resize(8 + (buono.size() - 8) / 4 * 2 + 20);
        break;
      case 2: {
        const std::int32_t enorme = 1'000'000'000;
        std::memcpy(guastato.data() + 4, &enorme, 4);
        break;
      }
      case 3:
        guastato.clear();
        break;
      default: {
        std::mt19937 rng(7);
        guastato.assign(4096, '\0');
        for (char& ch : guastato) ch = static_cast<char>(rng());
        const std::int32_t tre = 3;
        std::memcpy(guastato.data() + 4, &tre, 4);
        break;
      }
    }
    Scrivi(file, guastato);
    auto c = NuovoContesto();
    // Both windows read the library again and say what went wrong.
    for (int finestra = 0; finestra < 2; ++finestra) {
      QString testo;
      bool aperta = false;
      auto apri = [&] {
        if (finestra == 0) {
          ConFinestra<TFormPreset>(
              [&](TFormPreset* f) {
                aperta = true;
                QCOMPARE(f->Griglia()->rowCount(),
                         (static_cast<int>(f->Copia().Lista.size()) + 2) / 3);
                QTest::keyClick(f, Qt::Key_Escape);
              },
              [&] { ApriPreset(nullptr, *c); });
        } else {
          ConFinestra<TFormListaPreset>(
              [&](TFormListaPreset* f) {
                aperta = true;
                QCOMPARE(f->Griglia()->rowCount(), static_cast<int>(f->Libreria().Lista.size()));
                QTest::mouseClick(f->PulsanteAnnulla(), Qt::LeftButton);
              },
              [&] { ApriListaPreset(nullptr, *c); });
        }
      };
      testo = Messaggio(apri);
      QVERIFY2(testo.contains(messaggio), qPrintable(testo));
      QVERIFY(aperta);
    }
    QVERIFY(Leggi(file) == guastato);
  }

  // ---------------------------------------------------------------------
  // The statistics window

  void statisticsWindowShowsEveryEntryOnEveryContest() {
    auto c = NuovoContesto();
    ScriviLibreria(*c);
    c->Archivio.CancellaLista();
    const std::pair<int, const char*> concorsi[] = {
        {2009, "1 1 X"}, {2010, "X X X"}, {2011, "1 1 X 2"}, {2012, "1 X 2 2 2"}};
    for (const auto& [anno, colonna] : concorsi) {
      T_Concorso k;
      k.Data = DataDaGiorno(anno, 3, 1);
      k.Numero = 9;
      k.Colonna = Col(colonna);
      c->Archivio.Inserisci(k);
    }
    T_RicercaConcorso& classe = c->Configurazione.InfoStatistiche.ClasseDiConcorsi;
    classe.Anno = {2010, 2012};
    classe.Numero = {1, 99};

    T_CondizioniPreset_Common& live = *PresetDelSistema(*c);
    auto copia = CopiaPreset(live);
    T_ArchivioGenerico vista(c->Archivio, classe,
                             c->Condizionamenti->Gestore.Contesto().ColonnaLavoro);
    const TStatistichePreset attese = copia->AnalizzaArchivioPreset(vista);
    QCOMPARE(attese.ConcorsiEsaminati(), 3);
    // "X X X": three "X" and no "1" or "2": only "Due zero o uno" and "Tutte".
    QVERIFY((attese.Righe[0].Esatte == std::vector<std::uint8_t>{0, 0, 1, 1}));

    QVERIFY(ConFinestra<TFormPreset>(
        [&](TFormPreset* f) {
          QVERIFY(ConFinestra<TFormStatistichePreset>(
              [&](TFormStatistichePreset* s) {
                QCOMPARE(s->windowTitle(), QStringLiteral("Statistiche sulle condizioni preset"));
                QCOMPARE(s->LabelConcorsi()->text(), QStringLiteral("Concorsi esaminati : 3"));
                QTableWidget* g = s->Griglia();
                constexpr int p = TFormStatistichePreset::kPrimaVoce;
                QCOMPARE(g->rowCount(), 4);
                QCOMPARE(g->columnCount(), p + 4 + 1);
                QCOMPARE(g->horizontalHeaderItem(p + 1)->text(), QStringLiteral("X una o due"));
                for (int r = 0; r < 3; ++r) {
                  const auto& riga = attese.Righe[static_cast<std::size_t>(r)];
                  QCOMPARE(g->item(r, 0)->text(), QString::number(riga.Numero));
                  QCOMPARE(g->item(r, 1)->text(), QString::number(riga.Anno));
                  QCOMPARE(g->item(r, 2)->text(), QString::fromStdString(riga.Colonna));
                  for (int k = 0; k < 4; ++k) {
                    const QColor atteso = riga.Esatte[static_cast<std::size_t>(k)]
                                              ? TFormStatistichePreset::ColoreEsatte()
                                              : TFormStatistichePreset::ColoreErrate();
                    QCOMPARE(g->item(r, p + k)->background().color(), atteso);
                  }
                  QCOMPARE(g->item(r, p + 4)->text(), QString::number(riga.Totale));
                }
                for (int k = 0; k < 4; ++k) {
                  QCOMPARE(g->item(3, p + k)->text(),
                           QString::number(attese.TotaliVoce[static_cast<std::size_t>(k)]));
                }
                // The labels stand upright: the header is taller than wide.
                QVERIFY(g->horizontalHeader()->height() >
                        g->fontMetrics().horizontalAdvance(QStringLiteral("Due zero o")));
              },
              [&] { QTest::mouseClick(f->PulsanteArchivio(), Qt::LeftButton); }));
        },
        [&] { ApriPreset(nullptr, *c); }));
  }

  // ---------------------------------------------------------------------
  // Set through the windows, developed by the command-line tool

  // Link A's accepted totals set in the link dialog judge the columns of
  // the saved system exactly as the rule written here.
  void linkTotalsSetInTheDialogJudgeTheCliDevelopment() {
    CartelleUtente utente(Radice());
    auto c = NuovoContesto();
    T_NumeroDiSegni& ns = Segni(*c);
    // "1": four or five, any other count recovered at level 2 of A; "X":
    // two, any other count recovered at level 2 of A. The level lets both
    // recover in the same column.
    ImpostaRecupero(ns.Quantita(0), {4, 5}, 2);
    ImpostaRecupero(ns.Quantita(1), {2}, 2);
    // Link A accepts no more than one recovered error in a column.
    QVERIFY(ConFinestra<TFormLink>(
        [&](TFormLink* f) {
          Clicca(f->PickerLink(), 0);
          Clicca(f->PickerLink(), 1);
          QTest::mouseClick(f->PulsanteOk(), Qt::LeftButton);
        },
        [&] { QVERIFY(ApriLink(nullptr, *c)); }));
    T_Sistema& s = *c->Sistema;
    s.NomeSistema = (Radice() / "link.Bvs").string();
    std::string errore;
    QVERIFY2(s.Salva(&errore), errore.c_str());

    std::vector<T_Colonna> attese;
    int conDueRecuperi = 0;
    for (const T_Colonna& col : test::Elenco(test::P(kPronostico), kLunghezza)) {
      const int recuperi = !Tra(Quanti(col, kSegno1), {4, 5}) + !Tra(Quanti(col, kSegnoX), {2});
      conDueRecuperi += recuperi == 2;
      if (recuperi <= 1) attese.push_back(col);
    }
    QVERIFY(conDueRecuperi > 0);  // the totals matter
    QVERIFY(attese.size() > 0);

    const fs::path uscita = Radice() / "link.Bcl";
    std::ostringstream out, err;
    QCOMPARE(cli::Esegui({"develop", s.NomeSistema, "-o", uscita.string()}, out, err), 0);
    QVERIFY2(err.str().empty(), err.str().c_str());
    QVERIFY(Ordinate(ColonneDelFile(uscita)) == Ordinate(attese));
  }

  // Entries chosen in the selection window, with "exactly one of them",
  // judge the CLI's development of the saved system.
  void presetSelectedInTheWindowJudgesTheCliDevelopment() {
    CartelleUtente utente(Radice());
    auto c = NuovoContesto();
    ScriviLibreria(*c);
    QVERIFY(ConFinestra<TFormPreset>(
        [&](TFormPreset* f) {
          CliccaCella(f->Griglia(), 0, 0);  // two or three "1"
          CliccaCella(f->Griglia(), 0, 2);  // no "2" or one
          QTest::mouseClick(f->PulsanteRelazioneMinMax(), Qt::LeftButton);
          QCOMPARE(f->Minimo()->value(), 1);
          QCOMPARE(f->Massimo()->value(), 1);
          QTest::mouseClick(f->PulsanteOk(), Qt::LeftButton);
        },
        [&] { QVERIFY(ApriPreset(nullptr, *c)); }));
    T_Sistema& s = *c->Sistema;
    s.NomeSistema = (Radice() / "preset.Bvs").string();
    std::string errore;
    QVERIFY2(s.Salva(&errore), errore.c_str());

    std::vector<T_Colonna> attese;
    for (const T_Colonna& col : test::Elenco(test::P(kPronostico), kLunghezza)) {
      const bool a = Tra(Quanti(col, kSegno1), {2, 3});
      const bool b = Tra(Quanti(col, kSegno2), {0, 1});
      if (a != b) attese.push_back(col);
    }
    QVERIFY(!attese.empty());

    const fs::path uscita = Radice() / "preset.Bcl";
    std::ostringstream out, err;
    QCOMPARE(cli::Esegui({"develop", s.NomeSistema, "-o", uscita.string()}, out, err), 0);
    QVERIFY2(err.str().empty(), err.str().c_str());
    QVERIFY(Ordinate(ColonneDelFile(uscita)) == Ordinate(attese));
  }
};

QTEST_MAIN(TestLinkPreset)
#include "test_link_preset.moc"
