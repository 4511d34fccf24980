#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "document/Schedina.h"
#include "tests/Aiuti.h"

using namespace calvendo;
using calvendo::test::P;
using calvendo::test::TCartellaTemporanea;

namespace {

std::string LeggiTutto(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void ScriviByte(const std::filesystem::path& f, const std::string& byte) {
  std::ofstream out(f, std::ios::binary);
  out << byte;
}

// Records compared byte for byte, bytes after the texts included.
template <class T>
bool Uguali(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

unsigned char Byte(const std::string& s, std::size_t i) {
  return static_cast<unsigned char>(s.at(i));
}

// Offset in the ticket file of the home name of a position (1..30).
std::size_t OffsetCasa(int pos) {
  return 4 + static_cast<std::size_t>(pos - 1) * 62;
}

// A ticket with names on the first and last match of every section, an
// accented name, a full-length name and stale bytes after a short one.
T_Schedina SchedinaDiProva() {
  T_Schedina s{};
  PartitaSchedina(s, 1).SquadraCasa.Imposta("Milan");
  PartitaSchedina(s, 1).SquadraFuoriCasa.Imposta("Inter");
  PartitaSchedina(s, 6).SquadraCasa.Imposta("Città di Castello");
  PartitaSchedina(s, 7).SquadraCasa.Imposta("Juventus");
  PartitaSchedina(s, 7).SquadraFuoriCasa.Imposta("Roma");
  PartitaSchedina(s, 12).SquadraFuoriCasa.Imposta(std::string(30, 'Z'));
  PartitaSchedina(s, 15).SquadraCasa.Imposta("Real");
  PartitaSchedina(s, 15).SquadraFuoriCasa.Imposta("Barça");
  // A name shortened in memory keeps its old bytes after the text.
  auto& t = PartitaSchedina(s, 13).SquadraCasa;
  t.Imposta("Lazio Roma");
  t.Lunghezza = 5;
  return s;
}

}  // namespace

TEST(Schedina, RecordSizesAndOffsets) {
  EXPECT_EQ(sizeof(TTestoCorto<30>), 31u);
  EXPECT_EQ(offsetof(TPartitaSchedina, SquadraCasa), 0u);
  EXPECT_EQ(offsetof(TPartitaSchedina, SquadraFuoriCasa), 31u);
  EXPECT_EQ(sizeof(T_Schedina), 30u * 62u);
  EXPECT_EQ(kDimensioneFileSchedina, 1864u);
  EXPECT_EQ(offsetof(TValoreSegni, SegnoX), 4u);
  EXPECT_EQ(offsetof(TValoreSegni, Segno2), 8u);
  EXPECT_EQ(sizeof(T_Valori), 240u);
}

TEST(Schedina, FileLayoutAndByteExactRoundTrip) {
  TCartellaTemporanea dir;
  const T_Schedina s = SchedinaDiProva();
  const auto file = dir / "prova.Bsc";
  std::string errore;
  ASSERT_TRUE(SalvaFileSchedina(file, 0x01020304, s, &errore)) << errore;

  const std::string b = LeggiTutto(file);
  ASSERT_EQ(b.size(), 1864u);
  // Contest number, little-endian.
  EXPECT_EQ(Byte(b, 0), 0x04);
  EXPECT_EQ(Byte(b, 1), 0x03);
  EXPECT_EQ(Byte(b, 2), 0x02);
  EXPECT_EQ(Byte(b, 3), 0x01);
  // Match 1 at position 1: offset 4 home, 35 away.
  EXPECT_EQ(Byte(b, 4), 5);
  EXPECT_EQ(b.substr(5, 5), "Milan");
  EXPECT_EQ(Byte(b, 35), 5);
  EXPECT_EQ(b.substr(36, 5), "Inter");
  // Match 6 at position 6 (offset 314), in Windows-1252: "à" is one byte 0xE0.
  ASSERT_EQ(OffsetCasa(6), 314u);
  EXPECT_EQ(Byte(b, 314), 17);
  EXPECT_EQ(Byte(b, 314 + 1 + 4), 0xE0);
  // Match 7 is position 11: offset 4 + 10 * 62 = 624; positions 7-10 are zero.
  ASSERT_EQ(OffsetCasa(11), 624u);
  EXPECT_EQ(Byte(b, 624), 8);
  EXPECT_EQ(b.substr(625, 8), "Juventus");
  EXPECT_EQ(b.substr(OffsetCasa(7), 4 * 62), std::string(4 * 62, '\0'));
  // Match 12 (position 16) away: a full 30-character name ends at offset 1023.
  EXPECT_EQ(Byte(b, OffsetCasa(16) + 31), 30);
  EXPECT_EQ(b.substr(OffsetCasa(16) + 32, 30), std::string(30, 'Z'));
  // Match 13 (position 21): length 5, then the stale bytes of "Lazio Roma".
  EXPECT_EQ(Byte(b, OffsetCasa(21)), 5);
  EXPECT_EQ(b.substr(OffsetCasa(21) + 1, 10), "Lazio Roma");
  // Match 15 (position 23, offset 1368): away "Barça" with 0xE7.
  ASSERT_EQ(OffsetCasa(23), 1368u);
  EXPECT_EQ(Byte(b, 1368 + 31), 5);
  EXPECT_EQ(Byte(b, 1368 + 32 + 3), 0xE7);
  EXPECT_EQ(b.substr(OffsetCasa(24)), std::string(1864 - OffsetCasa(24), '\0'));

  std::int32_t numero = 0;
  T_Schedina letta{};
  ASSERT_TRUE(CaricaFileSchedina(file, numero, letta, &errore)) << errore;
  EXPECT_EQ(numero, 0x01020304);
  EXPECT_TRUE(Uguali(letta, s));
  EXPECT_EQ(PartitaSchedina(letta, 6).SquadraCasa.Testo(), "Città di Castello");
  EXPECT_EQ(PartitaSchedina(letta, 13).SquadraCasa.Testo(), "Lazio");

  // Saving what was read gives the same bytes; nothing is left beside the file.
  ASSERT_TRUE(SalvaFileSchedina(dir / "copia.Bsc", numero, letta));
  EXPECT_EQ(LeggiTutto(dir / "copia.Bsc"), b);
  int nella_cartella = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Percorso())) {
    ++nella_cartella;
  }
  EXPECT_EQ(nella_cartella, 2);
}

TEST(Schedina, DefaultAndNegativeTicketRoundTrip) {
  TCartellaTemporanea dir;
  struct Caso {
    std::int32_t numero;
    const char* byte;  // the 4 bytes of the contest number
  };
  for (const Caso& c : {Caso{1, "\x01\x00\x00\x00"}, Caso{-2, "\xFE\xFF\xFF\xFF"}}) {
    SCOPED_TRACE(c.numero);
    const auto file = dir / "vuota.Bsc";
    ASSERT_TRUE(SalvaFileSchedina(file, c.numero, T_Schedina{}));
    const std::string b = LeggiTutto(file);
    EXPECT_EQ(b, std::string(c.byte, 4) + std::string(1860, '\0'));
    std::int32_t numero = 99;
    T_Schedina letta = SchedinaDiProva();
    ASSERT_TRUE(CaricaFileSchedina(file, numero, letta));
    EXPECT_EQ(numero, c.numero);
    EXPECT_TRUE(Uguali(letta, T_Schedina{}));
  }
}

TEST(Schedina, ShortDamagedOrMissingFilesAreRefusedAndChangeNothing) {
  TCartellaTemporanea dir;
  const auto buono = dir / "buono.Bsc";
  ASSERT_TRUE(SalvaFileSchedina(buono, 77, SchedinaDiProva()));
  const std::string b = LeggiTutto(buono);
  const auto file = dir / "rotto.Bsc";
  const T_Schedina prima = SchedinaDiProva();

  auto rifiutato = [&](const std::string& contenuto) {
    ScriviByte(file, contenuto);
    std::int32_t numero = 5;
    T_Schedina s = prima;
    std::string errore;
    const bool ok = CaricaFileSchedina(file, numero, s, &errore);
    EXPECT_EQ(numero, 5);
    EXPECT_TRUE(Uguali(s, prima));
    EXPECT_FALSE(errore.empty());
    return !ok;
  };
  // Cut inside the contest number, inside the first entry byte by byte, then
  // across the rest up to one byte short of a whole ticket.
  std::vector<std::size_t> tagli;
  for (std::size_t n = 0; n <= 70; ++n) tagli.push_back(n);
  for (std::size_t n = 71; n < b.size(); n += 37) tagli.push_back(n);
  tagli.push_back(b.size() - 1);
  for (std::size_t n : tagli) {
    EXPECT_TRUE(rifiutato(b.substr(0, n))) << "cut at " << n;
  }
  // A name longer than its 30 bytes, home or away, first or last entry.
  for (std::size_t offset :
       {OffsetCasa(1), OffsetCasa(1) + 31, OffsetCasa(30), OffsetCasa(30) + 31}) {
    std::string d = b;
    d[offset] = static_cast<char>(31);
    EXPECT_TRUE(rifiutato(d)) << "length byte at " << offset;
    d[offset] = static_cast<char>(255);
    EXPECT_TRUE(rifiutato(d)) << "length byte at " << offset;
  }
  // A missing file.
  std::int32_t numero = 5;
  T_Schedina s = prima;
  std::string errore;
  EXPECT_FALSE(CaricaFileSchedina(dir / "manca.Bsc", numero, s, &errore));
  EXPECT_NE(errore.find("manca.Bsc"), std::string::npos);
  EXPECT_EQ(numero, 5);

  // Exactly 30 characters is a good name; bytes after the ticket are ignored.
  std::string lungo = b;
  lungo[OffsetCasa(30)] = static_cast<char>(30);
  ScriviByte(file, lungo + "coda");
  ASSERT_TRUE(CaricaFileSchedina(file, numero, s));
  EXPECT_EQ(numero, 77);
  EXPECT_EQ(s[30].SquadraCasa.Lunghezza, 30);
}

TEST(Schedina, AFailedSaveKeepsThePreviousFile) {
  TCartellaTemporanea dir;
  const auto file = dir / "buono.Bsc";
  ASSERT_TRUE(SalvaFileSchedina(file, 12, SchedinaDiProva()));
  const std::string prima = LeggiTutto(file);

  // The disk refuses anything past 1000 bytes: the ticket cannot be written.
  rlimit vecchio{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &vecchio), 0);
  const auto gestore = std::signal(SIGXFSZ, SIG_IGN);
  rlimit stretto = vecchio;
  stretto.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &stretto), 0);
  std::string errore;
  const bool salvato = SalvaFileSchedina(file, 13, T_Schedina{}, &errore);
  ::setrlimit(RLIMIT_FSIZE, &vecchio);
  std::signal(SIGXFSZ, gestore);

  EXPECT_FALSE(salvato);
  EXPECT_FALSE(errore.empty());
  EXPECT_EQ(LeggiTutto(file), prima);
  int nella_cartella = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Percorso())) {
    ++nella_cartella;
  }
  EXPECT_EQ(nella_cartella, 1);

  // A folder that does not exist: false and a reason.
  errore.clear();
  EXPECT_FALSE(SalvaFileSchedina(dir / "manca" / "x.Bsc", 1, T_Schedina{}, &errore));
  EXPECT_NE(errore.find("manca"), std::string::npos);
}

TEST(Schedina, SystemFileRecordsChainAndCheckTheForecast) {
  TCartellaTemporanea dir;
  const auto file = dir / "blocchi.bin";
  const T_Colonna pronostico = P("1X 2 X2 1 . 1X2 1 X . 2 1X 12 0-0+A 1-2 .");
  T_Valori valori{};
  valori[1] = {10, -20, 30};
  valori[16] = {7, 8, 9};
  T_Valori picchetto{};
  picchetto[11] = {50, 30, 20};
  {
    TFileBinario f(file, TFileBinario::Modo::Scrittura);
    ASSERT_TRUE(ScriviNumeroConcorso(f, 42) && ScriviSchedina(f, SchedinaDiProva()) &&
                ScriviPronostico(f, pronostico) && ScriviValori(f, valori) &&
                ScriviValori(f, picchetto));
  }
  const std::string b = LeggiTutto(file);
  ASSERT_EQ(b.size(), 4u + 1860u + 40u + 240u + 240u);
  // Valori at 1904: entry 1 "X" = -20 at 1908; entry 16 at 1904 + 15 * 12.
  std::int32_t x = 0;
  std::memcpy(&x, b.data() + 1908, 4);
  EXPECT_EQ(x, -20);
  std::memcpy(&x, b.data() + 1904 + 15 * 12 + 8, 4);
  EXPECT_EQ(x, 9);
  EXPECT_EQ(Byte(b, 1864), 1 | 2);  // the forecast's first sign

  {
    TFileBinario f(file, TFileBinario::Modo::Lettura);
    std::int32_t numero = 0;
    T_Schedina s{};
    T_Colonna c{};
    T_Valori v{}, p{};
    ASSERT_TRUE(LeggiNumeroConcorso(f, numero) && LeggiSchedina(f, s) && LeggiPronostico(f, c) &&
                LeggiValori(f, v) && LeggiValori(f, p));
    EXPECT_EQ(numero, 42);
    EXPECT_TRUE(Uguali(s, SchedinaDiProva()));
    EXPECT_EQ(c, pronostico);
    EXPECT_TRUE(Uguali(v, valori));
    EXPECT_TRUE(Uguali(p, picchetto));
    T_Valori oltre = valori;
    EXPECT_FALSE(LeggiValori(f, oltre));  // end of file
    EXPECT_TRUE(Uguali(oltre, valori));
  }

  // Damaged forecasts: marks where no match is, or a sign mask above 7.
  struct Caso {
    int pos;
    unsigned maschera;
  };
  for (const Caso& k : {Caso{1, 8}, Caso{7, 1}, Caso{20, 4}, Caso{24, 1}, Caso{30, 0x8000}}) {
    SCOPED_TRACE(k.pos);
    T_Colonna rotto = pronostico;
    rotto.ImpostaMaschera(k.pos, k.maschera);
    {
      TFileBinario f(file, TFileBinario::Modo::Scrittura);
      ASSERT_TRUE(f.Scrivi(rotto));
    }
    TFileBinario f(file, TFileBinario::Modo::Lettura);
    T_Colonna c{};
    EXPECT_FALSE(LeggiPronostico(f, c));
    EXPECT_EQ(c, T_Colonna{});
  }
}

TEST(Schedina, LastTicketAtClose) {
  TCartellaTemporanea dir;
  TCartelle cartelle;
  cartelle.Schedine = dir.Percorso();
  const auto file = PercorsoUltimaSchedina(cartelle);
  EXPECT_EQ(file, dir.Percorso() / "ultimasch.Tsc");

  // No stored ticket counts as contest 0.
  EXPECT_EQ(ConcorsoUltimaSchedina(file), 0);
  EXPECT_EQ(AzioneUltimaSchedina(file, 0), TAzioneUltimaSchedina::Salva);
  EXPECT_EQ(AzioneUltimaSchedina(file, -1), TAzioneUltimaSchedina::Chiedi);

  ASSERT_TRUE(SalvaFileSchedina(file, 13, SchedinaDiProva()));
  struct Caso {
    std::int32_t inMemoria;
    TAzioneUltimaSchedina attesa;
  };
  for (const Caso& c :
       {Caso{12, TAzioneUltimaSchedina::Chiedi}, Caso{13, TAzioneUltimaSchedina::Salva},
        Caso{14, TAzioneUltimaSchedina::Salva}}) {
    EXPECT_EQ(AzioneUltimaSchedina(file, c.inMemoria), c.attesa) << c.inMemoria;
  }
  // Deciding reads only: the stored ticket is still contest 13.
  EXPECT_EQ(ConcorsoUltimaSchedina(file), 13);

  // Only the first 4 bytes matter; fewer than 4 hold no contest.
  ScriviByte(file, std::string("\x0A\x00\x00\x00", 4));
  EXPECT_EQ(ConcorsoUltimaSchedina(file), 10);
  ScriviByte(file, "\x0A");
  EXPECT_EQ(ConcorsoUltimaSchedina(file), 0);

  // A stored "ticket" that cannot be read is left alone.
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  EXPECT_EQ(ConcorsoUltimaSchedina(file), std::nullopt);
  EXPECT_EQ(AzioneUltimaSchedina(file, 100), TAzioneUltimaSchedina::Nessuna);
}

TEST(Percentuali, RowsArePutRight) {
  struct Caso {
    TRigaCelle celle;
    TValoreSegni entrata;
    TRigaCelle mostrate;
  };
  // Worked by hand: "2" = 100 - "1" - "X" once "1" <= 100 and "1" + "X" <= 100.
  const Caso casi[] = {
      {{"70", "40", ""}, {70, 30, 0}, {"70", "30", ""}},
      {{"150", "", ""}, {100, 0, 0}, {"100", "", ""}},
      {{"", "60", ""}, {0, 60, 40}, {"", "60", "40"}},
      {{"", "", "50"}, {0, 0, 100}, {"", "", "100"}},  // "2" alone becomes 100
      {{"30", "20", "50"}, {30, 20, 50}, {"30", "20", "50"}},
      {{"30", "20", "10"}, {30, 20, 50}, {"30", "20", "50"}},
      {{"50", "50", "50"}, {50, 50, 0}, {"50", "50", ""}},
      {{"100", "20", ""}, {100, 0, 0}, {"100", "", ""}},
      {{"999", "999", "999"}, {100, 0, 0}, {"100", "", ""}},
      {{"+40", "", ""}, {40, 0, 60}, {"+40", "", "60"}},
      {{" 25 ", "x", "1.5"}, {25, 0, 75}, {" 25 ", "x", "75"}},  // invalid cells count 0
      {{"-10", "50", ""}, {0, 50, 50}, {"-10", "50", "50"}},     // negatives count 0
      // Rows adding up to 0 are emptied.
      {{"", "", ""}, {0, 0, 0}, {"", "", ""}},
      {{"0", "0", "0"}, {0, 0, 0}, {"", "", ""}},
      {{"-", ".", "-5"}, {0, 0, 0}, {"", "", ""}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.celle.Segno1 + "|" + c.celle.SegnoX + "|" + c.celle.Segno2);
    TRigaCelle riga = c.celle;
    const TValoreSegni e = CorreggiRigaPercentuali(riga);
    EXPECT_EQ(e.Segno1, c.entrata.Segno1);
    EXPECT_EQ(e.SegnoX, c.entrata.SegnoX);
    EXPECT_EQ(e.Segno2, c.entrata.Segno2);
    EXPECT_EQ(riga, c.mostrate);
    // Reading the shown row again changes nothing.
    TRigaCelle ancora = riga;
    const TValoreSegni e2 = CorreggiRigaPercentuali(ancora);
    EXPECT_EQ(e2.Segno1, e.Segno1);
    EXPECT_EQ(e2.SegnoX, e.SegnoX);
    EXPECT_EQ(e2.Segno2, e.Segno2);
    EXPECT_EQ(ancora, riga);
  }
}

TEST(Percentuali, GridsMapRowsToSignPositions) {
  TCelleGriglia celle{};
  celle[0] = {"70", "40", ""};   // match 1
  celle[5] = {"", "60", ""};     // match 6
  celle[6] = {"150", "", ""};    // match 7 = position 11
  celle[11] = {"20", "20", ""};  // match 12 = position 16
  const T_Valori p = LeggiPercentuali(celle);
  EXPECT_EQ(p[1].SegnoX, 30);
  EXPECT_EQ(p[6].Segno2, 40);
  EXPECT_EQ(p[11].Segno1, 100);
  EXPECT_EQ(p[16].Segno2, 60);
  EXPECT_EQ(celle[0].SegnoX, "30");
  EXPECT_EQ(celle[6].Segno1, "100");
  for (int pos : {2, 7, 8, 9, 10, 12, 17, 20}) {
    EXPECT_EQ(p[static_cast<std::size_t>(pos)].Segno1 + p[static_cast<std::size_t>(pos)].SegnoX +
                  p[static_cast<std::size_t>(pos)].Segno2,
              0)
        << pos;
  }

  // Back into the grids: zero cells empty, the rest as decimal text.
  const TCelleGriglia mostrate = CelleDaValori(p);
  EXPECT_EQ(mostrate[0], (TRigaCelle{"70", "30", ""}));
  EXPECT_EQ(mostrate[6], (TRigaCelle{"100", "", ""}));
  EXPECT_EQ(mostrate[1], TRigaCelle{});

  // Values are free numbers: stored as they are, negatives too.
  T_Valori v{};
  v[3] = {-5, 0, 1234};
  v[14] = {1, 2, 300};
  const TCelleGriglia cv = CelleDaValori(v);
  EXPECT_EQ(cv[2], (TRigaCelle{"-5", "", "1234"}));
  EXPECT_EQ(cv[9], (TRigaCelle{"1", "2", "300"}));  // match 10 = position 14
  EXPECT_TRUE(Uguali(LeggiValoriCelle(cv), v));
}

TEST(Percentuali, LightsAndForecastCompleteness) {
  T_Valori v{};
  for (int m = 1; m <= 12; ++m) {
    v[static_cast<std::size_t>(PosizioneDiPartita(m))].Segno2 = m;
  }
  EXPECT_TRUE(ValoriCompleti(v));
  T_Valori manca = v;
  manca[16] = {};        // match 12
  manca[7] = {1, 1, 1};  // a position without a match does not stand in for it
  EXPECT_FALSE(ValoriCompleti(manca));
  EXPECT_FALSE(ValoriCompleti(T_Valori{}));

  struct Caso {
    const char* pronostico;
    int lunghezza;
    bool completo;
  };
  const Caso casi[] = {
      {"1 X 2 . . . 1 X 2 . . . 0-0 . .", 7, true},
      {"1 X 2 . . . 1 X 2 . . . 0-0 . .", 8, false},
      {"1 X . . . . 1 X 2 1 . . 0-0 . .", 7, false},    // 2 in section 1
      {"1 X 2 . . . 1 X . . . . 0-0 1-1 .", 7, false},  // 2 in section 2
      {"1 X 2 1 . . 1 X 2 1 . . . . .", 7, false},      // none in section 3
      {"1X2 X 2 1 2 1 1 X 2 1 2 1 0-0 1-1 A", 15, true},
  };
  for (const Caso& c : casi) {
    EXPECT_EQ(PronosticoGlobaleCompleto(P(c.pronostico), c.lunghezza), c.completo)
        << c.pronostico << " @" << c.lunghezza;
  }
}

TEST(Percentuali, KeysAndContestNumber) {
  struct Tasto {
    char tasto;
    std::size_t nellaCella;
    std::size_t massimo;
    bool ammesso;
  };
  const Tasto tasti[] = {
      {'7', 2, kCaratteriCellaPercentuale, true},
      {'7', 3, kCaratteriCellaPercentuale, false},
      {'7', 3, kCaratteriCellaValore, true},
      {'7', 4, kCaratteriCellaValore, false},
      {'\b', 3, kCaratteriCellaPercentuale, true},
      {'\t', 9, 3, true},
      {'\x1b', 9, 3, true},
      {'-', 3, 3, true},
      {'.', 3, 3, true},
      {'a', 0, 3, false},
      {' ', 0, 3, false},
      {'+', 0, 3, false},
  };
  for (const Tasto& t : tasti) {
    EXPECT_EQ(TastoAmmesso(t.tasto, t.nellaCella, t.massimo), t.ammesso)
        << static_cast<int>(t.tasto) << " with " << t.nellaCella;
  }

  EXPECT_EQ(NumeroConcorsoDaTesto(" 12 "), 12);
  EXPECT_EQ(NumeroConcorsoDaTesto("-3"), -3);
  EXPECT_EQ(NumeroConcorsoDaTesto(""), std::nullopt);
  EXPECT_EQ(NumeroConcorsoDaTesto("12a"), std::nullopt);
  EXPECT_EQ(NumeroConcorsoDaTesto("1.5"), std::nullopt);
  EXPECT_EQ(NumeroConcorsoDaTesto("99999999999"), std::nullopt);
}

TEST(Schedina, MatchSelectionTexts) {
  T_Schedina s{};
  PartitaSchedina(s, 1).SquadraCasa.Imposta("Milan");
  PartitaSchedina(s, 1).SquadraFuoriCasa.Imposta("inter");
  PartitaSchedina(s, 2).SquadraCasa.Imposta("Solo casa");  // half a match: left out
  PartitaSchedina(s, 3).SquadraCasa.Imposta("  ");
  PartitaSchedina(s, 3).SquadraFuoriCasa.Imposta("Roma");
  PartitaSchedina(s, 7).SquadraCasa.Imposta("  juve ");
  PartitaSchedina(s, 7).SquadraFuoriCasa.Imposta("città");
  PartitaSchedina(s, 15).SquadraCasa.Imposta("Real");
  PartitaSchedina(s, 15).SquadraFuoriCasa.Imposta("Barça");
  s[8].SquadraCasa.Imposta("Fuori posto");  // no match at position 8
  s[8].SquadraFuoriCasa.Imposta("Fuori posto");
  EXPECT_EQ(TestiIncontri(s),
            (std::vector<std::string>{"MILAN-INTER", "JUVE-CITTÀ", "REAL-BARÇA"}));

  // Ten chosen matches: matches 11-15 are emptied; positions without a match
  // are not the selection's.
  std::vector<std::string> scelti;
  for (int i = 1; i <= 9; ++i) scelti.push_back("CASA" + std::to_string(i) + "-OSPITE");
  scelti.push_back("A-B-C");
  ImpostaIncontri(s, scelti);
  EXPECT_EQ(PartitaSchedina(s, 1).SquadraCasa.Testo(), "CASA1");
  EXPECT_EQ(PartitaSchedina(s, 7).SquadraCasa.Testo(), "CASA7");
  EXPECT_EQ(s[11].SquadraCasa.Testo(), "CASA7");
  EXPECT_EQ(PartitaSchedina(s, 10).SquadraCasa.Testo(), "A");
  EXPECT_EQ(PartitaSchedina(s, 10).SquadraFuoriCasa.Testo(), "B-C");
  for (int m = 11; m <= 15; ++m)
    EXPECT_TRUE(Uguali(PartitaSchedina(s, m), TPartitaSchedina{})) << m;
  EXPECT_EQ(s[8].SquadraCasa.Testo(), "Fuori posto");

  // Long names are cut to 30 characters.
  ImpostaIncontri(s, {std::string(40, 'H') + "-" + std::string(35, 'A')});
  EXPECT_EQ(PartitaSchedina(s, 1).SquadraCasa.Testo(), std::string(30, 'H'));
  EXPECT_EQ(PartitaSchedina(s, 1).SquadraFuoriCasa.Testo(), std::string(30, 'A'));
  EXPECT_TRUE(Uguali(PartitaSchedina(s, 2), TPartitaSchedina{}));
}

TEST(Schedina, SwappingNamesAcrossSections) {
  T_Schedina s{};
  PartitaSchedina(s, 6).SquadraCasa.Imposta("Sesta");
  PartitaSchedina(s, 7).SquadraCasa.Imposta("Settima");
  PartitaSchedina(s, 7).SquadraFuoriCasa.Imposta("Ospite");
  ScambiaNomiPartite(s, 6, 7);
  EXPECT_EQ(s[11].SquadraCasa.Testo(), "Sesta");  // match 7 is position 11
  EXPECT_EQ(s[11].SquadraFuoriCasa.Testo(), "");
  EXPECT_EQ(s[6].SquadraCasa.Testo(), "Settima");
  EXPECT_EQ(s[6].SquadraFuoriCasa.Testo(), "Ospite");
}
