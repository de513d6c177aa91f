// What a sweep's points add up to, per curve: the resonance peaks of each direction, the speed
// ranges where the up and down sweeps disagree (jumps, with hysteresis between them), and the
// points that deserve a second look.
#pragma once

#include <string>
#include <vector>

#include "sweep/sweep_curve.h"
#include "sweep/sweep_plan.h"

namespace kinevar {

inline constexpr double kPeakDrop = 0.1;  // a peak stands this much above its surroundings
inline constexpr double kJumpGap = 0.02;  // up and down differ by more than this in K_v

struct Peak {
    SweepDirection direction = SweepDirection::Up;
    double speedRpm = 0.0;
    double kv = 0.0;
    // Where K_v crosses kv - 0.1 on either side (interpolated), or the end of the sweep when it
    // stays above (open).
    double lowRpm = 0.0, highRpm = 0.0;
    bool openLow = false, openHigh = false;
    double width() const { return highRpm - lowRpm; }
};

struct Jump {
    double fromRpm = 0.0, toRpm = 0.0;  // first and last grid speed where up and down differ
    double largestGap = 0.0;            // largest |K_v up - K_v down| in the range
    // Its edges below and above, where one direction leaves its branch, once located (nullptr
    // otherwise: refinement left out, or the jump reaches the end of the sweep).
    const JumpEdge* lowEdge = nullptr;
    const JumpEdge* highEdge = nullptr;
};

struct FlaggedPoint {
    SweepDirection direction = SweepDirection::Up;
    int point = 0;  // index in the curve's speeds; -1 for a point of a jump's edge
    const PointResult* result = nullptr;
};

// A point whose K_v can be trusted: it settled, at its speed.
bool settledPoint(const PointResult& point);

struct CurveSummary {
    std::vector<Peak> peaks;            // of the settled points, by direction, ascending speed
    std::vector<Jump> jumps;            // ascending speed
    std::vector<FlaggedPoint> flagged;  // failed, not converged or off speed
    // Index in `flagged` of the point with the highest K_v when it is above every settled point
    // (it stands out on the chart but is no peak); -1 otherwise.
    int highestFlagged = -1;
};

// Peaks of K_v(speed) given in ascending speed: local maxima that K_v falls at least 0.1 below
// on one side at least, with nothing higher before it does.
std::vector<Peak> findPeaks(const std::vector<double>& speeds, const std::vector<double>& kv,
                            SweepDirection direction);

// Holds pointers into `results`, which must outlive it.
CurveSummary summarizeCurve(const SweepCurve& curve, const CurveResults& results);

}  // namespace kinevar
