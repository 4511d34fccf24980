/*
 * Moves a contest between its stored form and the text cells of the update window.
 * ModuloDaConcorso fills the cells. AcquisisciConcorso checks them and writes them into a copy,
 * which replaces the stored contest only when every check passes. The add, remove and year-step
 * helpers return the index the window shows next.
 */
#include "archive/ManutenzioneArchivio.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "model/Colonna.h"
#include "model/Data.h"

namespace calvendo {

namespace {

// Only spaces and tabs are dropped, so " 1 2" reads as "12".
std::string SenzaSpazi(const std::string& s) {
  std::string r;
  for (char ch : s) {
    if (ch != ' ' && ch != '\t') r += ch;
  }
  return r;
}

// A goal count of a cell: a whole number 0-255, blanks ignored.
std::optional<int> LeggiGol(const std::string& testo) {
  const std::string t = SenzaSpazi(testo);
  // More than three characters cannot be 0-255; "256" passes this test and fails the range check
  // below.
  if (t.empty() || t.size() > 3) return std::nullopt;
  int v = 0;
  for (char ch : t) {
    if (ch < '0' || ch > '9') return std::nullopt;
    v = v * 10 + (ch - '0');
  }
  if (v > 255) return std::nullopt;
  return v;
}

// Takes a normalized sign; "*" and any other text give byte 0, meaning no sign.
std::uint8_t ByteDiSegno(const std::string& s) {
  if (s == "1") return kSegno1;
  if (s == "X") return kSegnoX;
  if (s == "2") return kSegno2;
  return 0;  // "*"
}

int Chiave(const T_Concorso& c) {
  // Year and number in one integer, compared before and after an edit to tell whether the contest
  // must move.
  return c.Anno() * 200 + c.Numero;
}

}  // namespace

std::string NormalizzaSegno(const std::string& testo) {
  if (testo.size() != 1) return {};
  // Example: "x" becomes "X"; "11" or an empty text give an empty result.
  const char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(testo[0])));
  if (ch == '1' || ch == 'X' || ch == '2' || ch == '*') return std::string(1, ch);
  return {};
}

TModuloConcorso ModuloDaConcorso(const T_Concorso& c) {
  TModuloConcorso m;
  m.Numero = c.Numero;
  m.Data = c.Data;
  m.Vincitori = c.Quote.Vincitori;
  m.Quota = c.Quote.Quota;
  m.Montepremi = c.Quote.Montepremi;
  bool qualcheSegno = false;
  // Looks at all 20 positions, so a single sign anywhere makes every missing sign show as "*".
  for (int p = 1; p <= 20; ++p) qualcheSegno = qualcheSegno || c.Colonna.Segni[p] != 0;
  for (int partita = 1; partita <= kNumeroPartite; ++partita) {
    const int pos = PosizioneDiPartita(partita);
    const T_PartitaConcorso& s = c.Schedina[pos];
    TRigaConcorso& r = m.Partite[static_cast<std::size_t>(partita - 1)];
    r.Casa = s.SquadraCasa.Testo();
    r.Fuori = s.SquadraFuori.Testo();
    if (s.GolPresenti) {
      r.GolCasa = std::to_string(s.GolCasa);
      r.GolFuori = std::to_string(s.GolFuori);
    }
    if (partita <= 12) {
      const std::uint8_t b = c.Colonna.Segni[pos];
      r.Segno = b != 0 ? SegnoToStr(b) : (qualcheSegno ? "*" : "");
    }
  }
  return m;
}

const char* MessaggioAcquisizione(TEsitoAcquisizione esito) {
  switch (esito) {
    case TEsitoAcquisizione::ConcorsoPresente:
      return kConcorsoPresente;
    case TEsitoAcquisizione::GolNonValidi:
      return kGolNonValidi;
    case TEsitoAcquisizione::ColonnaNonValida:
      return kColonnaNonValida;
    case TEsitoAcquisizione::Ok:
      break;
  }
  // Ok has no message.
  return "";
}

TEsitoAcquisizione AcquisisciConcorso(T_ArchivioColonne& archivio, int& indice,
                                      const TModuloConcorso& modulo) {
  for (int i = 0; i < archivio.NumeroDiConcorsi(); ++i) {
    // Only the day part of the dates is compared, and the edited contest itself is skipped so it
    // can keep its own date.
    if (i != indice && std::floor(archivio.Concorso(i).Data) == std::floor(modulo.Data)) {
      return TEsitoAcquisizione::ConcorsoPresente;
    }
  }
  // Everything goes into a copy first: a refused edit changes nothing.
  T_Concorso c = archivio.Concorso(indice);
  c.Numero = static_cast<std::uint8_t>(std::clamp(modulo.Numero, 0, 255));
  c.Data = modulo.Data;
  c.Quote.Vincitori = modulo.Vincitori;
  c.Quote.Quota = modulo.Quota;
  c.Quote.Montepremi = modulo.Montepremi;

  bool segniVuoti = true;
  for (int partita = 1; partita <= 12; ++partita) {
    segniVuoti = segniVuoti && modulo.Partite[static_cast<std::size_t>(partita - 1)].Segno.empty();
  }
  for (int partita = 1; partita <= kNumeroPartite; ++partita) {
    const TRigaConcorso& r = modulo.Partite[static_cast<std::size_t>(partita - 1)];
    const int pos = PosizioneDiPartita(partita);
    T_PartitaConcorso& s = c.Schedina[pos];
    s.SquadraCasa.Imposta(r.Casa);
    s.SquadraFuori.Imposta(r.Fuori);
    // A cell holding only blanks counts as empty. A single filled goal cell is still checked, but
    // the goals then stay unknown.
    const bool casa = !SenzaSpazi(r.GolCasa).empty();
    const bool fuori = !SenzaSpazi(r.GolFuori).empty();
    const auto golCasa = LeggiGol(r.GolCasa);
    const auto golFuori = LeggiGol(r.GolFuori);
    if ((casa && !golCasa) || (fuori && !golFuori)) return TEsitoAcquisizione::GolNonValidi;
    if (casa && fuori) {
      s.GolCasa = static_cast<std::uint8_t>(*golCasa);
      s.GolFuori = static_cast<std::uint8_t>(*golFuori);
      s.GolPresenti = 1;
    } else {
      s.GolCasa = 0;
      s.GolFuori = 0;
      s.GolPresenti = 0;
    }
    if (partita > 12) {
      // The result is a one-bit mask: outcome code n sets bit n-1.
      c.Colonna.Risultati[pos - 20] =
          s.GolPresenti
              ? static_cast<std::uint16_t>(1u << (CodiceRisultato(s.GolCasa, s.GolFuori) - 1))
              : 0;
    } else if (segniVuoti) {
      c.Colonna.Segni[pos] = 0;
    } else {
      const std::string segno = NormalizzaSegno(r.Segno);
      // Example: "*" passes and is stored as byte 0; "1X" or "A" refuse the whole edit.
      if (r.Segno.size() != 1 || segno.empty()) return TEsitoAcquisizione::ColonnaNonValida;
      c.Colonna.Segni[pos] = ByteDiSegno(segno);
    }
  }

  const bool spostato = Chiave(c) != Chiave(archivio.Concorso(indice));
  if (!spostato) {
    archivio.Concorso(indice) = c;
    return TEsitoAcquisizione::Ok;
  }
  // A new year or number: the contest moves to its place in the order.
  archivio.Rimuovi(indice);
  // The new index is found by address, because Inserisci returns the stored contest and its place
  // depends on the order.
  const T_Concorso& inserito = archivio.Inserisci(c);
  for (int i = 0; i < archivio.NumeroDiConcorsi(); ++i) {
    if (&archivio.Concorso(i) == &inserito) indice = i;
  }
  return TEsitoAcquisizione::Ok;
}

int AggiungiConcorso(T_ArchivioColonne& archivio) {
  T_Concorso nuovo;
  if (archivio.NumeroDiConcorsi() > 0) {
    const T_Concorso& ultimo = archivio.Concorso(archivio.NumeroDiConcorsi() - 1);
    // floor drops the time part, so the new date is the plain day one week later.
    nuovo.Data = std::floor(ultimo.Data) + 7;
    nuovo.Numero = static_cast<std::uint8_t>(std::min(ultimo.Numero + 1, 255));
  }
  const T_Concorso& inserito = archivio.Inserisci(nuovo);
  for (int i = archivio.NumeroDiConcorsi() - 1; i >= 0; --i) {
    if (&archivio.Concorso(i) == &inserito) return i;
  }
  return archivio.NumeroDiConcorsi() - 1;
}

int EliminaConcorso(T_ArchivioColonne& archivio, int indice) {
  if (indice < 0 || indice >= archivio.NumeroDiConcorsi()) return indice;
  archivio.Rimuovi(indice);
  // Example: with 5 contests, removing index 4 shows index 3; removing the only contest gives -1.
  return std::min(indice, archivio.NumeroDiConcorsi() - 1);
}

int ConcorsoAnnoVicino(const T_ArchivioColonne& archivio, int indice, int verso) {
  if (indice < 0 || indice >= archivio.NumeroDiConcorsi()) return indice;
  const int anno = archivio.Concorso(indice).Anno() + (verso < 0 ? -1 : 1);
  const int numero = archivio.Concorso(indice).Numero;
  int migliore = -1;
  int primo = -1;
  for (int i = 0; i < archivio.NumeroDiConcorsi(); ++i) {
    const T_Concorso& c = archivio.Concorso(i);
    if (c.Anno() != anno) continue;
    if (primo < 0) primo = i;
    // Example: from number 10, a year holding 3, 8 and 12 gives 8; a year holding only 12 and 15
    // falls back to 12, the first.
    if (c.Numero <= numero) migliore = i;  // the list is ordered by number within the year
  }
  if (migliore >= 0) return migliore;
  return primo >= 0 ? primo : indice;
}

}  // namespace calvendo
