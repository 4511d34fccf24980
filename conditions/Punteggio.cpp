/*
 * Holds the per-value verdicts of a score: two parts, Pt (shown as presences) and Cs
 * (consecutivity, read only when UsaConsecutivita is set), each holding a state for every value
 * plus a link letter and a Tra code. ImpostaStato fills the tables, ImpostaUsato derives the Usato
 * flags, and DebugPunteggio checks a measured pair against them. On a failure it asks the linked
 * recovery for help and appends a TErrore to the manager's list. AggiungiLinkTra and the two
 * Aggiungi counters feed link and Tra summaries held in the manager's context. Salva and Carica
 * stream the same layout and must stay in step.
 */
#include "conditions/Punteggio.h"

#include <algorithm>

#include "conditions/CondCommon.h"
#include "conditions/Errore.h"
#include "conditions/Gestore.h"
#include "conditions/Link.h"

namespace calvendo {

// NumPoint is clamped to at most kMassimoValorePunteggio-3, so the NumPoint+4 states that
// SalvaParte writes stay within the values ImpostaStato accepts (0..kMassimoValorePunteggio).
T_Punteggio_Common::T_Punteggio_Common(int minP, int nP, int campoMax, std::string nomePt,
                                       bool usaCons, T_Link_Common* lk,
                                       T_GestoreCondizionamenti* cnd)
    : UsaConsecutivita(usaCons),
      MinPoint(static_cast<std::int16_t>(minP)),
      NumPoint(static_cast<std::int16_t>(std::clamp(nP, 0, kMassimoValorePunteggio - 3))),
      Nome(std::move(nomePt)),
      LocLink(lk),
      LocCondizionamenti(cnd) {
  Campo = {1, static_cast<std::int16_t>(campoMax)};
  // Campo is set before Clear, so only the two parts and Usato are reset here.
  Clear();
}

void T_Punteggio_Common::Clear() {
  ClearPtOCs(true);
  ClearPtOCs(false);
}

void T_Punteggio_Common::ClearPtOCs(bool pt) {
  (pt ? Pt : Cs) = T_Dati{};
  // Usato is recomputed from both parts, so clearing one part keeps the flag raised by the other.
  Usato = Pt.Usato || Cs.Usato;
}

void T_Punteggio_Common::Copia(const T_Punteggio_Common& s) {
  MinPoint = s.MinPoint;
  NumPoint = s.NumPoint;
  Nome = s.Nome;
  UsaConsecutivita = s.UsaConsecutivita;
  Campo = s.Campo;
  Pt = s.Pt;
  Cs = s.Cs;
  Usato = s.Usato;
}

void T_Punteggio_Common::ImpostaStato(bool pt, int valore, std::uint8_t stato,
                                      std::uint8_t livello) {
  // Values outside 0..kMassimoValorePunteggio are ignored without notice.
  if (valore < 0 || valore > kMassimoValorePunteggio) return;
  auto& v = (pt ? Pt : Cs).Dati[static_cast<std::size_t>(valore)];
  v.Stato = stato;
  // A level is kept only for the recovery state; any other state stores level 0.
  v.Livello = stato == kRecupero ? livello : 0;
}

void T_Punteggio_Common::CalcolaUsato(bool& ptCsUsato, bool& ptUsato, bool& csUsato,
                                      bool att) const {
  ptUsato = false;
  csUsato = false;
  if (att) {
    // Only values 0..NumPoint count. The loop stops once both parts are found in use, and with att
    // false both parts stay unused.
    for (int v = 0; v <= NumPoint && !(ptUsato && csUsato); ++v) {
      if (Pt.Dati[static_cast<std::size_t>(v)].Stato != kRifiutato) ptUsato = true;
      if (UsaConsecutivita && Cs.Dati[static_cast<std::size_t>(v)].Stato != kRifiutato) {
        csUsato = true;
      }
    }
  }
  ptCsUsato = ptUsato || csUsato;
}

void T_Punteggio_Common::ImpostaUsato(bool att) {
  CalcolaUsato(Usato, Pt.Usato, Cs.Usato, att);
}

bool T_Punteggio_Common::Recupera(const T_Dati& parte, int valore) {
  // A null link or an unknown letter yields no recovery, so the value stays rejected.
  T_RecCondizioni_Common* rec = LocLink != nullptr ? LocLink->Rec(parte.LinkCode) : nullptr;
  // A damaged link letter names no link: nothing can recover the error.
  return rec != nullptr &&
         rec->RecuperaErrore(parte.Dati[static_cast<std::size_t>(valore)].Livello);
}

// Usage is computed as if the score were active. The twin counter is indexed [TraCode][value] only
// for Tra codes 1..30 and values 0..99; anything else is dropped.
void T_Punteggio_Common::AggiungePunteggioGemello(int punti, int cons) {
  bool usato = false, ptUsato = false, csUsato = false;
  CalcolaUsato(usato, ptUsato, csUsato, true);
  auto& gemelli = LocCondizionamenti->Contesto().GemelliTraCounter;
  auto conta = [&](const T_Dati& parte, int valore) {
    if (parte.TraCode >= 1 && parte.TraCode <= 30 && valore >= 0 && valore <= 99) {
      ++gemelli[static_cast<std::size_t>(parte.TraCode)][static_cast<std::size_t>(valore)];
    }
  };
  if (ptUsato) conta(Pt, punti);
  if (csUsato) conta(Cs, cons);
}

// Adds the measured presences and consecutivity to the Tra counters of the parts in use that have
// codes 1..30.
void T_Punteggio::AggiungePunteggioTra(int punti, int cons) {
  bool usato = false, ptUsato = false, csUsato = false;
  CalcolaUsato(usato, ptUsato, csUsato, true);
  auto& tra = LocCondizionamenti->Contesto().ContatoriTra;
  if (ptUsato && Pt.TraCode >= 1 && Pt.TraCode <= 30) {
    tra[static_cast<std::size_t>(Pt.TraCode)] += punti;
  }
  if (csUsato && Cs.TraCode >= 1 && Cs.TraCode <= 30) {
    tra[static_cast<std::size_t>(Cs.TraCode)] += cons;
  }
}

// The argument is ignored; the default field is exactly slots 1..20.
bool T_Punteggio::CampoDiDefault(bool /*tipoPariDispari*/) const {
  return Campo.Min == 1 && Campo.Max == 20;
}

bool T_Punteggio_Common::UsaRecuperi(const T_Dati& parte) const {
  // Scans values 0..1000 whatever NumPoint is.
  for (int v = 0; v <= 1000; ++v) {
    if (parte.Dati[static_cast<std::size_t>(v)].Stato == kRecupero) return true;
  }
  return false;
}

void T_Punteggio_Common::EsploraLivelli(const T_Dati& parte) {
  // Only letters A..Z index LivelliUtilizzati.
  if (LocLink == nullptr || parte.LinkCode < 'A' || parte.LinkCode > 'Z') return;
  auto& livelli = LocLink->LivelliUtilizzati[static_cast<std::size_t>(parte.LinkCode - 'A')];
  for (const auto& v : parte.Dati) {
    if (v.Stato == kRecupero) livelli[v.Livello] = true;
  }
}

void T_Punteggio_Common::AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr,
                                         std::string_view quale, char link, int tra) {
  bool usato = false, ptUsato = false, csUsato = false;
  CalcolaUsato(usato, ptUsato, csUsato, true);
  const std::string consecutivita = std::string(quale) + " - Consecutività";
  auto haRecuperi = [&](const T_Dati& parte) {
    for (int v = 0; v <= NumPoint; ++v) {
      if (parte.Dati[static_cast<std::size_t>(v)].Stato == kRecupero) return true;
    }
    return false;
  };
  auto segnaLivelli = [&](const T_Dati& parte) {
    for (int v = 0; v <= NumPoint; ++v) {
      const auto& d = parte.Dati[static_cast<std::size_t>(v)];
      // A level is added to Max only when SegnaLivello returns true for it.
      if (d.Stato == kRecupero && esame.SegnaLivello(d.Livello)) esame.Max += d.Livello;
    }
  };
  auto estremi = [&](const T_Dati& parte) {
    // Adds the smallest and largest non-rejected values. For example, with NumPoint 5 and 0, 1
    // rejected, Min grows by 2 and Max by 5. If every value is rejected, it adds NumPoint and 0.
    int minimo = NumPoint, massimo = 0;
    bool trovato = false;
    for (int v = 0; v <= NumPoint; ++v) {
      if (parte.Dati[static_cast<std::size_t>(v)].Stato == kRifiutato) continue;
      if (!trovato) minimo = v;
      trovato = true;
      massimo = v;
    }
    esame.Min += minimo;
    esame.Max += massimo;
  };
  // Link mode lists parts with that letter that use recoveries; Tra mode lists parts with that Tra
  // code and accumulates their ranges.
  if (isLink) {
    if (Pt.LinkCode == link && ptUsato && haRecuperi(Pt)) {
      esame.DestList.emplace_back(std::string(quale), ptr);
      segnaLivelli(Pt);
    }
    if (UsaConsecutivita && csUsato && haRecuperi(Cs) && Cs.LinkCode == link) {
      esame.DestList.emplace_back(consecutivita, ptr);
      segnaLivelli(Cs);
    }
  } else {
    if (Pt.TraCode == tra && ptUsato) {
      esame.DestList.emplace_back(std::string(quale), ptr);
      estremi(Pt);
    }
    if (UsaConsecutivita && csUsato && Cs.TraCode == tra) {
      esame.DestList.emplace_back(consecutivita, ptr);
      estremi(Cs);
    }
  }
}

void T_Punteggio_Common::DebugPunteggio(int punt, int cons, const std::string* nCond,
                                        const std::string* nTipo, T_Cond_Common* objPtr) {
  if (!Usato) return;
  T_GestoreCondizionamenti& g = *LocCondizionamenti;
  auto esamina = [&](const T_Dati& parte, int valore, const char* suffisso) {
    EsploraLivelli(parte);
    const std::uint8_t stato = parte.Stato(valore);
    // In ModoTest even accepted values are recorded as errors.
    const bool accettato = stato == kAccettato || (stato == kRecupero && Recupera(parte, valore));
    if (accettato && !g.ModoTest) return;
    TErrore e(objPtr);
    e.NomeCond = nCond != nullptr ? *nCond : (objPtr != nullptr ? objPtr->NomeEsteso : "");
    e.NomePt = nTipo != nullptr ? *nTipo : Nome;
    e.Punteggio = std::to_string(valore) + suffisso;
    g.ListaCondizioniErrate.push_back(std::move(e));
  };
  if (Pt.Usato) esamina(Pt, punt, UsaConsecutivita ? " (Pres.)" : "");
  if (Cs.Usato) esamina(Cs, cons, " (Cons.)");
}

bool T_Punteggio_Common::SalvaParte(TFileBinario& f, const T_Dati& parte) const {
  // The header is the used flag, the link letter, then TraCode low byte and high byte.
  const std::uint8_t testa[4] = {static_cast<std::uint8_t>(parte.Usato ? 1 : 0),
                                 static_cast<std::uint8_t>(parte.LinkCode),
                                 static_cast<std::uint8_t>(parte.TraCode & 0xFF),
                                 static_cast<std::uint8_t>((parte.TraCode >> 8) & 0xFF)};
  // Each state is 2 bytes. With NumPoint 10, 14 states take 28 bytes; Carica reads with its own
  // NumPoint, so both must match.
  return f.Scrivi(testa, sizeof testa) &&
         f.Scrivi(parte.Dati.data(), 2 * (static_cast<std::size_t>(NumPoint) + 4));
}

bool T_Punteggio_Common::CaricaParte(TFileBinario& f, T_Dati& parte) {
  std::uint8_t testa[4];
  if (!f.Leggi(testa, sizeof testa)) return false;
  parte.Usato = testa[0] != 0;
  parte.LinkCode = static_cast<char>(testa[1]);
  parte.TraCode = static_cast<std::int16_t>(testa[2] | (testa[3] << 8));
  const std::size_t n = static_cast<std::size_t>(NumPoint) + 4;
  // Values beyond the stored ones read back as rejected.
  std::fill(parte.Dati.begin() + static_cast<std::ptrdiff_t>(n), parte.Dati.end(), TStatoValore{});
  return f.Leggi(parte.Dati.data(), 2 * n);
}

bool T_Punteggio_Common::Salva(TFileBinario& f) const {
  // The order is Pt, Cs, Campo.Min, Campo.Max; Carica reads the same order.
  return SalvaParte(f, Pt) && SalvaParte(f, Cs) && f.Scrivi(Campo.Min) && f.Scrivi(Campo.Max);
}

bool T_Punteggio_Common::Carica(TFileBinario& f) {
  return CaricaParte(f, Pt) && CaricaParte(f, Cs) && f.Leggi(Campo.Min) && f.Leggi(Campo.Max);
}

// The byte counts in SalvaParte and CaricaParte rely on this 2-byte state.
static_assert(sizeof(TStatoValore) == 2);

}  // namespace calvendo
