// The game's reduction engine: the "garanzia del Sette" coverage test on
// T_Colonna records, the import of the candidate and target lists and the
// export of the reduced list.
//
// The column array holds the candidates first (indices 0 ..
// NumeroDiColonneCandidate - 1) and then the targets; no column is both.
// A candidate covers a target when it contains a settina (3 + 3 + 1 marks)
// whose seven marks all appear in the target.
#pragma once

#include <cstdint>

#include "model/Colonna.h"
#include "model/ListaColonne.h"
#include "reduction/IndiceSettine.h"
#include "reduction/RidEngine.h"

namespace calvendo {

class TRidEngineCalvendo : public TRidEngineGenerico {
 public:
  explicit TRidEngineCalvendo(std::int32_t ptDaRid) : TRidEngineGenerico(ptDaRid) {}

  void CercaColonneCoperte(std::int32_t ind) override;
  void ImpostaParametriMaxCop() override;
  void NotificaContinua() override;
  void NotificaStato() override;

  // Copertura: the percentage of targets that must be covered (30 .. 100).
  void ImportaColonne(const T_GestoreListaColonne& colonneCandidate,
                      const T_GestoreListaColonne& colonneDaCop, std::int32_t copertura = 100);
  // Replaces the list's content with the best reducer, in its order.
  void EsportaColonne(T_GestoreListaColonne& gestoreColonne) const;
  bool Copre(std::int32_t indCand, std::int32_t indDaCopr) const;

  // The coverage test on two records.
  static bool CopreColonna(const T_Colonna& candidata, const T_Colonna& daCoprire);
  // The share of targets a reduction may leave uncovered.
  static std::int32_t DaLasciareScoperte(std::int32_t copertura, std::int32_t daCoprire);

  std::int32_t NumeroDiColonneCandidate = 0;

 protected:
  // Every coverage list from the index of the candidates' settine: the
  // targets are read once, in order, and each is appended to the lists of
  // the candidates that share one of its settine.
  TEsitoBlocco CercaCopertureInBlocco() override;
  bool ContaCandidateCheCoprono(std::span<const std::int32_t> bersagli,
                                std::vector<std::int32_t>& conteggi) override;

 private:
  bool IndicePronto();

  double percentuale_ = 0.0;
  TIndiceSettine indice_;
  bool indiceProvato_ = false;
  std::vector<std::uint32_t> vista_;  // per column: the last visit that met it
  std::uint32_t visita_ = 0;
};

}  // namespace calvendo
