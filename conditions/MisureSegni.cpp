#include "conditions/MisureSegni.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace calvendo {

namespace {

constexpr std::uint8_t kSegniMaschera[3] = {kSegno1, kSegnoX, kSegno2};

constexpr std::uint32_t Primi(int n) {
  return n >= 32 ? ~0u : (1u << n) - 1u;
}

// Bit i set when a[i] != b[i], for i in 0..19.
std::uint32_t Diversi20(const std::uint8_t* a, const std::uint8_t* b) {
#if defined(__SSE2__)
  auto uguali = [](const std::uint8_t* x, const std::uint8_t* y) {
    return static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(y)))));
  };
  return ~(uguali(a, b) | (uguali(a + 4, b + 4) << 4)) & Primi(20);
#else
  std::uint32_t m = 0;
  for (int i = 0; i < 20; ++i) m |= static_cast<std::uint32_t>(a[i] != b[i]) << i;
  return m;
#endif
}

}  // namespace

namespace {

// For every 10-bit chunk: its longest run of ones, the ones at its low end and
// the ones at its high end.
struct TCorseChunk {
  std::uint8_t lunga, basse, alte;
};

constexpr std::array<TCorseChunk, 1024> CostruisciCorse() {
  std::array<TCorseChunk, 1024> t{};
  for (unsigned x = 0; x < 1024; ++x) {
    int corsa = 0, lunga = 0, basse = 0;
    bool inizio = true;
    for (int i = 0; i < 10; ++i) {
      if ((x >> i) & 1u) {
        lunga = std::max(lunga, ++corsa);
        if (inizio) ++basse;
      } else {
        corsa = 0;
        inizio = false;
      }
    }
    t[x] = {static_cast<std::uint8_t>(lunga), static_cast<std::uint8_t>(basse),
            static_cast<std::uint8_t>(corsa)};
  }
  return t;
}

constexpr std::array<TCorseChunk, 1024> kCorse = CostruisciCorse();

}  // namespace

int CorsaPiuLunga(std::uint32_t x) {
  // Three chunks of 10 bits: the longest run lies inside a chunk or spans
  // the border of two (or of all three, when the middle one is all ones).
  const TCorseChunk& a = kCorse[x & 0x3FFu];
  const TCorseChunk& b = kCorse[(x >> 10) & 0x3FFu];
  const TCorseChunk& c = kCorse[(x >> 20) & 0x3FFu];
  int lunga =
      std::max({int{a.lunga}, int{b.lunga}, int{c.lunga}, a.alte + b.basse, b.alte + c.basse});
  if (b.lunga == 10) lunga = std::max(lunga, a.alte + 10 + c.basse);
  return lunga;
}

namespace {

// The slots holding each value, loaded as the two 16-byte halves a column is
// copied in (a load across the two halves would wait for both copies).
struct TMaschereSlot {
  std::uint32_t zero, uno, x, due;
};

TMaschereSlot MaschereSlot(const T_Colonna& c) {
  const std::uint8_t* p = c.Segni.data();
#if defined(__SSE2__)
  const __m128i basso = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i alto = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
  auto maschera = [&](char v) {
    const __m128i x = _mm_set1_epi8(v);
    const auto b = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(basso, x)));
    const auto a = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(alto, x)));
    return b | ((a & 0xFu) << 16);
  };
  return {maschera(0), maschera(1), maschera(2), maschera(4)};
#else
  TMaschereSlot m{0, 0, 0, 0};
  for (int i = 0; i < 20; ++i) {
    m.zero |= static_cast<std::uint32_t>(p[i] == 0) << i;
    m.uno |= static_cast<std::uint32_t>(p[i] == 1) << i;
    m.x |= static_cast<std::uint32_t>(p[i] == 2) << i;
    m.due |= static_cast<std::uint32_t>(p[i] == 4) << i;
  }
  return m;
#endif
}

}  // namespace

void CompletaByte(TSequenzaSegni& s, const T_Colonna& c) {
  if (s.byte) return;
  int j = 0;
  for (int p = 1; p <= 20; ++p) {
    const std::uint8_t x = c.Segni[p];
    s.b[static_cast<std::size_t>(j)] = x;
    j += x != 0;
  }
  for (int k = j; k < 20; ++k) s.b[static_cast<std::size_t>(k)] = 0;
  s.byte = true;
}

TSequenzaSegni ProfiloSegni(const T_Colonna& c) {
  TSequenzaSegni s;
  ProfiloSegni(c, s);
  return s;
}

void ProfiloSegni(const T_Colonna& c, TSequenzaSegni& s) {
  s.byte = false;
  const TMaschereSlot m = MaschereSlot(c);
  const std::uint32_t giocati = ~m.zero & Primi(20);
  // The slot masks squeezed onto the played positions, one run of
  // consecutive played slots at a time.
  std::uint32_t uno = 0, x = 0, due = 0;
  int j = 0;
  for (std::uint32_t v = giocati; v != 0;) {
    const int inizio = std::countr_zero(v);
    const int lunghezza = std::countr_zero(~(v >> inizio));
    const std::uint32_t tratto = Primi(lunghezza);
    uno |= ((m.uno >> inizio) & tratto) << j;
    x |= ((m.x >> inizio) & tratto) << j;
    due |= ((m.due >> inizio) & tratto) << j;
    j += lunghezza;
    v &= ~(tratto << inizio);
  }
  s.n = j;
  s.s = {uno, x, due};
  const std::uint32_t dentro = Primi(j);
  s.multipli = std::popcount(uno | x | due) != j;
  if (!s.multipli) {
    // With one sign per byte, two neighbours are equal when they hold the same sign.
    const std::uint32_t uguali = (uno & (uno << 1)) | (x & (x << 1)) | (due & (due << 1));
    s.cambi = ~uguali & dentro & ~1u;
  } else {
    CompletaByte(s, c);
    s.cambi = (Diversi20(s.b.data() + 1, s.b.data()) << 1) & dentro & ~1u;
  }
}

TSequenzaSegni SequenzaGiocata(const T_Colonna& c) {
  TSequenzaSegni s = ProfiloSegni(c);
  CompletaByte(s, c);
  return s;
}

namespace {

// The walk of the 20 slots when some byte holds several signs: those bytes
// are skipped and break nothing.
void ContaSegniLento(const T_Colonna& c, T_QSegni& pt, T_QSegni& cs) {
  int conta[3] = {0, 0, 0}, corsa[3] = {0, 0, 0}, lunga[3] = {0, 0, 0};
  for (int p = 1; p <= 20; ++p) {
    int k = 0;
    switch (c.Segni[p]) {
      case kSegno1:
        k = 0;
        break;
      case kSegnoX:
        k = 1;
        break;
      case kSegno2:
        k = 2;
        break;
      default:
        continue;
    }
    ++conta[k];
    lunga[k] = std::max(lunga[k], ++corsa[k]);
    corsa[(k + 1) % 3] = 0;
    corsa[(k + 2) % 3] = 0;
  }
  pt = {static_cast<std::int16_t>(conta[0]), static_cast<std::int16_t>(conta[1]),
        static_cast<std::int16_t>(conta[2])};
  cs = {static_cast<std::int16_t>(lunga[0]), static_cast<std::int16_t>(lunga[1]),
        static_cast<std::int16_t>(lunga[2])};
}

}  // namespace

void ContaSegni(const TSequenzaSegni& s, const T_Colonna& c, T_QSegni& pt, T_QSegni& cs) {
  if (s.multipli) {
    ContaSegniLento(c, pt, cs);
    return;
  }
  // Every played byte is one sign: the walk is the played sequence.
  pt = {static_cast<std::int16_t>(std::popcount(s.s[0])),
        static_cast<std::int16_t>(std::popcount(s.s[1])),
        static_cast<std::int16_t>(std::popcount(s.s[2]))};
  cs = {static_cast<std::int16_t>(CorsaPiuLunga(s.s[0])),
        static_cast<std::int16_t>(CorsaPiuLunga(s.s[1])),
        static_cast<std::int16_t>(CorsaPiuLunga(s.s[2]))};
}

void ContaSegni(const T_Colonna& c, T_QSegni& pt, T_QSegni& cs) {
  ContaSegni(SequenzaGiocata(c), c, pt, cs);
}

T_RisDistanze DistanzeSegni(const TSequenzaSegni& s) {
  T_RisDistanze r{};
  for (std::size_t k = 0; k < 3; ++k) {
    std::uint32_t m = s.s[k];
    if (std::popcount(m) < 2) continue;
    const int primo = std::countr_zero(m);
    int precedente = primo, minimo = 32, massimo = 0;
    for (m &= m - 1; m != 0; m &= m - 1) {
      const int p = std::countr_zero(m);
      minimo = std::min(minimo, p - precedente);
      massimo = std::max(massimo, p - precedente);
      precedente = p;
    }
    r[k] = {minimo, massimo, precedente - primo};
  }
  return r;
}

TPariDispari PariDispari(const TSequenzaSegni& s) {
  TPariDispari r;
  if (s.n == 0) return r;
  // Runs start at 0 and at every change; each ends where the next starts.
  std::uint32_t inizi = s.cambi | 1u;
  int streakD = 0, streakP = 0;
  while (inizi != 0) {
    const int inizio = std::countr_zero(inizi);
    inizi &= inizi - 1;
    const int fine = inizi != 0 ? std::countr_zero(inizi) : s.n;
    const int dispari = (fine - inizio) & 1;
    streakD = dispari ? streakD + 1 : 0;
    streakP = dispari ? 0 : streakP + 1;
    r.DPt += dispari;
    r.PPt += 1 - dispari;
    r.DCs = std::max(r.DCs, streakD);
    r.PCs = std::max(r.PCs, streakP);
  }
  return r;
}

namespace {

// The first n bits of m in reverse order.
std::uint32_t Rovescia(std::uint32_t m, int n) {
  m = ((m >> 1) & 0x55555555u) | ((m & 0x55555555u) << 1);
  m = ((m >> 2) & 0x33333333u) | ((m & 0x33333333u) << 2);
  m = ((m >> 4) & 0x0F0F0F0Fu) | ((m & 0x0F0F0F0Fu) << 4);
  m = ((m >> 8) & 0x00FF00FFu) | ((m & 0x00FF00FFu) << 8);
  m = (m >> 16) | (m << 16);
  return n == 0 ? 0 : m >> (32 - n);
}

}  // namespace

TSimmetrie Simmetrie(const TSequenzaSegni& s, bool dirette, bool inverse) {
  TSimmetrie r;
  const int h = s.n / 2;
  const int c = s.n % 2;
  const std::uint32_t meta = Primi(h);
  auto conta = [](std::uint32_t uguali, int& numero, int& cons) {
    numero = std::popcount(uguali);
    cons = CorsaPiuLunga(uguali);
  };
  if (!s.multipli) {
    // Pair j is equal when both hold the same sign.
    std::uint32_t dir = 0, inv = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      dir |= s.s[k] & Rovescia(s.s[k], s.n);
      inv |= s.s[k] & (s.s[k] >> (h + c));
    }
    if (dirette) conta(dir & meta, r.Dirette, r.ConsDirette);
    if (inverse) conta(inv & meta, r.Inverse, r.ConsInverse);
    return r;
  }
  if (dirette) {
    std::uint32_t uguali = 0;
    for (int j = 0; j < h; ++j) {
      uguali |= static_cast<std::uint32_t>(s.b[static_cast<std::size_t>(j)] ==
                                           s.b[static_cast<std::size_t>(s.n - 1 - j)])
                << j;
    }
    conta(uguali, r.Dirette, r.ConsDirette);
  }
  if (inverse) conta(~Diversi20(s.b.data(), s.b.data() + h + c) & meta, r.Inverse, r.ConsInverse);
  return r;
}

T_EsameInt Interruzioni(const TSequenzaSegni& s, bool globali, bool segni) {
  T_EsameInt r;
  if (globali) {
    r.PtGlobali = static_cast<std::int16_t>(std::popcount(s.cambi));
    r.CsGlobali = static_cast<std::int16_t>(CorsaPiuLunga(s.cambi));
  }
  if (segni) {
    r.PtSegni1 = static_cast<std::int16_t>(std::popcount(s.cambi & s.s[0]));
    r.PtSegniX = static_cast<std::int16_t>(std::popcount(s.cambi & s.s[1]));
    r.PtSegni2 = static_cast<std::int16_t>(std::popcount(s.cambi & s.s[2]));
  }
  return r;
}

int ContaSegno(const T_Colonna& c, std::uint8_t segno) {
  int n = 0;
  for (int p = 1; p <= 20; ++p) n += c.Segni[p] == segno;
  return n;
}

int ContaSegno(const TSequenzaSegni& s, const T_Colonna& c, std::uint8_t segno) {
  for (std::size_t k = 0; k < 3; ++k) {
    if (segno == kSegniMaschera[k]) return std::popcount(s.s[k]);
  }
  return ContaSegno(c, segno);
}

int ConsecutiviSegno(const TSequenzaSegni& s, const T_Colonna& c, std::uint8_t segno) {
  // Other played bytes break the run; empty slots are not in the sequence.
  for (std::size_t k = 0; k < 3; ++k) {
    if (segno == kSegniMaschera[k]) return CorsaPiuLunga(s.s[k]);
  }
  if (segno == 0) return 0;
  int corsa = 0, lunga = 0;
  for (int p = 1; p <= 20; ++p) {
    const std::uint8_t b = c.Segni[p];
    if (b == 0) continue;
    corsa = b == segno ? corsa + 1 : 0;
    lunga = std::max(lunga, corsa);
  }
  return lunga;
}

int ConsecutiviSegno(const T_Colonna& c, std::uint8_t segno) {
  return ConsecutiviSegno(SequenzaGiocata(c), c, segno);
}

namespace {

// Number of distinct signs of a window, counted left to right and stopped as
// soon as it passes 'limite'.
int SegniDistinti(const std::uint8_t* w, int l, int limite) {
  std::uint8_t visti[20];
  int n = 0;
  for (int i = 0; i < l && n <= limite; ++i) {
    if (std::find(visti, visti + n, w[i]) == visti + n) visti[n++] = w[i];
  }
  return n;
}

bool Trovata(const std::uint8_t* w, int l, int tipo, const T_Colonna& sequela) {
  switch (tipo) {
    case 1:
      return std::memcmp(w, sequela.Segni.data(), static_cast<std::size_t>(l)) == 0;
    case 2:
    case 3:
    case 4:
      return SegniDistinti(w, l, tipo - 1) == tipo - 1;
    default:  // type 5 wants four distinct signs: a sign column never has them
      return false;
  }
}

// The generic kind: the most frequent window content.
void SequelaGenerica(const TSequenzaSegni& s, int l, int passoTrovata, int passoNonTrovata,
                     int& pres, int& cons) {
  const bool senzaSovrapposizioni = passoTrovata == l && passoNonTrovata == 1;
  const int passo = senzaSovrapposizioni ? 1 : passoTrovata;
  struct TVoce {
    int inizio;  // where the content was first met
    int numero;  // positions counted
    int ultima;  // last position counted
    std::array<std::int8_t, 20> posizioni;
  };
  std::array<TVoce, 20> voci;
  int nVoci = 0;
  for (int i = 1; i <= s.n - l + 1; i += passo) {
    const std::uint8_t* w = s.b.data() + (i - 1);
    int trovata = -1;
    for (int v = 0; v < nVoci && trovata < 0; ++v) {
      if (std::memcmp(s.b.data() + (voci[static_cast<std::size_t>(v)].inizio - 1), w,
                      static_cast<std::size_t>(l)) == 0) {
        trovata = v;
      }
    }
    if (trovata < 0) {
      TVoce& nuova = voci[static_cast<std::size_t>(nVoci++)];
      nuova.inizio = nuova.ultima = i;
      nuova.numero = 1;
      nuova.posizioni[0] = static_cast<std::int8_t>(i);
      continue;
    }
    TVoce& v = voci[static_cast<std::size_t>(trovata)];
    if (senzaSovrapposizioni && i < v.ultima + l) continue;
    v.posizioni[static_cast<std::size_t>(v.numero++)] = static_cast<std::int8_t>(i);
    v.ultima = i;
  }
  const TVoce* migliore = nullptr;
  for (int v = 0; v < nVoci; ++v) {
    if (migliore == nullptr || voci[static_cast<std::size_t>(v)].numero > migliore->numero) {
      migliore = &voci[static_cast<std::size_t>(v)];
    }
  }
  if (migliore == nullptr) return;
  pres = migliore->numero;
  if (pres < 2) return;
  int catena = 1;
  cons = 1;
  for (int k = 1; k < migliore->numero; ++k) {
    const auto d = migliore->posizioni[static_cast<std::size_t>(k)] -
                   migliore->posizioni[static_cast<std::size_t>(k - 1)];
    catena = d == l ? catena + 1 : 1;
    cons = std::max(cons, catena);
  }
}

}  // namespace

void MisuraSequela(const TSequenzaSegni& s, int tipo, int lunghezza, int passoTrovata,
                   int passoNonTrovata, const T_Colonna& sequela, int& pres, int& cons) {
  pres = 0;
  cons = 0;
  const int l = lunghezza;
  // A damaged record must not make the walk stand still or run past the column.
  if (l < 1 || l > s.n || l > 20) return;
  passoTrovata = std::max(passoTrovata, 1);
  passoNonTrovata = std::max(passoNonTrovata, 1);
  if (tipo == 6) {
    SequelaGenerica(s, l, passoTrovata, passoNonTrovata, pres, cons);
    return;
  }
  int corsa = 0;
  int i = 1;
  while (i <= s.n - l + 1) {
    if (Trovata(s.b.data() + (i - 1), l, tipo, sequela)) {
      ++pres;
      cons = std::max(cons, ++corsa);
      i += passoTrovata;
    } else {
      corsa = 0;
      i += passoNonTrovata;
    }
  }
}

}  // namespace calvendo
