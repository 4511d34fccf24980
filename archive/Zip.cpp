/*
 * Turns libzip error codes into Italian text and builds a zip archive entirely in memory. The
 * overloads in the anonymous namespace take the code out of a zip_error_t or a zip_t and hand it
 * to the public int version. Errore stores the reason, when asked for, and returns false, so each
 * failure ends in one line. CreaZipInMemoria opens a zip over an empty buffer source, adds each
 * entry, closes the zip so that it writes into that source, then reads the source back into the
 * output string.
 */
#include "archive/Zip.h"

#include <zip.h>

#include <cstdio>
#include <ctime>

namespace calvendo {

namespace {

// Writes the reason only when the caller passed somewhere to put it; the result is always false.
bool Errore(std::string* errore, std::string testo) {
  if (errore != nullptr) *errore = std::move(testo);
  return false;
}

// The Italian text of an error code, for these overloads too.
using ::calvendo::TestoErroreZip;

std::string TestoErroreZip(zip_error_t* e) {
  return TestoErroreZip(zip_error_code_zip(e));
}
std::string TestoErroreZip(zip_t* z) {
  return TestoErroreZip(zip_get_error(z));
}

}  // namespace

std::string TestoErroreZip(int codice) {
  switch (codice) {
    case ZIP_ER_NOZIP:
      return "non è un file zip";
    case ZIP_ER_INCONS:
      return "struttura del file zip incoerente";
    case ZIP_ER_CRC:
      return "i dati non corrispondono al loro codice di controllo (CRC)";
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
      return "dati compressi danneggiati";
    case ZIP_ER_EOF:
      return "il file finisce prima del previsto";
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
      return "errore di lettura";
    case ZIP_ER_OPEN:
    case ZIP_ER_NOENT:
      return "impossibile aprire il file";
    case ZIP_ER_MEMORY:
      return "memoria insufficiente";
    case ZIP_ER_COMPNOTSUPP:
      return "metodo di compressione non supportato";
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
      return "file cifrato o protetto da password";
    // Codes with no Italian text fall back to libzip's own message, taken from a temporary
    // zip_error_t that must be finalised afterwards.
    default: {
      zip_error_t e;
      zip_error_init_with_code(&e, codice);
      std::string t = std::string("errore zip: ") + zip_error_strerror(&e);
      zip_error_fini(&e);
      return t;
    }
  }
}

bool CreaZipInMemoria(const std::vector<TVoceZip>& voci, std::string& zipByte,
                      std::string* errore) {
  zip_error_t e;
  zip_error_init(&e);
  zip_source_t* memoria = zip_source_buffer_create(nullptr, 0, 0, &e);
  if (memoria == nullptr) {
    const std::string t = TestoErroreZip(&e);
    zip_error_fini(&e);
    return Errore(errore, t);
  }
  zip_source_keep(memoria);  // it outlives the zip written into it
  zip_t* z = zip_open_from_source(memoria, ZIP_TRUNCATE, &e);
  if (z == nullptr) {
    const std::string t = TestoErroreZip(&e);
    zip_error_fini(&e);
    zip_source_free(memoria);
    return Errore(errore, t);
  }
  zip_error_fini(&e);
  bool ok = true;
  const std::time_t adesso = std::time(nullptr);
  for (const TVoceZip& v : voci) {
    // With 0 as the last argument libzip neither copies nor frees these bytes, so voci must stay
    // alive until zip_close, which reads them.
    zip_source_t* dati = zip_source_buffer(z, v.Byte.data(), v.Byte.size(), 0);
    if (dati == nullptr) {
      ok = false;
      break;
    }
    const zip_int64_t indice = zip_file_add(z, v.Nome.c_str(), dati, ZIP_FL_ENC_UTF_8);
    if (indice < 0) {
      // A failed zip_file_add leaves the source with the caller, so it is freed here; after a
      // successful add the zip owns it.
      zip_source_free(dati);
      ok = false;
      break;
    }
    zip_file_set_mtime(z, static_cast<zip_uint64_t>(indice), adesso, 0);
  }
  // The reason is read from z before zip_discard frees it.
  std::string motivo = ok ? "" : TestoErroreZip(z);
  if (!ok) {
    zip_discard(z);
  } else if (zip_close(z) != 0) {
    motivo = TestoErroreZip(z);
    zip_discard(z);
    ok = false;
  }
  // After zip_close the written bytes are in memoria; its size comes from seeking to the end and
  // telling, then the bytes are read back from the start, and a size of zero counts as a failure.
  if (ok && zip_source_open(memoria) == 0) {
    zip_source_seek(memoria, 0, SEEK_END);
    const zip_int64_t n = zip_source_tell(memoria);
    zip_source_seek(memoria, 0, SEEK_SET);
    zipByte.assign(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    ok = n > 0 && zip_source_read(memoria, zipByte.data(), static_cast<zip_uint64_t>(n)) == n;
    zip_source_close(memoria);
    if (!ok) motivo = "impossibile comporre il file zip in memoria";
  } else if (ok) {
    ok = false;
    motivo = "impossibile comporre il file zip in memoria";
  }
  // Drops the reference taken by zip_source_keep, whichever way the function got here.
  zip_source_free(memoria);
  return ok ? true : Errore(errore, motivo);
}

}  // namespace calvendo
