#include "sweep/point_replay.h"

#include <cmath>

namespace kinevar {

DerivedModel replayModel(const SweepCurve& curve, const PointResult& point, int turns) {
    const long long teeth = std::llround(curve.model.gearCase().z1);
    return curve.model.runAt(point.speedRpm, point.state.dt, turns,
                             std::int32_t(teeth * point.stepsPerMesh));
}

int replayPoint(const DerivedModel& replay, const PointResult& point, StepMethod method,
                ResultSink& sink, const ProgressFn& progress, SolverReport* report) {
    if (point.outcome != PointOutcome::Done || !point.state.valid) return -1;
    return integrateResponse(replay, {point.state.displacement, point.state.velocity}, sink,
                             progress, report, method);
}

}  // namespace kinevar
