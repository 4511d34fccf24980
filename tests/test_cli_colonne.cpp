// calvendo-cli columns: the operations between column files, the shuffler
// with its seed and the ordering of a system's columns by percentages, each
// checked on the files it writes against a direct computation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "cli/Comandi.h"
#include "document/Sistema.h"
#include "tests/Aiuti.h"

using namespace calvendo;
using calvendo::test::P;
using calvendo::test::TCartellaTemporanea;

namespace {

using TColonne = std::vector<T_Colonna>;

struct Esito {
  int stato;
  std::string out, err;
};

Esito Esegui(std::vector<std::string> arg) {
  std::ostringstream out, err;
  const int stato = cli::Esegui(arg, out, err);
  return {stato, out.str(), err.str()};
}

void ScriviFile(const std::filesystem::path& nome, const TColonne& colonne) {
  std::ofstream f(nome, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(colonne.data()),
          static_cast<std::streamsize>(colonne.size() * sizeof(T_Colonna)));
}

TColonne LeggiFile(const std::filesystem::path& nome) {
  std::ifstream f(nome, std::ios::binary);
  std::vector<char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  TColonne r(b.size() / sizeof(T_Colonna));
  std::memcpy(r.data(), b.data(), r.size() * sizeof(T_Colonna));
  return r;
}

const T_Colonna A = P("1 1 1 . . . 1 1 1 . . . 0-0 . .");
const T_Colonna B = P("X 1 1 . . . 1 1 1 . . . 0-0 . .");
const T_Colonna C = P("1 2 X 2 . . 2 2 1 . . . A . .");
const T_Colonna D = P("2 2 2 . . . X X X . . . 1-0 . .");

}  // namespace

TEST(CliColonne, OrAndXorWriteTheResultInOrder) {
  TCartellaTemporanea dir;
  // Repetitions inside both files and across them.
  const TColonne primo = {A, B, A, C};
  const TColonne secondo = {C, D, D, A, B, C};
  ScriviFile(dir / "p.Bcl", primo);
  ScriviFile(dir / "s.Bcl", secondo);
  struct Caso {
    const char* operazione;
    TColonne atteso;
  };
  // Worked out by hand from the rules.
  const Caso casi[] = {
      // The first file without its second A, then D once.
      {"or", {A, B, C, D}},
      // The second file's columns found in the first, repetitions kept.
      {"and", {C, A, B, C}},
      // C removes the C of the first file, D is appended, the second D
      // removes it, A removes the first A, B removes B, C is appended.
      {"xor", {A, C}},
  };
  for (const Caso& c : casi) {
    const auto uscita = dir / (std::string(c.operazione) + ".Bcl");
    const Esito e = Esegui({"columns", c.operazione, (dir / "p.Bcl").string(),
                            (dir / "s.Bcl").string(), "-o", uscita.string()});
    EXPECT_EQ(e.stato, 0) << e.err;
    EXPECT_EQ(e.out, "Colonne Ottenute : " + std::to_string(c.atteso.size()) + "\n");
    EXPECT_EQ(LeggiFile(uscita), c.atteso) << c.operazione;
  }
}

TEST(CliColonne, AFileWithItself) {
  TCartellaTemporanea dir;
  // OR: the file without its repeated columns; XOR: nothing.
  ScriviFile(dir / "p.Bcl", {A, C, A, D, C});
  Esito e = Esegui({"columns", "or", (dir / "p.Bcl").string(), (dir / "p.Bcl").string(), "-o",
                    (dir / "or.Bcl").string()});
  EXPECT_EQ(e.stato, 0);
  EXPECT_EQ(LeggiFile(dir / "or.Bcl"), (TColonne{A, C, D}));
  e = Esegui({"columns", "xor", (dir / "p.Bcl").string(), (dir / "p.Bcl").string(), "-o",
              (dir / "xor.Bcl").string()});
  EXPECT_EQ(e.stato, 0);
  EXPECT_EQ(e.out, "Colonne Ottenute : 0  Nessun File Creato\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "xor.Bcl"));
}

TEST(CliColonne, ShuffleRepeatsWithItsSeed) {
  TCartellaTemporanea dir;
  TColonne colonne;
  for (int i = 1; i <= 200; ++i) {
    T_Colonna c = A;
    c.Risultati[2] = static_cast<std::uint16_t>(i);
    colonne.push_back(c);
  }
  ScriviFile(dir / "p.Bcl", colonne);
  auto disordina = [&](const std::string& uscita, const std::string& seme) {
    std::vector<std::string> arg = {"columns", "shuffle", (dir / "p.Bcl").string(), "-o",
                                    (dir / uscita).string()};
    if (!seme.empty()) arg.insert(arg.end(), {"--seed", seme});
    return Esegui(arg);
  };
  Esito e = disordina("a.Bcl", "12345");
  EXPECT_EQ(e.stato, 0) << e.err;
  EXPECT_EQ(e.out, "Elaborazione Terminata.\nSeme: 12345\n");
  EXPECT_EQ(disordina("b.Bcl", "12345").stato, 0);
  EXPECT_EQ(disordina("c.Bcl", "12346").stato, 0);
  const TColonne a = LeggiFile(dir / "a.Bcl");
  EXPECT_EQ(a, LeggiFile(dir / "b.Bcl"));
  EXPECT_NE(a, LeggiFile(dir / "c.Bcl"));
  EXPECT_NE(a, colonne);
  TColonne ordinata = a;
  std::sort(ordinata.begin(), ordinata.end(),
            [](const T_Colonna& x, const T_Colonna& y) { return x.Risultati[2] < y.Risultati[2]; });
  EXPECT_EQ(ordinata, colonne);

  // Without a seed the clock gives one, and the output says which: the same
  // seed given back makes the same file.
  e = disordina("d.Bcl", "");
  ASSERT_EQ(e.stato, 0);
  const std::string seme = e.out.substr(e.out.find("Seme: ") + 6);
  EXPECT_EQ(disordina("e.Bcl", seme.substr(0, seme.size() - 1)).stato, 0);
  EXPECT_EQ(LeggiFile(dir / "d.Bcl"), LeggiFile(dir / "e.Bcl"));
}

namespace {

// A system with its percentages and columns, written to prova.Bvs.
std::string ScriviSistema(const TCartellaTemporanea& dir, const TColonne& colonne,
                          const T_Valori& picchetto, int lunghezza) {
  TProprietarioSemplice o(dir.Percorso(), dir.Percorso());
  T_Sistema s(o);
  s.Pronostico = P("1X 1X2 1 X 2 . 1X X 2 1 . . 0-0+1-0 . .");
  s.Picchetto = picchetto;
  s.Elaborazione.LunghezzaColonna = lunghezza;
  for (const T_Colonna& c : colonne) s.ListaColonne.AggiungiColonna(c);
  s.NomeSistema = (dir / "prova.Bvs").string();
  EXPECT_TRUE(s.Salva());
  return s.NomeSistema;
}

// Quarters of a hundred: the floating-point products are exact.
T_Valori Picchetto() {
  T_Valori v{};
  const int righe[12][3] = {{50, 25, 25}, {25, 50, 25}, {75, 25, 0},  {25, 75, 0},
                            {25, 25, 50}, {50, 50, 0},  {25, 75, 0},  {50, 25, 25},
                            {0, 50, 50},  {75, 0, 25},  {25, 25, 50}, {100, 0, 0}};
  for (int m = 1; m <= 12; ++m) {
    v[static_cast<std::size_t>(PosizioneDiPartita(m))] = {righe[m - 1][0], righe[m - 1][1],
                                                          righe[m - 1][2]};
  }
  return v;
}

// Expansion at the length and a stable sort on the products, directly.
TColonne OrdinateDirettamente(const TColonne& colonne, int lunghezza, const T_Valori& v) {
  std::vector<std::pair<double, T_Colonna>> r;
  for (const T_Colonna& c : colonne) {
    for (const T_Colonna& s : test::Elenco(c, lunghezza)) {
      double p = 100;
      for (int m = 1; m <= 12; ++m) {
        const std::size_t pos = static_cast<std::size_t>(PosizioneDiPartita(m));
        const TValoreSegni& e = v[pos];
        if (s.Segni[pos] == kSegno1) p = p * e.Segno1 / 100;
        if (s.Segni[pos] == kSegnoX) p = p * e.SegnoX / 100;
        if (s.Segni[pos] == kSegno2) p = p * e.Segno2 / 100;
      }
      r.emplace_back(p, s);
    }
  }
  std::stable_sort(r.begin(), r.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  TColonne o;
  for (const auto& [p, c] : r) o.push_back(c);
  return o;
}

}  // namespace

TEST(CliColonne, OrderKeepsARangeOfTheColumnsSortedByPercentages) {
  TCartellaTemporanea dir;
  const TColonne colonne = {P("1X 1X2 1 X 2 . 1X X 2 1 . . 0-0+1-0 . ."),
                            P("1 X 1 X . . 1X X 2 . . . 0-0 . .")};
  const T_Valori v = Picchetto();
  const std::string sistema = ScriviSistema(dir, colonne, v, 8);
  const TColonne tutte = OrdinateDirettamente(colonne, 8, v);
  ASSERT_GT(tutte.size(), 30u);

  Esito e = Esegui({"columns", "order", sistema, "--first", "5", "--last", "24", "-o",
                    (dir / "tenute.Bcl").string()});
  ASSERT_EQ(e.stato, 0) << e.err;
  EXPECT_EQ(LeggiFile(dir / "tenute.Bcl"), TColonne(tutte.begin() + 4, tutte.begin() + 24));
  EXPECT_EQ(e.out, "Colonne ordinate: " + std::to_string(tutte.size()) + "\nEscluse: " +
                       std::to_string(tutte.size() - 20) + "\nTenute: 20 (dalla 5 alla 24)\n");

  // Without a range, every column; from a column file instead of the
  // system's columns.
  ScriviFile(dir / "altre.Bcl", {colonne[1]});
  e = Esegui({"columns", "order", sistema, "--from-file", (dir / "altre.Bcl").string(), "-o",
              (dir / "tutte.Bcl").string()});
  ASSERT_EQ(e.stato, 0) << e.err;
  EXPECT_EQ(LeggiFile(dir / "tutte.Bcl"), OrdinateDirettamente({colonne[1]}, 8, v));
}

TEST(CliColonne, BadInputIsOneItalianLineAndStatusTwo) {
  TCartellaTemporanea dir;
  ScriviFile(dir / "p.Bcl", {A, B});
  const std::string p = (dir / "p.Bcl").string(), u = (dir / "u.Bcl").string();
  T_Valori incompleto{};
  const std::string sistema = ScriviSistema(dir, {A}, incompleto, 7);
  const std::vector<std::vector<std::string>> casi = {
      {"columns"},
      {"columns", "nand", p, p, "-o", u},
      {"columns", "or", p, "-o", u},  // one file only
      {"columns", "or", p, p},        // no output
      {"columns", "and", p, (dir / "manca.Bcl").string(), "-o", u},
      {"columns", "shuffle", p, "-o", u, "--seed", "-3"},  // not a seed
      {"columns", "shuffle", p, "-o", u, "--seed", "dieci"},
      {"columns", "shuffle", p, p, "-o", u},
      {"columns", "xor", p, p, "-o", u, "--seed", "1"},  // the seed is the shuffler's
      {"columns", "order", sistema, "-o", u},            // percentages missing
      {"columns", "order", (dir / "manca.Bvs").string(), "-o", u},
  };
  for (const auto& arg : casi) {
    const Esito e = Esegui(arg);
    std::string riga;
    for (const auto& a : arg) riga += a + " ";
    EXPECT_EQ(e.stato, 2) << riga;
    EXPECT_TRUE(e.out.empty()) << riga;
    EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << riga << e.err;
  }
  EXPECT_FALSE(std::filesystem::exists(u));
}

TEST(CliColonne, OrderRefusesARangeOutsideTheColumns) {
  TCartellaTemporanea dir;
  const std::string sistema =
      ScriviSistema(dir, {P("1 X 1 X . . 1X X 2 . . . 0-0 . .")}, Picchetto(), 8);
  const std::string u = (dir / "u.Bcl").string();
  // Two columns of 8 matches (the double of match 7 in the only 4 + 3 + 1
  // split): position 0, a first after the last and a last past the end are
  // all refused.
  for (const auto& [primo, ultimo] :
       {std::pair{"0", "3"}, std::pair{"5", "4"}, std::pair{"1", "100000"}}) {
    const Esito e =
        Esegui({"columns", "order", sistema, "--first", primo, "--last", ultimo, "-o", u});
    EXPECT_EQ(e.stato, 2) << primo << "-" << ultimo;
    EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1);
  }
  EXPECT_FALSE(std::filesystem::exists(u));
}
