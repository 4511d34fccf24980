// Filling a Quadro with filter columns in one go: one "Colonna Filtro"
// element (code 39) per source column, whose reference column is that
// column. The source columns are the winning columns of a range of archived
// contests, the columns of a column file, or a number of empty columns that
// the user fills in later; every element may also be given the same
// accepted scores ("Punti").
//
// "Inserisci" appends new elements; "Modifica" rewrites the filter columns
// the Quadro already holds, one source column each, in list order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "conditions/Punteggio.h"
#include "model/Colonna.h"

namespace calvendo {

class T_ArchivioColonne;
class T_Quadro;

inline constexpr std::uint8_t kCodiceColonnaFiltro = 39;

// The reference columns to put in the elements, in order. With Vuote the
// source is Numero empty columns (Colonne is not read).
struct TColonneSorgente {
  std::vector<T_Colonna> Colonne;
  bool Vuote = false;
  int NumeroVuote = 0;

  static TColonneSorgente DaColonne(std::vector<T_Colonna> colonne);
  static TColonneSorgente ColonneVuote(int numero);
  // How many elements the source gives.
  int Numero() const;
};

// What "Punti" takes from the score picker: the states (and recovery
// levels) of the points and of the consecutives, and the range. The link
// letters and TRA groups of an element's "Punti" are left as they are.
struct TPuntiColonneFiltro {
  T_Dati Pt;
  T_Dati Cs;
  T_Campo Campo;
};

// The number of filter-column elements (code 39) among the Quadro's own
// elements (those inside nested groups or Quadros do not count).
int ContaColonneFiltro(const T_Quadro& quadro);

// Appends one new filter column per source column, in order, while the
// Quadro holds fewer than kMaxElementiQuadro elements. Each is made by the
// manager's factory as a new element would be, takes the source column as
// its reference column and, when punti is given, those scores. Returns how
// many were added. "Accettate" is left alone: the editor rewrites it from
// the preset when the relation is a preset.
int InserisciColonneFiltro(T_Quadro& quadro, const TColonneSorgente& sorgente,
                           const TPuntiColonneFiltro* punti);

// Rewrites the Quadro's filter columns in list order: the k-th takes the
// k-th source column as its reference column (empty columns leave the
// reference as it is) and, when punti is given, those scores; labels and
// everything else stay. When the source does not give exactly as many
// columns as the Quadro holds filter columns the answer is false and
// nothing changes. cambiati, when given, receives how many elements ended
// different from what they were.
bool ModificaColonneFiltro(T_Quadro& quadro, const TColonneSorgente& sorgente,
                           const TPuntiColonneFiltro* punti, int* cambiati = nullptr);

// A contest of the archive by its year and its number within the year.
struct TConcorsoArchivio {
  int Anno = 0;
  int Numero = 0;
};

// The winning columns of the archived contests from 'iniziale' to 'finale'
// (both included), oldest first. Nothing when the range is empty or
// reversed.
std::vector<T_Colonna> ColonneVincenti(const T_ArchivioColonne& archivio,
                                       const TConcorsoArchivio& iniziale,
                                       const TConcorsoArchivio& finale);

// Reads a whole column file. False, with the reason in errore, when the file
// cannot be opened or read, or ends in a partial column; colonne is then
// left as it was. An empty file gives no columns.
bool LeggiFileColonnare(const std::filesystem::path& percorso, std::vector<T_Colonna>& colonne,
                        std::string* errore = nullptr);

}  // namespace calvendo
