// A closer look at one point of a sweep: the same speed run again with the curve's law for a few
// pinion turns, from the state the point settled in, keeping the histories as a run does.
#pragma once

#include "sim/integrate_response.h"
#include "sweep/sweep_curve.h"
#include "sweep/sweep_point.h"

namespace kinevar {

// The curve's model at the point's speed and time step for `turns` pinion turns
// (pointsPerTurn, turnCount, inputSpeedRpm and the derived omega and timeStep), ready for
// integrateResponse from the point's state.
DerivedModel replayModel(const SweepCurve& curve, const PointResult& point, int turns);

// Runs the replay model from the point's state and hands the histories to `sink`;
// integrateResponse's result, or -1 when the point has no settled state (not run, or failed).
int replayPoint(const DerivedModel& replay, const PointResult& point, StepMethod method,
                ResultSink& sink, const ProgressFn& progress = {}, SolverReport* report = nullptr);

}  // namespace kinevar
