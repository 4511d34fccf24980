// The summary sheet of a system, the model behind the "Stampa del Prospetto
// del Sistema" window, without widgets.
//
// A played system is handed to its players with a printed summary: a coupon
// ("cedolina") that says what the system is, what it costs (or what each
// participant's share is), where it was played and how it was validated,
// with a logo; and on the full A4 sheet, below the coupon, the participants,
// the forecast percentages and values, the conditions and the listing of the
// columns. Three formats:
//   - "Cedolina": one coupon printed on the slip layout by the slip printing
//     model (a system with active conditions cannot use it);
//   - "Cedolina su A4": three or four coupons per sheet with cut lines, one
//     per copy;
//   - "Prospetto completo su A4": the full sheet, one per copy.
//
// Every drawing goes through a TmmPrinter. The window gives the devices: a
// print job is handed to an IDestinazioneProspetto, which runs the drawing on
// a printer, a print preview or a PDF file.
#pragma once

#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/Configurazione.h"
#include "document/Sistema.h"
#include "model/Cartelle.h"
#include "model/ListaColonne.h"
#include "printing/StampaSchedine.h"

class QPagedPaintDevice;
class QPrinter;

namespace calvendo::stampa {

class TmmPrinter;

inline constexpr const char* kMsgErroreProspetto = "Impossibile Stampare il Prospetto del Sistema";
inline constexpr const char* kTitoloLavoroProspetto = "Stampa del Prospetto del Sistema";
inline constexpr const char* kTitoloLavoroCedole = "Stampa delle cedoline del Sistema";
inline constexpr int kMaxCaratteriConvalida = 99;

enum class TFormatoProspetto { Cedolina, CedolinaA4, ProspettoA4 };

// The modes of Stampa.
inline constexpr int kModoStampa = 0;
inline constexpr int kModoAnteprima = 1;
inline constexpr int kModoContaPagine = 2;

// The window's choices.
struct TOpzioniProspetto {
  TFormatoProspetto Formato = TFormatoProspetto::ProspettoA4;
  int CedolePerFoglio = 4;  // "3 cedole per foglio" or "4 cedole per foglio"
  // Parts of the full sheet.
  bool Picchetti = true;   // "Picchetti"
  bool Condizioni = true;  // "Condizioni utilizzate"
  bool Tabulato = false;   // "Tabulato delle colonne"
  bool Colori = true;      // "Stampa a Colori"
  int DallaPagina = 1;     // pages of the full sheet printed (1..1000)
  int AllaPagina = 1;
  QString Iniziale;  // "Estremi di convalida"
  QString Finale;
  // "Stampa una Copia per ogni partecipante", otherwise "Specifica il numero
  // di Copie" with NumeroCopie (1..100).
  bool CopiaPerPartecipante = true;
  int NumeroCopie = 1;
};

// One print job as the destination sees it.
struct TLavoroProspetto {
  QString Titolo;
  int Modo = kModoStampa;  // kModoStampa or kModoAnteprima
  // Pages to print, from 1 (0, 0: all of them).
  int DaPagina = 0;
  int APagina = 0;
};

// Where the jobs go: the window prints or previews, the tests and the
// command-line tool write PDF files.
class IDestinazioneProspetto {
 public:
  virtual ~IDestinazioneProspetto() = default;
  // The page the chosen printer prints on; the page count is laid out on it.
  virtual QPageLayout LayoutPagina() const = 0;
  // Runs disegna on the device of a new job (a preview may run it again
  // each time it repaints) and prints or shows the result. False when the
  // job could not start or disegna failed.
  virtual bool Esegui(const TLavoroProspetto& lavoro,
                      const std::function<bool(QPagedPaintDevice&)>& disegna) = 0;
};

// Every job into a PDF file: the first into the given file, the next ones
// beside it with " (2)", " (3)", ... before the extension. A4 upright
// without margins unless another page is set.
class TDestinazionePdf final : public IDestinazioneProspetto {
 public:
  explicit TDestinazionePdf(std::filesystem::path file);
  QPageLayout Pagina;
  QPageLayout LayoutPagina() const override { return Pagina; }
  bool Esegui(const TLavoroProspetto& lavoro,
              const std::function<bool(QPagedPaintDevice&)>& disegna) override;
  // The jobs run and their files, in order.
  std::vector<TLavoroProspetto> Lavori;
  std::vector<std::filesystem::path> File;

 private:
  std::filesystem::path file_;
};

// Asks the printing system to print only pages da..a of the job (the page
// range of the full sheet), before the job begins.
void ImpostaIntervalloPagine(QPrinter& stampante, int da, int a);

// A cost shared among the participants, as the coupon writes it: the cost
// alone for fewer than two, otherwise the share followed by " (1/n)".
QString TestoQuota(double costo, int partecipanti);

class TStampaProspetto {
 public:
  // The system, the configuration (shop data, conditions font, listing,
  // slip calibration, price) and the folders (pictures) must outlive this
  // object. The columns of the system are copied for the listing and the
  // coupon, merged when the configuration merges automatically.
  TStampaProspetto(T_Sistema& sistema, const TConfigurazione& configurazione,
                   const TCartelle& cartelle);
  ~TStampaProspetto();
  TStampaProspetto(const TStampaProspetto&) = delete;
  TStampaProspetto& operator=(const TStampaProspetto&) = delete;

  TOpzioniProspetto Opzioni;

  // The slip printing model that prints the single coupon and the listing,
  // with the columns to print.
  TStampaSchedine& Schedine() { return *schedine_; }
  const T_GestoreListaColonne& ColonneDaStampare() const { return *colonne_; }

  // ---- enabling ----
  // "Cedolina": not for a system with active conditions.
  bool CedolinaAmmessa();
  // "Impostazioni...": the system has columns.
  bool ImpostazioniTabulatoAbilitate() const;
  // "Tabulato delle colonne": columns and the full sheet.
  bool TabulatoAbilitato() const;
  // "Condizioni utilizzate": the full sheet and a system that uses
  // conditions.
  bool CondizioniAbilitate() const;
  // "Picchetti", "Dalla pagina", "alla pagina": the full sheet.
  bool PicchettiAbilitati() const;
  // "Stampa a Colori": the full sheet or the coupons on A4.
  bool ColoriAbilitati() const;
  // The number of coupons per sheet: "Cedolina su A4".
  bool CedolePerFoglioAbilitato() const;
  // "Stampa una Copia per ogni partecipante": two or more participants.
  bool CopiaPerPartecipanteAbilitata() const;
  // Applies what the enabling forces: the full sheet in place of a coupon
  // that is not allowed, a number of copies when there are not two
  // participants, a first page not beyond the last.
  void ApplicaAbilitazioni();
  // After the participants window: copies follow the participants whenever
  // there are any to follow.
  void PartecipantiCambiati();

  // Copies: NumeroCopie, or the number of participants.
  int Copie() const;

  // ---- printing ----
  // Modo kModoStampa prints, kModoAnteprima previews, kModoContaPagine lays
  // the full sheet out on the destination's page only to count its pages
  // (Opzioni.DallaPagina becomes 1 and AllaPagina the count; nothing happens
  // for the coupons on A4). False, with kMsgErroreProspetto in Messaggio(),
  // when anything failed.
  bool Stampa(int modo, IDestinazioneProspetto& destinazione);
  const QString& Messaggio() const { return messaggio_; }
  // The page count of the last kModoContaPagine.
  int PagineTotali() const { return pagineTotali_; }

  // The single coupon: asked once before the first copy is printed (not in
  // preview), the orientation window "Stampa schedine"; false stops the
  // printing. Without it the stored orientation is used.
  std::function<bool()> ChiediOrientamento;

  // The layouts, on an open printer.
  // The full sheet for a copy (1..); the printer's page count is its length.
  bool DisegnaProspetto(TmmPrinter& prn, int copia);
  // The coupons of every copy, n per sheet, with cut lines.
  bool DisegnaCedoleA4(TmmPrinter& prn);
  // One coupon with its top at y0, h high, for a copy (1..).
  void DisegnaCedola(TmmPrinter& prn, double y0, double h, int copia);

  // The lines of the "Caratteristiche del sistema" box for a copy.
  std::vector<QString> RigheCaratteristiche(int copia);

 private:
  bool StampaCedolinaSchedina(int modo, IDestinazioneProspetto& destinazione);
  void PreparaSchedine();
  double Costo() const { return costo_; }
  int Partecipanti() const;
  bool SottoCondizioni() const;
  void DisegnaPartecipanti(TmmPrinter& prn, double& y);
  void DisegnaPicchetti(TmmPrinter& prn, double& y);
  void DisegnaPronostico(TmmPrinter& prn, double x2, double y0, double h, double gp, double tg,
                         bool allarga);

  T_Sistema& sistema_;
  const TConfigurazione& configurazione_;
  const TCartelle& cartelle_;
  std::unique_ptr<T_GestoreListaColonne> colonne_;
  std::unique_ptr<TStampaSchedine> schedine_;
  double costo_ = 0;
  int pagineTotali_ = 0;
  QString messaggio_;
};

}  // namespace calvendo::stampa
