#include "model/ListaColonne.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "model/Enumerazione.h"
#include "model/Memoria.h"

namespace calvendo {

std::int64_t ContaColonneSviluppo(const T_Colonna& col, const IAmbienteColonne& ambiente) {
  return ContaColonne(col, ambiente.LunghezzaColonna());
}

double CostoDiColonna(const T_Colonna& col, const IAmbienteColonne& ambiente) {
  return static_cast<double>(ContaColonne(col, 7)) * ambiente.CostoColonna();
}

// ---------------------------------------------------------------------------
// Node pool

P_ListaColonne* TPoolNodi::Alloca() {
  if (liberi_ != nullptr) {
    P_ListaColonne* n = liberi_;
    liberi_ = n->Next;
    n->Next = nullptr;
    return n;
  }
  if (usatiUltimoBlocco_ == kNodiPerBlocco) {
    blocchi_.reserve(blocchi_.size() + 1);
    blocchi_.push_back(std::make_unique_for_overwrite<P_ListaColonne[]>(kNodiPerBlocco));
    usatiUltimoBlocco_ = 0;
  }
  P_ListaColonne* n = &blocchi_.back()[usatiUltimoBlocco_++];
  n->Next = nullptr;
  return n;
}

void TPoolNodi::Libera(P_ListaColonne* nodo) {
  nodo->Next = liberi_;
  liberi_ = nodo;
}

void TPoolNodi::Svuota() {
  blocchi_.clear();
  blocchi_.shrink_to_fit();
  usatiUltimoBlocco_ = kNodiPerBlocco;
  liberi_ = nullptr;
}

void TPoolNodi::Scambia(TPoolNodi& altro) noexcept {
  blocchi_.swap(altro.blocchi_);
  std::swap(usatiUltimoBlocco_, altro.usatiUltimoBlocco_);
  std::swap(liberi_, altro.liberi_);
}

std::size_t TPoolNodi::MemoriaOccupata() const {
  return blocchi_.size() * kNodiPerBlocco * sizeof(P_ListaColonne) +
         blocchi_.capacity() * sizeof(blocchi_[0]);
}

// ---------------------------------------------------------------------------
// Basic operations

T_GestoreListaColonne::T_GestoreListaColonne(IAmbienteColonne& ambiente) : ambiente_(&ambiente) {}

void T_GestoreListaColonne::Avviso(TipoAvviso tipo, const char* testo) const {
  if (IAvvisi* a = ambiente_->Avvisi()) a->Mostra(tipo, testo);
}

void T_GestoreListaColonne::Clear() {
  pool_.Svuota();
  First = nullptr;
  Current = nullptr;
  NumeroDiColonne = 0;
  CostoCalcolato = 0;
  Accorpato = false;
}

void T_GestoreListaColonne::AggiungiColonna(const T_Colonna& col) {
  P_ListaColonne* n = pool_.Alloca();
  n->Col = col;
  if (First == nullptr) {
    First = n;
  } else {
    Current->Next = n;
  }
  Current = n;
  ++NumeroDiColonne;
  CostoCalcolato = 0;
}

bool T_GestoreListaColonne::AggiungiColonnaInizio(const T_Colonna& col) {
  CostoCalcolato = 0;
  P_ListaColonne* n = nullptr;
  try {
    n = pool_.Alloca();
  } catch (const std::bad_alloc&) {
    Clear();
    Avviso(TipoAvviso::Errore, "Memoria Esaurita.");
    return false;
  }
  n->Col = col;
  n->Next = First;
  // Current stays the last node: appending after a head insertion must link
  // after the tail, not after the new head (which would cut the chain).
  if (First == nullptr) Current = n;
  First = n;
  ++NumeroDiColonne;
  return true;
}

void T_GestoreListaColonne::Copia(T_ListaColonne sourceFirst) {
  // Copying a list onto itself must not free the source before reading it.
  for (T_ListaColonne p = First; p != nullptr; p = p->Next) {
    if (p == sourceFirst) {
      T_GestoreListaColonne copia(*ambiente_);
      copia.Copia(sourceFirst);
      Rileva(copia);
      return;
    }
  }
  Clear();
  for (T_ListaColonne p = sourceFirst; p != nullptr; p = p->Next) AggiungiColonna(p->Col);
}

void T_GestoreListaColonne::SviluppaA(const T_Colonna& col, bool clearCol, int lunghezza) {
  CostoCalcolato = 0;
  if (clearCol) Clear();
  // These developments cannot be stopped: nothing sets this flag.
  std::atomic<bool> annulla{false};
  std::int64_t conteggio = 0;
  EnumeraColonne(
      col, lunghezza, [this](const T_Colonna& c) { AggiungiColonna(c); }, conteggio, annulla,
      false);
}

void T_GestoreListaColonne::Sviluppa(const T_Colonna& col, bool clearCol) {
  SviluppaA(col, clearCol, ambiente_->LunghezzaColonna());
}

void T_GestoreListaColonne::SviluppaInSettine(const T_Colonna& col, bool clearCol) {
  SviluppaA(col, clearCol, 7);
}

void T_GestoreListaColonne::Espande() {
  T_GestoreListaColonne espansa(*ambiente_);
  for (T_ListaColonne p = First; p != nullptr; p = p->Next) espansa.Sviluppa(p->Col, false);
  Rileva(espansa);
}

void T_GestoreListaColonne::Rileva(T_GestoreListaColonne& altra) {
  Clear();
  pool_.Scambia(altra.pool_);
  First = std::exchange(altra.First, nullptr);
  Current = std::exchange(altra.Current, nullptr);
  NumeroDiColonne = std::exchange(altra.NumeroDiColonne, 0);
  CostoCalcolato = 0;
  Accorpato = std::exchange(altra.Accorpato, false);
}

double T_GestoreListaColonne::SommaSettine() const {
  double settine = 0;
  for (T_ListaColonne p = First; p != nullptr; p = p->Next) {
    settine += static_cast<double>(ContaColonne(p->Col, 7));
  }
  return settine;
}

bool T_GestoreListaColonne::PrezzataAccorpata() const {
  // Longer columns are played merged, so they are priced on the merged list.
  return ambiente_->LunghezzaColonna() != 7 && ambiente_->AccorpamentoAut();
}

double T_GestoreListaColonne::SettineAccorpate() const {
  T_GestoreListaColonne temporanea(*ambiente_);
  temporanea.Copia(First);
  double indice = 0;
  temporanea.Accorpa(indice);
  return temporanea.SommaSettine();
}

double T_GestoreListaColonne::CalcolaCosto() {
  if (First == nullptr) return 0;
  if (CostoCalcolato != 0) return CostoCalcolato;
  if (PrezzataAccorpata()) {
    CostoCalcolato = SettineAccorpate() * ambiente_->CostoColonna();
    return CostoCalcolato;
  }
  return SommaSettine() * ambiente_->CostoColonna();
}

std::int64_t T_GestoreListaColonne::ColonneSingole() {
  const double prezzo = ambiente_->CostoColonna();
  if (prezzo == 0) {
    // Free settine: count them instead of dividing by zero.
    if (First == nullptr) return 0;
    return static_cast<std::int64_t>(PrezzataAccorpata() ? SettineAccorpate() : SommaSettine());
  }
  // The cost is a whole number of settine times the price; rounding the
  // quotient (rather than cutting it) keeps a product such as 3 x 0.1 from
  // reading as 2.999... settine.
  return std::llround(CalcolaCosto() / prezzo);
}

bool T_GestoreListaColonne::DistanzaMinima(const T_Colonna& col, int dist) const {
  for (T_ListaColonne p = First; p != nullptr; p = p->Next) {
    if (DistanzaColonne(col, p->Col) < dist) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Column file

bool T_GestoreListaColonne::SalvaSuFile(const std::filesystem::path& nome,
                                        std::string* errore) const {
  return SalvaInSicurezza(
      nome, [this](TFileBinario& f) { return SalvaSuFileSN(f); }, errore);
}

bool T_GestoreListaColonne::SalvaSuFileSN(TFileBinario& f) const {
  for (T_ListaColonne p = First; p != nullptr; p = p->Next) {
    if (!f.Scrivi(p->Col)) return false;
  }
  return true;
}

namespace {

bool ColonnaBenFormata(const T_Colonna& c) {
  for (int p = 1; p <= kNumeroPosizioni; ++p) {
    const unsigned m = c.Maschera(p);
    if (m == 0) continue;
    if (!PosizioneConPartita(p) || (p <= 20 && m > 7)) return false;
  }
  return true;
}

}  // namespace

bool T_GestoreListaColonne::CaricaDaFile(TFileBinario& f, bool sviluppo, std::string* errore) {
  auto fallito = [&](const std::string& motivo) {
    if (errore != nullptr) *errore = motivo;
    return false;
  };
  auto letturaFallita = [&]() {
    Avviso(TipoAvviso::Informazione, "Errore di lettura sul file. Impossibile leggere le colonne.");
    return fallito("errore di lettura sul file colonnare");
  };
  const int lunghezza = ambiente_->LunghezzaColonna();
  const std::int64_t massimo = ambiente_->ColonneMassime();

  // First pass: every record is whole and sound, and the columns it makes
  // fit in memory. The count is known before any column is made, so a file
  // that would need more memory than the machine has is refused at once.
  const std::int64_t inizio = f.Posizione();
  std::int64_t record = 0;
  std::int64_t totale = 0;
  while (true) {
    T_Colonna col;
    if (!f.Leggi(col)) {
      if (f.ErroreLettura()) return letturaFallita();
      if (f.UltimaLettura() != 0) {
        return fallito("file colonnare troncato: l'ultima colonna è incompleta (" +
                       std::to_string(f.UltimaLettura()) + " byte su " +
                       std::to_string(sizeof(T_Colonna)) + ")");
      }
      break;
    }
    ++record;
    if (sviluppo) {
      // A record with marks where no match is, or with bits that are no
      // sign, is damaged.
      if (!ColonnaBenFormata(col)) {
        return fallito("colonna " + std::to_string(record) + " danneggiata");
      }
      totale += ContaColonne(col, lunghezza);
    } else {
      ++totale;
    }
  }
  // The whole file is counted, so the user learns how many were asked for.
  if (totale > massimo) return fallito(MessaggioMemoriaEsaurita(totale, massimo));

  // Second pass: the columns go into a new list, which replaces this one only
  // when the whole file is in.
  if (!f.Posiziona(inizio)) return letturaFallita();
  T_GestoreListaColonne nuova(*ambiente_);
  try {
    for (std::int64_t i = 0; i < record; ++i) {
      T_Colonna col;
      if (!f.Leggi(col)) return letturaFallita();
      if (sviluppo) {
        nuova.Sviluppa(col, false);
      } else {
        nuova.AggiungiColonna(col);
      }
    }
  } catch (const std::bad_alloc&) {
    Avviso(TipoAvviso::Errore, "Memoria Esaurita.");
    return fallito("Memoria Esaurita.");
  }
  Rileva(nuova);
  return true;
}

bool T_GestoreListaColonne::CaricaDaPercorso(const std::filesystem::path& nome,
                                             std::string* errore) {
  TFileBinario f;
  if (!f.Apri(nome, TFileBinario::Modo::Lettura)) {
    if (errore != nullptr) *errore = "impossibile aprire " + nome.string();
    return false;
  }
  std::string motivo;
  if (!CaricaDaFile(f, false, &motivo)) {
    if (errore != nullptr) *errore = motivo + ": " + nome.string();
    return false;
  }
  return true;
}

bool T_GestoreListaColonne::ImpostaDaPercorso(const std::filesystem::path& nome,
                                              std::string* errore, bool* annullato) {
  if (annullato != nullptr) *annullato = false;
  if (!CaricaDaPercorso(nome, errore)) return false;
  double indice = 0;
  Accorpa(indice);
  if (indice != -1) return true;
  if (annullato != nullptr) *annullato = true;
  if (errore != nullptr) *errore = "accorpamento interrotto: " + nome.string();
  return false;
}

bool T_GestoreListaColonne::ImpostaDaMemoria(T_ListaColonne sourceFirst) {
  Copia(sourceFirst);
  double indice = 0;
  Accorpa(indice);
  return indice != -1;
}

// ---------------------------------------------------------------------------
// Merging
//
// The merge walks the list with an anchor: every later node that differs from
// the anchor in exactly one position is folded into it (the anchor's mask at
// that position takes the other's marks) and removed; the walk goes on from
// the node after the removed one, comparing with the anchor as it now is.
// Then the anchor moves on. Passes repeat until one merges nothing.
//
// Comparing the anchor with every later node is quadratic. The same result is
// reached by looking the candidates up: a node differs from the anchor only at
// position p exactly when both have the same content outside p. Each node gets,
// per position p, a hash of its content without p; per pass, a table per
// position sorted by (hash, list order) finds the first later node with the
// anchor's hash in a binary search. A hash match is only a candidate: the
// columns themselves are compared before merging, so the result is exactly the
// walk's, node for node.

namespace {

inline std::uint64_t Mescola(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

inline std::uint64_t Contributo(int pos, unsigned maschera) {
  return Mescola((static_cast<std::uint64_t>(pos) << 16) | maschera);
}

// True when b differs from a at position p and nowhere else.
inline bool DiversaSoloIn(const T_Colonna& a, const T_Colonna& b, int p) {
  if (a.Maschera(p) == b.Maschera(p)) return false;
  T_Colonna x = a;
  x.ImpostaMaschera(p, b.Maschera(p));
  return std::memcmp(&x, &b, sizeof(T_Colonna)) == 0;
}

struct TVoce {
  std::uint64_t chiave;
  std::uint32_t indice;
  bool operator<(const TVoce& o) const {
    return chiave != o.chiave ? chiave < o.chiave : indice < o.indice;
  }
};

}  // namespace

bool T_GestoreListaColonne::PassoAccorpamento(int passo, IProgresso* progresso, bool& interrotto) {
  constexpr std::uint32_t kNessuno = UINT32_MAX;
  interrotto = false;

  std::vector<P_ListaColonne*> nodi;
  nodi.reserve(static_cast<std::size_t>(NumeroDiColonne));
  for (T_ListaColonne p = First; p != nullptr; p = p->Next) nodi.push_back(p);
  const auto n = static_cast<std::uint32_t>(nodi.size());

  // Positions that no column plays stay empty through the whole merge.
  std::vector<int> attive;
  for (int pos = 1; pos <= kNumeroPosizioni; ++pos) {
    for (P_ListaColonne* nodo : nodi) {
      if (nodo->Col.Maschera(pos) != 0) {
        attive.push_back(pos);
        break;
      }
    }
  }

  std::vector<std::uint64_t> hash(n, 0);
  for (std::uint32_t i = 0; i < n; ++i) {
    for (int pos : attive) hash[i] += Contributo(pos, nodi[i]->Col.Maschera(pos));
  }
  std::vector<std::vector<TVoce>> tabelle(attive.size());
  for (std::size_t k = 0; k < attive.size(); ++k) {
    auto& t = tabelle[k];
    t.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) {
      t[i] = {hash[i] - Contributo(attive[k], nodi[i]->Col.Maschera(attive[k])), i};
    }
    std::sort(t.begin(), t.end());
  }

  std::vector<std::uint32_t> succ(n), prec(n);
  std::vector<std::uint8_t> vivo(n, 1);
  for (std::uint32_t i = 0; i < n; ++i) {
    succ[i] = i + 1 < n ? i + 1 : kNessuno;
    prec[i] = i > 0 ? i - 1 : kNessuno;
  }

  bool cambiato = false;
  std::int64_t contatoreAncore = 0;
  for (std::uint32_t ancora = 0; ancora != kNessuno; ancora = succ[ancora]) {
    T_Colonna& a = nodi[ancora]->Col;
    std::uint64_t hA = hash[ancora];
    std::uint32_t cursore = ancora;
    while (true) {
      std::uint32_t migliore = kNessuno;
      int posMigliore = 0;
      for (std::size_t k = 0; k < attive.size(); ++k) {
        const int pos = attive[k];
        const TVoce cerca{hA - Contributo(pos, a.Maschera(pos)), cursore + 1};
        const auto& t = tabelle[k];
        for (auto it = std::lower_bound(t.begin(), t.end(), cerca);
             it != t.end() && it->chiave == cerca.chiave && it->indice < migliore; ++it) {
          if (vivo[it->indice] && DiversaSoloIn(a, nodi[it->indice]->Col, pos)) {
            migliore = it->indice;
            posMigliore = pos;
            break;
          }
        }
      }
      if (migliore == kNessuno) break;

      // Fold the node into the anchor and unlink it.
      const unsigned vecchia = a.Maschera(posMigliore);
      const unsigned nuova = vecchia | nodi[migliore]->Col.Maschera(posMigliore);
      a.ImpostaMaschera(posMigliore, nuova);
      hA += Contributo(posMigliore, nuova) - Contributo(posMigliore, vecchia);
      const std::uint32_t p = prec[migliore];
      const std::uint32_t s = succ[migliore];
      nodi[p]->Next = s != kNessuno ? nodi[s] : nullptr;
      succ[p] = s;
      if (s != kNessuno) prec[s] = p;
      if (Current == nodi[migliore]) Current = nodi[p];
      vivo[migliore] = 0;
      pool_.Libera(nodi[migliore]);
      --NumeroDiColonne;
      cambiato = true;
      cursore = migliore;
    }
    hash[ancora] = hA;

    ++contatoreAncore;
    if (progresso != nullptr) {
      progresso->Riporta(passo, 100.0 * static_cast<double>(contatoreAncore) /
                                    static_cast<double>(std::max(NumeroDiColonne, 1)));
      progresso->ElaboraMessaggi();
      if (progresso->Annullato()) {
        interrotto = true;
        return cambiato;
      }
    }
  }
  return cambiato;
}

void T_GestoreListaColonne::Accorpa(double& indAccorpamento) {
  if (!ambiente_->AccorpamentoAut()) return;
  IProgresso* progresso = ambiente_->ProgressoAccorpamento();
  const std::int32_t n0 = NumeroDiColonne;
  if (progresso != nullptr) progresso->Inizia("Accorpamento in corso...");
  CostoCalcolato = 0;

  int passo = 1;
  bool cambiato = true;
  while (NumeroDiColonne > 1 && cambiato) {
    if (progresso != nullptr) progresso->Riporta(passo, 0);
    bool interrotto = false;
    cambiato = PassoAccorpamento(passo, progresso, interrotto);
    if (interrotto) {
      // The partial merge stays: it still holds the same single columns.
      indAccorpamento = -1;
      progresso->Termina();
      return;
    }
    if (progresso != nullptr) progresso->Riporta(passo, 100);
    ++passo;
  }
  // An empty list has nothing to compress: its ratio is 1.
  indAccorpamento = NumeroDiColonne > 0 ? static_cast<double>(n0) / NumeroDiColonne : 1.0;
  Accorpato = true;
  if (progresso != nullptr) progresso->Termina();
}

}  // namespace calvendo
