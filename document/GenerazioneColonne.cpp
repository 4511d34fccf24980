/*
 * Generates column lists in two ways. TGeneraDaPicchetto builds candidates match by match from the
 * percentage targets. It draws signs at random and then, once more than nine tenths of the columns
 * are accepted (or from the start when Casuale is off), picks the sign lagging furthest behind its
 * target. Each candidate is counted and judged; accepted ones, merged with the outcomes chosen for
 * matches 13-15, gather in Cbuone for a file or a list. TSchedineAutomatiche first turns the
 * forecast, the percentages or the archive statistics into weights for each match, then draws each
 * slip's sections, outcomes, triples and doubles from them. Both use TGeneratoreCasuale, seeded
 * from a given seed or the clock.
 */
#include "document/GenerazioneColonne.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>

#include "archive/ArchivioColonne.h"
#include "archive/RicercaConcorso.h"
#include "document/Sistema.h"
#include "document/TaraturaSchedine.h"

namespace calvendo {

namespace {

// Index 0, 1, 2 of every three-sign array in this file follows this order: 1, X, 2.
constexpr std::array<std::uint8_t, 3> kSegni = {kSegno1, kSegnoX, kSegno2};

// 0, 1, 2 for the single sign "1", "X", "2"; -1 for anything else.
int IndiceSegno(std::uint8_t segno) {
  switch (segno) {
    case kSegno1:
      return 0;
    case kSegnoX:
      return 1;
    case kSegno2:
      return 2;
    default:
      return -1;
  }
}

// The sign slots of the 12 sign matches.
constexpr std::array<int, 12> kSlotSegni = {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16};

// Rejections in a row (of the deterministic technique) after which a column
// is looked for among the candidates already made.
constexpr int kRifiutiPrimaDelRipiego = 50;
// How often the long loop lets the interface handle its events.
constexpr std::int64_t kCandidatiTraEventi = 64;
// Draw limits of the automatic slips.
constexpr int kTiriRisultati = 100001;
constexpr int kTiriTriple = 100000;
constexpr int kTiriDoppie = 10000;

// Turns a message constant into an owned string so it can be concatenated.
std::string Testo(std::string_view s) {
  return std::string(s);
}

}  // namespace

std::string MessaggioSezioneInsufficiente(int sezione) {
  return "La sezione " + std::to_string(sezione) +
         " del pronostico non contiene un numero sufficiente di partite";
}

// ---------------------------------------------------------------------------
// The random source.

void TGeneratoreCasuale::Semina(std::uint64_t seme) {
  seme_ = seme;
  motore_.seed(seme);
}

int TGeneratoreCasuale::Intero(int da, int a) {
  // The number of values in [da, a], computed in 64 bits so a − da cannot overflow an int;
  // Intero(1, 6) gives n = 6.
  const auto n = static_cast<std::uint64_t>(static_cast<std::int64_t>(a) - da) + 1;
  constexpr std::uint64_t massimo = std::numeric_limits<std::uint64_t>::max();
  // The largest multiple of n the generator reaches: numbers from there up
  // would favour the low results, so they are drawn again.
  const std::uint64_t limite = massimo - massimo % n;
  std::uint64_t x = motore_();
  while (x >= limite) x = motore_();
  // Below limite, x % n is uniform over 0..n−1; adding da shifts it into [da, a].
  return static_cast<int>(da + static_cast<std::int64_t>(x % n));
}

std::uint64_t TGeneratoreCasuale::SemeDaOrologio() {
  // A process-wide call counter, atomic so calls from different threads still get different
  // values.
  static std::atomic<std::uint64_t> chiamate{0};
  const auto adesso =
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  const auto monotono =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // Two calls in the same clock tick still differ; the mixing spreads the
  // few bits that change from one run to the next over the whole seed.
  std::uint64_t x = adesso ^ (monotono << 1) ^ (0x9E3779B97F4A7C15ULL * ++chiamate);
  // Shift-xor and multiply rounds spread every input bit over the whole result.
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ULL;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBULL;
  x ^= x >> 31;
  return x;
}

// ---------------------------------------------------------------------------
// Shared helpers.

std::filesystem::path PercorsoFileColonnare(const std::string& nome,
                                            const std::filesystem::path& cartellaColonne) {
  // Blanks and tabs are trimmed at both ends; an all-blank name becomes an empty path.
  const auto inizio = nome.find_first_not_of(" \t");
  const auto fine = nome.find_last_not_of(" \t");
  std::filesystem::path p(inizio == std::string::npos ? std::string()
                                                      : nome.substr(inizio, fine - inizio + 1));
  // A bare name goes into the column folder, while a name with a folder is kept: " prova " becomes
  // prova.Bcl in the column folder, "a/b.txt" stays as given.
  if (!p.has_parent_path()) p = cartellaColonne / p;
  // The extension is added only when the file name has no dot at all.
  if (p.filename().string().find('.') == std::string::npos) p += ".Bcl";
  return p;
}

std::string TestoImporto(double importo) {
  // Rounded to whole cents on the absolute value, with the sign added at the end.
  const long long centesimi = std::llround(std::abs(importo) * 100.0);
  // The thousands separators, from the left.
  const std::string cifre = std::to_string(centesimi / 100);
  std::string interi;
  for (std::size_t i = 0; i < cifre.size(); ++i) {
    // A dot goes before each digit that starts a group of three counted from the right:
    // 1234567.891 gives 123456789 cents and "1.234.567,89".
    if (i > 0 && (cifre.size() - i) % 3 == 0) interi += '.';
    interi += cifre[i];
  }
  char decimali[4];
  std::snprintf(decimali, sizeof decimali, "%02lld", centesimi % 100);
  // A minus appears only when a nonzero amount is left: −0.004 rounds to 0 cents and gives "0,00".
  return (importo < 0 && centesimi != 0 ? "-" : "") + interi + "," + decimali;
}

// ---------------------------------------------------------------------------
// Generation from the percentages.

TGeneraDaPicchetto::TGeneraDaPicchetto(IAmbienteColonne& ambiente)
    : Colonne(ambiente), Cbuone(ambiente) {}

std::string TGeneraDaPicchetto::Controlla(const T_ListaPartite& partite,
                                          const T_Colonna& risultati) {
  // Played sign matches are counted per section (slots up to 10 in the first); sections 1 and 2
  // each need at least 3, and at least one of matches 13-15 needs an outcome.
  int sezione1 = 0;
  int sezione2 = 0;
  for (int slot : kSlotSegni) {
    if (!partite[static_cast<std::size_t>(slot)]) continue;
    (slot <= 10 ? sezione1 : sezione2) += 1;
  }
  if (sezione1 <= 2) return Testo(kMsgPocheSezione1);
  if (sezione2 <= 2) return Testo(kMsgPocheSezione2);
  if (risultati.Risultati[1] == 0 && risultati.Risultati[2] == 0 && risultati.Risultati[3] == 0) {
    return Testo(kMsgNessunRisultato);
  }
  return {};
}

std::uint8_t TGeneraDaPicchetto::SegnoCasuale(int slot) {
  const auto& o = Frequenze[static_cast<std::size_t>(slot)].Obiettivo;
  // A draw from 1 to 100 against cumulative targets: with 50/30/20, 1-50 gives 1, 51-80 X and
  // 81-100 2. Targets summing to less than 100 leave the rest to 2.
  const int r = caso_.Intero(1, 100);
  if (r <= o[0]) return kSegno1;
  if (r <= o[0] + o[1]) return kSegnoX;
  return kSegno2;
}

std::uint8_t TGeneraDaPicchetto::SegnoDeterministico(int slot) const {
  const TFrequenzaSegni& f = Frequenze[static_cast<std::size_t>(slot)];
  std::uint8_t segno = kSegno1;
  std::int64_t migliore = 0;
  const std::int64_t n = Colonne.NumeroDiColonne;
  for (std::size_t s = 0; s < 3; ++s) {
    if (n == 0) {
      // The first column takes the sign with the highest target.
      if (f.Obiettivo[s] > migliore) {
        segno = kSegni[s];
        migliore = f.Obiettivo[s];
      }
      continue;
    }
    // Then the sign lagging furthest behind its target, the observed share
    // counted in whole percent (over every candidate, rejected ones too).
    const std::int64_t osservata = static_cast<std::int64_t>(f.Conteggio[s]) * 100 / n;
    // Example: targets 50/30/20 and 10 candidates with counts 6/3/1 give observed shares 60/30/10;
    // only 2 lags, by 10, so 2 is chosen. When no sign lags, 1 stays.
    if (f.Obiettivo[s] > osservata && f.Obiettivo[s] - osservata > migliore) {
      segno = kSegni[s];
      migliore = f.Obiettivo[s] - osservata;
    }
  }
  return segno;
}

void TGeneraDaPicchetto::Conta(const T_Colonna& candidato) {
  for (int slot : kSlotSegni) {
    const auto i = static_cast<std::size_t>(slot);
    // Only played matches count, and only single signs: a mask with several signs gives −1 and is
    // skipped.
    if (!richiesta_->Partite[i]) continue;
    const int s = IndiceSegno(candidato.Segni[i]);
    if (s >= 0) ++Frequenze[i].Conteggio[static_cast<std::size_t>(s)];
  }
}

bool TGeneraDaPicchetto::Giudica(const T_Colonna& candidato) const {
  // Everything passes when the request turns conditions off or no judge function is set.
  if (!richiesta_->ApplicaCondizionamenti || giudice_ == nullptr || !*giudice_) return true;
  return (*giudice_)(candidato);
}

bool TGeneraDaPicchetto::Accetta(const T_Colonna& candidato) {
  ++accettate_;
  // Every kept column plays all the outcomes chosen for matches 13-15.
  T_Colonna colonna;
  UnisciPronostico(candidato, richiesta_->Risultati, colonna);
  Cbuone.AggiungiColonna(colonna);
  const int percentuale = static_cast<int>(
      std::lround(static_cast<double>(accettate_) * 100.0 / richiesta_->NumeroColonne));
  if (percentuale > misura_) {
    misura_ = percentuale;
    if (progresso_ != nullptr) progresso_->Riporta(0, percentuale);
  }
  return true;
}

bool TGeneraDaPicchetto::Ripiego(T_Colonna& candidato) {
  // A new candidate from the candidates made so far, twenty at a time: slot
  // k takes the sign of the k-th of them. The groups go on down the list
  // until one passes or the list ends.
  T_ListaColonne nodo = Colonne.First;
  while (nodo != nullptr) {
    // Only slots 1-20 of played matches are overwritten; when fewer than 20 candidates are left in
    // a group, the later slots keep their signs.
    for (int k = 1; k <= 20 && nodo != nullptr; ++k, nodo = nodo->Next) {
      const auto i = static_cast<std::size_t>(k);
      if (richiesta_->Partite[i]) candidato.Segni[i] = nodo->Col.Segni[i];
    }
    if (Giudica(candidato)) {
      // A failed addition becomes bad_alloc, so Genera's handler clears both lists and reports
      // exhausted memory.
      if (!Colonne.AggiungiColonnaInizio(candidato)) throw std::bad_alloc();
      Conta(candidato);
      Accetta(candidato);
      return true;
    }
  }
  // Every group rejected: rifiuti is not reset, so the fallback is tried again at the next
  // rejection.
  return false;
}

TEsitoGenerazione TGeneraDaPicchetto::Genera(const TRichiestaPicchetto& richiesta,
                                             const std::function<bool(const T_Colonna&)>& giudice,
                                             IProgresso* progresso, std::string& messaggio) {
  messaggio = Controlla(richiesta.Partite, richiesta.Risultati);
  if (!messaggio.empty()) return TEsitoGenerazione::Rifiutata;
  const std::int32_t n = richiesta.NumeroColonne;
  if (n < 1) {
    messaggio = "Il numero di colonne da generare deve essere almeno 1";
    return TEsitoGenerazione::Rifiutata;
  }

  // All targets and counts go back to zero; only played sign matches get targets.
  Frequenze = {};
  for (int slot : kSlotSegni) {
    const auto i = static_cast<std::size_t>(slot);
    if (!richiesta.Partite[i]) continue;
    const TValoreSegni& p = richiesta.Picchetto[i];
    Frequenze[i].Obiettivo = {p.Segno1, p.SegnoX, p.Segno2};
  }
  // A fixed Seme repeats the same sequence of draws; otherwise a clock seed is drawn and kept in
  // semeUsato_.
  semeUsato_ = Seme ? *Seme : TGeneratoreCasuale::SemeDaOrologio();
  caso_.Semina(semeUsato_);
  Colonne.Clear();
  Cbuone.Clear();
  // These point at this call's arguments; Conta, Giudica, Accetta and Ripiego read them and are
  // called only from inside Genera.
  richiesta_ = &richiesta;
  giudice_ = &giudice;
  progresso_ = progresso;
  accettate_ = 0;
  misura_ = 0;
  if (progresso != nullptr) progresso->Riporta(0, 0);

  // Every stop ends with the progress back at 0 and the reason in messaggio.
  auto interrompi = [&](std::string testo) {
    messaggio = std::move(testo);
    if (progresso != nullptr) progresso->Riporta(0, 0);
    return TEsitoGenerazione::Interrotta;
  };

  // The random technique draws the first nine tenths of the columns; the
  // deterministic rule then brings the frequencies back to their targets.
  bool casuale = richiesta.Casuale;
  // Example: n = 25 gives lround(22.5) = 23, so the random technique stops once 24 columns are
  // accepted.
  const auto soglia = static_cast<std::int32_t>(std::lround(n * 0.9));
  int rifiuti = 0;
  std::int64_t candidati = 0;
  try {
    while (accettate_ < n) {
      if (progresso != nullptr) {
        // candidati starts at 0, so events are handled before the first candidate and then at
        // every 64th.
        if (candidati % kCandidatiTraEventi == 0) progresso->ElaboraMessaggi();
        if (progresso->Annullato()) return interrompi(Testo(kMsgGenerazioneInterrotta));
      }
      // A MassimoCandidati of 0 or below sets no cap.
      if (richiesta.MassimoCandidati > 0 && candidati >= richiesta.MassimoCandidati) {
        return interrompi(Testo(kMsgGenerazioneInterrotta) + ": " + std::to_string(candidati) +
                          " colonne esaminate, " + std::to_string(accettate_) + " accettate");
      }
      ++candidati;

      T_Colonna candidato{};
      for (int slot : kSlotSegni) {
        const auto i = static_cast<std::size_t>(slot);
        if (richiesta.Partite[i]) {
          candidato.Segni[i] = casuale ? SegnoCasuale(slot) : SegnoDeterministico(slot);
        }
      }
      Conta(candidato);
      if (Giudica(candidato)) {
        Accetta(candidato);
      } else if (!casuale && ++rifiuti > kRifiutiPrimaDelRipiego && Ripiego(candidato)) {
        rifiuti = 0;
      }
      // The candidate joins the list whatever the verdict; after a fallback
      // it is the column the fallback built, which then stands twice.
      if (!Colonne.AggiungiColonnaInizio(candidato)) throw std::bad_alloc();
      // The switch goes one way only: once deterministic, the loop stays deterministic.
      if (casuale && accettate_ > soglia) casuale = false;
    }
  } catch (const std::bad_alloc&) {
    // On exhausted memory both lists are emptied, so nothing partial can be delivered.
    Colonne.Clear();
    Cbuone.Clear();
    return interrompi("Memoria Esaurita.");
  }
  // The final counts are taken again over the accepted columns only, replacing the candidate
  // counts used during the run.
  AggiornaFrequenze();
  return TEsitoGenerazione::Completata;
}

TEsitoGenerazione TGeneraDaPicchetto::Genera(T_Sistema& sistema,
                                             const TRichiestaPicchetto& richiesta,
                                             IProgresso* progresso, std::string& messaggio) {
  messaggio = Controlla(richiesta.Partite, richiesta.Risultati);
  if (!messaggio.empty()) return TEsitoGenerazione::Rifiutata;
  // The conditions are made ready whether or not they judge.
  sistema.InizializzaSviluppo();
  T_GestoreCondizionamenti& gestore = sistema.Condizionamenti().Gestore;
  // The judge holds a reference to the system's manager, used only during this call.
  const std::function<bool(const T_Colonna&)> giudice = [&gestore](const T_Colonna& c) {
    return gestore.VerificaCondizioni(c);
  };
  return Genera(richiesta, giudice, progresso, messaggio);
}

void TGeneraDaPicchetto::AggiornaFrequenze() {
  for (TFrequenzaSegni& f : Frequenze) f.Conteggio = {};
  for (T_ListaColonne p = Cbuone.First; p != nullptr; p = p->Next) {
    // All sign slots 1-20 are counted, each sign of a mask separately, so a double adds to two
    // counts and a merged column's matches all count.
    for (std::size_t slot = 1; slot <= 20; ++slot) {
      const std::uint8_t m = p->Col.Segni[slot];
      for (std::size_t s = 0; s < 3; ++s) {
        if ((m & kSegni[s]) != 0) ++Frequenze[slot].Conteggio[s];
      }
    }
  }
  // The denominator for PercentualeOttenuta; 0 before any run, which makes every share 0.
  contate_ = Cbuone.NumeroDiColonne;
}

double TGeneraDaPicchetto::PercentualeOttenuta(int partita, int segno) const {
  if (contate_ <= 0) return 0;
  const TFrequenzaSegni& f = Frequenze[static_cast<std::size_t>(SlotDiPartitaSegni(partita))];
  // Example: X on that match in 40 of 200 accepted columns gives 20.0.
  return static_cast<double>(f.Conteggio[static_cast<std::size_t>(segno)]) * 100.0 /
         static_cast<double>(contate_);
}

std::string TGeneraDaPicchetto::TestoPercentuale(double valore) {
  char testo[64];
  // Eight decimals, then trailing zeros and a bare point go: 12.50000000 gives "12.5" and
  // 20.00000000 gives "20".
  std::snprintf(testo, sizeof testo, "%.8f", valore);
  std::string s(testo);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

bool TGeneraDaPicchetto::ConsegnaSuFile(const std::string& nome,
                                        const std::filesystem::path& cartellaColonne,
                                        std::string& messaggio) {
  const std::filesystem::path file = PercorsoFileColonnare(nome, cartellaColonne);
  std::string errore;
  if (!Cbuone.SalvaSuFile(file, &errore)) {
    // The detailed error is replaced by the fixed message, and the accepted columns stay in
    // Cbuone.
    messaggio = Testo(kMsgErroreFileColonnare);
    return false;
  }
  // Cbuone is emptied only after a successful write.
  Cbuone.Clear();
  messaggio = Testo(kMsgSalvateNelFile) + file.filename().string();
  return true;
}

bool TGeneraDaPicchetto::ConsegnaInMemoria(T_GestoreListaColonne& lista) {
  // An empty result delivers nothing and reports false.
  if (Cbuone.NumeroDiColonne == 0) return false;
  lista.Rileva(Cbuone);
  return true;
}

// ---------------------------------------------------------------------------
// Automatic slips.

std::string ControllaFormato(const TFormatoColonne& f) {
  struct TLimite {
    const char* nome;
    int valore, minimo, massimo;
  };
  const TLimite limiti[] = {
      {"Partite nel 1º Gruppo", f.Partite1, 3, 6},
      {"Partite nel 2º Gruppo", f.Partite2, 3, 6},
      {"Partite nel 3º Gruppo", f.Partite3, 1, 3},
      {"Doppie", f.Doppie, 0, 6},
      {"Triple", f.Triple, 0, 6},
      {"Risultati", f.Risultati, 1, 10},
  };
  // The limits are checked in table order and the first value out of range is reported; the joint
  // limit of 6 comes last.
  for (const TLimite& l : limiti) {
    if (l.valore < l.minimo || l.valore > l.massimo) {
      return std::string(l.nome) + ": il valore deve essere fra " + std::to_string(l.minimo) +
             " e " + std::to_string(l.massimo);
    }
  }
  if (f.Doppie + f.Triple > 6) return "Doppie e triple insieme non possono essere più di 6";
  return {};
}

void AccoppiaDoppieTriple(TFormatoColonne& f) {
  // Triples win: 4 doubles with 3 triples become 3 doubles.
  if (f.Doppie + f.Triple > 6) f.Doppie = 6 - f.Triple;
}

std::string ControllaCostoMinimo(const TFormatoColonne& f, int tipoSchedina, double costoColonna) {
  // With Risultati at least 1, as ControllaFormato demands, a sum of 1 means a single outcome and
  // no doubles or triples; with 7 matches on a slip type of one column, the message quotes twice
  // the column cost.
  if (f.Doppie + f.Triple + f.Risultati == 1 && f.Partite1 + f.Partite2 + f.Partite3 == 7 &&
      ColonnePerSchedina(tipoSchedina) == 1) {
    return Testo(kMsgCostoMinimo) + TestoImporto(2 * costoColonna);
  }
  return {};
}

TFontiSchedine FontiDelSistema(const T_Sistema& sistema) {
  TFontiSchedine f;
  f.Pronostico = sistema.Pronostico;
  f.Picchetto = sistema.Picchetto;
  f.Archivio = sistema.Proprietario().ArchivioConcorsi();
  f.Finestra = sistema.Proprietario().FinestraConcorsi();
  return f;
}

T_Colonna PronosticoEffettivo(const T_Colonna& pronostico, const T_Valori& picchetto,
                              bool usaPronostico, bool casualeConPicchetto) {
  T_Colonna e{};
  for (int slot : kSlotSegni) {
    const auto i = static_cast<std::size_t>(slot);
    // Starts from all three signs, then strikes the signs the forecast lacks and, for the
    // percentage technique, each sign whose percentage is 0.
    std::uint8_t m = kSegno1 | kSegnoX | kSegno2;
    if (usaPronostico) m &= pronostico.Segni[i];
    if (casualeConPicchetto) {
      const TValoreSegni& p = picchetto[i];
      if (p.Segno1 == 0) m &= static_cast<std::uint8_t>(~kSegno1);
      if (p.SegnoX == 0) m &= static_cast<std::uint8_t>(~kSegnoX);
      if (p.Segno2 == 0) m &= static_cast<std::uint8_t>(~kSegno2);
    }
    e.Segni[i] = m;
  }
  for (std::size_t w = 1; w <= 3; ++w) {
    // Without the forecast every outcome mask has every bit set.
    e.Risultati[w] = usaPronostico ? pronostico.Risultati[w] : std::uint16_t{0xFFFF};
  }
  return e;
}

std::string TSchedineAutomatiche::Errore() const {
  if (usaPronostico_ && casualeConPicchetto_) return Testo(kMsgPronosticoOPicchettoPiuAmpio);
  if (usaPronostico_) return Testo(kMsgPronosticoPiuAmpio);
  return Testo(kMsgPicchettoPiuAmpio);
}

bool TSchedineAutomatiche::PreparaPesi(const TSceltaSchedine& scelta, const TFontiSchedine& fonti,
                                       std::string& messaggio) {
  usaPronostico_ = scelta.UsaPronostico;
  casualeConPicchetto_ = scelta.Tecnica == TTecnicaSchedine::CasualeConPicchetto;
  ProEff =
      PronosticoEffettivo(fonti.Pronostico, fonti.Picchetto, usaPronostico_, casualeConPicchetto_);
  const TFormatoColonne& f = scelta.Formato;
  const int richieste[3] = {f.Partite1, f.Partite2, f.Partite3};
  for (int sezione = 1; sezione <= 3; ++sezione) {
    // Each section's effective forecast must hold at least as many playable matches as the format
    // asks.
    if (richieste[sezione - 1] > PartiteSezione(ProEff, sezione)) {
      messaggio = MessaggioSezioneInsufficiente(sezione);
      return false;
    }
  }

  Pesi = {};
  if (scelta.Tecnica == TTecnicaSchedine::Statistica) {
    FreqRit = {};
    ConcorsiUtili = 0;
    if (fonti.Archivio != nullptr && fonti.Finestra != nullptr) {
      // ConcorsiUtili stays 0 when the archive or the window is missing, which falls back to equal
      // weights.
      ConcorsiUtili = CalcolaFreqRitSegni(*fonti.Archivio, *fonti.Finestra, FreqRit);
    }
  }
  int utilizzabili = 0;
  for (int slot : kSlotSegni) {
    const auto i = static_cast<std::size_t>(slot);
    std::array<std::int32_t, 3> peso{};
    switch (scelta.Tecnica) {
      case TTecnicaSchedine::Casuale:
        peso = {33, 33, 33};
        break;
      case TTecnicaSchedine::CasualeConPicchetto: {
        const TValoreSegni& p = fonti.Picchetto[i];
        peso = {p.Segno1, p.SegnoX, p.Segno2};
        break;
      }
      case TTecnicaSchedine::Statistica:
        if (ConcorsiUtili <= 0) {
          peso = {33, 33, 33};
          break;
        }
        // A sign that comes out often and has been away long weighs more:
        // frequency share x current delay x 10, plus 1 so no sign is left out.
        for (std::size_t s = 0; s < 3; ++s) {
          const TBloccoValore& b = FreqRit[i].Valori[kSegni[s]];
          // Example: frequency 12 in 40 contests with a current delay of 5 gives 12/40 × 5 × 10 =
          // 15, so weight 16.
          peso[s] = static_cast<std::int32_t>(
                        std::lround(static_cast<double>(b.Frequenza) / ConcorsiUtili *
                                    static_cast<double>(b.RitardoAttuale) * 10.0)) +
                    1;
        }
        break;
    }
    for (std::size_t s = 0; s < 3; ++s) {
      // A sign outside the forecast weighs 0 whatever the technique, and negative percentages are
      // raised to 0.
      if (usaPronostico_ && (fonti.Pronostico.Segni[i] & kSegni[s]) == 0) peso[s] = 0;
      peso[s] = std::max<std::int32_t>(peso[s], 0);
    }
    TPesiSegni& p = Pesi[i];
    p.Segno1 = peso[0];
    p.SegnoX = peso[1];
    p.Segno2 = peso[2];
    p.Somma = peso[0] + peso[1] + peso[2];
    if (p.Somma > 0) ++utilizzabili;
  }
  // Only sections 1 and 2 are checked here; section 3 is checked at each draw.
  if (utilizzabili < f.Partite1 + f.Partite2) {
    messaggio = Errore();
    return false;
  }
  return true;
}

std::uint8_t TSchedineAutomatiche::SegnoPesato(int slot) {
  const TPesiSegni& p = Pesi[static_cast<std::size_t>(slot)];
  // Needs Somma > 0, which holds for every slot the callers draw on. Example: weights 5/3/2 give 1
  // for 1-5, X for 6-8 and 2 for 9-10.
  const int i = caso_.Intero(1, p.Somma);
  if (i <= p.Segno1) return kSegno1;
  if (i <= p.Segno1 + p.SegnoX) return kSegnoX;
  return kSegno2;
}

bool TSchedineAutomatiche::Sezione(int primoSlot, int partite, T_Colonna& colonna,
                                   std::string& messaggio) {
  // The draw below ends only when enough matches can take a sign.
  int disponibili = 0;
  // Six slots from primoSlot: 1-6 for section 1, 11-16 for section 2.
  for (int k = 0; k < 6; ++k) {
    disponibili += Pesi[static_cast<std::size_t>(primoSlot + k)].Somma > 0;
  }
  if (disponibili < partite) {
    messaggio = Errore();
    return false;
  }
  for (int giocate = 0; giocate < partite;) {
    // Random slots are drawn until enough free slots with weight have a sign; the check above
    // makes sure enough exist.
    const int slot = primoSlot + caso_.Intero(1, 6) - 1;
    const auto i = static_cast<std::size_t>(slot);
    if (colonna.Segni[i] == 0 && Pesi[i].Somma > 0) {
      colonna.Segni[i] = SegnoPesato(slot);
      ++giocate;
    }
  }
  return true;
}

bool TSchedineAutomatiche::ColonnaCasuale(const TFormatoColonne& formato, T_Colonna& colonna,
                                          std::string& messaggio) {
  colonna = T_Colonna{};
  if (!Sezione(1, formato.Partite1, colonna, messaggio) ||
      !Sezione(11, formato.Partite2, colonna, messaggio)) {
    return false;
  }

  // Section 3: one outcome on each of the matches drawn.
  int disponibili = 0;
  for (std::size_t m = 1; m <= 3; ++m) disponibili += ProEff.Risultati[m] != 0;
  if (disponibili < formato.Partite3) {
    messaggio = Errore();
    return false;
  }
  // A match gets its first outcome only while empty and only when the effective forecast allows
  // it; draws that miss are repeated.
  while (PartiteSezione(colonna, 3) < formato.Partite3) {
    const auto m = static_cast<std::size_t>(caso_.Intero(1, 3));
    const int maschera = MascheraDiIndice(caso_.Intero(1, 16));
    if (colonna.Risultati[m] == 0 && (ProEff.Risultati[m] & maschera) != 0) {
      colonna.Risultati[m] = static_cast<std::uint16_t>(maschera);
    }
  }

  // More outcomes on the matches played, up to the total asked for.
  if (formato.Risultati > 0) {
    // formato.Risultati is the total over all matches played; up to 100001 draws add allowed
    // outcomes to matches already played, then the total is checked once.
    for (int tiro = 0; tiro < kTiriRisultati && NumeroRisultati(colonna) < formato.Risultati;
         ++tiro) {
      const auto m = static_cast<std::size_t>(caso_.Intero(1, 3));
      const int maschera = MascheraDiIndice(caso_.Intero(1, 16));
      if (colonna.Risultati[m] != 0 && (ProEff.Risultati[m] & maschera) != 0) {
        colonna.Risultati[m] = static_cast<std::uint16_t>(colonna.Risultati[m] | maschera);
      }
    }
    if (NumeroRisultati(colonna) < formato.Risultati) {
      messaggio = Errore();
      return false;
    }
  }

  // Triples where every sign may be played.
  if (formato.Triple > 0) {
    for (int tiri = 0; NumeroTriple(colonna) != formato.Triple;) {
      const int slot = SlotDiPartitaSegni(caso_.Intero(1, 12));
      const auto i = static_cast<std::size_t>(slot);
      // Only a match with one sign so far can become a triple, and a triple is never undone; after
      // 100000 draws without the count the slip fails.
      if (std::popcount(colonna.Segni[i]) == 1 && ProEff.Segni[i] == 7) colonna.Segni[i] = 7;
      if (++tiri > kTiriTriple && NumeroTriple(colonna) != formato.Triple) {
        messaggio = Errore();
        return false;
      }
    }
  }

  // Doubles: a second weighted sign where at least two may be played.
  if (formato.Doppie > 0) {
    for (int tiri = 0; NumeroDoppie(colonna) != formato.Doppie;) {
      const int slot = SlotDiPartitaSegni(caso_.Intero(1, 12));
      const auto i = static_cast<std::size_t>(slot);
      // Triples are skipped because they hold three signs; the weighted draw may return the sign
      // already there, which changes nothing and costs a draw.
      if (std::popcount(colonna.Segni[i]) == 1 && std::popcount(ProEff.Segni[i]) >= 2) {
        colonna.Segni[i] = static_cast<std::uint8_t>(colonna.Segni[i] | SegnoPesato(slot));
      }
      if (++tiri > kTiriDoppie && NumeroDoppie(colonna) != formato.Doppie) {
        messaggio = Errore();
        return false;
      }
    }
  }
  return true;
}

bool TSchedineAutomatiche::GeneraColonne(int numero, const TSceltaSchedine& scelta,
                                         const TFontiSchedine& fonti, T_GestoreListaColonne& lista,
                                         std::string& messaggio) {
  messaggio = ControllaFormato(scelta.Formato);
  if (!messaggio.empty()) return false;
  if (!PreparaPesi(scelta, fonti, messaggio)) return false;
  // Seeded once per batch, after the checks, so a fixed Seme repeats the whole batch.
  caso_.Semina(Seme ? *Seme : TGeneratoreCasuale::SemeDaOrologio());
  // A failure in the checks above returns before this line and leaves lista untouched.
  lista.Clear();
  for (int n = 0; n < numero; ++n) {
    T_Colonna colonna;
    if (!ColonnaCasuale(scelta.Formato, colonna, messaggio)) {
      // A failed draw abandons the whole batch.
      lista.Clear();
      return false;
    }
    lista.AggiungiColonna(colonna);
  }
  return true;
}

}  // namespace calvendo
