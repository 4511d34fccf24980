#include "reduction/Vincite.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <vector>

#include "model/Enumerazione.h"

namespace calvendo {

namespace {

// Every column of that length the column contains.
std::vector<T_Colonna> Sviluppo(const T_Colonna& col, int lunghezza) {
  std::vector<T_Colonna> v;
  std::atomic<bool> annulla{false};
  std::int64_t conteggio = 0;
  EnumeraColonne(
      col, lunghezza, [&v](const T_Colonna& c) { v.push_back(c); }, conteggio, annulla, false);
  return v;
}

void Conta(TVincite& ris, int punti) {
  if (punti >= 0 && punti <= 7) ++ris[punti];
}

}  // namespace

int CalcolaPunti(const T_Colonna& a, const T_Colonna& b) {
  int h1 = 0;
  int h2 = 0;
  int h3 = 0;
  for (int p = 1; p <= 10; ++p) {
    if ((a.Segni[p] & b.Segni[p]) != 0) ++h1;
  }
  for (int p = 11; p <= 20; ++p) {
    if ((a.Segni[p] & b.Segni[p]) != 0) ++h2;
  }
  for (int p = 1; p <= 10; ++p) {
    if ((a.Risultati[p] & b.Risultati[p]) != 0) ++h3;
  }
  if (h1 >= 3 && h2 >= 3 && h3 >= 1) return h1 + h2 + h3;
  return 7 - std::max(0, 3 - h1) - std::max(0, 3 - h2) - (h3 == 0 ? 1 : 0);
}

TVincite TabellaVincite(const T_GestoreListaColonne& lista, const T_Colonna& esito) {
  TVincite ris{};
  if (lista.First == nullptr) return ris;
  // The outcome develops the same way for every column: once is enough.
  const std::vector<T_Colonna> sviluppate = Sviluppo(esito, lista.Ambiente().LunghezzaColonna());
  for (T_ListaColonne p = lista.First; p != nullptr; p = p->Next) {
    for (const T_Colonna& d : sviluppate) Conta(ris, CalcolaPunti(p->Col, d));
  }
  return ris;
}

namespace {

// One mark on each played match and nothing where no match is.
bool EsitoSemplice(const T_Colonna& e) {
  for (int p = 1; p <= kNumeroPosizioni; ++p) {
    const unsigned m = e.Maschera(p);
    if (m != 0 && (!PosizioneConPartita(p) || std::popcount(m) != 1)) return false;
  }
  return true;
}

std::int64_t Binomiale(int n, int k) {
  if (k < 0 || n < 0 || k > n) return 0;
  std::int64_t r = 1;
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

}  // namespace

std::int32_t Vincite(const T_GestoreListaColonne& lista, const T_Colonna& esito) {
  if (!EsitoSemplice(esito)) return TabellaVincite(lista, esito)[7];
  // A developed part d of the outcome scores exactly 7 against a column when
  // d holds exactly 3 of the column's hits in each sign section and 1 in the
  // exact scores. So, with H hits among the N played matches of a section,
  // the parts that play a, b, c matches of the sections and score 7 number
  // C(H1,3) C(N1-H1,a-3) x C(H2,3) C(N2-H2,b-3) x H3 C(N3-H3,c-1): the same
  // count as scoring every developed part, without developing the outcome.
  const int lunghezza = lista.Ambiente().LunghezzaColonna();
  const int n1 = PartiteSezione(esito, 1);
  const int n2 = PartiteSezione(esito, 2);
  const int n3 = PartiteSezione(esito, 3);
  std::int64_t totale = 0;
  for (T_ListaColonne p = lista.First; p != nullptr; p = p->Next) {
    const T_Colonna& c = p->Col;
    int h1 = 0, h2 = 0, h3 = 0;
    for (int pos = 1; pos <= 6; ++pos) h1 += (c.Segni[pos] & esito.Segni[pos]) != 0;
    for (int pos = 11; pos <= 16; ++pos) h2 += (c.Segni[pos] & esito.Segni[pos]) != 0;
    for (int w = 1; w <= 3; ++w) h3 += (c.Risultati[w] & esito.Risultati[w]) != 0;
    if (h1 < 3 || h2 < 3 || h3 < 1) continue;
    for (int a = 3; a <= std::min(6, n1); ++a) {
      for (int b = 3; b <= std::min(6, n2); ++b) {
        const int cc = lunghezza - a - b;
        if (cc < 1 || cc > 3 || cc > n3) continue;
        totale += Binomiale(h1, 3) * Binomiale(n1 - h1, a - 3) * Binomiale(h2, 3) *
                  Binomiale(n2 - h2, b - 3) * h3 * Binomiale(n3 - h3, cc - 1);
      }
    }
  }
  return static_cast<std::int32_t>(totale);
}

bool ColonnaVincenteValida(const T_Colonna& colVin) {
  return PartiteSezione(colVin, 1) >= 3 && PartiteSezione(colVin, 2) >= 3 &&
         PartiteSezione(colVin, 3) >= 1;
}

TVincite Spoglio(const T_GestoreListaColonne& colonne, const T_Colonna& colVin) {
  TVincite ris{};
  for (T_ListaColonne p = colonne.First; p != nullptr; p = p->Next) {
    std::atomic<bool> annulla{false};
    std::int64_t conteggio = 0;
    EnumeraColonne(
        p->Col, 7, [&](const T_Colonna& s) { Conta(ris, CalcolaPunti(colVin, s)); }, conteggio,
        annulla, false);
  }
  return ris;
}

}  // namespace calvendo
