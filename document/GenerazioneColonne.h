// Columns drawn sign by sign instead of developed from the forecast.
//
// Two tools make columns this way:
//
// - The generation from the percentages ("Generazione Colonne da Picchetto",
//   TGeneraDaPicchetto): a chosen number of columns on the matches the user
//   ticks, so that in the set the signs "1", "X" and "2" of every ticked match
//   come out as often as the forecast's percentages say. Deterministically
//   (each sign is the one lagging furthest behind its target, so the same
//   columns at every run) or at random (each sign drawn with the target
//   percentages as odds, the last tenth of the columns deterministically to
//   correct the drift). Optionally only columns the active conditions accept
//   are kept. Every kept column plays the outcomes chosen for matches 13-15.
//
// - The automatic slips ("Schedine Automatiche", TSchedineAutomatiche):
//   ready-to-play columns of a chosen shape (matches per section, doubles,
//   triples, outcome marks), each sign drawn with weights that are equal, the
//   forecast's percentages, or taken from the archive's frequencies and
//   delays; optionally only with the signs and outcomes of the forecast.
//
// Both draw from TGeneratoreCasuale, seeded from the clock unless a seed is
// given, so that a run can be repeated.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "archive/FreqRitSegni.h"
#include "model/ArrayPartite.h"
#include "model/Colonna.h"
#include "model/ListaColonne.h"
#include "model/Progresso.h"
#include "model/Vettore.h"

namespace calvendo {

class T_ArchivioColonne;
class T_RicercaConcorso;
class T_Sistema;

// ---------------------------------------------------------------------------
// Messages for the user.

inline constexpr std::string_view kMsgPocheSezione1 =
    "E' necessario specificare almeno 3 partite nella prima sezione";
inline constexpr std::string_view kMsgPocheSezione2 =
    "E' necessario specificare almeno 3 partite nella seconda sezione";
inline constexpr std::string_view kMsgNessunRisultato =
    "E' necessario specificare almeno una partita nel terzo gruppo";
inline constexpr std::string_view kMsgGenerazioneInterrotta = "Generazione interrotta";
inline constexpr std::string_view kMsgErroreFileColonnare = "Impossibile salvare il file colonnare";
inline constexpr std::string_view kMsgSalvateNelFile =
    "Generazione completata. Le colonne sono state salvate nel file ";
inline constexpr std::string_view kMsgInseriteInMemoria =
    "Generazione completata. Le colonne sono state inserite in memoria.";
inline constexpr std::string_view kMsgPronosticoOPicchettoPiuAmpio =
    "Scegliere un pronostico o un picchetto più ampio";
inline constexpr std::string_view kMsgPronosticoPiuAmpio = "Scegliere un pronostico più ampio";
inline constexpr std::string_view kMsgPicchettoPiuAmpio = "Scegliere un picchetto più ampio";
inline constexpr std::string_view kMsgCostoMinimo = "Il costo minimo di una schedina è di € ";
inline constexpr std::string_view kMsgFileEsistente = "Il file esiste gia. Vuoi sovrascriverlo ? ";
inline constexpr std::string_view kMsgErroreScritturaColonne =
    "Errore Durante la Scrittura del File Colonnare";

// "La sezione N del pronostico non contiene un numero sufficiente di partite".
std::string MessaggioSezioneInsufficiente(int sezione);

// ---------------------------------------------------------------------------
// The random source.

// Uniform whole numbers from the 64-bit Mersenne twister, whose sequence
// the C++ standard fixes. The mapping to a range is our own (rejection of
// the uneven tail) rather than a standard distribution, whose results differ
// between libraries: a seed gives the same numbers everywhere.
class TGeneratoreCasuale {
 public:
  explicit TGeneratoreCasuale(std::uint64_t seme = SemeDaOrologio()) { Semina(seme); }
  void Semina(std::uint64_t seme);
  std::uint64_t Seme() const { return seme_; }
  // A whole number in da..a (both included); da <= a.
  int Intero(int da, int a);

  // A seed from the clock, different at every call.
  static std::uint64_t SemeDaOrologio();

 private:
  std::uint64_t seme_ = 0;
  std::mt19937_64 motore_;
};

// ---------------------------------------------------------------------------
// Shared helpers.

// The column-file name rule: a name without a folder goes into the column
// folder, a file name without a dot gets the extension ".Bcl".
std::filesystem::path PercorsoFileColonnare(const std::string& nome,
                                            const std::filesystem::path& cartellaColonne);

// An amount as the windows write money: two decimals, comma, thousands
// separated by dots ("1.234,50").
std::string TestoImporto(double importo);

// The 12 sign matches: match 1..12 at slot 1-6, 11-16.
constexpr int SlotDiPartitaSegni(int partita) {
  return partita <= 6 ? partita : partita + 4;
}

// ---------------------------------------------------------------------------
// Generation from the percentages.

// What a run is asked to do.
struct TRichiestaPicchetto {
  // The ticked matches, by slot (only the sign slots 1-6 and 11-16 count).
  T_ListaPartite Partite{};
  // The outcome marks of matches 13-15 (result words 1-3).
  T_Colonna Risultati{};
  // Target percentages "1", "X", "2" by slot: the system's Picchetto.
  T_Valori Picchetto{};
  std::int32_t NumeroColonne = 50;
  // "Casuale con Picchetto" instead of "Deterministica da Picchetto".
  bool Casuale = false;
  // "Applica i condizionamenti": keep only what the judge accepts.
  bool ApplicaCondizionamenti = false;
  // A bound for callers without a stop button (the command-line tool): the
  // run stops after this many candidates (0: no bound).
  std::int64_t MassimoCandidati = 0;
};

// Per sign slot: the targets "1", "X", "2" and the signs generated.
struct TFrequenzaSegni {
  std::array<std::int32_t, 3> Obiettivo{};
  std::array<std::int32_t, 3> Conteggio{};
};

enum class TEsitoGenerazione {
  Completata,  // every requested column was accepted
  Rifiutata,   // the request cannot be run (the message says why)
  Interrotta,  // stopped by the user, or by MassimoCandidati
};

class TGeneraDaPicchetto {
 public:
  // The lists follow ambiente (the system's, so that the kept columns can
  // be handed to the system's list).
  explicit TGeneraDaPicchetto(IAmbienteColonne& ambiente = AmbienteColonne());

  // The seed of the random technique; none: from the clock at every run.
  std::optional<std::uint64_t> Seme;
  // The seed the last run used.
  std::uint64_t SemeUsato() const { return semeUsato_; }

  // The checks of the ticked matches and outcomes; empty when they are fine.
  static std::string Controlla(const T_ListaPartite& partite, const T_Colonna& risultati);

  // The run. giudice judges a candidate (its signs, no outcome) when the
  // request applies the conditions; without one every candidate passes.
  // progresso receives the percentage of columns kept (step 0), is given
  // the chance to handle its events every few candidates and stops the run
  // with Annullato. messaggio: the reason of a refusal or a stop.
  TEsitoGenerazione Genera(const TRichiestaPicchetto& richiesta,
                           const std::function<bool(const T_Colonna&)>& giudice,
                           IProgresso* progresso, std::string& messaggio);
  // The same on the current system: its conditions are prepared (as for a
  // development) and judge the candidates when the request applies them.
  TEsitoGenerazione Genera(T_Sistema& sistema, const TRichiestaPicchetto& richiesta,
                           IProgresso* progresso, std::string& messaggio);

  // Every candidate of the last run, accepted or not, newest first.
  T_GestoreListaColonne Colonne;
  // The accepted columns, in acceptance order, with the outcome marks.
  T_GestoreListaColonne Cbuone;
  // Targets and counts by slot 1..20.
  TVettore1<TFrequenzaSegni, 20> Frequenze{};

  // Recounts the signs of the accepted columns into Frequenze.
  void AggiornaFrequenze();
  // Percentage of the accepted columns playing sign s (0 "1", 1 "X", 2 "2")
  // on sign match 1..12 (0 when none was accepted).
  double PercentualeOttenuta(int partita, int segno) const;
  // A percentage as the frequency grid writes it: 8 decimals, without
  // trailing zeros and then without a trailing point ("50", "33.33333333").
  static std::string TestoPercentuale(double valore);

  // Delivery of the accepted columns. To a file (the column-file name rule
  // applied to nome): written whole or not at all, then Cbuone is emptied;
  // messaggio is the message to show either way. True when written.
  bool ConsegnaSuFile(const std::string& nome, const std::filesystem::path& cartellaColonne,
                      std::string& messaggio);
  // Into a list (the system's): it is emptied and takes the accepted columns
  // over, leaving Cbuone empty. Nothing happens, and false is answered, when
  // no column was accepted.
  bool ConsegnaInMemoria(T_GestoreListaColonne& lista);

 private:
  std::uint8_t SegnoCasuale(int slot);
  std::uint8_t SegnoDeterministico(int slot) const;
  void Conta(const T_Colonna& candidato);
  bool Giudica(const T_Colonna& candidato) const;
  bool Accetta(const T_Colonna& candidato);
  bool Ripiego(T_Colonna& candidato);

  const TRichiestaPicchetto* richiesta_ = nullptr;
  const std::function<bool(const T_Colonna&)>* giudice_ = nullptr;
  IProgresso* progresso_ = nullptr;
  TGeneratoreCasuale caso_;
  std::uint64_t semeUsato_ = 0;
  std::int32_t accettate_ = 0;
  std::int64_t contate_ = 0;  // accepted columns counted into Frequenze
  int misura_ = 0;            // the last percentage reported
};

// ---------------------------------------------------------------------------
// Automatic slips.

enum class TTecnicaSchedine {
  Casuale,              // every sign weighs the same
  Statistica,           // weights from the archive's frequencies and delays
  CasualeConPicchetto,  // weights from the forecast's percentages
};

// The shape of every column.
struct TFormatoColonne {
  int Partite1 = 3;   // "Partite nel 1º Gruppo", 3-6
  int Partite2 = 3;   // "Partite nel 2º Gruppo", 3-6
  int Partite3 = 1;   // "Partite nel 3º Gruppo", 1-3
  int Doppie = 0;     // 0-6
  int Triple = 0;     // 0-6
  int Risultati = 1;  // total outcome marks, 1-10
};

// The ranges above; empty when the shape is fine, otherwise why not.
std::string ControllaFormato(const TFormatoColonne& f);
// Doubles and triples together are at most 6: when a change makes them more,
// the doubles give way.
void AccoppiaDoppieTriple(TFormatoColonne& f);
// "Stampa" refuses a shape whose slip would cost less than the operators
// accept: single marks on 3 + 3 + 1 matches with one outcome, on a slip of
// one column. The message (with the minimum price, two columns), or empty.
std::string ControllaCostoMinimo(const TFormatoColonne& f, int tipoSchedina, double costoColonna);

struct TSceltaSchedine {
  TTecnicaSchedine Tecnica = TTecnicaSchedine::Casuale;
  // "Usa segni nel pronostico": only the forecast's signs and outcomes.
  bool UsaPronostico = false;
  TFormatoColonne Formato;
};

// What the weights are made of: the system's forecast and percentages, the
// archive and its statistics window (null: no contest counted).
struct TFontiSchedine {
  T_Colonna Pronostico{};
  T_Valori Picchetto{};
  const T_ArchivioColonne* Archivio = nullptr;
  const T_RicercaConcorso* Finestra = nullptr;
};
TFontiSchedine FontiDelSistema(const T_Sistema& sistema);

// Weights of the three signs of a slot and their sum.
struct TPesiSegni {
  std::int32_t Segno1 = 0;
  std::int32_t SegnoX = 0;
  std::int32_t Segno2 = 0;
  std::int32_t Somma = 0;
  friend bool operator==(const TPesiSegni&, const TPesiSegni&) = default;
};

// The effective forecast: which signs and outcomes a draw may use. Every
// sign and outcome; with the forecast's signs only those it plays (and its
// outcomes); with the percentages' technique not the signs at 0 percent.
T_Colonna PronosticoEffettivo(const T_Colonna& pronostico, const T_Valori& picchetto,
                              bool usaPronostico, bool casualeConPicchetto);

class TSchedineAutomatiche {
 public:
  // The seed of the draws; none: from the clock at every GeneraColonne.
  std::optional<std::uint64_t> Seme;
  std::uint64_t SemeUsato() const { return caso_.Seme(); }

  // Filled by PreparaPesi.
  T_FreqRitSegni FreqRit{};
  int ConcorsiUtili = 0;
  TVettore1<TPesiSegni, 20> Pesi{};
  T_Colonna ProEff{};

  // The weights of the 12 sign matches for the chosen technique. False,
  // with the message, when the effective forecast has too few matches in a
  // section or too few matches can be drawn.
  bool PreparaPesi(const TSceltaSchedine& scelta, const TFontiSchedine& fonti,
                   std::string& messaggio);
  // One column of the shape, drawn with the weights of PreparaPesi. False,
  // with the message, when the shape cannot be reached.
  bool ColonnaCasuale(const TFormatoColonne& formato, T_Colonna& colonna, std::string& messaggio);
  // PreparaPesi, then numero columns into lista (emptied first); the first
  // failure ends it with false and the message.
  bool GeneraColonne(int numero, const TSceltaSchedine& scelta, const TFontiSchedine& fonti,
                     T_GestoreListaColonne& lista, std::string& messaggio);

 private:
  std::string Errore() const;
  std::uint8_t SegnoPesato(int slot);
  bool Sezione(int primoSlot, int partite, T_Colonna& colonna, std::string& messaggio);

  TGeneratoreCasuale caso_;
  bool usaPronostico_ = false;
  bool casualeConPicchetto_ = false;
};

}  // namespace calvendo
