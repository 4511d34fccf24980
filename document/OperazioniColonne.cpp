#include "document/OperazioniColonne.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "model/FileBinario.h"
#include "model/Memoria.h"

namespace calvendo {

namespace {
constexpr std::size_t kPaginaGrande = std::size_t{2} << 20;
constexpr std::size_t kSogliaBloccoGrande = std::size_t{4} << 20;
}  // namespace

void* AllocaBloccoGrande(std::size_t byte) {
  if (byte < kSogliaBloccoGrande) return ::operator new(byte);
  const std::size_t arrotondati = (byte + kPaginaGrande - 1) / kPaginaGrande * kPaginaGrande;
  void* p = std::aligned_alloc(kPaginaGrande, arrotondati);
  if (p == nullptr) throw std::bad_alloc();
  // Only advice: without huge pages the block works the same.
  ::madvise(p, arrotondati, MADV_HUGEPAGE);
  return p;
}

void LiberaBloccoGrande(void* p, std::size_t byte) noexcept {
  if (byte < kSogliaBloccoGrande) {
    ::operator delete(p);
  } else {
    std::free(p);
  }
}

namespace {

template <class T>
using TVettoreGrande = std::vector<T, TAllocatoreGrande<T>>;

constexpr std::uint32_t kNessuno = std::numeric_limits<std::uint32_t>::max();
// The progress window hears of the work every this many columns.
constexpr std::size_t kPassoProgresso = 20;

std::uint64_t Mescola(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ULL;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

std::uint64_t HashColonna(const T_Colonna& c) {
  std::uint64_t parole[5];
  static_assert(sizeof(parole) == sizeof(T_Colonna));
  std::memcpy(parole, &c, sizeof(T_Colonna));
  std::uint64_t h = 0x9E3779B97F4A7C15ULL;
  for (const std::uint64_t p : parole) h = std::rotl((h ^ p) * 0xFF51AFD7ED558CCDULL, 29);
  return Mescola(h);
}

bool Uguali(const T_Colonna& a, const T_Colonna& b) {
  return std::memcmp(&a, &b, sizeof(T_Colonna)) == 0;
}

// The distinct columns met so far, each known by the place of one of its
// occurrences in an array of columns (the set being built), which holds its
// key; TDati is what the operation keeps beside it. Open addressing with
// linear probing; the table is sized once for every column the operation
// can meet, so it never grows and stays at most half full. A slot keeps 32
// bits of the hash, so that the columns themselves are compared only when
// those agree.
//
// The slots are spread over tens of megabytes, so a look-up waits for
// memory; Anticipa asks for a column's slot some columns ahead of its turn.
template <class TDati>
class TIndiceColonne {
 public:
  struct TVoce {
    std::uint32_t Hash = 0;
    std::uint32_t Indice = kNessuno;  // kNessuno: free slot
    [[no_unique_address]] TDati Dati{};
  };

  TIndiceColonne(const T_Colonna* colonne, std::size_t massimo)
      : colonne_(colonne),
        voci_(std::bit_ceil(std::max<std::size_t>(2 * massimo, 16))),
        maschera_(voci_.size() - 1) {}

  void Anticipa(const T_Colonna& col) const {
    __builtin_prefetch(&voci_[HashColonna(col) & maschera_]);
  }
  // The entry of col; when there is none, a new one whose key is
  // colonne[indice] (nuova tells which).
  TVoce& Cerca(const T_Colonna& col, std::uint32_t indice, bool& nuova) {
    const std::uint64_t h = HashColonna(col);
    const auto h32 = static_cast<std::uint32_t>(h >> 32);
    for (std::size_t i = h & maschera_;; i = (i + 1) & maschera_) {
      TVoce& v = voci_[i];
      if (v.Indice == kNessuno) {
        nuova = true;
        v.Hash = h32;
        v.Indice = indice;
        return v;
      }
      if (v.Hash == h32 && Uguali(colonne_[v.Indice], col)) {
        nuova = false;
        return v;
      }
    }
  }
  bool Contiene(const T_Colonna& col) const {
    const std::uint64_t h = HashColonna(col);
    const auto h32 = static_cast<std::uint32_t>(h >> 32);
    for (std::size_t i = h & maschera_;; i = (i + 1) & maschera_) {
      const TVoce& v = voci_[i];
      if (v.Indice == kNessuno) return false;
      if (v.Hash == h32 && Uguali(colonne_[v.Indice], col)) return true;
    }
  }

 private:
  const T_Colonna* colonne_;
  TVettoreGrande<TVoce> voci_;
  std::size_t maschera_;
};

struct TNessunDato {};
// How many columns ahead the slots are asked for.
constexpr std::size_t kAnticipo = 8;

template <class TIndice>
void Anticipa(const TIndice& indice, std::span<const T_Colonna> colonne, std::size_t i) {
  if (i + kAnticipo < colonne.size()) indice.Anticipa(colonne[i + kAnticipo]);
}

// Reports every kPassoProgresso columns; false once the user stopped.
class TAvanzamento {
 public:
  TAvanzamento(IProgresso* p, std::size_t totale, double da, double a)
      : p_(p), totale_(totale), da_(da), a_(a) {}
  bool Passo(std::size_t fatti) {
    if (p_ == nullptr || fatti % kPassoProgresso != 0) return true;
    return Riporta(fatti);
  }
  bool Riporta(std::size_t fatti) {
    if (p_ == nullptr) return true;
    const double quota =
        totale_ > 0 ? static_cast<double>(fatti) / static_cast<double>(totale_) : 1.0;
    p_->Riporta(0, da_ + (a_ - da_) * quota);
    p_->ElaboraMessaggi();
    return !p_->Annullato();
  }

 private:
  IProgresso* p_;
  std::size_t totale_;
  double da_, a_;
};

// insieme starts as the first file and grows into the result. Its room for
// every column is reserved first: the index reads the keys where they lie.
TColonneGrandi Or(TColonneGrandi insieme, std::span<const T_Colonna> secondo,
                  TAvanzamento& avanzamento, bool& fermato) {
  const std::size_t massimo = insieme.size() + secondo.size();
  insieme.reserve(massimo);
  const std::span<const T_Colonna> primo(insieme.data(), insieme.size());
  TIndiceColonne<TNessunDato> indice(insieme.data(), massimo);
  bool nuova = false;
  // The union holds every column once: the first file's repetitions go too
  // (a file OR itself is the file without its repeated columns). The kept
  // columns move down in place; only places already read are written.
  std::size_t tenute = 0;
  for (std::size_t i = 0; i < primo.size(); ++i) {
    Anticipa(indice, primo, i);
    const T_Colonna c = primo[i];
    indice.Cerca(c, static_cast<std::uint32_t>(tenute), nuova);
    if (nuova) insieme[tenute++] = c;
  }
  insieme.resize(tenute);
  for (std::size_t j = 0; j < secondo.size(); ++j) {
    Anticipa(indice, secondo, j);
    const T_Colonna& c = secondo[j];
    indice.Cerca(c, static_cast<std::uint32_t>(insieme.size()), nuova);
    if (nuova) insieme.push_back(c);
    if (!avanzamento.Passo(j + 1)) {
      fermato = true;
      return {};
    }
  }
  return insieme;
}

TColonneGrandi And(std::span<const T_Colonna> primo, std::span<const T_Colonna> secondo,
                   TAvanzamento& avanzamento, bool& fermato) {
  TIndiceColonne<TNessunDato> indice(primo.data(), primo.size());
  bool nuova = false;
  for (std::size_t i = 0; i < primo.size(); ++i) {
    Anticipa(indice, primo, i);
    indice.Cerca(primo[i], static_cast<std::uint32_t>(i), nuova);
  }
  TColonneGrandi comuni;
  for (std::size_t j = 0; j < secondo.size(); ++j) {
    Anticipa(indice, secondo, j);
    if (indice.Contiene(secondo[j])) comuni.push_back(secondo[j]);
    if (!avanzamento.Passo(j + 1)) {
      fermato = true;
      return {};
    }
  }
  return comuni;
}

// The set is kept as every column that ever entered it, in order, with a
// mark on the ones removed; the occurrences of one column still in the set
// are chained from the first to the last, so the first occurrence is found
// at once and the order of the survivors never changes.
struct TOccorrenze {
  std::uint32_t Primo = kNessuno;  // kNessuno: none left in the set
  std::uint32_t Ultimo = kNessuno;
};

TColonneGrandi Xor(TColonneGrandi insieme, std::span<const T_Colonna> secondo,
                   TAvanzamento& avanzamento, bool& fermato) {
  const std::size_t massimo = insieme.size() + secondo.size();
  insieme.reserve(massimo);
  const std::span<const T_Colonna> primo(insieme.data(), insieme.size());
  TVettoreGrande<std::uint32_t> successivo(primo.size(), kNessuno);
  successivo.reserve(massimo);
  TVettoreGrande<std::uint8_t> presente(primo.size(), 1);
  presente.reserve(massimo);
  TIndiceColonne<TOccorrenze> indice(insieme.data(), massimo);

  auto accoda = [&](TOccorrenze& o, std::uint32_t i) {
    if (o.Primo == kNessuno) {
      o.Primo = o.Ultimo = i;
    } else {
      successivo[o.Ultimo] = i;
      o.Ultimo = i;
    }
  };
  bool nuova = false;
  for (std::size_t i = 0; i < primo.size(); ++i) {
    Anticipa(indice, primo, i);
    const auto k = static_cast<std::uint32_t>(i);
    accoda(indice.Cerca(primo[i], k, nuova).Dati, k);
  }
  for (std::size_t j = 0; j < secondo.size(); ++j) {
    Anticipa(indice, secondo, j);
    const T_Colonna& c = secondo[j];
    const auto k = static_cast<std::uint32_t>(insieme.size());
    TOccorrenze& o = indice.Cerca(c, k, nuova).Dati;
    if (o.Primo != kNessuno) {
      // In the set: its first occurrence goes.
      presente[o.Primo] = 0;
      o.Primo = successivo[o.Primo];
      if (o.Primo == kNessuno) o.Ultimo = kNessuno;
    } else {
      insieme.push_back(c);
      presente.push_back(1);
      successivo.push_back(kNessuno);
      accoda(o, k);
    }
    if (!avanzamento.Passo(j + 1)) {
      fermato = true;
      return {};
    }
  }
  std::size_t n = 0;
  for (std::size_t i = 0; i < insieme.size(); ++i) {
    if (presente[i]) insieme[n++] = insieme[i];
  }
  insieme.resize(n);
  return insieme;
}

std::optional<TVettoreGrande<std::uint32_t>> Estrai(std::size_t n, std::uint64_t seme,
                                                    IProgresso* progresso) {
  std::mt19937_64 generatore(seme);
  TVettoreGrande<std::uint32_t> estrazioni(n);
  TAvanzamento avanzamento(progresso, n, 0, 50);
  for (std::size_t i = 0; i < n; ++i) {
    std::uniform_int_distribution<std::uint32_t> d(0, static_cast<std::uint32_t>(i));
    estrazioni[i] = d(generatore);
    if (!avanzamento.Passo(i + 1)) return std::nullopt;
  }
  return estrazioni;
}

// The operation on the first file's columns, which OR and XOR turn into the
// result where they lie.
std::optional<TColonneGrandi> Combina(TTipoOperazione tipo, TColonneGrandi primo,
                                      std::span<const T_Colonna> secondo, IProgresso* progresso) {
  TAvanzamento avanzamento(progresso, secondo.size(), 0, 100);
  bool fermato = false;
  TColonneGrandi r;
  switch (tipo) {
    case TTipoOperazione::Or:
      r = Or(std::move(primo), secondo, avanzamento, fermato);
      break;
    case TTipoOperazione::And:
      r = And(primo, secondo, avanzamento, fermato);
      break;
    case TTipoOperazione::Xor:
      r = Xor(std::move(primo), secondo, avanzamento, fermato);
      break;
    case TTipoOperazione::Disordina:
      return std::nullopt;
  }
  if (fermato || !avanzamento.Riporta(secondo.size())) return std::nullopt;
  return r;
}

}  // namespace

std::optional<TColonneGrandi> CombinaColonne(TTipoOperazione tipo, std::span<const T_Colonna> primo,
                                             std::span<const T_Colonna> secondo,
                                             IProgresso* progresso) {
  TColonneGrandi copia;
  copia.reserve(primo.size() + secondo.size());
  copia.assign(primo.begin(), primo.end());
  return Combina(tipo, std::move(copia), secondo, progresso);
}

std::vector<std::uint32_t> EstrazioniDisordinatore(std::size_t n, std::uint64_t seme) {
  const auto e = Estrai(n, seme, nullptr);
  return {e->begin(), e->end()};
}

// Placing the columns one by one in a growing array moves half the array at
// every insertion. The same result comes from the draws read backwards: the
// last column inserted keeps the place it was drawn among all n places; the
// one before it takes the place it was drawn for among the places still free,
// counted in order, and so on, since every later insertion only pushed it to
// the right past the places the later columns took. A Fenwick tree over the
// free places finds the k-th free place in log n steps.
std::optional<TColonneGrandi> ApplicaEstrazioni(std::span<const T_Colonna> colonne,
                                                std::span<const std::uint32_t> estrazioni,
                                                IProgresso* progresso) {
  const std::size_t n = colonne.size();
  if (estrazioni.size() != n) return std::nullopt;
  TColonneGrandi r(n);
  if (n == 0) return r;
  // albero[i] (1-based) counts the free places in (i - lowbit(i), i].
  TVettoreGrande<std::uint32_t> albero(n + 1, 0);
  for (std::size_t i = 1; i <= n; ++i) {
    albero[i] += 1;
    const std::size_t su = i + (i & (~i + 1));
    if (su <= n) albero[su] += albero[i];
  }
  const std::size_t passoAlto = std::bit_floor(n);
  TAvanzamento avanzamento(progresso, n, 50, 100);
  for (std::size_t fatti = 0; fatti < n; ++fatti) {
    const std::size_t i = n - 1 - fatti;
    // The (estrazioni[i] + 1)-th free place.
    std::size_t resto = std::min<std::size_t>(estrazioni[i], i) + 1;
    std::size_t pos = 0;
    for (std::size_t passo = passoAlto; passo != 0; passo >>= 1) {
      if (pos + passo <= n && albero[pos + passo] < resto) {
        pos += passo;
        resto -= albero[pos];
      }
    }
    // pos + 1 is the place (1-based); it is no longer free.
    r[pos] = colonne[i];
    for (std::size_t k = pos + 1; k <= n; k += k & (~k + 1)) --albero[k];
    if (!avanzamento.Passo(fatti + 1)) return std::nullopt;
  }
  // The first column moves to the place drawn for the last one.
  const std::size_t ultima = std::min<std::size_t>(estrazioni[n - 1], n - 1);
  std::rotate(r.begin(), r.begin() + 1, r.begin() + static_cast<std::ptrdiff_t>(ultima) + 1);
  return r;
}

std::optional<TColonneGrandi> DisordinaColonne(std::span<const T_Colonna> colonne,
                                               std::uint64_t seme, IProgresso* progresso) {
  const auto estrazioni = Estrai(colonne.size(), seme, progresso);
  if (!estrazioni) return std::nullopt;
  return ApplicaEstrazioni(colonne, *estrazioni, progresso);
}

std::uint64_t SemeDalOrologio() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

namespace {

// The column file read in one block: the records of the column-file reader
// of the lists, with its rules (a trailing piece of a record, more columns
// than the memory holds and input/output errors are failures), without
// building a list node by node for columns that go straight into an array.
// riserva: room for that many more columns, so that the array can grow
// into a result without moving.
bool CaricaColonne(const std::filesystem::path& nome, IAmbienteColonne& ambiente,
                   TColonneGrandi& colonne, std::size_t riserva, std::string& motivo) {
  if (nome.empty()) {
    motivo = "manca il nome del file";
    return false;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(nome, ec)) {
    motivo = "file non trovato: " + nome.string();
    return false;
  }
  TFileBinario f;
  if (!f.Apri(nome, TFileBinario::Modo::Lettura)) {
    motivo = "impossibile aprire " + nome.string();
    return false;
  }
  const std::int64_t dimensione = f.Dimensione();
  if (dimensione < 0) {
    motivo = "errore di lettura sul file colonnare: " + nome.string();
    return false;
  }
  const auto record = static_cast<std::int64_t>(sizeof(T_Colonna));
  if (dimensione % record != 0) {
    motivo = "file colonnare troncato: l'ultima colonna è incompleta (" +
             std::to_string(dimensione % record) + " byte su " + std::to_string(record) +
             "): " + nome.string();
    return false;
  }
  const std::int64_t n = dimensione / record;
  if (n > ambiente.ColonneMassime()) {
    motivo = MessaggioMemoriaEsaurita(n, ambiente.ColonneMassime()) + ": " + nome.string();
    return false;
  }
  colonne.clear();
  colonne.reserve(static_cast<std::size_t>(n) + riserva);
  colonne.resize(static_cast<std::size_t>(n));
  if (n > 0 && !f.Leggi(colonne.data(), static_cast<std::size_t>(dimensione))) {
    colonne.clear();
    motivo = "errore di lettura sul file colonnare: " + nome.string();
    return false;
  }
  return true;
}

}  // namespace

TEsitoOperazione EseguiOperazioneSuFile(const TRichiestaOperazione& richiesta,
                                        IAmbienteColonne& ambiente, IProgresso* progresso) {
  TEsitoOperazione esito;
  const bool disordina = richiesta.Tipo == TTipoOperazione::Disordina;
  auto annullata = [&] {
    esito.Stato = TStatoOperazione::Annullata;
    esito.Colonne = 0;
    return esito;
  };
  auto fallita = [&](std::string motivo) {
    esito.Stato = TStatoOperazione::Errore;
    esito.Colonne = 0;
    esito.Motivo = std::move(motivo);
    return esito;
  };
  if (richiesta.Uscita.empty()) return fallita("manca il nome del file da creare");

  auto colonneNelFile = [](const std::filesystem::path& nome) -> std::int64_t {
    std::error_code ec;
    const auto byte = std::filesystem::file_size(nome, ec);
    return ec ? 0 : static_cast<std::int64_t>(byte / sizeof(T_Colonna));
  };
  const std::int64_t nPrimo = colonneNelFile(richiesta.Primo);
  const std::int64_t nSecondo = disordina ? 0 : colonneNelFile(richiesta.Secondo);
  // Beside the columns of both files, the work holds the result and the
  // hash table (or the shuffler's draws): about twice what a list of all
  // the columns would take.
  if (2 * (nPrimo + nSecondo) > ambiente.ColonneMassime()) {
    return fallita(MessaggioMemoriaEsaurita(nPrimo + nSecondo, ambiente.ColonneMassime() / 2));
  }
  // OR and XOR grow the first file's array into the result: room for the
  // second file's columns is made as it is read.
  const bool cresce =
      richiesta.Tipo == TTipoOperazione::Or || richiesta.Tipo == TTipoOperazione::Xor;
  const std::size_t riserva = cresce ? static_cast<std::size_t>(nSecondo) : 0;

  std::optional<TColonneGrandi> risultato;
  try {
    TColonneGrandi primo, secondo;
    std::string motivo;
    if (!CaricaColonne(richiesta.Primo, ambiente, primo, riserva, motivo)) return fallita(motivo);
    if (progresso != nullptr && progresso->Annullato()) return annullata();
    if (!disordina) {
      if (!CaricaColonne(richiesta.Secondo, ambiente, secondo, 0, motivo)) return fallita(motivo);
      if (progresso != nullptr && progresso->Annullato()) return annullata();
    }
    if (disordina) {
      esito.Seme = richiesta.Seme.value_or(SemeDalOrologio());
      risultato = DisordinaColonne(primo, esito.Seme, progresso);
    } else {
      risultato = Combina(richiesta.Tipo, std::move(primo), secondo, progresso);
    }
  } catch (const std::bad_alloc&) {
    return fallita("Memoria Esaurita.");
  }
  if (!risultato) return annullata();

  // The shuffler writes what it read, even nothing; the operations write
  // only a result that holds columns.
  if (!disordina && risultato->empty()) {
    esito.Stato = TStatoOperazione::Vuota;
    return esito;
  }
  const TColonneGrandi& r = *risultato;
  std::string errore;
  const bool scritto = SalvaInSicurezza(
      richiesta.Uscita,
      [&r](TFileBinario& f) {
        return r.empty() || f.Scrivi(r.data(), r.size() * sizeof(T_Colonna));
      },
      &errore);
  if (!scritto)
    return fallita(errore.empty() ? "scrittura di " + richiesta.Uscita.string() : errore);
  esito.Stato = TStatoOperazione::Eseguita;
  esito.Colonne = static_cast<std::int64_t>(r.size());
  return esito;
}

std::string MessaggioOperazione(TTipoOperazione tipo, const TEsitoOperazione& esito) {
  const bool disordina = tipo == TTipoOperazione::Disordina;
  switch (esito.Stato) {
    case TStatoOperazione::Eseguita:
      return disordina ? "Elaborazione Terminata."
                       : "Colonne Ottenute : " + std::to_string(esito.Colonne);
    case TStatoOperazione::Vuota:
      return "Colonne Ottenute : 0  Nessun File Creato";
    case TStatoOperazione::Annullata:
      return {};
    case TStatoOperazione::Errore:
      return disordina ? "Impossibile Effettuare le Operazioni sul File"
                       : "Impossibile Effettuare le Operazioni Sui File";
  }
  return {};
}

std::filesystem::path NomeFileColonnare(const std::string& testo,
                                        const std::filesystem::path& cartellaColonne) {
  std::filesystem::path p(testo);
  if (p.empty()) return p;
  if (!p.has_parent_path()) p = cartellaColonne / p;
  if (!p.has_extension()) p += ".Bcl";
  return p;
}

}  // namespace calvendo
