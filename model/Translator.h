// The message translator and its word list "language.txt" in the program
// folder.
//
// The file is Windows-1252 text. An optional first line names the language
// ("italiano", "inglese" or "tedesco", in any case; "tedesco" may also follow
// one of the other two); every other line pairs a word with its translation:
//
//   "Non sono stati inseriti tutti i numeri."="Not all the numbers were entered."
//
// The word runs from the second character up to the first "=" between quotes,
// the translation from after it to the character before the last.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace calvendo {

inline constexpr const char* kNomeFileLingua = "language.txt";

class TTranslator {
 public:
  static constexpr int kItaliano = 0;
  static constexpr int kInglese = 1;
  static constexpr int kTedesco = 2;

  // Loads the word list of file; a missing or unreadable file leaves the
  // list empty, and so does any line that cannot be read.
  explicit TTranslator(const std::filesystem::path& file);

  // The word list of a program folder.
  static std::filesystem::path FileLingua(const std::filesystem::path& cartellaProgramma) {
    return cartellaProgramma / kNomeFileLingua;
  }

  int Language = kItaliano;
  // Parallel lists, UTF-8; words are compared without regard to case.
  std::vector<std::string> Words;
  std::vector<std::string> WordsTanslated;
  // The program runs with the explore mode off: nothing is ever written to
  // ExploredFile.
  bool ExploreMode = false;
  std::filesystem::path ExploredFile;  // "explored.txt" beside the word list

  // The translation of word when the list holds it (the first match),
  // otherwise word itself.
  std::string TranslateWord(std::string_view word) const;
};

// The way messages are translated: testo itself when there is no translator
// or its list is empty, otherwise its translation.
std::string TraduciMessaggio(const TTranslator* translator, std::string_view testo);

}  // namespace calvendo
