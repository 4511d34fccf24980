// How many columns the machine can hold.
//
// A forecast or a stored column tells how many columns it develops into before
// any work is done (ContaColonne), and one column costs a list node of 48
// bytes. A 26 KB system file can ask for hundreds of millions of them, more
// than the machine has: such work is refused at once, with the count, rather
// than left to run the machine out of memory.
#pragma once

#include <cstdint>
#include <string>

namespace calvendo {

// Bytes of memory the system can still give the program without swapping
// (MemAvailable of /proc/meminfo; the free physical pages where that is
// missing). 0 when nothing can be read.
std::int64_t MemoriaDisponibile();

// Columns that a column list can still hold in the memory available now,
// leaving room for the rest of the program; never more than a list can count.
std::int64_t ColonneInMemoria();

// The message that refuses colonne columns when only massimo fit:
// "Memoria Esaurita." followed by the figures.
std::string MessaggioMemoriaEsaurita(std::int64_t colonne, std::int64_t massimo);

// A whole number with thousands separators ("707.788.800").
std::string NumeroConSeparatori(std::int64_t n);

}  // namespace calvendo
