/*
 * Manages the copies that a condition dialog edits. GestoreToForm fills Lista with copies of one
 * condition, or of each element of a group, and FormToGestore writes them back. Navigation and
 * Aggiungi move Current only after AcquisisceVista has read the form into the current copy, and
 * they stop if it refuses; each move then shows the new copy. ImpostaOggetto must run first,
 * because every other method reads ObjectPtr and Singolo.
 */
#include "conditions/Viste.h"

#include "conditions/Gestore.h"
#include "conditions/ListaCondizioni.h"

namespace calvendo {

void TListaViste_Common::ImpostaOggetto(T_Cond_Common* obj) {
  ObjectPtr = obj;
  // SingoloMultiplo runs after Singolo is set, so the dialog adapts to the right shape.
  Singolo = obj->Singolo();
  SingoloMultiplo();
}

std::unique_ptr<T_Cond_Common> TListaViste_Common::NuovaCopia() const {
  // A single condition is copied into an object of its own class; the
  // elements of a group into objects of the group's element class.
  return Singolo ? LocCondizionamenti->Codice2PtrAllocato(ObjectPtr->Codice)
                 : LocCondizionamenti->AllocaVistaObj(ObjectPtr->Codice);
}

void TListaViste_Common::GestoreToForm() {
  Lista.clear();
  Current = 0;
  if (Singolo) {
    auto copia = NuovaCopia();
    if (copia) copia->Copia(*ObjectPtr);
    Lista.push_back({std::move(copia)});
    return;
  }
  const auto* gruppo = dynamic_cast<const T_CondizionatoreMultiplo*>(ObjectPtr);
  if (gruppo == nullptr) return;
  for (const auto& e : gruppo->Lista.Elementi()) {
    auto copia = LocCondizionamenti->Codice2PtrAllocato(e->Codice);
    // An element whose code gives no allocation is skipped, so Lista can be shorter than the
    // group.
    if (!copia) continue;
    copia->Copia(*e);
    Lista.push_back({std::move(copia)});
  }
}

void TListaViste_Common::FormToGestore() {
  if (Singolo) {
    if (!Lista.empty() && Lista.front().ObjPtr) ObjectPtr->Copia(*Lista.front().ObjPtr);
    return;
  }
  auto* gruppo = dynamic_cast<T_CondizionatoreMultiplo*>(ObjectPtr);
  if (gruppo == nullptr) return;
  // The group's elements are replaced wholesale; a copy without an object, or without an
  // allocation, is dropped.
  gruppo->Lista.Clear();
  for (const auto& v : Lista) {
    if (!v.ObjPtr) continue;
    auto nuovo = LocCondizionamenti->AllocaVistaObj(ObjectPtr->Codice);
    if (!nuovo) continue;
    nuovo->Copia(*v.ObjPtr);
    gruppo->Lista.AggiungeCondizione(std::move(nuovo));
  }
}

T_Cond_Common* TListaViste_Common::CopiaCorrente() const {
  if (Current < 0 || Current >= static_cast<int>(Lista.size())) return nullptr;
  return Lista[static_cast<std::size_t>(Current)].ObjPtr.get();
}

void TListaViste_Common::Avanti() {
  if (!AcquisisceVista()) return;
  if (Current < static_cast<int>(Lista.size()) - 1) ++Current;
  AggiornaVista();
}

void TListaViste_Common::Indietro() {
  if (!AcquisisceVista()) return;
  if (Current > 0) --Current;
  AggiornaVista();
}

void TListaViste_Common::Primo() {
  if (!AcquisisceVista()) return;
  Current = 0;
  AggiornaVista();
}

void TListaViste_Common::Ultimo() {
  if (!AcquisisceVista()) return;
  Current = std::max(0, static_cast<int>(Lista.size()) - 1);
  AggiornaVista();
}

void TListaViste_Common::Aggiungi() {
  if (!AcquisisceVista()) return;
  auto nuova = NuovaCopia();
  if (!nuova) return;
  Lista.push_back({std::move(nuova)});
  Current = static_cast<int>(Lista.size()) - 1;
  AggiornaVista();
}

void TListaViste_Common::Elimina() {
  // At least one copy always remains, and the form is not read first because the copy it shows is
  // the one being removed.
  if (Lista.size() < 2) return;
  Lista.erase(Lista.begin() + Current);
  // Removing the last of three (Current 2) leaves Current at 1; otherwise the next copy slides
  // into the same index.
  Current = std::min(Current, static_cast<int>(Lista.size()) - 1);
  AggiornaVista();
}

}  // namespace calvendo
