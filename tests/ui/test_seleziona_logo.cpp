// The logo selection window driven offscreen: it opens on the logo as it is
// and "OK" stores what the user chose, by mouse or by keys alone; imports are
// refused with their messages and leave the pictures as they were; deletion
// asks first and keeps to its own folder; the smallest window still shows
// everything, and a second opening shows the logo, not what the first one
// left.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

#include "document/Contesto.h"
#include "printing/ImmaginiLoghi.h"
#include "printing/Logo.h"
#include "tests/Aiuti.h"
#include "tests/ui/AiutiFinestre.h"
#include "ui/FormSelezionaLogo.h"

using namespace calvendo;
using namespace calvendo::ui;
using calvendo::test::QuandoAperta;
using calvendo::test::Rispondi;
using calvendo::test::RispostaMessaggio;
using calvendo::test::TRispostaOk;

namespace {

struct Ambiente {
  QTemporaryDir dir;
  TContestoProgramma c{test::CartelleDiProva(dir.path().toStdString())};
  QString Altri() const {
    return QString::fromStdString(stampa::CartellaAltriLoghi(c.Cartelle).string());
  }
  QString Squadre() const {
    return QString::fromStdString(stampa::CartellaLoghiSquadre(c.Cartelle).string());
  }
};

TLogoProspetto Logo(std::uint8_t tipo, std::uint8_t stile, std::uint8_t segno, const char* file,
                    bool nessuno = false) {
  TLogoProspetto l;
  l.Tipo = tipo;
  l.SegniZodiacali.SetImmagini = stile;
  l.SegniZodiacali.Segno = segno;
  l.NomeFile.Imposta(file);
  l.NessunLogo = nessuno;
  return l;
}

template <class T>
T* Figlio(QWidget* w, const char* nome) {
  T* f = w->findChild<T*>(QString::fromLatin1(nome));
  if (f == nullptr) qWarning("missing %s", nome);
  return f;
}

// The cell whose value (a sign, a file name) is v.
QTableWidgetItem* Cella(QTableWidget* g, const QVariant& v) {
  for (int r = 0; r < g->rowCount(); ++r) {
    for (int c = 0; c < g->columnCount(); ++c) {
      if (g->item(r, c) != nullptr && g->item(r, c)->data(Qt::UserRole) == v) return g->item(r, c);
    }
  }
  return nullptr;
}

QVariant Selezionato(QTableWidget* g) {
  const auto s = g->selectedItems();
  return s.isEmpty() ? QVariant() : s.front()->data(Qt::UserRole);
}

// The names the grid shows, in order.
QStringList Nomi(QTableWidget* g) {
  QStringList v;
  for (int r = 0; r < g->rowCount(); ++r) {
    for (int c = 0; c < g->columnCount(); ++c) {
      if (g->item(r, c) != nullptr && g->item(r, c)->data(Qt::UserRole).isValid()) {
        v << g->item(r, c)->text();
      }
    }
  }
  return v;
}

void Clicca(QTableWidget* g, QTableWidgetItem* cella) {
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(cella).center());
}

// Sends a key to whatever has the keys, as the keyboard does.
void Tasto(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
  QWidget* w = QApplication::focusWidget();
  QVERIFY2(w != nullptr, "nothing has the keys");
  QTest::keyClick(w, k, m);
}

// The window takes the keys, as when the desktop gives it them (the
// offscreen platform needs telling).
bool Attiva(QWidget* finestra) {
  finestra->activateWindow();
  if (!QTest::qWaitForWindowActive(finestra)) return false;
  if (QApplication::activeWindow() != finestra) QApplication::setActiveWindow(finestra);
  return QApplication::activeWindow() == finestra && QApplication::focusWidget() != nullptr;
}

// Closes the window when a check failed before the test could close it, so
// that the test goes on and reports.
struct TChiudiSeAperta {
  QDialog* finestra;
  ~TChiudiSeAperta() {
    if (finestra->isVisible()) finestra->reject();
  }
};

void SalvaImmagine(const QString& file, int w, int h, QRgb colore = qRgb(200, 30, 30)) {
  QImage i(w, h, QImage::Format_ARGB32);
  i.fill(colore);
  QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
  QVERIFY(i.save(file));
}

QStringList FileIn(const QString& cartella) {
  return QDir(cartella).entryList(QDir::Files, QDir::Name);
}

}  // namespace

class TestSelezionaLogo : public QObject {
  Q_OBJECT

 private slots:
  // Opens on a fixed sign in style 2; a click on another sign, the
  // text-only style and OK store a zodiac logo of that sign.
  void opensOnTheLogoAndStoresTheClickedChoice() {
    Ambiente a;
    TLogoProspetto logo = Logo(1, 2, 5, "");
    bool esito = false;
    QuandoAperta<TFormSelezionaLogo>(this, [&](TFormSelezionaLogo* f) {
      TChiudiSeAperta guardia{f};
      auto* pagine = Figlio<QTabWidget>(f, "Pagine");
      auto* segni = Figlio<QTableWidget>(f, "GrigliaSegni");
      auto* stile = Figlio<QComboBox>(f, "StileSegni");
      QCOMPARE(f->windowTitle(), QStringLiteral("Seleziona il logo da stampare"));
      QCOMPARE(pagine->tabText(0), QStringLiteral("Segni  Zodiacali"));
      QCOMPARE(pagine->tabText(1), QStringLiteral("Squadre di Calcio"));
      QCOMPARE(pagine->tabText(2), QStringLiteral("Altri"));
      QCOMPARE(pagine->currentIndex(), 0);
      QCOMPARE(stile->currentText(), QStringLiteral("Tipo 2"));
      QCOMPARE(Selezionato(segni), QVariant(5));
      QVERIFY(!Figlio<QCheckBox>(f, "SegniCasuali")->isChecked());
      // A 4 x 3 grid of the signs, each with its picture of the style.
      QCOMPARE(segni->rowCount(), 3);
      QCOMPARE(Nomi(segni).size(), 12);
      QCOMPARE(Nomi(segni).at(11), QStringLiteral("Pesci"));
      QVERIFY(!Cella(segni, 12)->data(Qt::DecorationRole).value<QImage>().isNull());
      Clicca(segni, Cella(segni, 9));
      stile->setCurrentIndex(0);
      // "Solo testo": the names alone, the choice kept.
      QVERIFY(Cella(segni, 9)->data(Qt::DecorationRole).value<QImage>().isNull());
      QCOMPARE(Selezionato(segni), QVariant(9));
      QTest::mouseClick(Figlio<QPushButton>(f, "OK"), Qt::LeftButton);
    });
    esito = SelezionaLogo(nullptr, a.c, logo);
    QVERIFY(esito);
    QCOMPARE(int(logo.Tipo), 1);
    QCOMPARE(int(logo.SegniZodiacali.Segno), 9);
    QCOMPARE(int(logo.SegniZodiacali.SetImmagini), 0);
    QVERIFY(!logo.NessunLogo);
    QVERIFY(stampa::SoloTesto(logo));
  }

  // Keys only: from the badge page to the signs, a move in the grid, the
  // next style, Enter; then "Non stampare loghi" by its letter.
  void theKeyboardAloneChoosesAndConfirms() {
    Ambiente a;
    TLogoProspetto logo = Logo(2, 1, 8, "Real Castelbruno.bmp");
    QuandoAperta<TFormSelezionaLogo>(this, [&](TFormSelezionaLogo* f) {
      TChiudiSeAperta guardia{f};
      QVERIFY(Attiva(f));
      auto* pagine = Figlio<QTabWidget>(f, "Pagine");
      auto* segni = Figlio<QTableWidget>(f, "GrigliaSegni");
      QCOMPARE(pagine->currentIndex(), 1);
      QCOMPARE(Selezionato(Figlio<QTableWidget>(f, "GrigliaSquadre")),
               QVariant(QStringLiteral("Real Castelbruno.bmp")));
      // Tab until the page tabs have the keys, then one page to the left.
      for (int i = 0; i < 10 && QApplication::focusWidget() != pagine->tabBar(); ++i) {
        Tasto(Qt::Key_Tab);
      }
      QCOMPARE(QApplication::focusWidget(), pagine->tabBar());
      Tasto(Qt::Key_Left);
      QCOMPARE(pagine->currentIndex(), 0);
      // Into the grid: sign 8 (row 2, column 4), left and down to sign 11.
      Tasto(Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), segni);
      Tasto(Qt::Key_Left);
      Tasto(Qt::Key_Down);
      QCOMPARE(Selezionato(segni), QVariant(11));
      // Down past the last row stays on the signs.
      Tasto(Qt::Key_Down);
      QCOMPARE(Selezionato(segni), QVariant(11));
      Tasto(Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), Figlio<QComboBox>(f, "StileSegni"));
      Tasto(Qt::Key_Down);
      Tasto(Qt::Key_Return);
    });
    QVERIFY(SelezionaLogo(nullptr, a.c, logo));
    QCOMPARE(int(logo.Tipo), 1);
    QCOMPARE(int(logo.SegniZodiacali.Segno), 11);
    QCOMPARE(int(logo.SegniZodiacali.SetImmagini), 2);
    QCOMPARE(logo.NomeFile.Testo(), std::string("Real Castelbruno.bmp"));

    QuandoAperta<TFormSelezionaLogo>(this, [&](TFormSelezionaLogo* f) {
      TChiudiSeAperta guardia{f};
      QVERIFY(Attiva(f));
      // A mnemonic clicks a moment later.
      Tasto(Qt::Key_N, Qt::AltModifier);
      QTRY_VERIFY(Figlio<QCheckBox>(f, "NessunLogo")->isChecked());
      QVERIFY(!Figlio<QTabWidget>(f, "Pagine")->isEnabled());
      // The random box is on a page that no longer takes anything.
      Tasto(Qt::Key_G, Qt::AltModifier);
      QTest::qWait(300);
      QVERIFY(!Figlio<QCheckBox>(f, "SegniCasuali")->isChecked());
      Tasto(Qt::Key_Return);
    });
    QVERIFY(SelezionaLogo(nullptr, a.c, logo));
    QVERIFY(logo.NessunLogo);
    QCOMPARE(int(logo.SegniZodiacali.Segno), 11);
  }

  // Random signs: no sign is shown chosen and the stored sign is 0; a badge
  // page lists the badges but not their black-and-white variants.
  void randomSignsAndTheBadgePage() {
    Ambiente a;
    stampa::AssicuraImmaginiLoghi(a.c.Cartelle);
    SalvaImmagine(a.Squadre() + QStringLiteral("/Real CastelbrunoBN.bmp"), 20, 20);
    TLogoProspetto logo = Logo(1, 1, 3, "");
    QuandoAperta<TFormSelezionaLogo>(this, [&](TFormSelezionaLogo* f) {
      TChiudiSeAperta guardia{f};
      auto* squadre = Figlio<QTableWidget>(f, "GrigliaSquadre");
      QStringList attese;
      for (const auto& s : stampa::StemmiSquadre()) attese << s.Nome;
      attese.sort(Qt::CaseInsensitive);
      QCOMPARE(Nomi(squadre), attese);
      QCOMPARE(squadre->rowCount(), 3);
      QCOMPARE(squadre->columnWidth(0), 90);
      Figlio<QCheckBox>(f, "SegniCasuali")->setChecked(true);
      QTest::mouseClick(Figlio<QPushButton>(f, "OK"), Qt::LeftButton);
    });
    QVERIFY(SelezionaLogo(nullptr, a.c, logo));
    QCOMPARE(int(logo.SegniZodiacali.Segno), 0);
    QCOMPARE(stampa::NomeLogo(logo), QStringLiteral("Segno casuale"));

    // Thirteen pictures need a fourth row: narrower cells beside a scroll
    // bar, three rows in sight.
    for (int i = 0; i < 13; ++i) {
      SalvaImmagine(a.Altri() + QStringLiteral("/Logo%1.bmp").arg(i, 2, 10, QChar('0')), 30, 30);
    }
    TFormSelezionaLogo f(a.c, Logo(3, 1, 8, "Logo12.bmp"));
    auto* altri = Figlio<QTableWidget>(&f, "GrigliaAltri");
    QCOMPARE(altri->rowCount(), 4);
    QCOMPARE(altri->columnWidth(0), 86);
    QCOMPARE(Selezionato(altri), QVariant(QStringLiteral("Logo12.bmp")));
    QVERIFY(altri->height() < 4 * 100);
  }

  // Every refusal of "Importa ..." with its message, the folder untouched;
  // then a transparent square PNG comes in as a .bmp and is chosen.
  void importRefusalsAndAnImport_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<int>("altezza");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("manca") << "Manca.bmp" << 0 << 0 << "Il file selezionato non esiste";
    QTest::newRow("non quadrata") << "Largo.png" << 100 << 80
                                  << "L'immagine selezionata non è quadrata";
    QTest::newRow("nome in uso") << "Mio.png" << 40 << 40
                                 << "Il nome del logo selezionato è già in uso. Rinominare il "
                                    "file del logo e riprovare.";
    QTest::newRow("nome in uso, maiuscole") << "MIO.BMP" << 40 << 40
                                            << "Il nome del logo selezionato è già in uso. "
                                               "Rinominare il file del logo e riprovare.";
    QTest::newRow("non un'immagine") << "Finto.png" << -1 << -1 << "Impossibile importare il file";
  }
  void importRefusalsAndAnImport() {
    QFETCH(QString, nome);
    QFETCH(int, larghezza);
    QFETCH(int, altezza);
    QFETCH(QString, messaggio);
    Ambiente a;
    SalvaImmagine(a.Altri() + QStringLiteral("/Mio.bmp"), 30, 30);
    const QString origine = a.dir.filePath(QStringLiteral("origini/") + nome);
    QDir().mkpath(a.dir.filePath(QStringLiteral("origini")));
    if (larghezza > 0) SalvaImmagine(origine, larghezza, altezza);
    if (larghezza < 0) {
      QFile f(origine);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("non sono un'immagine");
    }
    const QStringList prima = FileIn(a.Altri());
    TDialogoFile chiesto;
    TFormSelezionaLogo f(a.c, Logo(3, 1, 8, "Mio.bmp"), nullptr,
                         {[&](QWidget*, const TDialogoFile& d) {
                           chiesto = d;
                           return origine;
                         }});
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    TRispostaOk r;
    QTest::mouseClick(Figlio<QPushButton>(&f, "Importa"), Qt::LeftButton);
    QCOMPARE(r.testo, messaggio);
    QCOMPARE(chiesto.Titolo, QStringLiteral("Importa il logo"));
    QCOMPARE(chiesto.Cartella, QString::fromStdString(a.c.Cartelle.Programma.string()));
    QCOMPARE(FileIn(a.Altri()), prima);
    QCOMPARE(Selezionato(Figlio<QTableWidget>(&f, "GrigliaAltri")),
             QVariant(QStringLiteral("Mio.bmp")));
  }

  void aSquarePngIsImportedAsABmpAndChosen() {
    Ambiente a;
    const QString origine = a.dir.filePath(QStringLiteral("Il mio stemma.png"));
    QImage trasparente(64, 64, QImage::Format_ARGB32);
    trasparente.fill(Qt::transparent);
    QPainter(&trasparente).fillRect(16, 16, 32, 32, qRgb(0, 0, 200));
    QVERIFY(trasparente.save(origine));
    TLogoProspetto logo = Logo(1, 1, 8, "");
    QuandoAperta<TFormSelezionaLogo>(this, [&](TFormSelezionaLogo* f) {
      TChiudiSeAperta guardia{f};
      Figlio<QTabWidget>(f, "Pagine")->setCurrentIndex(2);
      TRispostaOk r;
      QTest::mouseClick(Figlio<QPushButton>(f, "Importa"), Qt::LeftButton);
      QCOMPARE(r.testo, QStringLiteral("Importazione effettuata."));
      auto* altri = Figlio<QTableWidget>(f, "GrigliaAltri");
      QCOMPARE(Nomi(altri), QStringList{QStringLiteral("Il mio stemma")});
      QCOMPARE(Selezionato(altri), QVariant(QStringLiteral("Il mio stemma.bmp")));
      QTest::mouseClick(Figlio<QPushButton>(f, "OK"), Qt::LeftButton);
    });
    QVERIFY(SelezionaLogo(nullptr, a.c, logo,
                          {[&](QWidget*, const TDialogoFile&) { return origine; }}));
    QCOMPARE(int(logo.Tipo), 3);
    QCOMPARE(logo.NomeFile.Testo(), std::string("Il mio stemma.bmp"));
    const QImage salvata(a.Altri() + QStringLiteral("/Il mio stemma.bmp"));
    QCOMPARE(salvata.size(), QSize(64, 64));
    // The transparent corners lie on white paper.
    QCOMPARE(salvata.pixel(2, 2), qRgb(255, 255, 255));
    QCOMPARE(salvata.pixel(32, 32), qRgb(0, 0, 200));
  }

  // "Elimina...": No keeps the picture; Yes deletes it with its variant; a
  // file of another folder is never deleted.
  void deletingAsksAndKeepsToItsFolder() {
    Ambiente a;
    SalvaImmagine(a.Altri() + QStringLiteral("/Vecchio.bmp"), 30, 30);
    SalvaImmagine(a.Altri() + QStringLiteral("/VecchioBN.bmp"), 30, 30);
    SalvaImmagine(a.Altri() + QStringLiteral("/Resta.bmp"), 30, 30);
    const QString fuori = a.dir.filePath(QStringLiteral("Fuori.bmp"));
    SalvaImmagine(fuori, 30, 30);
    QString scelta;
    TDialogoFile chiesto;
    TFormSelezionaLogo f(a.c, Logo(3, 1, 8, "Resta.bmp"), nullptr,
                         {[&](QWidget*, const TDialogoFile& d) {
                           chiesto = d;
                           return scelta;
                         }});
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    auto* elimina = Figlio<QPushButton>(&f, "Elimina");
    auto* altri = Figlio<QTableWidget>(&f, "GrigliaAltri");

    scelta = a.Altri() + QStringLiteral("/Vecchio.bmp");
    RispostaMessaggio r;
    Rispondi(this, QMessageBox::No, r);
    QTest::mouseClick(elimina, Qt::LeftButton);
    QCOMPARE(r.Testo, QStringLiteral("Vuoi eliminare il logo Vecchio.bmp?"));
    QCOMPARE(chiesto.Titolo, QStringLiteral("Elimina il logo"));
    QCOMPARE(QDir(chiesto.Cartella).canonicalPath(), QDir(a.Altri()).canonicalPath());
    QVERIFY(QFile::exists(scelta));

    Rispondi(this, QMessageBox::Yes, r);
    QTest::mouseClick(elimina, Qt::LeftButton);
    QCOMPARE(FileIn(a.Altri()), QStringList{QStringLiteral("Resta.bmp")});
    QCOMPARE(Nomi(altri), QStringList{QStringLiteral("Resta")});
    QCOMPARE(Selezionato(altri), QVariant(QStringLiteral("Resta.bmp")));

    scelta = fuori;
    TRispostaOk ok;
    QTest::mouseClick(elimina, Qt::LeftButton);
    QCOMPARE(ok.testo, QStringLiteral("Impossibile eliminare il logo"));
    QVERIFY(QFile::exists(fuori));
  }

  // OK on a picture page with nothing chosen says so and stays open.
  void okWithoutAPictureStaysOpen() {
    Ambiente a;
    TFormSelezionaLogo f(a.c, Logo(3, 1, 8, ""));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(Figlio<QTabWidget>(&f, "Pagine")->currentIndex(), 2);
    TRispostaOk r;
    QTest::mouseClick(Figlio<QPushButton>(&f, "OK"), Qt::LeftButton);
    QVERIFY(r.testo.startsWith(QStringLiteral("Selezionare un logo")));
    QVERIFY(f.isVisible());
    QCOMPARE(f.result(), int(QDialog::Rejected));
    // With "Non stampare loghi" it closes.
    Figlio<QCheckBox>(&f, "NessunLogo")->setChecked(true);
    QTest::mouseClick(Figlio<QPushButton>(&f, "OK"), Qt::LeftButton);
    QCOMPARE(f.result(), int(QDialog::Accepted));
  }

  // The smallest window shows every control whole; "Annulla" changes
  // nothing; the second opening shows the logo, not the first one's edits.
  void smallestSizeCancelAndASecondOpening() {
    Ambiente a;
    TLogoProspetto logo = Logo(1, 3, 6, "");
    const TLogoProspetto originale = logo;
    QuandoAperta<TFormSelezionaLogo>(this, [&](TFormSelezionaLogo* f) {
      TChiudiSeAperta guardia{f};
      f->resize(f->minimumSizeHint());
      QCoreApplication::processEvents();
      for (QWidget* w : f->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(f) || w->isWindow()) continue;
        const QString chi = QString::fromLatin1(w->metaObject()->className()) +
                            QStringLiteral(" ") + w->objectName();
        const QRect r(w->mapTo(f, QPoint(0, 0)), w->size());
        QVERIFY2(f->rect().contains(r), qPrintable(chi));
        if (qobject_cast<QAbstractButton*>(w) != nullptr) {
          QVERIFY2(w->width() >= w->minimumSizeHint().width(), qPrintable(chi));
        }
      }
      // CALVENDO_SCATTI: a folder for pictures of the window, to look at.
      const QString cartella = qEnvironmentVariable("CALVENDO_SCATTI");
      if (!cartella.isEmpty()) {
        QDir().mkpath(cartella);
        for (int pagina = 0; pagina < 3; ++pagina) {
          Figlio<QTabWidget>(f, "Pagine")->setCurrentIndex(pagina);
          f->grab().save(QStringLiteral("%1/seleziona-logo-%2.png").arg(cartella).arg(pagina));
        }
        Figlio<QTabWidget>(f, "Pagine")->setCurrentIndex(0);
      }
      auto* segni = Figlio<QTableWidget>(f, "GrigliaSegni");
      QCOMPARE(segni->viewport()->height(), 300);
      QCOMPARE(segni->viewport()->width(), 360);
      // Edits that "Annulla" throws away.
      Figlio<QComboBox>(f, "StileSegni")->setCurrentIndex(1);
      Figlio<QCheckBox>(f, "SegniCasuali")->setChecked(true);
      Clicca(segni, Cella(segni, 2));
      Figlio<QTabWidget>(f, "Pagine")->setCurrentIndex(1);
      QTest::keyClick(f, Qt::Key_Escape);
    });
    QVERIFY(!SelezionaLogo(nullptr, a.c, logo));
    QCOMPARE(int(logo.Tipo), int(originale.Tipo));
    QCOMPARE(int(logo.SegniZodiacali.Segno), 6);
    QCOMPARE(int(logo.SegniZodiacali.SetImmagini), 3);

    QuandoAperta<TFormSelezionaLogo>(this, [&](TFormSelezionaLogo* f) {
      TChiudiSeAperta guardia{f};
      QCOMPARE(Figlio<QTabWidget>(f, "Pagine")->currentIndex(), 0);
      QCOMPARE(Figlio<QComboBox>(f, "StileSegni")->currentText(), QStringLiteral("Tipo 3"));
      QVERIFY(!Figlio<QCheckBox>(f, "SegniCasuali")->isChecked());
      QCOMPARE(Selezionato(Figlio<QTableWidget>(f, "GrigliaSegni")), QVariant(6));
      QTest::mouseClick(Figlio<QPushButton>(f, "OK"), Qt::LeftButton);
    });
    QVERIFY(SelezionaLogo(nullptr, a.c, logo));
    QCOMPARE(int(logo.SegniZodiacali.Segno), 6);
    QCOMPARE(int(logo.SegniZodiacali.SetImmagini), 3);
  }
};

QTEST_MAIN(TestSelezionaLogo)
#include "test_seleziona_logo.moc"
