// calvendo-cli: the program's model without windows.
#include <iostream>
#include <string>
#include <vector>

#include "cli/Comandi.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> argomenti(argv + 1, argv + argc);
  return calvendo::cli::Esegui(argomenti, std::cout, std::cerr);
}
