// "Exporter…" of a chart: the save dialog (PNG or SVG, in the folder last used), then the export,
// with a failure shown in a message box.
#pragma once

#include <QString>
#include <functional>

#include "plot/chart_export.h"

class QWidget;

namespace kinevar {

// Writes the chart to a path and format; throws FileWriteError (files/atomic_file.h).
using ImageWriter = std::function<void(const QString& path, ImageFormat format)>;

// Asks where to export the chart titled `title`, offering `suggestedName` in the folder last used,
// and calls `write`. A name without a known suffix takes the one of the filter chosen.
void askAndExportChart(QWidget* parent, const QString& title, const QString& suggestedName,
                       const ImageWriter& write);

}  // namespace kinevar
