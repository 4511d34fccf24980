// Downloads from the maker's site: the small text files that say where each
// download lives and which program version is available, the list of
// ready-made tickets, and the rules every downloaded body must pass.
//
// The index file "dwninfo.txt" holds one section per program and version:
//
//   [quorvanecalvendo1.22]
//   archiviurl=https://host/archivi
//   schedinaurl=https://host/schedine
//   updateurl=https://host/update
//   campionatiurl=https://host/campionati
//   updatesize=4812345
//   updatesha256=<64 hexadecimal digits>
//
// The section starts at the first line holding its key and ends at the first
// empty line or at the end of the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Versione.h"

namespace calvendo {

inline constexpr const char* kProgrammaInternet = "Quorvane Calvendo";
// Paths and names on the maker's site and on disk.
inline constexpr const char* kPercorsoIndice = "/download/dwninfo.txt";
inline constexpr const char* kFileVersione = "version.txt";
inline constexpr const char* kFileListaSchedine = "listaschedinecalvendo.txt";
inline constexpr const char* kFilePacchettoCampionati = "CampionatiInter.zip";
inline constexpr const char* kCartellaAggiornamenti = "Update";

// Messages of the downloads.
inline constexpr const char* kErroreParametriCollegamento =
    "Impossibile reperire i parametri di collegamento. Controllare che la connessione ad internet "
    "sia attiva.";
inline constexpr const char* kServerNonRaggiungibile = "Il Server non è raggiungibile.";
inline constexpr const char* kTrasferimentoInterrotto = "Trasferimento interrotto";
inline constexpr const char* kArchiviAggiornati =
    "Aggiornamento degli archivi completato con successo";
inline constexpr const char* kErroreTrasferimento = "Errore durante il tranferimento dei files";
inline constexpr const char* kNessunAggiornamento = "Non sono disponibili update su internet.";
inline constexpr const char* kErroreListaSchedine =
    "Errore nella lettura della lista delle schedine";
inline constexpr const char* kErroreTrasferimentoCampionati =
    "Errore durante il trasferimento files.";
inline constexpr const char* kCampionatiAggiornati = "Aggiornamento completato con successo";

// Where the downloads live, as the index file tells, and what the program
// knows of itself to find its section.
struct TArchiviInternet {
  std::string ArchiviURL;     // base address of the contest archive
  std::string SchedinaURL;    // base address of the ready-made tickets
  std::string UpdateURL;      // base address of program updates
  std::string CampionatiURL;  // base address of championship data (read, not used)
  // The program update's size in bytes and SHA-256 ("updatesize=",
  // "updatesha256="): the downloaded update is kept only when it matches
  // them. The digest is 64 lower-case hexadecimal digits, or empty when the
  // index gives none (or gives one that is not a digest).
  std::optional<std::uint64_t> DimensioneAggiornamento;
  std::string Sha256Aggiornamento;

  std::string TipoProgramma;                   // edition text, empty in this program
  std::string Programma = kProgrammaInternet;  // program name
  int NumeroVersione = kNumeroVersione;        // version number x 100
};

// Every line feed not preceded by a carriage return becomes carriage return +
// line feed (the files may come with either line end).
std::string ConvertiFineRiga(std::string_view testo);

// The lines of a text: a carriage return + line feed, a lone line feed or a
// lone carriage return ends a line; the ends are not kept. A last line
// without its end counts; a text that ends with a line end has no empty line
// after it.
std::vector<std::string> RigheTesto(std::string_view testo);

// The version number divided by 100 as the index writes it in its section
// keys: the shortest decimal text (122 -> "1.22", 120 -> "1.2", 100 -> "1").
std::string TestoVersioneIndice(int numero);

// The section key: program name and version, lower case, no spaces
// ("quorvanecalvendo1.22").
std::string ChiaveSezioneIndice(const TArchiviInternet& a);

// Reads the program's section of the index file into the four addresses and
// the update's size and digest. The keys are recognised in any case at the
// start of a line; the first occurrence of each wins and its value is the
// rest of the line, blanks around it dropped. True when at least one of the
// four addresses was found. Nothing is changed when the section is missing.
bool LeggiSezioneIndice(std::string_view testo, TArchiviInternet& a);

// The key of the version file: program name, version and edition followed
// by "=", lower case, spaces kept ("quorvane calvendo1.22=").
std::string ChiaveVersione(const TArchiviInternet& a);

// The name of the update file from the version file: what follows the key on
// the first line holding it (in any case), trimmed. Empty when no line holds
// the key or the name is not a plain file name (see NomeFileSicuro).
std::string NomeFileAggiornamento(std::string_view testoVersione, const TArchiviInternet& a);

// The version of an update file from its name: the three characters before
// its first "." with a "." after the first of them ("setup185.exe" ->
// "1.85"), the fourth character removed when the text holds "00"
// ("setup100.exe" -> "1.0"). Empty when the name has fewer than three
// characters before its first "." or they are not digits.
std::string VersioneDisponibile(std::string_view nomeFile);

// The program's own version text (TestoVersione of the number).
inline std::string VersioneAttuale(int numero = kNumeroVersione) {
  return TestoVersione(numero);
}

// An update is offered when the current version text sorts before the
// available one (versions are compared as texts).
bool AggiornamentoDisponibile(std::string_view attuale, std::string_view disponibile);

// A name that may be used for a file of a download folder: not empty, no
// folder separators ("/" or "\"), no control characters, no ":" and not "."
// or "..".
bool NomeFileSicuro(std::string_view nome);

// One line of the list of ready-made tickets.
struct TSchedinaInternet {
  int Concorso = 0;
  std::string Data;         // as written ("dd/mm/yyyy")
  double DataNumero = 0.0;  // the same as a date of the program's files
  std::string NomeFile;
  friend bool operator==(const TSchedinaInternet&, const TSchedinaInternet&) = default;
};

// Reads the list of ready-made tickets (Windows-1252 text, one ticket a
// line): characters 1-3 the contest number (spaces ignored), from character 5
// the contest date (day/month/year) up to the first blank, then the ticket's
// file name. Blank lines are skipped. A line that cannot be read (no number,
// a date that does not exist, no file name or one that is not a plain file
// name) answers false, with the line number in errore, and leaves lista
// unchanged.
bool LeggiListaSchedine(std::string_view testo, std::vector<TSchedinaInternet>& lista,
                        std::string* errore = nullptr);

// A day/month/year date ("15/03/2008", also with "-" or "." between the
// parts, a year of two digits meaning 2000-2099) as a date of the program's
// files; nothing when the text is no such date.
std::optional<double> LeggiDataUtente(std::string_view testo);

// A reply of the maker's site counts as a failed download when its body is
// empty or holds the words "not found" in any case (the site answers a
// missing file with such a page).
class TControlloRisposta {
 public:
  // The body as it arrives, in pieces of any size.
  void Aggiungi(std::string_view pezzo);
  bool Valida() const { return byte_ > 0 && !trovato_; }
  bool NotFound() const { return trovato_; }
  std::uint64_t Byte() const { return byte_; }

 private:
  std::string coda_;  // the last bytes, to find the words across two pieces
  std::uint64_t byte_ = 0;
  bool trovato_ = false;
};

// The same rule on a whole body.
bool RispostaValida(std::string_view corpo);

}  // namespace calvendo
