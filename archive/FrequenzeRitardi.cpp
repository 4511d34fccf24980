/*
 * Keeps two parallel series of counters indexed by value, one for points and one for consecutives,
 * and AggiungePunteggio updates both for each item fed. Every reader goes through Elemento, so
 * Pt_O_Cs decides which series all of them report, and a value outside the series reads as 0.
 */
#include "archive/FrequenzeRitardi.h"

#include <algorithm>
#include <stdexcept>

namespace calvendo {

void T_FrequenzeRitardi::Inizializza(int maxP) {
  // A maxP below 0 leaves both series empty; they grow with the first item.
  Pt.assign(static_cast<std::size_t>(std::max(maxP, -1) + 1), TElemRFRM{});
  Cs.assign(Pt.size(), TElemRFRM{});
  MassimoPunteggio = maxP;
  ColonneEsaminate = 0;
  UltimoPunt = -1;
  UltimoCons = -1;
}

const TElemRFRM* T_FrequenzeRitardi::Elemento(int v) const {
  const auto& serie = Pt_O_Cs ? Pt : Cs;
  if (v < 0 || static_cast<std::size_t>(v) >= serie.size()) return nullptr;
  return &serie[static_cast<std::size_t>(v)];
}

std::int32_t T_FrequenzeRitardi::Frequenza(int v) const {
  const auto* e = Elemento(v);
  return e ? static_cast<std::int32_t>(e->Frequenza) : 0;
}
std::int32_t T_FrequenzeRitardi::RitardoAttuale(int v) const {
  const auto* e = Elemento(v);
  return e ? static_cast<std::int32_t>(e->RitardoAttuale) : 0;
}
std::int32_t T_FrequenzeRitardi::RitardoMassimo(int v) const {
  const auto* e = Elemento(v);
  return e ? static_cast<std::int32_t>(e->RitardoMassimo) : 0;
}
std::int32_t T_FrequenzeRitardi::UsciteConsecutive(int v) const {
  const auto* e = Elemento(v);
  return e ? static_cast<std::int32_t>(e->UsciteConsecutive) : 0;
}

double T_FrequenzeRitardi::IC(int v) const {
  const std::int32_t f = Frequenza(v);
  // Example: a value that came out 4 times, with a current delay of 3 after 24 items, gives 12 /
  // 24 = 0.5.
  if (f <= 0 || ColonneEsaminate == 0) return 0;
  // The product is a 32-bit integer, the division in floating point.
  const auto prodotto = static_cast<std::int32_t>(static_cast<std::int64_t>(f) * RitardoAttuale(v));
  return static_cast<double>(prodotto) / ColonneEsaminate;
}

void T_FrequenzeRitardi::AggiungePunteggio(int p, int c, bool usaRit) {
  if (p < 0 || c < 0) throw std::out_of_range("T_FrequenzeRitardi: valore negativo");
  ++ColonneEsaminate;
  const int massimo = std::max(p, c);
  if (massimo > MassimoPunteggio) {
    // New values start from zero: their delays count from now.
    Pt.resize(static_cast<std::size_t>(massimo) + 1);
    Cs.resize(static_cast<std::size_t>(massimo) + 1);
    MassimoPunteggio = massimo;
  }
  TElemRFRM& ep = Pt[static_cast<std::size_t>(p)];
  TElemRFRM& ec = Cs[static_cast<std::size_t>(c)];
  ++ep.Frequenza;
  ++ec.Frequenza;
  // A run grows only when the same value came out in the previous item and otherwise restarts at
  // 1; runs of the other values keep their last length.
  ep.UsciteConsecutive = p == UltimoPunt ? ep.UsciteConsecutive + 1 : 1;
  ec.UsciteConsecutive = c == UltimoCons ? ec.UsciteConsecutive + 1 : 1;
  if (usaRit) {
    // Every value's delay grows, then the values that came out close theirs.
    for (auto& e : Pt) ++e.RitardoAttuale;
    for (auto& e : Cs) ++e.RitardoAttuale;
    // The decrement undoes this item's increase for the value that came out, so its maximum takes
    // the absence before it: out, absent twice, then out gives 2.
    --ep.RitardoAttuale;
    --ec.RitardoAttuale;
    ep.RitardoMassimo = std::max(ep.RitardoMassimo, ep.RitardoAttuale);
    ep.RitardoAttuale = 0;
    ec.RitardoMassimo = std::max(ec.RitardoMassimo, ec.RitardoAttuale);
    ec.RitardoAttuale = 0;
  }
  UltimoPunt = p;
  UltimoCons = c;
}

}  // namespace calvendo
