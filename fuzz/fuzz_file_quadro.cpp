// Loads arbitrary bytes as a Quadro file (.QDR: the file version, then the
// record of a Quadro with its elements of any kind, nested Quadros included)
// with CaricaFileQuadro into the Quadro of the program's condition manager,
// and uses the conditions: preparation, judging and explaining columns, the
// statistics over an archive, the developed columns and one column.
//
// A Quadro that loads saves, that copy loads again and from then on saves
// the very same bytes; a file that does not load leaves the Quadro it was
// read into as it was.
//
// With clang and CALVENDO_FUZZ this is a libFuzzer target; otherwise a plain
// program running the same body (see fuzz/Banco.h).
#include <cstdint>
#include <string>

#include "conditions/CondizioniGruppo.h"
#include "fuzz/Banco.h"
#include "fuzz/Esempi.h"

using namespace calvendo;
using namespace calvendo::fuzz;

namespace {

// A condition manager as the program has it, over the surroundings.
struct TGestore {
  explicit TGestore(bool completa) {
    Dintorni().Collega(Ambiente);
    Ambiente.Completa = completa;
  }
  T_Quadro& Quadro() { return dynamic_cast<T_Quadro&>(*C.Gestore.ListaCondizioni[kCodiceQuadro]); }
  TAmbienteCondizioniFisso Ambiente;
  TCondizionamenti C{Ambiente};
};

TByte Byte(const T_Quadro& q, const std::filesystem::path& p) {
  Richiedi(SalvaFileQuadro(p, q), "a Quadro does not save");
  return ByteDelFile(p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  const std::filesystem::path ingresso = Cartella() / "ingresso.QDR";
  ScriviByte(ingresso, dati, n);

  TGestore a(n % 2 == 1);
  const bool caricato = CaricaFileQuadro(ingresso, a.Quadro());
  UltimoCaricato = caricato;
  UsaCondizioni(a.C.Gestore);
  const TByte primo = Byte(a.Quadro(), Cartella() / "uscita.QDR");
  if (caricato) {
    TGestore b(false);
    Richiedi(CaricaFileQuadro(Cartella() / "uscita.QDR", b.Quadro()),
             "a saved Quadro does not load");
    Richiedi(Byte(b.Quadro(), Cartella() / "ancora.QDR") == primo,
             "a reloaded Quadro saves other bytes");
  } else {
    // Read into a Quadro that holds elements of its own.
    TGestore c(false);
    QuadroEsempio(c.Quadro());
    const TByte prima = Byte(c.Quadro(), Cartella() / "prima.QDR");
    Richiedi(!CaricaFileQuadro(ingresso, c.Quadro()), "a Quadro file loads only the second time");
    Richiedi(Byte(c.Quadro(), Cartella() / "dopo.QDR") == prima,
             "a refused Quadro file changed the Quadro");
  }
  return 0;
}

#ifdef CALVENDO_FUZZ_PROGRAMMA

namespace {

bool ScriviSemi(TSemi& semi) {
  TGestore g(false);
  const TByte vuoto = Byte(g.Quadro(), Cartella() / "seme.QDR");
  QuadroEsempio(g.Quadro());
  const TByte esempio = Byte(g.Quadro(), Cartella() / "seme.QDR");
  semi.Valido("vuoto.QDR", vuoto);
  semi.Valido("esempio.QDR", esempio);
  // The record ends with the end byte of the element list: any cut is damage.
  semi.Tagli("esempio", esempio,
             {0, 3, 4, 5, 200, 261, 262, 263, 1000, 4000, esempio.size() / 2, esempio.size() - 1},
             [](std::size_t) { return true; });
  semi.Tagli("vuoto", vuoto, {vuoto.size() - 1}, [](std::size_t) { return true; });
  // A code no class has where an element starts.
  TByte ignoto(vuoto.begin(), vuoto.end() - 1);
  ignoto.insert(ignoto.end(), {99, 100});
  semi.Rifiutato("codice-ignoto.QDR", ignoto);
  semi.BitInvertiti("esempio", esempio, 32);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  return Programma(argc, argv, ScriviSemi);
}

#endif
