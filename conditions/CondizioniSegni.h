// The sign-pattern conditions: how many of each sign, the distances between
// equal signs, the parity of runs, symmetries, sign changes, the longest run
// of one sign when it occurs a given number of times, and sequences.
#pragma once

#include <array>

#include "conditions/CondizioneMisure.h"
#include "conditions/ListaCondizioni.h"
#include "conditions/MisureSegni.h"

namespace calvendo {

class TFabbricaCondizioni;

// Code 1: how many "1", "X", "2" and their longest runs.
class T_NumeroDiSegni final : public T_CondizioneMisure {
 public:
  explicit T_NumeroDiSegni(T_GestoreCondizionamenti& g);
  // "Segni 1", "Segni X", "Segni 2".
  T_Punteggio& Quantita(int i) { return Set(i); }
  void AnalizzaColonna(const T_Colonna& col, T_QSegni& pt, T_QSegni& cs) const {
    ContaSegni(col, pt, cs);
  }
  void Misura(bool tutto, std::span<TMisura> m) const override;
  bool VerdettoSoloDaiSegni() const override { return SenzaRecuperi(); }
};

// Code 14: smallest, largest and total distance between equal signs.
class T_DistanzaSegni final : public T_CondizioneMisure {
 public:
  explicit T_DistanzaSegni(T_GestoreCondizionamenti& g);
  // Sets of sign k (0 "1", 1 "X", 2 "2"): misura 0 "Minima", 1 "Massima", 2 "Totale".
  T_Punteggio& Segno(int k, int misura) { return Set(3 * k + misura); }
  void Misura(bool tutto, std::span<TMisura> m) const override;
  bool VerdettoSoloDaiSegni() const override { return SenzaRecuperi(); }
};

// Code 2: runs of even and odd length.
class T_PariDispari final : public T_CondizioneMisure {
 public:
  explicit T_PariDispari(T_GestoreCondizionamenti& g);
  T_Punteggio& Pari() { return Set(0); }
  T_Punteggio& Dispari() { return Set(1); }
  void Misura(bool tutto, std::span<TMisura> m) const override;
  bool VerdettoSoloDaiSegni() const override { return SenzaRecuperi(); }
};

// Code 3: mirror and shifted symmetries.
class T_Simmetrie final : public T_CondizioneMisure {
 public:
  explicit T_Simmetrie(T_GestoreCondizionamenti& g);
  T_Punteggio& TipoDirette() { return Set(0); }
  T_Punteggio& TipoInverse() { return Set(1); }
  T_Punteggio& Totali() { return Set(2); }
  void Misura(bool tutto, std::span<TMisura> m) const override;
  bool VerdettoSoloDaiSegni() const override { return SenzaRecuperi(); }
};

// Code 4: sign changes.
class T_Interruzioni final : public T_CondizioneMisure {
 public:
  explicit T_Interruzioni(T_GestoreCondizionamenti& g);
  T_Punteggio& Globali() { return Set(0); }
  T_Punteggio& Segni1() { return Set(1); }
  T_Punteggio& SegniX() { return Set(2); }
  T_Punteggio& Segni2() { return Set(3); }
  void Misura(bool tutto, std::span<TMisura> m) const override;
  bool VerdettoSoloDaiSegni() const override { return SenzaRecuperi(); }
  void ImpostaNomeEsteso(std::string_view path) override;
};

// Code 38, element of "Gruppo Consecutività": when the sign occurs an
// accepted number of times, the longest run of it must be accepted too.
class T_SegniConsecutivi final : public T_CondizioneMisure {
 public:
  explicit T_SegniConsecutivi(T_GestoreCondizionamenti& g);
  std::uint8_t Segno = kSegno1;
  T_Punteggio& NumSegni() { return Set(0); }
  T_Punteggio& Consecutivita() { return Set(1); }

  void Misura(bool tutto, std::span<TMisura> m) const override;
  bool VerdettoSoloDaiSegni() const override { return SenzaRecuperi(); }
  bool ColonnaValida() override;
  void DebugColonna() override;
  void ImpostaCampiUtilizzati() override;
  void ImpostaNomeEsteso(std::string_view path) override;
  bool Salva(TFileBinario& f) const override;
  bool Carica(TFileBinario& f) override;

 protected:
  void CopiaCampi(const T_CondizioneMisure& s) override;
  void Alimenta(TStatistica modo) override;

 private:
  // The count of the sign has state exactly 1: the element applies.
  bool Applicabile(const T_Colonna& col) const;
};

// Code 35, element of "Gruppo Sequele": occurrences of a sequence.
class T_Sequela final : public T_CondizioneMisure {
 public:
  explicit T_Sequela(T_GestoreCondizionamenti& g);
  std::int32_t Tipo = 1;  // 1 given signs, 2-5 one to four distinct signs, 6 generic
  std::int32_t PassoTrovata = 1;
  std::int32_t PassoNonTrovata = 1;
  T_Colonna Sequela{};  // the signs of a type-1 sequence, from slot 1
  std::int32_t Lunghezza = 0;
  T_Punteggio& Presenze() { return Set(0); }

  void AnalizzaColonna(const T_Colonna& col, int& pres, int& cons) const;
  void Misura(bool tutto, std::span<TMisura> m) const override;
  bool VerdettoSoloDaiSegni() const override { return SenzaRecuperi(); }
  void DebugColonna() override;
  // "Monotermine", "Bitermine", ... or, for given signs, the signs themselves.
  std::string Etichetta() const;

 protected:
  bool SalvaCampi(TFileBinario& f) const override;
  bool CaricaCampi(TFileBinario& f) override;
  void CopiaCampi(const T_CondizioneMisure& s) override;
};

// Every element in use of a list judges by the signs alone.
bool ElementiSoloDaiSegni(const T_GestoreListaCondizioni& lista);

// Code 6 "Gruppo Consecutività" and code 7 "Gruppo Sequele".
class T_GestoreListaSC final : public T_CondizionatoreMultiplo {
 public:
  explicit T_GestoreListaSC(T_GestoreCondizionamenti& g);
  bool VerdettoSoloDaiSegni() const override { return ElementiSoloDaiSegni(Lista); }
  void Inizializza() override;
};

class T_GestoreListaSQ final : public T_CondizionatoreMultiplo {
 public:
  explicit T_GestoreListaSQ(T_GestoreCondizionamenti& g);
  bool VerdettoSoloDaiSegni() const override { return ElementiSoloDaiSegni(Lista); }
  void Inizializza() override;
};

// Registration: see conditions/Registrazioni.h.

}  // namespace calvendo
