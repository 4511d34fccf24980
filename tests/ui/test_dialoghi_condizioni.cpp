// The condition dialogs driven offscreen: what "Azzera ", "Annulla" and "OK"
// leave in the live condition, the preview that shows an edit without
// keeping it, the live values at every opening, the group frame's edit
// copies, the condition commands of the main window and of the debugging
// window, and conditions set through their dialogs that the command-line
// development then applies exactly as a filter written here.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "archive/ArchivioColonne.h"
#include "cli/Comandi.h"
#include "conditions/CondizioniArchivio.h"
#include "conditions/CondizioniSegni.h"
#include "document/Configurazione.h"
#include "document/Contesto.h"
#include "tests/Aiuti.h"
#include "tests/ui/AiutiFinestre.h"
#include "ui/DialoghiCondizioni.h"
#include "ui/DialoghiSegni.h"
#include "ui/DialogoCondizione.h"
#include "ui/FormDebugErrori.h"
#include "ui/FormPrinc.h"
#include "ui/GestoreGrid.h"
#include "ui/GraphPt.h"

using namespace calvendo;
using namespace calvendo::ui;
using calvendo::test::Elenco;
using calvendo::test::P;

namespace {

// 9 matches played (5 + 3 + 1), developed at 8.
const char* const kPronostico = "1X 1X 2 1X2 1 . 1 X 1 . . . 0-0+A . .";
constexpr int kLunghezza = 8;

struct Ambiente {
  QTemporaryDir dir;
  TContestoProgramma c{test::CartelleDiProva(dir.path().toStdString())};

  Ambiente() {
    c.Elaborazione.LunghezzaColonna = kLunghezza;
    c.Sistema->Pronostico = P(kPronostico);
  }
  T_Cond_Common& Cond(int indice) { return *c.Condizionamenti->Gestore.ListaCondizioni[indice]; }
  std::int64_t Sviluppate() const { return c.Sistema->ListaColonne.NumeroDiColonne; }
  std::filesystem::path Percorso(const std::string& nome) const {
    return std::filesystem::path(dir.path().toStdString()) / nome;
  }
  // The condition's record as the system file holds it.
  std::string Record(const T_Cond_Common& cond) const {
    const auto p = Percorso("record.bin");
    {
      TFileBinario f(p, TFileBinario::Modo::Scrittura);
      if (!cond.Salva(f)) return "(non salvato)";
    }
    std::ifstream in(p, std::ios::binary);
    std::ostringstream o;
    o << in.rdbuf();
    return o.str();
  }
};

// Gives a condition values that keep only some of the forecast's columns:
// every score set of a sign condition accepts only 1 and holds 2 in
// recovery at level 3; the delays of "Ritardi e IC" must sum to 5..10.
void ValoriDiProva(T_Cond_Common& cond) {
  cond.Attivo = true;
  if (auto* m = dynamic_cast<T_CondizioneMisure*>(&cond)) {
    for (int i = 0; i < m->NumeroSet(); ++i) {
      m->Set(i).ImpostaStato(true, 1, kAccettato);
      m->Set(i).ImpostaStato(true, 2, kRecupero, 3);
    }
  } else if (auto* r = dynamic_cast<T_Ritardi_IC*>(&cond)) {
    r->SommaRitardi.Dati[0] = {5, 10, 1, 0};
    r->SommaRitardi.NumeroDiIntervalli = 1;
  }
}

// The first editing control of a dialog changed as a user would: value v
// clicked on the first picker, or an interval typed into the delays grid.
void ModificaPrimoControllo(TDialogoCondizione& d, int v) {
  if (auto* p = dynamic_cast<TDialogoPunteggi*>(&d)) {
    TGraphpt* g = p->Picker(0);
    QVERIFY(g != nullptr);
    g->CliccaValore(v);
  } else if (auto* r = dynamic_cast<TDialogoRitardiIC*>(&d)) {
    r->GridRitardi()->Griglia()->item(0, 0)->setText(QString::number(v));
    r->GridRitardi()->Griglia()->item(1, 0)->setText(QString::number(v));
  }
}

// Whether value v shows as accepted in the dialog's first control.
bool PrimoControlloAccetta(TDialogoCondizione& d, int v) {
  if (auto* p = dynamic_cast<TDialogoPunteggi*>(&d)) {
    TGraphpt* g = p->Picker(0);
    return g != nullptr && g->Stato(v) == kAccettato;
  }
  if (auto* r = dynamic_cast<TDialogoRitardiIC*>(&d)) {
    for (int i = 0; i < TGestoreGrid::kVoci; ++i) {
      if (r->GridRitardi()->Minimo(0, i) == QString::number(v)) return true;
    }
  }
  return false;
}

// Whether the live condition accepts value v in its first set.
bool CondizioneAccetta(T_Cond_Common& cond, int v) {
  if (auto* m = dynamic_cast<T_CondizioneMisure*>(&cond))
    return m->Set(0).Pt.Stato(v) == kAccettato;
  if (auto* r = dynamic_cast<T_Ritardi_IC*>(&cond)) {
    for (int i = 0; i < r->SommaRitardi.NumeroDiIntervalli; ++i) {
      if (r->SommaRitardi.Dati[std::size_t(i)].Min == v) return true;
    }
  }
  return false;
}

// The columns in byte order: the development need not list them in the
// enumeration's order.
std::vector<T_Colonna> Ordinate(std::vector<T_Colonna> v) {
  std::sort(v.begin(), v.end(), [](const T_Colonna& x, const T_Colonna& y) {
    return std::memcmp(&x, &y, sizeof(T_Colonna)) < 0;
  });
  return v;
}

int Quanti(const T_Colonna& c, std::uint8_t segno) {
  int n = 0;
  for (std::size_t p = 1; p <= 20; ++p) n += c.Segni[p] == segno;
  return n;
}

using CartelleUtenteDiProva = calvendo::test::TCartelleUtenteDiProva;

// The columns calvendo-cli develops the saved system into, with the
// program's configuration (columns kept one by one, not merged) and, when
// given, an archive file.
std::vector<T_Colonna> SviluppoDaRigaDiComando(Ambiente& a,
                                               const std::filesystem::path& archivio = {}) {
  CartelleUtenteDiProva utente(a.Percorso("utente"));
  TConfigurazione configurazione = a.c.Configurazione;
  configurazione.AccorpamentoAut = false;
  const auto fileConfigurazione = a.Percorso("prova.Cfg");
  if (!configurazione.Salva(fileConfigurazione, a.c.Archivio)) return {};
  a.c.Sistema->NomeSistema = a.Percorso("prova.Bvs").string();
  std::string errore;
  if (!a.c.Sistema->Salva(&errore)) {
    qWarning("%s", errore.c_str());
    return {};
  }
  const auto uscita = a.Percorso("uscita.Bcl");
  std::vector<std::string> arg = {"develop", a.c.Sistema->NomeSistema, "-o", uscita.string()};
  arg.insert(arg.end(), {"--config", fileConfigurazione.string()});
  if (!archivio.empty()) arg.insert(arg.end(), {"--archive", archivio.string()});
  std::ostringstream out, err;
  if (cli::Esegui(arg, out, err) != 0) {
    qWarning("%s", err.str().c_str());
    return {};
  }
  TAmbienteColonneFisso amb;
  amb.Lunghezza = kLunghezza;
  T_GestoreListaColonne letta(amb);
  if (!letta.CaricaDaPercorso(uscita)) return {};
  return test::Colonne(letta);
}

// A tiny group dialog over "Consecutività Differenziata" (elements of code
// 38): one picker on the element's "Numero di Segni"; a copy validates only
// when some value is accepted.
class TDialogoGruppoProva final : public TDialogoGruppo {
 public:
  TDialogoGruppoProva(TContestoProgramma& c, T_Cond_Common& cond, bool singolo)
      : TDialogoGruppo(c, cond, QStringLiteral("Prova"), 0, singolo) {
    picker = NuovoPicker(QStringLiteral("Numero di Segni"));
    Area()->addWidget(picker);
  }
  TGraphpt* picker;
  int rifiuti = 0;

 protected:
  void MostraCopia(const T_Cond_Common& copia) override {
    picker->CaricaSet(
        dynamic_cast<T_SegniConsecutivi&>(const_cast<T_Cond_Common&>(copia)).NumSegni());
    picker->SetModificato(false);
  }
  bool AcquisisceCopia(T_Cond_Common& copia, bool mostraErrori) override {
    T_Punteggio prova(dynamic_cast<T_SegniConsecutivi&>(copia).NumSegni());
    picker->SalvaSet(prova);
    bool qualcuno = false;
    for (int v = 0; v <= prova.NumPoint; ++v) qualcuno = qualcuno || prova.Pt.Stato(v) != 0;
    if (!qualcuno) {
      if (mostraErrori) ++rifiuti;
      return false;
    }
    dynamic_cast<T_SegniConsecutivi&>(copia).NumSegni().Copia(prova);
    return true;
  }
  void AzzeraCopia() override { picker->Azzera(); }
  bool CopiaCambiata() const override { return picker->Modificato(); }
};

int StatoNumSegni(const T_Cond_Common& elemento, int v) {
  return dynamic_cast<T_SegniConsecutivi&>(const_cast<T_Cond_Common&>(elemento))
      .NumSegni()
      .Pt.Stato(v);
}

}  // namespace

class TestDialoghiCondizioni : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }

  void codici_data() {
    QTest::addColumn<int>("codice");
    QTest::addColumn<QString>("titolo");
    QTest::newRow("Numero di Segni") << 1 << QStringLiteral("Numero di Segni");
    QTest::newRow("Pari e Dispari") << 2 << QStringLiteral("Pari e Dispari");
    QTest::newRow("Simmetrie") << 3 << QStringLiteral("Simmetrie");
    QTest::newRow("Interruzioni") << 4 << QStringLiteral("Interruzioni");
    QTest::newRow("Ritardi e IC") << 13 << QStringLiteral("Somme Ritardi e IC dei segni");
    QTest::newRow("Distanza Segni") << 14 << QStringLiteral("Distanza Segni");
  }

  // "Azzera " empties every control and switches the condition on; the
  // preview shows the emptied condition's columns while the condition keeps
  // its values; "Annulla" then stores nothing.
  void azzeraThenAnnullaLeavesConditionUnchanged_data() { codici_data(); }
  void azzeraThenAnnullaLeavesConditionUnchanged() {
    QFETCH(int, codice);
    QFETCH(QString, titolo);
    Ambiente a;
    T_Cond_Common& cond = a.Cond(codice);
    ValoriDiProva(cond);
    const auto tutte = static_cast<std::int64_t>(Elenco(P(kPronostico), kLunghezza).size());

    // Switched on, the condition keeps fewer columns than the forecast has.
    QVERIFY(a.c.Sistema->RicalcolaOra());
    QVERIFY(a.Sviluppate() < tutte);
    cond.Attivo = false;
    // The record holds the usage flags a preparation computes: as the next
    // development will find them.
    cond.ImpostaCampiUtilizzati();
    const std::string prima = a.Record(cond);

    a.c.Elaborazione.UsaRicalcolo = true;
    auto d = CreaDialogoSegni(nullptr, a.c, cond);
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), titolo);
    d->Inizializza();
    d->show();
    QVERIFY(!d->Stato()->Attivato());
    d->PulsanteAzzera()->click();
    QVERIFY(d->Stato()->Attivato());
    // The preview developed the emptied, active condition: every column.
    QCOMPARE(a.Sviluppate(), tutte);
    QCOMPARE(a.Record(cond), prima);

    d->PulsanteAnnulla()->click();
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QVERIFY(!d->Memorizzato());
    QCOMPARE(a.Record(cond), prima);
    QVERIFY(!a.c.Sistema->Modificato);
  }

  // "OK" stores the edit and marks the system modified; "OK" with nothing
  // changed stores nothing; each opening shows the live values, also those
  // changed outside the dialog meanwhile.
  void okStoresAndEachOpeningShowsLiveValues_data() { codici_data(); }
  void okStoresAndEachOpeningShowsLiveValues() {
    QFETCH(int, codice);
    Ambiente a;
    T_Cond_Common& cond = a.Cond(codice);
    QVERIFY(!CondizioneAccetta(cond, 2));

    auto apri = [&](const std::function<void(TDialogoCondizione*)>& azione) {
      bool aperto = false;
      test::QuandoAperta<TDialogoCondizione>(this, [&](TDialogoCondizione* d) {
        aperto = true;
        azione(d);
      });
      const bool esito = ModificaCondizione(nullptr, a.c, cond);
      if (!aperto) qWarning("nessun dialogo aperto");
      return esito;
    };

    // Nothing changed: nothing stored.
    QVERIFY(!apri([](TDialogoCondizione* d) { d->PulsanteOk()->click(); }));
    QVERIFY(!a.c.Sistema->Modificato);

    QVERIFY(apri([](TDialogoCondizione* d) {
      ModificaPrimoControllo(*d, 2);
      d->PulsanteOk()->click();
    }));
    QVERIFY(CondizioneAccetta(cond, 2));
    QVERIFY(a.c.Sistema->Modificato);

    // Second opening: the stored value; left with "Annulla" after an edit.
    bool mostrato = false;
    QVERIFY(!apri([&](TDialogoCondizione* d) {
      mostrato = PrimoControlloAccetta(*d, 2);
      ModificaPrimoControllo(*d, 4);
      d->PulsanteAnnulla()->click();
    }));
    QVERIFY(mostrato);
    QVERIFY(!CondizioneAccetta(cond, 4));

    // A value set outside the dialog shows at the next opening; Esc leaves.
    ValoriDiProva(cond);
    mostrato = false;
    QVERIFY(!apri([&](TDialogoCondizione* d) {
      mostrato = PrimoControlloAccetta(*d, codice == 13 ? 5 : 1);
      QTest::keyClick(d, Qt::Key_Escape);
    }));
    QVERIFY(mostrato);
  }

  // "Interruzioni": only the "X" picker changed on page "In Particolare";
  // OK stores that change and leaves the other sets as they were.
  void interruzioniStoresOnlyTheChangedPicker() {
    Ambiente a;
    auto& in = dynamic_cast<T_Interruzioni&>(a.Cond(4));
    in.Globali().ImpostaStato(true, 2, kAccettato);
    in.Segni1().ImpostaStato(true, 1, kRecupero, 7);
    const T_Dati globali = in.Globali().Pt, uno = in.Segni1().Pt, due = in.Segni2().Pt;
    const T_Campo campo = in.Globali().Campo;

    auto d = CreaDialogoSegni(nullptr, a.c, in);
    auto* p = dynamic_cast<TDialogoPunteggi*>(d.get());
    QVERIFY(p != nullptr);
    p->Inizializza();
    p->show();
    QCOMPARE(p->Pagine()->count(), 2);
    QCOMPARE(p->Pagine()->tabText(0), QStringLiteral("In Generale"));
    QCOMPARE(p->Pagine()->tabText(1), QStringLiteral("In Particolare"));
    p->Pagine()->setCurrentIndex(1);
    TGraphpt* x = p->Picker(2);
    QVERIFY(x != nullptr && x->isVisible());
    // The pickers run from 0 over the column's matches.
    QCOMPARE(x->PtIniziale(), 0);
    QVERIFY(x->PtTotali() > 1 && x->PtTotali() <= kLunghezza + 1);
    x->CliccaValore(3);
    p->PulsanteOk()->click();

    QCOMPARE(p->result(), int(QDialog::Accepted));
    QCOMPARE(in.SegniX().Pt.Stato(3), kAccettato);
    QVERIFY(in.Globali().Pt == globali);
    QVERIFY(in.Segni1().Pt == uno);
    QVERIFY(in.Segni2().Pt == due);
    QVERIFY(in.Globali().Campo == campo);
    QVERIFY(a.c.Sistema->Modificato);
  }

  // The preview runs on every change while automatic recalculation is on:
  // the columns follow the pending values, the condition keeps its own,
  // and "OK" keeps the new values.
  void previewFollowsEditsAndOkKeepsThem() {
    Ambiente a;
    auto& ns = dynamic_cast<T_NumeroDiSegni&>(a.Cond(1));
    a.c.Elaborazione.UsaRicalcolo = true;
    const auto tutte = Elenco(P(kPronostico), kLunghezza);
    auto conUno = [&](std::set<int> accettati) {
      std::int64_t n = 0;
      for (const T_Colonna& c : tutte) n += accettati.count(Quanti(c, kSegno1)) != 0;
      return n;
    };

    auto d = CreaDialogoSegni(nullptr, a.c, ns);
    auto* p = dynamic_cast<TDialogoPunteggi*>(d.get());
    p->Inizializza();
    p->show();
    p->Picker(0)->CliccaValore(2);
    QCOMPARE(a.Sviluppate(), conUno({2}));
    p->Picker(0)->CliccaValore(3);
    QCOMPARE(a.Sviluppate(), conUno({2, 3}));
    QCOMPARE(ns.Quantita(0).Pt.Stato(2), kRifiutato);
    // Switched off: every column again.
    p->Stato()->PulsanteDisattivato()->click();
    QCOMPARE(a.Sviluppate(), static_cast<std::int64_t>(tutte.size()));
    QVERIFY(ns.Attivo);
    p->Stato()->PulsanteAttivato()->click();
    p->PulsanteOk()->click();
    QCOMPARE(ns.Quantita(0).Pt.Stato(2), kAccettato);
    QCOMPARE(ns.Quantita(0).Pt.Stato(3), kAccettato);
    QVERIFY(ns.Attivo);
    // The columns on show are those of the stored condition.
    QCOMPARE(a.Sviluppate(), conUno({2, 3}));
  }

  // "Numero di Segni" set through its dialog by clicking its pickers with
  // the mouse is what the command-line development applies: exactly the
  // forecast's columns with two or three "1" and two or three "X".
  void numeroDiSegniFromDialogDevelopsAsDirectFilter() {
    Ambiente a;
    auto& ns = dynamic_cast<T_NumeroDiSegni&>(a.Cond(1));
    auto d = CreaDialogoSegni(nullptr, a.c, ns);
    auto* p = dynamic_cast<TDialogoPunteggi*>(d.get());
    p->Inizializza();
    p->show();
    QVERIFY(QTest::qWaitForWindowExposed(p));
    // A click in the middle of the value's box, as the user does it.
    auto clicca = [](TGraphpt* g, int valore) {
      const QRect r = g->RettangoloValore(valore);
      if (r.isEmpty()) return false;
      QTest::mouseClick(g, Qt::LeftButton, {}, r.center());
      return g->Stato(valore) == kAccettato;
    };
    QVERIFY(clicca(p->Picker(0), 2));
    QVERIFY(clicca(p->Picker(0), 3));
    QVERIFY(clicca(p->Picker(1), 2));
    QVERIFY(clicca(p->Picker(1), 3));
    p->PulsanteOk()->click();
    QCOMPARE(p->result(), int(QDialog::Accepted));

    std::vector<T_Colonna> attese;
    for (const T_Colonna& c : Elenco(P(kPronostico), kLunghezza)) {
      const int uno = Quanti(c, kSegno1), x = Quanti(c, kSegnoX);
      if ((uno == 2 || uno == 3) && (x == 2 || x == 3)) attese.push_back(c);
    }
    QVERIFY(!attese.empty());
    QVERIFY(attese.size() < Elenco(P(kPronostico), kLunghezza).size());
    const auto sviluppate = SviluppoDaRigaDiComando(a);
    QCOMPARE(sviluppate.size(), attese.size());
    QVERIFY(Ordinate(sviluppate) == Ordinate(attese));
  }

  // "Somme Ritardi e IC": an interval of delay sums typed into its editor is
  // what the command-line development applies, with the delays of an
  // archive of three contests counted here.
  void ritardiFromDialogDevelopsAsDirectFilter() {
    Ambiente a;
    const std::vector<std::string> concorsi = {"1 X 2 1 X 2 1 X 2 1 X 2 0-0 A A",
                                               "X 2 1 X 2 1 X 2 1 X 2 1 1-1 A A",
                                               "2 1 X 2 1 X 2 1 X 2 1 X 2-2 A A"};
    T_ArchivioColonne& archivio = a.c.Archivio;
    archivio.CancellaLista();
    for (std::size_t k = 0; k < concorsi.size(); ++k) {
      T_Concorso c;
      c.Numero = static_cast<std::uint8_t>(k + 1);
      c.Colonna = P(concorsi[k]);
      archivio.Inserisci(c);
    }
    const auto cartellaArchivio = a.Percorso("archivio");
    // The statistics window covers the whole archive.
    a.c.Configurazione.InfoStatistiche.AggiornaClasseDiConcorsi(archivio);
    std::string errore;
    std::filesystem::create_directories(cartellaArchivio);
    QVERIFY2(archivio.Salva(cartellaArchivio, &errore), errore.c_str());

    // The current delay of sign b at position p: contests since it last won
    // there.
    auto ritardo = [&](std::size_t p, int b) {
      for (int k = static_cast<int>(concorsi.size()) - 1; k >= 0; --k) {
        if (P(concorsi[std::size_t(k)]).Segni[p] == b)
          return static_cast<int>(concorsi.size()) - 1 - k;
      }
      return static_cast<int>(concorsi.size());
    };
    auto somma = [&](const T_Colonna& c) {
      int s = 0;
      for (std::size_t p = 1; p <= 20; ++p) {
        if (c.Segni[p] != 0) s += ritardo(p, c.Segni[p]);
      }
      return s;
    };

    auto& r = dynamic_cast<T_Ritardi_IC&>(a.Cond(13));
    auto d = CreaDialogoSegni(nullptr, a.c, r);
    auto* dr = dynamic_cast<TDialogoRitardiIC*>(d.get());
    QVERIFY(dr != nullptr);
    dr->Inizializza();
    dr->show();
    // The bounds are the smallest and largest sums of the forecast's columns.
    const T_Colonna pro = P(kPronostico);
    const std::vector<T_Colonna> tutte = Elenco(pro, kLunghezza);
    int minimo = 1000, massimo = -1;
    for (const T_Colonna& c : tutte) {
      minimo = std::min(minimo, somma(c));
      massimo = std::max(massimo, somma(c));
    }
    QCOMPARE(dr->Limiti().MinRitardi, double(minimo));
    QCOMPARE(dr->Limiti().MaxRitardi, double(massimo));

    // Accepted sums: the two lowest and the two highest the forecast allows
    // (an empty maximum takes the bound).
    QVERIFY(massimo - minimo >= 4);
    QTableWidget* g = dr->GridRitardi()->Griglia();
    g->item(0, 0)->setText(QString::number(minimo));
    g->item(1, 0)->setText(QString::number(minimo + 1));
    g->item(0, 1)->setText(QString::number(massimo - 1));
    dr->PulsanteOk()->click();
    QCOMPARE(dr->result(), int(QDialog::Accepted));
    QCOMPARE(int(r.SommaRitardi.NumeroDiIntervalli), 2);

    std::vector<T_Colonna> attese;
    for (const T_Colonna& c : tutte) {
      const int s = somma(c);
      if (s <= minimo + 1 || s >= massimo - 1) attese.push_back(c);
    }
    QVERIFY(!attese.empty());
    QVERIFY(attese.size() < tutte.size());
    const auto sviluppate = SviluppoDaRigaDiComando(a, cartellaArchivio / kNomeFileArchivio);
    QCOMPARE(sviluppate.size(), attese.size());
    QVERIFY(Ordinate(sviluppate) == Ordinate(attese));
  }

  // An interval that does not validate keeps "OK" from closing and stores
  // nothing; "Archivio" and "Analisi" are there only when the archive
  // analysis is possible, and refuse a page without intervals.
  void ritardiRefusesBadIntervals() {
    Ambiente a;
    auto& r = dynamic_cast<T_Ritardi_IC&>(a.Cond(13));
    auto d = CreaDialogoSegni(nullptr, a.c, r);
    auto* dr = dynamic_cast<TDialogoRitardiIC*>(d.get());
    dr->Inizializza();
    dr->show();
    QTableWidget* g = dr->GridRitardi()->Griglia();
    g->item(0, 0)->setText(QStringLiteral("8"));
    g->item(1, 0)->setText(QStringLiteral("3"));
    test::TRispostaOk risposta;
    dr->PulsanteOk()->click();
    QTRY_VERIFY(risposta.contati == 1);
    QVERIFY(risposta.testo.startsWith(QStringLiteral("Errore")));
    QVERIFY(dr->isVisible());
    QCOMPARE(int(r.SommaRitardi.NumeroDiIntervalli), 0);
    QVERIFY(!a.c.Sistema->Modificato);
    dr->PulsanteAnnulla()->click();

    // The statistics need an archive analysis the forecast allows (six sign
    // positions); a page without intervals has nothing to analyse.
    a.c.Archivio.MascheraPronostico = P("1 1 1 . . . 1 1 1 . . . . . .");
    auto d2 = CreaDialogoSegni(nullptr, a.c, r);
    d2->Inizializza();
    d2->show();
    QVERIFY(d2->PulsanteArchivio()->isEnabled());
    QVERIFY(d2->PulsanteAnalisi()->isEnabled());
    test::TRispostaOk nessuno;
    d2->PulsanteArchivio()->click();
    QTRY_VERIFY(nessuno.contati == 1);
    QCOMPARE(nessuno.testo, QStringLiteral("Non è stato impostato alcun intervallo."));
    d2->PulsanteAnnulla()->click();
    a.c.Archivio.MascheraPronostico = P(kPronostico);
    auto d3 = CreaDialogoSegni(nullptr, a.c, r);
    d3->Inizializza();
    QVERIFY(!d3->PulsanteArchivio()->isEnabled());
    QVERIFY(!d3->PulsanteAnalisi()->isEnabled());
  }

  // The group frame: navigation over the edit copies, a copy that does not
  // validate keeps the user on it, OK moves the copies into the group, and
  // opened on a single element the navigation is hidden.
  void groupFrameWorksOnCopies() {
    Ambiente a;
    auto& gruppo = dynamic_cast<T_CondizionatoreMultiplo&>(a.Cond(6));
    QCOMPARE(gruppo.Lista.NumeroDiCondizioni(), 0);
    {
      TDialogoGruppoProva d(a.c, gruppo, false);
      d.Inizializza();
      d.show();
      // An empty group shows one new copy.
      QCOMPARE(d.LabelNumero()->text(), QStringLiteral("1 / 1"));
      QVERIFY(d.PannelloNavigazione()->isVisible());
      // Adding from a copy that does not validate stays on it.
      d.PulsanteAggiungi()->click();
      QCOMPARE(d.rifiuti, 1);
      QCOMPARE(d.LabelNumero()->text(), QStringLiteral("1 / 1"));
      d.picker->CliccaValore(2);
      d.PulsanteAggiungi()->click();
      QCOMPARE(d.LabelNumero()->text(), QStringLiteral("2 / 2"));
      QCOMPARE(d.picker->Stato(2), kRifiutato);
      d.picker->CliccaValore(5);
      d.StatoElemento()->PulsanteDisattivato()->click();
      d.PulsantePrimo()->click();
      QCOMPARE(d.LabelNumero()->text(), QStringLiteral("1 / 2"));
      QCOMPARE(d.picker->Stato(2), kAccettato);
      QVERIFY(d.StatoElemento()->Attivato());
      // Nothing reaches the group before OK.
      QCOMPARE(gruppo.Lista.NumeroDiCondizioni(), 0);
      d.PulsanteOk()->click();
      QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    QCOMPARE(gruppo.Lista.NumeroDiCondizioni(), 2);
    QCOMPARE(StatoNumSegni(*gruppo.Lista.Elementi()[0], 2), int(kAccettato));
    QCOMPARE(StatoNumSegni(*gruppo.Lista.Elementi()[1], 5), int(kAccettato));
    QVERIFY(gruppo.Lista.Elementi()[0]->Attivo);
    QVERIFY(!gruppo.Lista.Elementi()[1]->Attivo);
    QVERIFY(a.c.Sistema->Modificato);

    // Deleting a copy, then "Annulla": the group keeps both elements.
    {
      TDialogoGruppoProva d(a.c, gruppo, false);
      d.Inizializza();
      d.show();
      d.PulsanteElimina()->click();
      QCOMPARE(d.LabelNumero()->text(), QStringLiteral("1 / 1"));
      QVERIFY(!d.PulsanteElimina()->isEnabled());
      d.PulsanteAnnulla()->click();
    }
    QCOMPARE(gruppo.Lista.NumeroDiCondizioni(), 2);

    // One element on its own: no navigation, "Stato" is the element's.
    T_Cond_Common& secondo = *gruppo.Lista.Elementi()[1];
    {
      TDialogoGruppoProva d(a.c, secondo, true);
      d.Inizializza();
      d.show();
      QVERIFY(!d.PannelloNavigazione()->isVisible());
      QVERIFY(!d.Stato()->Attivato());
      QCOMPARE(d.picker->Stato(5), kAccettato);
      d.Stato()->PulsanteAttivato()->click();
      d.picker->CliccaValore(6);
      d.PulsanteOk()->click();
    }
    QVERIFY(secondo.Attivo);
    QCOMPARE(StatoNumSegni(secondo, 6), int(kAccettato));
    QCOMPARE(gruppo.Lista.NumeroDiCondizioni(), 2);
  }

  // With a complete forecast every condition command, the Quadro and the two
  // TRA editors included, is enabled and opens a dialog; afterwards the
  // buttons' pressed state follows the conditions in use.
  void menuOpensEveryConditionDialog() {
    Ambiente a;
    TFormPrinc w(a.c, QString());
    w.show();
    w.ImpostaTutto();
    QVERIFY(w.findChild<QMenu*>(QStringLiteral("MenuCondizioni"))->isEnabled());
    const std::map<QString, bool> sigle = {{"PR", true}, {"NS", true}, {"CD", true}, {"IN", true},
                                           {"DS", true}, {"PD", true}, {"SI", true}, {"RP", true},
                                           {"RI", true}, {"PE", true}, {"VL", true}, {"PS", true},
                                           {"SE", true}, {"CF", true}, {"LK", true}, {"SK", true},
                                           {"QD", true}, {"TR", true}, {"GT", true}};
    for (const auto& [sigla, attiva] : sigle) {
      QAction* az = w.Azione(QStringLiteral("Condizione") + sigla);
      QVERIFY2(az != nullptr, qPrintable(sigla));
      // Values and percentages also need their grids filled in.
      if (sigla == QStringLiteral("VL") || sigla == QStringLiteral("PE")) continue;
      QVERIFY2(az->isEnabled() == attiva, qPrintable(sigla));
      if (!attiva) continue;
      QString titolo;
      test::QuandoModale(&w, [&titolo](QWidget* d) {
        titolo = d->windowTitle();
        QTimer::singleShot(0, d, [d] { qobject_cast<QDialog*>(d)->reject(); });
      });
      az->trigger();
      QVERIFY2(!titolo.isEmpty(), qPrintable(sigla));
      QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // "Numero di Segni" stored through the menu: its entry shows pressed.
    QAction* ns = w.Azione(QStringLiteral("CondizioneNS"));
    QVERIFY(!ns->isChecked());
    test::QuandoAperta<TDialogoCondizione>(&w, [](TDialogoCondizione* d) {
      ModificaPrimoControllo(*d, 2);
      d->PulsanteOk()->click();
    });
    ns->trigger();
    QVERIFY(ns->isChecked());
    QVERIFY(w.isWindowModified());
  }

  // In the program the preview runs on the recalculation window's worker:
  // the count follows the pending edit, "Annulla" brings back the count of
  // the condition as it is.
  void previewInTheProgramRunsOnTheWorker() {
    Ambiente a;
    a.c.Elaborazione.UsaRicalcolo = true;
    auto& ns = dynamic_cast<T_NumeroDiSegni&>(a.Cond(1));
    ns.Quantita(0).ImpostaStato(true, 2, kAccettato);
    TFormPrinc w(a.c, QString());
    w.show();
    w.ImpostaTutto();
    QVERIFY(a.c.EseguiRicalcolo);
    QVERIFY(a.c.Sistema->RicalcolaOra());
    const auto prima = a.Sviluppate();
    std::int64_t durante = -1;
    test::QuandoAperta<TDialogoCondizione>(&w, [&](TDialogoCondizione* d) {
      ModificaPrimoControllo(*d, 3);
      durante = a.Sviluppate();
      d->PulsanteAnnulla()->click();
    });
    w.Azione(QStringLiteral("CondizioneNS"))->trigger();
    QVERIFY(durante > prima);
    QCOMPARE(ns.Quantita(0).Pt.Stato(3), kRifiutato);
    QCOMPARE(a.Sviluppate(), prima);
  }

  // A double-click on a refusing condition in the debugging window opens
  // its dialog; once the condition accepts the winning column the row goes.
  void debugWindowOpensTheRefusingCondition() {
    Ambiente a;
    TFormPrinc w(a.c, QString());
    auto& ns = dynamic_cast<T_NumeroDiSegni&>(a.Cond(1));
    ns.Quantita(0).ImpostaStato(true, 2, kAccettato);
    a.c.Condizionamenti->Gestore.Prepara();
    // A column of the forecast with three "1".
    T_Colonna vincente{};
    for (const T_Colonna& c : Elenco(P(kPronostico), kLunghezza)) {
      if (Quanti(c, kSegno1) == 3) {
        vincente = c;
        break;
      }
    }
    QCOMPARE(Quanti(vincente, kSegno1), 3);
    TFormDebug f(a.c.Condizionamenti->Gestore, a.c.Sistema->Schedina, a.c.Sistema->Pronostico,
                 vincente, nullptr, &w);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTableWidget* righe = f.GrigliaCondizioni();
    QCOMPARE(righe->rowCount(), 1);
    QCOMPARE(righe->toolTip(), QStringLiteral("Doppio clic per modificare la condizione"));
    QString titolo;
    test::QuandoAperta<TDialogoCondizione>(&f, [&titolo](TDialogoCondizione* d) {
      titolo = d->windowTitle();
      ModificaPrimoControllo(*d, 3);
      d->PulsanteOk()->click();
    });
    const QRect r = righe->visualItemRect(righe->item(0, 0));
    QTest::mouseClick(righe->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(righe->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(titolo, QStringLiteral("Numero di Segni"));
    QCOMPARE(ns.Quantita(0).Pt.Stato(3), kAccettato);
    QCOMPARE(righe->rowCount(), 0);
  }
};

QTEST_MAIN(TestDialoghiCondizioni)
#include "test_dialoghi_condizioni.moc"
