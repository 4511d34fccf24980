/*
 * Holds the column editor's rules and list operations. Typed characters are filtered and cells are
 * turned to text through CarattereCella and the column model's sign and outcome conversions, and
 * LeggiCelleEditor turns a column's 15 cell strings back into a T_Colonna. TEditorColonne keeps
 * the columns in a vector with a modified flag: edits that change the list set it, while Carica,
 * Salva and Azzera clear it. Ordina runs the check before compacting and sorting. Reading goes
 * through a temporary column list built on the editor's environment, and saving writes the
 * non-empty columns as raw records through SalvaInSicurezza.
 */
#include "document/EditorColonne.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "model/FileBinario.h"
#include "model/ListaColonne.h"

namespace calvendo {

char CarattereCella(char ch) {
  // The cast to unsigned char keeps toupper defined for bytes above 127.
  return static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
}

bool CarattereAmmessoEditor(int riga, char ch, const std::string& testo) {
  const char c = CarattereCella(ch);
  if (RigaRisultato(riga)) {
    // Characters may repeat in a score row, as in "1-1"; only the length is capped at 3.
    return std::string_view("0123-A").find(c) != std::string_view::npos && testo.size() < 3;
  }
  // Each sign may appear once, so "1X2" is the longest sign text.
  return (c == '1' || c == 'X' || c == '2') && testo.find(c) == std::string::npos;
}

std::string TestoCellaEditor(const T_Colonna& col, int riga) {
  const unsigned m = col.Maschera(PosizioneRigaEditor(riga));
  if (!RigaRisultato(riga)) return SegnoToStr(m);
  // Only the lowest marked outcome is named, so a cell with several outcomes shows just the first;
  // an index of 0 shows as an empty cell.
  const int primo = IndicePrimoBit(static_cast<int>(m));
  return primo == 0 ? std::string() : std::string(NomiRisultati[static_cast<std::size_t>(primo)]);
}

bool LeggiCelleEditor(const std::array<std::string, kRigheEditor>& celle, T_Colonna& col,
                      int* rigaErrata) {
  // Built in a separate column, so col is untouched when a score cell fails.
  T_Colonna c{};
  for (int riga = 1; riga <= kRigheEditor; ++riga) {
    std::string testo;
    for (const char ch : celle[static_cast<std::size_t>(riga - 1)]) {
      // Spaces are dropped and letters upper-cased, so " x 1" reads as "X1".
      if (ch != ' ') testo += CarattereCella(ch);
    }
    unsigned m = 0;
    if (!RigaRisultato(riga)) {
      for (const char ch : testo) {
        // Other characters add nothing, and a repeated sign sets the same bit again.
        m |= ch == '1' ? kSegno1 : ch == 'X' ? kSegnoX : ch == '2' ? kSegno2 : 0u;
      }
    } else if (!testo.empty()) {
      const int r = StrToRisultato(testo);
      // A result of 0 or below counts as unreadable, and the first bad row ends the reading.
      if (r <= 0) {
        if (rigaErrata != nullptr) *rigaErrata = riga;
        return false;
      }
      m = static_cast<unsigned>(r);
    }
    c.ImpostaMaschera(PosizioneRigaEditor(riga), m);
  }
  col = c;
  return true;
}

int SezioneCarente(const T_Colonna& col) {
  // Empty columns pass, since saving and sorting drop them.
  if (ColonnaVuota(col)) return 0;
  if (PartiteSezione(col, 1) < 3) return 1;
  if (PartiteSezione(col, 2) < 3) return 2;
  if (PartiteSezione(col, 3) < 1) return 3;
  return 0;
}

TVerificaEditor VerificaColonneEditor(std::span<const T_Colonna> colonne) {
  for (std::size_t i = 0; i < colonne.size(); ++i) {
    const int sezione = SezioneCarente(colonne[i]);
    if (sezione == 0) continue;
    static constexpr const char* kMessaggi[] = {
        "La prima sezione contiene meno di 3 segni",
        "La seconda sezione contiene meno di 3 segni",
        "La terza sezione non contiene segni",
    };
    // The section's first row is 1 + 6 × (sezione − 1): section 2 gives 7, section 3 gives 13.
    // Only the first failing column is reported.
    return {false, static_cast<std::int64_t>(i), sezione, 1 + 6 * (sezione - 1),
            kMessaggi[sezione - 1]};
  }
  // Every column passed: the default answer, Valida true and Indice −1.
  return {};
}

// The selection sort moves, at step i, the last of the smallest columns of
// places i .. n-1 to place i, and the column that stood at i to the place
// the other one left. Keeping, for every key, the places of the columns
// still unsorted gives the same exchanges without looking at every column
// at every step.
void OrdinaColonneEditor(std::vector<T_Colonna>& colonne) {
  using TChiave = std::array<std::uint8_t, 12>;
  auto chiave = [](const T_Colonna& c) {
    TChiave k;
    // The key is the first 12 bytes of Segni, ordered by std::array's lexicographic comparison of
    // unsigned bytes.
    std::copy_n(c.Segni.begin(), k.size(), k.begin());
    return k;
  };
  // Each key of a still unsorted column maps to the places holding it, so the map's first entry is
  // the smallest key left.
  std::map<TChiave, std::set<std::size_t>> posti;
  for (std::size_t i = 0; i < colonne.size(); ++i) posti[chiave(colonne[i])].insert(i);
  for (std::size_t i = 0; i + 1 < colonne.size(); ++i) {
    const auto minima = posti.begin();
    // The largest place of that key is the last of the smallest columns, the one the selection
    // sort picks.
    const std::size_t j = *minima->second.rbegin();
    const TChiave ki = chiave(colonne[i]);
    // Place i is settled.
    auto qui = posti.find(ki);
    // Place i leaves its key's set before any swap; if its column moves, it comes back under place
    // j. Example: keys B, A, A give A→{1,2}, B→{0}; step 0 picks j = 2 and swaps, giving A, A, B
    // with A→{1}, B→{2}.
    qui->second.erase(i);
    if (j != i) {
      // The column of place i goes to place j.
      minima->second.erase(j);
      qui->second.insert(j);
      std::swap(colonne[i], colonne[j]);
    }
    // Keys with no unsorted place left are dropped, so posti.begin() stays the minimum; qui is
    // tested apart because it may be the same entry as minima.
    if (minima->second.empty()) posti.erase(minima);
    if (qui != minima && qui->second.empty()) posti.erase(qui);
  }
}

void TEditorColonne::Imposta(std::int64_t posizione, const T_Colonna& col) {
  // Negative positions are ignored, and DatiModificati is left as it was whatever happens.
  if (posizione < 0) return;
  if (posizione < Numero()) {
    Colonne[static_cast<std::size_t>(posizione)] = col;
  } else {
    // Any position at or past the end appends, so 10 on a list of 3 puts the column at index 3.
    Colonne.push_back(col);
  }
}

void TEditorColonne::Azzera() {
  Colonne.clear();
  DatiModificati = false;
}

void TEditorColonne::CompattaMemoria() {
  // The modified flag is not touched here.
  std::erase_if(Colonne, [](const T_Colonna& c) { return ColonnaVuota(c); });
}

void TEditorColonne::InserisciColonna(std::int64_t posizione) {
  // Clamped, so a negative position inserts first and one past the end appends.
  const auto p = std::clamp<std::int64_t>(posizione, 0, Numero());
  Colonne.insert(Colonne.begin() + static_cast<std::ptrdiff_t>(p), T_Colonna{});
  DatiModificati = true;
}

std::int64_t TEditorColonne::CancellaGruppo(std::int64_t primo, std::int64_t ultimo) {
  // Cut to 1..Numero(): primo 0 and ultimo 5 on 3 columns remove all 3, while an empty range
  // removes nothing and leaves the flag unchanged.
  primo = std::max<std::int64_t>(primo, 1);
  ultimo = std::min(ultimo, Numero());
  if (primo > ultimo) return 0;
  // Positions from 1, both included, become the half-open index range [primo − 1, ultimo).
  Colonne.erase(Colonne.begin() + static_cast<std::ptrdiff_t>(primo - 1),
                Colonne.begin() + static_cast<std::ptrdiff_t>(ultimo));
  DatiModificati = true;
  return ultimo - primo + 1;
}

TVerificaEditor TEditorColonne::Ordina() {
  // Checked on the list as shown, before compacting, so Indice points at the column the user sees.
  TVerificaEditor v = VerificaDati();
  if (!v.Valida) return v;
  CompattaMemoria();
  OrdinaColonneEditor(Colonne);
  DatiModificati = true;
  return v;
}

bool TEditorColonne::Leggi(const std::filesystem::path& nome, std::vector<T_Colonna>& colonne,
                           std::string* errore) const {
  // A temporary list built on the editor's environment loads the file; its columns are copied out
  // by walking its linked nodes.
  T_GestoreListaColonne lista(*ambiente_);
  if (!lista.CaricaDaPercorso(nome, errore)) return false;
  colonne.clear();
  colonne.reserve(static_cast<std::size_t>(lista.NumeroDiColonne));
  for (T_ListaColonne p = lista.First; p != nullptr; p = p->Next) colonne.push_back(p->Col);
  return true;
}

bool TEditorColonne::Carica(const std::filesystem::path& nome, std::string* errore) {
  std::vector<T_Colonna> lette;
  // Read into a separate vector, so a failed load leaves Colonne, NomeFile and the flag as they
  // were.
  if (!Leggi(nome, lette, errore)) return false;
  Colonne = std::move(lette);
  NomeFile = nome;
  DatiModificati = false;
  return true;
}

bool TEditorColonne::Inserisci(const std::filesystem::path& nome, std::int64_t posizione,
                               std::string* errore) {
  std::vector<T_Colonna> lette;
  if (!Leggi(nome, lette, errore)) return false;
  const auto p = std::clamp<std::int64_t>(posizione, 0, Numero());
  Colonne.insert(Colonne.begin() + static_cast<std::ptrdiff_t>(p), lette.begin(), lette.end());
  // A file with no columns inserts nothing and leaves the flag.
  if (!lette.empty()) DatiModificati = true;
  return true;
}

std::vector<T_Colonna> TEditorColonne::ColonneNonVuote() const {
  std::vector<T_Colonna> r;
  r.reserve(Colonne.size());
  for (const T_Colonna& c : Colonne) {
    if (!ColonnaVuota(c)) r.push_back(c);
  }
  return r;
}

bool TEditorColonne::Salva(const std::filesystem::path& nome, std::string* errore) {
  const std::vector<T_Colonna> daScrivere = ColonneNonVuote();
  const bool ok = SalvaInSicurezza(
      nome,
      [&daScrivere](TFileBinario& f) {
        // An empty list writes no bytes and still reports success; otherwise the columns go out as
        // the raw bytes of their T_Colonna records.
        return daScrivere.empty() ||
               f.Scrivi(daScrivere.data(), daScrivere.size() * sizeof(T_Colonna));
      },
      errore);
  // On failure NomeFile and DatiModificati stay as they were.
  if (!ok) return false;
  NomeFile = nome;
  DatiModificati = false;
  return true;
}

}  // namespace calvendo
