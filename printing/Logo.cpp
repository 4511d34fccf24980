/*
 * Turns a TLogoProspetto into what printing needs: the names shown and printed, the folder and
 * file of its picture, and the picture itself. The picture is loaded, made black and white when
 * asked, turned a quarter when needed and handed to the printer. For a zodiac logo, the shown name
 * uses Segno, while the printed name and the path use SegnoGenerato, so Inizializza must run first
 * for those to name a sign. ImmaginiLoghi uses the same folder functions when it writes the
 * built-in pictures, so both sides agree on every file name.
 */
#include "printing/Logo.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <array>

#include "printing/mmPrinter.h"

namespace calvendo::stampa {

namespace {

// Ordered as the sign numbers 1..12 and read at index segno - 1.
constexpr std::array<const char*, kNumeroSegniZodiacali> kNomiSegni = {
    "Ariete",   "Toro",      "Gemelli",    "Cancro",     "Leone",    "Vergine",
    "Bilancia", "Scorpione", "Sagittario", "Capricorno", "Acquario", "Pesci"};

QString DaPercorso(const std::filesystem::path& p) {
  return QString::fromStdString(p.string());
}

// The file name of a badge or other picture, without its extension.
QString NomeSenzaEstensione(const TTestoCorto<50>& nomeFile) {
  // completeBaseName drops only the last suffix, so "Club.A.bmp" gives "Club.A".
  return QFileInfo(QString::fromStdString(nomeFile.Testo())).completeBaseName();
}

}  // namespace

QString NomeSegnoZodiacale(int segno) {
  if (segno < 1 || segno > kNumeroSegniZodiacali) return {};
  return QString::fromLatin1(kNomiSegni[static_cast<std::size_t>(segno - 1)]);
}

std::filesystem::path CartellaImmaginiLoghi(const TCartelle& cartelle) {
  return cartelle.DatiCondivisi / "Immagini";
}

std::filesystem::path CartellaSegniZodiacali(const TCartelle& cartelle, int setImmagini) {
  // setImmagini 2 gives <shared>/Immagini/Segni Zodiacali/Tipo2. The number is not checked here.
  return CartellaImmaginiLoghi(cartelle) / "Segni Zodiacali" /
         ("Tipo" + std::to_string(setImmagini));
}

std::filesystem::path CartellaLoghiSquadre(const TCartelle& cartelle) {
  return CartellaImmaginiLoghi(cartelle) / "Loghi Squadre";
}

std::filesystem::path CartellaAltriLoghi(const TCartelle& cartelle) {
  return CartellaImmaginiLoghi(cartelle) / "Altri Loghi";
}

void Inizializza(TLogoProspetto& logo) {
  Inizializza(logo, *QRandomGenerator::global());
}

void Inizializza(TLogoProspetto& logo, QRandomGenerator& caso) {
  if (logo.Tipo != kLogoSegnoZodiacale) return;
  auto& z = logo.SegniZodiacali;
  // Segno 0 means a random sign. bounded's upper limit is exclusive, so (1, 13) draws 1..12. A
  // nonzero Segno is copied as it is.
  z.SegnoGenerato = z.Segno != 0
                        ? z.Segno
                        : static_cast<std::uint8_t>(caso.bounded(1, kNumeroSegniZodiacali + 1));
}

QString NomeLogo(const TLogoProspetto& logo) {
  // NessunLogo is tested first, so a switched-off logo shows that whatever its kind. A zodiac logo
  // shows its chosen Segno, not the generated one.
  if (logo.NessunLogo) return QStringLiteral("Nessun logo");
  if (logo.Tipo == kLogoSegnoZodiacale) {
    if (logo.SegniZodiacali.Segno == 0) return QStringLiteral("Segno casuale");
    return NomeSegnoZodiacale(logo.SegniZodiacali.Segno);
  }
  return NomeSenzaEstensione(logo.NomeFile);
}

QString NomeLogoDaStampare(const TLogoProspetto& logo) {
  // SegnoGenerato outside 1..12, as before Inizializza, gives an empty name.
  if (logo.Tipo == kLogoSegnoZodiacale)
    return NomeSegnoZodiacale(logo.SegniZodiacali.SegnoGenerato);
  return NomeSenzaEstensione(logo.NomeFile);
}

QString Titolo(const TLogoProspetto& logo) {
  switch (logo.Tipo) {
    case kLogoSegnoZodiacale:
      return QStringLiteral("Segno zodiacale");
    case kLogoSquadra:
      return QStringLiteral("Squadra del cuore");
    case kLogoAltro:
      return QStringLiteral("Sistema");
    default:
      return {};
  }
}

std::filesystem::path PathnameLogo(const TLogoProspetto& logo, const TCartelle& cartelle) {
  // The default covers kLogoAltro and any unknown Tipo.
  switch (logo.Tipo) {
    case kLogoSegnoZodiacale:
      return CartellaSegniZodiacali(cartelle, logo.SegniZodiacali.SetImmagini) /
             (NomeSegnoZodiacale(logo.SegniZodiacali.SegnoGenerato).toStdString() + ".bmp");
    case kLogoSquadra:
      return CartellaLoghiSquadre(cartelle) / logo.NomeFile.Testo();
    default:
      return CartellaAltriLoghi(cartelle) / logo.NomeFile.Testo();
  }
}

bool SoloTesto(const TLogoProspetto& logo) {
  // Picture set 0 is the text-only style; the built-in sets are Tipo1..Tipo3.
  return logo.Tipo == kLogoSegnoZodiacale && logo.SegniZodiacali.SetImmagini == 0;
}

void Push(TLogoProspetto& logo) {
  logo.AppTipo = logo.Tipo;
  logo.AppSegniZodiacali = logo.SegniZodiacali;
  logo.AppNessunLogo = logo.NessunLogo;
  logo.AppNomeFile = logo.NomeFile;
  // Switching the logo off after saving makes Disegna draw nothing until Pop puts NessunLogo back
  // as it was.
  logo.NessunLogo = true;
}

void Pop(TLogoProspetto& logo) {
  logo.Tipo = logo.AppTipo;
  logo.SegniZodiacali = logo.AppSegniZodiacali;
  logo.NessunLogo = logo.AppNessunLogo;
  logo.NomeFile = logo.AppNomeFile;
}

std::filesystem::path VarianteBN(const std::filesystem::path& immagine) {
  std::filesystem::path p = immagine;
  // "dir/Ariete.bmp" becomes "dir/ArieteBN.bmp"; the folder stays the same.
  p.replace_filename(immagine.stem().string() + "BN" + immagine.extension().string());
  return p;
}

QImage CaricaImmagineStampa(const std::filesystem::path& immagine, bool colore) {
  // Without colour, a readable BN file wins. If it is missing or unreadable, the colour picture is
  // loaded and converted to one bit per pixel; a missing colour picture still gives a null image.
  if (!colore) {
    const std::filesystem::path bn = VarianteBN(immagine);
    std::error_code ec;
    if (std::filesystem::is_regular_file(bn, ec)) {
      QImage i(DaPercorso(bn));
      if (!i.isNull()) return i;
    }
  }
  QImage i(DaPercorso(immagine));
  if (i.isNull() || colore) return i;
  // Black and white: one bit per pixel, greys dithered.
  return i.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::DiffuseDither);
}

QImage GiraDiUnQuarto(const QImage& immagine, bool antiorario) {
  const int w = immagine.width();
  const int h = immagine.height();
  // Converting to ARGB32 lets each scan line be read as one QRgb per pixel, whatever the source
  // format.
  const QImage sorgente = immagine.convertToFormat(QImage::Format_ARGB32);
  QImage girata(h, w, QImage::Format_ARGB32);
  // For a 3 x 2 picture, pixel (0, 0) goes to (0, 2) of the 2 x 3 result clockwise, and to (1, 0)
  // counter-clockwise.
  for (int y = 0; y < h; ++y) {
    const auto* riga = reinterpret_cast<const QRgb*>(sorgente.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      if (antiorario) {
        girata.setPixel(h - 1 - y, x, riga[x]);
      } else {
        girata.setPixel(y, w - 1 - x, riga[x]);
      }
    }
  }
  return girata;
}

bool Disegna(const TLogoProspetto& logo, const TCartelle& cartelle, bool colore, TmmPrinter& prn,
             bool antiorario, bool orizzontale, double larghezza, double altezza, double top,
             double left) {
  // The cheap checks come first, so no file is read for "no logo" or a text-only sign.
  if (logo.NessunLogo || SoloTesto(logo)) return false;
  QImage immagine = CaricaImmagineStampa(PathnameLogo(logo, cartelle), colore);
  if (immagine.isNull()) return false;
  // Only the picture is turned; larghezza and altezza are passed as given.
  if (!orizzontale) immagine = GiraDiUnQuarto(immagine, antiorario);
  prn.Immagine(immagine, left, top, larghezza, altezza);
  return true;
}

std::filesystem::path PathnameLogoProgramma(const TCartelle& cartelle, bool colore) {
  // Uses cartelle.Immagini(), not CartellaImmaginiLoghi. The two names differ exactly by
  // VarianteBN's "BN", so CaricaImmagineStampa given the colour path with colore false finds the
  // BN file.
  return cartelle.Immagini() / (colore ? "Calvendologo.bmp" : "CalvendologoBN.bmp");
}

}  // namespace calvendo::stampa
