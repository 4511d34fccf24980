// The conditions that compare a column with something outside the forecast:
// how long its signs have been absent from the archive (delays and IC), how
// many signs it repeats of the winning columns of earlier contests, and how
// many of its marks meet a reference column chosen by the user.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "archive/FrequenzeRitardi.h"
#include "conditions/CondizioneMisure.h"
#include "conditions/ListaCondizioni.h"
#include "conditions/Punteggio.h"
#include "conditions/PunteggioInt.h"
#include "model/TestoCorto.h"
#include "model/Vettore.h"

namespace calvendo {

class T_ArchivioColonne;

// Code 13, "Somme Ritardi e IC". For every played sign of the column, the
// current delay of that sign at that position (contests of the statistics
// window since it last won there) and its convenience index IC are summed;
// both sums must fall in accepted intervals.
class T_Ritardi_IC final : public T_Cond_Common {
 public:
  explicit T_Ritardi_IC(T_GestoreCondizionamenti& g);

  T_PunteggioInt_Common SommaRitardi;  // "Somma Ritardi"
  T_PunteggioInt_Common SommaIC;       // "Somma IC"
  // Statistics over the index of the interval holding each sum (the number
  // of intervals when none holds it).
  T_FrequenzeRitardi AnalisiStatisticaSommaRitardiCond;
  T_FrequenzeRitardi AnalisiStatisticaSommaRitardi;
  T_FrequenzeRitardi AnalisiStatisticaSommaICCond;
  T_FrequenzeRitardi AnalisiStatisticaSommaIC;
  // One tracker per sign slot over the sign values 0..4, rebuilt from the
  // archive at every preparation.
  TVettore1<T_FrequenzeRitardi, 20> FreqRitSegni;

  // Feeds the per-slot trackers with the winning signs of contest nConc.
  void AggiornaFreqRit(int nConc);
  // Rebuilds the per-slot trackers from the contests of the statistics window.
  void RicostruisciFreqRit();
  // The sums over the played signs of col; with tutto false only the sums
  // whose sets are in use are computed (the others are left 0).
  void AnalizzaColonna(const T_Colonna& col, bool tutto, double& icTot, int& sRit) const;

  bool ColonnaValida() override;
  void DebugColonna() override;
  void EsameSingolo() override;
  void AnalizzaArchivio() override;
  void AnalizzaSistema() override;
  void ResetColonneEsaminate() override;
  void ImpostaCampiUtilizzati() override;
  void AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr, char link,
                       int tra) override;
  bool Salva(TFileBinario& f) const override;
  bool Carica(TFileBinario& f) override;
  void Copia(const T_Cond_Common& s) override;

 private:
  void InizializzaFreqRit();
};

// Code 41, element of "Gruppo Ripetizioni": the signs the column repeats of
// the winning columns of chosen earlier contests. Each contest is judged on
// its own ("Ripetizioni", with the longest run of repeated signs), or the
// repetitions over all of them are summed ("Somma delle Ripetizioni").
class T_Ripetizioni final : public T_Cond_Common {
 public:
  explicit T_Ripetizioni(T_GestoreCondizionamenti& g);

  T_Punteggio Punti;            // "Ripetizioni": 0..12, with consecutives
  T_PunteggioInt_Common Somma;  // "Somma delle Ripetizioni"
  bool TipoSomma = false;       // judge the sum over the contests instead of each one
  T_FrequenzeRitardi AnalisiStatisticaPuntiCond;
  T_FrequenzeRitardi AnalisiStatisticaPunti;
  // Distances back into the archive, ascending; 1 = the latest contest.
  std::vector<std::int32_t> ConcorsiPrecedenti{1};

  // Repetitions (pt) and longest run of them (cs) against the contest
  // numConcPrec before the reference point concInArchivio (an archive index:
  // the number of contests when judging, so that distance 1 is the latest);
  // a distance beyond the oldest contest compares with the oldest.
  void AnalizzaColonnaPunti(const T_Colonna& col, int concInArchivio, int& cs, int& pt,
                            int numConcPrec) const;
  // Repetitions summed over every distance that reaches a contest.
  void AnalizzaColonnaSomma(const T_Colonna& col, int concInArchivio, int& somma) const;

  bool ColonnaValida() override;
  void DebugColonna() override;
  void EsameSingolo() override;
  void AnalizzaArchivio() override;
  void AnalizzaSistema() override;
  void ResetColonneEsaminate() override;
  void ImpostaCampiUtilizzati() override;
  void ImpostaNomeEsteso(std::string_view path) override;
  void AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr, char link,
                       int tra) override;
  bool Salva(TFileBinario& f) const override;
  bool Carica(TFileBinario& f) override;
  void Copia(const T_Cond_Common& s) override;

 private:
  // The reference point in the archive: diModo, the one of the caller's
  // mode, or the contest a Punti Tra analysis of the archive is measuring.
  int Base(int diModo) const;
  // Feeds the statistics with the work column against reference point base:
  // the "all" tracker when given, the accepted one when given (every column
  // when no "all" tracker is fed, else only the columns the set accepts).
  void Alimenta(int base, T_FrequenzeRitardi* tutti, T_FrequenzeRitardi* accettati, bool usaRit);
};

// Code 39, element of "Gr. Colonne Filtro": the marks of the column that
// meet a reference column (one or more signs per match, one or more exact
// results), and the longest run of such hits.
class T_ColonnaFiltro final : public T_CondizioneMisure {
 public:
  explicit T_ColonnaFiltro(T_GestoreCondizionamenti& g);

  T_Colonna Colonna{};          // the reference column; empty at creation
  TTestoCorto<30> Etichetta{};  // optional label
  T_Punteggio& Punti() { return Set(0); }
  const T_Punteggio& Punti() const { return Set(0); }
  T_FrequenzeRitardi& AnalisiStatistica() { return Voce(0).Tutti; }
  T_FrequenzeRitardi& AnalisiStatisticaCond() { return Voce(0).Accettati; }

  // Hits (pt) over the 20 sign slots and the 10 result slots, and the
  // longest run of hits (ptCons) over the slots the reference plays.
  void AnalizzaColonna(const T_Colonna& col, bool tutto, int& ptCons, int& pt) const;
  void Misura(bool tutto, std::span<TMisura> m) const override;
  void ImpostaCampiUtilizzati() override;
  // Its record has no Attivo in the head: code, the set, the reference
  // column, Attivo, the label.
  bool Salva(TFileBinario& f) const override;
  bool Carica(TFileBinario& f) override;

 protected:
  void CopiaCampi(const T_CondizioneMisure& s) override;
};

// Code 5 "Gruppo Ripetizioni" and code 11 "Gr. Colonne Filtro".
class T_GestoreListaRI final : public T_CondizionatoreMultiplo {
 public:
  explicit T_GestoreListaRI(T_GestoreCondizionamenti& g);
  void Inizializza() override;
};

class T_GestoreListaCF final : public T_CondizionatoreMultiplo {
 public:
  explicit T_GestoreListaCF(T_GestoreCondizionamenti& g);
  void Inizializza() override;
};

// Registration: see conditions/Registrazioni.h.

}  // namespace calvendo
