// Playing the columns of a system on the Microgame betting platform.
//
// A betting shop with a Microgame account plays its columns on the
// platform's agency site: the program logs in, opens the Calvendo game page,
// marks the cells of one ticket after another, sells each ticket and keeps
// its receipt. Two consecutive columns of a list make one ticket (the last
// ticket of an odd list holds one column). This file holds the rules of that
// work that need no browser: which tickets to play, which cells to click,
// what the game page and the receipt say, how a ticket is cancelled.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/Colonna.h"
#include "model/ListaColonne.h"

namespace calvendo::microgame {

// What the user is told at each failing step.
inline constexpr const char* kMsgSelezioneNonValida =
    "Gli intervalli o le schedine indicate non sono validi";
inline constexpr const char* kMsgConnessione =
    "Impossibile connettersi al server Microgame. Verificare che la connessione sia attiva !";
inline constexpr const char* kMsgLogin = "Errore nel login. Controllare i dati di accesso !";
inline constexpr const char* kMsgStruttura = "Errore nella struttura !";
inline constexpr const char* kMsgSezioneGiochi = "Sezione giochi non trovata !";
inline constexpr const char* kMsgParametri = "Errore nell'acquisizione dei parametri !";
inline constexpr const char* kMsgStrutturaSezione = "Errore nella struttura della sezione giochi !";
inline constexpr const char* kMsgStrutturaSchedina = "Errore nella struttura della schedina !";
inline constexpr const char* kMsgProceduraAnnullo = "Errore nella procedura di annullo";
inline constexpr const char* kMsgErroreAnnullo = "Errore durante l'annullo";

// The pages of the agency site the program opens, under the site's address.
inline constexpr const char* kPaginaGiochi = "/GamingWEB/secure/Game/PCPPSREntry.aspx";
// The cancellation page of the totalizer site.
inline constexpr const char* kPaginaAnnullo = "/totalizzatore/TicketOpe/TckAnnPag.php";
// The game code of Calvendo on the platform.
inline constexpr const char* kTipoGioco = "CV";
// The receipts are kept in this folder of the documents folder.
inline constexpr const char* kCartellaRicevute = "Ricevute Microgame";

// ---------------------------------------------------------------- tickets

// Tickets of a list of n columns: two columns each, the last one may hold one.
int NumeroSchedine(std::int64_t colonne);

// One ticket: its number (from 1) and its one or two columns.
struct TSchedina {
  int Numero = 0;
  std::vector<T_Colonna> Colonne;
};

// The tickets of a column list, in order.
std::vector<TSchedina> SchedineDaColonne(T_ListaColonne primo);

// The unit bets ("settine", the columns of 7 matches) a ticket plays.
std::int64_t SettineSchedina(const TSchedina& schedina);
// The platform sells no ticket of a single unit bet.
bool SchedinaVendibile(const TSchedina& schedina);

// The choice "Tutte (n)" of the ticket selection.
std::string TestoTutte(int schedine);

// The tickets the user chose: all of them, or a list of numbers and ranges
// such as "1,6,10-14", read as the slip printing reads its selection: blanks
// anywhere, pieces separated by commas, a range "min-max" with min <= max;
// no number may pass the number of tickets.
class TSelezioneSchedine {
 public:
  void SetTutte(int maxSchedine);
  // False for an empty text and for any piece that is not a number or a
  // range within maxSchedine; the selection then holds the pieces read
  // before the bad one, and the caller plays nothing.
  bool Parse(std::string_view testo, int maxSchedine);
  bool Contiene(int numero) const;

 private:
  struct TPezzo {
    int Min = 0;
    int Max = 0;
  };
  std::vector<TPezzo> pezzi_;
  bool tutte_ = false;
  int maxSchedine_ = 0;
};

// ------------------------------------------------------------- game page

// The platform's code of an exact-score outcome, by the program's outcome
// index (1..16 of NomiRisultati: "0-0", "0-1", ..., "3-2", "A"); 0 outside.
int CodiceRisultato(int indice);

// The identifiers of the cells to click for a column played as column
// colonnaSchedina (1 or 2) of a ticket: "colonna@gruppo@partita@segno".
// Sign matches of the first section are group 1 (match = position, sign 1,
// 2, 3 for "1", "X", "2"), those of the second group 2 (match = position -
// 10); the exact scores are group 3, match 1..3, with the platform's code of
// every marked outcome. In position order, signs "1", "X", "2" and outcomes
// by ascending index.
std::vector<std::string> IdentificativiCelle(const T_Colonna& colonna, int colonnaSchedina);

// A contest offered by the game page.
struct TConcorsoMicrogame {
  std::string Numero;   // the contest number, first argument of its link
  std::string Secondo;  // left empty by this game
  std::string Codice;   // second argument of its link
  std::string Data;     // "dd-mm"
  friend bool operator==(const TConcorsoMicrogame&, const TConcorsoMicrogame&) = default;
};

// The contests of the game page, read from its text: every link that calls
// "(visquote(" (any case) gives its two arguments (quotes and blanks
// removed) and, as the date, the 5 characters that start 2 before the next
// "-" after the call. Links without two arguments or a date are left out.
std::vector<TConcorsoMicrogame> ConcorsiDaPagina(std::string_view testo);

// The text a contest is offered with: "Concorso 123 del 12-05".
std::string TestoConcorso(const TConcorsoMicrogame& concorso);

// The connection parameters of a validation run, read from the game page
// and from the account.
struct TcpTck {
  std::string CodFsc;      // the page's "FiscalCode"
  std::string idTitolare;  // not used by this game
  std::string idConces;    // not used by this game
  std::string CodCnt;      // the page's "idContract"
  std::string IdConc;      // the account's "ID"
  std::string CodPvs;      // the account's "Codice Diritto"
  std::string GameType = kTipoGioco;
  std::string UserName;
  std::string Password;
  std::string Token;    // the page's "token"
  std::string strConn;  // the page's "strConn"
  std::vector<TConcorsoMicrogame> Concorsi;
};

// ------------------------------------------------------------- addresses

// "scheme://host[:port]" of an address (the whole text when it has no path).
std::string DominioSito(std::string_view indirizzo);
// An address with a page of that site: the site's address without its last
// "/" followed by the page.
std::string IndirizzoPagina(std::string_view sito, std::string_view pagina);
// After a good login the browser is on "index.asp" right after the domain.
std::string IndirizzoDopoLogin(std::string_view sito);
// a contains b, letters compared without regard to case (ASCII).
bool ContieneSenzaMaiuscole(std::string_view a, std::string_view b);

// --------------------------------------------------------------- receipts

// The ticket code printed on a receipt page: after "IB:", after the next
// ">", up to the next "<", without blanks at its ends and in upper case.
// Empty when the page has no "IB:" or the code is shorter than 6 characters.
std::string CodiceTicketDaRicevuta(std::string_view html);

// The receipt file of a ticket: system name, "_", the ticket number as
// three digits, "_", date, "_", time, ".jpg", with every ":" and "/" turned
// into "-" (so "Sabato_002_12-05-2024_18-30-05.jpg").
std::string NomeFileRicevuta(std::string_view nomeSistema, int numeroSchedina,
                             std::string_view data, std::string_view ora);

// ------------------------------------------------------------ cancelling

// The query of the cancellation request of a ticket.
std::string QueryAnnullo(const TcpTck& parametri, std::string_view codiceTicket);

enum class TEsitoAnnullo {
  Riuscito,
  RispostaNonValida,  // no "@" in the reply: kMsgProceduraAnnullo
  Rifiutato,          // kMsgErroreAnnullo
};
// The platform answers "...@success..." when it cancelled the ticket.
TEsitoAnnullo EsitoAnnullo(std::string_view risposta);

// ------------------------------------------------------ printed receipts

// Where a receipt picture goes on the printed pages, in millimetres from the
// top-left corner of the printable area; its caption "Schedina N. n" sits
// just above the picture, at Y - kAltezzaDidascalia.
struct TPosizioneRicevuta {
  int Pagina = 0;  // from 0
  double X = 0, Y = 0, Larghezza = 0, Altezza = 0;
  friend bool operator==(const TPosizioneRicevuta&, const TPosizioneRicevuta&) = default;
};
inline constexpr double kAltezzaDidascalia = 4;

// The receipts side by side: 80 mm high (120 mm when the first picture is
// taller than 500 pixels), widths in proportion, from 5 mm, 5 mm with gaps
// of 5 mm; a row wraps when the next picture would pass 200 mm, a page when
// the next row would pass 270 mm (a new page starts 6 mm from the top).
// dimensioni: width and height of each picture in pixels.
std::vector<TPosizioneRicevuta> ImpaginaRicevute(
    const std::vector<std::pair<int, int>>& dimensioni);

// ------------------------------------------------------ processed tickets

enum class TStatoSchedina : int { NonConvalidata = 0, Convalidata = 1, Annullata = 2 };
// "Non Convalidata", "Convalidata", "Annullata".
const char* TestoStato(TStatoSchedina stato);

// A ticket the validation processed.
struct TSchedinaConvalidata {
  std::string CodiceTicket;
  std::string NomeFileRicevuta;   // path of the receipt picture
  std::vector<std::uint8_t> Img;  // the receipt, JPEG
  int NumeroSchedina = 0;
  TStatoSchedina Stato = TStatoSchedina::NonConvalidata;
};

}  // namespace calvendo::microgame
