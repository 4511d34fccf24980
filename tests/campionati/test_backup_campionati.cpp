// Backup of the championship database into a zip and its restore.
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "championships/BackupCampionati.h"
#include "championships/InfoCampionati.h"
#include "tests/Aiuti.h"

namespace calvendo {
namespace {

namespace fs = std::filesystem;
using test::TCartellaTemporanea;

// Creates the parent folders first, so a nested database path can be written in one call. Binary
// mode keeps "\r\n" byte for byte, which the restore comparison depends on.
void ScriviFile(const fs::path& file, const std::string& byte) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(byte.data(), static_cast<std::streamsize>(byte.size()));
}

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, not an
// error.
std::string LeggiTutto(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every file under a folder, by relative path, with its content.
std::map<std::string, std::string> Contenuto(const fs::path& cartella) {
  std::map<std::string, std::string> file;
  // A folder that does not exist gives an empty map instead of an exception from the directory
  // iterator.
  if (!fs::exists(cartella)) return file;
  for (const auto& e : fs::recursive_directory_iterator(cartella)) {
    if (e.is_regular_file()) {
      // generic_string gives '/' separators on every platform, the form used by the zip entry
      // names and the expected lists.
      file[fs::relative(e.path(), cartella).generic_string()] = LeggiTutto(e.path());
    }
  }
  return file;
}

// A season file: header with two teams and one day of one match.
std::string Stagione(std::uint8_t golCasa) {
  // Each call builds a complete season file for two teams with one played match. Callers vary
  // golCasa so that every file's bytes differ, and a restore that swapped two files would fail the
  // byte comparison.
  std::string b;
  auto i32 = [&](std::int32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); };
  i32(100);
  i32(2);
  b += std::string("\x03\x01\x00\x00\x00", 5);
  i32(1);
  i32(1);
  i32(2);
  b += static_cast<char>(golCasa);
  b += std::string("\x00\x01\x00\x00\x00\x00\x00", 7);  // away goals, played, padding
  const double data = 45500;
  b.append(reinterpret_cast<const char*>(&data), 8);
  return b;
}

const char* const kInfo =
    "[Campionati]\r\n"
    "Campionato1=Inghilterra,Inghilterra,2,Premier,Champ,Premier League,Championship\r\n"
    "Campionato2=Irlanda del Nord,Irlanda del Nord,1,Prem,Premiership\r\n";

// A zip holding those entries, written with libzip.
void ScriviZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& voci) {
  int errore = 0;
  // ZIP_TRUNCATE replaces any earlier archive at the same path.
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
  // An ASSERT in a void helper returns only from the helper. The calling test goes on with the
  // failure recorded.
  ASSERT_NE(z, nullptr);
  for (const auto& [nome, byte] : voci) {
    // With freep 0, libzip does not take ownership of the buffer and reads byte.data() only when
    // zip_close writes the archive. voci therefore has to outlive that call, which it does here.
    zip_source_t* s = zip_source_buffer(z, byte.data(), byte.size(), 0);
    ASSERT_NE(s, nullptr);
    // zip_file_add refuses a second entry with the same name, so each case must list distinct
    // names. The name is printed when adding fails.
    ASSERT_GE(zip_file_add(z, nome.c_str(), s, ZIP_FL_ENC_UTF_8), 0) << nome;
  }
  ASSERT_EQ(zip_close(z), 0);
}

std::vector<std::string> NomiNelZip(const fs::path& file) {
  std::vector<std::string> nomi;
  int errore = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_RDONLY, &errore);
  // An archive that cannot be opened gives an empty list.
  if (z == nullptr) return nomi;
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
    nomi.emplace_back(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
  }
  // The archive was opened read-only, so it is closed without writing anything.
  zip_discard(z);
  // Sorting lets the result be compared with an expected list whatever order the archive stores
  // its entries in.
  std::sort(nomi.begin(), nomi.end());
  return nomi;
}

TEST(BackupCampionati, BackupERipristinoInUnaCartellaVuota) {
  TCartellaTemporanea dir;
  const fs::path db = dir / "db";
  ScriviFile(db / kFileInfoCampionati, kInfo);
  ScriviFile(db / "Inghilterra" / "CodiciInghilterra.txt", "1#Arsenal\r\n2#Chelsea\r\n");
  ScriviFile(db / "Inghilterra" / "AliasUtenteInghilterra.txt", "1#Gunners\r\n");
  // This file is neither a code file, an alias file nor a season file, and it is not archived.
  ScriviFile(db / "Inghilterra" / "note.doc", "non salvato");
  // With reference year 2024, only the 2023, 2024 and 2025 seasons of these five end up in the
  // archive. The 2020 and 2026 seasons are left out.
  for (int anno : {2020, 2023, 2024, 2025, 2026}) {
    ScriviFile(db / "Inghilterra" / ("Inghilterra1_" + std::to_string(anno) + ".dat"),
               Stagione(static_cast<std::uint8_t>(anno % 7)));
  }
  ScriviFile(db / "Inghilterra" / "Inghilterra2_2024.dat", Stagione(9));
  ScriviFile(db / "IrlandadelNord" / "CodiciIrlandadelNord.txt", "1#Linfield\r\n");
  ScriviFile(db / "Spagna" / "CodiciSpagna.txt", "1#Betis\r\n");  // not a listed nation

  TInfoCampionati info;
  ASSERT_TRUE(info.Carica(db / kFileInfoCampionati));
  std::string errore;
  fs::create_directories(dir / "backup");
  ASSERT_TRUE(BackupCampionati(db, info, dir / "backup", 2024, &errore)) << errore;
  const fs::path zip = dir / "backup" / kFileBackupCampionati;
  const std::vector<std::string> attesi = {"Campionati.info",
                                           "Inghilterra/AliasUtenteInghilterra.txt",
                                           "Inghilterra/CodiciInghilterra.txt",
                                           "Inghilterra/Inghilterra1_2023.dat",
                                           "Inghilterra/Inghilterra1_2024.dat",
                                           "Inghilterra/Inghilterra1_2025.dat",
                                           "Inghilterra/Inghilterra2_2024.dat",
                                           "IrlandadelNord/CodiciIrlandadelNord.txt"};
  EXPECT_EQ(NomiNelZip(zip), attesi);

  // The restore target does not exist yet. Each restored file must match its original byte for
  // byte, and the restored names must equal the archived ones.
  const fs::path nuova = dir / "nuova" / "Campionati Internazionali";
  EXPECT_EQ(RipristinoCampionati(dir / "backup", nuova, &errore), EsitoRipristino::Riuscito)
      << errore;
  const auto originali = Contenuto(db);
  const auto ripristinati = Contenuto(nuova);
  std::vector<std::string> nomi;
  for (const auto& [nome, byte] : ripristinati) {
    nomi.push_back(nome);
    EXPECT_EQ(byte, originali.at(nome)) << nome;
  }
  EXPECT_EQ(nomi, attesi);

  // No zip in the folder.
  EXPECT_EQ(RipristinoCampionati(dir / "nuova", nuova, &errore), EsitoRipristino::NessunArchivio);
}

// An info object that was never loaded lists no nations. The backup fails, gives a reason and
// writes no zip.
TEST(BackupCampionati, BackupSenzaListaDelleNazioniFallisce) {
  TCartellaTemporanea dir;
  TInfoCampionati info;
  std::string errore;
  EXPECT_FALSE(BackupCampionati(dir / "db", info, dir.Percorso(), 2024, &errore));
  EXPECT_FALSE(errore.empty());
  EXPECT_FALSE(fs::exists(dir / kFileBackupCampionati));
}

// A zip with an unsafe entry or an unreadable database file is refused
// whole: nothing is written, inside or outside the database folder.
TEST(BackupCampionati, RipristinoRifiutatoSenzaScrivereNulla) {
  // Galles is added so that a restore that went ahead would create db/Galles, which the checks
  // below rule out.
  const std::string infoNuova = std::string(kInfo) + "Campionato3=Galles,Galles,1,W,Welsh\r\n";
  const std::string assoluto = (fs::temp_directory_path() / "fuori.txt").string();
  struct Caso {
    const char* nome;
    std::vector<std::pair<std::string, std::string>> voci;
    std::string motivo;  // what the reason must name
  };
  // The last case truncates the second season file to 30 of its 41 bytes. The refusal therefore
  // comes after a valid season has already been read, and still nothing may be written.
  const Caso casi[] = {
      {"percorso con ..",
       {{"Campionati.info", infoNuova}, {"Galles/CodiciGalles.txt", "1#A"}, {"../fuori.txt", "x"}},
       "../fuori.txt"},
      {".. in mezzo",
       {{"Campionati.info", infoNuova}, {"Galles/../../fuori.txt", "x"}},
       "Galles/../../fuori.txt"},
      {"percorso assoluto", {{"Campionati.info", infoNuova}, {assoluto, "x"}}, assoluto},
      {"unità di Windows", {{"Campionati.info", infoNuova}, {"C:\\fuori.txt", "x"}}, "C:"},
      {"lista delle nazioni illeggibile",
       {{"Galles/CodiciGalles.txt", "1#A"},
        {"Campionati.info", "[Campionati]\r\nCampionato1=Galles,Galles,due,W\r\n"}},
       "Campionati.info"},
      {"file dove c'è una cartella",
       {{"Campionati.info", infoNuova}, {"Inghilterra", "x"}},
       "Inghilterra"},
      {"file e cartella con lo stesso nome",
       {{"Galles", "x"}, {"Galles/CodiciGalles.txt", "1#A"}},
       "Galles"},
      {"stagione danneggiata",
       {{"Campionati.info", infoNuova},
        {"Galles/Galles1_2024.dat", Stagione(1)},
        {"Galles/Galles1_2025.dat", Stagione(1).substr(0, 30)}},
       "Galles1_2025.dat"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TCartellaTemporanea dir;
    const fs::path db = dir / "db";
    ScriviFile(db / kFileInfoCampionati, kInfo);
    ScriviFile(db / "Inghilterra" / "CodiciInghilterra.txt", "1#Arsenal\r\n");
    fs::create_directories(dir / "origine");
    ScriviZip(dir / "origine" / kFileBackupCampionati, c.voci);
    // This snapshot covers the whole temporary folder, zip included, so any file that a refused
    // restore writes or removes under it shows up.
    const auto conZip = Contenuto(dir.Percorso());

    std::string errore;
    EXPECT_EQ(RipristinoCampionati(dir / "origine", db, &errore), EsitoRipristino::Errore);
    // The error text must name the offending entry or file.
    EXPECT_NE(errore.find(c.motivo), std::string::npos) << errore;
    EXPECT_EQ(Contenuto(dir.Percorso()), conZip);
    // The database's own info file keeps its original text.
    EXPECT_EQ(LeggiTutto(db / kFileInfoCampionati), kInfo);
    EXPECT_FALSE(fs::exists(db / "Galles"));
    EXPECT_FALSE(fs::exists(dir / "fuori.txt"));
    EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "fuori.txt"));
  }
}

}  // namespace
}  // namespace calvendo
