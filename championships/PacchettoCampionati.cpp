#include "championships/PacchettoCampionati.h"

#include <random>
#include <system_error>

#include "championships/BackupCampionati.h"

namespace calvendo {

namespace {

void Sostituisci(std::string& testo, const std::string& da, const std::string& a) {
  if (da.empty()) return;
  for (std::size_t p = testo.find(da); p != std::string::npos; p = testo.find(da, p + a.size())) {
    testo.replace(p, da.size(), a);
  }
}

// A new empty folder beside the package, for the package alone.
bool CreaCartellaDiLavoro(const std::filesystem::path& accanto, std::filesystem::path& cartella,
                          std::string* errore) {
  std::random_device caso;
  std::error_code ec;
  for (int tentativo = 0; tentativo < 100; ++tentativo) {
    cartella = accanto / (".pacchetto-campionati-" + std::to_string(caso()));
    if (std::filesystem::create_directory(cartella, ec)) return true;
    if (ec) break;
  }
  if (errore != nullptr) {
    *errore = "impossibile creare una cartella di lavoro in " + accanto.string() +
              (ec ? ": " + ec.message() : "");
  }
  return false;
}

}  // namespace

bool InstallaPacchettoCampionati(const std::filesystem::path& pacchetto,
                                 const std::filesystem::path& cartellaCampionati,
                                 std::string* errore) {
  std::error_code ec;
  // The restore of a backup reads "BackupCampionati.zip" of a folder and
  // makes every check a package needs: the package goes there under that
  // name, in a folder of its own beside it.
  std::filesystem::path lavoro;
  if (!CreaCartellaDiLavoro(pacchetto.parent_path(), lavoro, errore)) {
    std::filesystem::remove(pacchetto, ec);
    return false;
  }
  const std::filesystem::path zip = lavoro / kFileBackupCampionati;
  std::filesystem::rename(pacchetto, zip, ec);
  if (ec) {
    if (errore != nullptr)
      *errore = "impossibile leggere " + pacchetto.string() + ": " + ec.message();
    std::filesystem::remove(pacchetto, ec);
    std::filesystem::remove_all(lavoro, ec);
    return false;
  }
  std::string motivo;
  const EsitoRipristino esito = RipristinoCampionati(lavoro, cartellaCampionati, &motivo);
  std::filesystem::remove_all(lavoro, ec);
  if (esito == EsitoRipristino::Riuscito) return true;
  if (errore != nullptr) {
    // The reason speaks of the package, not of the backup it was read as.
    Sostituisci(motivo, zip.string(), pacchetto.filename().string());
    Sostituisci(motivo, "backup", "pacchetto");
    *errore = std::move(motivo);
  }
  return false;
}

}  // namespace calvendo
