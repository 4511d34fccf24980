#include "tests/FixtureArchivio.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <system_error>
#include <tuple>
#include <vector>

#include "archive/Concorso.h"
#include "model/Colonna.h"
#include "model/Data.h"

namespace calvendo::test {

namespace {

using namespace std::chrono;

// A played match as the files give it.
struct TPartitaReale {
  sys_days Giorno;
  std::string Ora;  // "hh:mm", or empty when the file gives no kick-off time
  std::string Casa;
  std::string Fuori;
  int GolCasa = 0;
  int GolFuori = 0;
};

struct TFineSettimana {
  std::vector<TPartitaReale> SerieA;
  std::vector<TPartitaReale> SerieB;
};

// Weekends by their Sunday, in date order.
using TFiniSettimana = std::map<sys_days, TFineSettimana>;

// "2018-19" for 2018.
std::string NomeStagione(int primoAnno) {
  const int seguente = (primoAnno + 1) % 100;
  return std::to_string(primoAnno) + "-" + (seguente < 10 ? "0" : "") + std::to_string(seguente);
}

bool Errore(std::string* errore, std::string testo) {
  if (errore != nullptr) *errore = std::move(testo);
  return false;
}

// "YYYY-MM-DD"; nothing for any other text or an impossible day.
std::optional<sys_days> LeggiGiorno(const QString& testo) {
  const std::string s = testo.toStdString();
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  int cifre[8];
  int k = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (i == 4 || i == 7) continue;
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    cifre[k++] = s[i] - '0';
  }
  const int anno = cifre[0] * 1000 + cifre[1] * 100 + cifre[2] * 10 + cifre[3];
  const auto mese = static_cast<unsigned>(cifre[4] * 10 + cifre[5]);
  const auto giorno = static_cast<unsigned>(cifre[6] * 10 + cifre[7]);
  const year_month_day ymd{year{anno}, month{mese}, day{giorno}};
  if (!ymd.ok()) return std::nullopt;
  return sys_days{ymd};
}

// A goal count: a whole number, not negative.
std::optional<int> LeggiGol(const QJsonValue& v) {
  if (!v.isDouble()) return std::nullopt;
  const double g = v.toDouble();
  if (g < 0 || g > 1e9 || g != std::floor(g)) return std::nullopt;
  return static_cast<int>(g);
}

// The Sunday of the weekend a day belongs to: Friday to Monday, nothing for
// the midweek days.
std::optional<sys_days> DomenicaDelFineSettimana(sys_days giorno) {
  switch (weekday{giorno}.c_encoding()) {
    case 5:
      return giorno + days{2};  // Friday
    case 6:
      return giorno + days{1};  // Saturday
    case 0:
      return giorno;  // Sunday
    case 1:
      return giorno - days{1};  // Monday
    default:
      return std::nullopt;
  }
}

// Adds the played weekend matches of one league file to the weekends, in
// Serie A or Serie B.
bool LeggiCampionato(const std::filesystem::path& file, bool serieA, TFiniSettimana& settimane,
                     std::string* errore) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    return Errore(errore, "file mancante: " + file.string());
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return Errore(errore, "impossibile aprire " + file.string());
  const std::string byte{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return Errore(errore, "errore di lettura su " + file.string());

  QJsonParseError esito{};
  const QJsonDocument doc =
      QJsonDocument::fromJson(QByteArray(byte.data(), static_cast<qsizetype>(byte.size())), &esito);
  if (esito.error != QJsonParseError::NoError) {
    return Errore(errore,
                  file.string() + ": JSON non valido (" + esito.errorString().toStdString() + ")");
  }
  if (!doc.isObject() || !doc.object().value("matches").isArray()) {
    return Errore(errore, file.string() + ": manca l'elenco \"matches\"");
  }
  const QJsonArray partite = doc.object().value("matches").toArray();
  for (qsizetype i = 0; i < partite.size(); ++i) {
    const QJsonObject m = partite.at(i).toObject();
    const QJsonValue ft = m.value("score").toObject().value("ft");
    if (ft.isUndefined()) continue;  // not played yet: a fixture
    const auto errorePartita = [&](const char* cosa) {
      return Errore(errore, file.string() + ": partita " + std::to_string(i + 1) + ", " + cosa);
    };
    const QJsonArray gol = ft.toArray();
    if (!ft.isArray() || gol.size() != 2) return errorePartita("risultato non valido");
    const auto golCasa = LeggiGol(gol.at(0));
    const auto golFuori = LeggiGol(gol.at(1));
    if (!golCasa || !golFuori) return errorePartita("risultato non valido");
    const auto giorno = LeggiGiorno(m.value("date").toString());
    if (!giorno) return errorePartita("data non valida");
    if (!m.value("team1").isString() || !m.value("team2").isString()) {
      return errorePartita("squadre mancanti");
    }
    const auto domenica = DomenicaDelFineSettimana(*giorno);
    if (!domenica) continue;  // midweek round

    TPartitaReale p;
    p.Giorno = *giorno;
    p.Ora = m.value("time").toString().toStdString();
    p.Casa = m.value("team1").toString().toStdString();
    p.Fuori = m.value("team2").toString().toStdString();
    p.GolCasa = *golCasa;
    p.GolFuori = *golFuori;
    TFineSettimana& fs = settimane[*domenica];
    (serieA ? fs.SerieA : fs.SerieB).push_back(std::move(p));
  }
  return true;
}

void Ordina(std::vector<TPartitaReale>& partite) {
  std::stable_sort(partite.begin(), partite.end(),
                   [](const TPartitaReale& a, const TPartitaReale& b) {
                     return std::tie(a.Giorno, a.Ora, a.Casa) < std::tie(b.Giorno, b.Ora, b.Casa);
                   });
}

std::uint8_t SegnoDiRisultato(int golCasa, int golFuori) {
  if (golCasa > golFuori) return kSegno1;
  return golCasa == golFuori ? kSegnoX : kSegno2;
}

std::uint8_t GolMemorizzati(int gol) {
  return static_cast<std::uint8_t>(std::min(gol, 255));
}

}  // namespace

std::filesystem::path CartellaDatiCalcio() {
  return std::filesystem::path(CALVENDO_DATI_CALCIO).lexically_normal();
}

bool CostruisciArchivioReale(const std::filesystem::path& cartellaDati, int primaStagione,
                             int ultimaStagione, T_ArchivioColonne& archivio, std::string* errore) {
  archivio.CancellaLista();
  TFiniSettimana settimane;
  for (int s = primaStagione; s <= ultimaStagione; ++s) {
    const std::filesystem::path cartella = cartellaDati / NomeStagione(s);
    if (!LeggiCampionato(cartella / "it.1.json", true, settimane, errore) ||
        !LeggiCampionato(cartella / "it.2.json", false, settimane, errore)) {
      return false;
    }
  }

  int annoPrecedente = 0;
  int numero = 0;
  for (auto& [domenica, fs] : settimane) {
    if (fs.SerieA.size() < 9 || fs.SerieB.size() < 6) continue;
    Ordina(fs.SerieA);
    Ordina(fs.SerieB);

    const year_month_day ymd{domenica};
    const int anno = static_cast<int>(ymd.year());
    numero = anno == annoPrecedente ? numero + 1 : 1;  // the numbering restarts each January
    annoPrecedente = anno;

    T_Concorso c;
    c.Data =
        DataDaGiorno(anno, static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    c.Numero = static_cast<std::uint8_t>(numero);
    for (int partita = 1; partita <= kNumeroPartite; ++partita) {
      // 1-6 and 13-15 from Serie A, 7-12 from Serie B.
      const TPartitaReale& p = partita <= 6    ? fs.SerieA[static_cast<std::size_t>(partita - 1)]
                               : partita <= 12 ? fs.SerieB[static_cast<std::size_t>(partita - 7)]
                                               : fs.SerieA[static_cast<std::size_t>(partita - 7)];
      const int pos = PosizioneDiPartita(partita);
      if (partita <= 12) {
        c.Colonna.Segni[pos] = SegnoDiRisultato(p.GolCasa, p.GolFuori);
      } else {
        c.Colonna.Risultati[pos - 20] =
            static_cast<std::uint16_t>(1u << (CodiceRisultato(p.GolCasa, p.GolFuori) - 1));
      }
      T_PartitaConcorso& slot = c.Schedina[pos];
      slot.SquadraCasa.Imposta(p.Casa);
      slot.SquadraFuori.Imposta(p.Fuori);
      slot.GolCasa = GolMemorizzati(p.GolCasa);
      slot.GolFuori = GolMemorizzati(p.GolFuori);
      slot.GolPresenti = 1;
    }
    archivio.Inserisci(c);
  }
  return true;
}

}  // namespace calvendo::test
