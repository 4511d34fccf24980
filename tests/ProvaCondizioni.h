// Condition classes for the tests of the condition engine.
//
// The program's own condition kinds are built on the engine family by family;
// these small stand-ins take their places (same codes, same names) and behave
// as every condition must: they measure the work column, feed the TRA and
// twin counters, judge with their score sets in a fixed order, explain a
// column, report their sets to the usage searches, copy themselves and keep
// the record layout "head, own fields, score sets".
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "conditions/Condizionamenti.h"
#include "conditions/Gestore.h"
#include "conditions/ListaCondizioni.h"
#include "conditions/Punteggio.h"
#include "conditions/PunteggioInt.h"

namespace calvendo::test {

// The twelve sign matches (positions 1-6, then 11-16) read as one sequence:
// how many carry the sign and the longest run of consecutive ones that do.
void MisuraSegni(const T_Colonna& c, std::uint8_t segno, int& numero, int& consecutivi);
// A column from the signs of matches 1-12 ("1", "X", "2", "." not played),
// with the first outcome on matches 13-15.
T_Colonna ColonnaSegni(std::string_view segni);

// The share of the played sign matches marked "2" (0 when none is played).
double QuotaSegni2(const T_Colonna& c);

// Counts one sign ("1", "X" or "2") with its longest run: score set "Punti",
// values 0..12 with a consecutives part. Record: head, sign byte, "Punti".
class TProvaSegni : public T_Cond_Common {
 public:
  TProvaSegni(T_GestoreCondizionamenti& gestore, std::uint8_t codice, std::string nome,
              std::uint8_t segno);

  std::uint8_t Segno;
  T_Punteggio Punti;

  bool ColonnaValida() override;
  void DebugColonna() override;
  void ImpostaCampiUtilizzati() override;
  bool Salva(TFileBinario& f) const override;
  bool Carica(TFileBinario& f) override;
  void Copia(const T_Cond_Common& s) override;
  void AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr, char link,
                       int tra) override;
};

// The share of "2" signs as a real, judged by the interval set "Quota 2".
// Record: head, the interval set.
class TProvaQuota : public T_Cond_Common {
 public:
  TProvaQuota(T_GestoreCondizionamenti& gestore, std::uint8_t codice, std::string nome);

  T_PunteggioInt_Common Quota;

  bool ColonnaValida() override;
  void DebugColonna() override;
  void ImpostaCampiUtilizzati() override;
  bool Salva(TFileBinario& f) const override;
  bool Carica(TFileBinario& f) override;
  void Copia(const T_Cond_Common& s) override;
  void AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr, char link,
                       int tra) override;
};

// The sum of TRA group Gruppo (index 17): it only reads the counters that
// the conditions before it filled. Record: head, group byte, "Somma".
class TProvaPuntiTra : public T_Cond_Common {
 public:
  TProvaPuntiTra(T_GestoreCondizionamenti& gestore, std::uint8_t codice, std::string nome);

  std::uint8_t Gruppo = 1;
  T_Punteggio Somma;

  int Misura() const;
  bool ColonnaValida() override;
  void DebugColonna() override;
  void ImpostaCampiUtilizzati() override;
  bool Salva(TFileBinario& f) const override;
  bool Carica(TFileBinario& f) override;
  void Copia(const T_Cond_Common& s) override;
  void AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr, char link,
                       int tra) override;
};

// Element of the twins group (code 40): the largest number of sets of TRA
// group Gruppo that measured one same value. Record: head, group byte,
// "Gemelli".
class TProvaGemello : public T_Cond_Common {
 public:
  TProvaGemello(T_GestoreCondizionamenti& gestore, std::uint8_t codice, std::string nome);

  std::uint8_t Gruppo = 1;
  T_Punteggio Gemelli;

  int Misura() const;
  bool ColonnaValida() override;
  void DebugColonna() override;
  void ImpostaCampiUtilizzati() override;
  bool Salva(TFileBinario& f) const override;
  bool Carica(TFileBinario& f) override;
  void Copia(const T_Cond_Common& s) override;
  void AggiungiLinkTra(TEsameTraLink& esame, bool isLink, T_Cond_Common* ptr, char link,
                       int tra) override;
};

// A group condition: the engine's list evaluation, nothing of its own.
class TProvaGruppo : public T_CondizionatoreMultiplo {
 public:
  using T_CondizionatoreMultiplo::T_CondizionatoreMultiplo;
};

// Codes 1..17 and 35..42, except those in senza (their slot stays empty).
TFabbricaCondizioni FabbricaProva(std::initializer_list<std::uint8_t> senza = {});

// A system's manager, links and super links over the test classes.
struct TSistemaProva {
  explicit TSistemaProva(std::initializer_list<std::uint8_t> senza = {})
      : Fabbrica(FabbricaProva(senza)), S(Ambiente, Fabbrica) {}
  TFabbricaCondizioni Fabbrica;
  TAmbienteCondizioniFisso Ambiente;
  TCondizionamenti S;
};

// The conditions' section followed by the links' block and the super links'
// block, as the system file holds them one after the other.
bool SalvaSezione(const TCondizionamenti& s, TFileBinario& f, std::string* errore = nullptr);
bool CaricaSezione(TCondizionamenti& s, TFileBinario& f);

// Fills a system with a bit of everything a section can hold: score sets
// with recoveries, consecutives and TRA groups, intervals, groups with
// elements, link totals and two super links.
void RiempiEsempio(TCondizionamenti& s);

std::vector<std::uint8_t> ByteDelFile(const std::filesystem::path& percorso);
void ScriviByte(const std::filesystem::path& percorso, const std::vector<std::uint8_t>& dati);

// The condition at an index of the fixed list, as its test class.
template <class T>
T& Cond(T_GestoreCondizionamenti& g, int indice) {
  return dynamic_cast<T&>(*g.ListaCondizioni.at(static_cast<std::size_t>(indice)));
}

// Sets the states of a run of values of a part at once.
void Imposta(T_Punteggio_Common& p, bool pt, int da, int a, std::uint8_t stato,
             std::uint8_t livello = 0);

}  // namespace calvendo::test
