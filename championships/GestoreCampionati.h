// The championships of one nation (TGestoreCampionati) and of all nations
// (TGestoreNazioni): team codes and aliases, the seasons found on disk, and
// the searches that turn the free-text team names of a ticket into teams and
// matches of the database.
//
// Team code file "Codici<Nation>.txt" (Windows-1252): one line per team,
// "code#alias#alias...", codes 1, 2, 3, ... in line order; the first alias is
// the team's display name. User alias file "AliasUtente<Nation>.txt": lines
// of the same form whose aliases are added to that code's team.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "championships/Campionato.h"
#include "championships/InfoCampionati.h"
#include "model/Progresso.h"

namespace calvendo {

inline constexpr const char* kNomeSquadraNonValida = "NV";
// The latest season of a championship, where a season position is asked.
inline constexpr int kUltimaStagione = -100;

struct TNomeSquadra {
  // Entry 0 is the display name; aliases compare ignoring case.
  std::vector<std::string> Alias;
  std::int32_t CodiceSquadra = 0;
  // Aliases that came from the code file; the user's follow them.
  std::int32_t StartAliasUtente = 0;
  friend bool operator==(const TNomeSquadra&, const TNomeSquadra&) = default;
};

// A name with blanks removed at both ends, in title case: the first letter of
// each word upper case (a word starts after a blank or a "."), the rest lower.
std::string TitleCase(std::string_view nome);
// The key two aliases are compared by: no spaces, no ".", lower case.
std::string ChiaveAlias(std::string_view nome);

class TGestoreCampionati {
 public:
  // Nation number `nazione` (1-based) of the list, under the database folder.
  TGestoreCampionati(const std::filesystem::path& cartellaCampionati, const TNazione& nazione,
                     int numeroNazione);
  TGestoreCampionati(const TGestoreCampionati&) = delete;
  TGestoreCampionati& operator=(const TGestoreCampionati&) = delete;

  const std::filesystem::path& CartellaDatabase() const { return cartella_; }
  const TNazione& DatiNazione() const { return nazione_; }
  int Nazione() const { return numero_; }
  int NumeroCampionati() const { return static_cast<int>(nazione_.Campionati.size()); }

  // NomiSquadre[k] = team code k; entry 0 is empty.
  std::vector<TNomeSquadra> NomiSquadre;
  // Seasons[c - 1]: the loaded seasons of championship c, in increasing year
  // order (at most kMaxCampionatiNazione championships).
  std::array<std::vector<std::unique_ptr<TCampionato>>, kMaxCampionatiNazione> Stagioni;

  // Reads the code file and then the user alias file. A missing code file
  // leaves the nation without teams; a line without "#" is reported ("Errore
  // nel file " + the file name) and skipped. False (with the reason) only
  // when a file exists and cannot be read.
  bool CaricaNomiSquadre(std::string* errore = nullptr, IAvvisi* avvisi = nullptr);
  // Every season file of every year 1993..2030 of championships 1..N that
  // exists. A file that cannot be read is reported ("Errore durante la
  // lettura del campionato " + the year) and left out. Seasons already loaded
  // are replaced.
  void Carica(IAvvisi* avvisi = nullptr);
  // Saves every loaded season to its standard path; false at the first
  // failure (reported as "Errore : " + file name).
  bool Salva(std::string* errore = nullptr, IAvvisi* avvisi = nullptr) const;

  // The season at position `stagione` (0-based; kUltimaStagione: the latest)
  // of championship c; nullptr when none.
  TCampionato* Stagione(int c, int stagione);
  const TCampionato* Stagione(int c, int stagione) const;
  int NumeroStagioni(int c) const;
  // The largest number of seasons of any championship.
  int MassimoNumeroStagioni() const;

  // The code of the first team (from code 1) one of whose aliases matches
  // the name (trimmed; spaces, "." and case ignored); -1 when none.
  int CodiceSquadra(std::string_view nome) const;
  // The display name of a code; "NV" for 0 or a code beyond the list.
  std::string NomeSquadra(int codice) const;
  // The display name of the name's team, or the name in title case.
  std::string FormattaSquadra(std::string_view nome) const;
  // Finds the team in the season position (kUltimaStagione: latest) of some
  // championship: the name must be one of that season's team names and the
  // season must start in the year of the first match of championship 1's
  // season at that position. On success nome becomes the display name.
  bool CercaSquadra(std::string& nome, int stagione, int& codice, int& campionato) const;
  // Finds the match home-away (both teams in the same championship, found by
  // CercaSquadra): the first day of that season holding it, and the match's
  // 1-based number in it. With dataApprossimata non-zero and a season longer
  // than 2 x NumeroSquadre - 2 days, the match's date must be within 30 days
  // of it.
  struct TIncontroTrovato {
    int Partita = 0;     // 1-based within the day
    int Giornata = -1;   // 0-based day index
    int Campionato = 0;  // 1-based
  };
  bool CercaIncontro(std::string casa, std::string fuori, TIncontroTrovato& trovato,
                     double dataApprossimata = 0, int stagione = kUltimaStagione) const;

  // Writes the user alias file (deleted when no team has user aliases).
  bool SalvaAliasUtente(std::string* errore = nullptr) const;

 private:
  std::filesystem::path cartella_;
  TNazione nazione_;
  int numero_ = 0;
};

class TGestoreNazioni {
 public:
  // One manager per nation of the list, with its team names read.
  TGestoreNazioni(const std::filesystem::path& cartellaCampionati, const TInfoCampionati& info,
                  IAvvisi* avvisi = nullptr);
  TGestoreNazioni(const TGestoreNazioni&) = delete;
  TGestoreNazioni& operator=(const TGestoreNazioni&) = delete;

  // GestoreCampionati[n - 1] = nation n.
  std::vector<std::unique_ptr<TGestoreCampionati>> GestoreCampionati;
  int NumeroNazioni() const { return static_cast<int>(GestoreCampionati.size()); }
  TGestoreCampionati* Nazione(int n);
  const TGestoreCampionati* Nazione(int n) const;

  void Carica(IAvvisi* avvisi = nullptr);
  bool Salva(std::string* errore = nullptr, IAvvisi* avvisi = nullptr) const;

  // Tries nation 8 first, then the others in order.
  struct TIncontroNazione {
    int Nazione = 0;
    TGestoreCampionati::TIncontroTrovato Incontro;
  };
  bool CercaIncontro(const std::string& casa, const std::string& fuori, TIncontroNazione& trovato,
                     int stagione = kUltimaStagione) const;
};

}  // namespace calvendo
