// The rules of the Microgame validation that need no browser: tickets made
// of column pairs and the user's choice of tickets, the cells clicked for a
// column, the contests of the game page, the ticket code of a receipt, the
// receipt's file name and the cancellation request with its reply.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "model/ListaColonne.h"
#include "online/ConvalidaMicrogame.h"

namespace calvendo::microgame {
namespace {

// A column written as the command line writes it: 15 fields in match order,
// signs "1", "X", "2" for matches 1-12, outcomes joined by "+" for 13-15,
// "." for a match not played.
T_Colonna P(const std::string& testo) {
  T_Colonna c;
  std::istringstream campi(testo);
  std::string campo;
  for (int partita = 1; partita <= kNumeroPartite && campi >> campo; ++partita) {
    if (campo == ".") continue;
    const int pos = PosizioneDiPartita(partita);
    unsigned m = 0;
    if (partita <= 12) {
      for (char s : campo) m |= s == '1' ? kSegno1 : s == 'X' ? kSegnoX : kSegno2;
    } else {
      std::istringstream nomi(campo);
      for (std::string nome; std::getline(nomi, nome, '+');) {
        m |= static_cast<unsigned>(StrToRisultato(nome));
      }
    }
    c.ImpostaMaschera(pos, m);
  }
  return c;
}

// One settina: seven single signs and scores.
constexpr const char* kUnaSettina = "1 1 1 . . . 1 1 1 . . . 0-0 . .";
// Two settine: a double on match 1.
constexpr const char* kDueSettine = "1X 1 1 . . . 1 1 1 . . . 0-0 . .";

// A column list holding these columns in order.
void Riempi(T_GestoreListaColonne& l, const std::vector<T_Colonna>& colonne) {
  for (const T_Colonna& c : colonne) l.AggiungiColonna(c);
}

// n different columns of one settina each.
std::vector<T_Colonna> ColonneDistinte(int n) {
  std::vector<T_Colonna> v;
  for (int k = 0; k < n; ++k) {
    T_Colonna c = P(kUnaSettina);
    // A different sign on match 7 and 8 for each column keeps them apart.
    c.Segni[11] = static_cast<std::uint8_t>(1 << (k % 3));
    c.Segni[12] = static_cast<std::uint8_t>(1 << (k / 3 % 3));
    v.push_back(c);
  }
  return v;
}

TEST(SchedineMicrogame, DueColonneOgniSchedinaLUltimaAncheUna) {
  for (auto [colonne, schedine] : std::vector<std::pair<int, int>>{
           {0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {19024, 9512}}) {
    EXPECT_EQ(NumeroSchedine(colonne), schedine) << colonne;
  }

  const std::vector<T_Colonna> c = ColonneDistinte(5);
  T_GestoreListaColonne lista;
  Riempi(lista, c);
  const std::vector<TSchedina> s = SchedineDaColonne(lista.First);
  ASSERT_EQ(s.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(s[static_cast<std::size_t>(k)].Numero, k + 1);
  EXPECT_EQ(s[0].Colonne, (std::vector<T_Colonna>{c[0], c[1]}));
  EXPECT_EQ(s[1].Colonne, (std::vector<T_Colonna>{c[2], c[3]}));
  EXPECT_EQ(s[2].Colonne, (std::vector<T_Colonna>{c[4]}));
}

TEST(SchedineMicrogame, LaSchedinaDiUnaSolaSettinaNonSiVende) {
  // Two single columns make two settine: sold.
  EXPECT_EQ(SettineSchedina({1, {P(kUnaSettina), P(kUnaSettina)}}), 2);
  EXPECT_TRUE(SchedinaVendibile({1, {P(kUnaSettina), P(kUnaSettina)}}));
  // The last ticket of an odd list: sold only when its column holds two.
  EXPECT_FALSE(SchedinaVendibile({3, {P(kUnaSettina)}}));
  EXPECT_TRUE(SchedinaVendibile({3, {P(kDueSettine)}}));
  // Four matches of the first section, one mark each: C(4,3) = 4 settine.
  EXPECT_EQ(SettineSchedina({1, {P("1 1 1 1 . . 1 1 1 . . . 0-0 . .")}}), 4);
}

TEST(SelezioneSchedineMicrogame, NumeriEIntervalli) {
  TSelezioneSchedine s;
  ASSERT_TRUE(s.Parse("2,4-5", 5));
  std::vector<int> scelte;
  for (int n = 0; n <= 6; ++n) {
    if (s.Contiene(n)) scelte.push_back(n);
  }
  EXPECT_EQ(scelte, (std::vector<int>{2, 4, 5}));

  // Blanks anywhere, a range of one ticket.
  ASSERT_TRUE(s.Parse(" 1 , 3 ,\t5-9, 10 - 10 ", 10));
  for (int n : {1, 3, 5, 9, 10}) EXPECT_TRUE(s.Contiene(n)) << n;
  for (int n : {2, 4, 11}) EXPECT_FALSE(s.Contiene(n)) << n;
}

TEST(SelezioneSchedineMicrogame, TestiNonValidi) {
  for (const char* testo : {"", "  ", "9-5", "12", "1,12", "5-11", "a", "1,,2", "1,", "-3", "3-",
                            "1-2-3", "2x", "1;2", "99999999999"}) {
    TSelezioneSchedine s;
    EXPECT_FALSE(s.Parse(testo, 10)) << '"' << testo << '"';
  }
  // Pieces after the bad one are not selected.
  TSelezioneSchedine s;
  EXPECT_FALSE(s.Parse("1,x,3", 10));
  EXPECT_FALSE(s.Contiene(3));
}

TEST(SelezioneSchedineMicrogame, Tutte) {
  EXPECT_EQ(TestoTutte(3), "Tutte (3)");
  TSelezioneSchedine s;
  ASSERT_TRUE(s.Parse("1", 3));
  s.SetTutte(3);
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(s.Contiene(n));
  EXPECT_FALSE(s.Contiene(0));
  EXPECT_FALSE(s.Contiene(4));
}

// Tickets 2, 4 and 5 of nine columns: the columns of tickets 1 and 3 are
// skipped, those of 2, 4 and 5 played in order.
TEST(SelezioneSchedineMicrogame, ColonneGiocateDaUnaSelezione) {
  const std::vector<T_Colonna> c = ColonneDistinte(9);
  T_GestoreListaColonne lista;
  Riempi(lista, c);
  TSelezioneSchedine s;
  ASSERT_TRUE(s.Parse("2,4-5", NumeroSchedine(lista.NumeroDiColonne)));
  std::vector<T_Colonna> giocate;
  for (const TSchedina& sc : SchedineDaColonne(lista.First)) {
    if (s.Contiene(sc.Numero)) giocate.insert(giocate.end(), sc.Colonne.begin(), sc.Colonne.end());
  }
  EXPECT_EQ(giocate, (std::vector<T_Colonna>{c[2], c[3], c[6], c[7], c[8]}));
}

TEST(CelleMicrogame, CodiciDeiRisultatiEsatti) {
  // The platform numbers the scores by total goals, home win first.
  const std::vector<std::pair<const char*, int>> attesi = {
      {"0-0", 1},  {"1-0", 2},  {"0-1", 3},  {"1-1", 4},  {"2-0", 5},  {"0-2", 6},
      {"2-1", 7},  {"1-2", 8},  {"2-2", 9},  {"3-0", 10}, {"0-3", 11}, {"3-1", 12},
      {"1-3", 13}, {"3-2", 14}, {"2-3", 15}, {"A", 16}};
  for (const auto& [nome, codice] : attesi) {
    EXPECT_EQ(CodiceRisultato(IndicePrimoBit(StrToRisultato(nome))), codice) << nome;
  }
  EXPECT_EQ(CodiceRisultato(0), 0);
  EXPECT_EQ(CodiceRisultato(17), 0);
}

TEST(CelleMicrogame, SegniDoppieTripleERisultati) {
  const T_Colonna c = P("1X2 1X 2 . . . 2 X2 1 . . . 0-0+3-2 A 2-3+1-0");
  EXPECT_EQ(IdentificativiCelle(c, 2),
            (std::vector<std::string>{"2@1@1@1", "2@1@1@2", "2@1@1@3", "2@1@2@1", "2@1@2@2",
                                      "2@1@3@3", "2@2@1@3", "2@2@2@2", "2@2@2@3", "2@2@3@1",
                                      "2@3@1@1", "2@3@1@14", "2@3@2@16", "2@3@3@2", "2@3@3@15"}));
  // The last matches of each section and the first column of the ticket.
  const T_Colonna d = P(". . . 1 X 2 . . . 1 X 2 . . 1-1");
  EXPECT_EQ(IdentificativiCelle(d, 1),
            (std::vector<std::string>{"1@1@4@1", "1@1@5@2", "1@1@6@3", "1@2@4@1", "1@2@5@2",
                                      "1@2@6@3", "1@3@3@4"}));
}

TEST(PaginaMicrogame, ConcorsiDeiLink) {
  const std::string pagina =
      "<a href=\"javascript:void(visquote(1234, '77'))\">Concorso 1234 del 12-05-2024</a>\n"
      "<a href=\"javascript:void(visQuote(1235,\"78\"))\">Concorso 1235 del 19-05-2024</a>\n"
      "<a href=\"javascript:void(visquote(1236))\">senza codice</a>";
  EXPECT_EQ(
      ConcorsiDaPagina(pagina),
      (std::vector<TConcorsoMicrogame>{{"1234", "", "77", "12-05"}, {"1235", "", "78", "19-05"}}));
  EXPECT_EQ(TestoConcorso({"1234", "", "77", "12-05"}), "Concorso 1234 del 12-05");
  EXPECT_TRUE(ConcorsiDaPagina("<a href=\"quote.php\">Quote</a> 12-05").empty());
  // No date after the link.
  EXPECT_TRUE(ConcorsiDaPagina("x(visquote(5,6))").empty());
}

TEST(PaginaMicrogame, IndirizziDelSito) {
  EXPECT_EQ(IndirizzoDopoLogin("http://127.0.0.1:8080/agenzia/"),
            "http://127.0.0.1:8080/index.asp");
  EXPECT_EQ(IndirizzoDopoLogin("https://agenzia.example"), "https://agenzia.example/index.asp");
  EXPECT_EQ(IndirizzoPagina("http://h/", kPaginaGiochi),
            "http://h/GamingWEB/secure/Game/PCPPSREntry.aspx");
  EXPECT_TRUE(ContieneSenzaMaiuscole("http://h/Calvendo.PHP?x=1", "calvendo.php"));
  EXPECT_FALSE(ContieneSenzaMaiuscole("http://h/calvend.php", "calvendo.php"));
}

TEST(RicevutaMicrogame, CodiceDelTicket) {
  const std::vector<std::pair<const char*, const char*>> casi = {
      {"<td><b>IB:</b> ab12cd34ef </td>", "AB12CD34EF"},
      {"<p>Ticket</p><span>IB:<i>  12345X\n</i></span>", "12345X"},
      // Shorter than six characters: dropped.
      {"<b>IB:</b>12345</b>", ""},
      {"<b>Ricevuta</b> senza codice", ""},
      {"", ""},
  };
  for (const auto& [html, codice] : casi) EXPECT_EQ(CodiceTicketDaRicevuta(html), codice) << html;
}

TEST(RicevutaMicrogame, NomeDelFile) {
  EXPECT_EQ(NomeFileRicevuta("Prova Sabato", 2, "12/05/2024", "18:30:05"),
            "Prova Sabato_002_12-05-2024_18-30-05.jpg");
  EXPECT_EQ(NomeFileRicevuta("S", 123, "01/01/2025", "00:00:00"), "S_123_01-01-2025_00-00-00.jpg");
}

TEST(RicevutaMicrogame, ImpaginazioneDellaStampa) {
  // Portrait receipts 80 mm high and 60 mm wide: three to a row, three rows
  // to a page, the tenth on a new page 6 mm from the top.
  const std::vector<TPosizioneRicevuta> p =
      ImpaginaRicevute(std::vector<std::pair<int, int>>(10, {300, 400}));
  ASSERT_EQ(p.size(), 10u);
  EXPECT_EQ(p[0], (TPosizioneRicevuta{0, 5, 9, 60, 80}));
  EXPECT_EQ(p[1], (TPosizioneRicevuta{0, 70, 9, 60, 80}));
  EXPECT_EQ(p[2], (TPosizioneRicevuta{0, 135, 9, 60, 80}));
  EXPECT_EQ(p[3], (TPosizioneRicevuta{0, 5, 98, 60, 80}));
  EXPECT_EQ(p[8], (TPosizioneRicevuta{0, 135, 187, 60, 80}));
  EXPECT_EQ(p[9], (TPosizioneRicevuta{1, 5, 10, 60, 80}));

  // A first picture taller than 500 pixels makes every receipt 120 mm high;
  // a wide one fills a row alone.
  const std::vector<TPosizioneRicevuta> q =
      ImpaginaRicevute({{600, 900}, {600, 900}, {600, 900}, {300, 100}, {600, 900}});
  ASSERT_EQ(q.size(), 5u);
  EXPECT_EQ(q[1], (TPosizioneRicevuta{0, 90, 9, 80, 120}));
  EXPECT_EQ(q[2], (TPosizioneRicevuta{0, 5, 138, 80, 120}));
  EXPECT_EQ(q[3], (TPosizioneRicevuta{1, 5, 10, 360, 120}));
  EXPECT_EQ(q[4], (TPosizioneRicevuta{1, 5, 139, 80, 120}));
  EXPECT_TRUE(ImpaginaRicevute({}).empty());
}

TEST(AnnulloMicrogame, RichiestaERisposta) {
  TcpTck p;
  p.IdConc = "1001";
  p.CodPvs = "D77";
  p.CodCnt = "C55";
  p.UserName = "agenzia";
  EXPECT_EQ(QueryAnnullo(p, "AB12CD34"),
            "t=a&GameType=CV&CodId=0&CodIb=AB12CD34&PrgCed=0&strCon=9@1001@D77@C55@agenzia@1001");

  const std::vector<std::pair<const char*, TEsitoAnnullo>> risposte = {
      {"0@success", TEsitoAnnullo::Riuscito},
      {"ok@successo@1", TEsitoAnnullo::Riuscito},
      {"0@failure@success", TEsitoAnnullo::Rifiutato},
      {"0@ success", TEsitoAnnullo::Rifiutato},
      {"0@", TEsitoAnnullo::Rifiutato},
      {"success", TEsitoAnnullo::RispostaNonValida},
      {"", TEsitoAnnullo::RispostaNonValida},
  };
  for (const auto& [r, esito] : risposte) EXPECT_EQ(EsitoAnnullo(r), esito) << r;
}

TEST(AnnulloMicrogame, TestiDegliStati) {
  EXPECT_STREQ(TestoStato(TStatoSchedina::NonConvalidata), "Non Convalidata");
  EXPECT_STREQ(TestoStato(TStatoSchedina::Convalidata), "Convalidata");
  EXPECT_STREQ(TestoStato(TStatoSchedina::Annullata), "Annullata");
  EXPECT_EQ(static_cast<int>(TStatoSchedina::Annullata), 2);
}

}  // namespace
}  // namespace calvendo::microgame
