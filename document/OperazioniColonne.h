// Operations between column files ("Operazioni su File Colonnari"): the union
// (OR), the columns in common (AND), the columns not in common (XOR) of two
// column files, and the shuffler ("Disordinatore") of one file.
//
// Two columns are equal when all their 40 bytes are equal. The results keep
// an exact order:
//   OR   the union: the columns of the first file, then every column of the
//        second file that is not yet in the set, each column once (a
//        repeated column stays at its first place; a file OR itself is the
//        file without its repeated columns);
//   AND  every column of the second file, in order, that occurs in the first
//        file (repetitions of the second file stay);
//   XOR  for every column of the second file: when it occurs in the set built
//        so far its first occurrence is removed, otherwise it is appended.
// The columns already met are looked up in a hash table, never by scanning
// the set, so two files of a million columns each take a fraction of a
// second.
//
// The shuffler inserts the columns one by one, each at a position drawn
// uniformly among 0 .. the columns already placed (appending when the draw
// equals the count), and at the end moves the first column to the position
// drawn for the last one. The draws come from a generator seeded with the
// clock unless a seed is given, so that a run can be repeated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/AmbienteColonne.h"
#include "model/Colonna.h"
#include "model/Progresso.h"

namespace calvendo {

enum class TTipoOperazione { Or, And, Xor, Disordina };

// Memory for the large arrays of these operations (tens of megabytes of
// columns and of hash slots, used once): blocks of 4 MB and more are aligned
// to 2 MB and offered to the system for huge pages, which spares the
// thousands of page faults of touching them 4 KB at a time (the biggest cost
// of the whole operation on a virtual machine). Smaller ones come from the
// usual allocator.
void* AllocaBloccoGrande(std::size_t byte);
void LiberaBloccoGrande(void* p, std::size_t byte) noexcept;

template <class T>
struct TAllocatoreGrande {
  using value_type = T;
  TAllocatoreGrande() = default;
  template <class U>
  TAllocatoreGrande(const TAllocatoreGrande<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocaBloccoGrande(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { LiberaBloccoGrande(p, n * sizeof(T)); }
  template <class U>
  friend bool operator==(const TAllocatoreGrande&, const TAllocatoreGrande<U>&) {
    return true;
  }
};

using TColonneGrandi = std::vector<T_Colonna, TAllocatoreGrande<T_Colonna>>;

// The result of one of the three operations between primo and secondo.
// progresso (may be null) hears the percentage of the second file's columns
// examined every 20 columns and may stop the work: the answer is then
// nothing.
std::optional<TColonneGrandi> CombinaColonne(TTipoOperazione tipo, std::span<const T_Colonna> primo,
                                             std::span<const T_Colonna> secondo,
                                             IProgresso* progresso = nullptr);

// The shuffler's draws for n columns: draw i (from 0) lies in 0 .. i.
std::vector<std::uint32_t> EstrazioniDisordinatore(std::size_t n, std::uint64_t seme);
// The columns placed as the shuffler places them with the given draws (one
// per column, draw i in 0 .. i). progresso hears the placing as the second
// half of the work (50 .. 100 %) and may stop it (nothing is answered).
std::optional<TColonneGrandi> ApplicaEstrazioni(std::span<const T_Colonna> colonne,
                                                std::span<const std::uint32_t> estrazioni,
                                                IProgresso* progresso = nullptr);
// Draws and placing together.
std::optional<TColonneGrandi> DisordinaColonne(std::span<const T_Colonna> colonne,
                                               std::uint64_t seme, IProgresso* progresso = nullptr);
// A seed taken from the clock.
std::uint64_t SemeDalOrologio();

// One run of the operations window or of the command-line tool on files.
struct TRichiestaOperazione {
  TTipoOperazione Tipo = TTipoOperazione::Or;
  std::filesystem::path Primo;    // the first file, or the file to shuffle
  std::filesystem::path Secondo;  // not used by the shuffler
  std::filesystem::path Uscita;
  std::optional<std::uint64_t> Seme;  // the shuffler's seed; none: the clock
};

enum class TStatoOperazione {
  Eseguita,   // the result was written
  Vuota,      // no column came out: nothing was written
  Annullata,  // the user stopped it: nothing was written
  Errore      // a file could not be read or written
};

struct TEsitoOperazione {
  TStatoOperazione Stato = TStatoOperazione::Errore;
  std::int64_t Colonne = 0;  // columns written
  std::uint64_t Seme = 0;    // the seed the shuffler used
  std::string Motivo;        // why it failed (file and reason)
};

// Loads the files, runs the operation and writes the result beside the
// output file first, renaming it over the output only once it is whole: a
// cancelled or failed run leaves any previous output file as it was. The
// files are read with the column-file reader, within the memory the
// environment allows. progresso sees 0 .. 100 % of the second file (of the
// draws and the placing for the shuffler).
TEsitoOperazione EseguiOperazioneSuFile(const TRichiestaOperazione& richiesta,
                                        IAmbienteColonne& ambiente,
                                        IProgresso* progresso = nullptr);

// What the window says at the end: "Colonne Ottenute : 12", "Colonne
// Ottenute : 0  Nessun File Creato", "Elaborazione Terminata." (shuffler),
// "Impossibile Effettuare le Operazioni Sui File" ("... sul File" for the
// shuffler); empty for a cancelled run.
std::string MessaggioOperazione(TTipoOperazione tipo, const TEsitoOperazione& esito);

// A column file name as typed by the user: a bare name is taken from the
// column folder, and ".Bcl" is added when there is no extension.
std::filesystem::path NomeFileColonnare(const std::string& testo,
                                        const std::filesystem::path& cartellaColonne);

}  // namespace calvendo
