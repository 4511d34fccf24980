// Block reads and writes on binary files, and the safe way to save a document.
//
// Every file format of the program is a sequence of fixed-size little-endian
// records written field by field. A block read or write is true only when all
// n bytes were transferred; a short read at the end of a file is a false
// result, not an error.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <type_traits>

namespace calvendo {

static_assert(std::endian::native == std::endian::little,
              "records are read and written as they lie in memory: little-endian only");

class TFileBinario {
 public:
  enum class Modo { Lettura, Scrittura, LetturaScrittura };

  TFileBinario() = default;
  TFileBinario(const std::filesystem::path& percorso, Modo modo) { Apri(percorso, modo); }
  ~TFileBinario() { Chiudi(); }
  TFileBinario(const TFileBinario&) = delete;
  TFileBinario& operator=(const TFileBinario&) = delete;

  // Scrittura creates or truncates the file.
  bool Apri(const std::filesystem::path& percorso, Modo modo);
  // Flushes and closes; false when pending data could not be written.
  bool Chiudi();
  bool Aperto() const { return f_ != nullptr; }

  bool Leggi(void* dati, std::size_t n);
  bool Scrivi(const void* dati, std::size_t n);
  // Flushes to the operating system and to the disk.
  bool Sincronizza();

  template <class T>
  bool Leggi(T& record) {
    static_assert(std::is_trivially_copyable_v<T>);
    return Leggi(&record, sizeof(T));
  }
  template <class T>
  bool Scrivi(const T& record) {
    static_assert(std::is_trivially_copyable_v<T>);
    return Scrivi(&record, sizeof(T));
  }

  // Bytes transferred by the last Leggi (fewer than asked at the end of a file).
  std::size_t UltimaLettura() const { return ultimaLettura_; }
  // True when the last failed read met the end of the file, false when it met
  // an input/output error.
  bool FineFile() const { return f_ != nullptr && std::feof(f_) != 0; }
  bool ErroreLettura() const { return f_ != nullptr && std::ferror(f_) != 0; }
  std::int64_t Posizione() const;
  bool Posiziona(std::int64_t posizione);
  std::int64_t Dimensione() const;

 private:
  friend bool SalvaInSicurezza(const std::filesystem::path&,
                               const std::function<bool(TFileBinario&)>&, std::string*);
  // Takes over an open descriptor for writing (closed with the file).
  bool AdottaPerScrittura(int descrittore);

  std::FILE* f_ = nullptr;
  std::size_t ultimaLettura_ = 0;
};

// Writes a document without ever destroying the previous good copy.
//
// The name may be a symbolic link: the chain is followed and the file it
// finally names is replaced, so the link stays a link. The content goes to a
// temporary file in that file's folder, which is flushed to disk, given the
// old file's permissions (and owner and group, where the system allows it; a
// new file gets 0666 less the umask), renamed over the old file, and the
// folder is flushed too. A name that exists and is not a regular file (a
// folder, a device, a pipe, a socket) is refused before anything is written.
// When scrivi returns false or anything fails, the temporary file is removed,
// the old file is untouched and the result is false (with a description in
// errore, when given).
//
// The temporary file is named "." + the file's name + ".tmp-" + process id +
// "-" + a counter (a name too long for the folder keeps the beginning of the
// file's name plus a hash of all of it). One left behind by a save that was
// killed is removed by the next save of the same file, once its process no
// longer runs.
bool SalvaInSicurezza(const std::filesystem::path& percorso,
                      const std::function<bool(TFileBinario&)>& scrivi,
                      std::string* errore = nullptr);

// The part of the temporary names that ties them to the file nomeFile (a
// file name, no folder): every temporary file of a save of nomeFile is this
// text followed by "<pid>-<counter>".
std::string PrefissoTemporaneo(const std::string& nomeFile);

}  // namespace calvendo
