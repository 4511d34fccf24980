// "archive": keeping the contest archive from the command line. Adding or
// correcting a contest, removing one, exporting a range, backing up and
// restoring, and building contests from football.json results. Each works on
// the program's archive file unless --archive names another one, and writes
// it only when the whole command succeeded.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "archive/ArchivioColonne.h"
#include "archive/BackupArchivio.h"
#include "archive/EsportaArchivio.h"
#include "archive/ManutenzioneArchivio.h"
#include "archive/RisultatiCalcio.h"
#include "model/Cartelle.h"
#include "model/Colonna.h"
#include "model/Data.h"
#include "model/FileBinario.h"

namespace calvendo::cli {

// ComandiSistema.cpp
TCartelle CartelleUtente();

int ComandoArchivio(std::span<const std::string> arg, std::ostream& out, std::ostream& err);

namespace {

namespace fs = std::filesystem;

// Every failure in this file returns this status, whether from bad arguments, an unreadable
// archive, a failed save or a failed export, backup or restore; success returns 0.
constexpr int kErrore = 2;

const char* const kUsoArchivio =
    "uso: archive add --date GG/MM/AAAA --number N --result COLONNA [--prize M] [--quota Q]\n"
    "                 [--winners V] [--replace]\n"
    "     archive delete ANNO/N\n"
    "     archive export -o FILE.txt|.Bcl|.xlsx|.csv [--from ANNO/N] [--to ANNO/N]\n"
    "     archive backup CARTELLA|FILE.zip\n"
    "     archive restore FILE.zip|CARTELLA\n"
    "     archive import CARTELLA_FOOTBALL_JSON\n"
    "     (ognuno con --archive FILE per un archivio diverso da quello del programma)";

// Writes one prefixed message and returns kErrore, so callers can report and exit with a single
// `return Errore(...)`; the usage text passed here spans several lines.
int Errore(std::ostream& err, const std::string& testo) {
  err << "calvendo-cli: " << testo << '\n';
  return kErrore;
}

// The options of a subcommand: "--name value" pairs, flags and the plain
// arguments, in any order.
struct TOpzioni {
  // Arguments that do not start with '-', plus a lone "-", kept in command-line order.
  std::vector<std::string> Libere;
  // Option and value pairs in command-line order; a repeated option is stored twice.
  std::vector<std::pair<std::string, std::string>> Valori;
  std::vector<std::string> Flag;

  // Linear search that returns the first match, so "--to 2020/1 --to 2021/3" yields "2020/1".
  std::optional<std::string> Valore(const std::string& nome) const {
    for (const auto& [n, v] : Valori) {
      if (n == nome) return v;
    }
    return std::nullopt;
  }
  // True if the flag appeared at least once; repeats change nothing.
  bool Ha(const std::string& nome) const {
    for (const std::string& f : Flag) {
      if (f == nome) return true;
    }
    return false;
  }
};

// flags: the options that take no value. False (with the reason) for an
// unknown option or one without its value.
bool LeggiOpzioni(std::span<const std::string> arg, const std::vector<std::string>& conValore,
                  const std::vector<std::string>& flags, TOpzioni& o, std::string& errore) {
  for (std::size_t i = 0; i < arg.size(); ++i) {
    const std::string& a = arg[i];
    // A negative number such as "-5" is two characters long and starts with '-', so it is not a
    // plain argument; since it is neither a flag nor a value option, it fails as an unknown
    // option.
    if (a.size() < 2 || a[0] != '-') {
      o.Libere.push_back(a);
      continue;
    }
    // Flags are matched before value options, so a name in both lists would be read as a flag and
    // take no value.
    if (std::find(flags.begin(), flags.end(), a) != flags.end()) {
      o.Flag.push_back(a);
      continue;
    }
    if (std::find(conValore.begin(), conValore.end(), a) == conValore.end()) {
      errore = "opzione sconosciuta: " + a;
      return false;
    }
    // A value option given as the last argument has nothing after it to take.
    if (i + 1 >= arg.size()) {
      errore = "manca il valore di " + a;
      return false;
    }
    // The next argument is taken as the value even if it starts with '-', so "--prize -3" stores
    // "-3" and skips past it.
    o.Valori.emplace_back(a, arg[++i]);
  }
  return true;
}

fs::path FileArchivioPredefinito() {
  return CartellaConcorsi(CartelleUtente().DatiCondivisi) / kNomeFileArchivio;
}

// --archive overrides the default path for every subcommand that reads or writes the archive.
fs::path FileArchivio(const TOpzioni& o) {
  const auto a = o.Valore("--archive");
  return a ? fs::path(*a) : FileArchivioPredefinito();
}

// The archive to change: a missing file is an empty archive (it will be
// created), a damaged one an error (it is never written over).
bool CaricaPerModifica(const fs::path& file, T_ArchivioColonne& archivio, std::string& errore) {
  std::error_code ec;
  // The error_code overload does not throw, so a failed check is handled here rather than as an
  // exception.
  if (!fs::exists(file, ec)) {
    // The list is cleared so the object starts empty, and the first successful save creates the
    // file.
    archivio.CancellaLista();
    return true;
  }
  std::string motivo;
  if (!archivio.CaricaFile(file, &motivo)) {
    errore = "Archivio illeggibile o troncato, non modificato: " + motivo;
    return false;
  }
  return true;
}

// An existing archive to read.
bool CaricaEsistente(const fs::path& file, T_ArchivioColonne& archivio, std::string& errore) {
  std::error_code ec;
  // A directory, a missing path or any other non-regular entry is reported as not found.
  if (!fs::is_regular_file(file, ec)) {
    errore = "Archivio non trovato: " + file.string();
    return false;
  }
  std::string motivo;
  if (!archivio.CaricaFile(file, &motivo)) {
    errore = "Archivio illeggibile o troncato: " + motivo;
    return false;
  }
  return true;
}

bool Salva(const fs::path& file, const T_ArchivioColonne& archivio, std::string& errore) {
  std::error_code ec;
  // A failure to create the folders is not reported here; it shows up when SalvaInSicurezza cannot
  // write the file.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  const std::string byte = ContenutoArchivio(archivio);
  std::string motivo;
  if (!SalvaInSicurezza(
          file, [&](TFileBinario& f) { return byte.empty() || f.Scrivi(byte.data(), byte.size()); },
          &motivo)) {
    errore = "Impossibile Salvare le Modifiche. " + motivo;
    return false;
  }
  return true;
}

// A whole number, all of the text.
bool Intero(const std::string& t, long long& v) {
  try {
    std::size_t usati = 0;
    // std::stoll throws on text that is not a number or is out of range, and the catch turns that
    // into false; it also skips leading whitespace and accepts a sign, so " 12" and "+12" pass.
    v = std::stoll(t, &usati);
    // Rejects trailing text: for "12a", stoll consumes 2 characters of 3, so the result is false.
    return usati == t.size();
  } catch (...) {
    return false;
  }
}

bool Reale(const std::string& t, double& v) {
  try {
    std::size_t usati = 0;
    v = std::stod(t, &usati);
    // std::stod accepts "inf" and "nan", and the finiteness check rejects them.
    return usati == t.size() && std::isfinite(v);
  } catch (...) {
    return false;
  }
}

// "YEAR/N".
bool AnnoNumero(const std::string& t, int& anno, int& numero) {
  // Splits at the first '/': "2021/7" gives 2021 and 7, while "2021/7/1" fails because "7/1" is
  // not a whole integer. The number may be 0 to 255.
  const auto barra = t.find('/');
  long long a = 0, n = 0;
  if (barra == std::string::npos || !Intero(t.substr(0, barra), a) ||
      !Intero(t.substr(barra + 1), n) || a < 1900 || a > 9999 || n < 0 || n > 255) {
    return false;
  }
  anno = static_cast<int>(a);
  numero = static_cast<int>(n);
  return true;
}

// "GG/MM/AAAA" or "AAAA-MM-GG".
std::optional<double> LeggiData(const std::string& t) {
  long long g = 0, m = 0, a = 0;
  // Only fixed positions are accepted: "05/03/2021" passes, while "5/3/2021" has length 8 and
  // fails.
  if (t.size() == 10 && t[2] == '/' && t[5] == '/') {
    if (!Intero(t.substr(0, 2), g) || !Intero(t.substr(3, 2), m) || !Intero(t.substr(6), a)) {
      return std::nullopt;
    }
  } else if (t.size() == 10 && t[4] == '-' && t[7] == '-') {
    if (!Intero(t.substr(0, 4), a) || !Intero(t.substr(5, 2), m) || !Intero(t.substr(8), g)) {
      return std::nullopt;
    }
  } else {
    return std::nullopt;
  }
  // Ranges are checked before building the calendar date, so the unsigned and int casts below
  // cannot wrap.
  if (a < 1900 || a > 9999 || m < 1 || m > 12 || g < 1 || g > 31) return std::nullopt;
  const std::chrono::year_month_day giorno{std::chrono::year{static_cast<int>(a)},
                                           std::chrono::month{static_cast<unsigned>(m)},
                                           std::chrono::day{static_cast<unsigned>(g)}};
  // For example, 29/02/2023 passes the range check but is rejected here because 2023 is not a leap
  // year.
  if (!giorno.ok()) return std::nullopt;  // 31/04 and the like
  return DataDaGiorno(static_cast<int>(a), static_cast<unsigned>(m), static_cast<unsigned>(g));
}

// The 15 fields of a winning column with its goals: 1, X, 2 or * for matches
// 1-12, the goals "C-F" (or * for goals not known) for matches 13-15.
bool LeggiRisultato(const std::string& testo, TModuloConcorso& m, std::string& errore) {
  std::vector<std::string> campi;
  std::string campo;
  // A space is appended so the last field is flushed, and runs of spaces or tabs produce no empty
  // fields: "1  X\t2" gives three fields.
  for (char ch : testo + " ") {
    if (ch == ' ' || ch == '\t') {
      if (!campo.empty()) campi.push_back(campo);
      campo.clear();
    } else {
      campo += ch;
    }
  }
  if (campi.size() != 15) {
    errore =
        "la colonna vincente deve avere 15 campi (1, X, 2 o * per le partite 1-12, i gol "
        "C-F o * per le partite 13-15): " +
        testo;
    return false;
  }
  for (std::size_t i = 0; i < 15; ++i) {
    TRigaConcorso& r = m.Partite[i];
    // Signs of matches 1-12 are copied as typed; any goals typed for them stay at their defaults.
    if (i < 12) {
      r.Segno = campi[i];  // checked by the acquisition
      continue;
    }
    // "*" leaves that match's goals at their defaults.
    if (campi[i] == "*") continue;
    // Splits at the first '-': "2-1" gives "2" and "1", and "2-" gives an empty away score. The
    // digits themselves are not checked here.
    const auto trattino = campi[i].find('-');
    if (trattino == std::string::npos) {
      errore = std::string(kGolNonValidi) + ": " + campi[i];
      return false;
    }
    r.GolCasa = campi[i].substr(0, trattino);
    r.GolFuori = campi[i].substr(trattino + 1);
  }
  return true;
}

// Validates every option before touching the archive, then inserts or corrects the contest for
// that day, acquires the result and saves. Any failure returns before Salva, so the file is left
// as it was.
int Aggiungi(std::span<const std::string> arg, std::ostream& out, std::ostream& err) {
  TOpzioni o;
  std::string errore;
  if (!LeggiOpzioni(
          arg, {"--archive", "--date", "--number", "--result", "--prize", "--quota", "--winners"},
          {"--replace"}, o, errore)) {
    return Errore(err, errore);
  }
  const auto testoData = o.Valore("--date");
  const auto testoNumero = o.Valore("--number");
  const auto risultato = o.Valore("--result");
  // Plain arguments are not accepted by add.
  if (!o.Libere.empty() || !testoData || !testoNumero || !risultato) {
    return Errore(err, "archive add vuole --date, --number e --result");
  }
  const auto data = LeggiData(*testoData);
  if (!data) return Errore(err, "data non valida: " + *testoData + " (GG/MM/AAAA)");
  long long numero = 0;
  // The 1-255 range keeps the later cast to std::uint8_t exact.
  if (!Intero(*testoNumero, numero) || numero < 1 || numero > 255) {
    return Errore(err, "numero del concorso non valido: " + *testoNumero + " (1-255)");
  }
  TModuloConcorso m;
  m.Data = *data;
  m.Numero = static_cast<int>(numero);
  if (!LeggiRisultato(*risultato, m, errore)) return Errore(err, errore);
  // Each pair points at the field to fill; an absent option leaves that field at its default, and
  // an unparsable one stops the command.
  for (const auto& [opzione, campo] :
       {std::pair<const char*, double*>{"--prize", &m.Montepremi}, {"--quota", &m.Quota}}) {
    const auto t = o.Valore(opzione);
    if (t && !Reale(*t, *campo))
      return Errore(err, "valore non valido per " + std::string(opzione));
  }
  if (const auto t = o.Valore("--winners")) {
    long long v = 0;
    // The upper bound is the largest std::int32_t, so the cast below keeps the value.
    if (!Intero(*t, v) || v < 0 || v > 2147483647) {
      return Errore(err, "valore non valido per --winners");
    }
    m.Vincitori = static_cast<std::int32_t>(v);
  }

  const fs::path file = FileArchivio(o);
  T_ArchivioColonne archivio;
  if (!CaricaPerModifica(file, archivio, errore)) return Errore(err, errore);
  int indice = -1;
  for (int i = 0; i < archivio.NumeroDiConcorsi(); ++i) {
    // Contests are matched by the whole-day part of the date only, not by number; if several share
    // the day, the loop keeps the last one.
    if (std::floor(archivio.Concorso(i).Data) == std::floor(*data)) indice = i;
  }
  if (indice >= 0 && !o.Ha("--replace")) {
    return Errore(err, std::string(kConcorsoPresente) + " (" + TestoData(*data) +
                           "; --replace per correggerlo)");
  }
  const bool nuovo = indice < 0;
  if (nuovo) {
    T_Concorso c;
    c.Data = *data;
    c.Numero = static_cast<std::uint8_t>(numero);
    // Inserisci returns only the stored contest, so its position is found by comparing addresses
    // across the archive.
    const T_Concorso& inserito = archivio.Inserisci(c);
    for (int i = 0; i < archivio.NumeroDiConcorsi(); ++i) {
      if (&archivio.Concorso(i) == &inserito) indice = i;
    }
  } else {
    // The teams stay as they were, and so do the goals of a sign match whose
    // sign they still give; the rest is what the command says.
    const T_Concorso& c = archivio.Concorso(indice);
    const TModuloConcorso vecchio = ModuloDaConcorso(c);
    for (std::size_t i = 0; i < 15; ++i) {
      m.Partite[i].Casa = vecchio.Partite[i].Casa;
      m.Partite[i].Fuori = vecchio.Partite[i].Fuori;
      const T_PartitaConcorso& p = c.Schedina[PosizioneDiPartita(static_cast<int>(i) + 1)];
      if (i < 12 && p.GolPresenti) {
        // The stored goals give the old sign: for example, 2-1 gives "1". If the command's
        // normalized sign is also "1", the old goals are kept; if it is "X" or "2", they are not
        // copied.
        const char* segno = p.GolCasa > p.GolFuori ? "1" : (p.GolCasa == p.GolFuori ? "X" : "2");
        if (NormalizzaSegno(m.Partite[i].Segno) == segno) {
          m.Partite[i].GolCasa = vecchio.Partite[i].GolCasa;
          m.Partite[i].GolFuori = vecchio.Partite[i].GolFuori;
        }
      }
    }
  }
  // The acquisition checks the form and writes it into the archive at indice; an error here
  // returns before the file is saved.
  const TEsitoAcquisizione esito = AcquisisciConcorso(archivio, indice, m);
  if (esito != TEsitoAcquisizione::Ok) return Errore(err, MessaggioAcquisizione(esito));
  if (!Salva(file, archivio, errore)) return Errore(err, errore);
  // The contest is read back after acquisition so the printed line shows what was actually stored.
  const T_Concorso& c = archivio.Concorso(indice);
  out << (nuovo ? "Concorso aggiunto: " : "Concorso corretto: ") << c.Anno() << '/'
      << static_cast<int>(c.Numero) << "  " << TestoData(c.Data) << "  " << TestoColonnaConcorso(c)
      << '\n';
  return 0;
}

// Deletes the first contest whose year and number match, and needs an existing, readable archive.
int Elimina(std::span<const std::string> arg, std::ostream& out, std::ostream& err) {
  TOpzioni o;
  std::string errore;
  if (!LeggiOpzioni(arg, {"--archive"}, {}, o, errore)) return Errore(err, errore);
  int anno = 0, numero = 0;
  if (o.Libere.size() != 1 || !AnnoNumero(o.Libere[0], anno, numero)) {
    return Errore(err, "archive delete vuole il concorso come ANNO/N");
  }
  const fs::path file = FileArchivio(o);
  T_ArchivioColonne archivio;
  if (!CaricaEsistente(file, archivio, errore)) return Errore(err, errore);
  int indice = -1;
  // The `indice < 0` condition stops the loop at the first match.
  for (int i = 0; i < archivio.NumeroDiConcorsi() && indice < 0; ++i) {
    const T_Concorso& c = archivio.Concorso(i);
    if (c.Anno() == anno && c.Numero == numero) indice = i;
  }
  if (indice < 0) return Errore(err, "concorso non presente nell'archivio: " + o.Libere[0]);
  EliminaConcorso(archivio, indice);
  if (!Salva(file, archivio, errore)) return Errore(err, errore);
  out << "Concorso eliminato: " << o.Libere[0] << '\n';
  return 0;
}

// Exports a range of contests into the format chosen by the extension of -o. The range defaults to
// the archive's first and last contest.
int Esporta(std::span<const std::string> arg, std::ostream& out, std::ostream& err) {
  TOpzioni o;
  std::string errore;
  if (!LeggiOpzioni(arg, {"--archive", "-o", "--from", "--to"}, {}, o, errore)) {
    return Errore(err, errore);
  }
  const auto uscita = o.Valore("-o");
  if (!o.Libere.empty() || !uscita) return Errore(err, "archive export vuole -o FILE");
  const auto formato = FormatoDaNome(*uscita);
  if (!formato) {
    return Errore(err,
                  "formato sconosciuto: " + *uscita + " (estensioni: .txt, .Bcl, .xlsx, .csv)");
  }
  T_ArchivioColonne archivio;
  if (!CaricaEsistente(FileArchivio(o), archivio, errore)) return Errore(err, errore);
  // Checked before Concorso(0) is used, since an empty archive has no first or last contest.
  if (archivio.NumeroDiConcorsi() == 0) return Errore(err, "l'archivio non contiene concorsi");
  const T_Concorso& primo = archivio.Concorso(0);
  const T_Concorso& ultimo = archivio.Concorso(archivio.NumeroDiConcorsi() - 1);
  int anno1 = primo.Anno(), numero1 = primo.Numero;
  int anno2 = ultimo.Anno(), numero2 = ultimo.Numero;
  // --from and --to override the defaults independently: "--from 2020/1" alone exports from 2020/1
  // to the last contest.
  if (const auto t = o.Valore("--from"); t && !AnnoNumero(*t, anno1, numero1)) {
    return Errore(err, "--from vuole ANNO/N: " + *t);
  }
  if (const auto t = o.Valore("--to"); t && !AnnoNumero(*t, anno2, numero2)) {
    return Errore(err, "--to vuole ANNO/N: " + *t);
  }
  const TIntervalloConcorsi intervallo =
      IntervalloConcorsi(archivio, anno1, numero1, anno2, numero2);
  std::string motivo;
  if (!EsportaConcorsi(archivio, intervallo, *formato, *uscita, &motivo)) {
    return Errore(err, std::string(kErroreEsportazione) + ": " + motivo);
  }
  // The reported count is the number of contests the resolved interval holds.
  out << kEsportazioneCompletata << ' ' << intervallo.Numero() << " concorsi in " << *uscita
      << '\n';
  return 0;
}

// Loads the archive first, so a missing or damaged archive is reported instead of being backed up;
// `scritto` receives the path that BackupArchivio actually wrote.
int Backup(std::span<const std::string> arg, std::ostream& out, std::ostream& err) {
  TOpzioni o;
  std::string errore;
  if (!LeggiOpzioni(arg, {"--archive"}, {}, o, errore)) return Errore(err, errore);
  if (o.Libere.size() != 1) return Errore(err, "archive backup vuole la cartella o il file .zip");
  T_ArchivioColonne archivio;
  if (!CaricaEsistente(FileArchivio(o), archivio, errore)) return Errore(err, errore);
  fs::path scritto;
  std::string motivo;
  if (!BackupArchivio(archivio, o.Libere[0], &scritto, &motivo)) {
    return Errore(err, std::string(kErroreBackup) + ": " + motivo);
  }
  out << kBackupRiuscito << ' ' << scritto.string() << '\n';
  return 0;
}

int Ripristina(std::span<const std::string> arg, std::ostream& out, std::ostream& err) {
  TOpzioni o;
  std::string errore;
  if (!LeggiOpzioni(arg, {"--archive"}, {}, o, errore)) return Errore(err, errore);
  if (o.Libere.size() != 1) {
    return Errore(err, "archive restore vuole il file .zip o la cartella del backup");
  }
  const fs::path file = FileArchivio(o);
  // The current file is not loaded: the archive object is built for the target's folder, and
  // RipristinaArchivio fills it and writes the target file.
  T_ArchivioColonne archivio(file.parent_path());
  std::string motivo;
  if (!RipristinaArchivio(o.Libere[0], archivio, file, &motivo)) {
    return Errore(err, "Errore durante il ripristino degli archivi: " + motivo);
  }
  // The printed count comes from the restored archive, not from whatever the file held before.
  out << kRipristinoRiuscito << ' ' << archivio.NumeroDiConcorsi() << " concorsi in "
      << file.string() << '\n';
  return 0;
}

// Builds contests from the given results folder and adds them to the archive. A missing archive
// starts empty, and a damaged one stops the command.
int Importa(std::span<const std::string> arg, std::ostream& out, std::ostream& err) {
  TOpzioni o;
  std::string errore;
  if (!LeggiOpzioni(arg, {"--archive"}, {}, o, errore)) return Errore(err, errore);
  if (o.Libere.size() != 1) {
    return Errore(err, "archive import vuole la cartella dei risultati football.json");
  }
  const fs::path file = FileArchivio(o);
  T_ArchivioColonne archivio;
  if (!CaricaPerModifica(file, archivio, errore)) return Errore(err, errore);
  TEsitoImportazione esito;
  std::string motivo;
  if (!ImportaRisultati(o.Libere[0], archivio, esito, &motivo)) return Errore(err, motivo);
  // Warnings are printed but do not change the exit status.
  for (const std::string& a : esito.Avvisi) err << "calvendo-cli: avviso: " << a << '\n';
  // The archive is saved only when at least one contest was added, so an import that finds
  // everything already present leaves the file untouched, or uncreated if it was missing.
  if (esito.Aggiunti > 0 && !Salva(file, archivio, errore)) return Errore(err, errore);
  out << "Stagioni lette: " << esito.StagioniLette << '\n'
      << "Concorsi costruiti: " << esito.ConcorsiCostruiti << '\n'
      << "Concorsi aggiunti: " << esito.Aggiunti << '\n'
      << "Concorsi gia' presenti: " << esito.GiaPresenti << '\n'
      << "Concorsi nell'archivio: " << archivio.NumeroDiConcorsi() << " (" << file.string()
      << ")\n";
  return 0;
}

}  // namespace

// With no arguments, only the usage is printed. Otherwise the first argument picks the subcommand,
// which receives the remaining arguments without its own name.
int ComandoArchivio(std::span<const std::string> arg, std::ostream& out, std::ostream& err) {
  if (arg.empty()) return Errore(err, kUsoArchivio);
  const std::string& sotto = arg[0];
  const auto resto = arg.subspan(1);
  if (sotto == "add") return Aggiungi(resto, out, err);
  if (sotto == "delete") return Elimina(resto, out, err);
  if (sotto == "export") return Esporta(resto, out, err);
  if (sotto == "backup") return Backup(resto, out, err);
  if (sotto == "restore") return Ripristina(resto, out, err);
  if (sotto == "import") return Importa(resto, out, err);
  // An unknown subcommand name is reported together with the full usage.
  return Errore(err, "comando archive sconosciuto: " + sotto + "\n" + kUsoArchivio);
}

}  // namespace calvendo::cli
