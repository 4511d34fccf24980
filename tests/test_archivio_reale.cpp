// The archive of real contests built from the league results, and the archive
// statistics computed on it.
//
// The expected values are worked out here straight from the JSON files, with
// Qt's own calendar (QDate) and plain loops, so that a slip in the builder or
// in the statistics shows as a difference. The tests on the shared data skip
// when the data folder is missing; those on small made-up files always run.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "archive/ArchivioColonne.h"
#include "archive/FreqRitSegni.h"
#include "archive/FrequenzeRitardi.h"
#include "model/Data.h"
#include "tests/Aiuti.h"
#include "tests/FixtureArchivio.h"

using namespace calvendo;
using calvendo::test::CartellaDatiCalcio;
using calvendo::test::CostruisciArchivioReale;
using calvendo::test::P;
using calvendo::test::TCartellaTemporanea;

namespace {

// ---------------------------------------------------------------------------
// The contests as the JSON files describe them, rebuilt independently.

struct TPartitaAttesa {
  QDate Giorno;
  // Ora holds the text of the "time" field. A match without one gets an empty string, which the
  // ordering in ConcorsiAttesi places before any kick-off of the same day.
  QString Ora;
  QString Casa;
  QString Fuori;
  int GolCasa = 0;
  int GolFuori = 0;
};

struct TConcorsoAtteso {
  QDate Domenica;
  // Counted within the calendar year of Domenica, not within the season: the first kept weekend
  // whose Sunday falls in January is number 1 again.
  int Numero = 0;
  // Serie A matches 1-6 come first, then Serie B matches 1-6, then Serie A matches 7-9. Anything
  // beyond nine Serie A or six Serie B matches is dropped.
  std::vector<TPartitaAttesa> Partite;  // the 15 matches in match order
};

// Returns the "matches" array of one league file. If the file cannot be opened, it records a
// non-fatal failure and returns an empty array, so the caller's loop simply adds nothing. Text
// that is not JSON, or has no such array, also yields an empty array.
QJsonArray PartiteDelFile(const std::filesystem::path& file) {
  QFile f(QString::fromStdString(file.string()));
  if (!f.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "impossibile aprire " << file;
    return {};
  }
  return QJsonDocument::fromJson(f.readAll()).object().value("matches").toArray();
}

// Folder name of a season from its first year, with the second year reduced modulo 100 and padded
// to two digits: 2018 gives "2018-19", and 2099 gives "2099-00".
std::string Stagione(int anno) {
  return QString("%1-%2").arg(anno).arg((anno + 1) % 100, 2, 10, QChar('0')).toStdString();
}

// Rebuilds the expected contests of seasons prima..ultima independently of the builder. Every
// match with a two-number full-time score is filed under the Sunday of its weekend. A weekend with
// at least 9 Serie A and 6 Serie B matches becomes a contest, numbered within its calendar year.
// Because the map is keyed by Julian day, weekends come out in date order whatever the file or
// season order. Matches from two season files that share a Sunday merge into one weekend.
std::vector<TConcorsoAtteso> ConcorsiAttesi(const std::filesystem::path& cartella, int prima,
                                            int ultima) {
  // Sunday (as a Julian day) -> Serie A and Serie B matches of its weekend.
  std::map<qint64, std::pair<std::vector<TPartitaAttesa>, std::vector<TPartitaAttesa>>> settimane;
  for (int s = prima; s <= ultima; ++s) {
    for (const char* divisione : {"it.1.json", "it.2.json"}) {
      const bool serieA = std::strcmp(divisione, "it.1.json") == 0;
      for (const QJsonValue v : PartiteDelFile(cartella / Stagione(s) / divisione)) {
        const QJsonObject m = v.toObject();
        const QJsonArray ft = m.value("score").toObject().value("ft").toArray();
        // Fixtures without a score and scores of another shape (an empty "score" object, a single
        // number) are not matches of any weekend here.
        if (ft.size() != 2) continue;
        const QDate giorno = QDate::fromString(m.value("date").toString(), Qt::ISODate);
        QDate domenica;
        const int g = giorno.dayOfWeek();  // Monday 1 ... Sunday 7
        // Friday (5), Saturday (6) and Sunday (7) move forward to their Sunday: Friday 24 December
        // 2021 plus 7 - 5 = 2 days is Sunday 26. Monday moves back one day to the Sunday before.
        if (g >= 5) {
          domenica = giorno.addDays(7 - g);
        } else if (g == 1) {
          domenica = giorno.addDays(-1);
        } else {
          // Tuesday to Thursday belong to no weekend, so midweek games never fill a contest.
          continue;
        }
        const TPartitaAttesa p{giorno,
                               m.value("time").toString(),
                               m.value("team1").toString(),
                               m.value("team2").toString(),
                               ft.at(0).toInt(),
                               ft.at(1).toInt()};
        auto& coppia = settimane[domenica.toJulianDay()];
        (serieA ? coppia.first : coppia.second).push_back(p);
      }
    }
  }
  // Orders by day, then by kick-off compared as text, then by home team name for games at the same
  // time. An empty time is the smallest text, so a match without a time is the first of its day.
  const auto ordine = [](const TPartitaAttesa& a, const TPartitaAttesa& b) {
    return std::make_tuple(a.Giorno.toJulianDay(), a.Ora, a.Casa) <
           std::make_tuple(b.Giorno.toJulianDay(), b.Ora, b.Casa);
  };
  std::vector<TConcorsoAtteso> concorsi;
  for (auto& [giorno, coppia] : settimane) {
    auto& [a, b] = coppia;
    // A short weekend is skipped before it is numbered, so it takes no number and the next kept
    // weekend of the year follows on directly.
    if (a.size() < 9 || b.size() < 6) continue;
    // stable_sort keeps file order only among matches equal on day, time and home team.
    std::stable_sort(a.begin(), a.end(), ordine);
    std::stable_sort(b.begin(), b.end(), ordine);
    TConcorsoAtteso c;
    c.Domenica = QDate::fromJulianDay(giorno);
    // Numero is 1 plus the earlier kept contests whose Sunday is in the same year. Since concorsi
    // grows in date order, the count restarts in January. Example: full weekends on 12 December
    // 2021 and 26 December 2021 give 1 and 2, and 2 January 2022 gives 1.
    c.Numero = 1;
    for (const auto& precedente : concorsi) {
      if (precedente.Domenica.year() == c.Domenica.year()) ++c.Numero;
    }
    c.Partite.assign(a.begin(), a.begin() + 6);
    c.Partite.insert(c.Partite.end(), b.begin(), b.begin() + 6);
    c.Partite.insert(c.Partite.end(), a.begin() + 6, a.begin() + 9);
    concorsi.push_back(std::move(c));
  }
  return concorsi;
}

// Day count from 30 December 1899, as the double stored in T_Concorso::Data. For example, 31
// December 1899 is 1.
double DataDi(const QDate& giorno) {
  return static_cast<double>(QDate(1899, 12, 30).daysTo(giorno));
}

int SegnoAtteso(const TPartitaAttesa& p) {
  // One bit per outcome: home win 1, draw 2, away win 4. A 0-3 score gives 4.
  return p.GolCasa > p.GolFuori ? 1 : p.GolCasa == p.GolFuori ? 2 : 4;
}

// "0-0" 1, "0-1" 2, ... "3-2" 15, anything else 16: four away scores per home score.
int CodiceAtteso(const TPartitaAttesa& p) {
  // Example: 3-2 gives 3 * 4 + 2 + 1 = 15, and 0-1 gives 2. A score of 3-3, or any side with four
  // or more goals, such as 255-0, falls to 16.
  const bool inTabella = p.GolCasa <= 3 && p.GolFuori <= 3 && !(p.GolCasa == 3 && p.GolFuori == 3);
  return inTabella ? p.GolCasa * 4 + p.GolFuori + 1 : 16;
}

// The value a contest gives to box pos: the sign of a sign match, the outcome
// code of an exact-score match, 0 on the positions without a match.
int ValoreCasella(const TConcorsoAtteso& c, int pos) {
  // Box layout: matches 1-6 sit in boxes 1-6. Matches 7-12 sit in boxes 11-16, so box 11 reads
  // index 6, which is match 7. Matches 13-15 sit in boxes 21-23, where box 21 reads index 12. The
  // tests below check the builder's Schedina against this same layout.
  if (pos >= 1 && pos <= 6) return SegnoAtteso(c.Partite[static_cast<std::size_t>(pos - 1)]);
  if (pos >= 11 && pos <= 16) return SegnoAtteso(c.Partite[static_cast<std::size_t>(pos - 5)]);
  if (pos >= 21 && pos <= 23) return CodiceAtteso(c.Partite[static_cast<std::size_t>(pos - 9)]);
  return 0;
}

// The counters of one value over a sequence of items, from the places where
// it came out: the delays are the gaps between those places, the runs the
// stretches of adjacent places.
struct TContiAttesi {
  int Frequenza = 0;
  int FrequenzaAnnuale = 0;
  // The number of items after the last place of the value, or the whole length n when the value
  // never came out.
  int RitardoAttuale = 0;
  // The longest gap before or between places. The stretch after the last place counts only in
  // RitardoAttuale.
  int RitardoMassimo = 0;
  // The length of the run that ends at the last item, or 0 if the last item is another value.
  int ConsAttuale = 0;
  int ConsMassima = 0;
  int UltimaSerie = 0;  // length of the latest run, current or not
};

// Worked example: uscite {2, 1, 1, 4, 1} with valore 1 gives places {1, 2, 4} and n = 5. Frequenza
// is 3. RitardoAttuale is 5 - 1 - 4 = 0. The gaps are 1, 0 and 1, so RitardoMassimo is 1. The runs
// are 1, 2 and 1, so ConsMassima is 2 and UltimaSerie is 1. ConsAttuale is 1 because the last item
// is a 1.
TContiAttesi ContiDaSequenza(const std::vector<int>& uscite, int valore,
                             const std::vector<bool>& ultimoAnno = {}) {
  std::vector<int> posti;
  for (std::size_t i = 0; i < uscite.size(); ++i) {
    if (uscite[i] == valore) posti.push_back(static_cast<int>(i));
  }
  const int n = static_cast<int>(uscite.size());
  TContiAttesi r;
  r.Frequenza = static_cast<int>(posti.size());
  for (int i : posti)
    r.FrequenzaAnnuale += !ultimoAnno.empty() && ultimoAnno[static_cast<std::size_t>(i)];
  r.RitardoAttuale = posti.empty() ? n : n - 1 - posti.back();
  int precedente = -1;
  for (int i : posti) {
    r.RitardoMassimo = std::max(r.RitardoMassimo, i - precedente - 1);
    // A place right after the previous one extends the run. Any other place starts a new run of
    // length 1.
    r.UltimaSerie = i == precedente + 1 && precedente >= 0 ? r.UltimaSerie + 1 : 1;
    r.ConsMassima = std::max(r.ConsMassima, r.UltimaSerie);
    precedente = i;
  }
  r.ConsAttuale = !posti.empty() && posti.back() == n - 1 ? r.UltimaSerie : 0;
  return r;
}

// A search window: years annoMin..annoMax and contest numbers numMin..numMax. The tests pass 1 and
// 255 to take every contest of the years.
T_RicercaConcorso Finestra(int annoMin, int numMin, int annoMax, int numMax) {
  T_RicercaConcorso w;
  w.Anno = {annoMin, annoMax};
  w.Numero = {numMin, numMax};
  return w;
}

// The contest as its fixed-size record bytes, from ScriviRecord. This lets two contests be
// compared byte for byte, including every field and the unused slots.
std::vector<std::uint8_t> Record(const T_Concorso& c) {
  std::uint8_t r[T_Concorso::kDimensioneRecord];
  c.ScriviRecord(r);
  return {r, r + sizeof r};
}

// The whole file as raw bytes. If the file cannot be opened, the result is an empty string.
std::string LeggiTutto(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// ---------------------------------------------------------------------------
// Tests on the shared data: the 2018-19 season.

class ArchivioReale : public ::testing::Test {
 protected:
  // Season 2018 is read from the folder "2018-19".
  static constexpr int kStagione = 2018;

  // Builds the archive and the independent expectation once per test. GTEST_SKIP here skips the
  // test body when the data folder is absent. The equal counts checked at the end let every test
  // index attesi and the archive side by side.
  void SetUp() override {
    if (!std::filesystem::is_directory(CartellaDatiCalcio())) {
      GTEST_SKIP() << "dati dei campionati assenti: " << CartellaDatiCalcio();
    }
    std::string errore;
    ASSERT_TRUE(
        CostruisciArchivioReale(CartellaDatiCalcio(), kStagione, kStagione, archivio, &errore))
        << errore;
    attesi = ConcorsiAttesi(CartellaDatiCalcio(), kStagione, kStagione);
    // A season of 38 rounds gives a few dozen contests over two years.
    ASSERT_GT(archivio.NumeroDiConcorsi(), 20);
    ASSERT_EQ(archivio.NumeroDiConcorsi(), static_cast<int>(attesi.size()));
  }

  // The whole archive, from its first contest to its last.
  T_RicercaConcorso TuttoLArchivio() const {
    // Relies on the archive being in date order: it spans from number 1 of the first contest's
    // year to number 255 of the last contest's year.
    return Finestra(archivio.Concorso(0).Anno(), 1,
                    archivio.Concorso(archivio.NumeroDiConcorsi() - 1).Anno(), 255);
  }

  T_ArchivioColonne archivio;
  std::vector<TConcorsoAtteso> attesi;
};

}  // namespace

// Each contest is compared field by field with the rebuilt one: the date, the number, and for each
// of the 15 matches the teams, the goals and GolPresenti set to 1. For matches 1-12 the sign is
// checked at the match's box. For matches 13-15 the check is on Risultati.
TEST(ArchivioRealeStagioni, ContestsMatchTheResultFiles) {
  if (!std::filesystem::is_directory(CartellaDatiCalcio())) {
    GTEST_SKIP() << "dati dei campionati assenti: " << CartellaDatiCalcio();
  }
  // One season; eight in a row (weekends across season ends and New Year);
  // the last two, with unplayed fixtures and matches without a kick-off time.
  const std::pair<int, int> intervalli[] = {{2018, 2018}, {2013, 2020}, {2024, 2025}};
  for (const auto& [prima, ultima] : intervalli) {
    SCOPED_TRACE(testing::Message() << "stagioni " << prima << "-" << ultima);
    T_ArchivioColonne archivio;
    std::string errore;
    ASSERT_TRUE(CostruisciArchivioReale(CartellaDatiCalcio(), prima, ultima, archivio, &errore))
        << errore;
    const auto attesi = ConcorsiAttesi(CartellaDatiCalcio(), prima, ultima);
    ASSERT_FALSE(attesi.empty());
    ASSERT_EQ(archivio.NumeroDiConcorsi(), static_cast<int>(attesi.size()));
    for (int i = 0; i < archivio.NumeroDiConcorsi(); ++i) {
      const T_Concorso& c = archivio.Concorso(i);
      const TConcorsoAtteso& a = attesi[static_cast<std::size_t>(i)];
      SCOPED_TRACE(a.Domenica.toString(Qt::ISODate).toStdString());
      EXPECT_EQ(c.Data, DataDi(a.Domenica));
      EXPECT_EQ(c.Numero, a.Numero);
      for (int m = 1; m <= kNumeroPartite; ++m) {
        const TPartitaAttesa& p = a.Partite[static_cast<std::size_t>(m - 1)];
        const int pos = PosizioneDiPartita(m);
        const T_PartitaConcorso& s = c.Schedina[pos];
        EXPECT_EQ(s.SquadraCasa.Testo(), p.Casa.toStdString()) << "partita " << m;
        EXPECT_EQ(s.SquadraFuori.Testo(), p.Fuori.toStdString()) << "partita " << m;
        EXPECT_EQ(s.GolCasa, p.GolCasa) << "partita " << m;
        EXPECT_EQ(s.GolFuori, p.GolFuori) << "partita " << m;
        EXPECT_EQ(s.GolPresenti, 1) << "partita " << m;
        if (m <= 12) {
          EXPECT_EQ(c.Colonna.Segni[pos], SegnoAtteso(p)) << "partita " << m;
        } else {
          // Matches 13-15 use Risultati 1-3, each holding the single bit code - 1. A 3-2 score is
          // code 15, so the expected word is 1u << 14.
          EXPECT_EQ(c.Colonna.Risultati[m - 12], 1u << (CodiceAtteso(p) - 1)) << "partita " << m;
        }
      }
    }
  }
}

TEST_F(ArchivioReale, ContestsAreWellFormed) {
  int annoPrecedente = 0, numeroPrecedente = 0, chiavePrecedente = 0;
  for (int i = 0; i < archivio.NumeroDiConcorsi(); ++i) {
    const T_Concorso& c = archivio.Concorso(i);
    SCOPED_TRACE(testing::Message() << "concorso " << i << " del " << TestoData(c.Data));
    // Numbers stay below 200, so this key grows across a new year as well: number 40 of 2018 is
    // 403640, and number 1 of 2019 is 403801.
    const int chiave = c.Anno() * 200 + c.Numero;
    EXPECT_GT(chiave, chiavePrecedente);
    // Numbers run 1, 2, 3 ... within a year and start again from 1 in January.
    EXPECT_EQ(c.Numero, c.Anno() == annoPrecedente ? numeroPrecedente + 1 : 1);
    // Day 1 (31 December 1899) was a Sunday.
    EXPECT_EQ(static_cast<long>(c.Data) % 7, 1) << "non è una domenica";
    // A sign appears only in the boxes that hold a match. The boxes between the match groups stay
    // 0.
    for (int pos = 1; pos <= 20; ++pos) {
      const int s = c.Colonna.Segni[pos];
      if (PosizioneConPartita(pos)) {
        EXPECT_TRUE(s == 1 || s == 2 || s == 4) << "posizione " << pos << ": " << s;
      } else {
        EXPECT_EQ(s, 0) << "posizione " << pos;
      }
    }
    for (int w = 1; w <= 10; ++w) {
      // Words 1-3 carry exactly one outcome bit each, and words 4-10 carry none.
      EXPECT_EQ(std::popcount(c.Colonna.Risultati[w]), w <= 3 ? 1 : 0) << "risultato " << w;
    }
    for (int pos = 1; pos <= kNumeroPosizioni; ++pos) {
      const T_PartitaConcorso& s = c.Schedina[pos];
      if (PosizioneConPartita(pos)) {
        EXPECT_FALSE(s.SquadraCasa.Testo().empty()) << "posizione " << pos;
        EXPECT_FALSE(s.SquadraFuori.Testo().empty()) << "posizione " << pos;
      } else {
        // Positions without a match have empty names and no goals.
        EXPECT_EQ(s.SquadraCasa.Lunghezza + s.SquadraFuori.Lunghezza + s.GolPresenti, 0)
            << "posizione " << pos;
      }
    }
    // Contests built from results carry no prize figures.
    EXPECT_EQ(c.Quote.Montepremi, 0);
    EXPECT_EQ(c.Quote.Quota, 0);
    EXPECT_EQ(c.Quote.Vincitori, 0);
    annoPrecedente = c.Anno();
    numeroPrecedente = c.Numero;
    chiavePrecedente = chiave;
  }
  // The season runs from August to May: two calendar years.
  EXPECT_EQ(archivio.Concorso(0).Anno(), kStagione);
  EXPECT_EQ(archivio.Concorso(archivio.NumeroDiConcorsi() - 1).Anno(), kStagione + 1);
}

TEST_F(ArchivioReale, SavesAndLoadsBackByteForByte) {
  TCartellaTemporanea dir;
  std::string errore;
  // The saved file must be exactly the records in archive order, with nothing before, between or
  // after them. Loading it back must give the same bytes for every contest.
  ASSERT_TRUE(archivio.Salva(dir.Percorso(), &errore)) << errore;

  std::string record;
  for (int i = 0; i < archivio.NumeroDiConcorsi(); ++i) {
    const auto r = Record(archivio.Concorso(i));
    record.append(r.begin(), r.end());
  }
  EXPECT_TRUE(LeggiTutto(dir / kNomeFileArchivio) == record) << "il file non è la serie dei record";

  T_ArchivioColonne letto;
  ASSERT_TRUE(letto.Carica(dir.Percorso()));
  ASSERT_EQ(letto.NumeroDiConcorsi(), archivio.NumeroDiConcorsi());
  for (int i = 0; i < archivio.NumeroDiConcorsi(); ++i) {
    EXPECT_EQ(Record(letto.Concorso(i)), Record(archivio.Concorso(i))) << "concorso " << i;
  }
}

TEST_F(ArchivioReale, BoxTableAgreesWithTheResults) {
  T_FreqRitSegni tabella;
  const int contati = CalcolaFreqRitSegni(archivio, TuttoLArchivio(), tabella);
  const int n = static_cast<int>(attesi.size());
  ASSERT_EQ(contati, n);
  const int ultimoAnno = attesi.back().Domenica.year();

  // A few counts taken straight from the results.
  int vittorieInCasa1 = 0, vittorieInCasa1UltimoAnno = 0;
  for (const auto& c : attesi) {
    // Box 1 holds match 1, and value 1 there is a home win.
    const bool uno = c.Partite[0].GolCasa > c.Partite[0].GolFuori;
    vittorieInCasa1 += uno;
    vittorieInCasa1UltimoAnno += uno && c.Domenica.year() == ultimoAnno;
  }
  EXPECT_EQ(tabella[1].Valori[1].Frequenza, vittorieInCasa1);
  EXPECT_EQ(tabella[1].Valori[1].FrequenzaAnnuale, vittorieInCasa1UltimoAnno);
  // Shows that the window spans two years, so FrequenzaAnnuale is not just a copy of Frequenza.
  EXPECT_LT(vittorieInCasa1UltimoAnno, vittorieInCasa1);  // the first year counts too

  // Counts back from the last contest to the latest draw in match 7, which sits at box 11. This is
  // the expected current delay of value 2 there.
  int dallUltimoPareggio7 = 0;
  for (auto c = attesi.rbegin(); c != attesi.rend(); ++c) {
    if (c->Partite[6].GolCasa == c->Partite[6].GolFuori) break;
    ++dallUltimoPareggio7;
  }
  EXPECT_EQ(tabella[PosizioneDiPartita(7)].Valori[2].RitardoAttuale, dallUltimoPareggio7);

  // Each contest puts exactly one code into each outcome box, so the 16 frequencies of a box add
  // up to the number of contests.
  for (int pos = 21; pos <= 23; ++pos) {
    int somma = 0;
    for (int v = 1; v <= 16; ++v) somma += tabella[pos].Valori[v].Frequenza;
    EXPECT_EQ(somma, n) << "casella " << pos;
  }

  // Every box and every value, against the sequence of its outcomes.
  std::vector<bool> nellUltimoAnno;
  for (const auto& c : attesi) nellUltimoAnno.push_back(c.Domenica.year() == ultimoAnno);
  // Values that never occur at a box, such as 3 at a sign box or any value at an empty box, must
  // show a frequency of 0 and a current delay equal to the number of contests.
  for (int pos = 1; pos <= 23; ++pos) {
    std::vector<int> uscite;
    for (const auto& c : attesi) uscite.push_back(ValoreCasella(c, pos));
    EXPECT_EQ(tabella[pos].UltimoValore, uscite.back()) << "casella " << pos;
    for (int v = 1; v <= 16; ++v) {
      SCOPED_TRACE(testing::Message() << "casella " << pos << ", valore " << v);
      const TContiAttesi e = ContiDaSequenza(uscite, v, nellUltimoAnno);
      const TBloccoValore& b = tabella[pos].Valori[v];
      EXPECT_EQ(b.Frequenza, e.Frequenza);
      EXPECT_EQ(b.FrequenzaAnnuale, e.FrequenzaAnnuale);
      EXPECT_EQ(b.RitardoAttuale, e.RitardoAttuale);
      EXPECT_EQ(b.RitardoMassimo, e.RitardoMassimo);
      EXPECT_EQ(b.ConsAttuale, e.ConsAttuale);
      EXPECT_EQ(b.ConsMassima, e.ConsMassima);
    }
  }
}

// The last calendar year alone: the window counts only its contests. Each frequency in it equals
// the whole-archive count of that year, and inside the window all counts belong to the last year.
TEST_F(ArchivioReale, WindowOfTheLastYearCountsOnlyThatYear) {
  T_FreqRitSegni tutto, ultimo;
  const int anno = attesi.back().Domenica.year();
  CalcolaFreqRitSegni(archivio, TuttoLArchivio(), tutto);
  const int contati = CalcolaFreqRitSegni(archivio, Finestra(anno, 1, anno, 255), ultimo);
  EXPECT_EQ(contati, std::count_if(attesi.begin(), attesi.end(), [&](const TConcorsoAtteso& c) {
              return c.Domenica.year() == anno;
            }));
  for (int pos = 1; pos <= 23; ++pos) {
    for (int v = 1; v <= 16; ++v) {
      EXPECT_EQ(ultimo[pos].Valori[v].Frequenza, tutto[pos].Valori[v].FrequenzaAnnuale)
          << "casella " << pos << ", valore " << v;
      EXPECT_EQ(ultimo[pos].Valori[v].FrequenzaAnnuale, ultimo[pos].Valori[v].Frequenza)
          << "casella " << pos << ", valore " << v;
    }
  }
}

// The test feeds FrequenzeRitardi one score per contest in archive order. Its counters are then
// compared with ContiDaSequenza on the same sequence of scores.
TEST_F(ArchivioReale, FrequenzeRitardiOfTheHomeWinsPerContest) {
  // The score of a contest: how many of its 12 sign matches ended "1".
  std::vector<int> punteggi;
  for (int i = 0; i < archivio.NumeroDiConcorsi(); ++i) {
    int uno = 0;
    for (int m = 1; m <= 12; ++m)
      uno += archivio.Concorso(i).Colonna.Segni[PosizioneDiPartita(m)] == kSegno1;
    punteggi.push_back(uno);
  }
  T_FrequenzeRitardi fr;
  // Scores run from 0 to 12, since each contest has twelve sign matches.
  fr.Inizializza(12);
  for (int p : punteggi) fr.AggiungePunteggio(p, 0, true);

  const int n = static_cast<int>(punteggi.size());
  EXPECT_EQ(fr.ColonneEsaminate, n);
  int valoriUsciti = 0;
  for (int v = 0; v <= 12; ++v) {
    SCOPED_TRACE(testing::Message() << "punteggio " << v);
    const TContiAttesi e = ContiDaSequenza(punteggi, v);
    valoriUsciti += e.Frequenza > 0;
    EXPECT_EQ(fr.Frequenza(v), e.Frequenza);
    EXPECT_EQ(fr.RitardoAttuale(v), e.RitardoAttuale);
    EXPECT_EQ(fr.RitardoMassimo(v), e.RitardoMassimo);
    // UsciteConsecutive is checked against the latest run of the value, whether or not that run
    // reaches the last contest.
    EXPECT_EQ(fr.UsciteConsecutive(v), e.UltimaSerie);
  }
  EXPECT_GE(valoriUsciti, 4);  // real data spread over several scores

  // Every item had 0 consecutives.
  fr.Seleziona_Pt_O_Cs(false);
  EXPECT_EQ(fr.Frequenza(0), n);
  EXPECT_EQ(fr.RitardoAttuale(0), 0);
  EXPECT_EQ(fr.RitardoMassimo(0), 0);
  EXPECT_EQ(fr.UsciteConsecutive(0), n);
  EXPECT_EQ(fr.Frequenza(1), 0);
  EXPECT_EQ(fr.RitardoAttuale(1), n);
}

// ---------------------------------------------------------------------------
// Tests on small made-up files: the selection rule case by case.

namespace {

// A data folder of made-up league files.
class TDatiFinti {
 public:
  const std::filesystem::path& Cartella() const { return dir_.Percorso(); }

  // Wraps the matches in an object under "matches", the array the builder reads, and writes it as
  // <folder>/<season>/<name>.
  void Scrivi(int stagione, const char* nome, const QJsonArray& partite) {
    const QJsonObject radice{{"name", "Campionato di prova"}, {"matches", partite}};
    ScriviTesto(stagione, nome, QJsonDocument(radice).toJson().toStdString());
  }
  // Writes raw text, which lets a test place damaged or non-JSON content.
  void ScriviTesto(int stagione, const char* nome, const std::string& testo) {
    std::filesystem::create_directories(dir_ / Stagione(stagione));
    std::ofstream(dir_ / Stagione(stagione) / nome, std::ios::binary) << testo;
  }

 private:
  TCartellaTemporanea dir_;
};

// A played match; ora nullptr for none.
QJsonObject Giocata(const char* data, const char* ora, const char* casa, const char* fuori,
                    int golCasa, int golFuori) {
  // A played match with a two-number "ft" score. The "time" field is left out entirely when ora is
  // null.
  QJsonObject m{{"round", "Giornata"},
                {"date", data},
                {"team1", QString::fromUtf8(casa)},
                {"team2", QString::fromUtf8(fuori)},
                {"score", QJsonObject{{"ft", QJsonArray{golCasa, golFuori}}}}};
  if (ora != nullptr) m.insert("time", ora);
  return m;
}

// A match not played yet.
QJsonObject InCalendario(const char* data, const char* ora, const char* casa, const char* fuori) {
  // A fixture has no "score" at all, so it belongs to no weekend.
  return {{"round", "Giornata"}, {"date", data}, {"time", ora}, {"team1", casa}, {"team2", fuori}};
}

// n played matches on one day between made-up teams ("<girone> 1" ...).
void AggiungiGiornata(QJsonArray& a, const char* data, int n, const std::string& girone) {
  // Every match is a 1-0 home win at 15:00. Order within a day therefore falls to the home names:
  // "<girone> 1", "<girone> 2" and so on, sorting in order up to 9.
  for (int k = 1; k <= n; ++k) {
    const std::string casa = girone + " " + std::to_string(k);
    a.append(Giocata(data, "15:00", casa.c_str(), "Ospite", 1, 0));
  }
}

std::vector<std::pair<double, int>> DateENumeri(const T_ArchivioColonne& a) {
  std::vector<std::pair<double, int>> v;
  for (int i = 0; i < a.NumeroDiConcorsi(); ++i)
    v.emplace_back(a.Concorso(i).Data, a.Concorso(i).Numero);
  return v;
}

}  // namespace

// Within the weekend, the Friday to Monday matches give 10 Serie A and 7 Serie B matches. The
// fixture, the empty score and the midweek games are dropped. Sorting picks the first 9 and the
// first 6. The Serie A 09:00 match with an empty score would be first on Sunday if it counted.
TEST(ArchivioRealeRegole, OneWeekendGivesTheContestInMatchOrder) {
  TDatiFinti dati;
  // The weekend of Sunday 19 December 2021, in no particular order, with
  // matches that must stay out: midweek days, fixtures, an empty score.
  dati.Scrivi(
      2021, "it.1.json",
      {Giocata("2021-12-19", "15:00", "Spezia", "Fiorentina", 3, 2),
       Giocata("2021-12-20", "20:45", "Juventus", "Sampdoria", 1, 0),  // 10th: left out
       Giocata("2021-12-18", "18:00", "Bologna", "Inter", 0, 3),
       Giocata("2021-12-15", "20:45", "Lazio", "Genoa", 1, 0),     // Wednesday
       Giocata("2021-12-16", "18:00", "Empoli", "Udinese", 0, 0),  // Thursday
       Giocata("2021-12-21", "18:00", "Roma", "Inter", 3, 3),      // Tuesday
       Giocata("2021-12-19", "12:30", "Atalanta", "Roma", 1, 4),
       InCalendario("2021-12-19", "11:00", "Cagliari", "Juventus"),
       Giocata("2021-12-19", "20:45", "Milan", "Napoli", 0, 1),
       Giocata("2021-12-17", "20:45", "Salernitana", "Sassuolo", 1, 1),
       Giocata("2021-12-20", "18:30", "Udinese", "Cagliari", 256, 0),
       Giocata("2021-12-19", "15:00", "Genoa", "Torino", 0, 0),
       Giocata("2021-12-19", nullptr, "Verona", "Lazio", 2, 2),  // no time: first of its day
       QJsonObject{{"round", "Giornata"},
                   {"date", "2021-12-19"},
                   {"time", "09:00"},
                   {"team1", "Aaa"},
                   {"team2", "Bbb"},
                   {"score", QJsonObject{}}},
       Giocata("2021-12-18", "15:00", "Venezia", "Empoli", 2, 0)});
  dati.Scrivi(2021, "it.2.json",
              {Giocata("2021-12-20", "20:30", "Ternana", "Vicenza", 4, 4),  // 7th: left out
               Giocata("2021-12-18", "14:00", "Brescia", "Como", 3, 1),
               Giocata("2021-12-16", "20:30", "Alessandria", "Crotone", 0, 2),  // Thursday
               Giocata("2021-12-20", "20:30", "Perugia", "Monza", 1, 0),
               Giocata("2021-12-18", "16:15", "Südtirol", "Città di Castello", 2, 2),
               Giocata("2021-12-19", "14:30", "Cremonese", "Frosinone", 0, 1),
               Giocata("2021-12-18", "14:00", "Benevento", "Ascoli", 1, 2),
               Giocata("2021-12-17", "20:30", "Pisa", "Parma", 0, 0)});

  T_ArchivioColonne archivio;
  std::string errore;
  ASSERT_TRUE(CostruisciArchivioReale(dati.Cartella(), 2021, 2021, archivio, &errore)) << errore;
  ASSERT_EQ(archivio.NumeroDiConcorsi(), 1);
  const T_Concorso& c = archivio.Concorso(0);
  EXPECT_EQ(c.Data, DataDaGiorno(2021, 12, 19));
  EXPECT_EQ(c.Numero, 1);
  EXPECT_EQ(c.Colonna, P("X 1 2 X 2 X  X 2 1 X 2 1  3-2 0-1 A"));

  struct Atteso {
    int partita;
    const char* casa;
    const char* fuori;
    int golCasa, golFuori;
  };
  const Atteso attesi[] = {
      {1, "Salernitana", "Sassuolo", 1, 1},  // Friday
      {2, "Venezia", "Empoli", 2, 0},        // Saturday: the earlier kick-off first
      {3, "Bologna", "Inter", 0, 3},
      {4, "Verona", "Lazio", 2, 2},  // Sunday: no time before any time
      {5, "Atalanta", "Roma", 1, 4},
      {6, "Genoa", "Torino", 0, 0},  // same time: the home teams in order
      {7, "Pisa", "Parma", 0, 0},
      {8, "Benevento", "Ascoli", 1, 2},
      {9, "Brescia", "Como", 3, 1},
      {10, "Südtirol", "Città di Castello", 2, 2},
      {11, "Cremonese", "Frosinone", 0, 1},
      {12, "Perugia", "Monza", 1, 0},  // Monday
      {13, "Spezia", "Fiorentina", 3, 2},
      {14, "Milan", "Napoli", 0, 1},
      {15, "Udinese", "Cagliari", 255, 0},  // goals beyond a byte are kept as 255
  };
  // The expected record keeps the checked date, number and column. Its slots are cleared and
  // refilled with only the 15 matches, so any stray byte in the built record makes the comparison
  // fail.
  T_Concorso atteso = c;
  atteso.Schedina = TSchedinaConcorso{};
  for (const Atteso& a : attesi) {
    const T_PartitaConcorso& s = c.Schedina[PosizioneDiPartita(a.partita)];
    EXPECT_EQ(s.SquadraCasa.Testo(), a.casa) << "partita " << a.partita;
    EXPECT_EQ(s.SquadraFuori.Testo(), a.fuori) << "partita " << a.partita;
    EXPECT_EQ(s.GolCasa, a.golCasa) << "partita " << a.partita;
    EXPECT_EQ(s.GolFuori, a.golFuori) << "partita " << a.partita;
    T_PartitaConcorso& e = atteso.Schedina[PosizioneDiPartita(a.partita)];
    e.SquadraCasa.Imposta(a.casa);
    e.SquadraFuori.Imposta(a.fuori);
    e.GolCasa = static_cast<std::uint8_t>(a.golCasa);
    e.GolFuori = static_cast<std::uint8_t>(a.golFuori);
    e.GolPresenti = 1;
  }
  // Nothing else in the record: no prize figures, empty slots elsewhere.
  atteso.Quote = TQuote{};
  EXPECT_EQ(Record(c), Record(atteso));
}

// The weekend of 19 December is dropped and takes no number, so 26 December is number 2. The
// weekend of 9 January has only five weekend Serie B matches, because Wednesday games do not
// count. The weekend of 2 January is number 1 of 2022 even though its Serie A games were played in
// 2021.
TEST(ArchivioRealeRegole, WeekendsAndNumbering) {
  TDatiFinti dati;
  QJsonArray a, b;
  // Sunday 16 January 2022: a full weekend (written first: file order does not count).
  AggiungiGiornata(a, "2022-01-16", 9, "A16");
  AggiungiGiornata(b, "2022-01-15", 6, "B16");
  // Sunday 12 December 2021: full.
  AggiungiGiornata(a, "2021-12-12", 9, "A12");
  AggiungiGiornata(b, "2021-12-11", 6, "B12");
  // Sunday 19 December: one Serie A match short.
  AggiungiGiornata(a, "2021-12-19", 8, "A19");
  AggiungiGiornata(b, "2021-12-19", 6, "B19");
  // Sunday 26 December: full, played on the Friday and on the Monday.
  AggiungiGiornata(a, "2021-12-24", 4, "A26v");
  AggiungiGiornata(a, "2021-12-27", 5, "A26l");
  AggiungiGiornata(b, "2021-12-27", 6, "B26");
  // Sunday 2 January 2022: Serie A on Friday 31 December; a contest of 2022.
  AggiungiGiornata(a, "2021-12-31", 9, "A02");
  AggiungiGiornata(b, "2022-01-03", 6, "B02");
  // Sunday 9 January: five Serie B matches, three more on the Wednesday.
  AggiungiGiornata(a, "2022-01-09", 9, "A09");
  AggiungiGiornata(b, "2022-01-08", 5, "B09");
  AggiungiGiornata(b, "2022-01-12", 3, "B12m");
  dati.Scrivi(2021, "it.1.json", a);
  dati.Scrivi(2021, "it.2.json", b);

  T_ArchivioColonne archivio;
  std::string errore;
  ASSERT_TRUE(CostruisciArchivioReale(dati.Cartella(), 2021, 2021, archivio, &errore)) << errore;
  const std::vector<std::pair<double, int>> attesi = {{DataDaGiorno(2021, 12, 12), 1},
                                                      {DataDaGiorno(2021, 12, 26), 2},
                                                      {DataDaGiorno(2022, 1, 2), 1},
                                                      {DataDaGiorno(2022, 1, 16), 2}};
  EXPECT_EQ(DateENumeri(archivio), attesi);
  ASSERT_EQ(archivio.NumeroDiConcorsi(), 4);
  // The Friday matches come before the Monday ones.
  EXPECT_EQ(archivio.Concorso(1).Schedina[1].SquadraCasa.Testo(), "A26v 1");
  EXPECT_EQ(archivio.Concorso(1).Schedina[21].SquadraCasa.Testo(), "A26l 3");
}

// The 2021 files alone give the 31 July weekend only 5 Serie A matches, so no contest. The 2022
// Serie A file adds 4 more on the Sunday. Read alone, 2022 has no Serie B for that weekend, so 14
// August becomes number 1 instead of 2.
TEST(ArchivioRealeRegole, SeasonsSharingAWeekendMakeOneContest) {
  TDatiFinti dati;
  QJsonArray a1, b1, a2;
  // The weekend of Sunday 31 July 2022 is split between two season files.
  AggiungiGiornata(a1, "2022-07-30", 5, "Sabato");
  AggiungiGiornata(b1, "2022-07-29", 6, "Venerdi");
  AggiungiGiornata(a2, "2022-07-31", 4, "Domenica");
  // Sunday 14 August 2022, full, in the second season only.
  AggiungiGiornata(a2, "2022-08-14", 9, "Agosto");
  QJsonArray b2;
  AggiungiGiornata(b2, "2022-08-13", 6, "AgostoB");
  dati.Scrivi(2021, "it.1.json", a1);
  dati.Scrivi(2021, "it.2.json", b1);
  dati.Scrivi(2022, "it.1.json", a2);
  dati.Scrivi(2022, "it.2.json", b2);

  struct Caso {
    int prima, ultima;
    std::vector<std::pair<double, int>> attesi;
  };
  const Caso casi[] = {
      {2021, 2022, {{DataDaGiorno(2022, 7, 31), 1}, {DataDaGiorno(2022, 8, 14), 2}}},
      {2021, 2021, {}},
      {2022, 2022, {{DataDaGiorno(2022, 8, 14), 1}}},
  };
  for (const Caso& caso : casi) {
    T_ArchivioColonne archivio;
    std::string errore;
    ASSERT_TRUE(
        CostruisciArchivioReale(dati.Cartella(), caso.prima, caso.ultima, archivio, &errore))
        << errore;
    EXPECT_EQ(DateENumeri(archivio), caso.attesi) << caso.prima << "-" << caso.ultima;
  }
  T_ArchivioColonne archivio;
  ASSERT_TRUE(CostruisciArchivioReale(dati.Cartella(), 2021, 2022, archivio));
  // Saturday's five Serie A games come before Sunday's, so match 6 is the first Sunday game. Match
  // 7, in box 11, is the first Serie B game.
  EXPECT_EQ(archivio.Concorso(0).Schedina[5].SquadraCasa.Testo(), "Sabato 5");
  EXPECT_EQ(archivio.Concorso(0).Schedina[6].SquadraCasa.Testo(), "Domenica 1");
  EXPECT_EQ(archivio.Concorso(0).Schedina[11].SquadraCasa.Testo(), "Venerdi 1");
}

TEST(ArchivioRealeRegole, MissingOrDamagedFilesAreReported) {
  QJsonArray a, b;
  AggiungiGiornata(a, "2021-12-12", 9, "A");
  AggiungiGiornata(b, "2021-12-11", 6, "B");
  const auto buoni = [&](TDatiFinti& d, int stagione) {
    d.Scrivi(stagione, "it.1.json", a);
    d.Scrivi(stagione, "it.2.json", b);
  };
  struct Caso {
    const char* descrizione;
    std::function<void(TDatiFinti&)> prepara;
    const char* citato;  // the error names this file or folder
  };
  // The cases are: a missing Serie B file, a missing season folder, truncated JSON, "matches" that
  // is not an array, a one-number score, negative goals and an impossible date. In the last three,
  // a bad match makes the build fail instead of being skipped.
  const Caso casi[] = {
      {"senza Serie B", [&](TDatiFinti& d) { d.Scrivi(2021, "it.1.json", a); }, "it.2.json"},
      {"stagione assente", [&](TDatiFinti& d) { buoni(d, 2021); }, "2022-23"},
      {"JSON troncato",
       [&](TDatiFinti& d) {
         buoni(d, 2021);
         buoni(d, 2022);
         d.ScriviTesto(2022, "it.1.json", "{\"matches\": [");
       },
       "it.1.json"},
      {"senza elenco",
       [&](TDatiFinti& d) {
         buoni(d, 2021);
         buoni(d, 2022);
         d.ScriviTesto(2022, "it.2.json", "{\"name\": \"x\", \"matches\": 3}");
       },
       "it.2.json"},
      {"risultato a un numero",
       [&](TDatiFinti& d) {
         buoni(d, 2022);
         d.Scrivi(2021, "it.1.json",
                  {QJsonObject{{"date", "2021-12-12"},
                               {"team1", "X"},
                               {"team2", "Y"},
                               {"score", QJsonObject{{"ft", QJsonArray{1}}}}}});
         d.Scrivi(2021, "it.2.json", b);
       },
       "it.1.json"},
      {"gol negativi",
       [&](TDatiFinti& d) {
         buoni(d, 2022);
         d.Scrivi(2021, "it.1.json", a);
         d.Scrivi(2021, "it.2.json", {Giocata("2021-12-11", "15:00", "X", "Y", -1, 0)});
       },
       "it.2.json"},
      {"data impossibile",
       [&](TDatiFinti& d) {
         buoni(d, 2022);
         d.Scrivi(2021, "it.1.json", {Giocata("2021-02-30", "15:00", "X", "Y", 1, 0)});
         d.Scrivi(2021, "it.2.json", b);
       },
       "it.1.json"},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.descrizione);
    TDatiFinti dati;
    caso.prepara(dati);
    T_ArchivioColonne archivio;
    // A failed build must also leave the archive empty, not keep this earlier contest.
    archivio.Inserisci(T_Concorso{});  // whatever was there goes
    std::string errore;
    EXPECT_FALSE(CostruisciArchivioReale(dati.Cartella(), 2021, 2022, archivio, &errore));
    EXPECT_NE(errore.find(caso.citato), std::string::npos) << errore;
    EXPECT_EQ(archivio.NumeroDiConcorsi(), 0);
    // Without an error string the build must still fail the same way.
    EXPECT_FALSE(
        CostruisciArchivioReale(dati.Cartella(), 2021, 2022, archivio));  // no reason asked
  }
  // The same good files, read in full.
  TDatiFinti dati;
  buoni(dati, 2021);
  T_ArchivioColonne archivio;
  // The same two good files read for 2021 alone give the one contest of 12 December.
  EXPECT_TRUE(CostruisciArchivioReale(dati.Cartella(), 2021, 2021, archivio));
  EXPECT_EQ(archivio.NumeroDiConcorsi(), 1);
}
