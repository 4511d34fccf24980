/*
 * Shared test helpers. P parses the command-line notation and turns a typo into a non-fatal test
 * failure. Elenco and Colonne copy a forecast's enumerated columns, or a list's columns, into
 * vectors. TCartellaTemporanea owns a fresh folder for its lifetime. PronosticoCasuale draws
 * random forecasts. TCartelleUtenteDiProva points the XDG variables at a test folder and restores
 * them when it is destroyed. The only state kept across calls is the counter that keeps temporary
 * folder names unique.
 */
#include "tests/Aiuti.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <cstdlib>

namespace calvendo::test {

T_Colonna P(const std::string& testo) {
  std::string errore;
  auto c = cli::LeggiPronostico(testo, errore);
  // EXPECT_TRUE records the failure but lets the test go on, so the caller still gets a column: an
  // empty T_Colonna{} when the text could not be read.
  EXPECT_TRUE(c.has_value()) << errore;
  return c.value_or(T_Colonna{});
}

std::vector<T_Colonna> Elenco(const T_Colonna& pronostico, int lunghezza) {
  std::vector<T_Colonna> v;
  // The flag is never raised, so the enumeration always runs to the end; the count it fills is
  // discarded.
  std::atomic<bool> annulla{false};
  std::int64_t conteggio = 0;
  EnumeraColonne(
      pronostico, lunghezza, [&](const T_Colonna& c) { v.push_back(c); }, conteggio, annulla,
      false);
  return v;
}

std::vector<T_Colonna> Colonne(const T_GestoreListaColonne& l) {
  std::vector<T_Colonna> v;
  for (T_ListaColonne p = l.First; p != nullptr; p = p->Next) v.push_back(p->Col);
  return v;
}

TCartellaTemporanea::TCartellaTemporanea() {
  // Both the process id and a counter shared by every instance go into the name, so parallel test
  // processes and several folders in one process never share a path.
  static std::atomic<int> n{0};
  percorso_ = std::filesystem::temp_directory_path() /
              ("calvendo-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
  // Clears whatever an earlier run with the same process id left there, so the folder always
  // starts empty.
  std::filesystem::remove_all(percorso_);
  std::filesystem::create_directories(percorso_);
}

TCartellaTemporanea::~TCartellaTemporanea() {
  std::error_code ec;
  // Owner rights are added first, so that a folder a test made read-only can still be emptied. The
  // error_code overloads keep the destructor from throwing.
  std::filesystem::permissions(percorso_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(percorso_, ec);
}

T_Colonna PronosticoCasuale(std::mt19937& rng, double probGiocata, int maxRisultati) {
  std::uniform_real_distribution<double> u(0, 1);
  T_Colonna c{};
  for (int pos : kPosizioniPartite) {
    // Each match is left unplayed with probability 1 - probGiocata.
    if (u(rng) > probGiocata) continue;
    if (pos <= 20) {
      // Positions up to 20 get a sign mask from 1 to 7, which is any non-empty combination of the
      // three low bits.
      c.Segni[pos] = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(1, 7)(rng));
    } else {
      std::uint16_t m = 0;
      const int n = std::uniform_int_distribution<int>(1, maxRisultati)(rng);
      // The n bits are drawn with repetition, so fewer than n distinct results may be set. At
      // least one bit always is.
      for (int i = 0; i < n; ++i) m |= 1u << std::uniform_int_distribution<int>(0, 15)(rng);
      c.Risultati[pos - 20] = m;
    }
  }
  return c;
}

TCartelleUtenteDiProva::TCartelleUtenteDiProva(const std::filesystem::path& base,
                                               const std::string& configurazione,
                                               const std::string& dati,
                                               const std::string& documenti) {
  for (const auto& [nome, sotto] :
       {std::pair{"XDG_CONFIG_HOME", configurazione}, std::pair{"XDG_DATA_HOME", dati},
        std::pair{"XDG_DOCUMENTS_DIR", documenti}}) {
    // The old value is saved before it is overwritten: nullopt when the variable was unset, so
    // that the destructor unsets it rather than setting it to an empty string.
    const char* prima = std::getenv(nome);
    salvate_.emplace_back(nome,
                          prima != nullptr ? std::optional<std::string>(prima) : std::nullopt);
    setenv(nome, (base / sotto).string().c_str(), 1);
  }
}

TCartelleUtenteDiProva::~TCartelleUtenteDiProva() {
  for (const auto& [nome, valore] : salvate_) {
    if (valore) {
      setenv(nome.c_str(), valore->c_str(), 1);
    } else {
      unsetenv(nome.c_str());
    }
  }
}

}  // namespace calvendo::test
