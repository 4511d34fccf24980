/*
 * Builds the example data the fuzz targets load and save: columns from sign strings, a seeded
 * pseudo-random archive, a preset library, a Quadro holding a nested Quadro, and conditions placed
 * at the manager's fixed indices and groups, together with links and super links. TDintorni
 * gathers once per process the archive, window, info, system values and reference columns, and
 * writes the preset library to the work folder; Collega wires them into a condition environment.
 * UsaCondizioni drives a prepared manager through checks, debug output and each condition's
 * analyses.
 */
#include "fuzz/Esempi.h"

#include <memory>
#include <string>

#include "archive/Concorso.h"
#include "conditions/CondizioniArchivio.h"
#include "conditions/CondizioniSegni.h"
#include "conditions/CondizioniValori.h"
#include "fuzz/Banco.h"
#include "model/Data.h"

namespace calvendo::fuzz {

// Reads up to 12 characters onto kPosizioniPartite in order. Any character other than '1', 'X' or
// '2', such as '.', leaves that position empty, and extra characters are ignored. The same
// risultato mask goes to Risultati indices 1 to 3.
T_Colonna Colonna(std::string_view segni, int risultato) {
  T_Colonna c{};
  for (std::size_t i = 0; i < 12 && i < segni.size(); ++i) {
    const int pos = kPosizioniPartite[i];
    const char s = segni[i];
    c.Segni[pos] = s == '1' ? kSegno1 : s == 'X' ? kSegnoX : s == '2' ? kSegno2 : 0;
  }
  for (int pos = 21; pos <= 23; ++pos) {
    c.Risultati[pos - 20] = static_cast<std::uint16_t>(MascheraDiIndice(risultato));
  }
  return c;
}

// A linear congruential generator driven only by seme, so the same seed always gives the same
// archive. prossimo(n) takes the upper bits and returns 0 to n-1. Contests are seven days apart,
// and Numero restarts at 1 whenever the year changes.
void ArchivioInventato(T_ArchivioColonne& a, int concorsi, std::uint32_t seme) {
  std::uint32_t x = seme;
  auto prossimo = [&x](std::uint32_t n) {
    x = x * 1664525u + 1013904223u;
    return (x >> 16) % n;
  };
  const double primo = DataDaGiorno(2021, 1, 3);
  int anno = 0;
  int numero = 0;
  for (int i = 0; i < concorsi; ++i) {
    T_Concorso k;
    k.Data = primo + 7.0 * i;
    if (AnnoDiData(k.Data) != anno) {
      anno = AnnoDiData(k.Data);
      numero = 0;
    }
    k.Numero = static_cast<std::uint8_t>(++numero);
    for (int partita = 1; partita <= kNumeroPartite; ++partita) {
      const int pos = PosizioneDiPartita(partita);
      const auto casa = static_cast<std::uint8_t>(prossimo(4));
      const auto fuori = static_cast<std::uint8_t>(prossimo(4));
      T_PartitaConcorso& p = k.Schedina[pos];
      p.SquadraCasa.Imposta("Casa " + std::to_string(partita));
      p.SquadraFuori.Imposta("Ospite " + std::to_string(partita));
      p.GolCasa = casa;
      p.GolFuori = fuori;
      p.GolPresenti = 1;
      if (partita <= 12) {
        // Signs come from the goals, for example 2-1 gives kSegno1 and 1-1 gives kSegnoX. Matches
        // beyond the twelfth store the exact-score outcome instead.
        k.Colonna.Segni[pos] = casa > fuori ? kSegno1 : casa == fuori ? kSegnoX : kSegno2;
      } else {
        k.Colonna.Risultati[pos - 20] =
            static_cast<std::uint16_t>(MascheraDiIndice(CodiceRisultato(casa, fuori)));
      }
    }
    k.Quote.Montepremi = 1000000.0 + 1000.0 * i;
    k.Quote.Quota = 25000.5;
    k.Quote.Vincitori = static_cast<std::int32_t>(prossimo(5));
    a.Inserisci(k);
  }
}

namespace {

// The reference dynamic_cast throws std::bad_cast when the fixed index holds another class.
template <class T>
T& Condizione(T_GestoreCondizionamenti& g, int indice) {
  return dynamic_cast<T&>(*g.ListaCondizioni[static_cast<std::size_t>(indice)]);
}

// Richiedi aborts when the factory gives null or an object of another class. The checked pointer
// is then released into a unique_ptr<T>, so ownership moves without a second object.
template <class T>
std::unique_ptr<T> Nuova(T_GestoreCondizionamenti& g, std::uint8_t codice) {
  auto c = g.Codice2PtrAllocato(codice);
  Richiedi(dynamic_cast<T*>(c.get()) != nullptr, "the factory has no class for a code");
  return std::unique_ptr<T>(static_cast<T*>(c.release()));
}

// The group index must hold a T_CondizionatoreMultiplo, which then owns the element.
void Aggiungi(T_GestoreCondizionamenti& g, int gruppo, std::unique_ptr<T_Cond_Common> e) {
  Condizione<T_CondizionatoreMultiplo>(g, gruppo).Lista.AggiungeCondizione(std::move(e));
}

// Appends after the intervals already set and counts it. By default the new interval has stato 1
// and livello 0.
void Intervallo(T_PunteggioInt_Common& set, double min, double max, std::int16_t stato = 1,
                std::int16_t livello = 0) {
  set.Dati[static_cast<std::size_t>(set.NumeroDiIntervalli)] = {min, max, stato, livello};
  ++set.NumeroDiIntervalli;
}

// Accepts every value from da to a, both ends included.
void Accetta(T_Punteggio& set, int da, int a) {
  for (int v = da; v <= a; ++v) set.ImpostaStato(true, v, kAccettato);
}

std::unique_ptr<T_NumeroDiSegni> NumeroDiSegni(T_GestoreCondizionamenti& g, int segno, int da,
                                               int a) {
  auto ns = Nuova<T_NumeroDiSegni>(g, 1);
  Accetta(ns->Quantita(segno), da, a);
  return ns;
}

std::unique_ptr<T_Sequela> Sequela(T_GestoreCondizionamenti& g) {
  auto sq = Nuova<T_Sequela>(g, 35);
  sq->Tipo = 1;
  sq->Lunghezza = 2;
  sq->Sequela.Segni[1] = kSegno1;
  sq->Sequela.Segni[2] = kSegno2;
  Accetta(sq->Presenze(), 0, 2);
  return sq;
}

std::unique_ptr<T_CondValori> Valori(T_GestoreCondizionamenti& g) {
  auto v = Nuova<T_CondValori>(g, 36);
  for (int pos : {1, 2, 3, 4, 5, 6}) v->Partite[pos] = true;
  Intervallo(v->ValoriAmmessi, 100, 260);
  Intervallo(v->ValoriAmmessi, 60, 99.5, 2, 1);
  v->ValoriAmmessi.LinkCode = 'E';
  return v;
}

std::unique_ptr<T_ColonnaFiltro> Filtro(T_GestoreCondizionamenti& g) {
  auto f = Nuova<T_ColonnaFiltro>(g, 39);
  f->Colonna = Colonna("1X21X21X21X2", 3);
  f->Colonna.Segni[1] = kSegno1 | kSegnoX;
  f->Etichetta.Imposta("Filtro pi\xC3\xB9 stretto");
  Accetta(f->Punti(), 3, 9);
  return f;
}

// The sum form accepts sums from 4 to 16. The points form accepts 2 to 8, then puts 5 in recovery
// at level 2 and links its cs part to 'F'.
std::unique_ptr<T_Ripetizioni> Ripetizioni(T_GestoreCondizionamenti& g, bool somma) {
  auto r = Nuova<T_Ripetizioni>(g, 41);
  r->TipoSomma = somma;
  r->ConcorsiPrecedenti = {1, 3};
  if (somma) {
    Intervallo(r->Somma, 4, 16);
  } else {
    Accetta(r->Punti, 2, 8);
    r->Punti.ImpostaStato(false, 5, kRecupero, 2);
    r->Punti.Cs.LinkCode = 'F';
  }
  return r;
}

}  // namespace

void LibreriaEsempio(T_CondizioniPreset_Common& p) {
  T_GestoreCondizionamenti& g = p.LocCondizionamenti();
  // The list is cleared first, so a repeated call does not duplicate entries.
  p.Lista.clear();
  p.AggiungiVoce(NumeroDiSegni(g, 1, 2, 3), "Due o tre X", true);
  auto sc = Nuova<T_SegniConsecutivi>(g, 38);
  sc->Segno = kSegnoX;
  sc->NumSegni().ImpostaStato(true, 5, kAccettato);
  sc->Consecutivita().Campo = {2, 9};
  sc->Attivo = false;
  p.AggiungiVoce(std::move(sc), "Qualit\xC3\xA0 alta");
  p.AggiungiVoce(Sequela(g), "Sequela 12", true);
  p.AggiungiVoce(Valori(g), "Valori alti");
  p.AggiungiVoce(Filtro(g), "Filtro");
  p.AggiungiVoce(Ripetizioni(g, false), "Ripete il precedente");
  auto ds = Nuova<T_DistanzaSegni>(g, 14);
  ds->Segno(0, 0).ImpostaStato(true, 2, kRecupero, 1);
  ds->Segno(0, 0).Pt.LinkCode = 'C';
  p.AggiungiVoce(std::move(ds), "Distanza in recupero");
}

void QuadroEsempio(T_Quadro& q) {
  T_GestoreCondizionamenti& g = q.LocCondizionamenti();
  q.Lista.AggiungeCondizione(NumeroDiSegni(g, 0, 3, 6));
  auto si = Nuova<T_Simmetrie>(g, 3);
  Accetta(si->Totali(), 0, 4);
  q.Lista.AggiungeCondizione(std::move(si));
  // The nested Quadro uses the XOR preset and the outer one OR, so both presets are covered.
  auto interno = Nuova<T_Quadro>(g, kCodiceQuadro);
  interno->Lista.AggiungeCondizione(Sequela(g));
  interno->Lista.AggiungeCondizione(NumeroDiSegni(g, 2, 1, 5));
  interno->ImpostaPreset(T_Preset::rpXOR);
  interno->Commento = {"Quadro interno"};
  q.Lista.AggiungeCondizione(std::move(interno));
  q.Lista.AggiungeCondizione(Valori(g));
  q.Lista.AggiungeCondizione(Filtro(g));
  q.ImpostaPreset(T_Preset::rpOR);
  q.Accettate.ImpostaStato(false, 2, kRecupero, 1);
  q.Accettate.Cs.LinkCode = 'D';
  q.Commento = {"Quadro di prova", "", "con un commento pi\xC3\xB9 lungo"};
}

// Each fixed index must already hold the class named, or the cast throws. Group elements are
// appended with Aggiungi.
void CondizioniEsempio(TCondizionamenti& c) {
  T_GestoreCondizionamenti& g = c.Gestore;
  // Signs.
  auto& ns = Condizione<T_NumeroDiSegni>(g, 1);
  Accetta(ns.Quantita(0), 3, 5);
  ns.Quantita(1).ImpostaStato(true, 6, kRecupero, 2);
  ns.Quantita(1).Pt.LinkCode = 'D';
  ns.Quantita(0).Pt.TraCode = 2;
  auto& pd = Condizione<T_PariDispari>(g, 2);
  Accetta(pd.Dispari(), 1, 3);
  pd.Pari().Pt.TraCode = 2;
  auto& si = Condizione<T_Simmetrie>(g, 3);
  Accetta(si.TipoDirette(), 0, 3);
  si.TipoInverse().ImpostaStato(true, 4, kRecupero, 1);
  si.TipoInverse().Pt.LinkCode = 'E';
  auto& in = Condizione<T_Interruzioni>(g, 4);
  in.Globali().ImpostaStato(true, 7, kRecupero, 1);
  in.Globali().Pt.LinkCode = 'C';
  auto& ds = Condizione<T_DistanzaSegni>(g, 14);
  ds.Segno(2, 1).ImpostaStato(true, 4, kRecupero, 3);
  ds.Segno(2, 1).Pt.LinkCode = 'C';
  // Groups of the signs: consecutiveness and sequences.
  auto sc = Nuova<T_SegniConsecutivi>(g, 38);
  sc->Segno = kSegno2;
  Accetta(sc->Consecutivita(), 0, 2);
  Aggiungi(g, 6, std::move(sc));
  Aggiungi(g, 7, Sequela(g));
  // Archive: repetitions, reference columns, delays and IC.
  Aggiungi(g, 5, Ripetizioni(g, false));
  Aggiungi(g, 5, Ripetizioni(g, true));
  Aggiungi(g, 11, Filtro(g));
  auto& ric = Condizione<T_Ritardi_IC>(g, 13);
  Intervallo(ric.SommaRitardi, 0, 80);
  Intervallo(ric.SommaIC, 0, 30, 2, 3);
  ric.SommaIC.LinkCode = 'F';
  // Values, percentages, team points.
  Aggiungi(g, 8, Valori(g));
  auto pe = Nuova<T_Percentuali>(g, 37);
  for (int pos : {1, 2, 11, 12}) pe->Partite[pos] = true;
  Intervallo(pe->ValoriAmmessi, 0.5, 60);
  Aggiungi(g, 9, std::move(pe));
  auto ps = Nuova<T_PuntiSquadra>(g, 42);
  ps->Squadre[1].Casa = true;
  ps->Squadre[2].FuoriCasa = true;
  ps->Squadre[12].Casa = true;
  Accetta(ps->Punteggi(), 0, 6);
  Aggiungi(g, 10, std::move(ps));
  // The Quadro, the presets (the library of the documents folder), the TRA
  // sums and twins.
  QuadroEsempio(Condizione<T_Quadro>(g, kCodiceQuadro));
  auto& pr = Condizione<T_CondizioniPreset_Common>(g, kIndicePreset);
  // Entries alternate Stato 1 and 0 by position: 1, 0, 1, ...
  for (std::size_t i = 0; i < pr.Lista.size(); ++i) pr.Lista[i].Stato = i % 2 == 0 ? 1 : 0;
  pr.RelazioneAnd = false;
  pr.MinCondVer = 1;
  pr.MaxCondVer = 2;
  auto& tra = Condizione<T_PuntiTra>(g, kIndicePuntiTra);
  Intervallo(tra.PuntiAmmessi(2), 4, 9);
  Intervallo(tra.PuntiAmmessi(5), 0, 3, 2, 2);
  auto ge = Nuova<T_GemelliTra>(g, kCodiceGemelliTra);
  ge->GruppoTra = 2;
  ge->Punteggio = 3;
  Accetta(ge->Gemelli, 0, 2);
  Aggiungi(g, kIndiceGemelliTra, std::move(ge));
  // Condition 4 is configured and then switched off, so an inactive condition with settings is
  // covered too.
  g.ListaCondizioni[4]->Attivo = false;
  // Links, their totals, super links.
  for (char l : {'C', 'D', 'E', 'F'}) {
    // Each link accepts two error totals, l - 'C' and l - 'B'. For example, 'E' accepts 2 and 3.
    c.Link.Rec(l)->ErroriTotaliAmmessi.ImpostaStato(true, l - 'C', kAccettato);
    c.Link.Rec(l)->ErroriTotaliAmmessi.ImpostaStato(true, l - 'B', kAccettato);
  }
  c.Link.ErroriTotaliAmmessiLinks->ImpostaStato(true, 2, kAccettato);
  c.SuperLink.AggiungiSuperLink();
  c.SuperLink.ListaSuperLink[0]->Livelli.ImpostaStato(true, 3, kAccettato);
  c.SuperLink.ListaSuperLink[0]->LinkSelezionate[2] = true;
  c.SuperLink.ListaSuperLink[0]->LinkSelezionate[3] = true;
  c.SuperLink.ListaSuperLink[1]->Livelli.ImpostaStato(true, 1, kAccettato);
  c.SuperLink.ListaSuperLink[1]->ErroriAmmessi.ImpostaStato(true, 0, kAccettato);
  c.SuperLink.ListaSuperLink[1]->LinkSelezionate[4] = true;
}

// ---------------------------------------------------------------------------
// The surroundings

TDintorni::TDintorni() : Documenti(Cartella() / "documenti") {
  // Forty contests from seed 7.
  ArchivioInventato(Archivio, 40, 7);
  // Every sign and every outcome of the matches takes part.
  T_Colonna tutto{};
  for (int pos : kPosizioniPartite) tutto.ImpostaMaschera(pos, pos <= 20 ? 7u : 0xFFFFu);
  Archivio.ImpostaMaschera(tutto);
  Finestra.Anno = {2021, 2021};
  Finestra.Numero = {3, 52};
  Info.ClasseDiConcorsi = Finestra;
  Info.IgnoraColonneFiltro = false;
  Info.IgnoraRipetizioni = false;
  Info.IgnoraValori = false;
  Info.IgnoraPercentuali = false;
  Info.IgnoraSommaRitardiIC = false;
  for (int pos = 1; pos <= 20; ++pos) {
    if (!PosizioneConPartita(pos)) continue;
    // Only positions that hold a match get values. For example, position 4 gets {44, 30, 26} and
    // picchetto {50, 28, 22}.
    Valori[pos] = {40 + pos, 30, 30 - pos};
    Picchetto[pos] = {50, 30 - pos / 2, 20 + pos / 2};
  }
  for (const char* c : {"111XXX222111", "1X21X21X21X2", "X2X2X2X2X2X2", "2222XX111122"}) {
    Colonne.AggiungiColonna(Colonna(c, 4));
  }
  // The preset library every manager of the process reads at creation.
  std::filesystem::create_directories(Documenti);
  // A throwaway environment and manager exist only to build and save the library. It must be saved
  // before any other manager of the process is created, which Dintorni's first call ensures.
  TAmbienteCondizioniFisso amb;
  TCondizionamenti c(amb);
  auto& p = dynamic_cast<T_CondizioniPreset_Common&>(*c.Gestore.ListaCondizioni[kIndicePreset]);
  LibreriaEsempio(p);
  Richiedi(p.SalvaLista(Documenti / kNomeListaPreset), "cannot write the preset library");
}

// Stores pointers into this object, so the object must outlive the environment. Dintorni keeps it
// in a function-local static for the whole process. System values and picchetto already set by the
// caller are kept.
void TDintorni::Collega(TAmbienteCondizioniFisso& amb) const {
  amb.ArchivioConcorsi = &Archivio;
  amb.Classe = &Finestra;
  amb.Info = &Info;
  amb.Colonne = &Colonne;
  if (amb.ValoriSistema == nullptr) amb.ValoriSistema = &Valori;
  if (amb.PicchettoSistema == nullptr) amb.PicchettoSistema = &Picchetto;
  amb.Documenti = Documenti;
}

TDintorni& Dintorni() {
  static TDintorni d;
  return d;
}

void UsaCondizioni(T_GestoreCondizionamenti& g) {
  // Prepara runs before any check. The columns cover empty positions ('.'), a full row of X and a
  // double sign at position 3.
  g.Prepara();
  for (const char* c : {"111XXX222111", "1X21X21X21X2", "XXXXXXXXXXXX", "2222......11"}) {
    g.VerificaCondizioni(Colonna(c));
  }
  T_Colonna doppia = Colonna("1X2112XX2211", 5);
  doppia.Segni[3] = kSegno1 | kSegno2;
  g.VerificaCondizioni(doppia);
  g.DebugCondizioni(Colonna("1111XXXX2222"), true);
  g.DebugCondizioni(Colonna("12X12X......", 16), false);

  // The statistics windows, each on its condition.
  if (auto* tra = dynamic_cast<T_PuntiTra*>(g.ListaCondizioni[kIndicePuntiTra].get())) {
    tra->ImpostaStatistica(2);
  }
  for (auto& c : g.ListaCondizioni) {
    if (c == nullptr) continue;
    c->ResetColonneEsaminate();
    c->AnalizzaArchivio();
    c->AnalizzaSistema();
    // The work column is set before every EsameSingolo, so each condition examines the same
    // column.
    g.Contesto().ColonnaLavoro = Colonna("1X2X21X12X21", 2);
    c->EsameSingolo();
  }
  const IAmbienteCondizioni& amb = g.Ambiente();
  auto* pr = dynamic_cast<T_CondizioniPreset_Common*>(g.ListaCondizioni[kIndicePreset].get());
  // The preset analysis runs only when the condition, the archive and the contest class all exist.
  // It reads the archive through a T_ArchivioGenerico built on the current work column.
  if (pr != nullptr && amb.Archivio() != nullptr && amb.ClasseDiConcorsi() != nullptr) {
    T_ArchivioGenerico vista(*amb.Archivio(), *amb.ClasseDiConcorsi(), g.Contesto().ColonnaLavoro);
    pr->AnalizzaArchivioPreset(vista);
  }
}

}  // namespace calvendo::fuzz
