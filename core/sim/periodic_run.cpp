#include "sim/periodic_run.h"

#include <algorithm>

#include "linalg/kernels.h"
#include "model/power.h"
#include "sim/history_storage.h"
#include "sim/step_count.h"

namespace kinevar {
namespace {

constexpr int n = kDofCount;
constexpr int kProgressInterval = 256;

}  // namespace

int integratePeriodic(const GearPairCase& gc, const double* x0, const double* v0, double omega,
                      double dt, StepMethod method, ResultSink& sink, const ProgressFn& progress,
                      SolverReport* report) {
    const auto counted = stepCountFor(gc.turnCount, omega, dt);
    if (!counted || *counted < 2) return noteStatus(report, SolverStatus::BadStepCount, -1);
    const int stepCount = *counted;
    if (report) report->stepCount = stepCount;

    RunHistories h;
    h.n = n;
    h.stepCount = stepCount;
    h.dt = dt;
    if (!obtainHistories(h)) {
        if (report) report->bytesRequested = historyBytes(n, stepCount);
        return noteStatus(report, SolverStatus::StorageUnavailable, -1);
    }

    PeriodicStepper stepper(gc, method, dt);
    PeriodicStepper::State start{}, speed{};
    std::copy(x0, x0 + n, start.begin());
    std::copy(v0, v0 + n, speed.begin());
    if (!stepper.start(start, speed))
        return noteStopAtStep(report, SolverStatus::SingularMatrix, 0, dt);

    // Columns 0 and 1: the back-extrapolated state and the initial one.
    double* X = h.displacement.get();
    storeColumn(stepper.initialAcceleration().data(), h.acceleration.get(), n, stepCount, 0);
    storeColumn(stepper.initialAcceleration().data(), h.acceleration.get(), n, stepCount, 1);
    storeColumn(stepper.older().data(), X, n, stepCount, 0);
    storeColumn(x0, X, n, stepCount, 1);
    storeColumn(v0, h.velocity.get(), n, stepCount, 0);
    storeColumn(v0, h.velocity.get(), n, stepCount, 1);
    h.contactForce[0] = stepper.startupForce();

    // Step s computes column s + 1 and the contact force of column s.
    const int steps = stepCount - 2;
    double minDeflection = 0.0;
    int separated = 0, backFlank = 0;
    StepValues values;
    for (int s = 1; s <= steps; ++s) {
        if (const StepOutcome outcome = stepper.step(values); outcome != StepOutcome::Done)
            return noteStopAtStep(report,
                                  outcome == StepOutcome::SingularMatrix
                                      ? SolverStatus::SingularMatrix
                                      : SolverStatus::NonFiniteState,
                                  s, dt);
        storeColumn(stepper.current().data(), X, n, stepCount, s + 1);
        h.contactForce[std::size_t(s)] = values.force;
        minDeflection = s == 1 ? values.deflection : std::min(minDeflection, values.deflection);
        separated += values.region == ContactRegion::Free;
        backFlank += values.region == ContactRegion::BackFlank;
        if (progress && s % kProgressInterval == 0 && !progress(s, steps))
            return noteStatus(report, SolverStatus::Cancelled, 0);
    }

    // Velocities and accelerations by central differences; the forces are those of the steps.
    const double halfOverDt = 0.5 / dt;
    const double overDt2 = 1.0 / power(dt, 2.0);
    for (int j = 1; j <= steps; ++j) centralDifferences(h, j, halfOverDt, overDt2);
    if (const int column = firstNonFiniteColumn(h); column >= 0)
        return noteStopAtStep(report, SolverStatus::NonFiniteState, column, dt);
    if (report) {
        report->minDeflection = minDeflection;
        report->separatedSteps = separated;
        report->backFlankSteps = backFlank;
    }
    if (progress) progress(steps, steps);
    noteStatus(report, SolverStatus::Completed, 1);
    sink.saveResults(h);
    return 1;
}

}  // namespace kinevar
