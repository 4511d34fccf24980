#include "championships/GeneratorePicchetti.h"

#include <cmath>
#include <cstddef>
#include <string_view>

#include "championships/GestoreCampionati.h"
#include "championships/InfoCampionati.h"
#include "model/Colonna.h"

namespace calvendo {

// ---------------------------------------------------------------------------
// Normaliser

int ArrotondaPari(double x) {
  const double sotto = std::floor(x);
  const double resto = x - sotto;
  double r = sotto;
  if (resto > 0.5) {
    r = sotto + 1;
  } else if (resto == 0.5) {
    // Exactly half way: the even neighbour.
    r = std::fmod(sotto, 2.0) == 0 ? sotto : sotto + 1;
  }
  return static_cast<int>(r);
}

namespace {

template <std::size_t N>
std::array<int, N> Normalizza(const std::array<double, N>& pesi) {
  double totale = 0;
  for (double p : pesi) totale += p;
  if (totale == 0) totale = 1;
  std::array<double, N> quote{};
  std::array<int, N> uscite{};
  int somma = 0;
  for (std::size_t i = 0; i < N; ++i) {
    quote[i] = pesi[i] / totale * 100;
    uscite[i] = static_cast<int>(std::trunc(quote[i]));
    somma += uscite[i];
  }
  // Rounding instead of truncating gives back what the truncation lost, one
  // output at a time, until the outputs make 100.
  for (std::size_t i = 0; i < N && somma < 100; ++i) {
    const int arrotondata = ArrotondaPari(quote[i]);
    somma += arrotondata - uscite[i];
    uscite[i] = arrotondata;
  }
  if (somma < 100) ++uscite[N - 1];
  return uscite;
}

// The three weights of the signs from the points of the two teams and the
// home-field correction c: the home side gains most of it, the draw some,
// the away side loses all of it.
std::array<double, 3> PesiDaPunti(double casa, double fuori, double c) {
  return {casa + 0.7 * c, (casa + fuori) / 2 + 0.3 * c, fuori - c};
}

// The statistical weights of one box over the given values: how overdue each
// value is (IC) plus how rare it was this year against the box's year
// (R = Y / annual frequency / number of values; a value that never came out
// counts half an appearance).
template <std::size_t N, class Casella>
std::array<double, N> PesiStatistici(const Casella& casella, const std::array<int, N>& valori,
                                     int concorsiUtili) {
  double anno = 0;
  for (int v : valori) anno += casella.Valori[static_cast<std::size_t>(v)].FrequenzaAnnuale;
  std::array<double, N> pesi{};
  for (std::size_t i = 0; i < N; ++i) {
    const TBloccoValore& b = casella.Valori[static_cast<std::size_t>(valori[i])];
    const double ic = concorsiUtili > 0
                          ? static_cast<double>(b.Frequenza) / concorsiUtili * b.RitardoAttuale
                          : 0.0;
    const double annuale = b.FrequenzaAnnuale == 0 ? 0.5 : b.FrequenzaAnnuale;
    pesi[i] = ic + anno / annuale / static_cast<double>(N);
  }
  return pesi;
}

}  // namespace

TPercentualiSegni NormalizzaPercentuali(const std::array<double, 3>& pesi) {
  return Normalizza(pesi);
}

TPercentualiGol NormalizzaPercentuali(const std::array<double, 4>& pesi) {
  return Normalizza(pesi);
}

// ---------------------------------------------------------------------------
// Generator

void TGeneratorePicchetti::ImpostaPesi(const TPesiPicchetto& pesi) {
  FattoreCampo = pesi.FattoreCampo;
  StatodiForma = pesi.StatodiForma;
  PesoTecnico = pesi.PesoTecnico;
  PesoStatistico = pesi.PesoStatistico;
}

int TGeneratorePicchetti::Punti(int codice) const {
  const int riga = Campionato.CercaSquadrainClassifica(codice);
  if (riga < 0) return 0;
  return Campionato.Classifica[static_cast<std::size_t>(riga)].Rendimento[kTotale].Punti;
}

TPercentualiSegni TGeneratorePicchetti::PicchettoTotocalcioT(int casa, int fuori) {
  // The whole season: the strength of the two teams.
  Campionato.CreaClassificaPerPicchetto(false);
  const double h = Punti(casa);
  const double a = Punti(fuori);
  std::array<double, 3> pesi = PesiDaPunti(h, a, a * FattoreCampo / 15.0);
  // Past the first weeks the standings are reliable enough to stretch the
  // gap between the teams.
  if (Campionato.GiornateDisputate() >= 6) {
    for (double& p : pesi) p *= p;
  }
  const TPercentualiSegni tecnico = NormalizzaPercentuali(pesi);

  // The last four complete days and any later ones: the current form.
  Campionato.CreaClassificaPerPicchetto(true);
  const double hf = Punti(casa);
  const double af = Punti(fuori);
  const TPercentualiSegni forma =
      NormalizzaPercentuali(PesiDaPunti(hf, af, af * FattoreCampo / 13.0));

  std::array<double, 3> unione{};
  for (std::size_t s = 0; s < 3; ++s) {
    unione[s] = ArrotondaPari(tecnico[s] + forma[s] * StatodiForma / 4.0);
  }
  return NormalizzaPercentuali(unione);
}

TPercentualiSegni TGeneratorePicchetti::PicchettoTotocalcioS(int partita) const {
  if (partita < 1 || partita > kPartiteSegniPicchetto) return {};
  // Sign values of the per-box statistics: "1" = 1, "X" = 2, "2" = 4.
  return NormalizzaPercentuali(
      PesiStatistici<3>(FreqRitToto[static_cast<std::size_t>(partita)], {1, 2, 4}, ConcorsiUtili));
}

TPercentualiSegni TGeneratorePicchetti::PicchettoTotocalcio(int casa, int fuori, int partita) {
  const TPercentualiSegni t = PicchettoTotocalcioT(casa, fuori);
  const TPercentualiSegni s = PicchettoTotocalcioS(partita);
  if (PesoTecnico + PesoStatistico <= 0) return {};
  std::array<double, 3> pesi{};
  for (std::size_t i = 0; i < 3; ++i) {
    pesi[i] = static_cast<double>(t[i]) * PesoTecnico + static_cast<double>(s[i]) * PesoStatistico;
  }
  return NormalizzaPercentuali(pesi);
}

TPercentualiGol TGeneratorePicchetti::PicchettoTotoGolT(int casa, int fuori) const {
  const std::array<int, 4> inCasa = Campionato.CreaStatisticaGolSix(casa, 1);
  const std::array<int, 4> fuoriCasa = Campionato.CreaStatisticaGolSix(fuori, 2);
  auto totale = [](const std::array<int, 4>& c) { return c[0] + c[1] + c[2] + c[3]; };
  const int tc = totale(inCasa);
  const int tf = totale(fuoriCasa);
  std::array<double, 4> somme{};
  for (std::size_t k = 0; k < 4; ++k) {
    // A team without matches at that venue adds nothing.
    if (tc > 0) somme[k] += static_cast<double>(inCasa[k]) / tc;
    if (tf > 0) somme[k] += static_cast<double>(fuoriCasa[k]) / tf;
  }
  return NormalizzaPercentuali(somme);
}

TPercentualiGol TGeneratorePicchetti::PicchettoTotoGolS(int partita) const {
  if (partita < 1 || partita > static_cast<int>(FreqRitGol.size())) return {};
  return NormalizzaPercentuali(PesiStatistici<4>(FreqRitGol[static_cast<std::size_t>(partita)],
                                                 {1, 2, 3, 4}, ConcorsiUtili));
}

// ---------------------------------------------------------------------------
// The window's rows

namespace {

std::string Rifilato(const TTestoCorto<30>& t) {
  const std::string testo = t.Testo();
  std::string_view v = testo;
  while (!v.empty() && static_cast<unsigned char>(v.front()) <= ' ') v.remove_prefix(1);
  while (!v.empty() && static_cast<unsigned char>(v.back()) <= ' ') v.remove_suffix(1);
  return std::string(v);
}

TRigaPicchetto CalcolaRiga(TGestoreNazioni& database, int partita, std::string casa,
                           std::string fuori, const T_FreqRitSegniToto& statistiche,
                           int concorsiUtili, const TPesiPicchetto& pesi) {
  TRigaPicchetto riga;
  riga.Casa = casa;
  riga.Fuori = fuori;

  // The nation of the match; a match found nowhere is looked for in Italy.
  TGestoreNazioni::TIncontroNazione trovato;
  const int numeroNazione = database.CercaIncontro(casa, fuori, trovato, kUltimaStagione)
                                ? trovato.Nazione
                                : kNazioneItalia;
  TGestoreCampionati* nazione = database.Nazione(numeroNazione);

  int codiceCasa = -1;
  int codiceFuori = -1;
  int campionatoCasa = 0;
  int campionatoFuori = 0;
  riga.CasaMancante = nazione == nullptr ||
                      !nazione->CercaSquadra(casa, kUltimaStagione, codiceCasa, campionatoCasa);
  riga.FuoriMancante = nazione == nullptr ||
                       !nazione->CercaSquadra(fuori, kUltimaStagione, codiceFuori, campionatoFuori);
  if (riga.CasaMancante || riga.FuoriMancante || campionatoCasa != campionatoFuori) return riga;

  TCampionato* stagione = nazione->Stagione(campionatoCasa, kUltimaStagione);
  if (stagione == nullptr) return riga;
  if (stagione->GiornateDisputate() < kGiornateMinimePicchetto) {
    riga.PocheGiornate = true;
    return riga;
  }

  TGeneratorePicchetti generatore(*stagione);
  generatore.ImpostaPesi(pesi);
  generatore.ConcorsiUtili = concorsiUtili;
  generatore.FreqRitToto = statistiche;
  const TPercentualiSegni p = generatore.PicchettoTotocalcio(codiceCasa, codiceFuori, partita);
  if (p[0] + p[1] + p[2] > 0) {
    riga.Esito = TEsitoRigaPicchetto::Percentuali;
    riga.Percentuali = p;
  } else {
    riga.Esito = TEsitoRigaPicchetto::Invariata;
  }
  return riga;
}

}  // namespace

TRighePicchetto CalcolaRighePicchetto(TGestoreNazioni& database, const T_Schedina& schedina,
                                      const T_FreqRitSegniToto& statistiche, int concorsiUtili,
                                      const TPesiPicchetto& pesi) {
  TRighePicchetto righe;
  for (int m = 1; m <= kPartiteSegniPicchetto; ++m) {
    const TPartitaSchedina& p = schedina[static_cast<std::size_t>(PosizioneDiPartita(m))];
    righe[static_cast<std::size_t>(m - 1)] =
        CalcolaRiga(database, m, Rifilato(p.SquadraCasa), Rifilato(p.SquadraFuoriCasa), statistiche,
                    concorsiUtili, pesi);
  }
  return righe;
}

void AggiornaRighePicchetto(TRighePicchetto& mostrate, const TRighePicchetto& calcolate) {
  for (std::size_t i = 0; i < mostrate.size(); ++i) {
    TRigaPicchetto& m = mostrate[i];
    const TRigaPicchetto& c = calcolate[i];
    if (c.Esito == TEsitoRigaPicchetto::Invariata) {
      // Nothing new to show: the numbers on screen stay.
      const bool conNumeri = m.Esito == TEsitoRigaPicchetto::Percentuali;
      const TPercentualiSegni percentuali = m.Percentuali;
      m = c;
      m.Esito = conNumeri ? TEsitoRigaPicchetto::Percentuali : TEsitoRigaPicchetto::Vuota;
      m.Percentuali = conNumeri ? percentuali : TPercentualiSegni{};
    } else {
      m = c;
    }
  }
}

void ScriviRighePicchetto(const TRighePicchetto& righe, T_Valori& destinazione) {
  for (int m = 1; m <= kPartiteSegniPicchetto; ++m) {
    const TRigaPicchetto& r = righe[static_cast<std::size_t>(m - 1)];
    TValoreSegni& v = destinazione[static_cast<std::size_t>(PosizioneDiPartita(m))];
    v = TValoreSegni{};
    if (r.Esito == TEsitoRigaPicchetto::Percentuali) {
      v = TValoreSegni{r.Percentuali[0], r.Percentuali[1], r.Percentuali[2]};
    }
  }
}

}  // namespace calvendo
