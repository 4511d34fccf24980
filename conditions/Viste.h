// Edit copies: the condition dialogs never touch the live conditions; they
// work on copies and store them back on "OK".
#pragma once

#include <memory>
#include <vector>

#include "conditions/CondCommon.h"

namespace calvendo {

class T_CondizionatoreMultiplo;

// One copy under edit.
struct TVista_Common {
  std::unique_ptr<T_Cond_Common> ObjPtr;
};

// The copies of one condition (or of the elements of a group) shown by a
// dialog, one at a time.
class TListaViste_Common {
 public:
  explicit TListaViste_Common(T_GestoreCondizionamenti& cnd) : LocCondizionamenti(&cnd) {}
  virtual ~TListaViste_Common() = default;

  std::vector<TVista_Common> Lista;
  int Current = 0;
  T_Cond_Common* ObjectPtr = nullptr;
  bool Singolo = true;
  T_GestoreCondizionamenti* LocCondizionamenti;

  // The dialog's side, in slot order: adapt to one object or a list, read the
  // form into the current copy (false keeps the user on it), show the copy.
  virtual void SingoloMultiplo() {}
  virtual bool AcquisisceVista() { return true; }
  virtual void AggiornaVista() {}

  void ImpostaOggetto(T_Cond_Common* obj);
  // Copies of the condition (or of each element of the group), in order.
  void GestoreToForm();
  // Stores the copies back into the condition.
  void FormToGestore();
  T_Cond_Common* CopiaCorrente() const;

  void Avanti();
  void Indietro();
  void Primo();
  void Ultimo();
  void Aggiungi();
  void Elimina();

 private:
  std::unique_ptr<T_Cond_Common> NuovaCopia() const;
};

}  // namespace calvendo
