// The look shared by every chart of the program: axis fonts and grid, hairline pens, and series
// on their axes.
#pragma once

#include <QColor>
#include <QPen>
#include <QString>

class QAbstractAxis;
class QAbstractSeries;
class QChart;

namespace kinevar {

// Title at 10 pt (not bold), labels at 9 pt, a light grey grid.
void styleAxis(QAbstractAxis* axis, const QString& title);

// A pen of `width` pixels whatever the chart's scale.
QPen cosmeticPen(const QColor& colour, qreal width, Qt::PenStyle style = Qt::SolidLine);

// Keeps `series` out of the chart's legend (reference marks, highlights).
void hideFromLegend(QChart* chart, QAbstractSeries* series);

// Adds `series` to `chart` on the axes `x` and `y`, already in the chart.
void attachToAxes(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y);

}  // namespace kinevar
