// Lists of conditions and the group conditions that hold them.
//
// A group condition (repetitions, sequences, values, filter columns, the
// Quadro, ...) is a condition whose verdict is that of a list of elements:
// it accepts a column when every element in use accepts it.
#pragma once

#include <memory>
#include <vector>

#include "conditions/CondCommon.h"
#include "model/FileBinario.h"

namespace calvendo {

class T_GestoreListaCondizioni {
 public:
  explicit T_GestoreListaCondizioni(T_GestoreCondizionamenti& gestore) : gestore_(&gestore) {}

  int NumeroDiCondizioni() const { return static_cast<int>(lista_.size()); }
  // The Numero-th element (1-based); null when there is none.
  T_Cond_Common* CercaCondizione(int numero) const;
  const std::vector<std::unique_ptr<T_Cond_Common>>& Elementi() const { return lista_; }

  void AggiungeCondizione(std::unique_ptr<T_Cond_Common> c);
  // Makes c the Pos-th element (1-based); a position past the end appends.
  void InserisceCondizione(std::unique_ptr<T_Cond_Common> c, int pos);
  void CancellaCondizione(int numero);
  void Clear() { lista_.clear(); }
  // Exchanges the elements with another list of the same manager.
  void Scambia(T_GestoreListaCondizioni& altra) noexcept { lista_.swap(altra.lista_); }

  void ResetColonneEsaminate();
  void AnalizzaSistema();
  // Each element judged as active only when att and its own Attivo; true
  // when any element ends in use.
  bool Utilizzato(bool att);
  // Each element's record, then the end byte 100.
  bool Salva(TFileBinario& f) const;
  // Elements until the end byte; a code no class has answers false and keeps
  // the elements read so far.
  bool Carica(TFileBinario& f);

  bool AnalizzaLista(const T_Colonna& col);
  void DebugLista(const T_Colonna& col);
  int ContaCondizioni(std::uint8_t codice) const;
  // The index (0-based) of the first element from 'da' on with that code, or -1.
  int SaltaAllaProssima(int da, std::uint8_t codice) const;

 private:
  T_GestoreCondizionamenti* gestore_;
  std::vector<std::unique_ptr<T_Cond_Common>> lista_;
};

class T_CondizionatoreMultiplo : public T_Cond_Common {
 public:
  T_CondizionatoreMultiplo(T_GestoreCondizionamenti& gestore, std::uint8_t codice,
                           std::string nome);

  T_GestoreListaCondizioni Lista;
  int Start = 0;

  bool Singolo() const override { return false; }
  void ImpostaNomeEsteso(std::string_view path) override;
  bool ColonnaValida() override;
  void DebugColonna() override;
  void ImpostaCampiUtilizzati() override;
  void AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr, char link,
                       int tra) override;
  void ResetColonneEsaminate() override { Lista.ResetColonneEsaminate(); }
  void AnalizzaSistema() override { Lista.AnalizzaSistema(); }
  bool Salva(TFileBinario& f) const override;
  bool Carica(TFileBinario& f) override;
  void Copia(const T_Cond_Common& s) override;
  void Inizializza() override;
};

}  // namespace calvendo
