/*
 * Holds what every condition shares. The links and super links come from the owning manager, and
 * the extended name is built from a path. The record head and the user's settings are written,
 * read and copied here.
 */
#include "conditions/CondCommon.h"

#include "conditions/Gestore.h"
#include "model/Codifica.h"

namespace calvendo {

T_Cond_Common::T_Cond_Common(T_GestoreCondizionamenti& gestore, std::uint8_t codice,
                             std::string nome)
    : Codice(codice), Nome(std::move(nome)), gestore_(&gestore) {}

T_Link_Common* T_Cond_Common::LocLink() const {
  return gestore_->Link();
}

T_GestoreSuperlink_Common* T_Cond_Common::LocGestoreSuperLink() const {
  return gestore_->SuperLink();
}

namespace {

// The first n characters of a UTF-8 text.
std::string Taglia(const std::string& s, std::size_t n) {
  // Each lead byte announces a sequence of 1 to 4 bytes. min keeps a sequence cut short at the end
  // within the text.
  std::size_t i = 0, caratteri = 0;
  while (i < s.size() && caratteri < n) {
    const auto b = static_cast<unsigned char>(s[i]);
    i += b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    ++caratteri;
  }
  return s.substr(0, std::min(i, s.size()));
}

}  // namespace

void T_Cond_Common::ImpostaNomeEsteso(std::string_view path) {
  // Path + "\" + Nome cut to 255 characters, without its first character: an
  // empty path leaves the bare name.
  const std::string pieno = Taglia(std::string(path) + "\\" + Nome, 255);
  // At most 254 characters remain, since the cut to 255 comes before the first character is
  // dropped.
  NomeEsteso = pieno.substr(1);
}

bool T_Cond_Common::Salva(TFileBinario& f) const {
  const std::uint8_t attivo = Attivo ? 1 : 0;
  return f.Scrivi(Codice) && f.Scrivi(attivo);
}

bool T_Cond_Common::Carica(TFileBinario& f) {
  // Salva writes the code byte, but the caller has read it before this runs. Any non-zero byte
  // reads as Attivo.
  std::uint8_t attivo = 0;
  if (!f.Leggi(attivo)) return false;
  Attivo = attivo != 0;
  return true;
}

void T_Cond_Common::Copia(const T_Cond_Common& s) {
  Utilizzato = s.Utilizzato;
  Attivo = s.Attivo;
  Codice = s.Codice;
  Nome = s.Nome;
  NomeEsteso = s.NomeEsteso;
  Selezionato = s.Selezionato;
  gestore_ = s.gestore_;
}

}  // namespace calvendo
