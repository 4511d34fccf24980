// The column record and the operations on columns.
//
// A Calvendo contest has 15 matches in three sections: matches 1-6 and 7-12 are
// played with the signs "1", "X", "2", matches 13-15 with exact scores chosen
// among 16 outcomes. Every per-match array of the program has 30 positions:
// 1-10 belong to section 1, 11-20 to section 2, 21-30 to section 3, and matches
// sit at positions 1-6, 11-16 and 21-23. The other positions always hold 0.
//
// T_Colonna holds a forecast, a bet column, a contest result or the reference
// column of a condition alike: 20 sign masks (positions 1-20) followed by 10
// outcome masks (positions 21-30), 40 bytes, the same in memory and on disk.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "model/Vettore.h"

namespace calvendo {

// Sign masks.
inline constexpr std::uint8_t kSegno1 = 1;
inline constexpr std::uint8_t kSegnoX = 2;
inline constexpr std::uint8_t kSegno2 = 4;

inline constexpr int kNumeroPosizioni = 30;
inline constexpr int kNumeroPartite = 15;
inline constexpr int kNumeroRisultati = 16;  // exact-score outcomes, index 1..16

// The 16 outcome names, index 1..16 (index 0 is unused and empty).
extern const std::array<std::string_view, kNumeroRisultati + 1> NomiRisultati;

struct T_Colonna {
  TVettore1<std::uint8_t, 20> Segni{};       // positions 1-20
  TVettore1<std::uint16_t, 10> Risultati{};  // positions 21-30, word k = position 20 + k

  // Mask at any position 1..30, as a number (sign bytes and result words alike).
  constexpr unsigned Maschera(int pos) const {
    return pos <= 20 ? Segni[pos] : Risultati[pos - 20];
  }
  constexpr void ImpostaMaschera(int pos, unsigned m) {
    if (pos <= 20) {
      Segni[pos] = static_cast<std::uint8_t>(m);
    } else {
      Risultati[pos - 20] = static_cast<std::uint16_t>(m);
    }
  }

  friend constexpr bool operator==(const T_Colonna&, const T_Colonna&) = default;
};

static_assert(sizeof(T_Colonna) == 40, "T_Colonna is a 40-byte record");
static_assert(std::is_trivially_copyable_v<T_Colonna>);
static_assert(std::is_standard_layout_v<T_Colonna>);

// Positions of the 15 matches, in match order.
inline constexpr std::array<int, kNumeroPartite> kPosizioniPartite = {
    1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16, 21, 22, 23};

// Match number <-> position. Both formulas apply to any input, including
// positions without a match.
constexpr int PosizioneDiPartita(int partita) {
  if (partita <= 6) return partita;
  if (partita <= 12) return partita + 4;
  return partita + 8;
}
constexpr int PartitaDiPosizione(int posizione) {
  if (posizione <= 10) return posizione;
  if (posizione <= 20) return posizione - 4;
  return posizione - 8;
}
// True for the 15 positions that carry a match.
constexpr bool PosizioneConPartita(int pos) {
  return (pos >= 1 && pos <= 6) || (pos >= 11 && pos <= 16) || (pos >= 21 && pos <= 23);
}

constexpr int ContaBit16(std::uint16_t w) {
  return std::popcount(w);
}
// 1..16: index of the lowest set bit among bits 0-15; 0 when none is set.
constexpr int IndicePrimoBit(int valore) {
  const auto w = static_cast<std::uint16_t>(valore);
  return w == 0 ? 0 : std::countr_zero(w) + 1;
}
constexpr int MascheraDiIndice(int indice) {
  return 1 << (indice - 1);
}

// Number of played matches of a section (1, 2 or 3); any other section gives 0.
int PartiteSezione(const T_Colonna& c, int sezione);
int NumeroPartite(const T_Colonna& c);
int NumeroSegniGiocati(const T_Colonna& c);
int NumeroDoppie(const T_Colonna& c);
int NumeroTriple(const T_Colonna& c);
int NumeroRisultati(const T_Colonna& c);
bool ColonnaVuota(const T_Colonna& c);
bool ColonneUguali(const T_Colonna& a, const T_Colonna& b);
// Positions (all 30) where the two masks differ and share no mark.
int DistanzaColonne(const T_Colonna& a, const T_Colonna& b);
// Moves the played sign bytes to the front of a zeroed record; Numero = how many.
void CompattaSegni(T_Colonna& c, int& numero);
// Target takes the signs of A and the exact scores of B.
void UnisciPronostico(const T_Colonna& a, const T_Colonna& b, T_Colonna& target);

std::string SegnoToStr(unsigned maschera);
int StrToSegno(std::string_view testo);
std::string RisultatiToStr(unsigned maschera, int limite);
// Outcome mask of a name: 0 for an empty text, -1 for an unknown name.
int StrToRisultato(std::string_view testo);
int IndiceRisultato(int golCasa, int golOspiti);
// Sign group (0 = "1", 1 = "X", 2 = "2") and row of the first marked outcome
// on the paper slip.
void PosizioneRisultato(unsigned maschera, int& segno, int& riga);
// Signs of the played sign bytes 1-20 in position order, without separator.
std::string ColonnaToStr(const T_Colonna& c);

}  // namespace calvendo
