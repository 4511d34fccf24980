// A small championship database for the tests of the analyses: the teams of
// a nation, seasons written as lists of match days, and the same on disk
// under a shared data folder ("Campionati.info", the code file and the
// season files), as the program finds it.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "championships/Campionato.h"
#include "championships/GestoreCampionati.h"
#include "championships/InfoCampionati.h"
#include "model/Data.h"

namespace calvendo::test {

// One match of a season: team codes and goals; played unless Giocata is
// false.
struct TIncontroDiProva {
  int Casa = 0;
  int Fuori = 0;
  int GolCasa = 0;
  int GolFuori = 0;
  bool Giocata = true;
};
using TGiornateDiProva = std::vector<std::vector<TIncontroDiProva>>;

// An unplayed match.
inline TIncontroDiProva DaGiocare(int casa, int fuori) {
  return {casa, fuori, 0, 0, false};
}

// Day d (0-based) of a season of year `anno` is played on 1 September of that
// year plus d weeks.
inline double DataGiornata(unsigned anno, std::size_t d) {
  return DataDaGiorno(static_cast<int>(anno), 9, 1) + 7.0 * static_cast<double>(d);
}

// Season `anno` of championship c of the manager's nation, with its team
// names taken from the first days.
inline std::unique_ptr<TCampionato> StagioneDiProva(const TGestoreCampionati& gestore, int c,
                                                    unsigned anno, int squadre,
                                                    const TGiornateDiProva& giornate) {
  auto s = std::make_unique<TCampionato>(&gestore);
  s->Nazione = gestore.Nazione();
  s->Stagione = anno;
  s->Codice = c;
  s->NumeroSquadre = squadre;
  s->Penalizzazioni.assign(static_cast<std::size_t>(squadre), 0);
  for (std::size_t d = 0; d < giornate.size(); ++d) {
    TGiornata g;
    for (const TIncontroDiProva& i : giornate[d]) {
      TPartita p;
      p.Casa = i.Casa;
      p.Fuori = i.Fuori;
      p.GolCasa = static_cast<std::uint8_t>(i.GolCasa);
      p.GolFuori = static_cast<std::uint8_t>(i.GolFuori);
      p.Disputata = i.Giocata;
      p.Data = DataGiornata(anno, d);
      g.Partite.push_back(p);
    }
    s->Giornate.push_back(std::move(g));
  }
  s->AggiornaNomiSquadre();
  return s;
}

// Team k of the list gets code k + 1; its only alias is its display name.
inline void ImpostaSquadre(TGestoreCampionati& gestore, const std::vector<std::string>& nomi) {
  gestore.NomiSquadre.assign(1, TNomeSquadra{});
  for (std::size_t k = 0; k < nomi.size(); ++k) {
    TNomeSquadra s;
    s.Alias = {nomi[k]};
    s.CodiceSquadra = static_cast<std::int32_t>(k + 1);
    s.StartAliasUtente = 1;
    gestore.NomiSquadre.push_back(std::move(s));
  }
}

// Italy with its first two championships.
inline TNazione ItaliaDiProva() {
  return {"Italia", "Italia", {{"Serie A", "A"}, {"Serie B", "B"}}};
}

// ---------------------------------------------------------------------------
// The same teams and seasons for every test of the analyses.

// Serie A: 1 Alfa, 2 Beta, 3 Gamma, 4 Delta; Serie B: 5 Epsilon, 6 Zeta,
// 7 Eta, 8 Theta; 9 Omega played only in the 2023 Serie B.
inline const std::vector<std::string> kSquadreDiProva = {
    "Alfa", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta", "Theta", "Omega"};

// Serie A 2023, every day played.
inline TGiornateDiProva SerieA2023() {
  return {{{1, 2, 1, 0}, {3, 4, 2, 0}}, {{2, 3, 1, 1}, {4, 1, 0, 0}}, {{1, 3, 0, 2}, {2, 4, 3, 0}},
          {{2, 1, 2, 2}, {4, 3, 1, 0}}, {{3, 2, 0, 0}, {1, 4, 1, 1}}, {{3, 1, 1, 1}, {4, 2, 0, 1}}};
}

// Serie A 2024: five days played, the last one to play. Standings: Gamma 11,
// Alfa 10, Beta 4, Delta 2.
inline TGiornateDiProva SerieA2024() {
  return {{{1, 2, 2, 0}, {3, 4, 1, 1}}, {{2, 3, 0, 1}, {4, 1, 0, 3}},
          {{1, 3, 1, 1}, {2, 4, 2, 2}}, {{2, 1, 1, 0}, {4, 3, 0, 2}},
          {{3, 2, 3, 1}, {1, 4, 2, 1}}, {DaGiocare(3, 1), DaGiocare(4, 2)}};
}

// Serie B 2023 (with Omega) and 2024 (two days played only).
inline TGiornateDiProva SerieB2023() {
  return {{{5, 6, 1, 0}, {7, 9, 0, 0}}, {{6, 7, 2, 1}, {9, 5, 1, 1}}};
}
inline TGiornateDiProva SerieB2024() {
  return {{{5, 6, 1, 0}, {7, 8, 0, 0}},
          {{6, 7, 2, 1}, {8, 5, 1, 1}},
          {DaGiocare(5, 7), DaGiocare(6, 8)},
          {DaGiocare(7, 5), DaGiocare(8, 6)}};
}

// The nation's seasons: Serie A 2023 and 2024, Serie B 2023 and 2024.
inline void StagioniDiProva(TGestoreCampionati& gestore) {
  for (auto& s : gestore.Stagioni) s.clear();
  gestore.Stagioni[0].push_back(StagioneDiProva(gestore, 1, 2023, 4, SerieA2023()));
  gestore.Stagioni[0].push_back(StagioneDiProva(gestore, 1, 2024, 4, SerieA2024()));
  gestore.Stagioni[1].push_back(StagioneDiProva(gestore, 2, 2023, 4, SerieB2023()));
  gestore.Stagioni[1].push_back(StagioneDiProva(gestore, 2, 2024, 4, SerieB2024()));
}

// The same database on disk under the championship folder `cartella`:
// "Campionati.info" with eight nations (Italy is the eighth; the others have
// no folder), Italy's code file and its four season files.
inline void ScriviDatabaseDiProva(const std::filesystem::path& cartella) {
  std::filesystem::create_directories(cartella);
  {
    std::ofstream info(cartella / kFileInfoCampionati);
    info << "[Campionati]\n";
    const char* nazioni[7] = {"Inghilterra", "Spagna",     "Germania", "Francia",
                              "Olanda",      "Portogallo", "Belgio"};
    for (int n = 0; n < 7; ++n)
      info << "Campionato" << n + 1 << "=" << nazioni[n] << "," << nazioni[n] << ",1,1,Prima\n";
    info << "Campionato8=Italia,Italia,2,A,B,Serie A,Serie B\n";
  }
  const TNazione italia = ItaliaDiProva();
  std::filesystem::create_directories(CartellaNazione(cartella, italia));
  {
    std::ofstream codici(FileCodici(cartella, italia));
    for (std::size_t k = 0; k < kSquadreDiProva.size(); ++k)
      codici << k + 1 << "#" << kSquadreDiProva[k] << "\n";
  }
  TGestoreCampionati gestore(cartella, italia, kNazioneItalia);
  ImpostaSquadre(gestore, kSquadreDiProva);
  StagioniDiProva(gestore);
  for (int c = 1; c <= 2; ++c) {
    for (const auto& s : gestore.Stagioni[static_cast<std::size_t>(c - 1)])
      s->Salva(FileCampionato(cartella, italia, c, s->Stagione));
  }
}

}  // namespace calvendo::test
