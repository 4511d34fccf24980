// A small championship database for the tests: eight nations of which only
// Italy (nation 8) has data, written under a test folder as the program finds
// it on disk (code file by hand, seasons saved by TCampionato).
//
// Italy, season 2020 (team codes in brackets):
//   A   (1-20, "Squadra01".."Squadra20"): days on 20/09, 27/09, 04/10 and
//       11/10/2020, all played, and 18/10/2020 not played; day k pairs team i
//       at home with team i + 10, turned by k.
//   B   (21-32): days on 20/09, 27/09 and 04/10/2020 played, 10/10/2020 not.
//   C1a (33-36): one day on 11/10/2020, not played.
// The dates of 20/09 and 11/10 carry a time of day (15:00 and 20:45).
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "championships/Campionato.h"
#include "championships/InfoCampionati.h"
#include "model/Data.h"

namespace calvendo::test {

// Eight nations; Italy is the eighth, with the eight championships of its
// lists ("A", "B", "C1A", ...); the others have one championship and no data.
inline TInfoCampionati InfoCampionatiDiProva() {
  TInfoCampionati info;
  for (int n = 1; n <= kNazioneItalia; ++n) {
    TNazione nazione;
    if (n == kNazioneItalia) {
      nazione.Nome = "Italia";
      nazione.NomeVisualizzato = "Italia";
      const char* codici[] = {"A", "B", "C1A", "C1B", "C2A", "C2B", "C2C", "C1C"};
      for (const char* c : codici) nazione.Campionati.push_back({std::string("Serie ") + c, c});
    } else {
      nazione.Nome = "Nazione" + std::to_string(n);
      nazione.NomeVisualizzato = nazione.Nome;
      nazione.Campionati.push_back({"Prima Divisione", "1D"});
    }
    info.Nazioni.push_back(nazione);
  }
  info.NumeroNazioni = kNazioneItalia;
  return info;
}

inline TPartita Partita(int casa, int fuori, int golCasa, int golFuori, double data,
                        bool disputata = true) {
  TPartita p;
  p.Casa = casa;
  p.Fuori = fuori;
  p.GolCasa = static_cast<std::uint8_t>(golCasa);
  p.GolFuori = static_cast<std::uint8_t>(golFuori);
  p.Disputata = disputata;
  p.Data = data;
  return p;
}

inline std::string NomeSquadraDiProva(int codice) {
  char nome[16];
  std::snprintf(nome, sizeof nome, "Squadra%02d", codice);
  return nome;
}

// The code file: line k is "k#<name>" (and a second alias "<name> FC").
inline bool ScriviCodici(const std::filesystem::path& cartella, const TNazione& nazione,
                         const std::vector<std::string>& nomi) {
  std::error_code ec;
  std::filesystem::create_directories(CartellaNazione(cartella, nazione), ec);
  std::ofstream f(FileCodici(cartella, nazione), std::ios::binary);
  for (std::size_t k = 0; k < nomi.size(); ++k) {
    f << (k + 1) << '#' << nomi[k] << '#' << nomi[k] << " FC\r\n";
  }
  return static_cast<bool>(f);
}

inline bool ScriviStagione(const std::filesystem::path& cartella, const TNazione& nazione, int c,
                           unsigned anno, int squadre, std::vector<TGiornata> giornate) {
  TCampionato stagione;
  stagione.Codice = c;
  stagione.Stagione = anno;
  stagione.Nazione = kNazioneItalia;
  stagione.NumeroSquadre = squadre;
  stagione.Penalizzazioni.assign(static_cast<std::size_t>(squadre), 0);
  stagione.Giornate = std::move(giornate);
  return stagione.Salva(FileCampionato(cartella, nazione, c, anno));
}

// Day k (0-based) of a round robin of the teams primo..primo + n - 1: team i
// at home against team i + n / 2, the away side turned by k.
inline TGiornata GiornataDiProva(int primo, int n, int k, double data, bool disputata) {
  TGiornata g;
  const int meta = n / 2;
  for (int i = 0; i < meta; ++i) {
    const int casa = primo + i;
    const int fuori = primo + meta + (i + k) % meta;
    // Goals vary with the teams, so that the standings are not all equal.
    g.Partite.push_back(Partita(casa, fuori, (casa + k) % 3, (fuori + 2 * k) % 2, data, disputata));
  }
  return g;
}

inline const double kOre15 = 15.0 / 24;
inline const double kOre2045 = 20.75 / 24;

// The database described above, under cartella (the championship folder);
// false when a file could not be written.
inline bool CreaCampionatiDiProva(const std::filesystem::path& cartella) {
  const TInfoCampionati info = InfoCampionatiDiProva();
  const TNazione& italia = info.Nazioni[kNazioneItalia - 1];
  std::vector<std::string> nomi;
  for (int k = 1; k <= 36; ++k) nomi.push_back(NomeSquadraDiProva(k));
  if (!ScriviCodici(cartella, italia, nomi)) return false;

  const double d1 = DataDaGiorno(2020, 9, 20);
  const double d2 = DataDaGiorno(2020, 9, 27);
  const double d3 = DataDaGiorno(2020, 10, 4);
  const double sabato = DataDaGiorno(2020, 10, 10);
  const double d4 = DataDaGiorno(2020, 10, 11);
  const double d5 = DataDaGiorno(2020, 10, 18);

  return ScriviStagione(
             cartella, italia, 1, 2020, 20,
             {GiornataDiProva(1, 20, 0, d1 + kOre15, true), GiornataDiProva(1, 20, 1, d2, true),
              GiornataDiProva(1, 20, 2, d3, true), GiornataDiProva(1, 20, 3, d4 + kOre2045, true),
              GiornataDiProva(1, 20, 4, d5, false)}) &&
         ScriviStagione(
             cartella, italia, 2, 2020, 12,
             {GiornataDiProva(21, 12, 0, d1, true), GiornataDiProva(21, 12, 1, d2, true),
              GiornataDiProva(21, 12, 2, d3, true), GiornataDiProva(21, 12, 3, sabato, false)}) &&
         ScriviStagione(cartella, italia, 3, 2020, 4, {GiornataDiProva(33, 4, 0, d4, false)});
}

}  // namespace calvendo::test
