// The window "Generazione automatica del picchetto": for each of the 12 sign
// matches of the ticket the forecast generator proposes the percentages of
// "1", "X" and "2"; four sliders tune its weights and every move computes the
// rows again. "Picchetto" or "Valori" take the result into the system.
#pragma once

#include <QDialog>
#include <array>

#include "archive/FreqRitSegni.h"
#include "championships/GeneratorePicchetti.h"
#include "championships/PesiPicchetto.h"
#include "model/ArrayPartite.h"

class QLabel;
class QPushButton;
class QSlider;
class QTableWidget;

namespace calvendo {
class TContestoProgramma;
class TGestoreNazioni;
}  // namespace calvendo

namespace calvendo::ui {

class TFormGeneratorePicchetti final : public QDialog {
  Q_OBJECT
 public:
  // Where the closing button sends the rows.
  enum class TDestinazione { Nessuna, Picchetto, Valori };

  // database: every nation, loaded (its standings are rebuilt while the
  // window computes); statistiche: the archive's per-box statistics of the 12
  // sign matches, counted over concorsiUtili contests; pesi: where the
  // sliders start.
  TFormGeneratorePicchetti(TGestoreNazioni& database, const T_Schedina& schedina,
                           const T_FreqRitSegniToto& statistiche, int concorsiUtili,
                           const TPesiPicchetto& pesi, QWidget* parent = nullptr);

  // The sliders' positions.
  TPesiPicchetto Pesi() const;
  TDestinazione Destinazione() const { return destinazione_; }
  // The rows as the grid shows them.
  const TRighePicchetto& Righe() const { return righe_; }
  // Whether the "too few days" notice was shown during this opening.
  bool AvvisoMostrato() const { return avvisoMostrato_; }

  // Controls, for the tests.
  QTableWidget* Griglia() const { return griglia_; }
  // 0 "Fattore Campo", 1 "Stato di Forma", 2 "Peso Tecnico", 3 "Peso
  // Statistico".
  QSlider* Cursore(int i) const { return cursori_[static_cast<std::size_t>(i)]; }
  QLabel* ValoreCursore(int i) const { return valori_[static_cast<std::size_t>(i)]; }
  QPushButton* BtnPicchetto() const { return picchetto_; }
  QPushButton* BtnValori() const { return btnValori_; }
  QPushButton* BtnAnnulla() const { return annulla_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Calcola();
  void MostraRiga(int riga);
  void AvvisaSeDovuto();
  void Chiudi(TDestinazione destinazione);

  TGestoreNazioni& database_;
  T_Schedina schedina_;
  T_FreqRitSegniToto statistiche_;
  int concorsiUtili_ = 0;
  TRighePicchetto righe_{};
  TDestinazione destinazione_ = TDestinazione::Nessuna;
  bool avvisoDovuto_ = false;
  bool avvisoMostrato_ = false;

  QTableWidget* griglia_ = nullptr;
  std::array<QSlider*, 4> cursori_{};
  std::array<QLabel*, 4> valori_{};
  QPushButton* picchetto_ = nullptr;
  QPushButton* btnValori_ = nullptr;
  QPushButton* annulla_ = nullptr;
};

// "Generazione Picchetto": loads the championship database, computes the
// archive's per-box statistics, shows the window modally and, after
// "Picchetto" or "Valori", writes the 12 rows into the current system's
// percentages or values (a row without numbers writes 0, 0, 0). The slider
// positions are kept in contesto.PesiPicchetto however the window closes.
// True when the system changed (it is then marked modified and the caller
// shows it again).
bool ApriGeneratorePicchetti(TContestoProgramma& contesto, QWidget* parent);

}  // namespace calvendo::ui
