// The Campbell diagram of a run's case as a page of the results window, with the run's speed
// marked: where the mesh orders cross the natural modes near that speed.
#pragma once

#include "plot/run_charts.h"

namespace kinevar {

// The page, or why there is none (no case, or modes that could not be computed).
RunChart campbellRunChart(const RunPlot& run);

}  // namespace kinevar
