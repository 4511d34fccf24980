/*
 * Builds contests from played league matches. LeggiStagione reads a season folder's Serie A and
 * Serie B JSON files into weekends keyed by their Sunday, and Concorsi turns each weekend with
 * enough matches into a contest. ImportaRisultati finds the season folders, reads them all and
 * only then adds to the archive the contests whose day it lacks. The weekends are kept in TDati,
 * so one TRisultatiCalcio can collect several seasons before Concorsi is called.
 */
#include "archive/RisultatiCalcio.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <system_error>
#include <tuple>

#include "model/Colonna.h"
#include "model/Data.h"

namespace calvendo {

namespace {

using namespace std::chrono;
using nlohmann::json;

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

// Returns false so a caller can report and fail in one statement; the message is dropped when
// errore is null.
bool Errore(std::string* errore, std::string testo) {
  if (errore != nullptr) *errore = std::move(testo);
  return false;
}

// "YYYY-MM-DD"; nothing for any other text or an impossible day.
std::optional<sys_days> LeggiGiorno(const std::string& s) {
  // Needs the fixed "YYYY-MM-DD" layout; ok() then refuses impossible days such as month 13 or
  // February 30.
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
std::optional<int> LeggiGol(const json& v) {
  if (!v.is_number()) return std::nullopt;
  const double g = v.get<double>();
  // A number such as 2.0 is taken as 2; 2.5, a negative or a text is refused.
  if (g < 0 || g > 1e9 || g != std::floor(g)) return std::nullopt;
  return static_cast<int>(g);
}

// A text member; empty when it is missing or not a text.
std::string Testo(const json& oggetto, const char* nome) {
  const auto it = oggetto.find(nome);
  return it != oggetto.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The Sunday of the weekend a day belongs to: Friday to Monday, nothing for
// the midweek days.
std::optional<sys_days> DomenicaDelFineSettimana(sys_days giorno) {
  // c_encoding numbers Sunday 0 to Saturday 6, so Tuesday to Thursday belong to no weekend.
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

void Ordina(std::vector<TPartitaReale>& partite) {
  std::stable_sort(partite.begin(), partite.end(),
                   [](const TPartitaReale& a, const TPartitaReale& b) {
                     // "hh:mm" texts compare like times, an empty time sorts first on its day, and
                     // stable_sort keeps the file order of full ties. This order decides which
                     // matches fill the ticket.
                     return std::tie(a.Giorno, a.Ora, a.Casa) < std::tie(b.Giorno, b.Ora, b.Casa);
                   });
}

std::uint8_t SegnoDiRisultato(int golCasa, int golFuori) {
  if (golCasa > golFuori) return kSegno1;
  return golCasa == golFuori ? kSegnoX : kSegno2;
}

std::uint8_t GolMemorizzati(int gol) {
  // Caps the goals so they fit a byte; the sign and the outcome are computed from the full count.
  return static_cast<std::uint8_t>(std::min(gol, 255));
}

}  // namespace

// Weekends by their Sunday, in date order.
struct TRisultatiCalcio::TDati {
  // std::map keeps the Sundays sorted, so Concorsi walks the weekends in date order.
  std::map<sys_days, TFineSettimana> Settimane;
};

std::string NomeStagione(int primoAnno) {
  // Example: 2018 gives "2018-19", 2008 gives "2008-09" and 1999 gives "1999-00".
  const int seguente = (primoAnno + 1) % 100;
  return std::to_string(primoAnno) + "-" + (seguente < 10 ? "0" : "") + std::to_string(seguente);
}

TRisultatiCalcio::TRisultatiCalcio() : d_(std::make_unique<TDati>()) {}
// Defaulted here, where TDati is complete, because std::unique_ptr must be able to delete it.
TRisultatiCalcio::~TRisultatiCalcio() = default;

bool TRisultatiCalcio::LeggiCampionato(const std::filesystem::path& file, bool serieA,
                                       std::string* errore) {
  std::error_code ec;
  // The error_code form reports a missing file as false instead of throwing.
  if (!std::filesystem::is_regular_file(file, ec)) {
    return Errore(errore, "file mancante: " + file.string());
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return Errore(errore, "impossibile aprire " + file.string());
  const std::string byte{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return Errore(errore, "errore di lettura su " + file.string());

  json doc;
  try {
    // json::parse throws on malformed text; the message carries the library's reason.
    doc = json::parse(byte);
  } catch (const json::exception& e) {
    return Errore(errore, file.string() + ": JSON non valido (" + e.what() + ")");
  }
  const auto elenco = doc.is_object() ? doc.find("matches") : doc.end();
  if (!doc.is_object() || elenco == doc.end() || !elenco->is_array()) {
    return Errore(errore, file.string() + ": manca l'elenco \"matches\"");
  }
  const json& partite = *elenco;
  for (std::size_t i = 0; i < partite.size(); ++i) {
    const json& m = partite[i];
    if (!m.is_object()) continue;
    const auto punteggio = m.find("score");
    if (punteggio == m.end() || !punteggio->is_object()) continue;
    const auto ft = punteggio->find("ft");
    // Non-objects and matches without a score object are skipped silently. A match with "ft" must
    // have two valid goals, a valid date and both team names, or the whole file fails; matches
    // already added from the file stay in the weekends.
    if (ft == punteggio->end()) continue;  // not played yet: a fixture
    const auto errorePartita = [&](const char* cosa) {
      return Errore(errore, file.string() + ": partita " + std::to_string(i + 1) + ", " + cosa);
    };
    if (!ft->is_array() || ft->size() != 2) return errorePartita("risultato non valido");
    const auto golCasa = LeggiGol((*ft)[0]);
    const auto golFuori = LeggiGol((*ft)[1]);
    if (!golCasa || !golFuori) return errorePartita("risultato non valido");
    const auto giorno = LeggiGiorno(Testo(m, "date"));
    if (!giorno) return errorePartita("data non valida");
    const auto casa = m.find("team1");
    const auto fuori = m.find("team2");
    if (casa == m.end() || !casa->is_string() || fuori == m.end() || !fuori->is_string()) {
      return errorePartita("squadre mancanti");
    }
    const auto domenica = DomenicaDelFineSettimana(*giorno);
    // The weekday test comes after validation, so a malformed midweek match still fails the file.
    if (!domenica) continue;  // midweek round

    TPartitaReale p;
    p.Giorno = *giorno;
    p.Ora = Testo(m, "time");
    p.Casa = casa->get<std::string>();
    p.Fuori = fuori->get<std::string>();
    p.GolCasa = *golCasa;
    p.GolFuori = *golFuori;
    // The weekend entry is created by its first match.
    TFineSettimana& fs = d_->Settimane[*domenica];
    (serieA ? fs.SerieA : fs.SerieB).push_back(std::move(p));
  }
  return true;
}

bool TRisultatiCalcio::LeggiStagione(const std::filesystem::path& cartellaDati, int primoAnno,
                                     std::string* errore) {
  const std::filesystem::path cartella = cartellaDati / NomeStagione(primoAnno);
  // Serie B is read only when Serie A succeeded.
  return LeggiCampionato(cartella / "it.1.json", true, errore) &&
         LeggiCampionato(cartella / "it.2.json", false, errore);
}

std::vector<T_Concorso> TRisultatiCalcio::Concorsi() const {
  std::vector<T_Concorso> concorsi;
  int annoPrecedente = 0;
  int numero = 0;
  for (const auto& [domenica, letto] : d_->Settimane) {
    // The ticket takes nine Serie A and six Serie B matches, so a weekend with fewer is skipped
    // and takes no number.
    if (letto.SerieA.size() < 9 || letto.SerieB.size() < 6) continue;
    // A copy is sorted, because Concorsi is const and the stored weekend keeps the file order.
    TFineSettimana fs = letto;
    Ordina(fs.SerieA);
    Ordina(fs.SerieB);

    const year_month_day ymd{domenica};
    const int anno = static_cast<int>(ymd.year());
    // The year of the Sunday counts, so a weekend whose Friday falls in December and whose Sunday
    // falls in January is number 1 of the new year.
    numero = anno == annoPrecedente ? numero + 1 : 1;  // the numbering restarts each January
    annoPrecedente = anno;

    T_Concorso c;
    c.Data =
        DataDaGiorno(anno, static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    c.Numero = static_cast<std::uint8_t>(std::min(numero, 255));
    for (int partita = 1; partita <= kNumeroPartite; ++partita) {
      // 1-6 and 13-15 from Serie A, 7-12 from Serie B.
      const TPartitaReale& p = partita <= 6    ? fs.SerieA[static_cast<std::size_t>(partita - 1)]
                               : partita <= 12 ? fs.SerieB[static_cast<std::size_t>(partita - 7)]
                                               : fs.SerieA[static_cast<std::size_t>(partita - 7)];
      // Matches 13-15 take Serie A entries 6-8, after the six used by matches 1-6; any further
      // matches of the weekend are left out.
      const int pos = PosizioneDiPartita(partita);
      if (partita <= 12) {
        c.Colonna.Segni[pos] = SegnoDiRisultato(p.GolCasa, p.GolFuori);
      } else {
        // Exact-score matches store the outcome as a one-bit mask, bit code-1.
        c.Colonna.Risultati[pos - 20] =
            static_cast<std::uint16_t>(1u << (CodiceRisultato(p.GolCasa, p.GolFuori) - 1));
      }
      T_PartitaConcorso& slot = c.Schedina[pos];
      slot.SquadraCasa.Imposta(p.Casa);
      slot.SquadraFuori.Imposta(p.Fuori);
      slot.GolCasa = GolMemorizzati(p.GolCasa);
      slot.GolFuori = GolMemorizzati(p.GolFuori);
      // Every imported match has known goals.
      slot.GolPresenti = 1;
    }
    concorsi.push_back(c);
  }
  return concorsi;
}

bool CostruisciConcorsiReali(const std::filesystem::path& cartellaDati, int primaStagione,
                             int ultimaStagione, std::vector<T_Concorso>& concorsi,
                             std::string* errore) {
  // Cleared first, so a failure leaves the list empty.
  concorsi.clear();
  TRisultatiCalcio risultati;
  for (int s = primaStagione; s <= ultimaStagione; ++s) {
    if (!risultati.LeggiStagione(cartellaDati, s, errore)) return false;
  }
  concorsi = risultati.Concorsi();
  return true;
}

std::vector<int> StagioniPresenti(const std::filesystem::path& cartellaDati) {
  std::vector<int> stagioni;
  std::error_code ec;
  // Iterating with an error_code ends the loop on a missing or unreadable folder instead of
  // throwing, which gives an empty list.
  for (std::filesystem::directory_iterator it(cartellaDati, ec), fine; !ec && it != fine;
       it.increment(ec)) {
    const std::string nome = it->path().filename().string();
    if (nome.size() != 7 || nome[4] != '-') continue;
    int anno = 0;
    bool cifre = true;
    for (std::size_t i = 0; i < 7 && cifre; ++i) {
      if (i == 4) continue;
      cifre = nome[i] >= '0' && nome[i] <= '9';
      if (cifre && i < 4) anno = anno * 10 + (nome[i] - '0');
    }
    std::error_code ecCartella;
    // Rebuilding the name with NomeStagione refuses names such as "2018-20"; entries that are not
    // folders are skipped too.
    if (!cifre || nome != NomeStagione(anno) || !it->is_directory(ecCartella)) continue;
    stagioni.push_back(anno);
  }
  std::sort(stagioni.begin(), stagioni.end());
  return stagioni;
}

bool ConcorsoVuoto(const T_Concorso& c) {
  T_Concorso vuoto;
  // Date and number are copied from the contest, so only the column, the quotes and the ticket
  // decide.
  vuoto.Data = c.Data;
  vuoto.Numero = c.Numero;
  return std::memcmp(&c.Colonna, &vuoto.Colonna, sizeof c.Colonna) == 0 &&
         std::memcmp(&c.Quote, &vuoto.Quote, sizeof c.Quote) == 0 &&
         std::memcmp(&c.Schedina, &vuoto.Schedina, sizeof c.Schedina) == 0;
}

bool ImportaRisultati(const std::filesystem::path& cartellaDati, T_ArchivioColonne& archivio,
                      TEsitoImportazione& esito, std::string* errore, IProgresso* progresso) {
  esito = TEsitoImportazione{};
  std::error_code ec;
  if (!std::filesystem::is_directory(cartellaDati, ec)) {
    return Errore(errore, "La cartella dei risultati non esiste: " + cartellaDati.string());
  }
  const std::vector<int> stagioni = StagioniPresenti(cartellaDati);
  if (stagioni.empty()) {
    return Errore(
        errore, "Nessuna stagione (cartelle come 2018-19) nella cartella " + cartellaDati.string());
  }
  if (progresso != nullptr) progresso->Inizia("Lettura dei risultati...");
  // This guard calls Termina on every return after Inizia, including cancel and read failure.
  struct TFine {
    IProgresso* p;
    ~TFine() {
      if (p != nullptr) p->Termina();
    }
  } fine{progresso};

  TRisultatiCalcio risultati;
  for (std::size_t k = 0; k < stagioni.size(); ++k) {
    const std::string nome = NomeStagione(stagioni[k]);
    if (progresso != nullptr) {
      // Reports the share of seasons already done before reading the next one.
      progresso->Riporta(1, 100.0 * static_cast<double>(k) / static_cast<double>(stagioni.size()));
      progresso->ElaboraMessaggi();
      if (progresso->Annullato()) return Errore(errore, "Importazione annullata.");
    }
    const std::filesystem::path cartella = cartellaDati / nome;
    std::string mancanti;
    for (const char* file : {"it.1.json", "it.2.json"}) {
      std::error_code ecFile;
      if (!std::filesystem::is_regular_file(cartella / file, ecFile)) {
        mancanti += mancanti.empty() ? file : std::string(" e ") + file;
      }
    }
    // A season missing a file gives a warning, not a failure.
    if (!mancanti.empty()) {
      esito.Avvisi.push_back("Stagione " + nome + " saltata: manca " + mancanti);
      continue;
    }
    // A read failure returns before the archive is touched.
    if (!risultati.LeggiStagione(cartellaDati, stagioni[k], errore)) return false;
    ++esito.StagioniLette;
  }
  if (esito.StagioniLette == 0) {
    return Errore(errore,
                  "Nessuna stagione con i file di Serie A e Serie B (it.1.json e "
                  "it.2.json) nella cartella " +
                      cartellaDati.string());
  }

  const std::vector<T_Concorso> concorsi = risultati.Concorsi();
  esito.ConcorsiCostruiti = static_cast<int>(concorsi.size());
  // The days of the archive's contests (its empty placeholders aside).
  std::set<double> giorni;
  for (int i = 0; i < archivio.NumeroDiConcorsi(); ++i) {
    const T_Concorso& a = archivio.Concorso(i);
    // Empty placeholders do not block an import on their day.
    if (!ConcorsoVuoto(a)) giorni.insert(std::floor(a.Data));
  }
  std::vector<const T_Concorso*> nuovi;
  for (const T_Concorso& c : concorsi) {
    if (giorni.count(std::floor(c.Data)) != 0) {
      ++esito.GiaPresenti;
    } else {
      nuovi.push_back(&c);
    }
  }
  if (!nuovi.empty()) {
    // Placeholders are removed only when something is added; walking backward keeps the lower
    // indices valid while removing.
    for (int i = archivio.NumeroDiConcorsi() - 1; i >= 0; --i) {
      if (ConcorsoVuoto(archivio.Concorso(i))) {
        archivio.Rimuovi(i);
        ++esito.VuotiRimossi;
      }
    }
  }
  // nuovi points into concorsi, which lives until the end of this function.
  for (const T_Concorso* c : nuovi) archivio.Inserisci(*c);
  esito.Aggiunti = static_cast<int>(nuovi.size());
  return true;
}

}  // namespace calvendo
