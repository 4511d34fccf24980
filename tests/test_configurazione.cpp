/*
 * Checks that the configuration is written in a fixed binary layout and read back from it. Offsets
 * worked out from the record sizes locate each field in the saved bytes, and a save, load and save
 * again must give the same bytes. The fixture's Piena sets every field away from its default,
 * Nuova gives the defaults, and Bytes saves to a side file for comparison. Short, damaged and
 * missing files check that Carica falls back to the defaults while Leggi leaves the live values
 * alone. Further tests cover the unsaved password, a failing save, the per-length column cost and
 * the word-file translator.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "archive/ArchivioColonne.h"
#include "cli/Comandi.h"
#include "document/Configurazione.h"
#include "model/Data.h"
#include "model/Translator.h"
#include "tests/Aiuti.h"

using namespace calvendo;
using calvendo::test::TCartellaTemporanea;

namespace {

// Where the items of the file begin, added up from the record sizes.
constexpr std::size_t kSfondo = 8;
// The background text takes 256 bytes after the 8-byte price, so 8 + 256 = 264 is where three
// one-byte flags begin.
constexpr std::size_t kFlag = 264;
// 264 + 3 flags = 267; the four shop texts of 61 bytes each follow, and 267 + 244 = 511.
constexpr std::size_t kRicevitoria = 267;
// 511 + 154 reserved bytes = 665, the size of the Riservato array.
constexpr std::size_t kRiservato = 511;
// The statistics block takes 24 bytes, so 665 + 24 = 689.
constexpr std::size_t kInfo = 665;
constexpr std::size_t kTaratura = 689;
// Bytes of one printer's calibration record; the file holds as many of these as its printer count
// says.
constexpr std::size_t kStampante = 1893;
// With n printers: the ImpTabulato block and the items after it.
constexpr std::size_t Tabulato(std::size_t n) {
  // The 10 bytes after kTaratura are the horizontal flag (1), the type (4), the stored flag (1)
  // and the printer count (4), which the default test reads at +0, +1, +5 and +6.
  return kTaratura + 10 + kStampante * n;
}
constexpr std::size_t Proxy(std::size_t n) {
  // The listing block is two 4-byte spacings and a 43-byte font: 8 + 43 = 51.
  return Tabulato(n) + 51;
}
constexpr std::size_t Font(std::size_t n) {
  // In the proxy, a flag byte, a 19-byte address text and a 4-byte port make 24 bytes; two
  // one-byte flags follow.
  return Proxy(n) + 24 + 2;
}
constexpr std::size_t FineGruppo(std::size_t n) {
  // The condition font record is 43 bytes and ends the main group, which a load takes whole or not
  // at all.
  return Font(n) + 43;
}
// Tail items: spool folder, Orvenna, ID, CodiceDiritto, Password, UserID.
constexpr std::size_t kDimCoda[] = {256, 54, 51, 51, 51, 51};
// Start of tail item `item` (0 to 6), found by adding the sizes of the items before it; item 6 is
// one past the last item, the end of the file.
constexpr std::size_t InizioCoda(std::size_t n, int item) {
  std::size_t p = FineGruppo(n);
  for (int i = 0; i < item; ++i) p += kDimCoda[i];
  return p;
}
constexpr std::size_t Dimensione(std::size_t n) {
  // Example: with no printers the main group ends at 689 + 10 + 51 + 26 + 43 = 819, and the six
  // tail items add 514, giving the 1333 bytes the first test asserts.
  return InizioCoda(n, 6);
}

std::string LeggiTutto(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  // Reads the whole file as bytes; a missing file gives an empty string.
  return {std::istreambuf_iterator<char>(in), {}};
}

void ScriviTutto(const std::filesystem::path& f, const std::string& s) {
  // Overwrites f with exactly the bytes of s, which the tests use to cut or patch saved files.
  std::ofstream(f, std::ios::binary) << s;
}

// Reads a T in the machine's byte order from pos; the caller must keep pos + sizeof(T) within b.
template <class T>
T Valore(const std::string& b, std::size_t pos) {
  T v{};
  std::memcpy(&v, b.data() + pos, sizeof v);
  return v;
}

// The short text at pos: length byte and characters.
std::string TestoIn(const std::string& b, std::size_t pos) {
  // The length byte is read unsigned so that lengths above 127 stay positive; substr stops at the
  // end of the string if the length runs past it.
  return b.substr(pos + 1, static_cast<unsigned char>(b[pos]));
}

// Builds a short text of capacity N from s, so the fixture can assign a text in one expression.
template <std::size_t N>
TTestoCorto<N> T(const char* s) {
  TTestoCorto<N> t;
  t.Imposta(s);
  return t;
}

T_Concorso Concorso(int anno, int numero) {
  T_Concorso c;
  // Distinct years and numbers give each contest its own date, so the lowest and highest in the
  // archive fix the statistics window that a failed load rebuilds.
  c.Data = DataDaGiorno(anno, 3, 1) + numero;
  c.Numero = static_cast<std::uint8_t>(numero);
  return c;
}

class Configurazione : public ::testing::Test {
 protected:
  TCartellaTemporanea dir;
  T_ArchivioColonne archivio;
  // The defaults are built from these folders: the background image lies under condivisi and the
  // spool folder under programmi, as the default test checks.
  TConfigurazione::TCartellePredefinite cartelle{dir / "programmi", dir / "condivisi"};
  std::filesystem::path file = TConfigurazione::NomeFile(dir.Percorso());

  TConfigurazione Nuova() const { return TConfigurazione(cartelle); }

  // Saves to copia.cfg in the test folder and returns its bytes; the file stays there, and one
  // test later loads it on purpose.
  std::string Bytes(const TConfigurazione& c) {
    const auto f = dir / "copia.cfg";
    std::string errore;
    EXPECT_TRUE(c.Salva(f, archivio, &errore)) << errore;
    return LeggiTutto(f);
  }

  // A configuration with every stored field away from its default, two
  // printers and bytes after the end of some texts.
  TConfigurazione Piena() {
    TConfigurazione c = Nuova();
    c.CostoColonna = 0.35;
    c.Sfondo = T<255>("/immagini/prato verde.bmp");
    c.AccorpamentoAut = false;
    c.SalvaCombNelSistema = false;
    c.SalvaCaricaSchedinaAuto = false;
    c.DatiRicevitoria.Intestazione = T<60>("Ricevitoria Città Alta");
    c.DatiRicevitoria.Indirizzo = T<60>("Via Roma 1");
    c.DatiRicevitoria.Citta = T<60>("Bergamo");
    c.DatiRicevitoria.Telefono = T<60>("035 123456");
    c.DatiRicevitoria.Telefono.Caratteri[59] = 'z';  // beyond the text: kept
    for (std::size_t i = 0; i < c.Riservato.size(); ++i)
      c.Riservato[i] = static_cast<std::uint8_t>(i * 7 + 1);
    c.InfoStatistiche.ClasseDiConcorsi.Tipo = 3;
    c.InfoStatistiche.ClasseDiConcorsi.Anno = {2001, 2009};
    c.InfoStatistiche.ClasseDiConcorsi.Numero = {4, 30};
    c.InfoStatistiche.IgnoraColonneFiltro = false;
    c.InfoStatistiche.Solo12Cat = true;
    c.TaraturaSchedine.Orizzontale = true;
    c.TaraturaSchedine.Tipo = 4;
    c.TaraturaSchedine.RidImm_StampaConc = false;
    // Two printers, each record filled with a pattern that differs by printer, so a swapped or
    // shifted record would show.
    for (int s = 0; s < 2; ++s) {
      T_TaraturaSchedine::TRecordStampante r{};
      for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = static_cast<std::uint8_t>(i * 31 + static_cast<std::size_t>(s) * 5);
      c.TaraturaSchedine.DatiTaratura.push_back(r);
    }
    c.ImpTabulato.SpazioOriz = 6;
    c.ImpTabulato.SpazioVert = 9;
    c.ImpTabulato.Font = TFontRecord::Crea("Arial", 11);
    c.ImpTabulato.Font.Stile = TFontRecord::kGrassetto | TFontRecord::kBarrato;
    c.Proxy.UsaProxy = true;
    c.Proxy.Indirizzo = T<18>("10.0.0.254");
    c.Proxy.Porta = 3128;
    c.CostoGrandeCedolina = false;
    c.ValutazioneCompletaCnd = true;
    c.FontCondizioni = TFontRecord::Crea("Times New Roman", 12);
    c.FontCondizioni.Stile = TFontRecord::kCorsivo | TFontRecord::kSottolineato;
    c.FontCondizioni.Colore = 0x00FF8040;
    // The spool folder must exist, or a load replaces it with the default.
    std::filesystem::create_directories(dir / "spool");
    c.PercorsoSpoolMael = T<255>((dir / "spool").c_str());
    c.Orvenna.Porta = 5;
    c.Orvenna.UsaRete = true;
    c.Orvenna.UsaSpooler = false;
    c.Orvenna.PercorsoDiRete = T<50>("\\\\banco\\spool");
    // The Microgame password is left empty, so every tail item Piena writes is one the file keeps.
    c.Microgame.ID = T<50>("AG0042");
    c.Microgame.CodiceDiritto = T<50>("D-77");
    c.Microgame.UserID = T<50>("operatore");
    return c;
  }
};

TEST_F(Configurazione, DefaultsAreWrittenAtTheirOffsetsAndReadBackByteExactly) {
  const TConfigurazione c = Nuova();
  std::string errore;
  ASSERT_TRUE(c.Salva(file, archivio, &errore)) << errore;
  const std::string b = LeggiTutto(file);
  ASSERT_EQ(b.size(), Dimensione(0));
  ASSERT_EQ(Dimensione(0), 1333u);

  EXPECT_EQ(Valore<double>(b, 0), 1.0);
  EXPECT_EQ(TestoIn(b, kSfondo),
            (dir / "condivisi" / "Immagini" / "Sfondi" / "yello032.bmp").string());
  EXPECT_EQ(b.substr(kFlag, 3), std::string("\1\1\1"));
  // The shop texts and the reserved bytes are all zero by default: 665 - 267 = 398 bytes.
  EXPECT_EQ(b.substr(kRicevitoria, kInfo - kRicevitoria), std::string(kInfo - kRicevitoria, '\0'));
  // Calibration: horizontal no, type 1, stored flag yes, no printers.
  EXPECT_EQ(b[kTaratura], 0);
  EXPECT_EQ(Valore<std::int32_t>(b, kTaratura + 1), 1);
  EXPECT_EQ(b[kTaratura + 5], 1);
  EXPECT_EQ(Valore<std::int32_t>(b, kTaratura + 6), 0);
  // Listing: 4 mm both ways, the print font at 8 points.
  EXPECT_EQ(Valore<std::int32_t>(b, Tabulato(0)), 4);
  EXPECT_EQ(Valore<std::int32_t>(b, Tabulato(0) + 4), 4);
  EXPECT_EQ(TestoIn(b, Tabulato(0) + 8), "Courier New");
  EXPECT_EQ(Valore<std::int32_t>(b, Tabulato(0) + 8 + 31), 8);
  EXPECT_EQ(b[Proxy(0)], 0);
  EXPECT_EQ(TestoIn(b, Proxy(0) + 1), "192.168.0.1");
  EXPECT_EQ(Valore<std::int32_t>(b, Proxy(0) + 20), 80);
  EXPECT_EQ(b[Proxy(0) + 24], 1);  // large cost on the coupon
  EXPECT_EQ(b[Proxy(0) + 25], 0);  // full evaluation of the groups
  EXPECT_EQ(TestoIn(b, Font(0)), "Courier New");
  EXPECT_EQ(Valore<std::int32_t>(b, Font(0) + 31), 8);
  // The 32-bit value at 35 is zero in the default font.
  EXPECT_EQ(Valore<std::uint32_t>(b, Font(0) + 35), 0u);
  EXPECT_EQ(TestoIn(b, InizioCoda(0, 0)), (dir / "programmi" / "Vetrina" / "Spool1").string());
  const std::size_t orv = InizioCoda(0, 1);
  // The Orvenna item opens with three one-byte values before its 51-byte network path.
  EXPECT_EQ(b.substr(orv, 3), std::string("\2\0\1", 3));
  EXPECT_EQ(TestoIn(b, orv + 3), "\\\\NomeComputer\\C\\Programmi\\Quorvane\\OrvennaSpool");
  // The four Microgame items, the last 204 bytes, are all zero by default.
  EXPECT_EQ(b.substr(InizioCoda(0, 2)), std::string(4 * 51, '\0'));

  // Loading into a full configuration must overwrite every field, so saving it again gives the
  // default file's bytes exactly.
  TConfigurazione letta = Piena();
  EXPECT_TRUE(letta.Carica(file, archivio));
  EXPECT_EQ(Bytes(letta), b);
}

TEST_F(Configurazione, EveryFieldSurvivesSaveAndLoad) {
  const TConfigurazione c = Piena();
  ASSERT_TRUE(c.Salva(file, archivio));
  const std::string b = LeggiTutto(file);
  // Two printers add 2 x 1893 bytes, making 5119 in all.
  ASSERT_EQ(b.size(), Dimensione(2));
  // The price is the 8 bytes of the double 0.35; the printers lie in order.
  const double prezzo = 0.35;
  EXPECT_EQ(std::memcmp(b.data(), &prezzo, 8), 0);
  EXPECT_EQ(Valore<std::int32_t>(b, kTaratura + 6), 2);
  // The second record starts one record after the first, at kTaratura + 10 + kStampante.
  EXPECT_EQ(std::memcmp(b.data() + kTaratura + 10 + kStampante,
                        c.TaraturaSchedine.DatiTaratura[1].data(), kStampante),
            0);
  // Microgame in the order ID, CodiceDiritto, Password, UserID.
  EXPECT_EQ(TestoIn(b, InizioCoda(2, 2)), "AG0042");
  EXPECT_EQ(TestoIn(b, InizioCoda(2, 3)), "D-77");
  EXPECT_EQ(TestoIn(b, InizioCoda(2, 5)), "operatore");

  TConfigurazione l = Nuova();
  ASSERT_TRUE(l.Carica(file, archivio));
  EXPECT_EQ(l.CostoColonna, 0.35);
  EXPECT_EQ(l.Sfondo, c.Sfondo);
  EXPECT_FALSE(l.AccorpamentoAut);
  EXPECT_FALSE(l.SalvaCombNelSistema);
  EXPECT_FALSE(l.SalvaCaricaSchedinaAuto);
  EXPECT_EQ(l.DatiRicevitoria, c.DatiRicevitoria);
  EXPECT_EQ(l.DatiRicevitoria.Intestazione.Testo(), "Ricevitoria Città Alta");
  EXPECT_EQ(l.Riservato, c.Riservato);
  EXPECT_EQ(l.InfoStatistiche.ClasseDiConcorsi, c.InfoStatistiche.ClasseDiConcorsi);
  EXPECT_FALSE(l.InfoStatistiche.IgnoraColonneFiltro);
  EXPECT_TRUE(l.InfoStatistiche.Solo12Cat);
  EXPECT_EQ(l.TaraturaSchedine, c.TaraturaSchedine);
  EXPECT_EQ(l.ImpTabulato, c.ImpTabulato);
  EXPECT_EQ(l.Proxy, c.Proxy);
  EXPECT_FALSE(l.CostoGrandeCedolina);
  EXPECT_TRUE(l.ValutazioneCompletaCnd);
  EXPECT_EQ(l.FontCondizioni, c.FontCondizioni);
  EXPECT_EQ(l.PercorsoSpoolMael, c.PercorsoSpoolMael);
  EXPECT_EQ(l.Orvenna, c.Orvenna);
  EXPECT_EQ(l.Microgame.ID, c.Microgame.ID);
  EXPECT_EQ(l.Microgame.CodiceDiritto, c.Microgame.CodiceDiritto);
  EXPECT_EQ(l.Microgame.UserID, c.Microgame.UserID);
  // A loaded configuration saves to the same bytes it came from, which also covers fields not
  // compared above.
  EXPECT_EQ(Bytes(l), b);
}

TEST_F(Configurazione, ShortFilesLoadTheMainGroupWholeOrNothingAndTheTailItemByItem) {
  const TConfigurazione piena = Piena();
  ASSERT_TRUE(piena.Salva(file, archivio));
  const std::string intero = LeggiTutto(file);
  // The defaults are saved once, to compare with every failed load.
  const std::string predefinita = Bytes(Nuova());

  // Cuts before, at and just after the start of each main-group item, including inside the
  // printers, the proxy and the last font.
  std::vector<std::size_t> tagli = {0,
                                    1,
                                    7,
                                    8,
                                    100,
                                    263,
                                    264,
                                    510,
                                    511,
                                    664,
                                    665,
                                    688,
                                    689,
                                    698,
                                    699,
                                    Tabulato(1) - 1,
                                    Tabulato(2) - 1,
                                    Tabulato(2),
                                    Proxy(2),
                                    Font(2),
                                    FineGruppo(2) - 1};
  // Around every boundary of the tail and inside each item.
  for (int item = 0; item <= 6; ++item) {
    const std::size_t inizio = InizioCoda(2, item);
    // For item 0, inizio - 1 falls inside the main group and the check below drops it; for item 6,
    // inizio is the file's size, so only inizio - 1 and inizio stay.
    for (const std::size_t t : {inizio - 1, inizio, inizio + 1, inizio + 20}) {
      if (t >= FineGruppo(2) && t <= intero.size()) tagli.push_back(t);
    }
  }

  for (const std::size_t taglio : tagli) {
    SCOPED_TRACE("file cut at " + std::to_string(taglio));
    ScriviTutto(file, intero.substr(0, taglio));
    TConfigurazione l = Nuova();
    const bool ok = l.Carica(file, archivio);
    // Any cut before the end of the main group fails and leaves every field at its default, not
    // partly filled.
    if (taglio < FineGruppo(2)) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(Bytes(l), predefinita);
      continue;
    }
    EXPECT_TRUE(ok);
    // The main group as saved; each tail item only when the file holds it
    // whole, its default otherwise.
    TConfigurazione attesa = piena;
    const TConfigurazione difetto = Nuova();
    // An item counts as present only when the cut reaches the next item's start. For example, a
    // cut at InizioCoda(2, 2) + 20 keeps the spool folder and Orvenna but gives ID its default.
    auto intera = [&](int item) { return taglio >= InizioCoda(2, item + 1); };
    if (!intera(0)) attesa.PercorsoSpoolMael = difetto.PercorsoSpoolMael;
    if (!intera(1)) attesa.Orvenna = difetto.Orvenna;
    if (!intera(2)) attesa.Microgame.ID = difetto.Microgame.ID;
    if (!intera(3)) attesa.Microgame.CodiceDiritto = difetto.Microgame.CodiceDiritto;
    // Item 4, the password, is not checked: Piena sets none and none is ever written.
    if (!intera(5)) attesa.Microgame.UserID = difetto.Microgame.UserID;
    EXPECT_EQ(Bytes(l), Bytes(attesa));
  }
}

TEST_F(Configurazione, MissingOrBrokenFileGivesDefaultsAndTheWholeArchiveAsWindow) {
  // Three contests spanning years 2018 to 2020 and numbers 5 to 7 set the window the defaults
  // take.
  archivio.Inserisci(Concorso(2018, 5));
  archivio.Inserisci(Concorso(2019, 3));
  archivio.Inserisci(Concorso(2020, 7));
  // A 100-byte file is too short for the main group, so it fails like a missing one.
  ScriviTutto(dir / "cento.cfg", std::string(100, '\x5A'));

  for (const auto& nome : {std::string("manca.cfg"), std::string("cento.cfg")}) {
    SCOPED_TRACE(nome);
    TConfigurazione c = Piena();
    c.Microgame.ID = T<50>("resta");
    EXPECT_FALSE(c.Carica(dir / nome, archivio));
    EXPECT_EQ(c.CostoColonna, 1.0);
    EXPECT_TRUE(c.AccorpamentoAut);
    EXPECT_FALSE(c.ValutazioneCompletaCnd);
    EXPECT_TRUE(c.TaraturaSchedine.DatiTaratura.empty());
    EXPECT_EQ(c.Proxy.Indirizzo.Testo(), "192.168.0.1");
    EXPECT_EQ(c.Riservato, (std::array<std::uint8_t, 154>{}));
    const T_RicercaConcorso& w = c.InfoStatistiche.ClasseDiConcorsi;
    // The statistics window spans the archive, from the lowest to the highest year and from the
    // lowest to the highest number.
    EXPECT_EQ(w.Anno, (TMinMaxInteger{2018, 2020}));
    EXPECT_EQ(w.Numero, (TMinMaxInteger{5, 7}));
    EXPECT_TRUE(c.InfoStatistiche.IgnoraColonneFiltro);
    EXPECT_EQ(c.PercorsoSpoolMael.Testo(), c.PercorsoSpoolMaelPredefinito());
    EXPECT_EQ(c.Microgame.ID.Testo(), "resta");  // the defaults leave the account alone
  }
}

TEST_F(Configurazione, AnyNumberOfPrintersIsSavedAndReadWithEveryLaterField) {
  // Counts around and well past 20 show that nothing caps the printer count.
  for (const std::size_t n : {19u, 20u, 100u}) {
    SCOPED_TRACE(std::to_string(n) + " printers");
    TConfigurazione c = Piena();
    c.TaraturaSchedine.DatiTaratura.clear();
    for (std::size_t s = 0; s < n; ++s) {
      T_TaraturaSchedine::TRecordStampante r{};
      for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<std::uint8_t>(i * 13 + s);
      c.TaraturaSchedine.DatiTaratura.push_back(r);
    }
    ASSERT_TRUE(c.Salva(file, archivio));
    const std::string b = LeggiTutto(file);
    ASSERT_EQ(b.size(), Dimensione(n));
    EXPECT_EQ(Valore<std::int32_t>(b, kTaratura + 6), static_cast<std::int32_t>(n));
    // The last printer record ends exactly where the listing block begins.
    EXPECT_EQ(std::memcmp(b.data() + Tabulato(n) - kStampante,
                          c.TaraturaSchedine.DatiTaratura.back().data(), kStampante),
              0);

    TConfigurazione l = Nuova();
    std::string errore;
    ASSERT_TRUE(l.Carica(file, archivio, &errore)) << errore;
    EXPECT_EQ(l.TaraturaSchedine, c.TaraturaSchedine);
    // The items after the printers, main group and tail.
    EXPECT_EQ(l.ImpTabulato, c.ImpTabulato);
    EXPECT_EQ(l.Proxy, c.Proxy);
    EXPECT_FALSE(l.CostoGrandeCedolina);
    EXPECT_TRUE(l.ValutazioneCompletaCnd);
    EXPECT_EQ(l.FontCondizioni, c.FontCondizioni);
    EXPECT_EQ(l.PercorsoSpoolMael, c.PercorsoSpoolMael);
    EXPECT_EQ(l.Orvenna, c.Orvenna);
    EXPECT_EQ(l.Microgame.UserID.Testo(), "operatore");
    EXPECT_EQ(Bytes(l), b);
  }
}

TEST_F(Configurazione, AFileThatCannotBeReadLeavesTheLiveConfigurationAlone) {
  const TConfigurazione piena = Piena();
  ASSERT_TRUE(piena.Salva(file, archivio));
  const std::string intero = LeggiTutto(file);
  // Copies the saved file with its 4-byte printer count replaced, leaving the records as they are.
  auto conNumero = [&](std::int32_t numero) {
    std::string b = intero;
    std::memcpy(b.data() + kTaratura + 6, &numero, 4);
    return b;
  };
  struct Caso {
    const char* nome;
    std::string contenuto;
    const char* motivo;
  };
  const Caso casi[] = {
      {"negative printer count", conNumero(-1), "il numero delle stampanti (-1) non è valido"},
      // Two printers and the items after them: not room for a third record.
      {"one printer more than the file holds", conNumero(3),
       "il file indica 3 stampanti ma ha spazio per 2"},
      {"a count far beyond the file", conNumero(0x7FFFFFFF), "ha spazio per 2"},
      {"cut inside the second printer", intero.substr(0, Tabulato(2) - 1),
       "il file indica 2 stampanti ma ha spazio per 1"},
      {"cut inside the proxy", intero.substr(0, Proxy(2) + 3), "proxy"},
      {"cut inside the condition font", intero.substr(0, FineGruppo(2) - 1),
       "carattere dei condizionamenti"},
      {"100 bytes", intero.substr(0, 100), "sfondo"},
  };
  // With only one contest, the defaults' window is 2018 to 2018.
  archivio.Inserisci(Concorso(2018, 5));
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    const auto danneggiato = dir / "danneggiato.cfg";
    ScriviTutto(danneggiato, k.contenuto);
    // The live configuration holds other values than the file.
    TConfigurazione viva = Nuova();
    viva.CostoColonna = 7.5;
    viva.Proxy.Porta = 1080;
    // One printer and other values that differ from the file, so any partial read would change the
    // bytes.
    viva.TaraturaSchedine.DatiTaratura.resize(1);
    viva.Microgame.UserID = T<50>("vivo");
    const std::string prima = Bytes(viva);

    std::string errore;
    // Leggi refuses the file, names the reason and the path, and leaves the live configuration
    // byte for byte as it was.
    EXPECT_FALSE(viva.Leggi(danneggiato, archivio, &errore));
    EXPECT_NE(errore.find(k.motivo), std::string::npos) << errore;
    EXPECT_NE(errore.find(danneggiato.string()), std::string::npos) << errore;
    EXPECT_EQ(Bytes(viva), prima);

    // At start-up the same file gives the defaults, and the caller the reason.
    errore.clear();
    // Carica instead resets to the defaults but, as with a missing file, leaves the Microgame
    // account alone.
    EXPECT_FALSE(viva.Carica(danneggiato, archivio, &errore));
    EXPECT_NE(errore.find(k.motivo), std::string::npos) << errore;
    EXPECT_EQ(viva.CostoColonna, 1.0);
    EXPECT_TRUE(viva.TaraturaSchedine.DatiTaratura.empty());
    EXPECT_EQ(viva.InfoStatistiche.ClasseDiConcorsi.Anno, (TMinMaxInteger{2018, 2018}));
    EXPECT_EQ(viva.Microgame.UserID.Testo(), "vivo");
  }

  std::string errore;
  TConfigurazione c = Nuova();
  // A file that cannot be opened gives its own reason.
  EXPECT_FALSE(c.Leggi(dir / "manca.cfg", archivio, &errore));
  EXPECT_NE(errore.find("impossibile aprire"), std::string::npos) << errore;
}

TEST_F(Configurazione, SpoolFolderThatNoLongerExistsFallsBackToItsDefault) {
  TConfigurazione c = Piena();
  ASSERT_TRUE(c.Salva(file, archivio));
  TConfigurazione l = Nuova();
  ASSERT_TRUE(l.Carica(file, archivio));
  EXPECT_EQ(l.PercorsoSpoolMael, c.PercorsoSpoolMael);

  // Once the saved spool folder is gone, the next load falls back to the default path.
  std::filesystem::remove(dir / "spool");
  ASSERT_TRUE(l.Carica(file, archivio));
  EXPECT_EQ(l.PercorsoSpoolMael.Testo(), (dir / "programmi" / "Vetrina" / "Spool1").string());
  EXPECT_EQ(l.Orvenna, c.Orvenna);  // the rest of the tail is read as usual
}

TEST_F(Configurazione, MicrogamePasswordIsNeverWritten) {
  TConfigurazione c = Piena();
  // The password is a plain string here, not a short text.
  c.Microgame.Password = "Segreto#42";
  ASSERT_TRUE(c.Salva(file, archivio));
  const std::string b = LeggiTutto(file);
  EXPECT_EQ(b.find("Segreto"), std::string::npos);
  // The password item is written as 51 zero bytes.
  EXPECT_EQ(b.substr(InizioCoda(2, 4), 51), std::string(51, '\0'));
  EXPECT_EQ(c.Microgame.Password, "Segreto#42");  // still there for this run

  TConfigurazione l = Nuova();
  ASSERT_TRUE(l.Carica(file, archivio));
  EXPECT_TRUE(l.Microgame.Password.empty());
  EXPECT_TRUE(l.Microgame.PasswordDaMigrare.empty());
}

TEST_F(Configurazione, APasswordOfAnOldFileWaitsForTheKeyringAndIsNotLostMeanwhile) {
  ASSERT_TRUE(Piena().Salva(file, archivio));
  std::string b = LeggiTutto(file);
  // An older version wrote the password in its place ("più" in Windows-1252).
  const std::string vecchia = "\x0Bvecchia-pi\xF9";
  // Patches the length-prefixed old text over the start of the password item; the rest of the item
  // stays zero.
  b.replace(InizioCoda(2, 4), vecchia.size(), vecchia);
  ScriviTutto(file, b);

  TConfigurazione l = Nuova();
  ASSERT_TRUE(l.Carica(file, archivio));
  EXPECT_EQ(l.Microgame.PasswordDaMigrare, "vecchia-più");
  EXPECT_TRUE(l.Microgame.Password.empty());  // not kept as this run's password
  EXPECT_EQ(l.Microgame.CodiceDiritto.Testo(), "D-77");
  EXPECT_EQ(l.Microgame.UserID.Testo(), "operatore");

  // Until the keyring has it, a save of other settings keeps it in its place;
  // the password of this run is never written.
  l.CostoColonna = 4.0;
  l.Microgame.Password = "digitata";
  const std::string conPassword = Bytes(l);
  EXPECT_EQ(conPassword.substr(InizioCoda(2, 4), vecchia.size()), vecchia);
  EXPECT_EQ(conPassword.find("digitata"), std::string::npos);

  // Once it has moved, the place is written empty.
  l.Microgame.DimenticaPasswordDaMigrare();
  EXPECT_TRUE(l.Microgame.PasswordDaMigrare.empty());
  const std::string senza = Bytes(l);
  EXPECT_EQ(senza.find("vecchia"), std::string::npos);
  EXPECT_EQ(senza.substr(InizioCoda(2, 4), 51), std::string(51, '\0'));
  // Only the password item changes between the two saves: the bytes before and after it match.
  EXPECT_EQ(senza.substr(0, InizioCoda(2, 4)), conPassword.substr(0, InizioCoda(2, 4)));
  EXPECT_EQ(senza.substr(InizioCoda(2, 5)), conPassword.substr(InizioCoda(2, 5)));

  // A file with an empty place leaves nothing to move; a failed load keeps
  // the one still waiting.
  TConfigurazione m = Nuova();
  ASSERT_TRUE(m.Carica(file, archivio));
  ASSERT_FALSE(m.Microgame.PasswordDaMigrare.empty());
  // The 100-byte cut is taken from the file that still holds the old password, and it fails inside
  // the main group.
  ScriviTutto(dir / "corto.cfg", b.substr(0, 100));
  EXPECT_FALSE(m.Carica(dir / "corto.cfg", archivio));
  EXPECT_EQ(m.Microgame.PasswordDaMigrare, "vecchia-più");
  // Bytes(l) last wrote copia.cfg after the password was dropped, so its item is empty and a
  // successful load clears the password that was waiting.
  ASSERT_TRUE(m.Carica(dir / "copia.cfg", archivio));
  EXPECT_TRUE(m.Microgame.PasswordDaMigrare.empty());

  // The command-line tool shows the account, never the password.
  std::ostringstream out, err;
  // The show command exits with 0 on this file.
  ASSERT_EQ(cli::Esegui({"show", file.string()}, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("operatore"), std::string::npos);
  EXPECT_EQ(out.str().find("vecchia"), std::string::npos);
  EXPECT_EQ(err.str().find("vecchia"), std::string::npos);
}

TEST_F(Configurazione, FailedSaveKeepsThePreviousFileAndGivesTheReason) {
  TConfigurazione c = Nuova();
  ASSERT_TRUE(c.Salva(file, archivio));
  const std::string prima = LeggiTutto(file);

  // A file size limit below the file's size makes the writes fail.
  c.CostoColonna = 9.0;
  // Three printers make the file 1333 + 3 x 1893 bytes, far beyond the 1000-byte limit.
  c.TaraturaSchedine.DatiTaratura.resize(3);
  // Writing past the limit raises SIGXFSZ, which would end the process; with the signal ignored,
  // the write fails instead.
  const auto gestore = std::signal(SIGXFSZ, SIG_IGN);
  rlimit vecchio{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &vecchio), 0);
  rlimit stretto = vecchio;
  stretto.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &stretto), 0);
  std::string errore;
  const bool ok = c.Salva(file, archivio, &errore);
  ::setrlimit(RLIMIT_FSIZE, &vecchio);
  std::signal(SIGXFSZ, gestore);

  EXPECT_FALSE(ok);
  EXPECT_FALSE(errore.empty());
  // The file from the first save is untouched.
  EXPECT_EQ(LeggiTutto(file), prima);
  std::size_t fileNellaCartella = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Percorso())) {
    (void)e;
    ++fileNellaCartella;
  }
  EXPECT_EQ(fileNellaCartella, 1u);  // no temporary file left behind

  errore.clear();
  // A folder that does not exist also makes the save fail with a reason.
  EXPECT_FALSE(c.Salva(dir / "non esiste" / kNomeFileConfigurazione, archivio, &errore));
  EXPECT_FALSE(errore.empty());
}

TEST(CostoColonnaFormatoSviluppo, IsTheSettineOfOneColumnTimesThePrice) {
  struct Caso {
    int lunghezza;
    double costo;
    double atteso;
  };
  // C(n, 7): 1 for 7 matches, 8, 36, 6435 for all 15; none below 7.
  const Caso casi[] = {{9, 1.0, 36.0},    {7, 1.0, 1.0},     {8, 0.5, 4.0},
                       {15, 1.0, 6435.0}, {12, 2.0, 1584.0}, {6, 1.0, 0.0}};
  // Example: length 12 at price 2 gives C(12, 7) = 792 settine, and 792 x 2 = 1584.
  for (const Caso& k : casi) {
    TConfigurazione c;
    c.CostoColonna = k.costo;
    EXPECT_DOUBLE_EQ(c.CostoColonnaFormatoSviluppo(k.lunghezza), k.atteso) << k.lunghezza;
  }
}

// ---- translator ----

class Translator : public ::testing::Test {
 protected:
  TCartellaTemporanea dir;
  // The language file path is built from the test folder, which also holds the explored file.
  std::filesystem::path file = TTranslator::FileLingua(dir.Percorso());
};

TEST_F(Translator, MissingFileTranslatesNothing) {
  // With no file the translator stays in Italian and returns each text as given.
  const TTranslator t(file);
  EXPECT_EQ(t.Language, TTranslator::kItaliano);
  EXPECT_TRUE(t.Words.empty());
  EXPECT_EQ(t.TranslateWord("Ciao"), "Ciao");
  EXPECT_EQ(TraduciMessaggio(&t, "Uno dei numeri è stato inserito più di una volta."),
            "Uno dei numeri è stato inserito più di una volta.");
  // A null translator passes the text through.
  EXPECT_EQ(TraduciMessaggio(nullptr, "Testo"), "Testo");
}

TEST_F(Translator, LanguageLinesAreRecognisedAndDropped) {
  struct Caso {
    const char* testa;
    int lingua;
  };
  // Language lines before the words are matched without regard to case and with either line
  // ending; when two appear, the later one wins.
  const Caso casi[] = {{"", TTranslator::kItaliano},
                       {"italiano\r\n", TTranslator::kItaliano},
                       {"INGLESE\r\n", TTranslator::kInglese},
                       {"Tedesco\n", TTranslator::kTedesco},
                       {"italiano\ntedesco\n", TTranslator::kTedesco},
                       {"inglese\ntedesco\n", TTranslator::kTedesco}};
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.testa);
    ScriviTutto(file, std::string(k.testa) + "\"S\xEC\"=\"Yes\"\r\n");  // "Sì"
    const TTranslator t(file);
    EXPECT_EQ(t.Language, k.lingua);
    ASSERT_EQ(t.Words.size(), 1u);  // only the word line is left
    EXPECT_EQ(t.TranslateWord("Sì"), "Yes");
  }
}

TEST_F(Translator, WordsAreFoundWithoutRegardToCase) {
  // Windows-1252: 0xE9 is "é", 0xC9 "É".
  ScriviTutto(
      file,
      "inglese\r\n"
      "\"Non sono stati inseriti tutti i numeri.\"=\"Not all the numbers were entered.\"\r\n"
      "\"Perch\xE9\"=\"Why\"\r\n"
      "\r\n"
      "\"a\"=\"b\"=\"c\"\r\n"
      "\"perch\xC9\"=\"Second\"\r\n");
  // The file is in Windows-1252 and the words come out as UTF-8, as Words[1] shows.
  const TTranslator t(file);
  ASSERT_EQ(t.Words.size(), 4u);  // the blank line pairs nothing
  EXPECT_EQ(t.Words[1], "Perché");
  EXPECT_EQ(t.TranslateWord("NON SONO STATI INSERITI TUTTI I NUMERI."),
            "Not all the numbers were entered.");
  EXPECT_EQ(t.TranslateWord("PERCHÉ"), "Why");  // the first of two equal words
  // The word ends at the first quote-equals-quote, the translation runs to
  // the last character but one.
  EXPECT_EQ(t.TranslateWord("a"), "b\"=\"c");
  // An unknown word is returned unchanged.
  EXPECT_EQ(t.TranslateWord("Uno dei numeri è stato inserito più di una volta."),
            "Uno dei numeri è stato inserito più di una volta.");
  EXPECT_EQ(TraduciMessaggio(&t, "Perché"), "Why");
  // The explore mode is off: nothing is recorded of the unknown words.
  EXPECT_FALSE(t.ExploreMode);
  EXPECT_EQ(t.ExploredFile, dir / "explored.txt");
  EXPECT_FALSE(std::filesystem::exists(t.ExploredFile));
}

}  // namespace
