// "Ordinamento Colonnare": the columns of the system (or of a column file)
// expanded into single columns of the development's length and sorted by the
// forecast's percentages, least likely first. The user keeps a range of
// positions, shown on a bar, and writes it to a column file ("Salva su
// File") or puts it in place of the system's columns ("Inserisci in
// Memoria").
#pragma once

#include <QDialog>
#include <QWidget>
#include <cstdint>

#include "document/OrdinamentoColonne.h"
#include "ui/StrumentiColonne.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace calvendo {
class TContestoProgramma;
}

namespace calvendo::ui {

// The bar of the whole ordered list, 188 pixels wide, with the kept range
// marked.
class TBarraIntervallo final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kLarghezza = 188;
  explicit TBarraIntervallo(QWidget* parent = nullptr);
  void Imposta(std::int64_t totale, std::int64_t primo, std::int64_t ultimo);
  // The marked pixels, from the left: [Da, A).
  int Da() const;
  int A() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  std::int64_t totale_ = 0, primo_ = 0, ultimo_ = 0;
};

class TFormOrdinamento final : public QDialog {
  Q_OBJECT
 public:
  // ordinamento: the ordered columns (the window keeps them).
  TFormOrdinamento(TContestoProgramma& contesto, TOrdinamentoColonne ordinamento,
                   QWidget* parent = nullptr);

  // Tests answer the file dialog here.
  TChiediFile ChiediFile = ChiediFileConDialogo;

  const TOrdinamentoColonne& Ordinamento() const { return ordinamento_; }
  std::int64_t Primo() const;
  std::int64_t Ultimo() const;
  // The labels and the bar from the spin boxes.
  void AggiornaTutto();
  // "Salva su File"; true when the file was written.
  bool SalvaSuFile();
  // "Inserisci in Memoria": the kept range replaces the system's columns and
  // the window closes.
  void InserisciInMemoria();
  bool Inserite() const { return inserite_; }

  QSpinBox* SpinPrimo() const { return primo_; }
  QSpinBox* SpinUltimo() const { return ultimo_; }
  QLabel* EtichettaTotale() const { return totale_; }
  QLabel* EtichettaEscluse() const { return escluse_; }
  QLabel* EtichettaTenute() const { return tenute_; }
  TBarraIntervallo* Barra() const { return barra_; }
  QPushButton* PulsanteSalva() const { return salva_; }
  QPushButton* PulsanteInserisci() const { return inserisci_; }

 private:
  TContestoProgramma& contesto_;
  TOrdinamentoColonne ordinamento_;
  bool inserite_ = false;

  QSpinBox* primo_ = nullptr;
  QSpinBox* ultimo_ = nullptr;
  QLabel* totale_ = nullptr;
  QLabel* escluse_ = nullptr;
  QLabel* tenute_ = nullptr;
  TBarraIntervallo* barra_ = nullptr;
  QPushButton* salva_ = nullptr;
  QPushButton* inserisci_ = nullptr;
};

// The columns to order ("Da Memoria": the system's; "Da File": a column
// file the user chooses, as it is), expanded and sorted with the system's
// percentages. False, after telling the user why, when there is nothing to
// show: the dialog was cancelled, the file could not be read, there are no
// columns, or they would not fit in memory.
bool PreparaOrdinamento(TContestoProgramma& contesto, QWidget* parent, bool daFile,
                        TOrdinamentoColonne& ordinamento,
                        const TChiediFile& chiedi = ChiediFileConDialogo);

// "Ordinamento" → "Da Memoria" / "Da File" from the main window: prepares the
// columns and shows the window modally. True when the system's columns were
// replaced ("Inserisci in Memoria"): the main window shows the new count.
bool ApriOrdinamento(TContestoProgramma& contesto, QWidget* parent, bool daFile);

}  // namespace calvendo::ui
