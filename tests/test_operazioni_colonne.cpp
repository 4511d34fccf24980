// The column tools of the model: the operations between column files
// against a direct computation that follows their rules word by word, the
// shuffler against plain insertion, the ordering by percentages against a
// direct stable sort, and the rules of the column editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

#include "document/EditorColonne.h"
#include "document/OperazioniColonne.h"
#include "document/OrdinamentoColonne.h"
#include "model/FileBinario.h"
#include "tests/Aiuti.h"

using namespace calvendo;
using calvendo::test::P;
using calvendo::test::TCartellaTemporanea;

namespace {

using TColonne = std::vector<T_Colonna>;

// Direct computations: the rules as written, scanning the set every time.
TColonne OrDiretto(const TColonne& a, const TColonne& b) {
  TColonne r;
  for (const T_Colonna& c : a) {
    if (std::find(r.begin(), r.end(), c) == r.end()) r.push_back(c);
  }
  for (const T_Colonna& c : b) {
    if (std::find(r.begin(), r.end(), c) == r.end()) r.push_back(c);
  }
  return r;
}
TColonne AndDiretto(const TColonne& a, const TColonne& b) {
  TColonne r;
  for (const T_Colonna& c : b) {
    if (std::find(a.begin(), a.end(), c) != a.end()) r.push_back(c);
  }
  return r;
}
TColonne XorDiretto(const TColonne& a, const TColonne& b) {
  TColonne r = a;
  for (const T_Colonna& c : b) {
    const auto it = std::find(r.begin(), r.end(), c);
    if (it != r.end()) {
      r.erase(it);
    } else {
      r.push_back(c);
    }
  }
  return r;
}

// The columns of a result, or none (the test fails) when there is none.
TColonne V(const std::optional<TColonneGrandi>& r) {
  EXPECT_TRUE(r.has_value());
  return r ? TColonne(r->begin(), r->end()) : TColonne{};
}

TColonne Combina(TTipoOperazione tipo, const TColonne& a, const TColonne& b) {
  return V(CombinaColonne(tipo, a, b));
}

void ScriviFile(const std::filesystem::path& nome, const TColonne& colonne) {
  std::ofstream f(nome, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(colonne.data()),
          static_cast<std::streamsize>(colonne.size() * sizeof(T_Colonna)));
}

TColonne LeggiFile(const std::filesystem::path& nome) {
  std::ifstream f(nome, std::ios::binary);
  std::vector<char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(b.size() % sizeof(T_Colonna), 0u);
  TColonne r(b.size() / sizeof(T_Colonna));
  std::memcpy(r.data(), b.data(), r.size() * sizeof(T_Colonna));
  return r;
}

// Five distinct columns for the fixtures; C4 and C5 differ only in the
// exact score, C1 and C2 only in one sign.
const T_Colonna C1 = P("1 1 1 . . . 1 1 1 . . . 0-0 . .");
const T_Colonna C2 = P("X 1 1 . . . 1 1 1 . . . 0-0 . .");
const T_Colonna C3 = P("1 2 X 2 . . 2 2 1 . . . A . .");
const T_Colonna C4 = P("2 2 2 . . . X X X . . . 1-0 . .");
const T_Colonna C5 = P("2 2 2 . . . X X X . . . 0-1 . .");

// Stops the work at the first report and keeps the percentages heard.
class TProgressoCheFerma final : public IProgresso {
 public:
  explicit TProgressoCheFerma(int fermaDopo) : fermaDopo_(fermaDopo) {}
  void Riporta(int, double p) override {
    percentuali.push_back(p);
    if (static_cast<int>(percentuali.size()) >= fermaDopo_) fermato_ = true;
  }
  bool Annullato() const override { return fermato_; }
  std::vector<double> percentuali;

 private:
  int fermaDopo_;
  bool fermato_ = false;
};

}  // namespace

// ---------------------------------------------------------------------------
// Operations

TEST(OperazioniColonne, EachOperationMatchesTheDirectComputation) {
  struct Caso {
    const char* nome;
    TColonne a, b;
  };
  const std::vector<Caso> casi = {
      {"insiemi disgiunti", {C1, C2}, {C3, C4}},
      {"in parte comuni", {C1, C2, C3}, {C3, C4, C1}},
      {"ripetute nel secondo", {C1, C2}, {C4, C4, C2, C2, C5}},
      {"ripetute nel primo", {C1, C1, C2, C1}, {C1, C3}},
      {"ripetute in entrambi", {C1, C1, C2}, {C1, C1, C1, C2, C2}},
      {"primo vuoto", {}, {C3, C3, C4}},
      {"secondo vuoto", {C1, C2, C2}, {}},
      {"differiscono solo nel risultato", {C4}, {C5, C4}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(Combina(TTipoOperazione::Or, c.a, c.b), OrDiretto(c.a, c.b));
    EXPECT_EQ(Combina(TTipoOperazione::And, c.a, c.b), AndDiretto(c.a, c.b));
    EXPECT_EQ(Combina(TTipoOperazione::Xor, c.a, c.b), XorDiretto(c.a, c.b));
  }
  // XOR removes the FIRST occurrence and keeps the order of the rest.
  EXPECT_EQ(Combina(TTipoOperazione::Xor, {C1, C2, C1, C3}, {C1}), (TColonne{C2, C1, C3}));
  // An appended column can itself be removed by a later repetition.
  EXPECT_EQ(Combina(TTipoOperazione::Xor, {C1}, {C2, C3, C2}), (TColonne{C1, C3}));
}

TEST(OperazioniColonne, RandomFilesWithManyRepetitionsMatchTheDirectComputation) {
  // Columns drawn from a small pool, so that repetitions inside and across
  // the files are the rule; the sizes cross the hash table's rounding.
  std::mt19937 rng(20260614);
  TColonne pool;
  for (int i = 0; i < 40; ++i) pool.push_back(test::PronosticoCasuale(rng, 0.7, 3));
  std::uniform_int_distribution<std::size_t> scelta(0, pool.size() - 1);
  for (int prova = 0; prova < 150; ++prova) {
    const int dimA = std::uniform_int_distribution<int>(0, 70)(rng);
    const int dimB = std::uniform_int_distribution<int>(0, 70)(rng);
    TColonne a, b;
    for (int i = 0; i < dimA; ++i) a.push_back(pool[scelta(rng)]);
    for (int i = 0; i < dimB; ++i) b.push_back(pool[scelta(rng)]);
    SCOPED_TRACE(prova);
    ASSERT_EQ(Combina(TTipoOperazione::Or, a, b), OrDiretto(a, b));
    ASSERT_EQ(Combina(TTipoOperazione::And, a, b), AndDiretto(a, b));
    ASSERT_EQ(Combina(TTipoOperazione::Xor, a, b), XorDiretto(a, b));
  }
}

TEST(OperazioniColonne, AFileWithItself) {
  const TColonne a = {C3, C1, C4, C2};
  // OR: the file once, not twice; XOR: nothing; AND: the file.
  EXPECT_EQ(Combina(TTipoOperazione::Or, a, a), a);
  EXPECT_TRUE(Combina(TTipoOperazione::Xor, a, a).empty());
  EXPECT_EQ(Combina(TTipoOperazione::And, a, a), a);
  // With repetitions: the OR is the file without its repeated columns, each
  // at its first place; the XOR still leaves nothing.
  const TColonne ripetute = {C1, C2, C1};
  EXPECT_EQ(Combina(TTipoOperazione::Or, ripetute, ripetute), (TColonne{C1, C2}));
  EXPECT_TRUE(Combina(TTipoOperazione::Xor, ripetute, ripetute).empty());
}

TEST(OperazioniColonne, FilesAreWrittenWholeOrNotAtAll) {
  TCartellaTemporanea dir;
  TAmbienteColonneFisso amb;
  const TColonne a = {C1, C2, C3}, b = {C3, C4, C4};
  ScriviFile(dir / "a.Bcl", a);
  ScriviFile(dir / "b.Bcl", b);

  struct Caso {
    TTipoOperazione tipo;
    TColonne atteso;
  };
  for (const Caso& c :
       {Caso{TTipoOperazione::Or, OrDiretto(a, b)}, Caso{TTipoOperazione::And, AndDiretto(a, b)},
        Caso{TTipoOperazione::Xor, XorDiretto(a, b)}}) {
    const auto uscita = dir / "u.Bcl";
    const TEsitoOperazione e =
        EseguiOperazioneSuFile({c.tipo, dir / "a.Bcl", dir / "b.Bcl", uscita, {}}, amb);
    ASSERT_EQ(e.Stato, TStatoOperazione::Eseguita);
    EXPECT_EQ(e.Colonne, static_cast<std::int64_t>(c.atteso.size()));
    EXPECT_EQ(LeggiFile(uscita), c.atteso);
    EXPECT_EQ(MessaggioOperazione(c.tipo, e),
              "Colonne Ottenute : " + std::to_string(c.atteso.size()));
  }

  // XOR of a file with itself: nothing comes out and nothing is written;
  // an output file already there stays as it was.
  ScriviFile(dir / "vecchio.Bcl", {C5});
  TEsitoOperazione e = EseguiOperazioneSuFile(
      {TTipoOperazione::Xor, dir / "a.Bcl", dir / "a.Bcl", dir / "vecchio.Bcl", {}}, amb);
  EXPECT_EQ(e.Stato, TStatoOperazione::Vuota);
  EXPECT_EQ(MessaggioOperazione(TTipoOperazione::Xor, e),
            "Colonne Ottenute : 0  Nessun File Creato");
  EXPECT_EQ(LeggiFile(dir / "vecchio.Bcl"), TColonne{C5});
  e = EseguiOperazioneSuFile(
      {TTipoOperazione::Xor, dir / "a.Bcl", dir / "a.Bcl", dir / "nuovo.Bcl", {}}, amb);
  EXPECT_EQ(e.Stato, TStatoOperazione::Vuota);
  EXPECT_FALSE(std::filesystem::exists(dir / "nuovo.Bcl"));

  // Stopped by the user: nothing written, the old file untouched, no
  // temporary file left beside it.
  TColonne grande;
  for (int i = 0; i < 200; ++i) grande.push_back(i % 2 ? C1 : C4);
  ScriviFile(dir / "grande.Bcl", grande);
  TProgressoCheFerma ferma(2);
  e = EseguiOperazioneSuFile(
      {TTipoOperazione::Or, dir / "a.Bcl", dir / "grande.Bcl", dir / "vecchio.Bcl", {}}, amb,
      &ferma);
  EXPECT_EQ(e.Stato, TStatoOperazione::Annullata);
  EXPECT_EQ(ferma.percentuali.size(), 2u);
  EXPECT_EQ(LeggiFile(dir / "vecchio.Bcl"), TColonne{C5});
  int fileInCartella = 0;
  for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(dir.Percorso())) {
    ++fileInCartella;
  }
  EXPECT_EQ(fileInCartella, 5);  // a, b, u, vecchio, grande
}

TEST(OperazioniColonne, ProgressFollowsTheSecondFile) {
  TColonne b;
  for (int i = 0; i < 100; ++i) b.push_back(i % 3 ? C2 : C3);
  TProgressoCheFerma nonFerma(1000);
  ASSERT_TRUE(CombinaColonne(TTipoOperazione::Or, TColonne{C1}, b, &nonFerma).has_value());
  ASSERT_FALSE(nonFerma.percentuali.empty());
  EXPECT_TRUE(std::is_sorted(nonFerma.percentuali.begin(), nonFerma.percentuali.end()));
  EXPECT_DOUBLE_EQ(nonFerma.percentuali.front(), 20.0);  // after 20 of 100 columns
  EXPECT_DOUBLE_EQ(nonFerma.percentuali.back(), 100.0);
}

TEST(OperazioniColonne, UnreadableFilesAreErrors) {
  TCartellaTemporanea dir;
  TAmbienteColonneFisso amb;
  ScriviFile(dir / "a.Bcl", {C1, C2});
  {
    // 85 bytes: two columns and a piece of a third.
    std::ofstream f(dir / "rotto.Bcl", std::ios::binary);
    const TColonne due = {C1, C2};
    f.write(reinterpret_cast<const char*>(due.data()), 80);
    f.write("xxxxx", 5);
  }
  ScriviFile(dir / "vecchio.Bcl", {C5});
  for (const auto& [primo, secondo] :
       {std::pair{dir / "a.Bcl", dir / "manca.Bcl"}, std::pair{dir / "rotto.Bcl", dir / "a.Bcl"},
        std::pair{dir / "a.Bcl", dir / "rotto.Bcl"}}) {
    const TEsitoOperazione e = EseguiOperazioneSuFile(
        {TTipoOperazione::And, primo, secondo, dir / "vecchio.Bcl", {}}, amb);
    EXPECT_EQ(e.Stato, TStatoOperazione::Errore);
    EXPECT_FALSE(e.Motivo.empty());
    EXPECT_EQ(MessaggioOperazione(TTipoOperazione::And, e),
              "Impossibile Effettuare le Operazioni Sui File");
    EXPECT_EQ(LeggiFile(dir / "vecchio.Bcl"), TColonne{C5});
  }
  const TEsitoOperazione e = EseguiOperazioneSuFile(
      {TTipoOperazione::Disordina, dir / "manca.Bcl", {}, dir / "u.Bcl", 1}, amb);
  EXPECT_EQ(MessaggioOperazione(TTipoOperazione::Disordina, e),
            "Impossibile Effettuare le Operazioni sul File");

  // Files whose columns, with the work around them, would not fit in
  // memory are refused before they are read.
  TAmbienteColonneFisso piccolo;
  piccolo.Massimo = 7;
  ScriviFile(dir / "b.Bcl", {C3, C4});
  TEsitoOperazione m = EseguiOperazioneSuFile(
      {TTipoOperazione::Or, dir / "a.Bcl", dir / "b.Bcl", dir / "vecchio.Bcl", {}}, piccolo);
  EXPECT_EQ(m.Stato, TStatoOperazione::Errore);
  EXPECT_NE(m.Motivo.find("Memoria Esaurita."), std::string::npos) << m.Motivo;
  EXPECT_EQ(LeggiFile(dir / "vecchio.Bcl"), TColonne{C5});
  piccolo.Massimo = 8;
  m = EseguiOperazioneSuFile(
      {TTipoOperazione::Or, dir / "a.Bcl", dir / "b.Bcl", dir / "vecchio.Bcl", {}}, piccolo);
  EXPECT_EQ(m.Stato, TStatoOperazione::Eseguita);
}

TEST(OperazioniColonne, TypedFileNames) {
  EXPECT_EQ(NomeFileColonnare("Prova", "/doc/Colonne"),
            std::filesystem::path("/doc/Colonne/Prova.Bcl"));
  EXPECT_EQ(NomeFileColonnare("Prova.bcl", "/doc/Colonne"),
            std::filesystem::path("/doc/Colonne/Prova.bcl"));
  EXPECT_EQ(NomeFileColonnare("/tmp/x", "/doc/Colonne"), std::filesystem::path("/tmp/x.Bcl"));
  EXPECT_EQ(NomeFileColonnare("sotto/x.Bcl", "/doc/Colonne"), std::filesystem::path("sotto/x.Bcl"));
}

// ---------------------------------------------------------------------------
// Shuffler

namespace {

// The shuffler as described: insertion at the drawn place in a growing
// array, then the first column to the place drawn for the last one.
TColonne DisordinaDiretto(const TColonne& colonne, const std::vector<std::uint32_t>& estrazioni) {
  TColonne r;
  for (std::size_t i = 0; i < colonne.size(); ++i) {
    if (estrazioni[i] == r.size()) {
      r.push_back(colonne[i]);
    } else {
      r.insert(r.begin() + estrazioni[i], colonne[i]);
    }
  }
  if (!r.empty()) {
    const T_Colonna primo = r.front();
    r.erase(r.begin());
    r.insert(r.begin() + estrazioni.back(), primo);
  }
  return r;
}

TColonne Numerate(int n) {
  // Distinct columns: the number written in the score words.
  TColonne r(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    r[static_cast<std::size_t>(i)].Risultati[1] = static_cast<std::uint16_t>(i + 1);
    r[static_cast<std::size_t>(i)].Risultati[2] = static_cast<std::uint16_t>((i + 1) >> 16);
  }
  return r;
}

}  // namespace

TEST(Disordinatore, PlacesTheColumnsAsInsertionInAGrowingArray) {
  std::mt19937 rng(7);
  for (const int n : {1, 2, 3, 5, 8, 17, 64, 100, 257}) {
    const TColonne colonne = Numerate(n);
    for (int prova = 0; prova < 20; ++prova) {
      std::vector<std::uint32_t> estrazioni(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) {
        // Draws at the edges (0 and i) as often as inside.
        const int tipo = std::uniform_int_distribution<int>(0, 2)(rng);
        estrazioni[static_cast<std::size_t>(i)] =
            tipo == 0   ? 0u
            : tipo == 1 ? static_cast<std::uint32_t>(i)
                        : std::uniform_int_distribution<std::uint32_t>(
                              0, static_cast<std::uint32_t>(i))(rng);
      }
      ASSERT_EQ(V(ApplicaEstrazioni(colonne, estrazioni)), DisordinaDiretto(colonne, estrazioni))
          << "n = " << n;
    }
  }
}

TEST(Disordinatore, TheSameSeedGivesTheSameOrderOfTheSameColumns) {
  const TColonne colonne = Numerate(500);
  const auto estrazioni = EstrazioniDisordinatore(colonne.size(), 42);
  for (std::size_t i = 0; i < estrazioni.size(); ++i) ASSERT_LE(estrazioni[i], i);
  const TColonne a = V(DisordinaColonne(colonne, 42));
  const TColonne b = V(DisordinaColonne(colonne, 42));
  const TColonne c = V(DisordinaColonne(colonne, 43));
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, DisordinaDiretto(colonne, estrazioni));
  EXPECT_NE(a, c);
  EXPECT_NE(a, colonne);
  // A permutation: the same columns, each once.
  auto ordinata = a;
  std::sort(ordinata.begin(), ordinata.end(), [](const T_Colonna& x, const T_Colonna& y) {
    return std::memcmp(&x, &y, sizeof(T_Colonna)) < 0;
  });
  auto attesa = colonne;
  std::sort(attesa.begin(), attesa.end(), [](const T_Colonna& x, const T_Colonna& y) {
    return std::memcmp(&x, &y, sizeof(T_Colonna)) < 0;
  });
  EXPECT_EQ(ordinata, attesa);
}

TEST(Disordinatore, FileRunRepeatsWithItsSeedAndStopsCleanly) {
  TCartellaTemporanea dir;
  TAmbienteColonneFisso amb;
  const TColonne colonne = Numerate(300);
  ScriviFile(dir / "a.Bcl", colonne);
  TRichiestaOperazione r{TTipoOperazione::Disordina, dir / "a.Bcl", {}, dir / "u.Bcl", 99};
  TEsitoOperazione e = EseguiOperazioneSuFile(r, amb);
  ASSERT_EQ(e.Stato, TStatoOperazione::Eseguita);
  EXPECT_EQ(e.Seme, 99u);
  EXPECT_EQ(MessaggioOperazione(TTipoOperazione::Disordina, e), "Elaborazione Terminata.");
  EXPECT_EQ(LeggiFile(dir / "u.Bcl"), V(DisordinaColonne(colonne, 99)));

  // Without a seed the clock gives one, told back so the run can be repeated.
  r.Seme.reset();
  r.Uscita = dir / "v.Bcl";
  e = EseguiOperazioneSuFile(r, amb);
  ASSERT_EQ(e.Stato, TStatoOperazione::Eseguita);
  EXPECT_EQ(LeggiFile(dir / "v.Bcl"), V(DisordinaColonne(colonne, e.Seme)));

  // The gauge runs over the draws and the placing: 2 x the columns.
  TProgressoCheFerma nonFerma(100000);
  r.Uscita = dir / "w.Bcl";
  r.Seme = 5;
  EseguiOperazioneSuFile(r, amb, &nonFerma);
  ASSERT_FALSE(nonFerma.percentuali.empty());
  EXPECT_TRUE(std::is_sorted(nonFerma.percentuali.begin(), nonFerma.percentuali.end()));
  EXPECT_DOUBLE_EQ(nonFerma.percentuali.back(), 100.0);
  EXPECT_EQ(nonFerma.percentuali.size(), 2u * 300 / 20);

  TProgressoCheFerma ferma(1);
  r.Uscita = dir / "annullato.Bcl";
  e = EseguiOperazioneSuFile(r, amb, &ferma);
  EXPECT_EQ(e.Stato, TStatoOperazione::Annullata);
  EXPECT_FALSE(std::filesystem::exists(dir / "annullato.Bcl"));

  // An empty file shuffles into an empty file.
  ScriviFile(dir / "vuoto.Bcl", {});
  e = EseguiOperazioneSuFile(
      {TTipoOperazione::Disordina, dir / "vuoto.Bcl", {}, dir / "vuoto-u.Bcl", 1}, amb);
  EXPECT_EQ(e.Stato, TStatoOperazione::Eseguita);
  EXPECT_TRUE(std::filesystem::exists(dir / "vuoto-u.Bcl"));
  EXPECT_EQ(std::filesystem::file_size(dir / "vuoto-u.Bcl"), 0u);
}

// ---------------------------------------------------------------------------
// Ordering by percentages

namespace {

// Percentages whose products are exact in binary (quarters of a hundred), so
// that a sort on the floating-point products is itself exact.
T_Valori PicchettoDiProva() {
  T_Valori v{};
  const int righe[12][3] = {{50, 25, 25}, {25, 50, 25}, {75, 25, 0},  {100, 0, 0},
                            {25, 25, 50}, {50, 50, 0},  {25, 75, 0},  {50, 25, 25},
                            {0, 50, 50},  {75, 0, 25},  {25, 25, 50}, {100, 0, 0}};
  for (int m = 1; m <= 12; ++m) {
    auto& e = v[static_cast<std::size_t>(PosizioneDiPartita(m))];
    e = {righe[m - 1][0], righe[m - 1][1], righe[m - 1][2]};
  }
  return v;
}

double ProbabilitaDiretta(const T_Colonna& c, const T_Valori& v) {
  double p = 100;
  for (int m = 1; m <= 12; ++m) {
    const int pos = PosizioneDiPartita(m);
    const unsigned s = c.Segni[static_cast<std::size_t>(pos)];
    const TValoreSegni& e = v[static_cast<std::size_t>(pos)];
    if (s == kSegno1) p = p * e.Segno1 / 100;
    if (s == kSegnoX) p = p * e.SegnoX / 100;
    if (s == kSegno2) p = p * e.Segno2 / 100;
  }
  return p;
}

std::vector<TColProb> OrdinamentoDiretto(const TColonne& colonne, int lunghezza,
                                         const T_Valori& v) {
  std::vector<TColProb> r;
  for (const T_Colonna& c : colonne) {
    for (const T_Colonna& s : test::Elenco(c, lunghezza))
      r.push_back({s, ProbabilitaDiretta(s, v)});
  }
  std::stable_sort(r.begin(), r.end(),
                   [](const TColProb& a, const TColProb& b) { return a.Prob < b.Prob; });
  return r;
}

}  // namespace

TEST(OrdinamentoColonne, ProbabilityOfAColumn) {
  const T_Valori v = PicchettoDiProva();
  // Match 1 "1" (50 %), match 2 "X" (50 %), match 3 "1" (75 %), the others
  // unplayed: 100 x 0.5 x 0.5 x 0.75.
  EXPECT_DOUBLE_EQ(ProbabilitaColonna(P("1 X 1 . . . . . . . . . 0-0 . ."), v), 18.75);
  // A double sign leaves its match out; so do the exact scores.
  EXPECT_DOUBLE_EQ(ProbabilitaColonna(P("1X X 1 . . . . . . . . . 0-0 . ."), v), 37.5);
  EXPECT_DOUBLE_EQ(ProbabilitaColonna(P("1 X 1X2 . . . . . . . . . 0-0+1-1 1-0 A"), v), 25.0);
  // A sign at 0 % makes the column impossible.
  EXPECT_DOUBLE_EQ(ProbabilitaColonna(P("1 X 2 . . . . . . . . . 0-0 . ."), v), 0.0);
}

TEST(OrdinamentoColonne, MatchesADirectStableSortOfTheExpandedColumns) {
  const T_Valori v = PicchettoDiProva();
  const TColonne colonne = {P("1X 1X2 1 X 2 . 1X X 2 1 . . 0-0+1-0 . ."),
                            P("2 X 1X 1 . . 2 X2 1 . 1 . A 1-1 ."),
                            P("1X 1X2 1 X 2 . 1X X 2 1 . . 0-0+1-0 . .")};
  for (const int lunghezza : {7, 8, 9}) {
    SCOPED_TRACE(lunghezza);
    TAmbienteColonneFisso amb;
    amb.Lunghezza = lunghezza;
    T_GestoreListaColonne lista(amb);
    for (const T_Colonna& c : colonne) lista.AggiungiColonna(c);
    TOrdinamentoColonne o;
    ASSERT_TRUE(o.Ordina(lista, lunghezza, v, 1'000'000));
    const std::vector<TColProb> atteso = OrdinamentoDiretto(colonne, lunghezza, v);
    ASSERT_EQ(o.Totale(), static_cast<std::int64_t>(atteso.size()));
    ASSERT_GT(atteso.size(), 20u);
    for (std::size_t i = 0; i < atteso.size(); ++i) {
      ASSERT_EQ(o.Lista()[i].Col, atteso[i].Col) << "posizione " << i + 1;
      ASSERT_EQ(o.Lista()[i].Prob, atteso[i].Prob) << "posizione " << i + 1;
    }
    // The list of columns ordered is left as it was.
    EXPECT_EQ(test::Colonne(lista), colonne);
  }
}

TEST(OrdinamentoColonne, EqualProductsKeepTheExpansionOrderEvenWhenRoundingDiffers) {
  // Match 1 "1" 1 %, match 2 "1" 2 %, match 3 "1" 35 %; the second column
  // plays 35 %, 2 %, 1 % with other signs: the same product, which the
  // floating-point product rounds differently.
  T_Valori v{};
  v[1] = {1, 35, 64};
  v[2] = {2, 0, 98};
  v[3] = {35, 1, 64};
  for (const int p : {11, 12, 13}) v[static_cast<std::size_t>(p)] = {100, 0, 0};
  const T_Colonna x = P("1 1 1 . . . 1 1 1 . . . 0-0 . .");
  const T_Colonna y = P("X 1 X . . . 1 1 1 . . . 0-0 . .");
  ASSERT_NE(ProbabilitaColonna(x, v), ProbabilitaColonna(y, v));
  TAmbienteColonneFisso amb;
  for (const auto& ordine : {TColonne{x, y}, TColonne{y, x}}) {
    T_GestoreListaColonne lista(amb);
    for (const T_Colonna& c : ordine) lista.AggiungiColonna(c);
    TOrdinamentoColonne o;
    ASSERT_TRUE(o.Ordina(lista, 7, v, 100));
    ASSERT_EQ(o.Totale(), 2);
    EXPECT_EQ(o.Lista()[0].Col, ordine[0]);
    EXPECT_EQ(o.Lista()[1].Col, ordine[1]);
  }
}

TEST(OrdinamentoColonne, KeptRangeIntoAFileOrIntoTheList) {
  TCartellaTemporanea dir;
  const T_Valori v = PicchettoDiProva();
  TAmbienteColonneFisso amb;
  T_GestoreListaColonne lista(amb);
  lista.AggiungiColonna(P("1X 1X2 1 X 2 . 1X X 2 1 . . 0-0+1-0 . ."));
  TOrdinamentoColonne o;
  ASSERT_TRUE(o.Ordina(lista, 7, v, 1'000'000));
  const std::int64_t n = o.Totale();
  ASSERT_GT(n, 10);

  TColonne attese;
  for (std::int64_t i = 3; i <= 7; ++i)
    attese.push_back(o.Lista()[static_cast<std::size_t>(i - 1)].Col);
  EXPECT_EQ(o.Tenute(3, 7), attese);
  ASSERT_TRUE(o.SalvaTenute(dir / "tenute.Bcl", 3, 7));
  EXPECT_EQ(LeggiFile(dir / "tenute.Bcl"), attese);
  // A range past the end is cut to the list.
  EXPECT_EQ(o.Tenute(n - 1, n + 5).size(), 2u);

  // "Inserisci in Memoria": the kept range replaces the list's columns.
  T_GestoreListaColonne sistema(amb);
  sistema.AggiungiColonna(P("2 2 2 . . . 2 2 2 . . . A . ."));
  o.InserisciTenute(sistema, 3, 7);
  EXPECT_EQ(test::Colonne(sistema), attese);
  EXPECT_EQ(sistema.NumeroDiColonne, 5);
  // Appending after it goes at the end.
  sistema.AggiungiColonna(C1);
  EXPECT_EQ(test::Colonne(sistema).back(), C1);

  // More columns than the memory holds: refused, the previous order stays.
  T_GestoreListaColonne troppe(amb);
  troppe.AggiungiColonna(P("1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 A+0-0 . ."));
  std::string errore;
  EXPECT_FALSE(o.Ordina(troppe, 7, v, 1000, &errore));
  EXPECT_NE(errore.find("Memoria Esaurita."), std::string::npos);
  EXPECT_EQ(o.Totale(), n);
}

// ---------------------------------------------------------------------------
// Column editor

TEST(EditorColonne, TypingRules) {
  struct Caso {
    int riga;
    char ch;
    const char* testo;
    bool ammesso;
  };
  const Caso casi[] = {
      {1, '1', "", true},   {1, 'x', "1", true},     {1, 'X', "1X", false}, {1, '2', "1X", true},
      {12, '1', "2", true}, {5, '3', "", false},     {5, 'A', "", false},   {5, '-', "", false},
      {13, '3', "", true},  {13, '-', "3", true},    {13, 'a', "", true},   {15, '4', "", false},
      {14, 'X', "", false}, {14, '0', "1-0", false}, {15, '2', "1-", true},
  };
  for (const Caso& c : casi) {
    EXPECT_EQ(CarattereAmmessoEditor(c.riga, c.ch, c.testo), c.ammesso)
        << "riga " << c.riga << " '" << c.ch << "' dopo \"" << c.testo << '"';
  }
  EXPECT_EQ(CarattereCella('x'), 'X');
  EXPECT_EQ(CarattereCella('a'), 'A');
}

TEST(EditorColonne, CellsReadBackAndShowTheSameColumn) {
  std::array<std::string, kRigheEditor> celle{};
  celle[0] = "X1";
  celle[1] = "2";
  celle[2] = "1x2";
  celle[6] = "1";
  celle[7] = "X";
  celle[11] = "2";
  celle[12] = "1-0";
  celle[13] = "a";
  T_Colonna c;
  ASSERT_TRUE(LeggiCelleEditor(celle, c));
  EXPECT_EQ(c, P("1X 2 1X2 . . . 1 X . . . 2 1-0 A ."));
  // Shown again: canonical signs, the score unchanged.
  EXPECT_EQ(TestoCellaEditor(c, 1), "1X");
  EXPECT_EQ(TestoCellaEditor(c, 3), "1X2");
  EXPECT_EQ(TestoCellaEditor(c, 13), "1-0");
  EXPECT_EQ(TestoCellaEditor(c, 14), "A");
  EXPECT_EQ(TestoCellaEditor(c, 15), "");
  // Several scores show the first one.
  EXPECT_EQ(TestoCellaEditor(P("1 1 1 . . . 1 1 1 . . . 2-1+0-1 . ."), 13), "0-1");

  // "3-3" is no outcome; neither is a piece of a score.
  for (const char* sbagliato : {"3-3", "1-", "12", "-"}) {
    celle[14] = sbagliato;
    int riga = 0;
    T_Colonna prima = C1;
    EXPECT_FALSE(LeggiCelleEditor(celle, prima, &riga)) << sbagliato;
    EXPECT_EQ(riga, 15);
    EXPECT_EQ(prima, C1);
  }
}

TEST(EditorColonne, CheckNamesTheFirstShortSection) {
  struct Caso {
    TColonne colonne;
    bool valida;
    std::int64_t indice;
    int riga;
    const char* messaggio;
  };
  const T_Colonna buona = P("1 X 2 . . . 1 1 1 . . . 0-0 . .");
  const T_Colonna vuota{};
  const Caso casi[] = {
      {{buona, vuota, buona}, true, -1, 0, ""},
      {{buona, P("1 X . . . . 1 1 1 . . . 0-0 . .")},
       false,
       1,
       1,
       "La prima sezione contiene meno di 3 segni"},
      {{vuota, P("1 X 2 . . . 1 1 . . . . 0-0 . .")},
       false,
       1,
       7,
       "La seconda sezione contiene meno di 3 segni"},
      {{P("1 X 2 . . . 1 1 1 . . . . . ."), P("1 . . . . . . . . . . . . . .")},
       false,
       0,
       13,
       "La terza sezione non contiene segni"},
  };
  for (const Caso& c : casi) {
    const TVerificaEditor v = VerificaColonneEditor(c.colonne);
    EXPECT_EQ(v.Valida, c.valida) << c.messaggio;
    EXPECT_EQ(v.Indice, c.indice) << c.messaggio;
    EXPECT_EQ(v.Riga, c.riga) << c.messaggio;
    EXPECT_EQ(v.Messaggio, c.messaggio);
  }
}

namespace {

// The sort as described, step by step.
void OrdinaDiretto(TColonne& v) {
  auto minore = [](const T_Colonna& a, const T_Colonna& b) {
    return std::lexicographical_compare(a.Segni.begin(), a.Segni.begin() + 12, b.Segni.begin(),
                                        b.Segni.begin() + 12);
  };
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    std::size_t m = i;
    for (std::size_t j = i + 1; j < v.size(); ++j) {
      if (!minore(v[m], v[j])) m = j;  // the last of the smallest
    }
    std::swap(v[i], v[m]);
  }
}

}  // namespace

TEST(EditorColonne, SortMatchesTheSelectionSortAndKeepsEqualColumnsTogether) {
  std::mt19937 rng(3);
  for (int prova = 0; prova < 200; ++prova) {
    TColonne v;
    const int n = std::uniform_int_distribution<int>(0, 40)(rng);
    for (int i = 0; i < n; ++i) {
      T_Colonna c{};
      // Few values, so that equal keys abound; the score tells equal keys apart.
      for (int p : {1, 2, 3, 11, 12}) {
        c.Segni[static_cast<std::size_t>(p)] =
            static_cast<std::uint8_t>(std::uniform_int_distribution<int>(1, 2)(rng));
      }
      c.Risultati[1] =
          static_cast<std::uint16_t>(1u << std::uniform_int_distribution<int>(0, 15)(rng));
      v.push_back(c);
    }
    TColonne atteso = v;
    OrdinaDiretto(atteso);
    OrdinaColonneEditor(v);
    ASSERT_EQ(v, atteso) << "prova " << prova;
  }
  // Two columns with the same signs in slots 1-12 end up side by side.
  const T_Colonna a1 = P("2 2 2 . . . 1 1 1 . . . 0-0 . .");
  const T_Colonna a2 = P("2 2 2 . . . 1 1 1 . . . A . .");
  TColonne v = {a1, C1, C4, a2, C3};
  OrdinaColonneEditor(v);
  const auto i = std::find(v.begin(), v.end(), a1) - v.begin();
  const auto j = std::find(v.begin(), v.end(), a2) - v.begin();
  EXPECT_EQ(std::abs(i - j), 1);
  EXPECT_EQ(v.front(), C1);
}

TEST(EditorColonne, EditsAreSavedAndReloaded) {
  TCartellaTemporanea dir;
  TAmbienteColonneFisso amb;
  TEditorColonne e(amb, dir / "Personali.Bcl");
  e.Imposta(0, C1);
  e.Imposta(5, C3);  // past the end: appended
  e.InserisciColonna(1);
  e.Imposta(1, C2);
  e.InserisciColonna(0);  // an empty column first
  ASSERT_EQ(e.Colonne, (TColonne{T_Colonna{}, C1, C2, C3}));
  e.DatiModificati = true;
  ASSERT_TRUE(e.Salva(e.NomeFile));
  EXPECT_FALSE(e.DatiModificati);
  // The empty column is not written.
  EXPECT_EQ(LeggiFile(dir / "Personali.Bcl"), (TColonne{C1, C2, C3}));

  TEditorColonne f(amb);
  ASSERT_TRUE(f.Carica(dir / "Personali.Bcl"));
  EXPECT_EQ(f.Colonne, (TColonne{C1, C2, C3}));
  EXPECT_EQ(f.NomeFile, dir / "Personali.Bcl");
  // A file inserted before the second column.
  ScriviFile(dir / "altro.Bcl", {C4, C5});
  ASSERT_TRUE(f.Inserisci(dir / "altro.Bcl", 1));
  EXPECT_EQ(f.Colonne, (TColonne{C1, C4, C5, C2, C3}));
  EXPECT_TRUE(f.DatiModificati);
  EXPECT_EQ(f.CancellaGruppo(2, 3), 2);
  EXPECT_EQ(f.Colonne, (TColonne{C1, C2, C3}));
  // A file that cannot be read changes nothing.
  std::string errore;
  EXPECT_FALSE(f.Carica(dir / "manca.Bcl", &errore));
  EXPECT_FALSE(errore.empty());
  EXPECT_EQ(f.Colonne, (TColonne{C1, C2, C3}));
  EXPECT_EQ(f.NomeFile, dir / "Personali.Bcl");

  // "Ordina" refuses an incomplete column and moves nothing.
  f.Imposta(1, P("1 X . . . . 1 1 1 . . . 0-0 . ."));
  const TColonne prima = f.Colonne;
  EXPECT_FALSE(f.Ordina().Valida);
  EXPECT_EQ(f.Colonne, prima);
}
