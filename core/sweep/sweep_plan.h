// A sweep as independent pieces of work: the curves to run, and the units they split into (a
// whole direction when each point continues from the one before, a single point when every point
// starts from rest). Whoever runs the units (one thread, a pool of threads, several processes)
// places each point's result at its index, so the results do not depend on the order in which
// units finish.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "sweep/jump_edge.h"
#include "sweep/sweep_curve.h"
#include "sweep/sweep_point.h"
#include "sweep/sweep_settings.h"

namespace kinevar {

struct SweepPlan {
    SweepSettings settings;
    GearPairCase baseCase;  // the case as given (derived), before any input is varied
    std::string varyKey;    // the input that differs between curves ("" for a single curve)
    std::vector<SweepCurve> curves;
};

struct SweepUnit {
    int curve = 0;
    SweepDirection direction = SweepDirection::Up;
    int point = -1;  // a static-start point; -1: every point of the direction, in sweep order
};

// Every unit of the plan: the directions of each curve first, then the static-start points.
std::vector<SweepUnit> sweepUnits(const SweepPlan& plan);

// The points of one curve, per direction; a direction that is not run has no points.
struct CurveResults {
    std::array<std::vector<PointResult>, kSweepDirectionCount> runs;  // at the curve's speeds
    std::vector<JumpEdge> edges;  // the edges of its jumps, once both directions have run
    const std::vector<PointResult>& of(SweepDirection d) const { return runs[std::size_t(d)]; }
    std::vector<PointResult>& of(SweepDirection d) { return runs[std::size_t(d)]; }
};

// A point a direction ran: its index in the curve's speeds, or -1 at a jump's edge.
struct RunPoint {
    const PointResult* result = nullptr;
    int point = -1;
};

// Every point a direction ran, at the curve's speeds and at its jumps' edges, by ascending speed.
std::vector<RunPoint> pointsBySpeed(const CurveResults& results, SweepDirection direction);

struct SweepResult {
    std::vector<CurveResults> curves;
    bool cancelled = false;
};

// Results sized for the plan, with every point not run.
SweepResult emptySweepResult(const SweepPlan& plan);

// Points to run in the whole plan.
int sweepPointCount(const SweepPlan& plan);

// Points run so far, computed or failed.
int finishedPointCount(const CurveResults& results);
int finishedPointCount(const SweepResult& result);

// A finished point, as reported to whoever watches the sweep.
struct PointEvent {
    int curve = 0;
    SweepDirection direction = SweepDirection::Up;
    int point = 0;  // index in the curve's speeds
    const PointResult& result;
};

struct SweepControl {
    const std::atomic<bool>* cancel = nullptr;  // set to stop: polled after every window
    // Called after every finished point (done or failed), from the thread that ran it; several
    // threads may call it at once.
    std::function<void(const PointEvent&)> pointDone;
};

// Runs one unit and places its points in `result` (units touch disjoint points). A cancelled
// unit leaves its remaining points not run.
void runSweepUnit(const SweepPlan& plan, const SweepUnit& unit, SweepResult& result,
                  const SweepControl& control = {});

// Every unit in turn, on this thread, then the edges of the jumps (jump_refinement.h).
SweepResult runSweep(const SweepPlan& plan, const SweepControl& control = {});

}  // namespace kinevar
