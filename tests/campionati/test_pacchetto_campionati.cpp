// Installing a downloaded championship package: written only when the whole
// zip is sound, and the package never left behind.
#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "championships/PacchettoCampionati.h"
#include "tests/Aiuti.h"

namespace calvendo {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders first so a file can land in a folder that does not exist yet, such as
// "Altro"; binary mode plus the explicit size keeps the bytes, "\r\n" included, exactly as given.
void ScriviFile(const fs::path& file, const std::string& byte) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(byte.data(), static_cast<std::streamsize>(byte.size()));
}

// Every file and folder under a folder, by relative path, with its content.
std::map<std::string, std::string> Contenuto(const fs::path& cartella) {
  std::map<std::string, std::string> voci;
  // Walks every level below the folder, so a subfolder left behind shows up in the comparison even
  // when it is empty; generic_string gives '/' separators, so the keys match the expected maps on
  // any platform.
  for (const auto& e : fs::recursive_directory_iterator(cartella)) {
    std::ifstream in(e.path(), std::ios::binary);
    voci[fs::relative(e.path(), cartella).generic_string()] =
        e.is_regular_file() ? std::string(std::istreambuf_iterator<char>(in), {}) : "<cartella>";
  }
  return voci;
}

// The ASSERT macros inside this void helper return only from the helper, not from the calling
// test. libzip reads the buffers only at zip_close, so the strings in voci must live until then.
void ScriviZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& voci) {
  int errore = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
  ASSERT_NE(z, nullptr);
  for (const auto& [nome, byte] : voci) {
    // Passing 0 as the last argument leaves the bytes owned by voci, so libzip does not free them.
    zip_source_t* s = zip_source_buffer(z, byte.data(), byte.size(), 0);
    ASSERT_NE(s, nullptr);
    // Entry names are passed exactly as given, so names like "../fuori.txt" and "/tmp/fuori.txt"
    // reach the installer as written; the name is printed when adding fails.
    ASSERT_GE(zip_file_add(z, nome.c_str(), s, ZIP_FL_ENC_UTF_8), 0) << nome;
  }
  ASSERT_EQ(zip_close(z), 0);
}

const char* const kInfo =
    "[Campionati]\r\n"
    "Campionato1=Irlanda del Nord,Irlanda del Nord,1,Prem,Premiership\r\n";

// A sound install replaces the old "Campionati.info", adds "IrlandadelNord" with its file, and
// keeps "Altro/tenuto.txt". The zip itself is absent from the expected map, so it must be gone
// afterwards.
TEST(PacchettoCampionati, ASoundPackageIsWrittenAndConsumed) {
  test::TCartellaTemporanea dir;
  const fs::path db = dir / "Campionati";
  ScriviFile(db / "Campionati.info", "vecchio");
  ScriviFile(db / "Altro" / "tenuto.txt", "resta");
  const fs::path pacchetto = db / "CampionatiInter.zip";
  ScriviZip(pacchetto, {{"Campionati.info", kInfo}, {"IrlandadelNord/alias.txt", "a=b"}});

  std::string errore;
  ASSERT_TRUE(InstallaPacchettoCampionati(pacchetto, db, &errore)) << errore;
  EXPECT_EQ(Contenuto(db), (std::map<std::string, std::string>{
                               {"Altro", "<cartella>"},
                               {"Altro/tenuto.txt", "resta"},
                               {"Campionati.info", kInfo},
                               {"IrlandadelNord", "<cartella>"},
                               {"IrlandadelNord/alias.txt", "a=b"},
                           }));
}

TEST(PacchettoCampionati, AnUnsoundPackageChangesNothing) {
  struct TCaso {
    const char* nome;
    // An empty list makes the loop write the package as plain HTML text, so the installer gets a
    // file that is not a zip at all.
    std::vector<std::pair<std::string, std::string>> voci;  // empty: not a zip at all
    const char* motivo;
  };
  // Each motivo is a substring the error must contain. An entry escaping the folder and an
  // absolute path both give "percorso non ammesso". A two-byte season file gives a message naming
  // "pacchetto", and the non-zip file is named by its file name.
  const std::vector<TCaso> casi = {
      {"uscita", {{"Campionati.info", kInfo}, {"../fuori.txt", "x"}}, "percorso non ammesso"},
      {"assoluto", {{"/tmp/fuori.txt", "x"}}, "percorso non ammesso"},
      {"stagione danneggiata",
       {{"Campionati.info", kInfo}, {"IrlandadelNord/Prem2020.dat", "xx"}},
       "pacchetto"},
      {"non zip", {}, "CampionatiInter.zip"},
  };
  for (const TCaso& c : casi) {
    // A fresh temporary folder for each case, so a failed case cannot affect the next.
    test::TCartellaTemporanea dir;
    const fs::path db = dir / "Campionati";
    ScriviFile(db / "Campionati.info", "vecchio");
    const fs::path pacchetto = db / "CampionatiInter.zip";
    if (c.voci.empty()) {
      ScriviFile(pacchetto, "<html>errore</html>");
    } else {
      ScriviZip(pacchetto, c.voci);
    }
    std::string errore;
    EXPECT_FALSE(InstallaPacchettoCampionati(pacchetto, db, &errore)) << c.nome;
    EXPECT_NE(errore.find(c.motivo), std::string::npos) << c.nome << ": " << errore;
    // The error text must not expose the name of a working folder with this prefix.
    EXPECT_EQ(errore.find(".pacchetto-campionati-"), std::string::npos) << errore;
    // After a failure only the old info is left: nothing from the package is written and the zip
    // is removed.
    EXPECT_EQ(Contenuto(db), (std::map<std::string, std::string>{{"Campionati.info", "vecchio"}}))
        << c.nome;
    // "../fuori.txt" seen from db resolves to dir/fuori.txt, so its absence shows nothing was
    // written outside the database folder.
    EXPECT_FALSE(fs::exists(dir / "fuori.txt"));
  }
}

}  // namespace
}  // namespace calvendo
