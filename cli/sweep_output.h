// The end of a sweep on the command line: the two files written whole (or not at all), a short
// report on standard output, the chart when asked, and the exit code.
#pragma once

#include <string>

#include "cli/sweep_arguments.h"
#include "sweep/sweep_plan.h"

namespace kinevar {

// Creates the folders of BASE before the sweep, so that a path that cannot be written fails before
// the work and not after it; false, after saying why, when one cannot be made.
bool createOutputFolders(const std::string& base, const MessageSink& messages);

// Writes BASE_sweep.csv and BASE_sweep.json from what finished, reports, draws the chart with
// --plot. Returns 0, or 1 when a file could not be written or the sweep was cancelled.
int finishSweep(const SweepArguments& arguments, const SweepPlan& plan, const SweepResult& result,
                const MessageSink& messages);

}  // namespace kinevar
