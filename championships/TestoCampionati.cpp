/*
 * Letter-case mapping, sort keys and file-reading helpers for the championship text files.
 * Minuscolo, Maiuscolo and Iniziali decode UTF-8 with LeggiUtf8, map each code point with
 * MinuscoloCp or MaiuscoloCp, and re-encode it with AggiungiUtf8 through Trasforma. PrimaNelNome
 * compares keys that drop case, accents, hyphens and apostrophes. The rest split text into lines
 * and fields, parse integers and read a whole file with a size limit.
 */
#include "championships/TestoCampionati.h"

#include "model/Codifica.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

namespace calvendo::testo_campionati {

namespace {

// Latin Extended-A pairs: upper case at the even code point from U+0100 to
// U+0137 and from U+014A to U+0177, at the odd one from U+0139 to U+0148 and
// from U+0179 to U+017E.
bool MaiuscolaEstesa(char32_t c) {
  // Example: 0x100 is even, so it is a capital whose small letter is 0x101; in the odd-based
  // ranges 0x139 is the capital and 0x13A the small letter.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c % 2 == 0;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 1;
  return false;
}
bool MinuscolaEstesa(char32_t c) {
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c % 2 == 1;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 0;
  return false;
}

char32_t MinuscoloCp(char32_t c) {
  // ASCII capitals are 32 below their small letters.
  if (c >= 'A' && c <= 'Z') return c + 32;
  // In the Latin-1 block the small letter is also 32 above; 0xD7 (the multiplication sign) is not
  // a letter and is excluded.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x178) return 0xFF;  // Ÿ
  if (MaiuscolaEstesa(c)) return c + 1;
  return c;
}

char32_t MaiuscoloCp(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  // 0xF7 (the division sign) is excluded; 0xFF has no Latin-1 capital and is mapped to U+0178 just
  // below.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  if (MinuscolaEstesa(c)) return c - 1;
  return c;
}

// The letter without its accent, for the order of names (Latin-1 letters).
char32_t SenzaAccento(char32_t c) {
  static constexpr char kBase[] =
      // U+00C0..U+00FF
      "AAAAAAACEEEEIIII"
      "DNOOOOO\0OUUUUY\0\0"
      "aaaaaaaceeeeiiii"
      "dnooooo\0ouuuuy\0y";
  if (c >= 0xC0 && c <= 0xFF) {
    // A zero entry in the table keeps the code point unchanged.
    const char b = kBase[c - 0xC0];
    return b != '\0' ? static_cast<char32_t>(b) : c;
  }
  return c;
}

template <class F>
std::string Trasforma(std::string_view utf8, F&& f) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    bool valido = true;
    const std::size_t inizio = i;
    // LeggiUtf8 advances i past what it reads, so the loop always moves forward.
    const char32_t c = LeggiUtf8(utf8, i, &valido);
    if (!valido) {
      // Bytes flagged as invalid are copied unchanged rather than re-encoded.
      out.append(utf8.substr(inizio, i - inizio));
    } else {
      AggiungiUtf8(out, f(c));
    }
  }
  return out;
}

std::u32string ChiaveOrdine(std::string_view utf8) {
  std::u32string chiave;
  std::size_t i = 0;
  while (i < utf8.size()) {
    bool valido = true;
    const char32_t c = LeggiUtf8(utf8, i, &valido);
    // Hyphens and apostrophes are left out of the key, so "Sant'Anna" and "SantAnna" get the same
    // key.
    if (c == '-' || c == '\'') continue;
    // Case is folded first and the accent is then removed from the small letter.
    chiave += SenzaAccento(MinuscoloCp(c));
  }
  return chiave;
}

}  // namespace

std::string Rifila(std::string_view testo) {
  std::size_t inizio = 0;
  std::size_t fine = testo.size();
  while (inizio < fine && static_cast<unsigned char>(testo[inizio]) <= ' ') ++inizio;
  while (fine > inizio && static_cast<unsigned char>(testo[fine - 1]) <= ' ') --fine;
  return std::string(testo.substr(inizio, fine - inizio));
}

std::string Minuscolo(std::string_view utf8) {
  return Trasforma(utf8, MinuscoloCp);
}
std::string Maiuscolo(std::string_view utf8) {
  return Trasforma(utf8, MaiuscoloCp);
}

std::string Iniziali(std::string_view utf8) {
  bool inizioParola = true;
  return Trasforma(utf8, [&](char32_t c) {
    const char32_t r = inizioParola ? MaiuscoloCp(c) : MinuscoloCp(c);
    // The next character's case depends on the original character, not on the mapped one: only a
    // space, a tab or a '.' starts a new word.
    inizioParola = c == ' ' || c == '\t' || c == '.';
    return r;
  });
}

bool PrimaNelNome(std::string_view a, std::string_view b) {
  const std::u32string ka = ChiaveOrdine(a);
  const std::u32string kb = ChiaveOrdine(b);
  // Keys that differ decide the order; the two further steps make names with the same key compare
  // in a fixed order, so no two distinct names are ever equal.
  if (ka != kb) return ka < kb;
  const std::string ma = Minuscolo(a);
  const std::string mb = Minuscolo(b);
  if (ma != mb) return ma < mb;
  return a < b;
}

bool UgualiSenzaMaiuscole(std::string_view a, std::string_view b) {
  return Minuscolo(a) == Minuscolo(b);
}

std::vector<std::string> Righe(std::string_view testo) {
  std::vector<std::string> righe;
  std::size_t inizio = 0;
  // An empty text gives no lines; "\n\n" gives two empty lines.
  while (inizio < testo.size()) {
    std::size_t fine = testo.find('\n', inizio);
    if (fine == std::string_view::npos) fine = testo.size();
    std::string riga(testo.substr(inizio, fine - inizio));
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    righe.push_back(std::move(riga));
    inizio = fine + 1;
  }
  return righe;
}

std::vector<std::string> Campi(std::string_view testo, char separatore) {
  std::vector<std::string> campi;
  std::size_t inizio = 0;
  while (true) {
    const std::size_t fine = testo.find(separatore, inizio);
    // Example: "a,,b" gives "a", "" and "b"; a trailing separator gives a last empty field.
    if (fine == std::string_view::npos) {
      campi.emplace_back(testo.substr(inizio));
      return campi;
    }
    campi.emplace_back(testo.substr(inizio, fine - inizio));
    inizio = fine + 1;
  }
}

bool Intero(std::string_view testo, std::int64_t& valore) {
  const std::string t = Rifila(testo);
  if (t.empty()) return false;
  const char* inizio = t.data();
  // std::from_chars does not accept a leading '+', so it is skipped here.
  if (*inizio == '+') ++inizio;
  const auto [fine, ec] = std::from_chars(inizio, t.data() + t.size(), valore);
  // The whole trimmed text must be consumed, and an out-of-range value sets ec, so "12x" and
  // values beyond int64 both give false.
  return ec == std::errc() && fine == t.data() + t.size();
}

bool LeggiFile(const std::filesystem::path& file, std::string& byte, std::uintmax_t massimo,
               std::string& motivo) {
  std::error_code ec;
  // A failure of the existence check itself, reported through ec, also shows up as "file non
  // trovato".
  if (!std::filesystem::exists(file, ec)) {
    motivo = "file non trovato: " + file.string();
    return false;
  }
  const std::uintmax_t dimensione = std::filesystem::file_size(file, ec);
  if (ec) {
    motivo = "impossibile leggere " + file.string() + " (" + ec.message() + ")";
    return false;
  }
  // The size is checked before any byte is read, so a file that is too large is never loaded.
  if (dimensione > massimo) {
    motivo = file.string() + ": file troppo grande (" + std::to_string(dimensione) + " byte)";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    motivo = "impossibile aprire " + file.string();
    return false;
  }
  // Reads in binary mode, so CR/LF and any encoding reach the caller unchanged; Righe drops the CR
  // later.
  byte.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    motivo = "errore di lettura su " + file.string();
    return false;
  }
  return true;
}

}  // namespace calvendo::testo_campionati
