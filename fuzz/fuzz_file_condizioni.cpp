// Loads arbitrary bytes as a condition file (.CND: the file version, then
// condition records of any kind one after another, no end byte) with
// CaricaFileCondizioni into the Quadro of the program's condition manager,
// after its first element, and uses the conditions: preparation, judging and
// explaining columns, the statistics.
//
// Elements that load are inserted in order after the first element; saved as
// the selected elements of the Quadro they load again into an empty Quadro
// and from then on save the very same bytes. A file that does not load
// leaves the Quadro as it was.
//
// With clang and CALVENDO_FUZZ this is a libFuzzer target; otherwise a plain
// program running the same body (see fuzz/Banco.h).
#include <cstdint>
#include <string>
#include <vector>

#include "conditions/CondizioniGruppo.h"
#include "conditions/CondizioniSegni.h"
#include "fuzz/Banco.h"
#include "fuzz/Esempi.h"

using namespace calvendo;
using namespace calvendo::fuzz;

namespace {

struct TGestore {
  explicit TGestore(bool completa) {
    Dintorni().Collega(Ambiente);
    Ambiente.Completa = completa;
  }
  T_Quadro& Quadro() { return dynamic_cast<T_Quadro&>(*C.Gestore.ListaCondizioni[kCodiceQuadro]); }
  // Two elements of its own: the file's go between them.
  void DueElementi() {
    T_GestoreCondizionamenti& g = C.Gestore;
    auto si = std::make_unique<T_Simmetrie>(g);
    si->Totali().ImpostaStato(true, 2, kAccettato);
    Quadro().Lista.AggiungeCondizione(std::move(si));
    auto in = std::make_unique<T_Interruzioni>(g);
    in->Globali().ImpostaStato(true, 5, kAccettato);
    Quadro().Lista.AggiungeCondizione(std::move(in));
  }
  TAmbienteCondizioniFisso Ambiente;
  TCondizionamenti C{Ambiente};
};

// The file of the elements da..a (1-based) of q.
TByte Byte(T_Quadro& q, int da, int a, const std::filesystem::path& p) {
  int k = 1;
  for (const auto& e : q.Lista.Elementi()) {
    e->Selezionato = k >= da && k <= a;
    ++k;
  }
  Richiedi(SalvaFileCondizioni(p, q), "the elements of a Quadro do not save");
  return ByteDelFile(p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  const std::filesystem::path ingresso = Cartella() / "ingresso.CND";
  ScriviByte(ingresso, dati, n);

  TGestore a(n % 2 == 1);
  a.DueElementi();
  T_Quadro& q = a.Quadro();
  const TByte prima = Byte(q, 1, 2, Cartella() / "prima.CND");
  int inseriti = -1;
  const bool caricato = CaricaFileCondizioni(ingresso, q, 2, &inseriti);
  UltimoCaricato = caricato;
  if (!caricato) {
    Richiedi(inseriti == 0, "a refused condition file counts inserted elements");
    Richiedi(q.Lista.NumeroDiCondizioni() == 2 && Byte(q, 1, 2, Cartella() / "dopo.CND") == prima,
             "a refused condition file changed the Quadro");
    UsaCondizioni(a.C.Gestore);
    return 0;
  }
  UsaCondizioni(a.C.Gestore);
  Richiedi(inseriti >= 0 && q.Lista.NumeroDiCondizioni() == 2 + inseriti,
           "the Quadro holds another number of elements than were inserted");
  Richiedi(q.Lista.CercaCondizione(1)->Codice == 3 &&
               q.Lista.CercaCondizione(q.Lista.NumeroDiCondizioni())->Codice == 4,
           "the inserted elements are not between the Quadro's own");
  const TByte primo = Byte(q, 2, 1 + inseriti, Cartella() / "uscita.CND");

  TGestore b(false);
  int di_nuovo = -1;
  Richiedi(CaricaFileCondizioni(Cartella() / "uscita.CND", b.Quadro(), 1, &di_nuovo),
           "saved elements do not load");
  Richiedi(di_nuovo == inseriti, "saved elements load as another number of elements");
  Richiedi(Byte(b.Quadro(), 1, di_nuovo, Cartella() / "ancora.CND") == primo,
           "reloaded elements save other bytes");
  return 0;
}

#ifdef CALVENDO_FUZZ_PROGRAMMA

namespace {

bool ScriviSemi(TSemi& semi) {
  TGestore g(false);
  QuadroEsempio(g.Quadro());
  T_Quadro& q = g.Quadro();
  const int elementi = q.Lista.NumeroDiCondizioni();
  const std::filesystem::path p = Cartella() / "seme.CND";
  const TByte tutti = Byte(q, 1, elementi, p);
  semi.Valido("tutti.CND", tutti);
  semi.Valido("nessuno.CND", Byte(q, 0, -1, p));
  semi.Valido("secondo.CND", Byte(q, 2, 2, p));
  // Where each record ends: a cut there is a shorter file, anywhere else
  // (inside the version or a record) damage.
  std::vector<std::size_t> confini = {4};
  for (int k = 1; k <= elementi; ++k) confini.push_back(Byte(q, 1, k, p).size());
  std::vector<std::size_t> tagli = {0, 2};
  for (std::size_t c : confini) {
    for (std::size_t t : {c - 1, c, c + 1, c + 300}) tagli.push_back(t);
  }
  semi.Tagli("tutti", tutti, tagli, [confini](std::size_t n) {
    return std::find(confini.begin(), confini.end(), n) == confini.end();
  });
  TByte ignoto = tutti;
  ignoto.push_back(99);
  semi.Rifiutato("codice-ignoto.CND", ignoto);
  semi.BitInvertiti("tutti", tutti, 32);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  return Programma(argc, argv, ScriviSemi);
}

#endif
