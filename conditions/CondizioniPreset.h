// The preset conditions: a library of ready-made, labelled conditions kept
// on the computer and shared by every system, of which a system applies a
// selection. Either every selected entry must accept the column, or between
// a minimum and a maximum of them.
//
// The library lives in one file of the documents folder; a system stores
// only the labels of its selected entries and the relation, so the entries'
// settings always come from the library.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "conditions/CondCommon.h"
#include "model/TestoCorto.h"

namespace calvendo {

class T_ArchivioGenerico_Common;
class TFabbricaCondizioni;

inline constexpr std::uint8_t kCodicePreset = 15;
inline constexpr const char* kNomeListaPreset = "CondizioniPresetCalvendo.dat";

// One entry of the library.
struct T_Preset_Elem {
  std::unique_ptr<T_Cond_Common> Cond;
  // The label, kept as the file stores it (51 bytes, Windows-1252).
  TTestoCorto<50> Etichetta;
  std::uint8_t Stato = 0;  // 1: selected for the current system

  bool Selezionato() const { return Stato != 0; }
};

// A kind of condition the library may hold, as the entry editor offers it.
struct TTipoVocePreset {
  std::string Nome;
  std::uint8_t Codice;
};

// The verdicts of every library entry on the winning columns of the archive.
struct TStatistichePreset {
  struct TRiga {
    int Numero = 0;                    // the contest's number
    int Anno = 0;                      // its year
    std::string Colonna;               // its winning column as sign text
    std::vector<std::uint8_t> Esatte;  // per entry: 1 when it accepts the column
    int Totale = 0;                    // entries that accept it
  };
  std::vector<TRiga> Righe;     // the contests examined, oldest first
  std::vector<int> TotaliVoce;  // per entry: contests it accepts
  int ConcorsiEsaminati() const { return static_cast<int>(Righe.size()); }
};

// Code 15, "Condizioni Preset".
class T_CondizioniPreset_Common final : public T_Cond_Common {
 public:
  // Takes its library file from the documents folder of the manager's
  // system and loads it.
  explicit T_CondizioniPreset_Common(T_GestoreCondizionamenti& g);

  std::vector<T_Preset_Elem> Lista;  // the library, in the file's order
  bool RelazioneAnd = true;          // false: MinCondVer..MaxCondVer entries must accept
  std::int32_t MinCondVer = 1;
  std::int32_t MaxCondVer = 1;
  std::filesystem::path NomeLista;  // the library file; empty when there is no documents folder
  // The messages of the last CaricaLista, one per entry that could not be read.
  std::vector<std::string> ErroriLista;

  // Sets the library file and the code (the manager gives code 15).
  using T_Cond_Common::Inizializza;
  void Inizializza(std::filesystem::path nomeLista, std::uint8_t codice);

  // Reads the library (NomeLista when nl is empty). A missing file gives a
  // one-entry library, a default "Numero di Segni" labelled with its name,
  // and is not a failure. A damaged entry is reported in ErroriLista and
  // reading goes on from the position reached; false when anything was
  // reported.
  bool CaricaLista(const std::filesystem::path& nl = {});
  // Writes the library (NomeLista when nl is empty) through a temporary
  // file, so that a failure leaves the previous file as it was.
  bool SalvaLista(const std::filesystem::path& nl = {}, std::string* errore = nullptr) const;

  // Appends an entry (not selected unless said); the label is cut to 50 characters.
  T_Preset_Elem& AggiungiVoce(std::unique_ptr<T_Cond_Common> cond, std::string_view etichetta,
                              bool selezionata = false);
  // The first entry whose label equals the given one ignoring blanks and
  // letter case, or -1.
  int Indexof(std::string_view etichetta) const;
  void AzzeraSelezione();
  int NumeroSelezionate() const;

  bool ColonnaValida() override;
  void DebugColonna() override;
  void ImpostaCampiUtilizzati() override;
  void ImpostaNomeEsteso(std::string_view path) override;
  // The selected entries take part in the search for links and TRA groups
  // like the elements of a group: their recoveries are counted by the links
  // and their tagged values by the TRA groups when they judge.
  void AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr, char link,
                       int tra) override;
  // The system's record: head, number of selected entries, relation,
  // minimum, maximum, then the label of each selected entry.
  bool Salva(TFileBinario& f) const override;
  // Selects the library entries named by the stored labels; labels the
  // library lacks are ignored.
  bool Carica(TFileBinario& f) override;
  // The relation, Attivo and the selection, entry by entry (both objects
  // hold the same library).
  void Copia(const T_Cond_Common& s) override;

  // For the statistics window: every library entry, selected or not, judges
  // the winning column of each contest the archive view accepts, oldest
  // first. The view must write into this manager's work column.
  TStatistichePreset AnalizzaArchivioPreset(T_ArchivioGenerico_Common& archivio);

 private:
  int IndexofCp1252(std::string_view etichetta) const;
  void ListaPredefinita();
};

// The kinds of entry the library may hold, from the manager's fixed list in
// index order: the single conditions, and the element kind of each group,
// except the TRA sums, the Quadro, the presets themselves and the twins.
std::vector<TTipoVocePreset> TipiVocePreset(T_GestoreCondizionamenti& g);

}  // namespace calvendo
