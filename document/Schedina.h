// The ticket of a contest: the contest number and the team names of the 15
// matches, the ticket file (.Bsc and the last ticket "ultimasch.Tsc"), and the
// rules the ticket editor applies to the per-sign percentages and values.
//
// The record readers and writers work on an open TFileBinario, so that the
// system file, which carries the same records, can use them too.
//
// Ticket file, 1864 bytes, no header:
//   offset 0   4     contest number, signed 32-bit little-endian
//   offset 4   1860  T_Schedina: 30 entries of 62 bytes, each the home team
//                    (length byte + 30 bytes) then the away team (the same)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/ArrayPartite.h"
#include "model/Cartelle.h"
#include "model/Colonna.h"
#include "model/FileBinario.h"

namespace calvendo {

inline constexpr std::size_t kDimensioneFileSchedina = 4 + sizeof(T_Schedina);  // 1864
inline constexpr std::size_t kCaratteriSquadra = 30;
inline constexpr int kPartiteSegni = 12;  // matches played with signs (1-12)
inline constexpr std::string_view kNomeUltimaSchedina = "ultimasch.Tsc";

// ---------------------------------------------------------------------------
// Records shared by the ticket file and the system file. Each answers false
// at the first block that could not be transferred; a reader leaves its
// output untouched when it answers false.

bool ScriviNumeroConcorso(TFileBinario& f, std::int32_t numero);
bool LeggiNumeroConcorso(TFileBinario& f, std::int32_t& numero);

// The 1860 bytes as they lie (bytes after each text included).
bool ScriviSchedina(TFileBinario& f, const T_Schedina& schedina);
// False also for a damaged record: a text whose length byte exceeds 30.
bool LeggiSchedina(TFileBinario& f, T_Schedina& schedina);

// The forecast, 40 bytes.
bool ScriviPronostico(TFileBinario& f, const T_Colonna& pronostico);
// False also for a damaged record: a sign mask above 7, an outcome mask on a
// position without a match or a sign mask on one (the enumeration relies on
// those positions being zero).
bool LeggiPronostico(TFileBinario& f, T_Colonna& pronostico);

// Percentages ("Picchetto") or values ("Valori"), 240 bytes, read as they are.
bool ScriviValori(TFileBinario& f, const T_Valori& valori);
bool LeggiValori(TFileBinario& f, T_Valori& valori);

// ---------------------------------------------------------------------------
// The ticket file.

// Writes the 1864 bytes through a temporary file renamed over Nome: a failure
// leaves any previous file as it was and answers false with the reason.
bool SalvaFileSchedina(const std::filesystem::path& nome, std::int32_t numeroConcorso,
                       const T_Schedina& schedina, std::string* errore = nullptr);

// Reads the contest number and the ticket. A missing, short or damaged file
// answers false with the reason and leaves both outputs untouched. Bytes after
// the first 1864 are ignored.
bool CaricaFileSchedina(const std::filesystem::path& nome, std::int32_t& numeroConcorso,
                        T_Schedina& schedina, std::string* errore = nullptr);

// ---------------------------------------------------------------------------
// The last ticket, saved at close and reloaded at start when the
// configuration's SalvaCaricaSchedinaAuto is on. Errors are never shown.

std::filesystem::path PercorsoUltimaSchedina(const TCartelle& cartelle);

// Contest number of the stored last ticket: 0 when the file does not exist or
// is too short to hold one; nothing when it exists but cannot be read.
std::optional<std::int32_t> ConcorsoUltimaSchedina(const std::filesystem::path& nome);

enum class TAzioneUltimaSchedina {
  Salva,    // save without asking
  Chiedi,   // ask kDomandaUltimaSchedina (Yes/No) and save only on Yes
  Nessuna,  // the stored file cannot be read: leave it alone
};
TAzioneUltimaSchedina AzioneUltimaSchedina(const std::filesystem::path& nome,
                                           std::int32_t numeroConcorso);

inline constexpr std::string_view kDomandaUltimaSchedina =
    "La schedina attualmente in memoria ha un concorso antecedente a quello dell'ultima "
    "schedina salvata. Ricaricare questa schedina al prossimo avvio ? ";

// ---------------------------------------------------------------------------
// Percentages and values of the 12 sign matches as the editor's grids hold
// them: row r (0..11) is match r + 1, at position PosizioneDiPartita(r + 1);
// every cell is a text.

struct TRigaCelle {
  std::string Segno1, SegnoX, Segno2;
  friend bool operator==(const TRigaCelle&, const TRigaCelle&) = default;
};
using TCelleGriglia = std::array<TRigaCelle, kPartiteSegni>;

// A cell as a whole number: surrounding blanks are ignored; an empty cell, a
// text that is not a whole number or does not fit 32 bits counts 0.
std::int32_t NumeroCella(std::string_view testo);

// Reads one row of percentages and puts it right, rewriting the cells that
// change:
//   - a row adding up to 0 is emptied and gives 0, 0, 0;
//   - a "1" above 100 becomes 100;
//   - when "1" + "X" exceed 100, "X" becomes 100 - "1";
//   - "2" is always 100 - "1" - "X".
// A negative number counts 0, like an invalid one: a percentage is 0..100.
// Cells showing a rewritten 0 are emptied.
TValoreSegni CorreggiRigaPercentuali(TRigaCelle& riga);

// The percentage grids into a T_Valori, each row put right as above; entries
// 7-10 and 17-20 stay 0.
T_Valori LeggiPercentuali(TCelleGriglia& celle);
// The value grids into a T_Valori, each number as it is.
T_Valori LeggiValoriCelle(const TCelleGriglia& celle);
// Percentages or values into the grids: non-zero numbers as decimal text,
// zero cells empty.
TCelleGriglia CelleDaValori(const T_Valori& valori);

// True when every one of the 12 sign matches has at least one non-zero
// number (the editor's values light and percentages light).
bool ValoriCompleti(const T_Valori& valori);

// True when the forecast has at least 3 played matches in section 1, 3 in
// section 2, 1 in section 3 and at least Lunghezza in all.
bool PronosticoGlobaleCompleto(const T_Colonna& pronostico, int lunghezza);

// Keys typed into a cell: Backspace, Tab, Escape, "-" and "." always pass;
// a digit passes while the cell holds fewer than maxCaratteri characters;
// anything else is refused. Enter moves between cells and is the grid's.
inline constexpr std::size_t kCaratteriCellaPercentuale = 3;
inline constexpr std::size_t kCaratteriCellaValore = 4;
inline constexpr std::size_t kCaratteriNumeroConcorso = 3;
bool TastoAmmesso(char tasto, std::size_t caratteriNellaCella, std::size_t maxCaratteri);

// The contest number edit: its trimmed text when it is a whole number,
// nothing otherwise (the contest number then stays as it is).
std::optional<std::int32_t> NumeroConcorsoDaTesto(std::string_view testo);

// ---------------------------------------------------------------------------
// Team names.

// Match m (1..15) of the ticket.
inline TPartitaSchedina& PartitaSchedina(T_Schedina& s, int partita) {
  return s[static_cast<std::size_t>(PosizioneDiPartita(partita))];
}
inline const TPartitaSchedina& PartitaSchedina(const T_Schedina& s, int partita) {
  return s[static_cast<std::size_t>(PosizioneDiPartita(partita))];
}

// The matches offered to the match selection: one text per match whose two
// trimmed names are both non-empty, "HOME-AWAY" in upper case, in match order.
std::vector<std::string> TestiIncontri(const T_Schedina& schedina);

// Writes the selected matches into matches 1, 2, 3, ... : each text is split
// at its first "-" (home before, away after, each cut to 30 characters); the
// matches left up to 15 are emptied. Texts beyond the 15th are ignored.
void ImpostaIncontri(T_Schedina& schedina, const std::vector<std::string>& incontri);

// Writes the matches chosen in the match selection, given championship by
// championship (list c - 1 holds championship c's matches): the first
// championship's matches come first, then the second's, then all the others'
// together in alphabetical order; they fill matches 1, 2, 3, ... as
// ImpostaIncontri does, and the matches left up to 15 are emptied.
void ImpostaIncontriPerSerie(T_Schedina& schedina, std::span<const std::vector<std::string>> serie);

// Swaps the team names of two matches (1..15); marks and values are not the
// ticket's and do not move.
void ScambiaNomiPartite(T_Schedina& schedina, int partitaA, int partitaB);

}  // namespace calvendo
