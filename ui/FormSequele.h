// "Sequele": the elements of the group "Gruppo Sequele". Each element looks
// for a kind of sequence among the played signs of a column, a given one
// ("P", typed in the sequence editor) or any window of one, two, three or
// four distinct signs ("M", "B", "T", "Q") or the most frequent one ("J"),
// walking with the steps chosen, and judges how many times it is found
// ("Presenze").
#pragma once

#include <array>

#include "model/Colonna.h"
#include "ui/DialogoElementi.h"

class QButtonGroup;
class QSpinBox;
class QToolButton;

namespace calvendo::ui {

class TEditSegno;

// The editor of a given sequence: a row of one-sign fields, filled from the
// left. Typing a sign moves on to the next field; Left and Right move
// between the fields, Backspace in an empty field goes back. Only the first
// field is a Tab stop, so that Tab leaves the row at once.
class TEditSequela : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kCampi = 12;

  explicit TEditSequela(QWidget* parent = nullptr);

  // The signs of sequence slots 1..kCampi into the fields.
  void SetSequela(const T_Colonna& sequela);
  // The fields as typed, field i into sign slot i (0 where empty).
  T_Colonna Sequela() const;
  // How many fields hold a sign, and whether they are the first ones with
  // no gap.
  int NumeroSegni() const;
  bool Contigua() const;
  // Fields beyond n are disabled unless they hold a sign (to be erased).
  void SetCampiAttivi(int n);
  TEditSegno* Campo(int i) const { return campi_[static_cast<std::size_t>(i)]; }
  // The first field out of the run (the gap, or the short end).
  int PrimoCampoVuoto() const;

 signals:
  void modificato();

 protected:
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  void Vai(int i);

  std::array<TEditSegno*, kCampi> campi_{};
  int attivi_ = kCampi;
};

class TFormSequele final : public TDialogoElementi {
  Q_OBJECT
 public:
  TFormSequele(TContestoProgramma& contesto, T_Cond_Common& condizione, bool elementoSingolo,
               QWidget* parent = nullptr);

  // Type buttons "P", "M", "B", "T", "Q", "J" for types 1..6.
  QToolButton* PulsanteTipo(int tipo) const { return tipi_[static_cast<std::size_t>(tipo - 1)]; }
  // Step buttons "2", "3", "4", "5", "N", "X".
  QToolButton* PulsantePasso(const QString& testo) const;
  TEditSequela* EditSequela() const { return sequela_; }
  QSpinBox* SpinLunghezza() const { return lunghezza_; }
  QSpinBox* SpinPassoTrovata() const { return passoTrovata_; }
  QSpinBox* SpinPassoNonTrovata() const { return passoNonTrovata_; }
  TGraphpt* PickerPresenze() const { return presenze_; }

 protected:
  void Mostra(const T_Cond_Common& copia) override;
  void Svuota() override;
  bool Memorizza(T_Cond_Common& copia, bool mostraErrori) override;
  std::unique_ptr<T_Cond_Common> CondizioneDaAnalizzare(int& parte) override;

 private:
  int Tipo() const;
  // The controls that depend on the type and the step chosen.
  void Adegua();
  // The given sequence is contiguous and at least two signs long; otherwise
  // the message (different in case before the statistics) when mostra.
  bool SequelaValida(bool mostra, bool perStatistiche);

  std::array<QToolButton*, 6> tipi_{};
  QButtonGroup* gruppoTipi_ = nullptr;
  QButtonGroup* gruppoPassi_ = nullptr;
  TEditSequela* sequela_ = nullptr;
  QSpinBox* lunghezza_ = nullptr;
  QSpinBox* passoTrovata_ = nullptr;
  QSpinBox* passoNonTrovata_ = nullptr;
  TGraphpt* presenze_ = nullptr;
  bool adeguando_ = false;
};

}  // namespace calvendo::ui
