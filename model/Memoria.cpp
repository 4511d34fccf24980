#include "model/Memoria.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "model/ListaColonne.h"

namespace calvendo {

std::int64_t MemoriaDisponibile() {
  if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
    char riga[256];
    long long kb = -1;
    while (std::fgets(riga, sizeof riga, f) != nullptr) {
      if (std::sscanf(riga, "MemAvailable: %lld kB", &kb) == 1) break;
    }
    std::fclose(f);
    if (kb >= 0) return static_cast<std::int64_t>(kb) * 1024;
  }
  const long pagine = ::sysconf(_SC_AVPHYS_PAGES);
  const long dimensione = ::sysconf(_SC_PAGESIZE);
  if (pagine <= 0 || dimensione <= 0) return 0;
  return static_cast<std::int64_t>(pagine) * dimensione;
}

std::int64_t ColonneInMemoria() {
  // A tenth of the memory stays for the program, the windows and the copies
  // that merging and pricing make.
  const std::int64_t utilizzabile = MemoriaDisponibile() / 10 * 9;
  const std::int64_t colonne = utilizzabile / static_cast<std::int64_t>(sizeof(P_ListaColonne));
  return std::min<std::int64_t>(colonne, std::numeric_limits<std::int32_t>::max());
}

std::string NumeroConSeparatori(std::int64_t n) {
  const std::string cifre = std::to_string(n < 0 ? -n : n);
  // Built forwards: a point before every group of three digits from the
  // right.
  std::string testo = n < 0 ? "-" : "";
  for (std::size_t i = 0; i < cifre.size(); ++i) {
    if (i > 0 && (cifre.size() - i) % 3 == 0) testo += '.';
    testo += cifre[i];
  }
  return testo;
}

std::string MessaggioMemoriaEsaurita(std::int64_t colonne, std::int64_t massimo) {
  return "Memoria Esaurita. Le colonne da tenere in memoria sarebbero " +
         NumeroConSeparatori(colonne) + ", la memoria disponibile ne contiene al massimo " +
         NumeroConSeparatori(std::max<std::int64_t>(massimo, 0)) + ".";
}

}  // namespace calvendo
