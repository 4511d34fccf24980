// "Frequenza dei Segni e dei risultati nelle colonne": how many columns of the
// current list play each sign of matches 1-12 and each exact score of 13-15,
// as counts or as percentages of the columns.
#pragma once

#include <QDialog>
#include <QTableWidget>
#include <QToolButton>

#include "archive/FreqRitSegni.h"
#include "model/ListaColonne.h"

namespace calvendo::ui {

class TFormFrequenzaColonne : public QDialog {
  Q_OBJECT
 public:
  TFormFrequenzaColonne(const T_GestoreListaColonne& lista, QWidget* parent = nullptr);

  QTableWidget* GrigliaSegni() const { return grigliaSegni_; }
  QTableWidget* GrigliaRisultati() const { return grigliaRisultati_; }
  QToolButton* PulsantePercentuali() const { return percentuali_; }
  QToolButton* PulsanteValori() const { return valori_; }

 private:
  void Mostra(bool percentuali);

  TFrequenzeNelleColonne f_;
  QTableWidget* grigliaSegni_;
  QTableWidget* grigliaRisultati_;
  QToolButton* percentuali_;
  QToolButton* valori_;
};

}  // namespace calvendo::ui
