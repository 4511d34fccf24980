/*
 * Reads the plain texts fetched from the program's online services. These are an index whose
 * section for this program and version gives download addresses, an update size and a SHA-256
 * digest; a version list naming the update file; and a list of coupons with contest, date and file
 * name. Lines end at CR, LF or CRLF, keys match without regard to ASCII case, and every file name
 * taken from these texts must pass NomeFileSicuro. TControlloRisposta scans a response piece by
 * piece for "not found".
 */
#include "online/Aggiornamenti.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "model/Codifica.h"
#include "model/Data.h"

namespace calvendo {

namespace {

constexpr std::string_view kNotFound = "not found";

char Minuscola(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

std::string Minuscolo(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = Minuscola(c);
  return r;
}

bool Spazio(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view Rifila(std::string_view s) {
  while (!s.empty() && Spazio(s.front())) s.remove_prefix(1);
  while (!s.empty() && Spazio(s.back())) s.remove_suffix(1);
  return s;
}

bool Cifre(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Plain digits only, with no sign or space, and the whole text must fit T; "007" reads as 7.
template <class T>
bool Numero(std::string_view s, T& valore) {
  if (!Cifre(s)) return false;
  const auto [fine, errore] = std::from_chars(s.data(), s.data() + s.size(), valore);
  return errore == std::errc() && fine == s.data() + s.size();
}

// Lower-case hex only; empty text passes, so callers check the length themselves.
bool Esadecimale(std::string_view s) {
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

// Adds a CR before each LF that lacks one: "a\nb\r\n" becomes "a\r\nb\r\n".
std::string ConvertiFineRiga(std::string_view testo) {
  std::string r;
  r.reserve(testo.size() + testo.size() / 16);
  for (std::size_t i = 0; i < testo.size(); ++i) {
    if (testo[i] == '\n' && (i == 0 || testo[i - 1] != '\r')) r += '\r';
    r += testo[i];
  }
  return r;
}

// A lone CR, a lone LF and a CRLF each end one line, so "a\r\n\nb" gives "a", "" and "b"; a final
// line ending adds no empty line.
std::vector<std::string> RigheTesto(std::string_view testo) {
  std::vector<std::string> righe;
  std::size_t inizio = 0;
  for (std::size_t i = 0; i < testo.size(); ++i) {
    if (testo[i] != '\r' && testo[i] != '\n') continue;
    righe.emplace_back(testo.substr(inizio, i - inizio));
    if (testo[i] == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n') ++i;
    inizio = i + 1;
  }
  if (inizio < testo.size()) righe.emplace_back(testo.substr(inizio));
  return righe;
}

// Trailing zeros, then a bare point, are dropped: 120 gives "1.2", 100 gives "1".
std::string TestoVersioneIndice(int numero) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d.%02d", numero / 100, numero % 100);
  std::string t = buf;
  while (t.back() == '0') t.pop_back();
  if (t.back() == '.') t.pop_back();
  return t;
}

std::string ChiaveSezioneIndice(const TArchiviInternet& a) {
  std::string chiave;
  for (char c : a.Programma + TestoVersioneIndice(a.NumeroVersione)) {
    if (c != ' ') chiave += Minuscola(c);
  }
  return chiave;
}

bool LeggiSezioneIndice(std::string_view testo, TArchiviInternet& a) {
  const std::vector<std::string> righe = RigheTesto(testo);
  const std::string chiave = ChiaveSezioneIndice(a);
  std::size_t r = 0;
  while (r < righe.size() && Minuscolo(righe[r]).find(chiave) == std::string::npos) ++r;
  if (r == righe.size()) return false;

  struct TCampo {
    std::string_view Chiave;
    std::optional<std::string> Valore;
  };
  std::array<TCampo, 6> campi{{{"campionatiurl=", {}},
                               {"archiviurl=", {}},
                               {"schedinaurl=", {}},
                               {"updateurl=", {}},
                               {"updatesize=", {}},
                               {"updatesha256=", {}}}};
  // Fields run up to the first empty line; a line of only spaces is not empty and just matches no
  // key.
  for (++r; r < righe.size() && !righe[r].empty(); ++r) {
    const std::string_view riga = righe[r];
    const std::string minuscola = Minuscolo(riga);
    for (TCampo& campo : campi) {
      // The first line for each key wins and later repeats are skipped; the value keeps its case
      // and is trimmed.
      if (campo.Valore || minuscola.compare(0, campo.Chiave.size(), campo.Chiave) != 0) continue;
      campo.Valore = std::string(Rifila(riga.substr(campo.Chiave.size())));
      break;
    }
  }

  a.CampionatiURL = campi[0].Valore.value_or("");
  a.ArchiviURL = campi[1].Valore.value_or("");
  a.SchedinaURL = campi[2].Valore.value_or("");
  a.UpdateURL = campi[3].Valore.value_or("");
  // A size that is missing, not all digits or beyond 64 bits leaves no size, not zero.
  a.DimensioneAggiornamento.reset();
  std::uint64_t dimensione = 0;
  if (campi[4].Valore && Numero(*campi[4].Valore, dimensione)) {
    a.DimensioneAggiornamento = dimensione;
  }
  const std::string digest = Minuscolo(campi[5].Valore.value_or(""));
  // Anything but exactly 64 hex digits leaves the digest empty.
  a.Sha256Aggiornamento = digest.size() == 64 && Esadecimale(digest) ? digest : "";
  // Size and digest alone do not make a section valid: at least one address is needed.
  return !a.CampionatiURL.empty() || !a.ArchiviURL.empty() || !a.SchedinaURL.empty() ||
         !a.UpdateURL.empty();
}

// Unlike the section key, spaces stay and the program type follows the version.
std::string ChiaveVersione(const TArchiviInternet& a) {
  return Minuscolo(a.Programma + TestoVersioneIndice(a.NumeroVersione) + a.TipoProgramma + "=");
}

std::string NomeFileAggiornamento(std::string_view testoVersione, const TArchiviInternet& a) {
  const std::string chiave = ChiaveVersione(a);
  for (const std::string& riga : RigheTesto(testoVersione)) {
    const std::size_t p = Minuscolo(riga).find(chiave);
    if (p == std::string::npos) continue;
    // Only the first line holding the key is used; an unsafe name there gives an empty result
    // rather than a later line.
    const std::string nome(Rifila(std::string_view(riga).substr(p + chiave.size())));
    return NomeFileSicuro(nome) ? nome : std::string();
  }
  return {};
}

// The three digits before the first point become the version: "x122.zip" gives "1.22", "x100.zip"
// gives "1.0".
std::string VersioneDisponibile(std::string_view nomeFile) {
  const std::size_t punto = nomeFile.find('.');
  if (punto == std::string_view::npos || punto < 3) return {};
  const std::string_view tre = nomeFile.substr(punto - 3, 3);
  if (!Cifre(tre)) return {};
  std::string v{tre[0], '.', tre[1], tre[2]};
  if (v.find("00") != std::string::npos) v.erase(3, 1);
  return v;
}

// Versions compare as text, character by character, so "1.22" comes before "1.3"; an empty one is
// never newer.
bool AggiornamentoDisponibile(std::string_view attuale, std::string_view disponibile) {
  return !disponibile.empty() && attuale < disponibile;
}

bool NomeFileSicuro(std::string_view nome) {
  if (nome.empty() || nome == "." || nome == "..") return false;
  for (char c : nome) {
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

// Day, month and year are split at '/', '-' or '.', even mixed; a two-digit year means 20yy, so
// "5-3.24" is 5 March 2024. A fourth part, an empty or non-digit part, or a day the month lacks
// gives no date.
std::optional<double> LeggiDataUtente(std::string_view testo) {
  std::array<std::string_view, 3> parti;
  std::size_t n = 0;
  std::size_t inizio = 0;
  for (std::size_t i = 0; i <= testo.size(); ++i) {
    if (i < testo.size() && testo[i] != '/' && testo[i] != '-' && testo[i] != '.') continue;
    if (n == parti.size()) return std::nullopt;
    parti[n++] = testo.substr(inizio, i - inizio);
    inizio = i + 1;
  }
  if (n != 3) return std::nullopt;
  unsigned giorno = 0;
  unsigned mese = 0;
  int anno = 0;
  if (parti[0].size() > 2 || parti[1].size() > 2 ||
      (parti[2].size() != 2 && parti[2].size() != 4) || !Numero(parti[0], giorno) ||
      !Numero(parti[1], mese) || !Numero(parti[2], anno)) {
    return std::nullopt;
  }
  if (parti[2].size() == 2) anno += 2000;
  if (anno < 1900 || mese < 1 || mese > 12 || giorno < 1 || giorno > 31) return std::nullopt;
  const double data = DataDaGiorno(anno, mese, giorno);
  const TGiorno g = GiornoDaData(data);
  if (g.Anno != anno || g.Mese != mese || g.Giorno != giorno) return std::nullopt;  // 31/04
  return data;
}

// Each non-blank line of the Windows-1252 text is one coupon: the contest in its first three
// characters, spaces ignored; the date from the first non-space after the fourth character up to
// the next space; the trimmed rest as file name. One bad line fails the whole list, leaving lista
// unchanged and errore naming its line, blank lines counted.
bool LeggiListaSchedine(std::string_view testo, std::vector<TSchedinaInternet>& lista,
                        std::string* errore) {
  const std::string utf8 = Cp1252ToUtf8(testo);
  std::vector<TSchedinaInternet> letta;
  const std::vector<std::string> righe = RigheTesto(utf8);
  for (std::size_t r = 0; r < righe.size(); ++r) {
    const std::string_view riga = righe[r];
    if (Rifila(riga).empty()) continue;
    auto sbagliata = [&] {
      if (errore != nullptr) *errore = "riga " + std::to_string(r + 1) + ": " + std::string(riga);
      return false;
    };
    TSchedinaInternet s;
    std::string numero;
    for (char c : riga.substr(0, 3)) {
      if (c != ' ') numero += c;
    }
    if (riga.size() < 5 || !Numero(numero, s.Concorso)) return sbagliata();
    const std::string_view resto = Rifila(riga.substr(4));
    std::size_t spazio = 0;
    while (spazio < resto.size() && !Spazio(resto[spazio])) ++spazio;
    s.Data = std::string(resto.substr(0, spazio));
    s.NomeFile = std::string(Rifila(resto.substr(spazio)));
    const std::optional<double> data = LeggiDataUtente(s.Data);
    if (!data || !NomeFileSicuro(s.NomeFile)) return sbagliata();
    s.DataNumero = *data;
    letta.push_back(std::move(s));
  }
  lista = std::move(letta);
  return true;
}

// byte_ counts every byte, even after a match. The last eight lower-cased bytes are carried in
// coda_ to the front of the next piece, one fewer than "not found" has, so a match split over two
// pieces is still found.
void TControlloRisposta::Aggiungi(std::string_view pezzo) {
  byte_ += pezzo.size();
  if (trovato_ || pezzo.empty()) return;
  // The words may start in the last bytes of the previous piece.
  std::string finestra = coda_;
  finestra += Minuscolo(pezzo);
  trovato_ = finestra.find(kNotFound) != std::string::npos;
  const std::size_t tenuti = kNotFound.size() - 1;
  coda_ = finestra.size() > tenuti ? finestra.substr(finestra.size() - tenuti) : finestra;
}

bool RispostaValida(std::string_view corpo) {
  TControlloRisposta c;
  c.Aggiungi(corpo);
  return c.Valida();
}

}  // namespace calvendo
