// The program's configuration and its file "QuorvaneCalv.Cfg".
//
// One configuration exists for the whole run: created with its defaults,
// loaded once when the current system is created and saved by every window
// that changes it. The file has no header; its fields lie one after another,
// little-endian:
//
//   offset  bytes  content
//        0      8  CostoColonna
//        8    256  Sfondo
//      264      3  AccorpamentoAut, SalvaCombNelSistema, SalvaCaricaSchedinaAuto
//      267    244  DatiRicevitoria
//      511    154  reserved block, written back as it was read
//      665     24  InfoStatistiche
//      689  10+1893n  TaraturaSchedine with n printers
//   then       51  ImpTabulato
//              24  Proxy
//               2  CostoGrandeCedolina, ValutazioneCompletaCnd
//              43  FontCondizioni
//   ---- tail: items a file written by an older version may lack ----
//             256  PercorsoSpoolMael
//              54  Orvenna
//         4 x  51  Microgame ID, CodiceDiritto, Password, UserID (this order)
//
// Everything up to FontCondizioni is the main group: a file that does not hold
// it whole counts as missing. A tail item the file is too short to hold keeps
// its current value.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "archive/InfoSistema.h"
#include "document/TaraturaSchedine.h"
#include "model/FileBinario.h"
#include "model/TestoCorto.h"

namespace calvendo {

inline constexpr const char* kNomeFileConfigurazione = "QuorvaneCalv.Cfg";

// A font as the configuration stores it (43 bytes): name, size in points,
// style bits and colour.
struct TFontRecord {
  static constexpr std::size_t kDimensione = 43;
  static constexpr std::uint32_t kGrassetto = 1;
  static constexpr std::uint32_t kCorsivo = 2;
  static constexpr std::uint32_t kSottolineato = 4;
  static constexpr std::uint32_t kBarrato = 8;

  TTestoCorto<30> Nome;  // a longer name is cut to 30 characters
  std::int32_t Punti = 0;
  std::uint32_t Stile = 0;
  std::uint32_t Colore = 0;  // 0x00BBGGRR; 0 is black

  static TFontRecord Crea(std::string_view nome, int punti);
  bool Salva(TFileBinario& f) const;
  bool Carica(TFileBinario& f);

  friend bool operator==(const TFontRecord&, const TFontRecord&) = default;
};

// The shop's data (244 bytes).
struct T_DatiRicevitoria {
  TTestoCorto<60> Intestazione;
  TTestoCorto<60> Indirizzo;
  TTestoCorto<60> Citta;
  TTestoCorto<60> Telefono;

  friend bool operator==(const T_DatiRicevitoria&, const T_DatiRicevitoria&) = default;
};
static_assert(sizeof(T_DatiRicevitoria) == 244);

// Export to the spooler of a betting terminal (54 bytes); stored and loaded,
// read by no command.
struct TOrvenna {
  static constexpr std::size_t kDimensione = 54;
  std::uint8_t Porta = 2;
  bool UsaRete = false;
  bool UsaSpooler = true;
  TTestoCorto<50> PercorsoDiRete;

  static TOrvenna Predefinita();
  bool Salva(TFileBinario& f) const;
  bool Carica(TFileBinario& f);

  friend bool operator==(const TOrvenna&, const TOrvenna&) = default;
};

// Proxy of the downloads (24 bytes).
struct TProxy {
  static constexpr std::size_t kDimensione = 24;
  bool UsaProxy = false;
  TTestoCorto<18> Indirizzo;
  std::int32_t Porta = 80;

  static TProxy Predefinito();
  bool Salva(TFileBinario& f) const;
  bool Carica(TFileBinario& f);

  friend bool operator==(const TProxy&, const TProxy&) = default;
};

// Layout of the plain column listing (51 bytes).
class TImpTabulato {
 public:
  static constexpr std::size_t kDimensione = 51;
  std::int32_t SpazioOriz = 4;  // mm between listing boxes
  std::int32_t SpazioVert = 4;
  TFontRecord Font = TFontRecord::Crea("Courier New", 8);

  bool Salva(TFileBinario& f) const;
  bool Carica(TFileBinario& f);

  friend bool operator==(const TImpTabulato&, const TImpTabulato&) = default;
};

// Credentials of the Microgame account.
//
// The password is a secret and belongs to the desktop keyring, not to the
// file: the file keeps its 51-byte place (between CodiceDiritto and UserID)
// and this version writes it empty. Password holds only what the program was
// given during this run (typed, or read from the keyring) and is never
// written.
//
// Older versions did store the password there. Such a password is read into
// PasswordDaMigrare and nowhere else: the desktop program moves it into the
// keyring at start and, once the keyring has it, forgets it
// (DimenticaPasswordDaMigrare) and saves the file again without it. Until
// then every save writes it back in its place, so that a keyring that cannot
// be reached never costs the user the password.
struct TMicrogame {
  TTestoCorto<50> ID;
  TTestoCorto<50> CodiceDiritto;
  TTestoCorto<50> UserID;
  std::string Password;           // in memory only, UTF-8
  std::string PasswordDaMigrare;  // from an old file, waiting for the keyring; UTF-8

  // Wipes the bytes of the migrated password and empties it.
  void DimenticaPasswordDaMigrare();
};

class TConfigurazione {
 public:
  // The folders the two default file names are built on. Programmi stands for
  // the system's program-files folder.
  struct TCartellePredefinite {
    std::filesystem::path Programmi = "/opt";
    std::filesystem::path DatiCondivisi;  // the shared data folder
  };

  TConfigurazione() { ResetData(); }
  explicit TConfigurazione(TCartellePredefinite cartelle) : cartelle_(std::move(cartelle)) {
    ResetData();
  }

  // Statistics settings and the contest window of every statistic.
  T_InfoSistema InfoStatistiche;
  T_DatiRicevitoria DatiRicevitoria;
  // Font of the printed conditions: the print font at 8 points.
  TFontRecord FontCondizioni;
  // Not used by this program: kept and written back byte for byte.
  std::array<std::uint8_t, 154> Riservato{};
  TOrvenna Orvenna;
  TProxy Proxy;
  TImpTabulato ImpTabulato;
  T_TaraturaSchedine TaraturaSchedine;
  // "Valutazione completa dei gruppi di condizionamenti".
  bool ValutazioneCompletaCnd = false;
  // "Salva le combinazioni unitamente al sistema".
  bool SalvaCombNelSistema = true;
  // "Ricarica automaticamente l'ultima schedina".
  bool SalvaCaricaSchedinaAuto = true;
  bool AccorpamentoAut = true;  // "Accorpamento automatico"
  // "Stampa il costo in grande sulle cedoline".
  bool CostoGrandeCedolina = true;
  TTestoCorto<255> PercorsoSpoolMael;  // spool folder of the Mael terminal program
  TTestoCorto<255> Sfondo;             // background picture of the main window
  double CostoColonna = 1.0;           // price of one settina, in euro
  TMicrogame Microgame;

  // Sets the folders of the default file names and gives Sfondo and
  // PercorsoSpoolMael their defaults on them.
  void ImpostaCartellePredefinite(TCartellePredefinite cartelle);
  const TCartellePredefinite& CartellePredefinite() const { return cartelle_; }

  // Every field but Microgame back to its default.
  void ResetData();
  std::string SfondoPredefinito() const;
  std::string PercorsoSpoolMaelPredefinito() const;

  // The price of one column of the development's length: C(lunghezza, 7)
  // settine at CostoColonna each (0 below 7 matches).
  double CostoColonnaFormatoSviluppo(int lunghezzaColonna) const;

  // The configuration file of a configuration folder.
  static std::filesystem::path NomeFile(const std::filesystem::path& cartellaConfigurazione) {
    return cartellaConfigurazione / kNomeFileConfigurazione;
  }

  // Writes the file through a temporary one: when anything fails the old file
  // stays as it was and the answer is false, with the reason in errore.
  // archivio tells whether the statistics window reaches the last contest.
  bool Salva(const std::filesystem::path& file, const T_ArchivioColonne& archivio,
             std::string* errore = nullptr) const;
  // Reads the file into a copy of this configuration and takes the copy over
  // only when the main group was read whole (a tail item the file is too
  // short to hold keeps its current value). Otherwise this configuration is
  // left as it was and the answer is false, with the file and the reason in
  // errore. A spool folder that does not exist falls back to its default.
  bool Leggi(const std::filesystem::path& file, const T_ArchivioColonne& archivio,
             std::string* errore = nullptr);
  // The load of the program's start: Leggi, and when it fails (also for a
  // missing file) every setting takes its default and the statistics window
  // becomes the whole archive. True when the file was read; the reason of a
  // failure goes to errore.
  bool Carica(const std::filesystem::path& file, const T_ArchivioColonne& archivio,
              std::string* errore = nullptr);

 private:
  bool SalvaGruppoPrincipale(TFileBinario& f, const T_ArchivioColonne& archivio) const;
  bool SalvaCoda(TFileBinario& f) const;
  bool CaricaGruppoPrincipale(TFileBinario& f, const T_ArchivioColonne& archivio,
                              std::string& errore);
  void CaricaCoda(TFileBinario& f);

  TCartellePredefinite cartelle_;
};

}  // namespace calvendo
