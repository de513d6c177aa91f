#include "sweep/point_replay.h"

#include <cmath>

#include "sim/periodic_run.h"

namespace kinevar {

GearPairCase replayCase(const SweepCurve& curve, const PointResult& point, int turns) {
    GearPairCase c = curve.derivedCase;
    c.inputSpeedRpm = point.speedRpm;
    c.omega = std::acos(-1.0) * point.speedRpm / 30.0;
    c.timeStep = point.state.dt;
    c.turnCount = turns;
    c.pointsPerTurn = std::int32_t(std::llround(c.z1) * point.stepsPerMesh);
    return c;
}

int replayPoint(const SweepCurve& curve, const PointResult& point, int turns, StepMethod method,
                ResultSink& sink, const ProgressFn& progress, SolverReport* report) {
    if (point.outcome != PointOutcome::Done || !point.state.valid) return -1;
    const GearPairCase c = replayCase(curve, point, turns);
    return integratePeriodic(c, point.state.displacement.data(), point.state.velocity.data(),
                             c.omega, c.timeStep, method, sink, progress, report);
}

}  // namespace kinevar
