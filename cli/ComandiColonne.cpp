// "columns": the column tools of the desktop program without windows. The
// operations between two column files (or, and, xor), the shuffler and the
// ordering of a system's columns by its forecast's percentages with the cut
// to a range.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "document/OperazioniColonne.h"
#include "document/OrdinamentoColonne.h"
#include "document/Schedina.h"
#include "document/Sistema.h"
#include "model/ListaColonne.h"

namespace calvendo::cli {

// Used by Comandi.cpp.
int ComandoColonne(std::span<const std::string> arg, std::ostream& out, std::ostream& err);

namespace {

namespace fs = std::filesystem;

// The exit status of every failure in this file; success returns 0.
constexpr int kErrore = 2;

// One line each, as every error of the tool.
const char* const kUsoOperazioni = "uso: columns or|and|xor PRIMO.Bcl SECONDO.Bcl -o USCITA.Bcl";
// A parse error prints the usage in parentheses after the message; a wrong number of files prints
// the usage alone.
const char* const kUsoDisordina = "uso: columns shuffle FILE.Bcl -o USCITA.Bcl [--seed N]";
const char* const kUsoOrdina =
    "uso: columns order SISTEMA.Bvs [--from-file FILE.Bcl] [--first N] [--last M] -o USCITA.Bcl";

int Errore(std::ostream& err, const std::string& testo) {
  err << "calvendo-cli: " << testo << '\n';
  return kErrore;
}

// The explicit sign check is needed because std::stoull accepts a leading minus and negates the
// value in unsigned arithmetic. The catch turns text that is not a number, or that overflows, into
// false, and "usati" rejects trailing text: "12a" fails.
bool LeggiNumero(const std::string& testo, std::uint64_t& valore) {
  if (testo.empty() || testo[0] == '-' || testo[0] == '+') return false;
  std::size_t usati = 0;
  try {
    valore = std::stoull(testo, &usati);
  } catch (...) {
    return false;
  }
  return usati == testo.size();
}

// The files and options of a command: the names in order, -o, and the
// options that take a value.
struct TArgomenti {
  // Names that are not options, in the order given.
  std::vector<std::string> File;
  // Empty until -o is given, and required by Analizza.
  std::string Uscita;
  // Each stays empty until its option is given.
  std::optional<std::string> Seme, DaFile, Primo, Ultimo;
};

// An argument longer than one character that starts with '-' is an option. It must be -o or one
// listed in opzioni, it takes the next argument as its value, and it may be given only once. A
// missing -o fails after the scan.
bool Analizza(std::span<const std::string> arg, const std::vector<std::string>& opzioni,
              TArgomenti& a, std::string& errore) {
  for (std::size_t i = 0; i < arg.size(); ++i) {
    const std::string& x = arg[i];
    if (x.size() > 1 && x[0] == '-') {
      const bool nota = x == "-o" || std::find(opzioni.begin(), opzioni.end(), x) != opzioni.end();
      if (!nota) {
        errore = "opzione sconosciuta: " + x;
        return false;
      }
      if (i + 1 >= arg.size()) {
        errore = "manca il valore di " + x;
        return false;
      }
      const std::string& v = arg[++i];
      // Given the lists that callers pass, only "-o" falls through to nullptr and is stored in
      // Uscita.
      std::optional<std::string>* dove = x == "--seed"        ? &a.Seme
                                         : x == "--from-file" ? &a.DaFile
                                         : x == "--first"     ? &a.Primo
                                         : x == "--last"      ? &a.Ultimo
                                                              : nullptr;
      // For -o, a non-empty Uscita means it was already given: "-o a.Bcl -o b.Bcl" fails with
      // "opzione ripetuta: -o".
      if (dove == nullptr ? !a.Uscita.empty() : dove->has_value()) {
        errore = "opzione ripetuta: " + x;
        return false;
      }
      if (dove == nullptr) {
        a.Uscita = v;
      } else {
        *dove = v;
      }
    } else {
      a.File.push_back(x);
    }
  }
  if (a.Uscita.empty()) {
    errore = "manca il file da creare (-o USCITA.Bcl)";
    return false;
  }
  return true;
}

// One path serves or, and, xor and shuffle: shuffle takes one file and accepts --seed, while the
// other three take two files and accept only -o.
int Operazione(TTipoOperazione tipo, std::span<const std::string> arg, std::ostream& out,
               std::ostream& err) {
  const bool disordina = tipo == TTipoOperazione::Disordina;
  TArgomenti a;
  std::string errore;
  const char* uso = disordina ? kUsoDisordina : kUsoOperazioni;
  // For or, and and xor the option list is empty, so "--seed" with "or" is an unknown option.
  if (!Analizza(arg, disordina ? std::vector<std::string>{"--seed"} : std::vector<std::string>{}, a,
                errore)) {
    return Errore(err, errore + " (" + uso + ")");
  }
  if (a.File.size() != (disordina ? 1u : 2u)) return Errore(err, uso);
  TRichiestaOperazione r;
  r.Tipo = tipo;
  r.Primo = a.File[0];
  if (!disordina) r.Secondo = a.File[1];
  r.Uscita = a.Uscita;
  // Without --seed, r.Seme keeps its default, and the printed esito.Seme reports the seed actually
  // used.
  if (a.Seme) {
    std::uint64_t seme = 0;
    if (!LeggiNumero(*a.Seme, seme)) {
      return Errore(err, "seme non valido: \"" + *a.Seme + "\" (un numero intero non negativo)");
    }
    r.Seme = seme;
  }
  TAmbienteColonneFisso ambiente;
  ambiente.Accorpamento = false;
  // MessaggioOperazione builds the text for both outcomes; on error the reason returned in
  // esito.Motivo follows it.
  const TEsitoOperazione esito = EseguiOperazioneSuFile(r, ambiente);
  const std::string messaggio = MessaggioOperazione(tipo, esito);
  if (esito.Stato == TStatoOperazione::Errore) return Errore(err, messaggio + ": " + esito.Motivo);
  out << messaggio << '\n';
  // The seed lets the same shuffle be made again.
  if (disordina) out << "Seme: " << esito.Seme << '\n';
  return 0;
}

// The owner of the system whose columns are ordered: it never writes a file
// but the one the user names.
class TProprietarioOrdinamento final : public TProprietarioSemplice {
 public:
  // Every path is refused, so loading and ordering a system never saves it automatically.
  bool ConsentiSalvataggioAutomatico(const fs::path&) override { return false; }
};

// An absent option gives the default; a given one must be a positive whole number, because
// positions start from 1, so "0" and "-3" fail.
bool LeggiPosizione(const std::optional<std::string>& testo, std::int64_t predefinita,
                    std::int64_t& valore, std::string& errore) {
  if (!testo) {
    valore = predefinita;
    return true;
  }
  std::uint64_t v = 0;
  if (!LeggiNumero(*testo, v) || v == 0) {
    errore = "posizione non valida: \"" + *testo + "\" (le posizioni partono da 1)";
    return false;
  }
  valore = static_cast<std::int64_t>(v);
  return true;
}

int Ordinamento(std::span<const std::string> arg, std::ostream& out, std::ostream& err) {
  TArgomenti a;
  std::string errore;
  if (!Analizza(arg, {"--from-file", "--first", "--last"}, a, errore)) {
    return Errore(err, errore + " (" + kUsoOrdina + ")");
  }
  if (a.File.size() != 1) return Errore(err, kUsoOrdina);

  TProprietarioOrdinamento proprietario;
  T_Sistema sistema(proprietario);
  std::error_code ec;
  // The file is checked first so that a missing file gets its own message instead of a load error.
  if (!fs::is_regular_file(a.File[0], ec)) return Errore(err, "File non trovato: " + a.File[0]);
  if (!sistema.Carica(a.File[0], &errore)) {
    return Errore(err, "Impossibile Caricare il Sistema: " + errore);
  }
  // Ordering needs the forecast's percentages for every sign match, so an incomplete set stops the
  // command before any column is read.
  if (!ValoriCompleti(sistema.Picchetto)) {
    return Errore(err,
                  "le percentuali del pronostico del sistema non sono complete: "
                  "l'ordinamento le richiede per ognuna delle 12 partite a segni");
  }

  // The columns as they are, from the system or from a column file.
  TAmbienteColonneFisso ambiente;
  ambiente.Accorpamento = false;
  // Columns read from --from-file use the system's column length, the same length passed to
  // Ordina.
  ambiente.Lunghezza = sistema.Elaborazione.LunghezzaColonna;
  // Declared outside the if so that it outlives the pointer colonne, which may point to it.
  T_GestoreListaColonne daFile(ambiente);
  // By default the system's own columns are ordered; --from-file swaps in the loaded file.
  const T_GestoreListaColonne* colonne = &sistema.ListaColonne;
  if (a.DaFile) {
    if (!fs::is_regular_file(*a.DaFile, ec)) return Errore(err, "File non trovato: " + *a.DaFile);
    if (!daFile.CaricaDaPercorso(*a.DaFile, &errore)) {
      return Errore(err, "Impossibile Caricare Il File Colonnare: " + errore);
    }
    colonne = &daFile;
  }

  TOrdinamentoColonne ordinamento;
  if (!ordinamento.Ordina(*colonne, sistema.Elaborazione.LunghezzaColonna, sistema.Picchetto,
                          ambiente.ColonneMassime(), &errore)) {
    return Errore(err, errore);
  }
  const std::int64_t totale = ordinamento.Totale();
  // An empty list stops the command here, so the defaults below are always at least 1.
  if (totale == 0) return Errore(err, "nessuna colonna da ordinare");
  std::int64_t primo = 0, ultimo = 0;
  // --first defaults to 1 and --last to the total, so without them every ordered column is kept.
  if (!LeggiPosizione(a.Primo, 1, primo, errore) ||
      !LeggiPosizione(a.Ultimo, totale, ultimo, errore)) {
    return Errore(err, errore);
  }
  // With 100 ordered columns, "--first 20 --last 10" fails, "--last 150" fails, and "--first 101"
  // alone fails because the default last is 100.
  if (primo > ultimo || ultimo > totale) {
    return Errore(err, "intervallo non valido: " + std::to_string(primo) + "-" +
                           std::to_string(ultimo) +
                           " (colonne ordinate: " + std::to_string(totale) + ")");
  }
  // Positions primo to ultimo, both included, are written to the output file.
  if (!ordinamento.SalvaTenute(a.Uscita, primo, ultimo, &errore)) {
    return Errore(err, "Errore Durante la Scrittura del File Colonnare: " + errore);
  }
  // Both ends are counted: keeping 20 to 30 of 100 gives 11 kept and 89 excluded.
  const std::int64_t tenute = ultimo - primo + 1;
  out << "Colonne ordinate: " << totale << '\n'
      << "Escluse: " << totale - tenute << '\n'
      << "Tenute: " << tenute << " (dalla " << primo << " alla " << ultimo << ")\n";
  return 0;
}

}  // namespace

// The first argument chooses the operation, and the rest goes to it unchanged.
int ComandoColonne(std::span<const std::string> arg, std::ostream& out, std::ostream& err) {
  if (arg.empty()) return Errore(err, "serve un'operazione: or, and, xor, shuffle oppure order");
  const std::string& sotto = arg[0];
  const auto resto = arg.subspan(1);
  if (sotto == "or") return Operazione(TTipoOperazione::Or, resto, out, err);
  if (sotto == "and") return Operazione(TTipoOperazione::And, resto, out, err);
  if (sotto == "xor") return Operazione(TTipoOperazione::Xor, resto, out, err);
  if (sotto == "shuffle") return Operazione(TTipoOperazione::Disordina, resto, out, err);
  if (sotto == "order") return Ordinamento(resto, out, err);
  return Errore(err, "operazione sconosciuta: " + sotto + " (or, and, xor, shuffle, order)");
}

}  // namespace calvendo::cli
