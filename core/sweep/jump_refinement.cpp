#include "sweep/jump_refinement.h"

#include <algorithm>
#include <cmath>

#include "sweep/sweep_summary.h"

namespace kinevar {
namespace {

bool done(const PointResult& p) {
    return p.outcome == PointOutcome::Done;
}

bool bothDone(const CurveResults& results, int i) {
    return done(results.of(SweepDirection::Up)[std::size_t(i)]) &&
           done(results.of(SweepDirection::Down)[std::size_t(i)]);
}

// The edge between grid points a < b: in the direction whose K_v changes there by more (and by
// more than a jump's gap), from its point on the near side of its travel to the far one.
void addEdge(CurveResults& results, int curve, int a, int b, std::vector<EdgeTask>& tasks) {
    const auto change = [&](SweepDirection d) {
        return std::fabs(results.of(d)[std::size_t(b)].kv - results.of(d)[std::size_t(a)].kv);
    };
    const double up = change(SweepDirection::Up), down = change(SweepDirection::Down);
    if (std::fmax(up, down) <= kJumpGap) return;
    EdgeTask task;
    task.curve = curve;
    task.slot = int(results.edges.size());
    task.direction = up >= down ? SweepDirection::Up : SweepDirection::Down;
    task.from = task.direction == SweepDirection::Up ? a : b;
    task.to = task.direction == SweepDirection::Up ? b : a;
    const PointResult& from = results.of(task.direction)[std::size_t(task.from)];
    const PointResult& to = results.of(task.direction)[std::size_t(task.to)];
    JumpEdge edge;
    edge.direction = task.direction;
    edge.onBranchRpm = from.speedRpm;
    edge.onBranchKv = from.kv;
    edge.offBranchRpm = to.speedRpm;
    edge.offBranchKv = to.kv;
    results.edges.push_back(std::move(edge));
    tasks.push_back(task);
}

}  // namespace

std::vector<std::vector<EdgeTask>> prepareJumpEdges(const SweepPlan& plan, SweepResult& result,
                                                    const SweepControl& control) {
    std::vector<std::vector<EdgeTask>> groups;
    if (!plan.settings.refine || (control.cancel && control.cancel->load())) return groups;
    for (std::size_t c = 0; c < plan.curves.size(); ++c) {
        CurveResults& results = result.curves[c];
        results.edges.clear();
        if (results.of(SweepDirection::Up).empty() || results.of(SweepDirection::Down).empty())
            continue;
        const int count = int(plan.curves[c].speeds.size());
        std::vector<EdgeTask> tasks;
        for (const Jump& jump : summarizeCurve(plan.curves[c], results).jumps) {
            // The nearest speeds outside the jump where both directions are done.
            int below = -1, above = -1;
            for (int i = 0; i < count; ++i) {
                if (!bothDone(results, i)) continue;
                const double speed = plan.curves[c].speeds[std::size_t(i)];
                if (speed < jump.fromRpm) below = i;
                if (speed > jump.toRpm && above < 0) above = i;
            }
            const auto at = [&](double speed) {
                for (int i = 0; i < count; ++i)
                    if (plan.curves[c].speeds[std::size_t(i)] == speed) return i;
                return -1;
            };
            if (below >= 0) addEdge(results, int(c), below, at(jump.fromRpm), tasks);
            if (above >= 0) addEdge(results, int(c), at(jump.toRpm), above, tasks);
        }
        for (SweepDirection d : {SweepDirection::Up, SweepDirection::Down}) {
            std::vector<EdgeTask> group;
            for (const EdgeTask& task : tasks)
                if (task.direction == d) group.push_back(task);
            if (!group.empty()) groups.push_back(std::move(group));
        }
    }
    return groups;
}

void locateJumpEdge(const SweepPlan& plan, const EdgeTask& task, SweepResult& result,
                    const SweepControl& control) {
    const SweepCurve& curve = plan.curves[std::size_t(task.curve)];
    CurveResults& results = result.curves[std::size_t(task.curve)];
    std::vector<PointResult>& grid = results.of(task.direction);
    JumpEdge& edge = results.edges[std::size_t(task.slot)];
    PointState state = grid[std::size_t(task.from)].state;
    const int travel = task.to > task.from ? 1 : -1;
    int offPoint = task.to;  // the grid point the bracket ends at, until a bisection point does
    bool offSeenNear = false;
    for (int runs = 0; runs < kMaxEdgePoints; ++runs) {
        const bool narrow =
            std::fabs(edge.offBranchRpm - edge.onBranchRpm) <= kEdgeResolution * edge.onBranchRpm;
        if (narrow && offSeenNear) return;
        const double speed =
            narrow ? edge.offBranchRpm : 0.5 * (edge.onBranchRpm + edge.offBranchRpm);
        PointResult point = runSweepPoint(curve, plan.settings, speed, &state, control.cancel);
        if (point.outcome == PointOutcome::NotRun) return;  // cancelled
        // On the branch while nearer the branch's K_v than the other side's; a point that could
        // not be computed has left it.
        const bool onBranch = done(point) && std::fabs(point.kv - edge.onBranchKv) <=
                                                 std::fabs(point.kv - edge.offBranchKv);
        if (onBranch) {
            edge.onBranchRpm = speed;
            edge.onBranchKv = point.kv;
            state = point.state;
        } else {
            edge.offBranchRpm = speed;
            if (done(point)) edge.offBranchKv = point.kv;
            offSeenNear = true;
        }
        if (!narrow || !done(point)) {
            edge.points.push_back(std::move(point));
            continue;
        }
        // The grid point seen again from a few rpm away replaces the one its large step gave.
        grid[std::size_t(offPoint)] = std::move(point);
        if (!onBranch) return;
        // The branch goes on where the grid had left it: on to the next grid point.
        offPoint += travel;
        if (offPoint < 0 || offPoint >= int(grid.size())) return;
        edge.offBranchRpm = curve.speeds[std::size_t(offPoint)];
    }
}

}  // namespace kinevar
