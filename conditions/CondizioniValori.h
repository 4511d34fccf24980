// The conditions that weigh the signs of a column with figures the user
// attached to the matches of the forecast:
//
// - "Punti Squadra" counts the league points chosen teams would earn with the
//   column's signs (3 for a win, 1 for a draw);
// - "Valori" sums the values the user gave to the played sign of chosen
//   matches;
// - "Percentuali" multiplies the percentages the user gave to the played sign
//   of chosen matches: the probability, in percent, of the column's signs on
//   those matches.
//
// Each is an element of its own group: "Gruppo Punti SquadraPartita",
// "Gruppo Valori" and "Gruppo Percentuali".
#pragma once

#include "archive/FrequenzeRitardi.h"
#include "conditions/CondizioneMisure.h"
#include "conditions/ListaCondizioni.h"
#include "conditions/PunteggioInt.h"
#include "model/ArrayPartite.h"

namespace calvendo {

class T_InfoSistema;

// Code 42, element of "Gruppo Punti SquadraPartita": the points that the
// chosen teams earn. A team chosen at home earns 3 with "1" and 1 with "X";
// a team chosen away earns 1 with "X" and 3 with "2".
class T_PuntiSquadra final : public T_CondizioneMisure {
 public:
  explicit T_PuntiSquadra(T_GestoreCondizionamenti& g);

  // Slot by slot (1-30): the home team, the away team of that match is chosen.
  T_ListaSquadre Squadre{};

  // "Punti": values 0..36, no consecutives.
  T_Punteggio& Punteggi() { return Set(0); }
  const T_Punteggio& Punteggi() const { return Set(0); }
  // The statistics of every examined column and of the accepted ones.
  T_FrequenzeRitardi& AnalisiStatisticaPuntiSquadra() { return Voce(0).Tutti; }
  T_FrequenzeRitardi& AnalisiStatisticaPuntiSquadraCond() { return Voce(0).Accettati; }

  int AnalizzaColonna(const T_Colonna& col) const;
  void Misura(bool tutto, std::span<TMisura> m) const override;

 protected:
  bool SalvaCampi(TFileBinario& f) const override;
  bool CaricaCampi(TFileBinario& f) override;
  void CopiaCampi(const T_CondizioneMisure& s) override;
};

// Code 36, element of "Gruppo Valori": the sum of the values of the played
// signs over the chosen matches, judged by intervals.
class T_CondValori : public T_Cond_Common {
 public:
  explicit T_CondValori(T_GestoreCondizionamenti& g);

  T_PunteggioInt_Common ValoriAmmessi;  // "Valori" ("Percentuali" in T_Percentuali)
  T_ListaPartite Partite{};             // slot by slot (1-30): the match takes part
  // Over interval indices: the index of the interval holding the measure, the
  // number of intervals when none holds it.
  T_FrequenzeRitardi AnalisiStatisticaValoricond;  // accepted columns
  T_FrequenzeRitardi AnalisiStatisticaValori;      // every examined column

  // The measure of a column.
  virtual void AnalizzaColonna(const T_Colonna& col, double& valori) const;

  // The statistics index of a measure: the interval holding it, or the
  // number of intervals.
  int IndiceStatistico(double v) const;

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

 protected:
  T_CondValori(T_GestoreCondizionamenti& g, std::uint8_t codice, std::string nome);
  // The figures of the forecast the measure reads (never null).
  const T_Valori& Figure(const T_Valori* delSistema) const;
  // The statistics settings tell the archive examination to leave this kind out.
  virtual bool IgnoratoInArchivio(const T_InfoSistema& info) const;
};

// Code 37, element of "Gruppo Percentuali": the product of the percentages of
// the played signs over the chosen matches, as a percentage.
class T_Percentuali final : public T_CondValori {
 public:
  explicit T_Percentuali(T_GestoreCondizionamenti& g);

  void AnalizzaColonna(const T_Colonna& col, double& percentuale) const override;

 protected:
  bool IgnoratoInArchivio(const T_InfoSistema& info) const override;
};

// Code 8 "Gruppo Valori", code 9 "Gruppo Percentuali", code 10 "Gruppo Punti
// SquadraPartita".
class T_GestoreListaVA final : public T_CondizionatoreMultiplo {
 public:
  explicit T_GestoreListaVA(T_GestoreCondizionamenti& g);
  void Inizializza() override;
};

class T_GestoreListaPE final : public T_CondizionatoreMultiplo {
 public:
  explicit T_GestoreListaPE(T_GestoreCondizionamenti& g);
  void Inizializza() override;
};

class T_GestoreListaPS final : public T_CondizionatoreMultiplo {
 public:
  explicit T_GestoreListaPS(T_GestoreCondizionamenti& g);
  void Inizializza() override;
};

// Registration: see conditions/Registrazioni.h.

}  // namespace calvendo
