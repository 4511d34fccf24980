// Interval sets: the score set of real-valued measures. Each closed interval
// is accepted or tolerated in recovery at a level; intervals are searched in
// index order, so with overlaps the lower index decides.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/FileBinario.h"

namespace calvendo {

class T_Cond_Common;
class T_GestoreCondizionamenti;
class T_Link_Common;
class TEsameTraLink;

struct T_Intervallo {
  double Min = 0;  // held as 6-byte reals in the file
  double Max = 0;
  std::int16_t Stato = 0;  // 1 accepted, 2 recovery
  std::int16_t Livello = 0;
};

class T_PunteggioInt_Common {
 public:
  static constexpr int kIntervalli = 43;
  static constexpr std::size_t kDimensioneRecord = 691;

  T_PunteggioInt_Common(std::string nomePt, T_GestoreCondizionamenti* cnd, T_Link_Common* lk);

  char LinkCode = 'A';
  std::int16_t TraCode = 0;  // not used by interval sets, not stored
  bool Usato = false;
  std::array<T_Intervallo, kIntervalli> Dati{};
  std::int16_t NumeroDiIntervalli = 0;
  std::string Nome;
  T_Link_Common* LocLink;
  T_GestoreCondizionamenti* LocCondizionamenti;

  void Clear();
  void Copia(const T_PunteggioInt_Common& s);
  // Index of the first interval holding v (bounds widened by 1e-9), or -1.
  int CercaFascia(double v) const;
  bool VerificaPunteggio(double v);
  bool CalcolaUsato(bool att) const { return att && NumeroDiIntervalli != 0; }
  void ImpostaUsato(bool att) { Usato = CalcolaUsato(att); }
  void EsploraLivelli();
  void DebugPunteggio(const std::string* nCond, const std::string* nTipo, T_Cond_Common* objPtr,
                      double v);
  void AggiungiLink(TEsameTraLink& esame, char link, T_Cond_Common* objPtr, std::string_view quale);

  bool Salva(TFileBinario& f) const;
  bool Carica(TFileBinario& f);

 private:
  int IntervalliValidi() const;
  bool Recupera(int livello);
};

}  // namespace calvendo
