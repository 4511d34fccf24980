// "Aggiornamento Archivio": the contests of the archive edited by hand, one at
// a time, opened on the newest. The header (number and date), the prize
// figures and the 15 matches with teams, goals and the winning sign are
// edited in the window; moving to another contest, "Aggiungi" and "Ok" first
// take the edits back into the archive in memory (refused edits keep the
// window on the contest, with the reason). "Ok" writes the archive file,
// "Annulla" puts back the archive as it was when the window opened.
#pragma once

#include <QDialog>
#include <vector>

#include "archive/Concorso.h"
#include "archive/ManutenzioneArchivio.h"

class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace calvendo {
class TContestoProgramma;
}

namespace calvendo::ui {

class TFormAggiornamentoArchivio : public QDialog {
  Q_OBJECT
 public:
  TFormAggiornamentoArchivio(TContestoProgramma& contesto, QWidget* parent = nullptr);

  // Index of the contest shown (-1 with an empty archive).
  int Corrente() const { return corrente_; }
  QSpinBox* Numero() const { return numero_; }
  QDateEdit* Data() const { return data_; }
  QSpinBox* Vincitori() const { return vincitori_; }
  QDoubleSpinBox* Quota() const { return quota_; }
  QDoubleSpinBox* Montepremi() const { return montepremi_; }
  // Rows: matches 1-15; columns: "Par.", home, away, "C", "F", sign.
  QTableWidget* Partite() const { return partite_; }
  QPushButton* Pulsante(const char* nome) const;

  // The edits into the archive; false (after the message) when refused.
  bool Acquisisce();
  // Shows contest indice.
  void Mostra(int indice);

  void accept() override;
  void reject() override;

 private:
  void Vai(int indice);
  void Aggiungi();
  void Elimina();
  void AcquisisceSquadre();
  void AggiornaPulsanti();
  TModuloConcorso Modulo() const;

  TContestoProgramma& contesto_;
  std::vector<T_Concorso> originale_;  // the archive when the window opened
  bool alLimite_ = false;              // the statistics window reached the last contest
  int corrente_ = -1;
  QSpinBox* numero_;
  QDateEdit* data_;
  QSpinBox* vincitori_;
  QDoubleSpinBox* quota_;
  QDoubleSpinBox* montepremi_;
  QTableWidget* partite_;
  QLabel* posizione_;
};

}  // namespace calvendo::ui
