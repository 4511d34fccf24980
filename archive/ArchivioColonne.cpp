/*
 * Keeps the contest archive as a vector of heap-held contests sorted by a year-and-number key, and
 * moves it to and from its record file. Loading reads into a second archive and swaps the lists
 * only at the end. Saving and exporting go through SalvaInSicurezza with a writer lambda. The mask
 * set by ImpostaMaschera shapes what ColonnaMascherata and AnalisiPossibile report.
 * T_ArchivioGenerico forwards the narrow preset view to one archive and writes into the work
 * column it was given.
 */
#include "archive/ArchivioColonne.h"

#include <algorithm>
#include <system_error>

#include "model/FileBinario.h"

namespace calvendo {

namespace {

// Sort key: year 2024 with number 5 gives 404805, so contests order by year and then by number
// within the year.
int Chiave(const T_Concorso& c) {
  return c.Anno() * 200 + c.Numero;
}

}  // namespace

std::filesystem::path CartellaConcorsi(const std::filesystem::path& datiCondivisi) {
  return datiCondivisi / "Concorsi" / "Calvendo";
}

T_ArchivioColonne::T_ArchivioColonne(std::filesystem::path cartellaConcorsi)
    : cartella_(std::move(cartellaConcorsi)) {}

std::filesystem::path T_ArchivioColonne::File(const std::filesystem::path& cartella) const {
  return (cartella.empty() ? cartella_ : cartella) / kNomeFileArchivio;
}

T_Concorso& T_ArchivioColonne::Inserisci(const T_Concorso& c) {
  const int chiave = Chiave(c);
  // The first contest whose key is >= the new one's: searched from the end,
  // where a file in order always appends.
  auto pos = lista_.end();
  // A binary search is needed only when the last contest's key is not smaller; otherwise pos stays
  // at the end. With keys 404801 and 404803, a new 404803 gets position 1, ahead of the equal one.
  if (!lista_.empty() && Chiave(*lista_.back()) >= chiave) {
    pos = std::lower_bound(lista_.begin(), lista_.end(), chiave,
                           [](const auto& p, int k) { return Chiave(*p) < k; });
  }
  auto nuovo = std::make_unique<T_Concorso>(c);
  // The reference points into the heap object, so it stays valid when the vector grows or shifts
  // its pointers.
  T_Concorso& rif = *nuovo;
  lista_.insert(pos, std::move(nuovo));
  return rif;
}

void T_ArchivioColonne::Rimuovi(int indice) {
  // indice must lie in 0 to NumeroDiConcorsi()-1.
  lista_.erase(lista_.begin() + indice);
}

bool T_ArchivioColonne::Carica(const std::filesystem::path& cartella) {
  return CaricaFile(File(cartella));
}

bool T_ArchivioColonne::CaricaFile(const std::filesystem::path& file, std::string* errore) {
  // The contests go into a new list, which replaces the archive's when the
  // whole file has been read. A damaged file leaves an archive in use as it
  // was; an archive that holds nothing yet (the program's first load) takes
  // the contests before the damage, or one new contest when there are none.
  T_ArchivioColonne letto(cartella_);
  auto fallito = [&](const std::string& motivo) {
    if (errore != nullptr) *errore = motivo;
    if (lista_.empty()) lista_.swap(letto.lista_);
    if (lista_.empty()) lista_.push_back(std::make_unique<T_Concorso>());
    return false;
  };
  TFileBinario f;
  if (!f.Apri(file, TFileBinario::Modo::Lettura)) {
    return fallito("impossibile aprire " + file.string());
  }
  T_Concorso c;
  while (c.Carica(f)) letto.Inserisci(c);
  // The loop stops at the first record Carica cannot read. That is a clean end only when that read
  // got no bytes and the file is at its end. A file of three records plus 100 bytes reports damage
  // after contest 3.
  if (f.UltimaLettura() != 0 || !f.FineFile()) {
    return fallito(f.ErroreLettura()
                       ? "errore di lettura su " + file.string()
                       : "archivio danneggiato o troncato dopo il concorso " +
                             std::to_string(letto.NumeroDiConcorsi()) + ": " + file.string());
  }
  lista_.swap(letto.lista_);
  return true;
}

bool T_ArchivioColonne::Salva(const std::filesystem::path& cartella, std::string* errore) const {
  const std::filesystem::path file = File(cartella);
  // Only the default folder is created here. An error from create_directories is dropped and shows
  // up as the save failing.
  if (cartella.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(cartella_, ec);
  }
  return SalvaInSicurezza(
      file,
      [this](TFileBinario& f) {
        for (const auto& c : lista_) {
          // The first record that fails stops the writing, so the temporary file never replaces
          // the old one.
          if (!c->Salva(f)) return false;
        }
        return true;
      },
      errore);
}

bool T_ArchivioColonne::Esporta(const std::filesystem::path& nomeFile,
                                const T_RicercaConcorso& classe, std::string* errore) const {
  return SalvaInSicurezza(
      nomeFile,
      [&](TFileBinario& f) {
        for (const auto& c : lista_) {
          // Only the winning column of each accepted contest is written, nothing else of it.
          if (classe.ConcorsoAccettato(*c) && !f.Scrivi(c->Colonna)) return false;
        }
        return true;
      },
      errore);
}

void T_ArchivioColonne::ImpostaMaschera(const T_Colonna& pronostico) {
  MascheraPronostico = T_Colonna{};
  for (int p = 1; p <= 20; ++p) {
    if (pronostico.Segni[p] != 0) MascheraPronostico.Segni[p] = 7;
  }
}

T_Colonna T_ArchivioColonne::ColonnaMascherata(int indice) const {
  T_Colonna c = Concorso(indice).Colonna;
  // ANDing keeps the signs at the positions the forecast plays and zeroes every other position.
  for (int p = 1; p <= 20; ++p) c.Segni[p] &= MascheraPronostico.Segni[p];
  return c;
}

int T_ArchivioColonne::CodiceRisultatoPosizionale(int indice, int partita) const {
  // Matches 1..3 sit in ticket slots 21..23, so partita 2 reads slot 22.
  const T_PartitaConcorso& p = Concorso(indice).Schedina[20 + partita];
  return p.GolPresenti ? CodiceRisultato(p.GolCasa, p.GolFuori) : 0;
}

bool T_ArchivioColonne::AnalisiPossibile() const {
  int n = 0;
  for (int p = 1; p <= 20; ++p) n += MascheraPronostico.Segni[p] != 0;
  return n == 6;
}

bool T_ArchivioColonne::GetPrimoUltimo(int& primoAnno, int& ultimoAnno) const {
  if (lista_.empty()) {
    primoAnno = ultimoAnno = 0;
    return false;
  }
  // The list is in key order, so the front holds the first year and the back the last.
  primoAnno = lista_.front()->Anno();
  ultimoAnno = lista_.back()->Anno();
  return true;
}

int T_ArchivioColonne::PosizioneConcorso(int anno, int numero) const {
  for (int i = 0; i < NumeroDiConcorsi(); ++i) {
    const T_Concorso& c = *lista_[i];
    const int a = c.Anno();
    // This relies on key order. With contests 2023/40, 2024/1 and 2024/7, the query 2024/5 gives
    // index 2, and 2024/50 gives 3, the count.
    if ((a == anno && c.Numero >= numero) || a > anno) return i;
  }
  return NumeroDiConcorsi();
}

bool T_ArchivioGenerico::ConcorsoAccettatoAncheNV(int indice) const {
  return classe_.ConcorsoAccettatoAncheNV(archivio_.Concorso(indice));
}

void T_ArchivioGenerico::SetGlobalWorkCol(int indice) {
  // Copies the contest's winning column into the column the caller handed to the constructor.
  colonnaLavoro_ = archivio_.Concorso(indice).Colonna;
}

void T_ArchivioGenerico::GetConcData(int indice, int& numero, std::string& colonna,
                                     int& anno) const {
  const T_Concorso& c = archivio_.Concorso(indice);
  numero = c.Numero;
  colonna = ColonnaToStr(c.Colonna);
  anno = c.Anno();
}

}  // namespace calvendo
