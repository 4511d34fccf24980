// Small helpers shared by the program's zip files (the backups of the
// archive and of the championship database): the Italian text of a libzip
// error, and a zip built in memory from named entries.
#pragma once

#include <string>
#include <vector>

namespace calvendo {

struct TVoceZip {
  std::string Nome;  // relative path, "/" between folders
  std::string Byte;
};

// What went wrong in a zip file (a libzip error code), in Italian.
std::string TestoErroreZip(int codice);

// The bytes of a zip holding the entries, in order, each stamped with the
// current time. False with the reason when libzip fails.
bool CreaZipInMemoria(const std::vector<TVoceZip>& voci, std::string& zipByte,
                      std::string* errore = nullptr);

}  // namespace calvendo
