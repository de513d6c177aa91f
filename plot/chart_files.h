// The charts of a run written as files, without a window: every chart page as
// FOLDER/<name>_<chart>.png (or .svg) at a fixed size, and the figures panel as
// FOLDER/<name>_chiffres.txt.
#pragma once

#include <QString>
#include <QStringList>

#include "plot/chart_export.h"
#include "plot/run_charts.h"
#include "plot/run_plot.h"

namespace kinevar {

struct WrittenCharts {
    QStringList paths;              // in the order written
    std::vector<RunChart> missing;  // charts the run could not give (no page)
};

// Throws FileWriteError naming the first file that could not be written. Without `withFigures`,
// the figures file is left to the caller (kinevar-cli writes it from the run in memory).
WrittenCharts writeRunCharts(const RunPlot& run, const QString& folder, const QString& name,
                             ImageFormat format, bool withFigures = true);

}  // namespace kinevar
