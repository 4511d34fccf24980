// The championship database: season files, standings, team names and
// aliases, match searches, "Campionati.info", and what a damaged file does.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "championships/Campionato.h"
#include "championships/GestoreCampionati.h"
#include "championships/InfoCampionati.h"
#include "model/Data.h"
#include "tests/Aiuti.h"

namespace calvendo {
namespace {

namespace fs = std::filesystem;
using test::TCartellaTemporanea;

// Collects each warning text in order instead of showing it, so tests can compare the exact
// messages and how many there are. The kind of warning is ignored.
class TAvvisiRaccolti final : public IAvvisi {
 public:
  void Mostra(TipoAvviso, std::string_view testo) override { Testi.emplace_back(testo); }
  std::vector<std::string> Testi;
};

// Creates the parent folders, then writes the bytes unchanged in binary mode.
void ScriviFile(const fs::path& file, const std::string& byte) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(byte.data(), static_cast<std::streamsize>(byte.size()));
}

std::string LeggiTutto(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Little-endian fields appended one after the other, as a season file holds
// them.
struct TByte {
  // Bytes are appended in call order. Each appender returns *this, so a whole file can be written
  // as one chain.
  std::string b;
  TByte& I32(std::int32_t v) {
    b.append(reinterpret_cast<const char*>(&v), 4);
    return *this;
  }
  TByte& U8(std::uint8_t v) {
    b += static_cast<char>(v);
    return *this;
  }
  TByte& F64(double v) {
    b.append(reinterpret_cast<const char*>(&v), 8);
    return *this;
  }
  // One match record is two 4-byte codes, three 1-byte fields, five zero bytes and an 8-byte date:
  // 4+4+3+5+8 = 24 bytes, the record size the season-file test checks.
  TByte& Partita(std::int32_t casa, std::int32_t fuori, std::uint8_t gc, std::uint8_t gf,
                 bool disputata, double data) {
    I32(casa).I32(fuori).U8(gc).U8(gf).U8(disputata ? 1 : 0);
    for (int i = 0; i < 5; ++i) U8(0);
    return F64(data);
  }
};

std::int32_t I32At(const std::string& b, std::size_t pos) {
  std::int32_t v = 0;
  // memcpy reads an int at any offset without alignment concerns.
  std::memcpy(&v, b.data() + pos, 4);
  return v;
}

// By default the match counts as played, with date 0.
TPartita P(int casa, int fuori, int gc, int gf, bool disputata = true, double data = 0) {
  TPartita p;
  p.Casa = casa;
  p.Fuori = fuori;
  p.GolCasa = static_cast<std::uint8_t>(gc);
  p.GolFuori = static_cast<std::uint8_t>(gf);
  p.Disputata = disputata;
  p.Data = data;
  return p;
}

TGiornata G(std::vector<TPartita> partite) {
  return TGiornata{std::move(partite)};
}

TNazione NazioneProva() {
  return TNazione{
      "Inghilterra",
      "Inghilterra",
      {TNomeAvvenimento{"Premier League", "Premier"}, TNomeAvvenimento{"Championship", "Champ"}}};
}

// A nation manager whose team k is nomi[k - 1], without files.
std::unique_ptr<TGestoreCampionati> GestoreCon(const fs::path& cartella,
                                               const std::vector<std::string>& nomi,
                                               const TNazione& nazione = NazioneProva(),
                                               int numero = 1) {
  auto g = std::make_unique<TGestoreCampionati>(cartella, nazione, numero);
  // Index 0 is a blank entry, so NomiSquadre[k] holds team code k. Each team gets its name as its
  // only alias.
  g->NomiSquadre.assign(1, TNomeSquadra{});
  for (std::size_t k = 0; k < nomi.size(); ++k) {
    g->NomiSquadre.push_back(TNomeSquadra{{nomi[k]}, static_cast<std::int32_t>(k + 1), 1});
  }
  return g;
}

// A season of the manager's championship c with those days, team names
// taken.
std::unique_ptr<TCampionato> Stagione(const TGestoreCampionati& g, int c, unsigned anno,
                                      int squadre, std::vector<TGiornata> giornate) {
  // Penalties start at zero, one per team.
  auto s = std::make_unique<TCampionato>(&g);
  s->Nazione = g.Nazione();
  s->Codice = c;
  s->Stagione = anno;
  s->NumeroSquadre = squadre;
  s->Penalizzazioni.assign(static_cast<std::size_t>(squadre), 0);
  s->Giornate = std::move(giornate);
  // AggiornaNomiSquadre runs last because the season's team names come from the matches of its
  // days, as the null-code test shows.
  s->AggiornaNomiSquadre();
  return s;
}

// ---------------------------------------------------------------------------
// Season file

TEST(FileStagione, LetturaDiUnFileCompostoAManoEScritturaIdentica) {
  TCartellaTemporanea dir;
  const double d1 = DataDaGiorno(2024, 8, 17);
  const double d2 = DataDaGiorno(2024, 8, 24);
  TByte f;
  f.I32(100).I32(4).U8(3).U8(1).U8(0);  // format, teams, points
  f.U8(0).U8(2).U8(0).U8(1);            // penalties
  f.I32(2).Partita(1, 2, 3, 1, true, d1).Partita(3, 4, 0, 0, true, d1 + 0.5);
  f.I32(0);  // an empty day
  f.I32(1).Partita(2, 3, 0, 0, false, d2);
  // The offsets of the format: header of 11 bytes + penalties, then days of
  // a count and 24-byte records.
  ASSERT_EQ(f.b.size(), 11u + 4 + (4 + 2 * 24) + 4 + (4 + 24));
  // Offset 11 + 4 = 15 holds the first day's match count, 19 holds the first record's home code,
  // and 19 + 24 = 43 holds the second record's home code. The whole file is 11 + 4 + 52 + 4 + 28 =
  // 99 bytes.
  ASSERT_EQ(I32At(f.b, 15), 2);
  ASSERT_EQ(I32At(f.b, 19), 1);
  ASSERT_EQ(I32At(f.b, 19 + 24), 3);

  const fs::path file = dir / "Inghilterra1_2024.dat";
  ScriviFile(file, f.b);
  auto g = GestoreCon(dir.Percorso(), {"Arsenal", "Chelsea", "Everton", "Burnley"});
  TCampionato s(g.get());
  std::string errore;
  ASSERT_TRUE(s.Carica(file, &errore)) << errore;
  EXPECT_EQ(s.NumeroSquadre, 4);
  EXPECT_EQ(s.Punti, (std::array<std::uint8_t, 3>{3, 1, 0}));
  EXPECT_EQ(s.Penalizzazioni, (std::vector<std::uint8_t>{0, 2, 0, 1}));
  ASSERT_EQ(s.Giornate.size(), 3u);
  EXPECT_EQ(s.Giornate[0].Partite[0], P(1, 2, 3, 1, true, d1));
  EXPECT_EQ(s.Giornate[0].Partite[1], P(3, 4, 0, 0, true, d1 + 0.5));
  EXPECT_TRUE(s.Giornate[1].Partite.empty());
  EXPECT_EQ(s.Giornate[2].Partite[0], P(2, 3, 0, 0, false, d2));
  // The names come out in alphabetical order, not code order: Burnley, with code 4, is second.
  EXPECT_EQ(s.NomiSquadreCampionato,
            (std::vector<std::string>{"Arsenal", "Burnley", "Chelsea", "Everton"}));

  const fs::path copia = dir / "copia.dat";
  ASSERT_TRUE(s.Salva(copia, &errore)) << errore;
  // Saving what was loaded must give back the hand-built bytes exactly, the empty day included.
  EXPECT_EQ(LeggiTutto(copia), f.b);
}

TEST(FileStagione, SalvataggioFallitoDiceIlNomeDelFile) {
  TCartellaTemporanea dir;
  // A season without a manager is enough here. The save fails on the missing folder, and the
  // message is "Errore : " followed by the full path.
  TCampionato s;
  const fs::path file = dir / "manca" / "SerieA_2024.dat";  // folder missing
  std::string errore;
  EXPECT_FALSE(s.Salva(file, &errore));
  EXPECT_EQ(errore, "Errore : " + file.string());
}

// A damaged season file never changes the season in memory.
TEST(FileStagione, FileDanneggiatiRifiutatiSenzaToccareLaStagione) {
  TCartellaTemporanea dir;
  auto g = GestoreCon(dir.Percorso(), {"Arsenal", "Chelsea"});
  TByte buono;
  buono.I32(100).I32(2).U8(3).U8(1).U8(0).U8(0).U8(0);
  buono.I32(1).Partita(1, 2, 1, 0, true, 45000);
  const fs::path fileBuono = dir / "buono.dat";
  ScriviFile(fileBuono, buono.b);

  TByte intestazione;
  // For two teams the header is 13 bytes: 4 + 4 + 3 points + 2 penalties.
  intestazione.I32(100).I32(2).U8(3).U8(1).U8(0).U8(0).U8(0);
  struct Caso {
    const char* nome;
    std::string byte;
  };
  // "penalizzazioni oltre la fine" claims 20 teams but holds only one penalty byte. "record
  // troncato" keeps 20 of the 24 record bytes. "conteggio assurdo" claims 0x7fffffff matches with
  // only one record present. "conteggio spezzato" leaves 2 bytes where the next day's 4-byte count
  // would start.
  const Caso casi[] = {
      {"vuoto", ""},
      {"intestazione troncata", TByte().I32(100).U8(4).b},
      {"penalizzazioni oltre la fine", TByte().I32(100).I32(20).U8(3).U8(1).U8(0).U8(0).b},
      {"squadre negative", TByte().I32(100).I32(-3).U8(3).U8(1).U8(0).b},
      {"giornata troncata", TByte(intestazione).I32(2).Partita(1, 2, 0, 0, true, 45000).b},
      {"record troncato", TByte(intestazione)
                              .I32(1)
                              .Partita(1, 2, 0, 0, true, 45000)
                              .b.substr(0, intestazione.b.size() + 4 + 20)},
      {"conteggio negativo", TByte(intestazione).I32(-1).b},
      {"conteggio assurdo", TByte(intestazione).I32(0x7fffffff).Partita(1, 2, 0, 0, true, 1).b},
      {"conteggio spezzato", TByte(intestazione).I32(0).U8(1).U8(0).b},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TAvvisiRaccolti avvisi;
    TCampionato s(g.get());
    std::string errore;
    ASSERT_TRUE(s.Carica(fileBuono, &errore)) << errore;
    // The copy taken after a good load is the reference. Each damaged load below must fail without
    // changing any of these fields.
    const TCampionato prima = s;
    const fs::path file = dir / "danneggiato.dat";
    ScriviFile(file, c.byte);
    EXPECT_FALSE(s.Carica(file, &errore, &avvisi));
    // Every failure message contains the path of the file.
    EXPECT_NE(errore.find(file.string()), std::string::npos) << errore;
    EXPECT_EQ(s.Giornate, prima.Giornate);
    EXPECT_EQ(s.Penalizzazioni, prima.Penalizzazioni);
    EXPECT_EQ(s.NumeroSquadre, prima.NumeroSquadre);
    EXPECT_EQ(s.NomiSquadreCampionato, prima.NomiSquadreCampionato);
  }
  TCampionato s(g.get());
  std::string errore;
  // A missing file also fails, and the message names the file.
  EXPECT_FALSE(s.Carica(dir / "assente.dat", &errore));
  EXPECT_NE(errore.find("assente.dat"), std::string::npos);
}

// A match of the first four days without a valid team is reported once and
// left out of the team names.
TEST(FileStagione, CodiceNulloNellePrimeGiornateSegnalato) {
  TCartellaTemporanea dir;
  auto g = GestoreCon(dir.Percorso(), {"Arsenal", "Chelsea", "Everton"});
  TByte f;
  // Three teams, so three penalty bytes follow the three point bytes.
  f.I32(100).I32(3).U8(3).U8(1).U8(0).U8(0).U8(0).U8(0);
  // The match with code 0 here and the one with code -2 on the next day are both bad, yet exactly
  // one warning comes out.
  f.I32(2).Partita(1, 2, 1, 0, true, 45000).Partita(0, 3, 1, 0, true, 45000);
  f.I32(1).Partita(3, -2, 1, 0, true, 45007);
  const fs::path file = dir / "f.dat";
  ScriviFile(file, f.b);
  TCampionato s(g.get());
  // Nation, year and series are set before loading because the warning text is built from them.
  s.Nazione = 1;
  s.Stagione = 2024;
  s.Codice = 1;
  TAvvisiRaccolti avvisi;
  // The load still succeeds, and a null error pointer is accepted.
  ASSERT_TRUE(s.Carica(file, nullptr, &avvisi));
  EXPECT_EQ(avvisi.Testi,
            (std::vector<std::string>{
                "Errore nel caricamento del campionato Inghilterra Anno 2024 Serie 1"}));
  // Everton, code 3, plays only in the two bad matches, so it is missing from the names.
  EXPECT_EQ(s.NomiSquadreCampionato, (std::vector<std::string>{"Arsenal", "Chelsea"}));
}

// ---------------------------------------------------------------------------
// Standings

TSquadrainClassifica Riga(int codice, int punti, int fatti, int subiti) {
  // Only the overall block is filled, and the ordering looks at no other block.
  TSquadrainClassifica r;
  r.Codice = codice;
  r.Rendimento[kTotale].Punti = punti;
  r.Rendimento[kTotale].GolFatti = fatti;
  r.Rendimento[kTotale].GolSubiti = subiti;
  return r;
}

TEST(Classifica, OrdinePerPuntiDifferenzaRetiGolFatti) {
  struct Caso {
    const char* nome;
    std::vector<TSquadrainClassifica> righe;
    std::vector<int> ordine;  // codes, first to last
  };
  // In "quattro criteri", team 3 leads with 7 points. Teams 2, 4 and 5 have 4 points and a
  // difference of +2 each, so goals scored (3, 5 and 2) order them 4, 2, 5. Team 1, with a
  // difference of 0, is last.
  const Caso casi[] = {
      {"i punti prima della differenza reti", {Riga(1, 9, 20, 0), Riga(2, 10, 5, 10)}, {2, 1}},
      {"a pari punti la differenza reti", {Riga(1, 10, 8, 8), Riga(2, 10, 5, 3)}, {2, 1}},
      {"a pari differenza i gol fatti", {Riga(1, 10, 3, 1), Riga(2, 10, 6, 4)}, {2, 1}},
      {"penalizzazione sotto zero", {Riga(1, -2, 0, 0), Riga(2, 0, 0, 5)}, {2, 1}},
      // Fully equal rows keep the order the exchanges of the selection
      // leave: the leader's place goes to team 1, which ends up after 2.
      {"righe uguali",
       {Riga(1, 0, 0, 0), Riga(2, 0, 0, 0), Riga(3, 3, 1, 0), Riga(4, 0, 0, 0)},
       {3, 2, 1, 4}},
      {"quattro criteri",
       {Riga(1, 4, 2, 2), Riga(2, 4, 3, 1), Riga(3, 7, 1, 1), Riga(4, 4, 5, 3), Riga(5, 4, 2, 0)},
       {3, 4, 2, 5, 1}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TCampionato s;
    s.Classifica = c.righe;
    // Only ClassificaOrd is sorted. Classifica keeps its rows as they were given.
    s.CreaClassificaOrdinata();
    std::vector<int> ordine;
    for (const auto& r : s.ClassificaOrd) ordine.push_back(r.Codice);
    EXPECT_EQ(ordine, c.ordine);
    EXPECT_EQ(s.Classifica, c.righe);  // the name-order rows stay
  }
}

TEST(Classifica, PartiteRegistrateNeiBlocchiCasaFuoriTotale) {
  TCartellaTemporanea dir;
  auto g = GestoreCon(dir.Percorso(), {"Arsenal", "Chelsea", "Everton"});
  // Arsenal: home win 3-1, away draw 2-2, away loss 0-1; a match not played.
  auto s =
      Stagione(*g, 1, 2024, 3,
               {G({P(1, 2, 3, 1)}), G({P(3, 1, 2, 2)}), G({P(2, 1, 1, 0), P(1, 3, 5, 0, false)})});
  // The unplayed 1-3 holding 5-0 adds nothing. Arsenal has three matches, scoring 5 and conceding
  // 4 overall.
  s->CreaClassifica();
  ASSERT_EQ(s->Classifica.size(), 3u);
  const TSquadrainClassifica& a = s->Classifica[0];
  EXPECT_EQ(a.Codice, 1);
  EXPECT_EQ(a.Disputate, 3);
  EXPECT_EQ(a.Rendimento[kInCasa], (TRendimento{3, 1, 0, 0, 3, 1}));
  EXPECT_EQ(a.Rendimento[kFuoriCasa], (TRendimento{1, 0, 1, 1, 2, 3}));
  EXPECT_EQ(a.Rendimento[kTotale], (TRendimento{4, 1, 1, 1, 5, 4}));
  const TSquadrainClassifica& c = s->Classifica[1];  // Chelsea
  EXPECT_EQ(c.Codice, 2);
  // Chelsea's total counts its 1-3 loss at Arsenal and its 1-0 home win: 3 points, 2 scored and 3
  // conceded.
  EXPECT_EQ(c.Rendimento[kTotale], (TRendimento{3, 1, 1, 0, 2, 3}));
  // Classifica rows are in name order, so code 3, Everton, is at index 2. An unknown code gives
  // -1.
  EXPECT_EQ(s->CercaSquadrainClassifica(3), 2);
  EXPECT_EQ(s->CercaSquadrainClassifica(9), -1);
}

TEST(Classifica, PenalizzazioneSoloNellaClassificaUfficiale) {
  TCartellaTemporanea dir;
  // Codes 1..4; in name order the third team is Delta (code 4).
  auto g = GestoreCon(dir.Percorso(), {"Alfa", "Beta", "Gamma", "Delta"});
  auto s = Stagione(*g, 1, 2024, 4, {G({P(1, 2, 1, 0), P(4, 3, 2, 0)}), G({P(2, 4, 1, 1)})});
  ASSERT_EQ(s->NomiSquadreCampionato, (std::vector<std::string>{"Alfa", "Beta", "Delta", "Gamma"}));
  // Penalizzazioni is indexed by name order: index 2 is Delta (code 4), not the team with code 3.
  s->Penalizzazioni = {0, 0, 2, 0};
  s->CreaClassifica();
  EXPECT_EQ(s->Classifica[2].Codice, 4);
  // Delta won 2-0 against Gamma and drew 1-1 at Beta, for 4 points, minus the penalty of 2.
  EXPECT_EQ(s->Classifica[2].Rendimento[kTotale].Punti, 4 - 2);
  EXPECT_EQ(s->Classifica[0].Rendimento[kTotale].Punti, 3);
  // The standings for the picchetto ignore the penalty, whether recent or not.
  s->CreaClassificaPerPicchetto(false);
  EXPECT_EQ(s->Classifica[2].Rendimento[kTotale].Punti, 4);
  s->CreaClassificaPerPicchetto(true);
  EXPECT_EQ(s->Classifica[2].Rendimento[kTotale].Punti, 4);
}

// Recent form: the last complete day and the three before it, and any later
// day.
TEST(Classifica, ClassificaRecenteUltimeQuattroGiornateComplete) {
  TCartellaTemporanea dir;
  auto g = GestoreCon(dir.Percorso(), {"Alfa", "Beta", "Gamma", "Delta"});
  std::vector<TGiornata> giornate;
  for (int d = 1; d <= 3; ++d) giornate.push_back(G({P(1, 2, 2, 0), P(3, 4, 0, 0)}));  // wins
  for (int d = 4; d <= 7; ++d) giornate.push_back(G({P(2, 1, 1, 1), P(4, 3, 0, 0)}));  // draws
  giornate.push_back(G({P(1, 3, 0, 0), P(2, 4, 0, 0, false)}));  // day 8, half played
  giornate.push_back(G({P(1, 4, 0, 0, false), P(2, 3, 0, 0, false)}));
  auto s = Stagione(*g, 1, 2024, 4, giornate);

  // Day 7 is the last complete day, because day 8 has an unplayed match. The recent standings take
  // days 4 to 7 plus day 8: Alfa's four draws with Beta and its 0-0 with Gamma, 5 matches and 5
  // points. The full standings add the three wins, giving 9 + 5 = 14.
  s->CreaClassificaPerPicchetto(true);
  const TSquadrainClassifica& alfa = s->Classifica[0];
  ASSERT_EQ(alfa.Codice, 1);
  EXPECT_EQ(alfa.Disputate, 5);  // days 4..8
  EXPECT_EQ(alfa.Rendimento[kTotale].Punti, 5);
  s->CreaClassificaPerPicchetto(false);
  EXPECT_EQ(s->Classifica[0].Disputate, 8);
  EXPECT_EQ(s->Classifica[0].Rendimento[kTotale].Punti, 3 * 3 + 5);

  // No complete day: every day counts.
  for (auto& giornata : s->Giornate) giornata.Partite[1].Disputata = false;
  // With every day incomplete, all eight of Alfa's played matches count. Its match on day 9 is
  // unplayed.
  s->CreaClassificaPerPicchetto(true);
  EXPECT_EQ(s->Classifica[0].Disputate, 8);
}

TEST(Classifica, GiornateDisputateEDate) {
  TCartellaTemporanea dir;
  auto g = GestoreCon(dir.Percorso(), {"Alfa", "Beta", "Gamma", "Delta"});
  const double d = DataDaGiorno(2024, 9, 1);
  auto s = Stagione(
      *g, 1, 2024, 4,
      {G({P(1, 2, 1, 0, true, d + 0.8), P(3, 4, 0, 0, true, d)}), G({P(2, 1, 1, 0, false, d + 7)}),
       G({P(3, 1, 1, 0, true, d + 14)}), G({P(4, 1, 1, 0, false, d + 21)})});
  // Day index 1 is the first day with an unplayed match.
  EXPECT_EQ(s->PrimaVuota(), 1);
  EXPECT_EQ(s->GiornateDisputate(), 2);
  // This is the date of the first match of the first day, d + 0.8, even though the second match on
  // that day has the earlier date d.
  EXPECT_EQ(s->DataPrimaPartita(), d + 0.8);
  struct Caso {
    double data;
    int indice;
    bool esatta;
  };
  // A date before the season gives day 0, not exact, and d matches day 0 exactly. d + 1 falls
  // after both of day 0's matches and gives the next day, 1, not exact. A date after the last day
  // gives that day's index, 3.
  for (const Caso c : {Caso{d - 3, 0, false}, Caso{d, 0, true}, Caso{d + 1, 1, false},
                       Caso{d + 14, 2, true}, Caso{d + 30, 3, false}}) {
    const auto t = s->CercaGiornataConData(c.data);
    EXPECT_EQ(t.Indice, c.indice) << c.data - d;
    EXPECT_EQ(t.Esatta, c.esatta) << c.data - d;
  }
  // The result is a one-based day number: 3-1 is at index 2 and gives 3. The match 1-3 never takes
  // place and gives 0.
  EXPECT_EQ(s->CercaGiornataConIncontro(3, 1), 3);
  EXPECT_EQ(s->CercaGiornataConIncontro(1, 3), 0);
  // A season without days gives index -1.
  EXPECT_EQ(TCampionato().CercaGiornataConData(d).Indice, -1);
  // Blanks at the ends and letter case are ignored.
  EXPECT_EQ(s->CodiceSquadraCampionato("  gamma "), 3);
  EXPECT_EQ(s->CodiceSquadraCampionato("Omega"), -1);
}

// ---------------------------------------------------------------------------
// Goal and bet statistics, trend chart

TEST(Statistiche, ValoriDelleScommesse) {
  struct Caso {
    int casa, fuori;
    std::array<int, kNumeroStatisticheScommesse> valori;
  };
  // Each row lists the ten values one score feeds to the bet statistics. In the ninth value, 1, 2
  // and 4 stand for home win, draw and away win, as 5-0, 0-0 and 2-3 show.
  const Caso casi[] = {
      {5, 0, {25, 5, 2, 2, 2, 1, 1, 2, 1, 1}}, {2, 3, {17, 5, 2, 2, 1, 2, 2, 2, 4, 4}},
      {0, 0, {0, 0, 1, 1, 2, 1, 2, 1, 2, 4}},  {2, 1, {7, 3, 2, 2, 1, 1, 1, 2, 1, 2}},
      {1, 1, {6, 2, 1, 1, 1, 1, 2, 1, 2, 4}},  {4, 4, {24, 5, 2, 1, 1, 1, 2, 1, 2, 4}},
      {0, 5, {25, 5, 2, 2, 2, 2, 2, 2, 4, 4}},
  };
  for (const Caso& c : casi) {
    EXPECT_EQ(ValoriScommesse(c.casa, c.fuori), c.valori) << c.casa << "-" << c.fuori;
  }
}

TEST(Statistiche, ScommesseEGolPerSquadraELuogo) {
  TCartellaTemporanea dir;
  auto g = GestoreCon(dir.Percorso(), {"Alfa", "Beta", "Gamma"});
  // The unplayed 9-9 on the fifth day is left out of every count below.
  auto s = Stagione(*g, 1, 2024, 3,
                    {G({P(1, 2, 2, 0)}), G({P(3, 1, 1, 1)}), G({P(1, 3, 0, 0)}), G({P(2, 1, 3, 2)}),
                     G({P(1, 2, 9, 9, false)}), G({P(2, 3, 1, 1)})});
  // Alfa's totals: 2 (home), 2 (away), 0 (home), 5 (away).
  EXPECT_EQ(s->CreaStatisticaGolSix(1, 0), (std::array<int, 4>{1, 2, 0, 1}));
  // Alfa's home totals are 2 and 0, and its away totals are 2 and 5.
  EXPECT_EQ(s->CreaStatisticaGolSix(1, 1), (std::array<int, 4>{1, 1, 0, 0}));
  EXPECT_EQ(s->CreaStatisticaGolSix(1, 2), (std::array<int, 4>{0, 1, 0, 1}));

  struct Caso {
    int dove;
    int partite;
  };
  // All venues together examine Alfa's four played matches, home and away two each, and every
  // statistic records that count.
  for (const Caso c : {Caso{0, 4}, Caso{1, 2}, Caso{2, 2}}) {
    TStatisticheScommesse st;
    for (auto& t : st) t.Inizializza(25);
    EXPECT_EQ(s->AnalisiScommesse(st, c.dove, 1), c.partite);
    for (const auto& t : st) EXPECT_EQ(t.ColonneEsaminate, c.partite);
  }
  TStatisticheScommesse st;
  for (auto& t : st) t.Inizializza(25);
  s->AnalisiScommesse(st, 0, 1);
  EXPECT_EQ(st[0].Frequenza(2), 1);   // 2-0
  EXPECT_EQ(st[0].Frequenza(13), 1);  // 3-2
  // 1X2 fed 1, 2, 2, 1 (the last match, 3-2, is a home win).
  EXPECT_EQ(st[8].Frequenza(2), 2);
  // 1 was fed last, so its delay is 0. 2 last came in the third match, one before the end. 4 never
  // came, so its delay covers all four matches.
  EXPECT_EQ(st[8].RitardoAttuale(1), 0);
  EXPECT_EQ(st[8].RitardoAttuale(2), 1);
  EXPECT_EQ(st[8].RitardoAttuale(4), 4);
}

TEST(Statistiche, AndamentoDeiPuntiEDelleReti) {
  TCartellaTemporanea dir;
  auto g = GestoreCon(dir.Percorso(), {"Alfa", "Beta", "Gamma", "Delta"});
  auto s = Stagione(*g, 1, 2024, 4,
                    {G({P(1, 2, 2, 0), P(3, 4, 1, 1)}), G({P(2, 1, 1, 1), P(4, 3, 0, 2)}),
                     G({P(1, 3, 0, 0, false)}), G({P(1, 4, 0, 3), P(2, 3, 0, 0, false)})});
  const int squadre[] = {1, 2};
  // Kind 1 with venue 0 gives cumulative points. Alfa has 3 after the win, 4 after the draw, and
  // still 4 after its loss on day 4. Day 3, whose only match is unplayed, has no entry. Beta still
  // gets a value for day 4 although its match there is unplayed.
  TAndamento a = s->ImpostaSeriesPunti_Gol(squadre, 1, 0);
  EXPECT_TRUE(a.Visibile);
  // The legend is on with two teams and off with one.
  EXPECT_TRUE(a.Legenda);
  EXPECT_EQ(a.Titolo, "Andamento dei punti");
  EXPECT_EQ(a.TitoloAsseY, "Punti");
  EXPECT_EQ(a.TitoloAsseX, "Giornate");
  ASSERT_EQ(a.Serie.size(), 2u);
  EXPECT_EQ(a.Serie[0].Nome, "Alfa");
  EXPECT_EQ(a.Serie[0].Valori, (std::vector<std::int32_t>{3, 4, 4}));
  EXPECT_EQ(a.Serie[1].Valori, (std::vector<std::int32_t>{0, 1, 1}));

  const int alfa[] = {1};
  a = s->ImpostaSeriesPunti_Gol(alfa, 6, 1);  // goals conceded at home
  EXPECT_FALSE(a.Legenda);
  EXPECT_EQ(a.Titolo, "Andamento delle reti subite");
  EXPECT_EQ(a.TitoloAsseY, "Reti subite");
  // Alfa's home matches are day 1, where it conceded 0, and day 4, a 0-3 where it conceded 3.
  EXPECT_EQ(a.Serie[0].Valori, (std::vector<std::int32_t>{0, 0, 3}));
  a = s->ImpostaSeriesPunti_Gol(alfa, 3, 2);
  EXPECT_EQ(a.Titolo, "Andamento dei pareggi");
  // Kind 3 with venue 2 counts away draws: Alfa's only one is at Beta on day 2.
  EXPECT_EQ(a.Serie[0].Valori, (std::vector<std::int32_t>{0, 1, 1}));

  // An empty team list gives an invisible chart. So does an unplayed first day, even though days 2
  // and 4 still hold played matches.
  EXPECT_FALSE(s->ImpostaSeriesPunti_Gol({}, 1, 0).Visibile);
  s->Giornate[0].Partite[0].Disputata = false;
  s->Giornate[0].Partite[1].Disputata = false;
  EXPECT_FALSE(s->ImpostaSeriesPunti_Gol(squadre, 1, 0).Visibile);
}

// ---------------------------------------------------------------------------
// Team names and aliases

TEST(NomiSquadre, AliasDaFileUtenteENormalizzazione) {
  TCartellaTemporanea dir;
  const TNazione nazione = NazioneProva();
  // Each row holds code, name, then aliases, separated by '#'. The name " A.C. Milan " is trimmed.
  // The byte \xE0 reads back as "à", as NomeSquadra(4) shows.
  ScriviFile(FileCodici(dir.Percorso(), nazione),
             "1#Juventus#Juve\r\n2# A.C. Milan #Milan\r\n3#Inter#Internazionale\r\n"
             "4#Citt\xE0 di Castello\r\n");
  // Blank lines in the alias file are skipped without a warning.
  ScriviFile(FileAliasUtente(dir.Percorso(), nazione), "\r\n2#Diavolo Rossonero\r\n\r\n");
  TGestoreCampionati g(dir.Percorso(), nazione, 1);
  TAvvisiRaccolti avvisi;
  ASSERT_TRUE(g.CaricaNomiSquadre(nullptr, &avvisi));
  EXPECT_TRUE(avvisi.Testi.empty());
  ASSERT_EQ(g.NomiSquadre.size(), 5u);
  // The file's names come first, then the user's. StartAliasUtente is the index of the first user
  // alias, 2 here.
  EXPECT_EQ(g.NomiSquadre[2].Alias,
            (std::vector<std::string>{"A.C. Milan", "Milan", "Diavolo Rossonero"}));
  EXPECT_EQ(g.NomiSquadre[2].StartAliasUtente, 2);
  EXPECT_EQ(g.NomiSquadre[2].CodiceSquadra, 2);

  // Lookups compare keys that drop blanks and dots and ignore case, so every one of these gives
  // code 2.
  for (const char* nome :
       {"A.C. Milan", "  a.c.MILAN ", "AC Milan", "ac   milan.", "MILAN", "diavolorossonero"}) {
    EXPECT_EQ(g.CodiceSquadra(nome), 2) << nome;
  }
  EXPECT_EQ(g.CodiceSquadra("CITTÀ DI CASTELLO"), 4);
  EXPECT_EQ(g.CodiceSquadra("Roma"), -1);
  // A name made only of blanks and a dot finds no team.
  EXPECT_EQ(g.CodiceSquadra(" . "), -1);
  EXPECT_EQ(g.NomeSquadra(4), "Città di Castello");
  // Code 0 and codes past the last team both give kNomeSquadraNonValida.
  EXPECT_EQ(g.NomeSquadra(0), kNomeSquadraNonValida);
  EXPECT_EQ(g.NomeSquadra(5), kNomeSquadraNonValida);
  // A known alias gives the team's name. An unknown name is trimmed at the ends and title-cased,
  // and the inner double blank is kept.
  EXPECT_EQ(g.FormattaSquadra("internazionale"), "Inter");
  EXPECT_EQ(g.FormattaSquadra("  real  madrid"), "Real  Madrid");
}

TEST(NomiSquadre, TitleCase) {
  // The first letter after a blank or a dot is raised, but not after a hyphen, and the other
  // letters are lowered. An accented capital at the start is kept.
  const std::pair<const char*, const char*> casi[] = {
      {"real madrid", "Real Madrid"},
      {"  PARIS saint-GERMAIN  ", "Paris Saint-germain"},
      {"st.pauli", "St.Pauli"},
      {"città di castello", "Città Di Castello"},
      {"ÀLBA", "Àlba"},
      {"", ""},
  };
  for (const auto& [nome, atteso] : casi) EXPECT_EQ(TitleCase(nome), atteso) << nome;
  // The key drops blanks and dots and lowers the case.
  EXPECT_EQ(ChiaveAlias(" A.C. Milan "), "acmilan");
}

TEST(NomiSquadre, RigaSenzaCancellettoSegnalataICodiciRestano) {
  TCartellaTemporanea dir;
  const TNazione nazione = NazioneProva();
  const fs::path codici = FileCodici(dir.Percorso(), nazione);
  // The row without '#' is reported once, with the file's path. The other rows still load, and
  // code 2 is left without a name.
  ScriviFile(codici, "1#Arsenal\r\n2 Chelsea\r\n3#Everton\r\n");
  TGestoreCampionati g(dir.Percorso(), nazione, 1);
  TAvvisiRaccolti avvisi;
  ASSERT_TRUE(g.CaricaNomiSquadre(nullptr, &avvisi));
  EXPECT_EQ(avvisi.Testi, (std::vector<std::string>{"Errore nel file " + codici.string()}));
  EXPECT_EQ(g.CodiceSquadra("Everton"), 3);
  EXPECT_EQ(g.NomeSquadra(2), kNomeSquadraNonValida);

  // A missing code file: a nation without teams.
  TGestoreCampionati vuota(dir.Percorso(), TNazione{"Olanda", "Olanda", {}}, 2);
  ASSERT_TRUE(vuota.CaricaNomiSquadre());
  EXPECT_EQ(vuota.NomeSquadra(1), kNomeSquadraNonValida);
  EXPECT_EQ(vuota.CodiceSquadra("Ajax"), -1);
}

TEST(NomiSquadre, SalvataggioAliasUtente) {
  TCartellaTemporanea dir;
  const TNazione nazione = NazioneProva();
  ScriviFile(FileCodici(dir.Percorso(), nazione), "1#Arsenal\r\n2#Chelsea#Blues\r\n");
  TGestoreCampionati g(dir.Percorso(), nazione, 1);
  ASSERT_TRUE(g.CaricaNomiSquadre());
  // These are added after Chelsea's two file aliases, so they are the user aliases to save.
  g.NomiSquadre[2].Alias.push_back("Chelsea Londra");
  g.NomiSquadre[2].Alias.push_back("Città");
  std::string errore;
  ASSERT_TRUE(g.SalvaAliasUtente(&errore)) << errore;
  const fs::path alias = FileAliasUtente(dir.Percorso(), nazione);
  // Only teams with user aliases get a row. The text is written with \xE0 for "à" and "\r\n" line
  // ends, the form the code file is read in.
  EXPECT_EQ(LeggiTutto(alias), "2#Chelsea Londra#Citt\xE0\r\n");

  TGestoreCampionati riletto(dir.Percorso(), nazione, 1);
  ASSERT_TRUE(riletto.CaricaNomiSquadre());
  // Reloading gives the same names, aliases and start indexes.
  EXPECT_EQ(riletto.NomiSquadre, g.NomiSquadre);

  // Cutting the list back to the two file aliases leaves no user alias anywhere, and saving then
  // deletes the alias file.
  riletto.NomiSquadre[2].Alias.resize(2);
  ASSERT_TRUE(riletto.SalvaAliasUtente(&errore)) << errore;
  EXPECT_FALSE(fs::exists(alias));
}

// ---------------------------------------------------------------------------
// Team and match searches

TEST(Ricerche, SquadraNelCampionatoDellAnnoDiRiferimento) {
  TCartellaTemporanea dir;
  auto g = GestoreCon(dir.Percorso(), {"Arsenal", "Chelsea", "Leeds", "Burnley"});
  g->NomiSquadre[1].Alias.push_back("Gunners");
  const double d2024 = DataDaGiorno(2024, 8, 17);
  const double d2023 = DataDaGiorno(2023, 8, 12);
  // Stagioni[0] holds championship 1's seasons, and Stagioni[1] holds championship 2's.
  g->Stagioni[0].push_back(Stagione(*g, 1, 2024, 2, {G({P(1, 2, 0, 0, false, d2024)})}));
  g->Stagioni[1].push_back(Stagione(*g, 2, 2023, 2, {G({P(3, 4, 0, 0, false, d2023)})}));
  g->Stagioni[1].push_back(Stagione(*g, 2, 2024, 2, {G({P(4, 3, 0, 0, false, d2024)})}));

  std::string nome = "  gunners ";
  int codice = 0;
  int campionato = 0;
  // On success the name is replaced in place by the team's name. The code and championship come
  // from the season at the given position.
  ASSERT_TRUE(g->CercaSquadra(nome, kUltimaStagione, codice, campionato));
  EXPECT_EQ(nome, "Arsenal");
  EXPECT_EQ(codice, 1);
  EXPECT_EQ(campionato, 1);

  nome = "leeds";
  ASSERT_TRUE(g->CercaSquadra(nome, kUltimaStagione, codice, campionato));
  EXPECT_EQ(nome, "Leeds");
  EXPECT_EQ(codice, 3);
  EXPECT_EQ(campionato, 2);
  // Position 0: championship 1 starts in 2024, championship 2's first season
  // in 2023, so it does not count.
  nome = "leeds";
  EXPECT_FALSE(g->CercaSquadra(nome, 0, codice, campionato));
  nome = "sconosciuta fc";
  EXPECT_FALSE(g->CercaSquadra(nome, kUltimaStagione, codice, campionato));
  // When the team is not found, the name is still rewritten, title-cased.
  EXPECT_EQ(nome, "Sconosciuta Fc");

  TGestoreCampionati::TIncontroTrovato t;
  EXPECT_FALSE(g->CercaIncontro("Arsenal", "Leeds", t));  // different championships
  EXPECT_TRUE(g->CercaIncontro("gunners", "CHELSEA", t));
  EXPECT_EQ(t.Campionato, 1);
}

// With more days than a double round robin, the approximate date picks the
// meeting; otherwise it plays no part.
TEST(Ricerche, RegolaDeiTrentaGiorni) {
  TCartellaTemporanea dir;
  std::vector<std::string> nomi;
  for (int k = 1; k <= 20; ++k) nomi.push_back("Squadra " + std::to_string(k));
  auto g = GestoreCon(dir.Percorso(), nomi);
  const double inizio = DataDaGiorno(2024, 8, 17);
  // 20 teams play 10 matches a day, so a double round robin has 38 days, and the 40-day calendar
  // goes beyond it.
  auto calendario = [&](int giornate) {
    std::vector<TGiornata> v;
    for (int d = 0; d < giornate; ++d) {
      // Days 1 and 21 hold 1-2 (as their second match), the others 2-1.
      const bool andata = d == 0 || d == 20;
      const double data = inizio + 7 * d;
      TGiornata giorno;
      for (int k = 1; k <= 19; k += 2) {
        giorno.Partite.push_back(andata ? P(k, k + 1, 0, 0, false, data)
                                        : P(k + 1, k, 0, 0, false, data));
      }
      // The swap moves 1-2 to the second place of its day, which the test checks as Partita 2.
      if (andata) std::swap(giorno.Partite[0], giorno.Partite[1]);
      v.push_back(giorno);
    }
    return v;
  };
  struct Caso {
    int giornate;
    double data;
    bool trovato;
    int giornata;
  };
  const double ritorno = inizio + 7 * 20;
  // With 40 days, the return meeting at day index 20 is picked for a date 5 days after it or 30
  // days before it. A date 31 days before it, or one near day 10, finds nothing, and date 0 gives
  // the first meeting, index 0. With 38 days the date plays no part and the first meeting is
  // found.
  const Caso casi[] = {
      {40, ritorno + 5, true, 20},
      {40, ritorno - 30, true, 20},
      {40, ritorno - 31, false, -1},
      {40, inizio + 70, false, -1},
      {40, 0, true, 0},
      {38, ritorno + 5, true, 0},
      {38, inizio + 70, true, 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.giornate) + " giornate, data " + std::to_string(c.data - inizio));
    // Clearing leaves this case's season as the only one.
    g->Stagioni[0].clear();
    g->Stagioni[0].push_back(Stagione(*g, 1, 2024, 20, calendario(c.giornate)));
    // All 20 teams appear in the days, so none is missing from the season's names.
    ASSERT_EQ(g->Stagione(1, kUltimaStagione)->NomiSquadreCampionato.size(), 20u);
    TGestoreCampionati::TIncontroTrovato t;
    EXPECT_EQ(g->CercaIncontro("squadra 1", "Squadra 2", t, c.data), c.trovato);
    if (c.trovato) {
      EXPECT_EQ(t.Giornata, c.giornata);
      EXPECT_EQ(t.Partita, 2);
      EXPECT_EQ(t.Campionato, 1);
    }
  }
}

// ---------------------------------------------------------------------------
// "Campionati.info" and the database on disk

const char* const kInfo =
    "[Campionati]\r\n"
    "Campionato1=Inghilterra,Inghilterra,2,Premier,ChampionshipLeague,Premier League,"
    "Championship League Of England And Wales,  \r\n"
    "Campionato2=Irlanda del Nord,Irlanda del Nord,1,Prem,   Premiership\r\n"
    "Campionato4=Spagna,Spagna,1,Liga,Liga\r\n"
    "[Avvenimenti]\r\n"
    "TipoAvvenimento1=5,Euro,Europei\r\n"
    "TipoAvvenimento2=4,Mondiali,Campionato del mondo\r\n";

TEST(InfoCampionati, LetturaScritturaERicerca) {
  TCartellaTemporanea dir;
  ScriviFile(dir / kFileInfoCampionati, kInfo);
  TInfoCampionati info;
  std::string errore;
  ASSERT_TRUE(info.Carica(dir / kFileInfoCampionati, &errore)) << errore;
  EXPECT_EQ(info.NumeroNazioni, 2);  // key 3 is missing: key 4 is never read
  EXPECT_EQ(info.NumeroAvvenimenti, 5);
  // Events sit at the position their first field gives, counting from 1: Mondiali (4) at index 3
  // and Euro (5) at index 4. Index 2 stays empty.
  ASSERT_EQ(info.Nazioni.size(), 5u);
  const TNazione& inghilterra = info.Nazioni[0];
  EXPECT_EQ(inghilterra.Nome, "Inghilterra");
  ASSERT_EQ(inghilterra.Campionati.size(), 2u);
  EXPECT_EQ(inghilterra.Campionati[1].Codice, "Championsh");                    // 10 characters
  EXPECT_EQ(inghilterra.Campionati[1].Nome, "Championship League Of England");  // 30
  EXPECT_EQ(info.Nazioni[1].Campionati[0].Nome, "Premiership");  // the last one trimmed
  EXPECT_TRUE(info.Nazioni[2].Campionati.empty());
  EXPECT_EQ(info.Nazioni[3].Campionati,
            (std::vector<TNomeAvvenimento>{{"Campionato del mondo", "Mondiali"}}));
  EXPECT_EQ(info.Nazioni[4].Campionati[0].Codice, "Euro");

  // The nation search ignores blanks and case and returns a number counting from 1. Nazione(n)
  // also counts from 1 and gives null past the end.
  EXPECT_EQ(info.CercaNazione("irlandadelnord"), 2);
  EXPECT_EQ(info.CercaNazione("IRLANDA  DEL NORD"), 2);
  EXPECT_EQ(info.CercaNazione("Galles"), -1);
  EXPECT_EQ(info.Nazione(1), &info.Nazioni[0]);
  EXPECT_EQ(info.Nazione(6), nullptr);

  // Saving and loading again gives the same lists and counts.
  ASSERT_TRUE(info.Salva(dir / "copia.info", &errore)) << errore;
  TInfoCampionati riletta;
  ASSERT_TRUE(riletta.Carica(dir / "copia.info", &errore)) << errore;
  EXPECT_EQ(riletta.Nazioni, info.Nazioni);
  EXPECT_EQ(riletta.NumeroNazioni, info.NumeroNazioni);
  EXPECT_EQ(riletta.NumeroAvvenimenti, info.NumeroAvvenimenti);
}

TEST(InfoCampionati, FileDanneggiatiLascianoLaListaComEra) {
  TCartellaTemporanea dir;
  ScriviFile(dir / "buono.info", kInfo);
  // "troppi campionati" is refused at 11 championships. "campi mancanti" declares 2 championships
  // but gives three of the four names and codes needed.
  const std::pair<const char*, std::string> casi[] = {
      {"numero non numerico", "[Campionati]\r\nCampionato1=Italia,Italia,otto,A\r\n"},
      {"troppi campionati", "[Campionati]\r\nCampionato1=Italia,Italia,11,A\r\n"},
      {"campi mancanti", "[Campionati]\r\nCampionato1=Italia,Italia,2,A,B,Serie A\r\n"},
      {"nome mancante", "[Campionati]\r\nCampionato1=,Italia,1,A,Serie A\r\n"},
      {"avvenimento senza nome", "[Avvenimenti]\r\nTipoAvvenimento1=3,Euro\r\n"},
      {"indice zero", "[Avvenimenti]\r\nTipoAvvenimento1=0,Euro,Europei\r\n"},
      {"indice assurdo", "[Avvenimenti]\r\nTipoAvvenimento1=2000000000,Euro,Europei\r\n"},
  };
  // Each case starts from the good file. A failed load must leave the earlier lists and counts as
  // they were.
  for (const auto& [nome, testo] : casi) {
    SCOPED_TRACE(nome);
    TInfoCampionati info;
    ASSERT_TRUE(info.Carica(dir / "buono.info"));
    const TInfoCampionati prima = info;
    ScriviFile(dir / "danneggiato.info", testo);
    std::string errore;
    EXPECT_FALSE(info.Carica(dir / "danneggiato.info", &errore));
    EXPECT_FALSE(errore.empty());
    EXPECT_EQ(info.Nazioni, prima.Nazioni);
    EXPECT_EQ(info.NumeroNazioni, prima.NumeroNazioni);
    EXPECT_EQ(info.NumeroAvvenimenti, prima.NumeroAvvenimenti);
  }
  TInfoCampionati info;
  std::string errore;
  EXPECT_FALSE(info.Carica(dir / "assente.info", &errore));
  EXPECT_NE(errore.find("assente.info"), std::string::npos);
}

TEST(InfoCampionati, EtichetteEPercorsi) {
  const TNazione italia{"Italia", "Italia", {}};
  const TNazione irlanda{"Irlanda del Nord", "Irlanda del Nord", {{"Premiership", "Prem"}}};
  EXPECT_EQ(EtichettaFileCampionato(italia, 8), "SerieC1C");
  EXPECT_EQ(NomeCampionato(italia, 3), "Serie C1A");
  EXPECT_EQ(EtichettaBreveCampionato(italia, 7), "C2C");
  // For a nation other than Italy, the file label is the nation's folder name plus the number. The
  // long name puts the ordinal before the code, and a number without a code gives the ordinal
  // alone.
  EXPECT_EQ(EtichettaFileCampionato(irlanda, 1), "IrlandadelNord1");
  EXPECT_EQ(NomeCampionato(irlanda, 1), "1º Prem");
  EXPECT_EQ(EtichettaBreveCampionato(irlanda, 2), "2º");
  // With 8 championships, championship 8 is placed after 4.
  EXPECT_EQ(OrdineCampionati(8, 8), (std::vector<int>{1, 2, 3, 4, 8, 5, 6, 7}));
  EXPECT_EQ(OrdineCampionati(3, 3), (std::vector<int>{1, 2, 3}));
  // Italy's season text spans two years, while Norway's is the single year.
  EXPECT_EQ(TestoStagione(italia, 2024), "2024/2025");
  EXPECT_EQ(TestoStagione(TNazione{"Norvegia", "Norvegia", {}}, 2024), "2024");
  const fs::path base = "/db";
  EXPECT_EQ(FileCampionato(base, italia, 1, 2024), fs::path("/db/Italia/SerieA_2024.dat"));
  EXPECT_EQ(FileCodici(base, irlanda), fs::path("/db/IrlandadelNord/CodiciIrlandadelNord.txt"));
  EXPECT_EQ(FileAliasUtente(base, irlanda),
            fs::path("/db/IrlandadelNord/AliasUtenteIrlandadelNord.txt"));
  EXPECT_EQ(CartellaCampionati("/dati"), fs::path("/dati/Campionati Internazionali"));
}

// The whole database from disk: nations, team names, seasons; a damaged
// season is reported and left out; the match search tries Italy first.
TEST(Database, CaricamentoSalvataggioERicercaTraLeNazioni) {
  TCartellaTemporanea dir;
  std::string info = "[Campionati]\r\n";
  // Italy is the eighth and last nation in the list, so the search below does not find it first by
  // list order.
  for (int n = 1; n <= 8; ++n) {
    const std::string nome = n == 8 ? "Italia" : "Nazione " + std::to_string(n);
    info += "Campionato" + std::to_string(n) + "=" + nome + "," + nome + ",1,P,Prima\r\n";
  }
  ScriviFile(dir / kFileInfoCampionati, info);
  TInfoCampionati lista;
  ASSERT_TRUE(lista.Carica(dir / kFileInfoCampionati));
  ASSERT_EQ(lista.NumeroNazioni, 8);
  const double d = DataDaGiorno(2024, 8, 17);
  for (int n : {1, 8}) {
    const TNazione& nazione = lista.Nazioni[static_cast<std::size_t>(n - 1)];
    ScriviFile(FileCodici(dir.Percorso(), nazione), "1#Roma\r\n2#Lazio\r\n");
    auto g = GestoreCon(dir.Percorso(), {"Roma", "Lazio"}, nazione, n);
    for (unsigned anno : {2023u, 2024u}) {
      // Each earlier year's match is dated 365 days before the next year's.
      auto s = Stagione(*g, 1, anno, 2, {G({P(1, 2, 1, 0, true, d - (2024 - anno) * 365.0)})});
      fs::create_directories(CartellaNazione(dir.Percorso(), nazione));
      // Salva() with no path writes the season's own file into its nation folder, created just
      // above; the check below shows the Italian name SerieA_2024.dat.
      ASSERT_TRUE(s->Salva());
    }
  }
  EXPECT_TRUE(fs::exists(dir / "Italia" / "SerieA_2024.dat"));
  // Nation 1 gets a 2025 season file that holds only five unreadable bytes.
  ScriviFile(FileCampionato(dir.Percorso(), lista.Nazioni[0], 1, 2025), "rotto");

  TAvvisiRaccolti avvisi;
  TGestoreNazioni db(dir.Percorso(), lista, &avvisi);
  db.Carica(&avvisi);
  // Exactly one warning comes out, naming the year, and nation 1's two good seasons still load.
  EXPECT_EQ(avvisi.Testi,
            (std::vector<std::string>{"Errore durante la lettura del campionato 2025"}));
  ASSERT_EQ(db.NumeroNazioni(), 8);
  EXPECT_EQ(db.Nazione(1)->NumeroStagioni(1), 2);
  EXPECT_EQ(db.Nazione(8)->MassimoNumeroStagioni(), 2);
  EXPECT_EQ(db.Nazione(8)->Stagione(1, 0)->Stagione, 2023u);
  EXPECT_EQ(db.Nazione(8)->Stagione(1, kUltimaStagione)->Stagione, 2024u);
  // Position 0 is the oldest season and kUltimaStagione the latest. Position 2 is past the end and
  // gives null.
  EXPECT_EQ(db.Nazione(8)->Stagione(1, 2), nullptr);
  // Nation 2 has no files and so no seasons.
  EXPECT_EQ(db.Nazione(2)->NumeroStagioni(1), 0);

  TGestoreNazioni::TIncontroNazione t;
  ASSERT_TRUE(db.CercaIncontro("ROMA", "lazio", t));
  // Nations 1 and 8 both hold Roma-Lazio, and nation 8, Italy, is the one returned. Giornata is
  // the day's index, and Partita counts from 1.
  EXPECT_EQ(t.Nazione, 8);
  EXPECT_EQ(t.Incontro.Giornata, 0);
  EXPECT_EQ(t.Incontro.Partita, 1);
  // The search keeps home and away as given, so the reversed pair is not found.
  EXPECT_FALSE(db.CercaIncontro("Lazio", "Roma", t));

  // Results edited in memory go back to their files.
  db.Nazione(8)->Stagione(1, kUltimaStagione)->Giornate[0].Partite[0].GolFuori = 4;
  std::string errore;
  // Saving the database writes the edited goal back to its season file, as the reload below shows.
  ASSERT_TRUE(db.Salva(&errore, &avvisi)) << errore;
  TGestoreNazioni riletto(dir.Percorso(), lista);
  riletto.Carica();
  EXPECT_EQ(riletto.Nazione(8)->Stagione(1, kUltimaStagione)->Giornate[0].Partite[0].GolFuori, 4);
}

}  // namespace
}  // namespace calvendo
