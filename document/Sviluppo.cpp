// Development of a forecast: the system's source of combinations becomes its
// column list, every combination judged by the conditions.
#include <cmath>
#include <new>
#include <system_error>

#include "archive/ArchivioColonne.h"
#include "document/Sistema.h"
#include "model/Enumerazione.h"
#include "model/Memoria.h"
#include "reduction/RidEngineCalvendo.h"

namespace calvendo {

namespace {

// Progress is reported once every this many columns examined.
constexpr std::int64_t kPassoProgresso = 500;

// What the reduction engine reports goes on to the system's window, followed
// by the figures of the reducer (GAggiornaCondRid).
class TProgressoRiduzione final : public IProgresso {
 public:
  TProgressoRiduzione(T_Sistema& s, const TRidEngineCalvendo& e, IProgressoSviluppo* f,
                      bool annullabile)
      : s_(s), e_(e), f_(f), annullabile_(annullabile) {}

  // Each call is forwarded only when a development window exists.
  void Inizia(std::string_view titolo) override {
    if (f_ != nullptr) f_->Inizia(titolo);
  }
  void Riporta(int fase, double percentuale) override {
    if (f_ != nullptr) f_->Riporta(fase, percentuale);
    // In the construction phase, or before any best reducer exists, the current reducer's size is
    // reported; otherwise the best one's size is reported.
    const bool finita = fase == kFaseFinita;
    const TRiduttore& r = fase == kFaseCostruzione || e_.MigliorRiduttore.empty()
                              ? e_.RiduttoreCorrente
                              : e_.MigliorRiduttore;
    // Before the coverage search every target is still uncovered.
    const std::int64_t scoperte =
        fase == kFaseImportazione ? e_.ColonneDaCoprire : e_.ColonneScoperte;
    // The value is taken as days and sent as milliseconds, at 86,400,000 per day; 0.5 becomes
    // 43,200,000. Phases other than the end and the optimisation report 0.
    double giorni = 0.0;
    if (finita) {
      giorni = TRidEngineGenerico::Adesso() - e_.TempoInizioAutoriduzione;
    } else if (fase == kFaseOttimizzazione) {
      giorni = e_.TempoRimanenteDiOttimizzazione;
    }
    s_.GAggiornaCondRid(finita, static_cast<std::int64_t>(r.size()), scoperte, e_.ColonneDaCoprire,
                        std::llround(giorni * 86'400'000.0));
  }
  void ElaboraMessaggi() override {
    if (f_ != nullptr) f_->ElaboraMessaggi();
  }
  // The automatic recalculation cannot be stopped.
  bool Annullato() const override {
    // When the object is not cancellable the answer is always false. Otherwise either the system's
    // Cancelled flag or the window's own request stops the engine.
    return annullabile_ && (s_.Cancelled.load() || (f_ != nullptr && f_->Annullato()));
  }

 private:
  T_Sistema& s_;
  const TRidEngineCalvendo& e_;
  IProgressoSviluppo* f_;
  bool annullabile_;
};

}  // namespace

bool T_Sorgente::CheckUsoArchivio(const std::filesystem::path& cartellaColonne,
                                  const TEsportaArchivio& esporta, std::string* errore) {
  // TempProvenienza is set on both paths, because CleanupUsoArchivio decides from it alone whether
  // there is anything to undo.
  if (Provenienza != kProvenienzaArchivio) {
    TempProvenienza = kProvenienzaFile;
    return true;
  }
  // The source is switched to the temporary file before the export is tried, so even a failed
  // export leaves state that CleanupUsoArchivio must restore.
  TempProvenienza = Provenienza;
  TempFileSorgente = FileSorgente;
  Provenienza = kProvenienzaFile;
  FileSorgente = (cartellaColonne / kFileTemporaneoArchivio).string();
  if (!esporta) {
    if (errore != nullptr) *errore = "archivio dei concorsi non disponibile";
    return false;
  }
  return esporta(FileSorgente, errore);
}

void T_Sorgente::CleanupUsoArchivio() {
  if (TempProvenienza != kProvenienzaArchivio) return;
  // The error_code overload of remove does not throw, so a temporary file that is already gone
  // does not stop the restore.
  std::error_code ec;
  std::filesystem::remove(FileSorgente, ec);
  Provenienza = kProvenienzaArchivio;
  FileSorgente = TempFileSorgente;
  TempProvenienza = kProvenienzaFile;
}

void T_Sistema::InizializzaSviluppo() {
  // Usage, active list, links and super links, in that order.
  Condizionamenti().Gestore.Prepara();
}

bool T_Sistema::SistemaCondizionato() {
  if (!Elaborazione.UsaCondizionamenti) return false;
  T_GestoreCondizionamenti& g = Condizionamenti().Gestore;
  // The order matters: the fields in use are set first, then the active list is built from them,
  // and only then is the count read.
  g.ImpostaCampiUtilizzati();
  g.CreaListaCondizioniAttive();
  return g.NumeroCondizioniAttive() > 0;
}

void T_Sistema::GPreparaSviluppo() {
  // Only the recalculation window is prepared here; a normal development reports through Finestra.
  if (SviluppoInRicalcolo && FinestraRicalcolo != nullptr) FinestraRicalcolo->Inizializza();
}

void T_Sistema::GAggiornaCond(bool tutto, std::int64_t totali, std::int64_t tenute,
                              std::int64_t esaminate) {
  if (IProgressoSviluppo* p = Finestra()) p->AggiornaCond(tutto, totali, tenute, esaminate);
}

void T_Sistema::GAggiornaCondRid(bool tutto, std::int64_t a, std::int64_t b, std::int64_t c,
                                 std::int64_t d) {
  if (IProgressoSviluppo* p = Finestra()) p->AggiornaCondRid(tutto, a, b, c, d);
}

void T_Sistema::GFineCondizionamento() {
  // This is skipped during a recalculation; the elapsed time is sent as seconds in a double.
  if (SviluppoInRicalcolo || FinestraSviluppo == nullptr) return;
  const std::chrono::duration<double> trascorso =
      std::chrono::steady_clock::now() - TempoInizioCondizionamento;
  FinestraSviluppo->FineCondizionamento(ListaColonne.NumeroDiColonne, ListaColonne.CalcolaCosto(),
                                        trascorso.count());
}

bool T_Sistema::Riduci(std::int64_t* scoperte) {
  if (scoperte != nullptr) *scoperte = 0;
  // With conditions the candidates are the whole unfiltered development at
  // the column length and the targets the accepted columns (developed at the
  // guaranteed length); without, the candidates are the developed columns and
  // the targets every column of the guaranteed length.
  const bool condizionato = SistemaCondizionato();
  // The length chosen here is the one Sviluppa has already restored, which is why that restore
  // happens before Riduci is called.
  const int lunghezzaExtra =
      condizionato ? Elaborazione.LunghezzaColonna : Elaborazione.PartiteDaIndovinare;
  T_GestoreListaColonne extra(ListaColonne.Ambiente());
  // The extra enumeration is refused before it starts if its count exceeds the memory limit.
  if (!EntraInMemoria(ContaColonne(Pronostico, lunghezzaExtra))) return false;
  std::int64_t nulla = 0;
  try {
    const bool finito = EnumeraColonne(
        Pronostico, lunghezzaExtra, [&](const T_Colonna& col) { extra.AggiungiColonna(col); },
        nulla, Cancelled, false, Finestra());
    // A stopped enumeration returns false and leaves ListaColonne as it was.
    if (!finito) return false;
  } catch (const std::bad_alloc&) {
    Avviso(TipoAvviso::Errore, "Memoria Esaurita.");
    return false;
  }
  // The same two lists swap roles depending on whether conditions are active.
  const T_GestoreListaColonne& candidate = condizionato ? extra : ListaColonne;
  const T_GestoreListaColonne& daCoprire = condizionato ? ListaColonne : extra;

  // The automatic recalculation shows the progress but has no cancel window.
  TRidEngineCalvendo engine(1);
  // Cancelling is allowed only outside the automatic recalculation.
  TProgressoRiduzione progresso(*this, engine, Finestra(), !SviluppoInRicalcolo);
  engine.Form = &progresso;
  // Short of memory, the engine asks whether to go on with the slow coverage.
  engine.Domanda = [this](std::string_view domanda) {
    IAvvisi* a = ListaColonne.Ambiente().Avvisi();
    // With no warning object, the answer is taken as yes and the slow coverage goes on.
    return a == nullptr || a->Chiedi(domanda);
  };
  engine.ImportaColonne(candidate, daCoprire, Elaborazione.Avanzate.Copertura);
  // The list is emptied after the import, so if the search or the optimisation fails it stays
  // empty.
  ListaColonne.Clear();
  const bool ok = engine.CercaCoperture() &&
                  engine.RiduciAMassimaCoperura(Elaborazione.Avanzate.TentativiDiOttimizzazione);
  if (ok) engine.EsportaColonne(ListaColonne);
  // scoperte stays 0 unless the reduction finishes.
  if (ok && scoperte != nullptr) *scoperte = engine.ColonneScoperte;
  return ok;
}

bool T_Sistema::EntraInMemoria(std::int64_t colonne) {
  const std::int64_t massimo = ListaColonne.Ambiente().ColonneMassime();
  // For example, with a limit of 1,000,000, a request for 1,200,000 columns warns and returns
  // false.
  if (colonne <= massimo) return true;
  Avviso(TipoAvviso::Errore, MessaggioMemoriaEsaurita(colonne, massimo));
  return false;
}

bool T_Sistema::SviluppaPronostico() {
  CountStep = 0;
  const int lunghezza = Elaborazione.LunghezzaColonna;
  ColonneTotali = ContaColonne(Pronostico, lunghezza);
  GAggiornaCond(true, ColonneTotali, 0, 0);

  T_GestoreCondizionamenti& g = Condizionamenti().Gestore;
  const bool usaCondizioni = Elaborazione.UsaCondizionamenti;
  // Without conditions every column is kept, so a forecast whose columns do
  // not fit in memory is refused before the first one is made; with them the
  // list is watched as it grows.
  const std::int64_t massimo = ListaColonne.Ambiente().ColonneMassime();
  // SistemaCondizionato is false when no condition is active, so conditions that are on but empty
  // still get the check before enumeration.
  if ((!usaCondizioni || !SistemaCondizionato()) && !EntraInMemoria(ColonneTotali)) {
    if (IProgressoSviluppo* p = Finestra()) p->Termina();
    return false;
  }
  bool memoriaEsaurita = false;
  std::int64_t nulla = 0;
  const bool finito = EnumeraColonne(
      Pronostico, lunghezza,
      [&](const T_Colonna& col) {
        // After an overflow, the remaining callbacks do nothing until the enumeration sees
        // Cancelled.
        if (memoriaEsaurita) return;
        if (!usaCondizioni || g.VerificaCondizioni(col)) {
          // Reaching the limit empties the list and stops the run rather than keeping a partial
          // list.
          if (ListaColonne.NumeroDiColonne >= massimo) {
            ListaColonne.Clear();
            Avviso(TipoAvviso::Errore, MessaggioMemoriaEsaurita(ColonneTotali, massimo));
            memoriaEsaurita = true;
            Cancelled.store(true);
            return;
          }
          // A column is inserted only when it passes the conditions, or when conditions are off.
          if (!ListaColonne.AggiungiColonnaInizio(col)) {
            // The list has been cleared and the user told; stop at the next
            // chance the enumeration gives.
            memoriaEsaurita = true;
            Cancelled.store(true);
            return;
          }
        }
        // Count counts every column examined, kept or not, so the progress shows examined against
        // total.
        ++Count;
        // CountStep is reset to 0 after a report and must exceed 500 to report again, so reports
        // come every 501 columns.
        if (++CountStep > kPassoProgresso) {
          GAggiornaCond(false, ColonneTotali, ListaColonne.NumeroDiColonne, Count);
          CountStep = 0;
        }
      },
      nulla, Cancelled, false, Finestra());

  if (!finito || memoriaEsaurita) {
    ListaColonne.Clear();
    if (IProgressoSviluppo* p = Finestra()) p->Termina();
    // A plain cancellation always sets its message; an overflow keeps any message already set.
    if (!memoriaEsaurita) {
      UltimoErrore = "sviluppo annullato";
    } else if (UltimoErrore.empty()) {
      UltimoErrore = "Memoria Esaurita.";
    }
    return false;
  }
  GAggiornaCond(true, ColonneTotali, ListaColonne.NumeroDiColonne, ColonneTotali);
  return true;
}

bool T_Sistema::SviluppaFile() {
  // The reason is appended after Avviso, so UltimoErrore ends with the detail of what failed.
  auto fallito = [&](const std::string& motivo) {
    ListaColonne.Clear();
    SviluppoEffettuato = false;
    Avviso(TipoAvviso::Errore, "Impossibile Caricare il File Colonnare");
    UltimoErrore += ": " + motivo;
    return false;
  };
  TFileBinario f;
  if (!f.Apri(Sorgente.FileSorgente, TFileBinario::Modo::Lettura)) {
    return fallito("impossibile aprire " + Sorgente.FileSorgente);
  }
  const std::int64_t dimensione = f.Dimensione();
  constexpr auto kRecord = static_cast<std::int64_t>(sizeof(T_Colonna));
  // A file that does not end on a record boundary is not a column file.
  if (dimensione > 0 && dimensione % kRecord != 0) {
    return fallito("il file " + Sorgente.FileSorgente +
                   " non è un file colonnare: l'ultima colonna è incompleta");
  }
  ColonneTotali = dimensione > 0 ? dimensione / kRecord : 0;
  GAggiornaCond(true, ColonneTotali, 0, 0);

  T_GestoreCondizionamenti& g = Condizionamenti().Gestore;
  const bool usaCondizioni = Elaborazione.UsaCondizionamenti;
  const std::int64_t massimo = ListaColonne.Ambiente().ColonneMassime();
  // Same memory rule as for a forecast: without active conditions, every record would be kept, so
  // the whole file must fit.
  if ((!usaCondizioni || !SistemaCondizionato()) && !EntraInMemoria(ColonneTotali)) {
    ListaColonne.Clear();
    SviluppoEffettuato = false;
    return false;
  }
  IProgressoSviluppo* p = Finestra();
  // The flag is cleared before reading, so a cancellation left from an earlier run does not stop
  // this one.
  Cancelled.store(false);
  CountStep = 0;
  while (true) {
    // Closing the development window stops here and keeps what was kept.
    if (Cancelled.load() || (p != nullptr && p->Annullato())) return false;
    T_Colonna col{};
    if (!f.Leggi(col)) {
      if (f.ErroreLettura()) return fallito("errore di lettura su " + Sorgente.FileSorgente);
      // The file changed while it was read.
      if (f.UltimaLettura() != 0) {
        return fallito("il file " + Sorgente.FileSorgente +
                       " non è un file colonnare: l'ultima colonna è incompleta");
      }
      break;
    }
    if (!usaCondizioni || g.VerificaCondizioni(col)) {
      try {
        // Reaching the limit is routed through the same handler as a real allocation failure.
        if (ListaColonne.NumeroDiColonne >= massimo) throw std::bad_alloc();
        ListaColonne.AggiungiColonna(col);
      } catch (const std::bad_alloc&) {
        ListaColonne.Clear();
        SviluppoEffettuato = false;
        Avviso(TipoAvviso::Errore, "Memoria Esaurita. Impossibile Completare Lo Sviluppo");
        return false;
      }
    }
    ++Count;
    if (++CountStep > kPassoProgresso) {
      GAggiornaCond(false, ColonneTotali, ListaColonne.NumeroDiColonne, Count);
      // Letting the window process its messages every 501 records lets its cancel request reach
      // Annullato at the top of the loop.
      if (p != nullptr) p->ElaboraMessaggi();
      CountStep = 0;
    }
  }
  GAggiornaCond(true, ColonneTotali, ListaColonne.NumeroDiColonne, ColonneTotali);
  return true;
}

bool T_Sistema::Sviluppa() {
  const bool inRicalcolo = SviluppoInRicalcolo;
  // The main window is re-enabled by TRipristino's destructor on every return path.
  if (inRicalcolo) proprietario_->AbilitaFinestraPrincipale(false);
  UltimoErrore.clear();
  Count = 0;

  // The archive becomes a temporary column file for this development only.
  const T_ArchivioColonne* archivio = proprietario_->ArchivioConcorsi();
  const T_RicercaConcorso* finestra = proprietario_->FinestraConcorsi();
  T_Sorgente::TEsportaArchivio esporta;
  if (archivio != nullptr && finestra != nullptr) {
    esporta = [archivio, finestra](const std::filesystem::path& file, std::string* errore) {
      return archivio->Esporta(file, *finestra, errore);
    };
  }
  std::string erroreArchivio;
  // This call runs before TRipristino exists, but the restore still undoes the source swap it
  // made, even when the export failed.
  const bool archivioPronto =
      Sorgente.CheckUsoArchivio(proprietario_->CartellaColonne(), esporta, &erroreArchivio);

  // Whatever happens below, the column length, the source and the main
  // window are put back.
  struct TRipristino {
    T_Sistema& s;
    std::int32_t lunghezza;
    bool inRicalcolo;
    ~TRipristino() {
      s.Elaborazione.LunghezzaColonna = lunghezza;
      s.Sorgente.CleanupUsoArchivio();
      if (inRicalcolo) s.proprietario_->AbilitaFinestraPrincipale(true);
    }
  } ripristino{*this, Elaborazione.LunghezzaColonna, inRicalcolo};

  ListaColonne.Clear();
  InizializzaSviluppo();
  SviluppoEffettuato = true;
  // This start time is what GFineCondizionamento measures from.
  TempoInizioCondizionamento = std::chrono::steady_clock::now();
  GPreparaSviluppo();

  bool ok = false;
  if (Sorgente.Provenienza == kProvenienzaPronostico) {
    // With automatic reduction the conditions judge the combinations of the
    // guaranteed length, which the reduction then covers.
    if (Elaborazione.UsaAutoriduzione && SistemaCondizionato()) {
      Elaborazione.LunghezzaColonna = Elaborazione.PartiteDaIndovinare;
    }
    ok = SviluppaPronostico();
  } else if (!archivioPronto) {
    SviluppoEffettuato = false;
    Avviso(TipoAvviso::Errore, "Impossibile Caricare il File Colonnare");
    if (!erroreArchivio.empty()) UltimoErrore += ": " + erroreArchivio;
  } else {
    ok = SviluppaFile();
  }

  // Common end.
  ColonneCondizionato = ListaColonne.NumeroDiColonne;
  GFineCondizionamento();
  // The length is restored here, and not only in the destructor, because Riduci reads
  // LunghezzaColonna.
  Elaborazione.LunghezzaColonna = ripristino.lunghezza;
  if (Elaborazione.UsaAutoriduzione) {
    std::int64_t scoperte = 0;
    std::int64_t daCoprire = 0;
    // An empty list skips the reduction, and FineRid then reports zeros.
    if (ListaColonne.NumeroDiColonne > 0) {
      // From here ColonneTotali holds the kept columns, not the whole forecast.
      ColonneTotali = daCoprire = ListaColonne.NumeroDiColonne;
      // A stopped reduction is not a finished development.
      if (!Riduci(&scoperte)) {
        ok = false;
        if (UltimoErrore.empty()) UltimoErrore = "autoriduzione annullata";
      }
    }
    if (!inRicalcolo && FinestraSviluppo != nullptr) {
      FinestraSviluppo->FineRid(ListaColonne.NumeroDiColonne, scoperte, daCoprire,
                                ListaColonne.CalcolaCosto());
    }
  }
  if (inRicalcolo && FinestraRicalcolo != nullptr) {
    FinestraRicalcolo->CalcoloTerminato(ListaColonne.NumeroDiColonne);
  }
  NColUltimoSviluppo = ListaColonne.NumeroDiColonne;
  // Saving needs kept columns and the owner's consent; a failed save makes the whole result false.
  if (Elaborazione.SalvaAutomaticamente && ListaColonne.NumeroDiColonne > 0 &&
      proprietario_->ConsentiSalvataggioAutomatico(Elaborazione.FileDestinatario)) {
    std::string errore;
    if (!ListaColonne.SalvaSuFile(Elaborazione.FileDestinatario, &errore)) {
      Avviso(TipoAvviso::Errore,
             "Impossibile salvare le colonne su " + Elaborazione.FileDestinatario + ": " + errore);
      ok = false;
    }
  }
  return ok;
}

void IProprietarioSistema::Ricalcola(T_Sistema& sistema) {
  // The default owner recalculates at once; an owner may override this to schedule it.
  sistema.RicalcolaOra();
}

void T_Sistema::Ricalcola() {
  // Nothing happens while commands are disabled.
  if (!proprietario_->ComandiAbilitati()) return;
  proprietario_->Ricalcola(*this);
}

bool T_Sistema::RicalcolaOra() {
  SviluppoInRicalcolo = true;
  struct TFine {
    bool& inRicalcolo;
    ~TFine() { inRicalcolo = false; }
  } fine{SviluppoInRicalcolo};
  return Sviluppa();
}

void T_Sistema::RicalcoloDopoModifica(T_Cond_Common& obj, bool changeEnabled,
                                      const std::function<void(T_Cond_Common&)>& acquisisce) {
  if (!changeEnabled || !Elaborazione.UsaRicalcolo || !proprietario_->ComandiAbilitati()) return;
  // The copy is a new object of the same kind, found by its code; an unknown code means no
  // recalculation.
  std::unique_ptr<T_Cond_Common> copia = Condizionamenti().Gestore.Codice2PtrAllocato(obj.Codice);
  if (!copia) return;
  copia->Copia(obj);
  // The condition keeps its confirmed values whatever happens: the pending
  // edit only shows its effect on the columns.
  struct TRipristino {
    T_Cond_Common& obj;
    const T_Cond_Common& copia;
    // When the recalculation ends, the destructor puts the confirmed values back into obj.
    ~TRipristino() { obj.Copia(copia); }
  } ripristino{obj, *copia};
  // The pending edit is applied to obj itself, so Ricalcola develops with the edited values.
  if (acquisisce) acquisisce(obj);
  Ricalcola();
}

bool CalcolaGaranzie(T_Sistema& sistema, IProgresso* progresso) {
  TFiltroEsiti filtro;
  if (sistema.Elaborazione.UsaCondizionamenti) {
    sistema.InizializzaSviluppo();
    T_GestoreCondizionamenti& g = sistema.Condizionamenti().Gestore;
    // The filter uses the manager prepared just above; without conditions an empty filter is
    // passed.
    filtro = [&g](const T_Colonna& esito) { return g.VerificaCondizioni(esito); };
  }
  return CalcolaGaranzie(sistema.Pronostico, sistema.ListaColonne, sistema.ElencoVincite, filtro,
                         progresso);
}

}  // namespace calvendo
