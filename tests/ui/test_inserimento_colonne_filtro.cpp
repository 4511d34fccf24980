// "Inserimento automatico delle colone filtro", driven offscreen from the
// keyboard alone: a range of archived contests fills a Quadro up to its
// limit, a column file and empty columns are inserted with or without the
// chosen scores, "Modifica" rewrites the Quadro's filter columns and closes,
// or refuses a different count; a column file that cannot be read is
// reported and changes nothing; without an archive the archive is no
// source; the window fits at its smallest size and opens again afterwards.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "conditions/CondizioniArchivio.h"
#include "conditions/CondizioniGruppo.h"
#include "conditions/InserimentoColonneFiltro.h"
#include "document/Contesto.h"
#include "model/Data.h"
#include "model/FileBinario.h"
#include "tests/Aiuti.h"
#include "tests/ui/AiutiFinestre.h"
#include "ui/FormInsArcFile.h"
#include "ui/GraphPt.h"

using namespace calvendo;
using namespace calvendo::ui;

namespace {

namespace fs = std::filesystem;

const QString kErroreLettura = QStringLiteral("Errore durante la lettura del file colonnare");
const QString kNumeroDiverso = QStringLiteral(
    "Il numero di colonne filtro contenute nel quadro è diverso dal quello indicato nella "
    "richiesta di modifiche.");

// The program's objects with a small archive: contests 48-50 of 2020 and
// 1-3 of 2021, each with a full winning column of its own.
struct Ambiente {
  Ambiente() {
    c.Elaborazione.LunghezzaColonna = 9;
    std::mt19937 rng(11);
    auto aggiungi = [&](int anno, unsigned mese, unsigned giorno, int numero) {
      T_Concorso k;
      k.Data = DataDaGiorno(anno, mese, giorno);
      k.Numero = static_cast<std::uint8_t>(numero);
      for (int pos : kPosizioniPartite) {
        k.Colonna.ImpostaMaschera(pos, pos <= 20 ? 1u << (rng() % 3) : 1u << (rng() % 16));
      }
      c.Archivio.Inserisci(k);
    };
    aggiungi(2020, 12, 6, 48);
    aggiungi(2020, 12, 13, 49);
    aggiungi(2020, 12, 20, 50);
    aggiungi(2021, 1, 10, 1);
    aggiungi(2021, 1, 17, 2);
    aggiungi(2021, 1, 24, 3);
  }
  T_GestoreCondizionamenti& Gestore() { return c.Condizionamenti->Gestore; }
  T_Quadro& Quadro() { return dynamic_cast<T_Quadro&>(*Gestore().ListaCondizioni[kCodiceQuadro]); }
  // n elements of "Numero di Segni" (no filter columns).
  void Riempi(int n) {
    for (int i = 0; i < n; ++i) Quadro().Lista.AggiungeCondizione(Gestore().Codice2PtrAllocato(1));
  }
  T_ColonnaFiltro& Filtro(const T_Colonna& riferimento, const std::string& nome) {
    auto e = Gestore().Codice2PtrAllocato(kCodiceColonnaFiltro);
    auto& cf = dynamic_cast<T_ColonnaFiltro&>(*e);
    cf.Colonna = riferimento;
    cf.Etichetta.Imposta(nome);
    Quadro().Lista.AggiungeCondizione(std::move(e));
    return cf;
  }
  T_ColonnaFiltro& Elemento(int i) {
    return dynamic_cast<T_ColonnaFiltro&>(
        *Quadro().Lista.Elementi().at(static_cast<std::size_t>(i)));
  }
  const T_Colonna& Vincente(int anno, int numero) const {
    for (int i = 0; i < c.Archivio.NumeroDiConcorsi(); ++i) {
      const T_Concorso& k = c.Archivio.Concorso(i);
      if (k.Anno() == anno && k.Numero == numero) return k.Colonna;
    }
    static const T_Colonna nessuna{};
    return nessuna;
  }
  // The Quadro's record: whatever changed in it shows here.
  std::string Immagine() {
    const fs::path p = fs::path(dir.path().toStdString()) / "quadro.bin";
    {
      TFileBinario f(p, TFileBinario::Modo::Scrittura);
      if (!Quadro().Salva(f)) return "(non salvato)";
    }
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  QString Cartella(const char* nome) const { return dir.filePath(QString::fromLatin1(nome)); }

  QTemporaryDir dir;
  TContestoProgramma c{test::CartelleDiProva(dir.path().toStdString())};
};

// Distinct columns for files: the signs of the first six matches spell k + 1
// in binary.
std::vector<T_Colonna> Colonne(int n, int da = 0) {
  std::vector<T_Colonna> v;
  for (int k = da; k < da + n; ++k) {
    T_Colonna c{};
    for (int m = 0; m < 6; ++m)
      c.Segni[static_cast<std::size_t>(m + 1)] = ((k + 1) >> m) & 1 ? kSegno1 : kSegno2;
    c.Risultati[2] = static_cast<std::uint16_t>(1u << (k % 16));
    v.push_back(c);
  }
  return v;
}

// A column file of those columns followed by 'coda' loose bytes.
QString ScriviFile(const fs::path& p, const std::vector<T_Colonna>& colonne, std::size_t coda = 0) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  for (const T_Colonna& c : colonne)
    out.write(reinterpret_cast<const char*>(&c), sizeof(T_Colonna));
  const std::string avanzo(coda, '\x02');
  out.write(avanzo.data(), static_cast<std::streamsize>(avanzo.size()));
  return QString::fromStdString(p.string());
}

bool Riattiva(QWidget& finestra) {
  finestra.activateWindow();
  if (!QTest::qWaitForWindowActive(&finestra)) return false;
  if (QApplication::activeWindow() != &finestra) QApplication::setActiveWindow(&finestra);
  return QApplication::activeWindow() == &finestra;
}

// Alt + a letter, as a user reaches a control by its underlined letter. A
// button reached so shows itself pressed for a moment and then clicks: this
// returns once it has.
void Alt(QWidget* w, char lettera) {
  // The window takes keys again once a message or a file dialog has closed.
  if (QApplication::activeWindow() != w->window()) QVERIFY(Riattiva(*w->window()));
  QTest::keyClick(w, static_cast<Qt::Key>(Qt::Key_A + (lettera - 'a')), Qt::AltModifier);
  const auto pulsanti = w->findChildren<QAbstractButton*>();
  QTRY_VERIFY(std::none_of(pulsanti.begin(), pulsanti.end(),
                           [](const QAbstractButton* b) { return b->isDown(); }));
}

// A key to whatever holds the focus.
void Tasto(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
  QWidget* w = QApplication::focusWidget();
  QVERIFY(w != nullptr);
  QTest::keyClick(w, k, m);
}

// Types a text into the control that holds the focus, replacing its content.
void Scrivi(const QString& testo) {
  QWidget* w = QApplication::focusWidget();
  QVERIFY(w != nullptr);
  QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(w, testo);
}

// Opens the window as the Quadro editor does and runs 'passi' on it once it
// is up; a window the steps left open is closed. The answer of the window.
bool Apri(Ambiente& a, QObject* contesto, const std::function<void(TFormInsArcFile&)>& passi) {
  test::QuandoAperta<TFormInsArcFile>(contesto, [&](TFormInsArcFile* f) {
    if (Riattiva(*f)) {
      passi(*f);
    } else {
      qWarning("the window did not become active");
    }
    if (f->isVisible()) f->reject();
  });
  return InserimentoAutomaticoColonneFiltro(nullptr, a.c, a.Quadro());
}

// Picks the file in the program's file dialog by typing its path.
void ScegliDaTastiera(QFileDialog* d, const QString& file) {
  auto* nome = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  QVERIFY(nome != nullptr);
  nome->setCompleter(nullptr);
  QVERIFY(Riattiva(*d));
  nome->setFocus();
  QTest::keyClicks(nome, file);
  QTest::keyClick(nome, Qt::Key_Return);
  if (d->isVisible()) {
    d->reject();
    QFAIL("the file dialog did not take the file");
  }
}

// Writes the path into the file's edit from the keyboard.
void ScriviNomeFile(TFormInsArcFile& f, const QString& file) {
  Alt(&f, 'f');
  QVERIFY(f.RadioFile()->isChecked());
  Tasto(Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), f.EditFile());
  Scrivi(file);
}

// Accepts value v of the picker's points from the keyboard (the picker must
// hold the focus).
void AccettaValore(TFormInsArcFile& f, int v) {
  QCOMPARE(QApplication::focusWidget(), f.Picker());
  Tasto(Qt::Key_Home);
  for (int i = 0; i < v; ++i) Tasto(Qt::Key_Right);
  Tasto(Qt::Key_Space);
  QCOMPARE(f.Picker()->Stato(v), kAccettato);
}

// Every state of the first values of a part.
std::vector<int> Stati(const T_Dati& d) {
  std::vector<int> v;
  for (int i = 0; i <= 15; ++i) v.push_back(d.Dati[static_cast<std::size_t>(i)].Stato);
  return v;
}

std::vector<int> SoloAccettato(int valore) {
  std::vector<int> v(16, kRifiutato);
  v[static_cast<std::size_t>(valore)] = kAccettato;
  return v;
}

}  // namespace

class TestInserimentoColonneFiltro : public QObject {
  Q_OBJECT

 private slots:
  void archiveRangeFillsTheQuadroUpTo999() {
    Ambiente a;
    a.Riempi(997);
    const bool cambiato = Apri(a, this, [&](TFormInsArcFile& f) {
      // The archive is the source, the latest contest both ends.
      QVERIFY(f.RadioArchivio()->isEnabled());
      QVERIFY(f.RadioArchivio()->isChecked());
      QCOMPARE(f.AnnoFinale()->value(), 2021);
      QCOMPARE(f.NumeroFinale()->value(), 3);
      QCOMPARE(f.LabelConteggio()->text(), QStringLiteral("0"));
      // Five contests: from number 49 of 2020.
      Alt(&f, 'z');
      QCOMPARE(QApplication::focusWidget(), f.AnnoIniziale());
      Tasto(Qt::Key_Down);
      QCOMPARE(f.AnnoIniziale()->value(), 2020);
      Tasto(Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), f.NumeroIniziale());
      Scrivi(QStringLiteral("49"));
      QCOMPARE(f.NumeroIniziale()->value(), 49);
      Alt(&f, 'i');
      QCOMPARE(f.LabelConteggio()->text(), QStringLiteral("2"));
      QVERIFY(f.isVisible());
      // Once full, nothing more goes in.
      Alt(&f, 'i');
      QCOMPARE(f.LabelConteggio()->text(), QStringLiteral("2"));
      Alt(&f, 'c');
      QVERIFY(!f.isVisible());
    });
    QVERIFY(cambiato);
    QCOMPARE(a.Quadro().Lista.NumeroDiCondizioni(), kMaxElementiQuadro);
    // The oldest two of the range.
    QCOMPARE(a.Elemento(997).Colonna, a.Vincente(2020, 49));
    QCOMPARE(a.Elemento(998).Colonna, a.Vincente(2020, 50));
  }

  void theEndsOfTheRangeStayInOrder() {
    Ambiente a;
    Apri(a, this, [&](TFormInsArcFile& f) {
      // The last contest moved before the first one takes it along.
      Alt(&f, 'l');
      QCOMPARE(QApplication::focusWidget(), f.AnnoFinale());
      Tasto(Qt::Key_Down);
      QCOMPARE(f.AnnoFinale()->value(), 2020);
      QCOMPARE(f.AnnoIniziale()->value(), 2020);
      QCOMPARE(f.NumeroIniziale()->value(), f.NumeroFinale()->value());
      // The numbers run within the year's contests.
      QCOMPARE(f.NumeroFinale()->maximum(), 50);
      Tasto(Qt::Key_Tab);
      Scrivi(QStringLiteral("50"));
      QCOMPARE(f.NumeroFinale()->value(), 50);
      // And the first one moved past the last one pushes it on.
      Alt(&f, 'z');
      Tasto(Qt::Key_Up);
      QCOMPARE(f.AnnoIniziale()->value(), 2021);
      QCOMPARE(f.NumeroIniziale()->maximum(), 3);
      QCOMPARE(f.AnnoFinale()->value(), 2021);
      QCOMPARE(f.NumeroFinale()->value(), f.NumeroIniziale()->value());
    });
  }

  void columnFileWithAndWithoutScores_data() {
    QTest::addColumn<bool>("conPunti");
    QTest::newRow("senza punteggi") << false;
    QTest::newRow("con punteggi") << true;
  }
  void columnFileWithAndWithoutScores() {
    QFETCH(bool, conPunti);
    Ambiente a;
    const std::vector<T_Colonna> colonne = Colonne(3);
    const QString file = ScriviFile(a.c.Cartelle.Colonne / "tre.Bcl", colonne);
    QString titolo, cartella;
    const bool cambiato = Apri(a, this, [&](TFormInsArcFile& f) {
      Alt(&f, 'f');
      QVERIFY(f.RadioFile()->isChecked());
      test::QuandoAperta<QFileDialog>(this, [&](QFileDialog* d) {
        titolo = d->windowTitle();
        cartella = d->directory().absolutePath();
        ScegliDaTastiera(d, file);
      });
      Alt(&f, 'r');
      QCOMPARE(f.EditFile()->text(), file);
      if (conPunti) {
        Alt(&f, 's');
        QVERIFY(f.CheckPunteggi()->isChecked());
        Tasto(Qt::Key_Tab);
        AccettaValore(f, 2);
      }
      Alt(&f, 'i');
      QCOMPARE(f.LabelConteggio()->text(), QStringLiteral("3"));
      Tasto(Qt::Key_Escape);
    });
    QCOMPARE(titolo, QStringLiteral("Seleziona il File Colonnare"));
    QCOMPARE(cartella, QDir(QString::fromStdString(a.c.Cartelle.Colonne.string())).absolutePath());
    QVERIFY(cambiato);
    QCOMPARE(a.Quadro().Lista.NumeroDiCondizioni(), 3);
    for (int k = 0; k < 3; ++k) {
      const T_ColonnaFiltro& e = a.Elemento(k);
      QCOMPARE(e.Colonna, colonne[static_cast<std::size_t>(k)]);
      QCOMPARE(Stati(e.Punti().Pt), conPunti ? SoloAccettato(2) : std::vector<int>(16, 0));
      QCOMPARE(Stati(e.Punti().Cs), std::vector<int>(16, 0));
    }
  }

  void emptyColumnsWithAndWithoutScores_data() { columnFileWithAndWithoutScores_data(); }
  void emptyColumnsWithAndWithoutScores() {
    QFETCH(bool, conPunti);
    Ambiente a;
    const T_Colonna esistente = Colonne(1)[0];
    a.Filtro(esistente, "già presente");
    const bool cambiato = Apri(a, this, [&](TFormInsArcFile& f) {
      QCOMPARE(f.LabelConteggio()->text(), QStringLiteral("1"));
      Alt(&f, 'v');
      QVERIFY(f.RadioVuote()->isChecked());
      Tasto(Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), f.SpinVuote());
      Scrivi(QStringLiteral("4"));
      if (conPunti) {
        Alt(&f, 's');
        Tasto(Qt::Key_Tab);
        AccettaValore(f, 9);
      }
      Alt(&f, 'i');
      QCOMPARE(f.LabelConteggio()->text(), QStringLiteral("5"));
      Tasto(Qt::Key_Escape);
    });
    QVERIFY(cambiato);
    QCOMPARE(a.Quadro().Lista.NumeroDiCondizioni(), 5);
    QCOMPARE(a.Elemento(0).Colonna, esistente);
    for (int k = 1; k < 5; ++k) {
      QCOMPARE(a.Elemento(k).Colonna, T_Colonna{});
      QCOMPARE(Stati(a.Elemento(k).Punti().Pt),
               conPunti ? SoloAccettato(9) : std::vector<int>(16, 0));
    }
  }

  void modifyWithTheSameCountRewritesAndCloses() {
    Ambiente a;
    const std::vector<T_Colonna> vecchie = Colonne(2);
    a.Filtro(vecchie[0], "uno");
    a.Riempi(1);
    a.Filtro(vecchie[1], "due");
    const std::vector<T_Colonna> nuove = Colonne(2, 10);
    const QString file = ScriviFile(fs::path(a.Cartella("nuove.Bcl").toStdString()), nuove);
    bool chiusa = false;
    const bool cambiato = Apri(a, this, [&](TFormInsArcFile& f) {
      ScriviNomeFile(f, file);
      Alt(&f, 's');
      Tasto(Qt::Key_Tab);
      AccettaValore(f, 5);
      Alt(&f, 'm');
      chiusa = !f.isVisible();
    });
    QVERIFY(chiusa);
    QVERIFY(cambiato);
    QCOMPARE(a.Quadro().Lista.NumeroDiCondizioni(), 3);
    QCOMPARE(a.Elemento(0).Colonna, nuove[0]);
    QCOMPARE(a.Elemento(2).Colonna, nuove[1]);
    QCOMPARE(a.Elemento(0).Etichetta.Testo(), std::string("uno"));
    QCOMPARE(a.Elemento(2).Etichetta.Testo(), std::string("due"));
    QCOMPARE(Stati(a.Elemento(2).Punti().Pt), SoloAccettato(5));
  }

  void modifyWithADifferentCountChangesNothing() {
    Ambiente a;
    const std::vector<T_Colonna> vecchie = Colonne(2);
    a.Filtro(vecchie[0], "uno");
    a.Filtro(vecchie[1], "due");
    const std::string prima = a.Immagine();
    const QString file = ScriviFile(fs::path(a.Cartella("tre.Bcl").toStdString()), Colonne(3, 5));
    QStringList messaggi;
    const bool cambiato = Apri(a, this, [&](TFormInsArcFile& f) {
      ScriviNomeFile(f, file);
      Alt(&f, 's');
      {
        test::TRispostaOk ok;
        Alt(&f, 'm');
        messaggi << ok.testo;
      }
      QVERIFY(f.isVisible());
      // Three empty columns do not match two filter columns either.
      Alt(&f, 'v');
      Tasto(Qt::Key_Tab);
      Scrivi(QStringLiteral("3"));
      {
        test::TRispostaOk ok;
        Alt(&f, 'm');
        messaggi << ok.testo;
      }
      QVERIFY(f.isVisible());
      QCOMPARE(f.LabelConteggio()->text(), QStringLiteral("2"));
    });
    QCOMPARE(messaggi, QStringList({kNumeroDiverso, kNumeroDiverso}));
    QVERIFY(!cambiato);
    QVERIFY2(a.Immagine() == prima, "the Quadro's record changed");
  }

  void anUnreadableColumnFileChangesNothing_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("troncato") << QStringLiteral("troncato");
    QTest::newRow("mancante") << QStringLiteral("mancante");
    QTest::newRow("cartella") << QStringLiteral("cartella");
    QTest::newRow("nessun nome") << QString();
  }
  void anUnreadableColumnFileChangesNothing() {
    QFETCH(QString, caso);
    Ambiente a;
    // As many filter columns as the file's whole records: only the reading
    // can refuse "Modifica".
    a.Filtro(Colonne(1)[0], "uno");
    a.Filtro(Colonne(1, 1)[0], "due");
    QString file;
    if (caso == QStringLiteral("troncato")) {
      file = ScriviFile(fs::path(a.Cartella("troncato.Bcl").toStdString()), Colonne(2, 7), 5);
    } else if (caso == QStringLiteral("mancante")) {
      file = a.Cartella("mancante.Bcl");
    } else if (caso == QStringLiteral("cartella")) {
      file = a.Cartella("");
    }
    const std::string prima = a.Immagine();
    QStringList messaggi;
    const bool cambiato = Apri(a, this, [&](TFormInsArcFile& f) {
      if (file.isEmpty()) {
        Alt(&f, 'f');
      } else {
        ScriviNomeFile(f, file);
      }
      for (char comando : {'i', 'm'}) {
        test::TRispostaOk ok;
        Alt(&f, comando);
        messaggi << ok.testo;
        QVERIFY(f.isVisible());
      }
      QCOMPARE(f.LabelConteggio()->text(), QStringLiteral("2"));
    });
    QCOMPARE(messaggi.size(), 2);
    for (const QString& m : messaggi) QVERIFY2(m.startsWith(kErroreLettura), qPrintable(m));
    QVERIFY(!cambiato);
    QVERIFY2(a.Immagine() == prima, "the Quadro's record changed");
  }

  void withoutAnArchiveTheArchiveIsNoSource() {
    Ambiente a;
    a.c.Archivio.CancellaLista();
    const bool cambiato = Apri(a, this, [&](TFormInsArcFile& f) {
      QVERIFY(!f.RadioArchivio()->isEnabled());
      QVERIFY(f.RadioFile()->isChecked());
      QVERIFY(!f.AnnoIniziale()->isEnabled());
      QVERIFY(!f.NumeroFinale()->isEnabled());
      Alt(&f, 'a');
      QVERIFY(!f.RadioArchivio()->isChecked());
      Alt(&f, 'v');
      Alt(&f, 'i');
      QCOMPARE(f.LabelConteggio()->text(), QStringLiteral("1"));
    });
    QVERIFY(cambiato);
    QCOMPARE(a.Quadro().Lista.NumeroDiCondizioni(), 1);
  }

  void openedTwiceWorksBothTimes() {
    Ambiente a;
    for (int volta = 1; volta <= 2; ++volta) {
      QString prima;
      const bool cambiato = Apri(a, this, [&](TFormInsArcFile& f) {
        prima = f.LabelConteggio()->text();
        Alt(&f, 'v');
        Tasto(Qt::Key_Tab);
        Scrivi(QStringLiteral("2"));
        Alt(&f, 'i');
        Tasto(Qt::Key_Escape);
      });
      QVERIFY(cambiato);
      QCOMPARE(prima, QString::number(2 * (volta - 1)));
      QCOMPARE(a.Quadro().Lista.NumeroDiCondizioni(), 2 * volta);
    }
  }

  void layoutFitsAtTheSmallestSize() {
    Ambiente a;
    TFormInsArcFile f(a.c, a.Quadro());
    f.adjustSize();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    for (const bool minima : {false, true}) {
      if (minima) f.resize(f.minimumSizeHint());
      QCoreApplication::processEvents();
      for (QWidget* w : f.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&f) || w->isWindow()) continue;
        const QString chi = QString::fromLatin1(w->metaObject()->className()) + " " +
                            w->objectName() + (minima ? " (minima)" : "");
        const QRect r(w->mapTo(&f, QPoint(0, 0)), w->size());
        QVERIFY2(f.rect().contains(r), qPrintable(chi));
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w)) {
          QVERIFY2(w->width() >= w->minimumSizeHint().width(), qPrintable(chi));
        }
        if (auto* p = qobject_cast<TGraphpt*>(w)) {
          QVERIFY2(p->width() >= p->sizeHint().width(), qPrintable(chi));
        }
      }
    }
    // The picker runs over 0..the column length.
    QCOMPARE(f.Picker()->PtIniziale(), 0);
    QCOMPARE(f.Picker()->PtTotali(), 10);
  }
};

QTEST_MAIN(TestInserimentoColonneFiltro)
#include "test_inserimento_colonne_filtro.moc"
