// The command-line commands on the program's documents: the development of a
// system file and the JSON of systems, tickets and configurations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "archive/ArchivioColonne.h"
#include "cli/Comandi.h"
#include "cli/Json.h"
#include "cli/Notazione.h"
#include "conditions/CondizioniSegni.h"
#include "conditions/CondizioniValori.h"
#include "document/Configurazione.h"
#include "document/Schedina.h"
#include "document/Sistema.h"
#include "model/Data.h"
#include "tests/Aiuti.h"

using namespace calvendo;
using calvendo::test::Colonne;
using calvendo::test::Elenco;
using calvendo::test::P;
using calvendo::test::TCartellaTemporanea;

namespace {

// Exit status and captured stdout and stderr of one command run.
struct Esito {
  int stato;
  std::string out, err;
};

// Runs a command with string streams as its console, so tests can compare the exact text.
Esito Esegui(std::vector<std::string> arg) {
  std::ostringstream out, err;
  const int stato = cli::Esegui(arg, out, err);
  return {stato, out.str(), err.str()};
}

// ---------------------------------------------------------------------------
// A minimal JSON reader: enough to check that a document is well formed and
// to reach its members.

struct J {
  // tipo says which member holds the value, and the others keep their defaults.
  enum Tipo { Nullo, Booleano, Numero, Testo, Lista, Oggetto } tipo = Nullo;
  bool b = false;
  double n = 0;
  std::string s;
  std::vector<J> a;
  std::vector<std::pair<std::string, J>> o;

  // Looks up keys in document order, so the first duplicate wins. A missing key or a non-object
  // throws, and the tests' catch blocks turn that into a failure message.
  const J& operator[](const std::string& chiave) const {
    if (tipo != Oggetto) throw std::runtime_error("non e' un oggetto: " + chiave);
    for (const auto& [k, v] : o) {
      if (k == chiave) return v;
    }
    throw std::runtime_error("manca la chiave " + chiave);
  }
  // An out-of-range index or a non-list throws rather than reading past the vector.
  const J& operator[](std::size_t i) const {
    if (tipo != Lista || i >= a.size()) throw std::runtime_error("indice fuori lista");
    return a[i];
  }
  // Ha only searches o, so on anything but an object it returns false.
  bool Ha(const std::string& chiave) const {
    for (const auto& kv : o) {
      if (kv.first == chiave) return true;
    }
    return false;
  }
};

// Recursive-descent reader over the whole text, with i_ as the single cursor that every step
// advances.
class LettoreJson {
 public:
  explicit LettoreJson(std::string t) : t_(std::move(t)) {}
  // A document must be one value followed only by whitespace, and any trailing text is an error.
  J Documento() {
    J v = Valore();
    Spazi();
    if (i_ != t_.size()) Errore("testo dopo il documento");
    return v;
  }

 private:
  // The message carries the cursor position so a failing test shows where the text broke.
  [[noreturn]] void Errore(const std::string& m) {
    throw std::runtime_error(m + " alla posizione " + std::to_string(i_));
  }
  void Spazi() {
    while (i_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[i_]))) ++i_;
  }
  // Skips whitespace and peeks at the next character without consuming it.
  char Prossimo() {
    Spazi();
    if (i_ >= t_.size()) Errore("fine inattesa");
    return t_[i_];
  }
  // Consumes one expected character after whitespace, or fails.
  void Atteso(char c) {
    if (Prossimo() != c) Errore(std::string("atteso ") + c);
    ++i_;
  }
  std::string Stringa() {
    Atteso('"');
    std::string r;
    while (true) {
      if (i_ >= t_.size()) Errore("stringa aperta");
      const char c = t_[i_++];
      if (c == '"') return r;
      // Raw control characters are rejected inside strings, as JSON requires them to be escaped.
      if (static_cast<unsigned char>(c) < 0x20) Errore("carattere di controllo nella stringa");
      if (c != '\\') {
        r += c;
        continue;
      }
      if (i_ >= t_.size()) Errore("escape aperto");
      const char e = t_[i_++];
      switch (e) {
        case '"':
          r += '"';
          break;
        case '\\':
          r += '\\';
          break;
        case '/':
          r += '/';
          break;
        case 'n':
          r += '\n';
          break;
        case 't':
          r += '\t';
          break;
        case 'r':
          r += '\r';
          break;
        case 'b':
          r += '\b';
          break;
        case 'f':
          r += '\f';
          break;
        case 'u': {
          if (i_ + 4 > t_.size()) Errore("escape \\u corto");
          const unsigned cp = static_cast<unsigned>(std::stoul(t_.substr(i_, 4), nullptr, 16));
          i_ += 4;
          if (cp < 0x80) {
            r += static_cast<char>(cp);
          } else if (cp < 0x800) {
            r += static_cast<char>(0xC0 | (cp >> 6));
            r += static_cast<char>(0x80 | (cp & 0x3F));
          } else {
            r += static_cast<char>(0xE0 | (cp >> 12));
            r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            r += static_cast<char>(0x80 | (cp & 0x3F));
          }
          break;
        }
        default:
          Errore("escape sconosciuto");
      }
    }
  }
  J Valore() {
    J v;
    const char c = Prossimo();
    if (c == '{') {
      v.tipo = J::Oggetto;
      ++i_;
      // {} is handled before the loop, because the loop always expects a key.
      if (Prossimo() == '}') {
        ++i_;
        return v;
      }
      while (true) {
        std::string k = Stringa();
        Atteso(':');
        // Keys and values are kept in document order, which the by-index checks rely on.
        v.o.emplace_back(std::move(k), Valore());
        if (Prossimo() == ',') {
          ++i_;
          continue;
        }
        Atteso('}');
        return v;
      }
    }
    if (c == '[') {
      v.tipo = J::Lista;
      ++i_;
      if (Prossimo() == ']') {
        ++i_;
        return v;
      }
      while (true) {
        v.a.push_back(Valore());
        if (Prossimo() == ',') {
          ++i_;
          continue;
        }
        Atteso(']');
        return v;
      }
    }
    if (c == '"') {
      v.tipo = J::Testo;
      v.s = Stringa();
      return v;
    }
    for (const auto& [parola, tipo, b] :
         {std::tuple{"true", J::Booleano, true}, std::tuple{"false", J::Booleano, false},
          std::tuple{"null", J::Nullo, false}}) {
      // The literals are matched as a prefix at the cursor.
      if (t_.compare(i_, std::strlen(parola), parola) == 0) {
        i_ += std::strlen(parola);
        v.tipo = tipo;
        v.b = b;
        return v;
      }
    }
    const std::size_t inizio = i_;
    // Numbers are scanned as a loose run of digits and . e E + - characters. stod must then
    // consume the whole run, so "1-2" is scanned but stops after "1" and is rejected.
    if (i_ < t_.size() && t_[i_] == '-') ++i_;
    while (i_ < t_.size() && (std::isdigit(static_cast<unsigned char>(t_[i_])) ||
                              std::strchr(".eE+-", t_[i_]) != nullptr)) {
      ++i_;
    }
    // An empty run, or a lone minus sign, is not a value.
    if (inizio == i_ || (t_[inizio] == '-' && i_ == inizio + 1)) Errore("valore sconosciuto");
    std::size_t usati = 0;
    v.tipo = J::Numero;
    v.n = std::stod(t_.substr(inizio, i_ - inizio), &usati);
    if (usati != i_ - inizio) Errore("numero malformato");
    return v;
  }

  std::string t_;
  std::size_t i_ = 0;
};

J Leggi(const std::string& testo) {
  return LettoreJson(testo).Documento();
}

// ---------------------------------------------------------------------------
// The program around a system the tests write.

class Proprietario : public TProprietarioSemplice {
 public:
  // Both folders are the test folder. Finestra points at the owner's own member, which lives as
  // long as the owner does.
  explicit Proprietario(const std::filesystem::path& cartella)
      : TProprietarioSemplice(cartella, cartella) {
    Finestra = &classe;
  }
  T_RicercaConcorso classe;
};

using CartelleUtenteDiProva = calvendo::test::TCartelleUtenteDiProva;

int Quanti(const T_Colonna& c, std::uint8_t segno) {
  int n = 0;
  // Counts over Segni positions 1 to 20, the same range the stats test uses.
  for (std::size_t p = 1; p <= 20; ++p) n += c.Segni[p] == segno;
  return n;
}

// 9 matches played (5 + 3 + 1), developed at 8.
const char* const kPronostico = "1X 1X 2 1X2 1 . 1 X 1 . . . 0-0+A . .";

// A system on kPronostico whose "Numero di Segni" accepts two or three "1".
void PreparaSistema(T_Sistema& s, Proprietario& o) {
  // The system develops kPronostico into columns of 8, and its sign condition accepts two or three
  // "1".
  s.Pronostico = P(kPronostico);
  s.Elaborazione.LunghezzaColonna = 8;
  // The dynamic_cast on a reference throws if list entry 1 is not a T_NumeroDiSegni.
  auto& segni = dynamic_cast<T_NumeroDiSegni&>(*o.Condizionamenti->Gestore.ListaCondizioni[1]);
  // Set 0 is the "1" set, and values 2 and 3 are marked accepted.
  for (int v : {2, 3}) segni.Quantita(0).ImpostaStato(true, v, kAccettato);
}

// A configuration and an archive of the test folder.
struct FileDiProva {
  std::filesystem::path configurazione, archivio;
};
// Writes an archive with a single contest and a configuration that prices each settina at costo.
// Returns both paths for --config and --archive.
FileDiProva ScriviConfigurazioneEArchivio(const TCartellaTemporanea& dir, double costo) {
  T_ArchivioColonne a(dir.Percorso());
  // The archive starts empty, so it holds only the contest inserted here.
  a.CancellaLista();
  T_Concorso k;
  k.Numero = 1;
  k.Colonna = P("1 X 2 1 X 2 1 X 2 1 X 2 0-0 A A");
  a.Inserisci(k);
  EXPECT_TRUE(a.Salva());
  TConfigurazione c;
  c.CostoColonna = costo;
  c.AccorpamentoAut = false;  // priced column by column
  // The configuration is saved together with the archive it refers to.
  EXPECT_TRUE(c.Salva(dir / "prova.Cfg", a));
  return {dir / "prova.Cfg", dir.Percorso() / kNomeFileArchivio};
}

// Returns the rest of the line after the label. For example, "Costo: 12.00 euro" with the label
// "Costo: " gives "12.00 euro". A missing label returns a marker that no expectation equals, so
// the failure message names the label.
std::string Riga(const std::string& testo, const std::string& etichetta) {
  const auto i = testo.find(etichetta);
  if (i == std::string::npos) return "(manca " + etichetta + ")";
  return testo.substr(i + etichetta.size(), testo.find('\n', i) - i - etichetta.size());
}

// Two decimals, the form the command prints prices in.
std::string Euro(double v) {
  std::ostringstream o;
  o << std::fixed << std::setprecision(2) << v;
  return o.str();
}

// The bytes of a file.
std::string Contenuto(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream o;
  o << in.rdbuf();
  return o.str();
}

// The columns of a column file, as stored.
std::vector<T_Colonna> ColonneDelFile(const std::filesystem::path& p, int lunghezza) {
  TAmbienteColonneFisso amb;
  // The reader needs the column length to parse the file.
  amb.Lunghezza = lunghezza;
  T_GestoreListaColonne letta(amb);
  EXPECT_TRUE(letta.CaricaDaPercorso(p)) << p;
  return Colonne(letta);
}

// All marks of a inside b.
bool Contenuta(const T_Colonna& a, const T_Colonna& b) {
  for (int pos : kPosizioniPartite) {
    if ((a.Maschera(pos) & ~b.Maschera(pos)) != 0) return false;
  }
  return true;
}

}  // namespace

TEST(CliSistema, DevelopKeepsTheColumnsOfTheSystemsOwnDevelopment) {
  struct Caso {
    const char* nome;
    bool usaCondizionamenti;
    bool attivo;
    bool filtra;  // the sign condition judges the columns
  };
  // Only the first case lets the condition judge columns. The other two switch it off either
  // system-wide or on the condition itself.
  const Caso casi[] = {
      {"condizione attiva", true, true, true},
      {"condizionamenti spenti", false, true, false},
      {"condizione disattivata", true, false, false},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    TCartellaTemporanea dir;
    CartelleUtenteDiProva utente(dir.Percorso());
    const FileDiProva file = ScriviConfigurazioneEArchivio(dir, 0.5);
    Proprietario o(dir.Percorso());
    T_Sistema s(o);
    PreparaSistema(s, o);
    s.Elaborazione.UsaCondizionamenti = caso.usaCondizionamenti;
    // The condition's own switch, separate from the system's UsaCondizionamenti.
    o.Condizionamenti->Gestore.ListaCondizioni[1]->Attivo = caso.attivo;
    s.NomeSistema = (dir / "prova.Bvs").string();
    ASSERT_TRUE(s.Salva());

    // The system's own development, in the test's program.
    ASSERT_TRUE(s.Sviluppa());
    const std::vector<T_Colonna> attese = Colonne(s.ListaColonne);

    // Independently: every column of the forecast, those with two or three "1".
    const std::vector<T_Colonna> tutte = Elenco(P(kPronostico), 8);
    std::size_t filtrate = 0;
    double settine = 0;
    for (const T_Colonna& c : tutte) {
      const int uno = Quanti(c, kSegno1);
      // Columns with other than two or three "1" are counted as filtered, and only when the
      // condition is actually judging.
      if (caso.filtra && uno != 2 && uno != 3) {
        ++filtrate;
      } else {
        // The price is counted in settine: each kept column of 8 counts as the number of columns
        // of 7 it contains.
        settine += static_cast<double>(ContaColonne(c, 7));
      }
    }
    // The system's own development must keep exactly the columns the independent count keeps.
    ASSERT_EQ(attese.size(), tutte.size() - filtrate);
    if (caso.filtra) {
      ASSERT_GT(filtrate, 0u);
    }

    const auto uscita = dir / "uscita.Bcl";
    // The development gets its configuration and archive explicitly, so the cost per settina is
    // the 0.5 written above.
    const Esito e = Esegui({"develop", s.NomeSistema, "-o", uscita.string(), "--config",
                            file.configurazione.string(), "--archive", file.archivio.string()});
    ASSERT_EQ(e.stato, 0) << e.err;
    EXPECT_EQ(e.err, "");
    EXPECT_EQ(Riga(e.out, "Colonne iniziali: "), std::to_string(tutte.size()));
    EXPECT_EQ(Riga(e.out, "Colonne sviluppate: "), std::to_string(attese.size()));
    EXPECT_EQ(Riga(e.out, "Colonne filtrate: "), std::to_string(filtrate));
    // No automatic reduction, no reduced count.
    EXPECT_EQ(e.out.find("Colonne ridotte"), std::string::npos) << e.out;
    EXPECT_NE(e.out.find("Tempo trascorso: "), std::string::npos) << e.out;
    // The price of a settina comes from the given configuration.
    EXPECT_EQ(Riga(e.out, "Costo: "), Euro(settine * 0.5) + " euro");

    TAmbienteColonneFisso amb;
    amb.Lunghezza = 8;
    T_GestoreListaColonne letta(amb);
    ASSERT_TRUE(letta.CaricaDaPercorso(uscita));
    // The file written with -o must hold the system's columns in the same order.
    EXPECT_EQ(Colonne(letta), attese);
  }
}

TEST(CliSistema, DevelopWithAutomaticReductionReportsAndPricesWhatItSaves) {
  struct Caso {
    const char* nome;
    bool usaCondizionamenti;
  };
  // With conditions the development is at the guaranteed length (8) and the
  // reduction covers the accepted columns with columns of 7; without, the
  // development is at 7 and the reduction covers every column of 8.
  const Caso casi[] = {{"con condizione", true}, {"senza condizionamenti", false}};
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    TCartellaTemporanea dir;
    CartelleUtenteDiProva utente(dir.Percorso());
    const FileDiProva file = ScriviConfigurazioneEArchivio(dir, 0.5);
    Proprietario o(dir.Percorso());
    T_Sistema s(o);
    PreparaSistema(s, o);
    s.Elaborazione.UsaCondizionamenti = caso.usaCondizionamenti;
    // Columns of 7, with 8 right matches to guarantee and automatic reduction on. Twenty attempts
    // keep the run short.
    s.Elaborazione.LunghezzaColonna = 7;
    s.Elaborazione.PartiteDaIndovinare = 8;
    s.Elaborazione.UsaAutoriduzione = true;
    s.Elaborazione.Avanzate.TentativiDiOttimizzazione = 20;
    s.NomeSistema = (dir / "prova.Bvs").string();
    ASSERT_TRUE(s.Salva());
    ASSERT_TRUE(s.Sviluppa()) << s.UltimoErrore;
    const std::vector<T_Colonna> ridotte = Colonne(s.ListaColonne);

    // Independently: the columns the development examines and keeps, and
    // the columns the reduction must cover.
    const int lunghezzaSviluppo = caso.usaCondizionamenti ? 8 : 7;
    const std::vector<T_Colonna> esaminate = Elenco(P(kPronostico), lunghezzaSviluppo);
    std::vector<T_Colonna> tenute;
    for (const T_Colonna& c : esaminate) {
      const int uno = Quanti(c, kSegno1);
      if (!caso.usaCondizionamenti || uno == 2 || uno == 3) tenute.push_back(c);
    }
    const std::vector<T_Colonna> obiettivi =
        caso.usaCondizionamenti ? tenute : Elenco(P(kPronostico), 8);
    ASSERT_FALSE(ridotte.empty());
    // The reduction must save columns: fewer than the development kept.
    ASSERT_LT(ridotte.size(), tenute.size());
    for (const T_Colonna& obiettivo : obiettivi) {
      // Each target must contain at least one whole reduced column.
      EXPECT_TRUE(std::any_of(ridotte.begin(), ridotte.end(), [&](const T_Colonna& r) {
        return Contenuta(r, obiettivo);
      })) << cli::ScriviColonna(obiettivo);
    }
    double settine = 0;
    // The saved columns have length 7, so each one counts as a single settina here.
    for (const T_Colonna& c : ridotte) settine += static_cast<double>(ContaColonne(c, 7));

    const auto uscita = dir / "uscita.Bcl";
    const Esito e = Esegui({"develop", s.NomeSistema, "-o", uscita.string(), "--config",
                            file.configurazione.string(), "--archive", file.archivio.string()});
    ASSERT_EQ(e.stato, 0) << e.err;
    EXPECT_EQ(e.err, "");
    EXPECT_EQ(Riga(e.out, "Colonne iniziali: "), std::to_string(esaminate.size()));
    EXPECT_EQ(Riga(e.out, "Colonne sviluppate: "), std::to_string(tenute.size()));
    EXPECT_EQ(Riga(e.out, "Colonne filtrate: "), std::to_string(esaminate.size() - tenute.size()));
    // The reduced count appears only when automatic reduction is on.
    EXPECT_EQ(Riga(e.out, "Colonne ridotte: "), std::to_string(ridotte.size()));
    EXPECT_NE(e.out.find("Tempo trascorso: "), std::string::npos) << e.out;
    // The price is that of the saved columns, not of the developed ones.
    EXPECT_EQ(Riga(e.out, "Costo: "), Euro(settine * 0.5) + " euro");
    // The output file must hold the reduced columns, read back at length 7.
    EXPECT_EQ(ColonneDelFile(uscita, 7), ridotte);
  }
}

TEST(CliSistema, DevelopWritesOnlyWhereTheUserSays) {
  TCartellaTemporanea dir;
  CartelleUtenteDiProva utente(dir.Percorso());
  const FileDiProva file = ScriviConfigurazioneEArchivio(dir, 0.5);
  Proprietario o(dir.Percorso());
  T_Sistema s(o);
  PreparaSistema(s, o);
  // The system asks for its columns to be saved over a file of the user's.
  const auto privato = dir / "privato.Bcl";
  // The system asks for its columns to be saved automatically into privato.
  s.Elaborazione.SalvaAutomaticamente = true;
  s.Elaborazione.FileDestinatario = privato.string();
  s.NomeSistema = (dir / "prova.Bvs").string();
  ASSERT_TRUE(s.Salva());
  const std::string contenuto = "non sono colonne, e non sono del sistema\n";
  std::ofstream(privato, std::ios::binary) << contenuto;
  namespace fs = std::filesystem;
  // Owner read and write only, so the check below can tell that the command left the file's
  // permissions alone.
  fs::permissions(privato, fs::perms::owner_read | fs::perms::owner_write);
  const std::string avviso =
      "calvendo-cli: avviso: il sistema chiede il salvataggio automatico delle colonne in " +
      privato.string() + ": ignorato, usare -o\n";

  const auto uscita = dir / "uscita.Bcl";
  const std::vector<std::string> base = {"develop",   s.NomeSistema,
                                         "--config",  file.configurazione.string(),
                                         "--archive", file.archivio.string()};
  // Both with and without -o, the command must warn, leave privato untouched, and still succeed.
  for (const bool conUscita : {true, false}) {
    SCOPED_TRACE(conUscita ? "con -o" : "senza -o");
    std::vector<std::string> arg = base;
    if (conUscita) arg.insert(arg.end(), {"-o", uscita.string()});
    const Esito e = Esegui(arg);
    ASSERT_EQ(e.stato, 0) << e.err;
    EXPECT_EQ(e.err, avviso);
    EXPECT_TRUE(Contenuto(privato) == contenuto) << "il file privato e' cambiato";
    EXPECT_EQ(fs::status(privato).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    if (conUscita) {
      // With -o, the output file holds as many columns as the report says were developed.
      EXPECT_EQ(std::to_string(ColonneDelFile(uscita, 8).size()),
                Riga(e.out, "Colonne sviluppate: "));
    }
  }
}

TEST(CliSistema, DevelopOfATruncatedSourceFileFailsAndWritesNothing) {
  TCartellaTemporanea dir;
  CartelleUtenteDiProva utente(dir.Percorso());
  const FileDiProva file = ScriviConfigurazioneEArchivio(dir, 0.5);
  const auto sorgente = dir / "sorgente.Bcl";
  // Every column of 8 of the forecast becomes the source file of the system.
  const std::vector<T_Colonna> colonne = Elenco(P(kPronostico), 8);
  {
    TAmbienteColonneFisso amb;
    amb.Lunghezza = 8;
    T_GestoreListaColonne l(amb);
    for (const T_Colonna& c : colonne) l.AggiungiColonna(c);
    ASSERT_TRUE(l.SalvaSuFile(sorgente));
  }
  Proprietario o(dir.Percorso());
  T_Sistema s(o);
  PreparaSistema(s, o);
  // Conditions are off and the source is the file, so the development must reproduce the file's
  // columns.
  s.Elaborazione.UsaCondizionamenti = false;
  s.Sorgente.Provenienza = kProvenienzaFile;
  s.Sorgente.FileSorgente = sorgente.string();
  s.NomeSistema = (dir / "prova.Bvs").string();
  ASSERT_TRUE(s.Salva());
  const auto uscita = dir / "uscita.Bcl";
  const std::vector<std::string> arg = {"develop",   s.NomeSistema,
                                        "-o",        uscita.string(),
                                        "--config",  file.configurazione.string(),
                                        "--archive", file.archivio.string()};

  // The whole file develops into its own columns.
  Esito e = Esegui(arg);
  ASSERT_EQ(e.stato, 0) << e.err;
  ASSERT_EQ(ColonneDelFile(uscita, 8), colonne);
  // The output of the good run, kept to prove that the failing run writes nothing over it.
  const std::string prima = Contenuto(uscita);

  // The same file ending in part of a column is not a column file.
  std::ofstream(sorgente, std::ios::binary | std::ios::app) << std::string(13, '\x01');
  e = Esegui(arg);
  EXPECT_EQ(e.stato, 2);
  EXPECT_EQ(e.out, "");
  EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << e.err;
  EXPECT_NE(e.err.find("Impossibile Caricare il File Colonnare"), std::string::npos) << e.err;
  // The failed run must leave the earlier output byte for byte.
  EXPECT_TRUE(Contenuto(uscita) == prima) << "il file di uscita e' cambiato";
}

TEST(CliSistema, ShowArchiveAsJsonGivesEveryFieldOfEveryContest) {
  TCartellaTemporanea dir;
  T_ArchivioColonne a(dir.Percorso());
  a.CancellaLista();
  T_Concorso primo;
  primo.Data = DataDaGiorno(2021, 5, 9);
  primo.Numero = 18;
  primo.Colonna = P("1 X 2 1 X 2 1 X 2 1 X 2 0-0 3-2 A");
  primo.Quote.Montepremi = 1234567.5;
  primo.Quote.Quota = 89012.25;
  primo.Quote.Vincitori = 3;
  // The reserved bytes must come out as lowercase hex, two digits per byte, zeros included.
  primo.Quote.Riservato1[0] = 0xAB;
  primo.Quote.Riservato2[3] = 0x01;
  // Match 1 with its goals, match 7 without, match 13 (an exact score).
  T_PartitaConcorso& p1 = primo.Schedina[static_cast<std::size_t>(PosizioneDiPartita(1))];
  // A team name given as UTF-8 bytes must come back unchanged.
  p1.SquadraCasa.Imposta("Forl\xC3\xAC");
  p1.SquadraFuori.Imposta("Chievo");
  p1.GolCasa = 2;
  p1.GolFuori = 1;
  p1.GolPresenti = 1;
  T_PartitaConcorso& p7 = primo.Schedina[static_cast<std::size_t>(PosizioneDiPartita(7))];
  p7.SquadraCasa.Imposta("Lecco");
  p7.SquadraFuori.Imposta("Como");
  T_PartitaConcorso& p13 = primo.Schedina[static_cast<std::size_t>(PosizioneDiPartita(13))];
  p13.SquadraCasa.Imposta("Inter");
  p13.SquadraFuori.Imposta("Milan");
  p13.GolCasa = 3;
  p13.GolFuori = 2;
  p13.GolPresenti = 1;
  a.Inserisci(primo);
  T_Concorso secondo;
  secondo.Data = DataDaGiorno(2021, 5, 16);
  secondo.Numero = 19;
  secondo.Colonna = P("X X X X X X X X X X X X A A 0-0");
  a.Inserisci(secondo);
  ASSERT_TRUE(a.Salva());
  const std::string nome = (dir / kNomeFileArchivio).string();

  const Esito e = Esegui({"show", nome, "--json"});
  ASSERT_EQ(e.stato, 0) << e.err;
  EXPECT_EQ(e.err, "");
  // The option may come first as well.
  EXPECT_EQ(Esegui({"show", "--json", nome}).out, e.out);
  // J throws on a missing key or index, and the catch turns that into a failure message that
  // includes the output.
  try {
    const J d = Leggi(e.out);
    EXPECT_EQ(d["Tipo"].s, "archivio");
    EXPECT_EQ(d["NumeroConcorsi"].n, 2);
    ASSERT_EQ(d["Concorsi"].a.size(), 2u);
    const J& k = d["Concorsi"][0];
    EXPECT_EQ(k["Anno"].n, 2021);
    EXPECT_EQ(k["Numero"].n, 18);
    // The date is printed as day/month/year. DataGiorni gives the stored day number itself.
    EXPECT_EQ(k["Data"].s, "09/05/2021");
    EXPECT_EQ(k["DataGiorni"].n, primo.Data);
    EXPECT_EQ(k["Colonna"].s, "1 X 2 1 X 2 1 X 2 1 X 2 0-0 3-2 A");
    EXPECT_EQ(k["Quote"]["Montepremi"].n, 1234567.5);
    EXPECT_EQ(k["Quote"]["Quota"].n, 89012.25);
    EXPECT_EQ(k["Quote"]["Vincitori"].n, 3);
    EXPECT_EQ(k["Quote"]["Riservato1"].s, "ab00000000000000");
    EXPECT_EQ(k["Quote"]["Riservato2"].s, "00000001");
    const J& schedina = k["Schedina"];
    ASSERT_EQ(schedina.a.size(), 15u);
    // The ticket lists the 15 matches numbered 1 to 15 in order.
    for (std::size_t i = 0; i < 15; ++i) EXPECT_EQ(schedina[i]["Partita"].n, i + 1);
    EXPECT_EQ(schedina[0]["Casa"].s, "Forl\xC3\xAC");
    EXPECT_EQ(schedina[0]["FuoriCasa"].s, "Chievo");
    EXPECT_TRUE(schedina[0]["GolPresenti"].b);
    EXPECT_EQ(schedina[0]["GolCasa"].n, 2);
    EXPECT_EQ(schedina[0]["GolFuori"].n, 1);
    EXPECT_EQ(schedina[6]["Casa"].s, "Lecco");
    EXPECT_EQ(schedina[6]["FuoriCasa"].s, "Como");
    EXPECT_FALSE(schedina[6]["GolPresenti"].b);
    EXPECT_EQ(schedina[12]["Casa"].s, "Inter");
    EXPECT_EQ(schedina[12]["GolCasa"].n, 3);
    EXPECT_EQ(schedina[12]["GolFuori"].n, 2);
    // Matches with no names set give empty strings, not missing keys.
    EXPECT_EQ(schedina[1]["Casa"].s, "");

    const J& k2 = d["Concorsi"][1];
    EXPECT_EQ(k2["Numero"].n, 19);
    EXPECT_EQ(k2["Data"].s, "16/05/2021");
    EXPECT_EQ(k2["Colonna"].s, "X X X X X X X X X X X X A A 0-0");
    EXPECT_EQ(k2["Quote"]["Montepremi"].n, 0);
    EXPECT_EQ(k2["Quote"]["Vincitori"].n, 0);
    EXPECT_EQ(k2["Schedina"][0]["Casa"].s, "");
  } catch (const std::exception& ex) {
    FAIL() << ex.what() << "\n" << e.out;
  }
}

TEST(CliSistema, DevelopReadsTheUsersConfigurationWhenNoneIsGiven) {
  TCartellaTemporanea dir;
  CartelleUtenteDiProva utente(dir.Percorso());
  Proprietario o(dir.Percorso());
  T_Sistema s(o);
  PreparaSistema(s, o);
  s.NomeSistema = (dir / "prova.Bvs").string();
  ASSERT_TRUE(s.Salva());
  ASSERT_TRUE(s.Sviluppa());
  double settine = 0;
  for (const T_Colonna& c : Colonne(s.ListaColonne))
    settine += static_cast<double>(ContaColonne(c, 7));
  // The default settings price columns longer than 7 on their merged list.
  TAmbienteColonneFisso predefinito;
  predefinito.Lunghezza = 8;
  T_GestoreListaColonne copia(predefinito);
  // The merged price is computed on a copy of the developed list in a length-8 environment.
  copia.Copia(s.ListaColonne.First);
  const double costoPredefinito = copia.CalcolaCosto();

  // No configuration file: the defaults, 1 euro a settina, merged pricing.
  Esito e = Esegui({"develop", s.NomeSistema});
  ASSERT_EQ(e.stato, 0) << e.err;
  // Without a configuration, the price is the merged list's price, not settine times a cost.
  EXPECT_EQ(Riga(e.out, "Costo: "), Euro(costoPredefinito) + " euro");
  EXPECT_EQ(Riga(e.out, "Colonne sviluppate: "), std::to_string(s.ListaColonne.NumeroDiColonne));

  // The configuration of the user's configuration folder.
  const auto cartella = dir / "config" / "Quorvane" / "Quorvane Calvendo";
  std::filesystem::create_directories(cartella);
  TConfigurazione c;
  c.CostoColonna = 3;
  c.AccorpamentoAut = false;
  // The configuration is saved with an empty archive.
  ASSERT_TRUE(c.Salva(TConfigurazione::NomeFile(cartella), T_ArchivioColonne()));
  e = Esegui({"develop", s.NomeSistema});
  ASSERT_EQ(e.stato, 0) << e.err;
  // The user's configuration sets 3 per settina and turns merging off, so the price becomes
  // settine times 3.
  EXPECT_EQ(Riga(e.out, "Costo: "), Euro(settine * 3) + " euro");
}

TEST(CliSistema, JsonWriterEscapesAndConverts) {
  const std::pair<std::string, std::string> testi[] = {
      {"semplice", "\"semplice\""},         {"Ch\"ievo\\", "\"Ch\\\"ievo\\\\\""},
      {"a\nb\tc", "\"a\\nb\\tc\""},         {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
      {"Citt\xC3\xA0", "\"Citt\xC3\xA0\""},  // UTF-8 stays as it is
      {"Citt\xE0", "\"Citt\xC3\xA0\""},      // a Windows-1252 byte becomes UTF-8
      {"\x80", "\"\xE2\x82\xAC\""},          // the euro sign of Windows-1252
  };
  for (const auto& [testo, atteso] : testi) EXPECT_EQ(cli::StringaJson(testo), atteso);
  EXPECT_EQ(cli::NumeroJson(0.5), "0.5");
  EXPECT_EQ(cli::NumeroJson(-20), "-20");
  // Non-finite numbers are written as null, since JSON has no form for them.
  EXPECT_EQ(cli::NumeroJson(std::nan("")), "null");
  EXPECT_EQ(cli::NumeroJson(HUGE_VAL), "null");

  std::ostringstream out;
  // The writer must place commas and colons itself: the call sequence below contains none, and
  // reading the text back proves it well formed.
  cli::TScrittoreJson j(out);
  j.ApriOggetto();
  j.Campo("a", 1);
  j.Chiave("vuota");
  j.ApriLista();
  j.ChiudiLista();
  j.Chiave("l");
  j.ApriLista();
  j.Valore(true);
  j.Nullo();
  j.Valore("x");
  j.ChiudiLista();
  j.ChiudiOggetto();
  const J d = Leggi(out.str());
  EXPECT_EQ(d["a"].n, 1);
  EXPECT_TRUE(d["vuota"].a.empty());
  ASSERT_EQ(d["l"].a.size(), 3u);
  EXPECT_TRUE(d["l"][0].b);
  EXPECT_EQ(d["l"][1].tipo, J::Nullo);
  EXPECT_EQ(d["l"][2].s, "x");
}

TEST(CliSistema, ShowSystemAsJson) {
  TCartellaTemporanea dir;
  CartelleUtenteDiProva utente(dir.Percorso());
  Proprietario o(dir.Percorso());
  T_Sistema s(o);
  PreparaSistema(s, o);
  auto& segni = dynamic_cast<T_NumeroDiSegni&>(*o.Condizionamenti->Gestore.ListaCondizioni[1]);
  // Value 4 of the "1" set is put in recovery at level 2, alongside the accepted 2 and 3.
  segni.Quantita(0).ImpostaStato(true, 4, kRecupero, 2);
  s.NumeroConcorso = 42;
  PartitaSchedina(s.Schedina, 1).SquadraCasa.Imposta("Citt\xC3\xA0");
  PartitaSchedina(s.Schedina, 1).SquadraFuoriCasa.Imposta("Ch\"ievo");
  // Valori is indexed here from 1, while the JSON list starts at 0, so this entry appears as
  // Valori[0].
  s.Valori[1] = {50, 30, 20};
  s.Picchetto[11] = {1, 2, 3};  // match 7
  s.Commento = {"prima riga", "con\ttab"};
  s.Soci.UsaNomi = true;
  s.Soci.Lista.resize(1);
  s.Soci.Lista[0].Nome.Imposta("Rossi");
  // An element of "Gruppo Valori" on matches 2 and 13, accepting 10..20.5.
  auto valori = std::make_unique<T_CondValori>(o.Condizionamenti->Gestore);
  // Positions 2 and 21 are matches 2 and 13, per the comment above, and the JSON lists them by
  // match number.
  valori->Partite[2] = true;
  valori->Partite[21] = true;
  // A single interval of accepted values, from 10 to 20.5.
  valori->ValoriAmmessi.Dati[0] = {10, 20.5, 1, 0};
  valori->ValoriAmmessi.NumeroDiIntervalli = 1;
  valori->Attivo = false;  // stored, but it does not judge the development below
  auto& gruppo =
      dynamic_cast<T_CondizionatoreMultiplo&>(*o.Condizionamenti->Gestore.ListaCondizioni[8]);
  gruppo.Lista.AggiungeCondizione(std::move(valori));
  ASSERT_TRUE(s.Sviluppa());
  s.NomeSistema = (dir / "prova.BVS").string();  // the letter case does not matter
  ASSERT_TRUE(s.Salva());

  const Esito e = Esegui({"show", s.NomeSistema});
  ASSERT_EQ(e.stato, 0) << e.err;
  J d;
  // If the text does not parse, the test stops here, before any lookup can throw.
  ASSERT_NO_THROW(d = Leggi(e.out)) << e.out;
  try {
    EXPECT_EQ(d["Tipo"].s, "sistema");
    EXPECT_EQ(d["NumeroConcorso"].n, 42);
    EXPECT_EQ(d["Schedina"].a.size(), 15u);
    EXPECT_EQ(d["Schedina"][0]["Casa"].s, "Citt\xC3\xA0");
    EXPECT_EQ(d["Schedina"][0]["FuoriCasa"].s, "Ch\"ievo");
    EXPECT_EQ(d["Pronostico"].s, kPronostico);
    EXPECT_EQ(d["Valori"][0]["1"].n, 50);
    EXPECT_EQ(d["Valori"][0]["X"].n, 30);
    EXPECT_EQ(d["Valori"][0]["2"].n, 20);
    EXPECT_EQ(d["Picchetto"][6]["2"].n, 3);
    EXPECT_EQ(d["Elaborazione"]["LunghezzaColonna"].n, 8);
    EXPECT_EQ(d["Sorgente"]["NomeProvenienza"].s, "pronostico");
    ASSERT_EQ(d["Commento"].a.size(), 2u);
    EXPECT_EQ(d["Commento"][1].s, "con\ttab");
    EXPECT_TRUE(d["Soci"]["UsaNomi"].b);
    EXPECT_EQ(d["Soci"]["Lista"][0]["Nome"].s, "Rossi");
    // The links list has 26 entries, ending with the letter Z.
    EXPECT_EQ(d["Link"]["Links"].a.size(), 26u);
    EXPECT_EQ(d["Link"]["Links"][25]["Lettera"].s, "Z");

    // Every condition of the fixed list, in code order.
    const J& cond = d["Condizionamenti"];
    int esistenti = 0;
    // Empty slots of the condition list are skipped. The JSON holds one entry for each present
    // condition, in list order.
    for (const auto& c : o.Condizionamenti->Gestore.ListaCondizioni) {
      if (!c) continue;
      const J& x = cond[static_cast<std::size_t>(esistenti++)];
      EXPECT_EQ(x["Codice"].n, c->Codice);
      EXPECT_EQ(x["Nome"].s, c->Nome);
      EXPECT_TRUE(x.Ha("Attivo"));
    }
    EXPECT_EQ(cond.a.size(), static_cast<std::size_t>(esistenti));

    // "Numero di Segni": the "1" set holds 2 and 3 accepted, 4 in recovery.
    const J& uno = cond[0]["Punteggi"][0];
    EXPECT_EQ(uno["Nome"].s, segni.Quantita(0).Nome);
    const J& stati = uno["Punti"]["Stati"];
    ASSERT_EQ(stati.a.size(), 3u) << e.out.substr(0, 3000);
    // Each row is value, state and level. The states are the numbers the JSON gives for kAccettato
    // and kRecupero.
    const int attesi[3][3] = {{2, 1, 0}, {3, 1, 0}, {4, 2, 2}};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(stati[i]["Valore"].n, attesi[i][0]);
      EXPECT_EQ(stati[i]["Stato"].n, attesi[i][1]);
      EXPECT_EQ(stati[i]["Livello"].n, attesi[i][2]);
    }
    EXPECT_TRUE(uno["Punti"]["Usato"].b);
    // The second condition's first set has no states, so it gives an empty list.
    EXPECT_TRUE(cond[1]["Punteggi"][0]["Punti"]["Stati"].a.empty());

    // The group lists its elements; the new one is the last.
    const J& elementi = cond[7]["Elementi"];
    ASSERT_FALSE(elementi.a.empty());
    // The added element is appended at the end of the group.
    const J& el = elementi.a.back();
    EXPECT_EQ(el["Codice"].n, 36);
    EXPECT_FALSE(el["Attivo"].b);
    ASSERT_EQ(el["Partite"].a.size(), 2u);
    EXPECT_EQ(el["Partite"][0].n, 2);
    EXPECT_EQ(el["Partite"][1].n, 13);
    EXPECT_EQ(el["ValoriAmmessi"]["NumeroDiIntervalli"].n, 1);
    EXPECT_EQ(el["ValoriAmmessi"]["Intervalli"][0]["Min"].n, 10);
    EXPECT_EQ(el["ValoriAmmessi"]["Intervalli"][0]["Max"].n, 20.5);

    // The developed columns saved with the system.
    const std::vector<T_Colonna> colonne = Colonne(s.ListaColonne);
    ASSERT_FALSE(colonne.empty());
    // The column count and the first column must match the developed list saved with the system.
    EXPECT_EQ(d["Colonne"]["Numero"].n, static_cast<double>(colonne.size()));
    ASSERT_EQ(d["Colonne"]["Elenco"].a.size(), colonne.size());
    EXPECT_EQ(d["Colonne"]["Elenco"][0].s, cli::ScriviColonna(colonne.front()));
  } catch (const std::exception& ex) {
    FAIL() << ex.what();
  }
}

TEST(CliSistema, ShowTicketAndConfigurationAsJson) {
  TCartellaTemporanea dir;
  T_Schedina schedina{};
  PartitaSchedina(schedina, 13).SquadraCasa.Imposta("Inter");
  PartitaSchedina(schedina, 13).SquadraFuoriCasa.Imposta("Forl\xC3\xAC");
  // The ticket is saved with contest number 7.
  ASSERT_TRUE(SalvaFileSchedina(dir / "s.Bsc", 7, schedina));
  // A copy under a different name and extension must be recognised as a ticket too.
  std::filesystem::copy_file(dir / "s.Bsc", dir / "ULTIMA.TSC");
  for (const char* nome : {"s.Bsc", "ULTIMA.TSC"}) {
    const Esito e = Esegui({"show", (dir / nome).string()});
    ASSERT_EQ(e.stato, 0) << e.err;
    try {
      const J d = Leggi(e.out);
      EXPECT_EQ(d["Tipo"].s, "schedina");
      EXPECT_EQ(d["NumeroConcorso"].n, 7);
      ASSERT_EQ(d["Partite"].a.size(), 15u);
      EXPECT_EQ(d["Partite"][12]["Partita"].n, 13);
      EXPECT_EQ(d["Partite"][12]["Casa"].s, "Inter");
      EXPECT_EQ(d["Partite"][12]["FuoriCasa"].s, "Forl\xC3\xAC");
      EXPECT_EQ(d["Partite"][0]["Casa"].s, "");
    } catch (const std::exception& ex) {
      FAIL() << ex.what() << "\n" << e.out;
    }
  }

  TConfigurazione c;
  c.CostoColonna = 0.75;
  c.DatiRicevitoria.Citta.Imposta("Forl\xC3\xAC");
  c.Proxy.Porta = 8080;
  c.ValutazioneCompletaCnd = true;
  c.Microgame.UserID.Imposta("utente");
  c.Microgame.Password = "segreto";
  ASSERT_TRUE(c.Salva(dir / "QuorvaneCalv.Cfg", T_ArchivioColonne()));
  const Esito e = Esegui({"show", (dir / "QuorvaneCalv.Cfg").string()});
  ASSERT_EQ(e.stato, 0) << e.err;
  try {
    const J d = Leggi(e.out);
    EXPECT_EQ(d["Tipo"].s, "configurazione");
    EXPECT_EQ(d["CostoColonna"].n, 0.75);
    EXPECT_EQ(d["DatiRicevitoria"]["Citta"].s, "Forl\xC3\xAC");
    EXPECT_EQ(d["Proxy"]["Porta"].n, 8080);
    EXPECT_TRUE(d["ValutazioneCompletaCnd"].b);
    EXPECT_EQ(d["Microgame"]["UserID"].s, "utente");
    // The password field is left out of the JSON.
    EXPECT_FALSE(d["Microgame"].Ha("Password"));
    // The reserved bytes are written as hex, two characters per byte.
    EXPECT_EQ(d["Riservato"].s.size(), 2 * c.Riservato.size());
    EXPECT_TRUE(d["InfoStatistiche"]["ClasseDiConcorsi"].Ha("Anno"));
    EXPECT_EQ(d["FontCondizioni"]["Nome"].s, c.FontCondizioni.Nome.Testo());
  } catch (const std::exception& ex) {
    FAIL() << ex.what() << "\n" << e.out;
  }
  // The password's value must appear nowhere in the output.
  EXPECT_EQ(e.out.find("segreto"), std::string::npos);
}

TEST(CliSistema, BadInputIsOneItalianLineAndStatusTwo) {
  TCartellaTemporanea dir;
  CartelleUtenteDiProva utente(dir.Percorso());
  Proprietario o(dir.Percorso());
  T_Sistema s(o);
  PreparaSistema(s, o);
  s.NomeSistema = (dir / "buono.Bvs").string();
  ASSERT_TRUE(s.Salva());
  const std::string buono = s.NomeSistema;
  // The same system cut inside its conditions, and after its first record.
  std::filesystem::copy_file(buono, dir / "tronco.Bvs");
  std::filesystem::resize_file(dir / "tronco.Bvs", 4 + 4 + 1860 + 40 + 480 + 50);
  std::filesystem::copy_file(buono, dir / "corto.Bvs");
  // A system file of only 6 bytes.
  std::filesystem::resize_file(dir / "corto.Bvs", 6);
  // Ticket and configuration files far shorter than their records.
  std::ofstream(dir / "corta.Bsc", std::ios::binary) << "1234567890";
  std::ofstream(dir / "corta.Cfg", std::ios::binary) << "1234567890";
  std::ofstream(dir / "testo.txt") << "niente";
  const std::string tronco = (dir / "tronco.Bvs").string();

  // The cases cover missing or damaged files, an unknown option, an option without its value, an
  // extra positional argument, a missing configuration or archive, an output folder that does not
  // exist, and two files given to show.
  const std::vector<std::vector<std::string>> casi = {
      {"develop"},
      {"develop", (dir / "manca.Bvs").string()},
      {"develop", tronco},
      {"develop", (dir / "corto.Bvs").string()},
      {"develop", buono, "--sconosciuta"},
      {"develop", buono, "-o"},
      {"develop", buono, "altro.Bvs"},
      {"develop", buono, "--config", (dir / "manca.Cfg").string()},
      {"develop", buono, "--config", (dir / "corta.Cfg").string()},
      {"develop", buono, "--archive", (dir / "manca.dat").string()},
      {"develop", buono, "-o", (dir / "non" / "esiste" / "x.Bcl").string()},
      {"show", (dir / "manca.Bvs").string()},
      {"show", tronco},
      {"show", (dir / "testo.txt").string()},
      {"show", (dir / "manca.Bsc").string()},
      {"show", (dir / "corta.Bsc").string()},
      {"show", (dir / "corta.Cfg").string()},
      {"show", buono, buono},
  };
  // Every failure must follow the same contract: status 2, nothing on stdout, and one prefixed
  // line on stderr.
  for (const auto& arg : casi) {
    const Esito e = Esegui(arg);
    std::string riga;
    for (const auto& a : arg) riga += a + " ";
    EXPECT_EQ(e.stato, 2) << riga;
    EXPECT_EQ(e.out, "") << riga;
    EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << riga << "\n" << e.err;
    EXPECT_EQ(e.err.rfind("calvendo-cli: ", 0), 0u) << e.err;
  }
  // The good system itself develops.
  EXPECT_EQ(Esegui({"develop", buono}).stato, 0);
}

// ---------------------------------------------------------------------------
// "stats": the system and one condition against the archive.

TEST(CliSistema, StatsAgreeWithDirectCountsOverTheArchiveAndTheForecast) {
  TCartellaTemporanea dir;
  CartelleUtenteDiProva utente(dir.Percorso());
  // Six contests; the forecast plays matches 1-3 and 7-9, so only those
  // signs count.
  const std::vector<T_Colonna> vincenti = {
      P("1 1 X 2 2 2 1 X 2 1 X 2 0-0 A A"), P("1 1 1 1 1 1 1 1 1 1 1 1 A A A"),
      P("X X X 1 1 1 2 2 2 1 1 1 A A A"),   P("1 X 2 X X X 1 X 2 X X X 0-0 A A"),
      P("2 2 2 2 2 2 2 2 1 2 2 2 A A A"),   P("1 2 X 1 1 1 X 1 2 1 1 1 A A A"),
  };
  T_ArchivioColonne a(dir.Percorso());
  a.CancellaLista();
  for (std::size_t i = 0; i < vincenti.size(); ++i) {
    T_Concorso k;
    // Contests are a week apart, numbered 1 to 6.
    k.Data = DataDaGiorno(2024, 1, 7) + 7 * static_cast<int>(i);
    k.Numero = static_cast<std::uint8_t>(i + 1);
    k.Colonna = vincenti[i];
    a.Inserisci(k);
  }
  ASSERT_TRUE(a.Salva());
  const std::string archivio = (dir.Percorso() / kNomeFileArchivio).string();

  Proprietario o(dir.Percorso());
  T_Sistema s(o);
  // All three signs are played on matches 1-3 and 7-9, plus one exact-score match, so columns of 7
  // use every played match.
  const char* const pronostico = "1X2 1X2 1X2 . . . 1X2 1X2 1X2 . . . 0-0+A . .";
  s.Pronostico = P(pronostico);
  s.Elaborazione.LunghezzaColonna = 7;
  auto& segni = dynamic_cast<T_NumeroDiSegni&>(*o.Condizionamenti->Gestore.ListaCondizioni[1]);
  for (int v : {2, 3}) segni.Quantita(0).ImpostaStato(true, v, kAccettato);
  s.NomeSistema = (dir / "stat.Bvs").string();
  o.SalvaComb = false;
  ASSERT_TRUE(s.Salva());

  // The "1" of each winning column on the played matches.
  const T_Colonna maschera = P(pronostico);
  std::vector<int> uni;
  for (const T_Colonna& v : vincenti) {
    int n = 0;
    // For example, the first winning column has 1 on matches 1, 2 and 7 among the played ones,
    // giving 3. Across the six columns the counts are 3, 6, 0, 2, 1 and 2.
    for (int p = 1; p <= 20; ++p) n += maschera.Segni[p] != 0 && v.Segni[p] == kSegno1;
    uni.push_back(n);
  }
  int vincite = 0;
  // Values 2 and 3 are accepted, so the counts above give 3 wins.
  for (int n : uni) vincite += n == 2 || n == 3;

  const Esito esame = Esegui({"stats", s.NomeSistema, "--archive", archivio, "--json"});
  ASSERT_EQ(esame.stato, 0) << esame.err;
  const J e = Leggi(esame.out);
  EXPECT_EQ(e["ConcorsiEsaminati"].n, 6);
  EXPECT_EQ(e["Vincite"].n, vincite);
  EXPECT_EQ(e["Condizioni"][0]["Condizione"].s, "1:1");

  const Esito analisi =
      Esegui({"stats", s.NomeSistema, "--archive", archivio, "--condition", "1", "--json"});
  ASSERT_EQ(analisi.stato, 0) << analisi.err;
  const J g = Leggi(analisi.out)["Grafici"][0];
  EXPECT_EQ(g["Nome"].s, "Segni 1");
  EXPECT_EQ(g["ConcorsiEsaminati"].n, 6);
  const std::vector<T_Colonna> colonne = Elenco(P(pronostico), 7);
  EXPECT_EQ(Leggi(analisi.out)["ColonneEsaminate"].n, static_cast<double>(colonne.size()));
  // Six played sign matches allow from 0 to 6 "1", one row each.
  for (int v = 0; v <= 6; ++v) {
    const J& riga = g["Valori"][static_cast<std::size_t>(v)];
    EXPECT_EQ(riga["Valore"].s, std::to_string(v));
    // The frequency counts archive contests with that many "1". Using the counts above, value 2
    // has frequency 2.
    EXPECT_EQ(riga["Frequenza"].n, std::count(uni.begin(), uni.end(), v)) << v;
    const auto integrale = std::count_if(colonne.begin(), colonne.end(), [&](const T_Colonna& c) {
      return Quanti(c, kSegno1) == v;
    });
    EXPECT_EQ(riga["Integrale"].n, static_cast<double>(integrale)) << v;
    // The single-condition count equals the full count for accepted values and is zero elsewhere.
    EXPECT_EQ(riga["CondSingolo"].n, v == 2 || v == 3 ? static_cast<double>(integrale) : 0.0);
    EXPECT_EQ(riga["Accettato"].b, v == 2 || v == 3);
  }

  // Errors: an unknown condition, a forecast the archive cannot be measured
  // on, the archive-only switch alone.
  const Esito ignota = Esegui({"stats", s.NomeSistema, "--archive", archivio, "--condition", "99"});
  EXPECT_EQ(ignota.stato, 2);
  EXPECT_NE(ignota.err.find("Condizione non trovata"), std::string::npos) << ignota.err;
  // Adding match 4 gives seven sign matches, which the condition analysis refuses.
  s.Pronostico = P("1X2 1X2 1X2 1 . . 1X2 1X2 1X2 . . . 0-0+A . .");
  ASSERT_TRUE(s.Salva());
  const Esito sette = Esegui({"stats", s.NomeSistema, "--archive", archivio, "--condition", "1"});
  EXPECT_EQ(sette.stato, 2);
  EXPECT_NE(sette.err.find("esattamente 6 segni"), std::string::npos) << sette.err;
  // --archive-only given alone, with no --archive, must fail with status 2.
  EXPECT_EQ(Esegui({"stats", s.NomeSistema, "--archive-only"}).stato, 2);
}
