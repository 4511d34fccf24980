// The dialogs of the groups of conditions, driven offscreen: moving through
// the copies stores the one shown and a copy that does not hold keeps the
// user on it; copies are added and deleted; "Annulla" and Esc change
// nothing; the sequence editor refuses what cannot be a sequence; the
// statistics buttons follow the rules of each dialog; and conditions set
// through the dialogs develop, in calvendo-cli, into exactly the columns a
// filter written here keeps.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "cli/Comandi.h"
#include "conditions/CondizioniArchivio.h"
#include "conditions/CondizioniSegni.h"
#include "conditions/CondizioniValori.h"
#include "conditions/ProposteGruppi.h"
#include "document/Contesto.h"
#include "model/AmbienteColonne.h"
#include "model/Data.h"
#include "model/FileBinario.h"
#include "tests/Aiuti.h"
#include "tests/ui/AiutiFinestre.h"
#include "ui/ControlliPronostico.h"
#include "ui/DialoghiGruppo.h"
#include "ui/EditColonna.h"
#include "ui/FormColonneFiltro.h"
#include "ui/FormConsecutivita.h"
#include "ui/FormPuntiSquadra.h"
#include "ui/FormRipetizioni.h"
#include "ui/FormSequele.h"
#include "ui/FormValori.h"
#include "ui/GestoreGrid.h"
#include "ui/GraphPt.h"
#include "ui/PannelloScelta.h"

using namespace calvendo;
using namespace calvendo::ui;
using calvendo::test::P;
using calvendo::test::TRispostaOk;

namespace {

namespace fs = std::filesystem;

// Nine matches played (5 + 3 + 1), developed at 8: 1,053 columns.
constexpr const char* kPronostico = "1X 1X 2 1X2 1 . 1 X 1 . . . 0-0+A . .";
constexpr int kLunghezza = 8;
// Six sign matches: the archive analysis is possible.
constexpr const char* kPronosticoAnalizzabile = "1X2 1X2 1X2 . . . 1X2 1X2 1X2 . . . 0-0+1-0 . .";

// Contests whose winning signs are drawn from a fixed seed.
void ArchivioDiProva(T_ArchivioColonne& a, int concorsi, unsigned seme) {
  a.CancellaLista();
  std::mt19937 rng(seme);
  for (int i = 0; i < concorsi; ++i) {
    T_Concorso c;
    c.Data = DataDaGiorno(2021, 1 + static_cast<unsigned>(i / 4), 1 + 7 * (i % 4));
    c.Numero = static_cast<std::uint8_t>(1 + i);
    for (int pos : kPosizioniPartite) {
      if (pos <= 20) {
        c.Colonna.Segni[static_cast<std::size_t>(pos)] =
            static_cast<std::uint8_t>(1u << (rng() % 3));
      } else {
        c.Colonna.ImpostaMaschera(pos, 1u << (rng() % 16));
      }
    }
    a.Inserisci(c);
  }
}

using CartelleUtenteDiProva = calvendo::test::TCartelleUtenteDiProva;

// The program's objects around a system on kPronostico developed at 8, with
// a small archive.
struct Ambiente {
  Ambiente() {
    ArchivioDiProva(c.Archivio, 6, 7);
    c.Elaborazione.LunghezzaColonna = kLunghezza;
    Sistema().Pronostico = P(kPronostico);
  }
  T_Sistema& Sistema() { return *c.Sistema; }
  T_CondizionatoreMultiplo& Gruppo(int codice) {
    return dynamic_cast<T_CondizionatoreMultiplo&>(
        *c.Condizionamenti->Gestore.ListaCondizioni[static_cast<std::size_t>(codice)]);
  }
  // A new element of the group, appended to it.
  template <class T>
  T& NuovoElemento(int gruppo) {
    auto e = c.Condizionamenti->Gestore.AllocaVistaObj(static_cast<std::uint8_t>(gruppo));
    T& r = dynamic_cast<T&>(*e);
    Gruppo(gruppo).Lista.AggiungeCondizione(std::move(e));
    return r;
  }
  template <class T>
  T& Elemento(int gruppo, int i) {
    return dynamic_cast<T&>(*Gruppo(gruppo).Lista.Elementi().at(static_cast<std::size_t>(i)));
  }
  std::size_t Elementi(int gruppo) { return Gruppo(gruppo).Lista.Elementi().size(); }

  // Saves the system, develops it with calvendo-cli and reads the columns
  // it wrote.
  std::vector<T_Colonna> SviluppoDaRigaDiComando() {
    const fs::path base = dir.path().toStdString();
    CartelleUtenteDiProva utente(base);
    std::string errore;
    fs::create_directories(base / "archivio");
    if (!c.Archivio.Salva(base / "archivio", &errore)) {
      qWarning("%s", errore.c_str());
      return {};
    }
    TConfigurazione configurazione;
    configurazione.AccorpamentoAut = false;
    if (!configurazione.Salva(base / "prova.Cfg", c.Archivio)) return {};
    Sistema().NomeSistema = (base / "prova.Bvs").string();
    if (!Sistema().Salva(&errore)) {
      qWarning("%s", errore.c_str());
      return {};
    }
    const fs::path uscita = base / "uscita.Bcl";
    std::ostringstream out, err;
    const int stato = cli::Esegui({"develop", Sistema().NomeSistema, "-o", uscita.string(),
                                   "--config", (base / "prova.Cfg").string(), "--archive",
                                   (base / "archivio" / kNomeFileArchivio).string()},
                                  out, err);
    if (stato != 0) {
      qWarning("calvendo-cli: %s", err.str().c_str());
      return {};
    }
    TAmbienteColonneFisso amb;
    amb.Lunghezza = kLunghezza;
    T_GestoreListaColonne letta(amb);
    if (!letta.CaricaDaPercorso(uscita)) return {};
    return test::Colonne(letta);
  }

  QTemporaryDir dir;
  TContestoProgramma c{test::CartelleDiProva(dir.path().toStdString())};
};

// Columns compared as a set (the development lists them in its own order).
std::vector<T_Colonna> Ordinate(std::vector<T_Colonna> v) {
  std::sort(v.begin(), v.end(), [](const T_Colonna& a, const T_Colonna& b) {
    return std::memcmp(&a, &b, sizeof(T_Colonna)) < 0;
  });
  return v;
}

// Every column of the forecast that keep accepts.
template <class F>
std::vector<T_Colonna> FiltroDiretto(F&& keep) {
  std::vector<T_Colonna> r;
  for (const T_Colonna& c : test::Elenco(P(kPronostico), kLunghezza)) {
    if (keep(c)) r.push_back(c);
  }
  return r;
}

// The record of a condition as the system file holds it.
std::string Immagine(const T_Cond_Common& c, const QTemporaryDir& dir) {
  const fs::path p = fs::path(dir.path().toStdString()) / "immagine.bin";
  {
    TFileBinario f(p, TFileBinario::Modo::Scrittura);
    if (!c.Salva(f)) return "(non salvata)";
  }
  std::ifstream in(p, std::ios::binary);
  std::ostringstream o;
  o << in.rdbuf();
  return o.str();
}

// The dialog as ModificaGruppo shows it, loaded and shown but not modal.
template <class T>
std::unique_ptr<T> Apri(Ambiente& a, T_Cond_Common& c, bool singolo = false) {
  std::unique_ptr<TDialogoGruppo> d = CreaDialogoGruppo(nullptr, a.c, c, singolo);
  auto* tipo = dynamic_cast<T*>(d.get());
  if (tipo == nullptr) return nullptr;
  d.release();
  std::unique_ptr<T> r(tipo);
  r->Inizializza();
  r->show();
  return r;
}

QString Numero(TDialogoGruppo& d) {
  return d.LabelNumero()->text();
}

void Clic(QAbstractButton* b) {
  QTest::mouseClick(b, Qt::LeftButton);
}

// Types a sign into field i of the sequence editor (empty text: erases it).
void Scrivi(TEditSequela& e, int i, const QString& testo) {
  TEditSegno* campo = e.Campo(i);
  campo->setFocus();
  campo->selectAll();
  if (testo.isEmpty()) {
    QTest::keyClick(campo, Qt::Key_Delete);
    // Erasing is an edit of the user's too.
    emit campo->textEdited(campo->text());
  } else {
    QTest::keyClicks(campo, testo);
  }
}

// An accepted interval typed in the grid of an interval editor.
void Intervallo(TGestoreGrid& g, int i, const QString& minimo, const QString& massimo) {
  g.Griglia()->item(0, i)->setText(minimo);
  g.Griglia()->item(1, i)->setText(massimo);
}

// Longest run of sign s in the 20 sign slots: other signs break it, empty
// slots do not.
int SerieMassima(const T_Colonna& c, std::uint8_t s) {
  int serie = 0, massima = 0;
  for (std::size_t p = 1; p <= 20; ++p) {
    if (c.Segni[p] == s) {
      massima = std::max(massima, ++serie);
    } else if (c.Segni[p] != 0) {
      serie = 0;
    }
  }
  return massima;
}

int Quanti(const T_Colonna& c, std::uint8_t s) {
  int n = 0;
  for (std::size_t p = 1; p <= 20; ++p) n += c.Segni[p] == s;
  return n;
}

// Signs of the column equal to those of the winning column.
int Ripetuti(const T_Colonna& c, const T_Colonna& vincente) {
  int n = 0;
  for (std::size_t p = 1; p <= 20; ++p) n += c.Segni[p] != 0 && c.Segni[p] == vincente.Segni[p];
  return n;
}

}  // namespace

class TestDialoghiGruppo : public QObject {
  Q_OBJECT

 private slots:
  // Moving to another copy stores the one shown; the group itself changes
  // only with "OK", and then every copy goes into it.
  void navigationStoresTheShownCopy() {
    Ambiente a;
    a.NuovoElemento<T_SegniConsecutivi>(6).Segno = kSegno1;
    a.NuovoElemento<T_SegniConsecutivi>(6).Segno = kSegno2;
    a.Sistema().Modificato = false;
    auto d = Apri<TFormConsecutivita>(a, a.Gruppo(6));
    QVERIFY(d);
    QCOMPARE(Numero(*d), QStringLiteral("1 / 2"));
    QVERIFY(d->PulsanteSegno(0)->isChecked());

    Clic(d->PulsanteSegno(1));
    d->PickerNumero()->CliccaValore(5);
    Clic(d->PulsanteSuccessivo());
    QCOMPARE(Numero(*d), QStringLiteral("2 / 2"));
    QVERIFY(d->PulsanteSegno(2)->isChecked());
    QCOMPARE(d->PickerNumero()->Stato(5), kRifiutato);

    Clic(d->PulsantePrimo());
    QCOMPARE(Numero(*d), QStringLiteral("1 / 2"));
    QVERIFY(d->PulsanteSegno(1)->isChecked());
    QCOMPARE(d->PickerNumero()->Stato(5), kAccettato);
    // Not yet in the group.
    QCOMPARE(a.Elemento<T_SegniConsecutivi>(6, 0).Segno, kSegno1);

    Clic(d->PulsanteOk());
    QVERIFY(d->Memorizzato());
    QVERIFY(!d->isVisible());
    QCOMPARE(a.Elementi(6), std::size_t{2});
    QCOMPARE(a.Elemento<T_SegniConsecutivi>(6, 0).Segno, kSegnoX);
    QCOMPARE(a.Elemento<T_SegniConsecutivi>(6, 0).NumSegni().Pt.Stato(5), kAccettato);
    QCOMPARE(a.Elemento<T_SegniConsecutivi>(6, 1).Segno, kSegno2);
    QVERIFY(a.Sistema().Modificato);
  }

  // A copy that does not hold keeps the user on it: navigation, adding a
  // copy and "OK" all stop at the message.
  void aFaultyCopyKeepsTheUserOnIt() {
    Ambiente a;
    a.NuovoElemento<T_Sequela>(7);
    a.NuovoElemento<T_Sequela>(7);
    auto d = Apri<TFormSequele>(a, a.Gruppo(7));
    QVERIFY(d);
    Clic(d->PulsanteTipo(1));
    Scrivi(*d->EditSequela(), 0, QStringLiteral("1"));
    Scrivi(*d->EditSequela(), 2, QStringLiteral("X"));

    for (QAbstractButton* b : {static_cast<QAbstractButton*>(d->PulsanteSuccessivo()),
                               static_cast<QAbstractButton*>(d->PulsanteUltimo()),
                               static_cast<QAbstractButton*>(d->PulsanteAggiungi()),
                               static_cast<QAbstractButton*>(d->PulsanteOk())}) {
      TRispostaOk risposta;
      Clic(b);
      QCOMPARE(risposta.testo, QStringLiteral("La sequela non è contigua."));
      QCOMPARE(Numero(*d), QStringLiteral("1 / 2"));
      QVERIFY(d->isVisible());
    }
    QVERIFY(!d->Memorizzato());
    QCOMPARE(a.Elemento<T_Sequela>(7, 0).Lunghezza, 0);

    // Mended, the copy goes.
    Scrivi(*d->EditSequela(), 1, QStringLiteral("2"));
    QCOMPARE(d->SpinLunghezza()->value(), 3);
    Clic(d->PulsanteSuccessivo());
    QCOMPARE(Numero(*d), QStringLiteral("2 / 2"));
    Clic(d->PulsanteOk());
    QVERIFY(d->Memorizzato());
    const T_Sequela& s = a.Elemento<T_Sequela>(7, 0);
    QCOMPARE(s.Tipo, 1);
    QCOMPARE(s.Lunghezza, 3);
    QCOMPARE(s.Sequela.Segni[1], kSegno1);
    QCOMPARE(s.Sequela.Segni[2], kSegno2);
    QCOMPARE(s.Sequela.Segni[3], kSegnoX);
    QCOMPARE(s.Sequela.Segni[4], std::uint8_t{0});
  }

  // The given sequence: what is refused, with which message, when stored
  // and before the statistics; what is stored.
  void sequencePatternChecks_data() {
    QTest::addColumn<QStringList>("campi");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("statistiche");
    const QString buco = QStringLiteral("La sequela non è contigua.");
    QTest::newRow("gap") << QStringList{"1", "", "X"} << buco << buco;
    QTest::newRow("gap at the start") << QStringList{"", "1", "X"} << buco << buco;
    QTest::newRow("one sign") << QStringList{"2"}
                              << QStringLiteral("La Lunghezza della sequela è inferiore a due.")
                              << QStringLiteral("La lunghezza della sequela è inferiore a due.");
    QTest::newRow("no sign") << QStringList{}
                             << QStringLiteral("La Lunghezza della sequela è inferiore a due.")
                             << QStringLiteral("La lunghezza della sequela è inferiore a due.");
    QTest::newRow("two signs") << QStringList{"X", "X"} << QString() << QString();
  }
  void sequencePatternChecks() {
    QFETCH(QStringList, campi);
    QFETCH(QString, messaggio);
    QFETCH(QString, statistiche);
    Ambiente a;
    a.Sistema().Pronostico = P(kPronosticoAnalizzabile);
    a.c.Archivio.ImpostaMaschera(a.Sistema().Pronostico);
    auto d = Apri<TFormSequele>(a, a.Gruppo(7));
    QVERIFY(d);
    QCOMPARE(Numero(*d), QStringLiteral("1 / 1"));
    Clic(d->PulsanteTipo(1));
    for (int i = 0; i < campi.size(); ++i) Scrivi(*d->EditSequela(), i, campi[i]);
    QVERIFY(d->PulsanteArchivio()->isEnabled());
    if (!statistiche.isEmpty()) {
      // The statistics refuse before any window opens.
      TRispostaOk risposta;
      Clic(d->PulsanteArchivio());
      QCOMPARE(risposta.testo, statistiche);
      const QWidgetList finestre = QApplication::topLevelWidgets();
      QCOMPARE(
          std::count_if(finestre.begin(), finestre.end(),
                        [](QWidget* w) { return w->isVisible() && qobject_cast<QDialog*>(w); }),
          1);
    }
    TRispostaOk risposta;
    Clic(d->PulsanteOk());
    if (messaggio.isEmpty()) {
      QVERIFY(d->Memorizzato());
      QCOMPARE(a.Elementi(7), std::size_t{1});
      QCOMPARE(a.Elemento<T_Sequela>(7, 0).Lunghezza, static_cast<std::int32_t>(campi.size()));
    } else {
      QCOMPARE(risposta.testo, messaggio);
      QVERIFY(d->isVisible());
      QCOMPARE(a.Elementi(7), std::size_t{0});
    }
  }

  // The step buttons: "N" follows the length, "X" takes the free fields.
  void sequenceSteps() {
    Ambiente a;
    auto d = Apri<TFormSequele>(a, a.Gruppo(7));
    QVERIFY(d);
    Clic(d->PulsanteTipo(3));
    d->SpinLunghezza()->setValue(4);
    Clic(d->PulsantePasso(QStringLiteral("N")));
    QVERIFY(!d->SpinPassoTrovata()->isEnabled());
    QCOMPARE(d->SpinPassoTrovata()->value(), 4);
    Clic(d->PulsanteAggiungi());
    Clic(d->PulsanteTipo(6));
    Clic(d->PulsantePasso(QStringLiteral("X")));
    d->SpinPassoTrovata()->setValue(2);
    d->SpinPassoNonTrovata()->setValue(3);
    Clic(d->PulsanteOk());
    QVERIFY(d->Memorizzato());
    const T_Sequela& b = a.Elemento<T_Sequela>(7, 0);
    QCOMPARE(b.Tipo, 3);
    QCOMPARE(b.Lunghezza, 4);
    QCOMPARE(b.PassoTrovata, 4);
    QCOMPARE(b.PassoNonTrovata, 1);
    const T_Sequela& j = a.Elemento<T_Sequela>(7, 1);
    QCOMPARE(j.Tipo, 6);
    QCOMPARE(j.PassoTrovata, 2);
    QCOMPARE(j.PassoNonTrovata, 3);

    // Shown again, the step buttons come back from the numbers.
    auto e = Apri<TFormSequele>(a, a.Gruppo(7));
    QVERIFY(e->PulsantePasso(QStringLiteral("N"))->isChecked());
    Clic(e->PulsanteSuccessivo());
    QVERIFY(e->PulsantePasso(QStringLiteral("X"))->isChecked());
    QCOMPARE(e->SpinPassoNonTrovata()->value(), 3);
  }

  // Adding and deleting copies; a group without elements shows one new
  // copy; deleting the last copy does nothing; a copy that does not hold is
  // not left for a new one.
  void addAndDelete() {
    Ambiente a;
    auto d = Apri<TFormValori>(a, a.Gruppo(8));
    QVERIFY(d);
    QCOMPARE(Numero(*d), QStringLiteral("1 / 1"));
    QVERIFY(!d->PulsanteElimina()->isEnabled());
    d->Pannello()->Scegli(0);
    Clic(d->PulsanteAggiungi());
    QCOMPARE(Numero(*d), QStringLiteral("2 / 2"));
    d->Pannello()->Scegli(1);
    Clic(d->PulsanteAggiungi());
    QCOMPARE(Numero(*d), QStringLiteral("3 / 3"));
    Clic(d->PulsantePrecedente());
    QCOMPARE(Numero(*d), QStringLiteral("2 / 3"));
    QVERIFY(d->PulsanteElimina()->isEnabled());
    Clic(d->PulsanteElimina());
    QCOMPARE(Numero(*d), QStringLiteral("2 / 2"));

    // Not a number: the editor's message, no new copy.
    Intervallo(*d->Intervalli(), 0, QStringLiteral("abc"), QString());
    {
      TRispostaOk risposta;
      Clic(d->PulsanteAggiungi());
      QVERIFY(risposta.testo.startsWith(QStringLiteral("Errore nel valore minimo")));
    }
    QCOMPARE(Numero(*d), QStringLiteral("2 / 2"));
    Intervallo(*d->Intervalli(), 0, QString(), QString());

    Clic(d->PulsanteOk());
    QVERIFY(d->Memorizzato());
    QCOMPARE(a.Elementi(8), std::size_t{2});
    // The first copy chose match 1, the third (now the second) nothing.
    QVERIFY(a.Elemento<T_CondValori>(8, 0).Partite[1]);
    QVERIFY(!a.Elemento<T_CondValori>(8, 1).Partite[1]);
    QVERIFY(!a.Elemento<T_CondValori>(8, 1).Partite[2]);
  }

  // "Annulla", Esc and the close box store nothing, also after "Azzera ",
  // added copies and deleted ones.
  void cancelLeavesTheGroupUnchanged() {
    Ambiente a;
    auto& r = a.NuovoElemento<T_Ripetizioni>(5);
    r.ConcorsiPrecedenti = {1, 3};
    r.Punti.ImpostaStato(true, 2, kAccettato);
    a.NuovoElemento<T_Ripetizioni>(5).TipoSomma = true;
    const std::string prima = Immagine(a.Gruppo(5), a.dir);
    a.Sistema().Modificato = false;
    for (int modo = 0; modo < 3; ++modo) {
      auto d = Apri<TFormRipetizioni>(a, a.Gruppo(5));
      QVERIFY(d);
      d->ListaDistanze()->item(9)->setCheckState(Qt::Checked);
      Clic(d->PulsanteAzzera());
      Clic(d->PulsanteSuccessivo());
      Clic(d->PulsanteElimina());
      Clic(d->PulsanteAggiungi());
      if (modo == 0) Clic(d->PulsanteAnnulla());
      if (modo == 1) QTest::keyClick(d.get(), Qt::Key_Escape);
      if (modo == 2) d->close();
      QVERIFY(!d->isVisible());
      QVERIFY(!d->Memorizzato());
      QCOMPARE(Immagine(a.Gruppo(5), a.dir), prima);
      QVERIFY(!a.Sistema().Modificato);
    }
  }

  // Opened on one element (from a Quadro): no navigation, "Stato" is the
  // element's, "OK" stores into the element.
  void elementOpenedAlone() {
    Ambiente a;
    auto& e = a.NuovoElemento<T_PuntiSquadra>(10);
    auto d = Apri<TFormPuntiSquadra>(a, e, true);
    QVERIFY(d);
    QVERIFY(!d->PannelloNavigazione()->isVisible());
    QVERIFY(d->Stato()->Attivato());
    d->Stato()->PulsanteDisattivato()->click();
    d->Pannello()->Scegli(2, 1);
    d->PickerPunti()->CliccaValore(3);
    Clic(d->PulsanteOk());
    QVERIFY(d->Memorizzato());
    QVERIFY(!e.Attivo);
    QVERIFY(e.Squadre[3].FuoriCasa);
    QVERIFY(!e.Squadre[3].Casa);
    QCOMPARE(e.Punteggi().Pt.Stato(3), kAccettato);
    QVERIFY(a.Gruppo(10).Attivo);
  }

  // With automatic recalculation, the edits of "Punti Squadra" are
  // previewed with the values shown; those of the other dialogs are not;
  // the group keeps its values until "OK".
  void onlyTeamPointsPreviewEdits() {
    Ambiente a;
    a.c.Elaborazione.UsaRicalcolo = true;
    int ricalcoli = 0;
    bool squadraVista = false;
    a.c.EseguiRicalcolo = [&](T_Sistema&) {
      ++ricalcoli;
      const auto& l = a.Gruppo(10).Lista.Elementi();
      squadraVista = !l.empty() && dynamic_cast<const T_PuntiSquadra&>(*l[0]).Squadre[1].Casa;
    };
    {
      auto d = Apri<TFormPuntiSquadra>(a, a.Gruppo(10));
      d->Pannello()->Scegli(0, 0);
      QCOMPARE(ricalcoli, 1);
      QVERIFY(squadraVista);
      d->PickerPunti()->CliccaValore(3);
      QCOMPARE(ricalcoli, 2);
      QCOMPARE(a.Elementi(10), std::size_t{0});
      Clic(d->PulsanteAnnulla());
    }
    ricalcoli = 0;
    auto v = Apri<TFormValori>(a, a.Gruppo(8));
    v->Pannello()->Scegli(0);
    Intervallo(*v->Intervalli(), 0, QStringLiteral("1"), QStringLiteral("5"));
    auto c = Apri<TFormConsecutivita>(a, a.Gruppo(6));
    c->PickerNumero()->CliccaValore(2);
    Clic(c->PulsanteSegno(2));
    QCOMPARE(ricalcoli, 0);
  }

  // "Archivio" and "Analisi" of "Ripetizioni": with the archive analysis
  // possible, exactly one distance, or the sum of at least one; in sum mode
  // without intervals the statistics refuse.
  void repetitionStatisticsButtons() {
    Ambiente a;
    a.Sistema().Pronostico = P(kPronosticoAnalizzabile);
    a.c.Archivio.ImpostaMaschera(a.Sistema().Pronostico);
    auto d = Apri<TFormRipetizioni>(a, a.Gruppo(5));
    QVERIFY(d);
    // The default copy: distance 1.
    QCOMPARE(d->DistanzeScelte(), std::vector<std::int32_t>{1});
    QVERIFY(d->PulsanteArchivio()->isEnabled());
    d->ListaDistanze()->item(2)->setCheckState(Qt::Checked);
    QVERIFY(!d->PulsanteArchivio()->isEnabled());
    QVERIFY(!d->PulsanteAnalisi()->isEnabled());
    d->CheckSomma()->setChecked(true);
    QVERIFY(d->PulsanteArchivio()->isEnabled());
    QVERIFY(d->RiquadroSomma()->isVisible());
    QVERIFY(!d->PickerPunti()->isVisible());
    {
      TRispostaOk risposta;
      Clic(d->PulsanteAnalisi());
      QCOMPARE(risposta.testo, QStringLiteral("Non è stato impostato alcun intervallo."));
    }
    for (int r : {0, 2}) d->ListaDistanze()->item(r)->setCheckState(Qt::Unchecked);
    QVERIFY(!d->PulsanteArchivio()->isEnabled());
    d->CheckSomma()->setChecked(false);
    QVERIFY(!d->PulsanteArchivio()->isEnabled());
    Clic(d->PulsantePrimi(1));
    QVERIFY(d->PulsanteArchivio()->isEnabled());

    // Without the analysis no button, whatever the distances.
    a.Sistema().Pronostico = P(kPronostico);
    a.c.Archivio.ImpostaMaschera(a.Sistema().Pronostico);
    auto e = Apri<TFormRipetizioni>(a, a.Gruppo(5));
    QVERIFY(!e->PulsanteArchivio()->isEnabled());
  }

  // The quick distance buttons check the first n distances, and only when
  // the archive holds more than n contests.
  void repetitionQuickButtons() {
    Ambiente a;
    ArchivioDiProva(a.c.Archivio, 25, 3);
    auto d = Apri<TFormRipetizioni>(a, a.Gruppo(5));
    QVERIFY(d);
    for (int n : {1, 10, 20}) QVERIFY(d->PulsantePrimi(n)->isEnabled());
    for (int n : {30, 40, 50, 100, 200}) QVERIFY(!d->PulsantePrimi(n)->isEnabled());
    QCOMPARE(d->PulsantePrimi(100)->text(), QStringLiteral("100 "));
    d->ListaDistanze()->item(150)->setCheckState(Qt::Checked);
    Clic(d->PulsantePrimi(10));
    std::vector<std::int32_t> dieci(10);
    std::iota(dieci.begin(), dieci.end(), 1);
    QCOMPARE(d->DistanzeScelte(), dieci);
  }

  // "Ricalcola": the smallest and largest sum over every column of the
  // forecast, as the columns themselves give them; only for a forecast
  // source.
  void recalculateGivesTheRangeOfTheForecastColumns_data() {
    QTest::addColumn<QString>("pronostico");
    QTest::addColumn<int>("lunghezza");
    QTest::addColumn<QList<int>>("distanze");
    QTest::newRow("two contests") << QString::fromLatin1(kPronostico) << 8 << QList<int>{1, 2};
    QTest::newRow("length 7, three results")
        << QStringLiteral("1X2 1 X 12 . . 1X 2 X2 1 . . 0-0+1-1 1-0 A") << 7
        << QList<int>{1, 3, 5, 6};
    QTest::newRow("length 10") << QStringLiteral("1X 1X 2 1X2 1 X 1 X 1X2 2 . . 0-0 1-1 .") << 10
                               << QList<int>{2};
  }
  void recalculateGivesTheRangeOfTheForecastColumns() {
    QFETCH(QString, pronostico);
    QFETCH(int, lunghezza);
    QFETCH(QList<int>, distanze);
    Ambiente a;
    a.c.Elaborazione.LunghezzaColonna = lunghezza;
    a.Sistema().Pronostico = P(pronostico.toStdString());
    auto d = Apri<TFormRipetizioni>(a, a.Gruppo(5));
    QVERIFY(d);
    d->CheckSomma()->setChecked(true);
    d->ListaDistanze()->item(0)->setCheckState(Qt::Unchecked);
    for (int k : distanze) d->ListaDistanze()->item(k - 1)->setCheckState(Qt::Checked);
    QVERIFY(d->PulsanteRicalcola()->isEnabled());
    Clic(d->PulsanteRicalcola());

    const int n = a.c.Archivio.NumeroDiConcorsi();
    int minimo = 1000, massimo = -1;
    for (const T_Colonna& c : test::Elenco(P(pronostico.toStdString()), lunghezza)) {
      int somma = 0;
      for (int k : distanze) somma += Ripetuti(c, a.c.Archivio.Concorso(n - k).Colonna);
      minimo = std::min(minimo, somma);
      massimo = std::max(massimo, somma);
    }
    QVERIFY(massimo >= 0);
    QCOMPARE(d->EditMinimo()->text(), QString::number(minimo));
    QCOMPARE(d->EditMassimo()->text(), QString::number(massimo));
    // Another distance: the range shown no longer holds.
    d->ListaDistanze()->item(99)->setCheckState(Qt::Checked);
    QCOMPARE(d->EditMinimo()->text(), QString());

    a.Sistema().Sorgente.Provenienza = kProvenienzaArchivio;
    auto e = Apri<TFormRipetizioni>(a, a.Gruppo(5));
    e->CheckSomma()->setChecked(true);
    QVERIFY(!e->PulsanteRicalcola()->isEnabled());
  }

  // "B", "V", "S": per match, the sign of highest, second and lowest
  // percentage, equal ones in the order 1, X, 2; matches without
  // percentages stay empty; the exact scores stay as they were.
  void filterColumnFromThePercentages() {
    Ambiente a;
    T_Valori& pc = a.Sistema().Picchetto;
    pc[1] = {50, 30, 20};
    pc[2] = {20, 30, 50};
    pc[3] = {40, 40, 20};  // "1" and "X" equal
    pc[11] = {30, 40, 30};
    pc[16] = {34, 33, 33};
    auto d = Apri<TFormColonneFiltro>(a, a.Gruppo(11));
    QVERIFY(d);
    T_Colonna risultati{};
    risultati.Risultati[1] = 0x5;
    d->Risultati()->SetPronostico(risultati);
    struct Atteso {
      QToolButton* pulsante;
      std::uint8_t s1, s2, s3, s11, s16;
    };
    for (const Atteso& x : {Atteso{d->PulsanteB(), kSegno1, kSegno2, kSegno1, kSegnoX, kSegno1},
                            Atteso{d->PulsanteV(), kSegnoX, kSegnoX, kSegnoX, kSegno1, kSegnoX},
                            Atteso{d->PulsanteS(), kSegno2, kSegno1, kSegno2, kSegno2, kSegno2}}) {
      Clic(x.pulsante);
      const T_Colonna& c = d->EditColonna()->Colonna();
      QCOMPARE(c.Segni[1], x.s1);
      QCOMPARE(c.Segni[2], x.s2);
      QCOMPARE(c.Segni[3], x.s3);
      QCOMPARE(c.Segni[11], x.s11);
      QCOMPARE(c.Segni[16], x.s16);
      QCOMPARE(c.Segni[4], std::uint8_t{0});
      QCOMPARE(d->EditColonna()->Campo(1)->text(), QString::fromStdString(SegnoToStr(x.s1)));
    }
    d->EditNome()->setText(QStringLiteral("Più bassa"));
    emit d->EditNome()->textEdited(d->EditNome()->text());
    Clic(d->PulsanteOk());
    QVERIFY(d->Memorizzato());
    const auto& f = a.Elemento<T_ColonnaFiltro>(11, 0);
    QCOMPARE(f.Colonna.Segni[1], kSegno2);
    QCOMPARE(f.Colonna.Risultati[1], std::uint16_t{0x5});
    QCOMPARE(QString::fromStdString(f.Etichetta.Testo()), QStringLiteral("Più bassa"));
  }

  // The keyboard alone: Tab reaches the ticket panel, Down and Space choose
  // a match, Enter stores; Esc leaves without storing.
  void keyboardOnly() {
    Ambiente a;
    auto d = Apri<TFormValori>(a, a.Gruppo(8));
    QVERIFY(d);
    QApplication::setActiveWindow(d.get());
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    int tab = 0;
    while (QApplication::focusWidget() != d->Pannello() && tab++ < 60) {
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d.get(),
                      Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), d->Pannello());
    QTest::keyClick(d->Pannello(), Qt::Key_Down);
    QTest::keyClick(d->Pannello(), Qt::Key_Down);
    QTest::keyClick(d->Pannello(), Qt::Key_Space);
    QVERIFY(!d->EditMinimo()->text().isEmpty());
    // Enter presses "OK", the default button.
    QTest::keyClick(d->Pannello(), Qt::Key_Return);
    QTRY_VERIFY(d->Memorizzato());
    QVERIFY(a.Elemento<T_CondValori>(8, 0).Partite[3]);
    QVERIFY(!a.Elemento<T_CondValori>(8, 0).Partite[1]);

    // The sequence editor: typing moves on, Left goes back.
    auto s = Apri<TFormSequele>(a, a.Gruppo(7));
    Clic(s->PulsanteTipo(1));
    QApplication::setActiveWindow(s.get());
    QVERIFY(QTest::qWaitForWindowActive(s.get()));
    s->EditSequela()->Campo(0)->setFocus();
    QCOMPARE(QApplication::focusWidget(), s->EditSequela()->Campo(0));
    for (const char tasto : {'1', 'x', '2'}) QTest::keyClick(QApplication::focusWidget(), tasto);
    QCOMPARE(s->EditSequela()->NumeroSegni(), 3);
    QCOMPARE(s->EditSequela()->Campo(1)->text(), QStringLiteral("X"));
    QCOMPARE(QApplication::focusWidget(), s->EditSequela()->Campo(3));
    QTest::keyClick(s->EditSequela()->Campo(3), Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), s->EditSequela()->Campo(2));
    QTest::keyClick(s->EditSequela()->Campo(2), Qt::Key_Escape);
    QVERIFY(!s->isVisible());
    QVERIFY(!s->Memorizzato());
    QCOMPARE(a.Elementi(7), std::size_t{0});
  }

  // Set through its dialog, "Consecutività Differenziata" develops into
  // the columns whose count of "1" is not 2 or 3, or whose "1" never
  // follow one another.
  void consecutivityDevelopsAsADirectFilter() {
    Ambiente a;
    auto d = Apri<TFormConsecutivita>(a, a.Gruppo(6));
    QVERIFY(d);
    Clic(d->PulsanteSegno(0));
    for (int v : {2, 3}) d->PickerNumero()->CliccaValore(v);
    d->PickerConsecutivita()->CliccaValore(1);
    Clic(d->PulsanteOk());
    QVERIFY(d->Memorizzato());

    const auto attese = FiltroDiretto([](const T_Colonna& c) {
      const int n = Quanti(c, kSegno1);
      return (n != 2 && n != 3) || SerieMassima(c, kSegno1) == 1;
    });
    QVERIFY(!attese.empty());
    QVERIFY(attese.size() < test::Elenco(P(kPronostico), kLunghezza).size());
    QCOMPARE(Ordinate(a.SviluppoDaRigaDiComando()), Ordinate(attese));
  }

  // Set through its dialog, "Valori" develops into the columns whose values
  // on the chosen matches sum into the accepted intervals.
  void valuesDevelopAsADirectFilter() {
    Ambiente a;
    T_Valori& v = a.Sistema().Valori;
    v[1] = {10, 20, 30};
    v[2] = {5, 7, 1};
    v[4] = {3, 4, 50};
    v[11] = {100, 200, 300};
    auto d = Apri<TFormValori>(a, a.Gruppo(8));
    QVERIFY(d);
    for (int riga : {0, 1, 3}) d->Pannello()->Scegli(riga);
    // Matches 1, 2, 4: from 10 + 5 + 3 to 20 + 7 + 50.
    QCOMPARE(d->EditMinimo()->text(), QStringLiteral("18"));
    QCOMPARE(d->EditMassimo()->text(), QStringLiteral("77"));
    // Outside those bounds: refused.
    Intervallo(*d->Intervalli(), 0, QStringLiteral("10"), QStringLiteral("30"));
    {
      TRispostaOk risposta;
      Clic(d->PulsanteOk());
      QVERIFY(risposta.testo.startsWith(QStringLiteral("Errore nel valore minimo")));
      QVERIFY(!d->Memorizzato());
    }
    Intervallo(*d->Intervalli(), 0, QStringLiteral("20"), QStringLiteral("30"));
    // An empty maximum: up to the largest sum.
    Intervallo(*d->Intervalli(), 1, QStringLiteral("60"), QString());
    Clic(d->PulsanteOk());
    QVERIFY(d->Memorizzato());

    const auto attese = FiltroDiretto([&v](const T_Colonna& c) {
      int s = 0;
      for (std::size_t p : {1u, 2u, 4u}) {
        const TValoreSegni& x = v[p];
        s += c.Segni[p] == kSegno1   ? x.Segno1
             : c.Segni[p] == kSegnoX ? x.SegnoX
             : c.Segni[p] == kSegno2 ? x.Segno2
                                     : 0;
      }
      return (s >= 20 && s <= 30) || (s >= 60 && s <= 77);
    });
    QVERIFY(!attese.empty());
    QVERIFY(attese.size() < test::Elenco(P(kPronostico), kLunghezza).size());
    QCOMPARE(Ordinate(a.SviluppoDaRigaDiComando()), Ordinate(attese));
  }

  // Set through its dialog, "Ripetizioni" develops into the columns that
  // repeat few signs of each of the two latest contests, or, summed, a
  // number of signs of the three latest in the accepted intervals.
  void repetitionsDevelopAsADirectFilter_data() {
    QTest::addColumn<bool>("somma");
    QTest::newRow("each contest") << false;
    QTest::newRow("sum") << true;
  }
  void repetitionsDevelopAsADirectFilter() {
    QFETCH(bool, somma);
    Ambiente a;
    auto d = Apri<TFormRipetizioni>(a, a.Gruppo(5));
    QVERIFY(d);
    if (somma) {
      Clic(d->PulsantePrimi(1));
      d->ListaDistanze()->item(1)->setCheckState(Qt::Checked);
      d->ListaDistanze()->item(2)->setCheckState(Qt::Checked);
      d->CheckSomma()->setChecked(true);
      Intervallo(*d->Intervalli(), 0, QStringLiteral("3"), QStringLiteral("5"));
      Intervallo(*d->Intervalli(), 1, QStringLiteral("9"), QStringLiteral("9"));
    } else {
      d->ListaDistanze()->item(1)->setCheckState(Qt::Checked);
      for (int v : {0, 1, 2}) d->PickerPunti()->CliccaValore(v);
    }
    // A second element, switched off: it judges nothing.
    Clic(d->PulsanteAggiungi());
    d->PickerPunti()->CliccaValore(7);
    d->StatoElemento()->PulsanteDisattivato()->click();
    Clic(d->PulsanteOk());
    QVERIFY(d->Memorizzato());
    QCOMPARE(a.Elementi(5), std::size_t{2});

    const int n = a.c.Archivio.NumeroDiConcorsi();
    auto vincente = [&a, n](int k) { return a.c.Archivio.Concorso(n - k).Colonna; };
    const auto attese = FiltroDiretto([&](const T_Colonna& c) {
      if (somma) {
        const int s =
            Ripetuti(c, vincente(1)) + Ripetuti(c, vincente(2)) + Ripetuti(c, vincente(3));
        return (s >= 3 && s <= 5) || s == 9;
      }
      return Ripetuti(c, vincente(1)) <= 2 && Ripetuti(c, vincente(2)) <= 2;
    });
    QVERIFY(!attese.empty());
    QVERIFY(attese.size() < test::Elenco(P(kPronostico), kLunghezza).size());
    QCOMPARE(Ordinate(a.SviluppoDaRigaDiComando()), Ordinate(attese));
  }

  // Set through its dialog, a given sequence develops into the columns whose
  // played signs hold it at most once.
  void sequenceDevelopsAsADirectFilter() {
    Ambiente a;
    auto d = Apri<TFormSequele>(a, a.Gruppo(7));
    QVERIFY(d);
    Clic(d->PulsanteTipo(1));
    Scrivi(*d->EditSequela(), 0, QStringLiteral("1"));
    Scrivi(*d->EditSequela(), 1, QStringLiteral("X"));
    Clic(d->PulsantePasso(QStringLiteral("X")));
    for (int v : {0, 1}) d->PickerPresenze()->CliccaValore(v);
    Clic(d->PulsanteOk());
    QVERIFY(d->Memorizzato());

    const auto attese = FiltroDiretto([](const T_Colonna& c) {
      std::vector<std::uint8_t> giocati;
      for (std::size_t p = 1; p <= 20; ++p) {
        if (c.Segni[p] != 0) giocati.push_back(c.Segni[p]);
      }
      int volte = 0;
      for (std::size_t i = 0; i + 1 < giocati.size(); ++i)
        volte += giocati[i] == kSegno1 && giocati[i + 1] == kSegnoX;
      return volte <= 1;
    });
    QVERIFY(!attese.empty());
    QVERIFY(attese.size() < test::Elenco(P(kPronostico), kLunghezza).size());
    QCOMPARE(Ordinate(a.SviluppoDaRigaDiComando()), Ordinate(attese));
  }

  // Every dialog, at its normal and at its smallest size: each visible
  // control lies inside the window, buttons and labels get at least their
  // smallest size and pickers show all their values. With CALVENDO_SCATTI
  // set, pictures of both go to that folder.
  void layoutsFitAtTheSmallestSize_data() {
    QTest::addColumn<int>("codice");
    QTest::addColumn<QString>("nome");
    QTest::newRow("Ripetizioni") << 5 << QStringLiteral("ripetizioni");
    QTest::newRow("Ripetizioni, somma") << 5 << QStringLiteral("ripetizioni-somma");
    QTest::newRow("Consecutività") << 6 << QStringLiteral("consecutivita");
    QTest::newRow("Sequele") << 7 << QStringLiteral("sequele");
    QTest::newRow("Valori") << 8 << QStringLiteral("valori");
    QTest::newRow("Percentuali") << 9 << QStringLiteral("percentuali");
    QTest::newRow("Punti Squadra") << 10 << QStringLiteral("punti-squadra");
    QTest::newRow("Colonne Filtro") << 11 << QStringLiteral("colonne-filtro");
  }
  void layoutsFitAtTheSmallestSize() {
    QFETCH(int, codice);
    QFETCH(QString, nome);
    Ambiente a;
    const char* squadre[][2] = {{"Juventus", "Internazionale"},
                                {"Milan", "Roma"},
                                {"Lazio", "Fiorentina"},
                                {"Napoli", "Atalanta"},
                                {"Torino", "Bologna"},
                                {"Sassuolo", "Udinese"},
                                {"Palermo", "Bari"},
                                {"Parma", "Cagliari"},
                                {"Brescia", "Ternana"}};
    for (int m = 1; m <= 9; ++m) {
      auto& partita = a.Sistema().Schedina[static_cast<std::size_t>(PosizioneDiPartita(m))];
      partita.SquadraCasa.Imposta(squadre[m - 1][0]);
      partita.SquadraFuoriCasa.Imposta(squadre[m - 1][1]);
    }
    for (int pos : {1, 2, 3, 4, 5, 11, 12, 13}) {
      a.Sistema().Picchetto[static_cast<std::size_t>(pos)] = {45, 30, 25};
      a.Sistema().Valori[static_cast<std::size_t>(pos)] = {120, 85, 1500};
    }
    a.NuovoElemento<T_Cond_Common>(codice);
    a.NuovoElemento<T_Cond_Common>(codice);
    std::unique_ptr<TDialogoGruppo> d = CreaDialogoGruppo(nullptr, a.c, a.Gruppo(codice), false);
    QVERIFY(d);
    d->Inizializza();
    if (nome.endsWith(QStringLiteral("somma"))) {
      static_cast<TFormRipetizioni*>(d.get())->CheckSomma()->setChecked(true);
    }
    d->adjustSize();
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    const QString cartella = qEnvironmentVariable("CALVENDO_SCATTI");
    for (const bool minima : {false, true}) {
      if (minima) d->resize(d->minimumSizeHint());
      QCoreApplication::processEvents();
      for (QWidget* w : d->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(d.get()) || w->isWindow()) continue;
        const QString chi = nome + ": " + w->metaObject()->className() + " " + w->objectName();
        const QRect r(w->mapTo(d.get(), QPoint(0, 0)), w->size());
        QVERIFY2(d->rect().contains(r), qPrintable(chi));
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w)) {
          QVERIFY2(w->width() >= w->minimumSizeHint().width(), qPrintable(chi));
        }
        if (auto* p = qobject_cast<TGraphpt*>(w)) {
          QVERIFY2(p->width() >= p->sizeHint().width(), qPrintable(chi));
        }
      }
      if (!cartella.isEmpty()) {
        QDir().mkpath(cartella);
        d->grab().save(QStringLiteral("%1/%2%3.png")
                           .arg(cartella, nome, minima ? QStringLiteral("-minima") : QString()));
      }
    }
  }
};

QTEST_MAIN(TestDialoghiGruppo)
#include "test_dialoghi_gruppo.moc"
