// A damaged conditions' section (cut short or with bytes changed) must never
// crash the program: it loads what it can, answers false when cut short, and
// what it loaded can still be prepared, judged, explained and saved.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/Aiuti.h"
#include "tests/ProvaCondizioni.h"

using namespace calvendo;
using namespace calvendo::test;

namespace {

const char* const kColonne[] = {"111XXX222111", "1X21X21X21X2", "XXXXXXXXXXXX", "2222......11"};

// Uses whatever a load left in the system.
void Usa(TCondizionamenti& s) {
  s.Gestore.Prepara();
  for (const char* c : kColonne) s.Gestore.VerificaCondizioni(ColonnaSegni(c));
  s.Gestore.DebugCondizioni(ColonnaSegni(kColonne[0]), true);
  s.Gestore.DebugCondizioni(ColonnaSegni(kColonne[1]), false);
}

std::vector<std::uint8_t> SezioneEsempio(const TCartellaTemporanea& dir) {
  TSistemaProva sp;
  RiempiEsempio(sp.S);
  {
    TFileBinario f(dir / "esempio", TFileBinario::Modo::Scrittura);
    EXPECT_TRUE(SalvaSezione(sp.S, f));
  }
  return ByteDelFile(dir / "esempio");
}

}  // namespace

TEST(Robustezza, EveryTruncationOfASectionAnswersFalse) {
  TCartellaTemporanea dir;
  const auto dati = SezioneEsempio(dir);
  ASSERT_GT(dati.size(), 20000u);
  const auto percorso = dir / "tagliata";
  ScriviByte(percorso, dati);
  TSistemaProva sp;
  for (std::size_t n = dati.size() + 1; n-- > 0;) {
    std::filesystem::resize_file(percorso, n);
    TFileBinario f(percorso, TFileBinario::Modo::Lettura);
    ASSERT_EQ(CaricaSezione(sp.S, f), n == dati.size()) << n;
    if (n % 97 == 0) Usa(sp.S);
  }
}

TEST(Robustezza, ChangedBytesNeverCrashAndWhatLoadsSavesStably) {
  TCartellaTemporanea dir;
  const auto dati = SezioneEsempio(dir);
  std::mt19937 rng(12345);
  std::uniform_int_distribution<std::size_t> posizione(0, dati.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255), quanti(1, 8);
  int caricate = 0;
  for (int prova = 0; prova < 1500; ++prova) {
    auto d = dati;
    const int n = quanti(rng);
    for (int k = 0; k < n; ++k) {
      // Half of the changes hit the conditions' part, where the variable
      // records are.
      const std::size_t p = k % 2 == 0 ? posizione(rng) % 2700 : posizione(rng);
      d[p] = static_cast<std::uint8_t>(byte(rng));
    }
    ScriviByte(dir / "d", d);
    TSistemaProva sp;
    bool ok = false;
    {
      TFileBinario f(dir / "d", TFileBinario::Modo::Lettura);
      ok = CaricaSezione(sp.S, f);
    }
    Usa(sp.S);
    if (!ok) continue;
    ++caricate;
    // A section that loaded saves and loads again, and from then on it
    // stays the same byte for byte.
    {
      TFileBinario f(dir / "1", TFileBinario::Modo::Scrittura);
      ASSERT_TRUE(SalvaSezione(sp.S, f));
    }
    TSistemaProva di_nuovo;
    {
      TFileBinario f(dir / "1", TFileBinario::Modo::Lettura);
      ASSERT_TRUE(CaricaSezione(di_nuovo.S, f)) << prova;
    }
    {
      TFileBinario f(dir / "2", TFileBinario::Modo::Scrittura);
      ASSERT_TRUE(SalvaSezione(di_nuovo.S, f));
    }
    ASSERT_EQ(ByteDelFile(dir / "2"), ByteDelFile(dir / "1")) << prova;
  }
  EXPECT_GT(caricate, 100);
}

TEST(Robustezza, DamagedCountsAndCodesAreRefusedQuickly) {
  TCartellaTemporanea dir;
  const auto dati = SezioneEsempio(dir);
  const std::size_t superLink = dati.size() - (5 + 2 * 4475);
  struct {
    const char* nome;
    std::size_t posizione;
    std::vector<std::uint8_t> byte;
  } casi[] = {
      {"a huge count of super links", superLink + 1, {0xFF, 0xFF, 0xFF, 0x7F}},
      {"a negative count of super links", superLink + 1, {0x00, 0x00, 0x00, 0x80}},
      {"a count one too many", superLink + 1, {3, 0, 0, 0}},
      {"an interval count beyond 43", 79 + 79 + 2 + 688, {0xFF, 0x7F}},
      {"a negative interval count", 79 + 79 + 2 + 688, {0x00, 0x80}},
      {"a link letter out of range", 79 + 79 + 2 + 690, {0xFF}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    auto d = dati;
    std::copy(c.byte.begin(), c.byte.end(), d.begin() + static_cast<std::ptrdiff_t>(c.posizione));
    ScriviByte(dir / "d", d);
    TSistemaProva sp;
    bool ok = false;
    {
      TFileBinario f(dir / "d", TFileBinario::Modo::Lettura);
      ok = CaricaSezione(sp.S, f);
    }
    EXPECT_LE(sp.S.SuperLink.ListaSuperLink.size(), 3u);
    EXPECT_GE(sp.S.SuperLink.ListaSuperLink.size(), 1u);
    if (c.posizione == superLink + 1) {
      EXPECT_FALSE(ok);
    }
    Usa(sp.S);
  }
}

TEST(Robustezza, GroupsNestDeeplyButNotAsDeepAsADamagedFileClaims) {
  TCartellaTemporanea dir;
  // A Quadro's record after its code byte: state, then d Quadros each
  // opening the next one, then all their end bytes.
  auto annidati = [](std::size_t d) {
    std::vector<std::uint8_t> b = {1};
    for (std::size_t i = 0; i < d; ++i) b.insert(b.end(), {12, 1});
    b.insert(b.end(), d + 1, kFineLista);
    return b;
  };
  auto carica = [&](std::size_t d) {
    ScriviByte(dir / "q", annidati(d));
    TSistemaProva sp;
    TFileBinario f(dir / "q", TFileBinario::Modo::Lettura);
    auto& quadro = Cond<TProvaGruppo>(sp.S.Gestore, 12);
    const bool ok = quadro.Carica(f);
    sp.S.Gestore.Prepara();
    sp.S.Gestore.VerificaCondizioni(ColonnaSegni("111XXX222111"));
    return ok;
  };
  EXPECT_TRUE(carica(60));
  EXPECT_FALSE(carica(300000));
}
