// The column editor ("Editor Colonnare"): a column file seen as a table whose
// 15 rows are the matches (rows 1-12 the sign matches 1-12, rows 13-15 the
// exact-score matches 13-15) and whose columns are the file's columns, in
// order. The window shows a slice of the table and keeps no rule of its own:
// what may be typed into a cell, how a cell reads back, the check before
// saving, the sort and the file operations are here.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model/AmbienteColonne.h"
#include "model/Colonna.h"

namespace calvendo {

inline constexpr int kRigheEditor = 15;

// The position of a row (1..15) in the column record.
constexpr int PosizioneRigaEditor(int riga) {
  return PosizioneDiPartita(riga);
}
constexpr bool RigaRisultato(int riga) {
  return riga > 12;
}

// True when ch (a typed character, any case) may be added to a cell of the
// row that holds testo: in sign rows "1", "X" and "2", each at most once; in
// score rows the digits 0-3, "-" and "A", up to the 3 characters of a score.
bool CarattereAmmessoEditor(int riga, char ch, const std::string& testo);
// The character as the cell keeps it ("x" becomes "X", "a" becomes "A").
char CarattereCella(char ch);

// The text of a cell: the signs ("1X"), or the name of the first marked
// outcome ("1-0"); empty for a match not played.
std::string TestoCellaEditor(const T_Colonna& col, int riga);

// The cells of one column (rows 1..15, index 0 = row 1) back into a column.
// A score cell must be empty or one outcome name (any case; "A" stands for
// every other score); otherwise the answer is false with the row in
// rigaErrata ("Il risultato non è valido").
bool LeggiCelleEditor(const std::array<std::string, kRigheEditor>& celle, T_Colonna& col,
                      int* rigaErrata = nullptr);
inline constexpr const char* kRisultatoNonValido = "Il risultato non è valido";

// The check before saving, printing or sorting: every column that is not
// empty needs 3 signs in section 1, 3 in section 2 and a score.
struct TVerificaEditor {
  bool Valida = true;
  std::int64_t Indice = -1;  // the offending column (from 0)
  int Sezione = 0;           // 1, 2 or 3
  int Riga = 0;              // the first row of that section: 1, 7 or 13
  std::string Messaggio;
};
// 0 when the column is acceptable (or empty), otherwise its first short
// section.
int SezioneCarente(const T_Colonna& col);
TVerificaEditor VerificaColonneEditor(std::span<const T_Colonna> colonne);

// "Ordina": a selection sort by the sign bytes of slots 1-12 read left to
// right as unsigned numbers; at each step the last of the smallest columns
// left is exchanged with the first place left. The result is the one of that
// sort, worked out in n log n steps.
void OrdinaColonneEditor(std::vector<T_Colonna>& colonne);

class TEditorColonne {
 public:
  explicit TEditorColonne(IAmbienteColonne& ambiente, std::filesystem::path nomeFile = {})
      : NomeFile(std::move(nomeFile)), ambiente_(&ambiente) {}

  std::vector<T_Colonna> Colonne;
  std::filesystem::path NomeFile;  // the file "Salva Colonne" writes
  bool DatiModificati = false;

  std::int64_t Numero() const { return static_cast<std::int64_t>(Colonne.size()); }
  // Stores a column at a position (from 0); past the end it is appended.
  void Imposta(std::int64_t posizione, const T_Colonna& col);
  // "Azzera": no column, not modified.
  void Azzera();
  // Drops the empty columns.
  void CompattaMemoria();
  // "Inserisce Colonna": an empty column at a position (appended past the end).
  void InserisciColonna(std::int64_t posizione);
  // "Cancella Colonna" and "Cancella Gruppi di Combinazioni" (positions from
  // 1, both included, cut to the list). The number of columns removed.
  std::int64_t CancellaGruppo(std::int64_t primo, std::int64_t ultimo);
  // "Ordina": the check first (nothing moves when it fails), then the empty
  // columns go and the rest is sorted.
  TVerificaEditor Ordina();

  // "Carica Colonne": the file's columns replace the list and it becomes the
  // current file; the list is unchanged on failure.
  bool Carica(const std::filesystem::path& nome, std::string* errore = nullptr);
  // "Inserisci il File Colonnare": the file's columns before a position
  // (from 0; appended past the end).
  bool Inserisci(const std::filesystem::path& nome, std::int64_t posizione,
                 std::string* errore = nullptr);
  // Writes the columns that are not empty to nome (beside it first, renamed
  // over it once whole); on success nome becomes the current file and the
  // data count as saved. The check is the caller's (VerificaDati).
  bool Salva(const std::filesystem::path& nome, std::string* errore = nullptr);
  TVerificaEditor VerificaDati() const { return VerificaColonneEditor(Colonne); }
  // The columns that are not empty, in order.
  std::vector<T_Colonna> ColonneNonVuote() const;

 private:
  bool Leggi(const std::filesystem::path& nome, std::vector<T_Colonna>& colonne,
             std::string* errore) const;

  IAmbienteColonne* ambiente_;
};

}  // namespace calvendo
