// The program's own logo pictures, drawn in code: the twelve zodiac signs in
// three styles, the badges of a few made-up clubs and the coupon picture.
// They are written as .bmp files into the folders the logos read the first
// time they are needed, so no picture has to ship with the program.
#pragma once

#include <QImage>
#include <QString>
#include <vector>

#include "model/Cartelle.h"

namespace calvendo::stampa {

// Side of the square logo pictures, in pixels.
inline constexpr int kLatoImmagineLogo = 200;

// Sign 1..12 in style 1..3: 1 a glyph in a coloured ring, 2 a white glyph on
// a coloured tile, 3 the glyph's outline. bianconero: black on white only.
QImage DisegnaSegnoZodiacale(int segno, int stile, bool bianconero = false);

// The made-up clubs whose badges the program draws.
struct TStemmaSquadra {
  QString Nome;  // also the file name, without ".bmp"
  QString Sigla;
  unsigned Colore1;  // 0xRRGGBB
  unsigned Colore2;
  int Disegno;  // 0 halves, 1 stripes, 2 band, 3 hoops, 4 quarters
};
const std::vector<TStemmaSquadra>& StemmiSquadre();
QImage DisegnaStemma(const TStemmaSquadra& stemma);

// The coupon picture: a wide banner with a ball and the program's name.
QImage DisegnaLogoProgramma(bool bianconero);

// Writes every picture a logo or the coupon may need and that is missing:
// the zodiac signs of the three styles (with their black-and-white
// variants), the coupon picture (both variants) and, when their folder does
// not exist yet, the club badges. "Altri Loghi" is created empty. Files the
// user already has are never touched; a folder that cannot be written is
// skipped (its pictures are then missing and print as nothing). Answers how
// many files it wrote.
int AssicuraImmaginiLoghi(const TCartelle& cartelle);

}  // namespace calvendo::stampa
