#include "sweep/sweep_point.h"

#include <cmath>
#include <optional>

#include "mesh/mesh_model.h"
#include "mesh/system_matrices.h"
#include "sim/classic_stepper.h"
#include "sim/static_start.h"

namespace kinevar {
namespace {

const double kPi = std::acos(-1.0);

using State = PeriodicStepper::State;

// The start of a point: the static deflection, or the neighbour's settled state brought to the
// new speed by a rigid rotation of the difference, r = (1, -r1/r2, 1, -r1/r2, 0, 0, 0, 0).
void startingState(const GearPairCase& c, double omega, const PointState* from, State& x,
                   State& v) {
    if (!from || !from->valid) {
        staticStart(c, omega, x, v);
        return;
    }
    x = from->displacement;
    v = from->velocity;
    const double gap = omega - from->meanPinionSpeed;
    const double ratio = -(c.r1 / c.r2);
    v[kPinionAngle] += gap;
    v[kWheelAngle] += gap * ratio;
    v[kMotorAngle] += gap;
    v[kLoadAngle] += gap * ratio;
}

PointFailure failureOf(StepOutcome outcome) {
    return outcome == StepOutcome::SingularMatrix ? PointFailure::SingularMatrix
                                                  : PointFailure::NonFiniteState;
}

// Where a point is run: its time step and window.
struct PointSteps {
    double omega = 0.0, dt = 0.0;
    long long windowSteps = 0;
};

// Starts the stepper and runs windows until they agree (or the last one allowed).
template <typename Stepper>
PointResult settle(Stepper& stepper, const SweepCurve& curve, const SweepSettings& s,
                   const PointSteps& at, PointResult result, const PointState* from,
                   const std::atomic<bool>* cancel) {
    const GearPairCase& c = curve.derivedCase;
    State x{}, v{};
    startingState(c, at.omega, from, x, v);
    if (!stepper.start(x, v)) {
        result.outcome = PointOutcome::Failed;
        result.failure = PointFailure::StartFailed;
        result.failedStep = 0;
        return result;
    }

    const double forceTolerance = s.tolerance * curve.staticForce;
    const double deflectionTolerance =
        2.0 * s.tolerance * curve.staticForce / peakStiffness(buildMeshModel(c));
    WindowAccumulator accumulator(curve.staticForce);
    WindowStatistics before2, before1, last;  // windows w - 2, w - 1 and w
    State beforeLast{};                       // column s - 2 at the end of the last window
    StepValues values;
    long long step = 0;
    for (int w = 1; w <= s.maxWindows; ++w) {
        accumulator.reset();
        for (long long i = 1; i <= at.windowSteps; ++i) {
            if (i == at.windowSteps) beforeLast = stepper.older();
            ++step;
            if (const StepOutcome outcome = stepper.step(values); outcome != StepOutcome::Done) {
                result.outcome = PointOutcome::Failed;
                result.failure = failureOf(outcome);
                result.failedStep = step;
                result.windows = w - 1;
                return result;
            }
            accumulator.add(values.force, values.deflection, values.region, values.pinionSpeed);
        }
        if (cancel && cancel->load(std::memory_order_relaxed)) return PointResult{};
        before2 = before1;
        before1 = last;
        last = accumulator.statistics();
        result.windows = w;
        if (w >= 3 && windowsAgree(before2, before1, forceTolerance, deflectionTolerance) &&
            windowsAgree(before1, last, forceTolerance, deflectionTolerance)) {
            result.converged = true;
            break;
        }
    }

    result.outcome = PointOutcome::Done;
    result.last = last;
    result.kv = last.forceMax / curve.staticForce;
    result.measuredRpm = last.meanSpeed * 30.0 / kPi;
    result.speedDrift = std::fabs(result.measuredRpm / result.speedRpm - 1.0) > kSpeedDriftLimit;
    PointState& state = result.state;
    state.valid = true;
    state.displacement = stepper.older();
    const double halfOverDt = 0.5 / at.dt;
    for (int i = 0; i < kDofCount; ++i)
        state.velocity[i] = (stepper.current()[i] - beforeLast[i]) * halfOverDt;
    state.dt = at.dt;
    state.meanPinionSpeed = last.meanSpeed;
    return result;
}

}  // namespace

PointResult runSweepPoint(const SweepCurve& curve, const SweepSettings& s, double speedRpm,
                          const PointState* from, const std::atomic<bool>* cancel) {
    const GearPairCase& c = curve.derivedCase;
    PointResult result;
    result.speedRpm = speedRpm;
    const long long stepsPerMesh = stepsPerMeshAt(curve, s, speedRpm);
    result.stepsPerMesh = std::int32_t(stepsPerMesh);
    PointSteps at;
    at.omega = kPi * speedRpm / 30.0;
    at.dt = 2.0 * kPi / (c.z1 * double(stepsPerMesh) * at.omega);
    at.windowSteps = std::llround(c.z1) * stepsPerMesh;
    // The classic model has its own step, always the dense one.
    if (c.meshModel == MeshModelKind::Classic) {
        ClassicStepper stepper(c, at.dt);
        return settle(stepper, curve, s, at, result, from, cancel);
    }
    PeriodicStepper stepper(c, s.method, at.dt);
    return settle(stepper, curve, s, at, result, from, cancel);
}

const char* pointFailureText(PointFailure failure) {
    switch (failure) {
        case PointFailure::StartFailed:
            return "matrice de masse non inversible au départ";
        case PointFailure::SingularMatrix:
            return "matrice non inversible";
        case PointFailure::NonFiniteState:
            return "état non fini (la réponse diverge)";
        case PointFailure::None:
            break;
    }
    return "";
}

}  // namespace kinevar
