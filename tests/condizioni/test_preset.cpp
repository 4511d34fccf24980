// The preset conditions: the relations between the selected entries of the
// library, their place in the manager's evaluation, the system's record of
// labels and the library file.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>

#include "archive/ArchivioColonne.h"
#include "conditions/Condizionamenti.h"
#include "conditions/CondizioniPreset.h"
#include "conditions/CondizioniSegni.h"
#include "conditions/Registrazioni.h"
#include "model/Data.h"
#include "tests/Aiuti.h"

using namespace calvendo;
using calvendo::test::P;
using calvendo::test::TCartellaTemporanea;

namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t kCodiceGuasto = 200;

// A condition whose record breaks off after its head, as on a full disk.
class TCondGuasta final : public T_Cond_Common {
 public:
  explicit TCondGuasta(T_GestoreCondizionamenti& g) : T_Cond_Common(g, kCodiceGuasto, "Guasta") {}
  bool Salva(TFileBinario& f) const override {
    T_Cond_Common::Salva(f);
    return false;
  }
};

// The sign conditions and the presets only: the library entries of other
// kinds (36 "Valori", ...) have no class here, whatever is registered in the
// program by now.
const TFabbricaCondizioni& FabbricaProva() {
  static const TFabbricaCondizioni fabbrica = [] {
    TFabbricaCondizioni f;
    RegistraCondizioniSegni(f);
    RegistraCondizioniPreset(f);
    f.Registra(kCodiceGuasto,
               [](T_GestoreCondizionamenti& g) { return std::make_unique<TCondGuasta>(g); });
    return f;
  }();
  return fabbrica;
}

// A system's conditions, with the library read from the given documents folder.
struct Ambiente {
  TAmbienteCondizioniFisso amb;
  std::unique_ptr<TCondizionamenti> cnd;
  T_GestoreCondizionamenti* g = nullptr;

  explicit Ambiente(const fs::path& documenti = {}) {
    amb.Documenti = documenti;
    cnd = std::make_unique<TCondizionamenti>(amb, FabbricaProva());
    g = &cnd->Gestore;
  }
  T_CondizioniPreset_Common& Preset() {
    return dynamic_cast<T_CondizioniPreset_Common&>(*g->ListaCondizioni[kIndicePreset]);
  }
  int Errori(char link) const { return cnd->Link.Rec(link)->ErrTotCorrenti; }
};

// "Numero di Segni" whose set of sign k (0 "1", 1 "X", 2 "2") gives the
// values the state; the others are not in use.
std::unique_ptr<T_Cond_Common> Quanti(T_GestoreCondizionamenti& g, int k,
                                      std::initializer_list<int> valori,
                                      std::uint8_t stato = kAccettato, std::uint8_t livello = 0,
                                      char link = 'A') {
  auto c = std::make_unique<T_NumeroDiSegni>(g);
  for (int v : valori) c->Quantita(k).ImpostaStato(true, v, stato, livello);
  c->Quantita(k).Pt.LinkCode = link;
  return c;
}

// Every count of "X" is an error that link A recovers at level 1: the entry
// accepts any column once per column.
std::unique_ptr<T_Cond_Common> SempreInRecupero(T_GestoreCondizionamenti& g, char link = 'A') {
  return Quanti(g, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, kRecupero, 1, link);
}

// Signs on matches 1, 2, 3, ...
T_Colonna Col(const char* segni) {
  std::string testo = segni;
  int campi = 1;
  for (char ch : testo) campi += ch == ' ';
  for (; campi < 15; ++campi) testo += " .";
  return P(testo);
}

// The library of the relation tests. On "1 1 X": A, B and C accept, D refuses;
// on "1 X 2": B and D accept, A and C refuse.
void LibreriaQuattro(T_CondizioniPreset_Common& p, T_GestoreCondizionamenti& g) {
  p.Lista.clear();
  p.AggiungiVoce(Quanti(g, 0, {2}), "A due uno");
  p.AggiungiVoce(Quanti(g, 1, {1}), "B una X");
  p.AggiungiVoce(Quanti(g, 2, {0}), "C nessun due");
  p.AggiungiVoce(Quanti(g, 2, {1}), "D un due");
}

void Seleziona(T_CondizioniPreset_Common& p, const std::string& quali) {
  p.AzzeraSelezione();
  for (char q : quali) p.Lista[static_cast<std::size_t>(q - 'A')].Stato = 1;
}

std::string Leggi(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Scrivi(const fs::path& p, const std::string& byte) {
  std::ofstream(p, std::ios::binary) << byte;
}

std::vector<std::string> Etichette(const T_CondizioniPreset_Common& p) {
  std::vector<std::string> v;
  for (const auto& e : p.Lista) v.push_back(e.Etichetta.Testo());
  return v;
}

std::int32_t Intero(const std::string& byte, std::size_t pos) {
  std::int32_t v = 0;
  std::memcpy(&v, byte.data() + pos, 4);
  return v;
}

// A library of three entries of different kinds, saved in the folder;
// answers the file's content.
std::string LibreriaSalvata(const fs::path& documenti) {
  Ambiente a(documenti);
  auto& p = a.Preset();
  p.Lista.clear();
  auto ns = Quanti(*a.g, 1, {2, 3});
  dynamic_cast<T_NumeroDiSegni&>(*ns).Quantita(2).ImpostaStato(false, 4, kRecupero, 7);
  dynamic_cast<T_NumeroDiSegni&>(*ns).Quantita(2).Cs.LinkCode = 'Q';
  p.AggiungiVoce(std::move(ns), "Due o tre X");
  auto sc = std::make_unique<T_SegniConsecutivi>(*a.g);
  sc->Segno = kSegnoX;
  sc->NumSegni().ImpostaStato(true, 5, kAccettato);
  sc->Consecutivita().Campo = {2, 9};
  sc->Attivo = false;
  p.AggiungiVoce(std::move(sc), "Qualità alta");
  auto sq = std::make_unique<T_Sequela>(*a.g);
  sq->Lunghezza = 2;
  sq->Sequela.Segni[1] = kSegno1;
  sq->Sequela.Segni[2] = kSegno2;
  sq->Presenze().ImpostaStato(true, 1, kAccettato);
  p.AggiungiVoce(std::move(sq), "Sequela 12");
  // What lies after a label's text travels with it.
  p.Lista[2].Etichetta.Caratteri[40] = 'z';
  EXPECT_TRUE(p.SalvaLista());
  return Leggi(documenti / kNomeListaPreset);
}

// Sizes of the three entries above: record and 51-byte label.
constexpr std::size_t kVoce1 = 2 + 3 * 76 + 51;      // head, three sets of NumPoint 12
constexpr std::size_t kVoce2 = 2 + 1 + 2 * 76 + 51;  // head, sign, two sets
constexpr std::size_t kVoce3 =
    2 + 72 + 40 + 16 + 51;  // head, set of NumPoint 11, column, 4 numbers

}  // namespace

// ---------------------------------------------------------------------------
// Relations

TEST(CondizioniPreset, RelationsJudgeTheSelectedEntries) {
  struct Caso {
    const char* selezione;
    bool e;
    int min, max;
    const char* colonna;
    bool atteso;
  };
  const Caso casi[] = {
      // every selected entry must accept
      {"ABC", true, 1, 1, "1 1 X", true},
      {"ABCD", true, 1, 1, "1 1 X", false},  // D refuses
      {"BD", true, 1, 1, "1 X 2", true},
      {"AB", true, 1, 1, "1 X 2", false},  // A refuses
      // between a minimum and a maximum of them
      {"ABCD", false, 1, 2, "1 X 2", true},   // B and D
      {"ABCD", false, 3, 4, "1 X 2", false},  // only two
      {"ABCD", false, 3, 3, "1 1 X", true},   // A, B and C
      {"ABC", false, 1, 2, "1 1 X", false},   // three, one too many
      {"ABCD", false, 0, 0, "1 1 X", false},
      {"AC", false, 0, 0, "1 X 2", true},  // none accepts, and none may
      {"AC", false, 1, 2, "1 X 2", false},
  };
  Ambiente a;
  auto& p = a.Preset();
  LibreriaQuattro(p, *a.g);
  for (const auto& c : casi) {
    Seleziona(p, c.selezione);
    p.RelazioneAnd = c.e;
    p.MinCondVer = c.min;
    p.MaxCondVer = c.max;
    a.g->Prepara();
    ASSERT_EQ(a.g->NumeroCondizioniAttive(), 1) << c.selezione;
    EXPECT_EQ(a.g->VerificaCondizioni(Col(c.colonna)), c.atteso)
        << c.selezione << (c.e ? " tutte " : " min/max ") << c.min << "-" << c.max << " "
        << c.colonna;
  }
}

TEST(CondizioniPreset, NoSelectionOrSwitchedOffTakesNoPart) {
  Ambiente a;
  auto& p = a.Preset();
  LibreriaQuattro(p, *a.g);
  // Refusing entries that are not selected constrain nothing, in either relation.
  for (bool e : {true, false}) {
    p.RelazioneAnd = e;
    a.g->Prepara();
    EXPECT_FALSE(p.Utilizzato);
    EXPECT_EQ(a.g->NumeroCondizioniAttive(), 0);
    EXPECT_TRUE(a.g->VerificaCondizioni(Col("1 X 2")));
  }
  Seleziona(p, "A");
  p.Attivo = false;
  a.g->Prepara();
  EXPECT_FALSE(p.Utilizzato);
  EXPECT_TRUE(a.g->VerificaCondizioni(Col("1 X 2")));
}

TEST(CondizioniPreset, WalksStopWhereTheVerdictIsKnown) {
  // The last entry recovers an error on link A whenever it is asked: the
  // link's count tells whether the walk reached it.
  struct Caso {
    bool e;
    int min, max;
    bool atteso;
    int errori;
  };
  const Caso casi[] = {
      {false, 2, 3, false, 0},  // four acceptances pass the maximum: the fifth is not asked
      {false, 2, 5, true, 1},   // the fifth is asked and accepts
      {false, 2, 4, false, 1},  // asked, and its acceptance passes the maximum
  };
  for (const auto& c : casi) {
    Ambiente a;
    auto& p = a.Preset();
    p.Lista.clear();
    p.AggiungiVoce(Quanti(*a.g, 0, {2}), "uno", true);
    p.AggiungiVoce(Quanti(*a.g, 1, {1}), "due", true);
    p.AggiungiVoce(Quanti(*a.g, 2, {0}), "tre", true);
    p.AggiungiVoce(Quanti(*a.g, 0, {1, 2}), "quattro", true);
    p.AggiungiVoce(SempreInRecupero(*a.g), "cinque", true);
    p.RelazioneAnd = c.e;
    p.MinCondVer = c.min;
    p.MaxCondVer = c.max;
    a.g->Prepara();
    EXPECT_EQ(a.g->VerificaCondizioni(Col("1 1 X")), c.atteso) << c.min << "-" << c.max;
    EXPECT_EQ(a.Errori('A'), c.errori) << c.min << "-" << c.max;
  }
  // All must accept: the first refusal ends the walk.
  Ambiente a;
  auto& p = a.Preset();
  p.Lista.clear();
  p.AggiungiVoce(Quanti(*a.g, 2, {1}), "rifiuta", true);
  p.AggiungiVoce(SempreInRecupero(*a.g), "recupera", true);
  a.g->Prepara();
  EXPECT_FALSE(a.g->VerificaCondizioni(Col("1 1 X")));
  EXPECT_EQ(a.Errori('A'), 0);
  std::swap(p.Lista[0], p.Lista[1]);
  a.g->Prepara();
  EXPECT_FALSE(a.g->VerificaCondizioni(Col("1 1 X")));
  EXPECT_EQ(a.Errori('A'), 1);
}

TEST(CondizioniPreset, SelectedEntriesTakePartInLinkAndTraSearches) {
  Ambiente a;
  auto& p = a.Preset();
  p.Lista.clear();
  p.AggiungiVoce(SempreInRecupero(*a.g, 'B'), "recupera su B", true);
  p.AggiungiVoce(SempreInRecupero(*a.g, 'C'), "recupera su C", false);
  auto tra = Quanti(*a.g, 0, {3, 5});
  dynamic_cast<T_NumeroDiSegni&>(*tra).Quantita(0).Pt.TraCode = 4;
  p.AggiungiVoce(std::move(tra), "tra", true);
  a.g->Prepara();
  // Only the selected entry makes its link used...
  EXPECT_EQ(a.cnd->Link.LinkUtilizzati, "B");
  const auto& trovati = a.cnd->Link.Rec('B')->CercaLink.DestList;
  ASSERT_EQ(trovati.size(), 1u);
  EXPECT_EQ(trovati[0].ObjPtr, p.Lista[0].Cond.get());
  EXPECT_EQ(trovati[0].Nome, "X");
  EXPECT_EQ(a.cnd->Link.Rec('B')->CercaLink.Max, 1);
  // ...so its counters start again at every column: each column recovers once.
  p.Lista[2].Stato = 0;
  a.g->Prepara();
  for (const char* c : {"1 1 X", "X X 2", "2"}) {
    EXPECT_TRUE(a.g->VerificaCondizioni(Col(c))) << c;
    EXPECT_EQ(a.Errori('B'), 1) << c;
  }
  // A TRA group sees the tagged set of a selected entry: sums from 3 to 5.
  p.Lista[2].Stato = 1;
  TEsameTraLink esame;
  esame.Cerca(*a.g, false, 'A', 4);
  ASSERT_EQ(esame.DestList.size(), 1u);
  EXPECT_EQ(esame.DestList[0].ObjPtr, p.Lista[2].Cond.get());
  EXPECT_EQ(esame.Min, 3);
  EXPECT_EQ(esame.Max, 5);
  p.Lista[2].Stato = 0;
  esame.Cerca(*a.g, false, 'A', 4);
  EXPECT_TRUE(esame.DestList.empty());
}

TEST(CondizioniPreset, DebugListsTheSelectedEntriesUnderThePresetsName) {
  Ambiente a;
  auto& p = a.Preset();
  LibreriaQuattro(p, *a.g);
  Seleziona(p, "AB");  // on "1 X 2" A refuses, B accepts; C refuses but is not selected
  a.g->DebugCondizioni(Col("1 X 2"), false);
  const auto& e = a.g->ListaCondizioniErrate;
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].ObjPtr, p.Lista[0].Cond.get());
  EXPECT_EQ(e[0].NomeCond, "Condizioni Preset\\Numero di Segni");
  EXPECT_EQ(e[0].NomePt, "Segni 1");
  EXPECT_EQ(e[0].Punteggio, "1 (Pres.)");
  EXPECT_EQ(p.NomeEsteso, "Condizioni Preset");
  // Test mode lists the values of both selected entries.
  a.g->DebugCondizioni(Col("1 X 2"), true);
  ASSERT_EQ(a.g->ListaCondizioniErrate.size(), 2u);
  EXPECT_EQ(a.g->ListaCondizioniErrate[1].NomePt, "Segni X");
  // Nothing selected: nothing listed.
  p.AzzeraSelezione();
  a.g->DebugCondizioni(Col("1 X 2"), true);
  EXPECT_TRUE(a.g->ListaCondizioniErrate.empty());
}

// ---------------------------------------------------------------------------
// Labels, the system's record, copies

TEST(CondizioniPreset, LabelsMatchIgnoringBlanksAndCase) {
  Ambiente a;
  auto& p = a.Preset();
  p.Lista.clear();
  p.AggiungiVoce(Quanti(*a.g, 0, {1}), "Tre Segni 1");
  p.AggiungiVoce(Quanti(*a.g, 0, {1}), "Qualità alta");
  p.AggiungiVoce(Quanti(*a.g, 0, {1}), "tre segni 1");  // never found: the first one is
  const std::pair<const char*, int> casi[] = {
      {"Tre Segni 1", 0}, {"tresegni1", 0},     {"  TRE  SEGNI 1 ", 0}, {"QUALITÀ ALTA", 1},
      {"qualitàalta", 1}, {"qualita alta", -1}, {"Tre Segni", -1},      {"", -1},
  };
  for (const auto& [etichetta, atteso] : casi) EXPECT_EQ(p.Indexof(etichetta), atteso) << etichetta;
}

TEST(CondizioniPreset, SystemRecordHoldsLabelsAndRelationOnly) {
  TCartellaTemporanea dir;
  Ambiente a;
  auto& p = a.Preset();
  p.Lista.clear();
  p.AggiungiVoce(Quanti(*a.g, 0, {2}), "Uno alto", true);
  p.AggiungiVoce(Quanti(*a.g, 1, {1}), "Pari", true);
  p.AggiungiVoce(Quanti(*a.g, 2, {0}), "Non scelta");
  p.AggiungiVoce(Quanti(*a.g, 2, {1}), "Simmetrie", true);
  p.RelazioneAnd = false;
  p.MinCondVer = 2;
  p.MaxCondVer = 3;
  p.Attivo = false;
  {
    TFileBinario f(dir / "sistema", TFileBinario::Modo::Scrittura);
    ASSERT_TRUE(p.Salva(f));
  }
  const std::string record = Leggi(dir / "sistema");
  // Code, Attivo, count, relation, minimum, maximum, three labels of 51 bytes.
  ASSERT_EQ(record.size(), 1u + 1 + 4 + 1 + 4 + 4 + 3 * 51);
  EXPECT_EQ(record[0], 15);
  EXPECT_EQ(record[1], 0);
  EXPECT_EQ(Intero(record, 2), 3);
  EXPECT_EQ(record[6], 0);
  EXPECT_EQ(Intero(record, 7), 2);
  EXPECT_EQ(Intero(record, 11), 3);
  EXPECT_EQ(record.substr(15, 9), std::string("\x08Uno alto"));
  EXPECT_EQ(record.substr(15 + 2 * 51, 10), std::string("\x09Simmetrie"));

  // Another computer's library: other order and spelling, no "Pari", its own
  // settings for each entry.
  Ambiente b;
  auto& q = b.Preset();
  q.Lista.clear();
  q.AggiungiVoce(Quanti(*b.g, 0, {7}), "SIMMETRIE");
  q.AggiungiVoce(Quanti(*b.g, 1, {1}), "Non scelta", true);  // cleared by the load
  q.AggiungiVoce(Quanti(*b.g, 1, {0}), "uno alto");
  q.AggiungiVoce(Quanti(*b.g, 0, {6}), " Uno Alto ");  // a later match is never taken
  {
    TFileBinario f(dir / "sistema", TFileBinario::Modo::Lettura);
    std::uint8_t codice = 0;
    ASSERT_TRUE(f.Leggi(codice));
    ASSERT_TRUE(q.Carica(f));
  }
  EXPECT_EQ(q.Lista[0].Stato, 1);
  EXPECT_EQ(q.Lista[1].Stato, 0);
  EXPECT_EQ(q.Lista[2].Stato, 1);
  EXPECT_EQ(q.Lista[3].Stato, 0);
  EXPECT_FALSE(q.RelazioneAnd);
  EXPECT_EQ(q.MinCondVer, 2);
  EXPECT_EQ(q.MaxCondVer, 3);
  EXPECT_FALSE(q.Attivo);
  // The entries keep this library's settings: seven "1" and no "X".
  q.Attivo = true;
  q.RelazioneAnd = true;
  b.g->Prepara();
  EXPECT_FALSE(b.g->VerificaCondizioni(Col("1 1 1 1 1")));
  EXPECT_TRUE(b.g->VerificaCondizioni(Col("1 1 1 1 1 1 1")));

  // A record that breaks off keeps what it read.
  const std::string tronco = record.substr(0, 15 + 51 + 20);
  Scrivi(dir / "tronco", tronco);
  TFileBinario f(dir / "tronco", TFileBinario::Modo::Lettura);
  std::uint8_t codice = 0;
  ASSERT_TRUE(f.Leggi(codice));
  EXPECT_FALSE(q.Carica(f));
  EXPECT_EQ(q.NumeroSelezionate(), 1);
  EXPECT_EQ(q.Lista[2].Stato, 1);
}

TEST(CondizioniPreset, CopyTakesRelationAndSelectionByPosition) {
  TCartellaTemporanea dir;
  LibreriaSalvata(dir.Percorso());
  Ambiente a(dir.Percorso());
  auto& p = a.Preset();
  ASSERT_EQ(p.Lista.size(), 3u);
  // The copy a window keeps: the same library, read again from the file.
  auto copia = a.g->Codice2PtrAllocato(kCodicePreset);
  auto& q = dynamic_cast<T_CondizioniPreset_Common&>(*copia);
  ASSERT_EQ(q.Lista.size(), 3u);
  q.Lista[1].Stato = 1;
  Seleziona(p, "AC");
  p.RelazioneAnd = false;
  p.MinCondVer = 0;
  p.MaxCondVer = 2;
  p.Attivo = false;
  q.Copia(p);
  EXPECT_EQ(q.Lista[0].Stato, 1);
  EXPECT_EQ(q.Lista[1].Stato, 0);
  EXPECT_EQ(q.Lista[2].Stato, 1);
  EXPECT_FALSE(q.RelazioneAnd);
  EXPECT_EQ(q.MinCondVer, 0);
  EXPECT_EQ(q.MaxCondVer, 2);
  EXPECT_FALSE(q.Attivo);
  EXPECT_NE(q.Lista[0].Cond.get(), p.Lista[0].Cond.get());
}

// ---------------------------------------------------------------------------
// The library file

TEST(CondizioniPreset, LibraryFileRoundTripsByteForByte) {
  TCartellaTemporanea dir;
  const std::string file = LibreriaSalvata(dir.Percorso());
  ASSERT_EQ(file.size(), 8 + kVoce1 + kVoce2 + kVoce3);
  EXPECT_EQ(Intero(file, 0), 122);
  EXPECT_EQ(Intero(file, 4), 3);
  EXPECT_EQ(file[8], 1);
  EXPECT_EQ(file[8 + kVoce1], 38);
  EXPECT_EQ(file[8 + kVoce1 + kVoce2], 35);
  EXPECT_EQ(file.substr(8 + kVoce1 - 51, 12), std::string("\x0B"
                                                          "Due o tre X"));

  // A new system reads the library of the documents folder when it is created.
  Ambiente b(dir.Percorso());
  auto& q = b.Preset();
  EXPECT_EQ(q.NomeLista, dir / "CondizioniPresetCalvendo.dat");
  EXPECT_TRUE(q.ErroriLista.empty());
  ASSERT_EQ(Etichette(q), (std::vector<std::string>{"Due o tre X", "Qualità alta", "Sequela 12"}));
  EXPECT_EQ(q.NumeroSelezionate(), 0);
  const auto& sc = dynamic_cast<const T_SegniConsecutivi&>(*q.Lista[1].Cond);
  EXPECT_EQ(sc.Segno, kSegnoX);
  EXPECT_FALSE(sc.Attivo);
  ASSERT_TRUE(q.SalvaLista(dir / "copia.dat"));
  EXPECT_EQ(Leggi(dir / "copia.dat"), file);
}

TEST(CondizioniPreset, ADamagedLibraryNeverReplacesTheOneInUse) {
  TCartellaTemporanea dir;
  const std::string buono = LibreriaSalvata(dir.Percorso());
  Ambiente a(dir.Percorso());
  auto& p = a.Preset();
  const auto etichette = Etichette(p);
  ASSERT_EQ(etichette.size(), 3u);
  for (const std::string& rotto :
       {buono.substr(0, 6), buono.substr(0, buono.size() - 10), std::string("non una libreria")}) {
    Scrivi(dir / "rotta.dat", rotto);
    EXPECT_FALSE(p.CaricaLista(dir / "rotta.dat"));
    EXPECT_FALSE(p.ErroriLista.empty());
    EXPECT_EQ(Etichette(p), etichette);
  }
}

TEST(CondizioniPreset, MissingOrDamagedLibraryLoadsWhatItCan) {
  TCartellaTemporanea dir;
  const std::string buono = LibreriaSalvata(dir.Percorso());
  const std::string voce1 = buono.substr(8, kVoce1);
  const std::string voce3 = buono.substr(8 + kVoce1 + kVoce2);
  std::string conteggioEnorme = buono;
  const std::int32_t enorme = 1000000000;
  std::memcpy(conteggioEnorme.data() + 4, &enorme, 4);
  // Entry 2 is a bare code 36, a kind this program has no class for.
  const std::string sconosciuto = buono.substr(0, 8) + voce1 + '\x24' + voce3;
  std::string gruppoInterrotto = buono.substr(0, 4) + std::string("\x01\0\0\0", 4);
  gruppoInterrotto += std::string("\x07\x01\x24", 3);  // a group whose element has no class

  const std::string predefinita = "Numero di Segni";
  const std::string errore = "Errore durante il caricamento della condizione preset ";
  struct Caso {
    const char* nome;
    bool esiste;
    std::string contenuto;
    bool ok;
    std::vector<std::string> etichette;
    std::vector<std::string> messaggi;
  };
  const Caso casi[] = {
      {"mancante", false, "", true, {predefinita}, {}},
      {"vuota", true, "", false, {predefinita}, {"lista"}},
      {"intestazione tronca", true, buono.substr(0, 6), false, {predefinita}, {"lista"}},
      {"tronca nella voce 2",
       true,
       buono.substr(0, 8 + kVoce1 + 100),
       false,
       {"Due o tre X"},
       {errore + "2 - Codice : 38"}},
      {"tronca nell'etichetta 3",
       true,
       buono.substr(0, buono.size() - 10),
       false,
       {"Due o tre X", "Qualità alta"},
       {errore + "3 - Codice : 35"}},
      {"conteggio enorme",
       true,
       conteggioEnorme,
       false,
       {"Due o tre X", "Qualità alta", "Sequela 12"},
       {errore + "4 - Codice : 0"}},
      {"codice sconosciuto",
       true,
       sconosciuto,
       false,
       {"Due o tre X", "Sequela 12"},
       {errore + "2 - Codice : 36"}},
      {"nessuna voce leggibile",
       true,
       gruppoInterrotto,
       false,
       {predefinita},
       {errore + "1 - Codice : 7"}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    TCartellaTemporanea doc;
    if (c.esiste) Scrivi(doc / kNomeListaPreset, c.contenuto);
    Ambiente a(doc.Percorso());
    auto& p = a.Preset();
    EXPECT_EQ(Etichette(p), c.etichette);
    ASSERT_EQ(p.ErroriLista.size(), c.messaggi.size());
    for (std::size_t i = 0; i < c.messaggi.size(); ++i) {
      if (c.messaggi[i] == "lista") {
        EXPECT_NE(p.ErroriLista[i].find("lista delle condizioni preset"), std::string::npos);
      } else {
        EXPECT_EQ(p.ErroriLista[i], c.messaggi[i]);
      }
    }
    EXPECT_EQ(p.CaricaLista(), c.ok);
    if (c.etichette.front() == predefinita) {
      EXPECT_EQ(p.Lista.front().Cond->Codice, 1);
    }
    // What was read judges and saves like any library: the first entry, in
    // use, accepts two "X" with a run of four "2" in recovery (the default
    // one accepts anything).
    Seleziona(p, "A");
    a.g->Prepara();
    EXPECT_TRUE(a.g->VerificaCondizioni(Col("2 2 2 2 X X")));
    ASSERT_TRUE(p.SalvaLista(doc / "riscritta.dat"));
    EXPECT_TRUE(p.CaricaLista(doc / "riscritta.dat"));
    EXPECT_EQ(Etichette(p), c.etichette);
    // Loading never writes the library.
    if (c.esiste) {
      EXPECT_EQ(Leggi(doc / kNomeListaPreset), c.contenuto);
    }
  }
}

TEST(CondizioniPreset, FailedSaveLeavesThePreviousLibrary) {
  TCartellaTemporanea dir;
  const std::string prima = LibreriaSalvata(dir.Percorso());
  Ambiente a(dir.Percorso());
  auto& p = a.Preset();
  p.Lista.erase(p.Lista.begin());
  p.AggiungiVoce(a.g->Codice2PtrAllocato(kCodiceGuasto), "guasta");
  std::string errore;
  EXPECT_FALSE(p.SalvaLista({}, &errore));
  EXPECT_FALSE(errore.empty());
  EXPECT_EQ(Leggi(dir / kNomeListaPreset), prima);
  // No temporary file is left behind.
  int file = 0;
  for ([[maybe_unused]] const auto& voce : fs::directory_iterator(dir.Percorso())) ++file;
  EXPECT_EQ(file, 1);

  // Without a documents folder there is nowhere to save.
  Ambiente b;
  EXPECT_TRUE(b.Preset().NomeLista.empty());
  EXPECT_FALSE(b.Preset().SalvaLista());
}

// ---------------------------------------------------------------------------
// Entry kinds and statistics

TEST(CondizioniPreset, EntryKindsFollowTheFixedList) {
  Ambiente a;
  std::vector<std::pair<std::string, int>> tipi;
  for (const auto& t : TipiVocePreset(*a.g)) tipi.emplace_back(t.Nome, t.Codice);
  // Groups offer their element kind; the presets themselves are left out.
  const std::vector<std::pair<std::string, int>> attesi = {
      {"Numero di Segni", 1},
      {"Pari e Dispari", 2},
      {"Simmetrie", 3},
      {"Interruzioni", 4},
      {"Consecutività Differenziata", 38},
      {"Sequele", 35},
      {"Distanza Segni", 14},
  };
  EXPECT_EQ(tipi, attesi);
}

TEST(CondizioniPreset, ArchiveStatisticsAskEveryEntry) {
  T_ArchivioColonne archivio;
  archivio.CancellaLista();
  const std::pair<int, const char*> concorsi[] = {
      {2010, "X X X"}, {2011, "1 1 X"}, {2012, "1 X X"}};
  for (const auto& [anno, colonna] : concorsi) {
    T_Concorso k;
    k.Data = DataDaGiorno(anno, 3, 1);
    k.Numero = 7;
    k.Colonna = Col(colonna);
    archivio.Inserisci(k);
  }
  T_RicercaConcorso classe;  // from 2011 on
  classe.Anno = {2011, 2012};
  classe.Numero = {1, 99};

  Ambiente a;
  auto& p = a.Preset();
  p.Lista.clear();
  p.AggiungiVoce(Quanti(*a.g, 0, {2}), "due uno", true);
  p.AggiungiVoce(Quanti(*a.g, 1, {1}), "una X");  // not selected: asked all the same
  p.AggiungiVoce(SempreInRecupero(*a.g), "recupera");
  T_ArchivioGenerico vista(archivio, classe, a.g->Contesto().ColonnaLavoro);
  const TStatistichePreset s = p.AnalizzaArchivioPreset(vista);
  ASSERT_EQ(s.ConcorsiEsaminati(), 2);
  EXPECT_EQ(s.Righe[0].Anno, 2011);
  EXPECT_EQ(s.Righe[0].Numero, 7);
  EXPECT_EQ(s.Righe[0].Colonna, "11X");
  EXPECT_EQ(s.Righe[0].Esatte, (std::vector<std::uint8_t>{1, 1, 1}));
  EXPECT_EQ(s.Righe[0].Totale, 3);
  EXPECT_EQ(s.Righe[1].Esatte, (std::vector<std::uint8_t>{0, 0, 1}));
  EXPECT_EQ(s.Righe[1].Totale, 1);
  // The entry in recovery accepts each contest: errors do not pile up.
  EXPECT_EQ(s.TotaliVoce, (std::vector<int>{1, 1, 2}));
}
