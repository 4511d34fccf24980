/*
 * Builds the match selection of a ticket from the latest season of each of championships 1..7,
 * through the championship manager given to the constructor. Mostra collects the sorted list of
 * match dates and applies one; ApplicaData turns that date's fixtures into the rows of each page;
 * every row edit ends in AggiornaSelezione, which rebuilds Incontri and IncontriSerie from the
 * ticked rows; Conferma sorts them. Incontri is both input and output: it must hold the ticket's
 * matches before Mostra, which copies them in upper case into incontriSchedina_ before the first
 * AggiornaSelezione overwrites Incontri.
 */
#include "championships/SelezioneIncontri.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "championships/Campionato.h"
#include "championships/GestoreCampionati.h"
#include "model/Data.h"

namespace calvendo {

// ---------------------------------------------------------------------------
// Match texts

namespace {

// Only the ' ' character is stripped; tabs and other blanks stay part of the name.
std::string_view SenzaSpaziEsterni(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Bytes outside 'a'..'z', including every byte of a multi-byte UTF-8 sequence, are returned
// unchanged.
char MaiuscolaAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

// Example: " Inter " and "Milan" give "Inter-Milan"; nothing checks either name for a '-' of its
// own.
std::string TestoIncontro(std::string_view casa, std::string_view fuori) {
  std::string t(SenzaSpaziEsterni(casa));
  t += '-';
  t += SenzaSpaziEsterni(fuori);
  return t;
}

std::string MaiuscoleIncontro(std::string_view testo) {
  std::string m;
  m.reserve(testo.size());
  for (std::size_t i = 0; i < testo.size(); ++i) {
    const auto b = static_cast<unsigned char>(testo[i]);
    const auto dopo = i + 1 < testo.size() ? static_cast<unsigned char>(testo[i + 1]) : 0u;
    // The second byte is read only when it exists (otherwise 0), so a lone 0xC3 at the end falls
    // through to the ASCII branch and is copied as it is.
    if (b == 0xC3 && dopo >= 0xA0 && dopo <= 0xBF && dopo != 0xB7) {
      // à..þ (U+00E0..U+00FE, not the division sign) -> À..Þ; ÿ -> Ÿ (U+0178).
      if (dopo == 0xBF) {
        m += "\xC5\xB8";
      } else {
        m += static_cast<char>(0xC3);
        // Within this two-byte range the capital is 0x20 below the small letter, so for example
        // 0xC3 0xA8 becomes 0xC3 0x88 and the lead byte stays.
        m += static_cast<char>(dopo - 0x20);
      }
      // Skips the second byte, which has already been written.
      ++i;
    } else if (b == 0xC5 && (dopo == 0xA1 || dopo == 0x93 || dopo == 0xBE)) {
      // š -> Š, œ -> Œ, ž -> Ž: the capital is the code point before.
      m += static_cast<char>(0xC5);
      m += static_cast<char>(dopo - 1);
      ++i;
    } else {
      m += MaiuscolaAscii(testo[i]);
    }
  }
  return m;
}

void OrdinaIncontri(std::vector<std::string>& incontri) {
  std::stable_sort(incontri.begin(), incontri.end(),
                   [](const std::string& a, const std::string& b) {
                     // Both texts are upper-cased again at every comparison; nothing is cached.
                     const std::string ma = MaiuscoleIncontro(a);
                     const std::string mb = MaiuscoleIncontro(b);
                     // Texts that are equal in upper case fall back to byte order, so "ROMA-LAZIO"
                     // sorts before "Roma-Lazio" ('O' is 0x4F, 'o' is 0x6F).
                     return ma != mb ? ma < mb : a < b;
                   });
}

// ---------------------------------------------------------------------------
// Selection

namespace {

// Drops the time part of a date: 45000.75 becomes 45000, the day that the date list and the page
// lookup compare.
double Giorno(double data) {
  return std::floor(data);
}

}  // namespace

TSelezioneIncontri::TSelezioneIncontri(const TGestoreCampionati* italia) : italia_(italia) {}

TSelezioneIncontri::TSerie* TSelezioneIncontri::Serie(int serie) {
  // Out-of-range championship numbers give null, which every row edit checks before touching a
  // page.
  if (serie < 1 || serie > kSerieSelezione) return nullptr;
  return &serie_[static_cast<std::size_t>(serie - 1)];
}

bool TSelezioneIncontri::SerieVisibile(int serie) const {
  return serie >= 1 && serie <= kSerieSelezione &&
         serie_[static_cast<std::size_t>(serie - 1)].Visibile;
}

const std::vector<TRigaSelezione>& TSelezioneIncontri::Righe(int serie) const {
  // A single shared empty list, so an invalid championship number still yields a valid reference.
  static const std::vector<TRigaSelezione> nessuna;
  if (serie < 1 || serie > kSerieSelezione) return nessuna;
  return serie_[static_cast<std::size_t>(serie - 1)].Righe;
}

void TSelezioneIncontri::Mostra(double oggi) {
  incontriSchedina_.clear();
  // Taken from Incontri as it is before the first AggiornaSelezione below replaces it with the
  // ticked rows.
  for (const std::string& t : Incontri) incontriSchedina_.push_back(MaiuscoleIncontro(t));

  // Every day of every latest season, in date order, each date once.
  date_.clear();
  if (italia_ != nullptr) {
    for (int c = 1; c <= kSerieSelezione; ++c) {
      const TCampionato* stagione = italia_->Stagione(c, kUltimaStagione);
      if (stagione == nullptr) continue;
      for (const TGiornata& g : stagione->Giornate) {
        if (g.Partite.empty()) continue;
        const TDataSelezione d{Giorno(g.Data()), TestoData(g.Data())};
        // The insertion point is the first entry on the same day or later, which keeps date_
        // ascending; for example, with days 10 and 12 already listed, day 11 goes before 12.
        auto dove = std::find_if(date_.begin(), date_.end(),
                                 [&](const TDataSelezione& e) { return e.Giorno >= d.Giorno; });
        // A date is skipped only when the entry at that point has the same text; duplicates are
        // judged by text, not by the day number.
        if (dove != date_.end() && dove->Testo == d.Testo) continue;
        date_.insert(dove, d);
      }
    }
  }

  const double primo = Giorno(oggi);
  // Defaults to the last date when every date is before today; with an empty list this is -1, and
  // ApplicaData then hides every page.
  int scelta = static_cast<int>(date_.size()) - 1;
  for (std::size_t i = 0; i < date_.size(); ++i) {
    if (date_[i].Giorno >= primo) {
      scelta = static_cast<int>(i);
      break;
    }
  }
  ApplicaData(scelta);
}

void TSelezioneIncontri::ApplicaData(int indice) {
  // Any index outside the list, negative included, stores -1.
  dataScelta_ = indice >= 0 && indice < static_cast<int>(date_.size()) ? indice : -1;
  for (int c = 1; c <= kSerieSelezione; ++c) {
    TSerie& s = *Serie(c);
    // Every page is reset first, so a page stays hidden and empty whenever one of the checks below
    // skips it.
    s = TSerie{};
    if (dataScelta_ < 0 || italia_ == nullptr) continue;
    const TCampionato* stagione = italia_->Stagione(c, kUltimaStagione);
    if (stagione == nullptr) continue;
    const double giorno = date_[static_cast<std::size_t>(dataScelta_)].Giorno;
    // Days may carry the time of their first match: the calendar day decides.
    const TCampionato::TGiornataTrovata t = stagione->CercaGiornataConData(giorno);
    if (t.Indice < 0) continue;
    const TGiornata& g = stagione->Giornate[static_cast<std::size_t>(t.Indice)];
    // Even when the lookup finds a day, the page is shown only if that day falls on exactly the
    // chosen calendar day.
    if (g.Partite.empty() || Giorno(g.Data()) != giorno) continue;
    s.Visibile = true;
    for (const TPartita& p : g.Partite) {
      // Rows use the manager's display names of the teams, and the row text is built from those
      // names.
      TRigaSelezione r{italia_->NomeSquadra(p.Casa), italia_->NomeSquadra(p.Fuori), false};
      const std::string testo = MaiuscoleIncontro(r.Testo());
      // The comparison is in upper case on both sides, so the ticket's matches are found whatever
      // their letter case.
      r.Selezionata = std::find(incontriSchedina_.begin(), incontriSchedina_.end(), testo) !=
                      incontriSchedina_.end();
      s.Righe.push_back(std::move(r));
    }
  }
  AggiornaSelezione();
}

void TSelezioneIncontri::ImpostaRiga(int serie, int riga, bool selezionata) {
  TSerie* s = Serie(serie);
  if (s == nullptr || riga < 0 || riga >= static_cast<int>(s->Righe.size())) return;
  s->Righe[static_cast<std::size_t>(riga)].Selezionata = selezionata;
  AggiornaSelezione();
}

void TSelezioneIncontri::InvertiRiga(int serie, int riga) {
  const std::vector<TRigaSelezione>& righe = Righe(serie);
  if (riga < 0 || riga >= static_cast<int>(righe.size())) return;
  // The current state is read through Righe, so an invalid championship number is rejected there
  // before ImpostaRiga runs.
  ImpostaRiga(serie, riga, !righe[static_cast<std::size_t>(riga)].Selezionata);
}

void TSelezioneIncontri::Tutte(int serie) {
  if (TSerie* s = Serie(serie)) {
    for (TRigaSelezione& r : s->Righe) r.Selezionata = true;
  }
  // Runs even for an invalid championship number, so the output lists are always rebuilt.
  AggiornaSelezione();
}

void TSelezioneIncontri::Azzera(int serie) {
  if (TSerie* s = Serie(serie)) {
    for (TRigaSelezione& r : s->Righe) r.Selezionata = false;
  }
  AggiornaSelezione();
}

void TSelezioneIncontri::AggiornaSelezione() {
  Incontri.clear();
  for (std::vector<std::string>& l : IncontriSerie) l.clear();
  for (int c = 1; c <= kSerieSelezione; ++c) {
    const TSerie& s = serie_[static_cast<std::size_t>(c - 1)];
    // Rows of hidden pages are never counted; ApplicaData leaves hidden pages empty anyway.
    if (!s.Visibile) continue;
    for (const TRigaSelezione& r : s.Righe) {
      if (!r.Selezionata) continue;
      // Nothing here limits the count; the limit of TotaleIncontri is checked only by Conferma.
      Incontri.push_back(r.Testo());
      IncontriSerie[static_cast<std::size_t>(c - 1)].push_back(r.Testo());
    }
  }
}

std::string TSelezioneIncontri::Contatore() const {
  return "Selezionati : " + std::to_string(Incontri.size()) + " di " +
         std::to_string(TotaleIncontri);
}

bool TSelezioneIncontri::Conferma(std::string* messaggio) {
  // The limit is checked before any sorting, so a refused confirmation leaves the lists in page
  // and row order.
  if (static_cast<int>(Incontri.size()) > TotaleIncontri) {
    if (messaggio != nullptr) *messaggio = kTroppiIncontriSelezionati;
    return false;
  }
  OrdinaIncontri(Incontri);
  // Each championship's list is sorted on its own, just like the combined list.
  for (std::vector<std::string>& l : IncontriSerie) OrdinaIncontri(l);
  return true;
}

void TSelezioneIncontri::Annulla() {
  Incontri.clear();
}

}  // namespace calvendo
