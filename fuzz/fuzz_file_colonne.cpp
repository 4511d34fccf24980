// Loads arbitrary bytes as a column file (.Bcl: 40-byte column records one
// after another, no header) the three ways the program does:
//   - as it is (T_GestoreListaColonne::CaricaDaPercorso): a file that loads
//     is whole records and saves back to the very same bytes;
//   - developing every record at the column length (CaricaDaFile with
//     development, as the system file and the development from a file do):
//     a file that loads holds exactly the columns of the records'
//     developments, and one that would pass the list's limit is refused;
//   - loaded and merged (ImpostaDaPercorso, as the column windows do):
//     merging never changes the columns the list develops into.
// Whatever was loaded is priced, counted and compared.
//
// The column length (7..15) follows the size of the input.
//
// With clang and CALVENDO_FUZZ this is a libFuzzer target; otherwise a plain
// program running the same body (see fuzz/Banco.h).
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "archive/FreqRitSegni.h"
#include "fuzz/Banco.h"
#include "fuzz/Esempi.h"
#include "model/Enumerazione.h"
#include "model/ListaColonne.h"

using namespace calvendo;
using namespace calvendo::fuzz;

namespace {

// The most columns a list may hold here: a development past it is refused
// before any column is made.
constexpr std::int64_t kMassimoColonne = 20000;
// Developments compared column by column stay below this.
constexpr std::int64_t kMassimoConfronto = 3000;

using TInsieme = std::set<std::vector<std::uint8_t>>;

std::vector<T_Colonna> Record(const std::uint8_t* dati, std::size_t n) {
  std::vector<T_Colonna> v(n / sizeof(T_Colonna));
  for (std::size_t i = 0; i < v.size(); ++i) {
    std::memcpy(&v[i], dati + i * sizeof(T_Colonna), sizeof(T_Colonna));
  }
  return v;
}

// Every sign mask within the three signs, every outcome word on a match.
bool BenFormata(const T_Colonna& c) {
  for (int pos = 1; pos <= kNumeroPosizioni; ++pos) {
    const unsigned m = c.Maschera(pos);
    if (!PosizioneConPartita(pos) && m != 0) return false;
    if (pos <= 20 && m > 7) return false;
  }
  return true;
}

// The developments of every column of a list, as a set.
TInsieme Sviluppi(const T_GestoreListaColonne& lista, IAmbienteColonne& amb) {
  T_GestoreListaColonne sviluppo(amb);
  for (T_ListaColonne p = lista.First; p != nullptr; p = p->Next) sviluppo.Sviluppa(p->Col, false);
  TInsieme s;
  for (T_ListaColonne p = sviluppo.First; p != nullptr; p = p->Next) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(&p->Col);
    s.emplace(b, b + sizeof(T_Colonna));
  }
  return s;
}

// What the windows ask of a list.
void Usa(T_GestoreListaColonne& lista) {
  lista.CalcolaCosto();
  lista.ColonneSingole();
  lista.DistanzaMinima(Colonna("1X21X21X21X2"), 3);
  FrequenzeNelleColonne(lista);
  T_GestoreListaColonne copia(lista.Ambiente());
  copia.Copia(lista.First);
  Richiedi(copia.NumeroDiColonne == lista.NumeroDiColonne, "a copied list has other columns");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  const std::filesystem::path ingresso = Cartella() / "ingresso.Bcl";
  const std::filesystem::path uscita = Cartella() / "uscita.Bcl";
  ScriviByte(ingresso, dati, n);
  TAmbienteColonneFisso amb;
  amb.Lunghezza = 7 + static_cast<int>(n % 9);
  amb.Massimo = kMassimoColonne;
  const std::vector<T_Colonna> record = Record(dati, n);

  // As it is.
  T_GestoreListaColonne lista(amb);
  std::string errore;
  const bool caricato = lista.CaricaDaPercorso(ingresso, &errore);
  UltimoCaricato = caricato;
  Usa(lista);
  if (caricato) {
    Richiedi(n % sizeof(T_Colonna) == 0, "a column file with a partial record loads");
    Richiedi(lista.NumeroDiColonne == static_cast<std::int64_t>(record.size()),
             "a loaded column file has another number of columns");
    Richiedi(lista.SalvaSuFile(uscita), "a loaded column file does not save");
    Richiedi(ByteDelFile(uscita) == TByte(dati, dati + n),
             "a loaded column file saves other bytes");
  } else {
    Richiedi(!errore.empty(), "a column file is refused without a reason");
  }

  // Developed at the column length.
  bool benFormato = true;
  std::int64_t attese = 0;
  for (const T_Colonna& c : record) {
    benFormato = benFormato && BenFormata(c);
    if (BenFormata(c)) attese += ContaColonneSviluppo(c, amb);
  }
  {
    T_GestoreListaColonne sviluppate(amb);
    TFileBinario f(ingresso, TFileBinario::Modo::Lettura);
    const bool sviluppato = sviluppate.CaricaDaFile(f, true);
    if (sviluppato) {
      Richiedi(caricato && benFormato, "a damaged column file develops");
      Richiedi(sviluppate.NumeroDiColonne == attese,
               "a developed column file has other columns than its records make");
      Usa(sviluppate);
    } else if (caricato && benFormato) {
      Richiedi(attese > kMassimoColonne, "a sound column file within the limit does not develop");
    }
  }

  // Loaded and merged.
  {
    T_GestoreListaColonne unite(amb);
    if (unite.ImpostaDaPercorso(ingresso)) {
      Richiedi(caricato, "a column file merges but does not load");
      Usa(unite);
      if (benFormato && attese <= kMassimoConfronto) {
        Richiedi(Sviluppi(unite, amb) == Sviluppi(lista, amb),
                 "merging changed the columns a list develops into");
      }
    }
  }
  return 0;
}

#ifdef CALVENDO_FUZZ_PROGRAMMA

namespace {

TByte Byte(const std::vector<T_Colonna>& colonne) {
  TByte b(colonne.size() * sizeof(T_Colonna));
  if (!b.empty()) std::memcpy(b.data(), colonne.data(), b.size());
  return b;
}

bool ScriviSemi(TSemi& semi) {
  // Single columns, doubles and triples, the exact scores with several
  // outcomes; columns that merge into one.
  std::vector<T_Colonna> varie;
  for (const char* c : {"111XXX222111", "1X21X21X21X2", "XXXXXXXXXXXX", "2222......11"}) {
    varie.push_back(Colonna(c, 2));
  }
  T_Colonna doppie = Colonna("1X2112XX2211", 5);
  doppie.Segni[3] = kSegno1 | kSegno2;
  doppie.Segni[12] = kSegno1 | kSegnoX | kSegno2;
  doppie.Risultati[2] = 0x0003;
  varie.push_back(doppie);
  std::vector<T_Colonna> daUnire;
  for (unsigned s : {kSegno1, kSegnoX, kSegno2}) {
    T_Colonna c = Colonna("1X21X21X21X2", 1);
    c.Segni[5] = static_cast<std::uint8_t>(s);
    daUnire.push_back(c);
  }
  // A column too long to develop within the limit at any length.
  T_Colonna grande{};
  for (int pos : kPosizioniPartite) grande.ImpostaMaschera(pos, pos <= 20 ? 7u : 0xFFFFu);

  // 48 columns of a development at length 10: the file's size gives that
  // length, so each develops into itself and the whole list merges back.
  TAmbienteColonneFisso amb;
  amb.Lunghezza = 10;
  T_GestoreListaColonne sviluppo(amb);
  T_Colonna pronostico = Colonna("1X21X.1X21..", 6);
  pronostico.Risultati[2] = pronostico.Risultati[3] = 0;
  pronostico.Segni[1] = kSegno1 | kSegnoX;
  pronostico.Segni[3] = kSegnoX | kSegno2;
  pronostico.Segni[11] = kSegno1 | kSegnoX | kSegno2;
  pronostico.Segni[14] = kSegno1 | kSegnoX | kSegno2;
  pronostico.Segni[15] = kSegno1 | kSegno2;
  sviluppo.Sviluppa(pronostico, false);
  std::vector<T_Colonna> molte;
  for (T_ListaColonne p = sviluppo.First; p != nullptr && molte.size() < 48; p = p->Next) {
    molte.push_back(p->Col);
  }
  Richiedi(molte.size() == 48 && 7 + (48 * sizeof(T_Colonna)) % 9 == 10,
           "the development seed has another size");
  semi.Valido("sviluppo.Bcl", Byte(molte));

  const TByte a = Byte(varie);
  const TByte b = Byte(daUnire);
  semi.Valido("varie.Bcl", a);
  semi.Valido("da-unire.Bcl", b);
  semi.Valido("grande.Bcl", Byte({grande}));
  semi.Valido("vuoto.Bcl", TByte{});
  // A cut inside a record is refused; one at a record's end is a shorter file.
  semi.Tagli("varie", a, {1, 39, 40, 41, 79, 80, 100, a.size() - 1},
             [](std::size_t n) { return n % sizeof(T_Colonna) != 0; });
  semi.BitInvertiti("varie", a, 12);
  semi.BitInvertiti("da-unire", b, 6);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  return Programma(argc, argv, ScriviSemi);
}

#endif
