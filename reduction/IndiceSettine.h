// An index of the settine of the candidate columns of a reduction.
//
// A candidate covers a target when the two share a settina: 3 positions of
// section 1 and 3 of section 2 where both hold the same non-zero sign byte,
// and 1 position of section 3 where both hold the same non-zero result word.
// Instead of testing every candidate against every target, the index lists,
// for each settina that some candidate holds, the candidates that hold it;
// the candidates covering a target are then found by looking up the
// target's own settine (a target of 14 matches has 600 to 800 of them).
//
// A settina is looked up in three steps: the triple of section 1 (positions
// and sign bytes), the triple of section 2 and the single outcome of section
// 3 each get a small number when some candidate holds them, and the three
// numbers address one cell of a dense table that points into the list of
// candidates.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "reduction/RidEngine.h"

namespace calvendo {

class TIndiceSettine {
 public:
  // Indexes the columns flagged as candidates. False, and an empty index,
  // when a column is not a 40-byte record or the index would be too large
  // for memory (then the caller tests the pairs one by one).
  bool Costruisci(std::span<const TColonnaGenerica> colonne, std::span<const std::uint8_t> tipi);
  bool Pronto() const { return pronto_; }
  // True when no candidate holds more than one settina (every candidate is
  // a settina itself): PerOgniCandidata then meets each candidate once.
  bool UnaSettinaPerCandidata() const { return unaSettina_; }

  // Calls f (candidate index) for every candidate that shares a settina with
  // column i of the array given to Costruisci, once per shared settina: a
  // candidate longer than a settina can come more than once.
  template <typename F>
  void PerOgniCandidata(std::size_t i, F&& f) const {
    if (!pronto_) return;
    const TSchemi& s = schemiColonna_[i];
    const std::vector<std::uint32_t>& id1 = idSchemi_[0][s[0]];
    const std::vector<std::uint32_t>& id2 = idSchemi_[1][s[1]];
    const std::vector<std::uint32_t>& id3 = idSchemi_[2][s[2]];
    for (const std::uint32_t a : id1) {
      for (const std::uint32_t b : id2) {
        const std::size_t base = (static_cast<std::size_t>(a) * n2_ + b) * n3_;
        for (const std::uint32_t c : id3) {
          const std::size_t cella = base + c;
          for (std::uint32_t k = inizio_[cella]; k < inizio_[cella + 1]; ++k) f(candidate_[k]);
        }
      }
    }
  }

 private:
  // The bytes of one section of a record: 10 sign bytes, or the 20 bytes of
  // the 10 result words.
  using TSezione = std::array<std::uint8_t, 20>;
  struct THashSezione {
    std::size_t operator()(const TSezione& s) const;
  };
  // Per section, the number of the column's pattern (its bytes in that
  // section): columns with the same pattern hold the same triples.
  using TSchemi = std::array<std::uint32_t, 3>;

  void Svuota();

  bool pronto_ = false;
  bool unaSettina_ = true;
  // The triples (sections 1 and 2) and singles (section 3) that candidates
  // hold, numbered.
  std::array<std::unordered_map<std::uint64_t, std::uint32_t>, 3> chiavi_;
  // The distinct patterns of every section, numbered, and for each the
  // numbers of its triples or singles that candidates hold.
  std::array<std::unordered_map<TSezione, std::uint32_t, THashSezione>, 3> schemi_;
  std::array<std::vector<std::vector<std::uint32_t>>, 3> idSchemi_;
  std::vector<TSchemi> schemiColonna_;  // per column
  std::size_t n2_ = 0, n3_ = 0;
  std::vector<std::uint32_t> inizio_;    // per cell: first entry of candidate_
  std::vector<std::int32_t> candidate_;  // candidate indices, cell by cell
};

}  // namespace calvendo
