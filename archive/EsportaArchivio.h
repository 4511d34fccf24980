// Exporting a range of contests: a text file with one line per contest, a
// column file of the winning columns, an Excel workbook or a CSV file. Every
// file is written through a temporary file that replaces the old one only
// when all was written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "archive/ArchivioColonne.h"
#include "archive/Concorso.h"

namespace calvendo {

inline constexpr const char* kEsportazioneCompletata = "Esportazione Completata.";
inline constexpr const char* kErroreEsportazione =
    "Errore durante la creazione del file o nome del file non valido";

enum class TFormatoEsportazione {
  Testo,    // "Stagione : 2024  Concorso Nº5 : 1X2... 1-0 A "
  Colonne,  // the winning columns as a column file (.Bcl)
  Excel,    // a workbook: "Stagione", "Concorso", "Colonna"
  Csv,      // the same three columns, separated by ';', UTF-8
};

// The format a file name asks for by its extension (.txt, .Bcl, .xlsx, .csv
// in any letter case); nothing for any other.
std::optional<TFormatoEsportazione> FormatoDaNome(const std::filesystem::path& file);

// Contests Primo..Ultimo (indices, both included); empty when Primo > Ultimo.
struct TIntervalloConcorsi {
  int Primo = 0;
  int Ultimo = -1;
  int Numero() const { return Ultimo >= Primo ? Ultimo - Primo + 1 : 0; }
};

// From the first contest of annoPrimo with at least numeroPrimo to the first
// contest of annoUltimo with at least numeroUltimo (the archive's
// PosizioneConcorso), capped at the last contest.
TIntervalloConcorsi IntervalloConcorsi(const T_ArchivioColonne& archivio, int annoPrimo,
                                       int numeroPrimo, int annoUltimo, int numeroUltimo);

// The column as the exports write it: the signs, a blank, then the outcome
// of each exact-score match whose goals are known, each followed by a blank.
std::string TestoColonnaConcorso(const T_Concorso& c);
// One line of the text export (no line end): "Stagione : " + year +
// "  Concorso Nº" + number + " : " + TestoColonnaConcorso.
std::string RigaEsportazione(const T_Concorso& c);

// Writes the range in the format; false, with the reason, when the file
// could not be written (the old file, if any, is then left as it was).
bool EsportaConcorsi(const T_ArchivioColonne& archivio, TIntervalloConcorsi intervallo,
                     TFormatoEsportazione formato, const std::filesystem::path& file,
                     std::string* errore = nullptr);

}  // namespace calvendo
