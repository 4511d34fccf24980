// Loads arbitrary bytes as the preset library "CondizioniPresetCalvendo.dat"
// (version, number of entries, then each entry's condition record and its
// 51-byte label) with T_CondizioniPreset_Common::CaricaLista into the preset
// condition of the program's condition manager; selects every entry and
// uses the conditions: preparation, judging and explaining columns, the
// statistics of the entries over the archive.
//
// A library that loads saves, that copy loads again with as many entries and
// from then on saves the very same bytes; a library that does not load tells
// why.
//
// With clang and CALVENDO_FUZZ this is a libFuzzer target; otherwise a plain
// program running the same body (see fuzz/Banco.h).
#include <cstdint>
#include <cstring>
#include <string>

#include "conditions/CondizioniPreset.h"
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
  T_CondizioniPreset_Common& Preset() {
    return dynamic_cast<T_CondizioniPreset_Common&>(*C.Gestore.ListaCondizioni[kIndicePreset]);
  }
  TAmbienteCondizioniFisso Ambiente;
  TCondizionamenti C{Ambiente};
};

TByte Byte(const T_CondizioniPreset_Common& p, const std::filesystem::path& f) {
  Richiedi(p.SalvaLista(f), "a preset library does not save");
  return ByteDelFile(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  const std::filesystem::path ingresso = Cartella() / "ingresso.dat";
  ScriviByte(ingresso, dati, n);

  TGestore a(n % 2 == 1);
  T_CondizioniPreset_Common& p = a.Preset();
  const bool caricato = p.CaricaLista(ingresso);
  UltimoCaricato = caricato;
  Richiedi(caricato == p.ErroriLista.empty(), "a library's answer and its messages disagree");

  // Every entry selected, with either relation.
  for (auto& e : p.Lista) e.Stato = 1;
  p.RelazioneAnd = n % 3 == 0;
  p.MinCondVer = 1;
  p.MaxCondVer = static_cast<std::int32_t>(p.Lista.size());
  for (std::size_t i = 0; i < p.Lista.size(); ++i) {
    const int k = p.Indexof(p.Lista[i].Etichetta.Testo());
    Richiedi(k >= 0 && static_cast<std::size_t>(k) <= i, "an entry is not found by its label");
  }
  TipiVocePreset(a.C.Gestore);
  UsaCondizioni(a.C.Gestore);
  if (!caricato) return 0;

  const TByte primo = Byte(p, Cartella() / "uscita.dat");
  TGestore b(false);
  Richiedi(b.Preset().CaricaLista(Cartella() / "uscita.dat"), "a saved library does not load");
  Richiedi(b.Preset().Lista.size() == p.Lista.size(), "a saved library has other entries");
  Richiedi(Byte(b.Preset(), Cartella() / "ancora.dat") == primo,
           "a reloaded library saves other bytes");
  return 0;
}

#ifdef CALVENDO_FUZZ_PROGRAMMA

namespace {

bool ScriviSemi(TSemi& semi) {
  TGestore g(false);
  const std::filesystem::path f = Cartella() / "seme.dat";
  T_CondizioniPreset_Common& p = g.Preset();
  p.CaricaLista(f);  // no file: the default library of one entry
  const TByte predefinita = Byte(p, f);
  LibreriaEsempio(p);
  const TByte esempio = Byte(p, f);
  p.Lista.clear();
  const TByte vuota = Byte(p, f);
  semi.Valido("predefinita.dat", predefinita);
  semi.Valido("esempio.dat", esempio);
  semi.Valido("vuota.dat", vuota);
  // Fewer entries than the count says, or a cut entry.
  semi.Tagli("esempio", esempio, {0, 4, 7, 8, 9, 200, 1000, esempio.size() / 2, esempio.size() - 1},
             [](std::size_t) { return true; });
  // Counts the file cannot hold.
  for (std::int32_t numero : {100, 0x7FFFFFFF}) {
    TByte conto = esempio;
    std::memcpy(&conto[4], &numero, 4);
    semi.Rifiutato("conto-" + std::to_string(numero) + ".dat", conto);
  }
  semi.BitInvertiti("esempio", esempio, 32);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  return Programma(argc, argv, ScriviSemi);
}

#endif
