/*
 * Derives every program folder from the desktop's base places, and at start-up creates the ones
 * that must exist, stopping at the first failure with an Italian message.
 */
#include "model/Cartelle.h"

#include <system_error>
#include <vector>

namespace calvendo {

TCartelle CostruisciCartelle(const TBasiCartelle& basi) {
  TCartelle c;
  // An empty executable folder falls back to the current directory, so Immagini and PlugIns then
  // resolve relative to it.
  c.Programma = basi.Programma.empty() ? std::filesystem::path(".") : basi.Programma;
  c.Configurazione = basi.Configurazione / "Quorvane" / "Quorvane Calvendo";
  c.Documenti = basi.Documenti / "Quorvane" / "Quorvane Calvendo";
  c.Sistemi = c.Documenti / "Sistemi";
  c.Colonne = c.Documenti / "Colonne";
  c.Schedine = c.Documenti / "Schedine";
  c.Ridotti = c.Documenti / "Ridotti";
  c.ArchivioGiocate = c.Documenti / "ArchivioGiocate";
  c.Quadri = c.Documenti / "QUADRI";
  c.DatiCondivisi = basi.DatiLocali / "Quorvane" / "Shared";
  c.DBClienti = c.DatiCondivisi / "DBClienti";
  c.AgendaGiocate = c.DatiCondivisi / "Agenda Delle Giocate";
  return c;
}

bool CreaCartelleAvvio(const TCartelle& c, std::string& errore) {
  // Parents precede children, so a failure is reported for the first folder that cannot be made
  // rather than for a child whose parent failed; Quadri is not in this list.
  const std::vector<const std::filesystem::path*> ordine = {
      &c.DatiCondivisi,   &c.DBClienti, &c.AgendaGiocate, &c.Configurazione, &c.Documenti,
      &c.ArchivioGiocate, &c.Schedine,  &c.Ridotti,       &c.Colonne,        &c.Sistemi};
  for (const auto* cartella : ordine) {
    std::error_code ec;
    std::filesystem::create_directories(*cartella, ec);
    // The is_directory check catches a path that exists but is not a folder, which the second
    // message form names.
    if (ec || !std::filesystem::is_directory(*cartella)) {
      errore = "Impossibile creare la cartella " + cartella->string() +
               (ec ? ": " + ec.message() : std::string(": esiste un file con lo stesso nome"));
      return false;
    }
  }
  return true;
}

}  // namespace calvendo
