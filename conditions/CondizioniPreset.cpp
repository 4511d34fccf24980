#include "conditions/CondizioniPreset.h"

#include <algorithm>
#include <string>

#include "archive/ArchivioColonne.h"
#include "conditions/Gestore.h"
#include "conditions/Link.h"
#include "model/Codifica.h"
#include "model/Versione.h"

namespace calvendo {

namespace {

namespace fs = std::filesystem;

// Library loads under way on this thread. A preset created while its
// library is being read (a damaged file naming code 15, directly or inside a
// group's record) does not read the library again: that would never end.
thread_local int caricamentiInCorso = 0;

struct TCaricamento {
  TCaricamento() { ++caricamentiInCorso; }
  ~TCaricamento() { --caricamentiInCorso; }
  TCaricamento(const TCaricamento&) = delete;
  TCaricamento& operator=(const TCaricamento&) = delete;
};

// The first n characters of a UTF-8 text.
std::string Taglia(const std::string& s, std::size_t n) {
  std::size_t i = 0, caratteri = 0;
  while (i < s.size() && caratteri < n) {
    const auto b = static_cast<unsigned char>(s[i]);
    i += b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    ++caratteri;
  }
  return s.substr(0, std::min(i, s.size()));
}

// Upper case of a Windows-1252 character: the ASCII letters, the accented
// letters and the few letters of the 0x80 block that have one.
unsigned char MaiuscolaCp1252(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
  switch (c) {
    case 0x9A:
      return 0x8A;  // š
    case 0x9C:
      return 0x8C;  // œ
    case 0x9E:
      return 0x8E;  // ž
    case 0xFF:
      return 0x9F;  // ÿ
    default:
      return c;
  }
}

// A label as labels are compared: no blanks, upper case.
std::string Chiave(std::string_view cp1252) {
  std::string k;
  k.reserve(cp1252.size());
  for (char ch : cp1252) {
    const auto c = static_cast<unsigned char>(ch);
    if (c != ' ') k.push_back(static_cast<char>(MaiuscolaCp1252(c)));
  }
  return k;
}

std::string_view Testo(const TTestoCorto<50>& t) {
  return {t.Caratteri, std::min<std::size_t>(t.Lunghezza, 50)};
}

std::string MaiuscoloAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  }
  return s;
}

bool Giudica(const T_Preset_Elem& e) {
  return e.Selezionato() && e.Cond != nullptr;
}

}  // namespace

T_CondizioniPreset_Common::T_CondizioniPreset_Common(T_GestoreCondizionamenti& g)
    : T_Cond_Common(g, kCodicePreset, "Condizioni Preset") {
  // The library sits in the documents folder; without one there is no file
  // and the library is the default one.
  const fs::path documenti = g.Ambiente().CartellaDocumenti();
  Inizializza(documenti.empty() ? fs::path{} : documenti / kNomeListaPreset, kCodicePreset);
  if (caricamentiInCorso == 0) CaricaLista();
}

void T_CondizioniPreset_Common::Inizializza(fs::path nomeLista, std::uint8_t codice) {
  NomeLista = std::move(nomeLista);
  Codice = codice;
}

// ---------------------------------------------------------------------------
// The library

T_Preset_Elem& T_CondizioniPreset_Common::AggiungiVoce(std::unique_ptr<T_Cond_Common> cond,
                                                       std::string_view etichetta,
                                                       bool selezionata) {
  T_Preset_Elem e;
  e.Cond = std::move(cond);
  e.Etichetta.Imposta(etichetta);
  e.Stato = selezionata ? 1 : 0;
  Lista.push_back(std::move(e));
  return Lista.back();
}

void T_CondizioniPreset_Common::ListaPredefinita() {
  // One "Numero di Segni" with nothing set, labelled with its name.
  if (auto c = LocCondizionamenti().Codice2PtrAllocato(1)) {
    const std::string nome = c->Nome;
    AggiungiVoce(std::move(c), nome);
  }
}

bool T_CondizioniPreset_Common::CaricaLista(const fs::path& nl) {
  const fs::path nome = nl.empty() ? NomeLista : nl;
  ErroriLista.clear();
  // The entries are read into a new library. A library read whole replaces
  // the one in memory; a damaged one replaces it only when there is none yet
  // (the program's first load), with the entries that could be read, so that
  // a library in use is never lost to a bad file.
  const bool primoCaricamento = Lista.empty();
  std::vector<T_Preset_Elem> letta;
  auto prendi = [&](bool predefinitaSeVuota) {
    if (!ErroriLista.empty() && !primoCaricamento) return;
    Lista = std::move(letta);
    if (Lista.empty() && predefinitaSeVuota) ListaPredefinita();
  };
  std::error_code ec;
  if (nome.empty() || !fs::exists(nome, ec)) {
    prendi(true);
    return true;
  }
  const TCaricamento caricamento;
  TFileBinario f;
  std::int32_t versione = 0;  // read, not checked
  std::int32_t numero = 0;
  if (!f.Apri(nome, TFileBinario::Modo::Lettura) || !f.Leggi(versione) || !f.Leggi(numero)) {
    ErroriLista.push_back("Errore durante il caricamento della lista delle condizioni preset");
    prendi(true);
    return false;
  }
  for (std::int32_t n = 1; n <= numero; ++n) {
    std::uint8_t codice = 0;
    std::unique_ptr<T_Cond_Common> c;
    T_Preset_Elem e;
    if (f.Leggi(codice)) c = LocCondizionamenti().Codice2PtrAllocato(codice);
    if (c != nullptr && c->Carica(f) && f.Leggi(e.Etichetta)) {
      e.Cond = std::move(c);
      letta.push_back(std::move(e));
      continue;
    }
    ErroriLista.push_back("Errore durante il caricamento della condizione preset " +
                          std::to_string(n) + " - Codice : " + std::to_string(codice));
    // The next entry is read from where this one broke off; past the end of
    // the file there is nothing left to read, whatever the count says.
    if (f.FineFile() || f.ErroreLettura()) break;
  }
  // A library with no readable entry gets the default one; an empty library
  // read whole stays empty.
  prendi(!ErroriLista.empty());
  return ErroriLista.empty();
}

bool T_CondizioniPreset_Common::SalvaLista(const fs::path& nl, std::string* errore) const {
  const fs::path nome = nl.empty() ? NomeLista : nl;
  if (nome.empty()) {
    if (errore != nullptr) *errore = "cartella dei documenti sconosciuta";
    return false;
  }
  return SalvaInSicurezza(
      nome,
      [this](TFileBinario& f) {
        const std::int32_t versione = kNumeroVersione;
        const auto numero = static_cast<std::int32_t>(Lista.size());
        if (!f.Scrivi(versione) || !f.Scrivi(numero)) return false;
        for (const T_Preset_Elem& e : Lista) {
          if (e.Cond == nullptr || !e.Cond->Salva(f) || !f.Scrivi(e.Etichetta)) return false;
        }
        return true;
      },
      errore);
}

int T_CondizioniPreset_Common::IndexofCp1252(std::string_view etichetta) const {
  const std::string chiave = Chiave(etichetta);
  for (std::size_t i = 0; i < Lista.size(); ++i) {
    if (Chiave(Testo(Lista[i].Etichetta)) == chiave) return static_cast<int>(i);
  }
  return -1;
}

int T_CondizioniPreset_Common::Indexof(std::string_view etichetta) const {
  return IndexofCp1252(Utf8ToCp1252(etichetta));
}

void T_CondizioniPreset_Common::AzzeraSelezione() {
  for (T_Preset_Elem& e : Lista) e.Stato = 0;
}

int T_CondizioniPreset_Common::NumeroSelezionate() const {
  return static_cast<int>(std::count_if(Lista.begin(), Lista.end(),
                                        [](const T_Preset_Elem& e) { return e.Selezionato(); }));
}

// ---------------------------------------------------------------------------
// Judging

bool T_CondizioniPreset_Common::ColonnaValida() {
  // The entries judge the work column the manager has set; it is put back
  // before each of them, as the groups do.
  TContestoValutazione& contesto = LocCondizionamenti().Contesto();
  const T_Colonna col = contesto.ColonnaLavoro;
  if (RelazioneAnd) {
    for (T_Preset_Elem& e : Lista) {
      if (!Giudica(e)) continue;
      contesto.ColonnaLavoro = col;
      if (!e.Cond->ColonnaValida()) return false;
    }
    return true;
  }
  // Between a minimum and a maximum of them: the walk stops as soon as the
  // maximum is passed, the column being refused anyway.
  std::int32_t conta = 0;
  for (T_Preset_Elem& e : Lista) {
    if (conta > MaxCondVer) break;
    if (!Giudica(e)) continue;
    contesto.ColonnaLavoro = col;
    if (e.Cond->ColonnaValida()) ++conta;
  }
  return MinCondVer <= conta && conta <= MaxCondVer;
}

void T_CondizioniPreset_Common::DebugColonna() {
  if (!Utilizzato) return;
  TContestoValutazione& contesto = LocCondizionamenti().Contesto();
  const T_Colonna col = contesto.ColonnaLavoro;
  for (T_Preset_Elem& e : Lista) {
    if (!Giudica(e)) continue;
    contesto.ColonnaLavoro = col;
    e.Cond->DebugColonna();
  }
}

void T_CondizioniPreset_Common::ImpostaCampiUtilizzati() {
  // Every entry works out its own sets; the entries are asked whether or not
  // they use them, so only the selection makes the preset take part.
  for (T_Preset_Elem& e : Lista) {
    if (e.Cond != nullptr) e.Cond->ImpostaCampiUtilizzati();
  }
  Utilizzato = NumeroSelezionate() > 0 && Attivo;
}

void T_CondizioniPreset_Common::ImpostaNomeEsteso(std::string_view path) {
  // The entries are named after the preset, as group elements are after
  // their group (without the label).
  const std::string pieno = Taglia(std::string(path) + "\\" + Nome, 255);
  for (T_Preset_Elem& e : Lista) {
    if (e.Cond != nullptr) e.Cond->ImpostaNomeEsteso(pieno);
  }
  NomeEsteso = pieno.substr(1);
}

void T_CondizioniPreset_Common::AggiungiLinkTra(TEsameTraLink& esame, bool isLink,
                                                T_Cond_Common* /*ptr*/, char link, int tra) {
  // Only the selected entries judge, so only they count recoveries or add to
  // TRA groups; the rest of the library does not make a link or a group used.
  for (T_Preset_Elem& e : Lista) {
    if (Giudica(e)) e.Cond->AggiungiLinkTra(esame, isLink, e.Cond.get(), link, tra);
  }
}

// ---------------------------------------------------------------------------
// The system's record and copies

bool T_CondizioniPreset_Common::Salva(TFileBinario& f) const {
  const std::int32_t selezionate = NumeroSelezionate();
  const std::uint8_t relazione = RelazioneAnd ? 1 : 0;
  if (!T_Cond_Common::Salva(f) || !f.Scrivi(selezionate) || !f.Scrivi(relazione) ||
      !f.Scrivi(MinCondVer) || !f.Scrivi(MaxCondVer)) {
    return false;
  }
  for (const T_Preset_Elem& e : Lista) {
    if (e.Selezionato() && !f.Scrivi(e.Etichetta)) return false;
  }
  return true;
}

bool T_CondizioniPreset_Common::Carica(TFileBinario& f) {
  AzzeraSelezione();
  if (!T_Cond_Common::Carica(f)) return false;
  std::int32_t selezionate = 0;
  std::uint8_t relazione = 0;
  if (!f.Leggi(selezionate) || !f.Leggi(relazione)) return false;
  RelazioneAnd = relazione != 0;
  if (!f.Leggi(MinCondVer) || !f.Leggi(MaxCondVer)) return false;
  for (std::int32_t i = 0; i < selezionate; ++i) {
    TTestoCorto<50> etichetta;
    if (!f.Leggi(etichetta)) return false;
    // A label this library lacks selects nothing.
    const int k = IndexofCp1252(Testo(etichetta));
    if (k >= 0) Lista[static_cast<std::size_t>(k)].Stato = 1;
  }
  return true;
}

void T_CondizioniPreset_Common::Copia(const T_Cond_Common& s) {
  if (&s == this) return;
  // The entries were created by this object's manager and stay bound to it.
  T_GestoreCondizionamenti* proprio = gestore_;
  T_Cond_Common::Copia(s);
  gestore_ = proprio;
  const auto& p = dynamic_cast<const T_CondizioniPreset_Common&>(s);
  RelazioneAnd = p.RelazioneAnd;
  MinCondVer = p.MinCondVer;
  MaxCondVer = p.MaxCondVer;
  for (std::size_t i = 0; i < Lista.size(); ++i) {
    Lista[i].Stato = i < p.Lista.size() ? p.Lista[i].Stato : 0;
  }
}

// ---------------------------------------------------------------------------
// Statistics

TStatistichePreset T_CondizioniPreset_Common::AnalizzaArchivioPreset(
    T_ArchivioGenerico_Common& archivio) {
  TStatistichePreset r;
  r.TotaliVoce.assign(Lista.size(), 0);
  for (T_Preset_Elem& e : Lista) {
    if (e.Cond != nullptr) e.Cond->ImpostaCampiUtilizzati();
  }
  TContestoValutazione& contesto = LocCondizionamenti().Contesto();
  T_Link_Common* link = LocLink();
  for (int i = 0; i < archivio.NumeroDiConcorsi(); ++i) {
    if (!archivio.ConcorsoAccettatoAncheNV(i)) continue;
    TStatistichePreset::TRiga riga;
    archivio.GetConcData(i, riga.Numero, riga.Colonna, riga.Anno);
    archivio.SetGlobalWorkCol(i);
    const T_Colonna col = contesto.ColonnaLavoro;
    riga.Esatte.assign(Lista.size(), 0);
    for (std::size_t k = 0; k < Lista.size(); ++k) {
      T_Preset_Elem& e = Lista[k];
      if (e.Cond == nullptr) continue;
      contesto.ColonnaLavoro = col;
      // Each entry judges the column on its own: recoveries charged by the
      // entries before it, or by earlier contests, do not count.
      if (link != nullptr) {
        for (auto& rec : link->RecPtr) {
          if (rec != nullptr) rec->Azzera();
        }
      }
      if (e.Cond->ColonnaValida()) {
        riga.Esatte[k] = 1;
        ++riga.Totale;
        ++r.TotaliVoce[k];
      }
    }
    r.Righe.push_back(std::move(riga));
  }
  return r;
}

// ---------------------------------------------------------------------------

std::vector<TTipoVocePreset> TipiVocePreset(T_GestoreCondizionamenti& g) {
  std::vector<TTipoVocePreset> tipi;
  for (int i = 1; i <= g.NumeroCondizioni; ++i) {
    const T_Cond_Common* c = g.ListaCondizioni[static_cast<std::size_t>(i)].get();
    if (c == nullptr) continue;
    const std::string nome = MaiuscoloAscii(c->Nome);
    if (c->Singolo()) {
      if (nome != "PUNTI TRA" && nome != "QUADRO" && nome != "CONDIZIONI PRESET")
        tipi.push_back({c->Nome, c->Codice});
    } else if (nome != "QUADRO" && nome != "GRUPPO GEMELLI TRA") {
      if (auto e = g.AllocaVistaObj(c->Codice)) tipi.push_back({e->Nome, e->Codice});
    }
  }
  return tipi;
}

}  // namespace calvendo
