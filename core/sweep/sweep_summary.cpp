#include "sweep/sweep_summary.h"

#include <algorithm>
#include <cmath>

namespace kinevar {
namespace {

// Speed where the straight line between two points reaches `level`.
double crossingSpeed(double s0, double k0, double s1, double k1, double level) {
    return s0 + (s1 - s0) * (level - k0) / (k1 - k0);
}

// Walks from the peak at i by `step` until K_v falls below the level (true, with the speed of
// the crossing) or rises above the peak (false); at the end of the data, the end speed.
bool edgeOfPeak(const std::vector<double>& speeds, const std::vector<double>& kv, int i, int step,
                double& edge, bool& open) {
    const double level = kv[std::size_t(i)] - kPeakDrop;
    const int count = int(kv.size());
    for (int j = i + step; j >= 0 && j < count; j += step) {
        const double k = kv[std::size_t(j)];
        if (k > kv[std::size_t(i)]) return false;
        if (k < level) {
            const std::size_t a = std::size_t(j - step), b = std::size_t(j);
            edge = crossingSpeed(speeds[a], kv[a], speeds[b], kv[b], level);
            open = false;
            return true;
        }
    }
    edge = step < 0 ? speeds.front() : speeds.back();
    open = true;
    return true;
}

}  // namespace

std::vector<Peak> findPeaks(const std::vector<double>& speeds, const std::vector<double>& kv,
                            SweepDirection direction) {
    std::vector<Peak> peaks;
    for (int i = 1; i + 1 < int(kv.size()); ++i) {
        const std::size_t k = std::size_t(i);
        if (!(kv[k] > kv[k - 1] && kv[k] >= kv[k + 1])) continue;
        Peak peak{direction, speeds[k], kv[k]};
        if (!edgeOfPeak(speeds, kv, i, -1, peak.lowRpm, peak.openLow)) continue;
        if (!edgeOfPeak(speeds, kv, i, +1, peak.highRpm, peak.openHigh)) continue;
        if (peak.openLow && peak.openHigh) continue;
        peaks.push_back(peak);
    }
    return peaks;
}

bool settledPoint(const PointResult& p) {
    return p.outcome == PointOutcome::Done && p.converged && !p.speedDrift;
}

CurveSummary summarizeCurve(const SweepCurve& curve, const CurveResults& results) {
    CurveSummary summary;
    double settledHighest = -INFINITY, flaggedHighest = -INFINITY;
    for (int d = 0; d < kSweepDirectionCount; ++d) {
        const auto direction = SweepDirection(d);
        std::vector<double> speeds, kv;
        for (const auto& [p, point] : pointsBySpeed(results, direction)) {
            if (settledPoint(*p)) {
                speeds.push_back(p->speedRpm);
                kv.push_back(p->kv);
                settledHighest = std::max(settledHighest, p->kv);
                continue;
            }
            summary.flagged.push_back({direction, point, p});
            if (p->outcome == PointOutcome::Done && p->kv > flaggedHighest) {
                flaggedHighest = p->kv;
                summary.highestFlagged = int(summary.flagged.size()) - 1;
            }
        }
        // A flagged point's K_v (a response that did not settle, or at another speed) would make
        // a peak, or hide one, that the sweep cannot vouch for.
        const std::vector<Peak> found = findPeaks(speeds, kv, direction);
        summary.peaks.insert(summary.peaks.end(), found.begin(), found.end());
    }
    if (!(flaggedHighest > settledHighest)) summary.highestFlagged = -1;

    // Jumps: runs of consecutive speeds, both directions done, where they differ.
    const std::vector<PointResult>& up = results.of(SweepDirection::Up);
    const std::vector<PointResult>& down = results.of(SweepDirection::Down);
    if (up.empty() || down.empty()) return summary;
    Jump* open = nullptr;
    for (std::size_t i = 0; i < curve.speeds.size(); ++i) {
        const bool both =
            up[i].outcome == PointOutcome::Done && down[i].outcome == PointOutcome::Done;
        const double gap = both ? std::fabs(up[i].kv - down[i].kv) : 0.0;
        if (!both) continue;  // a missing point neither opens nor closes a range
        if (gap > kJumpGap) {
            if (!open) {
                summary.jumps.push_back({curve.speeds[i], curve.speeds[i], gap});
                open = &summary.jumps.back();
            }
            open->toRpm = curve.speeds[i];
            open->largestGap = std::max(open->largestGap, gap);
        } else {
            open = nullptr;
        }
    }
    // Each edge lies between a jump's end and the nearest speed beyond it where both are done.
    for (Jump& jump : summary.jumps) {
        double below = -INFINITY, above = INFINITY;
        for (std::size_t i = 0; i < curve.speeds.size(); ++i) {
            if (up[i].outcome != PointOutcome::Done || down[i].outcome != PointOutcome::Done)
                continue;
            if (curve.speeds[i] < jump.fromRpm) below = curve.speeds[i];
            if (curve.speeds[i] > jump.toRpm && above == INFINITY) above = curve.speeds[i];
        }
        for (const JumpEdge& edge : results.edges) {
            if (edge.lowRpm() >= below && edge.highRpm() <= jump.fromRpm) jump.lowEdge = &edge;
            if (edge.lowRpm() >= jump.toRpm && edge.highRpm() <= above) jump.highEdge = &edge;
        }
    }
    return summary;
}

}  // namespace kinevar
