/*
 * Reads and writes the "Campionati.info" INI text, stored in CP-1252, and derives the labels,
 * season texts and paths of championship files. LeggiIni turns the text into lower-cased sections
 * and keys. LeggiInfoCampionati reads Campionato1, Campionato2, ... into nations, then places each
 * TipoAvvenimento entry at its own index past them. Salva writes the same layout back, so a save
 * followed by a load restores both nations and events. The path helpers all start from the
 * nation's name with its spaces removed.
 */
#include "championships/InfoCampionati.h"

#include <algorithm>
#include <array>
#include <map>
#include <system_error>

#include "championships/LetturaCampionati.h"
#include "championships/TestoCampionati.h"
#include "model/Codifica.h"
#include "model/FileBinario.h"

namespace calvendo {

namespace tc = testo_campionati;

namespace {

// Both limits count UTF-8 characters, not bytes, through Taglia, and apply on reading as well as
// on writing.
constexpr std::size_t kMaxCodice = 10;
constexpr std::size_t kMaxNome = 30;
// An event index beyond any real table: a larger one is a damaged file, not
// a reason to grow the table without bound.
constexpr std::int64_t kMassimoIndiceAvvenimento = 999;
// The info file is read only up to 4 MiB.
constexpr std::uintmax_t kDimensioneMassimaInfo = 4u << 20;

// The Italian championships have names of their own.
constexpr std::array<const char*, 8> kEtichetteItalia = {
    "SerieA", "SerieB", "SerieC1A", "SerieC1B", "SerieC2A", "SerieC2B", "SerieC2C", "SerieC1C"};
constexpr std::array<const char*, 8> kNomiItalia = {"Serie A",   "Serie B",   "Serie C1A",
                                                    "Serie C1B", "Serie C2A", "Serie C2B",
                                                    "Serie C2C", "Serie C1C"};
constexpr std::array<const char*, 8> kBreviItalia = {"A",   "B",   "C1A", "C1B",
                                                     "C2A", "C2B", "C2C", "C1C"};

// The nations whose seasons are one calendar year.
constexpr std::string_view kNazioniAnnoSolare =
    "svezia norvegia brasile argentina irlanda russia slovacchia finlandia";

constexpr const char* kGradi = "\xC2\xBA";  // º

// Only a case difference is forgiven here: a name with extra spaces does not count as Italia.
bool Italia(const TNazione& n) {
  return tc::Minuscolo(n.Nome) == "italia";
}

// The first characters of a UTF-8 text.
std::string Taglia(std::string_view utf8, std::size_t caratteri) {
  // Each step takes one lead byte plus the continuation bytes (10xxxxxx) after it, so a multi-byte
  // character is never split: "Città" cut to 4 keeps all six bytes, and cut to 3 gives "Cit".
  std::size_t i = 0;
  std::size_t n = 0;
  while (i < utf8.size() && n < caratteri) {
    ++i;
    while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
    ++n;
  }
  return std::string(utf8.substr(0, i));
}

// The keys of an INI text, section by section, in lower case; the first
// occurrence of a key wins. Lines that are neither a section nor a key are
// ignored, as the system's INI reader does.
using TSezioniIni = std::map<std::string, std::map<std::string, std::string>>;

// A line starting with ';' is a comment, and keys before the first section are dropped. A value
// wrapped in matching quotes loses them ("'a'" gives a). emplace never overwrites, so a repeated
// key keeps its first value.
TSezioniIni LeggiIni(std::string_view testo) {
  TSezioniIni sezioni;
  std::map<std::string, std::string>* corrente = nullptr;
  for (const std::string& grezza : tc::Righe(testo)) {
    const std::string riga = tc::Rifila(grezza);
    if (riga.empty() || riga[0] == ';') continue;
    if (riga.front() == '[') {
      const std::size_t chiusa = riga.find(']');
      if (chiusa == std::string::npos) continue;
      // The section name is the text up to the first ']', trimmed and lower-cased; anything after
      // the bracket is ignored.
      corrente = &sezioni[tc::Minuscolo(tc::Rifila(riga.substr(1, chiusa - 1)))];
      continue;
    }
    const std::size_t uguale = riga.find('=');
    if (corrente == nullptr || uguale == std::string::npos) continue;
    const std::string chiave = tc::Minuscolo(tc::Rifila(riga.substr(0, uguale)));
    std::string valore = tc::Rifila(riga.substr(uguale + 1));
    if (valore.size() >= 2 && (valore.front() == '"' || valore.front() == '\'') &&
        valore.back() == valore.front()) {
      valore = valore.substr(1, valore.size() - 2);
    }
    corrente->emplace(chiave, std::move(valore));
  }
  return sezioni;
}

// The value of key prefisso + k, or empty when missing.
std::string Valore(const TSezioniIni& ini, const std::string& sezione, const std::string& prefisso,
                   int k) {
  // Keys were lower-cased by LeggiIni, so prefisso must be given in lower case. A key with an
  // empty value returns the same as a missing one.
  const auto s = ini.find(sezione);
  if (s == ini.end()) return {};
  const auto v = s->second.find(prefisso + std::to_string(k));
  return v == s->second.end() ? std::string() : v->second;
}

// The fields from `da` on, joined again: the last name may hold commas.
std::string Resto(const std::vector<std::string>& campi, std::size_t da) {
  // Fields {"a","b","c"} from 1 give "b,c".
  std::string r;
  for (std::size_t i = da; i < campi.size(); ++i) {
    if (i > da) r += ',';
    r += campi[i];
  }
  return r;
}

// The layout is name, display name, count n, then n codes, then n names.
// "Italia,Italia,2,A,B,Serie A,Serie B" gives codes A and B with names "Serie A" and "Serie B". A
// count of 0 is accepted and gives a nation with no championships.
bool LeggiNazione(const std::string& valore, int k, TNazione& nazione, std::string& motivo) {
  const std::string chiave = "Campionato" + std::to_string(k);
  const std::vector<std::string> campi = tc::Campi(valore, ',');
  std::int64_t n = 0;
  if (campi.size() < 3 || !tc::Intero(campi[2], n)) {
    motivo = chiave + ": manca il numero dei campionati";
    return false;
  }
  if (n < 0 || n > kMaxCampionatiNazione) {
    motivo = chiave + ": numero di campionati non valido (" + tc::Rifila(campi[2]) + ")";
    return false;
  }
  const auto numero = static_cast<std::size_t>(n);
  if (campi.size() < 3 + 2 * numero) {
    motivo = chiave + ": mancano i codici o i nomi dei campionati";
    return false;
  }
  nazione.Nome = campi[0];
  nazione.NomeVisualizzato = campi[1];
  if (tc::Rifila(nazione.Nome).empty()) {
    motivo = chiave + ": manca il nome della nazione";
    return false;
  }
  nazione.Campionati.assign(numero, TNomeAvvenimento{});
  for (std::size_t c = 0; c < numero; ++c) {
    nazione.Campionati[c].Codice = Taglia(campi[3 + c], kMaxCodice);
    const std::size_t posNome = 3 + numero + c;
    // Only the last name absorbs the surplus fields and is trimmed, so "...,Serie B,extra" becomes
    // "Serie B,extra".
    const std::string nome = c + 1 == numero ? tc::Rifila(Resto(campi, posNome)) : campi[posNome];
    nazione.Campionati[c].Nome = Taglia(nome, kMaxNome);
  }
  return true;
}

}  // namespace

// The nation loop stops at the first missing or empty CampionatoK, so a gap hides every later
// entry. NumeroNazioni is taken before events extend Nazioni.
bool LeggiInfoCampionati(std::string_view testoCp1252, TInfoCampionati& info, std::string& motivo) {
  const TSezioniIni ini = LeggiIni(Cp1252ToUtf8(testoCp1252));
  TInfoCampionati nuovo;
  for (int k = 1;; ++k) {
    const std::string valore = Valore(ini, "campionati", "campionato", k);
    if (valore.empty()) break;
    TNazione nazione;
    if (!LeggiNazione(valore, k, nazione, motivo)) return false;
    nuovo.Nazioni.push_back(std::move(nazione));
  }
  nuovo.NumeroNazioni = static_cast<int>(nuovo.Nazioni.size());
  for (int k = 1;; ++k) {
    const std::string valore = Valore(ini, "avvenimenti", "tipoavvenimento", k);
    if (valore.empty()) break;
    const std::string chiave = "TipoAvvenimento" + std::to_string(k);
    const std::vector<std::string> campi = tc::Campi(valore, ',');
    std::int64_t indice = 0;
    // An event is index, code and name, and the name takes every field after the code.
    if (campi.size() < 3 || !tc::Intero(campi[0], indice)) {
      motivo = chiave + ": attesi indice, codice e nome";
      return false;
    }
    if (indice < 1 || indice > kMassimoIndiceAvvenimento) {
      motivo = chiave + ": indice non valido (" + tc::Rifila(campi[0]) + ")";
      return false;
    }
    const auto i = static_cast<std::size_t>(indice);
    // An index past the list grows it with empty entries. With 8 nations, index 10 adds two
    // entries, and only the tenth gets a championship.
    if (nuovo.Nazioni.size() < i) nuovo.Nazioni.resize(i);
    nuovo.Nazioni[i - 1].Campionati = {TNomeAvvenimento{
        Taglia(tc::Rifila(Resto(campi, 2)), kMaxNome), Taglia(campi[1], kMaxCodice)}};
    // NumeroAvvenimenti is the highest index seen, not how many events were read.
    nuovo.NumeroAvvenimenti = std::max(nuovo.NumeroAvvenimenti, static_cast<int>(indice));
  }
  // info is replaced only after everything parsed, so a failure leaves the caller's data as it
  // was.
  info = std::move(nuovo);
  return true;
}

// On failure errore gets the reason from the read or the parse, and *this is not changed by the
// parse.
bool TInfoCampionati::Carica(const std::filesystem::path& file, std::string* errore) {
  std::string byte;
  std::string motivo;
  if (!tc::LeggiFile(file, byte, kDimensioneMassimaInfo, motivo) ||
      !LeggiInfoCampionati(byte, *this, motivo)) {
    if (errore != nullptr) *errore = motivo;
    return false;
  }
  return true;
}

// Nations are written up to NumeroNazioni, bounded by the list's size. Names and codes are cut
// again to their limits before being written.
bool TInfoCampionati::Salva(const std::filesystem::path& file, std::string* errore) const {
  std::string testo = "[Campionati]\r\n";
  for (int k = 1; k <= NumeroNazioni && k <= static_cast<int>(Nazioni.size()); ++k) {
    const TNazione& n = Nazioni[static_cast<std::size_t>(k - 1)];
    std::string riga = "Campionato" + std::to_string(k) + "=" + n.Nome + "," + n.NomeVisualizzato +
                       "," + std::to_string(n.Campionati.size());
    for (const auto& c : n.Campionati) riga += "," + Taglia(c.Codice, kMaxCodice);
    for (const auto& c : n.Campionati) riga += "," + Taglia(c.Nome, kMaxNome);
    testo += riga + "\r\n";
  }
  // The entries past the nations hold the events.
  testo += "[Avvenimenti]\r\n";
  int evento = 0;
  // Every entry past the nations that holds exactly one championship is written, and others are
  // skipped. Keys are numbered 1, 2, ... in order, but each entry carries its own index i+1, so
  // reading puts it back at the same place.
  for (std::size_t i = static_cast<std::size_t>(std::max(NumeroNazioni, 0)); i < Nazioni.size();
       ++i) {
    if (Nazioni[i].Campionati.size() != 1) continue;
    const TNomeAvvenimento& a = Nazioni[i].Campionati.front();
    testo += "TipoAvvenimento" + std::to_string(++evento) + "=" + std::to_string(i + 1) + "," +
             Taglia(a.Codice, kMaxCodice) + "," + Taglia(a.Nome, kMaxNome) + "\r\n";
  }
  // The text is built in UTF-8 and converted to CP-1252 only when written, matching the
  // Cp1252ToUtf8 on reading.
  const std::string byte = Utf8ToCp1252(testo);
  return SalvaInSicurezza(
      file, [&](TFileBinario& f) { return f.Scrivi(byte.data(), byte.size()); }, errore);
}

// Numbers are 1-based and also reach the event entries past NumeroNazioni. An out-of-range number
// gives nullptr.
const TNazione* TInfoCampionati::Nazione(int n) const {
  if (n < 1 || n > static_cast<int>(Nazioni.size())) return nullptr;
  return &Nazioni[static_cast<std::size_t>(n - 1)];
}

// Spaces and case are ignored on both sides, so "Costa Rica" finds "costarica". The result is
// 1-based, or -1 when nothing matches or the name is empty.
int TInfoCampionati::CercaNazione(std::string_view nome) const {
  const std::string cercato = tc::Minuscolo(SenzaSpazi(nome));
  if (cercato.empty()) return -1;
  for (std::size_t i = 0; i < Nazioni.size(); ++i) {
    if (tc::Minuscolo(SenzaSpazi(Nazioni[i].Nome)) == cercato) return static_cast<int>(i) + 1;
  }
  return -1;
}

std::string SenzaSpazi(std::string_view testo) {
  std::string r;
  r.reserve(testo.size());
  for (char c : testo) {
    if (c != ' ') r += c;
  }
  return r;
}

// Italy's championships 1 to 8 have fixed labels. Any other case gives the spaceless name plus the
// number, so "Costa Rica" with 3 gives "CostaRica3".
std::string EtichettaFileCampionato(const TNazione& nazione, int c) {
  if (Italia(nazione) && c >= 1 && c <= 8) return kEtichetteItalia[static_cast<std::size_t>(c - 1)];
  return SenzaSpazi(nazione.Nome) + std::to_string(c);
}

std::string NomeCampionato(const TNazione& nazione, int c) {
  if (Italia(nazione) && c >= 1 && c <= 8) return kNomiItalia[static_cast<std::size_t>(c - 1)];
  // A number with no stored championship gives an empty code, leaving just "3º ".
  const std::string codice = c >= 1 && c <= static_cast<int>(nazione.Campionati.size())
                                 ? nazione.Campionati[static_cast<std::size_t>(c - 1)].Codice
                                 : std::string();
  return std::to_string(c) + kGradi + " " + codice;
}

std::string EtichettaBreveCampionato(const TNazione& nazione, int c) {
  if (Italia(nazione) && c >= 1 && c <= 8) return kBreviItalia[static_cast<std::size_t>(c - 1)];
  return std::to_string(c) + kGradi;
}

// For Italy with n = 10 the order is 1,2,3,4,8,5,6,7,9,10. With fewer than 8 championships, or for
// any other nation, it is plain 1..n.
std::vector<int> OrdineCampionati(int nazione, int n) {
  std::vector<int> ordine;
  if (nazione == kNazioneItalia && n >= 8) {
    // "C1C" came last in time but belongs after "C1B".
    ordine = {1, 2, 3, 4, 8, 5, 6, 7};
    for (int c = 9; c <= n; ++c) ordine.push_back(c);
    return ordine;
  }
  for (int c = 1; c <= n; ++c) ordine.push_back(c);
  return ordine;
}

std::string TestoStagione(const TNazione& nazione, unsigned anno) {
  const std::string nome = tc::Minuscolo(nazione.Nome);
  // The name is searched as a substring of the list. "Svezia" with 2023 gives "2023", and "Italia"
  // with 2023 gives "2023/2024".
  if (!nome.empty() && kNazioniAnnoSolare.find(nome) != std::string_view::npos) {
    return std::to_string(anno);
  }
  return std::to_string(anno) + "/" + std::to_string(anno + 1);
}

std::filesystem::path CartellaCampionati(const std::filesystem::path& datiCondivisi) {
  return datiCondivisi / kCartellaCampionati;
}

std::filesystem::path CartellaNazione(const std::filesystem::path& cartellaCampionati,
                                      const TNazione& nazione) {
  return cartellaCampionati / SenzaSpazi(nazione.Nome);
}

std::filesystem::path FileCodici(const std::filesystem::path& cartellaCampionati,
                                 const TNazione& nazione) {
  return CartellaNazione(cartellaCampionati, nazione) /
         ("Codici" + SenzaSpazi(nazione.Nome) + ".txt");
}

std::filesystem::path FileAliasUtente(const std::filesystem::path& cartellaCampionati,
                                      const TNazione& nazione) {
  return CartellaNazione(cartellaCampionati, nazione) /
         ("AliasUtente" + SenzaSpazi(nazione.Nome) + ".txt");
}

// Italia, championship 1, year 2023 gives <cartellaCampionati>/Italia/SerieA_2023.dat.
std::filesystem::path FileCampionato(const std::filesystem::path& cartellaCampionati,
                                     const TNazione& nazione, int c, unsigned anno) {
  return CartellaNazione(cartellaCampionati, nazione) /
         (SenzaSpazi(EtichettaFileCampionato(nazione, c)) + "_" + std::to_string(anno) + ".dat");
}

}  // namespace calvendo
