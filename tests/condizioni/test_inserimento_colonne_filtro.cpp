// Filling a Quadro with filter columns: appending stops at the Quadro's
// limit, the new elements carry their source column and the chosen scores
// and judge like elements made by hand; rewriting follows the list order of
// the Quadro's own filter columns and changes nothing when the counts
// differ; the winning columns of a range of contests come oldest first
// across the turn of the year; a column file is read whole or not at all.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/ArchivioColonne.h"
#include "conditions/Condizionamenti.h"
#include "conditions/CondizioniArchivio.h"
#include "conditions/CondizioniGruppo.h"
#include "conditions/InserimentoColonneFiltro.h"
#include "model/Data.h"
#include "tests/Aiuti.h"
#include "tests/AiutiCondizioni.h"
#include "tests/FixtureArchivio.h"

using namespace calvendo;
using calvendo::test::P;
using calvendo::test::Segni;
using calvendo::test::TCartellaTemporanea;

namespace {

struct Ambiente {
  TAmbienteCondizioniFisso amb;
  TCondizionamenti cnd{amb};
  T_GestoreCondizionamenti& g = cnd.Gestore;
  T_Quadro& Quadro() { return dynamic_cast<T_Quadro&>(*g.ListaCondizioni[kCodiceQuadro]); }

  // Appends an element of that code, as the editor's "Nuova" makes it.
  T_Cond_Common& Aggiungi(T_Quadro& q, std::uint8_t codice) {
    auto e = g.Codice2PtrAllocato(codice);
    T_Cond_Common& r = *e;
    q.Lista.AggiungeCondizione(std::move(e));
    return r;
  }
  T_ColonnaFiltro& Filtro(T_Quadro& q, const T_Colonna& riferimento, const std::string& nome) {
    auto& cf = dynamic_cast<T_ColonnaFiltro&>(Aggiungi(q, kCodiceColonnaFiltro));
    cf.Colonna = riferimento;
    cf.Etichetta.Imposta(nome);
    return cf;
  }
};

T_ColonnaFiltro& Elemento(T_Quadro& q, int i) {
  return dynamic_cast<T_ColonnaFiltro&>(*q.Lista.Elementi().at(static_cast<std::size_t>(i)));
}

// n distinct reference columns: column k has sign 1 on the matches of the
// binary digits of k + 1 and X elsewhere on the first six matches.
std::vector<T_Colonna> Sorgenti(int n) {
  std::vector<T_Colonna> v;
  for (int k = 0; k < n; ++k) {
    T_Colonna c{};
    for (int m = 0; m < 6; ++m)
      c.Segni[static_cast<std::size_t>(m + 1)] = ((k + 1) >> m) & 1 ? kSegno1 : kSegnoX;
    c.Risultati[1] = static_cast<std::uint16_t>(1u << (k % 16));
    v.push_back(c);
  }
  return v;
}

// Scores as the picker hands them: points 2 and 5 accepted, 4 tolerated at
// level 3, run 1 accepted, range 2..9.
TPuntiColonneFiltro PuntiDiProva() {
  TPuntiColonneFiltro p;
  p.Pt.Dati[2].Stato = kAccettato;
  p.Pt.Dati[5].Stato = kAccettato;
  p.Pt.Dati[4] = {kRecupero, 3};
  p.Cs.Dati[1].Stato = kAccettato;
  p.Campo = {2, 9};
  // The picker's letters and groups are not the window's to give.
  p.Pt.LinkCode = 'Q';
  p.Pt.TraCode = 7;
  return p;
}

void AttendiPunti(const T_Punteggio& set, const TPuntiColonneFiltro& p) {
  EXPECT_EQ(set.Pt.Dati, p.Pt.Dati);
  EXPECT_EQ(set.Cs.Dati, p.Cs.Dati);
  EXPECT_EQ(set.Campo, p.Campo);
}

// The Quadro's record: whatever changed in it shows here.
std::string Immagine(const T_Quadro& q, const TCartellaTemporanea& dir) {
  const auto p = dir / "quadro.bin";
  {
    TFileBinario f(p, TFileBinario::Modo::Scrittura);
    EXPECT_TRUE(q.Salva(f));
  }
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(InserimentoColonneFiltro, AppendsWhileTheQuadroHoldsFewerThan999Elements) {
  struct Caso {
    int presenti, sorgenti, aggiunti;
  };
  const Caso casi[] = {{997, 5, 2}, {0, 3, 3}, {995, 4, 4}, {999, 4, 0}, {1000, 1, 0}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message() << c.presenti << " + " << c.sorgenti);
    Ambiente a;
    T_Quadro& q = a.Quadro();
    // Anything fills the Quadro, a filter column among it.
    for (int i = 0; i < c.presenti; ++i) a.Aggiungi(q, i == 3 ? kCodiceColonnaFiltro : 1);
    const std::vector<T_Colonna> s = Sorgenti(c.sorgenti);
    EXPECT_EQ(InserisciColonneFiltro(q, TColonneSorgente::DaColonne(s), nullptr), c.aggiunti);
    ASSERT_EQ(q.Lista.NumeroDiCondizioni(), c.presenti + c.aggiunti);
    // The new ones come last, the first source columns in order.
    for (int k = 0; k < c.aggiunti; ++k) {
      const T_ColonnaFiltro& e = Elemento(q, c.presenti + k);
      EXPECT_EQ(e.Colonna, s[static_cast<std::size_t>(k)]) << k;
      EXPECT_TRUE(e.Attivo);
      EXPECT_EQ(e.Etichetta.Testo(), "");
    }
    EXPECT_EQ(ContaColonneFiltro(q), (c.presenti > 3 ? 1 : 0) + c.aggiunti);
  }
}

TEST(InserimentoColonneFiltro, NewElementsTakeTheScoresOnlyWhenAsked) {
  const TPuntiColonneFiltro punti = PuntiDiProva();
  Ambiente a;
  T_Quadro& q = a.Quadro();
  // What a new filter column holds.
  auto nuova = a.g.Codice2PtrAllocato(kCodiceColonnaFiltro);
  const T_Punteggio& predefiniti = dynamic_cast<T_ColonnaFiltro&>(*nuova).Punti();

  const std::vector<T_Colonna> s = Sorgenti(2);
  EXPECT_EQ(InserisciColonneFiltro(q, TColonneSorgente::DaColonne(s), &punti), 2);
  EXPECT_EQ(InserisciColonneFiltro(q, TColonneSorgente::ColonneVuote(3), &punti), 3);
  EXPECT_EQ(InserisciColonneFiltro(q, TColonneSorgente::DaColonne(s), nullptr), 2);
  EXPECT_EQ(InserisciColonneFiltro(q, TColonneSorgente::ColonneVuote(1), nullptr), 1);
  ASSERT_EQ(q.Lista.NumeroDiCondizioni(), 8);

  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const T_ColonnaFiltro& e = Elemento(q, i);
    const bool vuota = (i >= 2 && i < 5) || i == 7;
    // Elements 0-1 and 5-6 come from the two source columns.
    EXPECT_EQ(e.Colonna, vuota ? T_Colonna{} : s[static_cast<std::size_t>(i < 2 ? i : i - 5)]);
    if (i < 5) {
      AttendiPunti(e.Punti(), punti);
    } else {
      EXPECT_EQ(e.Punti().Pt, predefiniti.Pt);
      EXPECT_EQ(e.Punti().Cs, predefiniti.Cs);
      EXPECT_EQ(e.Punti().Campo, predefiniti.Campo);
    }
    // The link letter and TRA group stay a new element's.
    EXPECT_EQ(e.Punti().Pt.LinkCode, predefiniti.Pt.LinkCode);
    EXPECT_EQ(e.Punti().Pt.TraCode, predefiniti.Pt.TraCode);
  }
}

TEST(InserimentoColonneFiltro, InsertedElementsJudgeTheirReferenceColumn) {
  // One filter column on "1 1 X" for matches 1-3 and "X" for match 7,
  // accepting exactly 2 hits: in a Quadro that requires every element, a
  // column is kept only when it meets the reference on 2 of those 4 matches.
  Ambiente a;
  T_Quadro& q = a.Quadro();
  TPuntiColonneFiltro punti;
  punti.Pt.Dati[2].Stato = kAccettato;
  punti.Campo = {1, 12};
  T_Colonna riferimento{};
  riferimento.Segni[1] = kSegno1;
  riferimento.Segni[2] = kSegno1;
  riferimento.Segni[3] = kSegnoX;
  riferimento.Segni[11] = kSegnoX;
  ASSERT_EQ(InserisciColonneFiltro(q, TColonneSorgente::DaColonne({riferimento}), &punti), 1);
  q.ImpostaPreset(T_Preset::rpAND);
  const T_Colonna pronostico = P("1X 1X 1X . . . 1X 1 1 . . . 0-0 . .");
  const auto tenute = test::Sviluppo(a.g, pronostico, 7);
  const auto attese = test::Filtra(pronostico, 7, [&](const T_Colonna& c) {
    int colpi = 0;
    for (int p : {1, 2, 3, 11}) colpi += c.Segni[p] == riferimento.Segni[p];
    return colpi == 2;
  });
  EXPECT_EQ(attese.size(), 6u);
  EXPECT_EQ(tenute, attese);
}

TEST(ModificaColonneFiltro, RewritesTheQuadrosOwnFilterColumnsInListOrder) {
  const TPuntiColonneFiltro punti = PuntiDiProva();
  for (const bool conPunti : {false, true}) {
    SCOPED_TRACE(conPunti);
    Ambiente a;
    T_Quadro& q = a.Quadro();
    const std::vector<T_Colonna> vecchie = Sorgenti(4);
    a.Filtro(q, vecchie[0], "primo");
    a.Aggiungi(q, 1);
    a.Filtro(q, vecchie[1], "secondo").Punti().ImpostaStato(true, 7, kAccettato);
    // A filter column inside a nested Quadro is not this Quadro's.
    auto& sub = dynamic_cast<T_Quadro&>(a.Aggiungi(q, kCodiceQuadro));
    T_ColonnaFiltro& annidata = a.Filtro(sub, vecchie[3], "annidata");
    a.Filtro(q, vecchie[2], "terzo").Punti().Pt.LinkCode = 'C';
    ASSERT_EQ(ContaColonneFiltro(q), 3);

    // The second source column is the one the element holds already.
    const std::vector<T_Colonna> nuove = {Segni("2 2 2"), vecchie[1], Segni("X . 1")};
    int cambiati = -1;
    ASSERT_TRUE(ModificaColonneFiltro(q, TColonneSorgente::DaColonne(nuove),
                                      conPunti ? &punti : nullptr, &cambiati));
    EXPECT_EQ(cambiati, conPunti ? 3 : 2);
    const int posizioni[] = {0, 2, 4};
    const char* nomi[] = {"primo", "secondo", "terzo"};
    for (int k = 0; k < 3; ++k) {
      const T_ColonnaFiltro& e = Elemento(q, posizioni[k]);
      EXPECT_EQ(e.Colonna, nuove[static_cast<std::size_t>(k)]) << k;
      EXPECT_EQ(e.Etichetta.Testo(), nomi[k]);
      if (conPunti) AttendiPunti(e.Punti(), punti);
    }
    EXPECT_EQ(Elemento(q, 2).Punti().Pt.Dati[7].Stato, conPunti ? kRifiutato : kAccettato);
    EXPECT_EQ(Elemento(q, 4).Punti().Pt.LinkCode, 'C');
    EXPECT_EQ(annidata.Colonna, vecchie[3]);
    EXPECT_EQ(q.Lista.NumeroDiCondizioni(), 5);
  }
}

TEST(ModificaColonneFiltro, EmptyColumnsRewriteOnlyTheScores) {
  const TPuntiColonneFiltro punti = PuntiDiProva();
  Ambiente a;
  T_Quadro& q = a.Quadro();
  const std::vector<T_Colonna> vecchie = Sorgenti(2);
  a.Filtro(q, vecchie[0], "a");
  a.Filtro(q, vecchie[1], "b");
  int cambiati = -1;
  ASSERT_TRUE(ModificaColonneFiltro(q, TColonneSorgente::ColonneVuote(2), &punti, &cambiati));
  EXPECT_EQ(cambiati, 2);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(Elemento(q, k).Colonna, vecchie[static_cast<std::size_t>(k)]);
    AttendiPunti(Elemento(q, k).Punti(), punti);
  }
  // Without scores there is nothing to rewrite: it succeeds and changes nothing.
  TCartellaTemporanea dir;
  const std::string prima = Immagine(q, dir);
  ASSERT_TRUE(ModificaColonneFiltro(q, TColonneSorgente::ColonneVuote(2), nullptr, &cambiati));
  EXPECT_EQ(cambiati, 0);
  EXPECT_TRUE(Immagine(q, dir) == prima) << "the Quadro's record changed";
}

TEST(ModificaColonneFiltro, ADifferentCountChangesNothing) {
  const TPuntiColonneFiltro punti = PuntiDiProva();
  TCartellaTemporanea dir;
  Ambiente a;
  T_Quadro& q = a.Quadro();
  const std::vector<T_Colonna> vecchie = Sorgenti(3);
  for (const T_Colonna& c : vecchie) a.Filtro(q, c, "x");
  a.Aggiungi(q, 1);  // four elements, three filter columns
  const std::string prima = Immagine(q, dir);
  const TColonneSorgente sorgenti[] = {
      TColonneSorgente::DaColonne(Sorgenti(2)), TColonneSorgente::DaColonne(Sorgenti(4)),
      TColonneSorgente::ColonneVuote(4), TColonneSorgente::DaColonne({})};
  for (const TColonneSorgente& s : sorgenti) {
    SCOPED_TRACE(s.Numero());
    int cambiati = -1;
    EXPECT_FALSE(ModificaColonneFiltro(q, s, &punti, &cambiati));
    EXPECT_EQ(cambiati, 0);
    EXPECT_TRUE(Immagine(q, dir) == prima) << "the Quadro's record changed";
  }
}

// A contest of that date and number whose winning column tells them apart.
T_Concorso Concorso(int anno, unsigned mese, unsigned giorno, int numero) {
  T_Concorso c;
  c.Data = DataDaGiorno(anno, mese, giorno);
  c.Numero = static_cast<std::uint8_t>(numero);
  c.Colonna.Segni[1] = static_cast<std::uint8_t>(anno % 100);
  c.Colonna.Segni[2] = static_cast<std::uint8_t>(numero);
  return c;
}

TEST(ColonneVincenti, TheContestsOfTheRangeOldestFirst) {
  T_ArchivioColonne archivio;
  // Added out of order: the archive orders them by year and number.
  archivio.Inserisci(Concorso(2021, 1, 10, 1));
  archivio.Inserisci(Concorso(2020, 12, 13, 49));
  archivio.Inserisci(Concorso(2021, 1, 24, 3));
  archivio.Inserisci(Concorso(2020, 12, 6, 48));
  archivio.Inserisci(Concorso(2021, 1, 17, 2));
  archivio.Inserisci(Concorso(2020, 12, 20, 50));
  struct Caso {
    TConcorsoArchivio da, a;
    std::vector<std::pair<int, int>> attesi;  // (year % 100, number)
  };
  const Caso casi[] = {
      {{2020, 49}, {2021, 2}, {{20, 49}, {20, 50}, {21, 1}, {21, 2}}},
      {{2021, 3}, {2021, 3}, {{21, 3}}},
      {{2019, 1}, {2030, 1}, {{20, 48}, {20, 49}, {20, 50}, {21, 1}, {21, 2}, {21, 3}}},
      // Numbers the archive does not hold bound the range all the same.
      {{2020, 30}, {2020, 200}, {{20, 48}, {20, 49}, {20, 50}}},
      {{2021, 2}, {2020, 49}, {}},
      {{2021, 3}, {2021, 1}, {}},
      {{2022, 1}, {2022, 9}, {}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message()
                 << c.da.Anno << "/" << c.da.Numero << " - " << c.a.Anno << "/" << c.a.Numero);
    std::vector<std::pair<int, int>> visti;
    for (const T_Colonna& col : ColonneVincenti(archivio, c.da, c.a))
      visti.emplace_back(col.Segni[1], col.Segni[2]);
    EXPECT_EQ(visti, c.attesi);
  }
}

TEST(ColonneVincenti, RealContestsAcrossTheTurnOfTheYear) {
  T_ArchivioColonne archivio;
  std::string errore;
  ASSERT_TRUE(
      test::CostruisciArchivioReale(test::CartellaDatiCalcio(), 2018, 2019, archivio, &errore))
      << errore;
  // From the last contests of 2018 to the first ones of 2019.
  int primo = -1;
  for (int i = 0; i < archivio.NumeroDiConcorsi(); ++i) {
    if (archivio.Concorso(i).Anno() == 2019) {
      primo = i - 3;
      break;
    }
  }
  ASSERT_GT(primo, 0);
  const int ultimo = primo + 7;
  ASSERT_LT(ultimo, archivio.NumeroDiConcorsi());
  const T_Concorso& da = archivio.Concorso(primo);
  const T_Concorso& a = archivio.Concorso(ultimo);
  ASSERT_EQ(da.Anno(), 2018);
  ASSERT_EQ(a.Anno(), 2019);
  const std::vector<T_Colonna> colonne =
      ColonneVincenti(archivio, {da.Anno(), da.Numero}, {a.Anno(), a.Numero});
  ASSERT_EQ(colonne.size(), 8u);
  for (int k = 0; k < 8; ++k) {
    const T_Concorso& c = archivio.Concorso(primo + k);
    EXPECT_EQ(colonne[static_cast<std::size_t>(k)], c.Colonna) << k;
    // Real contests: a full column, dates going forward.
    EXPECT_EQ(NumeroPartite(colonne[static_cast<std::size_t>(k)]), 15) << k;
    if (k > 0) {
      EXPECT_LT(archivio.Concorso(primo + k - 1).Data, c.Data);
    }
  }
}

void Scrivi(const std::filesystem::path& p, const std::vector<T_Colonna>& colonne,
            std::size_t coda) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  for (const T_Colonna& c : colonne)
    out.write(reinterpret_cast<const char*>(&c), sizeof(T_Colonna));
  const std::string avanzo(coda, '\x01');
  out.write(avanzo.data(), static_cast<std::streamsize>(avanzo.size()));
}

TEST(LeggiFileColonnare, TheWholeFileOrNothing) {
  TCartellaTemporanea dir;
  const std::vector<T_Colonna> tre = Sorgenti(3);
  const std::vector<T_Colonna> prima = {Segni("2 2 2")};
  struct Caso {
    const char* nome;
    std::size_t colonne, coda;  // whole records, then loose bytes
    bool esiste, ok;
  };
  const Caso casi[] = {
      {"vuoto.Bcl", 0, 0, true, true},     {"tre.Bcl", 3, 0, true, true},
      {"troncato.Bcl", 2, 5, true, false}, {"corto.Bcl", 0, 39, true, false},
      {"manca.Bcl", 0, 0, false, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const auto p = dir / c.nome;
    if (c.esiste) Scrivi(p, {tre.begin(), tre.begin() + static_cast<long>(c.colonne)}, c.coda);
    std::vector<T_Colonna> lette = prima;
    std::string errore;
    EXPECT_EQ(LeggiFileColonnare(p, lette, &errore), c.ok);
    if (c.ok) {
      EXPECT_EQ(lette,
                std::vector<T_Colonna>(tre.begin(), tre.begin() + static_cast<long>(c.colonne)));
    } else {
      EXPECT_EQ(lette, prima);
      EXPECT_FALSE(errore.empty());
    }
  }
}

}  // namespace
