// The pies of the statistics windows: a share against 100, its figure in the
// chart's title and two short names in the legend.
#pragma once

#include <QColor>
#include <QString>

class QChartView;
class QPieSeries;
class QWidget;

namespace calvendo::ui {

// The colours of the statistics charts: what passes, what is left out, the
// columns of the forecast, the filtered or developed columns.
inline const QColor kColoreAccettato(46, 139, 87);
inline const QColor kColoreEscluso(140, 155, 171);
inline const QColor kColoreColonne(74, 126, 187);
inline const QColor kColoreFiltrate(224, 138, 30);

// An empty pie named nome (the view owns chart and series).
QChartView* CreaTorta(const QString& nome, QPieSeries*& serie, QWidget* parent);

// Shows quota (percent, clamped to 0..100) as the slice prima in colore
// against seconda; the title reads titolo and the share ("Frequenza Storica
// 63,36%").
void RiempiTorta(QChartView* vista, QPieSeries* serie, const QString& titolo, double quota,
                 const QString& prima, const QString& seconda, const QColor& colore);

}  // namespace calvendo::ui
