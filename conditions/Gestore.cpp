/*
 * Builds conditions by code through the factory, and the manager fills its fixed list once with
 * CreaListaCondizioni. Prepara must run before judging: it resets statistics, settles usage,
 * rebuilds the active list and primes the links. VerificaCondizioni then hands each column to the
 * active conditions through the shared context. It zeroes the per-column counters, sets
 * ColonnaLavoro before each condition, stops at the first refusal and only then asks the links and
 * super links. Conditions whose verdict depends on the signs alone keep their last answer in
 * memorie_, which is rebuilt together with the active list.
 */
#include "conditions/Gestore.h"

#include <cstring>

#include "conditions/Link.h"

namespace calvendo {

std::unique_ptr<T_Cond_Common> TFabbricaCondizioni::Crea(std::uint8_t codice,
                                                         T_GestoreCondizionamenti& g) const {
  const auto it = crea_.find(codice);
  // An unregistered code gives null rather than an error.
  if (it == crea_.end()) return nullptr;
  return it->second(g);
}

T_GestoreCondizionamenti::T_GestoreCondizionamenti(IAmbienteCondizioni& ambiente,
                                                   const TFabbricaCondizioni& fabbrica)
    : ambiente_(&ambiente), fabbrica_(&fabbrica) {}

T_GestoreCondizionamenti::~T_GestoreCondizionamenti() = default;

void T_GestoreCondizionamenti::Collega(T_Link_Common* link, T_GestoreSuperlink_Common* superLink) {
  link_ = link;
  superLink_ = superLink;
}

std::unique_ptr<T_Cond_Common> T_GestoreCondizionamenti::Codice2PtrAllocato(std::uint8_t codice) {
  return fabbrica_->Crea(codice, *this);
}

std::unique_ptr<T_Cond_Common> T_GestoreCondizionamenti::AllocaVistaObj(std::uint8_t codice) {
  // A group and its elements edit copies of the element class.
  std::uint8_t elemento = 0;
  // A group code and its element code give the same class: 8 and 36 both create a code-36 object.
  // Any other code gives null.
  switch (codice) {
    case 5:
    case 41:
      elemento = 41;
      break;
    case 6:
    case 38:
      elemento = 38;
      break;
    case 7:
    case 35:
      elemento = 35;
      break;
    case 8:
    case 36:
      elemento = 36;
      break;
    case 9:
    case 37:
      elemento = 37;
      break;
    case 10:
    case 42:
      elemento = 42;
      break;
    case 11:
    case 39:
      elemento = 39;
      break;
    case 16:
    case 40:
      elemento = 40;
      break;
    default:
      return nullptr;
  }
  return Codice2PtrAllocato(elemento);
}

void T_GestoreCondizionamenti::CreaListaCondizioni(int maxC) {
  // A maxC above 17 is clamped. The index is also the code, so slot 0 stays empty, and a code with
  // no registered class leaves a null entry.
  NumeroCondizioni = std::min(maxC, kNumeroCondizioni);
  for (int i = 1; i <= NumeroCondizioni; ++i) {
    ListaCondizioni[static_cast<std::size_t>(i)] = Codice2PtrAllocato(static_cast<std::uint8_t>(i));
  }
  CreaListaCondizioniAttive();
}

bool T_GestoreCondizionamenti::ListaCompleta() const {
  for (int i = 1; i <= NumeroCondizioni; ++i) {
    if (!ListaCondizioni[static_cast<std::size_t>(i)]) return false;
  }
  // A list built with a maxC below 17 is never complete, even when every entry is filled.
  return NumeroCondizioni == kNumeroCondizioni;
}

void T_GestoreCondizionamenti::CreaListaCondizioniAttive() {
  CondizioniAttive.clear();
  for (int i = 1; i <= NumeroCondizioni; ++i) {
    T_Cond_Common* c = ListaCondizioni[static_cast<std::size_t>(i)].get();
    // Only conditions that are both in use and on take part.
    if (c != nullptr && c->Utilizzato && c->Attivo) CondizioniAttive.push_back(c);
  }
  // Verdicts can be remembered only when judging adds nothing to the TRA and
  // twin counters either.
  const bool senzaContatori = !PuntiTraUsato() && !GemelliTraUsato();
  // Every stored verdict is dropped here, so no answer given for a condition at one position is
  // reused for a different condition at that position.
  memorie_.assign(CondizioniAttive.size(), TMemoriaVerdetto{});
  for (std::size_t i = 0; i < CondizioniAttive.size(); ++i) {
    memorie_[i].attiva = senzaContatori && CondizioniAttive[i]->VerdettoSoloDaiSegni();
  }
}

void T_GestoreCondizionamenti::ResetColonneEsaminate() {
  for (int i = 1; i <= NumeroCondizioni; ++i) {
    if (auto& c = ListaCondizioni[static_cast<std::size_t>(i)]) c->ResetColonneEsaminate();
  }
}

void T_GestoreCondizionamenti::ImpostaCampiUtilizzati() {
  for (int i = 1; i <= NumeroCondizioni; ++i) {
    if (auto& c = ListaCondizioni[static_cast<std::size_t>(i)]) c->ImpostaCampiUtilizzati();
  }
  SpiazzamentoArchivio = 0;
}

void T_GestoreCondizionamenti::ImpostaTuttiNomiEstesi() {
  for (int i = 1; i <= NumeroCondizioni; ++i) {
    if (auto& c = ListaCondizioni[static_cast<std::size_t>(i)]) c->ImpostaNomeEsteso("");
  }
}

void T_GestoreCondizionamenti::Prepara() {
  ResetColonneEsaminate();
  // Usage must be settled before the active list is built, because CreaListaCondizioniAttive reads
  // Utilizzato.
  ImpostaCampiUtilizzati();
  CreaListaCondizioniAttive();
  if (link_ != nullptr) {
    link_->ImpostaLinkUtilizzati();
    link_->ResetColonneEsaminate();
    link_->ImpostaUsato();
  }
  if (superLink_ != nullptr) {
    superLink_->ResetColonneEsaminate();
    superLink_->ImpostaUsato();
  }
}

bool T_GestoreCondizionamenti::PuntiTraUsato() const {
  const auto& c = ListaCondizioni[kIndicePuntiTra];
  return c && c->Utilizzato;
}

bool T_GestoreCondizionamenti::GemelliTraUsato() const {
  const auto& c = ListaCondizioni[kIndiceGemelliTra];
  return c && c->Utilizzato;
}

void T_GestoreCondizionamenti::AzzeraContatori() {
  if (link_ != nullptr) link_->AzzeraContatoriLink(ModoTest);
  if (PuntiTraUsato()) contesto_.ContatoriTra.fill(0);
  if (GemelliTraUsato()) ResetGemelliTraCounter();
}

bool T_GestoreCondizionamenti::CalcolaValutazioneCompleta() const {
  // Full evaluation is on only when the environment asks for it and something counts errors: TRA
  // points, twins, or a link or super link with AlmenoUno set.
  return ambiente_->ValutazioneCompletaCnd() &&
         (PuntiTraUsato() || GemelliTraUsato() || (link_ != nullptr && link_->AlmenoUno) ||
          (superLink_ != nullptr && superLink_->AlmenoUno));
}

bool T_GestoreCondizionamenti::VerificaCondizioni(const T_Colonna& col) {
  const bool puntiTra = PuntiTraUsato();
  const bool gemelli = GemelliTraUsato();
  ValutazioneCompleta = CalcolaValutazioneCompleta();
  if (link_ != nullptr && !link_->LinkUtilizzati.empty()) link_->AzzeraContatoriLink(ModoTest);
  if (puntiTra) contesto_.ContatoriTra.fill(0);
  if (gemelli) ResetGemelliTraCounter();

  // Stored verdicts are used only while memorie_ matches the active list in size.
  const bool memorie = memorie_.size() == CondizioniAttive.size();
  std::uint64_t segni[3] = {};
  // The 20 sign bytes go into three 64-bit words (24 bytes, the last 4 left at zero), so two
  // columns compare with three integer tests.
  std::memcpy(segni, col.Segni.data(), 20);
  for (std::size_t i = 0; i < CondizioniAttive.size(); ++i) {
    if (memorie && memorie_[i].attiva) {
      TMemoriaVerdetto& m = memorie_[i];
      // When two columns in a row have the same 20 signs, the second one reuses the verdict
      // without calling ColonnaValida and without setting ColonnaLavoro.
      if (!m.valida || m.segni[0] != segni[0] || m.segni[1] != segni[1] || m.segni[2] != segni[2]) {
        contesto_.ColonnaLavoro = col;
        m.verdetto = CondizioniAttive[i]->ColonnaValida();
        m.valida = true;
        std::memcpy(m.segni, segni, sizeof segni);
      }
      if (!m.verdetto) return false;
      continue;
    }
    contesto_.ColonnaLavoro = col;
    if (!CondizioniAttive[i]->ColonnaValida()) return false;
  }
  // Links and super links are asked only after every active condition has accepted the column.
  if (link_ != nullptr && !link_->ControllaErroriTotaliLink()) return false;
  return superLink_ == nullptr || superLink_->ErroriValidi();
}

void T_GestoreCondizionamenti::VerificaCondizioniPerPuntiTra(const T_Colonna& col) {
  if (link_ != nullptr) link_->AzzeraContatoriLink(ModoTest);
  if (PuntiTraUsato()) contesto_.ContatoriTra.fill(0);
  for (T_Cond_Common* c : CondizioniAttive) {
    contesto_.ColonnaLavoro = col;
    // Each answer is ignored, so every condition runs even after a refusal and the counters
    // reflect all of them.
    c->ColonnaValida();
  }
}

// When the environment does not judge with conditions, only ModoTest is stored and Debug is
// switched on and back off.
void T_GestoreCondizionamenti::DebugCondizioni(const T_Colonna& col, bool modoTest) {
  ModoTest = modoTest;
  Debug = true;
  if (ambiente_->UsaCondizionamenti()) {
    ListaCondizioniErrate.clear();
    Prepara();
    ImpostaTuttiNomiEstesi();
    // Explained with the same full-evaluation setting the column is judged with.
    ValutazioneCompleta = CalcolaValutazioneCompleta();
    AzzeraContatori();
    VerificaCondizioniPerPuntiTra(col);
    // The link counters are zeroed again after the counting pass, so the links' explanation
    // reflects only the DebugColonna calls that follow.
    if (link_ != nullptr) link_->AzzeraContatoriLink(ModoTest);
    for (T_Cond_Common* c : CondizioniAttive) {
      contesto_.ColonnaLavoro = col;
      c->DebugColonna();
    }
    if (link_ != nullptr) link_->Debug();
    if (superLink_ != nullptr) superLink_->Debug();
  }
  Debug = false;
}

bool T_GestoreCondizionamenti::Salva(TFileBinario& f, std::string* errore) const {
  if (!ListaCompleta()) {
    if (errore != nullptr) {
      *errore = "Sezione dei condizionamenti incompleta: manca la condizione di codice ";
      // The message names the lowest missing code.
      for (int i = 1; i <= kNumeroCondizioni; ++i) {
        if (!ListaCondizioni[static_cast<std::size_t>(i)]) {
          *errore += std::to_string(i);
          break;
        }
      }
    }
    return false;
  }
  for (int i = 1; i <= NumeroCondizioni; ++i) {
    if (!ListaCondizioni[static_cast<std::size_t>(i)]->Salva(f)) {
      if (errore != nullptr) *errore = "scrittura non riuscita";
      return false;
    }
  }
  return true;
}

bool T_GestoreCondizionamenti::Carica(TFileBinario& f) {
  for (int i = 1; i <= NumeroCondizioni; ++i) {
    std::uint8_t codice = 0;
    // Each condition is preceded by a code byte, which is read and then dropped.
    if (!f.Leggi(codice)) return false;
    // The stored code is not compared with the index: a section written in
    // another order is misread, as it always was.
    T_Cond_Common* c = ListaCondizioni[static_cast<std::size_t>(i)].get();
    if (c == nullptr || !c->Carica(f)) return false;
  }
  // A short list returns false even after every condition has been read.
  return NumeroCondizioni == kNumeroCondizioni;
}

}  // namespace calvendo
