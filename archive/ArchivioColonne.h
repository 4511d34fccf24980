// The archive of past contests, oldest first, and its file.
//
// The file holds the contests one after another as 2631-byte records, no
// header. It lives in the contest folder (the shared data folder's
// "Concorsi/Calvendo") under the name kNomeFileArchivio, the same name the
// download of archive updates uses.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "archive/Concorso.h"
#include "archive/RicercaConcorso.h"
#include "model/Colonna.h"

namespace calvendo {

inline constexpr const char* kNomeFileArchivio = "ArchivioCalvendo.dat";

// The contest folder under the shared data folder.
std::filesystem::path CartellaConcorsi(const std::filesystem::path& datiCondivisi);

class T_ArchivioColonne {
 public:
  // cartellaConcorsi: the folder used when Carica or Salva get an empty one.
  explicit T_ArchivioColonne(std::filesystem::path cartellaConcorsi = {});

  T_RicercaConcorso RicercaConcorso;  // a window of the archive's own, never consulted here
  T_Colonna MascheraPronostico{};

  int NumeroDiConcorsi() const { return static_cast<int>(lista_.size()); }
  const T_Concorso& Concorso(int indice) const { return *lista_.at(indice); }
  T_Concorso& Concorso(int indice) { return *lista_.at(indice); }
  const std::filesystem::path& CartellaPredefinita() const { return cartella_; }

  // Loads the archive file of the folder (the contest folder when empty),
  // ordering the contests by year x 200 + number; a contest whose key is
  // already present goes before the one in the list. The file is read whole
  // into a new list that replaces the archive's only at the end: a missing,
  // unreadable, truncated or damaged file answers false (with the reason) and
  // leaves an archive that holds contests as it was. An archive that holds
  // none yet takes the contests before the damage, or one new contest when
  // there are none. An empty file is an empty archive.
  bool Carica(const std::filesystem::path& cartella = {});
  // The same from an archive file named in full.
  bool CaricaFile(const std::filesystem::path& file, std::string* errore = nullptr);
  // Stores every contest in order, through a temporary file that replaces the
  // old one only when all was written; false (and the reason) on failure.
  // The contest folder is created when it does not exist.
  bool Salva(const std::filesystem::path& cartella = {}, std::string* errore = nullptr) const;
  // A column file of the winning columns of the contests the window accepts.
  bool Esporta(const std::filesystem::path& nomeFile, const T_RicercaConcorso& classe,
               std::string* errore = nullptr) const;
  void CancellaLista() { lista_.clear(); }
  // Adds a contest in key order (before any contest with the same key).
  T_Concorso& Inserisci(const T_Concorso& c);
  void Rimuovi(int indice);

  // Positions of the current forecast: every sign position the forecast
  // plays gets all three signs.
  void ImpostaMaschera(const T_Colonna& pronostico);
  T_Colonna ColonnaMascherata(int indice) const;
  // Outcome code of exact-score match 1..3 of a contest; 0 without goals.
  int CodiceRisultatoPosizionale(int indice, int partita) const;
  // The forecast plays exactly 6 sign positions.
  bool AnalisiPossibile() const;
  // Years of the first and last contest; false (and zeros) when empty.
  bool GetPrimoUltimo(int& primoAnno, int& ultimoAnno) const;
  // Index of the first contest of that year with at least that number, or
  // of a later year; the number of contests when there is none.
  int PosizioneConcorso(int anno, int numero) const;

 private:
  std::filesystem::path File(const std::filesystem::path& cartella) const;

  std::filesystem::path cartella_;
  std::vector<std::unique_ptr<T_Concorso>> lista_;
};

// The narrow view of the archive that generic condition presets may use.
class T_ArchivioGenerico_Common {
 public:
  virtual ~T_ArchivioGenerico_Common() = default;
  virtual int NumeroDiConcorsi() const { return 0; }
  virtual bool ConcorsoAccettatoAncheNV(int /*indice*/) const { return false; }
  virtual void SetGlobalWorkCol(int /*indice*/) {}
  virtual void GetConcData(int /*indice*/, int& numero, std::string& colonna, int& anno) const {
    numero = 0;
    colonna.clear();
    anno = 0;
  }
};

class T_ArchivioGenerico final : public T_ArchivioGenerico_Common {
 public:
  // classe: the statistics window; colonnaLavoro: the column conditions judge.
  T_ArchivioGenerico(const T_ArchivioColonne& archivio, const T_RicercaConcorso& classe,
                     T_Colonna& colonnaLavoro)
      : archivio_(archivio), classe_(classe), colonnaLavoro_(colonnaLavoro) {}

  int NumeroDiConcorsi() const override { return archivio_.NumeroDiConcorsi(); }
  bool ConcorsoAccettatoAncheNV(int indice) const override;
  void SetGlobalWorkCol(int indice) override;
  void GetConcData(int indice, int& numero, std::string& colonna, int& anno) const override;

 private:
  const T_ArchivioColonne& archivio_;
  const T_RicercaConcorso& classe_;
  T_Colonna& colonnaLavoro_;
};

}  // namespace calvendo
