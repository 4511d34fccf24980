// "Impostazioni di Ricerca": the contest window of every statistic and the
// conditions the system examination ignores.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QSpinBox>

#include "archive/ArchivioColonne.h"
#include "archive/InfoSistema.h"

namespace calvendo::ui {

class TFormImpostazioniRicerca : public QDialog {
  Q_OBJECT
 public:
  // Edits a copy of info; "OK" stores it back.
  TFormImpostazioniRicerca(T_InfoSistema& info, const T_ArchivioColonne& archivio,
                           QWidget* parent = nullptr);

  QSpinBox* Anno1() const { return anno1_; }
  QSpinBox* Concorso1() const { return concorso1_; }
  QSpinBox* Anno2() const { return anno2_; }
  QSpinBox* Concorso2() const { return concorso2_; }
  QCheckBox* Ignora(int i) const { return ignora_[i]; }

  // "OK": stores the window and the flags.
  void accept() override;

 private:
  // Keep the two ends in order after the user changed one of them.
  void Anno1Cambiato();
  void Anno2Cambiato();
  void ConcorsoCambiato(bool primo);
  void Imposta(QSpinBox* s, int v);

  T_InfoSistema& info_;
  QSpinBox* anno1_;
  QSpinBox* concorso1_;
  QSpinBox* anno2_;
  QSpinBox* concorso2_;
  QCheckBox* ignora_[5];
  bool changeEnabled_ = false;
};

}  // namespace calvendo::ui
