/*
 * Formats version numbers as units and two decimals; 100 becomes "1.0", not "1.00".
 */
#include "model/Versione.h"

#include <cstdio>

namespace calvendo {

std::string TestoVersione(int numero) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d.%02d", numero / 100, numero % 100);
  std::string t = buf;
  if (t.find("00") != std::string::npos && t.size() >= 4) t.erase(3, 1);
  return t;
}

}  // namespace calvendo
