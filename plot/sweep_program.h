// kinevar-plot --sweep: the K_v chart of a saved sweep as BASE_kv.png (or .svg).
#pragma once

#include <string>

namespace kinevar {

// Reads BASE_sweep.csv and BASE_sweep.json and writes the chart into `outputDir` (the files'
// folder when empty). Creates the QApplication from argc/argv. Returns the exit code: 0 done,
// 2 a sweep file missing or unreadable, 1 the chart not written.
int drawSweepChart(const std::string& base, const std::string& outputDir, const std::string& format,
                   int& argc, char** argv);

}  // namespace kinevar
