// Loads arbitrary bytes as the conditions' section of a system file (the
// conditions, then the links' block, then the super links' block) and uses
// whatever was loaded: preparation, judging and explaining columns, saving.
// A section that loads completely must save, load again and from then on
// save the very same bytes.
//
// With clang and CALVENDO_FUZZ this is a libFuzzer target; otherwise a plain
// program running the same body:
//   fuzz_sezione_condizioni_file FILE|FOLDER...   every file given or found
//   fuzz_sezione_condizioni_file --semi FOLDER    writes starting sections
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/ProvaCondizioni.h"

using namespace calvendo;
using namespace calvendo::test;

namespace {

std::filesystem::path FileDiLavoro(const char* nome) {
  return std::filesystem::temp_directory_path() /
         ("calvendo-fuzz-" + std::to_string(::getpid()) + "-" + nome);
}

const std::filesystem::path& Ingresso() {
  static const std::filesystem::path p = FileDiLavoro("ingresso");
  return p;
}

const std::filesystem::path& Uscita() {
  static const std::filesystem::path p = FileDiLavoro("uscita");
  return p;
}

void Rimuovi() {
  std::error_code ec;
  std::filesystem::remove(Ingresso(), ec);
  std::filesystem::remove(Uscita(), ec);
}

void Richiedi(bool vero, const char* cosa) {
  if (vero) return;
  std::fprintf(stderr, "fuzz_sezione_condizioni: %s\n", cosa);
  std::abort();
}

bool Carica(TCondizionamenti& s, const std::filesystem::path& p) {
  TFileBinario f(p, TFileBinario::Modo::Lettura);
  return CaricaSezione(s, f);
}

bool Salva(const TCondizionamenti& s, const std::filesystem::path& p) {
  TFileBinario f(p, TFileBinario::Modo::Scrittura);
  return SalvaSezione(s, f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  static const bool registrato = std::atexit(Rimuovi) == 0;
  (void)registrato;
  ScriviByte(Ingresso(), std::vector<std::uint8_t>(dati, dati + n));

  TSistemaProva sp;
  const bool caricato = Carica(sp.S, Ingresso());

  T_GestoreCondizionamenti& g = sp.S.Gestore;
  sp.Ambiente.Completa = n % 2 == 1;
  g.Prepara();
  for (const char* c : {"111XXX222111", "1X21X21X21X2", "XXXXXXXXXXXX", "2222......11"}) {
    g.VerificaCondizioni(ColonnaSegni(c));
  }
  g.DebugCondizioni(ColonnaSegni("1111XXXX2222"), true);
  g.DebugCondizioni(ColonnaSegni("12X12X......"), false);

  Richiedi(Salva(sp.S, Uscita()), "a loaded section does not save");
  if (caricato) {
    const auto primo = ByteDelFile(Uscita());
    TSistemaProva di_nuovo;
    Richiedi(Carica(di_nuovo.S, Uscita()), "a saved section does not load");
    Richiedi(Salva(di_nuovo.S, Uscita()), "a reloaded section does not save");
    Richiedi(ByteDelFile(Uscita()) == primo, "a reloaded section saves other bytes");
  }
  return 0;
}

#ifdef CALVENDO_FUZZ_PROGRAMMA

namespace {

bool ScriviSemi(const std::filesystem::path& cartella) {
  std::filesystem::create_directories(cartella);
  TSistemaProva vuoto;
  TSistemaProva esempio;
  RiempiEsempio(esempio.S);
  TSistemaProva completo;
  RiempiEsempio(completo.S);
  completo.S.SuperLink.ListaSuperLink.resize(1);
  return Salva(vuoto.S, cartella / "vuoto") && Salva(esempio.S, cartella / "esempio") &&
         Salva(completo.S, cartella / "un-super-link");
}

int Esegui(const std::filesystem::path& p) {
  if (std::filesystem::is_directory(p)) {
    int n = 0;
    for (const auto& voce : std::filesystem::directory_iterator(p)) n += Esegui(voce.path());
    return n;
  }
  const auto dati = ByteDelFile(p);
  LLVMFuzzerTestOneInput(dati.data(), dati.size());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--semi") return ScriviSemi(argv[2]) ? 0 : 1;
  if (argc < 2) {
    std::fprintf(stderr, "uso: %s FILE|CARTELLA...  oppure  %s --semi CARTELLA\n", argv[0],
                 argv[0]);
    return 2;
  }
  int eseguiti = 0;
  for (int i = 1; i < argc; ++i) eseguiti += Esegui(argv[i]);
  std::printf("%d sezioni esaminate\n", eseguiti);
  return eseguiti > 0 ? 0 : 1;
}

#endif
