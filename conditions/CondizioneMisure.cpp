/*
 * Gives measure-based conditions their shared behaviour. A subclass adds its score sets with
 * AggiungiSet, in record order, and implements Misura. Every operation here asks Misura for one
 * TMisura per set and hands each pair to the matching set or to its trackers. Judging and
 * explaining measure with tutto false, statistics with tutto true. Salva, Carica and Copia walk
 * the sets in the same order, then the subclass's own fields.
 */
#include "conditions/CondizioneMisure.h"

#include <array>

#include "archive/ArchivioColonne.h"
#include "conditions/Gestore.h"
#include "model/ListaColonne.h"

namespace calvendo {

bool AccettaSenzaLink(const T_Punteggio& set, int pt, int cs) {
  if (!set.Usato) return true;
  if (set.Pt.Usato && set.Pt.Stato(pt) == kRifiutato) return false;
  if (set.Cs.Usato && set.Cs.Stato(cs) == kRifiutato) return false;
  return true;
}

T_CondizioneMisure::T_CondizioneMisure(T_GestoreCondizionamenti& gestore, std::uint8_t codice,
                                       std::string nome)
    : T_Cond_Common(gestore, codice, std::move(nome)) {}

const TSequenzaSegni& T_CondizioneMisure::Sequenza() const {
  return LocCondizionamenti().Contesto().Sequenza();
}

// At most kMaxSet sets fit, because set_ and ordine_ have that many slots. ordine_ gets record
// order here, which OrdineVerdetto may later replace.
T_Punteggio& T_CondizioneMisure::AggiungiSet(std::string nome, int minP, int nP, bool consecutivi,
                                             std::string etichetta, std::string nomeDebug) {
  TVoce v;
  v.Set = std::make_unique<T_Punteggio>(minP, nP, 12, std::move(nome), consecutivi, LocLink(),
                                        &LocCondizionamenti());
  v.Etichetta = std::move(etichetta);
  v.NomeDebug = std::move(nomeDebug);
  voci_.push_back(std::move(v));
  // The set lives behind a unique_ptr, so the pointer kept in set_ stays valid when voci_
  // reallocates.
  set_[voci_.size() - 1] = voci_.back().Set.get();
  ordine_[voci_.size() - 1] = voci_.size() - 1;
  return *voci_.back().Set;
}

// When the manager uses TRA points or twins, every pair is added before any verdict, so those
// contributions count even for a column refused later. The verdict then follows ordine_ and stops
// at the first set that refuses.
bool T_CondizioneMisure::ColonnaValida() {
  TMisura m[kMaxSet];
  const auto n = voci_.size();
  Misura(false, std::span<TMisura>(m, n));
  T_GestoreCondizionamenti& g = LocCondizionamenti();
  if (g.PuntiTraUsato()) {
    for (std::size_t i = 0; i < n; ++i) set_[i]->AggiungePunteggioTra(m[i].Pt, m[i].Cs);
  }
  if (g.GemelliTraUsato()) {
    for (std::size_t i = 0; i < n; ++i) set_[i]->AggiungePunteggioGemello(m[i].Pt, m[i].Cs);
  }
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = ordine_[k];
    if (!set_[i]->VerificaPunteggio(m[i].Pt, m[i].Cs)) return false;
  }
  return true;
}

bool T_CondizioneMisure::SenzaRecuperi() const {
  for (const TVoce& v : voci_) {
    if (v.Set->UsaRecuperi(v.Set->Pt) || v.Set->UsaRecuperi(v.Set->Cs)) return false;
  }
  return true;
}

void T_CondizioneMisure::DebugColonna() {
  std::array<TMisura, kMaxSet> m{};
  Misura(false, std::span<TMisura>(m.data(), voci_.size()));
  for (std::size_t i = 0; i < voci_.size(); ++i) {
    TVoce& v = voci_[i];
    v.Set->DebugPunteggio(m[i].Pt, m[i].Cs, nullptr, v.NomeDebug.empty() ? nullptr : &v.NomeDebug,
                          this);
  }
}

// Negative measures count as 0. Singolo feeds Tutti with every column and Accettati only with the
// pairs AccettaSenzaLink passes. Archivio feeds Tutti with the delay flag set. Sistema feeds
// Accettati with every developed column.
void T_CondizioneMisure::Alimenta(TStatistica modo) {
  std::array<TMisura, kMaxSet> m{};
  Misura(true, std::span<TMisura>(m.data(), voci_.size()));
  for (std::size_t i = 0; i < voci_.size(); ++i) {
    TVoce& v = voci_[i];
    const int pt = std::max(m[i].Pt, 0);
    const int cs = std::max(m[i].Cs, 0);
    switch (modo) {
      case TStatistica::Singolo:
        v.Tutti.AggiungePunteggio(pt, cs, false);
        if (AccettaSenzaLink(*v.Set, pt, cs)) v.Accettati.AggiungePunteggio(pt, cs, false);
        break;
      case TStatistica::Archivio:
        v.Tutti.AggiungePunteggio(pt, cs, true);
        break;
      case TStatistica::Sistema:
        v.Accettati.AggiungePunteggio(pt, cs, false);
        break;
    }
  }
}

void T_CondizioneMisure::EsameSingolo() {
  Alimenta(TStatistica::Singolo);
}

void T_CondizioneMisure::ResetColonneEsaminate() {
  for (TVoce& v : voci_) {
    v.Tutti.Inizializza(v.Set->NumPoint);
    v.Accettati.Inizializza(v.Set->NumPoint);
  }
}

// Tutti is cleared even when the archive or the contest class is missing. Each accepted contest's
// masked column becomes the manager's work column, which Misura reads, so the work column is left
// holding the last one.
void T_CondizioneMisure::AnalizzaArchivio() {
  T_GestoreCondizionamenti& g = LocCondizionamenti();
  for (TVoce& v : voci_) v.Tutti.Inizializza(v.Set->NumPoint);
  const T_ArchivioColonne* archivio = g.Ambiente().Archivio();
  const T_RicercaConcorso* classe = g.Ambiente().ClasseDiConcorsi();
  if (archivio == nullptr || classe == nullptr) return;
  for (int i = 0; i < archivio->NumeroDiConcorsi(); ++i) {
    if (!classe->ConcorsoAccettato(archivio->Concorso(i))) continue;
    g.Contesto().ColonnaLavoro = archivio->ColonnaMascherata(i);
    Alimenta(TStatistica::Archivio);
  }
}

void T_CondizioneMisure::AnalizzaSistema() {
  T_GestoreCondizionamenti& g = LocCondizionamenti();
  for (TVoce& v : voci_) v.Accettati.Inizializza(v.Set->NumPoint);
  const T_GestoreListaColonne* lista = g.Ambiente().ListaColonne();
  if (lista == nullptr) return;
  for (T_ListaColonne p = lista->First; p != nullptr; p = p->Next) {
    g.Contesto().ColonnaLavoro = p->Col;
    Alimenta(TStatistica::Sistema);
  }
}

// Utilizzato ends true when any set is in use after ImpostaUsato(Attivo); with no sets it stays
// false.
void T_CondizioneMisure::ImpostaCampiUtilizzati() {
  Utilizzato = false;
  for (TVoce& v : voci_) {
    v.Set->ImpostaUsato(Attivo);
    Utilizzato = Utilizzato || v.Set->Usato;
  }
}

void T_CondizioneMisure::AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr,
                                         char link, int tra) {
  for (TVoce& v : voci_) v.Set->AggiungiLinkTra(esame, isLink, ptr, v.Etichetta, link, tra);
}

bool T_CondizioneMisure::Salva(TFileBinario& f) const {
  if (!T_Cond_Common::Salva(f)) return false;
  for (const TVoce& v : voci_) {
    if (!v.Set->Salva(f)) return false;
  }
  return SalvaCampi(f);
}

bool T_CondizioneMisure::Carica(TFileBinario& f) {
  if (!T_Cond_Common::Carica(f)) return false;
  for (TVoce& v : voci_) {
    if (!v.Set->Carica(f)) return false;
  }
  return CaricaCampi(f);
}

// dynamic_cast on a reference throws std::bad_cast when s is not a T_CondizioneMisure. When the
// set counts differ, only as many sets as the shorter list holds are copied.
void T_CondizioneMisure::Copia(const T_Cond_Common& s) {
  if (&s == this) return;
  T_Cond_Common::Copia(s);
  const auto& m = dynamic_cast<const T_CondizioneMisure&>(s);
  for (std::size_t i = 0; i < voci_.size() && i < m.voci_.size(); ++i) {
    voci_[i].Set->Copia(*m.voci_[i].Set);
  }
  CopiaCampi(m);
}

}  // namespace calvendo
