/*
 * Loads, saves and analyses one season of a championship. On disk a season is a header (format,
 * team count, points), one penalty byte per team, then days until the end of the data, each a
 * match count followed by fixed-size matches. LeggiContenuto parses that layout from a file or
 * from memory through the two source classes, checking each count against the bytes left, and
 * ScriviStagione writes it back. Carica and LeggiStagione parse into a copy and replace the season
 * only on success; Carica then fills NomiSquadreCampionato, which CreaClassificaPerPicchetto needs
 * for its rows. CreaClassifica subtracts penalties and CreaClassificaOrdinata sorts a copy; the
 * remaining methods search days and matches or count statistics over played matches.
 */
#include "championships/Campionato.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "championships/GestoreCampionati.h"
#include "championships/LetturaCampionati.h"
#include "championships/TestoCampionati.h"
#include "model/FileBinario.h"

namespace calvendo {

namespace tc = testo_campionati;

namespace {

// Written as the first 4 bytes of every saved season.
constexpr std::int32_t kFormatoStagione = 100;
// The fewest bytes a header can have before its fields are read.
constexpr std::size_t kDimensioneIntestazione = 11;
// The days from which the team names of a season are taken.
constexpr std::size_t kGiornateNomi = 4;
// A season file far beyond any real one (a few hundred matches of 24 bytes).
constexpr std::uintmax_t kDimensioneMassimaStagione = 64u << 20;

// Where the bytes of a season come from: a file read field by field, or the
// bytes of a backup entry. Both know how many bytes are left, so that a count
// larger than what the rest can hold is a damaged file, not an allocation.
class TSorgenteFile {
 public:
  // resto_ starts from the file size, with a negative size taken as 0, and drops by each
  // successful read.
  explicit TSorgenteFile(TFileBinario& f)
      : f_(f), resto_(std::max<std::int64_t>(f.Dimensione(), 0)) {}
  bool Leggi(void* dati, std::size_t n) {
    if (!f_.Leggi(dati, n)) return false;
    resto_ -= static_cast<std::int64_t>(n);
    return true;
  }
  std::int64_t Resto() const { return resto_; }

 private:
  TFileBinario& f_;
  std::int64_t resto_;
};

class TSorgenteMemoria {
 public:
  explicit TSorgenteMemoria(std::string_view byte) : byte_(byte) {}
  // A read past the end fails without moving pos_, so pos_ never exceeds the size.
  bool Leggi(void* dati, std::size_t n) {
    if (n > byte_.size() - pos_) return false;
    std::memcpy(dati, byte_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  std::int64_t Resto() const { return static_cast<std::int64_t>(byte_.size() - pos_); }

 private:
  std::string_view byte_;
  std::size_t pos_ = 0;
};

template <class Sorgente>
bool LeggiPartita(Sorgente& s, TPartita& p) {
  // One match is 24 bytes in this order: home code 4, away code 4, home goals 1, away goals 1,
  // played flag 1, five ignored padding bytes, date 8. Fields are copied raw in host byte order.
  // Any nonzero flag counts as played.
  std::uint8_t disputata = 0;
  std::uint8_t riempimento[5];
  if (!s.Leggi(&p.Casa, 4) || !s.Leggi(&p.Fuori, 4) || !s.Leggi(&p.GolCasa, 1) ||
      !s.Leggi(&p.GolFuori, 1) || !s.Leggi(&disputata, 1) || !s.Leggi(riempimento, 5) ||
      !s.Leggi(&p.Data, 8)) {
    return false;
  }
  p.Disputata = disputata != 0;
  return true;
}

// The header and the days of a season into `letta`; its other fields are
// left as they are.
template <class Sorgente>
bool LeggiContenuto(Sorgente& s, TCampionato& letta, std::string& motivo) {
  // An empty source gets its own message, separate from a short header.
  if (s.Resto() == 0) {
    motivo = "file vuoto";
    return false;
  }
  std::int32_t formato = 0;
  std::int32_t squadre = 0;
  if (s.Resto() < static_cast<std::int64_t>(kDimensioneIntestazione) || !s.Leggi(&formato, 4) ||
      !s.Leggi(&squadre, 4) || !s.Leggi(letta.Punti.data(), letta.Punti.size())) {
    motivo = "intestazione incompleta";
    return false;
  }
  if (squadre < 0) {
    motivo = "numero di squadre negativo (" + std::to_string(squadre) + ")";
    return false;
  }
  // Each team needs one penalty byte, so a count above the bytes left is refused before assign
  // allocates. For example, 20 teams with 10 bytes left fail here.
  if (squadre > s.Resto()) {
    motivo = "intestazione incompleta (" + std::to_string(squadre) + " squadre)";
    return false;
  }
  letta.NumeroSquadre = squadre;
  letta.Penalizzazioni.assign(static_cast<std::size_t>(squadre), 0);
  if (squadre > 0 && !s.Leggi(letta.Penalizzazioni.data(), letta.Penalizzazioni.size())) {
    motivo = "errore di lettura delle penalizzazioni";
    return false;
  }
  letta.Giornate.clear();
  // No day count is stored: days are read until the source is exhausted.
  while (s.Resto() > 0) {
    const std::string giornata = "giornata " + std::to_string(letta.Giornate.size() + 1);
    std::int32_t incontri = 0;
    if (s.Resto() < 4 || !s.Leggi(&incontri, 4)) {
      motivo = giornata + " troncata";
      return false;
    }
    if (incontri < 0) {
      motivo = giornata + ": numero di incontri negativo (" + std::to_string(incontri) + ")";
      return false;
    }
    // The most matches the rest can hold. For example, with 100 bytes left and a match size of 24
    // that is 4, so a count of 5 fails before resize allocates.
    const std::int64_t possibili = s.Resto() / static_cast<std::int64_t>(kDimensionePartita);
    if (incontri > possibili) {
      motivo = giornata + ": " + std::to_string(incontri) +
               " incontri dichiarati, il resto del file ne contiene al più " +
               std::to_string(possibili);
      return false;
    }
    TGiornata g;
    g.Partite.resize(static_cast<std::size_t>(incontri));
    for (TPartita& p : g.Partite) {
      if (!LeggiPartita(s, p)) {
        motivo = giornata + ": errore di lettura";
        return false;
      }
    }
    letta.Giornate.push_back(std::move(g));
  }
  return true;
}

// Mirrors LeggiPartita byte for byte; padding is written as zeros and the flag as 0 or 1.
bool ScriviPartita(TFileBinario& f, const TPartita& p) {
  const std::uint8_t disputata = p.Disputata ? 1 : 0;
  const std::uint8_t riempimento[5] = {0, 0, 0, 0, 0};
  return f.Scrivi(&p.Casa, 4) && f.Scrivi(&p.Fuori, 4) && f.Scrivi(&p.GolCasa, 1) &&
         f.Scrivi(&p.GolFuori, 1) && f.Scrivi(&disputata, 1) && f.Scrivi(riempimento, 5) &&
         f.Scrivi(&p.Data, 8);
}

// A negative team count writes no penalty bytes. With 18 teams and 16 penalties, two zero bytes
// are added, so the reader still finds one byte per team.
bool ScriviStagione(TFileBinario& f, const TCampionato& s) {
  const std::int32_t squadre = s.NumeroSquadre;
  // Exactly one penalty byte per team, whatever the list holds.
  std::vector<std::uint8_t> penalita(static_cast<std::size_t>(std::max(squadre, 0)), 0);
  std::copy_n(s.Penalizzazioni.begin(), std::min(penalita.size(), s.Penalizzazioni.size()),
              penalita.begin());
  if (!f.Scrivi(&kFormatoStagione, 4) || !f.Scrivi(&squadre, 4) ||
      !f.Scrivi(s.Punti.data(), s.Punti.size()) ||
      (!penalita.empty() && !f.Scrivi(penalita.data(), penalita.size()))) {
    return false;
  }
  for (const TGiornata& g : s.Giornate) {
    const std::int32_t n = g.NumeroDiIncontri();
    if (!f.Scrivi(&n, 4)) return false;
    for (const TPartita& p : g.Partite) {
      if (!ScriviPartita(f, p)) return false;
    }
  }
  return true;
}

// Without a manager every code gets the same placeholder name.
std::string NomeDi(const TGestoreCampionati* gestore, int codice) {
  return gestore != nullptr ? gestore->NomeSquadra(codice) : std::string(kNomeSquadraNonValida);
}

// Row a strictly better than row b: more points, then a better goal
// difference, then more goals scored, then fewer goals conceded.
bool Migliore(const TSquadrainClassifica& a, const TSquadrainClassifica& b) {
  const TRendimento& x = a.Rendimento[kTotale];
  const TRendimento& y = b.Rendimento[kTotale];
  if (x.Punti != y.Punti) return x.Punti > y.Punti;
  // The difference is taken in 64 bits so it cannot overflow int.
  const std::int64_t dx = static_cast<std::int64_t>(x.GolFatti) - x.GolSubiti;
  const std::int64_t dy = static_cast<std::int64_t>(y.GolFatti) - y.GolSubiti;
  if (dx != dy) return dx > dy;
  if (x.GolFatti != y.GolFatti) return x.GolFatti > y.GolFatti;
  return x.GolSubiti < y.GolSubiti;
}

// dove 1 means home only, 2 away only, and any other value either side.
bool DellaSquadra(const TPartita& p, int codice, int dove) {
  switch (dove) {
    case 1:
      return p.Casa == codice;
    case 2:
      return p.Fuori == codice;
    default:
      return p.Casa == codice || p.Fuori == codice;
  }
}

// The value of the counter chosen by the kind of datum.
std::int32_t Dato(const TRendimento& r, int dato) {
  switch (dato) {
    case 1:
      return r.Punti;
    case 2:
      return r.Vinte;
    case 3:
      return r.Pareggiate;
    case 4:
      return r.Perse;
    case 5:
      return r.GolFatti;
    case 6:
      return r.GolSubiti;
    default:
      return 0;
  }
}

}  // namespace

bool LeggiStagione(std::string_view byte, TCampionato& stagione, std::string& motivo) {
  // The copy keeps the caller's other fields. On failure stagione is left untouched.
  TCampionato letta = stagione;
  TSorgenteMemoria s(byte);
  if (!LeggiContenuto(s, letta, motivo)) return false;
  stagione = std::move(letta);
  return true;
}

bool TGiornata::ConPartiteDisputate() const {
  return std::any_of(Partite.begin(), Partite.end(), [](const TPartita& p) { return p.Disputata; });
}

// A win gives 3 points, a draw 1, a loss 0, counted in the home or away block. For example, 2-1 as
// the away side gives fatti 1 and subiti 2, so a loss. The total block is then rebuilt as home
// plus away, overwriting whatever it held.
void TSquadrainClassifica::PartitaDisputata(bool inCasa, int golCasa, int golFuori) {
  ++Disputate;
  TRendimento& r = Rendimento[inCasa ? kInCasa : kFuoriCasa];
  const int fatti = inCasa ? golCasa : golFuori;
  const int subiti = inCasa ? golFuori : golCasa;
  if (fatti > subiti) {
    ++r.Vinte;
    r.Punti += 3;
  } else if (fatti < subiti) {
    ++r.Perse;
  } else {
    ++r.Pareggiate;
    r.Punti += 1;
  }
  r.GolFatti += fatti;
  r.GolSubiti += subiti;
  const TRendimento& c = Rendimento[kInCasa];
  const TRendimento& f = Rendimento[kFuoriCasa];
  Rendimento[kTotale] =
      TRendimento{c.Punti + f.Punti,           c.Vinte + f.Vinte,       c.Perse + f.Perse,
                  c.Pareggiate + f.Pareggiate, c.GolFatti + f.GolFatti, c.GolSubiti + f.GolSubiti};
}

std::filesystem::path TCampionato::Percorso() const {
  // With no manager the path is empty, and Carica and Salva then fail.
  if (GestoreCampionati == nullptr) return {};
  return FileCampionato(GestoreCampionati->CartellaDatabase(), GestoreCampionati->DatiNazione(),
                        Codice, Stagione);
}

bool TCampionato::Carica(const std::filesystem::path& file, std::string* errore, IAvvisi* avvisi) {
  const std::filesystem::path percorso = file.empty() ? Percorso() : file;
  auto fallito = [&](const std::string& motivo) {
    if (errore != nullptr) *errore = motivo;
    return false;
  };
  if (percorso.empty()) return fallito("Percorso del campionato sconosciuto");
  TFileBinario f;
  if (!f.Apri(percorso, TFileBinario::Modo::Lettura)) {
    return fallito("Impossibile aprire il file " + percorso.string());
  }
  // Oversized files are refused before any byte is read.
  if (f.Dimensione() > static_cast<std::int64_t>(kDimensioneMassimaStagione)) {
    return fallito("Il file " + percorso.string() + " è troppo grande per un campionato");
  }
  // A fresh season keeps only the manager and the identity fields, so on success every other
  // member of *this is replaced.
  TCampionato letta(GestoreCampionati);
  letta.Nazione = Nazione;
  letta.Stagione = Stagione;
  letta.Codice = Codice;
  TSorgenteFile s(f);
  std::string motivo;
  if (!LeggiContenuto(s, letta, motivo)) {
    // A failed file read replaces the parser's reason, which would otherwise only say the data was
    // short.
    if (f.ErroreLettura()) motivo = "errore di lettura";
    return fallito("Il file " + percorso.string() + " è danneggiato: " + motivo);
  }
  letta.AggiornaNomiSquadre(avvisi);
  *this = std::move(letta);
  return true;
}

bool TCampionato::Salva(const std::filesystem::path& file, std::string* errore) const {
  const std::filesystem::path percorso = file.empty() ? Percorso() : file;
  // An empty path fails without calling SalvaInSicurezza. The message then shows the empty path.
  const bool ok = !percorso.empty() && SalvaInSicurezza(percorso, [&](TFileBinario& f) {
    return ScriviStagione(f, *this);
  });
  if (!ok && errore != nullptr) *errore = "Errore : " + percorso.string();
  return ok;
}

void TCampionato::AggiornaNomiSquadre(IAvvisi* avvisi) {
  std::vector<std::string> nomi;
  bool segnalato = false;
  // Only the first kGiornateNomi days are scanned, so a team first seen later gets no name.
  const std::size_t giornate = std::min(Giornate.size(), kGiornateNomi);
  for (std::size_t g = 0; g < giornate; ++g) {
    for (const TPartita& p : Giornate[g].Partite) {
      if (p.Casa <= 0 || p.Fuori <= 0) {
        // One message per season: they would all say the same.
        if (avvisi != nullptr && !segnalato) {
          const std::string nazione = GestoreCampionati != nullptr
                                          ? GestoreCampionati->DatiNazione().NomeVisualizzato
                                          : std::to_string(Nazione);
          avvisi->Mostra(TipoAvviso::Errore, "Errore nel caricamento del campionato " + nazione +
                                                 " Anno " + std::to_string(Stagione) + " Serie " +
                                                 std::to_string(Codice));
        }
        segnalato = true;
        continue;
      }
      // Names are deduplicated without regard to case, keeping the first spelling met.
      for (const int codice : {p.Casa, p.Fuori}) {
        std::string nome = NomeDi(GestoreCampionati, codice);
        const bool presente = std::any_of(nomi.begin(), nomi.end(), [&](const std::string& n) {
          return tc::UgualiSenzaMaiuscole(n, nome);
        });
        if (!presente) nomi.push_back(std::move(nome));
      }
    }
  }
  std::sort(nomi.begin(), nomi.end(),
            [](const std::string& a, const std::string& b) { return tc::PrimaNelNome(a, b); });
  NomiSquadreCampionato = std::move(nomi);
}

// 0-based index of the first day without a played match, or the number of days when all have one.
int TCampionato::PrimaVuota() const {
  for (std::size_t g = 0; g < Giornate.size(); ++g) {
    if (!Giornate[g].ConPartiteDisputate()) return static_cast<int>(g);
  }
  return static_cast<int>(Giornate.size());
}

// Counts every day with a played match, not only those before the first gap.
int TCampionato::GiornateDisputate() const {
  return static_cast<int>(std::count_if(Giornate.begin(), Giornate.end(), [](const TGiornata& g) {
    return g.ConPartiteDisputate();
  }));
}

TCampionato::TGiornataTrovata TCampionato::CercaGiornataConData(double data) const {
  TGiornataTrovata t;
  // With no days the default TGiornataTrovata is returned.
  if (Giornate.empty()) return t;
  // Days are compared as calendar days: the time of a match plays no part.
  const double giorno = std::floor(data);
  for (std::size_t g = 0; g < Giornate.size(); ++g) {
    const double dg = std::floor(Giornate[g].Data());
    // The first day on or after the date. When every day is earlier, the last day is returned, not
    // exact.
    if (dg >= giorno) {
      t.Indice = static_cast<int>(g);
      t.Esatta = dg == giorno;
      return t;
    }
  }
  t.Indice = static_cast<int>(Giornate.size()) - 1;
  t.Esatta = false;
  return t;
}

// 1-based day number, 0 when the pairing never occurs.
int TCampionato::CercaGiornataConIncontro(int casa, int fuori) const {
  for (std::size_t g = 0; g < Giornate.size(); ++g) {
    for (const TPartita& p : Giornate[g].Partite) {
      if (p.Casa == casa && p.Fuori == fuori) return static_cast<int>(g) + 1;
    }
  }
  return 0;
}

int TCampionato::CodiceSquadraCampionato(std::string_view nome) const {
  // The name is trimmed and compared in upper case. It must be one of the season's names, and the
  // first match code with that name is returned; -1 otherwise.
  const std::string cercato = tc::Maiuscolo(tc::Rifila(nome));
  const bool presente =
      std::any_of(NomiSquadreCampionato.begin(), NomiSquadreCampionato.end(),
                  [&](const std::string& n) { return tc::Maiuscolo(n) == cercato; });
  if (!presente) return -1;
  // The code under which the season's matches know that team.
  for (const TGiornata& g : Giornate) {
    for (const TPartita& p : g.Partite) {
      for (const int codice : {p.Casa, p.Fuori}) {
        if (codice > 0 && tc::Maiuscolo(NomeDi(GestoreCampionati, codice)) == cercato) {
          return codice;
        }
      }
    }
  }
  return -1;
}

int TCampionato::CercaSquadrainClassifica(int codice) const {
  for (std::size_t i = 0; i < Classifica.size(); ++i) {
    if (Classifica[i].Codice == codice) return static_cast<int>(i);
  }
  return -1;
}

// Date of the first match of the first day that has any, 0 when there is none.
double TCampionato::DataPrimaPartita() const {
  for (const TGiornata& g : Giornate) {
    if (!g.Partite.empty()) return g.Partite.front().Data;
  }
  return 0;
}

void TCampionato::CreaClassificaPerPicchetto(bool recenti) {
  Classifica.clear();
  // One row per season name, in that list's order, so NomiSquadreCampionato must be filled first.
  // A name with no code gets -1 and never collects a match.
  for (const std::string& nome : NomiSquadreCampionato) {
    TSquadrainClassifica riga;
    riga.Codice = CodiceSquadraCampionato(nome);
    Classifica.push_back(riga);
  }
  std::size_t prima = 0;
  if (recenti) {
    // The last day in which every match is played (1-based; 0 when none):
    // that day, the three before it and any later ones count.
    int completa = 0;
    for (std::size_t g = 0; g < Giornate.size(); ++g) {
      const auto& partite = Giornate[g].Partite;
      if (!partite.empty() && std::all_of(partite.begin(), partite.end(),
                                          [](const TPartita& p) { return p.Disputata; })) {
        completa = static_cast<int>(g) + 1;
      }
    }
    // For example, with completa 10, max(7, 1) - 1 is 6, so days 7..10 and later count. With
    // completa 0 or up to 4, prima is 0 and every day counts.
    prima = static_cast<std::size_t>(std::max(completa - 3, 1) - 1);
  }
  for (std::size_t g = prima; g < Giornate.size(); ++g) {
    for (const TPartita& p : Giornate[g].Partite) {
      if (!p.Disputata) continue;
      const int casa = CercaSquadrainClassifica(p.Casa);
      const int fuori = CercaSquadrainClassifica(p.Fuori);
      // Matches involving a code with no row are counted only for the other side.
      if (casa >= 0) {
        Classifica[static_cast<std::size_t>(casa)].PartitaDisputata(true, p.GolCasa, p.GolFuori);
      }
      if (fuori >= 0) {
        Classifica[static_cast<std::size_t>(fuori)].PartitaDisputata(false, p.GolCasa, p.GolFuori);
      }
    }
  }
}

void TCampionato::CreaClassifica() {
  CreaClassificaPerPicchetto(false);
  // Penalties apply by row position, and only to rows that have one.
  const std::size_t n = std::min(Classifica.size(), Penalizzazioni.size());
  for (std::size_t k = 0; k < n; ++k) {
    Classifica[k].Rendimento[kTotale].Punti -= Penalizzazioni[k];
  }
}

void TCampionato::CreaClassificaOrdinata() {
  // Classifica must already be built; it stays in name order and only the copy is sorted.
  ClassificaOrd = Classifica;
  // Selection sort: fully equal rows keep the order the exchanges leave.
  for (std::size_t i = 0; i < ClassificaOrd.size(); ++i) {
    std::size_t scelta = i;
    for (std::size_t j = i + 1; j < ClassificaOrd.size(); ++j) {
      if (Migliore(ClassificaOrd[j], ClassificaOrd[scelta])) scelta = j;
    }
    if (scelta != i) std::swap(ClassificaOrd[i], ClassificaOrd[scelta]);
  }
}

std::array<int, 4> TCampionato::CreaStatisticaGolSix(int codice, int dove) const {
  std::array<int, 4> conteggi{};
  for (const TGiornata& g : Giornate) {
    for (const TPartita& p : g.Partite) {
      if (!p.Disputata || !DellaSquadra(p, codice, dove)) continue;
      const int gol = p.GolCasa + p.GolFuori;
      // The total goals choose a slot: 0 and 1 goal go to slot 0, 2 to 1, 3 to 2, 4 or more to 3.
      ++conteggi[static_cast<std::size_t>(std::clamp(gol - 1, 0, 3))];
    }
  }
  return conteggi;
}

TAndamento TCampionato::ImpostaSeriesPunti_Gol(std::span<const int> squadre, int dato,
                                               int rendimento) const {
  static constexpr const char* kAssi[] = {"Punti",     "Vittorie",     "Pareggi",
                                          "Sconfitte", "Reti segnate", "Reti subite"};
  static constexpr const char* kFrasi[] = {"dei punti",          "delle vittorie",
                                           "dei pareggi",        "delle sconfitte",
                                           "delle reti segnate", "delle reti subite"};
  TAndamento a;
  // An out-of-range dato keeps the default titles, and Dato then yields 0 for every point.
  if (dato >= 1 && dato <= 6) {
    a.TitoloAsseY = kAssi[dato - 1];
    a.Titolo = std::string("Andamento ") + kFrasi[dato - 1];
  }
  // Nothing is plotted with no teams or when the first day has no played match.
  if (squadre.empty() || PrimaVuota() == 0) return a;
  a.Visibile = true;
  a.Legenda = squadre.size() > 1;
  // rendimento is clamped to 0..2 and picks the Rendimento block that is plotted.
  const std::size_t blocco = static_cast<std::size_t>(std::clamp(rendimento, 0, 2));
  // The rows of the chosen teams, filled day by day: each point is the value
  // after that day.
  std::vector<TSquadrainClassifica> righe(squadre.size());
  for (std::size_t s = 0; s < squadre.size(); ++s) {
    righe[s].Codice = squadre[s];
    a.Serie.push_back(TSerieAndamento{NomeDi(GestoreCampionati, squadre[s]), {}});
  }
  for (const TGiornata& g : Giornate) {
    // Days without a played match add no point, so each series has one value per day with results.
    if (!g.ConPartiteDisputate()) continue;
    for (const TPartita& p : g.Partite) {
      if (!p.Disputata) continue;
      for (TSquadrainClassifica& r : righe) {
        if (p.Casa == r.Codice) r.PartitaDisputata(true, p.GolCasa, p.GolFuori);
        if (p.Fuori == r.Codice) r.PartitaDisputata(false, p.GolCasa, p.GolFuori);
      }
    }
    for (std::size_t s = 0; s < righe.size(); ++s) {
      a.Serie[s].Valori.push_back(Dato(righe[s].Rendimento[blocco], dato));
    }
  }
  return a;
}

// Returns how many matches were counted. Each one adds one value to every statistic.
int TCampionato::AnalisiScommesse(TStatisticheScommesse& statistiche, int dove, int codice) const {
  int incontri = 0;
  for (const TGiornata& g : Giornate) {
    for (const TPartita& p : g.Partite) {
      if (!p.Disputata || !DellaSquadra(p, codice, dove)) continue;
      ++incontri;
      const auto valori = ValoriScommesse(p.GolCasa, p.GolFuori);
      for (std::size_t i = 0; i < statistiche.size(); ++i) {
        statistiche[i].AggiungePunteggio(valori[i], 0, true);
      }
    }
  }
  return incontri;
}

std::array<int, kNumeroStatisticheScommesse> ValoriScommesse(int golCasa, int golFuori) {
  const int totale = golCasa + golFuori;
  const bool vinceCasa = golCasa > golFuori;
  const bool pareggio = golCasa == golFuori;
  return {
      golCasa <= 4 && golFuori <= 4 ? golCasa + 5 * golFuori : 25,      // exact score
      std::min(totale, 5),                                              // goal sum
      totale > 2 ? 2 : 1,                                               // under/over 2.5
      totale % 2 != 0 ? 2 : 1,                                          // odd/even
      golCasa > 0 && golFuori > 0 ? 1 : 2,                              // both teams score
      vinceCasa || pareggio ? 1 : 2,                                    // "1X" / "2"
      vinceCasa ? 1 : 2,                                                // "1" / "X2"
      pareggio ? 1 : 2,                                                 // "X" / "12"
      vinceCasa ? 1 : (pareggio ? 2 : 4),                               // 1X2
      golCasa - golFuori >= 2 ? 1 : (golCasa - golFuori == 1 ? 2 : 4),  // home one goal down
  };
}

}  // namespace calvendo
