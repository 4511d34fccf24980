#include "model/Translator.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "model/Codifica.h"

namespace calvendo {

namespace {

// Lower case of a Windows-1252 byte: ASCII, the Latin-1 letters and the few
// letters of 0x80..0x9F with a lower-case partner.
unsigned char MinuscoloCp1252(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  switch (c) {
    case 0x8A:
      return 0x9A;  // Š
    case 0x8C:
      return 0x9C;  // Œ
    case 0x8E:
      return 0x9E;  // Ž
    case 0x9F:
      return 0xFF;  // Ÿ
    default:
      return c;
  }
}

std::string ChiaveConfronto(std::string_view utf8) {
  std::string s = Utf8ToCp1252(utf8);
  for (char& c : s) c = static_cast<char>(MinuscoloCp1252(static_cast<unsigned char>(c)));
  return s;
}

std::string MinuscoloAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return s;
}

// The lines of a text file: split at line feeds, a carriage return before
// the line feed dropped; a last line feed does not start another line.
std::vector<std::string> Righe(const std::string& testo) {
  std::vector<std::string> righe;
  std::size_t inizio = 0;
  while (inizio < testo.size()) {
    std::size_t fine = testo.find('\n', inizio);
    if (fine == std::string::npos) fine = testo.size();
    std::string riga = testo.substr(inizio, fine - inizio);
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    righe.push_back(std::move(riga));
    inizio = fine + 1;
  }
  return righe;
}

}  // namespace

TTranslator::TTranslator(const std::filesystem::path& file)
    : ExploredFile(file.parent_path() / "explored.txt") {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return;
  std::ifstream in(file, std::ios::binary);
  if (!in) return;
  const std::string testo{std::istreambuf_iterator<char>(in), {}};
  if (in.bad()) return;

  std::vector<std::string> righe = Righe(testo);
  std::size_t prima = 0;
  if (prima < righe.size()) {
    const std::string lingua = MinuscoloAscii(righe[prima]);
    if (lingua == "italiano") {
      Language = kItaliano;
      ++prima;
    } else if (lingua == "inglese") {
      Language = kInglese;
      ++prima;
    }
  }
  if (prima < righe.size() && MinuscoloAscii(righe[prima]) == "tedesco") {
    Language = kTedesco;
    ++prima;
  }

  static constexpr std::string_view kSeparatore = "\"=\"";
  for (std::size_t i = prima; i < righe.size(); ++i) {
    const std::string& r = righe[i];
    const std::size_t p = r.find(kSeparatore);
    // A line without a word and its translation (a blank line, say) pairs
    // nothing.
    if (p == std::string::npos) continue;
    const std::string parola = p >= 1 ? r.substr(1, p - 1) : std::string();
    const std::size_t da = p + kSeparatore.size();
    const std::string traduzione = r.size() >= da + 1 ? r.substr(da, r.size() - 1 - da) : "";
    Words.push_back(Cp1252ToUtf8(parola));
    WordsTanslated.push_back(Cp1252ToUtf8(traduzione));
  }
}

std::string TTranslator::TranslateWord(std::string_view word) const {
  const std::string chiave = ChiaveConfronto(word);
  const std::size_t n = std::min(Words.size(), WordsTanslated.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (ChiaveConfronto(Words[i]) == chiave) return WordsTanslated[i];
  }
  return std::string(word);
}

std::string TraduciMessaggio(const TTranslator* translator, std::string_view testo) {
  if (translator == nullptr || translator->Words.empty()) return std::string(testo);
  return translator->TranslateWord(testo);
}

}  // namespace calvendo
