// What the championship analysis shows of a season and of a match of the
// ticket: the ordered standings, the check that the two teams of the match
// play in the same championship, their past meetings, each team's results of
// the season with its streaks and next match, the archive statistics of the
// match's box and the forecast percentages of the match.
//
// Everything here reads the database; nothing is written back. The
// standings are rebuilt in the season's own Classifica and ClassificaOrd
// (working fields, never saved).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "archive/FreqRitSegni.h"
#include "championships/Campionato.h"
#include "championships/GeneratorePicchetti.h"
#include "championships/GestoreCampionati.h"
#include "championships/PesiPicchetto.h"

namespace calvendo {

// ---------------------------------------------------------------------------
// Standings

// One row of the standings as the analysis shows it: the counters of one
// block (overall, at home, away). The overall points carry the penalties.
struct TRigaClassifica {
  std::string Squadra;
  int Giocate = 0;
  int Vinte = 0;
  int Nulle = 0;
  int Perse = 0;
  int RetiFatte = 0;
  int RetiSubite = 0;
  int Punti = 0;
  friend bool operator==(const TRigaClassifica&, const TRigaClassifica&) = default;
};

// The ordered standings of the season (best first, by the overall block),
// showing the counters of the block asked for (BloccoRendimento).
std::vector<TRigaClassifica> RigheClassifica(TCampionato& stagione, int blocco);

// ---------------------------------------------------------------------------
// The two teams of a match

enum class EsitoSquadre {
  Trovate,         // both in the same championship
  NessunaTrovata,  // both names given, neither found
  UnaNonTrovata,   // one of the two not found
  SerieDiverse,    // both found, in different championships
  NomeMancante,    // a name is empty
};

inline constexpr const char* kAnalisiDisabilitata = "L'analisi comparata verrà disabilitata.";
inline constexpr const char* kSquadreSerieDiverse =
    "Le squadre non appartengono alla stessa serie. L'analisi comparata verrà disabilitata.";
inline constexpr const char* kSquadraMancante =
    "E' necessario inserire entrambe le squadre. L'analisi comparata verrà disabilitata.";
// The two questions that offer to define aliases for names not found.
std::string DomandaSquadreNonTrovate(std::string_view squadra1, std::string_view squadra2);
std::string DomandaSquadraNonTrovata(std::string_view squadra);

struct TControlloSquadre {
  EsitoSquadre Esito = EsitoSquadre::NomeMancante;
  // The names as the database writes them (display names when found, title
  // case otherwise); empty when not given.
  std::string Squadra1;
  std::string Squadra2;
  bool Trovata1 = false;
  bool Trovata2 = false;
  int Codice1 = -1;
  int Codice2 = -1;
  int Campionato1 = 0;  // 1-based; 0 when not found
  int Campionato2 = 0;

  // The common championship when the teams were found in one; else 0.
  int Campionato() const { return Esito == EsitoSquadre::Trovate ? Campionato1 : 0; }
  // The two not-found cases ask whether to define aliases.
  bool ChiedeAlias() const {
    return Esito == EsitoSquadre::NessunaTrovata || Esito == EsitoSquadre::UnaNonTrovata;
  }
  // What the user is told: the alias question, the notice of the analysis
  // turned off, or nothing when the teams were found.
  std::string Messaggio() const;
};

// Looks both names (blanks at the ends removed) up in the latest season of
// the nation's championships.
TControlloSquadre ControllaSquadre(const TGestoreCampionati& gestore, std::string_view squadra1,
                                   std::string_view squadra2);

// ---------------------------------------------------------------------------
// Past meetings

struct TRigaScontro {
  std::string Incontro;    // "Home-Away"
  std::string Risultato;   // "2-1"
  std::string Campionato;  // "2023/2024"
  std::string Serie;       // short label of the championship ("A", "1º")
  friend bool operator==(const TRigaScontro&, const TRigaScontro&) = default;
};

struct TRiepilogoSegni {
  std::string Incontro;  // "Team1-Team2", "Team2-Team1" or "Totale"
  int Segno1 = 0;        // home wins
  int SegnoX = 0;        // draws
  int Segno2 = 0;        // away wins
  friend bool operator==(const TRiepilogoSegni&, const TRiepilogoSegni&) = default;
};

struct TScontriDiretti {
  std::vector<TRigaScontro> Righe;
  // Team 1 at home, team 2 at home, both together.
  std::array<TRiepilogoSegni, 3> Riepilogo;
};

// Every played meeting of the two teams (display names), season position by
// season position: first team 1 at home, then team 2 at home.
TScontriDiretti ScontriDiretti(const TGestoreCampionati& gestore, const std::string& squadra1,
                               const std::string& squadra2);

// ---------------------------------------------------------------------------
// A team's season

// Where the listed matches were played.
enum SedeIncontri { kSedeTutte = 0, kSedeInCasa = 1, kSedeFuoriCasa = 2 };
inline constexpr const char* kTestoInCasa = "In casa";
inline constexpr const char* kTestoFuoriCasa = "Fuori casa";

struct TRigaRisultato {
  int Giornata = 0;       // 1-based
  std::string Incontro;   // "Home-Away"
  std::string Risultato;  // "2-1"
  friend bool operator==(const TRigaRisultato&, const TRigaRisultato&) = default;
};

struct TRisultatiSquadra {
  // The team's played matches at the venue asked for.
  std::vector<TRigaRisultato> Righe;
  // Over every played match, wherever: the current run without a defeat and
  // the current run of defeats.
  int SeriePositiva = 0;
  int SerieNegativa = 0;
  // 1-based day of the latest win, draw and defeat; 0 for none.
  int UltimaVittoria = 0;
  int UltimoPareggio = 0;
  int UltimaSconfitta = 0;
};

TRisultatiSquadra RisultatiSquadra(const TCampionato& stagione, int codice, int sede);

// "nessuna", "1 incontro", "n incontri".
std::string TestoSerie(int incontri);
std::string TestoSeriePositiva(int incontri);  // "Serie positiva : " + ...
std::string TestoSerieNegativa(int incontri);  // "Serie negativa : " + ...

inline constexpr const char* kCampionatoTerminato = "Campionato terminato";
// The team's match in the day after `giornata` (0-based day of the analysed
// match): "Prossimo inc. : Home-Away"; "Campionato terminato" when
// `giornata` is the last day; empty when the team has no match that day or
// the day of the analysed match is not known (negative).
std::string ProssimoIncontro(const TCampionato& stagione, int codice, int giornata);

// ---------------------------------------------------------------------------
// The match's box in the archive, and the forecast percentages

inline constexpr const char* kTitoloAnalisiCasella = "Analisi dei segni nella casella";

// The archive statistics of one sign in the box of a sign match.
struct TAnalisiSegno {
  std::string Segno;          // "1", "X", "2"
  int FrequenzaStagione = 0;  // contests of the last year with the sign
  int FrequenzaAttuale = 0;   // contests counted with the sign
  int RitardoAttuale = 0;
  int RitardoMassimo = 0;
  int ConsAttuale = 0;
  int ConsMassima = 0;
  double IC = 0;
};

// Box of sign match `partita` (1..12); all zero for any other match.
std::array<TAnalisiSegno, 3> AnalisiSegniCasella(const T_FreqRitSegniToto& toto, int partita,
                                                 int concorsiUtili);

// From the standings of the season (home-field factor and form weight of
// `pesi`; the season's Classifica is rebuilt without penalties); false, with
// nothing computed, when the season has fewer than kGiornateMinimePicchetto
// played days.
bool PercentualiTecniche(TCampionato& stagione, int casa, int fuori, const TPesiPicchetto& pesi,
                         TPercentualiSegni& percentuali);
// From the archive statistics of the box of sign match `partita` (1..12);
// 0, 0, 0 for any other match. The season only hosts the generator.
TPercentualiSegni PercentualiStatistiche(TCampionato& stagione, const T_FreqRitSegniToto& toto,
                                         int concorsiUtili, int partita,
                                         const TPesiPicchetto& pesi);
// " 1 : 45%", " X : 35%", " 2 : 20%".
std::array<std::string, 3> TestiPercentuali(const TPercentualiSegni& p);

}  // namespace calvendo
