// The command "generate": columns drawn sign by sign from a system file,
// into a column file. Two tools, as in the desktop program:
//
//   --columns N   the generation from the percentages of the system's
//                 forecast ("Generazione da Picchetto"): deterministic, or
//                 at random with --random; only what the system's
//                 conditions accept with --conditions;
//   --slips N     automatic slips ("Schedine Automatiche"): N slips of the
//                 slip type, their columns of the chosen shape, the signs
//                 weighted equally (--source casuale), by the percentages
//                 (picchetto) or by the archive's statistics (archivio).
//
// Both draw from the clock unless --seed gives the seed; the seed used is
// printed, so that any run can be repeated.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <limits>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Notazione.h"
#include "document/Configurazione.h"
#include "document/GenerazioneColonne.h"
#include "document/Schedina.h"
#include "document/Sistema.h"
#include "document/TaraturaSchedine.h"
#include "model/Cartelle.h"
#include "model/ListaColonne.h"

namespace calvendo::cli {

// ComandiSistema.cpp
int ConDocumentoCaricato(
    const std::string& file, const std::string& configurazione, const std::string& archivio,
    std::ostream& err,
    const std::function<int(T_Sistema&, const TConfigurazione&, const TCartelle&)>& lavoro);

// Used by Comandi.cpp.
int ComandoGenera(std::span<const std::string> arg, std::ostream& out, std::ostream& err);

namespace {

namespace fs = std::filesystem;

// The exit status of every failure in this file; success returns 0.
constexpr int kErrore = 2;

// Appended after the message of every option error found while reading the arguments.
const char* const kUsoGenera =
    "uso: generate SISTEMA.Bvs -o USCITA.Bcl --columns N [--random] [--conditions]\n"
    "        [--matches 1-6,7-12] [--results \"RIS13 RIS14 RIS15\"] [--max-candidates M]\n"
    "        [--seed S] [--config FILE] [--archive FILE]\n"
    "      generate SISTEMA.Bvs -o USCITA.Bcl --slips N [--type 0-5]\n"
    "        [--source casuale|archivio|picchetto] [--use-forecast] [--format 3,3,1]\n"
    "        [--doubles D] [--triples T] [--outcomes R] [--seed S] [--config FILE]\n"
    "        [--archive FILE]";

// Writes one prefixed line to err and returns kErrore.
int Errore(std::ostream& err, const std::string& testo) {
  err << "calvendo-cli: " << testo << '\n';
  return kErrore;
}

// A whole number in [minimo, massimo] from the whole text.
template <class T>
std::optional<T> Numero(std::string_view testo, T minimo, T massimo) {
  // std::from_chars accepts neither leading spaces nor '+', and accepts '-' only for signed types.
  // The whole text must be used, and both bounds are inclusive: Numero<int>("12", 1, 12) gives 12,
  // "13" gives nothing, and empty text fails.
  T valore{};
  const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
  if (errore != std::errc() || fine != testo.data() + testo.size() || valore < minimo ||
      valore > massimo) {
    return std::nullopt;
  }
  return valore;
}

// "1-6,8,10": sign matches 1..12 into their slots.
std::optional<T_ListaPartite> LeggiPartite(std::string_view testo) {
  // Every slot starts false; only the matches named in the text are set true, at the slot
  // SlotDiPartitaSegni gives them.
  T_ListaPartite partite{};
  std::size_t inizio = 0;
  // The loop runs while inizio <= size so that the piece after the last comma is read. "1-6,8"
  // sets matches 1 to 6, then "8" alone; empty text or a trailing comma leaves an empty piece,
  // which fails.
  while (inizio <= testo.size()) {
    const std::size_t virgola = std::min(testo.find(',', inizio), testo.size());
    const std::string_view pezzo = testo.substr(inizio, virgola - inizio);
    const std::size_t trattino = pezzo.find('-');
    const auto da = Numero<int>(pezzo.substr(0, trattino), 1, 12);
    // Without a dash the piece is a single match; substr(0, npos) takes the whole piece.
    const auto a =
        trattino == std::string_view::npos ? da : Numero<int>(pezzo.substr(trattino + 1), 1, 12);
    // A reversed range such as "6-1" is rejected.
    if (!da || !a || *a < *da) return std::nullopt;
    for (int p = *da; p <= *a; ++p) partite[static_cast<std::size_t>(SlotDiPartitaSegni(p))] = true;
    inizio = virgola + 1;
  }
  return partite;
}

// "3,3,1": matches of the three sections.
bool LeggiSezioni(std::string_view testo, TFormatoColonne& f) {
  // Exactly three numbers from 0 to 99: "3,3" fails because the second comma is missing, and
  // "3,3,1,2" fails because the last piece "1,2" is not a number.
  int* campi[] = {&f.Partite1, &f.Partite2, &f.Partite3};
  std::size_t inizio = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t virgola = i < 2 ? testo.find(',', inizio) : testo.size();
    if (virgola == std::string_view::npos) return false;
    const auto n = Numero<int>(testo.substr(inizio, virgola - inizio), 0, 99);
    if (!n) return false;
    *campi[i] = *n;
    inizio = virgola + 1;
  }
  return true;
}

// Every value stays as typed, and empty means not given; each tool converts and checks its own
// values.
struct TOpzioni {
  std::string sistema, uscita, configurazione, archivio;
  std::string colonne, schedine, seme, partite, risultati, massimo;
  std::string fonte, tipo, formato, doppie, triple, esiti;
  bool casuale = false;
  bool condizioni = false;
  bool usaPronostico = false;
};

// The arguments in any order: the system file, options with one value
// (given once) and flags. 0, or the error status after the message.
int LeggiOpzioni(std::span<const std::string> arg, TOpzioni& o, std::ostream& err) {
  // Each entry has exactly one of valore and flag set: a value option or a flag.
  struct TVoce {
    const char* nome;
    std::string* valore;
    bool* flag;
  };
  const TVoce voci[] = {
      {"-o", &o.uscita, nullptr},
      {"--config", &o.configurazione, nullptr},
      {"--archive", &o.archivio, nullptr},
      {"--columns", &o.colonne, nullptr},
      {"--slips", &o.schedine, nullptr},
      {"--seed", &o.seme, nullptr},
      {"--matches", &o.partite, nullptr},
      {"--results", &o.risultati, nullptr},
      {"--max-candidates", &o.massimo, nullptr},
      {"--source", &o.fonte, nullptr},
      {"--type", &o.tipo, nullptr},
      {"--format", &o.formato, nullptr},
      {"--doubles", &o.doppie, nullptr},
      {"--triples", &o.triple, nullptr},
      {"--outcomes", &o.esiti, nullptr},
      {"--random", nullptr, &o.casuale},
      {"--conditions", nullptr, &o.condizioni},
      {"--use-forecast", nullptr, &o.usaPronostico},
  };
  for (std::size_t i = 0; i < arg.size(); ++i) {
    const std::string& a = arg[i];
    const TVoce* v = nullptr;
    for (const TVoce& x : voci) {
      if (a == x.nome) v = &x;
    }
    if (v == nullptr) {
      // Anything else starting with '-' is unknown, even "-" alone; otherwise the argument is the
      // system file, and only one is allowed.
      if (!a.empty() && a[0] == '-') {
        return Errore(err, "opzione sconosciuta: " + a + "\n" + kUsoGenera);
      }
      if (!o.sistema.empty()) return Errore(err, "argomento di troppo: " + a + "\n" + kUsoGenera);
      o.sistema = a;
      continue;
    }
    if (v->flag != nullptr) {
      *v->flag = true;
      continue;
    }
    // Empty text marks an option as not yet given, so a repeated option, or an empty value, fails
    // with the same "vuole un valore" message. The next argument is taken even if it starts with
    // '-'.
    if (i + 1 >= arg.size() || arg[i + 1].empty() || !v->valore->empty()) {
      return Errore(err, std::string("l'opzione ") + a + " vuole un valore\n" + kUsoGenera);
    }
    *v->valore = arg[++i];
  }
  if (o.sistema.empty())
    return Errore(err, std::string("manca il file del sistema\n") + kUsoGenera);
  if (o.uscita.empty()) return Errore(err, std::string("manca -o USCITA.Bcl\n") + kUsoGenera);
  // Exactly one of the two tools must be chosen.
  if (o.colonne.empty() == o.schedine.empty()) {
    return Errore(err, std::string("indicare --columns N oppure --slips N\n") + kUsoGenera);
  }
  // Each pair holds whether its option may stay: the options of --columns are allowed only with
  // --columns, or when absent. With "--slips 3 --random", "--random" is not allowed and the
  // message names --columns. --seed, --config and --archive serve both tools.
  const bool daPicchetto = !o.colonne.empty();
  // Each tool's own options.
  const std::pair<const char*, bool> estranee[] = {
      {"--random", daPicchetto || !o.casuale},
      {"--conditions", daPicchetto || !o.condizioni},
      {"--matches", daPicchetto || o.partite.empty()},
      {"--results", daPicchetto || o.risultati.empty()},
      {"--max-candidates", daPicchetto || o.massimo.empty()},
      {"--source", !daPicchetto || o.fonte.empty()},
      {"--type", !daPicchetto || o.tipo.empty()},
      {"--use-forecast", !daPicchetto || !o.usaPronostico},
      {"--format", !daPicchetto || o.formato.empty()},
      {"--doubles", !daPicchetto || o.doppie.empty()},
      {"--triples", !daPicchetto || o.triple.empty()},
      {"--outcomes", !daPicchetto || o.esiti.empty()},
  };
  for (const auto& [nome, ammessa] : estranee) {
    if (!ammessa) {
      return Errore(err, std::string("l'opzione ") + nome + " vale solo con " +
                             (daPicchetto ? "--slips" : "--columns") + "\n" + kUsoGenera);
    }
  }
  return 0;
}

// The signs of the kept columns against the targets, match by match.
void ScriviFrequenze(const TGeneraDaPicchetto& g, const TRichiestaPicchetto& r, std::ostream& out) {
  out << "Frequenza ottenuta (1 X 2), obiettivo fra parentesi:\n";
  for (int partita = 1; partita <= 12; ++partita) {
    const auto slot = static_cast<std::size_t>(SlotDiPartitaSegni(partita));
    if (!r.Partite[slot]) continue;
    const TValoreSegni& p = r.Picchetto[slot];
    out << "  partita " << std::setw(2) << partita << ":";
    for (int s = 0; s < 3; ++s) {
      out << ' ' << TGeneraDaPicchetto::TestoPercentuale(g.PercentualeOttenuta(partita, s));
    }
    out << " (" << p.Segno1 << ' ' << p.SegnoX << ' ' << p.Segno2 << ")\n";
  }
}

int DaPicchetto(const TOpzioni& o, T_Sistema& s, std::ostream& out, std::ostream& err) {
  TRichiestaPicchetto r;
  // The number of columns must be between 1 and 99999999, both included.
  const auto n = Numero<std::int32_t>(o.colonne, 1, 99999999);
  if (!n) return Errore(err, "--columns vuole un numero fra 1 e 99999999: " + o.colonne);
  r.NumeroColonne = *n;
  r.Casuale = o.casuale;
  r.ApplicaCondizionamenti = o.condizioni;
  r.Picchetto = s.Picchetto;
  if (!o.massimo.empty()) {
    const auto m = Numero<std::int64_t>(o.massimo, 1, std::numeric_limits<std::int64_t>::max());
    if (!m) return Errore(err, "--max-candidates vuole un numero positivo: " + o.massimo);
    r.MassimoCandidati = *m;
  }
  // By default a match takes part when its three percentages sum to more than zero.
  if (o.partite.empty()) {
    // The matches that have percentages.
    for (int partita = 1; partita <= 12; ++partita) {
      const auto slot = static_cast<std::size_t>(SlotDiPartitaSegni(partita));
      const TValoreSegni& p = s.Picchetto[slot];
      r.Partite[slot] = p.Segno1 + p.SegnoX + p.Segno2 > 0;
    }
  } else if (const auto p = LeggiPartite(o.partite)) {
    r.Partite = *p;
  } else {
    return Errore(err, "--matches vuole partite fra 1 e 12, come 1-6,8,10: " + o.partite);
  }
  if (o.risultati.empty()) {
    r.Risultati.Risultati = s.Pronostico.Risultati;
  } else {
    std::string errore;
    // Twelve "." entries are placed before the user's text so that it is read as the results of
    // matches 13 to 15; only Risultati is taken from the parsed forecast.
    const auto p = LeggiPronostico(". . . . . . . . . . . . " + o.risultati, errore);
    if (!p) return Errore(err, "--results vuole i risultati delle partite 13-15: " + errore);
    r.Risultati.Risultati = p->Risultati;
  }

  // The generator works in the environment of the system's column list.
  TGeneraDaPicchetto g(s.ListaColonne.Ambiente());
  if (!o.seme.empty()) {
    const auto seme = Numero<std::uint64_t>(o.seme, 0, std::numeric_limits<std::uint64_t>::max());
    if (!seme) return Errore(err, "--seed vuole un numero intero non negativo: " + o.seme);
    // Without --seed the clock gives the seed, and SemeUsato reports it below either way.
    g.Seme = *seme;
  }
  std::string messaggio;
  const TEsitoGenerazione esito = g.Genera(s, r, nullptr, messaggio);
  // Any outcome other than Completata is an error, with messaggio as its text.
  if (esito != TEsitoGenerazione::Completata) return Errore(err, messaggio);
  std::string errore;
  // Cbuone holds the columns that were kept, and they are the ones saved.
  if (!g.Cbuone.SalvaSuFile(o.uscita, &errore)) {
    return Errore(err, std::string(kMsgErroreScritturaColonne) + ": " + errore);
  }
  out << "Tecnica: " << (r.Casuale ? "Casuale con Picchetto" : "Deterministica da Picchetto")
      << (r.ApplicaCondizionamenti ? ", con i condizionamenti" : "") << '\n'
      << "Colonne generate: " << g.Cbuone.NumeroDiColonne << '\n'
      << "Seme: " << g.SemeUsato() << '\n';
  ScriviFrequenze(g, r, out);
  out << "Colonne salvate in: " << o.uscita << '\n';
  return 0;
}

int SchedineAutomatiche(const TOpzioni& o, T_Sistema& s, const TConfigurazione& configurazione,
                        std::ostream& out, std::ostream& err) {
  // Between 1 and 1000 slips, both included.
  const auto numero = Numero<int>(o.schedine, 1, 1000);
  if (!numero) return Errore(err, "--slips vuole un numero fra 1 e 1000: " + o.schedine);
  // The slip type comes from the configuration's TaraturaSchedine unless --type gives one in
  // 0..kNumeroTipiSchedina - 1.
  int tipo = configurazione.TaraturaSchedine.Tipo;
  if (!o.tipo.empty()) {
    const auto t = Numero<int>(o.tipo, 0, kNumeroTipiSchedina - 1);
    if (!t) return Errore(err, "--type vuole un tipo di schedina fra 0 e 5: " + o.tipo);
    tipo = *t;
  }
  TSceltaSchedine scelta;
  scelta.UsaPronostico = o.usaPronostico;
  // An empty --source means casuale.
  if (o.fonte.empty() || o.fonte == "casuale") {
    scelta.Tecnica = TTecnicaSchedine::Casuale;
  } else if (o.fonte == "archivio") {
    scelta.Tecnica = TTecnicaSchedine::Statistica;
  } else if (o.fonte == "picchetto") {
    scelta.Tecnica = TTecnicaSchedine::CasualeConPicchetto;
  } else {
    return Errore(err, "--source vuole casuale, archivio o picchetto: " + o.fonte);
  }
  // f refers into scelta, so parsed values go straight into the choice, and parts not given keep
  // the defaults of TFormatoColonne.
  TFormatoColonne& f = scelta.Formato;
  if (!o.formato.empty() && !LeggiSezioni(o.formato, f)) {
    return Errore(err, "--format vuole le partite delle tre sezioni, come 3,3,1: " + o.formato);
  }
  const std::pair<const std::string*, int*> numeri[] = {
      {&o.doppie, &f.Doppie}, {&o.triple, &f.Triple}, {&o.esiti, &f.Risultati}};
  for (const auto& [testo, campo] : numeri) {
    if (testo->empty()) continue;
    const auto v = Numero<int>(*testo, 0, 99);
    if (!v) return Errore(err, "numero non valido: " + *testo);
    *campo = *v;
  }
  // ControllaFormato returns empty text when the shape is accepted, and the message otherwise.
  if (const std::string e = ControllaFormato(f); !e.empty()) return Errore(err, e);
  // The desktop program enables the forecast's signs only for a complete
  // forecast and the percentages' technique only with every percentage.
  if (scelta.UsaPronostico &&
      !PronosticoGlobaleCompleto(s.Pronostico, s.Elaborazione.LunghezzaColonna)) {
    // Only a warning: generation goes on with the incomplete forecast.
    err << "calvendo-cli: avviso: il pronostico del sistema non e' completo\n";
  }

  TSchedineAutomatiche a;
  if (!o.seme.empty()) {
    const auto seme = Numero<std::uint64_t>(o.seme, 0, std::numeric_limits<std::uint64_t>::max());
    if (!seme) return Errore(err, "--seed vuole un numero intero non negativo: " + o.seme);
    a.Seme = *seme;
  }
  // The columns to draw are slips times columns per slip: 10 slips of a type with 2 columns each
  // give 20 columns.
  const int perSchedina = ColonnePerSchedina(tipo);
  T_GestoreListaColonne lista(s.ListaColonne.Ambiente());
  std::string messaggio;
  if (!a.GeneraColonne(*numero * perSchedina, scelta, FontiDelSistema(s), lista, messaggio)) {
    return Errore(err, messaggio);
  }
  std::string errore;
  if (!lista.SalvaSuFile(o.uscita, &errore)) {
    return Errore(err, std::string(kMsgErroreScritturaColonne) + ": " + errore);
  }
  // The cost check runs after the file is saved, so a shape below the minimum cost still produces
  // the file, with a warning.
  if (const std::string costo = ControllaCostoMinimo(f, tipo, configurazione.CostoColonna);
      !costo.empty()) {
    err << "calvendo-cli: avviso: " << costo << " (la stampa di queste schedine e' rifiutata)\n";
  }
  out << "Schedine: " << *numero << " " << kNomiTipiSchedina[static_cast<std::size_t>(tipo)] << " ("
      << perSchedina << (perSchedina == 1 ? " colonna" : " colonne") << " per schedina)\n"
      << "Colonne generate: " << lista.NumeroDiColonne << '\n';
  // The count of archive draws is printed only for the statistics technique.
  if (scelta.Tecnica == TTecnicaSchedine::Statistica) {
    out << "Concorsi dell'archivio: " << a.ConcorsiUtili << '\n';
  }
  // std::fixed and the precision stay set on out after this line; the cost comes from the saved
  // list.
  out << "Seme: " << a.SemeUsato() << '\n'
      << "Costo: " << std::fixed << std::setprecision(2) << lista.CalcolaCosto() << " euro\n"
      << "Colonne salvate in: " << o.uscita << '\n';
  return 0;
}

}  // namespace

// The options are checked before the system file is opened.
int ComandoGenera(std::span<const std::string> arg, std::ostream& out, std::ostream& err) {
  TOpzioni o;
  if (const int e = LeggiOpzioni(arg, o, err)) return e;
  const fs::path estensione = fs::path(o.sistema).extension();
  // Only ".Bvs" and ".bvs" are accepted; other mixes of case are rejected.
  if (estensione != ".Bvs" && estensione != ".bvs") {
    return Errore(err, "serve un file di sistema (.Bvs): " + o.sistema);
  }
  // The system file, --config and --archive go to ConDocumentoCaricato, whose callback gets the
  // system and configuration; the command returns whatever ConDocumentoCaricato returns.
  return ConDocumentoCaricato(
      o.sistema, o.configurazione, o.archivio, err,
      [&](T_Sistema& s, const TConfigurazione& configurazione, const TCartelle&) {
        // LeggiOpzioni made exactly one of --columns and --slips present, so an empty --columns
        // means --slips.
        return o.colonne.empty() ? SchedineAutomatiche(o, s, configurazione, out, err)
                                 : DaPicchetto(o, s, out, err);
      });
}

}  // namespace calvendo::cli
