// The statistics of a condition (TGestoreGrDati): its scores over the winning
// columns of the archive, over every column of the forecast or of a column
// file, over the columns the condition alone accepts and over the developed
// columns; the convenience factor; the examination of a whole system against
// the archive (EsaminaArchivio).
//
// Every expected figure is worked out here from the columns themselves: signs
// counted slot by slot, delays walked contest by contest, columns listed with
// the enumerator and judged by hand against the accepted values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchivioColonne.h"
#include "conditions/CondizioniGruppo.h"
#include "conditions/CondizioniSegni.h"
#include "document/GestoreGrDati.h"
#include "document/Sistema.h"
#include "model/Data.h"
#include "model/FileBinario.h"
#include "tests/Aiuti.h"
#include "tests/FixtureArchivio.h"

using namespace calvendo;
using calvendo::test::CartellaDatiCalcio;
using calvendo::test::Colonne;
using calvendo::test::CostruisciArchivioReale;
using calvendo::test::Elenco;
using calvendo::test::P;
using calvendo::test::TCartellaTemporanea;

namespace {

constexpr std::uint8_t kSegni[3] = {kSegno1, kSegnoX, kSegno2};

// ---------------------------------------------------------------------------
// Counting by hand.

struct TMisuraAttesa {
  int Pt = 0;  // slots holding exactly the sign
  int Cs = 0;  // its longest run
};

// Slots with no sign or with several are skipped and break no run.
TMisuraAttesa MisuraSegno(const T_Colonna& c, std::uint8_t segno) {
  TMisuraAttesa m;
  int corsa = 0;
  for (int p = 1; p <= 20; ++p) {
    const std::uint8_t b = c.Segni[static_cast<std::size_t>(p)];
    if (b != kSegno1 && b != kSegnoX && b != kSegno2) continue;
    if (b == segno) {
      ++m.Pt;
      m.Cs = std::max(m.Cs, ++corsa);
    } else {
      corsa = 0;
    }
  }
  return m;
}

// The winning column as the statistics see it: only the sign slots the
// forecast plays keep their sign.
T_Colonna Mascherata(const T_Colonna& vincente, const T_Colonna& pronostico) {
  T_Colonna c = vincente;
  for (int p = 1; p <= 20; ++p) {
    if (pronostico.Segni[static_cast<std::size_t>(p)] == 0)
      c.Segni[static_cast<std::size_t>(p)] = 0;
  }
  return c;
}

// The counters of one value after a sequence, walked item by item: how often
// it came out, the items since it last did, the longest absence it ended and
// the length of its latest run.
struct TValoreAtteso {
  std::uint32_t Frequenza = 0;
  std::uint32_t RitardoAttuale = 0;
  std::uint32_t RitardoMassimo = 0;
  std::uint32_t UsciteConsecutive = 0;
};

std::vector<TValoreAtteso> Cammina(const std::vector<int>& sequenza, int massimo) {
  std::vector<TValoreAtteso> v(static_cast<std::size_t>(massimo + 1));
  int precedente = -1;
  for (int x : sequenza) {
    for (int k = 0; k <= massimo; ++k) {
      TValoreAtteso& e = v[static_cast<std::size_t>(k)];
      if (k != x) {
        ++e.RitardoAttuale;
        continue;
      }
      ++e.Frequenza;
      e.RitardoMassimo = std::max(e.RitardoMassimo, e.RitardoAttuale);
      e.RitardoAttuale = 0;
      e.UsciteConsecutive = precedente == x ? e.UsciteConsecutive + 1 : 1;
    }
    precedente = x;
  }
  return v;
}

// A series of a tracker against the walk; values the tracker does not hold
// must never have come out.
void ConfrontaSerie(const std::vector<TElemRFRM>& serie, const std::vector<TValoreAtteso>& attesi,
                    bool conRitardi) {
  const std::size_t n = std::max(serie.size(), attesi.size());
  for (std::size_t v = 0; v < n; ++v) {
    SCOPED_TRACE(testing::Message() << "valore " << v);
    const TElemRFRM e = v < serie.size() ? serie[v] : TElemRFRM{};
    const TValoreAtteso a = v < attesi.size() ? attesi[v] : TValoreAtteso{};
    EXPECT_EQ(e.Frequenza, a.Frequenza);
    if (!conRitardi) continue;
    EXPECT_EQ(e.RitardoAttuale, a.RitardoAttuale);
    EXPECT_EQ(e.RitardoMassimo, a.RitardoMassimo);
    EXPECT_EQ(e.UsciteConsecutive, a.UsciteConsecutive);
  }
}

// Frequencies only: how many items had each value.
std::vector<TValoreAtteso> Conteggi(const std::vector<int>& valori) {
  std::vector<TValoreAtteso> v;
  for (int x : valori) {
    if (x >= static_cast<int>(v.size())) v.resize(static_cast<std::size_t>(x + 1));
    ++v[static_cast<std::size_t>(x)].Frequenza;
  }
  return v;
}

// ---------------------------------------------------------------------------
// The program around a system: an archive and its statistics window, seen
// both by the system (column source) and by the conditions.

class Programma {
 public:
  Programma() : o(dir / "Sistemi", dir / "Colonne") {
    std::filesystem::create_directories(o.Sistemi);
    std::filesystem::create_directories(o.Colonne);
    finestra.Anno = {1900, 3000};
    finestra.Numero = {0, 255};
    o.Archivio = &archivio;
    o.Finestra = &finestra;
    o.AmbienteCondizioni.ArchivioConcorsi = &archivio;
    o.AmbienteCondizioni.Classe = &finestra;
    s = std::make_unique<T_Sistema>(o);
    o.AmbienteCondizioni.Colonne = &s->ListaColonne;
  }

  T_GestoreCondizionamenti& G() { return o.Condizionamenti->Gestore; }
  T_NumeroDiSegni& NumeroDiSegni() {
    return dynamic_cast<T_NumeroDiSegni&>(*G().ListaCondizioni[1]);
  }
  T_PuntiTra& PuntiTra() {
    return dynamic_cast<T_PuntiTra&>(*G().ListaCondizioni[kIndicePuntiTra]);
  }
  // A condition of the system's kind, as a dialog edits it.
  std::unique_ptr<T_Cond_Common> CopiaDi(const T_Cond_Common& c) {
    auto copia = G().Codice2PtrAllocato(c.Codice);
    copia->Copia(c);
    copia->Attivo = c.Attivo;
    return copia;
  }

  TCartellaTemporanea dir;
  T_ArchivioColonne archivio;
  T_RicercaConcorso finestra;
  TProprietarioSemplice o;
  std::unique_ptr<T_Sistema> s;
};

void Accetta(T_Punteggio& set, bool pt, std::initializer_list<int> valori,
             std::uint8_t stato = kAccettato) {
  for (int v : valori) set.ImpostaStato(pt, v, stato);
}

// A made-up contest of the year, the number-th of the year.
void AggiungiConcorso(T_ArchivioColonne& a, int anno, int numero, const T_Colonna& colonna) {
  T_Concorso c;
  c.Data = DataDaGiorno(anno, 1, 1) + 7.0 * (numero - 1);
  c.Numero = static_cast<std::uint8_t>(numero);
  c.Colonna = colonna;
  a.Inserisci(c);
}

// The archive statistics look at matches 1-3 and 7-9 (slots 1-3, 11-13).
const char* const kMaschera = "1X2 1X2 1X2 . . . 1X2 1X2 1X2 . . . 0-0 . .";

// A winning column with k "1" among the six slots of kMaschera (the rest
// "X") and "1" on every slot the mask leaves out, so that a count that
// forgot the mask would see 6 more.
T_Colonna ConUno(int k) {
  T_Colonna c{};
  const int mascherate[] = {1, 2, 3, 11, 12, 13};
  for (int i = 0; i < 6; ++i)
    c.Segni[static_cast<std::size_t>(mascherate[i])] = i < k ? kSegno1 : kSegnoX;
  for (int p : {4, 5, 6, 14, 15, 16}) c.Segni[static_cast<std::size_t>(p)] = kSegno1;
  for (int r = 1; r <= 3; ++r) c.Risultati[static_cast<std::size_t>(r)] = 1;  // "0-0"
  return c;
}

// Contests of 2021 numbered 1.. with these counts of "1" under kMaschera.
void ArchivioDiConteggi(Programma& p, const std::vector<int>& conteggi) {
  for (std::size_t i = 0; i < conteggi.size(); ++i) {
    AggiungiConcorso(p.archivio, 2021, static_cast<int>(i + 1), ConUno(conteggi[i]));
  }
  p.archivio.ImpostaMaschera(P(kMaschera));
}

// 216 columns of 7: matches 1-3 and 7-9 with 3, 2, 2, 3, 1, 2 signs, match 13
// with 3 outcomes.
const char* const kPronosticoPiccolo = "1X2 1X X2 . . . 1X2 1 12 . . . 0-0+1-1+A . .";

// 118 098 columns of 11: six triples, four triples, two outcomes.
const char* const kPronosticoGrande = "1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 . . 0-0+A . .";

void ScriviColonne(const std::filesystem::path& file, const std::vector<T_Colonna>& colonne,
                   std::size_t byteInPiu = 0) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(colonne.data()),
            static_cast<std::streamsize>(colonne.size() * sizeof(T_Colonna)));
  const std::string coda(byteInPiu, '\x01');
  out.write(coda.data(), static_cast<std::streamsize>(coda.size()));
}

// A progress window whose user presses "Annulla" once it has shown `dopo`
// reports.
class AnnullaDopo final : public IProgresso {
 public:
  explicit AnnullaDopo(int dopo) : dopo_(dopo) {}
  int Riportati = 0;
  int Iniziati = 0;
  int Terminati = 0;
  void Inizia(std::string_view) override { ++Iniziati; }
  void Riporta(int, double) override { ++Riportati; }
  bool Annullato() const override { return Riportati >= dopo_; }
  void Termina() override { ++Terminati; }

 private:
  int dopo_;
};

// ---------------------------------------------------------------------------
// What an analysis must leave as it found it.

std::string Registrato(const std::filesystem::path& file,
                       const std::function<bool(TFileBinario&)>& scrivi) {
  {
    TFileBinario f(file, TFileBinario::Modo::Scrittura);
    EXPECT_TRUE(f.Aperto());
    EXPECT_TRUE(scrivi(f));
    EXPECT_TRUE(f.Chiudi());
  }
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs of equal counters are written once, "from-to:frequency/delay/longest
// delay/run".
void Descrivi(std::ostream& o, const char* nome, const T_FrequenzeRitardi& t) {
  o << nome << ": esaminate " << t.ColonneEsaminate << " massimo " << t.MassimoPunteggio
    << " ultimi " << t.UltimoPunt << "," << t.UltimoCons;
  auto uguali = [](const TElemRFRM& a, const TElemRFRM& b) {
    return a.Frequenza == b.Frequenza && a.RitardoAttuale == b.RitardoAttuale &&
           a.RitardoMassimo == b.RitardoMassimo && a.UsciteConsecutive == b.UsciteConsecutive;
  };
  for (const auto* serie : {&t.Pt, &t.Cs}) {
    o << " |";
    for (std::size_t v = 0; v < serie->size();) {
      std::size_t fine = v + 1;
      while (fine < serie->size() && uguali((*serie)[fine], (*serie)[v])) ++fine;
      const TElemRFRM& e = (*serie)[v];
      o << " " << v << "-" << fine - 1 << ":" << e.Frequenza << "/" << e.RitardoAttuale << "/"
        << e.RitardoMassimo << "/" << e.UsciteConsecutive;
      v = fine;
    }
  }
  o << "\n";
}

struct TFotografia {
  std::string Condizione;  // the analysed condition's record
  std::string Condizioni;  // the system's conditions, links and super links, as saved
  std::string Link;
  std::string SuperLink;
  std::string Stato;  // what is not saved: usage, counters, figures of the last development
};

TFotografia Fotografa(Programma& p, const T_Cond_Common& analizzata) {
  TFotografia f;
  const auto file = p.dir / "fotografia.bin";
  f.Condizione = Registrato(file, [&](TFileBinario& b) { return analizzata.Salva(b); });
  f.Condizioni = Registrato(file, [&](TFileBinario& b) { return p.G().Salva(b); });
  f.Link = Registrato(file, [&](TFileBinario& b) { return p.o.Condizionamenti->Link.Salva(b); });
  f.SuperLink =
      Registrato(file, [&](TFileBinario& b) { return p.o.Condizionamenti->SuperLink.Salva(b); });

  std::ostringstream o;
  T_GestoreCondizionamenti& g = p.G();
  o << "gestore: debug " << g.Debug << " archivio " << g.IsArchivio << " spiazzamento "
    << g.SpiazzamentoArchivio << " tra " << g.CountAnalisiArchivioTRA << " attive";
  for (const T_Cond_Common* c : g.CondizioniAttive) o << " " << int{c->Codice};
  o << "\n";
  for (const auto& c : g.ListaCondizioni) {
    if (c) o << "condizione " << int{c->Codice} << ": utilizzato " << c->Utilizzato << "\n";
  }
  T_NumeroDiSegni& ns = p.NumeroDiSegni();
  for (int i = 0; i < ns.NumeroSet(); ++i) {
    Descrivi(o, "tutti", ns.Voce(i).Tutti);
    Descrivi(o, "accettati", ns.Voce(i).Accettati);
  }
  const T_Link_Common& l = p.o.Condizionamenti->Link;
  o << "link: utilizzati '" << l.LinkUtilizzati << "' massimo " << l.MaxErroriLinks
    << " almeno uno " << l.AlmenoUno << " totale " << l.ErrTotCorrentiLinks << ","
    << l.AppErrTotCorrentiLinks << " livelli";
  for (std::size_t k = 0; k < l.LivelliUtilizzati.size(); ++k) {
    for (std::size_t v = 0; v < 256; ++v) {
      if (l.LivelliUtilizzati[k][v]) o << " " << char('A' + k) << v;
    }
  }
  o << "\n";
  Descrivi(o, "filtrate dai link", l.ColonneFiltrateLinks);
  for (const auto& r : l.RecPtr) {
    o << "link " << r->LinkCode << ": esaminate " << r->ColonneEsaminate << " errori "
      << r->ErrTotCorrenti << "," << r->AppErrTotCorrenti;
    for (std::size_t v = 0; v < 256; ++v) {
      if (r->ErroriLivello[v] != 0 || r->AppErroriLivello[v] != 0) {
        o << " " << v << ":" << r->ErroriLivello[v] << "," << r->AppErroriLivello[v];
      }
    }
    o << "\n";
    Descrivi(o, "  per livello", r->ColonneFiltrateLiv);
    Descrivi(o, "  per totale", r->ColonneFiltrateT);
  }
  const T_GestoreSuperlink_Common& sl = p.o.Condizionamenti->SuperLink;
  o << "super link: almeno uno " << sl.AlmenoUno << "\n";
  for (const auto& x : sl.ListaSuperLink) {
    o << "super link " << x->NumeroSuperLink << ": usato " << x->Usato << "\n";
    Descrivi(o, "  filtrate", x->ColonneFiltrate);
  }
  o << "sistema: sviluppato " << p.s->SviluppoEffettuato << " colonne "
    << p.s->ListaColonne.NumeroDiColonne << "\n";
  f.Stato = o.str();
  return f;
}

void ConfrontaFotografie(const TFotografia& prima, const TFotografia& dopo) {
  EXPECT_EQ(prima.Condizione, dopo.Condizione) << "record della condizione analizzata";
  EXPECT_EQ(prima.Condizioni, dopo.Condizioni) << "condizioni del sistema";
  EXPECT_EQ(prima.Link, dopo.Link) << "link";
  EXPECT_EQ(prima.SuperLink, dopo.SuperLink) << "super link";
  EXPECT_EQ(prima.Stato, dopo.Stato);
}

// ---------------------------------------------------------------------------
// The real archive: four seasons of Serie A and Serie B.

class StatisticheArchivioReale : public ::testing::Test {
 protected:
  // Matches 1, 2, 5 and 7, 10, 11: slots 1, 2, 5, 11, 14, 15.
  static constexpr const char* kPronostico = "1X2 X . . 1 . 2 . . 1X X2 . 0-0 . .";

  void SetUp() override {
    if (!std::filesystem::is_directory(CartellaDatiCalcio())) {
      GTEST_SKIP() << "dati dei campionati assenti: " << CartellaDatiCalcio();
    }
    std::string errore;
    ASSERT_TRUE(CostruisciArchivioReale(CartellaDatiCalcio(), 2016, 2019, p.archivio, &errore))
        << errore;
    // From the 3rd contest of 2017 to the 10th of 2019: the window leaves out
    // contests at both ends.
    p.finestra.Anno = {2017, 2019};
    p.finestra.Numero = {3, 10};
    pronostico = P(kPronostico);
    p.s->Pronostico = pronostico;
    p.archivio.ImpostaMaschera(pronostico);
    for (int i = 0; i < p.archivio.NumeroDiConcorsi(); ++i) {
      const T_Concorso& c = p.archivio.Concorso(i);
      const bool dentro = (c.Anno() == 2017 && c.Numero >= 3) || c.Anno() == 2018 ||
                          (c.Anno() == 2019 && c.Numero <= 10);
      if (dentro) {
        vincenti.push_back(Mascherata(c.Colonna, pronostico));
      }
    }
    ASSERT_GT(vincenti.size(), 50u);
    ASSERT_LT(static_cast<int>(vincenti.size()), p.archivio.NumeroDiConcorsi());
  }

  Programma p;
  T_Colonna pronostico{};
  std::vector<T_Colonna> vincenti;  // masked, of the contests in the window, oldest first
};

TEST_F(StatisticheArchivioReale, SignCountsAndDelaysFollowTheMaskedWinningColumns) {
  T_NumeroDiSegni& ns = p.NumeroDiSegni();
  Accetta(ns.Quantita(0), true, {2, 3});
  TGestoreGrDati gd(*p.s);
  ASSERT_TRUE(gd.AnalisiDati(ns, true));
  EXPECT_TRUE(gd.Errore.empty());
  EXPECT_EQ(gd.TipoIntervallo, 0);
  EXPECT_EQ(gd.TitoloStatistica, "Analisi Statistica del Numero dei Segni");
  ASSERT_EQ(gd.NumGrDati(), 3);

  const char* const nomi[3] = {"Segni 1", "Segni X", "Segni 2"};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(nomi[k]);
    std::vector<int> pt, cs;
    for (const T_Colonna& c : vincenti) {
      const TMisuraAttesa m = MisuraSegno(c, kSegni[k]);
      pt.push_back(m.Pt);
      cs.push_back(m.Cs);
    }
    const TGrDati& d = gd.GrDati[static_cast<std::size_t>(k)];
    EXPECT_EQ(d.Nome, nomi[k]);
    EXPECT_EQ(d.Archivio.ColonneEsaminate, static_cast<int>(vincenti.size()));
    {
      SCOPED_TRACE("presenze");
      ConfrontaSerie(d.Archivio.Pt, Cammina(pt, 12), true);
    }
    {
      SCOPED_TRACE("consecutivi");
      ConfrontaSerie(d.Archivio.Cs, Cammina(cs, 12), true);
    }
    // The archive mode leaves the column figures empty.
    EXPECT_EQ(d.Integrale.ColonneEsaminate, 0);
    EXPECT_EQ(d.CondSingolo.ColonneEsaminate, 0);
  }
  EXPECT_EQ(gd.NumeroDiColonneEsaminate, 0);

  // Seven sign slots: no archive analysis.
  p.archivio.ImpostaMaschera(P("1X2 X 1 . 1 . 2 . . 1X X2 . 0-0 . ."));
  EXPECT_FALSE(gd.AnalisiDati(ns, true));
  EXPECT_EQ(gd.NumGrDati(), 0);
}

TEST_F(StatisticheArchivioReale, SystemExaminationHitsAreTheWinningColumnsTheConditionsAccept) {
  // From 1 to 3 "1", and no run of "2" longer than 2.
  T_NumeroDiSegni& ns = p.NumeroDiSegni();
  Accetta(ns.Quantita(0), true, {1, 2, 3});
  Accetta(ns.Quantita(2), false, {0, 1, 2});

  std::vector<int> posizioni;
  for (std::size_t i = 0; i < vincenti.size(); ++i) {
    const TMisuraAttesa uno = MisuraSegno(vincenti[i], kSegno1);
    const TMisuraAttesa due = MisuraSegno(vincenti[i], kSegno2);
    if (uno.Pt >= 1 && uno.Pt <= 3 && due.Cs <= 2) posizioni.push_back(static_cast<int>(i + 1));
  }
  // Enough hits and misses for the figures to mean something.
  ASSERT_GT(posizioni.size(), 5u);
  ASSERT_LT(posizioni.size(), vincenti.size() - 5);

  const TEsameSistema e = EsaminaArchivio(*p.s);
  EXPECT_TRUE(e.Completato);
  EXPECT_EQ(e.ConcorsiArchivio, p.archivio.NumeroDiConcorsi());
  EXPECT_EQ(e.ConcorsiEsaminati, static_cast<int>(vincenti.size()));
  EXPECT_EQ(e.PosizioniSuccessi, posizioni);
  EXPECT_EQ(e.Successi, static_cast<int>(posizioni.size()));
  EXPECT_EQ(e.Presenze.Pt.at(1).Frequenza, posizioni.size());
  EXPECT_EQ(e.Presenze.Pt.at(0).Frequenza, vincenti.size() - posizioni.size());

  const int ultimo = posizioni.back();
  const int esaminati = static_cast<int>(vincenti.size());
  EXPECT_EQ(e.UltimoSuccesso, ultimo);
  EXPECT_EQ(e.SettimaneAssenza, esaminati - ultimo);
  const double ciclo = static_cast<double>(ultimo) / static_cast<double>(posizioni.size());
  EXPECT_DOUBLE_EQ(e.CicloMedio, ciclo);
  EXPECT_EQ(e.RitardoAttualeCiclo, std::max(esaminati - ultimo - static_cast<int>(ciclo), 0));
  std::vector<int> oltre;
  for (std::size_t i = 0; i < posizioni.size(); ++i) {
    const int scarto = posizioni[i] - (i == 0 ? 0 : posizioni[i - 1]) - static_cast<int>(ciclo);
    if (scarto > 0) oltre.push_back(scarto);
  }
  if (oltre.empty()) {
    EXPECT_EQ(e.RitardoMinimoCiclo, 0);
    EXPECT_EQ(e.RitardoMassimoCiclo, 0);
    EXPECT_EQ(e.RitardoMedioCiclo, 0.0);
  } else {
    EXPECT_EQ(e.RitardoMinimoCiclo, *std::min_element(oltre.begin(), oltre.end()));
    EXPECT_EQ(e.RitardoMassimoCiclo, *std::max_element(oltre.begin(), oltre.end()));
    double somma = 0;
    for (int x : oltre) somma += x;
    EXPECT_DOUBLE_EQ(e.RitardoMedioCiclo, somma / static_cast<double>(oltre.size()));
  }
  EXPECT_DOUBLE_EQ(e.FrequenzaStorica(),
                   100.0 * static_cast<double>(posizioni.size()) / static_cast<double>(esaminati));
  // The manager is back out of archive mode.
  EXPECT_FALSE(p.G().IsArchivio);
}

// ---------------------------------------------------------------------------
// The system examination on made-up contests.

TEST(EsameSistema, HitsAtThreeFiveAndTwelveOfFifteenContests) {
  Programma p;
  // Exactly three "1" under the mask is a hit.
  Accetta(p.NumeroDiSegni().Quantita(0), true, {3});
  const int conteggi[15] = {0, 2, 3, 4, 3, 1, 5, 6, 2, 0, 4, 3, 2, 1, 6};
  AggiungiConcorso(p.archivio, 2019, 40, ConUno(3));  // before the window
  for (int i = 0; i < 15; ++i) AggiungiConcorso(p.archivio, 2020, i + 1, ConUno(conteggi[i]));
  AggiungiConcorso(p.archivio, 2020, 16, ConUno(3));  // after it
  AggiungiConcorso(p.archivio, 2020, 17, ConUno(3));
  p.archivio.ImpostaMaschera(P(kMaschera));
  p.finestra.Anno = {2020, 2020};
  p.finestra.Numero = {1, 15};

  const TEsameSistema e = EsaminaArchivio(*p.s);
  EXPECT_TRUE(e.Completato);
  EXPECT_EQ(e.ConcorsiArchivio, 18);
  EXPECT_EQ(e.ConcorsiEsaminati, 15);
  EXPECT_EQ(e.PosizioniSuccessi, (std::vector<int>{3, 5, 12}));
  EXPECT_EQ(e.Successi, 3);
  EXPECT_EQ(e.UltimoSuccesso, 12);
  EXPECT_DOUBLE_EQ(e.CicloMedio, 4.0);
  EXPECT_EQ(e.SettimaneAssenza, 3);
  EXPECT_EQ(e.RitardoAttualeCiclo, 0);
  EXPECT_EQ(e.RitardoMinimoCiclo, 3);
  EXPECT_EQ(e.RitardoMassimoCiclo, 3);
  EXPECT_DOUBLE_EQ(e.RitardoMedioCiclo, 3.0);
  EXPECT_DOUBLE_EQ(e.FrequenzaStorica(), 20.0);

  // Closing the progress window stops the examination.
  AnnullaDopo annulla(5);
  const TEsameSistema fermato = EsaminaArchivio(*p.s, &annulla);
  EXPECT_FALSE(fermato.Completato);
  EXPECT_LT(fermato.ConcorsiEsaminati, 15);
  EXPECT_EQ(annulla.Terminati, 1);
  EXPECT_FALSE(p.G().IsArchivio);
}

// ---------------------------------------------------------------------------
// The column analysis.

TEST(StatisticheColonne, IntegraleCondSingoloAndColMemoriaAreCountsOverTheColumns) {
  Programma p;
  ArchivioDiConteggi(p, {0, 1, 2, 3, 4, 5, 6, 3});
  const T_Colonna pronostico = P(kPronosticoPiccolo);
  p.s->Pronostico = pronostico;
  p.s->Elaborazione.LunghezzaColonna = 7;
  const std::vector<T_Colonna> colonne = Elenco(pronostico, 7);
  ASSERT_EQ(colonne.size(), 216u);

  // The system develops with two or three "1"; the dialog edits something
  // else: 1 or 2 "1" (3 tolerated as an error) and runs of "X" up to 1.
  T_NumeroDiSegni& ns = p.NumeroDiSegni();
  Accetta(ns.Quantita(0), true, {2, 3});
  auto modifica = p.CopiaDi(ns);
  auto& dialogo = dynamic_cast<T_NumeroDiSegni&>(*modifica);
  dialogo.Quantita(0).ImpostaStato(true, 3, kRecupero, 1);
  Accetta(dialogo.Quantita(0), true, {1});
  Accetta(dialogo.Quantita(1), false, {0, 1});
  const std::function<bool(const TMisuraAttesa&)> accettaSet[3] = {
      [](const TMisuraAttesa& m) { return m.Pt >= 1 && m.Pt <= 3; },
      [](const TMisuraAttesa& m) { return m.Cs <= 1; },
      [](const TMisuraAttesa&) { return true; },  // "Segni 2" is not in use
  };

  auto verifica = [&](TGestoreGrDati& gd, const std::vector<T_Colonna>& sviluppate) {
    EXPECT_TRUE(gd.Sviluppocompletato);
    EXPECT_EQ(gd.NumeroDiColonneEsaminate, static_cast<std::int64_t>(colonne.size()));
    ASSERT_EQ(gd.NumGrDati(), 3);
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(testing::Message() << "set " << k);
      std::vector<int> tuttePt, tutteCs, accPt, accCs, memPt, memCs;
      for (const T_Colonna& c : colonne) {
        const TMisuraAttesa m = MisuraSegno(c, kSegni[k]);
        tuttePt.push_back(m.Pt);
        tutteCs.push_back(m.Cs);
        if (accettaSet[k](m)) {
          accPt.push_back(m.Pt);
          accCs.push_back(m.Cs);
        }
      }
      for (const T_Colonna& c : sviluppate) {
        const TMisuraAttesa m = MisuraSegno(c, kSegni[k]);
        memPt.push_back(m.Pt);
        memCs.push_back(m.Cs);
      }
      const TGrDati& d = gd.GrDati[static_cast<std::size_t>(k)];
      EXPECT_EQ(d.Integrale.ColonneEsaminate, static_cast<int>(colonne.size()));
      ConfrontaSerie(d.Integrale.Pt, Conteggi(tuttePt), false);
      ConfrontaSerie(d.Integrale.Cs, Conteggi(tutteCs), false);
      EXPECT_EQ(d.CondSingolo.ColonneEsaminate, static_cast<int>(accPt.size()));
      ConfrontaSerie(d.CondSingolo.Pt, Conteggi(accPt), false);
      ConfrontaSerie(d.CondSingolo.Cs, Conteggi(accCs), false);
      EXPECT_EQ(d.ColMemoria.ColonneEsaminate, static_cast<int>(sviluppate.size()));
      ConfrontaSerie(d.ColMemoria.Pt, Conteggi(memPt), false);
      ConfrontaSerie(d.ColMemoria.Cs, Conteggi(memCs), false);
      // Scores 0 to the development's top score, 6.
      EXPECT_EQ(d.Etichette, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6"}));
    }
    // "Segni 1" of the dialog rejects some columns, "Segni X" others.
    EXPECT_LT(gd.GrDati[0].CondSingolo.ColonneEsaminate, 216);
    EXPECT_LT(gd.GrDati[1].CondSingolo.ColonneEsaminate, 216);
  };

  {
    SCOPED_TRACE("non sviluppato");
    TGestoreGrDati gd(*p.s);
    ASSERT_TRUE(gd.AnalisiDati(dialogo, false));
    verifica(gd, {});
  }
  ASSERT_TRUE(p.s->Sviluppa()) << p.s->UltimoErrore;
  const std::vector<T_Colonna> sviluppate = Colonne(p.s->ListaColonne);
  ASSERT_GT(sviluppate.size(), 0u);
  ASSERT_LT(sviluppate.size(), colonne.size());
  {
    SCOPED_TRACE("sviluppato");
    TGestoreGrDati gd(*p.s);
    ASSERT_TRUE(gd.AnalisiDati(dialogo, false));
    verifica(gd, sviluppate);
  }
}

TEST(StatisticheColonne, ACancelledAnalysisShowsNothingAndChangesNothing) {
  struct Caso {
    const char* nome;
    std::uint8_t provenienza;
  };
  for (const Caso& caso :
       {Caso{"pronostico", kProvenienzaPronostico}, Caso{"file colonnare", kProvenienzaFile}}) {
    SCOPED_TRACE(caso.nome);
    Programma p;
    ArchivioDiConteggi(p, {0, 1, 2, 3, 4, 5, 6, 3});
    T_Sistema& s = *p.s;

    // Conditions with recoveries on link C, judged by a super link, and a
    // development that leaves figures in the links.
    T_NumeroDiSegni& ns = p.NumeroDiSegni();
    Accetta(ns.Quantita(0), true, {2, 3});
    ns.Quantita(0).ImpostaStato(true, 4, kRecupero, 1);
    ns.Quantita(0).Pt.LinkCode = 'C';
    Accetta(ns.Quantita(1), true, {1, 2, 3});
    ns.Quantita(1).ImpostaStato(true, 4, kRecupero, 1);
    ns.Quantita(1).Pt.LinkCode = 'C';
    T_GestoreSuperlink_Common& sl = p.o.Condizionamenti->SuperLink;
    sl.ListaSuperLink[0]->Livelli.ImpostaStato(true, 1, kAccettato);
    sl.ListaSuperLink[0]->LinkSelezionate['C' - 'A'] = true;
    sl.ListaSuperLink[0]->ErroriAmmessi.ImpostaStato(true, 0, kAccettato);
    s.Pronostico = P("1X2 1X2 1X2 1X2 . . 1X2 1X2 1X2 1X2 . . 0-0 . .");
    s.Elaborazione.LunghezzaColonna = 7;
    ASSERT_TRUE(s.Sviluppa()) << s.UltimoErrore;
    ASSERT_GT(s.ListaColonne.NumeroDiColonne, 0);

    // The analysis then scans a large source.
    s.Pronostico = P(kPronosticoGrande);
    s.Elaborazione.LunghezzaColonna = 11;
    std::int64_t totali = ContaColonne(s.Pronostico, 11);
    ASSERT_EQ(totali, 118098);
    s.Sorgente.Provenienza = caso.provenienza;
    if (caso.provenienza == kProvenienzaFile) {
      std::vector<T_Colonna> c = Elenco(s.Pronostico, 11);
      c.resize(20000);
      totali = 20000;
      s.Sorgente.FileSorgente = (p.dir / "sorgente.Bcl").string();
      ScriviColonne(s.Sorgente.FileSorgente, c);
    }

    const TFotografia prima = Fotografa(p, ns);
    AnnullaDopo annulla(3);
    TGestoreGrDati gd(s);
    EXPECT_FALSE(gd.AnalisiDati(ns, false, &annulla));
    EXPECT_FALSE(gd.Sviluppocompletato);
    EXPECT_TRUE(gd.Errore.empty()) << gd.Errore;
    EXPECT_GE(annulla.Riportati, 3);
    EXPECT_EQ(annulla.Iniziati, annulla.Terminati);
    EXPECT_LT(gd.NumeroDiColonneEsaminate, totali);
    ConfrontaFotografie(prima, Fotografa(p, ns));

    // Run to its end, it examines every column and still changes nothing.
    TGestoreGrDati completa(s);
    EXPECT_TRUE(completa.AnalisiDati(ns, false));
    EXPECT_EQ(completa.NumeroDiColonneEsaminate, totali);
    ConfrontaFotografie(prima, Fotografa(p, ns));
  }
}

// ---------------------------------------------------------------------------
// Punti Tra: the sums of one TRA group.

TEST(StatistichePuntiTra, ArchiveSumsAreRegroupedIntoEveryIntervalHoldingThem) {
  Programma p;
  // Under the mask the sums are the counts of "1": 3 lies in both
  // intervals, 1, 2 in the first, 4 in the second, 0, 5, 6 in none.
  const std::vector<int> somme = {0, 1, 2, 3, 3, 4, 5, 6, 3, 2, 4, 6};
  ArchivioDiConteggi(p, somme);
  const T_Colonna pronostico = P(kPronosticoPiccolo);
  p.s->Pronostico = pronostico;
  p.s->Elaborazione.LunghezzaColonna = 7;

  // Group 1 adds up the "1" of every column.
  T_NumeroDiSegni& ns = p.NumeroDiSegni();
  Accetta(ns.Quantita(0), true, {0, 1, 2, 3, 4, 5, 6});
  ns.Quantita(0).Pt.TraCode = 1;
  T_PuntiTra& pt = p.PuntiTra();
  T_PunteggioInt_Common& set = pt.PuntiAmmessi(1);
  set.Dati[0] = T_Intervallo{1, 3, 1, 0};
  set.Dati[1] = T_Intervallo{3, 4.123456, 1, 0};
  set.NumeroDiIntervalli = 2;

  {
    SCOPED_TRACE("Archivio: le somme così come sono");
    TGestoreGrDati gd(*p.s);
    ASSERT_TRUE(gd.AnalisiDati(pt, true, nullptr, 1));
    EXPECT_EQ(gd.TipoIntervallo, 0);
    EXPECT_EQ(gd.TitoloStatistica, "Analisi Statistica dei Punti Tra del Gruppo 1");
    ASSERT_EQ(gd.NumGrDati(), 1);
    const TGrDati& d = gd.GrDati[0];
    EXPECT_EQ(d.Nome, "Punti Tra");
    EXPECT_EQ(d.Etichette, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(d.Archivio.ColonneEsaminate, static_cast<int>(somme.size()));
    ConfrontaSerie(d.Archivio.Pt, Cammina(somme, 6), true);
  }

  TGestoreGrDati gd(*p.s);
  ASSERT_TRUE(gd.AnalisiDati(pt, false, nullptr, 1));
  EXPECT_EQ(gd.TipoIntervallo, 1);
  ASSERT_EQ(gd.NumGrDati(), 1);
  const TGrDati& d = gd.GrDati[0];
  EXPECT_EQ(d.Etichette, (std::vector<std::string>{"1,3", "3,4.12346", "Altri"}));
  auto dentro = [](int v, double lo, double hi) { return lo <= v && v <= hi; };
  std::uint32_t primo = 0, secondo = 0, altri = 0;
  for (int v : somme) {
    primo += dentro(v, 1, 3);
    secondo += dentro(v, 3, 4.123456);
    altri += !dentro(v, 1, 3) && !dentro(v, 3, 4.123456);
  }
  ASSERT_EQ(primo + secondo + altri, somme.size() + 3);  // the three 3s count twice
  EXPECT_EQ(d.Archivio.ColonneEsaminate, static_cast<int>(somme.size()));
  ASSERT_GE(d.Archivio.Pt.size(), 3u);
  EXPECT_EQ(d.Archivio.Pt[0].Frequenza, primo);
  EXPECT_EQ(d.Archivio.Pt[1].Frequenza, secondo);
  EXPECT_EQ(d.Archivio.Pt[2].Frequenza, altri);

  // Every column lands in the first interval holding its sum, or "Altri";
  // the condition alone accepts the columns in an interval.
  std::vector<int> fasce, accettate;
  for (const T_Colonna& c : Elenco(pronostico, 7)) {
    const int somma = MisuraSegno(c, kSegno1).Pt;
    const int f = dentro(somma, 1, 3) ? 0 : dentro(somma, 3, 4.123456) ? 1 : 2;
    fasce.push_back(f);
    if (f != 2) accettate.push_back(f);
  }
  EXPECT_EQ(gd.NumeroDiColonneEsaminate, static_cast<std::int64_t>(fasce.size()));
  ConfrontaSerie(d.Integrale.Pt, Conteggi(fasce), false);
  ConfrontaSerie(d.CondSingolo.Pt, Conteggi(accettate), false);
}

// ---------------------------------------------------------------------------
// Convenience and failures.

TEST(StatisticheConvenienza, HistoricAndFilteredSharesOfTheAcceptedScores) {
  // 3 of 8 contests have two or three "1".
  const std::vector<int> archivio = {0, 1, 2, 3, 4, 5, 6, 3};
  struct Caso {
    const char* nome;
    std::vector<int> accettati;  // of "Segni 1"
    bool attivo;
  };
  const Caso casi[] = {
      {"ogni punteggio", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, true},
      {"due o tre", {2, 3}, true},
      {"due o tre, disattivata", {2, 3}, false},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    Programma p;
    ArchivioDiConteggi(p, archivio);
    p.s->Pronostico = P(kPronosticoPiccolo);
    p.s->Elaborazione.LunghezzaColonna = 7;
    T_NumeroDiSegni& ns = p.NumeroDiSegni();
    for (int v : caso.accettati) ns.Quantita(0).ImpostaStato(true, v, kAccettato);
    ns.Attivo = caso.attivo;

    auto accettato = [&](int v) {
      return std::find(caso.accettati.begin(), caso.accettati.end(), v) != caso.accettati.end();
    };
    const double storico =
        100.0 * static_cast<double>(std::count_if(archivio.begin(), archivio.end(), accettato)) /
        static_cast<double>(archivio.size());
    const auto colonne = Elenco(p.s->Pronostico, 7);
    const auto rifiutate = std::count_if(colonne.begin(), colonne.end(), [&](const T_Colonna& c) {
      return !accettato(MisuraSegno(c, kSegno1).Pt);
    });
    const double filtrato =
        caso.attivo ? 100.0 * static_cast<double>(rifiutate) / static_cast<double>(colonne.size())
                    : 0.0;

    TGestoreGrDati gd(*p.s);
    ASSERT_TRUE(gd.AnalisiDati(ns, false));
    const TConvenienza c = gd.Convenienza(0);
    EXPECT_NEAR(c.Storico, storico, 1e-9);
    EXPECT_NEAR(c.Filtrato, filtrato, 1e-9);
    if (storico == 100.0) {
      EXPECT_EQ(c.Filtrato, 0.0);
      EXPECT_FALSE(c.Fattore.has_value());
    } else {
      ASSERT_TRUE(c.Fattore.has_value());
      EXPECT_NEAR(*c.Fattore, filtrato / (100.0 - storico), 1e-9);
    }
    // "Segni X" and "Segni 2" accept everything: nothing filtered.
    EXPECT_EQ(gd.Convenienza(1).Filtrato, 0.0);
    EXPECT_EQ(gd.Convenienza(1).Storico, 100.0);
  }
}

TEST(StatisticheConvenienza, ASetJudgingOnlyRunsMeasuresTheHistoricShareOnRuns) {
  Programma p;
  ArchivioDiConteggi(p, {0, 1, 2, 3, 4, 5, 6, 3});
  p.s->Pronostico = P(kPronosticoPiccolo);
  p.s->Elaborazione.LunghezzaColonna = 7;
  T_NumeroDiSegni& ns = p.NumeroDiSegni();
  Accetta(ns.Quantita(0), false, {0, 1});  // longest run of "1": at most one

  // The runs of "1" of the masked winning columns, and of every column.
  const auto corta = [](const T_Colonna& c) { return MisuraSegno(c, kSegno1).Cs <= 1; };
  int storici = 0;
  for (int i = 0; i < p.archivio.NumeroDiConcorsi(); ++i)
    storici += corta(p.archivio.ColonnaMascherata(i));
  const auto colonne = Elenco(p.s->Pronostico, 7);
  const auto rifiutate =
      std::count_if(colonne.begin(), colonne.end(), [&](const T_Colonna& c) { return !corta(c); });
  ASSERT_GT(storici, 0);
  ASSERT_LT(storici, p.archivio.NumeroDiConcorsi());

  TGestoreGrDati gd(*p.s);
  ASSERT_TRUE(gd.AnalisiDati(ns, false));
  const TConvenienza c = gd.Convenienza(0);
  const double storico = 100.0 * storici / p.archivio.NumeroDiConcorsi();
  EXPECT_NEAR(c.Storico, storico, 1e-9);
  EXPECT_NEAR(c.Filtrato,
              100.0 * static_cast<double>(rifiutate) / static_cast<double>(colonne.size()), 1e-9);
  ASSERT_TRUE(c.Fattore.has_value());
  EXPECT_NEAR(*c.Fattore, c.Filtrato / (100.0 - storico), 1e-9);
}

TEST(StatisticheConvenienza, FilteredColumnsBelongToTheSystemThatWasDeveloped) {
  Programma p;
  ArchivioDiConteggi(p, {0, 1, 2, 3, 4, 5, 6, 3});
  p.s->Pronostico = P(kPronosticoPiccolo);
  p.s->Elaborazione.LunghezzaColonna = 7;
  Accetta(p.NumeroDiSegni().Quantita(0), true, {2, 3});
  const TEsameSistema esame = EsaminaArchivio(*p.s);

  // Not developed: no figures.
  EXPECT_FALSE(FiltroSistema(*p.s, esame).Sviluppato);

  // Developed here: every forecast column against what the conditions kept.
  ASSERT_TRUE(p.s->Sviluppa());
  const auto colonne = Elenco(p.s->Pronostico, 7);
  const auto tenute = std::count_if(colonne.begin(), colonne.end(), [](const T_Colonna& c) {
    const int n = MisuraSegno(c, kSegno1).Pt;
    return n == 2 || n == 3;
  });
  const TFiltroSistema f = FiltroSistema(*p.s, esame);
  ASSERT_TRUE(f.Sviluppato);
  EXPECT_EQ(f.Totali, static_cast<std::int64_t>(colonne.size()));
  EXPECT_EQ(f.Accettate, tenute);

  // A system file saved without its columns, loaded afterwards, counts as
  // developed but has nothing to compare: the figures of the run above must
  // not be shown for it.
  p.o.SalvaComb = false;
  p.s->NomeSistema = (p.dir / "senza.Bvs").string();
  ASSERT_TRUE(p.s->Salva());
  ASSERT_TRUE(p.s->Carica(p.dir / "senza.Bvs"));
  ASSERT_TRUE(p.s->SviluppoEffettuato);
  EXPECT_FALSE(FiltroSistema(*p.s, esame).Sviluppato);
  p.s->Clear();
  EXPECT_FALSE(FiltroSistema(*p.s, esame).Sviluppato);
}

TEST(StatisticheConvenienza, AColumnFileCutShortOrMissingGivesNoFigures) {
  struct Caso {
    const char* nome;
    std::size_t byteInPiu;  // after 5 whole columns
    bool scrivi;
    bool riuscita;
  };
  const Caso casi[] = {
      {"file intero", 0, true, true},
      {"ultima colonna tronca", 17, true, false},
      {"file mancante", 0, false, false},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    Programma p;
    ArchivioDiConteggi(p, {1, 2, 3});
    const std::vector<T_Colonna> cinque = {
        P("1 1 1 . . . 1 X 2 . . . 0-0 . ."), P("X X 1 . . . 2 2 2 . . . A . ."),
        P("2 1 X . . . 1 1 X . . . 1-1 . ."), P("1 X 1 X . . 1 X 1 . . . 0-0 . ."),
        P("2 2 2 . . . 2 2 2 . . . 3-2 . ."),
    };
    p.s->Sorgente.Provenienza = kProvenienzaFile;
    p.s->Sorgente.FileSorgente = (p.dir / "sorgente.Bcl").string();
    if (caso.scrivi) ScriviColonne(p.s->Sorgente.FileSorgente, cinque, caso.byteInPiu);
    TGestoreGrDati gd(*p.s);
    EXPECT_EQ(gd.AnalisiDati(p.NumeroDiSegni(), false), caso.riuscita);
    EXPECT_EQ(gd.Sviluppocompletato, caso.riuscita);
    if (caso.riuscita) {
      EXPECT_TRUE(gd.Errore.empty());
      EXPECT_EQ(gd.NumeroDiColonneEsaminate, 5);
      std::vector<int> uno;
      for (const T_Colonna& c : cinque) uno.push_back(MisuraSegno(c, kSegno1).Pt);
      ConfrontaSerie(gd.GrDati.at(0).Integrale.Pt, Conteggi(uno), false);
    } else {
      EXPECT_EQ(gd.Errore, "Impossibile Completare lo Sviluppo.");
    }
  }
}

TEST(StatisticheEtichette, IntervalBoundsDropTrailingZeros) {
  struct Caso {
    double v;
    int decimali;
    const char* testo;
  };
  const Caso casi[] = {
      {3, 8, "3"},       {12.5, 8, "12.5"},        {0, 8, "0"},
      {-0.0, 8, "0"},    {4.123456, 5, "4.12346"}, {2.000001, 5, "2"},
      {0.25, 8, "0.25"}, {-1.5, 5, "-1.5"},        {100, 5, "100"},
  };
  for (const Caso& c : casi) {
    EXPECT_EQ(EtichettaLimite(c.v, c.decimali), c.testo) << c.v << " con " << c.decimali;
  }
  EXPECT_EQ(EtichettaLimite(3), "3");
  EXPECT_EQ(EtichettaLimite(12.5), "12.5");
}

}  // namespace
