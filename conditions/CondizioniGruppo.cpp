// The Quadro: measure, verdict, presets, explanation, statistics, records.
#include "conditions/CondizioniGruppo.h"
#include "conditions/CondizioniSegni.h"

#include <algorithm>

#include "archive/ArchivioColonne.h"
#include "conditions/CondizioneMisure.h"
#include "conditions/Gestore.h"
#include "conditions/Link.h"
#include "model/Codifica.h"
#include "model/ListaColonne.h"

namespace calvendo {

// The record writes this name as a fixed block right after the code byte. Changing the size of
// TTestoCorto<255> changes the record layout, so files written before the change could no longer
// be read.
static_assert(sizeof(TTestoCorto<255>) == 256, "the Quadro's name takes 256 bytes in its record");

// The constructor ends in Inizializza, so a new Quadro is in the same state as one that has been
// reset: preset AND, but with an empty Accettate set until ScriviPreset runs.
T_Quadro::T_Quadro(T_GestoreCondizionamenti& g)
    : T_CondizionatoreMultiplo(g, kCodiceQuadro, "Quadro"),
      Accettate(0, 999, 12, "Accettate", true, LocLink(), &g) {
  Inizializza();
}

void T_Quadro::Inizializza() {
  // The base reset comes first. The code and name set after it are then the Quadro's own and are
  // not replaced by the base's values.
  T_CondizionatoreMultiplo::Inizializza();
  Codice = kCodiceQuadro;
  Nome = "Quadro";
  Start = 0;
  Accettate.Clear();
  AnalisiStatistica.Inizializza(999);
  AnalisiStatisticaCond.Inizializza(999);
  Commento.clear();
  RelazioniPreset = true;
  Preset = T_Preset::rpAND;
  Sviluppo = false;
}

// ---------------------------------------------------------------------------
// Presets

void T_Quadro::ScriviPreset() {
  // Each preset is turned into accepted counts of present elements, with n as the number of
  // elements. For example, with n = 3, AND accepts 3, OR accepts 1, 2 and 3, XOR accepts only 1
  // and NOT accepts only 0. Every accepted value is cleared first, so no value from an earlier
  // preset survives. Values above NumPoint are skipped.
  const int n = Lista.NumeroDiCondizioni();
  Accettate.ClearPtOCs(true);
  Accettate.ClearPtOCs(false);
  auto accetta = [this](int v) {
    if (v >= 0 && v <= Accettate.NumPoint) Accettate.ImpostaStato(true, v, kAccettato);
  };
  switch (Preset) {
    case T_Preset::rpAND:
      accetta(n);
      break;
    case T_Preset::rpOR:
      for (int v = 1; v <= n; ++v) accetta(v);
      break;
    case T_Preset::rpXOR:
      accetta(1);
      break;
    case T_Preset::rpNOT:
      accetta(0);
      break;
  }
}

void T_Quadro::ImpostaPreset(T_Preset p) {
  RelazioniPreset = true;
  Preset = p;
  ScriviPreset();
}

// Only the elements and the accepted values are cleared. RelazioniPreset and Preset are kept.
void T_Quadro::Azzera() {
  Lista.Clear();
  Accettate.Clear();
}

// ---------------------------------------------------------------------------
// Measure and verdict

void T_Quadro::AnalizzaColonna(const T_Colonna& col, int& pres, int& cons) {
  // pres counts the elements that are satisfied or not in use. cons is the longest run of such
  // elements in list order. Both stay 0 for an empty list.
  pres = 0;
  cons = 0;
  T_GestoreCondizionamenti& g = LocCondizionamenti();
  // The elements only read the work column: set it once for all of them.
  T_Colonna& lavoro = g.Contesto().ColonnaLavoro;
  // The column is copied only when the caller did not pass the work column itself.
  if (&col != &lavoro) lavoro = col;
  const auto& elementi = Lista.Elementi();

  // During the development a preset may answer as soon as the verdict is
  // certain: AND at the first refusal, OR at the first satisfied element.
  // The elements after the deciding one then add no TRA values, twins or
  // recoveries, so full evaluation turns the short paths off.
  if (Sviluppo && RelazioniPreset && !g.Debug && !g.ValutazioneCompleta) {
    if (Preset == T_Preset::rpAND) {
      for (const auto& e : elementi) {
        if (e->Utilizzato && e->Attivo && !e->ColonnaValida()) return;
      }
      // No active element refused, so every element counts and the run covers the whole list, the
      // same result the full loop would give.
      pres = cons = static_cast<int>(elementi.size());
      return;
    }
    // The short path reports cons = 1 whatever the real run. It is therefore taken only when the
    // consecutive set plays no part in the verdict.
    if (Preset == T_Preset::rpOR && !Accettate.Cs.Usato) {
      for (const auto& e : elementi) {
        // An element that is unused or inactive counts as present, so it decides OR at once, just
        // as a satisfied one does.
        if (!(e->Utilizzato && e->Attivo) || e->ColonnaValida()) {
          pres = cons = 1;
          return;
        }
      }
      // Every element refused, so pres and cons stay 0, and the OR preset, which starts at 1,
      // refuses the column.
      return;
    }
  }

  // corsa restarts at every refusal. For example, [holds, refused, holds, holds] gives pres = 3
  // and cons = 2.
  int corsa = 0;
  for (const auto& e : elementi) {
    ++corsa;
    if (!(e->Utilizzato && e->Attivo) || e->ColonnaValida()) {
      ++pres;
      cons = std::max(cons, corsa);
    } else {
      corsa = 0;
    }
  }
}

// Sviluppo lets AnalizzaColonna take the preset short paths. TRA and twin scores are added before
// the verdict, so they count even for a column that is then refused.
bool T_Quadro::ColonnaValida() {
  Sviluppo = true;
  int pres = 0, cons = 0;
  AnalizzaColonna(ColonnaLavoro(), pres, cons);
  T_GestoreCondizionamenti& g = LocCondizionamenti();
  if (g.PuntiTraUsato()) Accettate.AggiungePunteggioTra(pres, cons);
  if (g.GemelliTraUsato()) Accettate.AggiungePunteggioGemello(pres, cons);
  return Accettate.VerificaPunteggio(pres, cons);
}

void T_Quadro::ImpostaCampiUtilizzati() {
  Accettate.ImpostaUsato(Attivo);
  // Every element's usage is recomputed, nested Quadros included.
  const bool elementi = Lista.Utilizzato(Attivo);
  // The Quadro is in use only when it is active, its accepted set is in use and the list reports
  // its elements in use.
  Utilizzato = Accettate.Usato && elementi && Attivo;
}

void T_Quadro::DebugColonna() {
  // Sviluppo is false so that every element is evaluated: the explanation must cover all of them,
  // not only up to the deciding one.
  Sviluppo = false;
  T_GestoreCondizionamenti& g = LocCondizionamenti();
  const T_Colonna col = ColonnaLavoro();

  // The measure must leave no trace: the elements are explained below, and
  // explaining counts their contributions once.
  auto* tra = dynamic_cast<T_PuntiTra*>(g.ListaCondizioni[kIndicePuntiTra].get());
  std::array<std::int32_t, kGruppiTra + 1> contatoriTra{};
  // When the Punti Tra condition exists its counters are pushed and popped. Otherwise the
  // context's TRA counters are copied and restored by hand.
  if (tra != nullptr) {
    tra->PushCounter();
  } else {
    contatoriTra = g.Contesto().ContatoriTra;
  }
  g.PushGemelliTraCounter();
  T_Link_Common* link = LocLink();
  if (link != nullptr) link->PushError();
  int pres = 0, cons = 0;
  AnalizzaColonna(col, pres, cons);
  if (tra != nullptr) {
    tra->PopCounter();
  } else {
    g.Contesto().ContatoriTra = contatoriTra;
  }
  g.PopGemelliTraCounter();
  if (link != nullptr) link->PopError();

  static const std::string kNomePres = "Pres. Condizioni";
  const std::size_t primaDelQuadro = g.ListaCondizioniErrate.size();
  Accettate.DebugPunteggio(pres, cons, &NomeEsteso, &kNomePres, this);
  // Outside test mode an entry is added only for a refused value.
  const bool accettato = g.ListaCondizioniErrate.size() == primaDelQuadro;

  const std::size_t primaDegliElementi = g.ListaCondizioniErrate.size();
  Lista.DebugLista(col);
  // A Quadro that holds does not report its elements' refusals.
  if (!g.ModoTest && accettato) {
    g.ListaCondizioniErrate.erase(
        g.ListaCondizioniErrate.begin() + static_cast<std::ptrdiff_t>(primaDegliElementi),
        g.ListaCondizioniErrate.end());
  }
}

// Each element is passed as its own pointer rather than ptr, so links and TRA values are tied to
// the element that produces them.
void T_Quadro::AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr, char link,
                               int tra) {
  Accettate.AggiungiLinkTra(esame, isLink, ptr, "", link, tra);
  for (const auto& e : Lista.Elementi()) e->AggiungiLinkTra(esame, isLink, e.get(), link, tra);
}

// ---------------------------------------------------------------------------
// Statistics

void T_Quadro::ResetColonneEsaminate() {
  AnalisiStatistica.Inizializza(999);
  AnalisiStatisticaCond.Inizializza(999);
}

// The "all" statistics get every column. The conditioned statistics get only the columns the
// accepted set takes, without links.
void T_Quadro::EsameSingolo() {
  Sviluppo = false;
  int pres = 0, cons = 0;
  AnalizzaColonna(ColonnaLavoro(), pres, cons);
  AnalisiStatistica.AggiungePunteggio(pres, cons, false);
  if (AccettaSenzaLink(Accettate, pres, cons))
    AnalisiStatisticaCond.AggiungePunteggio(pres, cons, false);
}

void T_Quadro::AnalizzaArchivio() {
  T_GestoreCondizionamenti& g = LocCondizionamenti();
  // Only the "all" statistics are reset here. AnalisiStatisticaCond keeps its values, and only
  // AnalizzaSistema refills it.
  AnalisiStatistica.Inizializza(999);
  ImpostaCampiUtilizzati();
  T_Link_Common* link = LocLink();
  if (link != nullptr) link->ImpostaLinkUtilizzati();
  const T_ArchivioColonne* archivio = g.Ambiente().Archivio();
  const T_RicercaConcorso* classe = g.Ambiente().ClasseDiConcorsi();
  if (archivio == nullptr || classe == nullptr) return;
  Sviluppo = false;
  // Each contest the contest class accepts is measured as if it were a column.
  const int n = archivio->NumeroDiConcorsi();
  for (int k = 0; k < n; ++k) {
    if (!classe->ConcorsoAccettato(archivio->Concorso(k))) continue;
    if (link != nullptr) link->AzzeraContatoriLink(g.ModoTest);
    // The repetition elements compare contest k with the contests before it,
    // as if k were the newest.
    g.SpiazzamentoArchivio = n - k;
    int pres = 0, cons = 0;
    AnalizzaColonna(archivio->ColonnaMascherata(k), pres, cons);
    AnalisiStatistica.AggiungePunteggio(pres, cons, true);
  }
  // The offset goes back to 0 so that later judging compares with the newest contest again.
  g.SpiazzamentoArchivio = 0;
}

void T_Quadro::AnalizzaSistema() {
  T_GestoreCondizionamenti& g = LocCondizionamenti();
  AnalisiStatisticaCond.Inizializza(999);
  T_Link_Common* link = LocLink();
  if (link != nullptr) link->ImpostaLinkUtilizzati();
  const T_GestoreListaColonne* lista = g.Ambiente().ListaColonne();
  if (lista == nullptr) return;
  Sviluppo = false;
  // Every column in the list is measured and fed to the conditioned statistics, whether or not the
  // Quadro accepts it.
  for (T_ListaColonne p = lista->First; p != nullptr; p = p->Next) {
    if (link != nullptr) link->AzzeraContatoriLink(g.ModoTest);
    int pres = 0, cons = 0;
    AnalizzaColonna(p->Col, pres, cons);
    AnalisiStatisticaCond.AggiungePunteggio(pres, cons, false);
  }
}

// ---------------------------------------------------------------------------
// Copies and records

void T_Quadro::Copia(const T_Cond_Common& s) {
  // The cast to a reference throws std::bad_cast when s is not a Quadro. The self-copy guard comes
  // first.
  if (&s == this) return;
  T_CondizionatoreMultiplo::Copia(s);
  const auto& q = dynamic_cast<const T_Quadro&>(s);
  Accettate.Copia(q.Accettate);
  RelazioniPreset = q.RelazioniPreset;
  Preset = q.Preset;
  nomeRecord_ = q.nomeRecord_;
}

// Comment and list are swapped rather than copied, so letto ends up holding this Quadro's former
// ones.
void T_Quadro::Rileva(T_Quadro& letto) {
  nomeRecord_ = letto.nomeRecord_;
  Nome = letto.Nome;
  RelazioniPreset = letto.RelazioniPreset;
  Preset = letto.Preset;
  Attivo = letto.Attivo;
  Accettate.Copia(letto.Accettate);
  Commento.swap(letto.Commento);
  Lista.Scambia(letto.Lista);
}

bool T_Quadro::Salva(TFileBinario& f) const {
  // The name starts from the record name that was read and then takes the current Nome. The record
  // is the code, the 256-byte name, three head bytes (preset flag, preset, Attivo), the accepted
  // set, the comment and the list.
  TTestoCorto<255> nome = nomeRecord_;
  nome.Imposta(Nome);
  const std::uint8_t testa[3] = {static_cast<std::uint8_t>(RelazioniPreset ? 1 : 0),
                                 static_cast<std::uint8_t>(Preset),
                                 static_cast<std::uint8_t>(Attivo ? 1 : 0)};
  return f.Scrivi(Codice) && f.Scrivi(nome) && f.Scrivi(testa, sizeof testa) &&
         Accettate.Salva(f) && SalvaCommento(f, Commento) && Lista.Salva(f);
}

bool T_Quadro::Carica(TFileBinario& f) {
  // The code byte is not read here. Callers consume it before calling Carica.
  if (!f.Leggi(nomeRecord_)) return false;
  Nome = nomeRecord_.Testo();
  std::uint8_t byte = 0;
  if (!f.Leggi(byte)) return false;
  RelazioniPreset = byte != 0;
  if (!f.Leggi(byte)) return false;
  Preset = static_cast<T_Preset>(byte);
  if (!f.Leggi(byte)) return false;
  Attivo = byte != 0;
  return Accettate.Carica(f) && CaricaCommento(f, Commento) && Lista.Carica(f);
}

// ---------------------------------------------------------------------------
// Comment

bool SalvaCommento(TFileBinario& f, const std::vector<std::string>& righe) {
  // Each line is stored as an int32 length followed by its CP1252 bytes. A length of -1 ends the
  // comment, so an empty comment is just the -1.
  for (const std::string& riga : righe) {
    const std::string testo = Utf8ToCp1252(riga);
    const auto n = static_cast<std::int32_t>(testo.size());
    if (!f.Scrivi(n) || !f.Scrivi(testo.data(), testo.size())) return false;
  }
  return f.Scrivi(std::int32_t{-1});
}

bool CaricaCommento(TFileBinario& f, std::vector<std::string>& righe) {
  righe.clear();
  for (;;) {
    std::int32_t n = 0;
    if (!f.Leggi(n)) return false;
    if (n == -1) return true;
    // Any negative length other than the -1 terminator makes the load fail.
    if (n < 0) return false;
    // A damaged count may claim gigabytes: the line grows only as far as the
    // file really goes.
    std::string testo;
    constexpr std::size_t kBlocco = 4096;
    // A line of 10000 bytes, for example, is read as 4096, 4096 and 1808 bytes.
    for (std::size_t letti = 0; letti < static_cast<std::size_t>(n);) {
      const std::size_t quanti = std::min(kBlocco, static_cast<std::size_t>(n) - letti);
      testo.resize(letti + quanti);
      if (!f.Leggi(testo.data() + letti, quanti)) return false;
      letti += quanti;
    }
    righe.push_back(Cp1252ToUtf8(testo));
  }
}

// ---------------------------------------------------------------------------
// Quadro files and condition files

namespace {

// This version heads both Quadro files and condition files.
constexpr std::int32_t kVersioneFile = 122;

}  // namespace

bool SalvaFileQuadro(const std::filesystem::path& percorso, const T_Quadro& q,
                     std::string* errore) {
  return SalvaInSicurezza(
      percorso, [&q](TFileBinario& f) { return f.Scrivi(kVersioneFile) && q.Salva(f); }, errore);
}

bool CaricaFileQuadro(const std::filesystem::path& percorso, T_Quadro& q) {
  TFileBinario f(percorso, TFileBinario::Modo::Lettura);
  if (!f.Aperto()) return false;
  // The version and the code byte are read, not checked.
  std::int32_t versione = 0;
  std::uint8_t codice = 0;
  // The file is loaded into a separate Quadro, so q stays unchanged when any read fails.
  T_Quadro letto(q.LocCondizionamenti());
  if (!(f.Leggi(versione) && f.Leggi(codice) && letto.Carica(f))) return false;
  q.Rileva(letto);
  return true;
}

bool SalvaFileCondizioni(const std::filesystem::path& percorso, const T_Quadro& q,
                         std::string* errore) {
  return SalvaInSicurezza(
      percorso,
      [&q](TFileBinario& f) {
        if (!f.Scrivi(kVersioneFile)) return false;
        // Only selected elements are written, each as its own record starting with its code.
        // Unselected elements are left out.
        for (const auto& e : q.Lista.Elementi()) {
          if (e->Selezionato && !e->Salva(f)) return false;
        }
        return true;
      },
      errore);
}

bool CaricaFileCondizioni(const std::filesystem::path& percorso, T_Quadro& q, int posizione,
                          int* inseriti) {
  if (inseriti != nullptr) *inseriti = 0;
  TFileBinario f(percorso, TFileBinario::Modo::Lettura);
  if (!f.Aperto()) return false;
  std::int32_t versione = 0;
  if (!f.Leggi(versione)) return false;
  std::vector<std::unique_ptr<T_Cond_Common>> letti;
  for (;;) {
    std::uint8_t codice = 0;
    // Nothing more to read between two records: the end of the file.
    if (!f.Leggi(codice)) {
      // A failed read of the code byte counts as the end of the file only when it read no bytes
      // and reported no error. Anything else is a truncated file.
      if (f.UltimaLettura() != 0 || f.ErroreLettura()) return false;
      break;
    }
    // A code that yields no condition, or a record that fails to load, aborts the whole load.
    auto c = q.LocCondizionamenti().Codice2PtrAllocato(codice);
    if (!c || !c->Carica(f)) return false;
    letti.push_back(std::move(c));
  }
  int k = 0;
  // Nothing is inserted until every record has loaded, so a failure leaves the list untouched.
  // Records go in at consecutive positions starting at posizione.
  for (auto& c : letti) q.Lista.InserisceCondizione(std::move(c), posizione + k++);
  if (inseriti != nullptr) *inseriti = k;
  return true;
}

bool T_Quadro::VerdettoSoloDaiSegni() const {
  // The verdict depends only on the signs when neither the present count nor the consecutive count
  // uses recoveries and ElementiSoloDaiSegni accepts every element.
  return !Accettate.UsaRecuperi(Accettate.Pt) && !Accettate.UsaRecuperi(Accettate.Cs) &&
         ElementiSoloDaiSegni(Lista);
}

}  // namespace calvendo
