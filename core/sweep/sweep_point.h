// One point of a sweep: the drive run at one speed, one pinion turn (window) after another,
// until successive windows agree; only the statistics of the windows are kept, so the memory of
// a point does not grow with the turns it takes.
#pragma once

#include <atomic>
#include <cstdint>

#include "mesh/system_matrices.h"
#include "sweep/sweep_curve.h"
#include "sweep/window_statistics.h"

namespace kinevar {

// The settled state a point ended in, from which the next point continues and from which the
// same speed can be run again (with the histories) for a closer look.
struct PointState {
    bool valid = false;
    DofVector displacement{};      // column s - 1 of the last window
    DofVector velocity{};          // (x_s - x_(s-2)) / 2 dt at that column
    double dt = 0.0;               // time step of the point [s]
    double meanPinionSpeed = 0.0;  // over the last window [rad/s]
    double loadTorque = 0.0;       // the load torque it settled with [N m]
};

enum class PointOutcome : std::int32_t { NotRun = 0, Done = 1, Failed = 2 };

// Why a point could not be computed.
enum class PointFailure : std::int32_t {
    None = 0,
    StartFailed,
    SingularMatrix,
    NonFiniteState,
    TooManySteps,  // a pinion turn would take more than kMaxWindowSteps steps
};

struct PointResult {
    PointOutcome outcome = PointOutcome::NotRun;
    PointFailure failure = PointFailure::None;
    std::int64_t failedStep = -1;  // step of the point that failed
    double speedRpm = 0.0;         // asked
    double measuredRpm = 0.0;      // mean pinion speed of the last window
    std::int32_t stepsPerMesh = 0;
    std::int32_t windows = 0;  // windows run
    bool converged = false;
    bool speedDrift = false;  // the measured speed is more than 0.5 % off the asked one
    double kv = 0.0;          // dynamic factor: last window's largest force / F_static
    // The response repeats after this many mesh periods (1 when it follows the teeth, 2 when
    // period-doubled...); 0 when it was not found to repeat within a turn (a point that did not
    // settle, or a quasi-periodic response).
    std::int32_t periodMeshes = 0;
    // The load torque of the last window [N m]: the balancing one, or with tooth friction the
    // one that held the point at its speed.
    double loadTorque = 0.0;
    WindowStatistics last;  // the last window: a pinion turn, or whole periods of the response
    PointState state;
};

inline constexpr double kSpeedDriftLimit = 0.005;

// Runs one point from `from` (a settled state of a neighbouring speed; nullptr or invalid: the
// static start). Polls `cancel` every few thousand steps; a cancelled point is NotRun.
PointResult runSweepPoint(const SweepCurve& curve, const SweepSettings& settings, double speedRpm,
                          const PointState* from, const std::atomic<bool>* cancel = nullptr);

// The French reason a point failed, e.g. "état non fini au pas 1234".
const char* pointFailureText(PointFailure failure);

}  // namespace kinevar
