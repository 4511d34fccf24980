// The slip view: a panel that shows one paper slip of up to four
// columns with its label ("Schedina Nº 3", "S.Nº 3  Sco.Nº 2"); in check mode
// (ModoSpoglio) marks that meet the outcome column are black, the others red,
// and a column whose visibility flag is off is grey.
#pragma once

#include <QFrame>
#include <QRect>
#include <QString>
#include <array>

#include "model/Colonna.h"

namespace calvendo::ui {

class TQuattroColonne : public QFrame {
  Q_OBJECT
 public:
  explicit TQuattroColonne(QWidget* parent = nullptr);

  // The four columns and the outcome column; only the cells that changed
  // since the last drawing are redrawn, every cell when Tutto.
  void SetColonne(const T_Colonna& c1, const T_Colonna& c2, const T_Colonna& c3,
                  const T_Colonna& c4, const T_Colonna& colVin, bool tutto);
  void SetVisibilita(bool v1, bool v2, bool v3, bool v4);
  void SetNumero(int n);
  // Forgets what was last drawn: the next SetColonne redraws every cell.
  void ResetLast();

  void SetModoSpoglio(bool v);
  void SetColPerSchedina(int v);
  void SetColPerScontrino(int v);
  bool ModoSpoglio() const { return modoSpoglio_; }
  int ColPerSchedina() const { return colPerSchedina_; }
  int ColPerScontrino() const { return colPerScontrino_; }
  int Numero() const { return numero_; }
  const T_Colonna& Colonna(int k) const { return col_[static_cast<std::size_t>(k)]; }
  bool Visibile(int k) const { return colVis_[static_cast<std::size_t>(k)]; }

  // The slip's label as the header shows it.
  QString Etichetta() const;
  // Receipt number of the slip: Numero x ColPerSchedina / ColPerScontrino,
  // rounded up (0 without receipts).
  int NumeroScontrino() const;
  // The text of column k (0-3), row i (0-14), as drawn.
  QString TestoCella(int colonna, int riga) const;
  // Colour of a mark of column k (0-3), row i (0-14).
  QColor ColoreCella(int colonna, int riga) const;
  // Cell rectangle of column k, row i.
  QRect RettangoloCella(int colonna, int riga) const;
  // Cells scheduled for redrawing by the last SetColonne/SetVisibilita.
  int CelleAggiornate() const { return celleAggiornate_; }

  // Geometry (pixels).
  static constexpr int BW = 6;
  static constexpr int XS = 6;
  static constexpr int YS = 6;
  static constexpr int SH = 20;
  static constexpr int YC = 32;
  static constexpr int XC = 6;
  // SW = CW = width - 2 BW - 3, CH = height - SH - 3 BW - 3 (they follow
  // every resize).
  int SW() const { return width() - 2 * BW - 3; }
  int CW() const { return SW(); }
  int CH() const { return height() - SH - 3 * BW - 3; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  // Schedules the cells that differ from what was last drawn.
  void Aggiorna(bool tutto);
  int Colonne() const;
  int YRiga(int riga) const;
  unsigned Marca(const T_Colonna& c, int riga) const;

  std::array<T_Colonna, 4> col_{};
  std::array<bool, 4> colVis_{true, true, true, true};
  T_Colonna colVin_{};
  std::array<T_Colonna, 4> lastCol_{};
  std::array<bool, 4> lastColVis_{true, true, true, true};
  T_Colonna lastColVin_{};
  bool lastValido_ = false;
  int numero_ = 0;
  bool modoSpoglio_ = false;
  int colPerSchedina_ = 2;
  int colPerScontrino_ = 0;
  int celleAggiornate_ = 0;
};

}  // namespace calvendo::ui
