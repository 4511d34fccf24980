// The Quadro editor and its tree window, driven offscreen: selection with
// the mouse and the keyboard, the clipboard and its limit, "Annulla" that
// puts the Quadro back, nested Quadros, Quadro and condition files (damaged
// ones included), the preview that never lets the Quadro change while a
// recalculation runs, and a Quadro built in the editor that calvendo-cli
// develops into exactly the columns a filter written here keeps.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "cli/Comandi.h"
#include "conditions/CondizioniArchivio.h"
#include "conditions/CondizioniGruppo.h"
#include "conditions/CondizioniSegni.h"
#include "document/Contesto.h"
#include "model/AmbienteColonne.h"
#include "model/FileBinario.h"
#include "tests/Aiuti.h"
#include "tests/ui/AiutiFinestre.h"
#include "ui/DialoghiSegni.h"
#include "ui/DialogoCondizione.h"
#include "ui/FormAlbero.h"
#include "ui/FormQuadro.h"
#include "ui/GraphPt.h"

using namespace calvendo;
using namespace calvendo::ui;
using calvendo::test::P;

namespace {

namespace fs = std::filesystem;

// Nine matches played (5 + 3 + 1), developed at 8.
constexpr const char* kPronostico = "1X 1X 2 1X2 1 . 1 X 1 . . . 0-0+A . .";
constexpr int kLunghezza = 8;

// The program's objects around a system on kPronostico.
struct Ambiente {
  Ambiente() {
    c.Elaborazione.LunghezzaColonna = kLunghezza;
    c.Sistema->Pronostico = P(kPronostico);
  }
  T_Sistema& Sistema() { return *c.Sistema; }
  T_Quadro& Top() {
    return dynamic_cast<T_Quadro&>(*c.Condizionamenti->Gestore.ListaCondizioni[12]);
  }
  fs::path Cartella() const { return dir.path().toStdString(); }

  // An editor on the top-level Quadro, shown but not modal; its file dialogs
  // answer 'file'.
  std::unique_ptr<TFormQuadro> Editor() {
    auto f = std::make_unique<TFormQuadro>(c, Top());
    f->SceltaFile = [this](QWidget*, const TDialogoFile& d) {
      ultimoDialogo = d;
      return file;
    };
    f->show();
    return f;
  }

  QTemporaryDir dir;
  TContestoProgramma c{test::CartelleDiProva(dir.path().toStdString())};
  QString file;
  TDialogoFile ultimoDialogo;
};

// A new element of that code appended to q under a name of the test's.
T_Cond_Common& Aggiungi(T_Quadro& q, std::uint8_t codice, const std::string& nome) {
  auto e = q.LocCondizionamenti().Codice2PtrAllocato(codice);
  T_Cond_Common& r = *e;
  r.Nome = nome;
  q.Lista.AggiungeCondizione(std::move(e));
  return r;
}

T_Quadro& AggiungiQuadro(T_Quadro& q, const std::string& nome) {
  return dynamic_cast<T_Quadro&>(Aggiungi(q, 12, nome));
}

QStringList Nomi(const T_Quadro& q) {
  QStringList r;
  for (const auto& e : q.Lista.Elementi()) r << QString::fromStdString(e->Nome);
  return r;
}

// The codes of the elements: what the files keep of them (only a Quadro
// keeps its name).
QList<int> Codici(const T_Quadro& q) {
  QList<int> r;
  for (const auto& e : q.Lista.Elementi()) r << e->Codice;
  return r;
}

// The positions (1-based) of the selected elements.
QList<int> Selezionati(const T_Quadro& q) {
  QList<int> r;
  for (int i = 1; i <= q.Lista.NumeroDiCondizioni(); ++i) {
    if (q.Lista.CercaCondizione(i)->Selezionato) r << i;
  }
  return r;
}

// The record of a condition as the files hold it.
std::string Immagine(const T_Cond_Common& c, const fs::path& cartella) {
  const fs::path p = cartella / "immagine.bin";
  {
    TFileBinario f(p, TFileBinario::Modo::Scrittura);
    if (!c.Salva(f)) return "(non salvata)";
  }
  std::ifstream in(p, std::ios::binary);
  std::ostringstream o;
  o << in.rdbuf();
  return o.str();
}

void Clicca(TFormQuadro& f, int pannello, Qt::KeyboardModifiers m = Qt::NoModifier) {
  QTest::mouseClick(f.Pannello(pannello), Qt::LeftButton, m, QPoint(20, 40));
}

void DoppioClicca(TFormQuadro& f, int pannello) {
  QTest::mouseDClick(f.Pannello(pannello), Qt::LeftButton, Qt::NoModifier, QPoint(20, 40));
}

// A key pressed where the keyboard's focus is.
void Premi(int tasto, Qt::KeyboardModifiers m = Qt::NoModifier) {
  QWidget* w = QApplication::focusWidget();
  QVERIFY(w != nullptr);
  QTest::keyClick(w, static_cast<Qt::Key>(tasto), m);
}

// Answers every message box while it lives: Yes to questions, OK to notices
// (or No to questions when told), keeping the texts in order.
class TRisposte {
 public:
  explicit TRisposte(bool si = true) : si_(si) { Attendi(); }
  QStringList testi;

 private:
  void Attendi() {
    QTimer::singleShot(5, &guardia_, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
          box != nullptr && box->isVisible()) {
        testi << box->text();
        QAbstractButton* b = box->button(si_ ? QMessageBox::Yes : QMessageBox::No);
        if (b == nullptr) b = box->button(QMessageBox::Ok);
        if (b != nullptr) b->click();
      }
      Attendi();
    });
  }
  bool si_;
  QObject guardia_;
};

int Quanti(const T_Colonna& c, std::uint8_t segno) {
  int n = 0;
  for (std::size_t p = 1; p <= 20; ++p) n += c.Segni[p] == segno;
  return n;
}

std::vector<T_Colonna> Ordinate(std::vector<T_Colonna> v) {
  std::sort(v.begin(), v.end(), [](const T_Colonna& a, const T_Colonna& b) {
    return std::memcmp(&a, &b, sizeof(T_Colonna)) < 0;
  });
  return v;
}

// The text after 'chiave' on its line of the command's output.
std::string Riga(const std::string& out, const std::string& chiave) {
  const auto i = out.find(chiave);
  if (i == std::string::npos) return {};
  const auto fine = out.find('\n', i);
  return out.substr(i + chiave.size(), fine - i - chiave.size());
}

}  // namespace

class TestFormQuadro : public QObject {
  Q_OBJECT

 private slots:
  // Five copies into a Quadro of 995 elements would make 1000: refused with
  // "Spazio Insufficiente." and nothing pasted. Four fit, go in where the
  // panel last clicked is, and then "Nuova" stops at 999 without a word.
  void pasteStopsAtTheLimit_data() {
    QTest::addColumn<int>("copiati");
    QTest::addColumn<bool>("entrano");
    QTest::newRow("cinque") << 5 << false;
    QTest::newRow("quattro") << 4 << true;
  }
  void pasteStopsAtTheLimit() {
    QFETCH(int, copiati);
    QFETCH(bool, entrano);
    Ambiente a;
    for (int i = 1; i <= 995; ++i) Aggiungi(a.Top(), 39, "E" + std::to_string(i));
    auto f = a.Editor();
    Clicca(*f, 1);
    Clicca(*f, copiati, Qt::ShiftModifier);
    f->Azione(QStringLiteral("Copia"))->trigger();
    QCOMPARE(static_cast<int>(f->Buffer().size()), copiati);
    Clicca(*f, 2);
    const QStringList prima = Nomi(a.Top());
    {
      TRisposte r;
      f->Azione(QStringLiteral("Incolla"))->trigger();
      QCOMPARE(r.testi,
               entrano ? QStringList{} : QStringList{QStringLiteral("Spazio Insufficiente.")});
    }
    if (!entrano) {
      QCOMPARE(Nomi(a.Top()), prima);
      QCOMPARE(Selezionati(a.Top()), QList<int>{2});
      return;
    }
    QCOMPARE(a.Top().Lista.NumeroDiCondizioni(), 999);
    QStringList attesi = prima;
    for (int i = 0; i < copiati; ++i) attesi.insert(1 + i, QStringLiteral("E%1").arg(i + 1));
    QCOMPARE(Nomi(a.Top()), attesi);
    // Copies, not the same objects; the pasted ones come in selected.
    QVERIFY(a.Top().Lista.CercaCondizione(2) != a.Top().Lista.CercaCondizione(1));
    QCOMPARE(Selezionati(a.Top()), (QList<int>{2, 3, 4, 5}));
    QVERIFY(!f->Nuova(1));
    QCOMPARE(a.Top().Lista.NumeroDiCondizioni(), 999);
  }

  // "Incolla" goes in at the panel last clicked; a panel beyond the last
  // element appends at the end. Cut takes the elements away.
  void pasteGoesWhereThePanelWasClicked_data() {
    QTest::addColumn<int>("pannello");
    QTest::addColumn<QStringList>("attesi");
    QTest::newRow("oltre l'ultimo") << 6 << QStringList{"A", "B", "C", "A"};
    QTest::newRow("sul secondo") << 2 << QStringList{"A", "A", "B", "C"};
    QTest::newRow("sul primo") << 1 << QStringList{"A", "A", "B", "C"};
  }
  void pasteGoesWhereThePanelWasClicked() {
    QFETCH(int, pannello);
    QFETCH(QStringList, attesi);
    Ambiente a;
    for (const char* n : {"A", "B", "C"}) Aggiungi(a.Top(), 39, n);
    auto f = a.Editor();
    Clicca(*f, 1);
    f->Azione(QStringLiteral("Copia"))->trigger();
    Clicca(*f, pannello);
    QCOMPARE(f->UltimoPannello(), pannello);
    f->Azione(QStringLiteral("Incolla"))->trigger();
    QCOMPARE(Nomi(a.Top()), attesi);

    // Cut: the pasted copy goes into the clipboard and out of the list.
    f->Azione(QStringLiteral("Taglia"))->trigger();
    QCOMPARE(Nomi(a.Top()), (QStringList{"A", "B", "C"}));
    QCOMPARE(f->Buffer().size(), std::size_t{1});
    QVERIFY(!f->Azione(QStringLiteral("Taglia"))->isEnabled());
    QVERIFY(f->Azione(QStringLiteral("Incolla"))->isEnabled());
  }

  // "Annulla" puts back what was deleted, the name, the state and the
  // relation, and the system's modified flag; the comment edited meanwhile
  // stays, and the nested Quadros keep theirs. "OK" keeps the edits and
  // marks the system modified.
  void cancelRestoresTheQuadro_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("Annulla") << false;
    QTest::newRow("OK") << true;
  }
  void cancelRestoresTheQuadro() {
    QFETCH(bool, ok);
    Ambiente a;
    T_Quadro& top = a.Top();
    for (const char* n : {"A", "B", "C"}) {
      auto& cf = dynamic_cast<T_ColonnaFiltro&>(Aggiungi(top, 39, n));
      cf.Colonna = P("1 X 2 1 X . 1 . . . . . 1-0 . .");
      cf.Punti().ImpostaStato(true, 3, kAccettato);
    }
    T_Quadro& sub = AggiungiQuadro(top, "Sub");
    sub.Commento = {"nota del sotto-quadro"};
    Aggiungi(sub, 1, "Segni");
    top.ImpostaPreset(T_Preset::rpAND);
    const std::string prima = Immagine(top, a.Cartella());
    a.Sistema().Modificato = false;

    auto f = a.Editor();
    Clicca(*f, 2);
    Clicca(*f, 4, Qt::ControlModifier);
    f->Azione(QStringLiteral("Elimina"))->trigger();
    QCOMPARE(Nomi(top), (QStringList{"A", "C"}));
    // AND of two elements now.
    QCOMPARE(top.Accettate.Pt.Stato(2), kAccettato);
    QCOMPARE(top.Accettate.Pt.Stato(4), kRifiutato);
    f->EditNome()->selectAll();
    QTest::keyClicks(f->EditNome(), QStringLiteral("Altro nome"));
    QCOMPARE(QString::fromStdString(top.Nome), QStringLiteral("Altro nome"));
    QCOMPARE(f->windowTitle(), QStringLiteral("Altro nome"));
    f->Stato()->PulsanteDisattivato()->click();
    f->Relazione(1)->click();
    test::QuandoAperta<TFormCommentoQuadro>(f.get(), [](TFormCommentoQuadro* d) {
      d->Testo()->setPlainText(QStringLiteral("prima riga\nseconda riga"));
      d->accept();
    });
    f->Azione(QStringLiteral("Commento"))->trigger();
    const std::vector<std::string> commento{"prima riga", "seconda riga"};
    QCOMPARE(top.Commento, commento);
    QVERIFY(f->Modificato());
    QVERIFY(f->Albero() != nullptr);
    f->MostraAlbero();
    QVERIFY(f->Albero()->isVisible());

    QTest::mouseClick(ok ? f->PulsanteOk() : f->PulsanteAnnulla(), Qt::LeftButton);
    QVERIFY(!f->isVisible());
    QVERIFY(!f->Albero()->isVisible());
    QCOMPARE(f->Memorizzato(), ok);
    QCOMPARE(a.Sistema().Modificato, ok);
    QCOMPARE(top.Commento, commento);
    if (ok) {
      QCOMPARE(Nomi(top), (QStringList{"A", "C"}));
      QVERIFY(!top.Attivo);
      QCOMPARE(top.Preset, T_Preset::rpOR);
      return;
    }
    QCOMPARE(Nomi(top), (QStringList{"A", "B", "C", "Sub"}));
    QCOMPARE(QString::fromStdString(top.Nome), QStringLiteral("Quadro"));
    QVERIFY(top.Attivo);
    // Byte for byte as before, but for the comment.
    top.Commento.clear();
    QCOMPARE(Immagine(top, a.Cartella()), prima);
    const auto& subDopo = dynamic_cast<const T_Quadro&>(*top.Lista.CercaCondizione(4));
    QCOMPARE(subDopo.Commento, std::vector<std::string>{"nota del sotto-quadro"});
  }

  // A double click on a nested Quadro edits it in the same window; "Quadro
  // Precedente" climbs back one level at a time and stays on the top.
  void nestedQuadrosAndQuadroPrecedente() {
    Ambiente a;
    T_Quadro& top = a.Top();
    Aggiungi(top, 1, "Segni");
    T_Quadro& sub = AggiungiQuadro(top, "Livello 1");
    Aggiungi(sub, 2, "Pari");
    T_Quadro& sub2 = AggiungiQuadro(sub, "Livello 2");
    auto f = a.Editor();

    QTest::mouseClick(f->PulsanteQuadroPrecedente(), Qt::LeftButton);
    QCOMPARE(&f->QuadroInEdit(), &top);

    DoppioClicca(*f, 2);
    QCOMPARE(&f->QuadroInEdit(), &sub);
    QCOMPARE(f->EditNome()->text(), QStringLiteral("Livello 1"));
    QCOMPARE(f->Pannello(1)->Elemento(), sub.Lista.CercaCondizione(1));
    DoppioClicca(*f, 2);
    QCOMPARE(&f->QuadroInEdit(), &sub2);
    QVERIFY(f->Pannello(1)->Elemento() == nullptr);

    // The view is stored before leaving: the relation chosen here stays.
    f->Relazione(2)->click();
    QTest::mouseClick(f->PulsanteQuadroPrecedente(), Qt::LeftButton);
    QCOMPARE(sub2.Preset, T_Preset::rpXOR);
    QCOMPARE(&f->QuadroInEdit(), &sub);
    QTest::mouseClick(f->PulsanteQuadroPrecedente(), Qt::LeftButton);
    QCOMPARE(&f->QuadroInEdit(), &top);
    QTest::mouseClick(f->PulsanteQuadroPrecedente(), Qt::LeftButton);
    QCOMPARE(&f->QuadroInEdit(), &top);
    QCOMPARE(f->EditNome()->text(), QStringLiteral("Quadro"));
  }

  // Shift+click joins the clicked element to the selection of this Quadro:
  // from the highest selected up to it when it lies beyond, from it up to
  // the lowest when it lies before; with nothing selected from element 1.
  void shiftClickSelectsARange_data() {
    QTest::addColumn<QList<int>>("prima");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("pannello");
    QTest::addColumn<QList<int>>("dopo");
    QTest::newRow("nessuno") << QList<int>{} << 0 << 4 << QList<int>{1, 2, 3, 4};
    QTest::newRow("oltre") << QList<int>{2} << 0 << 5 << QList<int>{2, 3, 4, 5};
    QTest::newRow("prima") << QList<int>{5} << 0 << 2 << QList<int>{2, 3, 4, 5};
    QTest::newRow("dentro") << QList<int>{3, 6} << 0 << 4 << QList<int>{3, 4, 6};
    QTest::newRow("oltre il più alto") << QList<int>{2, 4} << 0 << 6 << QList<int>{2, 4, 5, 6};
    QTest::newRow("prima del più basso") << QList<int>{4, 6} << 0 << 2 << QList<int>{2, 3, 4, 6};
    QTest::newRow("scorso") << QList<int>{2} << 3 << 6 << QList<int>{2, 3, 4, 5, 6, 7, 8, 9};
    QTest::newRow("vuoto oltre l'ultimo") << QList<int>{2} << 6 << 7 << QList<int>{2};
  }
  void shiftClickSelectsARange() {
    QFETCH(QList<int>, prima);
    QFETCH(int, start);
    QFETCH(int, pannello);
    QFETCH(QList<int>, dopo);
    Ambiente a;
    for (int i = 1; i <= 10; ++i) Aggiungi(a.Top(), 39, "E" + std::to_string(i));
    for (int i : prima) a.Top().Lista.CercaCondizione(i)->Selezionato = true;
    auto f = a.Editor();
    f->Scorrimento()->setValue(start);
    QCOMPARE(a.Top().Start, start);
    QCOMPARE(f->Pannello(1)->Posizione(), start + 1);
    Clicca(*f, pannello, Qt::ShiftModifier);
    QCOMPARE(Selezionati(a.Top()), dopo);
  }

  // A plain click clears the selection of the whole tree, a nested Quadro's
  // included; Ctrl+click adds and removes; "Seleziona Tutto" takes every
  // element of this Quadro.
  void clickAndCtrlClick() {
    Ambiente a;
    T_Quadro& top = a.Top();
    for (const char* n : {"A", "B", "C"}) Aggiungi(top, 39, n);
    T_Quadro& sub = AggiungiQuadro(top, "Sub");
    Aggiungi(sub, 1, "X").Selezionato = true;
    top.Lista.CercaCondizione(1)->Selezionato = true;
    auto f = a.Editor();
    Clicca(*f, 2);
    QCOMPARE(Selezionati(top), QList<int>{2});
    QVERIFY(!sub.Lista.CercaCondizione(1)->Selezionato);
    Clicca(*f, 3, Qt::ControlModifier);
    QCOMPARE(Selezionati(top), (QList<int>{2, 3}));
    Clicca(*f, 2, Qt::ControlModifier);
    QCOMPARE(Selezionati(top), QList<int>{3});
    f->Azione(QStringLiteral("SelezionaTutto"))->trigger();
    QCOMPARE(Selezionati(top), (QList<int>{1, 2, 3, 4}));
    QVERIFY(!sub.Lista.CercaCondizione(1)->Selezionato);
    // A plain click on an empty panel clears the selection.
    Clicca(*f, 6);
    QCOMPARE(Selezionati(top), QList<int>{});
  }

  // Loading a Quadro file while a nested Quadro is edited: the question,
  // then the file's Quadro in place of the top-level one, and the editor on
  // it. The file written by "Salva Quadro" reads back the same.
  void loadingAQuadroFileWhileANestedOneIsEdited() {
    Ambiente a;
    const fs::path file = a.Cartella() / "prova.QDR";
    {
      T_Quadro q(a.c.Condizionamenti->Gestore);
      q.Nome = "Dal file";
      Aggiungi(q, 1, "F1");
      Aggiungi(q, 39, "F2");
      q.ImpostaPreset(T_Preset::rpXOR);
      QVERIFY(SalvaFileQuadro(file, q));
    }
    T_Quadro& top = a.Top();
    Aggiungi(top, 1, "Vecchio");
    T_Quadro& sub = AggiungiQuadro(top, "Sub");
    Aggiungi(sub, 2, "Dentro");
    auto f = a.Editor();
    DoppioClicca(*f, 2);
    QCOMPARE(&f->QuadroInEdit(), &sub);

    a.file = QString::fromStdString(file.string());
    {
      TRisposte r;
      QTest::mouseClick(f->PulsanteCaricaQuadro(), Qt::LeftButton);
      QCOMPARE(r.testi, QStringList{QStringLiteral(
                            "Questa operazione eliminerà il contenuto attuale del quadro. "
                            "Confermi ? ")});
    }
    QCOMPARE(a.ultimoDialogo.Titolo, QStringLiteral("Carica il Quadro"));
    QCOMPARE(a.ultimoDialogo.Nome, QStringLiteral("SenzaNom.QDR"));
    QCOMPARE(fs::path(a.ultimoDialogo.Cartella.toStdString()), a.c.Cartelle.Quadri);
    QCOMPARE(&f->QuadroInEdit(), &top);
    QCOMPARE(Codici(top), (QList<int>{1, 39}));
    QCOMPARE(f->EditNome()->text(), QStringLiteral("Dal file"));
    QVERIFY(f->PulsantePreset()->isChecked());
    QVERIFY(f->Relazione(2)->isChecked());
    QCOMPARE(f->Pannello(2)->Elemento(), top.Lista.CercaCondizione(2));
    QCOMPARE(f->FileName(), a.file);

    // Saved and read back: the same record.
    const fs::path copia = a.Cartella() / "copia.QDR";
    a.file = QString::fromStdString(copia.string());
    QTest::mouseClick(f->PulsanteSalvaQuadro(), Qt::LeftButton);
    QCOMPARE(a.ultimoDialogo.Titolo, QStringLiteral("Salva il Quadro"));
    QCOMPARE(a.ultimoDialogo.Nome, QStringLiteral("prova.QDR"));
    T_Quadro riletta(a.c.Condizionamenti->Gestore);
    QVERIFY(CaricaFileQuadro(copia, riletta));
    QCOMPARE(Immagine(riletta, a.Cartella()), Immagine(top, a.Cartella()));

    // Answered No: nothing changes.
    a.file = QString::fromStdString(file.string());
    Aggiungi(top, 3, "In più");
    {
      TRisposte r(false);
      QTest::mouseClick(f->PulsanteCaricaQuadro(), Qt::LeftButton);
      QCOMPARE(r.testi.size(), 1);
    }
    QCOMPARE(Codici(top), (QList<int>{1, 39, 3}));
  }

  // Damaged files never reach the Quadro: an empty file, one cut short and
  // one with a code no condition has give the message, and the Quadro stays
  // as it was (the conditions file inserts nothing).
  void damagedFilesLeaveTheQuadroAlone_data() {
    QTest::addColumn<bool>("quadro");
    QTest::addColumn<QString>("danno");
    for (bool q : {true, false}) {
      const char* tipo = q ? "QDR" : "CND";
      QTest::newRow(qPrintable(QStringLiteral("%1 vuoto").arg(tipo))) << q << "vuoto";
      QTest::newRow(qPrintable(QStringLiteral("%1 troncato").arg(tipo))) << q << "troncato";
      QTest::newRow(qPrintable(QStringLiteral("%1 codice").arg(tipo))) << q << "codice";
    }
  }
  void damagedFilesLeaveTheQuadroAlone() {
    QFETCH(bool, quadro);
    QFETCH(QString, danno);
    Ambiente a;
    T_Quadro& top = a.Top();
    Aggiungi(top, 39, "A");
    T_Quadro& sub = AggiungiQuadro(top, "Sub");
    Aggiungi(sub, 1, "Segni");
    Aggiungi(top, 2, "C");
    top.ImpostaPreset(T_Preset::rpOR);
    auto f = a.Editor();

    // The good file, written by the editor.
    const fs::path file = a.Cartella() / (quadro ? "buono.QDR" : "buono.CND");
    a.file = QString::fromStdString(file.string());
    if (quadro) {
      QTest::mouseClick(f->PulsanteSalvaQuadro(), Qt::LeftButton);
    } else {
      f->Azione(QStringLiteral("SelezionaTutto"))->trigger();
      f->Azione(QStringLiteral("Salva"))->trigger();
      QCOMPARE(a.ultimoDialogo.Titolo, QStringLiteral("Salva le Condizioni"));
      QVERIFY(a.ultimoDialogo.Nome.isEmpty());
    }
    QVERIFY(fs::exists(file));
    {
      // The good file loads.
      T_Quadro prova(a.c.Condizionamenti->Gestore);
      QVERIFY(quadro ? CaricaFileQuadro(file, prova) : CaricaFileCondizioni(file, prova, 1));
      QCOMPARE(Codici(prova), (QList<int>{39, 12, 2}));
    }

    // Where the first element's code byte lies: after the version in a
    // conditions file; in a Quadro file where an empty Quadro's end byte is.
    std::uintmax_t posCodice = 4;
    if (quadro) {
      const fs::path vuoto = a.Cartella() / "vuoto.QDR";
      T_Quadro q(a.c.Condizionamenti->Gestore);
      QVERIFY(SalvaFileQuadro(vuoto, q));
      posCodice = fs::file_size(vuoto) - 1;
    }
    if (danno == QLatin1String("vuoto")) {
      fs::resize_file(file, 0);
    } else if (danno == QLatin1String("troncato")) {
      fs::resize_file(file, fs::file_size(file) - 1);
    } else {
      std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
      io.seekp(static_cast<std::streamoff>(posCodice));
      io.put(static_cast<char>(99));
    }

    const std::string prima = Immagine(top, a.Cartella());
    Clicca(*f, 2);
    TRisposte r;
    if (quadro) {
      QTest::mouseClick(f->PulsanteCaricaQuadro(), Qt::LeftButton);
      QCOMPARE(r.testi.size(), 2);
      QCOMPARE(r.testi.back(), QStringLiteral("Impossibile Caricare il Quadro"));
    } else {
      f->Azione(QStringLiteral("Carica"))->trigger();
      QCOMPARE(a.ultimoDialogo.Titolo, QStringLiteral("Carica le Condizioni"));
      QCOMPARE(r.testi, QStringList{QStringLiteral("Impossibile Caricare le Condizioni")});
    }
    QCOMPARE(Immagine(top, a.Cartella()), prima);
    QCOMPARE(&f->QuadroInEdit(), &top);
    QCOMPARE(f->Pannello(3)->Elemento(), top.Lista.CercaCondizione(3));
  }

  // A good conditions file goes in where the panel last clicked is; one
  // that would take the Quadro past 999 elements is refused whole.
  void conditionsFileInsertsAtThePanel() {
    Ambiente a;
    T_Quadro& top = a.Top();
    for (const char* n : {"A", "B", "C"}) Aggiungi(top, 39, n);
    const fs::path file = a.Cartella() / "due.CND";
    {
      T_Quadro q(a.c.Condizionamenti->Gestore);
      Aggiungi(q, 1, "N1").Selezionato = true;
      Aggiungi(q, 2, "N2");
      Aggiungi(q, 3, "N3").Selezionato = true;
      QVERIFY(SalvaFileCondizioni(file, q));
    }
    auto f = a.Editor();
    a.file = QString::fromStdString(file.string());
    Clicca(*f, 2);
    f->Azione(QStringLiteral("Carica"))->trigger();
    QCOMPARE(Codici(top), (QList<int>{39, 1, 3, 39, 39}));

    for (int i = top.Lista.NumeroDiCondizioni(); i < 998; ++i) Aggiungi(top, 39, "Z");
    {
      TRisposte r;
      f->Azione(QStringLiteral("Carica"))->trigger();
      QCOMPARE(r.testi, QStringList{QStringLiteral("Spazio Insufficiente.")});
    }
    QCOMPARE(top.Lista.NumeroDiCondizioni(), 998);
  }

  // Writing where no file can be written gives the messages.
  void saveFailuresGiveMessages() {
    Ambiente a;
    Aggiungi(a.Top(), 1, "A");
    auto f = a.Editor();
    a.file = QString::fromStdString((a.Cartella() / "manca" / "x.QDR").string());
    {
      TRisposte r;
      QTest::mouseClick(f->PulsanteSalvaQuadro(), Qt::LeftButton);
      QCOMPARE(r.testi, QStringList{QStringLiteral("Impossibile Salvare il Quadro")});
    }
    Clicca(*f, 1);
    {
      TRisposte r;
      f->Azione(QStringLiteral("Salva"))->trigger();
      QCOMPARE(r.testi, QStringList{QStringLiteral("Impossibile Salvare le Condizioni")});
    }
  }

  // The tree window follows the structure: a new nested Quadro gets its
  // box in the next column, the edited Quadro is highlighted, a double
  // click on a Quadro's box switches the editor to it and one on another
  // condition opens that condition's dialog.
  void treeWindowFollowsTheEditor() {
    Ambiente a;
    T_Quadro& top = a.Top();
    Aggiungi(top, 1, "Segni");
    auto f = a.Editor();
    f->MostraAlbero();
    TFormAlbero* albero = f->Albero();
    QVERIFY(albero->isVisible());
    QCOMPARE(albero->windowTitle(), QStringLiteral("Albero Condizioni"));
    const QRect rTop = albero->RettangoloDi(&top);
    QCOMPARE(rTop.size(), QSize(86, 16));
    QCOMPARE(albero->RettangoloDi(top.Lista.CercaCondizione(1)).left(), rTop.left() + 106);

    QVERIFY(f->Nuova(12));
    auto* sub = dynamic_cast<T_Quadro*>(top.Lista.CercaCondizione(2));
    QVERIFY(sub != nullptr);
    QCOMPARE(QString::fromStdString(sub->Nome), QStringLiteral("Sub Quadro"));
    const QRect rSub = albero->RettangoloDi(sub);
    QCOMPARE(rSub.left(), rTop.left() + 106);
    QCOMPARE(rSub.top(), rTop.top() + 20);

    auto colore = [albero](const QRect& r) {
      return albero->Disegno()->grab().toImage().pixelColor(r.left() + 2, r.top() + 2);
    };
    const QColor sfondo = albero->Disegno()->palette().color(QPalette::Base);
    QVERIFY(colore(rSub) != sfondo);
    const QColor evidenziato = colore(rTop);
    QVERIFY(colore(rSub) != evidenziato);

    QTest::mouseDClick(albero->Disegno(), Qt::LeftButton, Qt::NoModifier, rSub.center());
    QCOMPARE(&f->QuadroInEdit(), sub);
    QCOMPARE(colore(albero->RettangoloDi(sub)), evidenziato);
    QVERIFY(colore(rTop) != evidenziato);

    // Elements of the nested Quadro: a third column.
    QVERIFY(f->Nuova(1));
    T_Cond_Common* dentro = sub->Lista.CercaCondizione(1);
    const QRect rDentro = albero->RettangoloDi(dentro);
    QCOMPARE(rDentro.left(), rTop.left() + 2 * 106);
    QVERIFY(colore(rDentro) != sfondo);

    bool aperto = false;
    test::QuandoAperta<TDialogoCondizione>(f.get(), [&aperto](TDialogoCondizione* d) {
      aperto = d->objectName() == QStringLiteral("DialogoCondizione1");
      d->reject();
    });
    QTest::mouseDClick(albero->Disegno(), Qt::LeftButton, Qt::NoModifier, rDentro.center());
    QVERIFY(aperto);
    QCOMPARE(&f->QuadroInEdit(), sub);
  }

  // Everything from the keyboard: arrows move and select, Shift widens,
  // Ctrl moves only, Space toggles, the clipboard keys, Delete, Ctrl+A,
  // Enter opens, Esc leaves with "Annulla".
  void keyboardOnly() {
    Ambiente a;
    T_Quadro& top = a.Top();
    for (const char* n : {"A", "B", "C"}) Aggiungi(top, 39, n);
    T_Quadro& sub = AggiungiQuadro(top, "Sub");
    const std::string prima = Immagine(top, a.Cartella());
    auto f = a.Editor();
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    f->Pannello(1)->setFocus();

    Premi(Qt::Key_Right);
    QCOMPARE(Selezionati(top), QList<int>{2});
    QVERIFY(f->Pannello(2)->hasFocus());
    Premi(Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(Selezionati(top), (QList<int>{2, 3}));
    Premi(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(f->Buffer().size(), std::size_t{2});
    Premi(Qt::Key_End);
    QCOMPARE(Selezionati(top), QList<int>{4});
    Premi(Qt::Key_Right);
    QVERIFY(f->Pannello(5)->hasFocus());
    QCOMPARE(Selezionati(top), QList<int>{});
    Premi(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Nomi(top), (QStringList{"A", "B", "C", "Sub", "B", "C"}));
    QCOMPARE(Selezionati(top), (QList<int>{5, 6}));
    Premi(Qt::Key_Delete);
    QCOMPARE(Nomi(top), (QStringList{"A", "B", "C", "Sub"}));
    Premi(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(Selezionati(top), (QList<int>{1, 2, 3, 4}));
    Premi(Qt::Key_Home);
    QCOMPARE(Selezionati(top), QList<int>{1});
    Premi(Qt::Key_Right, Qt::ControlModifier);
    QVERIFY(f->Pannello(2)->hasFocus());
    QCOMPARE(Selezionati(top), QList<int>{1});
    Premi(Qt::Key_Space);
    QCOMPARE(Selezionati(top), (QList<int>{1, 2}));
    Premi(Qt::Key_End);
    Premi(Qt::Key_Return);
    QCOMPARE(&f->QuadroInEdit(), &sub);
    QVERIFY(f->isVisible());
    Premi(Qt::Key_Escape);
    QVERIFY(!f->isVisible());
    QVERIFY(!f->Memorizzato());
    for (const auto& e : top.Lista.Elementi()) e->Selezionato = false;
    QCOMPARE(Immagine(top, a.Cartella()), prima);
  }

  // Many elements: the panels follow the bar, "Nuova" scrolls to the new
  // element and deleting near the end scrolls back.
  void panelsFollowTheBar() {
    Ambiente a;
    T_Quadro& top = a.Top();
    for (int i = 1; i <= 12; ++i) Aggiungi(top, 39, "E" + std::to_string(i));
    auto f = a.Editor();
    QCOMPARE(f->Scorrimento()->maximum(), 11);
    f->Scorrimento()->setValue(4);
    QCOMPARE(f->Pannello(1)->Elemento(), top.Lista.CercaCondizione(5));
    QCOMPARE(f->Pannello(7)->Elemento(), top.Lista.CercaCondizione(11));
    f->Scorrimento()->setValue(0);
    QVERIFY(f->Nuova(4));
    QCOMPARE(top.Start, 6);
    QCOMPARE(f->Pannello(7)->Elemento(), top.Lista.CercaCondizione(13));
    f->Scorrimento()->setValue(12);
    Clicca(*f, 1);
    f->Azione(QStringLiteral("Elimina"))->trigger();
    QCOMPARE(top.Lista.NumeroDiCondizioni(), 12);
    QCOMPARE(top.Start, 5);
    QCOMPARE(f->Pannello(7)->Elemento(), top.Lista.CercaCondizione(12));
  }

  // "Valori" and "Percentuali" are offered only while the ticket has them.
  void valuesAndPercentagesFollowTheTicket() {
    Ambiente a;
    {
      auto f = a.Editor();
      QVERIFY(!f->Azione(QStringLiteral("Nuova36"))->isEnabled());
      QVERIFY(!f->Azione(QStringLiteral("Nuova9"))->isEnabled());
      QVERIFY(f->Azione(QStringLiteral("Nuova39"))->isEnabled());
    }
    for (int m = 1; m <= 12; ++m) {
      a.Sistema().Valori[static_cast<std::size_t>(PosizioneDiPartita(m))] = {1, 2, 3};
    }
    auto f = a.Editor();
    QVERIFY(f->Azione(QStringLiteral("Nuova36"))->isEnabled());
    QVERIFY(f->Azione(QStringLiteral("Nuova8"))->isEnabled());
    QVERIFY(!f->Azione(QStringLiteral("Nuova37"))->isEnabled());
  }

  // With automatic recalculation every change is previewed. While the
  // recalculation runs the Quadro cannot change; "OK" or "Annulla" asked
  // meanwhile are carried out after it, and "Annulla" recalculates once more
  // with the Quadro put back.
  void previewNeverOverlapsAnEdit_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("Annulla durante il ricalcolo") << false;
    QTest::newRow("OK durante il ricalcolo") << true;
  }
  void previewNeverOverlapsAnEdit() {
    QFETCH(bool, ok);
    Ambiente a;
    T_Quadro& top = a.Top();
    Aggiungi(top, 39, "A");
    a.c.Elaborazione.UsaRicalcolo = true;
    a.Sistema().Modificato = false;
    auto f = a.Editor();
    std::vector<int> visti;
    bool bloccato = true;
    a.c.EseguiRicalcolo = [&](T_Sistema&) {
      visti.push_back(top.Lista.NumeroDiCondizioni());
      if (visti.size() > 1) return;
      bloccato = !f->isEnabled() && !f->Nuova(1);
      Clicca(*f, 1);
      f->Azione(QStringLiteral("SelezionaTutto"))->trigger();
      bloccato = bloccato && Selezionati(top).isEmpty();
      if (ok) {
        f->accept();
      } else {
        f->reject();
      }
      bloccato = bloccato && f->isVisible();
    };
    QVERIFY(f->Nuova(1));
    QVERIFY(bloccato);
    QVERIFY(!f->isVisible());
    QCOMPARE(f->Memorizzato(), ok);
    QCOMPARE(a.Sistema().Modificato, ok);
    if (ok) {
      QCOMPARE(visti, std::vector<int>{2});
      QCOMPARE(top.Lista.NumeroDiCondizioni(), 2);
    } else {
      QCOMPARE(visti, (std::vector<int>{2, 1}));
      QCOMPARE(top.Lista.NumeroDiCondizioni(), 1);
    }
    a.c.EseguiRicalcolo = nullptr;
  }

  // Opened twice in a row through ApriEditorQuadro: the first time an
  // element added and "OK", the second time "Annulla"; the window works at
  // its smallest size, its content scrolling.
  void openedTwiceAndAtItsSmallestSize() {
    Ambiente a;
    T_Quadro& top = a.Top();
    QObject guardia;
    QSize piccola;
    bool scorre = false;
    bool pulsantiVisibili = false;
    test::QuandoAperta<TFormQuadro>(&guardia, [&](TFormQuadro* f) {
      f->resize(f->minimumSizeHint());
      QApplication::processEvents();
      piccola = f->size();
      auto* area = f->findChild<QScrollArea*>(QStringLiteral("AreaQuadro"));
      scorre = area != nullptr && area->verticalScrollBar()->maximum() > 0 &&
               area->horizontalScrollBar()->maximum() > 0;
      pulsantiVisibili = f->rect().contains(QRect(f->PulsanteOk()->mapTo(f, QPoint(0, 0)),
                                                  f->PulsanteOk()->size())) &&
                         f->rect().contains(QRect(f->PulsanteAnnulla()->mapTo(f, QPoint(0, 0)),
                                                  f->PulsanteAnnulla()->size()));
      f->Nuova(2);
      f->PulsanteOk()->click();
    });
    QVERIFY(ApriEditorQuadro(nullptr, a.c, top));
    QVERIFY(piccola.width() < 400 && piccola.height() < 300);
    QVERIFY(scorre);
    QVERIFY(pulsantiVisibili);
    QCOMPARE(top.Lista.NumeroDiCondizioni(), 1);

    T_Quadro& sub = AggiungiQuadro(top, "Sub");
    T_Quadro* inEdit = nullptr;
    test::QuandoAperta<TFormQuadro>(&guardia, [&](TFormQuadro* f) {
      inEdit = &f->QuadroInEdit();
      f->Nuova(3);
      f->PulsanteAnnulla()->click();
    });
    QVERIFY(!ApriEditorQuadro(nullptr, a.c, top, &sub));
    QCOMPARE(inEdit, &sub);
    // Back as the first opening left it: the element and the empty Sub.
    QCOMPARE(top.Lista.NumeroDiCondizioni(), 2);
    QCOMPARE(top.Lista.CercaCondizione(1)->Codice, std::uint8_t{2});
    QCOMPARE(dynamic_cast<T_Quadro&>(*top.Lista.CercaCondizione(2)).Lista.NumeroDiCondizioni(), 0);
  }

  // A Quadro of two "Numero Di Segni" conditions joined with OR, built in
  // the editor and its dialogs, develops in calvendo-cli into the columns
  // of the forecast that satisfy either condition.
  void orOfTwoConditionsDevelopsAsADirectFilter() {
    Ambiente a;
    T_Quadro& top = a.Top();
    auto f = a.Editor();
    f->Azione(QStringLiteral("Nuova1"))->trigger();
    f->Azione(QStringLiteral("Nuova1"))->trigger();
    QCOMPARE(top.Lista.NumeroDiCondizioni(), 2);

    // First: five or six "1"; second: three or four "X".
    auto imposta = [&](int pannello, int set, std::initializer_list<int> valori) {
      bool visto = false;
      test::QuandoAperta<TDialogoPunteggi>(f.get(), [&](TDialogoPunteggi* d) {
        visto = true;
        for (int v : valori) d->Picker(set)->CliccaValore(v);
        d->PulsanteOk()->click();
      });
      DoppioClicca(*f, pannello);
      QVERIFY(visto);
    };
    imposta(1, 0, {5, 6});
    imposta(2, 1, {3, 4});
    f->Relazione(1)->click();
    QTest::mouseClick(f->PulsanteOk(), Qt::LeftButton);
    QVERIFY(f->Memorizzato());
    QVERIFY(top.RelazioniPreset);
    QCOMPARE(top.Preset, T_Preset::rpOR);

    std::vector<T_Colonna> attese;
    const auto tutte = test::Elenco(P(kPronostico), kLunghezza);
    for (const T_Colonna& c : tutte) {
      const int uno = Quanti(c, kSegno1);
      const int x = Quanti(c, kSegnoX);
      if (uno == 5 || uno == 6 || x == 3 || x == 4) attese.push_back(c);
    }
    QVERIFY(!attese.empty());
    QVERIFY(attese.size() < tutte.size());

    const fs::path base = a.Cartella();
    test::TCartelleUtenteDiProva utente(base);
    TConfigurazione configurazione;
    configurazione.AccorpamentoAut = false;
    QVERIFY(configurazione.Salva(base / "prova.Cfg", a.c.Archivio));
    a.Sistema().NomeSistema = (base / "prova.Bvs").string();
    std::string errore;
    QVERIFY2(a.Sistema().Salva(&errore), errore.c_str());
    const fs::path uscita = base / "uscita.Bcl";
    std::ostringstream out, err;
    const int stato = cli::Esegui({"develop", a.Sistema().NomeSistema, "-o", uscita.string(),
                                   "--config", (base / "prova.Cfg").string()},
                                  out, err);
    QVERIFY2(stato == 0, err.str().c_str());
    QCOMPARE(Riga(out.str(), "Colonne sviluppate: "), std::to_string(attese.size()));
    TAmbienteColonneFisso amb;
    amb.Lunghezza = kLunghezza;
    T_GestoreListaColonne letta(amb);
    QVERIFY(letta.CaricaDaPercorso(uscita));
    QCOMPARE(Ordinate(test::Colonne(letta)), Ordinate(attese));
  }
};

QTEST_MAIN(TestFormQuadro)
#include "test_form_quadro.moc"
