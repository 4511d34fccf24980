// The command "print": the slips of a system or column file, the listing,
// the calibration slip and the coupon, drawn by the same code as the desktop
// program, into a PDF file. The command needs no display: without a Qt
// platform named in QT_QPA_PLATFORM it draws on the "offscreen" one.
#include <QBuffer>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "document/Configurazione.h"
#include "document/Sistema.h"
#include "model/Cartelle.h"
#include "model/FileBinario.h"
#include "model/ListaColonne.h"
#include "printing/ImmaginiLoghi.h"
#include "printing/StampaProspetto.h"
#include "printing/StampaSchedine.h"
#include "printing/mmPrinter.h"

namespace calvendo::cli {

// ComandiSistema.cpp
int ConDocumentoCaricato(
    const std::string& file, const std::string& configurazione, const std::string& archivio,
    std::ostream& err,
    const std::function<int(T_Sistema&, const TConfigurazione&, const TCartelle&)>& lavoro);

// Used by Comandi.cpp.
int ComandoStampa(std::span<const std::string> arg, std::ostream& out, std::ostream& err);

namespace {

namespace fs = std::filesystem;

// Exit status of every failing path of the command, returned through Errore; success returns 0.
constexpr int kErrore = 2;

// Usage text written after any error from LeggiOpzioni, and appended to the message when the input
// file is missing.
const char* const kUsoStampa =
    "uso: print SISTEMA.Bvs|COLONNE.Bcl -o USCITA.pdf [--format slips|listing|calibration|coupon|\n"
    "        summary|summary-coupons|summary-coupon]\n"
    "        [--type 0-5|sisal1|sisal2|lottomatica1|lottomatica2|snai1|snai2]\n"
    "        [--horizontal|--vertical] [--slips 1,3,5-9] [--coupon] [--volte 1|2|5|10|20]\n"
    "        [--printer NOME] [--config FILE] [--archive FILE]\n"
    "      summary sheet: [--copies N] [--per-sheet 3|4] [--with-listing] [--no-percentages]\n"
    "        [--no-conditions] [--bw]";

// Writes the message with the program prefix and returns kErrore, so that a caller can write
// return Errore(err, ...) in one step.
int Errore(std::ostream& err, const std::string& testo) {
  err << "calvendo-cli: " << testo << '\n';
  return kErrore;
}

// The kinds of printout: the slip printing's and the summary sheet's
// ("Prospetto completo su A4", "Cedolina su A4", "Cedolina").
enum class TFormato {
  Schedine,
  Tabulato,
  Taratura,
  Cedolina,
  Prospetto,
  CedoleA4,
  CedolinaProspetto
};

struct TVoceFormato {
  const char* nome;
  TFormato formato;
};

// Searched by Formato with an exact, case-sensitive match, so "Listing" is an unknown format.
constexpr TVoceFormato kFormati[] = {
    {"slips", TFormato::Schedine},
    {"listing", TFormato::Tabulato},
    {"calibration", TFormato::Taratura},
    {"coupon", TFormato::Cedolina},
    {"summary", TFormato::Prospetto},
    {"summary-coupons", TFormato::CedoleA4},
    {"summary-coupon", TFormato::CedolinaProspetto},
};

// Slip types by name, in type order.
constexpr const char* kNomiTipi[] = {"sisal1",       "sisal2", "lottomatica1",
                                     "lottomatica2", "snai1",  "snai2"};

// Option texts exactly as typed: an empty string means the option was not given. Values are
// checked later in ComandoStampa, not while they are read. formato starts as "slips", so that is
// the default.
struct TOpzioniStampa {
  std::string file;
  std::string uscita;
  std::string formato = "slips";
  std::string tipo;
  std::string selezione;
  std::string volte;
  std::string stampante;
  std::string configurazione;
  std::string archivio;
  bool orizzontale = false;
  bool verticale = false;
  bool cedolina = false;
  // The summary sheet.
  std::string copie;
  std::string perFoglio;
  bool conTabulato = false;
  bool senzaPicchetti = false;
  bool senzaCondizioni = false;
  bool biancoNero = false;
};

// Makes one pass over the arguments. Flags set their boolean, value options take the next
// argument, and any other word not starting with '-' is the single input file. Returns 0, or
// kErrore after writing the message.
int LeggiOpzioni(std::span<const std::string> arg, TOpzioniStampa& o, std::ostream& err) {
  struct TValore {
    const char* nome;
    std::string* valore;
  };
  const TValore valori[] = {{"-o", &o.uscita},
                            {"--format", &o.formato},
                            {"--type", &o.tipo},
                            {"--slips", &o.selezione},
                            {"--volte", &o.volte},
                            {"--printer", &o.stampante},
                            {"--config", &o.configurazione},
                            {"--archive", &o.archivio},
                            {"--copies", &o.copie},
                            {"--per-sheet", &o.perFoglio}};
  struct TFlag {
    const char* nome;
    bool* valore;
  };
  const TFlag flag[] = {{"--horizontal", &o.orizzontale},
                        {"--vertical", &o.verticale},
                        {"--coupon", &o.cedolina},
                        {"--with-listing", &o.conTabulato},
                        {"--no-percentages", &o.senzaPicchetti},
                        {"--no-conditions", &o.senzaCondizioni},
                        {"--bw", &o.biancoNero}};
  // formato starts non-empty, so its emptiness cannot reveal a repeat. This flag does that
  // instead: for example, "--format listing --format coupon" fails on the second one.
  bool formatoDato = false;
  for (std::size_t i = 0; i < arg.size(); ++i) {
    const std::string& a = arg[i];
    if (const auto f = std::find_if(std::begin(flag), std::end(flag),
                                    [&](const TFlag& x) { return a == x.nome; });
        f != std::end(flag)) {
      *f->valore = true;
      continue;
    }
    const auto v = std::find_if(std::begin(valori), std::end(valori),
                                [&](const TValore& x) { return a == x.nome; });
    if (v == std::end(valori)) {
      // A dash word that is in neither table is an unknown option. Only the first bare word
      // becomes the file; a second one is rejected.
      if (!a.empty() && a[0] == '-') return Errore(err, "opzione sconosciuta: " + a);
      if (!o.file.empty()) return Errore(err, "argomento di troppo: " + a);
      o.file = a;
      continue;
    }
    const bool ripetuta = v->valore == &o.formato ? formatoDato : !v->valore->empty();
    // A value option needs a non-empty next argument and may appear only once. For example, "-o"
    // as the last argument or "-o a.pdf -o b.pdf" both fail. The ++i below consumes the value, so
    // it is never read again as an option or a file.
    if (i + 1 >= arg.size() || arg[i + 1].empty() || ripetuta) {
      return Errore(err, std::string("l'opzione ") + a + " vuole un valore, una volta sola");
    }
    if (v->valore == &o.formato) formatoDato = true;
    *v->valore = arg[++i];
  }
  if (o.orizzontale && o.verticale) {
    return Errore(err, "scegliere --horizontal oppure --vertical, non entrambi");
  }
  // Every format needs -o, because this command writes only to a PDF file.
  if (o.uscita.empty()) return Errore(err, "manca -o USCITA.pdf: la stampa va in un file PDF");
  return 0;
}

std::optional<TFormato> Formato(const std::string& nome) {
  for (const TVoceFormato& f : kFormati) {
    if (nome == f.nome) return f.formato;
  }
  return std::nullopt;
}

// 0..5 or a type's name; nothing for anything else.
std::optional<int> TipoSchedina(const std::string& testo) {
  // A single digit is the type itself, so "3" gives 3. Any other text is lowered and looked up in
  // kNomiTipi, where the position is the type number, so names match in any case.
  if (testo.size() == 1 && testo[0] >= '0' && testo[0] <= '5') return testo[0] - '0';
  std::string minuscolo = testo;
  for (char& c : minuscolo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (int t = 0; t < kNumeroTipiSchedina; ++t) {
    if (minuscolo == kNomiTipi[t]) return t;
  }
  return std::nullopt;
}

// Matches only the exact decimal spelling of an entry of stampa::kVolte, so "05" or "5 " give
// nothing.
std::optional<int> Volte(const std::string& testo) {
  for (const int v : stampa::kVolte) {
    if (testo == std::to_string(v)) return v;
  }
  return std::nullopt;
}

// Qt draws text only with a GUI application. The command makes one for its
// own run when the caller has none.
class TApplicazioneGrafica {
 public:
  // When the process already has an application, the constructor returns at once and leaves app_
  // empty, so nothing is destroyed later. The offscreen platform is set only when QT_QPA_PLATFORM
  // is unset or empty, so a platform the caller chose still wins.
  TApplicazioneGrafica() {
    if (QCoreApplication::instance() != nullptr) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
      qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    }
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }
  // True only when the running instance is a QGuiApplication or a subclass of it. A caller's plain
  // QCoreApplication gives false, and the command then stops.
  bool Grafica() const { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()); }

 private:
  // Qt requires argc and argv to stay valid for the whole life of the application, hence static
  // storage rather than locals of the constructor.
  static inline char nome_[] = "calvendo-cli";
  static inline char* argv_[] = {nome_, nullptr};
  static inline int argc_ = 1;
  // Owns only an application made by this object. It is destroyed with the object at the end of
  // ComandoStampa, after the printing is done.
  std::unique_ptr<QGuiApplication> app_;
};

// A PDF of A4 pages without margins, at 600 dots per inch (the dot of the
// ink patterns), drawn whole in memory and then written over the file through
// a temporary one, so that a failed print never leaves half a file.
class TPdf {
 public:
  // buffer_ is declared before scrittore_, so it is built before the writer receives its address
  // and destroyed after it. The buffer must be open for writing before anything is drawn into it.
  TPdf() : scrittore_(&buffer_) {
    buffer_.open(QIODevice::WriteOnly);
    scrittore_.setResolution(600);
    scrittore_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    scrittore_.setCreator(QStringLiteral("Quorvane Calvendo"));
    scrittore_.setTitle(QStringLiteral("Stampa schedine"));
  }
  QPdfWriter& Dispositivo() { return scrittore_; }
  // Refuses an empty buffer, meaning nothing was drawn or written. Otherwise it hands the bytes to
  // SalvaInSicurezza, which reports a failure through errore.
  bool Salva(const fs::path& file, std::string& errore) {
    const QByteArray& dati = buffer_.data();
    if (dati.isEmpty()) {
      errore = "il PDF è vuoto";
      return false;
    }
    return SalvaInSicurezza(
        file,
        [&](TFileBinario& f) {
          return f.Scrivi(dati.constData(), static_cast<std::size_t>(dati.size()));
        },
        &errore);
  }

 private:
  QBuffer buffer_;
  QPdfWriter scrittore_;
};

// A whole number from 'minimo' to 'massimo', or nothing.
std::optional<int> Intero(const std::string& testo, int minimo, int massimo) {
  // The four-digit limit keeps std::stoi within int range, and the digits-only check rules out
  // signs, spaces and prefixes. For example, with a range of 1 to 100, "0100" gives 100 and "101"
  // gives nothing.
  if (testo.empty() || testo.size() > 4 ||
      !std::all_of(testo.begin(), testo.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const int n = std::stoi(testo);
  if (n < minimo || n > massimo) return std::nullopt;
  return n;
}

// The summary sheet of a system, as "Stampa del Prospetto del Sistema"
// prints it, into the PDF file (one file per job: the full sheet and the
// single coupon make a job per copy).
int StampaProspetto(const TOpzioniStampa& o, TFormato formato, T_Sistema& sistema,
                    const TConfigurazione& configurazione, const TCartelle& cartelle,
                    std::ostream& out, std::ostream& err) {
  // Works on a copy, so the caller's folders stay as they are. An empty or "." program folder is
  // replaced by the shared data folder, as Stampa does for the coupon.
  TCartelle immagini = cartelle;
  if (immagini.Programma.empty() || immagini.Programma == ".") {
    immagini.Programma = cartelle.DatiCondivisi;
  }
  stampa::AssicuraImmaginiLoghi(immagini);
  stampa::TStampaProspetto p(sistema, configurazione, immagini);
  stampa::TOpzioniProspetto& op = p.Opzioni;
  // Only the three summary formats reach this function, so anything that is neither Prospetto nor
  // CedoleA4 is the single coupon.
  op.Formato = formato == TFormato::Prospetto  ? stampa::TFormatoProspetto::ProspettoA4
               : formato == TFormato::CedoleA4 ? stampa::TFormatoProspetto::CedolinaA4
                                               : stampa::TFormatoProspetto::Cedolina;
  // Only the single coupon is checked here; the two A4 variants print for any system.
  if (op.Formato == stampa::TFormatoProspetto::Cedolina && !p.CedolinaAmmessa()) {
    return Errore(err, "La cedolina si stampa solo per i sistemi senza condizioni attive");
  }
  // ComandoStampa has already checked --per-sheet, --copies and --type, so these optionals always
  // hold a value here.
  if (!o.perFoglio.empty()) op.CedolePerFoglio = *Intero(o.perFoglio, 3, 4);
  op.Tabulato = o.conTabulato;
  op.Picchetti = !o.senzaPicchetti;
  op.Condizioni = !o.senzaCondizioni;
  op.Colori = !o.biancoNero;
  if (!o.copie.empty()) {
    // An explicit --copies replaces the one copy per participant with a fixed count.
    op.CopiaPerPartecipante = false;
    op.NumeroCopie = *Intero(o.copie, 1, 100);
  }
  p.ApplicaAbilitazioni();
  if (!o.tipo.empty()) p.Schedine().CurrTipo = *TipoSchedina(o.tipo);
  if (o.orizzontale) p.Schedine().CurrDir = kSchedinaOrizzontale;
  if (o.verticale) p.Schedine().CurrDir = kSchedinaVerticale;

  stampa::TDestinazionePdf pdf(o.uscita);
  // The full A4 sheet is drawn twice: first in counting mode, to get its page range, and then for
  // real. A failure in either pass returns the sheet's own message.
  if (op.Formato == stampa::TFormatoProspetto::ProspettoA4) {
    // The page range covers the whole sheet.
    if (!p.Stampa(stampa::kModoContaPagine, pdf)) return Errore(err, p.Messaggio().toStdString());
  }
  if (!p.Stampa(stampa::kModoStampa, pdf)) return Errore(err, p.Messaggio().toStdString());
  // Lists every file the destination wrote.
  for (const fs::path& f : pdf.File) out << "Stampa salvata in: " << f.string() << '\n';
  return 0;
}

int Stampa(const TOpzioniStampa& o, TFormato formato, T_Sistema& sistema,
           const TConfigurazione& caricata, const TCartelle& cartelle, std::ostream& out,
           std::ostream& err) {
  // Only ".Bvs" or ".bvs" mark a system file. Any other name, ".BVS" included, is read as a column
  // file.
  const std::string estensione = fs::path(o.file).extension().string();
  const bool conSistema = estensione == ".Bvs" || estensione == ".bvs";
  TConfigurazione configurazione = caricata;
  // The selected printer is always replaced by --printer, which is empty when the option is not
  // given. A named printer must be one of the calibrated printers, meaning TrovaStampante returns
  // 0 or more.
  configurazione.TaraturaSchedine.StampanteSelezionata = o.stampante;
  if (!o.stampante.empty() && configurazione.TaraturaSchedine.TrovaStampante(o.stampante) < 0) {
    return Errore(err, "Stampante non tarata: " + o.stampante);
  }

  stampa::TStampaSchedine s(configurazione, &cartelle);
  // These optionals were checked in ComandoStampa, so the dereferences always find a value.
  if (!o.tipo.empty()) s.CurrTipo = *TipoSchedina(o.tipo);
  if (o.orizzontale) s.CurrDir = kSchedinaOrizzontale;
  if (o.verticale) s.CurrDir = kSchedinaVerticale;
  if (!o.volte.empty()) s.Volte = *Volte(o.volte);
  // --slips switches from printing every slip to the given selection, which is passed on as
  // unparsed text.
  if (!o.selezione.empty()) {
    s.Tutte = false;
    s.Selezione = QString::fromStdString(o.selezione);
  }

  // The columns as the print window gets them: equal columns merged.
  if (!o.file.empty()) {
    // The system's name is the file's stem: for example, "dir/Prova.Bvs" gives "Prova". An empty
    // file name happens only for calibration, which prints without columns.
    s.NomeDelSistema = QString::fromStdString(fs::path(o.file).stem().string());
    T_GestoreListaColonne lista(sistema.ListaColonne.Ambiente());
    if (conSistema) {
      // A system file merges the columns already loaded in memory. A column file is read again
      // from its path, with the reason reported on failure.
      if (!lista.ImpostaDaMemoria(sistema.ListaColonne.First)) {
        return Errore(err, "Accorpamento interrotto");
      }
    } else {
      std::string motivo;
      if (!lista.ImpostaDaPercorso(o.file, &motivo)) {
        return Errore(err, "Impossibile leggere le colonne: " + motivo);
      }
    }
    s.ImpostaColonne(lista.First);
  }

  switch (formato) {
    case TFormato::Schedine:
    case TFormato::Tabulato:
      // Only slips and the listing need at least one column here; calibration and the coupon go on
      // without columns.
      if (s.Colonne().empty()) return Errore(err, "Non ci sono colonne da stampare");
      s.Tabulato = formato == TFormato::Tabulato;
      break;
    case TFormato::Taratura:
      s.StampaDiTaratura = true;
      break;
    case TFormato::Cedolina:
      s.CedolaPerProspetto = true;
      break;
    case TFormato::Prospetto:
    case TFormato::CedoleA4:
    case TFormato::CedolinaProspetto:
      // The summary sheet has a drawing of its own (StampaProspetto).
      return Errore(err, "formato di stampa non valido per le schedine");
  }
  // --coupon adds the coupon to any of the slip formats, and the coupon format always implies it.
  if (o.cedolina || formato == TFormato::Cedolina) {
    // The coupon shows the forecast and its guarantee: only a system
    // without active conditions has them.
    if (!conSistema) return Errore(err, "La cedolina si stampa solo da un file di sistema (.Bvs)");
    if (sistema.SistemaCondizionato()) {
      return Errore(err, "La cedolina si stampa solo per i sistemi senza condizioni attive");
    }
    s.StampaCedolina = true;
    s.ImpostaCedolaGenerale(sistema);
    // The logo's pictures are the program's own, written where the logos
    // read them the first time they are needed. The command has no program
    // folder of its own: the pictures that belong there go to the shared
    // data folder, never into the current folder.
    if (!s.LogoCedola.NessunLogo) {
      TCartelle immagini = cartelle;
      if (immagini.Programma.empty() || immagini.Programma == ".") {
        immagini.Programma = cartelle.DatiCondivisi;
      }
      stampa::AssicuraImmaginiLoghi(immagini);
    }
  }

  // The printer lives in its own block, so it ends before the buffer is saved. On a drawing
  // failure, EndDoc closes the document and the function returns before Salva, so the output file
  // is left untouched.
  TPdf pdf;
  int pagine = 0;
  {
    stampa::TmmPrinter prn(pdf.Dispositivo());
    if (!prn.Valido()) return Errore(err, stampa::kMsgErroreStampa);
    const stampa::TEsitoStampa esito = s.Stampa(prn);
    if (esito != stampa::TEsitoStampa::Stampato) {
      prn.EndDoc();
      return Errore(err, s.Messaggio().toStdString());
    }
    // The page count is read before EndDoc ends the document.
    pagine = prn.CurrentPage;
    if (!prn.EndDoc()) return Errore(err, stampa::kMsgErroreStampa);
  }
  std::string errore;
  if (!pdf.Salva(o.uscita, errore)) {
    return Errore(err, std::string(stampa::kMsgErroreStampa) + " " + errore);
  }
  out << "Pagine: " << pagine << '\n' << "Stampa salvata in: " << o.uscita << '\n';
  return 0;
}

}  // namespace

// Checks every option text before anything is loaded, so the later dereferences of these optionals
// always find a value. It then makes sure a GUI application exists and runs the print inside
// ConDocumentoCaricato, with the loaded system, configuration and folders.
int ComandoStampa(std::span<const std::string> arg, std::ostream& out, std::ostream& err) {
  TOpzioniStampa o;
  if (const int e = LeggiOpzioni(arg, o, err)) {
    err << kUsoStampa << '\n';
    return e;
  }
  const std::optional<TFormato> formato = Formato(o.formato);
  if (!formato) return Errore(err, "formato di stampa sconosciuto: " + o.formato);
  // Only calibration may run without a system or column file.
  if (o.file.empty() && *formato != TFormato::Taratura) {
    return Errore(err, std::string("manca il file del sistema o delle colonne\n") + kUsoStampa);
  }
  if (!o.tipo.empty() && !TipoSchedina(o.tipo)) {
    return Errore(err, "tipo di schedina sconosciuto: " + o.tipo + " (0-5, sisal1 ... snai2)");
  }
  if (!o.volte.empty() && !Volte(o.volte)) {
    return Errore(err, "volte non valido: " + o.volte + " (1, 2, 5, 10 o 20)");
  }
  if (!o.copie.empty() && !Intero(o.copie, 1, 100)) {
    return Errore(err, "numero di copie non valido: " + o.copie + " (da 1 a 100)");
  }
  if (!o.perFoglio.empty() && !Intero(o.perFoglio, 3, 4)) {
    return Errore(err, "cedole per foglio non valido: " + o.perFoglio + " (3 o 4)");
  }
  // The summary formats need a system file and are drawn by StampaProspetto; every other format
  // goes to Stampa.
  const bool prospetto = *formato == TFormato::Prospetto || *formato == TFormato::CedoleA4 ||
                         *formato == TFormato::CedolinaProspetto;
  if (prospetto) {
    const std::string e = fs::path(o.file).extension().string();
    if (e != ".Bvs" && e != ".bvs") {
      return Errore(err, "il prospetto si stampa da un file di sistema (.Bvs)");
    }
  }
  // The comparison is case-sensitive, so "out.PDF" is rejected.
  if (fs::path(o.uscita).extension() != ".pdf") {
    return Errore(err, "il file di uscita deve essere un PDF (.pdf): " + o.uscita);
  }

  // Must outlive the ConDocumentoCaricato call below, because text is drawn only while a GUI
  // application exists.
  TApplicazioneGrafica applicazione;
  if (!applicazione.Grafica()) return Errore(err, "la stampa richiede una QGuiApplication");
  return ConDocumentoCaricato(
      o.file, o.configurazione, o.archivio, err,
      [&](T_Sistema& sistema, const TConfigurazione& configurazione, const TCartelle& cartelle) {
        if (prospetto)
          return StampaProspetto(o, *formato, sistema, configurazione, cartelle, out, err);
        return Stampa(o, *formato, sistema, configurazione, cartelle, out, err);
      });
}

}  // namespace calvendo::cli
