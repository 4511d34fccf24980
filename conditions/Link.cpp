/*
 * Tracks per-column error recoveries for the 26 lettered links and judges each link's total and
 * the grand total against their score sets. It also judges super links, which sum recoveries at
 * chosen levels of chosen links. The preparation order is ImpostaLinkUtilizzati, then
 * ResetColonneEsaminate, then ImpostaUsato, because the reset and the per-column routines walk
 * only LinkUtilizzati. For each column, AzzeraContatoriLink clears the counters before judging.
 * PushError and PopError snapshot and restore them around tentative evaluation. Salva and Carica
 * must walk the sets in the same order.
 */
#include "conditions/Link.h"

#include "conditions/Gestore.h"

namespace calvendo {

// ---------------------------------------------------------------------------
// One link

T_RecCondizioni_Common::T_RecCondizioni_Common(char lettera, T_Link_Common* link,
                                               T_GestoreCondizionamenti* cnd)
    : ErroriTotaliAmmessi(0, 99, 99, std::string("Errori Ammessi nella Link ") + lettera, false,
                          link, cnd),
      LinkCode(lettera) {}

bool T_RecCondizioni_Common::ErroriTotaliValidi() {
  // A refused total is recorded in ColonneFiltrateT, with a negative total counted as 0.
  if (ErroriTotaliAmmessi.VerificaPunteggio(ErrTotCorrenti, 0)) return true;
  ColonneFiltrateT.AggiungePunteggio(ErrTotCorrenti < 0 ? 0 : ErrTotCorrenti, 0, true);
  return false;
}

// ---------------------------------------------------------------------------
// The 26 links

void T_Link_Common::Alloca(T_GestoreCondizionamenti* cnd) {
  LocCondizionamenti = cnd;
  // Each link's set is named after its letter, so index i holds letter 'A'+i.
  for (int i = 0; i < 26; ++i) {
    RecPtr[static_cast<std::size_t>(i)] =
        std::make_unique<T_RecCondizioni_Common>(static_cast<char>('A' + i), this, cnd);
  }
  ErroriTotaliAmmessiLinks =
      std::make_unique<T_Punteggio>(0, 99, 99, "Errori Ammessi in Totale", false, this, cnd);
}

void T_Link_Common::ImpostaLinkUtilizzati() {
  LinkUtilizzati.clear();
  MaxErroriLinks = 0;
  for (auto& rec : RecPtr) {
    // A link counts as in use when the search finds at least one destination for its letter.
    // Letters are appended in RecPtr order, so LinkUtilizzati stays alphabetical, and
    // MaxErroriLinks sums the Max of those links only.
    rec->CercaLink.Cerca(*LocCondizionamenti, true, rec->LinkCode, 0);
    if (!rec->CercaLink.DestList.empty()) {
      LinkUtilizzati += rec->LinkCode;
      MaxErroriLinks += rec->CercaLink.Max;
    }
  }
}

void T_Link_Common::ResetColonneEsaminate() {
  // Only links found in use by ImpostaLinkUtilizzati are reset; the others keep their stale
  // counters.
  for (char lettera : LinkUtilizzati) {
    T_RecCondizioni_Common* rec = Rec(lettera);
    rec->ColonneFiltrateLiv.Inizializza(255);
    rec->ColonneFiltrateT.Inizializza(255);
    rec->ColonneEsaminate = 0;
  }
  LinksModificato = false;
  ColonneFiltrateLinks.Inizializza(255);
}

void T_Link_Common::ImpostaUsato() {
  AlmenoUno = false;
  // Every one of the 26 sets is marked, not just the links in use. AlmenoUno ends up true if any
  // link set or the grand-total set is in use.
  for (auto& rec : RecPtr) {
    rec->ErroriTotaliAmmessi.ImpostaUsato(true);
    AlmenoUno = AlmenoUno || rec->ErroriTotaliAmmessi.Usato;
  }
  ErroriTotaliAmmessiLinks->ImpostaUsato(true);
  AlmenoUno = AlmenoUno || ErroriTotaliAmmessiLinks->Usato;
}

void T_Link_Common::AzzeraContatoriLink(bool modoTest) {
  for (char lettera : LinkUtilizzati) Rec(lettera)->Azzera();
  if (modoTest) {
    // In test mode the record of which levels were touched is also cleared, since Debug lists
    // exactly those levels.
    for (auto& l : LivelliUtilizzati) l.fill(false);
  }
}

bool T_Link_Common::ControllaErroriTotaliLink() {
  ErrTotCorrentiLinks = 0;
  bool ok = true;
  for (char lettera : LinkUtilizzati) {
    T_RecCondizioni_Common* rec = Rec(lettera);
    // After the first refused link, later links are not judged but their totals are still summed.
    // For example, if link A fails, link B's set is skipped, ErrTotCorrentiLinks still holds A+B,
    // and the grand total is never judged.
    if (ok) ok = rec->ErroriTotaliValidi();
    ErrTotCorrentiLinks += rec->ErrTotCorrenti;
  }
  if (!ok) return false;
  if (ErroriTotaliAmmessiLinks->VerificaPunteggio(ErrTotCorrentiLinks, 0)) return true;
  ColonneFiltrateLinks.AggiungePunteggio(ErrTotCorrentiLinks < 0 ? 0 : ErrTotCorrentiLinks, 0,
                                         true);
  return false;
}

void T_Link_Common::PushError() {
  for (char lettera : LinkUtilizzati) {
    T_RecCondizioni_Common* rec = Rec(lettera);
    // The whole 256-entry level array is copied for each link in use, so PopError can undo every
    // recovery made since this call.
    rec->AppErroriLivello = rec->ErroriLivello;
    rec->AppErrTotCorrenti = rec->ErrTotCorrenti;
  }
  AppErrTotCorrentiLinks = ErrTotCorrentiLinks;
}

void T_Link_Common::PopError() {
  for (char lettera : LinkUtilizzati) {
    T_RecCondizioni_Common* rec = Rec(lettera);
    rec->ErroriLivello = rec->AppErroriLivello;
    rec->ErrTotCorrenti = rec->AppErrTotCorrenti;
  }
  ErrTotCorrentiLinks = AppErrTotCorrentiLinks;
}

void T_Link_Common::Debug() {
  T_GestoreCondizionamenti& g = *LocCondizionamenti;
  ErrTotCorrentiLinks = 0;
  const std::string nomeLink = "Errori Amessi nelle Link";
  for (char lettera : LinkUtilizzati) {
    T_RecCondizioni_Common* rec = Rec(lettera);
    const std::string nomePt = std::string("Link ") + lettera;
    rec->ErroriTotaliAmmessi.DebugPunteggio(rec->ErrTotCorrenti, 0, &nomeLink, &nomePt, nullptr);
    const auto& livelli = LivelliUtilizzati[static_cast<std::size_t>(lettera - 'A')];
    // Outside test mode a level is listed only when its count exceeds the level, which is when
    // RecuperaErrore refused. For example, 4 recoveries at level 3 are listed, while 3 are not.
    for (int i = 1; i <= 255; ++i) {
      const auto errori = rec->ErroriLivello[static_cast<std::size_t>(i)];
      const bool elenca = g.ModoTest ? livelli[static_cast<std::size_t>(i)] : errori > i;
      if (!elenca) continue;
      TErrore e(nullptr);
      e.NomeCond = std::string("Livelli di Recupero Link ") + lettera;
      e.NomePt = "Livello " + std::to_string(i);
      e.Punteggio = std::to_string(errori);
      g.ListaCondizioniErrate.push_back(std::move(e));
    }
    // The grand total is rebuilt here from the links in use, rather than taken from the last
    // ControllaErroriTotaliLink.
    ErrTotCorrentiLinks += rec->ErrTotCorrenti;
  }
  const std::string nomeTotale = "Errori ammessi tra tutte le Link";
  const std::string vuoto = " ";
  ErroriTotaliAmmessiLinks->DebugPunteggio(ErrTotCorrentiLinks, 0, &nomeTotale, &vuoto, nullptr);
}

bool T_Link_Common::Salva(TFileBinario& f) const {
  for (const auto& rec : RecPtr) {
    // The 26 link sets go out in letter order, then the grand-total set; Carica reads them back in
    // the same sequence.
    if (!rec->ErroriTotaliAmmessi.Salva(f)) return false;
  }
  return ErroriTotaliAmmessiLinks->Salva(f);
}

bool T_Link_Common::Carica(TFileBinario& f) {
  for (auto& rec : RecPtr) {
    if (!rec->ErroriTotaliAmmessi.Carica(f)) return false;
  }
  return ErroriTotaliAmmessiLinks->Carica(f);
}

void T_Link_Common::CopiaImpostazioni(const T_Link_Common& s) {
  for (std::size_t i = 0; i < RecPtr.size(); ++i) {
    // Entries are copied index by index, so both objects must have had Alloca called.
    RecPtr[i]->ErroriTotaliAmmessi.Copia(s.RecPtr[i]->ErroriTotaliAmmessi);
  }
  ErroriTotaliAmmessiLinks->Copia(*s.ErroriTotaliAmmessiLinks);
  LinksModificato = s.LinksModificato;
}

// ---------------------------------------------------------------------------
// Super links

T_SuperLink_Common::T_SuperLink_Common(int numero, T_GestoreCondizionamenti* cnd, T_Link_Common* lk)
    : Livelli(1, 99, 99, "Livelli", false, lk, cnd),
      ErroriAmmessi(0, 999, 999, "Errori", false, lk, cnd),
      LocLink(lk),
      LocCondizionamenti(cnd),
      NumeroSuperLink(numero) {}

int T_SuperLink_Common::Punti() const {
  int punti = 0;
  for (int lettera = 0; lettera < 26; ++lettera) {
    if (!LinkSelezionate[static_cast<std::size_t>(lettera)]) continue;
    const T_RecCondizioni_Common* rec = LocLink->RecPtr[static_cast<std::size_t>(lettera)].get();
    // Only levels 1..99 can be counted, even though a link counts up to 255. For example, with A
    // selected, levels 2 and 5 not refused, and A holding 1 and 3 recoveries there, the sum is 4.
    for (int j = 1; j <= 99; ++j) {
      if (Livelli.Pt.Dati[static_cast<std::size_t>(j)].Stato != kRifiutato) {
        punti += rec->ErroriLivello[static_cast<std::size_t>(j)];
      }
    }
  }
  return punti;
}

bool T_SuperLink_Common::ErroriValidi() {
  if (!ErroriAmmessi.Usato) return true;  // a set not in use accepts every sum
  const int punti = Punti();
  if (ErroriAmmessi.VerificaPunteggio(punti, 0)) return true;
  ColonneFiltrate.AggiungePunteggio(punti < 0 ? 0 : punti, 0, true);
  return false;
}

void T_SuperLink_Common::ImpostaUsato() {
  Livelli.ImpostaUsato(Attivo);
  ErroriAmmessi.ImpostaUsato(Attivo);
  bool qualcuna = false;
  for (bool b : LinkSelezionate) qualcuna = qualcuna || b;
  // A super link is in use only when both its sets are in use and at least one link is selected.
  Usato = Livelli.Usato && ErroriAmmessi.Usato && qualcuna;
}

void T_SuperLink_Common::Debug() {
  const std::string nomeCond = "Super Link";
  const std::string nomePt = "N. " + std::to_string(NumeroSuperLink);
  ErroriAmmessi.DebugPunteggio(Punti(), 0, &nomeCond, &nomePt, nullptr);
}

void T_SuperLink_Common::Copia(const T_SuperLink_Common& s) {
  Attivo = s.Attivo;
  LinkSelezionate = s.LinkSelezionate;
  Livelli.Copia(s.Livelli);
  ErroriAmmessi.Copia(s.ErroriAmmessi);
}

bool T_SuperLink_Common::Salva(TFileBinario& f) const {
  std::uint8_t lettere[26];
  for (std::size_t i = 0; i < 26; ++i) lettere[i] = LinkSelezionate[i] ? 1 : 0;
  const std::uint8_t attivo = Attivo ? 1 : 0;
  // The record is 26 selection bytes, one active byte, then the two score sets.
  return f.Scrivi(lettere, sizeof lettere) && f.Scrivi(attivo) && Livelli.Salva(f) &&
         ErroriAmmessi.Salva(f);
}

bool T_SuperLink_Common::Carica(TFileBinario& f) {
  std::uint8_t lettere[26];
  std::uint8_t attivo = 0;
  if (!f.Leggi(lettere, sizeof lettere)) return false;
  for (std::size_t i = 0; i < 26; ++i) LinkSelezionate[i] = lettere[i] != 0;
  if (!f.Leggi(attivo)) return false;
  Attivo = attivo != 0;
  return Livelli.Carica(f) && ErroriAmmessi.Carica(f);
}

T_GestoreSuperlink_Common::T_GestoreSuperlink_Common(T_Link_Common* lk,
                                                     T_GestoreCondizionamenti* cnd)
    : LocLink(lk), LocCondizionamenti(cnd) {
  // Starting with one super link keeps the list non-empty from construction.
  AggiungiSuperLink();
}

void T_GestoreSuperlink_Common::AggiungiSuperLink() {
  ListaSuperLink.push_back(std::make_unique<T_SuperLink_Common>(
      static_cast<int>(ListaSuperLink.size()) + 1, LocCondizionamenti, LocLink));
}

void T_GestoreSuperlink_Common::ResetColonneEsaminate() {
  for (auto& s : ListaSuperLink) s->ColonneFiltrate.Inizializza(999);
}

void T_GestoreSuperlink_Common::ImpostaUsato() {
  AlmenoUno = false;
  daGiudicare_ = 0;
  int numero = 1;
  for (auto& s : ListaSuperLink) {
    s->ImpostaUsato();
    // Renumbering in list order keeps the numbers consecutive from 1 after entries are added or
    // removed.
    s->NumeroSuperLink = numero++;
    AlmenoUno = AlmenoUno || s->Usato;
    daGiudicare_ += s->ErroriAmmessi.Usato ? 1 : 0;
  }
  AlmenoUno = AlmenoUno && Attivo;
}

bool T_GestoreSuperlink_Common::GiudicaTutti() {
  for (auto& s : ListaSuperLink) {
    // Judging stops at the first failure, so later super links record no refusal for this column.
    if (!s->ErroriValidi()) return false;
  }
  return true;
}

void T_GestoreSuperlink_Common::Debug() {
  for (auto& s : ListaSuperLink) s->Debug();
}

void T_GestoreSuperlink_Common::Copia(const T_GestoreSuperlink_Common& s) {
  ListaSuperLink.clear();
  for (const auto& sl : s.ListaSuperLink) {
    AggiungiSuperLink();
    ListaSuperLink.back()->Copia(*sl);
  }
  // A source with an empty list still leaves this one with a single super link.
  if (ListaSuperLink.empty()) AggiungiSuperLink();
  Attivo = s.Attivo;
}

bool T_GestoreSuperlink_Common::Salva(TFileBinario& f) const {
  const std::uint8_t attivo = Attivo ? 1 : 0;
  const auto numero = static_cast<std::int32_t>(ListaSuperLink.size());
  if (!f.Scrivi(attivo) || !f.Scrivi(numero)) return false;
  for (const auto& s : ListaSuperLink) {
    if (!s->Salva(f)) return false;
  }
  return true;
}

bool T_GestoreSuperlink_Common::Carica(TFileBinario& f) {
  ListaSuperLink.clear();
  std::uint8_t attivo = 0;
  std::int32_t numero = 0;
  bool ok = f.Leggi(attivo) && f.Leggi(numero);
  if (ok) Attivo = attivo != 0;
  // If the header could not be read, no records are built and the call ends with the single
  // default super link.
  if (!ok) numero = 0;
  // A damaged count must not make us build millions of super links: no more
  // can follow than the bytes left in the file allow.
  const std::int64_t resto = f.Dimensione() - f.Posizione();
  // The 27 matches the letter bytes plus the active byte written by T_SuperLink_Common::Salva. The
  // whole expression is 4475, so 10000 bytes left allow at most 10000/4475+1 = 3 records.
  const std::int64_t dimensione = 27 + 2 * (4 * 99 + 28) + (4 * 999 + 28) - (4 * 99 + 28);
  if (numero < 0 || (resto >= 0 && numero > resto / dimensione + 1)) {
    numero = 0;
    ok = false;
  }
  for (std::int32_t i = 0; i < numero; ++i) {
    AggiungiSuperLink();
    // After a failure the remaining super links are still created with default values but not
    // read, so the list length equals the stored count.
    if (ok) ok = ListaSuperLink.back()->Carica(f);
  }
  if (ListaSuperLink.empty()) AggiungiSuperLink();
  return ok;
}

}  // namespace calvendo
