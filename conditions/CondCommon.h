// The base of every condition.
//
// A condition measures one or more quantities on the column being judged (the
// work column of the manager's evaluation context) and accepts the column when
// every measured quantity lies among the values the user accepted for it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/Colonna.h"
#include "model/FileBinario.h"

namespace calvendo {

class T_GestoreCondizionamenti;
class T_Link_Common;
class T_GestoreSuperlink_Common;
class TEsameTraLink;

class T_Cond_Common {
 public:
  T_Cond_Common(T_GestoreCondizionamenti& gestore, std::uint8_t codice, std::string nome);
  virtual ~T_Cond_Common() = default;
  T_Cond_Common(const T_Cond_Common&) = delete;
  T_Cond_Common& operator=(const T_Cond_Common&) = delete;

  bool Utilizzato = false;   // takes part in the current evaluation
  bool Attivo = true;        // enabled by the user; saved
  bool Selezionato = false;  // marked in the Quadro editor; not saved
  std::uint8_t Codice;
  std::string Nome;
  std::string NomeEsteso;

  // The objects of the owning system.
  T_GestoreCondizionamenti& LocCondizionamenti() const { return *gestore_; }
  T_Link_Common* LocLink() const;
  T_GestoreSuperlink_Common* LocGestoreSuperLink() const;
  // The column being judged.
  const T_Colonna& ColonnaLavoro() const;

  // Virtual operations, in the order of their slots.
  virtual void EsameSingolo() {}
  virtual bool ColonnaValida() { return true; }
  virtual void DebugColonna() {}
  virtual bool IsQuadro() const { return false; }
  virtual void ImpostaCampoDefault() {}
  virtual void ImpostaNomeEsteso(std::string_view path);
  virtual void AnalizzaArchivio() {}
  virtual void AnalizzaSistema() {}
  virtual bool Singolo() const { return true; }
  // The record: the head (code and, for most classes, Attivo), then the class's fields.
  virtual bool Salva(TFileBinario& f) const;
  // Reads the record after its code byte.
  virtual bool Carica(TFileBinario& f);
  virtual void ResetColonneEsaminate() {}
  virtual void ImpostaCampiUtilizzati() {}
  // Copies everything the user set from another object of the same class.
  virtual void Copia(const T_Cond_Common& s);
  virtual void AggiungiLinkTra(TEsameTraLink& /*esame*/, bool /*isLink*/, T_Cond_Common* /*ptr*/,
                               char /*link*/, int /*tra*/) {}

  // Slot 19 of the group conditions.
  virtual void Inizializza() {}

  // True when the verdict depends on the sign bytes of the column alone and
  // judging changes nothing else (no recovery charged to a link): then two
  // columns with the same signs get the same verdict. Asked at preparation.
  virtual bool VerdettoSoloDaiSegni() const { return false; }

 protected:
  T_GestoreCondizionamenti* gestore_;
};

}  // namespace calvendo
