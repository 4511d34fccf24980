// The control-state keeper: a window's controls recorded when it closes come
// back when a window of the same name opens again, kind by kind.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "tests/Aiuti.h"
#include "ui/EditColonna.h"
#include "ui/FormSaver.h"

using namespace calvendo;
using namespace calvendo::ui;

// A column editor with the interface of the program's one: the keeper only
// needs to read and write its column.
class TEditColonnaProva : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  // Holds any column verbatim; nothing here checks or normalises it.
  void SetColonna(const T_Colonna& c) { colonna_ = c; }
  // Always reports success and copies the stored column out, so an editor that was never set gives
  // back a default-constructed T_Colonna.
  bool GetColonna(T_Colonna& c) {
    c = colonna_;
    return true;
  }

 private:
  T_Colonna colonna_;
};

namespace {

// One kind of control: how the test window builds it, changes it away from
// its starting state, and reads it.
struct TCaso {
  // Becomes the control's objectName in Finestra and the first field of its record, which has the
  // form name*kind*value.
  const char* nome;
  // Receives the parent chosen by Finestra, which alternates between the dialog and the group box.
  std::function<QWidget*(QWidget*)> crea;
  // Must leave the control in a state different from the one crea gives it; the first test proves
  // this by comparing against an untouched window.
  std::function<void(QWidget*)> cambia;
  // Gives a comparable string for checking windows against each other, not the recorded form: the
  // slider reads "37" while its record is "Cursore*TTrackBar*37".
  std::function<QString(QWidget*)> leggi;
  QString testoAtteso;  // the recorded text after cambia
};

// qobject_cast yields null when w is not a W, and the lambdas dereference the result unchecked, so
// each case's cambia and leggi must match the type its own crea builds.
template <class W>
W* Come(QWidget* w) {
  return qobject_cast<W*>(w);
}

// Check-type records end in "1" or "0", so their state is read in the same form.
QString B(bool b) {
  return b ? QStringLiteral("1") : QStringLiteral("0");
}

// Builds a fresh list on each call, so every test gets its own lambdas. Each expected record pairs
// the control's name with a fixed kind tag per Qt class and the control's state.
std::vector<TCaso> Casi() {
  std::vector<TCaso> c;
  c.push_back({"Cursore",
               [](QWidget* p) {
                 auto* s = new QSlider(Qt::Horizontal, p);
                 // The range must include 37, or setValue would clamp and the record would not
                 // match.
                 s->setRange(0, 50);
                 return s;
               },
               [](QWidget* w) { Come<QSlider>(w)->setValue(37); },
               [](QWidget* w) { return QString::number(Come<QSlider>(w)->value()); },
               "Cursore*TTrackBar*37"});
  // The record keeps the index, not the item text: the third item is recorded as "2".
  c.push_back({"Scelta",
               [](QWidget* p) {
                 auto* cb = new QComboBox(p);
                 cb->addItems({"Sisal", "Lottomatica", "Snai"});
                 return cb;
               },
               [](QWidget* w) { Come<QComboBox>(w)->setCurrentIndex(2); },
               [](QWidget* w) { return QString::number(Come<QComboBox>(w)->currentIndex()); },
               "Scelta*TComboBox*2"});
  c.push_back({"Casella", [](QWidget* p) { return new QCheckBox(QStringLiteral("Casella"), p); },
               [](QWidget* w) { Come<QCheckBox>(w)->setChecked(true); },
               [](QWidget* w) { return B(Come<QCheckBox>(w)->isChecked()); },
               "Casella*TCheckbox*1"});
  c.push_back({"Opzione", [](QWidget* p) { return new QRadioButton(QStringLiteral("B"), p); },
               [](QWidget* w) { Come<QRadioButton>(w)->setChecked(true); },
               [](QWidget* w) { return B(Come<QRadioButton>(w)->isChecked()); },
               "Opzione*TRadioButton*1"});
  // Only a checkable push button carries a state worth recording.
  c.push_back({"Interruttore",
               [](QWidget* p) {
                 auto* b = new QPushButton(QStringLiteral("Blocca"), p);
                 // setChecked does nothing on a non-checkable button, so without this the record
                 // would stay at "0".
                 b->setCheckable(true);
                 return b;
               },
               [](QWidget* w) { Come<QPushButton>(w)->setChecked(true); },
               [](QWidget* w) { return B(Come<QPushButton>(w)->isChecked()); },
               "Interruttore*TSpeedButton*1"});
  // The typed text contains the record separator '*' and a non-Latin-1 euro sign. The record must
  // keep the text verbatim after the second separator, and the restore check compares the whole
  // text.
  c.push_back({"Campo", [](QWidget* p) { return new QLineEdit(p); },
               [](QWidget* w) { Come<QLineEdit>(w)->setText(QStringLiteral("a*TCheckbox*b €")); },
               [](QWidget* w) { return Come<QLineEdit>(w)->text(); },
               QStringLiteral("Campo*TEdit*a*TCheckbox*b €")});
  // A label is recorded by its text, under the kind tag TPanel.
  c.push_back({"Pannello", [](QWidget* p) { return new QLabel(QStringLiteral("vuoto"), p); },
               [](QWidget* w) { Come<QLabel>(w)->setText(QStringLiteral("Colonne : 12")); },
               [](QWidget* w) { return Come<QLabel>(w)->text(); }, "Pannello*TPanel*Colonne : 12"});
  c.push_back({"Numero",
               [](QWidget* p) {
                 auto* s = new QSpinBox(p);
                 // QSpinBox defaults to 0..99, so -42 would be clamped to 0 without this wider
                 // range.
                 s->setRange(-100, 100);
                 return s;
               },
               [](QWidget* w) { Come<QSpinBox>(w)->setValue(-42); },
               [](QWidget* w) { return QString::number(Come<QSpinBox>(w)->value()); },
               "Numero*TSpinEdit*-42"});
  c.push_back({"Prezzo",
               [](QWidget* p) {
                 auto* d = new QDoubleSpinBox(p);
                 d->setDecimals(2);
                 return d;
               },
               [](QWidget* w) { Come<QDoubleSpinBox>(w)->setValue(0.35); },
               [](QWidget* w) { return QString::number(Come<QDoubleSpinBox>(w)->value()); },
               "Prezzo*TcxSpinEdit*0.35"});
  // The record names the current page by its objectName ("PaginaTre"), not by its index.
  c.push_back({"Pagine",
               [](QWidget* p) {
                 auto* t = new QTabWidget(p);
                 for (const char* nome : {"PaginaUno", "PaginaDue", "PaginaTre"}) {
                   // Created without a parent; addTab reparents each page into the tab widget.
                   auto* pagina = new QWidget;
                   pagina->setObjectName(QString::fromLatin1(nome));
                   t->addTab(pagina, QString::fromLatin1(nome));
                 }
                 return t;
               },
               [](QWidget* w) { Come<QTabWidget>(w)->setCurrentIndex(2); },
               [](QWidget* w) { return Come<QTabWidget>(w)->currentWidget()->objectName(); },
               "Pagine*TPageControl*PaginaTre"});
  // The record lists selected row indices ("1,3"), while leggi compares item texts.
  c.push_back({"Elenco",
               [](QWidget* p) {
                 auto* l = new QListWidget(p);
                 // MultiSelection lets both setSelected calls stick, instead of the second
                 // replacing the first.
                 l->setSelectionMode(QAbstractItemView::MultiSelection);
                 l->addItems({"a", "b", "c", "d"});
                 return l;
               },
               [](QWidget* w) {
                 Come<QListWidget>(w)->item(1)->setSelected(true);
                 Come<QListWidget>(w)->item(3)->setSelected(true);
               },
               [](QWidget* w) {
                 QStringList s;
                 for (auto* i : Come<QListWidget>(w)->selectedItems()) s << i->text();
                 // Sorted because selectedItems follows the order of selection, and the two
                 // windows are compared as sets.
                 s.sort();
                 return s.join(',');
               },
               "Elenco*TListBox*1,3"});
  // Recorded only when the keeper has registered this editor type. Its value is 30 letters, and
  // leggi compares the columns through their text form.
  c.push_back({"EditColonna", [](QWidget* p) { return new TEditColonnaProva(p); },
               [](QWidget* w) {
                 Come<TEditColonnaProva>(w)->SetColonna(
                     test::P("1X 2 X2 . . . 1 1 1X2 . . . 1-0 A ."));
               },
               [](QWidget* w) {
                 // The return value is ignored because GetColonna always reports success.
                 T_Colonna col;
                 Come<TEditColonnaProva>(w)->GetColonna(col);
                 return QString::fromStdString(cli::ScriviColonna(col));
               },
               // 1X = 3 -> "D", 2 = 4 -> "E", X2 = 6 -> "G", 1 -> "B", 1X2 -> "H";
               // outcome "1-0" is the 5th -> "F", "A" is the 16th -> "Q".
               "EditColonna*TEditColonna*DEGAAAAAAABBHAAAAAAAFQAAAAAAAA"});
  return c;
}

// The test window: the controls of the cases, half of them inside a group
// box, plus an unnamed edit that must not be recorded.
std::unique_ptr<QDialog> Finestra(const std::vector<TCaso>& casi, const QString& nome) {
  // Every call builds the same named controls, so a name finds the matching control in any window
  // built here.
  auto f = std::make_unique<QDialog>();
  f->setObjectName(nome);
  auto* layout = new QVBoxLayout(f.get());
  auto* gruppo = new QGroupBox(QStringLiteral("Gruppo"), f.get());
  auto* interno = new QVBoxLayout(gruppo);
  layout->addWidget(gruppo);
  for (std::size_t i = 0; i < casi.size(); ++i) {
    // Even cases sit directly on the dialog and odd ones inside the group box, so recording and
    // restoring must reach nested controls too.
    QWidget* genitore = i % 2 == 0 ? static_cast<QWidget*>(f.get()) : gruppo;
    QWidget* w = casi[i].crea(genitore);
    w->setObjectName(QString::fromLatin1(casi[i].nome));
    (i % 2 == 0 ? layout : interno)->addWidget(w);
  }
  // Left with an empty objectName; the first test checks that its text "anonimo" appears in no
  // record.
  layout->addWidget(new QLineEdit(QStringLiteral("anonimo"), f.get()));
  return f;
}

QWidget* Controllo(QWidget& f, const char* nome) {
  // findChild searches recursively by default, which reaches the group box's children. It returns
  // null for an unknown name.
  return f.findChild<QWidget*>(QString::fromLatin1(nome));
}

}  // namespace

class TestFormSaver : public QObject {
  Q_OBJECT
 private slots:
  void everyKindComesBackInANewWindowOfTheSameName() {
    const std::vector<TCaso> casi = Casi();
    // TFormSaverLoc is the keeper that can be taught the column editor; the plain TFormSaver in
    // the next test leaves it out.
    TFormSaverLoc saver;
    // Must come before Acquisisce, or the EditColonna case has no record.
    saver.RiconosciEditorColonna<TEditColonnaProva>();

    auto prima = Finestra(casi, QStringLiteral("FormProva"));
    // Never changed; it serves as the baseline proving that each cambia really moved its control.
    auto iniziale = Finestra(casi, QStringLiteral("FormProva"));
    for (const TCaso& c : casi) c.cambia(Controllo(*prima, c.nome));
    // The record is stored under the window's objectName, "FormProva".
    saver.Acquisisce(*prima);

    const TDataForm* dati = saver.Dati(QStringLiteral("FormProva"));
    QVERIFY(dati != nullptr);
    // QStringList::contains matches whole entries, so each expected record must appear exactly;
    // their order is not checked.
    for (const TCaso& c : casi) QVERIFY2(dati->Data.contains(c.testoAtteso), c.nome);
    // Joining lets a single substring search cover every entry.
    QVERIFY(!dati->Data.join('|').contains(QStringLiteral("anonimo")));

    auto dopo = Finestra(casi, QStringLiteral("FormProva"));
    saver.Ripristina(*dopo);
    for (const TCaso& c : casi) {
      // The expected state comes from the changed window through leggi, not from testoAtteso, so
      // the restore is judged by what controls show.
      const QString atteso = c.leggi(Controllo(*prima, c.nome));
      QVERIFY2(atteso != c.leggi(Controllo(*iniziale, c.nome)), c.nome);  // really changed
      QCOMPARE(c.leggi(Controllo(*dopo, c.nome)), atteso);
    }
  }

  void recordingAgainReplacesAndOtherWindowsAreLeftAlone() {
    const std::vector<TCaso> casi = Casi();
    TFormSaver saver;
    auto f = Finestra(casi, QStringLiteral("FormProva"));
    auto* numero = Come<QSpinBox>(Controllo(*f, "Numero"));
    numero->setValue(5);
    saver.Acquisisce(*f);
    numero->setValue(9);
    // Recording the same name again replaces the old record: one entry remains, and the restore
    // gives 9, not 5.
    saver.Acquisisce(*f);
    QCOMPARE(saver.Forms().size(), std::size_t{1});

    auto g = Finestra(casi, QStringLiteral("FormProva"));
    saver.Ripristina(*g);
    QCOMPARE(Come<QSpinBox>(Controllo(*g, "Numero"))->value(), 9);

    // Another window, even with the same controls, gets nothing.
    auto altra = Finestra(casi, QStringLiteral("AltraForm"));
    saver.Ripristina(*altra);
    // 0 is the spin box's untouched value, so no record was applied to a window of another name.
    QCOMPARE(Come<QSpinBox>(Controllo(*altra, "Numero"))->value(), 0);

    // The plain keeper does not know the column editor.
    const TDataForm* dati = saver.Dati(QStringLiteral("FormProva"));
    QVERIFY(!dati->Data.join('|').contains(QStringLiteral("TEditColonna")));
  }

  void recordsThatNoLongerFitAreIgnored() {
    // A window recorded with a longer list and a check box where the new one
    // has an edit of the same name.
    TFormSaver saver;
    {
      QDialog f;
      f.setObjectName(QStringLiteral("FormProva"));
      auto* cb = new QComboBox(&f);
      cb->setObjectName(QStringLiteral("Scelta"));
      cb->addItems({"a", "b", "c", "d", "e"});
      // Index 4 does not exist in the new two-item list, so restoring it must leave index 1.
      cb->setCurrentIndex(4);
      auto* x = new QCheckBox(&f);
      // Recorded as a check box, while the new window has an edit of the same name, so the kinds
      // differ.
      x->setObjectName(QStringLiteral("Doppio"));
      x->setChecked(true);
      saver.Acquisisce(f);
    }
    QDialog f;
    f.setObjectName(QStringLiteral("FormProva"));
    auto* cb = new QComboBox(&f);
    cb->setObjectName(QStringLiteral("Scelta"));
    cb->addItems({"a", "b"});
    cb->setCurrentIndex(1);
    auto* e = new QLineEdit(QStringLiteral("resta"), &f);
    e->setObjectName(QStringLiteral("Doppio"));
    saver.Ripristina(f);
    QCOMPARE(cb->currentIndex(), 1);
    QCOMPARE(e->text(), QStringLiteral("resta"));
  }

  // What a window works out is never recorded nor given back: a figure in a
  // label inside a marked group, a read-only edit. The user's choices around
  // them still are.
  void resultsAreNeverRemembered() {
    auto finestra = [](bool marcata, const QString& figura) {
      auto f = std::make_unique<QDialog>();
      f->setObjectName(QStringLiteral("FormConti"));
      auto* gruppo = new QGroupBox(f.get());
      gruppo->setObjectName(QStringLiteral("Risultati"));
      // NonRicordare marks the group so that the controls inside it are skipped.
      if (marcata) NonRicordare(*gruppo);
      auto* figuraLabel = new QLabel(figura, gruppo);
      figuraLabel->setObjectName(QStringLiteral("Punti7"));
      auto* totale = new QLineEdit(figura, f.get());
      totale->setObjectName(QStringLiteral("Totale"));
      // Read-only also excludes the edit: with neither the mark nor read-only, the old window
      // records three entries.
      totale->setReadOnly(true);
      auto* scelta = new QLineEdit(f.get());
      scelta->setObjectName(QStringLiteral("Scelta"));
      return f;
    };
    auto testo = [](QDialog& f, const char* nome) {
      QWidget* w = f.findChild<QWidget*>(QString::fromLatin1(nome));
      if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
      return qobject_cast<QLineEdit*>(w)->text();
    };
    TFormSaver saver;
    auto prima = finestra(true, QStringLiteral("12"));
    prima->findChild<QLineEdit*>(QStringLiteral("Scelta"))->setText(QStringLiteral("1X"));
    saver.Acquisisce(*prima);
    // The exact list shows that only the editable edit outside the marked group was recorded.
    QCOMPARE(saver.Dati(QStringLiteral("FormConti"))->Data,
             QStringList{QStringLiteral("Scelta*TEdit*1X")});
    // Even a record that names them (a window recorded before it marked its
    // figures) leaves them alone.
    {
      auto vecchia = finestra(false, QStringLiteral("12"));
      vecchia->findChild<QLineEdit*>(QStringLiteral("Totale"))->setReadOnly(false);
      // Replaces the earlier record: Punti7 and Totale with "12", and Scelta empty.
      saver.Acquisisce(*vecchia);
      QCOMPARE(saver.Dati(QStringLiteral("FormConti"))->Data.size(), 3);
    }
    auto dopo = finestra(true, QStringLiteral("4"));
    dopo->findChild<QLineEdit*>(QStringLiteral("Totale"))->setText(QStringLiteral("4"));
    // The record names Punti7 and Totale with "12", yet both must keep "4" because this window
    // marks its group and makes Totale read-only.
    saver.Ripristina(*dopo);
    QCOMPARE(testo(*dopo, "Punti7"), QStringLiteral("4"));
    QCOMPARE(testo(*dopo, "Totale"), QStringLiteral("4"));
    QCOMPARE(testo(*dopo, "Scelta"), QString());  // the old window had none typed
  }

  void theProgramsColumnEditorIsRemembered() {
    TFormSaverLoc saver;
    auto finestra = [] {
      auto f = std::make_unique<QDialog>();
      f->setObjectName(QStringLiteral("FormColonnaTest"));
      auto* e = new TEditColonna(f.get());
      e->setObjectName(QStringLiteral("EditColonna1"));
      return f;
    };
    auto editor = [](QDialog& f) {
      return f.findChild<TEditColonna*>(QStringLiteral("EditColonna1"));
    };
    const T_Colonna c = test::P("1X 1 1 . . . 2 X 1 . . . 0-0 . .");
    auto prima = finestra();
    editor(*prima)->SetColonna(c);
    saver.Acquisisce(*prima);
    const QString voce = saver.Dati(QStringLiteral("FormColonnaTest"))->Data.value(0);
    // Only the prefix is checked; "1X" at match 1 gives the letter D.
    QVERIFY(voce.startsWith(QStringLiteral("EditColonna1*TEditColonna*D")));

    auto dopo = finestra();
    saver.Ripristina(*dopo);
    // Recording and restoring together must give back the same column.
    QVERIFY(editor(*dopo)->Colonna() == c);
  }

  void aRememberedColumnIsThirtyLetters_data() {
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<QString>("lettere");
    // "1X" is sign mask 3, and 'A'+3 gives 'D'; every empty position stays 'A'.
    QTest::newRow("1X at match 1 is D") << "1X . . . . . . . . . . . . . ."
                                        << "DAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
    QTest::newRow("every sign and outcome") << "1 X 2 1X 1X2 X2 2 . . . . 1 0-0 3-2 A"
                                            << "BCEDHGAAAAEAAAABAAAABPQAAAAAAA";
  }
  void aRememberedColumnIsThirtyLetters() {
    QFETCH(QString, colonna);
    QFETCH(QString, lettere);
    const T_Colonna c = test::P(colonna.toStdString());
    QCOMPARE(TestoColonnaRicordata(c), lettere);
    // The reverse direction must accept every text that TestoColonnaRicordata produces and give
    // back an equal column.
    const std::optional<T_Colonna> indietro = ColonnaRicordata(lettere);
    QVERIFY(indietro.has_value());
    QVERIFY(*indietro == c);
  }

  void aDamagedColumnTextIsRefused_data() {
    QTest::addColumn<QString>("lettere");
    // Any text shorter than 30 letters is refused.
    QTest::newRow("short") << "DAAAA";
    // 1X2 is mask 7, written 'H', so 'I' would stand for a sign mask beyond all three signs.
    QTest::newRow("sign out of range") << "IAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
    QTest::newRow("outcome out of range") << "AAAAAAAAAAAAAAAAAAAARAAAAAAAAA";
    // '*' is the record separator and not a letter, so it is refused.
    QTest::newRow("not a letter") << "*AAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
  }
  void aDamagedColumnTextIsRefused() {
    QFETCH(QString, lettere);
    QVERIFY(!ColonnaRicordata(lettere).has_value());
  }
};

QTEST_MAIN(TestFormSaver)
#include "test_formsaver.moc"
