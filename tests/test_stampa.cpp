// Printing of the slips: the selection parser, the millimetre printer, the
// printer calibrations in the configuration file, and the slips themselves,
// printed to PDF, rasterised with pdftoppm and measured: every dot and box
// must land where the calibration puts it.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "Aiuti.h"
#include "archive/ArchivioColonne.h"
#include "cli/Comandi.h"
#include "document/Configurazione.h"
#include "document/Sistema.h"
#include "printing/ParserStampa.h"
#include "printing/StampaSchedine.h"
#include "printing/mmPrinter.h"

namespace calvendo {
namespace {

using stampa::TmmPrinter;
using stampa::TParserStampa;
using stampa::TStampaSchedine;
using test::P;
using test::TCartellaTemporanea;
namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Selection parser.

struct CasoSelezione {
  const char* testo;
  int massimo;
  bool valido;
  int ultima;
  std::vector<int> selezionate;  // of 1..massimo
};

// The table covers plain numbers, ranges with blanks around them and a one-slip range. It also
// covers the refusals: a reversed range, numbers past massimo, blank input, a dangling dash, a
// double dash, an empty piece and a letter. "10" of 10 shows that massimo itself may be selected.
TEST(ParserStampa, ReadsNumbersAndRangesAndRefusesWhatGoesPastTheSlips) {
  const CasoSelezione casi[] = {
      {"1, 3 ,5-9", 10, true, 9, {1, 3, 5, 6, 7, 8, 9}},
      {" 2 , 3 ", 3, true, 3, {2, 3}},
      {"4-4", 5, true, 4, {4}},
      {"10", 10, true, 10, {10}},
      {"9-5", 10, false, 0, {}},
      {"12", 10, false, 0, {}},
      {"", 10, false, 0, {}},
      {"   ", 10, false, 0, {}},
      {"5-11", 10, false, 0, {}},
      {"a", 10, false, 0, {}},
      {"1-", 10, false, 0, {}},
      {"1-2-3", 10, false, 0, {}},
      {"1,,3", 10, false, 1, {1}},
      // The pieces before a bad one stay selected, those after it do not.
      {"2,x,4", 10, false, 2, {2}},
      {"1-3,12,5", 10, false, 3, {1, 2, 3}},
  };
  for (const CasoSelezione& k : casi) {
    SCOPED_TRACE(std::string("\"") + k.testo + "\" of " + std::to_string(k.massimo));
    TParserStampa p;
    EXPECT_EQ(p.Parse(QString::fromUtf8(k.testo), k.massimo), k.valido);
    EXPECT_EQ(p.UltimaSchedinaStampabile, k.ultima);
    std::vector<int> selezionate;
    // Scanning from 0 to massimo + 1 also checks that slip 0 and the slip past the end are never
    // reported as selected, so each expected list holds numbers from 1 to massimo only.
    for (int n = 0; n <= k.massimo + 1; ++n) {
      if (p.Contiene(n)) selezionate.push_back(n);
    }
    EXPECT_EQ(selezionate, k.selezionate);
    // Ultima must answer true for the value left in UltimaSchedinaStampabile, also when that value
    // is 0 after a refused parse that selected nothing.
    EXPECT_TRUE(p.Ultima(k.ultima));
  }
}

TEST(ParserStampa, AllSlipsEndAtTheLastAndAParseAfterwardsSelectsOnlyItsOwn) {
  TParserStampa p;
  // SetTutte(7) selects 1 to 7 with both ends included, so 8 stays outside.
  p.SetTutte(7);
  EXPECT_TRUE(p.Contiene(1));
  EXPECT_TRUE(p.Contiene(7));
  EXPECT_FALSE(p.Contiene(8));
  EXPECT_TRUE(p.Ultima(7));
  // The window keeps its parser: a selection typed after "Tutte" must not
  // print every slip.
  ASSERT_TRUE(p.Parse(QStringLiteral("2"), 7));
  // After Parse("2") only slip 2 may be selected; slips 1 and 7 set by the earlier SetTutte must
  // be gone.
  EXPECT_FALSE(p.Contiene(1));
  EXPECT_TRUE(p.Contiene(2));
  EXPECT_FALSE(p.Contiene(7));
}

// ---------------------------------------------------------------------------
// PDF helpers.

// A PDF of A4 pages without margins, drawn by disegna.
void StampaSuPdf(const fs::path& file, const std::function<void(TmmPrinter&)>& disegna,
                 int dpi = 600) {
  QPdfWriter w(QString::fromStdString(file.string()));
  // The resolution becomes the printer's device resolution, 600 by default, which the unit test
  // expects to read back in RisX.
  w.setResolution(dpi);
  // Zero margins in millimetres put the printer's origin at the page corner, so millimetre
  // positions given to TmmPrinter are also the positions measured on the rasterised page.
  w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                              QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  TmmPrinter prn(w);
  ASSERT_TRUE(prn.Valido());
  disegna(prn);
  // EndDoc closes the PDF, so it runs before anything rasterises the file.
  ASSERT_TRUE(prn.EndDoc());
}

constexpr int kDpiRaster = 300;

// The pages of a PDF in grey levels at 300 dpi.
std::vector<QImage> Pagine(const fs::path& pdf) {
  // The pages go to a folder named after the PDF, e.g. segni-pagine beside segni.pdf. Emptying it
  // first keeps pages of an earlier PDF with the same name out of the result.
  const fs::path cartella = pdf.parent_path() / (pdf.stem().string() + "-pagine");
  fs::remove_all(cartella);
  fs::create_directories(cartella);
  // pdftoppm writes one greyscale image per page, named from the prefix "p". A non-zero exit is
  // reported, but the function still returns whatever images the folder holds, possibly none,
  // which the callers' page-count assertions then catch.
  const int esito = QProcess::execute(
      QStringLiteral("pdftoppm"),
      {QStringLiteral("-r"), QString::number(kDpiRaster), QStringLiteral("-gray"),
       QString::fromStdString(pdf.string()), QString::fromStdString((cartella / "p").string())});
  EXPECT_EQ(esito, 0) << "pdftoppm (poppler-utils) could not rasterise " << pdf;
  std::vector<fs::path> file;
  for (const auto& e : fs::directory_iterator(cartella)) file.push_back(e.path());
  // Sorting the names gives the page order that callers index as pagine[0], pagine[1] and so on.
  std::sort(file.begin(), file.end());
  std::vector<QImage> pagine;
  for (const fs::path& f : file) pagine.emplace_back(QString::fromStdString(f.string()));
  return pagine;
}

// The text of a PDF, page after page, each run of blanks as one blank.
std::string Testo(const fs::path& pdf) {
  QProcess p;
  // -layout keeps the words of a printed line on one text line in their printed order, and "-"
  // sends the text to standard output.
  p.start(QStringLiteral("pdftotext"),
          {QStringLiteral("-layout"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
  p.waitForFinished();
  std::string testo;
  for (const char c : p.readAllStandardOutput().toStdString()) {
    // Only spaces collapse; newlines stay. An expected string such as "Prova Schedina Nº 2 € 0,50"
    // therefore matches whatever padding -layout put between its words, but only when it lies on
    // one printed line.
    if (c == ' ' && !testo.empty() && testo.back() == ' ') continue;
    testo += c;
  }
  return testo;
}

// A mark found on a page, in millimetres from the top-left corner.
struct Macchia {
  double x, y, w, h;
  // The bounding box includes the light pixels around a round or dotted mark, so a solid disc
  // scores about pi/4, not 1.
  double inchiostro;  // mean darkness of its bounding box, 0..1
};

double PxToMm(double px) {
  // At 300 dpi one pixel is 25.4 / 300 ≈ 0.0847 mm, so the 0.2 mm tolerance used below is a little
  // over two pixels.
  return px * 25.4 / kDpiRaster;
}

// The marks of a page: groups of touching pixels darker than soglia, with
// gaps of up to ponte pixels bridged (a dotted ink pattern is one mark).
std::vector<Macchia> Macchie(const QImage& pagina, int soglia = 128, int ponte = 0) {
  // In 8-bit grey each pixel is one byte and 0 is black. Soglia 128 keeps pixels darker than
  // mid-grey, while 250 keeps almost any trace of ink.
  const QImage g = pagina.convertToFormat(QImage::Format_Grayscale8);
  const int w = g.width();
  const int h = g.height();
  // scuro is a row-major mask of w*h flags, indexed y*w + x, computed once so that the fill below
  // never rereads the image.
  std::vector<char> scuro(static_cast<std::size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    const uchar* riga = g.constScanLine(y);
    for (int x = 0; x < w; ++x) scuro[static_cast<std::size_t>(y) * w + x] = riga[x] < soglia;
  }
  std::vector<char> visto(scuro.size(), 0);
  std::vector<Macchia> macchie;
  // An explicit stack keeps the fill's depth off the call stack, however many pixels a mark has.
  std::vector<std::pair<int, int>> pila;
  for (int y0 = 0; y0 < h; ++y0) {
    for (int x0 = 0; x0 < w; ++x0) {
      const std::size_t i0 = static_cast<std::size_t>(y0) * w + x0;
      // Each dark pixel that no mark has claimed yet starts a new one. Because the scan runs row
      // by row, marks come out ordered by their first pixel in reading order.
      if (!scuro[i0] || visto[i0]) continue;
      int minX = x0, maxX = x0, minY = y0, maxY = y0, pixel = 0;
      pila.assign(1, {x0, y0});
      // Flagging a pixel when it is pushed, not when it is popped, keeps it from entering the
      // stack twice.
      visto[i0] = 1;
      while (!pila.empty()) {
        const auto [x, y] = pila.back();
        pila.pop_back();
        ++pixel;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        // The neighbourhood is (3 + 2*ponte) pixels square. With ponte 0 it is the eight touching
        // pixels; with ponte 3 it is a 9 x 9 window, so dark pixels up to three light pixels apart
        // join the same mark.
        for (int dy = -1 - ponte; dy <= 1 + ponte; ++dy) {
          for (int dx = -1 - ponte; dx <= 1 + ponte; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const std::size_t j = static_cast<std::size_t>(ny) * w + nx;
            if (scuro[j] && !visto[j]) {
              visto[j] = 1;
              pila.emplace_back(nx, ny);
            }
          }
        }
      }
      // Groups of fewer than 4 pixels are dropped. They count neither as found marks nor in the
      // total that ControllaMacchie compares.
      if (pixel < 4) continue;
      double somma = 0;
      for (int y = minY; y <= maxY; ++y) {
        // Darkness is summed over the whole bounding box, light pixels included, so inchiostro =
        // sum / (255 * area), and an all-black box gives 1.
        for (int x = minX; x <= maxX; ++x) somma += 255 - g.constScanLine(y)[x];
      }
      const int area = (maxX - minX + 1) * (maxY - minY + 1);
      // Sizes count both edge pixels: a mark spanning pixels 100 to 129 is 30 px, which is 30 *
      // 25.4 / 300 = 2.54 mm wide.
      macchie.push_back({PxToMm(minX), PxToMm(minY), PxToMm(maxX + 1 - minX),
                         PxToMm(maxY + 1 - minY), somma / 255.0 / area});
    }
  }
  return macchie;
}

// An expected mark: its top-left corner and size in millimetres.
struct Atteso {
  double x, y, w, h;
};

std::string Descrivi(const std::vector<Macchia>& m) {
  std::ostringstream s;
  // Lists every found mark, for the failure messages.
  for (const Macchia& k : m) s << "(" << k.x << ", " << k.y << " " << k.w << "x" << k.h << ") ";
  return s.str();
}

// Every expected mark is on the page within 0.2 mm, and nothing else is.
void ControllaMacchie(const std::vector<Macchia>& trovate, const std::vector<Atteso>& attese) {
  // The tolerance applies to each of the four measures on its own, so a mark in the right place
  // with a wrong size fails too.
  constexpr double kTolleranza = 0.2;
  for (const Atteso& a : attese) {
    // Any found mark may satisfy an expectation, and two expected marks could match the same found
    // one; only the count check below ties the two lists one to one.
    const bool c = std::any_of(trovate.begin(), trovate.end(), [&](const Macchia& m) {
      return std::abs(m.x - a.x) <= kTolleranza && std::abs(m.y - a.y) <= kTolleranza &&
             std::abs(m.w - a.w) <= kTolleranza && std::abs(m.h - a.h) <= kTolleranza;
    });
    EXPECT_TRUE(c) << "no mark at (" << a.x << ", " << a.y << ") " << a.w << " x " << a.h
                   << "; found: " << Descrivi(trovate);
  }
  // Equal counts catch stray ink: an extra box, a doubled dot or unexpected text makes the page
  // hold more marks than expected.
  EXPECT_EQ(trovate.size(), attese.size()) << Descrivi(trovate);
}

// ---------------------------------------------------------------------------
// Millimetre printer.

TEST(MmPrinter, ConvertsWithTheSlipFactorAtTheDeviceResolution) {
  TCartellaTemporanea dir;
  StampaSuPdf(dir / "unita.pdf", [](TmmPrinter& prn) {
    // The device resolution comes from StampaSuPdf's default of 600 dpi.
    EXPECT_EQ(prn.RisX, 600);
    // 10 mm at 600 dpi is 10 / 25.4 * 600 ≈ 236.2 dots, which the conversion gives as 236.
    // DotTommX(236.22) goes back to 10 mm within a thousandth.
    EXPECT_EQ(prn.mmToDotX(10), 236);
    EXPECT_EQ(prn.mmToDotY(10), 236);
    EXPECT_NEAR(prn.DotTommX(236.22), 10.0, 1e-3);
    // A4 as a PDF has it: 595 x 842 points.
    EXPECT_NEAR(prn.PageWidth(), 210.0, 0.2);
    EXPECT_NEAR(prn.PageHeight(), 297.0, 0.2);
  });
  // These are static and need no device; 39.37 converts back to 10 within 1e-9.
  EXPECT_EQ(TmmPrinter::mmToInch(10), 39);
  EXPECT_NEAR(TmmPrinter::InchTomm(39.37), 10.0, 1e-9);
}

TEST(MmPrinter, AMarkPlacedInMillimetresLandsThere) {
  TCartellaTemporanea dir;
  // The marks lie near all four corners and at fractional positions. A mark with equal width and
  // height is drawn as a circle of that diameter, the others as filled rectangles.
  const std::vector<Atteso> attese = {
      {10, 10, 3, 2}, {50.5, 120.3, 2.5, 2.5}, {181.2, 270.7, 4, 1.5}, {3.3, 289.1, 1, 5}};
  StampaSuPdf(dir / "segni.pdf", [&](TmmPrinter& prn) {
    // With numbering off, no page-number text adds marks that the count check in ControllaMacchie
    // would reject.
    prn.NumerazionePagine = false;
    // A black brush fills the shapes, so each one rasterises to a single solid mark.
    prn.ImpostaPennello(QBrush(Qt::black));
    for (const Atteso& a : attese) {
      if (a.w == a.h) {
        // The circle is placed by the top-left corner of its bounding square, as the expected box
        // {x, y, w, w} shows.
        prn.Cerchio(a.x, a.y, a.w);
      } else {
        prn.Riquadro(a.x, a.y, a.w, a.h);
      }
    }
  });
  const std::vector<QImage> pagine = Pagine(dir / "segni.pdf");
  ASSERT_EQ(pagine.size(), 1u);
  ControllaMacchie(Macchie(pagine[0]), attese);
}

TEST(MmPrinter, ANewPageKeepsFontPenAndBrushAndNumbersThePages) {
  TCartellaTemporanea dir;
  // A bold 17-point font makes any reset to a default font on the new page visible.
  QFont font(QStringLiteral("Times New Roman"));
  font.setPointSize(17);
  font.setBold(true);
  StampaSuPdf(dir / "pagine.pdf", [&](TmmPrinter& prn) {
    prn.ImpostaFont(font);
    prn.ImpostaPenna(3, Qt::red);
    prn.ImpostaPennello(QBrush(Qt::black));
    // NewPage starts page 2. The checks after it verify that the font, pen and brush set on page 1
    // carry over.
    ASSERT_TRUE(prn.NewPage());
    EXPECT_EQ(prn.CurrentPage, 2);
    EXPECT_EQ(prn.Font().pointSize(), 17);
    EXPECT_TRUE(prn.Font().bold());
    EXPECT_EQ(prn.Canvas().pen().color(), QColor(Qt::red));
    // A pen width of 3 is expected as 3 * 600 / 100 = 18 device units at 600 dpi.
    EXPECT_NEAR(prn.Canvas().pen().widthF(), 3 * 600 / 100.0, 1e-9);
    EXPECT_EQ(prn.Canvas().brush().color(), QColor(Qt::black));
    // The brush really fills on the new page.
    prn.Riquadro(20, 30, 5, 5);
  });
  const std::vector<QImage> pagine = Pagine(dir / "pagine.pdf");
  ASSERT_EQ(pagine.size(), 2u);
  // Only the second page is searched: the square drawn after NewPage must be nearly solid there,
  // with inchiostro above 0.9.
  const std::vector<Macchia> m = Macchie(pagine[1]);
  EXPECT_TRUE(std::any_of(m.begin(), m.end(), [](const Macchia& k) {
    return std::abs(k.x - 20) < 0.2 && std::abs(k.y - 30) < 0.2 && k.inchiostro > 0.9;
  })) << Descrivi(m);
  const std::string testo = Testo(dir / "pagine.pdf");
  // Numbering is left at its default here, and each page carries its own "Pagina Nº n".
  EXPECT_NE(testo.find("Pagina Nº 1"), std::string::npos) << testo;
  EXPECT_NE(testo.find("Pagina Nº 2"), std::string::npos) << testo;
}

TEST(MmPrinter, BestSizeIsTheLargestThatFitsTheBox) {
  TCartellaTemporanea dir;
  StampaSuPdf(dir / "misura.pdf", [](TmmPrinter& prn) {
    const QString t = QStringLiteral("€ 1.234,00");
    // The box is 20 high and 70 wide, as the checks below read the two arguments.
    prn.SetBestSize(t, 20, 70);
    const int punti = prn.Font().pointSize();
    EXPECT_LT(prn.TextWidth(t), 70);
    EXPECT_LT(prn.TextHeight(t), 20);
    QFont piu = prn.Font();
    piu.setPointSize(punti + 1);
    prn.ImpostaFont(piu);
    // One point more must overflow the width or the height. This shows that the chosen size is the
    // largest that fits, not just any size that fits.
    EXPECT_TRUE(prn.TextWidth(t) >= 70 || prn.TextHeight(t) >= 20);
  });
}

// ---------------------------------------------------------------------------
// Calibrations in the configuration file.

TEST(TaraturaSchedine, FreshPrintersHaveTheOneAndTwoColumnMeasures) {
  const T_TaraturaStampante r("HP");
  for (int tipo = 0; tipo < kNumeroTipiSchedina; ++tipo) {
    SCOPED_TRACE(tipo);
    // Odd types are the two-column slips; each type is checked in both orientations.
    const bool due = tipo % 2 == 1;
    for (int ind : {kSchedinaOrizzontale, kSchedinaVerticale}) {
      const TSchedinaCalvendo& s = r.Schedina(tipo, ind);
      EXPECT_EQ(s.XPrimaCol, due ? 4.0 : 60.0);
      EXPECT_EQ(s.YPrimaCol, 45.7);
      EXPECT_EQ(s.DistanzaPartita1, due ? 76.8 : 72.3);
      EXPECT_EQ(s.DistanzaPartita3, due ? 112.8 : 99.3);
      EXPECT_EQ(s.DistanzaVolte, due ? 130.3 : 117.0);
      EXPECT_EQ(s.ScrittaY, 182.0);
    }
  }
  EXPECT_EQ(r.Consumo, 2);
  EXPECT_TRUE(r.ConScritta());
  EXPECT_EQ(r.NomeStampante.Testo(), "HP");
}

TEST(TaraturaSchedine, PrintersAreFoundByNameAndTheDefaultStandsInForTheUnknown) {
  T_TaraturaSchedine t;
  t.AggiornaElenco({"HP LaserJet", "Epson LX-300"});
  // Names compare regardless of case and surrounding blanks, so "  hp laserjet " matches "HP
  // LaserJet". Only "Canon" is added, and the list keeps first-seen order: HP, Epson, Canon.
  t.AggiornaElenco({"  hp laserjet ", "Canon"});
  ASSERT_EQ(t.DatiTaratura.size(), 3u);
  EXPECT_EQ(t.TrovaStampante("EPSON lx-300"), 1);
  EXPECT_EQ(t.TrovaStampante("Canon "), 2);
  // A name not in the list gives -1.
  EXPECT_EQ(t.TrovaStampante("Brother"), -1);

  // Only Epson's type 3 vertical measure and its ink change. The default printer gets a different
  // value so that the two sources can be told apart.
  t.DatiTaratura[1].Schedina(3, kSchedinaVerticale).XPrimaCol = 7.5;
  t.DatiTaratura[1].Consumo = 0;
  t.DefaultPrinter.Schedina(3, kSchedinaVerticale).XPrimaCol = 9.5;
  t.StampanteSelezionata = "epson lx-300";
  // With Epson selected by a name in other case, its vertical type 3 reads 7.5, while the
  // horizontal one keeps the fresh two-column 4.0.
  EXPECT_EQ(t.Schedina(3, kSchedinaVerticale).XPrimaCol, 7.5);
  EXPECT_EQ(t.Schedina(3, kSchedinaOrizzontale).XPrimaCol, 4.0);
  EXPECT_EQ(t.Consumo(), 0);
  t.StampanteSelezionata = "Brother";
  // An unlisted selection falls back to DefaultPrinter, whose name is "Default".
  EXPECT_EQ(t.Schedina(3, kSchedinaVerticale).XPrimaCol, 9.5);
  EXPECT_EQ(t.Stampante().NomeStampante.Testo(), "Default");

  // The calibration window's copy: Pop gives back what Push kept.
  t.Push();
  t.DatiTaratura[1].Reset();
  t.DatiTaratura.pop_back();
  t.Tipo = 5;
  // Pop restores the three records, Epson's changed measure and Tipo, which held 1 when Push ran.
  t.Pop();
  ASSERT_EQ(t.DatiTaratura.size(), 3u);
  EXPECT_EQ(t.DatiTaratura[1].Schedina(3, kSchedinaVerticale).XPrimaCol, 7.5);
  EXPECT_EQ(t.Tipo, 1);
}

TEST(TaraturaSchedine, PrinterRecordsRoundTripThroughTheConfigurationFile) {
  TCartellaTemporanea dir;
  const T_ArchivioColonne archivio;
  TConfigurazione c;
  // Non-default window settings show that these are saved too.
  c.TaraturaSchedine.Orizzontale = true;
  c.TaraturaSchedine.Tipo = 4;
  c.TaraturaSchedine.AggiornaElenco({"HP LaserJet", "Epson LX-300"});
  T_TaraturaStampante& epson = c.TaraturaSchedine.DatiTaratura[1];
  // The three fields lie in the first slot of the first slip record, the last slot of the second
  // and a middle slot of the last, so both the record order and the field order are checked.
  epson.Schedina(0, kSchedinaOrizzontale).XPrimaCol = 11.25;
  epson.Schedina(0, kSchedinaVerticale).ScrittaY = 175.5;
  epson.Schedina(5, kSchedinaVerticale).AltQuadr = 1.75;
  epson.Consumo = 1;
  epson.StampaScritta = 0;
  ASSERT_TRUE(c.Salva(dir / "prova.Cfg", archivio));

  // The record lies in the file as the layout says: type 0 horizontal first,
  // type 5 vertical last, then the name, the ink and the caption switch.
  std::ifstream in(dir / "prova.Cfg", std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The Epson record follows the HP record, whose 1893 bytes match the layout that the offsets
  // below trace.
  const std::size_t epsonInizio = 689 + 10 + 1893;
  double v = 0;
  // The 8 bytes are read as a double in the machine's own byte order.
  std::memcpy(&v, b.data() + epsonInizio, 8);
  EXPECT_EQ(v, 11.25);
  // Each slip record is 17 doubles, or 136 bytes. Record 1 is type 0 vertical, and its slot 16
  // holds ScrittaY, the last field in Misure's order.
  std::memcpy(&v, b.data() + epsonInizio + 136 + 16 * 8, 8);
  EXPECT_EQ(v, 175.5);
  // Records run two per type, horizontal first, so type 5 vertical is 2 * 5 + 1 = 11; slot 13 is
  // AltQuadr.
  std::memcpy(&v, b.data() + epsonInizio + 11 * 136 + 13 * 8, 8);
  EXPECT_EQ(v, 1.75);
  // After the 12 * 136 = 1632 bytes of slips, the name is stored behind a length byte: 0x0C = 12,
  // the length of "Epson LX-300".
  EXPECT_EQ(b.substr(epsonInizio + 1632, 13), std::string("\x0C") + "Epson LX-300");
  std::int32_t consumo = -1;
  // Consumo is a 4-byte integer at 1888, so the name field spans 1632 to 1887. The caption switch
  // is the single byte at 1892, the record's last.
  std::memcpy(&consumo, b.data() + epsonInizio + 1888, 4);
  EXPECT_EQ(consumo, 1);
  EXPECT_EQ(b[epsonInizio + 1892], 0);

  TConfigurazione l;
  ASSERT_TRUE(l.Carica(dir / "prova.Cfg", archivio));
  // The loaded calibrations must equal the saved ones as a whole. Selecting Epson on the loaded
  // copy then reads its own values back.
  EXPECT_EQ(l.TaraturaSchedine, c.TaraturaSchedine);
  EXPECT_TRUE(l.TaraturaSchedine.Orizzontale);
  EXPECT_EQ(l.TaraturaSchedine.Tipo, 4);
  l.TaraturaSchedine.StampanteSelezionata = "Epson LX-300";
  EXPECT_EQ(l.TaraturaSchedine.Schedina(5, kSchedinaVerticale).AltQuadr, 1.75);
  EXPECT_EQ(l.TaraturaSchedine.Consumo(), 1);
  EXPECT_FALSE(l.TaraturaSchedine.StampaScritta());
}

// ---------------------------------------------------------------------------
// Slips.

// Measures unlike the defaults and unlike each other, so that a measure
// used in the place of another moves some mark.
TSchedinaCalvendo Misure(bool dueColonne) {
  // Value-initialised, so every field not set below is zero.
  TSchedinaCalvendo s{};
  // The one-column grid starts far right at 50.3 mm, the two-column one near the edge at 6.4 mm.
  s.XPrimaCol = dueColonne ? 6.4 : 50.3;
  s.YPrimaCol = 40.1;
  s.DistanzaSegniOriz = 1.7;
  s.DistanzaSegniVert = 1.3;
  s.DistanzaCol2 = 41.0;
  s.DistanzaGruppo2 = 30.2;
  s.DiametroPallini = 2.2;
  s.DistanzaPartita1 = 70.4;
  s.DistanzaPartita2 = 83.9;
  s.DistanzaPartita3 = 97.1;
  s.DistanzaRisOriz = 1.9;
  s.DistanzaRisVert = 2.3;
  s.LargQuadr = 2.6;
  s.AltQuadr = 1.8;
  s.DistanzaVolte = 115.2;
  s.ScrittaX = 5;
  // The caption's 182 mm lies past the 170 mm cut used by the selection test.
  s.ScrittaY = 182;
  return s;
}

// The score boxes as printed on the slips: row and column of each outcome.
struct PostoRisultato {
  const char* nome;
  int riga, colonna;
};
// Three rows of six boxes. Row 0 holds the outcomes whose first number is higher, and row 2 those
// whose second number is higher. Row 1 holds the equal ones and A in column 5, leaving columns 3
// and 4 empty.
constexpr PostoRisultato kPostiRisultati[] = {
    {"1-0", 0, 0}, {"2-0", 0, 1}, {"2-1", 0, 2}, {"3-0", 0, 3}, {"3-1", 0, 4}, {"3-2", 0, 5},
    {"0-0", 1, 0}, {"1-1", 1, 1}, {"2-2", 1, 2}, {"A", 1, 5},   {"0-1", 2, 0}, {"0-2", 2, 1},
    {"1-2", 2, 2}, {"0-3", 2, 3}, {"1-3", 2, 4}, {"2-3", 2, 5}};

// Where the marks of column c at place 1 or 2 of a slip go, upright.
std::vector<Atteso> MarchiColonna(const TSchedinaCalvendo& s, const T_Colonna& c, int posto,
                                  bool dueColonne) {
  std::vector<Atteso> a;
  const double d = s.DiametroPallini;
  // The step between neighbouring dots is one diameter plus one gap: for Misure, sx = 1.7 + 2.2 =
  // 3.9 mm and sy = 1.3 + 2.2 = 3.5 mm.
  const double sx = s.DistanzaSegniOriz + d;
  const double sy = s.DistanzaSegniVert + d;
  // For Misure the score boxes step rx = 1.9 + 2.6 = 4.5 mm and ry = 2.3 + 1.8 = 4.1 mm.
  const double rx = s.DistanzaRisOriz + s.LargQuadr;
  const double ry = s.DistanzaRisVert + s.AltQuadr;
  // Place 2 shifts by DistanzaCol2: 6.4 + 41 = 47.4 mm on two-column slips.
  const double x0 = s.XPrimaCol + (posto - 1) * s.DistanzaCol2;
  for (int r = 0; r < 6; ++r) {
    for (int k = 0; k < 3; ++k) {
      // Segni[1..6] are the rows of the first group and Segni[11..16] those of the second, which
      // lies DistanzaGruppo2 lower. Bit k of a mask puts a dot in sign column k.
      if (c.Segni[1 + r] & (1 << k)) a.push_back({x0 + k * sx, s.YPrimaCol + r * sy, d, d});
      if (c.Segni[11 + r] & (1 << k)) {
        a.push_back({x0 + k * sx, s.YPrimaCol + s.DistanzaGruppo2 + r * sy, d, d});
      }
    }
  }
  // The six score boxes end where the three sign steps end: 50.3 + 3 * 3.9 - 6 * 4.5 = 35.0 mm.
  double xr = s.XPrimaCol + 3 * sx - 6 * rx;
  // On two-column slips, place 1 starts at the slip's first column, 6.4. Place 2 is aligned to its
  // own sign grid's right end: 6.4 + 41 + 11.7 - 27 = 32.1.
  if (dueColonne) xr = posto == 1 ? s.XPrimaCol : s.XPrimaCol + s.DistanzaCol2 + 3 * sx - 6 * rx;
  const double dp[3] = {s.DistanzaPartita1, s.DistanzaPartita2, s.DistanzaPartita3};
  for (int m = 0; m < 3; ++m) {
    for (const PostoRisultato& p : kPostiRisultati) {
      // Risultati[1..3] are the three matches; a box is expected for each outcome whose
      // StrToRisultato bit is set.
      if (c.Risultati[1 + m] & StrToRisultato(p.nome)) {
        a.push_back(
            {xr + p.colonna * rx, s.YPrimaCol + dp[m] + p.riga * ry, s.LargQuadr, s.AltQuadr});
      }
    }
  }
  return a;
}

// The "volte" box i of place posto.
Atteso MarchioVolte(const TSchedinaCalvendo& s, int posto, bool dueColonne, int i) {
  const double sx = s.DistanzaSegniOriz + s.DiametroPallini;
  // On one-column slips the boxes start one dot step left of the signs: 50.3 - 3.9 = 46.4 mm, at y
  // = 40.1 + 115.2 = 155.3 mm.
  double xv = s.XPrimaCol - sx;
  if (dueColonne) xv = posto == 1 ? s.XPrimaCol : s.XPrimaCol + s.DistanzaCol2 - sx;
  return {xv + i * sx, s.YPrimaCol + s.DistanzaVolte, s.DiametroPallini, s.DiametroPallini};
}

// Sideways the upright corner (x, y) goes to (y, 82 - x) and the mark turns.
std::vector<Atteso> DiLato(std::vector<Atteso> a) {
  // The coordinates swap, the across-the-slip one is mirrored against 82 mm, and width and height
  // swap. The upright dot at (50.3, 40.1) is expected sideways at (40.1, 31.7).
  for (Atteso& m : a) m = {m.y, 82 - m.x, m.h, m.w};
  return a;
}

std::vector<Atteso> operator+(std::vector<Atteso> a, const std::vector<Atteso>& b) {
  // Concatenates, so that expectations for two places or for extra boxes join with +.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class Schedine : public ::testing::Test {
 protected:
  // The default printer is used because no listed printer is selected.
  Schedine() {
    // The default printer, with measures of the test, no caption, full ink.
    T_TaraturaStampante& p = configurazione.TaraturaSchedine.DefaultPrinter;
    for (int tipo = 0; tipo < kNumeroTipiSchedina; ++tipo) {
      for (int ind : {kSchedinaOrizzontale, kSchedinaVerticale}) {
        // Each type gets one- or two-column measures, the same for both orientations, so the
        // sideways expectations differ from the upright ones only through DiLato.
        p.Schedina(tipo, ind) = Misure(ColonnePerSchedina(tipo) == 2);
      }
    }
    // With no caption only dots and boxes are printed, so the count check covers the whole page.
    p.StampaScritta = 0;
    // Tests that read printed amounts rely on this, e.g. € 0,50 for one settina.
    configurazione.CostoColonna = 0.5;
  }

  // The slips of colonne printed to a PDF, as its pages.
  std::vector<QImage> Stampa(TStampaSchedine& s, const std::vector<T_Colonna>& colonne,
                             const std::string& nome = "schedine") {
    s.ImpostaColonne(colonne);
    // Kept in the member so that a test can read the printed text with Testo afterwards.
    pdf = dir / (nome + ".pdf");
    StampaSuPdf(pdf, [&](TmmPrinter& prn) {
      // Every print through this helper must end as Stampato; on failure the message says why.
      EXPECT_EQ(s.Stampa(prn), stampa::TEsitoStampa::Stampato) << s.Messaggio().toStdString();
    });
    return Pagine(pdf);
  }

  TCartellaTemporanea dir;
  TConfigurazione configurazione;
  fs::path pdf;
};

// Signs, doubles and a triple in both sections, scores on all three matches.
const char* const kColonnaA = "1 X2 1X2 2 . X 1 2 X 1X . 2 2-1+0-3 0-0 A";
const char* const kColonnaB = "2 1 X . 1 1 X2 . 1 1 2 X 1-0 3-2+2-2 0-1";

TEST_F(Schedine, TheDotsAndBoxesOfAColumnLieWhereTheCalibrationPutsThemUprightAndSideways) {
  for (const int verso : {kSchedinaVerticale, kSchedinaOrizzontale}) {
    SCOPED_TRACE(verso == kSchedinaVerticale ? "upright" : "sideways");
    TStampaSchedine s(configurazione);
    // Type 2 is a one-column type.
    s.CurrTipo = 2;
    s.CurrDir = verso;
    const std::vector<QImage> pagine = Stampa(s, {P(kColonnaA)});
    ASSERT_EQ(pagine.size(), 1u);
    const std::vector<Atteso> dritti = MarchiColonna(Misure(false), P(kColonnaA), 1, false);
    // Guards the expectation itself, should kColonnaA change.
    ASSERT_EQ(dritti.size(), 18u);
    ControllaMacchie(Macchie(pagine[0]), verso == kSchedinaVerticale ? dritti : DiLato(dritti));
  }
}

TEST_F(Schedine, ATwoColumnSlipCarriesBothColumnsAndTheScoresOfEach) {
  for (const int verso : {kSchedinaVerticale, kSchedinaOrizzontale}) {
    SCOPED_TRACE(verso == kSchedinaVerticale ? "upright" : "sideways");
    TStampaSchedine s(configurazione);
    // Type 5 takes two columns: A at place 1 and B at place 2 on the same page.
    s.CurrTipo = 5;
    s.CurrDir = verso;
    const std::vector<QImage> pagine = Stampa(s, {P(kColonnaA), P(kColonnaB)});
    ASSERT_EQ(pagine.size(), 1u);
    const std::vector<Atteso> dritti = MarchiColonna(Misure(true), P(kColonnaA), 1, true) +
                                       MarchiColonna(Misure(true), P(kColonnaB), 2, true);
    ControllaMacchie(Macchie(pagine[0]), verso == kSchedinaVerticale ? dritti : DiLato(dritti));
  }
}

TEST_F(Schedine, TheScoreAOfTheThirdMatchIsTheLastBoxOfTheDrawsRow) {
  TStampaSchedine s(configurazione);
  s.CurrTipo = 0;
  const std::vector<QImage> pagine = Stampa(s, {P("1 1 1 . . . 1 1 1 . . . . . A")});
  ASSERT_EQ(pagine.size(), 1u);
  const TSchedinaCalvendo m = Misure(false);
  const double rx = m.DistanzaRisOriz + m.LargQuadr;
  const double xr = m.XPrimaCol + 3 * (m.DistanzaSegniOriz + m.DiametroPallini) - 6 * rx;
  const std::vector<Macchia> trovate = Macchie(pagine[0]);
  // Row 1, column 5: x = 35.0 + 5 * 4.5 = 57.5 mm and y = 40.1 + 97.1 + 4.1 = 141.3 mm.
  const Atteso a{xr + 5 * rx, m.YPrimaCol + m.DistanzaPartita3 + (m.DistanzaRisVert + m.AltQuadr),
                 m.LargQuadr, m.AltQuadr};
  ControllaMacchie(trovate, MarchiColonna(m, P("1 1 1 . . . 1 1 1 . . . . . A"), 1, false));
  // This position is computed without kPostiRisultati, so a wrong entry for A in that table cannot
  // pass unseen.
  EXPECT_TRUE(std::any_of(trovate.begin(), trovate.end(), [&](const Macchia& k) {
    return std::abs(k.x - a.x) < 0.2 && std::abs(k.y - a.y) < 0.2;
  }));
}

TEST_F(Schedine, ASelectionPrintsOnlyItsSlipsWithTheirOwnNumbers) {
  // The caption is turned on here because it carries each slip's number.
  configurazione.TaraturaSchedine.DefaultPrinter.StampaScritta = 1;
  const std::vector<T_Colonna> colonne = {P("1 1 1 . . . 1 1 1 . . . 0-0 . ."),
                                          P("X X X . . . X X X . . . 1-1 . ."),
                                          P("2 2 2 . . . 2 2 2 . . . 2-2 . .")};
  for (const int verso : {kSchedinaVerticale, kSchedinaOrizzontale}) {
    SCOPED_TRACE(verso == kSchedinaVerticale ? "upright" : "sideways");
    TStampaSchedine s(configurazione);
    s.CurrTipo = 0;
    s.CurrDir = verso;
    s.NomeDelSistema = QStringLiteral("Prova");
    s.Tutte = false;
    // Tutte false with "2,3": two pages, holding the second and the third column.
    s.Selezione = QStringLiteral("2,3");
    const std::vector<QImage> pagine = Stampa(s, colonne);
    ASSERT_EQ(pagine.size(), 2u);
    for (int p = 0; p < 2; ++p) {
      // The dots of the page are those of column p + 2 (the caption's text
      // lies apart, beyond the sign grid).
      std::vector<Macchia> segni;
      for (const Macchia& m : Macchie(pagine[static_cast<std::size_t>(p)])) {
        const double lungo = verso == kSchedinaVerticale ? m.y : m.x;
        // Keeps marks less than 170 mm along the slip; the caption at ScrittaY 182 lies beyond.
        if (lungo < 170) segni.push_back(m);
      }
      const std::vector<Atteso> dritti =
          MarchiColonna(Misure(false), colonne[static_cast<std::size_t>(p) + 1], 1, false);
      ControllaMacchie(segni, verso == kSchedinaVerticale ? dritti : DiLato(dritti));
    }
    const std::string testo = Testo(pdf);
    // One settina each at 0.50.
    EXPECT_NE(testo.find("Prova Schedina Nº 2 € 0,50"), std::string::npos) << testo;
    EXPECT_NE(testo.find("Prova Schedina Nº 3 € 0,50"), std::string::npos) << testo;
    EXPECT_EQ(testo.find("Schedina Nº 1"), std::string::npos) << testo;
  }
}

TEST_F(Schedine, FiveColumnsOnTwoColumnSlipsMakeThreeSlipsTheLastWithOneColumn) {
  const std::vector<T_Colonna> colonne = {P(kColonnaA), P(kColonnaB), P(kColonnaB), P(kColonnaA),
                                          P(kColonnaB)};
  TStampaSchedine s(configurazione);
  s.CurrTipo = 3;
  s.ImpostaColonne(colonne);
  // Five columns, two per slip, round up to 3 slips.
  EXPECT_EQ(s.MaxSchedine(), 3);
  const std::vector<QImage> pagine = Stampa(s, colonne);
  ASSERT_EQ(pagine.size(), 3u);
  const TSchedinaCalvendo m = Misure(true);
  // Page 2 carries columns 3 and 4, B then A. Page 3 carries only column 5, B at place 1, and its
  // place 2 stays blank.
  ControllaMacchie(Macchie(pagine[1]), MarchiColonna(m, P(kColonnaB), 1, true) +
                                           MarchiColonna(m, P(kColonnaA), 2, true));
  ControllaMacchie(Macchie(pagine[2]), MarchiColonna(m, P(kColonnaB), 1, true));
}

TEST_F(Schedine, AnEmptyColumnKeepsItsPlaceButPrintsNothing) {
  TStampaSchedine s(configurazione);
  s.CurrTipo = 1;
  // The empty column holds place 1, so B still lands at place 2.
  const std::vector<QImage> pagine = Stampa(s, {T_Colonna{}, P(kColonnaB)});
  ASSERT_EQ(pagine.size(), 1u);
  ControllaMacchie(Macchie(pagine[0]), MarchiColonna(Misure(true), P(kColonnaB), 2, true));
}

TEST_F(Schedine, TheVolteMarkIsTheBoxOfItsMultiplierUprightAndSideways) {
  struct Caso {
    int volte, casella, dir;
  };
  // Each case gives the multiplier, the expected box and the orientation: 2 gives box 0, 5 box 1,
  // 10 box 2 and 20 box 3.
  for (const Caso k : {Caso{2, 0, kSchedinaVerticale}, Caso{20, 3, kSchedinaVerticale},
                       Caso{10, 2, kSchedinaOrizzontale}, Caso{5, 1, kSchedinaOrizzontale}}) {
    SCOPED_TRACE("volte " + std::to_string(k.volte));
    TStampaSchedine s(configurazione);
    s.CurrTipo = 4;
    s.CurrDir = k.dir;
    s.Volte = k.volte;
    // One dot per group keeps the page to three marks: two dots and the volte box.
    const T_Colonna c = P("1 . . . . . X . . . . . . . .");
    const std::vector<QImage> pagine = Stampa(s, {c});
    ASSERT_EQ(pagine.size(), 1u);
    const std::vector<Atteso> dritti =
        MarchiColonna(Misure(false), c, 1, false) +
        std::vector<Atteso>{MarchioVolte(Misure(false), 1, false, k.casella)};
    ControllaMacchie(Macchie(pagine[0]), k.dir == kSchedinaVerticale ? dritti : DiLato(dritti));
  }
}

TEST_F(Schedine, TheCalibrationSlipMarksEverythingInEveryColumnOfTheType) {
  TStampaSchedine s(configurazione);
  s.CurrTipo = 1;
  // With no columns, the calibration slip marks every dot and box of type 1.
  s.StampaDiTaratura = true;
  const std::vector<QImage> pagine = Stampa(s, {});
  ASSERT_EQ(pagine.size(), 1u);
  T_Colonna tutto{};
  // Positions up to 20 get mask 7, all three signs, and the others 0xFFFF, every score bit.
  for (int pos : kPosizioniPartite) tutto.ImpostaMaschera(pos, pos <= 20 ? 7 : 0xFFFF);
  const TSchedinaCalvendo m = Misure(true);
  std::vector<Atteso> attese = MarchiColonna(m, tutto, 1, true) + MarchiColonna(m, tutto, 2, true);
  for (int posto : {1, 2}) {
    for (int i = 0; i < 4; ++i) attese.push_back(MarchioVolte(m, posto, true, i));
  }
  // Per place: 12 rows * 3 = 36 dots, 3 matches * 16 boxes = 48 and 4 volte boxes, 88 in all; two
  // places make 176.
  ASSERT_EQ(attese.size(), 2u * (36 + 48 + 4));
  ControllaMacchie(Macchie(pagine[0]), attese);
}

TEST_F(Schedine, LessInkMeansSparserDotsInTheSamePlaces) {
  struct Caso {
    int consumo;
    double minimo, massimo;
  };
  for (const Caso k : {Caso{2, 0.7, 1.0}, Caso{1, 0.12, 0.4}, Caso{0, 0.02, 0.14}}) {
    SCOPED_TRACE("Consumo " + std::to_string(k.consumo));
    // Set before the slip printer is built. Each case writes its own file, so the page folders
    // never mix.
    configurazione.TaraturaSchedine.DefaultPrinter.Consumo = k.consumo;
    TStampaSchedine s(configurazione);
    s.CurrTipo = 0;
    const T_Colonna c = P("1 . . . . . . . . . . . . . .");
    const std::vector<QImage> pagine = Stampa(s, {c}, "consumo" + std::to_string(k.consumo));
    ASSERT_EQ(pagine.size(), 1u);
    // Any trace of ink counts, the dotted pattern bridged into one mark.
    const std::vector<Macchia> m = Macchie(pagine[0], 250, 3);
    ASSERT_EQ(m.size(), 1u) << Descrivi(m);
    const TSchedinaCalvendo mis = Misure(false);
    // The tolerance is 0.3 mm here because the mark's box is made of bridged dots.
    EXPECT_NEAR(m[0].x, mis.XPrimaCol, 0.3);
    EXPECT_NEAR(m[0].y, mis.YPrimaCol, 0.3);
    // A disc covers pi/4 of its box.
    const double copertura = m[0].inchiostro / (std::numbers::pi / 4);
    EXPECT_GE(copertura, k.minimo);
    EXPECT_LE(copertura, k.massimo);
  }
}

TEST_F(Schedine, SingleAutomaticSlipsTellTheirCostAndTheLogo) {
  configurazione.TaraturaSchedine.DefaultPrinter.StampaScritta = 1;
  configurazione.CostoColonna = 1;
  // Four settine: any 3 of the 4 matches of the first section.
  const T_Colonna c = P("1 1 1 1 . . 1 1 1 . . . 0-0 . .");
  {
    TStampaSchedine s(configurazione);
    s.CurrTipo = 0;
    s.SchedineSingole = true;
    s.ScrittaGrande = true;
    Stampa(s, {c}, "singola");
    const std::string testo = Testo(pdf);
    EXPECT_NE(testo.find("Costo della schedina € 4,00"), std::string::npos) << testo;
    // The large cost comes first, on top of the slip.
    const auto grande = testo.find("€ 4,00");
    // The first "€ 4,00" must come before "Costo della schedina" in pdftotext's order.
    EXPECT_LT(grande, testo.find("Costo della schedina")) << testo;
  }
  {
    TStampaSchedine s(configurazione);
    s.CurrTipo = 0;
    s.SchedineSingole = true;
    // A fresh logo with zodiac sign 3, whose text the caption carries after the cost.
    s.LogoSchedine = TLogoProspetto{};
    s.LogoSchedine.SegniZodiacali.Segno = 3;
    Stampa(s, {c}, "singola-logo");
    const std::string testo = Testo(pdf);
    EXPECT_NE(testo.find("€ 4,00 - Segno zodiacale : Gemelli"), std::string::npos) << testo;
  }
}

TEST_F(Schedine, APauseBetweenSlipsEndsTheDocumentAndTheAnswerDecides) {
  for (const bool continua : {true, false}) {
    SCOPED_TRACE(continua ? "go on" : "stop");
    TStampaSchedine s(configurazione);
    s.CurrTipo = 0;
    s.PausaTraSchedine = true;
    int pause = 0;
    // The count shows how often the printer paused; the return value decides whether printing goes
    // on.
    s.Pausa = [&] {
      ++pause;
      return continua;
    };
    s.ImpostaColonne(std::vector<T_Colonna>(3, P(kColonnaA)));
    // The PDF is built directly because StampaSuPdf asserts that EndDoc succeeds, while after a
    // stop the printer is expected to be invalid.
    QPdfWriter w(QString::fromStdString((dir / "pausa.pdf").string()));
    TmmPrinter prn(w);
    const stampa::TEsitoStampa esito = s.Stampa(prn);
    // A pause between two slips, none after the last one.
    EXPECT_EQ(pause, continua ? 2 : 1);
    EXPECT_EQ(esito, continua ? stampa::TEsitoStampa::Stampato : stampa::TEsitoStampa::Interrotto);
    EXPECT_EQ(prn.Valido(), continua);
  }
}

// ---------------------------------------------------------------------------
// Coupon and listing.

TEST_F(Schedine, TheCouponShowsTheForecastInFullInkAndTheGuaranteeAndTheShares) {
  // Consumo 0 would make sparse dots, so matching exact boxes below checks that the forecast
  // ignores it.
  configurazione.TaraturaSchedine.DefaultPrinter.Consumo = 0;
  configurazione.CostoGrandeCedolina = false;
  TProprietarioSemplice proprietario(dir.Percorso(), dir.Percorso());
  T_Sistema sistema(proprietario);
  sistema.Pronostico = P(kColonnaA);
  sistema.NumeroConcorso = 42;
  // Autoreduction with 9 matches to guess gives the guarantee texts checked below.
  sistema.Elaborazione.UsaAutoriduzione = true;
  sistema.Elaborazione.PartiteDaIndovinare = 9;
  // Three partners split the cost into thirds.
  sistema.Soci.NumeroSoci = 3;
  // Six columns of one settina each.
  for (int i = 0; i < 6; ++i) {
    sistema.ListaColonne.AggiungiColonna(P("1 1 1 . . . 1 1 1 . . . 0-0 . ."));
  }

  TStampaSchedine s(configurazione);
  s.CurrTipo = 0;
  // Builds the coupon texts from the system: the contest number and the two guarantee lines.
  s.ImpostaCedolaGenerale(sistema);
  EXPECT_EQ(s.Ced_Concorso, QStringLiteral("Conc.Nº 42"));
  EXPECT_EQ(s.Ced_Garanzia1, QStringLiteral("Ridotto a garanzia \"Sette\""));
  EXPECT_EQ(s.Ced_Garanzia2, QStringLiteral("con 9 partite indovinate"));
  s.CedolaPerProspetto = true;
  s.StampaCedolina = true;
  s.NomeDelSistema = QStringLiteral("Domenica");
  const std::vector<QImage> pagine = Stampa(s, {});
  ASSERT_EQ(pagine.size(), 1u);
  // The forecast's marks, solid although the printer saves ink, between
  // the texts above and the logo's below.
  std::vector<Macchia> segni;
  for (const Macchia& m : Macchie(pagine[0])) {
    // Only marks between 40 and 160 mm down belong to the forecast.
    if (m.y > 40 && m.y < 160) segni.push_back(m);
  }
  ControllaMacchie(segni, MarchiColonna(Misure(false), P(kColonnaA), 1, false));
  const std::string testo = Testo(pdf);
  EXPECT_NE(testo.find("Ridotto a garanzia \"Sette\""), std::string::npos) << testo;
  EXPECT_NE(testo.find("con 9 partite indovinate"), std::string::npos) << testo;
  EXPECT_NE(testo.find("Domenica"), std::string::npos) << testo;
  EXPECT_NE(testo.find("Conc.Nº 42"), std::string::npos) << testo;
  // Six settine at 1 euro (the price of the system's lists), in three
  // shares.
  EXPECT_NE(testo.find("Costo € 2,00 1/3 Totale € 6,00"), std::string::npos) << testo;
  // The system's logo (a zodiac sign; no pictures here, so only its texts).
  EXPECT_NE(testo.find("Segno zodiacale"), std::string::npos) << testo;
}

TEST_F(Schedine, TheListingWritesEachSelectedSlipInItsBox) {
  TStampaSchedine s(configurazione);
  s.CurrTipo = 1;
  s.NomeDelSistema = QStringLiteral("Elenco");
  s.Tabulato = true;
  s.Tutte = false;
  s.Selezione = QStringLiteral("2");
  // Type 1 holds two columns per slip, so slip 2 carries columns 3 and 4: B beside A.
  std::vector<T_Colonna> colonne = {P(kColonnaA), P(kColonnaA), P(kColonnaB), P(kColonnaA)};
  Stampa(s, colonne, "tabulato");
  const std::string testo = Testo(pdf);
  EXPECT_NE(testo.find("Stampa delle Colonne del Sistema Elenco"), std::string::npos) << testo;
  EXPECT_NE(testo.find("Sc.Nº 2"), std::string::npos) << testo;
  // The unselected slip 1 is not listed.
  EXPECT_EQ(testo.find("Sc.Nº 1"), std::string::npos) << testo;
  // Column B beside column A: match 15 reads "0-1" then "A", the scores of
  // match 14 "2-2,3-2" (in outcome order).
  EXPECT_NE(testo.find("2-2,3-2"), std::string::npos) << testo;
}

TEST_F(Schedine, AListingPassingTheRightEdgeContinuesOnTheNextRowAndPage) {
  TStampaSchedine s(configurazione);
  s.CurrTipo = 0;
  s.Tabulato = true;
  // Sixty columns are more than one page holds.
  std::vector<T_Colonna> colonne(60, P(kColonnaA));
  const std::vector<QImage> pagine = Stampa(s, colonne, "tabulato-lungo");
  ASSERT_GE(pagine.size(), 2u);
  // Boxes are framed lines: the tall frames of a page, left edges by row.
  const std::vector<Macchia> m = Macchie(pagine[0]);
  double destra = 0;
  for (const Macchia& k : m) destra = std::max(destra, k.x + k.w);
  // No ink may come closer than 3 mm to the right edge, with 0.2 mm tolerance: at most 207.2 mm.
  EXPECT_LE(destra, 210 - 3 + 0.2);
  const std::string testo = Testo(pdf);
  // The last slip is still listed, on a later page.
  EXPECT_NE(testo.find("Sc.Nº 60"), std::string::npos);
}

// ---------------------------------------------------------------------------
// The command line.

class StampaCli : public ::testing::Test {
 protected:
  int Esegui(const std::vector<std::string>& argomenti) {
    // The streams are cleared before each run, so text from an earlier call cannot satisfy a later
    // check.
    out.str({});
    err.str({});
    return cli::Esegui(argomenti, out, err);
  }
  TCartellaTemporanea dir;
  test::TCartelleUtenteDiProva utente{dir.Percorso()};
  std::ostringstream out, err;
};

TEST_F(StampaCli, PrintsTheSlipsOfAColumnFileIntoAPdfAndRefusesABadSelection) {
  T_GestoreListaColonne lista;
  for (const char* c : {kColonnaA, kColonnaB, kColonnaA}) lista.AggiungiColonna(P(c));
  ASSERT_TRUE(lista.SalvaSuFile(dir / "tre.Bcl"));
  const fs::path pdf = dir / "tre.pdf";

  // Slips "2-4" of three columns are refused with the parser's message, and no PDF is written.
  EXPECT_NE(Esegui({"print", (dir / "tre.Bcl").string(), "-o", pdf.string(), "--type", "sisal1",
                    "--slips", "2-4"}),
            0);
  EXPECT_NE(err.str().find("Gli intervalli o le schedine indicate non sono validi"),
            std::string::npos)
      << err.str();
  EXPECT_FALSE(fs::exists(pdf));

  // A type may also be given as a number; "2,3" prints two pages, sideways.
  ASSERT_EQ(Esegui({"print", (dir / "tre.Bcl").string(), "-o", pdf.string(), "--type", "0",
                    "--slips", "2,3", "--horizontal"}),
            0)
      << err.str();
  EXPECT_EQ(Pagine(pdf).size(), 2u);
  EXPECT_NE(out.str().find("Pagine: 2"), std::string::npos) << out.str();
  // No temporary file is left beside the PDF.
  for (const auto& e : fs::directory_iterator(dir.Percorso())) {
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
  }

  // Without -o the command fails and its error names the option.
  EXPECT_NE(Esegui({"print", (dir / "tre.Bcl").string()}), 0);
  EXPECT_NE(err.str().find("-o"), std::string::npos);
  // Type 7, volte 3 and --coupon on a column file must each fail; the coupon error mentions the
  // cedolina.
  EXPECT_NE(Esegui({"print", (dir / "tre.Bcl").string(), "-o", pdf.string(), "--type", "7"}), 0);
  EXPECT_NE(Esegui({"print", (dir / "tre.Bcl").string(), "-o", pdf.string(), "--volte", "3"}), 0);
  EXPECT_NE(Esegui({"print", (dir / "tre.Bcl").string(), "-o", pdf.string(), "--coupon"}), 0);
  EXPECT_NE(err.str().find("cedolina"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace calvendo

int main(int argc, char** argv) {
  // A platform set by the environment is kept; otherwise the offscreen one runs without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The application object exists before any test uses fonts or paints to a QPdfWriter.
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
