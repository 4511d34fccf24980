// The text notation of forecasts and columns on the command line.
//
// 15 whitespace-separated fields in match order: for matches 1-12 any
// combination of "1", "X", "2" ("1X", "2", "1X2"); for matches 13-15 outcome
// names joined by "+" ("0-0+1-1", "A"); a single "." for a match not played.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/Colonna.h"

namespace calvendo::cli {

// Parses the 15 fields; on error returns nothing and errore says why, in
// Italian, in one line.
std::optional<T_Colonna> LeggiPronostico(std::span<const std::string> campi, std::string& errore);
// The same from one text holding the 15 fields.
std::optional<T_Colonna> LeggiPronostico(std::string_view testo, std::string& errore);

std::string ScriviColonna(const T_Colonna& c);

std::vector<std::string> DividiCampi(std::string_view testo);

}  // namespace calvendo::cli
