// Printing columns onto the operators' play slips, the coupon and the plain
// listing: the model behind the "Stampa Schedine" window, without widgets.
//
// On a slip every sign of matches 1-12 is a filled dot and every exact score
// of matches 13-15 a filled box, placed with the calibration of the printer
// (document/TaraturaSchedine.h). A slip holds one or two columns according
// to its type; the columns to print are cut into slips in order and the
// slips are numbered from 1, so that the user can print a selection such as
// "1,3,5-9". The coupon ("cedolina") is a slip that shows the forecast, the
// guarantee and the cost of the system, for the players; the listing
// ("tabulato") writes the columns as text boxes on ordinary paper.
//
// Every drawing goes through a TmmPrinter, so the same code prints on paper,
// in the print preview and into a PDF file.
#pragma once

#include <QBrush>
#include <QString>
#include <array>
#include <functional>
#include <span>
#include <vector>

#include "document/Configurazione.h"
#include "document/Sistema.h"
#include "model/Cartelle.h"
#include "model/Colonna.h"
#include "model/ListaColonne.h"
#include "printing/ParserStampa.h"

namespace calvendo::stampa {

class TmmPrinter;

// The width of a slip in millimetres: turned sideways, a mark's upright
// position (x, y) is printed at (y, LarghezzaSchedina - x).
inline constexpr double kLarghezzaSchedina = 82.0;

// The multipliers ("volte") a slip may carry; 1 marks nothing, the others
// one of the four boxes of the "volte" row.
inline constexpr std::array<int, 5> kVolte = {1, 2, 5, 10, 20};

// Messages for the user.
inline constexpr const char* kMsgSelezioneNonValida =
    "Gli intervalli o le schedine indicate non sono validi";
inline constexpr const char* kMsgErroreSchedine = "Impossibile Stampare le Schedine";
inline constexpr const char* kMsgErroreStampa = "Impossibile Stampare le schedine.";
inline constexpr const char* kMsgErroreTabulato = "Impossibile Stampare il Tabulato";
inline constexpr const char* kMsgPausa = "Stampa schedine in pausa ( Ok per Continuare )";

// The brush of the dots and boxes for an ink use: 2 solid; 1 one device dot
// in four (both coordinates odd); 0 one in sixteen (an 8 x 8 pattern with
// dots at (0,0), (4,0), (0,4), (4,4)).
QBrush PennelloConsumo(int consumo);

// A cost as the slips write it: two decimals and thousands separators, in
// the Italian way ("1.234,50").
QString TestoEuro(double costo);

// What a print run produces.
enum class TEsitoStampa {
  Stampato,
  SelezioneNonValida,  // kMsgSelezioneNonValida; nothing printed
  Errore,              // the message is in Messaggio()
  Interrotto,          // the user stopped at a pause
};

class TStampaSchedine {
 public:
  // The calibration, the price of a settina, the listing layout and the
  // large-cost option come from the configuration, which must outlive this
  // object. cartelle: where the logo pictures lie (null: no pictures).
  explicit TStampaSchedine(const TConfigurazione& configurazione,
                           const TCartelle* cartelle = nullptr);

  // ---- what to print ----

  // The columns to print (a copy), in order. The window passes a list that
  // has already merged equal columns.
  void ImpostaColonne(T_ListaColonne primo);
  void ImpostaColonne(std::span<const T_Colonna> colonne);
  const std::vector<T_Colonna>& Colonne() const { return colonne_; }
  // The name on the captions: the system or column file's name without
  // folder and extension.
  QString NomeDelSistema;

  // Slip type 0..5 and orientation (kSchedinaVerticale or
  // kSchedinaOrizzontale; AcquisisceCheck of the window).
  int CurrTipo = 1;
  int CurrDir = kSchedinaVerticale;
  // Number of slips: the columns cut by the columns per slip, rounded up.
  int MaxSchedine() const;

  // Selection: every slip, or the text of the slip-number box.
  bool Tutte = true;
  QString Selezione;
  TParserStampa ParserStampa;

  // "Tabulato": a plain listing on ordinary paper instead of the slips.
  bool Tabulato = false;
  // "Stampa Cedolina": the coupon before the slips.
  bool StampaCedolina = false;
  // Multiplier marked on every slip (one of kVolte).
  int Volte = 1;
  // "Pausa tra due Schedine": between two slips the document ends and
  // Pausa is asked (it shows kMsgPausa); true goes on with a new document.
  bool PausaTraSchedine = false;
  std::function<bool()> Pausa;

  // Calibration test: one slip with every sign, every score and every
  // multiplier box in each column of the type, and the sample caption.
  bool StampaDiTaratura = false;
  // Only the coupon, for the summary sheet: no slips, no new page after it.
  bool CedolaPerProspetto = false;
  // Single automatic slips: the caption gives the slip's cost (and the logo
  // chosen for them), optionally first in large print.
  bool SchedineSingole = false;
  bool ScrittaGrande = false;
  TLogoProspetto LogoSchedine;  // NessunLogo: no logo on single slips

  // ---- the coupon ----

  // Takes the coupon from the system: its forecast, contest number,
  // guarantee (automatic reduction or full system), the cost of its columns
  // shared among its participants, its logo.
  void ImpostaCedolaGenerale(T_Sistema& sistema);
  QString Ced_Concorso;   // "Conc.Nº " + contest number
  QString Ced_Garanzia1;  // "Ridotto a garanzia "Sette"" or "Sistema integrale"
  QString Ced_Garanzia2;  // "con N partite indovinate" or empty
  T_Colonna Cols{};       // the forecast printed on the coupon
  double CostoCedola = 0;
  int Partecipanti = 1;
  TLogoProspetto LogoCedola;  // NessunLogo: no logo on the coupon

  // ---- printing ----

  // The whole print run on prn (the window has set up the device and the
  // job): the coupon when asked, then the selected slips, or the listing.
  // Page numbering is switched off for slips. prn stays open: the caller
  // ends the document.
  TEsitoStampa Stampa(TmmPrinter& prn);
  // The Italian message of the last failure.
  const QString& Messaggio() const { return messaggio_; }

  // The coupon alone on the current page (Algorithm of the summary sheet's
  // "Cedolina"); a new page follows unless CedolaPerProspetto.
  bool StampaCedola(TmmPrinter& prn);
  // The listing from startY: one box per selected slip with its columns as
  // text, boxes side by side, new pages as needed. With stampaNomeSistema
  // the title names the system. False (kMsgErroreTabulato) on failure.
  bool StampaSuTabulato(TmmPrinter& prn, bool stampaNomeSistema, double startY);

  // The cost of one slip's columns: their settine at the price of one.
  double CostoSchedina(int numero) const;

 private:
  const TSchedinaCalvendo& Misure() const;
  int ColonneSchedina() const { return ColonnePerSchedina(CurrTipo); }
  bool Orizzontale() const { return CurrDir != kSchedinaVerticale; }
  // A mark whose upright top-left corner is (x, y), w wide and h high.
  void Pallino(TmmPrinter& prn, double x, double y, double diametro) const;
  void Casella(TmmPrinter& prn, double x, double y, double w, double h) const;
  void TestoSchedina(TmmPrinter& prn, const QString& testo, double x, double y) const;
  void DisegnaColonna(TmmPrinter& prn, const T_Colonna& c, int posizione, bool solido) const;
  void DisegnaVolte(TmmPrinter& prn, int posizione, bool tutte) const;
  void DisegnaScritta(TmmPrinter& prn, int numero, double costo) const;
  void ScrittaGrandeEuro(TmmPrinter& prn, const QString& testo) const;
  bool StampaSchedine(TmmPrinter& prn);
  void DisegnaLogoCedola(TmmPrinter& prn) const;
  bool Selezionata(int numero) const;

  const TConfigurazione& configurazione_;
  const TCartelle* cartelle_;
  std::vector<T_Colonna> colonne_;
  QString messaggio_;
  bool interrotto_ = false;
};

}  // namespace calvendo::stampa
