// Ordering a column set by the forecast's percentages ("Ordinamento
// Colonnare"), least likely column first, so that the user can keep a range
// of it.
//
// The set is expanded into single columns of the development's length; each
// column's probability is 100 times, for every sign match it plays with
// exactly one sign, the percentage of that sign divided by 100 (matches with
// several signs and the exact-score matches leave it as it is). The sort is
// stable: columns of equal probability keep the order of the expansion. The
// probabilities are compared exactly (as whole-number products of the
// percentages), so that two columns whose products are equal stay in that
// order even when their floating-point products differ in the last digit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "model/ArrayPartite.h"
#include "model/Colonna.h"
#include "model/ListaColonne.h"

namespace calvendo {

struct TColProb {
  T_Colonna Col{};
  double Prob = 100;  // the column's probability in percent
};

// The probability of one column under the percentages. A percentage outside
// 0 .. 100 (a damaged file) counts as the nearest bound.
double ProbabilitaColonna(const T_Colonna& col, const T_Valori& picchetto);

class TOrdinamentoColonne {
 public:
  // Expands colonne at lunghezza and sorts. False, with the reason, when the
  // expansion would need more than massimo columns (the memory); the list
  // held before stays.
  bool Ordina(const T_GestoreListaColonne& colonne, int lunghezza, const T_Valori& picchetto,
              std::int64_t massimo, std::string* errore = nullptr);

  const std::vector<TColProb>& Lista() const { return lista_; }
  std::int64_t Totale() const { return static_cast<std::int64_t>(lista_.size()); }

  // The columns from position primo to ultimo (from 1, both included), in
  // order; the range is cut to the list.
  std::vector<T_Colonna> Tenute(std::int64_t primo, std::int64_t ultimo) const;
  // "Salva su File": the kept range into a column file, written beside it and
  // renamed over it once whole.
  bool SalvaTenute(const std::filesystem::path& nome, std::int64_t primo, std::int64_t ultimo,
                   std::string* errore = nullptr) const;
  // "Inserisci in Memoria": the kept range in place of the list's columns.
  void InserisciTenute(T_GestoreListaColonne& destinazione, std::int64_t primo,
                       std::int64_t ultimo) const;

 private:
  std::vector<TColProb> lista_;
};

}  // namespace calvendo
