// Loads arbitrary bytes as a whole system file (.Bvs) with T_Sistema::Carica,
// over the program's own condition kinds and surroundings (an archive with
// its statistics window, the documents folder with a preset library), and
// uses whatever was loaded: the preparation of the development, judging and
// explaining a few columns and the loaded ones, the statistics of every
// condition, saving. A file that loads must save, that copy must load again
// and from then on save the very same bytes.
//
// The starting files carry conditions of every family (signs, archive,
// values, groups with an element of each kind, a Quadro with a nested one,
// presets, TRA sums and twins), recoveries on several links, the links'
// totals and two super links, all built with the program's factory.
//
// With clang and CALVENDO_FUZZ this is a libFuzzer target; otherwise a plain
// program running the same body (see fuzz/Banco.h).
#include <cstdint>
#include <string>
#include <vector>

#include "document/Sistema.h"
#include "fuzz/Banco.h"
#include "fuzz/Esempi.h"

using namespace calvendo;
using namespace calvendo::fuzz;

namespace {

// A system with its owner; the conditions see the system's values and
// columns, and the surroundings, as in the program.
struct TSistemaCompleto {
  TSistemaCompleto() : Proprietario(Cartella(), Cartella()), S(Proprietario) {
    Proprietario.AmbienteCondizioni.ValoriSistema = &S.Valori;
    Proprietario.AmbienteCondizioni.PicchettoSistema = &S.Picchetto;
    Dintorni().Collega(Proprietario.AmbienteCondizioni);
    Proprietario.AmbienteCondizioni.Colonne = &S.ListaColonne;
    Proprietario.Archivio = &Dintorni().Archivio;
    Proprietario.Finestra = &Dintorni().Finestra;
    // A development loaded with the file stays small.
    Proprietario.AmbienteColonne.Massimo = 20000;
    // A new system: its managers are created anew on the environment just set.
    S.Clear();
  }
  TProprietarioSemplice Proprietario;
  T_Sistema S;
};

// Uses the loaded document the way a development and the condition windows
// do; nothing here may crash, whatever was loaded.
void Usa(T_Sistema& s, bool completa) {
  auto& o = static_cast<TProprietarioSemplice&>(s.Proprietario());
  o.AmbienteCondizioni.Completa = completa;
  T_GestoreCondizionamenti& g = s.Condizionamenti().Gestore;
  s.InizializzaSviluppo();
  s.SistemaCondizionato();
  UsaCondizioni(g);
  int n = 0;
  for (T_ListaColonne p = s.ListaColonne.First; p != nullptr && n < 8; p = p->Next, ++n) {
    g.VerificaCondizioni(p->Col);
  }
  s.ListaColonne.CalcolaCosto();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  const std::filesystem::path ingresso = Cartella() / "ingresso.Bvs";
  const std::filesystem::path uscita = Cartella() / "uscita.Bvs";
  const std::filesystem::path ancora = Cartella() / "ancora.Bvs";
  ScriviByte(ingresso, dati, n);

  TSistemaCompleto primo;
  std::string errore;
  const bool caricato = primo.S.Carica(ingresso, &errore);
  UltimoCaricato = caricato;
  if (!caricato) Richiedi(!errore.empty(), "a system file is refused without a reason");
  Usa(primo.S, n % 2 == 1);
  primo.S.NomeSistema = uscita.string();
  const bool salvato = primo.S.Salva();
  if (!caricato) return 0;
  Richiedi(salvato, "a loaded system does not save");

  const auto byte = ByteDelFile(uscita);
  TSistemaCompleto secondo;
  Richiedi(secondo.S.Carica(uscita), "a saved system does not load");
  secondo.S.NomeSistema = ancora.string();
  Richiedi(secondo.S.Salva(), "a reloaded system does not save");
  Richiedi(ByteDelFile(ancora) == byte, "a reloaded system saves other bytes");
  return 0;
}

#ifdef CALVENDO_FUZZ_PROGRAMMA

namespace {

// Everything else a system file carries, and its developed columns.
void Documento(T_Sistema& s) {
  s.NumeroConcorso = 37;
  s.Schedina[1].SquadraCasa.Imposta("Juventus");
  s.Schedina[1].SquadraFuoriCasa.Imposta("Torino");
  s.Schedina[23].SquadraCasa.Imposta("Citt\xC3\xA0 di Castello");
  s.Valori[2].SegnoX = 12;
  s.Picchetto[11].Segno2 = 45;
  s.Sorgente.Provenienza = kProvenienzaPronostico;
  s.Sorgente.FileSorgente = "/percorso/Sorgente mia.Bcl";
  s.Elaborazione.SalvaAutomaticamente = true;
  s.Elaborazione.FileDestinatario = "/percorso/Destinazione.Bcl";
  s.Elaborazione.LunghezzaColonna = 8;
  s.Elaborazione.PartiteDaIndovinare = 7;
  s.Elaborazione.UsaAutoriduzione = true;
  s.Commento = {"Giornata pi\xC3\xB9 difficile", "", "\xC3\xA8 tutto"};
  TCliente a, b;
  a.Nome.Imposta("Mario Rossi");
  a.Telefono.Imposta("055 123");
  b.Nome.Imposta("Anna Bianchi");
  b.Indirizzo.Imposta("Via Roma 1");
  b.Note.Imposta("paga dopo");
  s.Soci.Lista = {a, b};
  s.Soci.NumeroSoci = 3;
  s.Soci.UsaNomi = true;
  s.LogoProspetto.Tipo = 3;
  s.LogoProspetto.SegniZodiacali = {2, 0, 0};
  s.LogoProspetto.NomeFile.Imposta("Stemma");
  // Eight matches played, two of them doubled: four columns of length 8.
  T_Colonna f = Colonna("1X2...12X2..");
  f.Segni[1] = kSegno1 | kSegnoX;
  f.Segni[12] = kSegno2 | kSegnoX;
  f.Risultati[2] = 0;
  f.Risultati[3] = 0;
  s.Pronostico = f;
  s.ListaColonne.Sviluppa(f, true);
}

TByte Byte(TSistemaCompleto& s) {
  const std::filesystem::path p = Cartella() / "seme.Bvs";
  s.S.NomeSistema = p.string();
  Richiedi(s.S.Salva(), "cannot write a system file");
  return ByteDelFile(p);
}

bool ScriviSemi(TSemi& semi) {
  TSistemaCompleto vuoto;
  TSistemaCompleto condizioni;
  CondizioniEsempio(condizioni.Proprietario.CondizionamentiAttuali());
  TSistemaCompleto completo;
  CondizioniEsempio(completo.Proprietario.CondizionamentiAttuali());
  Documento(completo.S);
  Richiedi(completo.S.ListaColonne.NumeroDiColonne == 4, "the example system has other columns");
  const TByte pieno = Byte(completo);
  completo.Proprietario.SalvaComb = false;
  const TByte senzaColonne = Byte(completo);
  semi.Valido("vuoto.Bvs", Byte(vuoto));
  semi.Valido("condizioni.Bvs", Byte(condizioni));
  semi.Valido("completo.Bvs", pieno);
  semi.Valido("senza-colonne.Bvs", senzaColonne);

  // The file without columns ends with the logo: cut there, or after the
  // flag byte and whole columns, the file still loads. A cut before the
  // participants (two of them) and the logo is damage, and so is one inside
  // a column; one inside the participants or the logo may load without them.
  const std::size_t logo = senzaColonne.size();
  const std::size_t soci = logo - (4 + 2 * kDimensioneCliente + 4 + 1) - kDimensioneLogo;
  std::vector<std::size_t> tagli = {0, 3, 4, 8, 1864, 1868, 1908, 2148, 2388, 2389, 5000};
  for (std::size_t d : {1, 2, 40, 41, 42, 80, 81, 100, 121, 160}) tagli.push_back(logo + d - 1);
  for (std::size_t d : {1, 2, 55, 56, 300, 600}) tagli.push_back(logo - d);
  for (std::size_t d : {1, 2, 3, 4, 5, 100}) tagli.push_back(soci - d);
  tagli.push_back(pieno.size() / 2);
  for (std::size_t n : tagli) {
    if (n >= pieno.size()) continue;
    const std::string nome = "completo-taglio-" + std::to_string(n) + ".Bvs";
    const TByte parte(pieno.begin(), pieno.begin() + static_cast<std::ptrdiff_t>(n));
    if (n == logo || (n > logo && (n - logo - 1) % sizeof(T_Colonna) == 0)) {
      semi.Valido(nome, parte);
    } else if (n < soci || n > logo) {
      semi.Rifiutato(nome, parte);
    } else {
      semi.Variante(nome, parte);
    }
  }
  semi.BitInvertiti("completo", pieno, 48);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  return Programma(argc, argv, ScriviSemi);
}

#endif
