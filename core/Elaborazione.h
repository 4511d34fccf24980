// Processing settings of a system: how its forecast is developed.
#pragma once

#include <cstdint>
#include <string>

namespace calvendo {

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
