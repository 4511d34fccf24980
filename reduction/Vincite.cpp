#include "reduction/Vincite.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "core/Enumerazione.h"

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

std::int32_t Vincite(const T_GestoreListaColonne& lista, const T_Colonna& esito) {
  return TabellaVincite(lista, esito)[7];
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
