// The list of nations and of their championships ("Campionati.info"), and the
// names the program gives to championships, seasons and their files.
//
// "Campionati.info" is an INI text (Windows-1252 on disk):
//   [Campionati]
//   Campionato1=<nation>,<display name>,N,<code 1>,...,<code N>,<name 1>,...,<name N>
//   Campionato2=...
//   [Avvenimenti]
//   TipoAvvenimento1=<index>,<short code>,<long name>
// Keys are read in order, from 1, until one is missing or empty. Nation k is
// the k-th key of [Campionati]. An event of [Avvenimenti] makes entry <index>
// of the nation table a one-championship entry (the table grows to hold it).
//
// The championship database lives in the folder "Campionati Internazionali"
// of the shared data folder: "Campionati.info", and one folder per nation
// (the nation's name without spaces) holding "Codici<Nation>.txt" (team codes
// and aliases), "AliasUtente<Nation>.txt" (the user's aliases) and one
// "<label>_<year>.dat" per championship and season.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace calvendo {

inline constexpr const char* kCartellaCampionati = "Campionati Internazionali";
inline constexpr const char* kFileInfoCampionati = "Campionati.info";
inline constexpr int kMaxCampionatiNazione = 10;
// The nation whose championships the match selection offers (Italy), and
// the first one every match search tries.
inline constexpr int kNazioneItalia = 8;
// Season files are looked for from this year to that one.
inline constexpr int kPrimoAnnoCampionati = 1993;
inline constexpr int kUltimoAnnoCampionati = 2030;

// One championship of a nation: its long name (at most 30 characters) and
// its short code (at most 10).
struct TNomeAvvenimento {
  std::string Nome;
  std::string Codice;
  friend bool operator==(const TNomeAvvenimento&, const TNomeAvvenimento&) = default;
};

struct TNazione {
  std::string Nome;              // used for folder and file names
  std::string NomeVisualizzato;  // used in messages
  std::vector<TNomeAvvenimento> Campionati;  // [c - 1] = championship c
  friend bool operator==(const TNazione&, const TNazione&) = default;
};

class TInfoCampionati {
 public:
  // Nation n (1-based) is Nazioni[n - 1]; entries made by events only have
  // an empty Nome.
  std::vector<TNazione> Nazioni;
  // Nations of the [Campionati] section.
  int NumeroNazioni = 0;
  // The highest event index read.
  int NumeroAvvenimenti = 0;

  // Reads the file; on failure (missing, unreadable, a line that is not of
  // the form above) false with the reason and this object unchanged.
  bool Carica(const std::filesystem::path& file, std::string* errore = nullptr);
  // Writes the [Campionati] section (and the events) safely.
  bool Salva(const std::filesystem::path& file, std::string* errore = nullptr) const;

  // Nation n (1-based), or nullptr.
  const TNazione* Nazione(int n) const;
  // The nation whose name, in lower case without spaces, equals the given
  // one in lower case without spaces; -1 when none.
  int CercaNazione(std::string_view nome) const;
};

// The text without any space.
std::string SenzaSpazi(std::string_view testo);

// Labels of championship c (1-based) of a nation: for file names ("SerieA",
// "Inghilterra1"), for displays ("Serie A", "1º Premier") and the short one
// ("A", "1º").
std::string EtichettaFileCampionato(const TNazione& nazione, int c);
std::string NomeCampionato(const TNazione& nazione, int c);
std::string EtichettaBreveCampionato(const TNazione& nazione, int c);
// The order in which a list offers the n championships of nation number
// `nazione`: 1..n, except nation 8 whose list is 1, 2, 3, 4, 8, 5, 6, 7.
std::vector<int> OrdineCampionati(int nazione, int n);
// "2025/2026", or "2025" alone for the nations that play in a calendar year.
std::string TestoStagione(const TNazione& nazione, unsigned anno);

// Paths of the database under the shared data folder.
std::filesystem::path CartellaCampionati(const std::filesystem::path& datiCondivisi);
std::filesystem::path CartellaNazione(const std::filesystem::path& cartellaCampionati,
                                      const TNazione& nazione);
std::filesystem::path FileCodici(const std::filesystem::path& cartellaCampionati,
                                 const TNazione& nazione);
std::filesystem::path FileAliasUtente(const std::filesystem::path& cartellaCampionati,
                                      const TNazione& nazione);
std::filesystem::path FileCampionato(const std::filesystem::path& cartellaCampionati,
                                     const TNazione& nazione, int c, unsigned anno);

}  // namespace calvendo
