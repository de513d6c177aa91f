// A closer look at one point of a sweep: the same speed run again with the periodic model for a
// few pinion turns, from the state the point settled in, keeping the histories as a run does.
#pragma once

#include "sim/integrate_response.h"
#include "sweep/sweep_curve.h"
#include "sweep/sweep_point.h"

namespace kinevar {

// The curve's case set to the point's speed and time step for `turns` pinion turns
// (pointsPerTurn, turnCount, inputSpeedRpm and the derived omega and timeStep), ready for
// integratePeriodic from the point's state.
GearPairCase replayCase(const SweepCurve& curve, const PointResult& point, int turns);

// Runs it and hands the histories to `sink`; integratePeriodic's result, or -1 when the point
// has no settled state (not run, or failed).
int replayPoint(const SweepCurve& curve, const PointResult& point, int turns, StepMethod method,
                ResultSink& sink, const ProgressFn& progress = {}, SolverReport* report = nullptr);

}  // namespace kinevar
