/*
 * Implements the sign-pattern conditions and their two groups. Each condition's constructor adds
 * its sets in a fixed order, and Misura fills the span m at the same indices from the shared
 * sequence and the manager's work column, so the order of AggiungiSet calls and of m slots must
 * stay in step. T_SegniConsecutivi overrides judging, debugging and statistics so that its run set
 * counts only when its sign count is accepted. RegistraCondizioniSegni maps each code to a factory
 * that builds the matching class.
 */
#include "conditions/CondizioniSegni.h"

#include "conditions/Gestore.h"
#include "conditions/Registrazioni.h"

namespace calvendo {

namespace {

const char* const kSegni[3] = {"1", "X", "2"};

}  // namespace

// ---------------------------------------------------------------------------
// Numero di Segni

T_NumeroDiSegni::T_NumeroDiSegni(T_GestoreCondizionamenti& g)
    : T_CondizioneMisure(g, 1, "Numero di Segni") {
  // Adds one set per sign in kSegni order, so set i and m[i] refer to the same sign.
  for (const char* s : kSegni) AggiungiSet(std::string("Segni ") + s, 0, 12, true, s);
  // "1", then "2", then "X".
  OrdineVerdetto({0, 2, 1});
}

// Computes the counts whatever tutto says; pt fills the first value of each measure and cs the
// second.
void T_NumeroDiSegni::Misura(bool /*tutto*/, std::span<TMisura> m) const {
  T_QSegni pt, cs;
  ContaSegni(Sequenza(), ColonnaLavoro(), pt, cs);
  m[0] = {pt.Segni1, cs.Segni1};
  m[1] = {pt.SegniX, cs.SegniX};
  m[2] = {pt.Segni2, cs.Segni2};
}

// ---------------------------------------------------------------------------
// Distanza Segni

T_DistanzaSegni::T_DistanzaSegni(T_GestoreCondizionamenti& g)
    : T_CondizioneMisure(g, 14, "Distanza Segni") {
  for (const char* s : kSegni) {
    // Adds three sets per sign, giving index 3*k+misura, which is the layout Segno(k, misura) in
    // the header relies on.
    AggiungiSet(std::string("Minima Segno ") + s, 0, 11, false, "Min");
    AggiungiSet(std::string("Massima Segno ") + s, 0, 11, false, "Max");
    AggiungiSet(std::string("Totale Segno ") + s, 0, 11, false, "Totale");
  }
}

void T_DistanzaSegni::Misura(bool tutto, std::span<TMisura> m) const {
  // The distances are computed only when tutto is set or one of the nine sets is in use; otherwise
  // m is left untouched. Example: with only "Totale Segno X" in use, Set(5).Usato ends the loop at
  // i=5.
  bool serve = tutto;
  for (int i = 0; i < 9 && !serve; ++i) serve = Set(i).Usato;
  if (!serve) return;
  const T_RisDistanze d = DistanzeSegni(Sequenza());
  for (std::size_t k = 0; k < 3; ++k) {
    // Distances have no second value, so 0 is stored.
    m[3 * k] = {d[k].Min, 0};
    m[3 * k + 1] = {d[k].Max, 0};
    m[3 * k + 2] = {d[k].Tot, 0};
  }
}

// ---------------------------------------------------------------------------
// Pari e Dispari

T_PariDispari::T_PariDispari(T_GestoreCondizionamenti& g)
    : T_CondizioneMisure(g, 2, "Pari e Dispari") {
  AggiungiSet("Pari", 0, 6, true, "Pari", "Consecutività Pari");
  AggiungiSet("Dispari", 1, 12, true, "Dispari", "Consecutività Dispari");
}

void T_PariDispari::Misura(bool tutto, std::span<TMisura> m) const {
  // Skips the parity pass when neither set is in use and tutto is false.
  if (!tutto && !Set(0).Usato && !Set(1).Usato) return;
  const TPariDispari r = PariDispari(Sequenza());
  m[0] = {r.PPt, r.PCs};
  m[1] = {r.DPt, r.DCs};
}

// ---------------------------------------------------------------------------
// Simmetrie

T_Simmetrie::T_Simmetrie(T_GestoreCondizionamenti& g) : T_CondizioneMisure(g, 3, "Simmetrie") {
  AggiungiSet("Dirette", 0, 6, true, "Dirette");
  AggiungiSet("Inverse", 0, 6, true, "Inverse");
  AggiungiSet("Totali", 0, 12, false, "Totali");
}

void T_Simmetrie::Misura(bool tutto, std::span<TMisura> m) const {
  // "Totali" is the sum of both kinds, so using it forces both the direct and the inverse pass.
  const bool totali = Set(2).Usato;
  const bool dirette = tutto || totali || Set(0).Usato;
  const bool inverse = tutto || totali || Set(1).Usato;
  if (!dirette && !inverse) return;
  const TSimmetrie r = Simmetrie(Sequenza(), dirette, inverse);
  m[0] = {r.Dirette, r.ConsDirette};
  m[1] = {r.Inverse, r.ConsInverse};
  // Example: 2 direct and 3 inverse symmetries give a total of 5, with no second value.
  m[2] = {r.Dirette + r.Inverse, 0};
}

// ---------------------------------------------------------------------------
// Interruzioni

T_Interruzioni::T_Interruzioni(T_GestoreCondizionamenti& g)
    : T_CondizioneMisure(g, 4, "Interruzioni") {
  AggiungiSet("Globali", 0, 11, true, "Globali");
  for (const char* s : kSegni) {
    AggiungiSet(std::string("Segni ") + s, 0, 6, false, std::string("Segni ") + s);
  }
}

void T_Interruzioni::Misura(bool tutto, std::span<TMisura> m) const {
  const bool globali = tutto || Set(0).Usato;
  // Any one of the three per-sign sets in use requires the per-sign pass, which fills all three
  // slots.
  const bool segni = tutto || Set(1).Usato || Set(2).Usato || Set(3).Usato;
  if (!globali && !segni) return;
  const T_EsameInt r = Interruzioni(Sequenza(), globali, segni);
  m[0] = {r.PtGlobali, r.CsGlobali};
  m[1] = {r.PtSegni1, 0};
  m[2] = {r.PtSegniX, 0};
  m[3] = {r.PtSegni2, 0};
}

void T_Interruzioni::ImpostaNomeEsteso(std::string_view path) {
  // Nome is reset before the base builds the extended name from it.
  Nome = "Interruzioni";
  T_CondizioneMisure::ImpostaNomeEsteso(path);
}

// ---------------------------------------------------------------------------
// Consecutività Differenziata

T_SegniConsecutivi::T_SegniConsecutivi(T_GestoreCondizionamenti& g)
    : T_CondizioneMisure(g, 38, "Consecutività Differenziata") {
  AggiungiSet("Segni", 0, 12, false, "");
  AggiungiSet("Consecutività Ammessa", 1, 12, false, "");
}

// Both measures are always computed; neither has a second value.
void T_SegniConsecutivi::Misura(bool /*tutto*/, std::span<TMisura> m) const {
  const T_Colonna& col = ColonnaLavoro();
  m[0] = {ContaSegno(Sequenza(), col, Segno), 0};
  m[1] = {ConsecutiviSegno(Sequenza(), col, Segno), 0};
}

bool T_SegniConsecutivi::Applicabile(const T_Colonna& col) const {
  // Recovery does not apply to the count: only state 1 makes the element judge.
  return Set(0).Pt.Stato(ContaSegno(Sequenza(), col, Segno)) == kAccettato;
}

bool T_SegniConsecutivi::ColonnaValida() {
  const T_Colonna& col = ColonnaLavoro();
  // When the sign count is not accepted, the element does not constrain the column and it passes.
  if (!Applicabile(col)) return true;
  const int corsa = ConsecutiviSegno(Sequenza(), col, Segno);
  T_GestoreCondizionamenti& g = LocCondizionamenti();
  // The run is passed to the TRA and twin counters before the verdict, and only when the manager
  // has them in use.
  if (g.PuntiTraUsato()) Consecutivita().AggiungePunteggioTra(corsa, 0);
  if (g.GemelliTraUsato()) Consecutivita().AggiungePunteggioGemello(corsa, 0);
  return Consecutivita().VerificaPunteggio(corsa, 0);
}

void T_SegniConsecutivi::DebugColonna() {
  const T_Colonna& col = ColonnaLavoro();
  if (!Applicabile(col)) return;
  std::string nomeCond = NomeEsteso;
  // Drops the last "Segno" and the characters after it that ImpostaNomeEsteso appended, since the
  // sign is shown in the score name instead; erase stops at the end of the string.
  const auto p = nomeCond.rfind("Segno");
  if (p != std::string::npos) nomeCond.erase(p, 8);
  const std::string nomePt = std::string("Segno ") + SegnoToStr(Segno);
  Consecutivita().DebugPunteggio(ConsecutiviSegno(Sequenza(), col, Segno), 0, &nomeCond, &nomePt,
                                 this);
}

// Singolo feeds every column to Tutti and to Accettati only when accepted without links; Archivio
// feeds only Tutti, with the flag set; Sistema feeds only Accettati.
void T_SegniConsecutivi::Alimenta(TStatistica modo) {
  if (!Applicabile(ColonnaLavoro())) return;
  // Only the run has trackers of its own.
  const int corsa = ConsecutiviSegno(Sequenza(), ColonnaLavoro(), Segno);
  TVoce& v = Voce(1);
  switch (modo) {
    case TStatistica::Singolo:
      v.Tutti.AggiungePunteggio(corsa, 0, false);
      if (AccettaSenzaLink(*v.Set, corsa, 0)) v.Accettati.AggiungePunteggio(corsa, 0, false);
      break;
    case TStatistica::Archivio:
      v.Tutti.AggiungePunteggio(corsa, 0, true);
      break;
    case TStatistica::Sistema:
      v.Accettati.AggiungePunteggio(corsa, 0, false);
      break;
  }
}

void T_SegniConsecutivi::ImpostaCampiUtilizzati() {
  NumSegni().ImpostaUsato(Attivo);
  Consecutivita().ImpostaUsato(Attivo);
  // The element counts as used only when both the count and the run sets are in use.
  Utilizzato = NumSegni().Usato && Consecutivita().Usato;
}

void T_SegniConsecutivi::ImpostaNomeEsteso(std::string_view path) {
  T_CondizioneMisure::ImpostaNomeEsteso(path);
  NomeEsteso += " Segno " + SegnoToStr(Segno);
}

bool T_SegniConsecutivi::Salva(TFileBinario& f) const {
  // Writes the base, the sign and the two sets in the order Carica reads them, so both must change
  // together; the chain stops at the first failed write.
  return T_Cond_Common::Salva(f) && f.Scrivi(Segno) && Set(0).Salva(f) && Set(1).Salva(f);
}

bool T_SegniConsecutivi::Carica(TFileBinario& f) {
  return T_Cond_Common::Carica(f) && f.Leggi(Segno) && Set(0).Carica(f) && Set(1).Carica(f);
}

void T_SegniConsecutivi::CopiaCampi(const T_CondizioneMisure& s) {
  // The reference dynamic_cast throws std::bad_cast when s is not a T_SegniConsecutivi.
  Segno = dynamic_cast<const T_SegniConsecutivi&>(s).Segno;
}

// ---------------------------------------------------------------------------
// Sequele

T_Sequela::T_Sequela(T_GestoreCondizionamenti& g) : T_CondizioneMisure(g, 35, "Sequele") {
  AggiungiSet("Presenze", 0, 11, true, "");
}

void T_Sequela::AnalizzaColonna(const T_Colonna& col, int& pres, int& cons) const {
  // The work column uses the manager's byte sequence from its context; any other column has its
  // sequence built from the column itself.
  MisuraSequela(col == ColonnaLavoro() ? LocCondizionamenti().Contesto().SequenzaConByte()
                                       : SequenzaGiocata(col),
                Tipo, Lunghezza, PassoTrovata, PassoNonTrovata, Sequela, pres, cons);
}

void T_Sequela::Misura(bool tutto, std::span<TMisura> m) const {
  if (!tutto && !Set(0).Usato) return;
  AnalizzaColonna(ColonnaLavoro(), m[0].Pt, m[0].Cs);
}

std::string T_Sequela::Etichetta() const {
  switch (Tipo) {
    case 1: {
      std::string s;
      // Lunghezza is clamped to 0..20, and signs are read from slot 1. Example: Lunghezza 3 gives
      // the signs in slots 1, 2 and 3.
      for (int i = 1; i <= std::clamp(Lunghezza, 0, 20); ++i)
        s += SegnoToStr(Sequela.Segni[static_cast<std::size_t>(i)]);
      return s;
    }
    case 2:
      return "Monotermine";
    case 3:
      return "Bitermine";
    case 4:
      return "Tritermine";
    case 6:
      return "Generica";
    default:
      // Any other Tipo gives an empty label.
      return "";
  }
}

void T_Sequela::DebugColonna() {
  int pres = 0, cons = 0;
  AnalizzaColonna(ColonnaLavoro(), pres, cons);
  const std::string etichetta = Etichetta();
  Presenze().DebugPunteggio(pres, cons, nullptr, &etichetta, this);
}

bool T_Sequela::SalvaCampi(TFileBinario& f) const {
  // The field order must match CaricaCampi exactly, or loading reads values into the wrong fields.
  return f.Scrivi(Sequela) && f.Scrivi(Lunghezza) && f.Scrivi(PassoTrovata) &&
         f.Scrivi(PassoNonTrovata) && f.Scrivi(Tipo);
}

bool T_Sequela::CaricaCampi(TFileBinario& f) {
  return f.Leggi(Sequela) && f.Leggi(Lunghezza) && f.Leggi(PassoTrovata) &&
         f.Leggi(PassoNonTrovata) && f.Leggi(Tipo);
}

void T_Sequela::CopiaCampi(const T_CondizioneMisure& s) {
  const auto& q = dynamic_cast<const T_Sequela&>(s);
  Tipo = q.Tipo;
  PassoTrovata = q.PassoTrovata;
  PassoNonTrovata = q.PassoNonTrovata;
  Sequela = q.Sequela;
  Lunghezza = q.Lunghezza;
}

// ---------------------------------------------------------------------------
// Groups

bool ElementiSoloDaiSegni(const T_GestoreListaCondizioni& lista) {
  for (const auto& e : lista.Elementi()) {
    // Only elements that are both used and active are checked, so an empty list, or one with none
    // in use, gives true.
    if (e->Utilizzato && e->Attivo && !e->VerdettoSoloDaiSegni()) return false;
  }
  return true;
}

T_GestoreListaSC::T_GestoreListaSC(T_GestoreCondizionamenti& g)
    : T_CondizionatoreMultiplo(g, 6, "Gruppo Consecutività") {}

void T_GestoreListaSC::Inizializza() {
  // The code and name are set after the base Inizializza, so they hold whatever the base resets.
  T_CondizionatoreMultiplo::Inizializza();
  Codice = 6;
  Nome = "Gruppo Consecutività";
}

T_GestoreListaSQ::T_GestoreListaSQ(T_GestoreCondizionamenti& g)
    : T_CondizionatoreMultiplo(g, 7, "Gruppo Sequele") {}

void T_GestoreListaSQ::Inizializza() {
  T_CondizionatoreMultiplo::Inizializza();
  Codice = 7;
  Nome = "Gruppo Sequele";
}

void RegistraCondizioniSegni(TFabbricaCondizioni& f) {
  // The template lambda needs an explicit operator()<T>, since T cannot be deduced from the code
  // argument.
  auto registra = [&f]<class T>(std::uint8_t codice) {
    f.Registra(codice, [](T_GestoreCondizionamenti& g) { return std::make_unique<T>(g); });
  };
  registra.operator()<T_NumeroDiSegni>(1);
  registra.operator()<T_PariDispari>(2);
  registra.operator()<T_Simmetrie>(3);
  registra.operator()<T_Interruzioni>(4);
  registra.operator()<T_GestoreListaSC>(6);
  registra.operator()<T_GestoreListaSQ>(7);
  registra.operator()<T_DistanzaSegni>(14);
  registra.operator()<T_Sequela>(35);
  registra.operator()<T_SegniConsecutivi>(38);
}

}  // namespace calvendo
