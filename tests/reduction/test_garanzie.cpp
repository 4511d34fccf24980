// The guarantee calculation: the tally of one outcome, and whole calculations
// compared with an exhaustive check of every outcome of the forecast.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "conditions/CondizioniSegni.h"
#include "conditions/Punteggio.h"
#include "document/Sistema.h"
#include "reduction/Garanzie.h"
#include "reduction/Vincite.h"
#include "tests/Aiuti.h"

using namespace calvendo;
using calvendo::test::P;

namespace {

int Sezione(int pos) {
  return pos <= 10 ? 0 : (pos <= 20 ? 1 : 2);
}

// Every way of choosing, in each section, a subset of the played positions of
// the column with a size in [minimo, massimo] and a total of k, and one mark
// on each chosen position: written without the program's enumerator.
std::vector<T_Colonna> ScelteBruta(const T_Colonna& c, int k, std::array<int, 3> minimo,
                                   std::array<int, 3> massimo) {
  std::vector<int> giocate;
  for (int p = 1; p <= 30; ++p) {
    if (c.Maschera(p) != 0) giocate.push_back(p);
  }
  const unsigned n = static_cast<unsigned>(giocate.size());
  std::vector<T_Colonna> out;
  for (unsigned bits = 0; bits < (1u << n); ++bits) {
    if (std::popcount(bits) != k) continue;
    std::array<int, 3> quanti{};
    std::vector<int> scelte;
    for (unsigned i = 0; i < n; ++i) {
      if ((bits >> i) & 1u) {
        scelte.push_back(giocate[i]);
        ++quanti[static_cast<std::size_t>(Sezione(giocate[i]))];
      }
    }
    bool ok = true;
    for (std::size_t s = 0; s < 3; ++s)
      ok = ok && quanti[s] >= minimo[s] && quanti[s] <= massimo[s];
    if (!ok) continue;
    std::vector<T_Colonna> parziali = {T_Colonna{}};
    for (int p : scelte) {
      std::vector<T_Colonna> prossimi;
      for (unsigned bit = 0; bit < 16; ++bit) {
        if (((c.Maschera(p) >> bit) & 1u) == 0) continue;
        for (T_Colonna x : parziali) {
          x.ImpostaMaschera(p, 1u << bit);
          prossimi.push_back(x);
        }
      }
      parziali = std::move(prossimi);
    }
    out.insert(out.end(), parziali.begin(), parziali.end());
  }
  return out;
}

std::vector<T_Colonna> SettineBruta(const T_Colonna& c) {
  return ScelteBruta(c, 7, {3, 3, 1}, {3, 3, 1});
}
std::vector<T_Colonna> EsitiBruta(const T_Colonna& pronostico, int k) {
  return ScelteBruta(pronostico, k, {3, 3, 1}, {6, 6, 3});
}

// The settina lies in the outcome: every mark it plays is the outcome's.
bool Dentro(const T_Colonna& settina, const T_Colonna& esito) {
  for (int p = 1; p <= 30; ++p) {
    if (settina.Maschera(p) != 0 && (settina.Maschera(p) & esito.Maschera(p)) == 0) return false;
  }
  return true;
}

// The expected guarantees: every outcome of every k checked against every
// settina of the list.
TElencoVincite GaranzieBruta(const T_Colonna& pronostico, const std::vector<T_Colonna>& lista,
                             const TFiltroEsiti& filtro) {
  std::vector<T_Colonna> settine;
  for (const T_Colonna& c : lista) {
    for (const T_Colonna& s : SettineBruta(c)) settine.push_back(s);
  }
  TElencoVincite elenco{};
  for (int k = 7; k <= 15; ++k) {
    std::map<int, int> perVincite;
    int esaminati = 0;
    for (const T_Colonna& esito : EsitiBruta(pronostico, k)) {
      if (filtro && !filtro(esito)) continue;
      ++esaminati;
      const int v = static_cast<int>(std::count_if(
          settine.begin(), settine.end(), [&](const T_Colonna& s) { return Dentro(s, esito); }));
      if (v > 0) ++perVincite[v];
    }
    TListaVincite& l = elenco[static_cast<std::size_t>(k - 7)];
    int vincenti = 0;
    for (const auto& [v, quanti] : perVincite) {
      l.Casi.push_back({v, 100.0 * quanti / esaminati});
      vincenti += quanti;
    }
    if (!perVincite.empty()) {
      l.ScVincentiMin = perVincite.begin()->first;
      l.ScVincentiMax = perVincite.rbegin()->first;
      l.Perc = 100.0 * vincenti / esaminati;
    }
  }
  return elenco;
}

void Confronta(const TElencoVincite& ottenuto, const TElencoVincite& atteso) {
  for (std::size_t i = 0; i < atteso.size(); ++i) {
    SCOPED_TRACE("partite indovinate " + std::to_string(i + 7));
    const TListaVincite& o = ottenuto[i];
    const TListaVincite& a = atteso[i];
    EXPECT_EQ(o.ScVincentiMin, a.ScVincentiMin);
    EXPECT_EQ(o.ScVincentiMax, a.ScVincentiMax);
    EXPECT_NEAR(o.Perc, a.Perc, 1e-9);
    ASSERT_EQ(o.Casi.size(), a.Casi.size());
    for (std::size_t j = 0; j < a.Casi.size(); ++j) {
      EXPECT_EQ(o.Casi[j].ScVincenti, a.Casi[j].ScVincenti);
      EXPECT_NEAR(o.Casi[j].Perc, a.Casi[j].Perc, 1e-9);
    }
  }
}

// A random column inside the forecast: each played match kept with
// probability 0.75, with a random non-empty part of its marks.
T_Colonna SottoColonnaCasuale(std::mt19937& rng, const T_Colonna& f) {
  std::uniform_real_distribution<double> u(0, 1);
  T_Colonna c{};
  for (int p = 1; p <= 30; ++p) {
    const unsigned m = f.Maschera(p);
    if (m == 0 || u(rng) > 0.75) continue;
    unsigned parte = 0;
    while (parte == 0) {
      for (unsigned bit = 0; bit < 16; ++bit) {
        if (((m >> bit) & 1u) != 0 && u(rng) < 0.6) parte |= 1u << bit;
      }
    }
    c.ImpostaMaschera(p, parte);
  }
  return c;
}

class TProgressoAnnullato final : public IProgresso {
 public:
  int inizi = 0;
  int fini = 0;
  void Inizia(std::string_view) override { ++inizi; }
  bool Annullato() const override { return true; }
  void Termina() override { ++fini; }
};

}  // namespace

TEST(AggiungiVincita, CasiOrdinatiPerVincite) {
  struct TCaso {
    std::vector<int> vincite;
    int min;
    int max;
    std::vector<std::pair<int, int>> casi;  // wins, outcomes
  };
  const TCaso casi[] = {
      {{3}, 3, 3, {{3, 1}}},
      {{1, 3}, 1, 3, {{1, 1}, {3, 1}}},
      {{3, 1, 2, 3, 1, 3}, 1, 3, {{1, 2}, {2, 1}, {3, 3}}},
      {{5, 9, 7, 2}, 2, 9, {{2, 1}, {5, 1}, {7, 1}, {9, 1}}},
  };
  for (const TCaso& c : casi) {
    TListaVincite l;
    for (int v : c.vincite) AggiungiVincita(l, v);
    EXPECT_EQ(l.ScVincentiMin, c.min);
    EXPECT_EQ(l.ScVincentiMax, c.max);
    EXPECT_EQ(l.Perc, static_cast<double>(c.vincite.size()));
    ASSERT_EQ(l.Casi.size(), c.casi.size());
    for (std::size_t j = 0; j < c.casi.size(); ++j) {
      EXPECT_EQ(l.Casi[j].ScVincenti, c.casi[j].first);
      EXPECT_EQ(l.Casi[j].Perc, c.casi[j].second);
    }
  }
}

// Forecast of 4 + 3 + 1 single marks: at 7 matches four outcomes (one per
// choice of 3 among the first 4 matches), at 8 the one outcome of all eight.
TEST(CalcolaGaranzie, PronosticoFissoCalcolatoAMano) {
  const T_Colonna f = P("1 X 2 1 . . 1 X 2 . . . 0-0 . .");
  TAmbienteColonneFisso amb;
  T_GestoreListaColonne lista(amb);
  TElencoVincite elenco;

  // Every settina of the forecast: each 7-match outcome wins once, the
  // 8-match outcome holds all four.
  for (const T_Colonna& s : test::Elenco(f, 7)) lista.AggiungiColonna(s);
  ASSERT_EQ(lista.NumeroDiColonne, 4);
  EXPECT_TRUE(CalcolaGaranzie(f, lista, elenco));
  EXPECT_EQ(elenco[0].ScVincentiMin, 1);
  EXPECT_EQ(elenco[0].ScVincentiMax, 1);
  EXPECT_DOUBLE_EQ(elenco[0].Perc, 100);
  ASSERT_EQ(elenco[0].Casi.size(), 1u);
  EXPECT_DOUBLE_EQ(elenco[0].Casi[0].Perc, 100);
  EXPECT_EQ(elenco[1].ScVincentiMin, 4);
  EXPECT_EQ(elenco[1].ScVincentiMax, 4);
  EXPECT_DOUBLE_EQ(elenco[1].Perc, 100);
  for (std::size_t i = 2; i < elenco.size(); ++i) EXPECT_TRUE(elenco[i].Casi.empty());

  // One settina only: one outcome in four at 7 matches, always at 8.
  lista.Clear();
  lista.AggiungiColonna(P("1 X 2 . . . 1 X 2 . . . 0-0 . ."));
  EXPECT_TRUE(CalcolaGaranzie(f, lista, elenco));
  EXPECT_DOUBLE_EQ(elenco[0].Perc, 25);
  ASSERT_EQ(elenco[0].Casi.size(), 1u);
  EXPECT_EQ(elenco[0].Casi[0].ScVincenti, 1);
  EXPECT_DOUBLE_EQ(elenco[0].Casi[0].Perc, 25);
  EXPECT_DOUBLE_EQ(elenco[1].Perc, 100);

  // The filter refuses the outcomes without match 4: only the 8-match one
  // and the three 7-match ones that play it remain, and the single settina
  // (without match 4) wins in none of those at 7 matches.
  const TFiltroEsiti conQuarta = [](const T_Colonna& e) { return e.Segni[4] != 0; };
  EXPECT_TRUE(CalcolaGaranzie(f, lista, elenco, conQuarta));
  EXPECT_TRUE(elenco[0].Casi.empty());
  EXPECT_EQ(elenco[0].Perc, 0);
  EXPECT_DOUBLE_EQ(elenco[1].Perc, 100);

  // An empty list wins nowhere.
  lista.Clear();
  EXPECT_TRUE(CalcolaGaranzie(f, lista, elenco));
  for (const TListaVincite& l : elenco) {
    EXPECT_TRUE(l.Casi.empty());
    EXPECT_EQ(l.ScVincentiMax, 0);
  }
}

TEST(CalcolaGaranzie, InsiemiRidottiControVerificaEsaustiva) {
  const T_Colonna pronostici[] = {
      P("1X 1 X2 2 . . 1 X 1X 2 . . 0-0+1-1 A ."),
      P("1 X 2 1 X . 1X 2 1 . . . 0-0 1-0+2-1 A"),
  };
  const TFiltroEsiti filtri[] = {
      {},
      // Refuse outcomes with "1" on match 1.
      [](const T_Colonna& e) { return e.Segni[1] != kSegno1; },
  };
  std::mt19937 rng(314);
  TAmbienteColonneFisso amb;
  T_GestoreListaColonne lista(amb);
  for (const T_Colonna& f : pronostici) {
    const std::vector<T_Colonna> settine = test::Elenco(f, 7);
    for (int prova = 0; prova < 6; ++prova) {
      // A reduced set: a few settine of the forecast and one wider column.
      std::vector<T_Colonna> colonne;
      const int n = std::uniform_int_distribution<int>(1, 8)(rng);
      for (int i = 0; i < n; ++i) {
        colonne.push_back(
            settine[std::uniform_int_distribution<std::size_t>(0, settine.size() - 1)(rng)]);
      }
      colonne.push_back(SottoColonnaCasuale(rng, f));
      lista.Clear();
      for (const T_Colonna& c : colonne) lista.AggiungiColonna(c);
      for (const TFiltroEsiti& filtro : filtri) {
        SCOPED_TRACE("prova " + std::to_string(prova));
        TElencoVincite elenco;
        ASSERT_TRUE(CalcolaGaranzie(f, lista, elenco, filtro));
        Confronta(elenco, GaranzieBruta(f, colonne, filtro));
      }
    }
  }
}

TEST(CalcolaGaranzie, PronosticoCortoEAnnullamento) {
  TAmbienteColonneFisso amb;
  T_GestoreListaColonne lista(amb);
  lista.AggiungiColonna(P("1 X 2 . . . 1 X 2 . . . 0-0 . ."));
  TElencoVincite elenco;
  elenco[0].Perc = 50;  // a previous calculation is wiped

  // Six marked matches: no step runs.
  EXPECT_TRUE(CalcolaGaranzie(P("1 X 2 . . . 1 X . . . . 0-0 . ."), lista, elenco));
  for (const TListaVincite& l : elenco) {
    EXPECT_TRUE(l.Casi.empty());
    EXPECT_EQ(l.Perc, 0);
  }

  // A stop request ends the calculation before any outcome is counted.
  TProgressoAnnullato progresso;
  EXPECT_FALSE(
      CalcolaGaranzie(P("1 X 2 . . . 1 X 2 . . . 0-0 . ."), lista, elenco, {}, &progresso));
  EXPECT_TRUE(elenco[0].Casi.empty());
  EXPECT_EQ(progresso.inizi, 1);
  EXPECT_EQ(progresso.fini, 1);
}

// The system's calculation judges the outcomes with its conditions only when
// it uses them: here "two or three 1 among the signs".
TEST(CalcolaGaranzie, SistemaConCondizioni) {
  TProprietarioSemplice o;
  o.SalvaComb = false;
  T_Sistema s(o);
  auto& numero = dynamic_cast<T_NumeroDiSegni&>(*o.Condizionamenti->Gestore.ListaCondizioni[1]);
  for (int v : {2, 3}) numero.Quantita(0).ImpostaStato(true, v, kAccettato);

  s.Pronostico = P("1X 1 X2 2 . . 1 X 1X 2 . . 0-0+1-1 A .");
  const std::vector<T_Colonna> settine = test::Elenco(s.Pronostico, 7);
  std::vector<T_Colonna> colonne;
  for (std::size_t i = 0; i < settine.size(); i += 5) colonne.push_back(settine[i]);
  for (const T_Colonna& c : colonne) s.ListaColonne.AggiungiColonna(c);

  const TFiltroEsiti dueOTreUno = [](const T_Colonna& e) {
    int n = 0;
    for (int p = 1; p <= 20; ++p) n += e.Segni[p] == kSegno1;
    return n == 2 || n == 3;
  };
  const TElencoVincite filtrate = GaranzieBruta(s.Pronostico, colonne, dueOTreUno);
  const TElencoVincite tutte = GaranzieBruta(s.Pronostico, colonne, {});
  ASSERT_NE(filtrate[0].Perc, tutte[0].Perc);  // the condition matters here
  s.Elaborazione.UsaCondizionamenti = true;
  ASSERT_TRUE(CalcolaGaranzie(s));
  Confronta(s.ElencoVincite, filtrate);

  s.Elaborazione.UsaCondizionamenti = false;
  ASSERT_TRUE(CalcolaGaranzie(s));
  Confronta(s.ElencoVincite, tutte);
}
