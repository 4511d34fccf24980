/*
 * Reads the archive's first and last contest to set, test or restore the bounds of the statistics
 * window, and writes the window together with the flags as one configuration block. Salva and
 * Carica must keep the same byte order.
 */
#include "archive/InfoSistema.h"

#include <cstdint>

namespace calvendo {

namespace {

// Returns false on an empty archive and leaves anno and numero untouched, so AlLimite answers
// false and the setters change nothing.
bool Ultimo(const T_ArchivioColonne& a, int& anno, int& numero) {
  if (a.NumeroDiConcorsi() == 0) return false;
  const T_Concorso& c = a.Concorso(a.NumeroDiConcorsi() - 1);
  anno = c.Anno();
  numero = c.Numero;
  return true;
}

}  // namespace

bool T_InfoSistema::AlLimite(const T_ArchivioColonne& archivio) const {
  int anno = 0, numero = 0;
  return Ultimo(archivio, anno, numero) && ClasseDiConcorsi.Anno.Max == anno &&
         ClasseDiConcorsi.Numero.Max == numero;
}

void T_InfoSistema::ImpostaLimiteMassimo(const T_ArchivioColonne& archivio) {
  int anno = 0, numero = 0;
  if (!Ultimo(archivio, anno, numero)) return;
  ClasseDiConcorsi.Anno.Max = anno;
  ClasseDiConcorsi.Numero.Max = numero;
}

void T_InfoSistema::AggiornaClasseDiConcorsi(const T_ArchivioColonne& archivio) {
  if (archivio.NumeroDiConcorsi() == 0) return;
  const T_Concorso& primo = archivio.Concorso(0);
  ClasseDiConcorsi.Anno.Min = primo.Anno();
  ClasseDiConcorsi.Numero.Min = primo.Numero;
  ImpostaLimiteMassimo(archivio);
}

bool T_InfoSistema::ClasseDiConcorsiStandard(const T_ArchivioColonne& archivio) const {
  if (archivio.NumeroDiConcorsi() == 0) return false;
  T_InfoSistema intero;
  // The copy takes Tipo too, because the defaulted comparison includes it and only the bounds
  // should decide.
  intero.ClasseDiConcorsi.Tipo = ClasseDiConcorsi.Tipo;
  intero.AggiornaClasseDiConcorsi(archivio);
  return intero.ClasseDiConcorsi == ClasseDiConcorsi;
}

bool T_InfoSistema::Salva(TFileBinario& f, const T_ArchivioColonne& archivio) const {
  // The 17 window bytes plus these 7 make the 24-byte block; IgnoraValori has no byte.
  const std::uint8_t flag[7] = {IgnoraColonneFiltro,  IgnoraRipetizioni, IgnoraPercentuali,
                                IgnoraSommaRitardiIC, Solo1Cat,          Solo12Cat,
                                AlLimite(archivio)};
  return ClasseDiConcorsi.Salva(f) && f.Scrivi(flag, sizeof flag);
}

bool T_InfoSistema::Carica(TFileBinario& f, const T_ArchivioColonne& archivio) {
  std::uint8_t flag[7];
  if (!ClasseDiConcorsi.Carica(f) || !f.Leggi(flag, sizeof flag)) return false;
  IgnoraColonneFiltro = flag[0] != 0;
  IgnoraRipetizioni = flag[1] != 0;
  IgnoraPercentuali = flag[2] != 0;
  IgnoraSommaRitardiIC = flag[3] != 0;
  Solo1Cat = flag[4] != 0;
  Solo12Cat = flag[5] != 0;
  // Runs after the window is read, so a window saved at the archive's end follows the contests
  // added since.
  if (flag[6] == 1) ImpostaLimiteMassimo(archivio);
  return true;
}

}  // namespace calvendo
