// What every fuzz target shares: its work folder, reading and writing the
// input files, the checks that stop the run, the starting files written in
// code and the plain program that runs a target's body over files.
//
// A target defines LLVMFuzzerTestOneInput (the body: write the bytes to a
// file, load it with the program's loader, use what was loaded, save it and
// load it again) and sets UltimoCaricato. With clang and CALVENDO_FUZZ the
// body is a libFuzzer target; the plain program of the same body (defined
// CALVENDO_FUZZ_PROGRAMMA) calls Programma from its main:
//
//   PROGRAMMA --semi CARTELLA            writes the starting files
//   PROGRAMMA FILE|CARTELLA...           runs every file given or found
//   PROGRAMMA --caricabili FILE|CARTELLA...   and each must load
//   PROGRAMMA --rifiutati FILE|CARTELLA...    and none may load
//
// The starting files go to three folders: validi (files the loader must
// accept), rifiutati (cut or damaged copies the format does not allow, which
// it must refuse) and varianti (cuts and flipped bits it may take or not).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n);

namespace calvendo::fuzz {

using TByte = std::vector<std::uint8_t>;

// Whether the loader took the last input; the body sets it.
extern bool UltimoCaricato;

// A folder of this process for the files of the body, removed at exit.
const std::filesystem::path& Cartella();

TByte ByteDelFile(const std::filesystem::path& p);
void ScriviByte(const std::filesystem::path& p, std::span<const std::uint8_t> dati);
void ScriviByte(const std::filesystem::path& p, const std::uint8_t* dati, std::size_t n);

// Stops the run (a crash for libFuzzer) when vero is false.
void Richiedi(bool vero, const char* cosa);

// The records of a file cut into pieces of dimensione bytes (a last partial
// piece included), sorted: two files hold the same records in any order when
// these are equal.
std::vector<TByte> RecordOrdinati(std::span<const std::uint8_t> dati, std::size_t dimensione);

// The starting files of a target.
class TSemi {
 public:
  explicit TSemi(const std::filesystem::path& cartella);

  // A file the loader must accept.
  void Valido(const std::string& nome, std::span<const std::uint8_t> dati);
  // A file the loader must refuse.
  void Rifiutato(const std::string& nome, std::span<const std::uint8_t> dati);
  // A file the loader may take or not.
  void Variante(const std::string& nome, std::span<const std::uint8_t> dati);
  // The first n bytes of dati: refused or a variant as rifiutato says.
  void Taglio(const std::string& nome, std::span<const std::uint8_t> dati, std::size_t n,
              bool rifiutato);
  // Cuts at the given lengths (those not below the size of dati are skipped),
  // refused where rifiutato(length) says so.
  void Tagli(const std::string& nome, std::span<const std::uint8_t> dati,
             const std::vector<std::size_t>& lunghezze,
             const std::function<bool(std::size_t)>& rifiutato);
  // quante copies of dati with one bit flipped each, spread over the file.
  void BitInvertiti(const std::string& nome, std::span<const std::uint8_t> dati, int quante);

  int Scritti() const { return scritti_; }

 private:
  void Scrivi(const std::filesystem::path& p, std::span<const std::uint8_t> dati);
  std::filesystem::path validi_, rifiutati_, varianti_;
  int scritti_ = 0;
};

// The plain program: the modes listed above. scriviSemi writes the starting
// files; false is a failure.
int Programma(int argc, char** argv, const std::function<bool(TSemi&)>& scriviSemi);

}  // namespace calvendo::fuzz
