// The logo of the coupons and the summary sheet of a system, checked on the
// PDF files they produce: the words pdftotext reads back and where they lie,
// the pictures pdfimages lists, the pixels pdftoppm draws (poppler-utils).
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Comandi.h"
#include "conditions/CondizioniSegni.h"
#include "document/Configurazione.h"
#include "document/Schedina.h"
#include "document/Sistema.h"
#include "printing/ImmaginiLoghi.h"
#include "printing/Logo.h"
#include "printing/StampaProspetto.h"
#include "printing/mmPrinter.h"
#include "tests/Aiuti.h"

namespace calvendo::stampa {
namespace {

using test::P;
using test::TCartellaTemporanea;

constexpr double kMmPerPunto = 25.4 / 72.0;

// ---------------------------------------------------------------------------
// Reading PDF files back.

bool PopplerPresente() {
  for (const char* p : {"pdftotext", "pdfimages", "pdftoppm"}) {
    if (QStandardPaths::findExecutable(QString::fromLatin1(p)).isEmpty()) return false;
  }
  return true;
}

QString Esegui(const QString& programma, const QStringList& argomenti) {
  QProcess p;
  p.start(programma, argomenti);
  p.waitForFinished(120000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A word of a PDF with its box in millimetres and its page (from 1).
struct TParola {
  QString Testo;
  int Pagina = 0;
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  double CentroY() const { return (Y1 + Y2) / 2; }
};

class TPdfLetto {
 public:
  explicit TPdfLetto(const std::filesystem::path& file)
      : file_(QString::fromStdString(file.string())) {}

  // The text of one page (0: every page), laid out as on the page.
  QString Testo(int pagina = 0) const {
    QStringList a{QStringLiteral("-layout")};
    if (pagina > 0)
      a << QStringLiteral("-f") << QString::number(pagina) << QStringLiteral("-l")
        << QString::number(pagina);
    return Esegui(QStringLiteral("pdftotext"), a << file_ << QStringLiteral("-"));
  }
  QString TestoSemplice(int pagina = 0) const { return Testo(pagina).simplified(); }

  int Pagine() const { return Testo().count(QChar(0x0C)); }

  std::vector<TParola> Parole() const {
    const QString xml =
        Esegui(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file_, QStringLiteral("-")});
    static const QRegularExpression re(QStringLiteral(
        R"re(<page [^>]*>|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<TParola> v;
    int pagina = 0;
    for (auto it = re.globalMatch(xml); it.hasNext();) {
      const auto m = it.next();
      if (m.captured(0).startsWith(QStringLiteral("<page"))) {
        ++pagina;
        continue;
      }
      QString t = m.captured(5);
      t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
      v.push_back({t, pagina, m.captured(1).toDouble() * kMmPerPunto,
                   m.captured(2).toDouble() * kMmPerPunto, m.captured(3).toDouble() * kMmPerPunto,
                   m.captured(4).toDouble() * kMmPerPunto});
    }
    return v;
  }
  std::vector<TParola> Parole(const QString& testo) const {
    std::vector<TParola> v;
    for (const TParola& p : Parole()) {
      if (p.Testo == testo) v.push_back(p);
    }
    return v;
  }

  // The pictures drawn on a page.
  int Immagini(int pagina) const {
    const QString elenco =
        Esegui(QStringLiteral("pdfimages"),
               {QStringLiteral("-list"), QStringLiteral("-f"), QString::number(pagina),
                QStringLiteral("-l"), QString::number(pagina), file_});
    // Two heading lines, then one line per picture.
    return std::max<int>(
        0, static_cast<int>(elenco.split(QChar('\n'), Qt::SkipEmptyParts).size()) - 2);
  }

  // A page drawn at dpi dots per inch.
  QImage Pagina(int pagina, int dpi = 100) const {
    const QString base = file_ + QStringLiteral("-pagina");
    Esegui(QStringLiteral("pdftoppm"),
           {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
            QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"),
            QString::number(pagina), QStringLiteral("-singlefile"), file_, base});
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
  }

 private:
  QString file_;
};

// A pixel at (x, y) mm of a page drawn at dpi.
QColor Pixel(const QImage& pagina, double x, double y, int dpi = 100) {
  return pagina.pixelColor(static_cast<int>(std::lround(x / 25.4 * dpi)),
                           static_cast<int>(std::lround(y / 25.4 * dpi)));
}

bool Bianco(const QColor& c) {
  return c.red() > 230 && c.green() > 230 && c.blue() > 230;
}

// Something is drawn within a quarter of a millimetre of (x, y).
bool Inchiostro(const QImage& pagina, double x, double y) {
  for (double dy = -0.25; dy <= 0.25; dy += 0.125) {
    if (!Bianco(Pixel(pagina, x, y + dy))) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// The logo's names and picture.

TLogoProspetto LogoDi(std::uint8_t tipo, std::uint8_t stile, std::uint8_t segno, bool nessuno,
                      const char* nomeFile) {
  TLogoProspetto l;
  l.Tipo = tipo;
  l.SegniZodiacali.SetImmagini = stile;
  l.SegniZodiacali.Segno = segno;
  l.NessunLogo = nessuno;
  l.NomeFile.Imposta(nomeFile);
  return l;
}

TEST(Logo, NamesTitlesAndPicturePathsOfEveryKind) {
  TCartelle c;
  c.DatiCondivisi = "/dati/Shared";
  const struct {
    TLogoProspetto logo;
    const char* nome;
    const char* daStampare;
    const char* titolo;
    const char* percorso;
    bool soloTesto;
  } casi[] = {
      {LogoDi(1, 2, 5, false, ""), "Leone", "Leone", "Segno zodiacale",
       "/dati/Shared/Immagini/Segni Zodiacali/Tipo2/Leone.bmp", false},
      {LogoDi(1, 3, 12, false, ""), "Pesci", "Pesci", "Segno zodiacale",
       "/dati/Shared/Immagini/Segni Zodiacali/Tipo3/Pesci.bmp", false},
      {LogoDi(1, 0, 1, false, ""), "Ariete", "Ariete", "Segno zodiacale",
       "/dati/Shared/Immagini/Segni Zodiacali/Tipo0/Ariete.bmp", true},
      {LogoDi(2, 1, 8, false, "Real Castelbruno.bmp"), "Real Castelbruno", "Real Castelbruno",
       "Squadra del cuore", "/dati/Shared/Immagini/Loghi Squadre/Real Castelbruno.bmp", false},
      {LogoDi(3, 0, 8, false, "Mio.Logo.bmp"), "Mio.Logo", "Mio.Logo", "Sistema",
       "/dati/Shared/Immagini/Altri Loghi/Mio.Logo.bmp", false},
      // A badge in the text-only style is still a picture.
      {LogoDi(2, 0, 8, false, "Stemma.bmp"), "Stemma", "Stemma", "Squadra del cuore",
       "/dati/Shared/Immagini/Loghi Squadre/Stemma.bmp", false},
      {LogoDi(3, 1, 8, true, "Mio.bmp"), "Nessun logo", "Mio", "Sistema",
       "/dati/Shared/Immagini/Altri Loghi/Mio.bmp", false},
  };
  for (const auto& caso : casi) {
    TLogoProspetto l = caso.logo;
    Inizializza(l);
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(NomeLogo(l).toStdString(), caso.nome);
    EXPECT_EQ(NomeLogoDaStampare(l).toStdString(), caso.daStampare);
    EXPECT_EQ(Titolo(l).toStdString(), caso.titolo);
    EXPECT_EQ(PathnameLogo(l, c).string(), caso.percorso);
    EXPECT_EQ(SoloTesto(l), caso.soloTesto);
  }
}

TEST(Logo, ARandomSignIsDrawnAnewAtEveryInitialisationAFixedOneNever) {
  QRandomGenerator caso(12345);
  TLogoProspetto l = LogoDi(1, 1, 0, false, "");
  EXPECT_EQ(NomeLogo(l).toStdString(), "Segno casuale");
  std::set<int> visti;
  for (int i = 0; i < 300; ++i) {
    Inizializza(l, caso);
    const int s = l.SegniZodiacali.SegnoGenerato;
    ASSERT_GE(s, 1);
    ASSERT_LE(s, 12);
    visti.insert(s);
    // The name printed and the picture follow the sign in use.
    EXPECT_EQ(NomeLogoDaStampare(l), NomeSegnoZodiacale(s));
    EXPECT_EQ(PathnameLogo(l, {}).stem().string(), NomeSegnoZodiacale(s).toStdString());
  }
  EXPECT_EQ(visti.size(), 12u);
  EXPECT_EQ(l.SegniZodiacali.Segno, 0) << "the choice stays random";

  TLogoProspetto fisso = LogoDi(1, 1, 9, false, "");
  for (int i = 0; i < 50; ++i) {
    Inizializza(fisso, caso);
    ASSERT_EQ(fisso.SegniZodiacali.SegnoGenerato, 9);
  }
  // Only zodiac logos draw a sign.
  TLogoProspetto squadra = LogoDi(2, 1, 0, false, "Stemma.bmp");
  Inizializza(squadra, caso);
  EXPECT_EQ(squadra.SegniZodiacali.SegnoGenerato, 0);
}

TEST(Logo, PushSwitchesTheLogoOffAndPopBringsBackTheSavedChoice) {
  TLogoProspetto l = LogoDi(2, 3, 4, false, "Stemma.bmp");
  Push(l);
  EXPECT_TRUE(l.NessunLogo);
  l = [&] {
    TLogoProspetto m = l;
    m.Tipo = 3;
    m.SegniZodiacali.SetImmagini = 0;
    m.SegniZodiacali.Segno = 11;
    m.NomeFile.Imposta("Altro.bmp");
    return m;
  }();
  Pop(l);
  EXPECT_EQ(l.Tipo, 2);
  EXPECT_EQ(l.SegniZodiacali.SetImmagini, 3);
  EXPECT_EQ(l.SegniZodiacali.Segno, 4);
  EXPECT_FALSE(l.NessunLogo);
  EXPECT_EQ(l.NomeFile.Testo(), "Stemma.bmp");
  // One saved state only: a second Push replaces the first.
  l.Tipo = 1;
  Push(l);
  l.Tipo = 3;
  Pop(l);
  EXPECT_EQ(l.Tipo, 1);
}

// A 3 x 2 picture of six colours, turned both ways.
TEST(Logo, AQuarterTurnMovesEveryPixelWhereTheSlipNeedsIt) {
  QImage i(3, 2, QImage::Format_ARGB32);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) i.setPixel(x, y, qRgb(40 * x, 100 * y, 7));
  }
  const QImage orario = GiraDiUnQuarto(i, false);
  const QImage antiorario = GiraDiUnQuarto(i, true);
  ASSERT_EQ(orario.size(), QSize(2, 3));
  ASSERT_EQ(antiorario.size(), QSize(2, 3));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(orario.pixel(y, 2 - x), i.pixel(x, y)) << x << "," << y;
      EXPECT_EQ(antiorario.pixel(1 - y, x), i.pixel(x, y)) << x << "," << y;
    }
  }
}

QImage Tinta(QRgb colore, int lato = 40) {
  QImage i(lato, lato, QImage::Format_RGB32);
  i.fill(colore);
  return i;
}

void Salva(const QImage& i, const std::filesystem::path& p) {
  std::filesystem::create_directories(p.parent_path());
  ASSERT_TRUE(i.save(QString::fromStdString(p.string()), "BMP"));
}

TEST(Logo, WithoutColourTheBlackAndWhiteVariantOrAMonochromePictureIsPrinted) {
  TCartellaTemporanea dir;
  const auto rosso = dir / "Rosso.bmp";
  const auto verde = dir / "Verde.bmp";
  Salva(Tinta(qRgb(220, 0, 0)), rosso);
  Salva(Tinta(qRgb(0, 160, 0)), verde);
  Salva(Tinta(qRgb(0, 0, 0)), dir / "VerdeBN.bmp");
  EXPECT_EQ(VarianteBN(verde), dir / "VerdeBN.bmp");

  EXPECT_EQ(CaricaImmagineStampa(verde, true).pixel(5, 5), qRgb(0, 160, 0));
  EXPECT_EQ(CaricaImmagineStampa(verde, false).pixel(5, 5), qRgb(0, 0, 0));
  // No variant: the picture itself in black and white only.
  const QImage mono = CaricaImmagineStampa(rosso, false).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(mono.isNull());
  for (int y = 0; y < mono.height(); ++y) {
    for (int x = 0; x < mono.width(); ++x) {
      const QRgb p = mono.pixel(x, y);
      ASSERT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255)) << x << "," << y;
    }
  }
  EXPECT_TRUE(CaricaImmagineStampa(dir / "Manca.bmp", true).isNull());
  EXPECT_TRUE(CaricaImmagineStampa(dir / "Manca.bmp", false).isNull());
}

// A badge whose left half is red and right half blue, drawn upright and for
// a slip fed sideways; a missing picture and a text-only sign draw nothing.
TEST(Logo, DrawingStretchesThePictureIntoItsSquareTurnedForSidewaysSlips) {
  if (!PopplerPresente()) GTEST_SKIP() << "poppler-utils is not installed";
  TCartellaTemporanea dir;
  TCartelle c;
  c.DatiCondivisi = dir.Percorso();
  QImage stemma(60, 60, QImage::Format_RGB32);
  stemma.fill(qRgb(0, 0, 255));
  QPainter(&stemma).fillRect(0, 0, 30, 60, qRgb(255, 0, 0));
  Salva(stemma, CartellaLoghiSquadre(c) / "Bicolore.bmp");
  const TLogoProspetto logo = LogoDi(2, 1, 8, false, "Bicolore.bmp");

  const auto file = dir / "logo.pdf";
  {
    QPdfWriter pdf(QString::fromStdString(file.string()));
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    TmmPrinter prn(pdf);
    prn.NumerazionePagine = false;
    EXPECT_TRUE(Disegna(logo, c, true, prn, false, true, 20, 20, 30, 20));
    EXPECT_TRUE(Disegna(logo, c, true, prn, false, false, 20, 20, 30, 60));
    EXPECT_TRUE(Disegna(logo, c, true, prn, true, false, 20, 20, 30, 100));
    EXPECT_FALSE(
        Disegna(LogoDi(2, 1, 8, false, "Manca.bmp"), c, true, prn, false, true, 20, 20, 60, 20));
    EXPECT_FALSE(Disegna(LogoDi(1, 0, 3, false, ""), c, true, prn, false, true, 20, 20, 60, 60));
    EXPECT_FALSE(
        Disegna(LogoDi(2, 1, 8, true, "Bicolore.bmp"), c, true, prn, false, true, 20, 20, 60, 100));
    prn.EndDoc();
  }
  const TPdfLetto pdf(file);
  EXPECT_EQ(pdf.Immagini(1), 3);
  const QImage p = pdf.Pagina(1);
  const auto rosso = [&](double x, double y) { return Pixel(p, x, y).red() > 200; };
  const auto blu = [&](double x, double y) { return Pixel(p, x, y).blue() > 200; };
  // Upright: red left, blue right, filling 20..40 x 30..50.
  EXPECT_TRUE(rosso(25, 40));
  EXPECT_TRUE(blu(35, 40));
  EXPECT_TRUE(Bianco(Pixel(p, 18, 40)));
  EXPECT_TRUE(Bianco(Pixel(p, 30, 52)));
  // Turned: the left half goes to the bottom, or to the top the other way.
  EXPECT_TRUE(rosso(70, 45));
  EXPECT_TRUE(blu(70, 35));
  EXPECT_TRUE(rosso(110, 35));
  EXPECT_TRUE(blu(110, 45));
  // Nothing where nothing was to be drawn.
  for (double x : {30.0, 70.0, 110.0}) EXPECT_TRUE(Bianco(Pixel(p, x, 70))) << x;
}

TEST(ImmaginiLoghi, TheProgramWritesItsPicturesOnceAndNeverOverTheUsers) {
  TCartellaTemporanea dir;
  const TCartelle c = test::CartelleDiProva(dir.Percorso());
  // 12 signs in 3 styles with their black-and-white variants, the coupon
  // picture in both, the badges.
  const int stemmi = static_cast<int>(StemmiSquadre().size());
  EXPECT_EQ(AssicuraImmaginiLoghi(c), 36 * 2 + 2 + stemmi);
  EXPECT_TRUE(std::filesystem::is_directory(CartellaAltriLoghi(c)));
  EXPECT_EQ(AssicuraImmaginiLoghi(c), 0);

  // Every sign of a style is a square picture of its own.
  for (int stile = 1; stile <= 3; ++stile) {
    std::set<QByteArray> diverse;
    for (int segno = 1; segno <= 12; ++segno) {
      TLogoProspetto l =
          LogoDi(1, static_cast<std::uint8_t>(stile), static_cast<std::uint8_t>(segno), false, "");
      Inizializza(l);
      const QImage i(QString::fromStdString(PathnameLogo(l, c).string()));
      ASSERT_FALSE(i.isNull()) << PathnameLogo(l, c);
      EXPECT_EQ(i.width(), i.height());
      diverse.insert(QByteArray(reinterpret_cast<const char*>(i.constBits()),
                                static_cast<qsizetype>(i.sizeInBytes())));
      EXPECT_TRUE(std::filesystem::exists(VarianteBN(PathnameLogo(l, c))));
    }
    EXPECT_EQ(diverse.size(), 12u) << "style " << stile;
  }
  for (const TStemmaSquadra& s : StemmiSquadre()) {
    const QImage i(QString::fromStdString(
        (CartellaLoghiSquadre(c) / (s.Nome.toStdString() + ".bmp")).string()));
    ASSERT_FALSE(i.isNull()) << s.Nome.toStdString();
    EXPECT_EQ(i.width(), i.height());
  }
  EXPECT_FALSE(QImage(QString::fromStdString(PathnameLogoProgramma(c, true).string())).isNull());
  EXPECT_FALSE(QImage(QString::fromStdString(PathnameLogoProgramma(c, false).string())).isNull());

  // A picture the user replaced stays; a sign that went missing comes back;
  // a badge the user deleted does not (its folder is the user's).
  const auto leone = CartellaSegniZodiacali(c, 1) / "Leone.bmp";
  Salva(Tinta(qRgb(1, 2, 3)), leone);
  std::filesystem::remove(CartellaSegniZodiacali(c, 2) / "Toro.bmp");
  const auto stemma = CartellaLoghiSquadre(c) / (StemmiSquadre()[0].Nome.toStdString() + ".bmp");
  std::filesystem::remove(stemma);
  EXPECT_EQ(AssicuraImmaginiLoghi(c), 1);
  EXPECT_EQ(QImage(QString::fromStdString(leone.string())).pixel(3, 3), qRgb(1, 2, 3));
  EXPECT_TRUE(std::filesystem::exists(CartellaSegniZodiacali(c, 2) / "Toro.bmp"));
  EXPECT_FALSE(std::filesystem::exists(stemma));
}

// ---------------------------------------------------------------------------
// The summary sheet.

const char* const kSquadre[15][2] = {
    {"Roma", "Lazio"},        {"Milan", "Inter"},        {"Juventus", "Torino"},
    {"Genoa", "Sampdoria"},   {"Napoli", "Bari"},        {"Verona", "Chievo"},
    {"Atalanta", "Brescia"},  {"Bologna", "Fiorentina"}, {"Cagliari", "Palermo"},
    {"Lecce", "Salernitana"}, {"Udinese", "Venezia"},    {"Parma", "Empoli"},
    {"Siviglia", "Valencia"}, {"Bayern", "Dortmund"},    {"Ajax", "Feyenoord"}};

// Column 3 of the coupon on an A4 page without margins begins here:
// 6 + 2 x (58.5 + (199 - 3 x 58.5 - 0.5) / 2).
constexpr double kX3 = 146;
constexpr double kLarghezzaBox = 58.5;

class Prospetto : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PopplerPresente()) GTEST_SKIP() << "poppler-utils is not installed";
    // Predictable lists: no merging of the columns.
    Proprietario.AmbienteColonne.Accorpamento = false;
    Sistema.NomeSistema = (Cartelle.Sistemi / "Giornata di prova.Bvs").string();
    Sistema.NumeroConcorso = 42;
    for (int m = 1; m <= 15; ++m) {
      PartitaSchedina(Sistema.Schedina, m).SquadraCasa.Imposta(kSquadre[m - 1][0]);
      PartitaSchedina(Sistema.Schedina, m).SquadraFuoriCasa.Imposta(kSquadre[m - 1][1]);
    }
    Pronostico("1X 1 1 1 1 1 2 X 1 1 1 1 0-0 1-0+2-1 2-2");
    Colonne(10);
    ImpostaLogo(LogoDi(1, 1, 5, false, ""));
    Configurazione.DatiRicevitoria.Intestazione.Imposta("Ricevitoria Il Quadrifoglio");
    Configurazione.DatiRicevitoria.Citta.Imposta("Pistoia");
  }

  void Pronostico(const char* testo) { Sistema.Pronostico = P(testo); }
  // The first n single columns of the forecast, a settina (1 euro) each.
  void Colonne(std::size_t n) {
    Sistema.ListaColonne.Clear();
    const auto elenco = test::Elenco(Sistema.Pronostico, 7);
    for (std::size_t i = 0; i < n && i < elenco.size(); ++i) {
      Sistema.ListaColonne.AggiungiColonna(elenco[i]);
    }
  }
  void ImpostaLogo(const TLogoProspetto& l) { Sistema.LogoProspetto = l; }
  void Soci(int numero) {
    Sistema.Soci.Azzera();
    Sistema.Soci.NumeroSoci = numero;
  }
  void SociConNomi(std::initializer_list<const char*> nomi) {
    Sistema.Soci.Azzera();
    for (const char* n : nomi) {
      TCliente c;
      c.Nome.Imposta(n);
      Sistema.Soci.Lista.push_back(c);
    }
    Sistema.Soci.UsaNomi = true;
  }
  // Accepts only columns with two or three "1" (one active condition).
  void UnaCondizioneAttiva() {
    auto& ns =
        dynamic_cast<T_NumeroDiSegni&>(*Proprietario.Condizionamenti->Gestore.ListaCondizioni[1]);
    for (int v : {2, 3}) ns.Quantita(0).ImpostaStato(true, v, kAccettato);
  }

  // Prints with the options set and reads the first job back.
  TPdfLetto StampaPdf(TStampaProspetto& p, int modo = kModoStampa, const char* nome = "p.pdf") {
    Destinazione = std::make_unique<TDestinazionePdf>(Cartella / nome);
    EXPECT_TRUE(p.Stampa(modo, *Destinazione)) << p.Messaggio().toStdString();
    EXPECT_FALSE(Destinazione->File.empty());
    return TPdfLetto(Destinazione->File.empty() ? Cartella / nome : Destinazione->File[0]);
  }

  TCartellaTemporanea Cartella;
  TCartelle Cartelle = test::CartelleDiProva(Cartella.Percorso());
  TProprietarioSemplice Proprietario{Cartelle.Sistemi, Cartelle.Colonne};
  T_Sistema Sistema{Proprietario};
  TConfigurazione Configurazione;
  std::unique_ptr<TDestinazionePdf> Destinazione;
};

// The coupon on the slip layout cannot show the conditions: a system whose
// conditions are active is printed on the full sheet.
TEST_F(Prospetto, ActiveConditionsForbidTheSingleCoupon) {
  const struct {
    bool condizione;
    bool usaCondizioni;
    bool ammessa;
    const char* tipo;
    const char* condizioni;
  } casi[] = {
      {false, true, true, "Tipo : Integrale", "Condizioni utilizzate : Nessuna"},
      {true, true, false, "Tipo : Condizionato", "Condizioni utilizzate : 1"},
      // Conditions set but not used by the development.
      {true, false, true, "Tipo : Integrale", "Condizioni utilizzate : Nessuna"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.tipo + std::string(c.usaCondizioni ? " usate" : " non usate"));
    Proprietario.RicreaCondizionamenti();
    if (c.condizione) UnaCondizioneAttiva();
    Sistema.Elaborazione.UsaCondizionamenti = c.usaCondizioni;
    TStampaProspetto p(Sistema, Configurazione, Cartelle);
    p.Opzioni.Formato = TFormatoProspetto::Cedolina;
    p.ApplicaAbilitazioni();
    EXPECT_EQ(p.CedolinaAmmessa(), c.ammessa);
    EXPECT_EQ(p.Opzioni.Formato,
              c.ammessa ? TFormatoProspetto::Cedolina : TFormatoProspetto::ProspettoA4);
    EXPECT_EQ(p.CondizioniAbilitate(), !c.ammessa);
    const auto righe = p.RigheCaratteristiche(1);
    EXPECT_NE(std::find(righe.begin(), righe.end(), QString::fromUtf8(c.tipo)), righe.end());
    EXPECT_NE(std::find(righe.begin(), righe.end(), QString::fromUtf8(c.condizioni)), righe.end());
  }
}

// 10 coupons, 4 per sheet: 4, 4 and 2 coupons on 3 pages, a dashed cut line
// above every coupon but the first of a page, and the copy number on each
// when the system is shared.
// calvendo-cli print draws the summary formats with the same model: the
// coupons of a saved system, three per sheet, and the refusals.
TEST_F(Prospetto, TheCommandLinePrintsTheSummaryFormats) {
  const test::TCartelleUtenteDiProva utente(Cartella.Percorso());
  const std::filesystem::path sistema = Cartella / "Sistema di prova.Bvs";
  Sistema.NomeSistema = sistema.string();
  std::string errore;
  ASSERT_TRUE(Sistema.Salva(&errore)) << errore;
  std::ostringstream out, err;
  const std::filesystem::path pdf = Cartella / "cedole.pdf";
  ASSERT_EQ(cli::Esegui({"print", sistema.string(), "--format", "summary-coupons", "--copies", "5",
                         "--per-sheet", "3", "-o", pdf.string()},
                        out, err),
            0)
      << err.str();
  const TPdfLetto letto(pdf);
  EXPECT_EQ(letto.Pagine(), 2);
  int cedole = 0;
  for (const auto& parola : letto.Parole())
    if (parola.Testo == QStringLiteral("Caratteristiche")) ++cedole;
  EXPECT_EQ(cedole, 5);

  // The full sheet names the system.
  const std::filesystem::path foglio = Cartella / "foglio.pdf";
  ASSERT_EQ(cli::Esegui({"print", sistema.string(), "--format", "summary", "-o", foglio.string()},
                        out, err),
            0)
      << err.str();
  EXPECT_TRUE(TPdfLetto(foglio).TestoSemplice().contains(QStringLiteral("Sistema di prova")));

  const std::vector<std::vector<std::string>> rifiutati = {
      {"--format", "summary-coupons", "--copies", "0"},
      {"--format", "summary-coupons", "--per-sheet", "5"},
      {"--format", "summary", "--copies", "x"},
  };
  for (const auto& opzioni : rifiutati) {
    std::vector<std::string> a = {"print", sistema.string(), "-o", (Cartella / "no.pdf").string()};
    a.insert(a.end(), opzioni.begin(), opzioni.end());
    EXPECT_NE(cli::Esegui(a, out, err), 0) << opzioni[1] << ' ' << opzioni.back();
  }
  EXPECT_FALSE(std::filesystem::exists(Cartella / "no.pdf"));

  // A system with an active condition has no single coupon.
  UnaCondizioneAttiva();
  ASSERT_TRUE(Sistema.Salva(&errore)) << errore;
  err.str({});
  EXPECT_NE(cli::Esegui({"print", sistema.string(), "--format", "summary-coupon", "-o",
                         (Cartella / "no.pdf").string()},
                        out, err),
            0);
  EXPECT_NE(err.str().find("senza condizioni attive"), std::string::npos) << err.str();
}

TEST_F(Prospetto, TenCouponsFourPerSheetFillThreePagesWithCutLines) {
  Soci(2);
  TStampaProspetto p(Sistema, Configurazione, Cartelle);
  p.Opzioni.Formato = TFormatoProspetto::CedolinaA4;
  p.Opzioni.CedolePerFoglio = 4;
  p.Opzioni.CopiaPerPartecipante = false;
  p.Opzioni.NumeroCopie = 10;
  const TPdfLetto pdf = StampaPdf(p);
  ASSERT_EQ(pdf.Pagine(), 3);
  EXPECT_EQ(Destinazione->Lavori.front().Titolo.toStdString(), "Stampa delle cedoline del Sistema");

  int cedole[4] = {};
  std::map<int, int> copie;  // copy number -> page
  const auto parole = pdf.Parole();
  for (std::size_t i = 0; i < parole.size(); ++i) {
    if (parole[i].Testo == QStringLiteral("Caratteristiche")) ++cedole[parole[i].Pagina];
    if (parole[i].Testo == QStringLiteral("Copia") && i + 2 < parole.size()) {
      copie[parole[i + 2].Testo.toInt()] = parole[i].Pagina;
    }
  }
  EXPECT_EQ(cedole[1], 4);
  EXPECT_EQ(cedole[2], 4);
  EXPECT_EQ(cedole[3], 2);
  ASSERT_EQ(copie.size(), 10u);
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(copie[n], (n - 1) / 4 + 1) << "Copia Nº " << n;
  EXPECT_FALSE(pdf.Testo().contains(QStringLiteral("Pagina"))) << "no page numbers on coupons";

  // The cut lines: 51 dashes 2 mm long every 2% of the 199 mm between the
  // margins, 1 mm above the coupon.
  const double h = (297.0 - 5 - 15) / 4;
  const auto linea = [&](const QImage& pagina, int cedola) {
    const double y = 5 + cedola * h - 1;
    int trattini = 0;
    int spazi = 0;
    for (int j = 0; j <= 50; ++j) {
      const double x = 6 + j * 0.02 * 199;
      trattini += Inchiostro(pagina, x + 1, y);
      spazi += j < 50 && Inchiostro(pagina, x + 3, y);
    }
    return std::make_pair(trattini, spazi);
  };
  const QImage prima = pdf.Pagina(1);
  for (int k = 1; k < 4; ++k)
    EXPECT_EQ(linea(prima, k), std::make_pair(51, 0)) << "coupon " << k + 1;
  EXPECT_EQ(linea(prima, 0).first, 0) << "nothing above the first coupon";
  const QImage terza = pdf.Pagina(3);
  EXPECT_EQ(linea(terza, 1), std::make_pair(51, 0));
  EXPECT_EQ(linea(terza, 2).first, 0) << "no third coupon on the last page";
}

TEST_F(Prospetto, ACouponOfASystemNotSharedCarriesNoCopyLine) {
  Soci(1);
  TStampaProspetto p(Sistema, Configurazione, Cartelle);
  p.Opzioni.Formato = TFormatoProspetto::CedolinaA4;
  p.Opzioni.NumeroCopie = 3;
  const TPdfLetto pdf = StampaPdf(p);
  EXPECT_EQ(pdf.Pagine(), 1);
  EXPECT_EQ(pdf.Parole(QStringLiteral("Caratteristiche")).size(), 3u);
  EXPECT_TRUE(pdf.Parole(QStringLiteral("Copia")).empty());
}

// 10 columns of one settina at 1 euro: the whole cost, or each of three
// participants' share.
TEST_F(Prospetto, SharedSystemsShowTheShareOfEachParticipant) {
  const struct {
    int soci;
    const char* didascalia;
    const char* costo;
  } casi[] = {
      {1, "Costo del sistema", "€ 10,00"},
      {3, "Costo della quota", "€ 3,33 (1/3)"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.soci);
    Soci(c.soci);
    TStampaProspetto p(Sistema, Configurazione, Cartelle);
    p.Opzioni.Formato = TFormatoProspetto::CedolinaA4;
    p.Opzioni.NumeroCopie = 1;
    const QString t = StampaPdf(p).TestoSemplice();
    EXPECT_TRUE(t.contains(QString::fromUtf8(c.didascalia))) << t.toStdString();
    EXPECT_TRUE(t.contains(QString::fromUtf8(c.costo))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Colonne : 10 (€ 10,00)"))) << t.toStdString();
    EXPECT_EQ(t.contains(QStringLiteral("(1/")), c.soci > 1);
  }
}

// An outcome match with 4 outcomes: the outcome rows run into column 3 and
// the logo box there shrinks from 0.35 to 0.18 of the coupon's height.
TEST_F(Prospetto, FourOutcomesWidenTheOutcomeRowsAndShrinkTheLogoBox) {
  struct TEsito {
    int righe = 0;  // lines across column 3 below the middle of the coupon
    double centroLogo = 0;
  };
  const auto stampa = [&](const char* pronostico, const char* risultati) {
    Pronostico(pronostico);
    Colonne(2);
    TEsito e;
    {
      // The name of the logo sits in the middle of its box.
      TStampaProspetto p(Sistema, Configurazione, Cartelle);
      const TPdfLetto pdf = StampaPdf(p, kModoStampa, "logo.pdf");
      // The outcomes are printed whole.
      EXPECT_EQ(pdf.Parole(QString::fromLatin1(risultati)).size(), 1u) << risultati << "\n"
                                                                       << pdf.Testo().toStdString();
      const auto leone = pdf.Parole(QStringLiteral("Leone"));
      EXPECT_EQ(leone.size(), 1u);
      if (!leone.empty()) e.centroLogo = leone[0].CentroY();
    }
    {
      // Without a logo the box is empty: what crosses column 3 there are
      // the frame of the box and the outcome rows.
      ImpostaLogo(LogoDi(1, 1, 5, true, ""));
      TStampaProspetto p(Sistema, Configurazione, Cartelle);
      const QImage pagina = StampaPdf(p, kModoStampa, "vuoto.pdf").Pagina(1);
      bool prima = false;
      for (double y = 60; y < 95; y += 0.25) {
        const bool ora = !Bianco(Pixel(pagina, 185, y));
        e.righe += ora && !prima;
        prima = ora;
      }
      ImpostaLogo(LogoDi(1, 1, 5, false, ""));
    }
    return e;
  };
  const TEsito tre = stampa("1 1 1 1 1 1 1 1 1 1 1 1 1-0+2-1+3-0 0-0 2-2", "1-0,2-1,3-0");
  const TEsito quattro =
      stampa("1 1 1 1 1 1 1 1 1 1 1 1 1-0+2-1+3-0+3-2 0-0 2-2", "1-0,2-1,3-0,3-2");
  // Three outcomes: the bottom of the tall logo box; four: the bottom of the
  // small one and the four lines of the three outcome rows.
  EXPECT_EQ(tre.righe, 1);
  EXPECT_EQ(quattro.righe, 5);
  // 85 x (0.35 - 0.18) / 2 higher in the smaller box.
  EXPECT_NEAR(tre.centroLogo - quattro.centroLogo, 85 * (0.35 - 0.18) / 2, 1.0);
}

// "Non stampare loghi": the box of column 3 is drawn, empty, without its
// caption and without a picture.
TEST_F(Prospetto, NoLogoLeavesAnEmptyFramedBoxWithoutCaption) {
  for (bool nessuno : {false, true}) {
    SCOPED_TRACE(nessuno ? "nessun logo" : "Leone");
    ImpostaLogo(LogoDi(1, 1, 5, nessuno, ""));
    TStampaProspetto p(Sistema, Configurazione, Cartelle);
    p.Opzioni.Formato = TFormatoProspetto::ProspettoA4;
    const TPdfLetto pdf = StampaPdf(p, kModoStampa, nessuno ? "nessuno.pdf" : "leone.pdf");
    const QString t = pdf.TestoSemplice();
    EXPECT_EQ(t.contains(QStringLiteral("Segno zodiacale")), !nessuno);
    EXPECT_EQ(t.contains(QStringLiteral("Leone")), !nessuno);
    // The program's picture, and the sign's when there is a logo.
    EXPECT_EQ(pdf.Immagini(1), nessuno ? 1 : 2);

    // The frame: coloured lines across column 3 at the top and the bottom
    // of the box (its caption line above it is about 5 mm high), nothing in
    // between.
    const QImage pagina = pdf.Pagina(1);
    const double x = kX3 + kLarghezzaBox / 2;
    std::vector<double> linee;
    for (double y = 5 + 0.55 * 85; y < 5 + 0.55 * 85 + 6 + 0.35 * 85 + 2; y += 0.25) {
      if (!Bianco(Pixel(pagina, x, y)) && (linee.empty() || y - linee.back() > 1)) {
        linee.push_back(y);
      }
    }
    if (nessuno) {
      ASSERT_EQ(linee.size(), 2u);
      EXPECT_NEAR(linee[1] - linee[0], 0.35 * 85, 1.0);
      bool vuoto = true;
      for (double xx = kX3 + 1; xx < kX3 + kLarghezzaBox - 1; xx += 0.25) {
        vuoto = vuoto && Bianco(Pixel(pagina, xx, (linee[0] + linee[1]) / 2));
      }
      EXPECT_TRUE(vuoto);
    } else {
      EXPECT_GT(linee.size(), 2u) << "the name and the picture lie inside";
    }
  }
}

// A random sign is drawn again for every coupon laid out; the text-only
// style prints the name and no picture.
TEST_F(Prospetto, EveryCouponDrawsItsRandomSignAnewAndTextOnlyDrawsNoPicture) {
  ImpostaLogo(LogoDi(1, 0, 0, false, ""));
  TStampaProspetto p(Sistema, Configurazione, Cartelle);
  p.Opzioni.Formato = TFormatoProspetto::CedolinaA4;
  p.Opzioni.CedolePerFoglio = 4;
  p.Opzioni.NumeroCopie = 12;
  const TPdfLetto pdf = StampaPdf(p);
  std::set<QString> segni;
  int nomi = 0;
  std::set<QString> zodiaco;
  for (int s = 1; s <= 12; ++s) zodiaco.insert(NomeSegnoZodiacale(s));
  for (const TParola& w : pdf.Parole()) {
    if (zodiaco.count(w.Testo) != 0) {
      segni.insert(w.Testo);
      ++nomi;
    }
  }
  EXPECT_EQ(nomi, 12);
  // Twelve draws of one sign each time would happen once in 12^11 runs.
  EXPECT_GT(segni.size(), 1u);
  for (int pagina = 1; pagina <= 3; ++pagina) {
    EXPECT_EQ(pdf.Immagini(pagina), 4) << "only the program's picture on each coupon";
  }
}

// The page count is the full sheet's length on the printer's page; printing
// then asks the printer for the chosen pages.
TEST_F(Prospetto, CountingPagesLaysOutTheWholeSheetWithItsListing) {
  Pronostico("1X2 1X2 1X 1 1 1 1X 1 1 1 1 1 0-0 1-1 2-2");
  Colonne(400);
  TStampaProspetto p(Sistema, Configurazione, Cartelle);
  p.Opzioni.Formato = TFormatoProspetto::ProspettoA4;
  p.Opzioni.Tabulato = true;
  ASSERT_TRUE(p.TabulatoAbilitato());
  TDestinazionePdf conta(Cartella / "conta.pdf");
  ASSERT_TRUE(p.Stampa(kModoContaPagine, conta));
  EXPECT_TRUE(conta.Lavori.empty()) << "counting prints nothing";
  const int pagine = p.PagineTotali();
  EXPECT_GT(pagine, 2);
  EXPECT_EQ(p.Opzioni.DallaPagina, 1);
  EXPECT_EQ(p.Opzioni.AllaPagina, pagine);

  p.Opzioni.DallaPagina = 2;
  const TPdfLetto pdf = StampaPdf(p);
  EXPECT_EQ(pdf.Pagine(), pagine);
  EXPECT_TRUE(pdf.Testo(pagine).contains(QStringLiteral("Pagina Nº %1").arg(pagine)));
  ASSERT_EQ(Destinazione->Lavori.size(), 1u);
  EXPECT_EQ(Destinazione->Lavori[0].DaPagina, 2);
  EXPECT_EQ(Destinazione->Lavori[0].APagina, pagine);
  EXPECT_EQ(Destinazione->Lavori[0].Titolo.toStdString(), "Stampa del Prospetto del Sistema");

  // Without the listing the sheet is one page; coupons on A4 count nothing.
  p.Opzioni.Tabulato = false;
  ASSERT_TRUE(p.Stampa(kModoContaPagine, conta));
  EXPECT_EQ(p.PagineTotali(), 1);
  p.Opzioni.Formato = TFormatoProspetto::CedolinaA4;
  ASSERT_TRUE(p.Stampa(kModoContaPagine, conta));
  EXPECT_EQ(p.PagineTotali(), 1);
  EXPECT_TRUE(conta.Lavori.empty());
}

// One full sheet per participant when printing, one only in the preview;
// each names its participant.
TEST_F(Prospetto, EveryParticipantGetsASheetWithHisName) {
  SociConNomi({"Mario Rossi", "Anna Bianchi", "Giuseppe Verdi"});
  TStampaProspetto p(Sistema, Configurazione, Cartelle);
  EXPECT_TRUE(p.Opzioni.CopiaPerPartecipante);
  EXPECT_EQ(p.Copie(), 3);
  StampaPdf(p, kModoStampa);
  ASSERT_EQ(Destinazione->File.size(), 3u);
  const char* nomi[] = {"Mario Rossi", "Anna Bianchi", "Giuseppe Verdi"};
  for (std::size_t i = 0; i < 3; ++i) {
    const QString t = TPdfLetto(Destinazione->File[i]).TestoSemplice();
    EXPECT_TRUE(t.contains(QStringLiteral("Copia per ") + QString::fromUtf8(nomi[i])))
        << t.toStdString();
    // The participants' line is for a number of copies chosen by hand.
    EXPECT_FALSE(t.contains(QStringLiteral("Numero di Partecipanti")));
  }
  StampaPdf(p, kModoAnteprima, "anteprima.pdf");
  EXPECT_EQ(Destinazione->File.size(), 1u);
  EXPECT_EQ(Destinazione->Lavori[0].Modo, kModoAnteprima);
  EXPECT_EQ(Destinazione->Lavori[0].DaPagina, 0) << "a preview shows every page";
}

// With a number of copies chosen by hand the sheet lists the participants;
// the percentages and values follow when the ticket holds a full set.
TEST_F(Prospetto, TheFullSheetListsParticipantsPercentagesAndValues) {
  SociConNomi({"Mario Rossi", "Anna Bianchi", "Giuseppe Verdi"});
  for (int m = 1; m <= 12; ++m) {
    Sistema.Picchetto[static_cast<std::size_t>(PosizioneDiPartita(m))] = {50, 30, 20};
    Sistema.Valori[static_cast<std::size_t>(PosizioneDiPartita(m))] = {m, 100, 7};
  }
  TStampaProspetto p(Sistema, Configurazione, Cartelle);
  p.Opzioni.CopiaPerPartecipante = false;
  p.Opzioni.NumeroCopie = 1;
  const QString t = StampaPdf(p).Testo();
  const QString s = t.simplified();
  EXPECT_TRUE(s.contains(QStringLiteral("Numero di Partecipanti al Sistema : 3")));
  EXPECT_TRUE(s.contains(
      QStringLiteral("Nomi dei Partecipanti : Mario Rossi, Anna Bianchi, Giuseppe Verdi")))
      << t.toStdString();
  EXPECT_TRUE(s.contains(QStringLiteral("Copia Nº 1")));
  EXPECT_TRUE(s.contains(QStringLiteral("Picchetto")));
  EXPECT_TRUE(s.contains(QStringLiteral("Valori")));
  // Match 7: its teams, its percentages, its values, on one line.
  EXPECT_TRUE(t.contains(
      QRegularExpression(QStringLiteral(R"(7\s+Atalanta\s+Brescia\s+50\s+30\s+20\s+7\s+100\s+7)"))))
      << t.toStdString();

  // One match without percentages: no percentage block, the values stay.
  Sistema.Picchetto[5] = {0, 0, 0};
  TStampaProspetto q(Sistema, Configurazione, Cartelle);
  q.Opzioni.CopiaPerPartecipante = false;
  const QString u = StampaPdf(q, kModoStampa, "senza.pdf").TestoSemplice();
  EXPECT_FALSE(u.contains(QStringLiteral("Picchetto")));
  EXPECT_TRUE(u.contains(QStringLiteral("Valori")));
  // "Picchetti" unticked: neither.
  q.Opzioni.Picchetti = false;
  EXPECT_FALSE(
      StampaPdf(q, kModoStampa, "niente.pdf").TestoSemplice().contains(QStringLiteral("Valori")));
}

// "Cedolina": the coupon on the slip layout, through the slip printing, one
// job per copy named after its participant; the orientation is asked once
// before printing, never for a preview, and refusing it prints nothing.
TEST_F(Prospetto, TheSingleCouponGoesThroughTheSlipPrintingOnceAskedHowToFeedIt) {
  SociConNomi({"Mario Rossi", "Anna Bianchi"});
  TStampaProspetto p(Sistema, Configurazione, Cartelle);
  p.Opzioni.Formato = TFormatoProspetto::Cedolina;
  int domande = 0;
  bool risposta = false;
  p.ChiediOrientamento = [&] {
    ++domande;
    return risposta;
  };
  TDestinazionePdf rifiutata(Cartella / "rifiutata.pdf");
  EXPECT_TRUE(p.Stampa(kModoStampa, rifiutata));
  EXPECT_EQ(domande, 1);
  EXPECT_TRUE(rifiutata.File.empty());

  risposta = true;
  StampaPdf(p, kModoStampa, "cedolina.pdf");
  EXPECT_EQ(domande, 2);
  ASSERT_EQ(Destinazione->File.size(), 2u);
  EXPECT_TRUE(TPdfLetto(Destinazione->File[0])
                  .TestoSemplice()
                  .contains(QStringLiteral("Mario Rossi Conc.Nº 42")));
  EXPECT_TRUE(TPdfLetto(Destinazione->File[1])
                  .TestoSemplice()
                  .contains(QStringLiteral("Anna Bianchi Conc.Nº 42")));
  // The coupon costs what the columns cost, shared.
  EXPECT_TRUE(
      TPdfLetto(Destinazione->File[0]).TestoSemplice().contains(QStringLiteral("Totale € 10,00")));

  StampaPdf(p, kModoAnteprima, "anteprima.pdf");
  EXPECT_EQ(domande, 2);
  ASSERT_EQ(Destinazione->File.size(), 1u);
  EXPECT_TRUE(TPdfLetto(Destinazione->File[0])
                  .TestoSemplice()
                  .contains(QStringLiteral("Giornata di prova Conc.Nº 42")))
      << "a single copy keeps the system's name";
}

class DestinazioneRotta final : public IDestinazioneProspetto {
 public:
  QPageLayout LayoutPagina() const override { return {}; }
  bool Esegui(const TLavoroProspetto&, const std::function<bool(QPagedPaintDevice&)>&) override {
    return false;
  }
};

TEST_F(Prospetto, APrinterThatFailsGivesTheSummarySheetsMessage) {
  TStampaProspetto p(Sistema, Configurazione, Cartelle);
  DestinazioneRotta rotta;
  for (TFormatoProspetto f : {TFormatoProspetto::Cedolina, TFormatoProspetto::CedolinaA4,
                              TFormatoProspetto::ProspettoA4}) {
    p.Opzioni.Formato = f;
    EXPECT_FALSE(p.Stampa(kModoStampa, rotta));
    EXPECT_EQ(p.Messaggio().toStdString(), "Impossibile Stampare il Prospetto del Sistema");
  }
}

}  // namespace
}  // namespace calvendo::stampa

int main(int argc, char** argv) {
  // PDF files need no display: also when ctest lists the tests, which runs
  // the program without the tests' environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
