// The group conditions that judge a column by what other conditions found on
// it:
//
// - the "Quadro" (code 12) holds an ordered list of conditions of any kind,
//   groups and further Quadros included. On a column it counts Pres, how many
//   of its elements the column satisfies, and Cons, the longest run of
//   consecutive satisfied elements, and judges the pair with "Accettate". The
//   relation is either a preset (AND, OR, XOR, NOT) that fills "Accettate", or
//   "Accettate" as the user edited it ("Particolari");
// - "Punti Tra" (code 17) judges sums taken across conditions: every part of a
//   score set can carry a TRA group 1..30, and while a column is judged each
//   tagged part adds its measured value to its group's counter;
// - "Gemelli Tra" (code 40, elements of "Gruppo Gemelli Tra", code 16) judges
//   twins: how many tagged parts of one TRA group measured one chosen value.
//
// The active list runs in code order, so every condition that feeds the
// counters (a Quadro and the conditions inside it too) runs before the twins
// group (16) and "Punti Tra" (17) read them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "archive/FrequenzeRitardi.h"
#include "conditions/Errore.h"
#include "conditions/ListaCondizioni.h"
#include "conditions/Punteggio.h"
#include "conditions/PunteggioInt.h"
#include "model/TestoCorto.h"

namespace calvendo {

inline constexpr std::uint8_t kCodiceQuadro = 12;
inline constexpr std::uint8_t kCodiceGruppoGemelliTra = 16;
inline constexpr std::uint8_t kCodicePuntiTra = 17;
inline constexpr std::uint8_t kCodiceGemelliTra = 40;
// The editor never lets a Quadro grow past this many elements (loading a
// file does not check it).
inline constexpr int kMaxElementiQuadro = 999;
inline constexpr int kGruppiTra = 30;

// The preset relations of a Quadro, stored as one byte.
enum class T_Preset : std::uint8_t {
  rpAND = 0,  // every element satisfied
  rpOR = 1,   // at least one
  rpXOR = 2,  // exactly one
  rpNOT = 3,  // none
};

// Code 12.
class T_Quadro final : public T_CondizionatoreMultiplo {
 public:
  explicit T_Quadro(T_GestoreCondizionamenti& g);

  T_Punteggio Accettate;                     // accepted (Pres, Cons): 0..999 with consecutives
  T_FrequenzeRitardi AnalisiStatistica;      // over the archived contests
  T_FrequenzeRitardi AnalisiStatisticaCond;  // over the columns (accepted ones for a single column)
  std::vector<std::string> Commento;         // free comment, one line each
  bool RelazioniPreset = true;               // the relation is Preset; false: "Particolari"
  T_Preset Preset = T_Preset::rpAND;
  // True while the Quadro judges a column for the development: only then may
  // the preset's short paths answer early.
  bool Sviluppo = false;

  void Inizializza() override;
  bool IsQuadro() const override { return true; }
  // A Quadro of sign conditions judges by the signs alone when nothing in it
  // (its own "Accettate" included) recovers errors.
  bool VerdettoSoloDaiSegni() const override;

  // Rewrites the points part of "Accettate" from Preset for the current
  // number of elements (in use or not); the consecutives part is emptied.
  void ScriviPreset();
  // RelazioniPreset = true, Preset = p, and "Accettate" rewritten.
  void ImpostaPreset(T_Preset p);
  // Empties the element list and "Accettate".
  void Azzera();
  // Takes over what a Quadro file gives a Quadro (name, relation, preset,
  // Attivo, "Accettate", comment and elements) from one just read.
  void Rileva(T_Quadro& letto);

  // The measure of a column: satisfied elements and their longest run. An
  // element not in use counts as satisfied. The work column holds col on
  // return.
  void AnalizzaColonna(const T_Colonna& col, int& pres, int& cons);

  bool ColonnaValida() override;
  void DebugColonna() override;
  void ImpostaCampiUtilizzati() override;
  void EsameSingolo() override;
  void AnalizzaArchivio() override;
  void AnalizzaSistema() override;
  void ResetColonneEsaminate() override;
  void AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr, char link,
                       int tra) override;
  // The elements (new objects by code), "Accettate" and the relation; the
  // comment is not copied.
  void Copia(const T_Cond_Common& s) override;
  // Code, name (256 bytes), RelazioniPreset, Preset, Attivo, "Accettate",
  // comment, then the elements' records and the end byte.
  bool Salva(TFileBinario& f) const override;
  bool Carica(TFileBinario& f) override;

 private:
  // The name as the record stores it: the bytes after the text stay as they
  // were read and are written back unchanged.
  TTestoCorto<255> nomeRecord_{};
};

// Code 17.
class T_PuntiTra final : public T_Cond_Common {
 public:
  explicit T_PuntiTra(T_GestoreCondizionamenti& g);

  // The TRA counters of the current column live in the manager's evaluation
  // context; this is the saved copy of PushCounter.
  std::array<std::int32_t, kGruppiTra + 1> AppCounter{};
  // The highest group whose interval set is in use (0: none), recomputed at
  // every preparation.
  std::int32_t NumPunteggi = 0;
  // The tagged parts of the group under statistics, and that group (both set
  // by the statistics windows, or by ImpostaStatistica).
  TEsameTraLink Esame;
  int CurrentTraCode = 1;
  T_FrequenzeRitardi AnalisiStatistica;
  T_FrequenzeRitardi AnalisiStatisticaCond;

  // The interval set of group g (1..30), named "Gruppo Tra g".
  T_PunteggioInt_Common& PuntiAmmessi(int g) {
    return puntiAmmessi_[static_cast<std::size_t>(g - 1)];
  }
  const T_PunteggioInt_Common& PuntiAmmessi(int g) const {
    return puntiAmmessi_[static_cast<std::size_t>(g - 1)];
  }
  // The counter of group g for the current column.
  std::int32_t Counter(int g) const;

  void ResetTraCounter();
  void PushCounter();
  void PopCounter();
  // Chooses the group whose sums the statistics measure and finds its
  // tagged parts.
  void ImpostaStatistica(int gruppo);
  // The sum of group CurrentTraCode on col: the conditions listed in Esame
  // are run on it (each once) and their tagged parts fill the counters.
  int AnalizzaColonna(const T_Colonna& col);

  void ImpostaCampiUtilizzati() override;
  bool ColonnaValida() override;
  void DebugColonna() override;
  void AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr, char link,
                       int tra) override;
  void EsameSingolo() override;
  void AnalizzaArchivio() override;
  void AnalizzaSistema() override;
  void ResetColonneEsaminate() override;
  void Copia(const T_Cond_Common& s) override;
  // Code, Attivo, NumPunteggi (the highest group with an interval), then the
  // interval sets of groups 1..NumPunteggi.
  bool Salva(TFileBinario& f) const override;
  bool Carica(TFileBinario& f) override;

 private:
  // The index of the interval of group CurrentTraCode holding the sum (the
  // number of intervals when none does).
  int Fascia(int somma) const;
  std::vector<T_PunteggioInt_Common> puntiAmmessi_;
};

// Code 40, element of "Gruppo Gemelli Tra".
class T_GemelliTra final : public T_Cond_Common {
 public:
  explicit T_GemelliTra(T_GestoreCondizionamenti& g);

  std::int32_t GruppoTra = 1;   // the TRA group whose twins are counted
  T_Punteggio Gemelli;          // accepted numbers of twins, 0..99
  std::int32_t Punteggio = -1;  // the value whose twins are counted; -1 none
  T_FrequenzeRitardi AnalisiStatisticaGemelli;
  T_FrequenzeRitardi AnalisiStatisticaGemelliCond;
  // The tagged parts of GruppoTra, held only while statistics run.
  std::unique_ptr<TEsameTraLink> Esame;

  // How many tagged parts of GruppoTra measured Punteggio on this column.
  int Conteggio() const;
  // The same measured on col by running the tagged conditions on it.
  int AnalizzaColonna(const T_Colonna& col);

  void ImpostaCampiUtilizzati() override;
  bool ColonnaValida() override;
  void DebugColonna() override;
  void AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr, char link,
                       int tra) override;
  void EsameSingolo() override;
  void AnalizzaArchivio() override;
  void AnalizzaSistema() override;
  void ResetColonneEsaminate() override;
  void Copia(const T_Cond_Common& s) override;
  // Code, Attivo, GruppoTra, Punteggio, "Gemelli".
  bool Salva(TFileBinario& f) const override;
  bool Carica(TFileBinario& f) override;
};

// Code 16.
class T_GestoreListaGT final : public T_CondizionatoreMultiplo {
 public:
  explicit T_GestoreListaGT(T_GestoreCondizionamenti& g);
  void Inizializza() override;
};

// The comment of a Quadro (and of a system) as the files store it: each line
// as a 32-bit byte count and its Windows-1252 bytes, then the count -1.
bool SalvaCommento(TFileBinario& f, const std::vector<std::string>& righe);
// Lines read before a failure are kept; a line that breaks off is dropped.
bool CaricaCommento(TFileBinario& f, std::vector<std::string>& righe);

// Quadro files (.QDR): the file version, then the record of a Quadro.
bool SalvaFileQuadro(const std::filesystem::path& percorso, const T_Quadro& q,
                     std::string* errore = nullptr);
// Replaces q's elements with what the file holds. The file is read whole
// into a new Quadro first: when anything is missing or damaged the answer is
// false and q is as it was.
bool CaricaFileQuadro(const std::filesystem::path& percorso, T_Quadro& q);

// Condition files (.CND): the file version, then the records of the selected
// elements of a Quadro in list order, no end byte.
bool SalvaFileCondizioni(const std::filesystem::path& percorso, const T_Quadro& q,
                         std::string* errore = nullptr);
// Inserts the file's elements into q from position 'posizione' (1-based) on,
// in order. The elements are inserted only when the whole file has been read:
// an element that breaks off gives false and leaves q as it was.
bool CaricaFileCondizioni(const std::filesystem::path& percorso, T_Quadro& q, int posizione,
                          int* inseriti = nullptr);

// Registration: see conditions/Registrazioni.h.

}  // namespace calvendo
