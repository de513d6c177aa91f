// The K_v chart of a saved sweep: its data read back from BASE_sweep.csv and BASE_sweep.json,
// and the chart written as an image file without a window.
#pragma once

#include <QString>
#include <stdexcept>

#include "plot/chart_export.h"
#include "plot/kv_chart.h"

namespace kinevar {

inline constexpr int kKvExportHeight = 700;

// A sweep file that is missing or not as kinevar-cli writes it; what() names the file (French).
class SweepFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads BASE_sweep.csv and BASE_sweep.json; throws SweepFileError.
KvChartData readKvChartData(const QString& base);

// Throws FileWriteError (files/atomic_file.h) when the file cannot be written.
void writeKvChart(const KvChartData& data, const QString& path, ImageFormat format);

}  // namespace kinevar
