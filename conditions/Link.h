// Links: allowances of errors that let a column pass conditions it does not
// satisfy. A value in recovery at level L of link X passes when link X has
// made fewer than L recoveries at level L in this column; after all
// conditions, each link in use judges its total of recoveries, and all links
// together judge the sum of their totals.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "archive/FrequenzeRitardi.h"
#include "conditions/Errore.h"
#include "conditions/Punteggio.h"
#include "model/FileBinario.h"

namespace calvendo {

class T_Link_Common;

// One link.
class T_RecCondizioni_Common {
 public:
  T_RecCondizioni_Common(char letra, T_Link_Common* link, T_GestoreCondizionamenti* cnd);

  std::array<std::int32_t, 256> AppErroriLivello{};
  std::array<std::int32_t, 256> ErroriLivello{};  // recoveries at each level 1..255 (0 unused)
  T_FrequenzeRitardi ColonneFiltrateLiv;          // refusals by a level, by level
  T_FrequenzeRitardi ColonneFiltrateT;            // refusals by the total, by total
  T_Punteggio ErroriTotaliAmmessi;                // accepted totals of this link
  std::int32_t AppErrTotCorrenti = 0;
  std::int32_t ErrTotCorrenti = 0;
  TEsameTraLink CercaLink;
  std::int32_t ColonneEsaminate = 0;
  char LinkCode;

  // One recovery at level L: true while the level still tolerates it.
  bool RecuperaErrore(int livello) {
    const int l = livello & 0xFF;
    ++ErroriLivello[static_cast<std::size_t>(l)];
    ++ErrTotCorrenti;
    ++ColonneEsaminate;
    if (ErroriLivello[static_cast<std::size_t>(l)] <= l) return true;
    ColonneFiltrateLiv.AggiungePunteggio(l, 0, true);
    return false;
  }
  bool ErroriTotaliValidi();
  void Azzera() {
    ErroriLivello.fill(0);
    ErrTotCorrenti = 0;
  }
};

class T_Link_Common {
 public:
  T_Link_Common() = default;
  // Creates the 26 links bound to the manager.
  void Alloca(T_GestoreCondizionamenti* cnd);

  std::array<std::unique_ptr<T_RecCondizioni_Common>, 26> RecPtr;
  std::string LinkUtilizzati;  // letters of the links in use, alphabetical
  T_FrequenzeRitardi ColonneFiltrateLinks;
  std::unique_ptr<T_Punteggio> ErroriTotaliAmmessiLinks;  // "Errori Ammessi in Totale"
  std::int32_t ErrTotCorrentiLinks = 0;
  std::int32_t AppErrTotCorrentiLinks = 0;
  bool LinksModificato = false;
  bool AlmenoUno = false;
  std::int32_t MaxErroriLinks = 0;
  std::array<std::array<bool, 256>, 26> LivelliUtilizzati{};
  T_GestoreCondizionamenti* LocCondizionamenti = nullptr;

  // The link of a letter; null for anything but 'A'..'Z'.
  T_RecCondizioni_Common* Rec(char lettera) const {
    return lettera >= 'A' && lettera <= 'Z' ? RecPtr[static_cast<std::size_t>(lettera - 'A')].get()
                                            : nullptr;
  }

  // Preparation, in this order.
  void ImpostaLinkUtilizzati();
  void ResetColonneEsaminate();
  void ImpostaUsato();

  // Per column: zero the counters of the links in use.
  void AzzeraContatoriLink(bool modoTest);
  bool ControllaErroriTotaliLink();
  void PushError();
  void PopError();
  void Debug();

  bool Salva(TFileBinario& f) const;
  bool Carica(TFileBinario& f);
  // The settings the link dialog edits: the 27 totals sets and LinksModificato.
  void CopiaImpostazioni(const T_Link_Common& s);
};

// A super link judges the sum of the recoveries made at chosen levels of
// chosen links.
class T_SuperLink_Common {
 public:
  T_SuperLink_Common(int numero, T_GestoreCondizionamenti* cnd, T_Link_Common* lk);

  T_Punteggio Livelli;        // "Livelli": the levels counted
  T_Punteggio ErroriAmmessi;  // "Errori": accepted sums
  std::array<bool, 26> LinkSelezionate{};
  T_Link_Common* LocLink;
  T_GestoreCondizionamenti* LocCondizionamenti;
  int NumeroSuperLink;
  bool Usato = false;
  bool Attivo = true;
  T_FrequenzeRitardi ColonneFiltrate;

  int Punti() const;
  bool ErroriValidi();
  void ImpostaUsato();
  void Debug();
  void Copia(const T_SuperLink_Common& s);
  bool Salva(TFileBinario& f) const;
  bool Carica(TFileBinario& f);
};

class T_GestoreSuperlink_Common {
 public:
  T_GestoreSuperlink_Common(T_Link_Common* lk, T_GestoreCondizionamenti* cnd);

  std::vector<std::unique_ptr<T_SuperLink_Common>> ListaSuperLink;  // never empty
  T_Link_Common* LocLink;
  T_GestoreCondizionamenti* LocCondizionamenti;
  bool Attivo = true;
  bool AlmenoUno = false;

  void ResetColonneEsaminate();
  void ImpostaUsato();
  bool ErroriValidi() {
    if (!Attivo || daGiudicare_ == 0) return true;
    return GiudicaTutti();
  }
  void Debug();
  void Copia(const T_GestoreSuperlink_Common& s);
  void AggiungiSuperLink();
  bool Salva(TFileBinario& f) const;
  bool Carica(TFileBinario& f);

 private:
  bool GiudicaTutti();
  // Super links whose "Errori" set is in use (the others accept every sum);
  // counted at preparation.
  int daGiudicare_ = 0;
};

}  // namespace calvendo
