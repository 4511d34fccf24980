// "Statistiche sulle condizioni preset": how every entry of the preset
// library judged the winning column of each contest of the archive. A row
// per contest, a coloured cell per entry (accepted or refused), the totals
// per contest and per entry; the entry labels head their columns, written
// upwards.
#pragma once

#include <QColor>
#include <QDialog>
#include <QHeaderView>
#include <QStringList>

#include "conditions/CondizioniPreset.h"

class QLabel;
class QTableWidget;

namespace calvendo::ui {

// A horizontal header whose sections from prima to ultima write their
// captions upwards; the header is as tall as the longest of them.
class TIntestazioneVerticale : public QHeaderView {
  Q_OBJECT
 public:
  TIntestazioneVerticale(int prima, int ultima, QWidget* parent = nullptr);

 protected:
  void paintSection(QPainter* p, const QRect& r, int logica) const override;
  QSize sectionSizeFromContents(int logica) const override;

 private:
  bool Verticale(int logica) const { return logica >= prima_ && logica <= ultima_; }
  int prima_;
  int ultima_;
};

class TFormStatistichePreset : public QDialog {
  Q_OBJECT
 public:
  // The colours of an entry that accepted the winning column ("Condizioni
  // esatte") and of one that refused it ("Condizioni errate").
  static QColor ColoreEsatte() { return QColor(0x00, 0xC0, 0x00); }
  static QColor ColoreErrate() { return QColor(0xFF, 0x00, 0x00); }

  TFormStatistichePreset(const TStatistichePreset& statistiche, const QStringList& etichette,
                         QWidget* parent = nullptr);

  // Columns: "Conc.", "Anno", "Colonna Vincente", one per entry, "Totale";
  // rows: one per contest, then "Totale".
  QTableWidget* Griglia() const { return griglia_; }
  QLabel* LabelConcorsi() const { return concorsi_; }
  static constexpr int kPrimaVoce = 3;

 private:
  QTableWidget* griglia_ = nullptr;
  QLabel* concorsi_ = nullptr;
};

}  // namespace calvendo::ui
