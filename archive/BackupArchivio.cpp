/*
 * Builds and reads zip backups of the contest archive with libzip. A backup holds the archive's
 * records in list order, placed in a one-entry zip in memory and stored through SalvaInSicurezza.
 * Reading takes either a plain archive file from a folder or the archive entry from a zip,
 * checking sizes and names before any byte is read. It then turns the bytes into contests in a
 * fresh archive. Restoring chains reading, writing the bytes over the archive file, and only then
 * moving the new archive into the caller's, so each failing step returns before the next starts.
 */
#include "archive/BackupArchivio.h"

#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>
#include <vector>

#include "archive/Concorso.h"
#include "archive/Zip.h"
#include "model/Data.h"
#include "model/FileBinario.h"

namespace calvendo {

namespace {

// An archive file far beyond any real one (some 2600 bytes a week for
// centuries): a zip entry that claims more is refused before it is read.
constexpr std::uint64_t kDimensioneMassima = 512ull << 20;

// Always returns false, so callers can report and leave in one return statement.
bool Errore(std::string* errore, std::string testo) {
  if (errore != nullptr) *errore = std::move(testo);
  return false;
}

// The Italian text of an error code, for these overloads too.
using ::calvendo::TestoErroreZip;

// Declaring these overloads in the unnamed namespace would hide the code-based one; the
// using-declaration keeps it callable. This overload forwards the libzip error's code to it.
std::string TestoErroreZip(zip_error_t* e) {
  return TestoErroreZip(zip_error_code_zip(e));
}

std::string TestoErroreZip(zip_t* z) {
  return TestoErroreZip(zip_get_error(z));
}

// A zip entry name that would land outside the folder it is extracted to:
// an absolute path (also in the Windows forms), or a ".." step.
bool NomeVoceNonAmmesso(const std::string& nome) {
  // An empty name is refused as well, like a name starting with a slash or a backslash.
  if (nome.empty() || nome[0] == '/' || nome[0] == '\\') return true;
  // A drive-letter form such as "C:" or "C:\x" is caught by the colon in the second place.
  if (nome.size() >= 2 && nome[1] == ':') return true;  // "C:..."
  std::size_t inizio = 0;
  // Walks every segment between separators, including the empty one after a trailing separator.
  // Only a segment that is exactly ".." is refused, so "a/../b" fails and "a..b" passes.
  while (inizio <= nome.size()) {
    std::size_t fine = nome.find_first_of("/\\", inizio);
    if (fine == std::string::npos) fine = nome.size();
    if (nome.compare(inizio, fine - inizio, "..") == 0) return true;
    // After the last segment, inizio exceeds the size and the loop ends.
    inizio = fine + 1;
  }
  return false;
}

std::string UltimoNome(const std::string& nome) {
  const std::size_t p = nome.find_last_of("/\\");
  return p == std::string::npos ? nome : nome.substr(p + 1);
}

// The contests of an archive file's bytes, into a new archive.
bool LeggiContenuto(const std::string& byte, const std::string& nome, T_ArchivioColonne& letto,
                    std::string* errore) {
  // The byte count must be a whole number of records: 5262 bytes give two contests, 5000 are
  // refused, and no bytes give an empty archive.
  if (byte.size() % T_Concorso::kDimensioneRecord != 0) {
    return Errore(errore, "Archivio danneggiato o troncato: " + nome + " (" +
                              std::to_string(byte.size()) +
                              " byte, non un numero intero di "
                              "concorsi)");
  }
  // The new archive keeps letto's default folder, and letto is replaced only after every record is
  // in.
  T_ArchivioColonne nuovo(letto.CartellaPredefinita());
  for (std::size_t pos = 0; pos < byte.size(); pos += T_Concorso::kDimensioneRecord) {
    std::uint8_t record[T_Concorso::kDimensioneRecord];
    // Each record is copied into a fixed-size array because LeggiRecord takes one by reference.
    std::copy_n(byte.data() + pos, T_Concorso::kDimensioneRecord, record);
    T_Concorso c;
    c.LeggiRecord(record);
    nuovo.Inserisci(c);
  }
  letto = std::move(nuovo);
  return true;
}

struct TChiudiZip {
  // zip_discard closes the archive without writing anything back, which fits a file opened
  // read-only.
  void operator()(zip_t* z) const { zip_discard(z); }
};

// The archive entry of a backup zip, read whole.
bool LeggiZip(const std::filesystem::path& file, std::string& byte, std::string* errore) {
  int codice = 0;
  // ZIP_CHECKCONS asks libzip for extra consistency checks on open; the error code it sets goes
  // into the message.
  std::unique_ptr<zip_t, TChiudiZip> z(zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &codice));
  if (!z) {
    return Errore(errore, "Il file " + file.string() +
                              " non è un archivio zip valido o è danneggiato (" +
                              TestoErroreZip(codice) + ")");
  }
  const zip_int64_t voci = zip_get_num_entries(z.get(), 0);
  zip_int64_t scelta = -1;
  for (zip_int64_t i = 0; i < voci; ++i) {
    const char* n = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    const std::string nome = n != nullptr ? n : "";
    // Every entry is checked, not only the chosen one, so one forbidden name refuses the whole
    // backup.
    if (NomeVoceNonAmmesso(nome)) {
      return Errore(errore, "Il backup " + file.string() + " contiene un percorso non ammesso: \"" +
                                nome + "\"");
    }
    // An entry named exactly like the archive file wins; otherwise the first entry whose last
    // segment matches is taken. With "x/ArchivioCalvendo.dat" followed by "ArchivioCalvendo.dat",
    // the second is chosen.
    if (nome == kNomeFileArchivio || (scelta < 0 && UltimoNome(nome) == kNomeFileArchivio)) {
      scelta = i;
    }
  }
  if (scelta < 0) {
    return Errore(errore, "Il backup " + file.string() + " non contiene l'archivio dei concorsi (" +
                              kNomeFileArchivio + ")");
  }
  zip_stat_t st;
  zip_stat_init(&st);
  // The entry's size must be known, since the buffer below is sized from it.
  if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(scelta), 0, &st) != 0 ||
      (st.valid & ZIP_STAT_SIZE) == 0) {
    return Errore(
        errore, "Il backup " + file.string() + " è danneggiato (" + TestoErroreZip(z.get()) + ")");
  }
  // The declared size is checked against the limit before any memory is reserved.
  if (st.size > kDimensioneMassima) {
    return Errore(errore, "Il backup " + file.string() + " dichiara un archivio di " +
                              std::to_string(st.size) + " byte: troppo grande");
  }
  zip_file_t* voce = zip_fopen_index(z.get(), static_cast<zip_uint64_t>(scelta), 0);
  if (voce == nullptr) {
    return Errore(
        errore, "Il backup " + file.string() + " è danneggiato (" + TestoErroreZip(z.get()) + ")");
  }
  byte.assign(static_cast<std::size_t>(st.size), '\0');
  std::uint64_t letti = 0;
  bool ok = true;
  // zip_fread may return fewer bytes than asked. A zero or negative result before the declared
  // size is reached counts as damage.
  while (ok && letti < st.size) {
    const zip_int64_t n = zip_fread(voce, byte.data() + letti, st.size - letti);
    if (n <= 0) ok = false;
    if (n > 0) letti += static_cast<std::uint64_t>(n);
  }
  // One byte more must not come: the entry holds exactly what it declares.
  char oltre = 0;
  if (ok && zip_fread(voce, &oltre, 1) != 0) ok = false;
  // When reading failed, the reason comes from the entry's own error.
  std::string motivo = ok ? "" : TestoErroreZip(zip_file_get_error(voce));
  if (zip_fclose(voce) != 0 && ok) {  // the CRC is checked here
    ok = false;
    motivo = TestoErroreZip(z.get());
  }
  if (!ok) {
    return Errore(errore, "Il backup " + file.string() + " è danneggiato (" + motivo + ")");
  }
  return true;
}

bool LeggiFile(const std::filesystem::path& file, std::string& byte, std::string* errore) {
  std::error_code ec;
  // The size is asked for first, so an oversized file is refused before it is read.
  const auto dimensione = std::filesystem::file_size(file, ec);
  if (ec) return Errore(errore, "impossibile leggere " + file.string() + ": " + ec.message());
  if (dimensione > kDimensioneMassima) {
    return Errore(errore, file.string() + ": troppo grande per un archivio dei concorsi");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return Errore(errore, "impossibile aprire " + file.string());
  // The whole file is read into memory; only a bad stream counts as a read error.
  byte.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return Errore(errore, "errore di lettura su " + file.string());
  return true;
}

// The zip of one entry, built in memory.
bool CreaZip(const std::string& contenuto, std::string& zipByte, std::string* errore) {
  return CreaZipInMemoria({{kNomeFileArchivio, contenuto}}, zipByte, errore);
}

}  // namespace

std::string ContenutoArchivio(const T_ArchivioColonne& archivio) {
  std::string byte;
  // There is one record per contest, so the string never grows past what is reserved.
  byte.reserve(static_cast<std::size_t>(archivio.NumeroDiConcorsi()) *
               T_Concorso::kDimensioneRecord);
  for (int i = 0; i < archivio.NumeroDiConcorsi(); ++i) {
    std::uint8_t record[T_Concorso::kDimensioneRecord];
    archivio.Concorso(i).ScriviRecord(record);
    byte.append(reinterpret_cast<const char*>(record), sizeof record);
  }
  return byte;
}

std::string NomeBackup(double data) {
  const TGiorno g = GiornoDaData(data);
  char testo[64];
  // 64 characters hold the name for any four-digit year.
  std::snprintf(testo, sizeof testo, "ArchivioCalvendo-%04d-%02u-%02u.zip", g.Anno, g.Mese,
                g.Giorno);
  return testo;
}

bool BackupArchivio(const T_ArchivioColonne& archivio, const std::filesystem::path& destinazione,
                    std::filesystem::path* scritto, std::string* errore) {
  std::error_code ec;
  // When the destination is not an existing folder, including when is_directory fails, it is taken
  // as the zip's own name.
  const std::filesystem::path file = std::filesystem::is_directory(destinazione, ec)
                                         ? destinazione / NomeBackup(Oggi())
                                         : destinazione;
  std::string zipByte;
  // The zip is complete in memory before the file is touched, so a failed build leaves any
  // existing file alone.
  if (!CreaZip(ContenutoArchivio(archivio), zipByte, errore)) return false;
  if (!SalvaInSicurezza(
          file, [&](TFileBinario& f) { return f.Scrivi(zipByte.data(), zipByte.size()); },
          errore)) {
    return false;
  }
  // scritto is set only after a successful save.
  if (scritto != nullptr) *scritto = file;
  return true;
}

bool LeggiBackup(const std::filesystem::path& origine, T_ArchivioColonne& letto,
                 std::string* contenuto, std::string* errore) {
  std::error_code ec;
  std::string byte;
  std::string nome;
  // A folder must hold a plain archive file, which is read as is; anything else must be a zip.
  if (std::filesystem::is_directory(origine, ec)) {
    const std::filesystem::path file = origine / kNomeFileArchivio;
    if (!std::filesystem::is_regular_file(file, ec)) {
      return Errore(errore, "La cartella " + origine.string() +
                                " non contiene l'archivio dei concorsi (" + kNomeFileArchivio +
                                ")");
    }
    if (!LeggiFile(file, byte, errore)) return false;
    nome = file.string();
  } else {
    if (!std::filesystem::is_regular_file(origine, ec)) {
      return Errore(errore, "File non trovato: " + origine.string());
    }
    if (!LeggiZip(origine, byte, errore)) return false;
    // The name used in messages shows the zip and the entry within it.
    nome = origine.string() + ":" + kNomeFileArchivio;
  }
  if (!LeggiContenuto(byte, nome, letto, errore)) return false;
  // contenuto receives the bytes only when every contest was read.
  if (contenuto != nullptr) *contenuto = std::move(byte);
  return true;
}

bool RipristinaArchivio(const std::filesystem::path& origine, T_ArchivioColonne& archivio,
                        const std::filesystem::path& fileArchivio, std::string* errore) {
  // Built with the archive's own folder, so that folder survives the move at the end.
  T_ArchivioColonne letto(archivio.CartellaPredefinita());
  std::string byte;
  if (!LeggiBackup(origine, letto, &byte, errore)) return false;
  const std::filesystem::path file =
      fileArchivio.empty() ? archivio.CartellaPredefinita() / kNomeFileArchivio : fileArchivio;
  std::error_code ec;
  // An error creating the folder is dropped; a missing folder then makes the save fail.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!SalvaInSicurezza(
          file, [&](TFileBinario& f) { return byte.empty() || f.Scrivi(byte.data(), byte.size()); },
          errore)) {
    return false;
  }
  // The contests read take the place of the archive's; its window and mask stay.
  letto.RicercaConcorso = archivio.RicercaConcorso;
  letto.MascheraPronostico = archivio.MascheraPronostico;
  // Runs only after the file was written, so a failed write leaves the archive in memory
  // unchanged.
  archivio = std::move(letto);
  return true;
}

}  // namespace calvendo
