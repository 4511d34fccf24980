/*
 * Fills a Quadro's list with filter-column elements, either appending new ones or rewriting the
 * existing ones in list order, from a source that is a vector of columns or a count of empty
 * columns. The columns can come from the archive's winning columns over a contest window or from a
 * column file read into a vector. The internal ColonneFiltro scan finds the elements to rewrite.
 * ImpostaPunti copies the shared scores into each element touched.
 */
#include "conditions/InserimentoColonneFiltro.h"

#include <memory>
#include <utility>

#include "archive/ArchivioColonne.h"
#include "archive/RicercaConcorso.h"
#include "conditions/CondizioniArchivio.h"
#include "conditions/CondizioniGruppo.h"
#include "conditions/Gestore.h"
#include "model/AmbienteColonne.h"
#include "model/ListaColonne.h"

namespace calvendo {

TColonneSorgente TColonneSorgente::DaColonne(std::vector<T_Colonna> colonne) {
  TColonneSorgente s;
  s.Colonne = std::move(colonne);
  return s;
}

TColonneSorgente TColonneSorgente::ColonneVuote(int numero) {
  TColonneSorgente s;
  s.Vuote = true;
  // A negative count gives an empty source rather than a negative Numero(), so loops over it do
  // not run.
  s.NumeroVuote = numero < 0 ? 0 : numero;
  return s;
}

int TColonneSorgente::Numero() const {
  return Vuote ? NumeroVuote : static_cast<int>(Colonne.size());
}

namespace {

// The filter columns among the Quadro's own elements, in list order.
std::vector<T_ColonnaFiltro*> ColonneFiltro(const T_Quadro& quadro) {
  std::vector<T_ColonnaFiltro*> v;
  for (const auto& e : quadro.Lista.Elementi()) {
    // The code is checked first; an element with code 39 that is not a T_ColonnaFiltro is still
    // skipped by the cast.
    if (e->Codice != kCodiceColonnaFiltro) continue;
    if (auto* cf = dynamic_cast<T_ColonnaFiltro*>(e.get())) v.push_back(cf);
  }
  return v;
}

// The scores go in as the picker gave them; the link letters and TRA groups
// are the element's own.
void ImpostaPunti(T_ColonnaFiltro& e, const TPuntiColonneFiltro& punti) {
  T_Punteggio& p = e.Punti();
  p.Pt.Dati = punti.Pt.Dati;
  p.Cs.Dati = punti.Cs.Dati;
  p.Campo = punti.Campo;
}

}  // namespace

int ContaColonneFiltro(const T_Quadro& quadro) {
  return static_cast<int>(ColonneFiltro(quadro).size());
}

int InserisciColonneFiltro(T_Quadro& quadro, const TColonneSorgente& sorgente,
                           const TPuntiColonneFiltro* punti) {
  const int numero = sorgente.Numero();
  int aggiunti = 0;
  // Stops either when the source runs out or when the list is full. When the Quadro fills first,
  // the return value is smaller than sorgente.Numero().
  for (int k = 0; k < numero && quadro.Lista.NumeroDiCondizioni() < kMaxElementiQuadro; ++k) {
    std::unique_ptr<T_Cond_Common> nuovo =
        quadro.LocCondizionamenti().Codice2PtrAllocato(kCodiceColonnaFiltro);
    auto* cf = dynamic_cast<T_ColonnaFiltro*>(nuovo.get());
    // If the factory does not give a T_ColonnaFiltro for this code, nothing more can be built and
    // the loop ends.
    if (cf == nullptr) break;
    // With an empty source, the element keeps whatever reference column the factory gave it.
    if (!sorgente.Vuote) cf->Colonna = sorgente.Colonne[static_cast<std::size_t>(k)];
    if (punti != nullptr) ImpostaPunti(*cf, *punti);
    quadro.Lista.AggiungeCondizione(std::move(nuovo));
    ++aggiunti;
  }
  return aggiunti;
}

bool ModificaColonneFiltro(T_Quadro& quadro, const TColonneSorgente& sorgente,
                           const TPuntiColonneFiltro* punti, int* cambiati) {
  if (cambiati != nullptr) *cambiati = 0;
  const std::vector<T_ColonnaFiltro*> elementi = ColonneFiltro(quadro);
  // The count is checked before anything is written, so a mismatch leaves every element untouched.
  if (static_cast<int>(elementi.size()) != sorgente.Numero()) return false;
  int n = 0;
  for (std::size_t k = 0; k < elementi.size(); ++k) {
    T_ColonnaFiltro& e = *elementi[k];
    // The old values are copied out here because p is a reference into the element and shows the
    // new scores once ImpostaPunti runs.
    const T_Colonna colonna = e.Colonna;
    const T_Punteggio& p = e.Punti();
    const T_Dati pt = p.Pt;
    const T_Dati cs = p.Cs;
    const T_Campo campo = p.Campo;
    if (!sorgente.Vuote) e.Colonna = sorgente.Colonne[k];
    if (punti != nullptr) ImpostaPunti(e, *punti);
    // Adds one for each element whose column or any score part now differs from its snapshot.
    n += !(e.Colonna == colonna && p.Pt == pt && p.Cs == cs && p.Campo == campo);
  }
  if (cambiati != nullptr) *cambiati = n;
  return true;
}

std::vector<T_Colonna> ColonneVincenti(const T_ArchivioColonne& archivio,
                                       const TConcorsoArchivio& iniziale,
                                       const TConcorsoArchivio& finale) {
  // The same test as the statistics window: from number Min of the first
  // year to number Max of the last one.
  T_RicercaConcorso finestra;
  finestra.Anno = {iniziale.Anno, finale.Anno};
  finestra.Numero = {iniziale.Numero, finale.Numero};
  std::vector<T_Colonna> v;
  // The result keeps the archive's own index order, and only contests the window accepts are kept.
  for (int i = 0; i < archivio.NumeroDiConcorsi(); ++i) {
    const T_Concorso& c = archivio.Concorso(i);
    if (finestra.ConcorsoAccettato(c)) v.push_back(c.Colonna);
  }
  return v;
}

bool LeggiFileColonnare(const std::filesystem::path& percorso, std::vector<T_Colonna>& colonne,
                        std::string* errore) {
  // A list of its own, with no one to tell: the caller reports the failure.
  TAmbienteColonneFisso ambiente;
  ambiente.Accorpamento = false;
  T_GestoreListaColonne lista(ambiente);
  // On failure the routine returns before colonne is touched, leaving the caller's vector as it
  // was.
  if (!lista.CaricaDaPercorso(percorso, errore)) return false;
  std::vector<T_Colonna> lette;
  lette.reserve(static_cast<std::size_t>(lista.NumeroDiColonne));
  for (T_ListaColonne n = lista.First; n != nullptr; n = n->Next) lette.push_back(n->Col);
  // Colonne is replaced only after the whole list has been copied out.
  colonne = std::move(lette);
  return true;
}

}  // namespace calvendo
