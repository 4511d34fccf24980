/*
 * Writes a range of archive contests to a text, column, CSV or Excel file, with the format chosen
 * from the file extension. Every format but Excel streams rows through SalvaInSicurezza. The
 * workbook is built by libxlsxwriter in a temporary file, read back whole and saved the same way.
 * The range comes from IntervalloConcorsi and is clipped again on export.
 */
#include "archive/EsportaArchivio.h"

#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "model/Colonna.h"
#include "model/FileBinario.h"

namespace calvendo {

namespace {

std::string Minuscolo(std::string s) {
  // The unsigned char cast keeps tolower defined for bytes above 127.
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

bool ScriviTesto(TFileBinario& f, const std::string& testo) {
  // Empty text counts as written without calling Scrivi.
  return testo.empty() || f.Scrivi(testo.data(), testo.size());
}

// A CSV field, quoted when it holds the separator, a quote or a line end.
std::string CampoCsv(const std::string& t) {
  if (t.find_first_of(";\"\n") == std::string::npos) return t;
  std::string r = "\"";
  for (char ch : t) {
    // A quote inside the field is doubled: a;"b becomes "a;""b".
    if (ch == '"') r += '"';
    r += ch;
  }
  return r + '"';
}

// The column text without its last blank, for the spreadsheets' cells.
std::string CellaColonna(const T_Concorso& c) {
  std::string t = TestoColonnaConcorso(c);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// The workbook goes to a private temporary file first (the library writes
// it in one go at the end), then through the safe save to its place.
bool ScriviXlsx(const T_ArchivioColonne& archivio, TIntervalloConcorsi intervallo,
                const std::filesystem::path& file, std::string* errore) {
  static std::atomic<int> contatore{0};
  std::error_code ec;
  const std::filesystem::path temporaneo =
      std::filesystem::temp_directory_path(ec) / ("calvendo-esporta-" + std::to_string(::getpid()) +
                                                  "-" + std::to_string(contatore++) + ".xlsx");
  if (ec) {
    if (errore != nullptr) *errore = "cartella temporanea non disponibile: " + ec.message();
    return false;
  }
  lxw_workbook* libro = workbook_new(temporaneo.c_str());
  if (libro == nullptr) {
    if (errore != nullptr) *errore = "impossibile creare " + temporaneo.string();
    return false;
  }
  lxw_worksheet* foglio = workbook_add_worksheet(libro, "Archivio");
  bool ok = foglio != nullptr;
  lxw_format* grassetto = workbook_add_format(libro);
  format_set_bold(grassetto);
  const char* const intestazioni[] = {"Stagione", "Concorso", "Colonna"};
  for (lxw_col_t k = 0; ok && k < 3; ++k) {
    // Row 0 holds the bold headers, so contest rows start at 1.
    ok = worksheet_write_string(foglio, 0, k, intestazioni[k], grassetto) == LXW_NO_ERROR;
  }
  for (int i = intervallo.Primo; ok && i <= intervallo.Ultimo; ++i) {
    const T_Concorso& c = archivio.Concorso(i);
    // With Primo at 10, contest 10 goes on row 1 and contest 11 on row 2.
    const auto riga = static_cast<lxw_row_t>(i - intervallo.Primo + 1);
    const std::string colonna = CellaColonna(c);
    ok = worksheet_write_number(foglio, riga, 0, c.Anno(), nullptr) == LXW_NO_ERROR &&
         worksheet_write_number(foglio, riga, 1, c.Numero, nullptr) == LXW_NO_ERROR &&
         worksheet_write_string(foglio, riga, 2, colonna.c_str(), nullptr) == LXW_NO_ERROR;
  }
  // Column C, which holds the column text, is widened to 24 characters.
  if (ok) worksheet_set_column(foglio, 2, 2, 24, nullptr);
  const lxw_error chiusura = workbook_close(libro);  // writes and frees in any case
  ok = ok && chiusura == LXW_NO_ERROR;
  std::string byte;
  if (ok) {
    std::ifstream in(temporaneo, std::ios::binary);
    byte.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty read-back counts as a failure, as does a bad stream.
    ok = !in.bad() && !byte.empty();
  }
  // The temporary file is removed whether or not the workbook was written.
  std::filesystem::remove(temporaneo, ec);
  if (!ok) {
    if (errore != nullptr) *errore = "impossibile scrivere la cartella di lavoro Excel";
    return false;
  }
  return SalvaInSicurezza(
      file, [&](TFileBinario& f) { return ScriviTesto(f, byte); }, errore);
}

}  // namespace

std::optional<TFormatoEsportazione> FormatoDaNome(const std::filesystem::path& file) {
  // Case does not matter: ".TXT" and ".txt" both give Testo, and any other extension gives
  // nullopt.
  const std::string ext = Minuscolo(file.extension().string());
  if (ext == ".txt") return TFormatoEsportazione::Testo;
  if (ext == ".bcl") return TFormatoEsportazione::Colonne;
  if (ext == ".xlsx") return TFormatoEsportazione::Excel;
  if (ext == ".csv") return TFormatoEsportazione::Csv;
  return std::nullopt;
}

TIntervalloConcorsi IntervalloConcorsi(const T_ArchivioColonne& archivio, int annoPrimo,
                                       int numeroPrimo, int annoUltimo, int numeroUltimo) {
  TIntervalloConcorsi r;
  r.Primo = archivio.PosizioneConcorso(annoPrimo, numeroPrimo);
  // The last index is clipped to the archive. With 3 contests and nothing at or after the last
  // pair, PosizioneConcorso gives 3 and Ultimo becomes 2. An empty archive gives Primo 0 and
  // Ultimo -1, an empty range.
  r.Ultimo = std::min(archivio.PosizioneConcorso(annoUltimo, numeroUltimo),
                      archivio.NumeroDiConcorsi() - 1);
  return r;
}

std::string TestoColonnaConcorso(const T_Concorso& c) {
  std::string t = ColonnaToStr(c.Colonna) + " ";
  for (int partita = 1; partita <= 3; ++partita) {
    const T_PartitaConcorso& p = c.Schedina[20 + partita];
    // Matches without goals add nothing, so the text may be just the column and one blank.
    if (!p.GolPresenti) continue;
    t += NomiRisultati[static_cast<std::size_t>(CodiceRisultato(p.GolCasa, p.GolFuori))];
    t += ' ';
  }
  return t;
}

std::string RigaEsportazione(const T_Concorso& c) {
  return "Stagione : " + std::to_string(c.Anno()) + "  Concorso Nº" + std::to_string(c.Numero) +
         " : " + TestoColonnaConcorso(c);
}

bool EsportaConcorsi(const T_ArchivioColonne& archivio, TIntervalloConcorsi intervallo,
                     TFormatoEsportazione formato, const std::filesystem::path& file,
                     std::string* errore) {
  // Clipping again lets any range be passed. When Primo is above Ultimo no contest is written,
  // though the CSV header still goes out.
  intervallo.Primo = std::max(intervallo.Primo, 0);
  intervallo.Ultimo = std::min(intervallo.Ultimo, archivio.NumeroDiConcorsi() - 1);
  // Excel is handled apart because the library writes its own file.
  if (formato == TFormatoEsportazione::Excel) {
    return ScriviXlsx(archivio, intervallo, file, errore);
  }
  return SalvaInSicurezza(
      file,
      [&](TFileBinario& f) {
        if (formato == TFormatoEsportazione::Csv &&
            !ScriviTesto(f, "Stagione;Concorso;Colonna\n")) {
          return false;
        }
        for (int i = intervallo.Primo; i <= intervallo.Ultimo; ++i) {
          const T_Concorso& c = archivio.Concorso(i);
          bool ok = true;
          switch (formato) {
            case TFormatoEsportazione::Testo:
              ok = ScriviTesto(f, RigaEsportazione(c) + "\n");
              break;
            case TFormatoEsportazione::Colonne:
              // Each contest's winning column goes out in its binary form, the same way Esporta
              // writes it.
              ok = f.Scrivi(c.Colonna);
              break;
            case TFormatoEsportazione::Csv:
              ok = ScriviTesto(f, std::to_string(c.Anno()) + ";" + std::to_string(c.Numero) + ";" +
                                      CampoCsv(CellaColonna(c)) + "\n");
              break;
            // Never reached for Excel, which returned above; listed so the switch names every
            // format.
            case TFormatoEsportazione::Excel:
              break;
          }
          if (!ok) return false;
        }
        return true;
      },
      errore);
}

}  // namespace calvendo
