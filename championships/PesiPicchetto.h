// The four weights of the forecast generator, as the user last set them with
// the sliders of its window (0..10 each). They last while the program runs;
// the match analysis uses the same home-field factor and form weight.
#pragma once

namespace calvendo {

struct TPesiPicchetto {
  int FattoreCampo = 4;
  int StatodiForma = 2;
  int PesoTecnico = 10;
  int PesoStatistico = 2;
};

}  // namespace calvendo
