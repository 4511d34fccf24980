// The column list: the container of columns used wherever a set of bet lines
// is held (the developed columns of a system, the buffers of the windows that
// check, print or sort columns, the temporary lists of reduction).
//
// It is a singly linked list of 40-byte column records with an append point,
// a cached cost, development, lossless merging (Accorpa) and the column file
// (.Bcl): the 40-byte records one after another, no header.
//
// Nodes come from a pool of large blocks owned by the list, so a node costs
// exactly its 48 bytes (column + link) and appending or inserting at the head
// is constant time without a trip to the general allocator per column.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/AmbienteColonne.h"
#include "model/Colonna.h"
#include "model/FileBinario.h"

namespace calvendo {

struct P_ListaColonne {
  T_Colonna Col;
  P_ListaColonne* Next = nullptr;
};
using T_ListaColonne = P_ListaColonne*;
static_assert(sizeof(P_ListaColonne) == 48);

// Storage of list nodes: blocks of nodes handed out in order, freed nodes kept
// for reuse, everything released at once.
class TPoolNodi {
 public:
  P_ListaColonne* Alloca();  // throws std::bad_alloc when memory is exhausted
  void Libera(P_ListaColonne* nodo);
  void Svuota();
  void Scambia(TPoolNodi& altro) noexcept;
  std::size_t MemoriaOccupata() const;

 private:
  static constexpr std::size_t kNodiPerBlocco = 8192;
  std::vector<std::unique_ptr<P_ListaColonne[]>> blocchi_;
  std::size_t usatiUltimoBlocco_ = kNodiPerBlocco;
  P_ListaColonne* liberi_ = nullptr;
};

class T_GestoreListaColonne {
 public:
  explicit T_GestoreListaColonne(IAmbienteColonne& ambiente = AmbienteColonne());
  ~T_GestoreListaColonne() = default;
  T_GestoreListaColonne(const T_GestoreListaColonne&) = delete;
  T_GestoreListaColonne& operator=(const T_GestoreListaColonne&) = delete;

  T_ListaColonne First = nullptr;
  T_ListaColonne Current = nullptr;  // append point: the last node
  std::int32_t NumeroDiColonne = 0;
  double CostoCalcolato = 0;  // cost cached by the merging branch of CalcolaCosto
  bool Accorpato = false;     // the list went through a completed merge

  void Clear();
  void AggiungiColonna(const T_Colonna& col);
  // Inserts before First (development builds its list this way, so a developed
  // list runs from the last column to the first). Current stays the last node.
  // When memory is exhausted the whole list is cleared, "Memoria Esaurita." is
  // shown and false is returned.
  bool AggiungiColonnaInizio(const T_Colonna& col);
  // Clear, then copies of the chain that starts at sourceFirst, in order.
  void Copia(T_ListaColonne sourceFirst);
  // Appends the columns of col at the system's column length (at 7 for the
  // settine). A column below the length's section minimums adds nothing.
  void Sviluppa(const T_Colonna& col, bool clearCol);
  void SviluppaInSettine(const T_Colonna& col, bool clearCol);
  // Replaces every column by its development at the system's column length.
  void Espande();
  // Cost of the list in euro (see the .cpp for the merging branch).
  double CalcolaCosto();
  // The number of settine of the list.
  std::int64_t ColonneSingole();
  // True when every column is at distance >= dist from col (true when empty).
  bool DistanzaMinima(const T_Colonna& col, int dist) const;
  // Merges columns that differ in a single position (lossless). Needs the
  // automatic merging option; IndAccorpamento receives the compression ratio,
  // or -1 when the user stopped the merge.
  void Accorpa(double& indAccorpamento);

  // Writes the whole list as a column file. Never leaves a half-written file:
  // on failure the previous file is untouched and errore tells why.
  bool SalvaSuFile(const std::filesystem::path& nome, std::string* errore = nullptr) const;
  // Writes the columns at the current position of an open file.
  bool SalvaSuFileSN(TFileBinario& f) const;
  // Replaces the list with the records read until the end of the file, each
  // appended as it is or, with sviluppo, developed at the system's length.
  // The list is replaced only when the whole file has been read: a trailing
  // partial record, a record with marks where no match is or with bits that
  // are no sign (when developing), more columns than the memory holds, or an
  // input/output error (which also shows "Errore di lettura sul file.
  // Impossibile leggere le colonne.") give false with the reason in errore and
  // leave the list as it was.
  bool CaricaDaFile(TFileBinario& f, bool sviluppo, std::string* errore = nullptr);

  // The model halves of the loaders that first ask the user for a file:
  // CaricaDaPercorso loads the file as it is (false, with the reason, when it
  // cannot be opened or read whole, and then the list is left as it was);
  // ImpostaDaPercorso loads it and merges it, ImpostaDaMemoria copies a chain
  // and merges it, before the caller shows its window. Both answer false when
  // the user stopped the merge (annullato tells it from a file that could not
  // be loaded): the list then holds partly merged columns and the command that
  // asked for them must show nothing.
  bool CaricaDaPercorso(const std::filesystem::path& nome, std::string* errore = nullptr);
  bool ImpostaDaPercorso(const std::filesystem::path& nome, std::string* errore = nullptr,
                         bool* annullato = nullptr);
  bool ImpostaDaMemoria(T_ListaColonne sourceFirst);
  // Clears this list and takes over the columns of the other, which is left
  // empty (the two lists must share their environment's column length).
  void Rileva(T_GestoreListaColonne& altra);

  IAmbienteColonne& Ambiente() const { return *ambiente_; }
  // Bytes held by the nodes of the list (for the memory benchmarks).
  std::size_t MemoriaOccupata() const { return pool_.MemoriaOccupata(); }

 private:
  void Avviso(TipoAvviso tipo, const char* testo) const;
  void SviluppaA(const T_Colonna& col, bool clearCol, int lunghezza);
  // Sum of the settine of the list's own columns.
  double SommaSettine() const;
  // True when the list is priced on its merged copy; SettineAccorpate sums
  // the settine of that copy.
  bool PrezzataAccorpata() const;
  double SettineAccorpate() const;
  // One pass of the merge; false in interrotto means the user stopped it.
  bool PassoAccorpamento(int passo, IProgresso* progresso, bool& interrotto);

  IAmbienteColonne* ambiente_;
  TPoolNodi pool_;
};

// ContaColonne at the current system's column length.
std::int64_t ContaColonneSviluppo(const T_Colonna& col,
                                  const IAmbienteColonne& ambiente = AmbienteColonne());
// Settine of the column times the price of a settina.
double CostoDiColonna(const T_Colonna& col, const IAmbienteColonne& ambiente = AmbienteColonne());

}  // namespace calvendo
