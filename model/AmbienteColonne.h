// What column lists need to know of the running program: the column length of
// the current system's development, the price of a settina, whether lists are
// merged automatically, the merge progress window and the way to tell the user
// something. The program context provides the live values; tests and the
// command-line tool use TAmbienteColonneFisso.
#pragma once

#include <cstdint>

#include "model/Progresso.h"

namespace calvendo {

class IAmbienteColonne {
 public:
  virtual ~IAmbienteColonne() = default;
  // The current system's T_Elaborazione.LunghezzaColonna.
  virtual int LunghezzaColonna() const = 0;
  // TConfigurazione.CostoColonna: price of one settina, in euro.
  virtual double CostoColonna() const = 0;
  // TConfigurazione.AccorpamentoAut: lists are merged automatically.
  virtual bool AccorpamentoAut() const = 0;
  // The merge progress window; null when there is none.
  virtual IProgresso* ProgressoAccorpamento() const = 0;
  // Where messages go; null drops them.
  virtual IAvvisi* Avvisi() const = 0;
  // The most columns a list may grow to: what the machine's memory holds.
  virtual std::int64_t ColonneMassime() const;
};

class TAmbienteColonneFisso final : public IAmbienteColonne {
 public:
  int Lunghezza = 7;
  double Costo = 1.0;
  bool Accorpamento = true;
  IProgresso* Progresso = nullptr;
  IAvvisi* Messaggi = nullptr;
  std::int64_t Massimo = -1;  // the most columns; -1: what the memory holds

  int LunghezzaColonna() const override { return Lunghezza; }
  double CostoColonna() const override { return Costo; }
  bool AccorpamentoAut() const override { return Accorpamento; }
  IProgresso* ProgressoAccorpamento() const override { return Progresso; }
  IAvvisi* Avvisi() const override { return Messaggi; }
  std::int64_t ColonneMassime() const override {
    return Massimo >= 0 ? Massimo : IAmbienteColonne::ColonneMassime();
  }
};

// The environment of the running program. Until the program context registers
// its own, a fixed environment with the defaults (length 7, 1 euro, automatic
// merging on) answers.
IAmbienteColonne& AmbienteColonne();
void RegistraAmbienteColonne(IAmbienteColonne* ambiente);

}  // namespace calvendo
