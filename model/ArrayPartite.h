// Per-match arrays of the ticket and of the forecast values. They share the 30
// positions of the column record (see Colonna.h) and are stored as they lie.
#pragma once

#include <cstdint>
#include <type_traits>

#include "model/TestoCorto.h"
#include "model/Vettore.h"

namespace calvendo {

// Team names of one position of the ticket: 31 + 31 bytes.
struct TPartitaSchedina {
  TTestoCorto<30> SquadraCasa;
  TTestoCorto<30> SquadraFuoriCasa;
};
using T_Schedina = TVettore1<TPartitaSchedina, 30>;

// Percentages or values of the three signs of one sign position.
struct TValoreSegni {
  std::int32_t Segno1 = 0;
  std::int32_t SegnoX = 0;
  std::int32_t Segno2 = 0;
};
using T_Valori = TVettore1<TValoreSegni, 20>;

// A selection of home and away teams.
struct TSquadreScelte {
  bool Casa = false;
  bool FuoriCasa = false;
};
using T_ListaSquadre = TVettore1<TSquadreScelte, 30>;

// A selection of matches.
using T_ListaPartite = TVettore1<bool, 30>;

// Settine tallied by points 0..7.
struct TVincite {
  std::int32_t Punti[8]{};
  std::int32_t& operator[](int punti) { return Punti[punti]; }
  std::int32_t operator[](int punti) const { return Punti[punti]; }
};

static_assert(sizeof(TPartitaSchedina) == 62 && sizeof(T_Schedina) == 1860);
static_assert(sizeof(T_Valori) == 240);
static_assert(sizeof(T_ListaSquadre) == 60 && sizeof(T_ListaPartite) == 30);
static_assert(sizeof(TVincite) == 32);
static_assert(sizeof(bool) == 1);
static_assert(std::is_trivially_copyable_v<T_Schedina> && std::is_trivially_copyable_v<T_Valori>);

}  // namespace calvendo
