// A small JSON writer for the "show" command: objects, lists, strings and
// numbers, indented by two spaces, one member or item per line.
//
// Strings are written as valid UTF-8 whatever they hold: a byte that does not
// belong to a well-formed UTF-8 sequence is taken as a Windows-1252 character
// (the program's records store their texts that way), and control characters
// are escaped.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace calvendo::cli {

// The JSON string literal of a text, quotes included.
std::string StringaJson(std::string_view testo);
// A JSON number; infinities and NaN, which JSON cannot hold, become null.
std::string NumeroJson(double valore);

class TScrittoreJson {
 public:
  explicit TScrittoreJson(std::ostream& out) : out_(out) {}
  // The document ends with a new line once the outermost value is closed.
  TScrittoreJson(const TScrittoreJson&) = delete;
  TScrittoreJson& operator=(const TScrittoreJson&) = delete;

  void ApriOggetto();
  void ChiudiOggetto();
  void ApriLista();
  void ChiudiLista();
  // The name of the next member of the open object.
  TScrittoreJson& Chiave(std::string_view nome);

  void Valore(std::string_view testo);
  void Valore(const char* testo) { Valore(std::string_view(testo)); }
  void Valore(const std::string& testo) { Valore(std::string_view(testo)); }
  void Valore(bool b);
  void Valore(std::int64_t n);
  void Valore(int n) { Valore(static_cast<std::int64_t>(n)); }
  void Valore(double d);
  void Nullo();

  // Chiave and Valore together.
  template <class T>
  void Campo(std::string_view nome, const T& valore) {
    Chiave(nome);
    Valore(valore);
  }

 private:
  struct TLivello {
    bool lista;
    bool vuoto = true;
  };
  // Separator and indentation before a value or a key.
  void PrimaDiElemento();
  void Chiudi(bool lista);
  void Rientro();

  std::ostream& out_;
  std::vector<TLivello> livelli_;
  bool dopoChiave_ = false;
};

}  // namespace calvendo::cli
