// The archive-based and filter-column conditions: repetitions against earlier
// contests, hits on a reference column, sums of delays and IC; their verdicts
// inside the manager, the archive examination switches, statistics, debug
// entries, usage searches and records.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <random>

#include "archive/ArchivioColonne.h"
#include "archive/InfoSistema.h"
#include "conditions/Condizionamenti.h"
#include "conditions/CondizioniArchivio.h"
#include "conditions/Registrazioni.h"
#include "model/Data.h"
#include "model/Enumerazione.h"
#include "tests/Aiuti.h"

using namespace calvendo;
using calvendo::test::P;
using calvendo::test::TCartellaTemporanea;

namespace {

// A small archive, oldest first (contests 1, 2, ... of 2021).
//   index 0: all "1"; index 1: all "X", match 12 not recorded;
//   index 2: "1 X 2" over and over; index 3 (the latest): pairs "2 2 1 1 X X".
const std::initializer_list<const char*> kArchivioRipetizioni = {
    "1 1 1 1 1 1 1 1 1 1 1 1 . . .",
    "X X X X X X X X X X X . . . .",
    "1 X 2 1 X 2 1 X 2 1 X 2 . . .",
    "2 2 1 1 X X 2 2 1 1 X X . . .",
};

// Columns judged against it.
const char* const kA = "2 2 1 X X X 1 2 1 1 . . . . .";
const char* const kB = "1X 2 1 X X X 2 2 . . . . . . .";
const char* const kC = "X X X X X X X X X X X X . . .";
const char* const kD = "2 2 1 1 X X 2 2 1 . . . . . .";  // the latest contest on nine matches

struct Sistema {
  explicit Sistema(std::initializer_list<const char*> concorsi,
                   const TFabbricaCondizioni& fabbrica = FabbricaStandard())
      : cnd(amb, fabbrica), g(cnd.Gestore) {
    archivio.CancellaLista();
    int numero = 1;
    for (const char* c : concorsi) {
      T_Concorso k;
      k.Data = DataDaGiorno(2021, 3, 1);
      k.Numero = static_cast<std::uint8_t>(numero++);
      k.Colonna = P(c);
      archivio.Inserisci(k);
    }
    classe.Anno = {2021, 2021};
    classe.Numero = {1, 255};
    amb.ArchivioConcorsi = &archivio;
    amb.Classe = &classe;
    amb.Info = &info;
  }

  T_ArchivioColonne archivio;
  T_RicercaConcorso classe;
  T_InfoSistema info;
  TAmbienteCondizioniFisso amb;
  TCondizionamenti cnd;
  T_GestoreCondizionamenti& g;

  template <class T>
  T& Cond(int indice) {
    return dynamic_cast<T&>(*g.ListaCondizioni[static_cast<std::size_t>(indice)]);
  }
  T_Ritardi_IC& Ritardi() { return Cond<T_Ritardi_IC>(13); }
  T_Ripetizioni& NuovaRipetizione() {
    auto& gruppo = Cond<T_GestoreListaRI>(5);
    gruppo.Lista.AggiungeCondizione(std::make_unique<T_Ripetizioni>(g));
    return dynamic_cast<T_Ripetizioni&>(*gruppo.Lista.Elementi().back());
  }
  T_ColonnaFiltro& NuovoFiltro(const char* riferimento) {
    auto& gruppo = Cond<T_GestoreListaCF>(11);
    gruppo.Lista.AggiungeCondizione(std::make_unique<T_ColonnaFiltro>(g));
    auto& f = dynamic_cast<T_ColonnaFiltro&>(*gruppo.Lista.Elementi().back());
    f.Colonna = P(riferimento);
    return f;
  }
};

void Stati(T_Punteggio_Common& p, bool pt, int da, int a, std::uint8_t stato = kAccettato,
           std::uint8_t livello = 0) {
  for (int v = da; v <= a; ++v) p.ImpostaStato(pt, v, stato, livello);
}

void Intervallo(T_PunteggioInt_Common& s, double min, double max, std::int16_t stato = 1,
                std::int16_t livello = 0) {
  T_Intervallo& t = s.Dati[static_cast<std::size_t>(s.NumeroDiIntervalli++)];
  t.Min = min;
  t.Max = max;
  t.Stato = stato;
  t.Livello = livello;
}

// The winning columns of the contests the window accepts, oldest first.
std::vector<T_Colonna> Accettati(const Sistema& s) {
  std::vector<T_Colonna> v;
  for (int k = 0; k < s.archivio.NumeroDiConcorsi(); ++k) {
    if (s.classe.ConcorsoAccettato(s.archivio.Concorso(k)))
      v.push_back(s.archivio.Concorso(k).Colonna);
  }
  return v;
}

// Delay of sign b at slot p: accepted contests, newest first, before it is found.
int RitardoRif(const std::vector<T_Colonna>& storia, std::size_t p, std::uint8_t b) {
  int n = 0;
  for (auto it = storia.rbegin(); it != storia.rend() && it->Segni[p] != b; ++it) ++n;
  return n;
}

int FrequenzaRif(const std::vector<T_Colonna>& storia, std::size_t p, std::uint8_t b) {
  int n = 0;
  for (const auto& c : storia) n += c.Segni[p] == b;
  return n;
}

// The delay and IC sums of a column against a history, walked match by match.
std::pair<int, double> SommeRif(const std::vector<T_Colonna>& storia, const T_Colonna& c) {
  int ritardi = 0;
  double ic = 0;
  for (int pos = 1; pos <= 20; ++pos) {
    const auto p = static_cast<std::size_t>(pos);
    if (c.Segni[p] == 0) continue;
    const int r = RitardoRif(storia, p, c.Segni[p]);
    const int f = FrequenzaRif(storia, p, c.Segni[p]);
    ritardi += r;
    if (f > 0) ic += static_cast<double>(f * r) / static_cast<double>(storia.size());
  }
  return {ritardi, ic};
}

// Repeated signs and the longest run of them, over the matches both play.
std::pair<int, int> RipetizioniRif(const T_Colonna& c, const T_Colonna& w) {
  int pt = 0, corsa = 0, lunga = 0;
  for (int pos : kPosizioniPartite) {
    if (pos > 20) break;
    const auto p = static_cast<std::size_t>(pos);
    if (c.Segni[p] == 0 || w.Segni[p] == 0) continue;
    if (c.Segni[p] == w.Segni[p]) {
      ++pt;
      lunga = std::max(lunga, ++corsa);
    } else {
      corsa = 0;
    }
  }
  return {pt, lunga};
}

// Matches whose marks meet the reference, and the longest run over the
// matches the reference plays.
std::pair<int, int> FiltroRif(const T_Colonna& c, const T_Colonna& r) {
  int pt = 0, corsa = 0, lunga = 0;
  for (int pos : kPosizioniPartite) {
    if (r.Maschera(pos) == 0) continue;
    if ((c.Maschera(pos) & r.Maschera(pos)) != 0) {
      ++pt;
      lunga = std::max(lunga, ++corsa);
    } else {
      corsa = 0;
    }
  }
  return {pt, lunga};
}

std::string Leggi(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// ---------------------------------------------------------------------------

TEST(CondizioniArchivio, KindsNamesAndDefaults) {
  Sistema s(kArchivioRipetizioni);
  const std::pair<int, const char*> fissi[] = {
      {5, "Gruppo Ripetizioni"}, {11, "Gr. Colonne Filtro"}, {13, "Somme Ritardi e IC"}};
  for (const auto& [codice, nome] : fissi) {
    ASSERT_NE(s.g.ListaCondizioni[static_cast<std::size_t>(codice)], nullptr) << codice;
    EXPECT_EQ(s.g.ListaCondizioni[static_cast<std::size_t>(codice)]->Codice, codice);
    EXPECT_EQ(s.g.ListaCondizioni[static_cast<std::size_t>(codice)]->Nome, nome);
  }
  EXPECT_EQ(s.g.AllocaVistaObj(5)->Codice, 41);
  EXPECT_EQ(s.g.AllocaVistaObj(11)->Nome, "Colonna Filtro");
  EXPECT_EQ(s.g.Codice2PtrAllocato(41)->Nome, "Ripetizioni");

  auto& r = s.NuovaRipetizione();
  EXPECT_EQ(r.ConcorsiPrecedenti, std::vector<std::int32_t>{1});
  EXPECT_FALSE(r.TipoSomma);
  EXPECT_EQ(r.Punti.NumPoint, 12);
  EXPECT_EQ(r.Punti.Campo, (T_Campo{1, 12}));
  EXPECT_TRUE(r.Punti.UsaConsecutivita);
  auto& f = s.NuovoFiltro("1 . . . . . . . . . . . . . .");
  EXPECT_EQ(f.Etichetta.Lunghezza, 0);
  EXPECT_EQ(f.Punti().Campo, (T_Campo{1, 12}));
  EXPECT_EQ(s.g.Codice2PtrAllocato(39)->Nome, "Colonna Filtro");

  // New conditions constrain nothing.
  s.g.Prepara();
  EXPECT_EQ(s.g.NumeroCondizioniAttive(), 0);

  // Names inside the group; the sum mode reads "Somma Ripetizioni".
  s.NuovaRipetizione().TipoSomma = true;
  s.NuovaRipetizione();
  s.g.ImpostaTuttiNomiEstesi();
  const auto& elementi = s.Cond<T_GestoreListaRI>(5).Lista;
  EXPECT_EQ(elementi.CercaCondizione(1)->NomeEsteso, "Gruppo Ripetizioni\\Ripetizioni [001]");
  EXPECT_EQ(elementi.CercaCondizione(2)->NomeEsteso, "Gruppo Ripetizioni\\Somma Ripetizioni [002]");
  EXPECT_EQ(elementi.CercaCondizione(3)->NomeEsteso, "Gruppo Ripetizioni\\Ripetizioni [003]");
  EXPECT_EQ(s.Cond<T_GestoreListaCF>(11).Lista.CercaCondizione(1)->NomeEsteso,
            "Gr. Colonne Filtro\\Colonna Filtro [001]");
  T_Ripetizioni sola(s.g);
  sola.TipoSomma = true;
  sola.ImpostaNomeEsteso("");
  EXPECT_EQ(sola.NomeEsteso, "Somma Ripetizioni");
  EXPECT_EQ(sola.Nome, "Ripetizioni");
}

TEST(Ripetizioni, RepeatedSignsAndRunsAgainstEarlierContests) {
  Sistema s(kArchivioRipetizioni);
  T_Ripetizioni& r = s.NuovaRipetizione();
  struct Caso {
    const char* colonna;
    int base, distanza;
    int pt, cs;
  };
  const Caso casi[] = {
      // Against the latest contest: runs 3 (matches 1-3), 2 (5-6), 3 (8-10).
      {kA, 4, 1, 8, 3},
      // Against "1 X 2 ...": matches 5, 7 and 10, never two in a row.
      {kA, 4, 2, 3, 1},
      // Against all "X": matches 4-6.
      {kA, 4, 3, 3, 3},
      // Against all "1": matches 3, 7, 9, 10.
      {kA, 4, 4, 4, 2},
      // Further back than the archive goes: the oldest contest.
      {kA, 4, 9, 4, 2},
      // One contest less in the archive (offset 1): distance 1 is "1 X 2 ...".
      {kA, 3, 1, 3, 1},
      // A double never equals the winning sign and ends the run; matches 6
      // and 7 are consecutive in the walk (slots 7-10 hold no match).
      {kB, 4, 1, 6, 4},
      // A match without a recorded sign is skipped.
      {kC, 4, 3, 11, 11},
      {kC, 4, 2, 4, 1},
      // Identical to the latest contest on its nine matches.
      {kD, 4, 1, 9, 9},
  };
  for (const auto& c : casi) {
    int pt = -1, cs = -1;
    r.AnalizzaColonnaPunti(P(c.colonna), c.base, cs, pt, c.distanza);
    EXPECT_EQ(pt, c.pt) << c.colonna << " base " << c.base << " d " << c.distanza;
    EXPECT_EQ(cs, c.cs) << c.colonna << " base " << c.base << " d " << c.distanza;
  }

  // Sums: the distances that reach a contest, no further.
  struct CasoSomma {
    std::vector<std::int32_t> distanze;
    int base, somma;
  };
  const CasoSomma somme[] = {
      {{1, 2, 3}, 4, 8 + 3 + 3},
      {{1, 2, 9}, 4, 8 + 3},  // 9 reaches no contest: left out, not the oldest
      {{4}, 4, 4},            // distance 4 from 4 is the oldest contest
      {{1}, 2, 3},            // base 2: distance 1 is the all-"X" contest
  };
  for (const auto& c : somme) {
    r.ConcorsiPrecedenti = c.distanze;
    int somma = -1;
    r.AnalizzaColonnaSomma(P(kA), c.base, somma);
    EXPECT_EQ(somma, c.somma) << "base " << c.base;
  }
}

TEST(Ripetizioni, AgreesWithAMatchByMatchWalkOnRandomColumns) {
  // Every sign slot may hold anything, empty slots and several signs
  // included; half of the winning columns have a sign in every slot.
  std::mt19937 rng(11);
  const std::uint8_t valori[] = {1, 2, 4, 1, 2, 4, 3, 5, 6, 7, 0, 0};
  auto casuale = [&](bool pieno) {
    T_Colonna c{};
    for (auto& b : c.Segni) b = valori[rng() % (pieno ? 10 : 12)];
    for (auto& w : c.Risultati) w = static_cast<std::uint16_t>(rng());
    return c;
  };
  auto rif = [](const T_Colonna& c, const T_Colonna& w) {
    int pt = 0, corsa = 0, lunga = 0, uguali = 0;
    for (std::size_t p = 1; p <= 20; ++p) {
      if (c.Segni[p] == 0 || w.Segni[p] == 0) continue;
      if (c.Segni[p] == w.Segni[p]) {
        ++pt;
        lunga = std::max(lunga, ++corsa);
        ++uguali;
      } else {
        corsa = 0;
      }
    }
    return std::array<int, 3>{pt, lunga, uguali};
  };
  Sistema s({"1 1 1 1 1 1 1 1 1 1 1 1 . . ."});
  T_Ripetizioni& r = s.NuovaRipetizione();
  for (int i = 0; i < 20000; ++i) {
    if (i % 100 == 0) s.archivio.Concorso(0).Colonna = casuale(i % 200 == 0);
    const T_Colonna c = casuale(false);
    const auto atteso = rif(c, s.archivio.Concorso(0).Colonna);
    int pt = -1, cs = -1, somma = -1;
    r.AnalizzaColonnaPunti(c, 1, cs, pt, 1);
    r.AnalizzaColonnaSomma(c, 1, somma);
    ASSERT_EQ(pt, atteso[0]) << i;
    ASSERT_EQ(cs, atteso[1]) << i;
    ASSERT_EQ(somma, atteso[2]) << i;
  }
}

TEST(Ripetizioni, VerdictFollowsTheArchiveOffsetAndTheKindOfSum) {
  Sistema s(kArchivioRipetizioni);
  T_Ripetizioni& r = s.NuovaRipetizione();
  r.Punti.ImpostaStato(true, 8, kAccettato);  // exactly eight repeated signs
  s.g.Prepara();
  ASSERT_EQ(s.g.NumeroCondizioniAttive(), 1);
  EXPECT_TRUE(s.g.VerificaCondizioni(P(kA)));
  EXPECT_FALSE(s.g.VerificaCondizioni(P(kB)));
  // A Quadro analysing the archive moves the reference point back one contest.
  s.g.SpiazzamentoArchivio = 1;
  EXPECT_FALSE(s.g.VerificaCondizioni(P(kA)));
  // A Punti Tra analysis names the contest itself, whatever the offset.
  s.g.CountAnalisiArchivioTRA = 4;
  EXPECT_TRUE(s.g.VerificaCondizioni(P(kA)));
  s.g.CountAnalisiArchivioTRA = -1;
  s.g.Prepara();  // the preparation brings the offset back to 0
  EXPECT_EQ(s.g.SpiazzamentoArchivio, 0);
  // Further back than the archive goes: judged against the oldest contest (4).
  r.ConcorsiPrecedenti = {9};
  r.Punti.ImpostaStato(true, 4, kAccettato);
  EXPECT_TRUE(s.g.VerificaCondizioni(P(kA)));
  r.Punti.ImpostaStato(true, 4, kRifiutato);
  EXPECT_FALSE(s.g.VerificaCondizioni(P(kA)));

  // Several contests in normal mode: every one must be accepted.
  r.ConcorsiPrecedenti = {1, 2, 3};
  s.g.Prepara();
  EXPECT_FALSE(s.g.VerificaCondizioni(P(kA)));  // 8, then 3
  Stati(r.Punti, true, 3, 3);
  EXPECT_TRUE(s.g.VerificaCondizioni(P(kA)));
  // The consecutives part judges each contest's run: 3, 1, 3.
  Stati(r.Punti, false, 3, 3);
  s.g.Prepara();
  EXPECT_FALSE(s.g.VerificaCondizioni(P(kA)));
  r.Punti.ImpostaStato(false, 1, kAccettato);
  EXPECT_TRUE(s.g.VerificaCondizioni(P(kA)));

  // Sum mode: only the sum interval judges (8 + 3 + 3 = 14), the score set is ignored.
  r.TipoSomma = true;
  s.g.Prepara();
  EXPECT_EQ(s.g.NumeroCondizioniAttive(), 0);  // no interval: the element is not in use
  Intervallo(r.Somma, 14, 14);
  r.Punti.Clear();
  s.g.Prepara();
  ASSERT_EQ(s.g.NumeroCondizioniAttive(), 1);
  EXPECT_TRUE(s.g.VerificaCondizioni(P(kA)));
  r.Somma.Dati[0].Min = 15;
  EXPECT_FALSE(s.g.VerificaCondizioni(P(kA)));
}

TEST(Ripetizioni, FullEvaluationCountsRecoveriesAfterARefusal) {
  struct Caso {
    bool completa;
    std::uint8_t statoOtto;  // the state of 8 repetitions (distance 1)
    bool verdetto;
    int recuperi;  // the recovery of 3 repetitions (distance 2) counted
  };
  const Caso casi[] = {
      {false, kRifiutato, false, 0},  // stops at the first refusal
      {true, kRifiutato, false, 1},   // goes on, the verdict stays false
      {false, kAccettato, true, 1},   // no refusal: both contests judged
      {true, kAccettato, true, 1},
  };
  for (const auto& c : casi) {
    Sistema s(kArchivioRipetizioni);
    s.amb.Completa = c.completa;
    T_Ripetizioni& r = s.NuovaRipetizione();
    r.ConcorsiPrecedenti = {1, 2};
    r.Punti.ImpostaStato(true, 8, c.statoOtto);
    r.Punti.ImpostaStato(true, 3, kRecupero, 1);
    // A total for link "A": the full evaluation is wanted only with links in use.
    Stati(s.cnd.Link.Rec('A')->ErroriTotaliAmmessi, true, 0, 5);
    s.g.Prepara();
    EXPECT_EQ(s.g.VerificaCondizioni(P(kA)), c.verdetto) << c.completa;
    EXPECT_EQ(s.cnd.Link.Rec('A')->ErrTotCorrenti, c.recuperi) << c.completa;
    // The next column starts from zero.
    EXPECT_FALSE(s.g.VerificaCondizioni(P(kC)));
    EXPECT_EQ(s.cnd.Link.Rec('A')->ErrTotCorrenti, 0);
  }
}

namespace {

// Stand-ins for "Punti Tra" (17) and "Gruppo Gemelli Tra" (16): always in
// use, so that the conditions before them fill the TRA and twin counters.
class TSempreUsata final : public T_Cond_Common {
 public:
  using T_Cond_Common::T_Cond_Common;
  void ImpostaCampiUtilizzati() override { Utilizzato = Attivo; }
};

const TFabbricaCondizioni& FabbricaConTra() {
  static const TFabbricaCondizioni f = [] {
    TFabbricaCondizioni fab;
    RegistraCondizioniArchivio(fab);
    fab.Registra(16, [](T_GestoreCondizionamenti& g) {
      return std::make_unique<TSempreUsata>(g, 16, "Gruppo Gemelli Tra");
    });
    fab.Registra(17, [](T_GestoreCondizionamenti& g) {
      return std::make_unique<TSempreUsata>(g, 17, "Punti Tra");
    });
    return fab;
  }();
  return f;
}

}  // namespace

TEST(Ripetizioni, TraAndTwinContributionsOfEveryJudgedContest) {
  // Distances 1, 2, 3 give (8, 3), (3, 1), (3, 3) for column A.
  struct Caso {
    bool completa;
    bool rifiutaOtto;
    bool verdetto;
    int tra3, tra4, gemelli33, tra5;
  };
  const Caso casi[] = {
      {false, false, true, 14, 7, 2, 2},
      {true, true, false, 14, 7, 2, 0},  // the filter column after the group never runs
      {false, true, false, 8, 3, 0, 0},
  };
  for (const auto& c : casi) {
    Sistema s(kArchivioRipetizioni, FabbricaConTra());
    s.amb.Completa = c.completa;
    T_Ripetizioni& r = s.NuovaRipetizione();
    r.ConcorsiPrecedenti = {1, 2, 3};
    Stati(r.Punti, true, 0, 12);
    Stati(r.Punti, false, 0, 12);
    if (c.rifiutaOtto) r.Punti.ImpostaStato(true, 8, kRifiutato);
    r.Punti.Pt.TraCode = 3;
    r.Punti.Cs.TraCode = 4;
    // A sum element adds nothing to its groups.
    T_Ripetizioni& somma = s.NuovaRipetizione();
    somma.TipoSomma = true;
    Intervallo(somma.Somma, 0, 100);
    Stati(somma.Punti, true, 0, 12);
    somma.Punti.Pt.TraCode = 3;
    // The filter column's hits go to group 5: two for column A.
    T_ColonnaFiltro& f = s.NuovoFiltro("1X 2 . X 1 1 . . . . . . 0-0+1-1 . A");
    Stati(f.Punti(), true, 0, 12);
    f.Punti().Pt.TraCode = 5;
    s.g.Prepara();
    EXPECT_EQ(s.g.VerificaCondizioni(P(kA)), c.verdetto);
    const auto& ctx = s.g.Contesto();
    EXPECT_EQ(ctx.ContatoriTra[3], c.tra3) << c.completa << c.rifiutaOtto;
    EXPECT_EQ(ctx.ContatoriTra[4], c.tra4) << c.completa << c.rifiutaOtto;
    EXPECT_EQ(ctx.GemelliTraCounter[3][3], c.gemelli33) << c.completa << c.rifiutaOtto;
    EXPECT_EQ(ctx.GemelliTraCounter[3][8], 1);
    EXPECT_EQ(ctx.ContatoriTra[5], c.tra5);
  }
}

TEST(ColonnaFiltro, HitsAndRunsAgainstAReferenceColumn) {
  Sistema s(kArchivioRipetizioni);
  // Doubles and several outcomes in the reference.
  const char* const r1 = "1X 2 . X 1 1 . . . . . . 0-0+1-1 . A";
  // Signs on the first three matches only.
  const char* const r2 = "1 X 2 . . . . . . . . . . . .";
  struct Caso {
    const char* riferimento;
    const char* colonna;
    int pt, cs;
  };
  const Caso casi[] = {
      // "X" meets "1X"; misses on match 4; the run 5, 6, 13, 15 goes on into
      // the results and over match 14, which the reference leaves empty.
      {r1, "X 2 1 1 1 1 2 2 2 2 2 2 0-0 1-0 A", 6, 4},
      // "1" meets "1X"; a miss on match 5 splits 3 + 3.
      {r1, "1 2 1 X 2 1 1 1 1 1 1 1 1-1 2-0 A", 6, 3},
      // A match the column does not play is a miss.
      {r1, "X . . . . . . . . . . . . . .", 1, 1},
      {r1, "2 1 . 2 X X 1 1 1 1 1 1 2-2 . 1-0", 0, 0},
      // Only the three reference matches count for the run.
      {r2, "1 X 2 1 1 1 1 1 1 1 1 1 0-0 . .", 3, 3},
      {r2, "1 1 2 X X X X X X X X X 0-0 . .", 2, 1},
  };
  auto& f = s.NuovoFiltro(r1);
  for (const auto& c : casi) {
    f.Colonna = P(c.riferimento);
    int pt = -1, cs = -1;
    f.AnalizzaColonna(P(c.colonna), false, cs, pt);
    EXPECT_EQ(pt, c.pt) << c.riferimento << " / " << c.colonna;
    EXPECT_EQ(cs, c.cs) << c.riferimento << " / " << c.colonna;
  }

  // Inside the group: exactly six hits, with a run of four at least.
  f.Colonna = P(r1);
  f.Punti().ImpostaStato(true, 6, kAccettato);
  Stati(f.Punti(), false, 4, 12);
  s.g.Prepara();
  ASSERT_EQ(s.g.NumeroCondizioniAttive(), 1);
  EXPECT_TRUE(s.g.VerificaCondizioni(P("X 2 1 1 1 1 2 2 2 2 2 2 0-0 1-0 A")));
  EXPECT_FALSE(s.g.VerificaCondizioni(P("1 2 1 X 2 1 1 1 1 1 1 1 1-1 2-0 A")));
  // An empty reference column leaves the element out of use.
  f.Colonna = T_Colonna{};
  s.g.Prepara();
  EXPECT_EQ(s.g.NumeroCondizioniAttive(), 0);
  // A reference with only an exact result is not empty.
  f.Colonna.Risultati[3] = 1;
  s.g.Prepara();
  EXPECT_EQ(s.g.NumeroCondizioniAttive(), 1);
}

namespace {

// Contests 1..5 of 2021 for the delays; the window usually takes 2..5.
const std::initializer_list<const char*> kArchivioRitardi = {
    "2 2 2 1 1 1 1 1 1 1 1 1 . . .", "1 X 2 1 1 1 1 1 1 1 1 1 . . .",
    "1 1 2 X 1 1 1 1 1 1 1 1 . . .", "X 1 2 1 1 1 1 1 1 1 1 1 . . .",
    "1 1 X 1 1 1 1 1 1 1 1 1 . . ."};

}  // namespace

TEST(RitardiIC, SumsOfDelaysAndICOverTheWindow) {
  struct Caso {
    int numeroMin, annoMin;
    const char* colonna;
    int ritardi;
    double ic;
  };
  const Caso casi[] = {
      // Window 2..5. Match 1 had 1 1 X 1: "X" is 1 contest late and came out
      // once in 4 (IC 1 x 1 / 4); match 2 had X 1 1 1: "X" 3 late (IC 3/4);
      // match 3 had 2 2 2 X: "2" 1 late, three times (IC 3/4).
      {2, 2021, "X X 2 . . . . . . . . . . . .", 5, 0.25 + 0.75 + 0.75},
      // Match 4 had 1 X 1 1: "X" 2 late, once (IC 2/4).
      {2, 2021, "X X 2 X . . . . . . . . . . .", 7, 0.25 + 0.75 + 0.75 + 0.5},
      // Signs that never won inside the window: 4 late each, IC 0.
      {2, 2021, "2 2 1 . . . . . . . . . . . .", 12, 0},
      // With contest 1 the "2" of matches 1 and 2 won once, 4 contests ago
      // (IC 1 x 4 / 5); the "1" of match 3 never did: 5 late.
      {1, 2021, "2 2 1 . . . . . . . . . . . .", 13, 0.8 + 0.8},
      // A window that accepts nothing: no delay at all.
      {1, 2022, "2 2 1 . . . . . . . . . . . .", 0, 0},
  };
  for (const auto& c : casi) {
    Sistema s(kArchivioRitardi);
    s.classe.Numero.Min = c.numeroMin;
    s.classe.Anno.Min = c.annoMin;
    s.classe.Anno.Max = std::max(c.annoMin, 2021);
    T_Ritardi_IC& r = s.Ritardi();
    s.g.Prepara();
    double ic = -1;
    int ritardi = -1;
    r.AnalizzaColonna(P(c.colonna), true, ic, ritardi);
    EXPECT_EQ(ritardi, c.ritardi) << c.colonna << " from " << c.numeroMin;
    EXPECT_NEAR(ic, c.ic, 1e-12) << c.colonna << " from " << c.numeroMin;
  }
}

TEST(RitardiIC, AgreesWithADelayCountOnRandomArchives) {
  std::mt19937 rng(77);
  const std::uint8_t segni[] = {0, 1, 2, 4, 4, 1, 2, 1};
  for (int prova = 0; prova < 20; ++prova) {
    Sistema s(std::initializer_list<const char*>{});
    const int n = 5 + static_cast<int>(rng() % 30);
    for (int k = 1; k <= n; ++k) {
      T_Concorso c;
      c.Data = DataDaGiorno(2015 + k / 10, 5, 1);
      c.Numero = static_cast<std::uint8_t>(k % 10 + 1);
      for (int pos = 1; pos <= 20; ++pos)
        c.Colonna.Segni[static_cast<std::size_t>(pos)] = segni[rng() % 8];
      s.archivio.Inserisci(c);
    }
    s.classe.Anno = {2015, 2015 + static_cast<int>(rng() % 4)};
    s.classe.Numero = {static_cast<int>(rng() % 5), 10};
    s.g.Prepara();
    const auto storia = Accettati(s);
    for (int i = 0; i < 50; ++i) {
      T_Colonna col{};
      for (int pos = 1; pos <= 20; ++pos)
        col.Segni[static_cast<std::size_t>(pos)] = segni[rng() % 8];
      double ic = 0;
      int ritardi = 0;
      s.Ritardi().AnalizzaColonna(col, true, ic, ritardi);
      const auto [r, icRif] = SommeRif(storia, col);
      ASSERT_EQ(ritardi, r) << prova;
      ASSERT_NEAR(ic, icRif, 1e-9) << prova;
    }
  }
}

TEST(RitardiIC, VerdictOnBothSums) {
  Sistema s(kArchivioRitardi);
  s.classe.Numero.Min = 2;
  T_Ritardi_IC& r = s.Ritardi();
  Intervallo(r.SommaRitardi, 0, 6);
  s.g.Prepara();
  ASSERT_EQ(s.g.NumeroCondizioniAttive(), 1);
  EXPECT_TRUE(s.g.VerificaCondizioni(P("X X 2 . . . . . . . . . . . .")));   // 5
  EXPECT_FALSE(s.g.VerificaCondizioni(P("X X 2 X . . . . . . . . . . .")));  // 7
  // The IC sum 1.75 within the tolerance of an interval's bound.
  Intervallo(r.SommaIC, 1.75 + 5e-10, 3);
  s.g.Prepara();
  EXPECT_TRUE(s.g.VerificaCondizioni(P("X X 2 . . . . . . . . . . . .")));
  r.SommaIC.Dati[0].Min = 1.76;
  EXPECT_FALSE(s.g.VerificaCondizioni(P("X X 2 . . . . . . . . . . . .")));
  // A new contest in the archive moves the delays at the next preparation.
  T_Concorso k;
  k.Data = DataDaGiorno(2021, 3, 1);
  k.Numero = 6;
  k.Colonna = P("X X 2 . . . . . . . . . . . .");
  s.archivio.Inserisci(k);
  r.SommaIC.Dati[0].Min = 0;
  s.g.Prepara();
  EXPECT_TRUE(s.g.VerificaCondizioni(P("X X 2 . . . . . . . . . . . .")));  // 0 now
  EXPECT_TRUE(s.g.VerificaCondizioni(P("X X 2 X . . . . . . . . . . .")));  // 3
}

TEST(CondizioniArchivio, IgnoreFlagsApplyOnlyToTheArchiveExamination) {
  struct Caso {
    bool isArchivio;
    bool conInfo;
    bool ignoraRitardi, ignoraRipetizioni, ignoraFiltri;
    bool usaRitardi, usaRipetizioni, usaFiltri;
  };
  const Caso casi[] = {
      {false, true, true, true, true, true, true, true},  // developments never ignore
      {true, true, true, true, true, false, false, false},
      {true, true, false, true, false, true, false, true},
      {true, true, false, false, true, true, true, false},
      {true, true, true, false, false, false, true, true},
      {true, false, true, true, true, true, true, true},  // no settings: nothing ignored
  };
  for (const auto& c : casi) {
    Sistema s(kArchivioRipetizioni);
    Intervallo(s.Ritardi().SommaRitardi, 0, 1000);
    Stati(s.NuovaRipetizione().Punti, true, 0, 12);
    Stati(s.NuovoFiltro("1 . . . . . . . . . . . . . .").Punti(), true, 0, 12);
    s.info.IgnoraSommaRitardiIC = c.ignoraRitardi;
    s.info.IgnoraRipetizioni = c.ignoraRipetizioni;
    s.info.IgnoraColonneFiltro = c.ignoraFiltri;
    // The values' own flags have nothing to do with these conditions.
    s.info.IgnoraValori = true;
    s.info.IgnoraPercentuali = true;
    if (!c.conInfo) s.amb.Info = nullptr;
    s.g.IsArchivio = c.isArchivio;
    s.g.Prepara();
    EXPECT_EQ(s.Ritardi().Utilizzato, c.usaRitardi) << &c - casi;
    EXPECT_EQ(s.Cond<T_GestoreListaRI>(5).Utilizzato, c.usaRipetizioni) << &c - casi;
    EXPECT_EQ(s.Cond<T_GestoreListaCF>(11).Utilizzato, c.usaFiltri) << &c - casi;
    EXPECT_EQ(s.g.NumeroCondizioniAttive(), c.usaRitardi + c.usaRipetizioni + c.usaFiltri);
  }
}

TEST(CondizioniArchivio, DevelopmentKeepsWhatADirectFilterKeeps) {
  Sistema s(kArchivioRipetizioni);
  // Between one and four repeated signs against each of the two latest
  // contests, runs of at most two.
  T_Ripetizioni& r = s.NuovaRipetizione();
  r.ConcorsiPrecedenti = {1, 2};
  Stati(r.Punti, true, 1, 4);
  Stati(r.Punti, false, 0, 2);
  // One or two hits on a reference with a double and an exact result.
  const T_Colonna riferimento = P("1X X . . 2 . . . . . . . 0-0 . .");
  T_ColonnaFiltro& f = s.NuovoFiltro("1X X . . 2 . . . . . . . 0-0 . .");
  Stati(f.Punti(), true, 1, 2);
  // Delays summing to at most 10.
  Intervallo(s.Ritardi().SommaRitardi, 0, 10);

  const T_Colonna pronostico = P("1X 1X2 X2 1 12 X 1X2 2 1X . X2 1 0-0+A . .");
  s.g.Prepara();
  std::vector<T_Colonna> sviluppate;
  std::atomic<bool> annulla{false};
  std::int64_t n = 0;
  EnumeraColonne(
      pronostico, 9,
      [&](const T_Colonna& c) {
        if (s.g.VerificaCondizioni(c)) sviluppate.push_back(c);
      },
      n, annulla, false);

  const auto storia = Accettati(s);
  const T_Colonna& ultimo = s.archivio.Concorso(3).Colonna;
  const T_Colonna& penultimo = s.archivio.Concorso(2).Colonna;
  std::vector<T_Colonna> attese;
  const auto tutte = test::Elenco(pronostico, 9);
  for (const T_Colonna& c : tutte) {
    bool ok = true;
    for (const T_Colonna* w : {&ultimo, &penultimo}) {
      const auto [pt, cs] = RipetizioniRif(c, *w);
      ok = ok && pt >= 1 && pt <= 4 && cs <= 2;
    }
    const int colpi = FiltroRif(c, riferimento).first;
    ok = ok && colpi >= 1 && colpi <= 2;
    ok = ok && SommeRif(storia, c).first <= 10;
    if (ok) attese.push_back(c);
  }
  EXPECT_EQ(sviluppate, attese);
  EXPECT_GT(attese.size(), 500u);
  EXPECT_LT(attese.size(), tutte.size() / 4);
}

TEST(Ripetizioni, StatisticsOverTheArchiveTheSystemAndOneColumn) {
  Sistema s(kArchivioRipetizioni);
  s.archivio.ImpostaMaschera(P("1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 . . ."));
  T_Ripetizioni& r = s.NuovaRipetizione();
  r.Punti.ImpostaStato(true, 8, kAccettato);
  s.g.Prepara();

  // Each contest against the one before it: (0, 0), (4, 1), (4, 2).
  r.AnalizzaArchivio();
  {
    auto& t = r.AnalisiStatisticaPunti;
    EXPECT_EQ(t.ColonneEsaminate, 3);
    EXPECT_EQ(t.Frequenza(0), 1);
    EXPECT_EQ(t.Frequenza(4), 2);
    EXPECT_EQ(t.RitardoAttuale(0), 2);  // with delays
    EXPECT_EQ(t.UsciteConsecutive(4), 2);
    t.Seleziona_Pt_O_Cs(false);
    EXPECT_EQ(t.Frequenza(1), 1);
    EXPECT_EQ(t.Frequenza(2), 1);
    t.Seleziona_Pt_O_Cs(true);
  }
  // The window leaves out the first two contests; the comparisons still go back.
  s.classe.Numero.Min = 3;
  r.AnalizzaArchivio();
  EXPECT_EQ(r.AnalisiStatisticaPunti.ColonneEsaminate, 2);
  EXPECT_EQ(r.AnalisiStatisticaPunti.Frequenza(0), 0);
  s.classe.Numero.Min = 1;

  // Sum over distances 1 and 2: contest 2 gives 4 + 4, contest 3 gives 4 + 3.
  r.TipoSomma = true;
  r.ConcorsiPrecedenti = {1, 2};
  Intervallo(r.Somma, 0, 7);
  Intervallo(r.Somma, 8, 8);
  r.AnalizzaArchivio();
  {
    const auto& t = r.AnalisiStatisticaPunti;
    EXPECT_EQ(t.ColonneEsaminate, 2);
    EXPECT_EQ(t.Frequenza(1), 1);
    EXPECT_EQ(t.Frequenza(0), 1);
    EXPECT_EQ(t.RitardoAttuale(1), 1);
  }

  // One column at a time against the latest contest.
  r.TipoSomma = false;
  r.ConcorsiPrecedenti = {1};
  s.g.Prepara();
  s.g.Contesto().ColonnaLavoro = P(kA);  // 8 repetitions: accepted
  r.EsameSingolo();
  s.g.Contesto().ColonnaLavoro = P(kC);  // 4: refused
  r.EsameSingolo();
  EXPECT_EQ(r.AnalisiStatisticaPunti.ColonneEsaminate, 2);
  EXPECT_EQ(r.AnalisiStatisticaPunti.Frequenza(4), 1);
  EXPECT_EQ(r.AnalisiStatisticaPuntiCond.ColonneEsaminate, 1);
  EXPECT_EQ(r.AnalisiStatisticaPuntiCond.Frequenza(8), 1);

  // The developed columns, all of them.
  TAmbienteColonneFisso ambCol;
  T_GestoreListaColonne lista(ambCol);
  lista.AggiungiColonna(P(kA));
  lista.AggiungiColonna(P(kC));
  s.amb.Colonne = &lista;
  r.AnalizzaSistema();
  EXPECT_EQ(r.AnalisiStatisticaPuntiCond.ColonneEsaminate, 2);
  EXPECT_EQ(r.AnalisiStatisticaPuntiCond.Frequenza(8), 1);
  EXPECT_EQ(r.AnalisiStatisticaPuntiCond.Frequenza(4), 1);
}

TEST(RitardiIC, StatisticsMeasureEachContestWithTheDelaysBeforeIt) {
  Sistema s(kArchivioRitardi);
  s.classe.Numero.Min = 2;
  s.archivio.ImpostaMaschera(P("1X2 1X2 1X2 . . . . . . . . . . . ."));  // matches 1-3
  T_Ritardi_IC& r = s.Ritardi();
  Intervallo(r.SommaRitardi, 0, 1);
  Intervallo(r.SommaRitardi, 2, 3);
  Intervallo(r.SommaRitardi, 5, 6, 2, 1);
  Intervallo(r.SommaIC, 0, 0.5);
  s.g.Prepara();

  // Contest 3 after 2: 0 + 1 + 0; contest 4 after 2-3: 2 + 0 + 0; contest 5
  // after 2-4: 1 + 0 + 3, with IC 2 x 1 / 3 on match 1.
  r.AnalizzaArchivio();
  const auto& rit = r.AnalisiStatisticaSommaRitardi;
  EXPECT_EQ(rit.ColonneEsaminate, 3);
  EXPECT_EQ(rit.Frequenza(0), 1);
  EXPECT_EQ(rit.Frequenza(1), 1);
  EXPECT_EQ(rit.Frequenza(3), 1);  // 4 lies in no interval
  EXPECT_EQ(rit.RitardoAttuale(0), 2);
  EXPECT_EQ(r.AnalisiStatisticaSommaIC.Frequenza(0), 2);
  EXPECT_EQ(r.AnalisiStatisticaSommaIC.Frequenza(1), 1);
  // Afterwards the trackers hold the whole window again.
  EXPECT_EQ(r.FreqRitSegni[1].RitardoAttuale(kSegnoX), 1);
  EXPECT_EQ(r.FreqRitSegni[3].RitardoAttuale(kSegno2), 1);

  // One column: 5 lies in the recovery interval, accepted without charging the link.
  s.g.Contesto().ColonnaLavoro = P("X X 2 . . . . . . . . . . . .");
  r.EsameSingolo();
  s.g.Contesto().ColonnaLavoro = P("2 2 1 . . . . . . . . . . . .");  // 12
  r.EsameSingolo();
  EXPECT_EQ(r.AnalisiStatisticaSommaRitardi.Frequenza(2), 1);
  EXPECT_EQ(r.AnalisiStatisticaSommaRitardiCond.ColonneEsaminate, 1);
  EXPECT_EQ(r.AnalisiStatisticaSommaRitardiCond.Frequenza(2), 1);
  EXPECT_EQ(s.cnd.Link.Rec('A')->ErrTotCorrenti, 0);
  EXPECT_EQ(r.AnalisiStatisticaSommaICCond.ColonneEsaminate, 1);  // IC 1.75 refused, 0 accepted

  TAmbienteColonneFisso ambCol;
  T_GestoreListaColonne lista(ambCol);
  lista.AggiungiColonna(P("X X 2 . . . . . . . . . . . ."));
  lista.AggiungiColonna(P("2 2 1 . . . . . . . . . . . ."));
  s.amb.Colonne = &lista;
  r.AnalizzaSistema();
  EXPECT_EQ(r.AnalisiStatisticaSommaRitardiCond.ColonneEsaminate, 2);
  EXPECT_EQ(r.AnalisiStatisticaSommaRitardiCond.Frequenza(2), 1);
  EXPECT_EQ(r.AnalisiStatisticaSommaRitardiCond.Frequenza(3), 1);
}

TEST(CondizioniArchivio, DebugEntriesNameWhatWasRefused) {
  Sistema s(kArchivioRipetizioni);
  T_Ripetizioni& r = s.NuovaRipetizione();
  r.ConcorsiPrecedenti = {1, 2};
  r.Punti.ImpostaStato(true, 8, kAccettato);  // distance 1: 8, distance 2: 3
  T_Ripetizioni& somma = s.NuovaRipetizione();
  somma.TipoSomma = true;
  somma.ConcorsiPrecedenti = {1, 2, 3};
  Intervallo(somma.Somma, 0, 10);  // the sum is 14
  T_ColonnaFiltro& f = s.NuovoFiltro("1X 2 . X 1 1 . . . . . . 0-0+1-1 . A");
  Stati(f.Punti(), true, 0, 1);  // two hits
  // Column A against this archive: delays 2 (match 4) + 1 (match 7); IC
  // 1 x 2 / 4 + 2 x 1 / 4.
  Intervallo(s.Ritardi().SommaRitardi, 0, 2);
  Intervallo(s.Ritardi().SommaIC, 1, 1);

  struct Atteso {
    const char *cond, *pt, *valore;
  };
  auto controlla = [&](std::initializer_list<Atteso> attese) {
    const auto& e = s.g.ListaCondizioniErrate;
    ASSERT_EQ(e.size(), attese.size());
    std::size_t i = 0;
    for (const auto& a : attese) {
      EXPECT_EQ(e[i].NomeCond, a.cond) << i;
      EXPECT_EQ(e[i].NomePt, a.pt) << i;
      EXPECT_EQ(e[i].Punteggio, a.valore) << i;
      ++i;
    }
  };
  s.g.DebugCondizioni(P(kA), false);
  controlla({{"Ripetizioni", "Normali", "3 (Pres.)"},
             {"Ripetizioni", "Somma", "14"},
             {"Gr. Colonne Filtro\\Colonna Filtro [001]", "Punti", "2 (Pres.)"},
             {"Somme Ritardi e IC", "Somma Ritardi", "3"}});
  s.g.DebugCondizioni(P(kA), true);
  controlla({{"Ripetizioni", "Normali", "8 (Pres.)"},
             {"Ripetizioni", "Normali", "3 (Pres.)"},
             {"Ripetizioni", "Somma", "14"},
             {"Gr. Colonne Filtro\\Colonna Filtro [001]", "Punti", "2 (Pres.)"},
             {"Somme Ritardi e IC", "Somma Ritardi", "3"},
             {"Somme Ritardi e IC", "Somma IC", "1"}});
}

TEST(CondizioniArchivio, UsageSearchLabels) {
  Sistema s(kArchivioRipetizioni);
  T_Ripetizioni& r = s.NuovaRipetizione();
  r.Punti.ImpostaStato(true, 3, kRecupero, 3);
  r.Punti.Pt.LinkCode = 'B';
  Stati(r.Punti, true, 4, 5);
  r.Punti.Pt.TraCode = 6;
  T_Ripetizioni& somma = s.NuovaRipetizione();
  somma.TipoSomma = true;
  Intervallo(somma.Somma, 0, 3, 2, 4);
  somma.Somma.LinkCode = 'B';
  // In sum mode its score set takes no part, whatever it holds.
  somma.Punti.ImpostaStato(true, 1, kRecupero, 7);
  somma.Punti.Pt.LinkCode = 'B';
  somma.Punti.Pt.TraCode = 6;
  T_ColonnaFiltro& f = s.NuovoFiltro("1 . . . . . . . . . . . . . .");
  f.Punti().ImpostaStato(false, 1, kRecupero, 2);
  f.Punti().Cs.LinkCode = 'B';
  Stati(f.Punti(), true, 1, 3);
  f.Punti().Pt.TraCode = 6;
  T_Ritardi_IC& rit = s.Ritardi();
  Intervallo(rit.SommaIC, 0, 1, 2, 2);
  Intervallo(rit.SommaIC, 1, 2);
  rit.SommaIC.LinkCode = 'B';
  Intervallo(rit.SommaRitardi, 0, 1, 2, 9);  // link "A"

  auto nomi = [](const TEsameTraLink& e) {
    std::vector<std::string> v;
    for (const auto& x : e.DestList) v.push_back(x.Nome);
    return v;
  };
  TEsameTraLink link;
  link.Cerca(s.g, true, 'B', 0);
  EXPECT_EQ(nomi(link), (std::vector<std::string>{"Normali", "Somma", " - Consecutività", "IC"}));
  EXPECT_EQ(link.Max, 3 + 4 + 2);  // level 2 counts once
  EXPECT_EQ(link.DestList[0].ObjPtr, &r);
  EXPECT_EQ(link.DestList[3].ObjPtr, &rit);
  TEsameTraLink linkA;
  linkA.Cerca(s.g, true, 'A', 0);
  EXPECT_EQ(nomi(linkA), std::vector<std::string>{"Ritardi"});

  TEsameTraLink tra;
  tra.Cerca(s.g, false, ' ', 6);
  EXPECT_EQ(nomi(tra), (std::vector<std::string>{"Normali", ""}));
  EXPECT_EQ(tra.Min, 3 + 1);
  EXPECT_EQ(tra.Max, 5 + 3);
}

TEST(CondizioniArchivio, RecordsRoundTripByteForByte) {
  TCartellaTemporanea dir;
  Sistema a(kArchivioRipetizioni);
  T_Ritardi_IC& rit = a.Ritardi();
  Intervallo(rit.SommaRitardi, 2.5, 17.25, 2, 3);
  Intervallo(rit.SommaRitardi, 20, 40);
  Intervallo(rit.SommaIC, 0.125, 1e6);
  rit.SommaIC.LinkCode = 'C';
  rit.Attivo = false;
  T_Ripetizioni& r1 = a.NuovaRipetizione();
  r1.ConcorsiPrecedenti = {1, 2, 5};
  r1.Punti.ImpostaStato(true, 4, kRecupero, 2);
  r1.Punti.ImpostaStato(false, 15, kAccettato);  // beyond NumPoint, still stored
  r1.Punti.Cs.TraCode = 9;
  r1.Punti.Campo = {2, 9};
  T_Ripetizioni& r2 = a.NuovaRipetizione();
  r2.TipoSomma = true;
  r2.ConcorsiPrecedenti = {3};
  Intervallo(r2.Somma, 1, 30, 1);
  r2.Attivo = false;
  T_ColonnaFiltro& f = a.NuovoFiltro("1X 2 . X 1 1 . . . . . . 0-0+1-1 . A");
  f.Punti().ImpostaStato(true, 7, kAccettato);
  f.Etichetta.Imposta("Favorite");
  f.Etichetta.Caratteri[20] = 'Z';  // after the text: travels as it lies
  f.Attivo = false;

  auto scrivi = [&](const T_Cond_Common& c, const std::string& nome) {
    TFileBinario file(dir / nome, TFileBinario::Modo::Scrittura);
    EXPECT_TRUE(c.Salva(file));
  };
  Sistema b(kArchivioRipetizioni);
  for (int codice : {5, 11, 13}) {
    const std::string nome = std::to_string(codice);
    scrivi(*a.g.ListaCondizioni[static_cast<std::size_t>(codice)], nome);
    auto& copia = *b.g.ListaCondizioni[static_cast<std::size_t>(codice)];
    TFileBinario file(dir / nome, TFileBinario::Modo::Lettura);
    std::uint8_t letto = 0;
    ASSERT_TRUE(file.Leggi(letto));
    EXPECT_EQ(letto, codice);
    ASSERT_TRUE(copia.Carica(file)) << codice;
    scrivi(copia, nome + ".bis");
    EXPECT_EQ(Leggi(dir / (nome + ".bis")), Leggi(dir / nome)) << codice;
  }
  // Head and two interval records.
  EXPECT_EQ(std::filesystem::file_size(dir / "13"), 2u + 2 * 691);
  // Group head; each element: head, kind of sum, score set (4 x 12 + 28),
  // interval set, count and distances; end byte.
  EXPECT_EQ(std::filesystem::file_size(dir / "5"),
            2u + (2 + 1 + 76 + 691 + 4 + 3 * 4) + (2 + 1 + 76 + 691 + 4 + 4) + 1);
  // Group head; element: code, score set, column, Attivo, label; end byte.
  EXPECT_EQ(std::filesystem::file_size(dir / "11"), 2u + (1 + 76 + 40 + 1 + 31) + 1);
  const std::string gruppoCF = Leggi(dir / "11");
  EXPECT_EQ(gruppoCF[2], 39);
  EXPECT_EQ(gruppoCF[2 + 1 + 76 + 40], 0);      // the element's Attivo, after its column
  EXPECT_EQ(gruppoCF[2 + 1 + 76 + 40 + 1], 8);  // the label's length

  const auto& r2b =
      dynamic_cast<const T_Ripetizioni&>(*b.Cond<T_GestoreListaRI>(5).Lista.CercaCondizione(2));
  EXPECT_TRUE(r2b.TipoSomma);
  EXPECT_FALSE(r2b.Attivo);
  EXPECT_EQ(r2b.ConcorsiPrecedenti, std::vector<std::int32_t>{3});
  const auto& fb =
      dynamic_cast<const T_ColonnaFiltro&>(*b.Cond<T_GestoreListaCF>(11).Lista.CercaCondizione(1));
  EXPECT_EQ(fb.Colonna, f.Colonna);
  EXPECT_EQ(fb.Etichetta.Testo(), "Favorite");
  EXPECT_FALSE(fb.Attivo);
  EXPECT_FALSE(b.Ritardi().Attivo);
  EXPECT_EQ(b.Ritardi().SommaRitardi.Dati[0].Max, 17.25);

  // Copia gives the same records.
  Sistema c(kArchivioRipetizioni);
  for (int codice : {5, 11, 13}) {
    const std::string nome = std::to_string(codice);
    c.g.ListaCondizioni[static_cast<std::size_t>(codice)]->Copia(
        *a.g.ListaCondizioni[static_cast<std::size_t>(codice)]);
    scrivi(*c.g.ListaCondizioni[static_cast<std::size_t>(codice)], nome + ".copia");
    EXPECT_EQ(Leggi(dir / (nome + ".copia")), Leggi(dir / nome)) << codice;
  }
}

TEST(CondizioniArchivio, TruncatedRecordsAnswerFalse) {
  TCartellaTemporanea dir;
  Sistema a(kArchivioRipetizioni);
  Intervallo(a.Ritardi().SommaIC, 0, 1);
  T_Ripetizioni& r = a.NuovaRipetizione();
  r.ConcorsiPrecedenti = {1, 4};
  T_ColonnaFiltro& f = a.NuovoFiltro("1 . . . . . . . . . . . . . .");
  f.Etichetta.Imposta("Prova");
  struct Record {
    T_Cond_Common* cond;
    std::uint8_t codice;
    std::vector<std::size_t> campi;  // the fields after the code byte, in order
  };
  const Record records[] = {
      {&a.Ritardi(), 13, {1, 691, 691}},
      {&r, 41, {1, 1, 76, 691, 4, 4, 4}},
      {&f, 39, {76, 40, 1, 31}},
  };
  for (const auto& rec : records) {
    const auto intero = dir / "intero";
    {
      TFileBinario file(intero, TFileBinario::Modo::Scrittura);
      ASSERT_TRUE(rec.cond->Salva(file));
    }
    const std::string byte = Leggi(intero);
    // Every field cut at its start, in its middle and before its last byte.
    std::vector<std::size_t> tagli;
    std::size_t inizio = 1;
    for (std::size_t z : rec.campi) {
      tagli.insert(tagli.end(), {inizio, inizio + z / 2, inizio + z - 1});
      inizio += z;
    }
    ASSERT_EQ(inizio, byte.size()) << int{rec.codice};
    tagli.push_back(byte.size());  // the whole record
    for (std::size_t n : tagli) {
      const auto tagliato = dir / "tagliato";
      {
        std::ofstream out(tagliato, std::ios::binary | std::ios::trunc);
        out.write(byte.data(), static_cast<std::streamsize>(n));
      }
      TFileBinario file(tagliato, TFileBinario::Modo::Lettura);
      std::uint8_t letto = 0;
      ASSERT_TRUE(file.Leggi(letto));
      ASSERT_EQ(letto, rec.codice);
      auto nuovo = a.g.Codice2PtrAllocato(rec.codice);
      EXPECT_EQ(nuovo->Carica(file), n == byte.size()) << int{rec.codice} << " cut at " << n;
    }
  }
}
