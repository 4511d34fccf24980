// The windows of the condition presets: the selection window "Condizioni
// Preset", in which the user chooses which entries of the library judge the
// system's columns and how many of them must accept a column, the library
// editor (FormListaPreset.h) and the archive statistics
// (FormStatistichePreset.h).
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

#include "conditions/CondizioniPreset.h"
#include "ui/AnteprimaFinestra.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace calvendo {
class TContestoProgramma;
}  // namespace calvendo

namespace calvendo::ui {

class TStatoCondizione;

// The selection window, modal. True when the user stored changes with "OK".
bool ApriPreset(QWidget* parent, TContestoProgramma& contesto);
// The library editor, modal.
void ApriListaPreset(QWidget* parent, TContestoProgramma& contesto);

// The messages of the library's last load (one per entry that could not be
// read), as the user reads them; empty when the load went well.
QString TestoErroriListaPreset(const T_CondizioniPreset_Common& preset);
// Shows them in one message box; nothing when there are none.
void MostraErroriListaPreset(QWidget* parent, const T_CondizioniPreset_Common& preset);

// The live preset condition of the current system; null when there is none.
T_CondizioniPreset_Common* PresetDelSistema(TContestoProgramma& contesto);
// A private copy of the preset condition: a library of its own read again
// from the library file, with the relation, the state and the selection of
// the original.
std::unique_ptr<T_CondizioniPreset_Common> CopiaPreset(const T_CondizioniPreset_Common& preset);
// The relation, Attivo and the selection of sorgente into destinazione:
// entry by entry when both hold the same labels in the same order,
// otherwise by label.
void CopiaSelezione(T_CondizioniPreset_Common& destinazione,
                    const T_CondizioniPreset_Common& sorgente);

// "Condizioni Preset": the library in a grid of three columns, the selected
// cells being the selected entries.
class TFormPreset : public QDialog {
  Q_OBJECT
 public:
  TFormPreset(TContestoProgramma& contesto, T_CondizioniPreset_Common& preset,
              QWidget* parent = nullptr);
  ~TFormPreset() override;

  // The window's own copy of the condition (its library read from the file).
  T_CondizioniPreset_Common& Copia() const { return *copia_; }
  bool Memorizzato() const { return memorizzato_; }

  // The cell of library entry k: column k mod 3, row k div 3.
  static int Riga(int k) { return k / 3; }
  static int Colonna(int k) { return k % 3; }

  QTableWidget* Griglia() const { return griglia_; }
  QLabel* LabelSelezionate() const { return selezionate_; }
  QPushButton* PulsanteTutte() const { return tutte_; }
  QPushButton* PulsanteAzzera() const { return azzera_; }
  TStatoCondizione* Stato() const { return stato_; }
  QRadioButton* PulsanteRelazioneTutte() const { return relazioneTutte_; }
  QRadioButton* PulsanteRelazioneMinMax() const { return relazioneMinMax_; }
  QSpinBox* Minimo() const { return minimo_; }
  QSpinBox* Massimo() const { return massimo_; }
  QPushButton* PulsanteArchivio() const { return archivio_; }
  QPushButton* PulsanteOk() const { return ok_; }
  QPushButton* PulsanteAnnulla() const { return annulla_; }

  // The window's choices into a preset condition holding the same library
  // as the window's copy.
  void Memorizza(T_CondizioniPreset_Common& p) const;

 public slots:
  // "OK": the choices into the system's condition; the system is marked
  // modified when anything changed.
  void accept() override;
  void reject() override;

 private:
  void Mostra();
  void SelezioneCambiata();
  void Modificato();
  void AggiornaSpin();
  void ApriStatistiche();

  TContestoProgramma& contesto_;
  T_CondizioniPreset_Common& preset_;
  std::unique_ptr<T_CondizioniPreset_Common> copia_;
  bool caricamento_ = false;
  bool modificato_ = false;
  bool memorizzato_ = false;
  TAnteprimaFinestra anteprima_;
  QTableWidget* griglia_ = nullptr;
  QLabel* selezionate_ = nullptr;
  QPushButton* tutte_ = nullptr;
  QPushButton* azzera_ = nullptr;
  TStatoCondizione* stato_ = nullptr;
  QRadioButton* relazioneTutte_ = nullptr;
  QRadioButton* relazioneMinMax_ = nullptr;
  QSpinBox* minimo_ = nullptr;
  QSpinBox* massimo_ = nullptr;
  QPushButton* archivio_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* annulla_ = nullptr;
};

}  // namespace calvendo::ui
