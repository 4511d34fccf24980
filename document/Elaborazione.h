// Source and processing settings of a system: where the combinations of a
// development come from and how they are processed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace calvendo {

// T_Sorgente::Provenienza
inline constexpr std::uint8_t kProvenienzaFile = 0;        // a column file
inline constexpr std::uint8_t kProvenienzaPronostico = 1;  // the forecast
inline constexpr std::uint8_t kProvenienzaArchivio = 2;    // the contest archive

// The column file the archive source is written to for one development, in
// the column folder.
inline constexpr const char* kFileTemporaneoArchivio = "archivio.tmp.Bcl";

struct T_Sorgente {
  // Source and file kept aside while the archive source is replaced by its
  // temporary column file (between CheckUsoArchivio and CleanupUsoArchivio).
  std::uint8_t TempProvenienza = kProvenienzaPronostico;
  std::uint8_t Provenienza = kProvenienzaPronostico;
  std::string TempFileSorgente;  // at most 255 characters
  std::string FileSorgente;      // the source column file (at most 255 characters)

  void Copia(const T_Sorgente& s) { *this = s; }

  // Writes a column file of the contest archive into the column folder.
  using TEsportaArchivio =
      std::function<bool(const std::filesystem::path& file, std::string* errore)>;

  // Before a development: the archive source becomes a file source on the
  // temporary column file written by esporta. False (with the reason) when
  // that file could not be written; the source is then already switched, and
  // CleanupUsoArchivio puts it back.
  bool CheckUsoArchivio(const std::filesystem::path& cartellaColonne,
                        const TEsportaArchivio& esporta, std::string* errore);
  // After a development: the archive source comes back and its temporary file
  // is deleted.
  void CleanupUsoArchivio();
};

struct TAvanzate {
  std::int32_t Copertura = 100;
  std::int32_t TentativiDiOttimizzazione = 100;
};

struct T_Elaborazione {
  bool UsaRicalcolo = false;       // recalculate automatically after every edit
  bool UsaCondizionamenti = true;  // judge columns with the conditions
  bool UsaAutoriduzione = false;   // reduce the developed list automatically
  bool SalvaAutomaticamente = false;
  std::string FileDestinatario;  // destination column file (at most 255 characters)
  std::int32_t PartiteDaIndovinare = 8;
  std::int32_t LunghezzaColonna = 7;  // "Partite in ogni colonna"
  TAvanzate Avanzate;

  void Copia(const T_Elaborazione& e) { *this = e; }
  // The highest score the condition windows scale to.
  int LunghezzaDiSviluppo() const {
    return UsaAutoriduzione ? PartiteDaIndovinare - 1 : LunghezzaColonna - 1;
  }
};

}  // namespace calvendo
