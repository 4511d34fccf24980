/*
 * Shared helpers for the fuzz targets. They provide a per-process temporary folder removed at
 * exit, whole-file byte reading and writing, and a check that aborts on failure. RecordOrdinati
 * splits bytes into sorted records. TSemi writes starting files into three freshly emptied
 * subfolders and counts them. Programma either writes those files through a callback or feeds each
 * given file to LLVMFuzzerTestOneInput, walking folders recursively in sorted order, and compares
 * the loads reported through UltimoCaricato with the expectation chosen on the command line.
 */
#include "fuzz/Banco.h"

#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace calvendo::fuzz {

// Esegui resets this before every input, so a body that never sets it counts as not loaded.
bool UltimoCaricato = false;

namespace {

// Declared ahead so that Cartella can register it with atexit.
void RimuoviCartella();

}  // namespace

const std::filesystem::path& Cartella() {
  // The lambda runs once per process. The process id in the name keeps parallel runs from sharing
  // a folder.
  static const std::filesystem::path p = [] {
    auto c =
        std::filesystem::temp_directory_path() / ("calvendo-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(c);
    return c;
  }();
  // Registered once the path exists, so that it runs before the path goes.
  static const bool registrata = std::atexit(RimuoviCartella) == 0;
  (void)registrata;
  return p;
}

namespace {

// Calls Cartella again, which only returns the existing static path. The error_code overload keeps
// a failing removal at exit from throwing.
void RimuoviCartella() {
  std::error_code ec;
  std::filesystem::remove_all(Cartella(), ec);
}

}  // namespace

// A file that cannot be opened yields no bytes rather than an error.
TByte ByteDelFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return TByte(std::istreambuf_iterator<char>(in), {});
}

// The stream is closed before it is checked, so a failure while flushing also aborts the run.
void ScriviByte(const std::filesystem::path& p, const std::uint8_t* dati, std::size_t n) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(dati), static_cast<std::streamsize>(n));
  out.close();
  Richiedi(out.good(), "cannot write a file");
}

void ScriviByte(const std::filesystem::path& p, std::span<const std::uint8_t> dati) {
  ScriviByte(p, dati.data(), dati.size());
}

// program_invocation_short_name is the GNU extension from errno.h. abort makes a failed check a
// crash that libFuzzer records.
void Richiedi(bool vero, const char* cosa) {
  if (vero) return;
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, cosa);
  std::abort();
}

// For example, 10 bytes with dimensione 4 give pieces of 4, 4 and 2 bytes. These are sorted
// lexicographically as byte vectors.
std::vector<TByte> RecordOrdinati(std::span<const std::uint8_t> dati, std::size_t dimensione) {
  std::vector<TByte> v;
  for (std::size_t i = 0; i < dati.size(); i += dimensione) {
    const std::size_t fine = std::min(dati.size(), i + dimensione);
    v.emplace_back(dati.begin() + static_cast<std::ptrdiff_t>(i),
                   dati.begin() + static_cast<std::ptrdiff_t>(fine));
  }
  std::sort(v.begin(), v.end());
  return v;
}

// ---------------------------------------------------------------------------
// Starting files

TSemi::TSemi(const std::filesystem::path& cartella)
    : validi_(cartella / "validi"),
      rifiutati_(cartella / "rifiutati"),
      varianti_(cartella / "varianti") {
  // Each folder is emptied and recreated, so files from an earlier run never mix with the new
  // ones.
  for (const auto* c : {&validi_, &rifiutati_, &varianti_}) {
    std::filesystem::remove_all(*c);
    std::filesystem::create_directories(*c);
  }
}

void TSemi::Scrivi(const std::filesystem::path& p, std::span<const std::uint8_t> dati) {
  ScriviByte(p, dati);
  ++scritti_;
}

void TSemi::Valido(const std::string& nome, std::span<const std::uint8_t> dati) {
  Scrivi(validi_ / nome, dati);
}

void TSemi::Rifiutato(const std::string& nome, std::span<const std::uint8_t> dati) {
  Scrivi(rifiutati_ / nome, dati);
}

void TSemi::Variante(const std::string& nome, std::span<const std::uint8_t> dati) {
  Scrivi(varianti_ / nome, dati);
}

void TSemi::Taglio(const std::string& nome, std::span<const std::uint8_t> dati, std::size_t n,
                   bool rifiutato) {
  const auto parte = dati.first(std::min(n, dati.size()));
  // The file name records the cut length, for example "nome-taglio-12".
  const std::string file = nome + "-taglio-" + std::to_string(n);
  if (rifiutato) {
    Rifiutato(file, parte);
  } else {
    Variante(file, parte);
  }
}

void TSemi::Tagli(const std::string& nome, std::span<const std::uint8_t> dati,
                  const std::vector<std::size_t>& lunghezze,
                  const std::function<bool(std::size_t)>& rifiutato) {
  for (std::size_t n : lunghezze) {
    // Only cuts strictly shorter than the data are written. rifiutato is asked once for each of
    // those lengths.
    if (n < dati.size()) Taglio(nome, dati, n, rifiutato(n));
  }
}

void TSemi::BitInvertiti(const std::string& nome, std::span<const std::uint8_t> dati, int quante) {
  if (dati.empty()) return;
  for (int k = 0; k < quante; ++k) {
    // Positions spread over the file, a different bit each time.
    const std::size_t pos =
        (dati.size() * static_cast<std::size_t>(2 * k + 1)) / static_cast<std::size_t>(2 * quante);
    // Each copy starts from the original, so every file has exactly one flipped bit. For example,
    // 100 bytes with quante = 4 give positions 12, 37, 62 and 87, with bits 0, 3, 6 and 1.
    const int bit = (k * 3) % 8;
    TByte copia(dati.begin(), dati.end());
    copia[pos] = static_cast<std::uint8_t>(copia[pos] ^ (1u << bit));
    Variante(nome + "-bit-" + std::to_string(pos) + "." + std::to_string(bit), copia);
  }
}

// ---------------------------------------------------------------------------
// The plain program

namespace {

enum class TAttesa { Qualsiasi, Caricabili, Rifiutati };

struct TConteggio {
  int Esaminati = 0;
  int Caricati = 0;
  int Sbagliati = 0;  // against the expectation
};

// Entries of a folder are sorted so that runs visit files in the same order every time. Files are
// counted as examined whatever the expectation.
void Esegui(const std::filesystem::path& p, TAttesa attesa, TConteggio& n) {
  if (std::filesystem::is_directory(p)) {
    std::vector<std::filesystem::path> voci;
    for (const auto& voce : std::filesystem::directory_iterator(p)) voci.push_back(voce.path());
    std::sort(voci.begin(), voci.end());
    for (const auto& voce : voci) Esegui(voce, attesa, n);
    return;
  }
  const TByte dati = ByteDelFile(p);
  UltimoCaricato = false;
  LLVMFuzzerTestOneInput(dati.data(), dati.size());
  ++n.Esaminati;
  if (UltimoCaricato) ++n.Caricati;
  if (attesa == TAttesa::Caricabili && !UltimoCaricato) {
    ++n.Sbagliati;
    std::printf("non caricato: %s\n", p.string().c_str());
  } else if (attesa == TAttesa::Rifiutati && UltimoCaricato) {
    ++n.Sbagliati;
    std::printf("caricato ma da rifiutare: %s\n", p.string().c_str());
  }
}

}  // namespace

// "--semi" works only with exactly one folder after it. The other flags move the first file
// argument from position 1 to 2. The exit code is 2 for bad usage, and 0 only when at least one
// file was examined and none contradicted the expectation.
int Programma(int argc, char** argv, const std::function<bool(TSemi&)>& scriviSemi) {
  const std::string modo = argc > 1 ? argv[1] : "";
  if (argc == 3 && modo == "--semi") {
    TSemi semi(argv[2]);
    const bool ok = scriviSemi(semi);
    std::printf("%d file di partenza scritti in %s\n", semi.Scritti(), argv[2]);
    // Writing starting files fails if the callback returns false or if nothing was written.
    return ok && semi.Scritti() > 0 ? 0 : 1;
  }
  TAttesa attesa = TAttesa::Qualsiasi;
  if (modo == "--caricabili") attesa = TAttesa::Caricabili;
  if (modo == "--rifiutati") attesa = TAttesa::Rifiutati;
  const int primo = attesa == TAttesa::Qualsiasi ? 1 : 2;
  if (argc <= primo) {
    std::fprintf(stderr,
                 "uso: %s [--caricabili|--rifiutati] FILE|CARTELLA...  oppure  %s --semi "
                 "CARTELLA\n",
                 argv[0], argv[0]);
    return 2;
  }
  TConteggio n;
  for (int i = primo; i < argc; ++i) Esegui(argv[i], attesa, n);
  std::printf("%d file esaminati, %d caricati\n", n.Esaminati, n.Caricati);
  return n.Esaminati > 0 && n.Sbagliati == 0 ? 0 : 1;
}

}  // namespace calvendo::fuzz
