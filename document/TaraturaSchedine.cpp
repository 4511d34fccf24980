/*
 * Calibration of slip printing for each printer: defaults per slip type, lookup of a printer by a
 * normalised name, a saved copy for the calibration window, and reading and writing the binary
 * configuration. The static checks fix the record layout, because each printer record is written
 * and read as its raw bytes. Salva and Carica must keep the same order: orientation byte, type, a
 * flag byte, the printer count, then the records.
 */
#include "document/TaraturaSchedine.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace calvendo {

static_assert(std::is_standard_layout_v<T_TaraturaStampante>);
static_assert(std::is_trivially_copyable_v<T_TaraturaStampante>);
// The members lie exactly where the file has them.
static_assert(offsetof(T_TaraturaStampante, NomeStampante) == 12 * sizeof(TSchedinaCalvendo));
static_assert(offsetof(T_TaraturaStampante, Consumo) == 1888);
static_assert(offsetof(T_TaraturaStampante, StampaScritta) == 1892);
// sizeof may be larger because of trailing padding; only the first kDimensione bytes go to and
// from the file.
static_assert(sizeof(T_TaraturaStampante) >= T_TaraturaStampante::kDimensione);

namespace {

// A bool is stored as one byte, 1 or 0, whatever size bool has in memory.
bool ScriviBool(TFileBinario& f, bool valore) {
  const std::uint8_t b = valore ? 1 : 0;
  return f.Scrivi(b);
}

bool LeggiBool(TFileBinario& f, bool& valore) {
  std::uint8_t b = 0;
  if (!f.Leggi(b)) return false;
  // Any non-zero byte reads as true, so a byte of 2 loads as true and is saved back as 1.
  valore = b != 0;
  return true;
}

// A printer name as the comparison sees it: no blanks around it, upper case.
std::string NomeConfrontabile(std::string_view nome) {
  // For example, "  ufficio 2 " becomes "UFFICIO 2"; the inner blank stays.
  const auto bianco = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!nome.empty() && bianco(static_cast<unsigned char>(nome.front()))) nome.remove_prefix(1);
  while (!nome.empty() && bianco(static_cast<unsigned char>(nome.back()))) nome.remove_suffix(1);
  std::string r(nome);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

}  // namespace

TSchedinaCalvendo TSchedinaCalvendo::Predefinita(int colonnePerSchedina) {
  // The two-column slips start their sign grid at the left edge and have
  // their score boxes lower down.
  const bool due = colonnePerSchedina >= 2;
  TSchedinaCalvendo s{};
  s.XPrimaCol = due ? 4.0 : 60.0;
  s.YPrimaCol = 45.7;
  s.DistanzaSegniOriz = 2.5;
  s.DistanzaSegniVert = 2.0;
  s.DistanzaCol2 = 55.0;
  s.DistanzaGruppo2 = 36.0;
  s.DiametroPallini = 2.5;
  s.DistanzaPartita1 = due ? 76.8 : 72.3;
  s.DistanzaPartita2 = due ? 94.8 : 85.8;
  s.DistanzaPartita3 = due ? 112.8 : 99.3;
  s.DistanzaRisOriz = 2.2;
  s.DistanzaRisVert = 2.5;
  s.LargQuadr = 2.8;
  s.AltQuadr = 2.0;
  s.DistanzaVolte = due ? 130.3 : 117.0;
  s.ScrittaX = 5.0;
  s.ScrittaY = 182.0;
  return s;
}

void T_TaraturaStampante::Reset() {
  for (int tipo = 0; tipo < kNumeroTipiSchedina; ++tipo) {
    const TSchedinaCalvendo s = TSchedinaCalvendo::Predefinita(ColonnePerSchedina(tipo));
    // Both orientations of a type start from the same measures.
    Dati[static_cast<std::size_t>(tipo)] = {s, s};
  }
  Consumo = 2;
  StampaScritta = 1;
}

const TSchedinaCalvendo& T_TaraturaStampante::Schedina(int tipo, int ind) const {
  // Out-of-range types are clamped: 9 becomes 5 and -1 becomes 0. Any ind other than
  // kSchedinaVerticale, including 0, selects the horizontal slot.
  const auto t = static_cast<std::size_t>(std::clamp(tipo, 0, kNumeroTipiSchedina - 1));
  const std::size_t o = ind == kSchedinaVerticale ? 1 : 0;
  return Dati[t][o];
}

TSchedinaCalvendo& T_TaraturaStampante::Schedina(int tipo, int ind) {
  return const_cast<TSchedinaCalvendo&>(std::as_const(*this).Schedina(tipo, ind));
}

const T_TaraturaStampante& T_TaraturaSchedine::Stampante() const {
  // Both an empty selection and a name found in no record fall back to DefaultPrinter.
  const int i = StampanteSelezionata.empty() ? -1 : TrovaStampante(StampanteSelezionata);
  return i < 0 ? DefaultPrinter : DatiTaratura[static_cast<std::size_t>(i)];
}

T_TaraturaStampante& T_TaraturaSchedine::Stampante() {
  return const_cast<T_TaraturaStampante&>(std::as_const(*this).Stampante());
}

int T_TaraturaSchedine::TrovaStampante(std::string_view nome) const {
  const std::string cercato = NomeConfrontabile(nome);
  for (std::size_t i = 0; i < DatiTaratura.size(); ++i) {
    // Both sides are normalised on each comparison, so the first record whose name matches
    // ignoring case and surrounding blanks wins.
    if (NomeConfrontabile(DatiTaratura[i].NomeStampante.Testo()) == cercato) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void T_TaraturaSchedine::AggiornaElenco(const std::vector<std::string>& installate) {
  for (const std::string& nome : installate) {
    // A name repeated in installate is added only once, because the second lookup already finds
    // the record just added.
    if (TrovaStampante(nome) < 0) DatiTaratura.emplace_back(nome);
  }
}

void T_TaraturaSchedine::Push() {
  // Only these four fields are copied; RidImm_StampaConc and StampanteSelezionata are not saved
  // here, and Pop does not restore them.
  PushDatiTaratura = {Orizzontale, Tipo, DatiTaratura, DefaultPrinter};
}

void T_TaraturaSchedine::Pop() {
  Orizzontale = PushDatiTaratura.Orizzontale;
  Tipo = PushDatiTaratura.Tipo;
  DatiTaratura = PushDatiTaratura.DatiTaratura;
  DefaultPrinter = PushDatiTaratura.DefaultPrinter;
}

bool T_TaraturaSchedine::Salva(TFileBinario& f) const {
  const auto numero = static_cast<std::int32_t>(DatiTaratura.size());
  if (!ScriviBool(f, Orizzontale) || !f.Scrivi(Tipo) || !ScriviBool(f, RidImm_StampaConc) ||
      !f.Scrivi(numero)) {
    return false;
  }
  for (const auto& r : DatiTaratura) {
    // Each record is written as its first 1893 bytes, including bytes the program does not
    // interpret.
    if (!f.Scrivi(r.data(), r.size())) return false;
  }
  return true;
}

bool T_TaraturaSchedine::Carica(TFileBinario& f, std::string* errore) {
  auto rifiuta = [&](std::string motivo) {
    if (errore != nullptr) *errore = std::move(motivo);
    return false;
  };
  std::int32_t numero = 0;
  if (!LeggiBool(f, Orizzontale) || !f.Leggi(Tipo) || !LeggiBool(f, RidImm_StampaConc) ||
      !f.Leggi(numero)) {
    return rifiuta("la taratura delle stampanti è incompleta");
  }
  if (numero < 0) {
    return rifiuta("il numero delle stampanti (" + std::to_string(numero) + ") non è valido");
  }
  // The count is checked against the bytes left before anything is
  // allocated: a damaged count never asks for gigabytes.
  const std::int64_t dimensione = f.Dimensione();
  const std::int64_t posizione = f.Posizione();
  if (dimensione >= 0 && posizione >= 0) {
    // For example, with 10,000 bytes left, 10000 / 1893 = 5 records fit, so a count of 6 is
    // refused.
    const std::int64_t possibili =
        (dimensione - posizione) / static_cast<std::int64_t>(kDimensioneStampante);
    if (numero > possibili) {
      return rifiuta("il file indica " + std::to_string(numero) + " stampanti ma ha spazio per " +
                     std::to_string(possibili));
    }
  }
  // The records are read into a local vector, so a short file leaves DatiTaratura unchanged; the
  // header fields read above have already been overwritten.
  std::vector<T_TaraturaStampante> dati;
  for (std::int32_t i = 0; i < numero; ++i) {
    T_TaraturaStampante r;
    if (!f.Leggi(r.data(), r.size())) {
      return rifiuta("il file termina dentro la stampante " + std::to_string(i + 1) + " di " +
                     std::to_string(numero));
    }
    dati.push_back(r);
  }
  DatiTaratura = std::move(dati);
  return true;
}

}  // namespace calvendo
