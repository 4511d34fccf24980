// Small text helpers of the championship database: the letter case of the
// team names (ASCII and the Latin letters of Western and Central European
// names), trimming, lines and fields of the text files, and reading a whole
// file with a size limit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace calvendo::testo_campionati {

// The text without the characters up to the blank (controls and spaces) at
// both ends.
std::string Rifila(std::string_view testo);
std::string Minuscolo(std::string_view utf8);
std::string Maiuscolo(std::string_view utf8);
// Each word with its first character upper case and the rest lower case; a
// word starts at the beginning and after a blank or a ".".
std::string Iniziali(std::string_view utf8);
// Team names in the order of the lists shown to the user: letters compared
// without case and accents, hyphens and apostrophes ignored; then without
// case; then byte by byte.
bool PrimaNelNome(std::string_view a, std::string_view b);
// Same name for the comparisons of the lists (ignoring case).
bool UgualiSenzaMaiuscole(std::string_view a, std::string_view b);

// The lines of a text: split at line feeds, a carriage return before the
// line feed dropped; a last line feed does not start another line.
std::vector<std::string> Righe(std::string_view testo);
// The fields between the separators (an empty text is one empty field).
std::vector<std::string> Campi(std::string_view testo, char separatore);
// A whole decimal number, blanks allowed around it.
bool Intero(std::string_view testo, std::int64_t& valore);

// The bytes of a file, refused beyond massimo bytes.
bool LeggiFile(const std::filesystem::path& file, std::string& byte, std::uintmax_t massimo,
               std::string& motivo);

}  // namespace calvendo::testo_campionati
