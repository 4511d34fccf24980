// Loads arbitrary bytes as the word list "language.txt" with TTranslator
// (an optional language line, then "word"="translation" lines in
// Windows-1252) and translates with it.
//
// The list holds as many words as translations and a word translates to the
// translation of its first pair. Written back in the file's own form, the
// language and every pair that form can carry (a word that does not itself
// end in the separator) read back the same: no character is lost between
// the file and memory.
//
// A file "loads" when it pairs at least one word.
//
// With clang and CALVENDO_FUZZ this is a libFuzzer target; otherwise a plain
// program running the same body (see fuzz/Banco.h).
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/Banco.h"
#include "model/Codifica.h"
#include "model/Translator.h"

using namespace calvendo;
using namespace calvendo::fuzz;

namespace {

constexpr std::string_view kSeparatore = "\"=\"";

using TCoppie = std::vector<std::pair<std::string, std::string>>;

// The pairs the file's form carries unchanged: the word must not make the
// separator appear before its end.
TCoppie Rappresentabili(const TTranslator& t) {
  TCoppie v;
  for (std::size_t i = 0; i < t.Words.size(); ++i) {
    const std::string w = Utf8ToCp1252(t.Words[i]);
    if (("\"" + w + std::string(kSeparatore)).find(kSeparatore) != w.size() + 1) continue;
    v.emplace_back(t.Words[i], t.WordsTanslated[i]);
  }
  return v;
}

void Scrivi(const std::filesystem::path& p, int lingua, const TCoppie& coppie) {
  std::string testo = lingua == TTranslator::kInglese   ? "inglese\r\n"
                      : lingua == TTranslator::kTedesco ? "tedesco\r\n"
                                                        : "italiano\r\n";
  for (const auto& [parola, traduzione] : coppie) {
    testo += "\"" + Utf8ToCp1252(parola) + std::string(kSeparatore) + Utf8ToCp1252(traduzione) +
             "\"\r\n";
  }
  ScriviByte(p, reinterpret_cast<const std::uint8_t*>(testo.data()), testo.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  const std::filesystem::path ingresso = Cartella() / "language.txt";
  const std::filesystem::path uscita = Cartella() / "riscritto.txt";
  ScriviByte(ingresso, dati, n);

  const TTranslator t(ingresso);
  UltimoCaricato = !t.Words.empty();
  Richiedi(t.Words.size() == t.WordsTanslated.size(), "words and translations differ in number");
  Richiedi(t.Language >= TTranslator::kItaliano && t.Language <= TTranslator::kTedesco,
           "an unknown language");
  if (!t.Words.empty()) {
    Richiedi(t.TranslateWord(t.Words[0]) == t.WordsTanslated[0],
             "a word does not translate to its first pair");
  }
  for (std::size_t i = 0; i < t.Words.size() && i < 16; ++i) {
    TraduciMessaggio(&t, t.Words[i]);
    TraduciMessaggio(&t, t.WordsTanslated[i]);
  }
  TraduciMessaggio(&t, "Memoria Esaurita.");

  const TCoppie coppie = Rappresentabili(t);
  Scrivi(uscita, t.Language, coppie);
  const TTranslator di_nuovo(uscita);
  Richiedi(di_nuovo.Language == t.Language, "a rewritten word list has another language");
  TCoppie riletti;
  for (std::size_t i = 0; i < di_nuovo.Words.size(); ++i) {
    riletti.emplace_back(di_nuovo.Words[i], di_nuovo.WordsTanslated[i]);
  }
  Richiedi(riletti == coppie, "a rewritten word list reads other pairs");
  return 0;
}

#ifdef CALVENDO_FUZZ_PROGRAMMA

namespace {

TByte Byte(std::string_view s) {
  return TByte(s.begin(), s.end());
}

bool ScriviSemi(TSemi& semi) {
  // Windows-1252: 0xE0 "à", 0xE8 "è", 0xF9 "ù", 0x80 the euro sign.
  const std::string inglese =
      "inglese\r\n"
      "\"Non sono stati inseriti tutti i numeri.\"=\"Not all the numbers were entered.\"\r\n"
      "\"Memoria Esaurita.\"=\"Out of memory.\"\r\n"
      "\"Citt\xE0\"=\"Town\"\r\n"
      "\"Costo in \x80\"=\"Cost in \x80\"\r\n"
      "\r\n"
      "una riga senza coppia\r\n"
      "\"Vuota\"=\"\"\r\n"
      "\"Con \"\"virgolette\"\"\"=\"With \"\"quotes\"\"\"\r\n";
  const std::string tedesco =
      "italiano\n"
      "tedesco\n"
      "\"Pi\xF9 colonne\"=\"Mehr Spalten\"\n"
      "\"PI\xD9 COLONNE\"=\"doppia, mai usata\"\n"
      "\"Annulla\"=\"Abbrechen\"";
  const std::string senzaLingua = "\"Sviluppo\"=\"Development\"\n\"\x81\x8D\"=\"\x8F\x90\x9D\"\n";
  semi.Valido("inglese.txt", Byte(inglese));
  semi.Valido("tedesco.txt", Byte(tedesco));
  semi.Valido("senza-lingua.txt", Byte(senzaLingua));
  semi.Rifiutato("vuoto.txt", TByte{});
  semi.Rifiutato("solo-lingua.txt", Byte("inglese\r\n"));
  semi.Rifiutato("senza-coppie.txt", Byte("inglese\nuna riga\n\"senza separatore\"\n\n"));
  // A file cut before the end of the first separator pairs nothing.
  const std::size_t primaCoppia = inglese.find(kSeparatore) + kSeparatore.size();
  semi.Tagli("inglese", Byte(inglese),
             {1, 7, 9, 30, primaCoppia - 1, primaCoppia, 100, inglese.size() - 1},
             [primaCoppia](std::size_t n) { return n < primaCoppia; });
  semi.BitInvertiti("inglese", Byte(inglese), 16);
  semi.BitInvertiti("tedesco", Byte(tedesco), 8);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  return Programma(argc, argv, ScriviSemi);
}

#endif
