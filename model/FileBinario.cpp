#include "model/FileBinario.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <signal.h>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

namespace calvendo {

bool TFileBinario::Apri(const std::filesystem::path& percorso, Modo modo) {
  Chiudi();
  const char* m = modo == Modo::Lettura ? "rb" : modo == Modo::Scrittura ? "wb" : "r+b";
  f_ = std::fopen(percorso.c_str(), m);
  return f_ != nullptr;
}

bool TFileBinario::AdottaPerScrittura(int descrittore) {
  Chiudi();
  f_ = ::fdopen(descrittore, "wb");
  return f_ != nullptr;
}

bool TFileBinario::Chiudi() {
  if (f_ == nullptr) return true;
  const bool ok = std::fclose(f_) == 0;
  f_ = nullptr;
  return ok;
}

bool TFileBinario::Leggi(void* dati, std::size_t n) {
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
  const off_t qui = ::ftello(f_);
  if (::fseeko(f_, 0, SEEK_END) != 0) return -1;
  const off_t fine = ::ftello(f_);
  ::fseeko(f_, qui, SEEK_SET);
  return static_cast<std::int64_t>(fine);
}

namespace {

std::string Motivo(int codice) {
  return std::strerror(codice);
}

// The folder a file lies in, "." for a bare name.
std::filesystem::path Cartella(const std::filesystem::path& file) {
  const std::filesystem::path c = file.parent_path();
  return c.empty() ? std::filesystem::path(".") : c;
}

// What the name to save finally designates: the symbolic links are followed
// one by one (a relative link is relative to the link's folder), so that a
// link to a file that does not exist yet creates that file.
struct TDestinazione {
  std::filesystem::path file;
  std::optional<struct stat> stato;  // empty: the file does not exist yet
};

bool RisolviDestinazione(const std::filesystem::path& percorso, TDestinazione& d,
                         std::string& errore) {
  // As many links as the system itself follows before giving up (ELOOP).
  constexpr int kMaxCollegamenti = 40;
  std::filesystem::path p = percorso;
  for (int salti = 0;; ++salti) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) {
      if (errno == ENOENT) {
        d.file = p;
        d.stato.reset();
        return true;
      }
      errore = "impossibile esaminare " + p.string() + ": " + Motivo(errno);
      return false;
    }
    if (!S_ISLNK(st.st_mode)) {
      d.file = p;
      d.stato = st;
      return true;
    }
    if (salti == kMaxCollegamenti) {
      errore = "troppi collegamenti simbolici a partire da " + percorso.string();
      return false;
    }
    std::string bersaglio(PATH_MAX, '\0');
    const ssize_t n = ::readlink(p.c_str(), bersaglio.data(), bersaglio.size());
    if (n < 0) {
      errore = "impossibile leggere il collegamento " + p.string() + ": " + Motivo(errno);
      return false;
    }
    bersaglio.resize(static_cast<std::size_t>(n));
    const std::filesystem::path b(bersaglio);
    p = b.is_absolute() ? b : Cartella(p) / b;
  }
}

// FNV-1a: a short fingerprint of a long file name, the same in every run.
std::uint32_t Impronta(std::string_view testo) {
  std::uint32_t h = 2166136261u;
  for (const char c : testo) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

// The longest process id and counter take 10 digits each.
constexpr std::size_t kCodaTemporaneo = 10 + 1 + 10;
constexpr std::string_view kMarcaTemporaneo = ".tmp-";

// Whether a directory entry is a temporary file of a save with this prefix,
// and which process made it.
std::optional<long> ProcessoDelTemporaneo(std::string_view nome, std::string_view prefisso) {
  if (nome.size() <= prefisso.size() || nome.substr(0, prefisso.size()) != prefisso) {
    return std::nullopt;
  }
  const std::string_view coda = nome.substr(prefisso.size());
  const std::size_t trattino = coda.find('-');
  if (trattino == 0 || trattino == std::string_view::npos || trattino + 1 == coda.size() ||
      trattino > 10 || coda.size() - trattino - 1 > 10) {
    return std::nullopt;
  }
  long pid = 0;
  for (std::size_t i = 0; i < coda.size(); ++i) {
    if (i == trattino) continue;
    if (coda[i] < '0' || coda[i] > '9') return std::nullopt;
    if (i < trattino) pid = pid * 10 + (coda[i] - '0');
  }
  return pid;
}

bool ProcessoVivo(long pid) {
  if (pid <= 0 || pid > INT_MAX) return false;
  // EPERM: the process exists but belongs to someone else.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// Removes the temporary files that saves of the same file left behind when
// they were killed. A temporary file is removed only once the process whose
// id it carries no longer runs: a save in progress in another program keeps
// its file, and this program's own ones (same id) are never touched here.
// A process id is only known on this machine: a save running at the same
// moment in another container or on another computer sharing the folder
// could lose its temporary file, and then fails cleanly (its rename finds
// nothing) with the document unharmed. Waiting for an age instead would
// leave a killed save's file behind for the next few saves.
void RimuoviTemporaneiAbbandonati(const std::filesystem::path& cartella,
                                  const std::string& prefisso) {
  DIR* dir = ::opendir(cartella.c_str());
  if (dir == nullptr) return;
  const long noi = static_cast<long>(::getpid());
  while (const dirent* voce = ::readdir(dir)) {
    const auto pid = ProcessoDelTemporaneo(voce->d_name, prefisso);
    if (!pid || *pid == noi || ProcessoVivo(*pid)) continue;
    // Only regular files: anything else that happens to match is left alone.
    struct stat st {};
    if (::fstatat(::dirfd(dir), voce->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode)) {
      ::unlinkat(::dirfd(dir), voce->d_name, 0);
    }
  }
  ::closedir(dir);
}

// Flushes a folder's entries (the rename) to the disk. A file system that
// cannot sync folders (EINVAL) is no failure.
bool SincronizzaCartella(const std::filesystem::path& cartella, int& codice) {
  const int fd = ::open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    codice = errno;
    return false;
  }
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  codice = errno;
  ::close(fd);
  return ok;
}

}  // namespace

std::string PrefissoTemporaneo(const std::string& nomeFile) {
  // "." + stem + ".tmp-" + "<pid>-<n>" must fit in one file name.
  constexpr std::size_t kMaxRadice = NAME_MAX - 1 - kMarcaTemporaneo.size() - kCodaTemporaneo;
  std::string radice = nomeFile;
  if (radice.size() > kMaxRadice) {
    char impronta[10];
    std::snprintf(impronta, sizeof impronta, "~%08x", Impronta(nomeFile));
    std::size_t taglio = kMaxRadice - (sizeof impronta - 1);
    // Never in the middle of a UTF-8 character.
    while (taglio > 0 && (static_cast<unsigned char>(radice[taglio]) & 0xC0) == 0x80) --taglio;
    radice = radice.substr(0, taglio) + impronta;
  }
  return "." + radice + std::string(kMarcaTemporaneo);
}

bool SalvaInSicurezza(const std::filesystem::path& percorso,
                      const std::function<bool(TFileBinario&)>& scrivi, std::string* errore) {
  auto rifiuta = [&](const std::string& motivo) {
    if (errore != nullptr) *errore = motivo;
    return false;
  };

  TDestinazione d;
  std::string motivo;
  if (!RisolviDestinazione(percorso, d, motivo)) return rifiuta(motivo);
  if (d.file.filename().empty()) return rifiuta(percorso.string() + ": manca il nome del file");
  if (d.stato && !S_ISREG(d.stato->st_mode)) {
    return rifiuta(d.file.string() + " non è un file regolare: non può essere sostituito");
  }
  const std::filesystem::path cartella = Cartella(d.file);
  const std::string prefisso = PrefissoTemporaneo(d.file.filename().string());
  RimuoviTemporaneiAbbandonati(cartella, prefisso);

  // An existing file's content is private until its permissions are copied;
  // a new file gets the usual 0666 less the umask straight away.
  const mode_t modoCreazione = d.stato ? S_IRUSR | S_IWUSR : 0666;
  static std::atomic<unsigned> contatore{0};
  std::filesystem::path temporaneo;
  int fd = -1;
  for (int tentativo = 0; fd < 0 && tentativo < 100; ++tentativo) {
    temporaneo = cartella / (prefisso + std::to_string(::getpid()) + "-" +
                             std::to_string(contatore.fetch_add(1)));
    fd = ::open(temporaneo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modoCreazione);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return rifiuta("impossibile creare " + temporaneo.string() + ": " + Motivo(errno));

  // The temporary file goes away on every way out but the rename, a writer
  // that throws included.
  struct TTemporaneo {
    const std::filesystem::path& nome;
    bool rinominato = false;
    ~TTemporaneo() {
      if (!rinominato) ::unlink(nome.c_str());
    }
  } guardia{temporaneo};
  TFileBinario f;
  auto fallisci = [&](const std::string& m) {
    f.Chiudi();
    return rifiuta(m);
  };
  if (!f.AdottaPerScrittura(fd)) {
    const int codice = errno;
    ::close(fd);
    return fallisci("impossibile scrivere " + temporaneo.string() + ": " + Motivo(codice));
  }
  if (!scrivi(f)) return fallisci("scrittura non riuscita su " + temporaneo.string());
  if (std::fflush(f.f_) != 0) {
    return fallisci("scrittura su disco non riuscita: " + Motivo(errno));
  }
  if (d.stato) {
    // Owner and group first (changing them clears the set-id bits), then the
    // mode. Only the super-user may give a file away: otherwise the new file
    // stays the saver's, which is no reason to fail.
    if (::fchown(fd, d.stato->st_uid, d.stato->st_gid) != 0 && errno != EPERM) {
      return fallisci("impossibile assegnare il proprietario a " + temporaneo.string() + ": " +
                      Motivo(errno));
    }
    if (::fchmod(fd, d.stato->st_mode & 07777) != 0) {
      return fallisci("impossibile assegnare i permessi a " + temporaneo.string() + ": " +
                      Motivo(errno));
    }
  }
  if (::fsync(fd) != 0) return fallisci("scrittura su disco non riuscita: " + Motivo(errno));
  if (!f.Chiudi()) return fallisci("scrittura su disco non riuscita: " + Motivo(errno));
  if (::rename(temporaneo.c_str(), d.file.c_str()) != 0) {
    return fallisci("impossibile sostituire " + d.file.string() + ": " + Motivo(errno));
  }
  guardia.rinominato = true;
  int codice = 0;
  if (!SincronizzaCartella(cartella, codice)) {
    return rifiuta(d.file.string() + " è stato sostituito ma la cartella " + cartella.string() +
                   " non è stata scritta su disco: " + Motivo(codice));
  }
  return true;
}

}  // namespace calvendo
