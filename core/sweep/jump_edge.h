// One edge of a jump, located by bisection: where a direction leaves the branch it followed. A
// grid step is too coarse for it: a large step knocks the state off its branch early, so the
// direction is continued from its last point on the branch with steps halved each time, until
// the speeds where it is still on the branch and where it has left it are a few rpm apart. The
// grid's point on the far side counts as off the branch only once reached from a few rpm away;
// when the branch goes on there, that point is run again from the branch (its result replaces
// the grid's) and the bisection goes on towards the next one.
#pragma once

#include <vector>

#include "sweep/sweep_point.h"
#include "sweep/sweep_settings.h"

namespace kinevar {

// The bisection stops when the bracket is this narrow, relative to the speed (2.3 rpm at
// 4600 rpm), or after this many points.
inline constexpr double kEdgeResolution = 5e-4;
inline constexpr int kMaxEdgePoints = 32;

struct JumpEdge {
    SweepDirection direction = SweepDirection::Up;
    // The last speed where the direction was still on its branch and the first where it had left
    // it, with their K_v; the grid's two points until bisection narrows them.
    double onBranchRpm = 0.0, offBranchRpm = 0.0;
    double onBranchKv = 0.0, offBranchKv = 0.0;
    std::vector<PointResult> points;  // the bisection's points between grid speeds, as run

    double lowRpm() const { return onBranchRpm < offBranchRpm ? onBranchRpm : offBranchRpm; }
    double highRpm() const { return onBranchRpm < offBranchRpm ? offBranchRpm : onBranchRpm; }
};

}  // namespace kinevar
