#include "sweep/sweep_point.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "mesh/system_matrices.h"
#include "model/units.h"
#include "sim/static_start.h"
#include "sim/stepper_for.h"
#include "sweep/response_period.h"
#include "sweep/speed_hold.h"

namespace kinevar {
namespace {

using State = DofVector;

// The start of a point: the static deflection, or the neighbour's settled state brought to the
// new speed by a rigid rotation of the difference, r = (1, -r1/r2, 1, -r1/r2, 0, 0, 0, 0).
StartState startingState(const DerivedModel& model, double omega, const PointState* from) {
    if (!from || !from->valid) return staticStart(model, omega);
    const GearPairCase& c = model.gearCase();
    StartState start{from->displacement, from->velocity};
    State& v = start.velocity;
    const double gap = omega - from->meanPinionSpeed;
    const double ratio = -(c.r1 / c.r2);
    v[kPinionAngle] += gap;
    v[kWheelAngle] += gap * ratio;
    v[kMotorAngle] += gap;
    v[kLoadAngle] += gap * ratio;
    return start;
}

PointFailure failureOf(StepOutcome outcome) {
    return outcome == StepOutcome::SingularMatrix ? PointFailure::SingularMatrix
                                                  : PointFailure::NonFiniteState;
}

bool cancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed);
}

// Steps between two looks at the cancel flag inside a window: a few milliseconds of work, so that
// a long window (a slow speed, the dense step) stops soon after it is asked to.
constexpr long long kCancelPollSteps = 4096;

// With tooth friction a point settles only once its rigid rotation ends a window this close to
// the asked speed (a tenth of the drift that flags a point).
constexpr double kSpeedHeld = 0.1 * kSpeedDriftLimit;

// Where a point is run: its speed, time step and mesh periods.
struct PointSteps {
    double omega = 0.0, dt = 0.0;
    long long teeth = 0, stepsPerMesh = 0;
};

enum class WindowEnd { Done, Failed, Cancelled };

// Starts the stepper and runs windows until they agree (or the last one allowed).
template <typename Stepper>
PointResult settle(Stepper& stepper, const SweepCurve& curve, const SweepSettings& s,
                   const PointSteps& at, PointResult result, const PointState* from,
                   const std::atomic<bool>* cancel) {
    const GearPairCase& c = curve.model.gearCase();
    const StartState start = startingState(curve.model, at.omega, from);
    // With friction the load torque is adjusted window by window, starting from the neighbour's.
    std::optional<SpeedHold> hold;
    if (hasToothFriction(c)) {
        hold.emplace(c, at.omega, at.dt, from && from->valid ? from->loadTorque : c.loadTorqueSi);
        stepper.setLoadTorque(hold->loadTorque());
    }
    result.loadTorque = hold ? hold->loadTorque() : c.loadTorqueSi;
    if (!stepper.start(start.displacement, start.velocity)) {
        result.outcome = PointOutcome::Failed;
        result.failure = PointFailure::StartFailed;
        result.failedStep = 0;
        return result;
    }

    const double forceTolerance = s.tolerance * curve.staticForce;
    const double deflectionTolerance =
        2.0 * s.tolerance * curve.staticForce / peakStiffness(curve.model.law());
    WindowAccumulator accumulator(curve.staticForce);
    PeriodDetector periods(at.teeth, at.stepsPerMesh, forceTolerance, deflectionTolerance);
    State beforeLast{};  // column s - 2 at the end of the last window
    StepValues values;
    long long step = 0;
    const auto runWindow = [&](long long steps) {
        accumulator.reset();
        if (hold) hold->windowStarts(stepper.older(), stepper.current());
        for (long long i = 1; i <= steps; ++i) {
            if (i == steps) beforeLast = stepper.older();
            ++step;
            if (const StepOutcome outcome = stepper.step(values); outcome != StepOutcome::Done) {
                result.outcome = PointOutcome::Failed;
                result.failure = failureOf(outcome);
                result.failedStep = step;
                return WindowEnd::Failed;
            }
            accumulator.add(values.force, values.deflection, values.region, values.pinionSpeed);
            periods.add(values.force, values.deflection);
            if (i % kCancelPollSteps == 0 && cancelled(cancel)) return WindowEnd::Cancelled;
        }
        return cancelled(cancel) ? WindowEnd::Cancelled : WindowEnd::Done;
    };

    // Windows are pinion turns until the response shows a period k that does not divide the
    // tooth count (a turn then never repeats the one before); from then on they hold whole
    // periods, k ceil(z1 / k) mesh periods, and are compared as turns are.
    long long windowMeshes = at.teeth;
    int sameLength = 0;                       // windows of that length run
    WindowStatistics before2, before1, last;  // windows w - 2, w - 1 and w
    int period = 0, periodBefore = 0;         // the periods windows w and w - 1 show
    for (int w = 1; w <= s.maxWindows; ++w) {
        const long long steps = windowMeshes * at.stepsPerMesh;
        const WindowEnd end = runWindow(steps);
        if (end == WindowEnd::Cancelled) return PointResult{};
        if (end == WindowEnd::Failed) {
            result.windows = w - 1;
            return result;
        }
        before2 = before1;
        before1 = last;
        last = accumulator.statistics();
        result.windows = w;
        ++sameLength;
        periodBefore = period;
        period = periods.windowPeriod();
        bool held = true;
        State speedChange{};
        if (hold) {
            result.loadTorque = hold->loadTorque();
            speedChange =
                hold->windowEnds(stepper.older(), stepper.current(), double(steps) * at.dt);
            held = std::fabs(hold->speedGap()) <= kSpeedHeld;
        }
        if (sameLength >= 3 && held &&
            windowsAgree(before2, before1, forceTolerance, deflectionTolerance) &&
            windowsAgree(before1, last, forceTolerance, deflectionTolerance)) {
            result.converged = true;
            break;
        }
        if (period > 1 && period == periodBefore && at.teeth % period != 0 &&
            windowMeshes == at.teeth) {
            windowMeshes = period * ((at.teeth + period - 1) / period);
            sameLength = 0;
        }
        if (hold) {
            stepper.setLoadTorque(hold->loadTorque());
            stepper.changeVelocity(speedChange);
        }
    }
    // A settled response with no shorter period standing out follows the teeth.
    if (result.converged) result.periodMeshes = std::max(period, 1);

    // Turns that agree although the period does not divide the tooth count weigh the period's
    // mesh periods unevenly: the figures come from one more window of whole periods.
    if (const long long k = result.periodMeshes;
        k > 0 && windowMeshes == at.teeth && at.teeth % k != 0) {
        const WindowEnd end = runWindow(k * ((at.teeth + k - 1) / k) * at.stepsPerMesh);
        if (end == WindowEnd::Cancelled) return PointResult{};
        if (end == WindowEnd::Failed) return result;
        last = accumulator.statistics();
        result.windows += 1;
    }

    result.outcome = PointOutcome::Done;
    result.last = last;
    result.kv = last.forceMax / curve.staticForce;
    result.measuredRpm = revolutionsPerMinute(last.meanSpeed);
    result.speedDrift = std::fabs(result.measuredRpm / result.speedRpm - 1.0) > kSpeedDriftLimit;
    PointState& state = result.state;
    state.valid = true;
    state.displacement = stepper.older();
    const double halfOverDt = 0.5 / at.dt;
    for (int i = 0; i < kDofCount; ++i)
        state.velocity[i] = (stepper.current()[i] - beforeLast[i]) * halfOverDt;
    state.dt = at.dt;
    state.meanPinionSpeed = last.meanSpeed;
    state.loadTorque = hold ? hold->loadTorque() : c.loadTorqueSi;
    return result;
}

}  // namespace

PointResult runSweepPoint(const SweepCurve& curve, const SweepSettings& s, double speedRpm,
                          const PointState* from, const std::atomic<bool>* cancel) {
    const GearPairCase& c = curve.model.gearCase();
    PointResult result;
    result.speedRpm = speedRpm;
    PointSteps at;
    at.stepsPerMesh = stepsPerMeshAt(curve, s, speedRpm);
    if (at.stepsPerMesh == 0) {
        result.outcome = PointOutcome::Failed;
        result.failure = PointFailure::TooManySteps;
        result.failedStep = 0;
        return result;
    }
    result.stepsPerMesh = std::int32_t(at.stepsPerMesh);
    at.omega = radiansPerSecond(speedRpm);
    at.dt = 2.0 * kPi / (c.z1 * double(at.stepsPerMesh) * at.omega);
    at.teeth = std::llround(c.z1);
    // The stepper of the curve's law (the classic one has its own step, always the dense one).
    return withStepper(curve.model, s.method, at.dt, [&](auto& stepper) {
        return settle(stepper, curve, s, at, result, from, cancel);
    });
}

const char* pointFailureText(PointFailure failure) {
    switch (failure) {
        case PointFailure::StartFailed:
            return "matrice de masse non inversible au départ";
        case PointFailure::SingularMatrix:
            return "matrice non inversible";
        case PointFailure::NonFiniteState:
            return "état non fini (la réponse diverge)";
        case PointFailure::TooManySteps:
            return "vitesse trop basse, un tour du pignon demanderait plus de 2147483647 pas de "
                   "temps";
        case PointFailure::None:
            break;
    }
    return "";
}

}  // namespace kinevar
