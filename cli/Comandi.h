// The commands of calvendo-cli, callable from tests without a process.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace calvendo::cli {

// Runs one command line (without the program name). Output goes to out,
// one-line Italian errors to err. Returns the exit status: 0 on success,
// 2 on bad input.
int Esegui(const std::vector<std::string>& argomenti, std::ostream& out, std::ostream& err);

}  // namespace calvendo::cli
