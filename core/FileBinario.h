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
  std::FILE* f_ = nullptr;
  std::size_t ultimaLettura_ = 0;
};

// Writes a document without ever destroying the previous good copy: the
// content goes to a temporary file in the same folder, which is flushed to
// disk and then renamed over the old file. When scrivi returns false or
// anything fails, the temporary file is removed, the old file is untouched
// and the result is false (with a description in errore, when given).
bool SalvaInSicurezza(const std::filesystem::path& percorso,
                      const std::function<bool(TFileBinario&)>& scrivi,
                      std::string* errore = nullptr);

}  // namespace calvendo
