// The printed blocks of the conditions, checked on the PDF they produce: the
// text that pdftotext reads back (poppler-utils) and where its words lie.
#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "conditions/CondizioniArchivio.h"
#include "conditions/CondizioniGruppo.h"
#include "conditions/CondizioniPreset.h"
#include "conditions/CondizioniSegni.h"
#include "conditions/CondizioniValori.h"
#include "conditions/Real48.h"
#include "document/Configurazione.h"
#include "document/Sistema.h"
#include "printing/StampaCondizioni.h"
#include "printing/mmPrinter.h"
#include "tests/Aiuti.h"

namespace calvendo::stampa {
namespace {

using test::TCartellaTemporanea;

constexpr double kMmPerPunto = 25.4 / 72.0;

// A word of the PDF with its box in millimetres and its page (from 1).
struct TParola {
  QString Testo;
  int Pagina = 0;
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

bool PdfToTextPresente() {
  return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString PdfToText(const QString& file, const QStringList& opzioni) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), opzioni + QStringList{file, QStringLiteral("-")});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString DecodificaXml(QString t) {
  t.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  t.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
  t.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  t.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return t;
}

// A PDF of A4 pages with no margins, drawn through the millimetre printer in
// the conditions font of a new configuration.
class TPdf {
 public:
  TPdf() : file_(QString::fromStdString((cartella_ / "condizioni.pdf").string())) {
    writer_ = std::make_unique<QPdfWriter>(file_);
    writer_->setPageSize(QPageSize(QPageSize::A4));
    writer_->setPageMargins(QMarginsF(0, 0, 0, 0));
    writer_->setResolution(300);
    prn_ = std::make_unique<TmmPrinter>(*writer_);
    prn_->ImpostaFont(FontCondizioni(TConfigurazione{}.FontCondizioni));
  }

  TmmPrinter& Prn() { return *prn_; }

  // Ends the document; the text of every page as pdftotext lays it out.
  QString Testo() {
    Chiudi();
    return PdfToText(file_, {QStringLiteral("-layout")});
  }
  // The same with every run of blanks made one blank.
  QString TestoSemplice() { return Testo().simplified(); }
  int Pagine() {
    Chiudi();
    return PdfToText(file_, {QStringLiteral("-layout")}).count(QChar(0x0C));
  }
  // Every word of the document (read once).
  const std::vector<TParola>& Parole() {
    Chiudi();
    if (!parole_.empty()) return parole_;
    const QString xml = PdfToText(file_, {QStringLiteral("-bbox")});
    static const QRegularExpression reParola(QStringLiteral(
        R"re(<page [^>]*>|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<TParola> v;
    int pagina = 0;
    for (auto it = reParola.globalMatch(xml); it.hasNext();) {
      const auto m = it.next();
      if (m.captured(0).startsWith(QStringLiteral("<page"))) {
        ++pagina;
        continue;
      }
      v.push_back({DecodificaXml(m.captured(5)), pagina, m.captured(1).toDouble() * kMmPerPunto,
                   m.captured(2).toDouble() * kMmPerPunto, m.captured(3).toDouble() * kMmPerPunto,
                   m.captured(4).toDouble() * kMmPerPunto});
    }
    parole_ = std::move(v);
    return parole_;
  }
  std::vector<TParola> Parole(const QString& testo) {
    std::vector<TParola> v;
    for (const TParola& p : Parole()) {
      if (p.Testo == testo) v.push_back(p);
    }
    return v;
  }

 private:
  void Chiudi() {
    if (prn_) {
      prn_->EndDoc();
      prn_.reset();
      writer_.reset();
    }
  }

  TCartellaTemporanea cartella_;
  QString file_;
  std::unique_ptr<QPdfWriter> writer_;
  std::unique_ptr<TmmPrinter> prn_;
  std::vector<TParola> parole_;
};

// A system with the program's conditions, links and super links, and a
// ticket with team names.
class StampaCondizioni : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PdfToTextPresente()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QLocale::setDefault(QLocale::c());
    const char* squadre[][2] = {{"Roma", "Lazio"}, {"Milan", "Inter"}, {"Juve", "Toro"},
                                {"Genoa", "Samp"}, {"Napoli", "Bari"}, {"Verona", "Chievo"}};
    for (int i = 0; i < 6; ++i) {
      Sistema.Schedina[static_cast<std::size_t>(i + 1)].SquadraCasa.Imposta(squadre[i][0]);
      Sistema.Schedina[static_cast<std::size_t>(i + 1)].SquadraFuoriCasa.Imposta(squadre[i][1]);
    }
    Sistema.Schedina[13].SquadraCasa.Imposta("Parma");
    Sistema.Schedina[13].SquadraFuoriCasa.Imposta("Empoli");
  }

  T_GestoreCondizionamenti& G() { return Sistema.Condizionamenti().Gestore; }
  template <class T>
  T& Fissa(int indice) {
    return dynamic_cast<T&>(*G().ListaCondizioni[static_cast<std::size_t>(indice)]);
  }
  template <class T>
  T& Aggiungi(T_CondizionatoreMultiplo& gruppo, std::uint8_t codice) {
    auto c = G().Codice2PtrAllocato(codice);
    T& r = dynamic_cast<T&>(*c);
    gruppo.Lista.AggiungeCondizione(std::move(c));
    return r;
  }
  // Prepares the conditions as a development does and prints one block at
  // top; answers where the next block would start.
  double Stampa(TPdf& pdf, T_Cond_Common& c, double top = 10) {
    G().Prepara();
    G().ImpostaTuttiNomiEstesi();
    StampaCondizione(pdf.Prn(), c, top, &Sistema.Schedina);
    return top;
  }

  test::TCartellaTemporanea Cartella;
  TProprietarioSemplice Proprietario{Cartella.Percorso(), Cartella.Percorso()};
  T_Sistema Sistema{Proprietario};
};

void Accetta(T_Punteggio_Common& s, std::initializer_list<int> valori, bool pt = true) {
  for (int v : valori) s.ImpostaStato(pt, v, kAccettato);
}

void AggiungiIntervallo(T_PunteggioInt_Common& s, double min, double max, int stato = 1,
                        int livello = 0) {
  T_Intervallo& i = s.Dati[static_cast<std::size_t>(s.NumeroDiIntervalli++)];
  i.Min = min;
  i.Max = max;
  i.Stato = static_cast<std::int16_t>(stato);
  i.Livello = static_cast<std::int16_t>(livello);
}

// ---------------------------------------------------------------------------

TEST(TestoReale, OttoDecimaliSenzaZeriFinali) {
  QLocale::setDefault(QLocale::c());
  const struct {
    double valore;
    const char* atteso;
  } casi[] = {
      {20, "20"},
      {12.5, "12.5"},
      {0.1 + 0.2, "0.3"},  // 0.30000000000000004
      {1.0 / 3, "0.33333333"},
      {-2.75, "-2.75"},
      {-1e-12, "0"},
      {123456.000000004, "123456"},
      {0.000000016, "0.00000002"},
      // Bounds come back from the 6-byte reals of the files a little off.
      {Reale48ToDouble(DoubleToReale48(0.1)), "0.1"},
      {Reale48ToDouble(DoubleToReale48(12.3)), "12.3"},
  };
  for (const auto& c : casi) EXPECT_EQ(TestoReale(c.valore).toStdString(), c.atteso) << c.valore;
  QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
  EXPECT_EQ(TestoReale(12.5).toStdString(), "12,5");
  EXPECT_EQ(TestoReale(40).toStdString(), "40");
  QLocale::setDefault(QLocale::c());
}

// The rows of a score box: the accepted values, "." for the others; with
// values in recovery two more rows with their numbers and their levels.
TEST_F(StampaCondizioni, BoxDeiPunteggiMostraIValoriDellaFinestra) {
  auto& pd = Fissa<T_PariDispari>(2);
  Accetta(pd.Pari(), {2, 3});
  Accetta(pd.Pari(), {1}, false);
  Accetta(pd.Dispari(), {5});
  pd.Dispari().ImpostaStato(true, 7, kRecupero, 2);
  pd.Dispari().Pt.LinkCode = 'C';
  auto& ns = Fissa<T_NumeroDiSegni>(1);
  Accetta(ns.Quantita(0), {4});
  ns.Quantita(0).Pt.TraCode = 3;
  TPdf pdf;
  double top = Stampa(pdf, pd);
  Stampa(pdf, ns, top);
  const QString t = pdf.Testo();
  const struct {
    const char* cosa;
    const char* riga;
  } attese[] = {
      // "Pari": values 0..6 of both parts.
      {"Pari, punti", R"(Pt\s+\.\s+\.\s+2\s+3\s+\.\s+\.\s+\.\s)"},
      {"Pari, consecutivi", R"(Cs\s+\.\s+1(\s+\.){5}(\s|$))"},
      // "Dispari": values 0..12, 7 in recovery at level 2 of link C.
      {"Dispari, accettati", R"(Pt(\s+\.){5}\s+5(\s+\.){7}(\s|$))"},
      {"Dispari, recupero", R"(Rec(\s+\.){7}\s+7(\s+\.){5}\s+Link C)"},
      {"Dispari, livelli", R"(Liv(\s+\.){7}\s+2(\s+\.){5}(\s|$))"},
      {"TRA", R"(Pt(\s+\.){4}\s+4(\s+\.){8}\s+Tra 3)"},
      {"Campo", R"(Campo : 1-12)"},
  };
  for (const auto& a : attese) {
    EXPECT_TRUE(t.contains(
        QRegularExpression(QString::fromUtf8(a.riga), QRegularExpression::MultilineOption)))
        << a.cosa << "\n"
        << t.toStdString();
  }
  // A set with no value in recovery has no recovery rows.
  EXPECT_EQ(t.count(QStringLiteral("Rec ")), 1) << t.toStdString();
}

TEST_F(StampaCondizioni, FinestraDeiPunteggiLunghi) {
  // "Punti" of a team condition has values 0..36: only the span of the
  // accepted ones is shown, at least up to 5 (then from 0).
  const struct {
    std::initializer_list<int> accettati;
    const char* riga;
    std::vector<const char*> assenti;
  } casi[] = {
      {{10, 12, 14}, R"(Pt\s+10\s+\.\s+12\s+\.\s+14(\s|$))", {" 9 ", " 15 "}},
      {{3}, R"(Pt\s+\.\s+\.\s+\.\s+3\s+\.\s+\.(\s|$))", {" 6 "}},
      {{30, 36}, R"(Pt\s+30(\s+\.){5}\s+36(\s|$))", {" 29 "}},
  };
  for (const auto& c : casi) {
    auto& ps = Fissa<T_GestoreListaPS>(10);
    ps.Lista.Clear();
    auto& e = Aggiungi<T_PuntiSquadra>(ps, 42);
    e.Squadre[1].Casa = true;
    Accetta(e.Punteggi(), c.accettati);
    TPdf pdf;
    Stampa(pdf, ps);
    const QString t = pdf.Testo();
    EXPECT_TRUE(t.contains(
        QRegularExpression(QString::fromUtf8(c.riga), QRegularExpression::MultilineOption)))
        << c.riga << "\n"
        << t.toStdString();
    const QString riga =
        t.split(QLatin1Char('\n')).filter(QRegularExpression(R"(^\s*Pt\s)")).join(' ');
    for (const char* a : c.assenti)
      EXPECT_FALSE((riga + ' ').contains(QString::fromUtf8(a))) << riga.toStdString();
  }
}

TEST_F(StampaCondizioni, CampoDelPunteggio) {
  auto& ns = Fissa<T_NumeroDiSegni>(1);
  Accetta(ns.Quantita(1), {2});
  ns.Quantita(1).Campo = {3, 9};
  Accetta(ns.Quantita(2), {2});
  ns.Quantita(2).Campo = {1, 20};  // the default field is not printed
  TPdf pdf;
  Stampa(pdf, ns);
  const QString t = pdf.Testo();
  EXPECT_TRUE(t.contains(QStringLiteral("Campo : 3-9"))) << t.toStdString();
  EXPECT_EQ(t.count(QStringLiteral("Campo :")), 1) << t.toStdString();
}

// Interval boxes: accepted intervals, then the ones in recovery with their
// levels; reals with up to 8 decimals.
TEST_F(StampaCondizioni, BoxDegliIntervalliEPartiteDeiValori) {
  auto& va = Fissa<T_GestoreListaVA>(8);
  auto& v = Aggiungi<T_CondValori>(va, 36);
  v.Partite[1] = true;
  v.Partite[13] = true;
  AggiungiIntervallo(v.ValoriAmmessi, 12.5, 20);
  AggiungiIntervallo(v.ValoriAmmessi, 0.1 + 0.2, 1.0 / 3);
  AggiungiIntervallo(v.ValoriAmmessi, 30, 40, kRecupero, 3);
  AggiungiIntervallo(v.ValoriAmmessi, 50, 55, kRecupero, 1);
  v.ValoriAmmessi.LinkCode = 'B';
  TPdf pdf;
  Stampa(pdf, va);
  const QString t = pdf.TestoSemplice();
  for (const char* atteso : {
           "Gruppo Valori\\Valori [001]",
           "Partite : 1) Roma-Lazio 13) Parma-Empoli",
           "Intervalli Ammessi : 12.5-20 0.3-0.33333333",
           "Intervalli in Recupero (Link B) : 30-40 (Liv 3) 50-55 (Liv 1)",
       }) {
    EXPECT_TRUE(t.contains(QString::fromUtf8(atteso))) << atteso << "\n" << t.toStdString();
  }
}

// Boxes follow each other from the left margin; one that would pass the
// right edge starts a new row at the left margin, below the row before.
TEST_F(StampaCondizioni, UnBoxOltreIlMargineVaAcapo) {
  auto& ds = Fissa<T_DistanzaSegni>(14);
  for (int k = 0; k < 3; ++k) {
    for (int m = 0; m < 3; ++m) Accetta(ds.Segno(k, m), {m, 11 - k});
  }
  TPdf pdf;
  const double pagina = pdf.Prn().PageWidth();
  Stampa(pdf, ds);
  std::vector<TParola> nomi;
  for (const char* n : {"Minima", "Massima", "Totale"}) {
    for (const TParola& p : pdf.Parole(QString::fromUtf8(n))) nomi.push_back(p);
  }
  ASSERT_EQ(nomi.size(), 9u);
  // Reading order: by row, then left to right.
  std::sort(nomi.begin(), nomi.end(), [](const TParola& a, const TParola& b) {
    return std::abs(a.Y1 - b.Y1) > 1 ? a.Y1 < b.Y1 : a.X1 < b.X1;
  });
  int righe = 1;
  for (std::size_t i = 1; i < nomi.size(); ++i) {
    if (nomi[i].Y1 > nomi[i - 1].Y1 + 1) {
      ++righe;
      EXPECT_NEAR(nomi[i].X1, 8 + 1.3, 0.6) << "a new row starts at the left margin";
    }
  }
  EXPECT_GE(righe, 2);
  EXPECT_NEAR(nomi.front().X1, 8 + 1.3, 0.6);
  for (const TParola& p : pdf.Parole()) EXPECT_LT(p.X2, pagina - 2) << p.Testo.toStdString();
  // The record order: the boxes of "1", then "X", then "2".
  const QString t = pdf.TestoSemplice();
  EXPECT_LT(t.indexOf(QStringLiteral("Totale Segno 1")),
            t.indexOf(QStringLiteral("Minima Segno X")));
  EXPECT_LT(t.indexOf(QStringLiteral("Totale Segno X")),
            t.indexOf(QStringLiteral("Minima Segno 2")));
}

// A block that does not fit the rest of the page is printed whole at the top
// of the next one, and nothing of it is left on the page before.
TEST_F(StampaCondizioni, UnBloccoCheNonEntraVaAllaPaginaSeguente) {
  auto& ns = Fissa<T_NumeroDiSegni>(1);
  Accetta(ns.Quantita(0), {3, 4});
  auto& pd = Fissa<T_PariDispari>(2);
  Accetta(pd.Pari(), {1});
  // The height of the second block, whatever the fonts make it.
  double alto = 0;
  {
    TPdf prova;
    alto = Stampa(prova, pd, 10) - 10;
  }
  ASSERT_GT(alto, 4);
  TPdf pdf;
  const double altezza = pdf.Prn().PageHeight();
  double top = Stampa(pdf, ns, 10);
  const double dopoPrimo = top;
  top = Stampa(pdf, pd, altezza - alto / 2);
  const auto titoli = pdf.Parole(QStringLiteral("Pari"));
  ASSERT_FALSE(titoli.empty());
  for (const TParola& p : titoli) EXPECT_EQ(p.Pagina, 2);
  const auto primo = pdf.Parole(QStringLiteral("Dispari"));
  ASSERT_EQ(primo.size(), 1u);  // the title "Pari e Dispari" only
  EXPECT_EQ(primo.front().Pagina, 2);
  EXPECT_LT(primo.front().Y1, 10);
  EXPECT_GT(top, 4);
  EXPECT_LT(top, 40);
  EXPECT_GT(dopoPrimo, 10);
  EXPECT_EQ(pdf.Pagine(), 2);
}

// A block taller than a page is printed once from the top of a page.
TEST_F(StampaCondizioni, UnBloccoPiuAltoDiUnaPaginaNonSiRipete) {
  auto& tra = Fissa<T_PuntiTra>(17);
  auto& ns = Fissa<T_NumeroDiSegni>(1);
  Accetta(ns.Quantita(0), {1, 2, 3});
  TPdf pdf;
  G().Prepara();
  for (int g = 1; g <= kGruppiTra; ++g) {
    auto& s = tra.PuntiAmmessi(g);
    for (int i = 0; i < 8; ++i) AggiungiIntervallo(s, 1000.125 + i, 2000.5 + i);
    s.ImpostaUsato(true);
  }
  tra.Utilizzato = true;
  double top = 50;
  StampaCondizione(pdf.Prn(), tra, top);
  const auto titolo = pdf.Parole(QStringLiteral("Punti"));
  ASSERT_EQ(titolo.size(), 1u);
  EXPECT_EQ(titolo[0].Pagina, 2);
  EXPECT_LT(titolo[0].Y1, 10);
  const auto gruppi = pdf.Parole(QStringLiteral("Gruppo"));
  EXPECT_GE(gruppi.size(), 15u);
  for (const TParola& p : gruppi) EXPECT_EQ(p.Pagina, 2);
  EXPECT_EQ(pdf.Pagine(), 2) << pdf.Testo().toStdString();
}

// The texts of the blocks that describe their condition.
TEST_F(StampaCondizioni, TestiDeiBlocchi) {
  const struct {
    const char* nome;
    std::function<T_Cond_Common&()> prepara;
    std::vector<const char*> attesi;
  } casi[] = {
      {"Consecutività Differenziata",
       [&]() -> T_Cond_Common& {
         auto& sc = Fissa<T_GestoreListaSC>(6);
         auto& e = Aggiungi<T_SegniConsecutivi>(sc, 38);
         e.Segno = kSegnoX;
         Accetta(e.NumSegni(), {3, 4});
         Accetta(e.Consecutivita(), {1, 2});
         return sc;
       },
       {"Gruppo Consecutività\\Consecutività Differenziata Segno X [001]", "Con 3,4 Segni X",
        "Consecutività Ammessa"}},
      {"Sequele",
       [&]() -> T_Cond_Common& {
         auto& sq = Fissa<T_GestoreListaSQ>(7);
         auto& e = Aggiungi<T_Sequela>(sq, 35);
         e.Tipo = 3;
         e.Lunghezza = 3;
         e.PassoTrovata = 3;
         Accetta(e.Presenze(), {0, 1});
         auto& p = Aggiungi<T_Sequela>(sq, 35);
         p.Tipo = 1;
         p.Lunghezza = 3;
         p.Sequela.Segni[1] = kSegno1;
         p.Sequela.Segni[2] = kSegnoX;
         p.Sequela.Segni[3] = kSegno1;
         Accetta(p.Presenze(), {2});
         return sq;
       },
       {"Sequela Bitermine Lunghezza : 3 Passo Trovata : 3 Passo NonTrovata : 1",
        "Sequela 1X1 Lunghezza : 3", "Presenze", "Gruppo Sequele\\Sequele [002]"}},
      {"Ripetizioni",
       [&]() -> T_Cond_Common& {
         auto& ri = Fissa<T_GestoreListaRI>(5);
         auto& a = Aggiungi<T_Ripetizioni>(ri, 41);
         a.ConcorsiPrecedenti = {1, 2, 3};
         Accetta(a.Punti, {5});
         auto& b = Aggiungi<T_Ripetizioni>(ri, 41);
         b.ConcorsiPrecedenti = {1, 3, 5};
         Accetta(b.Punti, {6});
         auto& c = Aggiungi<T_Ripetizioni>(ri, 41);
         c.ConcorsiPrecedenti = {4};
         c.TipoSomma = true;
         AggiungiIntervallo(c.Somma, 2, 7);
         return ri;
       },
       {"Concorsi precedenti : 1-3", "Concorsi precedenti : 1, 3, 5", "Concorsi precedenti : 4",
        "Somma delle Ripetizioni", "Intervalli Ammessi : 2-7", "Somma Ripetizioni [003]"}},
      {"Punti Squadra",
       [&]() -> T_Cond_Common& {
         auto& ps = Fissa<T_GestoreListaPS>(10);
         auto& e = Aggiungi<T_PuntiSquadra>(ps, 42);
         e.Squadre[1].Casa = true;
         e.Squadre[2].FuoriCasa = true;
         e.Squadre[3].Casa = true;
         e.Squadre[3].FuoriCasa = true;
         e.Squadre[13].Casa = true;
         Accetta(e.Punteggi(), {4});
         return ps;
       },
       {"Squadre : 1) Roma(c) 2) Inter(f) 3) Juve-Toro 13) Parma(c)", "Punti"}},
      {"Percentuali",
       [&]() -> T_Cond_Common& {
         auto& pe = Fissa<T_GestoreListaPE>(9);
         auto& e = Aggiungi<T_Percentuali>(pe, 37);
         e.Partite[2] = true;
         AggiungiIntervallo(e.ValoriAmmessi, 10, 20.25);
         return pe;
       },
       {"Gruppo Percentuali\\Percentuali [001]", "Partite : 2) Milan-Inter",
        "Intervalli Ammessi : 10-20.25"}},
      {"Preset",
       [&]() -> T_Cond_Common& {
         auto& pr = Fissa<T_CondizioniPreset_Common>(15);
         pr.Lista.clear();
         auto uno = G().Codice2PtrAllocato(1);
         pr.AggiungiVoce(std::move(uno), "Uno", true);
         pr.AggiungiVoce(G().Codice2PtrAllocato(2), "Escluso", false);
         pr.AggiungiVoce(G().Codice2PtrAllocato(3), "Due", true);
         pr.RelazioneAnd = false;
         pr.MinCondVer = 1;
         pr.MaxCondVer = 2;
         return pr;
       },
       {"Condizioni Preset", "Condizioni utilizzate : \"Uno\" \"Due\"",
        "Condizioni da verificare : Minimo 1 Massimo 2"}},
      {"Gemelli Tra",
       [&]() -> T_Cond_Common& {
         auto& gt = Fissa<T_GestoreListaGT>(16);
         auto& e = Aggiungi<T_GemelliTra>(gt, 40);
         e.GruppoTra = 3;
         e.Punteggio = 2;
         Accetta(e.Gemelli, {1, 2});
         return gt;
       },
       {"Gruppo Gemelli Tra\\Gemelli Tra [001]", "Gruppo Tra : 3", "Punteggio : 2", "Gemelli"}},
      {"Somme Ritardi e IC",
       [&]() -> T_Cond_Common& {
         auto& r = Fissa<T_Ritardi_IC>(13);
         AggiungiIntervallo(r.SommaIC, 1.5, 2.125);
         return r;
       },
       {"Somme Ritardi e IC", "Somma IC", "Intervalli Ammessi : 1.5-2.125"}},
  };
  for (const auto& c : casi) {
    TPdf pdf;
    T_Cond_Common& cond = c.prepara();
    Stampa(pdf, cond);
    const QString t = pdf.TestoSemplice();
    for (const char* a : c.attesi) {
      EXPECT_TRUE(t.contains(QString::fromUtf8(a))) << c.nome << ": " << a << "\n"
                                                    << t.toStdString();
    }
  }
  // The unchosen library entry of the preset is not listed.
  TPdf pdf;
  Stampa(pdf, Fissa<T_CondizioniPreset_Common>(15));
  EXPECT_FALSE(pdf.TestoSemplice().contains(QStringLiteral("Escluso")));
}

// A long list of teams goes on over several lines, each aligned after
// "Squadre :" and within the right margin.
TEST_F(StampaCondizioni, ListaLungaDiSquadreAcapo) {
  for (int i = 1; i <= 20; ++i) {
    Sistema.Schedina[static_cast<std::size_t>(i)].SquadraCasa.Imposta("Casalinga" +
                                                                      std::to_string(i));
    Sistema.Schedina[static_cast<std::size_t>(i)].SquadraFuoriCasa.Imposta("Ospite" +
                                                                           std::to_string(i));
  }
  auto& ps = Fissa<T_GestoreListaPS>(10);
  auto& e = Aggiungi<T_PuntiSquadra>(ps, 42);
  for (int i = 1; i <= 20; ++i) e.Squadre[static_cast<std::size_t>(i)].Casa = true;
  Accetta(e.Punteggi(), {9});
  TPdf pdf;
  const double pagina = pdf.Prn().PageWidth();
  Stampa(pdf, ps);
  const auto didascalia = pdf.Parole(QStringLiteral("Squadre"));
  ASSERT_EQ(didascalia.size(), 1u);
  std::vector<TParola> primi;  // the first item of each line
  for (const TParola& p : pdf.Parole()) {
    static const QRegularExpression numero(QStringLiteral(R"(^\d+\)$)"));
    if (!numero.match(p.Testo).hasMatch()) continue;
    EXPECT_LT(p.X2, pagina - 8);
    if (primi.empty() || p.Y1 > primi.back().Y1 + 1) primi.push_back(p);
  }
  ASSERT_GE(primi.size(), 3u);
  for (std::size_t i = 1; i < primi.size(); ++i) EXPECT_NEAR(primi[i].X1, primi[0].X1, 0.3);
  const QString t = pdf.TestoSemplice();
  for (int i = 1; i <= 20; ++i) {
    EXPECT_TRUE(t.contains(QStringLiteral("%1) Casalinga%1(c)").arg(i))) << i;
  }
}

// A Quadro: its relation, then a name box per element in use numbered by its
// place in the list (a filter column as its grid), then the blocks of its
// elements except the filter columns.
TEST_F(StampaCondizioni, Quadro) {
  auto& q = Fissa<T_Quadro>(12);
  auto& ns = Aggiungi<T_NumeroDiSegni>(q, 1);
  Accetta(ns.Quantita(0), {5});
  Aggiungi<T_PariDispari>(q, 2);  // not in use
  auto& cf = Aggiungi<T_ColonnaFiltro>(q, 39);
  cf.Colonna.Segni[1] = kSegno1 | kSegnoX;
  cf.Colonna.Segni[16] = kSegno2;
  cf.Colonna.Risultati[1] = static_cast<std::uint16_t>(StrToRisultato("2-1"));
  Accetta(cf.Punti(), {10, 11});
  q.ImpostaPreset(T_Preset::rpOR);
  TPdf pdf;
  Stampa(pdf, q);
  const QString t = pdf.TestoSemplice();
  EXPECT_TRUE(t.contains(QStringLiteral("Relazione tra le Condizioni : OR"))) << t.toStdString();
  EXPECT_EQ(pdf.Parole(QStringLiteral("001")).size(), 1u);
  EXPECT_TRUE(pdf.Parole(QStringLiteral("002")).empty());
  EXPECT_EQ(pdf.Parole(QStringLiteral("C.F.003")).size(), 1u);
  EXPECT_EQ(pdf.Parole(QStringLiteral("1X")).size(), 1u);
  EXPECT_TRUE(t.contains(QStringLiteral("Quadro\\Numero di Segni [001]"))) << t.toStdString();
  EXPECT_FALSE(t.contains(QStringLiteral("Colonna Filtro [003]"))) << t.toStdString();
  EXPECT_FALSE(t.contains(QStringLiteral("Pari e Dispari"))) << t.toStdString();

  // Edited by hand, the relation is the "Accettate" box.
  q.RelazioniPreset = false;
  q.Accettate.Clear();
  Accetta(q.Accettate, {1, 2});
  TPdf altro;
  Stampa(altro, q);
  const QString u = altro.TestoSemplice();
  EXPECT_FALSE(u.contains(QStringLiteral("Relazione"))) << u.toStdString();
  EXPECT_TRUE(u.contains(QStringLiteral("Accettate"))) << u.toStdString();
}

// Boxes that do not fit the width continue in further blocks below: every
// element keeps its number, the title is printed once, nothing passes the
// right edge.
TEST_F(StampaCondizioni, QuadroEColonneFiltroSuPiuBlocchi) {
  auto& q = Fissa<T_Quadro>(12);
  for (int i = 0; i < 45; ++i) Accetta(Aggiungi<T_NumeroDiSegni>(q, 1).Quantita(1), {i % 12});
  auto& gcf = Fissa<T_GestoreListaCF>(11);
  for (int i = 0; i < 25; ++i) {
    auto& cf = Aggiungi<T_ColonnaFiltro>(gcf, 39);
    cf.Colonna.Segni[static_cast<std::size_t>(1 + i % 6)] = kSegno2;
    Accetta(cf.Punti(), {1});
    if (i == 4) cf.Etichetta.Imposta("Superclassicone");
  }
  TPdf pdf;
  const double pagina = pdf.Prn().PageWidth();
  double top = Stampa(pdf, q);
  Stampa(pdf, gcf, top);
  for (int i = 1; i <= 45; ++i) {
    EXPECT_EQ(pdf.Parole(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'))).size(), 1u) << i;
  }
  for (int i = 1; i <= 25; ++i) {
    if (i == 5) continue;
    EXPECT_EQ(pdf.Parole(QStringLiteral("C.F.%1").arg(i, 3, 10, QLatin1Char('0'))).size(), 1u) << i;
  }
  // The label, cut to 13 characters.
  EXPECT_EQ(pdf.Parole(QStringLiteral("Superclassico")).size(), 1u);
  EXPECT_TRUE(pdf.Parole(QStringLiteral("Superclassicone")).empty());
  EXPECT_EQ(pdf.Parole(QStringLiteral("Quadro")).size(), 1u);
  EXPECT_EQ(pdf.Parole(QStringLiteral("Filtro")).size(), 1u);
  // Several rows of boxes.
  const auto primo = pdf.Parole(QStringLiteral("001"));
  const auto ultimo = pdf.Parole(QStringLiteral("045"));
  ASSERT_EQ(primo.size(), 1u);
  ASSERT_EQ(ultimo.size(), 1u);
  EXPECT_GT(ultimo[0].Y1, primo[0].Y1 + 10);
  for (const TParola& p : pdf.Parole()) EXPECT_LT(p.X2, pagina - 4) << p.Testo.toStdString();
}

// The summary's list: every active condition and only those, the links'
// block only when links are in use.
TEST_F(StampaCondizioni, ElencoDelleCondizioniDelSistema) {
  auto& ns = Fissa<T_NumeroDiSegni>(1);
  Accetta(ns.Quantita(0), {4, 5});
  auto& pd = Fissa<T_PariDispari>(2);  // switched off by the user
  Accetta(pd.Pari(), {2});
  pd.Attivo = false;
  Fissa<T_Simmetrie>(3);  // nothing accepted: not in use
  auto& sq = Fissa<T_GestoreListaSQ>(7);
  auto& seq = Aggiungi<T_Sequela>(sq, 35);
  seq.Tipo = 2;
  seq.Lunghezza = 2;
  Accetta(seq.Presenze(), {1});
  auto& ri = Fissa<T_Ritardi_IC>(13);
  AggiungiIntervallo(ri.SommaRitardi, 10, 90);

  const QFont prima = QFont(QStringLiteral("Courier New"), 8);
  {
    TPdf pdf;
    pdf.Prn().ImpostaFont(prima);
    double top = 20;
    ASSERT_TRUE(StampaCondizioniSistema(pdf.Prn(), Sistema, top));
    EXPECT_EQ(pdf.Prn().Font(), prima);
    EXPECT_GT(top, 40);
    const QString t = pdf.TestoSemplice();
    EXPECT_TRUE(t.startsWith(QStringLiteral("Elenco delle condizioni del sistema")))
        << t.toStdString();
    for (const char* n :
         {"Numero di Segni", "Gruppo Sequele\\Sequele [001]", "Somme Ritardi e IC"}) {
      EXPECT_TRUE(t.contains(QString::fromUtf8(n))) << n << "\n" << t.toStdString();
    }
    for (const char* n : {"Pari e Dispari", "Simmetrie", "Link", "Interruzioni"}) {
      EXPECT_FALSE(t.contains(QString::fromUtf8(n))) << n << "\n" << t.toStdString();
    }
    // In the order of the fixed list.
    EXPECT_LT(t.indexOf(QStringLiteral("Numero di Segni")),
              t.indexOf(QStringLiteral("Gruppo Sequele")));
    EXPECT_LT(t.indexOf(QStringLiteral("Gruppo Sequele")),
              t.indexOf(QStringLiteral("Somme Ritardi")));
  }
  // A value in recovery puts link A in use; its block is printed only when
  // some totals set is in use too.
  ns.Quantita(0).ImpostaStato(true, 6, kRecupero, 1);
  {
    TPdf pdf;
    double top = 20;
    ASSERT_TRUE(StampaCondizioniSistema(pdf.Prn(), Sistema, top));
    EXPECT_EQ(Sistema.Condizionamenti().Link.LinkUtilizzati, "A");
    EXPECT_FALSE(pdf.TestoSemplice().contains(QStringLiteral("Errori Ammessi")));
  }
  Accetta(Sistema.Condizionamenti().Link.Rec('A')->ErroriTotaliAmmessi, {0, 1});
  Accetta(*Sistema.Condizionamenti().Link.ErroriTotaliAmmessiLinks, {0, 1, 2});
  {
    TPdf pdf;
    double top = 20;
    ASSERT_TRUE(StampaCondizioniSistema(pdf.Prn(), Sistema, top));
    const QString t = pdf.Testo();
    EXPECT_TRUE(t.contains(
        QRegularExpression(QStringLiteral(R"(^\s*Link\s*$)"), QRegularExpression::MultilineOption)))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral(R"(Errori Ammessi nella Link\s+A)"))))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Errori Ammessi in Totale"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Link B"))) << t.toStdString();
    EXPECT_GT(t.indexOf(QRegularExpression(QStringLiteral(R"(Errori Ammessi nella Link\s+A)"))),
              t.indexOf(QStringLiteral("Somme Ritardi e IC")));
  }
  // The links alone with no condition active: nothing at all.
  for (int i = 1; i <= kNumeroCondizioni; ++i)
    G().ListaCondizioni[static_cast<std::size_t>(i)]->Attivo = false;
  {
    TPdf pdf;
    pdf.Prn().NumerazionePagine = false;
    double top = 20;
    EXPECT_FALSE(StampaCondizioniSistema(pdf.Prn(), Sistema, top));
    EXPECT_EQ(top, 20);
    EXPECT_TRUE(pdf.TestoSemplice().isEmpty());
  }
}

// The conditions font of the configuration becomes the printer's font for
// the list, bold for the title.
TEST_F(StampaCondizioni, FontDelleCondizioni) {
  TFontRecord r = TFontRecord::Crea("Times New Roman", 11);
  r.Stile = TFontRecord::kCorsivo;
  const QFont f = FontCondizioni(r);
  EXPECT_EQ(f.family(), QStringLiteral("Times New Roman"));
  EXPECT_EQ(f.pointSize(), 11);
  EXPECT_TRUE(f.italic());
  EXPECT_FALSE(f.bold());
  Accetta(Fissa<T_NumeroDiSegni>(1).Quantita(0), {4});
  TPdf pdf;
  const QFont prima = pdf.Prn().Font();
  double top = 20;
  ASSERT_TRUE(StampaCondizioniSistema(pdf.Prn(), Sistema, top, f));
  EXPECT_EQ(pdf.Prn().Font(), prima);
  const auto titolo = pdf.Parole(QStringLiteral("Elenco"));
  ASSERT_EQ(titolo.size(), 1u);
  const auto nome = pdf.Parole(QStringLiteral("Segni"));
  ASSERT_FALSE(nome.empty());
  // 11 points against the 8 of the printer's font.
  EXPECT_GT(titolo[0].Y2 - titolo[0].Y1, 3.3);
}

}  // namespace
}  // namespace calvendo::stampa

int main(int argc, char** argv) {
  // No display is needed to draw a PDF (test discovery runs the program
  // without the tests' environment).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
