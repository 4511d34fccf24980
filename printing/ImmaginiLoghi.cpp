/*
 * Draws the program's built-in pictures with QPainter on white RGB32 canvases and saves each
 * missing one as a BMP file. A zodiac sign starts as a stroke path in a 100-unit box, and each of
 * three styles scales it onto the 200-pixel square. A club badge fills a clipped shield path with
 * one of five patterns, then adds a lettered scroll and a ball. The coupon banner is a ball beside
 * two texts that shrink until they fit. AssicuraImmaginiLoghi gets each file's place from Logo's
 * folder and name functions and passes each drawing as a callback to ScriviSeManca, which only
 * renders it when the file is absent.
 */
#include "printing/ImmaginiLoghi.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <array>
#include <cmath>
#include <functional>
#include <system_error>

#include "printing/Logo.h"

namespace calvendo::stampa {

namespace {

// ---------------------------------------------------------------------------
// Zodiac glyphs, drawn as strokes in a box from -50 to 50 on both axes.

QPainterPath Glifo(int segno) {
  // Each case is one sign, numbered as NomeSegnoZodiacale numbers them. Any number outside 1..12
  // reaches the default and yields an empty path, which draws nothing.
  QPainterPath p;
  switch (segno) {
    case 1:  // Ariete: the ram's horns curling out of one stem
      p.moveTo(0, 40);
      p.cubicTo(0, -10, -4, -38, -20, -38);
      p.cubicTo(-36, -38, -42, -20, -32, -10);
      p.moveTo(0, 40);
      p.cubicTo(0, -10, 4, -38, 20, -38);
      p.cubicTo(36, -38, 42, -20, 32, -10);
      break;
    case 2:  // Toro: a head with its horns
      p.addEllipse(QPointF(0, 14), 22, 22);
      p.moveTo(-36, -38);
      p.cubicTo(-30, -4, 30, -4, 36, -38);
      break;
    case 3:  // Gemelli: two pillars under two arches
      p.moveTo(-38, -36);
      p.quadTo(0, -24, 38, -36);
      p.moveTo(-38, 36);
      p.quadTo(0, 24, 38, 36);
      p.moveTo(-15, -29);
      p.lineTo(-15, 29);
      p.moveTo(15, -29);
      p.lineTo(15, 29);
      break;
    case 4:  // Cancro: the two claws
      p.addEllipse(QPointF(-18, -12), 10, 10);
      p.moveTo(-18, -22);
      p.cubicTo(0, -36, 28, -30, 38, -14);
      p.addEllipse(QPointF(18, 12), 10, 10);
      p.moveTo(18, 22);
      p.cubicTo(0, 36, -28, 30, -38, 14);
      break;
    case 5:  // Leone: the mane and the tail
      p.addEllipse(QPointF(-22, 16), 12, 12);
      p.moveTo(-12, 9);
      p.cubicTo(-26, -30, 4, -50, 18, -30);
      p.cubicTo(28, -15, 5, 10, 12, 28);
      p.cubicTo(16, 40, 32, 40, 38, 28);
      break;
    case 6:  // Vergine: three legs, the last one looped
      p.moveTo(-38, -32);
      p.lineTo(-38, 34);
      p.moveTo(-38, -18);
      p.cubicTo(-36, -36, -16, -36, -16, -18);
      p.lineTo(-16, 34);
      p.moveTo(-16, -18);
      p.cubicTo(-14, -36, 6, -36, 6, -18);
      p.lineTo(6, 20);
      p.cubicTo(6, 40, 34, 40, 32, 16);
      p.cubicTo(30, 0, 12, 4, 6, 26);
      p.lineTo(2, 40);
      break;
    case 7:  // Bilancia: the beam and the plate
      p.moveTo(-40, 30);
      p.lineTo(40, 30);
      p.moveTo(-40, 10);
      p.lineTo(-14, 10);
      p.cubicTo(-30, -8, -16, -36, 0, -36);
      p.cubicTo(16, -36, 30, -8, 14, 10);
      p.lineTo(40, 10);
      break;
    case 8:  // Scorpione: three legs and the sting
      p.moveTo(-38, -32);
      p.lineTo(-38, 34);
      p.moveTo(-38, -18);
      p.cubicTo(-36, -36, -16, -36, -16, -18);
      p.lineTo(-16, 34);
      p.moveTo(-16, -18);
      p.cubicTo(-14, -36, 6, -36, 6, -18);
      p.lineTo(6, 26);
      p.quadTo(6, 36, 18, 36);
      p.lineTo(38, 22);
      p.moveTo(26, 20);
      p.lineTo(38, 22);
      p.lineTo(36, 34);
      break;
    case 9:  // Sagittario: the arrow
      p.moveTo(-36, 36);
      p.lineTo(36, -36);
      p.moveTo(6, -36);
      p.lineTo(36, -36);
      p.lineTo(36, -6);
      p.moveTo(-24, -4);
      p.lineTo(4, 24);
      break;
    case 10:  // Capricorno: the goat's head and the fish's tail
      p.moveTo(-40, -30);
      p.lineTo(-22, 26);
      p.lineTo(-6, -28);
      p.cubicTo(4, 40, 40, 36, 36, 10);
      p.cubicTo(33, -6, 10, -6, 12, 12);
      p.cubicTo(14, 30, 0, 40, -12, 38);
      break;
    case 11:  // Acquario: two waves
      // Each wave is a zigzag starting at x = -40, height y. The points x = -24, -8, 8, 24, 40
      // alternate between y - 14 and y, so for y = -10 they go to -24, -10, -24, -10, -24.
      for (double y : {-10.0, 16.0}) {
        p.moveTo(-40, y);
        bool su = true;
        for (double x = -24; x <= 40; x += 16) {
          p.lineTo(x, su ? y - 14 : y);
          su = !su;
        }
      }
      break;
    case 12:  // Pesci: two fishes tied together
      p.moveTo(-32, -38);
      p.cubicTo(-12, -15, -12, 15, -32, 38);
      p.moveTo(32, -38);
      p.cubicTo(12, -15, 12, 15, 32, 38);
      p.moveTo(-22, 0);
      p.lineTo(22, 0);
      break;
    default:
      break;
  }
  return p;
}

// Fire, earth, air, water.
QColor ColoreElemento(int segno) {
  // (segno - 1) % 4 cycles through the four colours. Signs 1, 5 and 9 get the first, 2, 6 and 10
  // the second, 3, 7 and 11 the third, and 4, 8 and 12 the default. For segno 0 the remainder is
  // -1, which also lands on the default.
  switch ((segno - 1) % 4) {
    case 0:
      return QColor(0xC8, 0x32, 0x24);
    case 1:
      return QColor(0x2E, 0x80, 0x36);
    case 2:
      return QColor(0xD0, 0x90, 0x00);
    default:
      return QColor(0x24, 0x58, 0xB0);
  }
}

QImage Tela(int larghezza, int altezza) {
  // RGB32 has no transparency, so the white fill gives every picture an opaque background before
  // anything is drawn.
  QImage i(larghezza, altezza, QImage::Format_RGB32);
  i.fill(Qt::white);
  return i;
}

QPen PennaTratto(const QColor& colore, double larghezza) {
  return QPen(colore, larghezza, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

bool Scrivi(const QImage& immagine, const std::filesystem::path& file) {
  // The canvas is converted to 24-bit RGB and written as BMP. The answer is QImage::save's, so it
  // is false when the file cannot be written.
  return immagine.convertToFormat(QImage::Format_RGB888)
      .save(QString::fromStdString(file.string()), "BMP");
}

// Writes the picture when the file is missing; true when it wrote it.
bool ScriviSeManca(const std::filesystem::path& file, const std::function<QImage()>& disegna) {
  // An existing file is left alone even if it differs from the drawing. When the parent folder
  // cannot be created, the callback is never run, so nothing is rendered for a folder that cannot
  // take it.
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) return false;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return false;
  return Scrivi(disegna(), file);
}

QFont FontDisegno(bool grassetto, int pixel) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setBold(grassetto);
  f.setPixelSize(pixel);
  return f;
}

// The font at massimi pixels, or smaller until the text fits the space.
QFont FontCheEntra(const QString& testo, bool grassetto, int massimi, const QSizeF& spazio) {
  QFont f = FontDisegno(grassetto, massimi);
  // Tries sizes from massimi downward and stops at the first one whose width and line height both
  // fit. The last try is 7 pixels, so when nothing fits, the font stays at 7 and the text may run
  // past the space. With massimi of 6 or less, the loop never runs and the font keeps massimi.
  for (int pixel = massimi; pixel > 6; --pixel) {
    f.setPixelSize(pixel);
    const QFontMetricsF m(f);
    if (m.horizontalAdvance(testo) <= spazio.width() && m.height() <= spazio.height()) break;
  }
  return f;
}

// The shield of a badge in a 200 x 200 picture.
QPainterPath Scudo() {
  // The top and sides are straight from x 28 to 172, then two curves meet at the point (100, 186).
  // closeSubpath draws the left side from (28, 100) back up to the start.
  QPainterPath p;
  p.moveTo(28, 18);
  p.lineTo(172, 18);
  p.lineTo(172, 100);
  p.cubicTo(172, 145, 130, 170, 100, 186);
  p.cubicTo(70, 170, 28, 145, 28, 100);
  p.closeSubpath();
  return p;
}

}  // namespace

QImage DisegnaSegnoZodiacale(int segno, int stile, bool bianconero) {
  const int lato = kLatoImmagineLogo;
  QImage immagine = Tela(lato, lato);
  QPainter pt(&immagine);
  pt.setRenderHint(QPainter::Antialiasing);
  const QColor colore = bianconero ? QColor(Qt::black) : ColoreElemento(segno);
  // scala is 2 for the 200-pixel side. After the translate, the glyph box's -50..50 lands centred
  // on pixels 0..200.
  const double scala = lato / 100.0;
  pt.translate(lato / 2.0, lato / 2.0);
  pt.scale(scala, scala);
  const QPainterPath glifo = Glifo(segno);
  // Styles 1 and 2 have their own cases. Style 3, and any other number, falls to the outline.
  switch (stile) {
    case 1: {
      // A ring of the element's colour around a dark glyph.
      pt.setPen(PennaTratto(colore, 6));
      pt.setBrush(Qt::NoBrush);
      pt.drawEllipse(QPointF(0, 0), 45, 45);
      // This scale multiplies the one already in force, so the glyph's ±40 units shrink to about
      // ±29 inside the ring of radius 45.
      pt.scale(0.72, 0.72);
      pt.setPen(PennaTratto(bianconero ? QColor(Qt::black) : QColor(0x20, 0x20, 0x20), 8));
      pt.drawPath(glifo);
      break;
    }
    case 2: {
      // A white glyph on a tile.
      pt.setPen(Qt::NoPen);
      pt.setBrush(colore);
      pt.drawRoundedRect(QRectF(-47, -47, 94, 94), 14, 14);
      // The tile spans ±47, and the glyph is shrunk to about ±32 so its thick strokes stay on the
      // tile.
      pt.scale(0.8, 0.8);
      pt.setPen(PennaTratto(Qt::white, 9));
      pt.setBrush(Qt::NoBrush);
      pt.drawPath(glifo);
      break;
    }
    default: {
      // The glyph's outline only.
      QPainterPathStroker tratto;
      tratto.setWidth(11);
      tratto.setCapStyle(Qt::RoundCap);
      tratto.setJoinStyle(Qt::RoundJoin);
      // createStroke turns each stroke into the area an 11-unit pen would cover, and simplified
      // merges the overlapping pieces. Drawing that area with a thin pen then traces only the
      // outer edge of a thick glyph.
      const QPainterPath contorno = tratto.createStroke(glifo).simplified();
      pt.scale(0.85, 0.85);
      pt.setPen(PennaTratto(colore, 2.5));
      pt.setBrush(Qt::NoBrush);
      pt.drawPath(contorno);
      break;
    }
  }
  return immagine;
}

const std::vector<TStemmaSquadra>& StemmiSquadre() {
  // Built on the first call and kept for the rest of the run. The fields are Nome, Sigla, the two
  // colours and Disegno. Disegno 4 has no case of its own in DisegnaStemma; its default draws the
  // quarters.
  static const std::vector<TStemmaSquadra> stemmi = {
      {QStringLiteral("Atletico Valmarena"), QStringLiteral("AV"), 0xB22222, 0xFFFFFF, 0},
      {QStringLiteral("Real Castelbruno"), QStringLiteral("RC"), 0x1F3F8F, 0xF2C200, 1},
      {QStringLiteral("Sporting Lagorosso"), QStringLiteral("SL"), 0x2E7D32, 0xFFFFFF, 2},
      {QStringLiteral("Virtus Montefiorile"), QStringLiteral("VM"), 0x5B2C83, 0xFFFFFF, 3},
      {QStringLiteral("Audace Pietrascura"), QStringLiteral("AP"), 0x202020, 0xF07800, 4},
      {QStringLiteral("Unione Borgo Tessalo"), QStringLiteral("BT"), 0x3A8FD0, 0x8B1A1A, 1},
  };
  return stemmi;
}

QImage DisegnaStemma(const TStemmaSquadra& stemma) {
  const int lato = kLatoImmagineLogo;
  QImage immagine = Tela(lato, lato);
  QPainter pt(&immagine);
  pt.setRenderHint(QPainter::Antialiasing);
  // A QColor made from a QRgb ignores the alpha byte, so the 0xRRGGBB values give opaque colours.
  const QColor c1(QRgb(stemma.Colore1));
  const QColor c2(QRgb(stemma.Colore2));
  const QPainterPath scudo = Scudo();

  // The clip keeps every fill inside the shield. save and restore remove the clip again, so the
  // scroll, ball and outline are not cut.
  pt.save();
  pt.setClipPath(scudo);
  pt.fillRect(QRect(0, 0, lato, lato), c1);
  pt.setPen(Qt::NoPen);
  pt.setBrush(c2);
  switch (stemma.Disegno) {
    case 0:  // halves
      pt.drawRect(QRectF(100, 0, 100, lato));
      break;
    case 1:  // stripes
      // x takes 52, 100 and 148, giving three 24-pixel stripes of the second colour over the
      // first; 196 ends the loop.
      for (int x = 28 + 24; x < 172; x += 48) pt.drawRect(QRectF(x, 0, 24, lato));
      break;
    case 2: {  // diagonal band
      QPainterPath fascia;
      fascia.moveTo(20, 40);
      fascia.lineTo(60, 0);
      fascia.lineTo(200, 140);
      fascia.lineTo(160, 180);
      fascia.closeSubpath();
      pt.drawPath(fascia);
      break;
    }
    case 3:  // hoops
      // y takes 46, 102 and 158, giving three 28-pixel hoops; the clip trims the last one to the
      // shield's point.
      for (int y = 18 + 28; y < 190; y += 56) pt.drawRect(QRectF(0, y, lato, 28));
      break;
    default:  // quarters
      pt.drawRect(QRectF(100, 0, 100, 100));
      pt.drawRect(QRectF(0, 100, 100, 100));
      break;
  }
  pt.restore();

  // A scroll with the club's initials and a ball under it.
  pt.setPen(QPen(Qt::black, 3));
  pt.setBrush(Qt::white);
  const QRectF cartiglio(48, 34, 104, 44);
  pt.drawRoundedRect(cartiglio, 8, 8);
  // The initials get at most 32 pixels and must fit the scroll less a 12 by 6 margin, which is 92
  // by 38.
  pt.setFont(FontCheEntra(stemma.Sigla, true, 32, cartiglio.size() - QSizeF(12, 6)));
  pt.setPen(Qt::black);
  pt.drawText(cartiglio, Qt::AlignCenter, stemma.Sigla);

  pt.setPen(QPen(Qt::black, 2.5));
  pt.setBrush(Qt::white);
  pt.drawEllipse(QPointF(100, 122), 22, 22);
  pt.setBrush(Qt::black);
  QPolygonF pentagono;
  for (int k = 0; k < 5; ++k) {
    // Angles start at -π/2, and y grows downward, so the first vertex is straight above the
    // centre. The others follow at 72-degree steps.
    const double a = -M_PI / 2 + k * 2 * M_PI / 5;
    pentagono << QPointF(100 + 9 * std::cos(a), 122 + 9 * std::sin(a));
  }
  pt.drawPolygon(pentagono);

  // The outline is drawn last so that it covers the edges of the clipped fills.
  pt.setPen(QPen(Qt::black, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  pt.setBrush(Qt::NoBrush);
  pt.drawPath(scudo);
  return immagine;
}

QImage DisegnaLogoProgramma(bool bianconero) {
  // The banner is wider than the square logos: 560 by 200, with the ball in 20..180 on the left
  // and the text from x 200 onward.
  QImage immagine = Tela(560, 200);
  QPainter pt(&immagine);
  pt.setRenderHint(QPainter::Antialiasing);
  const QColor verde = bianconero ? QColor(Qt::black) : QColor(0x1E, 0x7A, 0x2E);
  const QColor scuro = bianconero ? QColor(Qt::black) : QColor(0x14, 0x2A, 0x5C);

  // The ball: a white disc, a black pentagon in the middle and the seams.
  const QPointF centro(100, 100);
  pt.setPen(QPen(scuro, 6));
  pt.setBrush(Qt::white);
  pt.drawEllipse(centro, 80, 80);
  QPolygonF pentagono;
  std::array<QPointF, 5> vertici;
  for (int k = 0; k < 5; ++k) {
    const double a = -M_PI / 2 + k * 2 * M_PI / 5;
    // The vertices are kept so the seams below can start from them.
    vertici[static_cast<std::size_t>(k)] = centro + QPointF(30 * std::cos(a), 30 * std::sin(a));
    pentagono << vertici[static_cast<std::size_t>(k)];
  }
  pt.setBrush(scuro);
  pt.drawPolygon(pentagono);
  pt.setPen(QPen(scuro, 5));
  for (int k = 0; k < 5; ++k) {
    const double a = -M_PI / 2 + k * 2 * M_PI / 5;
    // Each seam runs from a pentagon vertex outward along the same angle to the rim at radius 80.
    pt.drawLine(vertici[static_cast<std::size_t>(k)],
                centro + QPointF(80 * std::cos(a), 80 * std::sin(a)));
  }

  // The name, as large as the banner holds it.
  const QRectF spazioNome(200, 10, 345, 125);
  // The name starts at 96 pixels and shrinks until it fits the 345 by 125 box.
  pt.setFont(FontCheEntra(QStringLiteral("Calvendo"), true, 96, spazioNome.size()));
  pt.setPen(verde);
  pt.drawText(spazioNome, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Calvendo"));
  const QRectF spazioMarchio(206, 138, 339, 50);
  pt.setFont(FontCheEntra(QStringLiteral("Quorvane"), false, 34, spazioMarchio.size()));
  pt.setPen(scuro);
  pt.drawText(spazioMarchio, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorvane"));
  pt.setPen(QPen(verde, 5));
  // The rule at y 136 lies between the name's box, which ends at 135, and the second text's box,
  // which starts at 138.
  pt.drawLine(QPointF(206, 136), QPointF(545, 136));
  return immagine;
}

int AssicuraImmaginiLoghi(const TCartelle& cartelle) {
  int scritte = 0;
  // At most 72 sign files are written here: 3 styles, 12 signs, and a colour and a BN file for
  // each. The BN name comes from VarianteBN, the same function CaricaImmagineStampa uses to look
  // for it.
  for (int stile = 1; stile <= kNumeroStiliSegni; ++stile) {
    const std::filesystem::path cartella = CartellaSegniZodiacali(cartelle, stile);
    for (int segno = 1; segno <= kNumeroSegniZodiacali; ++segno) {
      const std::filesystem::path file =
          cartella / (NomeSegnoZodiacale(segno).toStdString() + ".bmp");
      // The bool from ScriviSeManca adds 1 only when a file was actually written. The lambdas
      // capture segno and stile by reference, which holds because ScriviSeManca calls them before
      // it returns.
      scritte += ScriviSeManca(file, [&] { return DisegnaSegnoZodiacale(segno, stile); });
      scritte += ScriviSeManca(VarianteBN(file),
                               [&] { return DisegnaSegnoZodiacale(segno, stile, true); });
    }
  }
  // colore true asks for the colour path and draws with bianconero false. colore false writes the
  // black-and-white file.
  for (bool colore : {true, false}) {
    scritte += ScriviSeManca(PathnameLogoProgramma(cartelle, colore),
                             [&] { return DisegnaLogoProgramma(!colore); });
  }
  // The badges are the program's gift to a new installation: once their
  // folder exists it is the user's.
  std::error_code ec;
  const std::filesystem::path squadre = CartellaLoghiSquadre(cartelle);
  // The folder is checked once, before the loop, so all six badges are written together on a fresh
  // installation. A badge folder the user has emptied stays empty.
  if (!std::filesystem::exists(squadre, ec)) {
    for (const TStemmaSquadra& s : StemmiSquadre()) {
      scritte += ScriviSeManca(squadre / (s.Nome.toStdString() + ".bmp"),
                               [&] { return DisegnaStemma(s); });
    }
  }
  // The folder is created so it exists to choose from. An error here is ignored, and the folder is
  // not counted in the answer.
  std::filesystem::create_directories(CartellaAltriLoghi(cartelle), ec);
  return scritte;
}

}  // namespace calvendo::stampa
