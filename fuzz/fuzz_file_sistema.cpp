// Loads arbitrary bytes as a whole system file (.Bvs) with T_Sistema::Carica,
// over the program's own condition kinds, and uses whatever was loaded: the
// preparation of the conditions, judging and explaining a few columns and the
// loaded ones, saving. A file that loads must save, that copy must load again
// and from then on save the very same bytes.
//
// With clang and CALVENDO_FUZZ this is a libFuzzer target; otherwise a plain
// program running the same body:
//   fuzz_file_sistema_file FILE|FOLDER...   every file given or found
//   fuzz_file_sistema_file --caricabili FILE|FOLDER...   and each must load
//   fuzz_file_sistema_file --semi FOLDER    writes starting system files
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "conditions/CondizioniGruppo.h"
#include "conditions/CondizioniSegni.h"
#include "conditions/CondizioniValori.h"
#include "core/Sistema.h"

using namespace calvendo;

namespace {

// A system with its owner; the conditions see the system's values and
// columns, as in the program.
struct TSistemaCompleto {
  explicit TSistemaCompleto(const std::filesystem::path& cartella)
      : Proprietario(cartella, cartella), S(Proprietario) {
    Proprietario.AmbienteCondizioni.ValoriSistema = &S.Valori;
    Proprietario.AmbienteCondizioni.PicchettoSistema = &S.Picchetto;
    Proprietario.AmbienteCondizioni.Colonne = &S.ListaColonne;
  }
  TProprietarioSemplice Proprietario;
  T_Sistema S;
};

void Rimuovi();

const std::filesystem::path& Cartella() {
  static const std::filesystem::path p = [] {
    auto c = std::filesystem::temp_directory_path() /
             ("calvendo-fuzz-sistema-" + std::to_string(::getpid()));
    std::filesystem::create_directories(c);
    return c;
  }();
  // Registered once the path exists, so that it runs before the path goes.
  static const bool rimossa = std::atexit(Rimuovi) == 0;
  (void)rimossa;
  return p;
}

void Rimuovi() {
  std::error_code ec;
  std::filesystem::remove_all(Cartella(), ec);
}

// Whether the last input loaded (the plain program counts them).
bool ultimoCaricato = false;

void Richiedi(bool vero, const char* cosa) {
  if (vero) return;
  std::fprintf(stderr, "fuzz_file_sistema: %s\n", cosa);
  std::abort();
}

std::vector<std::uint8_t> ByteDelFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void ScriviByte(const std::filesystem::path& p, const std::uint8_t* dati, std::size_t n) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(dati), static_cast<std::streamsize>(n));
  Richiedi(out.good(), "cannot write the input file");
}

// A column with the given signs on matches 1-12 ("1", "X", "2", "." not
// played) and the first outcome on matches 13-15.
T_Colonna Colonna(const char* segni) {
  T_Colonna c{};
  for (int i = 0; i < 12 && segni[i] != '\0'; ++i) {
    const int pos = kPosizioniPartite[static_cast<std::size_t>(i)];
    const char s = segni[i];
    c.Segni[pos] = s == '1' ? kSegno1 : s == 'X' ? kSegnoX : s == '2' ? kSegno2 : 0;
  }
  for (int pos = 21; pos <= 23; ++pos) c.Risultati[pos - 20] = 1;
  return c;
}

// Uses the loaded conditions the way a development and the condition
// windows do; nothing here may crash, whatever was loaded.
void Usa(T_Sistema& s, bool completa) {
  TProprietarioSemplice& o = static_cast<TProprietarioSemplice&>(s.Proprietario());
  o.AmbienteCondizioni.Completa = completa;
  T_GestoreCondizionamenti& g = s.Condizionamenti().Gestore;
  s.InizializzaSviluppo();
  s.SistemaCondizionato();
  for (const char* c : {"111XXX222111", "1X21X21X21X2", "XXXXXXXXXXXX", "2222......11"}) {
    g.VerificaCondizioni(Colonna(c));
  }
  g.DebugCondizioni(Colonna("1111XXXX2222"), true);
  g.DebugCondizioni(Colonna("12X12X......"), false);
  int n = 0;
  for (T_ListaColonne p = s.ListaColonne.First; p != nullptr && n < 8; p = p->Next, ++n) {
    g.VerificaCondizioni(p->Col);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  const std::filesystem::path ingresso = Cartella() / "ingresso.Bvs";
  const std::filesystem::path uscita = Cartella() / "uscita.Bvs";
  const std::filesystem::path ancora = Cartella() / "ancora.Bvs";
  ScriviByte(ingresso, dati, n);

  TSistemaCompleto primo(Cartella());
  const bool caricato = primo.S.Carica(ingresso);
  ultimoCaricato = caricato;
  Usa(primo.S, n % 2 == 1);
  primo.S.NomeSistema = uscita.string();
  const bool salvato = primo.S.Salva();
  if (!caricato) return 0;
  Richiedi(salvato, "a loaded system does not save");

  const auto byte = ByteDelFile(uscita);
  TSistemaCompleto secondo(Cartella());
  Richiedi(secondo.S.Carica(uscita), "a saved system does not load");
  secondo.S.NomeSistema = ancora.string();
  Richiedi(secondo.S.Salva(), "a reloaded system does not save");
  Richiedi(ByteDelFile(ancora) == byte, "a reloaded system saves other bytes");
  return 0;
}

#ifdef CALVENDO_FUZZ_PROGRAMMA

namespace {

// Conditions of several families, their links and super links.
void Condizioni(TCondizionamenti& c) {
  T_GestoreCondizionamenti& g = c.Gestore;
  auto& ns = dynamic_cast<T_NumeroDiSegni&>(*g.ListaCondizioni[1]);
  for (int v : {3, 4, 5}) ns.Quantita(0).ImpostaStato(true, v, kAccettato);
  ns.Quantita(1).ImpostaStato(true, 6, kRecupero, 2);
  ns.Quantita(1).Pt.LinkCode = 'D';
  ns.Quantita(0).Pt.TraCode = 2;
  auto& pd = dynamic_cast<T_PariDispari&>(*g.ListaCondizioni[2]);
  for (int v : {1, 2, 3}) pd.Dispari().ImpostaStato(true, v, kAccettato);
  pd.Pari().Pt.TraCode = 2;
  auto& in = dynamic_cast<T_Interruzioni&>(*g.ListaCondizioni[4]);
  in.Globali().ImpostaStato(true, 7, kRecupero, 1);
  in.Globali().Pt.LinkCode = 'C';
  auto& ds = dynamic_cast<T_DistanzaSegni&>(*g.ListaCondizioni[14]);
  ds.Segno(2, 1).ImpostaStato(true, 4, kRecupero, 3);
  ds.Segno(2, 1).Pt.LinkCode = 'C';
  auto& tra = dynamic_cast<T_PuntiTra&>(*g.ListaCondizioni[17]);
  tra.PuntiAmmessi(2).Dati[0] = {4, 9, 1, 0};
  tra.PuntiAmmessi(2).NumeroDiIntervalli = 1;
  // One element in every group, a consecutiveness element set by hand.
  for (std::uint8_t gruppo : {5, 6, 7, 8, 9, 10, 11, 16}) {
    auto& m = dynamic_cast<T_CondizionatoreMultiplo&>(*g.ListaCondizioni[gruppo]);
    if (auto e = g.AllocaVistaObj(gruppo)) m.Lista.AggiungeCondizione(std::move(e));
  }
  auto sc = std::make_unique<T_SegniConsecutivi>(g);
  sc->Segno = kSegno2;
  sc->Consecutivita().ImpostaStato(true, 2, kAccettato);
  dynamic_cast<T_CondizionatoreMultiplo&>(*g.ListaCondizioni[6])
      .Lista.AggiungeCondizione(std::move(sc));
  g.ListaCondizioni[13]->Attivo = false;
  c.Link.Rec('C')->ErroriTotaliAmmessi.ImpostaStato(true, 1, kAccettato);
  c.Link.Rec('D')->ErroriTotaliAmmessi.ImpostaStato(true, 2, kAccettato);
  c.SuperLink.AggiungiSuperLink();
  c.SuperLink.ListaSuperLink[0]->Livelli.ImpostaStato(true, 3, kAccettato);
  c.SuperLink.ListaSuperLink[0]->LinkSelezionate[2] = true;
  c.SuperLink.ListaSuperLink[0]->LinkSelezionate[3] = true;
}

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

bool ScriviSemi(const std::filesystem::path& cartella) {
  std::filesystem::create_directories(cartella);
  auto salva = [&](TSistemaCompleto& s, const char* nome) {
    s.S.NomeSistema = (cartella / nome).string();
    return s.S.Salva();
  };
  TSistemaCompleto vuoto(Cartella());
  TSistemaCompleto condizioni(Cartella());
  Condizioni(condizioni.Proprietario.CondizionamentiAttuali());
  TSistemaCompleto completo(Cartella());
  Condizioni(completo.Proprietario.CondizionamentiAttuali());
  Documento(completo.S);
  TSistemaCompleto senzaColonne(Cartella());
  Documento(senzaColonne.S);
  senzaColonne.Proprietario.SalvaComb = false;
  const bool ok = salva(vuoto, "vuoto.Bvs") && salva(condizioni, "condizioni.Bvs") &&
                  salva(completo, "completo.Bvs") && salva(senzaColonne, "senza-colonne.Bvs");
  return ok && completo.S.ListaColonne.NumeroDiColonne == 4;
}

struct TConteggio {
  int Esaminati = 0;
  int Caricati = 0;
};

// Runs every file; with dettaglio, names those that do not load.
void Esegui(const std::filesystem::path& p, bool dettaglio, TConteggio& n) {
  if (std::filesystem::is_directory(p)) {
    for (const auto& voce : std::filesystem::directory_iterator(p)) {
      Esegui(voce.path(), dettaglio, n);
    }
    return;
  }
  const auto dati = ByteDelFile(p);
  LLVMFuzzerTestOneInput(dati.data(), dati.size());
  ++n.Esaminati;
  if (ultimoCaricato) {
    ++n.Caricati;
  } else if (dettaglio) {
    std::printf("non caricato: %s\n", p.string().c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--semi") return ScriviSemi(argv[2]) ? 0 : 1;
  // --caricabili: every file given must load (the starting files do).
  const bool caricabili = argc > 1 && std::string(argv[1]) == "--caricabili";
  const int primo = caricabili ? 2 : 1;
  if (argc <= primo) {
    std::fprintf(stderr, "uso: %s [--caricabili] FILE|CARTELLA...  oppure  %s --semi CARTELLA\n",
                 argv[0], argv[0]);
    return 2;
  }
  TConteggio n;
  for (int i = primo; i < argc; ++i) Esegui(argv[i], caricabili, n);
  std::printf("%d file di sistema esaminati, %d caricati\n", n.Esaminati, n.Caricati);
  if (n.Esaminati == 0) return 1;
  return caricabili && n.Caricati != n.Esaminati ? 1 : 0;
}

#endif
