// What a comparison reads from a saved sweep's summary (BASE_sweep.json) besides its chart: the
// figures of each curve, and the case and settings it was computed with as text values.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "compare/case_differences.h"
#include "compare/sweep_figures.h"

namespace kinevar {

struct ComparedSweepCurve {
    std::string label;  // the value of the varied input, "" for a single curve
    SweepCurveFigures figures;
    // The case's inputs (the varied one at this curve's value), then the sweep's settings as
    // "sweep.<name>".
    NamedValues values;
};

struct ComparedSweepFile {
    std::string varyName;  // "" for a single curve
    std::vector<ComparedSweepCurve> curves;
};

// Throws SweepFileError (plot/kv_chart_file.h) naming the file when it cannot be read.
ComparedSweepFile readComparedSweep(const QString& jsonPath);

}  // namespace kinevar
