/*
 * Turns text and numbers into JSON and writes pretty-printed JSON to a stream. StringaJson quotes
 * and escapes a string: well-formed UTF-8 sequences are copied as they are, and stray bytes are
 * converted as Windows-1252. NumeroJson turns doubles into text. TScrittoreJson keeps a stack of
 * the open objects and lists in livelli_. Each key or value first calls PrimaDiElemento, which
 * writes the separating comma and the indentation. A key sets dopoChiave_, so the value after it
 * stays on the same line. Callers must pair each opening with a closing and follow each Chiave
 * with exactly one value or opening.
 */
#include "cli/Json.h"

#include <charconv>
#include <cmath>

#include "model/Codifica.h"

namespace calvendo::cli {

namespace {

// Length of the well-formed UTF-8 sequence at s[i]; 0 when there is none.
std::size_t SequenzaUtf8(std::string_view s, std::size_t i) {
  // Returns the byte count from the lead byte once every continuation byte has the form 10xxxxxx.
  // For example, C3 A9 gives cp = (3 << 6) | 0x29 = 0xE9, and so length 2. The caller must pass i
  // < s.size().
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return 1;
  std::size_t n = 0;
  char32_t cp = 0;
  char32_t minimo = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
    cp = b0 & 0x1Fu;
    minimo = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3;
    cp = b0 & 0x0Fu;
    minimo = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    cp = b0 & 0x07u;
    minimo = 0x10000;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3Fu);
  }
  // Rejects overlong forms, values above U+10FFFF and surrogates. For example, E0 80 80 decodes to
  // 0, which is below 0x800, so the result is 0.
  if (cp < minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::string StringaJson(std::string_view testo) {
  static const char* const kEsadecimali = "0123456789abcdef";
  std::string r = "\"";
  for (std::size_t i = 0; i < testo.size();) {
    const auto b = static_cast<unsigned char>(testo[i]);
    const std::size_t n = SequenzaUtf8(testo, i);
    if (n == 0) {
      // A stray byte: a Windows-1252 character.
      r += Cp1252ToUtf8(testo.substr(i, 1));
      ++i;
      continue;
    }
    // JSON allows raw UTF-8, so multi-byte sequences are copied unchanged.
    if (n > 1) {
      r.append(testo.substr(i, n));
      i += n;
      continue;
    }
    switch (b) {
      case '"':
        r += "\\\"";
        break;
      case '\\':
        r += "\\\\";
        break;
      case '\n':
        r += "\\n";
        break;
      case '\r':
        r += "\\r";
        break;
      case '\t':
        r += "\\t";
        break;
      case '\b':
        r += "\\b";
        break;
      case '\f':
        r += "\\f";
        break;
      default:
        if (b < 0x20 || b == 0x7F) {
          r += "\\u00";
          r += kEsadecimali[b >> 4];
          r += kEsadecimali[b & 0xF];
        } else {
          r += static_cast<char>(b);
        }
    }
    ++i;
  }
  r += '"';
  return r;
}

std::string NumeroJson(double valore) {
  // JSON has no NaN or infinity, so they become null. to_chars writes the shortest text that reads
  // back as the same double, so 0.1 gives "0.1".
  if (!std::isfinite(valore)) return "null";
  char buf[64];
  const auto fine = std::to_chars(buf, buf + sizeof buf, valore);
  return std::string(buf, fine.ptr);
}

void TScrittoreJson::Rientro() {
  out_ << '\n';
  for (std::size_t i = 0; i < livelli_.size(); ++i) out_ << "  ";
}

// A value right after a key stays on the key's line, and a top-level value gets no comma or
// indentation. Otherwise, every element after the first in its level is preceded by a comma, and
// each one starts on a new line indented two spaces per open level.
void TScrittoreJson::PrimaDiElemento() {
  if (dopoChiave_) {
    dopoChiave_ = false;
    return;
  }
  if (livelli_.empty()) return;
  if (!livelli_.back().vuoto) out_ << ',';
  livelli_.back().vuoto = false;
  Rientro();
}

TScrittoreJson& TScrittoreJson::Chiave(std::string_view nome) {
  PrimaDiElemento();
  out_ << StringaJson(nome) << ": ";
  dopoChiave_ = true;
  return *this;
}

void TScrittoreJson::ApriOggetto() {
  PrimaDiElemento();
  out_ << '{';
  livelli_.push_back({false});
}

void TScrittoreJson::ApriLista() {
  PrimaDiElemento();
  out_ << '[';
  livelli_.push_back({true});
}

// Does nothing when no level is open. A level that received no element closes right after its
// opening bracket, as {} or []. The bracket depends on the argument, not on how the level was
// opened. Closing the outermost level ends the output with a newline.
void TScrittoreJson::Chiudi(bool lista) {
  if (livelli_.empty()) return;
  const bool vuoto = livelli_.back().vuoto;
  livelli_.pop_back();
  if (!vuoto) Rientro();
  out_ << (lista ? ']' : '}');
  if (livelli_.empty()) out_ << '\n';
}

void TScrittoreJson::ChiudiOggetto() {
  Chiudi(false);
}
void TScrittoreJson::ChiudiLista() {
  Chiudi(true);
}

void TScrittoreJson::Valore(std::string_view testo) {
  PrimaDiElemento();
  out_ << StringaJson(testo);
}

void TScrittoreJson::Valore(bool b) {
  PrimaDiElemento();
  out_ << (b ? "true" : "false");
}

void TScrittoreJson::Valore(std::int64_t n) {
  PrimaDiElemento();
  out_ << n;
}

void TScrittoreJson::Valore(double d) {
  PrimaDiElemento();
  out_ << NumeroJson(d);
}

void TScrittoreJson::Nullo() {
  PrimaDiElemento();
  out_ << "null";
}

}  // namespace calvendo::cli
