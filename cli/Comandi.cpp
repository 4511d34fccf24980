/*
 * Runs the command-line program: Esegui looks the first argument up in a table of names and calls
 * that command's handler with the remaining arguments and the two streams, bundled in a
 * TContestoComando. Each handler returns its exit code: 0 on success, and 2 through Errore, which
 * writes "calvendo-cli: " and the message to err. Many commands only forward to functions declared
 * at the top and defined in the sibling command files. The bench command runs six fixed workloads
 * and prints a signature and a throughput for each.
 */
#include "cli/Comandi.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <map>
#include <optional>
#include <ostream>
#include <span>

#include "archive/ArchivioColonne.h"
#include "archive/FreqRitSegni.h"
#include "cli/Notazione.h"
#include "conditions/Condizionamenti.h"
#include "conditions/CondizioniSegni.h"
#include "model/Data.h"
#include "model/Enumerazione.h"
#include "model/ListaColonne.h"
#include "reduction/Garanzie.h"

namespace calvendo::cli {

// ComandiSistema.cpp
int ComandoSviluppa(std::span<const std::string> arg, std::ostream& out, std::ostream& err);
// These handlers take the arguments without the command name, as the wrappers below pass them.
int ComandoStatistiche(std::span<const std::string> arg, std::ostream& out, std::ostream& err);
int MostraSistemaJson(const std::string& nome, std::ostream& out, std::ostream& err);
int MostraSchedinaJson(const std::string& nome, std::ostream& out, std::ostream& err);
int MostraConfigurazioneJson(const std::string& nome, std::ostream& out, std::ostream& err);
int MostraArchivioJson(const T_ArchivioColonne& archivio, const std::string& nome,
                       std::ostream& out);

// ComandiRiduzione.cpp
int ComandoVerifica(std::span<const std::string> arg, std::ostream& out, std::ostream& err);
int ComandoRiduci(std::span<const std::string> arg, std::ostream& out, std::ostream& err);
int ComandoGaranzie(std::span<const std::string> arg, std::ostream& out, std::ostream& err);

// ComandiStampa.cpp (only with the desktop program's printing code)
#ifdef CALVENDO_STAMPA
int ComandoStampa(std::span<const std::string> arg, std::ostream& out, std::ostream& err);
#endif

// ComandiColonne.cpp
int ComandoColonne(std::span<const std::string> arg, std::ostream& out, std::ostream& err);

// ComandiGenerazione.cpp
int ComandoGenera(std::span<const std::string> arg, std::ostream& out, std::ostream& err);

// ComandiCampionati.cpp
int ComandoCampionati(std::span<const std::string> arg, std::ostream& out, std::ostream& err);

// ComandiArchivio.cpp
int ComandoArchivio(std::span<const std::string> arg, std::ostream& out, std::ostream& err);
// Also used by the reduction workload of bench below.
bool RiduzioneAutomatica(const T_Colonna& pronostico, int lunghezza, int indovinate, int copertura,
                         int tentativi, T_GestoreListaColonne& ridotto);

namespace {

// The exit code of every failure, usage errors included; success is 0.
constexpr int kErrore = 2;

const char* const kUso =
    "Uso: calvendo-cli COMANDO ...\n"
    "  count PRONOSTICO LUNGHEZZA      numero di colonne del pronostico\n"
    "  list PRONOSTICO LUNGHEZZA       colonne del pronostico, una per riga\n"
    "  merge ENTRATA.Bcl -o USCITA.Bcl accorpa le colonne di un file colonnare\n"
    "  show FILE.Bcl                   colonne di un file colonnare\n"
    "  show ARCHIVIO.dat [--json]      concorsi di un archivio dei concorsi\n"
    "                                  (--json: ogni dato di ogni concorso)\n"
    "  show FILE.Bvs|.Bsc|.Tsc|.Cfg    sistema, schedina o configurazione in JSON\n"
    "  develop SISTEMA.Bvs [-o USCITA.Bcl] [--config FILE] [--archive FILE]\n"
    "                                  sviluppo del sistema come nel programma\n"
    "  stats SISTEMA.Bvs [--archive FILE] [--config FILE] [--condition CODICE[:N]]\n"
    "        [--archive-only] [--json]\n"
    "                                  il sistema contro l'archivio dei concorsi, o le\n"
    "                                  statistiche di una sua condizione\n"
    "  archive-stats ARCHIVIO [--from ANNO/N --to ANNO/N]\n"
    "                                  frequenze e ritardi per casella\n"
    "  archive add --date GG/MM/AAAA --number N --result COLONNA [--prize M]\n"
    "        [--quota Q] [--winners V] [--replace]\n"
    "                                  aggiunge (o corregge) un concorso\n"
    "  archive delete ANNO/N           elimina un concorso\n"
    "  archive export -o FILE.txt|.Bcl|.xlsx|.csv [--from ANNO/N] [--to ANNO/N]\n"
    "                                  esporta un intervallo di concorsi\n"
    "  archive backup CARTELLA|FILE.zip\n"
    "                                  copia dell'archivio in un file zip\n"
    "  archive restore FILE.zip|CARTELLA\n"
    "                                  ripristina l'archivio da un backup\n"
    "  archive import CARTELLA         concorsi dai risultati football.json\n"
    "                                  (stagioni 2018-19, ... con it.1.json e it.2.json)\n"
    "        i comandi archive lavorano sull'archivio del programma, o su --archive FILE\n"
    "  check COLONNE.Bcl|SISTEMA.Bvs RISULTATO\n"
    "                                  settine per punti (0-7) contro il risultato\n"
    "  reduce PRONOSTICO --length L --guess N [--coverage P] [--attempts T] [-o USCITA.Bcl]\n"
    "                                  riduzione automatica dello sviluppo\n"
    "  guarantee SISTEMA.Bvs|COLONNE.Bcl [--forecast PRONOSTICO]\n"
    "                                  tabella delle garanzie per partite indovinate\n"
    "  print SISTEMA.Bvs|COLONNE.Bcl -o USCITA.pdf [--format slips|listing|calibration|coupon]\n"
    "        [--type 0-5|sisal1|...|snai2] [--horizontal|--vertical] [--slips 1,3,5-9]\n"
    "        [--coupon] [--volte N] [--printer NOME] [--config FILE]\n"
    "                                  schedine, tabulato, schedina di taratura o\n"
    "                                  cedolina in un file PDF\n"
    "  columns or|and|xor PRIMO.Bcl SECONDO.Bcl -o USCITA.Bcl\n"
    "                                  unione, colonne in comune o non in comune\n"
    "  columns shuffle FILE.Bcl -o USCITA.Bcl [--seed N]\n"
    "                                  colonne in ordine casuale (seme ripetibile)\n"
    "  columns order SISTEMA.Bvs [--from-file FILE.Bcl] [--first N] [--last M]\n"
    "        -o USCITA.Bcl             colonne ordinate per percentuali, dalla N alla M\n"
    "  generate SISTEMA.Bvs --columns N -o USCITA.Bcl [--random] [--conditions]\n"
    "        [--matches 1-6,7-12] [--seed S]\n"
    "                                  colonne dal picchetto del sistema\n"
    "  generate SISTEMA.Bvs --slips N -o USCITA.Bcl [--type 0-5]\n"
    "        [--source casuale|archivio|picchetto] [--use-forecast] [--format 3,3,1]\n"
    "        [--doubles D] [--triples T] [--outcomes R] [--seed S]\n"
    "                                  colonne di schedine automatiche\n"
    "  championships import CARTELLA [--db CARTELLA_DB]\n"
    "                                  database dei campionati dai risultati football.json\n"
    "                                  (stagioni 2023-24, ... con it.1.json, en.1.json, ...)\n"
    "  championships standings NAZIONE CAMPIONATO STAGIONE [--day N] [--db CARTELLA_DB]\n"
    "                                  classifica di una stagione (dopo le prime N giornate)\n"
    "        senza --db i comandi championships lavorano sul database del programma\n"
    "  bench                           carichi di lavoro fissi con firma e velocita'\n"
    "PRONOSTICO: 15 campi separati da spazi (un unico argomento fra virgolette,\n"
    "oppure 15 argomenti): 1, X, 2 e loro combinazioni per le partite 1-12,\n"
    "risultati uniti da + per le partite 13-15 (0-0+1-1, A), . se non giocata.\n";

// Writes messages of the model to stderr.
class TAvvisiTesto final : public IAvvisi {
 public:
  explicit TAvvisiTesto(std::ostream& err) : err_(err) {}
  // The kind of message is ignored; each message goes on a line of its own.
  void Mostra(TipoAvviso, std::string_view testo) override { err_ << testo << '\n'; }

 private:
  std::ostream& err_;
};

struct TContestoComando {
  std::span<const std::string> arg;  // arguments after the command name
  std::ostream& out;
  std::ostream& err;
};

// Returns kErrore so that a handler can end with `return Errore(...)`.
int Errore(std::ostream& err, const std::string& testo) {
  err << "calvendo-cli: " << testo << '\n';
  return kErrore;
}

// PRONOSTICO LUNGHEZZA, with the forecast in one argument or in 15.
bool LeggiPronosticoELunghezza(const TContestoComando& c, T_Colonna& pronostico, int& lunghezza,
                               std::string& errore) {
  // Either 2 arguments (forecast in one quoted argument, then the length) or 16 (the 15 fields,
  // then the length).
  if (c.arg.size() != 2 && c.arg.size() != 16) {
    errore = "servono il pronostico (15 campi) e la lunghezza delle colonne";
    return false;
  }
  const std::string& testoLunghezza = c.arg.back();
  std::size_t usati = 0;
  try {
    // std::stoi throws on text that is not a number or is out of range; usati is then 0, so the
    // check below reports the length as invalid.
    lunghezza = std::stoi(testoLunghezza, &usati);
  } catch (...) {
    usati = 0;
  }
  // Trailing characters are refused: "12x" consumes 2 of 3 characters.
  if (usati != testoLunghezza.size() || lunghezza < 7 || lunghezza > 15) {
    errore = "Lunghezza non valida: \"" + testoLunghezza + "\" (deve essere fra 7 e 15)";
    return false;
  }
  std::optional<T_Colonna> p;
  if (c.arg.size() == 2) {
    p = LeggiPronostico(c.arg[0], errore);
  } else {
    // The first 15 arguments are the fields; the 16th, the length, has already been read.
    p = LeggiPronostico(c.arg.subspan(0, 15), errore);
  }
  if (!p) return false;
  pronostico = *p;
  return true;
}

int Conta(const TContestoComando& c) {
  T_Colonna pronostico;
  int lunghezza = 0;
  std::string errore;
  if (!LeggiPronosticoELunghezza(c, pronostico, lunghezza, errore)) return Errore(c.err, errore);
  c.out << ContaColonne(pronostico, lunghezza) << '\n';
  return 0;
}

int Elenca(const TContestoComando& c) {
  T_Colonna pronostico;
  int lunghezza = 0;
  std::string errore;
  if (!LeggiPronosticoELunghezza(c, pronostico, lunghezza, errore)) return Errore(c.err, errore);
  std::atomic<bool> annulla{false};
  std::int64_t conteggio = 0;
  // The cancel flag is never set here, so every column of the forecast is printed.
  EnumeraColonne(
      pronostico, lunghezza, [&](const T_Colonna& col) { c.out << ScriviColonna(col) << '\n'; },
      conteggio, annulla, false);
  return 0;
}

// Loads a column file; a missing, unreadable or truncated file is an error,
// and the list then holds nothing of it.
bool CaricaFileColonne(const std::string& nome, T_GestoreListaColonne& lista, std::string& errore) {
  std::error_code ec;
  // Directories and other non-regular paths are refused as "not found" before the loader runs.
  if (!std::filesystem::is_regular_file(nome, ec)) {
    errore = "File non trovato: " + nome;
    return false;
  }
  std::string motivo;
  if (!lista.CaricaDaPercorso(nome, &motivo)) {
    errore = "Impossibile leggere il file colonnare: " + motivo;
    return false;
  }
  return true;
}

// The extension of a file name in lower case, dot included.
std::string Estensione(const std::string& nome) {
  std::string ext = std::filesystem::path(nome).extension().string();
  // Lower-cased byte by byte, so ".BCL" and ".Bcl" both match ".bcl".
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return ext;
}

// Loads an archive file; unlike the program's start, a missing or broken file
// is an error here.
bool CaricaArchivio(const std::string& nome, T_ArchivioColonne& archivio, std::string& errore) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(nome, ec)) {
    errore = "File non trovato: " + nome;
    return false;
  }
  if (!archivio.CaricaFile(nome)) {
    // The count reported is the number of whole contests the loader kept before it stopped.
    errore = "Archivio illeggibile o troncato: " + nome + " (letti " +
             std::to_string(archivio.NumeroDiConcorsi()) + " concorsi interi)";
    return false;
  }
  return true;
}

int MostraArchivio(const TContestoComando& c, const std::string& nome, bool json) {
  T_ArchivioColonne archivio;
  std::string errore;
  const bool ok = CaricaArchivio(nome, archivio, errore);
  if (ok && json) return MostraArchivioJson(archivio, nome, c.out);
  for (int i = 0; ok && i < archivio.NumeroDiConcorsi(); ++i) {
    const T_Concorso& k = archivio.Concorso(i);
    // Prints "year/number  date  column" with the number padded to two digits (5 becomes "05");
    // the fill is set back to a space so later fields are not padded with zeros.
    c.out << k.Anno() << '/' << std::setw(2) << std::setfill('0') << static_cast<int>(k.Numero)
          << std::setfill(' ') << "  " << TestoData(k.Data) << "  " << ScriviColonna(k.Colonna)
          << '\n';
  }
  return ok ? 0 : Errore(c.err, errore);
}

int MostraColonne(const TContestoComando& c, const std::string& nome) {
  TAvvisiTesto avvisi(c.err);
  TAmbienteColonneFisso ambiente;
  ambiente.Messaggi = &avvisi;
  T_GestoreListaColonne lista(ambiente);
  std::string errore;
  const bool ok = CaricaFileColonne(nome, lista, errore);
  // Also runs after a failed load, when the list holds nothing, so only the error is then printed.
  for (T_ListaColonne p = lista.First; p != nullptr; p = p->Next) {
    c.out << ScriviColonna(p->Col) << '\n';
  }
  return ok ? 0 : Errore(c.err, errore);
}

// The kind of file comes from its extension, in any letter case. --json asks
// for the archive's every field; systems, tickets and configurations are
// always shown as JSON.
int Mostra(const TContestoComando& c) {
  std::string nome;
  bool json = false;
  for (const std::string& a : c.arg) {
    // A second "--json", a second file name or any other option is a usage error.
    if (a == "--json" && !json) {
      json = true;
    } else if (nome.empty() && !a.empty() && a[0] != '-') {
      nome = a;
    } else {
      return Errore(c.err, "uso: show FILE [--json] (serve il nome di un solo file da mostrare)");
    }
  }
  if (nome.empty()) return Errore(c.err, "serve il nome di un solo file da mostrare");
  const std::string ext = Estensione(nome);
  if (ext == ".bcl") {
    // Column files have no JSON form, so the option is refused rather than ignored.
    if (json) return Errore(c.err, "--json non e' disponibile per i file colonnari: " + nome);
    return MostraColonne(c, nome);
  }
  if (ext == ".dat") return MostraArchivio(c, nome, json);
  if (ext == ".bvs") return MostraSistemaJson(nome, c.out, c.err);
  if (ext == ".bsc" || ext == ".tsc") return MostraSchedinaJson(nome, c.out, c.err);
  if (ext == ".cfg") return MostraConfigurazioneJson(nome, c.out, c.err);
  return Errore(c.err, "tipo di file sconosciuto: " + nome +
                           " (estensioni ammesse: .Bcl, .dat, .Bvs, .Bsc, .Tsc, .Cfg)");
}

int Verifica(const TContestoComando& c) {
  // These wrappers adapt the sibling files' handlers to the signature of the command table.
  return ComandoVerifica(c.arg, c.out, c.err);
}
int Riduci(const TContestoComando& c) {
  return ComandoRiduci(c.arg, c.out, c.err);
}
int Garanzie(const TContestoComando& c) {
  return ComandoGaranzie(c.arg, c.out, c.err);
}

int Sviluppa(const TContestoComando& c) {
  return ComandoSviluppa(c.arg, c.out, c.err);
}
int Statistiche(const TContestoComando& c) {
  return ComandoStatistiche(c.arg, c.out, c.err);
}

// "YEAR/N" of a contest.
bool LeggiAnnoNumero(const std::string& testo, int& anno, int& numero) {
  const auto barra = testo.find('/');
  if (barra == std::string::npos) return false;
  try {
    std::size_t u1 = 0, u2 = 0;
    const std::string a = testo.substr(0, barra), n = testo.substr(barra + 1);
    anno = std::stoi(a, &u1);
    numero = std::stoi(n, &u2);
    // Both parts must be consumed whole and the number must not be negative: "2024/7" gives 2024
    // and 7, while "2024/x" or "2024" alone gives false.
    return u1 == a.size() && u2 == n.size() && numero >= 0;
  } catch (...) {
    return false;
  }
}

void RigaStatistica(std::ostream& out, const std::string& etichetta, const TBloccoValore& v,
                    int utili) {
  out << std::left << std::setw(8) << etichetta << std::right << std::setw(7) << v.Frequenza
      << std::setw(10) << v.RitardoAttuale << std::setw(10) << v.RitardoMassimo << std::fixed
      << std::setprecision(2) << std::setw(9) << ICCasella(v, utili) << std::setw(9)
      << v.FrequenzaAnnuale << std::setw(9) << v.ConsAttuale << std::setw(9) << v.ConsMassima
      << '\n';
}

int StatisticheArchivio(const TContestoComando& c) {
  if (c.arg.empty()) return Errore(c.err, "serve il nome di un archivio dei concorsi");
  T_ArchivioColonne archivio;
  std::string errore;
  if (!CaricaArchivio(c.arg[0], archivio, errore)) return Errore(c.err, errore);
  T_RicercaConcorso classe;
  // By default the range runs from the first to the last contest; an empty archive keeps
  // T_RicercaConcorso's own defaults.
  if (archivio.NumeroDiConcorsi() > 0) {
    const T_Concorso& primo = archivio.Concorso(0);
    const T_Concorso& ultimo = archivio.Concorso(archivio.NumeroDiConcorsi() - 1);
    classe.Anno = {primo.Anno(), ultimo.Anno()};
    classe.Numero = {primo.Numero, ultimo.Numero};
  }
  for (std::size_t i = 1; i < c.arg.size(); i += 2) {
    int anno = 0, numero = 0;
    // Options come in pairs, and each must be "--from" or "--to" followed by YEAR/N; an odd
    // trailing option is a usage error.
    if (i + 1 >= c.arg.size() || (c.arg[i] != "--from" && c.arg[i] != "--to") ||
        !LeggiAnnoNumero(c.arg[i + 1], anno, numero)) {
      return Errore(c.err, "uso: archive-stats ARCHIVIO [--from ANNO/N --to ANNO/N]");
    }
    if (c.arg[i] == "--from") {
      classe.Anno.Min = anno;
      classe.Numero.Min = numero;
    } else {
      classe.Anno.Max = anno;
      classe.Numero.Max = numero;
    }
  }
  T_FreqRitSegni tabella;
  const int utili = CalcolaFreqRitSegni(archivio, classe, tabella);
  // The range is printed as number/year, the reverse of the YEAR/N form the options take.
  c.out << "Concorsi esaminati: " << utili << " (dal " << classe.Numero.Min << '/'
        << classe.Anno.Min << " al " << classe.Numero.Max << '/' << classe.Anno.Max << ")\n";
  const char* const intestazione =
      "          Freq. Rit. Att. Rit. Max       IC  Freq. A. Cs. Att.  Cs. Max\n";
  for (int partita = 1; partita <= 12; ++partita) {
    c.out << "\nPartita " << partita << '\n' << intestazione;
    const T_FreqRitCasella& casella = tabella[PosizioneDiPartita(partita)];
    // Matches 1..12 are shown by sign; matches 13..15 below are shown by result code from 1 to
    // kNumeroRisultati, labelled with NomiRisultati.
    for (unsigned segno : {kSegno1, kSegnoX, kSegno2}) {
      RigaStatistica(c.out, SegnoToStr(segno), casella.Valori[segno], utili);
    }
  }
  for (int partita = 13; partita <= 15; ++partita) {
    c.out << "\nPartita " << partita << '\n' << intestazione;
    const T_FreqRitCasella& casella = tabella[PosizioneDiPartita(partita)];
    for (int codice = 1; codice <= kNumeroRisultati; ++codice) {
      RigaStatistica(c.out, std::string(NomiRisultati[codice]), casella.Valori[codice], utili);
    }
  }
  return 0;
}

int Accorpa(const TContestoComando& c) {
  // Exactly "ENTRATA -o USCITA"; any other shape is a usage error.
  if (c.arg.size() != 3 || c.arg[1] != "-o") {
    return Errore(c.err, "uso: merge ENTRATA.Bcl -o USCITA.Bcl");
  }
  TAvvisiTesto avvisi(c.err);
  TAmbienteColonneFisso ambiente;
  ambiente.Messaggi = &avvisi;
  // The merging mode is set on the environment before the list is built from it.
  ambiente.Accorpamento = true;
  T_GestoreListaColonne lista(ambiente);
  std::string errore;
  if (!CaricaFileColonne(c.arg[0], lista, errore)) return Errore(c.err, errore);
  const auto prima = lista.NumeroDiColonne;
  double indice = 0;
  lista.Accorpa(indice);
  // Any error on saving replaces the load error text in errore, which is free by then.
  if (!lista.SalvaSuFile(c.arg[2], &errore)) {
    return Errore(c.err, "Errore Durante la Scrittura del File Colonnare: " + errore);
  }
  c.out << "Colonne prima: " << prima << '\n'
        << "Colonne dopo: " << lista.NumeroDiColonne << '\n'
        << "Indice di accorpamento: " << std::fixed << std::setprecision(2) << indice << '\n';
  return 0;
}

// ---------------------------------------------------------------------------
// bench: fixed workloads, one line each with a signature that must not change
// between builds and the throughput of this machine.

struct TRisultatoBench {
  // Each workload is deterministic, so this count must match from build to build; a change means
  // different results, not a different speed.
  std::int64_t firma;    // columns produced or kept
  std::int64_t colonne;  // columns handled, for the throughput
};

T_Colonna PronosticoGrande() {
  // 12 triples and 3 exact-score matches with 4 outcomes each.
  std::string e;
  // The forecast texts are fixed and parsed again on every call.
  return *LeggiPronostico(
      "1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 "
      "0-0+1-1+2-1+A 1-0+0-1+2-2+A 0-0+1-0+0-1+1-1",
      e);
}

T_Colonna PronosticoMedio() {
  // 104 976 columns at length 15 (3^8 x 4 x 2 x 2).
  std::string e;
  return *LeggiPronostico("1X2 1X2 1X2 1X2 1 X 1X2 1X2 1X2 1X2 2 1 0-0+1-1+2-1+A 1-0+0-1 2-2+A", e);
}

// Being volatile, the write of the sum cannot be dropped, and so neither can the loop that
// computes it.
volatile std::uint64_t pozzo = 0;

TRisultatoBench BenchEnumera() {
  std::atomic<bool> annulla{false};
  std::int64_t conteggio = 0;
  std::int64_t n = 0;
  std::uint64_t somma = 0;
  EnumeraColonne(
      PronosticoGrande(), 15,
      [&](const T_Colonna& c) {
        ++n;
        somma += c.Risultati[3];
      },
      conteggio, annulla, false);
  // The sum keeps the columns' content in use, so the work cannot be skipped.
  pozzo = somma;
  // Counted as 12 triples times 4 × 4 × 4 outcomes, 531441 × 64 = 34012224 columns, by the same
  // count as PronosticoMedio's; the signature and the throughput are both the columns visited.
  return {n, n};
}

TRisultatoBench BenchSviluppoInLista() {
  TAmbienteColonneFisso ambiente;
  T_GestoreListaColonne lista(ambiente);
  std::atomic<bool> annulla{false};
  std::int64_t conteggio = 0;
  std::int64_t n = 0;
  EnumeraColonne(
      PronosticoGrande(), 15,
      [&](const T_Colonna& c) {
        ++n;
        // Keeps columns whose sequence number is not a multiple of 3, two of every three, each
        // added at the head of the list.
        if (n % 3 != 0) lista.AggiungiColonnaInizio(c);
      },
      conteggio, annulla, false);
  return {lista.NumeroDiColonne, n};
}

TRisultatoBench BenchAccorpa() {
  TAmbienteColonneFisso ambiente;
  ambiente.Accorpamento = true;
  T_GestoreListaColonne lista(ambiente);
  std::atomic<bool> annulla{false};
  std::int64_t conteggio = 0;
  std::int64_t n = 0;
  // Keep two columns of three, as a set of conditions would.
  EnumeraColonne(
      PronosticoMedio(), 15,
      [&](const T_Colonna& c) {
        // Of PronosticoMedio's 104976 columns this keeps 69984.
        if (++n % 3 != 0) lista.AggiungiColonnaInizio(c);
      },
      conteggio, annulla, false);
  const auto prima = lista.NumeroDiColonne;
  double indice = 0;
  lista.Accorpa(indice);
  // The signature is the count after merging; the throughput is measured on the count before it.
  return {lista.NumeroDiColonne, prima};
}

// The development loop of a system (judge every column of the forecast, keep
// the accepted ones at the head of the list) with "Numero di Segni" (three to
// six "1") and "Pari e Dispari" (two to four runs of odd length).
TRisultatoBench BenchSviluppoCondizionato() {
  TAmbienteCondizioniFisso ambCond;
  TCondizionamenti cnd(ambCond);
  T_GestoreCondizionamenti& g = cnd.Gestore;
  // A reference dynamic_cast throws std::bad_cast if the condition at that position is of another
  // type.
  auto& ns = dynamic_cast<T_NumeroDiSegni&>(*g.ListaCondizioni[1]);
  for (int v = 3; v <= 6; ++v) ns.Quantita(0).ImpostaStato(true, v, kAccettato);
  auto& pd = dynamic_cast<T_PariDispari&>(*g.ListaCondizioni[2]);
  for (int v = 2; v <= 4; ++v) pd.Dispari().ImpostaStato(true, v, kAccettato);
  // Called after both conditions' states are set and before the first column is judged.
  g.Prepara();
  TAmbienteColonneFisso ambCol;
  T_GestoreListaColonne lista(ambCol);
  std::atomic<bool> annulla{false};
  std::int64_t conteggio = 0, esaminate = 0;
  EnumeraColonne(
      PronosticoGrande(), 15,
      [&](const T_Colonna& col) {
        ++esaminate;
        if (g.VerificaCondizioni(col)) lista.AggiungiColonnaInizio(col);
      },
      conteggio, annulla, false);
  return {lista.NumeroDiColonne, esaminate};
}

// The automatic reduction of 6 + 6 + 3 single marks at length 7, guess 8.
TRisultatoBench BenchRiduzione() {
  std::string e;
  const T_Colonna p = *LeggiPronostico("1 X 2 1 X 2 1 X 2 1 X 2 0-0 1-0 A", e);
  TAmbienteColonneFisso ambiente;
  T_GestoreListaColonne ridotto(ambiente);
  // Length 7, 8 matches to guess, coverage 100 and 100 attempts, by the parameter names; the
  // returned flag is not checked, and only the list's size becomes the signature.
  RiduzioneAutomatica(p, 7, 8, 100, 100, ridotto);
  // Throughput in candidate columns.
  return {ridotto.NumeroDiColonne, ContaColonne(p, 7)};
}

// The guarantee table of a deterministic 40-column set on a forecast with
// doubles and triples; the signature is the number of winning outcomes.
TRisultatoBench BenchGaranzie() {
  std::string e;
  const T_Colonna p = *LeggiPronostico("1X 1X 2 1 1X X2 1X 1 X 2 1X 1 0-0+1-1 1-0 A", e);
  TAmbienteColonneFisso ambiente;
  T_GestoreListaColonne lista(ambiente);
  std::atomic<bool> annulla{false};
  std::int64_t conteggio = 0, n = 0;
  EnumeraColonne(
      p, 12,
      [&](const T_Colonna& col) {
        // The post-increment takes columns 0, 37, 74, ... of the enumeration, stopping at 40.
        if (n++ % 37 == 0 && lista.NumeroDiColonne < 40) lista.AggiungiColonna(col);
      },
      conteggio, annulla, false);
  TElencoVincite elenco;
  CalcolaGaranzie(p, lista, elenco);
  std::int64_t vincenti = 0, esiti = 0;
  for (int k = 7; k <= 15; ++k) {
    const std::int64_t tutti = ContaColonne(p, k);
    esiti += tutti;
    for (const TVincita& v : elenco[static_cast<std::size_t>(k - 7)].Casi) {
      // Turns each case's percentage into a count of outcomes, rounded to the nearest: 12.5% of
      // 1000 outcomes gives 125.
      vincenti += static_cast<std::int64_t>(v.Perc * static_cast<double>(tutti) / 100 + 0.5);
    }
  }
  // The throughput counts every outcome of lengths 7..15 checked against every column of the set.
  return {vincenti, esiti * lista.NumeroDiColonne};
}

int Archivio(const TContestoComando& c) {
  return ComandoArchivio(c.arg, c.out, c.err);
}

int Genera(const TContestoComando& c) {
  return ComandoGenera(c.arg, c.out, c.err);
}

int Colonne(const TContestoComando& c) {
  return ComandoColonne(c.arg, c.out, c.err);
}

int Campionati(const TContestoComando& c) {
  return ComandoCampionati(c.arg, c.out, c.err);
}

int Stampa(const TContestoComando& c) {
#ifdef CALVENDO_STAMPA
  return ComandoStampa(c.arg, c.out, c.err);
#else
  // Without the printing code the command still exists but always fails with this message.
  return Errore(c.err, "stampa non disponibile: programma compilato senza Qt");
#endif
}

int Bench(const TContestoComando& c) {
  // Run in this fixed order, each timed on its own with a steady clock.
  const std::vector<std::pair<const char*, std::function<TRisultatoBench()>>> carichi = {
      {"enumera-15-triple", BenchEnumera}, {"sviluppa-in-lista", BenchSviluppoInLista},
      {"accorpa-70k", BenchAccorpa},       {"sviluppo-condizionato", BenchSviluppoCondizionato},
      {"riduzione-6-6-3", BenchRiduzione}, {"garanzie-40", BenchGaranzie},
  };
  for (const auto& [nome, lavoro] : carichi) {
    const auto inizio = std::chrono::steady_clock::now();
    const TRisultatoBench r = lavoro();
    const double secondi =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    // Millions of handled columns per second: for example 34012224 columns in 2 s give 17.0.
    c.out << std::left << std::setw(24) << nome << " firma " << std::setw(10) << r.firma
          << std::right << std::fixed << std::setprecision(1) << std::setw(10)
          << static_cast<double>(r.colonne) / secondi / 1e6 << " Mcol/s  " << std::setprecision(3)
          << secondi << " s\n";
  }
  return 0;
}

}  // namespace

int Esegui(const std::vector<std::string>& argomenti, std::ostream& out, std::ostream& err) {
  // Without a command the usage goes to err and the exit code is 2; only an explicit help request
  // prints it to out with 0.
  if (argomenti.empty()) {
    err << kUso;
    return kErrore;
  }
  static const std::map<std::string, int (*)(const TContestoComando&)> comandi = {
      {"count", Conta},       {"list", Elenca},
      {"merge", Accorpa},     {"show", Mostra},
      {"bench", Bench},       {"archive-stats", StatisticheArchivio},
      {"develop", Sviluppa},  {"check", Verifica},
      {"reduce", Riduci},     {"guarantee", Garanzie},
      {"stats", Statistiche}, {"archive", Archivio},
      {"print", Stampa},      {"columns", Colonne},
      {"generate", Genera},   {"championships", Campionati}};
  const auto it = comandi.find(argomenti[0]);
  if (it == comandi.end()) {
    // Help requests are checked only after the table has no match, so a command can never be
    // shadowed by them.
    if (argomenti[0] == "help" || argomenti[0] == "--help" || argomenti[0] == "-h") {
      out << kUso;
      return 0;
    }
    err << "calvendo-cli: comando sconosciuto: " << argomenti[0] << '\n' << kUso;
    return kErrore;
  }
  // The handler sees the arguments without the command name.
  const TContestoComando c{std::span<const std::string>(argomenti).subspan(1), out, err};
  return it->second(c);
}

}  // namespace calvendo::cli
