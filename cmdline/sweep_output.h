// The end of a sweep on the command line: the two files written whole (or not at all), a short
// report on standard output, the chart when asked, and the exit code.
#pragma once

#include <atomic>
#include <string>

#include "cmdline/sweep_arguments.h"

namespace kinevar {

// Creates the folders of BASE before the sweep, so that a path that cannot be written fails before
// the work and not after it; false, after saying why, when one cannot be made.
bool createOutputFolders(const std::string& base, const MessageSink& messages);

// Writes BASE_sweep.csv and BASE_sweep.json from what finished, reports, draws the chart with
// --plot unless a stop was asked (`stopAsked`, may be null). Returns 0, or 1 when a file could not
// be written, the sweep was cancelled or its chart left out.
int finishSweep(const SweepArguments& arguments, const SweepPlan& plan, const SweepResult& result,
                const MessageSink& messages, const std::atomic<bool>* stopAsked = nullptr);

}  // namespace kinevar
