// Statistics settings: the contest window that every statistic uses
// (ClasseDiConcorsi) and the conditions the system examination ignores.
#pragma once

#include "archive/ArchivioColonne.h"
#include "archive/RicercaConcorso.h"
#include "model/FileBinario.h"

namespace calvendo {

class T_InfoSistema {
 public:
  static constexpr std::size_t kDimensioneBlocco = 24;

  T_RicercaConcorso ClasseDiConcorsi;
  bool IgnoraColonneFiltro = true;
  bool IgnoraRipetizioni = true;
  bool IgnoraValori = true;  // not stored: true at every start
  bool IgnoraPercentuali = true;
  bool IgnoraSommaRitardiIC = true;
  bool Solo1Cat = true;
  bool Solo12Cat = false;

  // The window ends at the archive's last contest.
  bool AlLimite(const T_ArchivioColonne& archivio) const;
  // Moves the window's end to the last contest.
  void ImpostaLimiteMassimo(const T_ArchivioColonne& archivio);
  // The window becomes the whole archive.
  void AggiornaClasseDiConcorsi(const T_ArchivioColonne& archivio);
  // The window equals the whole archive.
  bool ClasseDiConcorsiStandard(const T_ArchivioColonne& archivio) const;

  // The 24-byte block of the configuration file: the window, six flags and
  // whether the window reached the last contest; on loading, such a window
  // is moved to the newest contest of the archive.
  bool Salva(TFileBinario& f, const T_ArchivioColonne& archivio) const;
  bool Carica(TFileBinario& f, const T_ArchivioColonne& archivio);
};

}  // namespace calvendo
