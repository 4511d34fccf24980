/*
 * Turns a system's column list into platform tickets and the cells to click for each, and reads
 * the platform's replies: the contests on the game page, the ticket code on a receipt and the
 * result of a cancellation. SchedineDaColonne groups the columns two by two, TSelezioneSchedine
 * says which ticket numbers to play, and IdentificativiCelle gives the clicks for each column of a
 * chosen ticket, using CodiceRisultato for exact scores. Receipts are then named by
 * NomeFileRicevuta and laid out for printing by ImpaginaRicevute. Apart from the selection's own
 * members, no state is kept between calls.
 */
#include "online/ConvalidaMicrogame.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <utility>

#include "model/Enumerazione.h"

namespace calvendo::microgame {

namespace {

char Minuscola(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Position of b in a from "da" on, letters compared without regard to case.
std::size_t TrovaSenzaMaiuscole(std::string_view a, std::string_view b, std::size_t da = 0) {
  // A start past the end answers npos at once; a start equal to the size searches an empty tail.
  if (da > a.size()) return std::string_view::npos;
  const auto it = std::search(a.begin() + static_cast<std::ptrdiff_t>(da), a.end(), b.begin(),
                              b.end(), [](char x, char y) { return Minuscola(x) == Minuscola(y); });
  // std::search returns the end only when a non-empty b is absent, and returns the start for an
  // empty b, so an empty b is found at "da". Example: a="ABC", b="bc" gives 1.
  return it == a.end() && !b.empty() ? std::string_view::npos
                                     : static_cast<std::size_t>(it - a.begin());
}

std::string_view SenzaSpazi(std::string_view s) {
  // The cast to unsigned char keeps bytes above 127, such as accented Windows-1252 letters, from
  // reaching isspace as negative values.
  const auto spazio = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && spazio(s.front())) s.remove_prefix(1);
  while (!s.empty() && spazio(s.back())) s.remove_suffix(1);
  return s;
}

// A whole decimal number of digits only, nothing else.
bool Numero(std::string_view testo, int& valore) {
  if (testo.empty()) return false;
  const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
  // from_chars would accept a leading "-", so the first character must be a digit. "12a" fails
  // because the parse stops short of the end, and an overflowing number fails through the error
  // code.
  return errore == std::errc() && fine == testo.data() + testo.size() &&
         std::isdigit(static_cast<unsigned char>(testo.front())) != 0;
}

// The platform's codes of the exact scores, by outcome name.
constexpr std::array<std::pair<std::string_view, int>, kNumeroRisultati> kCodiciRisultati = {{
    {"0-0", 1},
    {"1-0", 2},
    {"0-1", 3},
    {"1-1", 4},
    {"2-0", 5},
    {"0-2", 6},
    {"2-1", 7},
    {"1-2", 8},
    {"2-2", 9},
    {"3-0", 10},
    {"0-3", 11},
    {"3-1", 12},
    {"1-3", 13},
    {"3-2", 14},
    {"2-3", 15},
    {"A", 16},
}};

// Example: Cella(2, 1, 7, 3) gives "2@1@7@3".
std::string Cella(int colonna, int gruppo, int partita, int segno) {
  return std::to_string(colonna) + '@' + std::to_string(gruppo) + '@' + std::to_string(partita) +
         '@' + std::to_string(segno);
}

}  // namespace

// ---------------------------------------------------------------- tickets

int NumeroSchedine(std::int64_t colonne) {
  // Example: 5 columns give (5+1)/2 = 3 tickets and 4 give 2.
  return colonne <= 0 ? 0 : static_cast<int>((colonne + 1) / 2);
}

std::vector<TSchedina> SchedineDaColonne(T_ListaColonne primo) {
  std::vector<TSchedina> schedine;
  for (T_ListaColonne n = primo; n != nullptr; n = n->Next) {
    // A new ticket opens when there is none yet or the last one already holds two columns. Three
    // columns give ticket 1 {c1, c2} and ticket 2 {c3}.
    if (schedine.empty() || schedine.back().Colonne.size() == 2) {
      schedine.push_back({static_cast<int>(schedine.size()) + 1, {}});
    }
    schedine.back().Colonne.push_back(n->Col);
  }
  return schedine;
}

std::int64_t SettineSchedina(const TSchedina& schedina) {
  std::int64_t settine = 0;
  for (const T_Colonna& c : schedina.Colonne) settine += ContaColonne(c, 7);
  return settine;
}

bool SchedinaVendibile(const TSchedina& schedina) {
  // A ticket whose columns add up to fewer than 2 by ContaColonne(…, 7) is not offered for sale.
  return SettineSchedina(schedina) >= 2;
}

std::string TestoTutte(int schedine) {
  return "Tutte (" + std::to_string(schedine) + ")";
}

void TSelezioneSchedine::SetTutte(int maxSchedine) {
  tutte_ = true;
  maxSchedine_ = maxSchedine;
  // The pieces are cleared so that Contiene goes by the range 1..maxSchedine alone.
  pezzi_.clear();
}

bool TSelezioneSchedine::Parse(std::string_view testo, int maxSchedine) {
  // All state is reset first, so a failed parse never keeps "all" or the pieces of an earlier
  // selection.
  tutte_ = false;
  maxSchedine_ = maxSchedine;
  pezzi_.clear();
  std::string compatto;
  for (char c : testo) {
    // Only spaces and tabs are dropped; any other blank makes Numero fail on its piece.
    if (c != ' ' && c != '\t') compatto += c;
  }
  bool valido = !compatto.empty();
  std::string_view resto = compatto;
  while (valido) {
    const std::size_t virgola = resto.find(',');
    const std::string_view pezzo = resto.substr(0, virgola);
    TPezzo p;
    const std::size_t trattino = pezzo.find('-');
    // The first "-" splits a range, so "3-" and "-3" each leave an empty side, which Numero
    // rejects.
    if (trattino != std::string_view::npos) {
      valido = Numero(pezzo.substr(0, trattino), p.Min) &&
               Numero(pezzo.substr(trattino + 1), p.Max) && p.Max >= p.Min;
    } else {
      valido = Numero(pezzo, p.Min);
      p.Max = p.Min;
    }
    // Example with maxSchedine 12 and "1,6,10-14": the pieces 1 and 6 are kept, 14 > 12 fails, and
    // Parse answers false.
    valido = valido && p.Max <= maxSchedine;
    if (valido) pezzi_.push_back(p);
    // A trailing comma leaves an empty last piece, which fails.
    if (virgola == std::string_view::npos) break;
    resto.remove_prefix(virgola + 1);
  }
  return valido;
}

bool TSelezioneSchedine::Contiene(int numero) const {
  if (tutte_) return numero >= 1 && numero <= maxSchedine_;
  // Pieces may overlap or repeat; one piece holding the number is enough.
  return std::any_of(pezzi_.begin(), pezzi_.end(),
                     [numero](const TPezzo& p) { return p.Min <= numero && numero <= p.Max; });
}

// ------------------------------------------------------------- game page

int CodiceRisultato(int indice) {
  if (indice < 1 || indice > kNumeroRisultati) return 0;
  // The lookup goes by outcome name, not by index, because the platform numbers the scores in its
  // own order; a name missing from kCodiciRisultati gives 0.
  const std::string_view nome = NomiRisultati[static_cast<std::size_t>(indice)];
  for (const auto& [n, codice] : kCodiciRisultati) {
    if (n == nome) return codice;
  }
  return 0;
}

std::vector<std::string> IdentificativiCelle(const T_Colonna& colonna, int colonnaSchedina) {
  std::vector<std::string> celle;
  // Positions 1..20 of Segni map to group 1 (match = position) and group 2 (match = position -
  // 10), so position 13 is group 2, match 3. Each set sign bit gives its own cell, so a double
  // "1X" gives two cells.
  for (int pos = 1; pos <= 20; ++pos) {
    const int gruppo = pos <= 10 ? 1 : 2;
    const int partita = pos <= 10 ? pos : pos - 10;
    const unsigned m = colonna.Segni[pos];
    if (m & kSegno1) celle.push_back(Cella(colonnaSchedina, gruppo, partita, 1));
    if (m & kSegnoX) celle.push_back(Cella(colonnaSchedina, gruppo, partita, 2));
    if (m & kSegno2) celle.push_back(Cella(colonnaSchedina, gruppo, partita, 3));
  }
  for (int partita = 1; partita <= 3; ++partita) {
    // Risultati is read at matches 1..3, and each outcome bit from MascheraDiIndice becomes one
    // group-3 cell.
    const unsigned m = colonna.Risultati[partita];
    for (int indice = 1; indice <= kNumeroRisultati; ++indice) {
      if (m & static_cast<unsigned>(MascheraDiIndice(indice))) {
        celle.push_back(Cella(colonnaSchedina, 3, partita, CodiceRisultato(indice)));
      }
    }
  }
  return celle;
}

std::vector<TConcorsoMicrogame> ConcorsiDaPagina(std::string_view testo) {
  constexpr std::string_view kChiamata = "(visquote(";
  std::vector<TConcorsoMicrogame> concorsi;
  std::size_t p = TrovaSenzaMaiuscole(testo, kChiamata);
  while (p != std::string_view::npos) {
    const std::size_t inizio = p + kChiamata.size();
    const std::size_t chiusa = testo.find(')', inizio);
    // The next call is looked for before any break or continue, so the loop always moves on, even
    // past a skipped link.
    p = TrovaSenzaMaiuscole(testo, kChiamata, inizio);
    // Without a ")" after this call, no later call can have one either, so reading stops.
    if (chiusa == std::string_view::npos) break;
    // The arguments, without blanks and quotes.
    std::vector<std::string> argomenti;
    std::string_view lista = testo.substr(inizio, chiusa - inizio);
    // The text between the brackets is split at commas; each part is trimmed and loses its quotes,
    // and an empty list still gives one empty argument.
    while (true) {
      const std::size_t virgola = lista.find(',');
      std::string a(SenzaSpazi(lista.substr(0, virgola)));
      std::erase_if(a, [](char c) { return c == '\'' || c == '"'; });
      argomenti.push_back(a);
      if (virgola == std::string_view::npos) break;
      lista.remove_prefix(virgola + 1);
    }
    const std::size_t trattino = testo.find('-', chiusa);
    // The "-" must lie at least two characters after the ")" so that the date never starts before
    // it. Example: ")12-05" gives "12-05"; near the end of the text the date may be shorter than
    // 5.
    if (argomenti.size() < 2 || argomenti[0].empty() || trattino == std::string_view::npos ||
        trattino < chiusa + 2) {
      continue;
    }
    TConcorsoMicrogame c;
    c.Numero = argomenti[0];
    c.Codice = argomenti[1];
    c.Data = std::string(testo.substr(trattino - 2, 5));
    concorsi.push_back(std::move(c));
  }
  return concorsi;
}

std::string TestoConcorso(const TConcorsoMicrogame& concorso) {
  return "Concorso " + concorso.Numero + " del " + concorso.Data;
}

// ------------------------------------------------------------- addresses

std::string DominioSito(std::string_view indirizzo) {
  const std::size_t schema = indirizzo.find("://");
  const std::size_t da = schema == std::string_view::npos ? 0 : schema + 3;
  return std::string(indirizzo.substr(0, indirizzo.find('/', da)));
}

std::string IndirizzoPagina(std::string_view sito, std::string_view pagina) {
  // Only one trailing "/" is removed, so a site "h/" and a page "/p" make "h/p".
  if (!sito.empty() && sito.back() == '/') sito.remove_suffix(1);
  return std::string(sito) + std::string(pagina);
}

std::string IndirizzoDopoLogin(std::string_view sito) {
  // Any path of the given address is dropped; only the domain is kept.
  return DominioSito(sito) + "/index.asp";
}

bool ContieneSenzaMaiuscole(std::string_view a, std::string_view b) {
  return TrovaSenzaMaiuscole(a, b) != std::string_view::npos;
}

// --------------------------------------------------------------- receipts

std::string CodiceTicketDaRicevuta(std::string_view html) {
  const std::size_t ib = html.find("IB:");
  if (ib == std::string_view::npos) return {};
  // Example: "IB:</b> abc123 <" gives "ABC123". Only the first "IB:" is looked at.
  const std::size_t chiuso = html.find('>', ib + 3);
  if (chiuso == std::string_view::npos) return {};
  const std::size_t aperto = html.find('<', chiuso + 1);
  std::string codice(
      SenzaSpazi(html.substr(chiuso + 1, aperto == std::string_view::npos ? std::string_view::npos
                                                                          : aperto - chiuso - 1)));
  for (char& c : codice) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (codice.size() < 6) codice.clear();
  return codice;
}

std::string NomeFileRicevuta(std::string_view nomeSistema, int numeroSchedina,
                             std::string_view data, std::string_view ora) {
  char numero[16];
  // %03d pads to three digits: 2 gives "002", while 1234 stays "1234".
  std::snprintf(numero, sizeof numero, "%03d", numeroSchedina);
  std::string nome = std::string(nomeSistema) + '_' + numero + '_' + std::string(data) + '_' +
                     std::string(ora) + ".jpg";
  // The date and time come with "/" and ":", which cannot stand in a file name; "12/05/2024"
  // becomes "12-05-2024".
  std::replace(nome.begin(), nome.end(), ':', '-');
  std::replace(nome.begin(), nome.end(), '/', '-');
  return nome;
}

// ------------------------------------------------------------ cancelling

std::string QueryAnnullo(const TcpTck& parametri, std::string_view codiceTicket) {
  // strCon is "9@" followed by IdConc, CodPvs, CodCnt, UserName and IdConc again, joined by "@".
  return "t=a&GameType=" + parametri.GameType + "&CodId=0&CodIb=" + std::string(codiceTicket) +
         "&PrgCed=0&strCon=9@" + parametri.IdConc + '@' + parametri.CodPvs + '@' +
         parametri.CodCnt + '@' + parametri.UserName + '@' + parametri.IdConc;
}

TEsitoAnnullo EsitoAnnullo(std::string_view risposta) {
  const std::size_t chiocciola = risposta.find('@');
  if (chiocciola == std::string_view::npos) return TEsitoAnnullo::RispostaNonValida;
  // Only the text right after the first "@" counts, and the match is case-sensitive: "x@Success"
  // is Rifiutato.
  return risposta.substr(chiocciola + 1).starts_with("success") ? TEsitoAnnullo::Riuscito
                                                                : TEsitoAnnullo::Rifiutato;
}

// ------------------------------------------------------ printed receipts

std::vector<TPosizioneRicevuta> ImpaginaRicevute(
    const std::vector<std::pair<int, int>>& dimensioni) {
  // All values are millimetres.
  constexpr double kMargine = 5, kSpazio = 5, kDestra = 200, kFondo = 270, kCimaPagina = 6;
  std::vector<TPosizioneRicevuta> posizioni;
  if (dimensioni.empty()) return posizioni;
  // One height, chosen from the first picture's pixel height, is used for every receipt.
  const double altezza = dimensioni.front().second > 500 ? 120 : 80;
  const double riga = kAltezzaDidascalia + altezza;  // caption and picture
  int pagina = 0;
  double x = kMargine, cima = kMargine;
  for (const auto& [w, h] : dimensioni) {
    // The width keeps the aspect ratio: a 600x400 picture at 80 mm high is 120 mm wide. A height
    // of 0 or less gives a square.
    const double larghezza = h > 0 ? altezza * w / h : altezza;
    // The first picture of a row is always placed, even when it is wider than the row, so no empty
    // row is made.
    if (x > kMargine && x + larghezza > kDestra) {
      x = kMargine;
      cima += riga + kSpazio;
      // At 80 mm a row takes 84 mm, so rows start at 5, 94 and 183; the next would start at 272,
      // and 272+84 > 270 opens a new page.
      if (cima + riga > kFondo) {
        ++pagina;
        cima = kCimaPagina;
      }
    }
    // Y is the picture's top, below its caption.
    posizioni.push_back({pagina, x, cima + kAltezzaDidascalia, larghezza, altezza});
    x += larghezza + kSpazio;
  }
  return posizioni;
}

// ------------------------------------------------------ processed tickets

const char* TestoStato(TStatoSchedina stato) {
  switch (stato) {
    case TStatoSchedina::Convalidata:
      return "Convalidata";
    case TStatoSchedina::Annullata:
      return "Annullata";
    case TStatoSchedina::NonConvalidata:
      break;
  }
  // NonConvalidata, and any value outside the enumeration, gives this text.
  return "Non Convalidata";
}

}  // namespace calvendo::microgame
