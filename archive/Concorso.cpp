/*
 * Holds one contest and turns it into and out of its fixed 2631-byte record, field by field at
 * fixed offsets. Salva and Carica move that record through TFileBinario.
 */
#include "archive/Concorso.h"

#include <cstring>

#include "model/Data.h"

namespace calvendo {

int CodiceRisultato(int golCasa, int golFuori) {
  return IndiceRisultato(golCasa, golFuori);
}

T_Concorso::T_Concorso() : Data(Oggi()) {}

int T_Concorso::Anno() const {
  return AnnoDiData(Data);
}

void T_Concorso::CopiaCampi(const T_Concorso& sorgente) {
  Data = sorgente.Data;
  Numero = sorgente.Numero;
  Colonna = sorgente.Colonna;
  Quote = sorgente.Quote;
  Schedina = sorgente.Schedina;
}

namespace {

// Offsets of the record: Data, Numero, Colonna, Quote, Schedina.
constexpr std::size_t kData = 0, kNumero = 8, kColonna = 9, kQuote = 49, kSchedina = 81;
// Data takes 8 bytes, Numero 1, Colonna 40 (offsets 9 to 48) and Quote 32 (offsets 49 to 80). The
// assert ties the ticket's 2550 bytes after offset 81 to the record size.
static_assert(kSchedina + sizeof(TSchedinaConcorso) == T_Concorso::kDimensioneRecord);

}  // namespace

void T_Concorso::ScriviRecord(std::uint8_t (&r)[kDimensioneRecord]) const {
  // memcpy copies each field's bytes as the machine holds them, so the record's byte order is the
  // host's.
  std::memcpy(r + kData, &Data, 8);
  r[kNumero] = Numero;
  std::memcpy(r + kColonna, &Colonna, sizeof(T_Colonna));
  std::memcpy(r + kQuote, &Quote, sizeof(TQuote));
  std::memcpy(r + kSchedina, &Schedina, sizeof(TSchedinaConcorso));
}

void T_Concorso::LeggiRecord(const std::uint8_t (&r)[kDimensioneRecord]) {
  std::memcpy(&Data, r + kData, 8);
  Numero = r[kNumero];
  std::memcpy(&Colonna, r + kColonna, sizeof(T_Colonna));
  std::memcpy(&Quote, r + kQuote, sizeof(TQuote));
  std::memcpy(&Schedina, r + kSchedina, sizeof(TSchedinaConcorso));
}

bool T_Concorso::Salva(TFileBinario& f) const {
  std::uint8_t r[kDimensioneRecord];
  ScriviRecord(r);
  return f.Scrivi(r, sizeof r);
}

bool T_Concorso::Carica(TFileBinario& f) {
  std::uint8_t r[kDimensioneRecord];
  // On a short read the record is not applied, so the contest keeps its fields.
  if (!f.Leggi(r, sizeof r)) return false;
  LeggiRecord(r);
  return true;
}

}  // namespace calvendo
