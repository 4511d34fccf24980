// Small fixtures shared by the tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cli/Notazione.h"
#include "model/Cartelle.h"
#include "model/Colonna.h"
#include "model/Enumerazione.h"
#include "model/ListaColonne.h"

namespace calvendo::test {

// A forecast or column in the command-line notation; fails the test on a typo.
T_Colonna P(const std::string& testo);

// Every column EnumeraColonne lists, in order.
std::vector<T_Colonna> Elenco(const T_Colonna& pronostico, int lunghezza);

// The columns of a list, in order.
std::vector<T_Colonna> Colonne(const T_GestoreListaColonne& l);

// A fresh empty folder under the system's temporary folder, removed at the end.
class TCartellaTemporanea {
 public:
  TCartellaTemporanea();
  ~TCartellaTemporanea();
  const std::filesystem::path& Percorso() const { return percorso_; }
  std::filesystem::path operator/(const std::string& nome) const { return percorso_ / nome; }

 private:
  std::filesystem::path percorso_;
};

// The program's folders under a test folder, created as at start-up.
inline TCartelle CartelleDiProva(const std::filesystem::path& radice) {
  const TCartelle c = CostruisciCartelle(
      {radice / "Programma", radice / "Configurazione", radice / "Documenti", radice / "Dati"});
  std::filesystem::create_directories(c.Programma);
  std::string errore;
  CreaCartelleAvvio(c, errore);
  return c;
}

// While it lives, the user's folders (XDG configuration, data and documents)
// point into a test folder, so that the command-line tool run by a test
// neither reads nor writes the real ones; the old values come back after.
class TCartelleUtenteDiProva {
 public:
  explicit TCartelleUtenteDiProva(const std::filesystem::path& base,
                                  const std::string& configurazione = "config",
                                  const std::string& dati = "dati",
                                  const std::string& documenti = "documenti");
  ~TCartelleUtenteDiProva();
  TCartelleUtenteDiProva(const TCartelleUtenteDiProva&) = delete;
  TCartelleUtenteDiProva& operator=(const TCartelleUtenteDiProva&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> salvate_;
};

// A random forecast: every match played with probability, random marks.
T_Colonna PronosticoCasuale(std::mt19937& rng, double probGiocata, int maxRisultati);

}  // namespace calvendo::test
