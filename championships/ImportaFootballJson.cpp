/*
 * Imports football.json season folders into the championship database, in three phases that keep
 * writing apart from reading. FileDaLeggere picks the files named country.division.json inside
 * season folders, and LeggiFile parses each one into regular-season matches. Any bad file stops
 * the import before anything is written. The nation list is then extended by AggiungiNazioni. A
 * TSquadreNazione per nation gives team codes through the nation's TGestoreCampionati, and
 * CostruisciStagione groups matches into days. TieniPenalizzazioni keeps the old season file's
 * penalties. Last, the nation list, the changed code files and the seasons are written, in that
 * order.
 */
#include "championships/ImportaFootballJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "championships/Campionato.h"
#include "championships/GestoreCampionati.h"
#include "model/Codifica.h"
#include "model/Data.h"
#include "model/FileBinario.h"

namespace calvendo {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Always returns false, so a caller can write "return Errore(...)"; the text is stored only when a
// destination is given.
bool Errore(std::string* errore, std::string testo) {
  if (errore != nullptr) *errore = std::move(testo);
  return false;
}

// Returns a view into the same characters, so it must not outlive the argument; "  Ab " gives
// "Ab", and an all-blank text gives an empty view.
std::string_view Rifila(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string Maiuscolo(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

// Case-insensitive prefix test: "regular, Matchday 3" starts with "Regular,".
bool IniziaCon(std::string_view s, std::string_view prefisso) {
  return s.size() >= prefisso.size() &&
         Maiuscolo(s.substr(0, prefisso.size())) == Maiuscolo(prefisso);
}

// A whole positive number written with digits only (at most 4 of them).
std::optional<int> Numero(std::string_view s) {
  // The four-digit limit keeps the value at most 9999, so n cannot overflow; "0042" gives 42 and
  // "0" gives 0, so GiornataDelTurno and NomeFileCampionato check for at least 1 themselves.
  if (s.empty() || s.size() > 4) return std::nullopt;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// ---------------------------------------------------------------------------
// The nations the import knows.

struct TNazioneNota {
  // NazioneDelPaese never matches an entry with nullptr, so no file is imported into such a
  // nation.
  const char* Paese;  // football.json country code, or nullptr
  const char* Nome;
  // Entry d - 1 is the championship of division d, the same indexing AggiungiNazioni pads up to.
  std::vector<TNomeAvvenimento> Campionati;  // {long name, short code}
};

// In the order of the default list: nation 8 is Italy, as the match
// selection and the match searches expect.
const std::vector<TNazioneNota>& NazioniNote() {
  // Built once, on the first call; its order is the order InfoCampionatiPredefinite gives the
  // default list.
  static const std::vector<TNazioneNota> nazioni = {
      {"en", "Inghilterra", {{"Premier League", "Premier"}, {"Championship", "Champ."}}},
      {nullptr, "Scozia", {{"Premiership", "Premier"}, {"Championship", "Champ."}}},
      {"de", "Germania", {{"Bundesliga", "Bundes."}, {"2. Bundesliga", "Bundes.2"}}},
      {"es", "Spagna", {{"Primera Division", "Liga"}, {"Segunda Division", "Liga 2"}}},
      {"fr", "Francia", {{"Ligue 1", "Ligue 1"}, {"Ligue 2", "Ligue 2"}}},
      {"nl", "Olanda", {{"Eredivisie", "Eredivisie"}, {"Eerste Divisie", "Eerste D."}}},
      {"pt", "Portogallo", {{"Primeira Liga", "Liga"}, {"Liga Portugal 2", "Liga 2"}}},
      {"it",
       "Italia",
       {{"Serie A", "A"},
        {"Serie B", "B"},
        {"Serie C1A", "C1A"},
        {"Serie C1B", "C1B"},
        {"Serie C2A", "C2A"},
        {"Serie C2B", "C2B"},
        {"Serie C2C", "C2C"},
        {"Serie C1C", "C1C"}}},
  };
  return nazioni;
}

TNazione NazioneDaNota(const TNazioneNota& n) {
  // The one name fills both name fields of the nation.
  return TNazione{n.Nome, n.Nome, n.Campionati};
}

// Nations compare by their names in lower case without spaces.
std::string ChiaveNazione(std::string_view nome) {
  // Only spaces are dropped, not full stops: "Gran Bretagna" gives "granbretagna".
  std::string k;
  for (char c : nome) {
    if (c != ' ') k += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return k;
}

// The number (1-based) of the nation of the list with that name; 0 when none.
int NumeroNazione(const TInfoCampionati& info, std::string_view nome) {
  const std::string chiave = ChiaveNazione(nome);
  // Only the nation part of the table is searched, bounded by the vector too, so a count larger
  // than the vector cannot index past it.
  const int n = std::min(info.NumeroNazioni, static_cast<int>(info.Nazioni.size()));
  for (int i = 0; i < n; ++i) {
    if (ChiaveNazione(info.Nazioni[static_cast<std::size_t>(i)].Nome) == chiave) return i + 1;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Reading the files.

// One match as the file gives it.
struct TPartitaLetta {
  // The round number from GiornataDelTurno, at least 1; matches are grouped into days by it.
  int Giornata = 0;
  int Giorno = 0;          // days since 1 January 1970
  std::string Ora;         // "hh:mm", or empty
  // Last key of the in-day sort, so matches with the same date and time keep file order.
  std::size_t Ordine = 0;  // position in the file
  std::string Casa;
  std::string Fuori;
  bool Disputata = false;
  // Goals are meaningful only when Disputata is true; otherwise they stay 0.
  int GolCasa = 0;
  int GolFuori = 0;
};

// One league file to read, and what it gave.
struct TFileCampionato {
  fs::path Percorso;
  // The nation's name from NazioneDelPaese (as "Italia"), not the file's country code.
  std::string Nazione;
  int Divisione = 0;
  int Anno = 0;
  std::vector<TPartitaLetta> Partite;  // regular-season matches, file order
};

// The first year of a season folder: "2023-24", "2023-2024" or "2023".
std::optional<int> AnnoDellaCartella(std::string_view nome) {
  // "2023-24" (7 characters) and "2023-2024" (9) give 2023; the part after the dash is only
  // checked to be digits, and "2023_24" or "23-24" give nothing.
  if (nome.size() < 4) return std::nullopt;
  const auto anno = Numero(nome.substr(0, 4));
  if (!anno || nome.substr(0, 4).size() != 4) return std::nullopt;
  if (nome.size() == 4) return anno;
  if (nome[4] != '-' || (nome.size() != 7 && nome.size() != 9) || !Numero(nome.substr(5))) {
    return std::nullopt;
  }
  return anno;
}

// "<country>.<division>.json": the country code (letters) and the division.
bool NomeFileCampionato(const std::string& nome, std::string& paese, int& divisione) {
  const auto p1 = nome.find('.');
  const auto p2 = p1 == std::string::npos ? p1 : nome.find('.', p1 + 1);
  // Exactly two dots are needed: in "it.1.x.json" the text from the second dot is ".x.json", which
  // fails; a name starting with "." is refused too.
  if (p2 == std::string::npos || Maiuscolo(nome.substr(p2)) != ".JSON" || p1 == 0) return false;
  paese = nome.substr(0, p1);
  for (char& c : paese) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // "IT.2.JSON" gives country "it" and division 2; a division of 0, empty or longer than four
  // digits is refused.
  const auto d = Numero(std::string_view(nome).substr(p1 + 1, p2 - p1 - 1));
  if (!d || *d < 1) return false;
  divisione = *d;
  return true;
}

// "YYYY-MM-DD" as days since 1 January 1970.
std::optional<int> LeggiGiorno(const json* v) {
  if (v == nullptr || !v->is_string()) return std::nullopt;
  const std::string& s = v->get_ref<const std::string&>();
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  const auto a = Numero(std::string_view(s).substr(0, 4));
  const auto m = Numero(std::string_view(s).substr(5, 2));
  const auto g = Numero(std::string_view(s).substr(8, 2));
  if (!a || !m || !g) return std::nullopt;
  using namespace std::chrono;
  const year_month_day ymd{year{*a}, month{static_cast<unsigned>(*m)},
                           day{static_cast<unsigned>(*g)}};
  // Refuses impossible dates such as "2023-02-30"; "1970-01-02" gives 1.
  if (!ymd.ok()) return std::nullopt;
  return sys_days{ymd}.time_since_epoch().count();
}

// A goal count: a whole number, not negative.
std::optional<int> LeggiGol(const json& v) {
  // Values are capped at one million so the cast to int fits; CostruisciStagione later caps them
  // again at 255.
  if (v.is_number_unsigned()) {
    return static_cast<int>(std::min<std::uint64_t>(v.get<std::uint64_t>(), 1000000));
  }
  if (v.is_number_integer()) {
    const auto g = v.get<std::int64_t>();
    if (g < 0) return std::nullopt;
    return static_cast<int>(std::min<std::int64_t>(g, 1000000));
  }
  if (v.is_number_float()) {
    const double g = v.get<double>();
    // The first test also refuses NaN; 2.0 is accepted as 2 and 2.5 is refused.
    if (!(g >= 0) || g != std::floor(g)) return std::nullopt;
    return static_cast<int>(std::min(g, 1e6));
  }
  return std::nullopt;
}

const json* Membro(const json& oggetto, const char* nome) {
  // Callers pass objects only; a missing member gives nullptr.
  const auto it = oggetto.find(nome);
  return it == oggetto.end() ? nullptr : &*it;
}

std::string Testo(const json* v) {
  // A missing or non-string member reads as empty text.
  return v != nullptr && v->is_string() ? v->get<std::string>() : std::string();
}

// Reads the file's regular-season matches into f.Partite; the others are
// counted in escluse.
bool LeggiFile(TFileCampionato& f, int& escluse, std::string* errore) {
  const std::string nome = f.Percorso.string();
  std::ifstream in(f.Percorso, std::ios::binary);
  if (!in) return Errore(errore, "Impossibile aprire " + nome);
  // The whole file is read as bytes and parsed in one piece.
  const std::string byte{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return Errore(errore, "Errore di lettura su " + nome);

  json doc;
  try {
    doc = json::parse(byte);
  } catch (const json::exception& e) {
    return Errore(errore, nome + ": JSON non valido (" + e.what() + ")");
  }
  const json* elenco = doc.is_object() ? Membro(doc, "matches") : nullptr;
  if (elenco == nullptr || !elenco->is_array()) {
    return Errore(errore, nome + ": manca l'elenco \"matches\"");
  }
  f.Partite.reserve(elenco->size());
  // A single bad match fails the whole file, with its 1-based position in the message; each match
  // is checked before the regular-season test, so a bad play-off match fails the file as well.
  for (std::size_t i = 0; i < elenco->size(); ++i) {
    const json& m = (*elenco)[i];
    const auto errorePartita = [&](const char* cosa) {
      return Errore(errore, nome + ": partita " + std::to_string(i + 1) + ", " + cosa);
    };
    if (!m.is_object()) return errorePartita("non è un oggetto");
    TPartitaLetta p;
    const auto giorno = LeggiGiorno(Membro(m, "date"));
    if (!giorno) return errorePartita("data non valida");
    p.Giorno = *giorno;
    const json* casa = Membro(m, "team1");
    const json* fuori = Membro(m, "team2");
    if (casa == nullptr || !casa->is_string() || fuori == nullptr || !fuori->is_string() ||
        Rifila(casa->get_ref<const std::string&>()).empty() ||
        Rifila(fuori->get_ref<const std::string&>()).empty()) {
      return errorePartita("squadre mancanti");
    }
    // A name must be told from the others (not only blanks and full stops)
    // and fit in the code file, whose fields "#" separates.
    for (const json* squadra : {casa, fuori}) {
      const std::string& nomeSquadra = squadra->get_ref<const std::string&>();
      // ChiaveAlias is empty for a name like "..", which no alias lookup could tell apart.
      if (ChiaveAlias(nomeSquadra).empty() || nomeSquadra.find('#') != std::string::npos) {
        return errorePartita("nome di squadra non valido");
      }
    }
    // A match without a score, or whose score has no full-time result (a
    // cancelled one has an empty score), is not played yet.
    const json* punteggio = Membro(m, "score");
    // A missing or null score leaves the match not played; a score that is present must be an
    // object.
    if (punteggio != nullptr && !punteggio->is_null()) {
      if (!punteggio->is_object()) return errorePartita("risultato non valido");
      const json* ft = Membro(*punteggio, "ft");
      // An "ft" that is missing or null, as in an empty score, also leaves it not played; one that
      // is present needs exactly two goal counts.
      if (ft != nullptr && !ft->is_null()) {
        if (!ft->is_array() || ft->size() != 2) return errorePartita("risultato non valido");
        const auto golCasa = LeggiGol((*ft)[0]);
        const auto golFuori = LeggiGol((*ft)[1]);
        if (!golCasa || !golFuori) return errorePartita("risultato non valido");
        p.Disputata = true;
        p.GolCasa = *golCasa;
        p.GolFuori = *golFuori;
      }
    }
    // The rounds of the regular season only; a "stage" other than the
    // regular one (play-offs) leaves the match out whatever its round.
    const std::string fase = Testo(Membro(m, "stage"));
    const auto giornata = GiornataDelTurno(Testo(Membro(m, "round")));
    // A missing stage counts as regular; "Regular" is matched in any case.
    if (!giornata || (!fase.empty() && Maiuscolo(fase) != "REGULAR")) {
      ++escluse;
      continue;
    }
    p.Giornata = *giornata;
    p.Ora = Testo(Membro(m, "time"));
    p.Ordine = i;
    // Names are stored trimmed, the form later used for codes.
    p.Casa = std::string(Rifila(casa->get_ref<const std::string&>()));
    p.Fuori = std::string(Rifila(fuori->get_ref<const std::string&>()));
    f.Partite.push_back(std::move(p));
  }
  return true;
}

// ---------------------------------------------------------------------------
// The teams of one nation.

class TSquadreNazione {
 public:
  // The manager reads and extends this nation's team names; the seasons built on it point back to
  // it, so it must outlive them.
  TSquadreNazione(const fs::path& cartella, const TNazione& nazione, int numero)
      : Gestore(std::make_unique<TGestoreCampionati>(cartella, nazione, numero)) {}

  std::unique_ptr<TGestoreCampionati> Gestore;
  // Set when a team or an alias is added; only then is the code file written again.
  bool Cambiate = false;  // the code file must be written again

  // The code of the team with that football.json name; a team met for the
  // first time gets the next code.
  int Codice(const std::string& nome, int& nuove) {
    // The cache gives each exact name one code for every season of the import and spares repeated
    // searches.
    const auto trovato = cache_.find(nome);
    if (trovato != cache_.end()) return trovato->second;
    const std::string breve = FormaBreveSquadra(nome);
    // The full name is tried first, then its short form: "AC Nord" finds a team listed as "Nord".
    int codice = Gestore->CodiceSquadra(nome);
    if (codice < 1) codice = Gestore->CodiceSquadra(breve);
    std::vector<TNomeSquadra>& squadre = Gestore->NomiSquadre;
    if (codice < 1) {
      // When the nation had no code file, the first team still gets code 1.
      if (squadre.empty()) squadre.emplace_back();  // entry 0 stands for no team
      TNomeSquadra s;
      // The new team is shown by its short form; the full name is added only when it differs
      // beyond spaces, dots and case, and StartAliasUtente past both makes them code-file aliases;
      // with entries 0..5 the new code is 6.
      s.Alias.push_back(breve);
      if (ChiaveAlias(breve) != ChiaveAlias(nome)) s.Alias.push_back(nome);
      s.CodiceSquadra = static_cast<std::int32_t>(squadre.size());
      s.StartAliasUtente = static_cast<std::int32_t>(s.Alias.size());
      codice = s.CodiceSquadra;
      squadre.push_back(std::move(s));
      ++nuove;
      Cambiate = true;
    } else {
      // The form no team answers to yet becomes one more alias of this team,
      // after those of the code file and before the user's.
      for (const std::string& forma : {breve, nome}) {
        // A form that already answers to a team, this one or another, is left as it is.
        if (Gestore->CodiceSquadra(forma) != -1) continue;
        TNomeSquadra& s = squadre[static_cast<std::size_t>(codice)];
        // The clamp keeps the insertion point inside the list even for an out-of-range
        // StartAliasUtente.
        const auto inizio = static_cast<std::size_t>(std::clamp<std::int32_t>(
            s.StartAliasUtente, 0, static_cast<std::int32_t>(s.Alias.size())));
        // With aliases {"Nord", "Nord FC", "Rossi"} and StartAliasUtente 2, "AC Nord" goes in at 2
        // and the start moves to 3, so it is saved to the code file and the user alias "Rossi"
        // stays after it.
        s.Alias.insert(s.Alias.begin() + static_cast<std::ptrdiff_t>(inizio), forma);
        s.StartAliasUtente = static_cast<std::int32_t>(inizio + 1);
        Cambiate = true;
      }
    }
    cache_.emplace(nome, codice);
    return codice;
  }

  // The code file: one line per code, "code#alias#alias...", with the
  // aliases of the code file only (the user's stay in their own file).
  bool SalvaCodici(const fs::path& file, std::string* errore) const {
    std::string testo;
    const std::vector<TNomeSquadra>& squadre = Gestore->NomiSquadre;
    for (std::size_t k = 1; k < squadre.size(); ++k) {
      const TNomeSquadra& s = squadre[k];
      // The line number is the position k, which is what codes are read back from.
      testo += std::to_string(k);
      // Only the aliases before StartAliasUtente go here, clamped to the list; user aliases stay
      // in their own file.
      const auto fine = std::min<std::size_t>(
          static_cast<std::size_t>(std::max<std::int32_t>(s.StartAliasUtente, 0)), s.Alias.size());
      for (std::size_t a = 0; a < fine; ++a) testo += "#" + s.Alias[a];
      // A team with no code-file alias still gets "k#", since a line without "#" is skipped on
      // reading and would shift every later code.
      if (fine == 0) testo += "#";
      testo += "\r\n";
    }
    // The text is built in UTF-8 and converted to Windows-1252, the encoding of the code file.
    const std::string byte = Utf8ToCp1252(testo);
    std::string motivo;
    if (!SalvaInSicurezza(
            file,
            [&](TFileBinario& f) { return byte.empty() || f.Scrivi(byte.data(), byte.size()); },
            &motivo)) {
      return Errore(errore, "Errore : " + file.filename().string() + " (" + motivo + ")");
    }
    return true;
  }

 private:
  std::unordered_map<std::string, int> cache_;
};

// Messages of the model, kept in the result.
class TAvvisiRaccolti final : public IAvvisi {
 public:
  explicit TAvvisiRaccolti(std::vector<std::string>& testi) : testi_(testi) {}
  // The kind of message is dropped; only the text is kept.
  void Mostra(TipoAvviso, std::string_view testo) override { testi_.emplace_back(testo); }

 private:
  // Refers to the caller's vector, which must outlive this object.
  std::vector<std::string>& testi_;
};

// One season built, and where it goes.
struct TStagioneCostruita {
  std::unique_ptr<TCampionato> Campionato;
  fs::path File;
};

struct TFineProgresso {
  IProgresso* p;
  // Ends the progress display on every return after Inizia, since it is created right after that
  // call; a null p does nothing.
  ~TFineProgresso() {
    if (p != nullptr) p->Termina();
  }
};

// The files to read under cartellaJson, in season and name order; what is
// not one is reported in esito.
std::vector<TFileCampionato> FileDaLeggere(const fs::path& cartellaJson,
                                           TEsitoImportazioneCampionati& esito,
                                           std::error_code& ec) {
  // Each skipped entry is counted and its reason kept for the user.
  const auto salta = [&](std::string testo) {
    ++esito.FileSaltati;
    esito.Avvisi.push_back(std::move(testo));
  };
  std::vector<fs::path> cartelle;
  for (fs::directory_iterator it(cartellaJson, ec), fine; !ec && it != fine; it.increment(ec)) {
    std::error_code ecTipo;
    // Plain files beside the season folders (a licence, a read-me) are no
    // concern of the import.
    if (it->is_directory(ecTipo)) cartelle.push_back(it->path());
  }
  // A listing error returns nothing; the caller reports ec.
  if (ec) return {};
  // Sorting fixes which folder wins a duplicate: "2023" sorts before "2023-24", so its it.1.json
  // is the one read.
  std::sort(cartelle.begin(), cartelle.end());

  std::vector<TFileCampionato> file;
  std::set<std::tuple<std::string, int, int>> presenti;
  for (const fs::path& cartella : cartelle) {
    const std::string nomeCartella = cartella.filename().string();
    const auto anno = AnnoDellaCartella(nomeCartella);
    if (!anno) {
      salta("Cartella saltata, non è una stagione (come 2023-24): " + cartella.string());
      continue;
    }
    if (*anno < kPrimoAnnoCampionati || *anno > kUltimoAnnoCampionati) {
      salta("Stagione saltata, anno fuori dall'intervallo " + std::to_string(kPrimoAnnoCampionati) +
            "-" + std::to_string(kUltimoAnnoCampionati) + ": " + cartella.string());
      continue;
    }
    std::vector<fs::path> elenco;
    std::error_code ecCartella;
    for (fs::directory_iterator it(cartella, ecCartella), fine; !ecCartella && it != fine;
         it.increment(ecCartella)) {
      elenco.push_back(it->path());
    }
    // A season folder that cannot be listed stops the whole listing.
    if (ecCartella) {
      ec = ecCartella;
      return {};
    }
    // File order also fixes the order in which new teams get codes.
    std::sort(elenco.begin(), elenco.end());
    for (const fs::path& percorso : elenco) {
      std::string paese;
      int divisione = 0;
      std::error_code ecTipo;
      if (!fs::is_regular_file(percorso, ecTipo) ||
          !NomeFileCampionato(percorso.filename().string(), paese, divisione)) {
        salta("File saltato, il nome non è paese.divisione.json: " + percorso.string());
        continue;
      }
      const std::string nazione = NazioneDelPaese(paese);
      if (nazione.empty()) {
        salta("File saltato, paese sconosciuto \"" + paese + "\": " + percorso.string());
        continue;
      }
      // A larger division would not fit the championships of a nation.
      if (divisione > kMaxCampionatiNazione) {
        salta("File saltato, una nazione ha al più " + std::to_string(kMaxCampionatiNazione) +
              " campionati: " + percorso.string());
        continue;
      }
      // The key is nation, division and first year; a later duplicate is skipped.
      if (!presenti.emplace(nazione, divisione, *anno).second) {
        salta("File saltato, la stessa stagione è già stata letta da un'altra cartella: " +
              percorso.string());
        continue;
      }
      TFileCampionato f;
      f.Percorso = percorso;
      f.Nazione = nazione;
      f.Divisione = divisione;
      f.Anno = *anno;
      file.push_back(std::move(f));
    }
  }
  return file;
}

// The season of one file, its teams coded by the nation.
std::unique_ptr<TCampionato> CostruisciStagione(const TFileCampionato& f, int numeroNazione,
                                                TSquadreNazione& squadre,
                                                TEsitoImportazioneCampionati& esito,
                                                std::set<int>& codiciNazione) {
  // The season is bound to the nation's manager; its Stagione is the first year and its Codice the
  // division.
  auto campionato = std::make_unique<TCampionato>(squadre.Gestore.get());
  campionato->Nazione = numeroNazione;
  campionato->Stagione = static_cast<std::uint32_t>(f.Anno);
  campionato->Codice = f.Divisione;

  // Codes in the order the file names the teams, so that new teams are
  // numbered as they first appear.
  std::vector<std::pair<int, int>> codici;  // home, away of f.Partite[i]
  codici.reserve(f.Partite.size());
  std::set<int> squadreStagione;
  for (const TPartitaLetta& p : f.Partite) {
    // Home and then away, in file order, so new codes follow first appearance.
    const int casa = squadre.Codice(p.Casa, esito.SquadreNuove);
    const int fuori = squadre.Codice(p.Fuori, esito.SquadreNuove);
    codici.emplace_back(casa, fuori);
    squadreStagione.insert(casa);
    squadreStagione.insert(fuori);
  }
  // The nation's distinct codes over all its seasons, summed into esito.Squadre.
  codiciNazione.insert(squadreStagione.begin(), squadreStagione.end());

  // The map orders days by round number, with no gaps: rounds 1, 2 and 4 become days 0, 1 and 2.
  std::map<int, std::vector<std::size_t>> giornate;  // day number -> matches
  for (std::size_t i = 0; i < f.Partite.size(); ++i) giornate[f.Partite[i].Giornata].push_back(i);
  for (auto& [numero, partite] : giornate) {
    std::sort(partite.begin(), partite.end(), [&](std::size_t a, std::size_t b) {
      const TPartitaLetta& pa = f.Partite[a];
      const TPartitaLetta& pb = f.Partite[b];
      // By date, then "hh:mm" time, which compares correctly as text (empty first), then file
      // position.
      return std::tie(pa.Giorno, pa.Ora, pa.Ordine) < std::tie(pb.Giorno, pb.Ora, pb.Ordine);
    });
    TGiornata g;
    g.Partite.reserve(partite.size());
    for (std::size_t i : partite) {
      const TPartitaLetta& p = f.Partite[i];
      TPartita partita;
      partita.Casa = codici[i].first;
      partita.Fuori = codici[i].second;
      partita.Disputata = p.Disputata;
      // Goals are capped at 255 to fit a byte.
      partita.GolCasa = static_cast<std::uint8_t>(std::min(p.GolCasa, 255));
      partita.GolFuori = static_cast<std::uint8_t>(std::min(p.GolFuori, 255));
      // Days since 1970 back to year, month and day, as DataDaGiorno takes them.
      const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{p.Giorno}}};
      partita.Data = DataDaGiorno(static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                                  static_cast<unsigned>(ymd.day()));
      (p.Disputata ? esito.PartiteDisputate : esito.PartiteDaGiocare) += 1;
      g.Partite.push_back(partita);
    }
    campionato->Giornate.push_back(std::move(g));
  }
  // Every distinct code met in the season, home or away.
  campionato->NumeroSquadre = static_cast<std::int32_t>(squadreStagione.size());
  return campionato;
}

// Adds to the list the nations and championships the files need: a nation
// after the last one (into the first free entry of the events' part of the
// table when there is one, else before the events), a championship after
// the nation's last. True when the list changed.
bool AggiungiNazioni(const std::vector<TFileCampionato>& file, TInfoCampionati& info,
                     TEsitoImportazioneCampionati& esito) {
  bool cambiata = false;
  for (const TFileCampionato& f : file) {
    int n = NumeroNazione(info, f.Nazione);
    if (n == 0) {
      // Matched by the exact name, as NazioneDelPaese returned it.
      const auto nota = std::find_if(NazioniNote().begin(), NazioniNote().end(),
                                     [&](const TNazioneNota& x) { return f.Nazione == x.Nome; });
      if (nota == NazioniNote().end()) continue;  // FileDaLeggere keeps known nations only
      const auto posizione = static_cast<std::size_t>(
          std::clamp<int>(info.NumeroNazioni, 0, static_cast<int>(info.Nazioni.size())));
      // A blank entry right after the nations is reused; otherwise the nation is inserted there
      // and the entries after it move down one.
      if (posizione < info.Nazioni.size() && info.Nazioni[posizione].Nome.empty() &&
          info.Nazioni[posizione].Campionati.empty()) {
        info.Nazioni[posizione] = NazioneDaNota(*nota);
      } else {
        info.Nazioni.insert(info.Nazioni.begin() + static_cast<std::ptrdiff_t>(posizione),
                            NazioneDaNota(*nota));
      }
      // The new nation is the last one, and step 3 then finds it by name.
      info.NumeroNazioni = static_cast<int>(posizione) + 1;
      n = info.NumeroNazioni;
      cambiata = true;
      ++esito.NazioniAggiunte;
    }
    std::vector<TNomeAvvenimento>& campionati =
        info.Nazioni[static_cast<std::size_t>(n - 1)].Campionati;
    // A nation with two championships and a file "it.4.json" gains "Divisione 3" and "Divisione
    // 4".
    while (static_cast<int>(campionati.size()) < f.Divisione) {
      const std::string numero = std::to_string(campionati.size() + 1);
      campionati.push_back({"Divisione " + numero, "Div. " + numero});
      cambiata = true;
    }
  }
  return cambiata;
}

// The penalties of the season's old file, if there is one, given again to
// the teams of the same name.
void TieniPenalizzazioni(TCampionato& c, const fs::path& file,
                         TEsitoImportazioneCampionati& esito) {
  std::map<std::string, std::uint8_t> penalizzazioni;
  std::error_code ec;
  if (fs::exists(file, ec)) {
    TCampionato vecchio(c.GestoreCampionati);
    // Messages from reading the old file are collected only to be discarded.
    std::vector<std::string> ignorati;  // said again by the new season, when still true
    TAvvisiRaccolti avvisiVecchio(ignorati);
    std::string motivo;
    if (vecchio.Carica(file, &motivo, &avvisiVecchio)) {
      for (std::size_t k = 0;
           k < vecchio.NomiSquadreCampionato.size() && k < vecchio.Penalizzazioni.size(); ++k) {
        if (vecchio.Penalizzazioni[k] != 0) {
          // Penalties are keyed by team name; when a name occurs twice in the old file, the later
          // entry wins.
          penalizzazioni[vecchio.NomiSquadreCampionato[k]] = vecchio.Penalizzazioni[k];
        }
      }
    } else {
      // An unreadable old file is reported, and the new season starts with no penalties.
      esito.Avvisi.push_back("Il file " + file.string() +
                             " non si legge, le sue penalizzazioni sono perse: " + motivo);
    }
  }
  // One entry per team, all zero; only teams with a name in the old file get a penalty back.
  c.Penalizzazioni.assign(static_cast<std::size_t>(c.NumeroSquadre), 0);
  for (std::size_t k = 0; k < c.NomiSquadreCampionato.size() && k < c.Penalizzazioni.size(); ++k) {
    // Names come from AggiornaNomiSquadre, which must run before this function.
    const auto it = penalizzazioni.find(c.NomiSquadreCampionato[k]);
    if (it != penalizzazioni.end()) c.Penalizzazioni[k] = it->second;
  }
}

}  // namespace

std::optional<int> GiornataDelTurno(std::string_view turno) {
  std::string_view t = Rifila(turno);
  // "Regular," is eight characters; what follows is trimmed and read like any other round.
  if (IniziaCon(t, "Regular,")) t = Rifila(t.substr(8));
  if (IniziaCon(t, "Matchday ")) {
    // "Matchday 12" gives 12; "Matchday 0" or "Matchday x" give nothing.
    const auto n = Numero(Rifila(t.substr(9)));
    if (n && *n >= 1) return n;
    return std::nullopt;
  }
  const auto punto = t.find(". ");
  // "3. Round", in any case, gives 3; "Final" and other names give nothing.
  if (punto != std::string_view::npos && Maiuscolo(Rifila(t.substr(punto + 1))) == "ROUND") {
    const auto n = Numero(t.substr(0, punto));
    if (n && *n >= 1) return n;
  }
  return std::nullopt;
}

std::string FormaBreveSquadra(std::string_view nome) {
  // The words that say what kind of club a team is, in upper case.
  static const std::set<std::string, std::less<>> forme = {
      "FC",  "AC", "AS", "SS", "SSC", "US", "ACF", "AFC", "CFC", "SC",  "BC",  "UC",    "CALCIO",
      "SSD", "CF", "CD", "UD", "SD",  "RC", "RCD", "SV",  "VFB", "VFL", "TSG", "SPVGG", "1."};
  const std::string_view intero = Rifila(nome);
  std::string breve;
  std::size_t i = 0;
  while (i < intero.size()) {
    while (i < intero.size() && std::isspace(static_cast<unsigned char>(intero[i]))) ++i;
    std::size_t j = i;
    while (j < intero.size() && !std::isspace(static_cast<unsigned char>(intero[j]))) ++j;
    const std::string_view parola = intero.substr(i, j - i);
    i = j;
    if (parola.empty()) continue;
    // A four-digit word, such as a founding year, is dropped like the club words.
    const bool anno = parola.size() == 4 && Numero(parola).has_value();
    // "1. FC Nord 1905" gives "Nord"; words are rejoined by single blanks.
    if (anno || forme.count(Maiuscolo(parola)) > 0) continue;
    if (!breve.empty()) breve += ' ';
    breve += parola;
  }
  // When every word is dropped, as with "FC", the trimmed name is kept.
  return breve.empty() ? std::string(intero) : breve;
}

std::string NazioneDelPaese(std::string_view paese) {
  const std::string p = [&] {
    std::string r(Rifila(paese));
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
  }();
  for (const TNazioneNota& n : NazioniNote()) {
    // "IT" gives "Italia"; an unknown code gives empty text.
    if (n.Paese != nullptr && p == n.Paese) return n.Nome;
  }
  return {};
}

TInfoCampionati InfoCampionatiPredefinite() {
  TInfoCampionati info;
  for (const TNazioneNota& n : NazioniNote()) info.Nazioni.push_back(NazioneDaNota(n));
  // All the known nations, the same number as NazioniNote holds.
  info.NumeroNazioni = static_cast<int>(info.Nazioni.size());
  return info;
}

bool ImportaFootballJson(const fs::path& cartellaJson, const fs::path& cartellaCampionati,
                         TEsitoImportazioneCampionati& esito, std::string* errore,
                         IProgresso* progresso) {
  // The result is reset, so its counts describe this call only.
  esito = TEsitoImportazioneCampionati{};
  std::error_code ec;
  if (!fs::is_directory(cartellaJson, ec)) {
    return Errore(errore, "La cartella dei risultati non esiste: " + cartellaJson.string());
  }
  std::vector<TFileCampionato> file = FileDaLeggere(cartellaJson, esito, ec);
  if (ec) {
    return Errore(errore,
                  "Impossibile leggere la cartella " + cartellaJson.string() + ": " + ec.message());
  }
  // A folder holding only skipped entries is an error, with the reasons left in esito.Avvisi.
  if (file.empty()) {
    return Errore(errore,
                  "Nessun file di campionato (paese.divisione.json in cartelle di stagione come "
                  "2023-24) nella cartella " +
                      cartellaJson.string());
  }
  if (progresso != nullptr) progresso->Inizia(kImportazioneCampionatiInCorso);
  const TFineProgresso fineProgresso{progresso};

  // 1. Every file, read and checked before anything else happens.
  for (std::size_t k = 0; k < file.size(); ++k) {
    if (progresso != nullptr) {
      progresso->Riporta(1, 100.0 * static_cast<double>(k) / static_cast<double>(file.size()));
      progresso->ElaboraMessaggi();
      if (progresso->Annullato()) return Errore(errore, kImportazioneCampionatiAnnullata);
    }
    if (!LeggiFile(file[k], esito.PartiteEscluse, errore)) return false;
    ++esito.FileLetti;
  }

  // 2. The nation list: the database's, with the nations and championships
  //    the files need added.
  const fs::path fileInfo = cartellaCampionati / kFileInfoCampionati;
  TInfoCampionati info;
  bool infoCambiata = false;
  // Without an existing list the default one is used and written, and each of its nations counts
  // as added.
  if (fs::exists(fileInfo, ec)) {
    std::string motivo;
    if (!info.Carica(fileInfo, &motivo)) {
      return Errore(errore, "Impossibile leggere " + fileInfo.string() + ": " + motivo);
    }
  } else {
    info = InfoCampionatiPredefinite();
    infoCambiata = true;
    esito.NazioniAggiunte = info.NumeroNazioni;
  }
  if (AggiungiNazioni(file, info, esito)) infoCambiata = true;

  // 3. The team codes of the nations met, as the database has them.
  std::map<int, std::unique_ptr<TSquadreNazione>> nazioni;
  std::map<int, std::set<int>> squadreUsate;
  TAvvisiRaccolti avvisi(esito.Avvisi);
  std::vector<TStagioneCostruita> stagioni;
  for (const TFileCampionato& f : file) {
    // Never 0: files of unknown nations were skipped, and AggiungiNazioni added the rest.
    const int n = NumeroNazione(info, f.Nazione);
    const TNazione& nazione = info.Nazioni[static_cast<std::size_t>(n - 1)];
    auto& squadre = nazioni[n];
    if (!squadre) {
      squadre = std::make_unique<TSquadreNazione>(cartellaCampionati, nazione, n);
      std::string motivo;
      // Each nation's code file and user aliases are read once, before its first season is coded.
      if (!squadre->Gestore->CaricaNomiSquadre(&motivo, &avvisi)) {
        return Errore(errore, "Impossibile leggere le squadre di " + nazione.NomeVisualizzato +
                                  ": " + motivo);
      }
    }
    // The nation's manager is still created, but the season is not written.
    if (f.Partite.empty()) {
      esito.Avvisi.push_back("Nessuna partita della stagione regolare, stagione non scritta: " +
                             f.Percorso.string());
      continue;
    }

    // 4. The season, with the penalties its old file gave.
    TStagioneCostruita s;
    s.Campionato = CostruisciStagione(f, n, *squadre, esito, squadreUsate[n]);
    s.File =
        FileCampionato(cartellaCampionati, nazione, f.Divisione, static_cast<unsigned>(f.Anno));
    // Team names are needed by TieniPenalizzazioni on the next line.
    s.Campionato->AggiornaNomiSquadre(&avvisi);
    TieniPenalizzazioni(*s.Campionato, s.File, esito);
    stagioni.push_back(std::move(s));
  }
  for (const auto& [n, codici] : squadreUsate) esito.Squadre += static_cast<int>(codici.size());

  // The last cancel point; after it the writing is not interrupted.
  if (progresso != nullptr) {
    progresso->ElaboraMessaggi();
    if (progresso->Annullato()) return Errore(errore, kImportazioneCampionatiAnnullata);
  }

  // 5. The writing: the nation list, the code files, the seasons.
  fs::create_directories(cartellaCampionati, ec);
  // The nation list comes first, so that the written code files and seasons match it.
  if (infoCambiata) {
    std::string motivo;
    if (!info.Salva(fileInfo, &motivo)) {
      return Errore(errore, "Errore : " + fileInfo.filename().string() + " (" + motivo + ")");
    }
  }
  for (const auto& [n, squadre] : nazioni) {
    // Only nations whose teams or aliases changed get a new code file.
    if (!squadre->Cambiate) continue;
    const TNazione& nazione = info.Nazioni[static_cast<std::size_t>(n - 1)];
    fs::create_directories(CartellaNazione(cartellaCampionati, nazione), ec);
    if (!squadre->SalvaCodici(FileCodici(cartellaCampionati, nazione), errore)) return false;
  }
  for (std::size_t k = 0; k < stagioni.size(); ++k) {
    const TStagioneCostruita& s = stagioni[k];
    if (progresso != nullptr) {
      progresso->Riporta(2, 100.0 * static_cast<double>(k) / static_cast<double>(stagioni.size()));
    }
    fs::create_directories(s.File.parent_path(), ec);
    // The first failure stops the import; files already written are left in place.
    if (!s.Campionato->Salva(s.File, errore)) return false;
    ++esito.StagioniScritte;
  }
  return true;
}

}  // namespace calvendo
