// The condition manager of the open system.
//
// It owns one condition of each of the 17 kinds in a fixed list (index =
// code), builds the list of the active ones before every run, judges columns
// (VerificaCondizioni), explains a refusal (DebugCondizioni) and reads and
// writes the conditions' section of the system file. It also owns the
// evaluation context: the work column and the per-column TRA and twin
// counters, so that two managers never share them.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "conditions/CondCommon.h"
#include "conditions/Errore.h"
#include "conditions/Link.h"
#include "conditions/MisureSegni.h"
#include "model/ArrayPartite.h"
#include "model/Colonna.h"
#include "model/FileBinario.h"

namespace calvendo {

class T_ArchivioColonne;
class T_RicercaConcorso;
class T_GestoreListaColonne;
class T_InfoSistema;

inline constexpr int kNumeroCondizioni = 17;
inline constexpr int kIndicePuntiTra = 17;
inline constexpr int kIndiceGemelliTra = 16;
inline constexpr int kIndicePreset = 15;
inline constexpr std::uint8_t kFineLista = 100;  // end byte of a group's element list

// What the conditions need from the system that owns them.
class IAmbienteCondizioni {
 public:
  virtual ~IAmbienteCondizioni() = default;
  // "Valutazione completa dei gruppi di condizionamenti".
  virtual bool ValutazioneCompletaCnd() const = 0;
  // The development judges columns with the conditions.
  virtual bool UsaCondizionamenti() const = 0;
  // The contest archive and the statistics window (null when there is none).
  virtual const T_ArchivioColonne* Archivio() const { return nullptr; }
  virtual const T_RicercaConcorso* ClasseDiConcorsi() const { return nullptr; }
  // The statistics settings, with the kinds of condition the archive
  // examination ignores (null when there are none: nothing is ignored).
  virtual const T_InfoSistema* InfoStatistiche() const { return nullptr; }
  // The columns of the system's last development (null when there is none).
  virtual const T_GestoreListaColonne* ListaColonne() const { return nullptr; }
  // The per-sign values and percentages of the system's forecast (null when
  // there is no system).
  virtual const T_Valori* Valori() const { return nullptr; }
  virtual const T_Valori* Picchetto() const { return nullptr; }
  // The program's documents folder (empty when unknown).
  virtual std::filesystem::path CartellaDocumenti() const { return {}; }
};

class TAmbienteCondizioniFisso final : public IAmbienteCondizioni {
 public:
  bool Completa = false;
  bool Usa = true;
  const T_ArchivioColonne* ArchivioConcorsi = nullptr;
  const T_RicercaConcorso* Classe = nullptr;
  const T_InfoSistema* Info = nullptr;
  const T_GestoreListaColonne* Colonne = nullptr;
  const T_Valori* ValoriSistema = nullptr;
  const T_Valori* PicchettoSistema = nullptr;
  std::filesystem::path Documenti;
  bool ValutazioneCompletaCnd() const override { return Completa; }
  bool UsaCondizionamenti() const override { return Usa; }
  const T_ArchivioColonne* Archivio() const override { return ArchivioConcorsi; }
  const T_RicercaConcorso* ClasseDiConcorsi() const override { return Classe; }
  const T_InfoSistema* InfoStatistiche() const override { return Info; }
  const T_GestoreListaColonne* ListaColonne() const override { return Colonne; }
  const T_Valori* Valori() const override { return ValoriSistema; }
  const T_Valori* Picchetto() const override { return PicchettoSistema; }
  std::filesystem::path CartellaDocumenti() const override { return Documenti; }
};

// The per-column state of one evaluation.
struct TContestoValutazione {
  T_Colonna ColonnaLavoro{};
  // The played signs of the work column, worked out once per column for all
  // the conditions that read them.
  const TSequenzaSegni& Sequenza() {
    if (!sequenzaValida_ || !StessiSegni()) {
      ProfiloSegni(ColonnaLavoro, sequenza_);
      segniSequenza_ = ColonnaLavoro.Segni;
      sequenzaValida_ = true;
    }
    return sequenza_;
  }
  // The same with the played signs written out one by one.
  const TSequenzaSegni& SequenzaConByte() {
    Sequenza();
    CompletaByte(sequenza_, ColonnaLavoro);
    return sequenza_;
  }
  std::array<std::int32_t, 31> ContatoriTra{};                        // TRA groups 1..30
  std::array<std::array<std::uint8_t, 100>, 31> GemelliTraCounter{};  // group 1..30 x value 0..99
  std::array<std::array<std::uint8_t, 100>, 31> AppGemelliTraCounter{};

 private:
  bool StessiSegni() const {
    std::uint64_t a[3] = {}, b[3] = {};
    std::memcpy(a, segniSequenza_.data(), 20);
    std::memcpy(b, ColonnaLavoro.Segni.data(), 20);
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
  }
  TSequenzaSegni sequenza_;
  TVettore1<std::uint8_t, 20> segniSequenza_{};
  bool sequenzaValida_ = false;
};

// Creates the condition of a code with the class's defaults.
using TCreaCondizione = std::function<std::unique_ptr<T_Cond_Common>(T_GestoreCondizionamenti&)>;

class TFabbricaCondizioni {
 public:
  void Registra(std::uint8_t codice, TCreaCondizione crea) { crea_[codice] = std::move(crea); }
  bool Esiste(std::uint8_t codice) const { return crea_.count(codice) != 0; }
  std::unique_ptr<T_Cond_Common> Crea(std::uint8_t codice, T_GestoreCondizionamenti& g) const;

 private:
  std::map<std::uint8_t, TCreaCondizione> crea_;
};

// Every condition class of the program.
const TFabbricaCondizioni& FabbricaStandard();

class T_GestoreCondizionamenti {
 public:
  explicit T_GestoreCondizionamenti(IAmbienteCondizioni& ambiente,
                                    const TFabbricaCondizioni& fabbrica = FabbricaStandard());
  ~T_GestoreCondizionamenti();
  T_GestoreCondizionamenti(const T_GestoreCondizionamenti&) = delete;
  T_GestoreCondizionamenti& operator=(const T_GestoreCondizionamenti&) = delete;

  // The fixed list: index = code 1..17; an index whose class does not exist
  // holds nothing and is skipped everywhere.
  std::array<std::unique_ptr<T_Cond_Common>, kNumeroCondizioni + 1> ListaCondizioni;
  std::vector<T_Cond_Common*> CondizioniAttive;
  int NumeroCondizioni = 0;
  int SpiazzamentoArchivio = 0;
  bool Debug = false;
  bool IsArchivio = false;
  bool ModoTest = false;
  std::vector<TErrore> ListaCondizioniErrate;
  std::int32_t CountAnalisiArchivioTRA = -1;
  bool ValutazioneCompleta = false;

  // The link object and super links of the same system; bound once both exist.
  void Collega(T_Link_Common* link, T_GestoreSuperlink_Common* superLink);
  T_Link_Common* Link() const { return link_; }
  T_GestoreSuperlink_Common* SuperLink() const { return superLink_; }
  IAmbienteCondizioni& Ambiente() const { return *ambiente_; }
  TContestoValutazione& Contesto() { return contesto_; }
  const TContestoValutazione& Contesto() const { return contesto_; }

  void CreaListaCondizioni(int maxC = kNumeroCondizioni);
  void CreaListaCondizioniAttive();
  int NumeroCondizioniAttive() const { return static_cast<int>(CondizioniAttive.size()); }
  // A new object of the class of the code; nothing for a code no class has.
  std::unique_ptr<T_Cond_Common> Codice2PtrAllocato(std::uint8_t codice);
  // The element class of a group or element code.
  std::unique_ptr<T_Cond_Common> AllocaVistaObj(std::uint8_t codice);
  // The fixed list holds an object for every code.
  bool ListaCompleta() const;

  void ResetColonneEsaminate();
  void ImpostaCampiUtilizzati();
  void ImpostaTuttiNomiEstesi();
  // The preparation before every run: usage, active list, links, super links.
  void Prepara();

  void ResetGemelliTraCounter() {
    for (auto& g : contesto_.GemelliTraCounter) g.fill(0);
  }
  void PushGemelliTraCounter() { contesto_.AppGemelliTraCounter = contesto_.GemelliTraCounter; }
  void PopGemelliTraCounter() { contesto_.GemelliTraCounter = contesto_.AppGemelliTraCounter; }
  bool PuntiTraUsato() const;
  bool GemelliTraUsato() const;

  // Judges a column: true when every active condition accepts it and the
  // links and super links accept its recoveries.
  bool VerificaCondizioni(const T_Colonna& col);
  // Runs every active condition on the column ignoring the answers, to fill
  // the TRA and twin counters.
  void VerificaCondizioniPerPuntiTra(const T_Colonna& col);
  // Explains the verdict on a column in ListaCondizioniErrate (every
  // evaluated value in test mode).
  void DebugCondizioni(const T_Colonna& col, bool modoTest);

  // The conditions' section of the system file. Saving refuses (false, with
  // the reason) when a kind of condition is missing, rather than writing an
  // incomplete section.
  bool Salva(TFileBinario& f, std::string* errore = nullptr) const;
  bool Carica(TFileBinario& f);

 private:
  // The last verdict of an active condition whose verdict depends on the
  // signs alone, with the signs it was given for. In a development the
  // exact-score matches change fastest, so runs of columns share their signs.
  struct TMemoriaVerdetto {
    bool attiva = false;
    bool valida = false;
    bool verdetto = false;
    std::uint64_t segni[3] = {};
  };

  void AzzeraContatori();
  bool CalcolaValutazioneCompleta() const;

  IAmbienteCondizioni* ambiente_;
  const TFabbricaCondizioni* fabbrica_;
  T_Link_Common* link_ = nullptr;
  T_GestoreSuperlink_Common* superLink_ = nullptr;
  TContestoValutazione contesto_;
  std::vector<TMemoriaVerdetto> memorie_;  // one per active condition
};

inline const T_Colonna& T_Cond_Common::ColonnaLavoro() const {
  return gestore_->Contesto().ColonnaLavoro;
}

}  // namespace calvendo
