/*
 * Replays the contests a window accepts, oldest first, into one block of counts, delays and runs
 * per value of each box. CalcolaFreqRitSegni finds the year of the newest accepted contest, then
 * passes each box's value in each contest to ContaCasella, which updates all sixteen blocks of
 * that box at once. The other functions only read or copy such counts.
 */
#include "archive/FreqRitSegni.h"

#include <algorithm>

namespace calvendo {

namespace {

// Delays count the contests between two appearances. A value seen in contest 1, absent in 2 and 3
// and seen in 4 reaches a delay of 2, which the maximum takes before the delay is reset.
void ContaCasella(T_FreqRitCasella& casella, int valore, bool annoUltimo) {
  if (valore < 0 || valore > 16) valore = 0;  // a damaged byte is no sign
  if (valore != 0) {
    TBloccoValore& b = casella.Valori[valore];
    if (annoUltimo) ++b.FrequenzaAnnuale;
    ++b.Frequenza;
    b.RitardoMassimo = std::max(b.RitardoMassimo, b.RitardoAttuale);
  }
  for (int v = 1; v <= 16; ++v) {
    ++casella.Valori[v].RitardoAttuale;
    if (v != valore) casella.Valori[v].ConsAttuale = 0;
  }
  if (valore != 0) {
    TBloccoValore& b = casella.Valori[valore];
    b.RitardoAttuale = 0;
    ++b.ConsAttuale;
    b.ConsMassima = std::max(b.ConsMassima, b.ConsAttuale);
  }
  casella.UltimoValore = static_cast<std::uint8_t>(valore);
}

}  // namespace

int CalcolaFreqRitSegni(const T_ArchivioColonne& archivio, const T_RicercaConcorso& classe,
                        T_FreqRitSegni& tabella) {
  tabella = T_FreqRitSegni{};
  int ultimoAnno = 0;
  for (int i = archivio.NumeroDiConcorsi() - 1; i >= 0; --i) {
    if (classe.ConcorsoAccettato(archivio.Concorso(i))) {
      ultimoAnno = archivio.Concorso(i).Anno();
      break;
    }
  }
  int concorsiUtili = 0;
  for (int i = 0; i < archivio.NumeroDiConcorsi(); ++i) {
    const T_Concorso& c = archivio.Concorso(i);
    const int anno = c.Anno();
    if (!T_RicercaConcorso::Accetta(classe, anno, c.Numero)) continue;
    ++concorsiUtili;
    const bool annoUltimo = anno == ultimoAnno;
    // Boxes 1-20 take the sign bytes; boxes 21-23 take the outcome code of exact-score match m.
    for (int p = 1; p <= 20; ++p) ContaCasella(tabella[p], c.Colonna.Segni[p], annoUltimo);
    for (int m = 1; m <= 3; ++m) {
      ContaCasella(tabella[20 + m], archivio.CodiceRisultatoPosizionale(i, m), annoUltimo);
    }
  }
  return concorsiUtili;
}

double ICCasella(const TBloccoValore& v, int concorsiUtili) {
  if (concorsiUtili < 1) return 0;
  // Example: 30 appearances in 100 contests with a current delay of 5 give 0.3 x 5 = 1.5.
  return static_cast<double>(v.Frequenza) / concorsiUtili * v.RitardoAttuale;
}

void ProiettaToto(const T_FreqRitSegni& tabella, T_FreqRitSegniToto& toto) {
  toto = T_FreqRitSegniToto{};
  for (int k = 1; k <= 12; ++k) {
    // PosizioneDiPartita maps match k to its box; only value blocks 1-4 are copied, and view boxes
    // 13-14 keep their zeroed defaults.
    const T_FreqRitCasella& sorgente = tabella[PosizioneDiPartita(k)];
    toto[k].UltimoValore = sorgente.UltimoValore;
    for (int v = 1; v <= 4; ++v) toto[k].Valori[v] = sorgente.Valori[v];
  }
}

TFrequenzeNelleColonne FrequenzeNelleColonne(const T_GestoreListaColonne& lista) {
  TFrequenzeNelleColonne f;
  for (T_ListaColonne p = lista.First; p != nullptr; p = p->Next) {
    ++f.NumeroColonne;
    for (int pos = 1; pos <= 20; ++pos) {
      const unsigned s = p->Col.Segni[pos];
      if (s >= 1 && s <= 7) ++f.Segni[pos][s];
    }
    for (int w = 1; w <= 10; ++w) {
      const unsigned r = p->Col.Risultati[w];
      // Bit k-1 of the result mask is outcome k, so a column playing outcomes 1 and 3 (mask 5)
      // adds one to both.
      for (int k = 1; k <= 16; ++k) f.Risultati[w][k] += (r >> (k - 1)) & 1u;
    }
  }
  return f;
}

}  // namespace calvendo
