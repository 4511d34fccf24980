/*
 * Builds and fills two-slice pie charts for the statistics windows. CreaTorta makes a view that
 * owns an empty chart and hands its series back through the reference parameter. RiempiTorta later
 * replaces the slices with a share and its complement to 100, and writes the share into the chart
 * title.
 */
#include "ui/Torta.h"

#include <QChart>
#include <QChartView>
#include <QPieSeries>
#include <QPieSlice>
#include <algorithm>
#include <cmath>

#include "ui/Griglia.h"

namespace calvendo::ui {

QChartView* CreaTorta(const QString& nome, QPieSeries*& serie, QWidget* parent) {
  auto* chart = new QChart();
  // Returned to the caller through the reference; once added, the series belongs to the chart,
  // which belongs to the view.
  serie = new QPieSeries();
  serie->setPieSize(0.85);
  chart->addSeries(serie);
  // The names are short: side by side below the pie, whole.
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setMargins(QMargins(2, 2, 2, 2));
  auto* vista = new QChartView(chart, parent);
  vista->setObjectName(nome);
  vista->setRenderHint(QPainter::Antialiasing);
  vista->setMinimumSize(210, 190);
  return vista;
}

void RiempiTorta(QChartView* vista, QPieSeries* serie, const QString& titolo, double quota,
                 const QString& prima, const QString& seconda, const QColor& colore) {
  // A non-finite quota counts as 0 before clamping: NaN gives 0, 120 gives 100, and -5 gives 0, so
  // the two slices always sum to 100.
  const double q = std::clamp(std::isfinite(quota) ? quota : 0.0, 0.0, 100.0);
  vista->chart()->setTitle(titolo + QStringLiteral(" ") + Numero(q, 2) + QStringLiteral("%"));
  // Removes the previous slices so that repeated calls replace the pie rather than adding to it.
  serie->clear();
  serie->append(prima, q)->setColor(colore);
  serie->append(seconda, 100.0 - q)->setColor(kColoreEscluso);
}

}  // namespace calvendo::ui
