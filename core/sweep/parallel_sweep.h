// Runs the units of a sweep on a pool of worker threads (oneTBB): the directions of every curve
// side by side, and static-start points spread over every worker. Each point is computed by one
// thread from start to end and placed at its index, so the results are the same bits whatever
// the number of workers.
#pragma once

#include "sweep/sweep_plan.h"

namespace kinevar {

// Workers of the machine (at least 1).
int machineWorkerCount();

// `jobs` >= 1 workers. `control.pointDone` is called from the workers, possibly at once.
SweepResult runSweepInParallel(const SweepPlan& plan, int jobs, const SweepControl& control = {});

// The given units only, into `result` (sized by emptySweepResult), on `jobs` workers. The edges
// of the jumps are left to locateJumpEdgesInParallel, once every unit has run.
void runSweepUnitsInParallel(const SweepPlan& plan, const std::vector<SweepUnit>& units, int jobs,
                             SweepResult& result, const SweepControl& control = {});

// Locates the edges of every jump of `result` (whose units have all run) on `jobs` workers.
void locateJumpEdgesInParallel(const SweepPlan& plan, int jobs, SweepResult& result,
                               const SweepControl& control = {});

}  // namespace kinevar
