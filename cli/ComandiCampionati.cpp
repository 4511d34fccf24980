// "championships": the championship database from the command line. Building
// it from football.json results, and the standings of one season, as the
// match analysis shows them (penalties included), after all its days or the
// first N. Both work on the program's database folder unless --db names
// another one.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iomanip>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "championships/Campionato.h"
#include "championships/GestoreCampionati.h"
#include "championships/ImportaFootballJson.h"
#include "championships/InfoCampionati.h"
#include "model/Cartelle.h"
#include "model/Codifica.h"

namespace calvendo::cli {

// ComandiSistema.cpp
TCartelle CartelleUtente();

// Declared outside the anonymous namespace so that the definition at the end of the file is the
// one entry point other files can call; it returns 0 when the subcommand succeeds and kErrore on
// any failure.
int ComandoCampionati(std::span<const std::string> arg, std::ostream& out, std::ostream& err);

namespace {

namespace fs = std::filesystem;

// The exit status of every failure in this file, since each one returns through Errore; success
// returns 0.
constexpr int kErrore = 2;

// Printed alone when no subcommand is given, and after the message when the subcommand is unknown.
const char* const kUsoCampionati =
    "uso: championships import CARTELLA_FOOTBALL_JSON [--db CARTELLA]\n"
    "     championships standings NAZIONE CAMPIONATO STAGIONE [--day N] [--db CARTELLA]\n"
    "     (NAZIONE: nome o numero; CAMPIONATO: numero o codice, come 1, A, Premier;\n"
    "     STAGIONE: primo anno, come 2023; --db: la cartella del database dei campionati,\n"
    "     altrimenti quella del programma)";

// Prefixes the program name, writes one line to err and returns kErrore, so that a caller can stop
// with a single "return Errore(...)".
int Errore(std::ostream& err, const std::string& testo) {
  err << "calvendo-cli: " << testo << '\n';
  return kErrore;
}

// Writes messages of the model to stderr.
class TAvvisiErrore final : public IAvvisi {
 public:
  // Only a reference is kept, so the stream must outlive the object; in Classifica both live until
  // the function returns.
  explicit TAvvisiErrore(std::ostream& err) : err_(err) {}
  // The kind of message is ignored: every message of the model becomes a warning line on err, and
  // none of them stops the command.
  void Mostra(TipoAvviso, std::string_view testo) override {
    err_ << "calvendo-cli: avviso: " << testo << '\n';
  }

 private:
  std::ostream& err_;
};

// The plain arguments and the values of the options that take one.
struct TArgomenti {
  // The arguments not taken as options, in the order given: the import folder, or nation,
  // championship and season.
  std::vector<std::string> Liberi;
  // Db and Giornata stay empty unless their option appears; when an option is given twice, the
  // later value replaces the earlier one.
  std::optional<std::string> Db;
  std::optional<std::string> Giornata;
};

// Scans the arguments once, left to right, and stops at the first error with its text in errore.
// conGiornata allows --day, so for import "--day" is an unknown option. Every option takes the
// following argument as its value, even when that argument starts with '-'.
bool LeggiArgomenti(std::span<const std::string> arg, bool conGiornata, TArgomenti& a,
                    std::string& errore) {
  for (std::size_t i = 0; i < arg.size(); ++i) {
    const std::string& s = arg[i];
    // Texts shorter than two characters or not starting with '-' are plain: "-" and "2023" are
    // plain, while "-5" is read as an option and then rejected as unknown.
    if (s.size() < 2 || s[0] != '-') {
      a.Liberi.push_back(s);
      continue;
    }
    std::optional<std::string>* valore = nullptr;
    if (s == "--db") valore = &a.Db;
    if (s == "--day" && conGiornata) valore = &a.Giornata;
    if (valore == nullptr) {
      errore = "opzione sconosciuta: " + s;
      return false;
    }
    // An option given as the last argument has no value to take.
    if (i + 1 >= arg.size()) {
      errore = "manca il valore di " + s;
      return false;
    }
    *valore = arg[++i];
  }
  return true;
}

// --db takes precedence; otherwise the championships folder inside the shared data folder of the
// user's folders is used.
fs::path CartellaDatabase(const TArgomenti& a) {
  return a.Db ? fs::path(*a.Db) : CartellaCampionati(CartelleUtente().DatiCondivisi);
}

// A whole number, all of the text, not negative.
std::optional<int> Numero(const std::string& t) {
  // At most nine digits keep n * 10 + digit within int, since 999999999 is below 2147483647. Empty
  // text and any sign are rejected; leading zeros are accepted, so "007" gives 7.
  if (t.empty() || t.size() > 9) return std::nullopt;
  int n = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Names compare in lower case without spaces.
std::string Chiave(std::string_view testo) {
  // Only the space byte is removed, and every byte is lower-cased with std::tolower, so "Premier
  // League" and "premierleague" give the same key.
  std::string k;
  for (char c : testo) {
    if (c != ' ') k += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return k;
}

// A text padded with spaces to a width in characters.
std::string Colonna(const std::string& testo, std::size_t larghezza) {
  // The width is counted with LunghezzaUtf8 rather than size(), so names with accented letters
  // line up. A text already as wide as the column, or wider, is returned whole and not cut: "Roma"
  // at width 7 gives "Roma" followed by three spaces.
  const std::size_t n = LunghezzaUtf8(testo);
  return n >= larghezza ? testo : testo + std::string(larghezza - n, ' ');
}

// Import takes exactly one plain argument and no --day.
int Importa(std::span<const std::string> arg, std::ostream& out, std::ostream& err) {
  TArgomenti a;
  std::string errore;
  if (!LeggiArgomenti(arg, false, a, errore)) return Errore(err, errore);
  if (a.Liberi.size() != 1) {
    return Errore(err, "championships import vuole la cartella dei risultati football.json");
  }
  const fs::path db = CartellaDatabase(a);
  TEsitoImportazioneCampionati esito;
  const bool ok = ImportaFootballJson(a.Liberi[0], db, esito, &errore);
  // The warnings are written even when the import fails, before the error line.
  for (const std::string& avviso : esito.Avvisi) err << "calvendo-cli: avviso: " << avviso << '\n';
  if (!ok) return Errore(err, "Importazione non riuscita: " + errore);
  out << "File letti: " << esito.FileLetti << '\n'
      << "Stagioni scritte: " << esito.StagioniScritte << '\n'
      << "Partite disputate: " << esito.PartiteDisputate << '\n'
      << "Partite da giocare: " << esito.PartiteDaGiocare << '\n'
      << "Partite escluse (play-off, spareggi, finali): " << esito.PartiteEscluse << '\n'
      << "Squadre: " << esito.Squadre << " (nuove: " << esito.SquadreNuove << ")\n"
      << "Nazioni aggiunte: " << esito.NazioniAggiunte << '\n'
      << "File saltati: " << esito.FileSaltati << '\n'
      << "Database: " << db.string() << '\n';
  return 0;
}

// The nation by its number or its name; 0 when none.
int CercaNazione(const TInfoCampionati& info, const std::string& testo) {
  // A number is never looked up as a name: a number outside 1..NumeroNazioni gives 0 at once, so
  // "0" or "99" is an unknown nation.
  if (const auto n = Numero(testo)) return *n >= 1 && *n <= info.NumeroNazioni ? *n : 0;
  const std::string cercata = Chiave(testo);
  for (int n = 1; n <= info.NumeroNazioni; ++n) {
    const TNazione& nazione = *info.Nazione(n);
    // Both names are tried for each nation, in number order, and the first nation that matches is
    // returned.
    if (Chiave(nazione.Nome) == cercata || Chiave(nazione.NomeVisualizzato) == cercata) return n;
  }
  return 0;
}

// The championship by its number, its code, its short label or its name; 0
// when none.
int CercaCampionato(const TNazione& nazione, const std::string& testo) {
  const int n = static_cast<int>(nazione.Campionati.size());
  // Championships are numbered from 1, and number c is element c - 1 of Campionati.
  if (const auto c = Numero(testo)) return *c >= 1 && *c <= n ? *c : 0;
  const std::string cercato = Chiave(testo);
  for (int c = 1; c <= n; ++c) {
    const TNomeAvvenimento& nome = nazione.Campionati[static_cast<std::size_t>(c - 1)];
    // All five forms of one championship are tried before the next, so the lowest-numbered
    // championship with any matching form wins.
    for (const std::string& forma :
         {nome.Codice, nome.Nome, EtichettaBreveCampionato(nazione, c), NomeCampionato(nazione, c),
          EtichettaFileCampionato(nazione, c)}) {
      if (Chiave(forma) == cercato) return c;
    }
  }
  return 0;
}

// "2023", "2023-24" or "2023/2024": the first year.
std::optional<int> LeggiStagione(const std::string& testo) {
  // Only the first four characters give the year. Any further text must be '-' or '/' followed by
  // digits: "2023-24" and "2023/2024" give 2023, "2023-" fails because Numero rejects empty text,
  // and "20231" fails on the separator.
  if (testo.size() < 4) return std::nullopt;
  const auto anno = Numero(testo.substr(0, 4));
  if (!anno) return std::nullopt;
  if (testo.size() == 4) return anno;
  if ((testo[4] != '-' && testo[4] != '/') || !Numero(testo.substr(5))) return std::nullopt;
  return anno;
}

// The arguments, --day and the season are checked before the disk is touched. Then come, in order,
// the info file, the nation, the championship, the team names, the season file, the cut to N days,
// the standings and the printout.
int Classifica(std::span<const std::string> arg, std::ostream& out, std::ostream& err) {
  TArgomenti a;
  std::string errore;
  if (!LeggiArgomenti(arg, true, a, errore)) return Errore(err, errore);
  if (a.Liberi.size() != 3) {
    return Errore(err, "championships standings vuole NAZIONE CAMPIONATO STAGIONE");
  }
  std::optional<int> giornate;
  if (a.Giornata) {
    // --day 0 is accepted: every day then counts as not played.
    giornate = Numero(*a.Giornata);
    if (!giornate) return Errore(err, "--day vuole un numero di giornate: " + *a.Giornata);
  }
  const auto anno = LeggiStagione(a.Liberi[2]);
  if (!anno)
    return Errore(err, "stagione non valida: " + a.Liberi[2] + " (il primo anno, come 2023)");

  const fs::path db = CartellaDatabase(a);
  const fs::path fileInfo = db / kFileInfoCampionati;
  std::error_code ec;
  // The error_code overload makes a missing or unreachable path give false rather than throw; the
  // same ec is reused for the season file.
  if (!fs::is_regular_file(fileInfo, ec)) {
    return Errore(err, "Database dei campionati non trovato: manca " + fileInfo.string());
  }
  TInfoCampionati info;
  if (!info.Carica(fileInfo, &errore)) {
    return Errore(err, "Impossibile leggere " + fileInfo.string() + ": " + errore);
  }
  const int n = CercaNazione(info, a.Liberi[0]);
  if (n == 0) return Errore(err, "nazione sconosciuta: " + a.Liberi[0]);
  // CercaNazione only returns numbers in 1..NumeroNazioni, the same range it already looked up
  // through Nazione.
  const TNazione& nazione = *info.Nazione(n);
  const int c = CercaCampionato(nazione, a.Liberi[1]);
  if (c == 0) {
    return Errore(err,
                  "campionato sconosciuto per " + nazione.NomeVisualizzato + ": " + a.Liberi[1]);
  }

  TAvvisiErrore avvisi(err);
  // The season object keeps a pointer to gestore, which lives until the function returns; team
  // names are loaded before the season file is read.
  TGestoreCampionati gestore(db, nazione, n);
  if (!gestore.CaricaNomiSquadre(&errore, &avvisi)) return Errore(err, errore);
  // LeggiStagione limits the year to four digits, 0 to 9999, so the conversion to unsigned cannot
  // see a negative value.
  const fs::path file = FileCampionato(db, nazione, c, static_cast<unsigned>(*anno));
  if (!fs::is_regular_file(file, ec)) {
    return Errore(err, "Stagione non presente nel database: " + file.string());
  }
  TCampionato stagione(&gestore);
  // Nation, championship and season are set before Carica reads the file.
  stagione.Nazione = n;
  stagione.Codice = c;
  stagione.Stagione = static_cast<unsigned>(*anno);
  if (!stagione.Carica(file, &errore, &avvisi)) return Errore(err, errore);
  const int tutte = static_cast<int>(stagione.Giornate.size());
  if (giornate) {
    // With 38 days, --day 40 is an error, while --day 38 leaves every match as loaded.
    if (*giornate > tutte) {
      return Errore(err, "la stagione ha " + std::to_string(tutte) + " giornate, non " +
                             std::to_string(*giornate));
    }
    // The later days count as not played yet: they stay in the season, so
    // that every team keeps its row.
    for (std::size_t g = static_cast<std::size_t>(*giornate); g < stagione.Giornate.size(); ++g) {
      // Days are indexed from 0, so --day 10 keeps indices 0 to 9, the first ten days, and marks
      // every match from index 10 onwards as not played.
      for (TPartita& p : stagione.Giornate[g].Partite) p.Disputata = false;
    }
  }
  // CreaClassifica runs before CreaClassificaOrdinata, and the table below reads only
  // ClassificaOrd.
  stagione.CreaClassifica();
  stagione.CreaClassificaOrdinata();

  out << nazione.NomeVisualizzato << " - " << NomeCampionato(nazione, c) << ' '
      << TestoStagione(nazione, static_cast<unsigned>(*anno)) << ", giornate disputate "
      << stagione.GiornateDisputate() << " di " << tutte << '\n';
  // The width starts at 7, the length of the heading "Squadra", and grows to fit the longest team
  // name.
  std::size_t larghezza = 7;
  for (const TSquadrainClassifica& r : stagione.ClassificaOrd) {
    larghezza = std::max(larghezza, LunghezzaUtf8(gestore.NomeSquadra(r.Codice)));
  }
  // "Pos  " is five characters wide, like the three-wide position plus two spaces on each row, and
  // each numeric heading is four wide, like setw(4).
  out << "Pos  " << Colonna("Squadra", larghezza) << "   G   V   N   P  GF  GS  Pt\n";
  int posizione = 0;
  for (const TSquadrainClassifica& r : stagione.ClassificaOrd) {
    // The figures come from the kTotale entry of Rendimento; the games played come from the row
    // itself.
    const TRendimento& t = r.Rendimento[kTotale];
    out << std::setw(3) << ++posizione << "  " << Colonna(gestore.NomeSquadra(r.Codice), larghezza);
    for (const int v :
         {r.Disputate, t.Vinte, t.Pareggiate, t.Perse, t.GolFatti, t.GolSubiti, t.Punti}) {
      out << std::setw(4) << v;
    }
    out << '\n';
  }
  // The loop stops at the shorter of the two vectors, so only penalties that have a team name are
  // printed; printing through int shows the stored value as a number, so 3 is written as "-3
  // punti".
  for (std::size_t k = 0;
       k < stagione.Penalizzazioni.size() && k < stagione.NomiSquadreCampionato.size(); ++k) {
    if (stagione.Penalizzazioni[k] != 0) {
      out << "Penalizzazione: " << stagione.NomiSquadreCampionato[k] << " -"
          << static_cast<int>(stagione.Penalizzazioni[k]) << " punti\n";
    }
  }
  return 0;
}

}  // namespace

// The first argument chooses the subcommand, and the remaining arguments are passed to it
// unchanged.
int ComandoCampionati(std::span<const std::string> arg, std::ostream& out, std::ostream& err) {
  if (arg.empty()) return Errore(err, kUsoCampionati);
  const std::string& sotto = arg[0];
  const auto resto = arg.subspan(1);
  if (sotto == "import") return Importa(resto, out, err);
  if (sotto == "standings") return Classifica(resto, out, err);
  return Errore(err, "comando championships sconosciuto: " + sotto + "\n" + kUsoCampionati);
}

}  // namespace calvendo::cli
