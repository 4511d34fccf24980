// Printer calibration of the play slips.
//
// The program prints columns onto the official slips of three operators
// (Sisal, Lottomatica, Snai), each in a one-column and a two-column version:
// six slip types, type 0..5, the odd types holding two columns. A slip goes
// through the printer upright ("verticale") or sideways ("orizzontale"), and
// every printer feeds it a little differently, so each printer keeps its own
// measures for every type and orientation: where the sign dots of the first
// column begin, how far apart they are, where the exact-score boxes and the
// "volte" row lie, and where the caption goes.
//
// The calibration lives in the configuration file: the default orientation
// and type, then one 1893-byte record per printer (12 x 136 bytes of
// measures: type 0 horizontal, type 0 vertical, type 1 horizontal, ...; the
// printer's name as a 256-byte short text; ink use; caption switch).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "model/FileBinario.h"
#include "model/TestoCorto.h"

namespace calvendo {

inline constexpr int kNumeroTipiSchedina = 6;
// Orientation of a slip in the printer (the Ind of Schedina).
inline constexpr int kSchedinaOrizzontale = 1;
inline constexpr int kSchedinaVerticale = 2;

// Names of the slip types as the windows list them.
inline constexpr std::array<std::string_view, kNumeroTipiSchedina> kNomiTipiSchedina = {
    "Sisal 1 Col.",       "Sisal 2 Col.", "Lottomatica 1 Col.",
    "Lottomatica 2 Col.", "Snai 1 Col.",  "Snai 2 Col."};

// Columns on one slip of a type: 2 for the odd types, 1 otherwise.
constexpr int ColonnePerSchedina(int tipo) {
  return (tipo & 1) != 0 ? 2 : 1;
}

// The measures of one slip type in one orientation, in millimetres from the
// top-left corner of the slip as it lies upright (136 bytes, in this order).
struct TSchedinaCalvendo {
  // The sign grid of matches 1-12.
  double XPrimaCol;          // left edge of the sign grid of column 1
  double YPrimaCol;          // top edge of the sign grid (match 1)
  double DistanzaSegniOriz;  // gap between the dots "1", "X", "2"
  double DistanzaSegniVert;  // gap between two matches
  double DistanzaCol2;       // horizontal offset of column 2
  double DistanzaGruppo2;    // vertical offset of matches 7-12 from match 1
  double DiametroPallini;    // dot diameter
  // The exact-score boxes of matches 13-15 and the "volte" row.
  double DistanzaPartita1;  // from YPrimaCol to the boxes of match 13
  double DistanzaPartita2;  // ... of match 14
  double DistanzaPartita3;  // ... of match 15
  double DistanzaRisOriz;   // gap between two boxes of a row
  double DistanzaRisVert;   // gap between two rows of boxes
  double LargQuadr;         // box width
  double AltQuadr;          // box height
  double DistanzaVolte;     // from YPrimaCol to the "volte" row
  double ScrittaX;          // caption
  double ScrittaY;

  // The measures of a fresh printer for a slip of one or two columns.
  static TSchedinaCalvendo Predefinita(int colonnePerSchedina);
};
static_assert(sizeof(TSchedinaCalvendo) == 136);

// The calibration of one printer: its name and the measures of every slip
// type in both orientations. The record is exactly its 1893 bytes on disk
// (the members lie in file order, with no gap before StampaScritta), so it
// is read and written whole and a record the program does not understand
// travels unchanged; the byte view below serves that purpose.
struct T_TaraturaStampante {
  static constexpr std::size_t kDimensione = 1893;

  // [type 0..5][orientation: 0 horizontal, 1 vertical]
  std::array<std::array<TSchedinaCalvendo, 2>, kNumeroTipiSchedina> Dati;
  TTestoCorto<255> NomeStampante;
  std::int32_t Consumo;        // ink: 0 low, 1 medium, 2 full
  std::uint8_t StampaScritta;  // print the caption (anything but 0)

  // A record with the defaults (Reset) and no name.
  T_TaraturaStampante() { Reset(); }
  explicit T_TaraturaStampante(std::string_view nome) {
    Reset();
    NomeStampante.Imposta(nome);
  }

  // Every type and orientation back to its defaults (one-column measures
  // for types 0, 2, 4, two-column ones for 1, 3, 5), full ink, caption on.
  // The name stays.
  void Reset();

  // Measures of a type (0..5) in an orientation (kSchedinaOrizzontale or
  // kSchedinaVerticale); out-of-range values are brought into range.
  const TSchedinaCalvendo& Schedina(int tipo, int ind) const;
  TSchedinaCalvendo& Schedina(int tipo, int ind);
  bool ConScritta() const { return StampaScritta != 0; }

  // The record's bytes as the file keeps them.
  static constexpr std::size_t size() { return kDimensione; }
  std::uint8_t* data() { return reinterpret_cast<std::uint8_t*>(this); }
  const std::uint8_t* data() const { return reinterpret_cast<const std::uint8_t*>(this); }
  std::uint8_t& operator[](std::size_t i) { return data()[i]; }
  std::uint8_t operator[](std::size_t i) const { return data()[i]; }
  void fill(std::uint8_t b) { std::memset(data(), b, kDimensione); }

  // Same bytes (a measure that is not a number still equals itself).
  friend bool operator==(const T_TaraturaStampante& a, const T_TaraturaStampante& b) {
    return std::memcmp(a.data(), b.data(), kDimensione) == 0;
  }
};

class T_TaraturaSchedine {
 public:
  static constexpr std::size_t kDimensioneStampante = T_TaraturaStampante::kDimensione;
  using TRecordStampante = T_TaraturaStampante;
  static constexpr const char* kNomeStampantePredefinita = "Default";

  bool Orizzontale = false;                       // default orientation
  std::int32_t Tipo = 1;                          // default slip type 0..5
  bool RidImm_StampaConc = true;                  // stored only
  std::vector<T_TaraturaStampante> DatiTaratura;  // one per printer
  // The record used when no printer is chosen; not stored.
  T_TaraturaStampante DefaultPrinter{kNomeStampantePredefinita};
  // The printer the slips go to (its name; empty: DefaultPrinter). Not
  // stored: the print windows set it.
  std::string StampanteSelezionata;

  // The record of the selected printer, or DefaultPrinter when no listed
  // printer has its name.
  const T_TaraturaStampante& Stampante() const;
  T_TaraturaStampante& Stampante();
  // The measures of the selected printer for a type and orientation.
  const TSchedinaCalvendo& Schedina(int tipo, int ind) const {
    return Stampante().Schedina(tipo, ind);
  }
  bool StampaScritta() const { return Stampante().ConScritta(); }
  int Consumo() const { return Stampante().Consumo; }

  // Index of the printer of that name, -1 when none: names compare without
  // the blanks around them and without regard to case.
  int TrovaStampante(std::string_view nome) const;
  // Adds a record with the defaults for every installed printer not listed
  // yet.
  void AggiornaElenco(const std::vector<std::string>& installate);

  // The copy kept while the calibration window is open, and its return.
  void Push();
  void Pop();

  // Writes every printer.
  bool Salva(TFileBinario& f) const;
  // Reads as many printers as the stored count says. A count the file cannot
  // hold (negative, or more records than the bytes left) is damaged: false,
  // with the reason in errore, and nothing is read.
  bool Carica(TFileBinario& f, std::string* errore = nullptr);

  friend bool operator==(const T_TaraturaSchedine& a, const T_TaraturaSchedine& b) {
    return a.Orizzontale == b.Orizzontale && a.Tipo == b.Tipo &&
           a.RidImm_StampaConc == b.RidImm_StampaConc && a.DatiTaratura == b.DatiTaratura &&
           a.DefaultPrinter == b.DefaultPrinter;
  }

 private:
  struct TCopia {
    bool Orizzontale = false;
    std::int32_t Tipo = 1;
    std::vector<T_TaraturaStampante> DatiTaratura;
    T_TaraturaStampante DefaultPrinter;
  };
  TCopia PushDatiTaratura;
};

}  // namespace calvendo
