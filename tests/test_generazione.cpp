// Columns drawn sign by sign: the generation from the percentages (the
// deterministic rule, the random technique and its switch to the rule, the
// conditions and the fallback, stopping, delivery to a list or a file) and
// the automatic slips (shape and limits of every column, the weights of the
// three techniques worked out here from the archive, the refusals).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "archive/ArchivioColonne.h"
#include "archive/RicercaConcorso.h"
#include "conditions/CondizioniSegni.h"
#include "document/GenerazioneColonne.h"
#include "document/Sistema.h"
#include "model/Data.h"
#include "model/FileBinario.h"
#include "tests/Aiuti.h"

using namespace calvendo;
using calvendo::test::P;
using calvendo::test::TCartellaTemporanea;

namespace {

// The twelve slots that hold a match's sign. Matches 1-6 sit in slots 1-6 and matches 7-12 in
// slots 11-16, as the request below maps matches 7-9 to slots 11-13, so loops over this array skip
// slots 7-10.
constexpr std::array<int, 12> kSlot = {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16};

// The sign of a single-sign slot as text ("1", "X", "2").
std::string Segno(const T_Colonna& c, int slot) {
  // Segni is indexed by slot, not by match. The stored bit mask is turned into its text by
  // SegnoToStr.
  return SegnoToStr(c.Segni[static_cast<std::size_t>(slot)]);
}

// A request on matches 1-3 and 7-9 (slots 1-3, 11-13), outcomes "0-0" and
// "A" on match 13, with every ticked match at 50 / 30 / 20.
TRichiestaPicchetto Richiesta(int colonne, bool casuale = false) {
  // Six ticked matches, three in each section, so Controlla accepts the request as it stands. The
  // tests then change single targets or the column count.
  TRichiestaPicchetto r;
  for (int slot : {1, 2, 3, 11, 12, 13}) {
    r.Partite[static_cast<std::size_t>(slot)] = true;
    r.Picchetto[static_cast<std::size_t>(slot)] = {50, 30, 20};
  }
  // Twelve "." leave every match unplayed in the parsed column; only the outcome fields count
  // here. The matches come from Partite, not from this text.
  r.Risultati = P(". . . . . . . . . . . . 0-0+A . .");
  r.NumeroColonne = colonne;
  r.Casuale = casuale;
  return r;
}

// A fresh fixed environment and generator on each call, so two calls with the same request and
// seed can be compared column by column. EXPECT_EQ is used rather than ASSERT_EQ because gtest's
// fatal assertions cannot sit in a function that returns a value. An empty judge leaves every
// candidate accepted.
std::vector<T_Colonna> Genera(const TRichiestaPicchetto& r, std::uint64_t seme,
                              const std::function<bool(const T_Colonna&)>& giudice = {}) {
  TAmbienteColonneFisso ambiente;
  TGeneraDaPicchetto g(ambiente);
  g.Seme = seme;
  std::string messaggio;
  EXPECT_EQ(g.Genera(r, giudice, nullptr, messaggio), TEsitoGenerazione::Completata) << messaggio;
  return test::Colonne(g.Cbuone);
}

// Stops the run once it has reported ferma percentages.
class TProgressoProva final : public IProgresso {
 public:
  // ferma is how many percentages may be reported before the run is cancelled.
  explicit TProgressoProva(int ferma) : ferma_(ferma) {}
  std::vector<double> Riportate;
  int Eventi = 0;
  void Riporta(int, double percentuale) override { Riportate.push_back(percentuale); }
  // Counts the calls, so the stopping test can check that the generator yields to pending messages
  // while it runs.
  void ElaboraMessaggi() override { ++Eventi; }
  // Cancellation starts once the count passes ferma. With ferma 10 the eleventh report makes
  // Annullato true.
  bool Annullato() const override { return static_cast<int>(Riportate.size()) > ferma_; }

 private:
  int ferma_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Generation from the percentages.

TEST(GeneraDaPicchetto, DeterministicRuleFollowsTheTargetsExactlyAndRepeats) {
  // A target for slot 1 and the signs the rule must give it, one character per column.
  struct Caso {
    TValoreSegni obiettivo;
    const char* sequenza;
  };
  const Caso casi[] = {
      // The sign lagging furthest behind its target each time: 5, 3 and 2
      // of each in ten columns.
      {{50, 30, 20}, "1X21X121X1"},
      // Equal targets and equal lags go to the first sign; when no sign
      // lags (the fifth column) the sign is "1".
      {{40, 40, 20}, "1X21X1X21X"},
      {{0, 0, 0}, "1111111111"},
  };
  for (const Caso& c : casi) {
    TRichiestaPicchetto r = Richiesta(10);
    // Only slot 1 is overridden; the other ticked slots keep 50 / 30 / 20 from Richiesta.
    r.Picchetto[1] = c.obiettivo;
    const std::vector<T_Colonna> a = Genera(r, 1);
    ASSERT_EQ(a.size(), 10u);
    std::string sequenza;
    // With ten columns each target maps to a whole count: 50 / 30 / 20 of ten is five "1", three
    // "X" and two "2", which the expected string holds.
    for (const T_Colonna& col : a) sequenza += Segno(col, 1);
    EXPECT_EQ(sequenza, c.sequenza);
    // No randomness: another seed, the same columns.
    EXPECT_EQ(a, Genera(r, 2));
  }
}

TEST(GeneraDaPicchetto, ObtainedFrequenciesMatchTheTargets) {
  TRichiestaPicchetto r = Richiesta(200);
  // Targets that are not the default: a sign at 0, one at 100 (every column plays "X" on match 8),
  // and an uneven three-way split.
  r.Picchetto[2] = {10, 45, 45};
  r.Picchetto[12] = {0, 100, 0};
  r.Picchetto[13] = {33, 33, 34};
  TAmbienteColonneFisso ambiente;
  TGeneraDaPicchetto g(ambiente);
  std::string messaggio;
  ASSERT_EQ(g.Genera(r, {}, nullptr, messaggio), TEsitoGenerazione::Completata);
  for (int partita : {1, 2, 3, 7, 8, 9}) {
    // The match number is turned into its slot, so match 7 reads slot 11.
    const TValoreSegni& t = r.Picchetto[static_cast<std::size_t>(SlotDiPartitaSegni(partita))];
    const std::array<int, 3> obiettivo = {t.Segno1, t.SegnoX, t.Segno2};
    for (int s = 0; s < 3; ++s) {
      // Counted here from the kept columns, against the window's grid.
      int conta = 0;
      for (const T_Colonna& c : test::Colonne(g.Cbuone)) {
        // A column counts toward sign s only when that slot holds exactly sign s's mask.
        conta += (c.Segni[static_cast<std::size_t>(SlotDiPartitaSegni(partita))] ==
                  std::array<int, 3>{kSegno1, kSegnoX, kSegno2}[static_cast<std::size_t>(s)]);
      }
      // PercentualeOttenuta is the share of the 200 kept columns. For example, 90 columns with the
      // sign give 45.0.
      EXPECT_DOUBLE_EQ(g.PercentualeOttenuta(partita, s), conta * 100.0 / 200) << partita;
      // With 200 columns a one-point tolerance means at most two columns away from the exact
      // count.
      EXPECT_NEAR(g.PercentualeOttenuta(partita, s), obiettivo[static_cast<std::size_t>(s)], 1.0)
          << "partita " << partita << " segno " << s;
    }
  }
  // Unticked matches stay empty.
  EXPECT_EQ(g.PercentualeOttenuta(4, 0) + g.PercentualeOttenuta(4, 1) + g.PercentualeOttenuta(4, 2),
            0);
}

TEST(GeneraDaPicchetto, EveryColumnLiesInsideTheForecast) {
  // The same checks run once for the deterministic rule and once for the random technique.
  for (bool casuale : {false, true}) {
    SCOPED_TRACE(casuale ? "casuale" : "deterministica");
    TRichiestaPicchetto r = Richiesta(300, casuale);
    // Sign "2" has no percentage on match 2, and match 8 allows only "2".
    r.Picchetto[2] = {70, 30, 0};
    r.Picchetto[12] = {0, 0, 100};
    const std::vector<T_Colonna> colonne = Genera(r, 77);
    for (std::size_t n = 0; n < colonne.size(); ++n) {
      const T_Colonna& c = colonne[n];
      for (std::size_t slot = 1; slot <= 20; ++slot) {
        const std::uint8_t m = c.Segni[slot];
        // An unticked slot must stay 0 in every column.
        if (!r.Partite[slot]) {
          EXPECT_EQ(m, 0) << slot;
          continue;
        }
        // Exactly one bit set: each ticked match gets a single sign, never a double or triple.
        ASSERT_EQ(std::popcount(m), 1) << slot;
        // A random draw never gives a sign with no percentage. (The rule
        // may: when no sign lags behind its target it plays "1".)
        if (casuale && n < 270) {
          const TValoreSegni& t = r.Picchetto[slot];
          // Picks the target of the sign actually drawn, so a drawn sign whose percentage is 0
          // fails the check.
          const int obiettivo = m == kSegno1 ? t.Segno1 : m == kSegnoX ? t.SegnoX : t.Segno2;
          EXPECT_GT(obiettivo, 0) << slot;
        }
      }
      // Every column plays every outcome chosen, and nothing else.
      EXPECT_EQ(c.Risultati, r.Risultati.Risultati);
    }
  }
}

// Same seed, same columns; another seed, other columns.
TEST(GeneraDaPicchetto, RandomTechniqueRepeatsWithItsSeedAndSwitchesToTheRuleForTheLastTenth) {
  const TRichiestaPicchetto r = Richiesta(100, true);
  const std::vector<T_Colonna> a = Genera(r, 12345);
  EXPECT_EQ(a, Genera(r, 12345));
  EXPECT_NE(a, Genera(r, 54321));

  // All targets 0: the random rule always gives "2" (any draw exceeds 0 + 0),
  // the deterministic rule always "1". Columns 1-91 are drawn at random, the
  // rest by the rule.
  TRichiestaPicchetto zero = r;
  // An empty TValoreSegni puts all three targets of match 3 at 0.
  zero.Picchetto[3] = {};
  const std::vector<T_Colonna> c = Genera(zero, 9);
  ASSERT_EQ(c.size(), 100u);
  for (std::size_t i = 0; i < c.size(); ++i) {
    // i counts from 0, so i < 91 covers columns 1-91.
    EXPECT_EQ(Segno(c[i], 3), i < 91 ? "2" : "1") << "colonna " << i + 1;
  }
  // The same request under the rule ignores the seed and gives "1" throughout.
  zero.Casuale = false;
  for (const T_Colonna& d : Genera(zero, 9)) EXPECT_EQ(Segno(d, 3), "1");
}

TEST(GeneraDaPicchetto, RandomTechniqueEndsNearTheTargets) {
  TRichiestaPicchetto r = Richiesta(1000, true);
  // Match 7 (slot 11) gets its own split. Match 1 keeps 50 / 30 / 20.
  r.Picchetto[11] = {20, 20, 60};
  for (std::uint64_t seme : {1u, 2u, 3u}) {
    TAmbienteColonneFisso ambiente;
    TGeneraDaPicchetto g(ambiente);
    g.Seme = seme;
    std::string m;
    ASSERT_EQ(g.Genera(r, {}, nullptr, m), TEsitoGenerazione::Completata);
    // An explicitly set seed is the one reported back.
    EXPECT_EQ(g.SemeUsato(), seme);
    // Sign index 2 is "2". With 1000 columns, three points allow 30 columns of drift.
    EXPECT_NEAR(g.PercentualeOttenuta(7, 2), 60, 3) << seme;
    EXPECT_NEAR(g.PercentualeOttenuta(1, 0), 50, 3) << seme;
  }
}

TEST(GeneraDaPicchetto, ConditionsKeepOnlyWhatTheyAcceptAndTheFallbackEndsLongRefusals) {
  // The system's conditions: two or three "1" among the played signs.
  TProprietarioSemplice o;
  // The system takes its conditions from the owner. They are reached below through
  // o.Condizionamenti.
  T_Sistema s(o);
  s.Elaborazione.UsaCondizionamenti = true;
  // A dynamic_cast on a reference throws std::bad_cast if entry 1 is another kind of condition, so
  // a changed list order fails here instead of passing silently.
  auto& segni = dynamic_cast<T_NumeroDiSegni&>(*o.Condizionamenti->Gestore.ListaCondizioni[1]);
  // Accepts counts 2 and 3 of quantity 0. The test reads quantity 0 as the number of "1" signs.
  for (int v : {2, 3}) segni.Quantita(0).ImpostaStato(true, v, kAccettato);
  for (bool casuale : {false, true}) {
    TRichiestaPicchetto r = Richiesta(150, casuale);
    r.ApplicaCondizionamenti = true;
    // The generator takes its environment from the system's column list.
    TGeneraDaPicchetto g(s.ListaColonne.Ambiente());
    g.Seme = 5;
    std::string m;
    // This overload judges candidates with the system's own conditions instead of a lambda.
    ASSERT_EQ(g.Genera(s, r, nullptr, m), TEsitoGenerazione::Completata) << m;
    ASSERT_EQ(g.Cbuone.NumeroDiColonne, 150);
    for (const T_Colonna& c : test::Colonne(g.Cbuone)) {
      int uno = 0;
      // Counts the "1" signs over all twelve sign slots.
      for (int slot : kSlot) uno += c.Segni[static_cast<std::size_t>(slot)] == kSegno1;
      EXPECT_TRUE(uno == 2 || uno == 3) << ColonnaToStr(c);
    }
    // Without "Applica i condizionamenti" the same conditions judge nothing.
    r.ApplicaCondizionamenti = false;
    // The same generator is run again. Its lists are refilled, not added to, as the later size
    // checks rely on.
    ASSERT_EQ(g.Genera(s, r, nullptr, m), TEsitoGenerazione::Completata);
    int fuori = 0;
    for (const T_Colonna& c : test::Colonne(g.Cbuone)) {
      int uno = 0;
      for (int slot : kSlot) uno += c.Segni[static_cast<std::size_t>(slot)] == kSegno1;
      fuori += uno < 2 || uno > 3;
    }
    EXPECT_GT(fuori, 0);
  }

  // A judge that refuses its first 60 candidates: the deterministic rule
  // gives up after 50 refusals in a row and builds columns out of the
  // candidates already made; the one that passes joins the list twice.
  int giudicate = 0;
  TAmbienteColonneFisso ambiente;
  TGeneraDaPicchetto g(ambiente);
  TRichiestaPicchetto r = Richiesta(10);
  r.ApplicaCondizionamenti = true;
  std::string m;
  // The judge refuses calls 1 to 60 and accepts every call from the 61st on.
  ASSERT_EQ(g.Genera(
                r, [&](const T_Colonna&) { return ++giudicate > 60; }, nullptr, m),
            TEsitoGenerazione::Completata);
  ASSERT_EQ(g.Cbuone.NumeroDiColonne, 10);
  // Colonne keeps every candidate made, Cbuone only the columns kept.
  const std::vector<T_Colonna> candidati = test::Colonne(g.Colonne);
  const std::vector<T_Colonna> buone = test::Colonne(g.Cbuone);
  // 53 candidates until the fallback found one, then 9 more, plus the
  // accepted fallback column a second time.
  EXPECT_EQ(candidati.size(), 53u + 9u + 1u);
  // Candidates are compared without outcomes. The kept copy has its Risultati cleared to match how
  // candidates are stored.
  T_Colonna segniPrima = buone[0];
  segniPrima.Risultati = {};
  // Newest first: the 9 later candidates, then the fallback column twice.
  EXPECT_EQ(candidati[9], segniPrima);
  EXPECT_EQ(candidati[10], segniPrima);
  EXPECT_NE(candidati[11], segniPrima);
}

TEST(GeneraDaPicchetto, StoppingKeepsWhatWasAcceptedAndDeliversNothing) {
  TAmbienteColonneFisso ambiente;
  TGeneraDaPicchetto g(ambiente);
  // The run is cancelled after its eleventh report, long before 1000 columns.
  TProgressoProva progresso(10);
  std::string m;
  EXPECT_EQ(g.Genera(Richiesta(1000), {}, &progresso, m), TEsitoGenerazione::Interrotta);
  EXPECT_EQ(m, "Generazione interrotta");
  // Columns accepted before the stop stay in Cbuone, so the count is between 0 and 1000.
  EXPECT_GT(g.Cbuone.NumeroDiColonne, 0);
  EXPECT_LT(g.Cbuone.NumeroDiColonne, 1000);
  EXPECT_GT(progresso.Eventi, 0);
  // The gauge goes back to 0.
  ASSERT_FALSE(progresso.Riportate.empty());
  EXPECT_EQ(progresso.Riportate.back(), 0);
  // Conditions that refuse everything: a bound on the candidates ends it.
  TRichiestaPicchetto r = Richiesta(10);
  r.ApplicaCondizionamenti = true;
  // With every candidate refused, only this bound of 500 candidates ends the run.
  r.MassimoCandidati = 500;
  // The judge refuses every column, so no column is ever kept.
  EXPECT_EQ(g.Genera(
                r, [](const T_Colonna&) { return false; }, nullptr, m),
            TEsitoGenerazione::Interrotta);
  EXPECT_EQ(g.Cbuone.NumeroDiColonne, 0);
  // The message only has to contain the phrase; further text may follow it.
  EXPECT_NE(m.find("Generazione interrotta"), std::string::npos);
}

TEST(GeneraDaPicchetto, RefusesTooFewMatchesOrNoOutcome) {
  // The ticked slots, the three outcome fields, and the message Controlla must give. An empty
  // message means the request is accepted.
  struct Caso {
    const char* nome;
    std::vector<int> slot;
    const char* risultati;
    std::string_view messaggio;
  };
  const Caso casi[] = {
      {"due partite nella prima sezione", {1, 2, 11, 12, 13, 14}, "0-0 . .", kMsgPocheSezione1},
      {"due partite nella seconda sezione", {1, 2, 3, 11, 12}, "0-0 . .", kMsgPocheSezione2},
      {"nessun risultato", {1, 2, 3, 11, 12, 13}, ". . .", kMsgNessunRisultato},
      {"tre e tre con un risultato", {1, 2, 3, 11, 12, 13}, ". . A", ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TRichiestaPicchetto r;
    for (int s : c.slot) r.Partite[static_cast<std::size_t>(s)] = true;
    // Twelve "." for the matches, then the three outcome fields of the case.
    r.Risultati = P(std::string(". . . . . . . . . . . . ") + c.risultati);
    // Controlla is static and checks only the ticked matches and the outcomes, without running a
    // generation.
    EXPECT_EQ(TGeneraDaPicchetto::Controlla(r.Partite, r.Risultati), c.messaggio);
    TAmbienteColonneFisso ambiente;
    TGeneraDaPicchetto g(ambiente);
    std::string m;
    // A refusal from Controlla makes Genera return Rifiutata with the same text. An accepted
    // request completes with an empty message.
    EXPECT_EQ(g.Genera(r, {}, nullptr, m),
              c.messaggio.empty() ? TEsitoGenerazione::Completata : TEsitoGenerazione::Rifiutata);
    EXPECT_EQ(m, c.messaggio);
  }
}

TEST(GeneraDaPicchetto, DeliversToTheSystemsListOrToAColumnFile) {
  TCartellaTemporanea dir;
  // The owner is given a column folder, which the file cases below resolve names against.
  TProprietarioSemplice o(dir.Percorso(), dir / "Colonne");
  std::filesystem::create_directories(dir / "Colonne");
  T_Sistema s(o);
  // A column already in the list, which delivery must drop.
  s.ListaColonne.AggiungiColonna(P("1 1 1 . . . 1 1 1 . . . 0-0 . ."));

  TGeneraDaPicchetto g(s.ListaColonne.Ambiente());
  std::string m;
  ASSERT_EQ(g.Genera(s, Richiesta(30), nullptr, m), TEsitoGenerazione::Completata);
  const std::vector<T_Colonna> generate = test::Colonne(g.Cbuone);
  // ConsegnaInMemoria moves the kept columns into the list and empties Cbuone.
  ASSERT_TRUE(g.ConsegnaInMemoria(s.ListaColonne));
  EXPECT_EQ(test::Colonne(s.ListaColonne), generate);  // replaced, not extended
  EXPECT_EQ(g.Cbuone.NumeroDiColonne, 0);
  // With Cbuone empty there is nothing to deliver, and the call reports false.
  EXPECT_FALSE(g.ConsegnaInMemoria(s.ListaColonne));  // nothing left to hand over
  EXPECT_EQ(s.ListaColonne.NumeroDiColonne, 30);

  // To a file: the name rule, a readable column file, Cbuone emptied.
  struct Caso {
    std::string nome;
    std::filesystem::path file;
  };
  // A name ending in ".col" is kept in the column folder; a bare name gets ".Bcl" there; a full
  // path is used as given, with ".Bcl" added.
  const Caso casi[] = {
      {"Picchetto.col", dir / "Colonne" / "Picchetto.col"},
      {"prova", dir / "Colonne" / "prova.Bcl"},
      {(dir / "altro").string(), dir / "altro.Bcl"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(PercorsoFileColonnare(c.nome, dir / "Colonne"), c.file);
    // Each case generates twelve fresh random columns, since delivery empties Cbuone.
    ASSERT_EQ(g.Genera(s, Richiesta(12, true), nullptr, m), TEsitoGenerazione::Completata);
    const std::vector<T_Colonna> attese = test::Colonne(g.Cbuone);
    ASSERT_TRUE(g.ConsegnaSuFile(c.nome, dir / "Colonne", m));
    // The success message carries only the file's name, not its folder.
    EXPECT_EQ(m, std::string(kMsgSalvateNelFile) + c.file.filename().string());
    EXPECT_EQ(g.Cbuone.NumeroDiColonne, 0);
    TAmbienteColonneFisso ambiente;
    T_GestoreListaColonne letta(ambiente);
    // The file is read back through a separate list, so the test checks the saved format rather
    // than memory.
    ASSERT_TRUE(letta.CaricaDaPercorso(c.file));
    EXPECT_EQ(test::Colonne(letta), attese);
  }
  ASSERT_EQ(g.Genera(s, Richiesta(12), nullptr, m), TEsitoGenerazione::Completata);
  // A folder that does not exist makes saving fail with kMsgErroreFileColonnare.
  EXPECT_FALSE(g.ConsegnaSuFile((dir / "manca" / "x.Bcl").string(), dir.Percorso(), m));
  EXPECT_EQ(m, kMsgErroreFileColonnare);
}

TEST(GeneraDaPicchetto, PercentagesAreWrittenWithEightDecimalsAtMost) {
  EXPECT_EQ(TGeneraDaPicchetto::TestoPercentuale(50), "50");
  // 100 / 3 is cut to eight decimals. Whole values carry no point, and trailing zeros are dropped,
  // as with 12.5.
  EXPECT_EQ(TGeneraDaPicchetto::TestoPercentuale(100.0 / 3), "33.33333333");
  EXPECT_EQ(TGeneraDaPicchetto::TestoPercentuale(12.5), "12.5");
  EXPECT_EQ(TGeneraDaPicchetto::TestoPercentuale(0), "0");
}

// ---------------------------------------------------------------------------
// Automatic slips.

namespace {

// The same percentages go to all twelve sign slots. The forecast text is parsed once.
TFontiSchedine Fonti(const char* pronostico, TValoreSegni picchetto = {50, 30, 20}) {
  TFontiSchedine f;
  f.Pronostico = P(pronostico);
  for (int slot : kSlot) f.Picchetto[static_cast<std::size_t>(slot)] = picchetto;
  return f;
}

// When the caller asks for the message, success is not checked: the refusal tests expect
// GeneraColonne to fail.
std::vector<T_Colonna> Schedine(int numero, const TSceltaSchedine& scelta,
                                const TFontiSchedine& fonti, std::uint64_t seme,
                                std::string* messaggio = nullptr) {
  TSchedineAutomatiche a;
  a.Seme = seme;
  TAmbienteColonneFisso ambiente;
  T_GestoreListaColonne lista(ambiente);
  std::string m;
  const bool ok = a.GeneraColonne(numero, scelta, fonti, lista, m);
  if (messaggio != nullptr) {
    *messaggio = m;
  } else {
    EXPECT_TRUE(ok) << m;
  }
  return test::Colonne(lista);
}

}  // namespace

TEST(SchedineAutomatiche, EveryColumnHasTheShapeAndLiesInsideTheEffectiveForecast) {
  // A forecast with singles, doubles and triples, and up to three outcomes on each of the three
  // outcome matches.
  const char* const pronostico =
      "1X 1X2 2 1 X2 1X2 1X2 1 X 1X 2 1X2 0-0+1-1+A 1-0+2-1+0-1 A+0-0+2-2";
  struct Caso {
    TTecnicaSchedine tecnica;
    bool usaPronostico;
    TFormatoColonne formato;
  };
  // Judging by the trace below, each format lists the matches for sections 1, 2 and 3, then
  // doubles, triples and outcomes.
  const Caso casi[] = {
      {TTecnicaSchedine::Casuale, false, {3, 3, 1, 0, 0, 1}},
      {TTecnicaSchedine::Casuale, false, {6, 6, 3, 3, 3, 10}},
      {TTecnicaSchedine::Casuale, true, {4, 5, 2, 2, 1, 5}},
      {TTecnicaSchedine::CasualeConPicchetto, false, {5, 3, 1, 4, 0, 2}},
      {TTecnicaSchedine::CasualeConPicchetto, true, {4, 4, 3, 1, 0, 3}},
      {TTecnicaSchedine::Statistica, true, {3, 6, 1, 0, 2, 3}},
      {TTecnicaSchedine::Statistica, false, {3, 3, 3, 6, 0, 1}},
  };
  // "X" never has a percentage: the percentages' technique leaves it out.
  const TFontiSchedine fonti = Fonti(pronostico, {60, 0, 40});
  for (const Caso& c : casi) {
    const TFormatoColonne& f = c.formato;
    SCOPED_TRACE(testing::Message()
                 << static_cast<int>(c.tecnica) << " pronostico " << c.usaPronostico << " formato "
                 << f.Partite1 << f.Partite2 << f.Partite3 << " D" << f.Doppie << " T" << f.Triple
                 << " R" << f.Risultati);
    const TSceltaSchedine scelta{c.tecnica, c.usaPronostico, f};
    // The effective forecast is the widest a column may go, given whether the forecast and the
    // percentages apply.
    const T_Colonna eff = PronosticoEffettivo(fonti.Pronostico, fonti.Picchetto, c.usaPronostico,
                                              c.tecnica == TTecnicaSchedine::CasualeConPicchetto);
    const std::vector<T_Colonna> colonne = Schedine(200, scelta, fonti, 3);
    ASSERT_EQ(colonne.size(), 200u);
    for (const T_Colonna& col : colonne) {
      ASSERT_EQ(PartiteSezione(col, 1), f.Partite1) << ColonnaToStr(col);
      ASSERT_EQ(PartiteSezione(col, 2), f.Partite2);
      ASSERT_EQ(PartiteSezione(col, 3), f.Partite3);
      ASSERT_EQ(NumeroDoppie(col), f.Doppie);
      ASSERT_EQ(NumeroTriple(col), f.Triple);
      // A column plays at least one outcome per section-3 match. For example, format {3, 3, 3, 6,
      // 0, 1} needs 3 outcomes although it asks for 1.
      ASSERT_EQ(NumeroRisultati(col), std::max(f.Risultati, f.Partite3));
      for (std::size_t slot = 1; slot <= 20; ++slot) {
        // Masking with the complement leaves any sign the effective forecast does not allow, so
        // the result must be 0.
        ASSERT_EQ(col.Segni[slot] & ~eff.Segni[slot], 0) << slot;
        if (c.usaPronostico) {
          ASSERT_EQ(col.Segni[slot] & ~fonti.Pronostico.Segni[slot], 0);
        }
      }
      for (std::size_t w = 1; w <= 10; ++w) {
        // Outcome slots run from 1 to 10 and are masks like the signs.
        ASSERT_EQ(col.Risultati[w] & ~eff.Risultati[w], 0) << w;
        if (c.usaPronostico) {
          ASSERT_EQ(col.Risultati[w] & ~fonti.Pronostico.Risultati[w], 0);
        }
      }
    }
  }
}

TEST(SchedineAutomatiche, SameSeedSameColumns) {
  const TFontiSchedine fonti = Fonti("1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 A A A");
  const TSceltaSchedine scelta{TTecnicaSchedine::CasualeConPicchetto, false, {4, 4, 2, 2, 1, 3}};
  const std::vector<T_Colonna> a = Schedine(50, scelta, fonti, 2024);
  EXPECT_EQ(a, Schedine(50, scelta, fonti, 2024));
  EXPECT_NE(a, Schedine(50, scelta, fonti, 2025));
  // Without a seed every run draws anew.
  TSchedineAutomatiche s1, s2;
  TAmbienteColonneFisso ambiente;
  T_GestoreListaColonne l1(ambiente), l2(ambiente);
  std::string m;
  ASSERT_TRUE(s1.GeneraColonne(50, scelta, fonti, l1, m));
  ASSERT_TRUE(s2.GeneraColonne(50, scelta, fonti, l2, m));
  EXPECT_NE(s1.SemeUsato(), s2.SemeUsato());
  EXPECT_NE(test::Colonne(l1), test::Colonne(l2));
}

TEST(SchedineAutomatiche, WeightsOfTheThreeTechniques) {
  TFontiSchedine fonti = Fonti("1X 1X2 2 1 X2 1X2 1X2 1 X 1X 2 1X2 0-0 1-0 A");
  // A fixed seed gives every run the same random percentages.
  std::mt19937 rng(7);
  for (int slot : kSlot) {
    // a is in 0-100, b in 0-(100 - a), and the third sign takes the rest, so each slot adds up to
    // 100.
    const int a = static_cast<int>(rng() % 101);
    const int b = static_cast<int>(rng() % static_cast<unsigned>(101 - a));
    fonti.Picchetto[static_cast<std::size_t>(slot)] = {a, b, 100 - a - b};
  }
  for (bool usaPronostico : {false, true}) {
    for (TTecnicaSchedine t : {TTecnicaSchedine::Casuale, TTecnicaSchedine::CasualeConPicchetto}) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(t) << " " << usaPronostico);
      TSchedineAutomatiche s;
      std::string m;
      // PreparaPesi works out the weights alone; the format is left empty since no column is
      // drawn.
      ASSERT_TRUE(s.PreparaPesi({t, usaPronostico, {}}, fonti, m)) << m;
      for (int slot : kSlot) {
        const auto i = static_cast<std::size_t>(slot);
        const TValoreSegni& p = fonti.Picchetto[i];
        // The random technique weighs every sign 33. The percentages' technique uses the
        // percentages themselves.
        std::array<int, 3> atteso = t == TTecnicaSchedine::Casuale
                                        ? std::array<int, 3>{33, 33, 33}
                                        : std::array<int, 3>{p.Segno1, p.SegnoX, p.Segno2};
        const std::array<int, 3> segni = {kSegno1, kSegnoX, kSegno2};
        for (std::size_t k = 0; k < 3; ++k) {
          // With the forecast in use, a sign outside it weighs 0. For example, "1X" under the
          // random technique gives {33, 33, 0, 66}.
          if (usaPronostico && (fonti.Pronostico.Segni[i] & segni[k]) == 0) atteso[k] = 0;
        }
        // The fourth field is the sum of the three weights.
        const TPesiSegni attesi{atteso[0], atteso[1], atteso[2], atteso[0] + atteso[1] + atteso[2]};
        EXPECT_EQ(s.Pesi[i], attesi) << slot;
      }
    }
  }
}

TEST(SchedineAutomatiche, StatisticsWeightFrequencyAndDelayFromTheArchive) {
  // Forty made-up contests, counted here directly: how often each sign came
  // out on each match and how many contests ago it last did.
  T_ArchivioColonne archivio;
  std::mt19937 rng(11);
  const char* const segni = "1X2";
  for (int n = 1; n <= 40; ++n) {
    std::string testo;
    for (int p = 0; p < 12; ++p) {
      // Each contest plays a random sign on all twelve matches.
      testo += segni[rng() % 3];
      testo += ' ';
    }
    testo += "0-0 1-1 A";
    T_Concorso k;
    k.Numero = n;
    // One contest a week, numbered 1 to 40.
    k.Data = DataDaGiorno(2020, 1, 1) + n * 7;
    k.Colonna = P(testo);
    archivio.Inserisci(k);
  }
  T_RicercaConcorso tutti;
  // The window's year and number ranges take in all forty contests.
  tutti.Anno = {1900, 3000};
  tutti.Numero = {0, 1000};
  // An empty forecast, so no sign weight is forced to 0.
  TFontiSchedine fonti = Fonti(". . . . . . . . . . . . . . .");
  fonti.Archivio = &archivio;
  fonti.Finestra = &tutti;

  TSchedineAutomatiche s;
  std::string m;
  ASSERT_TRUE(s.PreparaPesi({TTecnicaSchedine::Statistica, false, {}}, fonti, m)) << m;
  EXPECT_EQ(s.ConcorsiUtili, 40);
  for (int slot : kSlot) {
    const auto i = static_cast<std::size_t>(slot);
    std::array<int, 3> peso{};
    for (std::size_t k = 0; k < 3; ++k) {
      const std::uint8_t segno = std::array<std::uint8_t, 3>{kSegno1, kSegnoX, kSegno2}[k];
      int frequenza = 0;
      int ritardo = 0;
      // In archive order, ritardo counts the contests since the sign last came out, and frequenza
      // every time it came out.
      for (int c = 0; c < archivio.NumeroDiConcorsi(); ++c) {
        if (archivio.Concorso(c).Colonna.Segni[i] == segno) {
          ++frequenza;
          ritardo = 0;
        } else {
          ++ritardo;
        }
      }
      // For example, a sign that came out 14 times with a delay of 3 gets 14 / 40 · 3 · 10 = 10.5,
      // lround makes it 11, plus 1 gives 12. A sign that came out in the last contest has delay 0,
      // so its weight is 1.
      peso[k] = static_cast<int>(std::lround(frequenza / 40.0 * ritardo * 10)) + 1;
    }
    EXPECT_EQ(s.Pesi[i], (TPesiSegni{peso[0], peso[1], peso[2], peso[0] + peso[1] + peso[2]}))
        << slot;
  }

  // No contest counted (an empty archive, or none at all): 33 each.
  T_ArchivioColonne vuoto;
  fonti.Archivio = &vuoto;
  // An empty archive leaves ConcorsiUtili at 0.
  ASSERT_TRUE(s.PreparaPesi({TTecnicaSchedine::Statistica, false, {}}, fonti, m));
  EXPECT_EQ(s.ConcorsiUtili, 0);
  // A null archive also gives the flat 33 / 33 / 33 weights checked below.
  fonti.Archivio = nullptr;
  ASSERT_TRUE(s.PreparaPesi({TTecnicaSchedine::Statistica, false, {}}, fonti, m));
  for (int slot : kSlot)
    EXPECT_EQ(s.Pesi[static_cast<std::size_t>(slot)], (TPesiSegni{33, 33, 33, 99}));
}

TEST(SchedineAutomatiche, SignsComeOutInProportionToTheirWeights) {
  // Percentages 80 / 0 / 20 on every match: of the single signs drawn about
  // four in five are "1" and none is "X".
  const TFontiSchedine fonti = Fonti(". . . . . . . . . . . . . . .", {80, 0, 20});
  // Twelve singles in each column, with no doubles or triples, so each slot holds one sign.
  const TSceltaSchedine scelta{TTecnicaSchedine::CasualeConPicchetto, false, {6, 6, 1, 0, 0, 1}};
  std::array<int, 3> conta{};
  for (const T_Colonna& c : Schedine(1000, scelta, fonti, 99)) {
    for (int slot : kSlot) {
      const std::uint8_t m = c.Segni[static_cast<std::size_t>(slot)];
      // Every slot holds a single sign, so anything that is neither "1" nor "X" is "2".
      conta[m == kSegno1 ? 0 : m == kSegnoX ? 1 : 2] += 1;
    }
  }
  EXPECT_EQ(conta[1], 0);
  // 1000 columns times 12 slots makes 12000 signs.
  EXPECT_NEAR(conta[0] / 12000.0, 0.8, 0.02);
}

TEST(SchedineAutomatiche, RefusalsAndTheirMessages) {
  struct Caso {
    const char* nome;
    const char* pronostico;
    TValoreSegni picchetto;
    TSceltaSchedine scelta;
    std::string messaggio;
  };
  // The section messages depend on the section number, so they are built here.
  const std::string sezione1 = MessaggioSezioneInsufficiente(1);
  const std::string sezione3 = MessaggioSezioneInsufficiente(3);
  const Caso casi[] = {
      {"il pronostico gioca due partite della prima sezione",
       "1 X . . . . 1 X 2 1 . . A . .",
       {50, 30, 20},
       {TTecnicaSchedine::Casuale, true, {3, 3, 1, 0, 0, 1}},
       sezione1},
      {"due risultati chiesti, una partita nel pronostico",
       "1 X 2 1 . . 1 X 2 1 . . A . .",
       {50, 30, 20},
       {TTecnicaSchedine::Casuale, true, {3, 3, 2, 0, 0, 2}},
       sezione3},
      {"doppie su un pronostico di segni singoli",
       "1 X 2 1 X 2 1 X 2 1 X 2 A 0-0 1-1",
       {50, 30, 20},
       {TTecnicaSchedine::Casuale, true, {3, 3, 1, 1, 0, 1}},
       std::string(kMsgPronosticoPiuAmpio)},
      {"triple senza tutti i segni nel picchetto",
       ". . . . . . . . . . . . . . .",
       {50, 50, 0},
       {TTecnicaSchedine::CasualeConPicchetto, false, {3, 3, 1, 0, 1, 1}},
       std::string(kMsgPicchettoPiuAmpio)},
      {"pronostico e picchetto",
       "1X 1X 1X 1X 1X 1X 1X 1X 1X 1X 1X 1X A A A",
       {100, 0, 0},
       {TTecnicaSchedine::CasualeConPicchetto, true, {3, 3, 1, 2, 0, 1}},
       std::string(kMsgPronosticoOPicchettoPiuAmpio)},
      {"troppi risultati per le partite giocate",
       "1 X 2 1 X 2 1 X 2 1 X 2 A 0-0 1-1",
       {50, 30, 20},
       {TTecnicaSchedine::Casuale, true, {3, 3, 1, 0, 0, 2}},
       std::string(kMsgPronosticoPiuAmpio)},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    std::string m;
    const std::vector<T_Colonna> colonne =
        Schedine(5, c.scelta, Fonti(c.pronostico, c.picchetto), 1, &m);
    // A refusal leaves the list empty, whatever the column count asked for.
    EXPECT_TRUE(colonne.empty());  // the whole batch is abandoned
    EXPECT_EQ(m, c.messaggio);
  }
}

TEST(SchedineAutomatiche, MinimumCostAndDoublesGivingWayToTriples) {
  struct Caso {
    TFormatoColonne formato;
    int tipo;
    bool rifiuta;
  };
  const Caso casi[] = {
      {{3, 3, 1, 0, 0, 1}, 0, true},  {{3, 3, 1, 0, 0, 1}, 4, true},
      {{3, 3, 1, 0, 0, 1}, 1, false},  // two columns per slip
      {{3, 3, 1, 1, 0, 1}, 0, false}, {{3, 3, 1, 0, 0, 2}, 2, false},
      {{4, 3, 1, 0, 0, 1}, 0, false},
  };
  for (const Caso& c : casi) {
    // The required minimum is printed as two columns' price: 2 × 0.5 = 1,00, and below 2 × 1000 =
    // 2.000,00. The third argument is the price of one column.
    EXPECT_EQ(ControllaCostoMinimo(c.formato, c.tipo, 0.5),
              c.rifiuta ? "Il costo minimo di una schedina è di € 1,00" : "")
        << c.tipo << " " << c.formato.Partite1 << " D" << c.formato.Doppie;
  }
  EXPECT_EQ(ControllaCostoMinimo({3, 3, 1, 0, 0, 1}, 0, 1000),
            "Il costo minimo di una schedina è di € 2.000,00");

  TFormatoColonne f;
  f.Doppie = 4;
  f.Triple = 3;
  // Four doubles with three triples become three doubles; the triples stay.
  AccoppiaDoppieTriple(f);
  EXPECT_EQ(f.Doppie, 3);
  EXPECT_EQ(f.Triple, 3);
  f.Triple = 1;
  AccoppiaDoppieTriple(f);
  // With one triple the three doubles are left as they are.
  EXPECT_EQ(f.Doppie, 3);  // nothing to give way to
  // ControllaFormato returns an empty string for an accepted format and a message otherwise.
  EXPECT_NE(ControllaFormato({3, 3, 1, 4, 3, 1}), "");
  EXPECT_NE(ControllaFormato({2, 3, 1, 0, 0, 1}), "");
  EXPECT_NE(ControllaFormato({3, 3, 1, 0, 0, 11}), "");
  EXPECT_EQ(ControllaFormato({6, 6, 3, 6, 0, 10}), "");
}

TEST(SchedineAutomatiche, EffectiveForecast) {
  // "1" has no percentage, so under the percentages only "X" and "2" stay.
  TValoreSegni p{0, 60, 40};
  const TFontiSchedine fonti = Fonti("1X 1 X2 . 1X2 2 1 1 1 1 1 1 0-0+A . 1-0", p);
  const T_Colonna tutto = PronosticoEffettivo(fonti.Pronostico, fonti.Picchetto, false, false);
  const T_Colonna pron = PronosticoEffettivo(fonti.Pronostico, fonti.Picchetto, true, false);
  const T_Colonna pic = PronosticoEffettivo(fonti.Pronostico, fonti.Picchetto, false, true);
  const T_Colonna entrambi = PronosticoEffettivo(fonti.Pronostico, fonti.Picchetto, true, true);
  for (int slot : kSlot) {
    const auto i = static_cast<std::size_t>(slot);
    // With neither source applied every slot gets the same value, 7, whatever the forecast holds.
    EXPECT_EQ(tutto.Segni[i], 7);
    EXPECT_EQ(pron.Segni[i], fonti.Pronostico.Segni[i]);
    EXPECT_EQ(pic.Segni[i], kSegnoX | kSegno2);
    // Both sources together keep only the forecast's signs that also have a percentage.
    EXPECT_EQ(entrambi.Segni[i], fonti.Pronostico.Segni[i] & (kSegnoX | kSegno2));
  }
  for (std::size_t w = 1; w <= 3; ++w) {
    // With no forecast applied, the three outcome slots allow every outcome.
    EXPECT_EQ(tutto.Risultati[w], 0xFFFF);
    EXPECT_EQ(pron.Risultati[w], fonti.Pronostico.Risultati[w]);
  }
}

TEST(GenerazioneColonne, AmountsAndTheRandomSource) {
  // The amount text has a comma for decimals and dots for thousands. It always shows two decimals,
  // and 0.005 rounds up to 0,01.
  EXPECT_EQ(TestoImporto(2), "2,00");
  EXPECT_EQ(TestoImporto(1234.5), "1.234,50");
  EXPECT_EQ(TestoImporto(1234567.891), "1.234.567,89");
  EXPECT_EQ(TestoImporto(0.005), "0,01");

  // Every value of a small range comes out, evenly, and nothing outside it.
  TGeneratoreCasuale caso(1);
  std::array<int, 7> conta{};
  for (int i = 0; i < 70000; ++i) {
    // Intero includes both ends of the range, here 3 and 9.
    const int x = caso.Intero(3, 9);
    ASSERT_GE(x, 3);
    ASSERT_LE(x, 9);
    ++conta[static_cast<std::size_t>(x - 3)];
  }
  // 70000 draws over seven values expect 10000 each. One standard deviation is about 93, so 500 is
  // the bound.
  for (int c : conta) EXPECT_NEAR(c, 10000, 500);  // five standard deviations
  TGeneratoreCasuale a(1), b(1);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Intero(1, 100), b.Intero(1, 100));
  // Two seeds read back to back from the clock must differ.
  EXPECT_NE(TGeneratoreCasuale::SemeDaOrologio(), TGeneratoreCasuale::SemeDaOrologio());
}
