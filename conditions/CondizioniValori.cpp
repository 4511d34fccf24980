/*
 * Turns the signs of the column being judged into one number: league points for chosen teams, a
 * sum of per-sign values, or a product of per-sign percentages. Each measure reads the column from
 * the manager's evaluation context (ColonnaLavoro) and reads figures from the system's
 * environment. T_Percentuali keeps all of T_CondValori's judging, statistics, saving and copying,
 * and replaces only the measure and the archive-ignore switch, so a change to T_CondValori's flow
 * reaches both. The two statistics tables are filled column by column by EsameSingolo, or all at
 * once from the contest archive and from the system's last development.
 */
#include "conditions/CondizioniValori.h"

#include "archive/ArchivioColonne.h"
#include "archive/InfoSistema.h"
#include "archive/RicercaConcorso.h"
#include "conditions/Errore.h"
#include "conditions/Gestore.h"
#include "conditions/Registrazioni.h"
#include "model/ListaColonne.h"

namespace calvendo {

// ---------------------------------------------------------------------------
// Punti Squadra

T_PuntiSquadra::T_PuntiSquadra(T_GestoreCondizionamenti& g)
    : T_CondizioneMisure(g, 42, "Punti Squadra") {
  // Twelve matches at 3 points: at most 36. No label in the usage searches.
  AggiungiSet("Punti", 0, 36, false, "");
}

// Only slots 1..20 are read. With home chosen on slot 4 and a "1" there, the slot gives 3. With
// both home and away chosen on slot 7, an "X" gives 1+1=2 and a "1" gives 3+0=3.
int T_PuntiSquadra::AnalizzaColonna(const T_Colonna& col) const {
  int punti = 0;
  for (std::size_t i = 1; i <= 20; ++i) {
    const std::uint8_t b = col.Segni[i];
    const TSquadreScelte& s = Squadre[i];
    // The home team wins with "1", the away team with "2"; a draw gives each
    // a point. A mask with several signs is no result and earns nothing.
    if (s.Casa) punti += b == kSegno1 ? 3 : b == kSegnoX ? 1 : 0;
    if (s.FuoriCasa) punti += b == kSegno2 ? 3 : b == kSegnoX ? 1 : 0;
  }
  return punti;
}

// Unless every measure is asked for, the column is measured only when the "Punti" set is in use;
// otherwise m[0] keeps what the caller put there. The second field of the entry is 0 here.
void T_PuntiSquadra::Misura(bool tutto, std::span<TMisura> m) const {
  if (!tutto && !Punteggi().Usato) return;
  m[0] = {AnalizzaColonna(ColonnaLavoro()), 0};
}

bool T_PuntiSquadra::SalvaCampi(TFileBinario& f) const {
  // Slots 1..30, each the home choice then the away choice, one byte each.
  std::uint8_t b[60];
  // Slot i's home flag goes to byte 2i-2 and its away flag to 2i-1: slot 1 uses bytes 0 and 1,
  // slot 30 uses bytes 58 and 59. CaricaCampi reads them back in the same layout.
  for (std::size_t i = 1; i <= 30; ++i) {
    b[2 * i - 2] = Squadre[i].Casa ? 1 : 0;
    b[2 * i - 1] = Squadre[i].FuoriCasa ? 1 : 0;
  }
  return f.Scrivi(b, sizeof b);
}

bool T_PuntiSquadra::CaricaCampi(TFileBinario& f) {
  std::uint8_t b[60];
  // A failed read returns before any slot changes, so Squadre keeps its old choices. Any nonzero
  // byte reads as chosen.
  if (!f.Leggi(b, sizeof b)) return false;
  for (std::size_t i = 1; i <= 30; ++i) {
    Squadre[i].Casa = b[2 * i - 2] != 0;
    Squadre[i].FuoriCasa = b[2 * i - 1] != 0;
  }
  return true;
}

void T_PuntiSquadra::CopiaCampi(const T_CondizioneMisure& s) {
  // The cast on a reference throws std::bad_cast when s is not a T_PuntiSquadra.
  Squadre = dynamic_cast<const T_PuntiSquadra&>(s).Squadre;
}

// ---------------------------------------------------------------------------
// Valori

T_CondValori::T_CondValori(T_GestoreCondizionamenti& g) : T_CondValori(g, 36, "Valori") {}

// The protected form lets T_Percentuali reuse everything under its own code and name. The interval
// set takes the condition's name and the manager's link object.
T_CondValori::T_CondValori(T_GestoreCondizionamenti& g, std::uint8_t codice, std::string nome)
    : T_Cond_Common(g, codice, nome), ValoriAmmessi(nome, &g, g.Link()) {}

const T_Valori& T_CondValori::Figure(const T_Valori* delSistema) const {
  // Without a system every figure is 0.
  static const T_Valori nessuna{};
  // The empty table is a function-local static, so the returned reference stays valid for the
  // whole program.
  return delSistema != nullptr ? *delSistema : nessuna;
}

// valori is reset first, so the result depends on the column alone. With slots 2 and 5 chosen, a
// "1" on slot 2 worth 1.5 and an "X" on slot 5 worth 2 give 3.5.
void T_CondValori::AnalizzaColonna(const T_Colonna& col, double& valori) const {
  const T_Valori& v = Figure(LocCondizionamenti().Ambiente().Valori());
  valori = 0;
  for (std::size_t i = 1; i <= 20; ++i) {
    if (!Partite[i]) continue;
    switch (col.Segni[i]) {
      case kSegno1:
        valori += v[i].Segno1;
        break;
      case kSegnoX:
        valori += v[i].SegnoX;
        break;
      case kSegno2:
        valori += v[i].Segno2;
        break;
      default:  // not played, or several signs: nothing to add
        break;
    }
  }
}

// A negative answer from CercaFascia means no interval holds v. With 4 intervals, a value outside
// all of them gets index 4, a bucket of its own just past the last interval.
int T_CondValori::IndiceStatistico(double v) const {
  const int i = ValoriAmmessi.CercaFascia(v);
  return i >= 0 ? i : ValoriAmmessi.NumeroDiIntervalli;
}

bool T_CondValori::ColonnaValida() {
  // Real-valued measures take no part in TRA groups or twins.
  double v = 0;
  // The measure is computed again from the work column on every call, so the manager must set
  // ColonnaLavoro first, as VerificaCondizioni does.
  AnalizzaColonna(ColonnaLavoro(), v);
  return ValoriAmmessi.VerificaPunteggio(v);
}

void T_CondValori::DebugColonna() {
  double v = 0;
  AnalizzaColonna(ColonnaLavoro(), v);
  ValoriAmmessi.DebugPunteggio(nullptr, nullptr, this, v);
}

void T_CondValori::EsameSingolo() {
  double v = 0;
  AnalizzaColonna(ColonnaLavoro(), v);
  const int indice = IndiceStatistico(v);
  // Every examined column is counted here, whatever the verdict.
  AnalisiStatisticaValori.AggiungePunteggio(indice, 0, false);
  // Accepted as the verdict would, but without charging the links: a value in
  // a recovery interval counts as accepted.
  bool accettato = !ValoriAmmessi.Usato;
  // With the set in use, a value outside every interval, or in an interval whose Stato is 0, is
  // left out of the accepted table.
  if (!accettato) {
    const int i = ValoriAmmessi.CercaFascia(v);
    accettato = i >= 0 && ValoriAmmessi.Dati[static_cast<std::size_t>(i)].Stato != 0;
  }
  if (accettato) AnalisiStatisticaValoricond.AggiungePunteggio(indice, 0, false);
}

void T_CondValori::ResetColonneEsaminate() {
  // Both tables start again from zero with the current number of intervals, ready for EsameSingolo
  // to add to them.
  AnalisiStatisticaValori.Inizializza(ValoriAmmessi.NumeroDiIntervalli);
  AnalisiStatisticaValoricond.Inizializza(ValoriAmmessi.NumeroDiIntervalli);
}

void T_CondValori::AnalizzaArchivio() {
  T_GestoreCondizionamenti& g = LocCondizionamenti();
  // Only the table of all columns is rebuilt; the accepted table is left as it was. With no
  // archive or no contest class, the table stays empty.
  AnalisiStatisticaValori.Inizializza(ValoriAmmessi.NumeroDiIntervalli);
  const T_ArchivioColonne* archivio = g.Ambiente().Archivio();
  const T_RicercaConcorso* classe = g.Ambiente().ClasseDiConcorsi();
  if (archivio == nullptr || classe == nullptr) return;
  for (int k = 0; k < archivio->NumeroDiConcorsi(); ++k) {
    // Contests that the class rejects are skipped.
    if (!classe->ConcorsoAccettato(archivio->Concorso(k))) continue;
    double v = 0;
    AnalizzaColonna(archivio->ColonnaMascherata(k), v);
    AnalisiStatisticaValori.AggiungePunteggio(IndiceStatistico(v), 0, true);
  }
}

void T_CondValori::AnalizzaSistema() {
  T_GestoreCondizionamenti& g = LocCondizionamenti();
  // Only the accepted table is rebuilt, by walking the development's list from First until Next is
  // null. With no list, the table stays empty.
  AnalisiStatisticaValoricond.Inizializza(ValoriAmmessi.NumeroDiIntervalli);
  const T_GestoreListaColonne* lista = g.Ambiente().ListaColonne();
  if (lista == nullptr) return;
  for (T_ListaColonne p = lista->First; p != nullptr; p = p->Next) {
    double v = 0;
    AnalizzaColonna(p->Col, v);
    AnalisiStatisticaValoricond.AggiungePunteggio(IndiceStatistico(v), 0, false);
  }
}

bool T_CondValori::IgnoratoInArchivio(const T_InfoSistema& info) const {
  // T_Percentuali overrides this to read IgnoraPercentuali instead.
  return info.IgnoraValori;
}

void T_CondValori::ImpostaCampiUtilizzati() {
  // Utilizzato follows the interval set's usage once it has been set from Attivo. When the
  // statistics settings are null, nothing is ignored.
  ValoriAmmessi.ImpostaUsato(Attivo);
  Utilizzato = ValoriAmmessi.Usato;
  // Past contests were not played with this forecast's figures: the archive
  // examination may leave the condition out.
  const T_GestoreCondizionamenti& g = LocCondizionamenti();
  if (Utilizzato && g.IsArchivio) {
    const T_InfoSistema* info = g.Ambiente().InfoStatistiche();
    if (info != nullptr && IgnoratoInArchivio(*info)) Utilizzato = false;
  }
}

void T_CondValori::AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr, char link,
                                   int /*tra*/) {
  // Interval sets take part in link searches only, here without a label.
  if (isLink) ValoriAmmessi.AggiungiLink(esame, link, ptr, "");
}

bool T_CondValori::Salva(TFileBinario& f) const {
  std::uint8_t b[30];
  for (std::size_t i = 1; i <= 30; ++i) b[i - 1] = Partite[i] ? 1 : 0;
  // The file holds the base fields, then the intervals, then one byte per slot (slot i at b[i-1]).
  // Carica must read them in this order. The && stops at the first failed write.
  return T_Cond_Common::Salva(f) && ValoriAmmessi.Salva(f) && f.Scrivi(b, sizeof b);
}

bool T_CondValori::Carica(TFileBinario& f) {
  // A failure partway leaves the fields read so far already changed.
  if (!T_Cond_Common::Carica(f) || !ValoriAmmessi.Carica(f)) return false;
  std::uint8_t b[30];
  if (!f.Leggi(b, sizeof b)) return false;
  for (std::size_t i = 1; i <= 30; ++i) Partite[i] = b[i - 1] != 0;
  return true;
}

void T_CondValori::Copia(const T_Cond_Common& s) {
  // Copying onto itself returns at once. The cast throws std::bad_cast unless s is a T_CondValori
  // or a class derived from it.
  if (&s == this) return;
  T_Cond_Common::Copia(s);
  const auto& v = dynamic_cast<const T_CondValori&>(s);
  ValoriAmmessi.Copia(v.ValoriAmmessi);
  Partite = v.Partite;
}

// ---------------------------------------------------------------------------
// Percentuali

T_Percentuali::T_Percentuali(T_GestoreCondizionamenti& g) : T_CondValori(g, 37, "Percentuali") {}

// With slots 1 and 3 chosen, a "1" at 50 and a "2" at 40 give 100*50/100=50, then 50*40/100=20. A
// chosen slot with several signs leaves the product as it is but still counts as chosen, so such
// slots alone give 100.
void T_Percentuali::AnalizzaColonna(const T_Colonna& col, double& percentuale) const {
  const T_Valori& p = Figure(LocCondizionamenti().Ambiente().Picchetto());
  percentuale = 100.0;
  bool scelte = false;
  for (std::size_t i = 1; i <= 20; ++i) {
    if (!Partite[i]) continue;
    scelte = true;
    // The probability of this sign, in percent, times what came before.
    switch (col.Segni[i]) {
      case kSegno1:
        percentuale = percentuale * p[i].Segno1 / 100;
        break;
      case kSegnoX:
        percentuale = percentuale * p[i].SegnoX / 100;
        break;
      case kSegno2:
        percentuale = percentuale * p[i].Segno2 / 100;
        break;
      default:  // not played, or several signs: no factor
        break;
    }
  }
  // With no match chosen there is nothing to weigh.
  if (!scelte) percentuale = 0;
}

bool T_Percentuali::IgnoratoInArchivio(const T_InfoSistema& info) const {
  return info.IgnoraPercentuali;
}

// ---------------------------------------------------------------------------
// Groups

T_GestoreListaVA::T_GestoreListaVA(T_GestoreCondizionamenti& g)
    : T_CondizionatoreMultiplo(g, 8, "Gruppo Valori") {}

void T_GestoreListaVA::Inizializza() {
  // Code and name are set again after the base step, so the group keeps code 8 and its own name.
  // The other two groups do the same with codes 9 and 10.
  T_CondizionatoreMultiplo::Inizializza();
  Codice = 8;
  Nome = "Gruppo Valori";
}

T_GestoreListaPE::T_GestoreListaPE(T_GestoreCondizionamenti& g)
    : T_CondizionatoreMultiplo(g, 9, "Gruppo Percentuali") {}

void T_GestoreListaPE::Inizializza() {
  T_CondizionatoreMultiplo::Inizializza();
  Codice = 9;
  Nome = "Gruppo Percentuali";
}

T_GestoreListaPS::T_GestoreListaPS(T_GestoreCondizionamenti& g)
    : T_CondizionatoreMultiplo(g, 10, "Gruppo Punti SquadraPartita") {}

void T_GestoreListaPS::Inizializza() {
  T_CondizionatoreMultiplo::Inizializza();
  Codice = 10;
  Nome = "Gruppo Punti SquadraPartita";
}

}  // namespace calvendo
