/*
 * Ordina counts the columns the set expands to and refuses the work above the limit. Otherwise it
 * expands the set into a vector, gives each column a floating-point probability for display and an
 * exact integer key for the order, and sorts (key, index) pairs. Only then does it replace lista_.
 * Tenute cuts a 1-based range from lista_, and SalvaTenute and InserisciTenute send that range to
 * a file or to a column list.
 */
#include "document/OrdinamentoColonne.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "model/Enumerazione.h"
#include "model/FileBinario.h"
#include "model/Memoria.h"

namespace calvendo {

namespace {

// 100^12 fits in 80 bits: the exact products need more than 64.
__extension__ using TProdotto = unsigned __int128;

// Picks the field that matches the sign; any value other than kSegno1 or kSegnoX falls to Segno2,
// so callers pass only single signs.
int PercentualeSegno(const T_Valori& picchetto, int pos, unsigned segno) {
  const TValoreSegni& v = picchetto[static_cast<std::size_t>(pos)];
  const std::int32_t p = segno == kSegno1 ? v.Segno1 : segno == kSegnoX ? v.SegnoX : v.Segno2;
  return std::clamp<std::int32_t>(p, 0, 100);
}

bool SegnoSingolo(unsigned m) {
  return m == kSegno1 || m == kSegnoX || m == kSegno2;
}

// The probability times 100^11, as a whole number: every one of the 12 sign
// matches contributes its percentage when it holds a single sign, 100 when
// it does not.
TProdotto ChiaveProbabilita(const T_Colonna& col, const T_Valori& picchetto) {
  // Starting at 1, every position with a match adds one factor of at most 100: percentages 50 and
  // 40 on two matches and multiple signs elsewhere give 50·40·100^(others).
  TProdotto k = 1;
  for (int p = 1; p <= 20; ++p) {
    if (!PosizioneConPartita(p)) continue;
    const unsigned m = col.Segni[static_cast<std::size_t>(p)];
    k *= static_cast<unsigned>(SegnoSingolo(m) ? PercentualeSegno(picchetto, p, m) : 100);
  }
  return k;
}

}  // namespace

double ProbabilitaColonna(const T_Colonna& col, const T_Valori& picchetto) {
  double prob = 100;
  for (int p = 1; p <= 20; ++p) {
    const unsigned m = col.Segni[static_cast<std::size_t>(p)];
    if (SegnoSingolo(m)) prob = prob * PercentualeSegno(picchetto, p, m) / 100;
  }
  return prob;
}

bool TOrdinamentoColonne::Ordina(const T_GestoreListaColonne& colonne, int lunghezza,
                                 const T_Valori& picchetto, std::int64_t massimo,
                                 std::string* errore) {
  std::int64_t totale = 0;
  for (T_ListaColonne p = colonne.First; p != nullptr; p = p->Next) {
    totale += ContaColonne(p->Col, lunghezza);
  }
  // Checked before anything is allocated or lista_ is touched, so a refused set keeps the previous
  // ordering.
  if (totale > massimo) {
    if (errore != nullptr) *errore = MessaggioMemoriaEsaurita(totale, massimo);
    return false;
  }

  std::vector<TColProb> espansa;
  espansa.reserve(static_cast<std::size_t>(totale));
  // No code here sets it, so from this function's side nothing asks the expansion to stop early.
  std::atomic<bool> annulla{false};
  for (T_ListaColonne p = colonne.First; p != nullptr; p = p->Next) {
    std::int64_t conteggio = 0;
    EnumeraColonne(
        p->Col, lunghezza,
        [&espansa](const T_Colonna& c) {
          // Prob is a placeholder; the next loop fills in the real probability.
          espansa.push_back({c, 100});
        },
        conteggio, annulla, false);
  }

  // Sorting (key, expanded position) orders equal probabilities by their
  // place in the expansion: a stable sort.
  std::vector<std::pair<TProdotto, std::uint32_t>> chiavi(espansa.size());
  for (std::size_t i = 0; i < espansa.size(); ++i) {
    espansa[i].Prob = ProbabilitaColonna(espansa[i].Col, picchetto);
    chiavi[i] = {ChiaveProbabilita(espansa[i].Col, picchetto), static_cast<std::uint32_t>(i)};
  }
  // Ascending keys put the least likely column first.
  std::sort(chiavi.begin(), chiavi.end());
  std::vector<TColProb> ordinata;
  ordinata.reserve(espansa.size());
  for (const auto& [chiave, i] : chiavi) ordinata.push_back(espansa[i]);
  // lista_ is replaced only here, after every earlier step has run.
  lista_ = std::move(ordinata);
  return true;
}

std::vector<T_Colonna> TOrdinamentoColonne::Tenute(std::int64_t primo, std::int64_t ultimo) const {
  // E.g. primo 0 and ultimo 9 on a list of 5 give positions 1..5; primo still above ultimo after
  // the cut gives an empty vector.
  primo = std::max<std::int64_t>(primo, 1);
  ultimo = std::min(ultimo, Totale());
  std::vector<T_Colonna> r;
  for (std::int64_t i = primo; i <= ultimo; ++i) {
    r.push_back(lista_[static_cast<std::size_t>(i - 1)].Col);
  }
  return r;
}

bool TOrdinamentoColonne::SalvaTenute(const std::filesystem::path& nome, std::int64_t primo,
                                      std::int64_t ultimo, std::string* errore) const {
  const std::vector<T_Colonna> tenute = Tenute(primo, ultimo);
  return SalvaInSicurezza(
      nome,
      [&tenute](TFileBinario& f) {
        // An empty range still produces a file holding no bytes; otherwise the columns go out as
        // one raw block of records.
        return tenute.empty() || f.Scrivi(tenute.data(), tenute.size() * sizeof(T_Colonna));
      },
      errore);
}

void TOrdinamentoColonne::InserisciTenute(T_GestoreListaColonne& destinazione, std::int64_t primo,
                                          std::int64_t ultimo) const {
  // The new list is built in the destination's environment and then handed over with Rileva, so
  // the destination ends up with the kept columns.
  T_GestoreListaColonne nuova(destinazione.Ambiente());
  for (const T_Colonna& c : Tenute(primo, ultimo)) nuova.AggiungiColonna(c);
  destinazione.Rileva(nuova);
}

}  // namespace calvendo
