// The game's reduction engine.
#include "reduction/RidEngineCalvendo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace calvendo {

namespace {

// The game's reduction engine builds on the generic one. ImportaColonne stores every candidate
// record before every target record, as raw byte arrays. CopreByte decides whether a candidate
// covers a target. Coverage lists come either from a scan of all targets per candidate, or in bulk
// from an index built once from Colonne and TipoColonne. The engine also sets its own tuning
// parameters, reports progress through Form, and EsportaColonne turns MigliorRiduttore back into
// records. ImportaColonne must run before CercaCoperture and RiduciAMassimaCoperura.
T_Colonna ComeColonna(const TColonnaGenerica& c) {
  T_Colonna col{};
  std::memcpy(&col, c.data(), sizeof(T_Colonna));
  return col;
}

// The byte array is exactly sizeof(T_Colonna) long, so ComeColonna can copy the same number of
// bytes back out.
TColonnaGenerica ComeGenerica(const T_Colonna& col) {
  TColonnaGenerica c(sizeof(T_Colonna));
  std::memcpy(c.data(), &col, sizeof(T_Colonna));
  return c;
}

// Sign bytes of positions 1-10 and 11-20 are bytes 0-9 and 10-19 of the
// record; result words of positions 21-30 are the little-endian words at
// bytes 20, 22, ... 38.
bool CopreByte(const std::uint8_t* c, const std::uint8_t* t) {
  // Only nonzero bytes can match, so a zero in the candidate never counts even when the target
  // holds zero there.
  int s1 = 0;
  for (int k = 0; k < 10; ++k) {
    if (c[k] != 0 && c[k] == t[k]) ++s1;
  }
  // A candidate that matches in only 2 of positions 1-10 is rejected here, before the other groups
  // are read.
  if (s1 < 3) return false;
  int s2 = 0;
  for (int k = 10; k < 20; ++k) {
    if (c[k] != 0 && c[k] == t[k]) ++s2;
  }
  if (s2 < 3) return false;
  // A word counts when either of its bytes is nonzero and both bytes equal the target's. The first
  // such word among the ten is enough.
  for (int k = 20; k < 40; k += 2) {
    if ((c[k] != 0 || c[k + 1] != 0) && c[k] == t[k] && c[k + 1] == t[k + 1]) return true;
  }
  return false;
}

}  // namespace

// Reads both records as raw bytes, so free records are judged by the same rule that Copre applies
// to stored columns.
bool TRidEngineCalvendo::CopreColonna(const T_Colonna& candidata, const T_Colonna& daCoprire) {
  std::uint8_t c[sizeof(T_Colonna)];
  std::uint8_t t[sizeof(T_Colonna)];
  std::memcpy(c, &candidata, sizeof c);
  std::memcpy(t, &daCoprire, sizeof t);
  return CopreByte(c, t);
}

bool TRidEngineCalvendo::Copre(std::int32_t indCand, std::int32_t indDaCopr) const {
  return CopreByte(Colonne[static_cast<std::size_t>(indCand)].data(),
                   Colonne[static_cast<std::size_t>(indDaCopr)].data());
}

// Targets are scanned only from NumeroDiColonneCandidate up, because ImportaColonne places every
// target after every candidate. The list therefore comes out in ascending index order.
void TRidEngineCalvendo::CercaColonneCoperte(std::int32_t ind) {
  BufferColonneCoperte.clear();
  BufferColonneCoperte.reserve(100);
  const auto n = static_cast<std::int32_t>(Colonne.size());
  for (std::int32_t t = NumeroDiColonneCandidate; t < n; ++t) {
    if (!Copre(ind, t)) continue;
    // Capacity grows by 100 entries at a time instead of the vector's own growth.
    if (BufferColonneCoperte.size() == BufferColonneCoperte.capacity()) {
      BufferColonneCoperte.reserve(BufferColonneCoperte.capacity() + 100);
    }
    BufferColonneCoperte.push_back(t);
  }
  ColonneCoperte[static_cast<std::size_t>(ind)] = BufferColonneCoperte;
}

// The index is built at most once per import, and a build that leaves it not ready is not tried
// again. ImportaColonne clears indiceProvato_.
bool TRidEngineCalvendo::IndicePronto() {
  if (!indiceProvato_) {
    indiceProvato_ = true;
    indice_.Costruisci(Colonne, TipoColonne);
  }
  return indice_.Pronto();
}

TRidEngineGenerico::TEsitoBlocco TRidEngineCalvendo::CercaCopertureInBlocco() {
  if (!IndicePronto()) return TEsitoBlocco::NonGestito;
  const auto n = static_cast<std::int32_t>(Colonne.size());
  // Clamped at zero so that an import with no targets gives no negative count.
  const std::int64_t bersagli = std::max<std::int64_t>(n - NumeroDiColonneCandidate, 0);
  try {
    // First the length of every list, so that each is allocated once at its
    // size; then the lists. A target can meet the same candidate through
    // several settine: it enters the list once.
    std::vector<std::int32_t> lunghezze(Colonne.size(), 0);
    // ultimo[c] holds the last target counted for candidate c. Targets are visited in ascending
    // order, so any repeat of the same target is the list's last element in both rounds.
    std::vector<std::int32_t> ultimo(Colonne.size(), -1);
    for (int giro = 0; giro < 2; ++giro) {
      for (std::int32_t t = NumeroDiColonneCandidate; t < n; ++t) {
        const auto b = static_cast<std::size_t>(t);
        if (giro == 0) {
          indice_.PerOgniCandidata(b, [&](std::int32_t c) {
            std::int32_t& u = ultimo[static_cast<std::size_t>(c)];
            if (u == t) return;
            u = t;
            ++lunghezze[static_cast<std::size_t>(c)];
          });
        } else {
          indice_.PerOgniCandidata(b, [&](std::int32_t c) {
            std::vector<std::int32_t>& l = ColonneCoperte[static_cast<std::size_t>(c)];
            if (l.empty() || l.back() != t) l.push_back(t);
          });
        }
        // Progress, the stop button and the memory load every 100 targets.
        const std::int64_t fatti = t - NumeroDiColonneCandidate + 1;
        if (fatti % 100 == 0) {
          // The two rounds together are scaled onto 0..NumeroDiColonneCandidate, the range
          // NotificaContinua measures. For example, 1000 candidates and 400 targets, round 1,
          // fatti 200, gives 1000*(400+200)/800 = 750. fatti reaching 100 means bersagli is at
          // least 100, so the division is never by zero.
          NumColConCoperturaImpostata = static_cast<std::int32_t>(
              (static_cast<std::int64_t>(NumeroDiColonneCandidate) * (giro * bersagli + fatti)) /
              (2 * bersagli));
          NotificaContinua();
          if (Annulla()) return TEsitoBlocco::Annullato;
          if (CaricoMemoria() > 90) return TEsitoBlocco::MemoriaScarsa;
        }
      }
      if (giro == 0) {
        for (std::size_t c = 0; c < Colonne.size(); ++c) {
          if (!ContieneTipo(static_cast<std::int32_t>(c), kTipoCandidata)) continue;
          // Swapping with an empty vector drops any earlier list before reserving the exact length
          // counted.
          std::vector<std::int32_t>().swap(ColonneCoperte[c]);
          ColonneCoperte[c].reserve(static_cast<std::size_t>(lunghezze[c]));
        }
      }
    }
  } catch (const std::bad_alloc&) {
    // Running out of memory in either round is reported as low memory, and CercaCoperture then
    // falls back to on-the-fly coverage.
    return TEsitoBlocco::MemoriaScarsa;
  }
  return TEsitoBlocco::Completato;
}

bool TRidEngineCalvendo::ContaCandidateCheCoprono(std::span<const std::int32_t> bersagli,
                                                  std::vector<std::int32_t>& conteggi) {
  if (!IndicePronto()) return false;
  // Here no candidate can be met twice for one target, so no visit marks are needed.
  if (indice_.UnaSettinaPerCandidata()) {
    for (const std::int32_t t : bersagli) {
      indice_.PerOgniCandidata(static_cast<std::size_t>(t),
                               [&](std::int32_t c) { ++conteggi[static_cast<std::size_t>(c)]; });
    }
    return true;
  }
  // A longer candidate can share several settine with one target: it
  // counts once. vista_ holds, per candidate, the number of the last visit
  // that met it.
  if (vista_.size() != Colonne.size()) vista_.assign(Colonne.size(), 0);
  for (const std::int32_t t : bersagli) {
    // When the visit counter wraps to 0, every mark is cleared and counting restarts at 1, because
    // 0 is the value of an unmarked entry.
    if (++visita_ == 0) {
      std::fill(vista_.begin(), vista_.end(), 0);
      visita_ = 1;
    }
    indice_.PerOgniCandidata(static_cast<std::size_t>(t), [&](std::int32_t c) {
      std::uint32_t& v = vista_[static_cast<std::size_t>(c)];
      if (v == visita_) return;
      v = visita_;
      ++conteggi[static_cast<std::size_t>(c)];
    });
  }
  return true;
}

// With a ranking width of 1, each construction round adds only the single best candidate. The
// number of columns removed per attempt is a random draw below a shrinking fraction of the
// reducer. For example, 300 columns give b = 100 and a draw in 0..99.
void TRidEngineCalvendo::ImpostaParametriMaxCop() {
  MaxCopAmmissibileInCreazioneClassifica = 2;
  MinColRappInClassifica = 2;
  AmpiezzaClassifica = 1;
  const auto n = static_cast<std::int32_t>(RiduttoreCorrente.size());
  std::int32_t b = 0;
  if (n < 200) {
    b = n / 2;
  } else if (n < 400) {
    b = n / 3;
  } else if (n < 600) {
    b = n / 4;
  } else if (n < 800) {
    b = n / 5;
  } else if (n < 1400) {
    b = n / 7;
  } else {
    b = n / 10;
  }
  NumColConBassoApportoDaEliminare = EstraiRiduzione(b);
}

void TRidEngineCalvendo::NotificaContinua() {
  if (Form == nullptr) return;
  double p = 0.0;
  // During the coverage search, progress is the share of candidates done, capped at 100.
  if (FaseCorrente == kFaseCoperture) {
    if (NumeroDiColonneCandidate > 0) {
      p = 100.0 * NumColConCoperturaImpostata / NumeroDiColonneCandidate;
    }
    if (p > 100.0) p = 100.0;
  } else if (FaseCorrente == kFaseCostruzione) {
    // During construction, progress is the share of targets already covered.
    if (ColonneDaCoprire > 0) p = 100.0 * (ColonneDaCoprire - ColonneScoperte) / ColonneDaCoprire;
  } else {
    return;
  }
  p = std::round(p);
  // The gauge only moves forward.
  if (p > percentuale_ || p >= 100.0) {
    percentuale_ = p;
    Form->Riporta(FaseCorrente, p);
  }
}

void TRidEngineCalvendo::NotificaStato() {
  if (Form == nullptr) return;
  switch (FaseCorrente) {
    case kFaseImportazione:
    case kFaseCoperture:
      percentuale_ = 0.0;
      Form->Inizia("Preparazione all'autoriduzione...");
      Form->Riporta(FaseCorrente, 0.0);
      break;
    case kFaseCostruzione:
      percentuale_ = 0.0;
      Form->Inizia("Autoriduzione in corso...");
      Form->Riporta(FaseCorrente, 0.0);
      break;
    case kFaseOttimizzazione:
      // Attempts 0 and 1 only show the title. Later attempts report their share of the total. For
      // example, attempt 10 of 50 gives 20, reported when it rises or on the last attempt.
      if (CurrTentativoOttimizzazione <= 1) {
        Form->Inizia("Ottimizzazione in corso...");
      } else if (MaxTentativiOttimizzazione > 0) {
        const double p =
            std::round(100.0 * CurrTentativoOttimizzazione / MaxTentativiOttimizzazione);
        if (p > percentuale_ || CurrTentativoOttimizzazione == MaxTentativiOttimizzazione - 1) {
          percentuale_ = p;
          Form->Riporta(FaseCorrente, p);
        }
      }
      break;
    case kFaseFinita:
      Form->Riporta(FaseCorrente, 100.0);
      break;
    default:
      break;
  }
}

// For example, copertura 95 with 1000 targets leaves 50 uncovered, and 100 or more leaves none.
// The 64-bit product keeps large counts from overflowing.
std::int32_t TRidEngineCalvendo::DaLasciareScoperte(std::int32_t copertura,
                                                    std::int32_t daCoprire) {
  if (copertura >= 100) return 0;
  return static_cast<std::int32_t>((static_cast<std::int64_t>(100 - copertura) * daCoprire) / 100);
}

void TRidEngineCalvendo::ImportaColonne(const T_GestoreListaColonne& colonneCandidate,
                                        const T_GestoreListaColonne& colonneDaCop,
                                        std::int32_t copertura) {
  FaseCorrente = kFaseImportazione;
  TempoInizioAutoriduzione = Adesso();
  NumeroDiColonneCandidate = colonneCandidate.NumeroDiColonne;
  ColonneDaCoprire = colonneDaCop.NumeroDiColonne;
  NotificaStato();

  const std::size_t totale = static_cast<std::size_t>(NumeroDiColonneCandidate) +
                             static_cast<std::size_t>(ColonneDaCoprire);
  Colonne.clear();
  Colonne.reserve(totale);
  TipoColonne.clear();
  TipoColonne.reserve(totale);
  // Candidates go first and targets after; CercaColonneCoperte and CercaCopertureInBlocco start
  // their target loops at NumeroDiColonneCandidate on this layout.
  for (T_ListaColonne p = colonneCandidate.First; p != nullptr; p = p->Next) {
    Colonne.push_back(ComeGenerica(p->Col));
    TipoColonne.push_back(kTipoCandidata);
  }
  for (T_ListaColonne p = colonneDaCop.First; p != nullptr; p = p->Next) {
    Colonne.push_back(ComeGenerica(p->Col));
    TipoColonne.push_back(kTipoDaCoprire);
  }
  // The counts follow the lists actually read.
  NumeroDiColonneCandidate = 0;
  for (const std::uint8_t t : TipoColonne) {
    if (t == kTipoCandidata) ++NumeroDiColonneCandidate;
  }
  ColonneDaCoprire = static_cast<std::int32_t>(Colonne.size()) - NumeroDiColonneCandidate;
  // Empty lists and zero counts, as the base engine's calling order requires. Resetting
  // indiceProvato_ makes the next bulk search build its index from these columns.
  ColonneCoperte.assign(Colonne.size(), {});
  CopertureRicevute.assign(Colonne.size(), 0);
  indiceProvato_ = false;
  ColonneDaLasciareScoperte = DaLasciareScoperte(copertura, ColonneDaCoprire);
  ColonneScoperte = ColonneDaCoprire;
}

void TRidEngineCalvendo::EsportaColonne(T_GestoreListaColonne& gestoreColonne) const {
  gestoreColonne.Clear();
  // The records come out in the order of the best reducer.
  for (const TPosRiduttore& p : MigliorRiduttore) {
    gestoreColonne.AggiungiColonna(ComeColonna(Colonne[static_cast<std::size_t>(p.Ind)]));
  }
}

}  // namespace calvendo
