#include "sim/integrate_response.h"

#include <type_traits>

#include "linalg/kernels.h"
#include "model/power.h"
#include "sim/history_storage.h"
#include "sim/step_count.h"
#include "sim/stepper_for.h"

namespace kinevar {
namespace {

constexpr int n = kDofCount;
constexpr int kProgressInterval = 256;

int noteStatus(SolverReport* report, SolverStatus status, int result) {
    if (report) report->status = status;
    return result;
}

// A run stopped at `step` (time step x dt); returns 0.
int noteStop(SolverReport* report, SolverStatus status, int step, double dt) {
    if (report) {
        report->failedStep = step;
        report->failedTime = step * dt;
    }
    return noteStatus(report, status, 0);
}

void noteTally(SolverReport* report, const StepTally& tally) {
    if (!report) return;
    report->firstBackFlankStep = tally.firstBackFlankStep;
    report->minDeflection = tally.minDeflection;
    report->separatedSteps = tally.separatedSteps;
    report->backFlankSteps = tally.backFlankSteps;
}

// Tells the sink that the run stopped early, unless the histories were handed over.
class AbandonUnlessSaved {
public:
    explicit AbandonUnlessSaved(ResultSink& sink) : sink_(sink) {}
    ~AbandonUnlessSaved() {
        if (!saved_) sink_.runAbandoned();
    }
    AbandonUnlessSaved(const AbandonUnlessSaved&) = delete;
    AbandonUnlessSaved& operator=(const AbandonUnlessSaved&) = delete;
    void save(RunHistories& h) {
        saved_ = true;
        sink_.saveResults(h);
    }

private:
    ResultSink& sink_;
    bool saved_ = false;
};

// The whole run with one stepper.
template <typename Stepper>
int runWithHistories(Stepper& stepper, const StartState& start, RunHistories& h, ResultSink& sink,
                     const ProgressFn& progress, SolverReport* report) {
    const int stepCount = h.stepCount;
    const double dt = h.dt;
    sink.runStarted(h);
    AbandonUnlessSaved handOver(sink);
    // 1. Start-up: the initial acceleration and x(-1) = x0 - dt v0 + (dt^2 / 2) a0.
    if (!stepper.start(start.displacement, start.velocity))
        return noteStop(report, SolverStatus::SingularMatrix, 0, dt);

    // 2. Columns 0 and 1: the back-extrapolated state and the start, with the start-up force.
    double* X = h.displacement.get();
    storeColumn(stepper.initialAcceleration().data(), h.acceleration.get(), n, stepCount, 0);
    storeColumn(stepper.initialAcceleration().data(), h.acceleration.get(), n, stepCount, 1);
    storeColumn(stepper.older().data(), X, n, stepCount, 0);
    storeColumn(start.displacement.data(), X, n, stepCount, 1);
    storeColumn(start.velocity.data(), h.velocity.get(), n, stepCount, 0);
    storeColumn(start.velocity.data(), h.velocity.get(), n, stepCount, 1);
    h.contactForce[0] = stepper.startupForce();

    // 3. Step s computes column s + 1 and the contact force of column s; then the velocity and
    // acceleration of column s follow by central differences, and column s is final.
    const int steps = stepCount - 2;
    const double halfOverDt = 0.5 / dt;
    const double overDt2 = 1.0 / power(dt, 2.0);
    StepValues values;
    for (int s = 1; s <= steps; ++s) {
        if (const StepOutcome outcome = stepper.step(values); outcome != StepOutcome::Done) {
            noteTally(report, stepper.tally());  // the back-flank step of a run that diverged
            return noteStop(report,
                            outcome == StepOutcome::SingularMatrix ? SolverStatus::SingularMatrix
                                                                   : SolverStatus::NonFiniteState,
                            s, dt);
        }
        storeColumn(stepper.current().data(), X, n, stepCount, s + 1);
        h.contactForce[std::size_t(s)] = values.force;
        centralDifferences(h, s, halfOverDt, overDt2);
        if (s % kProgressInterval == 0) {
            sink.columnsFinished(s + 1);
            if (progress && !progress(s, steps))
                return noteStatus(report, SolverStatus::Cancelled, 0);
        }
    }
    noteTally(report, stepper.tally());

    // 4. Differences that overflowed stop the run as a diverged state would.
    if (const int column = firstNonFiniteColumn(h); column >= 0)
        return noteStop(report, SolverStatus::NonFiniteState, column, dt);
    if (progress) progress(steps, steps);

    // 5. One hand-over to the result writer.
    noteStatus(report, SolverStatus::Completed, 1);
    handOver.save(h);
    return 1;
}

}  // namespace

int integrateResponse(const DerivedModel& model, const StartState& start, ResultSink& sink,
                      const ProgressFn& progress, SolverReport* report, StepMethod method) {
    const GearPairCase& c = model.gearCase();
    const double dt = c.timeStep;
    return withStepper(model, method, dt, [&](auto& stepper) {
        if (method == StepMethod::Fast && !std::decay_t<decltype(stepper)>::kHasFastStep)
            return noteStatus(report, SolverStatus::UnsupportedStep, -1);
        const auto counted = stepCountFor(c.turnCount, c.omega, dt);
        if (!counted || *counted < 2) return noteStatus(report, SolverStatus::BadStepCount, -1);
        if (report) report->stepCount = *counted;
        // All the storage before the start-up; the step loop obtains none.
        RunHistories h;
        h.n = n;
        h.stepCount = *counted;
        h.dt = dt;
        if (!obtainHistories(h)) {
            if (report) report->bytesRequested = historyBytes(n, *counted);
            return noteStatus(report, SolverStatus::StorageUnavailable, -1);
        }
        return runWithHistories(stepper, start, h, sink, progress, report);
    });
}

}  // namespace kinevar
