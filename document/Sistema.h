// The system document: the ticket of a contest, the forecast written on it,
// the per-sign percentages and values, the development settings, a free
// comment, the participants who share it, the logo of its summary sheet and
// its developed columns; and the system file (.Bvs) that stores all of it
// together with the conditions, links and super links of the program.
//
// System file: little-endian records one after another, no padding:
//    1   4     file version (122)
//    2   4     NumeroConcorso
//    3   1860  Schedina
//    4   40    Pronostico
//    5   240   Valori
//    6   240   Picchetto
//    7   var   the conditions (T_GestoreCondizionamenti::Salva)
//    8   var   the links (T_Link_Common::Salva)
//    9   var   the super links (T_GestoreSuperlink_Common::Salva)
//   10   257   Sorgente: Provenienza, FileSorgente
//   11   276   Elaborazione: UsaCondizionamenti, SalvaAutomaticamente,
//              FileDestinatario, UsaRicalcolo, LunghezzaColonna,
//              PartiteDaIndovinare, UsaAutoriduzione, Copertura,
//              TentativiDiOttimizzazione
//   12   var   Commento: per line a 32-bit byte count and the bytes; then -1
//   13   var   Soci: count, 324-byte clients, NumeroSoci, UsaNomi
//   14   55    LogoProspetto
//   15   0/1   the byte 1 when columns follow (only with SalvaCombNelSistema)
//   16   40 x  the columns, up to the end of the file
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "conditions/Condizionamenti.h"
#include "document/Elaborazione.h"
#include "model/AmbienteColonne.h"
#include "model/ArrayPartite.h"
#include "model/Colonna.h"
#include "model/FileBinario.h"
#include "model/ListaColonne.h"
#include "model/Progresso.h"
#include "model/TestoCorto.h"
#include "reduction/Garanzie.h"

namespace calvendo {

class T_ArchivioColonne;
class T_RicercaConcorso;
class T_Cond_Common;
class T_Sistema;

inline constexpr std::int32_t kVersioneFileSistema = 122;

// Sizes of the fixed records of the system file.
inline constexpr std::size_t kDimensioneSorgente = 257;
inline constexpr std::size_t kDimensioneElaborazione = 276;
inline constexpr std::size_t kDimensioneCliente = 324;
inline constexpr std::size_t kDimensioneLogo = 55;

// One client or participant: four texts of at most 80 characters.
struct TCliente {
  TTestoCorto<80> Nome;
  TTestoCorto<80> Indirizzo;
  TTestoCorto<80> Telefono;
  TTestoCorto<80> Note;

  void Copia(const TCliente& c) { *this = c; }
  // Stored as Nome, Telefono, Indirizzo, Note (324 bytes).
  bool Salva(TFileBinario& f) const;
  bool Carica(TFileBinario& f);
  friend bool operator==(const TCliente&, const TCliente&) = default;
};

// The participants of a system: a list of names or a bare number.
class TListaSoci_Common {
 public:
  std::vector<TCliente> Lista;
  std::int32_t NumeroSoci = 1;
  bool UsaNomi = false;

  // The number of names when names are used, otherwise NumeroSoci.
  int Numero() const { return UsaNomi ? static_cast<int>(Lista.size()) : NumeroSoci; }
  void Azzera() {
    Lista.clear();
    NumeroSoci = 1;
    UsaNomi = false;
  }
  void Copia(const TListaSoci_Common& s) { *this = s; }
  // Count, the clients, NumeroSoci, UsaNomi. Carica starts from an empty list
  // and refuses a count the rest of the file cannot hold.
  bool Salva(TFileBinario& f) const;
  bool Carica(TFileBinario& f);
};

// Zodiac settings of a logo.
struct TSegniZodiacaliData {
  std::uint8_t SetImmagini = 1;    // 0 text only, 1-3 picture sets
  std::uint8_t Segno = 8;          // 1-12, 0 drawn at random
  std::uint8_t SegnoGenerato = 0;  // the sign in use (not stored)
};

// The logo settings of a system's summary sheet, as the system file keeps
// them: Tipo, SetImmagini, Segno, NessunLogo, NomeFile (55 bytes).
struct TLogoProspetto {
  std::uint8_t Tipo = 1;  // 1 zodiac sign, 2 club badge, 3 other picture
  TSegniZodiacaliData SegniZodiacali;
  bool NessunLogo = false;
  TTestoCorto<50> NomeFile;
  // The one saved state of Push / Pop (printing/Logo.h); never stored.
  std::uint8_t AppTipo = 1;
  TSegniZodiacaliData AppSegniZodiacali;
  bool AppNessunLogo = false;
  TTestoCorto<50> AppNomeFile;

  void Clear() { *this = TLogoProspetto{}; }
  bool Salva(TFileBinario& f) const;
  bool Carica(TFileBinario& f);
};

// The development and recalculation windows as the development sees them.
// The plain IProgresso part gives the percentage of columns examined.
class IProgressoSviluppo : public IProgresso {
 public:
  // Progress of a development: Tutto on the first and the last report.
  virtual void AggiornaCond(bool /*tutto*/, std::int64_t totali, std::int64_t /*tenute*/,
                            std::int64_t esaminate) {
    Riporta(
        0, totali > 0 ? 100.0 * static_cast<double>(esaminate) / static_cast<double>(totali) : 0.0);
  }
  // Progress of the automatic reduction, sent after every report of the
  // reduction engine (its Inizia and Riporta give the phase and the phase's
  // percentage): ridotto, the columns of the reducer (the one being built in
  // the construction, the best one so far otherwise); scoperte, the targets
  // still uncovered; daCoprire, all the targets; millisecondi, the estimated
  // time left while optimising, or the time the reduction took once it is
  // over (tutto).
  virtual void AggiornaCondRid(bool /*tutto*/, std::int64_t /*ridotto*/, std::int64_t /*scoperte*/,
                               std::int64_t /*daCoprire*/, std::int64_t /*millisecondi*/) {}
  // The development window: the automatic reduction left colonne columns
  // costing costo, with scoperte of daCoprire targets uncovered.
  virtual void FineRid(std::int64_t /*colonne*/, std::int64_t /*scoperte*/,
                       std::int64_t /*daCoprire*/, double /*costo*/) {}
  // The development window: the development ended with colonne columns
  // costing costo, secondi after it began.
  virtual void FineCondizionamento(std::int64_t /*colonne*/, double /*costo*/, double /*secondi*/) {
  }
  // The recalculation window: reset before, the result after.
  virtual void Inizializza() {}
  virtual void CalcoloTerminato(std::int64_t /*colonne*/) {}
};

// What a system needs of the program that owns it.
class IProprietarioSistema {
 public:
  virtual ~IProprietarioSistema() = default;
  // The program's condition manager with its links and super links.
  virtual TCondizionamenti& CondizionamentiAttuali() = 0;
  // A new, empty condition manager with its links and super links, bound to
  // each other and to the program's environment, not yet in use: a system
  // file is read into it before it replaces the program's.
  virtual std::unique_ptr<TCondizionamenti> CreaCondizionamenti() = 0;
  // Puts nuovi in place of the program's managers; the old ones are freed.
  virtual TCondizionamenti& AdottaCondizionamenti(std::unique_ptr<TCondizionamenti> nuovi) = 0;
  // Frees them and creates them anew, empty and bound to each other.
  TCondizionamenti& RicreaCondizionamenti() { return AdottaCondizionamenti(CreaCondizionamenti()); }
  // "Salva le combinazioni unitamente al sistema".
  virtual bool SalvaCombNelSistema() const = 0;
  virtual std::filesystem::path CartellaSistemi() const = 0;
  virtual std::filesystem::path CartellaColonne() const = 0;
  // The contest archive and the statistics window (null when there is none).
  virtual const T_ArchivioColonne* ArchivioConcorsi() const = 0;
  virtual const T_RicercaConcorso* FinestraConcorsi() const = 0;
  // Price, merging and messages of the program's column lists.
  virtual IAmbienteColonne& AmbienteListe() = 0;
  // The main window takes commands ("&Calcolo Colonne" is enabled).
  virtual bool ComandiAbilitati() const { return true; }
  // The main window is disabled during a recalculation run by RicalcolaOra
  // on the calling thread (called from that thread).
  virtual void AbilitaFinestraPrincipale(bool /*abilita*/) {}
  // Runs an automatic recalculation the system asks for (after a load, or to
  // preview a condition edit). By default it runs here and now on the calling
  // thread (T_Sistema::RicalcolaOra); the desktop program runs it on a worker
  // thread while its main window is disabled.
  virtual void Ricalcola(T_Sistema& sistema);
  // A development with "Salva Automaticamente le Colonne" is about to write
  // its columns to file (the system's FileDestinatario): true lets it. The
  // command-line tool writes only where the user named; the desktop program
  // asks before a loaded system writes where the user may not expect.
  virtual bool ConsentiSalvataggioAutomatico(const std::filesystem::path& /*file*/) { return true; }
};

// True when an automatic save to file could destroy something the user did
// not mean to give up: the file exists and is not a column file (not a
// regular file, or not made of whole 40-byte records), or it lies outside
// the documents folder.
bool DestinazioneSospetta(const std::filesystem::path& file,
                          const std::filesystem::path& cartellaDocumenti);

// An owner for a system with no program around it (the command-line tool,
// the tests, the benchmarks): its own managers on a fixed environment of the
// conditions, fixed list settings and the given folders.
class TProprietarioSemplice : public IProprietarioSistema {
 public:
  TProprietarioSemplice(std::filesystem::path sistemi = {}, std::filesystem::path colonne = {})
      : Sistemi(std::move(sistemi)), Colonne(std::move(colonne)) {}

  TAmbienteCondizioniFisso AmbienteCondizioni;
  std::unique_ptr<TCondizionamenti> Condizionamenti =
      std::make_unique<TCondizionamenti>(AmbienteCondizioni);
  TAmbienteColonneFisso AmbienteColonne;
  bool SalvaComb = true;
  std::filesystem::path Sistemi;
  std::filesystem::path Colonne;
  const T_ArchivioColonne* Archivio = nullptr;
  const T_RicercaConcorso* Finestra = nullptr;
  int Ricreati = 0;  // times the managers were replaced

  TCondizionamenti& CondizionamentiAttuali() override { return *Condizionamenti; }
  std::unique_ptr<TCondizionamenti> CreaCondizionamenti() override {
    return std::make_unique<TCondizionamenti>(AmbienteCondizioni);
  }
  TCondizionamenti& AdottaCondizionamenti(std::unique_ptr<TCondizionamenti> nuovi) override {
    ++Ricreati;
    Condizionamenti = std::move(nuovi);
    return *Condizionamenti;
  }
  bool SalvaCombNelSistema() const override { return SalvaComb; }
  std::filesystem::path CartellaSistemi() const override { return Sistemi; }
  std::filesystem::path CartellaColonne() const override { return Colonne; }
  const T_ArchivioColonne* ArchivioConcorsi() const override { return Archivio; }
  const T_RicercaConcorso* FinestraConcorsi() const override { return Finestra; }
  IAmbienteColonne& AmbienteListe() override { return AmbienteColonne; }
};

// The abstract system the conditions see.
class T_Sistema_Common {
 public:
  virtual ~T_Sistema_Common() = default;

  std::int32_t NumeroConcorso = 1;
  std::string NomeSistema;  // full path of the system file
  bool SviluppoEffettuato = false;
  bool Modificato = false;
  bool SviluppoInRicalcolo = false;
  bool PrimaVoltaSN = true;  // never saved under a name of the user's choice
  TListaSoci_Common Soci;
  std::vector<std::string> Commento;  // lines, UTF-8
  std::int64_t ColonneCondizionato = 0;
  // The program's managers (not owned).
  T_GestoreCondizionamenti* LocCondizionamenti = nullptr;
  T_Link_Common* LocLink = nullptr;
  T_GestoreSuperlink_Common* LocGestoreSuperLink = nullptr;

  virtual bool UsaRicalcolo() const { return false; }
  virtual void Ricalcola() {}
  virtual bool Sviluppa() { return false; }
  // A condition window shows the effect of a pending edit: acquisisce moves
  // the window's values into the condition.
  virtual void RicalcoloDopoModifica(T_Cond_Common& /*obj*/, bool /*changeEnabled*/,
                                     const std::function<void(T_Cond_Common&)>& /*acquisisce*/) {}
};

class T_Sistema final : public T_Sistema_Common {
  // The column lists of the system follow its own column length; price,
  // merging and messages are the program's.
  class TAmbienteSistema final : public IAmbienteColonne {
   public:
    TAmbienteSistema(const T_Sistema& s) : s_(s) {}
    int LunghezzaColonna() const override;
    double CostoColonna() const override;
    bool AccorpamentoAut() const override;
    IProgresso* ProgressoAccorpamento() const override;
    IAvvisi* Avvisi() const override;
    std::int64_t ColonneMassime() const override;

   private:
    const T_Sistema& s_;
  };

  IProprietarioSistema* proprietario_;
  T_Elaborazione elaborazionePropria_;
  TAmbienteSistema ambiente_{*this};

 public:
  // Create. elaborazione: the program's development settings, kept by the
  // owner; null gives the system settings of its own.
  explicit T_Sistema(IProprietarioSistema& proprietario, T_Elaborazione* elaborazione = nullptr);
  T_Sistema(const T_Sistema&) = delete;
  T_Sistema& operator=(const T_Sistema&) = delete;

  T_Schedina Schedina{};
  T_Colonna Pronostico{};
  T_Valori Picchetto{};
  TLogoProspetto LogoProspetto;
  T_Valori Valori{};
  T_GestoreListaColonne ListaColonne{ambiente_};
  T_Sorgente Sorgente;
  T_Elaborazione& Elaborazione;
  std::array<TListaVincite, 9> ElencoVincite;  // by correct matches 7..15
  bool PercRidottoCalcolate = false;

  // Development state.
  std::int64_t NColUltimoSviluppo = 0;
  std::int64_t Count = 0;
  std::int64_t CountStep = 0;
  std::int64_t ColonneTotali = 0;
  std::int32_t CurrentNumAvv = 0;
  std::chrono::steady_clock::time_point TempoInizioCondizionamento{};
  // The version of the last system file read.
  std::int32_t VersioneFile = kVersioneFileSistema;

  // The development window's stop flag ("Annulla"); the window may also
  // answer IProgresso::Annullato.
  std::atomic<bool> Cancelled{false};
  // Set by the interface layer; null when there is no such window.
  IProgressoSviluppo* FinestraSviluppo = nullptr;
  IProgressoSviluppo* FinestraRicalcolo = nullptr;
  // Why the last Sviluppa, Salva or Carica failed.
  std::string UltimoErrore;
  // A loaded system asks to save its columns automatically to a file the
  // user has not yet agreed to (set by Carica, cleared once agreed or by
  // Clear): the program may ask before the first automatic save.
  bool DestinazioneDaConfermare = false;

  TListaVincite& Vincite(int corrette) {
    return ElencoVincite.at(static_cast<std::size_t>(corrette - 7));
  }
  TCondizionamenti& Condizionamenti() const { return proprietario_->CondizionamentiAttuali(); }
  IProprietarioSistema& Proprietario() const { return *proprietario_; }

  // A new unnamed system on the same contest and ticket; the program's
  // conditions, links and super links are created anew.
  void Clear();
  // Writes the system file NomeSistema. A failure never touches the previous
  // file; it answers false with the reason.
  bool Salva(std::string* errore = nullptr);
  // Reads a system file. The system and the program's conditions are replaced
  // only when the whole file has been read: when it cannot be opened, when a
  // record is short or damaged, or when its columns would not fit in memory,
  // the answer is false with the reason and nothing has changed. A file that
  // ends inside the participants or the logo loads with the default ones.
  bool Carica(const std::filesystem::path& nome, std::string* errore = nullptr);

  // Development (Sviluppo.cpp).
  bool UsaRicalcolo() const override { return Elaborazione.UsaRicalcolo; }
  // When the main window takes commands, the owner runs the recalculation
  // (IProprietarioSistema::Ricalcola).
  void Ricalcola() override;
  // The recalculation itself, on the calling thread: a development marked
  // SviluppoInRicalcolo. True when it ran to its end.
  bool RicalcolaOra();
  // True when the development ran to its end (false when cancelled or when
  // its source or destination could not be used; UltimoErrore tells why).
  bool Sviluppa() override;
  void RicalcoloDopoModifica(T_Cond_Common& obj, bool changeEnabled,
                             const std::function<void(T_Cond_Common&)>& acquisisce) override;
  void InizializzaSviluppo();
  // The conditions judge the columns: they are in use and at least one is
  // active.
  bool SistemaCondizionato();
  void GPreparaSviluppo();
  void GAggiornaCond(bool tutto, std::int64_t totali, std::int64_t tenute, std::int64_t esaminate);
  void GAggiornaCondRid(bool tutto, std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d);
  void GFineCondizionamento();
  // Automatic reduction of the developed list ("garanzia del Sette"). False
  // when it was cancelled (the list is then empty, or as developed when the
  // extra columns could not be listed). scoperte: the targets it left
  // uncovered.
  bool Riduci(std::int64_t* scoperte = nullptr);

 private:
  IProgressoSviluppo* Finestra() const {
    return SviluppoInRicalcolo ? FinestraRicalcolo : FinestraSviluppo;
  }
  void Avviso(TipoAvviso tipo, const std::string& testo);
  // True when colonne columns fit in memory; otherwise the user is told
  // "Memoria Esaurita." with the figures.
  bool EntraInMemoria(std::int64_t colonne);
  bool SviluppaPronostico();
  bool SviluppaFile();
  bool ScriviFile(TFileBinario& f, bool conColonne, std::string& errore) const;
  void ImpostaPredefiniti();
  void CollegaManager();
};

// The system's guarantee calculation: its forecast and column list into its
// ElencoVincite, the outcomes judged by its conditions when it uses them (the
// conditions are prepared as for a development). False when it was stopped.
bool CalcolaGaranzie(T_Sistema& sistema, IProgresso* progresso = nullptr);

}  // namespace calvendo
