// A condition made of a fixed list of score sets, each judging one measure
// of the work column (with its consecutive count). The concrete conditions
// say how to measure; judging, explaining, statistics, usage, records and
// copies work the same way for all of them.
#pragma once

#include <array>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "archive/FrequenzeRitardi.h"
#include "conditions/CondCommon.h"
#include "conditions/MisureSegni.h"
#include "conditions/Punteggio.h"

namespace calvendo {

struct TMisura {
  int Pt = 0;  // the measure
  int Cs = 0;  // its consecutive count
};

class T_CondizioneMisure : public T_Cond_Common {
 public:
  struct TVoce {
    std::unique_ptr<T_Punteggio> Set;
    std::string Etichetta;         // label in usage searches
    std::string NomeDebug;         // NomePt of debug entries; empty: the set's name
    T_FrequenzeRitardi Tutti;      // every examined column
    T_FrequenzeRitardi Accettati;  // the columns the set accepts
  };

  int NumeroSet() const { return static_cast<int>(voci_.size()); }
  T_Punteggio& Set(int i) { return *voci_[static_cast<std::size_t>(i)].Set; }
  const T_Punteggio& Set(int i) const { return *voci_[static_cast<std::size_t>(i)].Set; }
  TVoce& Voce(int i) { return voci_[static_cast<std::size_t>(i)]; }
  const TVoce& Voce(int i) const { return voci_[static_cast<std::size_t>(i)]; }

  // The measures of the work column, one per set in record order. With
  // tutto false a measure whose set is not in use may be left 0.
  virtual void Misura(bool tutto, std::span<TMisura> misure) const = 0;

  bool ColonnaValida() override;
  // No set of the condition has a value in recovery.
  bool SenzaRecuperi() const;
  void DebugColonna() override;
  void EsameSingolo() override;
  void AnalizzaArchivio() override;
  void AnalizzaSistema() override;
  void ResetColonneEsaminate() override;
  void ImpostaCampiUtilizzati() override;
  void AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr, char link,
                       int tra) override;
  bool Salva(TFileBinario& f) const override;
  bool Carica(TFileBinario& f) override;
  void Copia(const T_Cond_Common& s) override;

 protected:
  static constexpr int kMaxSet = 12;

  T_CondizioneMisure(T_GestoreCondizionamenti& gestore, std::uint8_t codice, std::string nome);
  // The played signs of the work column (shared by the conditions of a column).
  const TSequenzaSegni& Sequenza() const;
  T_Punteggio& AggiungiSet(std::string nome, int minP, int nP, bool consecutivi,
                           std::string etichetta, std::string nomeDebug = {});
  // The order in which the sets judge (record order when not given).
  void OrdineVerdetto(std::initializer_list<int> ordine) {
    std::size_t k = 0;
    for (int i : ordine) ordine_[k++] = static_cast<std::size_t>(i);
  }
  // The class's own fields of the record, after the sets.
  virtual bool SalvaCampi(TFileBinario&) const { return true; }
  virtual bool CaricaCampi(TFileBinario&) { return true; }
  virtual void CopiaCampi(const T_CondizioneMisure&) {}

  // Which trackers a statistics run feeds: a single column (all, and
  // accepted when the set accepts it), the archive (all, with delays) or the
  // developed columns (accepted, every column).
  enum class TStatistica { Singolo, Archivio, Sistema };
  // Feeds the trackers with the measures of the work column; a class that
  // judges in its own way may override it.
  virtual void Alimenta(TStatistica modo);

  std::vector<TVoce> voci_;
  // The sets and the judging order, at hand for the per-column path.
  std::array<T_Punteggio*, kMaxSet> set_{};
  std::array<std::size_t, kMaxSet> ordine_{};
};

// Accepted for the statistics: the set is not in use, or both parts have a
// non-zero state for the pair (recoveries count as accepted; no link is
// charged).
bool AccettaSenzaLink(const T_Punteggio& set, int pt, int cs);

}  // namespace calvendo
