// The index of the candidates' settine.
#include "reduction/IndiceSettine.h"

#include <algorithm>
#include <new>

#include "model/Colonna.h"

namespace calvendo {

namespace {

// Beyond these sizes the index would cost more memory than it saves time:
// the dense table of cells (4 bytes each) and the candidate entries (4 bytes
// each, one per settina of every candidate).
constexpr std::size_t kMassimoCelle = std::size_t{1} << 24;
constexpr std::size_t kMassimoVoci = std::size_t{1} << 26;

// The three positions and sign bytes of a triple of one section, packed.
std::uint64_t ChiaveTerna(int i, int j, int k, const std::uint8_t* sezione) {
  return static_cast<std::uint64_t>(i) | static_cast<std::uint64_t>(j) << 4 |
         static_cast<std::uint64_t>(k) << 8 | static_cast<std::uint64_t>(sezione[i]) << 12 |
         static_cast<std::uint64_t>(sezione[j]) << 20 |
         static_cast<std::uint64_t>(sezione[k]) << 28;
}

// Calls f (key) for every triple of played matches of a sign section (10
// bytes), or for every played match of the result section (10 little-endian
// words): the parts of a settina that section gives.
template <typename F>
void PerOgniParte(int sezione, const std::uint8_t* b, F&& f) {
  if (sezione == 2) {
    for (int p = 0; p < 10; ++p) {
      const std::uint32_t parola = b[2 * p] | static_cast<std::uint32_t>(b[2 * p + 1]) << 8;
      if (parola != 0) f(static_cast<std::uint64_t>(p) | static_cast<std::uint64_t>(parola) << 4);
    }
    return;
  }
  int giocate[10];
  int n = 0;
  for (int p = 0; p < 10; ++p) {
    if (b[p] != 0) giocate[n++] = p;
  }
  for (int x = 0; x < n; ++x) {
    for (int y = x + 1; y < n; ++y) {
      for (int z = y + 1; z < n; ++z) f(ChiaveTerna(giocate[x], giocate[y], giocate[z], b));
    }
  }
}

}  // namespace

std::size_t TIndiceSettine::THashSezione::operator()(const TSezione& s) const {
  std::uint64_t h = 1469598103934665603ull;
  for (const std::uint8_t b : s) h = (h ^ b) * 1099511628211ull;
  return static_cast<std::size_t>(h);
}

void TIndiceSettine::Svuota() {
  pronto_ = false;
  unaSettina_ = true;
  for (auto& m : chiavi_) m.clear();
  for (auto& m : schemi_) m.clear();
  for (auto& v : idSchemi_) v.clear();
  schemiColonna_.clear();
  inizio_.clear();
  candidate_.clear();
  n2_ = n3_ = 0;
}

bool TIndiceSettine::Costruisci(std::span<const TColonnaGenerica> colonne,
                                std::span<const std::uint8_t> tipi) {
  Svuota();
  for (const TColonnaGenerica& c : colonne) {
    if (c.size() != sizeof(T_Colonna)) return false;
  }
  auto candidata = [&](std::size_t i) { return (tipi[i] & kTipoCandidata) != 0; };
  try {
    // The patterns of every column, section by section, with one copy of
    // each and whether a candidate holds it.
    std::array<std::vector<TSezione>, 3> copie;
    std::array<std::vector<bool>, 3> diCandidata;
    schemiColonna_.resize(colonne.size());
    for (std::size_t i = 0; i < colonne.size(); ++i) {
      const std::uint8_t* b = colonne[i].data();
      for (int s = 0; s < 3; ++s) {
        TSezione sez{};
        const int inizio = s * 10;
        std::copy(b + inizio, b + inizio + (s == 2 ? 20 : 10), sez.begin());
        const auto [it, nuovo] =
            schemi_[s].emplace(sez, static_cast<std::uint32_t>(schemi_[s].size()));
        if (nuovo) {
          copie[s].push_back(sez);
          diCandidata[s].push_back(false);
        }
        schemiColonna_[i][static_cast<std::size_t>(s)] = it->second;
        if (candidata(i)) diCandidata[s][it->second] = true;
      }
    }
    // Numbers for the parts the candidates hold, then for every pattern the
    // numbers of its parts that some candidate holds.
    for (int s = 0; s < 3; ++s) {
      auto& chiavi = chiavi_[s];
      for (std::size_t p = 0; p < copie[s].size(); ++p) {
        if (!diCandidata[s][p]) continue;
        PerOgniParte(s, copie[s][p].data(), [&](std::uint64_t k) {
          chiavi.emplace(k, static_cast<std::uint32_t>(chiavi.size()));
        });
      }
      idSchemi_[s].resize(copie[s].size());
      for (std::size_t p = 0; p < copie[s].size(); ++p) {
        PerOgniParte(s, copie[s][p].data(), [&](std::uint64_t k) {
          const auto it = chiavi.find(k);
          if (it != chiavi.end()) idSchemi_[s][p].push_back(it->second);
        });
      }
    }
    const std::size_t n1 = chiavi_[0].size();
    n2_ = chiavi_[1].size();
    n3_ = chiavi_[2].size();
    if (n1 == 0 || n2_ == 0 || n3_ == 0) {
      // No candidate holds a settina: nobody covers anything.
      inizio_.assign(1, 0);
      pronto_ = true;
      return true;
    }
    if (n1 > kMassimoCelle / n2_ || n1 * n2_ > kMassimoCelle / n3_) {
      Svuota();
      return false;
    }
    const std::size_t celle = n1 * n2_ * n3_;
    auto perOgniCella = [&](std::size_t i, auto&& f) {
      const TSchemi& s = schemiColonna_[i];
      for (const std::uint32_t a : idSchemi_[0][s[0]]) {
        for (const std::uint32_t b : idSchemi_[1][s[1]]) {
          for (const std::uint32_t c : idSchemi_[2][s[2]])
            f((static_cast<std::size_t>(a) * n2_ + b) * n3_ + c);
        }
      }
    };
    // Count the candidates of every cell, then place them.
    std::vector<std::uint32_t> conteggio(celle + 1, 0);
    std::size_t voci = 0;
    for (std::size_t i = 0; i < colonne.size(); ++i) {
      if (!candidata(i)) continue;
      std::size_t settine = 0;
      perOgniCella(i, [&](std::size_t cella) {
        ++conteggio[cella + 1];
        ++settine;
      });
      voci += settine;
      if (settine > 1) unaSettina_ = false;
      if (voci > kMassimoVoci) {
        Svuota();
        return false;
      }
    }
    for (std::size_t k = 1; k <= celle; ++k) conteggio[k] += conteggio[k - 1];
    candidate_.resize(voci);
    std::vector<std::uint32_t> prossimo(conteggio.begin(), conteggio.end() - 1);
    for (std::size_t i = 0; i < colonne.size(); ++i) {
      if (!candidata(i)) continue;
      perOgniCella(i, [&](std::size_t cella) {
        candidate_[prossimo[cella]++] = static_cast<std::int32_t>(i);
      });
    }
    inizio_ = std::move(conteggio);
  } catch (const std::bad_alloc&) {
    Svuota();
    return false;
  }
  pronto_ = true;
  return true;
}

}  // namespace calvendo
