// Shared by the chart tests: the series of one type in a chart, and an empty scratch folder.
#pragma once

#include <QChart>
#include <QDir>
#include <QLineSeries>
#include <QString>
#include <algorithm>
#include <limits>
#include <vector>

#include "plot/curve_chart.h"
#include "report/key_figures.h"

namespace kinevar::test {

template <typename Series>
std::vector<Series*> seriesOf(QChart& chart) {
    std::vector<Series*> found;
    for (QAbstractSeries* series : chart.series())
        if (auto* typed = qobject_cast<Series*>(series)) found.push_back(typed);
    return found;
}

// `name` under the tests' temporary folder, emptied.
inline QString scratch(const QString& name) {
    QDir dir(QStringLiteral(KINEVAR_TEST_TMP));
    dir.mkpath(name);
    QDir folder(dir.filePath(name));
    folder.removeRecursively();
    folder.mkpath(QStringLiteral("."));
    return folder.path();
}

// Peak-to-peak of the first curve of a time chart [ms] over the steady window, from the points it
// draws: zoomed into pieces short enough to be drawn point for point, whatever its decimation.
inline double drawnPeakToPeak(CurveChart& chart, const SteadyFigures& steady) {
    const double start = steady.figures.startTime * 1000.0, end = steady.figures.endTime * 1000.0;
    const double tolerance = 1e-9 * end;
    constexpr int kPieces = 16;
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (int piece = 0; piece < kPieces; ++piece) {
        const double from = start + (end - start) * piece / kPieces;
        const double to = start + (end - start) * (piece + 1) / kPieces;
        chart.setXRange(from, to);
        for (const QPointF& point : static_cast<QLineSeries*>(chart.series()[0])->points()) {
            if (point.x() < start - tolerance || point.x() > end + tolerance) continue;
            low = std::min(low, point.y());
            high = std::max(high, point.y());
        }
    }
    chart.resetZoom();
    return high - low;
}

}  // namespace kinevar::test
