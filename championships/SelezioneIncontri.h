// Choosing the matches of a ticket from the fixtures of the Italian
// championships: the user picks a match date, sees the matches of that date
// championship by championship (the first seven of the nation, each in its
// latest season), ticks the ones to play and confirms. The ticket's current
// matches start ticked where they are played on the chosen date.
//
// The selection never changes the championship database.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace calvendo {

class TGestoreCampionati;

// Championships 1..7 of the nation are offered, one page each.
inline constexpr int kSerieSelezione = 7;
// Captions of their pages.
inline constexpr std::array<const char*, kSerieSelezione> kEtichetteSerieSelezione = {
    "A", "B", "C1a", "C1b", "C2a", "C2b", "C2c"};
// The most matches a ticket takes.
inline constexpr int kMassimoIncontriSchedina = 15;

inline constexpr const char* kTroppiIncontriSelezionati =
    "Il numero di incontri selezionati è superiore al massimo consentito";

// A match as the selection names it: the two names without the spaces at
// their ends, joined by "-".
std::string TestoIncontro(std::string_view casa, std::string_view fuori);

// Upper case of a UTF-8 text: the letters a-z and those of the Windows-1252
// set (accented letters, "š", "œ", "ž", "ÿ"); everything else as it is.
std::string MaiuscoleIncontro(std::string_view testo);

// Sorts match texts alphabetically, letters compared without regard to case
// (equal texts so compared keep a stable byte order).
void OrdinaIncontri(std::vector<std::string>& incontri);

// One row of a championship page: a match of the chosen day.
struct TRigaSelezione {
  std::string Casa;  // display names of the teams
  std::string Fuori;
  bool Selezionata = false;
  std::string Testo() const { return TestoIncontro(Casa, Fuori); }
};

// One entry of the date list.
struct TDataSelezione {
  double Giorno = 0;  // the day, without a time part
  std::string Testo;  // "dd/mm/yyyy"
};

class TSelezioneIncontri {
 public:
  // italia: the championships of the nation offered, loaded (null: none, so
  // nothing can be selected).
  explicit TSelezioneIncontri(const TGestoreCampionati* italia = nullptr);

  // The most matches that may be selected.
  int TotaleIncontri = kMassimoIncontriSchedina;
  // In: the ticket's matches (match texts, any case). Out: every selected
  // match.
  std::vector<std::string> Incontri;
  // Out: the selected matches of championship c at [c - 1].
  std::array<std::vector<std::string>, kSerieSelezione> IncontriSerie;

  // Fills the date list (every day of the latest seasons, ascending, each
  // date once), chooses the first date that is `oggi` or later (else the
  // last), applies it, ticks the ticket's matches (Incontri, as it is now)
  // and refreshes the selection.
  void Mostra(double oggi);

  const std::vector<TDataSelezione>& Date() const { return date_; }
  // Index into Date() of the chosen date; -1 when the list is empty.
  int DataScelta() const { return dataScelta_; }
  // Chooses a date of the list: a championship's page is visible only when
  // its latest season has a day on exactly that date, whose matches become
  // the page's rows; rows holding one of the ticket's matches start ticked.
  // Then the selection is refreshed.
  void ApplicaData(int indice);

  // Championship c (1..7).
  bool SerieVisibile(int serie) const;
  const std::vector<TRigaSelezione>& Righe(int serie) const;

  // Row edits; each ends by refreshing the selection. Rows out of range are
  // ignored.
  void ImpostaRiga(int serie, int riga, bool selezionata);
  void InvertiRiga(int serie, int riga);
  void Tutte(int serie);
  void Azzera(int serie);

  // Rebuilds Incontri and IncontriSerie from the ticked rows of the visible
  // pages, in page and row order.
  void AggiornaSelezione();
  // "Selezionati : n di m".
  std::string Contatore() const;

  // "OK": with more than TotaleIncontri matches selected gives false and the
  // message, and changes nothing; otherwise sorts Incontri and the seven
  // lists and gives true.
  bool Conferma(std::string* messaggio = nullptr);
  // "Annulla": Incontri becomes empty (the caller then changes nothing).
  void Annulla();

 private:
  struct TSerie {
    bool Visibile = false;
    std::vector<TRigaSelezione> Righe;
  };
  TSerie* Serie(int serie);

  const TGestoreCampionati* italia_;
  std::vector<TDataSelezione> date_;
  int dataScelta_ = -1;
  std::array<TSerie, kSerieSelezione> serie_;
  // The ticket's matches in upper case, as handed in before Mostra.
  std::vector<std::string> incontriSchedina_;
};

}  // namespace calvendo
