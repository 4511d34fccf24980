// The ticket editor of the main window: the 15 matches, the sign forecast of
// matches 1-12, the exact scores of matches 13-15, the percentage and value
// grids of the 12 sign matches, the contest number and three traffic lights
// (forecast complete, values complete, percentages complete).
#pragma once

#include <QLineEdit>
#include <QPixmap>
#include <QRect>
#include <QWidget>
#include <array>

#include "document/Schedina.h"
#include "model/ArrayPartite.h"
#include "model/Colonna.h"

namespace calvendo::ui {

class TGraphPronostico;
class TGraphPronosticoRisultati;
class TEditPartite;
class TSemaforo;
class TGrigliaValori;

class TEditSchedina : public QWidget {
  Q_OBJECT
 public:
  explicit TEditSchedina(QWidget* parent = nullptr);

  // Development length used by the forecast light.
  void SetFormatoSviluppo(int lunghezza);
  int FormatoSviluppo() const { return formatoSviluppo_; }

  // Team names of the 15 matches.
  void SetSchedina(const T_Schedina& schedina);
  T_Schedina GetSchedina() const;

  // The forecast: signs of slots 1-20 from the sign grid, outcomes of slots
  // 21-30 from the exact-score grid. Setting it does not raise any change.
  void SetPronostico(const T_Colonna& pronostico);
  T_Colonna Pronostico() const;

  // Percentages and values; the setters write non-zero numbers as text and
  // leave zero cells empty, then re-check both lights' inputs.
  void SetPercentuali(const T_Valori& valori);
  T_Valori GetPercentuali();
  void SetValori(const T_Valori& valori);
  T_Valori GetValori() const;

  // The contest number edit (at most 3 digits); its textEdited/textChanged
  // signals are the contest-number rule's input.
  QLineEdit* EditNumero() const { return editNumero_; }

  // Lights and flags.
  void ProcModifica();
  bool PronosticoGlobaleCompleto(int lunghezza) const;
  bool ValoriValidi() const { return valoriValidi_; }
  bool PercentualiValide() const { return percentualiValide_; }
  bool GetModificato() const { return modificato_; }
  // Re-reads the four grids (percentages put right) and sets the two flags.
  void AnalizzaValoriEPercentuali();

  // Parts, for the main window's layout and the tests.
  TGraphPronostico* GraphPronostico() const { return gPronostico_; }
  TGraphPronosticoRisultati* GraphPronosticoRisultati() const { return gRisultati_; }
  TEditPartite* EditPartite() const { return ePartite_; }
  TSemaforo* SemaforoPronostico() const { return sPronostico_; }
  TSemaforo* SemaforoPercentuali() const { return sPercentuali_; }
  TSemaforo* SemaforoValori() const { return sValori_; }
  // Percentage grids [0] section-1 matches 1-6, [1] matches 7-12; the same
  // for the values.
  TGrigliaValori* GrigliaPercentuali(int i) const { return gridPerc_[i]; }
  TGrigliaValori* GrigliaValori(int i) const { return gridVal_[i]; }

  // The row pitch of the layout (kDeltaY at the editor's own size); every
  // other measure, and the fonts, grow in proportion. Changing it lays the
  // editor out again and reports Ridisposto.
  void SetDeltaY(int deltaY);
  int DeltaY() const { return deltaY_; }
  // A length of the layout at the editor's own size, at the present pitch.
  int Scala(int pixel) const;
  // The editor's size at a row pitch, without laying it out.
  static QSize Dimensione(int deltaY);

  static constexpr int kDeltaY = 20;
  static constexpr int kGapGruppi = 5;

 signals:
  // The sign grid was clicked (the main window reacts, then calls ProcModifica).
  void PronosticoSegniModificato();
  // Any user change (OnModificato).
  void Modificato();
  // The editor was laid out again at a new row pitch.
  void Ridisposto();

 protected:
  void paintEvent(QPaintEvent* e) override;
  // The key rule of the contest-number edit.
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  void Disponi();

  int deltaY_ = kDeltaY;
  int formatoSviluppo_ = 7;
  bool modificato_ = false;
  bool valoriValidi_ = false;
  bool percentualiValide_ = false;
  TGraphPronostico* gPronostico_ = nullptr;
  TGraphPronosticoRisultati* gRisultati_ = nullptr;
  TEditPartite* ePartite_ = nullptr;
  TSemaforo* sPronostico_ = nullptr;
  TSemaforo* sPercentuali_ = nullptr;
  TSemaforo* sValori_ = nullptr;
  QLineEdit* editNumero_ = nullptr;
  std::array<TGrigliaValori*, 2> gridPerc_{};
  std::array<TGrigliaValori*, 2> gridVal_{};
  QPixmap maschera_;
};

}  // namespace calvendo::ui
