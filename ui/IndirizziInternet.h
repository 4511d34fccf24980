// Reading and writing the addresses of the outside services: the program's
// INI file ("QuorvaneCalvendo.ini" of the configuration folder, the one that
// also keeps the bar layout), group "Internet".
#pragma once

#include <QString>
#include <filesystem>

#include "model/Cartelle.h"
#include "online/IndirizziInternet.h"

namespace calvendo::ui {

inline constexpr const char* kFileIniProgramma = "QuorvaneCalvendo.ini";

// The addresses kept in the configuration folder; empty ones when the file
// or a key is missing.
TIndirizziInternet LeggiIndirizziInternet(const TCartelle& cartelle);
TIndirizziInternet LeggiIndirizziInternet(const std::filesystem::path& cartellaConfigurazione);

// Writes the four addresses (blanks around them dropped), leaving the rest of
// the file as it was. False when the file could not be written.
bool SalvaIndirizziInternet(const TCartelle& cartelle, const TIndirizziInternet& indirizzi);
bool SalvaIndirizziInternet(const std::filesystem::path& cartellaConfigurazione,
                            const TIndirizziInternet& indirizzi);

// What a command says when the address it needs is not set.
QString IndirizzoNonImpostato(const QString& sito);
inline constexpr const char* kSitoAggiornamenti = "del sito degli aggiornamenti";
inline constexpr const char* kSitoCampionati = "del sito dei campionati";

}  // namespace calvendo::ui
