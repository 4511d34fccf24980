// A past contest: its date and number within the year, the winning column,
// the prize figures and the contest's own ticket with teams and goals.
#pragma once

#include <cstdint>
#include <type_traits>

#include "model/Colonna.h"
#include "model/FileBinario.h"
#include "model/TestoCorto.h"
#include "model/Vettore.h"

namespace calvendo {

// Prize figures, 32 bytes as stored.
struct TQuote {
  double Montepremi = 0;         // prize pool
  std::uint8_t Riservato1[8]{};  // kept and copied, never read
  double Quota = 0;              // payout of the top prize, or the jackpot
  std::int32_t Vincitori = 0;    // number of top-prize winners
  std::uint8_t Riservato2[4]{};
};
static_assert(sizeof(TQuote) == 32);

// One match of the contest's ticket, 85 bytes as stored.
struct T_PartitaConcorso {
  TTestoCorto<40> SquadraCasa;
  TTestoCorto<40> SquadraFuori;
  std::uint8_t GolCasa = 0;
  std::uint8_t GolFuori = 0;
  std::uint8_t GolPresenti = 0;  // Boolean byte: the two goal counts are known
};
static_assert(sizeof(T_PartitaConcorso) == 85);

// Slot n describes the match at column position n (1-6, 11-16, 21-23).
using TSchedinaConcorso = TVettore1<T_PartitaConcorso, 30>;
static_assert(sizeof(TSchedinaConcorso) == 2550);

// Outcome code 1..16 of a score: "0-0" ... "3-2" give 1..15, any other score 16 ("A").
int CodiceRisultato(int golCasa, int golFuori);

class T_Concorso {
 public:
  static constexpr std::size_t kDimensioneRecord = 2631;

  // A new contest: today's date, number 1, everything else zero.
  T_Concorso();

  double Data = 0;  // days since 30 December 1899
  std::uint8_t Numero = 1;
  T_Colonna Colonna{};
  TQuote Quote{};
  TSchedinaConcorso Schedina{};

  int Anno() const;
  void CopiaCampi(const T_Concorso& sorgente);
  // The 2631-byte record; true only when it was transferred whole.
  bool Salva(TFileBinario& f) const;
  bool Carica(TFileBinario& f);

  // The record in memory, for tests and for the writers above.
  void ScriviRecord(std::uint8_t (&record)[kDimensioneRecord]) const;
  void LeggiRecord(const std::uint8_t (&record)[kDimensioneRecord]);
};

}  // namespace calvendo
