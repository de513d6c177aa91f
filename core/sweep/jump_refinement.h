// After both directions of a curve have run: the two edges of each of its jumps (the speed ranges
// where up and down disagree), each located by bisection in the direction that leaves its branch
// there (jump_edge.h).
#pragma once

#include <vector>

#include "sweep/sweep_plan.h"

namespace kinevar {

// One edge to locate: a direction and the two grid points it lies between.
struct EdgeTask {
    int curve = 0;
    int slot = 0;  // index in the curve's edges
    SweepDirection direction = SweepDirection::Up;
    int from = 0, to = 0;  // the last point on the branch and the first off it, in sweep order
};

// The edges of every jump, with their slots made in `result` (the grid's brackets until they are
// located), in groups: one per curve and direction, whose tasks run one after the other (they may
// replace the same grid points); groups touch disjoint points and may run side by side. None when
// the settings leave out refinement, a direction is missing or the sweep was cancelled.
std::vector<std::vector<EdgeTask>> prepareJumpEdges(const SweepPlan& plan, SweepResult& result,
                                                    const SweepControl& control = {});

// Bisects one edge, continuing from its last point on the branch, and places it in its slot. A
// cancel keeps the bracket found so far.
void locateJumpEdge(const SweepPlan& plan, const EdgeTask& task, SweepResult& result,
                    const SweepControl& control = {});

}  // namespace kinevar
