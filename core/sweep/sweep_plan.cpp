#include "sweep/sweep_plan.h"

#include <algorithm>

#include "sweep/jump_refinement.h"

namespace kinevar {

std::vector<SweepUnit> sweepUnits(const SweepPlan& plan) {
    std::vector<SweepUnit> units;
    const std::vector<SweepDirection> directions = sweptDirections(plan.settings);
    for (int c = 0; c < int(plan.curves.size()); ++c)
        for (SweepDirection d : directions)
            if (d != SweepDirection::Static) units.push_back({c, d, -1});
    for (int c = 0; c < int(plan.curves.size()); ++c)
        for (SweepDirection d : directions)
            if (d == SweepDirection::Static)
                for (int i = 0; i < int(plan.curves[std::size_t(c)].speeds.size()); ++i)
                    units.push_back({c, d, i});
    return units;
}

SweepResult emptySweepResult(const SweepPlan& plan) {
    SweepResult result;
    result.curves.resize(plan.curves.size());
    for (std::size_t c = 0; c < plan.curves.size(); ++c)
        for (SweepDirection d : sweptDirections(plan.settings))
            result.curves[c].of(d).resize(plan.curves[c].speeds.size());
    return result;
}

int sweepPointCount(const SweepPlan& plan) {
    int count = 0;
    const std::size_t directions = sweptDirections(plan.settings).size();
    for (const SweepCurve& curve : plan.curves) count += int(curve.speeds.size() * directions);
    return count;
}

std::vector<RunPoint> pointsBySpeed(const CurveResults& results, SweepDirection direction) {
    std::vector<RunPoint> points;
    const std::vector<PointResult>& grid = results.of(direction);
    for (std::size_t i = 0; i < grid.size(); ++i)
        if (grid[i].outcome != PointOutcome::NotRun) points.push_back({&grid[i], int(i)});
    const std::size_t onGrid = points.size();
    for (const JumpEdge& edge : results.edges)
        if (edge.direction == direction)
            for (const PointResult& p : edge.points)
                if (p.outcome != PointOutcome::NotRun) points.push_back({&p, -1});
    if (points.size() == onGrid) return points;
    // Bisection points lie strictly between grid speeds, so no two points share a speed (a grid
    // speed run again replaces the grid's point).
    std::stable_sort(points.begin(), points.end(), [](const RunPoint& a, const RunPoint& b) {
        return a.result->speedRpm < b.result->speedRpm;
    });
    return points;
}

int finishedPointCount(const CurveResults& results) {
    int done = 0;
    for (const auto& run : results.runs)
        for (const PointResult& p : run) done += p.outcome != PointOutcome::NotRun;
    return done;
}

int finishedPointCount(const SweepResult& result) {
    int done = 0;
    for (const CurveResults& curve : result.curves) done += finishedPointCount(curve);
    return done;
}

namespace {

bool cancelled(const SweepControl& control) {
    return control.cancel && control.cancel->load(std::memory_order_relaxed);
}

void place(const SweepUnit& unit, int point, PointResult finished, SweepResult& result,
           const SweepControl& control) {
    PointResult& slot =
        result.curves[std::size_t(unit.curve)].of(unit.direction)[std::size_t(point)];
    slot = std::move(finished);
    if (control.pointDone) control.pointDone({unit.curve, unit.direction, point, slot});
}

}  // namespace

void runSweepUnit(const SweepPlan& plan, const SweepUnit& unit, SweepResult& result,
                  const SweepControl& control) {
    const SweepCurve& curve = plan.curves[std::size_t(unit.curve)];
    const SweepSettings& settings = plan.settings;
    if (unit.point >= 0) {
        if (cancelled(control)) return;
        PointResult point = runSweepPoint(curve, settings, curve.speeds[std::size_t(unit.point)],
                                          nullptr, control.cancel);
        if (point.outcome != PointOutcome::NotRun) place(unit, unit.point, point, result, control);
        return;
    }
    // A direction: each point continues from the settled state of the one before it.
    const int count = int(curve.speeds.size());
    const bool down = unit.direction == SweepDirection::Down;
    PointState carried;
    for (int k = 0; k < count; ++k) {
        if (cancelled(control)) return;
        const int i = down ? count - 1 - k : k;
        PointResult point =
            runSweepPoint(curve, settings, curve.speeds[std::size_t(i)], &carried, control.cancel);
        if (point.outcome == PointOutcome::NotRun) return;
        carried = point.state;  // invalid after a failure: the next point starts from rest
        place(unit, i, std::move(point), result, control);
    }
}

SweepResult runSweep(const SweepPlan& plan, const SweepControl& control) {
    SweepResult result = emptySweepResult(plan);
    for (const SweepUnit& unit : sweepUnits(plan)) runSweepUnit(plan, unit, result, control);
    for (const std::vector<EdgeTask>& group : prepareJumpEdges(plan, result, control))
        for (const EdgeTask& task : group) locateJumpEdge(plan, task, result, control);
    result.cancelled = cancelled(control);
    return result;
}

}  // namespace kinevar
