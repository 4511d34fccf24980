/*
 * Builds and restores a zip backup of the championship database. A backup gathers the info file,
 * each nation's ".txt" files and its season files for three years into TVoce entries
 * (RaccogliFile), packs them into an in-memory zip (CreaZip) and only then writes the zip through
 * SalvaInSicurezza. A restore works in stages: LeggiVoci reads and CRC-checks every entry,
 * VerificaVoci parses the info and ".dat" entries, and VerificaDestinazioni checks each path
 * against the other entries and the disk. Nothing is written until all three have passed. Every
 * failure leaves its message in the optional errore string through Errore.
 */
#include "championships/BackupCampionati.h"

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <set>
#include <system_error>
#include <vector>

#include "archive/Zip.h"
#include "championships/Campionato.h"
#include "championships/LetturaCampionati.h"
#include "championships/TestoCampionati.h"
#include "model/FileBinario.h"

namespace calvendo {

namespace tc = testo_campionati;

namespace {

// No file of the database comes near these sizes: an entry or a zip that
// claims more is refused before it is read.
constexpr std::uint64_t kDimensioneMassimaVoce = 16ull << 20;
// 16ull << 20 is 16 MiB for one entry and 128ull << 20 is 128 MiB for all entries together.
// RaccogliFile uses the same per-entry cap, so a backup never holds a file that its own restore
// would refuse.
constexpr std::uint64_t kDimensioneMassimaTotale = 128ull << 20;

// One zip entry, held whole in memory. Folder entries keep Byte empty and are only created on
// restore.
struct TVoce {
  std::string Nome;  // relative, "/" between folders
  std::string Byte;
  bool Cartella = false;
};

// Always returns false, so callers can write "return Errore(...)". With a null errore the message
// is dropped.
bool Errore(std::string* errore, std::string testo) {
  if (errore != nullptr) *errore = std::move(testo);
  return false;
}

// The Italian text of an error code, for these overloads too.
using ::calvendo::TestoErroreZip;

// Reduce a libzip error object to its code so the shared Italian text is used.
std::string TestoErroreZip(zip_error_t* e) {
  return TestoErroreZip(zip_error_code_zip(e));
}
std::string TestoErroreZip(zip_t* z) {
  return TestoErroreZip(zip_get_error(z));
}

// ASCII only: bytes outside 'A'..'Z', including UTF-8 sequences, pass unchanged.
std::string Minuscolo(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return s;
}

// Case-sensitive, so callers lower both sides first.
bool FinisceCon(const std::string& s, const std::string& fine) {
  return s.size() >= fine.size() && s.compare(s.size() - fine.size(), fine.size(), fine) == 0;
}

// An entry name as a plain relative path ("/" between its steps, a final
// "/" for a folder); false for an absolute path (also in the Windows forms),
// a ".." or "." step, an empty step or a control character.
bool NomeRelativo(const std::string& grezzo, std::string& nome, bool& cartella) {
  // Backslashes become "/" before any check, so "..\\x" is caught as a ".." step. For example,
  // "Italia/" gives nome "Italia" with cartella true, and "a//b" fails on its empty step.
  nome = grezzo;
  for (char& c : nome) {
    if (c == '\\') c = '/';
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  if (nome.empty() || nome.front() == '/') return false;
  if (nome.size() >= 2 && nome[1] == ':') return false;  // "C:..."
  cartella = nome.back() == '/';
  if (cartella) nome.pop_back();
  if (nome.empty()) return false;
  for (const std::string& passo : tc::Campi(nome, '/')) {
    if (passo.empty() || passo == "." || passo == "..") return false;
  }
  return true;
}

// The archive is only read, so zip_discard closes it without writing anything back.
struct TChiudiZip {
  void operator()(zip_t* z) const { zip_discard(z); }
};

// Every entry of the zip, read whole and checked against its CRC.
bool LeggiVoci(const std::filesystem::path& file, std::vector<TVoce>& voci, std::string* errore) {
  int codice = 0;
  // ZIP_CHECKCONS makes libzip run its consistency checks while opening.
  std::unique_ptr<zip_t, TChiudiZip> z(zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &codice));
  if (!z) {
    return Errore(errore, "Il file " + file.string() + " non è un archivio zip valido (" +
                              TestoErroreZip(codice) + ")");
  }
  const zip_int64_t numero = zip_get_num_entries(z.get(), 0);
  std::uint64_t totale = 0;
  for (zip_int64_t i = 0; i < numero; ++i) {
    const auto indice = static_cast<zip_uint64_t>(i);
    const char* n = zip_get_name(z.get(), indice, ZIP_FL_ENC_GUESS);
    // A missing name becomes "", which NomeRelativo refuses.
    const std::string grezzo = n != nullptr ? n : "";
    TVoce voce;
    if (!NomeRelativo(grezzo, voce.Nome, voce.Cartella)) {
      return Errore(errore, "Il backup " + file.string() + " contiene un percorso non ammesso: \"" +
                                grezzo + "\"");
    }
    // Folders carry no data and need no stat or read.
    if (voce.Cartella) {
      voci.push_back(std::move(voce));
      continue;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    // The declared size must be known, because the buffer is sized from it.
    if (zip_stat_index(z.get(), indice, 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0) {
      return Errore(errore, "Il backup " + file.string() + " è danneggiato (" +
                                TestoErroreZip(z.get()) + ")");
    }
    // The running total is checked before anything is allocated. For example, eight entries of
    // exactly 16 MiB reach 128 MiB and pass, but one more byte in a ninth entry refuses the zip.
    totale += st.size;
    if (st.size > kDimensioneMassimaVoce || totale > kDimensioneMassimaTotale) {
      return Errore(errore, "Il backup " + file.string() + " dichiara file troppo grandi (" +
                                voce.Nome + ")");
    }
    zip_file_t* f = zip_fopen_index(z.get(), indice, 0);
    if (f == nullptr) {
      return Errore(errore, "Il backup " + file.string() + " è danneggiato (" +
                                TestoErroreZip(z.get()) + ")");
    }
    voce.Byte.assign(static_cast<std::size_t>(st.size), '\0');
    std::uint64_t letti = 0;
    bool ok = true;
    // A read of 0 means the data ended early and a negative read is an error. Both stop the loop
    // and mark the entry damaged.
    while (ok && letti < st.size) {
      const zip_int64_t r = zip_fread(f, voce.Byte.data() + letti, st.size - letti);
      if (r <= 0) ok = false;
      if (r > 0) letti += static_cast<std::uint64_t>(r);
    }
    char oltre = 0;
    // One more read must return nothing: data beyond the declared size counts as damage.
    if (ok && zip_fread(f, &oltre, 1) != 0) ok = false;  // no more than declared
    std::string motivo = ok ? "" : TestoErroreZip(zip_file_get_error(f));
    // The close result is still taken after a failed read, but then the earlier reason is kept.
    if (zip_fclose(f) != 0 && ok) {  // the CRC is checked here
      ok = false;
      motivo = TestoErroreZip(z.get());
    }
    if (!ok) {
      return Errore(errore, "Il backup " + file.string() + " è danneggiato (" + voce.Nome + ": " +
                                motivo + ")");
    }
    voci.push_back(std::move(voce));
  }
  return true;
}

// The list of nations and the seasons of the backup must be readable before
// anything of the database is replaced.
bool VerificaVoci(const std::vector<TVoce>& voci, std::string* errore) {
  for (const TVoce& v : voci) {
    if (v.Cartella) continue;
    // With no "/", find_last_of gives npos and npos + 1 wraps to 0, so the whole name is used.
    const std::string ultimo = v.Nome.substr(v.Nome.find_last_of('/') + 1);
    std::string motivo;
    // Only the info file and ".dat" entries are parsed, both matched without case. The parsed
    // values are discarded: only whether they parse counts.
    if (Minuscolo(ultimo) == Minuscolo(kFileInfoCampionati)) {
      TInfoCampionati info;
      if (!LeggiInfoCampionati(v.Byte, info, motivo)) {
        return Errore(errore, "Il file " + v.Nome + " del backup non è leggibile: " + motivo);
      }
    } else if (FinisceCon(Minuscolo(ultimo), ".dat")) {
      TCampionato stagione;
      if (!LeggiStagione(v.Byte, stagione, motivo)) {
        return Errore(errore, "Il file " + v.Nome + " del backup è danneggiato: " + motivo);
      }
    }
  }
  return true;
}

// Every entry must find its place: no folder where a file goes, no file
// where a folder goes. Checked before anything is written.
bool VerificaDestinazioni(const std::vector<TVoce>& voci, const std::filesystem::path& cartella,
                          std::string* errore) {
  // Names of all file entries, used to catch a path that one entry uses as a file and another as a
  // folder.
  std::set<std::string> file;
  for (const TVoce& v : voci) {
    if (!v.Cartella) file.insert(v.Nome);
  }
  std::error_code ec;
  for (const TVoce& v : voci) {
    // A folder of the entry that another entry makes a file.
    for (std::size_t p = v.Nome.find('/'); p != std::string::npos; p = v.Nome.find('/', p + 1)) {
      if (file.count(v.Nome.substr(0, p)) != 0) {
        return Errore(errore,
                      "Il backup contiene sia il file sia la cartella " + v.Nome.substr(0, p));
      }
    }
    if (v.Cartella && file.count(v.Nome) != 0) {
      return Errore(errore, "Il backup contiene sia il file sia la cartella " + v.Nome);
    }
    std::filesystem::path percorso = cartella;
    const std::vector<std::string> passi = tc::Campi(v.Nome, '/');
    for (std::size_t i = 0; i < passi.size(); ++i) {
      percorso /= passi[i];
      const bool ultimo = i + 1 == passi.size();
      // The walk follows the entry's path on disk. It stops at the first step that does not exist,
      // since create_directories will make the rest. Existing middle steps must be folders, and
      // the last step must match the entry's kind.
      const auto stato = std::filesystem::status(percorso, ec);
      if (!std::filesystem::exists(stato)) break;
      const bool deveEssereCartella = !ultimo || v.Cartella;
      if (deveEssereCartella ? !std::filesystem::is_directory(stato)
                             : !std::filesystem::is_regular_file(stato)) {
        return Errore(errore, "Impossibile ripristinare " + v.Nome + ": " + percorso.string() +
                                  (deveEssereCartella ? " non è una cartella" : " non è un file"));
      }
    }
  }
  return true;
}

// The files of the backup, with their names in the zip.
bool RaccogliFile(const std::filesystem::path& cartella, const TInfoCampionati& info,
                  int annoCorrente, std::vector<TVoce>& voci, std::string* errore) {
  // Each file is read with the same per-entry cap the restore enforces. Any read failure aborts
  // the whole backup.
  auto aggiungi = [&](const std::filesystem::path& file, const std::string& nome) {
    TVoce v;
    v.Nome = nome;
    std::string motivo;
    if (!tc::LeggiFile(file, v.Byte, kDimensioneMassimaVoce, motivo)) return Errore(errore, motivo);
    voci.push_back(std::move(v));
    return true;
  };
  if (!aggiungi(cartella / kFileInfoCampionati, kFileInfoCampionati)) return false;
  std::error_code ec;
  for (int n = 1; n <= info.NumeroNazioni; ++n) {
    const TNazione* nazione = info.Nazione(n);
    // Nations with no record, a blank name or no folder on disk are skipped, not reported.
    if (nazione == nullptr || SenzaSpazi(nazione->Nome).empty()) continue;
    const std::filesystem::path dir = CartellaNazione(cartella, *nazione);
    if (!std::filesystem::is_directory(dir, ec)) continue;
    // In the zip, the nation's folder is its name without spaces followed by "/".
    const std::string prefisso = SenzaSpazi(nazione->Nome) + "/";
    std::vector<std::string> testi;
    for (std::filesystem::directory_iterator it(dir, ec), fine; !ec && it != fine;
         it.increment(ec)) {
      const std::string nome = it->path().filename().string();
      if (it->is_regular_file(ec) && FinisceCon(Minuscolo(nome), ".txt")) testi.push_back(nome);
    }
    if (ec) return Errore(errore, "impossibile leggere la cartella " + dir.string());
    // Sorted so the ".txt" entries come in a fixed order whatever order the directory listing
    // gives.
    std::sort(testi.begin(), testi.end());
    for (const std::string& t : testi) {
      if (!aggiungi(dir / t, prefisso + t)) return false;
    }
    const int campionati = static_cast<int>(nazione->Campionati.size());
    // For annoCorrente N this tries years N - 1, N and N + 1 for each championship code 1..size.
    // Missing season files are simply left out.
    for (int anno = annoCorrente - 1; anno <= annoCorrente + 1; ++anno) {
      for (int c = 1; c <= campionati; ++c) {
        const std::filesystem::path file =
            FileCampionato(cartella, *nazione, c, static_cast<unsigned>(anno));
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        if (!aggiungi(file, prefisso + file.filename().string())) return false;
      }
    }
  }
  return true;
}

// The zip of the files (folders are not stored), built in memory.
bool CreaZip(const std::vector<TVoce>& voci, std::string& zipByte, std::string* errore) {
  std::vector<TVoceZip> file;
  for (const TVoce& v : voci) {
    // Folder entries have no bytes and are not stored.
    if (!v.Cartella) file.push_back({v.Nome, v.Byte});
  }
  return CreaZipInMemoria(file, zipByte, errore);
}

}  // namespace

bool BackupCampionati(const std::filesystem::path& cartellaCampionati, const TInfoCampionati& info,
                      const std::filesystem::path& cartellaDestinazione, int annoCorrente,
                      std::string* errore) {
  std::vector<TVoce> voci;
  std::string zipByte;
  // The zip is built whole in memory, so the destination file is touched only if every file was
  // read and packed.
  if (!RaccogliFile(cartellaCampionati, info, annoCorrente, voci, errore) ||
      !CreaZip(voci, zipByte, errore)) {
    return false;
  }
  return SalvaInSicurezza(
      cartellaDestinazione / kFileBackupCampionati,
      [&](TFileBinario& f) { return f.Scrivi(zipByte.data(), zipByte.size()); }, errore);
}

EsitoRipristino RipristinoCampionati(const std::filesystem::path& cartellaOrigine,
                                     const std::filesystem::path& cartellaCampionati,
                                     std::string* errore) {
  const std::filesystem::path file = cartellaOrigine / kFileBackupCampionati;
  std::error_code ec;
  // A path that exists but is not a regular file is treated as no backup too.
  if (!std::filesystem::is_regular_file(file, ec)) {
    Errore(errore, kNessunBackupCampionati);
    return EsitoRipristino::NessunArchivio;
  }
  std::vector<TVoce> voci;
  // Short-circuit order matters: every check runs on fully read entries before any file is
  // written.
  if (!LeggiVoci(file, voci, errore) || !VerificaVoci(voci, errore) ||
      !VerificaDestinazioni(voci, cartellaCampionati, errore)) {
    return EsitoRipristino::Errore;
  }
  // Everything was read and checked: now the files are written, each safely.
  for (const TVoce& v : voci) {
    const std::filesystem::path destinazione = cartellaCampionati / v.Nome;
    // A folder entry creates itself and a file entry its parent. An existing folder is not an
    // error.
    std::filesystem::create_directories(v.Cartella ? destinazione : destinazione.parent_path(), ec);
    if (ec) {
      Errore(errore,
             "impossibile creare la cartella di " + destinazione.string() + ": " + ec.message());
      return EsitoRipristino::Errore;
    }
    if (v.Cartella) continue;
    // Files already restored stay in place if a later entry fails here.
    if (!SalvaInSicurezza(
            destinazione,
            [&](TFileBinario& f) {
              // An empty entry skips Scrivi, and the lambda reports success.
              return v.Byte.empty() || f.Scrivi(v.Byte.data(), v.Byte.size());
            },
            errore)) {
      return EsitoRipristino::Errore;
    }
  }
  return EsitoRipristino::Riuscito;
}

}  // namespace calvendo
