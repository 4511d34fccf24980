// The generic reduction engine: a covering-set search.
//
// The engine holds one array of columns; each column is a candidate, a target
// or both. A subclass says which candidate covers which target
// (CercaColonneCoperte). The engine looks for a small set of candidates, the
// reducer ("ridotto"), that covers every target, or all but
// ColonneDaLasciareScoperte of them:
//   1. a greedy construction that repeatedly ranks the free candidates by how
//      many still-uncovered targets they would cover and adds the best;
//   2. a number of optimisation attempts, each removing a random number of
//      the reducer's weakest columns and repairing it with the same greedy
//      construction. The smallest reducer ever reached is the result.
//
// Calling order: fill Colonne, TipoColonne, ColonneCoperte (empty lists),
// CopertureRicevute (zeros), ColonneDaCoprire, ColonneScoperte
// (= ColonneDaCoprire) and ColonneDaLasciareScoperte; call CercaCoperture; if
// it answers true call RiduciAMassimaCoperura; if that answers true read
// MigliorRiduttore. An engine serves one reduction only.
//
// Everything runs on the calling thread; the progress interface (Form) is
// asked to handle pending messages once per construction pass and during the
// coverage search, and its Annullato() stops the work.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "model/Progresso.h"

namespace calvendo {

// Random draws shared by the whole process: a 32-bit linear congruential
// generator. ImpostaSemeRiduzione sets the seed; EstraiRiduzione (n) steps it
// and answers a number in [0, n) (0 for n = 0, the seed still steps).
void ImpostaSemeRiduzione(std::uint32_t seme);
std::uint32_t SemeRiduzione();
std::int32_t EstraiRiduzione(std::int32_t n);

// One column of the engine: a plain byte array.
using TColonnaGenerica = std::vector<std::uint8_t>;

// Column flags of TipoColonne.
inline constexpr std::uint8_t kTipoCandidata = 1;
inline constexpr std::uint8_t kTipoDaCoprire = 2;
inline constexpr std::uint8_t kTipoNelRidotto = 4;

// Phases reported through NotificaStato.
inline constexpr std::int32_t kFaseImportazione = 1;
inline constexpr std::int32_t kFaseCoperture = 2;
inline constexpr std::int32_t kFaseCostruzione = 3;
inline constexpr std::int32_t kFaseOttimizzazione = 4;
inline constexpr std::int32_t kFaseFinita = 7;

// The question asked when memory is short before switching to on-the-fly
// coverage.
inline constexpr std::string_view kDomandaMemoria =
    "La quantità di memoria installata è insufficiente per completare rapidamente la "
    "riduzione. Si consiglia di utilizzare la riduzione veloce. Continuare ? ";

struct TColInClassifica {
  std::int32_t Ind = 0;                // index into the engine's column array
  std::int32_t NumColonneCoperte = 0;  // uncovered targets it covers at ranking time
};

class TRidEngineGenerico;

// The ranking of one construction pass: entries 0 .. Lunghezza - 1 ordered by
// NumColonneCoperte descending; among equal counts the one inserted first
// stands first.
class TClassificaCoperture {
 public:
  TClassificaCoperture(std::int32_t lung, const TRidEngineGenerico& engine);

  void InserisciInClassifica(std::int32_t ind);

  std::vector<TColInClassifica> Classifica;
  std::int32_t Lunghezza = 0;
  std::int32_t LunghezzaMax = 0;
  const TRidEngineGenerico* RidEngine;
};

struct TPosRiduttore {
  std::int32_t Ind = 0;      // index of the candidate
  std::int32_t Apporto = 0;  // targets only this column covers (after RiordinaRiduttorePerApporto)
  void Copia(const TPosRiduttore& altro) { *this = altro; }
};

using TRiduttore = std::vector<TPosRiduttore>;

class TRidEngineGenerico {
 public:
  // PtDaRid: size class 1, 2 or 3; it sets the first capacity of the scratch
  // buffer (100, 2000 or 30000 entries, none for other values).
  explicit TRidEngineGenerico(std::int32_t ptDaRid);
  virtual ~TRidEngineGenerico() = default;
  TRidEngineGenerico(const TRidEngineGenerico&) = delete;
  TRidEngineGenerico& operator=(const TRidEngineGenerico&) = delete;

  // Copies columns, coverage lists, counters, flags, the current reducer, the
  // phase and the tuning parameters of the source.
  virtual void Clona(const TRidEngineGenerico& source);
  // A new engine of the same size class.
  virtual std::unique_ptr<TRidEngineGenerico> Alloca() const;
  // Fills ColonneCoperte[ind] with the targets candidate ind covers, in any
  // order; the base does nothing.
  virtual void CercaColonneCoperte(std::int32_t ind);
  virtual bool SoluzioneAccettabile();
  // True when the two candidates may enter the reducer in the same pass.
  virtual bool DistanzaMinima(std::int32_t ind1, std::int32_t ind2);
  virtual void ImpostaParametriMaxCop();
  virtual void NotificaContinua() {}
  virtual void NotificaStato() {}

  // Computes the coverage lists; false = cancelled or declined.
  bool CercaCoperture();
  // The greedy construction and MaxPassi optimisation attempts; false =
  // cancelled. The result is MigliorRiduttore.
  bool RiduciAMassimaCoperura(std::int32_t maxPassi);

  void AggiungiAlridotto(std::int32_t ind, std::int32_t indNelRidotto);
  void EliminaDalridotto(std::int32_t ind);
  void CreaClassificaCoperture(std::int32_t maxCop);
  void RiordinaRiduttorePerApporto();
  void SalvaRiduttore(TRiduttore& dest) const;

  bool ContieneTipo(std::int32_t ind, std::uint8_t tipo) const {
    return (TipoColonne[static_cast<std::size_t>(ind)] & tipo) != 0;
  }
  bool Annullata() const { return annullata_; }

  // The coverage list of a candidate: the stored one, or in on-the-fly mode
  // one computed for this use and dropped by RilasciaLista.
  const std::vector<std::int32_t>& ListaCoperte(std::int32_t ind);
  void RilasciaLista(std::int32_t ind);

  TRiduttore RiduttoreCorrente;
  TRiduttore MigliorRiduttore;
  std::int32_t ColonneDaCoprire = 0;
  std::int32_t ColonneScoperte = 0;
  std::int32_t ColonneDaLasciareScoperte = 0;
  std::int32_t PtDaRidurre = 0;
  std::unique_ptr<TClassificaCoperture> ClassificaCoperture;
  IProgresso* Form = nullptr;
  double TempoInizioAutoriduzione = 0.0;
  double TempoRimanenteDiOttimizzazione = 0.0;
  std::vector<std::int32_t> BufferColonneCoperte;
  std::int32_t NumColConCoperturaImpostata = 0;
  std::int32_t FaseCorrente = 0;
  std::int32_t MaxCopAmmissibileInCreazioneClassifica = 3;
  std::int32_t AmpiezzaClassifica = 200;
  std::int32_t NumColConBassoApportoDaEliminare = 0;
  std::int32_t MinColRappInClassifica = 1;
  std::int32_t CurrTentativoOttimizzazione = 0;
  std::int32_t MaxTentativiOttimizzazione = 0;
  std::vector<TColonnaGenerica> Colonne;
  std::vector<std::vector<std::int32_t>> ColonneCoperte;
  std::vector<std::int32_t> CopertureRicevute;
  std::vector<std::uint8_t> TipoColonne;
  bool OnTheFly = false;
  bool Clonato = false;
  // Asks the user a Yes/No question (true: Yes); empty: the answer is Yes.
  std::function<bool(std::string_view)> Domanda;

  // Now as a date-time (days since 30 December 1899).
  static double Adesso();

 protected:
  // Percentage of physical memory in use; above 90 the coverage search
  // switches to on-the-fly coverage.
  virtual int CaricoMemoria();
  // The Yes/No question of the memory fallback; without a way to ask, the
  // reduction continues.
  virtual bool Conferma(std::string_view domanda);

  // How a subclass answered the request to compute every coverage list in
  // one go.
  enum class TEsitoBlocco { NonGestito, Completato, Annullato, MemoriaScarsa };
  // Fills the coverage list of every candidate at once, the same lists
  // CercaColonneCoperte gives one by one, faster when the subclass knows the
  // structure of its columns. It reports progress and looks at the stop
  // button and the memory load at least every 100 columns. The base cannot:
  // the lists are then computed one candidate at a time.
  virtual TEsitoBlocco CercaCopertureInBlocco() { return TEsitoBlocco::NonGestito; }
  // For every target t of bersagli, adds 1 to conteggi[c] for every
  // candidate c whose coverage list holds t. False, with conteggi untouched,
  // when the engine cannot tell without reading every list (the base); the
  // ranking then recounts the lists after each optimisation attempt instead.
  virtual bool ContaCandidateCheCoprono(std::span<const std::int32_t> bersagli,
                                        std::vector<std::int32_t>& conteggi);

  bool Annulla();  // handles pending messages, true when the user stopped
  bool FallbackMemoria();

 private:
  void AggiungiCandidata(std::int32_t c);
  void PassoCostruzione();
  void TentativoOttimizzazione();

  // The ranking of a construction pass without reading every coverage list:
  // each free candidate keeps an upper bound of the uncovered targets it
  // would cover (it only falls while a pass adds columns and rises only
  // when an attempt removes some), and a heap ordered by bound yields the
  // best candidates, each recounted exactly before it is ranked. The
  // ranking is the one CreaClassificaCoperture builds.
  void PreparaLimiti();
  void PreparaMucchio(std::int32_t maxCop);
  void ClassificaDaMucchio(std::int32_t maxCop);
  bool Libera(std::int32_t ind, std::int32_t maxCop) const;
  std::int32_t NuoveCoperte(std::int32_t ind);
  void AlzaLimiti(const std::vector<std::int32_t>& scoperte);

  bool annullata_ = false;
  double inizioOttimizzazione_ = 0.0;
  int contatoreMemoria_ = 0;
  int caricoMemoria_ = 0;
  std::vector<std::int32_t> limite_;       // per column: bound of its new coverage
  bool limitiValidi_ = false;              // limite_ holds a bound for every candidate
  std::vector<TColInClassifica> mucchio_;  // heap of (candidate, bound above 0)
  std::vector<std::int32_t> scoperte_;     // targets left uncovered by a removal
};

}  // namespace calvendo
