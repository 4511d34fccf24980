// Score sets: for every value 0..NumPoint of one measure, and of its longest
// run (its consecutive count), one of three states: rejected, accepted, or
// tolerated as an error that a link may recover at a level.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/FileBinario.h"

namespace calvendo {

class T_Cond_Common;
class T_GestoreCondizionamenti;
class T_Link_Common;
class TEsameTraLink;

// Value states.
inline constexpr std::uint8_t kRifiutato = 0;  // the value is rejected
inline constexpr std::uint8_t kAccettato = 1;  // accepted
inline constexpr std::uint8_t kRecupero = 2;   // an error a link may recover at the value's level

inline constexpr int kMassimoValorePunteggio = 1010;

struct T_Campo {
  std::int16_t Min = 1;
  std::int16_t Max = 0;
  friend bool operator==(const T_Campo&, const T_Campo&) = default;
};

struct TStatoValore {
  std::uint8_t Stato = kRifiutato;
  std::uint8_t Livello = 0;  // recovery level 1..255
  friend bool operator==(const TStatoValore&, const TStatoValore&) = default;
};

// One part of a score set (the points or the consecutives).
struct T_Dati {
  bool Usato = false;        // some value has a non-zero state (recomputed)
  char LinkCode = 'A';       // the link that counts this part's recoveries
  std::int16_t TraCode = 0;  // TRA group 1..30 the value is added to; 0 none
  std::array<TStatoValore, kMassimoValorePunteggio + 1> Dati{};

  std::uint8_t Stato(int v) const {
    return v >= 0 && v <= kMassimoValorePunteggio ? Dati[static_cast<std::size_t>(v)].Stato
                                                  : kRifiutato;
  }
  friend bool operator==(const T_Dati&, const T_Dati&) = default;
};

class T_Punteggio_Common {
 public:
  T_Punteggio_Common(int minP, int nP, int campoMax, std::string nomePt, bool usaCons,
                     T_Link_Common* lk, T_GestoreCondizionamenti* cnd);
  virtual ~T_Punteggio_Common() = default;
  T_Punteggio_Common(const T_Punteggio_Common&) = default;
  T_Punteggio_Common& operator=(const T_Punteggio_Common&) = default;

  bool UsaConsecutivita;
  T_Campo Campo;
  T_Dati Pt;
  T_Dati Cs;
  bool Usato = false;
  std::int16_t MinPoint;
  std::int16_t NumPoint;
  std::string Nome;
  T_Link_Common* LocLink;
  T_GestoreCondizionamenti* LocCondizionamenti;

  void Clear();
  void ClearPtOCs(bool pt);
  // Copies what the user set; the links and manager stay this set's own.
  void Copia(const T_Punteggio_Common& s);

  void CalcolaUsato(bool& ptCsUsato, bool& ptUsato, bool& csUsato, bool att) const;
  void ImpostaUsato(bool att);

  // Sets the state of one value of a part (editors and tests).
  void ImpostaStato(bool pt, int valore, std::uint8_t stato, std::uint8_t livello = 0);

  // The verdict on a measure (Punt) and its consecutive count (Cons). A value
  // in recovery passes only when its link still tolerates one more error at
  // its level; the first refusal answers at once.
  bool VerificaPunteggio(int punt, int cons) {
    if (!Usato) return true;
    if (Pt.Usato && !VerificaParte(Pt, punt)) return false;
    if (Cs.Usato && !VerificaParte(Cs, cons)) return false;
    return true;
  }

  // Counts the measured pair in the twin counters of the manager.
  void AggiungePunteggioGemello(int punti, int cons);
  // Reports this set to a usage search.
  void AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr,
                       std::string_view quale, char link, int tra);
  // Appends the entries that explain the verdict on (Punt, Cons). nCond and
  // nTipo replace the condition's extended name and the set's name when given.
  void DebugPunteggio(int punt, int cons, const std::string* nCond, const std::string* nTipo,
                      T_Cond_Common* objPtr);

  bool UsaRecuperi(const T_Dati& parte) const;
  void EsploraLivelli(const T_Dati& parte);
  virtual bool CampoDiDefault(bool /*tipoPariDispari*/) const { return true; }

  // The record: each part as Usato, LinkCode, TraCode and the states and
  // levels of values 0..NumPoint+3; then Campo. 4 x NumPoint + 28 bytes.
  bool Salva(TFileBinario& f) const;
  bool Carica(TFileBinario& f);
  std::size_t DimensioneRecord() const { return 4u * static_cast<std::size_t>(NumPoint) + 28u; }

 private:
  bool VerificaParte(const T_Dati& parte, int valore) {
    const std::uint8_t stato = parte.Stato(valore);
    if (stato == kAccettato) return true;
    return stato == kRecupero && Recupera(parte, valore);
  }
  // One recovery at the value's level on the part's link.
  bool Recupera(const T_Dati& parte, int valore);
  bool SalvaParte(TFileBinario& f, const T_Dati& parte) const;
  bool CaricaParte(TFileBinario& f, T_Dati& parte);
};

class T_Punteggio : public T_Punteggio_Common {
 public:
  using T_Punteggio_Common::T_Punteggio_Common;
  // Adds the measured pair to the TRA groups the parts are tagged with.
  void AggiungePunteggioTra(int punti, int cons);
  // A set whose field keeps the range 1..20.
  bool CampoDiDefault(bool tipoPariDispari) const override;
};

}  // namespace calvendo
