/*
 * Wraps a C stdio stream for whole-block binary reads and writes. Apri closes any open stream
 * first, and Leggi records the bytes that arrived so callers can detect a short read.
 * SalvaInSicurezza runs a caller's writer on a temporary sibling file, syncs it and renames it
 * over the target, removing the temporary on every failure.
 */
#include "core/FileBinario.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace calvendo {

bool TFileBinario::Apri(const std::filesystem::path& percorso, Modo modo) {
  Chiudi();
  // r+b updates an existing file without truncating it; wb creates or truncates.
  const char* m = modo == Modo::Lettura ? "rb" : modo == Modo::Scrittura ? "wb" : "r+b";
  f_ = std::fopen(percorso.c_str(), m);
  return f_ != nullptr;
}

bool TFileBinario::Chiudi() {
  if (f_ == nullptr) return true;
  const bool ok = std::fclose(f_) == 0;
  f_ = nullptr;
  return ok;
}

bool TFileBinario::Leggi(void* dati, std::size_t n) {
  // Reset first, so a closed stream or a zero-byte read reports 0 bytes transferred.
  ultimaLettura_ = 0;
  if (f_ == nullptr) return false;
  if (n == 0) return true;
  ultimaLettura_ = std::fread(dati, 1, n, f_);
  return ultimaLettura_ == n;
}

bool TFileBinario::Scrivi(const void* dati, std::size_t n) {
  if (f_ == nullptr) return false;
  if (n == 0) return true;
  return std::fwrite(dati, 1, n, f_) == n;
}

bool TFileBinario::Sincronizza() {
  if (f_ == nullptr) return false;
  if (std::fflush(f_) != 0) return false;
  // fflush only hands the data to the operating system; fsync on the descriptor forces it to disk.
  return ::fsync(::fileno(f_)) == 0;
}

std::int64_t TFileBinario::Posizione() const {
  return f_ == nullptr ? -1 : static_cast<std::int64_t>(::ftello(f_));
}

bool TFileBinario::Posiziona(std::int64_t posizione) {
  return f_ != nullptr && ::fseeko(f_, static_cast<off_t>(posizione), SEEK_SET) == 0;
}

std::int64_t TFileBinario::Dimensione() const {
  if (f_ == nullptr) return -1;
  // Measures by seeking to the end, then restores the old position so later reads continue where
  // they were.
  const off_t qui = ::ftello(f_);
  if (::fseeko(f_, 0, SEEK_END) != 0) return -1;
  const off_t fine = ::ftello(f_);
  ::fseeko(f_, qui, SEEK_SET);
  return static_cast<std::int64_t>(fine);
}

namespace {

std::filesystem::path NomeTemporaneo(const std::filesystem::path& percorso) {
  static std::atomic<unsigned> contatore{0};
  std::filesystem::path t = percorso;
  // Process id plus counter, e.g. x.Cfg.tmp.4242.0 then x.Cfg.tmp.4242.1, keeps two saves of one
  // file from sharing a temporary.
  t += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(contatore++);
  return t;
}

}  // namespace

bool SalvaInSicurezza(const std::filesystem::path& percorso,
                      const std::function<bool(TFileBinario&)>& scrivi, std::string* errore) {
  const std::filesystem::path temporaneo = NomeTemporaneo(percorso);
  auto fallisci = [&](const std::string& motivo) {
    std::error_code ec;
    std::filesystem::remove(temporaneo, ec);
    if (errore != nullptr) *errore = motivo;
    return false;
  };

  TFileBinario f;
  if (!f.Apri(temporaneo, TFileBinario::Modo::Scrittura)) {
    return fallisci("impossibile creare " + temporaneo.string() + ": " + std::strerror(errno));
  }
  if (!scrivi(f)) {
    f.Chiudi();
    return fallisci("scrittura non riuscita su " + temporaneo.string());
  }
  if (!f.Sincronizza() || !f.Chiudi()) {
    // Closes the stream if Sincronizza failed; after a failed Chiudi the stream is already null
    // and this returns at once.
    f.Chiudi();
    return fallisci("scrittura su disco non riuscita: " + std::string(std::strerror(errno)));
  }
  std::error_code ec;
  std::filesystem::rename(temporaneo, percorso, ec);
  if (ec) return fallisci("impossibile sostituire " + percorso.string() + ": " + ec.message());
  return true;
}

}  // namespace calvendo
