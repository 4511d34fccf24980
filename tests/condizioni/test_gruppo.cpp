// The group conditions: the Quadro (measure, presets and their short paths,
// nesting, explanation, statistics, records and files), "Punti Tra" and
// "Gemelli Tra", judged with the sign conditions as their elements and
// tagged parts.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <fstream>
#include <functional>

#include "archive/ArchivioColonne.h"
#include "conditions/Condizionamenti.h"
#include "conditions/CondizioneMisure.h"
#include "conditions/CondizioniGruppo.h"
#include "conditions/CondizioniSegni.h"
#include "model/Enumerazione.h"
#include "tests/Aiuti.h"
#include "tests/AiutiCondizioni.h"

using namespace calvendo;
using calvendo::test::Filtra;
using calvendo::test::P;
using calvendo::test::Segni;
using calvendo::test::Sviluppo;
using calvendo::test::TCartellaTemporanea;

namespace {

struct Ambiente {
  TAmbienteCondizioniFisso amb;
  TCondizionamenti cnd{amb};
  T_GestoreCondizionamenti& g = cnd.Gestore;
  T_Quadro& Quadro() { return dynamic_cast<T_Quadro&>(*g.ListaCondizioni[12]); }
  T_GestoreListaGT& GruppoGT() { return dynamic_cast<T_GestoreListaGT&>(*g.ListaCondizioni[16]); }
  T_PuntiTra& PuntiTra() { return dynamic_cast<T_PuntiTra&>(*g.ListaCondizioni[17]); }
  T_NumeroDiSegni& NumeroDiSegni() { return dynamic_cast<T_NumeroDiSegni&>(*g.ListaCondizioni[1]); }
};

// A 15-field column with the given signs on the first matches, the rest not played.
T_Colonna Col(const std::string& segni) {
  std::string testo = segni;
  int campi = static_cast<int>(cli::DividiCampi(segni).size());
  for (; campi < 15; ++campi) testo += " .";
  return P(testo);
}

void Accetta(T_Punteggio_Common& p, bool pt, int da, int a) {
  for (int v = da; v <= a; ++v) p.ImpostaStato(pt, v, kAccettato);
}

// "Numero di Segni" judging only the count of one sign (0 "1", 1 "X", 2 "2").
std::unique_ptr<T_NumeroDiSegni> Conta(T_GestoreCondizionamenti& g, int segno, int da, int a) {
  auto c = std::make_unique<T_NumeroDiSegni>(g);
  Accetta(c->Quantita(segno), true, da, a);
  return c;
}

std::unique_ptr<T_Quadro> SubQuadro(T_GestoreCondizionamenti& g) {
  auto q = std::make_unique<T_Quadro>(g);
  q->Nome = "Sub Quadro";
  return q;
}

// The played signs of a column, match order.
std::vector<std::uint8_t> Giocati(const T_Colonna& c) {
  std::vector<std::uint8_t> s;
  for (int p = 1; p <= 20; ++p) {
    if (c.Segni[static_cast<std::size_t>(p)] != 0)
      s.push_back(c.Segni[static_cast<std::size_t>(p)]);
  }
  return s;
}

int Quanti(const T_Colonna& c, std::uint8_t segno) {
  int n = 0;
  for (std::uint8_t s : Giocati(c)) n += s == segno;
  return n;
}

const char* const kPronostico = "1X 1X2 X2 1 12 X 1X2 2 1X . X2 1 0-0+A . .";

std::string Byte(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void ScriviByte(const std::filesystem::path& p, const std::string& dati) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(dati.data(), static_cast<std::streamsize>(dati.size()));
}

std::string Record(const T_Cond_Common& c, const std::filesystem::path& p) {
  {
    TFileBinario f(p, TFileBinario::Modo::Scrittura);
    EXPECT_TRUE(c.Salva(f));
  }
  return Byte(p);
}

// Records what the manager says while it is run, and adds 1 to the TRA
// group (and twin) its set is tagged with.
class TSonda final : public T_Cond_Common {
 public:
  explicit TSonda(T_GestoreCondizionamenti& g)
      : T_Cond_Common(g, 1, "Sonda"), Set(0, 12, 12, "Sonda", false, g.Link(), &g) {
    Accetta(Set, true, 0, 12);
  }
  T_Punteggio Set;
  std::vector<int> Spiazzamenti, ConcorsiTra;

  bool ColonnaValida() override {
    Spiazzamenti.push_back(LocCondizionamenti().SpiazzamentoArchivio);
    ConcorsiTra.push_back(LocCondizionamenti().CountAnalisiArchivioTRA);
    if (LocCondizionamenti().PuntiTraUsato()) Set.AggiungePunteggioTra(1, 0);
    if (LocCondizionamenti().GemelliTraUsato()) Set.AggiungePunteggioGemello(1, 0);
    return true;
  }
  void ImpostaCampiUtilizzati() override {
    Set.ImpostaUsato(Attivo);
    Utilizzato = Set.Usato;
  }
  void AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr, char link,
                       int tra) override {
    Set.AggiungiLinkTra(esame, isLink, ptr, "Sonda", link, tra);
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// The Quadro's measure and relations

TEST(Quadro, FullCountOfSatisfiedElementsAndTheirLongestRun) {
  // One "1" in the column: 'S' accepts it, 'R' refuses it, 'N' is not in use
  // and 'I' is switched off; both of the last count as satisfied.
  struct Caso {
    const char* elementi;
    int pres, cons;
  };
  const Caso casi[] = {
      {"SRSSNR", 4, 3}, {"", 0, 0},    {"RRR", 0, 0},    {"SSS", 3, 3},    {"RSSRSSSR", 5, 3},
      {"NNR", 2, 2},    {"ISR", 2, 2}, {"RSRSRS", 3, 1}, {"SSSRSR", 4, 3},
  };
  Ambiente a;
  for (const auto& c : casi) {
    T_Quadro q(a.g);
    for (const char* e = c.elementi; *e != '\0'; ++e) {
      switch (*e) {
        case 'S':
          q.Lista.AggiungeCondizione(Conta(a.g, 0, 1, 1));
          break;
        case 'R':
          q.Lista.AggiungeCondizione(Conta(a.g, 0, 2, 12));
          break;
        case 'N':
          q.Lista.AggiungeCondizione(std::make_unique<T_NumeroDiSegni>(a.g));
          break;
        case 'I': {
          auto spento = Conta(a.g, 0, 2, 12);
          spento->Attivo = false;
          q.Lista.AggiungeCondizione(std::move(spento));
          break;
        }
      }
    }
    q.ImpostaPreset(T_Preset::rpAND);
    q.ImpostaCampiUtilizzati();
    int pres = -1, cons = -1;
    q.AnalizzaColonna(Col("1 X 2 X"), pres, cons);
    EXPECT_EQ(pres, c.pres) << c.elementi;
    EXPECT_EQ(cons, c.cons) << c.elementi;
  }
}

TEST(Quadro, PresetsFollowTheirTruthTables) {
  // Element k is satisfied when sign k appears; bit k of the mask puts it in.
  const char* const segni[3] = {"1", "X", "2"};
  auto colonna = [&](int maschera) {
    std::string s;
    for (int k = 0; k < 3; ++k) s += std::string(maschera >> k & 1 ? segni[k] : ".") + " ";
    return Col(s);
  };
  struct Relazione {
    T_Preset preset;
    std::function<bool(int)> attesa;
  };
  const Relazione relazioni[] = {
      {T_Preset::rpAND, [](int m) { return m == 7; }},
      {T_Preset::rpOR, [](int m) { return m != 0; }},
      {T_Preset::rpXOR, [](int m) { return std::popcount(static_cast<unsigned>(m)) == 1; }},
      {T_Preset::rpNOT, [](int m) { return m == 0; }},
  };
  for (const auto& r : relazioni) {
    Ambiente a;
    T_Quadro& q = a.Quadro();
    for (int k = 0; k < 3; ++k) q.Lista.AggiungeCondizione(Conta(a.g, k, 1, 12));
    q.ImpostaPreset(r.preset);
    a.g.Prepara();
    ASSERT_EQ(a.g.NumeroCondizioniAttive(), 1);
    for (int m = 0; m < 8; ++m) {
      // The development (short paths allowed) and the full count agree.
      EXPECT_EQ(a.g.VerificaCondizioni(colonna(m)), r.attesa(m))
          << static_cast<int>(r.preset) << " " << m;
      q.Sviluppo = false;
      int pres = 0, cons = 0;
      q.AnalizzaColonna(colonna(m), pres, cons);
      EXPECT_EQ(pres, std::popcount(static_cast<unsigned>(m)));
      EXPECT_EQ(q.Accettate.VerificaPunteggio(pres, cons), r.attesa(m));
    }
  }
  {
    // NOT with an element not in use: that element counts as satisfied.
    Ambiente a;
    T_Quadro& q = a.Quadro();
    q.Lista.AggiungeCondizione(Conta(a.g, 0, 1, 12));
    q.Lista.AggiungeCondizione(std::make_unique<T_NumeroDiSegni>(a.g));
    q.ImpostaPreset(T_Preset::rpNOT);
    a.g.Prepara();
    for (int m = 0; m < 8; ++m) EXPECT_FALSE(a.g.VerificaCondizioni(colonna(m))) << m;
  }
  {
    // No element in use: the Quadro takes no part at all.
    Ambiente a;
    T_Quadro& q = a.Quadro();
    q.Lista.AggiungeCondizione(std::make_unique<T_NumeroDiSegni>(a.g));
    q.ImpostaPreset(T_Preset::rpNOT);
    a.g.Prepara();
    EXPECT_FALSE(q.Utilizzato);
    EXPECT_EQ(a.g.NumeroCondizioniAttive(), 0);
    EXPECT_TRUE(a.g.VerificaCondizioni(colonna(7)));
  }
}

TEST(Quadro, ShortPathsAnswerOnlyDuringTheDevelopment) {
  // The Quadro's Pres goes into TRA group 5 through "Accettate", so the
  // counter shows which measure answered.
  struct Caso {
    T_Preset preset;
    const char* elementi;  // 'S' satisfied, 'R' refused by the column "1 X"
    bool consecutivi;      // "Accettate" also judges Cons
    bool completa;         // full evaluation of the groups
    int contatore;
    bool verdetto;
  };
  const Caso casi[] = {
      {T_Preset::rpAND, "RSS", false, false, 0, false},  // the first refusal answers (0, 0)
      {T_Preset::rpAND, "RSS", false, true, 2, false},   // full count
      {T_Preset::rpAND, "SSS", false, false, 3, true},
      {T_Preset::rpOR, "SSS", false, false, 1, true},  // the first satisfied element answers (1, 1)
      {T_Preset::rpOR, "SSS", false, true, 3, true},
      {T_Preset::rpOR, "RRS", false, false, 1, true},
      {T_Preset::rpOR, "SSS", true, false, 3, true},  // Cons in use: no short path
      {T_Preset::rpXOR, "SRS", false, false, 2, false},
  };
  for (const auto& c : casi) {
    Ambiente a;
    a.amb.Completa = c.completa;
    T_Quadro& q = a.Quadro();
    for (const char* e = c.elementi; *e != '\0'; ++e)
      q.Lista.AggiungeCondizione(*e == 'S' ? Conta(a.g, 0, 1, 1) : Conta(a.g, 0, 0, 0));
    q.ImpostaPreset(c.preset);
    if (c.consecutivi) Accetta(q.Accettate, false, 0, 999);
    q.Accettate.Pt.TraCode = 5;
    T_PunteggioInt_Common& gruppo = a.PuntiTra().PuntiAmmessi(5);
    gruppo.Dati[0] = {0, 1000, 1, 0};
    gruppo.NumeroDiIntervalli = 1;
    a.g.Prepara();
    ASSERT_TRUE(a.g.PuntiTraUsato());
    const T_Colonna col = Col("1 X");
    EXPECT_EQ(a.g.VerificaCondizioni(col), c.verdetto) << c.elementi;
    EXPECT_EQ(a.g.ValutazioneCompleta, c.completa);
    EXPECT_EQ(a.g.Contesto().ContatoriTra[5], c.contatore) << c.elementi << " " << c.completa;
    // Statistics always count in full.
    q.Sviluppo = false;
    int pres = 0, cons = 0;
    q.AnalizzaColonna(col, pres, cons);
    EXPECT_EQ(pres, static_cast<int>(std::count(c.elementi, c.elementi + 3, 'S')));
  }
}

namespace {

// Quadro (AND)
//   1 "Segni 1" 2..4
//   2 Sub Quadro (OR)
//       1 Gruppo Sequele: "1 X" at least once
//       2 "Segni 2" 0..1
//   3 "Segni X" 2..5, tagged with TRA group 1
//   4 "Segni 2" always in recovery at level 9 of link "B"
// with "Punti Tra" group 1 and a twin of group 1 accepting everything, so
// that sums and twins are in use.
void Annidato(Ambiente& a) {
  T_GestoreCondizionamenti& g = a.g;
  T_Quadro& q = a.Quadro();
  q.Lista.AggiungeCondizione(Conta(g, 0, 2, 4));
  auto sub = SubQuadro(g);
  auto sequele = std::make_unique<T_GestoreListaSQ>(g);
  auto seq = std::make_unique<T_Sequela>(g);
  seq->Tipo = 1;
  seq->Lunghezza = 2;
  seq->Sequela.Segni[1] = kSegno1;
  seq->Sequela.Segni[2] = kSegnoX;
  Accetta(seq->Presenze(), true, 1, 11);
  sequele->Lista.AggiungeCondizione(std::move(seq));
  sub->Lista.AggiungeCondizione(std::move(sequele));
  sub->Lista.AggiungeCondizione(Conta(g, 2, 0, 1));
  sub->ImpostaPreset(T_Preset::rpOR);
  q.Lista.AggiungeCondizione(std::move(sub));
  auto x = Conta(g, 1, 2, 5);
  x->Quantita(1).Pt.TraCode = 1;
  q.Lista.AggiungeCondizione(std::move(x));
  auto recupero = std::make_unique<T_NumeroDiSegni>(g);
  for (int v = 0; v <= 12; ++v) recupero->Quantita(2).ImpostaStato(true, v, kRecupero, 9);
  recupero->Quantita(2).Pt.LinkCode = 'B';
  q.Lista.AggiungeCondizione(std::move(recupero));
  q.ImpostaPreset(T_Preset::rpAND);

  T_PunteggioInt_Common& somma = a.PuntiTra().PuntiAmmessi(1);
  somma.Dati[0] = {0, 1000, 1, 0};
  somma.NumeroDiIntervalli = 1;
  auto gemello = std::make_unique<T_GemelliTra>(g);
  gemello->Punteggio = 0;
  Accetta(gemello->Gemelli, true, 0, 99);
  a.GruppoGT().Lista.AggiungeCondizione(std::move(gemello));
}

bool FiltroAnnidato(const T_Colonna& c) {
  const auto s = Giocati(c);
  int unoX = 0;
  for (std::size_t i = 1; i < s.size(); ++i) unoX += s[i - 1] == kSegno1 && s[i] == kSegnoX;
  const int n1 = Quanti(c, kSegno1), nx = Quanti(c, kSegnoX), n2 = Quanti(c, kSegno2);
  return n1 >= 2 && n1 <= 4 && (unoX >= 1 || n2 <= 1) && nx >= 2 && nx <= 5;
}

}  // namespace

TEST(Quadro, NestedQuadroJudgesAlikeWithAndWithoutFullEvaluation) {
  const T_Colonna f = P(kPronostico);
  const auto attese = Filtra(f, 9, FiltroAnnidato);
  ASSERT_GT(attese.size(), 20u);
  for (bool completa : {false, true}) {
    Ambiente a;
    a.amb.Completa = completa;
    Annidato(a);
    EXPECT_EQ(Sviluppo(a.g, f, 9), attese) << completa;
    EXPECT_EQ(a.g.ValutazioneCompleta, completa);

    // The first element refuses: only full evaluation goes on to count the
    // sum, the twin and the recovery of the later elements.
    const T_Colonna rifiutata = Col("X X 2 X");
    EXPECT_FALSE(a.g.VerificaCondizioni(rifiutata));
    const auto& ctx = a.g.Contesto();
    EXPECT_EQ(ctx.ContatoriTra[1], completa ? 3 : 0);
    EXPECT_EQ(ctx.GemelliTraCounter[1][3], completa ? 1 : 0);
    EXPECT_EQ(a.cnd.Link.Rec('B')->ErrTotCorrenti, completa ? 1 : 0);

    // An accepted column sees every element either way.
    const T_Colonna accettata = Col("1 1 X X 2");
    EXPECT_TRUE(a.g.VerificaCondizioni(accettata));
    EXPECT_EQ(ctx.ContatoriTra[1], 2);
    EXPECT_EQ(ctx.GemelliTraCounter[1][2], 1);
    EXPECT_EQ(a.cnd.Link.Rec('B')->ErrTotCorrenti, 1);
  }
}

TEST(Quadro, ExplainingReportsTheElementsOnlyWhenTheQuadroRefuses) {
  // OR over: "Segni 1" = 5; "Segni X" = 2 by a level-1 recovery of link "C";
  // a Sub Quadro (AND) of "Segni 2" = 0.
  Ambiente a;
  T_Quadro& q = a.Quadro();
  q.Lista.AggiungeCondizione(Conta(a.g, 0, 5, 5));
  auto x = std::make_unique<T_NumeroDiSegni>(a.g);
  x->Quantita(1).ImpostaStato(true, 2, kRecupero, 1);
  x->Quantita(1).Pt.LinkCode = 'C';
  q.Lista.AggiungeCondizione(std::move(x));
  auto sub = SubQuadro(a.g);
  sub->Lista.AggiungeCondizione(Conta(a.g, 2, 0, 0));
  sub->ImpostaPreset(T_Preset::rpAND);
  q.Lista.AggiungeCondizione(std::move(sub));
  q.ImpostaPreset(T_Preset::rpOR);
  const auto& e = a.g.ListaCondizioniErrate;

  // Held by the recovered "X": nothing is listed, and the recovery counts
  // once although the Quadro measured the column before explaining it.
  a.g.DebugCondizioni(Col("1 X X 2"), false);
  EXPECT_TRUE(e.empty());
  EXPECT_EQ(a.cnd.Link.Rec('C')->ErrTotCorrenti, 1);

  a.g.DebugCondizioni(Col("1 X 2 2"), false);
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].NomeCond, "Quadro");
  EXPECT_EQ(e[0].NomePt, "Pres. Condizioni");
  EXPECT_EQ(e[0].Punteggio, "0 (Pres.)");
  EXPECT_EQ(e[0].ObjPtr, &q);
  EXPECT_EQ(e[1].NomeCond, "Quadro\\Numero di Segni [001]");
  EXPECT_EQ(e[1].NomePt, "Segni 1");
  EXPECT_EQ(e[1].Punteggio, "1 (Pres.)");
  EXPECT_EQ(e[2].NomePt, "Segni X");
  EXPECT_EQ(e[3].NomeCond, "Quadro\\Sub Quadro [003]");
  EXPECT_EQ(e[3].NomePt, "Pres. Condizioni");
  EXPECT_EQ(e[4].NomeCond, "Quadro\\Sub Quadro\\Numero di Segni [001]");
  EXPECT_EQ(e[4].Punteggio, "2 (Pres.)");

  // Test mode lists every evaluated value, accepted or not.
  a.g.DebugCondizioni(Col("1 X X 2"), true);
  ASSERT_EQ(e.size(), 5u + 1u);  // and the recovered level of link "C"
  EXPECT_EQ(e[0].Punteggio, "1 (Pres.)");
  EXPECT_EQ(e[5].NomeCond, "Livelli di Recupero Link C");
}

// ---------------------------------------------------------------------------
// Punti Tra and Gemelli Tra

TEST(PuntiTra, SumsOfTaggedPartsAgainstHandCounts) {
  // Group 2: "1" + "X" (interval 5..8). Group 3: the longest run of "2" and
  // the number of even runs (anything accepted).
  Ambiente a;
  auto& ns = a.NumeroDiSegni();
  for (int k = 0; k < 3; ++k) Accetta(ns.Quantita(k), true, 0, 12);
  ns.Quantita(0).Pt.TraCode = 2;
  ns.Quantita(1).Pt.TraCode = 2;
  Accetta(ns.Quantita(2), false, 0, 12);
  ns.Quantita(2).Cs.TraCode = 3;
  auto& pd = dynamic_cast<T_PariDispari&>(*a.g.ListaCondizioni[2]);
  Accetta(pd.Pari(), true, 0, 6);
  pd.Pari().Pt.TraCode = 3;
  T_PuntiTra& tra = a.PuntiTra();
  tra.PuntiAmmessi(2).Dati[0] = {5, 8, 1, 0};
  tra.PuntiAmmessi(2).NumeroDiIntervalli = 1;
  tra.PuntiAmmessi(3).Dati[0] = {0, 100, 1, 0};
  tra.PuntiAmmessi(3).NumeroDiIntervalli = 1;
  a.g.Prepara();
  ASSERT_TRUE(tra.Utilizzato);
  EXPECT_EQ(tra.NumPunteggi, 3);

  struct Caso {
    const char* colonna;
    int gruppo2, gruppo3;
    bool verdetto;
  };
  const Caso casi[] = {
      // runs 111 XXXX 2: 3 + 4; run of "2" 1 + one even run
      {"1 1 1 X X X X 2", 7, 2, true},
      // runs 11 X 222: 2 + 1; run of "2" 3 + one even run
      {"1 1 X 2 2 2", 3, 4, false},
      // runs 1 XX 1 X 22: 2 + 3; run 2 + two even runs
      {"1 X X 1 X 2 2", 5, 4, true},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(a.g.VerificaCondizioni(Col(c.colonna)), c.verdetto) << c.colonna;
    EXPECT_EQ(tra.Counter(2), c.gruppo2) << c.colonna;
    EXPECT_EQ(tra.Counter(3), c.gruppo3) << c.colonna;
  }
  a.g.DebugCondizioni(Col("1 1 X 2 2 2"), false);
  ASSERT_EQ(a.g.ListaCondizioniErrate.size(), 1u);
  EXPECT_EQ(a.g.ListaCondizioniErrate[0].NomeCond, "Punti Tra");
  EXPECT_EQ(a.g.ListaCondizioniErrate[0].NomePt, "Gruppo 2");
  EXPECT_EQ(a.g.ListaCondizioniErrate[0].Punteggio, "3");

  // Switching off the condition tagged with group 2 empties that group at
  // the next preparation; losing every tag leaves "Punti Tra" out of use.
  ns.Attivo = false;
  a.g.Prepara();
  EXPECT_EQ(tra.PuntiAmmessi(2).NumeroDiIntervalli, 0);
  EXPECT_EQ(tra.PuntiAmmessi(3).NumeroDiIntervalli, 1);
  EXPECT_EQ(tra.NumPunteggi, 3);
  pd.Pari().Pt.TraCode = 0;
  a.g.Prepara();
  EXPECT_FALSE(tra.Utilizzato);
  EXPECT_EQ(tra.NumPunteggi, 0);
  EXPECT_TRUE(a.g.VerificaCondizioni(Col("1 1 X 2 2 2")));
}

TEST(GemelliTra, TwinsOfTaggedPartsAgainstHandCounts) {
  // The three counts of "Numero di Segni" in group 1; two of them must be 2.
  Ambiente a;
  auto& ns = a.NumeroDiSegni();
  for (int k = 0; k < 3; ++k) {
    Accetta(ns.Quantita(k), true, 0, 12);
    ns.Quantita(k).Pt.TraCode = 1;
  }
  auto gemello = std::make_unique<T_GemelliTra>(a.g);
  gemello->GruppoTra = 1;
  gemello->Punteggio = 2;
  gemello->Gemelli.ImpostaStato(true, 2, kAccettato);
  T_GemelliTra* elemento = gemello.get();
  a.GruppoGT().Lista.AggiungeCondizione(std::move(gemello));
  a.g.Prepara();
  ASSERT_TRUE(a.g.GemelliTraUsato());

  struct Caso {
    const char* colonna;
    int gemelli;
  };
  const Caso casi[] = {
      {"1 1 X X 2", 2},    // 2, 2, 1
      {"1 1 X X 2 2", 3},  // 2, 2, 2
      {"1 X 2", 0},        // 1, 1, 1
      {"1 1 X X X 2", 1},  // 2, 3, 1
  };
  for (const auto& c : casi) {
    EXPECT_EQ(a.g.VerificaCondizioni(Col(c.colonna)), c.gemelli == 2) << c.colonna;
    EXPECT_EQ(elemento->Conteggio(), c.gemelli) << c.colonna;
  }
  a.g.DebugCondizioni(Col("1 1 X X 2 2"), false);
  ASSERT_EQ(a.g.ListaCondizioniErrate.size(), 1u);
  EXPECT_EQ(a.g.ListaCondizioniErrate[0].NomeCond, "Gemelli Tra");
  EXPECT_EQ(a.g.ListaCondizioniErrate[0].NomePt, "Gruppo 1      Punteggio 2");
  EXPECT_EQ(a.g.ListaCondizioniErrate[0].Punteggio, "3");
  EXPECT_EQ(elemento->NomeEsteso, "Gruppo Gemelli Tra\\Gemelli Tra [001]");

  // No value chosen: the twin is not in use and nothing is judged.
  elemento->Punteggio = -1;
  a.g.Prepara();
  EXPECT_FALSE(a.g.GemelliTraUsato());
  EXPECT_TRUE(a.g.VerificaCondizioni(Col("1 X 2")));
}

TEST(GruppoCondizioni, DevelopmentWithSumsTwinsAndAQuadroKeepsWhatADirectFilterKeeps) {
  // "1" + "2" between 3 and 5 (group 1); never three "X" together with three
  // sign changes (twins of 3 in group 2 at most 1); XOR of "at least three 1"
  // and "at least three X".
  const T_Colonna f = P(kPronostico);
  const auto attese = Filtra(f, 9, [](const T_Colonna& c) {
    const auto s = Giocati(c);
    int cambi = 0;
    for (std::size_t i = 1; i < s.size(); ++i) cambi += s[i] != s[i - 1];
    const int n1 = Quanti(c, kSegno1), nx = Quanti(c, kSegnoX), n2 = Quanti(c, kSegno2);
    return n1 + n2 >= 3 && n1 + n2 <= 5 && !(nx == 3 && cambi == 3) && ((n1 >= 3) != (nx >= 3));
  });
  ASSERT_GT(attese.size(), 20u);
  for (bool completa : {false, true}) {
    Ambiente a;
    a.amb.Completa = completa;
    auto& ns = a.NumeroDiSegni();
    for (int k = 0; k < 3; ++k) Accetta(ns.Quantita(k), true, 0, 12);
    ns.Quantita(0).Pt.TraCode = 1;
    ns.Quantita(2).Pt.TraCode = 1;
    ns.Quantita(1).Pt.TraCode = 2;
    auto& in = dynamic_cast<T_Interruzioni&>(*a.g.ListaCondizioni[4]);
    Accetta(in.Globali(), true, 0, 11);
    in.Globali().Pt.TraCode = 2;
    T_PunteggioInt_Common& somma = a.PuntiTra().PuntiAmmessi(1);
    somma.Dati[0] = {3, 5, 1, 0};
    somma.NumeroDiIntervalli = 1;
    auto gemello = std::make_unique<T_GemelliTra>(a.g);
    gemello->GruppoTra = 2;
    gemello->Punteggio = 3;
    Accetta(gemello->Gemelli, true, 0, 1);
    a.GruppoGT().Lista.AggiungeCondizione(std::move(gemello));
    T_Quadro& q = a.Quadro();
    q.Lista.AggiungeCondizione(Conta(a.g, 0, 3, 12));
    q.Lista.AggiungeCondizione(Conta(a.g, 1, 3, 12));
    q.ImpostaPreset(T_Preset::rpXOR);
    EXPECT_EQ(Sviluppo(a.g, f, 9), attese) << completa;
    EXPECT_EQ(a.g.NumeroCondizioniAttive(), 5);
  }
}

TEST(GruppoCondizioni, UsageSearchesSeeInsideQuadrosAndGroups) {
  Ambiente a;
  T_Quadro& q = a.Quadro();
  q.Preset = T_Preset::rpOR;
  auto uno = Conta(a.g, 0, 2, 5);
  uno->Quantita(0).Pt.TraCode = 4;
  T_Cond_Common* elementoUno = uno.get();
  q.Lista.AggiungeCondizione(std::move(uno));
  auto sub = SubQuadro(a.g);
  auto x = Conta(a.g, 1, 1, 3);
  x->Quantita(1).Pt.TraCode = 4;
  x->Quantita(1).ImpostaStato(true, 7, kRecupero, 4);
  x->Quantita(1).Pt.LinkCode = 'C';
  T_Cond_Common* elementoX = x.get();
  sub->Lista.AggiungeCondizione(std::move(x));
  sub->ImpostaPreset(T_Preset::rpAND);
  q.Lista.AggiungeCondizione(std::move(sub));
  q.ScriviPreset();
  q.Accettate.ImpostaStato(true, 0, kRecupero, 3);
  q.Accettate.Pt.LinkCode = 'C';
  T_PunteggioInt_Common& gruppo4 = a.PuntiTra().PuntiAmmessi(4);
  gruppo4.Dati[0] = {0, 3, 1, 0};
  gruppo4.Dati[1] = {4, 6, 2, 2};
  gruppo4.NumeroDiIntervalli = 2;
  gruppo4.LinkCode = 'D';
  auto gemello = std::make_unique<T_GemelliTra>(a.g);
  gemello->Punteggio = 1;
  gemello->Gemelli.ImpostaStato(true, 1, kRecupero, 5);
  gemello->Gemelli.Pt.LinkCode = 'E';
  T_Cond_Common* elementoGemello = gemello.get();
  a.GruppoGT().Lista.AggiungeCondizione(std::move(gemello));
  a.g.Prepara();
  EXPECT_EQ(a.cnd.Link.LinkUtilizzati, "CDE");

  TEsameTraLink esame;
  esame.Cerca(a.g, true, 'C', 0);
  ASSERT_EQ(esame.DestList.size(), 2u);
  EXPECT_EQ(esame.DestList[0].Nome, "");
  EXPECT_EQ(esame.DestList[0].ObjPtr, &q);
  EXPECT_EQ(esame.DestList[1].Nome, "X");
  EXPECT_EQ(esame.DestList[1].ObjPtr, elementoX);
  EXPECT_EQ(esame.Max, 3 + 4);
  esame.Cerca(a.g, true, 'D', 0);
  ASSERT_EQ(esame.DestList.size(), 1u);
  EXPECT_EQ(esame.DestList[0].Nome, "4");
  EXPECT_EQ(esame.DestList[0].ObjPtr, &a.PuntiTra());
  esame.Cerca(a.g, true, 'E', 0);
  ASSERT_EQ(esame.DestList.size(), 1u);
  EXPECT_EQ(esame.DestList[0].ObjPtr, elementoGemello);

  // The sums group 4 can take: "1" from 2..5 plus "X" from 1..7.
  esame.Cerca(a.g, false, 'A', 4);
  ASSERT_EQ(esame.DestList.size(), 2u);
  EXPECT_EQ(esame.DestList[0].ObjPtr, elementoUno);
  EXPECT_EQ(esame.Min, 3);
  EXPECT_EQ(esame.Max, 12);
}

// ---------------------------------------------------------------------------
// Statistics

namespace {

// Three contests, of which matches 1-6 count:
//   0: 1 1 1 X X X    three "1", three "X"
//   1: X X X X X X    no "1"
//   2: 1 1 2 2 2 2    two "1", no "X"
struct Statistiche {
  T_ArchivioColonne archivio;
  T_RicercaConcorso classe;
  TAmbienteColonneFisso ambCol;
  T_GestoreListaColonne lista{ambCol};
  Ambiente a;
  TSonda* sonda = nullptr;
  T_NumeroDiSegni* uno = nullptr;

  Statistiche() {
    archivio.CancellaLista();
    for (const char* c : {"1 1 1 X X X 2 2 2 1 1 1 . . .", "X X X X X X 1 1 1 1 1 1 . . .",
                          "1 1 2 2 2 2 X X X X X X . . ."}) {
      T_Concorso k;
      k.Colonna = P(c);
      k.Numero = static_cast<std::uint8_t>(archivio.NumeroDiConcorsi() + 1);
      archivio.Inserisci(k);
    }
    archivio.ImpostaMaschera(P("1 1 1 1 1 1 . . . . . . . . ."));
    classe.Anno = {1900, 3000};
    classe.Numero = {0, 255};
    a.amb.ArchivioConcorsi = &archivio;
    a.amb.Classe = &classe;
    a.amb.Colonne = &lista;
    // Quadro (AND): at least two "1" (tagged with group 6), at least one
    // "X", the probe (also in group 6).
    T_Quadro& q = a.Quadro();
    auto u = Conta(a.g, 0, 2, 12);
    u->Quantita(0).Pt.TraCode = 6;
    uno = u.get();
    q.Lista.AggiungeCondizione(std::move(u));
    q.Lista.AggiungeCondizione(Conta(a.g, 1, 1, 12));
    auto s = std::make_unique<TSonda>(a.g);
    s->Set.Pt.TraCode = 6;
    sonda = s.get();
    q.Lista.AggiungeCondizione(std::move(s));
    q.ImpostaPreset(T_Preset::rpAND);
    a.g.Prepara();
  }
};

}  // namespace

TEST(Quadro, StatisticsOverTheArchiveAndTheColumns) {
  Statistiche s;
  T_Quadro& q = s.a.Quadro();
  q.AnalizzaArchivio();
  // (Pres, Cons) by contest: (3, 3), (2, 2), (2, 1).
  const auto& st = q.AnalisiStatistica;
  EXPECT_EQ(st.ColonneEsaminate, 3);
  EXPECT_EQ(st.Frequenza(3), 1);
  EXPECT_EQ(st.Frequenza(2), 2);
  EXPECT_EQ(st.RitardoAttuale(3), 2);
  // Each contest compared with the contests before it.
  EXPECT_EQ(s.sonda->Spiazzamenti, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(s.a.g.SpiazzamentoArchivio, 0);

  q.ResetColonneEsaminate();
  s.a.g.Contesto().ColonnaLavoro = Col("1 1 X");
  q.EsameSingolo();
  s.a.g.Contesto().ColonnaLavoro = Col("1 X");
  q.EsameSingolo();
  EXPECT_EQ(q.AnalisiStatistica.ColonneEsaminate, 2);
  EXPECT_EQ(q.AnalisiStatisticaCond.ColonneEsaminate, 1);  // only the first is accepted
  EXPECT_EQ(q.AnalisiStatisticaCond.Frequenza(3), 1);

  s.lista.AggiungiColonna(Col("1 X"));
  s.lista.AggiungiColonna(Col("1 1 1 X"));
  q.AnalizzaSistema();
  EXPECT_EQ(q.AnalisiStatisticaCond.ColonneEsaminate, 2);
  EXPECT_EQ(q.AnalisiStatisticaCond.Frequenza(2), 1);
  EXPECT_EQ(q.AnalisiStatisticaCond.Frequenza(3), 1);
}

TEST(PuntiTra, StatisticsMeasureTheSumsOfTheChosenGroup) {
  Statistiche s;
  T_PuntiTra& tra = s.a.PuntiTra();
  T_PunteggioInt_Common& gruppo = tra.PuntiAmmessi(6);
  gruppo.Dati[0] = {0, 2, 1, 0};
  gruppo.Dati[1] = {3, 5, 2, 1};  // recovery counts as accepted here
  gruppo.NumeroDiIntervalli = 2;
  s.a.g.Prepara();
  tra.ImpostaStatistica(6);
  ASSERT_EQ(tra.Esame.DestList.size(), 2u);
  s.sonda->ConcorsiTra.clear();

  // Sums by contest: "1" + 1 from the probe = 4, 1, 3.
  tra.AnalisiStatistica.Inizializza(9);
  tra.AnalizzaArchivio();
  EXPECT_EQ(tra.AnalisiStatistica.ColonneEsaminate, 3);
  EXPECT_EQ(tra.AnalisiStatistica.Frequenza(4), 1);
  EXPECT_EQ(tra.AnalisiStatistica.Frequenza(1), 1);
  EXPECT_EQ(tra.AnalisiStatistica.Frequenza(3), 1);
  EXPECT_EQ(tra.AnalisiStatistica.RitardoAttuale(4), 2);
  EXPECT_EQ(s.sonda->ConcorsiTra, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(s.a.g.CountAnalisiArchivioTRA, -1);

  // A single column feeds the index of the interval holding its sum.
  tra.ResetColonneEsaminate();
  s.a.g.Contesto().ColonnaLavoro = Col("1 1 1 X");  // 3 + 1: interval 1
  tra.EsameSingolo();
  s.a.g.Contesto().ColonnaLavoro = Col("1 1 1 1 1 1");  // 6 + 1: none, index 2
  tra.EsameSingolo();
  EXPECT_EQ(tra.AnalisiStatistica.Frequenza(1), 1);
  EXPECT_EQ(tra.AnalisiStatistica.Frequenza(2), 1);
  EXPECT_EQ(tra.AnalisiStatisticaCond.ColonneEsaminate, 1);
  EXPECT_EQ(tra.AnalisiStatisticaCond.Frequenza(1), 1);
}

TEST(PuntiTra, StatisticsOfAColumnDoNotDependOnTheColumnsBefore) {
  // The sum is the Pres of a Quadro whose only element holds by a level-1
  // recovery: each column is measured with the links' counters at zero.
  Ambiente a;
  T_Quadro& q = a.Quadro();
  auto e = std::make_unique<T_NumeroDiSegni>(a.g);
  e->Quantita(0).ImpostaStato(true, 1, kRecupero, 1);
  q.Lista.AggiungeCondizione(std::move(e));
  q.ImpostaPreset(T_Preset::rpOR);
  q.Accettate.Pt.TraCode = 6;
  a.g.Prepara();
  ASSERT_EQ(a.cnd.Link.LinkUtilizzati, "A");
  T_PuntiTra& tra = a.PuntiTra();
  tra.ImpostaStatistica(6);
  for (int volta = 0; volta < 3; ++volta) EXPECT_EQ(tra.AnalizzaColonna(Col("1 X")), 1) << volta;
}

TEST(GemelliTra, StatisticsCountTheTwinsOfEachContest) {
  // A twin being edited, not yet stored in the group (which is not in use).
  Statistiche s;
  T_GemelliTra e(s.a.g);
  e.GruppoTra = 6;
  e.Punteggio = 3;
  e.Gemelli.ImpostaStato(true, 1, kAccettato);
  e.ImpostaCampiUtilizzati();
  ASSERT_FALSE(s.a.g.GemelliTraUsato());
  // Contest 0 measures 3 "1" (and 1 from the probe): one twin of 3.
  e.AnalizzaArchivio();
  EXPECT_EQ(e.AnalisiStatisticaGemelli.Frequenza(1), 1);
  EXPECT_EQ(e.AnalisiStatisticaGemelli.Frequenza(0), 2);
  EXPECT_EQ(e.AnalisiStatisticaGemelli.RitardoAttuale(1), 2);
  EXPECT_FALSE(e.Esame);

  e.Punteggio = 1;  // every column has the probe's 1
  e.ResetColonneEsaminate();
  s.a.g.Contesto().ColonnaLavoro = Col("1 X");  // "1" counts 1 too: two twins
  e.EsameSingolo();
  s.a.g.Contesto().ColonnaLavoro = Col("X X");
  e.EsameSingolo();
  EXPECT_EQ(e.AnalisiStatisticaGemelli.Frequenza(2), 1);
  EXPECT_EQ(e.AnalisiStatisticaGemelli.Frequenza(1), 1);
  EXPECT_EQ(e.AnalisiStatisticaGemelliCond.ColonneEsaminate, 1);
}

// ---------------------------------------------------------------------------
// Records and files

namespace {

// A bit of everything: a named Quadro with a comment and its own accepted
// pairs, a number of signs, a Sub Quadro with a sign condition and a comment,
// a group of sequences; "Punti Tra" with groups 1 and 3; two twins.
void Riempi(Ambiente& a) {
  T_GestoreCondizionamenti& g = a.g;
  T_Quadro& q = a.Quadro();
  q.Nome = "Quadro di prova";
  q.Commento = {"prima riga", "àèì"};
  auto ns = Conta(g, 1, 2, 4);
  ns->Quantita(2).ImpostaStato(false, 3, kRecupero, 2);
  q.Lista.AggiungeCondizione(std::move(ns));
  auto sub = SubQuadro(g);
  auto pd = std::make_unique<T_PariDispari>(g);
  Accetta(pd->Dispari(), true, 1, 3);
  sub->Lista.AggiungeCondizione(std::move(pd));
  sub->Commento = {"sotto"};
  sub->ImpostaPreset(T_Preset::rpNOT);
  sub->Attivo = false;
  q.Lista.AggiungeCondizione(std::move(sub));
  auto sequele = std::make_unique<T_GestoreListaSQ>(g);
  auto seq = std::make_unique<T_Sequela>(g);
  seq->Tipo = 6;
  seq->Lunghezza = 3;
  Accetta(seq->Presenze(), false, 1, 2);
  sequele->Lista.AggiungeCondizione(std::move(seq));
  q.Lista.AggiungeCondizione(std::move(sequele));
  q.RelazioniPreset = false;
  q.Preset = T_Preset::rpXOR;
  Accetta(q.Accettate, true, 1, 2);
  Accetta(q.Accettate, false, 2, 2);
  q.Accettate.ImpostaStato(true, 998, kRecupero, 7);
  q.Accettate.Pt.LinkCode = 'K';
  q.Accettate.Cs.TraCode = 9;
  q.Accettate.Campo = {2, 9};

  T_PuntiTra& tra = a.PuntiTra();
  tra.PuntiAmmessi(1).Dati[0] = {0.5, 2.25, 1, 0};
  tra.PuntiAmmessi(1).NumeroDiIntervalli = 1;
  tra.PuntiAmmessi(3).Dati[0] = {1, 4, 1, 0};
  tra.PuntiAmmessi(3).Dati[1] = {5, 9, 2, 3};
  tra.PuntiAmmessi(3).NumeroDiIntervalli = 2;
  tra.PuntiAmmessi(3).LinkCode = 'F';
  tra.Attivo = false;

  for (int k = 0; k < 2; ++k) {
    auto gemello = std::make_unique<T_GemelliTra>(g);
    gemello->GruppoTra = 7 + k;
    gemello->Punteggio = 4 * k;
    Accetta(gemello->Gemelli, true, k, 3);
    gemello->Gemelli.Campo = {1, 10};
    a.GruppoGT().Lista.AggiungeCondizione(std::move(gemello));
  }
}

}  // namespace

TEST(GruppoCondizioni, RecordsRoundTripByteForByte) {
  TCartellaTemporanea dir;
  Ambiente a;
  Riempi(a);
  // Something already in the reader, that loading must replace.
  Ambiente b;
  b.PuntiTra().PuntiAmmessi(7).NumeroDiIntervalli = 1;
  b.Quadro().Commento = {"vecchio"};
  b.Quadro().Lista.AggiungeCondizione(Conta(b.g, 0, 1, 1));

  for (int codice : {12, 16, 17}) {
    const std::string nome = std::to_string(codice);
    const std::string originale =
        Record(*a.g.ListaCondizioni[static_cast<std::size_t>(codice)], dir / nome);
    TFileBinario f(dir / nome, TFileBinario::Modo::Lettura);
    std::uint8_t letto = 0;
    ASSERT_TRUE(f.Leggi(letto));
    EXPECT_EQ(letto, codice);
    ASSERT_TRUE(b.g.ListaCondizioni[static_cast<std::size_t>(codice)]->Carica(f)) << codice;
    EXPECT_EQ(Record(*b.g.ListaCondizioni[static_cast<std::size_t>(codice)], dir / (nome + "b")),
              originale)
        << codice;
  }
  // Head 1 + name 256 + 3 flags, "Accettate" 4 x 999 + 28, comment
  // (4 + 10) + (4 + 6 bytes in UTF-8, 3 on disk) + 4; then the elements:
  // numbers of signs 2 + 3 x 76; the Sub Quadro 260 + 4024 + comment 4 + 5
  // + 4, even/odd 2 + 52 + 76, end byte; sequences 2 + (2 + 72 + 40 + 16)
  // + 1; the end byte.
  const std::uintmax_t quadro = 260 + 4024 + (14 + 7 + 4) + (2 + 3 * 76) +
                                (260 + 4024 + 13 + (2 + 52 + 76) + 1) + (2 + 130 + 1) + 1;
  EXPECT_EQ(std::filesystem::file_size(dir / "12"), quadro);
  EXPECT_EQ(std::filesystem::file_size(dir / "16"), 2u + 2 * (2 + 4 + 4 + 424) + 1);
  // Groups up to the highest one with an interval, 691 bytes each.
  EXPECT_EQ(std::filesystem::file_size(dir / "17"), 2u + 4 + 3 * 691);

  const T_Quadro& q = b.Quadro();
  EXPECT_EQ(q.Nome, "Quadro di prova");
  EXPECT_EQ(q.Commento, (std::vector<std::string>{"prima riga", "àèì"}));
  EXPECT_FALSE(q.RelazioniPreset);
  EXPECT_EQ(q.Preset, T_Preset::rpXOR);
  ASSERT_EQ(q.Lista.NumeroDiCondizioni(), 3);
  const auto& sub = dynamic_cast<const T_Quadro&>(*q.Lista.CercaCondizione(2));
  EXPECT_EQ(sub.Nome, "Sub Quadro");
  EXPECT_FALSE(sub.Attivo);
  EXPECT_EQ(sub.Preset, T_Preset::rpNOT);
  EXPECT_EQ(b.PuntiTra().PuntiAmmessi(7).NumeroDiIntervalli, 0);
  EXPECT_EQ(b.PuntiTra().PuntiAmmessi(3).LinkCode, 'F');
  EXPECT_FALSE(b.PuntiTra().Attivo);
  const auto& gemello = dynamic_cast<const T_GemelliTra&>(*b.GruppoGT().Lista.CercaCondizione(2));
  EXPECT_EQ(gemello.GruppoTra, 8);
  EXPECT_EQ(gemello.Punteggio, 4);

  // The bytes after the name are kept as they lie.
  std::string sporco = Byte(dir / "12");
  for (std::size_t i = 2 + q.Nome.size(); i < 40; ++i) sporco[i] = 'Z';
  ScriviByte(dir / "sporco", sporco);
  {
    TFileBinario f(dir / "sporco", TFileBinario::Modo::Lettura);
    std::uint8_t letto = 0;
    T_Quadro c(b.g);
    ASSERT_TRUE(f.Leggi(letto) && c.Carica(f));
    EXPECT_EQ(c.Nome, "Quadro di prova");
    EXPECT_EQ(Record(c, dir / "sporco.b"), sporco);
  }

  // A copy has the same record but for the comment, which is not copied.
  Ambiente c;
  c.Quadro().Copia(a.Quadro());
  EXPECT_TRUE(c.Quadro().Commento.empty());
  EXPECT_EQ(dynamic_cast<const T_Quadro&>(*c.Quadro().Lista.CercaCondizione(2)).Commento.size(),
            0u);
  a.Quadro().Commento.clear();
  dynamic_cast<T_Quadro&>(*a.Quadro().Lista.CercaCondizione(2)).Commento.clear();
  EXPECT_EQ(Record(c.Quadro(), dir / "copia"), Record(a.Quadro(), dir / "senza"));
  for (int codice : {16, 17}) {
    c.g.ListaCondizioni[static_cast<std::size_t>(codice)]->Copia(
        *a.g.ListaCondizioni[static_cast<std::size_t>(codice)]);
    EXPECT_EQ(Record(*c.g.ListaCondizioni[static_cast<std::size_t>(codice)], dir / "c"),
              Record(*a.g.ListaCondizioni[static_cast<std::size_t>(codice)], dir / "a"));
  }
}

TEST(GruppoCondizioni, PuntiTraRecordWithTooManyGroupsStaysInStep) {
  // A damaged count of 32 groups: the two sets beyond group 30 are skipped,
  // and what follows the record is read in step.
  TCartellaTemporanea dir;
  Ambiente a;
  T_PuntiTra& tra = a.PuntiTra();
  for (int gruppo = 1; gruppo <= 30; ++gruppo) {
    tra.PuntiAmmessi(gruppo).Dati[0] = {0, static_cast<double>(gruppo), 1, 0};
    tra.PuntiAmmessi(gruppo).NumeroDiIntervalli = 1;
  }
  std::string dati = Record(tra, dir / "tra");
  dati[2] = 32;
  dati += std::string(2 * 691, '\x01') + "\x07";
  ScriviByte(dir / "tra32", dati);
  TFileBinario f(dir / "tra32", TFileBinario::Modo::Lettura);
  std::uint8_t byte = 0;
  Ambiente b;
  ASSERT_TRUE(f.Leggi(byte));
  ASSERT_TRUE(b.PuntiTra().Carica(f));
  EXPECT_EQ(b.PuntiTra().NumPunteggi, 30);
  EXPECT_EQ(b.PuntiTra().PuntiAmmessi(30).Dati[0].Max, 30);
  ASSERT_TRUE(f.Leggi(byte));
  EXPECT_EQ(byte, 7);
}

namespace {

// The records of the elements of a Quadro, one by one.
std::vector<std::string> RecordElementi(const T_Quadro& q, const std::filesystem::path& p) {
  std::vector<std::string> v;
  for (const auto& e : q.Lista.Elementi()) v.push_back(Record(*e, p));
  return v;
}

}  // namespace

TEST(FileQuadro, SavesAndLoadsAndATruncatedFileChangesNothing) {
  TCartellaTemporanea dir;
  Ambiente a;
  Riempi(a);
  const T_Quadro& sorgente = a.Quadro();
  ASSERT_TRUE(SalvaFileQuadro(dir / "Prova.QDR", sorgente));
  const std::string file = Byte(dir / "Prova.QDR");
  const std::string record = Record(sorgente, dir / "record");
  ASSERT_EQ(file.substr(0, 4), std::string("\x7A\0\0\0", 4));  // version 122
  ASSERT_EQ(file.substr(4), record);

  Ambiente b;
  ASSERT_TRUE(CaricaFileQuadro(dir / "Prova.QDR", b.Quadro()));
  EXPECT_EQ(Record(b.Quadro(), dir / "riletto"), record);
  EXPECT_FALSE(CaricaFileQuadro(dir / "manca.QDR", b.Quadro()));

  // Where each element's record starts in the file.
  const auto elementi = RecordElementi(sorgente, dir / "el");
  std::vector<std::size_t> inizio;
  std::size_t fine = file.size() - 1;  // before the end byte
  for (auto it = elementi.rbegin(); it != elementi.rend(); ++it) {
    fine -= it->size();
    inizio.insert(inizio.begin(), fine);
  }
  // Every cut near the start of the file or of an element's record, and a
  // sample of the others (most of them fall inside the 4024 bytes of a set).
  auto vicino = [&](std::size_t taglio) {
    if (taglio < 300) return true;
    for (std::size_t k = 0; k < inizio.size(); ++k) {
      for (std::size_t confine : {inizio[k], inizio[k] + elementi[k].size()}) {
        if (taglio + 3 >= confine && taglio <= confine + 3) return true;
      }
    }
    return taglio % 11 == 0;
  };
  for (std::size_t taglio = 0; taglio < file.size(); ++taglio) {
    if (!vicino(taglio)) continue;
    ScriviByte(dir / "tagliato.QDR", file.substr(0, taglio));
    T_Quadro q(b.g);
    q.Lista.AggiungeCondizione(Conta(b.g, 0, 1, 1));
    q.Commento = {"mio"};
    const std::string prima = Record(q, dir / "prima");
    ASSERT_FALSE(CaricaFileQuadro(dir / "tagliato.QDR", q)) << taglio;
    ASSERT_EQ(Record(q, dir / "dopo"), prima) << taglio;
  }
  // Read whole, the file replaces what the Quadro held.
  T_Quadro q(b.g);
  q.Lista.AggiungeCondizione(Conta(b.g, 0, 1, 1));
  ASSERT_TRUE(CaricaFileQuadro(dir / "Prova.QDR", q));
  EXPECT_EQ(Record(q, dir / "riletto"), record);
}

TEST(FileCondizioni, SelectedElementsTravelAndATruncatedFileInsertsNothing) {
  TCartellaTemporanea dir;
  Ambiente a;
  Riempi(a);
  T_Quadro& sorgente = a.Quadro();
  // The third element is left out; the other two go in list order.
  sorgente.Lista.CercaCondizione(1)->Selezionato = true;
  sorgente.Lista.CercaCondizione(2)->Selezionato = true;
  ASSERT_TRUE(SalvaFileCondizioni(dir / "Prova.CND", sorgente));
  const auto elementi = RecordElementi(sorgente, dir / "el");
  const std::string file = Byte(dir / "Prova.CND");
  ASSERT_EQ(file, std::string("\x7A\0\0\0", 4) + elementi[0] + elementi[1]);

  // Into a Quadro of two elements, from position 2 on.
  Ambiente b;
  auto destinazione = [&] {
    auto q = std::make_unique<T_Quadro>(b.g);
    q->Lista.AggiungeCondizione(std::make_unique<T_Simmetrie>(b.g));
    q->Lista.AggiungeCondizione(std::make_unique<T_Interruzioni>(b.g));
    return q;
  };
  {
    auto q = destinazione();
    int inseriti = -1;
    ASSERT_TRUE(CaricaFileCondizioni(dir / "Prova.CND", *q, 2, &inseriti));
    EXPECT_EQ(inseriti, 2);
    std::vector<int> codici;
    for (const auto& e : q->Lista.Elementi()) codici.push_back(e->Codice);
    EXPECT_EQ(codici, (std::vector<int>{3, 1, 12, 4}));
    EXPECT_EQ(Record(*q->Lista.CercaCondizione(3), dir / "el"), elementi[1]);
  }
  const std::size_t primo = 4 + elementi[0].size();
  for (std::size_t taglio = 0; taglio < file.size(); ++taglio) {
    // Every cut near a record's start, a sample of the others.
    const bool vicino = taglio < 300 || (taglio + 3 >= primo && taglio <= primo + 3);
    if (!vicino && taglio % 11 != 0) continue;
    ScriviByte(dir / "tagliato.CND", file.substr(0, taglio));
    auto q = destinazione();
    int inseriti = -1;
    const bool letto = CaricaFileCondizioni(dir / "tagliato.CND", *q, 2, &inseriti);
    // Cut between two records, the file simply holds fewer of them; cut
    // inside one, it is refused whole.
    EXPECT_EQ(letto, taglio == 4 || taglio == primo) << taglio;
    const int attesi = taglio == primo ? 1 : 0;
    ASSERT_EQ(inseriti, attesi) << taglio;
    ASSERT_EQ(q->Lista.NumeroDiCondizioni(), 2 + attesi) << taglio;
    EXPECT_EQ(q->Lista.CercaCondizione(q->Lista.NumeroDiCondizioni())->Codice, 4);
  }
}
