// "Debugging degli Errori": why the winning column of a contest is not among
// the developed columns. One table lists the conditions that refuse it (the
// condition, the kind of value and the value measured on the winning
// column); the other lists the matches where the winning column falls
// outside the forecast. When the result lies outside the forecast the
// condition panel is hidden behind "Vis. Condizioni": judging the conditions
// on a combination the forecast does not hold tells little.
#pragma once

#include <QDialog>
#include <functional>

#include "conditions/Errore.h"
#include "model/ArrayPartite.h"
#include "model/Colonna.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace calvendo {
class T_GestoreCondizionamenti;
}

namespace calvendo::ui {

// Opens the editor of a refused condition (its own dialog, the "Super Link"
// window or "Recupero Condizioni", by the entry); null while the program has
// no condition editors.
using TApriEditoreCondizione = std::function<void(const TErrore&)>;

// The opener a debugging window uses when it is given none: the main window
// installs the program's condition dialogs for as long as it exists (nullptr
// removes them).
void ImpostaApriEditorePredefinito(TApriEditoreCondizione apri);

class TFormDebug : public QDialog {
  Q_OBJECT
 public:
  TFormDebug(T_GestoreCondizionamenti& condizionamenti, const T_Schedina& schedina,
             const T_Colonna& pronostico, const T_Colonna& colVin,
             TApriEditoreCondizione apriEditore = nullptr, QWidget* parent = nullptr);

  // Explains the winning column again: both tables are rebuilt.
  void Aggiorna();
  // Every played match of the winning column lies inside the forecast.
  bool ProVerificato() const { return proVerificato_; }

  // Columns "Condizione", "Tipo", "Punteggio"; the row's place in the
  // manager's list of refusals ("Ind") is kept as the first cell's user data.
  QTableWidget* GrigliaCondizioni() const { return condizioni_; }
  // Columns "Incontro", "Pronostico", "Risultato".
  QTableWidget* GrigliaPronostico() const { return pronostico_; }
  QWidget* PannelloCondizioni() const { return pannelloCondizioni_; }
  QPushButton* PulsanteVisCondizioni() const { return visCondizioni_; }

 private:
  void ApriCondizione(int riga);

  T_GestoreCondizionamenti& condizionamenti_;
  T_Schedina schedina_;
  T_Colonna pronosticoSistema_;
  T_Colonna colVin_;
  TApriEditoreCondizione apriEditore_;
  bool proVerificato_ = true;
  QTableWidget* condizioni_ = nullptr;
  QTableWidget* pronostico_ = nullptr;
  QWidget* pannelloCondizioni_ = nullptr;
  QPushButton* visCondizioni_ = nullptr;
  QLabel* avviso_ = nullptr;
};

// The debug needs a winning column of exactly the development's length:
// it must develop into exactly one column of that length.
bool DebugPossibile(const T_Colonna& colVin, int lunghezzaColonna);

}  // namespace calvendo::ui
