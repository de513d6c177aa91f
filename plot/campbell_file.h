// The Campbell diagram of a case written as an image file, without a window.
#pragma once

#include <QString>

#include "plot/campbell_chart.h"
#include "plot/chart_export.h"

namespace kinevar {

inline constexpr int kCampbellExportHeight = 760;

// Throws FileWriteError (files/atomic_file.h) when the file cannot be written.
void writeCampbellChart(const CampbellDiagram& diagram, const QString& path, ImageFormat format);

}  // namespace kinevar
