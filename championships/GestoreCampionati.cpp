/*
 * Loads and looks up one nation's teams and seasons. CaricaNomiSquadre fills NomiSquadre from the
 * codes file, where a team's code is its line number, and then appends the user's aliases. Carica
 * builds one year-ordered list of seasons per championship, and each season keeps this manager for
 * its team names. The lookups turn a typed name into a code and a display name through the
 * aliases. They then find the team among the seasons at one list position, and the match among
 * that season's days. TGestoreNazioni holds one manager per nation and searches Italy first.
 */
#include "championships/GestoreCampionati.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>

#include "championships/TestoCampionati.h"
#include "model/Codifica.h"
#include "model/Data.h"
#include "model/FileBinario.h"

namespace calvendo {

namespace tc = testo_campionati;

namespace {

// A code or alias file far beyond any real one (a few hundred short lines).
constexpr std::uintmax_t kDimensioneMassimaTesto = 16u << 20;
// Matches further than this from the date given are another meeting of the
// same teams.
constexpr double kGiorniTolleranza = 30;

// Every notice goes through here, so a null avvisi silently drops it.
void Avvisa(IAvvisi* avvisi, TipoAvviso tipo, const std::string& testo) {
  if (avvisi != nullptr) avvisi->Mostra(tipo, testo);
}

// The trimmed, non-empty aliases of the fields from the second on.
std::vector<std::string> AliasDellaRiga(const std::vector<std::string>& campi) {
  // Field 0 of a line is never an alias. In the user file it is the team code.
  std::vector<std::string> alias;
  for (std::size_t i = 1; i < campi.size(); ++i) {
    std::string a = tc::Rifila(campi[i]);
    if (!a.empty()) alias.push_back(std::move(a));
  }
  return alias;
}

}  // namespace

std::string TitleCase(std::string_view nome) {
  return tc::Iniziali(tc::Rifila(nome));
}

// Spaces and dots are removed before trimming and lowering, so "A.C. Milan" and "ac milan" both
// give "acmilan" and match each other.
std::string ChiaveAlias(std::string_view nome) {
  std::string senza;
  for (char c : nome) {
    if (c != ' ' && c != '.') senza += c;
  }
  return tc::Minuscolo(tc::Rifila(senza));
}

// NomiSquadre starts with only entry 0, so codes begin at 1 even before any names are loaded.
TGestoreCampionati::TGestoreCampionati(const std::filesystem::path& cartellaCampionati,
                                       const TNazione& nazione, int numeroNazione)
    : NomiSquadre(1), cartella_(cartellaCampionati), nazione_(nazione), numero_(numeroNazione) {}

// The names are built in a local vector and assigned only at the end, so a file that cannot be
// read leaves NomiSquadre as it was.
bool TGestoreCampionati::CaricaNomiSquadre(std::string* errore, IAvvisi* avvisi) {
  std::error_code ec;
  // Entry 0 keeps index and code equal: the first line of the codes file becomes code 1.
  std::vector<TNomeSquadra> nomi(1);  // entry 0: no team
  auto fallito = [&](const std::string& motivo) {
    if (errore != nullptr) *errore = motivo;
    return false;
  };

  const std::filesystem::path codici = FileCodici(cartella_, nazione_);
  if (std::filesystem::exists(codici, ec)) {
    std::string byte;
    std::string motivo;
    if (!tc::LeggiFile(codici, byte, kDimensioneMassimaTesto, motivo)) return fallito(motivo);
    // Only the first damaged line of each file raises a notice. Later ones are handled the same
    // way but silently.
    bool segnalato = false;
    for (const std::string& riga : tc::Righe(Cp1252ToUtf8(byte))) {
      // Codes are line numbers: a damaged line keeps its place (a team
      // without names), so that the teams after it keep their codes.
      TNomeSquadra squadra;
      squadra.CodiceSquadra = static_cast<std::int32_t>(nomi.size());
      if (riga.find('#') == std::string::npos) {
        if (!segnalato) Avvisa(avvisi, TipoAvviso::Errore, "Errore nel file " + codici.string());
        segnalato = true;
      } else {
        squadra.Alias = AliasDellaRiga(tc::Campi(riga, '#'));
      }
      // Everything from StartAliasUtente on comes from the user file. SalvaAliasUtente writes back
      // only that part.
      squadra.StartAliasUtente = static_cast<std::int32_t>(squadra.Alias.size());
      nomi.push_back(std::move(squadra));
    }
  }

  const std::filesystem::path utente = FileAliasUtente(cartella_, nazione_);
  if (std::filesystem::exists(utente, ec)) {
    std::string byte;
    std::string motivo;
    if (!tc::LeggiFile(utente, byte, kDimensioneMassimaTesto, motivo)) return fallito(motivo);
    bool segnalato = false;
    for (const std::string& riga : tc::Righe(Cp1252ToUtf8(byte))) {
      if (tc::Rifila(riga).empty()) continue;
      const std::vector<std::string> campi = tc::Campi(riga, '#');
      std::int64_t codice = 0;
      // Only a code of a team already loaded from the codes file is accepted. Without a codes file
      // every non-blank line is rejected.
      if (campi.size() < 2 || !tc::Intero(campi[0], codice) || codice < 1 ||
          codice >= static_cast<std::int64_t>(nomi.size())) {
        if (!segnalato) Avvisa(avvisi, TipoAvviso::Errore, "Errore nel file " + utente.string());
        segnalato = true;
        continue;
      }
      auto& alias = nomi[static_cast<std::size_t>(codice)].Alias;
      for (std::string& a : AliasDellaRiga(campi)) alias.push_back(std::move(a));
    }
  }
  NomiSquadre = std::move(nomi);
  return true;
}

void TGestoreCampionati::Carica(IAvvisi* avvisi) {
  // The years run in the outer loop, so each championship's list ends up in year order. A missing
  // year shifts the positions of the later seasons, so a position is not a fixed year.
  std::array<std::vector<std::unique_ptr<TCampionato>>, kMaxCampionatiNazione> stagioni;
  const int campionati = std::min(NumeroCampionati(), kMaxCampionatiNazione);
  for (int anno = kPrimoAnnoCampionati; anno <= kUltimoAnnoCampionati; ++anno) {
    for (int c = 1; c <= campionati; ++c) {
      const std::filesystem::path file =
          FileCampionato(cartella_, nazione_, c, static_cast<unsigned>(anno));
      std::error_code ec;
      if (!std::filesystem::exists(file, ec)) continue;
      auto stagione = std::make_unique<TCampionato>(this);
      stagione->Nazione = numero_;
      stagione->Stagione = static_cast<std::uint32_t>(anno);
      stagione->Codice = c;
      // A season that fails to load is dropped. The notice names only the year, not the
      // championship.
      if (!stagione->Carica(file, nullptr, avvisi)) {
        Avvisa(avvisi, TipoAvviso::Errore,
               "Errore durante la lettura del campionato " + std::to_string(anno));
        continue;
      }
      stagioni[static_cast<std::size_t>(c - 1)].push_back(std::move(stagione));
    }
  }
  // The lists are replaced as a whole. Seasons loaded before, and pointers into them, are released
  // here.
  Stagioni = std::move(stagioni);
}

// Saving stops at the first season that fails, and the seasons before it are already written.
bool TGestoreCampionati::Salva(std::string* errore, IAvvisi* avvisi) const {
  for (const auto& lista : Stagioni) {
    for (const auto& stagione : lista) {
      std::string motivo;
      if (!stagione->Salva({}, &motivo)) {
        Avvisa(avvisi, TipoAvviso::Errore, motivo);
        if (errore != nullptr) *errore = motivo;
        return false;
      }
    }
  }
  return true;
}

TCampionato* TGestoreCampionati::Stagione(int c, int stagione) {
  return const_cast<TCampionato*>(std::as_const(*this).Stagione(c, stagione));
}

// c is 1-based. stagione is a 0-based list position, or kUltimaStagione for the latest season,
// which is checked before the range.
const TCampionato* TGestoreCampionati::Stagione(int c, int stagione) const {
  if (c < 1 || c > kMaxCampionatiNazione) return nullptr;
  const auto& lista = Stagioni[static_cast<std::size_t>(c - 1)];
  if (lista.empty()) return nullptr;
  if (stagione == kUltimaStagione) return lista.back().get();
  if (stagione < 0 || stagione >= static_cast<int>(lista.size())) return nullptr;
  return lista[static_cast<std::size_t>(stagione)].get();
}

int TGestoreCampionati::NumeroStagioni(int c) const {
  if (c < 1 || c > kMaxCampionatiNazione) return 0;
  return static_cast<int>(Stagioni[static_cast<std::size_t>(c - 1)].size());
}

int TGestoreCampionati::MassimoNumeroStagioni() const {
  std::size_t massimo = 0;
  for (const auto& lista : Stagioni) massimo = std::max(massimo, lista.size());
  return static_cast<int>(massimo);
}

// This is a linear scan that rebuilds the key of every alias on each call. The lowest code with a
// matching alias wins. A name that is empty after removing spaces and dots gives -1.
int TGestoreCampionati::CodiceSquadra(std::string_view nome) const {
  const std::string chiave = ChiaveAlias(nome);
  if (chiave.empty()) return -1;
  for (std::size_t k = 1; k < NomiSquadre.size(); ++k) {
    for (const std::string& alias : NomiSquadre[k].Alias) {
      if (ChiaveAlias(alias) == chiave) return static_cast<int>(k);
    }
  }
  return -1;
}

// A team's display name is its first alias, which is the first name on its line of the codes file
// when that line has any.
std::string TGestoreCampionati::NomeSquadra(int codice) const {
  if (codice <= 0 || codice >= static_cast<int>(NomiSquadre.size()) ||
      NomiSquadre[static_cast<std::size_t>(codice)].Alias.empty()) {
    return kNomeSquadraNonValida;
  }
  return NomiSquadre[static_cast<std::size_t>(codice)].Alias.front();
}

std::string TGestoreCampionati::FormattaSquadra(std::string_view nome) const {
  const int codice = CodiceSquadra(nome);
  // An unknown name is still tidied into title case, so callers always get a formatted name.
  return codice > 0 ? NomeSquadra(codice) : TitleCase(nome);
}

// nome is both input and output. It is first formatted, then replaced by the exact name the
// matching season holds.
bool TGestoreCampionati::CercaSquadra(std::string& nome, int stagione, int& codice,
                                      int& campionato) const {
  codice = -1;
  campionato = 0;
  nome = FormattaSquadra(nome);
  // Season positions differ between championships: the one that counts is
  // the year in which championship 1's season at that position starts.
  const TCampionato* riferimento = Stagione(1, stagione);
  if (riferimento == nullptr) return false;
  const int anno = AnnoDiData(riferimento->DataPrimaPartita());
  for (int c = 1; c <= std::min(NumeroCampionati(), kMaxCampionatiNazione); ++c) {
    const TCampionato* s = Stagione(c, stagione);
    // A championship whose season at this position starts in another year is skipped. So is a
    // season without matches, whose first date 0 gives a different year.
    if (s == nullptr || AnnoDiData(s->DataPrimaPartita()) != anno) continue;
    const auto trovato =
        std::find_if(s->NomiSquadreCampionato.begin(), s->NomiSquadreCampionato.end(),
                     [&](const std::string& n) { return tc::UgualiSenzaMaiuscole(n, nome); });
    if (trovato == s->NomiSquadreCampionato.end()) continue;
    const int codiceTrovato = s->CodiceSquadraCampionato(*trovato);
    // The championship is searched in number order, and the first one holding the name is used.
    if (codiceTrovato <= 0) continue;
    nome = *trovato;
    codice = codiceTrovato;
    campionato = c;
    return true;
  }
  return false;
}

bool TGestoreCampionati::CercaIncontro(std::string casa, std::string fuori,
                                       TIncontroTrovato& trovato, double dataApprossimata,
                                       int stagione) const {
  int codiceCasa = 0;
  int codiceFuori = 0;
  int campionatoCasa = 0;
  int campionatoFuori = 0;
  if (!CercaSquadra(casa, stagione, codiceCasa, campionatoCasa) ||
      !CercaSquadra(fuori, stagione, codiceFuori, campionatoFuori) ||
      campionatoCasa != campionatoFuori) {
    return false;
  }
  const TCampionato* s = Stagione(campionatoCasa, stagione);
  if (s == nullptr) return false;
  // In a season longer than a double round robin the same match comes twice
  // or more: the date tells the meetings apart.
  const bool conData =
      dataApprossimata != 0 && static_cast<std::int64_t>(s->Giornate.size()) >
                                   2 * static_cast<std::int64_t>(s->NumeroSquadre) - 2;
  for (std::size_t g = 0; g < s->Giornate.size(); ++g) {
    const auto& partite = s->Giornate[g].Partite;
    for (std::size_t i = 0; i < partite.size(); ++i) {
      const TPartita& p = partite[i];
      if (p.Casa != codiceCasa || p.Fuori != codiceFuori) continue;
      if (conData && std::fabs(p.Data - dataApprossimata) > kGiorniTolleranza) continue;
      // Partita is 1-based within the day, while Giornata is the 0-based index of the day.
      trovato.Partita = static_cast<int>(i) + 1;
      trovato.Giornata = static_cast<int>(g);
      trovato.Campionato = campionatoCasa;
      return true;
    }
  }
  return false;
}

bool TGestoreCampionati::SalvaAliasUtente(std::string* errore) const {
  std::string testo;
  for (std::size_t k = 1; k < NomiSquadre.size(); ++k) {
    const TNomeSquadra& s = NomiSquadre[k];
    // Only the aliases added by the user are written, as "code#alias#alias" lines ending in CRLF
    // and encoded in CP1252, the same form CaricaNomiSquadre reads back.
    const auto inizio = static_cast<std::size_t>(std::max(s.StartAliasUtente, 0));
    if (s.Alias.size() <= inizio) continue;
    testo += std::to_string(k);
    for (std::size_t a = inizio; a < s.Alias.size(); ++a) testo += "#" + s.Alias[a];
    testo += "\r\n";
  }
  const std::filesystem::path file = FileAliasUtente(cartella_, nazione_);
  std::error_code ec;
  // With no user aliases left, the file is deleted rather than written empty. A file that does not
  // exist counts as success.
  if (testo.empty()) {
    std::filesystem::remove(file, ec);
    if (ec) {
      if (errore != nullptr)
        *errore = "Impossibile cancellare " + file.string() + ": " + ec.message();
      return false;
    }
    return true;
  }
  std::filesystem::create_directories(file.parent_path(), ec);
  const std::string byte = Utf8ToCp1252(testo);
  return SalvaInSicurezza(
      file, [&](TFileBinario& f) { return f.Scrivi(byte.data(), byte.size()); }, errore);
}

TGestoreNazioni::TGestoreNazioni(const std::filesystem::path& cartellaCampionati,
                                 const TInfoCampionati& info, IAvvisi* avvisi) {
  // The count is capped by the nations actually listed, so Nazione(n) is never out of bounds for
  // these n.
  const int nazioni = std::min(info.NumeroNazioni, static_cast<int>(info.Nazioni.size()));
  for (int n = 1; n <= nazioni; ++n) {
    auto gestore = std::make_unique<TGestoreCampionati>(cartellaCampionati, *info.Nazione(n), n);
    std::string motivo;
    // A nation whose names fail to load is kept with only entry 0, so its teams are not found by
    // name.
    if (!gestore->CaricaNomiSquadre(&motivo, avvisi)) Avvisa(avvisi, TipoAvviso::Errore, motivo);
    GestoreCampionati.push_back(std::move(gestore));
  }
}

TGestoreCampionati* TGestoreNazioni::Nazione(int n) {
  return const_cast<TGestoreCampionati*>(std::as_const(*this).Nazione(n));
}

const TGestoreCampionati* TGestoreNazioni::Nazione(int n) const {
  // n is 1-based; any other value gives null.
  if (n < 1 || n > NumeroNazioni()) return nullptr;
  return GestoreCampionati[static_cast<std::size_t>(n - 1)].get();
}

void TGestoreNazioni::Carica(IAvvisi* avvisi) {
  for (auto& g : GestoreCampionati) g->Carica(avvisi);
}

bool TGestoreNazioni::Salva(std::string* errore, IAvvisi* avvisi) const {
  for (const auto& g : GestoreCampionati) {
    // Saving stops at the first nation that fails.
    if (!g->Salva(errore, avvisi)) return false;
  }
  return true;
}

bool TGestoreNazioni::CercaIncontro(const std::string& casa, const std::string& fuori,
                                    TIncontroNazione& trovato, int stagione) const {
  std::vector<int> ordine;
  // Italy comes first when it exists, then the other nations in number order. The first nation
  // where both teams meet in one championship wins.
  if (Nazione(kNazioneItalia) != nullptr) ordine.push_back(kNazioneItalia);
  for (int n = 1; n <= NumeroNazioni(); ++n) {
    if (n != kNazioneItalia) ordine.push_back(n);
  }
  for (const int n : ordine) {
    TGestoreCampionati::TIncontroTrovato incontro;
    // A date of 0 is passed, so within a nation the first meeting of the two teams is taken.
    if (Nazione(n)->CercaIncontro(casa, fuori, incontro, 0, stagione)) {
      trovato.Nazione = n;
      trovato.Incontro = incontro;
      return true;
    }
  }
  return false;
}

}  // namespace calvendo
