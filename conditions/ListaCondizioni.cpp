/*
 * Holds a Quadro's or group's elements in an owned vector, addressed by 1-based position in the
 * public calls. It saves them as a sequence of records closed by kFineLista and rebuilds them
 * through the manager's factory by code. AnalizzaLista and DebugLista run the used, active
 * elements against a column through the manager's shared context. T_CondizionatoreMultiplo is an
 * element that owns such a list, so loading, judging and naming recurse through nested groups.
 */
#include "conditions/ListaCondizioni.h"

#include <cstdio>

#include "conditions/Gestore.h"

namespace calvendo {

T_Cond_Common* T_GestoreListaCondizioni::CercaCondizione(int numero) const {
  // Positions are 1-based; 0, negatives and anything past the end give null.
  if (numero < 1 || numero > NumeroDiCondizioni()) return nullptr;
  return lista_[static_cast<std::size_t>(numero - 1)].get();
}

void T_GestoreListaCondizioni::AggiungeCondizione(std::unique_ptr<T_Cond_Common> c) {
  lista_.push_back(std::move(c));
}

void T_GestoreListaCondizioni::InserisceCondizione(std::unique_ptr<T_Cond_Common> c, int pos) {
  // Positions below 1 insert at the front and positions past the end append. With 3 elements, pos
  // 2 puts the new one second, ahead of the old second.
  if (pos < 1) pos = 1;
  if (pos > NumeroDiCondizioni()) {
    lista_.push_back(std::move(c));
  } else {
    lista_.insert(lista_.begin() + (pos - 1), std::move(c));
  }
}

void T_GestoreListaCondizioni::CancellaCondizione(int numero) {
  // An out-of-range number is ignored.
  if (numero >= 1 && numero <= NumeroDiCondizioni()) lista_.erase(lista_.begin() + (numero - 1));
}

void T_GestoreListaCondizioni::ResetColonneEsaminate() {
  for (auto& c : lista_) c->ResetColonneEsaminate();
}

void T_GestoreListaCondizioni::AnalizzaSistema() {
  for (auto& c : lista_) c->AnalizzaSistema();
}

bool T_GestoreListaCondizioni::Utilizzato(bool att) {
  bool qualcuno = false;
  for (auto& c : lista_) {
    const bool attivo = c->Attivo;
    // The parent's flag is folded in only while the element computes its used fields, then the
    // element's own flag is put back. This way a deactivated group marks its children unused
    // without losing their settings.
    c->Attivo = att && attivo;
    c->ImpostaCampiUtilizzati();
    c->Attivo = attivo;
    qualcuno = qualcuno || c->Utilizzato;
  }
  return qualcuno;
}

bool T_GestoreListaCondizioni::Salva(TFileBinario& f) const {
  for (const auto& c : lista_) {
    if (!c->Salva(f)) return false;
  }
  return f.Scrivi(kFineLista);
}

namespace {

// Groups hold groups (a Quadro holds Quadros) as deep as anyone builds them,
// but not as deep as a damaged file may claim: each level costs the loading,
// the judging and the destruction of the list a call frame, and a few
// hundred thousand levels overflow the stack.
constexpr int kLivelliMassimi = 100;
thread_local int livelloCarica = 0;

}  // namespace

bool T_GestoreListaCondizioni::Carica(TFileBinario& f) {
  // The list is emptied before the depth check, so even a refused load leaves it empty.
  Clear();
  if (livelloCarica >= kLivelliMassimi) return false;
  struct TAnnidamento {
    // The guard object decrements the depth on every return path, including the early failures
    // below.
    TAnnidamento() { ++livelloCarica; }
    ~TAnnidamento() { --livelloCarica; }
  } livello;
  std::uint8_t codice = 0;
  if (!f.Leggi(codice)) return false;
  while (codice != kFineLista) {
    auto c = gestore_->Codice2PtrAllocato(codice);
    if (!c) return false;  // a code no class has
    const bool letto = c->Carica(f);
    // Because the element is kept even when its record broke off, a failed load can leave a
    // partial list.
    lista_.push_back(std::move(c));  // kept even when its record broke off
    if (!letto || !f.Leggi(codice)) return false;
  }
  return true;
}

bool T_GestoreListaCondizioni::AnalizzaLista(const T_Colonna& col) {
  T_GestoreCondizionamenti& g = *gestore_;
  if (g.Debug) {
    bool ok = true;
    for (auto& c : lista_) {
      if (!c->Utilizzato || !c->Attivo) continue;
      // The context is shared with every element and nested list, so the column is set again
      // before each element is judged.
      g.Contesto().ColonnaLavoro = col;
      if (!c->ColonnaValida()) ok = false;
    }
    return ok;
  }
  bool ok = true;
  for (auto& c : lista_) {
    // Outside debug mode, judging stops after the first refusal unless the manager asks for a
    // complete evaluation. Debug mode always judges every used, active element.
    if (!ok && !g.ValutazioneCompleta) break;
    if (!c->Utilizzato || !c->Attivo) continue;
    g.Contesto().ColonnaLavoro = col;
    if (!c->ColonnaValida()) ok = false;
  }
  return ok;
}

void T_GestoreListaCondizioni::DebugLista(const T_Colonna& col) {
  for (auto& c : lista_) {
    if (!c->Utilizzato || !c->Attivo) continue;
    gestore_->Contesto().ColonnaLavoro = col;
    c->DebugColonna();
  }
}

int T_GestoreListaCondizioni::ContaCondizioni(std::uint8_t codice) const {
  int n = 0;
  for (const auto& c : lista_) n += c->Codice == codice;
  return n;
}

int T_GestoreListaCondizioni::SaltaAllaProssima(int da, std::uint8_t codice) const {
  // The index returned is 0-based, unlike the other position calls; a negative start counts as 0,
  // and -1 means none found.
  for (int i = std::max(da, 0); i < NumeroDiCondizioni(); ++i) {
    if (lista_[static_cast<std::size_t>(i)]->Codice == codice) return i;
  }
  return -1;
}

// ---------------------------------------------------------------------------

T_CondizionatoreMultiplo::T_CondizionatoreMultiplo(T_GestoreCondizionamenti& gestore,
                                                   std::uint8_t codice, std::string nome)
    : T_Cond_Common(gestore, codice, std::move(nome)), Lista(gestore) {}

void T_CondizionatoreMultiplo::Inizializza() {
  Lista.Clear();
  Attivo = true;
  Utilizzato = false;
  Selezionato = false;
}

void T_CondizionatoreMultiplo::ImpostaNomeEsteso(std::string_view path) {
  // The group's name with its leading character is handed down to the
  // elements, each numbered " [001]", " [002]", ...; then the group drops it.
  NomeEsteso = std::string(path) + "\\" + Nome;
  int n = 1;
  for (const auto& c : Lista.Elementi()) {
    c->ImpostaNomeEsteso(NomeEsteso);
    char numero[16];
    // The numbering counts every element in the list, whatever its state, and widens past three
    // digits beyond 999.
    std::snprintf(numero, sizeof numero, " [%03d]", n++);
    c->NomeEsteso += numero;
  }
  NomeEsteso.erase(0, 1);
}

bool T_CondizionatoreMultiplo::ColonnaValida() {
  return Lista.AnalizzaLista(ColonnaLavoro());
}

void T_CondizionatoreMultiplo::DebugColonna() {
  Lista.DebugLista(ColonnaLavoro());
}

void T_CondizionatoreMultiplo::ImpostaCampiUtilizzati() {
  Utilizzato = Lista.Utilizzato(Attivo) && Attivo;
}

void T_CondizionatoreMultiplo::AggiungiLinkTra(TEsameTraLink& esame, bool isLink,
                                               T_Cond_Common* /*ptr*/, char link, int tra) {
  for (const auto& c : Lista.Elementi()) c->AggiungiLinkTra(esame, isLink, c.get(), link, tra);
}

bool T_CondizionatoreMultiplo::Salva(TFileBinario& f) const {
  return T_Cond_Common::Salva(f) && Lista.Salva(f);
}

bool T_CondizionatoreMultiplo::Carica(TFileBinario& f) {
  return T_Cond_Common::Carica(f) && Lista.Carica(f);
}

void T_CondizionatoreMultiplo::Copia(const T_Cond_Common& s) {
  // Self-copy must return early, because clearing Lista would destroy the very elements about to
  // be copied.
  if (&s == this) return;
  T_Cond_Common::Copia(s);
  // The source must be a T_CondizionatoreMultiplo; otherwise the reference cast throws
  // std::bad_cast.
  const auto& m = dynamic_cast<const T_CondizionatoreMultiplo&>(s);
  Start = m.Start;
  Lista.Clear();
  for (const auto& e : m.Lista.Elementi()) {
    auto nuovo = LocCondizionamenti().Codice2PtrAllocato(e->Codice);
    // An element whose code the factory cannot build is left out, so the copy can hold fewer
    // elements than the source.
    if (!nuovo) continue;
    nuovo->Copia(*e);
    Lista.AggiungeCondizione(std::move(nuovo));
  }
}

}  // namespace calvendo
