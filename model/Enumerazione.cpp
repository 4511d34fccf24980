#include "model/Enumerazione.h"

#include <bit>

namespace calvendo {

namespace enumerazione {

T_Colonna PronosticoPulito(const T_Colonna& pronostico) {
  T_Colonna f{};
  for (int p : kPosizioniPartite) {
    f.ImpostaMaschera(p, p <= 20 ? pronostico.Maschera(p) & 7u : pronostico.Maschera(p));
  }
  return f;
}

TPosizioniSezione PosizioniGiocate(const T_Colonna& c, int sezione) {
  TPosizioniSezione s;
  const int primo = sezione == 1 ? 1 : sezione == 2 ? 11 : 21;
  const int ultimo = sezione == 3 ? 23 : primo + 5;
  for (int p = primo; p <= ultimo; ++p) {
    if (c.Maschera(p) != 0) s.pos[s.n++] = p;
  }
  return s;
}

TLivello LivelloDi(const T_Colonna& c, int pos) {
  TLivello l;
  l.pos = pos;
  const unsigned m = c.Maschera(pos);
  for (int bit = 0; bit < 16; ++bit) {
    if (m & (1u << bit)) l.valori[l.n++] = static_cast<std::uint16_t>(1u << bit);
  }
  return l;
}

namespace {

// Elementary symmetric polynomials e[0..n] of the multiplicities of the played
// positions of one section: e[k] is the sum, over every k-subset of those
// positions, of the product of their numbers of marks. That is exactly the
// number of single-mark ways to play k matches of the section.
std::array<std::int64_t, 7> Simmetriche(const T_Colonna& f, const TPosizioniSezione& s) {
  std::array<std::int64_t, 7> e{};
  e[0] = 1;
  for (int i = 0; i < s.n; ++i) {
    const std::int64_t m = std::popcount(f.Maschera(s.pos[i]));
    for (int k = i + 1; k >= 1; --k) e[k] += e[k - 1] * m;
  }
  return e;
}

}  // namespace

}  // namespace enumerazione

std::int64_t ContaColonne(const T_Colonna& colonna, int lunghezza) {
  using namespace enumerazione;
  // The count of the listing, without listing: for a split (a, b, c) the sum
  // over all subsets of the products of the marks is e1[a] x e2[b] x e3[c].
  const T_Colonna f = PronosticoPulito(colonna);
  const auto s1 = PosizioniGiocate(f, 1);
  const auto s2 = PosizioniGiocate(f, 2);
  const auto s3 = PosizioniGiocate(f, 3);
  const auto e1 = Simmetriche(f, s1);
  const auto e2 = Simmetriche(f, s2);
  const auto e3 = Simmetriche(f, s3);
  std::int64_t totale = 0;
  for (int a = 3; a <= s1.n; ++a) {
    for (int b = 3; b <= s2.n; ++b) {
      const int c = lunghezza - a - b;
      if (c >= 1 && c <= s3.n) totale += e1[a] * e2[b] * e3[c];
    }
  }
  return totale;
}

}  // namespace calvendo
