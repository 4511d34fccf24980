// Loads arbitrary bytes as the conditions' section of a system file (the
// conditions, then the links' block, then the super links' block) over the
// test-only condition classes of the engine, and uses whatever was loaded:
// preparation, judging and explaining columns, saving. A section that loads
// completely must save, load again and from then on save the very same
// bytes. (The program's own condition kinds go through fuzz_file_sistema.)
//
// With clang and CALVENDO_FUZZ this is a libFuzzer target; otherwise a plain
// program running the same body (see fuzz/Banco.h).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/Banco.h"
#include "tests/ProvaCondizioni.h"

using namespace calvendo;
using namespace calvendo::test;

namespace {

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
  const std::filesystem::path ingresso = fuzz::Cartella() / "sezione";
  const std::filesystem::path uscita = fuzz::Cartella() / "sezione-salvata";
  fuzz::ScriviByte(ingresso, dati, n);

  TSistemaProva sp;
  const bool caricato = Carica(sp.S, ingresso);
  fuzz::UltimoCaricato = caricato;

  T_GestoreCondizionamenti& g = sp.S.Gestore;
  sp.Ambiente.Completa = n % 2 == 1;
  g.Prepara();
  for (const char* c : {"111XXX222111", "1X21X21X21X2", "XXXXXXXXXXXX", "2222......11"}) {
    g.VerificaCondizioni(ColonnaSegni(c));
  }
  g.DebugCondizioni(ColonnaSegni("1111XXXX2222"), true);
  g.DebugCondizioni(ColonnaSegni("12X12X......"), false);

  fuzz::Richiedi(Salva(sp.S, uscita), "a loaded section does not save");
  if (caricato) {
    const auto primo = fuzz::ByteDelFile(uscita);
    TSistemaProva di_nuovo;
    fuzz::Richiedi(Carica(di_nuovo.S, uscita), "a saved section does not load");
    fuzz::Richiedi(Salva(di_nuovo.S, uscita), "a reloaded section does not save");
    fuzz::Richiedi(fuzz::ByteDelFile(uscita) == primo, "a reloaded section saves other bytes");
  }
  return 0;
}

#ifdef CALVENDO_FUZZ_PROGRAMMA

namespace {

bool ScriviSemi(fuzz::TSemi& semi) {
  const std::filesystem::path p = fuzz::Cartella() / "seme";
  auto byte = [&](const TCondizionamenti& s) {
    fuzz::Richiedi(Salva(s, p), "cannot write a section");
    return fuzz::ByteDelFile(p);
  };
  TSistemaProva vuoto;
  TSistemaProva esempio;
  RiempiEsempio(esempio.S);
  TSistemaProva completo;
  RiempiEsempio(completo.S);
  completo.S.SuperLink.ListaSuperLink.resize(1);
  const fuzz::TByte e = byte(esempio.S);
  semi.Valido("vuoto", byte(vuoto.S));
  semi.Valido("esempio", e);
  semi.Valido("un-super-link", byte(completo.S));
  // The section ends with the super links' block: any cut is damage.
  semi.Tagli("esempio", e, {0, 1, 2, 50, 500, e.size() / 2, e.size() - 4, e.size() - 1},
             [](std::size_t) { return true; });
  semi.BitInvertiti("esempio", e, 32);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  return fuzz::Programma(argc, argv, ScriviSemi);
}

#endif
