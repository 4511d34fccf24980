// The championship database built from football.json files: the standings of
// real seasons against a count made here straight from the files, the
// fixtures of the season under way, what a second import keeps (codes,
// penalties), a damaged file that stops everything, and small hand-made
// folders for the rounds kept and the team names and codes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "championships/Campionato.h"
#include "championships/GestoreCampionati.h"
#include "championships/ImportaFootballJson.h"
#include "championships/InfoCampionati.h"
#include "model/Data.h"
#include "tests/Aiuti.h"

using namespace calvendo;
using calvendo::test::TCartellaTemporanea;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Root of the shared folder of football.json files, one subfolder per season such as "2023-24";
// the real-data tests import from it and also count from it directly, so both sides see the same
// files.
const fs::path kDati = CALVENDO_DATI_CALCIO;

// Reads the whole file in binary mode, so "\r\n" line ends survive and comparisons are byte for
// byte; a file that cannot be opened gives an empty string.
std::string Byte(const fs::path& file) {
  std::ifstream f(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// Creates the parent folders first, so a hand-made file can go straight into a season folder that
// does not exist yet; binary mode writes "\r\n" exactly as given.
void Scrivi(const fs::path& file, const std::string& testo) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << testo;
}

// The "matches" list of a football.json file.
json PartiteDelFile(const fs::path& file) {
  // json::parse throws on malformed text and at() throws when "matches" is missing, so a bad data
  // file fails the test instead of yielding an empty list.
  return json::parse(Byte(file)).at("matches");
}

// One match of a hand-made file; no result: a fixture.
json Partita(const std::string& turno, const std::string& data, const std::string& casa,
             const std::string& fuori, std::optional<std::pair<int, int>> ft = std::nullopt,
             const std::string& ora = "") {
  // "time" is added only when given; a match without "score" is read by Giocata as not played.
  json m = {{"round", turno}, {"date", data}, {"team1", casa}, {"team2", fuori}};
  if (!ora.empty()) m["time"] = ora;
  // The half-time score is always 0-0 here; the full-time pair is what the import and Giocata look
  // at.
  if (ft) m["score"] = {{"ht", {0, 0}}, {"ft", {ft->first, ft->second}}};
  return m;
}

void ScriviCampionato(const fs::path& file, const std::vector<json>& partite) {
  // Wraps the matches in an object with a fixed "name", so the file has the same shape as the real
  // ones.
  Scrivi(file, json{{"name", "Prova"}, {"matches", partite}}.dump(1));
}

// Every file under a folder with its bytes.
std::map<fs::path, std::string> Contenuto(const fs::path& cartella) {
  std::map<fs::path, std::string> file;
  // A folder that does not exist gives an empty map, so a before/after comparison also holds when
  // the import created nothing.
  if (!fs::exists(cartella)) return file;
  for (const auto& e : fs::recursive_directory_iterator(cartella)) {
    if (e.is_regular_file()) file[e.path()] = Byte(e.path());
  }
  return file;
}

// A season read back from the database as the program reads it.
struct TStagioneLetta {
  // The three parts are declared in dependency order; members are destroyed in reverse, so
  // Campionato, which holds a pointer to Gestore, goes first.
  TInfoCampionati Info;
  std::unique_ptr<TGestoreCampionati> Gestore;
  std::unique_ptr<TCampionato> Campionato;
};

// Uses EXPECT rather than ASSERT so that it can still return a value; when the nation is not
// found, Campionato stays null and callers stop on ASSERT_TRUE(s.Campionato).
TStagioneLetta LeggiStagione(const fs::path& db, const std::string& nazione, int c, unsigned anno) {
  TStagioneLetta s;
  std::string errore;
  EXPECT_TRUE(s.Info.Carica(db / kFileInfoCampionati, &errore)) << errore;
  const int n = s.Info.CercaNazione(nazione);
  EXPECT_GE(n, 1) << nazione;
  // CercaNazione gives a number below 1 for an unknown nation; nations are numbered from 1.
  if (n < 1) return s;
  s.Gestore = std::make_unique<TGestoreCampionati>(db, *s.Info.Nazione(n), n);
  EXPECT_TRUE(s.Gestore->CaricaNomiSquadre(&errore)) << errore;
  s.Campionato = std::make_unique<TCampionato>(s.Gestore.get());
  // The season's nation, championship number and first year are set before Carica reads its file.
  s.Campionato->Nazione = n;
  s.Campionato->Codice = c;
  s.Campionato->Stagione = anno;
  EXPECT_TRUE(s.Campionato->Carica(FileCampionato(db, *s.Info.Nazione(n), c, anno), &errore))
      << errore;
  return s;
}

// A folder of links to some real files, for an import of a few seasons.
void Collega(const fs::path& cartella, const std::vector<std::string>& file) {
  // Symbolic links rather than copies: the relative path keeps the season subfolder, so the import
  // sees the same layout as in kDati. create_symlink throws if the link already exists, so each
  // call needs a fresh folder.
  for (const std::string& f : file) {
    fs::create_directories((cartella / f).parent_path());
    fs::create_symlink(kDati / f, cartella / f);
  }
}

// --- The direct count from a file -------------------------------------------

// The day of a regular-season match, counted here without the import's code.
std::optional<int> GiornataRegolare(const json& m) {
  // Accepts "Matchday N", with or without "Regular, " in front, and "N. Round"; e.g. "Regular,
  // Matchday 7" gives 7 and "Playoff, Final" gives nothing. The whole round must match, so
  // surrounding spaces are not allowed.
  static const std::regex giornata(R"(^(Regular, )?Matchday (\d+)$)");
  static const std::regex turno(R"(^(\d+)\. Round$)");
  // A match with a "stage" other than "Regular" is outside the regular season whatever its round
  // says; a match with no "stage" is judged by its round alone.
  if (m.contains("stage") && m["stage"] != "Regular") return std::nullopt;
  // A missing "round" becomes the empty string, which matches neither pattern.
  const std::string r = m.value("round", std::string());
  std::smatch s;
  if (std::regex_match(r, s, giornata)) return std::stoi(s[2]);
  if (std::regex_match(r, s, turno)) return std::stoi(s[1]);
  return std::nullopt;
}

bool Giocata(const json& m) {
  // Only an object "score" holding "ft" counts as played; a fixture without a score, or a
  // cancelled match with an empty score object, does not.
  return m.contains("score") && m["score"].is_object() && m["score"].contains("ft");
}

// One team's expected totals, counted from the file; points are 3 per win and 1 per draw with no
// penalties, e.g. 20 wins and 10 draws give 70.
struct TRigaAttesa {
  std::string Squadra;
  int Giocate = 0, Vinte = 0, Pari = 0, Perse = 0, Fatti = 0, Subiti = 0;
  int Punti() const { return 3 * Vinte + Pari; }
};

// Builds the final standings without the import's code: regular-season matches only, sorted as
// described at the comparator.
std::vector<TRigaAttesa> ClassificaDalFile(const fs::path& file) {
  std::map<std::string, TRigaAttesa> righe;
  for (const json& m : PartiteDelFile(file)) {
    if (!GiornataRegolare(m)) continue;
    const std::string nomeCasa = m["team1"].get<std::string>();
    const std::string nomeFuori = m["team2"].get<std::string>();
    // Both rows are created before the played check, so a team with only fixtures still gets a row
    // and the row count equals the number of teams.
    TRigaAttesa& casa = righe[nomeCasa];
    TRigaAttesa& fuori = righe[nomeFuori];
    casa.Squadra = nomeCasa;
    fuori.Squadra = nomeFuori;
    if (!Giocata(m)) continue;
    const int gc = m["score"]["ft"][0];
    const int gf = m["score"]["ft"][1];
    // Each match updates both sides with the goals swapped; e.g. a 2-1 gives home one win, 2
    // scored and 1 conceded, and away one loss, 1 scored and 2 conceded.
    for (auto [r, fatti, subiti] : {std::tuple{&casa, gc, gf}, std::tuple{&fuori, gf, gc}}) {
      ++r->Giocate;
      r->Fatti += fatti;
      r->Subiti += subiti;
      if (fatti > subiti) ++r->Vinte;
      if (fatti == subiti) ++r->Pari;
      if (fatti < subiti) ++r->Perse;
    }
  }
  std::vector<TRigaAttesa> v;
  // The map yields rows in name order, so the stable sort leaves fully tied teams alphabetical.
  for (auto& [nome, r] : righe) v.push_back(r);
  // Descending by points, then goal difference, then goals scored, then fewer goals conceded; e.g.
  // 60 points at +10 come before 60 points at +8.
  std::stable_sort(v.begin(), v.end(), [](const TRigaAttesa& a, const TRigaAttesa& b) {
    return std::tuple(a.Punti(), a.Fatti - a.Subiti, a.Fatti, -a.Subiti) >
           std::tuple(b.Punti(), b.Fatti - b.Subiti, b.Fatti, -b.Subiti);
  });
  return v;
}

// --- The whole shared folder, imported once ----------------------------------

class ImportaCalcioReale : public ::testing::Test {
 protected:
  // Imports the whole shared folder once for every test of the suite; the results live in static
  // pointers because a static function has no fixture object to hold them.
  static void SetUpTestSuite() {
    cartella_ = new TCartellaTemporanea;
    esito_ = new TEsitoImportazioneCampionati;
    std::string errore;
    // The database goes into a "db" subfolder of the suite's temporary folder, created by the
    // import itself.
    riuscita_ = ImportaFootballJson(kDati, Db(), *esito_, &errore);
    errore_ = new std::string(errore);
  }
  // Frees what SetUpTestSuite allocated, once, after the last test of the suite.
  static void TearDownTestSuite() {
    delete cartella_;
    delete esito_;
    delete errore_;
  }
  // A failed import stops each test at its start, showing the import's own error message.
  void SetUp() override { ASSERT_TRUE(riuscita_) << *errore_; }
  static fs::path Db() { return cartella_->Percorso() / "db"; }

  // Static inline members, so they need no definition outside the class.
  static inline TCartellaTemporanea* cartella_ = nullptr;
  static inline TEsitoImportazioneCampionati* esito_ = nullptr;
  static inline std::string* errore_ = nullptr;
  static inline bool riuscita_ = false;
};

TEST_F(ImportaCalcioReale, OgniFileDiventaUnaStagioneConLaListaPredefinitaDelleNazioni) {
  int file = 0;
  // Counts every entry of every season folder; the import must have read and written each of them
  // as one season.
  for (const auto& stagione : fs::directory_iterator(kDati)) {
    if (!stagione.is_directory()) continue;
    // std::distance over a fresh directory_iterator counts the entries of that one season folder.
    file += static_cast<int>(std::distance(fs::directory_iterator(stagione.path()), {}));
  }
  EXPECT_EQ(esito_->FileLetti, file);
  EXPECT_EQ(esito_->StagioniScritte, file);
  EXPECT_EQ(esito_->FileSaltati, 0);
  // The shared files do contain matches outside the regular rounds, so the exclusion path is
  // exercised.
  EXPECT_GT(esito_->PartiteEscluse, 0);  // the Serie B play-offs, the Championship finals, ...
  // The database is new, so every team found is a new one.
  EXPECT_EQ(esito_->Squadre, esito_->SquadreNuove);

  TInfoCampionati info;
  ASSERT_TRUE(info.Carica(Db() / kFileInfoCampionati));
  const std::vector<std::string> nazioni = {"Inghilterra", "Scozia", "Germania",   "Spagna",
                                            "Francia",     "Olanda", "Portogallo", "Italia"};
  // With no nation list in the database, the import writes its default list of eight nations in
  // this order, with the display name equal to the name.
  ASSERT_EQ(info.NumeroNazioni, 8);
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(info.Nazione(n)->Nome, nazioni[static_cast<std::size_t>(n - 1)]);
    EXPECT_EQ(info.Nazione(n)->NomeVisualizzato, nazioni[static_cast<std::size_t>(n - 1)]);
  }
  const TNazione& italia = *info.Nazione(kNazioneItalia);
  std::vector<std::string> codici;
  for (const TNomeAvvenimento& c : italia.Campionati) codici.push_back(c.Codice);
  // Italy's championships in the order of the default list; Serie A is number 1 and Serie B number
  // 2.
  EXPECT_EQ(codici, (std::vector<std::string>{"A", "B", "C1A", "C1B", "C2A", "C2B", "C2C", "C1C"}));
  EXPECT_EQ(italia.Campionati[0].Nome, "Serie A");
  EXPECT_EQ(info.Nazione(1)->Campionati.size(), 2u);
  // A season's file is named after the championship and the season's first year, e.g. "2023-24"
  // gives 2023.
  EXPECT_TRUE(fs::is_regular_file(Db() / "Italia" / "SerieA_2023.dat"));
  EXPECT_TRUE(fs::is_regular_file(Db() / "Germania" / "Germania2_2022.dat"));
}

TEST_F(ImportaCalcioReale, OgniSquadraGiocaUnaVoltaInCasaEUnaFuoriConOgniAltra) {
  // Every season of the folder is a double round robin (fixtures included),
  // so a club split into two codes, or two clubs made one by their short
  // forms, would show: n teams play n - 1 home and n - 1 away matches each.
  // The files spell some clubs two ways within a season ("Watford",
  // "Watford FC"): each spelling must come to the club's one code.
  for (const auto& cartella : fs::directory_iterator(kDati)) {
    if (!cartella.is_directory()) continue;
    // std::stoi reads only the leading digits of the folder name, e.g. "2023-24" gives 2023.
    const unsigned anno = static_cast<unsigned>(std::stoi(cartella.path().filename().string()));
    for (const auto& file : fs::directory_iterator(cartella.path())) {
      const std::string nome = file.path().filename().string();
      SCOPED_TRACE(file.path().string());
      TStagioneLetta s =
          LeggiStagione(Db(), NazioneDelPaese(nome.substr(0, 2)), nome[3] - '0', anno);
      ASSERT_TRUE(s.Campionato);
      const int n = s.Campionato->NumeroSquadre;
      // For each team code, the number of its home and away matches.
      std::map<int, std::pair<int, int>> incontri;  // code -> home, away
      for (const TGiornata& g : s.Campionato->Giornate) {
        for (const TPartita& p : g.Partite) {
          ++incontri[p.Casa].first;
          ++incontri[p.Fuori].second;
        }
      }
      // Every code that appears is counted, so a club split into two codes would make this larger
      // than NumeroSquadre.
      EXPECT_EQ(static_cast<int>(incontri.size()), n);
      for (const auto& [codice, casaFuori] : incontri) {
        // E.g. with 20 teams each has 19 home and 19 away matches; a wrong pair names the team.
        EXPECT_EQ(casaFuori, std::pair(n - 1, n - 1)) << s.Gestore->NomeSquadra(codice);
      }
    }
  }
}

// File path relative to kDati, nation name, championship number and the season's first year, as
// LeggiStagione wants them.
struct TStagioneReale {
  const char* File;
  const char* Nazione;
  int Campionato;
  unsigned Anno;
};

// Serie A; a second division numbered "N. Round"; a second division whose
// play-offs and finals follow the regular "Regular, Matchday N" rounds.
const TStagioneReale kStagioniReali[] = {{"2023-24/it.1.json", "Italia", 1, 2023},
                                         {"2022-23/de.2.json", "Germania", 2, 2022},
                                         {"2021-22/en.2.json", "Inghilterra", 2, 2021}};

TEST_F(ImportaCalcioReale, LaClassificaFinaleEQuellaContataDalFile) {
  for (const TStagioneReale& s : kStagioniReali) {
    SCOPED_TRACE(s.File);
    // The expected table, counted straight from the same file the import read.
    const std::vector<TRigaAttesa> attesa = ClassificaDalFile(kDati / s.File);
    TStagioneLetta letta = LeggiStagione(Db(), s.Nazione, s.Campionato, s.Anno);
    ASSERT_TRUE(letta.Campionato);
    TCampionato& c = *letta.Campionato;
    EXPECT_EQ(c.NumeroSquadre, static_cast<int>(attesa.size()));
    // The plain table, then the sorted one, in the same order of calls the program uses.
    c.CreaClassifica();
    c.CreaClassificaOrdinata();
    ASSERT_EQ(c.ClassificaOrd.size(), attesa.size());
    for (std::size_t i = 0; i < attesa.size(); ++i) {
      const TRigaAttesa& a = attesa[i];
      // Each team of the file has its own row with its own numbers...
      const int codice = letta.Gestore->CodiceSquadra(a.Squadra);
      // A negative result means the team has no row in the standings.
      const int riga = c.CercaSquadrainClassifica(codice);
      ASSERT_GE(riga, 0) << a.Squadra;
      const TSquadrainClassifica& r = c.Classifica[static_cast<std::size_t>(riga)];
      const TRendimento& t = r.Rendimento[kTotale];
      EXPECT_EQ(
          std::tuple(r.Disputate, t.Vinte, t.Pareggiate, t.Perse, t.GolFatti, t.GolSubiti, t.Punti),
          std::tuple(a.Giocate, a.Vinte, a.Pari, a.Perse, a.Fatti, a.Subiti, a.Punti()))
          << a.Squadra;
      // ... and the order is points, goal difference, goals scored.
      const TRendimento& o = c.ClassificaOrd[i].Rendimento[kTotale];
      // Only the sort keys are compared position by position, not the names, so teams tied on all
      // three may come in either order without failing.
      EXPECT_EQ(std::tuple(o.Punti, o.GolFatti - o.GolSubiti, o.GolFatti),
                std::tuple(a.Punti(), a.Fatti - a.Subiti, a.Fatti))
          << "posizione " << i + 1;
    }
  }
}

TEST_F(ImportaCalcioReale, LeGiornateSonoITurniConLePartiteInOrdineDiData) {
  for (const TStagioneReale& s : kStagioniReali) {
    SCOPED_TRACE(s.File);
    // For each regular day, the earliest date among its matches.
    std::map<int, double> primaData;  // day -> earliest date in the file
    std::map<int, int> partite;
    for (const json& m : PartiteDelFile(kDati / s.File)) {
      const auto g = GiornataRegolare(m);
      if (!g) continue;
      const std::string d = m["date"];
      // The date is "YYYY-MM-DD", cut by position; e.g. "2023-08-19" gives 2023, 8, 19.
      const double data =
          DataDaGiorno(std::stoi(d.substr(0, 4)), static_cast<unsigned>(std::stoi(d.substr(5, 2))),
                       static_cast<unsigned>(std::stoi(d.substr(8, 2))));
      // try_emplace stores the first date seen only if the day is new, then min keeps the earlier
      // one; e.g. 20 August and then 19 August leave 19 August.
      primaData.try_emplace(*g, data);
      primaData[*g] = std::min(primaData[*g], data);
      ++partite[*g];
    }
    TStagioneLetta letta = LeggiStagione(Db(), s.Nazione, s.Campionato, s.Anno);
    ASSERT_TRUE(letta.Campionato);
    const auto& giornate = letta.Campionato->Giornate;
    // One day per distinct round, with no empty days added.
    ASSERT_EQ(giornate.size(), primaData.size());
    for (std::size_t g = 0; g < giornate.size(); ++g) {
      // Day numbers start at 1, so index g holds day g + 1; a number missing from the file reads
      // as 0 matches through operator[].
      const int numero = static_cast<int>(g) + 1;
      EXPECT_EQ(giornate[g].NumeroDiIncontri(), partite[numero]) << "giornata " << numero;
      EXPECT_EQ(giornate[g].Data(), primaData[numero]) << "giornata " << numero;
      // Within a day, matches never go back in date.
      for (std::size_t p = 1; p < giornate[g].Partite.size(); ++p) {
        EXPECT_LE(giornate[g].Partite[p - 1].Data, giornate[g].Partite[p].Data);
      }
    }
  }
}

TEST_F(ImportaCalcioReale, LePartiteDaGiocareDellaStagioneInCorsoCiSonoNonDisputate) {
  // The season under way in the shared folder, with both played matches and fixtures.
  TStagioneLetta letta = LeggiStagione(Db(), "Italia", 1, 2025);
  ASSERT_TRUE(letta.Campionato);
  const TCampionato& c = *letta.Campionato;
  int daGiocare = 0;
  int giocate = 0;
  for (const json& m : PartiteDelFile(kDati / "2025-26/it.1.json")) {
    const auto g = GiornataRegolare(m);
    // Every match of this file belongs to a regular day.
    ASSERT_TRUE(g);
    const int casa = letta.Gestore->CodiceSquadra(m["team1"].get<std::string>());
    const int fuori = letta.Gestore->CodiceSquadra(m["team2"].get<std::string>());
    // Day N is at index N - 1 of Giornate.
    ASSERT_LE(static_cast<std::size_t>(*g), c.Giornate.size());
    const auto& partite = c.Giornate[static_cast<std::size_t>(*g - 1)].Partite;
    // The match is found by its home and away codes within its day.
    const auto p = std::find_if(partite.begin(), partite.end(), [&](const TPartita& x) {
      return x.Casa == casa && x.Fuori == fuori;
    });
    ASSERT_NE(p, partite.end()) << m.dump();
    const std::string d = m["date"];
    EXPECT_EQ(p->Data, DataDaGiorno(std::stoi(d.substr(0, 4)),
                                    static_cast<unsigned>(std::stoi(d.substr(5, 2))),
                                    static_cast<unsigned>(std::stoi(d.substr(8, 2)))));
    // A played match carries the file's full-time score; a fixture is kept, not played, with 0-0.
    if (Giocata(m)) {
      ++giocate;
      EXPECT_TRUE(p->Disputata);
      EXPECT_EQ(p->GolCasa, m["score"]["ft"][0].get<int>());
      EXPECT_EQ(p->GolFuori, m["score"]["ft"][1].get<int>());
    } else {
      ++daGiocare;
      EXPECT_FALSE(p->Disputata) << m.dump();
      EXPECT_EQ(p->GolCasa, 0);
      EXPECT_EQ(p->GolFuori, 0);
    }
  }
  // Both branches above must have run at least once.
  EXPECT_GT(daGiocare, 0);
  EXPECT_GT(giocate, 0);
  // The season under way: its first day without a played match is one of
  // its days, not the end.
  EXPECT_LT(c.PrimaVuota(), static_cast<int>(c.Giornate.size()));
}

// --- A second import ---------------------------------------------------------

TEST(ImportaCalcio, UnaSecondaImportazioneTieneCodiciEPenalizzazioni) {
  TCartellaTemporanea t;
  // The database lives inside the temporary folder, which each import below writes to in turn.
  const fs::path db = t / "db";
  Collega(t / "una", {"2023-24/it.1.json"});
  TEsitoImportazioneCampionati esito;
  std::string errore;
  ASSERT_TRUE(ImportaFootballJson(t / "una", db, esito, &errore)) << errore;
  // The nation's team codes file; its bytes are kept to check that a second import leaves it
  // unchanged.
  const fs::path codici = db / "Italia" / "CodiciItalia.txt";
  const std::string primiCodici = Byte(codici);

  // The user docks 3 points from one team of the season.
  std::string penalizzata;
  // The team's points before the penalty, to check later that exactly 3 were taken.
  int puntiPrima = 0;
  {
    // In its own scope, so the loaded season is released before the same file is loaded again.
    TStagioneLetta s = LeggiStagione(db, "Italia", 1, 2023);
    ASSERT_TRUE(s.Campionato);
    ASSERT_GE(s.Campionato->NomiSquadreCampionato.size(), 3u);
    // The penalty at index 2 belongs to the team at index 2 of NomiSquadreCampionato; the test
    // takes row 2 of the unsorted standings to be that same team.
    penalizzata = s.Campionato->NomiSquadreCampionato[2];
    s.Campionato->CreaClassifica();
    puntiPrima = s.Campionato->Classifica[2].Rendimento[kTotale].Punti;
    s.Campionato->Penalizzazioni[2] = 3;
    // Writes the penalty into the season's file so the next import can find it there.
    ASSERT_TRUE(s.Campionato->Salva());
  }
  std::map<std::string, int> codiciPrima;
  {
    // Records the code of each home team name after the first import, to compare after the third.
    TStagioneLetta s = LeggiStagione(db, "Italia", 1, 2023);
    for (const json& m : PartiteDelFile(kDati / "2023-24/it.1.json")) {
      const std::string nome = m["team1"].get<std::string>();
      codiciPrima[nome] = s.Gestore->CodiceSquadra(nome);
    }
  }

  // The same season again: the code file is the same to the byte.
  ASSERT_TRUE(ImportaFootballJson(t / "una", db, esito, &errore)) << errore;
  // Importing the same season again finds every team already known.
  EXPECT_EQ(esito.SquadreNuove, 0);
  EXPECT_EQ(Byte(codici), primiCodici);

  // With more seasons and Serie B: new teams come after, the old ones keep
  // their codes and display names.
  Collega(t / "tre", {"2023-24/it.1.json", "2024-25/it.1.json", "2024-25/it.2.json"});
  // New seasons and Serie B bring new teams, which go after the existing codes.
  ASSERT_TRUE(ImportaFootballJson(t / "tre", db, esito, &errore)) << errore;
  EXPECT_GT(esito.SquadreNuove, 0);
  EXPECT_EQ(esito.StagioniScritte, 3);
  TStagioneLetta s = LeggiStagione(db, "Italia", 1, 2023);
  ASSERT_TRUE(s.Campionato);
  // Every team known before keeps its code.
  for (const auto& [nome, codice] : codiciPrima) {
    EXPECT_EQ(s.Gestore->CodiceSquadra(nome), codice) << nome;
  }
  std::istringstream prima(primiCodici);
  std::string riga;
  for (int k = 1; std::getline(prima, riga); ++k) {
    // The codes file has "\r\n" line ends; getline leaves the "\r", so it is dropped.
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    const std::string dopo = s.Gestore->NomeSquadra(k);
    // Keeps the line up to its second '#', i.e. "code#display name"; e.g. "2#Rossoneri Club#AC
    // Milan" gives "2#Rossoneri Club", and a line with one '#' stays whole because find returns
    // npos.
    EXPECT_EQ(riga.substr(0, riga.find('#', riga.find('#') + 1)), std::to_string(k) + "#" + dopo);
  }

  // The penalty stays with its team, and only with it.
  const auto& nomi = s.Campionato->NomiSquadreCampionato;
  // The penalised team is still in the 2023 season after the new imports.
  const auto pos = std::find(nomi.begin(), nomi.end(), penalizzata);
  ASSERT_NE(pos, nomi.end());
  for (std::size_t k = 0; k < nomi.size(); ++k) {
    // Penalties are checked by team name, not by position, so they must follow the team whatever
    // its index now is.
    EXPECT_EQ(s.Campionato->Penalizzazioni[k], nomi[k] == penalizzata ? 3 : 0) << nomi[k];
  }
  s.Campionato->CreaClassifica();
  // The penalised team's row is found through its code, since row order may differ from before.
  const int riga2 = s.Campionato->CercaSquadrainClassifica(s.Gestore->CodiceSquadra(penalizzata));
  ASSERT_GE(riga2, 0);
  EXPECT_EQ(s.Campionato->Classifica[static_cast<std::size_t>(riga2)].Rendimento[kTotale].Punti,
            puntiPrima - 3);
}

// --- A damaged file ----------------------------------------------------------

TEST(ImportaCalcio, UnFileDanneggiatoNonFaScrivereNulla) {
  // Two valid matches; each damaged case below adds one bad match to them.
  const std::vector<json> buone = {
      Partita("Matchday 1", "2023-08-19", "Genoa CFC", "ACF Fiorentina", std::pair{1, 4}),
      Partita("Matchday 1", "2023-08-19", "Inter", "AC Monza", std::pair{2, 0})};
  // Returns the text of a file with the valid matches plus the given one, so exactly one match is
  // wrong.
  const auto conPartita = [&](json m) {
    std::vector<json> v = buone;
    v.push_back(std::move(m));
    return json{{"matches", v}}.dump();
  };
  json senzaData = buone[0];
  senzaData.erase("date");
  json golNegativi = buone[0];
  golNegativi["score"]["ft"] = {-1, 0};
  json golMancante = buone[0];
  golMancante["score"]["ft"] = {1};
  json golTesto = buone[0];
  golTesto["score"]["ft"] = {"1", "0"};
  json dataImpossibile = buone[0];
  dataImpossibile["date"] = "2023-02-30";
  json punteggioNonOggetto = buone[0];
  punteggioNonOggetto["score"] = "1-0";
  json senzaSquadra = buone[0];
  senzaSquadra.erase("team2");
  json squadraConCancelletto = buone[0];
  // '#' separates the fields of a codes file, as the expected CodiciItalia.txt contents below
  // show.
  squadraConCancelletto["team1"] = "Genoa #1";

  // Each case's file text and a piece that must appear in the error message.
  const struct {
    std::string Testo;
    const char* Motivo;
  } casi[] = {{"{\"matches\": [", "JSON non valido"},
              {R"({"name": "Serie B"})", "manca l'elenco \"matches\""},
              {R"({"matches": {}})", "manca l'elenco \"matches\""},
              {conPartita(golNegativi), "risultato non valido"},
              {conPartita(golMancante), "risultato non valido"},
              {conPartita(golTesto), "risultato non valido"},
              {conPartita(punteggioNonOggetto), "risultato non valido"},
              {conPartita(dataImpossibile), "data non valida"},
              {conPartita(senzaData), "data non valida"},
              {conPartita(senzaSquadra), "squadre mancanti"},
              {conPartita(squadraConCancelletto), "nome di squadra non valido"}};
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.Testo.substr(0, 80));
    TCartellaTemporanea t;
    // A valid Serie A file and the damaged Serie B file in the same season: the valid one must not
    // be written either.
    ScriviCampionato(t / "json/2023-24/it.1.json", buone);
    Scrivi(t / "json/2023-24/it.2.json", caso.Testo);
    TEsitoImportazioneCampionati esito;
    std::string errore;

    // A new database: not even its folder.
    EXPECT_FALSE(ImportaFootballJson(t / "json", t / "nuovo", esito, &errore));
    EXPECT_NE(errore.find("it.2.json"), std::string::npos) << errore;
    EXPECT_NE(errore.find(caso.Motivo), std::string::npos) << errore;
    EXPECT_FALSE(fs::exists(t / "nuovo"));

    // A database already there: every file as it was.
    fs::create_directories(t / "solo/2023-24");
    fs::copy(t / "json/2023-24/it.1.json", t / "solo/2023-24/it.1.json");
    ASSERT_TRUE(ImportaFootballJson(t / "solo", t / "db", esito, &errore)) << errore;
    const auto prima = Contenuto(t / "db");
    EXPECT_FALSE(ImportaFootballJson(t / "json", t / "db", esito, &errore));
    EXPECT_EQ(Contenuto(t / "db"), prima);
  }
}

TEST(ImportaCalcio, AnnullataNonScriveNulla) {
  // A progress object that reports the import as cancelled whenever asked.
  class TAnnulla final : public IProgresso {
   public:
    bool Annullato() const override { return true; }
  } annulla;
  TCartellaTemporanea t;
  ScriviCampionato(t / "json/2023-24/it.1.json",
                   {Partita("Matchday 1", "2023-08-19", "Genoa", "Torino", std::pair{1, 0})});
  TEsitoImportazioneCampionati esito;
  std::string errore;
  // Cancelled, the import fails with the cancel message and creates no database folder.
  EXPECT_FALSE(ImportaFootballJson(t / "json", t / "db", esito, &errore, &annulla));
  EXPECT_EQ(errore, kImportazioneCampionatiAnnullata);
  EXPECT_FALSE(fs::exists(t / "db"));
}

// --- Rounds, days and dates --------------------------------------------------

TEST(ImportaCalcio, TurniRiconosciuti) {
  // Unlike the count in GiornataRegolare, the import trims surrounding spaces and rejects day 0;
  // rounds with another prefix, a suffix or no number give no day.
  const struct {
    const char* Turno;
    std::optional<int> Giornata;
  } casi[] = {{"Matchday 1", 1},
              {"Matchday 38", 38},
              {"12. Round", 12},
              {"Regular, Matchday 7", 7},
              {"  Matchday 3 ", 3},
              {"Matchday", std::nullopt},
              {"Matchday 0", std::nullopt},
              {"Matchday 3a", std::nullopt},
              {"Round 1", std::nullopt},
              {"Aufstieg, Round 1", std::nullopt},
              {"Playoff, Final", std::nullopt},
              {"Relegation, Final", std::nullopt},
              {"Finals, Semifinals", std::nullopt},
              {"", std::nullopt}};
  for (const auto& c : casi) EXPECT_EQ(GiornataDelTurno(c.Turno), c.Giornata) << c.Turno;
}

TEST(ImportaCalcio, GiornateDaiTurniDellaStagioneRegolare) {
  TCartellaTemporanea t;
  // A match with no "round" at all.
  json senzaTurno = Partita("", "2024-05-20", "K", "L", std::pair{1, 1});
  senzaTurno.erase("round");
  // A "Matchday" round inside a stage other than "Regular" is excluded.
  json spareggioDiFase = Partita("Matchday 3", "2024-05-21", "A", "B", std::pair{1, 0});
  spareggioDiFase["stage"] = "Playoffs";
  // An explicit "Regular" stage is kept like a match with no stage.
  json fase = Partita("Matchday 5", "2024-01-10", "E", "F", std::pair{0, 1});
  fase["stage"] = "Regular";
  // A cancelled match: its empty score object has no "ft", so it is kept as not played on its day.
  json annullata = Partita("Matchday 5", "2024-01-09", "G", "H");
  annullata["score"] = json::object();
  annullata["status"] = "cancelled";
  ScriviCampionato(
      t / "json/2023-24/it.1.json",
      {Partita("Matchday 2", "2023-08-27", "A", "B", std::pair{1, 0}, "20:45"),
       Partita("Matchday 2", "2023-08-26", "C", "D", std::pair{2, 2}, "18:30"),
       Partita("Matchday 2", "2023-08-26", "E", "F"),  // no time: before any time that day
       Partita("Matchday 2", "2023-08-27", "G", "H", std::pair{300, 3}, "20:45"),
       Partita("Matchday 1", "2023-08-20", "B", "A", std::pair{0, 0}, "15:00"),
       Partita("Playoff, Final", "2024-05-25", "A", "C", std::pair{1, 2}), senzaTurno,
       spareggioDiFase, Partita("Relegation, Final", "2024-05-26", "G", "H", std::pair{0, 2}), fase,
       annullata});
  TEsitoImportazioneCampionati esito;
  std::string errore;
  ASSERT_TRUE(ImportaFootballJson(t / "json", t / "db", esito, &errore)) << errore;
  // Excluded: the play-off final, the match without a round, the play-off stage match and the
  // relegation final; played: A-B, C-D, G-H, B-A and the regular-stage E-F; the two not played are
  // the day-2 E-F and the cancelled G-H.
  EXPECT_EQ(esito.PartiteEscluse, 4);
  EXPECT_EQ(esito.PartiteDisputate, 5);
  EXPECT_EQ(esito.PartiteDaGiocare, 2);

  TStagioneLetta s = LeggiStagione(t / "db", "Italia", 1, 2023);
  ASSERT_TRUE(s.Campionato);
  const auto& giornate = s.Campionato->Giornate;
  // Rounds 1, 2 and 5, in that order: no empty days for 3 and 4.
  ASSERT_EQ(giornate.size(), 3u);
  // Maps each match to "home-away" by display name, for readable comparisons.
  const auto squadra = [&](int codice) { return s.Gestore->NomeSquadra(codice); };
  const auto incontri = [&](const TGiornata& g) {
    std::vector<std::string> v;
    for (const TPartita& p : g.Partite) v.push_back(squadra(p.Casa) + "-" + squadra(p.Fuori));
    return v;
  };
  // Days follow round order and matches follow date and time, with a match without time first on
  // its day; A-B and G-H, same date and time, keep their file order.
  EXPECT_EQ(incontri(giornate[0]), (std::vector<std::string>{"B-A"}));
  EXPECT_EQ(incontri(giornate[1]), (std::vector<std::string>{"E-F", "C-D", "A-B", "G-H"}));
  EXPECT_EQ(incontri(giornate[2]), (std::vector<std::string>{"G-H", "E-F"}));
  // The day's date is its first match's, without the time of day.
  EXPECT_EQ(giornate[1].Data(), DataDaGiorno(2023, 8, 26));
  EXPECT_EQ(giornate[1].Partite[2].Data, DataDaGiorno(2023, 8, 27));
  EXPECT_EQ(giornate[2].Data(), DataDaGiorno(2024, 1, 9));
  const TPartita& nonGiocata = giornate[1].Partite[0];
  EXPECT_FALSE(nonGiocata.Disputata);
  EXPECT_EQ(nonGiocata.GolCasa + nonGiocata.GolFuori, 0);
  const TPartita& tanti = giornate[1].Partite[3];
  EXPECT_TRUE(tanti.Disputata);
  // A score of 300 is stored as 255.
  EXPECT_EQ(std::pair(int{tanti.GolCasa}, int{tanti.GolFuori}), std::pair(255, 3));
  EXPECT_FALSE(giornate[2].Partite[0].Disputata);  // cancelled: no full-time result
  // Teams A to H; K and L appear only in an excluded match, so they are not part of the season.
  EXPECT_EQ(s.Campionato->NumeroSquadre, 8);
}

// --- Team names and codes ----------------------------------------------------

TEST(ImportaCalcio, FormaBreveDelNomeDellaSquadra) {
  // Going by these cases, club-type words such as "AC", "FC", "CFC" or "BC", in either case, and
  // number tokens like "1909" or "1." are dropped and spaces collapsed, while "04" stays in
  // "Schalke 04"; a name that would become empty is kept as it is.
  const std::pair<const char*, const char*> casi[] = {
      {"AC Milan", "Milan"},
      {"US Sassuolo Calcio", "Sassuolo"},
      {"Bologna FC 1909", "Bologna"},
      {"SSC Napoli", "Napoli"},
      {"ACF Fiorentina", "Fiorentina"},
      {"Genoa CFC", "Genoa"},
      {"Atalanta BC", "Atalanta"},
      {"Calcio Catania", "Catania"},
      {"SPAL 2013 Ferrara", "SPAL Ferrara"},
      {"Huddersfield Town AFC", "Huddersfield Town"},
      {"sc Heerenveen", "Heerenveen"},
      {"1. FC Köln", "Köln"},
      {"  Hellas   Verona ", "Hellas Verona"},
      {"Juventus", "Juventus"},
      {"FC Schalke 04", "Schalke 04"},
      {"FC", "FC"}};  // nothing would be left
  for (const auto& [nome, breve] : casi) EXPECT_EQ(FormaBreveSquadra(nome), breve) << nome;
}

TEST(ImportaCalcio, SquadreTrovatePerNomeOFormaBreveEAggiunteInFondo) {
  TCartellaTemporanea t;
  const fs::path db = t / "db";
  // A nation whose teams the database already knows, with an alias of the
  // user's for Bologna.
  const std::string codici =
      "1#Milan\r\n"
      "2#Rossoneri Club#AC Milan\r\n"
      "3#Bologna\r\n";
  Scrivi(db / "Italia" / "CodiciItalia.txt", codici);
  // A user alias for team 3, kept in its own file.
  const std::string utente = "3#Felsinei\r\n";
  Scrivi(db / "Italia" / "AliasUtenteItalia.txt", utente);

  ScriviCampionato(
      t / "json/2023-24/it.1.json",
      {Partita("Matchday 1", "2023-08-19", "AC Milan", "Bologna FC 1909", std::pair{2, 0}),
       Partita("Matchday 1", "2023-08-19", "US Sassuolo Calcio", "Juventus", std::pair{0, 1}),
       Partita("Matchday 2", "2023-08-26", "Juventus", "AC Milan")});
  // Serie B shares the nation's codes; another spelling of Sassuolo.
  ScriviCampionato(
      t / "json/2023-24/it.2.json",
      {Partita("1. Round", "2023-08-19", "Sassuolo Calcio", "Pro Vercelli", std::pair{3, 1}),
       Partita("1. Round", "2023-08-20", "Felsinei", "Milan", std::pair{1, 1})});
  TEsitoImportazioneCampionati esito;
  std::string errore;
  ASSERT_TRUE(ImportaFootballJson(t / "json", db, esito, &errore)) << errore;
  // Sassuolo, Juventus and Pro Vercelli are new; all other names resolve to known teams.
  EXPECT_EQ(esito.SquadreNuove, 3);

  // "AC Milan" is team 2 by its full name: its short form "Milan" is team 1's
  // and stays so. "Bologna FC 1909" is team 3 by its short form and becomes
  // one of its aliases, before the user's. "Felsinei" is found among the
  // user's aliases. New teams: the short form is the display name, the full
  // name an alias unless it is the same.
  EXPECT_EQ(Byte(db / "Italia" / "CodiciItalia.txt"),
            "1#Milan\r\n"
            "2#Rossoneri Club#AC Milan\r\n"
            "3#Bologna#Bologna FC 1909\r\n"
            "4#Sassuolo#US Sassuolo Calcio#Sassuolo Calcio\r\n"
            "5#Juventus\r\n"
            "6#Pro Vercelli\r\n");
  // The user's alias file is left exactly as it was.
  EXPECT_EQ(Byte(db / "Italia" / "AliasUtenteItalia.txt"), utente);

  TStagioneLetta a = LeggiStagione(db, "Italia", 1, 2023);
  ASSERT_TRUE(a.Campionato);
  const auto& g1 = a.Campionato->Giornate[0].Partite;
  // Milan's full name gives 2, Bologna 3, Sassuolo 4 and Juventus 5.
  EXPECT_EQ(std::tuple(g1[0].Casa, g1[0].Fuori, g1[1].Casa, g1[1].Fuori), std::tuple(2, 3, 4, 5));
  TStagioneLetta b = LeggiStagione(db, "Italia", 2, 2023);
  ASSERT_TRUE(b.Campionato);
  const auto& g2 = b.Campionato->Giornate[0].Partite;
  // Serie B uses the same codes: "Sassuolo Calcio" 4, Pro Vercelli 6, "Felsinei" 3 through the
  // user alias, and "Milan" 1.
  EXPECT_EQ(std::tuple(g2[0].Casa, g2[0].Fuori, g2[1].Casa, g2[1].Fuori), std::tuple(4, 6, 3, 1));
}

// --- Nations, and what is skipped ---------------------------------------------

TEST(ImportaCalcio, NazioniEsistentiTenuteQuelleMancantiAggiunteInFondo) {
  TCartellaTemporanea t;
  const fs::path db = t / "db";
  // An existing nation list with Italy and Spain, in the program's "\r\n" ini format.
  const std::string info =
      "[Campionati]\r\n"
      "Campionato1=Italia,Italia,2,A,B,Serie A,Serie B\r\n"
      "Campionato2=Spagna,Spagna,1,Liga,La Liga\r\n";
  Scrivi(db / kFileInfoCampionati, info);
  const std::vector<json> partite = {
      Partita("Matchday 1", "2023-08-19", "Uno", "Due", std::pair{1, 0})};
  ScriviCampionato(t / "json/2023-24/it.1.json", partite);
  ScriviCampionato(t / "json/2023-24/nl.1.json", partite);
  ScriviCampionato(t / "json/2023-24/es.2.json", partite);
  // Among the files written here, "xx" is an unknown country code, LEGGIMI.txt is not a
  // championship file, "extra" is not a season folder, and the 1980-81 season is skipped too;
  // LICENSE.md sits at the top level.
  ScriviCampionato(t / "json/2023-24/xx.1.json", partite);
  Scrivi(t / "json/2023-24/LEGGIMI.txt", "note");
  ScriviCampionato(t / "json/extra/it.1.json", partite);
  ScriviCampionato(t / "json/1980-81/it.1.json", partite);
  Scrivi(t / "json/LICENSE.md", "CC0");

  TEsitoImportazioneCampionati esito;
  std::string errore;
  ASSERT_TRUE(ImportaFootballJson(t / "json", db, esito, &errore)) << errore;
  // Only it.1, nl.1 and es.2 are read.
  EXPECT_EQ(esito.FileLetti, 3);
  EXPECT_EQ(esito.FileSaltati, 4);  // xx.1.json, LEGGIMI.txt, extra, 1980-81
  std::string avvisi;
  for (const std::string& a : esito.Avvisi) avvisi += a + "\n";
  // Each skipped item is named in the warnings.
  for (const char* nome : {"xx.1.json", "LEGGIMI.txt", "extra", "1980-81"}) {
    EXPECT_NE(avvisi.find(nome), std::string::npos) << avvisi;
  }
  // A file at the top of the folder is passed over without a warning.
  EXPECT_EQ(avvisi.find("LICENSE"), std::string::npos) << avvisi;
  // Olanda is the one nation added; Italy and Spain were already there.
  EXPECT_EQ(esito.NazioniAggiunte, 1);

  TInfoCampionati letta;
  ASSERT_TRUE(letta.Carica(db / kFileInfoCampionati));
  ASSERT_EQ(letta.NumeroNazioni, 3);
  EXPECT_EQ(letta.Nazione(1)->Campionati.size(), 2u);
  EXPECT_EQ(letta.Nazione(1)->Campionati[0].Nome, "Serie A");
  // Spain's second division is new to its list; Olanda comes after Spain.
  ASSERT_EQ(letta.Nazione(2)->Campionati.size(), 2u);
  EXPECT_EQ(letta.Nazione(2)->Campionati[0].Nome, "La Liga");
  EXPECT_EQ(letta.Nazione(3)->Nome, "Olanda");
  EXPECT_TRUE(fs::is_regular_file(db / "Italia" / "SerieA_2023.dat"));
  EXPECT_TRUE(fs::is_regular_file(db / "Spagna" / "Spagna2_2023.dat"));
  EXPECT_TRUE(fs::is_regular_file(db / "Olanda" / "Olanda1_2023.dat"));
  // A new nation's codes file lists its teams in order of appearance, with "\r\n" line ends.
  EXPECT_EQ(Byte(db / "Olanda" / "CodiciOlanda.txt"), "1#Uno\r\n2#Due\r\n");
}

TEST(ImportaCalcio, CartellaSenzaFileDiCampionato) {
  TCartellaTemporanea t;
  TEsitoImportazioneCampionati esito;
  std::string errore;
  // A missing source folder fails with a message saying it does not exist.
  EXPECT_FALSE(ImportaFootballJson(t / "manca", t / "db", esito, &errore));
  EXPECT_NE(errore.find("non esiste"), std::string::npos) << errore;
  Scrivi(t / "vuota/2023-24/LEGGIMI.txt", "note");
  // A folder holding no championship file fails too, and neither case creates the database folder.
  EXPECT_FALSE(ImportaFootballJson(t / "vuota", t / "db", esito, &errore));
  EXPECT_NE(errore.find("Nessun file di campionato"), std::string::npos) << errore;
  EXPECT_FALSE(fs::exists(t / "db"));
}

}  // namespace
