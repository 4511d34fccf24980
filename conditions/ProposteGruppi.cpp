#include "conditions/ProposteGruppi.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>

#include "archive/ArchivioColonne.h"
#include "conditions/CondizioniArchivio.h"
#include "conditions/Gestore.h"
#include "model/Enumerazione.h"

namespace calvendo {

T_Colonna ColonnaDaPicchetto(const T_Valori& picchetto, TRangoPercentuale rango) {
  T_Colonna c{};
  for (int partita = 1; partita <= 12; ++partita) {
    const auto pos = static_cast<std::size_t>(PosizioneDiPartita(partita));
    const TValoreSegni& v = picchetto[pos];
    if (v.Segno1 == 0 && v.SegnoX == 0 && v.Segno2 == 0) continue;
    struct TVoce {
      std::int32_t percentuale;
      std::uint8_t segno;
    };
    std::array<TVoce, 3> voci = {{{v.Segno1, kSegno1}, {v.SegnoX, kSegnoX}, {v.Segno2, kSegno2}}};
    // Highest first; equal percentages keep the order 1, X, 2.
    std::stable_sort(voci.begin(), voci.end(),
                     [](const TVoce& a, const TVoce& b) { return a.percentuale > b.percentuale; });
    c.Segni[pos] = voci[static_cast<std::size_t>(rango)].segno;
  }
  return c;
}

bool EstremiSommaRipetizioni(const T_Ripetizioni& cond, const T_Colonna& pronostico, int lunghezza,
                             int& minimo, int& massimo) {
  minimo = 0;
  massimo = 0;
  const T_ArchivioColonne* archivio = cond.LocCondizionamenti().Ambiente().Archivio();
  const int base = archivio != nullptr ? archivio->NumeroDiConcorsi() : 0;
  const T_Colonna f = enumerazione::PronosticoPulito(pronostico);

  // The sum adds up slot by slot: what each forecast sign of a slot brings,
  // at best and at worst, measured by the condition itself on a column that
  // plays that slot alone.
  struct TSezione {
    int n = 0;
    std::array<int, 6> migliore{};
    std::array<int, 6> peggiore{};
  };
  std::array<TSezione, 2> sezioni;
  for (int s = 0; s < 2; ++s) {
    const auto giocate = enumerazione::PosizioniGiocate(f, s + 1);
    TSezione& sez = sezioni[static_cast<std::size_t>(s)];
    sez.n = giocate.n;
    for (int i = 0; i < giocate.n; ++i) {
      const int pos = giocate.pos[static_cast<std::size_t>(i)];
      int alto = 0;
      int basso = 0;
      bool primo = true;
      for (const std::uint8_t segno : {kSegno1, kSegnoX, kSegno2}) {
        if ((f.Segni[static_cast<std::size_t>(pos)] & segno) == 0) continue;
        T_Colonna col{};
        col.Segni[static_cast<std::size_t>(pos)] = segno;
        int somma = 0;
        cond.AnalizzaColonnaSomma(col, base, somma);
        alto = primo ? somma : std::max(alto, somma);
        basso = primo ? somma : std::min(basso, somma);
        primo = false;
      }
      sez.migliore[static_cast<std::size_t>(i)] = alto;
      sez.peggiore[static_cast<std::size_t>(i)] = basso;
    }
    std::sort(sez.migliore.begin(), sez.migliore.begin() + sez.n, std::greater<>());
    std::sort(sez.peggiore.begin(), sez.peggiore.begin() + sez.n);
  }
  const int risultati = enumerazione::PosizioniGiocate(f, 3).n;

  // A column plays a matches of section 1, b of section 2 and c exact
  // scores; the best column takes the a and b best slots, the worst the a
  // and b worst.
  bool trovata = false;
  for (int a = 3; a <= std::min(6, sezioni[0].n); ++a) {
    for (int b = 3; b <= std::min(6, sezioni[1].n); ++b) {
      const int c = lunghezza - a - b;
      if (c < 1 || c > std::min(3, risultati)) continue;
      const int alto =
          std::accumulate(sezioni[0].migliore.begin(), sezioni[0].migliore.begin() + a, 0) +
          std::accumulate(sezioni[1].migliore.begin(), sezioni[1].migliore.begin() + b, 0);
      const int basso =
          std::accumulate(sezioni[0].peggiore.begin(), sezioni[0].peggiore.begin() + a, 0) +
          std::accumulate(sezioni[1].peggiore.begin(), sezioni[1].peggiore.begin() + b, 0);
      massimo = trovata ? std::max(massimo, alto) : alto;
      minimo = trovata ? std::min(minimo, basso) : basso;
      trovata = true;
    }
  }
  return trovata;
}

}  // namespace calvendo
