/*
 * Reads and writes the ticket's binary records on an open TFileBinario, each reader filling a
 * local copy and handing it out only after the read and its checks succeed. The ticket file is a
 * contest number followed by the ticket, saved through SalvaInSicurezza and loaded with a reason
 * for each failure. The stored last ticket's contest number decides whether closing saves silently
 * or asks. The grid helpers parse cell texts into numbers, put percentage rows right and turn
 * numbers back into text. The name helpers build upper-case UTF-8 match texts and write chosen
 * texts back.
 */
#include "document/Schedina.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <utility>

#include "championships/SelezioneIncontri.h"
#include "model/Codifica.h"

namespace calvendo {

// ---------------------------------------------------------------------------
// Records

namespace {

// A text longer than its 30 bytes can only come from a damaged file.
bool NomiIntegri(const T_Schedina& s) {
  // Every entry of the ticket is checked, including those at positions without a match.
  return std::all_of(s.begin(), s.end(), [](const TPartitaSchedina& p) {
    return p.SquadraCasa.Lunghezza <= kCaratteriSquadra &&
           p.SquadraFuoriCasa.Lunghezza <= kCaratteriSquadra;
  });
}

}  // namespace

bool ScriviNumeroConcorso(TFileBinario& f, std::int32_t numero) {
  return f.Scrivi(numero);
}

bool LeggiNumeroConcorso(TFileBinario& f, std::int32_t& numero) {
  // Reads into a local so that numero stays untouched on a short or failed read.
  std::int32_t letto = 0;
  if (!f.Leggi(letto)) return false;
  numero = letto;
  return true;
}

bool ScriviSchedina(TFileBinario& f, const T_Schedina& schedina) {
  return f.Scrivi(schedina);
}

bool LeggiSchedina(TFileBinario& f, T_Schedina& schedina) {
  T_Schedina letta;
  // The whole record is read before the names are checked; failing either step leaves schedina
  // unchanged.
  if (!f.Leggi(letta) || !NomiIntegri(letta)) return false;
  schedina = letta;
  return true;
}

bool ScriviPronostico(TFileBinario& f, const T_Colonna& pronostico) {
  return f.Scrivi(pronostico);
}

bool LeggiPronostico(TFileBinario& f, T_Colonna& pronostico) {
  T_Colonna letto;
  if (!f.Leggi(letto)) return false;
  // Any non-zero mask where no match is placed is rejected, and up to position 20 so is any mask
  // above 7.
  for (int pos = 1; pos <= kNumeroPosizioni; ++pos) {
    const unsigned m = letto.Maschera(pos);
    if (!PosizioneConPartita(pos) && m != 0) return false;
    if (pos <= 20 && m > 7) return false;
  }
  pronostico = letto;
  return true;
}

bool ScriviValori(TFileBinario& f, const T_Valori& valori) {
  return f.Scrivi(valori);
}

bool LeggiValori(TFileBinario& f, T_Valori& valori) {
  T_Valori letti;
  if (!f.Leggi(letti)) return false;
  valori = letti;
  return true;
}

// ---------------------------------------------------------------------------
// Ticket file

bool SalvaFileSchedina(const std::filesystem::path& nome, std::int32_t numeroConcorso,
                       const T_Schedina& schedina, std::string* errore) {
  return SalvaInSicurezza(
      nome,
      [&](TFileBinario& f) {
        return ScriviNumeroConcorso(f, numeroConcorso) && ScriviSchedina(f, schedina);
      },
      errore);
}

bool CaricaFileSchedina(const std::filesystem::path& nome, std::int32_t& numeroConcorso,
                        T_Schedina& schedina, std::string* errore) {
  // Records the reason when the caller asked for one and answers false, so each failure below is a
  // single return.
  auto fallisci = [&](const std::string& motivo) {
    if (errore != nullptr) *errore = motivo;
    return false;
  };
  TFileBinario f;
  if (!f.Apri(nome, TFileBinario::Modo::Lettura)) {
    return fallisci("impossibile aprire " + nome.string());
  }
  std::int32_t numero = 0;
  T_Schedina letta;
  // ErroreLettura tells a failed read from a file that simply ended early, so the two cases get
  // different messages.
  if (!LeggiNumeroConcorso(f, numero) || !f.Leggi(letta)) {
    return fallisci(f.ErroreLettura() ? "errore di lettura su " + nome.string()
                                      : nome.string() + " è troppo corto per una schedina");
  }
  if (!NomiIntegri(letta)) {
    return fallisci(nome.string() + " è danneggiato: nome di squadra troppo lungo");
  }
  // The outputs are assigned only here, after every check has passed.
  numeroConcorso = numero;
  schedina = letta;
  return true;
}

// ---------------------------------------------------------------------------
// Last ticket

std::filesystem::path PercorsoUltimaSchedina(const TCartelle& cartelle) {
  return cartelle.Schedine / kNomeUltimaSchedina;
}

std::optional<std::int32_t> ConcorsoUltimaSchedina(const std::filesystem::path& nome) {
  // With an error_code, a failing existence query reports through ec instead of throwing; it
  // answers nothing, unlike a missing file, which answers 0.
  std::error_code ec;
  const bool esiste = std::filesystem::exists(nome, ec);
  if (ec) return std::nullopt;
  if (!esiste) return 0;
  TFileBinario f;
  if (!f.Apri(nome, TFileBinario::Modo::Lettura)) return std::nullopt;
  std::int32_t numero = 0;
  if (LeggiNumeroConcorso(f, numero)) return numero;
  // A file too short to hold a contest number is no ticket to protect.
  if (f.ErroreLettura()) return std::nullopt;
  return 0;
}

TAzioneUltimaSchedina AzioneUltimaSchedina(const std::filesystem::path& nome,
                                           std::int32_t numeroConcorso) {
  // E.g. stored 12: contest 12 or 13 saves and 11 asks; a missing file reads as 0, so any contest
  // from 0 up saves; an unreadable file leaves it alone.
  const auto memorizzato = ConcorsoUltimaSchedina(nome);
  if (!memorizzato) return TAzioneUltimaSchedina::Nessuna;
  return numeroConcorso >= *memorizzato ? TAzioneUltimaSchedina::Salva
                                        : TAzioneUltimaSchedina::Chiedi;
}

// ---------------------------------------------------------------------------
// Percentages and values

namespace {

// Drops leading and trailing bytes up to the space character (controls and blanks); bytes from
// 0x80 up compare above it and stay.
std::string_view Rifila(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

std::optional<std::int32_t> NumeroIntero(std::string_view testo) {
  std::string_view t = Rifila(testo);
  // One leading '+' is removed because from_chars accepts only '-'; " +12 " gives 12.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return std::nullopt;
  std::int32_t n = 0;
  const auto [fine, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  // Text left after the number, or a value beyond 32 bits, fails: "12a" and "99999999999" both
  // give nothing.
  if (ec != std::errc{} || fine != t.data() + t.size()) return std::nullopt;
  return n;
}

std::string TestoCella(std::int32_t n) {
  // Zero shows as an empty cell, the reverse of an empty cell reading 0.
  return n == 0 ? std::string() : std::to_string(n);
}

std::int32_t Percentuale(std::string_view testo) {
  // Negative numbers count 0, like invalid text.
  return std::max<std::int32_t>(NumeroCella(testo), 0);
}

}  // namespace

std::int32_t NumeroCella(std::string_view testo) {
  return NumeroIntero(testo).value_or(0);
}

TValoreSegni CorreggiRigaPercentuali(TRigaCelle& riga) {
  std::int32_t p1 = Percentuale(riga.Segno1);
  std::int32_t pX = Percentuale(riga.SegnoX);
  // c2 only takes part in the zero-sum test; "2" is always recomputed from the other two.
  const std::int32_t c2 = Percentuale(riga.Segno2);
  // Each is at most 3 digits in the editor, but a pasted text may be anything:
  // add in 64 bits.
  if (std::int64_t{p1} + pX + c2 <= 0) {
    riga = TRigaCelle{};
    return TValoreSegni{};
  }
  if (p1 > 100) {
    p1 = 100;
    riga.Segno1 = "100";
  }
  // E.g. cells 70, 50, 9: X becomes 30, then 2 becomes 0 and its cell is emptied, giving 70, 30,
  // 0. Cells empty, empty, 40 give 0, 0, 100, with "2" rewritten as 100.
  if (std::int64_t{p1} + pX > 100) {
    pX = 100 - p1;
    riga.SegnoX = TestoCella(pX);
  }
  // After the two cuts, p1 + pX is at most 100, so p2 is never negative.
  const std::int32_t p2 = 100 - p1 - pX;
  riga.Segno2 = TestoCella(p2);
  return TValoreSegni{p1, pX, p2};
}

T_Valori LeggiPercentuali(TCelleGriglia& celle) {
  T_Valori v{};
  // Each grid row is corrected in place, so after reading, the editor shows the put-right cells.
  for (int r = 0; r < kPartiteSegni; ++r) {
    v[static_cast<std::size_t>(PosizioneDiPartita(r + 1))] =
        CorreggiRigaPercentuali(celle[static_cast<std::size_t>(r)]);
  }
  return v;
}

T_Valori LeggiValoriCelle(const TCelleGriglia& celle) {
  T_Valori v{};
  for (int r = 0; r < kPartiteSegni; ++r) {
    const TRigaCelle& c = celle[static_cast<std::size_t>(r)];
    // Numbers are taken as typed, negatives included; only unreadable cells become 0.
    v[static_cast<std::size_t>(PosizioneDiPartita(r + 1))] =
        TValoreSegni{NumeroCella(c.Segno1), NumeroCella(c.SegnoX), NumeroCella(c.Segno2)};
  }
  return v;
}

TCelleGriglia CelleDaValori(const T_Valori& valori) {
  TCelleGriglia celle;
  for (int r = 0; r < kPartiteSegni; ++r) {
    const TValoreSegni& e = valori[static_cast<std::size_t>(PosizioneDiPartita(r + 1))];
    celle[static_cast<std::size_t>(r)] =
        TRigaCelle{TestoCella(e.Segno1), TestoCella(e.SegnoX), TestoCella(e.Segno2)};
  }
  return celle;
}

bool ValoriCompleti(const T_Valori& valori) {
  for (int m = 1; m <= kPartiteSegni; ++m) {
    const TValoreSegni& e = valori[static_cast<std::size_t>(PosizioneDiPartita(m))];
    // One non-zero number among the three is enough for a match.
    if (e.Segno1 == 0 && e.SegnoX == 0 && e.Segno2 == 0) return false;
  }
  return true;
}

bool PronosticoGlobaleCompleto(const T_Colonna& pronostico, int lunghezza) {
  const int n1 = PartiteSezione(pronostico, 1);
  const int n2 = PartiteSezione(pronostico, 2);
  const int n3 = PartiteSezione(pronostico, 3);
  return n1 >= 3 && n2 >= 3 && n3 >= 1 && n1 + n2 + n3 >= lunghezza;
}

bool TastoAmmesso(char tasto, std::size_t caratteriNellaCella, std::size_t maxCaratteri) {
  switch (tasto) {
    case '\b':
    case '\t':
    case '\x1b':
    case '-':
    case '.':
      return true;
    default:
      // Only digits are limited by the cell's length; '-' and '.' pass at any length, and the text
      // is judged later when NumeroCella parses it.
      return tasto >= '0' && tasto <= '9' && caratteriNellaCella < maxCaratteri;
  }
}

std::optional<std::int32_t> NumeroConcorsoDaTesto(std::string_view testo) {
  // Same parsing as a cell, but an invalid text gives nothing instead of 0.
  return NumeroIntero(testo);
}

// ---------------------------------------------------------------------------
// Team names

namespace {

// Upper case of one Windows-1252 byte, letters with accents included.
char Maiuscola(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
  // Windows-1252 lower-case accented letters from 0xE0 to 0xFE sit 32 above their capitals; 0xF7
  // is left out because it is not a letter.
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 32);
  switch (b) {
    case 0x9A:
      return static_cast<char>(0x8A);  // š
    case 0x9C:
      return static_cast<char>(0x8C);  // œ
    case 0x9E:
      return static_cast<char>(0x8E);  // ž
    case 0xFF:
      return static_cast<char>(0x9F);  // ÿ
    default:
      return c;
  }
}

// The stored bytes of a name, trimmed.
std::string_view Nome(const TTestoCorto<30>& t) {
  // The length is capped at 30, so a damaged length byte cannot reach past the stored characters.
  return Rifila(std::string_view(t.Caratteri, std::min<std::size_t>(t.Lunghezza, 30)));
}

}  // namespace

std::vector<std::string> TestiIncontri(const T_Schedina& schedina) {
  std::vector<std::string> testi;
  for (int m = 1; m <= kNumeroPartite; ++m) {
    const TPartitaSchedina& p = PartitaSchedina(schedina, m);
    const std::string_view casa = Nome(p.SquadraCasa);
    const std::string_view fuori = Nome(p.SquadraFuoriCasa);
    // Matches with a missing name are skipped, so a text's index in the result need not equal its
    // match number.
    if (casa.empty() || fuori.empty()) continue;
    std::string cp(casa);
    cp += '-';
    cp += fuori;
    // Upper case is applied to the Windows-1252 bytes before the conversion, because Maiuscola
    // maps single bytes and would not handle UTF-8 sequences.
    std::transform(cp.begin(), cp.end(), cp.begin(), Maiuscola);
    testi.push_back(Cp1252ToUtf8(cp));
  }
  return testi;
}

void ImpostaIncontri(T_Schedina& schedina, const std::vector<std::string>& incontri) {
  for (int m = 1; m <= kNumeroPartite; ++m) {
    TPartitaSchedina& p = PartitaSchedina(schedina, m);
    // Each match is cleared first, so matches without a text end up empty.
    p = TPartitaSchedina{};
    if (static_cast<std::size_t>(m) > incontri.size()) continue;
    const std::string_view t = incontri[static_cast<std::size_t>(m - 1)];
    // Split at the first '-': "A-B-C" gives home "A" and away "B-C"; a text with no '-' becomes
    // the home name with an empty away name.
    const std::size_t trattino = t.find('-');
    p.SquadraCasa.Imposta(t.substr(0, trattino));
    if (trattino != std::string_view::npos) p.SquadraFuoriCasa.Imposta(t.substr(trattino + 1));
  }
}

void ImpostaIncontriPerSerie(T_Schedina& schedina,
                             std::span<const std::vector<std::string>> serie) {
  std::vector<std::string> incontri;
  // The first two lists keep the order they were given in.
  for (std::size_t c = 0; c < serie.size() && c < 2; ++c) {
    incontri.insert(incontri.end(), serie[c].begin(), serie[c].end());
  }
  // Section 3 takes the lower championships as one list.
  std::vector<std::string> altre;
  for (std::size_t c = 2; c < serie.size(); ++c) {
    altre.insert(altre.end(), serie[c].begin(), serie[c].end());
  }
  // E.g. four lists of 5, 4, 3 and 3 texts: matches 1-9 come from the first two lists, and matches
  // 10-15 from the last two after sorting.
  OrdinaIncontri(altre);
  incontri.insert(incontri.end(), altre.begin(), altre.end());
  ImpostaIncontri(schedina, incontri);
}

void ScambiaNomiPartite(T_Schedina& schedina, int partitaA, int partitaB) {
  // Whole entries are swapped, so both names move together with all their stored bytes.
  std::swap(PartitaSchedina(schedina, partitaA), PartitaSchedina(schedina, partitaB));
}

}  // namespace calvendo
