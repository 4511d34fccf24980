// Documents made in code for the fuzz targets: contests of an archive, the
// program's conditions of every family with their links and super links, a
// Quadro, a preset library, and the surroundings the conditions see in the
// program (archive, statistics window, values of the forecast, developed
// columns, documents folder with the preset library). Everything is built
// with the program's own classes and factory.
#pragma once

#include <cstdint>
#include <string_view>

#include "archive/ArchivioColonne.h"
#include "archive/InfoSistema.h"
#include "archive/RicercaConcorso.h"
#include "conditions/Condizionamenti.h"
#include "conditions/CondizioniGruppo.h"
#include "conditions/CondizioniPreset.h"
#include "model/AmbienteColonne.h"
#include "model/ListaColonne.h"

namespace calvendo::fuzz {

// A column with the signs of matches 1-12 ("1", "X", "2", "." not played)
// and the outcome of index risultato (1..16) on matches 13-15.
T_Colonna Colonna(std::string_view segni, int risultato = 1);

// Adds concorsi contests, one a week from the first Sunday of 2021: winning
// signs and scores from a fixed sequence of seme, the teams and their goals,
// the prize figures.
void ArchivioInventato(T_ArchivioColonne& a, int concorsi, std::uint32_t seme);

// Entries of several kinds, labelled (one label with an accented letter),
// the first and the third selected.
void LibreriaEsempio(T_CondizioniPreset_Common& p);

// Fills q with elements of several kinds, a nested Quadro among them, a
// relation and a comment.
void QuadroEsempio(T_Quadro& q);

// Conditions of every family in the fixed list: signs, archive, values,
// groups (with an element of every kind, the Quadro above), the presets of
// the library, the TRA sums and twins; recoveries on several links, the
// links' totals and two super links.
void CondizioniEsempio(TCondizionamenti& c);

// What the conditions see of the program. One per process: the preset
// library is written once into its documents folder.
class TDintorni {
 public:
  TDintorni();
  TDintorni(const TDintorni&) = delete;
  TDintorni& operator=(const TDintorni&) = delete;

  T_ArchivioColonne Archivio;
  T_RicercaConcorso Finestra;
  T_InfoSistema Info;
  T_Valori Valori{};
  T_Valori Picchetto{};
  TAmbienteColonneFisso AmbienteColonne;
  T_GestoreListaColonne Colonne{AmbienteColonne};
  std::filesystem::path Documenti;

  // Points amb at all of the above (the values only when it has none).
  void Collega(TAmbienteCondizioniFisso& amb) const;
};
TDintorni& Dintorni();

// Uses a manager's conditions the way a development and the condition
// windows do: preparation, judging and explaining columns, the statistics
// of every condition over the archive, the developed columns and one column,
// the presets' statistics.
void UsaCondizioni(T_GestoreCondizionamenti& g);

}  // namespace calvendo::fuzz
