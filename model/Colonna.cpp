/*
 * Implements counting, comparing, compacting and text conversion on T_Colonna. Sign bytes 1..20
 * hold 1/X/2 bit masks. Result words 21..30 hold one bit per outcome, bit k naming NomiRisultati[k
 * + 1]. Outcome names pass between masks, indexes and text through that table. PosizioneRisultato
 * reads back the first name to place it on the paper slip.
 */
#include "model/Colonna.h"

#include <algorithm>
#include <cctype>

namespace calvendo {

const std::array<std::string_view, kNumeroRisultati + 1> NomiRisultati = {
    "",    "0-0", "0-1", "0-2", "0-3", "1-0", "1-1", "1-2", "1-3",
    "2-0", "2-1", "2-2", "2-3", "3-0", "3-1", "3-2", "A"};

int PartiteSezione(const T_Colonna& c, int sezione) {
  int n = 0;
  switch (sezione) {
    case 1:
      // Section 1 counts every non-zero byte of positions 1-10, and section 2 those of 11-20,
      // whether or not a match sits there; section 3 counts non-zero result words.
      for (int p = 1; p <= 10; ++p) n += c.Segni[p] != 0;
      break;
    case 2:
      for (int p = 11; p <= 20; ++p) n += c.Segni[p] != 0;
      break;
    case 3:
      for (int w = 1; w <= 10; ++w) n += c.Risultati[w] != 0;
      break;
    default:
      break;
  }
  return n;
}

int NumeroPartite(const T_Colonna& c) {
  return PartiteSezione(c, 1) + PartiteSezione(c, 2) + PartiteSezione(c, 3);
}

int NumeroSegniGiocati(const T_Colonna& c) {
  // Counts non-zero sign bytes, so a double or a triple counts once.
  return static_cast<int>(std::count_if(c.Segni.begin(), c.Segni.end(), [](auto s) { return s; }));
}

int NumeroDoppie(const T_Colonna& c) {
  return static_cast<int>(
      std::count_if(c.Segni.begin(), c.Segni.end(), [](auto s) { return std::popcount(s) == 2; }));
}

int NumeroTriple(const T_Colonna& c) {
  return static_cast<int>(
      std::count_if(c.Segni.begin(), c.Segni.end(), [](auto s) { return std::popcount(s) == 3; }));
}

int NumeroRisultati(const T_Colonna& c) {
  int n = 0;
  // Adds up marked outcomes over all ten words, while NumeroPartite counts each played word once.
  for (auto w : c.Risultati) n += ContaBit16(w);
  return n;
}

bool ColonnaVuota(const T_Colonna& c) {
  return c == T_Colonna{};
}

bool ColonneUguali(const T_Colonna& a, const T_Colonna& b) {
  return a == b;
}

int DistanzaColonne(const T_Colonna& a, const T_Colonna& b) {
  int d = 0;
  // A position counts only when the masks differ and share no bit: 1X against X2 shares X and adds
  // 0, 1 against 2 adds 1, and a played sign against an empty position adds 1.
  for (int p = 1; p <= 20; ++p) d += a.Segni[p] != b.Segni[p] && (a.Segni[p] & b.Segni[p]) == 0;
  for (int w = 1; w <= 10; ++w)
    d += a.Risultati[w] != b.Risultati[w] && (a.Risultati[w] & b.Risultati[w]) == 0;
  return d;
}

void CompattaSegni(T_Colonna& c, int& numero) {
  T_Colonna r{};
  numero = 0;
  for (int p = 1; p <= 20; ++p) {
    // Signs keep their order, and result words are dropped because r starts zeroed: signs at
    // positions 3 and 12 end up at 1 and 2, with numero 2.
    if (c.Segni[p] != 0) r.Segni[++numero] = c.Segni[p];
  }
  c = r;
}

void UnisciPronostico(const T_Colonna& a, const T_Colonna& b, T_Colonna& target) {
  target.Segni = a.Segni;
  target.Risultati = b.Risultati;
}

std::string SegnoToStr(unsigned maschera) {
  std::string s;
  if (maschera & kSegno1) s += '1';
  if (maschera & kSegnoX) s += 'X';
  if (maschera & kSegno2) s += '2';
  return s;
}

namespace {

std::string_view Trim(std::string_view t) {
  while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ') t.remove_prefix(1);
  while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') t.remove_suffix(1);
  return t;
}

int ValoreCarattereSegno(char ch) {
  switch (std::toupper(static_cast<unsigned char>(ch))) {
    case '1':
      return kSegno1;
    case 'X':
      return kSegnoX;
    case '2':
      return kSegno2;
    default:
      return 0;
  }
}

}  // namespace

int StrToSegno(std::string_view testo) {
  // A longer text is the sum of its characters' values, so "1X2" gives 7;
  // repeated characters are summed too, exactly as they come.
  int valore = 0;
  for (char ch : Trim(testo)) valore += ValoreCarattereSegno(ch);
  return valore;
}

std::string RisultatiToStr(unsigned maschera, int limite) {
  std::string s;
  int scritti = 0;
  for (int bit = 0; bit < 16; ++bit) {
    if (!(maschera & (1u << bit))) continue;
    // Once limite names are written, the next marked bit swaps the trailing comma for "...": mask
    // 0b101 with limite 1 gives "0-0...", and limite 0 gives just "..." for any non-empty mask.
    if (scritti >= limite) {
      if (!s.empty() && s.back() == ',') s.pop_back();
      s += "...";
      return s;
    }
    s += NomiRisultati[bit + 1];
    s += ',';
    ++scritti;
  }
  if (!s.empty() && s.back() == ',') s.pop_back();
  return s;
}

int StrToRisultato(std::string_view testo) {
  if (testo.empty()) return 0;
  // Any text starting with A or a is the last outcome, bit 15; every other name must match
  // exactly, without trimming, or -1 comes back.
  if (std::toupper(static_cast<unsigned char>(testo.front())) == 'A') return 1 << 15;
  for (int i = 1; i <= kNumeroRisultati; ++i) {
    if (NomiRisultati[i] == testo) return MascheraDiIndice(i);
  }
  return -1;
}

int IndiceRisultato(int golCasa, int golOspiti) {
  // The names "0-0" ... "3-2" list the scores with 0..3 home goals and 0..3
  // away goals, except 3-3; every other score is "A".
  if (golCasa < 0 || golCasa > 3 || golOspiti < 0 || golOspiti > 3 ||
      (golCasa == 3 && golOspiti == 3)) {
    return kNumeroRisultati;
  }
  // 2-1 gives 2*4+1+1 = 10, the index of "2-1"; 3-3 would give 16, and it is turned to "A" by the
  // check above.
  return golCasa * 4 + golOspiti + 1;
}

void PosizioneRisultato(unsigned maschera, int& segno, int& riga) {
  // Only the lowest marked outcome matters, and limite 1 yields at most that name followed by
  // "...", so nome[0] and nome[2] are its two goal digits.
  const std::string nome = RisultatiToStr(maschera & 0xFFFFu, 1);
  if (nome.empty()) {  // no outcome marked: there is no place on the slip
    segno = -1;
    riga = -1;
    return;
  }
  // "A" is placed as a 5-5 draw: group 1, row 5.
  int h = 5;
  int a = 5;
  if (nome[0] != 'A') {
    h = nome[0] - '0';
    a = nome[2] - '0';
  }
  if (h > a) {
    segno = 0;
    // Home wins take rows 1-0=0, 2-0=1, 2-1=2, 3-0=3, 3-1=4, 3-2=5, because one is subtracted
    // below three goals; away wins mirror this with the away goals.
    riga = h > 2 ? h + a : h + a - 1;
  } else if (h == a) {
    segno = 1;
    riga = h;
  } else {
    segno = 2;
    riga = a > 2 ? h + a : h + a - 1;
  }
}

std::string ColonnaToStr(const T_Colonna& c) {
  std::string s;
  for (int p = 1; p <= 20; ++p) {
    // Result words are left out, and a double writes two characters, so a position has no fixed
    // width in the text.
    if (c.Segni[p] != 0) s += SegnoToStr(c.Segni[p]);
  }
  return s;
}

}  // namespace calvendo
