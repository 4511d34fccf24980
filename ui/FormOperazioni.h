// "Operazioni su File Colonnari": the union (OR), the columns in common (AND)
// or not in common (XOR) of two column files, or the shuffle of one
// ("Disordinatore"), written to a third file.
//
// The work runs on a worker thread while the window shows its gauge; closing
// the window (its close button, Esc or "Chiudi") stops it, puts the gauge
// back to 0 and writes nothing. At the end the window tells how many columns
// came out.
#pragma once

#include <QDialog>
#include <atomic>

#include "document/OperazioniColonne.h"
#include "ui/StrumentiColonne.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace calvendo {
class TContestoProgramma;
}

namespace calvendo::ui {

class TFormOperazioni final : public QDialog {
  Q_OBJECT
 public:
  explicit TFormOperazioni(TContestoProgramma& contesto, QWidget* parent = nullptr);
  ~TFormOperazioni() override;

  // Tests answer the file dialogs here.
  TChiediFile ChiediFile = ChiediFileConDialogo;

  TTipoOperazione Tipo() const;
  // "Esegui": checks the names, runs the operation and tells its result.
  void Esegui();
  bool InCorso() const { return inCorso_; }
  // The result of the last run (Annullata when the user stopped it).
  const TEsitoOperazione& UltimoEsito() const { return esito_; }

  QRadioButton* RadioOr() const { return or_; }
  QRadioButton* RadioAnd() const { return and_; }
  QRadioButton* RadioXor() const { return xor_; }
  QRadioButton* RadioDisordinatore() const { return disordina_; }
  QLabel* EtichettaPrimo() const { return etichettaPrimo_; }
  QLabel* EtichettaSecondo() const { return etichettaSecondo_; }
  QLineEdit* EditPrimo() const { return primo_; }
  QLineEdit* EditSecondo() const { return secondo_; }
  QLineEdit* EditUscita() const { return uscita_; }
  QPushButton* SfogliaPrimo() const { return sfogliaPrimo_; }
  QPushButton* SfogliaSecondo() const { return sfogliaSecondo_; }
  QPushButton* SfogliaUscita() const { return sfogliaUscita_; }
  QProgressBar* Gauge() const { return gauge_; }
  QPushButton* PulsanteEsegui() const { return esegui_; }
  QPushButton* PulsanteChiudi() const { return chiudi_; }

 signals:
  // Sent from the worker thread when the whole percentage changes.
  void Percentuale(int percentuale);

 protected:
  // Esc, the close button and "Chiudi": a running operation is stopped first.
  void reject() override;

 private:
  class TProgressoOperazione;

  void ModoCambiato();
  void Sfoglia(QLineEdit* edit, bool salvataggio);
  void Abilita(bool abilita);
  std::filesystem::path Nome(const QLineEdit* edit) const;

  TContestoProgramma& contesto_;
  TEsitoOperazione esito_;
  bool inCorso_ = false;
  bool chiudiDopo_ = false;
  std::atomic<bool> annulla_{false};

  QRadioButton* or_ = nullptr;
  QRadioButton* and_ = nullptr;
  QRadioButton* xor_ = nullptr;
  QRadioButton* disordina_ = nullptr;
  QLabel* etichettaPrimo_ = nullptr;
  QLabel* etichettaSecondo_ = nullptr;
  QLineEdit* primo_ = nullptr;
  QLineEdit* secondo_ = nullptr;
  QLineEdit* uscita_ = nullptr;
  QPushButton* sfogliaPrimo_ = nullptr;
  QPushButton* sfogliaSecondo_ = nullptr;
  QPushButton* sfogliaUscita_ = nullptr;
  QProgressBar* gauge_ = nullptr;
  QPushButton* esegui_ = nullptr;
  QPushButton* chiudi_ = nullptr;
};

// The window opened from the main window ("Operazioni"), modal.
void ApriOperazioni(TContestoProgramma& contesto, QWidget* parent);

}  // namespace calvendo::ui
