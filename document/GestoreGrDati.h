// Statistics of one condition over the archive and over the columns of the
// forecast: the figures behind the "Archivio" and "Analisi" buttons of every
// condition dialog.
//
// A condition measures scores on a column (the number of "1", the sum of the
// delays, ...). For each distribution family of the condition (a "graph
// record": "Segni 1", "Segni X", "Segni 2" for the number of signs) the
// manager fills four frequency/delay trackers:
//
// - Archivio: the scores of the winning columns of the past contests in the
//   statistics window, oldest first (with delays);
// - Integrale: the scores of every column of the forecast;
// - CondSingolo: the scores of the columns this condition alone accepts;
// - ColMemoria: the scores of the columns of the last development.
//
// Scores are either integers 0..n (TipoIntervallo 0) or, for the conditions
// that judge real values by intervals, the index of the accepted interval
// holding the value, with one more class "Altri" for values outside every
// interval (TipoIntervallo 1).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/FrequenzeRitardi.h"
#include "conditions/CondCommon.h"
#include "conditions/Punteggio.h"
#include "conditions/PunteggioInt.h"
#include "model/Progresso.h"

namespace calvendo {

class T_Sistema;
class T_PuntiTra;

inline constexpr int kMaxGrDati = 5;
inline constexpr const char* kErroreScansione = "Impossibile Completare lo Sviluppo.";

// One distribution family of a condition.
struct TGrDati {
  std::string Nome;                    // at most 31 characters
  std::vector<std::string> Etichette;  // one per score value (the axis)
  T_FrequenzeRitardi Archivio;
  T_FrequenzeRitardi Integrale;
  T_FrequenzeRitardi ColMemoria;
  T_FrequenzeRitardi CondSingolo;
  // The accepted scores as the dialog had them: a score set for integer
  // scores, an interval set for interval scores (the other one is null).
  std::unique_ptr<T_Punteggio> Punteggio;
  std::unique_ptr<T_PunteggioInt_Common> PunteggioInt;

  // The score values shown: MinPoint..NumPoint (for intervals 0..the number
  // of intervals, the last being "Altri").
  int MinPoint() const;
  int NumPoint() const;
  bool UsaConsecutivita() const;
  // The value is accepted by the condition (points series when pt, else the
  // consecutives series); for intervals, any interval but "Altri". A value
  // tolerated as a recoverable error counts as accepted.
  bool Accettato(int valore, bool pt = true) const;
};

// Share of the archive contests whose score the condition accepts (historic),
// share of the examined columns it rejects (filtered), and the convenience
// factor filtered / (100 - historic); no factor when it is undefined.
struct TConvenienza {
  double Storico = 0;
  double Filtrato = 0;
  std::optional<double> Fattore;
};

class TGestoreGrDati {
 public:
  explicit TGestoreGrDati(T_Sistema& sistema);
  ~TGestoreGrDati();
  TGestoreGrDati(const TGestoreGrDati&) = delete;
  TGestoreGrDati& operator=(const TGestoreGrDati&) = delete;

  std::vector<TGrDati> GrDati;  // 1..kMaxGrDati records once analysed
  int NumGrDati() const { return static_cast<int>(GrDati.size()); }
  std::int64_t NumeroDiColonneEsaminate = 0;
  int TipoIntervallo = 0;  // 0 integer scores, 1 intervals plus "Altri"
  bool Sviluppocompletato = false;
  bool TipoArchivio = true;  // the archive flag of the last AnalisiDati
  std::string TitoloStatistica;
  std::string TitoloAnalisi;
  std::string TitoloStampaRitardi;
  std::string TitoloStampaFrequenze;
  bool UsaArchivio = true;  // the archive figures are shown
  bool FormAttivo = true;   // the condition is active in its dialog
  // Why the last analysis failed ("Impossibile Completare lo Sviluppo.");
  // empty after a success or a cancel.
  std::string Errore;

  // Fills the graph records for the condition cond, as its dialog holds it
  // (an edit copy or a condition of the system; it is never changed: the
  // analysis works on a private copy). archivio true: the archive figures
  // only; false: also the columns of the forecast (or of the source column
  // file) and of the last development. parte chooses what the dialog shows
  // where the condition has several: the sign (0 "1", 1 "X", 2 "2") of
  // "Distanza Segni", the TRA group (1..30) of "Punti Tra", the sum
  // (TipoSomma) or one distance of "Ripetizioni" (-1: as the condition
  // says). The progress gets the items examined; its cancel stops the column
  // scan. True when the analysis ran to its end (Sviluppocompletato for the
  // columns); false when cancelled or failed (see Errore), when the archive
  // analysis is not possible, or for a condition with no statistics.
  bool AnalisiDati(const T_Cond_Common& cond, bool archivio, IProgresso* progresso = nullptr,
                   int parte = -1);

  // The convenience factor of graph record g (0-based) from the archive and
  // the column figures.
  TConvenienza Convenienza(int g) const;

  // The condition has statistics (a builder exists for its code).
  static bool HaStatistiche(std::uint8_t codice);

 private:
  // "Punti Tra" works on the sums of one TRA group.
  bool PuntiTra(T_PuntiTra& pt, bool archivio, IProgresso* progresso, int gruppo, int n);
  // Scores every column of the system's source with c (EsameSingolo), the
  // links put back afterwards. False when cancelled or unreadable.
  bool ScansioneColonne(T_Cond_Common& c, IProgresso* progresso);

  T_Sistema& sistema_;
};

// A label of an interval bound: fixed point with `decimali` decimals, then
// trailing zeros and a trailing point removed (3 -> "3", 12.5 -> "12.5").
std::string EtichettaLimite(double v, int decimali = 8);

// The examination of the whole system against the archive: how often the
// winning columns of the past contests (in the statistics window) would have
// passed every active condition.
struct TEsameSistema {
  T_FrequenzeRitardi Presenze;  // values 0 (missed) and 1 (hit), points series
  int ConcorsiEsaminati = 0;    // contests of the window examined (i)
  int ConcorsiArchivio = 0;     // contests in the archive
  int Successi = 0;             // hits
  std::vector<int> PosizioniSuccessi;
  int UltimoSuccesso = 0;        // last hit position L
  double CicloMedio = 0;         // M = L / hits
  int SettimaneAssenza = 0;      // current delay of a hit
  int RitardoAttualeCiclo = 0;   // current delay - trunc(M), at least 0
  int RitardoMinimoCiclo = 0;    // gaps beyond the cycle: smallest,
  int RitardoMassimoCiclo = 0;   //   largest
  double RitardoMedioCiclo = 0;  //   and average
  bool Completato = false;       // ran to its end (not stopped)
  // Share of the archive contests that would have won (hits / examined x 100).
  double FrequenzaStorica() const;
};

// Runs the examination with the system's active conditions (archive mode
// and the statistics settings' ignore flags). The progress gets one step per
// contest; its cancel stops the examination (Completato false).
TEsameSistema EsaminaArchivio(T_Sistema& sistema, IProgresso* progresso = nullptr);

// The share of the forecast's columns the conditions removed in the last
// development ((total - accepted) / total x 100; the total is the number of
// forecast columns or, with a column-file source, the file's columns), and
// the convenience factor against the historic share; no figures when the
// system has not been developed.
struct TFiltroSistema {
  bool Sviluppato = false;
  std::int64_t Totali = 0;
  std::int64_t Accettate = 0;
  double Filtrate = 0;            // percent
  std::optional<double> Fattore;  // none: "Infinito"
};
TFiltroSistema FiltroSistema(const T_Sistema& sistema, const TEsameSistema& esame);

// A condition of the system whose statistics can be shown: the conditions of
// the fixed list and the elements of the groups, each with the part to show
// (see TGestoreGrDati::AnalisiDati).
struct TCondizioneAnalizzabile {
  const T_Cond_Common* Condizione = nullptr;
  int Parte = -1;
  std::string Descrizione;  // "Numero di Segni", "Gruppo Ripetizioni: Ripetizioni 1", ...
  bool Attiva = false;      // active and with a score set in use
};
std::vector<TCondizioneAnalizzabile> CondizioniAnalizzabili(const T_Sistema& sistema);

}  // namespace calvendo
