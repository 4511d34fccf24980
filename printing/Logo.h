// The logo of the summary coupons and of the automatic slips: a zodiac sign
// (fixed or drawn at random at every layout), the badge of the player's club
// or another square picture. The choice itself is TLogoProspetto of the
// system document (it travels in the system file); these are its operations:
// its names, where its picture lies and how it is drawn.
//
// The pictures live in the shared data folder:
//   Immagini/Segni Zodiacali/Tipo<n>/<sign>.bmp   (n = 1..3, the picture set)
//   Immagini/Loghi Squadre/<club>.bmp
//   Immagini/Altri Loghi/<name>.bmp
// A black-and-white variant of a picture has "BN" before ".bmp". The
// program's own coupon picture is Calvendologo.bmp (CalvendologoBN.bmp) in the
// program folder's "Immagini".
#pragma once

#include <QImage>
#include <QString>
#include <filesystem>

#include "document/Sistema.h"
#include "model/Cartelle.h"

class QRandomGenerator;

namespace calvendo::stampa {

class TmmPrinter;

inline constexpr int kNumeroSegniZodiacali = 12;
inline constexpr int kNumeroStiliSegni = 3;  // picture sets "Tipo1".."Tipo3"

// Kinds of logo (TLogoProspetto::Tipo).
inline constexpr std::uint8_t kLogoSegnoZodiacale = 1;
inline constexpr std::uint8_t kLogoSquadra = 2;
inline constexpr std::uint8_t kLogoAltro = 3;

// "Ariete" .. "Pesci" for 1..12; empty for any other number.
QString NomeSegnoZodiacale(int segno);

// Folders of the pictures.
std::filesystem::path CartellaImmaginiLoghi(const TCartelle& cartelle);  // shared "Immagini"
std::filesystem::path CartellaSegniZodiacali(const TCartelle& cartelle, int setImmagini);
std::filesystem::path CartellaLoghiSquadre(const TCartelle& cartelle);
std::filesystem::path CartellaAltriLoghi(const TCartelle& cartelle);

// The sign in use: for a zodiac logo SegnoGenerato becomes Segno, or a sign
// drawn uniformly from 1..12 when Segno is 0. Other kinds are left alone.
void Inizializza(TLogoProspetto& logo);
void Inizializza(TLogoProspetto& logo, QRandomGenerator& caso);

// The name the choosing windows show: "Nessun logo", "Segno casuale", or
// the picture's file name without extension.
QString NomeLogo(const TLogoProspetto& logo);
// The name printed beside the picture: the sign in use for a zodiac logo,
// the file name without extension otherwise.
QString NomeLogoDaStampare(const TLogoProspetto& logo);
// The caption of the logo box: "Segno zodiacale", "Squadra del cuore",
// "Sistema".
QString Titolo(const TLogoProspetto& logo);
// Full path of the picture (a zodiac logo uses the sign in use).
std::filesystem::path PathnameLogo(const TLogoProspetto& logo, const TCartelle& cartelle);
// A zodiac logo in the "Solo testo" style: only the sign's name is printed.
bool SoloTesto(const TLogoProspetto& logo);

// One saved state: Push keeps Tipo, the zodiac settings, NessunLogo and
// NomeFile and then switches the logo off; Pop puts them back.
void Push(TLogoProspetto& logo);
void Pop(TLogoProspetto& logo);

// The black-and-white variant's path: "BN" inserted before the extension.
std::filesystem::path VarianteBN(const std::filesystem::path& immagine);
// A picture as printed: in colour the picture itself; without colour its
// "BN" variant when it exists, otherwise the picture in black and white.
// A null image when the picture is missing or unreadable.
QImage CaricaImmagineStampa(const std::filesystem::path& immagine, bool colore);
// A quarter turn, pixel by pixel: pixel (x, y) of a W x H picture goes to
// (y, W - 1 - x) (antiorario false) or to (H - 1 - y, x) (antiorario true)
// of the H x W result.
QImage GiraDiUnQuarto(const QImage& immagine, bool antiorario);

// Draws the logo's picture stretched into the rectangle (millimetres); a
// slip fed sideways (orizzontale false) gets it turned a quarter first.
// Nothing is drawn, and the answer is false, for a text-only logo, for "no
// logo" and for a missing picture.
bool Disegna(const TLogoProspetto& logo, const TCartelle& cartelle, bool colore, TmmPrinter& prn,
             bool antiorario, bool orizzontale, double larghezza, double altezza, double top,
             double left);

// The program's coupon picture, in colour or black and white.
std::filesystem::path PathnameLogoProgramma(const TCartelle& cartelle, bool colore);

}  // namespace calvendo::stampa
