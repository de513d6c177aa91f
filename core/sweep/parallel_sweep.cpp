#include "sweep/parallel_sweep.h"

#include <tbb/blocked_range.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>

#include <algorithm>

#include "sweep/jump_refinement.h"

namespace kinevar {

int machineWorkerCount() {
    return std::max(1, tbb::info::default_concurrency());
}

void runSweepUnitsInParallel(const SweepPlan& plan, const std::vector<SweepUnit>& units, int jobs,
                             SweepResult& result, const SweepControl& control) {
    tbb::task_arena arena(std::max(1, jobs));
    arena.execute([&] {
        // One unit per task: a direction runs for a long time, a static point for a short one.
        tbb::parallel_for(
            tbb::blocked_range<std::size_t>(0, units.size(), 1),
            [&](const tbb::blocked_range<std::size_t>& range) {
                for (std::size_t i = range.begin(); i != range.end(); ++i)
                    runSweepUnit(plan, units[i], result, control);
            },
            tbb::simple_partitioner());
    });
}

void locateJumpEdgesInParallel(const SweepPlan& plan, int jobs, SweepResult& result,
                               const SweepControl& control) {
    const std::vector<std::vector<EdgeTask>> groups = prepareJumpEdges(plan, result, control);
    if (groups.empty()) return;
    tbb::task_arena arena(std::max(1, jobs));
    arena.execute([&] {
        tbb::parallel_for(
            tbb::blocked_range<std::size_t>(0, groups.size(), 1),
            [&](const tbb::blocked_range<std::size_t>& range) {
                for (std::size_t g = range.begin(); g != range.end(); ++g)
                    for (const EdgeTask& task : groups[g])
                        locateJumpEdge(plan, task, result, control);
            },
            tbb::simple_partitioner());
    });
}

SweepResult runSweepInParallel(const SweepPlan& plan, int jobs, const SweepControl& control) {
    SweepResult result = emptySweepResult(plan);
    runSweepUnitsInParallel(plan, sweepUnits(plan), jobs, result, control);
    locateJumpEdgesInParallel(plan, jobs, result, control);
    result.cancelled = control.cancel && control.cancel->load();
    return result;
}

}  // namespace kinevar
