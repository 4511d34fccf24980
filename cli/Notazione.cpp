/*
 * Converts between the command-line notation and T_Colonna. DividiCampi splits a text on
 * whitespace. LeggiPronostico demands exactly 15 fields, reads matches 1-12 as sign masks and
 * 13-15 as outcome masks, and stores each mask at the PosizioneDiPartita of its match.
 * ScriviColonna walks the same positions to print the fields back.
 */
#include "cli/Notazione.h"

#include <cctype>

namespace calvendo::cli {

std::vector<std::string> DividiCampi(std::string_view testo) {
  std::vector<std::string> campi;
  std::string corrente;
  for (char ch : testo) {
    if (std::isspace(static_cast<unsigned char>(ch))) {
      if (!corrente.empty()) campi.push_back(std::move(corrente));
      // A moved-from string has unspecified contents, so it is cleared before the next field is
      // collected.
      corrente.clear();
    } else {
      corrente += ch;
    }
  }
  if (!corrente.empty()) campi.push_back(std::move(corrente));
  return campi;
}

namespace {

// Case-insensitive, so "1x" reads as 1X. An unknown or repeated character refuses the field, and
// an empty field gives 0, which the caller refuses.
std::optional<unsigned> LeggiSegni(std::string_view campo) {
  unsigned m = 0;
  for (char ch : campo) {
    unsigned s = 0;
    switch (std::toupper(static_cast<unsigned char>(ch))) {
      case '1':
        s = kSegno1;
        break;
      case 'X':
        s = kSegnoX;
        break;
      case '2':
        s = kSegno2;
        break;
      default:
        return std::nullopt;
    }
    if (m & s) return std::nullopt;  // the same sign twice
    m |= s;
  }
  return m;
}

// Outcome i sets bit i-1, and a lower-case "a" also names the last outcome. An unknown or repeated
// name refuses the whole field.
std::optional<unsigned> LeggiRisultati(std::string_view campo) {
  unsigned m = 0;
  while (true) {
    const auto piu = campo.find('+');
    const std::string nome(campo.substr(0, piu));
    int indice = 0;
    for (int i = 1; i <= kNumeroRisultati; ++i) {
      if (NomiRisultati[i] == nome || (i == kNumeroRisultati && (nome == "a"))) indice = i;
    }
    if (indice == 0) return std::nullopt;
    const unsigned bit = 1u << (indice - 1);
    if (m & bit) return std::nullopt;
    m |= bit;
    if (piu == std::string_view::npos) return m;
    campo.remove_prefix(piu + 1);
  }
}

}  // namespace

std::optional<T_Colonna> LeggiPronostico(std::span<const std::string> campi, std::string& errore) {
  if (campi.size() != kNumeroPartite) {
    errore = "Il pronostico deve avere 15 campi, uno per partita: trovati " +
             std::to_string(campi.size());
    return std::nullopt;
  }
  T_Colonna c{};
  for (int partita = 1; partita <= kNumeroPartite; ++partita) {
    const std::string& campo = campi[partita - 1];
    // "." sets nothing for the match, leaving it as in the value-initialised column, and
    // ScriviColonna prints it back as ".".
    if (campo == ".") continue;
    const bool segni = partita <= 12;
    const auto m = segni ? LeggiSegni(campo) : LeggiRisultati(campo);
    if (!m || *m == 0) {
      errore = std::string(segni ? "Segno" : "Risultato") + " non valido alla partita " +
               std::to_string(partita) + ": \"" + campo + "\"";
      return std::nullopt;
    }
    c.ImpostaMaschera(PosizioneDiPartita(partita), *m);
  }
  return c;
}

std::optional<T_Colonna> LeggiPronostico(std::string_view testo, std::string& errore) {
  const auto campi = DividiCampi(testo);
  return LeggiPronostico(std::span<const std::string>(campi), errore);
}

// A mask of 0 prints ".". Outcomes print in table order joined by '+', whatever order they were
// read in.
std::string ScriviColonna(const T_Colonna& c) {
  std::string s;
  for (int partita = 1; partita <= kNumeroPartite; ++partita) {
    if (partita > 1) s += ' ';
    const int pos = PosizioneDiPartita(partita);
    const unsigned m = c.Maschera(pos);
    if (m == 0) {
      s += '.';
    } else if (partita <= 12) {
      s += SegnoToStr(m);
    } else {
      bool primo = true;
      for (int i = 1; i <= kNumeroRisultati; ++i) {
        if (!(m & (1u << (i - 1)))) continue;
        if (!primo) s += '+';
        s += NomiRisultati[i];
        primo = false;
      }
    }
  }
  return s;
}

}  // namespace calvendo::cli
