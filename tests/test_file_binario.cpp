// The safe save of a document: links, permissions, files that are not
// documents, long names and the temporary files of saves that were killed.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/FileBinario.h"
#include "tests/Aiuti.h"

using namespace calvendo;
using calvendo::test::TCartellaTemporanea;
namespace fs = std::filesystem;

namespace {

std::string LeggiTutto(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Writes the string in binary mode, creating or truncating the file; the stream is a temporary, so
// it is closed and flushed before the next statement reads the file.
void ScriviTutto(const fs::path& f, const std::string& s) {
  std::ofstream(f, std::ios::binary) << s;
}

// A writer that puts testo in the file.
std::function<bool(TFileBinario&)> Scrittore(const std::string& testo) {
  return [testo](TFileBinario& f) { return f.Scrivi(testo.data(), testo.size()); };
}

// Answers only the entry names of one folder, not its subfolders; a set makes comparisons ignore
// directory order.
std::set<std::string> Voci(const fs::path& cartella) {
  std::set<std::string> nomi;
  for (const auto& e : fs::directory_iterator(cartella)) nomi.insert(e.path().filename());
  return nomi;
}

// Uses lstat, so a link reports its own mode rather than its target's. The 07777 mask drops the
// file-type bits but keeps setuid, setgid and sticky, so a mode such as 02750 compares directly.
// If lstat fails, the expectation fails and st stays zeroed, so the answer is 0.
mode_t Modo(const fs::path& f) {
  struct stat st {};
  EXPECT_EQ(::lstat(f.c_str(), &st), 0) << f;
  return st.st_mode & 07777;
}

// A process id that surely names no running process: a child that has ended.
pid_t PidTerminato() {
  const pid_t figlio = ::fork();
  // The child ends at once without running the parent's exit handlers.
  if (figlio == 0) ::_exit(0);
  int stato = 0;
  ::waitpid(figlio, &stato, 0);
  // The child is reaped first; an unreaped child would remain a zombie that still holds this pid.
  return figlio;
}

TEST(SalvaInSicurezza, ALinkStaysALinkAndTheFileItNamesGetsTheContent) {
  struct Caso {
    const char* nome;
    // Builds the link in dir and answers the file that must get the content.
    std::function<fs::path(const TCartellaTemporanea&, const fs::path& link)> prepara;
  };
  const Caso casi[] = {
      {"absolute link",
       [](const TCartellaTemporanea& d, const fs::path& link) {
         ScriviTutto(d / "vero" / "doc.cfg", "vecchio");
         fs::create_symlink(d / "vero" / "doc.cfg", link);
         return d / "vero" / "doc.cfg";
       }},
      {"relative link",
       [](const TCartellaTemporanea& d, const fs::path& link) {
         ScriviTutto(d / "vero" / "doc.cfg", "vecchio");
         // A relative target is resolved against the link's own folder, dir, not against the
         // working directory.
         fs::create_symlink("vero/doc.cfg", link);
         return d / "vero" / "doc.cfg";
       }},
      {"chain of links, the second relative to its own folder",
       [](const TCartellaTemporanea& d, const fs::path& link) {
         ScriviTutto(d / "vero" / "doc.cfg", "vecchio");
         // "doc.cfg" is relative to vero, where this second link lies. Resolving it against dir,
         // the first link's folder, would give dir/doc.cfg, which does not exist.
         fs::create_symlink("doc.cfg", d / "vero" / "tramite");
         fs::create_symlink(d / "vero" / "tramite", link);
         return d / "vero" / "doc.cfg";
       }},
      {"link to a file that does not exist yet",
       [](const TCartellaTemporanea& d, const fs::path& link) {
         // The target is missing, so the save must create vero/nuovo.cfg rather than replacing the
         // link with a file.
         fs::create_symlink("vero/nuovo.cfg", link);
         return d / "vero" / "nuovo.cfg";
       }},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    TCartellaTemporanea dir;
    fs::create_directories(dir / "vero");
    const fs::path link = dir / "collegamento";
    const fs::path vero = k.prepara(dir, link);
    // The link's target text is captured before the save, so the test can later check that the
    // link was not rewritten.
    const fs::path bersaglioLink = fs::read_symlink(link);

    // While the content is written, the temporary file lies beside the real
    // file and carries its name.
    std::vector<std::string> temporanei;
    std::string errore;
    ASSERT_TRUE(SalvaInSicurezza(
        link,
        [&](TFileBinario& f) {
          // The writer runs in the middle of the save, so this scan sees the temporary file. It is
          // looked for in the real file's folder and under the real file's name, not the link's.
          const std::string prefisso = PrefissoTemporaneo(vero.filename());
          for (const auto& n : Voci(vero.parent_path())) {
            if (n.rfind(prefisso, 0) == 0) temporanei.push_back(n);
          }
          return f.Scrivi("nuovo", 5);
        },
        &errore))
        << errore;
    // Exactly one match means one temporary file was placed beside the real file, whatever the
    // link's own folder is.
    EXPECT_EQ(temporanei.size(), 1u);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), bersaglioLink);
    EXPECT_EQ(LeggiTutto(vero), "nuovo");
    // No temporary file is left in either folder.
    for (const fs::path& c : {dir.Percorso(), vero.parent_path()}) {
      // This relies on temporary names beginning with '.', so any entry with a leading dot in
      // either folder would be a leftover.
      for (const auto& n : Voci(c)) EXPECT_NE(n[0], '.') << n;
    }
  }
}

TEST(SalvaInSicurezza, ThePermissionsOfTheOldFileAreKeptAndANewFileFollowsTheUmask) {
  TCartellaTemporanea dir;
  const fs::path file = dir / "privato.cfg";
  // 0444 checks that a file its owner cannot write is still replaced, and 02750 checks that the
  // setgid bit survives.
  for (const mode_t modo : {0600, 0640, 0755, 0444, 02750}) {
    SCOPED_TRACE(modo);
    ScriviTutto(file, "vecchio");
    ASSERT_EQ(::chmod(file.c_str(), modo), 0);
    std::string errore;
    ASSERT_TRUE(SalvaInSicurezza(file, Scrittore("nuovo"), &errore)) << errore;
    EXPECT_EQ(LeggiTutto(file), "nuovo");
    EXPECT_EQ(Modo(file), modo);
  }

  // A new file: 0666 less the umask, as any program creates it.
  for (const mode_t maschera : {022, 077, 027}) {
    SCOPED_TRACE(maschera);
    const fs::path nuovo = dir / ("nuovo" + std::to_string(maschera));
    // umask returns the previous mask. That mask is put back before any ASSERT, because a failing
    // ASSERT returns from the test and would leave the process mask changed.
    const mode_t vecchia = ::umask(maschera);
    const bool ok = SalvaInSicurezza(nuovo, Scrittore("x"));
    ::umask(vecchia);
    ASSERT_TRUE(ok);
    // For example, a mask of 077 gives 0666 & ~077 = 0600, and 027 gives 0640.
    EXPECT_EQ(Modo(nuovo), 0666 & ~maschera);
  }
}

TEST(SalvaInSicurezza, TheSuperUserKeepsTheOwnerAndGroupOfTheOldFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the super-user can give a file away";
  TCartellaTemporanea dir;
  const fs::path file = dir / "altrui.cfg";
  ScriviTutto(file, "vecchio");
  // The ids need not belong to any existing user or group; only the super-user may set them.
  ASSERT_EQ(::chown(file.c_str(), 4321, 8765), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  ASSERT_TRUE(SalvaInSicurezza(file, Scrittore("nuovo")));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 8765u);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(LeggiTutto(file), "nuovo");
}

TEST(SalvaInSicurezza, ANameThatIsNotARegularFileIsRefusedAndLeftAlone) {
  struct Caso {
    const char* nome;
    std::function<void(const fs::path&)> crea;
    fs::file_type tipo;
    const char* motivo;
  };
  // motivo is a piece of the expected error text, searched for inside the reason the save returns.
  const Caso casi[] = {
      {"folder", [](const fs::path& p) { fs::create_directories(p / "dentro"); },
       fs::file_type::directory, "non è un file regolare"},
      {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       fs::file_type::fifo, "non è un file regolare"},
      {"socket",
       [](const fs::path& p) {
         const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
         ASSERT_GE(s, 0);
         sockaddr_un a{};
         a.sun_family = AF_UNIX;
         // sun_path has a fixed size and strcpy also copies the terminating NUL, so the path must
         // be strictly shorter than the field.
         ASSERT_LT(p.string().size(), sizeof a.sun_path);
         std::strcpy(a.sun_path, p.c_str());
         // bind creates the socket file at p. Closing the socket leaves that file in place as the
         // name under test.
         ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
         ::close(s);
       },
       fs::file_type::socket, "non è un file regolare"},
      {"link to a fifo",
       [](const fs::path& p) {
         ASSERT_EQ(::mkfifo((p.string() + ".fifo").c_str(), 0644), 0);
         // The link named doc points to doc.fifo in the same folder, so the save must follow the
         // link before it can see that the target is not a regular file.
         fs::create_symlink(p.filename().string() + ".fifo", p);
       },
       fs::file_type::symlink, "non è un file regolare"},
      {"links in a circle",
       [](const fs::path& p) {
         fs::create_symlink(p.filename().string() + ".b", p);
         // doc points to doc.b and doc.b points back to doc, so resolving the name never ends and
         // must be stopped with an error.
         fs::create_symlink(p.filename(), p.string() + ".b");
       },
       fs::file_type::symlink, "troppi collegamenti simbolici"},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    TCartellaTemporanea dir;
    const fs::path p = dir / "doc";
    k.crea(p);
    // The folder listing is taken before the call so that any file created by a refused save shows
    // up as a difference.
    const auto prima = Voci(dir.Percorso());
    bool chiamato = false;
    std::string errore;
    EXPECT_FALSE(SalvaInSicurezza(
        p,
        [&](TFileBinario&) {
          chiamato = true;
          return true;
        },
        &errore));
    // The writer must never run: the refusal has to happen before any content is produced.
    EXPECT_FALSE(chiamato);
    EXPECT_NE(errore.find(k.motivo), std::string::npos) << errore;
    // symlink_status does not follow links, so for the link cases this checks that the link itself
    // is still there.
    EXPECT_EQ(fs::symlink_status(p).type(), k.tipo);
    EXPECT_EQ(Voci(dir.Percorso()), prima);
  }
}

TEST(SalvaInSicurezza, NamesUpToTheLongestLegalOneAreSaved) {
  TCartellaTemporanea dir;
  // "è" is two bytes in UTF-8: the shortened stem must not split it.
  const std::string accentate = [] {
    std::string s;
    for (int i = 0; i < 125; ++i) s += "è";
    return s;
  }();
  for (const std::string& nome :
       {std::string(250, 'a'), std::string(255, 'b'), accentate, std::string("breve.cfg")}) {
    SCOPED_TRACE(nome.size());
    const fs::path file = dir / nome;
    ScriviTutto(file, "vecchio");
    std::string temporaneo;
    std::string errore;
    ASSERT_TRUE(SalvaInSicurezza(
        file,
        [&](TFileBinario& f) {
          // During the save the only other entry in the folder is the temporary file, so its name
          // is captured here.
          for (const auto& n : Voci(dir.Percorso())) {
            if (n != nome) temporaneo = n;
          }
          return f.Scrivi("nuovo", 5);
        },
        &errore))
        << errore;
    EXPECT_EQ(LeggiTutto(file), "nuovo");
    EXPECT_LE(temporaneo.size(), 255u);
    EXPECT_EQ(temporaneo.rfind(PrefissoTemporaneo(nome), 0), 0u) << temporaneo;
    // Recognisable: it begins with the file's name, or with as much of it as fits.
    const std::size_t inizio = std::min<std::size_t>(nome.size(), 100);
    EXPECT_EQ(temporaneo.substr(1, inizio), nome.substr(0, inizio));
    EXPECT_EQ(Voci(dir.Percorso()), std::set<std::string>{nome});
    // The file is removed so that the next name's scan finds only its own entries.
    fs::remove(file);
  }
  // Two long names that share their beginning have temporary names of their own.
  EXPECT_NE(PrefissoTemporaneo(std::string(250, 'a') + "1"),
            PrefissoTemporaneo(std::string(250, 'a') + "2"));
}

TEST(SalvaInSicurezza, TemporaryFilesOfKilledSavesOfTheSameFileAreRemoved) {
  TCartellaTemporanea dir;
  const fs::path file = dir / "doc.cfg";
  ScriviTutto(file, "vecchio");
  const std::string prefisso = PrefissoTemporaneo("doc.cfg");
  // The process has ended, so temporary files carrying its pid belong to a save that can no longer
  // be running.
  const std::string morto = std::to_string(PidTerminato());
  // Temporary files are named prefix, pid, '-', then a number; both numbers must be recognised as
  // leftovers.
  const std::string abbandonato = prefisso + morto + "-0";
  const std::string abbandonato2 = prefisso + morto + "-17";
  // Left alone: a save still running (process 1 always runs), one of this
  // process, another file's, names that only look alike, a folder.
  const std::vector<std::string> restano = {prefisso + "1-3",
                                            prefisso + std::to_string(::getpid()) + "-999999",
                                            PrefissoTemporaneo("altro.cfg") + morto + "-0",
                                            prefisso + morto,
                                            prefisso + morto + "-0.bak",
                                            prefisso + "x-0",
                                            "doc.cfg.bak",
                                            "doc.cfg.tmp." + morto + ".0"};
  ScriviTutto(dir / abbandonato, "mezzo");
  ScriviTutto(dir / abbandonato2, "mezzo");
  for (const auto& n : restano) ScriviTutto(dir / n, "altro");
  // A folder whose name matches the pattern must stay, because only files are removed.
  fs::create_directory(dir / (prefisso + morto + "-5"));

  std::string errore;
  ASSERT_TRUE(SalvaInSicurezza(file, Scrittore("nuovo"), &errore)) << errore;
  EXPECT_EQ(LeggiTutto(file), "nuovo");
  std::set<std::string> attese(restano.begin(), restano.end());
  attese.insert("doc.cfg");
  attese.insert(prefisso + morto + "-5");
  EXPECT_EQ(Voci(dir.Percorso()), attese);
}

TEST(SalvaInSicurezza, AFailingWriterLeavesTheOldFileByteForByte) {
  // The explicit length of 18 keeps the embedded '\0': 9 bytes for "contenuto", 1 for '\0', 7 for
  // "binario" and 1 for '\xff'.
  std::string vecchio("contenuto\0binario\xff", 18);
  // The 5000 extra bytes make the old file much longer than anything the writers produce, so a
  // partial overwrite would be detected.
  vecchio.append(std::string(5000, '\x5A'));
  struct Caso {
    const char* nome;
    std::function<bool(TFileBinario&)> scrivi;
    bool lancia;
  };
  const Caso casi[] = {
      {"gives up half way",
       [](TFileBinario& f) {
         f.Scrivi("mezzo", 5);
         return false;
       },
       false},
      {"writes nothing", [](TFileBinario&) { return false; }, false},
      {"throws",
       [](TFileBinario& f) -> bool {
         f.Scrivi("mezzo", 5);
         // The exception must pass out of SalvaInSicurezza unchanged, yet the old file and the
         // folder must still be left as they were.
         throw std::runtime_error("guasto");
       },
       true},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    TCartellaTemporanea dir;
    const fs::path file = dir / "doc.cfg";
    ScriviTutto(file, vecchio);
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    std::string errore;
    if (k.lancia) {
      EXPECT_THROW(SalvaInSicurezza(file, k.scrivi, &errore), std::runtime_error);
    } else {
      EXPECT_FALSE(SalvaInSicurezza(file, k.scrivi, &errore));
      EXPECT_FALSE(errore.empty());
    }
    EXPECT_EQ(LeggiTutto(file), vecchio);
    EXPECT_EQ(Modo(file), 0600u);
    // The folder holding only doc.cfg proves that the temporary file was removed on every failure
    // path.
    EXPECT_EQ(Voci(dir.Percorso()), std::set<std::string>{"doc.cfg"});
  }
}

}  // namespace
