/*
 * Judges a real-valued measure against up to 43 closed intervals. CercaFascia finds the first
 * interval that holds the value. VerificaPunteggio accepts the value when that interval's Stato is
 * 1, and when it is 2 it asks the set's link for one recovery at the interval's Livello.
 * DebugPunteggio reaches the same verdict to append an error entry to the manager's list, and
 * EsploraLivelli and AggiungiLink report the recovery levels in use. Salva and Carica move the set
 * through a fixed 691-byte record. While Usato is false every value passes, so ImpostaUsato has to
 * set it first.
 */
#include "conditions/PunteggioInt.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "conditions/CondCommon.h"
#include "conditions/Errore.h"
#include "conditions/Gestore.h"
#include "conditions/Link.h"
#include "conditions/Real48.h"

namespace calvendo {

T_PunteggioInt_Common::T_PunteggioInt_Common(std::string nomePt, T_GestoreCondizionamenti* cnd,
                                             T_Link_Common* lk)
    : Nome(std::move(nomePt)), LocLink(lk), LocCondizionamenti(cnd) {
  // The set starts empty and unused, so VerificaPunteggio passes everything until intervals are
  // set and ImpostaUsato runs.
  Clear();
}

void T_PunteggioInt_Common::Clear() {
  Dati.fill(T_Intervallo{});
  NumeroDiIntervalli = 0;
  Usato = false;
  LinkCode = 'A';
  TraCode = 0;
}

// Usato is copied along with the intervals; LocLink and LocCondizionamenti stay this set's own.
void T_PunteggioInt_Common::Copia(const T_PunteggioInt_Common& s) {
  Dati = s.Dati;
  NumeroDiIntervalli = s.NumeroDiIntervalli;
  Nome = s.Nome;
  LinkCode = s.LinkCode;
  TraCode = s.TraCode;
  Usato = s.Usato;
}

int T_PunteggioInt_Common::IntervalliValidi() const {
  // A damaged count never takes the search past the 43 entries.
  return std::clamp<int>(NumeroDiIntervalli, 0, kIntervalli);
}

// Because intervals are tried in index order, the lower index wins where they overlap: with [1,5]
// at 0 and [3,8] at 1, v = 4 gives 0. The 1e-9 widening still lets v = 5.0000000005 fall in [1,5].
int T_PunteggioInt_Common::CercaFascia(double v) const {
  for (int i = 0; i < IntervalliValidi(); ++i) {
    const T_Intervallo& t = Dati[static_cast<std::size_t>(i)];
    if (t.Min - 1e-9 <= v && v <= t.Max + 1e-9) return i;
  }
  return -1;
}

bool T_PunteggioInt_Common::Recupera(int livello) {
  // Without a link, or without a record for LinkCode, the value is refused. Each call asks
  // RecuperaErrore afresh.
  T_RecCondizioni_Common* rec = LocLink != nullptr ? LocLink->Rec(LinkCode) : nullptr;
  return rec != nullptr && rec->RecuperaErrore(livello);
}

bool T_PunteggioInt_Common::VerificaPunteggio(double v) {
  if (!Usato) return true;
  const int i = CercaFascia(v);
  // A value outside every interval is refused, and so is an interval whose Stato is neither 1 nor
  // 2.
  if (i < 0) return false;
  const T_Intervallo& t = Dati[static_cast<std::size_t>(i)];
  if (t.Stato == 1) return true;
  return t.Stato == 2 && Recupera(t.Livello);
}

void T_PunteggioInt_Common::EsploraLivelli() {
  // Only codes 'A'..'Z' have a row in LivelliUtilizzati; any other code marks nothing.
  if (LocLink == nullptr || LinkCode < 'A' || LinkCode > 'Z') return;
  auto& livelli = LocLink->LivelliUtilizzati[static_cast<std::size_t>(LinkCode - 'A')];
  for (int i = 0; i < IntervalliValidi(); ++i) {
    const T_Intervallo& t = Dati[static_cast<std::size_t>(i)];
    // The & 0xFF keeps a stored level inside 0..255 when it is used as an index.
    if (t.Stato == 2) livelli[static_cast<std::size_t>(t.Livello & 0xFF)] = true;
  }
}

void T_PunteggioInt_Common::DebugPunteggio(const std::string* nCond, const std::string* nTipo,
                                           T_Cond_Common* objPtr, double v) {
  if (!Usato) return;
  T_GestoreCondizionamenti& g = *LocCondizionamenti;
  EsploraLivelli();
  const int i = CercaFascia(v);
  bool accettato = false;
  if (i >= 0) {
    const T_Intervallo& t = Dati[static_cast<std::size_t>(i)];
    // The recovery is asked of the link here too, exactly as VerificaPunteggio does.
    accettato = t.Stato == 1 || (t.Stato == 2 && Recupera(t.Livello));
  }
  // In ModoTest every checked value gets an entry, accepted or not; otherwise only a refused one
  // does.
  if (accettato && !g.ModoTest) return;
  TErrore e(objPtr);
  // Falls back to the condition's extended name, and to an empty name when objPtr is null too.
  e.NomeCond = nCond != nullptr ? *nCond : (objPtr != nullptr ? objPtr->NomeEsteso : "");
  e.NomePt = nTipo != nullptr ? *nTipo : Nome;
  std::ostringstream testo;
  testo << v;
  e.Punteggio = testo.str();
  g.ListaCondizioniErrate.push_back(std::move(e));
}

void T_PunteggioInt_Common::AggiungiLink(TEsameTraLink& esame, char link, T_Cond_Common* objPtr,
                                         std::string_view quale) {
  // Only a set on the searched link that has at least one interval takes part.
  if (LinkCode != link || !CalcolaUsato(true)) return;
  bool recuperi = false;
  for (int i = 0; i < IntervalliValidi(); ++i)
    recuperi = recuperi || Dati[static_cast<std::size_t>(i)].Stato == 2;
  if (!recuperi) return;
  esame.DestList.emplace_back(std::string(quale), objPtr);
  for (int i = 0; i < IntervalliValidi(); ++i) {
    const T_Intervallo& t = Dati[static_cast<std::size_t>(i)];
    // Max grows by the level each time SegnaLivello returns true for it.
    if (t.Stato == 2 && esame.SegnaLivello(t.Livello)) esame.Max += t.Livello;
  }
}

// The layout is 43 entries of 16 bytes (min and max as 6-byte reals, then Stato and Livello as 2
// bytes each in the machine's byte order), followed by the 2-byte count and the link byte: 43 x 16
// + 3 = 691. All 43 entries are written, used or not, and TraCode and Usato are not stored.
bool T_PunteggioInt_Common::Salva(TFileBinario& f) const {
  std::uint8_t r[kDimensioneRecord];
  std::size_t p = 0;
  for (const T_Intervallo& t : Dati) {
    const TReale48 minimo = DoubleToReale48(t.Min);
    const TReale48 massimo = DoubleToReale48(t.Max);
    std::memcpy(r + p, minimo.data(), 6);
    std::memcpy(r + p + 6, massimo.data(), 6);
    std::memcpy(r + p + 12, &t.Stato, 2);
    std::memcpy(r + p + 14, &t.Livello, 2);
    p += 16;
  }
  std::memcpy(r + p, &NumeroDiIntervalli, 2);
  r[p + 2] = static_cast<std::uint8_t>(LinkCode);
  return f.Scrivi(r, sizeof r);
}

bool T_PunteggioInt_Common::Carica(TFileBinario& f) {
  // Field by field, so that a record that breaks off keeps what was read.
  for (T_Intervallo& t : Dati) {
    std::uint8_t e[16];
    if (!f.Leggi(e, sizeof e)) return false;
    TReale48 minimo, massimo;
    std::memcpy(minimo.data(), e, 6);
    std::memcpy(massimo.data(), e + 6, 6);
    t.Min = Reale48ToDouble(minimo);
    t.Max = Reale48ToDouble(massimo);
    std::memcpy(&t.Stato, e + 12, 2);
    std::memcpy(&t.Livello, e + 14, 2);
  }
  std::uint8_t link = 0;
  // The count is kept as read and IntervalliValidi clamps it when searching. Usato keeps its old
  // value, so ImpostaUsato has to recompute it.
  if (!f.Leggi(NumeroDiIntervalli) || !f.Leggi(link)) return false;
  LinkCode = static_cast<char>(link);
  return true;
}

}  // namespace calvendo
